// The statement windows offscreen in the main window: the load, the preview tab that builds and
// shows the report, the headings, a refused range and a failed build that keep the report shown,
// the pending box of the statement by account, the report exported and read back, and the close
// that drops the work tables.
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QTabWidget>

#include "ZQ0VWWIN/clsViewWin.h"
#include "common/MarcoConsulta.h"
#include "comun.h"
#include "estado/ConsultaEstadodeCuenta.h"
#include "mainwindow/Principal.h"
#include "shell/startup/Entorno.h"
#include "shell/startup/Inicio.h"
#include "report/salida.h"
#include "report/visor.h"
#include "sheet/sheet.h"
#include "ui_ConsultaEstadodeCuenta.h"
#include "principal_prueba.h"

namespace vorlan::test {
namespace {

namespace fs = std::filesystem;
using queries::ConsultaEstadodeCuenta;
using queries::EstadoCuenta;

class VentanaEstado : public estado::EmpresaEstado {
protected:
    void SetUp() override {
        estado::EmpresaEstado::SetUp();
        if (HasFatalFailure()) return;
        const fs::path reportes = s.CarpetaInstalacion / "Report Files";
        fs::create_directories(reportes);
        for (const char* r : {"MovimientodeCtaCteAuxMN.rpt", "MovimientodeCtaCteAuxME.rpt", "MovimientodeCtaCteAux.rpt",
                              "MovimientodeCtaCteMN.rpt", "MovimientodeCtaCteME.rpt", "MovimientodeCtaCte.rpt"})
            fs::copy_file(fs::path(VORLAN_SOURCE_DIR) / "resources" / "reports" / "Report Files" / r, reportes / r,
                          fs::copy_options::overwrite_existing);
        principal = std::make_unique<app::Principal>();
        principal->resize(1100, 700);
        principal->show();
    }
    void TearDown() override {
        report::FijarAbridor({});
        CerrarPrincipal(principal);
    }
    ConsultaEstadodeCuenta* abrir(EstadoCuenta::Vista v) {
        auto* w = queries::AbrirEstadodeCuenta(s, *principal, &ventanas, v);
        if (w) QCoreApplication::processEvents();
        return w;
    }
    // The ranges of March and April.
    static void rangos(ConsultaEstadodeCuenta* w) {
        w->ui->txtFechaInicial->setText("01/03/2024");
        w->ui->txtFechaFinal->setText("30/04/2024");
    }
    std::string formula(ConsultaEstadodeCuenta* w, const std::string& nombre) {
        for (const auto& [f, v] : w->Marco().FormulasCabecera())
            if (f == nombre) return v;
        return "?";
    }
    std::unique_ptr<app::Principal> principal;
    shell::TablaVentanas ventanas{};
};

TEST_F(VentanaEstado, ThePreviewTabBuildsAndShowsTheStatement) {
    auto* w = abrir(EstadoCuenta::Vista::PorAuxiliar);
    ASSERT_NE(w, nullptr) << ::testing::PrintToString(msgs.texts());
    EXPECT_EQ(w->objectName(), "ConsultaEstadodeCuentaxAuxiliar");
    EXPECT_EQ(w->windowTitle(), "Estado de Cuenta por Auxiliar");
    EXPECT_FALSE(w->SinCuentaCorriente());
    // The load: the whole range of the current accounts and the processing period's month.
    ASSERT_FALSE(w->Marco().ListaCuentas1.empty());
    EXPECT_EQ(w->ui->cmbPlan1->currentText(), w->Marco().ListaCuentas1.front()[0].trimmed());
    EXPECT_EQ(w->ui->cmbPlan2->currentText(), w->Marco().ListaCuentas2.back()[0].trimmed());
    EXPECT_EQ(w->ui->lblPlan_0->text(), w->Marco().ListaCuentas1.front()[1]);
    EXPECT_EQ(w->ui->txtFechaInicial->text(), "01/04/2024");
    EXPECT_EQ(w->ui->txtFechaFinal->text(), "30/04/2024");
    EXPECT_EQ(w->ui->cmbCategorias->currentText(), "");
    // The same command brings the open window to the front.
    EXPECT_EQ(abrir(EstadoCuenta::Vista::PorAuxiliar), w);

    // The panel's event before the first preview shows nothing.
    w->vsPrint_Evento();
    EXPECT_EQ(w->ui->CrView1->ReportSource(), nullptr);

    rangos(w);
    w->ui->chkPendientes->setChecked(true);
    w->ui->vsIndexTab1->setCurrentIndex(1);
    ASSERT_NE(w->ui->CrView1->ReportSource(), nullptr) << ::testing::PrintToString(msgs.texts());
    EXPECT_TRUE(msgs.boxes().empty()) << ::testing::PrintToString(msgs.texts());
    EXPECT_EQ(formula(w, "NOMBRE"), "Por Fecha, M.NACIONAL");
    EXPECT_EQ(formula(w, "MESANO"), "CUENTA CORRIENTE A ABRIL 2024");
    const std::string subtitulo = formula(w, "SUBTITULO");
    EXPECT_EQ(subtitulo.rfind("SOLO PENDIENTES Cuentas:" + w->ui->cmbPlan1->currentText().trimmed().toStdString() + "-", 0), 0u) << subtitulo;
    // Shown again by the panel's event: the prefix stands once, the statement is not rebuilt.
    const std::string tabla = w->Estado().TablaEstado();
    s.BaseTrabajo.execute("UPDATE " + db::quoteName(tabla) + " SET Detalle = 'SIN RECONSTRUIR'");
    w->vsPrint_Evento();
    w->vsPrint_Evento();
    EXPECT_EQ(formula(w, "SUBTITULO"), subtitulo);
    // Resizing the window shows the statement again once the resizing is over.
    const auto mostrado = w->ui->CrView1->ReportSource();
    w->parentWidget()->resize(w->parentWidget()->size() + QSize(40, 30));
    EXPECT_TRUE(EsperarHasta([&] { return w->ui->CrView1->ReportSource() != mostrado; },
                             [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); }));
    EXPECT_EQ(formula(w, "SUBTITULO"), subtitulo);
    EXPECT_EQ(s.BaseTrabajo.scalar("SELECT COUNT(*) FROM " + db::quoteName(tabla) + " WHERE Detalle <> 'SIN RECONSTRUIR'")->toInt(), 0);

