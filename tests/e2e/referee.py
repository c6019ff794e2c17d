#!/usr/bin/env python3
"""Independent referee for cribbage-host.

Plays whole games against a running host over 127.0.0.1 and checks every message: the
wire format of each command, dealer and turn rotation, the go rules, every pegging and
show score, partner copies, heels, the winner, and the computer's visible choices.

Written from the game's rules alone, without the host's sources, so that it fails where
the host and its own tests might share a misreading.

Modes:
  watcher  one client in slot 1 starts a game and hands its seat to the computer; the
           computer plays every seat.
  players  several clients play their own seats with random (sometimes illegal) choices;
           the other seats are played by the computer (no connection or "just watch").
           Now and then a player leaves on its turn and someone takes the free slot, a
           watched seat is taken back, or slot 1 replaces the running game.
Before the games, one pass over the session: nine slots, a full table, a version notice,
the relays, removal by slot 1 and reuse of a free slot.

Usage: referee.py --host-bin build/cribbage-host [--games N] [--mode watcher|players|both]
                  [--jobs J] [--seed S] [--dump DIR] [--verbose]
Prints "N passed, M failed"; exit status 0 only when no discrepancy was found.
"""

import argparse
import collections
import heapq
import itertools
import os
import random
import re
import selectors
import socket
import subprocess
import sys
import threading
import time

END = b"\xff"
VERSION = "2.0.5"
PARTNER = {1: 3, 2: 4, 3: 1, 4: 2}
PLAYERS = {1: 2, 2: 3, 3: 4, 4: 4}
DEALT = {1: 6, 2: 5, 3: 5, 4: 5}
NUM = re.compile(r"(0|[1-9][0-9]*)\Z")


# ---------------------------------------------------------------- card arithmetic
def suit(c):
    return (c - 1) // 13 + 1


def rank(c):
    return c % 13


def run_rank(code):
    return 13 if code == 0 else code


def value(c):
    r = c % 13
    return 10 if r in (0, 11, 12) else r


def next_seat(gtype, s):
    if gtype == 1:
        return 2 if s == 1 else 1
    n = PLAYERS[gtype]
    return 1 if s + 1 > n else s + 1


def show_order(gtype, dealer):
    n = PLAYERS[gtype]
    order, s = [], dealer
    for _ in range(n):
        s = next_seat(gtype, s)
        order.append(s)
    return order


# ---------------------------------------------------------------- pegging rules
def pegging_extra(pile):
    """Pair or run made by the last card of the count: (points, kind) or None."""
    n = len(pile)
    if n >= 4 and pile[-1] == pile[-2] == pile[-3] == pile[-4]:
        return 12, 1
    if n >= 3 and pile[-1] == pile[-2] == pile[-3]:
        return 6, 2
    if n >= 2 and pile[-1] == pile[-2]:
        return 2, 3
    for length in range(min(8, n), 2, -1):
        if pegging_run(pile, length):
            return length, length + 1
    return None


def pegging_run(pile, length):
    """The last `length` cards are distinct, unbroken run ranks; an Ace may sit above the King."""
    ranks = [run_rank(r) for r in pile[-length:]]
    marks = set(ranks)
    if 1 in marks:
        marks.add(14)
    played = {ranks[-1]} | ({14} if ranks[-1] == 1 else set())
    stretch = []
    for place in range(1, 16):
        if place in marks:
            stretch.append(place)
            continue
        if len(stretch) == length and played & set(stretch):
            return True
        stretch = []
    return False


# ---------------------------------------------------------------- show rules
def is_run(ranks):
    ranks = sorted(ranks)
    if all(b - a == 1 for a, b in zip(ranks, ranks[1:])):
        return True
    return ranks in ([1, 12, 13], [1, 11, 12, 13], [1, 10, 11, 12, 13])


def show_points(kept, starter):
    """(total, fifteens, pairs, runs, flush, nobs) of four kept cards and the starter."""
    cards = list(kept) + [starter]
    vals = [value(c) for c in cards]
    fifteens = 2 * sum(1 for k in range(2, 6) for combo in itertools.combinations(vals, k) if sum(combo) == 15)
    pairs = 2 * sum(1 for a, b in itertools.combinations(cards, 2) if rank(a) == rank(b))
    rr = [run_rank(rank(c)) for c in cards]
    if is_run(rr):
        runs = 5
    else:
        runs = sum(4 for combo in itertools.combinations(rr, 4) if is_run(combo))
        if runs == 0:
            runs = sum(3 for combo in itertools.combinations(rr, 3) if is_run(combo))
    flush = 0
    if all(suit(c) == suit(kept[0]) for c in kept):
        flush = 5 if suit(starter) == suit(kept[0]) else 4
    nobs = 1 if any(rank(c) == 11 and suit(c) == suit(starter) for c in kept) else 0
    return fifteens + pairs + runs + flush + nobs, fifteens, pairs, runs, flush, nobs


# ---------------------------------------------------------------- computer choices
def eval_value(c):
    r = c % 13
    return 10 if r in (11, 12) else r


def computer_discard(hand, gtype):
    """Positions the computer gives from a full hand (list, position 1 first); None = random."""
    vals = [eval_value(c) for c in hand]
    first = second = 0
    for p in range(1, 6):
        for j, v in enumerate(vals):
            others = vals[:j] + vals[j + 1:]
            if p == 1:
                keep = any(w == v or v + w == 15 or w == v + 1 or v == w + 1 for w in others) or v in (5, 10, 0)
            elif p == 2:
                keep = any(w == v or v + w == 15 for w in others) or v in (5, 10, 0)
            elif p == 3:
                keep = any(w == v or v + w == 15 for w in others) or v in (5, 10)
            elif p == 4:
                keep = any(w == v or v + w == 15 for w in others) or v == 5
            else:
                keep = any(v + w == 15 for w in others) or v == 5
            if keep:
                continue
            if first == 0:
                first = j + 1
            elif gtype == 1 and j + 1 != first:
                second = j + 1
        if gtype == 1 and first and second:
            return first, second
        if gtype != 1 and first:
            return first, 0
    return None


def computer_play(hand, total, pile):
    """Position the computer plays: hand is {position: card}, pile the rank codes of the count."""
    cards = sorted(hand.items())

    def first(pred):
        return next((p for p, c in cards if pred(c)), None)

    rules = []
    if total < 15:
        rules.append(lambda c: total + value(c) == 15)
    rules.append(lambda c: total + value(c) == 31)
    if pile:
        rules.append(lambda c: rank(c) == pile[-1] and total + value(c) <= 31)
    else:
        rules.append(lambda c: rank(c) not in (5, 10, 11, 12, 0))
        rules.append(lambda c: rank(c) != 5)
    rules.append(lambda c: total + value(c) <= 31)
    for rule in rules:
        p = first(rule)
        if p is not None:
            return p
    return None


# ---------------------------------------------------------------- the referee's own rules
def card(r, s=1):
    """Card of run rank r (1 Ace .. 13 King) in suit s."""
    return (s - 1) * 13 + r


def self_test():
    """The referee's rules against worked cases; a referee that misjudges is worse than none."""
    A, J, Q, K = 1, 11, 12, 13
    bad = []
    peg = [  # ranks in play order (run ranks), expected (points, kind) for the last card
        ([5, 5], (2, 3)), ([5, 5, 5], (6, 2)), ([5, 5, 5, 5], (12, 1)), ([4, 6, 5], (3, 4)),
        ([3, 4, 4, 5], None), ([Q, K, A], (3, 4)), ([K, A, 2], None), ([J, Q, K, A], (4, 5)),
        ([A, 2, 3, 9], None), ([J, Q], None), ([2, 1, 3, 4], (4, 5)), ([7, 6, 5, 4, 3, 2, A], (7, 8)),
        ([A, 2, 3, 4, 5, 6, 7, 8], (8, 9)), ([5, 4, 5], None), ([K, Q, K], None), ([9, 9, 4, 3, 2], (3, 4)),
    ]
    for ranks, want in peg:
        got = pegging_extra([r % 13 for r in ranks])
        if got != want:
            bad.append(("pegging", ranks, want, got))
    show = [  # kept, starter, (total, 15s, pairs, runs, flush, nobs)
        ([card(5, 1), card(5, 2), card(5, 3), card(5, 4)], card(J, 1), (28, 16, 12, 0, 0, 0)),
        ([card(5, 1), card(5, 2), card(5, 3), card(J, 4)], card(5, 4), (29, 16, 12, 0, 0, 1)),
        ([card(A, 1), card(2, 2), card(3, 1), card(Q, 1)], card(K, 2), (10, 4, 0, 6, 0, 0)),
        ([2, 16, 30, 49], 22, (7, 4, 0, 3, 0, 0)),
        ([card(2, 1), card(4, 1), card(6, 1), card(8, 1)], card(K, 2), (4, 0, 0, 0, 4, 0)),
        ([card(2, 1), card(4, 1), card(6, 1), card(8, 2)], card(K, 1), (0, 0, 0, 0, 0, 0)),
        ([card(2, 1), card(4, 1), card(6, 1), card(3, 2)], card(K, 1), (7, 4, 0, 3, 0, 0)),
        ([card(2, 1), card(4, 1), card(6, 1), card(8, 1)], card(K, 1), (5, 0, 0, 0, 5, 0)),
        ([card(J, 3), card(2, 1), card(4, 2), card(6, 1)], card(A, 3), (3, 2, 0, 0, 0, 1)),
        ([card(J, 2), card(2, 1), card(4, 2), card(6, 1)], card(A, 3), (2, 2, 0, 0, 0, 0)),
        ([card(3, 1), card(4, 1), card(4, 2), card(5, 3)], card(9, 4), (8, 0, 2, 6, 0, 0)),
        ([card(3, 1), card(3, 2), card(4, 1), card(4, 2)], card(5, 3), (20, 4, 4, 12, 0, 0)),
        ([card(3, 1), card(4, 1), card(5, 1), card(6, 2)], card(6, 3), (16, 6, 2, 8, 0, 0)),
        ([card(A, 1), card(10, 2), card(J, 3), card(Q, 4)], card(K, 1), (5, 0, 0, 5, 0, 0)),
    ]
    for kept, starter, want in show:
        got = show_points(kept, starter)
        if got != want:
            bad.append(("show", kept, starter, want, got))
    play = [  # hand {position: card}, total, count (rank codes), expected position
        ({1: card(2), 2: card(6)}, 9, [9], 2), ({1: card(Q), 2: card(K)}, 21, [5, 6], 1),
        ({1: card(K), 2: card(5)}, 25, [5, 10, 0], 2), ({1: card(5), 2: card(10), 3: card(8)}, 0, [], 3),
        ({1: card(5), 2: card(J)}, 0, [], 2), ({2: card(5, 1), 4: card(5, 2)}, 0, [], 2),
        ({1: card(9), 3: card(4, 2)}, 20, [4, 6, 6, 4], 3),
    ]
    for hand, total, pile, want in play:
        got = computer_play(hand, total, pile)
        if got != want:
            bad.append(("play", hand, total, pile, want, got))
    discard = [  # hand, game type, expected positions
        ([card(6), card(10), card(3), card(5), card(3, 2), card(Q)], 1, (1, 5)),
        ([card(6), card(10), card(3), card(5), card(3, 2)], 2, (1, 0)),
        ([card(5, 1), card(5, 2), card(5, 3), card(5, 4), card(10)], 3, None),
    ]
    for hand, gtype, want in discard:
        got = computer_discard(hand, gtype)
        if got != want:
            bad.append(("discard", hand, gtype, want, got))
    formats = [("CMD_hegoes+3+", None), ("CMD_hegoes+3", 'missing "+" after the last field'),
               ("CMD_startround+", None), ("CMD_startround", 'no "+" after the command name'),
               ("CMD_mycards+1+2+1+5+2+7", None), ("CMD_mycards+1+2+1+5+2", "card list length does not match its count"),
               ("CMD_newplayerinfo+2+A+b", None), ("CMD_playcard+1+2+3+04+9+", "field '04' is not a plain decimal number"),
               ("CMD_justwatching+1+1", None), ("CMD_justwatching+1+1+", 'unexpected "+" after the last field')]
    for msg, want in formats:
        if format_error(msg) != want:
            bad.append(("format", msg, want, format_error(msg)))
    for b in bad:
        print("referee self-test wrong:", b)
    return not bad


