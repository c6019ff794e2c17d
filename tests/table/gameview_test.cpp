// The game on the window: pegs, the hand's card controls and keys, the show
// panel, the wipe of a new game, and whole games played as a person would,
// by mouse and by keyboard, against a real host.
#include "art.h"
#include "art_button.h"
#include "boardview.h"
#include "cards.h"
#include "server.h"
#include "tablefixture.h"
#include "tallylist.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Gives a missing control the point (-1, -1), so a position check fails on a visible value instead
// of dereferencing null.
QPoint at(QWidget* w) {
    return w ? w->pos() : QPoint(-1, -1);
}

// Control 1 of each image_peg is the front peg and control 2 the back one; each case feeds a
// seat's scores in order. For seat 1, a score of 30 puts the front at (73, 27) while the back
// stays at the start, (73, 455). A following 31 moves the front to (56, 27), and the back takes
// the front's old place at (73, 27).
TEST_F(TableTest, PegsMoveByTheBoardsGeometry) {
    struct Case {
        int seat;
        QList<int> scores;
        QPoint front, back;
    } cases[] = {
        {1, {0, 5}, {73, 387}, {73, 455}},
        {2, {28, 35}, {32, 75}, {13, 51}},
        {4, {61}, {9, 435}, {9, 455}},
        {3, {100, 121}, {52, 455}, {52, 455}}, // past the finish both stand together
        {1, {30}, {73, 27}, {73, 455}},
        {1, {30, 31}, {56, 27}, {73, 27}},
        {2, {60, 61}, {13, 435}, {32, 435}},
        {2, {61, 250}, {13, 435}, {13, 435}}, // past 200 the pegs stay; the label says it
    };
    login(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seat " << c.seat << " last " << c.scores.last());
        // Each case starts a fresh game, which must put both pegs back at the start. The case with
        // a single score of 30 depends on it: its back peg is expected at the start, not at the 5
        // that seat 1 reached in the first case.
        feed("CMD_startgame+You+1+3+");
        for (int score : c.scores)
            table->session().state().setScore(c.seat, score);
        EXPECT_EQ(at(control(QStringLiteral("image_peg%1").arg(c.seat), 1)), c.front);
        EXPECT_EQ(at(control(QStringLiteral("image_peg%1").arg(c.seat), 2)), c.back);
        // The label shows the last score as given, 250 included, even where the pegs stop moving.
        EXPECT_EQ(label("label_score", c.seat)->text(), QString::number(c.scores.last()));
    }
}

