#pragma once
// The command-line show counter: card names, hand parsing, the reports and the
// distribution of totals over every hand of four kept cards and a starter.
#include "rules.h"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace count {

// A card number 1..52 ("37") or a name: rank A,2..9,T (or 10),J,Q,K and suit
// C,D,H,S (either case). 0 when the text is neither.
int parseCard(std::string_view text);
std::string cardName(int card); // "5C", "TD", "KS"

struct ParsedHand {
    rules::Show cards{};
    std::string error; // empty when the hand is good
};
// Exactly five distinct cards, the starter last.
ParsedHand parseHand(const std::vector<std::string_view>& words);

std::string report(const rules::Show& cards); // readable, several lines
std::string line(const rules::Show& cards);   // "total fifteens pairs runs flush nobs"
// Each scoring combination with its cards, then the count said aloud.
std::string explanation(const rules::Show& cards);

// Number of hands (four kept cards, one starter from the other 48) for each
// total, index = total. The entries add up to C(52,4) * 48.
using Distribution = std::array<std::uint64_t, 30>;
Distribution distribution();

// --advise: every discard of a deal, sorted; `args` are those after --advise.
int advise(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err);

// The whole program: arguments without the program name; returns the exit status.
int run(const std::vector<std::string_view>& args, std::istream& in, std::ostream& out, std::ostream& err);

} // namespace count
