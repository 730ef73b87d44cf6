// Each iteration's wall time in a benchmark whose iteration is one frame of
// work, reported as counters beside Google Benchmark's mean: "median_us" and
// "p90_us". A frame spread over several threads waits for the slowest one,
// so on a machine whose cores other programs (or the host of a virtual
// machine) take from time to time, the mean of a many-threaded frame swings
// with them while its median stays with the frame's own cost; a one-thread
// anchor reports the same counters, so the two compare alike.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

class FrameTimes
{
public:
    explicit FrameTimes(const benchmark::State& state) { m_Micros.reserve(size_t(state.max_iterations)); }

    // Runs one frame and keeps its wall time.
    template <class Frame>
    void Time(Frame&& frame)
    {
        const auto start = std::chrono::steady_clock::now();
        frame();
        const auto end = std::chrono::steady_clock::now();
        m_Micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }

    void Report(benchmark::State& state)
    {
        if (m_Micros.empty())
            return;
        std::sort(m_Micros.begin(), m_Micros.end());
        state.counters["median_us"] = m_Micros[m_Micros.size() / 2];
        state.counters["p90_us"] = m_Micros[m_Micros.size() * 9 / 10];
    }

private:
    std::vector<double> m_Micros;
};
