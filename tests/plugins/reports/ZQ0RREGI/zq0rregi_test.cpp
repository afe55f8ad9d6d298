// The register reports on the posted company-year: the purchases register from the journal, the
// sales split by rate, the DAOT threshold and the selection, the choice of definition and
// clipboard text, a build that fails leaving nothing changed, the window's presets and the run
// from the main window's command.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <fstream>
#include <set>

#include "ZQ0RREGI/RRegistros.h"
#include "ZQ0RREGI/Registros.h"
#include "ZQ0RREGI/frmRRegistros.h"
#include "ZQ0VWRPT/ViewReport.h"
#include "fixtures/empresa_contable.h"
#include "host/Despachador.h"
#include "report/definicion.h"
#include "report/salida.h"
#include "session/ParametrosSesion.h"
#include "sheet/sheet.h"
#include "shell/startup/ComandosPlugin.h"
#include "ui_frmRRegistros.h"

using namespace vorlan;
namespace rg = plugins::registros;
using db::Currency;
using db::Value;

namespace {

// Dereferences the parse result without looking at it, so the text must be a well-formed amount
// such as "123.45". The callers pass literals or the amount fields of a Linea, which are literals
// too.
Currency pesos(const char* t) { return *Currency::parse(t); }

// A journal line written straight into a period table (the registers read the lines as stored).
struct Linea {
    // The voucher is known by tipo and numero joined: "600" with "000009" is stored as TipoNumero
    // 600000009. Error messages name a voucher in that joined form, so a test that looks for one
    // must search for the nine characters together.
    const char* tipo;
    const char* numero;
    const char* cuenta;
    const char* auxiliar;
    const char* td;
    const char* serie;
    const char* documento;
    // Debit and credit as text, "0" for the empty side. One pair of amounts feeds the plain, the
    // MN and the ME columns alike, so a line carries the same figure in both currencies whatever
    // cambio says.
    const char* debe;
    const char* haber;
    // From here on the members have defaults, so a row may stop after haber and be a national line
    // at rate 1. Initialisation is by position: a row that cites another document has to spell out
    // moneda, cambio, columna and detalle first.
    const char* moneda = "N";
    const char* cambio = "1";
    // A letter that asks for a register column; empty leaves the choice to the accounts. A value
    // outside the register, such as "~", makes the build stop.
    const char* columna = "";
    const char* detalle = "";
    // This and the next two fields name the document that the line cites, as withholding and
    // perception receipts do: code, series and number, matched against the other document's own
    // type, series and number.
    const char* codigoRef = "";
    const char* serieRef = "";
    const char* numeroRef = "";
};

// Each test starts from the posted company of the base fixture and adds its own lines to Tr022024.
// Expected totals therefore include the base postings, and tests either compute them from the
// journal or look at document numbers they wrote themselves.
class Registros : public test::EmpresaContable {
protected:
    // Month codes run one ahead of the calendar: code 02 heads the register "ENERO 2024" and gives
    // 202401 in a declaration name, as 05 gives 202404. The table Tr022024 and the January dates
    // written by escribir depend on this value.
    std::string mes() const override { return "02"; }

