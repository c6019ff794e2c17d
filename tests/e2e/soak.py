#!/usr/bin/env python3
"""Soak test for cribbage-host: nine scripted tables play game after game for a set time.

One host (`--speed 1`, bound to 127.0.0.1, an ephemeral port) and nine clients. Slot 1 starts
the games, every game type in turn; the tables in the game's seats discard and play, now and
then with an illegal move first (a card past 31, a field out of range, a move for another
seat, a card out of turn); everyone chats (long lines, multi-byte text) and sends sounds;
players and spectators leave and come back at random, hand their seat to the computer and
take it back, and slot 1 removes someone now and then.

Checks: every game ends with exactly one CMD_winner naming a seat of the game (and its
partner in a partnership game); no client receives a message outside the command table's
format (the referee's parser); the host never closes a connection it was not asked to; its
RSS at the end is within 10% of its level after the first game; a fresh connection at the end
is answered. Prints games, messages, faults injected and the peak RSS.

Usage: soak.py --host-bin build/cribbage-host [--duration SECONDS] [--seed S]
Exit status 0 only when every check passed.
"""

import argparse
import collections
import os
import random
import socket
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import referee  # noqa: E402  (the independent referee's parser, transport and card values)
from referee import END, PARTNER, PLAYERS, VERSION, format_error, nums, value  # noqa: E402

CLIENTS = 9
GAME_LIMIT = 90.0  # seconds one game may take before it counts as stalled
TEXTS = ["hi", "good one", "1+1=2, a+b", "caf\u00e9 \u20ac \U0001F0A1", "www.example.com",
         "\u20ac" * 400, "x" * 1500, "\U0001F0A1" * 300, "line|with|bars"]


