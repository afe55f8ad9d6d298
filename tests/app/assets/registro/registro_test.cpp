// The fixed-asset register over the posted company-year (its two assets 00001 and 00002): the
// code proposals and key checks, the asset window offscreen with its catalogue levels, and the
// new-asset entry that the journal line editor opens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ActivoFijo.h"
#include "Activos.h"
#include "AuxiliardeActivoFijo.h"
#include "Transacciones1.h"
#include "common/CajasNumero.h"
#include "common/FiltroTeclas.h"
#include "common/NombresTablas.h"
#include "common/clsCadenas.h"
#include "database/TablasEmpresa.h"
#include "shell/startup/Menus.h"
#include "fixtures/empresa_contable.h"
#include "vouchers/AsientosDatos.h"
#include "vouchers/posting/AnfitrionPosteo.h"
#include "datos_publicados.h"

using namespace vorlan;
using namespace vorlan::assets;

namespace {

// Tests the fixed-asset register at three depths over one shared session and asset table. Registro
// seeds a small catalogue and calls the data functions directly; Ventana opens the asset window
// and drives its handlers; LineaDeCompra builds a voucher line editor whose hook opens the
// new-asset entry and answers it. Control runs from a handler to the table and back to the boxes,
// so the tests read both ends. Refused actions are checked by comparing row counts before and
// after and by the boxes collected in msgs.
class Registro : public test::EmpresaContable {
protected:
    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        auto& b = s.BaseEmpresa;
        const std::string gr = db::quoteName(s.ArchivosEmpresa[shell::tabla::Gr]);
        // The fixture's own rows of these prefixes go first, so the lists hold just the rows below
        // and the tests can expect exact counts, such as two families under category 05.
        b.execute("DELETE FROM " + gr + " WHERE Prefijo IN ('TT', 'UN', '01', 'GR', 'CL', 'CM')");
        // Types, units and two branches of the catalogue: 01 02 03 04 and 05 06 07 08.
        for (const auto& [p, c, n] : std::vector<std::tuple<std::string, std::string, std::string>>{
                 {"TT", "000001", "Unidad"}, {"TT", "000002", "Lote"}, {"TT", "000003", "Componente"},
                 {"TT", "000007", "Fuera de lista"}, {"UN", "000001", "Unidad"}, {"UN", "000058", "Pieza"},
                 {"01", "000001", "Alimentos"}, {"GR", "000102", "Cereales"}, {"CL", "010203", "Trigo"},
                 {"CM", "01020304", "Trigo duro"}, {"01", "000005", "Maquinaria"}, {"GR", "000506", "Tornos"},
                 {"GR", "000507", "Prensas"}, {"CL", "050607", "Tornos CNC"}, {"CM", "05060708", "Torno de 5 ejes"}})
            b.execute("INSERT INTO " + gr + " (Prefijo, Codigo, PrefijoCodigo, Nombre, Abreviatura) VALUES (?1, ?2, ?3, ?4, ?4)",
                      {db::Value(p), db::Value(c), db::Value(p + c), db::Value(n)});
    }
    std::string tabla() const { return s.ArchivosEmpresa[shell::tabla::Ac]; }
    // Inserts a bare asset straight into the table, past the window's checks, and returns its row
    // id. The id is that of the connection's last insert, so it must be read before anything else
    // is inserted.
    std::int64_t Activo(const std::string& codigo, const std::string& tipo = "000002", const std::string& numero = "001") {
        s.BaseEmpresa.execute("INSERT INTO " + db::quoteName(tabla()) + " (Codigo, Tipo, Numero, Nombre) VALUES (?1, ?2, ?3, 'X')",
                              {db::Value(codigo), db::Value(tipo), db::Value(numero)});
        return s.BaseEmpresa.lastInsertId();
    }
    // Counts the assets that meet a condition. The condition is joined into the SQL as it stands;
    // its values go in p and are bound to ?1, ?2 and so on. Without arguments it counts the whole
    // table.
    std::int64_t filas(const std::string& donde = "1 = 1", std::initializer_list<db::Value> p = {}) {
        return s.BaseEmpresa.scalar("SELECT COUNT(*) FROM " + db::quoteName(tabla()) + " WHERE " + donde, p)->toInt();
    }
};

TEST_F(Registro, PropuestasYClaveDuplicada) {
    Activo("00007");
    Activo("00012");
    s.BaseEmpresa.execute("UPDATE " + db::quoteName(tabla()) + " SET Correlativo = '00000041' WHERE Codigo = '00007'");
    // The proposal is one past the highest code: with 00001, 00002, 00007 and 00012 present it is
    // 00013, and the gaps are not filled. The running number follows the same way, from 00000041
    // to 00000042.
    EXPECT_EQ(CodigoPropuesto(s.BaseEmpresa, tabla()), "00013");
    EXPECT_EQ(CorrelativoPropuesto(s.BaseEmpresa, tabla()), "00000042");
    // Added after the proposals are checked, since 00020 would raise the proposed code to 00021.
    const std::int64_t propio = Activo("00020", "000003", "005");
    struct Caso {
        const char *codigo, *tipo, *numero;
        std::int64_t excluido;
        bool duplicado;
    };
    // A key is a duplicate when code, type and number all match a row other than the excluded one.
    // An asset being modified passes its own row id, so it does not collide with itself; 0
    // excludes no row. The last case meets an asset of the posted year rather than one inserted
    // here.
    for (const Caso& c : {Caso{"00020", "000003", "005", 0, true}, Caso{"00020", "000003", "005", propio, false},
                          Caso{"00020", "000003", "006", 0, false}, Caso{"00020", "000002", "005", 0, false},
                          Caso{"00001", "000002", "001", 0, true}})
        EXPECT_EQ(ActivoDuplicado(s.BaseEmpresa, tabla(), c.codigo, c.tipo, c.numero, c.excluido), c.duplicado)
            << c.codigo << c.tipo << c.numero << " sin " << c.excluido;
}

