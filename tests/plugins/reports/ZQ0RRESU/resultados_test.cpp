// The statement of results on the posted year: each column is the period's net movement of the
// journal, the levels and the class-69 option choose the rows, a failing fill keeps the table as
// it was, the report exports with the statement's figures, the dialog's checks on activation,
// and the command run from the main window's row leaving no work table behind.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <set>

#include "EstadoResultados.h"
#include "db/text.h"
#include "ListasReporte.h"
#include "app/mainwindow/qapp.h"
#include "OpcionesEstados.h"
#include "REstResultados.h"
#include "plugins/estados_prueba.h"
#include "frmREstResultados.h"

namespace vorlan::test {
namespace {

using plugins::frmREstResultados;
using plugins::resultados::ConstruirEstadoResultados;
using plugins::resultados::OpcionesResultados;

struct FilaResultado {
    std::string cuenta;
    int grupo = 0, subgrupo = 0;
    std::vector<db::Currency> saldos;   // Saldo1..Saldo13
};

class Resultados : public EstadosPrueba {
protected:
    std::string tabla() {
        if (tabla_.empty()) {
            plugins::Archivodb a;
            tabla_ = a.FileTemp(s.BaseTrabajo);
            a.CopyStructCTB(s.BaseSistemaLocal, s.BaseTrabajo, "xCtbGeneral", tabla_, false, 7);
        }
        return tabla_;
    }
    std::vector<FilaResultado> construir(const OpcionesResultados& o) {
        ConstruirEstadoResultados(s.BaseEmpresa, s.BaseTrabajo, tabla(), o);
        std::vector<FilaResultado> r;
        std::string sql = "SELECT Cuenta, Grupo, SubGrupo";
        for (int k = 1; k <= 13; ++k) sql += ", Saldo" + std::to_string(k);
        auto q = s.BaseTrabajo.prepare(sql + " FROM " + db::quoteName(tabla()) + " ORDER BY rowid");
        while (q.step()) {
            FilaResultado f{db::text::trim(q.columnText(0)), static_cast<int>(q.columnInt(1)), static_cast<int>(q.columnInt(2)), {}};
            for (int k = 1; k <= 13; ++k) f.saldos.push_back(q.columnCurrency(2 + k));
            r.push_back(std::move(f));
        }
        return r;
    }
    OpcionesResultados opciones(int mes = 5, int nivel = 0, bool cta69 = false) {
        OpcionesResultados o;
        o.ano = "2024";
        o.mesProceso = mes;
        o.nivel = nivel;
        o.cta69 = cta69;
        return o;
    }
    std::string tabla_;
};

TEST_F(Resultados, EachColumnIsThePeriodsNetMovementOfTheJournal) {
    for (const bool extranjera : {false, true}) {
        SCOPED_TRACE(extranjera ? "ME" : "MN");
        auto o = opciones(5);
        o.extranjera = extranjera;
        const auto filas = construir(o);
        ASSERT_FALSE(filas.empty());
        int conMovimiento = 0;
        for (const auto& f : filas) {
            SCOPED_TRACE(f.cuenta);
            // Group 7 before 6 within Grupo 1, group 8 in Grupo 2; 79 never, 69 without the option.
            EXPECT_EQ(f.grupo, f.subgrupo == 8 ? 2 : 1);
            EXPECT_NE(f.cuenta.substr(0, 2), "79");
            EXPECT_NE(f.cuenta.substr(0, 2), "69");
            // Periods 02 (January) to 05 (April, the processing period) are filled; later ones are not.
            for (int k = 1; k <= 13; ++k) {
                const db::Currency esperado = k <= 4 ? Movimiento(common::clsCadenas::PadLeft(std::to_string(k + 1), 2, "0"), f.cuenta, extranjera)
                                                     : db::Currency();
                EXPECT_EQ(f.saldos[static_cast<std::size_t>(k - 1)], esperado) << "columna " << k;
                if (!esperado.isZero()) ++conMovimiento;
            }
        }
        if (!extranjera) {
            EXPECT_GT(conMovimiento, 3);
        }
    }
}

TEST_F(Resultados, LevelsAndClass69ChooseTheRows) {
    // An expense of class 69 posted in the closing period, on the account 69 and a sub-account.
    for (const char* patron : {"69", "69_"})
        s.BaseEmpresa.execute("INSERT INTO Sa2024 (Cuenta, Tipo, Longitud, Busqueda, Auxiliar, Centro_de_Costo, Cierre_Debe) "
                              "SELECT Cuenta, '01', Longitud, Cuenta, '           ', '', 1230000 FROM Pl2024 WHERE Cuenta LIKE ?1 "
                              "AND Cuenta NOT IN (SELECT Cuenta FROM Sa2024) ORDER BY Cuenta LIMIT 1",
                              {db::Value(std::string(patron))});
    const auto todas = construir(opciones(14, 0, true));
    std::set<std::string> conCta69;
    for (const auto& f : todas) conCta69.insert(f.cuenta);
    // With the option, the expenses of class 69 are listed; the closing period is column 13.
    auto cta69 = std::find_if(todas.begin(), todas.end(), [](const FilaResultado& f) { return f.cuenta.substr(0, 2) == "69"; });
    ASSERT_NE(cta69, todas.end());
    EXPECT_EQ(cta69->saldos[12], db::Currency::fromRaw(1230000));
    for (const auto& f : construir(opciones(14, 0, false))) EXPECT_TRUE(conCta69.count(f.cuenta)) << f.cuenta;
    // Level 3: rows of length 3 and posting accounts shorter, never a longer one.
    const auto nivel3 = construir(opciones(14, 3, true));
    ASSERT_FALSE(nivel3.empty());
    for (const auto& f : nivel3) {
        EXPECT_LE(f.cuenta.size(), 3u) << f.cuenta;
        EXPECT_TRUE(conCta69.count(f.cuenta)) << f.cuenta;
    }
    // Every level's rows add up to the same totals as the posting accounts of the whole chart.
    auto total = [](const std::vector<FilaResultado>& fs, int k) {
        db::Currency t;
        for (const auto& f : fs) t += f.saldos[static_cast<std::size_t>(k)];
        return t;
    };
    const auto nivel2 = construir(opciones(14, 2, true));
    for (int k = 0; k < 13; ++k) EXPECT_EQ(total(nivel2, k), total(nivel3, k)) << k;
}

TEST_F(Resultados, AFailingFillKeepsTheTableAsItWas) {
    const auto antes = construir(opciones(5));
    ASSERT_FALSE(antes.empty());
    auto o = opciones(5);
    o.ano = "2031";   // no chart or balance table of that year
    EXPECT_ANY_THROW(ConstruirEstadoResultados(s.BaseEmpresa, s.BaseTrabajo, tabla(), o));
    EXPECT_EQ(s.BaseTrabajo.scalar("SELECT COUNT(*) FROM " + db::quoteName(tabla()))->toInt(),
              static_cast<std::int64_t>(antes.size()));
}

TEST_F(Resultados, TheDialogsReportExportsTheStatementAndDropsItsTables) {
    ui::ScriptedMessages guion;
    const auto antes = TablasZ();
    {
        frmREstResultados d(parametros("reResultados"));
        d.show();
        EXPECT_EQ(d.windowTitle().toStdString(), "Estado de Resultados");
        ASSERT_EQ(d.cmbNiveles()->count(), 6);
        EXPECT_EQ(d.cmbNiveles()->itemText(0).toStdString(), "Todos los Dígitos");
        EXPECT_EQ(d.cmbNiveles()->itemText(1).toStdString(), " 2 Dígitos");
        EXPECT_EQ(d.cmbNiveles()->currentIndex(), 1);
        EXPECT_TRUE(d.Form_Activate());
        d.cmbNiveles()->setCurrentIndex(0);
        auto doc = Documento(d);
        ASSERT_TRUE(doc);
        EXPECT_GT(d.RegistrosReporte(), 0);
        const auto hoja = Hoja(*doc, "resultados");
        EXPECT_TRUE(hoja.tiene("ESTADO DE RESULTADOS 2024"));
        EXPECT_TRUE(hoja.tiene("RESULTADO DEL PERIODO"));
        // The result of the period: the net movement of classes 6 (below 69) and 7 (below 79)
        // from January to April, as the journal holds it.
        db::Currency resultado;
        for (const char* mes : {"02", "03", "04", "05"}) {
            for (const char* c : {"60", "61", "62", "63", "64", "65", "66", "67", "68", "70", "71", "72", "73", "74", "75", "76", "77", "78"})
                resultado += Movimiento(mes, c);
        }
        EXPECT_NE(std::find(hoja.importes.begin(), hoja.importes.end(), resultado), hoja.importes.end()) << resultado.toDouble();
        d.chkCta69()->setChecked(true);
        d.reject();
    }
    EXPECT_EQ(TablasZ(), antes);
    EXPECT_TRUE(plugins::estados::LeerCta69());
    plugins::estados::GrabarCta69(false);
    EXPECT_TRUE(guion.boxes().empty()) << guion.boxes().front().text;
}

TEST_F(Resultados, AnEmptyBalanceTableIsToldBeforeTheRecoveryDemand) {
    ui::ScriptedMessages guion;
    // No period verified yet: with the balances gone the recovery would be demanded too.
    s.BaseEmpresa.execute("UPDATE Gr SET Nombre = '00000000000000' WHERE PrefijoCodigo = 'VR999999'");
    s.BaseEmpresa.execute("DELETE FROM Sa2024");
    frmREstResultados d(parametros("reResultados"));
    d.show();
    EXPECT_FALSE(d.Form_Activate());
    ASSERT_EQ(guion.boxes().size(), 1u);
    EXPECT_EQ(guion.boxes()[0].text, "Archivo de Saldos vacio.");
    EXPECT_EQ(guion.boxes()[0].title, "Error");
    EXPECT_FALSE(d.isVisible());
}

TEST_F(Resultados, TheCommandRunsFromItsRowAndLeavesNoWorkTable) {
    ui::ScriptedMessages guion;
    CorrerDesdeFila<frmREstResultados>("reResultados", plugins::registrarZQ0RRESU, [&](frmREstResultados& f) {
        EXPECT_EQ(f.Sesion().tcMesPro, "05");
        EXPECT_TRUE(s.BaseTrabajo.hasTable(f.TablaGeneral()));
        EXPECT_TRUE(s.BaseTrabajo.hasTable(f.TablaBalance()));
        EXPECT_GT(s.BaseTrabajo.scalar("SELECT COUNT(*) FROM " + db::quoteName(f.TablaBalance()))->toInt(), 5);
    });
    EXPECT_TRUE(guion.boxes().empty()) << guion.boxes().front().text;
}

} // namespace
} // namespace vorlan::test

namespace vorlan::test {
namespace {

TEST(ListaNiveles, EachItemCarriesItsLengthAlsoFromTenDigitsOn) {
    qapp();
    QComboBox lista;
    common::LlenarNiveles(lista, "Todos los Dígitos", "55");
    ASSERT_EQ(lista.count(), 3);
    EXPECT_EQ(lista.itemData(0).toInt(), 0);
    EXPECT_EQ(lista.itemText(1).toStdString(), " 5 Dígitos");
    EXPECT_EQ(lista.itemData(1).toInt(), 5);
    EXPECT_EQ(lista.itemText(2).toStdString(), "10 Dígitos");
    EXPECT_EQ(lista.itemData(2).toInt(), 10);
    lista.setCurrentIndex(2);
    EXPECT_EQ(common::DatoElegido(lista), 10);
}

} // namespace
} // namespace vorlan::test
