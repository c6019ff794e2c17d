/*
 * Drives runTallyCli with argument lists and captures what it writes to standard output and
 * standard error through QTextStreams over strings; CliRun returns these together with the exit
 * code. The tests pin the show report of a packed tally, pack, unpack and advise on real files,
 * exit code 2 with an exact message for failed operations, exit code 1 with the usage text for bad
 * arguments, and exit code 0 with the usage text on standard output for help.
 */
#include "tally.h"
#include "tally_cli.h"
#include "tallytestutil.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tallytest;

namespace {

struct CliRun {
    int code;
    QString out, err;
};

CliRun run(const QStringList& args) {
    QString out, err;
    QTextStream o(&out), e(&err);
    // QTextStream buffers its output, so both streams are flushed before the strings are read;
    // without this, out and err could still be empty.
    const int code = runTallyCli(args, o, e);
    o.flush();
    e.flush();
    return {code, out, err};
}

TEST(TallyCli, ShowPrintsTotalsAndEveryPlayersColumns) {
    QTemporaryDir dir;
    const QString file = dir.filePath("t.tld");
    // The text gives the column count and the row count, then each column top to bottom. Column 0
    // holds 0, Sam, Ann; column 1 holds 7, 5, 2, giving 7 total games and Sam's 5; column 2 holds
    // 4, 3, 1, giving 4 own wins.
    packText(lines({"9", "3", "0", "Sam", "Ann", "7", "5", "2", "4", "3", "1", "0", "1", "0", "0",
                    "1", "0", "0", "4",   "1",   "0", "2", "0", "0", "1", "0", "0", "0", "0"}),
             file);
    const CliRun r = run({"show", file});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.contains("Total Games: 7\n"));
    EXPECT_TRUE(r.out.contains("Your Wins: 4\n"));
    // all-time games, his wins, your wins, neither | the stored session columns
    const QRegularExpression sam("Sam\\s+5\\s+3\\s+1\\s+1\\s+\\|\\s+4\\s+2\\s+1\\s+0\\n");
    const QRegularExpression ann("Ann\\s+2\\s+1\\s+0\\s+0\\s+\\|\\s+1\\s+0\\s+0\\s+0\\n");
    EXPECT_TRUE(sam.match(r.out).hasMatch()) << r.out.toStdString();
    EXPECT_TRUE(ann.match(r.out).hasMatch()) << r.out.toStdString();
}

TEST(TallyCli, ShowWithoutAFileReadsTheProgramsOwnTally) {
    // Uses Tally::defaultPath, the program's real tally, so only the leading path line is checked,
    // not the counts.
    const CliRun r = run({"show"});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.startsWith("Tally file: " + Tally::defaultPath() + "\n"))
        << r.out.toStdString();
}

TEST(TallyCli, PackUnpackAdviseAndErrors) {
    QTemporaryDir dir;
    const QString plain = dir.filePath("plain"), packed = dir.filePath("packed"),
                  back = dir.filePath("back"), bogus = dir.filePath("bogus");
    const QByteArray data =
        QByteArray("fifteen two, fifteen four, and a pair is six\r\n").repeated(3000);
    writeRaw(plain, data);
    writeRaw(bogus, "this is no container");

    // Without a mode option pack writes Fast mode, as the "WRZL" signature shows.
    EXPECT_EQ(run({"pack", plain, packed}).code, 0);
    EXPECT_EQ(readRaw(packed).left(4), "WRZL");
    EXPECT_EQ(run({"unpack", packed, back}).code, 0);
    EXPECT_EQ(readRaw(back), data);

    const CliRun advice = run({"advise", plain});
    EXPECT_EQ(advice.code, 0);
    EXPECT_TRUE(advice.out.startsWith("Lzrw1 recommends FAST compression : "))
        << advice.out.toStdString();

    struct Case {
        QStringList args;
        int code;
        QString err;
    };
    // Failures exit with 2 and the exact message plus a newline; for show, the codec error is
    // wrapped in parentheses after the "not a tally file" text. Wrong or missing arguments exit
    // with 1 and print the usage text.
    const Case cases[] = {
        {{"unpack", bogus, back},
         2,
         bogus + " : Lzrw1 decompression : this file has no valid header !\n"},
        {{"show", bogus},
         2,
         bogus + " is not a tally file (" + bogus +
             " : Lzrw1 decompression : this file has no valid header !)\n"},
        {{"show", dir.path()}, 2, dir.path() + " is a folder, not a tally file\n"},
        {{"pack", dir.filePath("none"), back},
         2,
         "Lzrw1 compression : Failed to obtain the size of : " + dir.filePath("none") + "\n"},
        {{"pack", plain}, 1, {}},
        {{"frobnicate"}, 1, {}},
        {{}, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun r = run(c.args);
        EXPECT_EQ(r.code, c.code);
        if (c.code == 2) {
            EXPECT_EQ(r.err, c.err);
        } else {
            EXPECT_TRUE(r.err.startsWith("usage: cribbage-tally"));
        }
    }
    EXPECT_EQ(readRaw(back), data); // the failed unpack left the earlier result alone

    // Help is asked for, not a mistake: it goes to standard output and ends well.
    for (const char* flag : {"--help", "-h"}) {
        const CliRun help = run({flag});
        EXPECT_EQ(help.code, 0) << flag;
        EXPECT_TRUE(help.out.startsWith("usage: cribbage-tally")) << flag;
        EXPECT_TRUE(help.err.isEmpty()) << flag;
    }
    // A valid container that holds no tally is named as such too.
    const QString packedText = dir.filePath("packed");
    const CliRun notTally = run({"show", packedText});
    EXPECT_EQ(notTally.code, 2);
    EXPECT_TRUE(notTally.err.startsWith(packedText + " is not a tally file ("))
        << notTally.err.toStdString();
}

} // namespace
