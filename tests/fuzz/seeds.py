#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora (deterministic; run from anywhere).

  seeds.py HOST_BIN    host/: table transcripts in host_fuzz's record format;
                       client/: what a running cribbage-host (HOST_BIN) sends one table
                       in whole games of every type, cut into small files, with presses;
                       colourtext/ and settings/: colours, chat bodies and settings files.
"""
import os
import random
import re
import socket
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
END = b"\xff"


def write(target, name, data):
    d = os.path.join(HERE, target)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)


# ---------------------------------------------------------------- host: record streams
def rec(*parts):
    return b"".join(p + END for p in parts)


def login(slot, name=b"P"):
    return b"%dCMD_logininfo+%d+2.0.5+%s%d" % (slot, slot, name, slot)


def host_seeds():
    rnd = random.Random(14)
    n = 0
    for gtype in (1, 2, 3, 4):
        players = {1: 2, 2: 3, 3: 4, 4: 4}[gtype]
        for humans in range(1, players + 1):
            parts = [b"c"] * humans + [login(s) for s in range(1, humans + 1)]
            parts.append(b"1CMD_startgame+P1+%d+%d+" % (rnd.choice((1, 2)), gtype))
            for _ in range(40):
                parts.append(b"t%d" % rnd.randint(1, 30))
                s = rnd.randint(1, humans)
                a, b = rnd.randint(1, 6), rnd.randint(0, 6)
                parts.append(rnd.choice([
                    b"%dCMD_sendcard+%d+%d+%d+" % (s, s, a, b),
                    b"%dCMD_playcard+%d+%d+" % (s, s, a),
                    b"%dCMD_clickdone+%d+" % (s, s),
                    b"%dCMD_chat+%d+hello %d|clBlue" % (s, s, a),
                    b"%dCMD_playasound+%d+wave%d+" % (s, s, a),
                ]))
            parts.append(b"1CMD_justwatch+1+1")
            parts += [b"t999"] * 4
            write("host", "game%d-%dhumans" % (gtype, humans), rec(*parts))
            n += 1
    # The session: nine slots and a refused tenth, kicks, a spoofed slot, split reads.
    write("host", "session-full", rec(*([b"c"] * 10), *[login(s) for s in range(1, 10)],
                                       b"1CMD_kickhim+1+5+", b"c", login(5), b"x3", b"c", b"q"))
    write("host", "split-reads", rec(b"c", b"c", b"p1CMD_logini", b"p1nfo+1+2.0", b"1.5+Ann",
                                     b"p2CMD_chat+2+", b"2half|clRed", b"q"))
    write("host", "spoofed", rec(b"c", b"c", login(1), login(2), b"2CMD_logininfo+1+2.0.5+Eve",
                                 b"2CMD_kickhim+2+1+", b"2CMD_chat+1+forged|clRed",
                                 b"2CMD_justwatch+1+1", b"1CMD_startgame+P1+1+2+",
                                 b"2CMD_sendcard+1+1+2+", b"t50", b"q"))
    write("host", "bad-fields", rec(b"c", login(1), b"1CMD_startgame+P1+9+9+",
                                    b"1CMD_startgame+P1+1+4+", b"1CMD_sendcard+1+7+7+",
                                    b"1CMD_sendcard+1+-1+0+", b"1CMD_playcard+1+999999999999+",
                                    b"1CMD_clickdone+x+", b"1CMD_playasound+1+../x",
                                    b"1CMD_justwatch+0+1", b"1CMD_", b"1", b"1+++", b"t200", b"q"))
    write("host", "leave-midgame", rec(b"c", b"c", b"c", login(1), login(2), login(3),
                                       b"1CMD_startgame+P1+2+3+", b"t20", b"x2", b"t40", b"c",
                                       login(2), b"t40", b"2CMD_justwatch+2+2", b"x1", b"t999"))
    write("host", "empty", b"")
    write("host", "garbage", bytes(rnd.randrange(256) for _ in range(200)))


# ---------------------------------------------------------------- client: captured streams
def capture(host_bin, gtype, seed):
    """Slot 1 starts a game of `gtype`, hands its seat to the computer and records what the
    host sends until the winner; a second table joins and leaves in between."""
    proc = subprocess.Popen([host_bin, "--port", "0", "--speed", "1"], stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL)
    try:
        port = int(proc.stdout.readline().split()[-1])
        s = socket.create_connection(("127.0.0.1", port))
        s.settimeout(10)
        got = b""

        def until(pattern):
            nonlocal got
            while not re.search(pattern, got):
                chunk = s.recv(65536)
                if not chunk:
                    return
                got += chunk

        until(rb"CMD_sendlogininfo\+1\xff")
        s.sendall(b"CMD_logininfo+1+2.0.5+Ann" + END)
        until(rb"CMD_newplayerinfo")
        s.sendall(b"CMD_startgame+Ann+%d+%d+" % (1 + seed % 2, gtype) + END)
        s.sendall(b"CMD_justwatch+1+1" + END)
        other = socket.create_connection(("127.0.0.1", port))
        until(rb"CMD_mycards")
        other.sendall(b"CMD_logininfo+2+2.0.5+Bob" + END + b"CMD_chat+2+hi|clRed" + END +
                      b"CMD_justwatch+2+1" + END)
        until(rb"CMD_endscore")
        other.close()
        until(rb"CMD_winner[^\xff]*\xff")
        s.close()
        return got
    finally:
        proc.terminate()
        proc.wait()


def client_seeds(host_bin):
    presses = [b"!p1", b"!p2", b"!o", b"!s", b"!d", b"!p6", b"!w1", b"!k2"]
    n = 0
    for gtype in (1, 2, 3, 4):
        stream = capture(host_bin, gtype, gtype)
        msgs = [m + END for m in stream.split(END) if m]
        rnd = random.Random(gtype)
        # The opening (log-in, deal) whole, then the rest in pieces of a few dozen messages.
        cut, i = 0, 0
        while cut < len(msgs) and i < 8:
            size = 60 if i == 0 else rnd.randint(20, 50)
            piece = msgs[:12] + msgs[cut:cut + size] if i else msgs[:size]
            for _ in range(4):
                piece.insert(rnd.randrange(len(piece) + 1), rnd.choice(presses) + END)
            write("client", "game%d-%d" % (gtype, i), b"".join(piece))
            cut += size
            i += 1
            n += 1
    write("client", "hostile", b"".join(m + END for m in [
        b"CMD_sendlogininfo+3", b"CMD_newplayerinfo+9+Wren", b"CMD_startgame+Ann+1+4+",
        b"CMD_mycards+3+6+1+52+2+1+3+13+4+14+5+26+6+39", b"CMD_playergive+3+1+1+", b"!p1", b"!p2",
        b"!o", b"CMD_mycards+3+7+7+1", b"CMD_theircards+5+9+", b"CMD_middlecards+5+31+3+1+2+99",
        b"CMD_playcard+4+6+13+52+31+", b"CMD_endscore+1+5+121+3+0+29+8+12+6+1+1+5+5+5+5+5+",
        b"CMD_loadstats+3+4+120+3+4+4+999+0+5+1+", b"CMD_final+9+", b"!d",
        b"CMD_winner+0+0+", b"CMD_winner+5+3+", b"CMD_playerdisconnected+3+me"]))


# ---------------------------------------------------------------- colour text, settings
def colour_seeds():
    for i, t in enumerate([b"clRed", b"CLINFOBK", b"$00563412", b"$FF", b"$", b"-1", b"+16",
                           b"4294967295", b"4294967296", b"-2147483648", b"clScrollBar",
                           b"hello|clBlue", b"www.example.org/x| $1", b"see http://a.b/c!|clLime",
                           b"line\r\nbreak\xe2\x80\xa8|12", b"mailto:x@y|", b"\xff\xfe|clred",
                           b"news:x telnet://h file:///etc|$00FFFFFF"]):
        write("colourtext", "c%02d" % i, t)


def settings_seeds():
    files = [
        b"",
        b"[Cribbage]\nTextsize=10\nTop=5\nLeft=7\nWidth=800\nHeight=600\n",
        b"[Lobby]\r\nName=Ann\r\n\r\n[Cribbage]\r\nTextcolor=clBlue\r\nGametype=3\r\n[Other]\r\nx=1",
        b"\xef\xbb\xbf; comment\n[cribbage]\n  textsize = 12 \nPhrase1=Hi there\nBotspeed=500\n",
        b"[Cribbage]\nTextsize=0\nPlaytoscore1=7\nGametype=9\nActioncolor=$1\n[Cribbage]\nTextsize=14\n",
        b"[Other]\nTextsize=9\n[Cribbage",
        b"[Cribbage]\nChatterSounds=false\nPlaysounds=FALSE\nTurnsound=1\nTextcolor=-1\n",
        b"[Lobby]\nName=\xe9t\xe9\n[Cribbage]\nPhrase10=caf\xc3\xa9 = ok\n#x=y\n",
        b"[Cribbage]",
        b"[Cribbage]\r",
        b"[ Cribbage ]\nWidth=+9\nHeight= -3\nLeft=2147483648\n[Z]\n",
    ]
    for i, f in enumerate(files):
        write("settings", "s%02d" % i, bytes([i * 37 % 256, i * 11 % 256]) + f)


if __name__ == "__main__":
    host_seeds()
    colour_seeds()
    settings_seeds()
    if len(sys.argv) > 1:
        client_seeds(sys.argv[1])
