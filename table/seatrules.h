#pragma once
// The table's fixed layout and seat rules as data and pure functions: where each
// seat group's controls sit, which seat a position shows for a given own seat,
// captions and colours by game type, and the window's size rules.
#include "seatnames.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <optional>

namespace seats {

// The four positions round the table, in clockwise order from the player.
enum Position { Bottom = 0, Left = 1, Top = 2, Right = 3 };
constexpr int kPositions = 4;

// The board panel and the smallest client area around it.
inline constexpr QSize kBoardSize{757, 481};
inline constexpr QSize kMinClient{kBoardSize.width() + 15, kBoardSize.height() + 12}; // 772 x 493
inline constexpr QSize kDefaultWindow{766, 530};

// How the board fills a client area: one scale for both directions, never
// below 1; the board centred vertically; the width beyond the scaled board
// goes to the chat column.
struct BoardFit {
    qreal scale = 1.0;
    QRect board;         // in the client area
    int columnExtra = 0; // the chat column's width beyond its scaled one
};
BoardFit fitBoard(QSize client);

// One kind of per-seat control: its name prefix, size and top-left per position.
struct Kind {
    const char* name;
    QSize size;
    std::array<QPoint, kPositions> at;
};
// label_playername, label_score, image_cards, image_color, image_dealer,
// image_eyes, image_go, image_turn, image_winner.
const std::array<Kind, 9>& kinds();
const Kind* kind(const char* name);

// "Points" caption left of each score label.
const std::array<QPoint, kPositions>& pointsCaptions();

// The seat shown at `pos` for a client whose own seat is `myseat` (a spectator,
// or no seat yet, sees the seats as they are numbered).
int seatAt(Position pos, int myseat);
// The position a seat 1..4 is shown at for `myseat`.
Position positionOf(int seat, int myseat);

// Caption of label_gametype for a game type code; empty for an unknown code.
QString gameTypeCaption(int gametype);
// Seats that show the not-playing picture in a game type.
bool showsNotPlaying(int gametype, int seat);
// Colour ball of a seat: partnership seats 1/3 red (1), 2/4 blue (2), else the seat's own.
int ballFor(int gametype, int seat);
// "Play to Score: 61" for points code "2" / threshold 60, else 121.
QString playToCaption(bool to61);

// The place to store when the window closes: nothing when it equals the stored
// one; otherwise each dimension that exceeds the work area is shrunk by 15.
std::optional<QRect> placeToStore(const QRect& current, const QRect& stored, const QSize& workArea);

} // namespace seats
