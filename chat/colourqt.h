#pragma once
// Colour values (colourtext.h) to and from QColor.
#include "colourtext.h"

#include <QColor>

namespace colourtext {

// An ordinary value gives its red, green and blue bytes (the high byte is
// ignored). A system colour gives the application palette's colour of the
// same role at the time of the call, so a line drawn later follows the
// desktop. A value with the high bit set outside the system range is black.
QColor toQColor(Colour value);

// Red, green and blue of `c` as 0x00BBGGRR; alpha is dropped.
Colour fromQColor(const QColor& c);

} // namespace colourtext
