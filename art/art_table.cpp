// Felt, seat mats, balls and pegs, the seat marks, the option boxes and the
// text styles of the table.
#include "art.h"
#include "art_paint.h"

#include <QEvent>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QLinearGradient>
#include <QPalette>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QWidget>
#include <cmath>
#include <numbers>

namespace art {
namespace {

// Side of the square felt tile in logical pixels; at ratio 2 the tile is 320 x 320 device pixels,
// and brushes built from it repeat every 160 logical pixels.
constexpr int kTile = 160;
// Base colour of the felt; each grain pixel varies around it.
const QColor kFeltGreen(0x1e, 0x6a, 0x3c);

// Bold pixel-sized font used for the letters on the dealer, go and winner marks.
QFont boldFont(int px) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(px);
    return f;
}

// Per-pixel grain plus soft mottling and short fibres, all wrapped around the
// tile's edges so the repeat shows no seam. A fixed seed keeps it the same.
QImage paintFelt(qreal dpr) {
    // Device side of the tile, never below 1, so a tiny or odd ratio still gives a valid image.
    const int n = qMax(1, qRound(kTile * dpr));
    QImage img(n, n, QImage::Format_RGB32);
    // Fixed seed: every run and every ratio draws the same sequence, so the felt looks alike at
    // ratios 1 and 2. Adding, removing or reordering any bounded() call below shifts every later
    // value and changes the felt.
    QRandomGenerator rng(0x5eedfe1u);
    for (int y = 0; y < n; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < n; ++x) {
            // d runs from -6 to 6. Green takes it whole, while red and blue take half with
            // truncation, so d = -5 gives green 0x6a - 5 and red 0x1e - 2.
            const int d = int(rng.bounded(13)) - 6;
            line[x] = qRgb(qBound(0, kFeltGreen.red() + d / 2, 255),
                           qBound(0, kFeltGreen.green() + d, 255),
                           qBound(0, kFeltGreen.blue() + d / 2, 255));
        }
    }
    // Painting after the grain loop lays the mottling and fibres over the per-pixel noise.
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Mottles and fibres are placed in logical units, so they keep the same layout at any ratio.
    p.scale(dpr, dpr);
    // Draws a shape nine times, shifted by -160, 0 and +160 on each axis. A mottle crossing the
    // right edge also shows on the left, so the tiles join without a seam.
    auto wrapped = [&](auto draw) {
        for (int dx = -kTile; dx <= kTile; dx += kTile)
            for (int dy = -kTile; dy <= kTile; dy += kTile) {
                p.save();
                p.translate(dx, dy);
                draw();
                p.restore();
            }
    };
    // Fourteen large soft blotches, each randomly light or dark, with a radius of 18 to 48.
    for (int i = 0; i < 14; ++i) {
        const QPointF c(rng.bounded(double(kTile)), rng.bounded(double(kTile)));
        const qreal r = 18 + rng.bounded(30.0);
        const bool light = rng.bounded(2) == 0;
        QRadialGradient g(c, r);
        // The alphas are very low, 9 or 12 of 255, so the blotches only shade the grain.
        g.setColorAt(0, light ? QColor(255, 255, 255, 9) : QColor(0, 0, 0, 12));
        g.setColorAt(1, Qt::transparent);
        wrapped([&] {
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawEllipse(c, r, r);
        });
    }
    // Five hundred short fibres, 2 to 7 long, at a random angle; 6.2832 is one full turn in
    // radians.
    for (int i = 0; i < 500; ++i) {
        const QPointF a(rng.bounded(double(kTile)), rng.bounded(double(kTile)));
        const qreal angle = rng.bounded(6.2832);
        const qreal len = 2.0 + rng.bounded(5.0);
        const QPointF b = a + QPointF(std::cos(angle) * len, std::sin(angle) * len);
        // About one fibre in three is dark; the rest are a pale green sheen.
        const QColor c = rng.bounded(3) == 0 ? QColor(0, 0, 0, 26) : QColor(190, 240, 200, 22);
        wrapped([&] {
            p.setPen(QPen(c, 0.6));
            p.drawLine(a, b);
        });
    }
    // Ends painting before the image is copied out; the return copy happens before the painter's
    // destructor would run.
    p.end();
    img.setDevicePixelRatio(dpr);
    return img;
}

