// The consistency window on the posted year with the real main window: the list after a run, the
// sort by column, the jump to a voucher, the options window and the printed list.
#include <QAbstractButton>
#include <QCheckBox>
#include <QHeaderView>
#include <QImage>
#include <QTableWidget>

#include "ZQ0ARCDB/Archivodb.h"
#include "consistencia/Consistencia.h"
#include "empresa_contable.h"
#include "listgrid/clsTDBGridOLE6.h"
#include "mainwindow/Principal.h"
#include "principal_prueba.h"
#include "report/salida.h"
#include "ui_ConfiguracionError.h"
#include "ui_Consistencia.h"
#include "accounts/DialogosPlan.h"
#include "assets/registro/RegistroActivos.h"
#include "shell/startup/Inicio.h"
#include "masters/RegistroMaestros.h"
#include "shell/startup/Entorno.h"
#include "listgrid/FormularioLista.h"
#include "grid/TDBGrid.h"
#include "vouchers/RegistroTransacciones.h"
#include "vouchers/Transacciones.h"

namespace vorlan::test {
namespace {

using consistencia::Consistencia;

// Each test builds its own Consistencia on top of this fixture: the posted company in s and a
// visible main window that can open the voucher window. The data a test needs is written straight
// into the company's tables, and a run is started by calling cmdStandard_Click(0) directly.
class VentanaConsistencia : public EmpresaContable {
protected:
    void SetUp() override {
        EmpresaContable::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the main window would be built on a company that was not set up.
        if (HasFatalFailure()) return;
        s.GestorBases = std::make_unique<plugins::Archivodb>();
        principal = std::make_unique<app::Principal>();
        vouchers::RegistrarVentanaTransacciones(*principal, s);
        principal->show();
    }
    void TearDown() override {
        // The consistency window was constructed with a reference to the main window, so it goes
        // first, while that window still exists.
        ventana.reset();
        CerrarPrincipal(principal);
    }
    // Loose lines of period 05 without a description: each one a fault row of its own.
    void lineas(const std::vector<std::pair<std::string, int>>& vouchersYOrden) {
        for (const auto& [numero, orden] : vouchersYOrden) {
            contable::AgregarLinea(s.BaseEmpresa, {"05", "800", numero, "1041", "", "01", "F001", "1", 0, 0});
            // ORDEN is set on the line just added, found as the highest Registro, so this must
            // follow each insert directly. The pair {"000010", 10} gives voucher 000010 a line
            // with ORDEN 10.
            s.BaseEmpresa.execute("UPDATE Tr052024 SET ORDEN = ?1, Fecha_Documento = '2024-04-30' WHERE Registro = "
                                  "(SELECT MAX(Registro) FROM Tr052024)",
                                  {db::Value(orden)});
        }
    }
    // Reads the cells from top to bottom as the grid shows them, so the result reflects the
    // current sort and not the order of filas().
    std::vector<std::string> columna(int c) {
        std::vector<std::string> r;
        for (int i = 0; i < ventana->ui->TDBGrid1->rowCount(); ++i)
            r.push_back(ventana->ui->TDBGrid1->item(i, c)->text().toStdString());
        return r;
    }

