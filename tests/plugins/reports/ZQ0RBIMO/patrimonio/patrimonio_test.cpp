// The statement of changes in equity on a small posted company (equity of 1,000 in account 50, a
// profit of 300): the opening row, the year's result on "891"/"892", line sums and signs, the
// processing period 01, the refusal without a layout, the definition laid out; the layout window
// (a failed save keeps its rows and stays open, an unknown account refused once, a deletion saved
// on a change of line) and the structure check that does not seed an emptied layout again.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <cstdlib>

#include "ZQ0ARCDB/Archivodb.h"
#include "ZQ0RBIMO/ConfiguracionPatrimonio.h"
#include "ZQ0RBIMO/Constructores.h"
#include "ZQ0RBIMO/DisenoPatrimonio.h"
#include "fixtures/empresa_contable.h"
#include "report/reporte.h"
#include "report/salida.h"
#include "session/ParametrosSesion.h"
#include "ui_ConfiguracionPatrimonio.h"

using namespace vorlan;
using db::Currency;
namespace libros = plugins::libros;

namespace {

Currency U(long long unidades) { return Currency::fromUnits(unidades); }

// Opening Dr 101 / Cr 5011 1,000.00; a sale in January Dr 1212 / Cr 70121 300.00.
class Patrimonio : public test::EmpresaPrueba {
protected:
    // Virtual so that a derived fixture can choose the period its tests work in. SetUp runs after
    // construction, so the override is the one it calls. Periods run one ahead of the calendar
    // month: "01" is the opening, "02" January, and so "05" is April.
    virtual std::string mes() const { return "05"; }

    void SetUp() override {
        s.ClaveBase = "qzk";
        s.FechaTrabajo = "31-03-2024";
        s.DerechosUsuario[vouchers::kFilaDerechos].fill(1);
        abrirEmpresa("05", "empresa-patrimonio", [](shell::Sesion& t) {
            t.DerechosUsuario[vouchers::kFilaDerechos].fill(1);
            // Collects the messages raised while the vouchers are posted; a refused posting would
            // show here and not only in the tests' later figures.
            ui::ScriptedMessages mensajes;
            {
                // The braces end the transaction's life before the first voucher is posted.
                auto tx = t.BaseEmpresa.transaction();
                test::contable::Maestros(t);
                tx.commit();
            }
            test::contable::Asentador a(t);
            using V = std::vector<vouchers::EntradaLinea>;
            a.periodo("01");
            a.dia(1);
            // A failed ASSERT in here returns from the lambda alone, not from SetUp. That is why
            // SetUp asks HasFatalFailure() after the call.
            ASSERT_TRUE(a.voucher("900", "000001", V{a.linea("101", "1000.00", "0"), a.linea("5011", "0", "1000.00")}));
            a.periodo("02");
            a.dia(10);
            ASSERT_TRUE(a.voucher("700", "000001",
                                  V{a.documento("1212", "300.00", "0", test::contable::kCliente, "01", "F001", "00000500"),
                                    a.documento("70121", "0", "300.00", test::contable::kCliente, "01", "F001", "00000500")}));
            // The streamed front() is evaluated only when the expectation fails, that is when
            // there is a text, so the empty list is never read.
            EXPECT_TRUE(mensajes.texts().empty()) << mensajes.texts().front();
        });
        if (HasFatalFailure()) return;
        // The vouchers are posted with "05" open; a fixture of another period opens the company
        // again in its own. This must come before p is built, because p and the table names are
        // derived from the session.
        if (mes() != "05") abrir(s, tmp.path(), mes());
        if (HasFatalFailure()) return;
        s.NombreEmpresa = "Empresa de Prueba";
        s.RucEmpresa = std::string("RUC: ") + test::kEmpresa;
        p = shell::ParametrosSesion(s, nullptr);
        tablas = libros::InitLegalBookTableNames(p);
    }

