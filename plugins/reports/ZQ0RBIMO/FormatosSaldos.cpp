// The formats of the inventory-and-balance book that print straight from the balance tables of
// the company-year database: no work table, only the definition, the selection of the balance
// rows, the heading values and the bindings of the definition's aliases. One row of data per
// format.
#include <array>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

#include "Constructores.h"
#include "CapitalDatos.h"
#include "clsCadenas.h"
#include "LibrosPLE.h"
#include "ObraInventario.h"
#include "CentrosCosto.h"
#include "SelectorLibros.h"
#include "ple/ArchivoPLE.h"
#include "db/database.h"

namespace vorlan::plugins::libros {

namespace {

// What the selection keeps, besides the account range.
enum class Filas {
    Cuentas,       // account rows only ({Sa.Tipo} = '01')
    Auxiliares,    // account rows and account-with-auxiliary rows ('01' or '02')
    SoloAuxiliares,   // account-with-auxiliary rows only ('02')
};

// How the accounts are written in the selection.
enum class Forma {
    Rango,     // {Sa.Cuenta} >= 'desde   ' And {Sa.Cuenta} <= 'hasta999'
    Entre,     // {Sa.Cuenta} IN 'desde   ' TO 'desde999'
};

// The definition, its tax-authority variant and the heading order are the selector row's.
struct FormatoSaldos {
    int codigo;
    Filas filas;
    Forma forma;
    std::array<const char*, 4> rangos;   // pairs desde, hasta; the second pair may be empty
    const char* extra;                   // appended to the selection
    const char* vinculos;                // the definition's aliases to bind, in order
};

constexpr FormatoSaldos kFormatos[] = {
    {1011, Filas::Cuentas, Forma::Rango, {"10", "103", "", ""}, "", "Sa Tr Pl"},
    {1012, Filas::Cuentas, Forma::Rango, {"104", "109", "", ""}, "", "Sa Tr Pl Au Ba"},
    {3032, Filas::Cuentas, Forma::Rango, {"10", "109", "", ""}, "", "Sa Pl Ba"},
    {3033, Filas::Auxiliares, Forma::Entre, {"12", "12", "", ""}, "", "Sa SN Pl Au"},
    {3034, Filas::Auxiliares, Forma::Rango, {"14", "14", "", ""}, "", "Sa SN Pl Au"},
    {3035, Filas::Auxiliares, Forma::Rango, {"16", "16", "", ""}, "", "Sa SN Pl Au"},
    {3036, Filas::Auxiliares, Forma::Rango, {"19", "19", "", ""}, "", "Sa SN Pl Au"},
    {30310, Filas::Cuentas, Forma::Rango, {"40", "40", "", ""}, "", "Sa Pl"},
    {30311, Filas::Auxiliares, Forma::Rango, {"41", "41", "", ""}, "", "Sa Pl Au SN"},
    {30312, Filas::Auxiliares, Forma::Rango, {"42", "42", "", ""}, "", "Sa Pl Au SN"},
    {30313, Filas::Auxiliares, Forma::Rango, {"46", "46", "", ""}, "", "Sa Pl Au SN"},
    {30314, Filas::Auxiliares, Forma::Rango, {"47", "47", "", ""}, "", "Sa Pl Au SN"},
    {30315, Filas::Cuentas, Forma::Rango, {"37", "37", "49", "49"}, "", "Sa Pl Tr"},
    {30331, Filas::Auxiliares, Forma::Rango, {"13", "13", "", ""}, " And {Pl.Analisis}", "Sa SN Pl Au"},
    {30332, Filas::Auxiliares, Forma::Rango, {"44", "44", "", ""}, "", "Sa Pl Au SN"},
    {30333, Filas::Auxiliares, Forma::Entre, {"18", "18", "", ""}, "", "Sa SN Pl Au"},
    {30334, Filas::Auxiliares, Forma::Rango, {"45", "45", "", ""}, "", "Sa Pl Au SN"},
    {30335, Filas::Auxiliares, Forma::Rango, {"43", "43", "", ""}, "", "Sa Pl Au SN"},
};

// The electronic books exported from the balance tables: their selection is written by the
// printed formats' rules; `dia` says whether MESANO carries the day; `uniones` are the joins of
// the definition's tables (over their aliases), which the count runs with the selection's
// conditions so that it counts the records the export writes.
struct LibroSaldosPLE {
    FormatoSaldos formato;
    const char* definicion;
    bool dia;
    const char* orden;
    const char* uniones;
};

constexpr const char* kSoloSa = "Sa INNER JOIN Pl ON Pl.Cuenta = Sa.Cuenta";
constexpr const char* kConTr = "Sa INNER JOIN Tr ON Tr.Cuenta = Sa.Cuenta INNER JOIN Pl ON Pl.Cuenta = Sa.Cuenta";
// The books of documents: each auxiliary's balance row with its documents.
constexpr const char* kConDocumentos =
    "Sa INNER JOIN SN ON SN.Cuenta = Sa.Cuenta AND SN.Auxiliar = Sa.Auxiliar LEFT JOIN Au ON Au.Auxiliar = Sa.Auxiliar "
    "INNER JOIN Pl ON Pl.Cuenta = Sa.Cuenta";
constexpr const char* kOrdenDoc = "Sa.Cuenta , Sa.Auxiliar , SN.Fecha, SN.Tipo, SN.Numero";

// clang-format off
constexpr LibroSaldosPLE kLibrosPLE[] = {
    // Each balance once: the accounts that take postings, not their levels (10, 104) beside them.
    {{3032, Filas::Cuentas, Forma::Rango, {"10", "109", "", ""}, " And {Pl.Analisis}", "Sa Pl Ba"}, "Formato3_2LE.rpt", true,
     "Sa.Cuenta ASC", "Sa INNER JOIN Pl ON Pl.Cuenta = Sa.Cuenta LEFT JOIN Ba ON Ba.Cuenta = Sa.Cuenta"},
    {{3033, Filas::SoloAuxiliares, Forma::Rango, {"12", "13", "", ""}, "", "Sa SN Pl Au"}, "Formato3_3LE.rpt", true,
     "Sa.Cuenta ASC, Sa.Auxiliar ASC, SN.Fecha ASC, SN.Tipo ASC, SN.Numero ASC",
     "Sa INNER JOIN SN ON SN.Cuenta = Sa.Cuenta AND SN.Auxiliar = Sa.Auxiliar INNER JOIN Au ON "
     "Au.Auxiliar = Sa.Auxiliar INNER JOIN Pl ON Pl.Cuenta = Sa.Cuenta"},
    {{3034, Filas::Auxiliares, Forma::Rango, {"14", "14", "", ""}, "", "Sa SN Pl Au"}, "Formato3_4LE.rpt", true, kOrdenDoc, kConDocumentos},
    {{3035, Filas::Auxiliares, Forma::Rango, {"16", "16", "", ""}, "", "Sa SN Pl Au"}, "Formato3_5LE.rpt", true, kOrdenDoc, kConDocumentos},
    {{3036, Filas::Auxiliares, Forma::Rango, {"19", "19", "", ""}, "", "Sa SN Pl Au"}, "Formato3_6LE.rpt", true,
     "Sa.Cuenta , Sa.Auxiliar, SN.Fecha, SN.Tipo, SN.Numero", kConDocumentos},
    {{30311, Filas::Auxiliares, Forma::Rango, {"41", "41", "", ""}, " And {Pl.Analisis}", "Sa Pl Au SN"}, "Formato3_11LE.rpt", true,
     kOrdenDoc, "Sa INNER JOIN Pl ON Pl.Cuenta = Sa.Cuenta LEFT JOIN Au ON Au.Auxiliar = Sa.Auxiliar"},
    {{30312, Filas::Auxiliares, Forma::Rango, {"42", "42", "", ""}, "", "Sa Pl Au SN"}, "Formato3_12LE.rpt", true,
     "Sa.Cuenta , Sa.Auxiliar , SN.Tipo, SN.Numero", kConDocumentos},
    {{30313, Filas::Auxiliares, Forma::Rango, {"46", "46", "", ""}, "", "Sa Pl Au SN"}, "Formato3_13LE.rpt", true, kOrdenDoc, kConDocumentos},
    {{30314, Filas::Auxiliares, Forma::Rango, {"47", "47", "", ""}, "", "Sa Pl Au SN"}, "Formato3_14LE.rpt", false, kOrdenDoc, kConDocumentos},
    {{30315, Filas::Cuentas, Forma::Rango, {"37", "37", "49", "49"}, "", "Sa Pl Tr"}, "Formato3_15LE.rpt", true,
     "Sa.Cuenta ASC", kConTr},
    {{33162, Filas::Auxiliares, Forma::Rango, {"50", "50", "", ""}, "", "Sa Pl Au SN"}, "Formato3_162LE.rpt", true, kOrdenDoc, kConDocumentos},
};
// clang-format on

// The order of the run, the share-capital book 3.16.1 before its shareholders.
constexpr int kSelectoresPLE[] = {1011,  1012,  3032,  3033,  3034,  3035,  3036, 3038,
                                   3039,  30311, 30312, 30313, 30314, 30315, 33161, 33162};

std::string Cuentas(const FormatoSaldos& f, int longitud) {
    const auto una = [&](const char* desde, const char* hasta) {
        if (f.forma == Forma::Entre)
            return "{Sa.Cuenta} IN '" + CuentaDesde(desde, longitud) + "' TO '" + CuentaHasta(hasta, longitud) + "'";
        return RangoCuentas(desde, hasta, longitud);
    };
    if (*f.rangos[2] == '\0') return una(f.rangos[0], f.rangos[1]);
    // Two ranges: either one, under the account-row condition.
    return "(" + una(f.rangos[0], f.rangos[1]) + " Or " + una(f.rangos[2], f.rangos[3]) + ")";
}

// The company table an alias of these definitions reads: the balances of the chosen currency
// (Sa, SN), the processing period's journal lines, the chart, the auxiliaries, the banks.
const std::string& TablaDe(const ContextoLibro& c, const std::string& alias) {
    if (alias == "Sa") return c.B();
    if (alias == "SN") return c.D();
    if (alias == "Tr") return c.tablas.Tr;
    if (alias == "Pl") return c.tablas.Pl;
    if (alias == "Au") return c.tablas.Au;
    return c.tablas.Ba;
}

std::string Seleccion(const FormatoSaldos& f, int longitud) {
    const std::string cuentas = Cuentas(f, longitud);
    // Two ranges read "{Sa.Tipo} = '01' And (range Or range)".
    if (*f.rangos[2] != '\0') return std::string("{Sa.Tipo} = '01' And ") + cuentas + f.extra;
    if (f.filas == Filas::SoloAuxiliares) return "{Sa.Tipo} = '02' And " + cuentas + f.extra;
    return (f.filas == Filas::Cuentas ? kTipoUno : kTiposDos) + cuentas + f.extra;
}

// The company table of an alias of the electronic books: the national-currency balances.
const std::string& TablaPLE(const TablasLibro& t, const std::string& alias) {
    static const std::map<std::string, std::string TablasLibro::*> kTablas = {
        {"Sa", &TablasLibro::Sa}, {"SN", &TablasLibro::SN}, {"Pl", &TablasLibro::Pl},
        {"Au", &TablasLibro::Au}, {"Ba", &TablasLibro::Ba}, {"Tr", &TablasLibro::Tr}};
    return t.*kTablas.at(alias);
}

// "FROM" text of the joins, each alias replaced by its checked, quoted table.
std::string Uniones(const TablasLibro& t, const char* uniones) {
    std::istringstream in(uniones);
    std::string r, anterior, palabra;
    while (in >> palabra) {
        if (!r.empty()) r += ' ';
        if (anterior.empty() || anterior == "JOIN") r += db::quoteName(TablaPLE(t, palabra)) + " AS " + palabra;
        else r += palabra;
        anterior = palabra;
    }
    return r;
}

// The documents' balance from the opening up to the period `hasta`: as a report formula, or as
// SQL over the stored amounts (ten-thousandths).
std::string SaldoDocumentos(int hasta, bool formula) {
    std::string r = "(0";
    for (int i = 0; i < 2 * hasta; ++i) {
        const std::string col = common::clsCadenas::ColumnaSaldo(i);
        r += (i % 2 == 0 ? " + " : " - ") + (formula ? "{SN." + col + "}" : "SN." + db::quoteName(col));
    }
    return r + ")";
}

// The rows the export of a book writes: its joins under its selection's conditions, the account
// bounds bound.
std::int64_t ContarPLE(const ContextoPLE& c, const LibroSaldosPLE& l) {
    const FormatoSaldos& f = l.formato;
    const int longitud = c.sesion.tiLongCta;
    std::string tipo = f.filas == Filas::Cuentas ? "Sa.Tipo = '01'"
                       : f.filas == Filas::SoloAuxiliares ? "Sa.Tipo = '02'"
                                                          : "(Sa.Tipo = '01' OR Sa.Tipo = '02')";
    std::vector<db::Value> v;
    const auto rango = [&](const char* desde, const char* hasta) {
        v.emplace_back(CuentaDesde(desde, longitud));
        v.emplace_back(CuentaHasta(hasta, longitud));
        const std::string n = std::to_string(v.size());
        return "(Sa.Cuenta >= ?" + std::to_string(v.size() - 1) + " AND Sa.Cuenta <= ?" + n + ")";
    };
    std::string cuentas = rango(f.rangos[0], f.rangos[1]);
    if (*f.rangos[2] != '\0') cuentas = "(" + cuentas + " OR " + rango(f.rangos[2], f.rangos[3]) + ")";
    std::string sql = "SELECT COUNT(*) FROM " + Uniones(c.tablas, l.uniones) + " WHERE " + tipo + " AND " + cuentas;
    if (std::string(l.uniones).find("JOIN SN") != std::string::npos)
        sql += " AND " + SaldoDocumentos(std::stoi(c.sesion.tcMesPro), false) + " <> 0";
    if (std::string(f.extra).find("Analisis") != std::string::npos) sql += " AND Pl.Analisis <> 0";
    auto q = c.sesion.tdbEmpresa->prepare(sql);
    q.bindAll(v);
    return q.step() ? q.columnInt(0) : 0;
}

} // namespace

void ParametrosPeriodoPLE(const common::ParametrosdeSesion& s, bool dia, Preparacion& p) {
    p.parametros.push_back(ParametroMesPro(s));
    std::string mesano = s.tcAnoPro;
    if (dia) {
        // The period's date: the opening 1 January, the closing 31 December, a month its last day.
        const std::string iso = common::ple::FechasDelPeriodo(s.tcAnoPro, s.tcMesPro).final.iso();
        mesano += iso.substr(5, 2) + iso.substr(8, 2);
    } else {
        const int mes = common::ple::MesDelLibro(s.tcMesPro);
        mesano += (mes < 10 ? "0" : "") + std::to_string(mes);
    }
    p.parametros.push_back({"MESANO", db::Value(mesano), 4});
}

std::span<const int> SelectoresPLE() { return kSelectoresPLE; }

std::optional<PreparacionPLE> PrepararBimonetario(const ContextoPLE& c, int iReporte) {
    const auto& s = c.sesion;
    if (!s.tdbEmpresa) throw std::logic_error("Bases de datos no disponibles.");
    if (iReporte == 3038) return PrepararLibroInventario(c, "000007");
    if (iReporte == 3039) return PrepararIntangibles(c);
    if (iReporte == 1011 || iReporte == 1012) return PrepararCajaBancos(c, iReporte);
    PreparacionPLE r;
    r.datos = "D";
    if (iReporte == 33161) {
        // The share capital: the period values and the company's capital data, no binding.
        r.reporte.archivo = "Formato3_161LE.rpt";
        ParametrosPeriodoPLE(s, true, r.reporte);
        // Without the company's capital data (no row, or a capital of 0) the book is empty.
        const auto capital = LeerCapital(*s.tdbEmpresa).value_or(DatosCapital{});
        r.reporte.parametros.push_back({"CAPITAL", db::Value(capital.Capital), 1});
        r.reporte.parametros.push_back({"VALOR", db::Value(capital.Valor), 1});
        r.reporte.parametros.push_back({"SUSCRITAS", db::Value(capital.Suscritas), 0});
        r.reporte.parametros.push_back({"PAGADAS", db::Value(capital.Pagadas), 0});
        r.reporte.parametros.push_back({"ACCIONISTAS", db::Value(capital.Accionistas), 0});
        // The definition writes one record per row of the capital table with a capital.
        r.reporte.seleccion = "{xCtb.Capital} > 0";
        r.filas = s.tdbEmpresa->scalar("SELECT COUNT(*) FROM xCtbCapital WHERE Capital > 0")->toInt();
        return r;
    }
    const LibroSaldosPLE* l = nullptr;
    for (const auto& x : kLibrosPLE)
        if (x.formato.codigo == iReporte) l = &x;
    if (!l) return std::nullopt;
    r.reporte.archivo = l->definicion;
    r.reporte.seleccion = Seleccion(l->formato, s.tiLongCta);
    // A book of documents lists the documents still open at the book's date: a document with
    // no balance up to the period (settled, or of a later month) makes no record.
    if (std::string(l->uniones).find("JOIN SN") != std::string::npos)
        r.reporte.seleccion += " And " + SaldoDocumentos(std::stoi(s.tcMesPro), true) + " <> 0";
    r.reporte.orden = l->orden;
    ParametrosPeriodoPLE(s, l->dia, r.reporte);
    r.filas = ContarPLE(c, *l);
    std::istringstream vinculos(l->formato.vinculos);
    for (std::string alias; vinculos >> alias;) r.reporte.tablas.emplace_back(alias, TablaPLE(c.tablas, alias));
    if (iReporte == 3033 || iReporte == 30312) NombrarAsientosDocumentos(c, l->formato.rangos[0], l->formato.rangos[1], r);
    return r;
}

PreparacionPLE PrepararComprobacion(const ContextoPLE& c) {
    const auto& s = c.sesion;
    if (!s.tdbEmpresa) throw std::logic_error("Bases de datos no disponibles.");
    const std::string &tTitulos = c.TablaTrabajo(1), &tPlan = c.TablaTrabajo(3), &tSaldos = c.TablaTrabajo(5);
    // The headings, the chart and the account rows copied into the work database, the account
    // rows as the journal made them: the cost-centre pair the posting adds (the cost centre's
    // levels and the transfer account's, 79...) taken out as the printed trial balance takes it,
    // so the sums are the journal's on both sides.
    const ContextoLibro lc{s, c.gestor, c.tablas, {}};
    ObraInventario obra(lc);
    db::Database& e = obra.empresa();
    auto tx = obra.Escritura();
    db::TableDef titulos = e.tableDef("xCtbBalance");
    titulos.name = tTitulos;
    obra.Crear(titulos);
    obra.Copiar("xCtbBalance", tTitulos);
    obra.Crear("xCtbPla", tPlan);
    obra.Copiar(c.tablas.Pl, tPlan);
    obra.Crear("xCtbSal", tSaldos);
    obra.Copiar(c.tablas.Sa, tSaldos);
    e.execute("DELETE FROM " + obra.Trabajo(tSaldos) + " WHERE Tipo IS NULL OR Tipo <> '01'");
    common::QuitarParCentroCosto(e, s.tcAnoPro, false, s.tiLongCta, s.tcNiveles, e, tSaldos, std::stoi(s.tcMesPro),
                                 common::ParConservado::Ninguno, ObraInventario::Esquema());
    PreparacionPLE r;
    r.datos = "Dmm";
    r.reporte.archivo = "FORMATO3_17LE.rpt";
    r.reporte.seleccion = "{Sa.Tipo} = '01' And {Pl.Analisis}";
    ParametrosPeriodoPLE(s, true, r.reporte);
    r.reporte.parametros.push_back({"ACUMULADO", db::Value(true), 2});
    r.reporte.tablas = {{"xCtb", tTitulos}, {"Pl", tPlan}, {"Sa", tSaldos}};
    // The records the export writes: the analysis accounts' own rows, every one, whether or not
    // the chart gives it a heading (a chart row of type 0 has none).
    r.filas = e.scalar("SELECT COUNT(*) FROM " + obra.Trabajo(tSaldos) + " AS Sa INNER JOIN " + obra.Trabajo(tPlan) +
                       " AS Pl ON Sa.Cuenta = Pl.Cuenta WHERE Sa.Tipo = '01' AND Pl.Analisis <> 0")
                  ->toInt();
    tx.commit();
    return r;
}

std::optional<Preparacion> PrepararFormatoDeSaldos(const ContextoLibro& c, int codigo) {
    const FormatoSaldos* f = nullptr;
    for (const auto& x : kFormatos)
        if (x.codigo == codigo) f = &x;
    const FilaSelector* fila = BuscarSelector(codigo);
    if (!f || !fila) return std::nullopt;

    Preparacion p;
    p.archivo = DefinicionReporte(*fila, c.sunat, c.libro);
    p.seleccion = Seleccion(*f, c.sesion.tiLongCta);
    if (fila->cabecera == Cabecera::Libro) ParametrosCabeceraLibro(c, p);
    else ParametrosCabeceraFormato(c, p);
    std::istringstream vinculos(f->vinculos);
    for (std::string alias; vinculos >> alias;) p.tablas.emplace_back(alias, TablaDe(c, alias));
    p.orientacion = 0;
    return p;
}

} // namespace vorlan::plugins::libros
