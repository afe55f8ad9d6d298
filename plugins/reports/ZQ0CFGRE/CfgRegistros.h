#pragma once
// ZQ0CFGRE: the register column configurator (command plug-in "ZQ0CFGRE.CfgRegistros"). Its
// callers, the register queries and the register reports, hand it the session values with the
// register's code in tsCodigo ("06", "10" ...), its name in tsTipo ("Compras", "Ventas" ...)
// and the owner window in NewHDC; the action shows the configurator's window modally and
// returns when it has closed.
#include "Plugins.h"

namespace vorlan::plugins {

inline constexpr const char* kClaseCfgRegistros = "ZQ0CFGRE.CfgRegistros";

class CfgRegistros : public common::ComandoPlugin {
public:
    void Execute() override { CfgRegistro_Execute(); }
    // Opens the window on the code's configuration; a window that cannot be opened (no company
    // or work database, a year that is not four digits) is told.
    void CfgRegistro_Execute();
};

void registrarZQ0CFGRE(common::RegistroPlugins& registro);

} // namespace vorlan::plugins
