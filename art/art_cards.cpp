// Card faces (but the court figures), the back, the not-playing picture and the
// played-cards frame.
// Everything is designed on a 71 x 96 card and scaled to the size asked for.
#include "art.h"
#include "art_paint.h"

#include <QFont>
#include <QLinearGradient>
#include <QRadialGradient>
#include <array>
#include <cmath>
#include <vector>

namespace art {
namespace {

// Design space: every painter below draws in these 71 x 96 units, and this size is passed to
// detail::cached together with the requested size.
constexpr QSizeF kDesign{71, 96};
// The card body is inset half a unit so its 0.8-wide edge stays inside the design; paintBlank's
// shadows are offset by at most 1.0 x 1.2, reaching 70.5 x 95.7.
const QRectF kBody{0.5, 0.5, 69.0, 94.0};
constexpr qreal kRadius = 5.0;

QFont indexFont(qreal px, bool condensed) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    // The size is rounded and kept at least 1, since a pixel size must be positive; 12.5 rounds to
    // 13.
    f.setPixelSize(qMax(1, qRound(px)));
    if (condensed) f.setStretch(QFont::Condensed);
    return f;
}

// White card with a thin grey edge and a faint shadow to the lower right.
void paintBlank(QPainter& p, const QColor& fill) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 28));
    p.drawRoundedRect(kBody.translated(1.0, 1.2), kRadius, kRadius);
    p.setBrush(QColor(0, 0, 0, 22));
    p.drawRoundedRect(kBody.translated(0.5, 0.6), kRadius, kRadius);
    QLinearGradient g(kBody.topLeft(), kBody.bottomRight());
    g.setColorAt(0, fill.lighter(103));
    g.setColorAt(1, fill.darker(104));
    p.setBrush(g);
    p.setPen(QPen(QColor(0x8c, 0x8c, 0x8c), 0.8));
    p.drawRoundedRect(kBody, kRadius, kRadius);
}

// Rank codes come from card % 13, so a King arrives as 0 rather than 13; codes 2..10 print as
// their number.
QString rankText(int rankCode) {
    switch (rankCode) {
    case 1:
        return QStringLiteral("A");
    case 11:
        return QStringLiteral("J");
    case 12:
        return QStringLiteral("Q");
    case 0:
        return QStringLiteral("K");
    default:
        return QString::number(rankCode);
    }
}

// Rank over a small suit in the top-left corner; the painter is rotated for the other corner.
void drawIndex(QPainter& p, int suit, int rankCode) {
    const QString text = rankText(rankCode);
    // Only "10" has two characters, so it alone gets the smaller, condensed font.
    const bool ten = text.size() > 1;
    QFont f = indexFont(ten ? 12.5 : 14, ten);
    // The two digits set tight, so the 10 keeps clear of the card's edge.
    if (ten) f.setLetterSpacing(QFont::AbsoluteSpacing, -1.0);
    p.setFont(f);
    p.setPen(suitColour(suit));
    p.drawText(QRectF(1.5, 2.0, 13.0, 15.0), Qt::AlignHCenter | Qt::AlignVCenter, text);
    detail::drawPip(p, suit, QPointF(8.0, 22.0), 9.0, 9.5, false);
}

// Pip rows as on a real deck: columns left/centre/right, rows 0 (top) .. 1 (bottom).
struct Pip {
    int col; // 0 left, 1 centre, 2 right
    qreal row;
};
// Indexed by pip count. Entries 0 and 1 stay empty, because aces are drawn by drawAce. The lambda
// builds the table once, on the first call.
const std::array<std::vector<Pip>, 11>& pipLayouts() {
    static const std::array<std::vector<Pip>, 11> layouts = [] {
        std::array<std::vector<Pip>, 11> l;
        const qreal t = 1.0 / 3, tt = 2.0 / 3;
        l[2] = {{1, 0}, {1, 1}};
        l[3] = {{1, 0}, {1, 0.5}, {1, 1}};
        l[4] = {{0, 0}, {2, 0}, {0, 1}, {2, 1}};
        l[5] = {{0, 0}, {2, 0}, {1, 0.5}, {0, 1}, {2, 1}};
        l[6] = {{0, 0}, {2, 0}, {0, 0.5}, {2, 0.5}, {0, 1}, {2, 1}};
        l[7] = {{0, 0}, {2, 0}, {1, 0.25}, {0, 0.5}, {2, 0.5}, {0, 1}, {2, 1}};
        l[8] = {{0, 0}, {2, 0}, {1, 0.25}, {0, 0.5}, {2, 0.5}, {1, 0.75}, {0, 1}, {2, 1}};
        l[9] = {{0, 0}, {2, 0}, {0, t}, {2, t}, {1, 0.5}, {0, tt}, {2, tt}, {0, 1}, {2, 1}};
        // The ten puts its two centre pips at 1/6 and 5/6, between the outer rows, where the nine
        // has a single pip at 1/2.
        l[10] = {{0, 0},  {2, 0},  {1, 1.0 / 6}, {0, t}, {2, t},
                 {0, tt}, {2, tt}, {1, 5.0 / 6}, {0, 1}, {2, 1}};
        return l;
    }();
    return layouts;
}

