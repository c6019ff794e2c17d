// Sound player tests: the stored clips, their decoding, finding clips by name, refusing bad bytes.
#include "sounds.h"

#include <QElapsedTimer>
#include <QTemporaryFile>
#include <QtEndian>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <unistd.h>

namespace {

// What a WAVE file's own chunks say, read here by hand so that the stored files
// are checked independently of libsndfile.
struct WaveHeader {
    // tag is the fmt chunk's format code, compared with kPcm or kMp3; all four stay zero unless a
    // fmt chunk of at least 16 bytes was read.
    int tag = 0, channels = 0, rate = 0, bits = 0;
    quint32 fmtSize = 0;
    int extraSize = -1; // cbSize, when the fmt chunk has one
    bool hasFact = false;
    // Equals the bytes really present, since a chunk whose length runs past the end rejects the
    // whole buffer.
    qint64 dataBytes = 0;
};

// Walks the chunks from offset 12, each an 8-byte id and little-endian length followed by its
// body. It returns nothing when the RIFF/WAVE tags are missing, when a chunk claims more bytes
// than remain, or when no fmt or data chunk was seen. A repeated chunk overwrites the earlier
// values, and fewer than 8 trailing bytes are ignored.
std::optional<WaveHeader> readHeader(const QByteArray& b) {
    if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE") return std::nullopt;
    auto u16 = [](const char* p) { return int(qFromLittleEndian<quint16>(p)); };
    WaveHeader h;
    bool fmt = false, data = false;
    for (qsizetype pos = 12; pos + 8 <= b.size();) {
        const QByteArray id = b.mid(pos, 4);
        const quint32 len = qFromLittleEndian<quint32>(b.constData() + pos + 4);
        const char* body = b.constData() + pos + 8;
        if (pos + 8 + qsizetype(len) > b.size()) return std::nullopt;
        if (id == "fmt " && len >= 16) {
            h.tag = u16(body);
            h.channels = u16(body + 2);
            h.rate = int(qFromLittleEndian<quint32>(body + 4));
            // Bits per sample sit at offset 14, after the tag, channels, rate, byte rate and block
            // align.
            h.bits = u16(body + 14);
            h.fmtSize = len;
            if (len >= 18) h.extraSize = u16(body + 16);
            fmt = true;
        } else if (id == "fact") {
            h.hasFact = true;
        } else if (id == "data") {
            h.dataBytes = len;
            data = true;
        }
        // (len & 1) skips the pad byte after an odd-length body: a 7-byte chunk at 12 moves pos to
        // 12+8+7+1 = 28.
        pos += 8 + qsizetype(len) + (len & 1);
    }
    if (!fmt || !data) return std::nullopt;
    return h;
}

constexpr int kPcm = 0x0001, kMp3 = 0x0055;
constexpr int kChatterRate = 0; // one of 11025, 22050, 22254
constexpr int kAnyWidth = 0;    // 8 or 16 bits

// The expected format of one stored clip. A rate or bits value of zero means "any of the allowed
// values", and the decoded length must fall between minSeconds and maxSeconds.
struct Clip {
    const char* name;
    int tag, rate, channels, bits;
    double minSeconds, maxSeconds;
};

// These 22 entries are the whole set that Sounds::names must report. wave6 is the only MP3, so its
// fmt chunk is checked in place of a bit width.
const Clip kClips[] = {
    {"cribcard", kPcm, 44100, 1, 16, 0.21, 0.23},
    {"entered", kPcm, 11025, 1, 8, 0.78, 0.80},
    {"go", kPcm, 44100, 1, 8, 0.05, 0.07},
    {"placecard", kPcm, 22050, 1, 16, 0.07, 0.09},
    {"points", kPcm, 22050, 1, 8, 0.71, 0.73},
    {"roundover", kPcm, 22050, 1, 8, 2.27, 2.29},
    {"turn", kPcm, 11025, 2, 16, 0.56, 0.58},
    {"turnnew", kPcm, 44100, 1, 8, 0.42, 0.44},
    {"winner", kPcm, 22050, 1, 16, 2.78, 2.80},
    {"wrong", kPcm, 11025, 2, 16, 0.79, 0.81},
    {"wave1", kPcm, kChatterRate, 1, kAnyWidth, 0.3, 2.2},
    {"wave2", kPcm, kChatterRate, 1, kAnyWidth, 0.3, 2.2},
    {"wave3", kPcm, kChatterRate, 1, kAnyWidth, 0.3, 2.2},
    {"wave4", kPcm, kChatterRate, 1, kAnyWidth, 0.3, 2.2},
    {"wave5", kPcm, kChatterRate, 1, kAnyWidth, 0.3, 2.2},
    {"wave6", kMp3, kChatterRate, 1, kAnyWidth, 4.1, 4.5},
    {"wave7", kPcm, kChatterRate, 1, kAnyWidth, 0.3, 2.2},
    {"wave8", kPcm, kChatterRate, 1, kAnyWidth, 0.3, 2.2},
    {"wave9", kPcm, kChatterRate, 1, kAnyWidth, 0.3, 2.2},
    {"wave10", kPcm, kChatterRate, 1, kAnyWidth, 0.3, 2.2},
    {"wave11", kPcm, kChatterRate, 1, kAnyWidth, 0.3, 2.2},
    {"wave12", kPcm, kChatterRate, 1, kAnyWidth, 0.3, 2.2},
};

// The sample is widened to int before negating, so -32768 gives 32768 and does not overflow
// qint16.
int peak(const Pcm& pcm) {
    int p = 0;
    for (qint16 s : pcm.samples)
        p = std::max(p, s < 0 ? -int(s) : int(s));
    return p;
}

// Everything written to file descriptor 2 while it lives: Qt's default message
// handler and any library printing on its own.
class StderrCapture {
  public:
    // stderr is flushed first so output already buffered still reaches the real stream; fd 2 is
    // then duplicated into saved_ and pointed at the temporary file.
    StderrCapture() {
        file_.open();
        std::fflush(stderr);
        saved_ = dup(2);
        dup2(file_.handle(), 2);
    }
    ~StderrCapture() { restore(); }
    // Restoring before reading stops later output from being captured and flushes everything into
    // the file before it is read from the start.
    QByteArray text() {
        restore();
        file_.seek(0);
        return file_.readAll();
    }

