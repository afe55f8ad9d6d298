#include <QKeyEvent>
#include <QHeaderView>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTest>
#include <sqlite3.h>

#include <chrono>
#include <map>

#include "common/ControlErrores.h"
#include "common/Mensajes.h"
#include "disenos.h"
#include "fixtures/bloqueo_en_espera.h"
#include "ventana.h"
#include "listgrid/Aperturas.h"
#include "vouchers/ComandoLinea.h"
#include "vouchers/Evaluador.h"
#include "vouchertypes/CambiosCodigo.h"
#include "letras_acceso.h"
#include "shell/startup/MotorSaldos.h"
#include "datos_publicados.h"

namespace vorlan::test {
namespace {

using db::Currency;
using db::Value;

// The list shows one row per voucher with its sums; the category buttons narrow it by type.
TEST_F(VentanaAsientos, ListsTheMonthsVouchersByCategory) {
    asiento("601", "000001", {{"6011101", 1000000}, {"4211101", 0, 1000000}});
    asiento("699", "000002", {{"6011101", 2500000, 0, "E", 3.5}, {"4211101", 0, 8750000}});
    asiento("700", "000001", {{"1211101", 1180000}, {"7011101", 0, 1000000}});
    asiento("300", "000001", {{"1041101", 10000}, {"4011101", 0, 10000}});
    auto* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(claves(*w), (std::vector<std::string>{"300000001", "601000001", "699000002", "700000001"}));
    auto& a = *w->GridManager->DataArray;
    // 601: 100.00 on each side; 700 is short by 18.00 (a voucher not yet complete).
    EXPECT_EQ(a.Value(1, 4).toCurrency(), Currency::fromRaw(1000000));
    EXPECT_EQ(a.Value(3, 6).toCurrency(), Currency::fromRaw(180000));
    // 699 in foreign currency: 250.00 at 3.5 is 875.00 in national currency.
    EXPECT_EQ(a.Value(2, 4).toCurrency(), Currency::fromRaw(8750000));
    EXPECT_EQ(a.Value(2, 7).toCurrency(), Currency::fromRaw(2500000));

    boton(*w, "cmdTipo_2")->click();
    EXPECT_EQ(claves(*w), (std::vector<std::string>{"601000001", "699000002"}));
    EXPECT_EQ(w->controles()->PnlHeader->text(), "Compras");
    for (int i = 0; i < w->cmbTipo()->count(); ++i) EXPECT_TRUE(w->cmbTipo()->itemText(i).contains("Compras")) << i;
    boton(*w, "cmdTipo_4")->click();
    EXPECT_EQ(claves(*w), (std::vector<std::string>{"300000001"}));
    boton(*w, "cmdTipo_0")->click();
    EXPECT_EQ(claves(*w).size(), 4u);

    // The difference of the shown voucher reaches the totals panel.
    ir(*w, "700000001");
    w->MostrarSumasVoucher();
    EXPECT_EQ(w->SumasdelVoucher->Value(2, 0).toCurrency(), Currency::fromRaw(180000));
    EXPECT_EQ(w->controles()->TDBGrid3->item(2, 0)->foreground().color(), QColor(255, 0, 0));
}

TEST_F(VentanaAsientos, TypeTreeGroupsTheTypesByTheirFirstCategory) {
    s.BaseEmpresa.execute("DELETE FROM " + s.ArchivosEmpresa[shell::tabla::Vo]);
    for (const char* c : {"700", "001", "040", "600", "010", "006"}) tipo(c, std::string("Tipo ") + c);
    asiento("040", "000001", {{"6011101", 10000}, {"4011101", 0, 10000}});
    asiento("600", "000001", {{"6011101", 10000}, {"4211101", 0, 10000}});
    auto* w = abrir();
    ASSERT_NE(w, nullptr);
    boton(*w, "cmdTipo_6")->click();
    auto* arbol = w->controles()->TreeTipo;
    ASSERT_EQ(arbol->topLevelItemCount(), 2);
    EXPECT_EQ(arbol->topLevelItem(1)->text(0), "Todos los Vouchers");
    auto* raiz = arbol->topLevelItem(0);
    EXPECT_EQ(raiz->text(0), "Vouchers");
    std::vector<std::string> ramas;
    for (int i = 0; i < raiz->childCount(); ++i) ramas.push_back(raiz->child(i)->text(0).toStdString());
    EXPECT_EQ(ramas, (std::vector<std::string>{"Otros", "Planilla", "Bancos", "Compras", "Ventas"}));
    ASSERT_EQ(raiz->child(1)->childCount(), 2);
    EXPECT_EQ(raiz->child(1)->child(0)->text(0), "006 Tipo 006");
    EXPECT_EQ(raiz->child(1)->child(1)->text(0), "040 Tipo 040");

    // The first node event after the button only arms the tree; the next one acts.
    w->TreeTipo_NodeClick("600", 2);
    EXPECT_EQ(claves(*w).size(), 2u);
    w->TreeTipo_NodeClick("600", 2);
    EXPECT_EQ(claves(*w), (std::vector<std::string>{"600000001"}));
    EXPECT_EQ(w->controles()->PnlHeader->text(), "600 Tipo 600");
    EXPECT_FALSE(w->txtTipo()->isEnabled());
}

TEST(CategoriasArbol, CodesFallIntoTheFirstCategoryTheyMeet) {
    const std::pair<const char*, const char*> casos[] = {
        {"006", "Planilla"}, {"040", "Planilla"}, {"050", "Planilla"}, {"005", "Otros"}, {"051", "Otros"},
        {"300", "Generados por el Sistema"}, {"849", "Generados por el Sistema"}, {"900", "Generados por el Sistema"},
        {"950", "Generados por el Sistema"}, {"850", "Otros"}, {"010", "Bancos"}, {"699", "Compras"}, {"700", "Ventas"}};
    for (const auto& [codigo, categoria] : casos) EXPECT_EQ(vouchers::CategoriaArbol(codigo), categoria) << codigo;
}

TEST_F(VentanaAsientos, AnEmptyChartIsReportedAndTheWindowClosesWhenShown) {
    s.BaseEmpresa.execute("DELETE FROM " + s.ArchivosEmpresa[shell::tabla::Pl]);
    auto* w = abrir();
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(msgs.boxes().empty());
    EXPECT_EQ(msgs.texts().front(), "Archivo de Plan de Ctas. no tiene Cuentas Analíticas\nIngrese cuentas a nivel de  7 dígitos.");
    EXPECT_TRUE(w->swSinPlan);
    w->Form_Activate();
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(principal->ventanaAbierta("Transacciones"), nullptr);
}

// Deleting vouchers takes their effect off the balances: what stays equals posting the
// remaining voucher alone.
TEST_F(VentanaAsientos, DeletingVouchersLeavesTheBalancesOfTheRest) {
    const std::vector<LineaPrueba> a{{"1211101", 1180000, 0, "N", 3.5, "20100000009", "01", "F001", "123"},
                                     {"7011101", 0, 1180000}};
    const std::vector<LineaPrueba> b{{"6011101", 333300, 0, "E", 3.335}, {"4211101", 0, 333300, "E", 3.335}};
    const std::vector<LineaPrueba> c{{"1041101", 500000}, {"1211101", 0, 500000, "N", 3.5, "20100000009", "01", "F001", "123"}};
    // The third voucher alone, in a copy of the empty company.
    asiento("700", "000002", c);
    const auto soloTercero = balances();
    s.BaseEmpresa.execute("DELETE FROM " + s.ArchivoTrMes);
    for (int t : {shell::tabla::Sa, shell::tabla::Ex, shell::tabla::SN, shell::tabla::SE})
        s.BaseEmpresa.execute("DELETE FROM " + s.ArchivosEmpresa[static_cast<std::size_t>(t)]);
    asiento("700", "000001", a);
    asiento("601", "000001", b);
    asiento("700", "000002", c);
    auto* w = abrir();
    ASSERT_NE(w, nullptr);
    w->controles()->TDBGrid1->ClearSelBookmarks();
    w->controles()->TDBGrid1->AddSelBookmark(w->GridManager->LocalizarLinea("601000001", 0));
    w->controles()->TDBGrid1->AddSelBookmark(w->GridManager->LocalizarLinea("700000001", 0));
    msgs.answer(ui::Answer::Yes);
    boton(*w, "cmdEditButtons_2")->click();
    ASSERT_FALSE(msgs.texts().empty());
    EXPECT_EQ(msgs.texts().front(), app::TextoMensajeEstandar(5) + ": 601-000001, 700-000001");   // names them
    EXPECT_EQ(claves(*w), (std::vector<std::string>{"700000002"}));
    EXPECT_EQ(filas(s.ArchivoTrMes), 2);
    EXPECT_EQ(balances(), soloTercero);
    EXPECT_EQ(w->CurrentOption, 3);
    EXPECT_EQ(s.TablasModificadas[0][static_cast<std::size_t>(shell::ColumnaRefresco(5))], -1);
}

// A deleted voucher leaves no row behind: neither the balance rows of its fresh account at any
// level nor the rows of its document; the rows of the voucher that stays are those it had.
TEST_F(VentanaAsientos, ADeletedVoucherLeavesNoEmptyBalanceOrDocumentRow) {
    s.BaseEmpresa.execute("UPDATE " + s.ArchivosEmpresa[shell::tabla::Pl] + " SET Auxiliar = 1, CtaCte = 1"
                          " WHERE Cuenta IN ('1211101', '4211101')");
    auto filasSaldo = [&] {
        std::map<int, std::vector<std::string>> r;
        for (int t : {shell::tabla::Sa, shell::tabla::Ex, shell::tabla::SN, shell::tabla::SE}) {
            auto st = s.BaseEmpresa.prepare("SELECT rowid, Cuenta FROM " +
                                            db::quoteName(s.ArchivosEmpresa[static_cast<std::size_t>(t)]) + " ORDER BY rowid");
            while (st.step()) r[t].push_back(st.columnText(0) + "|" + st.columnText(1));
        }
        return r;
    };
    asiento("601", "000001", {{"6011101", 1000000}, {"4211101", 0, 1000000, "N", 3.5, "20100000007", "01", "F002", "9"}});
    const auto antes = filasSaldo();
    ASSERT_FALSE(antes.at(shell::tabla::SN).empty());
    asiento("700", "000001", {{"1211101", 1180000, 0, "E", 3.5, "20100000009", "01", "F001", "123"},
                              {"7011101", 0, 1180000, "E", 3.5}});
    const std::string sn = s.ArchivosEmpresa[shell::tabla::SN];
    ASSERT_EQ(filas(sn, "Numero = '123'"), 1);
    auto* w = abrir();
    ASSERT_NE(w, nullptr);
    w->controles()->TDBGrid1->ClearSelBookmarks();
    w->controles()->TDBGrid1->AddSelBookmark(w->GridManager->LocalizarLinea("700000001", 0));
    msgs.answer(ui::Answer::Yes);
    boton(*w, "cmdEditButtons_2")->click();
    EXPECT_EQ(claves(*w), (std::vector<std::string>{"601000001"}));
    for (int t : {shell::tabla::Sa, shell::tabla::Ex})
        EXPECT_EQ(filas(s.ArchivosEmpresa[static_cast<std::size_t>(t)], "Cuenta LIKE '12%' OR Cuenta LIKE '70%'"), 0) << t;
    for (int t : {shell::tabla::SN, shell::tabla::SE})
        EXPECT_EQ(filas(s.ArchivosEmpresa[static_cast<std::size_t>(t)], "Numero = '123'"), 0) << t;
    EXPECT_EQ(filasSaldo(), antes);
}

TEST_F(VentanaAsientos, AFailedDeletionChangesNothing) {
    asiento("601", "000001", {{"6011101", 1000000}, {"4211101", 0, 1000000}});
    asiento("601", "000002", {{"6011101", 500000}, {"4211101", 0, 500000}});
    asiento("601", "000003", {{"6011101", 200000}, {"4211101", 0, 200000}});
    const auto antes = balances();
    s.BaseEmpresa.execute("CREATE TRIGGER falla BEFORE DELETE ON " + s.ArchivoTrMes +
                          " WHEN old.TipoNumero = '601000002' BEGIN SELECT RAISE(ABORT, 'registro bloqueado'); END");
    auto* w = abrir();
    ASSERT_NE(w, nullptr);
    auto* g = w->controles()->TDBGrid1;
    g->ClearSelBookmarks();
    g->AddSelBookmark(0);
    g->AddSelBookmark(1);
    msgs.answer(ui::Answer::Yes);
    boton(*w, "cmdEditButtons_2")->click();
    EXPECT_EQ(filas(s.ArchivoTrMes), 6);
    EXPECT_EQ(balances(), antes);
    EXPECT_EQ(claves(*w).size(), 3u);
    ASSERT_GE(msgs.boxes().size(), 2u);
    EXPECT_NE(msgs.texts().back().find("registro bloqueado"), std::string::npos);

    // A locked month refuses before anything is asked.
    s.MesBloqueado = 1;
    msgs.clear();
    boton(*w, "cmdEditButtons_2")->click();
    ASSERT_EQ(msgs.boxes().size(), 1u);
    EXPECT_EQ(msgs.texts()[0], "Mes Bloqueado. No se puede actualizar.\nDesbloquee en Mes de Proceso, para Actualizar.");
    EXPECT_EQ(filas(s.ArchivoTrMes), 6);
}

// "Otro Voucher" writes the header's date and sub-journal on every line of the voucher.
TEST_F(VentanaAsientos, TheFirstHeaderButtonWritesDateAndSubJournal) {
    asiento("011", "000001", {{"1041101", 1000000}, {"1211101", 0, 1000000}});
    auto* w = abrir();
    ASSERT_NE(w, nullptr);
    ir(*w, "011000001");
    boton(*w, "cmdEditButtons_1")->click();
    ASSERT_EQ(w->PestanaActual(), 3);
    EXPECT_EQ(w->txtFecha()->text(), "10/02/2024");
    EXPECT_TRUE(w->cmbSubDiario()->isVisibleTo(w));
    w->txtFecha()->setText("15/02/2024");
    w->cmbSubDiario()->setCurrentIndex(w->cmbSubDiario()->findText("Caja"));
    boton(*w, "cmdStandard_0")->click();
    EXPECT_EQ(filas(s.ArchivoTrMes, "Fecha_Operacion = '2024-02-15' AND SubDiario = '000001'"), 2);
    // Straight into a new voucher, which keeps the date.
    EXPECT_EQ(w->PestanaActual(), 2);
    EXPECT_EQ(w->CurrentOption, 0);
}

TEST_F(VentanaAsientos, ALockedMonthTakesNoHeaderWrite) {
    asiento("011", "000001", {{"1041101", 1000000}, {"1211101", 0, 1000000}});
    auto* w = abrir();
    ASSERT_NE(w, nullptr);
    ir(*w, "011000001");
    boton(*w, "cmdEditButtons_1")->click();
    s.MesBloqueado = 1;
    w->txtFecha()->setText("15/02/2024");
    w->cmbSubDiario()->setCurrentIndex(w->cmbSubDiario()->findText("Caja"));
    msgs.clear();
    boton(*w, "cmdStandard_0")->click();
    ASSERT_EQ(msgs.boxes().size(), 1u);
    EXPECT_EQ(msgs.texts()[0], "Mes Bloqueado. No se puede actualizar.\nDesbloquee en Mes de Proceso, para Actualizar.");
    EXPECT_EQ(filas(s.ArchivoTrMes, "Fecha_Operacion = '2024-02-10'"), 2);
    EXPECT_EQ(w->PestanaActual(), 3);
    // Escape leaves as "&Salir" does: back to the list, nothing written, no message.
    msgs.clear();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w->txtFecha(), &escape);   // unhandled by the box, it reaches the window
    EXPECT_EQ(w->PestanaActual(), 0);
    EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    EXPECT_EQ(filas(s.ArchivoTrMes, "Fecha_Operacion = '2024-02-10'"), 2);
    QApplication::sendEvent(w, &escape);   // on the list it does nothing
    EXPECT_EQ(w->PestanaActual(), 0);
    // From the lines grid, which takes the key itself, too.
    ir(*w, "011000001");
    boton(*w, "cmdEditButtons_1")->click();
    ASSERT_EQ(w->PestanaActual(), 3);
    QApplication::sendEvent(w->controles()->TDBGrid2, &escape);
    EXPECT_EQ(w->PestanaActual(), 0);
}

// The supervisor locks the month at another workstation while this one waits to write the
// header: the lock read under the write lock refuses the change, and no line takes the date.
TEST_F(VentanaAsientos, AMonthLockedWhileTheHeaderWaitsTakesNoWrite) {
    asiento("011", "000001", {{"1041101", 1000000}, {"1211101", 0, 1000000}});
    auto* w = abrir();
    ASSERT_NE(w, nullptr);
    ir(*w, "011000001");
    boton(*w, "cmdEditButtons_1")->click();
    ASSERT_EQ(w->PestanaActual(), 3);
    ASSERT_EQ(s.MesBloqueado, 0);
    w->txtFecha()->setFocus();
    w->txtFecha()->selectAll();
    QTest::keyClicks(w->txtFecha(), "15/02/2024");
    ASSERT_EQ(w->txtFecha()->text(), "15/02/2024");
    w->cmbSubDiario()->setFocus();
    QTest::keyClicks(w->cmbSubDiario(), "Caja");
    ASSERT_EQ(w->cmbSubDiario()->currentText(), "Caja");
    msgs.clear();
    ConBloqueoMientrasEspera(s.BaseEmpresa, s.ClaveBase, "2024", "03", [&] {
        QTest::mouseClick(boton(*w, "cmdStandard_0"), Qt::LeftButton);
        return 0;
    });
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{"Mes ya Bloqueado por el Supervisor."});
    EXPECT_EQ(filas(s.ArchivoTrMes, "Fecha_Operacion = '2024-02-10'"), 2);
    EXPECT_EQ(filas(s.ArchivoTrMes, "Fecha_Operacion = '2024-02-15'"), 0);
    EXPECT_EQ(w->PestanaActual(), 3);
}