// Wraps a rounded rectangle in a path for drawPath.
QPainterPath roundedPath(const QRectF& r, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// A rounded patch whose alpha fades out over `soft` pixels at the edge.
void softPatch(QPainter& p, const QRectF& r, qreal radius, const QColor& core, qreal soft) {
    // Eight nested layers, each inset a further soft/8, each carrying 1.6/8 of the core alpha. The
    // centre gets all eight and the outer band only one, so the edge fades. For alpha 150, each
    // layer is about 30, giving roughly 30 at the rim and much more at the centre.
    const int steps = 8;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < steps; ++i) {
        const qreal inset = soft * i / steps;
        QColor c = core;
        c.setAlphaF(core.alphaF() / steps * 1.6);
        p.setBrush(c);
        p.drawRoundedRect(r.adjusted(inset, inset, -inset, -inset), radius, radius);
    }
}

} // namespace

// Returns the tile from QPixmapCache when present; otherwise it builds the tile from paintFelt and
// stores it under a key made of the tile size and ratio.
QPixmap feltTile(qreal dpr) {
    // A zero or negative ratio falls back to 1, as detail::canvas does.
    if (dpr <= 0) dpr = 1.0;
    QPixmap pm;
    const QString k = detail::key("felt", 0, QSize(kTile, kTile), dpr);
    if (QPixmapCache::find(k, &pm)) return pm;
    pm = QPixmap::fromImage(paintFelt(dpr));
    // The ratio is set again on the pixmap so it draws at 160 logical pixels.
    pm.setDevicePixelRatio(dpr);
    QPixmapCache::insert(k, pm);
    return pm;
}

// A texture brush of the cached tile; filling a rect with it repeats the tile.
QBrush feltBrush(qreal dpr) {
    return QBrush(feltTile(dpr));
}

namespace {
// Paints the widget's Window role with felt at the widget's own ratio and makes plain text on it
// the felt text colour.
void setFelt(QWidget* w) {
    QPalette pal = w->palette();
    pal.setBrush(QPalette::Window, feltBrush(w->devicePixelRatioF()));
    pal.setColor(QPalette::WindowText, feltText());
    w->setPalette(pal);
}

// Repaints the felt at the new ratio when the window moves to another screen.
class FeltKeeper : public QObject {
  public:
    using QObject::QObject;
    // ScreenChangeInternal arrives when the window moves to a screen; the felt is rebuilt at the
    // widget's new ratio. Returning false lets the event go on to the widget.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::ScreenChangeInternal)
            if (auto* w = qobject_cast<QWidget*>(o)) setFelt(w);
        return false;
    }
};
} // namespace

// A null widget is ignored.
void applyFelt(QWidget* w) {
    if (!w) return;
    setFelt(w);
    // Without auto-fill the Window brush set by setFelt would not be painted behind the widget.
    w->setAutoFillBackground(true);
    // The property marks widgets that already have a keeper, so calling applyFelt again only
    // refreshes the palette and adds no second filter. The keeper is a child of the widget and is
    // deleted with it.
    if (!w->property("art_felt").toBool()) {
        w->setProperty("art_felt", true);
        w->installEventFilter(new FeltKeeper(w));
    }
}

