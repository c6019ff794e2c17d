// Microseconds to append one line to a shown chat pane that already holds
// `lines` lines (the pane has no line limit), and to find the link under the
// pointer on its last line.
#include "chatpane.h"

#include <QApplication>
#include <QTextBlock>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

void fill(chat::ChatPane& pane, int lines) {
    for (int i = 0; i < lines; ++i)
        pane.addlinetochat(QStringLiteral("Sam chats: line %1 with www.example.com in it").arg(i),
                           chat::kSystemColour);
}

void BM_addline(benchmark::State& state) {
    chat::ChatPane pane;
    pane.resize(250, 300);
    pane.show();
    fill(pane, int(state.range(0)));
    for (auto _ : state)
        pane.addlinetochat(QStringLiteral("Viva says: Good One!"), chat::kSystemColour);
    state.SetLabel(std::to_string(pane.document()->blockCount()) + " blocks at the end");
}
BENCHMARK(BM_addline)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_linkAt(benchmark::State& state) {
    chat::ChatPane pane;
    pane.resize(250, 300);
    pane.show();
    fill(pane, int(state.range(0)));
    QTextCursor c(pane.document()->lastBlock().previous());
    c.movePosition(QTextCursor::EndOfBlock);
    c.movePosition(QTextCursor::PreviousCharacter, QTextCursor::MoveAnchor, 8);
    const QPoint at = pane.cursorRect(c).center();
    if (!pane.linkAt(at)) state.SkipWithError("no link under the point");
    for (auto _ : state)
        benchmark::DoNotOptimize(pane.linkAt(at));
}
BENCHMARK(BM_linkAt)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
