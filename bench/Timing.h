/*
 * Turns clock durations into seconds and takes medians of samples.
 */
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

// Wall-clock timing for the window benchmarks.
using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // Needs at least one value; of four, the third is taken.
    return values[values.size() / 2];
}
