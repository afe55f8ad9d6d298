// The financial ratios on the posted year: the evaluation of the indicators (amounts in the
// formula, constants, failing formulas with their reason, whole-token names, currencies), the
// codes, the variables and the write-back of their accounts, the editor's check, test, accept
// and cancel, the chart search, the report dialog's edit commands and report, and the command
// run from its row.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <cmath>

#include "Indicadores.h"
#include "RRatios.h"
#include "frmCnfgRatios.h"
#include "frmRRATIOS.h"
#include "plugins/estados_prueba.h"

namespace vorlan::test {
namespace {

using namespace plugins::ratios;
using plugins::frmCnfgRatios;
using plugins::frmRRATIOS;

// Checks the financial ratios plugin against a posted company, from its evaluation functions up to
// its two dialogs. The fixture empties the plugin's tables; each test then writes its own
// variables and indicators through small helpers, runs the plugin and reads the result back from
// the company database, the dialogs' grids or the captured message boxes. Expected amounts are
// summed straight from the balance table, so the evaluation is compared with an independent
// reading. In the dialog tests the order of calls matters: an editor is shown, filled in and then
// accepted or cancelled, and the next step starts from what that left stored.
class Ratios : public EstadosPrueba {
protected:
    // The base set-up uses fatal assertions, so a failure there must stop this one before it
    // touches a database that may not be ready. Emptying the three tables is what lets the tests
    // expect the first code to be 00001 and count only their own rows.
    void SetUp() override {
        EstadosPrueba::SetUp();
        if (HasFatalFailure()) return;
        s.BaseEmpresa.executeScript("DELETE FROM xCtbRatios; DELETE FROM xCtbVariables; DELETE FROM xCtbCtas_Variable;");
    }
    // The sum of a side (0 debit, 1 credit, 2 debit minus credit) of an account's total row,
    // periods 1 to `mes`, read straight from the balance table.
    db::Currency lado(const std::string& cuenta, int partida, int mes = 5, const char* tabla = "Sa2024") {
        // Each period owns two neighbouring columns, debit then credit, so period p (from 0) and
        // side l sit at index 2 * p + l. With mes = 5 the loop reads indexes 0 to 9, with mes = 1
        // only 0 and 1.
        db::Currency t;
        for (int p = 0; p < mes; ++p) {
            for (int l = 0; l < 2; ++l) {
                // Partida 2 lets both sides through, 0 and 1 only their own. Any other value, such
                // as 7, would match neither and leave the total at zero.
                if (partida != 2 && partida != l) continue;
                auto v = s.BaseEmpresa.scalar("SELECT " + db::quoteName(common::clsCadenas::ColumnaSaldo(2 * p + l)) + " FROM " +
                                                  tabla + " WHERE Cuenta = ?1 AND Tipo = '01'",
                                              {db::Value(cuenta)});
                // An account without a total row, or with an empty column, adds nothing instead of
                // ending the sum.
                if (!v || v->isNull()) continue;
                const auto m = v->toCurrency();
                // The credit is negated only when both sides are wanted: a debit of 30 and a
                // credit of 100 give -70 with partida 2, but 100 with partida 1.
                t += l == 0 ? m : (partida == 2 ? -m : m);
            }
        }
        return t;
    }
    // Writes the rows directly, past the plugin's own name and code handling, so a test can store
    // a name exactly as given or a Partida the plugin gives no meaning to. An empty list of
    // accounts makes a variable that exists by name only.
    void variable(const std::string& codigo, const std::string& nombre, const std::vector<std::pair<std::string, int>>& cuentas) {
        s.BaseEmpresa.execute("INSERT INTO xCtbVariables (Codigo, Nombre) VALUES (?1, ?2)", {db::Value(codigo), db::Value(nombre)});
        for (const auto& [c, p] : cuentas)
            s.BaseEmpresa.execute("INSERT INTO xCtbCtas_Variable (Cuenta, Nombre, Partida, Codigo_Variable) VALUES (?1, 'x', ?2, ?3)",
                                  {db::Value(c), db::Value(std::int64_t{p}), db::Value(codigo)});
    }
    // Every row gets the same Codigo, so the returned row id is the only way to tell several
    // indicators apart afterwards.
    std::int64_t indicador(const std::string& formula) {
        s.BaseEmpresa.execute("INSERT INTO xCtbRatios (Codigo, Nombre, Formula) VALUES ('00001', 'I', ?1)", {db::Value(formula)});
        return s.BaseEmpresa.lastInsertId();
    }
};

// One run evaluates a whole table of formulas, good and bad together, so a failing formula must
// not keep the others from getting their value.
TEST_F(Ratios, EvaluationWritesTheAmountsAndTheValueOrWhyItFailed) {
    // Accounts of the posted year: sales (credit balance) and two expenses.
    const std::string venta = "70121", gasto1 = "6011", gasto2 = "6591";
    variable("00001", "VENTAS", {{venta, 2}});
    variable("00002", "COSTO", {{gasto1, 0}, {gasto2, 0}});
    variable("00003", "RARA", {{venta, 7}});
    // The same rule the variables carry, worked out apart: VENTAS takes debit minus credit of one
    // account, COSTO adds the debits of two.
    const db::Currency ventas = lado(venta, 2), costo = lado(gasto1, 0) + lado(gasto2, 0);
    // A zero here would make the cases meaningless: a zero COSTO turns the quotient into a
    // division error, and a zero VENTAS looks the same as an unknown name.
    ASSERT_FALSE(ventas.isZero());
    ASSERT_FALSE(costo.isZero());
    struct Caso {
        std::string formula;
        std::string valores;          // "" : not checked
        std::optional<double> p0;     // nullopt: the formula fails
        std::string motivo;
    };
    const auto txt = [](db::Currency c) { return TextoImporte(c.raw()); };
    // An unknown name counts as 0, which is why A/B becomes 0/0 and fails as a division by zero
    // and not as a bad name. The two syntax errors leave the expected text empty because only
    // their reason is checked.
    const Caso casos[] = {
        {"(10+5)/3", "(10+5)/3", 5.0, ""},
        {"2^3", "2^3", 8.0, ""},
        {"1.5*2", "1.5*2", 3.0, ""},
        {"VENTAS / COSTO", txt(ventas) + " / " + txt(costo), ventas.toDouble() / costo.toDouble(), ""},
        {"VENTAS+VENTAS", txt(ventas) + "+" + txt(ventas), 2 * ventas.toDouble(), ""},
        {"VENTASX+1", "0+1", 1.0, ""},   // a whole token: VENTASX is no variable
        {"RARA+1", "0+1", 1.0, ""},      // an account with another Partida counts nothing
        {"A/B", "0/0", std::nullopt, "Division entre cero"},
        {"(1+2", "", std::nullopt, "Falta un parentesis"},
        {"1 +* 2", "", std::nullopt, "Sintaxis errada"},
    };
    std::vector<std::int64_t> ids;
    for (const Caso& c : casos) ids.push_back(indicador(c.formula));
    // The count returned covers all ten rows, the three that fail included.
    EXPECT_EQ(EvaluarIndicadores(s.BaseEmpresa, "2024", 5, false, 7), static_cast<std::int64_t>(std::size(casos)));
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        const Caso& c = casos[i];
        SCOPED_TRACE(c.formula);
        auto q = s.BaseEmpresa.prepare("SELECT Valores, P0 FROM xCtbRatios WHERE IdReg = ?1");
        q.bind(1, db::Value(ids[i]));
        ASSERT_TRUE(q.step());
        const std::string valores = q.columnText(0);
        // P0 tells the outcome: a number when the formula worked, a database null when it did not.
        // In the second case Valores has to carry the reason in parentheses.
        if (c.p0) {
            ASSERT_FALSE(q.isNull(1));
            EXPECT_NEAR(q.columnDouble(1), *c.p0, 1e-9);
            EXPECT_EQ(valores, c.valores);
        } else {
            EXPECT_TRUE(q.isNull(1));
            EXPECT_NE(valores.find("(" + c.motivo + ")"), std::string::npos) << valores;
            if (!c.valores.empty()) {
                // A search from the end limited to position 0 is a prefix test: the text has to
                // begin with 0/0, with the reason somewhere in it.
                EXPECT_EQ(valores.rfind(c.valores, 0), 0u) << valores;
            }
        }
    }
    // The foreign currency reads the foreign balances; the opening period alone, its columns.
    s.BaseEmpresa.execute("DELETE FROM xCtbRatios");
    // This one row is evaluated twice below, and each run has to overwrite the P0 left by the one
    // before.
    const auto id = indicador("VENTAS");
    EvaluarIndicadores(s.BaseEmpresa, "2024", 5, true, 7);
    EXPECT_NEAR(s.BaseEmpresa.scalar("SELECT P0 FROM xCtbRatios WHERE IdReg = ?1", {db::Value(id)})->toDouble(),
                lado(venta, 2, 5, "Ex2024").toDouble(), 1e-9);
    // With month 1 the sum stops after the first pair of columns, so nothing of the later periods
    // may enter the value.
    EvaluarIndicadores(s.BaseEmpresa, "2024", 1, false, 7);
    EXPECT_NEAR(s.BaseEmpresa.scalar("SELECT P0 FROM xCtbRatios WHERE IdReg = ?1", {db::Value(id)})->toDouble(),
                lado(venta, 2, 1).toDouble(), 1e-9);
}

TEST_F(Ratios, CodesVariablesAndTheWriteBackOfTheirAccounts) {
    // MAX over an empty table gives null, which has to lead to code 1 padded to five digits. With
    // 00017 stored the next one is 18, padded to 00018; the cast makes the comparison numeric.
    EXPECT_EQ(NuevoCodigo(s.BaseEmpresa, "SELECT MAX(CAST(Codigo AS INTEGER)) FROM xCtbRatios", 5), "00001");
    s.BaseEmpresa.execute("INSERT INTO xCtbRatios (Codigo, Nombre, Formula) VALUES ('00017', 'I', '1')");
    EXPECT_EQ(NuevoCodigo(s.BaseEmpresa, "SELECT MAX(CAST(Codigo AS INTEGER)) FROM xCtbRatios", 5), "00018");

    std::string motivo;
    // The name is normalised before it is stored: outer blanks go, inner ones become underscores
    // and letters become capitals, so " margen bruto " ends as MARGEN_BRUTO.
    auto v = AgregarVariable(s.BaseEmpresa, " margen bruto ", motivo);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->nombre, "MARGEN_BRUTO");
    EXPECT_EQ(v->codigo, "00001");
    EXPECT_FALSE(AgregarVariable(s.BaseEmpresa, "   ", motivo));
    // Duplicates are looked for after normalising, so another spelling of the same name is refused
    // too.
    EXPECT_FALSE(AgregarVariable(s.BaseEmpresa, "Margen Bruto", motivo));
    EXPECT_EQ(motivo, "Nombre de variable ya ingresado.");
    auto w = AgregarVariable(s.BaseEmpresa, "it's", motivo);   // a quote is part of the name
    ASSERT_TRUE(w);
    // The two refused names used up no code, so this one follows 00001 directly.
    EXPECT_EQ(w->codigo, "00002");
    // Renaming obeys the same uniqueness rule as adding; the count after it shows that no refusal
    // left a row behind.
    EXPECT_FALSE(RenombrarVariable(s.BaseEmpresa, w->codigo, "margen bruto", motivo));
    EXPECT_EQ(LeerVariables(s.BaseEmpresa).size(), 2u);

