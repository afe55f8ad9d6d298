// The petty-cash fund query on the posted year: the fund list read by one statement, the sheet
// of a fund with its balances and total, the export read back, the jump from a line, and the
// refusal of an empty month.
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTableWidget>

#include "ZQ0VWWIN/clsViewWin.h"
#include "common/BuscarenVista.h"
#include "database/VerificarEstructura.h"
#include "db/adjunta.h"
#include "empresa_contable.h"
#include "fondo/ConsultaFondoFijo.h"
#include "host/Herramientas.h"
#include "mainwindow/Principal.h"
#include "report/salida.h"
#include "sheet/sheet.h"
#include "ui_ConsultaFondoFijo.h"
#include "vouchers/RegistroTransacciones.h"
#include "vouchers/Transacciones.h"
#include "vouchers/editor/FondoFijo.h"
#include "principal_prueba.h"

namespace vorlan::test {
namespace {

namespace fs = std::filesystem;
using V = std::vector<vouchers::EntradaLinea>;
constexpr const char* kFondo = "03020000009";

class Fondo : public EmpresaContable {
protected:
    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        // A fund of 1,000.00 opened in 03, spent 300.00 in 04 and 250.00 in 05; in 05 a voucher
        // whose two petty-cash debits share one key.
        contable::Asentador a(s);
        auto pago = [&](const char* cuenta, const char* debe, const char* haber) {
            auto e = a.documento(cuenta, debe, haber, contable::kProveedor, "02", "E001", "00000001");
            e.FF = kFondo;
            return e;
        };
        a.periodo("03");
        a.dia(2);
        ASSERT_TRUE(a.voucher("020", "000009", V{a.linea("102", "1000.00", "0"), a.linea("1041", "0", "1000.00")}));
        a.periodo("04");
        a.dia(3);
        // The voucher window's save of a petty-cash voucher gives every line the fund of its 102 line.
        vouchers::CambiosCabecera cajaChica;
        cajaChica.cajaChica = true;
        ASSERT_TRUE(a.voucher("020", "000010", V{pago("656", "300.00", "0"), pago("102", "0", "300.00")}));
        vouchers::GrabarCabecera(s, "020000010", cajaChica);
        a.periodo("05");
        a.dia(4);
        ASSERT_TRUE(a.voucher("020", "000010", V{pago("656", "250.00", "0"), pago("102", "0", "250.00")}));
        vouchers::GrabarCabecera(s, "020000010", cajaChica);
        ASSERT_TRUE(a.voucher("020", "000011",
                              V{a.linea("102", "100.00", "0"), a.linea("102", "50.00", "0"), a.linea("1041", "0", "150.00")}));
        ASSERT_EQ(s.MesProceso, "05");
        // The expense account takes no auxiliary in this chart: the payment of 04 names the supplier.
        s.BaseEmpresa.execute("UPDATE Tr042024 SET Auxiliar = ? WHERE TipoNumero = '020000010' AND Cuenta = '656'",
                              {db::Value(contable::kProveedor)});

        principal = std::make_unique<app::Principal>();
        vouchers::RegistrarVentanaTransacciones(*principal, s);
        principal->show();
    }
    void TearDown() override {
        report::FijarAbridor({});
        CerrarPrincipal(principal);
    }
    queries::ConsultaFondoFijo* abrir() { return queries::AbrirConsultaFondoFijo(s, *principal, &ventanas); }
    static QString celda(QTableWidget* g, int f, int c) { return g->item(f, c) ? g->item(f, c)->text() : QString(); }

