// The line editor's list buttons: the pending documents taken into the line (all auxiliaries of
// the account, or those of the line's auxiliary, as document or as reference) and the
// non-domiciled data of the voucher.
#include <QComboBox>
#include <QLineEdit>
#include <QSettings>
#include <algorithm>

#include "Mensajes.h"
#include "NoDomiciliados.h"
#include "Transacciones1.h"
#include "database/TablasEmpresa.h"
#include "db/database.h"
#include "db/text.h"
#include "pendientes/VentanaPendientes.h"
#include "session/Sesion.h"
#include "TextoEditor.h"

namespace vorlan::vouchers {

namespace {

namespace tx = db::text;

// What the pickers read and write of the editor (their fFormato) and of the voucher window
// (their fFormatoMain, reached through the editor's host).
class EditorPendientes : public pendientes::AnfitrionPendientes {
public:
    explicit EditorPendientes(Transacciones1& e) : e_(e) {}
    std::string TextoCuenta() override { return S(e_.ui.cmbPlan->currentText()); }
    std::string TextoAuxiliar() override { return S(e_.ui.txtAuxiliar->text()); }
    std::string TextoFDocumento() override {
        const std::string t = Transacciones1::TextoFecha(e_.ui.txtFDocumento);
        return t == kMascaraFecha ? std::string() : t;
    }
    void TextoFDocumento(const std::string& fecha) override { Transacciones1::PonerFecha(e_.ui.txtFDocumento, fecha); }
    int OpcionCambio() override { return e_.OpcionCambio(); }
    void TipoCambio(double cambio) override { Transacciones1::PonerTasa(e_.ui.txtCambio, cambio); }
    void Devolver(const pendientes::DocumentoElegido& d) override {
        e_.sAuxiliar = d.sAuxiliar;
        e_.sTipoDocumento = d.sTipoDocumento;
        e_.sSerieDocumento = d.sSerieDocumento;
        e_.sNroDocumento = d.sNroDocumento;
        e_.sFechaDocumento = d.sFechaDocumento;
        e_.curValor = d.curValor;
        e_.sMonedaPendiente = d.sMonedaPendiente;
        e_.sVencimiento = d.sVencimiento;
        e_.sSigno = d.sSigno;
    }
    int trLastUserAction() override { return e_.Anfitrion().trLastUserAction(); }
    std::string TextoTipo() override { return e_.Anfitrion().txtTipo(); }

private:
    Transacciones1& e_;
};

// A text longer than the box's present format is shown whole.
void PonerTexto(QLineEdit* caja, const std::string& texto) {
    caja->setMaxLength(std::max(caja->maxLength(), static_cast<int>(texto.size())));
    caja->setText(Q(texto));
}

} // namespace

void Transacciones1::cmdLista_Click(int Index) {
    if (!ValidateField(ui.txtDetalle)) return;
    if (Index == 0 || Index == 1) {
        if (tx::trim(S(ui.txtAuxiliar->text())).empty()) MostrarPendientesVarios();
        else MostrarDocumentosPendientes(Index);
        // The editor is not activated again when a list closes over it, so the flag that keeps
        // that activation from laying the form out anew is not needed here (boIsAuxiliar).
        if (!host_.Sesion().ResultadoDialogo.empty() && visible(cmdStandard[0])) cmdStandard[0]->setFocus();
    } else if (Index == 2) {
        if (!frmNoDomiciliados) return;
        frmNoDomiciliados->exec();
        if (visible(ui.txtFDocumento)) ui.txtFDocumento->setFocus();
    }
}

// Resets the hand-back members and opens one of the pickers; its answer.
std::string Transacciones1::AbrirPendientes(bool varios, int Index) {
    auto& s = host_.Sesion();
    curValor = db::Currency();
    sTipoDocumento = S(ui.txtDocumento->text());
    if (varios) sAuxiliar.clear();
    sSerieDocumento.clear();
    sNroDocumento.clear();
    sFechaDocumento.clear();
    sVencimiento.clear();
    sSigno.clear();
    swCaja = 1;
    EditorPendientes editor(*this);
    QSettings configuracion;
    if (varios) return pendientes::MostrarPendientesVarios(s, editor, host_.cfFile10(), &configuracion, this);
    return pendientes::MostrarDocumentosPendientes(s, editor, host_.cfFile10(), Index, &configuracion, this);
}

// The chosen document as the line's document: its amount on its side, type, series, number,
// due date and currency (the auxiliary is the caller's).
void Transacciones1::TomarDocumento() {
    PonerImporte(ui.txtDebe, db::Currency());
    PonerImporte(ui.txtHaber, db::Currency());
    PonerImporte(sSigno == "H" ? ui.txtHaber : ui.txtDebe, curValor);
    ui.txtDocumento->setText(Q(sTipoDocumento));
    PonerTexto(ui.txtSerie, sSerieDocumento);
    PonerTexto(ui.txtNDocumento, sNroDocumento);
    ui.cmbDocumento1->setEditText(mnDocumento->FindComboTrue(ui.txtDocumento->text(), 1, 0));
    PonerFecha(ui.txtVencimiento, sVencimiento);
    ui.txtMoneda->setText(Q(sMonedaPendiente));
    ui.cmbMoneda->setCurrentIndex(sMonedaPendiente == "E" ? 1 : 0);
    if (visible(ui.txtFDocumento)) ui.txtFDocumento->setFocus();
    host_.CurrentFocus() = 8;
}

void Transacciones1::CerrarConDocumentos() {
    // The documents chosen are the line command's to post: the editor closes with "V" as the
    // picker left it. Its cancel would turn "V" into "C" on a repeatable line and the documents
    // would be skipped.
    swBotonMouse_ = false;
    swRepetirMouse_ = false;
    host_.Sesion().ResultadoDialogo = "V";
    Cerrar();
}

void Transacciones1::MostrarPendientesVarios() {
    try {
        const std::string r = AbrirPendientes(true, 0);
        if (r == "1") {
            swMonto = 1;
            swIsDocPendientes = true;
            ui.txtAuxiliar->setText(Q(sAuxiliar));
            ui.txtNombre->setText(Q(Valor("SELECT Nombre FROM " + db::quoteName(tabla(shell::tabla::Au)) +
                                              " WHERE Auxiliar = ?",
                                          {db::Value(sAuxiliar)})));
            TomarDocumento();
        } else if (r == "V") {
            CerrarConDocumentos();
        } else if (visible(ui.txtDocumento)) {
            ui.txtDocumento->setFocus();
        }
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
    }
    swIsDocPendientes = false;
}

void Transacciones1::MostrarDocumentosPendientes(int Index) {
    try {
        const std::string r = AbrirPendientes(false, Index);
        if (r == "1" && Index == 0) {
            swMonto = 1;
            swIsDocPendientes = true;
            TomarDocumento();
        } else if (r == "1") {
            swMonto = 1;
            swIsDocPendientes = true;
            ui.txtCodigoReferencia->setText(Q(sTipoDocumento));
            PonerTexto(ui.txtSerieReferencia, sSerieDocumento);
            PonerTexto(ui.txtReferencia, sNroDocumento);
            ui.cmbReferencia->setEditText(mnReferencia->FindComboTrue(ui.txtCodigoReferencia->text(), 1, 0));
            PonerFechaReferencia(ui.txtFReferencia, sFechaDocumento);
            if (visible(ui.txtMoneda)) {
                host_.CurrentFocus() = 8;
                ui.txtMoneda->setFocus();
            }
        } else if (r == "V") {
            CerrarConDocumentos();
        } else {
            QWidget* destino = Index == 1 ? static_cast<QWidget*>(ui.txtCodigoReferencia) : ui.txtDocumento;
            if (visible(destino)) destino->setFocus();
        }
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
    }
    swIsDocPendientes = false;
}

} // namespace vorlan::vouchers
