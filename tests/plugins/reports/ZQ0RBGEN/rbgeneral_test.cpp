// The balance sheet on a small posted company (exact figures) and on the posted year (sums):
// the three models over levels and currencies, the period and level lists, the checks on
// activation, a build that cannot be made, every report definition laid out, and the command
// run from the main window's dispatcher.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QRadioButton>
#include <cmath>
#include <cstdlib>
#include <map>

#include "ZQ0RBGEN/BalanceGeneral.h"
#include "ZQ0RBGEN/RBGeneral.h"
#include "ZQ0RBGEN/frmRBGeneral.h"
#include "ZQ0VWRPT/ViewReport.h"
#include "Controles.h"
#include "empresa_balance.h"
#include "report/reporte.h"
#include "report/salida.h"
#include "ui_frmRBGeneral.h"

using namespace vorlan;
using plugins::balance::Modelo;
using db::Currency;

namespace {

// Takes whole units only; an amount with cents goes through Currency::parse, as the 188.85 of the
// merchandise does further down.
Currency U(long long unidades) { return Currency::fromUnits(unidades); }

std::string texto(const db::Value& v) { return v.toText(); }

// The laid-out report of the dialog's last preparation.
std::shared_ptr<const report::Documento> Maquetar(plugins::frmRBGeneral& d) {
    // Works only after PrepararReporte has filled the viewer's state. Null stands for either a
    // dialog with no viewer window or parameters that fail to load, so callers test the pointer
    // before they read its pages.
    plugins::ViewReport* v = d.VisorReporte().Ventana();
    if (!v || !v->LoadParameters()) return nullptr;
    return v->Documento();
}

// Matches the whole text of one stroke, not a part of it: "1,500.00" must be printed as an item of
// its own, and a name broken over two lines is not found under its full text.
bool Contiene(const report::Documento& doc, const std::string& t) {
    for (const auto& p : doc.paginas)
        for (const auto& x : p.trazos)
            if (x.texto == t) return true;
    return false;
}

// Periods count from the opening, so "02" is January and "03" February. A derived fixture changes
// the month by overriding mes(), which works because SetUp runs on the finished object.
class BalanceGeneral : public test::EmpresaBalance {
protected:
    void SetUp() override { abrirBalance(mes()); }
    virtual std::string mes() const { return "02"; }

    // Each side's total of the rows that enter the totals, in column k of TablaGeneral.
    std::pair<Currency, Currency> lados(const std::string& tabla, int k) {
        // k counts from 1 and becomes part of the column name, Saldo1, Saldo2 and so on. Group 1
        // goes to the first amount of the pair and every other group to the second.
        auto q = s.BaseTrabajo.prepare("SELECT Grupo, Saldo" + std::to_string(k) + " FROM " + db::quoteName(tabla) + " WHERE CC = 'T'");
        std::pair<Currency, Currency> r;
        while (q.step()) (q.columnInt(0) == 1 ? r.first : r.second) += q.columnCurrency(1);
        return r;
    }
    // An account without a row reads as zero, so a comparison with Currency() holds both for an
    // absent account and for one with no balance.
    Currency saldo(const std::string& tabla, const std::string& cuenta, int k) {
        auto v = s.BaseTrabajo.scalar("SELECT Saldo" + std::to_string(k) + " FROM " + db::quoteName(tabla) + " WHERE Cuenta = ?1",
                                      {db::Value(cuenta)});
        return v ? v->toCurrency() : Currency();
    }
};

// Runs 24 builds (three models, four levels, two currencies) into the same work tables. Each build
// replaces the rows of the one before, so the checks must read the tables before the next
// Construir.
TEST_F(BalanceGeneral, EveryModelLevelAndCurrencyBalancesWithTheResultOfJanuary) {
    plugins::frmRBGeneral d(parametros("Formato_3_1"));
    // The builder fills the work tables that belong to the dialog, so the dialog has to be
    // declared first and stay alive as long as the builder is used.
    plugins::balance::ConstructorBalance c(d.Sesion(), d.Tablas(), d.GestorBases());
    const auto& t = d.Tablas();
    for (Modelo modelo : {Modelo::Vertical, Modelo::Horizontal, Modelo::Anual})
        for (int nivel : {0, 2, 5, 7})
            for (bool extranjera : {false, true}) {
                SCOPED_TRACE(testing::Message() << "modelo " << int(modelo) << " nivel " << nivel << " ME " << extranjera);
                // Fresh options in each round, so no setting carries over. Level 0 means every
                // digit; the others are account lengths. Periods 1 and 2 are the opening and
                // January.
                plugins::balance::Opciones o;
                o.modelo = modelo;
                o.nivel = nivel;
                o.extranjera = extranjera;
                o.periodos = {1, 2};
                const auto p = c.Construir(o);
                // Every line carries its foreign amount too: in that currency the halves balance.
                if (extranjera) {
                    if (modelo == Modelo::Horizontal) {
                        // The highest IdReg is the total line. Saldo1 and Saldo2 belong to the
                        // left half, Saldo3 and Saldo4 to the right, so the columns are selected
                        // in the order that puts each pair side by side.
                        auto q = s.BaseTrabajo.prepare("SELECT Saldo1, Saldo3, Saldo2, Saldo4 FROM " + db::quoteName(t.balanceT) +
                                                       " ORDER BY IdReg DESC LIMIT 1");
                        ASSERT_TRUE(q.step());
                        EXPECT_EQ(q.columnCurrency(0), q.columnCurrency(1));
                        EXPECT_EQ(q.columnCurrency(2), q.columnCurrency(3));
                        // Two empty halves would be equal as well; this makes sure the balance is
                        // reached with amounts in it.
                        EXPECT_NE(q.columnCurrency(0), Currency());
                    } else {
                        const auto l = lados(t.general, 2);
                        EXPECT_EQ(l.first, l.second);
                    }
                    // The exact figures below are in national currency; in foreign currency the
                    // equality of the two sides is what is checked.
                    continue;
                }
                // Left side: 1,000.00 of cash on 101 plus 500.00 receivable on 1212. Right side:
                // 1,000.00 of capital on 5011 plus the 500.00 result of the January sale, which
                // the builder puts on account 89.
                const Currency total = U(1500);
                const Currency resultado = U(500);
                if (modelo == Modelo::Horizontal) {
                    // Read from the end, the first row is the total line, which carries Tipo 4,
                    // the left half in Nombre1 and Saldo1 and the right half in Nombre2 and
                    // Saldo3.
                    auto q = s.BaseTrabajo.prepare("SELECT Tipo, Nombre1, Saldo1, Nombre2, Saldo3 FROM " + db::quoteName(t.balanceT) +
                                                   " ORDER BY IdReg DESC");
                    ASSERT_TRUE(q.step());
                    EXPECT_EQ(q.columnInt(0), 4);
                    EXPECT_EQ(q.columnText(1), "Total Activo");
                    EXPECT_EQ(q.columnText(3), "Total Pasivo y Patrimonio");
                    EXPECT_EQ(q.columnCurrency(2), total);
                    EXPECT_EQ(q.columnCurrency(4), total);
                    // This model keeps the accumulated balance in column 1 of the general table,
                    // while the vertical one has a column for each chosen period and so shows
                    // January's result in column 2.
                    EXPECT_EQ(saldo(t.general, "89", 1), resultado);
                    EXPECT_EQ(p.archivo, "Formato3_1.rpt");
                    EXPECT_EQ(p.registros, s.BaseTrabajo.scalar("SELECT Count(*) FROM " + db::quoteName(t.balanceT))->toInt());
                } else if (modelo == Modelo::Vertical) {
                    EXPECT_EQ(lados(t.general, 2), std::make_pair(total, total));
                    EXPECT_EQ(saldo(t.general, "89", 2), resultado);
                    // Columns run from the opening to each period's end.
                    if (nivel <= 2) {
                        // The opening 1,000.00 posted on 101 adds up into its two-digit account
                        // 10. That row is looked for only at level 0 and level 2.
                        EXPECT_EQ(saldo(t.general, "10", 1), U(1000));
                    }
                    EXPECT_EQ(p.archivo, "BalanceGeneral.rpt");
                } else {
                    // Each column is the period's own movement: the opening balances, then January's.
                    EXPECT_EQ(lados(t.general, 1), std::make_pair(U(1000), U(1000)));
                    // The opening has no income, so its result is zero, and January's sale gives
                    // 500.00. The February expense is already posted in this company, but both the
                    // session's period and the chosen periods end before it, so column 3 stays at
                    // zero.
                    EXPECT_EQ(saldo(t.general, "89", 1), Currency());
                    EXPECT_EQ(saldo(t.general, "89", 2), resultado);
                    EXPECT_EQ(saldo(t.general, "89", 3), Currency());
                    EXPECT_EQ(p.archivo, "BalGenAnual.rpt");
                }
            }
}

TEST_F(BalanceGeneral, ParametersNameTheChosenPeriodAndTheColumns) {
    plugins::frmRBGeneral d(parametros("Formato_3_1"));
    plugins::balance::ConstructorBalance c(d.Sesion(), d.Tablas(), d.GestorBases());
    plugins::balance::Opciones o;
    o.modelo = Modelo::Vertical;
    o.periodos = {1};
    auto p = c.Construir(o);
    // An assertion that stops the test, since the lines below index the list as far as position
    // 12.
    ASSERT_EQ(p.parametros.size(), 14u);
    // One period: the title names that period (the opening, dated 1 January), not the processing one.
    EXPECT_EQ(texto(p.parametros[1].valor), "BALANCE GENERAL  A 1 DE ENERO 2024");
    // Positions 2 and 3 hold the headings of the first two columns; with a single period the
    // second heading stays empty.
    EXPECT_EQ(texto(p.parametros[2].valor), "1 DE ENERO");
    EXPECT_EQ(texto(p.parametros[3].valor), "");
    EXPECT_EQ(p.parametros[12].tipo, 0);   // LONGITUD is a number
    EXPECT_EQ(p.orientacion, 0);
    EXPECT_EQ(p.archivo, "BalanceGeneralPortrait.rpt");
    // With two periods the title keeps the year alone and each column heading names its own
    // period. The landscape or portrait definition also follows from this count: one period takes
    // the portrait file.
    o.periodos = {1, 2};
    p = c.Construir(o);
    EXPECT_EQ(texto(p.parametros[1].valor), "BALANCE GENERAL 2024");
    EXPECT_EQ(texto(p.parametros[3].valor), "ENERO");
    EXPECT_EQ(texto(p.parametros[11].valor), "M.Nacional");
    // The same options object goes on with periods 1 and 2. The meaning of a position depends on
    // the model: the currency is at 11 in the vertical list and at 4 in the other two, in capitals
    // for the horizontal one.
    o.modelo = Modelo::Horizontal;
    p = c.Construir(o);
    EXPECT_EQ(texto(p.parametros[1].valor), "ENERO 2024");
    EXPECT_EQ(texto(p.parametros[4].valor), "M.NACIONAL");
    o.modelo = Modelo::Anual;
    o.extranjera = true;
    p = c.Construir(o);
    EXPECT_EQ(texto(p.parametros[1].valor), "BALANCE GENERAL ANUAL 2024");
    EXPECT_EQ(texto(p.parametros[4].valor), "M.Extranjera");
}

TEST_F(BalanceGeneral, MoreThanSevenPeriodsKeepTheFirstSeven) {
    plugins::frmRBGeneral d(parametros("Formato_3_1"));
    plugins::balance::ConstructorBalance c(d.Sesion(), d.Tablas(), d.GestorBases());
    plugins::balance::Opciones o;
    o.modelo = Modelo::Vertical;
    // Repeated periods are kept, not merged. The seventh entry is period 2, so column 7 shows the
    // 500.00 receivable of January under account 12. The eighth entry is dropped; had it been
    // taken, column 8 would show the 1,000.00 of account 101.
    o.periodos = {1, 2, 2, 2, 2, 2, 2, 2};
    const auto p = c.Construir(o);
    // The number of parameters does not follow the number of periods: it is 14 for one and for
    // seven.
    EXPECT_EQ(p.parametros.size(), 14u);
    EXPECT_EQ(saldo(d.Tablas().general, "12", 7), U(500));
    EXPECT_EQ(saldo(d.Tablas().general, "101", 8), Currency());
}

TEST_F(BalanceGeneral, PeriodAndLevelListsCarryTheirNumbers) {
    // Both numbers are positions in the lists, counted from 0, and the period is the position plus
    // one. The last-period list starts at the chosen first period and holds seven entries at most:
    // from position 0 it ends at period 7, from position 8 it has the five periods 9 to 13. It can
    // run past the processing period: with "10" and position 5 it goes from 6 to 12.
    struct Caso {
        const char* mes;
        int primero;
        int ultimo;
    };
    const Caso casos[] = {{"13", 0, 6}, {"13", 8, 12}, {"07", 0, 6}, {"08", 0, 6}, {"10", 5, 11}, {"01", 0, 0}};
    for (const auto& k : casos) {
        SCOPED_TRACE(std::string(k.mes) + " desde " + std::to_string(k.primero));
        // The month is changed before the dialog is built, because the constructor already fills
        // the lists from the session values.
        auto p = parametros("Formato_3_1");
        p.tcMesPro = k.mes;
        plugins::frmRBGeneral d(p);
        // At opening the last-period list holds the processing period alone.
        ASSERT_EQ(d.ui().cmbMes2->count(), 1);
        EXPECT_EQ(d.ui().cmbMes2->itemData(0).toInt(), std::stoi(k.mes));
        EXPECT_FALSE(d.ui().cmbMes1->isEnabled());
        // The vertical model is the one that compares several periods, so choosing it opens the
        // first-period list.
        d.ui().opModelo_0->click();
        EXPECT_TRUE(d.ui().cmbMes1->isEnabled());
        d.ui().cmbMes1->setCurrentIndex(k.primero);
        ASSERT_EQ(d.ui().cmbMes2->count(), k.ultimo - k.primero + 1);
        EXPECT_EQ(d.ui().cmbMes2->itemData(0).toInt(), k.primero + 1);
        EXPECT_EQ(d.ui().cmbMes2->itemData(d.ui().cmbMes2->count() - 1).toInt(), k.ultimo + 1);
        // Nothing was picked in the last-period list, so this count also shows that its last entry
        // is the current one.
        EXPECT_EQ(d.OpcionesElegidas().periodos.size(), static_cast<std::size_t>(k.ultimo - k.primero + 1));
    }
    // Each character of the level string is the number of digits that level adds, and the list
    // offers the running sums: "21112" gives 2, 3, 4, 5 and 7; "3333" gives 3, 6, 9 and 12.
    struct Niveles {
        const char* niveles;
        std::vector<std::pair<std::string, int>> items;
    };
    // The numbers are padded to two characters, hence the blank before a single digit and none
    // before 10 or 12.
    const Niveles niveles[] = {
        {"21112", {{" Todos los Dígitos", 0}, {" 2 Dígitos", 2}, {" 3 Dígitos", 3}, {" 4 Dígitos", 4}, {" 5 Dígitos", 5}, {" 7 Dígitos", 7}}},
        {"3333", {{" Todos los Dígitos", 0}, {" 3 Dígitos", 3}, {" 6 Dígitos", 6}, {" 9 Dígitos", 9}, {"12 Dígitos", 12}}},
        {"55", {{" Todos los Dígitos", 0}, {" 5 Dígitos", 5}, {"10 Dígitos", 10}}},
    };
    for (const auto& n : niveles) {
        auto p = parametros("Formato_3_1");
        p.tcNiveles = n.niveles;
        plugins::frmRBGeneral d(p);
        // Stops here on a different count, since the loop below uses the list position as an index
        // into the expected items.
        ASSERT_EQ(d.ui().cmbNiveles->count(), static_cast<int>(n.items.size())) << n.niveles;
        for (int i = 0; i < d.ui().cmbNiveles->count(); ++i) {
            EXPECT_EQ(d.ui().cmbNiveles->itemText(i).toStdString(), n.items[static_cast<std::size_t>(i)].first);
            EXPECT_EQ(d.ui().cmbNiveles->itemData(i).toInt(), n.items[static_cast<std::size_t>(i)].second);
        }
        // The dialog opens on the shortest level of the chart, not on the entry for all digits.
        EXPECT_EQ(d.ui().cmbNiveles->currentIndex(), 1);
    }
}

TEST_F(BalanceGeneral, ABuildThatCannotBeMadeIsShownAndLeavesTheTablesAsTheyWere) {
    plugins::frmRBGeneral d(parametros("Formato_3_1"));
    // A good build first, so that the tables hold rows whose number can be compared after each
    // failed build.
    ASSERT_TRUE(d.PrepararReporte());
    const auto filas = s.BaseTrabajo.scalar("SELECT Count(*) FROM " + db::quoteName(d.Tablas().balanceT))->toInt();
    ASSERT_GT(filas, 0);
    // The builder finds the end of the statement by the group named Patrimonio. Without that name
    // it cannot build, and the message shown has to mention it.
    s.BaseEmpresa.execute("UPDATE xCtbBalance SET Nombre = 'Capital' WHERE Nombre = 'Patrimonio'");
    guion.clear();
    EXPECT_FALSE(d.PrepararReporte());
    ASSERT_EQ(guion.boxes().size(), 1u);
    EXPECT_NE(guion.boxes()[0].text.find("Patrimonio"), std::string::npos);
    EXPECT_EQ(s.BaseTrabajo.scalar("SELECT Count(*) FROM " + db::quoteName(d.Tablas().balanceT))->toInt(), filas);
    // A failure in the middle of the fill rolls the whole fill back.
    s.BaseEmpresa.execute("UPDATE xCtbBalance SET Nombre = 'Patrimonio' WHERE Nombre = 'Capital'");
    // The group has its name back by now, so this failure comes from the missing chart table and
    // not from the groups.
    s.BaseEmpresa.execute("ALTER TABLE " + s.ArchivosEmpresa[shell::tabla::Pl] + " RENAME TO PlAparte");
    guion.clear();
    EXPECT_FALSE(d.PrepararReporte());
    EXPECT_EQ(guion.boxes().size(), 1u);
    EXPECT_EQ(s.BaseTrabajo.scalar("SELECT Count(*) FROM " + db::quoteName(d.Tablas().balanceT))->toInt(), filas);
}

TEST_F(BalanceGeneral, EveryModelIsLaidOutOnScreenAndOnContinuousPaper) {
    plugins::frmRBGeneral d(parametros("Formato_3_1"));
    // The radio button is held as a pointer to a member of the form's Ui class, so the table can
    // be written before a dialog is at hand and applied to it with the member operator below.
    struct Caso {
        QRadioButton* Ui::frmRBGeneral::*modelo;
        bool unPeriodo;
        std::string archivo;
        std::vector<std::string> textos;
    };
    // opModelo_1 is the horizontal model, opModelo_0 the vertical and opModelo_2 the annual. The
    // vertical one appears twice because one period and several use different definitions.
    const Caso casos[] = {
        {&Ui::frmRBGeneral::opModelo_1, false, "Formato3_1.rpt", {"Total Activo", "Total Pasivo y Patrimonio", "1,500.00", "RESULTADO DEL EJERCICIO", "500.00"}},
        {&Ui::frmRBGeneral::opModelo_0, true, "BalanceGeneralPortrait.rpt", {"Total Activo", "Total Pasivo y Patrimonio", "1,500.00", "ENERO"}},
        {&Ui::frmRBGeneral::opModelo_0, false, "BalanceGeneral.rpt", {"1 DE ENERO", "ENERO", "1,500.00", "1,000.00"}},
        {&Ui::frmRBGeneral::opModelo_2, false, "BalGenAnual.rpt", {"BALANCE GENERAL ANUAL 2024", "Resultado del Ejercicio", "500.00"}},
    };
    for (bool continuo : {false, true})
        for (const auto& k : casos) {
            SCOPED_TRACE(k.archivo + (continuo ? " continuo" : ""));
            common::EnableControls(&d, true);   // as the viewer leaves the dialog after a preview
            d.ui().chkSansSerif->setChecked(continuo);
            (d.ui().*k.modelo)->click();
            // Position 1 leaves January as the only period; position 0 gives the opening and
            // January, two columns.
            if (k.modelo == &Ui::frmRBGeneral::opModelo_0) d.ui().cmbMes1->setCurrentIndex(k.unPeriodo ? 1 : 0);
            // The dialog and its viewer serve all eight rounds, so the state of the previous
            // report is cleared before the next is prepared.
            d.VisorReporte().ResetViewReport();
            ASSERT_TRUE(d.PrepararReporte());
            EXPECT_EQ(d.VisorReporte().Estado().reporte.crArchivo, k.archivo);
            auto doc = Maquetar(d);
            ASSERT_TRUE(doc) << (guion.boxes().empty() ? "" : guion.boxes().back().text);
            ASSERT_FALSE(doc->paginas.empty());
            for (const auto& t : k.textos) EXPECT_TRUE(Contiene(*doc, t)) << t;
            // VORLAN_CAPTURA=<folder>: the dialog and each report's first page as images.
            if (const char* carpeta = std::getenv("VORLAN_CAPTURA"); carpeta && !continuo) {
                // The definition's name keeps its extension, giving for example
                // Formato3_1.rpt.png.
                const std::string base = std::string(carpeta) + "/" + k.archivo;
                // The dialog's picture has one fixed name, so each round writes over it and the
                // last model is the one left in the folder.
                d.grab().save(QString::fromStdString(std::string(carpeta) + "/frmRBGeneral.png"));
                report::ImagenPagina(*doc, 0, 110).save(QString::fromStdString(base + ".png"));
            }
        }
}

// A long account name in the two-column balance sheet is read whole on screen: broken onto the
// lines it needs in its column (its code at 0, its name from 13 mm), never cut at the column's edge.
TEST_F(BalanceGeneral, ALongAccountNameOfTheTwoColumnSheetIsReadWhole) {
    plugins::frmRBGeneral d(parametros("Formato_3_1"));
    d.ui().chkSansSerif->setChecked(false);   // on the page, not on continuous paper
    d.ui().opModelo_1->click();
    d.VisorReporte().ResetViewReport();
    ASSERT_TRUE(d.PrepararReporte());
    const auto doc = Maquetar(d);
    ASSERT_TRUE(doc);
    const std::string largo = "EFECTIVO Y EQUIVALENTES DE EFECTIVO";   // wider than the column at its size
    std::vector<std::string> partes;
    // Collects the pieces of the name from the first page in drawing order, by their left edge and
    // their plain weight. The first piece must be the beginning of the name, which matters because
    // EFECTIVO occurs twice in it; later pieces may come from anywhere within it.
    for (const auto& t : doc->paginas.front().trazos)
        if (t.tipo == report::Trazo::Tipo::Texto && std::abs(t.x - 23) < 0.5 && !t.negrita && !t.texto.empty() &&
            largo.find(t.texto) != std::string::npos && (partes.empty() ? largo.rfind(t.texto, 0) == 0 : true))
            partes.push_back(t.texto);
    std::string junto;
    // A line break takes the place of a blank, so the pieces are joined again with one blank
    // between them.
    for (const auto& p : partes) junto += (junto.empty() ? "" : " ") + p;
    EXPECT_EQ(junto, largo) << ::testing::PrintToString(partes);
    EXPECT_GT(partes.size(), 1u) << "one line cut at the column's edge";
}

TEST_F(BalanceGeneral, TheCommandRunsFromTheDispatcherAndLeavesNoWorkTable) {
    common::RegistroPlugins registro;
    plugins::registrarZQ0RBGEN(registro);
    int vistas = 0;
    // This handler stands in for the user while the command has its dialog open. An ASSERT inside
    // it leaves only the handler, not the test; the count of views checked at the end shows
    // whether it got all the way through.
    ui::modalDialogs() = [&](QDialog& dlg) {
        auto* d = dynamic_cast<plugins::frmRBGeneral*>(&dlg);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->windowTitle().toStdString(), "Balance General");
        // The three work tables exist while the dialog is open; the check after the command
        // expects them gone.
        EXPECT_EQ(tablasZ().size(), 3u);
        d->show();
        if (!d->Form_Activate()) return;
        ASSERT_TRUE(d->PrepararReporte());
        if (Maquetar(*d)) ++vistas;
        d->reject();
    };
    EXPECT_EQ(shell::EjecutarComandoPlugin(s, *app::BuscarComando("Formato_3_1"), nullptr, {}, registro),
              common::ResultadoPlugin::Ejecutado);
    // The handler outlives the test and refers to its local variables, so it has to be removed
    // before they go out of scope.
    ui::modalDialogs() = {};
    EXPECT_EQ(vistas, 1);
    EXPECT_TRUE(guion.boxes().empty()) << guion.boxes().front().text;
    EXPECT_TRUE(tablasZ().empty());
}

