// The profile file: what a key reads as, byte-exact edits of a shared file,
// and writes that fail without harming the old file.
#include "inifile.h"
#include "profile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Uses IniFileTest's temporary path and its put and contents helpers.
class ProfileTest : public IniFileTest {};

// Another program's section with comments, blank lines, odd spacing and CR LF
// line ends, around our own section.
const QByteArray kShared = "; shared with the lobby\r\n"
                           "[Lobby]\r\n"
                           "  Name =  Kim  \r\n"
                           "\r\n"
                           "# servers\r\n"
                           "\tServer=host=a\r\n"
                           "[cribbage]\r\n"
                           "  TEXTSIZE   =   9   \r\n"
                           "Top=3\r\n"
                           "\r\n"
                           "[Other]\r\n"
                           "x = 1\r\n";

// Returns the text with every occurrence of before replaced by after; QByteArray::replace changes
// its object, so the text is taken by value.
QByteArray replaced(QByteArray text, const char* before, const char* after) {
    return text.replace(before, after);
}

TEST_F(ProfileTest, WritingOneKeyChangesOnlyThatKeysBytes) {
    struct Case {
        const char* what;
        QByteArray before;
        const char* section;
        const char* key;
        const char* value;
        QByteArray after;
    };
    // Section and key match without regard to case ("Cribbage", "CRIBBAGE" and "cribbage" all find
    // [cribbage]); a replaced value loses its trailing blanks but keeps the key and the blanks
    // before the value; new lines use the file's own line end, LF for a new file; CR and LF in a
    // value each become a space, so "x\r\ny=1" stays on one line.
    const Case cases[] = {
        {"value replaced in its line, key and spacing kept", kShared, "Cribbage", "Textsize", "12",
         replaced(kShared, "=   9   \r\n", "=   12\r\n")},
        {"missing key goes below the section's last key", kShared, "CRIBBAGE", "Width", "766",
         replaced(kShared, "Top=3\r\n", "Top=3\r\nWidth=766\r\n")},
        {"missing section goes at the end", kShared, "Cribbage2", "k", "v",
         kShared + "\r\n[Cribbage2]\r\nk=v\r\n"},
        {"an unchanged value leaves the file as it was", kShared, "cribbage", "textsize", "9",
         kShared},
        {"a key of the same name in another section is not ours", kShared, "Other", "Name", "Lee",
         replaced(kShared, "x = 1\r\n", "x = 1\r\nName=Lee\r\n")},
        {"LF file without a last line end", "[A]\nk=1", "a", "m", "2", "[A]\nk=1\nm=2\n"},
        {"new section after a last line without an end", "[A]\nk=1", "B", "m", "2",
         "[A]\nk=1\n\n[B]\nm=2\n"},
        {"first section of a new file", "", "Cribbage", "Top", "3", "[Cribbage]\nTop=3\n"},
        {"empty section gets its key below the header", "[A]\r\n\r\n[B]\r\n", "A", "k", "1",
         "[A]\r\nk=1\r\n\r\n[B]\r\n"},
        {"a line break in a value cannot start a key", "[A]\n", "A", "k", "x\r\ny=1",
         "[A]\nk=x  y=1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty before means no file at all rather than an empty one, so that case writes into
        // a missing file.
        if (c.before.isEmpty())
            QFile::remove(path);
        else
            put(c.before);
        // put opens the file write-only, which truncates it, so each case starts from its own
        // bytes.
        EXPECT_TRUE(writeProfileString(path, c.section, c.key, c.value));
        EXPECT_EQ(contents(), c.after.toStdString());
    }
}

TEST_F(ProfileTest, SeveralKeysAtOnce) {
    put(kShared);
    EXPECT_TRUE(
        writeProfileStrings(path, "Cribbage", {{"Top", "10"}, {"Left", "20"}, {"Textsize", "9"}}));
    // Top changes in place, Left goes below it as the section's last key, and Textsize, already 9,
    // leaves its line alone even though the file spells it "TEXTSIZE".
    EXPECT_EQ(contents(), replaced(kShared, "Top=3\r\n", "Top=10\r\nLeft=20\r\n").toStdString());
}

TEST_F(ProfileTest, ReadingMatchesNamesWithoutCaseAndTrimsValues) {
    // The header "[ Cribbage ]" matches despite the blanks inside the brackets, and the later
    // [cribbage] section is never consulted.
    put("Top=99\n" // before any section: belongs to none
        "[Lobby]\n"
        "Left=5\n"
        "[ Cribbage ]\n"
        "; Width=1\n"
        "  TOP =  42  \n"
        "Phrase1= Good  Game \r\n"
        "Phrase2=Caf\xe9\n"
        "Phrase3=\n"
        "Gametype=2=3\n"
        "top=7\n"
        "noequals\n"
        "[cribbage]\n"
        "Height=1\n");
    struct Case {
        const char* section;
        const char* key;
        QString expected;
    };
    // Values lose the blanks around them and the CR of a CR LF line; the byte 0xE9 reads back as
    // "é"; a key present with an empty value gives "" instead of the fallback.
    const Case cases[] = {
        {"Cribbage", "Top", "42"},
        {"CRIBBAGE", "top", "42"},                            // the first of two keys counts
        {"Cribbage", "Phrase1", "Good  Game"},                // inner blanks stay
        {"Cribbage", "Phrase2", QStringLiteral("Caf\u00e9")}, // a code-page byte stays readable
        {"Cribbage", "Phrase3", ""},                          // present and empty: not the fallback
        {"Cribbage", "Gametype", "2=3"},                      // the first "=" ends the key
        {"Cribbage", "Width", "<none>"},                      // commented out
        {"Cribbage", "Left", "<none>"},                       // another section's key
        {"Cribbage", "noequals", "<none>"},
        {"Cribbage", "Height", "<none>"}, // only the first section of a name counts
        {"Lobby", "Top", "<none>"},
        {"Missing", "Top", "<none>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            readProfileString(path, QString(c.section), QString(c.key), "<none>").toStdString(),
            c.expected.toStdString())
            << c.section << "/" << c.key;
}

TEST_F(ProfileTest, MissingFileAndByteOrderMark) {
    // With no file the fallback comes back unchanged.
    EXPECT_EQ(readProfileString(path, u"Cribbage", u"Top", "3"), "3");
    put("\xEF\xBB\xBF[Cribbage]\r\nTop=5\r\n");
    EXPECT_EQ(readProfileString(path, u"Cribbage", u"Top", "3"), "5");
    // The byte order mark is skipped when reading and kept in front when the file is rewritten.
    EXPECT_TRUE(writeProfileString(path, "Cribbage", "Top", "6"));
    EXPECT_EQ(contents(), "\xEF\xBB\xBF[Cribbage]\r\nTop=6\r\n");
}

TEST_F(ProfileTest, DirectoryInTheWayFailsAndStaysADirectory) {
    // A directory sits where the file should be.
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_FALSE(writeProfileString(path, "Cribbage", "Top", "3"));
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_EQ(readProfileString(path, u"Cribbage", u"Top", "3"), "3");
    // A path whose folders do not exist also fails.
    EXPECT_FALSE(writeProfileString(dir.filePath("no/such/folder/x.ini"), "A", "k", "v"));
}

// A disk that fills while the new content is written: the write reports
// failure and the old file keeps every byte.
TEST_F(ProfileTest, FullDiskLeavesTheOldFileWhole) {
    put(kShared);
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    // The limit leaves room for the old content plus 16 bytes, less than the 200 extra characters
    // this write adds.
    small.rlim_cur = kShared.size() + 16;
    // Exceeding the file-size limit sends SIGXFSZ, which by default ends the process; ignored, the
    // write fails with an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = writeProfileString(path, "Cribbage", "Phrase1", QString(200, 'x'));
    // The limit and the handler are restored right after the write, so the checks below and later
    // tests run without them.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(contents(), kShared.toStdString());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"korvexlobby.ini"})
        << "no partial file left behind";
}

TEST_F(ProfileTest, ReadOnlyFolderFailsAndKeepsTheFile) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    put(kShared);
    // The folder loses its write permission while the file itself stays writable.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool written = writeProfileString(path, "Cribbage", "Top", "10");
    // Write permission is given back so the temporary directory can be removed afterwards.
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(written);
    EXPECT_EQ(contents(), kShared.toStdString());
}

} // namespace
