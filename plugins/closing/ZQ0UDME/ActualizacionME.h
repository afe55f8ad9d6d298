#pragma once
// ZQ0UDME: the month's exchange difference (command plug-in "ZQ0UDME.ActualizacionME"). The
// action opens the window frmUpdateME over the owner NewHDC, modally, when its opening checks
// pass, and returns when it has closed.
#include "Plugins.h"

namespace vorlan::plugins {

inline constexpr const char* kClaseActualizacionME = "ZQ0UDME.ActualizacionME";

class ActualizacionME : public common::ComandoPlugin {
public:
    void Execute() override { ActualizacionME_Execute(); }
    void ActualizacionME_Execute();
};

void registrarZQ0UDME(common::RegistroPlugins& registro);

} // namespace vorlan::plugins
