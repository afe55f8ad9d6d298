#pragma once
// ZQ0CFGGP: the profit and loss format configurator. Its caller (the profit and loss dialog)
// sets the members and calls CfgGanyPer_Execute, which shows the window modally over NewHDC
// and returns when it has closed; "&Aceptar" writes the format's lines back, "&Cancelar"
// discards them.
#include <string>

#include "Plugins.h"

class QWidget;
namespace vorlan::db {
class Database;
}

namespace vorlan::plugins {

class CfgGanyPerdidas : public common::ServicioPlugin {
public:
    int tiLongCta = 0;
    std::string tcPath, tcEmpPro, tcNiveles, tcAnoPro;
    std::string tsCodigo;   // "001" or "002"
    std::string tsTipo;     // "Función" or "Naturaleza"
    db::Database* tdb = nullptr;
    db::Database* tdbEmpresa = nullptr;
    db::Database* tdbWork = nullptr;
    QWidget* NewHDC = nullptr;

    void CfgGanyPer_Execute();
};

void registrarZQ0CFGGP(common::RegistroPlugins& registro);

} // namespace vorlan::plugins
