// Click to drawn: from a press on one of the player's cards to that card shown
// in the played-cards strip of the same table, with the host in the process
// and the computer players at full speed. Manual time per press; the waits for
// the player's turn (discards, the show, new games) are not timed.
#include "boardview.h"
#include "cards.h"
#include "guard.h"
#include "handview.h"
#include "server.h"
#include "tchat.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

// Plays until it is the player's turn in the play with a card that fits; false on timeout.
bool untilMyPlay(Tchat& table, int& fitting) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        const TableState& st = table.state();
        if (st.over()) {
            table.session().send("CMD_startgame+You+1+1+\xff");
            QTest::qWait(20);
            continue;
        }
        if (st.showVisible() && st.doneSeat() == st.myseat()) table.session().game().button_doneClick();
        if (!st.picking() || st.turnseat() != st.myseat()) continue;
        const QList<CardControl*> hand = table.board().hand()->cardsInSlotOrder();
        if (st.phase() != cards::kPlay) {
            for (int i = 0; i < (st.phase() == cards::kDiscardTwo ? 2 : 1); ++i)
                if (hand[i]->y() != HandView::kRaised) QTest::mouseClick(hand[i], Qt::LeftButton);
            table.session().game().button_okClick();
            continue;
        }
        for (int i = 0; i < hand.size(); ++i)
            if (st.running() + cards::countValue(hand[i]->card()) <= 31) {
                fitting = i;
                return true;
            }
    }
    return false;
}

void BM_ClickToDrawn(benchmark::State& state) {
    guard::setReporter([](const QString&) {});
    TServer server;
    server.rng().seed(11);
    Tchat table(TableSetup{{}, &server, QStringLiteral("0"), 0});
    table.setComputerSpeed(1);
    table.show();
    while (!table.state().connected())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    table.session().send("CMD_startgame+You+1+1+\xff");
    for (auto _ : state) {
        int i = 0;
        if (!untilMyPlay(table, i)) {
            state.SkipWithError("no turn to play came");
            break;
        }
        CardControl* card = table.board().hand()->cardsInSlotOrder()[i];
        QElapsedTimer t;
        t.start();
        QTest::mouseClick(card, Qt::LeftButton);
        const int laid = card->card();
        while (!table.state().strip().contains(laid) && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_ClickToDrawn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(40);

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
