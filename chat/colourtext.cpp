/*
 * Converts colour values to text and back. toText scans kNames for an exact value match, else
 * writes "$" and eight upper-case hex digits. fromText tries "$" hex first, then a name with
 * letter case ignored, then a decimal integer; the hex and decimal readers reject malformed or
 * out-of-range text with std::nullopt.
 */
#include "colourtext.h"

#include <array>
#include <limits>

namespace colourtext {
namespace {

// namedColours exposes this table; toText returns the first entry whose value matches, and the
// system entries are indexed by offset just as kRoles is.
constexpr std::array<NamedColour, 16 + kSystemColourCount> kNames{{
    {"clBlack", 0x00000000},
    {"clMaroon", 0x00000080},
    {"clGreen", 0x00008000},
    {"clOlive", 0x00008080},
    {"clNavy", 0x00800000},
    {"clPurple", 0x00800080},
    {"clTeal", 0x00808000},
    {"clGray", 0x00808080},
    {"clSilver", 0x00C0C0C0},
    {"clRed", 0x000000FF},
    {"clLime", 0x0000FF00},
    {"clYellow", 0x0000FFFF},
    {"clBlue", 0x00FF0000},
    {"clFuchsia", 0x00FF00FF},
    {"clAqua", 0x00FFFF00},
    {"clWhite", 0x00FFFFFF},
    {"clScrollBar", kSystemColourBase + 0},
    {"clBackground", kSystemColourBase + 1},
    {"clActiveCaption", kSystemColourBase + 2},
    {"clInactiveCaption", kSystemColourBase + 3},
    {"clMenu", kSystemColourBase + 4},
    {"clWindow", kSystemColourBase + 5},
    {"clWindowFrame", kSystemColourBase + 6},
    {"clMenuText", kSystemColourBase + 7},
    {"clWindowText", kSystemColourBase + 8},
    {"clCaptionText", kSystemColourBase + 9},
    {"clActiveBorder", kSystemColourBase + 10},
    {"clInactiveBorder", kSystemColourBase + 11},
    {"clAppWorkSpace", kSystemColourBase + 12},
    {"clHighlight", kSystemColourBase + 13},
    {"clHighlightText", kSystemColourBase + 14},
    {"clBtnFace", kSystemColourBase + 15},
    {"clBtnShadow", kSystemColourBase + 16},
    {"clGrayText", kSystemColourBase + 17},
    {"clBtnText", kSystemColourBase + 18},
    {"clInactiveCaptionText", kSystemColourBase + 19},
    {"clBtnHighlight", kSystemColourBase + 20},
    {"cl3DDkShadow", kSystemColourBase + 21},
    {"cl3DLight", kSystemColourBase + 22},
    {"clInfoText", kSystemColourBase + 23},
    {"clInfoBk", kSystemColourBase + 24},
}};

// -1 marks a non-hex character so fromHex can reject the whole text.
int hexDigit(QChar ch) {
    const char16_t c = ch.unicode();
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<Colour> fromHex(QStringView digits) {
    // A bare "$" is rejected; a ninth digit would push bits out of the 32-bit value.
    if (digits.isEmpty() || digits.size() > 8) return std::nullopt;
    Colour v = 0;
    for (QChar ch : digits) {
        const int d = hexDigit(ch);
        if (d < 0) return std::nullopt;
        // Example: "1A" gives 0x1, then 0x10 | 0xA = 0x1A.
        v = v << 4 | Colour(d);
    }
    return v;
}

std::optional<Colour> fromDecimal(QStringView text) {
    bool negative = false;
    // The sign is stripped before the length check, so "-" alone is empty and rejected.
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    // Ten digits cover 4294967295; more cannot fit.
    if (text.isEmpty() || text.size() > 10) return std::nullopt;
    // A 64-bit accumulator holds any ten digits (up to 9999999999) without overflow until the
    // range checks.
    std::uint64_t v = 0;
    for (QChar ch : text) {
        // Only ASCII digits count; a space or any other character rejects the text.
        if (ch < u'0' || ch > u'9') return std::nullopt;
        v = v * 10 + (ch.unicode() - u'0');
    }
    if (negative) {
        // The magnitude may reach 2^31; "-1" becomes 0xFFFFFFFF and "-2147483648" becomes
        // 0x80000000.
        if (v > std::uint64_t(1) << 31) return std::nullopt;
        return Colour(0u - Colour(v));
    }
    // Above 4294967295 is rejected.
    if (v > std::numeric_limits<Colour>::max()) return std::nullopt;
    return Colour(v);
}

} // namespace

std::span<const NamedColour> namedColours() {
    return kNames;
}

QString toText(Colour value) {
    for (const NamedColour& n : kNames)
        if (n.value == value) return QString::fromLatin1(n.name);
    // Example: 0x00563412 becomes "$00563412"; toUpper capitalises any hex letters.
    return QStringLiteral("$%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<Colour> fromText(QStringView text) {
    // A "$" text never falls through to names or decimal; bad hex after it gives std::nullopt.
    if (text.startsWith(u'$')) return fromHex(text.mid(1));
    for (const NamedColour& n : kNames)
        if (text.compare(QLatin1StringView(n.name), Qt::CaseInsensitive) == 0) return n.value;
    // Decimal comes last, e.g. "255" gives 255.
    return fromDecimal(text);
}

} // namespace colourtext
