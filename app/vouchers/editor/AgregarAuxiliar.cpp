/*
 * Runs a modal form that checks an auxiliary's fields, stores the row and reports the outcome
 * through the session's ResultadoDialogo and the host's Tag. The two document fields are checked
 * when the focus leaves them, and accepting checks the code, name, type and number through the
 * same Revisar. Cancel, Esc and the window's close button share one path, so the reply and the Tag
 * are set however the form ends. Both must be set before Cerrar, which derives the dialog's result
 * from the reply.
 */
#include "AgregarAuxiliar.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QTimer>

#include "Mensajes.h"
#include "Transacciones1.h"
#include "clsCadenas.h"
#include "common/Formularios.h"
#include "database/TablasEmpresa.h"
#include "masters/Reglas.h"
#include "db/error.h"
#include "db/text.h"
#include "session/Sesion.h"
#include "TextoEditor.h"

namespace vorlan::vouchers {

namespace {

namespace tx = db::text;

std::string Tabla(shell::Sesion& s, int indice) { return s.ArchivosEmpresa[static_cast<std::size_t>(indice)]; }

} // namespace

AgregarAuxiliar::AgregarAuxiliar(AnfitrionEditor& form, QWidget* parent)
    : QDialog(parent), fForm(&form), rsAuxiliar(form.Sesion().BaseEmpresa, Tabla(form.Sesion(), shell::tabla::Au)) {
    auto& s = fForm->Sesion();
    app::CursorEspera espera(s.PilaCursor[0].get());
    ui.setupUi(this);
    setModal(true);
    cmdStandard = {ui.cmdStandard_0, ui.cmdStandard_1};
    app::CentrarFormulario(this);
    mnDocumento = std::make_unique<common::clsCombo>(this);
    mnDocumento->Combo(ui.cmbDocumento);
    mnDocumento->Formato(this);
    mnDocumento->txtCode(ui.txtDocumento);
    // Columns count from 0 in the query below: the typed code is matched against Codigo (1) and
    // the list shows Nombre (0).
    mnDocumento->ColBusqueda(1);
    mnDocumento->ColRetorno(0);
    mnDocumento->LngRelleno(6);
    mnDocumento->BaseDatos(&s.BaseEmpresa);
    mnDocumento->sQL("SELECT Nombre, Codigo FROM " + db::quoteName(Tabla(s, shell::tabla::Gr)) +
                         " WHERE Prefijo = ? ORDER BY Nombre",
                     {db::Value("DI")});
    mnDocumento->Refrescar();
    for (int i = 0; i < 2; ++i)
        connect(cmdStandard[static_cast<std::size_t>(i)], &QPushButton::clicked, this, [this, i] { cmdStandard_Click(i); });
    ui.txtDocumento->installEventFilter(this);
    ui.txtRuc->installEventFilter(this);
}

bool AgregarAuxiliar::CampoConError(QWidget* control) {
    // A message box or a setFocus during the check takes the focus from a field, and that FocusOut
    // would start a second check; the flag makes eventFilter ignore it.
    validando_ = true;
    const bool error = Revisar(control);
    validando_ = false;
    return error;
}

bool AgregarAuxiliar::Revisar(QWidget* control) {
    const QString nombre = control->objectName();
    bool error = false;
    if (nombre == QStringLiteral("txtCodigo")) {
        const std::string codigo = S(ui.txtCodigo->text());
        // The code 99999 passes here; the add itself still refuses it when it is stored.
        if (codigo == "99999") return false;
        const masters::Falla falla = masters::ValidarCodigoAuxiliar(fForm->Sesion().BaseEmpresa,
                                                                    Tabla(fForm->Sesion(), shell::tabla::Au),
                                                                    masters::Opcion::Nuevo, codigo);
        if (falla.ok()) return false;
        masters::Mostrar(falla);
        // A failure without text still blocks the accept, but the focus stays where it is.
        if (!falla.texto.empty()) ui.txtCodigo->setFocus();
        return true;
    }
    if (nombre == QStringLiteral("txtNombre")) {
        if (Trim(ui.txtNombre->text()).empty()) {
            app::ShowStandardMessage(1);
            return true;
        }
        return false;
    }
    if (nombre == QStringLiteral("txtRuc")) {
        // An empty number is accepted here: the quick add keeps a code without a document.
        if (const std::string numero = Trim(ui.txtRuc->text()); !numero.empty()) {
            const masters::Falla falla = masters::ValidarNumeroDocumento(S(ui.txtDocumento->text()), numero);
            masters::Mostrar(falla);
            error = !falla.ok();
        }
    } else if (nombre == QStringLiteral("cmbDocumento")) {
        if (Trim(ui.cmbDocumento->currentText()).empty()) {
            app::ShowStandardMessage(1);
            error = true;
        } else if (const std::string numero = Trim(ui.txtRuc->text()); !numero.empty()) {
            // The search for a duplicate number belongs to the type list, which has no event
            // filter, so it runs on accept and not on leaving the number. The code of the
            // auxiliary found goes to the clipboard, ready to paste.
            if (const auto otro = rsAuxiliar.PorRUC(numero)) {
                app::MsgError("RUC ya ingresado en otro Auxiliar...\n" + otro->Auxiliar + " " + otro->Nombre);
                QApplication::clipboard()->setText(Q(otro->Auxiliar));
                error = true;
            }
        }
    } else if (nombre == QStringLiteral("txtDocumento")) {
        // Codes are looked up at six digits, so a typed "1" becomes "000001" first. An unknown
        // code empties the list's text as well as failing.
        ui.txtDocumento->setText(Q(common::clsCadenas::PadLeft(S(ui.txtDocumento->text()), 6, "0")));
        const QString tipo = mnDocumento->FindComboTrue(ui.txtDocumento->text(), 1, 0);
        ui.cmbDocumento->setEditText(tipo);
        if (tipo.isEmpty()) {
            app::ShowStandardMessage(3);
            error = true;
        }
    }
    if (error && control->isVisible()) control->setFocus();
    return error;
}

bool AgregarAuxiliar::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusOut && (objeto == ui.txtDocumento || objeto == ui.txtRuc)) {
        const auto razon = static_cast<QFocusEvent*>(evento)->reason();
        // Leaving for another window, or for "&Cancelar", checks nothing.
        if (validando_ || razon == Qt::ActiveWindowFocusReason || razon == Qt::PopupFocusReason || !isVisible() ||
            QApplication::focusWidget() == cmdStandard[1])
            return false;
        QWidget* campo = objeto == ui.txtDocumento ? static_cast<QWidget*>(ui.txtDocumento) : ui.txtRuc;
        // The focus change is still under way here, so the return to the wrong field is queued
        // until the event loop runs again; setting it now could be undone by the field gaining the
        // focus.
        if (CampoConError(campo) && campo->isVisible())
            QTimer::singleShot(0, campo, [campo] { campo->setFocus(); });
        return false;
    }
    return QDialog::eventFilter(objeto, evento);
}

