/*
 * Checks the Tlzrw1 file codec end to end through real files in a temporary folder. The Codec
 * fixture writes inputs with put, builds a Tlzrw1 bound to input and output paths, runs Compress
 * or Decompress and reads the result back with get. Expected containers are assembled by hand with
 * container and block, so exact byte layouts can be compared. Broken containers are fed to
 * Decompress to pin each ELzrw1Exception message and to check that no output is left behind.
 * Further tests cover round trips in Fast and Good mode, Advise and its Threshold, packing in
 * place, errors that name the file, and QBuffer streams used in place of files.
 */
#include "lzrw1.h"
#include "lzrw1kh.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each int is cut to one char, so values 0x80 to 0xFF fit as well; {0x40, 0xFF} gives two bytes.
QByteArray bytes(std::initializer_list<int> list) {
    QByteArray out;
    for (int b : list)
        out.append(char(b));
    return out;
}

// Uses the first four chars of sig, then size as four bytes lowest first, then body. Size 3 gives
// 03 00 00 00, and -1 gives FF FF FF FF because the cast to quint32 keeps the bit pattern.
QByteArray container(const char* sig, qint32 size, const QByteArray& body) {
    QByteArray out(sig, 4);
    for (int i = 0; i < 4; ++i)
        out.append(char(quint32(size) >> (8 * i)));
    return out + body;
}

// The length goes first as two bytes, low then high, so a 4-byte body gets 04 00 in front. This
// holds for lengths up to 65535.
QByteArray block(const QByteArray& coded) {
    const int n = int(coded.size());
    return bytes({n & 0xFF, n >> 8}) + coded;
}

// A fixed seed makes the data the same on every run, so a failure can be repeated.
QByteArray randomBytes(qsizetype n, quint32 seed) {
    QRandomGenerator gen(seed);
    QByteArray out(n, Qt::Uninitialized);
    for (auto& c : out)
        c = char(gen.bounded(256));
    return out;
}

// Text-like data with repeats at every distance the coder can reach.
QByteArray repetitive(qsizetype n) {
    // Fixed text pieces that recur at many distances; gen is seeded with a constant, so every call
    // with the same n gives the same bytes.
    static const char* words[] = {"fifteen two ", "pair ",       "run of three ", "his nobs ",
                                  "go ",          "thirty-one ", "crib ",         "\r\n"};
    QRandomGenerator gen(7);
    QByteArray out;
    while (out.size() < n) {
        // About one draw in ten adds a run of 10 to 199 'x' bytes, because the upper bound of
        // bounded is exclusive.
        if (gen.bounded(10) == 0) out.append(QByteArray(int(gen.bounded(10, 200)), 'x'));
        out.append(words[gen.bounded(8)]);
    }
    // The last piece may overshoot n, so the result is cut back to exactly n bytes.
    out.truncate(n);
    return out;
}

// 32 768 bytes 'q': eight runs of 4095, then a literal and a copy of 7 at
// offset 1 (runs do not enter the hash table, so the literal comes first).
const QByteArray fullQ =
    block(bytes({0x40, 0xFF, 0x40}) + bytes({0x00, 0x0F, 0xEF, 'q'}).repeated(8) +
          bytes({'q', 0x00, 0x14}));