# ---------------------------------------------------------------- wire format
# command -> (fields, ends with "+"); N number, S text without "+", T trailing text,
# C a card list (checked by hand), "" an empty body.
HOST_COMMANDS = {
    "CMD_sendlogininfo": ("N", False),
    "CMD_chat": ("T", False),
    "CMD_action": ("T", False),
    "CMD_newplayerinfo": ("NT", False),
    "CMD_havewrongversion": ("T", False),
    "CMD_wrongversion": ("", None),
    "CMD_existingplayers": ("NT", False),
    "CMD_playerdisconnected": ("NT", False),
    "CMD_startgame": ("SNN", True),
    "CMD_nextplayer": ("NN", True),
    "CMD_winner": ("NN", True),
    "CMD_full": ("", None),
    "CMD_justwatching": ("NN", False),
    "CMD_mycards": ("C", False),
    "CMD_startagain": ("", None),
    "CMD_startround": ("", None),
    "CMD_playergive": ("NNN", True),
    "CMD_needtwo": ("N", True),
    "CMD_setcrib": ("N", True),
    "CMD_gavecards": ("NNN", True),
    "CMD_turnover": ("NNNNNN", True),
    "CMD_toomuch": ("N", True),
    "CMD_playcard": ("NNNNN", True),
    "CMD_extra": ("NNNNN", True),
    "CMD_total31": ("NNNN", True),
    "CMD_total15": ("NNNN", True),
    "CMD_pegslast": ("NNNN", True),
    "CMD_pegsgo": ("NNNN", True),
    "CMD_hegoes": ("N", True),
    "CMD_endscore": ("N" * 16, True),
    "CMD_final": ("N", True),
    "CMD_loadstats": ("N" * 10, True),
    "CMD_theircards": ("NN", True),
    "CMD_middlecards": ("C", False),
    "CMD_playasound": ("NS", True),
}


def split_msg(msg):
    cmd, sep, body = msg.partition("+")
    return cmd, sep, body


def format_error(msg):
    """Why a message from the host breaks the command table, or None."""
    cmd, sep, body = split_msg(msg)
    if cmd not in HOST_COMMANDS:
        return "unknown command"
    if not sep:
        return 'no "+" after the command name'
    kinds, trailing = HOST_COMMANDS[cmd]
    if kinds == "":
        return None if body == "" else "body should be empty"
    if kinds == "C":
        fields = body.split("+")
        if not fields or not all(NUM.match(f) for f in fields):
            return 'card list fields must all be numbers, with no trailing "+"'
        if cmd == "CMD_mycards":
            ok = len(fields) >= 2 and len(fields) == 2 + 2 * int(fields[1])
        else:
            ok = len(fields) >= 3 and len(fields) == 3 + int(fields[2])
        return None if ok else "card list length does not match its count"
    if trailing:
        if not body.endswith("+"):
            return 'missing "+" after the last field'
        fields = body[:-1].split("+")
    else:
        if body.endswith("+") and "T" not in kinds:
            return 'unexpected "+" after the last field'
        fields = body.split("+", len(kinds) - 1) if "T" in kinds else body.split("+")
    if len(fields) != len(kinds):
        return "expected %d fields, got %d" % (len(kinds), len(fields))
    for kind, f in zip(kinds, fields):
        if kind == "N" and not NUM.match(f):
            return "field %r is not a plain decimal number" % f
        if kind == "S" and (f == "" or "+" in f):
            return "field %r is empty" % f
    return None


def nums(msg):
    """Numeric fields of a message (cmd, [ints])."""
    cmd, _, body = split_msg(msg)
    if body.endswith("+"):
        body = body[:-1]
    return cmd, [int(f) if NUM.match(f) else f for f in body.split("+")] if body else []


# ---------------------------------------------------------------- discrepancies
class Discrepancy(Exception):
    def __init__(self, stream, index, rule, expected=None, got=None):
        super().__init__(rule)
        self.stream, self.index, self.rule = stream, index, rule
        self.expected, self.got = expected, got


class GameRecord:
    """What one game produced: its set-up, the per-connection streams and what was found."""

    def __init__(self, number, cfg):
        self.number, self.cfg = number, cfg
        self.problems = []  # (Discrepancy, stream messages)
        self.unverified = collections.Counter()
        self.seen = collections.Counter()  # what was checked, to show the run covered it

    def add(self, problem, messages):
        self.problems.append((problem, messages))