    void SetUp() override {
        // The base must run first because it prepares the session and the install folder used
        // below. A fatal assertion inside it returns from that function alone, hence the check
        // that stops this one from copying into a folder that may not be there.
        test::EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        // The shipped definitions, in the install folder the viewer reads.
        for (const char* carpeta : {"Report Files", "Text Files"})
            std::filesystem::copy(std::filesystem::path(VORLAN_SOURCE_DIR) / "resources" / "reports" / carpeta,
                                  s.CarpetaInstalacion / carpeta,
                                  std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }

    // Inserts one row per line, in list order. The statement reuses numbered parameters: ?10 and
    // ?11 each fill three columns. Mes is cut out of the table name, "Tr022024" giving "02", so
    // the name must keep two letters followed by the two-digit month.
    void escribir(const std::string& tabla, const std::vector<Linea>& lineas) {
        // Restarts at 100 on each call, so two calls on the same table repeat Orden values. Within
        // one call the number rises with the list.
        int orden = 100;
        for (const auto& l : lineas) {
            const Currency d = pesos(l.debe), h = pesos(l.haber);
            s.BaseEmpresa.execute(
                "INSERT INTO " + db::quoteName(tabla) +
                    " (Tipo, Numero, TipoNumero, Cuenta, Auxiliar, Tipo_Documento, Serie_Documento, Numero_Documento, "
                    "Fecha_Documento, Debe, Haber, DebeMN, HaberMN, DebeME, HaberME, Moneda, Tipo_de_Cambio, Columna, "
                    "Detalle, Orden, Mes, Codigo_Referencia, Serie_Referencia, Numero_Referencia) VALUES (?1, ?2, ?3, ?4, "
                    "?5, ?6, ?7, ?8, ?9, ?10, ?11, ?10, ?11, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20)",
                {Value(l.tipo), Value(l.numero), Value(std::string(l.tipo) + l.numero), Value(l.cuenta), Value(l.auxiliar),
                 Value(l.td), Value(l.serie), Value(l.documento), Value(*db::Date::make(2024, 1, 20)), Value(d), Value(h),
                 Value(l.moneda), Value(std::atof(l.cambio)), Value(l.columna), Value(l.detalle), Value(orden++),
                 Value(tabla.substr(2, 2)), Value(l.codigoRef), Value(l.serieRef), Value(l.numeroRef)});
        }
    }

    // The RUC goes in with its "RUC:" label, as the window's session hands it. The month comes
    // from the running session rather than a literal, so it agrees with the month code the fixture
    // was opened with.
    rg::SesionRegistro sesion() const {
        return {"EMPRESA DE PRUEBA", "RUC:20123456789", "01", s.MesProceso, "2024", "30-04-2024", "ADMIN"};
    }

    // A work table of the register's model in the work database.
    std::string tablaRegistro() {
        // Makes an empty table under a fresh temporary name, shaped like xCtbCompras. A caller
        // that needs two tables calls this twice. The copy is checked with EXPECT because a fatal
        // gtest assertion cannot be used in a function that returns a value.
        plugins::Archivodb gestor;
        const std::string t = gestor.FileTemp(s.BaseTrabajo);
        EXPECT_TRUE(gestor.CopyStruct(s.BaseSistemaLocal, s.BaseTrabajo, "xCtbCompras", t, false, 12));
        return t;
    }

    // Runs the purchases and sales build. The column count is read from TitReporte on every call,
    // so a test may change the titles between two builds. A kind without title rows throws
    // ErrorRegistro here, before the table is touched. The receipt registers have their own build
    // functions and are called directly.
    rg::ResultadoRegistro construir(const std::string& tabla, rg::OpcionesRegistro o, const rg::Seleccion& sel = {}) {
        const int columnas = rg::ContarTitulosReporte(s.BaseEmpresa, o.codigo);
        return rg::PreparaRegistroComprasVentas({&s.BaseEmpresa, &s.BaseTrabajo, tabla}, sesion(), o, columnas, sel);
    }

    // An amount sum read from SQL is an integer of ten-thousandths.
    Currency suma(const std::string& sql) {
        // SUM over no rows is NULL in SQL, and this turns it into zero. A raw 234600 reads as
        // 23.46. Because a missing row and a zero amount look the same here, a test that expects
        // zero must prove separately that the row exists.
        const auto v = s.BaseTrabajo.scalar(sql);
        return v && !v->isNull() ? Currency::fromRaw(v->toInt()) : Currency();
    }
    // The default condition "1" holds for every row. The condition is spliced into the statement
    // as text, so an apostrophe in a literal must be doubled, as in 'O''NEIL'. COUNT(*) returns a
    // row even for an empty table, which is why the result is dereferenced directly.
    std::int64_t contar(const std::string& tabla, const std::string& condicion = "1") {
        return s.BaseTrabajo.scalar("SELECT COUNT(*) FROM " + db::quoteName(tabla) + " WHERE " + condicion)->toInt();
    }

    // Builds a new set from the session on each call, with no parent window. The access level
    // decides what the window offers: with 1 the configure button can come on, with 0 or 2 it
    // stays off even when a configurator is registered.
    common::ParametrosdeSesion parametros(int acceso = 1) {
        auto p = shell::ParametrosSesion(s, nullptr);
        p.tiAcceso = acceso;
        return p;
    }

    // The window fills its presets when it is activated. sendEvent delivers the event before it
    // returns, so the tests can read the controls on the next line without waiting for the window
    // system to give focus.
    static void activar(QWidget& w) {
        QEvent e(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&w, &e);
    }
};

// The report the viewer would preview after a preparation.
std::shared_ptr<const report::Documento> documento(plugins::frmRRegistros& d) {
    // Answers null when the viewer has no window yet or cannot load its parameters, so callers
    // must assert on the result before using it. It makes sense after PrepararReporte has returned
    // true, since that is what binds the register to the viewer.
    auto* v = d.VisorReporte().Ventana();
    if (!v || !v->LoadParameters()) return nullptr;
    return v->Documento();
}

TEST(TiposRegistro, KindsAreExactTwoCharacterCodes) {
    // A fatal check, because the following lines dereference the lookup of the same code.
    ASSERT_TRUE(rg::BuscarTipoRegistro("09"));
    EXPECT_STREQ(rg::BuscarTipoRegistro("09")->titulo, "Registro de Comprobantes de Detracción");
    EXPECT_STREQ(rg::BuscarTipoRegistro("09")->sWHERE, rg::BuscarTipoRegistro("07")->sWHERE);
    // The bounds are compared as text, which matches numeric order because both have three digits.
    // The single type 670 of kind 05 is written as a range with equal ends, the same shape as the
    // others.
    EXPECT_STREQ(rg::BuscarTipoRegistro("10")->sWHERE, "Tipo >=  '700' And Tipo <=  '799'");
    EXPECT_STREQ(rg::BuscarTipoRegistro("05")->sWHERE, "Tipo >=  '670' And Tipo <=  '670'");
    for (const char* k : {"11", "1", " 01", "", "6"}) EXPECT_FALSE(rg::BuscarTipoRegistro(k)) << k;
}

// PlanificarReporte works from the options, the column count and the session alone, so these cases
// need no database. Each row sets the inputs and the four answers that a preparation relies on:
// definition, orientation, clipboard text and build routine.
TEST(PlanReporte, DefinitionOrientationAndClipboardByKindAndOptions) {
    const rg::SesionRegistro s{"CIA", "RUC:20123456789", "01", "05", "2024", "", ""};
    struct Caso {
        const char* codigo;
        int columnas;
        int formato;
        int orden;
        bool continuo, daot, sunat, compras;
        const char* archivo;
        // An empty optional means that the plan leaves the orientation open, which is different
        // from 0. Comparing optionals keeps the two apart.
        std::optional<int> orientacion;
        // Empty means that the plan names no clipboard text, as opposed to an empty text.
        std::optional<std::string> portapapeles;
        // The routine that must fill the table. The unknown kind 11 also answers ComprasVentas, so
        // this value does not show that a kind exists.
        rg::Constructor constructor;
    };
    using C = rg::Constructor;
    // Declaration names are assembled from session parts. With RUC:20123456789, month code 05 and
    // year 2024, kind 03 gives 0601, 202404, the number without its label, and .4ta. Kind 07 gives
    // 0626, the number, then 202404. For kind 08 percepcionCompras picks the routine: true is
    // Percepcion, false is Retenciones with VC at the end of the name.
    const Caso casos[] = {
        {"10", 9, 1, 0, false, false, false, true, "FORMATO14_1DC.rpt", 0, {}, C::ComprasVentas},
        {"06", 10, 3, 4, false, false, false, true, "FORMATO8_1DAS.rpt", 1, {}, C::ComprasVentas},
        {"06", 9, 0, 1, true, false, false, true, "FORMATO8_1.rpt", 0, {}, C::ComprasVentas},
        {"06", 9, 2, 4, true, false, false, true, "FORMATO8_1AI.rpt", 0, {}, C::ComprasVentas},
        {"01", 5, 0, 1, false, false, false, true, "RegistrodeRCyV5.rpt", {}, {}, C::ComprasVentas},
        {"06", 8, 0, 1, false, false, false, true, "FORMATO8_1.rpt", {}, {}, C::ComprasVentas},
        {"02", 4, 1, 0, false, false, false, true, "FORMATO4_1C.rpt", 0, {}, C::ComprasVentas},
        {"04", 10, 0, 1, false, false, false, true, "RegistrodeRC10.rpt", 1, {}, C::ComprasVentas},
        {"03", 4, 0, 0, false, false, true, true, "PDT601.rpt", {}, "0601202404" "20123456789" ".4ta", C::Honorarios},
        {"07", 4, 0, 1, false, false, true, true, "PDT626.rpt", {}, "0626" "20123456789" "202404", C::Retenciones},
        {"08", 4, 0, 1, false, false, true, true, "PDT0697VC.rpt", {}, "0697" "20123456789" "202404", C::Percepcion},
        {"08", 4, 0, 1, false, false, true, false, "PDT0697.rpt", {}, "0697" "20123456789" "202404VC", C::Retenciones},
        {"06", 9, 0, 1, false, true, true, true, "PDTDAOTCOMPRAS.rpt", {}, "Costos", C::ComprasVentas},
        {"10", 4, 0, 0, false, true, true, true, "PDTDAOTVENTAS.rpt", {}, "Ingresos", C::ComprasVentas},
        {"10", 6, 0, 0, false, true, false, true, "ResumendeRegistro6.rpt", {}, {}, C::ComprasVentas},
        {"07", 4, 0, 1, false, true, false, true, "", {}, {}, C::Retenciones},
        {"09", 4, 0, 1, false, false, false, true, "RegistroDetraccion.rpt", {}, {}, C::Retenciones},
        {"11", 4, 0, 1, false, false, false, true, "", {}, {}, C::ComprasVentas},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " " + c.archivo);
        // Fresh options for each row, so a flag set by one case cannot leak into the next.
        rg::OpcionesRegistro o;
        o.codigo = c.codigo;
        o.formato = c.formato;
        o.orden = c.orden;
        o.hojasContinuas = c.continuo;
        o.daot = c.daot;
        o.sunat = c.sunat;
        o.percepcionCompras = c.compras;
        const auto p = rg::PlanificarReporte(o, c.columnas, s);
        // An empty name is a legitimate answer: kind 07 with DAOT but no export, and the unknown
        // kind 11, have no definition to show. The plan reports this by the name and does not
        // throw.
        EXPECT_EQ(p.archivo, c.archivo);
        EXPECT_EQ(p.orientacion, c.orientacion);
        EXPECT_EQ(p.portapapeles, c.portapapeles);
        EXPECT_EQ(p.constructor, c.constructor);
    }
}

// Sweeps the option space to collect the definition names that can come out, then loads each from
// both folders. A new name returned by the plan is picked up without editing this test, provided
// the options swept here reach it.
TEST(PlanReporte, EveryDefinitionAPreparationCanChooseIsShippedAndReadable) {
    const rg::SesionRegistro s{"CIA", "RUC:20123456789", "01", "05", "2024", "", ""};
    std::set<std::string> nombres;
    // The nested loops give 7 x 4 x 2 x 4 x 2 = 448 combinations per kind. The set keeps each name
    // once, so a file is loaded once per folder however many combinations choose it.
    // hojasContinuas stays at its default and is not part of the sweep.
    for (const auto& tipo : rg::kTiposRegistro)
        for (int columnas = 4; columnas <= 10; ++columnas)
            for (int formato = 0; formato < 4; ++formato)
                for (int orden : {0, 4})
                    for (int modo = 0; modo < 4; ++modo)
                        for (bool compras : {true, false}) {
                            rg::OpcionesRegistro o;
                            o.codigo = tipo.codigo;
                            o.formato = formato;
                            o.orden = orden;
                            // modo packs two flags: 0 is neither, 1 is DAOT, 2 is the export, 3 is
                            // both.
                            o.daot = (modo & 1) != 0;
                            o.sunat = (modo & 2) != 0;
                            o.percepcionCompras = compras;
                            const auto p = rg::PlanificarReporte(o, columnas, s);
                            if (!p.archivo.empty()) nombres.insert(p.archivo);
                        }
    // Guards the loops below, which would pass without checking anything if the sweep had
    // collected no names.
    EXPECT_GE(nombres.size(), 40u);
    const auto raiz = std::filesystem::path(VORLAN_SOURCE_DIR) / "resources" / "reports";
    for (const auto& n : nombres)
        for (const char* carpeta : {"Report Files", "Text Files"}) {
            SCOPED_TRACE(std::string(carpeta) + "/" + n);
            // An unreadable definition is recorded as a failure and the loop goes on, so one run
            // lists every broken file. Below, rfind with position 0 is a starts-with test that
            // separates the PDT export files from the register layouts.
            try {
                const auto d = report::CargarDefinicion(raiz / carpeta / n);
                // The register layouts take the header and ten title rows (the DAOT export three, the
                // declaration files at most two).
                EXPECT_GE(d.parametros.size(), n.rfind("PDT", 0) == 0 ? 2u : 78u);
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
        }
}

// A range counts when both ends are filled and in order. "Z" to "A" drops the auxiliary part but
// leaves the date part standing, and an end made of blanks counts as missing, so that row yields
// no condition at all.
TEST(Seleccion, RangesAreBoundAndReversedOrIncompleteOnesAddNothing) {
    const auto fecha = [](int d) { return *db::Date::make(2024, 2, d); };
    struct Caso {
        const char *ini, *fin;
        std::optional<db::Date> f1, f2;
        const char* serie;
        const char* condicion;
        // Must equal the number of question marks in the condition, since the values are bound by
        // position. The full case has two auxiliaries, two dates and one series, which makes 5.
        std::size_t valores;
    };
    const Caso casos[] = {
        {"A", "B", {}, {}, "", "Auxiliar BETWEEN ? AND ?", 2},
        {"Z", "A", fecha(1), fecha(9), "", "date(Fecha_Documento) BETWEEN date(?) AND date(?)", 2},
        {"A", "B", fecha(1), fecha(9), " F001 ",
         "Auxiliar BETWEEN ? AND ? AND date(Fecha_Documento) BETWEEN date(?) AND date(?) AND Serie = ?", 5},
        {"A", "  ", fecha(1), {}, "", "", 0},
        {"", "", fecha(9), fecha(1), "", "", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.condicion);
        rg::OpcionesRegistro o;
        o.auxiliarInicial = c.ini;
        o.auxiliarFinal = c.fin;
        o.fechaInicial = c.f1;
        o.fechaFinal = c.f2;
        o.serie = c.serie;
        const auto s = rg::ArmarSeleccion(o);
        EXPECT_EQ(s.condicion, c.condicion);
        EXPECT_EQ(s.valores.size(), c.valores);
    }
}

TEST(Tasa19, IgvIsBaseTimesNineteenPercentRoundedToCents) {
    EXPECT_TRUE(rg::EsTasa19(pesos("123.45"), pesos("23.46")));
    EXPECT_TRUE(rg::EsTasa19(pesos("100.05"), pesos("19.01")));
    EXPECT_TRUE(rg::EsTasa19(pesos("100.00"), pesos("19.00")));
    EXPECT_FALSE(rg::EsTasa19(pesos("100.00"), pesos("18.00")));
    EXPECT_FALSE(rg::EsTasa19(pesos("123.45"), pesos("23.45")));
}

TEST_F(Registros, ColumnCountComesFromTheFirstTitleRow) {
    // The rows already there must go first, or one of them could be taken as the first title row
    // instead of those inserted here.
    s.BaseEmpresa.execute("DELETE FROM TitReporte WHERE Codigo IN ('06', '10')");
    s.BaseEmpresa.execute("INSERT INTO TitReporte (Codigo, Orden, Titulo1, Titulo4) VALUES ('06', 0, 'A', 'B')");
    s.BaseEmpresa.execute("INSERT INTO TitReporte (Codigo, Orden, Titulo1, Titulo2, Titulo3, Titulo5, Titulo7, Titulo8, "
                          "Titulo10) VALUES ('10', 0, 'a', 'b', 'c', 'd', 'e', 'f', 'g')");
    // This second row has nine titles and must not count, because the row with Orden 0 comes
    // first. In that row seven titles are filled with gaps between them, and the answer is 7, not
    // the last position 10. Kind 06 above shows the lower limit: two filled titles still answer 4.
    s.BaseEmpresa.execute("INSERT INTO TitReporte (Codigo, Orden, Titulo1, Titulo2, Titulo3, Titulo4, Titulo5, Titulo6, "
                          "Titulo7, Titulo8, Titulo9) VALUES ('10', 1, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i')");
    EXPECT_EQ(rg::ContarTitulosReporte(s.BaseEmpresa, "06"), 4);
    EXPECT_EQ(rg::ContarTitulosReporte(s.BaseEmpresa, "10"), 7);
    EXPECT_THROW(rg::ContarTitulosReporte(s.BaseEmpresa, "99"), rg::ErrorRegistro);
}

TEST_F(Registros, PurchasesRegisterHasOneRowPerDocumentWithTheJournalsAmounts) {
    // A foreign purchase (670) that the purchases register leaves out, and a document without an
    // auxiliary of its own ("99998") that prints its line's text as the name.
    escribir("Tr022024", {{"670", "000001", "6011", test::contable::kProveedor, "01", "E001", "00000001", "300.00", "0"},
                          {"670", "000001", "4212", test::contable::kProveedor, "01", "E001", "00000001", "0", "300.00"},
                          {"600", "000009", "6011", "99998", "01", "B001", "00000077", "80.00", "0", "N", "1", "",
                           "VARIOS O'NEIL \xe2\x80\x9c" "Caja\xe2\x80\x9d"},
                          {"600", "000009", "4212", "99998", "01", "B001", "00000077", "0", "80.00"}});
    const std::string t = tablaRegistro();
    rg::OpcionesRegistro o;
    o.codigo = "06";
    o.orden = 1;
    const auto r = construir(t, o);

    const std::string q = db::quoteName(t);
    // The expected count comes from the journal: distinct voucher, series and number within the
    // purchase types, leaving out 670. Nothing is hard-coded, so more postings in the base company
    // do not break the comparison.
    const auto documentos = s.BaseEmpresa.scalar(
        "SELECT COUNT(*) FROM (SELECT DISTINCT TipoNumero, Serie_Documento, Numero_Documento FROM Tr022024 "
        "WHERE Tipo BETWEEN '600' AND '699' AND Tipo <> '670')");
    EXPECT_EQ(r.filas, documentos->toInt());
    // Counts the rows that break the rule, so zero means it holds for each document. Total covers
    // the first ten columns; 11 and 12 are not part of it.
    EXPECT_EQ(contar(t, "Total <> Columna1 + Columna2 + Columna3 + Columna4 + Columna5 + Columna6 + Columna7 + "
                        "Columna8 + Columna9 + Columna10"),
              0);
    // A shared tail for the sums below. It ends in AND, so a condition on the accounts must
    // follow. The document types are limited to those OrdReporte lists for the kind.
    const std::string lineas = "FROM Tr022024 WHERE Tipo BETWEEN '600' AND '699' AND Tipo <> '670' AND Tipo_Documento IN "
                               "(SELECT Documentos FROM OrdReporte WHERE Codigo = '06') AND ";
    // Debit less credit, since purchases are posted as debits. It reads the company database,
    // where the journal is, whereas suma reads the work database that holds the register.
    const auto sumaLineas = [&](const std::string& cuentas) {
        const auto v = s.BaseEmpresa.scalar("SELECT SUM(DebeMN - HaberMN) " + lineas + cuentas);
        return v && !v->isNull() ? Currency::fromRaw(v->toInt()) : Currency();
    };
    // The supplier's account is left out on purpose: each voucher balances, so adding 4212 would
    // cancel the amounts. Voucher 600000009 brings 80.00 on 6011 and the same 80.00 as a credit on
    // 4212.
    EXPECT_EQ(suma("SELECT SUM(Total) FROM " + q),
              sumaLineas("(Cuenta LIKE '60%' OR Cuenta LIKE '63%' OR Cuenta LIKE '65%' OR Cuenta LIKE '33%' OR "
                         "Cuenta LIKE '34%' OR Cuenta LIKE '40111%' OR Cuenta LIKE '4012%' OR Cuenta LIKE '4018%')"));
    EXPECT_EQ(suma("SELECT SUM(Columna2) FROM " + q), sumaLineas("Cuenta LIKE '40111%'"));
    // Pins the tax to a known figure. The comparison above would also hold if both sides were
    // zero.
    EXPECT_EQ(suma("SELECT SUM(Columna2) FROM " + q), pesos("270.00"));
    // No tax line, no letter: the purchase goes to the untaxed column.
    EXPECT_EQ(suma("SELECT SUM(Columna7) FROM " + q + " WHERE Numero_Documento = '00000033'"), pesos("250.00"));
    EXPECT_EQ(suma("SELECT SUM(Columna1) FROM " + q + " WHERE Numero_Documento = '00000033'"), Currency());
    // Name and RUC are read joined by a bar, so the text ending in the bar shows a blank RUC. In
    // SQLite joining with NULL gives NULL, so this also shows that neither field was left NULL.
    const auto varios = s.BaseTrabajo.scalar("SELECT Nombre || '|' || Ruc FROM " + q + " WHERE Auxiliar = '99998'");
    ASSERT_TRUE(varios);
    EXPECT_EQ(varios->toText(), "VARIOS O'NEIL \xe2\x80\x9c" "Caja\xe2\x80\x9d|");
    // Header parameters in binding order, then ten titles per title row.
    ASSERT_GE(r.parametros.size(), 17u);
    // Positions 0 to 6 are the header and the titles start at 7. TIT11 is row 1, title 1, and
    // TIT110 is row 1, title 10, at 7 + 9 = 16. The same layout explains the remainder check
    // below: whatever follows the header comes in tens.
    EXPECT_EQ(r.parametros[1].valor.toText(), "ENERO 2024");
    EXPECT_EQ(r.parametros[5].valor.toText(), "M.Nacional");
    EXPECT_EQ(r.parametros[7].nombre, "TIT11");
    EXPECT_EQ(r.parametros[7].valor.toText(), "B.I. Gravada");
    EXPECT_EQ(r.parametros[16].nombre, "TIT110");
    EXPECT_EQ((r.parametros.size() - 7) % 10, 0u);
    EXPECT_EQ(r.orden, "xCtb.Grupo, xCtb.TipoNumero, xCtb.Fecha_Documento, xCtb.Serie, xCtb.Numero_Documento");
}

TEST_F(Registros, SalesIgvAtNineteenPercentGoesToColumnElevenAnyOtherRateToTwelve) {
    // Base in column 2 and IGV in column 6.
    s.BaseEmpresa.execute("UPDATE CueReporte SET Cuenta1 = '', Cuenta2 = '70', Cuenta6 = '40111' WHERE Codigo = '10' AND Orden = 0");
    // Clears the first account on the other rows of the kind as well, so that the sale's base
    // cannot also be claimed by column 1.
    s.BaseEmpresa.execute("UPDATE CueReporte SET Cuenta1 = '' WHERE Codigo = '10'");
    // Three sales that differ in their rate. 123.45 with 23.46 and 100.05 with 19.01 match
    // nineteen percent after rounding, while 100.00 with 18.00 does not. The tax is posted as a
    // credit and the register is expected to show it as a positive amount.
    escribir("Tr022024", {{"700", "000101", "1212", test::contable::kCliente, "01", "F001", "00000501", "146.91", "0"},
                          {"700", "000101", "40111", test::contable::kCliente, "01", "F001", "00000501", "0", "23.46"},
                          {"700", "000101", "70121", test::contable::kCliente, "01", "F001", "00000501", "0", "123.45"},
                          {"700", "000102", "1212", test::contable::kCliente, "01", "F002", "00000502", "118.00", "0"},
                          {"700", "000102", "40111", test::contable::kCliente, "01", "F002", "00000502", "0", "18.00"},
                          {"700", "000102", "70121", test::contable::kCliente, "01", "F002", "00000502", "0", "100.00"},
                          {"700", "000103", "1212", test::contable::kCliente, "01", "F002", "00000503", "119.06", "0"},
                          {"700", "000103", "40111", test::contable::kCliente, "01", "F002", "00000503", "0", "19.01"},
                          {"700", "000103", "70121", test::contable::kCliente, "01", "F002", "00000503", "0", "100.05"}});
    const std::string t = tablaRegistro();
    rg::OpcionesRegistro o;
    o.codigo = "10";
    construir(t, o);
    struct Caso {
        const char* numero;
        const char *col11, *col12;
    };
    for (const Caso& c : {Caso{"00000501", "23.46", "0"}, Caso{"00000502", "0", "18.00"}, Caso{"00000503", "19.01", "0"}}) {
        SCOPED_TRACE(c.numero);
        // Read to prove that the document has a row. The sums below answer zero for a missing row,
        // so without this the cases that expect "0" could pass on an empty register.
        const auto f = s.BaseTrabajo.scalar("SELECT Columna11 || '/' || Columna12 FROM " + db::quoteName(t) +
                                            " WHERE Numero_Documento = ?1", {Value(c.numero)});
        ASSERT_TRUE(f);
        EXPECT_EQ(suma("SELECT SUM(Columna11) FROM " + db::quoteName(t) + " WHERE Numero_Documento = '" + c.numero + "'"), pesos(c.col11));
        EXPECT_EQ(suma("SELECT SUM(Columna12) FROM " + db::quoteName(t) + " WHERE Numero_Documento = '" + c.numero + "'"), pesos(c.col12));
    }
}

TEST_F(Registros, DaotThresholdAndSelectionThinTheRows) {
    // Each supplier checks one reason for being dropped or kept: 2999.99 is a cent under the
    // limit, 10.00 is far below it, and 99998 is over it but has no RUC. The last line is below
    // 3000 by itself, yet its supplier stays because the year's purchases count together.
    escribir("Tr022024", {{"600", "000010", "6011", "20100000010", "01", "F009", "00000001", "2999.99", "0"},
                          {"600", "000010", "4212", "20100000010", "01", "F009", "00000001", "0", "2999.99"},
                          {"600", "000011", "6011", "O'NEIL", "01", "F009", "00000002", "10.00", "0"},
                          {"600", "000011", "4212", "O'NEIL", "01", "F009", "00000002", "0", "10.00"},
                          {"600", "000012", "6011", "99998", "01", "B001", "00000003", "5000.00", "0"},
                          {"600", "000012", "4212", "99998", "01", "B001", "00000003", "0", "5000.00"},
                          {"600", "000013", "6011", test::contable::kProveedor, "01", "F009", "00000004", "1000.00", "0"}});
    // Both get a RUC so that the threshold, and not a missing RUC, is what removes them. The
    // doubled apostrophes are SQL quoting; the stored code and name hold one.
    s.BaseEmpresa.execute("INSERT INTO Au2024 (Auxiliar, Nombre, RUC) VALUES ('20100000010', 'Bajo', '20100000010'), "
                          "('O''NEIL', 'O''Neil', '10000000001')");
    const std::string t = tablaRegistro(), q = db::quoteName(t);
    rg::OpcionesRegistro o;
    o.codigo = "06";
    o.daot = true;
    o.valorTope = pesos("3000");
    construir(t, o);
    // Below the threshold or without RUC: gone; the supplier of the year's purchases stays.
    EXPECT_EQ(contar(t, "Auxiliar IN ('20100000010', '99998', 'O''NEIL')"), 0);
    EXPECT_GT(contar(t, std::string("Auxiliar = '") + test::contable::kProveedor + "'"), 0);

    // A selection naming O'Neil keeps its row only; the quote is a value, not statement text.
    o.daot = false;
    // The same options object is used again, so the limit must go back to zero. Otherwise the
    // 10.00 document selected next would be dropped by its amount.
    o.valorTope = Currency();
    o.auxiliarInicial = o.auxiliarFinal = "O'NEIL";
    // Builds into the table already used above, and the new rows replace the old ones. That is why
    // one row is expected and why the name can be read without a condition.
    const auto r = construir(t, o, rg::ArmarSeleccion(o));
    EXPECT_EQ(r.filas, 1);
    EXPECT_EQ(s.BaseTrabajo.scalar("SELECT Nombre FROM " + q)->toText(), "O'Neil");
}

TEST_F(Registros, AFailingBuildLeavesTheRegisterAsItWasAndNamesTheVoucher) {
    const std::string t = tablaRegistro();
    rg::OpcionesRegistro o;
    o.codigo = "06";
    // A successful build first, to have rows that the failing one could damage. The check after it
    // makes sure there are several, since an unchanged empty table would prove nothing.
    const auto antes = construir(t, o).filas;
    ASSERT_GT(antes, 2);
    // The foreign register meets a national line without a rate.
    escribir("Tr022024", {{"600", "000020", "6011", test::contable::kProveedor, "01", "F020", "00000001", "50.00", "0", "N", "0"},
                          {"600", "000020", "4212", test::contable::kProveedor, "01", "F020", "00000001", "0", "50.00", "N", "0"}});
    // Switches to the foreign-currency register. The lines just written are national with rate 0,
    // so there is no rate to convert them by and the build has to stop.
    o.nacional = false;
    // Catches the register's own error type; any other exception escapes and fails the test. The
    // message must contain 600000020, which is tipo 600 joined to numero 000020.
    try {
        construir(t, o);
        ADD_FAILURE() << "the build went on";
    } catch (const rg::ErrorRegistro& e) {
        EXPECT_NE(std::string(e.what()).find("600000020"), std::string::npos) << e.what();
    }
    // The same count as before means that the failed run neither emptied the table nor added part
    // of its rows.
    EXPECT_EQ(contar(t), antes);
}

TEST_F(Registros, WindowPresetsOnceKeepsChoicesAndDropsItsTablesOnClose) {
    // Declared outside the block so that the names can still be checked after the window has
    // dropped its tables.
    std::vector<std::string> tablas;
    {
        plugins::frmRRegistros d(parametros(1));
        d.AsignarTipo("06");
        // The tables exist as soon as the kind is assigned, before the window has been activated.
        tablas = d.TablasTrabajo();
        ASSERT_EQ(tablas.size(), 5u);
        for (const auto& t : tablas) EXPECT_TRUE(s.BaseTrabajo.hasTable(t)) << t;
        activar(d);
        EXPECT_EQ(d.windowTitle(), "Registro de Compras");
        EXPECT_EQ(d.ui->chkNormal->text(), "Resumen de Compras");
        // A look at each page: VORLAN_REGISTROS_PNG=<prefix> writes <prefix>0.png to <prefix>2.png.
        if (const char* png = std::getenv("VORLAN_REGISTROS_PNG"))
            for (int i = 0; i < 3; ++i) {
                d.ui->vsIndexTab1->setCurrentIndex(i);
                d.grab().save(QString("%1%2.png").arg(png).arg(i));
            }
        ASSERT_EQ(d.ui->cmbOrden->count(), 5);
        EXPECT_EQ(d.ui->cmbOrden->itemText(4), "Nro.Voucher Solo");
        EXPECT_EQ(d.ui->cmbOrden->currentIndex(), 1);
        // No configurator is registered: the button stays off.
        EXPECT_FALSE(d.ui->cmdConfiguracion->isEnabled());
        // Changes three controls and activates again. Users switch windows while filling in the
        // form, so a second activation must neither reset these choices nor add the order entries
        // a second time.
        d.ui->txtAuxiliarInicial->setText("A");
        d.ui->txtFInicial->setText("01/02/2024");
        d.ui->cmbOrden->setCurrentIndex(3);
        activar(d);
        EXPECT_EQ(d.ui->cmbOrden->count(), 5);
        EXPECT_EQ(d.ui->cmbOrden->currentIndex(), 3);
        EXPECT_EQ(d.ui->txtAuxiliarInicial->text(), "A");
        EXPECT_EQ(d.ui->txtFInicial->text(), "01/02/2024");
        // Closing is what drops the tables, not the destructor: they are checked while the window
        // object is still alive.
        d.reject();
        for (const auto& t : tablas) EXPECT_FALSE(s.BaseTrabajo.hasTable(t)) << t;
    }
    // Run after the window is destroyed. It also catches a table that the window made without
    // listing it in TablasTrabajo, as long as its name begins with Z.
    const auto z = s.BaseTrabajo.scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name LIKE 'Z%'");
    EXPECT_EQ(z->toInt(), 0);
}

TEST_F(Registros, WindowOptionsFollowTheKind) {
    struct Caso {
        const char* codigo;
        bool sunat, rangos, daot, serie, percepcion;
        const char* pagina;
        int orden;
    };
    // The expected state of the optional controls per kind. Kind 11 is unknown and still opens,
    // with the general title "Registros", the range page and the DAOT box, but without the export
    // or series controls.
    const Caso casos[] = {
        {"03", true, false, true, false, false, "Del Reporte", 0},
        {"07", true, false, false, false, false, "Del Reporte", 1},
        {"08", true, false, false, false, true, "Del Reporte", 1},
        {"09", false, false, false, false, false, "Impuestos", 1},
        {"10", false, true, true, true, false, "Impuestos", 0},
        {"11", false, true, true, false, false, "Impuestos", 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        plugins::frmRRegistros d(parametros(0));
        d.AsignarTipo(c.codigo);
        d.show();
        activar(d);
        // isHidden tells whether the control itself was hidden. isVisible would be false for any
        // control on a tab page that is not in front, so it could not be used to compare controls
        // spread over several pages.
        EXPECT_EQ(d.ui->chkSunat->isHidden() == false, c.sunat);
        EXPECT_EQ(d.ui->vsIndexTab1->isTabEnabled(2), c.rangos);
        EXPECT_EQ(d.ui->chkNormal->isHidden() == false, c.daot);
        EXPECT_EQ(d.ui->cmbSerie->isHidden() == false, c.serie);
        EXPECT_EQ(d.ui->frmPercepcion->isHidden() == false, c.percepcion);
        EXPECT_EQ(d.ui->vsIndexTab1->tabText(0).toStdString(), c.pagina);
        EXPECT_EQ(d.ui->cmbOrden->currentIndex(), c.orden);
        // Opened with access 0 the order list has four entries, while the purchases window opened
        // with access 1 in the presets test has five.
        EXPECT_EQ(d.ui->cmbOrden->count(), 4);
        if (std::string(c.codigo) == "11") {
            EXPECT_EQ(d.windowTitle(), "Registros");
        }
        // Closed inside the loop, so each window drops its work tables before the next one is
        // created.
        d.reject();
    }
}

TEST_F(Registros, SeriesListAndLoadComboBoxShowTheSecondField) {
    // "F003" and " F003 " must merge into one entry, the empty series must not appear, and F099
    // belongs to a purchase, so the sales window must not offer it.
    escribir("Tr022024", {{"700", "000201", "70121", test::contable::kCliente, "01", "F003", "1", "0", "1.00"},
                          {"700", "000202", "70121", test::contable::kCliente, "01", " F003 ", "2", "0", "1.00"},
                          {"700", "000203", "70121", test::contable::kCliente, "01", "", "3", "0", "1.00"},
                          {"600", "000204", "6011", test::contable::kProveedor, "01", "F099", "4", "1.00", "0"}});
    plugins::frmRRegistros d(parametros());
    d.AsignarTipo("10");
    activar(d);
    QStringList series;
    for (int i = 0; i < d.ui->cmbSerie->count(); ++i) series << d.ui->cmbSerie->itemText(i);
    EXPECT_EQ(series.count("F003"), 1);
    EXPECT_FALSE(series.contains("F099"));
    EXPECT_FALSE(series.contains(""));
    QComboBox c;
    // The return value is the number of rows loaded and the text shown is the second field, "007"
    // and not 7. A query without rows gives 0, and so does a malformed statement, which means that
    // the caller cannot tell the two apart by the number.
    EXPECT_EQ(d.LoadComboBox("SELECT 7, '007'", &c), 1);
    EXPECT_EQ(c.itemText(0), "007");
    EXPECT_EQ(d.LoadComboBox("SELECT 7, '007' WHERE 0", &c), 0);
    EXPECT_EQ(d.LoadComboBox("SELECT FROM", &c), 0);
    d.reject();
}

TEST_F(Registros, AuxiliaryBoxPadsTheCodeAndRefusesAnUnknownOne) {
    s.BaseEmpresa.execute("INSERT INTO Au2024 (Auxiliar, Nombre) VALUES ('7          ', 'Siete'), ('O''X       ', 'Comilla')");
    plugins::frmRRegistros d(parametros());
    d.AsignarTipo("06");
    activar(d);
    d.ui->txtAuxiliarInicial->setText("7");
    // Validation does more than answer yes or no: it pads the typed code with blanks to the stored
    // form, writes it back to the box and shows the name in the label. A build that takes its
    // range from the box thus sees the code as it is stored.
    EXPECT_TRUE(d.ValidarAuxiliar(d.ui->txtAuxiliarInicial));
    EXPECT_EQ(d.ui->txtAuxiliarInicial->text(), "7          ");
    EXPECT_EQ(d.ui->lblLabel_0->text(), "Siete");
    d.ui->txtAuxiliarFinal->setText("O'X");
    EXPECT_TRUE(d.ValidarAuxiliar(d.ui->txtAuxiliarFinal));
    EXPECT_EQ(d.ui->lblLabel_1->text(), "Comilla");
    d.ui->txtAuxiliarFinal->setText("NADIE");
    // An unknown code gives false, a message and an emptied label, so the name of the previous
    // code does not stay beside the new one. The check on the message list must be fatal, because
    // back() on an empty list is undefined.
    EXPECT_FALSE(d.ValidarAuxiliar(d.ui->txtAuxiliarFinal));
    ASSERT_FALSE(msgs.texts().empty());
    EXPECT_EQ(msgs.texts().back(), plugins::kAuxiliarNoEncontrado);
    EXPECT_TRUE(d.ui->lblLabel_1->text().isEmpty());
    d.ui->txtAuxiliarFinal->clear();
    // An empty box is valid: it means that the range has no limit at this end, not that a code is
    // wrong.
    EXPECT_TRUE(d.ValidarAuxiliar(d.ui->txtAuxiliarFinal));
    d.reject();
}

TEST_F(Registros, PdtBoxNeedsTheCompanyRuc) {
    plugins::frmRRegistros d(parametros());
    d.AsignarTipo("03");
    activar(d);
    s.BaseEmpresa.execute("UPDATE xCtbEmp SET RUC = ''");
    // setChecked does not emit clicked in Qt, so the handler is called by hand after it. The RUC
    // was blanked with the window already open, which shows that the handler consults the company
    // record at the time of the click.
    d.ui->chkSunat->setChecked(true);
    d.chkSunat_Click();
    ASSERT_EQ(msgs.texts().size(), 1u);
    EXPECT_EQ(msgs.texts()[0], plugins::kSinRucEmpresa);
    EXPECT_FALSE(d.ui->chkArchivo->isChecked());
    s.BaseEmpresa.execute("UPDATE xCtbEmp SET RUC = '20123456789'");
    d.chkSunat_Click();
    EXPECT_TRUE(d.ui->chkArchivo->isChecked());
    // Clearing the DAOT box clears the export box and the file option with it.
    d.ui->chkNormal->setChecked(true);
    d.chkNormal_Click();
    EXPECT_FALSE(d.ui->txtValor->isHidden());
    d.ui->txtValor->setText("5000");
    // Clearing the DAOT box goes through its handler, which also resets the threshold from 5000 to
    // 0 and hides it. A limit the user can no longer see would otherwise go on removing suppliers.
    d.ui->chkNormal->setChecked(false);
    d.chkNormal_Click();
    EXPECT_FALSE(d.ui->chkSunat->isChecked());
    EXPECT_FALSE(d.ui->chkArchivo->isChecked());
    EXPECT_EQ(d.ui->txtValor->text(), "0");
    EXPECT_TRUE(d.ui->txtValor->isHidden());
    d.reject();
}

// A stand-in for the column configurator library: records what it was given.
struct Configurador : common::ComandoPlugin {
    // Static because the host creates the plugin through the factory and the test never holds the
    // instance. It outlives each test, so it has to be cleared before use.
    static inline std::vector<std::string> vistos;
    // Joins code, type and the calling window's object name into one entry. The window pointer is
    // tested first, so a call without one records an empty name.
    void Execute() override { vistos.push_back(Parametros().tsCodigo + "/" + Parametros().tsTipo + "/" +
                                               (Parametros().NewHDC ? Parametros().NewHDC->objectName().toStdString() : "")); }
};

TEST_F(Registros, ConfigureButtonRunsTheRegisteredConfiguratorForTheKind) {
    common::RegistroPlugins registro;
    registro.Registrar(plugins::kClaseCfgRegistros, [] { return std::make_unique<Configurador>(); });
    Configurador::vistos.clear();
    // The configurator is registered here, so the access level alone keeps the button off. Level 2
    // does too: the button does not come on for every level above zero.
    for (int acceso : {0, 2}) {
        plugins::frmRRegistros d(parametros(acceso), registro);
        d.AsignarTipo("10");
        activar(d);
        EXPECT_FALSE(d.ui->cmdConfiguracion->isEnabled()) << acceso;
        d.reject();
    }
    plugins::frmRRegistros d(parametros(1), registro);
    d.AsignarTipo("10");
    activar(d);
    ASSERT_TRUE(d.ui->cmdConfiguracion->isEnabled());
    d.ui->cmdConfiguracion->click();
    // One click leaves one entry, which shows that the plugin ran once and received the kind's
    // code, its type name and this window as the caller.
    EXPECT_EQ(Configurador::vistos, std::vector<std::string>{"10/Ventas/frmRRegistros"});
    d.reject();
}

TEST_F(Registros, SearchButtonsFillTheBoxesThroughTheFindDialog) {
    s.BaseEmpresa.execute("INSERT INTO Au2024 (Auxiliar, Nombre) VALUES ('7          ', 'Siete')");
    std::vector<std::string> titulos;
    // Replaces the find dialog, which would otherwise wait for a user. The title is stored before
    // answering, so the first call sees size 1 and returns "7", and later calls return an empty
    // text, as when the dialog is left without a choice.
    plugins::BuscadorAuxiliares() = [&](const plugins::BusquedaAuxiliar& b, const common::ParametrosdeSesion&, QWidget*) {
        titulos.push_back(b.titulo + "|" + b.layout + "|" + b.key + "|" + b.orderBy);
        return std::string(titulos.size() == 1 ? "7" : "");
    };
    {
        plugins::frmRRegistros d(parametros());
        d.AsignarTipo("06");
        activar(d);
        d.ui->cmdSearchInicial->click();
        EXPECT_EQ(d.ui->txtAuxiliarInicial->text(), "7          ");
        EXPECT_EQ(d.ui->lblLabel_0->text(), "Siete");
        // Filled beforehand so that the emptying can be seen.
        d.ui->txtAuxiliarFinal->setText("X");
        d.ui->cmdSearchFinal->click();   // left with "Salir": the box empties
        EXPECT_TRUE(d.ui->txtAuxiliarFinal->text().isEmpty());
        EXPECT_TRUE(d.ui->lblLabel_1->text().isEmpty());
        d.reject();
    }
    // The search function is shared by the whole program and captures titulos by reference. It has
    // to be removed before this test returns, or a later search would write to a variable that is
    // gone.
    plugins::BuscadorAuxiliares() = nullptr;
    EXPECT_EQ(titulos, (std::vector<std::string>{"Auxiliares|Proveedores|Auxiliar|Nombre", "Proveedores|Proveedores|Auxiliar|Nombre"}));
}

TEST_F(Registros, PreparationBindsTheRegisterAndAFailureGivesFalse) {
    plugins::frmRRegistros d(parametros());
    d.AsignarTipo("06");
    activar(d);
    ASSERT_TRUE(d.PrepararReporte()) << (msgs.texts().empty() ? "" : msgs.texts().back());
    const auto doc = documento(d);
    ASSERT_TRUE(doc) << (msgs.texts().empty() ? "" : msgs.texts().back());
    EXPECT_FALSE(doc->paginas.empty());
    // Kept to compare with the row count after the failed preparations further down.
    const auto filas = d.FilasRegistro();
    EXPECT_GT(filas, 2);

    // The spreadsheet export: one line per document between the heading and the totals.
    const auto xlsx = report::ExportarXlsx(*doc, tmp.path() / "registro.xlsx");
    const auto libro = sheet::LeerXlsx(xlsx);
    ASSERT_FALSE(libro.hojas.empty());
    const auto& h = libro.hojas[0];
    int lineas = 0;
    Currency total;
    for (std::size_t f = 0; f < h.filas.size(); ++f)
        for (const auto& celda : h.filas[f])
            if (celda.texto == "00000033") ++lineas;
    EXPECT_EQ(lineas, 1);
    // The heading's RUC as the session hands it, its label with it: never a second label.
    const std::string ruc = parametros().RUC;
    ASSERT_EQ(ruc.size(), 11u) << parametros().tcRUC;
    int rucs = 0;
    // Looks for cells that hold the RUC together with other text. Each must equal the session's
    // labelled text exactly, so a layout that put its own label in front would fail. A cell with
    // the bare number is passed over.
    for (const auto& fila : h.filas)
        for (const auto& celda : fila)
            if (const std::string& t = celda.texto.str(); t.find(ruc) != std::string::npos && t != ruc) {
                ++rucs;
                EXPECT_EQ(t, parametros().tcRUC);
            }
    EXPECT_GT(rucs, 0);
    // The grand total is the last amount in its row, so the row is read from the right and the
    // search stops at the first cell that holds an amount. It must equal the sum of Total in the
    // table that the sheet was made from.
    for (std::size_t f = 0; f < h.filas.size(); ++f)
        if (!h.filas[f].empty() && h.filas[f][0].texto == "TOTAL GENERAL")
            for (auto it = h.filas[f].rbegin(); it != h.filas[f].rend(); ++it)
                if (it->importe()) {
                    total = *it->importe();
                    break;
                }
    EXPECT_EQ(total, suma("SELECT SUM(Total) FROM " + db::quoteName(d.TablaRegistro())));

    // A document whose column letter lies outside the register stops the next build: the message
    // names the voucher, the preparation answers False and the rows stay.
    escribir("Tr022024", {{"600", "000030", "6011", test::contable::kProveedor, "01", "F030", "00000001", "10.00", "0", "N", "1", "~"}});
    s.BaseEmpresa.execute("UPDATE CueReporte SET Cuenta10 = '6011' WHERE Codigo = '06' AND Orden = 0");
    s.BaseEmpresa.execute("UPDATE TitReporte SET Titulo10 = 'X' WHERE Codigo = '06' AND Orden = 0");
    // The messages shown so far. Each failing preparation below must add exactly one, hence antes
    // + 1 and then antes + 2.
    const std::size_t antes = msgs.texts().size();
    EXPECT_FALSE(d.PrepararReporte());
    ASSERT_EQ(msgs.texts().size(), antes + 1);
    EXPECT_NE(msgs.texts().back().find("600000030"), std::string::npos) << msgs.texts().back();
    EXPECT_EQ(s.BaseTrabajo.scalar("SELECT COUNT(*) FROM " + db::quoteName(d.TablaRegistro()))->toInt(), filas);

    // A kind without title rows: a message and False.
    s.BaseEmpresa.execute("DELETE FROM TitReporte WHERE Codigo = '06'");
    EXPECT_FALSE(d.PrepararReporte());
    EXPECT_EQ(msgs.texts().size(), antes + 2);
    d.reject();
}

TEST_F(Registros, FeesDeclarationFileIsWindows1252WithItsNameOnTheClipboard) {
    // The first voucher withholds 80.00 on 40172 and the second withholds nothing, which sets the
    // last field of each exported record to 1 or 0. The second uses 99999, whose name and RUC are
    // taken from the line's text: the closing 10401234567 goes to the RUC field.
    escribir("Tr022024", {{"045", "000001", "632", test::contable::kAuxiliarRaro, "02", "E001", "00000011", "1000.00", "0"},
                          {"045", "000001", "40172", test::contable::kAuxiliarRaro, "02", "E001", "00000011", "0", "80.00"},
                          {"045", "000001", "424", test::contable::kAuxiliarRaro, "02", "E001", "00000011", "0", "920.00"},
                          {"045", "000002", "632", "99999", "02", "E001", "00000012", "500.00", "0", "N", "1", "",
                           "Jos\xc3\xa9 \xe2\x80\x9cPepe\xe2\x80\x9d \xe4\xb8\xad 10401234567"},
                          {"045", "000002", "424", "99999", "02", "E001", "00000012", "0", "500.00"}});
    auto p = parametros();
    p.tcRUC = "RUC:20123456789";
    plugins::frmRRegistros d(p);
    d.AsignarTipo("03");
    activar(d);
    EXPECT_FALSE(d.ui->vsIndexTab1->isTabEnabled(2));
    d.ui->chkSunat->setChecked(true);
    ASSERT_TRUE(d.PrepararReporte()) << (msgs.texts().empty() ? "" : msgs.texts().back());
    // With month code 02 the period is 202401, so the name is 0601, 202401, the RUC without its
    // label, and .4ta.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "0601202401" "20123456789" ".4ta");
    const auto doc = documento(d);
    ASSERT_TRUE(doc) << (msgs.texts().empty() ? "" : msgs.texts().back());
    const auto archivo = tmp.path() / "0601.4ta";
    EXPECT_EQ(report::ExportarTexto(*doc, archivo), 1);   // the CJK character
    // Opened in binary so that the carriage returns and the Windows-1252 bytes are compared
    // exactly as written.
    std::ifstream f(archivo, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // The first record's document type and RUC come from the auxiliary's own entry, with the type
    // cut to its last two characters, so the expected text is built from the table instead of
    // repeating fixture data.
    const auto aux = s.BaseEmpresa.scalar("SELECT SUBSTR(Tipo_Documento, -2) || '|' || RUC FROM Au2024 WHERE Auxiliar = ?1",
                                          {Value(test::contable::kAuxiliarRaro)});
    ASSERT_TRUE(aux);
    // Some literals are split after a hex escape because C++ would read a following letter a to f
    // as another hex digit: "\xcd" and "a" must stay two characters. The curly quotes become
    // single bytes 93 and 94, and the CJK character becomes a question mark.
    const std::string esperado = aux->toText() + "|Compa\xf1\xcd" "a \xd1" "and\xfa   Norte Sur S.A.C.|02|E001|00000011|1000.00|20/01/2024|1|\r\n"
                                 "|10401234567|Jos\xe9 \x93Pepe\x94 ? |02|E001|00000012|500.00|20/01/2024|0|\r\n";
    EXPECT_EQ(bytes, esperado);
    d.reject();
}

TEST_F(Registros, WithholdingReceiptsAddTheCitedInvoiceAndSplitOnAuxiliary) {
    // Column 1 holds the supplier's account (the cited invoice's line is looked up on it), column 2
    // the withheld tax.
    s.BaseEmpresa.execute("UPDATE CueReporte SET Cuenta1 = '4212', Cuenta2 = '40114' WHERE Codigo = '07' AND Orden = 0");
    const char* P = test::contable::kProveedor;
    const char* R = test::contable::kAuxiliarRaro;
    // Four cases: a receipt citing an invoice, one citing a document of type 07, one citing
    // nothing, and the same receipt number used for two auxiliaries.
    escribir("Tr022024",
             {{"020", "000001", "4212", P, "20", "R001", "00000001", "36.00", "0", "N", "1", "", "", "01", "F001", "00000101"},
              {"020", "000001", "40114", P, "20", "R001", "00000001", "0", "36.00"},
              {"020", "000002", "4212", P, "20", "R001", "00000002", "10.00", "0", "N", "1", "", "", "07", "F001", "00000999"},
              {"020", "000003", "4212", P, "20", "R001", "00000003", "5.00", "0"},
              {"020", "000003", "4212", R, "20", "R001", "00000003", "7.00", "0"}});
    const std::string t = tablaRegistro();
    rg::OpcionesRegistro o;
    o.codigo = "07";
    o.sTipo = "Retenciones de IGV";
    o.orden = 1;
    o.auxiliarInicial = o.auxiliarFinal = "ZZZ";   // the ranges do not apply to receipts
    const auto r = rg::PreparaRegistroRetenciones({&s.BaseEmpresa, &s.BaseTrabajo, t}, sesion(), o);
    // Three receipt numbers give four rows, because 00000003 is split between its two auxiliaries.
    // The range "ZZZ" set above would have left none if it had been applied.
    EXPECT_EQ(r.filas, 4);
    // The auxiliary is part of the lookup because the receipt number alone does not identify a row
    // here.
    const auto col = [&](const char* n, const char* aux, const char* campo) {
        return suma(std::string("SELECT SUM(") + campo + ") FROM " + db::quoteName(t) + " WHERE Numero_Documento = '" + n +
                    "' AND Auxiliar = '" + aux + "'");
    };
    EXPECT_EQ(col("00000001", P, "Columna1"), pesos("1216.00"));   // 36.00 and the invoice's 1,180.00
    // Negative because the withheld tax is posted as a credit and the columns take debit less
    // credit.
    EXPECT_EQ(col("00000001", P, "Columna2"), pesos("-36.00"));
    EXPECT_EQ(col("00000002", P, "Columna1"), pesos("-10.00"));    // citing a credit note
    EXPECT_EQ(col("00000002", P, "Total"), pesos("-10.00"));
    EXPECT_EQ(col("00000003", P, "Columna1"), pesos("5.00"));
    EXPECT_EQ(col("00000003", R, "Columna1"), pesos("7.00"));
    ASSERT_GE(r.parametros.size(), 7u);
    EXPECT_EQ(r.parametros[1].valor.toText(), "REGISTRO DE RETENCIONES DE IGV A ENERO 2024");
    EXPECT_EQ(r.parametros.size(), 7u + 20u);   // the titles of the first two rows only

    // The declaration export hands no parameter on.
    o.sunat = true;
    EXPECT_TRUE(rg::PreparaRegistroRetenciones({&s.BaseEmpresa, &s.BaseTrabajo, t}, sesion(), o).parametros.empty());
}

TEST_F(Registros, PurchasePerceptionTakesTheCreditsOfTheCitedReceivable) {
    s.BaseEmpresa.execute("UPDATE CueReporte SET Cuenta1 = '1212', Cuenta2 = '40113' WHERE Codigo = '08' AND Orden = 0");
    const char* C = test::contable::kCliente;
    // An invoice of 1,180.00 with 500.00 collected, then a perception receipt of 20.00 that cites
    // the invoice. The register has to find the 500.00 through the citation and leave the unpaid
    // remainder out.
    escribir("Tr022024",
             {{"700", "000301", "1212", C, "01", "F005", "00000001", "1180.00", "0"},
              {"011", "000301", "1212", C, "01", "F005", "00000001", "0", "500.00"},
              {"026", "000001", "1212", C, "40", "P001", "00000001", "20.00", "0", "N", "1", "", "", "01", "F005", "00000001"},
              {"026", "000001", "40113", C, "40", "P001", "00000001", "0", "20.00"}});
    // This build takes a second work table. It must be empty again at the end, and that is checked
    // in both rounds.
    const std::string t = tablaRegistro(), t2 = tablaRegistro();
    rg::OpcionesRegistro o;
    o.codigo = "08";
    o.sTipo = "Comprobantes de Percepción";
    // Both rounds use the same tables, so the second also shows that rows are replaced and not
    // added.
    for (bool pdt : {false, true}) {
        SCOPED_TRACE(pdt);
        o.sunat = pdt;
        const auto r = rg::PreparaRegistroPercepcion({&s.BaseEmpresa, &s.BaseTrabajo, t, t2}, sesion(), o);
        EXPECT_EQ(r.filas, 1);
        // The register shows the 500.00 collected. The export shows 500.00 - 20.00 = 480.00, with
        // the perception already taken off. Total is 480.00 in both, so it cannot be derived in
        // the same way from the first two columns.
        EXPECT_EQ(suma("SELECT SUM(Columna1) FROM " + db::quoteName(t)), pesos(pdt ? "480.00" : "500.00"));
        EXPECT_EQ(suma("SELECT SUM(Columna2) FROM " + db::quoteName(t)), pesos("-20.00"));
        EXPECT_EQ(suma("SELECT SUM(Total) FROM " + db::quoteName(t)), pesos("480.00"));
        EXPECT_EQ(contar(t2), 0);
        // The register passes header and titles on, while the export passes nothing, so the list
        // is empty exactly when pdt is true.
        EXPECT_EQ(r.parametros.empty(), pdt);
    }
}

TEST_F(Registros, DaotExportOfPurchasesIsATextFileSortedByRuc) {
    plugins::frmRRegistros d(parametros());
    d.AsignarTipo("06");
    activar(d);
    // The DAOT box comes before the export box, each followed by its handler since setChecked does
    // not trigger a click. Only with both set does the plan choose the DAOT export, whose
    // clipboard text for purchases is "Costos".
    d.ui->chkNormal->setChecked(true);
    d.chkNormal_Click();
    d.ui->chkSunat->setChecked(true);
    d.chkSunat_Click();
    d.ui->txtValor->setText("100");
    ASSERT_TRUE(d.PrepararReporte()) << (msgs.texts().empty() ? "" : msgs.texts().back());
    EXPECT_EQ(QApplication::clipboard()->text(), "Costos");
    EXPECT_EQ(d.VisorReporte().Estado().reporte.sSort, "xCtb.RUC");
    const auto doc = documento(d);
    ASSERT_TRUE(doc) << (msgs.texts().empty() ? "" : msgs.texts().back());
    const auto archivo = tmp.path() / "Costos.txt";
    EXPECT_EQ(report::ExportarTexto(*doc, archivo), 0);
    std::ifstream f(archivo, std::ios::binary);
    std::string linea;
    int registros = 0;
    // getline splits at the line feed and keeps what comes before it, so a final carriage return
    // in each line shows that the records end in CR LF. The number of lines must match the rows of
    // the register.
    while (std::getline(f, linea)) {
        ++registros;
        EXPECT_EQ(linea.substr(0, 7), "C|2024|") << linea;
        EXPECT_EQ(linea.back(), '\r');
    }
    // Every document of the suppliers above 100.00 over the year, none without a RUC.
    EXPECT_EQ(registros, contar(d.TablaRegistro()));
    EXPECT_EQ(contar(d.TablaRegistro(), "TRIM(Ruc) = ''"), 0);
    EXPECT_GT(registros, 0);
    d.reject();
}

TEST_F(Registros, Formato81RunsFromTheMainWindowsCommand) {
    common::RegistroPlugins registro;
    plugins::registrarZQ0RREGI(registro);
    s.DerechosUsuario[48].fill(1);
    const app::Comando* c = app::BuscarComando("Formato_8_1");
    ASSERT_TRUE(c);
    std::string titulo;
    std::size_t paginas = 0;
    bool configurar = false;
    // Modal dialogs are handed to this function, so the command can run to its end without a user.
    // It is shared by the whole program, hence the copy of the previous value.
    auto& hook = ui::modalDialogs();
    const auto anterior = hook;
    hook = [&](QDialog& dlg) {
        // Any other dialog is left alone; the work below applies to the register window.
        auto* d = qobject_cast<plugins::frmRRegistros*>(&dlg);
        if (!d) return;
        activar(*d);
        titulo = d->windowTitle().toStdString();
        configurar = d->ui->cmdConfiguracion->isEnabled();
        if (d->PrepararReporte())
            if (auto doc = documento(*d)) paginas = doc->paginas.size();
        // Ends the dialog as a user would, so that control returns to the command and its result
        // can be checked.
        d->ui->cmdCancelar->click();
    };
    const auto r = shell::EjecutarComandoPlugin(s, *c, nullptr, {}, registro);
    // Put back before the checks. The function refers to local variables and must not stay
    // installed once this test has returned.
    hook = anterior;
    EXPECT_EQ(r, common::ResultadoPlugin::Ejecutado);
    EXPECT_EQ(titulo, "Registro de Compras");
    EXPECT_FALSE(configurar);   // no configurator library in this program
    EXPECT_GT(paginas, 0u);
}

} // namespace
