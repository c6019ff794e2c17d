// The hosting player's controls: the seat pop-up never offers one's own seat,
// removing a player or spectator asks once, and Start Game asks only over a
// running game.
#include "tablefixture.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>

namespace {

// Matches the action text exactly and returns null when no action has that text.
QAction* menuAction(QMenu* menu, const char* text) {
    for (QAction* a : menu->actions())
        if (a->text() == QLatin1String(text)) return a;
    return nullptr;
}

TEST_F(TableTest, TheSeatPopupNeverOffersToRemoveTheOwnSeat) {
    login(1);
    table->session().state().setHost(true);
    QAction* remove = menuAction(table->seatMenu(), "Remove From Game");
    // Seat 1 is this player's own seat. Coming back to it after seat 3 checks that Remove is
    // hidden again rather than left showing from the last pop-up.
    for (int seat : {1, 3, 1}) {
        SCOPED_TRACE(seat);
        emit label("label_playername", seat)->customContextMenuRequested(QPoint(2, 2));
        EXPECT_TRUE(table->seatMenu()->isVisible());
        EXPECT_EQ(remove->isVisible(), seat != 1);
        table->seatMenu()->hide();
    }
    // A direct call for the own seat must neither ask nor send.
    table->kickhim(1);
    EXPECT_TRUE(sent.isEmpty()) << "one's own seat is never removed";
    EXPECT_TRUE(questions.isEmpty());
}

TEST_F(TableTest, RemoveFromGameAsksOnceAndSendsOnlyOnYes) {
    struct Case {
        bool fromSpyList, yes;
    } cases[] = {{false, true}, {false, false}, {true, true}, {true, false}};
    login(1);
    table->session().state().setHost(true);
    spy->setHosting(true);
    // Bob takes seat 3 and Sue joins as spectator 6; the kick messages carry those numbers.
    feed("CMD_newplayerinfo+3+Bob");
    feed("CMD_newplayerinfo+6+Sue");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fromSpyList ? "spectator list" : "seat pop-up") +
                     (c.yes ? ", yes" : ", no"));
        sent.clear();
        questions.clear();
        answer = c.yes;
        if (c.fromSpyList) {
            // Selects Sue's row by looking up her entry, so the spectator list's action has
            // someone chosen.
            spy->list()->setCurrentRow(spy->entries().indexOf(Tspylist::entry(6, "Sue")));
            spy->removeAction()->trigger();
        } else {
            table->setPopupSeat(3);
            menuAction(table->seatMenu(), "Remove From Game")->trigger();
        }
        const QString who = c.fromSpyList ? "Sue" : "Bob";
        EXPECT_EQ(questions, QStringList{"Remove " + who + " from the game?"});
        const QByteArray kick = c.fromSpyList ? "CMD_kickhim+1+6+\xff" : "CMD_kickhim+1+3+\xff";
        EXPECT_EQ(sent, c.yes ? QList<QByteArray>{kick} : QList<QByteArray>{});
    }
}

// The cases run in order and share one table, so each one depends on the state the ones before it
// left.
TEST_F(TableTest, StartGameAsksOnlyWhileAGameRuns) {
    int opened = 0;
    table->setGameStartOpener([&] { ++opened; });
    login(1);
    struct Case {
        const char* when;
        bool yes, asks, opens;
    } cases[] = {
        {"before any game", false, false, true},
        {"while a game runs", false, true, false},
        {"while a game runs", true, true, true},
        {"after a game was won", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.when) + (c.yes ? ", yes" : ", no"));
        // A game type of 0 means no game has begun, so startgame is fed only for the first "while
        // a game runs" case; the second reuses that game.
        if (QLatin1String(c.when) == QLatin1String("while a game runs") &&
            table->state().gametype() == 0)
            feed("CMD_startgame+You+1+1+");
        if (QLatin1String(c.when) == QLatin1String("after a game was won"))
            table->session().state().setOver(true);
        questions.clear();
        opened = 0;
        answer = c.yes;
        table->startGameAction()->trigger();
        EXPECT_EQ(questions.size(), c.asks ? 1 : 0);
        if (c.asks) {
            EXPECT_EQ(questions.value(0), "A game is running. Start a new game?");
        }
        EXPECT_EQ(opened, c.opens ? 1 : 0);
    }
}

} // namespace
