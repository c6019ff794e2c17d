/*
 * Builds a row of tool buttons numbered 1 to kPhraseCount, each holding its phrase as its tooltip.
 * Every button but the last shows the phrase's initials as its icon and emits phraseClicked with
 * its number; the last shows a note and emits soundMenuRequested. Buttons are found again by their
 * object name, so button(), phrase() and setPhrase() all depend on the name the constructor gives
 * each button.
 */
#include "phrasebar.h"

#include "chatrules.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace chat {
namespace {

// Canvases are this size times the device pixel ratio, so at ratio 2 the pixmap is 40x28 and Qt
// shows it at 20x14 logical pixels.
constexpr QSize kIconSize(20, 14);

QPixmap canvas(qreal dpr) {
    QPixmap pm(kIconSize * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    return pm;
}

// The initials of the phrase's words, at most three, as a small picture.
QPixmap letterIcon(const QString& phrase, qreal dpr) {
    QString letters;
    // Each word gives its first letter or digit, skipping leading punctuation, so "(good) game"
    // gives "GG"; a word with neither adds nothing.
    for (const QString& word : phrase.split(u' ', Qt::SkipEmptyParts)) {
        for (QChar c : word) {
            if (c.isLetterOrNumber()) {
                letters += c.toUpper();
                break;
            }
        }
        if (letters.size() == 3) break;
    }
    QPixmap pm = canvas(dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f(QStringLiteral("Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    // Three letters get the smaller 8-pixel size so they fit the 20-pixel width.
    f.setPixelSize(letters.size() > 2 ? 8 : 10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x20, 0x30, 0x60));
    p.drawText(QRect(QPoint(0, 0), kIconSize), Qt::AlignCenter, letters);
    return pm;
}

// A quaver: a filled head, a stem and a flag.
QPixmap noteIcon(qreal dpr) {
    QPixmap pm = canvas(dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0x20, 0x30, 0x60);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // The head is drawn rotated about its centre, then the transform is reset so the stem and flag
    // use plain icon coordinates; the stem at x 10.2 rises from the head's right edge to where the
    // flag starts.
    p.translate(7.5, 10.5);
    p.rotate(-20);
    p.drawEllipse(QPointF(0, 0), 3.0, 2.1);
    p.resetTransform();
    p.setPen(QPen(ink, 1.2));
    p.drawLine(QPointF(10.2, 9.6), QPointF(10.2, 1.5));
    QPainterPath flag(QPointF(10.2, 1.5));
    flag.cubicTo(QPointF(11.5, 4.0), QPointF(14.5, 4.5), QPointF(13.5, 8.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(flag);
    return pm;
}

// Both resolutions, so the icons stay crisp on any screen.
template <class Paint> QIcon crispIcon(Paint paint) {
    QIcon icon;
    // The painter runs once per ratio, and QIcon picks the pixmap that matches the screen.
    for (qreal dpr : {1.0, 2.0})
        icon.addPixmap(paint(dpr));
    return icon;
}

} // namespace

PhraseBar::PhraseBar(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    for (int n = 1; n <= kPhraseCount; ++n) {
        auto* b = new QToolButton(this);
        // button() finds the button by this name, so it must be set before setPhrase below.
        b->setObjectName(QStringLiteral("b_phrase%1").arg(n));
        b->setAutoRaise(false);
        b->setFocusPolicy(Qt::NoFocus);
        b->setIconSize(kIconSize);
        b->setFixedSize(kIconSize + QSize(6, 6));
        row->addWidget(b);
        if (n < kPhraseCount) {
            // n is captured by value, so each button reports its own number.
            connect(b, &QToolButton::clicked, this, [this, n] { emit phraseClicked(n); });
        } else {
            b->setIcon(crispIcon([](qreal dpr) { return noteIcon(dpr); }));
            // The corner is mapped on each click, so the menu position follows the bar wherever it
            // has moved.
            connect(b, &QToolButton::clicked, this, [this, b] {
                emit soundMenuRequested(b->mapToGlobal(QPoint(b->width(), b->height())));
            });
        }
        // For the last button this sets only the tooltip, and the note icon stays.
        setPhrase(n, defaultPhrase(n));
    }
    // The stretch keeps the buttons packed to the left.
    row->addStretch(1);
}

QToolButton* PhraseBar::button(int n) const {
    if (n < 1 || n > kPhraseCount) return nullptr;
    // Only the bar's own children are searched, not buttons inside nested widgets.
    return findChild<QToolButton*>(QStringLiteral("b_phrase%1").arg(n), Qt::FindDirectChildrenOnly);
}

QString PhraseBar::phrase(int n) const {
    const QToolButton* b = button(n);
    return b ? b->toolTip() : QString();
}

void PhraseBar::setPhrase(int n, const QString& phrase) {
    QToolButton* b = button(n);
    if (!b) return;
    b->setToolTip(phrase);
    // crispIcon calls the painter before it returns, so the captured reference is still live when
    // it is used.
    if (n < kPhraseCount)
        b->setIcon(crispIcon([&phrase](qreal dpr) { return letterIcon(phrase, dpr); }));
}

} // namespace chat