    std::unique_ptr<app::Principal> principal;
    shell::TablaVentanas ventanas{};
};

TEST_F(Fondo, LaHojaDelFondoSusSaldosYSuExportacion) {
    auto* w = abrir();
    ASSERT_NE(w, nullptr) << ::testing::PrintToString(msgs.texts());
    EXPECT_EQ(w->objectName(), "ConsultaFondoFijo");
    EXPECT_EQ(w->windowTitle(), "Consulta de Fondo Fijo");
    EXPECT_FALSE(w->ui->cmdExcel->isEnabled());
    EXPECT_EQ(w->ui->txtFecha->text(), "__/__/____");
    const int i = w->ui->cmbFF->findText(QString::fromLatin1(kFondo));
    ASSERT_GE(i, 0);
    w->ui->cmbFF->setCurrentIndex(i);

    EXPECT_EQ(w->ui->txtMonto->text(), "1,000.00");
    EXPECT_EQ(w->ui->txtTipo->text(), "020");
    EXPECT_EQ(w->ui->txtNumero->text(), "000009");
    EXPECT_EQ(w->ui->lblVoucher_0->text(), "MONEDA NACIONAL");
    EXPECT_EQ(w->ui->lblVoucher_2->text(), "FEBRERO");
    auto* g = w->ui->VSGrid1;
    // The expense lines only: their destination lines (classes 9 and 79) carry the fund too.
    ASSERT_EQ(g->rowCount(), 3) << ::testing::PrintToString(msgs.texts());
    struct Fila { const char* pagos; const char* saldo; const char* documento; const char* mes; };
    const Fila esperadas[] = {{"300.00", "700.00", "00000001", "04"}, {"250.00", "450.00", "00000001", "05"},
                              {"550.00", "", "Total", ""}};
    for (int f = 0; f < 3; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(celda(g, f, 0), QString::number(f + 1));
        EXPECT_EQ(celda(g, f, 7), esperadas[f].pagos);
        EXPECT_EQ(celda(g, f, 8), esperadas[f].saldo);
        EXPECT_EQ(celda(g, f, 6), esperadas[f].documento);
        EXPECT_EQ(celda(g, f, 12), esperadas[f].mes);
    }
    EXPECT_EQ(celda(g, 0, 3), "Proveedora del Norte");   // the auxiliary's name, 20 characters
    EXPECT_EQ(celda(g, 2, 1), "");
    EXPECT_TRUE(w->ui->cmdExcel->isEnabled());
    EXPECT_TRUE(principal->herramientas().isEnabled("edBuscar"));
    // The main window's find reaches the window's grid; the dialog goes with the window.
    principal->ActiveBar31_ToolClick("edBuscar");
    ASSERT_NE(app::DialogoBuscarenVista(), nullptr);
    EXPECT_EQ(app::DialogoBuscarenVista()->Formato(), w);

    // The export: the sheet's table bound as "xCTB", the heading values, the spreadsheet file.
    fs::create_directories(s.CarpetaInstalacion / "Report Files");
    fs::create_directories(s.CarpetaDatos);
    fs::copy_file(fs::path(VORLAN_SOURCE_DIR) / "resources" / "reports" / "Report Files" / "FondoFijo.rpt",
                  s.CarpetaInstalacion / "Report Files" / "FondoFijo.rpt");
    if (!common::RegistroPlugins::Instancia().Registrado("ZQ0VWWIN.clsViewWin"))
        plugins::registrarZQ0VWWIN(common::RegistroPlugins::Instancia());
    fs::path abierto;
    report::FijarAbridor([&](const fs::path& p) { abierto = p; });
    ASSERT_TRUE(w->cmdExcel()) << ::testing::PrintToString(msgs.texts());
    // The spreadsheet is written as .xlsx under the report's name in the data folder.
    EXPECT_EQ(abierto.parent_path(), s.CarpetaDatos);
    EXPECT_EQ(abierto.stem(), "FondoFijo");
    const sheet::Libro libro = sheet::LeerXlsx(abierto);
    ASSERT_FALSE(libro.hojas.empty());
    std::optional<db::Currency> gastado;
    bool titulo = false;
    for (const auto& fila : libro.hojas[0].filas)
        for (std::size_t c = 0; c < fila.size(); ++c) {
            if (fila[c].texto == "FONDO FIJO NRO: 03020000009 DEL ABRIL DEL 2024 EN MONEDA NACIONAL") titulo = true;
            if (fila[c].texto == "GASTADO" && c + 1 < fila.size()) gastado = fila[c + 1].importe();
        }
    EXPECT_TRUE(titulo);
    ASSERT_TRUE(gastado.has_value());
    EXPECT_EQ(*gastado, *db::Currency::parse("550"));

    // A double click on a line of another period switches to it; the query stays open.
    g->cellDoubleClicked(0, 1);
    EXPECT_EQ(s.MesProceso, "04");
    EXPECT_NE(principal->ventanaAbierta("ConsultaFondoFijo"), nullptr);
    auto* v = dynamic_cast<vouchers::Transacciones*>(principal->ventanaAbierta("Transacciones"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->txtTipo()->text().toStdString() + v->txtNumero()->text().toStdString(), "020000010");
    // The total row carries no month: nothing happens.
    g->cellDoubleClicked(2, 1);
    EXPECT_EQ(s.MesProceso, "04");
    CerrarHijas(*principal);
    EXPECT_EQ(app::DialogoBuscarenVista(), nullptr);
}

// The fund list of one statement equals the one built the old way: two work tables filled period
// by period. One fund per key: two petty-cash debits of one voucher make one fund of their sum.
TEST_F(Fondo, LaListaDeUnaConsultaEsLaDeLasTablasPorPeriodo) {
    auto& t = s.BaseTrabajo;
    t.execute("CREATE TABLE antiguaF (Cuenta TEXT, Monto INTEGER, Fecha TEXT, Detalle TEXT, Mes TEXT, Moneda TEXT, FF TEXT)");
    t.execute("CREATE TABLE antiguaG (HaberMN INTEGER, HaberME INTEGER, FF TEXT)");
    {
        db::Adjunta empresa(t, s.BaseEmpresa.path(), "e", s.ClaveBase);
        for (const char* mes : {"01", "02", "03", "04", "05"}) {
            const std::string tr = std::string("e.Tr") + mes + "2024";
            t.execute("INSERT INTO antiguaF SELECT Cuenta, Debe, Fecha, Detalle, Mes, Moneda, Mes || TipoNumero FROM " + tr +
                      " WHERE Cuenta = '102' AND Debe > 0");
            t.execute("INSERT INTO antiguaG SELECT SUM(HaberMN), SUM(HaberME), FF FROM " + tr +
                      " WHERE Cuenta = '102' AND Haber > 0 GROUP BY FF");
        }
    }
    std::vector<std::string> antigua;
    auto st = t.prepare("SELECT f.FF, f.Monto - CASE WHEN f.Moneda = 'N' THEN COALESCE(g.MN, 0) ELSE COALESCE(g.ME, 0) END, "
                        "f.Moneda, f.Mes FROM (SELECT FF, SUM(Monto) AS Monto, MIN(Moneda) AS Moneda, MIN(Mes) AS Mes "
                        "FROM antiguaF GROUP BY FF) f LEFT JOIN (SELECT FF, SUM(HaberMN) AS MN, SUM(HaberME) AS ME FROM "
                        "antiguaG GROUP BY FF) g ON g.FF = f.FF ORDER BY f.FF");
    while (st.step())
        antigua.push_back(st.columnText(0) + "|" + db::Currency::fromRaw(st.columnInt(1)).format("###,###,##0.00") + "|" +
                          st.columnText(2) + "|" + st.columnText(3));
    std::vector<std::string> nueva;
    for (const auto& f : vouchers::ListaFondosFijos(s, "102"))
        nueva.push_back(f[0].toStdString() + "|" + f[1].toStdString() + "|" + f[2].toStdString() + "|" + f[5].toStdString());
    EXPECT_EQ(nueva, antigua);
    EXPECT_GE(nueva.size(), 4u);

    const auto fondos = vouchers::FondosFijos(s, "10", true);
    std::map<std::string, std::string> montos;
    for (const auto& f : fondos) montos[f.FF] = f.Monto.format("0.00") + " " + f.Saldo().format("0.00");
    EXPECT_EQ(montos["05020000011"], "150.00 150.00");
    EXPECT_EQ(montos[kFondo], "1000.00 450.00");
    EXPECT_EQ(std::count_if(fondos.begin(), fondos.end(), [](const auto& f) { return f.FF == "05020000011"; }), 1);
}

TEST_F(Fondo, UnMesSinLineasRechazaLaVentana) {
    s.MesProceso = "06";
    shell::VerificarEstructura(s, s.BaseSistemaLocal, s.BaseEmpresa);
    ASSERT_EQ(s.ArchivoTrMes, "Tr062024");
    const auto tablas = s.BaseTrabajo.tableNames();
    EXPECT_EQ(abrir(), nullptr);
    ASSERT_EQ(msgs.texts().size(), 1u);
    EXPECT_EQ(msgs.texts()[0], "Archivo de Transacciones vacio.");
    EXPECT_EQ(msgs.boxes()[0].title, "Error");
    EXPECT_EQ(s.BaseTrabajo.tableNames(), tablas);
    EXPECT_TRUE(principal->mdi()->subWindowList().isEmpty());
}

} // namespace
} // namespace vorlan::test
