// The profit and loss statement: the sign rule, the builder's columns, totals and emphasis on a
// small posted company (periods 01, 03, 13 and 14, month and every month, levels), an empty or
// one-line format, the dialog's titles and configure right by command, and both definitions laid out.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>
#include <cstdlib>

#include "Controles.h"
#include "otra_estacion.h"
#include "reports/ZQ0RBGEN/empresa_balance.h"
#include "ZQ0RGAPE/GanyPerdidas.h"
#include "ZQ0RGAPE/RGanyPerdidas.h"
#include "ZQ0RGAPE/frmRGanyPerdidas.h"
#include "ZQ0VWRPT/ViewReport.h"
#include "report/reporte.h"
#include "report/salida.h"
#include "ui_frmRGanyPerdidas.h"

using namespace vorlan;
using db::Currency;
using plugins::ganyper::AplicarSigno;

namespace {

// Expected amounts are written in whole units and compared as Currency, so the checks are exact
// and no floating point is involved.
Currency U(long long unidades) { return Currency::fromUnits(unidades); }

TEST(SignoGanyPer, EachClassUnderEachSign) {
    struct Caso {
        const char* cuenta;
        const char* signo;
        long long x, esperado;
    };
    // Accounts starting with 6 or 9 are negated by "-" and those starting with 7 by "+"; another
    // sign, even an empty one, leaves them as they are. 88 and 89 differ: 89 under "-" ends at -40
    // whether it came in as 40 or as -40, so the sign fixes the result instead of flipping it.
    // Accounts in 1 and 5 keep their amount under the signs tried here.
    const Caso casos[] = {
        {"63111", "-", 100, -100}, {"63111", "+", 100, 100}, {"63111", "", 100, 100},  {"94", "-", 100, -100},
        {"70121", "+", -300, 300}, {"70121", "-", -300, -300}, {"70121", "0", -300, -300},
        {"89", "-", 40, -40},      {"89", "-", -40, -40},     {"88", "+", -40, 40},    {"88", "0", -40, -40},
        {"101", "-", 100, 100},    {"50", "+", -100, -100},
    };
    for (const auto& c : casos)
        EXPECT_EQ(AplicarSigno(c.cuenta, c.signo, U(c.x)), U(c.esperado)) << c.cuenta << " " << c.signo << " " << c.x;
}

// Tests write format lines into the company base, build the statement into the dialog's work table
// and read that table back, so what they check is the stored rows and not a value handed over by
// the builder.
class GanyPerdidas : public test::EmpresaBalance {
protected:
    // Period 01 is the opening, so "03" puts February in process; the expected titles and the last
    // month that carries amounts follow from that.
    void SetUp() override { abrirBalance("03"); }

    // One line of a statement format. An empty cuenta makes it a total line; otherwise cuenta is
    // the account prefix whose rows the line lists.
    struct Linea {
        std::int64_t orden;
        std::string rubros, cuenta, signo;
    };
    // Deletes the code's existing lines first, so the statement holds just the lines given and a
    // second call replaces the first. An empty list leaves the code without lines, which is how
    // the empty format is set up.
    void formato(const std::string& codigo, const std::vector<Linea>& lineas) {
        s.BaseEmpresa.execute("DELETE FROM Formatos WHERE Codigo = ?1", {db::Value(codigo)});
        for (const auto& l : lineas)
            s.BaseEmpresa.execute("INSERT INTO Formatos (Codigo, Orden, Grupo, Rubros, Cuenta, Signo) VALUES (?1, ?2, 'G', ?3, ?4, ?5)",
                                  {db::Value(codigo), db::Value(static_cast<long long>(l.orden)), db::Value(l.rubros),
                                   db::Value(l.cuenta), db::Value(l.signo)});
    }
    // A written row. When every month is asked for, montos[0] to montos[11] are January to
    // December; for a single month, montos[0] is that month. In both, montos[12] is the
    // accumulated amount, opening included. inferior is 0 for no rule, 1 for a single one and 2
    // for the double one under the result.
    struct Fila {
        std::string rubros, cuenta;
        std::int64_t orden;
        std::vector<Currency> montos;   // Monto1..Monto13
        int bold, inferior;
    };
    std::vector<Fila> filas(const std::string& tabla) {
        std::string sql = "SELECT Rubros, Cuenta, Orden, Bold1, Inferior1";
        for (int k = 1; k <= 13; ++k) sql += ", Monto" + std::to_string(k);
        // A format line can write several rows under one Orden, one per account level, so rowid
        // breaks the tie and keeps them in the order they were inserted.
        auto q = s.BaseTrabajo.prepare(sql + " FROM " + db::quoteName(tabla) + " ORDER BY Orden, rowid");
        std::vector<Fila> r;
        while (q.step()) {
            Fila f{q.columnText(0), q.columnText(1), q.columnInt(2), {}, static_cast<int>(q.columnInt(3)), static_cast<int>(q.columnInt(4))};
            // The first five columns of the query are the texts, the order and the emphasis, so
            // the amounts start at column 5; a column added before them must move this offset.
            for (int k = 0; k < 13; ++k) f.montos.push_back(q.columnCurrency(5 + k));
            r.push_back(f);
        }
        return r;
    }
    // Gives the first row with that account and order, or null if there is none. Both are needed:
    // 6311 can appear under the line for 63 and under its own, and total rows share the empty
    // account. The pointer goes into the vector passed, so a result from a temporary is good only
    // within the same expression.
    const Fila* fila(const std::vector<Fila>& f, const std::string& cuenta, std::int64_t orden) {
        for (const auto& x : f)
            if (x.cuenta == cuenta && x.orden == orden) return &x;
        return nullptr;
    }
};

TEST_F(GanyPerdidas, TotalsFollowTheSignsAndOnlyTheLinesShortestRowsFeedThem) {
    // The line for 6311 repeats an account already covered by the one for 63, to show that each
    // line feeds the totals on its own, from its shortest row.
    formato("001", {{100, "Ventas", "70", "+"}, {200, "UTILIDAD BRUTA", "", "-"}, {300, "Gastos", "63", "-"},
                    {400, "Transporte", "6311", "-"}, {500, "RESULTADO", "", "+"}});
    auto p = parametros("Formato_3_20");
    plugins::frmRGanyPerdidas d(p);
    plugins::ganyper::ConstructorGanyPer c(d.Sesion(), d.Tabla(), d.GestorBases());
    plugins::ganyper::Opciones o;
    o.todos = true;
    // Level 0 writes the accounts of every length; a positive level, such as the 2 used further
    // down, leaves out the longer ones.
    o.nivel = 0;
    const auto prep = c.Construir("001", "Función", o);
    const auto f = filas(d.Tabla());
    // 70 and its three levels below, each written; only the two-digit row feeds the totals.
    const Fila* ventas = fila(f, "70", 100);
    ASSERT_TRUE(ventas);
    EXPECT_EQ(ventas->rubros, "Ventas");
    EXPECT_EQ(ventas->montos[0], U(500));   // January
    EXPECT_EQ(ventas->montos[12], U(500));
    const Fila* v5 = fila(f, "70121", 100);
    ASSERT_TRUE(v5);
    EXPECT_EQ(v5->montos[0], U(500));
    EXPECT_NE(v5->rubros, "Ventas");   // the chart's name for a longer account
    // The total with "-" turns the running totals round for the lines below.
    const Fila* bruta = fila(f, "", 200);
    ASSERT_TRUE(bruta);
    EXPECT_EQ(bruta->rubros, "          UTILIDAD BRUTA");
    EXPECT_EQ(bruta->montos[0], U(-500));
    EXPECT_EQ(bruta->bold, 1);
    EXPECT_EQ(bruta->inferior, 1);
    // A total line writes a second, blank-account row at its order plus one, so format orders need
    // a gap after a total.
    EXPECT_TRUE(fila(f, "", 201));   // its spacer
    // 63 (February, period 3) and the four-digit line 6311: each adds its 100 once.
    ASSERT_TRUE(fila(f, "6311", 400));
    EXPECT_EQ(fila(f, "6311", 400)->montos[1], U(-100));
    EXPECT_EQ(fila(f, "63111", 400)->montos[1], U(-100));
    // January: sales of 500 became -500 at the "-" total and nothing follows, so -500. February:
    // -100 from the 63 line and -100 from the 6311 line, so -200. The accumulated column is their
    // sum, -700.
    const Fila* resultado = fila(f, "", 500);
    ASSERT_TRUE(resultado);
    EXPECT_EQ(resultado->montos[0], U(-500));
    EXPECT_EQ(resultado->montos[1], U(-200));
    EXPECT_EQ(resultado->montos[12], U(-700));
    EXPECT_EQ(resultado->inferior, 2);   // the result, ruled twice
    EXPECT_EQ(prep.archivo, "EstGanyPer.rpt");
    EXPECT_EQ(prep.orientacion, 1);
    EXPECT_EQ(prep.parametros[1].valor.toText(), "POR FUNCIÓN 2024");
    EXPECT_EQ(prep.registros, static_cast<std::int32_t>(f.size()));

    // At the two-digit level a four-digit line writes nothing.
    o.nivel = 2;
    c.Construir("001", "Función", o);
    const auto g = filas(d.Tabla());
    EXPECT_FALSE(fila(g, "6311", 400));
    EXPECT_EQ(fila(g, "", 500)->montos[12], U(-600));
}

TEST_F(GanyPerdidas, PeriodColumnsAtTheOpeningDecemberAndTheClosing) {
    formato("002", {{100, "Caja", "10", "+"}, {200, "Ventas", "70", "+"}, {300, "Gastos", "63", "-"}, {400, "TOTAL", "", "+"}});
    struct Caso {
        const char* mes;
        bool todos;
        const char* archivo;
        const char* titulo;
        std::vector<long long> total;   // Monto1, Monto2, Monto12, Monto13 of the total
    };
    // The opening leaves 1000 in account 10, January brings sales of 500 and February an expense
    // of 100. With every month shown the opening has no column of its own and enters only the
    // accumulated one: 1000 + 500 - 100 = 1400. For February alone, Monto1 is -100 and Monto13
    // still 1400. Period 14 expects the same figures as 13, so the closing adds nothing.
    const Caso casos[] = {
        {"01", false, "FORMATO3_20.rpt", "POR NATURALEZA A 1 DE ENERO 2024", {1000, 0, 0, 1000}},
        {"01", true, "EstGanyPer.rpt", "POR NATURALEZA 2024", {0, 0, 0, 1000}},
        {"03", false, "FORMATO3_20.rpt", "POR NATURALEZA A FEBRERO 2024", {-100, 0, 0, 1400}},
        {"13", true, "EstGanyPer.rpt", "POR NATURALEZA 2024", {500, -100, 0, 1400}},
        {"14", true, "EstGanyPer.rpt", "POR NATURALEZA 2024", {500, -100, 0, 1400}},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(std::string(k.mes) + (k.todos ? " todos" : " mes"));
        auto p = parametros("reNaturaleza");
        // Set before the dialog is built from these parameters, so that it replaces the fixture's
        // period 03 for this case.
        p.tcMesPro = k.mes;
        plugins::frmRGanyPerdidas d(p);
        EXPECT_EQ(d.sCodigo, "002");
        plugins::ganyper::ConstructorGanyPer c(d.Sesion(), d.Tabla(), d.GestorBases());
        plugins::ganyper::Opciones o;
        o.todos = k.todos;
        o.nivel = 2;
        const auto prep = c.Construir(d.sCodigo, d.sTipo, o);
        EXPECT_EQ(prep.archivo, k.archivo);
        EXPECT_EQ(prep.parametros[1].valor.toText(), k.titulo);
        const auto f = filas(d.Tabla());
        const Fila* t = fila(f, "", 400);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->montos[0], U(k.total[0]));
        EXPECT_EQ(t->montos[1], U(k.total[1]));
        EXPECT_EQ(t->montos[11], U(k.total[2]));
        EXPECT_EQ(t->montos[12], U(k.total[3]));
        if (!k.todos) {
            const Fila* caja = fila(f, "10", 100);
            ASSERT_TRUE(caja);
            // At the opening there is no earlier period to accumulate, so the month's column and
            // the accumulated one must agree.
            if (std::string(k.mes) == "01") {
                EXPECT_EQ(caja->montos[12], caja->montos[0]);
            }
        }
    }
}