TEST_F(Registro, NivelesDelCatalogo) {
    struct Caso {
        Nivel n;
        const char* catalogo;
        const char *clave, *superior;
    };
    // The key of a level is the first 2, 4, 6 or 8 digits of the catalogue code, padded to six for
    // category and family: 01020304 gives 000102 for the family. The level above is given as bare
    // digits, 01 in that case. A code too short for the level comes back as it is: for a class,
    // 0102 gives 0102 as both key and upper level.
    for (const Caso& c : {Caso{Nivel::Categoria, "01020304", "000001", ""}, Caso{Nivel::Familia, "01020304", "000102", "01"},
                          Caso{Nivel::Clase, "01020304", "010203", "0102"}, Caso{Nivel::Commodity, "01020304", "01020304", "010203"},
                          Caso{Nivel::Clase, "0102", "0102", "0102"}}) {
        EXPECT_EQ(ClaveNivel(c.n, c.catalogo), c.clave) << c.catalogo;
        EXPECT_EQ(SuperiorNivel(c.n, c.catalogo), c.superior) << c.catalogo;
    }
    // The rows under a chosen row: a category's last two digits, a family's last four.
    EXPECT_EQ(DigitosNivel(Nivel::Categoria, "000005"), "05");
    EXPECT_EQ(DigitosNivel(Nivel::Familia, "000506"), "0506");
    const ConsultaNivel q = FilasNivel(s.ArchivosEmpresa[shell::tabla::Gr], Nivel::Familia, "05");
    auto st = s.BaseEmpresa.prepare(q.sql);
    // Statement parameters count from 1, while the vector counts from 0.
    for (std::size_t i = 0; i < q.parametros.size(); ++i) st.bind(static_cast<int>(i + 1), q.parametros[i]);
    std::vector<std::string> nombres;
    while (st.step()) nombres.push_back(st.columnText(0));
    // Prensas comes first although its code, 000507, is higher than that of Tornos, so the rows
    // are not in ascending code order.
    EXPECT_EQ(nombres, (std::vector<std::string>{"Prensas", "Tornos"}));
}

TEST_F(Registro, ActivoDeLineaTomaElPrimerCodigoLibre) {
    Activo("00004");
    ActivoDeLinea a;
    a.Tipo = "000002";
    a.Numero = "003";
    a.Nombre = "  Fresadora  ";
    a.Unidad = "000001";
    a.MesVoucher = 5;
    // Here the lowest free code is taken, unlike the window's proposal: with 00001, 00002 and
    // 00004 in use the asset gets 00003, where the proposal would be 00005. The second call passes
    // the same data, finds 00003 and 00004 in use, and gets 00005.
    EXPECT_EQ(AgregarActivoDeLinea(s.BaseEmpresa, tabla(), a), "00003");
    // The name is stored without its outer spaces, and the voucher month is the one passed in.
    EXPECT_EQ(filas("Codigo = '00003' AND Nombre = 'Fresadora' AND Mes_Voucher = 5 AND Situacion = 0"), 1);
    EXPECT_EQ(AgregarActivoDeLinea(s.BaseEmpresa, tabla(), a), "00005");
    // A failed write leaves nothing behind and reaches the caller.
    const auto antes = filas();
    EXPECT_ANY_THROW(AgregarActivoDeLinea(s.BaseEmpresa, "NoEsTabla", a));
    EXPECT_EQ(filas(), antes);
}

// --- the window ------------------------------------------------------------------------------------

