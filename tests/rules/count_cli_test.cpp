/*
 * Runs the cribbage-count program as a child process and checks its output, error text and exit
 * status; it also tests the card-name parser in process. runCount is the single way in: it passes
 * the arguments, feeds stdin and collects both output streams. Successful runs exit 0. Each
 * rejected input is expected to exit 2 with exactly one line on stderr, leaving on stdout only
 * what was finished before the fault.
 */
#include "count.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <sstream>

namespace {

struct Result {
    int status = -1;
    std::string out, err;
};

// CRIBBAGE_COUNT_BIN is a compile-time path to the program. A Result left at its defaults, status
// -1 with empty streams, means the program did not start, timed out or did not exit normally.
Result runCount(const QStringList& args, const QByteArray& input = {}) {
    QProcess p;
    p.start(QStringLiteral(CRIBBAGE_COUNT_BIN), args);
    if (!p.waitForStarted(10000)) return {};
    p.write(input);
    // Closing the write side gives the child end of input, so a program that reads stdin to the
    // end can finish.
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
        // On timeout the child is killed and reaped before the failure Result is returned.
        p.kill();
        p.waitForFinished();
        return {};
    }
    Result r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput().toStdString();
    r.err = p.readAllStandardError().toStdString();
    return r;
}

} // namespace

TEST(CountCards, NamesAndNumbers) {
    struct Case {
        const char* text;
        int card;
    } cases[] = {{"AC", 1},  {"KC", 13}, {"AD", 14}, {"TD", 23},        {"10d", 23},
                 {"5H", 31}, {"js", 50}, {"KS", 52}, {"1", 1},          {"52", 52},
                 {"0", 0},   {"53", 0},  {"1C", 0},  {"5X", 0},         {"ZC", 0},
                 {"", 0},    {"C", 0},   {"-5", 0},  {"99999999999", 0}};
    // Names are rank then suit in either case, with T or 10 for ten, and plain numbers 1 to 52 are
    // also accepted. Anything else gives 0, including 0, 53, a number too large, a lone suit or an
    // unknown letter.
    for (const Case& c : cases)
        EXPECT_EQ(count::parseCard(c.text), c.card) << c.text;
    // cardName and parseCard must undo each other over the whole deck.
    for (int c = 1; c <= 52; ++c)
        EXPECT_EQ(count::parseCard(count::cardName(c)), c) << c;
}

TEST(CountCli, ReportsAHandWhicheverWayItIsWritten) {
    const Result names = runCount({"5C", "5D", "5H", "JS", "5S"});
    ASSERT_EQ(names.status, 0) << names.err;
    EXPECT_EQ(names.out, "Hand 5C 5D 5H JS, starter 5S\n"
                         "  fifteens  16\n"
                         "  pairs     12\n"
                         "  runs       0\n"
                         "  flush      0\n"
                         "  nobs       1\n"
                         "  total     29\n");
    EXPECT_EQ(names.err, "");
    // The same five cards must give the same report when written as numbers (5, 18, 31, 50, 44),
    // in lower case, as a mix, or with a space and a comma inside one argument.
    for (const QStringList& same :
         {QStringList{"5", "18", "31", "50", "44"}, QStringList{"5c", "5d", "5h", "js", "5s"},
          QStringList{"5C", "18", "5h", "50", "5S"}, QStringList{"5C 5D,5H JS", "5S"}}) {
        const Result r = runCount(same);
        EXPECT_EQ(r.status, 0) << same.join(' ').toStdString();
        EXPECT_EQ(r.out, names.out) << same.join(' ').toStdString();
    }
}

TEST(CountCli, StdinGivesOneLinePerHand) {
    // Input lines may end in CRLF and may separate cards by commas, tabs or several spaces. Each
    // answer line is total, fifteens, pairs, runs, flush and nobs, so AC 2D 3C QC KC on the second
    // line gives 10 = 4 + 6.
    const Result r = runCount({"--stdin"}, "5C 5D 5H JS 5S\n"
                                           "1 15 3 12 13\r\n"
                                           "2H,4H,6H,8H,TH\n"
                                           "  3C 3D\t4H 4S 5C  \n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "29 16 12 0 0 1\n"
                     "10 4 0 6 0 0\n"
                     "5 0 0 0 5 0\n"
                     "20 4 4 12 0 0\n");
}

