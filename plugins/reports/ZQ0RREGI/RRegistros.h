#pragma once
// ZQ0RREGI: the register reports. The dispatcher creates RRegistros with the session values,
// the register kind (tcTipo, "01" to "10") and the configure right (tiAcceso), and runs its
// action: the register window for the kind, modal over the main window, from which the
// register is previewed, printed or exported. Kinds: Registros.h.
#include "Plugins.h"

namespace vorlan::plugins {

class RRegistros : public common::ComandoPlugin {
public:
    void Execute() override { RRegistros_Execute(); }
    // Loads the window, gives it the kind's name, title and voucher-type condition (none for an
    // unrecognised kind: the title stays "Registros"), shows it and returns when it has closed.
    void RRegistros_Execute();
};

void registrarZQ0RREGI(common::RegistroPlugins& registro);

} // namespace vorlan::plugins
