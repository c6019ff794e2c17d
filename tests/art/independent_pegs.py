#!/usr/bin/env python3
"""Cross-checks the table's peg positions against the pegging rules, worked out here on their own."""
import subprocess
import sys

# Left edge of the peg for seats 1 and 2 on each kind of leg; seats 3 and 4
# stand 4 px further left on the same column.
UP_COLUMN = {1: 73, 2: 13}
DOWN_COLUMN = {1: 56, 2: 32}
SEAT_SHIFT = 4
START_FINISH_TOP = 455
MAX_SCORE = 200


def hole_top(hole):
    """Top of a peg in hole 1..30 of a leg: 12 px a hole, one extra hole's gap after every five."""
    return 435 - 12 * (hole - 1) - 12 * ((hole - 1) // 5)


def peg_top_left(seat, score):
    """(x, y) of the seat's front peg for a score, or None when the score has no place on the board."""
    if seat not in (1, 2, 3, 4) or score < 0 or score > MAX_SCORE:
        return None
    street = 1 if seat in (1, 3) else 2
    shift = SEAT_SHIFT if seat in (3, 4) else 0
    if score == 0:
        return UP_COLUMN[street] - shift, START_FINISH_TOP
    if score > 120:
        return DOWN_COLUMN[street] - shift, START_FINISH_TOP
    leg = (score - 1) // 30          # 0 up, 1 down, 2 up, 3 down
    along = (score - 1) % 30 + 1     # 1..30 from the leg's start
    if leg % 2 == 0:
        return UP_COLUMN[street] - shift, hole_top(along)
    # Down legs run back from hole 30 to hole 1.
    return DOWN_COLUMN[street] - shift, hole_top(31 - along)


def self_check():
    """The worked examples that come with the rules; if these fail the model itself is wrong."""
    examples = [
        ((1, 5), (73, 387)),
        ((2, 28), (13, 51)),
        ((2, 35), (32, 75)),
        ((4, 61), (9, 435)),
        ((3, 121), (52, 455)),
        ((1, 0), (73, 455)),
        ((3, 0), (69, 455)),
        ((4, 200), (28, 455)),
        ((1, 201), None),
        ((2, -1), None),
    ]
    bad = [(args, want, peg_top_left(*args)) for args, want in examples if peg_top_left(*args) != want]
    for pair in ((30, 31), (60, 61), (90, 91)):
        tops = {peg_top_left(1, s)[1] for s in pair}
        if len(tops) != 1:
            bad.append((pair, "same top", tops))
    return bad


def main():
    if len(sys.argv) != 2:
        print("usage: independent_pegs.py PATH/TO/art-gallery", file=sys.stderr)
        return 2
    bad = self_check()
    if bad:
        for case in bad:
            print("model disagrees with its own examples:", case)
        return 1

    run = subprocess.run([sys.argv[1], "--pegs"], capture_output=True, text=True, timeout=60)
    if run.returncode != 0:
        print("art-gallery --pegs failed with", run.returncode, run.stderr)
        return 1

    got = {}
    for number, line in enumerate(run.stdout.splitlines(), 1):
        fields = line.split()
        if len(fields) != 4 or not all(f.lstrip("-").isdigit() for f in fields):
            print(f"line {number} is not 'seat score x y': {line!r}")
            return 1
        seat, score, x, y = map(int, fields)
        if (seat, score) in got:
            print(f"seat {seat} score {score} printed twice")
            return 1
        got[(seat, score)] = (x, y)

    failures = []
    for seat in range(1, 5):
        for score in range(0, MAX_SCORE + 2):
            want = peg_top_left(seat, score)
            have = got.pop((seat, score), None)
            if want != have:
                failures.append(f"seat {seat} score {score}: rules {want}, program {have}")
    # Anything left over is a position the rules do not give (another seat or score).
    for (seat, score), have in sorted(got.items()):
        failures.append(f"seat {seat} score {score}: rules None, program {have}")

    for line in failures[:40]:
        print(line)
    if failures:
        print(f"{len(failures)} disagreement(s)")
        return 1
    print("all", 4 * (MAX_SCORE + 1), "peg positions agree")
    return 0


if __name__ == "__main__":
    sys.exit(main())