// The rows' period columns are read with the rows; a cell that holds no amount is reported, as
// the balance reader reports it, never taken as zero; one of a period after the statement's
// (April, with March in process) is not read.
TEST_F(GanyPerdidas, ABalanceCellThatHoldsNoAmountIsReportedWhenItsPeriodIsShown) {
    auto p = parametros("Formato_3_20");
    plugins::frmRGanyPerdidas d(p);
    plugins::ganyper::ConstructorGanyPer c(d.Sesion(), d.Tabla(), d.GestorBases());
    plugins::ganyper::Opciones o;
    o.todos = true;
    // Reads the table as it stands, without building, so the caller decides which build is being
    // compared.
    const auto montos = [&] {
        std::vector<std::vector<Currency>> m;
        for (const auto& f : filas(d.Tabla())) m.push_back(f.montos);
        return m;
    };
    // valor goes into the statement as SQL text, so a string needs its own quotes ("'x'") and a
    // number does not. The count of changed rows is returned for the caller to require exactly 1;
    // otherwise an update that hit nothing would let the column 6 case pass untested.
    const auto celda = [&](int columna, const std::string& valor) {
        return s.BaseEmpresa.execute("UPDATE Sa2024 SET " + db::quoteName(common::clsCadenas::ColumnaSaldo(columna)) + " = " +
                                     valor + " WHERE TRIM(Cuenta) = '70121' AND Tipo = '01'");
    };
    // The shipped design, then one of the test's own.
    for (const bool propio : {false, true}) {
        SCOPED_TRACE(propio ? "diseño propio" : "diseño entregado");
        if (propio) formato("001", {{100, "Ventas", "70", "+"}, {200, "RESULTADO", "", "+"}});
        c.Construir("001", "Función", o);
        const auto limpio = montos();
        ASSERT_FALSE(limpio.empty());
        if (propio) {
            EXPECT_EQ(fila(filas(d.Tabla()), "", 200)->montos[12], U(500));
        }
        // The bad value in column 6 stays in place while column 2 is tried. The order matters:
        // with column 2 first, the build for column 6 would fail because of the other cell.
        for (const int columna : {6, 2}) {   // April's debit, then January's
            SCOPED_TRACE(columna);
            ASSERT_EQ(celda(columna, "'x'"), 1);
            // Both ways out are checked: finishing is right only for column 6, and then with the
            // amounts of the untouched base; throwing is right only for column 2, and with the
            // message for a cell that is no amount.
            try {
                c.Construir("001", "Función", o);
                EXPECT_EQ(columna, 6) << "the statement was built";
                EXPECT_EQ(montos(), limpio);
                if (propio) {
            EXPECT_EQ(fila(filas(d.Tabla()), "", 200)->montos[12], U(500));
        }
            } catch (const std::exception& e) {
                EXPECT_EQ(columna, 2) << e.what();
                EXPECT_NE(std::string(e.what()).find(db::NoEsImporte), std::string::npos) << e.what();
            }
        }
        // Both cells go back to zero so that the second design starts from readable balances.
        ASSERT_EQ(celda(6, "0"), 1);   // both debits of a sales account were empty
        ASSERT_EQ(celda(2, "0"), 1);
    }
}

