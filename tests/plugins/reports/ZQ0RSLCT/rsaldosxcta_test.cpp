// The monthly balances by account on the posted company: each row's thirteen movements against
// the journal's sums, the level rule, and the print from the balances by account window with its
// current account preselected.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <filesystem>

#include "ZQ0RSLCT/RSaldosxCta.h"
#include "ZQ0RSLCT/SaldosxCuenta.h"
#include "db/text.h"
#include "empresa_contable.h"
#include "saldos/VentanaSaldos.h"
#include "shell/session/ParametrosSesion.h"
#include "ui_frmRSaldosxCta.h"
#include "vista_reporte.h"

using namespace vorlan;
namespace sc = vorlan::plugins::saldoscuenta;
using db::Currency;

namespace {

class SaldosCuenta : public test::EmpresaContable {
protected:
    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        test::CopiarDefiniciones(s.CarpetaInstalacion);
        auto& r = common::RegistroPlugins::Instancia();
        if (!r.Registrado("ZQ0RSLCT.RSaldosxCta")) plugins::registrarZQ0RSLCT(r);
    }
    // Debit minus credit of the journal's lines of period p on the accounts starting with `cuenta`.
    Currency movimiento(const std::string& cuenta, int p) {
        const std::string t = "Tr" + common::clsCadenas::PadLeft(std::to_string(p), 2, "0") + "2024";
        if (!s.BaseEmpresa.hasTable(t)) return {};
        auto st = s.BaseEmpresa.prepare("SELECT SUM(DebeMN) - SUM(HaberMN) FROM " + db::quoteName(t) + " WHERE Cuenta LIKE ?1");
        st.bindAll({db::Value(db::text::trim(cuenta) + "%")});
        return st.step() ? st.columnCurrency(0) : Currency();
    }
    std::int64_t contar(const std::string& tabla) { return s.BaseTrabajo.scalar("SELECT COUNT(*) FROM " + db::quoteName(tabla))->toInt(); }
};

// Every account's thirteen columns are its movements of the opening period and of each month.
TEST_F(SaldosCuenta, CadaColumnaEsElMovimientoDelPeriodo) {
    sc::CrearTablaSaldos(s.BaseSistema, s.BaseTrabajo, "ZSaldosPrueba");
    const std::int64_t filas = sc::GenerarSaldosxCuenta(s.BaseEmpresa, s.BaseTrabajo, "ZSaldosPrueba", "2024", true, 0);
    ASSERT_GT(filas, 10);
    EXPECT_EQ(contar("ZSaldosPrueba"), filas);
    auto st = s.BaseTrabajo.prepare("SELECT * FROM ZSaldosPrueba ORDER BY Cuenta");
    bool conMovimiento = false;
    while (st.step()) {
        const std::string cuenta = st.columnText(st.columnIndex("Cuenta"));
        // The transfer account also holds the postings of the class 6 / class 9 pair of a line.
        if (cuenta.rfind("79", 0) == 0) continue;
        for (int p = 1; p <= 13; ++p) {
            const Currency c = st.columnCurrency(st.columnIndex(sc::kColumnas[static_cast<std::size_t>(p - 1)]));
            EXPECT_EQ(c, movimiento(cuenta, p)) << cuenta << " periodo " << p;
            conMovimiento = conMovimiento || c.raw() != 0;
        }
    }
    EXPECT_TRUE(conMovimiento);
    // A second run starts from an empty table.
    EXPECT_EQ(sc::GenerarSaldosxCuenta(s.BaseEmpresa, s.BaseTrabajo, "ZSaldosPrueba", "2024", true, 0), filas);
    EXPECT_EQ(contar("ZSaldosPrueba"), filas);
}

