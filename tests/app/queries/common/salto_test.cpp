// The one change of period and the jump from a query line to its voucher, on the posted year with
// the real voucher window: which windows close, the period bar, the lock, the voucher window on the
// new period, and what the voucher window writes after a jump.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "Transacciones1.h"
#include "busqueda/BusquedaPeriodo.h"
#include "common/SaltoVoucher.h"
#include "empresa_contable.h"
#include "grid/TDBGrid.h"
#include "host/Herramientas.h"
#include "listgrid/clsTDBGridOLE6.h"
#include "mainwindow/Principal.h"
#include "shell/startup/Meses.h"
#include "ui_Transacciones.h"
#include "vouchers/RegistroTransacciones.h"
#include "vouchers/Transacciones.h"
#include "vouchers/posting/Comandos.h"
#include "vouchers/posting/LineaComando.h"
#include "principal_prueba.h"

namespace vorlan::test {
namespace {

using V = std::vector<vouchers::EntradaLinea>;

class SaltoPeriodo : public EmpresaContable {
protected:
    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        // Period 05 holds a voucher with the key of one of 03, so that a voucher window left on the
        // wrong period would show and change the other one.
        {
            contable::Asentador a(s);
            a.periodo("05");
            a.dia(20);
            ASSERT_TRUE(a.voucher("600", "000001",
                                  V{a.documento("6011", "100.00", "0", contable::kProveedor, "01", "F009", "00000001"),
                                    a.documento("4212", "0", "100.00", contable::kProveedor, "01", "F009", "00000001")}));
        }
        ASSERT_EQ(s.ArchivoTrMes, "Tr052024");
        vouchers::RegistrarLineas();
        principal = std::make_unique<app::Principal>();
        vouchers::RegistrarVentanaTransacciones(*principal, s);
        principal->show();
        principal->herramientas().setListIndex("barMes", 4, false);
    }
    void TearDown() override {
        vouchers::FijarMostrarEditor({});
        CerrarPrincipal(principal);
    }

    vouchers::Transacciones* ventanaVouchers() {
        return dynamic_cast<vouchers::Transacciones*>(principal->ventanaAbierta("Transacciones"));
    }
    vouchers::Transacciones* abrirVouchers() {
        principal->ActiveBar31_ToolClick("Transacciones");
        return ventanaVouchers();
    }
    // A child window of the main window with that name.
    QWidget* ventana(const char* nombre) {
        auto* w = new QWidget;
        w->setObjectName(QString::fromLatin1(nombre));
        QMdiSubWindow* sub = principal->mdi()->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        return w;
    }
    static std::vector<std::string> claves(vouchers::Transacciones& w) {
        std::vector<std::string> r;
        for (std::int32_t i = 0; i < w.GridManager->lRegistros; ++i) r.push_back(w.GridManager->DataArray->Value(i, 0).toText());
        std::sort(r.begin(), r.end());
        return r;
    }
    std::vector<std::string> clavesDe(const std::string& tabla) {
        std::vector<std::string> r;
        auto st = s.BaseEmpresa.prepare("SELECT DISTINCT TipoNumero FROM " + tabla + " ORDER BY TipoNumero");
        while (st.step()) r.push_back(st.columnText(0));
        return r;
    }
    std::int64_t numero(const std::string& sql) {
        auto v = s.BaseEmpresa.scalar(sql);
        return v ? v->toInt() : -1;
    }
    // The sum of one balance column over every balance row of the year.
    std::int64_t saldo(const std::string& columna, const std::string& cuenta = {}) {
        return numero("SELECT COALESCE(SUM(" + columna + "), 0) FROM Sa2024" +
                      (cuenta.empty() ? std::string() : " WHERE Cuenta = '" + cuenta + "'"));
    }
    static QAbstractButton* boton(QWidget& w, const char* nombre) {
        return w.findChild<QAbstractButton*>(QString::fromLatin1(nombre));
    }