// An asset that a journal line or a balance with an amount refers to is kept, and named in the
// box; the others of the same delete go.
TEST_F(Registro, BorrarActivosConMovimientosLosConserva) {
    std::string tr;   // a journal month table of the posted year
    // Month codes go from 02 to 13, and the first one whose table exists is taken; the test needs
    // some journal table of the year, not a particular month.
    for (const char* mes : {"02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13"})
        if (tr.empty() && s.BaseEmpresa.hasTable(common::NombreTablaMes("Tr", mes, s.AnoProceso)))
            tr = db::quoteName(common::NombreTablaMes("Tr", mes, s.AnoProceso));
    ASSERT_FALSE(tr.empty());
    const std::string an = db::quoteName(s.ArchivosEmpresa[shell::tabla::AN]);
    const std::string ae = db::quoteName(s.ArchivosEmpresa[shell::tabla::AE]);
    // The places where a reference can be found: the journals of the process year and the two
    // balance tables.
    const ReferenciasActivo refs{s.AnoProceso, {s.ArchivosEmpresa[shell::tabla::AN], s.ArchivosEmpresa[shell::tabla::AE]}};
    struct Caso {
        const char* que;
        std::string referencia;   // the row that refers to asset 00031 000002 001, if any
        bool conservado;
    };
    // A reference counts when code, type and number all match: a line for number 002 does not hold
    // asset number 001. For balances a row is not enough; one amount in one column is, such as 5
    // in Junio_Haber or 1 in Apertura_Debe. A balance row without amounts lets the asset go.
    const std::vector<Caso> casos = {
        {"sin nada", "", false},
        {"línea del diario", "INSERT INTO " + tr + " (Cuenta, Activo, Tipo_Activo, Numero_Activo) VALUES ('33611', '00031', '000002', '001')", true},
        {"línea de otro número", "INSERT INTO " + tr + " (Cuenta, Activo, Tipo_Activo, Numero_Activo) VALUES ('33611', '00031', '000002', '002')", false},
        {"saldo en MN", "INSERT INTO " + an + " (Cuenta, Activo, Tipo, Numero, Busqueda, Junio_Haber) VALUES ('33611', '00031', '000002', '001', 'b', 5)", true},
        {"saldo en ME", "INSERT INTO " + ae + " (Cuenta, Activo, Tipo, Numero, Busqueda, Apertura_Debe) VALUES ('33611', '00031', '000002', '001', 'b', 1)", true},
        {"saldo en cero", "INSERT INTO " + an + " (Cuenta, Activo, Tipo, Numero, Busqueda) VALUES ('33611', '00031', '000002', '001', 'b')", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        // Each case works in its own transaction, rolled back at the end, so assets 00031 and
        // 00032 and the reference do not reach the next case.
        auto tx = s.BaseEmpresa.transaction();
        const auto referido = Activo("00031");
        // Nothing refers to this one. It is deleted together with the other in every case, which
        // shows that a kept asset does not stop the rest.
        const auto libre = Activo("00032");
        if (!c.referencia.empty()) s.BaseEmpresa.execute(c.referencia);
        EXPECT_EQ(ActivoConMovimientos(s.BaseEmpresa, refs, "00031", "000002", "001"), c.conservado);
        msgs.clear();
        bool eliminados = false;
        const auto kept = EliminarActivos(s.BaseEmpresa, tabla(), refs, {referido, libre}, eliminados);
        // True in both outcomes, because 00032 goes even when 00031 is kept.
        EXPECT_TRUE(eliminados);
        EXPECT_EQ(filas("Codigo = '00032'"), 0);
        EXPECT_EQ(filas("Codigo = '00031'"), c.conservado ? 1 : 0);
        if (c.conservado) {
            // Kept assets are returned as code, type and number separated by spaces, the same text
            // the box shows.
            EXPECT_EQ(kept, std::vector<std::string>{"00031 000002 001"});
            ASSERT_EQ(msgs.texts().size(), 1u);
            EXPECT_NE(msgs.texts()[0].find("No se pueden borrar Activos Fijos"), std::string::npos);
            EXPECT_NE(msgs.texts()[0].find("00031 000002 001"), std::string::npos);
        } else {
            EXPECT_TRUE(kept.empty());
            EXPECT_TRUE(msgs.texts().empty());
        }
        tx.rollback();
    }
}

class Ventana : public Registro {
protected:
    void SetUp() override {
        Registro::SetUp();
        if (HasFatalFailure()) return;
        // The windows reach the session through sv, so this must be set before abrir() is called.
        sv.sesion = &s;
        // The user may add, modify and delete assets (rights row 9).
        for (int c : {1, 2, 3}) s.DerechosUsuario[9][static_cast<std::size_t>(c)] = 1;
    }
    std::unique_ptr<ActivoFijo> abrir() {
        auto f = std::make_unique<ActivoFijo>(sv);
        // The unique_ptr owns the window. With delete-on-close left on, closing it would free the
        // object and the pointer would free it again.
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        f->resize(900, 640);
        f->show();
        return f;
    }
    masters::ServiciosMaestros sv;
};

TEST_F(Ventana, NuevoActivoConCodigosYClaveDuplicada) {
    Activo("00007");
    Activo("00012");
    auto f = abrir();
    // Button 0 starts a new asset and button 1 modifies the current one. ActualizacionDatos takes
    // matching numbers, 0 to add and 1 to modify, and 2 to delete.
    f->cmdEditButtons_Click(0);
    // One past the highest code, as in the proposal test. Type 000001 goes with number 000.
    EXPECT_EQ(f->ui.txtCodigo->text().toStdString(), "00013");
    EXPECT_EQ(f->ui.txtTipo->text().toStdString(), "000001");
    EXPECT_EQ(f->ui.txtNumero->text().toStdString(), "000");
    EXPECT_EQ(f->ui.txtManejo->text().toStdString(), "000058");
    EXPECT_TRUE(f->ui.frmDocumento->isHidden());
    // "5" becomes "005"; the key of another asset is refused.
    f->ui.txtCodigo->setText("1");
    // setText alone does not run the check that pads and verifies an entry, so the test calls it
    // directly after each change.
    ASSERT_TRUE(f->ValidateField(f->ui.txtCodigo));
    EXPECT_EQ(f->ui.txtCodigo->text().toStdString(), "00001");
    f->ui.txtTipo->setText("2");
    ASSERT_TRUE(f->ValidateField(f->ui.txtTipo));
    EXPECT_TRUE(f->ui.txtNumero->isEnabled());
    f->ui.txtNumero->setText("5");
    EXPECT_TRUE(f->ValidateField(f->ui.txtNumero));
    EXPECT_EQ(f->ui.txtNumero->text().toStdString(), "005");
    // Together with code 00001 and type 000002 this is the key of an asset of the posted year.
    // Number 005 passed just before because the key differs in that part alone.
    f->ui.txtNumero->setText("1");
    EXPECT_FALSE(f->ValidateField(f->ui.txtNumero));
    ASSERT_EQ(msgs.texts().size(), 1u);
    EXPECT_EQ(msgs.texts()[0], "Campo ya ingresado.");
    // Choosing the single unit type sets the number "000" and disables its box.
    const int unidad = f->ui.cmbTipo->findText("Unidad");
    f->ui.cmbTipo->setCurrentIndex(unidad);
    // Qt emits activated only for a choice made by the user, so after setCurrentIndex the test has
    // to emit it for the window's handler to run.
    emit f->ui.cmbTipo->activated(unidad);
    EXPECT_EQ(f->ui.txtNumero->text().toStdString(), "000");
    EXPECT_FALSE(f->ui.txtNumero->isEnabled());
    // Back to type 000002, which enables the number box again for the save that follows.
    f->ui.txtTipo->setText("2");
    ASSERT_TRUE(f->ValidateField(f->ui.txtTipo));
    // A save without a category writes nothing and keeps the tab.
    f->ui.txtNumero->setText("5");
    f->ui.txtNombre->setText("Torno");
    f->ui.txtPrecio->setText("1500.00");
    const auto antes = filas();
    EXPECT_FALSE(f->ActualizacionDatos(0));
    EXPECT_EQ(filas(), antes);
    // Page 2 is the tab of a new asset; a modification uses page 3.
    EXPECT_EQ(f->VSIndexTab->currentIndex(), 2);
    // With the catalogue code the levels fill and the commodity is stored as the code.
    f->ui.txtCodigoSUNAT->setText("05060708");
    f->CargarClasificacion();
    ASSERT_TRUE(f->ActualizacionDatos(0));
    // One code fills four columns, with category and family padded to six digits. An asset entered
    // in this window carries voucher month -1, whereas one created from a journal line carries
    // that voucher's month.
    EXPECT_EQ(filas("Codigo = '00001' AND Tipo = '000002' AND Numero = '005' AND Categoria = '000005' AND Familia = '000506' "
                    "AND Clase = '050607' AND Commodity = '05060708' AND Codigo_Sunat = '05060708' AND Precio = ?1 "
                    "AND Usuario = 'ANA' AND Mes_Voucher = -1",
                    {db::Value(*db::Currency::parse("1500"))}),
              1);
    // The list's current row is the new asset: a modify changes it and no other.
    f->cmdEditButtons_Click(1);
    // Two assets now share code 00001, so it is the number, 005 and not 001, that proves the right
    // row was opened.
    EXPECT_EQ(f->ui.txtNumero->text().toStdString(), "005");
    EXPECT_EQ(f->ui.cmbCommodity->currentText().toStdString(), "Torno de 5 ejes");
}

// A number or date box holding a text that is none is refused on save, naming the box; nothing is
// written and the box gets the focus on its page. The same asset with the box set right is saved.
TEST_F(Ventana, NumeroOFechaMalTecleadosNoSeGuardan) {
    struct Caso {
        const char* caja;
        const char* texto;
        const char* nombre;
    };
    // Three number boxes and three date boxes. The bad numbers are digits with a letter, a word
    // and a text with two commas; the bad dates have a day that February lacks, or a day and month
    // out of range. The third value is the name that the message must contain.
    for (const Caso& c : {Caso{"txtCantidad", "1x", "Cantidad"}, Caso{"txtDepreciacion", "diez", "% de Depreciación"},
                          Caso{"txtCuotas_Leasing", "12,5,1", "Cuotas"}, Caso{"txtFBaja", "31/02/2024", "Baja"},
                          Caso{"txtFecha_Leasing", "99/99/9999", "Fecha"}, Caso{"txtFAInicial", "45/13/2024", "Depreciación"}}) {
        SCOPED_TRACE(c.caja);
        // A new window for each case. The asset saved by the case before raises the proposed code,
        // so the keys do not collide.
        auto f = abrir();
        f->cmdEditButtons_Click(0);
        f->ui.txtNombre->setText("Prensa");
        f->ui.txtPrecio->setText("800");
        f->ui.txtCodigoSUNAT->setText("05060708");
        f->CargarClasificacion();
        auto* caja = f->findChild<QLineEdit*>(QString::fromLatin1(c.caja));
        ASSERT_NE(caja, nullptr);
        // The box's own starting text is kept and put back later, so the bad entry is the one
        // difference between the refused save and the accepted one.
        const QString antes = caja->text();
        caja->setText(QString::fromUtf8(c.texto));
        msgs.clear();
        const auto filasAntes = filas();
        EXPECT_FALSE(f->ActualizacionDatos(0));
        EXPECT_EQ(filas(), filasAntes);
        ASSERT_EQ(msgs.texts().size(), 1u);
        EXPECT_NE(msgs.texts()[0].find(c.nombre), std::string::npos) << msgs.texts()[0];
        // The boxes are spread over inner pages; the refused save must have turned to the page
        // that holds the faulty box.
        EXPECT_EQ(f->ui.vsIndexTab1->currentWidget()->isAncestorOf(caja), true);
        EXPECT_EQ(f->VSIndexTab->currentIndex(), 2);
        caja->setText(antes);
        EXPECT_TRUE(f->ActualizacionDatos(0));
        EXPECT_EQ(filas(), filasAntes + 1);
    }
}

// The keys of the situation options and of the month list, on an asset being modified.
TEST_F(Ventana, TeclasDeSituacionYMes) {
    auto f = abrir();
    ASSERT_GE(f->filas(), 1);
    f->seleccionarFila(0);
    f->cmdEditButtons_Click(1);
    // Without an active window QApplication reports no focus widget, and the focus checks below
    // would have nothing to compare.
    QApplication::setActiveWindow(f.get());
    f->activateWindow();
    auto* aceptar = f->findChild<QPushButton*>(QStringLiteral("cmdStandard_0"));
    ASSERT_NE(aceptar, nullptr);
    EXPECT_EQ(common::FiltroDeControl(f->ui.cmbMes), std::vector<int>{common::filtro::Texto});
    struct Caso {
        const char* que;
        int pagina;
        QWidget* control;
        Qt::Key tecla;
        const char* texto;
        QWidget* destino;   // nullptr: the next field after the control
    };
    // Enter on Obsoleto leads to the box for the withdrawal date; on Vigente it goes to the accept
    // button. A letter or a digit goes to the accept button too, even on Obsoleto. For the month
    // list no target is fixed: the focus must leave the list and stay inside the window.
    const std::vector<Caso> casos = {
        {"Enter en Obsoleto", 2, f->ui.opSituacion_2, Qt::Key_Return, "\r", f->ui.txtFBaja},
        {"Enter en Vigente", 2, f->ui.opSituacion_0, Qt::Key_Return, "\r", aceptar},
        {"letra en Obsoleto", 2, f->ui.opSituacion_2, Qt::Key_A, "a", aceptar},
        {"dígito en la segunda", 2, f->ui.opSituacion_1, Qt::Key_1, "1", aceptar},
        {"Enter en el mes", 1, f->ui.cmbMes, Qt::Key_Return, "\r", nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        // A control on a hidden page cannot take the focus, so its page is brought forward first.
        f->ui.vsIndexTab1->setCurrentIndex(c.pagina);
        c.control->setFocus();
        if (QApplication::focusWidget() != c.control) VORLAN_SIN_ESTADO("the offscreen platform gave no focus");
        QKeyEvent k(QEvent::KeyPress, c.tecla, Qt::NoModifier, QString::fromLatin1(c.texto));
        // sendEvent delivers the key at once and returns when it has been handled, so the focus
        // can be read on the next line.
        QApplication::sendEvent(c.control, &k);
        if (c.destino) {
            EXPECT_EQ(QApplication::focusWidget(), c.destino);
        } else {
            EXPECT_NE(QApplication::focusWidget(), c.control);
            EXPECT_TRUE(f->isAncestorOf(QApplication::focusWidget()));
        }
    }
    // The space still checks the option it is pressed on.
    f->ui.vsIndexTab1->setCurrentIndex(2);
    // Another option is checked first, so that the space has a change to make.
    f->ui.opSituacion_0->setChecked(true);
    f->ui.opSituacion_1->setFocus();
    // Both halves of the key are needed: a Qt button is pressed on key down and clicked on key up.
    QKeyEvent abajo(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QKeyEvent arriba(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(f->ui.opSituacion_1, &abajo);
    QApplication::sendEvent(f->ui.opSituacion_1, &arriba);
    EXPECT_TRUE(f->ui.opSituacion_1->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), f->ui.opSituacion_1);
}

TEST_F(Ventana, ClasificacionPorCodigoYCambioDeRubro) {
    auto f = abrir();
    f->cmdEditButtons_Click(0);
    f->ui.txtCodigoSUNAT->setText("01020304");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Enter in the code box loads the four levels, the same work that other tests ask of
    // CargarClasificacion() directly.
    QApplication::sendEvent(f->ui.txtCodigoSUNAT, &enter);
    EXPECT_EQ(f->ui.cmbRubro->currentText().toStdString(), "Alimentos");
    EXPECT_EQ(f->ui.cmbFamilia->currentText().toStdString(), "Cereales");
    EXPECT_EQ(f->ui.cmbClase->currentText().toStdString(), "Trigo");
    EXPECT_EQ(f->ui.cmbCommodity->currentText().toStdString(), "Trigo duro");
    EXPECT_EQ(f->ui.txtCodigoSUNAT->text().toStdString(), "01020304");
    // Another category: its families only, and nothing of the earlier class and commodity.
    const int otra = f->ui.cmbRubro->findText("Maquinaria");
    f->ui.cmbRubro->setCurrentIndex(otra);
    // As with the type list, the signal is emitted by hand because setCurrentIndex does not send
    // it.
    emit f->ui.cmbRubro->activated(otra);
    // Families 000506 and 000507 belong to category 05. None is chosen yet, so there is nothing to
    // list classes under and that list is empty.
    EXPECT_EQ(f->ui.cmbFamilia->count(), 2);
    EXPECT_TRUE(f->ui.cmbFamilia->currentText().isEmpty());
    EXPECT_EQ(f->ui.cmbClase->count(), 0);
    EXPECT_TRUE(f->ui.cmbClase->currentText().isEmpty());
    EXPECT_TRUE(f->ui.cmbCommodity->currentText().isEmpty());
    // An empty code changes nothing; a picker closed without a choice neither.
    f->ui.txtCodigoSUNAT->clear();
    f->CargarClasificacion();
    EXPECT_EQ(f->ui.cmbRubro->currentText().toStdString(), "Maquinaria");
    // elegirProducto stands for the picker: it returns the chosen code, or an empty text when the
    // picker was closed without a choice.
    f->elegirProducto = [] { return std::string(); };
    f->cmdProducto_Click();
    EXPECT_EQ(f->ui.cmbRubro->currentText().toStdString(), "Maquinaria");
    // A partial code fills just the levels it reaches. 0506 sets category and family and lists the
    // one class below, 050607, without choosing it; with no class chosen there are no commodities
    // to list.
    f->elegirProducto = [] { return std::string("0506"); };
    f->cmdProducto_Click();
    EXPECT_EQ(f->ui.cmbFamilia->currentText().toStdString(), "Tornos");
    EXPECT_EQ(f->ui.cmbClase->count(), 1);
    EXPECT_TRUE(f->ui.cmbClase->currentText().isEmpty());
    EXPECT_EQ(f->ui.cmbCommodity->count(), 0);
}

TEST_F(Ventana, ModificarUnActivoBorradoNoEscribe) {
    auto f = abrir();
    ASSERT_GE(f->filas(), 1);
    f->seleccionarFila(0);
    f->cmdEditButtons_Click(1);
    f->ui.txtNombre->setText("Renombrado");
    // The other entries are filled and a category is chosen, so that the save gets as far as the
    // missing row instead of stopping at an empty field.
    f->ui.txtPrecio->setText("10");
    f->ui.txtFAdquisicion->setText("02/01/2024");
    f->ui.cmbRubro->setCurrentIndex(f->ui.cmbRubro->findText("Alimentos"));
    // The row is deleted behind the window's back, after it was opened for modifying.
    s.BaseEmpresa.execute("DELETE FROM " + db::quoteName(tabla()) + " WHERE Codigo = '00001'");
    // Counted after that deletion, so an equal count later means that the save neither changed the
    // number of rows nor put the asset back as a new one.
    const auto antes = filas();
    EXPECT_FALSE(f->ActualizacionDatos(1));
    EXPECT_EQ(filas(), antes);
    EXPECT_EQ(filas("Nombre = 'Renombrado'"), 0);
    ASSERT_FALSE(msgs.texts().empty());
    EXPECT_NE(msgs.texts().back().find("El registro seleccionado ya no se encuentra."), std::string::npos);
    // The tab stays with what the user typed.
    EXPECT_EQ(f->VSIndexTab->currentIndex(), 3);
    EXPECT_EQ(f->ui.txtNombre->text().toStdString(), "Renombrado");
}

TEST_F(Ventana, CodigosNuevosAlActivarYBorradoDeTodos) {
    auto f = abrir();
    const std::string gr = db::quoteName(s.ArchivosEmpresa[shell::tabla::Gr]);
    s.BaseEmpresa.execute("INSERT INTO " + gr + " (Prefijo, Codigo, PrefijoCodigo, Nombre) VALUES ('01', '000009', '01000009', 'Vehículos')");
    // The code table marked as changed: the next activation reads the lists again, once.
    f->Activar();
    // findText returns -1 when the text is not in the list: activating alone does not read the
    // code table again.
    EXPECT_EQ(f->ui.cmbRubro->findText("Vehículos"), -1);
    shell::MarcarTablaModificada(s, 14, -1);
    f->Activar();
    EXPECT_GE(f->ui.cmbRubro->findText("Vehículos"), 0);
    // Every asset selected and deleted: those without lines or balances go, the two assets of the
    // posted year stay (a box names them), and the list shows what is left.
    Activo("00041");
    f->Activar();
    // These two are the rows expected to survive, so their count is also the expected size of the
    // table and of the list after the delete.
    const auto conMovimientos = filas("Codigo IN ('00001', '00002')");
    ASSERT_GE(conMovimientos, 2);
    msgs.clear();
    f->definicion().ModoSeleccion = -1;
    // The delete reports success even though some of the selected assets were kept.
    ASSERT_TRUE(f->ActualizacionDatos(2));
    EXPECT_EQ(filas(), conMovimientos);
    // The window's own filas() counts the rows of its list; the fixture's, on the line above,
    // counts those of the table.
    EXPECT_EQ(f->filas(), conMovimientos);
    ASSERT_EQ(msgs.texts().size(), 1u);
    EXPECT_NE(msgs.texts()[0].find("00001"), std::string::npos);
}

TEST_F(Ventana, ImprimirSinElReporteInstalado) {
    auto f = abrir();
    f->cmdImprimir();
    ASSERT_EQ(msgs.texts().size(), 1u);
    EXPECT_EQ(msgs.texts()[0], "El reporte ZQ0RACEX no está instalado.");
    // Nothing stays held: the next print asks again.
    f->cmdImprimir();
    // The boxes are not cleared in between, so two means one for each attempt.
    EXPECT_EQ(msgs.texts().size(), 2u);
}

TEST_F(Registro, CadaEditorNuevoRecibeElAbridorInstalado) {
    auto saldos = vouchers::CrearSaldos(s);
    vouchers::Posteo posteo(s, *saldos);
    vouchers::AnfitrionPosteo anfitrion(posteo);
    // The installed opener is shared by the whole process, and an editor takes it when it is
    // built. It is cleared first so that the result does not depend on what ran before.
    vouchers::FijarAbrirActivoFijo({});
    EXPECT_FALSE(vouchers::Transacciones1(anfitrion).AbrirActivoFijo);
    vouchers::FijarAbrirActivoFijo(AbrirAuxiliardeActivoFijo);
    EXPECT_TRUE(vouchers::Transacciones1(anfitrion).AbrirActivoFijo);
    // Cleared again, so that editors built by later tests start without an opener.
    vouchers::FijarAbrirActivoFijo({});
}

// --- the line editor's new asset ---------------------------------------------------------------------

class LineaDeCompra : public Registro {
protected:
    // Builds the chain in the order its parts need each other: balances, posting, host, editor.
    // The host is then pointed back at the editor. The voucher type and number set in the header
    // are those that a new asset must carry.
    void SetUp() override {
        Registro::SetUp();
        if (HasFatalFailure()) return;
        saldos = vouchers::CrearSaldos(s);
        posteo = std::make_unique<vouchers::Posteo>(s, *saldos);
        posteo->cabecera.Tipo = "600";
        posteo->cabecera.Numero = "000077";
        anfitrion = std::make_unique<vouchers::AnfitrionPosteo>(*posteo);
        editor = std::make_unique<vouchers::Transacciones1>(*anfitrion);
        anfitrion->editor = editor.get();
        editor->ui.txtAuxiliar->setText(test::contable::kProveedor);
        // The entry is shown, filled and answered while the editor waits for it.
        editor->AbrirActivoFijo = [this](vouchers::Transacciones1& e) {
            AuxiliardeActivoFijo f(e);
            f.show();
            // Read before rellenar runs, since that may overwrite the box.
            propuesto = f.ui.txtCodigo->text().toStdString();
            if (rellenar) rellenar(f);
            (aceptar ? f.ui.cmdStandard_0 : f.ui.cmdStandard_1)->click();
        };
    }
    void TearDown() override {
        // The host holds a plain pointer to the editor, so it is cleared before the editor is
        // destroyed. The host itself may be missing when SetUp stopped early.
        if (anfitrion) anfitrion->editor = nullptr;
        editor.reset();
    }
    // These four are declared in the order they depend on each other; members are destroyed in
    // reverse, so each goes before the one it refers to.
    std::unique_ptr<plugins::UDSaldosCTB> saldos;
    std::unique_ptr<vouchers::Posteo> posteo;
    std::unique_ptr<vouchers::AnfitrionPosteo> anfitrion;
    std::unique_ptr<vouchers::Transacciones1> editor;
    // Fills the entry before it is answered; left empty, the entry keeps what it proposed.
    std::function<void(AuxiliardeActivoFijo&)> rellenar;
    // Chooses the button that answers the entry: accept when true, cancel when false.
    bool aceptar = true;
    std::string propuesto;
};

TEST_F(LineaDeCompra, NuevoActivoEscritoDevueltoYCompletado) {
    // With 00004 in use as well as the two posted assets, the first free code is 00003, which is
    // what the entry proposes.
    Activo("00004");
    rellenar = [](AuxiliardeActivoFijo& f) {
        f.ui.txtTipo->setText("2");
        f.ui.txtNumero->setText("001");
        // The space at the end shows where the name is trimmed: the editor's label shows it
        // without the space, while the line's detail keeps it as typed.
        f.ui.txtNombre->setText("Prensa hidráulica ");
        f.ui.txtCategoria->setText("000005");
        f.ui.cmbCategorias->setCurrentIndex(f.ui.cmbCategorias->findText("Maquinaria"));
    };
    // Runs the whole round: the hook opens the entry, fills and accepts it, and the editor takes
    // the key back before this call returns.
    editor->cmdNuevoActivo_Click();
    EXPECT_EQ(propuesto, "00003");
    EXPECT_EQ(editor->ui.txtActivo->text().toStdString(), "00003");
    EXPECT_EQ(editor->sTipoAuxiliarActivo, "000002");
    EXPECT_EQ(editor->sNumeroAuxiliarActivo, "001");
    EXPECT_EQ(editor->Label2[2]->text().toStdString(), "Prensa hidráulica");
    EXPECT_EQ(editor->ui.txtDetalle->currentText().toStdString(), "Prensa hidráulica ");
    EXPECT_EQ(anfitrion->CurrentFocus(), 8);
    // Type and number of the voucher come from the header set in SetUp, and the supplier from the
    // editor's box; none of them was typed in the entry.
    EXPECT_EQ(filas("Codigo = '00003' AND Tipo = '000002' AND Numero = '001' AND Categoria = '000005' AND "
                    "Tipo_de_Voucher = '600' AND Nro_Voucher = '000077' AND Mes_Voucher = 5 AND Ano_Voucher = '2024' "
                    "AND Auxiliar = ?1",
                    {db::Value(test::contable::kProveedor)}),
              1);
    // The accepted line completes the purchase data of the asset handed back.
    vouchers::EntradaLinea e;
    e.Auxiliar = test::contable::kProveedor;
    e.Debe = *db::Currency::parse("2500.00");
    e.TipoDocumento = "01";
    e.Serie = "F001";
    e.NumeroDocumento = "00000123";
    e.FechaDocumento = *db::Date::make(2024, 4, 12);
    // The asset is found again by the three parts of the key that the entry handed back to the
    // editor.
    ASSERT_TRUE(posteo->UpdateActivos(e, editor->sCodigoAuxiliarActivo, editor->sTipoAuxiliarActivo,
                                      editor->sNumeroAuxiliarActivo));
    // The line's debit of 2500.00 becomes the price. The placeholders are numbered, so ?2 may
    // stand before ?1 in the text; the values still follow their numbers.
    EXPECT_EQ(filas("Codigo = '00003' AND Precio = ?2 AND Tipo_Documento = '01' AND Serie_Documento = 'F001' AND "
                    "Numero_Documento = '00000123' AND Auxiliar = ?1",
                    {db::Value(test::contable::kProveedor), db::Value(e.Debe)}),
              1);
}

TEST_F(LineaDeCompra, LeasingYCategoriaAgregada) {
    const std::string gr = db::quoteName(s.ArchivosEmpresa[shell::tabla::Gr]);
    struct Caso {
        const char* cuenta;
        bool leasing;
    };
    // The account in the editor decides whether the leasing frame appears: 3211 shows it and 3341
    // does not. A new entry is built for each account, after the account has been set.
    for (const Caso& c : {Caso{"3211", true}, Caso{"3341", false}}) {
        editor->ui.cmbPlan->setEditText(c.cuenta);
        AuxiliardeActivoFijo f(*editor);
        f.show();
        EXPECT_EQ(!f.ui.frmLeasing->isHidden(), c.leasing) << c.cuenta;
    }
    AuxiliardeActivoFijo f(*editor);
    // The seeded type 000007 is the one left out of the count below.
    f.show();
    // The types offered are the three below "000004".
    EXPECT_EQ(f.ui.cmbTipo->count(), 3);
    std::vector<std::string> pedidos;
    // A cancelled quick add changes nothing; an accepted one shows the new category.
    f.agregarCodigo = [&](const std::string& item, const std::string& prefijo, const std::string& nombre) {
        pedidos.push_back(item + "|" + prefijo + "|" + nombre);
        return std::string();
    };
    f.ui.cmbCategorias->setEditText("Textiles");
    f.cmdAgregar(true);
    EXPECT_EQ(pedidos, (std::vector<std::string>{"una Nueva Categoria|01|Textiles"}));
    EXPECT_TRUE(f.ui.txtCategoria->text().isEmpty());
    // Does what an accepted add would do: it stores the row and then returns its code, so the code
    // already has a name to be shown with.
    f.agregarCodigo = [&](const std::string&, const std::string&, const std::string&) {
        s.BaseEmpresa.execute("INSERT INTO " + gr + " (Prefijo, Codigo, PrefijoCodigo, Nombre) VALUES ('01', '000010', '01000010', 'Textiles')");
        return std::string("000010");
    };
    f.cmdAgregar(true);
    // The name was already in the box from the typing above, so it is the code that shows the new
    // category was taken.
    EXPECT_EQ(f.ui.txtCategoria->text().toStdString(), "000010");
    EXPECT_EQ(f.ui.cmbCategorias->currentText().toStdString(), "Textiles");
}

TEST_F(LineaDeCompra, CancelarOTipoFueraDeListaNoEscriben) {
    const auto antes = filas();
    // The hook now presses the cancel button. The editor's key and asset box must stay empty, and
    // no row may be added.
    aceptar = false;
    editor->cmdNuevoActivo_Click();
    EXPECT_TRUE(editor->sCodigoAuxiliarActivo.empty());
    EXPECT_TRUE(editor->sTipoAuxiliarActivo.empty());
    EXPECT_TRUE(editor->ui.txtActivo->text().isEmpty());
    EXPECT_EQ(filas(), antes);
    // A type the list does not hold, or no unit, keeps the window open and writes nothing.
    for (const auto& [tipo, unidad] : std::vector<std::pair<std::string, std::string>>{{"7", "000001"}, {"2", ""}}) {
        msgs.clear();
        vouchers::Transacciones1& e = *editor;
        AuxiliardeActivoFijo f(e);
        f.show();
        f.ui.txtTipo->setText(QString::fromStdString(tipo));
        f.ui.txtNombre->setText("Equipo");
        f.ui.txtCategoria->setText("000001");
        f.ui.cmbCategorias->setCurrentIndex(f.ui.cmbCategorias->findText("Alimentos"));
        f.ui.txtManejo->setText(QString::fromStdString(unidad));
        EXPECT_FALSE(f.ActualizacionDatos()) << tipo << "/" << unidad;
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(msgs.texts().size(), 1u);
        EXPECT_EQ(filas(), antes);
    }
}

TEST_F(LineaDeCompra, NumeroOFechaMalTecleadosNoEscriben) {
    const auto antes = filas();
    // A word, a number with two points and a day that February lacks. The type, name and category
    // are set the same way in each case, so the bad entry is what stops the save.
    for (const auto& [caja, texto] : std::vector<std::pair<const char*, const char*>>{
             {"txtCantidad", "dos"}, {"txtRevaluacion", "1.2.3"}, {"txtFAInicial", "30/02/2024"}}) {
        SCOPED_TRACE(caja);
        msgs.clear();
        AuxiliardeActivoFijo f(*editor);
        f.show();
        f.ui.txtTipo->setText("2");
        f.ui.txtNombre->setText("Equipo");
        f.ui.txtCategoria->setText("000001");
        f.ui.cmbCategorias->setCurrentIndex(f.ui.cmbCategorias->findText("Alimentos"));
        auto* w = f.findChild<QLineEdit*>(QString::fromLatin1(caja));
        ASSERT_NE(w, nullptr);
        w->setText(QString::fromLatin1(texto));
        EXPECT_FALSE(f.ActualizacionDatos());
        EXPECT_TRUE(f.isVisible());
        ASSERT_EQ(msgs.texts().size(), 1u);
        // The expected name is asked of the same control rather than written out, so the check
        // follows the name the program gives that box.
        EXPECT_NE(msgs.texts()[0].find(app::NombreCampo(w)), std::string::npos) << msgs.texts()[0];
        EXPECT_EQ(filas(), antes);
    }
}

} // namespace
