// The menu bar, walked offscreen: every entry is listed once in the table
// below, exists exactly once, carries its shortcut, and does its thing. A new
// entry needs one new row; an entry without a row fails the walk.
#include "about.h"
#include "colourqt.h"
#include "colourtext.h"
#include "help.h"
#include "phrases.h"
#include "preferences.h"
#include "tablefixture.h"
#include "tallylist.h"

#include <QAction>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <map>
#include <set>

namespace {

// The table wired as the program wires it: settings live in an ini file inside a temporary
// directory and every write is counted, the colour picker answers red without opening a dialog,
// played cues are recorded, and the tally, phrase, help and about windows are real. The game start
// opener only counts calls.
class MenuWalk : public TableTest {
  protected:
    void SetUp() override {
        TableTest::SetUp();
        // The temporary directory is new for each test, so the file only exists after the first
        // save.
        file = dir.filePath("korvexlobby.ini");
        const ColourCodec colours{colourtext::fromText, colourtext::toText};
        table->preferences().setStore({[this, colours] { return loadinifile(file, colours); },
                                       [this, colours](const Settings& s) {
                                           // Each row's expected number of settings writes is
                                           // checked against how far this counter moves.
                                           ++saves;
                                           return saveinifile(file, s, colours);
                                       }});
        // Because the picker always answers red, each colour row can compare the result with
        // fromQColor(Qt::red).
        table->chat()->setColourPicker(
            [](const QColor&, const QString&) { return std::optional<QColor>(Qt::red); });
        table->setSoundPlayer([this](const QString& c) { heard << c; });
        // The windows the program wires to the menus, wired the same way.
        tally = std::make_unique<Ttallylist>(dir.filePath("tally.tld"));
        table->setTallyViewer([this] { tally->ViewTally(); });
        // The phrase editor reads phrases 1 to kPhraseCount from the chat, so it shows whatever
        // the table currently holds.
        phrases.setSource([this] {
            QStringList texts;
            for (int n = 1; n <= kPhraseCount; ++n)
                texts << table->chat()->phrase(n);
            return texts;
        });
        table->setPhraseEditorOpener([this] { phrases.PrhaseList1Click(); });
        table->setHelpOpener([this] { help.HowtoPlay1Click(); });
        table->setAboutOpener([this] { about.About1Click(); });
        table->setGameStartOpener([this] { ++gameStarts; });
        table->show();
        // Logging in as slot 1 makes this table the hosting player, so the entries only that
        // player may use are enabled for the walk.
        login(1);
    }

    // Every entry of the menu bar by its path ("Options/Bot Speed/Fast"), as often as it occurs.
    std::multimap<std::string, QAction*> entries() const {
        // A multimap keeps repeated paths, so a duplicated entry shows up as a count of 2 instead
        // of overwriting the first.
        std::multimap<std::string, QAction*> out;
        // Held in a std::function captured by reference so the lambda can call itself for
        // submenus.
        std::function<void(const QList<QAction*>&, const QString&)> walk =
            [&](const QList<QAction*>& actions, const QString& prefix) {
                for (QAction* a : actions) {
                    if (a->isSeparator()) continue;
                    // Mnemonic ampersands are removed, so "&Fast" under "Bot Speed" under
                    // "Options" becomes "Options/Bot Speed/Fast".
                    const QString path = prefix + QString(a->text()).remove('&');
                    // A submenu is walked with its own path plus '/' as the prefix; only leaf
                    // actions are recorded.
                    if (a->menu())
                        walk(a->menu()->actions(), path + '/');
                    else
                        out.emplace(path.toStdString(), a);
                }
            };
        walk(table->menuBar()->actions(), {});
        return out;
    }

    QTemporaryDir dir;
    QString file;
    int saves = 0;
    int gameStarts = 0;
    QStringList heard;
    std::unique_ptr<Ttallylist> tally;
    Tphrases phrases;
    Thelp help;
    Tabout about;
};

// One expected menu entry: its path as entries() builds it, its shortcut, how many settings writes
// choosing it causes, and a check of its effect.
struct Row {
    const char* path;
    const char* shortcut; // "" for none
    int saves;            // settings writes it makes: a changed preference is written at once
    std::function<void(QAction*)> acts; // chooses the entry and checks what it did
};

} // namespace