  private:
    // saved_ of -1 marks fd 2 as already restored, so text() and the destructor can both call this
    // without duplicating or closing twice.
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        saved_ = -1;
    }
    QTemporaryFile file_;
    int saved_ = -1;
};

} // namespace

// First in the file: the first look for an audio output in the process is the
// one that would complain, so it has to happen inside the capture.
TEST(SoundQuiet, WithNoAudioDeviceEveryClipReturnsAtOnceAndSaysNothing) {
    StderrCapture err;
    QElapsedTimer clock;
    clock.start();
    {
        Sounds sounds;
        for (int round = 0; round < 3; ++round)
            for (const QString& name : Sounds::names())
                EXPECT_TRUE(sounds.play(name)) << name.toStdString();
        // wave13 is not a clip, so play must refuse it even when there is no device.
        EXPECT_FALSE(sounds.play("wave13"));
        sounds.stop();
    }
    const qint64 elapsed = clock.elapsed();
    // hasOutput runs before err.text(), so anything it prints is captured too.
    const bool device = Sounds::hasOutput();
    const QByteArray said = err.text();
    if (device) GTEST_SKIP() << "this machine has an audio output";
    // Three rounds over every clip in under two seconds shows that play does not block on a
    // missing device.
    EXPECT_LT(elapsed, 2000);
    EXPECT_TRUE(said.isEmpty()) << said.toStdString();
}

// Both lists are sorted, so the order of names() does not matter, but a duplicate or an extra name
// fails.
TEST(SoundClips, TheNamesAreExactlyTheTwentyTwoClips) {
    QStringList expected;
    for (const Clip& c : kClips)
        expected << c.name;
    QStringList names = Sounds::names();
    names.sort();
    expected.sort();
    EXPECT_EQ(names, expected);
}

TEST(SoundClips, EachIsStoredInItsFormatAndDecodesToAudibleSamples) {
    for (const Clip& c : kClips) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = Sounds::data(c.name);
        ASSERT_FALSE(bytes.isEmpty());
        const auto h = readHeader(bytes);
        ASSERT_TRUE(h);
        EXPECT_EQ(h->tag, c.tag);
        EXPECT_EQ(h->channels, c.channels);
        if (c.rate == kChatterRate) {
            EXPECT_TRUE(h->rate == 11025 || h->rate == 22050 || h->rate == 22254) << h->rate;
        } else {
            EXPECT_EQ(h->rate, c.rate);
        }
        if (c.tag == kPcm) {
            if (c.bits == kAnyWidth) {
                EXPECT_TRUE(h->bits == 8 || h->bits == 16) << h->bits;
            } else {
                EXPECT_EQ(h->bits, c.bits);
            }
        } else {
            // MPEGLAYER3WAVEFORMAT: the 18-byte WAVEFORMATEX and its 12 extra bytes, then a fact
            // chunk.
            EXPECT_EQ(h->fmtSize, 30u);
            EXPECT_EQ(h->extraSize, 12);
            EXPECT_TRUE(h->hasFact);
        }

        const auto pcm = Sounds::decode(bytes);
        ASSERT_TRUE(pcm);
        EXPECT_EQ(pcm->sampleRate, h->rate);
        EXPECT_EQ(pcm->channels, h->channels);
        EXPECT_GE(pcm->seconds(), c.minSeconds);
        EXPECT_LE(pcm->seconds(), c.maxSeconds);
        if (c.tag == kPcm) {
            // Frames are data bytes divided by bytes per frame; for turn, 2 channels of 16 bits
            // give 4 bytes per frame.
            EXPECT_EQ(pcm->frames(), h->dataBytes / (h->channels * h->bits / 8));
        }
        // Normalised near full scale when made; a silent or scrambled decode would not be.
        EXPECT_GT(peak(*pcm), 16000);
    }
}

