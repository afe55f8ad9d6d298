#pragma once
// The jump from a line of a query window to its voucher in the voucher window.
#include <string>

class QWidget;

namespace vorlan::shell { struct Sesion; }

namespace vorlan::app {

class Anfitrion;

// What a jump to a voucher does with a line of another period than the processing one: make it
// the processing period (through the one change of period), or refuse the jump.
enum class PoliticaMes { Cambiar, Rechazar };

// The jump from a line of a query window to its voucher: the voucher key (type and number) and
// the line's period "01".."14". The period follows the policy: a switch goes through the one change
// of period, which closes the period-bound windows but `llamador` (the query window that jumps) and
// opens the voucher window again on the new period. Then the voucher window is opened as its command
// opens it, put back on its list page, its list goes to the voucher and, when its "Modificar" button
// is enabled for the user, the voucher is opened on the modify page. True when the list shows the
// voucher; false when the key or the period is empty or no period, the period did not change, the
// jump was refused, the voucher window did not open or the voucher is not in its list (the refusal
// and the missing voucher told to the user).
bool SaltarAlVoucher(shell::Sesion& s, Anfitrion& principal, const std::string& claveVoucher, const std::string& mes,
                     PoliticaMes politica, const QWidget* llamador = nullptr);

// A list window opened as its command `comando` opens it, put back on its list page, its list
// moved to the row whose key (first column) equals `clave` and, when its "Modificar" button is
// enabled for the user, that record opened on the modify page. True when the list shows the
// record; false when the window did not open, takes no such jump, or the key is not in its list
// (told to the user; nothing is opened for change).
bool AbrirEnLista(Anfitrion& principal, const std::string& comando, const std::string& clave);

} // namespace vorlan::app
