#pragma once
// Tlzrw1: packs one file (or stream) into a compressed container and back.
// Fast mode writes an LZRW1/KH container ("WRZL"), good mode an LZHUF one
// ("!HZL"); unpacking takes the mode from the container. Every failure is an
// exception carrying the fixed text the user sees.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <stdexcept>

class QIODevice;

class ELzrw1Exception : public std::runtime_error {
  public:
    explicit ELzrw1Exception(const QString& text) : std::runtime_error(text.toStdString()) {}
};
class ELzrw1KHCompressor : public std::runtime_error {
  public:
    explicit ELzrw1KHCompressor(const QString& text) : std::runtime_error(text.toStdString()) {}
};
class ElzhException : public std::runtime_error {
  public:
    explicit ElzhException(const QString& text) : std::runtime_error(text.toStdString()) {}
};

enum class TCompressMode { Good, Fast, Auto };

class Tlzrw1 {
  public:
    QString InputFile;
    QString OutputFile;
    TCompressMode CompressMode = TCompressMode::Good;
    int Threshold = 40; // percent: Advise recommends fast mode below it

    // A stream, when set, is used instead of the file on its side (the file
    // name still appears in messages). Input is read from its current
    // position; output is written at its current position.
    QIODevice* InputStream = nullptr;
    QIODevice* OutputStream = nullptr;

    // Called after each buffer read or written (keep a window responsive).
    std::function<void()> OnProgress;
    // Status lines: per-block byte counts, the result, and Advise's advice.
    std::function<void(const QString&)> OnStatus;

    // Returns the container's size in bytes. A file output is replaced only
    // once it is complete: on failure no new file appears and an existing one
    // keeps its content.
    std::int64_t Compress();
    // Returns the number of bytes unpacked.
    std::int64_t Decompress();
    // Samples the input: true when fast mode is recommended.
    bool Advise();

    // In memory, for callers that hold the whole input: throws like the above.
    static QByteArray CompressBytes(const QByteArray& plain, TCompressMode mode);
    static QByteArray DecompressBytes(const QByteArray& packed);

    static constexpr char kSignatureFast[] = "WRZL";
    static constexpr char kSignatureGood[] = "!HZL";
};