// A duplicate is reported by its canonical name whatever spelling was used: 5c after 5C gives "5C
// given twice", and 18 after 5D gives "5D given twice".
TEST(CountCli, BadInputIsOneLineAndStatusTwo) {
    struct Case {
        QStringList args;
        QByteArray input;
        std::string errHas;
        std::string out; // what was counted before the bad line
    } cases[] = {
        {{"5C", "5D", "5H", "JS", "ZZ"}, {}, "unknown card 'ZZ'", ""},
        {{"5C", "5D", "5H", "JS", "53"}, {}, "unknown card '53'", ""},
        {{"5C", "5D", "5H", "JS", "0"}, {}, "unknown card '0'", ""},
        {{"5C", "5D", "5H", "JS", "5c"}, {}, "card 5C given twice", ""},
        {{"5C", "5D", "18", "JS", "5S"}, {}, "card 5D given twice", ""},
        {{"5C", "5D", "5H", "JS"}, {}, "expected 5 cards", ""},
        {{"5C", "5D", "5H", "JS", "5S", "KS"}, {}, "got 6", ""},
        {{}, {}, "no cards", ""},
        {{"--bogus"}, {}, "unknown option '--bogus'", ""},
        {{"--stdin", "5C"}, {}, "--stdin takes no other arguments", ""},
        {{"--stdin"},
         "5C 5D 5H JS 5S\n5C 5D 5H JS\n1 2 3 4 5\n",
         "line 2: expected 5 cards",
         "29 16 12 0 0 1\n"},
        {{"--stdin"}, "1 2 3 4 5\n1 2 3 4 XX\n", "line 2: unknown card 'XX'", "12 2 0 5 5 0\n"},
        {{"--stdin"}, "1 2 3 4 4\n", "line 1: card 4C given twice", ""},
        {{"--stdin"}, "1 2 3 4 5\n\n", "line 2: expected 5 cards", "12 2 0 5 5 0\n"},
        {{"--advise", "5H", "5D", "JS", "QC", "2S", "5h"}, {}, "card 5H given twice", ""},
        {{"--advise", "5H", "5D", "JS", "QC"}, {}, "got 4", ""},
        {{"--advise", "5H", "5D", "JS", "QC", "2S", "9H", "KD"}, {}, "got 7", ""},
        {{"--advise", "5H", "5D", "JS", "QC", "2S", "9H", "--players", "3"}, {}, "3 players are dealt 5", ""},
        {{"--advise", "5H", "5D", "JS", "QC", "2S", "--players", "2"}, {}, "2 players are dealt 6", ""},
        {{"--advise", "5H", "5D", "JS", "QC", "2S", "--players", "5"}, {}, "--players must be 2, 3 or 4", ""},
        {{"--advise", "5H", "5D", "JS", "QC", "2S", "--players"}, {}, "--players needs a number", ""},
        {{"--advise", "5H", "5D", "JS", "QC", "2S", "--my-crib", "--their-crib"}, {}, "exclude each other", ""},
        {{"--advise", "5H", "5D", "JS", "QC", "2S", "--crib"}, {}, "unknown option '--crib'", ""},
        {{"--advise", "5H", "5D", "JS", "QC", "XX"}, {}, "unknown card 'XX'", ""},
        {{"--advise", "5H", "--advise", "5D", "JS", "QC", "2S"}, {}, "--advise given twice", ""},
    };
    // In the --stdin cases, the lines before the faulty one must already be printed, so input is
    // answered line by line, and a blank line counts as a line without five cards.
    for (const Case& c : cases) {
        const std::string what = c.args.join(' ').toStdString() + " | " + c.input.toStdString();
        const Result r = runCount(c.args, c.input);
        EXPECT_EQ(r.status, 2) << what;
        EXPECT_NE(r.err.find(c.errHas), std::string::npos) << what << " -> " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << what << " -> " << r.err;
        EXPECT_EQ(r.out, c.out) << what;
    }
}

