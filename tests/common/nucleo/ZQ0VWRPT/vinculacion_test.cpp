// What both viewers share: the table binding, the report database, parameters by position
// and type code, and the sort override of the report families that take the caller's order.
#include <gtest/gtest.h>

#include <fstream>

#include "app/mainwindow/qapp.h"
#include "platform/report/fixture_reporte.h"
#include "NombresTablas.h"
#include "report/vinculacion.h"

using namespace vorlan;
using report::EstadoReporte;

namespace {

// A definition with the aliases the binding rule tells apart.
std::unique_ptr<report::Reporte> reporteDeAlias(const std::filesystem::path& carpeta) {
    // The tables keep the order written here, and tests address them by position: Tr 0, MPl 1, MTr
    // 2, Sa 3, Di 4, xCtb 5. Each stored name ends in "Guardada", so a table that was not rebound
    // is easy to recognise.
    const auto f = carpeta / "alias.rpt";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Abrir() reads it.
    std::ofstream(f) << R"({"tablas": [
        {"alias": "Tr", "tabla": "TrGuardada"},
        {"alias": "MPl", "tabla": "MPlGuardada", "enlace": {"con": "Tr", "campos": [["Cuenta", "Cuenta"]]}},
        {"alias": "MTr", "tabla": "MTrGuardada", "enlace": {"con": "Tr", "campos": [["Numero", "Numero"]]}},
        {"alias": "Sa", "tabla": "SaGuardada", "enlace": {"con": "Tr", "campos": [["Cuenta", "Cuenta"]]}},
        {"alias": "Di", "tabla": "DiGuardada", "enlace": {"con": "Tr", "campos": [["Cuenta", "Cuenta"]]}},
        {"alias": "xCtb", "tabla": "xCtbGuardada", "enlace": {"con": "Tr", "campos": [["Cuenta", "Cuenta"]]}}
    ]})";
    return report::Reporte::Abrir(f);
}

// Company C01, month 03 and year 2018 are the source of the digits in the expected names, such as
// TR032018. The paths are only composed here; nothing is created on disk.
EstadoReporte estado(const std::filesystem::path& raiz, const std::string& prefijo) {
    EstadoReporte e;
    e.tcEmpPro = "C01";
    e.tcMesPro = "03";
    e.tcAnoPro = "2018";
    e.LocalizacionExe = raiz / "Vorlan" / "VORLAN20";
    e.LocalizacionData = raiz / "Datos";
    e.PrefijoBase = prefijo;
    return e;
}

} // namespace

