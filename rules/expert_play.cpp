// The Expert's card in the play: points now, weighed against the answers the next seat may
// hold (reckoned from the cards it has not seen), its own answer to those, and the go.
#include "expert.h"

#include "cards.h"

#include <algorithm>
#include <span>

namespace rules {
namespace {

// Ranks 1 (Ace) .. 13 (King); counts by rank.
using Ranks = std::array<int, 14>;

int valueOfRank(int r) {
    return r > 10 ? 10 : r;
}

// The current count as rank codes (what the pegging rules read) and its total.
struct Line {
    std::array<int, 24> pile{};
    int n = 0;
    int total = 0;

    bool fits(int r) const { return total + valueOfRank(r) <= 31; }
    // Plays rank r and answers the points it pegs at once: pair or run, 15, 31.
    int play(int r) {
        pile[static_cast<std::size_t>(n++)] = r % 13;
        const Extra extra =
            peggingExtra(std::span<const int>(pile.data(), static_cast<std::size_t>(n)));
        total += valueOfRank(r);
        return extra.points + (total == 15 ? 2 : 0) + (total == 31 ? 2 : 0);
    }
};

// Chance that a seat holding k of the n unseen cards holds at least one of the u of a rank.
double holdsOne(int u, int n, int k) {
    if (u <= 0 || k <= 0) return 0.0;
    if (k >= n) return 1.0;
    double none = 1.0;
    for (int i = 0; i < k; ++i) {
        if (n - u - i <= 0) return 1.0;
        none *= static_cast<double>(n - u - i) / (n - i);
    }
    return 1.0 - none;
}

class Search {
  public:
    Search(const ExpertIdeas& ideas, int players) : ideas_(ideas), players_(players) {}

    // The others cannot play: the seat lays what it can, best order, then takes the go
    // (or the last card) unless the count stopped at 31.
    double alone(const Line& line, Ranks& mine) const {
        double best = -1.0;
        for (int r = 1; r <= 13; ++r) {
            if (mine[r] == 0 || !line.fits(r)) continue;
            Line next = line;
            const int now = next.play(r);
            --mine[r];
            best = std::max(best, now + alone(next, mine));
            ++mine[r];
        }
        if (best >= 0.0) return best;
        return line.total == 31 ? 0.0 : 1.0;
    }

    // The next seat (holding k of the n unseen cards) answers; value for the seat to move.
    // It is taken to answer with the worst card for us that it holds.
    double theirs(const Line& line, Ranks& mine, Ranks& unseen, int n, int k, int depth) const {
        if (k == 0) return ideas_.goPlay ? alone(line, mine) : 0.0; // nobody else holds a card
        if (depth == 0) return 0.0;
        struct Answer {
            double value;
            double holds;
        };
        std::array<Answer, 13> answers{};
        int count = 0;
        for (int r = 1; r <= 13; ++r) {
            if (unseen[r] == 0 || !line.fits(r)) continue;
            Line next = line;
            const int points = next.play(r);
            const double h = holdsOne(unseen[r], n, k);
            --unseen[r];
            const double after =
                depth > 1 ? ours(next, mine, unseen, n - 1, k - 1, depth - 1) : 0.0;
            ++unseen[r];
            answers[static_cast<std::size_t>(count++)] = {after - points, h};
        }
        std::sort(answers.begin(), answers.begin() + count,
                  [](const Answer& a, const Answer& b) { return a.value < b.value; });
        double expected = 0.0, rest = 1.0;
        for (int i = 0; i < count; ++i) {
            expected += rest * answers[static_cast<std::size_t>(i)].holds *
                        answers[static_cast<std::size_t>(i)].value;
            rest *= 1.0 - answers[static_cast<std::size_t>(i)].holds;
        }
        // Nothing fits in its hand: it says go, and we play on alone.
        if (ideas_.goPlay && players_ == 2) expected += rest * alone(line, mine);
        return expected;
    }

    // Our answer to their answer.
    double ours(const Line& line, Ranks& mine, Ranks& unseen, int n, int k, int depth) const {
        if (depth == 0) return 0.0;
        double best = -1e9;
        for (int r = 1; r <= 13; ++r) {
            if (mine[r] == 0 || !line.fits(r)) continue;
            Line next = line;
            const int points = next.play(r);
            --mine[r];
            best = std::max(best, points + theirs(next, mine, unseen, n, k, depth - 1));
            ++mine[r];
        }
        // Nothing fits: we say go and they take at least the point for it.
        if (best == -1e9) return ideas_.goPlay ? -1.0 : 0.0;
        return best;
    }

  private:
    const ExpertIdeas& ideas_;
    int players_;
};

} // namespace

int expertPlay(const PlayView& view, const ExpertIdeas& ideas) {
    Line line;
    for (int c : view.count) {
        if (!cards::isCard(c) || line.n >= static_cast<int>(line.pile.size())) continue;
        line.pile[static_cast<std::size_t>(line.n++)] = cards::rankCode(c);
        line.total += cards::countValue(c);
    }

    Ranks mine{}, unseen{};
    std::array<bool, 53> inHand{};
    for (int pos = 1; pos <= 6; ++pos)
        if (cards::isCard(view.hand[pos])) {
            ++mine[cards::runRank(view.hand[pos])];
            inHand[view.hand[pos]] = true;
        }
    int n = 0;
    for (int c = 1; c <= 52; ++c) {
        if (inHand[c] || (ideas.seenCards && view.seen[c])) continue;
        ++unseen[cards::runRank(c)];
        ++n;
    }
    const int k = std::min(view.nextHolds, n);
    // Two players: their answer, ours, theirs again; with more seats only the next one's.
    const int depth = !ideas.lookAhead ? 0 : view.players == 2 && ideas.counter ? 3 : 1;

    const Search search(ideas, view.players);
    int bestPos = 0;
    double bestValue = 0.0;
    for (int pos = 1; pos <= 6; ++pos) {
        const int card = view.hand[pos];
        if (!cards::isCard(card) || line.total + cards::countValue(card) > 31) continue;
        const int r = cards::runRank(card);
        Line next = line;
        const int points = next.play(r);
        --mine[r];
        const double value = points + search.theirs(next, mine, unseen, n, k, depth);
        ++mine[r];
        if (bestPos == 0 || value > bestValue + 1e-9) {
            bestPos = pos;
            bestValue = value;
        }
    }
    return bestPos;
}

} // namespace rules
