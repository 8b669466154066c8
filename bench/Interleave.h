#pragma once
// Two workloads timed in turn on the same machine state (A, B, A, B, …): the median ratio of A's
// time to B's with its spread, which noisy machines leave far steadier than either time alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace qrb::bench {

inline double SecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[size_t(p * double(values.size() - 1) + 0.5)];
}

// Times A and B once each per iteration: the median ratio of A's time to B's, its spread (10th
// and 90th percentile), and the median milliseconds of each.
inline void Interleave(benchmark::State& state, const std::function<void()>& a, const std::function<void()>& b) {
    std::vector<double> ratios, timesA, timesB;
    for (auto _ : state) {
        const double ta = SecondsOf(a), tb = SecondsOf(b);
        ratios.push_back(ta / tb);
        timesA.push_back(ta * 1e3);
        timesB.push_back(tb * 1e3);
    }
    state.counters["ratio"] = Percentile(ratios, 0.5);
    state.counters["ratioP10"] = Percentile(ratios, 0.1);
    state.counters["ratioP90"] = Percentile(ratios, 0.9);
    state.counters["msA"] = Percentile(timesA, 0.5);
    state.counters["msB"] = Percentile(timesB, 0.5);
}

}  // namespace qrb::bench
