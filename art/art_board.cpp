// The peg board: a wooden strip whose holes sit exactly where the table puts
// the pegs, so the board is drawn from the same geometry the pegs use.
#include "art.h"
#include "art_paint.h"

#include <QFont>
#include <QLinearGradient>
#include <QRandomGenerator>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace art {
namespace {

// Peg columns (left edge on the board panel) of the two streets.
constexpr int kUpColumn[2] = {73, 13}; // street of seats 1/3, of seats 2/4
constexpr int kDownColumn[2] = {56, 32};
constexpr int kSecondSeatShift = 4; // seats 3 and 4 stand 4 pixels to the left
constexpr int kStartRowTop = 455;
constexpr int kPeg = 12;

int holeTop(int h) {
    return 435 - 12 * (h - 1) - 12 * ((h - 1) / 5);
}

// Board-local centre of a hole shared by both seats of a street.
QPointF holeCentre(int pegColumn, int pegTop) {
    const qreal x = pegColumn + kPeg / 2.0 - kSecondSeatShift / 2.0 - kBoardOrigin.x();
    const qreal y = pegTop + kPeg / 2.0 - kBoardOrigin.y();
    return {x, y};
}

void paintWood(QPainter& p, const QRectF& r) {
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, QColor(0x8a, 0x52, 0x22));
    g.setColorAt(0.18, QColor(0xb8, 0x7a, 0x3e));
    g.setColorAt(0.5, QColor(0xc8, 0x8c, 0x4c));
    g.setColorAt(0.82, QColor(0xb4, 0x76, 0x3a));
    g.setColorAt(1, QColor(0x86, 0x4e, 0x20));
    p.setPen(QPen(QColor(0x4a, 0x28, 0x0c), 1.2));
    p.setBrush(g);
    p.drawRoundedRect(r, 7, 7);
    // Grain: long wavy lines along the strip, seeded so the board never changes.
    QPainterPath clip;
    clip.addRoundedRect(r.adjusted(1, 1, -1, -1), 6, 6);
    p.save();
    p.setClipPath(clip);
    QRandomGenerator rng(0x0a4b0a2d);
    for (int i = 0; i < 46; ++i) {
        qreal x = r.left() + rng.bounded(r.width());
        const qreal amp = 0.6 + rng.bounded(2.2);
        const qreal freq = 0.008 + rng.bounded(0.02);
        const qreal phase = rng.bounded(6.28);
        QPainterPath line;
        line.moveTo(x, r.top());
        for (qreal y = r.top(); y <= r.bottom(); y += 6)
            line.lineTo(x + amp * std::sin(phase + y * freq), y);
        const bool dark = rng.bounded(3) != 0;
        p.setPen(QPen(dark ? QColor(0x5a, 0x30, 0x10, 40 + int(rng.bounded(40)))
                           : QColor(0xf0, 0xc0, 0x80, 40),
                      0.5 + rng.bounded(0.9)));
        p.setBrush(Qt::NoBrush);
        p.drawPath(line);
    }
    p.restore();
    // Bevel: a light top-left edge and a dark inner bottom-right one.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 230, 190, 90), 1.0));
    p.drawRoundedRect(r.adjusted(1.5, 1.5, -1.5, -1.5), 6, 6);
}

void paintHole(QPainter& p, QPointF c, qreal rx, qreal ry) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 225, 180, 110)); // lit lower rim
    p.drawEllipse(c + QPointF(0.3, 0.6), rx, ry);
    p.setBrush(QColor(0x24, 0x12, 0x04));
    p.drawEllipse(c, rx, ry);
}

