// The discard hint on the window: offered while the player gives, opened by the
// button or H, its lines best first, a chosen line raised for OK, gone after.
#include "art_button.h"
#include "tablefixture.h"

#include <QAbstractButton>
#include <QTest>
#include <QTreeWidget>

namespace {

TEST_F(TableTest, TheHintListsTheDiscardsAndRaisesAChosenLine) {
    login(1);
    feed("CMD_startgame+You+1+1+");
    // 5♥ 5♦ J♠ Q♣ 2♠ 9♥.
    feed("CMD_mycards+1+6+1+31+2+18+3+50+4+12+5+41+6+35");
    auto* button = table->findChild<QAbstractButton*>("button_hint");
    auto* panel = table->findChild<QWidget*>("panel_hint");
    auto* list = table->findChild<QTreeWidget*>("list_hint");
    auto* ok = table->findChild<QAbstractButton*>("button_ok");
    QWidget* hand = table->findChild<QWidget*>("hand");
    ASSERT_TRUE(button && panel && list && ok && hand);
    EXPECT_FALSE(button->isVisibleTo(table.get())) << "no hint before the turn to give";
    QTest::keyClick(hand, Qt::Key_H);
    EXPECT_FALSE(panel->isVisibleTo(table.get()));

    feed("CMD_playergive+1+2+1+"); // seat 2 deals: their crib
    EXPECT_TRUE(button->isVisibleTo(table.get()));
    QTest::keyClick(hand, Qt::Key_H);
    ASSERT_TRUE(panel->isVisibleTo(table.get()));
    EXPECT_EQ(table->findChild<QLabel*>("label_hint")->text(),
              QStringLiteral("Hint \u2014 their crib: total = hand \u2212 crib"));
    ASSERT_EQ(list->topLevelItemCount(), 15);
    QTreeWidgetItem* best = list->topLevelItem(0);
    EXPECT_EQ(best->text(0), QStringLiteral("\u2605"));
    EXPECT_EQ(best->text(1), QStringLiteral("5\u2665 5\u2666 J\u2660 Q\u2663"));
    EXPECT_EQ(best->text(2), QStringLiteral("2\u2660 9\u2665"));
    EXPECT_EQ(best->text(3), "12.67");
    EXPECT_EQ(best->text(4), "4.24");
    EXPECT_EQ(best->text(5), "8.43");
    // Their crib counts against: the worst line keeps the Jack and Queen and gives the fives.
    QTreeWidgetItem* worst = list->topLevelItem(14);
    EXPECT_EQ(worst->text(2), QStringLiteral("5\u2665 5\u2666"));
    EXPECT_EQ(worst->text(5), QStringLiteral("\u22126.80"));
    for (int i = 1; i < 15; ++i)
        EXPECT_TRUE(list->topLevelItem(i)->text(0).isEmpty()) << i;

    // H closes, the button opens again.
    QTest::keyClick(hand, Qt::Key_H);
    EXPECT_FALSE(panel->isVisibleTo(table.get()));
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(panel->isVisibleTo(table.get()));

    // Choosing the worst line raises the two fives; nothing goes until OK.
    ASSERT_EQ(list->topLevelItemCount(), 15);
    best = list->topLevelItem(0); // listed afresh
    worst = list->topLevelItem(14);
    list->scrollToItem(worst);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(worst).center());
    EXPECT_EQ(control("card", 1)->y(), 332);
    EXPECT_EQ(control("card", 2)->y(), 332);
    EXPECT_EQ(control("card", 5)->y(), 336);
    EXPECT_TRUE(ok->isVisibleTo(table.get()));
    EXPECT_TRUE(sent.isEmpty());
    // Then the best: it replaces the pick.
    list->scrollToItem(best);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(best).center());
    EXPECT_EQ(control("card", 1)->y(), 336);
    EXPECT_EQ(control("card", 5)->y(), 332);
    EXPECT_EQ(control("card", 6)->y(), 332);
    EXPECT_TRUE(sent.isEmpty());

    // The keys stay with the hand: Down and Up walk the lines, Enter gives.
    QTest::keyClick(hand, Qt::Key_Down);
    EXPECT_EQ(list->currentItem(), list->topLevelItem(1));
    // The second line gives Q♣ 9♥.
    EXPECT_EQ(list->topLevelItem(1)->text(2), QStringLiteral("Q\u2663 9\u2665"));
    EXPECT_EQ(control("card", 4)->y(), 332);
    EXPECT_EQ(control("card", 5)->y(), 336);
    EXPECT_EQ(control("card", 6)->y(), 332);
    QTest::keyClick(hand, Qt::Key_Up);
    QTest::keyClick(hand, Qt::Key_Up);
    EXPECT_EQ(list->currentItem(), list->topLevelItem(0));
    EXPECT_EQ(control("card", 5)->y(), 332);
    EXPECT_EQ(control("card", 6)->y(), 332);
    EXPECT_TRUE(sent.isEmpty());
    QTest::keyClick(hand, Qt::Key_Return);
    EXPECT_EQ(sent, QList<QByteArray>{"CMD_sendcard+1+5+6+\xff"});
    EXPECT_FALSE(panel->isVisibleTo(table.get())) << "the discard is done";
    EXPECT_FALSE(button->isVisibleTo(table.get()));
    QTest::keyClick(hand, Qt::Key_H);
    EXPECT_FALSE(panel->isVisibleTo(table.get()));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace
