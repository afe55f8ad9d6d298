// The balance reports by auxiliary on the posted company: the rows of 66 and 67 against sums
// taken from the journal, the range and the category, the selection formula, and both keys run
// from the dispatcher's table.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <filesystem>
#include <map>

#include "ZQ0RRAUX/RRAuxiliar.h"
#include "common/FiltroTeclas.h"
#include "db/text.h"
#include "empresa_contable.h"
#include "host/Despachador.h"
#include "shell/session/ParametrosSesion.h"
#include "shell/startup/ComandosPlugin.h"
#include "ui_frmRRAuxiliar.h"
#include "vista_reporte.h"

using namespace vorlan;
using db::Currency;

namespace {

// Checks the two balance reports by auxiliary by running them as a user would and comparing each
// printed row with the journal. The fixture posts a company, gives one account a category and
// registers the plugin; a helper then dispatches a report key, sets the dialog's options and
// returns the printed document. Another helper sums the journal's monthly tables for the auxiliary
// and account of a row, which gives the expected figures without using the balances. The last two
// tests leave printing aside and look at the dialog's controls and at the selection formula alone.
class Auxiliares : public test::EmpresaContable {
protected:
    // The report definitions are copied and the plugin registered before any test dispatches a
    // key. The category code holds a quote, so the reports run with it only if the selection
    // doubles it, and it is given to account 4212 alone, so filtering by it must leave just that
    // account.
    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        test::CopiarDefiniciones(s.CarpetaInstalacion);
        // One category of accounts: the suppliers' account.
        s.BaseEmpresa.execute("INSERT INTO Gr (Prefijo, Codigo, PrefijoCodigo, Nombre, Abreviatura) "
                              "VALUES ('CX', 'PR''1', 'CXPR''1', 'Proveedores', 'PRO')");
        s.BaseEmpresa.execute("UPDATE Pl2024 SET Categoria = 'PR''1' WHERE Cuenta = '4212'");
        plugins::registrarZQ0RRAUX(registro);
    }

    // Debit and credit of the journal's lines of periods [desde, hasta] by auxiliary and
    // account, for the accounts that start with a balance row's account.
    std::pair<Currency, Currency> diario(const std::string& aux, const std::string& cuenta, int desde, int hasta) {
        // Adds up one table per period, named with two digits and the year, so period 5 reads
        // Tr052024. A period without a table counts as no movement.
        Currency d, h;
        for (int p = desde; p <= hasta; ++p) {
            const std::string t = "Tr" + common::clsCadenas::PadLeft(std::to_string(p), 2, "0") + "2024";
            if (!s.BaseEmpresa.hasTable(t)) continue;
            auto st = s.BaseEmpresa.prepare("SELECT SUM(DebeMN), SUM(HaberMN) FROM " + db::quoteName(t) +
                                            " WHERE Auxiliar = ?1 AND Cuenta LIKE ?2");
            // Row texts can carry padding, so both are trimmed. The account is matched as a
            // prefix, which lets a row of a higher level gather the lines of all its subaccounts,
            // while the auxiliary must match exactly.
            st.bindAll({db::Value(db::text::trim(aux)), db::Value(db::text::trim(cuenta) + "%")});
            if (st.step()) {
                d += st.columnCurrency(0);
                h += st.columnCurrency(1);
            }
        }
        return {d, h};
    }

    // Looks the key up in the command table and runs it through the dispatcher, so the way from
    // key to dialog is tested as well. The options are applied once the dialog is open and before
    // it prints.
    test::VistaReporte correr(const char* clave, const std::function<void(Ui::frmRRAuxiliar&)>& opciones) {
        const app::Comando* c = app::BuscarComando(clave);
        EXPECT_TRUE(c);
        return test::CorrerReporte([&] { EXPECT_EQ(shell::EjecutarComandoPlugin(s, *c, nullptr, {}, registro), common::ResultadoPlugin::Ejecutado); },
                                   [&](QDialog& d) {
                                       auto* f = qobject_cast<plugins::frmRRAuxiliar*>(&d);
                                       EXPECT_TRUE(f);
                                       if (!f) return false;
                                       opciones(f->Controles());
                                       return true;
                                   });
    }

    static Currency monto(const std::string& t) { return *Currency::parse(t); }

    common::RegistroPlugins registro;
};