// Each test gets its own QTemporaryDir, which is removed when the test ends, so names such as
// "plain" and "packed" never clash between tests.
class Codec : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    void put(const QString& name, const QByteArray& data) const {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(data), data.size());
    }
    QByteArray get(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Only names the files; nothing is opened until Compress or Decompress runs.
    Tlzrw1 codec(const QString& in, const QString& out, TCompressMode mode = TCompressMode::Fast) {
        Tlzrw1 c;
        c.InputFile = path(in);
        c.OutputFile = path(out);
        c.CompressMode = mode;
        return c;
    }
    QByteArray pack(const QByteArray& data, TCompressMode mode = TCompressMode::Fast) {
        put("plain", data);
        auto c = codec("plain", "packed", mode);
        const auto written = c.Compress();
        const QByteArray packed = get("packed");
        // Compress returns the number of bytes it wrote, and that must match the file on disk.
        EXPECT_EQ(written, packed.size());
        return packed;
    }
    // Unpacks and returns the exception text, empty on success.
    QString unpackError(const QByteArray& packed) {
        put("packed", packed);
        // The default Fast mode is used even for Good containers: the "!HZL" cases below show that
        // Decompress picks its decoder from the signature, not from CompressMode.
        auto c = codec("packed", "out");
        try {
            c.Decompress();
        } catch (const ELzrw1Exception& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }
};

// Whole containers are compared byte for byte, so any change to the matching or to the
// control-word layout of Fast mode shows up here. The size field always holds the input length.
TEST_F(Codec, FastModeWritesTheExactContainer) {
    struct Case {
        const char* name;
        QByteArray input;
        QByteArray body;
    };
    // An empty input still yields one block. The 32768-byte case ends with the same empty block
    // after fullQ, so a chunk filled exactly is followed by one more block.
    const Case cases[] = {
        {"empty input: one empty stored block", {}, bytes({0x01, 0x00, 0x80})},
        {"100 equal bytes: one run", QByteArray(100, 'v'),
         block(bytes({0x40, 0x80, 0x00, 0x00, 0x00, 0x54, 'v'}))},
        {"abc: coding does not pay", "abc", block(bytes({0x80, 'a', 'b', 'c'}))},
        {"repeats: literals, a long copy, a far short copy", "abcabcabcabcabcabcabcabc",
         block(bytes({0x40, 0x18, 0x00, 'a', 'b', 'c', 0x00, 0x3F, 0x01, 0x20}))},
        {"a second control word after sixteen items", "0123456789abcdef" + QByteArray(100, 'z'),
         block(bytes({0x40, 0x00, 0x00}) + "0123456789abcdef" +
               bytes({0x80, 0x00, 0x00, 0x00, 0x54, 'z'}))},
        {"vjg takes abc's hash slot, so the repeat is found one byte later",
         "abcdefghijklmnopqr"
         "vjg"
         "abcdefghijklmnopqr",
         block(bytes({0x40, 0x00, 0x00}) + "abcdefghijklmnop" + bytes({0x02, 0x00}) + "qrvjga" +
               bytes({0x01, 0x5E}))},
        {"a copy reaches back 4095 bytes", "xyz" + QByteArray(4092, 'a') + "xyzQ",
         block(bytes({0x40, 0x18, 0x00, 'x', 'y', 'z', 0x00, 0x0F, 0xEC, 'a', 0xFF, 0xF0, 'Q'}))},
        {"but not 4096", "xyz" + QByteArray(4093, 'a') + "xyzQ",
         block(
             bytes({0x40, 0x10, 0x00, 'x', 'y', 'z', 0x00, 0x0F, 0xED, 'a', 'x', 'y', 'z', 'Q'}))},
        {"a full chunk: runs capped at 4095, then an empty block", QByteArray(32768, 'q'),
         fullQ + bytes({0x01, 0x00, 0x80})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pack(c.input), container("WRZL", qint32(c.input.size()), c.body));
    }
}

TEST_F(Codec, RoundTripsInBothModes) {
    // 0 and 1 are the edge cases; 32767 to 32769 sit on either side of the 32768-byte chunk that
    // fullQ fills; 1 << 20 spans many chunks.
    const qsizetype sizes[] = {0, 1, 32767, 32768, 32769, 1 << 20};
    for (auto mode : {TCompressMode::Fast, TCompressMode::Good}) {
        for (qsizetype n : sizes) {
            for (bool random : {true, false}) {
                SCOPED_TRACE(testing::Message() << "mode " << int(mode) << " size " << n
                                                << (random ? " random" : " repetitive"));
                // Seeding with n gives each size its own data, and the same data on every run.
                const QByteArray data = random ? randomBytes(n, quint32(n)) : repetitive(n);
                const QByteArray packed = pack(data, mode);
                EXPECT_EQ(packed.left(4), mode == TCompressMode::Fast ? "WRZL" : "!HZL");
                // Only repetitive text over 1000 bytes has to pack below half its size; random
                // data may grow, so it is not measured.
                if (!random && n > 1000) {
                    EXPECT_LT(packed.size(), n / 2);
                }
                put("packed", packed);
                auto c = codec("packed", "out");
                // Decompress returns the unpacked length.
                EXPECT_EQ(c.Decompress(), n);
                EXPECT_EQ(get("out"), data);
            }
        }
    }
}

// Items are written by hand, such as a zero flag byte or an overlapping copy, so the decoder is
// pinned even on inputs that Compress may never produce.
TEST_F(Codec, DecodesHandWrittenItems) {
    struct Case {
        const char* name;
        QByteArray coded;
        QByteArray expect;
    };
    const Case cases[] = {
        {"copy at offset 1 repeats the previous byte", bytes({0x40, 0x40, 0x00, 'a', 0x00, 0x1F}),
         QByteArray(19, 'a')},
        {"overlapping copy repeats a pattern", bytes({0x40, 0x20, 0x00, 'x', 'y', 0x00, 0x22}),
         "xyxyxyx"},
        {"unknown flag byte reads as compressed", bytes({0x00, 0x00, 0x00, 'k'}), "k"},
        {"stored block", bytes({0x80, 'h', 'i'}), "hi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The container size must equal the expected length exactly, or the decoder reports a size
        // mismatch instead of succeeding.
        EXPECT_EQ(unpackError(container("WRZL", qint32(c.expect.size()), block(c.coded))), "");
        EXPECT_EQ(get("out"), c.expect);
    }
}

TEST_F(Codec, LzhufCodesFromItsInitialTree) {
    // 'a' sits at leaf 97 of the starting tree: 9 bits 111101101, then padding.
    EXPECT_EQ(pack("a", TCompressMode::Good), container("!HZL", 1, bytes({0xF6, 0x80})));
    // Good mode on empty input writes only the signature and a zero size, with no body at all.
    EXPECT_EQ(pack({}, TCompressMode::Good), container("!HZL", 0, {}));
}

// Each broken input must raise exactly its message, and the "out" file must not exist afterwards.
// Messages fall into four kinds: no valid header, size mismatch (one wording for each decoder),
// and a short read that names the input path.
TEST_F(Codec, BrokenContainersFailWithTheirMessageAndLeaveNoOutput) {
    const QString in = path("packed");
    const QString mismatch =
        "Lzrw1 (decompression LZRW1/KH) : Original and compressed sizes do not match !";
    const QString lzhMismatch =
        "Lzrw1 (LZH decompression) : Original and compressed sizes do not match !";
    // Any container that stops where more input is needed gives this message, including one with
    // no blocks at all, or a full 32768-byte block with no block after it.
    const QString shortRead = "Lzrw1 : Error reading from input file : " + in;
    const QByteArray abc = block(bytes({0x80, 'a', 'b', 'c'}));
    struct Case {
        const char* name;
        QByteArray packed;
        QString message;
    };
    const Case cases[] = {
        {"unknown signature", "ZIP!" + QByteArray(20, 0),
         in + " : Lzrw1 decompression : this file has no valid header !"},
        {"size one more than the data", container("WRZL", 4, abc), mismatch},
        {"size one less than the data", container("WRZL", 2, abc), mismatch},
        {"negative size", container("WRZL", -1, abc), mismatch},
        {"empty file", {}, shortRead},
        {"cut inside the size", QByteArray("WRZL\x03", 5), shortRead},
        {"cut inside a block", container("WRZL", 3, abc).chopped(1), shortRead},
        {"no blocks at all", container("WRZL", 0, {}), shortRead},
        {"full block but nothing after it", container("WRZL", 32768, fullQ), shortRead},
        {"copy reaching before the output",
         container("WRZL", 3, block(bytes({0x40, 0x80, 0x00, 0x00, 0x10}))), mismatch},
        {"copy from further back than written",
         container("WRZL", 5, block(bytes({0x40, 0x40, 0x00, 'a', 0x00, 0x20}))), mismatch},
        {"runs beyond one chunk",
         container("WRZL", 40000,
                   block(bytes({0x40, 0xC0, 0x00}) + bytes({0, 0x7F, 0xF0, 1, 0, 0x7F, 0xF0, 1}))),
         mismatch},
        {"copy item cut by the block end",
         container("WRZL", 1, block(bytes({0x40, 0x40, 0x00, 'a', 0x00}))), mismatch},
        {"run item cut by the block end",
         container("WRZL", 16, block(bytes({0x40, 0x80, 0x00, 0x00, 0x00, 0x00}))), mismatch},
        {"control word with no item after it",
         container("WRZL", 16,
                   block(bytes({0x40, 0x00, 0x00}) + QByteArray(16, 'r') + bytes({0x00, 0x00}))),
         mismatch},
        {"stored block longer than a chunk",
         container("WRZL", 32769, block(bytes({0x80}) + QByteArray(32769, 's'))), mismatch},
        {"lzh stream cut short", container("!HZL", 2, bytes({0xF6, 0x80})), lzhMismatch},
        {"lzh stream with no body", container("!HZL", 100, {}), lzhMismatch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(unpackError(c.packed), c.message);
        // "out" is never created in this test, so the check holds in every iteration, and a stray
        // file from one case would fail all the later ones.
        EXPECT_FALSE(QFile::exists(path("out")));
    }
}

TEST_F(Codec, FailedRunKeepsAnExistingOutputIntact) {
    // The output already exists before the failing run, so this checks that a failure does not
    // truncate or delete it.
    put("out", "precious");
    EXPECT_NE(unpackError("ZIP!" + QByteArray(20, 0)), "");
    EXPECT_EQ(get("out"), "precious");
    // and the temporary copy is gone
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"out", "packed"}));
}

// A missing input is worded differently for compress (the size query fails) and for decompress
// (the open fails); a failure to open the output uses the same wording for both.
TEST_F(Codec, FileErrorsNameTheFile) {
    put("plain", "data");
    struct Case {
        const char* name;
        QString in, out;
        bool compress;
        QString message;
    };
    const QString missing = path("missing");
    const QString noDir = path("no/such/dir/out");
    const Case cases[] = {
        {"compress a missing input", missing, path("o"), true,
         "Lzrw1 compression : Failed to obtain the size of : " + missing},
        {"decompress a missing input", missing, path("o"), false,
         "Lzrw1 (de)compression : Failed to open input file : " + missing},
        {"compress into a missing folder", path("plain"), noDir, true,
         "Lzrw1 (de)compression : Failed to open output file : " + noDir},
        {"decompress into a missing folder", path("plain"), noDir, false,
         "Lzrw1 (de)compression : Failed to open output file : " + noDir},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A bare Tlzrw1 is used here because the cases carry absolute paths, some in folders that
        // do not exist.
        Tlzrw1 codec;
        codec.InputFile = c.in;
        codec.OutputFile = c.out;
        codec.CompressMode = TCompressMode::Fast;
        try {
            c.compress ? codec.Compress() : codec.Decompress();
            // Reached only if the call did not throw.
            ADD_FAILURE() << "no exception";
        } catch (const ELzrw1Exception& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), c.message);
        }
    }
}

