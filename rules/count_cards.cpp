/*
 * Converts between card text and card numbers and turns a scored show into text. parseCard reads
 * either an all-digit number or a rank followed by a suit, cardName maps a number back to a
 * two-character name, and parseHand runs parseCard over exactly five words and rejects repeats.
 * report and line format the points from rules::countShow, and explanation lists the combinations
 * from rules::explain, then the count said aloud.
 */
#include "count.h"

#include "explain.h"

#include "cards.h"

#include <cctype>
#include <sstream>

namespace count {
namespace {

// A character's position plus one is its rank, so T is 10 and K is 13; a suit's position times 13
// is added to the rank to make the card number.
constexpr std::string_view kRanks = "A23456789TJQK"; // run rank 1..13
constexpr std::string_view kSuits = "CDHS";          // suit 1..4

// Case-insensitive; "10" is the only two-character rank, and anything unknown gives 0.
int rankOf(std::string_view r) {
    if (r == "10") return 10;
    if (r.size() != 1) return 0;
    const auto at = kRanks.find(static_cast<char>(std::toupper(static_cast<unsigned char>(r[0]))));
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

} // namespace

int parseCard(std::string_view text) {
    // Three characters is the longest valid text, for example "10H".
    if (text.empty() || text.size() > 3) return 0;
    bool digits = true;
    for (char ch : text)
        digits = digits && std::isdigit(static_cast<unsigned char>(ch));
    // All-digit text is always read as a card number, so "10" alone is card 10 while "10C" is the
    // ten of clubs; leading zeros are allowed.
    if (digits) {
        int n = 0;
        for (char ch : text)
            n = n * 10 + (ch - '0');
        return cards::isCard(n) ? n : 0;
    }
    const auto suitAt =
        kSuits.find(static_cast<char>(std::toupper(static_cast<unsigned char>(text.back()))));
    const int rank = rankOf(text.substr(0, text.size() - 1));
    if (suitAt == std::string_view::npos || rank == 0) return 0;
    // For "QH": H is at index 2 and Q is rank 12, giving 2 * 13 + 12 = 38.
    return static_cast<int>(suitAt) * 13 + rank;
}

// Ten prints as T, so every name is two characters; anything that is not a card prints as "?".
std::string cardName(int card) {
    if (!cards::isCard(card)) return "?";
    return {kRanks[static_cast<std::size_t>(cards::runRank(card) - 1)],
            kSuits[static_cast<std::size_t>(cards::suit(card) - 1)]};
}

// Word order is kept, so the fifth word becomes the starter; the first bad word stops the parse
// and leaves its message in error.
ParsedHand parseHand(const std::vector<std::string_view>& words) {
    ParsedHand h;
    if (words.size() != 5) {
        h.error = "expected 5 cards (four kept cards and the starter), got " +
                  std::to_string(words.size());
        return h;
    }
    for (std::size_t i = 0; i < 5; ++i) {
        const int c = parseCard(words[i]);
        if (c == 0) {
            h.error = "unknown card '" + std::string(words[i]) + "'";
            return h;
        }
        // Each card is compared only with the cards placed before it, so a repeat is reported
        // where it appears a second time.
        for (std::size_t k = 0; k < i; ++k)
            if (h.cards[k] == c) {
                h.error = "card " + cardName(c) + " given twice";
                return h;
            }
        h.cards[i] = c;
    }
    return h;
}

std::string report(const rules::Show& cards) {
    const rules::ShowPoints p = rules::countShow(cards);
    std::ostringstream o;
    o << "Hand " << cardName(cards[0]) << ' ' << cardName(cards[1]) << ' ' << cardName(cards[2])
      << ' ' << cardName(cards[3]) << ", starter " << cardName(cards[4]) << '\n';
    // Each label is padded to ten columns and each number to two, so totals up to 99 line up.
    auto row = [&](const char* what, int points) {
        o << "  " << what;
        for (std::size_t pad = std::string_view(what).size(); pad < 10; ++pad)
            o << ' ';
        o << (points < 10 ? " " : "") << points << '\n';
    };
    row("fifteens", p.fifteens);
    row("pairs", p.pairs);
    row("runs", p.runs);
    row("flush", p.flush);
    row("nobs", p.nob);
    row("total", p.total);
    return o.str();
}

std::string explanation(const rules::Show& cards) {
    // The array is indexed directly by c.kind, so its order must follow the numbering of
    // Combination's kinds.
    static const char* const kinds[] = {"a fifteen", "a pair", "a run", "a flush", "his nob"};
    std::ostringstream o;
    o << "Hand " << cardName(cards[0]) << ' ' << cardName(cards[1]) << ' ' << cardName(cards[2])
      << ' ' << cardName(cards[3]) << ", starter " << cardName(cards[4]) << '\n';
    const std::vector<rules::Combination> found = rules::explain(cards);
    for (const rules::Combination& c : found) {
        o << "  " << c.points << " for " << kinds[c.kind] << ':';
        for (int card : c.cards)
            o << ' ' << cardName(card);
        o << '\n';
    }
    o << '"' << rules::countAloud(found) << "\"\n";
    return o.str();
}

// Six numbers separated by spaces, the format that --stdin prints for each line.
std::string line(const rules::Show& cards) {
    const rules::ShowPoints p = rules::countShow(cards);
    std::ostringstream o;
    o << p.total << ' ' << p.fifteens << ' ' << p.pairs << ' ' << p.runs << ' ' << p.flush << ' '
      << p.nob;
    return o.str();
}

} // namespace count
