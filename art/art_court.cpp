// The framed court figures of the Jacks, Queens and Kings, our own design.
#include "art.h"
#include "art_paint.h"

#include <QPainterPath>

namespace art {
namespace {

// One half of a court figure, drawn in the upper half of the frame; the caller
// mirrors it for the lower half. rankCode 11 Jack, 12 Queen, 0 King.
void drawCourtHalf(QPainter& p, int suit, int rankCode, const QRectF& frame) {
    const bool red = suit == 2 || suit == 3;
    // Each suit dresses its court in its own colour.
    static const QColor robes[4] = {QColor(0x1f, 0x3a, 0x7a), QColor(0xc2, 0x2a, 0x1e),
                                    QColor(0x9a, 0x12, 0x3a), QColor(0x1d, 0x52, 0x42)};
    const QColor robe = robes[(suit - 1) & 3];
    const QColor trim(0xe2, 0xb2, 0x2c);
    const QColor skin(0xf4, 0xd2, 0xac);
    const QColor ink(0x2a, 0x1d, 0x12);
    const qreal cx = frame.center().x();
    const qreal mid = frame.center().y();

    p.setPen(QPen(ink, 0.7));
    // Robe: shoulders down to the middle line, with a gold collar and a sash.
    QPainterPath body;
    body.moveTo(cx - 15, mid);
    body.cubicTo(cx - 15, mid - 8, cx - 11, mid - 12, cx - 5, mid - 13);
    body.lineTo(cx + 5, mid - 13);
    body.cubicTo(cx + 11, mid - 12, cx + 15, mid - 8, cx + 15, mid);
    body.closeSubpath();
    p.setBrush(robe);
    p.drawPath(body);
    p.setBrush(trim);
    QPainterPath collar;
    collar.moveTo(cx - 6, mid - 13);
    collar.lineTo(cx, mid - 7);
    collar.lineTo(cx + 6, mid - 13);
    collar.closeSubpath();
    p.drawPath(collar);
    p.setPen(QPen(trim, 1.6));
    p.drawLine(QPointF(cx - 11, mid - 1.5), QPointF(cx + 7, mid - 11));
    // A small suit badge on the chest.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xfb, 0xf3, 0xd8));
    p.drawEllipse(QPointF(cx + 7.5, mid - 5), 3.4, 3.4);
    detail::drawPip(p, suit, QPointF(cx + 7.5, mid - 5), 4.4, 4.6, false);

    // Head.
    const QPointF head(cx, mid - 19.5);
    p.setPen(QPen(ink, 0.7));
    // Hair behind the face: long for the Queen, short for the others.
    p.setBrush(rankCode == 12 ? QColor(0x8a, 0x4b, 0x1c) : QColor(0x5a, 0x3a, 0x1e));
    if (rankCode == 12)
        p.drawRoundedRect(QRectF(head.x() - 6.5, head.y() - 4, 13, 12), 4, 4);
    else
        p.drawEllipse(head + QPointF(0, -1.2), 5.6, 5.4);
    p.setBrush(skin);
    p.drawEllipse(head, 4.6, 5.4);
    // Face: eyes, and a beard for the King.
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(head + QPointF(-1.8, -0.6), 0.65, 0.65);
    p.drawEllipse(head + QPointF(1.8, -0.6), 0.65, 0.65);
    if (rankCode == 0) {
        p.setBrush(QColor(0x6b, 0x4a, 0x2a));
        QPainterPath beard;
        beard.moveTo(head.x() - 4.4, head.y() + 1);
        beard.quadTo(head.x(), head.y() + 10, head.x() + 4.4, head.y() + 1);
        beard.quadTo(head.x(), head.y() + 4, head.x() - 4.4, head.y() + 1);
        p.drawPath(beard);
    } else {
        p.setPen(QPen(QColor(0xb0, 0x40, 0x40), 0.7));
        p.drawLine(head + QPointF(-1.2, 2.6), head + QPointF(1.2, 2.6));
    }

    // Headwear: a pointed crown for the King, a rounded one for the Queen, a cap for the Jack.
    p.setPen(QPen(ink, 0.6));
    const qreal ct = head.y() - 5.0; // top of the brow
    if (rankCode == 11) {
        p.setBrush(robe);
        QPainterPath cap;
        cap.moveTo(head.x() - 6, ct + 1.5);
        cap.cubicTo(head.x() - 5, ct - 5, head.x() + 5, ct - 5, head.x() + 7.5, ct + 0.5);
        cap.closeSubpath();
        p.drawPath(cap);
        // A short gold plume curling back off the cap (a bare stroke read as a
        // stray line running into the frame's corner).
        QPainterPath plume;
        const QPointF root(head.x() + 4.5, ct - 2.2);
        plume.moveTo(root);
        plume.cubicTo(root + QPointF(1.0, -3.6), root + QPointF(4.2, -3.8),
                      root + QPointF(5.6, -2.2));
        plume.cubicTo(root + QPointF(3.8, -2.4), root + QPointF(2.0, -1.2),
                      root + QPointF(1.4, 0.4));
        plume.closeSubpath();
        p.setPen(QPen(ink, 0.45));
        p.setBrush(trim);
        p.drawPath(plume);
    } else {
        QPainterPath crown;
        const qreal w = rankCode == 0 ? 6.0 : 5.0;
        const qreal h = rankCode == 0 ? 6.5 : 5.0;
        crown.moveTo(head.x() - w, ct + 0.5);
        crown.lineTo(head.x() - w, ct - h);
        if (rankCode == 0) {
            crown.lineTo(head.x() - w / 2, ct - h / 2);
            crown.lineTo(head.x(), ct - h - 1);
            crown.lineTo(head.x() + w / 2, ct - h / 2);
        } else {
            crown.quadTo(head.x() - w / 2, ct - h / 3, head.x(), ct - h);
            crown.quadTo(head.x() + w / 2, ct - h / 3, head.x() + w, ct - h);
        }
        crown.lineTo(head.x() + w, ct - h);
        crown.lineTo(head.x() + w, ct + 0.5);
        crown.closeSubpath();
        p.setBrush(trim);
        p.drawPath(crown);
        p.setPen(Qt::NoPen);
        p.setBrush(red ? QColor(0x1f, 0x3a, 0x7a) : QColor(0xb3, 0x1b, 0x26));
        p.drawEllipse(QPointF(head.x(), ct - 1.6), 1.1, 1.1);
    }

    // Held item: sceptre (King), flower (Queen), halberd (Jack), on the figure's side.
    const QPointF hand(cx - 10.5, mid - 6);
    p.setPen(QPen(ink, 1.0));
    if (rankCode == 0) {
        p.drawLine(hand, hand + QPointF(0, -14));
        p.setPen(QPen(ink, 0.5));
        p.setBrush(trim);
        p.drawEllipse(hand + QPointF(0, -15), 1.8, 1.8);
    } else if (rankCode == 12) {
        p.setPen(QPen(QColor(0x2f, 0x6b, 0x2a), 0.9));
        p.drawLine(hand, hand + QPointF(0.5, -10));
        p.setPen(QPen(ink, 0.4));
        p.setBrush(red ? QColor(0xe0, 0x4a, 0x5a) : QColor(0xe8, 0xc0, 0x30));
        for (int i = 0; i < 5; ++i) {
            p.save();
            p.translate(hand + QPointF(0.5, -11));
            p.rotate(72.0 * i);
            p.drawEllipse(QPointF(0, -1.4), 1.0, 1.5);
            p.restore();
        }
    } else {
        p.drawLine(hand, hand + QPointF(0, -15));
        p.setPen(QPen(ink, 0.5));
        p.setBrush(QColor(0xc8, 0xcc, 0xd4));
        QPainterPath blade;
        blade.moveTo(hand + QPointF(0, -17));
        blade.lineTo(hand + QPointF(2.6, -13.5));
        blade.lineTo(hand + QPointF(0, -12.5));
        blade.closeSubpath();
        p.drawPath(blade);
    }
}

} // namespace

void detail::drawCourt(QPainter& p, int suit, int rankCode) {
    const QRectF frame(15.5, 11.5, 40.0, 73.0);
    const QColor colour = suitColour(suit);
    // Framed panel with a cream ground.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xfb, 0xf2, 0xd2));
    p.drawRect(frame);
    p.save();
    p.setClipRect(frame);
    // Each half is drawn a little larger about the middle so the figure fills the frame.
    for (int half = 0; half < 2; ++half) {
        p.save();
        p.translate(frame.center());
        p.rotate(180.0 * half);
        p.scale(1.12, 1.1);
        p.translate(-frame.center());
        drawCourtHalf(p, suit, rankCode, frame);
        p.restore();
    }
    p.restore();
    // Divider between the two heads, and the frame itself.
    p.setPen(QPen(colour, 0.6));
    p.drawLine(QPointF(frame.left(), frame.center().y() + 3),
               QPointF(frame.right(), frame.center().y() - 3));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xc9, 0x9a, 0x2e), 1.0));
    p.drawRect(frame.adjusted(1.2, 1.2, -1.2, -1.2));
    p.setPen(QPen(colour, 0.9));
    p.drawRect(frame);
    // Suit pips in two corners of the frame.
    detail::drawPip(p, suit, frame.topLeft() + QPointF(5.5, 6.0), 6.0, 6.5, false);
    detail::drawPip(p, suit, frame.bottomRight() - QPointF(5.5, 6.0), 6.0, 6.5, true);
}

} // namespace art
