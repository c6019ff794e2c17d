/*
 * Implements a button that paints either a picture or a rounded, shaded shape, plus a felt patch
 * widget. The picture comes from a stored pixmap or from a source function called with the
 * widget's current device pixel ratio. setPicture and setPictureSource each clear the other, so
 * picture() uses at most one of them. sizeHint and paintEvent both follow the picture when there
 * is one and otherwise use the text and the shaded look. Hover is tracked by the enter and leave
 * events and changes only the paint.
 */
#include "art_button.h"

#include "art.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace art {

PictureButton::PictureButton(const QString& text, QWidget* parent)
    : QAbstractButton(parent), colour_(0xe0, 0xa8, 0x30) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    QFont f = font();
    f.setBold(true);
    f.setPixelSize(14);
    setFont(f);
}

void PictureButton::setColour(const QColor& colour) {
    colour_ = colour;
    update();
}

void PictureButton::setPicture(const QPixmap& picture) {
    picture_ = picture;
    // Clearing the source makes picture() fall back to this pixmap; updateGeometry tells the
    // layout the size hint may have changed.
    source_ = nullptr;
    updateGeometry();
    update();
}

void PictureButton::setPictureSource(std::function<QPixmap(qreal)> source) {
    source_ = std::move(source);
    // picture() prefers the source whenever it is set, so the stored pixmap is dropped rather than
    // kept alongside it.
    picture_ = QPixmap();
    updateGeometry();
    update();
}

QPixmap PictureButton::picture() const {
    // The source is called on every call, so each paint and size hint gets a pixmap drawn at the
    // ratio of the screen the button is on now.
    return source_ ? source_(devicePixelRatioF()) : picture_;
}

QSize PictureButton::sizeHint() const {
    const QPixmap pm = picture();
    // deviceIndependentSize divides out the pixmap's ratio: a 60 x 48 pixel picture at ratio 2
    // gives a 30 x 24 hint.
    if (!pm.isNull()) return pm.deviceIndependentSize().toSize();
    const QFontMetrics fm(font());
    // Text gets 16 pixels of padding at each side and 8 above and below, with a floor of 70 x 34;
    // text 40 wide and 17 high gives 72 x 34.
    return {qMax(70, fm.horizontalAdvance(text()) + 32), qMax(34, fm.height() + 16)};
}

QSize PictureButton::minimumSizeHint() const {
    // The minimum equals the hint, so a layout never squeezes the button below its picture or its
    // text.
    return sizeHint();
}

void PictureButton::enterEvent(QEnterEvent* event) {
    hover_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PictureButton::leaveEvent(QEvent* event) {
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPixmap pm = picture();
    if (pm.isNull()) {
        paintShaded(p);
        return;
    }
    if (hover_ && isEnabled()) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 230, 40));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 5, 5);
    }
    // The picture is drawn at its logical size from the top-left corner, not scaled to the widget,
    // and sinks one pixel while pressed.
    p.drawPixmap(QPoint(0, isDown() ? 1 : 0), pm);
}

// Rounded, lit from above, with a dark rim; darker and sunk by a pixel while pressed.
void PictureButton::paintShaded(QPainter& p) {
    // A checked button is drawn pressed as well, so a checkable one stays sunk while it is on.
    const bool down = isDown() || isChecked();
    QColor base = isEnabled() ? colour_ : QColor(0x9a, 0x9a, 0x90);
    if (hover_ && !down && isEnabled()) base = base.lighter(112);
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The radius is a third of the height, capped at 10; the face leaves 2 pixels at the bottom
    // for the shadow and the 1.5-pixel pressed shift.
    const qreal radius = qMin(10.0, outer.height() / 3);
    const QRectF face = outer.adjusted(0, 0, 0, -2);

    // Drop shadow below (absent while pressed, as the button sits on the table).
    p.setPen(Qt::NoPen);
    if (!down) {
        p.setBrush(QColor(0, 0, 0, 90));
        p.drawRoundedRect(outer.adjusted(1, 2, -1, 0), radius, radius);
    }
    const QRectF body = down ? face.translated(0, 1.5) : face;
    QLinearGradient g(body.topLeft(), body.bottomLeft());
    if (down) {
        g.setColorAt(0, base.darker(135));
        g.setColorAt(1, base.darker(110));
    } else {
        g.setColorAt(0, base.lighter(150));
        g.setColorAt(0.5, base);
        g.setColorAt(1, base.darker(130));
    }
    p.setBrush(g);
    p.setPen(QPen(base.darker(260), 1.0));
    p.drawRoundedRect(body, radius, radius);
    if (!down) { // glossy upper rim
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 255, 255, 120), 1.0));
        p.drawRoundedRect(body.adjusted(1.5, 1.5, -1.5, -1.5), radius - 1, radius - 1);
    }
    // Label: dark on the light button, with a light emboss beneath.
    const QColor ink = isEnabled() ? base.darker(420) : QColor(0x60, 0x60, 0x58);
    p.setFont(font());
    p.setPen(QColor(255, 255, 255, 110));
    // The text is drawn first one pixel lower in translucent white, then in ink on top, which
    // gives the emboss.
    p.drawText(body.translated(0, 1), Qt::AlignCenter, text());
    p.setPen(ink);
    p.drawText(body, Qt::AlignCenter, text());
    if (hasFocus()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 255, 255, 160), 1.0, Qt::DotLine));
        p.drawRoundedRect(body.adjusted(3, 3, -3, -3), radius - 2, radius - 2);
    }
}

// Paints the plain seat mat at the widget's current size and ratio, so the mat follows any resize.
void FeltMat::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, seatMat(false, size(), devicePixelRatioF()));
}

} // namespace art