    // Replaces the layout's account rows: code, then (column from 1, account, sign) triples.
    struct Celda {
        int columna;
        const char* cuenta;
        const char* signo;
    };
    // Each pair makes one PatCue row, so a code given twice makes two rows of the same line. An
    // empty list just empties the table. The titles and names in PatTit and PatNom stay as they
    // are.
    void Cuentas(const std::vector<std::pair<std::string, std::vector<Celda>>>& filas) {
        s.BaseEmpresa.execute("DELETE FROM PatCue");
        for (const auto& [codigo, celdas] : filas) {
            s.BaseEmpresa.execute("INSERT INTO PatCue (Codigo) VALUES (?1)", {db::Value(codigo)});
            // The code may repeat, so the row is addressed by its own id. The updates below leave
            // the last insert id alone, but the next INSERT replaces it, so it is read here.
            const auto id = s.BaseEmpresa.lastInsertId();
            // Column names cannot be bound and are put together as text, while the values are
            // bound: {9, "101", " -"} sets Cuenta9 to "101" and Signo9 to " -", blank included.
            for (const auto& c : celdas)
                s.BaseEmpresa.execute("UPDATE PatCue SET Cuenta" + std::to_string(c.columna) + " = ?1, Signo" +
                                          std::to_string(c.columna) + " = ?2 WHERE IdReg = ?3",
                                      {db::Value(c.cuenta), db::Value(c.signo), db::Value(id)});
        }
    }

    // The work table gets a fixed name, so that Filas() can read what was built. A refusal comes
    // out as an exception, which is left to the caller.
    libros::Preparacion Construir(bool extranjera = false) {
        libros::ContextoLibro c{p, gestor, tablas, {}};
        c.trabajo[0] = "Z3191";
        c.extranjera = extranjera;
        return libros::PrepararFormato3_19(c);
    }

    struct Fila {
        std::string codigo, nombre;
        std::vector<Currency> columnas;   // twelve, then the total
    };
    std::vector<Fila> Filas() {
        std::vector<Fila> r;
        std::string sql = "SELECT Codigo, Nombre";
        for (int k = 1; k <= 12; ++k) sql += ", Columna" + std::to_string(k);
        // A blank code sorts before "01", which puts the opening row first; IdReg settles the
        // order of rows with equal codes.
        auto q = s.BaseTrabajo.prepare(sql + ", Total FROM Z3191 ORDER BY Codigo, IdReg");
        while (q.step()) {
            Fila f{q.columnText(0), q.columnText(1), {}};
            // Query columns 0 and 1 are the code and the name, so Columna1 is at 2 and Total at
            // 14. In the result columnas[k] holds Columna k+1, and columnas[12] the total.
            for (int k = 0; k <= 12; ++k) f.columnas.push_back(q.columnCurrency(2 + k));
            r.push_back(f);
        }
        return r;
    }

