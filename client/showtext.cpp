// The show's combinations as the table lists them.
#include "showtext.h"

#include "cards.h"
#include "explain.h"

std::pair<QStringList, QString> showExplanation(const QList<int>& shown) {
    if (shown.size() != 5) return {};
    const rules::Show cards{shown[0], shown[1], shown[2], shown[3], shown[4]};
    // Indexed by cards::rankCode, so code 0 prints as K, 1 as A and 12 as Q.
    static const char* const ranks[] = {"K", "A", "2", "3",  "4", "5", "6",
                                        "7", "8", "9", "10", "J", "Q"};
    // Indexed by cards::suit minus one: suit 1 prints as ♣, 2 as ♦, 3 as ♥ and 4 as ♠.
    static const char16_t suits[] = {u'\u2663', u'\u2666', u'\u2665', u'\u2660'};
    static const char* const kinds[] = {"15", "pair", "run", "flush", "his nob"};
    const std::vector<rules::Combination> found = rules::explain(cards);
    QStringList lines;
    for (const rules::Combination& c : found) {
        // A combination's kind picks its label, so kind 0 starts the line "15:" and kind 4 starts
        // it "his nob:"; each card then adds a space, its rank and its suit sign.
        QString line = QLatin1String(kinds[c.kind]) + QLatin1Char(':');
        for (int card : c.cards)
            line += QLatin1Char(' ') + QLatin1String(ranks[cards::rankCode(card)]) +
                    QChar(suits[cards::suit(card) - 1]);
        lines << line;
    }
    // The count said aloud is built from the same found list, so it agrees with the lines.
    return {lines, QString::fromStdString(rules::countAloud(found))};
}
