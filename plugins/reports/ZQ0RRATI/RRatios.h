#pragma once
// ZQ0RRATI: the financial ratios ("IndicesFinancieros"). The action shows the ratios dialog
// frmRRATIOS modally over the main window and returns when it has closed.
#include "Plugins.h"

namespace vorlan::plugins {

class RRatios : public common::ComandoPlugin {
public:
    void Execute() override { RRatios_Execute(); }
    void RRatios_Execute();
};

void registrarZQ0RRATI(common::RegistroPlugins& registro);

} // namespace vorlan::plugins
