/*
 * Exercises Tally, a record of games against each opponent kept as a table of strings. TallyTest
 * seats players with setSeats, picks whom to track through loadchecklist and checklistClickCheck,
 * records results with addgame, and reads rows back through talliedIndex and table(). Row 0 holds
 * the totals, with cell(1, 0) counting games and cell(2, 0) own wins, and each tracked player owns
 * one later row of nine columns. Other tests cover the text form read by fromText and written by
 * toText, startup and shutdown against a packed file (a damaged file is moved aside, never
 * overwritten), and the default file location.
 */
#include "tally.h"
#include "tallytestutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tallytest;

namespace {

// The worked example: Sam after three games this run, two won by us, one by Sam.
const QByteArray kSamText = lines({"9", "2", "0", "Sam", "3", "3", "2", "1", "0", "2",
                                   "0", "0", "0", "3",   "0", "1", "0", "2", "0", "0"});

class TallyTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString file = dir.filePath("Cribbagetally.tld");
    Tally tally;

    void seat(QStringList names, int myseat = 1) {
        // Arguments are the names by seat, the own seat counted from 1, and the number of seats in
        // the game.
        tally.setSeats({names, myseat, int(names.size())});
    }
    // Starts tallying name, who must sit at the table.
    void track(const QString& name) {
        // The checklist is rebuilt from the current seats before each lookup, because its indexes
        // follow the seats.
        tally.loadchecklist();
        for (int i = 0; i < tally.checklist().size(); ++i)
            if (tally.checklist()[i].name == name) tally.checklistClickCheck(i, true);
        // A failed ASSERT only returns from this helper; the calling test keeps running.
        ASSERT_GE(tally.talliedIndex(name), 0);
    }
    QStringList row(const QString& name) const {
        const int index = tally.talliedIndex(name);
        // The +1 skips row 0, which holds the totals.
        return index < 0 ? QStringList() : tally.table()[index + 1];
    }
};

TEST_F(TallyTest, FirstRunCountsALostGameAndWritesElevenLines) {
    EXPECT_EQ(tally.startup(file), "");
    EXPECT_EQ(tally.cell(1, 0), "0");
    EXPECT_EQ(tally.cell(2, 0), "0");
    EXPECT_TRUE(tally.talliedNames().isEmpty());
    seat({"You", "Viva"});
    EXPECT_TRUE(tally.addgame("Viva"));
    EXPECT_EQ(tally.cell(1, 0), "1");
    EXPECT_EQ(tally.cell(2, 0), "0");
    EXPECT_EQ(tally.shutdown(file), "");
    // There are 2 header lines (9 columns, 1 row), then one cell for each column: 11 lines. Viva
    // was never tracked, so only the totals moved.
    EXPECT_EQ(unpacked(file), lines({"9", "1", "0", "1", "0", "0", "0", "0", "0", "0", "0"}));
}