class LineasVoucher : public VentanaAsientos {
protected:
    vouchers::Transacciones* mostrar() {
        asiento("601", "000001", {{"6011101", 1000000}, {"4011101", 180000}, {"4211101", 0, 1180000}}, nullptr, {3, 7, 8});
        auto* w = abrir();
        if (!w) return nullptr;
        ir(*w, "601000001");
        boton(*w, "cmdEditButtons_1")->click();
        return w;
    }
    std::vector<std::string> ordenes() {
        std::vector<std::string> r;
        auto st = s.BaseEmpresa.prepare("SELECT Cuenta || ':' || ORDEN FROM " + s.ArchivoTrMes + " ORDER BY Registro");
        while (st.step()) r.push_back(st.columnText(0));
        return r;
    }
    static std::vector<std::string> grilla(vouchers::Transacciones& w) {
        std::vector<std::string> r;
        auto& a = *w.GridManagerDetails->DataArray;
        for (std::int32_t i = 0; i < w.GridManagerDetails->lRegistros; ++i)
            r.push_back(a.Value(i, 2).toText() + ":" + a.Value(i, 0).toText());
        return r;
    }
};

TEST_F(LineasVoucher, StoredOrdersShowAsOneTwoThreeAndDeletingRenumbers) {
    auto* w = mostrar();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(grilla(*w), (std::vector<std::string>{"6011101:1", "4011101:2", "4211101:3"}));
    EXPECT_EQ(ordenes(), (std::vector<std::string>{"6011101:3", "4011101:7", "4211101:8"}));
    EXPECT_TRUE(w->controles()->cmdUp->isVisibleTo(w));
    // The line command removes the middle line from the table, then from the grid.
    const auto registro = w->GridManagerDetails->QueRegistro(1);
    s.BaseEmpresa.execute("DELETE FROM " + s.ArchivoTrMes + " WHERE Registro = ?", {Value(registro)});
    w->GridManagerDetails->EraseRowDataArray(1, true);
    EXPECT_EQ(grilla(*w), (std::vector<std::string>{"6011101:1", "4211101:2"}));
    EXPECT_EQ(ordenes(), (std::vector<std::string>{"6011101:1", "4211101:2"}));
    EXPECT_EQ(w->GridManagerDetails->CantidaddeLineas(), 3);
}

