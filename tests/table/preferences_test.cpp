// Preferences at the table: what a settings file sets, what the menus save,
// the sounds they let through, chatter sent and received, and the window's place.
#include "colourtext.h"
#include "preferences.h"
#include "tablefixture.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

namespace {

// The table reads and writes its settings in an ini file inside a temporary directory, counting
// every write. The points and game type choices are kept in two fields that the table both reads
// and sets.
class PreferencesTest : public TableTest {
  protected:
    void SetUp() override {
        TableTest::SetUp();
        table->setSoundPlayer([this](const QString& c) { heard << c; });
        file = dir.filePath("korvexlobby.ini");
        const ColourCodec colours{colourtext::fromText, colourtext::toText};
        table->preferences().setStore({[this, colours] { return loadinifile(file, colours); },
                                       [this, colours](const Settings& s) {
                                           ++saves;
                                           return saveinifile(file, s, colours);
                                       }});
        table->preferences().setChoices({[this] { return std::make_pair(points, type); },
                                         [this](const QString& p, const QString& t) {
                                             // An empty value leaves the current choice as it was.
                                             if (!p.isEmpty()) points = p;
                                             if (!t.isEmpty()) type = t;
                                         }});
    }
    void write(const QByteArray& text) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QByteArray read() const {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QAction* action(const char* name) const { return table->findChild<QAction*>(name); }

    QTemporaryDir dir;
    QString file;
    QStringList heard;
    int saves = 0;
    QString points = "1", type = "1";
};

// Another program's section, with a comment line, CRLF endings, spaces around the key and value
// and a blank line, so the tests can check that saving keeps these bytes as they were.
const QByteArray kOther = "; the lobby's own\r\n[Lobby]\r\n  Name = Sam \r\n\r\nTheme=dark\r\n";

TEST_F(PreferencesTest, TheFileSetsTheTableAtTheOwnArrival) {
    // The section is written [cribbage] here and [Cribbage] in a later test, and both are read.
    write(kOther +
          "[cribbage]\r\nTEXTSIZE=9\r\nTop=40\r\nLeft=50\r\nWidth=900\r\nHeight=600\r\n"
          "Turnsound=1\r\nChatterSounds=false\r\nTextcolor=CLRED\r\nActioncolor=$00FF0000\r\n"
          "Playtoscore1=2\r\nGametype=4\r\nBotspeed=2000\r\nPhrase1=Howdy\r\nPhrase3=\r\n"
          "Playsounds=false\r\nComputerplayers=Expert\r\n");
    table->show();
    login(1);
    EXPECT_TRUE(action("ExpertComputer1")->isChecked());
    EXPECT_FALSE(action("ClassicComputer1")->isChecked());
    EXPECT_EQ(table->chat()->textSize(), 9);
    // The named colour CLRED gives red.
    EXPECT_EQ(table->chat()->textColour(), colourtext::rgb(255, 0, 0));
    // "$00FF0000" gives blue: after the leading 00, the first pair of digits is blue and the last
    // pair is red.
    EXPECT_EQ(table->chat()->actionColour(), colourtext::rgb(0, 0, 255));
    EXPECT_EQ(table->chat()->phrase(1), "Howdy");
    EXPECT_EQ(table->chat()->phrase(3), "Nice Try!") << "an empty phrase keeps the built-in one";
    EXPECT_TRUE(action("New1")->isChecked());
    EXPECT_FALSE(action("Classic1")->isChecked());
    EXPECT_TRUE(action("Slow1")->isChecked());
    EXPECT_EQ(table->computerSpeed(), 2000);
    EXPECT_FALSE(action("PlayChatterSounds1")->isChecked());
    EXPECT_FALSE(action("PlaySounds1")->isChecked());
    EXPECT_EQ(points, "2");
    EXPECT_EQ(type, "4");
    // Left and Top become x and y, so Left=50 and Top=40 give a window at (50, 40).
    EXPECT_EQ(table->frameGeometry(), QRect(50, 40, 900, 600));
    // With Play Sounds off no cue sounds; chatter is shown, not heard.
    heard.clear();
    feed("CMD_newplayerinfo+2+Sam");
    // Play Sounds is off and ChatterSounds is false, so neither the arrival cue nor the chatter
    // clip is heard.
    feed("CMD_playasound+2+wave3+");
    EXPECT_TRUE(heard.isEmpty());
    // The chatter is still written to the chat, with wave3 shown as "Hello".
    EXPECT_EQ(lastLine(), "Sam: <Chatter Sound> Hello");
    EXPECT_EQ(saves, 0) << "loading writes nothing";
}

TEST_F(PreferencesTest, MenusWriteAtOnceAndLeaveTheOtherSectionsAlone) {
    write(kOther);
    table->show();
    login(1);
    struct Case {
        const char* action;
        QByteArray expected; // a line the file holds after it
    } cases[] = {
        {"PlaySounds1", "Playsounds=false"},
        {"PlayChatterSounds1", "ChatterSounds=false"},
        {"New1", "Turnsound=1"},
        {"Fast1", "Botspeed=500"},
        {"ExpertComputer1", "Computerplayers=expert"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        const int before = saves;
        action(c.action)->trigger();
        EXPECT_EQ(saves, before + 1);
        EXPECT_TRUE(read().contains(c.expected)) << read().toStdString();
        // Every rewrite keeps the other section at the start of the file exactly as written.
        EXPECT_TRUE(read().startsWith(kOther)) << "the lobby's section is byte for byte as it was";
    }
    EXPECT_EQ(table->computerSpeed(), 500);
    // Cancelling the action colour still rewrites the file.
    table->chat()->setColourPicker(
        [](const QColor&, const QString&) { return std::optional<QColor>(); });
    const int before = saves;
    // Cancelling the picker leaves the colour as it was, yet the file is still rewritten once.
    table->chat()->chooseActionColour();
    EXPECT_EQ(saves, before + 1);
}

TEST_F(PreferencesTest, ClosingWritesThePlaceOnlyWhenItChanged) {
    write(kOther + "[Cribbage]\r\nTop=30\r\nLeft=20\r\nWidth=800\r\nHeight=560\r\n");
    table->show();
    login(1);
    // Closing at the place just loaded writes nothing.
    table->close();
    EXPECT_EQ(saves, 0) << "unmoved since the load";
    table->show();
    // Moving the window is what makes the next close write its place.
    table->move(70, 60);
    table->close();
    EXPECT_EQ(saves, 1);
    // Only Top and Left change to match the move to (70, 60); Width and Height stay as loaded.
    EXPECT_TRUE(read().contains("Top=60\r\nLeft=70\r\nWidth=800\r\nHeight=560"));
    EXPECT_TRUE(read().startsWith(kOther));
    table->show();
    action("ResetScreenLocation1")->trigger();
    const QRect reset = table->frameGeometry();
    EXPECT_EQ(reset.topLeft(), QPoint(3, 3));
    // Unlike the menu walk, this checks the height exactly at 530; only the width may grow.
    EXPECT_EQ(reset.height(), 530);
    // 766 wide, unless the board's smallest client area needs a little more.
    EXPECT_GE(reset.width(), 766);
    EXPECT_LE(reset.width(), 780);
}

TEST_F(PreferencesTest, ChatterGoesOutOnlyFromAPlayingSeatAndIsHeardWhenOn) {
    QMenu* menu = table->findChild<QMenu*>("popup_sounds");
    ASSERT_NE(menu, nullptr);
    // The chatter menu holds 13 actions, the sixth of them "Where have you been?".
    ASSERT_EQ(menu->actions().size(), 13);
    EXPECT_EQ(menu->actions()[5]->text(), "Where have you been?");
    // From spectator slot 6 choosing a clip sends nothing.
    login(6, "Eve"); // a spectator
    table->findChild<QAction*>("wave3")->trigger();
    EXPECT_TRUE(sent.isEmpty());
    // Once the table is seated in slot 2, the same choice sends one message.
    table->session().state().setLoggedIn(2);
    table->findChild<QAction*>("wave3")->trigger();
    // Cancel sends nothing, so the only message sent is the one from the second wave3.
    table->findChild<QAction*>("Cancel1")->trigger();
    EXPECT_EQ(sent, QList<QByteArray>{"CMD_playasound+2+wave3+\xff"});
    // Play Sounds off still lets chatter be heard; unknown clips are not shown.
    heard.clear();
    // With Play Sounds off and chatter sounds on, the chatter clip is heard but the turn cue from
    // hegoes is not.
    action("PlaySounds1")->setChecked(false);
    action("PlayChatterSounds1")->setChecked(true);
    feed("CMD_playasound+2+wave3+");
    feed("CMD_hegoes+2+");
    EXPECT_EQ(heard, QStringList{"wave3"});
    action("PlayChatterSounds1")->setChecked(false);
    // Chatter sounds are off from here on; neither the unknown clip wave77 nor wave3 from slot 7
    // adds a chat line.
    const int lines = chatLines().size();
    feed("CMD_playasound+2+wave77+");
    feed("CMD_playasound+7+wave3+");
    EXPECT_EQ(chatLines().size(), lines);
}

} // namespace
