// The statement generator on the posted year: statement designs "BG", "ER", "FD" and "CP" with
// formula variables; each formula's value against the journal read independently, the balance
// sheet's running totals, the cash flow against the journal's net movements by code, the exact
// books 3.1 and 3.19 checked against the published structure, the array equal to the file, a book
// written, loaded and written again unchanged, and the failures (nothing changed, nothing written).
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "ZQ0GEESF/GenerarEstadosFinancieros.h"
#include "common/FormulasSaldos.h"
#include "expr/vsAwk.h"
#include "empresa_contable.h"
#include "files/escritura.h"
#include "ple/RevisionPLE.h"
#include "otra_estacion.h"
#include "ple_reglas.h"

using namespace vorlan;
using db::Currency;
using db::Value;
using plugins::GenerarEstadosFinancieros;

namespace vorlan::plugins {
void registrarZQ0GEESF(common::RegistroPlugins& registro);
}

namespace {

std::string leer(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

Currency C(const char* t) { return *Currency::parse(t); }

// The journal of periods 01 to `hasta`, read here line by line: debits and credits in national
// currency of the lines whose account begins with `cuenta`.
struct Sumas {
    Currency debe, haber;
    Currency saldo() const { return debe - haber; }
};
Sumas Diario(db::Database& e, const std::string& cuenta, int hasta) {
    Sumas s;
    for (int p = 1; p <= hasta; ++p) {
        const std::string tabla = std::string(p < 10 ? "Tr0" : "Tr") + std::to_string(p) + "2024";
        if (!e.hasTable(tabla)) continue;
        auto q = e.prepare("SELECT Cuenta, DebeMN, HaberMN FROM " + db::quoteName(tabla));
        while (q.step()) {
            if (q.columnText(0).rfind(cuenta, 0) != 0) continue;
            s.debe += q.columnCurrency(1);
            s.haber += q.columnCurrency(2);
        }
    }
    return s;
}

// The journal's net movements (debit minus credit, MN) of periods 01 to `hasta` by the code the
// lines carry in Flujo, read here line by line.
std::map<std::string, Currency> NetoPorFlujo(db::Database& e, int hasta) {
    std::map<std::string, Currency> r;
    for (int p = 1; p <= hasta; ++p) {
        const std::string tabla = std::string(p < 10 ? "Tr0" : "Tr") + std::to_string(p) + "2024";
        auto q = e.prepare("SELECT Flujo, DebeMN, HaberMN FROM " + db::quoteName(tabla));
        while (q.step())
            if (!q.isNull(0) && !q.columnText(0).empty()) r[q.columnText(0)] += q.columnCurrency(1) - q.columnCurrency(2);
    }
    return r;
}

struct LineaDiseno {
    std::string codigo, rubro, formula;
    std::vector<std::string> patrimonio = {};   // Formula1 .. Formula11 of a "CP" line
};

class Estados : public test::EmpresaContable {
protected:
    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        db::Database::Options o;
        o.readOnly = true;
        auto modelos = db::Database::open(VORLAN_SYSTEM_DB, o);
        db::TableDef def = modelos.tableDef("xCtbMEstFin");
        def.name = tabla;
        def.indexes.clear();
        s.BaseTrabajo.createTable(def);
        Configurar(g, "04");
        Variables();
    }

    void Configurar(GenerarEstadosFinancieros& x, const std::string& mes) {
        x.Formato(nullptr);
        x.tcAnoPro("2024");
        x.tcMesPro(mes);
        x.tdbEmpresa(&s.BaseEmpresa);
        x.tdbWorkArea(&s.BaseTrabajo);
        x.tiLongCta("7");
    }

    // The formula variables and their accounts (Partida 0 debit, 1 credit, 2 balance).
    void Variables() {
        db::Database& e = s.BaseEmpresa;
        e.execute("DELETE FROM xCtbVariables_EstFin");
        e.execute("DELETE FROM xCtbCtas_Estados");
        const std::vector<std::pair<std::string, std::vector<std::pair<std::string, int>>>> variables = {
            {"CAJA", {{"101", 2}}},
            {"BANCOS", {{"1041", 2}, {"1042", 2}}},
            {"CAPITAL", {{"5011", 2}}},
            {"VENTAS", {{"70121", 1}}},
            {"VENTA", {{"70121", 0}}},
            {"MIXTA", {{"6011", 0}, {"4212", 1}}},
            {"NADA", {{"101", 5}}},
            {"AÑO", {{"101", 2}}},
            {"SINCUENTAS", {}},
        };
        int n = 0;
        for (const auto& [nombre, cuentas] : variables) {
            char codigo[16];
            std::snprintf(codigo, sizeof codigo, "%05d", ++n);
            e.execute("INSERT INTO xCtbVariables_EstFin (Codigo, Nombre) VALUES (?1, ?2)", {Value(codigo), Value(nombre)});
            for (const auto& [cuenta, partida] : cuentas)
                e.execute("INSERT INTO xCtbCtas_Estados (Codigo_Variable, Cuenta, Partida) VALUES (?1, ?2, ?3)",
                          {Value(codigo), Value(cuenta), Value(partida)});
        }
    }

    // Replaces the design of a statement by these lines, inserted in the order given.
    void Diseno(const std::string& estado, const std::vector<LineaDiseno>& lineas) {
        db::Database& e = s.BaseEmpresa;
        e.execute("DELETE FROM xCtbMEstFin WHERE Prefijo = ?1", {Value(estado)});
        for (const auto& l : lineas) {
            std::vector<Value> v{Value(estado), Value(l.codigo), Value(l.rubro), Value(l.formula)};
            std::string campos = "Prefijo, Codigo, Rubro, Formula", marcas = "?1, ?2, ?3, ?4";
            for (std::size_t i = 0; i < l.patrimonio.size(); ++i) {
                campos += ", Formula" + std::to_string(i + 1);
                marcas += ", ?" + std::to_string(v.size() + 1);
                v.emplace_back(l.patrimonio[i]);
            }
            e.execute("INSERT INTO xCtbMEstFin (" + campos + ") VALUES (" + marcas + ")", v);
        }
    }

    // The P0 (or Pn) of the work table's lines by code.
    std::map<std::string, Currency> Valores(int columna = 0) {
        std::map<std::string, Currency> r;
        auto q = s.BaseTrabajo.prepare("SELECT Codigo, P" + std::to_string(columna) + " FROM " + db::quoteName(tabla));
        while (q.step()) r[q.columnText(0)] = q.columnCurrency(1);
        return r;
    }
    std::int64_t Filas() { return s.BaseTrabajo.scalar("SELECT COUNT(*) FROM " + db::quoteName(tabla))->toInt(); }

    GenerarEstadosFinancieros g;
    const std::string tabla = "Z12345";
};

// Each operand is read whole from the balances up to the period: numbers, accounts, variables by
// their side, an unknown name as 0; no name touches another, and a negative amount is a value.
TEST_F(Estados, EachFormulaIsItsOperandsAmountsAsTheJournalGivesThem) {
    db::Database& e = s.BaseEmpresa;
    const int hasta = 4;
    const Currency caja = Diario(e, "101", hasta).saldo();
    const Currency bancos = Diario(e, "1041", hasta).saldo() + Diario(e, "1042", hasta).saldo();
    const Currency capital = Diario(e, "5011", hasta).saldo();
    ASSERT_LT(capital, Currency());
    const Sumas ventas = Diario(e, "70121", hasta);
    ASSERT_FALSE(ventas.debe.isZero());
    const Currency mixta = Diario(e, "6011", hasta).debe + Diario(e, "4212", hasta).haber;
    const auto mitad = [](Currency a) { return Currency::fromDouble(a.toDouble() / 2); };
    struct Caso {
        const char* formula;
        Currency esperado;
    } casos[] = {
        {"(CAJA+BANCOS)/2", mitad(caja + bancos)},
        {"NOEXISTE", Currency()},
        {"NOEXISTE + 1", C("1")},
        {"SINCUENTAS", Currency()},
        {"NADA", Currency()},
        {"[101]", caja},
        {"[1041] + [1042", bancos},
        {" [ 101 ] * 2", caja + caja},
        {"10-CAPITAL", C("10") - capital},
        {"VENTAS-VENTA", ventas.haber - ventas.debe},
        {"VENTA", ventas.debe},
        {"MIXTA", mixta},
        {"AÑO", caja},
        {"100", C("100")},
        {"10--5", C("15")},
        {"2^3", C("8")},
        {"", Currency()},
        {"   ", Currency()},
        {"CAJA/NADA", Currency()},
    };
    std::vector<LineaDiseno> lineas;
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        char codigo[24];
        std::snprintf(codigo, sizeof codigo, "%06zu", i + 1);
        lineas.push_back({codigo, "2D01", casos[i].formula});
    }
    Diseno("ER", lineas);
    ASSERT_EQ(g.PrepararEstadosFinancierosSaldos(tabla, "ER"), static_cast<std::int64_t>(std::size(casos)));
    const auto v = Valores();
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        char codigo[24];
        std::snprintf(codigo, sizeof codigo, "%06zu", i + 1);
        EXPECT_EQ(v.at(codigo), casos[i].esperado) << casos[i].formula;
    }
    // The same evaluation through the shared formula reader.
    common::FormulasSaldos f(e, "2024", false, "04", 7);
    EXPECT_EQ(f.ImporteVariable("ventas"), ventas.haber);
    EXPECT_EQ(f.Evaluar("(A").estado, expr::kEstadoParentesis);
    EXPECT_EQ(f.Evaluar("A+").estado, expr::kEstadoSintaxis);
    EXPECT_EQ(common::CuentaDeOperando("[1011101]", 7), "1011101");
    EXPECT_EQ(common::CuentaDeOperando("[10111019]", 7), "1011101");
    EXPECT_EQ(common::CuentaDeOperando("[10", 7), "10");
}