# ---------------------------------------------------------------- the host model
class Model:
    """Replays one game from slot 1's messages and demands exactly what the host must send.

    Players' choices (which card, which discard) are taken from the stream; everything the
    host decides by itself is recomputed and compared. Hands of computer seats are learnt
    from their own played cards and from the show, so their choices are judged in hindsight.
    """

    def __init__(self, msgs, start, end, cfg, side, record):
        self.m, self.i, self.end = msgs, start, end
        self.cfg, self.side, self.rec = cfg, side, record
        self.own = 1
        self.connected = set(cfg["slots"])
        self.autoplay = set()
        self.scores = [0] * 5
        self.dealer = 0
        self.over = False
        self.round = -1
        self.rounds = split_rounds(msgs, start, end)
        self.lastplayer = 0
        self.pending = None
        self.catchups = []  # (slot, index of its CMD_newplayerinfo, expected catch-up, known hand, held, complete)

    # -- stream access
    def fail(self, rule, expected=None, got=None, index=None):
        raise Discrepancy("slot 1", self.i - 1 if index is None else index, rule, expected, got)

    def peek(self, k=0):
        return self.m[self.i + k] if self.i + k < self.end else None

    def take(self, what):
        if self.i >= self.end:
            raise Discrepancy("slot 1", self.end - 1, "stream ends (stall, close or lost message) where the host owes " + what, what, "nothing")
        msg = self.m[self.i]
        self.i += 1
        return msg

    def expect(self, text, rule):
        got = self.take(text)
        if got != text:
            self.fail(rule, text, got)

    def take_cmd(self, cmd, rule):
        got = self.take(cmd)
        c, f = nums(got) if format_error(got) is None else ("", [])
        if c != cmd:
            self.fail(rule, cmd + "+...", got)
        return got, f

    # -- scores
    def add(self, s, pts):
        self.scores[s] += pts
        if self.gtype == 4:
            self.scores[PARTNER[s]] = self.scores[s]

    def score_fields(self, s):
        p = PARTNER[s]
        return "%d+%d+%d+%d+" % (s, self.scores[s], p, self.scores[p])

    def checkforwin(self, s):
        if self.scores[s] > self.threshold:
            p = PARTNER[s] if self.gtype == 4 else 0
            self.rec.seen["winner during the %s" % ("show" if self.in_show else "play" if self.round_cards else "cut (heels)")] += 1
            self.expect("CMD_winner+%d+%d+" % (s, p), "a score above %d wins at once" % self.threshold)
            self.over = True
            return True
        return False

    def computer(self, s):
        return s not in self.connected or s in self.autoplay

    # -- the game
    def run(self):
        msg = self.take("CMD_startgame")
        cmd, _, body = split_msg(msg)
        if cmd != "CMD_startgame":
            self.fail("game starts with CMD_startgame", "CMD_startgame+...", msg)
        name, code, gtype = body[:-1].split("+")
        exp = "CMD_startgame+Ref+%s+%d+" % (self.cfg["points"], self.cfg["type"])
        if msg != exp:
            self.fail("CMD_startgame echoes name, points code and type", exp, msg)
        self.gtype = int(gtype)
        self.n = PLAYERS[self.gtype]
        self.threshold = 60 if code == "2" else 120
        self.start_round()
        while not self.over:
            self.wait_event()
        if self.i < self.end:
            self.i += 1
            self.fail("nothing may follow CMD_winner", "nothing", self.m[self.i - 1])

    def wait_event(self):
        msg = self.peek()
        if msg is None and self.cfg.get("replaced") and self.pending is None:
            self.over = True  # a new game replaced this one while the host waited for a player
            return
        if msg is None:
            self.take("the next step of the game")
        cmd, f = nums(msg) if msg.startswith("CMD_") and format_error(msg) is None else (msg, [])
        if cmd == "CMD_justwatching":
            self.i += 1
            self.justwatch(f)
            return
        if msg.startswith("CMD_chat+"):
            self.i += 1  # a relay between two steps of the game
            return
        if msg.startswith("CMD_playerdisconnected+"):
            self.i += 1
            self.left(msg)
            return
        if msg.startswith("CMD_newplayerinfo+"):
            self.i += 1
            self.joined(msg)
            return
        if self.phase in (1, 2):
            if cmd in ("CMD_setcrib", "CMD_gavecards") and f and f[0] in self.owed and not self.computer(f[0]):
                self.give(f[0])
                return
            if cmd == "CMD_needtwo" and self.gtype == 1 and f == [self.own] and self.own in self.owed:
                self.rec.seen["CMD_needtwo"] += 1
                self.i += 1
                return
            self.i += 1
            self.fail("during the discards only a discard of a seat that owes one may follow",
                      "CMD_setcrib/CMD_gavecards of seat in %s" % sorted(self.owed), msg)
        step = self.pending
        if step == 4:
            self.play_card(True)
        elif step == 2:
            self.expect("CMD_startagain+", "a go point or 31 with cards left starts a new count")
            self.pile, self.pile_cards, self.total = [], [], 0
            self.findplayer()
        elif step == 5:
            self.findplayer()
        elif step == 3:
            self.show()
        elif step == 1:
            self.start_round()
        elif cmd == "CMD_toomuch" and f == [self.own] and self.cur == self.own and self.yourmove.get(self.own):
            self.rec.seen["CMD_toomuch"] += 1
            self.i += 1
        else:
            self.play_card(False)

    def justwatch(self, f):
        seat, flag = f
        if seat not in (1, 2, 3, 4) or flag not in (1, 2):
            self.fail("CMD_justwatching names a seat 1-4 and 1 or 2")
        if flag == 2:
            self.autoplay.discard(seat)
            return
        self.autoplay.add(seat)
        if self.phase in (1, 2) and seat in self.owed:
            self.rec.seen["seat handed to the computer while it owes its discard"] += 1
            self.computer_give(seat)
        elif self.phase == 3 and seat == self.cur and self.yourmove.get(seat) and self.pending is None:
            self.rec.seen["seat handed to the computer on its turn"] += 1
            self.pending = 4

    def left(self, msg):
        """A player's connection closed: the computer takes the seat over."""
        seat = int(msg.split("+")[1])
        if msg != "CMD_playerdisconnected+%d+Player%d" % (seat, seat) or seat not in self.connected or seat == self.own:
            self.fail("CMD_playerdisconnected names the slot that left and its name", None, msg)
        self.rec.seen["a player left during the game"] += 1
        self.connected.discard(seat)
        self.autoplay.discard(seat)
        if seat <= self.n:
            if self.phase in (1, 2) and seat in self.owed:
                self.dealt[seat] = None  # its connection is gone, so where the discard came from is learnt at the show
                self.computer_give(seat)
            elif self.phase == 3 and seat == self.cur and self.yourmove.get(seat):
                self.pending = 4

    def joined(self, msg):
        """Someone took a free slot during the game: work out what must bring it up to date."""
        seat = int(msg.split("+")[1])
        if msg != "CMD_newplayerinfo+%d+Player%d" % (seat, seat) or seat in self.connected:
            self.fail("a new player takes a free slot", None, msg)
        self.rec.seen["a player joined during the game"] += 1
        self.connected.add(seat)
        if self.pending == 4 and self.cur == seat:
            self.pending = None  # the seat has a player again; the computer no longer moves for it
        sc = self.scores
        exp = ["CMD_loadstats+%d+%d+%d+%d+%d+%d+%d+%d+%d+%d+" % (
            seat, self.gtype, self.threshold, self.phase, self.dealer, self.cur, sc[1], sc[2], sc[3], sc[4])]
        if self.phase == 3 and self.pile:
            # The count as rank codes (a King cannot be told from an empty place, so a count of
            # Kings alone is not sent at all), or as full card numbers.
            codes = [r for r in self.pile if r]
            exp.append(("middlecards", self.starter, self.total, codes, list(self.pile_cards)))
        for s in range(1, 5):
            if s == seat:
                if self.held.get(s):
                    exp.append(("mycards", s))
                if self.phase == 1 or (self.phase == 2 and s in self.owed):
                    exp.append("CMD_playergive+%d+%d+%d+" % (seat, self.dealer, self.phase))
                if self.phase == 3 and self.cur == s:
                    exp.append("CMD_nextplayer+%d+%d+" % (s, self.phase))
            elif self.held.get(s):
                exp.append("CMD_theircards+%d+%d+" % (s, self.held[s]))
        self.catchups.append((seat, self.i - 1, exp, {p: c for p, c in self.rem.get(seat, {}).items()},
                              self.held.get(seat, 0), self.complete(seat) if seat in self.rem else False,
                              sorted(self.connected - {seat})))

    # -- a round
    def start_round(self):
        self.expect("CMD_startround+", "a round begins with CMD_startround")
        self.round += 1
        info = self.rounds[self.round] if self.round < len(self.rounds) else RoundInfo()
        self.info = info
        self.pending = None
        self.in_show = False
        self.dealer = next_seat(self.gtype, self.dealer) if self.dealer else 1
        self.phase = 1 if self.gtype == 1 else 2
        self.pile, self.pile_cards, self.total = [], [], 0
        self.round_cards = 0
        self.yourmove = {}
        self.cur = self.dealer
        self.starter = None
        k = DEALT[self.gtype]
        # What is known of each seat's hand: dealt cards by position when one of our clients
        # holds the seat, else only the cards it plays in this round.
        self.dealt, self.rem, self.held, self.gave = {}, {}, {}, {}
        for s in range(1, self.n + 1):
            d = self.side.get((self.round, s))
            self.dealt[s] = dict(d) if d else None
            self.held[s] = k
        got, f = self.take_cmd("CMD_mycards", "slot 1 receives its cards right after CMD_startround")
        cards = f[3::2]
        if f[0] != self.own or f[1] != k or f[2::2] != list(range(1, k + 1)) or \
                len(set(cards)) != k or not all(1 <= c <= 52 for c in cards):
            self.fail("CMD_mycards carries the seat, then %d different cards at positions 1-%d in order" % (k, k), None, got)
        self.expect("CMD_playergive+%d+%d+%d+" % (self.own, self.dealer, self.phase),
                    "the discards open with CMD_playergive to every connection")
        self.owed = set(range(1, self.n + 1))
        for s in range(1, 5):
            if s in self.owed and self.computer(s):
                self.computer_give(s)

    def computer_give(self, s):
        self.give(s)
        pos = self.gave.get(s)
        if self.dealt[s] and pos:
            hand = [self.dealt[s][p] for p in range(1, DEALT[self.gtype] + 1)]
            want = computer_discard(hand, self.gtype)
            self.rec.seen["computer discard checked (hand known)"] += 1
            if want is None:
                self.rec.unverified["random discard (any pair allowed)"] += 1
            elif want != pos:
                self.soft("computer discard of seat %d from %s" % (s, hand), want, pos)

    def soft(self, rule, expected, got):
        self.rec.add(Discrepancy("slot 1", self.i - 1, rule, expected, got), self.m)

    def give(self, s):
        if s == self.own:
            got, f = self.take_cmd("CMD_gavecards", "a seat's own connection receives CMD_gavecards for its discard")
            if f[0] != s:
                self.fail("CMD_gavecards names the giving seat", s, got)
            pos = (f[1], f[2])
        else:
            self.expect("CMD_setcrib+%d+" % s, "the other connections learn of seat %d's discard in order" % s)
            pos = self.side.get(("gave", self.round, s))
        if pos:
            p1, p2 = pos
            k = DEALT[self.gtype]
            if not (1 <= p1 <= k) or (self.gtype == 1 and not (1 <= p2 <= k and p2 != p1)) or (self.gtype != 1 and p2 != 0):
                self.fail("a discard gives %s different positions of the hand" % ("two" if self.gtype == 1 else "one"), None, pos)
            self.gave[s] = pos
        self.owed.discard(s)
        self.held[s] = 4
        if not self.owed:
            self.turnover()

    def turnover(self):
        self.phase = 3
        for s in range(1, self.n + 1):
            if self.dealt[s] is not None:
                gave = self.gave.get(s)
                if gave is None:
                    self.fail("referee lost seat %d's discard" % s)
                self.rem[s] = {p: c for p, c in self.dealt[s].items() if p not in gave}
            else:
                self.rem[s] = dict(self.info.played.get(s, {}))
        got, f = self.take_cmd("CMD_turnover", "the starter is cut once every discard is in")
        starter = f[0]
        if not 1 <= starter <= 52:
            self.fail("the starter is a card 1-52", None, got)
        self.starter = starter
        heels = 2 if rank(starter) == 11 else 0
        if heels:
            self.rec.seen["heels"] += 1
            self.add(self.dealer, 2)
        d, p = self.dealer, PARTNER[self.dealer]
        exp = "CMD_turnover+%d+%d+%d+%d+%d+%d+" % (starter, heels, d, self.scores[d], p, self.scores[p])
        if got != exp:
            self.fail("CMD_turnover: starter, heels (2 for a Jack), dealer, dealer's score, partner, partner's score", exp, got)
        self.cur = self.dealer
        self.findplayer()

    def complete(self, s):
        return len(self.rem[s]) == self.held[s]

    def fits(self, s):
        """True/False whether seat s holds a card that fits; None when its hand is unknown."""
        if self.held[s] and self.total <= 21:
            return True
        if any(self.total + value(c) <= 31 for c in self.rem[s].values()):
            return True
        return False if self.complete(s) else None

    def findplayer(self):
        while True:
            for s in range(1, 5):
                if self.scores[s] >= self.threshold and self.checkforwin(s):
                    return
            self.cur = next_seat(self.gtype, self.cur)
            if self.held[self.cur] == 0 and self.cur != self.lastplayer:
                continue
            break
        s = self.cur
        can = self.fits(s)
        if can is None:
            nxt = self.peek() or ""
            can = nxt.startswith("CMD_nextplayer+")
            self.rec.unverified["go decision with an unknown hand"] += 1
        if s == self.lastplayer and not can:
            self.add(s, 1)
            self.rec.seen["go point"] += 1
            self.expect("CMD_pegsgo+" + self.score_fields(s), "the last player to play pegs 1 for the go")
            if self.checkforwin(s):
                return
            self.pending = 2
        elif not can:
            self.rec.seen["says go"] += 1
            self.expect("CMD_hegoes+%d+" % s, "a seat with cards but none that fits says go")
            self.pending = 5
        else:
            self.yourmove[s] = True
            self.expect("CMD_nextplayer+%d+3+" % s, "the turn goes to the next seat that can play")
            self.pending = 4 if self.computer(s) else None

    def play_card(self, by_computer):
        s = self.cur
        msg = self.peek()
        j = 1 if msg and msg.startswith("CMD_extra+") else 0
        pc = self.peek(j)
        if pc is None or not pc.startswith("CMD_playcard+") or format_error(pc):
            self.i += j + 1
            who = "the computer's card for seat %d" % s if by_computer else "a card from seat %d (waiting for it)" % s
            self.fail("expected " + who, "[CMD_extra] CMD_playcard+%d+..." % s, pc)
        _, (seat, pos, seq, card, total) = nums(pc)
        if seat != s or not self.yourmove.get(s):
            self.i += j + 1
            self.fail("only the seat whose turn it is may play (turn: seat %d)" % s, None, pc)
        if pos in self.rem[s] and self.rem[s][pos] != card:
            self.i += j + 1
            self.fail("CMD_playcard names the card held at that position", self.rem[s][pos], pc)
        if pos not in self.rem[s]:
            self.i += j + 1
            self.fail("a card is played from a position that holds one", sorted(self.rem[s].items()), pc)
        v = value(card)
        if self.total + v > 31:
            self.i += j + 1
            self.fail("a card that passes 31 is refused", "CMD_toomuch / another card", pc)
        if by_computer:
            if self.complete(s):
                self.rec.seen["computer play checked"] += 1
                want = computer_play(self.rem[s], self.total, self.pile)
                if want != pos:
                    self.soft("computer play of seat %d at total %d, count %s, hand %s" %
                              (s, self.total, self.pile, sorted(self.rem[s].items())), want, pos)
            else:
                self.rec.unverified["computer play with an unknown hand"] += 1
        self.yourmove[s] = False
        self.round_cards += 1
        self.pile.append(rank(card))
        self.pile_cards.append(card)
        extra = pegging_extra(self.pile)
        if extra:
            self.rec.seen["pegging kind %d" % extra[1]] += 1
            self.add(s, extra[0])
            p = PARTNER[s]
            self.expect("CMD_extra+%d+%d+%d+%d+%d+" % (s, self.scores[s], extra[1], p, self.scores[p]),
                        "a pair or run is pegged before its card (count %s)" % self.pile)
        elif j:
            self.i += 1
            self.fail("no pair or run in count %s" % self.pile, "nothing", msg)
        self.total += v
        self.expect("CMD_playcard+%d+%d+%d+%d+%d+" % (s, pos, len(self.pile), card, self.total),
                    "CMD_playcard: seat, position, cards in the count, card, new total")
        del self.rem[s][pos]
        self.held[s] -= 1
        self.lastplayer = s
        nocards = not any(self.held[x] for x in range(1, self.n + 1))
        if self.total == 31:
            self.rec.seen["31"] += 1
            self.add(s, 2)
            self.expect("CMD_total31+" + self.score_fields(s), "31 pegs 2")
            if self.checkforwin(s):
                return
            self.pending = 3 if nocards else 2
            return
        if self.total == 15:
            self.rec.seen["15"] += 1
            self.add(s, 2)
            self.expect("CMD_total15+" + self.score_fields(s), "15 pegs 2")
            if self.checkforwin(s):
                return
        if nocards:
            self.rec.seen["last card"] += 1
            self.add(s, 1)
            self.expect("CMD_pegslast+" + self.score_fields(s), "the last card of the round pegs 1")
            if self.checkforwin(s):
                return
            self.pending = 3
            return
        self.pending = None
        self.findplayer()

    def show(self):
        self.expect("CMD_final+%d+" % self.own, "the show opens with CMD_final (slot 1 may press Done)")
        self.in_show = True
        self.pending = None
        info = self.info
        for s in show_order(self.gtype, self.dealer):
            got, f = self.take_cmd("CMD_endscore", "seat %d is shown next" % s)
            kept, starter = f[11:15], f[15] if len(f) == 16 else None
            if f[:2] != [self.dealer, s] or starter != self.starter:
                self.fail("CMD_endscore of seat %d in show order, five cards ending with the starter %s" % (s, self.starter), None, got)
            known = [c for _, c in sorted(self.shown_hand(s).items())]
            if kept != known:
                self.fail("the shown hand is seat %d's four kept cards in hand order" % s, known, got)
            pts = show_points(kept, starter)
            crib_pts = None
            if s == self.dealer:
                crib = self.peek() or ""
                cc, cf = nums(crib) if crib.startswith("CMD_endscore+") and not format_error(crib) else ("", [])
                if len(cf) != 16:
                    self.i += 1
                    self.fail("the crib is shown right after the dealer's hand", "CMD_endscore+%d+5+..." % s, crib)
                crib_cards = cf[11:15]
                self.check_crib(crib_cards)
                crib_pts = show_points(crib_cards, starter)
            self.add(s, pts[0] + (crib_pts[0] if crib_pts else 0))
            p = PARTNER[s]
            exp = "CMD_endscore+%d+%d+%d+%d+%d+%s+%s+" % (
                self.dealer, s, self.scores[s], p, self.scores[p],
                "+".join(map(str, pts)), "+".join(map(str, kept + [starter])))
            if got != exp:
                self.fail("show count of seat %d (score, partner, total, 15s, pairs, runs, flush, nobs)" % s, exp, got)
            if crib_pts:
                exp = "CMD_endscore+%d+5+0+0+0+%s+%s+" % (self.dealer, "+".join(map(str, crib_pts)),
                                                           "+".join(map(str, crib_cards + [starter])))
                self.expect(exp, "show count of the crib")
            if self.checkforwin(s):
                return
        self.rec.seen["show counted"] += 1
        self.check_round_cards()
        self.pending = 1

    def shown_hand(self, s):
        if self.dealt[s] is not None:
            return {p: c for p, c in self.dealt[s].items() if p not in self.gave[s]}
        return self.info.played.get(s, {})

    def check_crib(self, crib):
        """Crib place s holds seat s's discard (two players: places s and s + 2)."""
        self.crib = crib
        for s in range(1, self.n + 1):
            places = (s, s + 2) if self.gtype == 1 else (s,)
            if self.dealt[s] is not None:
                exp = [self.dealt[s][p] for p in self.gave[s] if p]
                got = [crib[x - 1] for x in places]
                if exp != got:
                    self.i += 1
                    self.fail("crib places %s hold seat %d's discards in the order given" % (places, s), exp, got)
            else:
                played = self.info.played.get(s, {})
                free = [p for p in range(1, DEALT[self.gtype] + 1) if p not in played]
                given = [crib[x - 1] for x in places]
                if len(played) != 4 or len(free) != len(given):
                    self.rec.unverified["computer discard (hand not revealed)"] += 1
                    continue
                ok = False
                layouts = [free] if len(free) == 1 else [free, free[::-1]]
                self.rec.seen["computer discard checked from the show"] += 1
                for lay in layouts:
                    hand = dict(played)
                    hand.update(zip(lay, given))
                    want = computer_discard([hand[p] for p in sorted(hand)], self.gtype)
                    if want is None or list(want[:len(given)]) == lay:
                        ok = True
                if self.gtype == 1:
                    self.rec.unverified["two-card computer discard, order of the two positions unknown"] += 1
                if not ok:
                    self.soft("computer discard of seat %d: kept %s, gave %s" % (s, sorted(played.items()), given),
                              "a discard by the rules", given)

    def check_round_cards(self):
        cards = list(self.crib) + [self.starter]
        for s in range(1, self.n + 1):
            cards += list(self.shown_hand(s).values())
        if len(set(cards)) != len(cards) or not all(1 <= c <= 52 for c in cards):
            self.fail("every card of a round is a different card 1-52", None, sorted(cards))


