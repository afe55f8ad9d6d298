#pragma once
// ZQ0CIERE: the year closing (command plug-in "ZQ0CIERE.CierredelEjercicio", command key
// "AsientodeCierre"). The action shows the window CierredeAño modally over the session's owner
// window and returns when it has closed.
#include "Plugins.h"

namespace vorlan::plugins {

inline constexpr const char* kClaseCierredelEjercicio = "ZQ0CIERE.CierredelEjercicio";

class CierredelEjercicio : public common::ComandoPlugin {
public:
    void Execute() override { CierredelEjercicio_Execute(); }
    void CierredelEjercicio_Execute();
};

void registrarZQ0CIERE(common::RegistroPlugins& registro);

} // namespace vorlan::plugins