class BoundHost(referee.Host):
    """The referee's host process, listening on loopback only."""

    def __init__(self, binary, speed):  # pylint: disable=super-init-not-called
        self.proc = subprocess.Popen([binary, "--port", "0", "--bind", "127.0.0.1", "--speed", str(speed)],
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        first = self.proc.stdout.readline().decode("latin-1", "replace")
        if not first.startswith("Listening on ") or not first.split()[-1].isdigit():
            raise RuntimeError("host did not start: %r" % first)
        self.port = int(first.split()[-1])
        self.out, self.err = [], []
        import threading
        for pipe, sink in ((self.proc.stdout, self.out), (self.proc.stderr, self.err)):
            threading.Thread(target=self._drain, args=(pipe, sink), daemon=True).start()

    def status(self, key):
        """A /proc/<pid>/status figure in kB (VmRSS, VmHWM)."""
        with open("/proc/%d/status" % self.proc.pid) as f:
            for line in f:
                if line.startswith(key + ":"):
                    return int(line.split()[1])
        return 0


class Table:
    """One scripted client: plays its seat when it has one, chats, leaves and comes back."""

    def __init__(self, soak, index):
        self.s, self.index = soak, index
        self.r = random.Random(soak.rnd.random())
        self.conn = None
        self.expect_close = False
        self.away_until = 0.0

    # -- connection
    def connect(self):
        self.conn = referee.Conn(self.s.loop, self.s.port, self.s)
        self.conn.agent = self
        self.expect_close = False
        self.hand, self.total, self.seat, self.gtype, self.auto = {}, 0, 0, 0, False
        self.tried = set()

    def leave(self, why):
        self.s.fault(why)
        self.expect_close = True
        self.conn.close()
        self.away_until = time.monotonic() + self.r.uniform(0.05, 1.5)

    @property
    def slot(self):
        return self.conn.slot if self.conn else None

    def send(self, text, extra=b""):
        if self.conn and not self.conn.closed:
            try:
                # The referee's transport sends one byte per character: hand it UTF-8 bytes.
                self.conn.send(text.encode("utf-8").decode("latin-1"), extra)
            except OSError:
                pass

    # -- messages
    def on_message(self, msg):
        if format_error(msg):
            return
        cmd, _, _ = msg.partition("+")
        if cmd == "CMD_sendlogininfo":
            self.send("CMD_logininfo+%d+%s+T%d" % (self.slot, VERSION, self.index), END)
            return
        if cmd in ("CMD_chat", "CMD_action", "CMD_newplayerinfo", "CMD_existingplayers",
                   "CMD_playerdisconnected", "CMD_havewrongversion", "CMD_playasound"):
            return
        cmd, f = nums(msg)
        if cmd == "CMD_startgame":
            self.gtype = f[2]
            self.seat = self.slot if self.slot <= PLAYERS[self.gtype] else 0
            self.hand, self.total, self.auto = {}, 0, False
        elif cmd == "CMD_loadstats":
            self.gtype = f[1]
            self.seat = self.slot if self.slot <= PLAYERS[self.gtype] else 0
            self.total = 0
        elif cmd in ("CMD_startround", "CMD_startagain"):
            self.total = 0
            if cmd == "CMD_startround":
                self.hand = {}
        elif cmd == "CMD_mycards":
            self.hand = dict(zip(f[2::2], f[3::2]))
        elif cmd == "CMD_middlecards":
            self.total = f[1]
        elif cmd == "CMD_gavecards" and f[0] == self.seat:
            for p in f[1:3]:
                self.hand.pop(p, None)
        elif cmd == "CMD_playcard":
            self.total = f[4]
            if f[0] == self.seat:
                self.hand.pop(f[1], None)
        elif cmd == "CMD_justwatching" and f[0] == self.seat:
            self.auto = f[1] == 1
        elif cmd == "CMD_playergive" and self.seat and f[0] == self.seat and not self.auto:
            self.s.loop.at(self.r.random() * 0.004, self.discard)
        elif cmd == "CMD_needtwo":
            self.s.loop.at(0.001, lambda: self.discard(plain=True))
        elif cmd == "CMD_nextplayer" and self.seat and f[0] == self.seat and not self.auto:
            self.tried = set()
            self.s.loop.at(self.r.random() * 0.004, self.play)
        elif cmd == "CMD_toomuch":
            self.s.loop.at(0.001, lambda: self.play(plain=True))
        elif cmd == "CMD_final" and f and f[0] == self.slot and self.r.random() < 0.5:
            self.s.loop.at(self.r.random() * 0.02, lambda: self.send("CMD_clickdone+%d+" % self.seat))

    # -- moves
    def discard(self, plain=False):
        if not self.seat or self.auto or len(self.hand) < 5:
            return
        s, r, n = self.seat, self.r, (2 if self.gtype == 1 else 1)
        pos = r.sample(sorted(self.hand), n)
        if not plain and r.random() < 0.3:
            bad = r.choice(["CMD_sendcard+%d+7+1+" % s, "CMD_sendcard+%d+x+1+" % s,
                            "CMD_sendcard+%d+1+2+" % (s % 4 + 1), "CMD_playcard+%d+1+" % s,
                            "CMD_sendcard+%d+%d+%d+" % (s, pos[0], pos[0])])
            self.s.fault("illegal discard")
            self.send(bad)
        if not plain and self.gtype == 1 and r.random() < 0.1:
            self.s.fault("one card where two are owed")
            self.send("CMD_sendcard+%d+%d+0+" % (s, pos[0]))  # answered with CMD_needtwo
            return
        self.send("CMD_sendcard+%d+%d+%d+" % (s, pos[0], pos[1] if n == 2 else 0))

    def play(self, plain=False):
        if not self.seat or self.auto or not self.hand:
            return
        s, r = self.seat, self.r
        left = {p: c for p, c in self.hand.items() if p not in self.tried}
        if not left:
            left = dict(self.hand)
            self.tried = set()
        fit = [p for p, c in sorted(left.items()) if self.total + value(c) <= 31]
        over = [p for p, c in sorted(left.items()) if self.total + value(c) > 31]
        if not plain and over and r.random() < 0.3:
            self.s.fault("card past 31")
            p = r.choice(over)
        elif plain or not fit:
            # What is known of the count may be short after a catch-up: the lowest card
            # fits whenever any does, and the turn is only given to a seat that can play.
            p = min(left, key=lambda q: (value(left[q]), q))
        else:
            p = r.choice(fit)
            if r.random() < 0.1:
                self.s.fault("illegal card message")
                self.send(r.choice(["CMD_playcard+%d+9+" % s, "CMD_playcard+%d++" % s,
                                    "CMD_playcard+%d+%d+" % (s % 4 + 1, p), "CMD_clickdone+%d+" % s,
                                    "CMD_sendcard+%d+1+2+" % s]))
        self.tried.add(p)
        self.send("CMD_playcard+%d+%d+" % (s, p))

    # -- the random life of a table, once every tick
    def tick(self):
        now = time.monotonic()
        if self.conn is None or self.conn.closed:
            if now >= self.away_until and not self.s.ending:
                self.connect()
            return
        if self.slot is None:
            return
        r = self.r
        roll = r.random()
        if roll < 0.02:
            self.s.fault("chat")
            self.send("CMD_chat+%d+%s|clBlack" % (self.slot, r.choice(TEXTS)) if r.random() < 0.8
                      else "CMD_action+%d+waves %s|$00FF00FF" % (self.slot, r.choice(TEXTS)))
        elif roll < 0.03:
            self.s.fault("sound")
            self.send("CMD_playasound+%d+%s" % (self.slot, r.choice(["wave3+", "wave12+", "wave999+", "x"])))
        elif roll < 0.034 and self.index != 1 and not self.s.ending:
            self.leave("disconnect")
        elif roll < 0.036 and self.seat and self.s.in_game:
            self.s.fault("just watch")
            self.send("CMD_justwatch+%d+%d" % (self.seat, 1 if not self.auto else 2))
        elif roll < 0.037 and self.index == 1:
            victims = [t for t in self.s.tables if t is not self and t.conn and not t.conn.closed and t.slot]
            if victims:
                v = r.choice(victims)
                self.s.fault("kick")
                v.expect_close = True
                v.away_until = now + r.uniform(0.05, 1.0)
                self.send("CMD_kickhim+1+%d+" % v.slot)
        elif roll < 0.039:
            self.s.fault("bad command")
            self.send(r.choice(["CMD_bogus+1+", "CMD_chat+x+hi", "CMD_kickhim+%d+1+" % self.slot,
                                "CMD_justwatch+7+1", "CMD_startgame+X+1+9+", "", "CMD_"]))


class Soak:
    def __init__(self, args):
        self.args = args
        self.rnd = random.Random(args.seed)
        self.loop = referee.Loop()
        self.faults = collections.Counter()
        self.problems = []
        self.messages = 0
        self.games = []  # (type, points, winners)
        self.in_game = False
        self.ending = False

    def fault(self, kind):
        self.faults[kind] += 1

    def problem(self, text):
        if len(self.problems) < 20:
            print("PROBLEM:", text)
        self.problems.append(text)

    # -- called by referee.Conn
    def received(self, conn, msg):
        self.messages += 1
        err = format_error(msg)
        if err:
            self.problem("slot %s received %r: %s" % (conn.slot, msg[:120], err))
        if conn.slot is None and msg.startswith("CMD_sendlogininfo+") and not err:
            conn.slot = int(msg.split("+")[1])
        if conn.agent:
            conn.agent.on_message(msg)
        if conn.agent is self.tables[0] and not err:
            self.observe(msg)

    def closed(self, conn):
        t = conn.agent
        if t and not t.expect_close and not self.ending:
            self.problem("the host closed slot %s unasked (last: %r)" % (conn.slot, conn.msgs[-1:]))
        if t:
            t.away_until = max(t.away_until, time.monotonic() + t.r.uniform(0.05, 1.0))

    # -- games, as slot 1 sees them
    def observe(self, msg):
        if msg.startswith("CMD_startgame+"):
            if self.in_game and self.current["winners"] == 0 and not self.current.get("replaced"):
                self.problem("game %d replaced before it ended" % len(self.games))
            _, f = nums(msg)
            self.current = {"type": f[2], "points": f[1], "winners": 0, "start": time.monotonic()}
            self.games.append(self.current)
            self.in_game = True
        elif msg.startswith("CMD_winner+") and self.in_game:
            _, (seat, partner) = nums(msg)
            g = self.current
            g["winners"] += 1
            n = PLAYERS[g["type"]]
            want = PARTNER[seat] if g["type"] == 4 and seat <= 4 else 0
            if g["winners"] > 1:
                self.problem("game %d has a second winner: %s" % (len(self.games), msg))
            elif not 1 <= seat <= n or partner != want:
                self.problem("game %d (type %d): winner %s names no seat of the game" % (len(self.games), g["type"], msg))
            self.in_game = False
            if len(self.games) == 1:
                self.loop.at(0.3, self.first_game_done)
            self.loop.at(0.05, self.next_game)

    def first_game_done(self):
        self.rss_first = self.host.status("VmRSS")

    def next_game(self):
        if self.ending or self.in_game:
            return
        k = len(self.games)
        gtype = k % 4 + 1
        points = 1 if k % 7 == 3 else 2  # mostly to 61, now and then to 121
        self.tables[0].send("CMD_startgame+Soak+%d+%d+" % (points, gtype))

    def watchdog(self):
        if self.in_game and time.monotonic() - self.current["start"] > GAME_LIMIT:
            self.problem("game %d (type %d) stalled for %ds" % (len(self.games), self.current["type"], GAME_LIMIT))
            self.current["replaced"] = True
            self.in_game = False
            self.next_game()

    # -- the run
    def run(self):
        self.host = BoundHost(self.args.host_bin, 1)
        self.port = self.host.port
        self.rss_first = None
        self.tables = [Table(self, i + 1) for i in range(CLIENTS)]
        began = time.monotonic()
        for t in self.tables:  # the first nine connections take slots 1-9 in order
            t.connect()
            while t.conn.slot is None and time.monotonic() - began < 10:
                self.loop.step(0.05)
        if [t.slot for t in self.tables] != list(range(1, CLIENTS + 1)):
            self.problem("the first nine connections did not get slots 1-9: %s" % [t.slot for t in self.tables])
        self.next_game()
        next_tick = next_dog = time.monotonic()
        while time.monotonic() - began < self.args.duration:
            self.loop.step(0.01)
            now = time.monotonic()
            if now >= next_tick:
                next_tick = now + 0.02
                for t in self.tables:
                    t.tick()
            if now >= next_dog:
                next_dog = now + 1
                self.watchdog()
        return self.finish()

    def finish(self):
        # Everyone back, then the last game played out with no faults, then the checks.
        self.ending = True
        deadline = time.monotonic() + GAME_LIMIT
        while self.in_game and time.monotonic() < deadline:
            self.loop.step(0.05)
        if self.in_game:
            self.problem("the last game (type %d) did not end" % self.current["type"])
        for t in self.tables[1:]:
            if t.conn:
                t.expect_close = True
                t.conn.close()
        settle = time.monotonic() + 0.5
        while time.monotonic() < settle:
            self.loop.step(0.05)
        for t in self.tables[1:]:
            t.connect()
            wait = time.monotonic() + 5
            while time.monotonic() < wait and not t.slot:
                self.loop.step(0.02)
        settle = time.monotonic() + 1.0
        while time.monotonic() < settle:
            self.loop.step(0.05)
        rss_end, peak = self.host.status("VmRSS"), self.host.status("VmHWM")
        answered = self.fresh_connection()
        for t in self.tables:
            if t.conn:
                t.conn.close()
        code = self.host.stop()
        if self.args.host_log:
            with open(self.args.host_log, "w") as f:
                f.write("\n".join(self.host.out + self.host.err) + "\n")
        played = [g for g in self.games if not g.get("replaced")]
        ended = sum(1 for g in played if g["winners"] == 1)
        by_type = collections.Counter("type %d to %s" % (g["type"], 121 if g["points"] == 1 else 61) for g in played)
        print("soak: %d games (%d with one winner), %d messages received, %d faults injected"
              % (len(played), ended, self.messages, sum(self.faults.values())))
        print("  games: " + ", ".join("%s: %d" % kv for kv in sorted(by_type.items())))
        print("  faults: " + ", ".join("%s %d" % kv for kv in sorted(self.faults.items())))
        print("  host RSS: %s kB after the first game, %d kB at the end, peak %d kB"
              % (self.rss_first, rss_end, peak))
        if self.rss_first is None:
            self.problem("no game ended")
        elif abs(rss_end - self.rss_first) > self.rss_first * 0.10:
            self.problem("RSS moved more than 10%%: %d kB -> %d kB" % (self.rss_first, rss_end))
        if not answered:
            self.problem("a fresh connection at the end was not answered")
        if len(played) < self.args.min_games:
            self.problem("only %d games in %ds" % (len(played), self.args.duration))
        if code not in (0, -15):
            self.problem("host exit status %s; stderr: %s" % (code, self.host.err[-5:]))
        print("soak: %s (%d problems)" % ("passed" if not self.problems else "FAILED", len(self.problems)))
        return 0 if not self.problems else 1

    def fresh_connection(self):
        """Slot 9 leaves; a new connection must be given that slot."""
        last = self.tables[-1]
        last.expect_close = True
        last.conn.close()
        settle = time.monotonic() + 0.3
        while time.monotonic() < settle:
            self.loop.step(0.05)
        with socket.create_connection(("127.0.0.1", self.port), timeout=5) as s:
            data = b""
            try:
                while END not in data:
                    chunk = s.recv(4096)
                    if not chunk:
                        break
                    data += chunk
            except OSError:
                return False
        return data.split(END)[0] == b"CMD_sendlogininfo+%d" % CLIENTS


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--host-bin", default=os.path.join(os.path.dirname(__file__), "../../build/cribbage-host"))
    ap.add_argument("--duration", type=float, default=60, help="seconds of play before the final checks")
    ap.add_argument("--min-games", type=int, default=1, help="fewest games that count as a run")
    ap.add_argument("--seed", type=int, default=None)
    ap.add_argument("--host-log", help="file for the host's own log lines")
    args = ap.parse_args()
    if args.seed is None:
        args.seed = random.randrange(1 << 30)
    print("soak seed %d, %ds" % (args.seed, args.duration))
    sys.stdout.flush()
    soak = Soak(args)
    try:
        return soak.run()
    finally:
        if hasattr(soak, "host") and soak.host.proc.poll() is None:
            soak.host.stop()


if __name__ == "__main__":
    sys.exit(main())