TEST(Vinculacion, TablesFollowBindingsThenPrefixesThenTheirStoredNames) {
    test::TempDir tmp;
    struct Caso {
        const char* nombre;
        std::vector<report::ArchivoAlias> archivos;
        bool exacto;
        std::vector<std::string> tablas;   // Tr, MPl, MTr, Sa, Di, xCtb
    };
    // Without bindings, Tr takes month and year (TR032018), Sa only the year (SA2018) and Di
    // neither (DI). An alias starting with a capital M is looked up by three letters: MPl gives
    // MPL2018, while MTr matches nothing and keeps its stored name. In the last case the search
    // stops at the first Sa, whose name is empty, so the prefix rule applies and W5 is never used.
    const Caso casos[] = {
        {"prefixes only", {}, false, {"TR032018", "MPL2018", "MTrGuardada", "SA2018", "DI", "xCtbGuardada"}},
        {"Files wins over a prefix", {{"Tr", "W1"}, {"xCtb", "W2"}}, false,
         {"W1", "MPL2018", "MTrGuardada", "SA2018", "DI", "W2"}},
        {"alias compared without case", {{"XCTB", "W2"}, {"sa", "W3"}}, false,
         {"TR032018", "MPL2018", "MTrGuardada", "W3", "DI", "W2"}},
        {"window viewer compares exactly", {{"XCTB", "W2"}, {"sa", "W3"}, {"Sa", "W4"}}, true,
         {"TR032018", "MPL2018", "MTrGuardada", "W4", "DI", "xCtbGuardada"}},
        {"first binding wins, an empty one falls through", {{"Sa", ""}, {"Sa", "W5"}}, true,
         {"TR032018", "MPL2018", "MTrGuardada", "SA2018", "DI", "xCtbGuardada"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Binding changes the report, so each case opens a new one.
        auto r = reporteDeAlias(tmp.path());
        EstadoReporte e = estado(tmp.path(), "Dmm");
        e.ListaArchivos = c.archivos;
        report::VincularTablas(*r, e, c.exacto, common::TablasDeReporte(e.tcMesPro, e.tcAnoPro));
        std::vector<std::string> tablas;
        for (int i = 0; i < r->CantidadTablas(); ++i) tablas.push_back(r->UbicacionTabla(i));
        EXPECT_EQ(tablas, c.tablas);
    }
    // The "M" test is case-sensitive: mpl is looked up by "mp", which is no prefix.
    std::ofstream(tmp.path() / "mpl.rpt") << R"({"tablas": [{"alias": "mpl", "tabla": "mplGuardada"}]})";
    auto r = report::Reporte::Abrir(tmp.path() / "mpl.rpt");
    report::VincularTablas(*r, estado(tmp.path(), "D"), false, common::TablasDeReporte("03", "2018"));
    EXPECT_EQ(r->UbicacionTabla(0), "mplGuardada");
}

TEST(Vinculacion, TheEngineTakesTheCallersDefaultNames) {
    test::TempDir tmp;
    const EstadoReporte e = estado(tmp.path(), "Dmm");
    // The engine knows no table names of its own: without the caller's rule every unbound
    // alias keeps its stored table.
    auto r = reporteDeAlias(tmp.path());
    report::VincularTablas(*r, e, false, {});
    EXPECT_EQ(r->UbicacionTabla(0), "TrGuardada");
    EXPECT_EQ(r->UbicacionTabla(3), "SaGuardada");
    r = reporteDeAlias(tmp.path());
    // An empty result means the rule has no name for the alias, which then keeps its stored table;
    // only Sa is renamed.
    report::VincularTablas(*r, e, false, [](const std::string& alias) { return alias == "Sa" ? "Saldos" : ""; });
    EXPECT_EQ(r->UbicacionTabla(0), "TrGuardada");
    EXPECT_EQ(r->UbicacionTabla(3), "Saldos");
    // A year the caller's rule refuses is a report error, never a name spliced into SQL.
    r = reporteDeAlias(tmp.path());
    // TablaDeReporte() itself answers such a year with std::invalid_argument; here the caller gets
    // an ErrorReporte, like any other binding error.
    EXPECT_THROW(report::VincularTablas(*r, e, false, common::TablasDeReporte("03", "18; DROP")), report::ErrorReporte);
}

TEST(Vinculacion, ReportDatabaseByPrefix) {
    const std::filesystem::path raiz = "/srv/unidad";
    struct Caso { const char* prefijo; const char* ano; std::filesystem::path base; };
    // The file name is the prefix, the company, and the last two digits of the year: "D", "C01"
    // and "2018" give DC0118.db. The prefix also decides the folder: "D" alone lies in Datos, the
    // longer "Dmm" and "E" in Temp.
    const Caso casos[] = {
        {"D", "2018", raiz / "Datos" / "DC0118.db"},
        {"Dmm", "2018", raiz / "Temp" / "DmmC0118.db"},
        {"E", "2024", raiz / "Temp" / "EC0124.db"},
    };
    for (const auto& c : casos) {
        EstadoReporte e = estado(raiz, c.prefijo);
        e.tcAnoPro = c.ano;
        EXPECT_EQ(report::BaseReporte(e), c.base) << c.prefijo;
    }
    // The prefix becomes part of a file name, so one that contains path steps is refused instead
    // of leading to another folder.
    EstadoReporte e = estado(raiz, "../x");
    EXPECT_THROW(report::BaseReporte(e), report::ErrorReporte);
}

TEST(Vinculacion, NameHelpers) {
    // The prefix is matched without regard to case and written in capitals. For a leading capital
    // M three letters count, so MVoucher becomes MVO2018; an unknown or empty alias gives an empty
    // string.
    EXPECT_EQ(common::TablaDeReporte("tr", "12", "2018"), "TR122018");
    EXPECT_EQ(common::TablaDeReporte("Gr", "12", "2018"), "GR");
    EXPECT_EQ(common::TablaDeReporte("MVoucher", "12", "2018"), "MVO2018");
    EXPECT_EQ(common::TablaDeReporte("ZZ", "12", "2018"), "");
    EXPECT_EQ(common::TablaDeReporte("", "12", "2018"), "");
    // The year is checked because it becomes part of a table name used in SQL.
    EXPECT_THROW(common::TablaDeReporte("Sa", "03", "18; DROP"), std::invalid_argument);
    const std::vector<std::string> a = {"Sa", "Tr", "sa", "Tr"};
    // The third argument limits how many elements are searched, and the fourth is the position to
    // start from. Starting at 2 skips the "Tr" at 1 and finds the one at 3. "sa" sits at 2,
    // outside the first two elements, and "Sa" at 0 does not match it, so the result is -1. A
    // start past the end also gives -1.
    EXPECT_EQ(report::PosicionEnArreglo(a, "Tr", 4), 1);
    EXPECT_EQ(report::PosicionEnArreglo(a, "Tr", 4, 2), 3);
    EXPECT_EQ(report::PosicionEnArreglo(a, "sa", 2), -1);
    EXPECT_EQ(report::PosicionEnArreglo(a, "Sa", 4, 9), -1);
    EXPECT_EQ(report::QuitarCaracter("`CtbMN`.`Cuenta`", '`'), "CtbMN.Cuenta");
    EXPECT_EQ(report::QuitarCaracter("```", '`'), "");
}

TEST(Parametros, TypeCodesConvertTheValue) {
    struct Caso { db::Value valor; std::optional<int> tipo; std::optional<db::Value> esperado; };
    // Codes 0, 1 and 3 read the number at the start of a text and ignore the rest: "12abc" gives
    // 12, and "0x1F" stops at the x and gives 0. Text without a plain number, "inf" included,
    // gives 0 rather than an error. Code 4 leaves the text as it is, a missing code converts like
    // a number, and the unknown code 5 yields no value.
    const Caso casos[] = {
        {db::Value("12abc"), 0, db::Value(12.0)},
        {db::Value("12abc"), 4, db::Value("12abc")},
        {db::Value("3.75"), 1, db::Value(3.75)},
        {db::Value("-2.5 soles"), 3, db::Value(-2.5)},
        {db::Value("abc"), 0, db::Value(0.0)},
        {db::Value("inf"), 0, db::Value(0.0)},
        {db::Value("0x1F"), 0, db::Value(0.0)},
        {db::Value(true), 2, db::Value(true)},
        {db::Value("7"), std::nullopt, db::Value(7.0)},
        {db::Value("x"), 5, std::nullopt},
    };
    for (const auto& c : casos) {
        // The -1 only labels a missing code in the failure message; the conversion still receives
        // the empty optional.
        SCOPED_TRACE(c.valor.toText() + " / " + std::to_string(c.tipo.value_or(-1)));
        EXPECT_EQ(report::ValorPorTipo({c.valor, c.tipo}), c.esperado);
    }
}

TEST(Parametros, FilledByPositionNotByName) {
    qapp();
    test::ProgramaReportes prog;
    prog.crearDiario(test::ProgramaReportes::lineas(3));
    auto r = report::Reporte::Abrir(prog.exe() / "Report Files" / "LibroDiario.rpt");
    EstadoReporte e = estado(prog.raiz(), "Dmm");
    e.ListaArchivos = {{"xCtb", "xCtbDiario"}};
    // The caller names RUC first: position decides, so the RUC value lands in CIA.
    e.ListaParametros = {{db::Value("20123456789"), 4}, {db::Value("Comercial Andina"), 4}};
    // The tables are bound and the parameters filled before Ejecutar(), which builds the pages
    // from both.
    report::VincularTablas(*r, e, false, common::TablasDeReporte(e.tcMesPro, e.tcAnoPro));
    report::LlenarParametros(*r, e);
    auto doc = r->Ejecutar();
    const auto& t = doc.paginas.at(0).trazos;
    EXPECT_TRUE(std::any_of(t.begin(), t.end(), [](const report::Trazo& x) { return x.texto == "Comercial Andina"; }));
    EXPECT_TRUE(std::any_of(t.begin(), t.end(), [](const report::Trazo& x) { return x.texto == "20123456789"; }));
    // More values than the report has fields is an error.
    e.ListaParametros.resize(7, {db::Value("x"), 4});
    EXPECT_THROW(report::LlenarParametros(*r, e), report::ErrorReporte);
}

TEST(Orden, OnlyTheNamedFamiliesTakeTheCallersSort) {
    struct Caso { const char* archivo; bool visor; bool ventana; };
    // Names are compared exactly, case included, and a similar beginning is not enough: FORMATO14
    // qualifies but FORMATO1 does not, MovimientoBancos but not MovimientoBancosME. No file here
    // belongs to both viewers' lists.
    const Caso casos[] = {
        {"FORMATO8_1.rpt", true, false},      {"Formato8_1.rpt", false, false},
        {"FORMATO14.rpt", true, false},       {"FORMATO1.rpt", false, false},
        {"RelaciondeCheques.rpt", true, false}, {"relaciondecheques.rpt", false, false},
        {"MovimientodeCtaCteMN.rpt", false, true}, {"MovimientodeCtaCteAuxMN.rpt", false, true},
        {"MovimientoBancos.rpt", false, true}, {"MovimientoBancosME.rpt", false, false},
        {"DocumentosPendientesMN.rpt", false, true}, {"documentosPendientes.rpt", false, false},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(report::OrdenReemplazableVisor(c.archivo), c.visor) << c.archivo;
        EXPECT_EQ(report::OrdenReemplazableVentana(c.archivo), c.ventana) << c.archivo;
    }
}

TEST(Orden, KeysFindTheirTableByNameOrByPosition) {
    test::TempDir tmp;
    auto r = reporteDeAlias(tmp.path());
    // With true, the table part of each key must be an alias of the report. Backquotes and the
    // blanks around the commas are dropped before the lookup.
    report::ReemplazarOrden(*r, " `Sa`.`Cuenta` , Tr.Fecha,Sa.Numero", true);
    std::vector<std::string> orden;
    for (const auto& o : r->Orden()) orden.push_back(o.alias + "." + o.campo + (o.descendente ? " desc" : ""));
    EXPECT_EQ(orden, (std::vector<std::string>{"Sa.Cuenta", "Tr.Fecha", "Sa.Numero"}));

    // By position: the first distinct table named is the report's first table.
    report::ReemplazarOrden(*r, "CtbMN.Cuenta, CtbMN.Fecha, Otra.Tipo", false);
    orden.clear();
    for (const auto& o : r->Orden()) orden.push_back(o.alias + "." + o.campo);
    EXPECT_EQ(orden, (std::vector<std::string>{"Tr.Cuenta", "Tr.Fecha", "MPl.Tipo"}));

    // A bad key changes nothing.
    for (const char* malo : {"SinPunto", "Sa.Cuenta, Nada.Campo", "Sa.Cuenta,"}) {
        SCOPED_TRACE(malo);
        EXPECT_THROW(report::ReemplazarOrden(*r, malo, true), report::ErrorReporte);
        // The three keys of the previous order are still there, so all keys are checked before any
        // is replaced; otherwise the valid Sa.Cuenta in the second case would already have
        // displaced them.
        EXPECT_EQ(r->CantidadOrden(), 3);
    }
}
