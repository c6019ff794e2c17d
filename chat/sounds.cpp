// Decodes the WAVE clips from memory with libsndfile and plays them through one QAudioSink.
#include "sounds.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QFile>
#include <QMediaDevices>
#include <atomic>
#include <cstring>
#include <sndfile.h>

// The clips are compiled into this static library, where no symbol of the
// resource object is referenced, so the linker would drop it; registering it by
// name pulls it in. Q_INIT_RESOURCE has to be used at global namespace scope.
static void registerSoundResources() {
    static const bool done = [] {
        Q_INIT_RESOURCE(sounds);
        return true;
    }();
    (void)done;
}

namespace {

// libsndfile's virtual I/O over bytes in memory, read-only.
struct Memory {
    const QByteArray& bytes;
    sf_count_t pos = 0;
};

sf_count_t memLength(void* user) {
    return static_cast<Memory*>(user)->bytes.size();
}

sf_count_t memSeek(sf_count_t offset, int whence, void* user) {
    auto* m = static_cast<Memory*>(user);
    const sf_count_t base = whence == SEEK_CUR ? m->pos : whence == SEEK_END ? m->bytes.size() : 0;
    if (base + offset < 0) return -1;
    m->pos = base + offset; // past the end is allowed, as with a file; reads there return nothing
    return m->pos;
}

sf_count_t memRead(void* to, sf_count_t count, void* user) {
    auto* m = static_cast<Memory*>(user);
    const sf_count_t left = m->pos < m->bytes.size() ? m->bytes.size() - m->pos : 0;
    const sf_count_t n = count < left ? count : left;
    if (n > 0) std::memcpy(to, m->bytes.constData() + m->pos, size_t(n));
    m->pos += n;
    return n;
}

sf_count_t memWrite(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t memTell(void* user) {
    return static_cast<Memory*>(user)->pos;
}

struct CloseSndfile {
    void operator()(SNDFILE* f) const { sf_close(f); }
};

// Qt's PulseAudio backend complains on stderr when it finds no sound server,
// an ordinary state for a card table (then it plays nothing, quietly). Only
// those complaints are dropped, and only while the output is looked up.
std::atomic<QtMessageHandler> passOn{nullptr};

void dropNoServerComplaint(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(QLatin1String("PulseAudioService:"))) return;
    if (QtMessageHandler next = passOn.load()) next(type, context, text);
}

QAudioDevice defaultOutput() {
    passOn = qInstallMessageHandler(dropNoServerComplaint);
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    qInstallMessageHandler(passOn.load());
    return device;
}

constexpr qint64 kBufferMicroseconds = 150'000;

QAudioFormat formatOf(const Pcm& pcm) {
    QAudioFormat f;
    f.setSampleRate(pcm.sampleRate);
    f.setChannelCount(pcm.channels);
    f.setSampleFormat(QAudioFormat::Int16);
    return f;
}

} // namespace

Sounds::Sounds(QObject* parent) : QObject(parent) {
    registerSoundResources();
}

Sounds::~Sounds() {
    // The sink reads from buffer_ until it is stopped.
    if (audio_) audio_->stop();
    audio_.reset();
}

QStringList Sounds::names() {
    static const QStringList all{
        "cribcard", "entered", "go",    "placecard", "points", "roundover", "turn",  "turnnew",
        "winner",   "wrong",   "wave1", "wave2",     "wave3",  "wave4",     "wave5", "wave6",
        "wave7",    "wave8",   "wave9", "wave10",    "wave11", "wave12"};
    return all;
}

