// The show panel's sections and the Done button.
#include "showview.h"

#include "art.h"
#include "art_button.h"
#include "boardscale.h"
#include "tablestate.h"

#include <QLabel>
#include <QListWidget>
#include <QPainter>

namespace {
// The panel's rectangle in board coordinates. The Done button is placed from its width and height,
// so moving or resizing the panel carries the button with it.
constexpr QRect kPanel{102, 24, 398, 454}; // under the status line, over the starter
// Three sections side by side (x 6, 137, 268) end at 392, inside the panel's 398 width. Three
// stacked (y 4, 152, 300) end at 448, inside its 454 height.
constexpr QSize kSection{124, 148};
// Top-left of a section in the panel by seat position (bottom, left, top, right), then the crib.
constexpr QPoint kAt[] = {{137, 300}, {6, 152}, {137, 4}, {268, 152}, {137, 152}};

// Builds one plain-text label placed in board coordinates. Its font is 12 pixels and bold, or 11
// pixels and regular, and is set through board::setFont rather than directly.
QLabel* label(QWidget* parent, const QString& name, QRect geometry, bool bold) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    board::place(l, geometry);
    l->setTextFormat(Qt::PlainText); // names come from the network
    QFont f = l->font();
    f.setPixelSize(bold ? 12 : 11);
    f.setBold(bold);
    board::setFont(l, f);
    return l;
}
} // namespace

// Sections are built from index 1 up to the crib's, so sections_[0] keeps its null pointers; only
// closeSections walks the whole array.
ShowView::ShowView(QWidget* board) : QWidget(board) {
    setObjectName(QStringLiteral("panel_final"));
    board::place(this, kPanel);
    // Without this attribute a plain QWidget does not paint the style sheet's background and
    // border. The #panel_final selector gives that frame to the panel alone, not to the section
    // boxes inside it.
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
    // With the 398×454 panel the button lands at (316, 402), size 70×42: 12 pixels from the right
    // edge and 10 from the bottom.
    board::place(button_done_, QRect(kPanel.width() - 82, kPanel.height() - 52, 70, 42));
    board::keepFont(button_done_);
    // Placed as for seat 0 until the real seat is known; placeSections has to be called again with
    // it. The panel stays hidden until draw finds the show visible.
    placeSections(0);
    hide();
}

// The card strip is 36 + 4·22 = 124 pixels wide, the section's full width. The winner mark sits at
// x 88, over the fifth card. The list starts at y 68, just under the 49-pixel cards that begin at
// y 17, and takes the remaining 80 pixels.
ShowView::Section ShowView::makeSection(int k) {
    Section s;
    s.box = new QWidget(this);
    board::place(s.box, QRect(QPoint(), kSection));
    const int w = kSection.width();
    // The name on the left, the score on the right of one line.
    s.name = label(s.box, QStringLiteral("label_final%1").arg(k), QRect(0, 0, w - 56, 15), true);
    s.score =
        label(s.box, QStringLiteral("label_finalscore%1").arg(k), QRect(w - 62, 0, 62, 15), false);
    s.score->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The score as a number, kept in step by drawSection; 0 whenever no score is shown.
    s.score->setProperty("tag", 0);
    const QSize cards(kSmallCard.width() + 4 * kCardStep, kSmallCard.height());
    s.cards =
        label(s.box, QStringLiteral("image_final%1").arg(k), QRect(QPoint(0, 17), cards), false);
    s.winner = label(s.box, QStringLiteral("image_finalwinner%1").arg(k),
                     QRect(QPoint(cards.width() - kSmallCard.width(), 17), kSmallCard), false);
    // The mark is given as a function of the pixel ratio r, not as a fixed pixmap.
    board::paint(s.winner, [](qreal r) { return art::winnerMark(kSmallCard, r); });
    s.winner->hide();
    s.lines = new QListWidget(s.box);
    s.lines->setObjectName(QStringLiteral("listbox_final%1").arg(k));
    // The view does not toggle itself: a click only reports the section number, and the receiver
    // decides, for example with toggleSection.
    connect(s.lines, &QListWidget::itemClicked, this, [this, k] { emit sectionClicked(k); });
    board::place(s.lines, QRect(0, 68, w, kSection.height() - 68));
    // A display-only list: clicking it neither takes the keyboard focus nor selects a line.
    s.lines->setFocusPolicy(Qt::NoFocus);
    s.lines->setSelectionMode(QAbstractItemView::NoSelection);
    s.lines->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    s.lines->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont f = s.lines->font();
    f.setPixelSize(11);
    board::setFont(s.lines, f);
    s.lines->setStyleSheet(QStringLiteral("QListWidget::item { padding: 0px; margin: 0px; }"));
    s.box->hide();
    return s;
}

