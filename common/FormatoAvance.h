#pragma once
// The caller's side of a long build: the window that hands itself to a generator shows a progress
// bar ("Flood") while the build runs and its percentage. The generators know the window only
// through this interface; a caller without a window passes none.
#include <chrono>

namespace vorlan::common {

class FormatoAvance {
public:
    virtual ~FormatoAvance() = default;
    // Shows the progress bar when a build starts, hides it when the build ends (on every path).
    virtual void MostrarFlood(bool visible) = 0;
    // Sets the bar to the whole part of the percentage, shows it followed by "%" and lets the
    // window repaint.
    virtual void ShowFlood(double porcentaje) = 0;
};

// The pace of a progress report: at most one every 100 ms, besides those that must always show
// (the first and the last), so that a window repaints at a pace a person can follow.
class RitmoAvance {
public:
    // Whether to report now; a report made is counted from now.
    bool Toca(bool siempre) {
        const auto ahora = std::chrono::steady_clock::now();
        if (!siempre && ahora - ultimo_ < std::chrono::milliseconds(100)) return false;
        ultimo_ = ahora;
        return true;
    }

private:
    std::chrono::steady_clock::time_point ultimo_{};
};

// A build's progress as the generators report it: the bar shown on construction and hidden on
// destruction (so an error hides it too), the percentage passed on at most every 100 ms, and
// always at 100. A null window makes every call a no-op.
class AvanceGenerador {
public:
    explicit AvanceGenerador(FormatoAvance* formato) : formato_(formato) {
        if (formato_) formato_->MostrarFlood(true);
    }
    ~AvanceGenerador() {
        if (formato_) formato_->MostrarFlood(false);
    }
    AvanceGenerador(const AvanceGenerador&) = delete;
    AvanceGenerador& operator=(const AvanceGenerador&) = delete;

    // Reports hecho of total (nothing when total is not positive).
    void Paso(long long hecho, long long total) {
        if (!formato_ || total <= 0 || !ritmo_.Toca(hecho >= total)) return;
        formato_->ShowFlood(static_cast<double>(hecho) * 100.0 / static_cast<double>(total));
    }

private:
    FormatoAvance* formato_;
    RitmoAvance ritmo_;
};

}   // namespace vorlan::common