// The rows run in order against one table, so each row sees what earlier rows left; for example
// Text Size 14, 12, 10, 8 each differ from the size before, so each causes exactly one write.
TEST_F(MenuWalk, EveryEntryExistsOnceAndDoesItsThing) {
    // In this order; each row chooses its entry and checks what it did.
    const Row rows[] = {
        {"File/Start Game", "", 0,
         [this](QAction* a) {
             a->trigger();
             EXPECT_EQ(gameStarts, 1) << "the game start dialog opens";
         }},
        {"View/View Tally", "", 0,
         [this](QAction* a) {
             a->trigger();
             EXPECT_TRUE(tally->isVisible());
         }},
        {"View/Phrase List", "", 0,
         [this](QAction* a) {
             a->trigger();
             ASSERT_TRUE(phrases.isVisible());
             EXPECT_EQ(phrases.findChild<QLineEdit*>("phrase1")->text(), table->chat()->phrase(1));
         }},
        {"View/Spectators", "", 0,
         [this](QAction* a) {
             a->trigger();
             EXPECT_TRUE(spy->isVisible());
         }},
        {"Options/Text Color", "", 1,
         [this](QAction* a) {
             a->trigger();
             EXPECT_EQ(table->chat()->textColour(), colourtext::fromQColor(Qt::red));
         }},
        {"Options/Action Color", "", 1,
         [this](QAction* a) {
             a->trigger();
             EXPECT_EQ(table->chat()->actionColour(), colourtext::fromQColor(Qt::red));
         }},
        {"Options/Text Size/14", "", 1,
         [this](QAction* a) {
             a->trigger();
             EXPECT_EQ(table->chat()->textSize(), 14);
         }},
        {"Options/Text Size/12", "", 1,
         [this](QAction* a) {
             a->trigger();
             EXPECT_EQ(table->chat()->textSize(), 12);
         }},
        {"Options/Text Size/10", "", 1,
         [this](QAction* a) {
             a->trigger();
             EXPECT_EQ(table->chat()->textSize(), 10);
         }},
        {"Options/Text Size/8", "", 1,
         [this](QAction* a) {
             a->trigger();
             EXPECT_EQ(table->chat()->textSize(), 8);
         }},
        {"Options/Scroll Chat Off", "Ctrl+S", 0,
         [this](QAction* a) {
             a->trigger();
             EXPECT_TRUE(table->chat()->pane()->scrollOff());
             EXPECT_TRUE(table->chat()->pane()->scrollOffPaneAction()->isChecked());
             // A second trigger turns scrolling back on; toggling scroll is not a stored
             // preference, so this row expects no writes.
             a->trigger();
             EXPECT_FALSE(table->chat()->pane()->scrollOff());
         }},
        {"Options/Clear Main Chat", "", 0,
         [this](QAction* a) {
             // A line is added first so that clearing has something to remove.
             table->addlinetochat("a line to clear");
             a->trigger();
             EXPECT_TRUE(chatText().trimmed().isEmpty()) << chatText().toStdString();
         }},
        {"Options/Play Sounds", "", 2, // off and on again
         [this](QAction* a) {
             // Sounds start switched on, so the first trigger turns them off and the second turns
             // them on again, one write each.
             ASSERT_TRUE(a->isChecked());
             a->trigger();
             heard.clear();
             feed("CMD_newplayerinfo+2+Sam"); // would play "entered"
             EXPECT_TRUE(heard.isEmpty()) << heard.join(',').toStdString();
             a->trigger();
             feed("CMD_newplayerinfo+3+Kim");
             // Only the arrival that came after sounds were switched back on is heard.
             EXPECT_EQ(heard, QStringList{"entered"});
         }},
        {"Options/Play Chatter Sounds", "", 1,
         [this](QAction* a) {
             const bool before = table->preferences().chatterSounds();
             a->trigger();
             EXPECT_NE(table->preferences().chatterSounds(), before);
         }},
        {"Options/Turn Sound/New", "", 1,
         [this](QAction* a) {
             a->trigger();
             EXPECT_TRUE(table->preferences().newTurnSound());
         }},
        {"Options/Turn Sound/Classic", "", 1,
         [this](QAction* a) {
             a->trigger();
             EXPECT_FALSE(table->preferences().newTurnSound());
         }},
        {"Options/Bot Speed/Slow", "", 1,
         [this](QAction* a) {
             a->trigger();
             // Slow comes first and Normal last, so each of the three speed rows changes the value
             // and writes once.
             EXPECT_EQ(table->computerSpeed(), 2000);
         }},
        {"Options/Bot Speed/Fast", "", 1,
         [this](QAction* a) {
             a->trigger();
             EXPECT_EQ(table->computerSpeed(), 500);
         }},
        {"Options/Bot Speed/Normal", "", 1,
         [this](QAction* a) {
             a->trigger();
             EXPECT_EQ(table->computerSpeed(), 1000);
         }},
        {"Options/Computer Players/Expert", "", 1,
         [this](QAction* a) {
             a->trigger();
             EXPECT_TRUE(table->preferences().expertComputers());
         }},
        {"Options/Computer Players/Classic", "", 1,
         [this](QAction* a) {
             a->trigger();
             EXPECT_FALSE(table->preferences().expertComputers());
         }},
        {"Options/Just Watch", "", 0,
         [this](QAction* a) {
             // Clearing first leaves only the message this trigger sends, which ends in the 0xff
             // byte seen on every sent message in these tests.
             sent.clear();
             a->trigger();
             EXPECT_EQ(sent, QList<QByteArray>{"CMD_justwatch+1+1\xff"});
         }},
        {"Options/Reset Screen Location", "", 0,
         [this](QAction* a) {
             // The window is moved and resized first so the reset has something to undo.
             table->move(200, 150);
             table->resize(900, 640);
             a->trigger();
             const QRect reset = table->frameGeometry();
             EXPECT_EQ(reset.topLeft(), QPoint(3, 3));
             // 766 x 530, unless the board's smallest client area needs a little more.
             EXPECT_GE(reset.width(), 766);
             EXPECT_LE(reset.width(), 780);
             EXPECT_GE(reset.height(), 530);
             EXPECT_LE(reset.height(), 540);
         }},
        {"Help/How to Play", "F1", 0,
         [this](QAction* a) {
             a->trigger();
             EXPECT_TRUE(help.isVisible());
         }},
        {"Help/About", "", 0,
         [this](QAction* a) {
             a->trigger();
             EXPECT_TRUE(about.isVisible());
         }},
        // Last: it closes the window.
        {"File/Exit", "", 1, // the window's new place, as it closes
         [this](QAction* a) {
             // The row expects one write here, the place Reset Screen Location gave the window,
             // saved as it closes.
             a->trigger();
             EXPECT_FALSE(table->isVisible());
         }},
    };

    // The entries are collected once before any row runs, so they are still there after Exit
    // closes the window.
    const auto found = entries();
    std::set<std::string> listed;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        listed.insert(row.path);
        // An ASSERT inside the loop ends the whole test, so a missing or doubled entry stops the
        // walk at that row.
        ASSERT_EQ(found.count(row.path), 1u) << "exists exactly once";
        QAction* a = found.find(row.path)->second;
        EXPECT_TRUE(a->isEnabled());
        // An empty shortcut text gives an empty QKeySequence, so an entry listed without a
        // shortcut must not have one.
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(row.shortcut)));
        const int before = saves;
        row.acts(a);
        EXPECT_EQ(saves, before + row.saves);
    }
    // The reverse check: a leaf entry the rows do not list fails here with its path named.
    for (const auto& [path, action] : found)
        EXPECT_TRUE(listed.count(path)) << path << " has no row: what does it do?";
    // Equal sizes also catch duplicate paths, because a multimap counts them and the set does not.
    EXPECT_EQ(found.size(), listed.size());
    // Nothing may have been reported into the fixture's error list during the whole walk.
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    // The menus in their order.
    QStringList menus;
    for (QAction* a : table->menuBar()->actions())
        menus << QString(a->text()).remove('&');
    // Top-level menus are compared by their text with ampersands removed, in the order the bar
    // holds them.
    EXPECT_EQ(menus, (QStringList{"File", "View", "Options", "Help"}));
}