TEST_F(Codec, PacksInPlace) {
    const QByteArray data = repetitive(100000);
    put("f", data);
    // Input and output are the same path; getting the data back after the round trip shows the
    // input was read in full before it was replaced.
    auto c = codec("f", "f");
    c.Compress();
    EXPECT_EQ(get("f").left(4), "WRZL");
    c.Decompress();
    EXPECT_EQ(get("f"), data);
}

TEST_F(Codec, AdviseSamplesTheMiddleThirds) {
    struct Case {
        const char* name;
        QByteArray data;
        bool fast;
        QString advice;
    };
    // At 98303 bytes the file is called small and gets GOOD advice without a percentage; from
    // 98304 bytes a percentage is given. Random data gives 100% and GOOD, equal bytes give 0% and
    // FAST. Advise returns true for FAST.
    const Case cases[] = {
        {"small file", repetitive(98303), false,
         "Lzrw1 recommends GOOD compression :  small file !!"},
        {"random data", randomBytes(98304, 1), false, "Lzrw1 recommends GOOD compression : 100%."},
        {"equal bytes", QByteArray(200000, 'e'), true, "Lzrw1 recommends FAST compression : 0%."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        put("plain", c.data);
        // this-> is needed because inside its own initializer the name codec already refers to the
        // local variable being declared.
        auto codec = this->codec("plain", "packed", TCompressMode::Auto);
        QStringList status;
        codec.OnStatus = [&](const QString& s) { status << s; };
        EXPECT_EQ(codec.Advise(), c.fast);
        ASSERT_EQ(status.size(), 2);
        EXPECT_EQ(status[0], "Guessing the best compression mode for : " + path("plain"));
        EXPECT_EQ(status[1], c.advice);
        // Auto takes the advice, and stays Auto for the next file.
        codec.OnStatus = nullptr;
        codec.Compress();
        // In Auto mode Compress follows the advice: a "WRZL" signature means Fast, "!HZL" means
        // Good.
        EXPECT_EQ(get("packed").left(4), c.fast ? "WRZL" : "!HZL");
        EXPECT_EQ(codec.CompressMode, TCompressMode::Auto);
    }
}

TEST_F(Codec, AdviseThresholdDecides) {
    // Text that codes to roughly half its size: fast at 60 %, good at 40 %.
    put("plain", repetitive(300000));
    auto c = codec("plain", "x", TCompressMode::Auto);
    QString advice;
    c.OnStatus = [&](const QString& s) { advice = s; };
    // Repetitive text scores near half, so a threshold of 100 gives FAST advice and a threshold of
    // 1 gives GOOD. A lower percentage leans toward FAST.
    c.Threshold = 100;
    EXPECT_TRUE(c.Advise());
    c.Threshold = 1;
    EXPECT_FALSE(c.Advise());
    EXPECT_TRUE(advice.startsWith("Lzrw1 recommends GOOD compression : "));
}

TEST_F(Codec, StreamsReplaceFiles) {
    const QByteArray data = repetitive(70000);
    QBuffer plain;
    plain.setData(data);
    plain.open(QIODevice::ReadOnly);
    QBuffer packed;
    packed.open(QIODevice::WriteOnly);
    Tlzrw1 c;
    c.CompressMode = TCompressMode::Fast;
    c.InputStream = &plain;
    c.OutputStream = &packed;
    const auto written = c.Compress();
    EXPECT_EQ(written, packed.data().size());
    // The stream output must equal the file output of the fixture's pack, byte for byte.
    EXPECT_EQ(packed.data(), pack(data));

    // Reads the very QByteArray that packed wrote into, without going through a file.
    QBuffer in(&packed.buffer());
    in.open(QIODevice::ReadOnly);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    c.InputStream = &in;
    c.OutputStream = &out;
    EXPECT_EQ(c.Decompress(), data.size());
    EXPECT_EQ(out.data(), data);

    // The in-memory shorthands give the same containers.
    EXPECT_EQ(Tlzrw1::CompressBytes(data, TCompressMode::Fast), packed.data());
    EXPECT_EQ(Tlzrw1::DecompressBytes(packed.data()), data);
    // Four bytes are too short for a header, so the in-memory form throws just as the file form
    // does.
    EXPECT_THROW(Tlzrw1::DecompressBytes("XXXX"), ELzrw1Exception);
}

} // namespace
