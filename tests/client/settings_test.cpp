// The settings keys: defaults of a fresh installation, malformed values, what
// saving writes, and the bounds kept when the window closes.
#include "colourtext.h"
#include "inifile.h"
#include "settings.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

// Lets gtest print a Settings value field by field when a comparison fails; colours are shown in
// hex and an empty points or game type shows as -1.
void PrintTo(const Settings& s, std::ostream* os) {
    *os << "{size " << s.textSize << ", bounds " << s.bounds.top << "," << s.bounds.left << " "
        << s.bounds.width << "x" << s.bounds.height << ", turn " << s.turnSound << ", chatter "
        << s.chatterSounds << ", text " << std::hex << s.textColour << ", action " << s.actionColour
        << std::dec << ", points " << s.points.value_or(-1) << ", type " << s.gameType.value_or(-1)
        << ", bots " << s.botSpeed << ", sounds " << s.playSounds << ", phrases";
    for (const QString& p : s.phrases)
        *os << " [" << p.toStdString() << "]";
    *os << "}";
}

namespace {

// The same codec goes to every load and save, so a colour written as text reads back as the same
// value.
const ColourCodec kColours{colourtext::fromText, colourtext::toText};
// The value that "clRed", "CLRED", "$000000FF" and the decimal "255" all load as.
constexpr std::uint32_t kRed = 0x0000FF;

class SettingsTest : public IniFileTest {
  protected:
    // Loads the test's file with the shared colour codec.
    Settings load() const { return loadinifile(path, kColours); }
};

TEST_F(SettingsTest, FreshInstallationDefaults) {
    // Every default is set out by hand, so a change to Settings' defaults shows up here.
    Settings expected;
    expected.textSize = 8;
    expected.bounds = {3, 3, 766, 530};
    expected.turnSound = kClassicSound;
    expected.chatterSounds = true;
    expected.textColour = expected.actionColour = 0;
    expected.points = 1;
    expected.gameType = 1;
    expected.botSpeed = 1000;
    expected.playSounds = true;
    EXPECT_EQ(Settings{}, expected) << "the value type's defaults";
    EXPECT_EQ(load(), expected) << "no file";
    // put replaces the whole file, so each step sees only what it wrote.
    put("[Lobby]\nTextsize=12\n");
    EXPECT_EQ(load(), expected) << "only another program's section";
    put("[Cribbage]\n");
    EXPECT_EQ(load(), expected) << "an empty section";
}

TEST_F(SettingsTest, EachValueAndItsFallback) {
    struct Case {
        const char* line;
        std::function<void(Settings&)> change; // from the defaults
    };
    // An empty change means the line is rejected and the default stays. Textsize must be a
    // positive number, Turnsound knows only 1, ChatterSounds and Playsounds only the exact word
    // "false", Botspeed only 2000 and 500. A colour is a name in any case, "$" with hex digits, or
    // a decimal number. Playtoscore1=7 gives 1, while 0, a negative, a word or nothing leave no
    // choice at all; Gametype 0, 5 or a word also leave none.
    const Case cases[] = {
        {"Textsize=9", [](Settings& s) { s.textSize = 9; }},
        {" textsize =  14 ", [](Settings& s) { s.textSize = 14; }},
        {"Textsize=x", [](Settings&) {}},
        {"Textsize=0", [](Settings&) {}},
        {"Top=-20", [](Settings& s) { s.bounds.top = -20; }}, // a screen left of or above the first
        {"Left=40", [](Settings& s) { s.bounds.left = 40; }},
        {"Width=wide", [](Settings&) {}},
        {"Height=600", [](Settings& s) { s.bounds.height = 600; }},
        {"Height=6OO", [](Settings&) {}},
        {"Turnsound=1", [](Settings& s) { s.turnSound = kNewSound; }},
        {"Turnsound=2", [](Settings&) {}},
        {"ChatterSounds=false", [](Settings& s) { s.chatterSounds = false; }},
        {"ChatterSounds=False", [](Settings&) {}}, // only the exact word turns it off
        {"ChatterSounds=0", [](Settings&) {}},
        {"Textcolor=clRed", [](Settings& s) { s.textColour = kRed; }},
        {"Textcolor=CLRED", [](Settings& s) { s.textColour = kRed; }},
        {"Textcolor=$000000FF", [](Settings& s) { s.textColour = kRed; }},
        {"Textcolor=255", [](Settings& s) { s.textColour = kRed; }},
        {"Textcolor=crimson", [](Settings&) {}},
        {"Actioncolor=clBlue", [](Settings& s) { s.actionColour = 0xFF0000; }},
        {"Actioncolor=$000080FF", [](Settings& s) { s.actionColour = 0x0080FF; }},
        {"Actioncolor=", [](Settings&) {}},
        {"Playtoscore1=2", [](Settings& s) { s.points = 2; }},
        {"Playtoscore1=7", [](Settings& s) { s.points = 1; }},
        {"Playtoscore1=0", [](Settings& s) { s.points = std::nullopt; }},
        {"Playtoscore1=-1", [](Settings& s) { s.points = std::nullopt; }},
        {"Playtoscore1=x", [](Settings& s) { s.points = std::nullopt; }},
        {"Playtoscore1=", [](Settings& s) { s.points = std::nullopt; }},
        {"Gametype=4", [](Settings& s) { s.gameType = 4; }},
        {"Gametype=5", [](Settings& s) { s.gameType = std::nullopt; }},
        {"Gametype=0", [](Settings& s) { s.gameType = std::nullopt; }},
        {"Gametype=two", [](Settings& s) { s.gameType = std::nullopt; }},
        {"Botspeed=2000", [](Settings& s) { s.botSpeed = kSlowBots; }},
        {"Botspeed=500", [](Settings& s) { s.botSpeed = kFastBots; }},
        {"Botspeed=750", [](Settings&) {}},
        {"Phrase3=", [](Settings&) {}}, // empty: the button keeps "Nice Try!"
        {"Phrase3=Well played", [](Settings& s) { s.phrases[2] = "Well played"; }},
        {"Phrase10=/me waves \"Good-Bye\"",
         [](Settings& s) { s.phrases[9] = "/me waves \"Good-Bye\""; }},
        {"Playsounds=false", [](Settings& s) { s.playSounds = false; }},
        {"Playsounds=off", [](Settings&) {}},
        {"Computerplayers=Expert", [](Settings& s) { s.expertComputers = true; }},
        {"Computerplayers=wizard", [](Settings&) {}},
    };
    for (const Case& c : cases) {
        // Each case's file holds only its own key under [Cribbage].
        put(QByteArray("[Cribbage]\n") + c.line + "\n");
        Settings expected;
        // Start from the defaults and apply the case's change.
        c.change(expected);
        EXPECT_EQ(load(), expected) << c.line;
    }
}

// Moves every saved field away from its default, so a key that is not written or not read back
// fails the comparison.
Settings everythingChanged() {
    Settings s;
    s.textSize = 12;
    s.bounds = {10, 20, 800, 600};
    s.turnSound = kNewSound;
    s.chatterSounds = false;
    s.textColour = kRed;
    s.actionColour = 0x0080FF;
    s.points = 2;
    s.gameType = 3;
    s.botSpeed = kFastBots;
    s.playSounds = false;
    s.expertComputers = true;
    return s;
}

TEST_F(SettingsTest, SavingWritesEveryKeyButThePhrasesInOrder) {
    Settings s = everythingChanged();
    s.phrases[0] = "not written here";
    ASSERT_TRUE(saveinifile(path, s, kColours));
    // A new file gets LF line ends; kRed is written as the name "clRed", 0x0080FF as "$000080FF",
    // and expertComputers as lowercase "expert", which reads back like "Expert".
    EXPECT_EQ(contents(), "[Cribbage]\n"
                          "Textsize=12\n"
                          "Top=10\n"
                          "Left=20\n"
                          "Width=800\n"
                          "Height=600\n"
                          "Turnsound=1\n"
                          "ChatterSounds=false\n"
                          "Textcolor=clRed\n"
                          "Actioncolor=$000080FF\n"
                          "Playtoscore1=2\n"
                          "Gametype=3\n"
                          "Botspeed=500\n"
                          "Playsounds=false\n"
                          "Computerplayers=expert\n");
    // saveinifile does not write Phrase1, so the loaded phrase is empty again.
    s.phrases[0].clear();
    EXPECT_EQ(load(), s) << "what is saved loads back";
}

TEST_F(SettingsTest, SavingKeepsThePhrasesAndTheLobbysSection) {
    const QByteArray lobby = "[Lobby]\r\nName = Kim\r\n\r\n";
    put(lobby + "[Cribbage]\r\nPhrase3=Well played\r\nPlaytoscore1=2\r\n");
    Settings s = everythingChanged();
    s.points = std::nullopt; // the dialog had no choice to give: the file keeps its own
    ASSERT_TRUE(saveinifile(path, s, kColours));
    // The lobby's bytes at the start of the file, CR LF included, are untouched.
    EXPECT_EQ(contents().substr(0, lobby.size()), lobby.toStdString());
    const Settings loaded = load();
    EXPECT_EQ(loaded.phrases[2], "Well played");
    // With points empty, the Playtoscore1=2 already in the file is kept, as is the Phrase3 that
    // saveinifile never writes.
    EXPECT_EQ(loaded.points, 2);
    EXPECT_EQ(loaded.bounds, s.bounds);
}

TEST_F(SettingsTest, PhrasesAreSavedApartAndAnEmptyOneKeepsTheBuiltIn) {
    ASSERT_TRUE(saveinifile(path, everythingChanged(), kColours));
    Phrases phrases;
    phrases[0] = "Hi all";
    phrases[9] = "/me waves \"Good-Bye\"";
    ASSERT_TRUE(savephrases(path, phrases));
    Settings expected = everythingChanged();
    expected.phrases = phrases;
    EXPECT_EQ(load(), expected);
    const std::string text = contents();
    // Every phrase key is written, an empty one as "PhraseN=" with nothing after the sign.
    EXPECT_NE(text.find("\nPhrase1=Hi all\nPhrase2=\nPhrase3=\n"), std::string::npos) << text;

    phrases[0].clear(); // the editor empties a phrase it set before
    ASSERT_TRUE(savephrases(path, phrases));
    // Saving the cleared phrase overwrites "Hi all" instead of leaving the old value in the file.
    EXPECT_EQ(load().phrases[0], "");
}

TEST_F(SettingsTest, TheLobbyKeysAreReadAndOnlyTheCheckBoxIsWritten) {
    const QByteArray lobby = "[Lobby]\r\nName = Kim\r\n\r\n";
    // Key names match without case and the value loses its trailing blank; the first "=" ends the
    // key, so the "a=b" inside the URL stays.
    const QByteArray mine = "[cribbage]\r\nLOBBYPATH = /opt/lobby/run \r\n"
                            "Lobbyurl=https://example.invalid/get?a=b\r\n";
    put(lobby + mine);
    Settings loaded = load();
    EXPECT_EQ(loaded.lobbyPath, "/opt/lobby/run");
    EXPECT_EQ(loaded.lobbyUrl, "https://example.invalid/get?a=b");
    EXPECT_TRUE(loaded.showDownload) << "a missing key shows the window";

    // Saving the preferences leaves the lobby's keys as the lobby wrote them.
    ASSERT_TRUE(saveinifile(path, Settings{}, kColours));
    ASSERT_TRUE(saveshowdownload(path, false));
    const std::string text = contents();
    // Both sections keep their bytes, and Showdownload is added with the file's own CR LF.
    EXPECT_EQ(text.substr(0, lobby.size() + mine.size()), (lobby + mine).toStdString());
    EXPECT_NE(text.find("\r\nShowdownload=false\r\n"), std::string::npos) << text;
    loaded = load();
    EXPECT_FALSE(loaded.showDownload);
    EXPECT_EQ(loaded.lobbyPath, "/opt/lobby/run");
    // Writing true again turns the window back on.
    ASSERT_TRUE(saveshowdownload(path, true));
    EXPECT_TRUE(load().showDownload);
}

TEST_F(SettingsTest, FailedSaveIsReported) {
    // A directory in place of the file makes both saves fail, and loading from it gives the
    // defaults.
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_FALSE(saveinifile(path, Settings{}, kColours));
    EXPECT_FALSE(savephrases(path, Phrases{}));
    EXPECT_EQ(load(), Settings{});
}

TEST(ClosingBounds, ASideLargerThanTheWorkAreaLosesFifteenPixelsOnce) {
    struct Case {
        Bounds window;
        QSize workArea;
        Bounds expected;
    };
    // A width of 1300 on a 1280 work area becomes 1285, and 1400 becomes 1385 though still too
    // wide; a side equal to the work area is kept; a height of 1010 against 1000 becomes 995; top
    // and left, even -5, are untouched.
    const Case cases[] = {
        {{3, 3, 1300, 530}, {1280, 1000}, {3, 3, 1285, 530}},
        {{3, 3, 1400, 530}, {1280, 1000}, {3, 3, 1385, 530}},   // still too wide: once only
        {{3, 3, 1280, 1000}, {1280, 1000}, {3, 3, 1280, 1000}}, // exactly fits
        {{-5, 7, 1300, 1010}, {1280, 1000}, {-5, 7, 1285, 995}},
    };
    for (const Case& c : cases) {
        const Bounds b = closingBounds(c.window, c.workArea);
        EXPECT_EQ(b, c.expected) << c.window.width << "x" << c.window.height << " -> " << b.width
                                 << "x" << b.height;
    }
}

} // namespace