class BalanceGeneralFebrero : public BalanceGeneral {
protected:
    std::string mes() const override { return "03"; }
};

// Both cases change the company's data, run the command and expect the dialog to close itself
// during activation with a single message. The command still counts as executed, and the work
// tables are dropped on this way out too.
TEST_F(BalanceGeneralFebrero, TheDialogClosesOnBalancesOutOfStepOrEmpty) {
    common::RegistroPlugins registro;
    plugins::registrarZQ0RBGEN(registro);
    ui::modalDialogs() = [&](QDialog& dlg) {
        auto& d = dynamic_cast<plugins::frmRBGeneral&>(dlg);
        d.show();
        EXPECT_FALSE(d.Form_Activate());
        EXPECT_FALSE(d.isVisible());
    };
    struct Caso {
        int tipoPlan;
        std::string sql;
        std::string mensaje;
    };
    // With the balances emptied the journal disagrees too: a plan type other than 0 lets the
    // empty table speak.
    const Caso casos[] = {
        {0, "UPDATE " + s.ArchivoTrMes + " SET DebeMN = DebeMN + 10000 WHERE substr(Cuenta, 1, 1) < '6'",
         "El sistema requiere se haga una Recuperación de Saldos, previo al Reporte. Periodo Febrero.\n"
         "Opción Recuperación de Saldos del Menú de Utilitarios."},
        {1, "DELETE FROM " + s.ArchivosEmpresa[shell::tabla::Sa], "Archivo de Saldos vacio."},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.mensaje);
        // Written before the transaction begins, so the rollback at the end of the round does not
        // undo it.
        s.BaseEmpresa.execute("UPDATE Gr SET Nombre = '00000000000000' WHERE PrefijoCodigo = 'VR999999'");
        // The dialog reads through this same connection and sees the changes before any commit.
        // The rollback then gives the next case the balances and the plan type as they were.
        auto tx = s.BaseEmpresa.transaction();
        s.BaseEmpresa.execute("UPDATE xCtbEmp SET Tipo_Plan = ?1", {db::Value(k.tipoPlan)});
        s.BaseEmpresa.execute(k.sql);
        guion.clear();
        EXPECT_EQ(shell::EjecutarComandoPlugin(s, *app::BuscarComando("Formato_3_1"), nullptr, {}, registro),
                  common::ResultadoPlugin::Ejecutado);
        ASSERT_EQ(guion.boxes().size(), 1u);
        EXPECT_EQ(guion.boxes()[0].text, k.mensaje);
        EXPECT_EQ(guion.boxes()[0].title, "Error");
        EXPECT_TRUE(tablasZ().empty());
        tx.rollback();
    }
    ui::modalDialogs() = {};
}

