// The grouping-by-account report on the posted company-year plus lines of the test's own on an
// income and an expense account: the summary per grouping code and the detail lines (the
// test's own sums, a refund negative, both ends of the date range included, lines of other
// NGrupo or dates left out), a failure in the middle of a build, and the dialog from its command.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "RAgrupacionxCta.h"
#include "frmRAgrupacionxCta.h"
#include "lineas_agrupacion.h"
#include "ui_frmRAgrupacionxCta.h"

namespace vorlan::test {
namespace {

TEST_F(Agrupacion, ResumenPorCodigoDeAgrupacion) {
    const auto d = datos();
    struct Caso { const char* cuenta; bool nacional; std::vector<Fila> filas; };
    const Caso casos[] = {
        // Income: credits minus debits; the refund and the debit-only group come out negative.
        {kIngreso, true, {{"1", 1, 1, U(50)}, {"101", 1, 1, U(5 + 100 - 30)}, {"101001", 1, 1, U(-20)}}},
        {kIngreso, false, {{"1", 1, 1, U(15)}, {"101", 1, 1, U(2 + 30 - 10)}, {"101001", 1, 1, U(-6)}}},
        // No mark: an expense, debits minus credits.
        {kGasto, true, {{"101", 1, 2, U(40 - 10)}}},
        {kGasto, false, {{"101", 1, 2, U(12 - 3)}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.cuenta) + (c.nacional ? " MN" : " ME"));
        const auto prep = ag::GenerarAgrupacionxCC(d, opciones(c.cuenta, c.nacional));
        EXPECT_EQ(resumen(d.resumen), c.filas);
        EXPECT_EQ(prep.registros, static_cast<std::int32_t>(c.filas.size()));
        EXPECT_EQ(prep.archivo, "AgrupacionxCC.rpt");
        ASSERT_EQ(prep.parametros.size(), 8u);
        EXPECT_EQ(prep.parametros[1].valor.toText(), "AGRUPACION EN CTAS. DEL 01/03 AL 30/04 Abr 2024");
        EXPECT_EQ(prep.parametros[2].valor.toText(), std::string(c.cuenta) + "  VENTAS AGRUPADAS");
        EXPECT_EQ(prep.parametros[3].valor.toText(), c.nacional ? "M.Nacional" : "M.Extranjera");
        EXPECT_EQ(prep.parametros[7].nombre, "ISGRAFICO");
    }
    // An account without lines in the range leaves both tables empty.
    const auto vacio = ag::GenerarAgrupacionxCC(d, opciones(""));
    EXPECT_EQ(vacio.registros, 0);
    EXPECT_EQ(s.BaseTrabajo.scalar("SELECT COUNT(*) FROM Z90001")->toInt(), 0);
}

TEST_F(Agrupacion, DetalleDeLineasPorAgrupacion) {
    const auto d = datos();
    const auto prep = ag::GenerarAnalisisAgrupacionxCC(d, opciones(kIngreso));
    EXPECT_EQ(prep.archivo, "AnalisisAgrupacionxCC.rpt");
    EXPECT_EQ(prep.registros, 5);
    ASSERT_EQ(prep.parametros.size(), 7u);
    EXPECT_EQ(prep.parametros[2].valor.toText(), std::string(kIngreso) + "  VENTAS AGRUPADAS (Detalle)");
    using Linea = std::tuple<std::string, std::string, std::string, Currency, Currency>;
    std::vector<Linea> lineas;
    auto st = s.BaseTrabajo.prepare("SELECT Grupo, date(Fecha_Documento), Ingreso_Egreso, DebeMN, HaberMN FROM Z90001 "
                                    "ORDER BY Grupo, Fecha_Documento");
    while (st.step()) lineas.emplace_back(st.columnText(0), st.columnText(1), st.columnText(2), st.columnCurrency(3), st.columnCurrency(4));
    const std::vector<Linea> esperadas = {
        {"1", "2024-04-01", "A", U(0), U(50)},
        {"101", "2024-03-01", "A", U(0), U(5)},
        {"101", "2024-03-10", "A", U(0), U(100)},
        {"101", "2024-03-15", "A", U(30), U(0)},
        {"101001", "2024-04-30", "A", U(20), U(0)},
    };
    EXPECT_EQ(lineas, esperadas);
    // The groupings were copied at load.
    EXPECT_EQ(s.BaseTrabajo.scalar("SELECT COUNT(*) FROM Z90003 WHERE Codigo IN ('1', '101', '101001')")->toInt(), 3);
}

TEST_F(Agrupacion, UnaFallaAMitadDeLaConstruccionNoCambiaNada) {
    const auto d = datos();
    ag::GenerarAgrupacionxCC(d, opciones(kIngreso));
    const auto antes = resumen(d.resumen);
    ASSERT_EQ(antes.size(), 3u);
    // The period 04 table is gone: the build fails after it copied period 03's lines.
    s.BaseEmpresa.execute("ALTER TABLE Tr042024 RENAME TO Tr042024x");
    EXPECT_ANY_THROW(ag::GenerarAgrupacionxCC(d, opciones(kGasto)));
    EXPECT_EQ(resumen(d.resumen), antes);
    EXPECT_EQ(s.BaseTrabajo.scalar("SELECT COUNT(*) FROM Z90001")->toInt(), 5);   // the lines of the first build
}

// The dialog from its command.
class AgrupacionDialogo : public Agrupacion {};

TEST_F(AgrupacionDialogo, CuentaDetalleYVistaPrevia) {
    const auto antes = tablasZ();
    std::shared_ptr<const report::Documento> resumenDoc, detalleDoc;
    {
        plugins::frmRAgrupacionxCta form(p);
        EXPECT_EQ(form.windowTitle().toStdString(), "Agrupaciones en Cuenta");
        auto& c = form.Controles();
        EXPECT_EQ(c.txtFInicial->text().toStdString(), "01/01/2024");
        EXPECT_FALSE(c.chkAnalisis->isEnabled());
        const int fila = c.cmbPlan1->findData(QString::fromUtf8(kIngreso));
        ASSERT_GT(fila, 0);
        c.cmbPlan1->setCurrentIndex(fila);
        EXPECT_TRUE(c.chkAnalisis->isEnabled());
        EXPECT_FALSE(c.chkAnalisis->isChecked());
        c.chkAnalisis->setChecked(true);
        c.cmbPlan1->setCurrentIndex(0);   // emptied: the detail is cleared and disabled
        EXPECT_FALSE(c.chkAnalisis->isEnabled());
        EXPECT_FALSE(c.chkAnalisis->isChecked());
        c.cmbPlan1->setCurrentIndex(fila);
        EXPECT_EQ(form.Opciones()->cuenta, kIngreso);
        // A date box holding no date is refused naming its field, and no build starts.
        c.txtFFinal->setText(QStringLiteral("31/02/2024"));
        EXPECT_FALSE(form.Opciones());
        ASSERT_EQ(msgs.texts().size(), 1u);
        EXPECT_EQ(msgs.texts().front(), "Fecha no válida. Ingresar según Formato dd-mm-yyyy: Final");
        msgs.clear();
        c.txtFInicial->setText(QStringLiteral("01/03/2024"));
        c.txtFFinal->setText(QStringLiteral("30/04/2024"));
        c.opOrientacion_1->setChecked(true);
        if (const char* captura = std::getenv("VORLAN_CAPTURA_DIALOGO")) form.grab().save(QString::fromUtf8(captura));
        resumenDoc = vistaPrevia(c.cmdPreliminar);
        c.chkAnalisis->setChecked(true);
        detalleDoc = vistaPrevia(c.cmdPreliminar);
        EXPECT_TRUE(msgs.texts().empty()) << (msgs.texts().empty() ? "" : msgs.texts().front());
    }
    ASSERT_TRUE(resumenDoc);
    EXPECT_EQ(fila(*resumenDoc, "101"), (std::vector<std::string>{"101", "AGRUPACION 101", "75.00"}));
    EXPECT_EQ(fila(*resumenDoc, "101001"), (std::vector<std::string>{"101001", "AGRUPACION 101001", "-20.00"}));
    EXPECT_EQ(fila(*resumenDoc, "Total General"), (std::vector<std::string>{"Total General", "105.00"}));
    ASSERT_TRUE(detalleDoc);
    EXPECT_EQ(fila(*detalleDoc, "Total General"), (std::vector<std::string>{"Total General", "50.00", "155.00"}));
    EXPECT_EQ(tablasZ(), antes);
}

TEST_F(AgrupacionDialogo, LaClaveCorreDesdeElDespachador) {
    const auto antes = tablasZ();
    const app::Comando* cmd = app::BuscarComando("SAgrupacion");
    ASSERT_TRUE(cmd);
    EXPECT_EQ(cmd->destino, "ZQ0RGRPA.RAgrupacionxCta");
    const auto [visto, doc] = ejecutar("SAgrupacion", plugins::registrarZQ0RGRPA);
    EXPECT_EQ(visto, "Agrupaciones en Cuenta");
    ASSERT_TRUE(doc);   // an empty account prints an empty report
    EXPECT_FALSE(doc->paginas.empty());
    EXPECT_EQ(tablasZ(), antes);
}

TEST_F(AgrupacionDialogo, UnaFallaSeMuestraYNoSeImprimeNada) {
    const auto antes = tablasZ();
    {
        plugins::frmRAgrupacionxCta form(p);
        auto& c = form.Controles();
        c.cmbPlan1->setCurrentIndex(c.cmbPlan1->findData(QString::fromUtf8(kIngreso)));
        s.BaseEmpresa.execute("ALTER TABLE Tr042024 RENAME TO Tr042024x");
        EXPECT_FALSE(vistaPrevia(c.cmdPreliminar));
        ASSERT_EQ(msgs.boxes().size(), 1u);
        EXPECT_EQ(msgs.boxes()[0].icon, ui::Icon::Critical);
        EXPECT_TRUE(form.isVisible() || !form.result());
        EXPECT_EQ(s.BaseTrabajo.scalar("SELECT COUNT(*) FROM " + db::quoteName(form.Datos().lineas))->toInt(), 0);
    }
    EXPECT_EQ(tablasZ(), antes);
}

} // namespace
} // namespace vorlan::test
