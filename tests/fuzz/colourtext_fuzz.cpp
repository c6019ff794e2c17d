// libFuzzer target: the colour text reader, and the received chat line around it (the
// text, the "|" and the colour) with the links found in that text.
// Checked: whatever reads as a colour writes back as text that reads as the same colour,
// in one of the two written forms; a decimal reads as its two's-complement 32-bit value; a
// received line is one line; a link lies inside its line.
#include "chatrules.h"
#include "colourtext.h"

#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

[[noreturn]] void fault(const char* what, const QString& text) {
    std::fprintf(stderr, "colourtext_fuzz: %s: '%s'\n", what, qPrintable(text));
    std::abort();
}

bool hexWritten(const QString& t) {
    if (t.size() != 9 || t[0] != u'$') return false;
    for (int i = 1; i < 9; ++i) {
        const char16_t c = t[i].unicode();
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}

// A second reading of the decimal form: an optional sign, one to ten digits.
std::optional<std::uint32_t> decimal(const QString& t) {
    QString d = t;
    bool negative = false;
    if (d.startsWith(u'-') || d.startsWith(u'+')) {
        negative = d[0] == u'-';
        d = d.mid(1);
    }
    if (d.isEmpty() || d.size() > 10) return std::nullopt;
    for (QChar c : d)
        if (c < u'0' || c > u'9') return std::nullopt;
    const long long v = d.toLongLong();
    if (negative ? v > 2147483648LL : v > 4294967295LL) return std::nullopt;
    return std::uint32_t(negative ? -v : v);
}

void checkColour(const QString& text) {
    const std::optional<colourtext::Colour> v = colourtext::fromText(text);
    if (const auto d = decimal(text); d && v != d) fault("a decimal read wrongly", text);
    if (!v) return;
    const QString written = colourtext::toText(*v);
    if (!hexWritten(written) && !written.startsWith(QLatin1String("cl")))
        fault("a colour written in neither form", written);
    if (colourtext::fromText(written) != v) fault("a colour that does not read back", text);
}

void checkLine(const QByteArray& body) {
    const chat::ChatLine line = chat::chatrecieved(body);
    for (QChar c : line.text)
        if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator ||
            c == QChar::LineSeparator)
            fault("a received line holds a line break", line.text);
    // Presses at both ends, past them, and at each token's first and last characters.
    const int n = int(line.text.size());
    QList<int> presses{-1, 0, n / 2, n - 1, n};
    for (int i = 1; i < n && presses.size() < 40; ++i)
        if (line.text[i - 1] == u' ' || line.text[i] == u' ') presses << i;
    for (int pos : presses) {
        const auto link = chat::findLink(line.text, pos);
        if (!link) continue;
        if (link->start < 0 || link->length <= 0 || link->start + link->length > line.text.size() ||
            link->text != line.text.mid(link->start, link->length))
            fault("a link outside its line", line.text);
        (void)chat::linkUrl(link->text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    checkColour(QString::fromLatin1(bytes));
    checkColour(QString::fromUtf8(bytes));
    checkColour(QString::fromUtf8(bytes).trimmed());
    checkLine(bytes);
    return 0;
}
