#ifndef CV_BENCH_BENCHREPORT_H
#define CV_BENCH_BENCHREPORT_H

// What the drawing benchmarks report: bytes drawn per iteration and, as
// "vs_memcpy", the drawer's bytes per second over those of a memcpy of the
// same size (1 = as fast as the copy; 0.25 = four times its time).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// Seconds per byte of a memcpy over a buffer of the given size.
inline double memcpySecondsPerByte(size_t bytes)
{
    std::vector<unsigned short> a(bytes / 2 + 1, 1), b(bytes / 2 + 1, 2);
    const int reps = 2000;
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; ++i) {
        std::memcpy(b.data(), a.data(), bytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(t1 - t0).count() / reps / static_cast<double>(bytes);
}

inline void reportDrawnBytes(benchmark::State &state, double bytes)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["vs_memcpy"] = benchmark::Counter(
        bytes * memcpySecondsPerByte(static_cast<size_t>(bytes)), benchmark::Counter::kIsIterationInvariantRate);
}

#endif