    // Both currencies, historic, by due date: the options reach the heading.
    w->ui->vsIndexTab1->setCurrentIndex(0);
    w->ui->opMoneda_2->setChecked(true);
    w->ui->opOrden_1->setChecked(true);
    w->ui->chkHistorico->setChecked(true);
    w->ui->chkPendientes->setChecked(false);
    w->ui->vsIndexTab1->setCurrentIndex(1);
    EXPECT_EQ(formula(w, "NOMBRE"), "Por Vencimiento, HISTORICO");
    EXPECT_EQ(formula(w, "SUBTITULO").find("Fecha Desde:"), std::string::npos);
    const auto shown = w->ui->CrView1->ReportSource();

    // A refused range: the message, the ranges tab, the report shown stays.
    w->ui->vsIndexTab1->setCurrentIndex(0);
    w->ui->cmbPlan1->setEditText("");
    msgs.clear();
    w->ui->vsIndexTab1->setCurrentIndex(1);
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{"Es indispensable completar información"});
    EXPECT_EQ(w->ui->vsIndexTab1->currentIndex(), 0);
    EXPECT_EQ(w->ui->CrView1->ReportSource(), shown);

    // A build that fails: told, the statement and the report shown stay.
    w->ui->cmbPlan1->setEditText("1212");
    s.BaseEmpresa.execute("ALTER TABLE Tr032024 RENAME TO Tr032024x");
    msgs.clear();
    const auto filas = estado::LeerEstado(s.BaseTrabajo, tabla).size();
    w->ui->vsIndexTab1->setCurrentIndex(1);
    ASSERT_EQ(msgs.boxes().size(), 1u);
    EXPECT_NE(msgs.texts()[0].find("Tr032024"), std::string::npos) << msgs.texts()[0];
    EXPECT_EQ(w->ui->CrView1->ReportSource(), shown);
    EXPECT_EQ(estado::LeerEstado(s.BaseTrabajo, tabla).size(), filas);
    EXPECT_TRUE(w->ui->frmRangos->isEnabled());

    // The grid command of the main window reaches the window's list manager.
    principal->ActiveBar31_ToolClick("edGrilla");

    // Closing drops the four work tables.
    const std::vector<std::string> tablas{w->Estado().TablaMovAnterior(), w->Estado().TablaEstado(),
                                          w->Estado().TablaSaldoAnterior(), w->Estado().TablaPendientes()};
    CerrarHijas(*principal);
    for (const auto& t : tablas) EXPECT_FALSE(s.BaseTrabajo.hasTable(t)) << t;
}

