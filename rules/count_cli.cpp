/*
 * Runs the command line and picks one mode: help, --advise, --stdin, --all, or one hand given as a
 * report or with --explain. run checks in a fixed order: help alone, then --advise, then unknown
 * options, then the two modes that stand alone, then the cards. Each error goes through fail,
 * which flushes normal output before writing one line to standard error, and returns status 2.
 * words splits text on spaces, tabs, commas and carriage returns, and it serves both the arguments
 * and the lines of standard input.
 */
#include "count.h"

#include <algorithm>
#include <istream>
#include <ostream>

namespace count {
namespace {

constexpr const char* kUsage =
    "Usage: cribbage-count CARD CARD CARD CARD STARTER\n"
    "       cribbage-count --stdin\n"
    "       cribbage-count --all\n"
    "       cribbage-count --explain CARD CARD CARD CARD STARTER\n"
    "       cribbage-count --advise CARD CARD CARD CARD CARD [CARD] [--my-crib|--their-crib] [--players 2|3|4]\n"
    "\n"
    "Counts a cribbage hand in the show: four kept cards (or a crib) and the starter, last.\n"
    "A card is a number 1-52 or a name: rank A,2-9,T,J,Q,K and suit C,D,H,S (e.g. 5C, TD, JS);\n"
    "number = (suit - 1) * 13 + rank, the King being 13.\n"
    "\n"
    "  --stdin  read one hand per line (five cards, separated by spaces or commas) and print\n"
    "           one line per hand: total fifteens pairs runs flush nobs; stops at the\n"
    "           first bad line\n"
    "  --all    for each total, the number of the 12,994,800 hands of four kept cards and a\n"
    "           starter that score it: one line \"total hands\" per total\n"
    "  --explain  every combination that scores, with its cards, and the count said aloud\n"
    "  --advise every discard of a deal (6 cards: two players; 5: three, or four with\n"
    "           --players 4), best first, with the expected points of the kept hand over\n"
    "           every unseen starter, of the crib over every unseen crib completion and\n"
    "           starter, and their sum (--my-crib, the default) or difference (--their-crib)\n"
    "  --help   show this text\n"
    "\n"
    "Bad input prints one line on standard error and ends with status 2.\n";

constexpr int kBadInput = 2;
// A longer line is rejected before it is split into words.
constexpr std::size_t kMaxLine = 4096; // far more than five cards ever need

// The views point into text, so text must outlive the result. Text that is empty or only
// separators gives no words, and "5C, TD" gives two; skipping '\r' lets lines that end in CRLF
// parse.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    auto sep = [](char ch) { return ch == ' ' || ch == '\t' || ch == ',' || ch == '\r'; };
    while (i < text.size()) {
        while (i < text.size() && sep(text[i]))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !sep(text[i]))
            ++i;
        if (i > start) out.push_back(text.substr(start, i - start));
    }
    return out;
}

int fail(std::ostream& out, std::ostream& err, const std::string& what) {
    out.flush(); // what was counted stays ahead of the error
    err << "cribbage-count: " << what << '\n';
    return kBadInput;
}

// Lines are numbered from 1 for error messages. A blank line gives zero words and fails as
// "expected 5 cards", and the lines already counted are flushed before that error.
int fromStdin(std::istream& in, std::ostream& out, std::ostream& err) {
    std::string text;
    for (long lineNo = 1; std::getline(in, text); ++lineNo) {
        const std::string where = "line " + std::to_string(lineNo) + ": ";
        if (text.size() > kMaxLine) return fail(out, err, where + "line too long");
        const ParsedHand h = parseHand(words(text));
        if (!h.error.empty()) return fail(out, err, where + h.error);
        out << line(h.cards) << '\n';
    }
    // getline stops at end of file or on failure; only bad() counts as a read error, so a normal
    // end returns 0.
    if (in.bad()) return fail(out, err, "cannot read standard input");
    out.flush();
    return 0;
}

} // namespace

int run(const std::vector<std::string_view>& args, std::istream& in, std::ostream& out,
        std::ostream& err) {
    // Help is shown only when it is the single argument; mixed with other arguments, it is
    // rejected as an unknown option.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage;
        return 0;
    }
    if (std::count(args.begin(), args.end(), "--advise") > 1) return fail(out, err, "--advise given twice");
    // When --advise appears anywhere, every other argument is split into words and passed on, so
    // quoted cards and advise's own options all reach advise, which checks them itself.
    if (std::count(args.begin(), args.end(), "--advise") == 1) {
        std::vector<std::string_view> rest;
        for (std::string_view a : args)
            if (a != "--advise")
                for (std::string_view w : words(a)) rest.push_back(w);
        return advise(rest, out, err);
    }
    // Unknown options are rejected before any mode runs; a lone "-" passes this check and later
    // fails as a card.
    for (std::string_view a : args)
        if (a.size() > 1 && a[0] == '-' && a != "--stdin" && a != "--all" && a != "--explain")
            return fail(out, err, "unknown option '" + std::string(a) + "' (try --help)");
    if (args.size() == 1 && args[0] == "--stdin") return fromStdin(in, out, err);
    if (args.size() == 1 && args[0] == "--all") {
        const Distribution d = distribution();
        for (std::size_t t = 0; t < d.size(); ++t)
            out << t << ' ' << d[t] << '\n';
        out.flush();
        return 0;
    }
    // This is reached with --stdin or --all only when other arguments come with them.
    for (std::string_view a : args)
        if (a == "--stdin" || a == "--all")
            return fail(out, err, std::string(a) + " takes no other arguments");
    const bool explaining = !args.empty() && args[0] == "--explain";
    // explaining is 0 or 1, so this is true when no argument is left for cards.
    if (args.size() == std::size_t(explaining))
        return fail(out, err, "no cards given (try --help)");

    // Cards may also come in one quoted argument, separated like a line of --stdin.
    std::vector<std::string_view> cards;
    for (std::size_t i = explaining ? 1 : 0; i < args.size(); ++i) {
        // --explain is accepted only as the first argument.
        if (args[i] == "--explain") return fail(out, err, "--explain comes first, once");
        for (std::string_view w : words(args[i]))
            cards.push_back(w);
    }
    const ParsedHand h = parseHand(cards);
    if (!h.error.empty()) return fail(out, err, h.error);
    out << (explaining ? explanation(h.cards) : report(h.cards));
    out.flush();
    return 0;
}

} // namespace count
