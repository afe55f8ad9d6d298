// The bank reconciliation at period 04 on the posted year: which lines each bank account lists
// (cleared in 03, 04, 05 and 06; the "800" voucher), the amounts in the account's currency, the
// book and bank balances, the filter; the marks written into the journal and read back by the
// reconciliation of 05; the refusals (locked period, no modify right, a line cleared later, a lock
// held elsewhere); marking all and inverting; the jump, the search and the print.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyleOptionViewItem>
#include <QAbstractItemDelegate>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "ControlErrores.h"
#include "Plugins.h"
#include "currentaccounts/conciliacion/Conciliacion.h"
#include "currentaccounts/conciliacion/ConciliacionBancaria.h"
#include "database/TablasEmpresa.h"
#include "database/VerificarEstructura.h"
#include "empresa_contable.h"
#include "grid/TDBGrid.h"
#include "host/Herramientas.h"
#include "listgrid/Aperturas.h"
#include "listgrid/ConsultasListas.h"
#include "listgrid/clsTDBGridOLE6.h"
#include "mainwindow/Principal.h"
#include "shell/startup/Entorno.h"
#include "shell/startup/Inicio.h"
#include "ui_ConciliacionBancaria.h"
#include "ui_Transacciones.h"
#include "vouchers/RegistroTransacciones.h"
#include "vouchers/Transacciones.h"
#include "principal_prueba.h"
#include "espera_corta.h"

namespace vorlan::test {
namespace {

using V = std::vector<vouchers::EntradaLinea>;
using C = queries::Conciliacion;

// What the print plug-in was handed, as the stand-in of the legal-book report saw it.
struct Impresion {
    int reporte = 0;
    std::string cuenta, tabla;
    db::Currency saldo;
    bool tablaExiste = false;
    bool abreBases = false;
};
std::vector<Impresion> impresiones;

class RBimonetarioPrueba : public common::ComandoPlugin, public queries::ReporteConciliacion {
public:
    void tcfWrk(const std::string& t) override { tabla_ = t; }
    void tcurSaldo(db::Currency c) override { saldo_ = c; }
    void Execute() override {
        const auto& p = Parametros();
        impresiones.push_back({p.tiReporte, p.tcCuenta, tabla_, saldo_, p.tdbWork && p.tdbWork->hasTable(tabla_),
                               static_cast<bool>(p.AbrirBaseDatos)});
    }

private:
    std::string tabla_;
    db::Currency saldo_;
};

class Conciliacion04 : public EmpresaContable {
protected:
    std::string mes() const override { return "04"; }

    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        app::ReintentoPorBloqueo::ceder = [] {};
        s.DerechosUsuario[C::kFilaDerechos].fill(1);
        auto& b = s.BaseEmpresa;
        // The banks: 1041 in national, 1042 in foreign currency; the cash account's bank row is
        // left out of the reconciliation by its tax code.
        b.execute("UPDATE Ba2024 SET Codigo_Sunat = '000002', Moneda = '000001' WHERE Cuenta = '1041'");
        b.execute("UPDATE Ba2024 SET Codigo_Sunat = '000002', Moneda = '000002' WHERE Cuenta = '1042'");
        b.execute("INSERT INTO Ba2024 (Codigo, Cuenta, Nombre, Moneda, Codigo_Sunat) "
                  "VALUES ('03', '101', 'Caja', '000001', '000099')");

