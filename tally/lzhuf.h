#pragma once
// LZHUF stream engine: LZSS over a 4096-byte ring with a 60-byte look-ahead,
// literals and match lengths coded by an adaptive Huffman tree, the high six
// bits of a match position by a fixed prefix code.
#include <cstdint>
#include <functional>

namespace lzhuf {

// Returns the next input byte, or -1 at the end of the input.
using ReadByte = std::function<int()>;
using WriteByte = std::function<void(std::uint8_t)>;

// Codes the whole input. Throws ElzhException when the tables cannot be had.
void encode(const ReadByte& read, const WriteByte& write);

// Produces exactly size bytes. Returns false, having written what it could,
// when the stream ends before that (a damaged or cut container).
bool decode(std::int64_t size, const ReadByte& read, const WriteByte& write);

} // namespace lzhuf
