// The query frame on the posted year: the balance check that refuses a window, the close of a
// window with nothing to list, the category refresh, the range filters and the report heading.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ZQ0ARCDB/Archivodb.h"
#include "clsCadenas.h"
#include "db/text.h"
#include "common/MarcoConsulta.h"
#include "database/VerificarEstructura.h"
#include "fixtures/empresa_contable.h"

namespace vorlan::test {
namespace {

using common::clsCadenas;
using queries::MarcoConsulta;

// A query window of the frame: only its name and the controls a case needs.
struct Ventana {
    // The object name has to be set before a MarcoConsulta is built on the widget, because the
    // frame finds its settings by that name and throws for one it does not know. WA_DeleteOnClose
    // makes an accepted close destroy the widget, which turns the QPointer null; the cases read
    // that as "the window closed".
    explicit Ventana(const char* nombre) : w(new QWidget) {
        w->setObjectName(QString::fromLatin1(nombre));
        w->setAttribute(Qt::WA_DeleteOnClose);
    }
    // A widget that closed itself has already left the QPointer null, and deleting null does
    // nothing, so a window is deleted once whether the frame closed it or it stayed open.
    ~Ventana() { delete w.data(); }
    QPointer<QWidget> w;
};

// With WA_DeleteOnClose the widget is deleted later, from the event loop, not inside the close
// call. A plain isNull() straight after Form_Activate could therefore still see it; events are
// processed until the pointer goes null.
bool Cerrada(const QPointer<QWidget>& w) {
    return EsperarHasta([&] { return w.isNull(); }, [] { QCoreApplication::processEvents(); });
}

// ---- the balance check -------------------------------------------------------------------------

struct CasoBalance {
    const char* mes;          // processing period
    // Counted from 1 like the periods: 1 is the opening, 3 is February, 14 the closing.
    int corrupta;             // period whose stored balance of cash disagrees with the journal; 0 none
    // Fourteen characters when complete, as many as there are periods.
    const char* sello;        // the verification stamp before the check
    int tipoPlan;
    int esperado;             // the period told to the user; 0 opens
};

class Verificacion : public EmpresaContable, public ::testing::WithParamInterface<CasoBalance> {};

// Each case stores a stamp, may falsify one balance, and then activates a frame. Form_Activate
// either returns true with no message, or returns false, shows one critical box naming the first
// period expected to disagree, and closes the window. For {"05", 3, zeros, 0, 3} the February
// balance is raised, so activation is refused for period 3.
TEST_P(Verificacion, RefusesTheWindowWhileBalancesDisagreeWithTheJournal) {
    const CasoBalance& c = GetParam();
    s.MesProceso = c.mes;
    // MesProceso is assigned first because this call creates the month tables only up to that
    // period; the case on "14" needs them through the closing period.
    shell::VerificarEstructura(s, s.BaseSistemaLocal, s.BaseEmpresa);   // month tables up to the period
    s.TipoPlan = static_cast<std::int16_t>(c.tipoPlan);
    const std::string gr = db::quoteName(s.ArchivosEmpresa[shell::tabla::Gr]);
    // A stamp row may already exist under this key; removing it leaves the case's own stamp as the
    // single row for the check to read.
    s.BaseEmpresa.execute("DELETE FROM " + gr + " WHERE PrefijoCodigo = 'VR999999'");
    s.BaseEmpresa.execute("INSERT INTO " + gr + " (Prefijo, Codigo, PrefijoCodigo, Nombre) VALUES ('VR', '999999', 'VR999999', ?1)",
                          {db::Value(c.sello)});
    if (c.corrupta > 0) {
        // Balance columns come in pairs per period, debit then credit, counted from 0. Period 3
        // gives 2 * (3 - 1) = 4, the February debit; period 1 gives column 0.
        const std::string col = clsCadenas::ColumnaSaldo(2 * (c.corrupta - 1));
        // Amounts are stored in ten-thousandths, so 1000000 adds 100.00 to the debit while the
        // journal stays as it was. The count of 1 proves that the cash row was found; with no row
        // updated, a case that expects a refusal would fail for the wrong reason, and one that
        // expects the window to open would prove nothing.
        ASSERT_EQ(s.BaseEmpresa.execute("UPDATE " + db::quoteName(s.ArchivosEmpresa[shell::tabla::Sa]) + " SET " + col +
                                        " = " + col + " + 1000000 WHERE Cuenta = '101' AND Auxiliar = '' AND Centro_de_Costo = ''"),
                  1);
    }
    // Drops whatever the preparation above reported, so that the box counted below comes from
    // Form_Activate.
    msgs.clear();
    Ventana v("ConsultaEstadodeCuentaxAuxiliar");
    auto* m = new MarcoConsulta(*v.w, s, nullptr, nullptr);
    const bool abre = m->Form_Activate();
    EXPECT_EQ(abre, c.esperado == 0);
    if (c.esperado == 0) {
        EXPECT_TRUE(msgs.boxes().empty());
        return;
    }
    ASSERT_EQ(msgs.boxes().size(), 1u);
    EXPECT_EQ(msgs.boxes()[0].text, queries::MensajeRecuperacion(c.esperado));
    EXPECT_EQ(msgs.boxes()[0].title, "Error");
    EXPECT_EQ(msgs.boxes()[0].icon, ui::Icon::Critical);
    // NombreMes counts from 0 at the opening, one less than the period number: period 3 asks for
    // NombreMes(2), February.
    EXPECT_NE(msgs.boxes()[0].text.find("Periodo " + clsCadenas::NombreMes(c.esperado - 1) + ".\nOpción"), std::string::npos);
    EXPECT_TRUE(Cerrada(v.w));
}

// The rows with a false balance and no refusal mark the limits of the check: "01" with period 3
// falsified opens because 3 lies beyond the processing period, while "05" with the same change is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Casos, Verificacion,
    ::testing::Values(CasoBalance{"05", 0, "00000000000000", 0, 0},    // balances agree
                      CasoBalance{"05", 3, "00000000000000", 0, 3},    // February disagrees
                      CasoBalance{"05", 3, "00000000000000", 1, 0},    // a plan type other than 0 opens
                      CasoBalance{"05", 3, "11111111111111", 0, 0},    // periods stamped as verified are not compared
                      CasoBalance{"05", 3, "11111", 0, 3},             // a short stamp counts as none
                      CasoBalance{"01", 3, "00000000000000", 0, 0},    // the opening period is checked alone
                      CasoBalance{"01", 1, "00000000000000", 0, 1},
                      CasoBalance{"14", 14, "00000000000000", 0, 14}, // the closing period checks all fourteen
                      CasoBalance{"14", 0, "00000000000000", 0, 0}));

// ---- nothing to list, category refresh, the table as data ------------------------------------

class Marco : public EmpresaContable {};

// SinDatos is the caller's answer to "is there nothing to list?". The frame asks it during
// Form_Activate, so it has to be set before; the message that follows a true depends on the
// window's name, which is why the same callback gives three different texts.
TEST_F(Marco, AWindowWithNothingToListClosesWithItsMessage) {
    struct Caso {
        const char* ventana;
        const char* mensaje;
    };
    for (const Caso& c : {Caso{"ConsultaEstadodeCuentaxAuxiliar", "Ninguna Cuenta del Plan de Cuentas tiene Cuenta Corriente."},
                          Caso{"MovimientosBancos", "No se han ingresado Bancos en el menú de Actualización."},
                          Caso{"ConsultaFondoFijo", "Archivo de Transacciones vacio."}}) {
        SCOPED_TRACE(c.ventana);
        msgs.clear();
        Ventana v(c.ventana);
        auto* m = new MarcoConsulta(*v.w, s, nullptr, nullptr);
        m->SinDatos = [] { return true; };
        EXPECT_FALSE(m->Form_Activate());
        ASSERT_EQ(msgs.texts(), std::vector<std::string>{c.mensaje});
        EXPECT_EQ(msgs.boxes()[0].title, "Error");
        EXPECT_TRUE(Cerrada(v.w));
    }
    // A window with something to list stays.
    Ventana v("ConsultaEstadodeCuentaxAuxiliar");
    auto* m = new MarcoConsulta(*v.w, s, nullptr, nullptr);
    m->SinDatos = [] { return false; };
    msgs.clear();
    EXPECT_TRUE(m->Form_Activate());
    EXPECT_TRUE(msgs.boxes().empty());
}

// The modified-table flags are kept per window kind, so a save raises several and each window
// lowers its own. Activation sees [4][8] raised, calls RefrescarCategorias and resets it to 0; the
// second activation finds 0 and does not reload. Clearing [3][8] as well would leave the other
// statement with an old list.
TEST_F(Marco, TheCategoryListIsReloadedOnceAfterTheGroupsChanged) {
    Ventana v("ConsultaEstadodeCuentaxCuenta");
    auto* m = new MarcoConsulta(*v.w, s, nullptr, nullptr);
    int recargas = 0;
    m->RefrescarCategorias = [&] { ++recargas; };
    shell::MarcarTablaModificada(s, 14, -1);   // the groups table was saved
    EXPECT_TRUE(m->Form_Activate());
    EXPECT_EQ(recargas, 1);
    EXPECT_EQ(s.TablasModificadas[4][8], 0);
    EXPECT_EQ(s.TablasModificadas[3][8], -1);   // the other statement's flag stays
    EXPECT_TRUE(m->Form_Activate());
    EXPECT_EQ(recargas, 1);
}

TEST_F(Marco, EveryWindowOfTheFrameHasItsRowAndAnUnknownOneIsRefused) {
    for (const char* n : {"ConsultaEstadodeCuentaxAuxiliar", "ConsultaEstadodeCuentaxCuenta", "MovimientosBancos", "Rangos",
                          "ConciliacionBancaria", "ActualizacionDocumentos", "ConsultaResumendeCtaCte", "fSheet",
                          "ConsultaFondoFijo"})
        EXPECT_NE(queries::FilaMarcoDe(n), nullptr) << n;
    Ventana v("OtraVentana");
    // The lookup runs in the constructor, so a window added to the program without a row in the
    // frame's table fails as soon as it is opened.
    EXPECT_THROW(MarcoConsulta(*v.w, s, nullptr, nullptr), std::logic_error);
}

TEST_F(Marco, TheUnloadDropsTheWorkTablesOfWindowsThatOwnThem) {
    // The two names give opposite results: the statement window drops its table on closing, fSheet
    // leaves it in place.
    for (const char* n : {"ConsultaEstadodeCuentaxAuxiliar", "fSheet"}) {
        SCOPED_TRACE(n);
        const std::string t = s.GestorBases->FileTemp(s.BaseTrabajo);
        s.BaseTrabajo.execute("CREATE TABLE " + t + " (x INTEGER)");
        Ventana v(n);
        auto* m = new MarcoConsulta(*v.w, s, nullptr, nullptr);
        // The second name was never created, so the unload has to get past a table that does not
        // exist.
        m->TablasTrabajo = {t, "Z_nunca_creada"};
        QCloseEvent cierre;
        // The event is sent straight to the widget instead of calling close(), so WA_DeleteOnClose
        // does not come into play and the widget lives on until Ventana deletes it.
        QCoreApplication::sendEvent(v.w, &cierre);
        EXPECT_EQ(s.BaseTrabajo.hasTable(t), std::string(n) == "fSheet");
    }
}

TEST_F(Marco, TheReportHeadingNamesTheWindowsTitleAndThePeriod) {
    Ventana v("MovimientosBancos");
    // Declared after v, so the frame is destroyed before the window it refers to.
    MarcoConsulta m(*v.w, s, nullptr, nullptr);
    m.DescripcionOrden = "Por Cuenta";
    m.DescripcionRangos = "Del 01/04/2024 al 30/04/2024";
    const auto f = m.FormulasCabecera();
    // Compared as a vector of pairs, so the order of the formulas counts as well as their values.
    // NombreMes(4) is April, period 05.
    const std::vector<std::pair<std::string, std::string>> esperado{
        {"CIA", s.NombreEmpresa},
        {"MESANO", "MOVIMIENTO DE CAJA Y BANCOS A " + db::text::upper(clsCadenas::NombreMes(4)) + " 2024"},
        {"NOMBRE", "Por Cuenta"},
        {"SUBTITULO", "Del 01/04/2024 al 30/04/2024"},
        {"RUC", s.RucEmpresa},
        {"USER", s.UsuarioActual}};
    EXPECT_EQ(f, esperado);
}

// ---- the range filters --------------------------------------------------------------------------

class Filtros : public EmpresaContable {
protected:
    void SetUp() override {
        EmpresaContable::SetUp();
        // A fatal failure in the base SetUp only returns from that function; without this test the
        // code would go on building a frame on a company that was not set up.
        if (HasFatalFailure()) return;
        v = std::make_unique<Ventana>("ConsultaEstadodeCuentaxAuxiliar");
        auto* l = new QVBoxLayout(v->w);
        tab = new QTabWidget(v->w);
        tab->setObjectName("vsIndexTab1");
        tab->addTab(new QWidget, "&Rangos");
        tab->addTab(new QWidget, "&Preliminar");
        l->addWidget(tab);
        auto combo = [&](const char* n) {
            auto* c = new QComboBox(v->w);
            // setEditText has an effect only on an editable combo, and the cases type accounts
            // that are not in the list.
            c->setEditable(true);
            c->setObjectName(n);
            l->addWidget(c);
            return c;
        };
        auto caja = [&](const char* n) {
            auto* e = new QLineEdit(v->w);
            e->setObjectName(n);
            l->addWidget(e);
            return e;
        };
        auto etiqueta = [&](const char* n) {
            auto* e = new QLabel(v->w);
            e->setObjectName(n);
            l->addWidget(e);
            return e;
        };
        plan1 = combo("cmbPlan1");
        plan2 = combo("cmbPlan2");
        nombre1 = etiqueta("lblPlan_0");
        etiqueta("lblPlan_1");
        aux1 = caja("txtAuxiliarInicial");
        aux2 = caja("txtAuxiliarFinal");
        panel1 = etiqueta("lblLabel_0");
        etiqueta("lblLabel_1");
        fecha1 = caja("txtFechaInicial");
        fecha2 = caja("txtFechaFinal");
        // Under a mask an empty box does not read as an empty string: text() keeps the separators
        // and gives "//". The empty-date cases depend on the validation recognising that form.
        fecha1->setInputMask("99/99/9999;_");
        fecha2->setInputMask("99/99/9999;_");
        doc1 = caja("txtDocumentoInicial");
        doc2 = caja("txtDocumentoFinal");
        m = new MarcoConsulta(*v->w, s, nullptr, nullptr);
        m->ListaCuentas1 = {{"12", "CUENTAS POR COBRAR"}, {"1212", "Emitidas en cartera"}};
        m->ListaCuentas2 = m->ListaCuentas1;
        for (const auto& f : m->ListaCuentas1) {
            plan1->addItem(f[0]);
            plan2->addItem(f[0]);
        }
        // Called last, once the named controls, the account lists and the combo items are all in
        // place.
        m->ConectarRangos();
        msgs.clear();
    }
    void TearDown() override { v.reset(); }