class RoundInfo:
    def __init__(self):
        self.played = collections.defaultdict(dict)


def split_rounds(msgs, start, end):
    """Per round, the cards each seat played by position (learnt in hindsight)."""
    rounds = []
    for k in range(start, end):
        m = msgs[k]
        if m == "CMD_startround+":
            rounds.append(RoundInfo())
        elif m.startswith("CMD_playcard+") and rounds and format_error(m) is None:
            _, (s, pos, _, card, _) = nums(m)
            if pos in rounds[-1].played[s] and rounds[-1].played[s][pos] != card:
                raise Discrepancy("slot 1", k, "a hand position is played twice in one round", None, m)
            rounds[-1].played[s][pos] = card
    return rounds


def normalize(msgs):
    """A connection's messages with the per-connection differences taken out."""
    out = []
    for m in msgs:
        cmd = m.split("+", 1)[0]
        if cmd in ("CMD_mycards", "CMD_toomuch", "CMD_needtwo"):
            continue
        if cmd == "CMD_gavecards":
            out.append("CMD_setcrib+%s+" % m.split("+")[1])
        elif cmd == "CMD_playergive":
            out.append("CMD_playergive+*+" + m.split("+", 2)[2])
        elif cmd == "CMD_final":
            out.append("CMD_final+*")
        else:
            out.append(m)
    return out


