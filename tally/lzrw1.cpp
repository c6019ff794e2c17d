/*
 * Packs one input into a container and unpacks it again. The container starts with an 8-byte
 * header: a 4-byte signature, then the input size as a little-endian 32-bit number. After the
 * header comes either a series of LZRW1/KH blocks, each preceded by a 2-byte little-endian length,
 * or a single LZHUF stream. Compress chooses the mode, and for Auto it asks Advise, which
 * trial-codes two sample chunks. Decompress takes the mode from the signature. Input and Output
 * wrap either the caller's stream or a file owned here. ByteReader and ByteWriter feed the LZHUF
 * engine through the same chunk buffers. Failures found in this file are thrown as ELzrw1Exception
 * through fail.
 */
#include "lzrw1.h"

#include "lzhuf.h"
#include "lzrw1kh.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace {

using lzrw1kh::kChunk;
using lzrw1kh::kSlack;
// Advise samples chunks at one third and two thirds of the input. Below three chunks (98 304
// bytes) it recommends good mode without reading anything.
constexpr std::int64_t kAdviseMinimum = 3 * std::int64_t(kChunk);
// The largest block length a 16-bit field can hold; reading a block that long
// must still stay inside the input buffer, whatever the block then turns out to be.
constexpr std::size_t kMaxBlock = 0xFFFF;

[[noreturn]] void fail(const QString& text) {
    throw ELzrw1Exception(text);
}

QString readError(const QString& input) {
    return QStringLiteral("Lzrw1 : Error reading from input file : ") + input;
}
QString writeError(const QString& output) {
    return QStringLiteral("Lzrw1 : Error writing to output file : ") + output;
}

// Zero-filled so that slack bytes past a short read are defined. An allocation failure becomes an
// ELzrw1Exception carrying the given text.
std::vector<std::uint8_t> buffer(std::size_t size, const QString& failure) {
    try {
        return std::vector<std::uint8_t>(size, 0);
    } catch (const std::bad_alloc&) {
        fail(failure);
    }
}

// Reads until n bytes or the end of the input; -1 when the device reports an error.
std::int64_t readFull(QIODevice& dev, std::uint8_t* to, std::int64_t n) {
    // A single read may return fewer bytes than asked, so it loops. A zero return ends the loop,
    // so a count below n means the input has ended.
    std::int64_t got = 0;
    while (got < n) {
        const qint64 r = dev.read(reinterpret_cast<char*>(to) + got, n - got);
        if (r < 0) return -1;
        if (r == 0) break;
        got += r;
    }
    return got;
}

// A short write counts as a failure just like an error return.
void writeAll(QIODevice& dev, const std::uint8_t* from, std::int64_t n, const QString& output) {
    if (dev.write(reinterpret_cast<const char*>(from), n) != n) fail(writeError(output));
}

// Least significant byte first: putLe(p, 0x1234, 2) stores 0x34 then 0x12, and getLe reads those
// back as 0x1234.
void putLe(std::uint8_t* to, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        to[i] = std::uint8_t(value >> (8 * i));
}
std::uint32_t getLe(const std::uint8_t* from, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | from[i];
    return value;
}

// The input side of one operation: the caller's stream or our own file.
struct Input {
    // Set only when no caller stream was given; dev then points into it, otherwise at the caller's
    // stream.
    std::unique_ptr<QFile> file;
    QIODevice* dev = nullptr;
};

// The output side: the caller's stream, or a file that replaces the target
// only on commit (an abandoned QSaveFile removes its temporary copy).
struct Output {
    std::unique_ptr<QSaveFile> file;
    QIODevice* dev = nullptr;

    // A given stream wins over the name; the name is then used only in messages.
    void open(QIODevice* stream, const QString& name) {
        if (stream) {
            dev = stream;
            return;
        }
        file = std::make_unique<QSaveFile>(name);
        // Never write straight over the target: a failed run must not leave
        // a truncated file behind.
        file->setDirectWriteFallback(false);
        if (name.isEmpty() || !file->open(QIODevice::WriteOnly))
            fail(QStringLiteral("Lzrw1 (de)compression : Failed to open output file : ") + name);
        dev = file.get();
    }
    // A caller's stream has nothing to commit. For a file, the data appears under the target name
    // only here, so any throw before this point leaves the target untouched.
    void commit(const QString& name) {
        if (file && !file->commit()) fail(writeError(name));
    }
};