// The find over the voucher's lines, and the voucher window's find over the month's lines, go to
// the line found by its Registro: the numbers the grid shows are not the stored orders (3, 7, 8).
TEST_F(LineasVoucher, FindsGoToTheLineFoundByItsKey) {
    auto* w = mostrar();
    ASSERT_NE(w, nullptr);
    const std::string tercera = std::to_string(w->GridManagerDetails->QueRegistro(2));
    app::ParametrosBusqueda visto;
    app::AbridorBusqueda() = [&](const app::ParametrosBusqueda& p, QWidget*) {
        visto = p;
        return p.sKey == "TipoNumero" ? app::ResultadoBusqueda{"601000001", tercera} : app::ResultadoBusqueda{tercera, ""};
    };
    w->controles()->TDBGrid2->setBookmark(0);
    w->GridManagerDetails->SearchWithTable();
    EXPECT_EQ(visto.sKey, "Registro");
    EXPECT_EQ(w->controles()->TDBGrid2->Bookmark(), 2);

    boton(*w, "cmdStandard_1")->click();
    ASSERT_EQ(w->PestanaActual(), 0);
    w->GridManager->SearchWithTable();
    app::AbridorBusqueda() = nullptr;
    EXPECT_EQ(visto.sKey, "TipoNumero");
    EXPECT_EQ(w->PestanaActual(), 3);
    EXPECT_EQ(w->NumeroTexto(), "000001");
    EXPECT_EQ(w->controles()->TDBGrid2->Bookmark(), 2);
}

