// cribbage-count --advise: every discard of a deal with its expected points.
#include "advice.h"
#include "count.h"

#include <cstdio>
#include <ostream>
#include <stdexcept>

namespace count {
namespace {

// Rounds to two decimals, so 3.456 prints as 3.46; snprintf cuts the text at the buffer's end
// instead of writing past it.
std::string twoDecimals(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// Joins card names with single spaces and no leading space, so two cards print as "5C TD"; an
// empty list gives an empty string.
std::string names(const std::vector<int>& cards) {
    std::string s;
    for (int c : cards) s += (s.empty() ? "" : " ") + cardName(c);
    return s;
}

// Pads with spaces up to width and never truncates, so a string already that wide or wider comes
// back unchanged; right puts the spaces in front, which lines up the decimal columns.
std::string padded(std::string s, std::size_t width, bool right) {
    const std::string pad(s.size() < width ? width - s.size() : 0, ' ');
    return right ? pad + s : s + pad;
}

} // namespace

// Reads options and cards in any order, checks the deal against the player count, then takes the
// ranked discards from rules::adviseDiscard and prints them as a table; every input error prints
// one line and returns 2.
int advise(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
    auto fail = [&](const std::string& what) {
        err << "cribbage-count: " << what << '\n';
        return 2;
    };
    // Giving the same crib option twice is accepted; only giving both options is an error.
    int crib = -1; // -1 not said, 1 mine, 0 theirs
    int players = 0;
    std::vector<int> dealt;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        if (a == "--my-crib" || a == "--their-crib") {
            const int want = a == "--my-crib" ? 1 : 0;
            if (crib != -1 && crib != want) return fail("--my-crib and --their-crib exclude each other");
            crib = want;
        } else if (a == "--players") {
            if (players != 0) return fail("--players given twice");
            if (i + 1 == args.size()) return fail("--players needs a number: 2, 3 or 4");
            const std::string_view v = args[++i];
            if (v != "2" && v != "3" && v != "4")
                return fail("--players must be 2, 3 or 4, not '" + std::string(v) + "'");
            // The check above leaves v a single digit, so this gives 2, 3 or 4.
            players = v[0] - '0';
        } else if (a.size() > 1 && a[0] == '-') {
            return fail("unknown option '" + std::string(a) + "' with --advise (try --help)");
        } else {
            const int c = parseCard(a);
            if (c == 0) return fail("unknown card '" + std::string(a) + "'");
            for (int d : dealt)
                if (d == c) return fail("card " + cardName(c) + " given twice");
            dealt.push_back(c);
        }
    }
    if (dealt.size() != 5 && dealt.size() != 6)
        return fail("--advise needs the 6 cards dealt to two players or the 5 dealt to three or four, got " +
                    std::to_string(dealt.size()));
    // Without --players, six cards mean two players and five mean three, so four players always
    // need --players 4.
    if (players == 0) players = dealt.size() == 6 ? 2 : 3;
    // The deal size must match the players: --players 3 with six cards fails, and so does
    // --players 2 with five.
    if ((players == 2) != (dealt.size() == 6))
        return fail(std::to_string(players) + " players are dealt " + (players == 2 ? "6" : "5") + " cards, not " +
                    std::to_string(dealt.size()));
    // Only --their-crib makes the crib theirs, so the default is --my-crib.
    const bool mine = crib != 0;

    std::vector<rules::DiscardAdvice> all;
    // An invalid_argument from the advice becomes the usual one-line error with status 2; other
    // exceptions pass up to the caller.
    try {
        all = rules::adviseDiscard(dealt, mine, players);
    } catch (const std::invalid_argument& e) {
        return fail(e.what());
    }
    out << "Deal " << names(dealt) << ", " << players << " players, "
        << (mine ? "my crib: total = hand + crib" : "their crib: total = hand - crib") << '\n';
    // A two-card give such as "5C TD" is five characters wide and a one-card give is two.
    const std::size_t keepWidth = 11, giveWidth = players == 2 ? 5 : 2;
    out << "  " << padded("keep", keepWidth, false) << "  " << padded("give", giveWidth, false) << "   hand   crib  total\n";
    for (const rules::DiscardAdvice& a : all) {
        // The list comes best first, so every line whose total ties the first line's total is
        // starred.
        out << (a.total == all.front().total ? "* " : "  ") << padded(names(a.keep), keepWidth, false) << "  "
            << padded(names(a.give), giveWidth, false) << ' ' << padded(twoDecimals(a.hand), 6, true) << ' '
            << padded(twoDecimals(a.crib), 6, true) << ' ' << padded(twoDecimals(a.total), 6, true) << '\n';
    }
    out << "Best marked *. hand: mean show over every unseen starter; crib: mean over every unseen crib completion and starter\n";
    out.flush();
    return 0;
}

} // namespace count
