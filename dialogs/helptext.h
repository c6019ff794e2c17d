#pragma once
// The help page's text: rich text with headings and the picture names of
// Thelp::pictureNames(). Kept apart from the window so the words are easy to
// find and change.
#include <QString>

namespace helptext {
QString page();
}