    // Each entry gives account, name, Partida and order, in that sequence.
    GuardarCuentasVariable(s.BaseEmpresa, v->codigo, {{"1011", "Caja", 2, 1}, {"1041", "Bancos", 0, 2}});
    // A write-back that fails half-way keeps the stored accounts.
    s.BaseEmpresa.execute("CREATE TRIGGER falla BEFORE INSERT ON xCtbCtas_Variable WHEN NEW.Cuenta = 'MALA' "
                          "BEGIN SELECT RAISE(ABORT, 'cuenta rechazada'); END");
    // The first account is valid and the trigger rejects the second, so the failure comes after
    // the write-back has begun. The old pair, 1011 and 1041, must still be there, which needs the
    // replacement to be one unit.
    EXPECT_ANY_THROW(GuardarCuentasVariable(s.BaseEmpresa, v->codigo, {{"1211", "Clientes", 2, 1}, {"MALA", "", 2, 2}}));
    const auto cuentas = LeerCuentas(s.BaseEmpresa, v->codigo);
    ASSERT_EQ(cuentas.size(), 2u);
    EXPECT_EQ(cuentas[0].cuenta, "1011");
    EXPECT_EQ(cuentas[1].partida, 0);
    // Deleting a variable takes its accounts along, so none stay behind under a code that no
    // longer has an owner.
    EliminarVariable(s.BaseEmpresa, v->codigo);
    EXPECT_TRUE(LeerCuentas(s.BaseEmpresa, v->codigo).empty());
}

