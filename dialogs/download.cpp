// The lobby window: what the lobby is, its two ways in, and a download with
// progress on the felt.
#include "download.h"

#include "art.h"
#include "art_button.h"
#include "guard.h"
#include "lobbyfetch.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// With autoDefault off, a focused button does not become the dialog's default, so Enter does not
// press Download or Open Lobby by accident.
QPushButton* button(const QString& text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// Word wrap lets long paths and failure lines grow downwards rather than widening the window.
QLabel* feltLine(const QString& text, const char* name, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setWordWrap(true);
    art::styleOnFelt(l);
    return l;
}

// A program the player could start: a file that may be executed.
bool startable(const QString& path) {
    // isFile turns down directories, and an empty path fails too, so a missing lobbyPath keeps
    // Open Lobby off.
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace

// fetch_ is a child of the dialog and is deleted with it.
Tdownload::Tdownload(QWidget* parent) : QDialog(parent), fetch_(new LobbyFetch(this)) {
    setObjectName(QStringLiteral("Tdownload"));
    setWindowTitle(QStringLiteral("Cribbage - Lobby"));
    setModal(false);
    art::applyFelt(this);

    QLabel* heading = art::feltHeading(QStringLiteral("The Cribbage Lobby"), this);
    QLabel* about = feltLine(
        QStringLiteral("This window plays a solo game against the computer players. To find "
                       "other players and host or join multi-player games, use the lobby: a "
                       "separate program that starts this table for you."),
        "label_lobby", this);
    QFont plain = about->font();
    plain.setBold(false);
    about->setFont(plain);

    openLobby_ = button(QStringLiteral("Open Lobby"), "button_openlobby", this);
    download_ = button(QStringLiteral("Download"), "button_download", this);
    cancel_ = button(QStringLiteral("Cancel"), "button_cancel", this);
    showFolder_ = button(QStringLiteral("Open Folder"), "button_openfolder", this);
    auto* close = button(QStringLiteral("Close"), "button_close", this);
    reason_ = feltLine(QString(), "label_reason", this);
    status_ = feltLine(QString(), "label_status", this);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setTextVisible(true);
    // A range of 0..1 at 0 shows an empty, still bar until a download reports.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    showAtStart_ = new QCheckBox(QStringLiteral("Show this at start"), this);
    showAtStart_->setObjectName(QStringLiteral("check_showatstart"));
    art::styleOnFelt(showAtStart_);

    connect(openLobby_, &QPushButton::clicked, this,
            [this] { guard::run([this] { OpenLobbyClick(); }); });
    connect(download_, &QPushButton::clicked, this,
            [this] { guard::run([this] { DownloadClick(); }); });
    connect(cancel_, &QPushButton::clicked, this,
            [this] { guard::run([this] { CancelClick(); }); });
    // Opens the folder of saved_, the last completed download. refresh() shows this button only
    // when saved_ is set and nothing is running.
    connect(showFolder_, &QPushButton::clicked, this, [this] {
        guard::run([this] {
            if (openFolder_) openFolder_(QFileInfo(saved_).absolutePath());
        });
    });
    connect(close, &QPushButton::clicked, this, &Tdownload::reject);
    // config_ follows the box even when no saver was set, so config() always matches what is
    // shown.
    connect(showAtStart_, &QCheckBox::toggled, this, [this](bool on) {
        config_.showAtStart = on;
        guard::run([this, on] {
            if (saveShow_) saveShow_(on);
        });
    });

    // A known size is shown in tenths of a percent: 512 KB of 2048 KB gives 512*1000/2048 = 250.
    // The product is taken in qint64 before the cast. The status gives whole KB, for example
    // 1536000 bytes as 1500 KB.
    connect(fetch_, &LobbyFetch::progress, this, [this](qint64 got, qint64 total) {
        if (total > 0) {
            progress_->setRange(0, 1000);
            progress_->setValue(int(got * 1000 / total));
        } else {
            progress_->setRange(0, 0); // size unknown: a busy bar
        }
        setStatus(QStringLiteral("Downloading... %1 KB").arg(got / 1024));
    });
    // saved_ is set before refresh(), so Open Folder appears at once, and the bar is filled to its
    // end.
    connect(fetch_, &LobbyFetch::succeeded, this, [this](const QString& path) {
        saved_ = path;
        progress_->setRange(0, 1);
        progress_->setValue(1);
        setStatus(QStringLiteral("Saved as %1. Run it yourself to install the lobby.")
                      .arg(QFileInfo(path).fileName()));
        refresh();
        emit downloadDone(path);
    });
    // Failure and cancel both reset the bar and let refresh() bring Download back and hide Cancel.
    // downloadDone carries an empty path, and saved_ stays empty because DownloadClick cleared it.
    connect(fetch_, &LobbyFetch::failed, this, [this](const QString& line) {
        progress_->setRange(0, 1);
        progress_->setValue(0);
        setStatus(line);
        refresh();
        emit downloadDone(QString());
    });
    connect(fetch_, &LobbyFetch::cancelled, this, [this] {
        progress_->setRange(0, 1);
        progress_->setValue(0);
        setStatus(QStringLiteral("Download cancelled."));
        refresh();
        emit downloadDone(QString());
    });

    // The defaults start the lobby detached, with no arguments, and open the folder in the
    // desktop's file manager. setLauncher and setFolderOpener can replace both.
    setLauncher([](const QString& program) { return QProcess::startDetached(program, {}); });
    setFolderOpener(
        [](const QString& folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); });

    // The two ways to the lobby and the download's progress on a darker mat.
    auto* mat = new art::FeltMat(this);
    auto* matLayout = new QVBoxLayout(mat);
    matLayout->setContentsMargins(16, 12, 16, 12);
    matLayout->setSpacing(8);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(openLobby_);
    buttons->addWidget(download_);
    buttons->addWidget(cancel_);
    buttons->addStretch(1);
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(progress_, 1);
    progressRow->addWidget(showFolder_);
    matLayout->addLayout(buttons);
    matLayout->addWidget(reason_);
    matLayout->addLayout(progressRow);
    matLayout->addWidget(status_);
    // One line of status is always there, so the window does not jump as it fills.
    status_->setMinimumHeight(status_->fontMetrics().height() * 2);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(showAtStart_);
    bottom->addStretch(1);
    bottom->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 14, 20, 16);
    layout->setSpacing(10);
    layout->addWidget(heading);
    layout->addWidget(about);
    layout->addWidget(mat);
    layout->addLayout(bottom);
    // refresh() runs before sizing so the reason line is already counted. heightForWidth(500)
    // gives the height that the word-wrapped labels need at that width.
    setMinimumWidth(500);
    refresh();
    resize(500, heightForWidth(500));
}

