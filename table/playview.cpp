// The starter, the count's strip and the running total.
#include "playview.h"

#include "art.h"
#include "boardparts.h"
#include "boardscale.h"
#include "handview.h"

#include <QPainter>

// The turnover picture is kept to show the starter; the hatched frame is painted once here and
// never repainted, and the played strip, created after it at the same top-left, stacks above it as
// a later sibling widget.
PlayView::PlayView(QWidget* board) {
    turnover_ = board::picture(board, QStringLiteral("image_turnover"),
                               QRect(QPoint(137, 24), art::kCardSize));
    board::paint(board::picture(board, QStringLiteral("image_playedframe"),
                                QRect(QPoint(213, 191), art::kCardSize)),
                 [](qreal r) { return art::playedFrame(art::kCardSize, r); });
    // The strip starts with zero width and stays empty until showCount gives it a count.
    played_ = board::picture(board, QStringLiteral("image_played"), QRect(213, 191, 0, 96));
    played_->setProperty("tag", 0);
    running_ = board::text(board, QStringLiteral("label_running"), QRect(212, 291, 110, 16),
                           QStringLiteral("TOTAL: 0"));
    running_->setProperty("tag", 0);
}

void PlayView::showStarter(int card) {
    // A card above 0 gets a painter for that card; 0 or below passes no painter and also clears
    // the accessible name.
    board::paint(turnover_, card > 0 ? board::Painter([card](qreal r) {
                     return art::cardPixmap(card, art::kCardSize, r);
                 })
                                     : nullptr);
    turnover_->setAccessibleName(card > 0 ? QStringLiteral("Starter: ") + HandView::cardName(card)
                                          : QString());
}

void PlayView::showCount(const QList<int>& cards, int count, int running) {
    running_->setText(QStringLiteral("TOTAL: %1").arg(running));
    running_->setProperty("tag", running);
    played_->setProperty("tag", count);
    QString hint;
    // The hint lists the card codes, each followed by a comma: cards 5 and 12 give "5,12,".
    for (int c : cards)
        hint += QString::number(c) + QLatin1Char(',');
    played_->setProperty("hint", hint);
    // Count 3 gives a strip 56 + 45 = 101 wide; count 0 gives width 0.
    const int width = count > 0 ? 56 + 15 * count : 0;
    board::resize(played_, QSize(width, art::kCardSize.height()));
    // A positive count with an empty card list still resizes the strip but paints nothing.
    if (width == 0 || cards.isEmpty()) {
        board::paint(played_, nullptr);
        return;
    }
    board::paint(played_, [cards, width](qreal r) {
        // The pixmap is made in device pixels (logical size times r), and its device pixel ratio
        // makes it show at the logical width.
        QPixmap strip(QSize(width, art::kCardSize.height()) * r);
        strip.setDevicePixelRatio(r);
        strip.fill(Qt::transparent);
        QPainter p(&strip);
        // Cards are drawn in list order, each 15 pixels further right, so each later card covers
        // part of the one before and the last lies on top.
        for (int i = 0; i < cards.size(); ++i)
            p.drawPixmap(15 * i, 0, art::cardPixmap(cards[i], art::kCardSize, r));
        p.end();
        return strip;
    });
    QStringList names;
    for (int c : cards)
        names << HandView::cardName(c);
    played_->setAccessibleName(QStringLiteral("Played: ") + names.join(QStringLiteral(", ")));
}