    common::ParametrosdeSesion p;
    libros::TablasLibro tablas;
    plugins::Archivodb gestor;
    ui::ScriptedMessages msgs;
};

// Works in the opening period "01": the sale is in the database too, but it was posted in "02" and
// lies after the period.
class PatrimonioEnero : public Patrimonio {
protected:
    std::string mes() const override { return "01"; }
};

// Needs the thirteen values that Filas() reads for a row. The total is checked against the row's
// own columns, whatever their amounts.
void TotalEsLaSuma(const std::vector<Currency>& c) {
    Currency suma;
    for (int k = 0; k < 12; ++k) suma += c[static_cast<std::size_t>(k)];
    EXPECT_EQ(c[12], suma);
}

TEST_F(Patrimonio, OpeningRowLinesAndTheYearsResult) {
    Cuentas({{"01", {{1, "50", "+"}, {10, "891", "+"}, {11, "892", "+"}}},
             {"02", {{2, "70", "-"}, {4, "891", "-"}, {5, "", "-"}}},
             // Two rows of one line: an adding and a subtracting row cancel out, in the opening too.
             {"03", {{3, "50", "+"}}},
             {"03", {{3, "50", "-"}, {9, "101", " -"}}}});
    s.BaseEmpresa.execute("INSERT INTO PatNom (Codigo, Nombre) VALUES ('02', '02. Dividendos'), ('03', 'xyz')");
    const auto prep = Construir();
    EXPECT_EQ(prep.archivo, "Formato3_19.rpt");
    EXPECT_EQ(prep.orientacion, 1);
    ASSERT_EQ(prep.tablas.size(), 1u);
    EXPECT_EQ(prep.tablas[0], (std::pair<std::string, std::string>{"xCtb", "Z3191"}));
    // The opening row and one row for each of the codes 01, 02 and 03; the two account rows of 03
    // are merged into one.
    EXPECT_EQ(prep.registros, 4);

    const auto f = Filas();
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(f[0].codigo, "  ");
    EXPECT_EQ(f[0].nombre, "Saldo Inicial");
    // Balances are debits less credits: 0 - 1,000 = -1,000, kept as it is by the sign "+".
    EXPECT_EQ(f[0].columnas[0], U(-1000));       // the equity's opening credit balance
    EXPECT_EQ(f[0].columnas[2], Currency());     // 50 added and subtracted
    EXPECT_EQ(f[0].columnas[8], U(1000));        // " -" adds: only "-" subtracts
    EXPECT_EQ(f[0].columnas[9], Currency());     // "891" read as an account there
    EXPECT_EQ(f[1].codigo, "01");
    EXPECT_EQ(f[1].nombre, "Variaciones del ejercicio");
    EXPECT_EQ(f[1].columnas[0], Currency());     // no movement of 50 after the opening
    EXPECT_EQ(f[1].columnas[9], U(300));         // "891": the profit
    EXPECT_EQ(f[1].columnas[10], Currency());    // "892": no loss
    EXPECT_EQ(f[2].nombre, "Dividendos");
    EXPECT_EQ(f[2].columnas[1], U(300));         // the sales' credit, turned around
    // The profit of 300 under the sign "-".
    EXPECT_EQ(f[2].columnas[3], U(-300));
    // A sign beside an empty account selects nothing.
    EXPECT_EQ(f[2].columnas[4], Currency());
    EXPECT_EQ(f[3].nombre, "");                  // four characters or fewer leave no name
    EXPECT_EQ(f[3].columnas[2], Currency());
    EXPECT_EQ(f[3].columnas[8], Currency());     // 101 did not move after the opening
    for (const auto& fila : f) TotalEsLaSuma(fila.columnas);
}

TEST_F(Patrimonio, HeadingValuesThenTheTitlesOfEachTitleRow) {
    Cuentas({{"01", {{1, "50", "+"}}}});
    s.BaseEmpresa.execute("INSERT INTO PatTit (Codigo, Titulo1, Titulo12) VALUES ('2 ', 'Segunda', 'Ultima')");
    const auto prep = Construir(true);
    // Five heading values, then twelve for each of the two title rows: the one the company already
    // has and the one inserted above. Titles left unset still take their place, so the positions
    // are fixed: 5 to 16 for the first row, 17 to 28 for the second.
    ASSERT_EQ(prep.parametros.size(), 5u + 24u);
    const std::vector<std::string> nombres = {"CIA", "MESANO", "USER", "MONEDA", "RUC", "TIT11"};
    for (std::size_t i = 0; i < nombres.size(); ++i) EXPECT_EQ(prep.parametros[i].nombre, nombres[i]);
    EXPECT_EQ(prep.parametros[1].valor.toText(), "PERIODO 2024");
    EXPECT_EQ(prep.parametros[3].valor.toText(), "Moneda Extranjera");
    EXPECT_EQ(prep.parametros[4].valor.toText(), std::string("RUC: ") + test::kEmpresa);
    EXPECT_EQ(prep.parametros[5].valor.toText(), "Capital");
    // Title row 1, column 12. The row's code "2 " loses its blank in the same way to give "TIT21".
    EXPECT_EQ(prep.parametros[16].nombre, "TIT112");
    EXPECT_EQ(prep.parametros[17].nombre, "TIT21");
    EXPECT_EQ(prep.parametros[17].valor.toText(), "Segunda");
    EXPECT_EQ(prep.parametros[28].valor.toText(), "Ultima");
    for (const auto& v : prep.parametros) EXPECT_EQ(v.tipo, 4);
}

TEST_F(PatrimonioEnero, TheOpeningPeriodHasNoMovementNorResult) {
    Cuentas({{"01", {{1, "50", "+"}, {10, "891", "+"}, {11, "892", "+"}, {2, "70", "+"}}}});
    Construir();
    const auto f = Filas();
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].columnas[0], U(-1000));
    EXPECT_EQ(f[0].columnas[12], U(-1000));
    // The line keeps its row even though nothing moved; its twelve columns and its total are zero.
    for (const auto& v : f[1].columnas) EXPECT_EQ(v, Currency());
}

