#!/usr/bin/env python3
"""A second, independent LZRW1/KH ("WRZL") and LZHUF ("!HZL") container codec,
written from the format description alone, and a cross-check of cribbage-tally
against it.

  independent_lzrw1kh.py pack IN OUT        write a fast-mode (LZRW1/KH) container
  independent_lzrw1kh.py packgood IN OUT    write an LZHUF container
  independent_lzrw1kh.py unpack IN OUT      expand a container of either kind
  independent_lzrw1kh.py check TOOL [--quick] [--src DIR]
                           [--good-packer CMD] [--auto-packer CMD]
        compare TOOL (cribbage-tally) with this codec: containers must be equal
        byte for byte, each side must expand the other's, the advice must be
        the same, and damaged containers must be refused cleanly without
        leaving an output file. DIR adds the source tree's files as inputs.
        CMD IN OUT, when given, packs IN in good (LZHUF) or auto mode; its
        containers must equal this codec's. Exit status 0 when everything
        agrees, 1 otherwise.

Standard library only.
"""

import os
import random
import shlex
import subprocess
import sys
import tempfile
import time

SIG_FAST = b"WRZL"
SIG_GOOD = b"!HZL"
CHUNK = 32768
SLACK = 16  # room the fixed buffers leave for a coder's overrun


class CodecError(Exception):
    pass


# ---------------------------------------------------------------- LZRW1/KH

EMPTY = 0xFFFF


def _hash(b0, b1, b2):
    return ((40543 * (((b0 << 8) ^ (b1 << 4) ^ b2) & 0xFFFFFFFF)) & 0xFFFFFFFF) >> 4 & 0x0FFF


def compress_chunk(data):
    """One chunk (at most 32768 bytes) to one coded block."""
    n = len(data)
    assert n <= CHUNK
    # Two padding bytes: the hash near the end reads past the chunk; they only
    # pick a slot, and no match can start there, so their value is irrelevant.
    src = bytes(data) + b"\0\0"
    table = [EMPTY] * 4096
    out = bytearray(n + 3 + SLACK)
    out[0] = 0x40
    z, y, c, b, x = 1, 3, 0, 0, 0
    while x < n and y <= n:
        if b == 16:
            out[z] = c >> 8
            out[z + 1] = c & 0xFF
            z = y
            y += 2
            b = 0
        v = src[x]
        r = 1
        while r < 4095 and x + r < n and src[x + r] == v:
            r += 1
        if r >= 16:
            out[y] = 0
            out[y + 1] = (r - 16) >> 8
            out[y + 2] = (r - 16) & 0xFF
            out[y + 3] = v
            y += 4
            x += r
            c = ((c << 1) | 1) & 0xFFFF
        else:
            h = _hash(src[x], src[x + 1], src[x + 2])
            p = table[h]
            table[h] = x
            length = 0
            if p != EMPTY and x - p < 4096:
                while length < 18 and x + length < n and src[x + length] == src[p + length]:
                    length += 1
            if length >= 3:
                k = ((x - p) << 4) + (length - 3)
                out[y] = k >> 8
                out[y + 1] = k & 0xFF
                y += 2
                x += length
                c = ((c << 1) | 1) & 0xFFFF
            else:
                out[y] = v
                y += 1
                x += 1
                c = (c << 1) & 0xFFFF
        b += 1
    c = (c << (16 - b)) & 0xFFFF
    out[z] = c >> 8
    out[z + 1] = c & 0xFF
    if y > n:
        return b"\x80" + bytes(data)
    return bytes(out[:y])


def decompress_block(block):
    """One coded block back to its chunk. Refuses anything a writer cannot
    have produced that would reach outside the output."""
    L = len(block)
    if L > CHUNK + 1:
        raise CodecError("block longer than any chunk's")
    if L <= 1:
        return b""
    if block[0] == 0x80:
        return bytes(block[1:])
    if L < 3:
        raise CodecError("block too short for its control word")
    out = bytearray()
    c = (block[1] << 8) | block[2]
    bits = 16
    i = 3
    while i < L:
        if bits == 0:
            if i + 2 > L:
                raise CodecError("control word cut off")
            c = (block[i] << 8) | block[i + 1]
            i += 2
            bits = 16
            if i >= L:
                # A writer puts a control word only in front of an item.
                raise CodecError("control word without items")
        if c & 0x8000 == 0:
            out.append(block[i])
            i += 1
        else:
            if i + 2 > L:
                raise CodecError("copy item cut off")
            offset = (block[i] << 4) | (block[i + 1] >> 4)
            if offset:
                length = (block[i + 1] & 0x0F) + 3
                if offset > len(out):
                    raise CodecError("copy reaches before the start")
                for _ in range(length):
                    out.append(out[-offset])
                i += 2
            else:
                if i + 4 > L:
                    raise CodecError("run item cut off")
                count = ((block[i + 1] << 8) | block[i + 2]) + 16
                out += bytes([block[i + 3]]) * count
                i += 4
        if len(out) > CHUNK:
            raise CodecError("block expands past one chunk")
        c = (c << 1) & 0xFFFF
        bits -= 1
    return bytes(out)