TEST_F(LineasVoucher, MovingALineStoresTheOrderAndAFailureLeavesBoth) {
    auto* w = mostrar();
    ASSERT_NE(w, nullptr);
    auto* g = w->controles()->TDBGrid2;
    g->setBookmark(1);
    w->cmdDown_Click();
    EXPECT_EQ(grilla(*w), (std::vector<std::string>{"6011101:1", "4211101:2", "4011101:3"}));
    EXPECT_EQ(g->Bookmark(), 2);
    // Every line takes the number it shows (the stored orders were 3, 7, 8): read again, the
    // voucher has the order the grid shows.
    EXPECT_EQ(ordenes(), (std::vector<std::string>{"6011101:1", "4011101:3", "4211101:2"}));
    w->cmdUp_Click();
    EXPECT_EQ(grilla(*w), (std::vector<std::string>{"6011101:1", "4011101:2", "4211101:3"}));
    EXPECT_EQ(ordenes(), (std::vector<std::string>{"6011101:1", "4011101:2", "4211101:3"}));

    // The second row's write fails: neither the grid nor the table changes.
    s.BaseEmpresa.execute("CREATE TRIGGER falla BEFORE UPDATE OF ORDEN ON " + s.ArchivoTrMes +
                          " WHEN old.Cuenta = '4211101' BEGIN SELECT RAISE(ABORT, 'registro bloqueado'); END");
    const auto antes = ordenes();
    g->setBookmark(1);
    w->cmdDown_Click();
    EXPECT_EQ(grilla(*w), (std::vector<std::string>{"6011101:1", "4011101:2", "4211101:3"}));
    EXPECT_EQ(ordenes(), antes);
    EXPECT_NE(msgs.texts().back().find("registro bloqueado"), std::string::npos);
}

// The line move writes the month: in a month the session knows locked its buttons are disabled
// and Alt+Up does nothing; in a month locked at another workstation since, the move reads the
// lock under its write lock and refuses with the supervisor's message, grid and table unchanged.
TEST_F(LineasVoucher, TheLineMoveWritesNoLockedMonth) {
    auto* w = mostrar();
    ASSERT_NE(w, nullptr);
    auto* g = w->controles()->TDBGrid2;
    EXPECT_TRUE(w->controles()->cmdUp->isEnabled());
    const auto antes = ordenes();
    const auto vista = grilla(*w);

    auto otra = db::Database::open(s.BaseEmpresa.path(), [&] {
        db::Database::Options o;
        o.password = s.ClaveBase;
        return o;
    }());
    otra.execute("UPDATE xCtbCierres SET " + db::quoteName(asientos::ColumnaBloqueo(s.MesProceso)) + " = 1 WHERE " +
                 db::quoteName("Año") + " = ?1", {Value(s.AnoProceso)});
    msgs.clear();
    g->setBookmark(1);
    w->cmdDown_Click();
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{"Mes ya Bloqueado por el Supervisor."});
    EXPECT_EQ(ordenes(), antes);
    EXPECT_EQ(grilla(*w), vista);

    // The session learns of the lock: the buttons go disabled with the next voucher shown.
    s.MesBloqueado = 1;
    boton(*w, "cmdStandard_1")->click();
    boton(*w, "cmdEditButtons_1")->click();
    EXPECT_FALSE(w->controles()->cmdUp->isEnabled());
    EXPECT_FALSE(w->controles()->cmdDown->isEnabled());
    msgs.clear();
    g->setBookmark(1);
    QTest::keyClick(g, Qt::Key_Up, Qt::AltModifier);
    EXPECT_TRUE(msgs.texts().empty());
    EXPECT_EQ(ordenes(), antes);
    EXPECT_EQ(grilla(*w), vista);
}

// A line as posting hands it to the grid: number, voucher key, account, ..., Registro, then the
// user and the date of the operation.
std::vector<Value> lineaGrilla(int numero, const std::string& clave, const std::string& cuenta, int registro,
                               const std::string& usuario = "ANA", const std::string& fecha = "16/03/2024") {
    std::vector<Value> p(21);
    p[0] = Value(numero);
    p[1] = Value(clave);
    p[2] = Value(cuenta);
    p[17] = Value(registro);
    p[19] = Value(usuario);
    p[20] = Value(fecha);
    return p;
}

TEST_F(LineasVoucher, AddedLinesTakeTheirPlaceByNumberAndBecomeCurrent) {
    auto* w = mostrar();
    ASSERT_NE(w, nullptr);
    auto& m = *w->GridManagerDetails;
    auto* g = w->controles()->TDBGrid2;
    EXPECT_EQ(m.CantidaddeLineas(), 4);
    // A line numbered like one already there goes after it, and it is the new line that is current.
    std::int32_t fila = 0;
    m.UpdateArray(false, fila, lineaGrilla(2, "601000001", "1041101", 901));
    EXPECT_EQ(grilla(*w), (std::vector<std::string>{"6011101:1", "4011101:2", "1041101:2", "4211101:3"}));
    EXPECT_EQ(fila, 2);
    EXPECT_EQ(g->Bookmark(), 2);
    EXPECT_EQ(m.QueRegistro(2), 901);
    EXPECT_EQ(m.CantidaddeLineas(), 5);
    EXPECT_EQ(g->model()->rowCount(), 4);

    // The window is cleared; the first line of the next voucher starts the array and the keys afresh.
    m.ResetDataArray();
    m.lRegistros = 0;
    EXPECT_EQ(m.CantidaddeLineas(), 1);
    EXPECT_EQ(g->model()->rowCount(), 0);
    fila = 0;
    m.UpdateArray(false, fila, lineaGrilla(1, "601000002", "6011101", 902));
    EXPECT_EQ(fila, 0);
    EXPECT_EQ(m.TiposAgregados(), (std::vector<std::string>{"601000002"}));
    EXPECT_EQ(m.CantidaddeLineas(), 2);
    // Modifying it keeps who entered it and when, and writes who changed it and when.
    m.UpdateArray(true, fila, lineaGrilla(1, "601000002", "6011102", 902, "LUIS", "17/03/2024"));
    const auto& a = *m.DataArray;
    EXPECT_EQ(a.Value(0, 2).toText(), "6011102");
    EXPECT_EQ(a.Value(0, 19).toText(), "ANA");
    EXPECT_EQ(a.Value(0, 20).toText(), "16/03/2024");
    EXPECT_EQ(a.Value(0, 21).toText(), "LUIS");
    EXPECT_EQ(a.Value(0, 22).toText(), "17/03/2024");
}

