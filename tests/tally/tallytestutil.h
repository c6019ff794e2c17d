/*
 * Builds tally file text as CRLF-terminated lines and moves it into and out of the Lzrw1
 * container, with raw read and write for tests that need bytes the codec never produced.
 */
#pragma once
// Small helpers shared by the tally tests.
#include "lzrw1.h"

#include <QBuffer>
#include <QFile>
#include <QString>

namespace tallytest {

// Each cell becomes one line ending in CRLF; an empty list gives an empty array.
inline QByteArray lines(std::initializer_list<const char*> cells) {
    QByteArray out;
    for (const char* c : cells)
        out += QByteArray(c) + "\r\n";
    return out;
}

// The plain text inside a container file.
inline QByteArray unpacked(const QString& path) {
    // In-memory sink; the decompressed bytes collect here instead of in a file.
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    Tlzrw1 codec;
    codec.InputFile = path;
    codec.OutputStream = &out;
    codec.Decompress();
    return out.data();
}

inline void packText(const QByteArray& text, const QString& path) {
    QBuffer in;
    in.setData(text);
    in.open(QIODevice::ReadOnly);
    Tlzrw1 codec;
    codec.CompressMode = TCompressMode::Fast;
    codec.InputStream = &in;
    codec.OutputFile = path;
    codec.Compress();
}

inline void writeRaw(const QString& path, const QByteArray& data) {
    QFile f(path);
    // Writes the bytes as given, with no container header; if the file cannot be opened, nothing
    // is written.
    if (f.open(QIODevice::WriteOnly)) f.write(data);
}

inline QByteArray readRaw(const QString& path) {
    QFile f(path);
    // An empty array is returned when the file cannot be opened.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace tallytest