        // Lines of 03 cleared in 03, 04, 05 and 06, a foreign line on the national bank, national
        // lines on the foreign bank (at 3.50 and at rate 0); an "800" voucher of 04 cleared in 04.
        contable::Asentador a(s);
        a.periodo("03");
        a.dia(27);
        auto banco = [&](const char* cuenta, const char* debe, const char* haber) { return a.linea(cuenta, debe, haber); };
        ASSERT_TRUE(a.voucher("011", "000010", V{banco("1041", "100.00", "0"), banco("101", "0", "100.00")}));
        ASSERT_TRUE(a.voucher("011", "000011", V{banco("1041", "200.00", "0"), banco("101", "0", "200.00")}));
        ASSERT_TRUE(a.voucher("011", "000012", V{banco("101", "150.00", "0"), banco("1041", "0", "150.00")}));
        ASSERT_TRUE(a.voucher("011", "000013", V{banco("101", "70.00", "0"), banco("1041", "0", "70.00")}));
        {
            auto me = a.linea("1041", "10.01", "0", "E");
            me.Cambio = 3.335;
            me.OpcionCambio = 2;
            ASSERT_TRUE(a.voucher("011", "000014", V{me, banco("101", "0", "33.38")}));
        }
        auto tasa = [&](const char* debe, double cambio) {
            auto e = a.linea("1042", debe, "0", "N");
            e.Cambio = cambio;
            e.OpcionCambio = 2;
            return e;
        };
        ASSERT_TRUE(a.voucher("012", "000010", V{tasa("350.00", 3.5), banco("101", "0", "350.00")}));
        ASSERT_TRUE(a.voucher("012", "000011", V{tasa("80.00", 0), banco("101", "0", "80.00")}));
        a.periodo("04");
        a.dia(20);
        ASSERT_TRUE(a.voucher("800", "000009", V{banco("1041", "40.00", "0"), banco("776", "0", "40.00")}));
        for (const auto& [tabla, voucher, mesPro] : std::vector<std::tuple<const char*, const char*, const char*>>{
                 {"Tr032024", "011000010", "03"}, {"Tr032024", "011000011", "04"}, {"Tr032024", "011000012", "05"},
                 {"Tr032024", "011000013", "06"}, {"Tr042024", "800000009", "04"}})
            b.execute(std::string("UPDATE ") + tabla + " SET Cobrado = 1, MesPro = ?1 WHERE TipoNumero = ?2 AND Cuenta = '1041'",
                      {db::Value(mesPro), db::Value(voucher)});
        ASSERT_EQ(s.MesProceso, "04");
        ASSERT_EQ(s.MesBloqueado, 0);
        msgs.clear();

        principal = std::make_unique<app::Principal>();
        vouchers::RegistrarVentanaTransacciones(*principal, s);
        // The window's command as start-up gives it.
        queries::RegistrarConciliacionBancaria();
        shell::registrosComandos().back()(*principal, s, entorno);
        shell::registrosComandos().pop_back();
        principal->show();
    }
    void TearDown() override {
        app::AbridorBusqueda() = {};
        app::ReintentoPorBloqueo::ceder = [] {};
        CerrarPrincipal(principal);
    }

    // The main window's command "ConciliacionBancaria".
    queries::ConciliacionBancaria* abrir() {
        principal->ActiveBar31_ToolClick("ConciliacionBancaria");
        QCoreApplication::processEvents();
        return qobject_cast<queries::ConciliacionBancaria*>(principal->ventanaAbierta("ConciliacionBancaria"));
    }
    // Opens the window on a bank account.
    queries::ConciliacionBancaria* abrir(const char* cuenta) {
        auto* w = abrir();
        if (!w) return nullptr;
        const int i = w->ui->cmbPlan->findText(QString::fromLatin1(cuenta));
        EXPECT_GE(i, 0) << cuenta;
        w->ui->cmbPlan->setCurrentIndex(i);
        return w;
    }
    // The grid row of a voucher's line of a period; -1 when not listed.
    static int fila(queries::ConciliacionBancaria& w, const std::string& mes, const std::string& voucher) {
        auto& a = w.Arreglo();
        for (int f = 0; f < a.Count(1); ++f) {
            const auto& l = a.FilaEn(f);
            if (l[C::cMes].toText() == mes && l[C::cTipo].toText() + l[C::cNumero].toText() == voucher) return f;
        }
        return -1;
    }
    // The marks of a voucher's line on an account in a month table: "Cobrado|MesPro".
    std::string marcas(const std::string& tabla, const std::string& voucher, const char* cuenta = "1041") {
        auto st = s.BaseEmpresa.prepare("SELECT Cobrado, MesPro FROM " + tabla + " WHERE TipoNumero = ?1 AND Cuenta = ?2");
        st.bindAll({db::Value(voucher), db::Value(cuenta)});
        if (!st.step()) return "sin línea";
        return std::to_string(st.columnInt(0)) + "|" + st.columnText(1);
    }
    std::int64_t cobradoTrabajo(queries::ConciliacionBancaria& w, int f) {
        auto v = s.BaseTrabajo.scalar("SELECT Cobrado FROM " + db::quoteName(w.Datos().TablaConciliacion()) +
                                          " WHERE rowid = ?1",
                                      {w.Arreglo().FilaEn(f)[C::cFila]});
        return v ? v->toInt() : -1;
    }

