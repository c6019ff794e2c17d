// Fetching the lobby's installer: one GET streamed into a save file.
#include "lobbyfetch.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSaveFile>

namespace {
// Used when the address has no last path part (an address ending in "/") or when that part is only
// dots, which are all stripped.
const QString kFallbackName = QStringLiteral("lobby-setup");
}

LobbyFetch::LobbyFetch(QObject* parent) : QObject(parent), net_(new QNetworkAccessManager(this)) {}

// Disconnecting first keeps the abort's finished signal from reaching onFinished while the object
// is being destroyed; the save file is then dropped without commit, so nothing appears under the
// target name.
LobbyFetch::~LobbyFetch() {
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
    }
}

// Checked in this order, so an empty or malformed address gets the first line and not the scheme
// line.
QString LobbyFetch::refusal(const QUrl& url) {
    if (!url.isValid() || url.isEmpty())
        return QStringLiteral("The download address is not valid.");
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return QStringLiteral("The download address is not an http or https address.");
    if (url.host().isEmpty()) return QStringLiteral("The download address names no server.");
    return {};
}

QString LobbyFetch::targetFor(const QUrl& url, const QString& folder) {
    // Only the last path part, and only plain characters: a name from the
    // network never climbs out of the folder or hides as a dot file.
    QString name = url.fileName();
    // "set:up.exe" becomes "set_up.exe". Dots are allowed here, so a leading run of them is
    // stripped in the loop below.
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._ ()+-]")), QStringLiteral("_"));
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.isEmpty()) name = kFallbackName;
    const QDir dir(folder);
    if (!dir.exists(name)) return dir.filePath(name);
    const QFileInfo info(name);
    // The number goes before the last suffix: "setup.exe" taken gives "setup (1).exe", then "setup
    // (2).exe"; "archive.tar.gz" gives "archive.tar (1).gz"; a name with no suffix gives
    // "lobby-setup (1)".
    const QString base = info.completeBaseName().isEmpty() ? name : info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 1;; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix);
        if (!dir.exists(candidate)) return dir.filePath(candidate);
    }
}

bool LobbyFetch::start(const QUrl& url, const QString& folder) {
    // A second start while one runs returns false and leaves the running fetch alone.
    if (running()) return false;
    if (const QString why = refusal(url); !why.isEmpty()) {
        emit failed(why);
        return false;
    }
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        emit failed(QStringLiteral("The download folder %1 cannot be made.").arg(folder));
        return false;
    }
    url_ = url;
    target_ = targetFor(url, folder);
    file_ = std::make_unique<QSaveFile>(target_);
    if (!file_->open(QIODevice::WriteOnly)) {
        const QString line =
            QStringLiteral("Cannot write %1: %2").arg(target_, file_->errorString());
        file_.reset();
        emit failed(line);
        return false;
    }
    // Reset before the request, so nothing from an earlier cancel, write failure or byte count
    // carries over.
    cancelling_ = false;
    writeFailed_ = false;
    received_ = 0;
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs_);
    // Redirects are followed, except from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    reply_ = net_->get(request);
    connect(reply_, &QNetworkReply::readyRead, this, &LobbyFetch::onReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &LobbyFetch::onFinished);
    return true;
}

void LobbyFetch::cancel() {
    if (!reply_) return;
    cancelling_ = true;
    reply_->abort(); // finishes the reply at once: onFinished reports the cancel
}

void LobbyFetch::onReadyRead() {
    if (!reply_ || !file_) return;
    // An error page is not the installer: nothing of it is kept.
    if (!reply_->isOpen()) return;
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray data = reply_->readAll();
    // The bytes are read even when they are not kept, so an error body is drained and never
    // written. After one failed write, nothing more is written.
    if (status >= 300 || data.isEmpty() || writeFailed_) return;
    if (file_->write(data) != data.size()) {
        writeFailed_ = true;
        reply_->abort();
        return;
    }
    // Counted here, as the bytes are written, so each arrival moves the bar.
    received_ += data.size();
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    // Total is the Content-Length header, or -1 when the server sends none.
    emit progress(received_, length.isValid() ? length.toLongLong() : -1);
}

QString LobbyFetch::errorLine() const {
    const QString host = url_.host();
    // Needs reply_ still set; onFinished calls this before clearing it. An HTTP error wins over
    // the network error: a 404 with reason "Not Found" gives "the server answered 404 Not Found."
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 400) {
        const QString reason =
            reply_->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().trimmed();
        return QStringLiteral("Download failed: the server answered %1%2.")
            .arg(status)
            .arg(reason.isEmpty() ? QString() : QLatin1Char(' ') + reason);
    }
    switch (reply_->error()) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("Download failed: %1 refused the connection.").arg(host);
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("Download failed: the server %1 was not found.").arg(host);
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: // the transfer timeout aborts the reply
        return QStringLiteral("Download failed: %1 stopped answering.").arg(host);
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("Download failed: %1 closed the connection.").arg(host);
    default:
        return QStringLiteral("Download failed: %1").arg(reply_->errorString());
    }
}

void LobbyFetch::onFinished() {
    QNetworkReply* reply = reply_;
    if (!reply) return;
    // deleteLater, because the reply is emitting this very signal; the local copy outlives reply_
    // being cleared below.
    reply->deleteLater();
    // Runs while reply_ is still set, so bytes that came with the end are written before any
    // outcome is chosen.
    onReadyRead(); // whatever arrived with the end
    // Cases in order: cancel, write failure, network or HTTP error, commit. Each clears file_ and
    // reply_ before emitting, so a handler sees running() false and may start again.
    if (cancelling_) {
        file_->cancelWriting();
        file_.reset();
        reply_ = nullptr;
        emit cancelled();
        return;
    }
    if (writeFailed_) {
        const QString line =
            QStringLiteral("Cannot write %1: %2").arg(target_, file_->errorString());
        file_->cancelWriting();
        file_.reset();
        reply_ = nullptr;
        return fail(line);
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status >= 300) {
        const QString line = errorLine();
        file_->cancelWriting();
        file_.reset();
        reply_ = nullptr;
        return fail(line);
    }
    reply_ = nullptr;
    const bool saved = file_->commit();
    // Read before the reset destroys the file that holds it.
    const QString why = file_->errorString();
    file_.reset();
    if (!saved) return fail(QStringLiteral("Cannot write %1: %2").arg(target_, why));
    // Saved for the player to look at, never to be started from here.
    QFile::setPermissions(target_, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                       QFile::ReadOther);
    emit succeeded(target_);
}

void LobbyFetch::fail(const QString& line) {
    emit failed(line);
}
