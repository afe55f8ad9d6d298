#pragma once
// ZQ0RDTIN: the income budget detail. The action shows the options dialog frmRDetalledeIngresos
// modally over the main window.
#include "Plugins.h"

namespace vorlan::plugins {

class RDetalledeIngresos : public common::ComandoPlugin {
public:
    void Execute() override { RDetalledeIngresos_Execute(); }
    void RDetalledeIngresos_Execute();
};

void registrarZQ0RDTIN(common::RegistroPlugins& registro);

} // namespace vorlan::plugins