    std::unique_ptr<app::Principal> principal;
    shell::Entorno entorno;
};

TEST_F(Conciliacion04, LaCuentaNacionalSusLineasSaldosYFiltros) {
    auto* w = abrir();
    ASSERT_NE(w, nullptr) << ::testing::PrintToString(msgs.texts());
    EXPECT_EQ(w->windowTitle(), "Conciliación Bancaria");
    EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    // The banks offered: the cash account's bank has the excluded tax code.
    ASSERT_EQ(w->xCuentas().size(), 2u);
    EXPECT_EQ(w->xCuentas()[0][0].trimmed(), "1041");
    EXPECT_EQ(w->xCuentas()[1][0].trimmed(), "1042");
    EXPECT_FALSE(w->ui->TDBGrid1->isEnabled());
    EXPECT_FALSE(w->ui->cmbMarcados->isEnabled());
    EXPECT_TRUE(principal->herramientas().isEnabled("edBuscar"));

    w = abrir("1041");
    EXPECT_EQ(w->ui->Label2_0->text().trimmed().isEmpty(), false);
    EXPECT_EQ(w->ui->txtNumero->text(), "191-0000001");
    EXPECT_EQ(w->ui->txtMoneda->text(), "Nacional");
    EXPECT_TRUE(w->ui->TDBGrid1->isEnabled());
    EXPECT_TRUE(w->ui->cmbMarcados->isEnabled());

    // Listed: every line of 04 (the "800" voucher apart), the earlier lines outstanding in 04.
    struct Linea { const char* mes; const char* voucher; const char* texto; bool listada; };
    const Linea lineas[] = {
        {"01", "900000001", "80,000.00", true},  // never cleared
        {"03", "011000010", "", false},          // cleared in 03
        {"03", "011000011", "200.00", true},     // cleared in 04
        {"03", "011000012", "150.00", true},     // cleared in 05
        {"03", "011000013", "70.00", true},      // cleared in 06
        {"03", "011000014", "33.38", true},      // 10.01 foreign at 3.335, in national currency
        {"04", "011000001", "1,180.00", true},   // the cashed cheque
        {"04", "800000009", "", false},          // cleared, but a voucher of type "8"
    };
    for (const auto& l : lineas) {
        SCOPED_TRACE(l.voucher);
        const int f = fila(*w, l.mes, l.voucher);
        ASSERT_EQ(f >= 0, l.listada);
        if (!l.listada) continue;
        const auto& a = w->Arreglo().FilaEn(f);
        const bool alDebe = a[C::cDebe].toCurrency() > db::Currency();
        EXPECT_EQ(a[alDebe ? C::cDebe : C::cHaber].toCurrency().format("###,###,##0.00"), l.texto);
        // The grid shows the amount, the period names and the mark by the layout.
        const int col = w->ui->TDBGrid1->ColumnIndex(alDebe ? "Debe" : "Haber");
        EXPECT_EQ(w->TextoCelda(col, a[alDebe ? C::cDebe : C::cHaber]).toStdString(), l.texto);
    }
    const int f03 = fila(*w, "03", "011000012");
    EXPECT_EQ(w->TextoCelda(w->ui->TDBGrid1->ColumnIndex("Mes"), w->Arreglo().FilaEn(f03)[C::cMes]), "Feb");
    EXPECT_EQ(w->TextoCelda(w->ui->TDBGrid1->ColumnIndex("MesPro"), w->Arreglo().FilaEn(f03)[C::cMesPro]), "Abr");
    EXPECT_EQ(w->TextoCelda(w->ui->TDBGrid1->ColumnIndex("Fecha_Documento"), w->Arreglo().FilaEn(f03)[C::cFecha]),
              "27/02/2024");

    // The "800" line is in the work table and in the bank balance: 100 + 200 + 40 - 1,180 (the
    // cheque cashed without a period counts as cleared), not 150 (05) nor 70 (06).
    EXPECT_EQ(*s.BaseTrabajo.scalar("SELECT COUNT(*) FROM " + db::quoteName(w->Datos().TablaConciliacion()) +
                                    " WHERE Tipo = '800'"),
              db::Value(1));
    EXPECT_EQ(w->ui->txtSActual->text(), "-840.00");
    // The book balance: the account's balance up to 04.
    EXPECT_EQ(w->ui->txtSAnterior->text(), "80,207.38");

    // The filters: count and totals of the lines listed.
    struct Caso { int indice; int documentos; const char* debe; const char* haber; };
    for (const Caso& c : {Caso{0, 9, "82,357.38", "2,290.00"}, Caso{1, 4, "200.00", "1,400.00"},
                          Caso{2, 5, "82,157.38", "890.00"}}) {
        SCOPED_TRACE(c.indice);
        w->ui->cmbMarcados->setCurrentIndex(c.indice);
        EXPECT_EQ(w->Arreglo().Count(1), c.documentos);
        EXPECT_EQ(w->ui->txtCobrados->text(), QString::number(c.documentos));
        EXPECT_EQ(w->ui->txtTotalDebe->text(), c.debe);
        EXPECT_EQ(w->ui->txtTotalHaber->text(), c.haber);
    }
    EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();

    // Closing drops both work tables.
    const std::string t1 = w->Datos().TablaConciliacion(), t2 = w->Datos().TablaMovimientos();
    EXPECT_NE(t1, t2);
    ASSERT_TRUE(s.BaseTrabajo.hasTable(t1) && s.BaseTrabajo.hasTable(t2));
    CerrarHijas(*principal);
    EXPECT_FALSE(s.BaseTrabajo.hasTable(t1));
    EXPECT_FALSE(s.BaseTrabajo.hasTable(t2));
}

TEST_F(Conciliacion04, LaCuentaExtranjeraConvierteConLaReglaDeImportes) {
    auto* w = abrir("1042");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ui->txtMoneda->text(), "Extranjera");
    EXPECT_EQ(w->ui->txtNumero->text(), "191-0000002");
    struct Linea { const char* mes; const char* voucher; const char* debe; const char* haber; };
    for (const Linea& l : {Linea{"01", "900000001", "10,000.00", "0.00"}, Linea{"03", "012000010", "100.00", "0.00"},
                           Linea{"03", "012000011", "0.00", "0.00"}, Linea{"04", "012000001", "0.00", "200.00"}}) {
        SCOPED_TRACE(l.voucher);
        const int f = fila(*w, l.mes, l.voucher);
        ASSERT_GE(f, 0);
        EXPECT_EQ(w->Arreglo().FilaEn(f)[C::cDebe].toCurrency().format("###,###,##0.00"), l.debe);
        EXPECT_EQ(w->Arreglo().FilaEn(f)[C::cHaber].toCurrency().format("###,###,##0.00"), l.haber);
    }
    EXPECT_EQ(w->ui->txtSActual->text(), "0.00");
    // The line at 3.50 marked: the bank balance and the line agree to the cent.
    const int f = fila(*w, "03", "012000010");
    w->MarcarFila(f);
    EXPECT_EQ(w->ui->txtSActual->text(), "100.00");
    w->CargarConciliacion();
    EXPECT_EQ(w->ui->txtSActual->text(), "100.00");
    EXPECT_EQ(marcas("Tr032024", "012000010", "1042"), "1|04");
}

