#pragma once
// Helpers shared by the painting files of the look (not part of its API).
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QString>

namespace art::detail {

// A transparent pixmap of size * dpr device pixels that paints in logical units.
inline QPixmap canvas(QSize size, qreal dpr) {
    if (dpr <= 0) dpr = 1.0;
    QPixmap pm(QSize(qMax(1, qRound(size.width() * dpr)), qMax(1, qRound(size.height() * dpr))));
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    return pm;
}

inline QString key(const char* kind, int n, QSize size, qreal dpr) {
    return QStringLiteral("art:%1:%2:%3x%4@%5")
        .arg(QLatin1String(kind))
        .arg(n)
        .arg(size.width())
        .arg(size.height())
        .arg(dpr, 0, 'f', 3);
}

// Paints once per key; `paint` gets a painter on the canvas scaled so that
// `design` logical units fill `size` (pictures are designed at one size).
template <class F> QPixmap cached(const QString& k, QSize size, qreal dpr, QSizeF design, F paint) {
    // A full deck at ratio 2 alone is about 6 MB: make room so pictures are
    // not painted again and again (the limit is only ever raised).
    static const bool roomy = [] {
        if (QPixmapCache::cacheLimit() < 32 * 1024) QPixmapCache::setCacheLimit(32 * 1024);
        return true;
    }();
    Q_UNUSED(roomy);
    QPixmap pm;
    if (QPixmapCache::find(k, &pm)) return pm;
    pm = canvas(size, dpr);
    {
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        if (design.width() > 0 && design.height() > 0)
            p.scale(size.width() / design.width(), size.height() / design.height());
        paint(p);
    }
    QPixmapCache::insert(k, pm);
    return pm;
}

// A suit symbol w x h about `centre`, upside down when `flipped`.
void drawPip(QPainter& p, int suit, QPointF centre, qreal w, qreal h, bool flipped);
// The framed figure of a court card (rankCode 11 Jack, 12 Queen, 0 King) on a 71 x 96 card.
void drawCourt(QPainter& p, int suit, int rankCode);

} // namespace art::detail
