#pragma once
// ZQ0RGAPE: the profit and loss statement, by function (command "Formato_3_20", tcTipo "001")
// or by nature ("reNaturaleza", tcTipo "002"); tiAcceso 1 lets the user configure the format.
#include "Plugins.h"

namespace vorlan::plugins {

class RGanyPerdidas : public common::ComandoPlugin {
public:
    void Execute() override { RGanyPerdidas_Execute(); }
    void RGanyPerdidas_Execute();
};

void registrarZQ0RGAPE(common::RegistroPlugins& registro);

} // namespace vorlan::plugins
