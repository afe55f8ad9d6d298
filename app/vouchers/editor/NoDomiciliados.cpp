/*
 * Edits the non-domiciled supplier data of one voucher in a modal dialog and hands them to the
 * host, which stores them elsewhere; nothing is written to the database here. DataToForm clears
 * the controls, fills them from the voucher's header row and hands the result over at once, and
 * closing the dialog hands over what the user left in it. Datos is the one place where the
 * controls become a record. The five coded fields are handled by index, so the arrays that
 * describe them must keep the same order.
 */
#include "NoDomiciliados.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <stdexcept>

#include "AnfitrionEditor.h"
#include "Identidad.h"
#include "Mensajes.h"
#include "TablaAuxiliares.h"
#include "CajasNumero.h"
#include "Transacciones1.h"
#include "clsCadenas.h"
#include "common/FiltroTeclas.h"
#include "common/Formularios.h"
#include "database/TablasEmpresa.h"
#include "db/database.h"
#include "db/text.h"
#include "listgrid/Aperturas.h"
#include "session/Sesion.h"
#include "TextoEditor.h"

namespace vorlan::vouchers {

namespace {

using common::clsCadenas;
namespace tx = db::text;

// The coded fields in the order the header row keeps them, with their code-table prefix.
constexpr std::array<const char*, 5> kPrefijos{"VN", "CD", "EX", "TR", "MD"};

// The beneficiary code as the auxiliaries store it: right-filled with blanks.
std::string CodigoBeneficiario(const std::string& codigo) { return clsCadenas::PadRight(codigo, kLargoAuxiliar); }

void PonerTasaRetencion(QLineEdit* caja, double valor) { caja->setText(QString::number(valor, 'f', 3)); }

} // namespace

NoDomiciliados::NoDomiciliados(AnfitrionEditor& anfitrion, QWidget* parent) : QDialog(parent), host_(anfitrion) {
    ui.setupUi(this);
    setModal(true);
    app::CentrarFormulario(this);
    // The pattern also lets through texts that are no number yet, such as an empty box, "-" or
    // ",", because a validator must allow typing in progress. NumeroValido therefore decides when
    // the edit ends, and only a valid amount is formatted again.
    const auto importe = QRegularExpression(QStringLiteral("-?[0-9,]*\\.?[0-9]{0,2}"));
    for (QLineEdit* caja : {ui.txtRentaBruta, ui.txtDeduccion, ui.txtRentaNeta, ui.txtImpuesto}) {
        caja->setValidator(new QRegularExpressionValidator(importe, caja));
        connect(caja, &QLineEdit::editingFinished, this, [this, caja] {
            if (NumeroValido(caja)) Transacciones1::PonerImporte(caja, Transacciones1::Importe(caja));
        });
    }
    ui.txtTasa->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}\\.?[0-9]{0,3}")), ui.txtTasa));
    ui.txtTasa->setProperty("decimalesNumero", 3);
    connect(ui.txtTasa, &QLineEdit::editingFinished, this, [this] {
        if (NumeroValido(ui.txtTasa)) PonerTasaRetencion(ui.txtTasa, Transacciones1::Tasa(ui.txtTasa));
    });
    connect(ui.cmdStandard_0, &QPushButton::clicked, this, [this] { cmdStandard_Click(0); });
    connect(ui.cmdSearch, &QToolButton::clicked, this, [this] { cmdSearch_Click(); });
    ui.txtAuxiliar->installEventFilter(this);
    app::InstalarFiltroTecla(ui.chkAplica, {common::filtro::Texto});

    auto& s = host_.Sesion();
    const std::string sql = "SELECT Nombre, Codigo FROM " + TablaCitada(s.ArchivosEmpresa[shell::tabla::Gr]) +
                            " WHERE Prefijo = ?";
    // The position of each pair selects its prefix in kPrefijos and its column in DataToForm;
    // moving one pair alone would fill a combo from another field's code table. Position 1, for
    // example, joins cmbConvenio, "CD" and column 7.
    const std::array<std::pair<QComboBox*, QLineEdit*>, 5> campos{{{ui.cmbVinculo, ui.txtVinculo},
                                                                   {ui.cmbConvenio, ui.txtConvenio},
                                                                   {ui.cmbExoneracion, ui.txtExoneracion},
                                                                   {ui.cmbRenta, ui.txtRenta},
                                                                   {ui.cmbModalidad, ui.txtModalidad}}};
    for (std::size_t i = 0; i < campos.size(); ++i) {
        auto b = std::make_unique<common::clsCombo>(this);
        b->Combo(campos[i].first);
        b->Formato(this);
        b->txtCode(campos[i].second);
        // The column numbers follow the SELECT above: 1 is Codigo, which is searched, and 0 is
        // Nombre, which is returned. DataToForm passes the same pair to FindComboTrue.
        b->ColBusqueda(1);
        b->ColRetorno(0);
        b->LngRelleno(6);
        b->BaseDatos(&s.BaseEmpresa);
        b->sQL(sql, {db::Value(kPrefijos[i])});
        b->Refrescar();
        mnCodigos[i] = std::move(b);
    }
    Limpiar();
}

