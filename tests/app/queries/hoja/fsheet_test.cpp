// The balance-sheet worksheet window on the posted year: refused while the balances disagree
// with the journal, its outline, the journal of an account with its footers, the sort of the
// journal and the spreadsheet export read back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QPointer>
#include <QSettings>
#include <QStandardItemModel>
#include <QTreeView>
#include <functional>
#include <set>

#include "Plugins.h"
#include "ZQ0VWWIN/clsViewWin.h"
#include "clsCadenas.h"
#include "db/text.h"
#include "fixtures/empresa_contable.h"
#include "hoja/fSheet.h"
#include "report/salida.h"
#include "report/vinculacion.h"
#include "sheet/sheet.h"

namespace vorlan::test {
namespace {

using common::clsCadenas;
using db::Currency;
using queries::fSheet;

// Fixture over the posted company with two helpers. Buscar finds outline rows by label, so the
// tests don't depend on most row numbers; Diario recomputes journal counts and sums straight from
// the monthly tables, giving expected values that do not pass through the window.
class HojaVentana : public EmpresaContable {
protected:
    // The first row (depth first) whose label satisfies the condition.
    QModelIndex Buscar(const fSheet& f, const std::function<bool(const QString&)>& cumple) const {
        // Held in a std::function because the lambda has to call itself by name.
        std::function<QModelIndex(const QModelIndex&)> recorrer = [&](const QModelIndex& padre) -> QModelIndex {
            for (int r = 0; r < f.Modelo()->rowCount(padre); ++r) {
                const QModelIndex i = f.Modelo()->index(r, 0, padre);
                // A row is tested before its children, so a parent wins over a descendant that
                // also matches.
                if (cumple(i.data().toString())) return i;
                if (QModelIndex h = recorrer(i); h.isValid()) return h;
            }
            return {};
        };
        // The empty index stands for the model's invisible root. An invalid result means no row
        // matched, so callers that go on to use the row check isValid first.
        return recorrer({});
    }
    // The journal lines of accounts beginning with `prefijo` in periods 01..ultimo.
    std::pair<std::int64_t, std::pair<Currency, Currency>> Diario(const std::string& prefijo, int ultimo) {
        std::int64_t n = 0;
        Currency d, h;
        for (int p = 1; p <= ultimo; ++p) {
            // The table name is joined into the text because SQL binds values, not identifiers: p
            // = 3 gives Tr032024. The account is bound as a prefix, so "10" takes in 1041 as well.
            auto q = s.BaseEmpresa.prepare("SELECT COUNT(*), SUM(DebeMN), SUM(HaberMN) FROM Tr" +
                                           clsCadenas::PadLeft(std::to_string(p), 2, "0") + "2024 WHERE Cuenta LIKE ?1");
            q.bindAll({db::Value(prefijo + "%")});
            // An aggregate without GROUP BY yields one row even when no line matches, so a period
            // without lines simply counts 0.
            q.step();
            n += q.columnInt(0);
            d += Currency::fromRaw(q.columnInt(1));
            h += Currency::fromRaw(q.columnInt(2));
        }
        return {n, {d, h}};
    }
};

TEST_F(HojaVentana, RefusedWhileTheBalancesDisagreeUnlessThePlanTypeAllows) {
    // Changes the March debit of one balance row and leaves the journal alone, which makes the two
    // disagree. Done once before the loop, so both passes meet the same mismatch and only TipoPlan
    // differs.
    s.BaseEmpresa.execute("UPDATE " + db::quoteName(s.ArchivosEmpresa[shell::tabla::Sa]) +
                          " SET Marzo_Debe = Marzo_Debe + 1000000 WHERE Cuenta = '101' AND Auxiliar = '' AND Centro_de_Costo = ''");
    for (int tipoPlan : {0, 1}) {
        SCOPED_TRACE(tipoPlan);
        s.TipoPlan = static_cast<std::int16_t>(tipoPlan);
        msgs.clear();
        // QPointer turns null when the window is destroyed, which lets the test see the refused
        // window delete itself.
        QPointer<fSheet> f = new fSheet(s, nullptr, nullptr);
        f->setAttribute(Qt::WA_DeleteOnClose);
        const bool abre = f->Marco().Form_Activate();
        if (tipoPlan == 0) {
            EXPECT_FALSE(abre);
            EXPECT_TRUE(f->Hoja().TablaHoja.empty());   // nothing was built
            ASSERT_EQ(msgs.texts(), std::vector<std::string>{queries::MensajeRecuperacion(4)});
            // The refused window does not vanish at once; events have to run before its deletion
            // shows.
            EXPECT_TRUE(EsperarHasta([&] { return f.isNull(); }, [] { QCoreApplication::processEvents(); }));
        } else {
            EXPECT_TRUE(abre);
            EXPECT_TRUE(msgs.boxes().empty());
            EXPECT_FALSE(f->Hoja().TablaHoja.empty());
            // The accepted window stays open, so it is deleted here before the next pass.
            delete f.data();
        }
    }
}

TEST_F(HojaVentana, TheOutlineNestsSectionsClassesAndAccounts) {
    fSheet f(s, nullptr, nullptr);
    EXPECT_EQ(f.windowTitle(), "Hoja de Balance");
    const QStandardItemModel& m = *f.Modelo();
    EXPECT_EQ(m.index(0, 0).data().toString().toStdString(), s.NombreEmpresa);
    // Period numbers run one ahead of the months: processing period 05 is headed as month 4,
    // April.
    EXPECT_EQ(m.index(0, 1).data().toString().toStdString(), clsCadenas::NombreMes(4) + "  2024");
    const QModelIndex raiz = m.index(2, 0);
    ASSERT_EQ(raiz.data().toString(), "BALANCE GENERAL");
    // Sections under the root, a blank row before "PASIVO".
    const QModelIndex activo = m.index(0, 0, raiz);
    EXPECT_EQ(activo.data().toString(), " ACTIVO");
    // Labels carry leading blanks for their level, so searches compare the trimmed text.
    const QModelIndex pasivo = Buscar(f, [](const QString& t) { return t.trimmed() == "PASIVO"; });
    ASSERT_TRUE(pasivo.isValid());
    EXPECT_EQ(pasivo.parent(), raiz);
    EXPECT_TRUE(m.index(pasivo.row() - 1, 0, raiz).data().toString().isEmpty());
    // Labels: the level's blanks, then the code when "Con Cuentas" is ticked.
    const QModelIndex caja = Buscar(f, [](const QString& t) { return t.trimmed().startsWith("EFECTIVO"); });
    ASSERT_TRUE(caja.isValid());
    EXPECT_EQ(caja.parent().parent(), activo);   // account under its class under ACTIVO
    // One blank per level under the root: " ACTIVO" has one, this account two levels further down
    // has three.
    EXPECT_EQ(caja.data().toString(), "   EFECTIVO Y EQUIVALENTES DE EFECTIVO");
    // The index found before the tick is read again after it, so ticking must rewrite the labels
    // in place; rebuilding the model would leave the index invalid.
    f.chkWallpaper()->setChecked(true);
    EXPECT_EQ(caja.data().toString(), "   10 EFECTIVO Y EQUIVALENTES DE EFECTIVO");

    // The marker follows the mouse over rows with an amount; the scroll tip names a row.
    f.MarcarFila(caja);
    // The marker is a decoration in column 1, whichever column the mouse index came from, and
    // moving to another row clears the previous one.
    EXPECT_EQ(f.FilaMarcada(), caja.sibling(caja.row(), 1));
    EXPECT_FALSE(caja.sibling(caja.row(), 1).data(Qt::DecorationRole).isNull());
    f.MarcarFila(activo);
    EXPECT_TRUE(caja.sibling(caja.row(), 1).data(Qt::DecorationRole).isNull());
    f.MarcarFila(m.index(0, 0));   // the company's row carries none
    EXPECT_TRUE(m.index(0, 1).data(Qt::DecorationRole).isNull());
    EXPECT_EQ(f.TipDesplazamiento(caja), " 10 EFECTIVO Y EQUIVALENTES DE EFECTIVO ");
    EXPECT_TRUE(f.TipDesplazamiento(m.index(0, 0)).isEmpty());
    EXPECT_TRUE(msgs.boxes().empty());
}

TEST_F(HojaVentana, TheJournalOfAnAccountHoldsItsLinesOfTheYearUpToThePeriod) {
    fSheet f(s, nullptr, nullptr);
    // Matches only while the codes are hidden. Once ticked, the label starts with "10 ", so the
    // index found beforehand is reused below.
    const auto cuenta10 = [](const QString& t) { return t.trimmed().startsWith("EFECTIVO Y"); };
    // Without the codes a double click only folds.
    QModelIndex i = Buscar(f, cuenta10);
    ASSERT_TRUE(i.isValid());
    ASSERT_TRUE(f.flex()->isExpanded(i));
    f.DobleClickHoja(i);
    EXPECT_FALSE(f.flex()->isExpanded(i));
    EXPECT_EQ(f.FilasMovimientos(), 0);
    EXPECT_EQ(f.CaptionMovimientos(), "Transacciones de la Cuenta");

    f.chkWallpaper()->setChecked(true);
    f.DobleClickHoja(i);
    EXPECT_TRUE(f.flex()->isExpanded(i));
    const auto [n, sumas] = Diario("10", 5);
    // Without this guard an empty journal would satisfy the comparisons that follow.
    ASSERT_GT(n, 0);
    EXPECT_EQ(f.FilasMovimientos(), n);
    EXPECT_EQ(f.TDBGrid1()->Array()->Count(1), n);
    EXPECT_EQ(f.CaptionMovimientos(), "10 EFECTIVO Y EQUIVALENTES DE EFECTIVO EN (M.N.)");
    EXPECT_EQ(f.Pie(4).toStdString(), sumas.first.format("###,###,###,##0.00"));
    EXPECT_EQ(f.Pie(5).toStdString(), sumas.second.format("###,###,###,##0.00"));
    // Footer 7 is the balance, debits minus credits, of the totals in footers 4 and 5.
    EXPECT_EQ(f.Pie(7).toStdString(), (sumas.first - sumas.second).format("###,###,###,##0.00"));
    // Rows in date order, every period of the year up to the processing one.
    const auto& a = *f.TDBGrid1()->Array();
    std::set<std::string> meses;
    for (int r = 0; r < n; ++r) {
        meses.insert(a.Value(r, 8).toText());
        if (r > 0) {
            EXPECT_LE(a.Value(r - 1, 0).toDate(), a.Value(r, 0).toDate());
        }
    }
    // Periods 02 and 03 are missing because the account has no lines there, not because they were
    // skipped.
    EXPECT_EQ(meses, (std::set<std::string>{"01", "04", "05"}));

    // Later periods are not read: the journal of a processing period 03.
    s.MesProceso = "03";
    f.MovimientosCuenta("10");
    EXPECT_EQ(f.FilasMovimientos(), Diario("10", 3).first);
    // A heading (its first word is not a number) opens nothing.
    const std::int32_t antes = f.FilasMovimientos();
    f.DobleClickHoja(Buscar(f, [](const QString& t) { return t.trimmed().startsWith("Total Activo"); }));
    EXPECT_EQ(f.FilasMovimientos(), antes);
    EXPECT_TRUE(msgs.boxes().empty());
}

TEST_F(HojaVentana, JournalHeadingsSortAscendingThenDescending) {
    fSheet f(s, nullptr, nullptr);
    f.OrdenarMovimientos(4);   // no journal yet: nothing happens
    f.MovimientosCuenta("4212");
    ASSERT_GT(f.FilasMovimientos(), 2);
    const auto& a = *f.TDBGrid1()->Array();
    auto ordenado = [&](bool ascendente) {
        for (int r = 1; r < a.Count(1); ++r) {
            const Currency x = a.Value(r - 1, 4).toCurrency(), y = a.Value(r, 4).toCurrency();
            // Only a strict inversion between neighbours fails, so equal amounts pass in both
            // directions.
            if (ascendente ? x > y : x < y) return false;
        }
        return true;
    };
    f.OrdenarMovimientos(4);
    EXPECT_TRUE(ordenado(true));
    f.OrdenarMovimientos(4);
    EXPECT_TRUE(ordenado(false));
    f.OrdenarMovimientos(5);   // another heading starts ascending again
    EXPECT_TRUE(f.TDBGrid1()->ColumnaMarcada(5));
    EXPECT_FALSE(f.TDBGrid1()->ColumnaMarcada(4));
    // Only the last heading sorted counts: column 4 was left descending, but after column 5 it
    // starts ascending again.
    f.OrdenarMovimientos(4);
    EXPECT_TRUE(ordenado(true));
}

TEST_F(HojaVentana, TheExportWritesTheSheetToASpreadsheet) {
    // Sends the settings to the temporary folder before the next line writes one, keeping the test
    // out of the user's own configuration.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString((tmp.path() / "ajustes").string()));
    report::GrabarConfiguracionVisor("Text0", "0");
    plugins::registrarZQ0VWWIN(common::RegistroPlugins::Instancia());
    std::filesystem::create_directories(s.CarpetaInstalacion / "Report Files");
    std::filesystem::copy_file(std::filesystem::path(VORLAN_SOURCE_DIR) / "resources/reports/Report Files/BalanceGeneralSheet.rpt",
                               s.CarpetaInstalacion / "Report Files" / "BalanceGeneralSheet.rpt");
    std::vector<std::filesystem::path> abiertos;
    // Replaces the opener, so the exported file's path is recorded rather than opened.
    report::FijarAbridor([&](const std::filesystem::path& p) { abiertos.push_back(p); });
    // Resets the opener even when an ASSERT returns early. Declared after abiertos, it is
    // destroyed first, so the lambda never outlives the vector it refers to.
    struct Fin {
        ~Fin() { report::FijarAbridor({}); }
    } fin;

    fSheet f(s, nullptr, nullptr);
    ASSERT_TRUE(f.Exportar());
    ASSERT_EQ(abiertos.size(), 1u);
    EXPECT_EQ(abiertos[0], s.CarpetaDatos / "BalanceGeneralSheet.xlsx");
    const sheet::Libro libro = sheet::LeerXlsx(abiertos[0]);
    ASSERT_FALSE(libro.hojas.empty());
    const sheet::Hoja& h = libro.hojas[0];
    // The sheet's rows with their national-currency amounts, the heading with the period.
    const auto total = s.BaseTrabajo.scalar("SELECT Saldo1 FROM " + f.Hoja().TablaHoja + " WHERE Nombre1 = 'Total Activo'");
    ASSERT_TRUE(total);
    bool mesano = false, activo = false;
    for (const auto& fila : h.filas)
        for (std::size_t c = 0; c < fila.size(); ++c) {
            if (fila[c].texto == "Hoja del Balance General Mes de : " + clsCadenas::NombreMes(4) + " del 2024") mesano = true;
            if (fila[c].texto == "Total Activo") {
                // Takes the first cell to the right that reads as an amount, passing over others,
                // and stops there so that later amount columns are not compared. If none is found,
                // activo stays false and the test fails.
                for (std::size_t d = c + 1; d < fila.size(); ++d)
                    if (auto imp = fila[d].importe()) {
                        EXPECT_EQ(*imp, total->toCurrency());
                        activo = true;
                        break;
                    }
            }
        }
    EXPECT_TRUE(mesano);
    EXPECT_TRUE(activo);
    // The streamed text is evaluated only on failure, so front() is not called on an empty list
    // when all went well.
    EXPECT_TRUE(msgs.boxes().empty()) << msgs.texts().front();
}

} // namespace
} // namespace vorlan::test
