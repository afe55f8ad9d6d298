/*
 * Fills the posting engine's settings from the session, either into an engine the caller already
 * has or into a new one that the caller then owns.
 */
#include "MotorSaldos.h"

#include "asientos/Transaccion.h"
#include "database/TablasEmpresa.h"

namespace vorlan::shell {

void ConfigurarMotorSaldos(plugins::UDSaldosCTB& motor, Sesion& s) {
    const auto& n = s.NivelesCuenta;
    const auto& a = s.ArchivosEmpresa;
    // The braces fill the settings by position, so the values must stay in the order
    // ConfigurarMotor's parameter type declares.
    asientos::ConfigurarMotor(motor, {&s.BaseEmpresa, n.Niveles, n.INiveles, n.ENiveles, n.LongitudCuenta,
                                      n.LongitudIngresos, n.LongitudEgresos, s.MesProceso, s.AnoProceso, a[tabla::Pl],
                                      a[tabla::Sa], a[tabla::Ex], a[tabla::SN], a[tabla::SE], a[tabla::AN], a[tabla::AE],
                                      a[tabla::El], a[tabla::Pr]});
}

std::unique_ptr<plugins::UDSaldosCTB> CrearMotorSaldos(Sesion& s) {
    auto motor = std::make_unique<plugins::UDSaldosCTB>();
    ConfigurarMotorSaldos(*motor, s);
    return motor;
}

} // namespace vorlan::shell
