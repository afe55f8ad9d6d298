/*
 * Prints one voucher through the report viewer, in the format its voucher type asks for. The
 * session is first reduced to a plain set of data with the company database, the period's table
 * names and the heading texts, and the remaining functions work from that. Printing looks up the
 * format, finds the bank line when the format needs one, sets up the viewer and then hands it to
 * the caller's output or to the printer. Failures end as a message and a false result, not as an
 * exception to the caller.
 */
#include "RFormato52/ImpresionVouchers.h"

#include <QString>
#include <stdexcept>

#include "Mensajes.h"
#include "NombresTablas.h"
#include "ParametrosdeSesion.h"
#include "ZQ0VWWIN/clsViewWin.h"
#include "clsCadenas.h"
#include "db/database.h"

namespace vorlan::plugins::formato52 {

using db::Value;

// Adds to the general data the tables that depend on the period: the journal lines by month and
// year, the others by year alone.
DatosVoucher DatosDeSesion(const common::ParametrosdeSesion& p) {
    DatosVoucher d = DatosGeneralesDeSesion(p);
    d.trMes = common::NombreTablaMes("Tr", p.tcMesPro, p.tcAnoPro);
    d.pl = common::NombreTablaAnual("Pl", p.tcAnoPro);
    d.vo = common::NombreTablaAnual("Vo", p.tcAnoPro);
    d.au = common::NombreTablaAnual("Au", p.tcAnoPro);
    d.ba = common::NombreTablaAnual("Ba", p.tcAnoPro);
    return d;
}

DatosVoucher DatosGeneralesDeSesion(const common::ParametrosdeSesion& p) {
    DatosVoucher d;
    d.empresa = p.tdbEmpresa;
    d.codigoEmpresa = p.tcEmpPro;
    d.mesProceso = p.tcMesPro;
    d.anoProceso = p.tcAnoPro;
    d.nombreEmpresa = p.tcCia;
    d.rucEmpresa = p.tcRUC;
    d.fechaTrabajo = p.tcFechSys;
    d.usuario = p.tpsUserName;
    d.carpetaPrograma = p.LocalizacionExe;
    // The session's path stands in when no data folder is set.
    d.carpetaDatos = p.LocalizacionData.empty() ? p.tcPath : p.LocalizacionData;
    return d;
}

// An unknown format gives an empty name, which the printing function takes as nothing to print.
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

// Inverts the selector mapping by trying the known formats, so the two cannot drift apart: 711
// gives 2. A selector of 0 gives nothing, because the fallback value of the mapping is never
// tried.
std::optional<int> ImpresoDeSelector(int selector) {
    for (int impreso = 0; impreso <= 2; ++impreso)
        if (SelectorImpreso(impreso) == selector) return impreso;
    return std::nullopt;
}

std::string TextoMesAno(const std::string& mesProceso, const std::string& anoProceso) {
    // The month arrives as text counted from 1 and the name is looked up from 0, so "03" asks for
    // index 2. Text that is not a number makes stoi throw; when printing, that ends in the error
    // message.
    const int indice = std::stoi(mesProceso) - 1;
    return QString::fromStdString(common::clsCadenas::NombreMes(indice)).toUpper().toStdString() + " DEL " + anoProceso;
}

std::string FechaCheque(const std::string& fecha) {
    // Expects day, month and year with one separator after each of the first two: "05/03/2024"
    // becomes the three parts with six blanks between them. Shorter text is returned as it is,
    // since substr throws when it starts past the end.
    if (fecha.size() < 7) return fecha;
    const std::string blancos(6, ' ');
    return fecha.substr(0, 2) + blancos + fecha.substr(3, 2) + blancos + fecha.substr(6);
}

bool BuscarLineaBanco(const DatosVoucher& d, const std::string& tipoNumero, LineaBanco& linea) {
    // Both joins are inner, so a line whose auxiliary or bank account is missing from its table is
    // not found. Several lines may qualify; the order makes the one with the lowest ORDEN, then
    // Registro, the one printed.
    auto q = d.empresa->prepare(
        "SELECT Tr.Fecha_Documento, Tr.Numero_Documento, Tr.Detalle, Tr.Haber, Au.Nombre AS ANombre,"
        " Ba.Nombre AS BNombre, Ba.Numero_de_Cuenta FROM (" +
        db::quoteName(d.trMes) + " AS Tr INNER JOIN " + db::quoteName(d.au) +
        " AS Au ON Tr.Auxiliar = Au.Auxiliar) INNER JOIN " + db::quoteName(d.ba) +
        " AS Ba ON Tr.Cuenta = Ba.Cuenta"
        " WHERE Tr.Cuenta LIKE '10%' AND Tr.Haber > 0 AND Tr.TipoNumero = ?1"
        " AND ((Tr.Tipo_Documento >= '80' AND Tr.Tipo_Documento <= '86') OR Tr.Tipo_Documento = '13')"
        " ORDER BY Tr.ORDEN, Tr.Registro");
    q.bind(1, Value(tipoNumero));
    // Cleared before the search, so a failed one leaves no data of an earlier voucher behind.
    linea = {};
    if (!q.step()) return false;
    auto texto = [&](const char* campo) { return common::clsCadenas::LeerCampo(q, campo).toText(); };
    const Value fecha = common::clsCadenas::LeerCampo(q, "Fecha_Documento");
    // A real date is turned into its display text here, because the formats rework it as text: one
    // replaces its slashes, another spaces out its parts.
    linea.Fecha_Documento = fecha.kind() == Value::Kind::Date ? fecha.toDate().display() : fecha.toText();
    linea.Numero_Documento = texto("Numero_Documento");
    linea.Detalle = texto("Detalle");
    linea.Haber = q.columnCurrency(q.columnIndex("Haber"));
    linea.ANombre = texto("ANombre");
    linea.BNombre = texto("BNombre");
    linea.Numero_de_Cuenta = texto("Numero_de_Cuenta");
    return true;
}

std::optional<int> ImpresoDeTipo(const DatosVoucher& d, const std::string& tipo) {
    if (!d.empresa || !d.empresa->isOpen()) throw std::runtime_error("No está abierta la base de datos de la empresa.");
    const auto v = d.empresa->scalar("SELECT Impreso FROM " + db::quoteName(d.vo) + " WHERE Codigo = ?1", {Value(tipo)});
    // No row means the voucher type does not exist, which the caller reports differently from a
    // type whose format has no report.
    if (!v) return std::nullopt;
    return static_cast<int>(common::clsCadenas::LeerCampo(*v).toInt());
}

bool PrepararVoucher(clsViewWin& visor, const DatosVoucher& d, int impreso, const std::string& tipoNumero,
                     const LineaBanco& banco) {
    // The viewer gets its folders, period and report file before it is opened, and the parameters
    // only after it has opened.
    PrepararVisor(visor, d, "D", DefinicionImpreso(impreso));
    if (!visor.OpencmdImprimir()) return false;
    const std::string mesAno = TextoMesAno(d.mesProceso, d.anoProceso);
    auto texto = [&](const char* nombre, const std::string& valor, int n) {
        visor.Parameters1(nombre, Value(valor), 4, static_cast<std::int16_t>(n));
    };
    // Parameters are numbered without gaps in the order they are added, so their positions depend
    // on the format: TIPONUMERO ends up at 5 for format 0, 11 for format 1 and 5 for format 2.
    // Inserting one shifts all that follow.
    int n = 0;
    if (impreso != 2) {   // the heading of the voucher report and the bank-payment voucher
        texto("CIA", d.nombreEmpresa, n++);
        texto("MESANO", mesAno, n++);
        texto("FECSYS", d.fechaTrabajo, n++);
        texto("USER", d.usuario, n++);
    }
    switch (impreso) {
    case 0:
        texto("RUC", d.rucEmpresa, n++);
        break;
    case 1:
        texto("ANOMBRE", banco.ANombre, n++);
        texto("CONCEPTO", banco.Detalle, n++);
        texto("BNOMBRE", banco.BNombre, n++);
        texto("NROCTA", banco.Numero_de_Cuenta, n++);
        texto("FDOCUMENTO", QString::fromStdString(banco.Fecha_Documento).replace('/', '-').toStdString(), n++);
        texto("NDOCUMENTO", banco.Numero_Documento, n++);
        texto("RUC", d.rucEmpresa, n++);
        break;
    default:
        texto("ANOMBRE", banco.ANombre, n++);
        texto("CONCEPTO", banco.Detalle, n++);
        texto("FDOCUMENTO", FechaCheque(banco.Fecha_Documento), n++);
        // The amount goes as plain text with two decimals, and with a different type argument from
        // the text parameters.
        visor.Parameters1("MONTO", Value(banco.Haber.toPlain(2)), 1, static_cast<std::int16_t>(n++));
        texto("FECHA", banco.Fecha_Documento, n++);
        break;
    }
    texto("TIPONUMERO", tipoNumero, n++);
    // The selection refers to the TIPONUMERO parameter just added, which limits the report to this
    // voucher.
    visor.sWhere("{Tr.TipoNumero} = {?TIPONUMERO}");
    if (impreso == 0) {
        visor.Files("Tr", d.trMes);
        visor.Files("Pl", d.pl);
        visor.Files("Vo", d.vo);
        visor.Files("Au", d.au);
    }
    return true;
}

void PrepararVisor(clsViewWin& visor, const DatosVoucher& d, const std::string& prefijo, const std::string& archivo) {
    visor.LocalizacionExe(d.carpetaPrograma);
    visor.tcEmpPro(d.codigoEmpresa);
    visor.tcMesPro(d.mesProceso);
    visor.tcAnoPro(d.anoProceso);
    visor.LocalizacionData(d.carpetaDatos);
    visor.sFilePrefix(prefijo);
    visor.tpsUserName(d.usuario);
    visor.crArchivo(archivo);
}

bool ImprimirVoucher(const DatosVoucher& d, const std::string& tipo, const std::string& numero,
                     const SalidaVisor& salida) {
    try {
        const auto impreso = ImpresoDeTipo(d, tipo);
        if (!impreso) {
            app::ShowStandardMessage(3);
            return false;
        }
        if (DefinicionImpreso(*impreso).empty()) return false;   // a format without a report prints nothing
        const std::string tipoNumero = tipo + numero;
        LineaBanco banco;
        // Format 0 skips the search and leaves the bank line empty, which it never reads. The
        // others print its data, so without a matching line nothing is sent to the viewer.
        if (*impreso != 0 && !BuscarLineaBanco(d, tipoNumero, banco)) {
            app::MsgError("El voucher " + tipo + "-" + numero +
                          " no tiene una línea de banco (cuenta 10, al Haber, documento 80 a 86 o 13) para imprimir.");
            return false;
        }
        clsViewWin visor;
        if (!PrepararVoucher(visor, d, *impreso, tipoNumero, banco)) return false;
        // The viewer lives only until this function returns, so a supplied output must be done
        // with it by then. Its result becomes the result of the printing.
        return salida ? salida(visor) : visor.cmdImprimir();
    } catch (const std::exception& e) {
        app::MsgError(std::string("No se pudo imprimir el voucher: ") + e.what());
        return false;
    }
}

} // namespace vorlan::plugins::formato52