void drawPips(QPainter& p, int suit, int n) {
    // The column centres sit 13.5 apart around the card's middle at 35.5. Rows span 18.5 to 77.5,
    // so row 0.5 lands at y 48, the same centre drawAce uses.
    const qreal cols[3] = {22.0, 35.5, 49.0};
    const qreal top = 18.5, bottom = 77.5;
    // n must lie in 2..10, and paintFace calls this only for those ranks.
    for (const Pip& pip : pipLayouts()[n]) {
        const qreal y = top + pip.row * (bottom - top);
        // Pips below the middle face the other way, as on a real deck.
        detail::drawPip(p, suit, QPointF(cols[pip.col], y), 12.0, 13.0, pip.row > 0.5);
    }
}

// Spades get a wider pip (30 rather than 26), and every ace pip is 1.08 times as tall as it is
// wide.
void drawAce(QPainter& p, int suit) {
    const qreal w = suit == 4 ? 30.0 : 26.0;
    detail::drawPip(p, suit, QPointF(35.5, 48.0), w, w * 1.08, false);
}

void paintFace(QPainter& p, int card) {
    // Cards 1..13 are suit 1, 14..26 suit 2, and so on. Card 13 gives rank 0 (the King of suit 1),
    // and card 14 gives suit 2, rank 1 (its Ace).
    const int suit = (card - 1) / 13 + 1;
    const int rank = card % 13;
    paintBlank(p, Qt::white);
    drawIndex(p, suit, rank);
    p.save();
    // The painter is rotated 180 degrees and shifted so that a point x maps to 71.5 - x and y maps
    // to 96.5 - y; the corner pip at (8, 22) lands at (63.5, 74.5).
    p.translate(kDesign.width() / 2, kDesign.height() / 2);
    p.rotate(180);
    p.translate(-kDesign.width() / 2 - 0.5, -kDesign.height() / 2 - 0.5);
    drawIndex(p, suit, rank);
    p.restore();
    // Rank 1 is the Ace and 2..10 are pip cards; every other code (11, 12 and 0) goes to the court
    // figures.
    if (rank == 1)
        drawAce(p, suit);
    else if (rank >= 2 && rank <= 10)
        drawPips(p, suit, rank);
    else
        detail::drawCourt(p, suit, rank);
}

void paintBack(QPainter& p) {
    paintBlank(p, Qt::white);
    // The red field is inset 3.5 from the body, leaving a white border. Drawing is clipped to its
    // rounded shape because the lattice lines run well past the card.
    const QRectF field = kBody.adjusted(3.5, 3.5, -3.5, -3.5);
    const QColor deep(0x8c, 0x16, 0x22);
    QPainterPath clip;
    clip.addRoundedRect(field, 3, 3);
    p.save();
    p.setClipPath(clip);
    p.fillRect(field, deep);
    // A fine lattice of light diagonal lines with dots at the crossings.
    p.setPen(QPen(QColor(0xf1, 0xc9, 0xbf, 120), 0.7));
    const qreal step = 6.0;
    // Two families of 45-degree lines, 6 apart. Starting at -100 and running to 200 covers the
    // whole field in both directions.
    for (qreal d = -100; d < 200; d += step) {
        p.drawLine(QPointF(d, 0), QPointF(d + 100, 100));
        p.drawLine(QPointF(d, 100), QPointF(d + 100, 0));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf7, 0xd9, 0x8a, 170));
    // Odd rows of dots (y / step gives an odd row number) start half a step in, so the dots sit in
    // a staggered grid.
    for (qreal y = 0; y < 100; y += step)
        for (qreal x = std::fmod(y / step, 2.0) < 1 ? 0 : step / 2; x < 75; x += step)
            p.drawEllipse(QPointF(x + 0.5, y + 3.5), 0.6, 0.6);
    p.restore();
    // Inner border and a central medallion.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xf7, 0xe6, 0xc4), 1.0));
    p.drawRoundedRect(field.adjusted(2.5, 2.5, -2.5, -2.5), 2, 2);
    const QPointF c = field.center();
    QRadialGradient g(c, 14);
    g.setColorAt(0, QColor(0xb8, 0x26, 0x33));
    g.setColorAt(1, deep);
    p.setBrush(g);
    p.setPen(QPen(QColor(0xf7, 0xe6, 0xc4), 1.2));
    p.drawEllipse(c, 13, 17);
    p.setPen(QPen(QColor(0xe2, 0xb2, 0x2c), 0.6));
    p.drawEllipse(c, 10.5, 14.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf7, 0xe6, 0xc4));
    // Offsets of the four suit symbols in suit order: clubs above, diamonds right, hearts below,
    // spades left of the centre.
    const QPointF at[4] = {{0, -7}, {7, 0}, {0, 7}, {-7, 0}};
    for (int s = 1; s <= 4; ++s) {
        p.save();
        // suitPath fills a 1 x 1 box, so scaling by 5.8 x 6.2 and first moving back half that size
        // (2.9, 3.1) centres each symbol on its offset.
        p.translate(c + at[s - 1] - QPointF(2.9, 3.1));
        p.scale(5.8, 6.2);
        p.drawPath(suitPath(s));
        p.restore();
    }
}