// The cache key tells the plain and turn mats apart. The design size equals the size, so no
// scaling happens and the coordinates are pixels.
QPixmap seatMat(bool highlighted, QSize size, qreal dpr) {
    return detail::cached(detail::key(highlighted ? "turnmat" : "mat", 0, size, dpr), size, dpr,
                          QSizeF(size), [size, highlighted](QPainter& p) {
                              // Inset by half a pixel so 1 px pens fall on pixel centres and stay
                              // sharp.
                              const QRectF r(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
                              if (!highlighted) {
                                  // Soft only at the very edge: the seat's captions sit
                                  // close to it and must read as on the mat.
                                  softPatch(p, r, 10, QColor(0, 22, 8, 150), 3);
                                  p.setBrush(Qt::NoBrush);
                                  // A faint dashed inner border 2 px inside the patch.
                                  p.setPen(QPen(QColor(210, 240, 215, 50), 1.0, Qt::DashLine));
                                  p.drawRoundedRect(r.adjusted(2, 2, -2, -2), 8, 8);
                                  return;
                              }
                              // The turn mat: a warm glow round a bright felt core.
                              softPatch(p, r, 12, QColor(0xff, 0xe2, 0x7a, 200), 4);
                              // The bright core sits 3 px inside, so the glow patch shows around
                              // it as a warm rim.
                              const QRectF core = r.adjusted(3, 3, -3, -3);
                              QLinearGradient g(core.topLeft(), core.bottomLeft());
                              g.setColorAt(0, QColor(0x4f, 0xb8, 0x6c));
                              g.setColorAt(1, QColor(0x35, 0x9a, 0x55));
                              p.setBrush(g);
                              p.setPen(QPen(QColor(0xff, 0xe9, 0x9a), 1.5));
                              p.drawPath(roundedPath(core, 9));
                              p.setBrush(Qt::NoBrush);
                              p.setPen(QPen(QColor(255, 255, 255, 70), 1.0, Qt::DashLine));
                              p.drawRoundedRect(core.adjusted(2, 2, -2, -2), 7, 7);
                          });
}

// Balls 2, 3 and 4 have their own colours; ball 1 and every other value, including 0, get red.
QColor seatColour(int ball) {
    switch (ball) {
    case 2:
        return QColor(0x2f, 0x62, 0xd6);
    case 3:
        return QColor(0x12, 0xa2, 0x9c);
    case 4:
        return QColor(0xf0, 0x8a, 0x16);
    default:
        return QColor(0xd6, 0x26, 0x26);
    }
}

namespace {
// The ball is smaller than its 12 x 12 picture and ringed dark: the pegs of
// two seats on one street stand only 4 px apart, and the rim keeps the upper
// one's outline clear over the one below.
void paintPeg(QPainter& p, const QColor& colour) {
    // The centre is off the middle of the 12 x 12 design, leaving room to the lower right for the
    // shadow.
    const QPointF c(5.7, 5.6);
    const qreal r = 3.7;
    // A soft shadow to the lower right sets it on the wood.
    p.setPen(Qt::NoPen);
    // Shadow offset down and right. The gradient is transparent from the centre to 0.7 of its
    // radius, so only a dark ring fringe shows beyond the ball.
    const QPointF fall = c + QPointF(0.7, 0.9);
    QRadialGradient shadow(fall, r + 1.1);
    shadow.setColorAt(0.7, QColor(0, 0, 0, 100));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    p.setBrush(shadow);
    p.drawEllipse(fall, r + 1.1, r + 1.1);
    // Lit from the upper left: bright cap, full colour, deep underside.
    QRadialGradient g(c, r, c + QPointF(-1.5, -1.7));
    g.setColorAt(0, colour.lighter(185));
    g.setColorAt(0.42, colour);
    g.setColorAt(1, colour.darker(200));
    p.setBrush(g);
    // Rim four times darker than the colour.
    p.setPen(QPen(colour.darker(400), 1.0));
    p.drawEllipse(c, r, r);
    // A faint light ring just outside the rim parts it from whatever lies below.
    p.setBrush(Qt::NoBrush);
    // Pale ring just outside the rim, 0.75 beyond the radius.
    p.setPen(QPen(QColor(255, 244, 220, 120), 0.6));
    p.drawEllipse(c, r + 0.75, r + 0.75);
    p.setPen(Qt::NoPen);
    // A small white highlight on the cap.
    p.setBrush(QColor(255, 255, 255, 215));
    p.drawEllipse(c + QPointF(-1.4, -1.6), 1.1, 0.8);
}
} // namespace

// The key holds the colour's RGBA value, so each colour gets its own cached picture. The 12 x 12
// design is scaled to any requested size.
QPixmap pegPixmap(const QColor& colour, QSize size, qreal dpr) {
    return detail::cached(detail::key("peg", int(colour.rgba()), size, dpr), size, dpr,
                          QSizeF(12, 12), [colour](QPainter& p) { paintPeg(p, colour); });
}

// One peg picture per seat colour at the ball size.
QPixmap seatBall(int ball, qreal dpr) {
    return pegPixmap(seatColour(ball), kBallSize, dpr);
}

// Designed on a 16 x 22 grid and scaled to the requested size.
QPixmap dealerMark(QSize size, qreal dpr) {
    return detail::cached(
        detail::key("dealer", 0, size, dpr), size, dpr, QSizeF(16, 22), [](QPainter& p) {
            // A little dealer's card: cream with a gold edge and a red "D".
            p.setPen(Qt::NoPen);
            // Shadow card offset 0.7 down and right of the face.
            p.setBrush(QColor(0, 0, 0, 60));
            p.drawRoundedRect(QRectF(1.5, 1.5, 14, 20), 2.5, 2.5);
            QLinearGradient g(0, 0, 0, 22);
            g.setColorAt(0, QColor(0xff, 0xfb, 0xee));
            g.setColorAt(1, QColor(0xf0, 0xe2, 0xb8));
            p.setBrush(g);
            p.setPen(QPen(QColor(0xb8, 0x8a, 0x1c), 1.2));
            p.drawRoundedRect(QRectF(0.8, 0.8, 13.6, 19.6), 2.5, 2.5);
            // Drawn last so the letter lies on top of the face.
            p.setPen(QColor(0xa8, 0x12, 0x1c));
            p.setFont(boldFont(13));
            p.drawText(QRectF(0.8, 0.8, 13.6, 19.6), Qt::AlignCenter, QStringLiteral("D"));
        });
}

// Designed on a 21 x 11 grid: two eyes centred 10 apart.
QPixmap eyesMark(QSize size, qreal dpr) {
    return detail::cached(detail::key("eyes", 0, size, dpr), size, dpr, QSizeF(21, 11),
                          [](QPainter& p) {
                              for (qreal x : {5.5, 15.5}) {
                                  p.setPen(QPen(QColor(0x20, 0x20, 0x20), 0.9));
                                  p.setBrush(Qt::white);
                                  p.drawEllipse(QPointF(x, 5.5), 4.6, 4.6);
                                  p.setPen(Qt::NoPen);
                                  p.setBrush(QColor(0x2a, 0x4a, 0x8a));
                                  // Iris and pupil sit right of and below centre, so the eyes look
                                  // down and right; a white glint is drawn on top.
                                  p.drawEllipse(QPointF(x + 0.9, 6.2), 2.2, 2.2);
                                  p.setBrush(Qt::black);
                                  p.drawEllipse(QPointF(x + 0.9, 6.2), 1.1, 1.1);
                                  p.setBrush(Qt::white);
                                  p.drawEllipse(QPointF(x + 0.2, 5.4), 0.5, 0.5);
                              }
                          });
}

// A rounded gold pill, 38 x 18 in design units, with centred text.
QPixmap goMark(QSize size, qreal dpr) {
    return detail::cached(detail::key("go", 0, size, dpr), size, dpr, QSizeF(38, 18),
                          [](QPainter& p) {
                              const QRectF r(0.8, 0.8, 36.4, 16.4);
                              QLinearGradient g(r.topLeft(), r.bottomLeft());
                              g.setColorAt(0, QColor(0xff, 0xd8, 0x4a));
                              g.setColorAt(1, QColor(0xf0, 0x8a, 0x10));
                              p.setBrush(g);
                              p.setPen(QPen(QColor(0x7a, 0x3a, 0x00), 1.0));
                              p.drawRoundedRect(r, 8, 8);
                              p.setFont(boldFont(12));
                              p.setPen(QColor(0x4a, 0x1c, 0x00));
                              p.drawText(r, Qt::AlignCenter, QStringLiteral("GO!"));
                          });
}

// Designed on a 66 x 96 grid. The ribbon ends at 80 and the base at 62, so the lower part of the
// picture is left clear.
QPixmap winnerMark(QSize size, qreal dpr) {
    return detail::cached(
        detail::key("winner", 0, size, dpr), size, dpr, QSizeF(66, 96), [](QPainter& p) {
            const QColor gold(0xf2, 0xc2, 0x3a), goldDark(0x9a, 0x6a, 0x08), ink(0x4a, 0x2c, 0x00);
            // Glow behind the cup so it reads over cards and felt alike.
            QRadialGradient glow(QPointF(33, 40), 34);
            // The glow fades from a warm light to fully transparent at a radius of 34.
            glow.setColorAt(0, QColor(255, 240, 170, 200));
            glow.setColorAt(1, QColor(255, 240, 170, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(glow);
            p.drawEllipse(QPointF(33, 40), 34, 34);
            // The cup: bowl, handles, stem and base.
            QLinearGradient g(14, 0, 52, 0);
            g.setColorAt(0, goldDark);
            g.setColorAt(0.35, QColor(0xff, 0xe8, 0x8a));
            g.setColorAt(1, goldDark);
            p.setPen(QPen(ink, 1.0));
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(goldDark, 3.0));
            // Qt arc angles are in sixteenths of a degree. The first handle spans 90 to 270
            // degrees, its left half; the second spans 270 to 450, its right half.
            p.drawArc(QRectF(8, 18, 14, 16), 90 * 16, 180 * 16);
            p.drawArc(QRectF(44, 18, 14, 16), 270 * 16, 180 * 16);
            p.setPen(QPen(ink, 1.0));
            p.setBrush(g);
            QPainterPath bowl;
            bowl.moveTo(14, 16);
            bowl.lineTo(52, 16);
            // Two cubic curves take the bowl from its top corners down to a point at 33, 48, where
            // the stem starts.
            bowl.cubicTo(52, 38, 42, 48, 33, 48);
            bowl.cubicTo(24, 48, 14, 38, 14, 16);
            bowl.closeSubpath();
            p.drawPath(bowl);
            p.drawRect(QRectF(30, 48, 6, 8));
            p.drawRoundedRect(QRectF(21, 56, 24, 6), 2, 2);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 150));
            // A white streak down the left of the bowl as a highlight.
            p.drawRoundedRect(QRectF(19, 20, 3, 16), 1.5, 1.5);
            // A star on the cup and the ribbon with the word.
            p.setBrush(QColor(0xc8, 0x10, 0x1e));
            QPainterPath star;
            // Ten points alternate between radius 6 and 2.6, 36 degrees apart, starting straight
            // up, which gives a five-pointed star centred at 33, 29.
            for (int i = 0; i < 10; ++i) {
                const qreal a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
                const qreal rr = i % 2 ? 2.6 : 6.0;
                const QPointF pt(33 + rr * std::cos(a), 29 + rr * std::sin(a));
                // The first point starts the path; the rest join it.
                i ? star.lineTo(pt) : star.moveTo(pt);
            }
            star.closeSubpath();
            p.drawPath(star);
            QPainterPath ribbon;
            // The ribbon has notched ends, cut in 4 units at mid-height 73.
            ribbon.moveTo(1, 66);
            ribbon.lineTo(65, 66);
            ribbon.lineTo(61, 73);
            ribbon.lineTo(65, 80);
            ribbon.lineTo(1, 80);
            ribbon.lineTo(5, 73);
            ribbon.closeSubpath();
            QLinearGradient rg(0, 66, 0, 80);
            rg.setColorAt(0, QColor(0xe0, 0x2a, 0x32));
            rg.setColorAt(1, QColor(0x9a, 0x10, 0x18));
            p.setBrush(rg);
            p.setPen(QPen(QColor(0x5a, 0x08, 0x0c), 0.8));
            p.drawPath(ribbon);
            p.setFont(boldFont(11));
            p.setPen(gold.lighter(120));
            p.drawText(QRectF(1, 66, 64, 14), Qt::AlignCenter, QStringLiteral("WINNER"));
        });
}

