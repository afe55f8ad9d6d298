#include "shell/startup/ComandosPlugin.h"

#include "clsConexionADO.h"
#include "database/Apertura.h"
#include "database/BaseTrabajo.h"
#include "database/TablasEmpresa.h"
#include "db/text.h"

namespace vorlan::shell {

namespace fs = std::filesystem;

namespace {
std::string ultimos(const std::string& t, std::size_t n) { return t.size() <= n ? t : t.substr(t.size() - n); }
} // namespace

common::ParametrosdeSesion ParametrosPlugin(Sesion& s, const app::Comando& c, QWidget* principal) {
    common::ParametrosdeSesion p;
    auto base = [](db::Database& d) { return d.isOpen() ? &d : nullptr; };
    p.tdb = base(s.BaseSistemaLocal);
    p.tdbEmpresa = base(s.BaseEmpresa);
    p.setWorkDatabase(base(s.BaseTrabajo));
    p.tadoCn1 = s.ConexionesADO[kConexionEmpresa].get();
    p.tadoCnWrk = s.ConexionesADO[kConexionTrabajo].get();
    p.setDataFolder(s.CarpetaDatos);
    p.LocalizacionExe = s.CarpetaInstalacion;
    p.tpsUserName = s.UsuarioActual;
    p.tpsUserPasswordDBase = s.ClaveBase;
    p.tcCia = s.NombreEmpresa;
    p.tcRUC = s.RucEmpresa;
    p.RUC = ultimos(s.RucEmpresa, 11);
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

    const std::string& clase = c.destino;
    if (clase == "ZQ0UDME.ActualizacionME") p.tcRUC = p.RUC;
    if (clase == "ZQ0BKRST.BackupRestore") {
        if (s.CarpetaDatos.empty()) p.setDataFolder(s.CarpetaInstalacion / "Database Files");
        p.tadoCn1 = s.ConexionesADO[kConexionTrabajo].get();
    }
    // The data transfer finds its files beside the system database.
    if (clase == "ZQ0IMEX.PasarDatos") p.LocalizacionExe = s.BaseSistemaLocal.path().parent_path();
    if (clase == "ZQ0IMHEC.ImportarHojaExcel" || clase == "ZQ0CONVE.Convertidor") p.tpsUserPasswordDBase = s.ClaveBaseNueva;
    p.setSelector(SelectorDePlugin(s, c));
    return p;
}

common::SelectorPlugin SelectorDePlugin(const Sesion& s, const app::Comando& c) {
    common::SelectorPlugin sel;
    sel.tiReporte = c.selector.tiReporte;
    sel.tcTipo = c.selector.tcTipo;
    const int fila = c.selector.filaAcceso;
    if (fila >= 0 && fila < static_cast<int>(s.DerechosUsuario.size()))
        sel.tiAcceso = s.DerechosUsuario[static_cast<std::size_t>(fila)][5];
    if (c.selector.bandera == "IsSimplificado") sel.IsSimplificado = c.selector.valorBandera;
    if (c.selector.bandera == "boBackupRestore") sel.boBackupRestore = c.selector.valorBandera;
    if (c.selector.bandera == "tiCerrado") sel.tiCerrado = s.MesBloqueado;
    return sel;
}

common::ResultadoPlugin EjecutarComandoPlugin(Sesion& s, const app::Comando& c, QWidget* principal,
                                              const common::VerificacionAcceso& acceso,
                                              common::RegistroPlugins& registro) {
    const bool nueva = c.patron == app::Patron::PluginNuevo;
    const bool indexado = c.key == "utIndex";
    const bool copia = c.key == "Backup" || c.key == "Restore";
    if (!indexado && !copia)
        return common::EjecutarPlugin(registro, c.destino, ParametrosPlugin(s, c, principal), SelectorDePlugin(s, c),
                                      acceso, nueva);
    if (registro.EnUso(c.destino)) return common::ResultadoPlugin::Ignorado;
    auto& ayudante = s.AyudantesADO[kConexionEmpresa];
    if (copia) {
        // The files are copied or replaced with the company database closed.
        if (s.BaseEmpresa.isOpen()) s.BaseEmpresa.close();
        if (ayudante) ayudante->CerrarConexion();
        // The work database is the company's: without a company there is none to open.
        if (!s.BaseTrabajo.isOpen() && !db::text::trim(s.CodigoEmpresa).empty()) AbrirBaseTemporal(s);
    } else if (ayudante) {
        ayudante->CerrarConexion();
    }
    common::ResultadoPlugin r = common::ResultadoPlugin::NoRegistrado;
    try {
        r = common::EjecutarPlugin(registro, c.destino, ParametrosPlugin(s, c, principal), SelectorDePlugin(s, c), acceso);
    } catch (...) {
        // The company database is opened again before the error is reported.
        if (!db::text::trim(s.CodigoEmpresa).empty() && !db::text::trim(s.AnoProceso).empty() &&
            AbrirBaseEmpresa(s, s.CarpetaDatos, s.CodigoEmpresa, anoDosDigitos(s.AnoProceso)))
            VerificarTamanoBase(s);
        throw;
    }
    if (!db::text::trim(s.CodigoEmpresa).empty() && !db::text::trim(s.AnoProceso).empty() &&
        AbrirBaseEmpresa(s, s.CarpetaDatos, s.CodigoEmpresa, anoDosDigitos(s.AnoProceso)))
        VerificarTamanoBase(s);
    return r;
}

} // namespace vorlan::shell