void paintNotPlaying(QPainter& p) {
    paintBlank(p, QColor(0xe9, 0xef, 0xe6));
    const QColor green(0x1f, 0x8a, 0x3c);
    QPen pen(green, 7.5, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.drawLine(QPointF(14, 18), QPointF(57, 78));
    p.drawLine(QPointF(57, 18), QPointF(14, 78));
    // The words on a light band so they read over the cross.
    p.setPen(QPen(green.darker(130), 0.8));
    p.setBrush(QColor(255, 255, 255, 230));
    // A nearly opaque white band under the two lines of text keeps them readable over the green
    // cross.
    p.drawRoundedRect(QRectF(5.5, 35.5, 60, 26), 4, 4);
    p.setPen(QColor(0x14, 0x4d, 0x24));
    p.setFont(indexFont(11, false));
    p.drawText(QRectF(5.5, 36.0, 60, 12.5), Qt::AlignCenter, QStringLiteral("Not"));
    p.drawText(QRectF(5.5, 47.5, 60, 12.5), Qt::AlignCenter, QStringLiteral("Playing"));
}

// Adds a part so that all parts of a symbol wind the same way: with the
// winding fill rule, overlapping parts of opposite direction would cancel and
// leave gaps (united() would avoid that but flattens the curves).
void addClockwise(QPainterPath& path, const QPainterPath& part) {
    // The shoelace sum over the flattened outline gives twice the signed area. With Qt's y axis
    // pointing down, a negative sum means the part runs counter-clockwise on screen, so it is
    // reversed. An empty part sums to 0 and is added unchanged.
    const QPolygonF poly = part.toFillPolygon();
    qreal area = 0;
    for (int i = 0; i < poly.size(); ++i) {
        const QPointF a = poly[i], b = poly[(i + 1) % poly.size()];
        area += a.x() * b.y() - b.x() * a.y();
    }
    path.addPath(area < 0 ? part.toReversed() : part);
}

} // namespace

// Maps suitPath's 1 x 1 box onto a w x h box centred on centre. The flip rotates about that centre
// before the box is placed, so a flipped pip covers the same area upside down.
void detail::drawPip(QPainter& p, int suit, QPointF centre, qreal w, qreal h, bool flipped) {
    p.save();
    p.translate(centre);
    if (flipped) p.rotate(180);
    p.translate(-w / 2, -h / 2);
    p.scale(w, h);
    p.setPen(Qt::NoPen);
    p.setBrush(suitColour(suit));
    p.drawPath(suitPath(suit));
    p.restore();
}

QColor suitColour(int suit) {
    return (suit == 2 || suit == 3) ? QColor(0xc8, 0x10, 0x1e) : QColor(0x14, 0x14, 0x18);
}