// A formula the evaluator cannot read fails the statement, naming the line and the formula; the
// work table keeps what the last complete build left in it.
TEST_F(Estados, AnUnreadableFormulaFailsTheStatementAndChangesNothing) {
    Diseno("ER", {{"000001", "2D01", "CAJA"}, {"000002", "2D02", "100"}});
    ASSERT_EQ(g.PrepararEstadosFinancierosSaldos(tabla, "ER"), 2);
    const auto antes = Valores();
    for (const char* roto : {"(CAJA+BANCOS", "CAJA BANCOS", "CAJA+*", "SUMA(CAJA)", "10Ñ"}) {
        Diseno("BG", {{"000001", "1D0101", "CAJA"}, {"000002", "1D0102", roto}, {"000003", "1D01ST", "0"}});
        try {
            g.PrepararEstadosFinancierosSaldos(tabla, "BG");
            ADD_FAILURE() << roto;
        } catch (const std::runtime_error& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find("000002"), std::string::npos) << m;
            EXPECT_NE(m.find(roto), std::string::npos) << m;
        }
        EXPECT_EQ(Valores(), antes) << roto;
    }
    // A missing balance table fails too, and so does a session without its account length.
    GenerarEstadosFinancieros otro;
    Configurar(otro, "04");
    otro.tcAnoPro("2023");
    EXPECT_THROW(otro.PrepararEstadosFinancierosSaldos(tabla, "ER"), db::DbError);
    EXPECT_THROW(otro.tiLongCta("siete"), std::invalid_argument);
    GenerarEstadosFinancieros sinLongitud;
    sinLongitud.tdbEmpresa(&s.BaseEmpresa);
    sinLongitud.tdbWorkArea(&s.BaseTrabajo);
    sinLongitud.tcAnoPro("2024");
    sinLongitud.tcMesPro("04");
    EXPECT_THROW(sinLongitud.PrepararEstadosFinancierosSaldos(tabla, "ER"), std::invalid_argument);
    EXPECT_THROW(g.PrepararEstadosFinancierosSaldos("NoHay", "ER"), db::DbError);
    EXPECT_EQ(Valores(), antes);
}

