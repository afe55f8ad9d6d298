#pragma once
// ZQ0RRESU: the statement of results ("reResultados"). The action shows the options dialog
// frmREstResultados modally over the main window and returns when it has closed.
#include "Plugins.h"

namespace vorlan::plugins {

class REstResultados : public common::ComandoPlugin {
public:
    void Execute() override { REstResultados_Execute(); }
    void REstResultados_Execute();
};

void registrarZQ0RRESU(common::RegistroPlugins& registro);

} // namespace vorlan::plugins
