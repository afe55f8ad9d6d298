#pragma once
// The main window's command "Vouchers" (F11): the voucher-types window, one instance.
namespace vorlan::app {
class Anfitrion;
}
namespace vorlan::masters {
struct ServiciosMaestros;
}

namespace vorlan::vouchertypes {
// Registers the command on a main window, and the window's activation switches.
void RegistrarVouchers(app::Anfitrion& p, const masters::ServiciosMaestros& sv);
// Adds the registration to the program's start-up.
void RegistrarComandosVouchers();
}
