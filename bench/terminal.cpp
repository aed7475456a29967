// The terminal's tokenizer on long lines: one pass, however many quoted words a line holds (the
// separator's look-ahead, run by a backtracking regex engine, would rescan the rest of the line at
// every space).
#include <benchmark/benchmark.h>

#include <string>

#include "component/software/Terminal.h"

namespace {

std::string Line(std::size_t length) {
    std::string line;
    while (line.size() < length) line += "say \"two words\" ";
    line.resize(length);
    return line;
}

void SplitCommand(benchmark::State& state) {
    const std::string line = Line(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(qx::component::software::Terminal::SplitCommand(line));
    state.SetBytesProcessed(state.iterations() * static_cast<long>(line.size()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(SplitCommand)->RangeMultiplier(10)->Range(100, 1000000)->Complexity();

}  // namespace

BENCHMARK_MAIN();