TEST_F(Ratios, TheEditorChecksSyntaxAndNamesAndCancelDiscardsTheList) {
    // The check of a formula needs only the names, so these variables have no accounts. D is left
    // out on purpose for the case of the unknown name.
    variable("00001", "A", {});
    variable("00002", "B", {});
    variable("00003", "C", {});
    ui::ScriptedMessages guion;
    frmCnfgRatios e(parametros("IndicesFinancieros"), nullptr);
    e.CurrentOption = 0;
    e.show();
    struct Caso {
        const char* formula;
        const char* mensaje;   // "" accepted
    };
    const Caso casos[] = {{"a/(b-c)", ""}, {"   ", "Campo no puede quedar vacio."}, {"(A+B", "Falta un parentesis"},
                          {"A+D", "Error en la Variable"}, {"A+*B", "Sintaxis errada"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.formula);
        guion.clear();
        // The accepted case comes first and leaves the answer at Ok, so the dialog is shown again
        // for each formula. The rejected ones then also prove that the old answer does not linger.
        e.show();
        e.txtNombre()->setText("Indicador");
        e.txtFormula()->setText(c.formula);
        e.cmdStandard_Click(0);
        // A refusal shows exactly one message, gives no answer and keeps the editor open for
        // correction; an acceptance is silent and turns the formula into capitals.
        if (*c.mensaje) {
            ASSERT_EQ(guion.boxes().size(), 1u);
            EXPECT_EQ(guion.boxes()[0].text, c.mensaje);
            EXPECT_EQ(e.Respuesta(), "");
            EXPECT_TRUE(e.isVisible());
        } else {
            EXPECT_TRUE(guion.boxes().empty());
            EXPECT_EQ(e.Respuesta(), "Ok");
            EXPECT_EQ(e.txtFormula()->text().toStdString(), "A/(B-C)");
        }
    }
    // The test counts every variable 1: B - C divides by zero.
    guion.clear();
    e.show();
    e.txtFormula()->setText("A/(B-C)");
    e.cmdProbar_Click();
    ASSERT_EQ(guion.boxes().size(), 1u);
    EXPECT_EQ(guion.boxes()[0].text, "Division entre cero");
    // With every variable at 1 the divisor is 2 and the result 0.5, so the test reports no error.
    e.txtFormula()->setText("A/(B+C)");
    e.cmdProbar_Click();
    ASSERT_EQ(guion.boxes().size(), 2u);
    EXPECT_EQ(guion.boxes()[1].text, "Ningún Error.");
    EXPECT_EQ(guion.boxes()[1].title, "Evalución de Fórmula");

    // Accounts picked for A and cancelled are discarded; accepted ones are written back.
    ASSERT_TRUE(e.SeleccionarVariable(0));
    EXPECT_EQ(e.CodigoVariable(), "00001");
    // The add button takes the account from the current row of the chart grid, so a row must be
    // chosen first.
    e.TDBGrid3()->setCurrentCell(0, 0);
    e.cmdAdd1_Click();
    e.cmdAdd1_Click();   // the same account twice gives two rows
    ASSERT_EQ(e.ListaCuentas().size(), 2u);
    EXPECT_EQ(e.ListaCuentas()[1].orden, 2);
    // A newly picked account starts with Partida 2, debit minus credit.
    EXPECT_EQ(e.ListaCuentas()[0].partida, 2);
    EXPECT_LE(e.ListaCuentas()[0].nombre.size(), 30u);
    // Button 1 cancels and button 0 accepts. Cancelling has to clear the list in memory and leave
    // the table as it was.
    e.cmdStandard_Click(1);
    EXPECT_TRUE(e.ListaCuentas().empty());
    EXPECT_TRUE(LeerCuentas(s.BaseEmpresa, "00001").empty());
    e.show();
    e.txtNombre()->setText("Indicador");
    e.txtFormula()->setText("A");
    e.cmdAdd1_Click();
    e.cmdStandard_Click(0);
    EXPECT_EQ(e.Respuesta(), "Ok");
    // One row and not three: the two picks cancelled before must not return with the accepted one.
    EXPECT_EQ(LeerCuentas(s.BaseEmpresa, "00001").size(), 1u);
    // Removing the last row disables ">>".
    e.show();
    // The editor, shown again, lists the account just stored, so row 0 exists and is the last one
    // left.
    e.TDBGrid2()->setCurrentCell(0, 0);
    e.cmdDel1_Click();
    EXPECT_FALSE(e.cmdDel1()->isEnabled());
}