// Buffered byte access for the stream engine, counting what passes.
class ByteReader {
  public:
    // progress_ is a reference to the caller's std::function, so that function must outlive the
    // reader.
    ByteReader(QIODevice& dev, std::vector<std::uint8_t>& buf, QString error,
               const std::function<void()>& progress)
        : dev_(dev), buf_(buf), error_(std::move(error)), progress_(progress) {}
    // Refills a whole chunk only when the buffer is drained. A fill shorter than kChunk marks the
    // end, so later calls return -1 without touching the device. For example, a 40 000-byte input
    // gives 32 768 bytes, then 7 232 bytes, then -1.
    int get() {
        if (pos_ == end_) {
            if (eof_) return -1;
            const std::int64_t n = readFull(dev_, buf_.data(), std::int64_t(kChunk));
            if (n < 0) fail(error_);
            if (progress_) progress_();
            total_ += n;
            pos_ = 0;
            end_ = std::size_t(n);
            if (n < std::int64_t(kChunk)) eof_ = true;
            if (end_ == 0) return -1;
        }
        return buf_[pos_++];
    }
    std::int64_t total() const { return total_; }

  private:
    QIODevice& dev_;
    std::vector<std::uint8_t>& buf_;
    QString error_;
    const std::function<void()>& progress_;
    std::size_t pos_ = 0, end_ = 0;
    bool eof_ = false;
    std::int64_t total_ = 0;
};

// Collects bytes into kChunk-sized writes. The caller must call flush at the end, or the last
// partial batch is never written. total includes bytes still pending.
class ByteWriter {
  public:
    ByteWriter(QIODevice& dev, std::vector<std::uint8_t>& buf, QString name,
               const std::function<void()>& progress)
        : dev_(dev), buf_(buf), name_(std::move(name)), progress_(progress) {}
    void put(std::uint8_t b) {
        buf_[n_++] = b;
        if (n_ == kChunk) flush();
    }
    void flush() {
        if (n_ == 0) return;
        writeAll(dev_, buf_.data(), std::int64_t(n_), name_);
        if (progress_) progress_();
        total_ += std::int64_t(n_);
        n_ = 0;
    }
    std::int64_t total() const { return total_ + std::int64_t(n_); }

  private:
    QIODevice& dev_;
    std::vector<std::uint8_t>& buf_;
    QString name_;
    const std::function<void()>& progress_;
    std::size_t n_ = 0;
    std::int64_t total_ = 0;
};

// Integer division truncates, so 12 345 of 30 000 gives "41". Callers check that whole is
// non-zero.
QString percent(std::int64_t part, std::int64_t whole) {
    return QString::number(part * 100 / whole);
}

} // namespace

