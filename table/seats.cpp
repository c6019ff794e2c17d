// Seats round the table: finding a seat's controls, turning the table so the
// player sits at the bottom, a new game, a late arrival, just watching, and
// wiping the table.
#include "art.h"
#include "art_button.h"
#include "cards.h"
#include "chatcontrols.h"
#include "seatrules.h"
#include "tchat.h"

#include <QLabel>
#include <QPlainTextEdit>

using proto::FieldReader;

namespace {
// Every control of a seat group, renamed together when the table turns.
const char* const kGroupKinds[] = {"label_playername", "label_score",  "image_cards",
                                   "image_color",      "image_dealer", "image_eyes",
                                   "image_go",         "image_turn",   "image_winner"};
} // namespace

// Only direct children of the board are searched, by kind plus seat number, such as
// "label_score3"; the result is null when no such child exists.
QWidget* Tchat::seatControl(const QString& kind, int seat) const {
    return board_->findChild<QWidget*>(kind + QString::number(seat), Qt::FindDirectChildrenOnly);
}

// The result is also null when the control exists but is not a QLabel.
QLabel* Tchat::seatLabel(const QString& kind, int seat) const {
    return qobject_cast<QLabel*>(seatControl(kind, seat));
}

// The ball is drawn on the seat's colour image and on both of its pegs, which are named by seat
// and then peg number: seat 2 has image_peg21 and image_peg22.
void Tchat::drawBall(int seat, int ball) {
    const qreal dpr = devicePixelRatioF();
    if (QLabel* l = seatLabel(QStringLiteral("image_color"), seat))
        l->setPixmap(art::seatBall(ball, dpr));
    for (int k = 1; k <= 2; ++k)
        if (QLabel* peg = seatLabel(QStringLiteral("image_peg%1").arg(seat), k))
            peg->setPixmap(art::seatBall(ball, dpr));
}

// Every control of the group is renamed; a kind missing for `from` is skipped.
void Tchat::movestuff(int from, int to) {
    for (const char* kind : kGroupKinds)
        if (QWidget* w = seatControl(QLatin1String(kind), from))
            w->setObjectName(QLatin1String(kind) + QString::number(to));
    // Number 0 is the spare used while the table turns, so nothing is refreshed for it. A real
    // seat gets its bot name as the hint and its own-numbered ball, which replaces any partnership
    // colour.
    if (to < 1 || to > seatcount) return; // the spare number
    seatControl(QStringLiteral("label_playername"), to)->setProperty("hint", botnames[to]);
    drawBall(to, to);
}

// With myseat 0, seatAt gives p + 1, so target maps each group's current number to the seat shown
// at that position. For seat 3: target[1]=3, target[2]=4, target[3]=1, target[4]=2. The start 1
// group moves to 0, group 3 moves to 1, and 0 moves to 3; start 2 then swaps 2 and 4 the same way.
void Tchat::sortstuff(int seat) {
    // target[s]: the seat the group now answering to s must answer to.
    std::array<int, 5> target{};
    for (int p = 0; p < seats::kPositions; ++p)
        target[seats::seatAt(seats::Position(p), 0)] = seats::seatAt(seats::Position(p), seat);
    // Each cycle goes through the spare number 0, so two groups never share a seat.
    std::array<bool, 5> done{};
    for (int start = 1; start <= seatcount; ++start) {
        if (done[start] || target[start] == start) continue;
        movestuff(start, 0);
        int cur = start;
        for (;;) {
            done[cur] = true;
            int prev = 1;
            // This search ends because target is a rotation of 1..4, so every seat has exactly one
            // predecessor.
            while (target[prev] != cur)
                ++prev;
            if (prev == start) break;
            movestuff(prev, cur);
            cur = prev;
        }
        movestuff(0, target[start]);
    }
    // A label still showing its placeholder hint takes the new seat's bot name as both text and
    // hint; a label showing a real player's name keeps it.
    for (int s = 1; s <= seatcount; ++s) {
        QLabel* label = seatLabel(QStringLiteral("label_playername"), s);
        if (label->text() == label->property("hint").toString()) {
            label->setText(botnames[s]);
            label->setProperty("hint", botnames[s]);
        }
    }
}

// The back peg jumps to the front peg's old spot and the front peg moves to the new score's spot.
// Raising them in that order keeps the front peg on top. Without a spot for the score, the front
// peg stays where it is.
void Tchat::postscore(int seat, int score) {
    QLabel* front = seatLabel(QStringLiteral("image_peg%1").arg(seat), 1);
    QLabel* back = seatLabel(QStringLiteral("image_peg%1").arg(seat), 2);
    if (!front || !back) return;
    back->move(front->pos());
    back->raise();
    seatLabel(QStringLiteral("label_score"), seat)->setText(QString::number(score));
    if (auto at = art::pegTopLeft(seat, score)) front->move(*at);
    front->raise();
}

// The list is copied before deleting; every direct child whose name starts with "card" is deleted
// at once.
void Tchat::destroyHandCards() {
    const auto children = board_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* w : children)
        if (w->objectName().startsWith(QLatin1String("card"))) delete w;
}