TEST_F(Conciliacion04, MarcarYDesmarcarEscribeElDiarioYLoLeeLaConciliacionDe05) {
    auto* w = abrir("1041");
    ASSERT_NE(w, nullptr);
    // Sorted by a heading, the grid's rows still mark their own lines.
    emit w->ui->TDBGrid1->HeadClick(w->ui->TDBGrid1->ColumnIndex("Haber"));
    const int cheque = fila(*w, "04", "011000002");   // 590.00 to the credit, not cleared
    ASSERT_GE(cheque, 0);
    ASSERT_NE(cheque, 6) << "the sort moved no row";
    EXPECT_EQ(marcas("Tr042024", "011000002"), "0|");
    // The space bar marks as the double click does.
    w->ui->TDBGrid1->setBookmark(cheque);
    emit w->ui->TDBGrid1->KeyPress(32);
    EXPECT_EQ(marcas("Tr042024", "011000002"), "1|04");
    EXPECT_EQ(cobradoTrabajo(*w, cheque), 1);
    EXPECT_EQ(w->Arreglo().FilaEn(cheque)[C::cCobrado].toInt(), 1);
    EXPECT_EQ(w->ui->txtSActual->text(), "-1,430.00");
    EXPECT_EQ(w->ui->txtCobrados->text(), "9");   // "Todos" lists it still
    // A line of 03 cleared in 04 can be unmarked: it is outstanding again.
    const int anterior = fila(*w, "03", "011000011");
    w->MarcarFila(anterior);
    EXPECT_EQ(marcas("Tr032024", "011000011"), "0|  ");
    EXPECT_EQ(w->ui->txtSActual->text(), "-1,630.00");
    EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();

    // The reconciliation of 05 reads the marks back: the cheque cleared in 04 is no longer
    // outstanding and counts in the bank balance; the line of 03 is outstanding.
    {
        s.MesProceso = "05";
        shell::InitTableNames(s);
        queries::Conciliacion c05(s);
        c05.CargarConciliacion("1041");
        const auto filas = c05.FiltrarMovimientos(queries::FiltroMarcas::Todos);
        auto listada = [&](const char* mes, const char* voucher) {
            for (const auto& l : filas)
                if (l[C::cMes].toText() == mes && l[C::cTipo].toText() + l[C::cNumero].toText() == voucher) return true;
            return false;
        };
        EXPECT_FALSE(listada("04", "011000002"));
        EXPECT_TRUE(listada("03", "011000011"));
        EXPECT_TRUE(listada("03", "011000012"));   // cleared in 05
        // 100 + 40 - 1,180 - 590 (04) - 150 (05): the 70 of 06 is still ahead.
        EXPECT_EQ(c05.SaldoBancario().format("###,###,##0.00"), "-1,780.00");
        s.MesProceso = "04";
        shell::InitTableNames(s);
    }

    // Unmarking the cheque: two blanks and 0 in the journal, the bank balance back.
    w->MarcarFila(cheque);
    EXPECT_EQ(marcas("Tr042024", "011000002"), "0|  ");
    EXPECT_EQ(cobradoTrabajo(*w, cheque), 0);
    EXPECT_EQ(w->ui->txtSActual->text(), "-1,040.00");
    // Under "Marcados" the count and totals follow the marks.
    w->ui->cmbMarcados->setCurrentIndex(1);
    EXPECT_EQ(w->ui->txtCobrados->text(), "3");
    const int otra = fila(*w, "04", "011000001");
    w->MarcarFila(otra);
    EXPECT_EQ(w->ui->txtCobrados->text(), "2");
    EXPECT_EQ(w->ui->txtTotalHaber->text(), "220.00");
}