// Every row of 66 is a current account's balance by auxiliary that equals the journal's sums up
// to the period; the range and the category narrow it, a cleared category does not.
TEST_F(Auxiliares, LosSaldosDe66SonLosDelDiario) {
    // Each case pairs what is set in the dialog with a test that every printed row must pass.
    struct Caso {
        const char* nombre;
        std::function<void(Ui::frmRRAuxiliar&)> opciones;
        std::function<bool(const std::string& aux, const std::string& cuenta)> esperado;
    };
    const auto todos = [](const std::string&, const std::string&) { return true; };
    // An initial auxiliary alone does not narrow the report; a range needs both ends. In the last
    // case the category is chosen and then its text cleared, so an earlier choice must not keep
    // filtering.
    const Caso casos[] = {
        {"todo", [](Ui::frmRRAuxiliar&) {}, todos},
        {"rango",
         [](Ui::frmRRAuxiliar& u) {
             u.cmbAuxiliares1->setEditText(test::contable::kCliente);
             u.cmbAuxiliares2->setEditText(test::contable::kCliente);
         },
         [](const std::string& a, const std::string&) { return a == test::contable::kCliente; }},
        {"solo inicial",
         [](Ui::frmRRAuxiliar& u) { u.cmbAuxiliares1->setEditText(test::contable::kCliente); }, todos},
        {"categoria", [](Ui::frmRRAuxiliar& u) { u.cmbCategorias->setCurrentIndex(u.cmbCategorias->findText("Proveedores")); },
         [](const std::string&, const std::string& c) { return c == "4212"; }},
        {"categoria borrada",
         [](Ui::frmRRAuxiliar& u) {
             u.cmbCategorias->setCurrentIndex(u.cmbCategorias->findText("Proveedores"));
             u.cmbCategorias->setEditText(QString());
         },
         todos},
    };
    std::size_t filasTodo = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto r = correr("reSalAuxiliares", c.opciones);
        EXPECT_EQ(r.titulo, "Saldos de Auxiliares por Categoria");
        ASSERT_TRUE(r.doc) << (msgs.texts().empty() ? "" : msgs.texts().front());
        EXPECT_TRUE(r.siguioAbierta);
        ASSERT_FALSE(r.doc->registros.empty());
        for (const auto& reg : r.doc->registros) {
            const auto f = test::Campos(reg);
            ASSERT_EQ(f.size(), 7u) << reg;
            EXPECT_TRUE(c.esperado(db::text::trim(f[0]), db::text::trim(f[2]))) << reg;
            // In this report field 0 is the auxiliary and field 2 the account; debit, credit and
            // their difference follow in fields 4 to 6, accumulated over periods 1 to 5.
            const auto [d, h] = diario(f[0], f[2], 1, 5);
            EXPECT_EQ(monto(f[4]), d) << reg;
            EXPECT_EQ(monto(f[5]), h) << reg;
            EXPECT_EQ(monto(f[6]), d - h) << reg;
        }
        // The unfiltered case has to stay first in the table, because its row count is the measure
        // for the cases after it.
        if (std::string(c.nombre) == "todo") filasTodo = r.doc->registros.size();
        // The made-up pair x, x passes only the test that accepts everything, so it tells whether
        // a case filters. If it does not, the count must equal the full one; if it does, it must
        // be smaller, or the filter did nothing.
        if (c.esperado("x", "x")) EXPECT_EQ(r.doc->registros.size(), filasTodo);
        else EXPECT_LT(r.doc->registros.size(), filasTodo);
    }
}