// Dates show as day-month-year; the empty date 01/01/1980 of a line without one shows blank.
TEST_F(LineasVoucher, EmptyDocumentDatesShowBlank) {
    asiento("601", "000001", {{"6011101", 1000000}, {"4211101", 0, 1000000}});
    s.BaseEmpresa.execute("UPDATE " + s.ArchivoTrMes + " SET Fecha_Documento = '2024-02-05', Vencimiento = '2024-03-06'"
                          " WHERE Cuenta = '4211101'");
    auto* w = abrir();
    ASSERT_NE(w, nullptr);
    ir(*w, "601000001");
    boton(*w, "cmdEditButtons_1")->click();
    auto* g = w->controles()->TDBGrid2;
    auto celda = [g](int fila, const char* campo) {
        return g->model()->index(fila, g->ColumnIndex(campo)).data().toString().toStdString();
    };
    EXPECT_EQ(celda(0, "Fecha_Documento"), "");
    EXPECT_EQ(celda(0, "Vencimiento"), "");
    EXPECT_EQ(celda(1, "Fecha_Documento"), "05/02/2024");
    EXPECT_EQ(celda(1, "Vencimiento"), "06/03/2024");
}

// The shipped layout of the lines grid shows every heading whole.
TEST_F(LineasVoucher, ShippedLayoutShowsEveryHeadingWhole) {
    auto* w = mostrar();
    ASSERT_NE(w, nullptr);
    auto* g = w->controles()->TDBGrid2;
    auto* cabecera = g->horizontalHeader();
    for (int c = 0; c < g->ColumnCount(); ++c) {
        if (g->isColumnHidden(c)) continue;
        EXPECT_GE(cabecera->sectionSize(c), cabecera->sectionSizeHint(c)) << g->Caption(c);
    }
}

// The grid's shortcuts press a line button only when the button could be pressed.
TEST_F(LineasVoucher, ShortcutsFollowTheRightsOfTheButtons) {
    std::vector<int> llamadas;
    vouchers::RegistrarComandoLinea([&](vouchers::Transacciones&, int i) { llamadas.push_back(i); });
    s.DerechosUsuario[4][1] = 0;
    auto* w = mostrar();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->cmdEditCuentas(0)->isEnabled());
    w->GridManagerDetails->KeyPress('+');
    w->GridManagerDetails->KeyDown(Qt::Key_Insert, 0);
    EXPECT_TRUE(llamadas.empty());
    w->GridManagerDetails->KeyPress(8);
    w->GridManagerDetails->KeyDown(Qt::Key_Delete, 0);
    EXPECT_EQ(llamadas, (std::vector<int>{1, 2}));
    s.DerechosUsuario[4][1] = 1;
    w->GridManagerDetails->CmdsMgrEdit();
    w->GridManagerDetails->KeyPress('+');
    EXPECT_EQ(llamadas.back(), 0);
    EXPECT_TRUE(w->swUnoMas);
    vouchers::RegistrarComandoLinea({});
    msgs.clear();
    w->cmdEditCuentas_Click(0);
    EXPECT_EQ(msgs.boxes().size(), 1u);
}

TEST_F(LineasVoucher, HeadingSortAlternatesAndTypeAheadFindsOnTheSortedColumn) {
    auto* w = mostrar();
    ASSERT_NE(w, nullptr);
    auto& m = *w->GridManagerDetails;
    auto* g = w->controles()->TDBGrid2;
    const int debe = g->ColumnIndex("Debe"), cuenta = g->ColumnIndex("Cuenta");
    m.HeadClick(debe);
    EXPECT_EQ(grilla(*w), (std::vector<std::string>{"4211101:3", "4011101:2", "6011101:1"}));
    EXPECT_TRUE(g->ColumnaMarcada(debe));
    m.HeadClick(debe);
    EXPECT_EQ(grilla(*w), (std::vector<std::string>{"6011101:1", "4011101:2", "4211101:3"}));
    EXPECT_FALSE(g->ColumnaMarcada(debe));
    m.HeadClick(cuenta);
    EXPECT_EQ(grilla(*w), (std::vector<std::string>{"4011101:2", "4211101:3", "6011101:1"}));
    EXPECT_TRUE(g->ColumnaMarcada(cuenta));
    m.KeyPress('4');
    m.KeyPress('2');
    EXPECT_EQ(g->Bookmark(), 1);
    m.KeyPress(27);
    EXPECT_TRUE(m.sBusqueda().empty());
    m.KeyPress('6');
    EXPECT_EQ(g->Bookmark(), 2);
}

// A "." or a "-" typed in the voucher list is a character to find, never the Delete or the Insert
// key whose codes it shares: with Enter after it nothing is deleted and nothing added. Typing finds
// the voucher; the Insert key is still the new voucher.
TEST_F(VentanaAsientos, APeriodOrADashTypedInTheListNeitherDeletesNorAdds) {
    asiento("011", "000001", {{"1041101", 10000}, {"4211101", 0, 10000}});
    asiento("601", "000002", {{"6011101", 10000}, {"4211101", 0, 10000}});
    auto* w = abrir();
    ASSERT_NE(w, nullptr);
    auto* g = w->controles()->TDBGrid1;
    ir(*w, "011000001");
    const auto vouchers = claves(*w);
    const auto lineas = filas(s.ArchivoTrMes);
    msgs.answer(ui::Answer::Yes);   // were a deletion asked, it would be taken
    for (const char tecla : {'.', '-'}) {
        SCOPED_TRACE(std::string(1, tecla));
        msgs.clear();
        QTest::keyClick(g, tecla);
        QTest::keyClick(g, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(w->PestanaActual(), 0);
        EXPECT_EQ(w->CurrentOption, 3);
        EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();
        EXPECT_EQ(claves(*w), vouchers);
        EXPECT_EQ(filas(s.ArchivoTrMes), lineas);
        QTest::keyClick(g, Qt::Key_Escape);   // the text typed so far is emptied
    }
    QTest::keyClicks(g, QStringLiteral("60"));
    EXPECT_EQ(g->Bookmark(), w->GridManager->LocalizarLinea("601000002", 0));
    QTest::keyClick(g, Qt::Key_Insert);
    EXPECT_EQ(w->PestanaActual(), 2);
}

// Insert in the list opens a new voucher with the focus in its type: the digits typed next are
// the type.
TEST_F(VentanaAsientos, InsertInTheListLeavesTheFocusInTheType) {
    asiento("601", "000002", {{"6011101", 10000}, {"4211101", 0, 10000}});
    auto* w = abrir();
    ASSERT_NE(w, nullptr);
    auto* g = w->controles()->TDBGrid1;
    QApplication::setActiveWindow(w->window());
    g->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    if (QApplication::focusWidget() != g) VORLAN_SIN_ESTADO("the offscreen platform gave no focus");
    QTest::keyClick(g, Qt::Key_Insert);
    QApplication::processEvents();
    ASSERT_EQ(w->PestanaActual(), 2);
    EXPECT_EQ(QApplication::focusWidget(), w->txtTipo()) << NombreFoco();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("601"));
    EXPECT_EQ(w->txtTipo()->text().toStdString(), "601");
}