    std::unique_ptr<Ventana> v;
    MarcoConsulta* m = nullptr;
    QTabWidget* tab = nullptr;
    QComboBox *plan1 = nullptr, *plan2 = nullptr;
    QLabel *nombre1 = nullptr, *panel1 = nullptr;
    QLineEdit *aux1 = nullptr, *aux2 = nullptr, *fecha1 = nullptr, *fecha2 = nullptr, *doc1 = nullptr, *doc2 = nullptr;
};

TEST_F(Filtros, ValidarFiltroAcceptsOrRefusesEachControlWithItsMessage) {
    struct Caso {
        const char* control;
        const char* a;          // start value (account, date, document) or the box's own value
        const char* b;          // end value
        bool valido;
        // "1" is a marker for the standard "complete the information" text, replaced before the
        // comparison.
        const char* mensaje;    // "" none
    };
    const std::string estandar = "Es indispensable completar información";
    const Caso casos[] = {
        {"cmbPlan1", "", "", false, "1"},
        {"cmbPlan1", "12", "", true, ""},
        {"cmbPlan1", "99", "", true, ""},                     // not in the list: accepted, unnamed
        {"cmbPlan2", "12", "1211", true, ""},                 // filled out with blanks, "12" sorts first
        {"cmbPlan2", "12", "10", false, queries::mensaje::kCuentaFinal},
        {"cmbPlan2", "", "12", true, ""},                     // an empty start is refused on its own box only
        {"cmbPlan2", "12", "", false, "1"},
        {"txtAuxiliarInicial", "", "", true, ""},
        {"txtAuxiliarInicial", contable::kCliente, "", true, ""},
        {"txtAuxiliarInicial", "123", "", false, queries::mensaje::kAuxiliar},
        {"txtAuxiliarInicial", "x' OR '1'='1", "", false, queries::mensaje::kAuxiliar},
        {"txtFechaFinal", "", "30/04/2024", false, queries::mensaje::kFechaVacia},
        {"txtFechaFinal", "01/04/2024", "", false, queries::mensaje::kFechaVacia},
        {"txtFechaFinal", "01/04/2024", "30/04/2024", true, ""},
        {"txtFechaFinal", "15/04/2024", "01/04/2024", false, queries::mensaje::kFechaFinal},
        {"txtFechaFinal", "02/01/2024", "01/02/2024", true, ""},   // read day first
        {"txtFechaFinal", "31/02/2024", "30/04/2024", false,
         "Fecha no válida. Ingresar según Formato dd-mm-yyyy: Fecha Inicial"},
        {"txtFechaFinal", "01/04/2024", "31/04/2024", false,
         "Fecha no válida. Ingresar según Formato dd-mm-yyyy: Fecha Final"},
        {"txtDocumentoInicial", "10", "9", true, ""},              // text order
        {"txtDocumentoInicial", "03", "01", false, queries::mensaje::kDocumentoFinal},
        {"txtDocumentoInicial", "01", "03", true, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.control) + " " + c.a + " / " + c.b);
        msgs.clear();
        // Starts on the second tab, so that a refusal shows as a move to tab 0 and an acceptance
        // as no move.
        tab->setCurrentIndex(1);
        const std::string n = c.control;
        QWidget* control = v->w->findChild<QWidget*>(QString::fromLatin1(c.control));
        if (n == "cmbPlan1") plan1->setEditText(c.a);
        if (n == "cmbPlan2") {
            plan1->setEditText(c.a);
            plan2->setEditText(c.b);
        }
        if (n == "txtAuxiliarInicial") aux1->setText(c.a);
        if (n == "txtFechaFinal") {
            fecha1->setText(c.a);
            fecha2->setText(c.b);
        }
        if (n == "txtDocumentoInicial") {
            doc1->setText(c.a);
            doc2->setText(c.b);
        }
        EXPECT_EQ(m->ValidarFiltro(control), c.valido);
        const std::string mensaje = std::string(c.mensaje) == "1" ? estandar : c.mensaje;
        if (mensaje.empty()) {
            EXPECT_TRUE(msgs.boxes().empty());
            EXPECT_EQ(tab->currentIndex(), 1);
        } else {
            ASSERT_EQ(msgs.texts(), std::vector<std::string>{mensaje});
            EXPECT_EQ(msgs.boxes()[0].icon, ui::Icon::Critical);
            EXPECT_EQ(tab->currentIndex(), 0);   // the filters come to the front
        }
    }
}

