#pragma once
// ZQ0RINEG: the income and expense register ("IngyEgr"). The action shows the options dialog
// frmRIngresosEgresos modally over the main window and returns when it has closed.
#include "Plugins.h"

namespace vorlan::plugins {

class RIngresosEgresos : public common::ComandoPlugin {
public:
    void Execute() override { RIngresosEgresos_Execute(); }
    void RIngresosEgresos_Execute();
};

void registrarZQ0RINEG(common::RegistroPlugins& registro);

} // namespace vorlan::plugins
