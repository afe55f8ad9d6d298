// The legal-book formats printed straight from the balance tables: what each selector code hands
// the viewer (definition, selection, bindings, heading values), every definition laid out by the
// report engine as the viewer loads it, and the rows of 1.1, 3.3 and 3.10 in the exported
// spreadsheet against sums of the journal.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "NombresTablas.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "ZQ0RBIMO/Constructores.h"
#include "db/text.h"
#include "empresa_contable.h"
#include "report/salida.h"
#include "report/vinculacion.h"
#include "shell/session/ParametrosSesion.h"
#include "sheet/sheet.h"

using namespace vorlan;
namespace lb = vorlan::plugins::libros;
namespace fs = std::filesystem;
using db::Currency;

namespace {

// The text must be one Currency::parse accepts: the optional is dereferenced without a check, so
// this is for the literals of the tests only.
Currency Monto(const char* t) { return *Currency::parse(t); }

// The posted year, plus one bank voucher of period 04 (March) on the accounts of the other formats: the
// receivables 13, 14, 16 and 18 (with documents), the provision 19, the payables 41, 43, 44, 45,
// 46 and 47, the deferred 37 and 49 without auxiliary, against the national bank.
class LibrosSaldos : public test::EmpresaContable {
protected:
    // The voucher is posted between the base set-up and the reading of the session values, and
    // that order matters: p_ has to be built once the processing month is back where the fixture
    // had it.
    void SetUp() override {
        EmpresaContable::SetUp();
        // A fatal assertion inside the base SetUp returns only from that function, so it is asked
        // for here before the session is used.
        if (HasFatalFailure()) return;
        // Posting the voucher moves the session to period 04, so the month in force is kept here
        // to be put back afterwards.
        const std::string vuelta = s.MesProceso;
        {
            test::contable::Asentador a(s);
            a.periodo("04");
            a.dia(20);
            // Document type 01 and number 00000001 are the same for every line, so the account,
            // the auxiliary and the series are what tell one document from another.
            const auto doc = [&](const char* cuenta, const char* debe, const char* haber, const char* aux, const char* serie) {
                return a.documento(cuenta, debe, haber, aux, "01", serie, "00000001");
            };
            const char* cli = test::contable::kCliente;
            const char* pro = test::contable::kProveedor;
            // The voucher balances at 830.00 on each side: 300 + 80 + 200 + 60 + 70 + 120 at the
            // debit, 90 + 150 + 110 + 120 + 130 + 140 + 50 + 40 at the credit. An amount changed
            // here must be offset in another line and changed in the last test too. The bank line
            // goes to 1041, above the range of format 1.1, so it adds no row there.
            ASSERT_TRUE(a.voucher("011", "000009",
                                  {doc("1411", "300.00", "0", cli, "F010"), doc("1311", "80.00", "0", cli, "F011"),
                                   doc("1611", "200.00", "0", pro, "F012"), doc("181", "60.00", "0", pro, "F013"),
                                   a.linea("3711", "70.00", "0"), doc("1911", "0", "90.00", cli, "F001"),
                                   doc("4111", "0", "150.00", pro, "F015"), doc("4311", "0", "110.00", pro, "F016"),
                                   doc("4411", "0", "120.00", pro, "F017"), doc("4511", "0", "130.00", pro, "F018"),
                                   doc("4699", "0", "140.00", pro, "F019"), doc("471", "0", "50.00", pro, "F020"),
                                   a.linea("4911", "0", "40.00"), a.linea("1041", "120.00", "0")}));
            a.periodo(vuelta);
        }
        p_ = shell::ParametrosSesion(s, nullptr);
        tablas_ = lb::InitLegalBookTableNames(p_);
    }

    // Built anew on every call, so a value that a test changes in p_ beforehand, such as the
    // account length, reaches the next preparation.
    lb::ContextoLibro Contexto(bool extranjera = false, bool sunat = false) {
        return lb::ContextoLibro{.sesion = p_, .gestor = gestor_, .tablas = tablas_, .extranjera = extranjera, .sunat = sunat};
    }

    // A code without a format is recorded as a failure and yields an empty Preparacion, so the
    // caller goes on. EXPECT is used because a fatal ASSERT cannot stand in a function that
    // returns a value.
    lb::Preparacion Preparar(int codigo, bool extranjera = false, bool sunat = false) {
        auto p = lb::PrepararFormatoDeSaldos(Contexto(extranjera, sunat), codigo);
        EXPECT_TRUE(p.has_value()) << codigo;
        return p.value_or(lb::Preparacion{});
    }