    std::unique_ptr<app::Principal> principal;
};

// Every switch of period goes through the one change: the period-bound windows close but the
// window that asked, the bar and the lock follow the new period, the voucher window (open before
// or opened by the jump) lists the new period's vouchers and opens the one asked for.
TEST_F(SaltoPeriodo, TablaDelCambioDePeriodo) {
    enum Llamador { Barra, SaltoCambia, SaltoRechaza };
    struct Caso {
        const char* nombre;
        Llamador llamador;
        bool vouchersAbierta;
        const char* mes;
        const char* clave;
        // expected
        const char* mesFinal;
        int bloqueado;
        bool abreModificar;
        std::size_t mensajes;
        bool sinModificar = false;   // the voucher window's "Modificar" button disabled for the user
    };
    const Caso casos[] = {
        {"bar, voucher window open", Barra, true, "03", "", "03", 0, false, 0},
        {"bar, locked period, no voucher window", Barra, false, "02", "", "02", 1, false, 0},
        {"jump, voucher window open, voucher found", SaltoCambia, true, "03", "700000001", "03", 0, true, 0},
        {"jump, no voucher window, locked period", SaltoCambia, false, "02", "600000001", "02", 1, true, 0},
        {"jump, voucher not in the list", SaltoCambia, true, "04", "700000001", "04", 0, false, 1},
        {"jump in the period in force", SaltoCambia, true, "05", "800000001", "05", 0, true, 0},
        {"refused jump", SaltoRechaza, true, "03", "700000001", "05", 0, false, 1},
        {"jump without the modify button", SaltoCambia, true, "05", "800000001", "05", 0, false, 0, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        CerrarHijas(*principal);
        ASSERT_TRUE(shell::CambiarPeriodo(s, *principal, "05"));
        ASSERT_EQ(s.MesBloqueado, 0);
        msgs.clear();
        QPointer<QWidget> otra = ventana("ConsultaSaldos");
        QPointer<QWidget> llamador = ventana("ConsultaFondoFijo");
        QPointer<QWidget> libre = ventana("Auxiliares");
        if (c.vouchersAbierta) {
            auto* v = abrirVouchers();
            ASSERT_NE(v, nullptr);
            if (c.sinModificar) boton(*v, "cmdEditButtons_1")->setEnabled(false);
        }
        QPointer<QWidget> vouchersAntes = ventanaVouchers();

        bool ok = false;
        if (c.llamador == Barra) ok = shell::CambiarPeriodo(s, *principal, c.mes);
        else
            ok = app::SaltarAlVoucher(s, *principal, c.clave, c.mes,
                                      c.llamador == SaltoCambia ? app::PoliticaMes::Cambiar : app::PoliticaMes::Rechazar,
                                      llamador);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(ok, c.llamador == Barra || c.abreModificar || c.sinModificar);
        EXPECT_EQ(s.MesProceso, c.mesFinal);
        EXPECT_EQ(s.ArchivoTrMes, std::string("Tr") + c.mesFinal + "2024");
        EXPECT_EQ(principal->herramientas().listIndex("barMes"), std::stoi(c.mesFinal) - 1);
        EXPECT_EQ(s.MesBloqueado, c.bloqueado);
        EXPECT_EQ(msgs.texts().size(), c.mensajes) << ::testing::PrintToString(msgs.texts());
        const bool cambio = std::string(c.mesFinal) != "05";
        EXPECT_EQ(otra.isNull(), cambio);
        // The window that jumps stays; the bar has none, so that window closes with the others.
        EXPECT_EQ(llamador.isNull(), cambio && c.llamador == Barra);
        EXPECT_FALSE(libre.isNull());
        auto* v = ventanaVouchers();
        if (c.vouchersAbierta || c.llamador == SaltoCambia) {
            ASSERT_NE(v, nullptr);
            // A voucher window of the old period never stays: it is a new one on the new period.
            if (cambio) {
                EXPECT_TRUE(vouchersAntes.isNull());
            }
            EXPECT_EQ(claves(*v), clavesDe(s.ArchivoTrMes));
            EXPECT_EQ(v->PestanaActual(), c.abreModificar ? 3 : 0);
            if (c.abreModificar) {
                EXPECT_EQ(v->txtTipo()->text().toStdString() + v->txtNumero()->text().toStdString(), c.clave);
            }
        } else {
            EXPECT_EQ(v, nullptr);
        }
    }
}

// The voucher window open on 05, a jump from the period search to a line of 03: the window lists 03;
// deleting the voucher changes only 03's lines and balances; a line posted then lands in 03.
TEST_F(SaltoPeriodo, ElSaltoDesdeLaBusquedaTrabajaSoloEnElPeriodoDeLaLinea) {
    auto* w = abrirVouchers();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(claves(*w), clavesDe("Tr052024"));
    app::BusquedaPeriodo* b = app::AbrirBusquedaPeriodo(s, *principal, nullptr);
    ASSERT_NE(b, nullptr);
    auto* g = b->TDBGrid1();
    const int colMes = g->ColumnIndex("Mes"), colVoucher = g->ColumnIndex("TipoNumero");
    int fila = -1;
    for (int f = 0; f < g->Array()->Count(1) && fila < 0; ++f)
        if (g->Array()->Value(f, colMes).toText() == "03" && g->Array()->Value(f, colVoucher).toText() == "600000001") fila = f;
    ASSERT_GE(fila, 0);
    g->setBookmark(fila);

    const auto lineas05 = numero("SELECT COUNT(*) FROM Tr052024");
    const auto lineas04 = numero("SELECT COUNT(*) FROM Tr042024");
    const auto abrilDebe = saldo("Abril_Debe"), abrilHaber = saldo("Abril_Haber");
    const auto febreroDebe = saldo("Febrero_Debe");
    const auto borradas = numero("SELECT COUNT(*) FROM Tr032024 WHERE TipoNumero = '600000001'");
    ASSERT_GT(borradas, 0);
    b->IrAlVoucher();

    EXPECT_EQ(s.MesProceso, "03");
    EXPECT_NE(principal->ventanaAbierta("BusquedaPeriodo"), nullptr);
    w = ventanaVouchers();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(claves(*w), clavesDe("Tr032024"));
    ASSERT_EQ(w->PestanaActual(), 3);
    EXPECT_EQ(w->GridManagerDetails->lRegistros, borradas);

    // Back to the list and delete the voucher.
    boton(*w, "cmdStandard_1")->click();
    ASSERT_EQ(w->PestanaActual(), 0);
    const auto f = w->GridManager->LocalizarLinea("600000001", 0);
    ASSERT_GE(f, 0);
    w->controles()->TDBGrid1->setBookmark(f);
    w->controles()->TDBGrid1->ClearSelBookmarks();
    w->controles()->TDBGrid1->AddSelBookmark(f);
    msgs.answer(ui::Answer::Yes);
    boton(*w, "cmdEditButtons_2")->click();
    EXPECT_EQ(numero("SELECT COUNT(*) FROM Tr032024 WHERE TipoNumero = '600000001'"), 0);
    EXPECT_EQ(numero("SELECT COUNT(*) FROM Tr052024"), lineas05);
    EXPECT_EQ(numero("SELECT COUNT(*) FROM Tr042024"), lineas04);
    EXPECT_EQ(saldo("Abril_Debe"), abrilDebe);
    EXPECT_EQ(saldo("Abril_Haber"), abrilHaber);
    EXPECT_LT(saldo("Febrero_Debe"), febreroDebe);

    // A line posted on a voucher of the list, through the window's own posting, lands in 03 with
    // 03's balances.
    const auto caja03 = saldo("Febrero_Debe", "1041"), caja05 = saldo("Abril_Debe", "1041");
    const auto antes = numero("SELECT COUNT(*) FROM Tr032024 WHERE TipoNumero = '700000001'");
    contable::Asentador a(s);
    a.dia(5);
    auto linea = a.linea("1041", "25.00", "0");
    vouchers::Posteo& posteo = vouchers::PosteoDe(*w);
    posteo.cabecera.Tipo = "700";
    posteo.cabecera.Numero = "000001";
    posteo.cabecera.Fecha = linea.FechaDocumento;
    msgs.clear();
    ASSERT_TRUE(vouchers::ComandoNuevaLinea(posteo, linea));
    EXPECT_TRUE(msgs.texts().empty()) << ::testing::PrintToString(msgs.texts());
    EXPECT_EQ(numero("SELECT COUNT(*) FROM Tr032024 WHERE TipoNumero = '700000001'"), antes + 1);
    EXPECT_EQ(numero("SELECT COUNT(*) FROM Tr052024"), lineas05);
    EXPECT_EQ(saldo("Febrero_Debe", "1041") - caja03, 250000);
    EXPECT_EQ(saldo("Abril_Debe", "1041"), caja05);
}

} // namespace
} // namespace vorlan::test