namespace {

// Each phrase button's tooltip is its whole phrase, as the player set it.
TEST_F(MenuWalk, EachPhraseButtonsTooltipIsItsWholePhrase) {
    const QString long_ = "A phrase long enough that no button could show it in its picture!";
    // A phrase too long for its button checks that the tooltip is not shortened.
    table->chat()->setPhrase(3, long_);
    // Markup and an ampersand check that the tooltip shows the phrase as typed and does not render
    // it.
    table->chat()->setPhrase(4, "<b>not bold</b> & <i>tags</i>");
    for (int n = 1; n <= kPhraseCount; ++n) {
        SCOPED_TRACE(n);
        auto* b = table->findChild<QWidget*>(QStringLiteral("b_phrase%1").arg(n));
        ASSERT_NE(b, nullptr);
        const QString phrase = table->chat()->phrase(n);
        ASSERT_FALSE(phrase.isEmpty());
        // Shown even when another window of the program is the active one.
        EXPECT_TRUE(b->window()->testAttribute(Qt::WA_AlwaysShowToolTips));
        // Hiding any earlier tooltip keeps the previous button's text from being read as this
        // one's.
        QToolTip::hideText();
        const QPoint at = b->rect().center();
        // A tooltip request at the button's centre, with local and global positions, as Qt would
        // send when the mouse rests there.
        QHelpEvent ask(QEvent::ToolTip, at, b->mapToGlobal(at));
        QCoreApplication::sendEvent(b, &ask);
        QTextDocument shown;
        // The tooltip is parsed as HTML; its plain text equals the typed phrase only if the phrase
        // was escaped when the tooltip was built.
        shown.setHtml(QToolTip::text());
        EXPECT_EQ(shown.toPlainText(), phrase) << "markup is shown as typed, nothing cut";
    }
    QToolTip::hideText();
}

// The spectator list: a heading, entries as arrivals and departures say, removal offered
// only to the hosting player, and Escape closes it.
TEST_F(MenuWalk, TheSpectatorListFollowsArrivalsAndDepartures) {
    auto* heading = spy->findChild<QLabel*>("label_heading");
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->text(), "Spectators");
    spy->show();
    auto* nobody = spy->findChild<QLabel*>("label_nobody");
    EXPECT_TRUE(nobody->isVisible());
    // Slots 5 and 7 are spectator slots here; the next line shows that slot 2 is a player's and is
    // not listed.
    feed("CMD_newplayerinfo+5+Ann");
    feed("CMD_newplayerinfo+7+Bo");
    feed("CMD_newplayerinfo+2+Sam"); // a player, not a spectator
    // Entries read "slot: name", in the order they arrived.
    EXPECT_EQ(spy->entries(), (QStringList{"5: Ann", "7: Bo"}));
    EXPECT_FALSE(nobody->isVisible());
    // A departure removes only the entry for that slot; once the last one goes, the "nobody" label
    // shows again.
    feed("CMD_playerdisconnected+5+Ann");
    EXPECT_EQ(spy->entries(), QStringList{"7: Bo"});
    feed("CMD_playerdisconnected+7+Bo");
    EXPECT_TRUE(spy->entries().isEmpty());
    EXPECT_TRUE(nobody->isVisible());