// The header's Tab goes from the number to the operation date: the number's arrows take no stop.
TEST_F(VentanaAsientos, TabGoesFromTheNumberToTheOperationDate) {
    auto* w = abrir();
    ASSERT_NE(w, nullptr);
    boton(*w, "cmdEditButtons_0")->click();
    ASSERT_EQ(w->PestanaActual(), 2);
    w->txtTipo()->setText("601");
    w->txtTipo_LostFocus();
    QApplication::setActiveWindow(w->window());
    w->txtNumero()->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    if (QApplication::focusWidget() != w->txtNumero()) VORLAN_SIN_ESTADO("the offscreen platform gave no focus");
    msgs.clear();
    QTest::keyClick(w->txtNumero(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w->txtFecha());
    QTest::keyClick(w->txtFecha(), Qt::Key_Tab, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w->txtNumero());
    EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();
}

TEST_F(VentanaAsientos, ANewVoucherProposesTheNextNumberAndADayOfTheMonth) {
    tipo("603", "Compras Importadas");
    tipo("701", "Ventas Exterior");
    asiento("601", "000007", {{"6011101", 10000}, {"4211101", 0, 10000}});
    asiento("602", "000012", {{"6011101", 10000}, {"4211101", 0, 10000}});
    auto* w = abrir();
    ASSERT_NE(w, nullptr);
    boton(*w, "cmdEditButtons_0")->click();
    ASSERT_EQ(w->PestanaActual(), 2);
    EXPECT_EQ(w->txtFecha()->text(), "16/02/2024");
    w->txtTipo()->setText("603");
    w->txtTipo_LostFocus();
    EXPECT_EQ(w->txtNumero()->text(), "000013");
    w->txtTipo()->setText("701");
    w->txtTipo_LostFocus();
    EXPECT_EQ(w->txtNumero()->text(), "000001");
    w->txtTipo()->setText("1");
    w->txtTipo_LostFocus();
    EXPECT_EQ(w->txtTipo()->text(), "001");
    w->UpDown1_Click(1);
    EXPECT_EQ(w->txtNumero()->text(), "000002");
}

// Another workstation holds the company file while a new voucher's number is proposed: the
// proposal waits under the lock-retry rule, as every write does, and proposes the number once the
// file is free; a wait the user declines is asked about once and leaves the number as it stands.
TEST_F(VentanaAsientos, TheNumberProposalWaitsForAnotherWorkstation) {
    asiento("601", "000007", {{"6011101", 10000}, {"4211101", 0, 10000}});
    auto* w = abrir();
    ASSERT_NE(w, nullptr);
    boton(*w, "cmdEditButtons_0")->click();
    w->txtTipo()->setText("601");
    w->txtTipo_LostFocus();
    ASSERT_EQ(w->txtNumero()->text(), "000008");
    // Meanwhile the other workstation posts 601-000008 and holds the file for its next voucher.
    asiento("601", "000008", {{"6011101", 10000}, {"4211101", 0, 10000}});
    sqlite3_busy_timeout(s.BaseEmpresa.handle(), 20);
    auto otra = db::Database::open(s.BaseEmpresa.path(), s.ClaveBase);
    otra.execute("BEGIN EXCLUSIVE");
    const auto ceder = app::ReintentoPorBloqueo::ceder;
    const auto paciencia = app::ReintentoPorBloqueo::paciencia();
    bool retenida = true;
    app::ReintentoPorBloqueo::ceder = [&] {
        if (!retenida) return;
        otra.execute("ROLLBACK");
        retenida = false;
    };
    msgs.clear();
    w->SiguienteNumero();
    EXPECT_FALSE(retenida) << "the proposal did not meet the held file";
    EXPECT_EQ(w->txtNumero()->text(), "000009");
    EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();

    // Held for good, and the user declines to wait on.
    app::ReintentoPorBloqueo::ceder = [] {};
    app::ReintentoPorBloqueo::paciencia(std::chrono::milliseconds(0));
    otra.execute("BEGIN EXCLUSIVE");
    w->txtNumero()->setText("000042");
    msgs.answer(ui::Answer::No);
    w->SiguienteNumero();
    otra.execute("ROLLBACK");
    app::ReintentoPorBloqueo::ceder = ceder;
    app::ReintentoPorBloqueo::paciencia(paciencia);
    sqlite3_busy_timeout(s.BaseEmpresa.handle(), 1500);
    EXPECT_EQ(w->txtNumero()->text(), "000042");
    ASSERT_EQ(msgs.texts().size(), 1u) << "the retry question alone";
    EXPECT_NE(msgs.texts()[0].find("¿Desea reintentar?"), std::string::npos) << msgs.texts()[0];
}

// Leaving the voucher by its second button never checks the header field the focus leaves: a
// refusal there would keep the focus and the button's click would never come.
TEST_F(VentanaAsientos, LeavingByTheSecondButtonChecksNoHeaderField) {
    auto* w = abrir();
    ASSERT_NE(w, nullptr);
    boton(*w, "cmdEditButtons_0")->click();
    ASSERT_EQ(w->PestanaActual(), 2);
    w->txtTipo()->setText("011");
    w->txtTipo_LostFocus();
    QApplication::setActiveWindow(w->window());
    w->txtNumero()->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    if (QApplication::focusWidget() != w->txtNumero()) VORLAN_SIN_ESTADO("the offscreen platform gave no focus");
    w->txtNumero()->clear();
    msgs.clear();
    boton(*w, "cmdStandard_1")->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    // Any other field the focus goes to: the empty number is refused.
    w->txtNumero()->setFocus(Qt::OtherFocusReason);
    w->txtFecha()->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{"Es indispensable completar información: Número"});
    // A message box (or a list) taking the focus for a moment is no leaving of the field: the
    // number's refusal is not said a second time over the first box.
    msgs.clear();
    QFocusEvent haciaCaja(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(w->txtNumero(), &haciaCaja);
    QFocusEvent haciaLista(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(w->txtNumero(), &haciaLista);
    EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();
}

TEST(FechaNuevoVoucherTest, ARealDayOfTheProcessingMonth) {
    const std::tuple<const char*, const char*, const char*> casos[] = {
        {"16-03-2026", "04", "16/03/2026"}, {"31-03-2024", "05", "30/04/2024"}, {"30-01-2024", "03", "29/02/2024"},
        {"15-06-2024", "01", "15/01/2024"}, {"31-12-2024", "14", "31/12/2024"}};
    for (const auto& [trabajo, mes, esperado] : casos)
        EXPECT_EQ(vouchers::FechaNuevoVoucher(trabajo, mes, std::string(trabajo).substr(6)), esperado) << trabajo << " " << mes;
}

TEST(EvaluadorIF, AnswersIfAndRefusesWhatItCannotAnswer) {
    expr::vsAwk e;
    vouchers::ConectarEvaluador(e);
    const std::pair<const char*, double> casos[] = {
        {"IF(1,10,20)", 10}, {"if(0,10,20)", 20}, {"If(2-2,5,7)", 7}, {"IF(1,IF(0,3,4),0)", 4}, {"2*IF(1,3,0)+1", 7}};
    for (const auto& [f, v] : casos) {
        e.setExpression(f);
        EXPECT_EQ(e.Status(), 0) << f;
        EXPECT_DOUBLE_EQ(e.Value(), v) << f;
    }
    for (const char* f : {"IF(1,10)", "MAX(1,2)", "IF(1,X,2)", "A+1"}) {
        e.setExpression(f);
        EXPECT_NE(e.Status(), 0) << f;
    }
    double v = 99;
    EXPECT_FALSE(vouchers::EvaluateUserDefinedFunction(e, "IF(1,10)", v));
    EXPECT_EQ(v, 99);
}

// A voucher renumbered onto one that is listed already: the list is read again, no key twice.
TEST_F(VentanaAsientos, ChangingAVoucherOntoAnotherRereadsTheList) {
    asiento("601", "000001", {{"6011101", 1000000}, {"4211101", 0, 1000000}});
    asiento("601", "000002", {{"6011101", 500000}, {"4211101", 0, 500000}});
    asiento("601", "000003", {{"6011101", 200000}, {"4211101", 0, 200000}});
    auto* w = abrir();
    ASSERT_NE(w, nullptr);
    w->abrirCambioVoucher = [this](const std::string& tipo, const std::string& numero) {
        const auto t = shell::nombresTablas(s.AnoProceso, s.MesProceso);
        vouchertypes::RenumerarVoucher(s.BaseEmpresa, t, s.AnoProceso, s.MesProceso, tipo, numero, "601", "000002",
                                       *shell::CrearMotorSaldos(s));
        return std::string("601000002Compras Locales");
    };
    ir(*w, "601000001");
    w->cmdChangeVoucher();
    EXPECT_EQ(claves(*w), (std::vector<std::string>{"601000002", "601000003"}));
    w->abrirCambioVoucher = [](const std::string&, const std::string&) { return std::string("602000009Compras Servicios"); };
    ir(*w, "601000003");
    w->cmdChangeVoucher();
    EXPECT_EQ(claves(*w), (std::vector<std::string>{"601000002", "602000009"}));
    EXPECT_EQ(w->GridManager->DataArray->Value(1, 2).toText(), "Compras Servicios");
}

// The main window's commands reach the voucher window while it is the active window.
TEST_F(VentanaAsientos, MainWindowCommandsActOnTheWindow) {
    asiento("601", "000001", {{"6011101", 1000000}, {"4211101", 0, 1000000}});
    std::vector<std::pair<int, bool>> llamadas;
    vouchers::RegistrarComandoLinea([&](vouchers::Transacciones& v, int i) { llamadas.emplace_back(i, v.swUnoMas); });
    auto* w = abrir();
    ASSERT_NE(w, nullptr);
    int cambios = 0;
    w->abrirCambioVoucher = [&](const std::string& tipo, const std::string& numero) {
        ++cambios;
        EXPECT_EQ(tipo + numero, "601000001");
        return std::string("0");
    };
    ir(*w, "601000001");
    principal->ActiveBar31_ToolClick("ChangeVoucher");
    EXPECT_EQ(cambios, 1);
    boton(*w, "cmdEditButtons_1")->click();
    principal->ActiveBar31_ToolClick("NuevoAsiento");
    principal->ActiveBar31_ToolClick("edNew");
    principal->ActiveBar31_ToolClick("edEdit");
    EXPECT_EQ(llamadas, (std::vector<std::pair<int, bool>>{{0, true}, {0, false}, {1, false}}));
    principal->ActiveBar31_ToolClick("edSeleccionar");
    EXPECT_EQ(w->controles()->TDBGrid2->SelBookmarks().size(), 2u);
    vouchers::RegistrarComandoLinea({});
    // Closing the window drops its work table and hides its tool.
    const std::string tabla = w->cfFile10;
    ASSERT_TRUE(s.BaseTrabajo.hasTable(tabla));
    principal->ActiveBar31_ToolClick("arClose");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(s.BaseTrabajo.hasTable(tabla));
    EXPECT_FALSE(principal->herramientas().isVisible("ChangeVoucher"));
}

// The list's edit buttons are pictures with Spanish tips, pressed by Alt and their digit; no
// button of the window is captioned with a bare digit.
TEST_F(VentanaAsientos, EditButtonsArePicturesWithTipsAndKeepTheirAltDigit) {
    auto* w = abrir();
    ASSERT_NE(w, nullptr);
    const char* tips[3] = {"Nuevo", "Modificar", "Eliminar"};
    for (int i = 0; i < 3; ++i) {
        QAbstractButton* b = w->cmdEditButtons(i);
        ASSERT_NE(b, nullptr) << i;
        EXPECT_TRUE(b->text().isEmpty()) << i;
        EXPECT_FALSE(b->icon().isNull()) << i;
        EXPECT_EQ(b->toolTip().toStdString(), tips[i]);
        EXPECT_EQ(b->shortcut(), QKeySequence(static_cast<int>(Qt::ALT) | (Qt::Key_0 + i))) << i;
    }
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        const QString texto = QString(b->text()).remove(QLatin1Char('&')).trimmed();
        EXPECT_FALSE(!texto.isEmpty() && texto.front().isDigit()) << b->objectName().toStdString();
    }
}

// After a voucher is left with Salir the list is live again: a mouse click makes the clicked row
// current, and Modificar opens that voucher, not the one last worked on.
TEST_F(VentanaAsientos, AfterSalirAClickedRowIsTheVoucherModified) {
    asiento("601", "000001", {{"6011101", 1000000}, {"4211101", 0, 1000000}});
    asiento("601", "000002", {{"6011101", 500000}, {"4211101", 0, 500000}});
    asiento("700", "000001", {{"1211101", 1180000}, {"7011101", 0, 1000000}});
    auto* w = abrir();
    ASSERT_NE(w, nullptr);
    w->parentWidget()->resize(1100, 650);
    auto* lista = w->controles()->TDBGrid1;
    const auto clic = [&](const std::string& clave) {
        const int fila = w->GridManager->LocalizarLinea(clave, 0);
        ASSERT_GE(fila, 0) << clave;
        lista->setBookmark(0);
        lista->scrollTo(lista->model()->index(fila, 1));
        const QPoint p = lista->visualRect(lista->model()->index(fila, 1)).center();
        ASSERT_TRUE(lista->viewport()->rect().contains(p)) << clave;
        // A real click: press and release as the window system delivers them (spontaneous,
        // moving the focus to the list), not events handed to the view by hand.
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, Qt::NoModifier, p);
        QApplication::processEvents();
        EXPECT_EQ(lista->Bookmark(), fila) << clave;
    };
    const auto cabecera = [&] { return w->txtTipo()->text().toStdString() + w->txtNumero()->text().toStdString(); };
    // The buttons are clicked with the mouse too, as the user does.
    const auto pulsar = [](QAbstractButton* b) {
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    };
    ir(*w, "601000001");
    pulsar(boton(*w, "cmdEditButtons_1"));
    ASSERT_EQ(cabecera(), "601000001");
    auto& refresco = s.TablasModificadas[9][static_cast<std::size_t>(shell::ColumnaRefresco(5))];
    for (const char* siguiente : {"700000001", "601000002", "601000001"}) {
        refresco = 1;   // the voucher's lines were changed: leaving it brings its list row up to date
        pulsar(w->cmdStandard(1));
        ASSERT_EQ(w->controles()->VSIndexTab->currentIndex(), 0) << siguiente;
        EXPECT_TRUE(lista->isEnabled()) << siguiente;
        EXPECT_TRUE(boton(*w, "cmdEditButtons_1")->isEnabled()) << siguiente;
        clic(siguiente);
        pulsar(boton(*w, "cmdEditButtons_1"));
        EXPECT_EQ(cabecera(), siguiente);
        EXPECT_EQ(w->GridManagerDetails->lRegistros, 2) << siguiente;
    }
    // Leaving a new voucher that has no line yet leaves the list live as well.
    for (const char* siguiente : {"700000001", "601000002"}) {
        pulsar(w->cmdStandard(1));
        pulsar(boton(*w, "cmdEditButtons_0"));
        w->txtTipo()->setText(QStringLiteral("601"));
        w->txtTipo_LostFocus();
        QApplication::processEvents();
        refresco = 1;
        pulsar(w->cmdStandard(1));
        ASSERT_EQ(w->controles()->VSIndexTab->currentIndex(), 0) << siguiente;
        EXPECT_TRUE(lista->isEnabled()) << siguiente;
        clic(siguiente);
        pulsar(boton(*w, "cmdEditButtons_1"));
        EXPECT_EQ(cabecera(), siguiente);
    }
}

