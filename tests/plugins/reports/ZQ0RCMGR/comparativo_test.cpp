// The grouping comparison on the posted company-year plus the grouping suites' lines: one row
// per account and grouping code (the test's own sums, credits minus debits whatever the kind
// of account), the code cut to the level, "" left out and a missing code taken, a failure in
// the middle of a build, and the dialog from its command.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ComparativoAgrupacion.h"
#include "RComparativodeAgrupacion.h"
#include "frmRComparativodeAgrupacion.h"
#include "lineas_agrupacion.h"
#include "ui_frmRComparativodeAgrupacion.h"

namespace vorlan::test {
namespace {

// Exercises one build at two depths: called directly, where the summary table is read back row by
// row, and through the dialog or command, where the document, the message boxes and the tablasZ()
// count are checked. The fixture adds two period 04 lines to the data of its base class, so the
// expected sums combine both. Rows of a direct build stay in the work base and can be compared
// after a later call, while the dialogs live in inner blocks so that the count is taken after
// their destruction. Failures are provoked by renaming Tr042024, which comes last because later
// builds need that table.
class Comparativo : public Agrupacion {
protected:
    std::string clave() const override { return "ComparativodeAgrupacion"; }
    void SetUp() override {
        Agrupacion::SetUp();
        if (HasFatalFailure()) return;
        // On the unmarked account: a line with no grouping value (taken) and one with the empty
        // code (left out).
        s.BaseEmpresa.execute("INSERT INTO Tr042024 (Tipo, Numero, TipoNumero, Mes, Cuenta, Grupo, NGrupo, Fecha_Documento, DebeMN,"
                              " HaberMN, DebeME, HaberME) VALUES ('005', '000078', '005000078', '04', ?1, NULL, 0, '2024-04-11', ?2, 0, ?3, 0)",
                              {db::Value(kGasto), db::Value(U(7)), db::Value(U(2))});
        // The amount of 900 in both currencies is far above the other sums, so if this line
        // entered the build, an expected row would change or an extra one would appear.
        s.BaseEmpresa.execute("INSERT INTO Tr042024 (Tipo, Numero, TipoNumero, Mes, Cuenta, Grupo, NGrupo, Fecha_Documento, DebeMN,"
                              " HaberMN, DebeME, HaberME) VALUES ('005', '000078', '005000078', '04', ?1, '', 0, '2024-04-12', ?2, 0, ?2, 0)",
                              {db::Value(kGasto), db::Value(U(900))});
    }

    using Fila = std::tuple<std::string, std::string, long long, Currency>;   // Cuenta, CC, SubGrupo, Saldo1
    // Saldo1 is the last sort key because cut codes can repeat within an account: at level 3 the
    // two "101" rows of kIngreso come back as -20, then 75. Without it their order would be
    // undefined and the vector comparison unstable.
    std::vector<Fila> comparacion(const std::string& tabla) {
        std::vector<Fila> r;
        auto st = s.BaseTrabajo.prepare("SELECT Cuenta, CC, SubGrupo, Saldo1 FROM " + db::quoteName(tabla) +
                                        " WHERE Cuenta IN ('" + kIngreso + "', '" + kGasto + "') ORDER BY Cuenta, CC, Saldo1");
        while (st.step()) r.emplace_back(st.columnText(0), st.columnText(1), st.columnInt(2), st.columnCurrency(3));
        return r;
    }
};

TEST_F(Comparativo, FilasPorCuentaYAgrupacion) {
    auto d = datos();
    d.agrupaciones.clear();
    struct Caso { int nivel; bool nacional; std::vector<Fila> filas; };
    // Each sum is credits minus debits, so the debit of 7 without a code gives -7 under "", and -2
    // in foreign currency. Code "101" of kIngreso gives 5 + 100 - 30 = 75. At level 1 the codes
    // "1", "101" and "101001" all read "1", yet their sums 50, 75 and -20 remain three rows.
    const Caso casos[] = {
        {6, true, {{kGasto, "", 2, U(-7)}, {kGasto, "101", 2, U(10 - 40)},
                   {kIngreso, "1", 1, U(50)}, {kIngreso, "101", 1, U(5 + 100 - 30)}, {kIngreso, "101001", 1, U(-20)}}},
        {6, false, {{kGasto, "", 2, U(-2)}, {kGasto, "101", 2, U(3 - 12)},
                    {kIngreso, "1", 1, U(15)}, {kIngreso, "101", 1, U(2 + 30 - 10)}, {kIngreso, "101001", 1, U(-6)}}},
        // Cut to three characters, two codes share "101" and stay two rows; a shorter code goes whole.
        {3, true, {{kGasto, "", 2, U(-7)}, {kGasto, "101", 2, U(-30)},
                   {kIngreso, "1", 1, U(50)}, {kIngreso, "101", 1, U(-20)}, {kIngreso, "101", 1, U(75)}}},
        {1, true, {{kGasto, "", 2, U(-7)}, {kGasto, "1", 2, U(-30)},
                   {kIngreso, "1", 1, U(-20)}, {kIngreso, "1", 1, U(50)}, {kIngreso, "1", 1, U(75)}}},
    };
    // All cases write to the same d.resumen, so each build must replace the rows of the one
    // before; leftovers would break the exact comparison.
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.nivel) + (c.nacional ? " MN" : " ME"));
        auto o = opciones("", c.nacional);
        o.nivel = c.nivel;
        const auto prep = plugins::comparativo::GenerarComparativodeAgrupacion(d, o);
        EXPECT_EQ(comparacion(d.resumen), c.filas);
        EXPECT_EQ(prep.archivo, "ComparativodeAgrupacion.rpt");
        // Stops the test here if the list is shorter, since the next checks index into it.
        ASSERT_EQ(prep.parametros.size(), 8u);
        EXPECT_EQ(prep.parametros[1].valor.toText(), "COMPARATIVO DE AGRUPACION DE 01/03 AL 30/04 Abr 2024");
        EXPECT_EQ(prep.parametros[2].valor.toText(), "");
        EXPECT_EQ(prep.parametros[3].valor.toText(), c.nacional ? "M.Nacional" : "M.Extranjera");
        // The count is the line table's.
        EXPECT_EQ(prep.registros, s.BaseTrabajo.scalar("SELECT COUNT(*) FROM " + db::quoteName(d.lineas))->toInt());
    }
    EXPECT_EQ(s.BaseTrabajo.scalar("SELECT Nombre FROM " + db::quoteName(d.resumen) + " WHERE Cuenta = ?1", {db::Value(kIngreso)})->toText(),
              "VENTAS AGRUPADAS");
    // A failure part-way (period 04 gone) leaves the rows of the last build.
    const auto antes = comparacion(d.resumen);
    // The summary now holds the level 1 national rows of the last case, five for these two
    // accounts, so the comparison below is not between two empty results.
    s.BaseEmpresa.execute("ALTER TABLE Tr042024 RENAME TO Tr042024x");
    EXPECT_ANY_THROW(plugins::comparativo::GenerarComparativodeAgrupacion(d, opciones("")));
    EXPECT_EQ(comparacion(d.resumen), antes);
}

