#pragma once
// ZQ0RBCMP: the trial balance ("Formato_3_17"). The action shows the options dialog
// frmRBComprobacion modally over the main window and returns when it has closed.
#include "Plugins.h"

namespace vorlan::plugins {

class RBComprobacion : public common::ComandoPlugin {
public:
    void Execute() override { RBComprobacion_Execute(); }
    void RBComprobacion_Execute();
};

void registrarZQ0RBCMP(common::RegistroPlugins& registro);

} // namespace vorlan::plugins