TEST_F(Conciliacion04, LasMarcasRechazadasNoEscribenNada) {
    auto* w = abrir("1041");
    ASSERT_NE(w, nullptr);
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        const char* mes;
        const char* voucher;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"mes bloqueado", [&] { s.MesBloqueado = 1; }, "04", "011000002",
         "Mes Bloqueado. No se puede actualizar.\nDesbloquee en Mes de Proceso, para Actualizar."},
        {"sin derecho a modificar", [&] { s.DerechosUsuario[C::kFilaDerechos][2] = 0; }, "04", "011000002",
         "No tiene autorización para modificar la Conciliación Bancaria."},
        // The message names the period the line was cleared in.
        {"marcada en 05", [] {}, "03", "011000012", "Retire el Check en el Mes de Abril antes de proceder."},
        {"marcada en 06", [] {}, "03", "011000013", "Retire el Check en el Mes de Mayo antes de proceder."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        s.MesBloqueado = 0;
        s.DerechosUsuario[C::kFilaDerechos].fill(1);
        c.preparar();
        msgs.clear();
        const std::string tabla = std::string("Tr") + c.mes + "2024";
        const std::string antes = marcas(tabla, c.voucher);
        const QString saldo = w->ui->txtSActual->text();
        const int f = fila(*w, c.mes, c.voucher);
        ASSERT_GE(f, 0);
        const auto cobrado = w->Arreglo().FilaEn(f)[C::cCobrado];
        w->ui->TDBGrid1->setBookmark(f);
        emit w->ui->TDBGrid1->DblClick();
        ASSERT_EQ(msgs.texts().size(), 1u);
        EXPECT_EQ(msgs.texts()[0], c.mensaje);
        EXPECT_EQ(marcas(tabla, c.voucher), antes);
        EXPECT_EQ(w->Arreglo().FilaEn(f)[C::cCobrado], cobrado);
        EXPECT_EQ(w->ui->txtSActual->text(), saldo);
    }
}

TEST_F(Conciliacion04, ElPeriodoBloqueadoDelAnoRechazaLasMarcas) {
    s.MesProceso = "02";
    shell::InitTableNames(s);
    shell::VerificarEstructura(s, s.BaseSistemaLocal, s.BaseEmpresa);
    ASSERT_EQ(s.MesBloqueado, 1);
    auto* w = abrir("1041");
    ASSERT_NE(w, nullptr);
    const int f = fila(*w, "01", "900000001");
    ASSERT_GE(f, 0);
    msgs.clear();
    w->MarcarFila(f);
    ASSERT_EQ(msgs.texts().size(), 1u);
    EXPECT_EQ(msgs.boxes()[0].title, "Error");
    EXPECT_EQ(marcas("Tr012024", "900000001"), "0|");
    w->ui->chkMarcarTodos->setChecked(true);
    emit w->ui->chkMarcarTodos->clicked(true);
    ASSERT_EQ(msgs.texts().size(), 2u);
    EXPECT_EQ(msgs.texts()[1], msgs.texts()[0]);
    EXPECT_TRUE(w->ui->chkMarcarTodos->isChecked());
}

