// Builders for the board's pictures and felt labels.
#include "boardparts.h"

#include "art.h"
#include "boardscale.h"

namespace board {

// Records the logical place through board::place, so later rescales move and size the label;
// pictures keep to its top-left corner.
QLabel* picture(QWidget* parent, const QString& name, QRect geometry) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    place(l, geometry);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

// keepFont runs after the felt styling, so whichever font the label holds at that moment becomes
// its logical font for every later rescale.
QLabel* onFelt(QLabel* label, const QString& caption, Qt::Alignment align) {
    label->setTextFormat(Qt::PlainText);
    label->setText(caption);
    label->setAlignment(align);
    art::styleOnFelt(label);
    keepFont(label);
    return label;
}

QLabel* text(QWidget* parent, const QString& name, QRect geometry, const QString& caption,
             Qt::Alignment align) {
    return onFelt(picture(parent, name, geometry), caption, align);
}

} // namespace board