// Built anew at each call from the session's open database and table name, so nothing of it is
// kept between lookups.
TablaAuxiliares NoDomiciliados::auxiliares() const {
    auto& s = host_.Sesion();
    return TablaAuxiliares(s.BaseEmpresa, s.ArchivosEmpresa[shell::tabla::Au]);
}

void NoDomiciliados::Limpiar() {
    for (QLineEdit* caja : {ui.txtAuxiliar, ui.txtNombre, ui.txtVinculo, ui.txtConvenio, ui.txtExoneracion, ui.txtRenta,
                            ui.txtModalidad})
        caja->clear();
    for (QComboBox* combo : {ui.cmbVinculo, ui.cmbConvenio, ui.cmbExoneracion, ui.cmbRenta, ui.cmbModalidad}) {
        // Dropping the selection and emptying the edit text are both done, so neither a chosen row
        // nor a typed text stays behind.
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
    }
    // Amounts and the rate are set to zero, not left blank, so a voucher without data hands over
    // zeros. The host learns of the cleared state only when Entregar runs.
    for (QLineEdit* caja : {ui.txtRentaBruta, ui.txtDeduccion, ui.txtRentaNeta, ui.txtImpuesto})
        Transacciones1::PonerImporte(caja, db::Currency());
    PonerTasaRetencion(ui.txtTasa, 0);
    ui.chkAplica->setChecked(false);
}

void NoDomiciliados::DataToForm() {
    auto& s = host_.Sesion();
    auto st = s.BaseEmpresa.prepare(
        "SELECT NroFiscalBeneficiario, VinculoContribuyente, RentaBruta, Deduccion, RentaNeta, Tasa, ImpuestoRetenido, "
        "Convenio, TablaExoneracion, TipoRenta, ModalidaddeServicio, AplicacionParrafo FROM " +
        TablaCitada(s.ArchivoMTrMes) + " WHERE TipoNumero = ?");
    // A voucher without a header row of its own yet starts empty.
    const std::string clave = host_.ClaveNoDomiciliados();
    st.bind(1, db::Value(clave));
    // Clearing comes before the row is read, so a voucher without a row, or with an empty key,
    // shows nothing of the one shown before.
    Limpiar();
    if (!clave.empty() && st.step()) {
        const auto campo = [&](int c) { return clsCadenas::LeerCampo(st, c); };
        // The stored beneficiary is shown as it is, its name by a plain lookup: a code since removed
        // from the auxiliaries leaves the name empty without a message on every line opened.
        const std::string beneficiario = campo(0).toText();
        // A blank beneficiary is shown as stored, without padding or lookup; any other is padded
        // to the auxiliaries' length, as ValidateField does with a typed one.
        if (tx::trim(beneficiario).empty()) {
            ui.txtAuxiliar->setText(Q(beneficiario));
        } else {
            ui.txtAuxiliar->setText(Q(CodigoBeneficiario(beneficiario)));
            ui.txtNombre->setText(Q(auxiliares().Nombre(beneficiario)));
        }
        Transacciones1::PonerImporte(ui.txtRentaBruta, campo(2).toCurrency());
        Transacciones1::PonerImporte(ui.txtDeduccion, campo(3).toCurrency());
        Transacciones1::PonerImporte(ui.txtRentaNeta, campo(4).toCurrency());
        PonerTasaRetencion(ui.txtTasa, campo(5).toDouble());
        Transacciones1::PonerImporte(ui.txtImpuesto, campo(6).toCurrency());
        // Columns of the SELECT for the five coded fields, in the order of kPrefijos:
        // VinculoContribuyente stands at 1, apart from the other four at 7 to 10.
        const std::array<int, 5> columnas{1, 7, 8, 9, 10};
        for (std::size_t i = 0; i < columnas.size(); ++i) {
            auto& b = *mnCodigos[i];
            const QString codigo = Q(campo(columnas[i]).toText());
            // Datos reads the code from this box and never the combo's text, which serves for
            // display.
            b.txtCode()->setText(codigo);
            const QString nombre = b.FindComboTrue(codigo, 1, 0);
            b.Combo()->setEditText(nombre);
        }
        // Any value other than zero ticks the box, and Datos gives back 1 for it, so a stored 2
        // would be handed over as 1.
        ui.chkAplica->setChecked(campo(11).toInt() != 0);
    }
    // Runs also when no row was found: the host then receives the empty record in place of the
    // values of an earlier voucher.
    Entregar();
}

