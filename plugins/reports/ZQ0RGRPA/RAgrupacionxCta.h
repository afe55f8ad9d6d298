#pragma once
// ZQ0RGRPA: how one income or cost account's journal lines of a date range spread over the
// grouping codes (command "SAgrupacion"). The action shows the options dialog
// frmRAgrupacionxCta modally over the main window.
#include "Plugins.h"

namespace vorlan::plugins {

class RAgrupacionxCta : public common::ComandoPlugin {
public:
    void Execute() override { RAgrupacionxCta_Execute(); }
    void RAgrupacionxCta_Execute();
};

void registrarZQ0RGRPA(common::RegistroPlugins& registro);

} // namespace vorlan::plugins
