// The phrase editor window: ten captioned fields on the felt and a "Done" picture.
#include "phrases.h"

#include "art.h"
#include "art_button.h"
#include "guard.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Button 10 sits where the 0 key sits on the number row, after 9.
QString captionNumber(int n) {
    // Numbers 1..9 stay as they are; 10 % 10 gives 0.
    return QString::number(n % Tphrases::kFieldCount);
}

} // namespace

Tphrases::Tphrases(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("phrases"));
    setWindowTitle(QStringLiteral("Cribbage - Phrase Buttons"));
    setModal(false);
    art::applyFelt(this);

    QLabel* heading = art::feltHeading(QStringLiteral("Phrase Buttons"), this);

    auto* mat = new art::FeltMat(this);
    auto* grid = new QGridLayout(mat);
    grid->setContentsMargins(18, 14, 20, 16);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(7);
    for (int i = 0; i < kFieldCount; ++i) {
        const QString n = QString::number(i + 1);
        auto* field = new QLineEdit(mat);
        field->setObjectName(QStringLiteral("phrase") + n);
        field->setMaxLength(kMaxLength);
        art::styleCreamPanel(field);
        // Room for a full-length phrase of ordinary text without scrolling.
        field->setMinimumWidth(
            field->fontMetrics().horizontalAdvance(QString(kMaxLength, QLatin1Char('n'))) + 12);
        auto* caption =
            new QLabel(QStringLiteral("Phrase Button %1:").arg(captionNumber(i + 1)), mat);
        caption->setObjectName(QStringLiteral("label_phrase") + n);
        art::styleOnFelt(caption);
        caption->setBuddy(field);
        grid->addWidget(caption, i, 0, Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(field, i, 1);
        fields_[i] = field;
    }

    auto* done = new art::PictureButton(QStringLiteral("Done"), this);
    done->setObjectName(QStringLiteral("SelButton8"));
    done->setFixedSize(144, 34);
    connect(done, &QAbstractButton::clicked, this,
            [this] { guard::run([this] { SelButton8Click(); }); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 14, 20, 18);
    layout->setSpacing(12);
    layout->addWidget(heading);
    layout->addWidget(mat);
    layout->addWidget(done, 0, Qt::AlignHCenter);
    // The window takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void Tphrases::fill() {
    // With no source every field starts empty. resize pads a short list with empty texts and drops
    // entries past the tenth: a source of three gives fields 4..10 empty.
    shown_ = source_ ? source_() : QStringList();
    shown_.resize(kFieldCount);
    for (int i = 0; i < kFieldCount; ++i)
        fields_[i]->setText(shown_[i]); // also clears the field's modified flag
}

void Tphrases::showEvent(QShowEvent* event) {
    // A spontaneous show is the window manager restoring the window: the
    // player's edits in progress stay.
    if (!event->spontaneous()) guard::run([this] { fill(); });
    QDialog::showEvent(event);
}

void Tphrases::PrhaseList1Click() {
    // show() on a window already visible sends no show event, so the refill is done here by hand.
    if (isVisible()) fill();
    show();
    raise();
    activateWindow();
}

QStringList Tphrases::texts() const {
    QStringList out;
    for (int i = 0; i < kFieldCount; ++i)
        out.append(fields_[i]->isModified() || i >= shown_.size() ? fields_[i]->text() : shown_[i]);
    return out;
}

void Tphrases::SelButton8Click() {
    // Read before accept() hides the window.
    const QStringList phrases = texts();
    if (save_) save_(phrases);
    accept();
}
