#pragma once
// A show hand explained for the table: each scoring combination as a line
// with its cards ("15: 5♥ J♠"), and the count a player says aloud.
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

// Nothing for anything but five cards (the four kept or the crib, then the starter).
std::pair<QStringList, QString> showExplanation(const QList<int>& cards);
