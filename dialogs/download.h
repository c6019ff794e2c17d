#pragma once
// Tdownload: the lobby window shown at a solo start. The lobby, which finds
// and hosts multi-player games, is a separate program: "Open Lobby" starts it
// where the settings say it is installed; "Download" fetches its installer
// from the address the settings name into the download folder and then
// offers to open that folder. What was fetched is never run from here.
//
// Controls: label_lobby (what the lobby is), button_openlobby,
// button_download, button_cancel, progress, label_reason (why a button is
// off), label_status (one line: progress, result or failure),
// button_openfolder, check_showatstart, button_close.
#include <QDialog>
#include <functional>

class LobbyFetch;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

class Tdownload : public QDialog {
    Q_OBJECT
  public:
    struct Config {
        QString lobbyPath;       // the installed lobby program; empty: none
        QString lobbyUrl;        // where its installer is; empty: nowhere
        bool showAtStart = true; // shown at a solo start
    };
    // Starts a program without waiting; false when it could not be started.
    using Launcher = std::function<bool(const QString& program)>;
    using FolderOpener = std::function<void(const QString& folder)>;

    explicit Tdownload(QWidget* parent = nullptr);

    void setConfig(const Config& config);
    const Config& config() const { return config_; }
    // Called with the check box's new state, to be saved.
    void setShowAtStartSaver(std::function<void(bool)> save) { saveShow_ = std::move(save); }
    void setLauncher(Launcher launch) { launch_ = std::move(launch); }
    void setFolderOpener(FolderOpener open) { openFolder_ = std::move(open); }
    // Where a download goes; the user's download folder unless set.
    void setDownloadFolder(const QString& folder) { folder_ = folder; }
    QString downloadFolder() const;
    void setTimeout(int ms);

    // At a solo start: shown when the settings ask for it; true when shown.
    bool showAtSoloStart();
    void open();

    void OpenLobbyClick();
    void DownloadClick();
    void CancelClick();
    QString status() const;
    LobbyFetch* fetch() const { return fetch_; }

  signals:
    void downloadDone(const QString& pathOrEmpty); // empty after a failure or cancel

  protected:
    void reject() override; // Escape or the close box: a running download is cancelled

  private:
    void refresh();
    void setStatus(const QString& line);

    Config config_;
    QString folder_;
    QString saved_; // the file of the last completed download
    LobbyFetch* fetch_;
    QLabel* reason_;
    QLabel* status_;
    QPushButton* openLobby_;
    QPushButton* download_;
    QPushButton* cancel_;
    QPushButton* showFolder_;
    QProgressBar* progress_;
    QCheckBox* showAtStart_;
    std::function<void(bool)> saveShow_;
    Launcher launch_;
    FolderOpener openFolder_;
};