TEST_F(Conciliacion04, UnBloqueoAjenoRechazadoNoCambiaNada) {
    // The company file with a short wait for locks, and another workstation writing in it.
    const auto archivo = s.BaseEmpresa.path();
    ReabrirConEsperaCorta(s.BaseEmpresa, s.ClaveBase);
    auto* w = abrir("1041");
    ASSERT_NE(w, nullptr);
    const int f = fila(*w, "04", "011000002");
    ASSERT_GE(f, 0);
    auto otra = db::Database::open(archivo, s.ClaveBase);
    {
        auto tx = otra.transaction();
        otra.execute("UPDATE Tr042024 SET Detalle = 'Otra estación' WHERE TipoNumero = '011000003'");
        msgs.clear();
        msgs.answer(ui::Answer::No);
        w->MarcarFila(f);
        ASSERT_EQ(msgs.texts().size(), 1u) << "the retry question only";
        EXPECT_EQ(msgs.boxes()[0].buttons, ui::Buttons::YesNo);
        tx.rollback();
    }
    EXPECT_EQ(marcas("Tr042024", "011000002"), "0|");
    EXPECT_EQ(cobradoTrabajo(*w, f), 0);
    EXPECT_EQ(w->Arreglo().FilaEn(f)[C::cCobrado].toInt(), 0);
    EXPECT_EQ(w->ui->txtSActual->text(), "-840.00");
    EXPECT_EQ(w->Datos().TotalCobradoHaber().format("0.00"), "1180.00");
    // Once the lock is gone the same mark goes through.
    msgs.clear();
    w->MarcarFila(f);
    EXPECT_EQ(marcas("Tr042024", "011000002"), "1|04");
    EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();
}

TEST_F(Conciliacion04, SiLaFilaDeTrabajoNoSeEscribeElDiarioQuedaComoEstaba) {
    auto* w = abrir("1041");
    ASSERT_NE(w, nullptr);
    const int f = fila(*w, "04", "011000002");
    ASSERT_GE(f, 0);
    // The work table gone under the window: the journal line, written first, goes back.
    s.BaseTrabajo.dropTable(w->Datos().TablaConciliacion());
    msgs.clear();
    w->MarcarFila(f);
    ASSERT_EQ(msgs.texts().size(), 1u);
    EXPECT_EQ(msgs.boxes()[0].title, "Error");
    EXPECT_EQ(marcas("Tr042024", "011000002"), "0|");
    EXPECT_EQ(w->Arreglo().FilaEn(f)[C::cCobrado].toInt(), 0);
    EXPECT_EQ(w->ui->txtSActual->text(), "-840.00");
}

TEST_F(Conciliacion04, MarcarTodosEInvertirDejanLaLineaMarcadaDespues) {
    // The petty-cash transfer of 04 was cleared in 05.
    s.BaseEmpresa.execute("UPDATE Tr042024 SET Cobrado = 1, MesPro = '05' WHERE TipoNumero = '020000001' AND Cuenta = '1041'");
    auto* w = abrir("1041");
    ASSERT_NE(w, nullptr);
    w->ui->cmbMarcados->setCurrentIndex(2);   // "Por Marcar"
    // Answered No: nothing is written and the box stays ticked.
    msgs.answer(ui::Answer::No);
    w->ui->chkMarcarTodos->setChecked(true);
    emit w->ui->chkMarcarTodos->clicked(true);
    ASSERT_EQ(msgs.texts().size(), 1u);
    EXPECT_EQ(msgs.texts()[0], "Este proceso es irreversible.\n¿ Desea MARCAR TODOS los documentos ?");
    EXPECT_TRUE(w->ui->chkMarcarTodos->isChecked());
    EXPECT_EQ(marcas("Tr042024", "011000002"), "0|");

    msgs.clear();
    emit w->ui->chkMarcarTodos->clicked(true);   // Yes, the default
    EXPECT_FALSE(w->ui->chkMarcarTodos->isChecked());
    for (const char* v : {"011000001", "011000002", "011000003", "800000009"}) EXPECT_EQ(marcas("Tr042024", v), "1|04") << v;
    EXPECT_EQ(marcas("Tr042024", "020000001"), "1|05");
    ASSERT_EQ(msgs.texts().size(), 2u);
    EXPECT_EQ(msgs.texts()[1], "1 documento conciliado en un mes posterior no se modificó.");
    // "Por Marcar" now lists the outstanding lines of earlier periods only.
    ASSERT_EQ(w->Arreglo().Count(1), 2);
    EXPECT_GE(fila(*w, "01", "900000001"), 0);
    EXPECT_GE(fila(*w, "03", "011000014"), 0);
    // Earlier periods keep their marks.
    EXPECT_EQ(marcas("Tr032024", "011000011"), "1|04");

    // Inverting: every line of 04 swaps its mark and takes the period, the later one apart.
    msgs.clear();
    w->ui->chkInvertir->setChecked(true);
    emit w->ui->chkInvertir->clicked(true);
    EXPECT_EQ(msgs.texts()[0], "Este proceso es irreversible.\n¿ Desea INVETIR las marcas de los documentos ?");
    EXPECT_FALSE(w->ui->chkInvertir->isChecked());
    for (const char* v : {"011000001", "011000002", "011000003", "800000009"}) EXPECT_EQ(marcas("Tr042024", v), "0|04") << v;
    EXPECT_EQ(marcas("Tr042024", "020000001"), "1|05");
    EXPECT_EQ(w->Arreglo().Count(1), 5);
}

