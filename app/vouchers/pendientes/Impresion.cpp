#include "Impresion.h"

#include <QString>

#include "Mensajes.h"
#include "ZQ0VWWIN/clsViewWin.h"
#include "clsCadenas.h"
#include "database/TablasEmpresa.h"
#include "db/database.h"
#include "session/Sesion.h"

namespace vorlan::vouchers::pendientes {

using db::Value;

std::string DefinicionImpreso(int impreso) {
    switch (impreso) {
    case 0: return "FileTransacciones.rpt";
    case 1: return "CheckVouchers.rpt";
    case 2: return "CheckVouchers1.rpt";
    default: return {};
    }
}

int SelectorImpreso(int impreso) {
    switch (impreso) {
    case 0: return 68;
    case 1: return 71;
    case 2: return 711;
    default: return 0;
    }
}

std::string TextoMesAno(const std::string& mesProceso, const std::string& anoProceso) {
    const int indice = std::stoi(mesProceso) - 1;
    return QString::fromStdString(common::clsCadenas::NombreMes(indice)).toUpper().toStdString() + " DEL " + anoProceso;
}

std::string FechaCheque(const std::string& fecha) {
    if (fecha.size() < 7) return fecha;
    const std::string blancos(6, ' ');
    return fecha.substr(0, 2) + blancos + fecha.substr(3, 2) + blancos + fecha.substr(6);
}

bool BuscarLineaBanco(shell::Sesion& s, const std::string& tipoNumero, LineaBanco& linea) {
    namespace t = shell::tabla;
    const auto& a = s.ArchivosEmpresa;
    auto q = s.BaseEmpresa.prepare(
        "SELECT Tr.Fecha_Documento, Tr.Numero_Documento, Tr.Detalle, Tr.Haber, Au.Nombre AS ANombre,"
        " Ba.Nombre AS BNombre, Ba.Numero_de_Cuenta FROM (" +
        db::quoteName(s.ArchivoTrMes) + " AS Tr INNER JOIN " + db::quoteName(a[t::Au]) +
        " AS Au ON Tr.Auxiliar = Au.Auxiliar) INNER JOIN " + db::quoteName(a[t::Ba]) +
        " AS Ba ON Tr.Cuenta = Ba.Cuenta"
        " WHERE Tr.Cuenta LIKE '10%' AND Tr.Haber > 0 AND Tr.TipoNumero = ?1"
        " AND ((Tr.Tipo_Documento >= '80' AND Tr.Tipo_Documento <= '86') OR Tr.Tipo_Documento = '13')"
        " ORDER BY Tr.ORDEN, Tr.Registro");
    q.bind(1, Value(tipoNumero));
    linea = {};
    if (!q.step()) return false;
    auto texto = [&](const char* campo) { return common::clsCadenas::LeerCampo(q, campo).toText(); };
    const Value fecha = common::clsCadenas::LeerCampo(q, "Fecha_Documento");
    linea.Fecha_Documento = fecha.kind() == Value::Kind::Date ? fecha.toDate().display() : fecha.toText();
    linea.Numero_Documento = texto("Numero_Documento");
    linea.Detalle = texto("Detalle");
    linea.Haber = q.columnCurrency(q.columnIndex("Haber"));
    linea.ANombre = texto("ANombre");
    linea.BNombre = texto("BNombre");
    linea.Numero_de_Cuenta = texto("Numero_de_Cuenta");
    return true;
}

namespace {

// The print format of a voucher type; nullopt (message 3 shown) when the type is not there.
std::optional<int> impresoDeTipo(shell::Sesion& s, const std::string& tipo) {
    const auto v = s.BaseEmpresa.scalar(
        "SELECT Impreso FROM " + db::quoteName(s.ArchivosEmpresa[shell::tabla::Vo]) + " WHERE Codigo = ?1",
        {Value(tipo)});
    if (!v) {
        app::ShowStandardMessage(3);
        return std::nullopt;
    }
    return static_cast<int>(common::clsCadenas::LeerCampo(*v).toInt());
}

} // namespace

bool ImprimirVoucher(shell::Sesion& s, const std::string& tipo, const std::string& numero, const SalidaVisor& salida) {
    try {
        const auto impreso = impresoDeTipo(s, tipo);
        if (!impreso) return false;
        const std::string definicion = DefinicionImpreso(*impreso);
        if (definicion.empty()) return false;   // a format without a report prints nothing
        const std::string tipoNumero = tipo + numero;
        LineaBanco banco;
        if (*impreso != 0 && !BuscarLineaBanco(s, tipoNumero, banco)) {
            app::MsgError("El voucher " + tipo + "-" + numero +
                          " no tiene una línea de banco (cuenta 10, al Haber, documento 80 a 86 o 13) para imprimir.");
            return false;
        }
        plugins::clsViewWin visor;
        visor.LocalizacionExe(s.CarpetaInstalacion);
        visor.tcEmpPro(s.CodigoEmpresa);
        visor.tcMesPro(s.MesProceso);
        visor.tcAnoPro(s.AnoProceso);
        visor.LocalizacionData(s.CarpetaDatos);
        visor.sFilePrefix("D");
        visor.tpsUserName(s.UsuarioActual);
        visor.crArchivo(definicion);
        if (!visor.OpencmdImprimir()) return false;
        const std::string mesAno = TextoMesAno(s.MesProceso, s.AnoProceso);
        auto texto = [&](const char* nombre, const std::string& valor, int n) {
            visor.Parameters1(nombre, Value(valor), 4, static_cast<std::int16_t>(n));
        };
        int n = 0;
        switch (*impreso) {
        case 0:
            texto("CIA", s.NombreEmpresa, n++);
            texto("MESANO", mesAno, n++);
            texto("FECSYS", s.FechaTrabajo, n++);
            texto("USER", s.UsuarioActual, n++);
            texto("RUC", s.RucEmpresa, n++);
            break;
        case 1:
            texto("CIA", s.NombreEmpresa, n++);
            texto("MESANO", mesAno, n++);
            texto("FECSYS", s.FechaTrabajo, n++);
            texto("USER", s.UsuarioActual, n++);
            texto("ANOMBRE", banco.ANombre, n++);
            texto("CONCEPTO", banco.Detalle, n++);
            texto("BNOMBRE", banco.BNombre, n++);
            texto("NROCTA", banco.Numero_de_Cuenta, n++);
            texto("FDOCUMENTO", QString::fromStdString(banco.Fecha_Documento).replace('/', '-').toStdString(), n++);
            texto("NDOCUMENTO", banco.Numero_Documento, n++);
            texto("RUC", s.RucEmpresa, n++);
            break;
        default:
            texto("ANOMBRE", banco.ANombre, n++);
            texto("CONCEPTO", banco.Detalle, n++);
            texto("FDOCUMENTO", FechaCheque(banco.Fecha_Documento), n++);
            visor.Parameters1("MONTO", Value(banco.Haber.toPlain(2)), 1, static_cast<std::int16_t>(n++));
            texto("FECHA", banco.Fecha_Documento, n++);
            break;
        }
        // The voucher is selected by its key handed over as a value, never spliced into the formula.
        texto("TIPONUMERO", tipoNumero, n++);
        visor.sWhere("{Tr.TipoNumero} = {?TIPONUMERO}");
        if (*impreso == 0) {
            namespace t = shell::tabla;
            visor.Files("Tr", s.ArchivoTrMes);
            visor.Files("Pl", s.ArchivosEmpresa[t::Pl]);
            visor.Files("Vo", s.ArchivosEmpresa[t::Vo]);
            visor.Files("Au", s.ArchivosEmpresa[t::Au]);
        }
        return salida ? salida(visor) : visor.cmdImprimir();
    } catch (const std::exception& e) {
        app::MsgError(std::string("No se pudo imprimir el voucher: ") + e.what());
        return false;
    }
}

common::ResultadoPlugin ImprimirListaVouchers(shell::Sesion& s, const std::string& tipo,
                                              common::RegistroPlugins& registro, QWidget* principal) {
    int impreso = -1;
    try {
        const auto v = s.BaseEmpresa.scalar(
            "SELECT Impreso FROM " + db::quoteName(s.ArchivosEmpresa[shell::tabla::Vo]) + " WHERE Codigo = ?1",
            {Value(tipo)});
        if (v) impreso = static_cast<int>(common::clsCadenas::LeerCampo(*v).toInt());
    } catch (const std::exception& e) {
        app::MsgError(e.what());
        return common::ResultadoPlugin::NoRegistrado;
    }
    auto base = [](db::Database& d) { return d.isOpen() ? &d : nullptr; };
    common::ParametrosdeSesion p;
    p.tcEmpPro = s.CodigoEmpresa;
    p.tcAnoPro = s.AnoProceso;
    p.tcMesPro = s.MesProceso;
    p.LocalizacionExe = s.CarpetaInstalacion;
    p.tcFechSys = s.FechaTrabajo;
    p.tdb = base(s.BaseSistemaLocal);
    p.tdbEmpresa = base(s.BaseEmpresa);
    p.setWorkDatabase(base(s.BaseTrabajo));
    p.tiLongCta = s.NivelesCuenta.LongitudCuenta;
    p.tcNiveles = s.NivelesCuenta.Niveles;
    p.setDataFolder(s.CarpetaDatos);
    p.tadoCn1 = s.ConexionesADO[shell::kConexionEmpresa].get();
    p.tcCia = s.NombreEmpresa;
    p.tcRUC = s.RucEmpresa;
    p.tpsUserName = s.UsuarioActual;
    p.NewHDC = principal;   // the databases are open: the component needs no password
    common::SelectorPlugin selector;
    selector.tiReporte = SelectorImpreso(impreso);
    const auto r = common::EjecutarPlugin(registro, "RFormato52", p, selector);
    if (r == common::ResultadoPlugin::NoRegistrado || r == common::ResultadoPlugin::NoEsComando)
        app::MsgError("El reporte RFormato52 no está instalado.");
    return r;
}

bool cmdImprimir(shell::Sesion& s, bool pestanaLista, const std::string& tipoLista, const std::string& tipo,
                 const std::string& numero, QWidget* principal, const SalidaVisor& salida) {
    if (pestanaLista)
        return ImprimirListaVouchers(s, tipoLista, common::RegistroPlugins::Instancia(), principal) ==
               common::ResultadoPlugin::Ejecutado;
    return ImprimirVoucher(s, tipo, numero, salida);
}

} // namespace vorlan::vouchers::pendientes
