#pragma once
// The jump from a line of a query window to its voucher in the voucher window.
#include <string>

namespace vorlan::shell { struct Sesion; }

namespace vorlan::app {

class Anfitrion;

// What a jump to a voucher does with a line of another period than the processing one: make it
// the processing period (through the one change of period), or refuse the jump.
enum class PoliticaMes { Cambiar, Rechazar };

// The jump from a line of a query window to its voucher: the voucher key (type and number) and
// the line's period "01".."14". The period follows the policy; then the voucher window is opened
// as its command opens it, its list goes to the voucher and the voucher is opened on the modify
// tab. True when the voucher is shown; false when the period did not change, the jump was refused
// or the voucher is not in the window's list (each of them told to the user).
bool SaltarAlVoucher(shell::Sesion& s, Anfitrion& principal, const std::string& claveVoucher, const std::string& mes,
                     PoliticaMes politica);

} // namespace vorlan::app