TEST_F(Conciliacion04, ElSaltoAlVoucherSoloEnElPeriodo) {
    auto* w = abrir("1041");
    ASSERT_NE(w, nullptr);
    // A line of 01: refused, nothing opened.
    msgs.clear();
    w->IrAlVoucher(fila(*w, "01", "900000001"));
    ASSERT_EQ(msgs.texts().size(), 1u);
    EXPECT_EQ(msgs.texts()[0], "Documento no está en este periodo. No se puede consultar directamente.");
    EXPECT_EQ(principal->ventanaAbierta("Transacciones"), nullptr);
    EXPECT_EQ(s.MesProceso, "04");
    // A line of 04, by the button of its "Número Voucher" cell: the voucher window on the
    // voucher's modify page.
    auto* g = w->ui->TDBGrid1;
    const QModelIndex celda = g->model()->index(fila(*w, "04", "011000002"), g->ColumnIndex("Numero"));
    QStyleOptionViewItem opcion;
    opcion.rect = QRect(0, 0, 100, 20);
    QMouseEvent fuera(QEvent::MouseButtonRelease, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    g->itemDelegateForColumn(celda.column())->editorEvent(&fuera, g->model(), opcion, celda);
    EXPECT_EQ(principal->ventanaAbierta("Transacciones"), nullptr) << "a click beside the button";
    QMouseEvent boton(QEvent::MouseButtonRelease, QPointF(95, 10), QPointF(95, 10), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    ASSERT_TRUE(g->itemDelegateForColumn(celda.column())->editorEvent(&boton, g->model(), opcion, celda));
    auto* v = dynamic_cast<vouchers::Transacciones*>(principal->ventanaAbierta("Transacciones"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->PestanaActual(), 3);
    EXPECT_EQ(v->GridManager->DataArray->Value(v->controles()->TDBGrid1->Bookmark(), 0).toText(), "011000002");
}

TEST_F(Conciliacion04, LaBusquedaLlevaALaLineaElegida) {
    auto* w = abrir("1041");
    ASSERT_NE(w, nullptr);
    const int buscada = fila(*w, "03", "011000013");
    ASSERT_GE(buscada, 0);
    const std::string clave = w->Arreglo().FilaEn(buscada)[C::cClave].toText();
    app::ParametrosBusqueda vistos;
    std::string respuesta = clave;
    app::AbridorBusqueda() = [&](const app::ParametrosBusqueda& p, QWidget*) {
        vistos = p;
        return app::ResultadoBusqueda{respuesta, {}};
    };
    w->ui->TDBGrid1->setBookmark(0);
    principal->ActiveBar31_ToolClick("edBuscar");
    EXPECT_EQ(vistos.caption, "Buscar en archivo de Conciliación Bancaria");
    EXPECT_EQ(vistos.adoCnTmp, &s.BaseTrabajo);
    EXPECT_EQ(vistos.sKey, "Clave");
    EXPECT_EQ(vistos.sFileLayout, "Conciliacion.grx");
    EXPECT_EQ(vistos.sLayout, "Default");
    EXPECT_EQ(w->ui->TDBGrid1->Bookmark(), buscada);
    // The dialog's query runs on the work database and finds the key there.
    auto st = s.BaseTrabajo.prepare(vistos.sSqlString + " WHERE Clave = ?1");
    st.bind(1, db::Value(clave));
    EXPECT_TRUE(st.step());
    // Closed without a choice: the grid stays.
    respuesta.clear();
    w->ui->TDBGrid1->setBookmark(1);
    w->cmdBuscar();
    EXPECT_EQ(w->ui->TDBGrid1->Bookmark(), 1);
}

TEST_F(Conciliacion04, LaImpresionLlegaAlReporteBimonetario) {
    auto& registro = common::RegistroPlugins::Instancia();
    if (!registro.Registrado(queries::ConciliacionBancaria::kReporte))
        registro.Registrar(queries::ConciliacionBancaria::kReporte, [] { return std::make_unique<RBimonetarioPrueba>(); });
    impresiones.clear();
    auto* w = abrir();
    ASSERT_NE(w, nullptr);
    w->cmdImprimir();   // no account: nothing
    EXPECT_TRUE(impresiones.empty());
    struct Caso { const char* cuenta; int reporte; };
    for (const Caso& c : {Caso{"1041", 610}, Caso{"1042", 620}}) {
        SCOPED_TRACE(c.cuenta);
        impresiones.clear();
        w->ui->cmbPlan->setCurrentIndex(w->ui->cmbPlan->findText(QString::fromLatin1(c.cuenta)));
        ASSERT_TRUE(principal->ActiveBar31_ToolClick("prImprimir"));
        ASSERT_EQ(impresiones.size(), 1u) << ::testing::PrintToString(msgs.texts());
        const Impresion& i = impresiones[0];
        EXPECT_EQ(i.reporte, c.reporte);
        EXPECT_EQ(i.cuenta, c.cuenta);
        EXPECT_EQ(i.tabla, w->Datos().TablaConciliacion());
        EXPECT_TRUE(i.tablaExiste);
        EXPECT_EQ(i.saldo, w->Datos().SaldoContable());
        EXPECT_FALSE(i.abreBases) << "no password reaches the report";
    }
}

TEST_F(Conciliacion04, SinBancosLaVentanaSeCierra) {
    s.BaseEmpresa.execute("UPDATE Ba2024 SET Codigo_Sunat = '000099'");
    abrir();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(msgs.texts().size(), 1u);
    EXPECT_EQ(msgs.texts()[0], "Archivo de Bancos vacio.\n" + queries::MotivoSinBancos(s));
    EXPECT_NE(msgs.texts()[0].find("000099"), std::string::npos);
    EXPECT_EQ(principal->ventanaAbierta("ConciliacionBancaria"), nullptr);
}

// What the window says to set up when no bank is offered: a bank of the template company as the
// bank window leaves it (tax code 000099), no bank at all, a bank on a summary account.
TEST_F(Conciliacion04, SinBancosDiceQueConfigurar) {
    struct Caso {
        const char* cambio;   // applied to the banks of the set-up
        const char* texto;    // in the reason; nullptr: some bank is offered, no reason
    };
    const std::vector<Caso> casos{
        {"UPDATE Ba2024 SET Codigo_Sunat = Codigo_Sunat", nullptr},
        {"UPDATE Ba2024 SET Codigo_Sunat = '000099'", "Código SUNAT 000099"},
        {"UPDATE Ba2024 SET Codigo_Sunat = '000002', Cuenta = '10'", "no es una cuenta de análisis"},
        {"DELETE FROM Ba2024", "No hay bancos registrados"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cambio);
        s.BaseEmpresa.execute(c.cambio);
        const std::string motivo = queries::MotivoSinBancos(s);
        if (!c.texto) {
            EXPECT_EQ(motivo, "");
            continue;
        }
        EXPECT_NE(motivo.find(c.texto), std::string::npos) << motivo;
        EXPECT_NE(motivo.find("ventana Bancos"), std::string::npos) << motivo;
    }
}

TEST_F(Conciliacion04, AlVolverSeReleenLosBancosYLaCuenta) {
    auto* w = abrir("1041");
    ASSERT_NE(w, nullptr);
    const auto listadas = w->Arreglo().Count(1);
    // Another bank saved in the bank master, a line of 04 saved in the journal.
    s.BaseEmpresa.execute("UPDATE Ba2024 SET Codigo_Sunat = '000002' WHERE Cuenta = '101'");
    s.BaseEmpresa.execute("UPDATE Tr042024 SET Cobrado = 1, MesPro = '04' WHERE TipoNumero = '011000002' AND Cuenta = '1041'");
    shell::MarcarTablaModificada(s, 7, -1);
    shell::MarcarTablaModificada(s, 5, -1);
    auto* otra = new QWidget;
    principal->mdi()->addSubWindow(otra)->show();
    principal->mdi()->setActiveSubWindow(principal->mdi()->subWindowList().front());
    QCoreApplication::processEvents();
    EXPECT_EQ(w->xCuentas().size(), 3u);
    EXPECT_EQ(w->ui->cmbPlan->currentText(), "1041");
    EXPECT_EQ(w->Arreglo().Count(1), listadas);
    EXPECT_EQ(w->ui->txtSActual->text(), "-1,430.00");
    EXPECT_EQ(s.TablasModificadas[0][2], 0);
    EXPECT_EQ(s.TablasModificadas[0][7], 0);
}

} // namespace
} // namespace vorlan::test
