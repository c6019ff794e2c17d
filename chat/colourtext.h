#pragma once
// Colour text: how a colour travels after the "|" of chat and action lines and
// how the settings file stores it.
//
// A colour is a 32-bit value. An ordinary colour is 0x00BBGGRR (blue in the
// high byte of the low three). The values 0x80000000 + i (i = 0..24) stand for
// the desktop's system colours ("clScrollBar" .. "clInfoBk"); colourqt.h maps
// them to the current palette when a line is drawn.
//
// Writing: a named value gives its name ("clRed"), anything else "$" and
// exactly eight upper-case hex digits ("$00563412").
// Reading: a name (letter case ignored), a decimal integer (optionally
// negative, taken as the two's-complement 32-bit value), or "$" and one to
// eight hex digits. Anything else gives std::nullopt; the caller picks its
// own fallback (red for a received chat line, black for the settings file).
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <span>

namespace colourtext {

using Colour = std::uint32_t;

struct NamedColour {
    const char* name;
    Colour value;
};

constexpr Colour kSystemColourBase = 0x80000000u;
constexpr int kSystemColourCount = 25;

// The 16 plain colours followed by the 25 system colours, in table order.
std::span<const NamedColour> namedColours();

// True for 0x80000000 .. 0x80000018.
constexpr bool isSystemColour(Colour c) {
    return c >= kSystemColourBase && c < kSystemColourBase + kSystemColourCount;
}

// Builds an ordinary colour from its components.
constexpr Colour rgb(int r, int g, int b) {
    return Colour(r & 0xFF) | Colour(g & 0xFF) << 8 | Colour(b & 0xFF) << 16;
}

QString toText(Colour value);
std::optional<Colour> fromText(QStringView text);

} // namespace colourtext
