/*
 * Builds outgoing messages and takes incoming bytes apart. Framer cuts a byte stream into lines at
 * the end byte, split separates a line's command from its body, and FieldReader walks the body
 * field by field. The text helpers make outgoing text single-line UTF-8, cut to a byte limit when
 * one is given.
 */
#include "message.h"

namespace proto {

// For example, command "CMD_a" with fields 3 and "hi" and Trail::Plus gives "CMD_a+3+hi+" followed
// by the end byte; with no fields, no trailing "+" is added even under Trail::Plus.
QByteArray message(const char* command, const std::vector<Field>& fields, Trail trail) {
    QByteArray out(command);
    out += '+';
    bool first = true;
    for (const Field& f : fields) {
        if (!first) out += '+';
        first = false;
        if (const int* n = std::get_if<int>(&f))
            out += QByteArray::number(*n);
        else
            out += std::get<QByteArray>(f);
    }
    if (trail == Trail::Plus && !fields.empty()) out += '+';
    out += kEndByte;
    return out;
}

bool Framer::feed(const QByteArray& bytes, QList<QByteArray>& out) {
    pending_ += bytes;
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = pending_.indexOf(kEndByte, start);
        if (end < 0) break;
        out.append(pending_.mid(start, end - start));
        start = end + 1;
    }
    // Consumed lines are removed in one step after the scan, not once per line.
    if (start > 0) pending_.remove(0, start);
    // Only the unfinished rest is checked against the cap, and the complete lines are already in
    // out even when this returns false.
    return cap_ <= 0 || pending_.size() <= cap_;
}

QByteArray FieldReader::text() {
    qsizetype end = body_.indexOf('+', pos_);
    if (end < 0) end = body_.size();
    QByteArray field = body_.mid(pos_, end - pos_);
    // After the last field, pos_ is past the end, so atEnd() becomes true.
    pos_ = end + 1;
    return field;
}

int FieldReader::number() {
    const QByteArray field = text();
    // A limit of nine digits keeps the value below 2^31, so it cannot overflow; leading zeros are
    // accepted, and a sign is not.
    if (field.isEmpty() || field.size() > 9)
        throw ProtocolError("Not a number field: '" + field.left(20).toStdString() + "'");
    int value = 0;
    for (char ch : field) {
        if (ch < '0' || ch > '9')
            throw ProtocolError("Not a number field: '" + field.left(20).toStdString() + "'");
        value = value * 10 + (ch - '0');
    }
    return value;
}

int FieldReader::number(int lo, int hi) {
    const int v = number();
    if (v < lo || v > hi) throw ProtocolError("Field out of range: " + std::to_string(v));
    return v;
}

QByteArray FieldReader::rest() {
    QByteArray r = pos_ < body_.size() ? body_.mid(pos_) : QByteArray();
    pos_ = body_.size();
    return r;
}

QString oneLine(QString text) {
    for (QChar& c : text)
        if (c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u' ';
    return text;
}

QByteArray toWire(const QString& text) {
    return oneLine(text).toUtf8();
}

QByteArray toWire(const QString& text, qsizetype maxBytes) {
    return cutUtf8(toWire(text), maxBytes);
}

QByteArray cutUtf8(QByteArray bytes, qsizetype maxBytes) {
    if (maxBytes < 0) maxBytes = 0;
    if (bytes.size() <= maxBytes) return bytes;
    // Back up over continuation bytes (10xxxxxx) so no character is cut in two;
    // a character has at most three, so garbage cannot make the cut run away.
    qsizetype end = maxBytes;
    while (end > 0 && maxBytes - end < 3 &&
           (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80)
        --end;
    // For example, "aé" is 61 C3 A9; with maxBytes 2, bytes[2] is a continuation byte, so end
    // backs up to 1 and only "a" is kept.
    bytes.truncate(end);
    return bytes;
}

QString fromWire(const QByteArray& bytes) {
    return QString::fromUtf8(bytes);
}

Parsed split(const QByteArray& line) {
    const qsizetype plus = line.indexOf('+');
    // A line with no "+" is all command and has an empty body.
    if (plus < 0) return {line, {}};
    return {line.left(plus), line.mid(plus + 1)};
}

} // namespace proto
