// The trial balance on the posted year: each layout, for the month and accumulated, exported to
// a workbook and read back (every pair of columns balances on its last line, the sums and
// movements equal the journal's), the values handed to the report, the sworn declaration
// offered in December alone, and the command run from its row.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <map>
#include <set>
#include <tuple>

#include "OpcionesEstados.h"
#include "RBComprobacion.h"
#include "frmRBComprobacion.h"
#include "plugins/comprobacion_leida.h"
#include "otra_estacion.h"
#include "plugins/estados_prueba.h"
#include "sheet/sheet.h"

namespace vorlan::test {
namespace {

using plugins::frmRBComprobacion;

class Comprobacion : public EstadosPrueba {
protected:
    // The journal's total of `columna` over the periods `desde` to `hasta` (1..14), plain SQL.
    db::Currency Diario(int desde, int hasta, const char* columna = "DebeMN") {
        db::Currency t;
        for (int p = desde; p <= hasta; ++p) {
            const std::string tabla = "Tr" + common::clsCadenas::PadLeft(std::to_string(p), 2, "0") + "2024";
            if (!s.BaseEmpresa.hasTable(tabla)) continue;
            auto v = s.BaseEmpresa.scalar("SELECT SUM(" + std::string(columna) + ") FROM " + db::quoteName(tabla));
            if (v && !v->isNull()) t += db::Currency::fromRaw(v->toInt());
        }
        return t;
    }
    db::Currency DebeDiario(int desde, int hasta) { return Diario(desde, hasta); }
    std::vector<FilaLeida> exportar(frmRBComprobacion& d, const std::string& nombre) {
        auto doc = Documento(d);
        EXPECT_TRUE(doc);
        if (!doc) return {};
        return FilasDelLibro(report::ExportarXlsx(*doc, tmp.path() / (nombre + ".xlsx")));
    }
};

TEST_F(Comprobacion, EachLayoutBalancesItsPairsAndSumsTheJournal) {
    ui::ScriptedMessages guion;
    frmRBComprobacion d(parametros("Formato_3_17"));
    d.show();
    EXPECT_TRUE(d.Form_Activate());
    EXPECT_FALSE(d.opColumnas(2)->isVisible());   // the declaration is December's
    struct Caso {
        int columnas;
        bool acumulado, extranjera;
        int desde;   // the journal's periods in the pair that holds them: sums (ten columns) or movements (3.17)
    };
    const Caso casos[] = {
        {1, true, false, 1}, {1, false, false, 5}, {0, true, false, 2}, {0, false, false, 5},
        {1, true, true, 1},  {0, true, true, 2},
    };
    // Every level lists all rows and totals the posting accounts; the first level totals its own rows.
    for (const int nivel : {0, 1})
        for (const Caso& c : casos) {
            SCOPED_TRACE(testing::Message() << "columnas " << c.columnas << " acumulado " << c.acumulado << " extranjera "
                                            << c.extranjera << " nivel " << nivel);
            d.cmbNiveles()->setCurrentIndex(nivel);
            d.opColumnas(c.columnas)->setChecked(true);
            d.opMes(c.acumulado ? 1 : 0)->setChecked(true);
            d.opMoneda(c.extranjera ? 1 : 0)->setChecked(true);
            const auto filas = exportar(d, "comprobacion" + std::to_string(nivel) + std::to_string(&c - casos));
            for (const auto& b : guion.boxes()) ADD_FAILURE() << b.text;
            const db::Currency debe = Diario(c.desde, 5, c.extranjera ? "DebeME" : "DebeMN");
            EXPECT_FALSE(debe.isZero());
            RevisarTotales(filas, c.columnas == 1 ? 5 : 7, c.columnas == 1 ? 0 : 1, debe,
                           Diario(c.desde, 5, c.extranjera ? "HaberME" : "HaberMN"),
                           c.extranjera ? db::Currency::fromRaw(200) : db::Currency());
        }
    EXPECT_TRUE(guion.boxes().empty()) << guion.boxes().front().text;
}

// A company that keeps its cost centre and the transfer account in its chart, as posting
// accounts under their levels: the sums stay the journal's and the balances pair.
TEST_F(Comprobacion, CostCentresInTheChartLeaveTheSumsTheJournals) {
    ui::ScriptedMessages guion;
    for (const auto& [cuenta, analisis, tipo] : std::vector<std::tuple<std::string, int, int>>{
             {"01", 0, 9}, {"010", 0, 9}, {"0101", 1, 9}, {"7911", 0, 7}, {"79111", 0, 7}, {"7911101", 1, 7}})
        s.BaseEmpresa.execute("INSERT INTO Pl2024 (Cuenta, Nombre, Analisis, Longitud, Tipo) VALUES (?1, ?1, ?2, ?3, ?4)",
                              {db::Value(cuenta), db::Value(analisis), db::Value(static_cast<std::int64_t>(cuenta.size())),
                               db::Value(tipo)});
    frmRBComprobacion d(parametros("Formato_3_17"));
    d.cmbNiveles()->setCurrentIndex(0);
    for (const int columnas : {0, 1}) {
        SCOPED_TRACE(columnas);
        d.opColumnas(columnas)->setChecked(true);
        d.opMes(1)->setChecked(true);
        const auto filas = exportar(d, "centros" + std::to_string(columnas));
        const int desde = columnas == 1 ? 1 : 2;
        RevisarTotales(filas, columnas == 1 ? 5 : 7, columnas == 1 ? 0 : 1, Diario(desde, 5), Diario(desde, 5, "HaberMN"));
    }
    EXPECT_TRUE(guion.boxes().empty()) << guion.boxes().front().text;
}

// A chart whose rows carry the type 0 (no heading of the statements): every account with
// movements is listed all the same, and the sums stay the journal's.
TEST_F(Comprobacion, AccountsWithoutAHeadingAreListedToo) {
    ui::ScriptedMessages guion;
    s.BaseEmpresa.execute("UPDATE Pl2024 SET Tipo = 0 WHERE Cuenta >= '4'");
    frmRBComprobacion d(parametros("Formato_3_17"));
    d.cmbNiveles()->setCurrentIndex(0);
    for (const int columnas : {0, 1}) {
        SCOPED_TRACE(columnas);
        d.opColumnas(columnas)->setChecked(true);
        d.opMes(1)->setChecked(true);
        const auto filas = exportar(d, "sintipo" + std::to_string(columnas));
        const int desde = columnas == 1 ? 1 : 2;
        RevisarTotales(filas, columnas == 1 ? 5 : 7, columnas == 1 ? 0 : 1, Diario(desde, 5), Diario(desde, 5, "HaberMN"));
    }
    EXPECT_TRUE(guion.boxes().empty()) << guion.boxes().front().text;
}

TEST_F(Comprobacion, TheReportGetsItsDefinitionSelectionAndValuesInOrder) {
    ui::ScriptedMessages guion;
    frmRBComprobacion d(parametros("Formato_3_17"));
    struct Caso {
        int columnas;
        bool acumulado, cta69, extranjera;
        int nivel;   // index of the level list
        const char* archivo;
        const char* mesano;
        const char* moneda;
        db::Value acumuladoValor;
        const char* where;
    };
    const Caso casos[] = {
        {1, true, false, false, 1, "BalanceComprobacion.rpt", "A ABRIL 2024", "M.Nacional", db::Value(true),
         "{Sa.Tipo} = '01' AND ({Sa.Longitud} = 2 OR {Sa.Tipo} = '01' AND {Pl.Analisis} And {Sa.Longitud} < 2)"},
        {1, false, true, true, 0, "BalanceComprobacion69.rpt", "DE ABRIL 2024", "M.Extranjera", db::Value(false), "{Sa.Tipo} = '01'"},
        {0, false, false, false, 5, "FORMATO3_17.rpt", "DE ABRIL 2024", "(Del Mes) M.Nacional", db::Value(std::int64_t{0}),
         "{Sa.Tipo} = '01' AND ({Sa.Longitud} = 7 OR {Sa.Tipo} = '01' AND {Pl.Analisis} And {Sa.Longitud} < 7)"},
        {0, true, true, true, 0, "FORMATO3_17A.rpt", "A ABRIL 2024", "(Acumulado) M.Extranjera", db::Value(std::int64_t{1}), "{Sa.Tipo} = '01'"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.archivo);
        d.opColumnas(c.columnas)->setChecked(true);
        d.opMes(c.acumulado ? 1 : 0)->setChecked(true);
        d.chkCta69()->setChecked(c.cta69);
        d.opMoneda(c.extranjera ? 1 : 0)->setChecked(true);
        d.cmbNiveles()->setCurrentIndex(c.nivel);
        ASSERT_TRUE(d.PrepararReporte());
        const auto& r = d.VisorReporte().Estado().reporte;
        EXPECT_EQ(r.crArchivo, c.archivo);
        // The report reads its work tables.
        EXPECT_EQ(r.sFilePrefix, "Dmm");
        EXPECT_EQ(r.sWhere, c.where);
        ASSERT_EQ(r.ListaParametros.size(), 10u);
        EXPECT_EQ(r.ListaParametros[0].valor.toText(), "05");
        EXPECT_EQ(r.ListaParametros[2].valor.toText(), c.mesano);
        EXPECT_EQ(r.ListaParametros[3].valor.toInt(), 7);
        EXPECT_EQ(r.ListaParametros[6].valor.toText(), c.moneda);
        EXPECT_EQ(r.ListaParametros[8].valor.kind(), c.acumuladoValor.kind());
        EXPECT_EQ(r.ListaParametros[8].valor.toText(), c.acumuladoValor.toText());
        EXPECT_EQ(r.ListaParametros[8].tipo, c.columnas == 1 ? 2 : 0);
        ASSERT_EQ(r.ListaArchivos.size(), 3u);
        EXPECT_EQ(r.ListaArchivos[2].File, d.TablasTrabajo().at(2));
        d.VisorReporte().ResetViewReport();
    }
    EXPECT_EQ(d.cmbNiveles()->itemText(0).toStdString(), " Todos los Dígitos");
    EXPECT_TRUE(guion.boxes().empty()) << guion.boxes().front().text;
}

class ComprobacionDiciembre : public Comprobacion {
protected:
    std::string mes() const override { return "13"; }
};

TEST_F(ComprobacionDiciembre, TheSwornDeclarationIsOfferedInDecember) {
    ui::ScriptedMessages guion;
    frmRBComprobacion d(parametros("Formato_3_17"));
    d.show();
    EXPECT_TRUE(d.opColumnas(2)->isVisible());
    // Each access letter of the dialog's own options names one control: Alt+P is "&Preliminar"
    // of the print panel, not also the sworn declaration's layout.
    QWidget* panel = d.findChild<QWidget*>(QStringLiteral("lugarImpresion"));
    ASSERT_NE(panel, nullptr);
    std::map<std::string, std::vector<std::string>> letras;
    std::set<std::string> propias;
    for (QWidget* c : d.findChildren<QWidget*>()) {
        if (!c->isVisibleTo(&d) || !c->isEnabled()) continue;
        QString texto;
        if (auto* b = qobject_cast<QAbstractButton*>(c)) texto = b->text();
        else if (auto* l = qobject_cast<QLabel*>(c); l && l->buddy()) texto = l->text();
        else if (auto* g = qobject_cast<QGroupBox*>(c)) texto = g->title();
        const QKeySequence letra = QKeySequence::mnemonic(texto);
        if (letra.isEmpty()) continue;
        letras[letra.toString().toStdString()].push_back(texto.toStdString());
        if (!panel->isAncestorOf(c)) propias.insert(letra.toString().toStdString());
    }
    for (const std::string& letra : propias)
        EXPECT_EQ(letras[letra].size(), 1u) << letra << ": " << ::testing::PrintToString(letras[letra]);
    d.opColumnas(2)->setChecked(true);
    for (const bool acumulado : {false, true}) {
        d.opMes(acumulado ? 1 : 0)->setChecked(true);
        const auto filas = exportar(d, acumulado ? "dj2" : "dj1");
        const auto& r = d.VisorReporte().Estado().reporte;
        EXPECT_EQ(r.crArchivo, "FORMATO3_17.rpt");
        EXPECT_EQ(r.ListaParametros[8].valor.toInt(), acumulado ? 2 : 1);
        EXPECT_EQ(r.ListaParametros[2].valor.toText(), std::string(acumulado ? "A " : "DE ") + "DICIEMBRE 2024");
        // The month alone (nothing posted in December) or periods 2 to 13.
        RevisarTotales(filas, 7, 1, Diario(acumulado ? 2 : 13, 13), Diario(acumulado ? 2 : 13, 13, "HaberMN"));
    }
    EXPECT_TRUE(guion.boxes().empty()) << guion.boxes().front().text;
}

TEST_F(Comprobacion, TheCommandRunsFromItsRowAndKeepsTheClass69Choice) {
    ui::ScriptedMessages guion;
    plugins::estados::GrabarCta69(false);
    CorrerDesdeFila<frmRBComprobacion>("Formato_3_17", plugins::registrarZQ0RBCMP, [](frmRBComprobacion& f) {
        EXPECT_EQ(f.windowTitle().toStdString(), "Balance de Comprobación");
        EXPECT_FALSE(f.chkCta69()->isChecked());
        f.chkCta69()->setChecked(true);
    });
    EXPECT_TRUE(plugins::estados::LeerCta69());
    plugins::estados::GrabarCta69(false);
    EXPECT_TRUE(guion.boxes().empty()) << guion.boxes().front().text;
}

TEST_F(Comprobacion, EveryDefinitionRendersOnSheetsAndContinuousPaper) {
    ui::ScriptedMessages guion;
    frmRBComprobacion d(parametros("Formato_3_17"));
    auto* papel = qobject_cast<QAbstractButton*>(report::BuscarControl(&d, "chkSansSerif"));
    ASSERT_NE(papel, nullptr);
    for (const bool continuo : {false, true})
        for (const int columnas : {0, 1})
            for (const bool cta69 : {false, true}) {
                SCOPED_TRACE(testing::Message() << continuo << columnas << cta69);
                papel->setChecked(continuo);
                d.opColumnas(columnas)->setChecked(true);
                d.chkCta69()->setChecked(cta69);
                auto doc = Documento(d);
                ASSERT_TRUE(doc);
                // Continuous paper prints upright, sheets across.
                EXPECT_EQ(doc->anchoPagina < doc->altoPagina, continuo);
                bool iguales = false;
                for (const auto& f : doc->filas)
                    for (const auto& c : f) iguales = iguales || c.texto == "SUMAS IGUALES";
                EXPECT_TRUE(iguales);
            }
    // The other definitions of the statements load from both folders.
    for (const char* carpeta : {"Report Files", "Text Files"})
        for (const char* archivo : {"EstadodeResultados.rpt", "Ratios.rpt"})
            EXPECT_NO_THROW(report::Reporte::Abrir(s.CarpetaInstalacion / carpeta / archivo)) << carpeta << " " << archivo;
    EXPECT_TRUE(guion.boxes().empty()) << guion.boxes().front().text;
}

// A long account name is printed whole, on as many lines as it takes, in every layout: the
// column of the description cuts none ("...APORTES AL SISTE").
TEST_F(Comprobacion, ALongAccountNameIsPrintedWhole) {
    ui::ScriptedMessages guion;
    const std::string nombre = "REMUNERACIONES Y PARTICIPACIONES POR PAGAR - APORTES AL SISTEMA PRIVADO DE PENSIONES AFP";
    // An account the posted year prints, under the long name.
    const auto cuenta = s.BaseEmpresa.scalar("SELECT Cuenta FROM Pl2024 WHERE Nombre LIKE '%PENSIONES Y DE SALUD%' "
                                             "ORDER BY length(Cuenta) DESC LIMIT 1");
    ASSERT_TRUE(cuenta && !cuenta->isNull());
    s.BaseEmpresa.execute("UPDATE Pl2024 SET Nombre = ?1 WHERE Cuenta = ?2", {db::Value(nombre), *cuenta});
    frmRBComprobacion d(parametros("Formato_3_17"));
    auto* papel = qobject_cast<QAbstractButton*>(report::BuscarControl(&d, "chkSansSerif"));
    ASSERT_NE(papel, nullptr);
    for (const bool continuo : {false, true})
        for (const int columnas : {0, 1}) {
            SCOPED_TRACE(testing::Message() << continuo << columnas);
            papel->setChecked(continuo);
            d.opColumnas(columnas)->setChecked(true);
            auto doc = Documento(d);
            ASSERT_TRUE(doc);
            // The name is far wider than its column: it takes more than one line, and the lines
            // hold it all.
            std::string impreso;
            int lineas = 0;
            for (const auto& p : doc->paginas)
                for (const auto& t : p.trazos)
                    if (t.tipo == report::Trazo::Tipo::Texto && !t.texto.empty() && nombre.find(t.texto) != std::string::npos &&
                        t.texto.size() > 8) {
                        impreso += (impreso.empty() ? "" : " ") + t.texto;
                        ++lineas;
                    }
            EXPECT_EQ(impreso, nombre);
            EXPECT_GE(lineas, 2);
        }
    EXPECT_TRUE(guion.boxes().empty()) << guion.boxes().front().text;
}

// Another workstation commits a change of a cost-centre line while the trial balance reads the
// company file, when it comes to the account rows, whose pair it takes out afterwards: both come
// from one state, so the report is the one of before; once it has read, the change goes through
// and the next report shows it.
TEST_F(Comprobacion, ACommitOfAnotherStationWhileItReadsLeavesTheReportInOneState) {
    ui::ScriptedMessages guion;
    frmRBComprobacion d(parametros("Formato_3_17"));
    d.cmbNiveles()->setCurrentIndex(0);
    d.opColumnas(1)->setChecked(true);
    d.opMes(1)->setChecked(true);
    const auto importes = [](const std::vector<FilaLeida>& filas) {
        std::vector<std::vector<db::Currency>> r;
        for (const auto& f : filas) r.push_back(f.importes);
        return r;
    };
    const auto antes = importes(exportar(d, "antes"));
    ASSERT_FALSE(antes.empty());
    EscrituraEntreLecturas otra(s.BaseEmpresa, "Sa2024", [](db::Database& o) {
        ASSERT_EQ(o.execute("UPDATE Tr022024 SET DebeMN = DebeMN + 10000 WHERE Registro = (SELECT MIN(Registro) FROM "
                            "Tr022024 WHERE trim(Centro_de_Costo) <> '' AND DebeMN > 0)"),
                  1);
    }, s.ClaveBase);
    EXPECT_EQ(importes(exportar(d, "durante")), antes);
    otra.quitar();
    EXPECT_TRUE(otra.intentada());
    EXPECT_FALSE(otra.escrita());
    otra.escribirPendiente();
    ASSERT_TRUE(otra.escrita());
    EXPECT_NE(importes(exportar(d, "despues")), antes);
    EXPECT_TRUE(guion.boxes().empty()) << guion.boxes().front().text;
}

TEST(NombrePeriodo, IndexesOutsideTheYearAreEmpty) {
    EXPECT_EQ(plugins::estados::NombrePeriodo(0), "Apertura");
    EXPECT_EQ(plugins::estados::NombrePeriodo(9), "Setiembre");
    EXPECT_EQ(plugins::estados::NombrePeriodo(13), "Cierre");
    EXPECT_EQ(plugins::estados::NombrePeriodo(14), "");
    EXPECT_EQ(plugins::estados::NombrePeriodo(-1), "");
}

} // namespace
} // namespace vorlan::test
