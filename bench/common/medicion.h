#pragma once
// The benchmarks' clock: seconds since a moment, and the median of three runs of a step; and
// the process's memory figures.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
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

// A memory figure of /proc/self/status in kB ("VmRSS:", "VmHWM:"); -1 when it cannot be read.
inline long memoriaKb(const std::string& campo) {
    std::ifstream status("/proc/self/status");
    std::string linea;
    while (std::getline(status, linea))
        if (linea.rfind(campo, 0) == 0) return std::strtol(linea.c_str() + campo.size(), nullptr, 10);
    return -1;
}

} // namespace vorlan::bench