// 67 gives the balance brought forward, the period's movement and the balance of each row.
TEST_F(Auxiliares, ElResumen67SeparaAnteriorYPeriodo) {
    // The currency button is switched off and on again, so the report is printed after a change of
    // option and not just with the defaults.
    const auto r = correr("reAnaAuxiliar", [](Ui::frmRRAuxiliar& u) { u.opMoneda_1->setChecked(false), u.opMoneda_0->setChecked(true); });
    EXPECT_EQ(r.titulo, "Resumen de Cuentas por Auxiliar");
    ASSERT_TRUE(r.doc) << (msgs.texts().empty() ? "" : msgs.texts().front());
    ASSERT_FALSE(r.doc->registros.empty());
    bool conMovimiento = false;
    for (const auto& reg : r.doc->registros) {
        const auto f = test::Campos(reg);
        ASSERT_EQ(f.size(), 7u) << reg;
        // Here the account comes first and the auxiliary second, the other way round from report
        // 66. Periods 1 to 4 make the balance brought forward and period 5 alone the movement.
        const auto [da, ha] = diario(f[1], f[0], 1, 4);
        const auto [d, h] = diario(f[1], f[0], 5, 5);
        EXPECT_EQ(monto(f[3]), da - ha) << reg;
        EXPECT_EQ(monto(f[4]), d) << reg;
        EXPECT_EQ(monto(f[5]), h) << reg;
        // With 100 brought forward, a debit of 30 and a credit of 10, the closing balance is 120.
        EXPECT_EQ(monto(f[6]), da - ha + d - h) << reg;
        conMovimiento = conMovimiento || d.raw() != 0 || h.raw() != 0;
    }
    // At least one row must have moved in the period; otherwise the movement columns would have
    // been compared only with zeros.
    EXPECT_TRUE(conMovimiento);
}

// Choosing an initial auxiliary selects the range and lists the auxiliaries from it on;
// clearing it goes back to the whole book.
TEST_F(Auxiliares, ElInicialLimitaLaListaFinal) {
    // Builds the dialog directly, without the dispatcher, since only the reaction of its controls
    // is tested.
    plugins::frmRRAuxiliar f(shell::ParametrosSesion(s, nullptr));
    auto& u = f.Controles();
    EXPECT_TRUE(u.opRango_0->isChecked());
    EXPECT_TRUE(u.opOrientacion_0->isChecked());
    EXPECT_TRUE(u.opMoneda_0->isChecked());
    // Codes are typed in capitals; the category as typed.
    EXPECT_EQ(app::FiltroDeControl(u.cmbAuxiliares1->lineEdit()), std::vector<int>{common::filtro::Mayusculas});
    EXPECT_EQ(app::FiltroDeControl(u.cmbCategorias->lineEdit()), std::vector<int>{common::filtro::Texto});
    u.cmbAuxiliares1->setEditText(test::contable::kCliente);
    EXPECT_TRUE(u.opRango_1->isChecked());
    // An empty list would let the loop below pass without checking anything.
    ASSERT_GT(u.cmbAuxiliares2->count(), 0);
    for (int i = 0; i < u.cmbAuxiliares2->count(); ++i)
        EXPECT_GE(u.cmbAuxiliares2->itemText(i).toStdString(), std::string(test::contable::kCliente));
    // The final auxiliary is filled in first, so that clearing the initial one has something to
    // erase.
    u.cmbAuxiliares2->setEditText(test::contable::kCliente);
    u.cmbAuxiliares1->setEditText(QString());
    EXPECT_TRUE(u.opRango_0->isChecked());
    EXPECT_TRUE(u.cmbAuxiliares2->currentText().isEmpty());
    EXPECT_GT(u.cmbAuxiliares2->count(), 0);   // keeps its list
}

// Tests the formula builder by itself, from plain options to text, without a dialog or a database.
TEST(SeleccionAuxiliares, RangoYCategoria) {
    struct Caso {
        plugins::OpcionesAuxiliares o;
        std::string formula;
    };
    // Ends in a blank so that the category condition can be joined straight on; the range goes in
    // front of it.
    const std::string base = "{Sa.Tipo} = '02' AND {Pl.CtaCte} = 1 ";
    // The options are the range flag, both ends and the category. The codes are ignored when the
    // flag is off, and also when one end is empty. Quotes inside a code are doubled, so O'B
    // becomes 'O''B' and does not end the literal early.
    const Caso casos[] = {
        {{false, "A1", "B2", ""}, base},
        {{true, "A1", "", ""}, base},
        {{true, "A1", "B2", ""}, "{Sa.Auxiliar} >= 'A1' AND {Sa.Auxiliar} <= 'B2' AND " + base},
        {{true, "O'B", "Z", "C'1"}, "{Sa.Auxiliar} >= 'O''B' AND {Sa.Auxiliar} <= 'Z' AND " + base + "AND {Pl.Categoria} = 'C''1'"},
        {{false, "", "", "01"}, base + "AND {Pl.Categoria} = '01'"},
    };
    for (const auto& c : casos) EXPECT_EQ(plugins::SeleccionAuxiliares(c.o), c.formula);
}

} // namespace
