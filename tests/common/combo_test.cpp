#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include "app/mainwindow/qapp.h"
#include "clsCombo.h"
#include "db/database.h"
#include "ui/messages.h"

using vorlan::common::clsCombo;
using vorlan::db::Database;

namespace {

class Anfitrion : public QWidget, public vorlan::common::ValidaCampo {
public:
    bool aceptar = true;
    int llamadas = 0;
    bool ValidateField(QWidget*) override {
        ++llamadas;
        return aceptar;
    }
};

class Binder : public ::testing::Test {
protected:
    void SetUp() override {
        qapp();
        db = Database::memory();
        db.execute("CREATE TABLE Grupos (Prefijo TEXT, Codigo TEXT, Nombre TEXT)");
        db.execute("INSERT INTO Grupos VALUES ('MP','000007','Efectivo'), ('MP','000010','Banco'), "
                   "('MP','000020','Duplicado A'), ('MP','000020','Duplicado B'), ('MP','00000a','Minuscula'), "
                   "('MP','012','Corto')");
        auto* l = new QVBoxLayout(&ventana);
        txt = new QLineEdit(&ventana);
        txt->setObjectName("txtMedio");
        cmb = new QComboBox(&ventana);
        cmb->setObjectName("cmbMedio");
        siguiente = new QLineEdit(&ventana);
        siguiente->setObjectName("txtSiguiente");
        l->addWidget(txt);
        l->addWidget(cmb);
        l->addWidget(siguiente);
        mn.Combo(cmb);
        mn.Formato(&ventana);
        mn.txtCode(txt);
        mn.ColBusqueda(1);
        mn.ColRetorno(0);
        mn.LngRelleno(6);
        mn.BaseDatos(&db);
        mn.sQL("SELECT Nombre, Codigo FROM Grupos WHERE Prefijo = 'MP'");
        ventana.show();
        ventana.activateWindow();
        QApplication::processEvents();
    }
    void TearDown() override { cmb->hidePopup(); }
    void enter() {
        QKeyEvent k(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(txt, &k);
        QApplication::processEvents();
    }

    bool aplicacion_ = (qapp(), true);   // before any widget
    vorlan::ui::ScriptedMessages guion;
    Database db;
    Anfitrion ventana;
    QLineEdit* txt = nullptr;
    QComboBox* cmb = nullptr;
    QLineEdit* siguiente = nullptr;
    clsCombo mn;
};

} // namespace

TEST_F(Binder, AntesDeCargarNoEncuentraNadaNiTocaElCombo) {
    cmb->setEditText("previo");
    EXPECT_EQ(mn.FindComboTrue("000007", 1, 0), "");
    EXPECT_EQ(cmb->currentText(), "previo");
}

TEST_F(Binder, EnterBuscaElCodigoRellenado) {
    mn.Refrescar();
    struct Caso { const char* tecleado; const char* codigo; const char* combo; bool mensaje; };
    const Caso casos[] = {
        {"7", "000007", "Efectivo", false},
        {" 10 ", "000010", "Banco", false},
        {"20", "000020", "Duplicado A", false},   // the first row in the query's order
        {"00000A", "00000A", "Minuscula", false}, // letter case aside, as the code column compares
        {"99", "000099", "", true},
    };
    for (const auto& c : casos) {
        guion.clear();
        txt->setFocus();
        QApplication::processEvents();
        txt->setText(c.tecleado);
        enter();
        EXPECT_EQ(txt->text(), c.codigo) << c.tecleado;
        EXPECT_EQ(cmb->currentText(), c.combo) << c.tecleado;
        if (c.mensaje) {
            ASSERT_EQ(guion.texts().size(), 1u) << c.tecleado;
            EXPECT_EQ(guion.texts()[0], "Información no ha sido Encontrada");
            EXPECT_EQ(cmb->currentIndex(), -1);
            EXPECT_EQ(QApplication::focusWidget(), txt) << c.tecleado;
        } else {
            EXPECT_TRUE(guion.boxes().empty()) << c.tecleado;
            EXPECT_EQ(QApplication::focusWidget(), cmb) << c.tecleado;   // the next control in the tab order
        }
    }
}

TEST_F(Binder, EnterVacioAbreElCombo) {
    mn.Refrescar();
    mn.FindComboTrue("000010", 1, 0);
    txt->clear();
    txt->setFocus();
    enter();
    EXPECT_TRUE(cmb->view()->isVisible());   // the list is open
    EXPECT_EQ(cmb->currentText(), "");
    EXPECT_TRUE(guion.boxes().empty());
}

TEST_F(Binder, SalirDelCodigoSoloRellena) {
    mn.Refrescar();
    mn.LngRelleno(3);
    txt->setFocus();
    QApplication::processEvents();
    txt->setText("12");
    siguiente->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(txt->text(), "012");
    EXPECT_EQ(cmb->currentIndex(), -1);   // no lookup
}

TEST_F(Binder, ElComboEscribeSuCodigo) {
    mn.Refrescar();
    cmb->setCurrentIndex(1);
    EXPECT_EQ(txt->text(), "000010");
    cmb->setEditText("");
    EXPECT_EQ(txt->text(), "");
}

TEST_F(Binder, SinCajaDeCodigoSoloPosiciona) {
    clsCombo solo;
    QComboBox otro(&ventana);
    solo.Combo(&otro);
    solo.ColBusqueda(1);
    solo.ColRetorno(1);
    solo.BaseDatos(&db);
    solo.sQL("SELECT Nombre, Codigo FROM Grupos WHERE Prefijo = 'MP'");
    solo.Refrescar();
    txt->setText("sin cambio");
    EXPECT_EQ(solo.FindComboTrue("000010", 1, 1), "000010");
    EXPECT_EQ(otro.currentIndex(), 1);
    EXPECT_EQ(txt->text(), "sin cambio");
    EXPECT_EQ(solo.FindComboTrue("x", 1, 1), "");
    EXPECT_EQ(otro.currentIndex(), -1);
}

TEST_F(Binder, ValidacionRechazadaDejaElFocoEnElCombo) {
    mn.Refrescar();
    ventana.aceptar = false;
    cmb->setFocus();
    QApplication::processEvents();
    siguiente->setFocus();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_GE(ventana.llamadas, 1);
    EXPECT_EQ(QApplication::focusWidget(), cmb);

    ventana.aceptar = true;
    siguiente->setFocus();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), siguiente);
}