def pack_fast(data):
    out = bytearray(SIG_FAST + len(data).to_bytes(4, "little", signed=True))
    pos = 0
    while True:
        chunk = data[pos:pos + CHUNK]
        pos += len(chunk)
        block = compress_chunk(chunk)
        out += len(block).to_bytes(2, "little") + block
        if len(chunk) < CHUNK:
            return bytes(out)


# ---------------------------------------------------------------- LZHUF

N = 4096
F = 60
THRESHOLD = 2
NIL = N
N_CHAR = 256 - THRESHOLD + F  # 314
T = N_CHAR * 2 - 1  # 627
R = T - 1
MAX_FREQ = 0x8000

# The fixed code for the high 6 bits of a position: canonical, with 1, 3, 8,
# 12, 24 and 16 codes of 3 to 8 bits.
P_LEN = []
for _bits, _count in ((3, 1), (4, 3), (5, 8), (6, 12), (7, 24), (8, 16)):
    P_LEN += [_bits] * _count
P_CODE = []
_code, _prev = 0, 3
for _bits in P_LEN:
    _code <<= _bits - _prev
    _prev = _bits
    P_CODE.append(_code << (8 - _bits))
    _code += 1
# Decoding tables, indexed by the next 8 bits of the stream.
D_CODE = [0] * 256
D_LEN = [0] * 256
for _i, (_bits, _c) in enumerate(zip(P_LEN, P_CODE)):
    for _b in range(_c, _c + (1 << (8 - _bits))):
        D_CODE[_b] = _i
        D_LEN[_b] = _bits


class _Huff:
    """The adaptive Huffman tree shared by encoder and decoder."""

    def __init__(self):
        self.freq = [0] * (T + 1)
        self.prnt = [0] * (T + N_CHAR)
        self.son = [0] * T
        for i in range(N_CHAR):
            self.freq[i] = 1
            self.son[i] = i + T
            self.prnt[i + T] = i
        i, j = 0, N_CHAR
        while j <= R:
            self.freq[j] = self.freq[i] + self.freq[i + 1]
            self.son[j] = i
            self.prnt[i] = self.prnt[i + 1] = j
            i += 2
            j += 1
        self.freq[T] = 0xFFFF
        self.prnt[R] = 0

    def reconst(self):
        freq, son, prnt = self.freq, self.son, self.prnt
        j = 0
        for i in range(T):
            if son[i] >= T:
                freq[j] = (freq[i] + 1) // 2
                son[j] = son[i]
                j += 1
        i = 0
        for j in range(N_CHAR, T):
            f = freq[i] + freq[i + 1]
            freq[j] = f
            k = j - 1
            while f < freq[k]:
                k -= 1
            k += 1
            freq[k + 1:j + 1] = freq[k:j]
            freq[k] = f
            son[k + 1:j + 1] = son[k:j]
            son[k] = i
            i += 2
        for i in range(T):
            k = son[i]
            if k >= T:
                prnt[k] = i
            else:
                prnt[k] = prnt[k + 1] = i

    def update(self, c):
        freq, son, prnt = self.freq, self.son, self.prnt
        if freq[R] == MAX_FREQ:
            self.reconst()
        c = prnt[c + T]
        while True:
            freq[c] += 1
            k = freq[c]
            l = c + 1
            if k > freq[l]:
                while k > freq[l + 1]:
                    l += 1
                freq[c] = freq[l]
                freq[l] = k
                i = son[c]
                prnt[i] = l
                if i < T:
                    prnt[i + 1] = l
                j = son[l]
                son[l] = i
                prnt[j] = c
                if j < T:
                    prnt[j + 1] = c
                son[c] = j
                c = l
            c = prnt[c]
            if c == 0:
                break


class _BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.n = 0

    def put(self, nbits, value):
        self.acc = (self.acc << nbits) | (value & ((1 << nbits) - 1))
        self.n += nbits
        while self.n >= 8:
            self.n -= 8
            self.out.append((self.acc >> self.n) & 0xFF)
        self.acc &= (1 << self.n) - 1

    def flush(self):
        if self.n:
            self.out.append((self.acc << (8 - self.n)) & 0xFF)
            self.n = 0
            self.acc = 0
        return bytes(self.out)