// "BG": the subtotal and total lines get the running sums of the detail lines before them, by
// group; any other code (also "bg") keeps every formula's value.
TEST_F(Estados, TheBalanceSheetTotalsRunInCodeOrder) {
    struct Caso {
        const char* codigo;
        const char* rubro;
        const char* formula;
        const char* bg;
    } casos[] = {
        {"000010", "1D0101", "100", "100"},
        {"000020", "1D01ST", "999", "100"},     // T1
        {"000030", "1D0102", "50", "50"},
        {"000040", "1D01ST", "999", "150"},     // a second subtotal counts every earlier detail
        {"000050", "1D010T", "7", "7"},         // "0T" of group 1 is a detail line
        {"000060", "1D02ST", "999", "0"},       // before every detail of its group
        {"000070", "1D0201", "20.25", "20.25"},
        {"000080", "1D020T", "999", "177.25"},  // T12
        {"000090", "1D0301", "-30", "-30"},
        {"000100", "1D040T", "999", "-30"},     // T34
        {"000110", "1D0401", "40", "40"},       // after the total: not in it
        {"000120", "1D0701", "70", "70"},
        {"000130", "1D07ST", "1", "70"},
        {"000140", "1D070T", "2", "70"},
        {"000150", "1D5", "5", "5"},            // shorter than four characters
        {"000160", "1D09ST", "9", "9"},         // no group 9
        {"000170", "", "11", "11"},             // a title
    };
    std::vector<LineaDiseno> lineas;
    // Inserted from the last: the order is the codes'.
    for (auto it = std::rbegin(casos); it != std::rend(casos); ++it) lineas.push_back({it->codigo, it->rubro, it->formula});
    Diseno("BG", lineas);
    ASSERT_EQ(g.PrepararEstadosFinancierosSaldos(tabla, "BG"), static_cast<std::int64_t>(std::size(casos)));
    auto v = Valores();
    for (const auto& c : casos) EXPECT_EQ(v.at(c.codigo), C(c.bg)) << c.codigo;
    ASSERT_EQ(g.PrepararEstadosFinancierosSaldos(tabla, "bg"), static_cast<std::int64_t>(std::size(casos)));
    v = Valores();
    for (const auto& c : casos) EXPECT_EQ(v.at(c.codigo), C(c.formula)) << c.codigo;
    // A statement without lines leaves the work table empty.
    EXPECT_EQ(g.PrepararEstadosFinancierosSaldos(tabla, "XX"), 0);
    EXPECT_EQ(Filas(), 0);
}

