#pragma once
// ZQ0RACTA: the account analysis of a range of accounts and periods ("reAnaCuentas", also the
// print of the account-analysis query window). The action shows the options dialog
// frmRAnalisisdeCuenta modally over the main window.
#include "Plugins.h"

namespace vorlan::plugins {

class RAnalisisdeCuenta : public common::ComandoPlugin {
public:
    void Execute() override { RAnalisisdeCuenta_Execute(); }
    void RAnalisisdeCuenta_Execute();
};

void registrarZQ0RACTA(common::RegistroPlugins& registro);

} // namespace vorlan::plugins