void AgregarAuxiliar::cmdStandard_Click(int Index) {
    auto& s = fForm->Sesion();
    if (Index == 1) {
        s.ResultadoDialogo.clear();
        fForm->Tag() = "NAUX";
        Cerrar();
        return;
    }
    // Stops at the first wrong field, so the user sees one message at a time and nothing is
    // stored.
    for (QWidget* w : std::initializer_list<QWidget*>{ui.txtCodigo, ui.txtNombre, ui.cmbDocumento, ui.txtRuc})
        if (CampoConError(w)) return;
    DatosAuxiliar d;
    d.Auxiliar = S(ui.txtCodigo->text());
    d.Nombre = S(ui.txtNombre->text());
    d.Tipo_Documento = S(ui.txtDocumento->text());
    d.RUC = Trim(ui.txtRuc->text());
    d.NVia = S(ui.txtDireccion->text());
    d.Comercial = S(ui.txtComercial->text());
    try {
        // The wait cursor lives inside the try block, so it is gone before a handler shows its
        // message.
        app::CursorEspera espera(s.PilaCursor[0].get());
        rsAuxiliar.Agregar(d, s.UsuarioActual);
    } catch (const db::DbError& e) {
        // A lock conflict the user chose not to wait out was already asked about.
        if (!db::jet::isLockConflict(e.code())) app::MsgError("Error " + std::to_string(e.code()) + ": " + e.what());
        // A failed add keeps the form open with its fields, and leaves the reply and the Tag as
        // they were.
        return;
    } catch (const std::exception& e) {
        app::MsgError(e.what());
        return;
    }
    s.ResultadoDialogo = S(ui.txtCodigo->text());
    // With no line editor open, the reply and the Tag alone carry the result.
    if (Transacciones1* linea = DialogoLineaActual()) {
        linea->ui.txtAuxiliar->setText(ui.txtCodigo->text());
        linea->ui.txtNombre->setText(ui.txtNombre->text());
    }
    fForm->Tag() = "AUX";
    Cerrar();
}

void AgregarAuxiliar::Cerrar() {
    // The flag lets reject and closeEvent through to QDialog while done runs; without it, closing
    // after an accept could be taken for a cancel and clear the reply.
    cerrando_ = true;
    done(fForm->Sesion().ResultadoDialogo.empty() ? QDialog::Rejected : QDialog::Accepted);
    cerrando_ = false;
}

// Esc arrives here without a button press, so it is turned into a click on cancel.
void AgregarAuxiliar::reject() {
    if (cerrando_) {
        QDialog::reject();
        return;
    }
    cmdStandard_Click(1);
}

void AgregarAuxiliar::closeEvent(QCloseEvent* e) {
    if (cerrando_) {
        QDialog::closeEvent(e);
        return;
    }
    // The event is refused because the cancel path closes the form itself through Cerrar.
    e->ignore();
    cmdStandard_Click(1);
}

} // namespace vorlan::vouchers
