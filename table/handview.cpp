// The own hand's card controls and its keys.
#include "handview.h"

#include "art.h"
#include "boardscale.h"
#include "cards.h"
#include "handmodel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

// The card is a child of the board, not of the hand, placed at the origin with the card size; draw
// moves it to its slot.
CardControl::CardControl(QWidget* board, int pos) : QLabel(board), pos_(pos) {
    setObjectName(QStringLiteral("card%1").arg(pos));
    setProperty("tag", pos);
    board::place(this, QRect(QPoint(), art::kCardSize));
    setCursor(Qt::PointingHandCursor);
}

void CardControl::setCard(int card) {
    card_ = card;
    setProperty("hint", QString::number(card));
    setAccessibleName(HandView::cardName(card));
    setToolTip(HandView::cardName(card));
    // The painter captures the card number, so every rescale repaints the same card at the new
    // ratio.
    board::paint(this, [card](qreal r) { return art::cardPixmap(card, art::kCardSize, r); });
}

void CardControl::mousePressEvent(QMouseEvent* e) {
    // Every mouse button is passed on, with a flag for the left one; accepting stops the press
    // reaching the board.
    emit pressed(pos_, e->button() == Qt::LeftButton);
    e->accept();
}

HandView::HandView(QWidget* board) : QWidget(board), board_(board) {
    setObjectName(QStringLiteral("hand"));
    setAccessibleName(QStringLiteral("Your hand"));
    setFocusPolicy(Qt::StrongFocus);
    // Presses belong to the cards and the buttons under and over it; only keys come here.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Under the cards: the area the hand's widest spread covers.
    board::place(this, QRect(kLeft + kStep - 4, kRaised - 4, art::kCardSize.width() + 9 * kStep + 8,
                             art::kCardSize.height() + 8 + (kTop - kRaised)));
}

QString HandView::cardName(int card) {
    // A non-card gives an empty name, so rankCode and suit are only read for a real card.
    if (!cards::isCard(card)) return {};
    static const char* const ranks[] = {"King",  "Ace",   "Two",  "Three", "Four", "Five", "Six",
                                        "Seven", "Eight", "Nine", "Ten",   "Jack", "Queen"};
    static const char* const suits[] = {"", "Clubs", "Diamonds", "Hearts", "Spades"};
    return QStringLiteral("%1 of %2")
        .arg(QLatin1String(ranks[cards::rankCode(card)]), QLatin1String(suits[cards::suit(card)]));
}

QList<CardControl*> HandView::cardsInSlotOrder() const {
    QList<CardControl*> out;
    // value gives nullptr for a position without a control; after draw every position in order_
    // has one.
    for (int pos : order_)
        out << cards_.value(pos);
    return out;
}

void HandView::draw(const HandModel& hand) {
    QList<int> order;
    for (const HandModel::Card& c : hand.cards())
        order << c.pos;
    // Controls whose position left the hand are deleted first; the rest are kept and reused by
    // position.
    for (auto it = cards_.begin(); it != cards_.end();) {
        if (!order.contains(it.key())) {
            delete it.value();
            it = cards_.erase(it);
        } else {
            ++it;
        }
    }
    order_ = order;
    // Slots count from 1, so the first card lies at kLeft plus one kStep and the third at kLeft
    // plus three; raised cards sit at kRaised.
    int slot = 1;
    for (const HandModel::Card& c : hand.cards()) {
        CardControl*& control = cards_[c.pos];
        if (!control) {
            control = new CardControl(board_, c.pos);
            // Connected only when the control is made, so each card emits once per press; pressing
            // a card also gives the hand focus so its keys work.
            connect(control, &CardControl::pressed, this, [this](int pos, bool left) {
                setFocus(Qt::MouseFocusReason);
                emit cardPressed(pos, left);
            });
        }
        if (control->card() != c.card) control->setCard(c.card);
        board::move(control, QPoint(kLeft + kStep * slot, c.raised ? kRaised : kTop));
        control->show();
        control->raise(); // a card in a higher slot lies on the one before it
        ++slot;
    }
    update();
}

void HandView::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    // Keys 1..6 pick by shown slot: 3 presses order_[2]; a number past the cards held does
    // nothing.
    if (key >= Qt::Key_1 && key <= Qt::Key_6) {
        const int n = key - Qt::Key_1;
        if (n < order_.size()) emit cardPressed(order_[n], true);
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        emit enterPressed();
    } else if (key == Qt::Key_S) {
        emit sortPressed();
    } else if (key == Qt::Key_H) {
        emit hintPressed();
    } else if (key == Qt::Key_Up || key == Qt::Key_Down) {
        emit hintStep(key == Qt::Key_Up ? -1 : 1);
    } else {
        // Other keys go to the base class and are not accepted here.
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
}

// A soft outline round the hand shows where the keys go.
void HandView::paintEvent(QPaintEvent*) {
    if (!hasFocus() || order_.isEmpty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn in the board's logical units, like the cards it surrounds.
    const qreal s = board::scaleOf(this);
    p.scale(s, s);
    // Right edge of the last card plus a margin: with 4 cards, 3 kStep plus the card width plus 8.
    const int right = kStep * (int(order_.size()) - 1) + art::kCardSize.width() + 8;
    p.setPen(QPen(QColor(255, 236, 170, 200), 2));
    p.drawRoundedRect(QRectF(1, 1, right - 2, board::logicalGeometry(this).height() - 2), 8, 8);
}

// Repainted on focus gain and loss so the outline appears and goes with the focus.
void HandView::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    update();
}

void HandView::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    update();
}
