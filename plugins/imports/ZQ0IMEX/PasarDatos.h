#pragma once
// ZQ0IMEX: the copy of vouchers from another file of the company's year (command plug-in
// "ZQ0IMEX.PasarDatos", command "CopiarDB"). The action opens the window frmPasarDatos over the
// owner NewHDC, modally, and returns when it has closed.
#include "Plugins.h"

namespace vorlan::plugins {

inline constexpr const char* kClasePasarDatos = "ZQ0IMEX.PasarDatos";

class PasarDatos : public common::ComandoPlugin {
public:
    void Execute() override { PasarDatos_Execute(); }
    void PasarDatos_Execute();
};

void registrarZQ0IMEX(common::RegistroPlugins& registro);

} // namespace vorlan::plugins