// Book 3.1: one record a line with an item, by code, dated the period's last day; the array holds
// the same fields after the line code; written from the array, loaded and written again, the file
// stays byte for byte.
TEST_F(Estados, TheBalanceSheetBookIsExactAndTheArrayAndReloadEqualIt) {
    Diseno("BG", {{"000101", "1D0101", "1234.5"},
                  {"000100", "", ""},    // a title: no record
                  {"000102", "1D0102", "-0.5"},
                  {"000103", "1D01ST", "0"},
                  {"000104", "1D0103", "0"},
                  {"A00105", "1D0104", "CAJA*0"}});
    const std::int64_t n = g.PrepararEstadosFinancierosSaldos(tabla, "BG");
    ASSERT_EQ(n, 6);
    const auto archivo = tmp.path() / "LE20131312955202403310301000101111.TXT";
    grid::XArrayDB sinUso;
    const auto r = g.ImprimirEstadosFinancieros(archivo, sinUso, tabla);
    EXPECT_EQ(r.registros, 5);
    EXPECT_EQ(r.sinEquivalente, 0);
    const std::string esperado =
        "20240331|09|1D0101|1234.50|1|\r\n"
        "20240331|09|1D0102|-0.50|1|\r\n"
        "20240331|09|1D01ST|1234.00|1|\r\n"
        "20240331|09|1D0103|0.00|1|\r\n"
        "20240331|09|1D0104|0.00|1|\r\n";
    EXPECT_EQ(leer(archivo), esperado);
    EXPECT_EQ(sinUso.Count(1), 0);
    [&] {
        VORLAN_SIN_REGLAS_PLE();
        EXPECT_EQ(test::ple::RevisarArchivo("030100", archivo, 2024, 3), std::vector<std::string>{});
    }();

    // Array mode: sized by the caller, column 0 the line code; no file is touched.
    grid::XArrayDB a;
    a.ReDim(5, 6);
    const auto otro = tmp.path() / "arreglo.txt";
    EXPECT_EQ(g.ImprimirEstadosFinancieros({}, a, tabla).registros, 0);
    EXPECT_FALSE(std::filesystem::exists(otro));
    EXPECT_EQ(a.Value(0, 0).toText(), "000101");
    EXPECT_EQ(a.Value(4, 0).toText(), "A00105");
    EXPECT_EQ(a.Value(1, 4).toText(), "-0.50");
    EXPECT_EQ(g.ImprimirDesdeArray(otro, a, GenerarEstadosFinancieros::kLibroBalance).registros, 5);
    EXPECT_EQ(leer(otro), esperado);

    // Loaded back (column 0 the last field) and written again.
    grid::XArrayDB cargado;
    cargado.ReDim(1, 6);
    ASSERT_EQ(g.LoadFileTxt(archivo, cargado, GenerarEstadosFinancieros::kLibroBalance), 5);
    EXPECT_EQ(cargado.Value(2, 0).toText(), "1");
    EXPECT_EQ(cargado.Value(2, 4).toText(), "1234.00");
    const auto otraVez = tmp.path() / "otra_vez.txt";
    EXPECT_EQ(g.ImprimirDesdeArray(otraVez, cargado, GenerarEstadosFinancieros::kLibroBalance).registros, 5);
    EXPECT_EQ(leer(otraVez), esperado);
    // Only the corrections: none here (the state field holds "1"); any other choice writes nothing.
    // A correction carries the earlier date of the statement it corrects.
    cargado.SetValue(1, 5, Value("9"));
    cargado.SetValue(1, 1, Value("20231231"));
    EXPECT_EQ(g.ImprimirDesdeArray(otraVez, cargado, GenerarEstadosFinancieros::kLibroBalance, 1).registros, 1);
    EXPECT_EQ(leer(otraVez), "20231231|09|1D0102|-0.50|9|\r\n");
    EXPECT_EQ(g.ImprimirDesdeArray(otraVez, cargado, GenerarEstadosFinancieros::kLibroBalance, 2).registros, 0);
    EXPECT_EQ(leer(otraVez), "");

    // An array too small for the lines is refused before anything is stored.
    grid::XArrayDB corto;
    corto.ReDim(4, 6);
    EXPECT_THROW(g.ImprimirEstadosFinancieros({}, corto, tabla), std::out_of_range);
    EXPECT_TRUE(corto.Value(0, 0).toText().empty());
}

// The record's date is the period's: the opening period 1 January, the closing 31 December, a
// month its last day (29 February in 2024).
TEST_F(Estados, EveryPeriodDatesItsRecords) {
    Diseno("ER", {{"000001", "2D01", "1"}});
    struct Caso {
        const char* mes;
        const char* fecha;
    } casos[] = {{"01", "20240101"}, {"03", "20240229"}, {"04", "20240331"}, {"13", "20241231"}, {"14", "20241231"}};
    for (const auto& c : casos) {
        GenerarEstadosFinancieros x;
        Configurar(x, c.mes);
        ASSERT_EQ(x.PrepararEstadosFinancierosSaldos(tabla, "ER"), 1);
        grid::XArrayDB a;
        a.ReDim(1, 6);
        x.ImprimirEstadosFinancieros({}, a, tabla);
        EXPECT_EQ(a.Value(0, 1).toText(), c.fecha) << c.mes;
    }
}

// A book whose records break the layout's rules is not written; "|" and line breaks in an item
// never break a record.
TEST_F(Estados, ABookThatBreaksItsRulesIsNotWritten) {
    const auto archivo = tmp.path() / "libro.txt";
    files::EscribirArchivo(archivo, "anterior\r\n");
    // A line that prints an amount and has no item (a formula, even one of value 0) is named
    // with the others, never left out; a title (no formula, no amount) is no record and no fault.
    Diseno("ER", {{"000001", "2D01", "1"}, {"000002", "2D0102X", "1"}, {"000003", "2D|\n", "1"},
                  {"000004", "2D04", "1000000000000"}, {"000005", "", "CAJA*0"}, {"000006", "", ""}});
    ASSERT_EQ(g.PrepararEstadosFinancierosSaldos(tabla, "ER"), 6);
    grid::XArrayDB a;
    try {
        g.ImprimirEstadosFinancieros(archivo, a, tabla);
        ADD_FAILURE() << "written";
    } catch (const common::ple::LibroNoValido& e) {
        EXPECT_EQ(e.CodigoLibro(), GenerarEstadosFinancieros::kLibroResultados);
        std::vector<int> campos;
        for (const auto& f : e.Fallas()) campos.push_back(f.falla.campo);
        EXPECT_EQ(campos, (std::vector<int>{3, 3, 3, 4})) << e.Entradas().front();
        EXPECT_EQ(e.Fallas().front().documento, "Línea 000005");
    }
    EXPECT_EQ(leer(archivo), "anterior\r\n");
    // On screen the lines show as the file would hold them, every record in its columns.
    a.ReDim(4, 6);
    g.ImprimirEstadosFinancieros({}, a, tabla);
    EXPECT_EQ(a.Value(2, 3).toText(), "2D  ");
    EXPECT_EQ(a.Value(2, 5).toText(), "1");
}

