#include "ControlErrores.h"

#include <QCoreApplication>
#include <cmath>
#include <random>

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

std::function<void()> ReintentoPorBloqueo::ceder = [] { QCoreApplication::processEvents(); };

std::int32_t CuentaEspera(double r, int intento) {
    auto base = static_cast<std::int32_t>(std::floor(r * 3000.0 + 1000.0));
    return base * intento * intento;
}

ReintentoPorBloqueo::Decision ReintentoPorBloqueo::operator()(int numero, const std::string& descripcion) {
    if (!db::jet::isLockConflict(numero)) return Decision::Abandonar;
    ++intentos_;
    if (intentos_ > 3) {
        // The condition alone: the engine's detail line stays out of the question.
        if (!MsgQuestion(db::mainLine(descripcion) + " ¿Desea reintentar?")) {
            rechazado_ = true;
            return Decision::Abandonar;
        }
        intentos_ = 1;
    }
    ceder();
    esperar(CuentaEspera(FraccionAzar(), intentos_));
    return Decision::Reintentar;
}

void MostrarError(const std::exception& e) {
    if (dynamic_cast<const BloqueoAbandonado*>(&e)) return;
    MsgRuntimeError(e.what());
}

} // namespace vorlan::app

namespace vorlan::shell {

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
