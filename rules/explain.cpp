// Listing a show hand's combinations the way they are scored, and counting them aloud.
#include "explain.h"

#include "cards.h"

#include <array>
#include <bit>

namespace rules {

namespace {

// The cards of `cards` chosen by the bits of `mask` (bit i = place i).
std::vector<int> chosen(const Show& cards, unsigned mask) {
    std::vector<int> out;
    for (int i = 0; i < 5; ++i)
        if (mask & (1u << i)) out.push_back(cards[i]);
    return out;
}

// Checks the ranks of three, four or five picked cards for a run; any other count is never a run.
bool isRun(const std::vector<int>& picked) {
    switch (picked.size()) {
    case 3:
        return checkfor3(
            {cards::runRank(picked[0]), cards::runRank(picked[1]), cards::runRank(picked[2])});
    case 4:
        return checkfor4({cards::runRank(picked[0]), cards::runRank(picked[1]),
                          cards::runRank(picked[2]), cards::runRank(picked[3])});
    case 5:
        return checkfor5({cards::runRank(picked[0]), cards::runRank(picked[1]),
                          cards::runRank(picked[2]), cards::runRank(picked[3]),
                          cards::runRank(picked[4])});
    default:
        return false;
    }
}

// Uses words from zero to twenty-nine, which covers every show total; anything outside falls back
// to digits.
std::string number(int n) {
    static const char* const words[] = {
        "zero",        "one",         "two",        "three",        "four",         "five",
        "six",         "seven",       "eight",      "nine",         "ten",          "eleven",
        "twelve",      "thirteen",    "fourteen",   "fifteen",      "sixteen",      "seventeen",
        "eighteen",    "nineteen",    "twenty",     "twenty-one",   "twenty-two",   "twenty-three",
        "twenty-four", "twenty-five", "twenty-six", "twenty-seven", "twenty-eight", "twenty-nine"};
    return n >= 0 && n < int(std::size(words)) ? words[n] : std::to_string(n);
}

} // namespace

// Lists the combinations in the order fifteens, pairs, runs, flush, nobs, which is the order
// countAloud says them in.
std::vector<Combination> explain(const Show& cards) {
    std::vector<Combination> out;
    // Masks 1 to 31 are every non-empty subset of the five cards, so each different set of cards
    // that adds to 15 is listed once, for 2 points.
    for (unsigned mask = 1; mask < 32; ++mask) {
        int sum = 0;
        for (int c : chosen(cards, mask))
            sum += cards::countValue(c);
        if (sum == 15) out.push_back({Combination::Fifteen, chosen(cards, mask), 2});
    }
    // Each two cards of equal rank are listed, so three of a kind gives three pairs, 6 points in
    // all.
    for (int i = 0; i < 5; ++i)
        for (int j = i + 1; j < 5; ++j)
            if (cards::rankCode(cards[i]) == cards::rankCode(cards[j]))
                out.push_back({Combination::Pair, {cards[i], cards[j]}, 2});
    // The longest runs only: a run of five, else every run of four, else every run of three.
    for (int length = 5; length >= 3; --length) {
        bool found = false;
        for (unsigned mask = 1; mask < 32; ++mask) {
            if (std::popcount(mask) != length) continue;
            std::vector<int> picked = chosen(cards, mask);
            if (!isRun(picked)) continue;
            // A run scores its length, and every separate set of cards forms its own run: a double
            // run of three lists two runs, one for each card of the repeated rank.
            out.push_back({Combination::Run, picked, length});
            found = true;
        }
        if (found) break;
    }
    // A four-card flush lists only the four kept cards, and a five-card flush adds the starter.
    if (const int flush = getflush(cards); flush > 0)
        out.push_back({Combination::Flush,
                       flush == 5 ? std::vector<int>(cards.begin(), cards.end())
                                  : std::vector<int>(cards.begin(), cards.begin() + 4),
                       flush});
    // Nobs is a kept Jack (rank code 11) of the starter's suit; the starter itself is never
    // checked.
    if (getnob(cards) > 0)
        for (int i = 0; i < 4; ++i)
            if (cards::rankCode(cards[i]) == 11 && cards::suit(cards[i]) == cards::suit(cards[4]))
                out.push_back({Combination::Nobs, {cards[i]}, 1});
    return out;
}

std::string countAloud(const std::vector<Combination>& combinations) {
    // A hand with no combinations is said as "nineteen", the usual word for a hand that scores
    // nothing.
    if (combinations.empty()) return "nineteen";
    std::string said;
    int total = 0;
    for (std::size_t i = 0; i < combinations.size(); ++i) {
        const Combination& c = combinations[i];
        total += c.points;
        std::string part;
        switch (c.kind) {
        case Combination::Fifteen:
            // total is the running sum, so two fifteens and a pair are said "fifteen two, fifteen
            // four, and a pair is six".
            part = "fifteen " + number(total);
            break;
        case Combination::Pair:
            part = "a pair is " + number(total);
            break;
        case Combination::Run:
            // A run or a flush names its own points and then the running total, for example "a run
            // of three is nine".
            part = "a run of " + number(c.points) + " is " + number(total);
            break;
        case Combination::Flush:
            part = "a flush of " + number(c.points) + " is " + number(total);
            break;
        case Combination::Nobs:
            part = "one for his nob is " + number(total);
            break;
        }
        // Parts are joined by ", ", but the last one gets ", and "; one combination alone has no
        // separator.
        if (!said.empty()) said += i + 1 == combinations.size() ? ", and " : ", ";
        said += part;
    }
    return said;
}

} // namespace rules