namespace {

// Names of the set-aside copies in the folder, in name order.
QStringList asideCopies(const QString& dirPath) {
    return QDir(dirPath).entryList({"korvexlobby.ini.damaged-*"}, QDir::Files, QDir::Name);
}

// Only a file that is no text is set aside; odd values, old code pages and line ends are the
// user's (and the lobby's) and stay where they are.
TEST_F(SettingsTest, OnlyAFileThatIsNoTextIsSetAside) {
    struct Case {
        const char* what;
        QByteArray bytes;
        bool damaged;
    } cases[] = {
        {"values out of range", "[Cribbage]\nTextsize=999\nBotSpeed=-4\nTop=x\n", false},
        {"Latin-1 name, CRLF, tab", "[Lobby]\r\nName=J\xfcrgen\t\r\n", false},
        {"UTF-8 with its mark", "\xEF\xBB\xBF[Cribbage]\nTextsize=10\n", false},
        {"UTF-16 with its mark", QByteArray("\xFF\xFE[\0C\0]\0", 8), false},
        {"empty", "", false},
        {"a NUL inside", QByteArray("[Cribbage]\nTextsize=1\0\n", 23), true},
        {"zeros only", QByteArray(512, '\0'), true},
        {"binary", "\x01\x02\x03\x04[Cribbage]", true},
    };
    // A NUL or bytes such as 0x01 to 0x04 mark a damaged file; tabs, CR, a code-page byte, a byte
    // order mark and an empty file do not, and a UTF-16 file with its mark passes despite its
    // NULs.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // put recreates the file, since a damaged case moves it away.
        put(c.bytes);
        const QString error = rescueinifile(path);
        const QStringList copies = asideCopies(dir.path());
        if (!c.damaged) {
            EXPECT_EQ(error, "");
            EXPECT_TRUE(copies.isEmpty());
            // A text file stays byte for byte, however odd its values.
            EXPECT_EQ(contents(), c.bytes.toStdString());
            continue;
        }
        ASSERT_EQ(copies.size(), 1);
        const QString aside = dir.filePath(copies[0]);
        // The message names the copy's full path.
        EXPECT_TRUE(error.contains("moved aside as " + aside)) << error.toStdString();
        EXPECT_FALSE(QFile::exists(path));
        QFile copy(aside);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), c.bytes);
        // With the file moved aside, loading gives the defaults.
        EXPECT_EQ(load(), Settings{});
        // The copy is removed so the next damaged case again finds exactly one.
        QFile::remove(aside);
    }
    // A missing file is not damaged and gives no message.
    EXPECT_EQ(rescueinifile(dir.filePath("absent.ini")), "");
}

// Two damaged files in a row: two copies, the first never replaced by the second.
TEST_F(SettingsTest, TwoDamagedFilesInARowLeaveTwoCopies) {
    // The explicit lengths keep the trailing NUL, which construction from a plain literal would
    // cut off at the NUL.
    put(QByteArray("first\0", 6));
    EXPECT_NE(rescueinifile(path), "");
    put(QByteArray("second\0", 7));
    EXPECT_NE(rescueinifile(path), "");
    const QStringList copies = asideCopies(dir.path());
    // The second rescue takes a new name, so both copies exist.
    ASSERT_EQ(copies.size(), 2);
    QList<QByteArray> kept;
    for (const QString& name : copies) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        kept << f.readAll();
    }
    // Contents are sorted so the check does not depend on which copy's name sorts first.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (QList<QByteArray>{QByteArray("first\0", 6), QByteArray("second\0", 7)}));
}

} // namespace
