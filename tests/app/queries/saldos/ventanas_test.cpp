// The balance query windows and the account analysis window on the posted company: the sums of
// the rows chosen, the print commands reaching their plug-ins, the balance check before the
// analysis and the spreadsheet export read back.
#include "empresa_contable.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "Plugins.h"
#include "RFormato52/RFormato52.h"
#include "clsCalculoSaldos.h"
#include "db/text.h"
#include "report/salida.h"
#include "report/visor.h"
#include "saldos/ConsultaAnalisisdeCuenta.h"
#include "saldos/ConsultaSaldos.h"
#include "saldos/VentanaSaldos.h"
#include "hoja_leida.h"
#include "ui/messages.h"
#include "ui_ConsultaAnalisisdeCuenta.h"
#include "ui_ConsultaSaldos.h"

namespace vorlan::test {
namespace {

using app::VistaSaldos;
using db::Currency;

std::string texto(const QString& q) { return q.toStdString(); }
std::string monto(const Currency& c) { return c.format("######,###,##0.00"); }

// A stand-in of the balances-by-account report: keeps the values it was handed.
struct ReporteEspia : common::ComandoPlugin {
    static inline std::vector<common::ParametrosdeSesion> llamadas;
    void Execute() override { llamadas.push_back(Parametros()); }
};

class Ventanas : public EmpresaContable {
protected:
    void SetUp() override {
        EmpresaContable::SetUp();
        auto& r = common::RegistroPlugins::Instancia();
        if (!r.Registrado("ZQ0RSLCT.RSaldosxCta")) r.Registrar("ZQ0RSLCT.RSaldosxCta", [] { return std::make_unique<ReporteEspia>(); });
        if (!r.Registrado("RFormato52")) plugins::registrarRFormato52(r);
        ReporteEspia::llamadas.clear();
    }
    Currency leer(const std::string& cuenta, const std::string& aux, int desde, int hasta, int lado) {
        const common::clsSaldosCuenta lector(s.BaseEmpresa, s.NivelesCuenta.LongitudCuenta);
        return lector.SaldoCuenta(cuenta, aux, "", "Sa2024", desde, hasta, lado);
    }
    static int fila(app::VentanaSaldos& v, const std::string& codigo) {
        for (int r = 0; r < v.TDBGridArray().Count(1); ++r)
            if (db::text::trim(v.TDBGridArray().Value(r, 0).toText()) == codigo) return r;
        return -1;
    }
    static void elegir(QComboBox* c, const QString& codigo) {
        const int i = c->findData(codigo);
        ASSERT_GE(i, 0) << texto(codigo);
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
};

// The sums use the account whose auxiliaries the grid shows, also after the account box was
// edited without choosing; one row gives its caption, two rows the sum of both.
TEST_F(Ventanas, SumasDeAuxiliaresConCuentaEditada) {
    app::VentanaSaldos v(s, nullptr, nullptr, VistaSaldos::Auxiliares);
    elegir(v.cmbPlan, QStringLiteral("4212"));
    ASSERT_EQ(v.TDBGridArray().Count(1), 2);
    v.cmbPlan->setEditText(QStringLiteral("1212"));
    std::vector<std::tuple<std::string, std::string, std::vector<std::string>, std::string>> vistos;
    v.mostrarSumas = [&](app::ConsultaSaldos& d) {
        std::vector<std::string> lista;
        for (const auto& f : d.GridArray()) lista.push_back(f.first);
        vistos.emplace_back(texto(d.windowTitle()), texto(d.ui->txtHaber_2->text()), lista, texto(d.ui->txtTotal_2->text()));
    };
    const int proveedor = fila(v, contable::kProveedor), raro = fila(v, contable::kAuxiliarRaro);
    ASSERT_GE(proveedor, 0);
    v.TDBGrid1->AddSelBookmark(proveedor);
    v.Sumar();
    v.TDBGrid1->AddSelBookmark(raro);
    v.Sumar();
    ASSERT_EQ(vistos.size(), 2u);
    const auto haber = [&](const char* aux) { return leer("4212", aux, 3, 3, 1); };
    const auto saldo = [&](const char* aux) { return leer("4212", aux, 1, 5, 0) - leer("4212", aux, 1, 5, 1); };
    EXPECT_EQ(std::get<0>(vistos[0]), std::string(contable::kProveedor) + "  Proveedora del Norte S.A.");
    EXPECT_EQ(std::get<1>(vistos[0]), monto(haber(contable::kProveedor)));
    EXPECT_EQ(std::get<2>(vistos[0]), std::vector<std::string>{contable::kProveedor});
    EXPECT_EQ(std::get<3>(vistos[0]), monto(saldo(contable::kProveedor)));
    EXPECT_EQ(std::get<0>(vistos[1]), "Suma de Auxiliares...");
    EXPECT_EQ(std::get<1>(vistos[1]), monto(haber(contable::kProveedor) + haber(contable::kAuxiliarRaro)));
    EXPECT_EQ(std::get<2>(vistos[1]), (std::vector<std::string>{contable::kProveedor, contable::kAuxiliarRaro}));
    EXPECT_EQ(std::get<3>(vistos[1]), monto(saldo(contable::kProveedor) + saldo(contable::kAuxiliarRaro)));
}

// With nothing selected, the current row is summed and the list of rows is empty.
TEST_F(Ventanas, SumaSinSeleccionEsLaFilaActual) {
    app::VentanaSaldos v(s, nullptr, nullptr, VistaSaldos::Cuentas);
    const int r = fila(v, "1041");
    ASSERT_GE(r, 0);
    v.TDBGrid1->setBookmark(r);
    bool visto = false;
    v.mostrarSumas = [&](app::ConsultaSaldos& d) {
        visto = true;
        EXPECT_TRUE(d.GridArray().empty());
        EXPECT_EQ(texto(d.ui->txtDebe_0->text()), monto(leer("1041", "", 1, 1, 0)));
        EXPECT_EQ(texto(d.ui->txtDebe_5->text()), "");   // beyond the processing period
    };
    v.Sumar();
    EXPECT_TRUE(visto);
}

// The print commands: the accounts window hands the report the session and its current account;
// the auxiliaries window prints the rows it shows through the report component.
TEST_F(Ventanas, ImpresionLlegaALosReportes) {
    {
        app::VentanaSaldos v(s, nullptr, nullptr, VistaSaldos::Cuentas);
        v.TDBGrid1->setBookmark(fila(v, "4212"));
        v.cmdImprimir();
        ASSERT_EQ(ReporteEspia::llamadas.size(), 1u);
        const auto& p = ReporteEspia::llamadas[0];
        EXPECT_EQ(p.tcCuenta, "4212");
        EXPECT_EQ(p.tcMesPro, "05");
        EXPECT_EQ(p.tcAnoPro, "2024");
        EXPECT_EQ(p.tdbEmpresa, &s.BaseEmpresa);
        EXPECT_EQ(p.tdbWork, &s.BaseTrabajo);
        EXPECT_FALSE(p.AbrirBaseDatos);   // nothing to open, no password
    }
    std::filesystem::create_directories(s.CarpetaInstalacion);
    std::filesystem::create_directory_symlink(std::filesystem::path(VORLAN_SOURCE_DIR) / "resources" / "reports" / "Report Files",
                                              s.CarpetaInstalacion / "Report Files");
    app::VentanaSaldos v(s, nullptr, nullptr, VistaSaldos::Auxiliares);
    elegir(v.cmbPlan, QStringLiteral("4212"));
    std::string paginas;
    auto anterior = ui::modalDialogs();
    ui::modalDialogs() = [&](QDialog& d) {
        if (auto* visor = d.findChild<report::VisorReporte*>(QStringLiteral("CRViewer1")))
            for (const auto& pag : visor->ReportSource()->paginas)
                for (const auto& t : pag.trazos) paginas += t.texto + "|";
    };
    v.cmdImprimir();
    ui::modalDialogs() = anterior;
    EXPECT_TRUE(msgs.texts().empty()) << (msgs.texts().empty() ? "" : msgs.texts().front());
    EXPECT_NE(paginas.find(contable::kProveedor), std::string::npos) << paginas;
    EXPECT_NE(paginas.find("Cuenta 4212"), std::string::npos) << paginas;
    const Currency saldo = leer("4212", contable::kProveedor, 1, 5, 0) - leer("4212", contable::kProveedor, 1, 5, 1);
    EXPECT_NE(paginas.find(saldo.format("###,###,##0.00")), std::string::npos) << paginas;
    EXPECT_FALSE(s.BaseTrabajo.hasTable(plugins::TablaImpresion(60)));
}

// The analysis asks for the balances to agree with the journal first: a period to recover is
// told and the grid keeps its rows; a company whose plan type is not 0 prepares anyway.
TEST_F(Ventanas, AnalisisVerificaSaldos) {
    app::ConsultaAnalisisdeCuenta v(s, nullptr, nullptr);
    v.ui->cmbPlan1->setEditText(QStringLiteral("4212"));
    v.ui->cmbPlan2->setEditText(QStringLiteral("4212"));
    v.ui->cmbMes1->setCurrentIndex(1);
    ASSERT_TRUE(v.ui->cmdStandard->isEnabled());
    v.cmdStandard_Click();
    const int filas = v.Modelo().rowCount();
    ASSERT_GT(filas, 3);
    // Period 03 changed behind the stamp: its balances no longer agree with its lines.
    ASSERT_EQ(s.BaseEmpresa.execute("UPDATE Gr SET Nombre = '11011111111111' WHERE PrefijoCodigo = 'VR999999'"), 1);
    s.BaseEmpresa.execute("UPDATE Sa2024 SET Febrero_Debe = Febrero_Debe + 1000000 WHERE Cuenta = '1212' AND Tipo = '01'");
    v.ui->cmbPlan1->setEditText(QStringLiteral("10"));
    v.cmdStandard_Click();
    ASSERT_EQ(msgs.texts().size(), 1u);
    EXPECT_EQ(msgs.texts()[0], "El sistema requiere se haga una Recuperación de Saldos, previo al Reporte. Periodo "
                               "Febrero.\nOpción Recuperación de Saldos del Menú de Utilitarios.");
    EXPECT_EQ(v.Modelo().rowCount(), filas);
    s.TipoPlan = 1;
    v.cmdStandard_Click();
    EXPECT_EQ(msgs.texts().size(), 1u);
    EXPECT_GT(v.Modelo().rowCount(), filas);
}

// The export writes what the grid shows; read back, the current account's running balance is there.
TEST_F(Ventanas, ExportacionLeidaDeVuelta) {
    std::filesystem::create_directories(s.CarpetaInstalacion);
    std::filesystem::create_directory_symlink(std::filesystem::path(VORLAN_SOURCE_DIR) / "resources" / "reports" / "Report Files",
                                              s.CarpetaInstalacion / "Report Files");
    report::FijarAbridor([](const std::filesystem::path&) {});
    app::ConsultaAnalisisdeCuenta v(s, nullptr, nullptr);
    v.ui->cmbPlan1->setEditText(QStringLiteral("4212"));
    v.ui->cmbPlan2->setEditText(QStringLiteral("4212"));
    v.ui->cmbMes1->setCurrentIndex(1);
    ASSERT_TRUE(v.PrepararReporte());
    ASSERT_TRUE(v.ui->cmdExcel->isEnabled());
    const auto archivo = tmp.path() / "analisis.xlsx";
    ASSERT_TRUE(v.Exportar(archivo)) << (msgs.texts().empty() ? "" : msgs.texts().front());
    const auto [textos, importes] = LeerHoja(archivo);
    ASSERT_FALSE(textos.empty());
    const auto& ultima = v.Modelo().filas().back();
    const Currency actual = ultima[app::AnalisisCuenta::cSaldoCuenta].toCurrency();
    EXPECT_NE(std::find(importes.begin(), importes.end(), actual), importes.end()) << actual.format("0.00");
    EXPECT_NE(std::find(textos.begin(), textos.end(), contable::kAuxiliarRaro), textos.end());
    EXPECT_NE(std::find_if(textos.begin(), textos.end(),
                           [](const std::string& t) { return t.find("Cuentas : 4212 - 4212 Mes de : Enero - Abril del 2024 en Moneda Nacional") != std::string::npos; }),
              textos.end());
}


// The balances grid in its three parts, each under its caption and following its columns; every
// negative balance, of a period or the current one, in red, the others in black.
TEST_F(Ventanas, SaldosEnTresPartesYNegativosEnRojo) {
    app::VentanaSaldos v(s, nullptr, nullptr, VistaSaldos::Cuentas);
    v.resize(2400, 600);   // every column in view
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    grid::TDBGrid* g = v.TDBGrid1;
    ASSERT_NE(v.Divisiones, nullptr);
    const auto& partes = v.Divisiones->divisiones();
    ASSERT_EQ(partes.size(), 3u);
    EXPECT_EQ(partes[0].titulo, "Plan de Cuentas");
    EXPECT_EQ(partes[1].titulo, "Saldos Netos");
    EXPECT_EQ(partes[2].titulo, "Saldo Actual");
    const QRect cuentas = v.Divisiones->rectDivision(0), netos = v.Divisiones->rectDivision(1),
                actual = v.Divisiones->rectDivision(2);
    ASSERT_FALSE(cuentas.isEmpty() || netos.isEmpty() || actual.isEmpty());
    EXPECT_EQ(cuentas.width(), g->columnWidth(0) + g->columnWidth(1));
    EXPECT_EQ(cuentas.right() + 1, netos.left());
    EXPECT_EQ(netos.right() + 1, actual.left());
    EXPECT_EQ(actual.width(), g->columnWidth(16));
    g->setColumnWidth(1, g->columnWidth(1) + 40);
    EXPECT_EQ(v.Divisiones->rectDivision(1).left(), netos.left() + 40);

    int rojos = 0, negros = 0;
    for (int r = 0; r < g->model()->rowCount(); ++r)
        for (int c = 2; c <= 16; ++c) {
            if (g->isColumnHidden(c)) continue;
            const bool negativo = v.TDBGridArray().Value(r, c).toCurrency() < db::Currency();
            const QColor color = g->model()->index(r, c).data(Qt::ForegroundRole).value<QColor>();
            EXPECT_EQ(color, negativo ? QColor(255, 0, 0) : QColor(Qt::black)) << r << "," << c;
            (negativo ? rojos : negros)++;
        }
    EXPECT_GT(rojos, 0);
    EXPECT_GT(negros, 0);
    EXPECT_EQ(g->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
}

} // namespace
} // namespace vorlan::test
