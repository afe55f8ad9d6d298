#pragma once
// ZQ0RDTOU: the expense budget detail. The action shows the options dialog frmRDetalledeEgresos
// modally over the main window.
#include "Plugins.h"

namespace vorlan::plugins {

class RDetalledeEgresos : public common::ComandoPlugin {
public:
    void Execute() override { RDetalledeEgresos_Execute(); }
    void RDetalledeEgresos_Execute();
};

void registrarZQ0RDTOU(common::RegistroPlugins& registro);

} // namespace vorlan::plugins