// Opening the list or a message box taking the window is not leaving the box: a refused box is
// not checked again then (the refusal came back each time the user opened the list to choose).
TEST_F(Binder, AbrirLaListaOUnMensajeNoEsSalirDelCombo) {
    mn.Refrescar();
    ventana.aceptar = false;
    struct Caso { Qt::FocusReason razon; int llamadas; };
    for (const Caso c : {Caso{Qt::PopupFocusReason, 0}, Caso{Qt::ActiveWindowFocusReason, 0}, Caso{Qt::TabFocusReason, 1},
                         Caso{Qt::MouseFocusReason, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.razon));
        ventana.llamadas = 0;
        QFocusEvent salida(QEvent::FocusOut, c.razon);
        QApplication::sendEvent(cmb, &salida);
        QApplication::processEvents();
        EXPECT_EQ(ventana.llamadas, c.llamadas);
    }
    // The list opened as the arrow opens it: the focus goes into the list.
    cmb->setFocus();
    QApplication::processEvents();
    ventana.llamadas = 0;
    cmb->showPopup();
    QApplication::processEvents();
    EXPECT_EQ(ventana.llamadas, 0);
    cmb->hidePopup();
}

TEST_F(Binder, RefrescarConOtraConsultaCambiaLasFilas) {
    mn.Refrescar();
    EXPECT_EQ(mn.filas(), 6);
    mn.sQL("SELECT Nombre, Codigo FROM Grupos WHERE Codigo = '000020'");
    mn.Refrescar();
    EXPECT_EQ(mn.filas(), 2);
    EXPECT_EQ(cmb->count(), 2);
    mn.sQL("SELECT Nombre FROM NoExiste");
    EXPECT_ANY_THROW(mn.Refrescar());
    EXPECT_EQ(mn.filas(), 0);
}

// The lists without a binder object: a combo loaded with a query's rows, a code box bound to it.
TEST_F(Binder, ListaSinEnlazadorBuscaMuestraYDevuelveElCodigo) {
    QComboBox lista(&ventana);
    lista.setEditable(true);
    QLineEdit codigo(&ventana);
    int cambios = 0;
    QObject::connect(&lista, &QComboBox::currentIndexChanged, [&] { ++cambios; });
    clsCombo::LlenarCombo(&lista, db, "SELECT Nombre, Codigo FROM Grupos WHERE Prefijo = ?1", {vorlan::db::Value("MP")});
    EXPECT_EQ(lista.count(), 6);
    EXPECT_EQ(lista.currentIndex(), -1);
    EXPECT_EQ(cambios, 0);   // loading sends nothing
    clsCombo::EnlazarCodigo(&codigo, &lista, 6);

    struct Caso { const char* tecleado; const char* codigo; const char* nombre; };
    for (const Caso& c : {Caso{"7", "000007", "Efectivo"}, Caso{" 10 ", "000010", "Banco"},
                          Caso{"20", "000020", "Duplicado A"}, Caso{"99", "000099", ""}, Caso{"  ", "  ", ""}}) {
        SCOPED_TRACE(c.tecleado);
        codigo.setText(QString::fromUtf8(c.tecleado));
        EXPECT_EQ(clsCombo::BuscarCodigo(&codigo, &lista, 6), c.nombre);
        EXPECT_EQ(codigo.text().toStdString(), c.codigo);
        EXPECT_EQ(lista.currentText().toStdString(), c.nombre);
        EXPECT_EQ(clsCombo::CodigoCombo(&lista), *c.nombre ? std::string(c.codigo) : std::string());
    }
    EXPECT_EQ(clsCombo::MostrarCodigo(&lista, " 000010 "), "Banco");
    EXPECT_EQ(clsCombo::MostrarCodigo(&lista, ""), "");
    EXPECT_EQ(lista.currentIndex(), -1);
    // Choosing a row writes its code into the box.
    lista.setCurrentIndex(0);
    emit lista.activated(0);
    EXPECT_EQ(codigo.text(), "000007");

    // A binder's combo answers the code of its row too.
    mn.Refrescar();
    mn.FindComboTrue("000010", 1, 0);
    EXPECT_EQ(clsCombo::CodigoCombo(cmb), "000010");
}

namespace {

// A list narrower than its names opens wide enough to show each of them whole.
TEST_F(Binder, TheListOpensWideEnoughForItsLongestName) {
    db.execute("INSERT INTO Grupos VALUES ('MP','000030','Transferencia de fondos entre cuentas bancarias propias')");
    cmb->setFixedWidth(60);
    mn.Refrescar();
    const QFontMetrics fm(cmb->view()->font());
    EXPECT_GE(cmb->view()->minimumWidth(),
              fm.horizontalAdvance("Transferencia de fondos entre cuentas bancarias propias"));
    EXPECT_EQ(cmb->view()->textElideMode(), Qt::ElideNone);
}

} // namespace
