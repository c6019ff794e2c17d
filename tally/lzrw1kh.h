#pragma once
// LZRW1/KH block engine: one chunk of at most 32 768 bytes in, one coded block
// out. The container around the blocks lives in lzrw1.h.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lzrw1kh {

inline constexpr std::size_t kChunk = 32768;
// Spare bytes after a chunk in the input buffer (the hash looks two bytes
// ahead) and after a block in the output buffer (the coder may overrun by a
// few bytes before it notices that coding does not pay).
inline constexpr std::size_t kSlack = 16;
inline constexpr std::uint8_t kFlagCompressed = 0x40;
inline constexpr std::uint8_t kFlagStored = 0x80;

class Engine {
  public:
    Engine(); // throws ELzrw1KHCompressor when the hash table cannot be had

    // Codes in[0, n) (n <= kChunk) into out and returns the block length L.
    // in must be readable up to n + 2, out writable up to kChunk + kSlack.
    std::size_t compress(const std::uint8_t* in, std::size_t n, std::uint8_t* out);

  private:
    std::vector<std::uint16_t> table_;
};

// Decodes one block of len bytes into out (room for kChunk bytes). Returns the
// number of bytes produced, or -1 when the block is damaged: an item runs past
// the block, a copy reaches before the start of the output, or the output
// would exceed kChunk bytes.
long decompress(const std::uint8_t* in, std::size_t len, std::uint8_t* out);

} // namespace lzrw1kh