    // The report laid out as the viewer loads it: the definition of the folder, the tables of the
    // company-year database (prefix "D") under the bindings handed over, the values by position.
    report::Documento Imprimir(const lb::Preparacion& p, bool texto = false) {
        report::EstadoReporte e;
        e.tcEmpPro = p_.tcEmpPro;
        e.tcMesPro = p_.tcMesPro;
        e.tcAnoPro = p_.tcAnoPro;
        e.sFilePrefix = e.PrefijoBase = "D";
        e.LocalizacionData = p_.LocalizacionData;
        e.LocalizacionExe = p_.LocalizacionExe;
        for (const auto& [alias, tabla] : p.tablas) e.ListaArchivos.push_back({alias, tabla});
        // Only the value and type of each parameter are passed on, not its name. The definition
        // therefore depends on their order, which is why the tests check the sequence of names.
        for (const auto& v : p.parametros) e.ListaParametros.push_back({v.valor, v.tipo});
        // Confirms that prefix and locations lead to the same database file the fixture posted to;
        // otherwise the rows would be compared with other data.
        EXPECT_EQ(report::BaseReporte(e), s.BaseEmpresa.path());
        auto r = report::Reporte::Abrir(fs::path(VORLAN_SOURCE_DIR) / "resources" / "reports" /
                                        (texto ? "Text Files" : "Report Files") / p.archivo);
        report::VincularTablas(*r, e, false, common::TablasDeReporte(e.tcMesPro, e.tcAnoPro));
        report::LlenarParametros(*r, e);
        r->FormulaSeleccion(p.seleccion);
        // An orientation of 1 becomes 2 and anything else becomes 1. The codes of kCasos hand over
        // 0, so they are laid out with 1.
        r->Orientacion(p.orientacion == 1 ? 2 : 1);
        return r->Ejecutar();
    }

    // The first sheet of the report exported to .xlsx and read back.
    sheet::Hoja Hoja(const report::Documento& d) {
        // Every call writes the same file name in the test's temporary folder. The sheet is read
        // back before returning, so a later call may overwrite the file without touching a sheet
        // already returned.
        const auto archivo = report::ExportarXlsx(d, tmp.path() / "formato.xlsx");
        auto libro = sheet::LeerXlsx(archivo);
        EXPECT_FALSE(libro.hojas.empty());
        return libro.hojas.empty() ? sheet::Hoja{} : libro.hojas[0];
    }

    // Debit minus credit (national) of the journal lines of periods 01 to `hasta` whose account
    // begins with `prefijo`, by the key `clave` makes of a line.
    template <class Clave>
    std::map<std::string, Currency> Diario(const std::string& prefijo, int desde, int hasta, Clave clave) {
        std::map<std::string, Currency> r;
        // Both ends are included, so 1 to 5 reads five monthly tables. Months below 10 get a
        // leading zero, as in 04.
        for (int m = desde; m <= hasta; ++m) {
            const std::string tabla = common::NombreTablaMes("Tr", (m < 10 ? "0" : "") + std::to_string(m), "2024");
            // The table name is quoted into the text because SQL cannot bind an identifier; the
            // account prefix is bound, with % added to match everything that begins with it.
            auto st = s.BaseEmpresa.prepare("SELECT Cuenta, Auxiliar, Tipo_Documento, Serie_Documento, Numero_Documento, "
                                            "DebeMN, HaberMN FROM " + db::quoteName(tabla) + " WHERE Cuenta LIKE ?1");
            st.bindAll({db::Value(prefijo + "%")});
            while (st.step()) {
                // The key columns reach `clave` trimmed and in the order of the SELECT: 0 account,
                // 1 auxiliary, 2 document type, 3 series, 4 number. Changing that order breaks the
                // lambdas of the tests, which pick them by index.
                std::vector<std::string> t;
                for (int i = 0; i < 5; ++i) t.push_back(db::text::trim(st.column(i).toText()));
                // A key seen for the first time starts from zero. A key whose lines cancel out
                // stays in the map with a zero balance, and each caller decides whether such a row
                // is expected in the report.
                r[clave(t)] += st.column(5).toCurrency() - st.column(6).toCurrency();
            }
        }
        return r;
    }