TEST_F(Ratios, TheChartSearchTakesTheTypedTextLiterally) {
    ui::ScriptedMessages guion;
    variable("00001", "A", {});
    frmCnfgRatios e(parametros("IndicesFinancieros"), nullptr);
    e.show();
    auto* g = e.TDBGrid3();
    ASSERT_GT(g->rowCount(), 10);
    // The search starts away from the top, so the move to an account beginning with 40 is visible.
    g->setCurrentCell(5, 0);
    e.TeclearEnPlan("40");
    const int fila = g->currentRow();
    // The grid shows accounts with dots and blanks, which are removed before comparing with the
    // digits typed.
    EXPECT_TRUE(g->item(fila, 0)->text().remove('.').remove(' ').startsWith("40")) << g->item(fila, 0)->text().toStdString();
    // A wildcard or a quote matches only itself: no account has one, the row stays.
    for (const char* t : {"%", "'", "*", "_"}) {
        e.TeclearEnPlan(t);
        EXPECT_EQ(g->currentRow(), fila) << t;
    }
    // After sorting by name, typing searches the names.
    e.OrdenarPlan(1);
    e.TeclearEnPlan("caj");
    EXPECT_TRUE(g->item(g->currentRow(), 1)->text().startsWith("CAJ", Qt::CaseInsensitive)) << g->item(g->currentRow(), 1)->text().toStdString();
}

