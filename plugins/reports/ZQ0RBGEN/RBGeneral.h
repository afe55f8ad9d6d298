#pragma once
// ZQ0RBGEN: the balance sheet (command "Formato_3_1"). Its action shows the dialog
// "Balance General" modally over the main window and returns when it has closed.
#include "Plugins.h"

namespace vorlan::plugins {

class RBGeneral : public common::ComandoPlugin {
public:
    void Execute() override { RBGeneral_Execute(); }
    void RBGeneral_Execute();
};

void registrarZQ0RBGEN(common::RegistroPlugins& registro);

} // namespace vorlan::plugins