// The cap is 800 KiB, counted over the stored bytes of every clip.
TEST(SoundClips, TheFolderStaysSmall) {
    qint64 total = 0;
    for (const QString& n : Sounds::names())
        total += Sounds::data(n).size();
    EXPECT_LT(total, 800 * 1024);
}

TEST(SoundDecode, RefusesWhatIsNotAWaveWithSamples) {
    const QByteArray turn = Sounds::data("turn");
    ASSERT_GT(turn.size(), 1000);
    // The fixed seed gives the same noise on every run, so a failure reproduces.
    std::mt19937 random(7);
    QByteArray noise(4096, '\0');
    for (char& b : noise)
        b = char(random());
    // A Sun AU file: a real format libsndfile reads, but no clip is stored that way.
    QByteArray au(".snd", 4);
    // The AU header fields are written big-endian after the magic; the first, 24, is the data
    // offset, matching the 4-byte magic plus these five 4-byte fields.
    for (quint32 field : {24u, 2000u, 3u, 8000u, 1u}) {
        char be[4];
        qToBigEndian(field, be);
        au.append(be, 4);
    }
    au.append(QByteArray(2000, '\x40'));

    const std::pair<const char*, QByteArray> cases[] = {
        {"nothing", QByteArray()},
        {"text", QByteArray("this is not a sound")},
        {"random bytes", noise},
        {"RIFF then random bytes", QByteArray("RIFF\x10\0\0\0WAVE", 12) + noise},
        {"cut inside the fmt chunk", turn.left(30)},
        {"a header and no samples", turn.left(44)},
        {"a Sun AU file", au},
    };
    for (const auto& [label, bytes] : cases) {
        SCOPED_TRACE(label);
        EXPECT_FALSE(Sounds::decode(bytes));
    }
}

TEST(SoundDecode, ATruncatedClipGivesThePartThatIsThere) {
    const QByteArray winner = Sounds::data("winner");
    const auto whole = Sounds::decode(winner);
    // Decode keeps the frames that are present rather than failing. The header also falls in the
    // first half, so half has slightly fewer than half the frames, hence the tolerance of 100.
    const auto half = Sounds::decode(winner.left(winner.size() / 2));
    ASSERT_TRUE(whole && half);
    EXPECT_NEAR(double(half->frames()), whole->frames() / 2.0, 100.0);
}

// Each name is played as stored, upper-cased and capitalised. The sink must get the stored name
// each time and, after the first play, the same Pcm address, which shows that Sounds keeps each
// clip's decoded samples.
TEST(SoundPlay, EveryNameInAnyCaseReachesTheSinkOnceDecoded) {
    Sounds sounds;
    QStringList heard;
    std::vector<const Pcm*> clips;
    sounds.setSink([&](const QString& name, const Pcm& pcm) {
        heard << name;
        clips.push_back(&pcm);
    });
    for (const QString& name : Sounds::names()) {
        SCOPED_TRACE(name.toStdString());
        const QString spellings[] = {name, name.toUpper(), name.left(1).toUpper() + name.mid(1)};
        for (const QString& s : spellings)
            ASSERT_TRUE(sounds.play(s)) << s.toStdString();
        ASSERT_EQ(heard, QStringList({name, name, name}));
        const auto expected = Sounds::decode(Sounds::data(name));
        ASSERT_TRUE(expected);
        EXPECT_EQ(clips[0]->samples, expected->samples);
        EXPECT_EQ(clips[0]->sampleRate, expected->sampleRate);
        // Decoded once: later plays hand over the same samples.
        EXPECT_EQ(clips[1], clips[0]);
        EXPECT_EQ(clips[2], clips[0]);
        heard.clear();
        clips.clear();
    }
}

TEST(SoundPlay, AnUnknownNameReachesNothing) {
    Sounds sounds;
    int calls = 0;
    sounds.setSink([&](const QString&, const Pcm&) { ++calls; });
    // These are near misses: names outside wave1 to wave12, a prefix, a longer name, spaces, an
    // extension and path forms. data() returning empty for each shows that lookup is exact.
    for (const char* name : {"", "wave0", "wave13", "wave", "turn ", " go", "turn.wav",
                             "sounds/turn", ":/sounds/turn", "wrongs", "<Cancel>"}) {
        EXPECT_FALSE(sounds.play(name)) << name;
        EXPECT_TRUE(Sounds::data(name).isEmpty()) << name;
    }
    EXPECT_EQ(calls, 0);
}

TEST(SoundPlay, AnEmptySinkGivesTheOutputBack) {
    Sounds sounds;
    int calls = 0;
    sounds.setSink([&](const QString&, const Pcm&) { ++calls; });
    ASSERT_TRUE(sounds.play("go"));
    // Setting an empty sink removes the tap: the next play still succeeds but goes to the audio
    // output, so calls stays at 1.
    sounds.setSink({});
    EXPECT_TRUE(sounds.play("go"));
    EXPECT_EQ(calls, 1);
}
