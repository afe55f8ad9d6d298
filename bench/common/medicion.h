#pragma once
// The benchmarks' clock: seconds since a moment, the process's CPU seconds, and the median of
// three runs of a step; and the process's memory figures.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace vorlan::bench {

using Reloj = std::chrono::steady_clock;

inline double segundos(Reloj::time_point desde) { return std::chrono::duration<double>(Reloj::now() - desde).count(); }

// The process's CPU time so far (user + system), in seconds: on a machine shared with other work
// it counts what the step itself does.
inline double segundosCpu() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    const auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

// A step's clock and CPU seconds, each the median of three runs; `preparar`, when given, runs
// before each run, untimed.
struct Medida {
    double reloj = 0, cpu = 0;
};

inline Medida medir(const std::function<void()>& paso, const std::function<void()>& preparar = {}) {
    std::vector<double> t, c;
    for (int i = 0; i < 3; ++i) {
        if (preparar) preparar();
        const auto t0 = Reloj::now();
        const double c0 = segundosCpu();
        paso();
        t.push_back(segundos(t0));
        c.push_back(segundosCpu() - c0);
    }
    std::sort(t.begin(), t.end());
    std::sort(c.begin(), c.end());
    return {t[1], c[1]};
}

inline double mediana(const std::function<void()>& paso, const std::function<void()>& preparar = {}) {
    return medir(paso, preparar).reloj;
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
