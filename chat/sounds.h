// The built-in sound clips by name: decoded once, played one at a time without waiting.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QAudioDevice;
class QAudioSink;

// Decoded audio: interleaved signed 16-bit samples.
struct Pcm {
    int sampleRate = 0;
    int channels = 0;
    std::vector<qint16> samples;

    qint64 frames() const { return channels > 0 ? qint64(samples.size()) / channels : 0; }
    double seconds() const { return sampleRate > 0 ? double(frames()) / sampleRate : 0.0; }
};

// Plays the clips of names() through the default audio output. Starting a clip
// stops the one still playing; nothing ever waits for a clip to finish. With no
// audio output device it plays nothing and says nothing.
class Sounds : public QObject {
    Q_OBJECT
  public:
    // Receives what would be played (the clip's name in lower case), in place of the audio output.
    using Sink = std::function<void(const QString& name, const Pcm& pcm)>;

    explicit Sounds(QObject* parent = nullptr);
    ~Sounds() override;

    // Starts the clip named `name` (any letter case). False when no clip has
    // that name or it cannot be decoded; true otherwise, even when there is no
    // audio output to play it on.
    bool play(const QString& name);
    // Silences the clip playing, if any.
    void stop();
    // An empty sink gives the audio output back.
    void setSink(Sink sink);

    // The twenty-two clip names, in lower case.
    static QStringList names();
    // A clip's stored WAVE bytes; empty for an unknown name.
    static QByteArray data(const QString& name);
    // Whether there is an audio output device to play on; asking says nothing when there is none.
    static bool hasOutput();
    // A WAVE file in memory to PCM; nothing for anything else, or for no samples.
    static std::optional<Pcm> decode(const QByteArray& wav);

  private:
    const Pcm* clip(const QString& key);
    void output(const Pcm& pcm, const QAudioDevice& device);
    void releaseWhenIdle();

    Sink sink_;
    std::map<QString, Pcm> cache_; // by lower-case name; the buffer reads the samples in place
    QBuffer buffer_;
    std::unique_ptr<QAudioSink> audio_; // created for the first clip, again when the format changes
    QByteArray deviceId_;               // the output audio_ was made for
};
