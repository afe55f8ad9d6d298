#pragma once
// The main window's command "Transacciones" (F5): opens the voucher window, one at a time.
namespace vorlan::app {
class Anfitrion;
}
namespace vorlan::shell {
struct Sesion;
}

namespace vorlan::vouchers {

// Adds the command to the shell's registrations; call once before start-up.
void RegistrarComandosTransacciones();
// Gives the main window's key "Transacciones" its opener over the session.
void RegistrarVentanaTransacciones(app::Anfitrion& p, shell::Sesion& s);

} // namespace vorlan::vouchers