TEST_F(Ratios, ADropReplacesTheAccountUnderThePointerOrAppendsOne) {
    // The account is stored with Partida 0, unlike the 2 of a new one, so keeping it and resetting
    // it can be told apart.
    variable("00001", "A", {{"1011", 0}});
    ui::ScriptedMessages guion;
    frmCnfgRatios e(parametros("IndicesFinancieros"), nullptr);
    e.show();
    ASSERT_EQ(e.CodigoVariable(), "00001");
    ASSERT_EQ(e.ListaCuentas().size(), 1u);
    e.TDBGrid3()->setCurrentCell(3, 0);
    const std::string cuenta = e.TDBGrid3()->item(3, 0)->text().remove('.').toStdString();
    // A cell drag on a list with rows replaces the row's account, keeping its Partida and Orden.
    e.SoltarEnCuentas(0, true);
    ASSERT_EQ(e.ListaCuentas().size(), 1u);
    EXPECT_EQ(e.ListaCuentas()[0].cuenta, cuenta);
    EXPECT_EQ(e.ListaCuentas()[0].partida, 0);
    EXPECT_TRUE(e.IsEditTDBGRID);
    // A row drag appends.
    e.SoltarEnCuentas(0, false);
    ASSERT_EQ(e.ListaCuentas().size(), 2u);
    EXPECT_EQ(e.ListaCuentas()[1].partida, 2);
    // Any drop on an empty list appends.
    e.TDBGrid2()->setCurrentCell(0, 0);
    e.cmdDel1_Click();
    e.TDBGrid2()->setCurrentCell(0, 0);
    e.cmdDel1_Click();
    ASSERT_TRUE(e.ListaCuentas().empty());
    // Even a cell drag has no row to replace here, so it must fall back to appending.
    e.SoltarEnCuentas(0, true);
    EXPECT_EQ(e.ListaCuentas().size(), 1u);
    EXPECT_TRUE(guion.boxes().empty());
}

