#include "lzhuf.h"

#include "lzrw1.h"

#include <array>
#include <memory>
#include <new>
#include <vector>

namespace lzhuf {
namespace {

constexpr int N = 4096;                     // ring buffer
constexpr int F = 60;                       // look-ahead
constexpr int THRESHOLD = 2;                // a match must be longer than this to be coded
constexpr int NIL = N;                      // no node
constexpr int N_CHAR = 256 - THRESHOLD + F; // 256 bytes + 58 lengths = 314 symbols
constexpr int T = N_CHAR * 2 - 1;           // tree nodes
constexpr int R = T - 1;                    // root
constexpr unsigned MAX_FREQ = 0x8000;

// The fixed code for the high six bits of a position: value 0 takes 3 bits,
// 1-3 take 4, 4-11 take 5, 12-23 take 6, 24-47 take 7, 48-63 take 8. The
// codes are handed out in order, so each is the running prefix in 8 bits.
struct PositionCode {
    std::array<std::uint8_t, 64> len{};
    std::array<std::uint8_t, 64> code{};    // left-aligned in 8 bits
    std::array<std::uint8_t, 256> dvalue{}; // decoding: first 8 bits -> value
    std::array<std::uint8_t, 256> dlen{};   // decoding: first 8 bits -> length
    PositionCode() {
        const int counts[] = {1, 3, 8, 12, 24, 16}; // values per length 3..8
        int value = 0;
        int prefix = 0;
        for (int l = 3; l <= 8; ++l) {
            for (int k = 0; k < counts[l - 3]; ++k, ++value) {
                len[value] = std::uint8_t(l);
                code[value] = std::uint8_t(prefix);
                const int span = 1 << (8 - l);
                for (int s = 0; s < span; ++s) {
                    dvalue[prefix + s] = std::uint8_t(value);
                    dlen[prefix + s] = std::uint8_t(l);
                }
                prefix += span;
            }
        }
    }
};
const PositionCode& positionCode() {
    static const PositionCode table;
    return table;
}

// The adaptive Huffman tree. Leaves are the nodes son[] >= T; prnt[] of a
// symbol s is at T + s. Frequencies stay sorted in node order, which is what
// lets update() restore the sibling property by one swap per level.
struct Huffman {
    std::array<unsigned, T + 1> freq{};
    std::array<int, T + N_CHAR> prnt{};
    std::array<int, T> son{};

    Huffman() {
        for (int i = 0; i < N_CHAR; ++i) {
            freq[i] = 1;
            son[i] = i + T;
            prnt[i + T] = i;
        }
        for (int i = 0, j = N_CHAR; j <= R; i += 2, ++j) {
            freq[j] = freq[i] + freq[i + 1];
            son[j] = i;
            prnt[i] = prnt[i + 1] = j;
        }
        freq[T] = 0xFFFF; // sentinel for the search in update()
        prnt[R] = 0;
    }

    // Halves every frequency and rebuilds the tree from the leaves.
    void reconst() {
        int j = 0;
        for (int i = 0; i < T; ++i) {
            if (son[i] >= T) {
                freq[j] = (freq[i] + 1) / 2;
                son[j] = son[i];
                ++j;
            }
        }
        for (int i = 0, k = N_CHAR; k < T; i += 2, ++k) {
            const unsigned f = freq[i] + freq[i + 1];
            int l = k - 1;
            while (f < freq[l])
                --l;
            ++l;
            for (int m = k; m > l; --m) {
                freq[m] = freq[m - 1];
                son[m] = son[m - 1];
            }
            freq[l] = f;
            son[l] = i;
        }
        for (int i = 0; i < T; ++i) {
            const int k = son[i];
            if (k >= T) {
                prnt[k] = i;
            } else {
                prnt[k] = prnt[k + 1] = i;
            }
        }
    }

    void update(int symbol) {
        if (freq[R] == MAX_FREQ) reconst();
        int c = prnt[symbol + T];
        do {
            const unsigned k = ++freq[c];
            int l = c + 1;
            if (k > freq[l]) {
                while (k > freq[++l]) {
                }
                --l;
                freq[c] = freq[l];
                freq[l] = k;

                const int i = son[c];
                prnt[i] = l;
                if (i < T) prnt[i + 1] = l;
                const int j = son[l];
                son[l] = i;
                prnt[j] = c;
                if (j < T) prnt[j + 1] = c;
                son[c] = j;
                c = l;
            }
            c = prnt[c];
        } while (c != 0);
    }
};

class BitWriter {
  public:
    explicit BitWriter(const WriteByte& write) : write_(write) {}
    void put(bool bit) {
        acc_ = std::uint8_t((acc_ << 1) | (bit ? 1 : 0));
        if (++n_ == 8) {
            write_(acc_);
            acc_ = 0;
            n_ = 0;
        }
    }
    void put(unsigned bits, int count) { // most significant first
        for (int i = count - 1; i >= 0; --i)
            put(((bits >> i) & 1) != 0);
    }
    void flush() {
        if (n_) write_(std::uint8_t(acc_ << (8 - n_)));
        acc_ = 0;
        n_ = 0;
    }