// Returns the header plus all coded bytes. Advise runs first, and for a stream it puts the
// position back, so the size taken from pos below still covers the whole input.
std::int64_t Tlzrw1::Compress() {
    const bool fast =
        CompressMode == TCompressMode::Auto ? Advise() : CompressMode == TCompressMode::Fast;
    const QString ioFailure =
        QStringLiteral("Lzrw1 (de)compression : Failed to get memory for I/O buffers !");
    auto inBuf = buffer(kChunk + kSlack, ioFailure);
    auto outBuf = buffer(kChunk + kSlack, ioFailure);

    Input in;
    std::int64_t size = 0;
    const QString sizeFailure =
        QStringLiteral("Lzrw1 compression : Failed to obtain the size of : ") + InputFile;
    if (InputStream) {
        in.dev = InputStream;
        // The header needs the size before any data is coded, and a sequential device cannot give
        // it.
        if (InputStream->isSequential()) fail(sizeFailure);
        size = InputStream->size() - InputStream->pos();
    } else {
        in.file = std::make_unique<QFile>(InputFile);
        if (InputFile.isEmpty() || !in.file->open(QIODevice::ReadOnly)) fail(sizeFailure);
        in.dev = in.file.get();
        size = in.file->size();
    }
    // The container's size field is a signed 32-bit number.
    if (size < 0 || size > std::numeric_limits<std::int32_t>::max()) fail(sizeFailure);

    Output out;
    out.open(OutputStream, OutputFile);

    std::uint8_t header[8];
    std::memcpy(header, fast ? kSignatureFast : kSignatureGood, 4);
    putLe(header + 4, std::uint32_t(size), 4);
    writeAll(*out.dev, header, 8, OutputFile);
    // written already counts the 8 header bytes; read counts only input bytes.
    std::int64_t read = 0;
    std::int64_t written = 8;

    // Each chunk is coded at outBuf + 2, leaving room for the length field. A block is at most n +
    // 1 = 32 769 bytes (stored form), so its length fits in the 2-byte field.
    if (fast) {
        lzrw1kh::Engine engine;
        const QString failure = readError(InputFile) + QStringLiteral(" (LZRW1/KH)");
        std::int64_t n = 0;
        do {
            n = readFull(*in.dev, inBuf.data(), std::int64_t(kChunk));
            if (n < 0) fail(failure);
            // The coder's hash looks two bytes past the chunk; keep them defined.
            std::memset(inBuf.data() + n, 0, kSlack);
            read += n;
            const std::size_t len =
                engine.compress(inBuf.data(), std::size_t(n), outBuf.data() + 2);
            putLe(outBuf.data(), std::uint32_t(len), 2);
            writeAll(*out.dev, outBuf.data(), std::int64_t(len) + 2, OutputFile);
            written += std::int64_t(len) + 2;
            if (OnProgress) OnProgress();
            if (OnStatus)
                OnStatus(QStringLiteral("(LZRW1/KH) Bytes in : %1 Bytes out : %2")
                             .arg(read)
                             .arg(written));
        } while (n == std::int64_t(kChunk));
    } else {
        ByteReader reader(*in.dev, inBuf, readError(InputFile) + QStringLiteral(" (LZH)"),
                          OnProgress);
        ByteWriter writer(*out.dev, outBuf, OutputFile, OnProgress);
        // encode pulls bytes until get returns -1 and pushes its output through the batching
        // writer.
        lzhuf::encode([&] { return reader.get(); }, [&](std::uint8_t b) { writer.put(b); });
        writer.flush();
        read = reader.total();
        written += writer.total();
        if (OnStatus)
            OnStatus(QStringLiteral("(LZH) Bytes in : %1 Bytes out : %2").arg(read).arg(written));
    }

    // The input changed size while it was read: make the header tell the truth.
    if (read != size && !out.dev->isSequential() &&
        read <= std::numeric_limits<std::int32_t>::max()) {
        const qint64 end = out.dev->pos();
        putLe(header + 4, std::uint32_t(read), 4);
        if (!out.dev->seek(end - written + 4)) fail(writeError(OutputFile));
        writeAll(*out.dev, header + 4, 4, OutputFile);
        if (!out.dev->seek(end)) fail(writeError(OutputFile));
    }
    out.commit(OutputFile);
    // The percentage is the container size relative to the input, so below 100 means the output is
    // smaller.
    if (OnStatus && read != 0)
        OnStatus(InputFile + QStringLiteral(" : Lzrw1 : successfully compressed at ") +
                 percent(written, read) + QStringLiteral("%"));
    return written;
}

