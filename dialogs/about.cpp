// The about window: a small hand of cards, the name, the version and a line on the felt.
#include "about.h"

#include "art.h"
#include "art_button.h"
#include "version.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Three cards fanned out, the starter's Jack on top: the game at a glance.
class Hand : public QWidget {
  public:
    // Fixed at 150 by 92 so the layout leaves room for the fan, whose cards all pivot from one
    // point near the bottom edge.
    explicit Hand(QWidget* parent) : QWidget(parent) { setFixedSize(150, 92); }

  protected:
    // The four cards are fanned about a pivot at the bottom centre, 6 pixels up. For each card the
    // painter moves to the pivot, turns, and draws the card with its lower edge 2 pixels below the
    // pivot. The angles step by 18 degrees (-27, -9, 9, 27), so the fan is symmetric about the
    // vertical. save() and restore() undo each card's turn; without them the turns would add up.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setRenderHint(QPainter::Antialiasing);
        const QSize card(50, 68);
        const int cards[] = {18, 44, 31, 11}; // three fives and a Jack
        for (int i = 0; i < 4; ++i) {
            p.save();
            p.translate(width() / 2.0, height() - 6.0);
            p.rotate(-27.0 + 18.0 * i);
            // The pixmap is made at twice the screen's pixel ratio, and SmoothPixmapTransform
            // filters it as it is turned.
            p.drawPixmap(QPointF(-card.width() / 2.0, -card.height() + 2.0),
                         art::cardPixmap(cards[i], card, devicePixelRatioF() * 2));
            p.restore();
        }
    }
};

// Gives the label an object name, so it can be found by name, and centres it on the mat.
QLabel* feltLine(const QString& text, QWidget* parent, const char* name) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    art::styleOnFelt(label);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

// Not modal, so the table stays usable while the window is open.
Tabout::Tabout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Tabout"));
    setWindowTitle(QStringLiteral("Cribbage - About"));
    setModal(false);
    art::applyFelt(this);

    QLabel* heading = art::feltHeading(QStringLiteral("Cribbage"), this);
    auto* hand = new Hand(this);

    auto* mat = new art::FeltMat(this);
    auto* matLayout = new QVBoxLayout(mat);
    matLayout->setContentsMargins(18, 12, 18, 14);
    matLayout->setSpacing(6);
    auto* versionRow = new QHBoxLayout;
    versionRow->addStretch(1);
    versionRow->addWidget(feltLine(QStringLiteral("Version"), mat, "label_version"));
    // Kept in version_ so that version() reads back exactly the text shown, which comes from
    // base::kVersion.
    version_ = feltLine(QString::fromLatin1(base::kVersion), mat, "version");
    versionRow->addWidget(version_);
    versionRow->addStretch(1);
    matLayout->addLayout(versionRow);
    QLabel* about = feltLine(
        QStringLiteral("A cribbage table for two, three or four players, or two partnerships, "
                       "played to 121 or to 61. Play alone against Viva, Klick and Kling, or "
                       "with friends over the network."),
        mat, "label_about");
    about->setWordWrap(true);
    // Only the long text loses the bold; the version labels keep the font styleOnFelt gave them.
    QFont plain = about->font();
    plain.setBold(false);
    about->setFont(plain);
    matLayout->addWidget(about);
    // The fixed width is what makes the word-wrapped text break into lines.
    mat->setFixedWidth(320);

    auto* ok = new art::PictureButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("button_ok"));
    ok->setFixedSize(110, 32);
    connect(ok, &QAbstractButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 14, 20, 18);
    layout->setSpacing(10);
    layout->addWidget(heading);
    layout->addWidget(hand, 0, Qt::AlignHCenter);
    layout->addWidget(mat, 0, Qt::AlignHCenter);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    // The window takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString Tabout::version() const {
    return version_->text();
}

// Shows the one kept window, and brings it forward when it is already open, rather than making a
// new one.
void Tabout::About1Click() {
    show();
    raise();
    activateWindow();
}