void paintStreet(QPainter& p, int street, int shadeAlpha) {
    const qreal up = holeCentre(kUpColumn[street], 0).x();
    const qreal down = holeCentre(kDownColumn[street], 0).x();
    // The inner edge hugs the holes more closely to leave the numbers room between the streets.
    const qreal outer = 6.5, inner = 5.0;
    const qreal left = std::min(up, down) - (up < down ? outer : inner);
    const qreal right = std::max(up, down) + (up > down ? outer : inner);
    const qreal top = holeCentre(0, holeTop(30)).y() - 13;
    const qreal bottom = holeCentre(0, kStartRowTop).y() + 7.5;
    const QRectF band(left, top, right - left, bottom - top);
    // A darker inlay for the street, so its two columns read as one pair.
    p.setPen(QPen(QColor(0x3a, 0x1e, 0x08, 120), 0.8));
    p.setBrush(QColor(0x40, 0x20, 0x08, shadeAlpha));
    p.drawRoundedRect(band, 6, 6);
    p.setPen(QPen(QColor(255, 230, 190, 70), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(band.adjusted(0.8, 0.8, -0.8, -0.8), 5.5, 5.5);

    // Grooves where the track turns: over the top after hole 30, and at the
    // foot between the second and the third leg.
    const qreal yTop = holeCentre(0, holeTop(30)).y();
    const qreal yFoot = holeCentre(0, holeTop(1)).y();
    const qreal mid = (up + down) / 2, half = std::abs(up - down) / 2;
    p.setPen(QPen(QColor(0x3a, 0x1e, 0x08, 150), 1.1));
    p.drawArc(QRectF(mid - half, yTop - 7, 2 * half, 14), 0, 180 * 16);
    p.drawArc(QRectF(mid - half, yFoot - 5, 2 * half, 10), 180 * 16, 180 * 16);

    for (int h = 1; h <= 30; ++h) {
        paintHole(p, holeCentre(kUpColumn[street], holeTop(h)), 3.4, 2.5);
        paintHole(p, holeCentre(kDownColumn[street], holeTop(h)), 3.4, 2.5);
    }
    // The start row (up column) ringed green, the finish row (down column) ringed gold.
    const QPointF start = holeCentre(kUpColumn[street], kStartRowTop);
    const QPointF finish = holeCentre(kDownColumn[street], kStartRowTop);
    p.setPen(QPen(QColor(0x1f, 0x8a, 0x3c), 1.6));
    p.setBrush(QColor(0x1f, 0x8a, 0x3c, 60));
    p.drawEllipse(start, 5.6, 4.6);
    p.setPen(QPen(QColor(0xe8, 0xb8, 0x20), 1.6));
    p.setBrush(QColor(0xe8, 0xb8, 0x20, 70));
    p.drawEllipse(finish, 5.6, 4.6);
    paintHole(p, start, 3.6, 2.3);
    paintHole(p, finish, 3.6, 2.3);
    // An engraved line between the track and the start/finish row.
    const qreal y = (holeCentre(0, holeTop(1)).y() + start.y()) / 2 + 2;
    p.setPen(QPen(QColor(0x3a, 0x1e, 0x08, 170), 1.0));
    p.drawLine(QPointF(left + 2, y), QPointF(right - 2, y));
    p.setPen(QPen(QColor(255, 230, 190, 90), 0.8));
    p.drawLine(QPointF(left + 2, y + 1), QPointF(right - 2, y + 1));
}

void paintBoard(QPainter& p, QSize size) {
    const QRectF r(0.6, 0.6, size.width() - 1.2, size.height() - 1.2);
    paintWood(p, r);
    paintStreet(p, 0, 55);
    paintStreet(p, 1, 55);
    // Group numbers in the gap between the streets, burnt into the wood. They
    // are drawn as outlines scaled to a fixed digit height (and narrowed only
    // if they would not fit), so any font gives the same legible size.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(40);
    const qreal gapLeft = holeCentre(kDownColumn[1], 0).x() + 5.0;
    const qreal gapRight = holeCentre(kDownColumn[0], 0).x() - 5.0;
    constexpr qreal kDigitHeight = 8.5;
    const qreal room = gapRight - gapLeft - 2.4;
    auto outline = [&](int n) {
        QPainterPath path;
        path.addText(0, 0, f, QString::number(n));
        return path;
    };
    // One scale for all numbers, set by the widest, so they read as a set.
    qreal scale = kDigitHeight / outline(30).boundingRect().height();
    qreal squeeze = 1.0;
    for (int h = 5; h <= 30; h += 5)
        squeeze = std::min(squeeze, room / (outline(h).boundingRect().width() * scale));
    for (int h = 5; h <= 30; h += 5) {
        const QPainterPath path = outline(h);
        const QRectF b = path.boundingRect();
        const QPointF centre((gapLeft + gapRight) / 2, holeCentre(0, holeTop(h)).y());
        QTransform t;
        t.translate(centre.x(), centre.y());
        t.scale(scale * squeeze, scale);
        t.translate(-b.center().x(), -b.center().y());
        const QPainterPath number = t.map(path);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 228, 180, 110)); // lit lower edge of the burn
        p.drawPath(number.translated(0.35, 0.5));
        p.setBrush(QColor(0x36, 0x1a, 0x04, 240));
        p.drawPath(number);
    }
    // The finish holes flank the gap on the last row: a small gold star between them.
    const QPointF star((gapLeft + gapRight) / 2, holeCentre(0, kStartRowTop).y());
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const qreal a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const qreal rr = i % 2 ? 1.9 : 4.6;
        const QPointF pt = star + QPointF(rr * std::cos(a), rr * std::sin(a));
        i ? path.lineTo(pt) : path.moveTo(pt);
    }
    path.closeSubpath();
    p.setPen(QPen(QColor(0x7a, 0x52, 0x04), 0.6));
    p.setBrush(QColor(0xf2, 0xc2, 0x2a));
    p.drawPath(path);
}

} // namespace

std::optional<QPoint> pegTopLeft(int seat, int score) {
    if (seat < 1 || seat > 4 || score < 0 || score > 200) return std::nullopt;
    const int street = (seat == 1 || seat == 3) ? 0 : 1;
    const int shift = seat >= 3 ? kSecondSeatShift : 0;
    int column = kUpColumn[street], top = kStartRowTop;
    if (score >= 1 && score <= 30)
        top = holeTop(score);
    else if (score <= 60 && score >= 31)
        column = kDownColumn[street], top = holeTop(61 - score);
    else if (score >= 61 && score <= 90)
        top = holeTop(score - 60);
    else if (score >= 91 && score <= 120)
        column = kDownColumn[street], top = holeTop(121 - score);
    else if (score >= 121)
        column = kDownColumn[street];
    return QPoint(column - shift, top);
}

QPixmap pegBoard(QSize size, qreal dpr) {
    return detail::cached(detail::key("board", 0, size, dpr), size, dpr, QSizeF(kBoardSize),
                          [](QPainter& p) { paintBoard(p, kBoardSize); });
}

} // namespace art
