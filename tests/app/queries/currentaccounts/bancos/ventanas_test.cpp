// The cash and bank movements window and the current-account summary window offscreen: their
// defaults, the build on the "&Preliminar" tab, the report exported to .xlsx and read back, the
// refused ranges, and the close of a window with nothing to list.
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include "ZQ0VWWIN/clsViewWin.h"
#include "bancos/ConsultaResumendeCtaCte.h"
#include "bancos/MovimientosBancos.h"
#include "comun.h"
#include "common/MarcoConsulta.h"
#include "report/salida.h"
#include "report/visor.h"
#include "sheet/sheet.h"
#include "ui_ConsultaResumendeCtaCte.h"
#include "ui_MovimientosBancos.h"

namespace vorlan::test {
namespace {

namespace fs = std::filesystem;

class Ventanas : public Bancos {
protected:
    void SetUp() override {
        Bancos::SetUp();
        if (HasFatalFailure()) return;
        report::FijarAbridor([](const fs::path&) {});
        msgs.clear();
    }
    void TearDown() override { report::FijarAbridor({}); }

    // The text of every row of a workbook's first sheet, cells joined by "|".
    static std::vector<std::string> renglones(const fs::path& archivo) {
        const sheet::Libro libro = sheet::LeerXlsx(archivo);
        std::vector<std::string> r;
        for (const auto& fila : libro.hojas.at(0).filas) {
            std::string t;
            for (const auto& c : fila) t += c.texto + "|";
            r.push_back(t);
        }
        return r;
    }
    static int renglon(const std::vector<std::string>& r, const std::string& texto) {
        for (std::size_t i = 0; i < r.size(); ++i)
            if (r[i].find(texto) != std::string::npos) return static_cast<int>(i);
        return -1;
    }
};

// The window opens on the first and last bank account and the processing period's month; the
// report of March's lines, exported and read back, for the cashed lines, the uncashed ones and the
// deferred cheques.
TEST_F(Ventanas, MovementsExportedBySelection) {
    queries::MovimientosBancos v(s, nullptr, nullptr);
    EXPECT_EQ(v.windowTitle().toStdString(), "Movimientos de Bancos");
    EXPECT_FALSE(v.SinBancos());
    EXPECT_EQ(v.ui->cmbPlan1->currentText().toStdString(), "1041");
    EXPECT_EQ(v.ui->cmbPlan2->currentText().toStdString(), "1042");
    EXPECT_EQ(v.ui->lblPlan_0->text().toStdString(), "Cuentas corrientes operativas");
    EXPECT_EQ(v.ui->txtFechaInicial->text().toStdString(), "01/04/2024");
    EXPECT_EQ(v.ui->txtFechaFinal->text().toStdString(), "30/04/2024");
    v.ui->txtFechaInicial->setText(QStringLiteral("01/03/2024"));
    v.ui->txtFechaFinal->setText(QStringLiteral("31/03/2024"));
    v.ui->chkPagados->setChecked(true);
    v.ui->vsIndexTab1->setCurrentIndex(1);
    ASSERT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    ASSERT_NE(v.Visor(), nullptr);
    ASSERT_TRUE(v.CrView1->ReportSource());
    EXPECT_EQ(v.Marco().DescripcionOrden, "Por Fecha, PAGADOS");

    const fs::path archivo = tmp.path() / "movimientos.xlsx";
    ASSERT_TRUE(v.Visor()->cmdImprimiraFileExcel(archivo));
    const auto r = renglones(archivo);
    EXPECT_GE(renglon(r, "MOVIMIENTO DE CAJA Y BANCOS A ABRIL 2024"), 0);
    EXPECT_GE(renglon(r, "Por Fecha, PAGADOS"), 0);
    EXPECT_GE(renglon(r, "00012345"), 0);
    for (const char* fuera : {"00012346", "00000077", "SALDO ANTERIOR"}) EXPECT_LT(renglon(r, fuera), 0) << fuera;

    // "P&or Pagar" alone: the uncashed lines, without the opening rows, whose mark is empty.
    v.ui->vsIndexTab1->setCurrentIndex(0);
    v.ui->chkPagados->setChecked(false);
    v.ui->chkPorPagar->setChecked(true);
    v.ui->vsIndexTab1->setCurrentIndex(1);
    ASSERT_TRUE(v.Visor()->cmdImprimiraFileExcel(archivo));
    const auto p = renglones(archivo);
    for (const char* dentro : {"00012346", "00000077", "00012399"}) EXPECT_GE(renglon(p, dentro), 0) << dentro;
    for (const char* fuera : {"00012345", "SALDO ANTERIOR"}) EXPECT_LT(renglon(p, fuera), 0) << fuera;

    // "Dif&eridos" alone: the cheque due after the working date; the other boxes are cleared.
    v.ui->vsIndexTab1->setCurrentIndex(0);
    v.ui->txtFechaFinal->setText(QStringLiteral("31/05/2024"));
    v.ui->chkPorVencer->setChecked(true);
    v.ui->opOrden_1->setChecked(true);
    v.ui->vsIndexTab1->setCurrentIndex(1);
    EXPECT_FALSE(v.ui->chkPorPagar->isChecked());
    ASSERT_TRUE(v.Visor()->cmdImprimiraFileExcel(archivo));
    const auto d = renglones(archivo);
    EXPECT_GE(renglon(d, "CHEQUES DIFERIDOS AL 30-04-2024"), 0);
    EXPECT_GE(renglon(d, "00012399"), 0);
    EXPECT_LT(renglon(d, "00012346"), 0);
}

// All the lines of March, the accounts in code order each after its opening row.
TEST_F(Ventanas, MovementsAccountByAccount) {
    queries::MovimientosBancos v(s, nullptr, nullptr);
    v.ui->txtFechaInicial->setText(QStringLiteral("01/03/2024"));
    v.ui->txtFechaFinal->setText(QStringLiteral("31/03/2024"));
    ASSERT_TRUE(v.GenerarMovimientoBancos());
    const fs::path archivo = tmp.path() / "todos.xlsx";
    ASSERT_TRUE(v.Visor()->cmdImprimiraFileExcel(archivo));
    const auto r = renglones(archivo);
    const int a1 = renglon(r, "Banco Moneda Nacional"), a2 = renglon(r, "Banco Moneda Extranjera");
    ASSERT_GE(a1, 0);
    ASSERT_GT(a2, a1);
    for (const char* doc : {"00012345", "00012346", "00012399"}) {
        EXPECT_GT(renglon(r, doc), a1) << doc;
        EXPECT_LT(renglon(r, doc), a2) << doc;
    }
    EXPECT_GT(renglon(r, "00000077"), a2);
    EXPECT_GT(renglon(r, "SALDO ANTERIOR"), a1);
}

// A range refused: the message, back on the first tab, nothing built, the report kept.
TEST_F(Ventanas, RefusedRangeBuildsNothing) {
    queries::MovimientosBancos v(s, nullptr, nullptr);
    v.ui->txtFechaInicial->setText(QStringLiteral("01/05/2024"));
    v.ui->vsIndexTab1->setCurrentIndex(1);
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{queries::mensaje::kFechaFinal});
    EXPECT_EQ(v.ui->vsIndexTab1->currentIndex(), 0);
    EXPECT_EQ(v.Visor(), nullptr);
    EXPECT_FALSE(s.BaseTrabajo.hasTable(v.Tablas().estado));
}

// A rebuild that fails is told and leaves the report shown before, in both windows.
TEST_F(Ventanas, FailedRebuildKeepsReportShown) {
    s.FechaTrabajo = "15-03-2024";
    queries::MovimientosBancos v(s, nullptr, nullptr);
    queries::ConsultaResumendeCtaCte r(s, nullptr, nullptr, 0);
    ASSERT_TRUE(v.GenerarMovimientoBancos());
    ASSERT_TRUE(r.Generar());
    const auto movimientos = v.CrView1->ReportSource();
    const auto bancos = r.CrView[4]->ReportSource();
    ASSERT_TRUE(movimientos && bancos);
    s.BaseEmpresa.dropTable(s.ArchivosEmpresa[shell::tabla::Ba]);
    EXPECT_FALSE(v.GenerarMovimientoBancos());
    EXPECT_FALSE(r.Generar());
    EXPECT_EQ(msgs.boxes().size(), 2u);
    EXPECT_EQ(v.CrView1->ReportSource(), movimientos);
    EXPECT_EQ(r.CrView[4]->ReportSource(), bancos);
}

// Without bank accounts, and without a current account with a category, the windows close on
// activation with their messages.
TEST_F(Ventanas, NothingToListCloses) {
    s.BaseEmpresa.execute("DELETE FROM " + db::quoteName(s.ArchivosEmpresa[shell::tabla::Ba]));
    {
        queries::MovimientosBancos v(s, nullptr, nullptr);
        EXPECT_TRUE(v.SinBancos());
        EXPECT_FALSE(v.Marco().Form_Activate());
    }
    s.BaseEmpresa.execute("UPDATE " + db::quoteName(s.ArchivosEmpresa[shell::tabla::Pl]) + " SET Categoria = ''");
    queries::ConsultaResumendeCtaCte v(s, nullptr, nullptr, 0);
    EXPECT_TRUE(v.SinCuentaCorriente());
    EXPECT_FALSE(v.Marco().Form_Activate());
    EXPECT_EQ(msgs.texts(), (std::vector<std::string>{"No se han ingresado Bancos en el menú de Actualización.",
                                                       "Ninguna Cuenta del Plan de Cuentas tiene Cuenta Corriente."}));
}

// The summary: six reports on the "&Preliminar" tab, titled with the working date and the
// currency; the cash and bank report exported and read back; the chart drawn as bars.
TEST_F(Ventanas, SummaryShowsSixReports) {
    s.FechaTrabajo = "15-03-2024";
    queries::ConsultaResumendeCtaCte v(s, nullptr, nullptr, 0);
    EXPECT_EQ(v.windowTitle().toStdString(), "Balance de Situación");
    v.ui->opMoneda_1->setChecked(true);
    v.ui->vsIndexTab1->setCurrentIndex(1);
    ASSERT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    for (int p = 0; p < 6; ++p) {
        ASSERT_NE(v.Visor(p), nullptr) << p;
        EXPECT_TRUE(v.CrView[static_cast<std::size_t>(p)]->ReportSource()) << p;
    }
    EXPECT_EQ(v.Titulo(0), "DOCUMENTOS VENCIDOS POR COBRAR AL 15-03-2024 (M.EXTRANJERA)");
    EXPECT_EQ(v.Titulo(3), "DOCUMENTOS POR PAGAR AL 15-03-2024 (M.EXTRANJERA)");
    EXPECT_EQ(v.Titulo(4), "SALDO DE CAJA Y BANCOS AL 15-03-2024");

    const fs::path archivo = tmp.path() / "bancos.xlsx";
    ASSERT_TRUE(v.Visor(4)->cmdImprimiraFileExcel(archivo));
    const auto r = renglones(archivo);
    EXPECT_GE(renglon(r, "SALDO DE CAJA Y BANCOS AL 15-03-2024"), 0);
    const int b1 = renglon(r, "1041"), b2 = renglon(r, "1042");
    ASSERT_GE(b1, 0);
    EXPECT_GT(b2, b1);
    EXPECT_GT(renglon(r, "00012346"), b1);
    EXPECT_LT(renglon(r, "00012346"), b2);
    EXPECT_LT(renglon(r, "00012345"), 0);

    bool barras = false;
    for (const auto& pagina : v.CrView[5]->ReportSource()->paginas)
        for (const auto& t : pagina.trazos) barras = barras || t.tipo == report::Trazo::Tipo::Barra;
    EXPECT_TRUE(barras);
}

} // namespace
} // namespace vorlan::test
