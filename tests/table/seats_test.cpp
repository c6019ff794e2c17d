// Seats round the table: placement by own seat, new games, late arrivals,
// just watching.
#include "art.h"
#include "tablefixture.h"

#include <QAction>
#include <QPlainTextEdit>

namespace {

// The nine per-seat control kinds; each control's object name is the kind followed by its seat
// number 1 to 4, and seats::kind gives the four screen positions for a kind.
const char* const kKinds[] = {"label_playername", "label_score",  "image_cards",
                              "image_color",      "image_dealer", "image_eyes",
                              "image_go",         "image_turn",   "image_winner"};

// Each case names the own seat and the seat shown at each screen position, a rotation of the
// seats, e.g. own seat 3 gives 3, 4, 1, 2. A seat above 4, as spectators take, leaves the plain
// order 1 to 4.
TEST_F(TableTest, SortstuffTurnsTheTableSoTheOwnSeatSitsAtTheBottom) {
    struct Case {
        int myseat;
        int seatAt[4]; // bottom, left, top, right
    } cases[] = {{1, {1, 2, 3, 4}},
                 {2, {2, 3, 4, 1}},
                 {3, {3, 4, 1, 2}},
                 {4, {4, 1, 2, 3}},
                 {6, {1, 2, 3, 4}}};
    // Indexed by seat number, with index 0 unused: seat 1's name label has no hint, while seats 2
    // to 4 carry the computer players' default names.
    const QString hints[] = {{}, {}, "Viva", "Klick", "Kling"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.myseat);
        // A fresh table for each case, because a repeated log-in offer on the same table keeps the
        // first seat and placement.
        SetUp();
        feed("CMD_sendlogininfo+" + QByteArray::number(c.myseat));
        for (int pos = 0; pos < 4; ++pos) {
            const int seat = c.seatAt[pos];
            for (const char* kind : kKinds) {
                const QString objectName = QLatin1String(kind) + QString::number(seat);
                // Looked up by exact name, so a seat number given to two controls during the
                // rotation shows up as two matches.
                const auto found = table->findChildren<QWidget*>(objectName);
                ASSERT_EQ(found.size(), 1) << objectName.toStdString();
                // The position comes from the screen slot the seat rotated into, not from the seat
                // number.
                EXPECT_EQ(found[0]->pos(), seats::kind(kind)->at[pos]) << objectName.toStdString();
            }
            // Hints and balls stay with the seat number wherever the seat is drawn.
            EXPECT_EQ(label("label_playername", seat)->property("hint").toString(), hints[seat]);
            EXPECT_EQ(ball(seat), art::seatBall(seat).toImage()) << "ball of seat " << seat;
        }
        // No control may end up numbered 0, which lies outside the seats 1 to 4.
        for (const char* kind : kKinds)
            EXPECT_EQ(table->findChild<QWidget*>(QLatin1String(kind) + "0"), nullptr)
                << "spare number left over";
    }
}