TEST_F(TallyTest, EachResultLandsInItsColumns) {
    struct Case {
        const char* name;
        QStringList seats;
        QString winner;
        QStringList samRow; // columns 0-8 after one game
        QString myWins;
    };
    // "addtomine" names the local player as winner. Columns 1 to 4 count games, his wins, own wins
    // and wins by neither; columns 5 to 8 repeat these for the session.
    const Case cases[] = {
        {"we beat Sam",
         {"You", "Sam"},
         "addtomine",
         {"Sam", "1", "0", "1", "0", "1", "0", "1", "0"},
         "1"},
        {"Sam beats us",
         {"You", "Sam"},
         "Sam",
         {"Sam", "1", "1", "0", "0", "1", "1", "0", "0"},
         "0"},
        {"a third player wins",
         {"You", "Sam", "Kling"},
         "Kling",
         {"Sam", "1", "0", "0", "1", "1", "0", "0", "1"},
         "0"},
        {"the winner's name must match exactly",
         {"You", "Sam"},
         "sam",
         {"Sam", "1", "0", "0", "1", "1", "0", "0", "1"},
         "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from an empty table.
        tally.reset();
        seat(c.seats);
        track("Sam");
        EXPECT_TRUE(tally.addgame(c.winner));
        EXPECT_EQ(row("Sam"), c.samRow);
        EXPECT_EQ(tally.cell(1, 0), "1");
        EXPECT_EQ(tally.cell(2, 0), c.myWins);
    }
}

TEST_F(TallyTest, PartnershipOfTwoOthersCountsOnceAsAWinForBoth) {
    seat({"You", "Sam", "Pat", "Ann"}); // Pat is our partner; Sam and Ann win
    track("Sam");
    track("Pat");
    track("Ann");
    // Two winners count as one game: games and both winners' wins go up by one, and Pat, who won
    // with neither of them, is counted under "neither".
    EXPECT_TRUE(tally.addgame("Sam", "Ann"));
    EXPECT_EQ(row("Sam"), (QStringList{"Sam", "1", "1", "0", "0", "1", "1", "0", "0"}));
    EXPECT_EQ(row("Ann"), (QStringList{"Ann", "1", "1", "0", "0", "1", "1", "0", "0"}));
    EXPECT_EQ(row("Pat"), (QStringList{"Pat", "1", "0", "0", "1", "1", "0", "0", "1"}));
    EXPECT_EQ(tally.cell(1, 0), "1");
    EXPECT_EQ(tally.cell(2, 0), "0");
}

TEST_F(TallyTest, NamesAreFoundWithoutRegardToCase) {
    seat({"You", "Sam"});
    track("Sam");
    // A tracked player is found again when only the case of his name changes: the checklist shows
    // him checked and no row is added.
    seat({"You", "SAM"});
    tally.loadchecklist();
    ASSERT_EQ(tally.checklist().size(), 1);
    EXPECT_TRUE(tally.checklist()[0].checked);
    tally.addgame("addtomine");
    EXPECT_EQ(row("Sam")[1], "1");
    EXPECT_EQ(tally.rowCount(), 2);
}

TEST_F(TallyTest, ChecklistSkipsOwnSeatEmptySeatsAndSeatsBeyondTheGame) {
    // Seat 1 is our own seat, "<Waiting>" is empty, and Cid sits beyond the 3 seats in play, so
    // only Bob remains.
    tally.setSeats({{"Ann", "<Waiting>", "Bob", "Cid"}, 1, 3});
    tally.loadchecklist();
    ASSERT_EQ(tally.checklist().size(), 1);
    EXPECT_EQ(tally.checklist()[0].name, "Bob");
}

TEST_F(TallyTest, SpectatorsGamesAreNotCounted) {
    // Own seat 5 lies beyond the 4 seats in play, so we are watching: addgame returns false and
    // the text is unchanged.
    tally.setSeats({{"Ann", "Sam", "Bob", "Cid"}, 5, 4});
    const QByteArray before = tally.toText();
    EXPECT_FALSE(tally.addgame("addtomine"));
    EXPECT_EQ(tally.toText(), before);
}

TEST_F(TallyTest, RestartKeepsTotalsAndClearsTheSession) {
    tally.startup(file);
    seat({"You", "Sam"});
    track("Sam");
    tally.addgame("addtomine");
    tally.addgame("Sam");
    ASSERT_EQ(tally.shutdown(file), "");

    Tally next;
    EXPECT_EQ(next.startup(file), "");
    EXPECT_EQ(next.talliedNames(), QStringList{"Sam"});
    EXPECT_EQ(next.table()[1], (QStringList{"Sam", "2", "1", "1", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(next.cell(1, 0), "2");
    EXPECT_EQ(next.cell(2, 0), "1");
}

TEST_F(TallyTest, UncheckingATalliedPlayerInTheGameKeepsHim) {
    seat({"You", "Sam"});
    track("Sam");
    // Sam still sits at the table, so clearing his mark does not drop his row.
    tally.checklistClickCheck(0, false);
    EXPECT_EQ(tally.talliedNames(), QStringList{"Sam"});
}

TEST_F(TallyTest, StoppingATallyMovesLaterRowsUp) {
    seat({"You", "Sam", "Ann", "Bob"});
    track("Sam");
    track("Ann");
    track("Bob");
    tally.addgame("Ann");
    const QStringList ann = row("Ann");
    const QStringList bob = row("Bob");
    // The index counts tracked players, so 0 is Sam and 1 is later Bob; the rows after it move up
    // with their contents.
    tally.stopTallying(0);
    EXPECT_EQ(tally.talliedNames(), (QStringList{"Ann", "Bob"}));
    EXPECT_EQ(row("Ann"), ann);
    EXPECT_EQ(row("Bob"), bob);
    EXPECT_FALSE(tally.checklist()[0].checked); // Sam's mark follows
    tally.stopTallying(1);                      // the last row
    EXPECT_EQ(tally.talliedNames(), QStringList{"Ann"});
    // Neither row 0 nor an index past the end removes anything, so the count stays at 2.
    tally.moverow(0); // the local player's row never goes
    tally.moverow(5);
    EXPECT_EQ(tally.rowCount(), 2);
}

TEST_F(TallyTest, ResetEmptiesEverythingAndWritesAnEmptyFirstCell) {
    seat({"You", "Sam"});
    track("Sam");
    tally.addgame("addtomine");
    tally.reset();
    EXPECT_TRUE(tally.talliedNames().isEmpty());
    // After reset, the first cell of row 0 is written as an empty line instead of "0".
    EXPECT_EQ(tally.toText(), lines({"9", "1", "", "0", "0", "0", "0", "0", "0", "0", "0"}));
}

TEST_F(TallyTest, TextFormatRoundTripsAndRejectsWhatIsNotATally) {
    const Tally::Table sam = Tally::fromText(kSamText, "f");
    ASSERT_EQ(sam.size(), 2);
    EXPECT_EQ(sam[1], (QStringList{"Sam", "3", "1", "2", "0", "3", "1", "2", "0"}));
    tally.setTable(sam);
    EXPECT_EQ(tally.toText(), kSamText);
    // Bare LF line ends and a missing last line end read the same.
    QByteArray lf = kSamText;
    lf.replace("\r\n", "\n");
    EXPECT_EQ(Tally::fromText(lf.chopped(1), "f"), sam);

    // Rejected: empty text, a column count other than 9, fewer lines than the row count needs,
    // zero rows, a count too large for an int, and a count that is not a number.
    const QByteArray bad[] = {
        "",
        lines({"8", "1", "0", "0", "0", "0", "0", "0", "0", "0"}),      // wrong column count
        lines({"9", "2", "0", "0", "0", "0", "0", "0", "0", "0", "0"}), // a row short
        lines({"9", "0"}),
        lines({"9", "99999999999", "0"}),
        lines({"9", "1", "0", "x", "0", "0", "0", "0", "0", "0", "0"}), // count not a number
    };
    for (const QByteArray& text : bad) {
        SCOPED_TRACE(text.constData());
        EXPECT_THROW(Tally::fromText(text, "f"), TallyFormatError);
    }
}

TEST_F(TallyTest, ABadCountFailsTheGameWithoutChangingAnything) {
    seat({"You", "Sam"});
    track("Sam");
    // Stores text where a count belongs; addgame must throw before changing any cell, so the text
    // stays exactly as it was.
    tally.addtomineset(1, "many");
    const QByteArray before = tally.toText();
    try {
        tally.addgame("addtomine");
        ADD_FAILURE() << "no error";
    } catch (const TallyFormatError& e) {
        EXPECT_STREQ(e.what(), "'many' is not a valid integer value");
    }
    EXPECT_EQ(tally.toText(), before);
}

TEST_F(TallyTest, LineBreaksInANameCannotBreakTheFile) {
    seat({"You", "Evil\r\nName"});
    track("Evil  Name");
    // Each line break in a stored name becomes a space, so "\r\n" gives two spaces and "\n" one;
    // the winner then differs from the tracked name and his wins stay at 0.
    tally.addgame("Evil\nName");
    const Tally::Table back = Tally::fromText(tally.toText(), "f");
    EXPECT_EQ(back[1][0], "Evil  Name");
    EXPECT_EQ(back[1][2], "0"); // "Evil\nName" became "Evil Name": not the same winner
}

// The copy set aside, named in the error text; only it and the tally file are in the folder.
QString asideNamedIn(const QString& error, const QString& file) {
    // Takes the text after the mark up to the next ';', and keeps it only if it starts with the
    // tally path plus ".damaged-"; otherwise the result is empty.
    const QString mark = "moved aside as ";
    const qsizetype at = error.indexOf(mark);
    if (at < 0) return {};
    const QString aside = error.mid(at + mark.size()).section(';', 0, 0);
    return aside.startsWith(file + ".damaged-") ? aside : QString();
}

TEST_F(TallyTest, DamagedFileIsMovedAsideAndReplacedAtExit) {
    // "abc" under a size field of 5
    const QByteArray damaged("WRZL\x05\0\0\0\x04\0\x80"
                             "abc",
                             15);
    writeRaw(file, damaged);
    const QString error = tally.startup(file);
    EXPECT_TRUE(error.startsWith(
        "Lzrw1 (decompression LZRW1/KH) : Original and compressed sizes do not match !"));
    const QString aside = asideNamedIn(error, file);
    ASSERT_FALSE(aside.isEmpty()) << error.toStdString();
    EXPECT_EQ(readRaw(aside), damaged);
    // The damaged file itself is gone; startup leaves only the totals row, and shutdown writes a
    // fresh tally in its place.
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(tally.rowCount(), 1);
    EXPECT_EQ(tally.shutdown(file), "");
    EXPECT_EQ(unpacked(file), lines({"9", "1", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
}

// Two damaged files in a row, within the same second: two copies, neither replaced.
TEST_F(TallyTest, ASecondDamagedFileNeverReplacesTheFirstCopy) {
    writeRaw(file, "first damaged file");
    const QString first = asideNamedIn(tally.startup(file), file);
    writeRaw(file, "second damaged file");
    Tally next;
    const QString second = asideNamedIn(next.startup(file), file);
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    // Both startups run within the same second, yet the two copies get different names, and each
    // keeps its own content.
    EXPECT_NE(first, second);
    EXPECT_EQ(readRaw(first), "first damaged file");
    EXPECT_EQ(readRaw(second), "second damaged file");
    // Only the two copies remain, because each damaged file was moved rather than copied.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(TallyTest, ValidContainerWithoutATallyIsTreatedAsDamaged) {
    // The file unpacks, but its text is no tally, so it is moved aside like a file that fails to
    // unpack.
    packText("hello", file);
    const QString error = tally.startup(file);
    EXPECT_TRUE(error.startsWith(file + " : this file does not hold a valid tally !"));
    EXPECT_TRUE(QFile::exists(asideNamedIn(error, file)));
}

TEST_F(TallyTest, DamagedFileThatCannotBeMovedIsNeverOverwritten) {
    // Nobody, root included, may rename or create files in /proc.
    const QString stuck = "/proc/self/status";
    const QByteArray before = readRaw(stuck).left(5);
    const QString error = tally.startup(stuck);
    EXPECT_TRUE(error.contains(stuck + " could not be moved aside")) << error.toStdString();
    // After a failed move, shutdown returns an error instead of writing over the file, and its
    // first bytes stay as they were.
    EXPECT_NE(tally.shutdown(stuck), "");
    EXPECT_EQ(readRaw(stuck).left(5), before);
}

TEST_F(TallyTest, ExitWriteReportsFailureInsteadOfThrowing) {
    const QString nowhere = dir.filePath("missing/Cribbagetally.tld");
    // A missing file is no error at startup; the write at shutdown returns the codec's message as
    // text instead of throwing.
    EXPECT_EQ(tally.startup(nowhere), "");
    EXPECT_EQ(tally.shutdown(nowhere),
              "Lzrw1 (de)compression : Failed to open output file : " + nowhere);
}

TEST_F(TallyTest, ExitWriteUsesNoFileInTheWorkingDirectory) {
    QTemporaryDir cwd;
    const QString old = QDir::currentPath();
    // The working directory is switched to an empty folder, so any file made in it during startup
    // or shutdown would show up below.
    QDir::setCurrent(cwd.path());
    tally.startup(file);
    tally.shutdown(file);
    // Restored before the checks, so a failed check does not leave the process in the temporary
    // folder.
    QDir::setCurrent(old);
    EXPECT_TRUE(QDir(cwd.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Cribbagetally.tld"});
}

} // namespace

// Outside the anonymous namespace; expects the tally file to sit next to the test executable
// itself.
TEST(TallyFile, LivesBesideTheProgramWhenThatFolderIsWritable) {
    EXPECT_EQ(Tally::defaultPath(), QCoreApplication::applicationDirPath() + "/Cribbagetally.tld");
}