// "FD": every line's amount is the net movement of the journal lines that carry its code, from
// the opening period through the processing period; codes not in the design are left out.
TEST_F(Estados, TheCashFlowIsTheJournalsNetMovementByCode) {
    db::Database& e = s.BaseEmpresa;
    e.execute("UPDATE Tr012024 SET Flujo = 'A0001' WHERE Cuenta = '1041'");
    e.execute("UPDATE Tr022024 SET Flujo = 'A0002' WHERE Cuenta LIKE '4212%'");
    e.execute("UPDATE Tr042024 SET Flujo = 'A0001' WHERE Cuenta LIKE '104%'");
    e.execute("UPDATE Tr042024 SET Flujo = 'Z9999' WHERE Cuenta LIKE '102%'");
    e.execute("UPDATE Tr052024 SET Flujo = 'A0001' WHERE Cuenta LIKE '104%'");
    Diseno("FD", {{"A0001", "3D01", ""}, {"A0002", "3D02", ""}, {"A0000", "", ""}, {"B0001", "3D03", ""}});
    for (const char* mes : {"01", "04", "05"}) {
        GenerarEstadosFinancieros x;
        Configurar(x, mes);
        ASSERT_EQ(x.PrepararEstadosFinancierosFlujo(tabla, "FD"), 4) << mes;
        const auto neto = NetoPorFlujo(e, std::stoi(mes));
        const auto v = Valores();
        EXPECT_EQ(v.size(), 4u);
        for (const char* codigo : {"A0001", "A0002", "A0000", "B0001"}) {
            const auto it = neto.find(codigo);
            EXPECT_EQ(v.at(codigo), it == neto.end() ? Currency() : it->second) << mes << " " << codigo;
        }
        if (std::string(mes) == "04") {
            EXPECT_FALSE(v.at("A0001").isZero());
            EXPECT_FALSE(v.at("A0002").isZero());
        }
    }
    // The closing period counts when it is the processing period; a missing period table fails
    // and leaves the work table as it was.
    const auto antes = Valores();
    GenerarEstadosFinancieros cierre;
    Configurar(cierre, "14");
    EXPECT_THROW(cierre.PrepararEstadosFinancierosFlujo(tabla, "FD"), db::DbError);
    EXPECT_EQ(Valores(), antes);
    for (int p = 6; p <= 14; ++p) test::contable::TablaLineas(e, (p < 10 ? "0" : "") + std::to_string(p), "2024");
    e.execute("INSERT INTO Tr142024 (Cuenta, Mes, DebeMN, HaberMN, Flujo) VALUES ('1041', '14', 0, 250000, 'A0002')");
    ASSERT_EQ(cierre.PrepararEstadosFinancierosFlujo(tabla, "FD"), 4);
    const auto neto = NetoPorFlujo(e, 14);
    EXPECT_EQ(Valores().at("A0002"), neto.at("A0002"));
    EXPECT_EQ(Valores().at("A0001"), neto.at("A0001"));

    // Book 3.18 from it: the lines with an item.
    grid::XArrayDB a;
    a.ReDim(3, 6);
    cierre.ImprimirEstadosFinancieros({}, a, tabla);
    EXPECT_EQ(a.Value(0, 0).toText(), "A0001");
    EXPECT_EQ(a.Value(1, 4).toText(), neto.at("A0002").format("########0.00"));
    EXPECT_EQ(a.Value(2, 4).toText(), "0.00");
}