def lzhuf_encode(data):
    size = len(data)
    if size == 0:
        return b""
    huff = _Huff()
    bw = _BitWriter()
    text = bytearray(N + F - 1)
    lson = [NIL] * (N + 1)
    rson = [NIL] * (N + 257)
    dad = [NIL] * (N + 1)
    state = {"len": 0, "pos": 0}

    def insert(r):
        cmp = 1
        p = N + 1 + text[r]
        rson[r] = lson[r] = NIL
        mlen = 0
        mpos = state["pos"]
        while True:
            if cmp >= 0:
                if rson[p] != NIL:
                    p = rson[p]
                else:
                    rson[p] = r
                    dad[r] = p
                    state["len"], state["pos"] = mlen, mpos
                    return
            else:
                if lson[p] != NIL:
                    p = lson[p]
                else:
                    lson[p] = r
                    dad[r] = p
                    state["len"], state["pos"] = mlen, mpos
                    return
            i = 1
            cmp = 0
            while i < F:
                cmp = text[r + i] - text[p + i]
                if cmp:
                    break
                i += 1
            if i > THRESHOLD:
                if i > mlen:
                    mpos = ((r - p) & (N - 1)) - 1
                    mlen = i
                    if mlen >= F:
                        break
                if i == mlen:
                    cand = ((r - p) & (N - 1)) - 1
                    if cand < mpos:
                        mpos = cand
        # Replace p by r: an equal key of full length.
        dad[r] = dad[p]
        lson[r] = lson[p]
        rson[r] = rson[p]
        dad[lson[p]] = r
        dad[rson[p]] = r
        if rson[dad[p]] == p:
            rson[dad[p]] = r
        else:
            lson[dad[p]] = r
        dad[p] = NIL
        state["len"], state["pos"] = mlen, mpos

    def delete(p):
        if dad[p] == NIL:
            return
        if rson[p] == NIL:
            q = lson[p]
        elif lson[p] == NIL:
            q = rson[p]
        else:
            q = lson[p]
            if rson[q] != NIL:
                while rson[q] != NIL:
                    q = rson[q]
                rson[dad[q]] = lson[q]
                dad[lson[q]] = dad[q]
                lson[q] = lson[p]
                dad[lson[p]] = q
            rson[q] = rson[p]
            dad[rson[p]] = q
        dad[q] = dad[p]
        if rson[dad[p]] == p:
            rson[dad[p]] = q
        else:
            lson[dad[p]] = q
        dad[p] = NIL

    def encode_char(ch):
        # Path from leaf to root; the root's branch is sent first.
        path = []
        k = huff.prnt[ch + T]
        while True:
            path.append(k & 1)
            k = huff.prnt[k]
            if k == R:
                break
        for bit in reversed(path):
            bw.put(1, bit)
        huff.update(ch)

    def encode_position(pos):
        hi = pos >> 6
        bw.put(P_LEN[hi], P_CODE[hi] >> (8 - P_LEN[hi]))
        bw.put(6, pos & 0x3F)

    s = 0
    r = N - F
    for i in range(r):
        text[i] = 0x20
    src = 0
    length = 0
    while length < F and src < size:
        text[r + length] = data[src]
        src += 1
        length += 1
    for i in range(1, F + 1):
        insert(r - i)
    insert(r)
    while True:
        mlen = min(state["len"], length)
        if mlen <= THRESHOLD:
            mlen = 1
            encode_char(text[r])
        else:
            encode_char(255 - THRESHOLD + mlen)
            encode_position(state["pos"])
        last = mlen
        i = 0
        while i < last and src < size:
            delete(s)
            ch = data[src]
            src += 1
            text[s] = ch
            if s < F - 1:
                text[s + N] = ch
            s = (s + 1) & (N - 1)
            r = (r + 1) & (N - 1)
            insert(r)
            i += 1
        while i < last:
            i += 1
            delete(s)
            s = (s + 1) & (N - 1)
            r = (r + 1) & (N - 1)
            length -= 1
            if length:
                insert(r)
        if length <= 0:
            break
    return bw.flush()


def lzhuf_decode(body, size):
    if size == 0:
        return b""
    huff = _Huff()
    pos = [0]
    buf = [0, 0]  # bit buffer value, bits held

    def need(nbits):
        while buf[1] < nbits:
            byte = body[pos[0]] if pos[0] < len(body) else 0
            pos[0] += 1
            buf[0] = (buf[0] << 8) | byte
            buf[1] += 8

    def get_bits(nbits):
        need(nbits)
        buf[1] -= nbits
        v = buf[0] >> buf[1]
        buf[0] &= (1 << buf[1]) - 1
        return v

    text = bytearray(b" " * (N - F) + bytes(F))
    r = N - F
    out = bytearray()
    son = huff.son
    while len(out) < size:
        if pos[0] > len(body) + 8:
            raise CodecError("LZHUF stream ends early")
        c = son[R]
        while c < T:
            c = son[c + get_bits(1)]
        c -= T
        huff.update(c)
        if c < 256:
            out.append(c)
            text[r] = c
            r = (r + 1) & (N - 1)
        else:
            first = get_bits(8)
            extra = D_LEN[first] - 2
            low = ((first << extra) | get_bits(extra)) & 0x3F
            position = (D_CODE[first] << 6) | low
            i = (r - position - 1) & (N - 1)
            for k in range(c - 255 + THRESHOLD):
                ch = text[(i + k) & (N - 1)]
                out.append(ch)
                text[r] = ch
                r = (r + 1) & (N - 1)
    if len(out) != size:
        raise CodecError("LZHUF stream overshoots its size")
    return bytes(out)