TEST_F(Filtros, CodesAreFilledOutAndNamedWhenValidated) {
    const int largo = s.NivelesCuenta.LongitudCuenta;
    plan1->setEditText("1212");
    EXPECT_TRUE(m->ValidarFiltro(plan1));
    // The box itself is rewritten with the code padded to the account length of the company's
    // plan.
    EXPECT_EQ(plan1->currentText().toStdString(), clsCadenas::PadRight("1212", largo));
    EXPECT_EQ(nombre1->text(), "Emitidas en cartera");
    plan1->setEditText("99");
    EXPECT_TRUE(m->ValidarFiltro(plan1));
    EXPECT_TRUE(nombre1->text().isEmpty());

    aux1->setText(contable::kCliente);
    EXPECT_TRUE(m->ValidarFiltro(aux1));
    EXPECT_EQ(panel1->text(), "Cliente del Sur S.A.C.");
    aux1->setText("123");
    EXPECT_FALSE(m->ValidarFiltro(aux1));
    // Padding to 11 characters happens even when the code is then refused: "123" gains eight
    // blanks.
    EXPECT_EQ(aux1->text(), "123        ");
    EXPECT_TRUE(panel1->text().isEmpty());
}

TEST_F(Filtros, TheAuxiliarySearchFillsTheBoxOrClearsItsName) {
    std::vector<std::string> pedidos;
    std::string respuesta = contable::kProveedor;
    // The answer is captured by reference, so emptying respuesta further down turns the same
    // callback into a cancelled search.
    m->Buscador = [&](const std::string& caption, const std::string& consulta) {
        pedidos.push_back(caption + "|" + consulta);
        return respuesta;
    };
    m->BuscarAuxiliar(true);
    EXPECT_EQ(aux1->text().toStdString(), contable::kProveedor);
    EXPECT_EQ(panel1->text(), "Proveedora del Norte S.A.");
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0], "Auxiliares|SELECT Auxiliar, Nombre, RUC From " + s.ArchivosEmpresa[shell::tabla::Au]);
    // Cancelled, or another search open: the box and its name are emptied.
    respuesta.clear();
    m->BuscarAuxiliar(true);
    EXPECT_TRUE(aux1->text().isEmpty());
    EXPECT_TRUE(panel1->text().isEmpty());
    EXPECT_TRUE(msgs.boxes().empty());
}