// Seats go to the kAt corner that seats::positionOf gives relative to myseat; the crib always
// takes the middle entry, kAt[4].
void ShowView::placeSections(int myseat) {
    for (int k = 1; k <= TableState::kSeats; ++k)
        board::move(sections_[k].box, kAt[seats::positionOf(k, myseat)]);
    board::move(sections_[TableState::kCribSection].box, kAt[4]);
}

void ShowView::draw(const TableState& state) {
    setVisible(state.showVisible());
    for (int k = 1; k <= TableState::kCribSection; ++k)
        drawSection(state, k);
}

// Only the flags are reset; nothing is redrawn until the next draw or drawSection.
void ShowView::closeSections() {
    for (Section& s : sections_)
        s.opened = false;
}

// at() throws std::out_of_range for a k outside 0–5. Only the clicked section is redrawn.
void ShowView::toggleSection(const TableState& state, int k) {
    Section& s = sections_.at(k);
    s.opened = !s.opened;
    drawSection(state, k);
}

// A negative score, or the crib, leaves the score text empty and its tag at 0. An opened section
// with no combinations still lists its point lines. The tooltip quotes the aloud text and names
// what the next click shows.
void ShowView::drawSection(const TableState& state, int k) {
    const Section& s = sections_.at(k);
    const TableState::ShowSection& data = state.section(k);
    s.name->setText(data.name);
    const bool scored = data.score >= 0 && k != TableState::kCribSection;
    s.score->setText(scored ? QStringLiteral("Score: %1").arg(data.score) : QString());
    s.score->setProperty("tag", scored ? data.score : 0);
    s.lines->clear();
    s.lines->addItems(s.opened && !data.combinations.isEmpty() ? data.combinations : data.lines);
    s.lines->setToolTip(data.aloud.isEmpty()
                            ? QString()
                            : QStringLiteral("\u201C%1\u201D\n(click: %2)")
                                  .arg(data.aloud, s.opened ? QStringLiteral("the points")
                                                            : QStringLiteral("every combination")));
    s.lines->setVerticalScrollBarPolicy(s.opened ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    if (data.cards.isEmpty()) {
        board::paint(s.cards, nullptr);
    } else {
        // The strip has the label's logical size multiplied by r, with ratio r set on it. At r = 2
        // a 124×49 label gets a 248×98 pixel strip, with each card 22 logical pixels right of the
        // one before.
        const QSize size = board::logicalGeometry(s.cards).size();
        // The painter holds its own copies of the size and the cards, not references into the
        // state.
        board::paint(s.cards, [size, cards = data.cards](qreal r) {
            QPixmap strip(size * r);
            strip.setDevicePixelRatio(r);
            strip.fill(Qt::transparent);
            QPainter p(&strip);
            for (int i = 0; i < cards.size(); ++i)
                p.drawPixmap(kCardStep * i, 0, art::cardPixmap(cards[i], kSmallCard, r));
            p.end();
            return strip;
        });
    }
    s.winner->setVisible(k <= TableState::kSeats && state.winner(k));
    // A section with no name (an empty seat) is hidden whole.
    s.box->setVisible(!data.name.isEmpty());
}