def pack_good(data):
    return SIG_GOOD + len(data).to_bytes(4, "little", signed=True) + lzhuf_encode(data)


# ---------------------------------------------------------------- advice


def advise(data, threshold=40):
    """(fast mode recommended, the advice's text) for an input."""
    size = len(data)
    if size < 3 * CHUNK:
        return False, "Lzrw1 recommends GOOD compression :  small file !!"
    read = coded = 0
    for at in (size // 3 // CHUNK * CHUNK, 2 * size // 3 // CHUNK * CHUNK):
        chunk = data[at:at + CHUNK]
        read += len(chunk)
        coded += len(compress_chunk(chunk))
    pct = coded * 100 // read
    if coded * 100 < read * threshold:
        return True, "Lzrw1 recommends FAST compression : %d%%." % pct
    return False, "Lzrw1 recommends GOOD compression : %d%%." % pct


def advise_edge(extra):
    """An input of three chunks whose two sampled chunks code to exactly
    26214 + extra bytes: 26214.4 is 40 % of the 65536 sampled."""
    zeros = bytes(CHUNK)
    want = 26214 + extra - len(compress_chunk(zeros))
    noise = random.Random(0).randbytes(CHUNK)
    coded = lambda k: len(compress_chunk(noise[:k] + zeros[k:]))
    lo, hi = 0, CHUNK
    while lo < hi:
        mid = (lo + hi) // 2
        lo, hi = (lo, mid) if coded(mid) >= want else (mid + 1, hi)
    for k in range(max(0, lo - 16), lo + 16):
        if coded(k) == want:
            return zeros + zeros + noise[:k] + zeros[k:]
    raise AssertionError("no input codes to %d bytes" % want)


# ---------------------------------------------------------------- container


def unpack(container):
    if len(container) < 4:
        raise CodecError("short read")
    sig = container[:4]
    if sig not in (SIG_FAST, SIG_GOOD):
        raise CodecError("no valid header")
    if len(container) < 8:
        raise CodecError("short read")
    size = int.from_bytes(container[4:8], "little", signed=True)
    if sig == SIG_GOOD:
        if size < 0:
            raise CodecError("negative size")
        return lzhuf_decode(container[8:], size)
    out = bytearray()
    pos = 8
    while True:
        if pos + 2 > len(container):
            raise CodecError("short read")
        L = int.from_bytes(container[pos:pos + 2], "little")
        pos += 2
        if pos + L > len(container):
            raise CodecError("short read")
        piece = decompress_block(container[pos:pos + L])
        pos += L
        out += piece
        if len(piece) != CHUNK:
            break
    if len(out) != size:
        raise CodecError("sizes do not match")
    return bytes(out)


# ---------------------------------------------------------------- cross-check

HEADER_MSG = " : Lzrw1 decompression : this file has no valid header !"
SIZE_MSG = "Lzrw1 (decompression LZRW1/KH) : Original and compressed sizes do not match !"
READ_MSG = "Lzrw1 : Error reading from input file : "


TIMED_OUT = -1000


class Checker:
    def __init__(self, tool, workdir):
        self.tool = tool
        self.dir = workdir
        self.failures = []
        self.checks = 0
        self.n = 0
        self.shrunk = 0  # differences shrunk so far; later ones are shown whole

    def _paths(self):
        self.n += 1
        return (os.path.join(self.dir, "in%d" % self.n), os.path.join(self.dir, "out%d" % self.n))

    def call(self, command, data, with_output=True, timeout=60):
        """Run command IN [OUT] with data in IN; returns (exit status, OUT's
        bytes or None, stderr, stdout, IN's path). Both files are removed."""
        inp, outp = self._paths()
        with open(inp, "wb") as f:
            f.write(data)
        try:
            proc = subprocess.run(command + [inp] + ([outp] if with_output else []), capture_output=True,
                                  timeout=timeout)
            rc, err, out_text = proc.returncode, proc.stderr.decode("utf-8", "replace"), proc.stdout.decode()
        except subprocess.TimeoutExpired:
            rc, err, out_text = TIMED_OUT, "did not finish within %d s" % timeout, ""
        out = None
        if os.path.exists(outp):
            if os.path.getsize(outp) > 64 << 20:
                out = b"(an output file of %d bytes)" % os.path.getsize(outp)
            else:
                with open(outp, "rb") as f:
                    out = f.read()
            os.remove(outp)
        os.remove(inp)
        return rc, out, err, out_text, inp

    def run(self, verb, data):
        """TOOL verb IN OUT; returns (exit status, OUT's bytes or None, stderr, IN's path)."""
        rc, out, err, _, inp = self.call([self.tool, verb], data)
        return rc, out, err, inp

    def fail(self, name, what, data=None):
        msg = "FAIL %s: %s" % (name, what)
        if data is not None:
            msg += "\n    input (%d bytes) hex: %s" % (len(data), _hex(data))
        self.failures.append(msg)
        print(msg, flush=True)

    def expect(self, cond, name, what, data=None):
        self.checks += 1
        if not cond:
            self.fail(name, what, data)
        return cond

    # -- fast mode: equal containers, each side expands the other's
    def pack_differs(self, data):
        rc, out, _, _ = self.run("pack", data)
        return rc != 0 or out != pack_fast(data)

    def compare_fast(self, name, data):
        mine = pack_fast(data)
        self.expect(unpack(mine) == data, name, "this codec does not round-trip its own container")
        rc, theirs, err, _ = self.run("pack", data)
        if not self.expect(rc == 0 and theirs is not None, name, "pack failed (%s)" % _status(rc, err)):
            return
        if theirs != mine:
            self.shrunk += 1
            at = next((i for i in range(min(len(mine), len(theirs))) if mine[i] != theirs[i]),
                      min(len(mine), len(theirs)))
            small = self.shrink(data) if self.shrunk <= 3 else data
            self.expect(False, name, "containers differ (%d vs %d bytes, first at offset %d); smallest input found"
                        " gives\n    ours:   %s\n    theirs: %s" % (len(mine), len(theirs), at, _hex(pack_fast(small)),
                                                                   _hex(self.run("pack", small)[1] or b"")), small)
        try:
            back = unpack(theirs)
            self.expect(back == data, name, "their container expands here to other bytes")
        except CodecError as e:
            self.expect(False, name, "their container is refused here: %s" % e)
        rc, back, err, _ = self.run("unpack", mine)
        self.expect(rc == 0 and back == data, name, "our container is not expanded to the input (%s)" % _status(rc, err))

    def shrink(self, data, budget=20.0):
        """Greedy removal of pieces while the containers still differ."""
        end = time.monotonic() + budget
        cur = data
        step = max(1, len(cur) // 2)
        while step >= 1 and time.monotonic() < end:
            i, progressed = 0, False
            while i < len(cur) and time.monotonic() < end:
                cand = cur[:i] + cur[i + step:]
                if self.pack_differs(cand):
                    cur, progressed = cand, True
                else:
                    i += step
            if not progressed:
                step //= 2
        return cur

    # -- LZHUF: the tool expands our containers
    def compare_good(self, name, data):
        mine = pack_good(data)
        self.expect(unpack(mine) == data, name, "this codec does not round-trip its own LZHUF container")
        rc, back, err, _ = self.run("unpack", mine)
        self.expect(rc == 0 and back == data, name,
                    "our LZHUF container is not expanded to the input (%s)" % _status(rc, err))

    def compare_packer(self, name, packer, data, want):
        """An extra packer (a command taking IN OUT) must write want."""
        rc, got, err, _, _ = self.call(packer, data, timeout=120)
        self.expect(rc == 0 and got == want, name, "%s writes another container (%s): %s" % (
            " ".join(packer), _status(rc, err), _hex(got) if got is not None else "none"), data)

    def compare_advice(self, name, data, strict=True):
        rc, _, err, got, _ = self.call([self.tool, "advise"], data, with_output=False)
        got = got.strip()
        want = advise(data)[1]
        if strict:
            self.expect(got == want, name, "advice %r, expected %r" % (got, want))
        elif got != want:
            print("NOTE %s: advice %r, %r with exact arithmetic" % (name, got, want), flush=True)

    # -- damaged containers are refused: clean exit, a message, no output file
    def refused(self, name, container, message=None):
        rc, out, err, inp = self.run("unpack", container)
        ok = self.expect(rc > 0, name, "not refused cleanly (%s)" % _status(rc, err), container)
        ok = self.expect(out is None, name, "refused but left an output file" if rc else "accepted", container) and ok
        if message is not None and ok:
            text = message.replace("{IN}", inp)
            self.expect(text in err, name, "message %r not in %r" % (text, err.strip()), container)

    def accepted(self, name, container, data):
        rc, out, err, _ = self.run("unpack", container)
        self.expect(rc == 0 and out == data, name, "not expanded to the original (%s)" % _status(rc, err), container)

    def compare_largest(self, name):
        """The largest input the size field holds is packed like any other;
        one byte more is refused. Sparse files keep this cheap."""
        for size in ((1 << 31) - 1, 1 << 31):
            inp, outp = self._paths()
            with open(inp, "wb") as f:
                f.truncate(size)
            proc = subprocess.run([self.tool, "pack", inp, outp], capture_output=True, timeout=600)
            got = open(outp, "rb").read() if os.path.exists(outp) else None
            os.remove(inp)
            if got is not None:
                os.remove(outp)
            err = _status(proc.returncode, proc.stderr.decode("utf-8", "replace"))
            if size < 1 << 31:
                block, last = compress_chunk(bytes(CHUNK)), compress_chunk(bytes(size % CHUNK))
                want = (SIG_FAST + size.to_bytes(4, "little") + (len(block).to_bytes(2, "little") + block)
                        * (size // CHUNK) + len(last).to_bytes(2, "little") + last)
                self.expect(got == want, name + " %d" % size, "another container (%s)" % err)
            else:
                self.expect(proc.returncode > 0 and got is None, name + " %d" % size, "not refused (%s)" % err)

    def damaged(self, name, container):
        """Either refused cleanly, or expanded to what a plain decoder produces."""
        rc, out, err, _ = self.run("unpack", container)
        self.expect(rc >= 0, name, _status(rc, err), container)
        if rc == 0:
            try:
                want = unpack(container)
            except CodecError as e:
                want = "refused here (%s)" % e
            self.expect(out == want, name, "accepted a damaged container: %s" % (
                want if isinstance(want, str) else "different bytes"), container)
        else:
            self.expect(out is None, name, "refused but left an output file", container)


def _status(rc, err):
    if rc == TIMED_OUT:
        return err
    if rc < 0:
        return "killed by signal %d" % -rc
    return "exit status %d, %s" % (rc, err.strip() or "no message")


def _hex(data, limit=96):
    h = data[:limit].hex(" ")
    return h + (" ... (%d more)" % (len(data) - limit) if len(data) > limit else "")


def _pattern_at(rng, distance, plen=20):
    """A pattern repeated at the given distance. The filler is one run, which
    enters no hash slot, so the pattern's slot still holds its first copy."""
    pat = bytes(rng.randrange(1, 256) for _ in range(plen))
    return pat + bytes(distance - plen) + pat + b"\0" * 3 + pat[:5]


def _text(rng, size):
    words = [b"fifteen", b"two", b"pair", b"run", b"of", b"three", b"his", b"nobs", b"heels",
             b"crib", b"go", b"thirty-one", b"for", b"and", b"the", b"cut", b"is", b"a", b"jack"]
    out = bytearray()
    while len(out) < size:
        out += rng.choice(words) + rng.choice([b" ", b" ", b", ", b".\n"])
    return bytes(out[:size])


def fast_cases(rng, quick, src):
    yield "empty", b""
    yield "one byte", b"\x00"
    yield "abc", b"abc"
    for v in (0, 0x41, 0xFF):
        yield "100 x %02x" % v, bytes([v]) * 100
    for size in (32767, 32768, 32769):
        yield "text %d" % size, _text(rng, size)
        yield "random %d" % size, rng.randbytes(size)
        yield "zeros %d" % size, bytes(size)
    yield "text 65536", _text(rng, 65536)
    yield "text 98305", _text(rng, 98305)
    mib = bytearray()
    while len(mib) < (1 << 20):
        kind = rng.randrange(4)
        if kind == 0:
            mib += _text(rng, rng.randrange(1, 5000))
        elif kind == 1:
            mib += bytes([rng.randrange(256)]) * rng.randrange(1, 6000)
        elif kind == 2:
            mib += rng.randbytes(rng.randrange(1, 3000))
        else:
            back = rng.randrange(1, 5000)
            if back < len(mib):
                mib += mib[-back:][:rng.randrange(3, 40)]
    yield "mixed 1 MiB", bytes(mib[:1 << 20])
    yield "random 100000", rng.randbytes(100000)
    # Runs at and past the item's limits, alone and between other bytes.
    lengths = [15, 16, 17, 18, 19, 255, 256, 271, 272, 4094, 4095, 4096, 4097, 4110, 4111, 4112, 8190, 8191, 10000]
    for n in lengths:
        yield "run %d" % n, bytes([0x55]) * n
        yield "run %d between text" % n, b"ab" + bytes([0x61]) * n + b"bcd" * 3
    yield "run over a chunk edge", _text(rng, 32760) + b"z" * 40 + _text(rng, 100)
    yield "runs of every length 1..40", b"".join(bytes([65 + i % 26]) * i for i in range(1, 41)) * 3
    # Matches at distances around the 4095-byte reach.
    for d in (4090, 4094, 4095, 4096, 4097, 4100, 4111, 4112):
        yield "match at distance %d" % d, _pattern_at(rng, d)
    # Overlapping copies, period 1..20.
    for period in range(1, 21):
        base = rng.randbytes(period)
        yield "period %d" % period, (base * (60 // period + 1))[:60] + b"!" + base * 3
    # Chunks whose coding is about as long as the chunk itself.
    for n in range(1, 40):
        yield "two-letter %d" % n, bytes(rng.choice(b"ab") for _ in range(n))
    for n in (16, 17, 31, 32, 33, 48):
        yield "control group %d" % n, (b"xyz" * 40)[:n]
    many = 60 if quick else 600
    for i in range(many):
        n = rng.choice([rng.randrange(1, 64), rng.randrange(64, 600), rng.randrange(600, 5000)])
        alpha = rng.choice([b"ab", b"abc", b"abcd ", bytes(range(256)), b"\x00\xff"])
        data = bytearray(rng.choice(alpha) for _ in range(n))
        for _ in range(rng.randrange(4)):  # sprinkle runs and repeats
            at = rng.randrange(len(data) + 1)
            data[at:at] = bytes([rng.choice(alpha)]) * rng.randrange(3, 40)
        yield "random small %d" % i, bytes(data)
    files = []
    if src:
        for top in ("protocol", "net", "host", "table", "chat", "dialogs", "tally", "tests", "resources"):
            for root, _, names in os.walk(os.path.join(src, top)):
                files += [os.path.join(root, f) for f in sorted(names)]
        files.sort()
        if quick:
            files = files[::max(1, len(files) // 12)]
    for path in files:
        with open(path, "rb") as f:
            yield "file %s" % os.path.relpath(path, src), f.read()


def good_cases(rng, quick):
    yield "empty", b""
    yield "one byte", b"\x00"
    yield "abc", b"abc"
    yield "100 x 41", b"A" * 100
    yield "spaces", b" " * 5000  # matches into the initial ring contents
    yield "text 5000", _text(rng, 5000)
    yield "run 70000", b"\x07" * 70000
    yield "text 70000", _text(rng, 70000)  # past a tree rebuild
    yield "random 40000", rng.randbytes(40000)  # past a tree rebuild, long codes
    if not quick:
        yield "random 150000", rng.randbytes(150000)
        for i in range(40):
            n = rng.randrange(1, 3000)
            yield "small %d" % i, bytes(rng.choice(b"ab \n") for _ in range(n))


def damaged_cases(chk, rng, quick):
    good = pack_fast(_text(rng, 3000))
    chk.refused("bad header", b"WRZX" + good[4:], "{IN}" + HEADER_MSG)
    chk.refused("empty container", b"", READ_MSG + "{IN}")
    size = int.from_bytes(good[4:8], "little")
    chk.refused("size one too large", good[:4] + (size + 1).to_bytes(4, "little") + good[8:], SIZE_MSG)
    chk.refused("size one too small", good[:4] + (size - 1).to_bytes(4, "little") + good[8:], SIZE_MSG)
    for cut in (2, 6, 9, 10, len(good) - 1):
        chk.refused("cut at %d" % cut, good[:cut], READ_MSG + "{IN}")
    big = pack_fast(_text(rng, 40000))
    first = int.from_bytes(big[8:10], "little")
    chk.refused("short chunk before the end", big[:8] + (first - 10).to_bytes(2, "little") + big[10:10 + first - 10],
                SIZE_MSG)
    hdr = lambda n: SIG_FAST + n.to_bytes(4, "little")
    blk = lambda b: len(b).to_bytes(2, "little") + b
    # Copies reaching before the output, at the start and later.
    chk.refused("copy from before the start", hdr(3) + blk(b"\x40\x80\x00\x00\x10"))
    chk.refused("copy offset 4095 at 2", hdr(5) + blk(b"\x40\x20\x00ab\xff\xf0"))
    # Items that would write past one chunk: many long runs in one block.
    runs = b"\x40\xff\xff" + b"\x00\x0f\xef\x55" * 16
    chk.refused("runs past one chunk", hdr(16 * 4095) + blk(runs))
    chk.refused("runs just past one chunk", hdr(32769) + blk(b"\x40\xff\xc0" + b"\x00\x0f\xef\x55" * 8
                                                          + b"\x00\x00\x00\x55\x00\x00\x00\x55"))
    # Items cut off at the end of the block.
    chk.damaged("copy item cut off", hdr(1) + blk(b"\x40\x40\x00a\x00"))
    chk.damaged("run item cut off", hdr(1) + blk(b"\x40\x40\x00a\x00\x01"))
    chk.damaged("control word cut off", hdr(16) + blk(b"\x40\x00\x00" + b"a" * 16 + b"\x00"))
    chk.refused("stored block one byte too long", hdr(32769) + blk(b"\x80" + b"q" * 32769))
    chk.refused("stored block of 65534 bytes", hdr(65534) + blk(b"\x80" + b"q" * 65534))
    chk.accepted("empty block", hdr(0) + b"\0\0", b"")
    chk.accepted("coded block without items", hdr(0) + blk(b"\x40\0\0"), b"")
    full = pack_fast(_text(rng, CHUNK))
    chk.refused("full chunk without the empty block after it", full[:-3], READ_MSG + "{IN}")
    chk.refused("negative size", good[:4] + b"\xff\xff\xff\xff" + good[8:], SIZE_MSG)
    # What the format allows: bytes after the last block are never read, and
    # any flag byte other than the stored one means a coded block.
    data = _text(rng, 1000)
    fast = pack_fast(data)
    assert fast[10] == 0x40
    chk.accepted("bytes after the last block", fast + b"junk", data)
    chk.accepted("flag byte 00", fast[:10] + b"\x00" + fast[11:], data)
    lzh = pack_good(data)
    chk.accepted("LZHUF: bytes after the stream", lzh + b"junk", data)
    # An LZHUF stream has no length of its own: a short one must not be padded
    # out to the promised size, however large.
    chk.refused("LZHUF: stream cut short", lzh[:len(lzh) // 2])
    chk.refused("LZHUF: size 2 GiB - 1", lzh[:4] + b"\xff\xff\xff\x7f" + lzh[8:])
    chk.refused("LZHUF: negative size", lzh[:4] + b"\xff\xff\xff\xff" + lzh[8:])
    # A match reaching into the part of the ring no byte was written to yet:
    # a reader must see the same (zero) bytes every time, or refuse.
    huff, bw = _Huff(), _BitWriter()
    k, path = huff.prnt[253 + 3 + T], []
    while k != R:
        path.append(k & 1)
        k = huff.prnt[k]
    for bit in reversed(path):
        bw.put(1, bit)
    pos = (N - F - 4 - 1) & (N - 1)
    bw.put(P_LEN[pos >> 6], P_CODE[pos >> 6] >> (8 - P_LEN[pos >> 6]))
    bw.put(6, pos & 0x3F)
    chk.damaged("LZHUF: match into unwritten ring", SIG_GOOD + b"\3\0\0\0" + bw.flush())
    # Random damage to real containers: never a crash, never wrong bytes.
    samples = [pack_fast(_text(rng, 2000)), pack_fast(rng.randbytes(300) + b"\x00" * 300), big, lzh]
    for i in range(25 if quick else 300):
        c = bytearray(rng.choice(samples))
        for _ in range(rng.randrange(1, 4)):
            at = rng.randrange(8, len(c))
            c[at] ^= 1 << rng.randrange(8)
        chk.damaged("bit flips %d" % i, bytes(c))


def check(tool, quick, src, good_packer=None, auto_packer=None):
    rng = random.Random(20261212)
    start = time.monotonic()
    with tempfile.TemporaryDirectory() as work:
        chk = Checker(tool, work)
        count = 0
        mixed = b""
        for name, data in fast_cases(rng, quick, src):
            if name == "mixed 1 MiB":
                mixed = data
            chk.compare_fast(name, data)
            count += 1
        print("fast mode: %d inputs compared" % count, flush=True)
        count = 0
        for name, data in good_cases(rng, quick):
            chk.compare_good("LZHUF " + name, data)
            count += 1
        print("LZHUF: %d containers expanded by the tool" % count, flush=True)
        for name, data in (("small", _text(rng, 98303)), ("text 3 chunks", _text(rng, 98304)),
                           ("random 200000", rng.randbytes(200000)), ("mixed 1 MiB", mixed),
                           ("sampled 26213 of 65536", advise_edge(-1)), ("sampled 26215 of 65536", advise_edge(1))):
            chk.compare_advice("advice " + name, data)
        # At exactly 26214 coded bytes the bound 40 % of 65536 = 26214.4 decides.
        chk.compare_advice("advice sampled 26214 of 65536", advise_edge(0))
        if good_packer:
            for name, data in good_cases(random.Random(7), quick):
                chk.compare_packer("LZHUF packed " + name, good_packer, data, pack_good(data))
        if auto_packer:
            for name, data in (("small", b"abc" * 100), ("text", _text(rng, 200000)), ("random", rng.randbytes(100000)),
                               ("random 3 chunks", rng.randbytes(98304)), ("edge", advise_edge(-1))):
                want = pack_fast(data) if advise(data)[0] else pack_good(data)
                chk.compare_packer("auto packed " + name, auto_packer, data, want)
        if not quick:
            chk.compare_largest("zeros")
        damaged_cases(chk, rng, quick)
        print("%d checks, %d failures, %.1f s" % (chk.checks, len(chk.failures), time.monotonic() - start))
        return 1 if chk.failures else 0


def main(argv):
    if len(argv) == 4 and argv[1] in ("pack", "packgood", "unpack"):
        with open(argv[2], "rb") as f:
            data = f.read()
        try:
            out = {"pack": pack_fast, "packgood": pack_good, "unpack": unpack}[argv[1]](data)
        except CodecError as e:
            print("%s: %s" % (argv[2], e), file=sys.stderr)
            return 2
        with open(argv[3], "wb") as f:
            f.write(out)
        return 0
    if len(argv) >= 3 and argv[1] == "check":
        quick = "--quick" in argv[3:]
        opt = lambda flag: argv[argv.index(flag) + 1] if flag in argv[3:] else None
        split = lambda cmd: shlex.split(cmd) if cmd else None
        return check(argv[2], quick, opt("--src"), split(opt("--good-packer")), split(opt("--auto-packer")))
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