// "CP": twelve formulas a line into P0 to P11; a title keeps what the design holds. Book 3.19:
// sixteen fields by code.
TEST_F(Estados, TheEquityStatementAndItsBookAreExact) {
    db::Database& e = s.BaseEmpresa;
    const Currency caja = Diario(e, "101", 4).saldo();
    std::vector<std::string> doce(11);
    doce[0] = "100";            // P1
    doce[9] = "10-CAPITAL";     // P10
    doce[10] = "(2+3)*-1";      // P11
    Diseno("CP", {{"000020", "D02", "CAJA", doce}, {"000010", "D01", "", {"5"}}, {"000015", "", "7", {"8"}}});
    e.execute("UPDATE xCtbMEstFin SET P0 = ?1, P1 = ?2 WHERE Prefijo = 'CP' AND Codigo = '000015'",
              {Value(C("123")), Value(C("4"))});
    ASSERT_EQ(g.PrepararEstadosFinancierosPatrimonio(tabla, "CP"), 3);
    EXPECT_EQ(Valores(0).at("000020"), caja);
    EXPECT_EQ(Valores(1).at("000020"), C("100"));
    EXPECT_EQ(Valores(10).at("000020"), C("10") - Diario(e, "5011", 4).saldo());
    EXPECT_EQ(Valores(11).at("000020"), C("-5"));
    EXPECT_EQ(Valores(1).at("000010"), C("5"));
    EXPECT_EQ(Valores(0).at("000015"), C("123"));   // the title keeps the design's amounts
    EXPECT_EQ(Valores(1).at("000015"), C("4"));

    const auto archivo = tmp.path() / "LE20131312955202403310319000101111.TXT";
    grid::XArrayDB sinUso;
    // The title holds amounts and has no item: the book is refused, the line named.
    try {
        g.ImprimirEstadosFinancierosPatrimonio(archivo, sinUso, tabla);
        ADD_FAILURE() << "written";
    } catch (const common::ple::LibroNoValido& ex) {
        ASSERT_EQ(ex.Fallas().size(), 1u);
        EXPECT_EQ(ex.Fallas().front().documento, "Línea 000015");
        EXPECT_EQ(ex.Fallas().front().falla.campo, 3);
    }
    EXPECT_FALSE(std::filesystem::exists(archivo));
    s.BaseTrabajo.execute("DELETE FROM " + db::quoteName(tabla) + " WHERE Codigo = '000015'");
    EXPECT_EQ(g.ImprimirEstadosFinancierosPatrimonio(archivo, sinUso, tabla).registros, 2);
    const std::string esperado =
        "20240331|09|D01|0.00|5.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|1|\r\n"
        "20240331|09|D02|" + caja.format("########0.00") + "|100.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|" +
        (C("10") - Diario(e, "5011", 4).saldo()).format("########0.00") + "|-5.00|1|\r\n";
    EXPECT_EQ(leer(archivo), esperado);
    [&] {
        VORLAN_SIN_REGLAS_PLE();
        EXPECT_EQ(test::ple::RevisarArchivo("031900", archivo, 2024, 3), std::vector<std::string>{});
    }();
    grid::XArrayDB a;
    a.ReDim(2, 17);
    EXPECT_EQ(g.ImprimirEstadosFinancierosPatrimonio({}, a, tabla).registros, 0);
    EXPECT_EQ(a.Value(0, 0).toText(), "000010");
    EXPECT_EQ(a.Value(1, 16).toText(), "1");
    const auto desdeArreglo = tmp.path() / "arreglo319.txt";
    EXPECT_EQ(g.ImprimirDesdeArray(desdeArreglo, a, GenerarEstadosFinancieros::kLibroPatrimonio).registros, 2);
    EXPECT_EQ(leer(desdeArreglo), esperado);
    grid::XArrayDB cargado;
    ASSERT_EQ(g.LoadFileTxt(archivo, cargado, GenerarEstadosFinancieros::kLibroPatrimonio), 2);
    EXPECT_EQ(g.ImprimirDesdeArray(desdeArreglo, cargado, GenerarEstadosFinancieros::kLibroPatrimonio).registros, 2);
    EXPECT_EQ(leer(desdeArreglo), esperado);

    // A formula that cannot be read names its column and line; the work table stays.
    doce[4] = "(1";
    Diseno("CP", {{"000030", "D03", "1", doce}});
    try {
        g.PrepararEstadosFinancierosPatrimonio(tabla, "CP");
        ADD_FAILURE();
    } catch (const std::runtime_error& ex) {
        EXPECT_NE(std::string(ex.what()).find("Formula5 de la línea 000030"), std::string::npos) << ex.what();
    }
    EXPECT_EQ(Filas(), 2);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);   // the hourglass is gone after the failure
    doce[4] = "10^20";   // beyond the amounts' range
    Diseno("CP", {{"000030", "D03", "1", doce}});
    try {
        g.PrepararEstadosFinancierosPatrimonio(tabla, "CP");
        ADD_FAILURE();
    } catch (const std::runtime_error& ex) {
        EXPECT_NE(std::string(ex.what()).find("Formula5 de la línea 000030 excede"), std::string::npos) << ex.what();
    }
    EXPECT_EQ(Filas(), 2);
}

// Empty statements: no line computed, an empty book file, the array untouched.
TEST_F(Estados, AnEmptyStatementGivesNothingToWrite) {
    Diseno("CP", {});
    EXPECT_EQ(g.PrepararEstadosFinancierosPatrimonio(tabla, "CP"), 0);
    EXPECT_EQ(g.PrepararEstadosFinancierosFlujo(tabla, "XX"), 0);
    Diseno("ER", {{"000001", "", ""}});
    EXPECT_EQ(g.PrepararEstadosFinancierosSaldos(tabla, "ER"), 1);
    const auto archivo = tmp.path() / "vacio.txt";
    grid::XArrayDB a;
    a.ReDim(1, 6);
    a.SetValue(0, 0, Value("x"));
    EXPECT_EQ(g.ImprimirEstadosFinancieros(archivo, a, tabla).registros, 0);
    EXPECT_TRUE(std::filesystem::exists(archivo));
    EXPECT_EQ(leer(archivo), "");
    EXPECT_EQ(g.ImprimirEstadosFinancieros({}, a, tabla).registros, 0);
    EXPECT_EQ(a.Value(0, 0).toText(), "x");
}

// The balance of a level or analysis account's own row (Tipo '01') from the opening through the
// period `hasta`, read here from the period columns.
// The balance of an account as the journal holds it: debits less credits of the lines of its
// code and sub-accounts, from the opening through the period `hasta` (national currency).
Currency SaldoCuenta(db::Database& e, const std::string& cuenta, int hasta) {
    Currency r;
    for (int p = 1; p <= hasta; ++p) {
        const std::string t = std::string("Tr") + (p < 10 ? "0" : "") + std::to_string(p) + "2024";
        if (!e.hasTable(t)) continue;
        auto q = e.prepare("SELECT COALESCE(SUM(DebeMN), 0), COALESCE(SUM(HaberMN), 0) FROM " + db::quoteName(t) +
                           " WHERE substr(Cuenta, 1, length(?1)) = ?1");
        q.bind(1, Value(cuenta));
        if (q.step()) r += q.columnCurrency(0) - q.columnCurrency(1);
    }
    return r;
}

