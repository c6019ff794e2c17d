// cribbage: the table. One table per machine; it hosts solo and multi-player
// games itself or joins a remote host, as its command line says.
#include "about.h"
#include "chatcontrols.h"
#include "colourtext.h"
#include "download.h"
#include "gamestart.h"
#include "guard.h"
#include "help.h"
#include "instance.h"
#include "phrases.h"
#include "server.h"
#include "settings.h"
#include "sounds.h"
#include "spylist.h"
#include "tallylist.h"
#include "tchat.h"
#include "version.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <cstdio>
#include <cstring>

namespace {
constexpr const char* kUsage =
    "Usage: cribbage                   a solo game against the computer players\n"
    "       cribbage NAME HOST true    host a game on port 7772 as NAME\n"
    "       cribbage NAME HOST[:PORT]  join the game HOST hosts (port 7772 unless given)\n"
    "       cribbage --help | --version\n"
    "\n"
    "One table runs per machine: a second start ends at once.\n";
} // namespace

int main(int argc, char** argv) {
    // Asked for help or the version: answer without a window and without the lock.
    if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && !std::strcmp(argv[1], "--version")) {
        std::printf("cribbage %s\n", base::kVersion);
        return 0;
    }
    // A second table ends at once, before any window exists.
    NamedLock qelmid;
    if (qelmid.acquire(QStringLiteral("qelmid")) == NamedLock::Busy) return 0;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Cribbage"));
    QApplication::setApplicationDisplayName(QStringLiteral("Cribbage"));
    QApplication::setApplicationVersion(QString::fromLatin1(base::kVersion));
    QGuiApplication::setDesktopFileName(QStringLiteral(CRIBBAGE_APP_ID));
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1/cribbage.png").arg(size));
    QApplication::setWindowIcon(icon);
    guard::setReporter([](const QString& text) {
        QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("Cribbage"), text);
    });

    // Held for the lobby; the table never tests it.
    NamedLock lobbyMutex;
    lobbyMutex.acquire(QStringLiteral("cribbage"));

    // The windows in their start-up order; each lives until the program ends.
    TableSetup setup;
    setup.params = QApplication::arguments().mid(1);
    Tchat table(setup);
    Ttallylist tallylist;
    tallylist.setSeatSource([&table] {
        const TableState& state = table.state();
        Tally::Seats seats;
        for (int s = 1; s <= TableState::kSeats; ++s)
            seats.names << state.shownName(s);
        seats.myseat = state.myseat();
        seats.seatcount = TableState::kSeats;
        return seats;
    });
    table.setTallyViewer([&tallylist] { tallylist.ViewTally(); });
    table.setTallyRecorder([&tallylist](const QString& winner, const QString& partner) {
        tallylist.addgame(winner, partner);
    });
    Tabout about;
    table.setAboutOpener([&about] { about.About1Click(); });
    Tgamestart gamestart;
    gamestart.setSender([&table](const QByteArray& m) {
        if (table.state().connected()) table.session().send(m);
    });
    table.setGameStartOpener([&] {
        gamestart.setPlayerName(table.state().playerName());
        gamestart.show();
        gamestart.raise();
        gamestart.activateWindow();
    });
    // Cues and chatter; the window decides which may sound.
    Sounds sounds;
    table.setSoundPlayer([&sounds](const QString& clip) { sounds.play(clip); });
    // The settings file, shared with the lobby: every preference goes through one store.
    const ColourCodec colours{colourtext::fromText, colourtext::toText};
    const QString settingsFile = settingsPath();
    // A damaged file is set aside before any save could write over it.
    if (const QString damage = rescueinifile(settingsFile); !damage.isEmpty()) guard::report(damage);
    table.preferences().setStore(
        {[=] { return loadinifile(settingsFile, colours); },
         [=](const Settings& s) { return saveinifile(settingsFile, s, colours); }});
    table.preferences().setChoices(
        {[&gamestart] { return std::make_pair(gamestart.points(), gamestart.gameType()); },
         [&gamestart](const QString& points, const QString& type) {
             if (!points.isEmpty()) gamestart.selectpts(points);
             if (!type.isEmpty()) gamestart.selectgt(type);
         }});
    gamestart.setSaver([&table] { table.saveinifile(); });
    Thelp help;
    table.setHelpOpener([&help] { help.HowtoPlay1Click(); });
    Tphrases phrases;
    phrases.setSource([&table] {
        QStringList texts;
        for (int n = 1; n <= kPhraseCount; ++n)
            texts << table.chat()->phrase(n);
        return texts;
    });
    phrases.setSaver([&table, settingsFile](const QStringList& texts) {
        Phrases stored;
        for (int n = 1; n <= kPhraseCount; ++n) {
            stored[n - 1] = texts.value(n - 1);
            // An empty text keeps the button's built-in phrase.
            table.chat()->setPhrase(n, stored[n - 1].isEmpty() ? chat::defaultPhrase(n)
                                                               : stored[n - 1]);
        }
        savephrases(settingsFile, stored);
    });
    table.setPhraseEditorOpener([&phrases] { phrases.PrhaseList1Click(); });
    TServer server;
    table.setServer(&server);
    Tspylist spylist;
    table.setSpyList(&spylist);
    Tdownload download;
    table.setDownloadOpener([&download, settingsFile] {
        const Settings s = loadinifile(settingsFile, {});
        download.setConfig({s.lobbyPath, s.lobbyUrl, s.showDownload});
        download.showAtSoloStart();
    });
    download.setShowAtStartSaver(
        [settingsFile](bool show) { saveshowdownload(settingsFile, show); });

    // Only the main window ends the program; an open spectator list or tally does not keep it.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&table, &Tchat::closed, &app, &QApplication::quit, Qt::QueuedConnection);
    table.show();
    return app.exec();
}
