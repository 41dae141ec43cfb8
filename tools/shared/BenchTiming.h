#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

// The clock and the middle value the benchmarks report their figures with.
namespace BenchTiming
{
using Clock = std::chrono::steady_clock;

inline double msSince (Clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
}

inline double median (std::vector<double> v)
{
    std::sort (v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace BenchTiming
