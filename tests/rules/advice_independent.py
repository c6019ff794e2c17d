#!/usr/bin/env python3
"""Cross-checks `cribbage-count --advise` against a plain enumeration written from the rules.

For every discard of a deal: the kept hand is counted with every starter the player
cannot see; the crib is counted with every set of other crib cards and every starter
drawn from those unseen cards. Exact fractions; no grouping of cards by rank.

The only shortcut: the crib's other cards and its starter are enumerated as one
set of unseen cards and then each member of the set in turn is the starter. Fifteens,
pairs and runs do not depend on which card is the starter, so they are counted once
per set (through a cache of a pure function of the five ranks); the flush and nobs
are counted for each choice of starter. The crib is counted like a hand: its four
cards of one suit score 4, and 5 with the starter in that suit too.
"""
import itertools
import subprocess
import sys
from fractions import Fraction

RANKS = "A23456789TJQK"
SUITS = "CDHS"
JACK = 11


def card(name):
    """'5H' -> (rank 1..13, suit 0..3)."""
    return RANKS.index(name[0].upper()) + 1, SUITS.index(name[1].upper())


def name(c):
    return RANKS[c[0] - 1] + SUITS[c[1]]


def value(rank):
    return min(rank, 10)


def is_run(ranks):
    """Distinct ranks in unbroken order; at this table the Ace may also follow the King."""
    if len(set(ranks)) != len(ranks):
        return False
    low = sorted(ranks)
    high = sorted(14 if r == 1 else r for r in ranks)
    return any(s[-1] - s[0] == len(s) - 1 for s in (low, high))


def rank_points(ranks):
    """Fifteens, pairs and runs of five ranks."""
    points = 0
    for size in range(2, 6):
        for subset in itertools.combinations(ranks, size):
            if sum(value(r) for r in subset) == 15:
                points += 2
    for a, b in itertools.combinations(ranks, 2):
        if a == b:
            points += 2
    for size in (5, 4, 3):
        runs = sum(1 for subset in itertools.combinations(ranks, size) if is_run(subset))
        if runs:
            points += size * runs
            break
    return points


_rank_cache = {}


def cached_rank_points(ranks):
    key = tuple(sorted(ranks))
    if key not in _rank_cache:
        _rank_cache[key] = rank_points(key)
    return _rank_cache[key]


def nobs(four, starter):
    return 1 if (JACK, starter[1]) in four else 0


def flush(four, starter):
    if len({c[1] for c in four}) != 1:
        return 0
    return 5 if starter[1] == four[0][1] else 4


def hand_show(four, starter):
    points = rank_points([c[0] for c in four] + [starter[0]])
    return points + flush(four, starter) + nobs(four, starter)


def advise(dealt, players):
    """{(keep names, give names): (hand, crib)} as exact fractions."""
    unseen = [(r, s) for s in range(4) for r in range(1, 14) if (r, s) not in dealt]
    give_count = 2 if players == 2 else 1
    others = 2 if players == 2 else 3  # crib cards that are not the player's
    out = {}
    for give in itertools.combinations(dealt, give_count):
        keep = [c for c in dealt if c not in give]
        hand = Fraction(sum(hand_show(keep, s) for s in unseen), len(unseen))
        crib_sum = 0
        crib_deals = 0
        for rest in itertools.combinations(unseen, others + 1):
            five = list(give) + list(rest)
            shared = cached_rank_points([c[0] for c in five])
            for starter in rest:
                crib = [c for c in five if c != starter]
                crib_sum += shared + flush(crib, starter) + nobs(crib, starter)
                crib_deals += 1
        key = (" ".join(map(name, keep)), " ".join(map(name, give)))
        out[key] = (hand, Fraction(crib_sum, crib_deals))
    return out


# (deal, players): flush and nobs chances, pairs, runs with the Ace high, three and four players.
DEALS = [
    ("5H 5D JS QC 2S 9H", 2),
    ("JH 5H 6H 9H KD AC", 2),
    ("QS KS AS 2D 7C 8C", 2),
    ("JC 4C 6C AS TC", 3),
    ("5S 5C JD QD KD", 4),
]


def check(binary, text, players, mine, expected):
    args = [binary, "--advise"] + text.split() + ["--players", str(players),
                                                  "--my-crib" if mine else "--their-crib"]
    run = subprocess.run(args, capture_output=True, text=True, timeout=60)
    where = " ".join(args[1:])
    if run.returncode != 0:
        return [f"{where}: status {run.returncode}: {run.stderr.strip()}"]
    rows = []
    for line in run.stdout.splitlines()[2:]:
        if not line.startswith(("* ", "  ")):
            continue
        keep, give, numbers = line[2:13], line[15:15 + (5 if players == 2 else 2)], line.split()[-3:]
        rows.append((line[0] == "*", keep.strip(), give.strip(), [float(x) for x in numbers]))
    errors = []
    if sorted((k, g) for _, k, g, _ in rows) != sorted(expected):
        return [f"{where}: discards listed {[(k, g) for _, k, g, _ in rows]}"]
    totals = []
    for best, keep, give, (hand, crib, total) in rows:
        want_hand, want_crib = expected[(keep, give)]
        want_total = want_hand + want_crib if mine else want_hand - want_crib
        totals.append(want_total)
        for what, got, want in (("hand", hand, want_hand), ("crib", crib, want_crib), ("total", total, want_total)):
            if abs(got - float(want)) > 0.005 + 1e-9:
                errors.append(f"{where}: keep {keep} give {give}: {what} {got}, expected {float(want):.4f}")
    for a, b in zip(totals, totals[1:]):
        if a < b:
            errors.append(f"{where}: not sorted best first: {float(a):.4f} before {float(b):.4f}")
    for (best, keep, give, _), t in zip(rows, totals):
        if best != (t == max(totals)):
            errors.append(f"{where}: keep {keep} give {give} marked {'best' if best else 'not best'} wrongly")
    return errors


def main():
    if len(sys.argv) != 2:
        print("usage: advice_independent.py CRIBBAGE-COUNT", file=sys.stderr)
        return 2
    errors = []
    for text, players in DEALS:
        dealt = [card(w) for w in text.split()]
        expected = advise(dealt, players)
        for mine in (True, False):
            errors += check(sys.argv[1], text, players, mine, expected)
    for e in errors:
        print(e)
    print(f"{len(DEALS)} deals, {len(errors)} disagreements")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