# ---------------------------------------------------------------- transport
class Loop:
    def __init__(self):
        self.sel = selectors.DefaultSelector()
        self.timers = []
        self.seq = itertools.count()

    def at(self, delay, fn):
        heapq.heappush(self.timers, (time.monotonic() + delay, next(self.seq), fn))

    def step(self, timeout):
        now = time.monotonic()
        if self.timers:
            timeout = max(0.0, min(timeout, self.timers[0][0] - now))
        for key, _ in self.sel.select(timeout):
            key.data.readable()
        now = time.monotonic()
        while self.timers and self.timers[0][0] <= now:
            _, _, fn = heapq.heappop(self.timers)
            fn()


class Conn:
    def __init__(self, loop, port, driver):
        self.loop, self.driver = loop, driver
        self.sock = socket.create_connection(("127.0.0.1", port))
        self.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.buf = b""
        self.msgs = []
        self.slot = None
        self.closed = False
        self.agent = None
        loop.sel.register(self.sock, selectors.EVENT_READ, self)

    def readable(self):
        try:
            data = self.sock.recv(65536)
        except OSError:
            data = b""
        if not data:
            self.closed = True
            self.loop.sel.unregister(self.sock)
            self.driver.closed(self)
            return
        self.buf += data
        while END in self.buf:
            raw, self.buf = self.buf.split(END, 1)
            msg = raw.decode("latin-1")
            self.msgs.append(msg)
            self.driver.received(self, msg)

    def send(self, text, extra=b""):
        if not self.closed:
            self.sock.sendall(text.encode("latin-1") + END + extra)

    def close(self):
        if not self.closed:
            self.closed = True
            self.loop.sel.unregister(self.sock)
        self.sock.close()