// A shipped formula read here: "[a] + [b] ..." or "-([a] + [b] ...)", the accounts' balances in
// the journal (the cost-centre lines counted once, on their own accounts).
Currency FormulaEnviada(db::Database& e, const std::string& formula, int hasta) {
    Currency r;
    for (std::size_t i = formula.find('['); i != std::string::npos; i = formula.find('[', i + 1))
        r += SaldoCuenta(e, formula.substr(i + 1, formula.find(']', i) - i - 1), hasta);
    return formula.rfind("-(", 0) == 0 ? -r : r;
}

// A company as it ships: each statement design of the new company's template makes its book,
// every line that prints an amount a record under its item code (catalogue "09"), the records
// valid by the published rules, each amount its formula's accounts' balances (the cash flow the
// journal's net movements by code), and the statement window's lines (the array) the book's.
TEST_F(Estados, TheShippedDesignsMakeEveryStatementsBook) {
    db::Database& e = s.BaseEmpresa;
    // Cash-flow codes the user gave some lines of the year.
    e.execute("UPDATE Tr042024 SET Flujo = 'A0004' WHERE Cuenta LIKE '4212%'");
    e.execute("UPDATE Tr042024 SET Flujo = 'A0001' WHERE Cuenta LIKE '1212%'");
    struct Estado {
        const char* estado;
        const char* libro;
    } estados[] = {{"BG", "030100"}, {"GP", "032000"}, {"ER", "032400"}, {"FD", "031800"}, {"CP", "031900"}};
    bool conMovimiento = false;
    for (const char* mes : {"01", "03", "05"}) {
        const int hasta = std::stoi(mes);
        GenerarEstadosFinancieros x;
        Configurar(x, mes);
        const auto neto = NetoPorFlujo(e, hasta);
        for (const auto& est : estados) {
            SCOPED_TRACE(std::string(est.estado) + " " + mes);
            const bool cp = std::string(est.estado) == "CP", fd = std::string(est.estado) == "FD";
            const int montos = cp ? 12 : 1;
            // The design's lines that print an amount, by code: item and expected amounts.
            std::vector<std::pair<std::string, std::vector<Currency>>> esperado;
            {
                std::string formulas;
                for (int i = 0; i < 12; ++i) formulas += i ? ", Formula" + std::to_string(i) : std::string(", Formula");
                auto q = e.prepare("SELECT Codigo, Rubro" + formulas + " FROM xCtbMEstFin WHERE Prefijo = ?1 ORDER BY Codigo");
                q.bind(1, Value(est.estado));
                while (q.step()) {
                    std::vector<Currency> v;
                    bool importe = fd;
                    for (int i = 0; i < montos; ++i) {
                        const std::string f = q.isNull(2 + i) ? std::string() : q.columnText(2 + i);
                        importe = importe || !f.empty();
                        v.push_back(fd ? (neto.contains(q.columnText(0)) ? neto.at(q.columnText(0)) : Currency())
                                       : FormulaEnviada(e, f, hasta));
                    }
                    if (!importe) continue;
                    EXPECT_FALSE(q.isNull(1) || q.columnText(1).empty()) << "línea sin código de rubro " << q.columnText(0);
                    esperado.emplace_back(q.isNull(1) ? std::string() : q.columnText(1), v);
                }
            }
            ASSERT_FALSE(esperado.empty());
            if (std::string(est.estado) == "BG") {
                // The balance sheet balances: the posted year's chained destinations and cost
                // centres included.
                const auto total = [&](const char* nombre) {
                    const auto rubro = e.scalar("SELECT Rubro FROM xCtbMEstFin WHERE Prefijo = 'BG' AND Nombre = ?1", {Value(nombre)});
                    for (const auto& [r, v] : esperado)
                        if (rubro && r == rubro->toText()) return v.front();
                    ADD_FAILURE() << nombre;
                    return Currency();
                };
                EXPECT_EQ(total("TOTAL ACTIVO").toPlain(), total("TOTAL PASIVO Y PATRIMONIO").toPlain());
            }
            const std::int64_t n = cp ? x.PrepararEstadosFinancierosPatrimonio(tabla, est.estado)
                                   : fd ? x.PrepararEstadosFinancierosFlujo(tabla, est.estado)
                                        : x.PrepararEstadosFinancierosSaldos(tabla, est.estado);
            ASSERT_GT(n, 0);
            const auto archivo = tmp.path() / (std::string(est.libro) + mes + ".txt");
            grid::XArrayDB sinUso;
            const auto r = cp ? x.ImprimirEstadosFinancierosPatrimonio(archivo, sinUso, tabla)
                              : x.ImprimirEstadosFinancieros(archivo, sinUso, tabla);
            ASSERT_EQ(r.registros, static_cast<std::int64_t>(esperado.size()));
            grid::XArrayDB ventana;
            ventana.ReDim(static_cast<std::int32_t>(esperado.size()), cp ? 17 : 6);
            if (cp) x.ImprimirEstadosFinancierosPatrimonio({}, ventana, tabla);
            else x.ImprimirEstadosFinancieros({}, ventana, tabla);
            std::istringstream lineas(leer(archivo));
            std::string linea;
            for (std::size_t i = 0; i < esperado.size() && std::getline(lineas, linea); ++i) {
                if (!linea.empty() && linea.back() == '\r') linea.pop_back();
                std::vector<std::string> f;
                for (std::size_t a = 0, b; (b = linea.find('|', a)) != std::string::npos; a = b + 1) f.push_back(linea.substr(a, b - a));
                ASSERT_EQ(f.size(), static_cast<std::size_t>(montos + 4)) << linea;
                EXPECT_EQ(f[1], "09") << linea;
                EXPECT_EQ(f[2], esperado[i].first) << linea;
                for (int k = 0; k < montos; ++k) {
                    EXPECT_EQ(f[3 + static_cast<std::size_t>(k)], esperado[i].second[static_cast<std::size_t>(k)].format("########0.00"))
                        << linea << " importe " << k + 1;
                    if (!esperado[i].second[static_cast<std::size_t>(k)].isZero()) conMovimiento = true;
                }
                for (std::size_t c = 0; c < f.size(); ++c)
                    EXPECT_EQ(ventana.Value(static_cast<std::int32_t>(i), static_cast<std::int32_t>(c + 1)).toText(), f[c]) << linea;
            }
            [&] {
                VORLAN_SIN_REGLAS_PLE();
                EXPECT_EQ(test::ple::RevisarArchivo(est.libro, archivo, 2024, std::max(1, hasta - 1)), std::vector<std::string>{});
            }();
        }
    }
    EXPECT_TRUE(conMovimiento);
}