  private:
    const WriteByte& write_;
    std::uint8_t acc_ = 0;
    int n_ = 0;
};

// Reads a byte only when a bit of it is needed, so a complete stream never
// asks for more than it holds; running dry means the stream is cut.
class BitReader {
  public:
    explicit BitReader(const ReadByte& read) : read_(read) {}
    bool ok() const { return ok_; }
    unsigned bit() {
        if (n_ == 0) {
            const int b = read_();
            if (b < 0) {
                ok_ = false;
                return 0;
            }
            acc_ = std::uint8_t(b);
            n_ = 8;
        }
        --n_;
        return (acc_ >> n_) & 1u;
    }
    unsigned bits(int count) {
        unsigned v = 0;
        for (int i = 0; i < count; ++i)
            v = (v << 1) | bit();
        return v;
    }

  private:
    const ReadByte& read_;
    std::uint8_t acc_ = 0;
    int n_ = 0;
    bool ok_ = true;
};

// LZSS match finder: one binary tree per first byte over the strings that
// start in the ring buffer.
struct Matcher {
    std::array<std::uint8_t, N + F - 1> text{};
    std::array<int, N + 257> lson{};
    std::array<int, N + 257> rson{};
    std::array<int, N + 1> dad{};
    int matchPosition = 0;
    int matchLength = 0;

    Matcher() {
        for (int i = N + 1; i <= N + 256; ++i)
            rson[i] = NIL;
        for (int i = 0; i < N; ++i)
            dad[i] = NIL;
    }

    void insert(int r) {
        int cmp = 1;
        const std::uint8_t* key = &text[r];
        int p = N + 1 + key[0];
        rson[r] = lson[r] = NIL;
        matchLength = 0;
        for (;;) {
            if (cmp >= 0) {
                if (rson[p] != NIL) {
                    p = rson[p];
                } else {
                    rson[p] = r;
                    dad[r] = p;
                    return;
                }
            } else {
                if (lson[p] != NIL) {
                    p = lson[p];
                } else {
                    lson[p] = r;
                    dad[r] = p;
                    return;
                }
            }
            int i = 1;
            for (; i < F; ++i) {
                cmp = int(key[i]) - int(text[p + i]);
                if (cmp != 0) break;
            }
            if (i > THRESHOLD) {
                // Positions are kept as distance back minus one; at equal
                // length the nearer string wins.
                const int distance = ((r - p) & (N - 1)) - 1;
                if (i > matchLength) {
                    matchPosition = distance;
                    matchLength = i;
                    if (matchLength >= F) break;
                } else if (i == matchLength && distance < matchPosition) {
                    matchPosition = distance;
                }
            }
        }
        // A full-length match: r takes p's place in the tree.
        dad[r] = dad[p];
        lson[r] = lson[p];
        rson[r] = rson[p];
        dad[lson[p]] = r;
        dad[rson[p]] = r;
        if (rson[dad[p]] == p) {
            rson[dad[p]] = r;
        } else {
            lson[dad[p]] = r;
        }
        dad[p] = NIL;
    }