TEST_F(BalanceGeneralFebrero, AGroupBeyondTheFifthWithinTheStatementIsPrintedOnTheRight) {
    // Group 6 (accounts 60 to 69) closes the statement: its accounts enter the result and print.
    s.BaseEmpresa.execute("UPDATE xCtbBalance SET Nombre = 'Capital' WHERE Nombre = 'Patrimonio'");
    // The old Patrimonio group was renamed just before, so that only group 6 carries the name that
    // closes the statement.
    s.BaseEmpresa.execute("UPDATE xCtbBalance SET Nombre = 'Patrimonio' WHERE Id = 6");
    plugins::frmRBGeneral d(parametros("Formato_3_1"));
    plugins::balance::ConstructorBalance c(d.Sesion(), d.Tablas(), d.GestorBases());
    // The default options build the two-column sheet in national currency, for the session's
    // period.
    plugins::balance::Opciones o;
    c.Construir(o);
    auto q = s.BaseTrabajo.prepare("SELECT Saldo1, Saldo3 FROM " + db::quoteName(d.Tablas().balanceT) + " ORDER BY IdReg DESC LIMIT 1");
    ASSERT_TRUE(q.step());
    // 1,500.00 and the merchandise of March (6011, 50.00 ME) in its inventory account 20111.
    const Currency total = U(1500) + *Currency::parse("188.85");
    EXPECT_EQ(q.columnCurrency(0), total);
    EXPECT_EQ(q.columnCurrency(1), total);
    // The result stays at 500.00 although the expense of 100.00 is posted, because class 6 now
    // prints by itself. The right side adds up as 1,000.00 capital, 288.85 owed on 4212 and 500.00
    // result, less the 100.00 of account 63: 1,688.85.
    EXPECT_EQ(saldo(d.Tablas().general, "89", 1), U(500));
    // Cuenta2 is the account of the right half; the query has a value only if a row with 63 was
    // printed there.
    EXPECT_TRUE(s.BaseTrabajo.scalar("SELECT 1 FROM " + db::quoteName(d.Tablas().balanceT) + " WHERE Cuenta2 = '63'"));
}

