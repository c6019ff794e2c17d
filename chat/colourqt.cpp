/*
 * Turns 32-bit colour values into QColor and back. A value in the system range indexes kRoles by
 * its offset from the base and is read from the application palette at call time; an ordinary
 * value is unpacked from 0x00BBGGRR. fromQColor packs any QColor back with rgb(), so a system
 * colour comes back as the plain RGB it had when drawn.
 */
#include "colourqt.h"

#include <QGuiApplication>
#include <QPalette>
#include <array>

namespace colourtext {
namespace {

// One palette lookup: which colour group and which role.
struct Role {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The palette role closest to each system colour, in system-colour order.
constexpr std::array<Role, kSystemColourCount> kRoles{{
    {QPalette::Active, QPalette::Button},            // ScrollBar
    {QPalette::Active, QPalette::Dark},              // Background (desktop)
    {QPalette::Active, QPalette::Highlight},         // ActiveCaption
    {QPalette::Inactive, QPalette::Highlight},       // InactiveCaption
    {QPalette::Active, QPalette::Window},            // Menu
    {QPalette::Active, QPalette::Base},              // Window
    {QPalette::Active, QPalette::Shadow},            // WindowFrame
    {QPalette::Active, QPalette::WindowText},        // MenuText
    {QPalette::Active, QPalette::Text},              // WindowText
    {QPalette::Active, QPalette::HighlightedText},   // CaptionText
    {QPalette::Active, QPalette::Window},            // ActiveBorder
    {QPalette::Inactive, QPalette::Window},          // InactiveBorder
    {QPalette::Active, QPalette::Mid},               // AppWorkSpace
    {QPalette::Active, QPalette::Highlight},         // Highlight
    {QPalette::Active, QPalette::HighlightedText},   // HighlightText
    {QPalette::Active, QPalette::Button},            // BtnFace
    {QPalette::Active, QPalette::Dark},              // BtnShadow
    {QPalette::Disabled, QPalette::Text},            // GrayText
    {QPalette::Active, QPalette::ButtonText},        // BtnText
    {QPalette::Inactive, QPalette::HighlightedText}, // InactiveCaptionText
    {QPalette::Active, QPalette::Light},             // BtnHighlight
    {QPalette::Active, QPalette::Shadow},            // 3DDkShadow
    {QPalette::Active, QPalette::Midlight},          // 3DLight
    {QPalette::Active, QPalette::ToolTipText},       // InfoText
    {QPalette::Active, QPalette::ToolTipBase},       // InfoBk
}};

} // namespace

QColor toQColor(Colour value) {
    if (isSystemColour(value)) {
        // isSystemColour limits the offset to 0..24, the size of kRoles; the rows must stay in the
        // same order as the system names in colourtext.cpp.
        const Role& r = kRoles[value - kSystemColourBase];
        QColor c = QGuiApplication::palette().color(r.group, r.role);
        // Alpha is forced opaque so a translucent palette entry never draws faint text.
        c.setAlpha(255);
        return c;
    }
    // High bit set but outside the system range: black.
    if (value & 0x80000000u) return QColor(0, 0, 0);
    // Example: 0x00563412 gives red 0x12, green 0x34, blue 0x56.
    return QColor(int(value & 0xFF), int(value >> 8 & 0xFF), int(value >> 16 & 0xFF));
}

Colour fromQColor(const QColor& c) {
    // toRgb first, so a colour given as HSV or CMYK still yields proper red, green and blue.
    const QColor rgbColour = c.toRgb();
    return rgb(rgbColour.red(), rgbColour.green(), rgbColour.blue());
}

} // namespace colourtext
