#pragma once
// ZQ0INDEX: the re-indexer (command plug-in "ZQ0INDEX.Indexado", command "utIndex"). It works
// on the company-year database the main program hands over (tdbEmpresa) with the models of the
// system database (tdb); the main program closes its second connection to the file before and
// reopens the company afterwards.
#include "Plugins.h"

namespace vorlan::plugins {

inline constexpr const char* kClaseIndexado = "ZQ0INDEX.Indexado";

class Indexado : public common::ComandoPlugin {
public:
    void Execute() override { Indexado_Execute(); }
    // Shows the window frmIndexado modally.
    void Indexado_Execute();
};

void registrarZQ0INDEX(common::RegistroPlugins& registro);

} // namespace vorlan::plugins