// The message carries the starter, a points code (1 shows 121, 2 shows 61) and a game type. Types
// 1 to 4 fill two, three, four or four partnered seats. Seats outside the game read "<Waiting>"
// and get a card picture as their not-playing mark.
TEST_F(TableTest, NewGameSetsCaptionsNotPlayingSeatsAndDefaultNames) {
    struct Case {
        int type;
        QByteArray points;
        QString caption, playTo;
        QString names[4]; // seats 1..4
        bool notPlaying[4];
    } cases[] = {
        {3,
         "1",
         "4 Player Game",
         "Play to Score: 121",
         {"You", "Viva", "Klick", "Kling"},
         {0, 0, 0, 0}},
        {4,
         "2",
         "Partners Game",
         "Play to Score: 61",
         {"You", "Viva", "Klick", "Kling"},
         {0, 0, 0, 0}},
        {1,
         "1",
         "2 Player Game",
         "Play to Score: 121",
         {"You", "Viva", "<Waiting>", "<Waiting>"},
         {0, 0, 1, 1}},
        {2,
         "2",
         "3 Player Game",
         "Play to Score: 61",
         {"You", "Viva", "Klick", "<Waiting>"},
         {0, 0, 0, 1}},
    };
    // One log-in for all cases: the four-seat games run first, so the later two- and three-seat
    // games must empty seats already filled.
    login(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // One game after another on the same table: a smaller game must take seats back.
        feed("CMD_startgame+You+" + c.points + "+" + QByteArray::number(c.type) + "+");
        EXPECT_EQ(table->state().gametype(), c.type);
        EXPECT_EQ(table->findChild<QLabel*>("label_gametype")->text(), c.caption);
        // The caption label also keeps the numeric game type in its "tag" property.
        EXPECT_EQ(table->findChild<QLabel*>("label_gametype")->property("tag").toInt(), c.type);
        EXPECT_EQ(table->findChild<QLabel*>("label_playtoscore")->text(), c.playTo);
        EXPECT_EQ(lastLine(), "You has started a " + c.caption + ".");
        for (int s = 1; s <= 4; ++s) {
            EXPECT_EQ(name(s), c.names[s - 1]) << "seat " << s;
            // A picture on image_cards marks a seat as not playing; seats in the game have none.
            EXPECT_EQ(!label("image_cards", s)->pixmap().isNull(), c.notPlaying[s - 1])
                << "seat " << s;
            // Pegs carry the seat's name for their hint.
            EXPECT_EQ(control(QStringLiteral("image_peg%1").arg(s), 1)->property("hint").toString(),
                      c.names[s - 1]);
        }
        // The own seat's fan stays hidden whatever the game type.
        EXPECT_FALSE(label("image_cards", 1)->isVisibleTo(table.get())) << "own fan is hidden";
    }
    // A game type no game has is a bad message: dropped, nothing changes.
    const QString caption = table->findChild<QLabel*>("label_gametype")->text();
    const QString chat = chatText();
    // Type 7 lies outside the four known types.
    feed("CMD_startgame+You+1+7+");
    EXPECT_EQ(table->findChild<QLabel*>("label_gametype")->text(), caption);
    // No "has started" line is added either.
    EXPECT_EQ(chatText(), chat);
}

// In a partners game, seats 1 and 3 share seat 1's ball colour and seats 2 and 4 share seat 2's,
// on the seat balls and the pegs alike.
TEST_F(TableTest, PartnershipSeatsShareTheirColoursOnBallsAndPegs) {
    login(1);
    feed("CMD_startgame+You+1+4+");
    EXPECT_EQ(ball(1), ball(3));
    EXPECT_EQ(ball(2), ball(4));
    EXPECT_NE(ball(1), ball(2));
    EXPECT_EQ(ball(1), art::seatBall(1).toImage());
    EXPECT_EQ(ball(2), art::seatBall(2).toImage());
    EXPECT_EQ(seatLabel("image_peg3", 1)->pixmap().toImage(), ball(1));
    EXPECT_EQ(seatLabel("image_peg4", 2)->pixmap().toImage(), ball(2));
    // A single four-player game gives every seat its own colour again.
    feed("CMD_startgame+You+1+3+");
    for (int a = 1; a <= 4; ++a)
        for (int b = a + 1; b <= 4; ++b)
            EXPECT_NE(ball(a), ball(b)) << a << " vs " << b;
    EXPECT_EQ(seatLabel("image_peg4", 2)->pixmap().toImage(), art::seatBall(4).toImage());
}

// Each piece of state set here (a score line, a score, the dealer mark, the just-watch check) must
// be reset by the second start message.
TEST_F(TableTest, NewGameWipesTheTable) {
    login(1);
    feed("CMD_startgame+You+1+3+");
    table->findChild<QPlainTextEdit*>("memo_scores")->appendPlainText("You peg 2 for Total 15");
    // Two scores in a row leave seat 2's two pegs in different holes, so the check below sees both
    // pegs reset.
    table->session().state().setScore(2, 35);
    table->session().state().setScore(2, 40);
    control("image_dealer", 2)->show();
    table->justWatchAction()->setChecked(true);
    feed("CMD_startgame+You+1+3+");
    EXPECT_TRUE(table->findChild<QPlainTextEdit*>("memo_scores")->toPlainText().isEmpty());
    EXPECT_EQ(label("label_score", 2)->text(), "0");
    EXPECT_FALSE(control("image_dealer", 2)->isVisibleTo(table.get()));
    EXPECT_FALSE(table->justWatchAction()->isChecked());
    // Both pegs back on the start row, not the back peg left at the last score.
    const QPoint start = *art::pegTopLeft(2, 0);
    EXPECT_EQ(control("image_peg2", 1)->pos(), start);
    EXPECT_EQ(control("image_peg2", 2)->pos(), start);
    // The start button stays hidden while a game has just been started.
    EXPECT_FALSE(table->findChild<QWidget*>("button_start")->isVisibleTo(table.get()));
}