class Host:
    def __init__(self, binary, speed):
        self.proc = subprocess.Popen([binary, "--port", "0", "--speed", str(speed)],
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        first = self.proc.stdout.readline().decode("latin-1", "replace")
        if not first.startswith("Listening on ") or not first.split()[-1].isdigit():
            raise RuntimeError("host did not start: %r" % first)
        self.port = int(first.split()[-1])
        self.out = []
        self.err = []
        for pipe, sink in ((self.proc.stdout, self.out), (self.proc.stderr, self.err)):
            threading.Thread(target=self._drain, args=(pipe, sink), daemon=True).start()

    @staticmethod
    def _drain(pipe, sink):
        for line in pipe:
            sink.append(line.decode("latin-1", "replace").rstrip("\n"))

    def stop(self):
        self.proc.terminate()
        try:
            return self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            return self.proc.wait()


# ---------------------------------------------------------------- players
class Agent:
    """A client that plays its own seat with random choices and a few illegal attempts."""

    def __init__(self, driver, conn, rnd):
        self.d, self.c, self.r = driver, conn, rnd
        self.gtype = None
        self.armed = None

    def arm(self, gtype, auto, side):
        """The next CMD_startgame begins a game of this type; auto hands the seat to the computer."""
        self.armed = (gtype, auto, side)

    def start(self):
        self.gtype, self.auto, self.side = self.armed
        self.armed = None
        self.hand = {}
        self.total = 0
        self.waiting = None  # (answer expected, what to do when it comes)
        self.round = -1
        self.catchup = False
        if self.auto:
            self.c.send("CMD_justwatch+%d+1" % self.slot)

    def join(self, gtype, round_index):
        """A player taking a free seat during a game: it learns its hand from the catch-up."""
        self.armed = (gtype, False, self.d.side)
        self.start()
        self.round = round_index
        self.catchup = True  # until the next round: no tricks, and the count may hide Kings

    @property
    def slot(self):
        return self.c.slot

    def seated(self):
        return self.gtype is not None and self.slot <= PLAYERS[self.gtype]

    def problem(self, rule, expected, got):
        self.d.problem(Discrepancy("slot %d" % self.slot, len(self.c.msgs) - 1, rule, expected, got), self.c.msgs)

    def on_message(self, msg):
        if msg.startswith("CMD_startgame+") and self.armed:
            self.start()
            return
        if self.gtype is None or format_error(msg):
            return
        cmd = msg.split("+", 1)[0]
        if set(HOST_COMMANDS[cmd][0]) & set("ST"):
            return
        cmd, f = nums(msg)
        if self.waiting and cmd == self.waiting[0]:
            self.d.seen(cmd + " answered a refused move")
            if f != [self.slot]:
                self.problem("%s names the seat that tried" % cmd, "%s+%d+" % (cmd, self.slot), msg)
            action = self.waiting[1]
            self.waiting = None
            self.d.loop.at(self.r.random() * 0.003, action)
            return
        if cmd in ("CMD_toomuch", "CMD_needtwo"):
            self.problem("%s only answers an attempt of this seat" % cmd, "no message", msg)
            return
        if self.waiting and self.waiting[0] == "CMD_toomuch":
            self.problem("a card past 31 is answered with CMD_toomuch to its seat", "CMD_toomuch+%d+" % self.slot, msg)
            self.waiting = None
        if cmd == "CMD_startround":
            self.round += 1
            self.hand, self.total = {}, 0
            self.catchup = False
        elif cmd == "CMD_mycards":
            self.hand = dict(zip(f[2::2], f[3::2]))
            if not self.catchup:
                self.side[(self.round, f[0])] = dict(self.hand)
        elif cmd == "CMD_middlecards":
            self.total = f[1]
        elif cmd == "CMD_justwatching" and f[0] == self.slot:
            self.auto = f[1] == 1
        elif cmd == "CMD_gavecards" and f[0] == self.slot:
            self.side[("gave", self.round, self.slot)] = (f[1], f[2])
            for p in f[1:3]:
                self.hand.pop(p, None)
        elif cmd == "CMD_playcard":
            self.total = f[4]
            if f[0] == self.slot:
                self.hand.pop(f[1], None)
        elif cmd == "CMD_startagain":
            self.total = 0
        elif cmd == "CMD_playergive" and self.seated() and not self.auto:
            self.d.loop.at(self.r.random() * 0.004, self.discard)
        elif cmd == "CMD_nextplayer" and f[0] == self.slot and not self.auto:
            self.d.loop.at(self.r.random() * 0.004, self.play)
        elif cmd == "CMD_final" and f and f[0] == self.slot and self.r.random() < 0.6:
            self.d.loop.at(self.r.random() * 0.02, lambda: self.c.send("CMD_clickdone+%d+" % self.slot))
            if self.r.random() < 0.1:
                self.d.loop.at(0.021, lambda: self.c.send("CMD_clickdone+%d+" % self.slot))

    def discard(self):
        if self.auto or not self.hand:
            return
        s, r = self.slot, self.r
        if self.d.leave_plan and s >= 2 and r.random() < 0.1:
            self.d.leave(self)  # the computer gives for the seat at once
            return
        if r.random() < 0.03:
            self.c.send("CMD_justwatch+%d+1" % s)  # the computer gives for us at once
            self.auto = True
            return
        if r.random() < 0.1:
            self.d.seen("ignored: a card during the discards")
            self.c.send("CMD_playcard+%d+%d+" % (s, r.choice(sorted(self.hand))))  # not the play yet: ignored
        pos = r.sample(sorted(self.hand), 2 if self.gtype == 1 else 1)
        if self.gtype == 1 and r.random() < 0.15:
            self.waiting = ("CMD_needtwo", lambda: self.c.send("CMD_sendcard+%d+%d+%d+" % (s, pos[0], pos[1])))
            self.c.send("CMD_sendcard+%d+%d+0+" % (s, pos[0]))
            return
        self.c.send("CMD_sendcard+%d+%d+%d+" % (s, pos[0], pos[1] if self.gtype == 1 else 0))

    def play(self, plain=False):
        if self.auto or not self.hand:
            return
        s, r = self.slot, self.r
        if self.catchup:
            # A count of Kings alone does not show in the catch-up, so play the lowest card.
            self.c.send("CMD_playcard+%d+%d+" % (s, min(self.hand, key=lambda p: (value(self.hand[p]), p))))
            return
        if not plain and self.d.restart_plan and r.random() < 0.1:
            self.d.replace_game()
            return
        if not plain and self.d.leave_plan and s >= 2 and r.random() < 0.25:
            self.d.leave(self)
            return
        if not plain and self.d.rejoin_slot and r.random() < 0.5:
            self.d.rejoin(lambda: self.play(plain=True))
            return
        watching = [a for a in self.d.agents if a is not self and a.auto and a.seated()]
        if not plain and watching and r.random() < 0.1:
            # A player who let the computer play takes the seat back while the host waits for us.
            o = r.choice(watching)
            self.d.seen("a seat taken back from the computer")
            o.c.send("CMD_justwatch+%d+2" % o.slot)
            relay = "CMD_justwatching+%d+2" % o.slot
            mark = len(self.c.msgs)

            def poll():
                if relay in self.c.msgs[mark:] or self.c.closed:
                    self.play(plain=True)
                else:
                    self.d.loop.at(0.002, poll)
            poll()
            return
        fit = [p for p, c in sorted(self.hand.items()) if self.total + value(c) <= 31]
        over = [p for p, c in sorted(self.hand.items()) if self.total + value(c) > 31]
        if not fit:
            self.problem("the turn is given only to a seat with a card that fits", "a fitting card", sorted(self.hand.values()))
            return
        real = "CMD_playcard+%d+%d+" % (s, r.choice(fit))
        if plain:
            self.c.send(real)
            return
        if r.random() < 0.02 and not self.d.justwatched_midgame:
            self.d.justwatched_midgame = True
            self.c.send("CMD_justwatch+%d+1" % s)  # the computer plays this card
            self.auto = True
            return
        if r.random() < 0.05:
            self.d.seen("ignored: Done during the play")
            self.c.send("CMD_clickdone+%d+" % s)  # not after a show: ignored
        if r.random() < 0.05:
            self.d.seen("ignored: a discard during the play")
            self.c.send("CMD_sendcard+%d+1+2+" % s)  # discards are over: ignored
        empty = [p for p in range(1, 7) if p not in self.hand]
        if empty and r.random() < 0.1:
            self.d.seen("ignored: a card from an empty position")
            self.c.send("CMD_playcard+%d+%d+" % (s, r.choice(empty)))  # empty position: ignored
        if over and r.random() < 0.25:
            self.waiting = ("CMD_toomuch", lambda: self.c.send(real))
            self.c.send("CMD_playcard+%d+%d+" % (s, r.choice(over)))
            return
        others = [a for a in self.d.agents if a is not self]
        if others and r.random() < 0.1:
            # Another connection tries a card while it is not its turn; it must be ignored.
            # A chat line sent after it tells when the host has handled it, however busy the machine.
            o = r.choice(others)
            self.d.seen("ignored: a card out of turn")
            marker = "marker %d" % next(self.d.markers)
            o.c.send("CMD_playcard+%d+%d+" % (o.slot, r.randint(1, 6)))
            o.c.send("CMD_chat+%d+%s|clBlack" % (o.slot, marker))
            relay = "CMD_chat+Player%d chats: %s|clBlack" % (o.slot, marker)
            mark = len(self.c.msgs)

            def poll():
                if relay in self.c.msgs[mark:] or self.c.closed:
                    self.c.send(real)
                else:
                    self.d.loop.at(0.002, poll)
            poll()
            return
        self.c.send(real)


# ---------------------------------------------------------------- driver
class Driver:
    def __init__(self, args):
        self.args = args
        self.rnd = random.Random(args.seed)
        self.loop = Loop()
        self.records = []
        self.side = {}
        self.agents = []
        self.conns = []
        self.gone = []
        self.primary = None
        self.markers = itertools.count(1)
        self.current = None
        self.justwatched_midgame = False
        self.leave_plan = False
        self.restart_plan = False
        self.restart = None
        self.ends = None
        self.rejoin_slot = None

    # -- callbacks from connections
    def received(self, conn, msg):
        err = format_error(msg)
        if err and self.current:
            self.problem(Discrepancy("slot %s" % conn.slot, len(conn.msgs) - 1, "message format: " + err, None, msg), conn.msgs)
        if conn.slot is None and msg.startswith("CMD_sendlogininfo+"):
            conn.slot = int(msg.split("+")[1])
            if getattr(conn, "joining", False):
                conn.send("CMD_logininfo+%d+%s+Player%d" % (conn.slot, VERSION, conn.slot), END)
        self.last_activity = time.monotonic()
        if conn.agent:
            conn.agent.on_message(msg)
        if conn is self.primary and msg.startswith("CMD_winner+") and not err:
            self.loop.at(0.08, self.finish_game)

    def closed(self, conn):
        if self.current and not self.stopping:
            self.problem(Discrepancy("slot %s" % conn.slot, len(conn.msgs) - 1, "the host closed the connection"), conn.msgs)
            self.game_done = True

    def seen(self, what):
        if self.current:
            self.current.seen[what] += 1

    def problem(self, d, msgs):
        if self.current:
            self.current.add(d, list(msgs))

    # -- a batch: one host process, a fixed set of connections, several games
    def run(self):
        games = self.args.games
        modes = ["watcher", "players"] if self.args.mode == "both" else [self.args.mode]
        if not self.args.no_session:
            self.session()
        n = 0
        for b in itertools.count():
            if n >= games:
                break
            mode = modes[b % len(modes)]
            batch = min(games - n, self.rnd.randint(1, 4))
            before = len(self.records)
            self.batch(mode, batch, n)
            n += max(1, sum(1 for r in self.records[before:] if r.number))  # a broken batch leaves games over
        return self.report()

    def batch(self, mode, count, first_number):
        # A slower pace now and then leaves the players time to press Done before the next round.
        speed = self.args.speed or (4 if mode == "players" and self.rnd.random() < 0.25 else 1)
        self.speed = speed
        host = Host(self.args.host_bin, speed)
        self.stopping = False
        nslots = 1 if mode == "watcher" else self.rnd.choice([1, 2, 2, 3, 3, 4, 4, 4, 5])
        conns = self.conns = []
        self.port = host.port
        try:
            for k in range(nslots):
                c = Conn(self.loop, host.port, self)
                self.primary = conns[0] if conns else c
                conns.append(c)
                self.wait(lambda: c.slot is not None, 5, "CMD_sendlogininfo")
                if c.slot != k + 1:
                    raise RuntimeError("connection %d was given slot %s" % (k + 1, c.slot))
                c.send("CMD_logininfo+%d+%s+Player%d" % (c.slot, VERSION, c.slot), END)
                self.wait(lambda: "CMD_newplayerinfo+%d+Player%d" % (c.slot, c.slot) in c.msgs, 5, "log-in")
            last = "CMD_newplayerinfo+%d+Player%d" % (nslots, nslots)
            self.wait(lambda: all(last in c.msgs for c in conns), 5, "log-ins")
            self.check_logins(conns)
            self.agents = []
            for c in conns:
                c.agent = Agent(self, c, random.Random(self.rnd.random()))
                self.agents.append(c.agent)
            self.restart = None
            for g in range(count):
                if self.restart:
                    cfg, side, starts = self.restart
                    self.restart = None
                else:
                    cfg, side, starts = self.new_cfg(mode), {}, None
                self.play_game(first_number + g + 1, cfg, side, starts)
                if self.game_broken:
                    break
        except (RuntimeError, OSError) as e:
            rec = self.current or GameRecord(first_number + 1, {"mode": mode})
            rec.add(Discrepancy("set-up", 0, "could not run the batch: %s" % e), [])
            if rec not in self.records:
                self.records.append(rec)
        finally:
            self.stopping = True
            for c in self.conns + self.gone:
                c.close()
            self.gone = []
            code = host.stop()
            time.sleep(0.05)
            if self.records:
                rec = self.records[-1]
                if host.err:
                    rec.add(Discrepancy("host stderr", 0, "the host reported errors", "nothing", host.err[:5]), [])
                if code != 0 and code != -15:
                    rec.add(Discrepancy("host", 0, "the host exited with status %s" % code, 0, code), [])
            self.current = None

    def check_logins(self, conns, total=None):
        """Each table hears its own slot, its own name, the players before it, then later arrivals."""
        for c in conns:
            k = c.slot
            want = ["CMD_sendlogininfo+%d" % k, "CMD_newplayerinfo+%d+Player%d" % (k, k)]
            want += ["CMD_existingplayers+%d+Player%d" % (i, i) for i in range(1, k)]
            want += ["CMD_newplayerinfo+%d+Player%d" % (i, i) for i in range(k + 1, (total or len(conns)) + 1)]
            if c.msgs[:len(want)] != want:
                rec = GameRecord(0, {"mode": "log-in", "slots": len(conns)})
                rec.add(Discrepancy("slot %d" % k, None, "log-in messages", want, c.msgs), [])
                self.records.append(rec)

    def wait(self, pred, timeout, what):
        end = time.monotonic() + timeout
        while not pred():
            if time.monotonic() > end:
                raise RuntimeError("timed out waiting for " + what)
            self.loop.step(0.05)

    def new_cfg(self, mode):
        gtype = self.rnd.randint(1, 4)
        points = self.rnd.choice("12")
        if mode == "watcher":
            auto = {1}
        else:
            auto = {c.slot for c in self.conns if c.slot <= PLAYERS[gtype] and self.rnd.random() < 0.3}
        return {"mode": mode, "type": gtype, "points": points, "slots": [c.slot for c in self.conns],
                "autoplay": sorted(auto), "speed": self.speed}

    def play_game(self, number, cfg, side, starts):
        """One game; starts is given when the game was already begun by replacing the one before."""
        conns = self.conns
        rec = GameRecord(number, cfg)
        self.records.append(rec)
        self.current = rec
        self.side = side
        self.game_done = False
        self.game_broken = False
        self.justwatched_midgame = self.rnd.random() < 0.7  # a mid-game hand-over in about 30% of games
        self.leave_plan = cfg["mode"] == "players" and self.rnd.random() < 0.25
        self.rejoin_slot = None
        self.restart_plan = cfg["mode"] == "players" and self.rnd.random() < 0.08
        self.game_conns = list(conns)
        self.ends = None
        if starts is None:
            starts = {c: len(c.msgs) for c in conns}
            for c in conns:
                c.agent.arm(cfg["type"], c.slot in cfg["autoplay"], side)
            self.primary.send("CMD_startgame+Ref+%s+%d+" % (cfg["points"], cfg["type"]))
        self.game_start = starts[self.primary]
        self.last_activity = time.monotonic()
        while not self.game_done:
            self.loop.step(0.05)
            if time.monotonic() - self.last_activity > self.args.stall:
                rec.add(Discrepancy("slot 1", len(self.primary.msgs) - 1,
                                    "no message for %.0f s: the game stalled" % self.args.stall), self.primary.msgs)
                self.game_broken = True
                break
            if any(c.closed for c in self.conns):
                self.game_broken = True
                break
        if not self.restart:
            for c in self.conns:
                c.agent.gtype = None
        self.check_game(rec, self.game_conns, starts, self.ends or {})
        if rec.problems and self.args.dump:
            self.dump(rec, starts)

    def dump(self, rec, starts):
        """Every connection's messages of a failed game, for a reproduction by hand."""
        os.makedirs(self.args.dump, exist_ok=True)
        path = os.path.join(self.args.dump, "game-%d-%d.txt" % (self.args.seed, rec.number))
        with open(path, "w", encoding="latin-1") as out:
            out.write("%s\n" % rec.cfg)
            for d, _ in rec.problems:
                out.write("[%s] %s\n  expected: %s\n  got:      %s\n" % (d.stream, d.rule, d.expected, d.got))
            for c in self.game_conns:
                out.write("=== slot %s (messages %s to %s)\n" % (c.slot, starts.get(c, 0), (self.ends or {}).get(c, "end")))
                for k in range(starts.get(c, 0), len(c.msgs)):
                    out.write("%5d  %s\n" % (k, c.msgs[k]))
        print("failed game written to %s" % path)

    def replace_game(self):
        """Slot 1 starts a new game while the host waits for a player's card: the old one is dropped."""
        self.restart_plan = False
        self.leave_plan, self.rejoin_slot = False, None  # the new game makes its own plans
        self.seen("a running game replaced by a new one")
        cfg, side = self.new_cfg("players"), {}
        self.current.cfg["replaced"] = True
        marks = {c: len(c.msgs) for c in self.conns}
        for c in self.conns:
            c.agent.arm(cfg["type"], c.slot in cfg["autoplay"], side)
        self.primary.send("CMD_startgame+Ref+%s+%d+" % (cfg["points"], cfg["type"]))

        def poll():
            found = {}
            for c in marks:
                k = next((k for k in range(marks[c], len(c.msgs)) if c.msgs[k].startswith("CMD_startgame+")), None)
                if k is None and not c.closed:
                    self.loop.at(0.002, poll)
                    return
                found[c] = k if k is not None else len(c.msgs)
            self.ends = found
            self.restart = (cfg, side, dict(found))
            self.game_done = True
        poll()

    def finish_game(self):
        self.game_done = True

    def leave(self, agent):
        """The agent's player leaves on its own turn; the computer takes the seat over."""
        self.leave_plan = False
        agent.c.close()
        self.conns.remove(agent.c)
        self.agents.remove(agent)
        self.gone.append(agent.c)
        self.rejoin_slot = agent.slot

    def rejoin(self, then):
        """Someone connects into the free slot while the host waits for another player's card."""
        self.rejoin_slot = None
        used = {c.slot for c in self.conns}
        slot = min(s for s in range(1, 10) if s not in used)  # the lowest free slot, not always the one just left
        c = Conn(self.loop, self.port, self)
        c.joining = True
        self.conns.append(c)
        self.conns.sort(key=lambda x: x.slot or slot)
        self.game_conns.append(c)
        rounds = sum(1 for m in self.primary.msgs[self.game_start:] if m == "CMD_startround+")
        c.agent = Agent(self, c, random.Random(self.rnd.random()))
        c.agent.join(self.current.cfg["type"], rounds - 1)
        self.agents.append(c.agent)
        want = "CMD_newplayerinfo+%d+Player%d" % (slot, slot)
        mark = len(self.primary.msgs)

        def poll():
            if want in self.primary.msgs[mark:] or c.closed:
                self.loop.at(0.02, then)  # let the joiner's catch-up arrive before the play goes on
            else:
                self.loop.at(0.005, poll)
        poll()

    def check_game(self, rec, conns, starts, ends):
        p = self.primary
        end = ends.get(p, len(p.msgs))
        model = Model(p.msgs, starts[p], end, rec.cfg, self.side, rec)
        try:
            model.run()
        except Discrepancy as d:
            rec.add(d, p.msgs)
        base = normalize(p.msgs[starts[p]:end])
        gtype = rec.cfg["type"]
        for c in conns:
            if c is p:
                continue
            if c not in starts:
                self.check_joiner(rec, c, model, ends.get(c, len(c.msgs)), end)
                continue
            msgs = c.msgs[starts[c]:ends.get(c, len(c.msgs))]
            mine = normalize(msgs)
            if c in self.gone:
                base_part = base[:len(mine)]  # it left during the game
            else:
                base_part = base
            if mine != base_part:
                k = next((k for k, (a, b) in enumerate(zip(mine, base_part)) if a != b), min(len(mine), len(base_part)))
                rec.add(Discrepancy("slot %d" % c.slot, None, "every connection receives the same broadcasts",
                                    base_part[k] if k < len(base_part) else "nothing", mine[k] if k < len(mine) else "nothing"),
                        mine)
            self.check_private(rec, c, msgs, starts[c], gtype)

    def check_private(self, rec, c, msgs, offset, gtype):
        seated = c.slot <= PLAYERS[gtype]
        for k, m in enumerate(msgs):
            idx = offset + k
            if m.startswith("CMD_playergive+"):
                want = c.slot if seated else 1
                if m.split("+")[1] != str(want):
                    rec.add(Discrepancy("slot %d" % c.slot, idx, "CMD_playergive names the own slot, or 1 for a spectator", want, m), c.msgs)
            elif m.startswith("CMD_final+"):
                want = c.slot if seated else 0
                if m != "CMD_final+%d+" % want:
                    rec.add(Discrepancy("slot %d" % c.slot, idx, "CMD_final names the own slot, or 0 for a spectator", want, m), c.msgs)
            elif m.startswith(("CMD_mycards+", "CMD_gavecards+")):
                if not seated or m.split("+")[1] != str(c.slot):
                    rec.add(Discrepancy("slot %d" % c.slot, idx, "only a seat of the game receives its own cards and discards", None, m), c.msgs)
                elif m.startswith("CMD_mycards+") and (k == 0 or msgs[k - 1] != "CMD_startround+"):
                    rec.add(Discrepancy("slot %d" % c.slot, idx, "CMD_mycards follows CMD_startround", None, m), c.msgs)

    def check_joiner(self, rec, c, model, cend, pend):
        """A player who took a free slot mid-game: log-in, catch-up, then the same broadcasts as slot 1."""
        cu = next((x for x in model.catchups if x[0] == c.slot), None)
        if cu is None:
            if not rec.problems:
                rec.add(Discrepancy("slot %s" % c.slot, None, "slot 1 never heard of the player who joined"), c.msgs)
            return
        slot, pidx, exp, known, held, complete, others = cu
        msgs = c.msgs[:cend]
        stream = "slot %d (joined)" % slot

        def bad(k, rule, expected):
            rec.add(Discrepancy(stream, k, rule, expected, msgs[k] if k < len(msgs) else "nothing"), msgs)

        head = ["CMD_sendlogininfo+%d" % slot, "CMD_newplayerinfo+%d+Player%d" % (slot, slot)]
        head += ["CMD_existingplayers+%d+Player%d" % (i, i) for i in others]
        for k, want in enumerate(head):
            if k >= len(msgs) or msgs[k] != want:
                return bad(k, "a joiner hears its slot, its name, then every other player", want)
        k = len(head)
        for e in exp:
            m = msgs[k] if k < len(msgs) else ""
            if isinstance(e, str):
                if m != e:
                    return bad(k, "a joiner is brought up to date: scores, count, hands, turn", e)
            elif e[0] == "middlecards":
                _, starter, total, codes, cards = e
                f = m.split("+")
                if not codes and f[0] != "CMD_middlecards":
                    continue  # only Kings in the count, sent as rank codes: nothing to send
                if format_error(m) or f[0] != "CMD_middlecards" or [int(x) for x in f[1:3]] != [starter, total] or \
                        [int(x) for x in f[4:]] not in (codes, cards):
                    return bad(k, "CMD_middlecards: starter, total, then the count (rank codes or cards)",
                               "CMD_middlecards+%d+%d+%d+%s" % (starter, total, len(codes), "+".join(map(str, codes))))
                form = "card numbers" if [int(x) for x in f[4:]] == cards else "rank codes"
                rec.seen["catch-up count sent as " + form] += 1
            else:
                f = m.split("+")
                if format_error(m) or f[0] != "CMD_mycards" or int(f[1]) != slot or int(f[2]) != held:
                    return bad(k, "a joiner receives the %d cards its seat holds" % held, "CMD_mycards+%d+%d+..." % (slot, held))
                hand = dict(zip(map(int, f[3::2]), map(int, f[4::2])))
                if (complete and hand != known) or any(hand.get(p) != x for p, x in known.items()):
                    return bad(k, "a joiner's cards are its seat's remaining hand", sorted(known.items()))
            k += 1
        tail = normalize(msgs[k:])
        want = normalize(self.primary.msgs[pidx + 1:pend])
        if tail != want:
            j = next((j for j, (a, b) in enumerate(zip(tail, want)) if a != b), min(len(tail), len(want)))
            rec.add(Discrepancy(stream, None, "after the catch-up a joiner receives the same broadcasts",
                                want[j] if j < len(want) else "nothing", tail[j] if j < len(tail) else "nothing"), tail)
        seated = slot <= PLAYERS[rec.cfg["type"]]
        self.check_private(rec, c, msgs[k:], k, rec.cfg["type"]) if seated else None

    # -- the session around the games: slots, log-in, relays, removal, a full table
    def session(self):
        """One pass over the host's session handling; counted as one more game in the verdict."""
        rec = GameRecord(0, {"mode": "session"})
        self.records.append(rec)
        self.current = rec
        host = Host(self.args.host_bin, self.args.speed or 1)
        self.port, self.stopping = host.port, False
        conns = self.conns = []
        step = ["start"]

        def fail(rule, expected=None, got=None, c=None):
            rec.add(Discrepancy("slot %s" % (c.slot if c else "-"), len(c.msgs) - 1 if c else None,
                                "%s: %s" % (step[0], rule), expected, got), c.msgs if c else [])

        def nxt(c, mark):
            self.wait(lambda: len(c.msgs) > mark or c.closed, 3, "a message on slot %s" % c.slot)
            return c.msgs[mark] if len(c.msgs) > mark else "closed"

        def all_get(text, who=None):
            marks = {c: len(c.msgs) for c in conns}
            yield
            for c in (who or conns):
                got = nxt(c, marks[c])
                if got != text:
                    fail("every connection receives the relay next", text, got, c)

        def connect(name, version=VERSION):
            c = Conn(self.loop, self.port, self)
            self.wait(lambda: c.slot is not None or c.closed, 3, "a slot")
            if c.slot is not None:
                c.send("CMD_logininfo+%d+%s+%s" % (c.slot, version, name), END)
            return c

        try:
            step[0] = "nine connections take slots 1-9"
            for k in range(1, 10):
                c = connect("Player%d" % k, VERSION if k < 9 else "1.9.9")
                conns.append(c)
                if c.slot != k:
                    fail("the next connection gets the lowest free slot", k, c.slot, c)
                self.wait(lambda: "CMD_newplayerinfo+%d+Player%d" % (k, k) in c.msgs, 3, "log-in")
            self.wait(lambda: "CMD_havewrongversion+Player9" in conns[0].msgs and "CMD_wrongversion+" in conns[8].msgs, 3,
                      "the version messages")
            self.wait(lambda: all("CMD_newplayerinfo+9+Player9" in c.msgs for c in conns), 3, "slot 9's log-in")
            self.check_logins(conns[:8], 9)
            if conns[0].msgs[10:11] != ["CMD_havewrongversion+Player9"]:
                fail("slot 1 hears of a joiner with another version", "CMD_havewrongversion+Player9", conns[0].msgs[10:11])
            last = conns[8].msgs
            want = ["CMD_sendlogininfo+9", "CMD_newplayerinfo+9+Player9"] + \
                ["CMD_existingplayers+%d+Player%d" % (i, i) for i in range(1, 9)] + ["CMD_wrongversion+"]
            if last != want:
                fail("a joiner with another version is seated and told so", want, last, conns[8])
            step[0] = "a tenth connection"
            self.stopping = True  # closes from here on are expected
            extra = Conn(self.loop, self.port, self)
            self.wait(lambda: extra.closed, 3, "the tenth connection to be closed")
            if extra.msgs != ["CMD_full+"]:
                fail("a tenth connection receives CMD_full+ and is closed", ["CMD_full+"], extra.msgs)
            step[0] = "no-op messages"
            g = all_get("CMD_chat+Player2 chats: one+two|clBlack")
            next(g)
            conns[1].send("CMD_justwatch+2+1")  # no game running: nothing
            conns[1].send("CMD_kickhim+2+3+")  # only slot 1 may remove someone
            conns[1].send("CMD_bogus+1+")
            conns[1].send("CMD_playcard+x+")
            conns[1].send("CMD_clickdone+2+")
            conns[1].send("CMD_chat+2+one+two|clBlack")
            next(g, None)
            step[0] = "relays"
            g = all_get("CMD_action+Player3 waves+hi|$00FF00FF")
            next(g)
            conns[2].send("CMD_action+3+waves+hi|$00FF00FF")
            next(g, None)
            g = all_get("CMD_playasound+4+wave7+")
            next(g)
            conns[3].send("CMD_playasound+4+wave7+")
            next(g, None)
            g = all_get("CMD_chat+Player1 chats: split|clRed")
            next(g)
            conns[0].sock.sendall(b"CMD_ch")
            time.sleep(0.03)
            conns[0].sock.sendall(b"at+1+split|clRed" + END + END)
            next(g, None)
            step[0] = "slot 1 removes slot 5"
            gone = conns.pop(4)
            g = all_get("CMD_playerdisconnected+5+Player5")
            next(g)
            conns[0].send("CMD_kickhim+1+5+")
            next(g, None)
            self.wait(lambda: gone.closed, 3, "slot 5 to be closed")
            step[0] = "the free slot is reused"
            c = connect("Again")
            if c.slot != 5:
                fail("the lowest free slot is handed out again", 5, c.slot, c)
            conns.insert(4, c)
            self.wait(lambda: "CMD_newplayerinfo+5+Again" in conns[0].msgs, 3, "the new log-in")
        except (RuntimeError, OSError) as e:
            fail("the session could not go on: %s" % e)
        finally:
            for c in conns:
                c.close()
            self.conns = []
            host.stop()
            self.current = None

    # -- report
    def report(self):
        failed = [r for r in self.records if r.problems]
        passed = len(self.records) - len(failed)
        unverified = collections.Counter()
        seen = collections.Counter()
        for r in self.records:
            unverified.update(r.unverified)
            seen.update(r.seen)
            if r.number:
                seen["game type %s, points code %s, %s" % (r.cfg.get("type"), r.cfg.get("points"), r.cfg.get("mode"))] += 1
        shown = 0
        for r in failed:
            for d, msgs in r.problems:
                if shown >= self.args.details:
                    break
                shown += 1
                print("--- game %d %s" % (r.number, r.cfg))
                print("    [%s] %s" % (d.stream, d.rule))
                if d.expected is not None or d.got is not None:
                    print("    expected: %s" % (d.expected,))
                    print("    got:      %s" % (d.got,))
                if msgs and d.index is not None:
                    lo, hi = max(0, d.index - self.args.context), min(len(msgs), d.index + 4)
                    for k in range(lo, hi):
                        print("    %s %5d  %s" % (">>" if k == d.index else "  ", k, msgs[k]))
        kinds = collections.Counter(d.rule.split(" (")[0] for r in failed for d, _ in r.problems)
        if kinds:
            print("discrepancies by rule:")
            for k, v in kinds.most_common():
                print("  %5d  %s" % (v, k))
        if self.args.verbose:
            print("checked (counted):")
            for k, v in sorted(seen.items()):
                print("  %5d  %s" % (v, k))
        if unverified:
            print("not checkable (counted):")
            for k, v in sorted(unverified.items()):
                print("  %5d  %s" % (v, k))
        extra = [r for r in self.records if r.number == 0]  # session and log-in checks, not games
        if extra:
            print("session checks: %s" % ("failed" if any(r.problems for r in extra) else "passed"))
        passed -= sum(1 for r in extra if not r.problems)
        print("%d passed, %d failed" % (passed, sum(1 for r in failed if r.number)))
        return 0 if not failed else 1


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--host-bin", default=os.path.join(os.path.dirname(__file__), "../../build/cribbage-host"))
    ap.add_argument("--games", type=int, default=20)
    ap.add_argument("--mode", choices=["watcher", "players", "both"], default="both")
    ap.add_argument("--speed", type=int, default=0,
                    help="host pace in ms (default: 1, in player games sometimes 4)")
    ap.add_argument("--seed", type=int, default=None)
    ap.add_argument("--no-session", action="store_true", help="skip the session checks before the games")
    ap.add_argument("--dump", help="folder for the full messages of every failed game")
    ap.add_argument("--verbose", action="store_true", help="also count what was checked")
    ap.add_argument("--jobs", type=int, default=1, help="referees run side by side, each with its own host")
    ap.add_argument("--stall", type=float, default=5.0, help="seconds without a message that count as a stall")
    ap.add_argument("--details", type=int, default=5, help="discrepancies printed in full")
    ap.add_argument("--context", type=int, default=14, help="messages shown before a discrepancy")
    args = ap.parse_args()
    if args.seed is None:
        args.seed = random.randrange(1 << 30)
    print("referee seed %d" % args.seed)
    sys.stdout.flush()
    if not self_test():
        return 2
    if args.jobs > 1:
        return run_jobs(args)
    return Driver(args).run()


def run_jobs(args):
    """Split the games over several referees, each with its own host; add up their verdicts."""
    procs = []
    for k in range(args.jobs):
        games = args.games // args.jobs + (1 if k < args.games % args.jobs else 0)
        if games == 0:
            continue
        cmd = [sys.executable, os.path.abspath(__file__), "--host-bin", args.host_bin, "--games", str(games),
               "--mode", args.mode, "--speed", str(args.speed), "--seed", str(args.seed + k),
               "--stall", str(args.stall), "--details", str(args.details), "--context", str(args.context)]
        cmd += ["--verbose"] if args.verbose else []
        cmd += ["--dump", args.dump] if args.dump else []
        cmd += ["--no-session"] if k or args.no_session else []
        procs.append(subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True))
    passed = failed = 0
    worst = 0
    for k, p in enumerate(procs):
        out, _ = p.communicate()
        lines = out.rstrip("\n").split("\n")
        m = re.match(r"(\d+) passed, (\d+) failed$", lines[-1])
        if m:
            passed += int(m.group(1))
            failed += int(m.group(2))
            lines = lines[:-1]
        else:
            failed += 1
        for line in lines:
            print("[job %d] %s" % (k + 1, line))
        worst = max(worst, p.returncode if p.returncode >= 0 else 3)
    print("%d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 and worst == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
