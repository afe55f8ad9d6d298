/*
 * Gathers the session's databases, connections, folders and company values into one parameter
 * object for a component to read.
 */
#include "session/ParametrosSesion.h"

#include "session/Sesion.h"

namespace vorlan::shell {

common::ParametrosdeSesion ParametrosSesion(Sesion& s, QWidget* principal) {
    common::ParametrosdeSesion p;
    // A database that is not open is handed over as a null pointer.
    auto base = [](db::Database& d) { return d.isOpen() ? &d : nullptr; };
    p.tdb = base(s.BaseSistemaLocal);
    p.tdbEmpresa = base(s.BaseEmpresa);
    p.setWorkDatabase(base(s.BaseTrabajo));
    p.tadoCn1 = s.ConexionesADO[kConexionEmpresa].get();
    p.tadoCnWrk = s.ConexionesADO[kConexionTrabajo].get();
    p.setDataFolder(s.CarpetaDatos);
    p.LocalizacionExe = s.CarpetaInstalacion;
    p.tpsUserName = s.UsuarioActual;
    p.tcCia = s.NombreEmpresa;
    p.tcRUC = s.RucEmpresa;
    // Keeps the last 11 characters: a 13-character value loses its first two. The length is tested
    // first because size() - 11 would wrap around on a shorter value and substr would throw.
    p.RUC = s.RucEmpresa.size() <= 11 ? s.RucEmpresa : s.RucEmpresa.substr(s.RucEmpresa.size() - 11);
    p.tcEmpPro = s.CodigoEmpresa;
    p.tcMesPro = s.MesProceso;
    p.tcAnoPro = s.AnoProceso;
    p.tcFechSys = s.FechaTrabajo;
    p.tiLongCta = s.NivelesCuenta.LongitudCuenta;
    p.tcNiveles = s.NivelesCuenta.Niveles;
    p.tcNivelesIngresos = s.NivelesCuenta.INiveles;
    p.tcNivelesEgresos = s.NivelesCuenta.ENiveles;
    p.tiLongIngresos = s.NivelesCuenta.LongitudIngresos;
    p.tiLongEgresos = s.NivelesCuenta.LongitudEgresos;
    p.NewHDC = principal;
    return p;
}

} // namespace vorlan::shell
