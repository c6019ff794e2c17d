#pragma once
// The table's look, painted in code. Every picture is painted into a pixmap of
// size * dpr pixels that carries the device pixel ratio, so it stays crisp on
// any screen; pass the widget's devicePixelRatioF(). Pixmaps are cached by
// kind, size and ratio (QPixmapCache, GUI thread only).
#include <QBrush>
#include <QColor>
#include <QPainterPath>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <optional>

class QLabel;
class QWidget;

namespace art {

// Sizes the table layout gives its pictures (logical pixels).
inline constexpr QSize kCardSize{71, 96};
inline constexpr QSize kMatSize{110, 136};  // seat mat and highlighted turn mat
inline constexpr QSize kBoardSize{98, 460}; // peg board
inline constexpr QSize kBallSize{12, 12};   // seat colour ball and peg
inline constexpr QSize kDealerSize{16, 22};
inline constexpr QSize kEyesSize{21, 11};
inline constexpr QSize kGoSize{38, 18};
inline constexpr QSize kWinnerSize{66, 96};
inline constexpr QSize kCheckSize{30, 24}; // option box of the game start dialog

// Card picture list: 0 the back, 1..52 the faces, 53 the not-playing picture.
inline constexpr int kBackPicture = 0;
inline constexpr int kNotPlayingPicture = 53;

// Picture `index` of the card picture list; an index outside 0..53 gives a
// transparent pixmap of the requested size, never a crash.
QPixmap cardPixmap(int index, QSize size = kCardSize, qreal dpr = 1.0);
QPixmap cardBack(QSize size = kCardSize, qreal dpr = 1.0);
QPixmap notPlaying(QSize size = kCardSize, qreal dpr = 1.0);
// The hatched frame in the middle of the table where the count is laid.
QPixmap playedFrame(QSize size = kCardSize, qreal dpr = 1.0);
// `count` card backs fanned `step` pixels apart (width cardWidth + step*(count-1));
// a count of 0 or less gives an empty picture one pixel wide.
QPixmap cardFan(int count, int step = 5, QSize card = kCardSize, qreal dpr = 1.0);

// Suit colours: hearts and diamonds red, clubs and spades black.
QColor suitColour(int suit);
// The suit symbol as a filled path in a 1 x 1 box (suit 1 clubs .. 4 spades).
QPainterPath suitPath(int suit);

// Felt: a tile with a painted texture, seamless when repeated.
QPixmap feltTile(qreal dpr = 1.0);
QBrush feltBrush(qreal dpr = 1.0);
// Fills a widget's background with the felt (autoFillBackground + palette).
void applyFelt(QWidget* w);
// Seat mat, a shade darker than the felt with soft edges; `highlighted` gives
// the clearly brighter mat shown behind the seat to move.
QPixmap seatMat(bool highlighted, QSize size = kMatSize, qreal dpr = 1.0);

// Seat colours: ball 0 and 1 red, 2 blue, 3 teal, 4 orange.
QColor seatColour(int ball);
// A small shaded ball in `colour` (pegs and the seat colour balls).
QPixmap pegPixmap(const QColor& colour, QSize size = kBallSize, qreal dpr = 1.0);
QPixmap seatBall(int ball, qreal dpr = 1.0);

// The peg board, drawn for the table's peg geometry: a peg of `seat` at
// `score` stands at pegTopLeft(seat, score) on the board panel, and the board
// sits at kBoardOrigin, so its holes lie under the pegs' centres.
inline constexpr QPoint kBoardOrigin{3, 12};
QPixmap pegBoard(QSize size = kBoardSize, qreal dpr = 1.0);
// Top-left of a seat's peg for a score 0..200 on the board panel (seats 1
// and 3 share one street, 2 and 4 the other; 0 is the start row, 121..200
// the finish row). A seat outside 1..4 or a score outside 0..200 gives
// nothing: the peg stays where it is.
std::optional<QPoint> pegTopLeft(int seat, int score);

// Marks.
QPixmap dealerMark(QSize size = kDealerSize, qreal dpr = 1.0);
QPixmap eyesMark(QSize size = kEyesSize, qreal dpr = 1.0);
QPixmap goMark(QSize size = kGoSize, qreal dpr = 1.0);
QPixmap winnerMark(QSize size = kWinnerSize, qreal dpr = 1.0);
QPixmap checkBox(bool checked, QSize size = kCheckSize, qreal dpr = 1.0);

// Text colours: light bold text on felt, dark text on the cream panels.
QColor feltText();
QColor cream();
QColor creamText();
// Bold light text for a label on the felt.
void styleOnFelt(QWidget* label);
// A dialog's heading on the felt: large, bold and light, centred; named label_heading.
QLabel* feltHeading(const QString& text, QWidget* parent);
// Cream background and dark text (score log, chat).
void styleCreamPanel(QWidget* panel);

} // namespace art