    void remove(int p) {
        if (dad[p] == NIL) return;
        int q;
        if (rson[p] == NIL) {
            q = lson[p];
        } else if (lson[p] == NIL) {
            q = rson[p];
        } else {
            q = lson[p];
            if (rson[q] != NIL) {
                do {
                    q = rson[q];
                } while (rson[q] != NIL);
                rson[dad[q]] = lson[q];
                dad[lson[q]] = dad[q];
                lson[q] = lson[p];
                dad[lson[p]] = q;
            }
            rson[q] = rson[p];
            dad[rson[p]] = q;
        }
        dad[q] = dad[p];
        if (rson[dad[p]] == p) {
            rson[dad[p]] = q;
        } else {
            lson[dad[p]] = q;
        }
        dad[p] = NIL;
    }
};

template <class Table> std::unique_ptr<Table> allocate() {
    try {
        return std::make_unique<Table>();
    } catch (const std::bad_alloc&) {
        throw ElzhException("LZH : Cannot get memory for dictionary tables");
    }
}

void encodeChar(Huffman& h, BitWriter& out, int symbol) {
    // Walk from the leaf up to the root; an odd node is its parent's 1 branch.
    // The bits come out root first.
    std::uint64_t path = 0;
    int length = 0;
    for (int k = h.prnt[symbol + T]; k != R; k = h.prnt[k]) {
        path |= std::uint64_t(k & 1) << length;
        ++length;
    }
    for (int i = length - 1; i >= 0; --i)
        out.put(((path >> i) & 1) != 0);
    h.update(symbol);
}

int decodeChar(Huffman& h, BitReader& in) {
    int c = h.son[R];
    while (c < T) {
        c += int(in.bit());
        c = h.son[c];
    }
    c -= T;
    h.update(c);
    return c;
}

void encodePosition(BitWriter& out, int position) {
    const PositionCode& pc = positionCode();
    const int high = position >> 6;
    out.put(unsigned(pc.code[high]) >> (8 - pc.len[high]), pc.len[high]);
    out.put(unsigned(position) & 0x3Fu, 6);
}

int decodePosition(BitReader& in) {
    const PositionCode& pc = positionCode();
    unsigned i = in.bits(8);
    const int high = pc.dvalue[i];
    const int extra = pc.dlen[i] - 2;
    i = (i << extra) | in.bits(extra);
    return (high << 6) | int(i & 0x3Fu);
}

} // namespace

void encode(const ReadByte& read, const WriteByte& write) {
    auto matcher = allocate<Matcher>();
    auto huffman = allocate<Huffman>();
    Matcher& m = *matcher;
    BitWriter out(write);

    int s = 0;
    int r = N - F;
    for (int i = s; i < r; ++i)
        m.text[i] = ' ';
    int len = 0;
    for (int c; len < F && (c = read()) >= 0; ++len)
        m.text[r + len] = std::uint8_t(c);
    if (len == 0) return; // nothing to code: an empty stream
    for (int i = 1; i <= F; ++i)
        m.insert(r - i);
    m.insert(r);
    do {
        if (m.matchLength > len) m.matchLength = len;
        if (m.matchLength <= THRESHOLD) {
            m.matchLength = 1;
            encodeChar(*huffman, out, m.text[r]);
        } else {
            encodeChar(*huffman, out, 255 - THRESHOLD + m.matchLength);
            encodePosition(out, m.matchPosition);
        }
        const int last = m.matchLength;
        int i = 0;
        for (int c; i < last && (c = read()) >= 0; ++i) {
            m.remove(s);
            m.text[s] = std::uint8_t(c);
            if (s < F - 1) m.text[s + N] = std::uint8_t(c); // mirror for the look-ahead
            s = (s + 1) & (N - 1);
            r = (r + 1) & (N - 1);
            m.insert(r);
        }
        while (i++ < last) { // input ended: drain the look-ahead
            m.remove(s);
            s = (s + 1) & (N - 1);
            r = (r + 1) & (N - 1);
            if (--len) m.insert(r);
        }
    } while (len > 0);
    out.flush();
}

bool decode(std::int64_t size, const ReadByte& read, const WriteByte& write) {
    auto huffman = allocate<Huffman>();
    std::vector<std::uint8_t> text;
    try {
        text.assign(N, 0);
    } catch (const std::bad_alloc&) {
        throw ElzhException("LZH : Cannot get memory for dictionary tables");
    }
    for (int i = 0; i < N - F; ++i)
        text[i] = ' ';
    BitReader in(read);
    int r = N - F;
    std::int64_t count = 0;
    auto putByte = [&](std::uint8_t b) {
        write(b);
        text[r] = b;
        r = (r + 1) & (N - 1);
        ++count;
    };
    while (count < size) {
        const int c = decodeChar(*huffman, in);
        if (!in.ok()) return false;
        if (c < 256) {
            putByte(std::uint8_t(c));
            continue;
        }
        const int from = (r - decodePosition(in) - 1) & (N - 1);
        if (!in.ok()) return false;
        const int n = c - 255 + THRESHOLD;
        if (count + n > size) return false; // runs past the promised size
        for (int k = 0; k < n; ++k)
            putByte(text[(from + k) & (N - 1)]);
    }
    return true;
}

} // namespace lzhuf
