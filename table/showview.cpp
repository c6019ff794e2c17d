// The show panel's sections and the Done button.
#include "showview.h"

#include "art.h"
#include "art_button.h"
#include "tablestate.h"

#include <QLabel>
#include <QListWidget>
#include <QPainter>

namespace {
constexpr QRect kPanel{102, 26, 398, 452}; // under the status line
constexpr QSize kSection{130, 148};
// Top-left of a section in the panel by seat position (bottom, left, top, right), then the crib.
constexpr QPoint kAt[] = {{134, 300}, {4, 152}, {134, 4}, {264, 152}, {134, 152}};

QLabel* label(QWidget* parent, const QString& name, QRect geometry, bool bold) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setGeometry(geometry);
    l->setTextFormat(Qt::PlainText); // names come from the network
    QFont f = l->font();
    f.setPixelSize(bold ? 12 : 11);
    f.setBold(bold);
    l->setFont(f);
    return l;
}
} // namespace

ShowView::ShowView(QWidget* board) : QWidget(board) {
    setObjectName(QStringLiteral("panel_final"));
    setGeometry(kPanel);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#panel_final { background: #faf4e0; border: 2px solid #8a6a3a;"
                       " border-radius: 10px; } QLabel { color: #2b2416; background: transparent; }"
                       " QListWidget { background: transparent; border: none; color: #2b2416; }"));
    for (int k = 1; k <= TableState::kCribSection; ++k)
        sections_[k] = makeSection(k);
    button_done_ = new art::PictureButton(QStringLiteral("Done"), this);
    button_done_->setObjectName(QStringLiteral("button_done"));
    button_done_->setColour(QColor(0x6c, 0xb8, 0x5a));
    button_done_->setGeometry(kPanel.width() - 82, kPanel.height() - 52, 70, 42);
    placeSections(0);
    hide();
}

ShowView::Section ShowView::makeSection(int k) {
    Section s;
    s.box = new QWidget(this);
    s.box->resize(kSection);
    const int w = kSection.width();
    // The name on the left, the score on the right of one line.
    s.name = label(s.box, QStringLiteral("label_final%1").arg(k), QRect(0, 0, w - 56, 15), true);
    s.score =
        label(s.box, QStringLiteral("label_finalscore%1").arg(k), QRect(w - 62, 0, 62, 15), false);
    s.score->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    s.score->setProperty("tag", 0);
    const QSize cards(kSmallCard.width() + 4 * kCardStep, kSmallCard.height());
    s.cards =
        label(s.box, QStringLiteral("image_final%1").arg(k), QRect(QPoint(0, 29), cards), false);
    s.winner = label(s.box, QStringLiteral("image_finalwinner%1").arg(k),
                     QRect(QPoint(cards.width() - kSmallCard.width(), 29), kSmallCard), false);
    s.winner->setPixmap(art::winnerMark(kSmallCard, devicePixelRatioF()));
    s.winner->hide();
    s.lines = new QListWidget(s.box);
    s.lines->setObjectName(QStringLiteral("listbox_final%1").arg(k));
    s.lines->setGeometry(0, 68, w, kSection.height() - 68);
    s.lines->setFocusPolicy(Qt::NoFocus);
    s.lines->setSelectionMode(QAbstractItemView::NoSelection);
    s.lines->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    s.lines->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont f = s.lines->font();
    f.setPixelSize(11);
    s.lines->setFont(f);
    s.lines->setStyleSheet(QStringLiteral("QListWidget::item { padding: 0px; margin: 0px; }"));
    s.box->hide();
    return s;
}

void ShowView::placeSections(int myseat) {
    for (int k = 1; k <= TableState::kSeats; ++k)
        sections_[k].box->move(kAt[seats::positionOf(k, myseat)]);
    sections_[TableState::kCribSection].box->move(kAt[4]);
}

void ShowView::draw(const TableState& state) {
    setVisible(state.showVisible());
    for (int k = 1; k <= TableState::kCribSection; ++k)
        drawSection(state, k);
}

void ShowView::drawSection(const TableState& state, int k) {
    const Section& s = sections_.at(k);
    const TableState::ShowSection& data = state.section(k);
    s.name->setText(data.name);
    const bool scored = data.score >= 0 && k != TableState::kCribSection;
    s.score->setText(scored ? QStringLiteral("Score: %1").arg(data.score) : QString());
    s.score->setProperty("tag", scored ? data.score : 0);
    s.lines->clear();
    s.lines->addItems(data.lines);
    if (data.cards.isEmpty()) {
        s.cards->setPixmap(QPixmap());
    } else {
        const qreal dpr = s.cards->devicePixelRatioF();
        QPixmap strip(s.cards->size() * dpr);
        strip.setDevicePixelRatio(dpr);
        strip.fill(Qt::transparent);
        QPainter p(&strip);
        for (int i = 0; i < data.cards.size(); ++i)
            p.drawPixmap(kCardStep * i, 0, art::cardPixmap(data.cards[i], kSmallCard, dpr));
        p.end();
        s.cards->setPixmap(strip);
    }
    s.winner->setVisible(k <= TableState::kSeats && state.winner(k));
    s.box->setVisible(!data.name.isEmpty());
}
