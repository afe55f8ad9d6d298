/*
 * Decides what happens after a database error: wait and retry on a lock conflict, or report it.
 * ReintentoPorBloqueo keeps its count and start time between calls, so one object should serve one
 * operation; it goes from short waits to longer timed ones and then asks the user.
 * ControldeErrores keeps no count and waits once per call. Waits pass through `ceder`, which lets
 * the event loop run.
 */
#include "ControlErrores.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <thread>

#include "Mensajes.h"
#include "db/error.h"
#include "db/mensajes.h"

namespace vorlan::app {
double FraccionAzar() {
    static std::mt19937 gen{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(gen);
}
namespace {
void esperar(std::int32_t vueltas) {
    for (std::int32_t i = 0; i < vueltas; ++i) ReintentoPorBloqueo::ceder();
}
} // namespace

// Called without a test, so a replacement must never be empty. processEvents can run other
// handlers in the middle of a wait, and they must cope with an operation still pending.
std::function<void()> ReintentoPorBloqueo::ceder = [] { QCoreApplication::processEvents(); };

// Counts turns of the event loop, not time. With r = 0.5 the base is 2500, and attempts 1, 2 and 3
// wait 2500, 10000 and 22500 turns.
std::int32_t CuentaEspera(double r, int intento) {
    auto base = static_cast<std::int32_t>(std::floor(r * 3000.0 + 1000.0));
    return base * intento * intento;
}

namespace {

std::chrono::milliseconds& pacienciaGuardada() {
    // The environment is read once, on first use. Only a whole text that is a number from 0 up is
    // taken; otherwise the patience is 8000 ms.
    static std::chrono::milliseconds valor = [] {
        if (const char* v = std::getenv("VORLAN_ESPERA_BLOQUEO_MS")) {
            char* fin = nullptr;
            const long long ms = std::strtoll(v, &fin, 10);
            if (fin != v && *fin == '\0' && ms >= 0) return std::chrono::milliseconds(ms);
        }
        return std::chrono::milliseconds(8000);
    }();
    return valor;
}

// A real wait of `ms` milliseconds that keeps yielding to the event loop.
void esperarTiempo(std::chrono::milliseconds ms) {
    const auto fin = std::chrono::steady_clock::now() + ms;
    for (;;) {
        // Yields before looking at the clock, so even a wait of 0 ms lets the event loop run once.
        // Sleeps of at most 10 ms keep the windows responding.
        ReintentoPorBloqueo::ceder();
        const auto ahora = std::chrono::steady_clock::now();
        if (ahora >= fin) return;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(fin - ahora, std::chrono::milliseconds(10)));
    }
}

} // namespace

std::chrono::milliseconds ReintentoPorBloqueo::paciencia() { return pacienciaGuardada(); }
void ReintentoPorBloqueo::paciencia(std::chrono::milliseconds valor) { pacienciaGuardada() = valor; }

ReintentoPorBloqueo::Decision ReintentoPorBloqueo::operator()(int numero, const std::string& descripcion) {
    if (!db::jet::isLockConflict(numero)) return Decision::Abandonar;
    const auto ahora = std::chrono::steady_clock::now();
    // The patience runs from the first conflict, so the three short waits use up part of it.
    if (!primero_) primero_ = ahora;
    ++intentos_;
    if (intentos_ > 3 && ahora - *primero_ < paciencia()) {
        // Still within the patience: a quiet wait growing from about 10 ms to about a third of a
        // second (often enough to find the file free between the others' transactions), random
        // so that the stations waiting do not retry together.
        const double base = 10.0 * static_cast<double>(1 << std::min(esperasLargas_++, 5));
        const auto ms = static_cast<long long>(base * (0.5 + FraccionAzar()));
        // Held at 3 so that the next conflict counts as the fourth again and comes back to the
        // test of the patience.
        intentos_ = 3;
        esperarTiempo(std::chrono::milliseconds(ms));
        return Decision::Reintentar;
    }
    if (intentos_ > 3) {
        // The condition alone: the engine's detail line stays out of the question.
        if (!MsgQuestion(db::mainLine(descripcion) + " ¿Desea reintentar?")) {
            rechazado_ = true;
            return Decision::Abandonar;
        }
        // A yes starts a new round: the shortest wait follows now, and patience and long waits
        // begin afresh.
        intentos_ = 1;
        esperasLargas_ = 0;
        primero_ = std::chrono::steady_clock::now();
    }
    ceder();
    esperar(CuentaEspera(FraccionAzar(), intentos_));
    return Decision::Reintentar;
}

void MostrarError(const std::exception& e) {
    // These two types and those derived from them are passed over without a message.
    if (dynamic_cast<const BloqueoAbandonado*>(&e) || dynamic_cast<const FallaMostrada*>(&e)) return;
    MsgRuntimeError(e.what());
}

} // namespace vorlan::app

namespace vorlan::shell {

// Answers 0 after waiting out a lock conflict, 1000 to 3999 turns, and 1 once another error has
// been shown. Any limit on repeating after a 0 is the caller's.
std::int16_t clsControldeErrores::ControldeErrores(int numero, const std::string& descripcion) {
    if (db::jet::isLockConflict(numero)) {
        app::ReintentoPorBloqueo::ceder();
        auto n = app::CuentaEspera(app::FraccionAzar(), 1);
        for (std::int32_t i = 0; i < n; ++i) app::ReintentoPorBloqueo::ceder();
        return 0;
    }
    ShowMsgError("Error:" + descripcion);
    return 1;
}

bool clsControldeErrores::ShowMsgQuestion(const std::string& texto) { return app::MsgQuestion(texto); }

bool clsControldeErrores::ShowMsgError(const std::string& texto) { return app::MsgError(texto); }

} // namespace vorlan::shell
