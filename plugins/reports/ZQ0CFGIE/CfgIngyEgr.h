#pragma once
// ZQ0CFGIE: the configurator of the income and expense register's lists ("ZQ0CFGIE.CfgIngyEgr"),
// run from the register's configuration button. The action shows frmCnfgIngyEgr modally.
#include "Plugins.h"

namespace vorlan::plugins {

class CfgIngyEgr : public common::ComandoPlugin {
public:
    void Execute() override { CfgIngyEgr_Execute(); }
    void CfgIngyEgr_Execute();
};

void registrarZQ0CFGIE(common::RegistroPlugins& registro);

} // namespace vorlan::plugins
