// The board's scale: logical places, fonts and picture painters kept on each control.
#include "boardscale.h"

#include <QLabel>
#include <QPixmap>
#include <QVariant>
#include <QWidget>
#include <cmath>

namespace board {
namespace {

// Dynamic properties: a control's logical state, the board's scale.
constexpr char kGeometry[] = "boardGeometry";
// Set on a control by place (false) and placeInColumn (true); applyGeometry then adds the board's
// column extra width to it.
constexpr char kColumn[] = "boardColumn";
constexpr char kFont[] = "boardFont";
// Held only by the board root that rescale was called on; boardOf finds a control's board as the
// first widget up the parent chain that holds it.
constexpr char kScale[] = "boardScale";
constexpr char kColumnExtra[] = "boardColumnExtra";

// The painter of one label's picture, a child of the label so it goes with it.
class PictureSource : public QObject {
    Q_OBJECT
  public:
    // Parented to the label, so it is deleted with it and paint finds it again as the label's
    // direct child.
    PictureSource(QLabel* label, Painter painter) : QObject(label), label_(label) {
        setPainter(std::move(painter));
    }
    void setPainter(Painter painter) { painter_ = std::move(painter); }
    // At scale 1.5 on a screen of ratio 2 the painter gets ratio 3; marked with ratio 2, the
    // pixmap then shows at 1.5 times its logical size.
    void repaint() {
        const qreal s = scaleOf(label_);
        const qreal dpr = label_->devicePixelRatioF();
        QPixmap pm = painter_(dpr * s);
        // Painted with s times the pixels; shown 1:1 on the screen's pixels.
        if (s != 1.0 && !pm.isNull()) pm.setDevicePixelRatio(dpr);
        label_->setPixmap(pm);
    }

  private:
    QLabel* label_;
    Painter painter_;
};

// Starts at w itself; a control on no rescaled board gives nullptr, so scaleOf and columnExtraOf
// fall back to 1 and 0.
const QWidget* boardOf(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (p->property(kScale).isValid()) return p;
    return nullptr;
}

void applyGeometry(QWidget* w) {
    QRect r = scaled(w->property(kGeometry).toRect(), scaleOf(w));
    if (w->property(kColumn).toBool()) r.setWidth(r.width() + columnExtraOf(w));
    w->setGeometry(r);
}

void applyFont(QWidget* w) {
    w->setFont(scaledFont(w->property(kFont).value<QFont>(), scaleOf(w)));
}

void storeGeometry(QWidget* w, const QRect& logical) {
    w->setProperty(kGeometry, logical);
    applyGeometry(w);
}

} // namespace

qreal scaleOf(const QWidget* w) {
    const QWidget* b = boardOf(w);
    return b ? b->property(kScale).toReal() : 1.0;
}

int columnExtraOf(const QWidget* w) {
    const QWidget* b = boardOf(w);
    return b ? b->property(kColumnExtra).toInt() : 0;
}

int scaled(int logical, qreal s) {
    return int(std::lround(logical * s));
}

QRect scaled(const QRect& logical, qreal s) {
    const int left = scaled(logical.x(), s);
    const int top = scaled(logical.y(), s);
    return {left, top, scaled(logical.x() + logical.width(), s) - left,
            scaled(logical.y() + logical.height(), s) - top};
}

void place(QWidget* w, const QRect& logical) {
    w->setProperty(kColumn, false);
    storeGeometry(w, logical);
}

void placeInColumn(QWidget* w, const QRect& logical) {
    w->setProperty(kColumn, true);
    storeGeometry(w, logical);
}

QRect logicalGeometry(const QWidget* w) {
    const QVariant v = w->property(kGeometry);
    return v.isValid() ? v.toRect() : w->geometry();
}

void move(QWidget* w, QPoint logical) {
    QRect r = logicalGeometry(w);
    r.moveTopLeft(logical);
    storeGeometry(w, r);
}

void resize(QWidget* w, QSize logical) {
    QRect r = logicalGeometry(w);
    r.setSize(logical);
    storeGeometry(w, r);
}

// Pixel fonts round to whole pixels with at least 1, so a small font never vanishes; point fonts
// scale without rounding.
QFont scaledFont(const QFont& logical, qreal s) {
    if (s == 1.0) return logical;
    QFont f = logical;
    if (f.pixelSize() > 0)
        f.setPixelSize(qMax(1, scaled(f.pixelSize(), s)));
    else
        f.setPointSizeF(f.pointSizeF() * s);
    return f;
}

void setFont(QWidget* w, const QFont& logical) {
    w->setProperty(kFont, logical);
    applyFont(w);
}

void keepFont(QWidget* w) {
    setFont(w, w->font());
}

// A null painter deletes the source, so later rescales stop repainting this label.
void paint(QLabel* label, Painter painter) {
    auto* source = label->findChild<PictureSource*>(QString(), Qt::FindDirectChildrenOnly);
    if (!painter) {
        delete source;
        label->setPixmap(QPixmap());
        return;
    }
    if (source)
        source->setPainter(std::move(painter));
    else
        source = new PictureSource(label, std::move(painter));
    source->repaint();
}

void rescale(QWidget* root, qreal s, int columnExtra) {
    // Compared before the new value is stored; a board never rescaled has no value, which reads as
    // 0, so its first rescale counts as new.
    const bool newScale = root->property(kScale).toReal() != s;
    root->setProperty(kScale, s);
    root->setProperty(kColumnExtra, columnExtra);
    for (QWidget* w : root->findChildren<QWidget*>()) {
        // Places are redone on every call since the column extra may change alone; fonts and
        // pictures only when the scale changes.
        if (w->property(kGeometry).isValid()) applyGeometry(w);
        if (newScale && w->property(kFont).isValid()) applyFont(w);
    }
    if (!newScale) return;
    for (PictureSource* source : root->findChildren<PictureSource*>())
        source->repaint();
}

} // namespace board

#include "boardscale.moc"
