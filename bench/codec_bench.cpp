// Codec throughput on 10 MB of generated text, both modes, packing and
// unpacking in memory. `codec_bench --write-text=FILE` writes the same text
// to FILE (for comparing with other compressors) and exits.
#include "lzrw1.h"

#include <QFile>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <cstring>

namespace {

// The generated text is built past this size and then cut back to exactly it.
constexpr qsizetype kTextSize = 10 * 1024 * 1024;

// A game log's worth of words and numbers, the kind of text the tally holds
// and a typical file the command packs.
const QByteArray& text() {
    // Built once on first use and shared by every benchmark and by --write-text; the fixed seed
    // gives the same bytes on every run.
    static const QByteArray data = [] {
        static const char* words[] = {
            "fifteen", "two",   "four", "six",    "and",   "a",     "pair",  "is",    "run",
            "of",      "three", "his",  "nobs",   "heels", "go",    "for",   "one",   "thirty",
            "crib",    "hand",  "cut",  "deal",   "Sam",   "Viva",  "Klick", "Kling", "wins",
            "the",     "game",  "to",   "points", "peg",   "score", "flush", "last"};
        QRandomGenerator gen(2024);
        QByteArray out;
        out.reserve(kTextSize + 64);
        while (out.size() < kTextSize) {
            // Each line holds 4 to 13 words, and about one word in six is followed by a number
            // from 0 to 120.
            const int n = int(gen.bounded(4, 14));
            for (int i = 0; i < n; ++i) {
                out += words[gen.bounded(int(std::size(words)))];
                out += gen.bounded(6) == 0 ? QByteArray::number(gen.bounded(121)) + ' '
                                           : QByteArray(" ");
            }
            out += "\r\n";
        }
        // The last line may overshoot, so truncate can cut it mid-word.
        out.truncate(kTextSize);
        return out;
    }();
    return data;
}

QByteArray run(const QByteArray& input, bool compress, TCompressMode mode) {
    return compress ? Tlzrw1::CompressBytes(input, mode) : Tlzrw1::DecompressBytes(input);
}

void Compress(benchmark::State& state, TCompressMode mode) {
    const QByteArray& input = text();
    qsizetype packed = 0;
    for (auto _ : state)
        packed = run(input, true, mode).size();
    state.SetBytesProcessed(state.iterations() * input.size());
    // Ratio of the last iteration's output to the input, in percent: 4 MiB packed from 10 MiB
    // reads 40.
    state.counters["ratio_pct"] = double(packed) * 100.0 / double(input.size());
}

void Decompress(benchmark::State& state, TCompressMode mode) {
    // Packed once, outside the timed loop; the timed calls only unpack, so the mode is unused
    // there.
    const QByteArray packed = run(text(), true, mode);
    for (auto _ : state)
        benchmark::DoNotOptimize(run(packed, false, mode));
    state.SetBytesProcessed(state.iterations() * text().size()); // bytes produced
}

BENCHMARK_CAPTURE(Compress, fast, TCompressMode::Fast)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decompress, fast, TCompressMode::Fast)->Unit(benchmark::kMillisecond);
// The good mode runs a fixed two iterations instead of a count the library picks.
BENCHMARK_CAPTURE(Compress, good, TCompressMode::Good)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(Decompress, good, TCompressMode::Good)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    const char* flag = "--write-text=";
    // The flag must be the only argument; whatever follows the equals sign is the file name.
    if (argc == 2 && std::strncmp(argv[1], flag, std::strlen(flag)) == 0) {
        QFile f(QString::fromLocal8Bit(argv[1] + std::strlen(flag)));
        // Exit status 0 only when the file opened and every byte was written.
        return f.open(QIODevice::WriteOnly) && f.write(text()) == text().size() ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