QByteArray Sounds::data(const QString& name) {
    const QString key = name.toLower();
    if (!names().contains(key)) return {};
    registerSoundResources();
    QFile f(QStringLiteral(":/sounds/") + key);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Sounds::hasOutput() {
    return !defaultOutput().isNull();
}

std::optional<Pcm> Sounds::decode(const QByteArray& wav) {
    Memory mem{wav};
    SF_VIRTUAL_IO io{memLength, memSeek, memRead, memWrite, memTell};
    SF_INFO info{};
    std::unique_ptr<SNDFILE, CloseSndfile> file(sf_open_virtual(&io, SFM_READ, &info, &mem));
    if (!file) return std::nullopt;
    // Every clip is a WAVE file; libsndfile would also guess at headerless data.
    const int container = info.format & SF_FORMAT_TYPEMASK;
    if (container != SF_FORMAT_WAV && container != SF_FORMAT_WAVEX) return std::nullopt;
    if (info.channels < 1 || info.channels > 8 || info.samplerate < 1000 ||
        info.samplerate > 192000)
        return std::nullopt;

    Pcm pcm;
    pcm.sampleRate = info.samplerate;
    pcm.channels = info.channels;
    // Read until libsndfile has no more: a compressed clip's frame count is only an estimate.
    constexpr sf_count_t chunkFrames = 4096;
    std::vector<qint16> chunk(size_t(chunkFrames * info.channels));
    for (;;) {
        const sf_count_t got = sf_readf_short(file.get(), chunk.data(), chunkFrames);
        if (got <= 0) break;
        pcm.samples.insert(pcm.samples.end(), chunk.begin(), chunk.begin() + got * info.channels);
    }
    if (pcm.samples.empty()) return std::nullopt;
    return pcm;
}

void Sounds::setSink(Sink sink) {
    stop();
    sink_ = std::move(sink);
}

const Pcm* Sounds::clip(const QString& key) {
    if (auto it = cache_.find(key); it != cache_.end()) return &it->second;
    std::optional<Pcm> pcm = decode(data(key));
    if (!pcm) return nullptr;
    return &cache_.emplace(key, std::move(*pcm)).first->second;
}

bool Sounds::play(const QString& name) {
    const QString key = name.toLower();
    if (!names().contains(key)) return false;
    if (sink_) {
        const Pcm* pcm = clip(key);
        if (!pcm) return false;
        sink_(key, *pcm);
        return true;
    }
    const QAudioDevice device = defaultOutput();
    if (device.isNull()) return true; // nowhere to play it: quietly nothing
    const Pcm* pcm = clip(key);
    if (!pcm) return false;
    output(*pcm, device);
    return true;
}

void Sounds::output(const Pcm& pcm, const QAudioDevice& device) {
    const QAudioFormat format = formatOf(pcm);
    if (audio_ && (audio_->format() != format || deviceId_ != device.id())) {
        audio_->stop();
        audio_.reset();
    }
    if (audio_) audio_->stop(); // the clip still playing gives way
    buffer_.close();
    // The cache owns the samples and keeps them in place, so the buffer need not copy them.
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(pcm.samples.data()),
                                               qsizetype(pcm.samples.size() * sizeof(qint16)));
    // The output starts once its buffer has filled; a clip shorter than that
    // ("go" is 60 ms) would wait there unheard, so it gets silence after it.
    const qsizetype least = format.bytesForDuration(2 * kBufferMicroseconds);
    if (bytes.size() < least) {
        bytes = QByteArray(bytes.constData(), bytes.size());
        bytes.append(QByteArray(least - bytes.size(), '\0'));
    }
    buffer_.setData(bytes);
    buffer_.open(QIODevice::ReadOnly);
    if (!audio_) {
        audio_ = std::make_unique<QAudioSink>(device, format);
        // A short buffer, so that a cue sounds at once; long enough that a busy
        // moment of the window's thread, which feeds it, does not break a clip.
        audio_->setBufferSize(format.bytesForDuration(kBufferMicroseconds));
        deviceId_ = device.id();
        connect(audio_.get(), &QAudioSink::stateChanged, this, [this](QAudio::State state) {
            // Stopped later, not from inside the sink's own signal.
            if (state == QAudio::IdleState)
                QMetaObject::invokeMethod(this, &Sounds::releaseWhenIdle, Qt::QueuedConnection);
        });
    }
    audio_->start(&buffer_);
}

void Sounds::releaseWhenIdle() {
    // A drained sink is stopped so that no stream stays open between clips.
    if (audio_ && audio_->state() == QAudio::IdleState) stop();
}

void Sounds::stop() {
    if (audio_) audio_->stop();
    buffer_.close();
}
