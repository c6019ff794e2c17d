// The table's layout rules and seat rules: places by position, captions, the fit to a window.
#include "seatrules.h"

#include <algorithm>
#include <cstring>

namespace seats {

// The scale is the smaller of the two ratios to the minimum client size, never below 1. For a 1600
// x 986 client the ratios are about 2.07 and 2.0, so the scale is 2. That gives left 14, a 1514 x
// 962 board, room max(1514, 1600 - 14 - 16) = 1570, a top of (986 - 962) / 2 = 12 and columnExtra
// 56.
BoardFit fitBoard(QSize client) {
    BoardFit fit;
    fit.scale = std::max(1.0, std::min(client.width() / qreal(kMinClient.width()),
                                       client.height() / qreal(kMinClient.height())));
    const qreal s = fit.scale;
    // The margins round the board at the smallest size: 7 left, 8 right, 6 above and below.
    const int left = qRound(7 * s);
    const int width = qRound(kBoardSize.width() * s);
    const int height = qRound(kBoardSize.height() * s);
    const int room = std::max(width, client.width() - left - qRound(8 * s));
    // When the client area is shorter than the scaled board, the top is held at 0 rather than
    // going negative.
    fit.board = QRect(left, std::max(0, (client.height() - height) / 2), room, height);
    fit.columnExtra = room - width;
    return fit;
}

const std::array<Kind, 9>& kinds() {
    // Each row gives a kind's name prefix, its size and its top-left for Bottom, Left, Top and
    // Right in that order.
    static const std::array<Kind, 9> table{{
        {"label_playername", {86, 16}, {{{200, 435}, {121, 226}, {277, 131}, {411, 316}}}},
        {"label_score", {40, 16}, {{{215, 451}, {136, 242}, {292, 148}, {425, 333}}}},
        {"image_cards", {71, 96}, {{{201, 336}, {122, 128}, {278, 33}, {410, 218}}}},
        {"image_color", {12, 12}, {{{185, 337}, {106, 129}, {262, 34}, {394, 219}}}},
        {"image_dealer", {16, 22}, {{{183, 351}, {104, 142}, {260, 47}, {392, 232}}}},
        {"image_eyes", {21, 11}, {{{183, 438}, {109, 226}, {265, 131}, {394, 319}}}},
        {"image_go", {38, 18}, {{{252, 452}, {172, 243}, {329, 149}, {460, 334}}}},
        {"image_turn", {110, 136}, {{{181, 335}, {102, 127}, {258, 32}, {390, 217}}}},
        {"image_winner", {66, 96}, {{{201, 336}, {120, 128}, {280, 32}, {410, 216}}}},
    }};
    return table;
}

// The lookup compares whole names exactly and returns nullptr for a name that is not in the table.
const Kind* kind(const char* name) {
    for (const Kind& k : kinds())
        if (std::strcmp(k.name, name) == 0) return &k;
    return nullptr;
}

const std::array<QPoint, kPositions>& pointsCaptions() {
    static const std::array<QPoint, kPositions> at{
        {{183, 452}, {104, 243}, {260, 149}, {392, 334}}};
    return at;
}

// The seats are rotated so the own seat is at Bottom. For myseat 3: Bottom 3, Left 4, Top 1, Right
// 2. A myseat outside 1..4, such as 0, gives pos + 1.
int seatAt(Position pos, int myseat) {
    if (myseat < 1 || myseat > kPositions) return pos + 1;
    return (myseat - 1 + pos) % kPositions + 1;
}

// This is the inverse of seatAt, found by trying all four positions; a seat outside 1..4 matches
// none and falls back to Bottom.
Position positionOf(int seat, int myseat) {
    for (int p = 0; p < kPositions; ++p)
        if (seatAt(Position(p), myseat) == seat) return Position(p);
    return Bottom;
}

QString gameTypeCaption(int gametype) {
    switch (gametype) {
    case 1:
        return QStringLiteral("2 Player Game");
    case 2:
        return QStringLiteral("3 Player Game");
    case 3:
        return QStringLiteral("4 Player Game");
    case 4:
        return QStringLiteral("Partners Game");
    default:
        return {};
    }
}

// Game type 1 (two players) marks seats 3 and 4, type 2 marks seat 4, and every other type marks
// none.
bool showsNotPlaying(int gametype, int seat) {
    if (gametype == 1) return seat == 3 || seat == 4;
    if (gametype == 2) return seat == 4;
    return false;
}

int ballFor(int gametype, int seat) {
    // In a partners game seats 1 and 3 get ball 1 and seats 2 and 4 get ball 2; otherwise the ball
    // number is the seat number.
    if (gametype == 4 && seat >= 1 && seat <= 4) return seat % 2 == 1 ? 1 : 2;
    return seat;
}

QString playToCaption(bool to61) {
    return to61 ? QStringLiteral("Play to Score: 61") : QStringLiteral("Play to Score: 121");
}

std::optional<QRect> placeToStore(const QRect& current, const QRect& stored,
                                  const QSize& workArea) {
    // Each dimension is shrunk by 15 only once, not until it fits: a height of 560 in a 540 work
    // area becomes 545. A work area dimension of 0 skips that check.
    if (current == stored) return std::nullopt;
    QRect r = current;
    if (workArea.width() > 0 && r.width() > workArea.width()) r.setWidth(r.width() - 15);
    if (workArea.height() > 0 && r.height() > workArea.height()) r.setHeight(r.height() - 15);
    return r;
}

} // namespace seats