// inBuf is sized for the largest value the 2-byte length field can hold, not only for valid
// blocks. This way reading any declared length stays inside the buffer.
std::int64_t Tlzrw1::Decompress() {
    const QString ioFailure =
        QStringLiteral("Lzrw1 (de)compression : Failed to get memory for I/O buffers !");
    auto inBuf = buffer(kMaxBlock + kSlack, ioFailure);
    auto outBuf = buffer(kChunk + kSlack, ioFailure);

    Input in;
    if (InputStream) {
        in.dev = InputStream;
    } else {
        in.file = std::make_unique<QFile>(InputFile);
        if (InputFile.isEmpty() || !in.file->open(QIODevice::ReadOnly))
            fail(QStringLiteral("Lzrw1 (de)compression : Failed to open input file : ") +
                 InputFile);
        in.dev = in.file.get();
    }
    Output out;
    out.open(OutputStream, OutputFile);

    // Any short read is fatal here, because every piece of the container has a known length.
    auto readExact = [&](std::uint8_t* to, std::int64_t n) {
        if (readFull(*in.dev, to, n) != n) fail(readError(InputFile));
        if (OnProgress) OnProgress();
    };
    std::uint8_t header[8];
    readExact(header, 4);
    const bool fast = std::memcmp(header, kSignatureFast, 4) == 0;
    if (!fast && std::memcmp(header, kSignatureGood, 4) != 0)
        fail(InputFile +
             QStringLiteral(" : Lzrw1 decompression : this file has no valid header !"));
    readExact(header + 4, 4);
    // The field is read as signed, matching Compress, which never writes a value above the 32-bit
    // signed maximum.
    const std::int64_t size = std::int32_t(getLe(header + 4, 4));

    std::int64_t read = 8;
    std::int64_t written = 0;
    if (fast) {
        const QString mismatch = QStringLiteral(
            "Lzrw1 (decompression LZRW1/KH) : Original and compressed sizes do not match !");
        long produced = 0;
        do {
            std::uint8_t lenField[2];
            readExact(lenField, 2);
            const std::size_t len = getLe(lenField, 2);
            readExact(inBuf.data(), std::int64_t(len));
            read += 2 + std::int64_t(len);
            // Each block is decoded on its own; compress starts every chunk with a fresh hash
            // table, so no block refers to another.
            produced = lzrw1kh::decompress(inBuf.data(), len, outBuf.data());
            // A damaged block, or more data than the header promised: no
            // point in writing it out.
            if (produced < 0 || written + produced > size) fail(mismatch);
            writeAll(*out.dev, outBuf.data(), produced, OutputFile);
            written += produced;
            if (OnProgress) OnProgress();
            if (OnStatus)
                OnStatus(QStringLiteral("(LZRW1/KH) Bytes in : %1 Bytes out : %2")
                             .arg(read)
                             .arg(written));
        } while (produced == long(kChunk));
        // Catches a container that ends early. For example, a header saying 50 000 with blocks
        // yielding 32 768 and then 10 000 bytes stops at 42 768 and fails.
        if (written != size) fail(mismatch);
    } else {
        const QString mismatch = QStringLiteral(
            "Lzrw1 (LZH decompression) : Original and compressed sizes do not match !");
        ByteReader reader(*in.dev, inBuf, readError(InputFile), OnProgress);
        ByteWriter writer(*out.dev, outBuf, OutputFile, OnProgress);
        // The LZHUF stream has no end marker of its own; decode stops once size bytes are
        // produced, or returns false if the input runs out first.
        const bool complete = lzhuf::decode(
            size, [&] { return reader.get(); }, [&](std::uint8_t b) { writer.put(b); });
        if (!complete) fail(mismatch);
        writer.flush();
        read += reader.total();
        written = writer.total();
        if (written != size) fail(mismatch);
        if (OnStatus)
            OnStatus(QStringLiteral("(LZH) Bytes in : %1 Bytes out : %2").arg(read).arg(written));
    }
    out.commit(OutputFile);
    if (OnStatus && read != 0)
        OnStatus(InputFile + QStringLiteral(" : Lzrw1 : successfully decompressed at ") +
                 percent(written, read) + QStringLiteral("%"));
    return written;
}