TEST_F(Patrimonio, WithoutAccountRowsNothingIsBuilt) {
    Cuentas({});
    s.BaseTrabajo.execute("CREATE TABLE Z3191 (Codigo TEXT)");
    s.BaseTrabajo.execute("INSERT INTO Z3191 VALUES ('x')");
    try {
        Construir();
        // FAIL() returns from the test instead of throwing, so the catch below does not take it
        // for the refusal.
        FAIL() << "built without a layout";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "No existe configuración del Reporte...");
    }
    EXPECT_EQ(s.BaseTrabajo.scalar("SELECT Codigo FROM Z3191")->toText(), "x");
}

TEST_F(Patrimonio, TheDefinitionLaysOutTheRowsAndTheirTotals) {
    Cuentas({{"01", {{1, "50", "+"}, {10, "891", "+"}}}});
    const auto prep = Construir();
    for (const char* carpeta : {"Report Files", "Text Files"}) {
        auto r = report::Reporte::Abrir(std::filesystem::path(VORLAN_SOURCE_DIR) / "resources" / "reports" / carpeta /
                                        prep.archivo);
        // Points the definition's table "xCtb" at the work database and at the table just built.
        r->FijarUbicacion(r->IndiceTabla("xCtb"), s.BaseTrabajo.path(), prep.tablas[0].second);
        // Parameters are numbered from 1 in the report and from 0 in the list. The loop stops at
        // the shorter of the two, since a definition may declare fewer values than the preparer
        // hands over.
        for (std::size_t i = 0; i < prep.parametros.size() && static_cast<int>(i) < r->CantidadParametros(); ++i)
            r->AgregarValorParametro(static_cast<int>(i) + 1, prep.parametros[i].valor);
        r->Orientacion(2);
        const auto doc = r->Ejecutar();
        ASSERT_EQ(doc.paginas.size(), 1u);
        std::string todo;
        for (const auto& fila : doc.filas)
            for (const auto& c : fila) todo += c.texto + "|";
        // "-700.00" is the total of neither row: it is -1,000 + 300, so it proves that the final
        // balances were summed.
        for (const char* t : {"Saldo Inicial", "Variaciones del ejercicio", "-1,000.00", "300.00", "-700.00", "Capital",
                              "SALDOS FINALES", "PERIODO 2024"})
            EXPECT_NE(todo.find(t), std::string::npos) << carpeta << ": " << t;
        if (const char* captura = std::getenv("VORLAN_CAPTURA"))
            report::ImagenPagina(doc, 0, 110).save(QString::fromUtf8(captura) + QStringLiteral(".pagina.png"));
    }
}

// The window over the company: line 01 with two account rows, line 02 with one.
class Ventana : public Patrimonio {
protected:
    void SetUp() override {
        Patrimonio::SetUp();
        if (HasFatalFailure()) return;
        // The layout has to be in the tables before the window is built, because the window loads
        // the first line when it opens.
        Cuentas({{"01", {{1, "50", "-"}}}, {"01", {{2, "101", "+"}}}, {"02", {{3, "1212", "+"}}}});
        s.BaseEmpresa.execute("INSERT INTO PatNom (Codigo, Nombre) VALUES ('02', "
                              "'02. Una línea con un nombre bastante más largo que treinta')");
        v = std::make_unique<libros::ConfiguracionPatrimonio>(p, nullptr);
        v->show();
        // Drops what was said while opening, so that each test counts its own messages.
        msgs.clear();
    }
    // The window goes before the session and the databases it works on. When SetUp gave up early v
    // is null, and the reset does nothing.
    void TearDown() override { v.reset(); }

    // Reads the company database and not the grid, so it tells what was really saved: the accounts
    // row by row, then by column, without the empty ones.
    std::vector<std::string> CuentasDe(const std::string& codigo) {
        std::vector<std::string> r;
        for (const auto& f : libros::LeerCuentasPatrimonio(s.BaseEmpresa, &codigo))
            for (const auto& c : f.cuenta)
                if (!c.empty()) r.push_back(c);
        return r;
    }
    // The accounts and signs alternate in the grid: account k, from 0, is in column 2k and its
    // sign in 2k + 1. Column 4 is thus the third account, and column 6 the fourth.
    QTableWidget& Grilla() { return *v->ui().TDBGrid2; }

    std::unique_ptr<libros::ConfiguracionPatrimonio> v;
};

