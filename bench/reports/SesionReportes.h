#pragma once
// What the builders' cases share: the session values a report builder receives on the
// benchmark's year, and the configuration tables the structure check gives every company.
#include <initializer_list>

#include "CasosReporte.h"
#include "ParametrosdeSesion.h"
#include "ZQ0ARCDB/Archivodb.h"

namespace vorlan::bench {

// The system, company and work databases of the year, period 13, the seven-digit chart
// (levels "21112"), the company's name, the session date and the user.
inline common::ParametrosdeSesion SesionReportes(AnioReportes& a) {
    auto& s = a.compania.s;
    common::ParametrosdeSesion p;
    p.tdb = &s.BaseSistemaLocal;
    p.tdbEmpresa = &s.BaseEmpresa;
    p.setWorkDatabase(&s.BaseTrabajo);
    p.tcMesPro = "13";
    p.tcAnoPro = s.AnoProceso;
    p.tiLongCta = 7;
    p.tcNiveles = "21112";
    p.tcCia = "Empresa de Prueba";
    p.tcFechSys = "31-12-2024";
    p.tpsUserName = "PRUEBA";
    return p;
}

// Each of `tablas` made in the company from its model with the shipped rows, when missing.
inline void TablasConfiguracion(AnioReportes& a, plugins::Archivodb& gestor, std::initializer_list<const char*> tablas) {
    auto& s = a.compania.s;
    for (const char* t : tablas)
        if (!s.BaseEmpresa.hasTable(t)) {
            gestor.CopyStructCTB(s.BaseSistemaLocal, s.BaseEmpresa, t, t, true, 7);
            gestor.CopyFile(s.BaseSistemaLocal, s.BaseEmpresa, t, t);
        }
}

} // namespace vorlan::bench