// The posted year: in every model and level the halves balance, and the annual columns add up
// to the balance at the end of December.
class BalanceGeneralAnio : public test::EmpresaContable {
protected:
    std::string mes() const override { return "13"; }
};

// Compares two builds of the same year, account by account: the balance accumulated to December
// from the horizontal model, and the thirteen separate movements of the annual one.
TEST_F(BalanceGeneralAnio, TheHalvesBalanceAndTheAnnualColumnsAddUpToDecember) {
    common::ParametrosdeSesion p = shell::ParametrosPlugin(s, *app::BuscarComando("Formato_3_1"), nullptr);
    plugins::frmRBGeneral d(p);
    plugins::balance::ConstructorBalance c(d.Sesion(), d.Tablas(), d.GestorBases());
    const auto& t = d.Tablas();
    for (int nivel : {0, 2, 3, 5, 7})
        for (bool extranjera : {false, true}) {
            SCOPED_TRACE(testing::Message() << "nivel " << nivel << " ME " << extranjera);
            plugins::balance::Opciones o;
            o.nivel = nivel;
            o.extranjera = extranjera;
            o.modelo = Modelo::Horizontal;
            c.Construir(o);
            // The December balances are copied out of the general table because the annual build
            // fills that same table again.
            std::map<std::string, Currency> diciembre;
            {
                auto q = s.BaseTrabajo.prepare("SELECT Cuenta, Saldo1 FROM " + db::quoteName(t.general));
                while (q.step()) diciembre[q.columnText(0)] = q.columnCurrency(1);
            }
            auto q = s.BaseTrabajo.prepare("SELECT Saldo1, Saldo2, Saldo3, Saldo4 FROM " + db::quoteName(t.balanceT) + " ORDER BY IdReg DESC LIMIT 1");
            ASSERT_TRUE(q.step());
            EXPECT_EQ(q.columnCurrency(0), q.columnCurrency(2));
            EXPECT_EQ(q.columnCurrency(1), q.columnCurrency(3));
            EXPECT_NE(q.columnCurrency(0), Currency());
            o.modelo = Modelo::Anual;
            c.Construir(o);
            // Thirteen columns: the opening and twelve months. The sum is an expression over
            // stored integers, so it is read as an integer and turned into an amount with fromRaw.
            auto a = s.BaseTrabajo.prepare("SELECT Cuenta, Saldo1 + Saldo2 + Saldo3 + Saldo4 + Saldo5 + Saldo6 + Saldo7 + Saldo8 + "
                                           "Saldo9 + Saldo10 + Saldo11 + Saldo12 + Saldo13 FROM " + db::quoteName(t.general));
            int filas = 0;
            while (a.step()) {
                ++filas;
                // Looking up an account that December did not have adds it to the map with zero,
                // so its months must cancel out.
                EXPECT_EQ(Currency::fromRaw(a.columnInt(1)), diciembre[a.columnText(0)]) << a.columnText(0);
            }
            // The counts differ when the annual build leaves out an account that December has, or
            // lists one twice.
            EXPECT_EQ(filas, static_cast<int>(diciembre.size()));
        }
}

} // namespace