// Trial-codes two sample chunks with the fast engine and recommends fast mode when the coded total
// is below Threshold percent of the bytes read. For a stream it restores the starting position,
// because Compress reads from there afterwards. For a file it opens its own handle, which is
// closed on return.
bool Tlzrw1::Advise() {
    if (OnStatus) OnStatus(QStringLiteral("Guessing the best compression mode for : ") + InputFile);
    const QString ioFailure = QStringLiteral("Lzrw1 advise : Error getting I/O buffers");
    auto inBuf = buffer(kChunk + kSlack, ioFailure);
    auto outBuf = buffer(kChunk + kSlack, ioFailure);

    Input in;
    std::int64_t size = 0;
    std::int64_t start = 0;
    if (InputStream) {
        in.dev = InputStream;
        if (InputStream->isSequential())
            fail(QStringLiteral("Lzrw1 advise : can not get the size of : ") + InputFile);
        start = InputStream->pos();
        size = InputStream->size() - start;
    } else {
        const QFileInfo info(InputFile);
        if (InputFile.isEmpty() || !info.exists() || info.isDir())
            fail(QStringLiteral("Lzrw1 advise : can not get the size of : ") + InputFile);
        size = info.size();
        in.file = std::make_unique<QFile>(InputFile);
        if (!in.file->open(QIODevice::ReadOnly))
            fail(QStringLiteral("Lzrw1 advise : can open input file : ") + InputFile);
        in.dev = in.file.get();
    }

    auto report = [&](const QString& text) {
        if (OnStatus) OnStatus(text);
    };
    if (size < kAdviseMinimum) {
        report(QStringLiteral("Lzrw1 recommends GOOD compression :  small file !!"));
        return false;
    }

    const QString readFailure =
        QStringLiteral("Lzrw1 advise : read error on input file : ") + InputFile;
    lzrw1kh::Engine engine;
    std::int64_t read = 0;
    std::int64_t coded = 0;
    // Clears the low 15 bits, rounding down to a multiple of kChunk. For size 200 000, the offsets
    // come out as 65 536 and 131 072.
    const std::int64_t mask = ~(std::int64_t(kChunk) - 1);
    for (const std::int64_t offset : {(size / 3) & mask, (2 * size / 3) & mask}) {
        if (!in.dev->seek(start + offset)) fail(readFailure);
        const std::int64_t n = readFull(*in.dev, inBuf.data(), std::int64_t(kChunk));
        // With at least three chunks of input, both offsets lie inside the data, so an empty read
        // means the device failed or the input shrank.
        if (n <= 0) fail(readFailure);
        std::memset(inBuf.data() + n, 0, kSlack);
        read += n;
        // Only the coded block lengths are summed, without the 2-byte length fields a container
        // would add.
        coded += std::int64_t(engine.compress(inBuf.data(), std::size_t(n), outBuf.data()));
        if (OnProgress) OnProgress();
    }
    if (InputStream) InputStream->seek(start);

    // Compared exactly: a bound of 26214.4 must not be rounded down to 26214.
    const bool fast = coded * 100 < read * Threshold;
    report(QStringLiteral("Lzrw1 recommends %1 compression : %2%.")
               .arg(fast ? QStringLiteral("FAST") : QStringLiteral("GOOD"), percent(coded, read)));
    return fast;
}

namespace {
// Both sides are QBuffers, which are seekable, so Compress can size the input, Advise can seek,
// and the header patch can work. The byte count returned by the codec is dropped; the container,
// or the unpacked data, is whatever landed in out.
QByteArray runInMemory(const QByteArray& input, TCompressMode mode, bool compress) {
    QBuffer in;
    in.setData(input);
    in.open(QIODevice::ReadOnly);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    Tlzrw1 codec;
    codec.CompressMode = mode;
    codec.InputStream = &in;
    codec.OutputStream = &out;
    compress ? codec.Compress() : codec.Decompress();
    return out.data();
}
} // namespace

QByteArray Tlzrw1::CompressBytes(const QByteArray& plain, TCompressMode mode) {
    return runInMemory(plain, mode, true);
}

QByteArray Tlzrw1::DecompressBytes(const QByteArray& packed) {
    // Decompress reads the mode from the container and never looks at CompressMode, so the value
    // passed here has no effect.
    return runInMemory(packed, TCompressMode::Fast, false);
}
