// cribbage-duel: computer against computer, many games headless, and the win rate of the side
// under test with its 95% interval, for every game type and target.
#include "duel.h"

#include <QByteArray>
#include <QList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

const char* const kUsage =
    "Usage: cribbage-duel [options]\n"
    "Plays whole games headless with the host's own rules, every seat a computer: the side under\n"
    "test in one seat (in partnerships one side) against the other kind in the others, the seat\n"
    "of the side under test turning from game to game so each deals first in turn. Prints its\n"
    "win rate with a 95% interval (Wilson) beside the fair share, and points per game.\n"
    "Without --test: Expert against Classic, then Classic against Classic (the control).\n"
    "\n"
    "  --games N        games per game type and target (default 1000)\n"
    "  --seed S         seed of the first game; game i plays with seed S + i (default 1)\n"
    "  --jobs J         threads (default 2)\n"
    "  --types LIST     game types, e.g. 1,2,3,4 (default all): 1 two players, 2 three,\n"
    "                   3 four, 4 partnerships\n"
    "  --targets LIST   121 and/or 61 (default 121,61)\n"
    "  --test KIND      the side under test: classic, expert, advice (Expert discard, classic\n"
    "                   play) or play (classic discard, Expert play)\n"
    "  --against KIND   the other seats (default classic)\n"
    "  --ideas LIST     the Expert's ideas on the side under test: all, none, or some of\n"
    "                   discard,lookahead,seen,counter,go (default all)\n"
    "  --help           this text\n";

// Prints the message to stderr with the program's prefix and returns exit status 2, so main can
// end with `return fail(...)`.
int fail(const std::string& text) {
    std::fprintf(stderr, "cribbage-duel: %s\n", text.c_str());
    return 2;
}

// Accepts only whole decimal text. Empty text fails because end stays at text, text with trailing
// characters such as "12x" fails at *end, and out-of-range text fails through errno or the [lo,
// hi] check. out is written only on success.
bool parseInt(const char* text, long lo, long hi, long& out) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

// main passes the word already lowercased. "advice" is the Expert's discard with the classic play,
// and "play" is the reverse. The ideas are left at their default because main overwrites the ideas
// of the side under test after parsing.
bool parseKind(const QByteArray& word, host::Computer& out) {
    if (word == "classic")
        out = host::Computer::classic();
    else if (word == "expert")
        out = host::Computer::expert();
    else if (word == "advice")
        out = {true, false, {}};
    else if (word == "play")
        out = {false, true, {}};
    else
        return false;
    return true;
}

// "all" restores the default-constructed ideas, the same ones main uses when no --ideas is given.
// Any other list starts from noIdeas() and switches on each named idea. A repeated word is
// harmless, but an unknown or empty word (as in "seen,") fails and leaves ideas partly set.
bool parseIdeas(const QByteArray& list, rules::ExpertIdeas& ideas) {
    if (list == "all") {
        ideas = {};
        return true;
    }
    ideas = rules::noIdeas();
    if (list == "none") return true;
    for (const QByteArray& w : list.split(',')) {
        if (w == "discard")
            ideas.valueDiscard = true;
        else if (w == "lookahead")
            ideas.lookAhead = true;
        else if (w == "seen")
            ideas.seenCards = true;
        else if (w == "counter")
            ideas.counter = true;
        else if (w == "go")
            ideas.goPlay = true;
        else
            return false;
    }
    return true;
}

// The reverse of parseKind. It ignores the ideas, so an Expert with no ideas still prints as
// "expert".
const char* kindName(const host::Computer& c) {
    if (c.expertDiscard && c.expertPlay) return "expert";
    if (c.expertDiscard) return "advice";
    if (c.expertPlay) return "play";
    return "classic";
}

// Running sums over games. report divides points, margin and rounds by games to give per-game
// figures.
struct Tally {
    long games = 0, wins = 0, stuck = 0, badEnd = 0;
    double points = 0, margin = 0, rounds = 0;
};