QPainterPath suitPath(int suit) {
    // WindingFill makes the overlapping lobes, core and stem of clubs and spades fill as one shape
    // once addClockwise has aligned their directions. An unknown suit returns an empty path.
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    switch (suit) {
    case 1: { // clubs: three lobes and a flared stem
        for (const QPointF c : {QPointF(0.5, 0.25), QPointF(0.24, 0.56), QPointF(0.76, 0.56)}) {
            QPainterPath lobe;
            lobe.addEllipse(c, 0.22, 0.22);
            addClockwise(path, lobe);
        }
        QPainterPath core;
        // The core rectangle fills the gap between the three lobes above the stem, so no hole
        // shows where they meet.
        core.addRect(QRectF(0.4, 0.35, 0.2, 0.25));
        addClockwise(path, core);
        QPainterPath stem;
        stem.moveTo(0.42, 0.5);
        stem.quadTo(0.45, 0.86, 0.25, 1.0);
        stem.lineTo(0.75, 1.0);
        stem.quadTo(0.55, 0.86, 0.58, 0.5);
        stem.closeSubpath();
        addClockwise(path, stem);
        break;
    }
    case 2: // diamonds: a rhombus with gently curved sides
        path.moveTo(0.5, 0.0);
        path.quadTo(0.68, 0.3, 0.9, 0.5);
        path.quadTo(0.68, 0.7, 0.5, 1.0);
        path.quadTo(0.32, 0.7, 0.1, 0.5);
        path.quadTo(0.32, 0.3, 0.5, 0.0);
        path.closeSubpath();
        break;
    case 3: // hearts
        path.moveTo(0.5, 0.24);
        path.cubicTo(0.46, 0.02, 0.0, -0.02, 0.0, 0.32);
        path.cubicTo(0.0, 0.6, 0.38, 0.76, 0.5, 1.0);
        path.cubicTo(0.62, 0.76, 1.0, 0.6, 1.0, 0.32);
        path.cubicTo(1.0, -0.02, 0.54, 0.02, 0.5, 0.24);
        path.closeSubpath();
        break;
    case 4: { // spades: an upturned heart on a flared stem
        QPainterPath body;
        body.moveTo(0.5, 0.0);
        body.cubicTo(0.38, 0.22, 0.0, 0.36, 0.0, 0.6);
        body.cubicTo(0.0, 0.86, 0.4, 0.9, 0.48, 0.7);
        body.lineTo(0.52, 0.7);
        body.cubicTo(0.6, 0.9, 1.0, 0.86, 1.0, 0.6);
        body.cubicTo(1.0, 0.36, 0.62, 0.22, 0.5, 0.0);
        body.closeSubpath();
        addClockwise(path, body);
        QPainterPath stem;
        stem.moveTo(0.43, 0.6);
        stem.quadTo(0.46, 0.88, 0.27, 1.0);
        stem.lineTo(0.73, 1.0);
        stem.quadTo(0.54, 0.88, 0.57, 0.6);
        stem.closeSubpath();
        addClockwise(path, stem);
        break;
    }
    default:
        break;
    }
    return path;
}

// Back and not-playing are checked before the range, so 0 and 53 get their own pictures and any
// other index outside 1..52 gets an empty canvas of the requested size.
QPixmap cardPixmap(int index, QSize size, qreal dpr) {
    if (index == kBackPicture) return cardBack(size, dpr);
    if (index == kNotPlayingPicture) return notPlaying(size, dpr);
    if (index < 1 || index > 52) return detail::canvas(size, dpr);
    // Each face is cached under its own index; the lambda captures index by value, so the paint
    // function carries its card with it.
    return detail::cached(detail::key("face", index, size, dpr), size, dpr, kDesign,
                          [index](QPainter& p) { paintFace(p, index); });
}

QPixmap cardBack(QSize size, qreal dpr) {
    return detail::cached(detail::key("back", 0, size, dpr), size, dpr, kDesign, paintBack);
}

QPixmap notPlaying(QSize size, qreal dpr) {
    return detail::cached(detail::key("notplaying", 0, size, dpr), size, dpr, kDesign,
                          paintNotPlaying);
}

QPixmap playedFrame(QSize size, qreal dpr) {
    return detail::cached(detail::key("played", 0, size, dpr), size, dpr, kDesign, [](QPainter& p) {
        QPainterPath clip;
        clip.addRoundedRect(kBody, kRadius, kRadius);
        p.setClipPath(clip);
        p.fillRect(kBody, QColor(0, 0, 0, 40));
        p.setPen(QPen(QColor(255, 255, 255, 45), 1.0));
        for (qreal d = -100; d < 100; d += 7)
            p.drawLine(QPointF(d, 96), QPointF(d + 96, 0));
        p.setClipping(false);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 255, 255, 110), 1.2, Qt::DashLine));
        p.drawRoundedRect(kBody.adjusted(0.6, 0.6, -0.6, -0.6), kRadius, kRadius);
    });
}

QPixmap cardFan(int count, int step, QSize card, qreal dpr) {
    // A count of 0 or less gives an empty canvas one pixel wide at the card's height, rather than
    // a pixmap of zero width.
    if (count <= 0) return detail::canvas(QSize(1, card.height()), dpr);
    // Three cards at step 5 on a 71-wide card give 71 + 10 = 81. Card i is drawn at x = 5i, so
    // each later card covers part of the one before it.
    const QSize size(card.width() + step * (count - 1), card.height());
    QPixmap pm = detail::canvas(size, dpr);
    QPainter p(&pm);
    // One back pixmap, fetched at the card size and ratio, is reused for every card of the fan;
    // the fan itself is rebuilt on each call.
    const QPixmap back = cardBack(card, dpr);
    for (int i = 0; i < count; ++i)
        p.drawPixmap(QPoint(i * step, 0), back);
    return pm;
}

} // namespace art