TEST_F(Ventana, ListsTheLinesAndLoadsTheFirst) {
    auto& u = v->ui();
    ASSERT_EQ(u.cmbCuentas->count(), 2);
    // The list shows at most thirty characters and then "...", which is added even to this name of
    // 29. The next one is cut after "ba", its thirtieth character, with "í" counting as one. The
    // label keeps the full name.
    EXPECT_EQ(u.cmbCuentas->itemText(0).toStdString(), "01. Variaciones del ejercicio...");
    EXPECT_EQ(u.cmbCuentas->itemText(1).toStdString(), "02. Una línea con un nombre ba...");
    EXPECT_EQ(u.lblDetalle->text().toStdString(), "01. Variaciones del ejercicio");
    EXPECT_EQ(Grilla().rowCount(), 3);   // two rows and the one to type a new row in
    EXPECT_EQ(Grilla().item(0, 0)->text().toStdString(), "50");
    EXPECT_EQ(Grilla().item(0, 1)->text().toStdString(), "-");
    EXPECT_EQ(u.TDBGrid1->rowCount(), 1);
    EXPECT_EQ(u.TDBGrid1->item(0, 0)->text().toStdString(), "Capital");
    if (const char* captura = std::getenv("VORLAN_CAPTURA")) v->grab().save(captura);
}