TEST_F(VentanaEstado, ByAccountTheReportIsExportedWithItsSortAndSelection) {
    auto* w = abrir(EstadoCuenta::Vista::PorCuenta);
    ASSERT_NE(w, nullptr) << ::testing::PrintToString(msgs.texts());
    EXPECT_EQ(w->objectName(), "ConsultaEstadodeCuentaxCuenta");
    EXPECT_EQ(w->windowTitle(), "Estado de Cuenta por Cuenta");
    EXPECT_EQ(w->ui->frmMensaje->title(), "Preliminar de Estados de Cuenta por Cuenta");
    // Ticking the pending box unticks the historic one; not the other way round.
    w->ui->chkHistorico->setChecked(true);
    w->ui->chkPendientes->click();
    EXPECT_FALSE(w->ui->chkHistorico->isChecked());
    w->ui->chkHistorico->click();
    EXPECT_TRUE(w->ui->chkPendientes->isChecked());
    w->ui->chkHistorico->setChecked(false);

    // Pending documents of the supplier, by document.
    rangos(w);
    w->ui->cmbPlan1->setEditText("4212");
    w->ui->txtAuxiliarInicial->setText(contable::kProveedor);
    w->ui->txtAuxiliarFinal->setText(contable::kProveedor);
    w->ui->opOrden_2->setChecked(true);
    w->ui->vsIndexTab1->setCurrentIndex(1);
    ASSERT_NE(w->ui->CrView1->ReportSource(), nullptr) << ::testing::PrintToString(msgs.texts());
    EXPECT_EQ(formula(w, "NOMBRE"), "Por Documento, M.NACIONAL");

    plugins::clsViewWin visor;
    ASSERT_TRUE(w->PrepararReporte(visor));
    fs::path abierto;
    report::FijarAbridor([&](const fs::path& p) { abierto = p; });
    const fs::path archivo = tmp.path() / "EstadoCuenta.xlsx";
    ASSERT_TRUE(visor.cmdImprimiraFileExcel(archivo)) << ::testing::PrintToString(msgs.texts());
    EXPECT_EQ(abierto, archivo);
    const sheet::Libro libro = sheet::LeerXlsx(archivo);
    ASSERT_FALSE(libro.hojas.empty());
    // The cells of the rows in order: where each document's number first shows.
    std::vector<std::string> celdas;
    for (const auto& fila : libro.hojas[0].filas)
        for (const auto& c : fila) celdas.push_back(db::text::trim(c.texto));
    auto posicion = [&](const std::string& t) {
        const auto i = std::find(celdas.begin(), celdas.end(), t);
        return i == celdas.end() ? -1 : static_cast<int>(i - celdas.begin());
    };
    EXPECT_GE(posicion("Por Documento, M.NACIONAL"), 0);
    EXPECT_EQ(posicion("00000101"), -1);   // paid in March: not pending
    const int abierta = posicion("00000150"), apertura = posicion("VARIOS/ANT.");
    EXPECT_GE(abierta, 0);
    EXPECT_GE(posicion("00000001"), 0);    // posted at rate 0, still owed
    // By document the opening row (type "99") comes after the documents of type "01".
    EXPECT_GT(apertura, abierta);
    EXPECT_GE(posicion("4212"), 0);
}

TEST_F(VentanaEstado, TheCommandKeysOpenTheirWindows) {
    queries::RegistrarComandosEstadoCuenta();
    shell::Entorno entorno;
    shell::registrosComandos().back()(*principal, s, entorno);
    shell::registrosComandos().pop_back();
    for (auto [clave, ventana] : {std::pair{"ConsultaEstadodeCuentaxAuxiliar", "ConsultaEstadodeCuentaxAuxiliar"},
                                  std::pair{"ConsultaEstadodeCuentaxCuentas", "ConsultaEstadodeCuentaxCuenta"}}) {
        SCOPED_TRACE(clave);
        principal->ActiveBar31_ToolClick(clave);
        QCoreApplication::processEvents();
        auto* w = qobject_cast<ConsultaEstadodeCuenta*>(principal->ventanaAbierta(ventana));
        EXPECT_NE(w, nullptr) << ::testing::PrintToString(msgs.texts());
    }
}

} // namespace
} // namespace vorlan::test