// On the Modificar page each access letter belongs to one enabled control: a label whose box is
// disabled there (the number) takes no letter of its own, so Alt+M reaches the tab "Modificar".
TEST_F(VentanaAsientos, OnTheModificarPageEachAccessLetterBelongsToOneControl) {
    asiento("601", "000001", {{"6011101", 1000000}, {"4211101", 0, 1000000}});
    auto* w = abrir();
    ASSERT_NE(w, nullptr);
    ir(*w, "601000001");
    QTest::mouseClick(boton(*w, "cmdEditButtons_1"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(w->controles()->VSIndexTab->currentIndex(), 3);
    ASSERT_FALSE(w->txtNumero()->isEnabled());
    auto duenos = LetrasDeAcceso(*w, true);
    EXPECT_EQ(duenos[QStringLiteral("Alt+M")], "tabModificar");
}

// The shipped layouts of the voucher list show each field under its own column: the type's name,
// the number and the sums of each side in both currencies (national lines at their rate of 3.5).
TEST_F(VentanaAsientos, EachListLayoutShowsTheFieldOfItsColumn) {
    asiento("601", "000001", {{"6011101", 1000000}, {"4011101", 180000}, {"4211101", 0, 1000000}});
    asiento("699", "000007", {{"6011101", 2500000, 0, "E", 3.5}, {"4211101", 0, 8750000}});
    auto* w = abrir();
    ASSERT_NE(w, nullptr);
    test::ComprobarDisenos(*w->controles()->TDBGrid1, w->GridManager->LocalizarLinea("601000001", 0), {"Default", "Usuario"},
                           {{"TipoNumero", "601000001"}, {"Tipo", "601"}, {"Nombre", "Compras Locales"},
                            {"Numero", "000001"}, {"DebeMN", "118.00"}, {"HaberMN", "100.00"}, {"DiferenciaMN", "18.00"},
                            {"DebeME", "33.71"}, {"HaberME", "28.57"}, {"DiferenciaME", "5.14"}});
    test::ComprobarDisenos(*w->controles()->TDBGrid1, w->GridManager->LocalizarLinea("699000007", 0), {"Default"},
                           {{"TipoNumero", "699000007"}, {"Tipo", "699"}, {"Nombre", "Otras Compras"},
                            {"Numero", "000007"}, {"DebeMN", "875.00"}, {"HaberMN", "875.00"}, {"DiferenciaMN", "0.00"},
                            {"DebeME", "250.00"}, {"HaberME", "250.00"}, {"DiferenciaME", "0.00"}});
}

// At 1366x768 the window opens inside the main window's area at a size that holds its content:
// in the voucher tab the sums stand below the lines, not over them, and the buttons show whole.
TEST_F(VentanaAsientos, OpensAtASizeThatShowsItsContentWhole) {
    asiento("601", "000001", {{"6011101", 1000000}, {"4011101", 180000}, {"4211101", 0, 1180000}});
    principal->resize(1366, 768);
    QCoreApplication::processEvents();
    auto* w = abrir();
    ASSERT_NE(w, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    const QRect area = principal->mdi()->viewport()->rect();
    EXPECT_TRUE(area.contains(sub->geometry())) << sub->width() << "x" << sub->height();
    ir(*w, "601000001");
    boton(*w, "cmdEditButtons_1")->click();
    QCoreApplication::processEvents();
    const auto rect = [w](QWidget* c) { return QRect(c->mapTo(w, QPoint(0, 0)), c->size()); };
    auto* c = w->controles();
    EXPECT_GE(w->width(), w->minimumSizeHint().width());
    EXPECT_GE(w->height(), w->minimumSizeHint().height());
    EXPECT_FALSE(rect(c->frmSumas).intersects(rect(c->TDBGrid2)))
        << "sums " << rect(c->frmSumas).y() << " lines end " << rect(c->TDBGrid2).bottom();
    EXPECT_GE(c->TDBGrid2->height(), c->TDBGrid2->minimumHeight());
    for (QAbstractButton* b : {w->cmdStandard(0), w->cmdStandard(1)})
        EXPECT_TRUE(QRect(QPoint(0, 0), w->size()).contains(rect(b))) << b->text().toStdString();
}

// The window as the user sees it (saved when VORLAN_CAPTURA names a folder).
TEST_F(VentanaAsientos, Captura) {
    asiento("601", "000001", {{"6011101", 1000000}, {"4011101", 180000}, {"4211101", 0, 1180000}});
    asiento("700", "000001", {{"1211101", 1180000}, {"7011101", 0, 1000000}});
    auto* w = abrir();
    ASSERT_NE(w, nullptr);
    w->parentWidget()->resize(1100, 650);
    const char* carpeta = std::getenv("VORLAN_CAPTURA");
    if (carpeta) w->grab().save(QString(carpeta) + "/transacciones_lista.png");
    ir(*w, "601000001");
    boton(*w, "cmdEditButtons_1")->click();
    if (carpeta) w->grab().save(QString(carpeta) + "/transacciones_voucher.png");
    EXPECT_EQ(w->GridManagerDetails->lRegistros, 3);
}

} // namespace
} // namespace vorlan::test
