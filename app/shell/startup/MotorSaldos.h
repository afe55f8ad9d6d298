#pragma once
// The balance posting engine set up for the session's company-year: its levels, its balance,
// document, fixed-asset and budget tables, and the processing period. The one set-up of every
// window that posts or takes lines back in the open year.
#include <memory>

#include "ZQ0SACTB/UDSaldosCTB.h"
#include "session/Sesion.h"

namespace vorlan::shell {

void ConfigurarMotorSaldos(plugins::UDSaldosCTB& motor, Sesion& s);
std::unique_ptr<plugins::UDSaldosCTB> CrearMotorSaldos(Sesion& s);

} // namespace vorlan::shell
