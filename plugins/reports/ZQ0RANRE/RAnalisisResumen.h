#pragma once
// ZQ0RANRE: the journal (book 5.1, selector 5051) and the general ledger (book 6.1, selector
// 6061) of the processing period. The action shows the options dialog frmRAnalisisResumen
// modally over the main window; the dialog builds the books' work tables and hands them to its
// report viewer.
#include "Plugins.h"

namespace vorlan::plugins {

inline constexpr int kReporteDiario = 5051;
inline constexpr int kReporteMayor = 6061;

class RAnalisisResumen : public common::ComandoPlugin {
public:
    void Execute() override { RAnalisisResumen_Execute(); }
    void RAnalisisResumen_Execute();
};

void registrarZQ0RANRE(common::RegistroPlugins& registro);

} // namespace vorlan::plugins