// Seats of the side under test in game i: its seat turns, so each seat deals first in turn.
std::vector<int> testSeats(int type, long i) {
    // In partnerships the side under test alternates between seats 1 and 3 on even games and seats
    // 2 and 4 on odd ones.
    if (type == 4) return i % 2 == 0 ? std::vector<int>{1, 3} : std::vector<int>{2, 4};
    const int players = type == 1 ? 2 : type == 2 ? 3 : 4;
    // One seat cycling through 1..players. For example, with three players game 4 gives 1 + 4 % 3
    // = seat 2.
    return {1 + static_cast<int>(i % players)};
}

// Plays games i = from, from + step, … below to. main gives thread j from = j and step = jobs, so
// the threads between them play each i in 0..games-1 once. Each game's seed and seating depend
// only on i, not on the thread that plays it.
Tally runOne(int type, bool to61, const host::Computer& test, const host::Computer& other,
             long from, long to, long step, unsigned seed) {
    Tally t;
    const int players = type == 1 ? 2 : type == 2 ? 3 : 4;
    for (long i = from; i < to; i += step) {
        host::HeadlessGame g;
        g.gametype = type;
        g.to61 = to61;
        g.seed = seed + static_cast<unsigned>(i);
        const std::vector<int> mine = testSeats(type, i);
        // All four seats are filled even when fewer play; seats outside the game get `other` but
        // are never in it.
        for (int s = 1; s <= 4; ++s)
            g.seats[static_cast<std::size_t>(s)] =
                std::count(mine.begin(), mine.end(), s) ? test : other;
        const host::HeadlessResult r = host::playHeadless(g);
        ++t.games;
        if (r.stuck) ++t.stuck;
        // Counts games with no winner declaration (a stuck game) as well as games with more than
        // one.
        if (r.winnerMessages != 1) ++t.badEnd;
        // r.winner is 0 when no winner was declared, and mine never holds 0, so such a game is not
        // counted as a win.
        if (std::count(mine.begin(), mine.end(), r.winner)) ++t.wins;
        // One seat is enough for the side's score because in partnerships addScore copies each
        // score to the partner.
        const double ours = r.scores[static_cast<std::size_t>(mine[0])];
        double theirs = 0;
        int others = 0;
        // The margin compares against the average of the other seats in the game. For three
        // players with ours 121 and the others on 90 and 100, the margin is 121 - 95 = 26. others
        // is never 0, because mine always leaves at least one seat of the game.
        for (int s = 1; s <= players; ++s)
            if (!std::count(mine.begin(), mine.end(), s)) {
                theirs += r.scores[static_cast<std::size_t>(s)];
                ++others;
            }
        t.points += ours;
        t.margin += ours - theirs / others;
        t.rounds += r.rounds;
    }
    return t;
}

