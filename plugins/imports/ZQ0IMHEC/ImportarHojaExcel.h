#pragma once
// ZQ0IMHEC: the spreadsheet voucher importer (command plug-in "ZQ0IMHEC.ImportarHojaExcel"). The
// action opens the window frmImportarHojaExcel over the owner NewHDC, modally, and returns when
// it has closed.
#include "Plugins.h"

namespace vorlan::plugins {

inline constexpr const char* kClaseImportarHojaExcel = "ZQ0IMHEC.ImportarHojaExcel";

class ImportarHojaExcel : public common::ComandoPlugin {
public:
    void Execute() override { ImportarHojaExcel_Execute(); }
    void ImportarHojaExcel_Execute();
};

void registrarZQ0IMHEC(common::RegistroPlugins& registro);

} // namespace vorlan::plugins
