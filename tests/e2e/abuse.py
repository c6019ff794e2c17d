#!/usr/bin/env python3
"""Abuse client for cribbage-host: everything a hostile or broken peer can send, during a game.

A game runs between slot 1 (its seat handed to the computer) and a scripted player in slot 2,
who plays slowly while the abuse goes on. Then, in turn: malformed fields, unknown commands,
moves and texts for slots the abuser does not own, kicks from slot 2 and from the abuser, a
megabyte without an end byte, a reader that never reads while the others chat, ten extra
connections, and hundreds of rapid connects and disconnects (some reset).

Checks: the two players are never closed and receive only messages in the command table's
format; nothing an abuser claims reaches them; the megabyte's connection and the sleeping
reader are closed; the game goes on to its winner; a new connection is given a slot.

Usage: abuse.py --host-bin build/cribbage-host [--seed S]
Exit status 0 only when every check passed.
"""

import argparse
import os
import random
import socket
import struct
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import referee  # noqa: E402  (the referee's parser, transport and card values)
from referee import END, VERSION, format_error, nums, value  # noqa: E402
from soak import BoundHost  # noqa: E402


class Abuse:
    def __init__(self, args):
        self.rnd = random.Random(args.seed)
        self.loop = referee.Loop()
        self.problems = []
        self.steps = []
        self.host = BoundHost(args.host_bin, 1)
        self.port = self.host.port
        self.pace = 0.3  # the player's think time while the abuse goes on
        self.budget = 12  # moves it makes during the abuse; then the game waits for it
        self.held = []
        self.hand, self.total, self.winner = {}, 0, None

    def problem(self, text):
        print("PROBLEM:", text)
        self.problems.append(text)

    def check(self, ok, text):
        if not ok:
            self.problem(text)
        return ok

    # -- referee.Conn callbacks
    def received(self, conn, msg):
        err = format_error(msg)
        if err and conn in (self.one, self.two):
            self.problem("slot %s received %r: %s" % (conn.slot, msg[:100], err))
        if conn.slot is None and msg.startswith("CMD_sendlogininfo+") and not err:
            conn.slot = int(msg.split("+")[1])
        if conn is self.two and not err:
            self.play_two(msg)
        if msg.startswith("CMD_winner+") and conn is self.one:
            self.winner = msg

    def closed(self, conn):
        if conn in (self.one, self.two):
            self.problem("the host closed player slot %s" % conn.slot)

    def run_for(self, seconds, until=None):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if until and until():
                return True
            self.loop.step(0.01)
        return bool(until and until())

    # -- the scripted player in seat 2
    def later(self, action):
        if self.budget <= 0:
            self.held.append(action)
            return
        self.budget -= 1
        self.loop.at(self.pace, action)

    def play_two(self, msg):
        cmd, f = nums(msg) if msg.startswith("CMD_") else ("", [])
        if cmd in ("CMD_startround", "CMD_startagain"):
            self.total = 0
            if cmd == "CMD_startround":
                self.hand = {}
        elif cmd == "CMD_mycards":
            self.hand = dict(zip(f[2::2], f[3::2]))
        elif cmd == "CMD_gavecards" and f[0] == 2:
            for p in f[1:3]:
                self.hand.pop(p, None)
        elif cmd == "CMD_playcard":
            self.total = f[4]
            if f[0] == 2:
                self.hand.pop(f[1], None)
        elif cmd == "CMD_playergive" and f[0] == 2:
            self.later(lambda: self.two.send("CMD_sendcard+2+%s+%s+" % tuple(sorted(self.hand)[:2])))
        elif cmd in ("CMD_nextplayer", "CMD_toomuch") and f[0] == 2:
            def move():
                # The lowest card fits whenever any does.
                p = min(self.hand, key=lambda q: (value(self.hand[q]), q))
                self.two.send("CMD_playcard+2+%d+" % p)
            self.later(move)
        elif cmd == "CMD_final" and f and f[0] == 2:
            self.later(lambda: self.two.send("CMD_clickdone+2+"))

    def rapid(self, count):
        for k in range(count):
            s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            try:
                s.connect(("127.0.0.1", self.port))
                if k % 3 == 0:
                    s.sendall(b"CMD_logininfo+%d+%s+Flash\xff" % (k % 9 + 1, VERSION.encode()))
                if k % 4 == 0:  # reset rather than close
                    s.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            except OSError as e:
                self.problem("rapid connect %d failed: %s" % (k, e))
            s.close()
            if k % 20 == 0:
                self.loop.step(0)

    def login(self, name):
        c = referee.Conn(self.loop, self.port, self)
        self.run_for(5, lambda: c.slot is not None or c.closed)
        if c.slot is not None:
            c.send("CMD_logininfo+%d+%s+%s" % (c.slot, VERSION, name), END)
        return c

    def seen(self, text):
        return any(text in m for c in (self.one, self.two) for m in c.msgs)

    def step(self, name):
        print("abuse:", name)
        sys.stdout.flush()
        self.steps.append(name)

    # -- the run
    def run(self):
        self.one, self.two = None, None
        self.one = self.login("Starter")
        self.two = self.login("Player")
        self.check((self.one.slot, self.two.slot) == (1, 2), "the players did not get slots 1 and 2")
        self.one.send("CMD_startgame+Starter+1+1+")
        self.one.send("CMD_justwatch+1+1")
        self.check(self.run_for(5, lambda: any(m.startswith("CMD_playergive+2+") for m in self.two.msgs)),
                   "the game did not start")

        self.step("malformed fields, unknown commands, other slots, kicks")
        evil = self.login("Mallory")
        slot = evil.slot
        raw = [
            # malformed fields
            "CMD_sendcard+%d+x+1+" % slot, "CMD_playcard+99999999999+1+", "CMD_playcard+2+-1+",
            "CMD_chat+", "CMD_logininfo+%d" % slot, "CMD_startgame+X+9+9+", "CMD_startgame+X+1+",
            "CMD_justwatch+abc+1", "CMD_justwatch+", "CMD_playasound+%d+wave1" % slot,
            "CMD_playasound+%d+../../etc/passwd+" % slot, "CMD_kickhim+", "CMD_kickhim+1",
            "+++", "CMD_clickdone+0+", "CMD_sendcard+2+0+0+", "\x00\x01\x02\xfe",
            # unknown commands
            "CMD_nonsense+1+", "HELLO", "CMD_chat2+%d+x" % slot, "", "CMD_", "cmd_chat+%d+x|clRed" % slot,
            # slots it does not own
            "CMD_playcard+2+1+", "CMD_sendcard+2+1+2+", "CMD_clickdone+2+", "CMD_justwatch+2+1",
            "CMD_chat+1+I am the host|clRed", "CMD_action+2+cheats|clRed", "CMD_logininfo+1+%s+Evil" % VERSION,
            "CMD_playasound+1+wave3+",
            # kicks from slots other than 1
            "CMD_kickhim+%d+1+" % slot, "CMD_kickhim+%d+2+" % slot, "CMD_kickhim+2+1+", "CMD_kickhim+1+2+",
        ]
        for m in raw:
            evil.send(m)
        self.two.send("CMD_kickhim+2+1+")  # a kick from slot 2 itself
        self.two.send("CMD_kickhim+2+%d+" % slot)
        evil.send("CMD_chat+%d+marker|clBlack" % slot)
        self.check(self.run_for(10, lambda: self.seen(" chats: marker")), "the marker chat never came")
        for bad in ("I am the host", "cheats", "Evil", "CMD_justwatching+2+1", "CMD_playerdisconnected"):
            self.check(not self.seen(bad), "a claim reached the players: %r" % bad)
        self.check(not evil.closed, "bad messages closed the abuser's connection instead of being dropped")

        self.step("a megabyte without an end byte")
        big = socket.create_connection(("127.0.0.1", self.port))
        try:
            big.sendall(b"CMD_chat+9+" + b"A" * (1 << 20))
        except OSError:
            pass  # closed while sending: what is wanted
        big.settimeout(10)
        try:
            while big.recv(65536):
                pass
            closed = True
        except socket.timeout:
            closed = False
        except OSError:
            closed = True
        big.close()
        self.check(closed, "the megabyte without an end byte did not close its connection")

        self.step("a reader that never reads while the others chat")
        sleeper = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        sleeper.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 2048)
        sleeper.connect(("127.0.0.1", self.port))
        sleeper.sendall(b"CMD_logininfo+%d+%s+Sleepy\xff" % (slot + 1, VERSION.encode()))
        long_name = "N" * 1000
        evil.send("CMD_logininfo+%d+%s+%s" % (slot, VERSION, long_name))
        line = "CMD_chat+%d+%s|clBlack" % (slot, "x" * 1000)
        gone = "CMD_playerdisconnected+%d+Sleepy" % (slot + 1)
        sent = 0
        while sent < 4000 and not self.seen(gone):
            for _ in range(50):
                evil.send(line)
            sent += 50
            want = sent
            self.run_for(30, lambda: sum(1 for m in self.one.msgs if m.startswith("CMD_chat+" + long_name)) >= want
                         or self.seen(gone))
        self.check(self.seen(gone), "the reader that never reads was not closed after %d relays" % sent)
        self.check(self.run_for(5, lambda: any("not read; closing" in l for l in self.host.out)),
                   "the sleeping reader was closed, but not for the output cap")
        sleeper.close()
        print("abuse: the sleeping reader was closed after %d relays of about 2 KB; host RSS %d kB, peak %d kB"
              % (sent, self.host.status("VmRSS"), self.host.status("VmHWM")))

        self.step("ten extra connections")
        extra = [referee.Conn(self.loop, self.port, self) for _ in range(10)]
        self.run_for(5, lambda: all(c.msgs or c.closed for c in extra))
        given = [c for c in extra if c.slot is not None]
        full = [c for c in extra if c.msgs == ["CMD_full+"]]
        self.check(len(given) == 9 - 3 and len(full) == 4,
                   "ten extra connections with three slots used: %d slots given, %d refused"
                   % (len(given), len(full)))
        self.run_for(2, lambda: all(c.closed for c in full))
        self.check(all(c.closed for c in full), "a refused connection was left open")

        self.step("hundreds of rapid connects and disconnects, with the table full and not")
        self.rapid(300)  # every one refused
        for c in extra:
            c.close()
        self.rapid(300)  # each takes a free slot and leaves
        self.run_for(2)

        self.step("the game goes on to its winner")
        self.check(self.winner is None, "the game ended during the abuse: nothing left to go on")
        self.pace, self.budget = 0.0, 1 << 30
        for action in self.held:
            action()
        self.one.send("CMD_chat+1+still here|clBlack")
        self.check(self.run_for(10, lambda: self.seen("Starter chats: still here")), "the host stopped relaying")
        self.check(self.run_for(120, lambda: self.winner is not None), "the game in progress never reached a winner")
        self.step("a new connection is answered")
        fresh = referee.Conn(self.loop, self.port, self)
        self.run_for(5, lambda: fresh.slot is not None)
        self.check(fresh.slot == 4, "a new connection after the abuse got %s, not slot 4" % fresh.slot)
        for c in (fresh, evil, self.one, self.two):
            c.close()
        self.one = self.two = None
        alive = self.host.proc.poll() is None
        self.check(alive, "the host process ended")
        code = self.host.stop()
        self.check(code in (0, -15), "host exit status %s" % code)
        errors = [l for l in self.host.err if l.strip()]
        self.check(not errors, "the host reported errors: %s" % errors[:5])
        print("abuse: %s; winner %s; %s" % ("passed" if not self.problems else "FAILED", self.winner,
                                            "%d problems" % len(self.problems)))
        return 0 if not self.problems else 1


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--host-bin", default=os.path.join(os.path.dirname(__file__), "../../build/cribbage-host"))
    ap.add_argument("--seed", type=int, default=None)
    args = ap.parse_args()
    if args.seed is None:
        args.seed = random.randrange(1 << 30)
    a = Abuse(args)
    try:
        return a.run()
    finally:
        if a.host.proc.poll() is None:
            a.host.stop()


if __name__ == "__main__":
    sys.exit(main())
