/*
 * Codes one chunk of up to 32 768 bytes into a self-contained block and decodes such a block back.
 * A block is a flag byte followed by either the raw chunk (stored) or groups of up to 16 items.
 * Each group is led by a 16-bit control word whose bits, most significant first, mark each item as
 * a literal byte (0) or a copy or run (1). The hash table lives in Engine and is refilled for
 * every chunk.
 */
#include "lzrw1kh.h"

#include "lzrw1.h"

#include <cstring>
#include <new>

namespace lzrw1kh {
namespace {
// No real position can equal this, because positions stay below kChunk.
constexpr std::uint16_t kEmpty = 0xFFFF;
constexpr std::size_t kHashSize = 4096;
constexpr std::size_t kMaxOffset = 4095;
constexpr std::size_t kMinRun = 16;
constexpr std::size_t kMaxRun = 4095;
constexpr std::size_t kMinCopy = 3;
constexpr std::size_t kMaxCopy = 18;

// Mixes three bytes into 12 bits to index the 4096-entry table. It reads p[2], two bytes past the
// current one, which is why the input needs slack.
inline std::uint32_t hashAt(const std::uint8_t* p) {
    const std::uint32_t key = (std::uint32_t(p[0]) << 8) ^ (std::uint32_t(p[1]) << 4) ^ p[2];
    return ((40543u * key) >> 4) & 0x0FFFu;
}
} // namespace

Engine::Engine() {
    try {
        table_.assign(kHashSize, kEmpty);
    } catch (const std::bad_alloc&) {
        throw ELzrw1KHCompressor("LZRW1KH : no memory for HASH table");
    }
}

std::size_t Engine::compress(const std::uint8_t* in, std::size_t n, std::uint8_t* out) {
    // A fresh table per chunk keeps the blocks independent of each other.
    std::fill(table_.begin(), table_.end(), kEmpty);
    out[0] = kFlagCompressed;
    std::size_t z = 1; // where the current control word goes
    // x is the input position and y the next free output byte, which starts after the flag and the
    // first control word's 2 bytes.
    std::size_t y = 3;
    std::size_t x = 0;
    std::uint16_t c = 0;
    unsigned b = 0; // items under the current control word

    // Stops as soon as the output is larger than the input, so it only ever overruns by the last
    // item plus one control word.
    while (x < n && y <= n) {
        if (b == 16) {
            out[z] = std::uint8_t(c >> 8);
            out[z + 1] = std::uint8_t(c);
            z = y;
            y += 2;
            b = 0;
        }
        std::size_t r = 1;
        while (in[x + r] == in[x] && r < kMaxRun && x + r < n)
            ++r;
        // For example, r = 20 is written as 0, 0, 4, byte. The decoder sees offset 0 (the top 4
        // bits of the second byte are zero, since r - 16 is at most 4079) and length 4 + 16.
        if (r >= kMinRun) {
            out[y] = 0;
            out[y + 1] = std::uint8_t((r - kMinRun) >> 8);
            out[y + 2] = std::uint8_t(r - kMinRun);
            out[y + 3] = in[x];
            y += 4;
            x += r;
            c = std::uint16_t((c << 1) | 1);
        } else {
            const std::uint32_t h = hashAt(in + x);
            const std::uint16_t p = table_[h];
            std::size_t len = 0;
            // The table holds an earlier x, so x - p is at least 1 and can never be mistaken for a
            // run's zero offset.
            if (p != kEmpty && x - p <= kMaxOffset) {
                while (len < kMaxCopy && in[x + len] == in[p + len] && x + len < n)
                    ++len;
            }
            table_[h] = std::uint16_t(x);
            if (len >= kMinCopy) {
                // Offset in the high 12 bits, length minus 3 in the low 4. For example, offset 100
                // and length 5 give k = 1602, written as bytes 0x06, 0x42.
                const std::size_t k = ((x - p) << 4) + (len - kMinCopy);
                out[y] = std::uint8_t(k >> 8);
                out[y + 1] = std::uint8_t(k);
                y += 2;
                x += len;
                c = std::uint16_t((c << 1) | 1);
            } else {
                out[y++] = in[x++];
                c = std::uint16_t(c << 1);
            }
        }
        ++b;
    }
    // Moves the first item's bit to the top. For example, b = 3 with bits 1, 0, 1 gives 0b101,
    // which shifted by 13 becomes 0xA000.
    c = std::uint16_t(c << (16 - b));
    out[z] = std::uint8_t(c >> 8);
    out[z + 1] = std::uint8_t(c);
    if (y > n) { // coding did not pay: store the chunk as it is
        out[0] = kFlagStored;
        if (n) std::memcpy(out + 1, in, n);
        y = n + 1;
    }
    return y;
}

long decompress(const std::uint8_t* in, std::size_t len, std::uint8_t* out) {
    // A length of 0 or 1 yields nothing. This is how the 1-byte stored block for an empty chunk
    // ends the container.
    if (len <= 1) return 0;
    if (in[0] == kFlagStored) {
        if (len - 1 > kChunk) return -1;
        std::memcpy(out, in + 1, len - 1);
        return long(len - 1);
    }
    // Any other flag is read as a compressed block. A block of two bytes has
    // no room for items; its control word is never used.
    if (len < 3) return 0;
    std::uint16_t c = std::uint16_t((in[1] << 8) | in[2]);
    unsigned bits = 16;
    std::size_t i = 3;
    std::size_t o = 0;
    while (i < len) {
        if (bits == 0) {
            if (i + 2 >= len) return -1; // a control word needs an item after it
            c = std::uint16_t((in[i] << 8) | in[i + 1]);
            i += 2;
            bits = 16;
        }
        if ((c & 0x8000) == 0) {
            if (o >= kChunk) return -1;
            out[o++] = in[i++];
        } else {
            if (i + 1 >= len) return -1;
            // An offset of 0 can only come from a run item.
            const std::size_t offset = (std::size_t(in[i]) << 4) | (in[i + 1] >> 4);
            if (offset != 0) {
                const std::size_t n = (in[i + 1] & 0x0F) + kMinCopy;
                if (offset > o || o + n > kChunk) return -1;
                // Byte by byte: source and target may overlap to repeat a pattern.
                for (std::size_t j = 0; j < n; ++j)
                    out[o + j] = out[o - offset + j];
                o += n;
                i += 2;
            } else {
                if (i + 3 >= len) return -1;
                const std::size_t n = ((std::size_t(in[i + 1]) << 8) | in[i + 2]) + kMinRun;
                if (o + n > kChunk) return -1;
                std::memset(out + o, in[i + 3], n);
                o += n;
                i += 4;
            }
        }
        c = std::uint16_t(c << 1);
        --bits;
    }
    return long(o);
}

} // namespace lzrw1kh