TEST_F(Ventana, AFailedSaveKeepsTheRowsAndTheWindow) {
    // Typing in the blank last row makes it a real one, and a new blank row follows it.
    Grilla().item(2, 4)->setText("1212");
    ASSERT_EQ(Grilla().rowCount(), 4);
    EXPECT_EQ(Grilla().item(2, 5)->text().toStdString(), "+");   // a blank sign becomes "+"
    v->ui().TDBGrid1->item(0, 0)->setText("Capital social");
    s.BaseEmpresa.execute("CREATE TRIGGER falla BEFORE INSERT ON PatCue BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    v->ui().cmdStandard_1->click();
    ASSERT_EQ(msgs.boxes().size(), 1u);
    EXPECT_EQ(msgs.boxes()[0].title, "Error");
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(Grilla().rowCount(), 4);
    // The save is all or nothing: neither the accounts nor the title changed in the same window
    // may reach the database when one insert fails.
    EXPECT_EQ(CuentasDe("01"), (std::vector<std::string>{"50", "101"}));
    EXPECT_EQ(libros::LeerTitulosPatrimonio(s.BaseEmpresa)[0].titulo[0], "Capital");

    // Once the fault is gone the same rows are saved and the window closes.
    s.BaseEmpresa.execute("DROP TRIGGER falla");
    v->ui().cmdStandard_1->click();
    EXPECT_EQ(v->result(), QDialog::Accepted);
    EXPECT_EQ(CuentasDe("01"), (std::vector<std::string>{"50", "101", "1212"}));
    EXPECT_EQ(CuentasDe("02"), (std::vector<std::string>{"1212"}));
    EXPECT_EQ(libros::LeerTitulosPatrimonio(s.BaseEmpresa)[0].titulo[0], "Capital social");
}

TEST_F(Ventana, AnUnknownAccountIsRefusedOnce) {
    Grilla().item(0, 2)->setText("9999999");
    // The window empties the refused cell itself, which is one more change of the cell; that
    // change must not bring a second message.
    EXPECT_EQ(msgs.texts(), (std::vector<std::string>{"Cuenta No encontrada."}));
    EXPECT_EQ(Grilla().item(0, 2)->text().toStdString(), "");
    EXPECT_EQ(Grilla().currentRow(), 0);
    EXPECT_EQ(Grilla().currentColumn(), 2);
    // A refused entry does not count as a change, so it causes no save when the line is left.
    EXPECT_FALSE(v->Diseno().modificado);
    // Any account of the chart is taken, whatever its level.
    Grilla().item(0, 2)->setText("10");
    EXPECT_EQ(msgs.texts().size(), 1u);
    EXPECT_EQ(v->Diseno().cuentas[0].cuenta[1], "10");
}

TEST_F(Ventana, ChangesOfTheLineAreSavedWhenAnotherLineIsChosen) {
    // A deletion alone is a change.
    Grilla().setCurrentCell(0, 0);
    Grilla().selectRow(0);
    v->EliminarFilas();
    // Choosing another line first saves the one on screen and then loads the new one.
    v->ui().cmbCuentas->setCurrentIndex(1);
    EXPECT_TRUE(msgs.boxes().empty());
    EXPECT_EQ(CuentasDe("01"), (std::vector<std::string>{"101"}));
    EXPECT_EQ(Grilla().item(0, 4)->text().toStdString(), "1212");
    // Without a change nothing is written; "&Salir" keeps nothing.
    s.BaseEmpresa.execute("CREATE TRIGGER falla BEFORE DELETE ON PatCue BEGIN SELECT RAISE(ABORT, 'no'); END");
    // With the trigger in place, a save that deletes the line's rows would end in an error box; no
    // box means that the unchanged line was not written.
    v->ui().cmbCuentas->setCurrentIndex(0);
    EXPECT_TRUE(msgs.boxes().empty());
    Grilla().item(0, 0)->setText("1212");
    v->ui().cmdStandard_0->click();
    EXPECT_EQ(v->result(), QDialog::Rejected);
    EXPECT_EQ(CuentasDe("01"), (std::vector<std::string>{"101"}));
}

TEST_F(Ventana, AFailedSaveOnAChangeOfLineKeepsTheLine) {
    Grilla().item(0, 0)->setText("101");
    s.BaseEmpresa.execute("CREATE TRIGGER falla BEFORE INSERT ON PatCue BEGIN SELECT RAISE(ABORT, 'no'); END");
    v->ui().cmbCuentas->setCurrentIndex(1);
    EXPECT_EQ(msgs.boxes().size(), 1u);
    // The list returns to the line whose save failed. Going back is itself a change of selection,
    // yet it must neither try a second save nor load the old rows over the typed "101".
    EXPECT_EQ(v->ui().cmbCuentas->currentIndex(), 0);
    EXPECT_EQ(v->Diseno().Cargado(), 0);
    EXPECT_EQ(Grilla().item(0, 0)->text().toStdString(), "101");
    EXPECT_EQ(CuentasDe("01"), (std::vector<std::string>{"50", "101"}));
}

TEST_F(Ventana, TheAccountListGivesTheCellItsCode) {
    Grilla().setCurrentCell(2, 6);
    Grilla().editItem(Grilla().item(2, 6));
    auto* editor = Grilla().viewport()->findChild<QComboBox*>();
    ASSERT_TRUE(editor);
    ASSERT_GT(editor->count(), 100);
    editor->setCurrentIndex(editor->findText("1212", Qt::MatchStartsWith));
    // The two blanks after the code prove that the entry is 1212 itself and not a longer account
    // beginning with it. Were nothing found, the text would be empty and the check would fail.
    EXPECT_NE(editor->currentText().toStdString().find("1212  "), std::string::npos);
    // Hands the choice over as the grid does when editing ends. The cell must receive the code
    // alone, without the rest of the entry's text.
    Grilla().itemDelegateForColumn(6)->setModelData(editor, Grilla().model(), Grilla().model()->index(2, 6));
    EXPECT_TRUE(msgs.boxes().empty());
    ASSERT_EQ(v->Diseno().cuentas.size(), 3u);
    EXPECT_EQ(v->Diseno().cuentas[2].cuenta[3], "1212");
    EXPECT_EQ(v->Diseno().cuentas[2].signo[3], "+");
}

// The structure check seeds the default layout only when it makes the tables.
TEST_F(Patrimonio, AnEmptiedLayoutStaysEmptyWhenThePeriodIsOpenedAgain) {
    // SetUp lays out no accounts in this fixture, so the one row is the default made with the
    // tables.
    EXPECT_EQ(s.BaseEmpresa.scalar("SELECT COUNT(*) FROM PatCue")->toInt(), 1);
    s.BaseEmpresa.execute("DELETE FROM PatCue");
    s.BaseEmpresa.execute("DELETE FROM PatTit");
    // Opening the same company again runs the structure check over tables that exist but are
    // empty.
    abrir(s, tmp.path(), "05");
    EXPECT_EQ(s.BaseEmpresa.scalar("SELECT COUNT(*) FROM PatCue")->toInt(), 0);
    EXPECT_EQ(s.BaseEmpresa.scalar("SELECT COUNT(*) FROM PatTit")->toInt(), 0);
    // A company whose tables are missing gets them with the default rows.
    s.BaseEmpresa.execute("DROP TABLE PatCue");
    abrir(s, tmp.path(), "05");
    EXPECT_EQ(s.BaseEmpresa.scalar("SELECT COUNT(*) FROM PatCue")->toInt(), 1);
}

} // namespace