// A level lists its accounts and the analysis accounts shorter than it.
TEST_F(SaldosCuenta, ElNivelIncluyeLasCuentasDeAnalisisMasCortas) {
    EXPECT_EQ(sc::EntradasNiveles("21112"),
              (std::vector<std::string>{"Todos los Dígitos", " 2 Dígitos", " 3 Dígitos", " 4 Dígitos", " 5 Dígitos", " 7 Dígitos"}));
    EXPECT_EQ(sc::LongitudDeEntrada(sc::EntradasNiveles("55")[2]), 10);
    EXPECT_EQ(sc::LongitudDeEntrada("Todos los Dígitos"), 0);
    sc::CrearTablaSaldos(s.BaseSistema, s.BaseTrabajo, "ZSaldosPrueba");
    sc::GenerarSaldosxCuenta(s.BaseEmpresa, s.BaseTrabajo, "ZSaldosPrueba", "2024", true, 4);
    auto st = s.BaseTrabajo.prepare("SELECT Cuenta FROM ZSaldosPrueba");
    int cortas = 0, filas = 0;
    while (st.step()) {
        ++filas;
        const std::string c = db::text::trim(st.columnText(0));
        if (c.size() == 4) continue;
        ++cortas;
        EXPECT_LT(c.size(), 4u) << c;
        EXPECT_NE(s.BaseEmpresa.scalar("SELECT Analisis FROM Pl2024 WHERE Cuenta = ?1", {db::Value(c)})->toInt(), 0) << c;
    }
    EXPECT_GT(filas, cortas);
    EXPECT_GT(cortas, 0);   // 101 Caja
}

// The query window's print opens the dialog on its current account: both ends of the range and
// the level of its length; the chart is asked for by default. The first print shows that account.
TEST_F(SaldosCuenta, LaVentanaDeSaldosImprimeSuCuenta) {
    app::VentanaSaldos v(s, nullptr, nullptr, app::VistaSaldos::Cuentas);
    int fila = -1;
    for (int r = 0; r < v.TDBGridArray().Count(1); ++r)
        if (db::text::trim(v.TDBGridArray().Value(r, 0).toText()) == "1041") fila = r;
    ASSERT_GE(fila, 0);
    v.TDBGrid1->setBookmark(fila);
    std::string tabla;
    const auto r = test::CorrerReporte([&] { v.cmdImprimir(); },
                                       [&](QDialog& d) {
                                           auto* f = qobject_cast<plugins::frmRSaldosxCta*>(&d);
                                           EXPECT_TRUE(f);
                                           if (!f) return false;
                                           auto& u = f->Controles();
                                           EXPECT_EQ(u.cmbPlan1->currentText(), "1041");
                                           EXPECT_EQ(u.cmbPlan2->currentText(), "1041");
                                           EXPECT_EQ(u.cmbNiveles->currentText(), " 4 Dígitos");
                                           EXPECT_TRUE(u.opRango_1->isChecked());
                                           EXPECT_TRUE(u.opResumen_1->isChecked());
                                           EXPECT_TRUE(u.opOrientacion_1->isChecked());
                                           EXPECT_EQ(u.txtTitulo->text(), "Saldos de Cuenta Mensuales");
                                           EXPECT_EQ(f->Seleccion(), "{xCtb.Cuenta} >= '1041' AND {xCtb.Cuenta} <= '1041'");
                                           tabla = f->TablaSaldos();
                                           return true;
                                       });
    EXPECT_EQ(r.titulo, "Análisis de Cuentas por Meses");
    ASSERT_TRUE(r.doc) << (msgs.texts().empty() ? "" : msgs.texts().front());
    ASSERT_EQ(r.doc->registros.size(), 1u);
    const auto campos = test::Campos(r.doc->registros[0]);
    EXPECT_EQ(db::text::trim(campos.at(0)), "1041");
    EXPECT_EQ(*Currency::parse(campos.at(2)), movimiento("1041", 1));
    // The chart is drawn under the totals.
    bool barras = false;
    for (const auto& p : r.doc->paginas)
        for (const auto& t : p.trazos) barras = barras || t.tipo == report::Trazo::Tipo::Barra;
    EXPECT_TRUE(barras);
    EXPECT_FALSE(s.BaseTrabajo.hasTable(tabla));   // dropped with the dialog
}

// Clearing the initial account disables the final one and selects the whole book.
TEST_F(SaldosCuenta, SinCuentaInicialTodoElLibro) {
    plugins::frmRSaldosxCta f(shell::ParametrosSesion(s, nullptr), "NOEXISTE");
    auto& u = f.Controles();
    EXPECT_TRUE(u.cmbPlan1->currentText().isEmpty());
    EXPECT_TRUE(u.opRango_1->isChecked());
    EXPECT_EQ(f.Seleccion(), "");
    u.cmbPlan1->setEditText("1041");
    EXPECT_TRUE(u.cmbPlan2->isEnabled());
    u.cmbPlan1->setEditText(QString());
    EXPECT_FALSE(u.cmbPlan2->isEnabled());
    EXPECT_TRUE(u.opRango_0->isChecked());
}

} // namespace