    // A test may change these values before calling Preparar, but tablas_ was worked out from them
    // in SetUp and does not follow the change.
    common::ParametrosdeSesion p_;
    plugins::Archivodb gestor_;
    lb::TablasLibro tablas_;
};

// Same voucher and set-up with 04 as the processing month, so the month printed is the one the
// voucher was posted to.
class LibrosSaldosMarzo : public LibrosSaldos {
protected:
    std::string mes() const override { return "04"; }
};

std::string Texto(const sheet::Celda& c) { return db::text::trim(c.texto); }

// The last amount of a sheet row.
std::optional<Currency> UltimoImporte(const sheet::Fila& fila, int atras = 0) {
    // `atras` counts numeric cells from the right: 0 is the last amount of the row, 1 the one
    // before it. In the rows with a debit and a credit column, 1 gives the debit and 0 the credit.
    const auto& celdas = fila.entradas();   // the cells the row holds, in column order
    for (auto it = celdas.rbegin(); it != celdas.rend(); ++it) {
        const sheet::Celda c = it->second;   // read out of the sheet, a value
        // The countdown stands last in the condition, so only a filled numeric cell uses it up;
        // text and blanks are passed over. With the amounts 300 and 0 and `atras` 1, the 0 lowers
        // the count to zero and the 300 is returned.
        if (auto v = c.importe(); v && !c.vacia() && c.tipo == sheet::Celda::Tipo::Numero && atras-- == 0) return v;
    }
    // Reached when the row holds fewer numeric cells than were asked for, so a caller that
    // dereferences the result must know its row has enough of them.
    return std::nullopt;
}

// The amount of the first row whose first cell or second cell reads `rotulo`.
std::optional<Currency> ImporteDe(const sheet::Hoja& h, const std::string& rotulo, int atras = 0) {
    // Every cell of a row is compared, and the whole trimmed text must match. The first match ends
    // the search: if that row has no amount the result is empty, even if a later row carries the
    // same label.
    for (const auto& f : h.filas)
        for (const auto& c : f)
            if (Texto(c) == rotulo) return UltimoImporte(f, atras);
    return std::nullopt;
}

// ---------------------------------------------------------------- what each code hands over

struct Caso {
    int codigo;
    const char* archivo;
    // Equal to `archivo` where the tick changes nothing; the layout test relies on that to avoid
    // printing the same definition twice.
    const char* archivoSunat;   // with chkSunat ticked
    // Compared character by character, spaces included, so the padding of the limits is part of
    // what is tested.
    const char* seleccion;      // account length 7
    const char* alias;          // the bindings' aliases in order
    // Moves MONEDA from position 4 to position 5, counting from zero; only 3032 has it set.
    bool libro;                 // RUC before MONEDA
};

// The lower limit of a range is the account prefix filled with spaces to seven characters, the
// upper one the prefix filled with nines: 104 and 109 give '104    ' and '1099999'. As text, every
// account beginning with 104 to 109 falls between them.
const Caso kCasos[] = {
    {1011, "Formato1_1.rpt", "Formato1_1.rpt",
     "{Sa.Tipo} = '01' And {Sa.Cuenta} >= '10     ' And {Sa.Cuenta} <= '1039999'", "Sa Tr Pl", false},
    {1012, "Formato1_2.rpt", "Formato1_2.rpt",
     "{Sa.Tipo} = '01' And {Sa.Cuenta} >= '104    ' And {Sa.Cuenta} <= '1099999'", "Sa Tr Pl Au Ba", false},
    {3032, "Formato3_2.rpt", "Formato3_2S.rpt",
     "{Sa.Tipo} = '01' And {Sa.Cuenta} >= '10     ' And {Sa.Cuenta} <= '1099999'", "Sa Pl Ba", true},
    {3033, "Formato3_3.rpt", "Formato3_3S.rpt",
     "({Sa.Tipo} = '01' Or {Sa.Tipo} = '02') And {Sa.Cuenta} IN '12     ' TO '1299999'", "Sa SN Pl Au", false},
    {3034, "Formato3_4.rpt", "Formato3_4.rpt",
     "({Sa.Tipo} = '01' Or {Sa.Tipo} = '02') And {Sa.Cuenta} >= '14     ' And {Sa.Cuenta} <= '1499999'", "Sa SN Pl Au", false},
    {3035, "Formato3_5.rpt", "Formato3_5S.rpt",
     "({Sa.Tipo} = '01' Or {Sa.Tipo} = '02') And {Sa.Cuenta} >= '16     ' And {Sa.Cuenta} <= '1699999'", "Sa SN Pl Au", false},
    {3036, "Formato3_6.rpt", "Formato3_6.rpt",
     "({Sa.Tipo} = '01' Or {Sa.Tipo} = '02') And {Sa.Cuenta} >= '19     ' And {Sa.Cuenta} <= '1999999'", "Sa SN Pl Au", false},
    {30310, "Formato3_10.rpt", "Formato3_10.rpt",
     "{Sa.Tipo} = '01' And {Sa.Cuenta} >= '40     ' And {Sa.Cuenta} <= '4099999'", "Sa Pl", false},
    {30311, "Formato3_11.rpt", "Formato3_11S.rpt",
     "({Sa.Tipo} = '01' Or {Sa.Tipo} = '02') And {Sa.Cuenta} >= '41     ' And {Sa.Cuenta} <= '4199999'", "Sa Pl Au SN", false},
    {30312, "Formato3_12.rpt", "Formato3_12S.rpt",
     "({Sa.Tipo} = '01' Or {Sa.Tipo} = '02') And {Sa.Cuenta} >= '42     ' And {Sa.Cuenta} <= '4299999'", "Sa Pl Au SN", false},
    {30313, "Formato3_13.rpt", "Formato3_13S.rpt",
     "({Sa.Tipo} = '01' Or {Sa.Tipo} = '02') And {Sa.Cuenta} >= '46     ' And {Sa.Cuenta} <= '4699999'", "Sa Pl Au SN", false},
    {30314, "Formato3_14.rpt", "Formato3_14.rpt",
     "({Sa.Tipo} = '01' Or {Sa.Tipo} = '02') And {Sa.Cuenta} >= '47     ' And {Sa.Cuenta} <= '4799999'", "Sa Pl Au SN", false},
    {30315, "Formato3_15.rpt", "Formato3_15.rpt",
     "{Sa.Tipo} = '01' And ({Sa.Cuenta} >= '37     ' And {Sa.Cuenta} <= '3799999' Or "
     "{Sa.Cuenta} >= '49     ' And {Sa.Cuenta} <= '4999999')", "Sa Pl Tr", false},
    {30331, "Formato13.rpt", "Formato13.rpt",
     "({Sa.Tipo} = '01' Or {Sa.Tipo} = '02') And {Sa.Cuenta} >= '13     ' And {Sa.Cuenta} <= '1399999' And {Pl.Analisis}",
     "Sa SN Pl Au", false},
    {30332, "Formato44.rpt", "Formato44.rpt",
     "({Sa.Tipo} = '01' Or {Sa.Tipo} = '02') And {Sa.Cuenta} >= '44     ' And {Sa.Cuenta} <= '4499999'", "Sa Pl Au SN", false},
    {30333, "Formato18.rpt", "Formato18.rpt",
     "({Sa.Tipo} = '01' Or {Sa.Tipo} = '02') And {Sa.Cuenta} IN '18     ' TO '1899999'", "Sa SN Pl Au", false},
    {30334, "Formato45.rpt", "Formato45.rpt",
     "({Sa.Tipo} = '01' Or {Sa.Tipo} = '02') And {Sa.Cuenta} >= '45     ' And {Sa.Cuenta} <= '4599999'", "Sa Pl Au SN", false},
    {30335, "Formato43.rpt", "Formato43.rpt",
     "({Sa.Tipo} = '01' Or {Sa.Tipo} = '02') And {Sa.Cuenta} >= '43     ' And {Sa.Cuenta} <= '4399999'", "Sa Pl Au SN", false},
};

std::string Unir(const std::vector<std::string>& v) {
    std::string r;
    for (const auto& x : v) r += (r.empty() ? "" : " ") + x;
    return r;
}

TEST_F(LibrosSaldos, CadaCodigoEntregaDefinicionSeleccionVinculosYCabecera) {
    // The selections in kCasos are written for seven characters; with another length every
    // comparison below would fail for a reason that has nothing to do with the codes.
    ASSERT_EQ(p_.tiLongCta, 7);
    // Tr carries the processing month 05 and the other tables only the year. An alias missing from
    // this map makes at() throw, so a new binding has to be added here as well.
    const std::map<std::string, std::string> nacional{{"Sa", "Sa2024"}, {"SN", "SN2024"}, {"Tr", "Tr052024"},
                                                      {"Pl", "Pl2024"}, {"Au", "Au2024"}, {"Ba", "Ba2024"}};
    for (const auto& c : kCasos) {
        SCOPED_TRACE(c.codigo);
        for (const bool extranjera : {false, true}) {
            const auto p = Preparar(c.codigo, extranjera, false);
            EXPECT_EQ(p.archivo, c.archivo);
            EXPECT_EQ(p.seleccion, c.seleccion);
            EXPECT_EQ(p.orientacion, 0);
            std::vector<std::string> alias;
            for (const auto& [a, t] : p.tablas) {
                alias.push_back(a);
                std::string esperada = nacional.at(a);
                // Foreign currency replaces just the two balance tables, Sa and SN; the journal,
                // the chart and the other tables stay the same.
                if (extranjera && a == "Sa") esperada = "Ex2024";
                if (extranjera && a == "SN") esperada = "SE2024";
                EXPECT_TRUE(db::text::equalsNoCase(t, esperada)) << a << " -> " << t;
            }
            EXPECT_EQ(Unir(alias), c.alias);
            std::vector<std::string> nombres;
            for (const auto& v : p.parametros) nombres.push_back(v.nombre);
            EXPECT_EQ(Unir(nombres), c.libro ? "CIA MESPRO MESANO USER RUC MONEDA" : "CIA MESPRO MESANO USER MONEDA RUC");
            // Fatal on purpose: the lines below index up to position 5, which would run past the
            // end of a shorter list.
            ASSERT_EQ(p.parametros.size(), 6u);
            EXPECT_EQ(p.parametros[1].tipo, 0);
            EXPECT_EQ(p.parametros[1].valor.toInt(), 5);
            EXPECT_EQ(p.parametros[c.libro ? 5 : 4].valor.toText(), extranjera ? "M.Extranjera" : "M.Nacional");
        }
        // chkSunat changes the definition alone.
        const auto conSunat = Preparar(c.codigo, false, true);
        const auto sinSunat = Preparar(c.codigo, false, false);
        EXPECT_EQ(conSunat.archivo, c.archivoSunat);
        EXPECT_EQ(conSunat.seleccion, sinSunat.seleccion);
        // Aliases, table names and their order must all be the same with and without the tick.
        EXPECT_EQ(conSunat.tablas, sinSunat.tablas);
    }
    // The other codes of the selector are not formats of the balances.
    for (int otro : {3030, 3037, 3038, 7010, 30316, 57, 610, 0})
        EXPECT_FALSE(lb::PrepararFormatoDeSaldos(Contexto(), otro).has_value()) << otro;
}

TEST_F(LibrosSaldos, LongitudCincoRellenaLosLimites) {
    // The limits shrink with the account length: 104 is filled with two spaces instead of four,
    // and 109 with two nines, giving 10999.
    p_.tiLongCta = 5;
    EXPECT_EQ(Preparar(1012).seleccion, "{Sa.Tipo} = '01' And {Sa.Cuenta} >= '104  ' And {Sa.Cuenta} <= '10999'");
    EXPECT_EQ(Preparar(3033).seleccion, "({Sa.Tipo} = '01' Or {Sa.Tipo} = '02') And {Sa.Cuenta} IN '12   ' TO '12999'");
}

// ---------------------------------------------------------------- every definition laid out

TEST_F(LibrosSaldos, CadaDefinicionSeImprimeEnAmbasMonedasYCarpetas) {
    for (const auto& c : kCasos)
        for (const bool sunat : {false, true})
            for (const bool extranjera : {false, true})
                for (const bool texto : {false, true}) {
                    // Six of the eighteen codes have a definition of their own for the tick, which
                    // leaves 24 definitions, each in two currencies and two folders: 96 layouts.
                    if (sunat && std::string(c.archivo) == c.archivoSunat) continue;
                    SCOPED_TRACE(std::to_string(c.codigo) + (sunat ? " S" : "") + (extranjera ? " ME" : "") +
                                 (texto ? " texto" : ""));
                    report::Documento d;
                    // An exception from one definition is recorded under its trace and the loop
                    // goes on, so a single run shows every definition that fails to print.
                    try {
                        d = Imprimir(Preparar(c.codigo, extranjera, sunat), texto);
                    } catch (const std::exception& e) {
                        ADD_FAILURE() << e.what();
                        continue;
                    }
                    ASSERT_FALSE(d.paginas.empty());
                    bool titulo = false, periodo = false;
                    for (const auto& t : d.paginas[0].trazos) {
                        titulo = titulo || t.texto.find("LIBRO ") != std::string::npos;
                        // Period 05 is headed April because the periods run one ahead of the
                        // calendar months, as 04 does for March. The heading must match as a
                        // whole, while the title only has to contain its word.
                        periodo = periodo || t.texto == "PERIODO: ABRIL 2024";
                    }
                    EXPECT_TRUE(titulo);
                    EXPECT_TRUE(periodo);
                }
}

// ---------------------------------------------------------------- rows against the journal

TEST_F(LibrosSaldos, Formato3_3UnaFilaPorDocumentoConSuSaldo) {
    // Every document of 12 with a balance, by auxiliary: the journal's sums of 01 to 05.
    auto diario = Diario("12", 1, 5, [](const std::vector<std::string>& t) { return t[1] + "|" + t[2] + " " + t[3] + "-" + t[4]; });
    // A list of pairs and not a map, since one auxiliary may have several documents and each must
    // give its own row.
    std::vector<std::pair<std::string, Currency>> esperado;
    Currency total;
    for (const auto& [k, v] : diario)
        if (v != Currency()) {
            // The key reads auxiliary, bar, then type, series and number; cutting at the bar
            // leaves the auxiliary, the only part compared with the sheet. Documents that net to
            // zero were left out just above, so a row printed for a settled one would fail the
            // comparison.
            esperado.emplace_back(k.substr(0, k.find('|')), v);
            total += v;
        }
    ASSERT_FALSE(esperado.empty());

    const auto documento = Imprimir(Preparar(3033));
    const auto h = Hoja(documento);
    // The same pages also go to PDF.
    report::ExportarPdf(documento, tmp.path() / "formato.pdf");
    EXPECT_GT(fs::file_size(tmp.path() / "formato.pdf"), 1000u);
    // Document rows are told from headings and totals by a first cell of exactly eleven digits,
    // the form of the auxiliary's code.
    std::vector<std::pair<std::string, Currency>> filas;
    for (const auto& f : h.filas)
        if (!f.empty() && Texto(f[0]).size() == 11 && Texto(f[0]).find_first_not_of("0123456789") == std::string::npos) {
            auto v = UltimoImporte(f);
            ASSERT_TRUE(v.has_value());
            filas.emplace_back(Texto(f[0]), *v);
        }
    // Both lists are sorted, so the test checks which rows appear and how many times, not the
    // order in which the report prints them.
    std::sort(esperado.begin(), esperado.end());
    std::sort(filas.begin(), filas.end());
    EXPECT_EQ(filas, esperado);
    EXPECT_EQ(ImporteDe(h, "TOTALES"), total);
    // The same figure as the grand total, so the whole balance of 12 must sit in account 1212.
    // Posting to another account of 12 in the fixture would break this line.
    EXPECT_EQ(ImporteDe(h, "TOTAL CUENTA 1212"), total);

    // The tax authority's layout: the same amounts, the customer's RUC.
    const auto hs = Hoja(Imprimir(Preparar(3033, false, true)));
    EXPECT_EQ(ImporteDe(hs, "TOTALES"), total);
    EXPECT_TRUE(ImporteDe(hs, test::contable::kCliente).has_value());
}

TEST_F(LibrosSaldos, Formato3_10UnaFilaPorCuentaConSuSaldoAcreedor) {
    auto diario = Diario("40", 1, 5, [](const std::vector<std::string>& t) { return t[0]; });
    ASSERT_FALSE(diario.empty());
    const auto h = Hoja(Imprimir(Preparar(30310)));
    std::map<std::string, Currency> filas;
    // An account row without an amount is stored as -1, so it shows up as a difference in the
    // comparison of the maps instead of being lost.
    for (const auto& f : h.filas)
        if (!f.empty() && Texto(f[0]).rfind("40", 0) == 0) filas[Texto(f[0])] = UltimoImporte(f).value_or(Monto("-1"));
    Currency total;
    for (auto& [cuenta, v] : diario) {
        // The sign is turned before comparing because the format shows these accounts by their
        // credit balance: a journal sum of -18 is expected as 18. Accounts that net to zero are
        // kept, so the report must print a row for them too.
        v = Currency() - v;   // tributes: credit minus debit
        total += v;
    }
    EXPECT_EQ(filas, diario);
    EXPECT_EQ(ImporteDe(h, "TOTALES"), total);
}

TEST_F(LibrosSaldosMarzo, Formato1_1LineasDelMesYSaldosDeCadaCuenta) {
    // The lines of period 04 on the cash accounts 10 to 103, each with its debit and credit.
    std::vector<std::pair<Currency, Currency>> esperado;
    Currency debe, haber;
    {
        // Accounts are compared as text, so 1031 is below '104' and 1041 is not; the bank line of
        // the voucher stays out.
        auto st = s.BaseEmpresa.prepare("SELECT DebeMN, HaberMN FROM Tr042024 WHERE Cuenta >= '10' AND Cuenta < '104'");
        while (st.step()) {
            esperado.emplace_back(st.column(0).toCurrency(), st.column(1).toCurrency());
            debe += st.column(0).toCurrency();
            haber += st.column(1).toCurrency();
        }
    }
    ASSERT_GE(esperado.size(), 3u);
    // Starts at period 01 because a closing balance accumulates the earlier months, unlike the
    // lines above, which are those of 04 alone.
    const auto final = Diario("10", 1, 4, [](const std::vector<std::string>& t) { return t[0]; });

    const auto h = Hoja(Imprimir(Preparar(1011)));
    std::vector<std::pair<Currency, Currency>> lineas;
    std::vector<Currency> saldos;
    for (const auto& f : h.filas) {
        if (f.empty()) continue;
        const std::string t = Texto(f[0]);
        // A journal line is recognised by a first cell of ten characters with a hyphen in the
        // fourth place. Both amounts are dereferenced unchecked, so such a row must hold at least
        // two numeric cells, debit before credit.
        if (t.size() == 10 && t[3] == '-') lineas.emplace_back(*UltimoImporte(f, 1), *UltimoImporte(f));
        for (const auto& c : f)
            if (Texto(c) == "SALDO FINAL") saldos.push_back(*UltimoImporte(f, 1) - *UltimoImporte(f));
    }
    std::sort(esperado.begin(), esperado.end());
    std::sort(lineas.begin(), lineas.end());
    EXPECT_EQ(lineas, esperado);
    EXPECT_EQ(ImporteDe(h, "TOTALES DEL PERIODO", 1), debe);
    EXPECT_EQ(ImporteDe(h, "TOTALES DEL PERIODO"), haber);
    // One closing balance per cash account up to 103, in account order: 01 to 04 of the journal.
    std::vector<Currency> cuentas;
    // The map runs in account order and `saldos` in sheet order, and neither is sorted, so this
    // comparison also checks the order in which the accounts are printed.
    for (const auto& [cuenta, v] : final)
        if (cuenta < "104") cuentas.push_back(v);
    EXPECT_EQ(saldos, cuentas);
}

TEST_F(LibrosSaldos, FormatosDeTercerosMuestranLosDocumentosDeMarzo) {
    // Each format of the March voucher shows its document's amount as its total, on the side of
    // the format (receivables debit, payables and the provision credit).
    const std::pair<int, const char*> casos[] = {{3034, "300"}, {3035, "200"}, {30331, "80"}, {30333, "60"},
                                                 {3036, "90"}, {30311, "150"}, {30335, "110"}, {30332, "120"},
                                                 {30334, "130"}, {30313, "140"}, {30314, "50"}};
    for (const auto& [codigo, monto] : casos) {
        SCOPED_TRACE(codigo);
        EXPECT_EQ(ImporteDe(Hoja(Imprimir(Preparar(codigo))), "TOTALES"), Monto(monto));
    }
    // 3.15: the deferred asset 37 at its debit, the deferred liability 49 at its credit.
    const auto h = Hoja(Imprimir(Preparar(30315)));
    // These rows are found by account code instead of by the totals label, since the format covers
    // two separate ranges with opposite sides. Both amounts are expected as positive.
    EXPECT_EQ(ImporteDe(h, "3711"), Monto("70"));
    EXPECT_EQ(ImporteDe(h, "4911"), Monto("40"));
}

} // namespace
