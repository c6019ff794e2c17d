// The discard hint's panel.
#include "hintview.h"

#include "boardscale.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>

#include <algorithm>

namespace {
// The panel's rectangle in board coordinates, as given to board::place. The sizes of the title and
// list below come from it: the title is 386 − 20 = 366 wide, and the list is 386 − 12 = 374 wide
// and 302 − 30 = 272 high.
constexpr QRect kPanel{104, 26, 386, 302}; // over the centre, above the raised hand, clear of the phrase row
// kColumns must stay last, since it counts the columns (six). The header labels follow this order,
// with kMark as the unlabelled first column.
enum Column { kMark, kKeep, kGive, kHand, kCrib, kTotal, kColumns };

// Two decimals with a true minus sign in place of the hyphen; for example, -1.5 becomes "−1.50".
QString points(double v) {
    return QString::number(v, 'f', 2).replace(QLatin1Char('-'), QChar(0x2212));
}
} // namespace

HintView::HintView(QWidget* board) : QWidget(board) {
    setObjectName(QStringLiteral("panel_hint"));
    board::place(this, kPanel);
    // Without this attribute a plain QWidget does not paint the style sheet's background, border
    // and rounded corners.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral(
        "#panel_hint { background: #faf4e0; border: 2px solid #8a6a3a; border-radius: 10px; }"
        " QLabel { color: #2b2416; background: transparent; }"
        " QTreeWidget { background: transparent; border: none; color: #2b2416; }"
        " QTreeWidget::item { padding: 1px 3px; }"
        " QTreeWidget::item:selected { background: #2f6a44; color: white; }"
        " QHeaderView::section { background: transparent; color: #6b5330; border: none;"
        " border-bottom: 1px solid #c9b78e; padding: 0px 3px; }"));

    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("label_hint"));
    board::place(title_, QRect(10, 5, kPanel.width() - 20, 18));
    QFont bold = title_->font();
    bold.setPixelSize(12);
    bold.setBold(true);
    board::setFont(title_, bold);

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("list_hint"));
    board::place(list_, QRect(6, 25, kPanel.width() - 12, kPanel.height() - 30));
    list_->setColumnCount(kColumns);
    list_->setHeaderLabels({QString(), QStringLiteral("Keep"), QStringLiteral("Give"), QStringLiteral("Hand"),
                            QStringLiteral("Crib"), QStringLiteral("Total")});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionsMovable(false);
    // Every column fits its contents except Keep, which takes the width left over. Stretch-last is
    // off, so Total does not grow instead.
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list_->header()->setSectionResizeMode(kKeep, QHeaderView::Stretch);
    // The number columns' headers are right-aligned to line up with their cells.
    for (int c : {kHand, kCrib, kTotal})
        list_->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    QFont f = list_->font();
    f.setPixelSize(12);
    board::setFont(list_, f);
    // The header keeps a font of its own under the style sheet; it scales with the board too.
    QFont small = f;
    small.setPixelSize(11);
    board::setFont(list_->header(), small);
    list_->setToolTip(QStringLiteral("Hand: the kept cards' points, averaged over every starter you cannot see.\n"
                                     "Crib: the crib's points, averaged over every way the other crib cards\n"
                                     "and the starter can fall. Choose a line to raise its cards; OK gives them."));
    // Shared by a click and by activation. The row index is checked against lines_, so a row with
    // no matching line emits nothing.
    auto choose = [this](QTreeWidgetItem* item) {
        const int i = list_->indexOfTopLevelItem(item);
        if (i >= 0 && i < lines_.size()) emit lineChosen(lines_[i].give);
    };
    connect(list_, &QTreeWidget::itemClicked, this, choose);
    connect(list_, &QTreeWidget::itemActivated, this, choose);
    hide();
}

void HintView::step(int delta) {
    const int n = list_->topLevelItemCount();
    // Does nothing while the list is empty or out of step with lines_, which keeps lines_[row] in
    // range.
    if (n == 0 || n != lines_.size()) return;
    const int current = list_->indexOfTopLevelItem(list_->currentItem());
    // With no current row, the first row is chosen whatever delta is. Otherwise the step is
    // clamped at both ends: from row 0 with delta −1 it stays on row 0 and still emits lineChosen
    // again.
    const int row = current < 0 ? 0 : std::clamp(current + delta, 0, n - 1);
    list_->setCurrentItem(list_->topLevelItem(row));
    emit lineChosen(lines_[row].give);
}

// Rows are rebuilt in the order of `lines`, so row i always matches lines_[i], which both choose
// and step rely on. Clearing the list drops any current row, and filling it emits nothing.
void HintView::setLines(const QList<hint::Line>& lines, bool myCrib) {
    lines_ = lines;
    title_->setText(myCrib ? QStringLiteral("Hint \u2014 your crib: total = hand + crib")
                           : QStringLiteral("Hint \u2014 their crib: total = hand \u2212 crib"));
    list_->clear();
    for (const hint::Line& l : lines) {
        auto* item = new QTreeWidgetItem(list_);
        // A star goes on each line flagged best; nothing here limits that to one line.
        item->setText(kMark, l.best ? QStringLiteral("\u2605") : QString());
        item->setText(kKeep, l.keepText);
        item->setText(kGive, l.giveText);
        item->setText(kHand, points(l.hand));
        item->setText(kCrib, points(l.crib));
        item->setText(kTotal, points(l.total));
        for (int c : {kHand, kCrib, kTotal})
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        if (l.best) {
            // A colour, not a font: fonts follow the board's scale, an item's own would not.
            for (int c = 0; c < kColumns; ++c)
                item->setBackground(c, QColor(0xf1, 0xd9, 0x8c));
            item->setToolTip(kMark, QStringLiteral("best"));
        }
    }
}
