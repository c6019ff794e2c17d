#pragma once
// The board's one scale factor: every control on the board keeps its logical
// place, font and picture painter, and is shown at the board's scale. Views
// move, resize, style and paint their controls only through these helpers, so
// a control moved at any time lands where the scale puts it.
#include <QFont>
#include <QRect>
#include <functional>

class QLabel;
class QWidget;

namespace board {

// A painted picture at a pixel ratio; painted again whenever the scale changes.
using Painter = std::function<QPixmap(qreal ratio)>;

// The scale of the board `w` lies on (1 off the board), and the extra width
// its chat column takes.
qreal scaleOf(const QWidget* w);
int columnExtraOf(const QWidget* w);

// Edges are rounded, not sizes, so controls that touch at 1 still touch.
QRect scaled(const QRect& logical, qreal s);
int scaled(int logical, qreal s);

// Places `w` at a logical rectangle of its parent, shown at the scale.
void place(QWidget* w, const QRect& logical);
// The same in the chat column: the column's extra width is added to its width.
void placeInColumn(QWidget* w, const QRect& logical);
void move(QWidget* w, QPoint logical);
void resize(QWidget* w, QSize logical);
// The place last given (the present geometry for a control never placed).
QRect logicalGeometry(const QWidget* w);

// Sets a logical font; it is shown at the scale.
void setFont(QWidget* w, const QFont& logical);
// The font `w` has now is its logical one.
void keepFont(QWidget* w);
QFont scaledFont(const QFont& logical, qreal s);

// Shows a painted picture on `label`: painted at the screen's ratio times the
// scale, so it stays crisp at its shown size. A null painter clears it.
void paint(QLabel* label, Painter painter);

// Sets the scale and the column's extra width of `root` and shows every
// control on it again: places, fonts, and pictures painted afresh when the
// scale changed.
void rescale(QWidget* root, qreal s, int columnExtra);

} // namespace board