TEST_F(Ratios, TheDialogEditsTheIndicatorsAndPrintsThem) {
    variable("00001", "VENTAS", {{"70121", 2}});
    ui::ScriptedMessages guion;
    frmRRATIOS d(parametros("IndicesFinancieros"));
    d.show();
    EXPECT_TRUE(d.Form_Activate());
    EXPECT_FALSE(d.cmdEdit(1)->isEnabled());
    // The handler for modal dialogs is shared by the whole program, so the old one is kept and put
    // back at the end of the test.
    auto anterior = ui::modalDialogs();
    std::function<void(frmCnfgRatios&)> accion;
    // Stands in for the user: each edit button opens the editor, and this runs the current action
    // on it. The action is captured by reference, so it has to be set before each click.
    ui::modalDialogs() = [&](QDialog& q) {
        auto* e = dynamic_cast<frmCnfgRatios*>(&q);
        ASSERT_NE(e, nullptr);
        e->show();
        accion(*e);
    };
    accion = [](frmCnfgRatios& e) {
        EXPECT_EQ(e.windowTitle().toStdString(), "Agregar Nuevo Indicador");
        e.txtNombre()->setText("Ventas netas");
        e.txtFormula()->setText("ventas * 2");
        e.txtComment()->setText("prueba");
        e.cmdStandard_Click(0);
    };
    d.cmdEdit_Click(0);
    EXPECT_EQ(d.sCodigo(), "00001");
    ASSERT_EQ(d.TDBGrid1()->rowCount(), 1);
    EXPECT_TRUE(d.cmdEdit(1)->isEnabled());
    // The formula is stored in capitals with its blanks kept.
    EXPECT_EQ(s.BaseEmpresa.scalar("SELECT Formula FROM xCtbRatios WHERE Codigo = '00001'")->toText(), "VENTAS * 2");
    // Cancelling changes no row.
    accion = [](frmCnfgRatios& e) {
        EXPECT_EQ(e.txtNombre()->text().toStdString(), "Ventas netas");
        e.txtNombre()->setText("Otro");
        e.cmdStandard_Click(1);
    };
    d.cmdEdit_Click(1);
    EXPECT_EQ(s.BaseEmpresa.scalar("SELECT Nombre FROM xCtbRatios WHERE Codigo = '00001'")->toText(), "Ventas netas");

    d.opMoneda(0)->setChecked(true);
    auto doc = Documento(d);
    ASSERT_TRUE(doc);
    const auto hoja = Hoja(*doc, "ratios");
    EXPECT_TRUE(hoja.tiene("Ventas netas"));
    // Period 1 is the opening one, so April is period 5.
    EXPECT_TRUE(hoja.tiene("A ABRIL 2024    M.Nacional"));
    const auto& r = d.VisorReporte().Estado().reporte;
    ASSERT_EQ(r.ListaParametros.size(), 11u);
    EXPECT_EQ(r.ListaParametros[5].valor.toText(), "2024");
    EXPECT_EQ(r.sFilePrefix, "D");

    // Button 2 opens the same editor to delete, and accepting it there removes the row. With the
    // list empty the button has to turn itself off.
    accion = [](frmCnfgRatios& e) { e.cmdStandard_Click(0); };
    d.cmdEdit_Click(2);
    EXPECT_EQ(d.TDBGrid1()->rowCount(), 0);
    EXPECT_FALSE(d.cmdEdit(2)->isEnabled());
    ui::modalDialogs() = anterior;
    EXPECT_TRUE(guion.boxes().empty()) << guion.boxes().front().text;
}

TEST_F(Ratios, AnEmptyBalanceTableClosesTheDialogAndTheCommandRunsFromItsRow) {
    ui::ScriptedMessages guion;
    CorrerDesdeFila<frmRRATIOS>("IndicesFinancieros", plugins::registrarZQ0RRATI, [](frmRRATIOS& f) {
        EXPECT_EQ(f.windowTitle().toStdString(), "Indicadores Financieros");
    });
    EXPECT_TRUE(guion.boxes().empty()) << guion.boxes().front().text;

    // The balances are deleted only after the command has run, because that run needs them. The
    // dialog can still be built and shown; it is the activation that finds the table empty, warns
    // and returns false.
    s.BaseEmpresa.execute("DELETE FROM Sa2024");
    frmRRATIOS d(parametros("IndicesFinancieros"));
    d.show();
    EXPECT_FALSE(d.Form_Activate());
    ASSERT_EQ(guion.boxes().size(), 1u);
    EXPECT_EQ(guion.boxes()[0].text, "Archivo de Saldos vacio.");
}

} // namespace
} // namespace vorlan::test