// Reads the controls as they stand, without checks of its own: DataToForm calls it after writing
// the boxes, cmdStandard_Click after checking the numbers. The beneficiary keeps its filling
// blanks, and RentaNeta is taken from its box, not worked out from RentaBruta and Deduccion.
DatosNoDomiciliados NoDomiciliados::Datos() const {
    DatosNoDomiciliados d;
    d.NroFiscalBeneficiario = S(ui.txtAuxiliar->text());
    d.VinculoContribuyente = S(ui.txtVinculo->text());
    d.RentaBruta = Transacciones1::Importe(ui.txtRentaBruta);
    d.Deduccion = Transacciones1::Importe(ui.txtDeduccion);
    d.RentaNeta = Transacciones1::Importe(ui.txtRentaNeta);
    d.Tasa = Transacciones1::Tasa(ui.txtTasa);
    d.ImpuestoRetenido = Transacciones1::Importe(ui.txtImpuesto);
    d.Convenio = S(ui.txtConvenio->text());
    d.TablaExoneracion = S(ui.txtExoneracion->text());
    d.TipoRenta = S(ui.txtRenta->text());
    d.ModalidaddeServicio = S(ui.txtModalidad->text());
    d.AplicacionParrafo = ui.chkAplica->isChecked() ? 1 : 0;
    return d;
}

// The window's line command stores what the dialog holds for the voucher.
void NoDomiciliados::Entregar() { host_.FijarNoDomiciliados(Datos()); }

// Checks the beneficiary code, and any other control passes. The code must be typed, must have a
// name among the auxiliaries and, when it is 11 characters long without blanks, must be a valid
// RUC; a shorter code skips that last test. As a side effect the box receives the padded code and
// the name box the name found. A refusal puts the focus back on the box, but an exception only
// shows its message and returns false.
bool NoDomiciliados::ValidateField(QWidget* control) {
    if (control != ui.txtAuxiliar) return true;
    bool resultado = false;
    try {
        const std::string typed = tx::trim(S(ui.txtAuxiliar->text()));
        if (typed.empty()) {
            app::ShowStandardMessage(1);
        } else {
            const std::string codigo = CodigoBeneficiario(S(ui.txtAuxiliar->text()));
            ui.txtAuxiliar->setText(Q(codigo));
            ui.txtNombre->setText(Q(auxiliares().Nombre(codigo)));
            if (ui.txtNombre->text().isEmpty()) app::ShowStandardMessage(3);
            else if (tx::trim(codigo).size() == 11 && !common::IsValidRUC(tx::trim(codigo)))
                app::MsgError("Ingreso de RUC Errado.");
            else resultado = true;
        }
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
        return false;
    }
    if (!resultado && control->isEnabled() && control->isVisible()) control->setFocus();
    return resultado;
}

void NoDomiciliados::cmdSearch_Click() {
    try {
        const std::string codigo = BuscarAuxiliarLinea(host_.Sesion(), host_.Sesion().ArchivosEmpresa[shell::tabla::Au]);
        // The answer replaces the box even when it is empty, so leaving the search without a
        // choice clears the code and puts the focus back there. A chosen code goes through
        // ValidateField, which fills in the name.
        ui.txtAuxiliar->setText(Q(codigo));
        if (!codigo.empty()) {
            ValidateField(ui.txtAuxiliar);
            focusNextChild();
        } else if (ui.txtAuxiliar->isEnabled() && ui.txtAuxiliar->isVisible()) {
            ui.txtAuxiliar->setFocus();
        }
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
    }
}

// The rate of the withholding is a percentage; the other boxes are amounts.
db::ClaseNumero NoDomiciliados::ClaseCaja(const QLineEdit* caja) const {
    return caja == ui.txtTasa ? db::ClaseNumero::Cantidad : db::ClaseNumero::Importe;
}

// Returning true for a hidden dialog still lets the caller format the box, as when a box loses the
// focus because the dialog closes. cmdStandard_Click calls the check directly and so does not
// depend on this shortcut.
bool NoDomiciliados::NumeroValido(QLineEdit* caja) {
    // A box shown again after its message is not checked twice by the same edit.
    if (!isVisible()) return true;
    return app::NumeroCajaValido(caja, {}, Transacciones1::DecimalesCaja(caja), ClaseCaja(caja));
}

void NoDomiciliados::cmdStandard_Click(int Index) {
    if (Index != 0) return;
    // The first number refused ends the loop and leaves the dialog open, with nothing handed over.
    for (QLineEdit* caja : {ui.txtRentaBruta, ui.txtDeduccion, ui.txtRentaNeta, ui.txtTasa, ui.txtImpuesto})
        if (!app::NumeroCajaValido(caja, {}, Transacciones1::DecimalesCaja(caja), ClaseCaja(caja))) return;
    // The values go to the host before the dialog closes. hide() also ends the exec() that opened
    // it, and the object lives on with its controls filled for the next opening.
    Entregar();
    hide();
}

// Escape and the frame's close button close the dialog as Ce&rrar does: its values are kept.
void NoDomiciliados::reject() { cmdStandard_Click(0); }

bool NoDomiciliados::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == ui.txtAuxiliar && evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        // Ctrl+B or a typed "+" opens the search. Consuming the key keeps the sign out of the
        // code; other keys go on to the base class.
        const bool ctrlB = k->key() == Qt::Key_B && (k->modifiers() & Qt::ControlModifier);
        if (ctrlB || k->text() == QStringLiteral("+")) {
            cmdSearch_Click();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

} // namespace vorlan::vouchers
