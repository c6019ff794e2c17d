#!/usr/bin/env python3
"""A short cribbage-duel run: its report has one line per matchup, game type and target, every
game ends with one winner, the interval holds the rate; --help and a bad option answer as told."""
import re
import subprocess
import sys

LINE = re.compile(
    r"^(\w+)\s+vs (\w+)\s+type (\d) .*?to\s+(\d+)\s+games\s+(\d+)\s+wins\s+(\d+)\s+win\s+([\d.]+)%"
    r"\s+95% \[\s*([\d.]+),\s*([\d.]+)\]\s+fair\s+([\d.]+)%\s+points/game\s+([\d.]+)"
    r"\s+margin/game\s+([-+][\d.]+)\s+rounds/game\s+([\d.]+)$")


def main():
    duel = sys.argv[1]
    problems = []
    games = 25
    out = subprocess.run([duel, "--games", str(games), "--seed", "3", "--jobs", "2"],
                         capture_output=True, text=True, timeout=280)
    if out.returncode != 0:
        problems.append("exit status %d: %s" % (out.returncode, out.stderr))
    lines = out.stdout.splitlines()
    if not lines or not lines[0].startswith("cribbage-duel: seed 3, 25 games per line, 2 jobs"):
        problems.append("no heading: %r" % lines[:1])
    seen = set()
    for line in lines[1:]:
        m = LINE.match(line)
        if not m:
            problems.append("not a report line: " + line)
            continue
        test, other, gtype, target, n, wins = m.group(1), m.group(2), int(m.group(3)), int(m.group(4)), \
            int(m.group(5)), int(m.group(6))
        rate, low, high, fair = (float(m.group(i)) for i in (7, 8, 9, 10))
        seen.add((test, other, gtype, target))
        if n != games or not 0 <= wins <= n:
            problems.append("games or wins out of range: " + line)
        if abs(rate - 100.0 * wins / n) > 0.01 or not low <= rate <= high or low < 0 or high > 100:
            problems.append("rate outside its interval: " + line)
        want_fair = {1: 50.0, 2: 33.33, 3: 25.0, 4: 50.0}[gtype]
        if abs(fair - want_fair) > 0.01:
            problems.append("fair share %s for type %d" % (fair, gtype))
        points = float(m.group(11))
        if not 0 < points <= target + 30:
            problems.append("points per game out of range: " + line)
    want = {(t, o, g, p) for (t, o) in (("expert", "classic"), ("classic", "classic"))
            for g in (1, 2, 3, 4) for p in (121, 61)}
    if seen != want:
        problems.append("lines missing: %s" % sorted(want - seen))
    if "UNFINISHED" in out.stdout or "BAD-END" in out.stdout:
        problems.append("a game did not end with one winner")

    help_run = subprocess.run([duel, "--help"], capture_output=True, text=True, timeout=30)
    if help_run.returncode != 0 or "--games" not in help_run.stdout:
        problems.append("--help: status %d" % help_run.returncode)
    bad = subprocess.run([duel, "--types", "5"], capture_output=True, text=True, timeout=30)
    if bad.returncode != 2 or bad.stderr.count("\n") != 1 or not bad.stderr.startswith("cribbage-duel: "):
        problems.append("a bad option: status %d, %r" % (bad.returncode, bad.stderr))

    for p in problems:
        print("FAIL:", p)
    print(out.stdout)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
