// The help window: the page in a text browser on the felt, its pictures
// painted by the table's art and handed to the page as image resources.
#include "help.h"

#include "art.h"
#include "art_button.h"
#include "helptext.h"

#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

constexpr qreal kRatio = 2.0; // painted at twice the shown size, crisp on any screen
constexpr QSize kCard{50, 68};

int card(int suit, int rank) { // rank 1..13, the King 13; suits clubs, diamonds, hearts, spades
    return (suit - 1) * 13 + rank;
}

QImage canvas(QSize logical) {
    QImage img(logical * kRatio, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// Cards side by side, overlapping by `step`; a gap before the card at `gapBefore`.
QImage cardRow(std::initializer_list<int> cards, int step, int gapBefore = -1, int gap = 0) {
    const int n = int(cards.size());
    QImage img =
        canvas(QSize(kCard.width() + step * (n - 1) + (gapBefore >= 0 ? gap : 0), kCard.height()));
    QPainter p(&img);
    p.scale(kRatio, kRatio);
    int x = 0, i = 0;
    for (int c : cards) {
        if (i++ == gapBefore) x += gap;
        p.drawPixmap(QPoint(x, 0), art::cardPixmap(c, kCard, kRatio));
        x += step;
    }
    return img;
}

// The stock, and the Jack turned up beside it.
QImage heels() {
    QImage img = canvas(QSize(150, 76));
    QPainter p(&img);
    p.scale(kRatio, kRatio);
    p.drawPixmap(QPoint(0, 4), art::cardFan(4, 3, kCard, kRatio));
    p.drawPixmap(QPoint(84, 4), art::cardPixmap(card(3, 11), kCard, kRatio));
    return img;
}

// One peg of each seat's colour.
QImage pegs() {
    QImage img = canvas(QSize(120, 22));
    QPainter p(&img);
    p.scale(kRatio, kRatio);
    for (int ball = 1; ball <= 4; ++ball)
        p.drawPixmap(QPoint(8 + (ball - 1) * 28, 3),
                     art::pegPixmap(art::seatColour(ball), QSize(16, 16), kRatio));
    return img;
}

struct Picture {
    const char* name;
    QImage (*paint)();
};

const Picture kPictures[] = {
    {"art:heels", heels},
    {"art:run",
     [] {
         return cardRow({card(4, 12), card(2, 13), card(3, 1)}, 45);
     }},
    {"art:show",
     [] {
         return cardRow({card(1, 4), card(2, 5), card(3, 6), card(4, 11), card(4, 5)}, 54, 4, 20);
     }},
    {"art:pegs", pegs},
};

} // namespace

Thelp::Thelp(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Thelp"));
    setWindowTitle(QStringLiteral("Cribbage - How to Play"));
    setModal(false);
    art::applyFelt(this);

    QLabel* heading = art::feltHeading(QStringLiteral("How to Play"), this);

    text_ = new QTextBrowser(this);
    text_->setObjectName(QStringLiteral("helptext"));
    text_->setOpenLinks(true);
    text_->setOpenExternalLinks(false);
    art::styleCreamPanel(text_);
    QTextDocument* doc = text_->document();
    doc->setDocumentMargin(12);
    doc->setDefaultStyleSheet(
        QStringLiteral("h2 { color: #2f5d34; margin-top: 14px; } th { background: #e6dcc0; } "
                       "td, th { border-color: #b9ad8c; }"));
    for (const Picture& pic : kPictures)
        doc->addResource(QTextDocument::ImageResource, QUrl(QLatin1String(pic.name)),
                         QVariant(pic.paint()));
    text_->setHtml(helptext::page());

    auto* close = new art::PictureButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("button_close"));
    close->setFixedSize(120, 32);
    connect(close, &QAbstractButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 14);
    layout->setSpacing(10);
    layout->addWidget(heading);
    layout->addWidget(text_, 1);
    layout->addWidget(close, 0, Qt::AlignHCenter);
    resize(600, 620);
}

QStringList Thelp::pictureNames() {
    QStringList out;
    for (const Picture& pic : kPictures)
        out << QLatin1String(pic.name);
    return out;
}

void Thelp::HowtoPlay1Click() {
    text_->verticalScrollBar()->setValue(0);
    show();
    raise();
    activateWindow();
}