// Two instances keep their own session values; the class is created by its name.
TEST_F(Estados, TwoInstancesOnTwoPeriodsKeepTheirValues) {
    db::Database& e = s.BaseEmpresa;
    common::RegistroPlugins registro;
    plugins::registrarZQ0GEESF(registro);
    auto creada = registro.Crear<GenerarEstadosFinancieros>("ZQ0GEESF.GenerarEstadosFinancieros");
    ASSERT_TRUE(creada);
    Configurar(*creada, "02");
    EXPECT_EQ(creada->tiLongCta(), 7);
    creada->tiLongCta(" 7 ");
    EXPECT_EQ(creada->tiLongCta(), 7);
    Diseno("ER", {{"000001", "2D01", "MIXTA"}});
    ASSERT_EQ(creada->PrepararEstadosFinancierosSaldos(tabla, "ER"), 1);
    const Currency febrero = Valores().at("000001");
    ASSERT_EQ(g.PrepararEstadosFinancierosSaldos(tabla, "ER"), 1);
    const Currency abril = Valores().at("000001");
    EXPECT_EQ(febrero, Diario(e, "6011", 2).debe + Diario(e, "4212", 2).haber);
    EXPECT_EQ(abril, Diario(e, "6011", 4).debe + Diario(e, "4212", 4).haber);
    EXPECT_NE(febrero, abril);
    ASSERT_EQ(creada->PrepararEstadosFinancierosSaldos(tabla, "ER"), 1);
    EXPECT_EQ(Valores().at("000001"), febrero);
    EXPECT_EQ(GenerarEstadosFinancieros::LibroDelEstado("BG"), "030100");
    EXPECT_EQ(GenerarEstadosFinancieros::LibroDelEstado("CP"), "031900");
    EXPECT_EQ(GenerarEstadosFinancieros::LibroDelEstado("XX"), "");
}

// Another workstation commits a change of the balance rows while a statement reads the company
// file, after the cost-centre pair is read and before the account rows are: both come from one
// state, so the statement is the one of before; once it has read, the change goes through and
// the next statement shows it. The shipped balance sheet and equity statement.
TEST_F(Estados, ACommitOfAnotherStationWhileItReadsLeavesTheStatementInOneState) {
    using Preparar = std::int64_t (GenerarEstadosFinancieros::*)(const std::string&, const std::string&);
    const std::pair<const char*, Preparar> estados[] = {
        {"BG", &GenerarEstadosFinancieros::PrepararEstadosFinancierosSaldos},
        {"CP", &GenerarEstadosFinancieros::PrepararEstadosFinancierosPatrimonio},
    };
    for (const auto& [estado, preparar] : estados) {
        SCOPED_TRACE(estado);
        const auto valores = [&, preparar = preparar, estado = estado] {
            EXPECT_GT((g.*preparar)(tabla, estado), 0);
            std::vector<std::map<std::string, Currency>> r;
            for (int columna = 0; columna < 12; ++columna) r.push_back(Valores(columna));
            return r;
        };
        const auto antes = valores();
        test::EscrituraEntreLecturas otra(s.BaseEmpresa, "Sa2024", [](db::Database& b) {
            EXPECT_GT(b.execute("UPDATE Sa2024 SET Enero_Debe = Enero_Debe + 10000 WHERE Tipo = '01'"), 0);
        }, s.ClaveBase);
        EXPECT_EQ(valores(), antes);
        otra.quitar();
        EXPECT_TRUE(otra.intentada());
        EXPECT_FALSE(otra.escrita());
        otra.escribirPendiente();
        ASSERT_TRUE(otra.escrita());
        EXPECT_NE(valores(), antes);
    }
}

} // namespace
