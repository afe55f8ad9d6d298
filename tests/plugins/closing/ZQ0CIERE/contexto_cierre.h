#pragma once
// The closing run's context from a test's session, as the plug-in hands it over.
#include <string>

#include "ZQ0CIERE/Cierre.h"
#include "session/ParametrosSesion.h"
#include "session/Sesion.h"

namespace vorlan::test {

inline plugins::ContextoCierre ContextoCierreDe(shell::Sesion& s, const std::string& usuario = "PRUEBA") {
    const auto p = shell::ParametrosSesion(s, nullptr);
    plugins::ContextoCierre c;
    c.empresa = p.tdbEmpresa;
    c.sistema = p.tdb;
    c.ano = p.tcAnoPro;
    c.niveles = p.tcNiveles;
    c.nivelesIngresos = p.tcNivelesIngresos;
    c.nivelesEgresos = p.tcNivelesEgresos;
    c.longCuenta = p.tiLongCta;
    c.longIngresos = p.tiLongIngresos;
    c.longEgresos = p.tiLongEgresos;
    c.usuario = usuario;
    return c;
}

} // namespace vorlan::test