void report(int type, int target, const host::Computer& test, const host::Computer& other,
            const Tally& t) {
    // Wilson score interval for the win rate. For n = 100 and 60 wins: p = 0.6 and z² = 3.8416, so
    // centre = 0.619208 / 1.038416 ≈ 0.5963 and half ≈ 0.0943, which prints [50.20, 69.06].
    const double n = static_cast<double>(t.games);
    const double p = t.wins / n;
    const double z = 1.96, z2 = z * z;
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double half = z * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n);
    // The share of games a seat wins with no edge: 1/3 for three players, 1/4 for four, and 1/2
    // for the two-sided types 1 and 4.
    const double fair = type == 2 ? 1.0 / 3 : type == 3 ? 0.25 : 0.5;
    // Indexed by game type 1..4; index 0 is unused.
    static const char* const kTypes[] = {"", "2 players", "3 players", "4 players", "partners"};
    std::printf(
        "%-7s vs %-7s  type %d %-9s  to %3d  games %6ld  wins %6ld  win %6.2f%%  95%% [%6.2f, "
        "%6.2f]  fair %5.2f%%  points/game %6.1f  margin/game %+6.2f  rounds/game %5.2f",
        kindName(test), kindName(other), type, kTypes[type], target, t.games, t.wins, 100 * p,
        100 * (centre - half), 100 * (centre + half), 100 * fair, t.points / n, t.margin / n,
        t.rounds / n);
    // These flags appear only when some game stuck or did not end with exactly one winner.
    if (t.stuck || t.badEnd) std::printf("  UNFINISHED %ld  BAD-END %ld", t.stuck, t.badEnd);
    std::printf("\n");
    // Flushing makes each line appear as its combination finishes, even when stdout is piped.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    long games = 1000, seed = 1, jobs = 2;
    std::vector<int> types{1, 2, 3, 4}, targets{121, 61};
    host::Computer test = host::Computer::expert(), other = host::Computer::classic();
    bool testGiven = false;
    rules::ExpertIdeas ideas;
    for (int i = 1; i < argc; ++i) {
        const std::string opt = argv[i];
        if (opt == "--help" || opt == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // Every option except --help takes a value, so a lone option at the end, even an unknown
        // one, fails here.
        if (i + 1 >= argc) return fail("unknown option or missing value: " + opt + " (see --help)");
        const char* value = argv[++i];
        // The lowercased word serves kinds, ideas and lists; the numeric options read the raw
        // value.
        const QByteArray word = QByteArray(value).toLower();
        if (opt == "--games") {
            if (!parseInt(value, 1, 100'000'000, games))
                return fail("--games needs a positive number");
        } else if (opt == "--seed") {
            // The range matches the cast to unsigned when the seed is handed to runOne.
            if (!parseInt(value, 0, 4'294'967'295L, seed))
                return fail("--seed needs a number 0-4294967295");
        } else if (opt == "--jobs") {
            if (!parseInt(value, 1, 256, jobs)) return fail("--jobs needs a number 1-256");
        } else if (opt == "--types" || opt == "--targets") {
            // Giving the option replaces the default list rather than adding to it. Repeated
            // values stay in and run again.
            std::vector<int>& list = opt == "--types" ? types : targets;
            list.clear();
            for (const QByteArray& w : word.split(',')) {
                long v = 0;
                const bool ok = opt == "--types"
                                    ? parseInt(w.constData(), 1, 4, v)
                                    : parseInt(w.constData(), 61, 121, v) && (v == 61 || v == 121);
                if (!ok)
                    return fail(opt == "--types" ? "--types takes 1, 2, 3 and 4"
                                                 : "--targets takes 121 and 61");
                list.push_back(static_cast<int>(v));
            }
        } else if (opt == "--test") {
            if (!parseKind(word, test)) return fail("--test takes classic, expert, advice or play");
            testGiven = true;
        } else if (opt == "--against") {
            if (!parseKind(word, other))
                return fail("--against takes classic, expert, advice or play");
        } else if (opt == "--ideas") {
            if (!parseIdeas(word, ideas))
                return fail("--ideas takes all, none or discard,lookahead,seen,counter,go");
        } else {
            return fail("unknown option " + opt + " (see --help)");
        }
    }
    // Applied after every option is read, so --ideas may come before or after --test. The other
    // seats keep their default ideas.
    test.ideas = ideas;

    std::vector<std::pair<host::Computer, host::Computer>> matches{{test, other}};
    // The control match, added only when no --test is given; the first match is then Expert, with
    // any --ideas, against the --against kind.
    if (!testGiven) matches.push_back({host::Computer::classic(), host::Computer::classic()});

    std::printf("cribbage-duel: seed %ld, %ld games per line, %ld jobs\n", seed, games, jobs);
    for (const auto& [a, b] : matches)
        for (int type : types)
            for (int target : targets) {
                // One Tally per thread. Each thread writes only its own element, and the elements
                // are read only after every join, so no lock is needed.
                std::vector<Tally> parts(static_cast<std::size_t>(jobs));
                std::vector<std::thread> threads;
                for (long j = 0; j < jobs; ++j)
                    threads.emplace_back([&, j] {
                        parts[static_cast<std::size_t>(j)] = runOne(
                            type, target == 61, a, b, j, games, jobs, static_cast<unsigned>(seed));
                    });
                for (std::thread& th : threads)
                    th.join();
                Tally sum;
                // The summed games equal `games`. When jobs exceeds games, the surplus threads
                // play nothing and add an empty Tally.
                for (const Tally& t : parts) {
                    sum.games += t.games;
                    sum.wins += t.wins;
                    sum.stuck += t.stuck;
                    sum.badEnd += t.badEnd;
                    sum.points += t.points;
                    sum.margin += t.margin;
                    sum.rounds += t.rounds;
                }
                report(type, target, a, b, sum);
            }
    return 0;
}