    std::unique_ptr<app::Principal> principal;
    std::unique_ptr<Consistencia> ventana;
};

TEST_F(VentanaConsistencia, RunListsSortsAndPrints) {
    s.BaseEmpresa.execute("DELETE FROM Tr052024");
    ventana = std::make_unique<Consistencia>(s, *principal);
    ventana->resize(760, 480);
    ventana->show();
    EXPECT_EQ(ventana->windowTitle(), "Consistencia de Datos");
    EXPECT_EQ(ventana->ui->TDBGrid1->rowCount(), 0);
    EXPECT_FALSE(ventana->ui->cmdStandard_3->isEnabled());
    EXPECT_FALSE(ventana->ui->chkRevizarTablas->isChecked());

    // An empty period: no row, nothing to print.
    ventana->cmdStandard_Click(0);
    EXPECT_EQ(ventana->ui->TDBGrid1->rowCount(), 0);
    EXPECT_FALSE(ventana->ui->cmdStandard_3->isEnabled());

    // Added in descending order, so an unsorted list cannot pass the checks below. The values 10
    // and 2 tell the two kinds of sort apart: as text, "10" would come before "2".
    lineas({{"000010", 10}, {"000002", 2}, {"000001", 1}});
    ventana->cmdStandard_Click(0);
    ASSERT_TRUE(ventana->ui->cmdStandard_3->isEnabled());
    EXPECT_TRUE(ventana->ui->cmdStandard_0->isEnabled());
    EXPECT_EQ(ventana->ui->Flood->value(), 100);
    // The loose lines leave the balances behind: the recovery demand (line 0) joins the three rows.
    // "Línea" sorts as a number (2 before 10), "Número" as text.
    ventana->ui->TDBGrid1->horizontalHeader()->sectionClicked(2);
    EXPECT_EQ(columna(2), (std::vector<std::string>{"0", "1", "2", "10"}));
    EXPECT_EQ(columna(0).front(), "X");
    // Emitting the header's signal runs the same handlers as a mouse click on that column. The
    // recovery row has no voucher number, and an empty text sorts before any digits.
    ventana->ui->TDBGrid1->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(columna(1), (std::vector<std::string>{"", "000001", "000002", "000010"}));

    const auto doc = ventana->Listado();
    // Fatal, because the loop below indexes the first page.
    ASSERT_EQ(doc.paginas.size(), 1u);
    bool cabecera = false;
    // Period 05 is headed "Abril": period 01 is the opening, so January is 02 and April is 05. The
    // comparison is exact, including the double spaces.
    for (const auto& t : doc.paginas[0].trazos) cabecera |= t.texto == "Consistencia de Datos  Abril  2024";
    EXPECT_TRUE(cabecera);
    const auto pdf = tmp.path() / "consistencia.pdf";
    report::ExportarPdf(doc, pdf);
    // file_size throws if the file is missing, so this covers both that the PDF was created and
    // that it has content.
    EXPECT_GT(std::filesystem::file_size(pdf), 0u);
    ventana->grab().save(QString::fromStdString(std::string("/tmp/h12/consistencia.png")));
}

TEST_F(VentanaConsistencia, FaultRowJumpsToItsVoucher) {
    // TipoNumero joins the type and the number: '800000002' is type 800, voucher 000002. Blanking
    // its description turns it into a fault row.
    s.BaseEmpresa.execute("UPDATE Tr052024 SET Detalle = '' WHERE TipoNumero = '800000002'");
    ventana = std::make_unique<Consistencia>(s, *principal);
    ventana->show();
    ventana->cmdStandard_Click(0);
    // Stays at -1 when no row matches, which the assertion after the loop catches before the index
    // is used.
    int fila = -1;
    for (std::size_t i = 0; i < ventana->filas().size(); ++i)
        if (ventana->filas()[i].Tipo == "800" && ventana->filas()[i].Numero == "000002") fila = static_cast<int>(i);
    ASSERT_GE(fila, 0);
    ventana->Saltar(fila);
    auto* v = dynamic_cast<vouchers::Transacciones*>(principal->ventanaAbierta("Transacciones"));
    ASSERT_NE(v, nullptr);
    // Column 0 of the record under the grid's bookmark: the voucher the window stands on, not
    // merely one that is in its list.
    const auto actual = v->GridManager->DataArray->Value(v->GridManager->Grid()->Bookmark(), 0).toText();
    EXPECT_EQ(actual, "800000002");
    EXPECT_EQ(s.MesProceso, "05");
}

// A master-data row opens the window of its table on the record whose key is the row's; a key
// not in the list opens nothing for change.
TEST_F(VentanaConsistencia, MasterRowsOpenTheirRecord) {
    // Local to this test, while the main window belongs to the fixture. The windows opened with it
    // are therefore closed at the end of the test, before it goes out of scope.
    shell::Entorno e;
    masters::RegistrarMaestros(*principal, masters::ServiciosDe(*principal, s, e));
    accounts::RegistrarComandosPlan(s, *principal);
    s.BaseEmpresa.execute("DELETE FROM Tr052024");
    // This update and the next each plant one fault in a record with a known key: the client in
    // Au2024 and bank 01 in Ba2024.
    s.BaseEmpresa.execute("UPDATE Au2024 SET Tipo_Documento = '' WHERE Auxiliar = ?1", {db::Value(contable::kCliente)});
    s.BaseEmpresa.execute("UPDATE Ba2024 SET Codigo_Sunat = '000099' WHERE Codigo = '01'");
    contable::AgregarLinea(s.BaseEmpresa, {"05", "800", "000001", "1041", "", "01", "F001", "1", 0, 0});
    ventana = std::make_unique<Consistencia>(s, *principal);
    ventana->show();
    // The box starts unticked, so it is set before the run whose AUXILIARES, BANCOS and ACTIVOS
    // rows are looked up below.
    ventana->ui->chkRevizarTablas->setChecked(true);
    ventana->cmdStandard_Click(0);
    // The row's type and key as the list holds them, and the name under which the main window
    // knows the window that must open.
    struct Caso {
        const char* tipo;
        std::string numero;
        const char* ventana;
    };
    for (const Caso& c : {Caso{"AUXILIARES", contable::kCliente, "Auxiliares"}, Caso{"BANCOS", "01", "Bancos"}}) {
        SCOPED_TRACE(c.ventana);
        int fila = -1;
        for (std::size_t i = 0; i < ventana->filas().size(); ++i)
            if (ventana->filas()[i].Tipo == c.tipo && ventana->filas()[i].Numero == c.numero) fila = static_cast<int>(i);
        ASSERT_GE(fila, 0);
        // The grid's row of that list row (the list may have been sorted).
        ventana->Saltar(fila);
        auto* v = dynamic_cast<app::FormularioLista*>(principal->ventanaAbierta(c.ventana));
        ASSERT_NE(v, nullptr);
        ASSERT_NE(v->GestorLista(), nullptr);
        auto* lista = v->GestorLista();
        EXPECT_EQ(lista->DataArray->Value(lista->Grid()->Bookmark(), 0).toText(), c.numero);
    }
    // An asset row opens the asset window on that asset's own row: the list's first column is its
    // IdReg, which the row keeps, as two assets may share a code.
    assets::RegistrarActivoFijo();
    // Runs the last registered command by hand for this main window, then removes it, so the
    // shared list does not keep the entry for later tests.
    shell::registrosComandos().back()(*principal, s, e);
    shell::registrosComandos().pop_back();
    int fila = -1;
    for (std::size_t i = 0; i < ventana->filas().size(); ++i)
        if (ventana->filas()[i].Tipo == "ACTIVOS" && !ventana->filas()[i].Clave.empty()) fila = static_cast<int>(i);
    ASSERT_GE(fila, 0);
    // Copied before the jump, so the comparison does not depend on the list afterwards.
    const std::string idreg = ventana->filas()[static_cast<std::size_t>(fila)].Clave;
    ventana->Saltar(fila);
    auto* activos = dynamic_cast<app::FormularioLista*>(principal->ventanaAbierta("ActivoFijo"));
    ASSERT_NE(activos, nullptr);
    ASSERT_NE(activos->GestorLista(), nullptr);
    auto* lista = activos->GestorLista();
    EXPECT_EQ(lista->DataArray->Value(lista->Grid()->Bookmark(), 0).toText(), idreg);
    ventana.reset();
    principal->CerrarVentanas(false);
    // Handles the events left by the closing while e is still alive.
    QCoreApplication::processEvents();
}

TEST_F(VentanaConsistencia, OptionsWindowSavesOrCancels) {
    {
        consistencia::ConfiguracionError c(s);
        ASSERT_TRUE(c.cargado());
        EXPECT_EQ(c.windowTitle(), "Controlar los errores por:");
        // Every box is unticked and then button 1 is pressed. The stored options must still all be
        // 1; had the change been saved, they would read 0.
        for (auto* caja : c.findChildren<QCheckBox*>()) caja->setChecked(false);
        c.cmdStandard_Click(1);
    }
    for (int v : consistencia::LeerOpciones(s.BaseEmpresa).valores) EXPECT_EQ(v, 1);
    {
        consistencia::ConfiguracionError c(s);
        const auto cajas = c.findChildren<QCheckBox*>();
        // A box added to or removed from the window fails here.
        EXPECT_EQ(cajas.size(), 26);
        for (auto* caja : cajas) caja->setChecked(false);
        c.ui->chkErrores_6->setChecked(true);   // "P&lan de Cuentas"
        c.cmdStandard_Click(0);
        c.grab().save(QString::fromStdString(std::string("/tmp/h12/configuracion.png")));
    }
    const auto o = consistencia::LeerOpciones(s.BaseEmpresa);
    // The options are read back from the database after the window is gone. Values and field names
    // share the same index: only swPlan, the box left ticked, may be 1.
    for (std::size_t i = 0; i < o.valores.size(); ++i)
        EXPECT_EQ(o.valores[i], std::string(consistencia::kCamposOpciones[i]) == "swPlan" ? 1 : 0)
            << consistencia::kCamposOpciones[i];
}

} // namespace
} // namespace vorlan::test