void Tchat::clearall() {
    memo_scores_->clear();
    button_ok_->hide();
    panel_final_->hide();
    for (int s = 1; s <= seatcount; ++s) {
        seatLabel(QStringLiteral("label_score"), s)->setText(QStringLiteral("0"));
        for (const char* kind :
             {"image_eyes", "image_dealer", "image_go", "image_winner", "image_turn"})
            seatControl(QLatin1String(kind), s)->hide();
        if (QWidget* w =
                panel_final_->findChild<QWidget*>(QStringLiteral("image_finalwinner%1").arg(s)))
            w->hide();
        seatLabel(QStringLiteral("image_cards"), s)->setPixmap(QPixmap());
        // A new game starts both pegs from the start row.
        postscore(s, 0);
        postscore(s, 0);
    }
    destroyHandCards();
}

// Only seats that show the not-playing picture are painted here; other seats keep whatever picture
// they have, which startthegame clears first.
void Tchat::drawTypePictures(int type) {
    for (int s = 1; s <= seatcount; ++s)
        if (seats::showsNotPlaying(type, s))
            seatLabel(QStringLiteral("image_cards"), s)
                ->setPixmap(art::notPlaying(art::kCardSize, devicePixelRatioF()));
    label_gametype_->setText(seats::gameTypeCaption(type));
    label_gametype_->setProperty("tag", type);
}

// The fields are read in their wire order: starter name, points code, then game type.
void Tchat::startthegame(FieldReader& r) {
    const QString starter = chat::fromWire(r.text());
    const QByteArray points = r.text();
    const int type = r.number(1, 4);

    button_start_->hide();
    justWatch_->setChecked(false);
    phase = 0;
    clearall();
    gametype = type;
    // Points code "2" gives the 61 caption; any other code gives 121.
    label_playtoscore_->setText(seats::playToCaption(points == "2"));
    for (int s = 1; s <= seatcount; ++s) {
        seatLabel(QStringLiteral("image_cards"), s)->setPixmap(QPixmap());
        drawBall(s, seats::ballFor(type, s));
    }
    drawTypePictures(type);
    addlinetochat(starter + QStringLiteral(" has started a ") + seats::gameTypeCaption(type) +
                  QStringLiteral("."));
    const int players = cards::playersIn(type);
    // The own seat's cards image is hidden only when the own seat is one of the playing seats.
    if (myseat >= 1 && myseat <= players)
        seatControl(QStringLiteral("image_cards"), myseat)->hide();
    // Seat 1 is skipped. A seat beyond the player count that still shows its hint shows the
    // waiting text, and a playing seat that shows the waiting text gets its hint back.
    for (int s = 2; s <= seatcount; ++s) {
        QLabel* label = seatLabel(QStringLiteral("label_playername"), s);
        const QString hint = label->property("hint").toString();
        if (s > players && label->text() == hint)
            label->setText(seats::kWaiting);
        else if (s <= players && label->text() == seats::kWaiting)
            label->setText(hint);
    }
    // Both pegs of each seat take the name now shown as their hint.
    for (int s = 1; s <= seatcount; ++s) {
        const QString name = seatLabel(QStringLiteral("label_playername"), s)->text();
        for (int k = 1; k <= 2; ++k)
            seatControl(QStringLiteral("image_peg%1").arg(s), k)->setProperty("hint", name);
    }
}

// Every field is read before the seat check, so the whole message is consumed even when it
// concerns another seat.
void Tchat::loadstats(FieldReader& r) {
    const int seat = r.number();
    const int type = r.number(1, 4);
    const int threshold = r.number();
    r.number(); // the phase: the hand's own messages follow
    const int dealer = r.number(0, 4);
    const int toMove = r.number(0, 4);
    std::array<int, 5> scores{};
    for (int s = 1; s <= 4; ++s)
        scores[s] = r.number();
    if (seat != myseat) return;

    gametype = type;
    turnseat = toMove;
    drawTypePictures(type);
    const int players = cards::playersIn(type);
    for (int s = 2; s <= players; ++s) {
        QLabel* label = seatLabel(QStringLiteral("label_playername"), s);
        if (label->text() == seats::kWaiting) label->setText(label->property("hint").toString());
    }
    // A threshold of 60 gives the 61 caption; any other value gives 121.
    label_playtoscore_->setText(seats::playToCaption(threshold == 60));
    // Dealer 0 means no dealer, so no mark is shown.
    if (dealer != 0) seatControl(QStringLiteral("image_dealer"), dealer)->show();
    for (int s = 1; s <= seatcount; ++s)
        drawBall(s, seats::ballFor(type, s));
    if (myseat >= 1 && myseat <= players)
        seatControl(QStringLiteral("image_cards"), myseat)->hide();
    // A zero score leaves that seat's pegs where they are.
    for (int s = 1; s <= 4; ++s)
        if (scores[s] != 0) postscore(s, scores[s]);
}

// A seat outside 1..seatcount is ignored. A rest of "1" means watching; anything else means
// playing again, and it also updates the own Just Watch check when the seat is the player's.
void Tchat::justwatching(FieldReader& r) {
    const int seat = r.number();
    const QByteArray flag = r.rest();
    if (seat < 1 || seat > seatcount) return;
    const QString name = seatLabel(QStringLiteral("label_playername"), seat)->text();
    if (flag == "1") {
        if (seat == myseat) justWatch_->setChecked(true);
        addlinetochat(name + QStringLiteral(" is just watching"));
        seatControl(QStringLiteral("image_eyes"), seat)->show();
    } else {
        if (seat == myseat) justWatch_->setChecked(false);
        addlinetochat(name + QStringLiteral(" is now playing again"));
        seatControl(QStringLiteral("image_eyes"), seat)->hide();
    }
}
