#pragma once
// The benchmarks' clock: seconds since a moment, and the median of three runs of a step.
#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace vorlan::bench {

using Reloj = std::chrono::steady_clock;

inline double segundos(Reloj::time_point desde) { return std::chrono::duration<double>(Reloj::now() - desde).count(); }

inline double mediana(const std::function<void()>& paso) {
    std::vector<double> t;
    for (int i = 0; i < 3; ++i) {
        const auto t0 = Reloj::now();
        paso();
        t.push_back(segundos(t0));
    }
    std::sort(t.begin(), t.end());
    return t[1];
}

} // namespace vorlan::bench
