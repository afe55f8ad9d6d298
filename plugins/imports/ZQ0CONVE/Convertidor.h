#pragma once
// ZQ0CONVE: the text journal importer (command plug-in "ZQ0CONVE.Convertidor", command
// "ImportarDatosExcel"). The action opens the window frmConvertidor over the owner NewHDC,
// modally, and returns when it has closed.
#include "Plugins.h"

namespace vorlan::plugins {

inline constexpr const char* kClaseConvertidor = "ZQ0CONVE.Convertidor";

class Convertidor : public common::ComandoPlugin {
public:
    void Execute() override { Convertidor_Execute(); }
    void Convertidor_Execute();
};

void registrarZQ0CONVE(common::RegistroPlugins& registro);

} // namespace vorlan::plugins
