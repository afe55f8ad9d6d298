#pragma once
// ZQ0RCMGR: the income side against the expense side of the groupings over a date range
// (command "ComparativodeAgrupacion"). The action shows the options dialog
// frmRComparativodeAgrupacion modally over the main window.
#include "Plugins.h"

namespace vorlan::plugins {

class RComparativodeAgrupacion : public common::ComandoPlugin {
public:
    void Execute() override { RComparativodeAgrupacion_Execute(); }
    void RComparativodeAgrupacion_Execute();
};

void registrarZQ0RCMGR(common::RegistroPlugins& registro);

} // namespace vorlan::plugins