void Tdownload::setConfig(const Config& config) {
    config_ = config;
    // The blocker keeps toggled from calling saveShow_ and lets go at the end of the scope.
    // refresh() then recomputes the buttons for the new paths.
    const QSignalBlocker quiet(showAtStart_); // loading is no change to save
    showAtStart_->setChecked(config.showAtStart);
    refresh();
}

// An explicit folder wins; otherwise the system download folder, and the home folder when no
// download folder is known.
QString Tdownload::downloadFolder() const {
    if (!folder_.isEmpty()) return folder_;
    const QString d = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return d.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::HomeLocation) : d;
}

void Tdownload::setTimeout(int ms) {
    fetch_->setTimeout(ms);
}

// Recomputes every button and the reason from config_, the file system and fetch_. Only the first
// reason that matches is shown. An unaccepted URL comes before a missing lobby, so with a bad URL
// and no lobby path the refusal text is shown. A path that is set but not executable, with no URL,
// gives "The lobby is not at ...". With both in order, the reason label hides.
void Tdownload::refresh() {
    const bool busy = fetch_->running();
    const bool haveLobby = startable(config_.lobbyPath);
    const QString urlRefusal =
        config_.lobbyUrl.isEmpty() ? QString() : LobbyFetch::refusal(QUrl(config_.lobbyUrl));
    const bool haveUrl = !config_.lobbyUrl.isEmpty() && urlRefusal.isEmpty();
    openLobby_->setEnabled(haveLobby);
    download_->setEnabled(haveUrl && !busy);
    cancel_->setEnabled(busy);
    cancel_->setVisible(busy);
    showFolder_->setVisible(!busy && !saved_.isEmpty());

    // Cancel is shown only while fetching, and Open Folder is hidden then, so the two share the
    // row without overlapping.
    QString why;
    if (config_.lobbyPath.isEmpty() && config_.lobbyUrl.isEmpty())
        why =
            QStringLiteral("No lobby is installed and no download address is set in the settings.");
    else if (!urlRefusal.isEmpty())
        why = urlRefusal;
    else if (config_.lobbyPath.isEmpty())
        why = QStringLiteral("No lobby is installed: download it first.");
    else if (!haveLobby)
        why = QStringLiteral("The lobby is not at %1.").arg(config_.lobbyPath);
    else if (config_.lobbyUrl.isEmpty())
        why = QStringLiteral("No download address is set in the settings.");
    reason_->setText(why);
    reason_->setVisible(!why.isEmpty());
}

void Tdownload::setStatus(const QString& line) {
    status_->setText(line);
}

QString Tdownload::status() const {
    return status_->text();
}

// Returns false without showing anything when the settings turned this off.
bool Tdownload::showAtSoloStart() {
    if (!config_.showAtStart) return false;
    open();
    return true;
}

// Refreshes first, because the lobby file or the settings may have changed since the window was
// last shown.
void Tdownload::open() {
    refresh();
    show();
    raise();
    activateWindow();
}

// Checks the path again at click time; if the file is gone, it updates the button and reason
// instead of launching. A launcher that is missing or returns false gives the failure line.
void Tdownload::OpenLobbyClick() {
    if (!startable(config_.lobbyPath)) return refresh();
    if (launch_ && launch_(config_.lobbyPath)) {
        setStatus(QStringLiteral("The lobby is starting."));
    } else {
        setStatus(QStringLiteral("The lobby at %1 could not be started.").arg(config_.lobbyPath));
    }
}

// A second start while running is ignored. Clearing saved_ hides Open Folder, and the busy bar
// shows until the first progress report; refresh() afterwards makes the buttons follow
// fetch_->running().
void Tdownload::DownloadClick() {
    if (fetch_->running()) return;
    saved_.clear();
    setStatus(QStringLiteral("Connecting..."));
    progress_->setRange(0, 0);
    fetch_->start(QUrl(config_.lobbyUrl), downloadFolder());
    refresh();
}

// The bar and status are reset by the cancelled handler when LobbyFetch emits cancelled, not here.
void Tdownload::CancelClick() {
    fetch_->cancel();
}

// The Close button, Escape and the close box all end here, so no download outlives the window.
void Tdownload::reject() {
    fetch_->cancel();
    QDialog::reject();
}