TEST_F(TableTest, TheHandIsLaidOutPickedSortedAndPlayedByKeys) {
    // The mycards message pairs a hand position with a card code for each of the six cards; the
    // expected names below follow from those codes.
    login(1);
    feed("CMD_startgame+You+1+1+");
    // K hearts, A clubs, 5 diamonds, 5 spades, 9 clubs, Q hearts.
    feed("CMD_mycards+1+6+1+39+2+1+3+18+4+44+5+9+6+38");
    for (int pos = 1; pos <= 6; ++pos) {
        QWidget* card = control("card", pos);
        ASSERT_NE(card, nullptr) << pos;
        // Cards sit 18 pixels apart from x = 185 at a y of 336, so position 1 is at 203 and
        // position 6 at 293.
        EXPECT_EQ(card->pos(), QPoint(185 + 18 * pos, 336));
        EXPECT_EQ(card->property("tag").toInt(), pos);
    }
    EXPECT_EQ(control("card", 1)->accessibleName(), "King of Hearts");
    EXPECT_EQ(control("card", 3)->accessibleName(), "Five of Diamonds");

    // A right press sorts: A, 5, 5, 9, Q, K; the fives keep their order.
    QTest::mouseClick(control("card", 4), Qt::RightButton);
    // Lists the hand position now in each slot: slot 1 holds position 2 (the Ace), so its x is
    // 203, and the King from position 1 ends in slot 6.
    const int sorted[] = {2, 3, 4, 5, 6, 1};
    for (int slot = 1; slot <= 6; ++slot)
        EXPECT_EQ(control("card", sorted[slot - 1])->x(), 185 + 18 * slot) << slot;

    feed("CMD_playergive+1+1+1+");
    auto* ok = table->findChild<QAbstractButton*>("button_ok");
    QWidget* hand = table->findChild<QWidget*>("hand");
    ASSERT_NE(hand, nullptr);
    // Keys 1-6 press the n-th card from the left: the Ace and the first five.
    QTest::keyClick(hand, Qt::Key_1);
    // A picked card rises 4 pixels, from 336 to 332. The OK button stays hidden while only one of
    // the two cards is picked.
    EXPECT_EQ(control("card", 2)->y(), 332);
    EXPECT_FALSE(ok->isVisibleTo(table.get()));
    QTest::keyClick(hand, Qt::Key_2);
    EXPECT_TRUE(ok->isVisibleTo(table.get()));
    QTest::keyClick(hand, Qt::Key_Return);
    // Keys 1 and 2 picked slots 1 and 2, which after the sort hold positions 2 and 3, so the hand
    // sends those positions.
    EXPECT_EQ(sent, QList<QByteArray>{"CMD_sendcard+1+2+3+\xff"});
    EXPECT_FALSE(ok->isVisibleTo(table.get()));
    feed("CMD_gavecards+1+2+3+");
    EXPECT_EQ(control("card", 2), nullptr);
    // With positions 2 and 3 gone, the sorted order is 4, 5, 6, 1, so position 4 moves to slot 1
    // at 203.
    EXPECT_EQ(control("card", 4)->pos(), QPoint(203, 336)) << "the gaps closed";

    // The play: a mouse press plays the card, and it lands in the strip.
    feed("CMD_turnover+20+0+1+0+3+0+");
    feed("CMD_nextplayer+1+3+");
    // In the play a single left press sends the card at once, with no OK step.
    QTest::mouseClick(control("card", 5), Qt::LeftButton);
    EXPECT_EQ(sent.last(), "CMD_playcard+1+5+\xff");
    feed("CMD_playcard+1+5+1+9+9+");
    // The card leaves the hand only when the host echoes the play back, not when the press sends
    // it.
    EXPECT_EQ(control("card", 5), nullptr);
    QLabel* strip = table->findChild<QLabel*>("image_played");
    EXPECT_EQ(strip->width(), 56 + 15);
    EXPECT_EQ(strip->property("hint").toString(), "9,");
    EXPECT_EQ(table->findChild<QLabel*>("label_running")->text(), "TOTAL: 9");
}

TEST_F(TableTest, TheShowPanelListsEachHandsPoints) {
    login(1);
    feed("CMD_startgame+You+1+1+");
    feed("CMD_final+1+");
    QWidget* panel = table->findChild<QWidget*>("panel_final");
    EXPECT_TRUE(panel->isVisibleTo(table.get()));
    // Each endscore message fills one section of the show panel; the list number, 2 for the first
    // and 5 for the crib, comes from its second field.
    feed("CMD_endscore+1+2+12+4+0+6+4+2+0+0+0+2+16+30+49+22+");
    feed("CMD_endscore+1+5+0+0+0+0+0+0+0+0+0+3+17+31+50+22+");
    auto items = [this](int k) {
        QStringList out;
        auto* list = table->findChild<QListWidget*>(QStringLiteral("listbox_final%1").arg(k));
        for (int i = 0; list && i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    };
    EXPECT_EQ(items(2),
              (QStringList{"4 for Fifteens", "2 for Pairs", "--------------", "6 - Hand Total"}));
    EXPECT_EQ(items(5), (QStringList{"No Points Scored", "--------------", "0 - Crib Total"}));
    EXPECT_EQ(table->findChild<QLabel*>("label_final2")->text(), "Viva");
    EXPECT_EQ(table->findChild<QLabel*>("label_finalscore2")->text(), "Score: 12");
    EXPECT_EQ(table->findChild<QLabel*>("label_final5")->text(), "Crib Hand");
    EXPECT_EQ(label("label_score", 2)->text(), "12");
    // A press on a section's points opens them into the cards' combinations, and back.
    auto* list2 = table->findChild<QListWidget*>("listbox_final2");
    EXPECT_TRUE(list2->toolTip().contains("fifteen two, fifteen four, and a run of three is seven"))
        << list2->toolTip().toStdString();
    // A press on the first line expands the section into its card combinations, three lines ending
    // in a run. A second press collapses it back to the summary.
    emit list2->itemClicked(list2->item(0));
    EXPECT_EQ(items(2).size(), 3);
    EXPECT_TRUE(items(2).last().startsWith("run:")) << items(2).join(" | ").toStdString();
    emit list2->itemClicked(list2->item(0));
    EXPECT_EQ(items(2).last(), "6 - Hand Total");
    auto* done = table->findChild<QAbstractButton*>("button_done");
    done->click();
    EXPECT_EQ(sent.last(), "CMD_clickdone+1+\xff");
    // Only the next round's start hides the panel; pressing Done just sends clickdone.
    feed("CMD_startround+");
    EXPECT_FALSE(panel->isVisibleTo(table.get()));
}

TEST_F(TableTest, ANewGameLeavesNothingOfTheLastOnTheBoard) {
    login(1);
    feed("CMD_startgame+You+1+1+");
    feed("CMD_mycards+1+6+1+1+2+2+3+3+4+4+5+5+6+6");
    feed("CMD_playergive+1+1+1+");
    // Picks a card directly through the game object, so the final check can prove that the new
    // game clears the pick.
    table->session().game().cardimagesMouseDown(1, true);
    feed("CMD_turnover+20+0+1+0+3+0+");
    feed("CMD_playcard+2+1+1+13+10+");
    feed("CMD_hegoes+2+");
    feed("CMD_final+0+");
    feed("CMD_endscore+1+2+12+4+0+6+4+2+0+0+0+2+16+30+49+22+");
    // Everything below must be wiped by this second startgame alone, after a round reached the
    // show.
    feed("CMD_startgame+You+1+3+");
    for (int pos = 1; pos <= 6; ++pos)
        EXPECT_EQ(control("card", pos), nullptr) << pos;
    EXPECT_EQ(table->findChild<QLabel*>("image_played")->width(), 0);
    EXPECT_TRUE(table->findChild<QLabel*>("image_turnover")->pixmap().isNull());
    EXPECT_FALSE(table->findChild<QWidget*>("panel_final")->isVisibleTo(table.get()));
    EXPECT_TRUE(table->findChild<QLabel*>("label_final2")->text().isEmpty());
    for (int s = 1; s <= 4; ++s) {
        EXPECT_FALSE(control("image_go", s)->isVisibleTo(table.get())) << s;
        EXPECT_FALSE(control("image_turn", s)->isVisibleTo(table.get())) << s;
        EXPECT_FALSE(control("image_dealer", s)->isVisibleTo(table.get())) << s;
    }
    EXPECT_EQ(table->session().state().hand().pick1(), 0);
}

TEST_F(TableTest, TheHandTakesTheKeysWhenThePlayerMustActButNotFromATypedChatLine) {
    // The window must be active, or no widget reports focus and every hasFocus check would fail.
    table->show();
    table->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(table.get()));
    login(1);
    feed("CMD_startgame+You+1+1+");
    QWidget* hand = table->findChild<QWidget*>("hand");
    QLineEdit* entry = table->chat()->entry();
    EXPECT_TRUE(hand->hasFocus()) << "a new game gives the hand the keys";
    QTest::keyClick(hand, Qt::Key_Tab);
    EXPECT_TRUE(entry->hasFocus()) << "Tab goes to the chat line";
    // The text starts with a digit. If the hand took the keys here, the 3 would pick a card
    // instead of being typed.
    QTest::keyClicks(entry, "3 of us");
    feed("CMD_mycards+1+6+1+1+2+2+3+3+4+4+5+5+6+6");
    feed("CMD_playergive+1+1+1+");
    EXPECT_TRUE(entry->hasFocus()) << "a chat line being typed keeps the keys";
    EXPECT_EQ(entry->text(), "3 of us");
    QTest::keyClick(entry, Qt::Key_Escape);
    EXPECT_TRUE(hand->hasFocus());
    QTest::keyClick(hand, Qt::Key_Tab);
    QTest::keyClick(entry, Qt::Key_Tab);
    EXPECT_TRUE(hand->hasFocus()) << "and Tab comes back";
    // Emptying the chat line is what lets needtwo move the keys back to the hand.
    entry->clear();
    entry->setFocus();
    feed("CMD_needtwo+1+");
    EXPECT_TRUE(hand->hasFocus())
        << "an empty chat line gives the keys back when the player must act";
}