// Adds nothing to the fixture; it gives the dialog tests a suite name of their own with the same
// SetUp and lines.
class ComparativoDialogo : public Comparativo {};

TEST_F(ComparativoDialogo, NivelYVistaPrevia) {
    const auto antes = tablasZ();
    // Declared outside the block so that the document outlives the form and can be examined after
    // the form is destroyed.
    std::shared_ptr<const report::Documento> doc;
    {
        plugins::frmRComparativodeAgrupacion form(p);
        EXPECT_EQ(form.windowTitle().toStdString(), "Comparativo de Agrupación");
        auto& c = form.Controles();
        ASSERT_EQ(c.cmbNiveles->count(), 3);
        EXPECT_EQ(c.cmbNiveles->currentText().toStdString(), "6 Dígitos");
        EXPECT_EQ(form.Opciones()->nivel, 6);
        // The options follow the combo's current entry: the initial one gives level 6, index 1
        // gives 3, and the preview below runs with 3.
        c.cmbNiveles->setCurrentIndex(1);
        EXPECT_EQ(form.Opciones()->nivel, 3);
        c.txtFInicial->setText(QStringLiteral("01/03/2024"));
        c.txtFFinal->setText(QStringLiteral("30/04/2024"));
        // Saves a picture of the dialog only when the variable holds a path; getenv returns null
        // when it is unset and the step is skipped.
        if (const char* captura = std::getenv("VORLAN_CAPTURA_DIALOGO")) form.grab().save(QString::fromUtf8(captura));
        doc = vistaPrevia(c.cmdPreliminar);
        EXPECT_TRUE(msgs.texts().empty()) << (msgs.texts().empty() ? "" : msgs.texts().front());
    }
    ASSERT_TRUE(doc);
    EXPECT_FALSE(doc->paginas.empty());
    EXPECT_EQ(fila(*doc, "Agrupación 101").size(), 1u);
    EXPECT_EQ(tablasZ(), antes);
}

TEST_F(ComparativoDialogo, LaClaveCorreDesdeElDespachadorYUnaFallaNoImprime) {
    const auto antes = tablasZ();
    const app::Comando* cmd = app::BuscarComando("ComparativodeAgrupacion");
    ASSERT_TRUE(cmd);
    EXPECT_EQ(cmd->destino, "ZQ0RCMGR.RComparativodeAgrupacion");
    const auto [visto, doc] = ejecutar("ComparativodeAgrupacion", plugins::registrarZQ0RCMGR);
    EXPECT_EQ(visto, "Comparativo de Agrupación");
    ASSERT_TRUE(doc);
    EXPECT_FALSE(doc->paginas.empty());
    {
        plugins::frmRComparativodeAgrupacion form(p);
        // Renamed only after the command has run, because that successful run needs period 04.
        s.BaseEmpresa.execute("ALTER TABLE Tr042024 RENAME TO Tr042024x");
        EXPECT_FALSE(vistaPrevia(form.Controles().cmdPreliminar));
        ASSERT_EQ(msgs.boxes().size(), 1u);
        EXPECT_EQ(msgs.boxes()[0].icon, ui::Icon::Critical);
    }
    // Counted after the form is gone, so neither the successful run nor the failed one may leave a
    // table behind.
    EXPECT_EQ(tablasZ(), antes);
}

} // namespace
} // namespace vorlan::test
