#pragma once
// Small builders for the controls laid on the board: a named picture at a
// place, and a label of light text on the felt.
#include <QLabel>
#include <QRect>
#include <QString>

namespace board {

QLabel* picture(QWidget* parent, const QString& name, QRect geometry);
// Plain text (names come from the network: never markup), light and bold on the felt.
QLabel* onFelt(QLabel* label, const QString& caption,
               Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
QLabel* text(QWidget* parent, const QString& name, QRect geometry, const QString& caption,
             Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);

} // namespace board
