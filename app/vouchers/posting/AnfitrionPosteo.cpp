/*
 * Turns what the user typed in the line editor into records and writes them to the voucher as one
 * transaction. EntradaDesdeEditor reads a full line, while ValoresDesdeEditor reads a group change
 * in which blank fields mean "leave as it is". grabarLineaAceptada picks group change, delete or
 * single line from modo and seleccion, and runs the matching body from Comandos inside
 * EjecutarTransaccion. Only after that returns are the codes handed back to the editor and to the
 * buffer. The non-domiciled data are kept with the key of their voucher, so they apply only while
 * that voucher is shown.
 */
#include "AnfitrionPosteo.h"

#include "Aceptacion.h"
#include "Transacciones1.h"
#include "common/ControlErrores.h"
#include "db/text.h"

namespace vorlan::vouchers {

namespace {

using db::Value;
namespace text = db::text;

std::string S(const QString& s) { return s.toStdString(); }
QString Q(const std::string& s) { return QString::fromStdString(s); }

db::Date fecha(const std::string& t) {
    // Text that does not parse, blank included, becomes the empty date instead of an error.
    const auto d = db::Date::parse(text::trim(t));
    return d ? *d : db::Date::empty();
}

std::optional<db::Date> fechaGrupal(const std::string& t) {
    // Unlike fecha, the absence of a date stays visible as nullopt, so that AplicarValoresGrupales
    // can keep each line's own date.
    const auto d = db::Date::parse(text::trim(t));
    if (!d) return std::nullopt;
    return d;
}

// The code of a row of the code table "Gr" chosen by its name in a list ("" when none).
std::string codigoGr(Transacciones1& ed, const char* prefijo, const QComboBox* lista) {
    const std::string nombre = S(lista->currentText());
    // A blank list needs no query. The name is otherwise searched as shown, untrimmed.
    if (text::trim(nombre).empty()) return {};
    auto& s = ed.Anfitrion().Sesion();
    auto v = s.BaseEmpresa.scalar("SELECT Codigo FROM " + db::quoteName(s.ArchivosEmpresa[13]) +
                                      " WHERE Prefijo = ? AND Nombre = ?",
                                  {Value(prefijo), Value(nombre)});
    // A name that is not in the table and a NULL code both come out as "".
    return v && !v->isNull() ? v->toText() : std::string();
}

} // namespace

EntradaLinea EntradaDesdeEditor(Transacciones1& ed) {
    auto& u = ed.ui;
    EntradaLinea e;
    // The account is trimmed because the posting bodies test how it begins; the other texts go as
    // typed.
    e.Cuenta = text::trim(S(u.cmbPlan->currentText()));
    e.Auxiliar = S(u.txtAuxiliar->text());
    e.CentroCosto = S(u.cmbCentro->currentText());
    e.Grupo = S(u.txtGrupo->text());
    e.Flujo = S(u.txtFlujo->text());
    e.TipoDocumento = S(u.txtDocumento->text());
    e.Serie = S(u.txtSerie->text());
    e.NumeroDocumento = S(u.txtNDocumento->text());
    e.NroAl = S(u.txtNroAl->text());
    e.FechaDocumento = fecha(Transacciones1::TextoFecha(u.txtFDocumento));
    e.Vencimiento = fecha(Transacciones1::TextoFecha(u.txtVencimiento));
    e.Debe = Transacciones1::Importe(u.txtDebe);
    e.Haber = Transacciones1::Importe(u.txtHaber);
    e.Moneda = S(u.txtMoneda->text());
    e.Cambio = Transacciones1::Tasa(u.txtCambio);
    const int opcion = ed.OpcionCambio();
    // A negative option is stored as 2.
    e.OpcionCambio = opcion < 0 ? 2 : opcion;
    e.Detalle = S(u.txtDetalle->currentText());
    e.CodigoReferencia = S(u.txtCodigoReferencia->text());
    e.SerieReferencia = S(u.txtSerieReferencia->text());
    e.NumeroReferencia = S(u.txtReferencia->text());
    e.FechaReferencia = fecha(Transacciones1::TextoFecha(u.txtFReferencia));
    // These two fields query the company database, so reading the editor can fail with a database
    // error.
    e.Denominacion = codigoGr(ed, "DV", u.cmbDenominacion);
    e.TipoAccion = codigoGr(ed, "TA", u.cmbAcciones);
    e.Valor = Transacciones1::Importe(u.txtValor);
    e.Cantidad = Transacciones1::Numero(u.txtCantidad);
    e.NGrupo = u.chkGrupo->isChecked() ? 1 : 0;
    e.NPresupuesto = u.chkPresupuesto->isChecked() ? 1 : 0;
    e.SujetoDetraccion = u.chkIndDetraccion->isChecked() ? 1 : 0;
    e.SujetoRetencion = u.chkIndRetencion->isChecked() ? 1 : 0;
    e.Medio = S(u.txtMedio->text());
    e.Activo = S(u.txtActivo->text());
    // The type comes from column 1 of mnTipo at the list's current index, not from the text shown.
    // With a blank list or no mnTipo the field keeps its initial value.
    if (!text::trim(S(u.cmbTipo->currentText())).empty() && ed.mnTipo)
        e.TipoActivo = S(ed.mnTipo->valor(u.cmbTipo->currentIndex(), 1));
    e.NumeroActivo = S(u.cmbNumero->currentText());
    e.Tasa = S(u.cmbTasa->currentText());
    e.NDetraccion = S(u.txtNDetraccion->text());
    e.FDetraccion = fecha(Transacciones1::TextoFecha(u.txtFDetraccion));
    e.Destino = S(u.cmbDestino->currentText());
    e.NDestino = S(u.txtNDestino->text());
    e.Base = Transacciones1::Importe(u.txtBase);
    e.IGV = Transacciones1::Importe(u.txtIGV);
    e.Contrato = S(u.txtContrato->text());
    e.Clasificacion = S(u.txtClasificacion->text());
    e.FF = S(u.cmbFF->currentText());
    // A position without a check box counts as unchecked.
    for (std::size_t i = 0; i < e.Posicion.size(); ++i) e.Posicion[i] = ed.chkPosicion[i] && ed.chkPosicion[i]->isChecked();
    return e;
}

void DevolverCodigos(Transacciones1& ed, const EntradaLinea& e) {
    // Works only with the same record that was passed to the posting body, since the body receives
    // it by reference and may change these codes.
    ed.ui.txtAuxiliar->setText(Q(e.Auxiliar));
    ed.ui.txtGrupo->setText(Q(e.Grupo));
    ed.ui.txtFlujo->setText(Q(e.Flujo));
}

ValoresGrupales ValoresDesdeEditor(Transacciones1& ed) {
    auto& u = ed.ui;
    ValoresGrupales v;
    v.CentroCosto = S(u.cmbCentro->currentText());
    v.Auxiliar = S(u.txtAuxiliar->text());
    v.Clasificacion = S(u.txtClasificacion->text());
    v.Activo = S(u.txtActivo->text());
    if (!text::trim(S(u.cmbTipo->currentText())).empty() && ed.mnTipo)
        v.TipoActivo = S(ed.mnTipo->valor(u.cmbTipo->currentIndex(), 1));
    v.NumeroActivo = S(u.cmbNumero->currentText());
    v.Grupo = S(u.txtGrupo->text());
    v.Flujo = S(u.txtFlujo->text());
    v.Medio = S(u.txtMedio->text());
    v.TipoDocumento = S(u.txtDocumento->text());
    v.Serie = S(u.txtSerie->text());
    v.NumeroDocumento = S(u.txtNDocumento->text());
    v.FechaDocumento = fechaGrupal(Transacciones1::TextoFecha(u.txtFDocumento));
    v.Vencimiento = fechaGrupal(Transacciones1::TextoFecha(u.txtVencimiento));
    v.FechaReferencia = fechaGrupal(Transacciones1::TextoFecha(u.txtFReferencia));
    // A zero amount or rate means "no change" when the values are applied.
    v.Debe = Transacciones1::Importe(u.txtDebe);
    v.Haber = Transacciones1::Importe(u.txtHaber);
    v.Detalle = text::left(S(u.txtDetalle->currentText()), 40);
    v.Cambio = Transacciones1::Tasa(u.txtCambio);
    v.Moneda = S(u.txtMoneda->text());
    // If no option is checked all entries stay false, and each line keeps its own exchange option.
    for (std::size_t i = 0; i < v.OpcionCambio.size(); ++i)
        v.OpcionCambio[i] = ed.opCambio[i] && ed.opCambio[i]->isChecked();
    v.CodigoReferencia = S(u.txtCodigoReferencia->text());
    v.SerieReferencia = S(u.txtSerieReferencia->text());
    v.NumeroReferencia = S(u.txtReferencia->text());
    return v;
}

AnfitrionPosteo::AnfitrionPosteo(Posteo& posteo) : p_(posteo) {}

void AnfitrionPosteo::FijarNoDomiciliados(const std::optional<DatosNoDomiciliados>& datos) {
    noDomiciliados_ = datos;
    // The key is stored beside the data. Data entered for one voucher are withheld as soon as the
    // header shows another, and are found again if the user returns to the first.
    claveNoDomiciliados_ = p_.cabecera.tipoNumero();
}

std::optional<DatosNoDomiciliados> AnfitrionPosteo::NoDomiciliados() const {
    if (claveNoDomiciliados_ != p_.cabecera.tipoNumero()) return std::nullopt;
    return noDomiciliados_;
}

std::string AnfitrionPosteo::ClaveNoDomiciliados() const {
    // Uses the same test that decides whether the first line's command must confirm the number, so
    // both agree on when the key is final.
    return NumeroPropuesto(p_) ? std::string() : p_.cabecera.tipoNumero();
}

void AnfitrionPosteo::GrabarLineaAceptada(const AceptacionLinea& pendiente) {
    try {
        // The private method does the work; this one only changes the exception type of refusals
        // the user has already seen and lets other failures through unchanged.
        grabarLineaAceptada(pendiente);
    } catch (const ComandoRechazado& e) {
        // A refusal already shown (a lock conflict the user chose not to retry) is shown once.
        if (e.mostrado()) throw app::FallaMostrada(e.what());
        throw;
    }
}

void AnfitrionPosteo::grabarLineaAceptada(const AceptacionLinea& pendiente) {
    if (!editor) throw std::logic_error("El editor de líneas no está abierto.");
    // A group change needs at least two selected rows. With one or none selected, the change goes
    // to registroActual by the single-line path below.
    if (modo == ModoLineaModificar && seleccion.size() >= 2) {
        // The values are read once, before the transaction, so a retry applies the same ones.
        const ValoresGrupales v = ValoresDesdeEditor(*editor);
        // The question comes before the transaction opens, so no database lock is held while the
        // user decides. The refusal is marked as shown, and no second message follows a cancel.
        if (confirmarGrupo && !confirmarGrupo()) throw ComandoRechazado("Modificación grupal cancelada.", true);
        EjecutarTransaccion(p_, kDerechoModificar, [&] {
            if (!pendiente.CodigoActivo.empty())
                p_.UpdateActivos(EntradaDesdeEditor(*editor), pendiente.CodigoActivo, pendiente.TipoActivo,
                                 pendiente.NumeroActivo);
            CuerpoModificacionGrupal(p_, seleccion, v, NoDomiciliados());
            // The contract typed in the global edit goes on every line of the voucher too.
            ActualizarContrato(p_.base(), p_.tablaMes(), p_.cabecera.tipoNumero(), pendiente.Contrato);
        });
        return;
    }
    // A delete takes nothing from the editor's controls, only the current row's number.
    if (modo == ModoLineaEliminar) {
        EjecutarTransaccion(p_, kDerechoEliminar, [&] { CuerpoEliminarLinea(p_, registroActual); });
        return;
    }
    // The record lives outside the lambda because the body may alter its codes, and
    // DevolverCodigos and the buffer need the result after the commit.
    EntradaLinea e = EntradaDesdeEditor(*editor);
    const bool nueva = modo == ModoLineaNueva;
    EjecutarTransaccion(p_, nueva ? kDerechoAgregar : kDerechoModificar, [&] {
        // The asset entered for this line takes the purchase data as the voucher stood before it.
        if (!pendiente.CodigoActivo.empty())
            p_.UpdateActivos(e, pendiente.CodigoActivo, pendiente.TipoActivo, pendiente.NumeroActivo);
        // NoDomiciliados() is evaluated before the body starts. Inside it the voucher number may
        // be confirmed as a different one, and the stored key would then no longer match.
        if (nueva) CuerpoNuevaLinea(p_, e, NoDomiciliados());
        else CuerpoModificarLinea(p_, registroActual, e, NoDomiciliados());
        // The key is read again here, after the body, so the contract goes to the voucher under
        // its confirmed number.
        ActualizarContrato(p_.base(), p_.tablaMes(), p_.cabecera.tipoNumero(), pendiente.Contrato);
    });
    // Reached only after a successful commit; a failure throws past this point and leaves editor
    // and buffer as they were.
    DevolverCodigos(*editor, e);
    // The buffer proposes the entered codes for the next line.
    buffer_.mCuenta = e.Cuenta;
    buffer_.mAuxiliar = e.Auxiliar;
    buffer_.mGrupo = e.Grupo;
    buffer_.mCC = e.CentroCosto;
    buffer_.mFlujo = e.Flujo;
    buffer_.mActivo = e.Activo;
    buffer_.mTipo_Activo = e.TipoActivo;
    buffer_.mNumero_Activo = e.NumeroActivo;
    buffer_.mMedio = e.Medio;
    buffer_.mClasificacion = e.Clasificacion;
}

} // namespace vorlan::vouchers