// The first field of loadstats is the seat being loaded; only the own seat's message is taken. A
// target field of 120 shows as 121, and 60 as 61.
TEST_F(TableTest, LateArrivalTakesTheRunningGame) {
    login(2, "Sam");
    // Seat 2 joins a two-player game to 121: seat 1 deals, seat 2 to move, scores 15 and 22.
    feed("CMD_loadstats+2+1+120+3+1+2+15+22+0+0+");
    EXPECT_EQ(table->state().gametype(), 1);
    EXPECT_EQ(table->state().turnseat(), 2);
    EXPECT_EQ(table->findChild<QLabel*>("label_gametype")->text(), "2 Player Game");
    EXPECT_EQ(table->findChild<QLabel*>("label_playtoscore")->text(), "Play to Score: 121");
    // The own seat's fan is hidden, as after a start message.
    EXPECT_FALSE(label("image_cards", 2)->isVisibleTo(table.get()));
    EXPECT_TRUE(control("image_dealer", 1)->isVisibleTo(table.get()));
    EXPECT_EQ(label("label_score", 1)->text(), "15");
    EXPECT_EQ(label("label_score", 2)->text(), "22");
    // Pegs go straight to the loaded scores rather than moving up from the start row.
    EXPECT_EQ(control("image_peg1", 1)->pos(), *art::pegTopLeft(1, 15));
    EXPECT_EQ(control("image_peg2", 1)->pos(), *art::pegTopLeft(2, 22));
    EXPECT_EQ(name(1), "<Waiting>") << "seat 1 keeps its label until its player is announced";
    EXPECT_EQ(name(3), "<Waiting>") << "seats outside the game stay as they are";
    EXPECT_FALSE(label("image_cards", 3)->pixmap().isNull());
    EXPECT_FALSE(label("image_cards", 4)->pixmap().isNull());

    // A three-player game to 61 brings seat 3 in by its default name.
    feed("CMD_loadstats+2+2+60+3+0+1+0+0+0+0+");
    EXPECT_EQ(name(3), "Klick");
    EXPECT_EQ(table->findChild<QLabel*>("label_playtoscore")->text(), "Play to Score: 61");
}

// The message names seat 3 while the own seat is 2, so the game type, scores, captions and dealer
// mark all keep their starting values.
TEST_F(TableTest, LoadstatsForAnotherSeatChangesNothing) {
    login(2, "Sam");
    feed("CMD_loadstats+3+1+60+3+1+2+15+22+0+0+");
    EXPECT_EQ(table->state().gametype(), 0);
    EXPECT_EQ(label("label_score", 1)->text(), "0");
    EXPECT_TRUE(table->findChild<QLabel*>("label_gametype")->text().isEmpty());
    EXPECT_FALSE(control("image_dealer", 1)->isVisibleTo(table.get()));
}

// justwatching carries a seat and 1 for on or 2 for off. The eyes follow any seat in the game; the
// menu check follows only the own seat 2. Seat 3 has no announced player, so its line uses the
// default name.
TEST_F(TableTest, JustWatchingMarksTheSeatAndFollowsTheOwnMenu) {
    login(2, "Sam");
    feed("CMD_startgame+Ann+1+3+");
    struct Case {
        QByteArray msg;
        int seat;
        bool eyes, checked;
        QString line;
    } cases[] = {
        {"CMD_justwatching+3+1", 3, true, false, "Klick is just watching"},
        {"CMD_justwatching+2+1", 2, true, true, "Sam is just watching"},
        {"CMD_justwatching+2+2", 2, false, false, "Sam is now playing again"},
        {"CMD_justwatching+3+2", 3, false, false, "Klick is now playing again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msg.toStdString());
        feed(c.msg);
        EXPECT_EQ(control("image_eyes", c.seat)->isVisibleTo(table.get()), c.eyes);
        EXPECT_EQ(table->justWatchAction()->isChecked(), c.checked);
        EXPECT_EQ(lastLine(), c.line);
    }
    const int lines = chatLines().size();
    // Seat 5 is a spectator seat: no eyes, no line.
    feed("CMD_justwatching+5+1");
    EXPECT_EQ(chatLines().size(), lines) << "a spectator seat is ignored";
}

} // namespace