TEST_F(GanyPerdidas, AnEmptyOrOneLineFormatIsBuiltWithoutEmphasis) {
    auto p = parametros("Formato_3_20");
    plugins::frmRGanyPerdidas d(p);
    // The dialog is reused for both formats, so its viewer is reset and its controls enabled again
    // before each build.
    for (const auto& lineas : {std::vector<Linea>{}, std::vector<Linea>{{100, "Ventas", "70", "+"}}}) {
        formato("001", lineas);
        d.VisorReporte().ResetViewReport();
        common::EnableControls(&d, true);
        EXPECT_TRUE(d.PrepararReporte());
        const auto f = filas(d.Tabla());
        // One row for the one-line format also shows the dialog's two-digit level at work: at
        // level 0 the line for 70 would write its longer accounts too.
        EXPECT_EQ(f.size(), lineas.size());
        for (const auto& x : f) EXPECT_EQ(x.inferior, 0);
        EXPECT_TRUE(guion.boxes().empty());
    }
}

TEST_F(GanyPerdidas, EachCommandOpensItsFormatAndTheConfigureRightIsChecked) {
    common::RegistroPlugins registro;
    plugins::registrarZQ0RGAPE(registro);
    struct Caso {
        const char* comando;
        int acceso;
        const char* titulo;
        const char* codigo;
    };
    const Caso casos[] = {{"Formato_3_20", 1, "Estado de Ganancias y Pérdidas por Función", "001"},
                          {"reNaturaleza", 0, "Estado de Ganancias y Pérdidas por Naturaleza", "002"}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.comando);
        // The whole row of rights is filled, so the case does not depend on which entry of it the
        // dialog reads.
        s.DerechosUsuario[54].fill(static_cast<std::int16_t>(k.acceso));
        int vistas = 0;
        // Stands in for the user while the dialog is modal. An ASSERT that fails in here leaves
        // only this function, not the test, and skips the reject; the count of previews checked
        // afterwards shows whether both passes were completed.
        ui::modalDialogs() = [&](QDialog& dlg) {
            auto& d = dynamic_cast<plugins::frmRGanyPerdidas&>(dlg);
            EXPECT_EQ(d.windowTitle().toStdString(), k.titulo);
            EXPECT_EQ(d.sCodigo, k.codigo);
            EXPECT_EQ(d.ui().cmdConfiguracion->isEnabled(), k.acceso == 1);
            EXPECT_TRUE(d.ui().opMes_0->isChecked());
            EXPECT_EQ(d.ui().cmbNiveles->currentText().toStdString(), " 2 Dígitos");
            d.show();
            EXPECT_TRUE(d.Form_Activate());
            // Each period option is previewed in turn, and the orientation must follow it: the
            // first orientation button is checked exactly when the first period option is.
            for (QRadioButton* op : {d.ui().opMes_0, d.ui().opMes_1}) {
                common::EnableControls(&d, true);
                op->setChecked(true);
                d.VisorReporte().ResetViewReport();
                ASSERT_TRUE(d.PrepararReporte());
                plugins::ViewReport* v = d.VisorReporte().Ventana();
                ASSERT_TRUE(v && v->LoadParameters()) << (guion.boxes().empty() ? "" : guion.boxes().back().text);
                ASSERT_FALSE(v->Documento()->paginas.empty());
                EXPECT_EQ(d.ui().opOrientacion_0->isChecked(), op == d.ui().opMes_0);
                ++vistas;
                // Images are saved only when the variable names a folder. The page image takes the
                // report's file name, while the dialog's has a fixed name, so each pass overwrites
                // the last.
                if (const char* carpeta = std::getenv("VORLAN_CAPTURA")) {
                    const std::string base = std::string(carpeta) + "/" + d.VisorReporte().Estado().reporte.crArchivo;
                    report::ImagenPagina(*v->Documento(), 0, 110).save(QString::fromStdString(base + ".png"));
                    d.grab().save(QString::fromStdString(std::string(carpeta) + "/frmRGanyPerdidas.png"));
                }
            }
            d.reject();
        };
        EXPECT_EQ(shell::EjecutarComandoPlugin(s, *app::BuscarComando(k.comando), nullptr, {}, registro),
                  common::ResultadoPlugin::Ejecutado);
        // The handler holds references to vistas and k, which end with this turn of the loop, so
        // it is removed before they do.
        ui::modalDialogs() = {};
        EXPECT_EQ(vistas, 2);
        EXPECT_TRUE(tablasZ().empty());
    }
}