// Designed on a 30 x 24 grid; the box is 17 x 17, with room to its right and top for the tick.
QPixmap checkBox(bool checked, QSize size, qreal dpr) {
    return detail::cached(
        detail::key("check", checked ? 1 : 0, size, dpr), size, dpr, QSizeF(30, 24),
        [checked](QPainter& p) {
            const QRectF box(6.5, 3.5, 17, 17);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 70));
            // Shadow box offset down and right, drawn before the face.
            p.drawRoundedRect(box.translated(1, 1.2), 3.5, 3.5);
            QLinearGradient g(box.topLeft(), box.bottomLeft());
            g.setColorAt(0, Qt::white);
            g.setColorAt(1, QColor(0xe6, 0xe0, 0xcc));
            p.setBrush(g);
            p.setPen(QPen(QColor(0x3a, 0x30, 0x20), 1.0));
            p.drawRoundedRect(box, 3.5, 3.5);
            // An unchecked box has no tick.
            if (!checked) return;
            QPainterPath tick;
            tick.moveTo(9.5, 11.5);
            tick.lineTo(14, 17);
            // The tick runs past the box's top-right corner, at 23.5, 3.5, to 26, 1.5.
            tick.lineTo(26, 1.5);
            p.setBrush(Qt::NoBrush);
            // A wider, faint copy of the tick, offset down and right, serves as its shadow under
            // the green stroke.
            p.setPen(QPen(QColor(0, 0, 0, 60), 4.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(tick.translated(0.6, 0.8));
            p.setPen(
                QPen(QColor(0x1a, 0x8a, 0x34), 3.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(tick);
        });
}

// Cream used for all text on felt, including the palette set by setFelt.
QColor feltText() {
    return QColor(0xf6, 0xf0, 0xd8);
}
// Fill of the cream panels.
QColor cream() {
    return QColor(0xfb, 0xf6, 0xe4);
}
// Dark brown text used on cream panels.
QColor creamText() {
    return QColor(0x2b, 0x22, 0x18);
}

// Null is ignored. Text is set as well as WindowText, so widgets that draw in the Text role also
// read on felt.
void styleOnFelt(QWidget* label) {
    if (!label) return;
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, feltText());
    pal.setColor(QPalette::Text, feltText());
    label->setPalette(pal);
}

void styleCreamPanel(QWidget* panel) {
    if (!panel) return;
    QPalette pal = panel->palette();
    // Base covers editable and list widgets, while Window covers frames and labels.
    for (auto role : {QPalette::Base, QPalette::Window})
        pal.setColor(role, cream());
    for (auto role : {QPalette::Text, QPalette::WindowText})
        pal.setColor(role, creamText());
    pal.setColor(QPalette::Highlight, QColor(0x2f, 0x6a, 0x44));
    pal.setColor(QPalette::HighlightedText, Qt::white);
    panel->setPalette(pal);
    // Auto-fill is needed for the cream Window colour to be painted.
    panel->setAutoFillBackground(true);
}

QLabel* feltHeading(const QString& text, QWidget* parent) {
    auto* heading = new QLabel(text, parent);
    // The object name lets style sheets or lookups find the heading.
    heading->setObjectName(QStringLiteral("label_heading"));
    // styleOnFelt makes the font bold; the 22 px size is then set on that bold font.
    styleOnFelt(heading);
    QFont f = heading->font();
    f.setPixelSize(22);
    heading->setFont(f);
    heading->setAlignment(Qt::AlignCenter);
    return heading;
}

} // namespace art
