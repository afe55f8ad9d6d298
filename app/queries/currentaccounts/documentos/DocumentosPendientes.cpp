/*
 * Turns the document balances of a company year into a work table of pending documents and
 * describes the report that prints it. ConstruirPendientes attaches the company database to the
 * work database, copies the chosen rows with their accumulated balance, deletes the settled ones
 * and stamps those with a due date with its week and month. ReporteVencimiento and
 * ReporteMorosidad fill a plain description, which PrepararReportePendientes passes to the viewer
 * with the table's name. Table and report must come from the same family and kind, because these
 * decide whether the SaldoME column exists.
 */
#include "DocumentosPendientes.h"

#include <stdexcept>

#include "NombresTablas.h"
#include "ZQ0VWWIN/clsViewWin.h"
#include "clsCadenas.h"
#include "common/MarcoConsulta.h"
#include "common/SumaPeriodos.h"
#include "database/TablasEmpresa.h"
#include "db/adjunta.h"
#include "db/currency.h"
#include "db/database.h"
#include "db/text.h"
#include "session/Sesion.h"

namespace vorlan::queries {

namespace {

using db::Value;
using F = FamiliaPendientes;

// The attachment, the tableDef lookups and the prefixes of tablaEmpresa must all use this one
// schema name.
constexpr const char* kAlias = "empresa_pendientes";
// A balance inside this tolerance counts as settled in the delinquency reports.
const db::Currency kTolerancia = *db::Currency::parse("0.009");

// A table name cannot be a bound value, so it is validated here before it is joined into a
// statement.
const std::string& nombreTabla(const shell::Sesion& s, int indice) {
    const std::string& t = s.ArchivosEmpresa[static_cast<std::size_t>(indice)];
    if (!db::isValidName(t)) throw db::DbError(db::jet::General, "Nombre de tabla no válido: " + t);
    return t;
}

std::string tablaEmpresa(const shell::Sesion& s, int indice) {
    return std::string(kAlias) + "." + db::quoteName(nombreTabla(s, indice));
}

int periodoProceso(const shell::Sesion& s) {
    if (!common::EsMesProceso(s.MesProceso)) throw std::out_of_range("Periodo de proceso no válido: " + s.MesProceso);
    return std::stoi(s.MesProceso);
}

// Copies a source column so that the work table keeps its type. Counter and required are switched
// off because the rows are plain copies and some cells may be null, such as the name of an
// auxiliary without a match. `como` renames the copy: Au and Pl both have a Nombre, and the second
// becomes NomPla.
db::FieldDef campoDe(const db::TableDef& t, const char* nombre, const char* como = nullptr) {
    const db::FieldDef* f = t.field(nombre);
    if (!f) throw db::DbError(db::jet::ItemNotFound, std::string("Falta el campo ") + nombre + " en " + t.name);
    db::FieldDef c = *f;
    c.counter = false;
    c.required = false;
    if (como) c.name = como;
    return c;
}

db::FieldDef campo(const char* nombre, db::FieldType tipo) {
    db::FieldDef f;
    f.name = nombre;
    f.type = tipo;
    return f;
}

// The Monday of a date's week and the first day of its month: the groups of the weekly and
// monthly statements.
db::Date inicioSemana(const db::Date& d) {
    // Serial 2 (1 January 1900 + 1) was a Monday in the serial count the dates use.
    const long dias = d.serial();
    // Days since Monday, 0 to 6. Serial 8 gives 6 and goes back to serial 2; the second modulo
    // keeps serials below 2 positive, so serial 1 also gives 6 rather than -1.
    const long desdeLunes = ((dias - 2) % 7 + 7) % 7;
    return d.addDays(-static_cast<int>(desdeLunes));
}

} // namespace

RangoPendientes ArmarRango(const std::string& auxiliarInicial, const std::string& auxiliarFinal,
                           const std::optional<db::Date>& fechaInicial, const std::optional<db::Date>& fechaFinal,
                           const std::string& serie) {
    RangoPendientes r;
    // Trimming serves the blank test alone; the stored codes keep their blanks. The comparison is
    // by character, so "9" to "10" counts as reversed and is dropped, while equal codes pass as a
    // range of one.
    if (!db::text::trim(auxiliarInicial).empty() && !db::text::trim(auxiliarFinal).empty() &&
        !(auxiliarInicial > auxiliarFinal))
        r.auxiliares = std::make_pair(auxiliarInicial, auxiliarFinal);
    if (fechaInicial && fechaFinal && !(*fechaInicial > *fechaFinal)) r.vencimientos = std::make_pair(*fechaInicial, *fechaFinal);
    const std::string sr = db::text::trim(serie);
    if (!sr.empty()) r.serie = sr;
    return r;
}

std::vector<std::pair<std::string, std::string>> CuentasConDocumentos(shell::Sesion& s) {
    std::vector<std::pair<std::string, std::string>> cuentas;
    // The document rows are asked for by EXISTS: a DISTINCT over the join of codes padded
    // differently comes back empty from the engine.
    auto st = s.BaseEmpresa.prepare(
        "SELECT Pl.Cuenta, Pl.Nombre FROM " + db::quoteName(nombreTabla(s, shell::tabla::Pl)) + " Pl WHERE Pl.CtaCte = 1 "
        "AND Pl.Categoria <> '' AND EXISTS (SELECT 1 FROM " + db::quoteName(nombreTabla(s, shell::tabla::SN)) +
        " Sa WHERE Sa.Cuenta = Pl.Cuenta) ORDER BY Pl.Cuenta");
    while (st.step()) cuentas.emplace_back(db::text::trim(st.columnText(0)), st.columnText(1));
    return cuentas;
}

// Tests the conditions of CuentasConDocumentos from the widest to the narrowest. The last message
// is reached by elimination, without counting documents, so it holds just when that list came back
// empty.
std::string MotivoSinCuentas(shell::Sesion& s) {
    const std::string pl = db::quoteName(nombreTabla(s, shell::tabla::Pl));
    const auto contar = [&](const std::string& donde) {
        const auto v = s.BaseEmpresa.scalar("SELECT COUNT(*) FROM " + pl + " WHERE " + donde);
        return v && !v->isNull() ? v->toInt() : 0;
    };
    if (contar("CtaCte = 1") == 0)
        return "Ninguna cuenta del Plan de Cuentas lleva Cuenta Corriente: márquela en el Plan de Cuentas "
               "(Cuenta Corriente y Tipo Auxiliar).";
    if (contar("CtaCte = 1 AND Categoria <> ''") == 0)
        return "Las cuentas corrientes del Plan de Cuentas no tienen Tipo Auxiliar: asígnelo (Clientes o "
               "Proveedores) en el Plan de Cuentas.";
    return "Las cuentas corrientes con Tipo Auxiliar no tienen documentos con saldo en el año: regístrelos en "
           "Actualización, Asientos Contables, con su auxiliar y documento.";
}

std::vector<std::pair<std::string, std::int64_t>> SeriesDeCuenta(shell::Sesion& s, const std::string& cuenta) {
    std::vector<std::pair<std::string, std::int64_t>> series;
    auto st = s.BaseEmpresa.prepare("SELECT DISTINCT SUBSTR(TRIM(Numero), 1, 3) AS Serie FROM " +
                                    db::quoteName(nombreTabla(s, shell::tabla::SN)) +
                                    " WHERE Cuenta = ?1 ORDER BY Serie");
    st.bind(1, Value(cuenta));
    while (st.step()) {
        const std::string t = st.columnText(0);
        std::int64_t n = 0;
        // The numeric value of its leading digits.
        for (char c : t) {
            // "12A" gives 12, "007" gives 7 and "A12" gives 0. The text has at most three
            // characters, so the number cannot overflow.
            if (c < '0' || c > '9') break;
            n = n * 10 + (c - '0');
        }
        series.emplace_back(t, n);
    }
    return series;
}

// In the delinquency, a kind other than 1 and 2 counts as both currencies, not just 3 and 4.
bool AmbasMonedas(FamiliaPendientes familia, int tipo) {
    return familia == F::Vencimiento || (tipo != 1 && tipo != 2);
}

std::int64_t ConstruirPendientes(shell::Sesion& s, const std::string& tabla, const SeleccionPendientes& sel) {
    if (!db::isValidName(tabla)) throw db::DbError(db::jet::General, "Nombre de tabla no válido: " + tabla);
    const int mes = periodoProceso(s);
    const bool ambas = AmbasMonedas(sel.familia, sel.tipo);
    // The single-currency delinquency reads the chosen currency's table under the national alias.
    const int origen = !ambas && sel.tipo == 2 ? shell::tabla::SE : shell::tabla::SN;

    db::Database& w = s.BaseTrabajo;
    // Must exist before the tableDef calls below, which read through the alias. Being declared
    // ahead of the transaction, it is also destroyed after it.
    db::Adjunta empresa(w, s.BaseEmpresa.path(), kAlias, s.ClaveBase);
    const db::TableDef dn = w.tableDef(nombreTabla(s, origen), kAlias);
    const db::TableDef dp = w.tableDef(nombreTabla(s, shell::tabla::Pl), kAlias);
    const db::TableDef da = w.tableDef(nombreTabla(s, shell::tabla::Au), kAlias);

    db::TableDef def;
    def.name = tabla;
    // The INSERT names its columns, so the order here is free but the names must match `columnas`.
    // Semana and MesVence are missing there and stay null until the loop at the end fills them.
    def.fields = {campoDe(dn, "Cuenta"),      campoDe(dn, "Auxiliar"), campoDe(dn, "Tipo"),
                  campoDe(dn, "Serie"),       campoDe(dn, "Numero"),   campoDe(dn, "Fecha"),
                  campoDe(dn, "Vencimiento"), campoDe(dn, "Original"), campoDe(da, "Nombre"),
                  campoDe(dp, "Nombre", "NomPla"), campo("SaldoMN", db::FieldType::Currency)};
    if (ambas) def.fields.push_back(campo("SaldoME", db::FieldType::Currency));
    def.fields.push_back(campoDe(dn, "Detalle"));
    // The week and the month of the due date: the groups of the weekly and monthly statements.
    def.fields.push_back(campo("Semana", db::FieldType::Date));
    def.fields.push_back(campo("MesVence", db::FieldType::Date));

    // The prefixes given here must equal the table aliases in `desde`, since the balance
    // expressions refer to them.
    const app::SumaPeriodos mn("CtbMN"), me("CtbME");
    std::string columnas = "Cuenta, Auxiliar, Tipo, Serie, Numero, Fecha, Vencimiento, Original, Nombre, NomPla, SaldoMN";
    std::string valores = "CtbMN.Cuenta, CtbMN.Auxiliar, CtbMN.Tipo, CtbMN.Serie, CtbMN.Numero, CtbMN.Fecha, "
                          "CtbMN.Vencimiento, CtbMN.Original, Au.Nombre, Pl.Nombre, " + mn.Saldo(1, mes);
    std::string desde = tablaEmpresa(s, origen) + " CtbMN";
    if (ambas) {
        columnas += ", SaldoME";
        // The columns of a missing foreign row read as empty cells: its balance is 0.
        valores += ", " + me.Saldo(1, mes);
        desde += " LEFT JOIN " + tablaEmpresa(s, shell::tabla::SE) + " CtbME ON CtbMN.BusquedaDoc = CtbME.BusquedaDoc";
    }
    columnas += ", Detalle";
    valores += ", CtbMN.Detalle";
    // The inner join leaves out documents whose account is not in the chart; the left join keeps
    // those whose auxiliary is unknown, with a null Nombre.
    desde += " INNER JOIN " + tablaEmpresa(s, shell::tabla::Pl) + " Pl ON CtbMN.Cuenta = Pl.Cuenta LEFT JOIN " +
             tablaEmpresa(s, shell::tabla::Au) + " Au ON CtbMN.Auxiliar = Au.Auxiliar";

    std::vector<Value> params;
    // Stores a value and returns its numbered placeholder, which keeps text and parameters in
    // step. Two accounts take ?1 and ?2, and a range of auxiliaries then takes ?3 and ?4.
    const auto marca = [&](Value v) {
        params.push_back(std::move(v));
        return "?" + std::to_string(params.size());
    };
    std::string donde;
    {
        std::vector<std::string> cuentas = sel.cuentas;
        // With no accounts, one blank code keeps the IN list well formed and matches no real
        // account.
        if (cuentas.empty()) cuentas.emplace_back();
        donde = "CtbMN.Cuenta IN (";
        for (std::size_t i = 0; i < cuentas.size(); ++i) donde += (i ? ", " : "") + marca(Value(cuentas[i]));
        donde += ")";
    }
    if (sel.rango.auxiliares) {
        donde += " AND CtbMN.Auxiliar BETWEEN " + marca(Value(sel.rango.auxiliares->first));
        donde += " AND " + marca(Value(sel.rango.auxiliares->second));
    }
    if (sel.rango.vencimientos) {
        // A row without a due date fails BETWEEN, so setting this range also leaves undated
        // documents out.
        donde += " AND CtbMN.Vencimiento BETWEEN " + marca(Value(sel.rango.vencimientos->first));
        donde += " AND " + marca(Value(sel.rango.vencimientos->second));
    }
    // Cuts the number exactly as SeriesDeCuenta does, so that a series picked from its list finds
    // its documents.
    if (sel.rango.serie) donde += " AND SUBSTR(TRIM(CtbMN.Numero), 1, 3) = " + marca(Value(*sel.rango.serie)) + " COLLATE JET";

    const std::string t = db::quoteName(tabla);
    std::string borrar;
    std::vector<Value> pb;
    const Value n("N"), e("E"), tol(kTolerancia), menos(-kTolerancia);
    if (sel.familia == F::Vencimiento) {
        // Each document is judged by its own currency alone: an "E" row with SaldoME 0 goes even
        // if SaldoMN is still 0.35. A row with another Original is kept.
        borrar = "(Original = ?1 AND SaldoMN = 0) OR (Original = ?2 AND SaldoME = 0)";
        pb = {n, e};
    } else if (!ambas) {
        // For kind 2 SaldoMN holds the balance from the SE table, hence the same column with "E".
        // Both limits are included: 0.009 is deleted, 0.01 stays.
        borrar = "Original = ?1 AND SaldoMN BETWEEN ?2 AND ?3";
        pb = {sel.tipo == 2 ? e : n, menos, tol};
    } else {
        borrar = "(Original = ?1 AND SaldoMN BETWEEN ?3 AND ?4) OR (Original = ?2 AND SaldoME BETWEEN ?3 AND ?4)";
        pb = {n, e, menos, tol};
    }

    // Covers everything from the drop to the count, so that an exception at any step leaves the
    // previous table in place.
    auto tx = w.transaction();
    // The table is recreated rather than emptied because its columns change with the kind: SaldoME
    // exists just for both currencies.
    if (w.hasTable(tabla)) w.dropTable(tabla);
    w.createTable(def);
    w.execute("INSERT INTO " + t + " (" + columnas + ") SELECT " + valores + " FROM " + desde + " WHERE " + donde, params);
    w.execute("DELETE FROM " + t + " WHERE " + borrar, pb);
    {
        auto lee = w.prepare("SELECT rowid, Vencimiento FROM " + t);
        auto graba = w.prepare("UPDATE " + t + " SET Semana = ?1, MesVence = ?2 WHERE rowid = ?3");
        while (lee.step()) {
            const Value v = lee.column(1);
            // Without a due date, Semana and MesVence stay null.
            if (v.isNull()) continue;
            const db::Date d = v.toDate();
            // A week may begin in the month before: a due date of 1 August 2024, a Thursday, gets
            // Semana 29 July and MesVence 1 August.
            graba.bindAll({Value(inicioSemana(d)), Value(*db::Date::make(d.year(), d.month(), 1)), Value(lee.columnInt(0))});
            graba.run();
            graba.reset();
        }
    }
    // Counted after the deletion and before the commit, so a failing count also undoes the build.
    const auto filas = w.scalar("SELECT COUNT(*) FROM " + t);
    tx.commit();
    return filas ? filas->toInt() : 0;
}

std::optional<db::Date> FechaPendientes(const std::string& mesProceso, const std::string& anoProceso) {
    int mes = 0, ano = 0;
    try {
        mes = std::stoi(mesProceso);
        ano = std::stoi(anoProceso);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // Periods run from 1 (opening) through 2 to 13 (January to December) to 14 (closing).
    if (mes < 1 || mes > 14) return std::nullopt;
    if (mes == 1) return db::Date::make(ano - 1, 12, 31);
    if (mes == 14) return db::Date::make(ano, 12, 31);
    // The month's end is found as the day before the next month's first: period 3 of 2024 gives 1
    // February, then 1 March, then 29 February.
    const auto primero = db::Date::make(ano, mes - 1, 1);
    if (!primero) return std::nullopt;
    return primero->addMonths(1).addDays(-1);
}

namespace {

// Uses the same offset as FechaPendientes: period 3 asks for the name of month 2.
std::string mesAno(const shell::Sesion& s) {
    return db::text::upper(common::clsCadenas::NombreMes(periodoProceso(s) - 1)) + " " + s.AnoProceso;
}

} // namespace

ReportePendientes ReporteVencimiento(const shell::Sesion& s, int tipo, const CabeceraPendientes& c) {
    ReportePendientes r;
    const char* archivo = tipo == 1 ? "D" : tipo == 2 ? "S" : tipo == 3 ? "M" : "Auxiliar";
    r.archivo = std::string("DocumentosPendientes") + archivo + ".rpt";
    r.alias = "CtbMNME";
    // The daily, weekly and monthly layouts need the due date ahead of the auxiliary; the layout
    // by auxiliary needs the reverse.
    r.orden = tipo >= 1 && tipo <= 3 ? "CtbMNME.Cuenta, CtbMNME.Vencimiento, CtbMNME.Auxiliar"
                                     : "CtbMNME.Cuenta, CtbMNME.Auxiliar, CtbMNME.Vencimiento";
    const char* nombre = tipo == 1 ? "DIARIO" : tipo == 2 ? "SEMANAL" : "MENSUAL";
    r.formulas = {{"CIA", Value(s.NombreEmpresa)},
                  {"MESANO", Value("ESTADO DE CUENTA A " + mesAno(s))},
                  {"NOMBRE", Value(std::string("VENCIMIENTO ") + nombre)},
                  {"SUBTITULO", Value(c.subtitulo)},
                  {"RUC", Value(s.RucEmpresa)},
                  {"USER", Value(s.UsuarioActual)},
                  {"ISVARIASCUENTAS", Value(c.variasCuentas), 2}};
    // The value is the inverse of the tick: a ticked box hands over false. It goes last so that
    // the positions of the other parameters do not move.
    if (!(tipo >= 1 && tipo <= 3)) r.formulas.push_back({"ISGRAFICO", Value(!c.graficos), 2});
    return r;
}

ReportePendientes ReporteMorosidad(const shell::Sesion& s, int tipo, const CabeceraPendientes& c) {
    ReportePendientes r;
    r.archivo = tipo == 3 ? "DocumentosPendientesHD.rpt" : "DocumentosPendientesH.rpt";
    r.alias = "CTBMN";
    // The build deletes small balances just for the currency of origin of the kind, so zero
    // balances of other documents can remain in the table; this selection keeps them off the
    // report.
    if (tipo == 1 || tipo == 2) r.seleccion = "{CtbMN.SaldoMN} <> 0";
    else if (tipo == 3) r.seleccion = "{CtbMN.SaldoMN} <> 0 Or {CtbMN.SaldoME} <> 0";
    const char* nombre = tipo == 1 ? "M.NACIONAL" : tipo == 2 ? "M.EXTRANJERA" : "AMBAS MONEDAS";
    r.formulas = {{"CIA", Value(s.NombreEmpresa)},   {"MESANO", Value("MOROSIDAD A " + mesAno(s))},
                  {"NOMBRE", Value(nombre)},         {"SUBTITULO", Value(c.subtitulo)},
                  {"RUC", Value(s.RucEmpresa)},      {"USER", Value(s.UsuarioActual)}};
    return r;
}

bool PrepararReportePendientes(plugins::clsViewWin& visor, QWidget* ventana, shell::Sesion& s,
                               const ReportePendientes& r, const std::string& tabla) {
    // The viewer is prepared and the definition opened before sorting, selection and parameters
    // are set; if opening fails, none of these is touched.
    PrepararVisor(visor, ventana, s, r.archivo);
    if (!visor.OpencmdImprimir()) return false;
    visor.sSort(r.orden);
    visor.sWhere(r.seleccion);
    std::int16_t posicion = 0;
    // Parameters go by position from 0, so reordering a formulas list would shift values to other
    // parameters.
    for (const auto& f : r.formulas) visor.Parameters1(f.nombre, f.valor, f.tipo, posicion++);
    visor.Files(r.alias, tabla);
    return true;
}

} // namespace vorlan::queries