TEST_F(Filtros, KeysOfTheAuxiliaryBoxesAndTheAccountCombos) {
    int busquedas = 0;
    m->Buscador = [&](const std::string&, const std::string&) {
        ++busquedas;
        return std::string();
    };
    aux1->setText("20");
    QKeyEvent mayuscula(QEvent::KeyPress, Qt::Key_K, Qt::ShiftModifier, "K");
    // sendEvent delivers the key at once and needs neither a shown window nor the focus.
    QCoreApplication::sendEvent(aux1, &mayuscula);
    EXPECT_EQ(aux1->text(), "20K");   // upper case is typed
    EXPECT_EQ(busquedas, 0);
    for (const char* t : {"k", "+"}) {
        QKeyEvent tecla(QEvent::KeyPress, t[0] == 'k' ? Qt::Key_K : Qt::Key_Plus, Qt::NoModifier, t);
        QCoreApplication::sendEvent(aux2, &tecla);
    }
    EXPECT_EQ(busquedas, 2);   // "k" and "+" open the search instead

    // Leaving the start box copies a code into the end box; an empty one leaves it.
    aux1->setText(contable::kCliente);
    aux2->setText(contable::kProveedor);
    QFocusEvent salida(QEvent::FocusOut);
    QCoreApplication::sendEvent(aux1, &salida);
    // Trimmed because a validated code may carry filling blanks.
    EXPECT_EQ(db::text::trim(aux2->text().toStdString()), contable::kCliente);
    aux1->clear();
    QCoreApplication::sendEvent(aux1, &salida);
    EXPECT_EQ(db::text::trim(aux2->text().toStdString()), contable::kCliente);

    // Enter in the start account validates it: an empty one is refused and the box keeps the focus.
    msgs.clear();
    plan1->setEditText("");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(plan1, &enter);
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{"Es indispensable completar información"});
    plan1->setEditText("12");
    msgs.clear();
    QCoreApplication::sendEvent(plan1, &enter);
    EXPECT_TRUE(msgs.boxes().empty());
    EXPECT_EQ(db::text::trim(plan1->currentText().toStdString()), "12");
}

} // namespace
} // namespace vorlan::test
