// The work table of pending documents and delinquency on the posted company: the balance over the
// periods up to the processing one, the settled documents each family drops, the document posted
// at rate 0, the range as bound values (a quote in a code), a failed build that changes nothing,
// and the statement exported to a spreadsheet and read back.
#include "empresa_contable.h"

#include <set>

#include "ZQ0ARCDB/Archivodb.h"
#include "ZQ0VWWIN/clsViewWin.h"
#include "comun.h"
#include "documentos/DocumentosPendientes.h"
#include "report/salida.h"
#include "hoja_leida.h"

namespace vorlan::test {
namespace {

using namespace pendientes;
using queries::FamiliaPendientes;
using queries::SeleccionPendientes;
using F = FamiliaPendientes;

constexpr const char* kCuenta = "4212";

class Pendientes : public EmpresaContable {
protected:
    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        tabla = s.GestorBases->FileTemp(s.BaseTrabajo);
    }
    std::vector<Fila> construir(F familia, int tipo, queries::RangoPendientes rango = {},
                                std::vector<std::string> cuentas = {kCuenta}) {
        SeleccionPendientes sel;
        sel.familia = familia;
        sel.tipo = tipo;
        sel.cuentas = std::move(cuentas);
        sel.rango = std::move(rango);
        queries::ConstruirPendientes(s, tabla, sel);
        return leer(s, tabla);
    }
    std::string tabla;
};

// The balance covers the periods 01 to the processing one: the opening alone in 01, the opening
// and January to April in 05, every period in 14.
class PendientesPeriodo : public Pendientes, public ::testing::WithParamInterface<std::tuple<std::string, std::string, std::string>> {
protected:
    std::string mes() const override { return std::get<0>(GetParam()); }
};

TEST_P(PendientesPeriodo, SaldoHastaElPeriodoDeProceso) {
    Documento d{kCuenta, "PERIODOS", "01", "F900", "00000001"};
    d.mn = {{1, C("100.00")}, {5, C("20.00")}, {6, C("3.00")}, {9, C("-1.50")}, {14, C("4.00")}};
    d.me = std::map<int, db::Currency>{{1, C("10.00")}, {5, C("2.00")}, {6, C("0.30")}, {14, C("0.40")}};
    escribir(s, d);
    for (F familia : {F::Vencimiento, F::Morosidad}) {
        const auto filas = construir(familia, 3);
        const Fila* f = buscar(filas, "00000001");
        ASSERT_NE(f, nullptr) << mes();
        EXPECT_EQ(f->mn, C(std::get<1>(GetParam()).c_str())) << mes();
        EXPECT_EQ(f->me, C(std::get<2>(GetParam()).c_str())) << mes();
    }
}

INSTANTIATE_TEST_SUITE_P(Periodos, PendientesPeriodo,
                         ::testing::Values(std::tuple<std::string, std::string, std::string>{"01", "100.00", "10.00"},
                                           std::tuple<std::string, std::string, std::string>{"05", "120.00", "12.00"},
                                           std::tuple<std::string, std::string, std::string>{"14", "125.50", "12.70"}),
                         [](const auto& i) { return std::string("Periodo") + std::get<0>(i.param); });

// What each family and kind keeps: a national residue of 0.004 stays in the statement only; a
// foreign document with nothing left in foreign currency but 12.50 in national currency leaves
// the statement and the both-currency delinquency but stays in the national one; a document
// posted at rate 0 (no foreign row) stays with a foreign balance of 0 wherever its national
// balance counts.
TEST_F(Pendientes, TablaDeTolerancia) {
    Documento residuo{kCuenta, "TOLERANCIA", "01", "F900", "00000011"};
    residuo.mn = {{3, C("-0.004")}};
    residuo.me = std::map<int, db::Currency>{{3, C("-5.00")}};
    Documento extranjero{kCuenta, "TOLERANCIA", "01", "F900", "00000012", "E"};
    extranjero.mn = {{3, C("-512.50")}, {4, C("500.00")}};
    extranjero.me = std::map<int, db::Currency>{{3, C("-100.00")}, {4, C("100.00")}};
    Documento tasaCero{kCuenta, "TOLERANCIA", "01", "F900", "00000013"};
    tasaCero.mn = {{4, C("-30.00")}};
    for (const auto& d : {residuo, extranjero, tasaCero}) escribir(s, d);

    struct Caso {
        F familia;
        int tipo;
        bool residuo, extranjero, tasaCero;
    };
    const Caso casos[] = {
        {F::Vencimiento, 1, true, false, true}, {F::Vencimiento, 4, true, false, true},
        {F::Morosidad, 1, false, true, true},   {F::Morosidad, 2, true, false, false},
        {F::Morosidad, 3, false, false, true},  {F::Morosidad, 4, false, false, true},
    };
    for (const Caso& c : casos) {
        const auto filas = construir(c.familia, c.tipo, {{std::pair{std::string("TOLERANCIA"), std::string("TOLERANCIA")}}});
        const std::string donde = (c.familia == F::Vencimiento ? "Vencimiento " : "Morosidad ") + std::to_string(c.tipo);
        EXPECT_EQ(buscar(filas, "00000011") != nullptr, c.residuo) << donde;
        EXPECT_EQ(buscar(filas, "00000012") != nullptr, c.extranjero) << donde;
        const Fila* cero = buscar(filas, "00000013");
        ASSERT_EQ(cero != nullptr, c.tasaCero) << donde;
        if (cero) {
            EXPECT_EQ(cero->mn, C("-30.00")) << donde;
            if (queries::AmbasMonedas(c.familia, c.tipo)) {
                EXPECT_EQ(cero->me, db::Currency()) << donde;
            }
        }
        // The foreign delinquency reads the foreign balances.
        if (c.familia == F::Morosidad && c.tipo == 2) {
            EXPECT_EQ(buscar(filas, "00000011")->mn, C("-5.00"));
        }
    }
}

// The range reaches the statement as values: a quote in an auxiliary code or a series selects
// the documents that carry it and breaks nothing; the due dates bound the documents.
TEST_F(Pendientes, RangoConComillasYFechas) {
    Documento a{kCuenta, "O'BRIEN", "01", "F900", "1'2-000001"};
    a.mn = {{3, C("-10.00")}};
    a.me = std::map<int, db::Currency>{{3, C("-2.00")}};
    Documento b = a;
    b.numero = "1'2-000002";
    b.vencimiento = "2024-05-15";
    Documento c = a;
    c.auxiliar = "O'CONNOR";
    c.numero = "1'2-000003";
    for (const auto& d : {a, b, c}) escribir(s, d);

    const auto numeros = [](const std::vector<Fila>& filas) {
        std::vector<std::string> n;
        for (const auto& f : filas) n.push_back(f.numero);
        return n;
    };
    queries::RangoPendientes r;
    r.auxiliares = std::pair{std::string("O'B"), std::string("O'BZ")};
    r.serie = "1'2";
    EXPECT_EQ(numeros(construir(F::Vencimiento, 4, r)), (std::vector<std::string>{"1'2-000001", "1'2-000002"}));
    r.vencimientos = std::pair{*db::Date::make(2024, 5, 1), *db::Date::make(2024, 5, 31)};
    EXPECT_EQ(numeros(construir(F::Morosidad, 3, r)), (std::vector<std::string>{"1'2-000002"}));
    // A text that reads as SQL is a code like any other.
    r = {};
    r.serie = "' OR ''='";
    EXPECT_TRUE(construir(F::Vencimiento, 1, r).empty());
    EXPECT_TRUE(s.BaseEmpresa.hasTable(s.ArchivosEmpresa[shell::tabla::SN]));
    // The series offered for the account hold the quoted one.
    const auto series = queries::SeriesDeCuenta(s, kCuenta);
    EXPECT_NE(std::find_if(series.begin(), series.end(), [](const auto& p) { return p.first == "1'2"; }), series.end());
}

// The dialog's boxes as a range: reversed or half-filled parts add nothing.
TEST(ArmarRango, PartesQueCuentan) {
    const auto d = [](int dia) { return *db::Date::make(2024, 3, dia); };
    struct Caso {
        const char *a1, *a2;
        std::optional<db::Date> f1, f2;
        const char* serie;
        bool auxiliares, vencimientos, serieDada;
    };
    const Caso casos[] = {
        {"10", "20", d(1), d(31), " 001 ", true, true, true},
        {"20", "10", d(31), d(1), "", false, false, false},
        {"10", "   ", d(1), std::nullopt, "  ", false, false, false},
        {"10", "10", d(5), d(5), "F", true, true, true},
    };
    for (const auto& c : casos) {
        const auto r = queries::ArmarRango(c.a1, c.a2, c.f1, c.f2, c.serie);
        EXPECT_EQ(r.auxiliares.has_value(), c.auxiliares) << c.a1 << "-" << c.a2;
        EXPECT_EQ(r.vencimientos.has_value(), c.vencimientos) << c.a1;
        EXPECT_EQ(r.serie.has_value(), c.serieDada) << c.a1;
        EXPECT_EQ(r.vacio(), !c.auxiliares && !c.vencimientos && !c.serieDada);
    }
    EXPECT_EQ(*queries::ArmarRango("", "", std::nullopt, std::nullopt, " 001 ").serie, "001");
}

// The date the window shows: the processing month's last day; the opening and closing periods
// stand for the ends of the year.
TEST(FechaPendientes, UltimoDiaDelPeriodo) {
    const std::pair<const char*, const char*> casos[] = {
        {"01", "31/12/2023"}, {"02", "31/01/2024"}, {"03", "29/02/2024"}, {"13", "31/12/2024"}, {"14", "31/12/2024"}};
    for (const auto& [mes, fecha] : casos) EXPECT_EQ(queries::FechaPendientes(mes, "2024")->display(), fecha) << mes;
    EXPECT_FALSE(queries::FechaPendientes("15", "2024").has_value());
    EXPECT_FALSE(queries::FechaPendientes("", "2024").has_value());
}

// A build that fails (a company table it reads is missing) changes nothing: the previous work
// table stays with its rows.
TEST_F(Pendientes, BuildFallidoNoCambiaNada) {
    const auto antes = construir(F::Vencimiento, 1);
    ASSERT_FALSE(antes.empty());
    s.BaseEmpresa.execute("ALTER TABLE " + db::quoteName(s.ArchivosEmpresa[shell::tabla::SE]) + " RENAME TO SinExtranjera");
    EXPECT_THROW(construir(F::Vencimiento, 2), std::exception);
    const auto despues = leer(s, tabla);
    ASSERT_EQ(despues.size(), antes.size());
    for (std::size_t i = 0; i < antes.size(); ++i) EXPECT_EQ(despues[i].numero, antes[i].numero);
}

// The statement by due date exported to a spreadsheet: its headings, the documents in due-date
// order inside the account and the account's total.
TEST_F(Pendientes, EstadoExportadoAXlsx) {
    copiarReportes(s);
    s.NombreEmpresa = "Empresa de Prueba";
    Documento tarde{kCuenta, "ORDEN", "01", "F900", "00000091"};
    tarde.vencimiento = "2024-06-30";
    tarde.mn = {{3, C("-70.00")}};
    tarde.me = std::map<int, db::Currency>{{3, C("-20.00")}};
    Documento pronto = tarde;
    pronto.numero = "00000092";
    pronto.vencimiento = "2024-01-15";
    pronto.mn = {{3, C("-30.00")}};
    for (const auto& d : {tarde, pronto}) escribir(s, d);
    queries::RangoPendientes r;
    r.auxiliares = std::pair{std::string("ORDEN"), std::string("ORDEN")};
    ASSERT_EQ(construir(F::Vencimiento, 1, r).size(), 2u);

    std::vector<std::filesystem::path> abiertos;
    report::FijarAbridor([&](const std::filesystem::path& p) { abiertos.push_back(p); });
    plugins::clsViewWin visor;
    queries::CabeceraPendientes cab;
    cab.subtitulo = "4212 Cuentas por pagar";
    const auto rep = queries::ReporteVencimiento(s, 1, cab);
    ASSERT_TRUE(queries::PrepararReportePendientes(visor, nullptr, s, rep, tabla));
    const auto archivo = tmp.path() / "pendientes.xlsx";
    ASSERT_TRUE(visor.cmdImprimiraFileExcel(archivo)) << (msgs.texts().empty() ? "" : msgs.texts().front());
    report::FijarAbridor({});
    ASSERT_EQ(abiertos.size(), 1u);
    const auto [textos, importes] = LeerHoja(visor.ArchivoEscrito());
    ASSERT_FALSE(textos.empty());
    const auto pos = [&](const std::string& t) {
        return std::find_if(textos.begin(), textos.end(), [&](const std::string& x) { return x.find(t) != std::string::npos; }) -
               textos.begin();
    };
    const auto n = static_cast<long>(textos.size());
    EXPECT_LT(pos("ESTADO DE CUENTA A ABRIL 2024"), n);
    EXPECT_LT(pos("VENCIMIENTO DIARIO"), n);
    EXPECT_LT(pos("4212 Cuentas por pagar"), n);
    ASSERT_LT(pos("00000092"), n);
    ASSERT_LT(pos("00000091"), n);
    EXPECT_LT(pos("00000092"), pos("00000091"));   // January's due date first
    // The account's and the report's totals of both documents.
    EXPECT_EQ(std::count(importes.begin(), importes.end(), C("-100.00")), 2);
}

} // namespace
} // namespace vorlan::test