TEST(CountCli, HelpAndAll) {
    const Result help = runCount({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: cribbage-count"), std::string::npos);
    EXPECT_NE(help.out.find("--advise"), std::string::npos);

    // --all must print one line "t count" for each possible total t from 0, the same table that
    // count::distribution() builds in process.
    const Result all = runCount({"--all"});
    ASSERT_EQ(all.status, 0) << all.err;
    std::ostringstream want;
    const count::Distribution d = count::distribution();
    for (std::size_t t = 0; t < d.size(); ++t)
        want << t << ' ' << d[t] << '\n';
    EXPECT_EQ(all.out, want.str());
}

namespace {

// --explain lists each scoring combination with its points, then the count said aloud in quotes.
// Without five cards, or when --explain is not the first argument, it exits with status 2 and
// prints nothing on stdout.
TEST(CountCli, ExplainListsEachCombinationAndTheCount) {
    const Result r = runCount({"--explain", "2H", "3H", "4H", "JH", "3S"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Hand 2H 3H 4H JH, starter 3S\n"
                     "  2 for a fifteen: 2H 3H JH\n"
                     "  2 for a fifteen: 2H JH 3S\n"
                     "  2 for a pair: 3H 3S\n"
                     "  3 for a run: 2H 3H 4H\n"
                     "  3 for a run: 2H 4H 3S\n"
                     "  4 for a flush: 2H 3H 4H JH\n"
                     "\"fifteen two, fifteen four, a pair is six, a run of three is nine, a run of "
                     "three is twelve, and a flush of four is sixteen\"\n");
    for (const QStringList& bad : {QStringList{"--explain"}, QStringList{"--explain", "5C", "5D"},
                                   QStringList{"5C", "--explain", "5D", "5H", "JS", "5S"}}) {
        const Result b = runCount(bad);
        EXPECT_EQ(b.status, 2) << bad.join(' ').toStdString();
        EXPECT_TRUE(b.out.empty());
    }
}

} // namespace

// Six cards give fifteen ways to choose the two discards, so fifteen rows follow the header, best
// first, with only the best row marked '*'. Here the total is hand + crib, and 12.67 + 4.24 is
// shown rounded as 16.92.
TEST(CountCli, AdviseListsEveryDiscardBestFirst) {
    const Result mine = runCount({"--advise", "5H", "5D", "JS", "QC", "2S", "9H"});
    ASSERT_EQ(mine.status, 0) << mine.err;
    std::istringstream in(mine.out);
    std::string l;
    std::getline(in, l);
    EXPECT_EQ(l, "Deal 5H 5D JS QC 2S 9H, 2 players, my crib: total = hand + crib");
    std::getline(in, l);
    EXPECT_EQ(l, "  keep         give    hand   crib  total");
    std::getline(in, l);
    EXPECT_EQ(l, "* 5H 5D JS QC  2S 9H  12.67   4.24  16.92");
    int rows = 1, marked = 1;
    // Rows begin with "* " or two spaces, so a space in the second character marks a row, and the
    // loop stops at the first line that is not one.
    while (std::getline(in, l) && l.size() > 2 && l[1] == ' ') {
        ++rows;
        marked += l[0] == '*';
    }
    EXPECT_EQ(rows, 15);
    EXPECT_EQ(marked, 1);

    // Their crib counts against: same hand and crib, a new order; five cards, four players.
    const Result theirs = runCount({"--their-crib", "--advise", "5H,5D,JS,QC,2S", "--players", "4"});
    ASSERT_EQ(theirs.status, 0) << theirs.err;
    // Options may come before --advise, and the cards may be one comma-joined argument. With their
    // crib the total is hand minus crib, 12.62 - 4.63 = 7.99.
    EXPECT_EQ(theirs.out.substr(0, theirs.out.find('\n')), "Deal 5H 5D JS QC 2S, 4 players, their crib: total = hand - crib");
    EXPECT_NE(theirs.out.find("\n* 5H 5D JS QC  2S  12.62   4.63   7.99\n"), std::string::npos) << theirs.out;
    EXPECT_EQ(std::count(theirs.out.begin(), theirs.out.end(), '\n'), 8);
}