    EXPECT_TRUE(spy->removeAction()->isEnabled()) << "slot 1 hosts";
    // A second table, not the fixture's, checks what a table in another slot is offered.
    Tchat joiner(TableSetup{{}, nullptr, QStringLiteral("0"), 0});
    Tspylist joinersList;
    joiner.setSpyList(&joinersList);
    // receive only queues the line; calling Timer1Timer until the queue is empty is what processes
    // it.
    joiner.session().receive("CMD_sendlogininfo+2\xff");
    while (!joiner.session().receivedlist().isEmpty())
        joiner.session().Timer1Timer();
    ASSERT_EQ(joiner.state().myseat(), 2);
    // Slot 2 plays but does not host, so removing spectators is not offered, while handing over
    // its seat to watch is.
    EXPECT_FALSE(joinersList.removeAction()->isEnabled()) << "only the hosting player removes";
    EXPECT_TRUE(joiner.justWatchAction()->isEnabled());

    Tchat spectator(TableSetup{{}, nullptr, QStringLiteral("0"), 0});
    // Slot 6 makes this table a spectator.
    spectator.session().receive("CMD_sendlogininfo+6\xff");
    while (!spectator.session().receivedlist().isEmpty())
        spectator.session().Timer1Timer();
    EXPECT_FALSE(spectator.justWatchAction()->isEnabled())
        << "a spectator has no seat to hand over";

    spy->activateWindow();
    // Escape is sent to the list itself, with the spectator window made active first.
    QTest::keyClick(spy->list(), Qt::Key_Escape);
    EXPECT_FALSE(spy->isVisible());
}

} // namespace