namespace vorlan::test {
namespace {

using namespace pendientes;
using F = queries::FamiliaPendientes;

// Each kind of each family names its definition, order, selection and headings; every definition
// lays out the work table its kind builds (the single-currency delinquency has no SaldoME).
class ReportesPendientes : public EmpresaContable {};

TEST_F(ReportesPendientes, CadaReporteConSuTabla) {
    copiarReportes(s);
    const std::string tabla = s.GestorBases->FileTemp(s.BaseTrabajo);
    struct Caso {
        F familia;
        int tipo;
        const char *archivo, *seleccion, *nombre;
        bool grafico;
    };
    const Caso casos[] = {
        {F::Vencimiento, 1, "DocumentosPendientesD.rpt", "", "VENCIMIENTO DIARIO", false},
        {F::Vencimiento, 2, "DocumentosPendientesS.rpt", "", "VENCIMIENTO SEMANAL", false},
        {F::Vencimiento, 3, "DocumentosPendientesM.rpt", "", "VENCIMIENTO MENSUAL", false},
        {F::Vencimiento, 4, "DocumentosPendientesAuxiliar.rpt", "", "VENCIMIENTO MENSUAL", true},
        {F::Morosidad, 1, "DocumentosPendientesH.rpt", "{CtbMN.SaldoMN} <> 0", "M.NACIONAL", false},
        {F::Morosidad, 2, "DocumentosPendientesH.rpt", "{CtbMN.SaldoMN} <> 0", "M.EXTRANJERA", false},
        {F::Morosidad, 3, "DocumentosPendientesHD.rpt", "{CtbMN.SaldoMN} <> 0 Or {CtbMN.SaldoME} <> 0", "AMBAS MONEDAS", false},
        {F::Morosidad, 4, "DocumentosPendientesH.rpt", "", "AMBAS MONEDAS", false},
    };
    queries::CabeceraPendientes cab;
    cab.subtitulo = "4212 Emitidas";
    cab.variasCuentas = true;
    for (const Caso& c : casos) {
        const std::string donde = c.archivo + std::string(" ") + std::to_string(c.tipo);
        queries::SeleccionPendientes sel;
        sel.familia = c.familia;
        sel.tipo = c.tipo;
        sel.cuentas = {"4212", "1212"};
        ASSERT_GT(queries::ConstruirPendientes(s, tabla, sel), 0) << donde;
        const auto r = c.familia == F::Vencimiento ? queries::ReporteVencimiento(s, c.tipo, cab)
                                                   : queries::ReporteMorosidad(s, c.tipo, cab);
        EXPECT_EQ(r.archivo, c.archivo);
        EXPECT_EQ(r.seleccion, c.seleccion) << donde;
        EXPECT_EQ(r.alias, c.familia == F::Vencimiento ? "CtbMNME" : "CTBMN");
        EXPECT_EQ(r.orden.empty(), c.familia == F::Morosidad) << donde;
        ASSERT_GE(r.formulas.size(), 6u);
        EXPECT_EQ(r.formulas[2].nombre, "NOMBRE");
        EXPECT_EQ(r.formulas[2].valor.toText(), c.nombre) << donde;
        EXPECT_EQ(r.formulas[3].valor.toText(), "4212 Emitidas");
        const bool grafico = r.formulas.back().nombre == "ISGRAFICO";
        EXPECT_EQ(grafico, c.grafico) << donde;
        // Unticked, the by-auxiliary statement is told ISGRAFICO true.
        if (grafico) {
            EXPECT_TRUE(r.formulas.back().valor.toBool());
        }

        plugins::clsViewWin visor;
        ASSERT_TRUE(queries::PrepararReportePendientes(visor, nullptr, s, r, tabla)) << donde;
        EXPECT_NE(visor.cmdDocumento(), nullptr) << donde << ": " << (msgs.texts().empty() ? "" : msgs.texts().back());
    }
    EXPECT_TRUE(msgs.texts().empty());
}

// The company made from the template lists its customer and supplier accounts as they come;
// without them the reason names what to set up in the chart.
TEST_F(Pendientes, LasCuentasDeLaPlantillaSeListanOSeDiceQueConfigurar) {
    std::set<std::string> cuentas;
    for (const auto& [c, nombre] : queries::CuentasConDocumentos(s)) cuentas.insert(c);
    EXPECT_TRUE(cuentas.count("1212")) << "customers";
    EXPECT_TRUE(cuentas.count("4212")) << "suppliers";

    const std::string pl = db::quoteName(s.ArchivosEmpresa[shell::tabla::Pl]);
    struct Caso {
        const char* cambio;
        const char* texto;
    };
    for (const Caso& c : {Caso{"Categoria = ''", "no tienen Tipo Auxiliar"},
                          Caso{"CtaCte = 0", "Ninguna cuenta del Plan de Cuentas lleva Cuenta Corriente"}}) {
        SCOPED_TRACE(c.cambio);
        s.BaseEmpresa.execute("UPDATE " + pl + " SET " + c.cambio);
        EXPECT_TRUE(queries::CuentasConDocumentos(s).empty());
        const std::string motivo = queries::MotivoSinCuentas(s);
        EXPECT_NE(motivo.find(c.texto), std::string::npos) << motivo;
        EXPECT_NE(motivo.find("Plan de Cuentas"), std::string::npos) << motivo;
    }
}

} // namespace
} // namespace vorlan::test
