#pragma once
// LobbyFetch: fetches one file over HTTP or HTTPS into a folder, with
// progress, cancel and a transfer timeout. The file appears under its final
// name only when complete, never executable, and is never opened or run here.
// Every failure ends in one plain line of text.
#include <QObject>
#include <QUrl>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;

class LobbyFetch : public QObject {
    Q_OBJECT
  public:
    explicit LobbyFetch(QObject* parent = nullptr);
    ~LobbyFetch() override;

    // Milliseconds without a byte moving before the transfer is given up.
    void setTimeout(int ms) { timeoutMs_ = ms; }
    // Why `url` cannot be fetched at all (not http or https, no host); empty when it can.
    static QString refusal(const QUrl& url);
    // The file name to save `url` under in `folder`: the address's last path
    // part (or "lobby-setup"), made safe, numbered when that name is taken.
    static QString targetFor(const QUrl& url, const QString& folder);

    // Starts fetching; false (with failed()) when a fetch runs or the folder or address is
    // unusable.
    bool start(const QUrl& url, const QString& folder);
    void cancel();
    bool running() const { return reply_ != nullptr; }

  signals:
    void progress(qint64 received, qint64 total); // total -1 when unknown
    void succeeded(const QString& path);
    void failed(const QString& line);
    void cancelled();

  private:
    void onReadyRead();
    void onFinished();
    void fail(const QString& line);
    QString errorLine() const;

    QNetworkAccessManager* net_;
    QNetworkReply* reply_ = nullptr;
    std::unique_ptr<QSaveFile> file_;
    QString target_;
    QUrl url_;
    bool cancelling_ = false;
    bool writeFailed_ = false;
    qint64 received_ = 0;
    int timeoutMs_ = 30000;
};