// A person at the table: plays whatever the table lets him, by mouse or by keys.
class Player {
  public:
    Player(Tchat& table, bool keys) : table_(table), keys_(keys) {}
    // One look at the table; true when something was pressed.
    bool act() {
        // Checks run in a fixed order: the show's Done first, then nothing unless it is this
        // seat's turn to pick, then a play or a discard.
        const TableState& st = table_.state();
        if (st.over()) return false;
        BoardView& board = table_.board();
        // doneSent_ stops Done from being pressed on every look while the panel stays open. It is
        // cleared once the panel hides, so the next show is answered again.
        if (st.showVisible() && st.doneSeat() == st.myseat() && !doneSent_) {
            doneSent_ = true;
            press(board.show()->doneButton(), Qt::Key_Return);
            return true;
        }
        if (!st.showVisible()) doneSent_ = false;
        if (!st.picking() || st.turnseat() != st.myseat()) return false;
        const QList<CardControl*> hand = board.hand()->cardsInSlotOrder();
        if (st.phase() == cards::kPlay) {
            // Plays the leftmost card that keeps the running total at 31 or below. When none fits,
            // it presses nothing and returns false.
            for (int i = 0; i < hand.size(); ++i)
                if (st.running() + cards::countValue(hand[i]->card()) <= 31) {
                    pressCard(hand, i);
                    return true;
                }
            return false;
        }
        // Picks the first one or two cards from the left, by phase. A card already raised is
        // skipped, so a second look does not press it again, and OK is pressed after.
        const int need = st.phase() == cards::kDiscardTwo ? 2 : 1;
        for (int i = 0; i < need && i < hand.size(); ++i)
            if (hand[i]->y() != HandView::kRaised) pressCard(hand, i);
        press(board.okButton(), Qt::Key_Return);
        return true;
    }

  private:
    void pressCard(const QList<CardControl*>& cards, int i) {
        if (keys_)
            QTest::keyClick(table_.board().hand(), Qt::Key(Qt::Key_1 + i));
        else
            QTest::mouseClick(cards[i], Qt::LeftButton);
    }
    void press(QAbstractButton* button, Qt::Key key) {
        if (keys_)
            QTest::keyClick(table_.board().hand(), key);
        else if (button->isVisible())
            QTest::mouseClick(button, Qt::LeftButton);
    }
    Tchat& table_;
    bool keys_;
    bool doneSent_ = false;
};

struct WholeGame {
    int type;
    bool keys;
};

class WholeGameTest : public ::testing::TestWithParam<WholeGame> {};

TEST_P(WholeGameTest, APersonPlaysToTheEndAndTheTallyCountsIt) {
    QStringList errors;
    guard::setReporter([&](const QString& t) { errors << t; });
    QTemporaryDir dir;
    TServer server;
    // The seed differs for each parameter pair but stays fixed from run to run, so each game deals
    // the same cards every time.
    server.rng().seed(GetParam().type * 7 + GetParam().keys);
    Tchat table(TableSetup{{}, &server, QStringLiteral("0"), 0});
    table.setComputerSpeed(2);
    Ttallylist tally(dir.filePath("Cribbagetally.tld"));
    // The tally reads the names shown at all four seats and this table's seat, with the seat count
    // fixed at 4.
    tally.setSeatSource([&table] {
        Tally::Seats seats;
        for (int s = 1; s <= 4; ++s)
            seats.names << table.state().shownName(s);
        seats.myseat = table.state().myseat();
        seats.seatcount = 4;
        return seats;
    });
    table.setTallyRecorder([&](const QString& w, const QString& p) { tally.addgame(w, p); });
    table.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return table.state().connected(); }, 5000));
    // The game type comes from the parameter: 1 for two players and 4 for partners, as the
    // instance names show.
    table.session().send("CMD_startgame+You+1+" + QByteArray::number(GetParam().type) + "+\xff");

    Player player(table, GetParam().keys);
    QLabel* status = table.findChild<QLabel*>("label_status");
    // Each poll lets the player look once and press at most one thing, until the status reports a
    // win in either capitalisation or 120 seconds pass.
    const bool ended = QTest::qWaitFor(
        [&] {
            player.act();
            return status->text().endsWith("Won the Game!") ||
                   status->text().endsWith("won the Game!");
        },
        120000);
    ASSERT_TRUE(ended) << status->text().toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    Tally counted;
    counted.readFile(dir.filePath("Cribbagetally.tld"));
    // Cell (1, 0) of the tally file must read 1, so the finished game was counted exactly once.
    EXPECT_EQ(counted.cell(1, 0), "1") << "one game in the tally file";
    guard::setReporter(nullptr);
}

INSTANTIATE_TEST_SUITE_P(SoloGames, WholeGameTest,
                         ::testing::Values(WholeGame{1, false}, WholeGame{4, true}),
                         [](const auto& info) {
                             return std::string(info.param.keys ? "Keyboard" : "Mouse") +
                                    (info.param.type == 1 ? "TwoPlayers" : "Partners");
                         });

} // namespace