// Another workstation commits a change of the sales rows while the statement reads the company
// file, after the cost-centre pair is read and before the account rows are: both come from one
// state, so the statement is the one of before; once it has read, the change goes through and
// the next statement shows it.
TEST_F(GanyPerdidas, ACommitOfAnotherStationWhileItReadsLeavesTheStatementInOneState) {
    formato("001", {{100, "Ventas", "70", "+"}, {200, "Gastos", "63", "-"}, {300, "RESULTADO", "", "+"}});
    auto p = parametros("Formato_3_20");
    plugins::frmRGanyPerdidas d(p);
    plugins::ganyper::ConstructorGanyPer c(d.Sesion(), d.Tabla(), d.GestorBases());
    plugins::ganyper::Opciones o;
    o.todos = true;
    o.nivel = 0;
    // Builds on every call, unlike a plain read of the table: the call made while the other
    // station is set up is the one its write falls into.
    const auto montos = [&] {
        c.Construir("001", "Función", o);
        std::vector<std::vector<Currency>> r;
        for (const auto& f : filas(d.Tabla())) r.push_back(f.montos);
        return r;
    };
    const auto antes = montos();
    ASSERT_FALSE(antes.empty());
    // The write is tied to the query containing "Busqueda BETWEEN". It must change at least one
    // row, or equal statements would prove nothing.
    test::EscrituraEntreLecturas otra(s.BaseEmpresa, "Busqueda BETWEEN", [](db::Database& b) {
        EXPECT_GT(b.execute("UPDATE Sa2024 SET Enero_Haber = Enero_Haber + 10000 WHERE Tipo = '01' AND substr(Cuenta, 1, 2) = '70'"), 0);
    }, s.ClaveBase);
    EXPECT_EQ(montos(), antes);
    otra.quitar();
    // Tried but not written: the other station did reach its write during the build and could not
    // complete it, so the equality above is not due to a write that never started.
    EXPECT_TRUE(otra.intentada());
    EXPECT_FALSE(otra.escrita());
    otra.escribirPendiente();
    ASSERT_TRUE(otra.escrita());
    // The same builder now gives other amounts, so it reads the company again on each build and
    // keeps nothing from the earlier one.
    EXPECT_NE(montos(), antes);
}

} // namespace
