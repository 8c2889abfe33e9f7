#ifndef CV_BENCH_BENCHCOMPARE_H
#define CV_BENCH_BENCHCOMPARE_H

// Our side against a baseline in one benchmark: each iteration runs both
// once (each returns its own time in seconds); the iteration time is ours,
// counter "ratio" = baseline time / our time (1.0: as fast as the baseline),
// and the bytes processed are the given bytes per iteration. Register the
// benchmark with UseManualTime().

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

template <class Ours, class Baseline>
void compareWithBaseline(benchmark::State &state, std::size_t bytesPerIteration, Ours ours, Baseline baseline)
{
    double oursTotal = 0, baseTotal = 0;
    for (auto _ : state) {
        double t = ours();
        state.SetIterationTime(t);
        oursTotal += t;
        baseTotal += baseline();
    }
    state.counters["ratio"] = baseTotal / oursTotal;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytesPerIteration));
}

#endif
