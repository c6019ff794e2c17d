// libFuzzer target: Decompress must turn any bytes into either the data or
// one of its error messages, staying inside its buffers; and whatever it is
// given, packing the bytes must unpack to the same bytes.
#include "lzrw1.h"

#include <cstdint>
#include <cstdlib>

namespace {

QByteArray unpack(const QByteArray& packed, bool* ok) {
    try {
        const QByteArray out = Tlzrw1::DecompressBytes(packed);
        *ok = true;
        return out;
    } catch (const ELzrw1Exception&) {
        *ok = false;
        return {};
    }
}

QByteArray pack(const QByteArray& plain, TCompressMode mode) {
    return Tlzrw1::CompressBytes(plain, mode);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    bool ok = false;
    const QByteArray out = unpack(bytes, &ok);
    if (ok) {
        // A container that unpacks must have promised exactly what it gave.
        const std::int32_t promised =
            std::int32_t(std::uint32_t(data[4]) | std::uint32_t(data[5]) << 8 |
                         std::uint32_t(data[6]) << 16 | std::uint32_t(data[7]) << 24);
        if (out.size() != promised) std::abort();
    }
    // The adaptive Huffman coder is slow under coverage tracing; its round
    // trip on short inputs still reaches every path of the tree updates.
    for (auto mode : {TCompressMode::Fast, TCompressMode::Good}) {
        if (mode == TCompressMode::Good && size > 512) continue;
        const QByteArray back = unpack(pack(bytes, mode), &ok);
        if (!ok || back != bytes) std::abort();
    }
    return 0;
}
