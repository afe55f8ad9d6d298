#pragma once
// Unexpected errors and lock conflicts. Several workstations may write the same files: a lock
// conflict (3197, 3260) is waited out and the failed statement run again.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "db/error.h"

namespace vorlan::shell {

// The error-report object of the session: the class form of the lock rule.
class clsControldeErrores {
public:
    // 0: a lock conflict, the wait is over, run the statement again; 1: the error was shown.
    std::int16_t ControldeErrores(int numero, const std::string& descripcion);
    bool ShowMsgQuestion(const std::string& texto);
    bool ShowMsgError(const std::string& texto);
};

} // namespace vorlan::shell

namespace vorlan::app {

// A lock conflict the user chose not to retry: the question was the message, so whoever catches it
// shows no second box (MostrarError).
class BloqueoAbandonado : public db::DbError {
public:
    explicit BloqueoAbandonado(const db::DbError& e) : db::DbError(e) {}
};

// A failure the user has already been shown (or a question about it already answered): whoever
// catches it shows no second box.
class FallaMostrada : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Shows a caught error in the error box ("Error:" and its description); nothing for a lock
// conflict the user already declined to retry.
void MostrarError(const std::exception& e);

// The lock-conflict rule of one run of a routine: the attempt counter is shared by all the
// statements of the run.
class ReintentoPorBloqueo {
public:
    enum class Decision { Reintentar, Abandonar };
    // Called with a failed statement's error; Reintentar after the wait, Abandonar otherwise.
    // A number that is not a lock conflict gives Abandonar without a box: the caller reports it.
    Decision operator()(int numero, const std::string& descripcion);
    std::int16_t intentos() const { return intentos_; }
    // True once the user answered No to the retry question.
    bool rechazado() const { return rechazado_; }

    // Runs f, retrying it under the rule; rethrows what the rule gives up on.
    template <class F> auto ejecutar(F&& f) -> decltype(f());

    // Yields to the event loop; replaceable by tests.
    static std::function<void()> ceder;

    // How long a run of conflicts is waited out quietly before the question: after the three
    // short waits, further conflicts are retried with a growing real wait (yielding to the event
    // loop meanwhile) until this much time has passed since the run's first conflict. Several
    // workstations committing many short transactions leave a writer waiting longer than one
    // engine wait, which is no queue. From VORLAN_ESPERA_BLOQUEO_MS when set (milliseconds),
    // else 8 seconds; 0 asks at the fourth conflict.
    static std::chrono::milliseconds paciencia();
    static void paciencia(std::chrono::milliseconds valor);

private:
    std::int16_t intentos_ = 0;
    bool rechazado_ = false;
    int esperasLargas_ = 0;
    std::optional<std::chrono::steady_clock::time_point> primero_;
};

// A pseudo-random fraction in [0, 1).
double FraccionAzar();
// Wait count for an attempt: floor(r * 3000 + 1000) * a^2.
std::int32_t CuentaEspera(double r, int intento);

} // namespace vorlan::app

#include "db/error.h"

template <class F> auto vorlan::app::ReintentoPorBloqueo::ejecutar(F&& f) -> decltype(f()) {
    for (;;) {
        try {
            return f();
        } catch (const db::DbError& e) {
            if ((*this)(e.code(), e.what()) == Decision::Abandonar) {
                if (rechazado_) throw BloqueoAbandonado(e);
                throw;
            }
        }
    }
}
