/*
 * Connects a report dialog's print controls to a run of its report: a button click empties the
 * run's values, lets the dialog fill them again, and hands them to a ViewReport window that
 * previews or prints. The values travel in e_, which the window holds by reference, so what the
 * dialog sets is what the window reads. The dialog has to give its form and controls first and
 * then call ClearPrint. LoadPrint must run while the dialog prepares the report, because it alone
 * creates the window and saves the option buttons that are put back after the run.
 */
#include "clsViewReport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "Controles.h"
#include "ViewReport.h"
#include "ui/messages.h"

namespace vorlan::plugins {

using report::BuscarControl;
using report::ErrorReporte;

namespace {

// Caps both the combo box and e_.ListaImpresoras, which are filled together.
constexpr int kMaxImpresoras = 20;
// The position of a name here fixes its slots in EstadoOpciones: entry k uses k*3 to k*3+2, so
// "opResumen" has 6, 7 and 8. A further name needs three more elements in that array.
const std::array<const char*, 3> kOpciones = {"opMoneda", "opOrientacion", "opResumen"};

// For controls the form must have: a control of another type ends in an ErrorReporte instead of a
// null pointer. Controls that may be missing go through BuscarControl and a null test.
template <class T>
T* control(QWidget* form, const std::string& nombre, int indice = -1) {
    auto* t = qobject_cast<T*>(report::ExigirControl(form, nombre, indice));
    if (!t) throw ErrorReporte(report::errores::Definicion, "El control " + nombre + " no es del tipo esperado");
    return t;
}

// A null widget or one of another type is left alone, since qobject_cast gives null for both; the
// result of BuscarControl can therefore be passed unchecked.
void fijarTexto(QWidget* w, const QString& t) {
    if (auto* l = qobject_cast<QLabel*>(w)) l->setText(t);
    else if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(t);
}


} // namespace

// Setting the empty prefix here makes PrefijoBase start as "E" even when the dialog never sets
// one.
clsViewReport::clsViewReport() : enlaces_(std::make_unique<QObject>()) { sFilePrefix(""); }

clsViewReport::~clsViewReport() {
    // The connections go first, because their lambdas hold this: no signal sent while the window
    // is torn down can then reach a half-destroyed object.
    enlaces_.reset();
    ventana_.reset();
}

void clsViewReport::Formato(QWidget* formulario) { e_.Formato = formulario; }
QWidget* clsViewReport::Formato() const { return e_.Formato; }

void clsViewReport::sFilePrefix(const std::string& v) {
    e_.reporte.sFilePrefix = v;
    // Only PrefijoBase gets the fallback; sFilePrefix itself stays empty, so the two differ when
    // no prefix is given.
    e_.reporte.PrefijoBase = v.empty() ? "E" : v;
}

// Keeps a control in its sink and sends its notification to the callback.
template <class W, class Senal>
void clsViewReport::enlazar(QPointer<W>& sink, W* c, Senal senal, void (clsViewReport::*callback)()) {
    sink = c;
    // enlaces_ is the context object of the connection, so deleting it disconnects every control
    // at once, even when the controls outlive this instance.
    if (c) QObject::connect(c, senal, enlaces_.get(), [this, callback] { (this->*callback)(); });
}

// activated fires only on a choice by the user, so the setCurrentIndex in ClearPrint does not run
// the handler.
void clsViewReport::CBImpresoras(QComboBox* c) { enlazar(moCBImpresoras, c, &QComboBox::activated, &clsViewReport::CBImpresoras_Click); }
void clsViewReport::opIntervalo(QRadioButton* c) { enlazar(moopIntervalo, c, &QRadioButton::clicked, &clsViewReport::opIntervalo_Click); }
void clsViewReport::cmdCancelar(QAbstractButton* c) { enlazar(mocmdCancelar, c, &QAbstractButton::clicked, &clsViewReport::cmdCancelar_Click); }
// textChanged also fires when code sets the text, so clearing the field in ClearPrint can run
// txtHasta_Change; an empty text counts as 0 there and leaves the range option alone.
void clsViewReport::txtHasta(QLineEdit* c) { enlazar(motxtHasta, c, &QLineEdit::textChanged, &clsViewReport::txtHasta_Change); }
void clsViewReport::cmdAceptar(QAbstractButton* c) { enlazar(mocmdAceptar, c, &QAbstractButton::clicked, &clsViewReport::cmdAceptar_Click); }
void clsViewReport::cmdPreliminar(QAbstractButton* c) {
    enlazar(mocmdPreliminar, c, &QAbstractButton::clicked, &clsViewReport::cmdPreliminar_Click);
}

void clsViewReport::ClearPrint() {
    try {
        QWidget* form = e_.Formato;
        e_.ImpresorasCargadas = true;
        fijarTexto(control<QLabel>(form, "Label2", 0), {});
        fijarTexto(control<QLabel>(form, "Label2", 1), {});
        control<QLineEdit>(form, "txtCopias")->setText(QStringLiteral("1"));
        if (motxtDesde) motxtDesde->setText(QStringLiteral("1"));
        if (motxtHasta) motxtHasta->setText(QString());
        if (moopTodo) moopTodo->setChecked(true);
        e_.ListaImpresoras.clear();
        if (!moCBImpresoras) throw ErrorReporte(report::errores::Definicion, "El formulario no tiene la lista de impresoras.");
        moCBImpresoras->clear();
        // The combo box and ListaImpresoras are filled in the same pass, so an index in one is
        // valid in the other. Keep any filter or sort common to both.
        const report::Impresora predeterminada = report::ImpresoraPredeterminada();
        for (const auto& i : report::ImpresorasInstaladas()) {
            if (static_cast<int>(e_.ListaImpresoras.size()) >= kMaxImpresoras) break;
            moCBImpresoras->addItem(QString::fromStdString(i.dispositivo));
            if (!predeterminada.dispositivo.empty() && i.dispositivo == predeterminada.dispositivo)
                IndiceImpresora_ = moCBImpresoras->count() - 1;
            e_.ListaImpresoras.push_back(i);
        }
        // A machine without printers: preview and export still work, printing is switched off.
        if (e_.ListaImpresoras.empty()) e_.ImpresorasCargadas = false;
        if (e_.ImpresorasCargadas) {
            // The index may come from an earlier, longer list when the default printer is not
            // found: 3 with two printers left becomes 0.
            if (IndiceImpresora_ >= moCBImpresoras->count()) IndiceImpresora_ = 0;
            moCBImpresoras->setCurrentIndex(IndiceImpresora_);
            fijarTexto(control<QLabel>(form, "Label2", 0), moCBImpresoras->currentText());
            fijarTexto(control<QLabel>(form, "Label2", 1), QString::fromStdString(predeterminada.puerto));
            control<QLineEdit>(form, "txtCopias")->setText(QStringLiteral("1"));
        } else {
            DisablePrint();
        }
        if (auto* chk = control<QAbstractButton>(form, "chkSansSerif")) {
            bool ok = false;
            // The setting is compared as a number, so "1" and " 1.0 " check the box, while "0" or
            // a text that is no number clears it.
            const double v = QString::fromStdString(report::LeerConfiguracionVisor("Text0", "0")).trimmed().toDouble(&ok);
            chk->setChecked(ok && v == 1.0);
        }
    } catch (const ErrorReporte& e) {
        report::MostrarError(e);
    }
}

void clsViewReport::LoadPrint() {
    QWidget* form = e_.Formato;
    // Each group is stored as a flag and two states, -1 for checked and 0 for not. With the second
    // button of "opOrientacion" checked, elements 3 to 5 hold 1, 0, -1. A group without both
    // buttons keeps flag 0 and is skipped on restoring.
    EstadoOpciones.fill(0);
    for (std::size_t k = 0; k < kOpciones.size(); ++k) {
        auto* a = qobject_cast<QAbstractButton*>(BuscarControl(form, kOpciones[k], 0));
        auto* b = qobject_cast<QAbstractButton*>(BuscarControl(form, kOpciones[k], 1));
        if (!a || !b) continue;
        EstadoOpciones[k * 3] = 1;
        EstadoOpciones[k * 3 + 1] = a->isChecked() ? -1 : 0;
        EstadoOpciones[k * 3 + 2] = b->isChecked() ? -1 : 0;
    }
    common::EnableControls(form, false);
    // A window left from a run that failed is used again; after a preview it has been released and
    // is created anew.
    if (!ventana_) ventana_ = std::make_unique<ViewReport>(e_, form);
}

void clsViewReport::Parameters(const db::Value& Valor, std::int16_t iTipo) {
    e_.reporte.ListaParametros.push_back({Valor, static_cast<int>(iTipo)});
}

db::Value clsViewReport::Parameters1(const std::string&, const db::Value& sValor, std::int16_t iTipo, std::int16_t) {
    // The name and the number are ignored: the value joins the same list as those of Parameters,
    // so the order of calls across both methods decides which field receives it.
    e_.reporte.ListaParametros.push_back({sValor, static_cast<int>(iTipo)});
    return {};
}

void clsViewReport::Files(const std::string& Alias, const std::string& File) { e_.reporte.ListaArchivos.push_back({Alias, File}); }

// Clears the saved option states too, so LoadPrint has to come after it. crArchivo and the file
// prefix are not touched and keep their values from the run before.
void clsViewReport::ResetViewReport() {
    e_.reporte.ListaParametros.clear();
    e_.reporte.ListaArchivos.clear();
    sWhere("");
    sSql("");
    sSort("");
    EstadoOpciones.fill(0);
}

DialogoReporte* clsViewReport::dialogo() {
    // A cast across the hierarchy: the form has to derive from both QWidget and DialogoReporte. A
    // null form fails the same way.
    auto* d = dynamic_cast<DialogoReporte*>(e_.Formato.data());
    if (!d) throw ErrorReporte(report::errores::Definicion, "El formulario del reporte no prepara reportes.");
    return d;
}

bool clsViewReport::preparar() {
    // Everything is caught here because this runs inside a Qt signal handler, and Qt does not
    // support exceptions that leave one.
    try {
        ResetViewReport();
        if (dialogo()->PrepararReporte()) return true;
        cerrarDialogo();   // the dialog gave up
    } catch (...) {
        // A failed preparation (a report error, a database error, any other) is shown and
        // the dialog stays open with the user's choices.
        report::MostrarExcepcionActual();
        restaurarOpciones();
    }
    return false;
}

void clsViewReport::cmdPreliminar_Click() {
    if (!preparar()) return;
    // A report that could not be prepared is not shown; the dialog stays for another try.
    if (ventana_ && ventana_->LoadParameters()) {
        // Set before exec, which would otherwise make the window block the whole application and
        // not just the dialog it belongs to.
        ventana_->setWindowModality(Qt::WindowModal);
        ventana_->exec();
        ventana_.reset();   // unloaded: the next run loads it again
    }
    restaurarOpciones();
}

void clsViewReport::cmdAceptar_Click() {
    if (!preparar()) return;
    // A print that failed leaves the dialog open with the user's choices.
    if (ventana_ && ventana_->LoadParameters() && ventana_->EnviaReporte()) {
        cerrarDialogo();
        return;
    }
    restaurarOpciones();
}

void clsViewReport::cmdCancelar_Click() { cerrarDialogo(); }

void clsViewReport::CBImpresoras_Click() {
    if (!moCBImpresoras || moCBImpresoras->currentIndex() < 0) return;
    if (e_.ImpresorasCargadas) {
        IndiceImpresora_ = moCBImpresoras->currentIndex();
        QWidget* form = e_.Formato;
        fijarTexto(BuscarControl(form, "Label2", 0), moCBImpresoras->currentText());
        fijarTexto(BuscarControl(form, "Label2", 1), QString::fromStdString(report::ImpresoraPredeterminada().puerto));
    } else {
        DisablePrint();
    }
}

void clsViewReport::opIntervalo_Click() {
    // While txtHasta_Change is running the focus stays where it is; otherwise the first digit
    // typed in the upper limit would throw the user back to the lower one.
    if (!rangoDesdeUltima_ && motxtDesde) motxtDesde->setFocus();
}

void clsViewReport::txtHasta_Change() {
    rangoDesdeUltima_ = true;
    if (motxtHasta && motxtHasta->text().trimmed().toInt() != 0 && moopIntervalo) {
        const bool antes = moopIntervalo->isChecked();
        moopIntervalo->setChecked(true);
        // setChecked does not emit clicked, so the handler is called by hand, and only when the
        // option really changed.
        if (!antes) opIntervalo_Click();
    }
    rangoDesdeUltima_ = false;
}

void clsViewReport::DisablePrint() {
    QWidget* form = e_.Formato;
    // The accept and preview buttons are not in the list, so preview and export remain within
    // reach without a printer. Null entries, for controls the dialog did not give, are skipped.
    for (QWidget* w : {static_cast<QWidget*>(moCBImpresoras.data()), BuscarControl(form, "txtCopias"),
                       static_cast<QWidget*>(moopTodo.data()), static_cast<QWidget*>(moopIntervalo.data()),
                       static_cast<QWidget*>(motxtDesde.data()), static_cast<QWidget*>(motxtHasta.data()),
                       BuscarControl(form, "UpDown1")})
        if (w) w->setEnabled(false);
}

void clsViewReport::restaurarOpciones() {
    QWidget* form = e_.Formato;
    if (!form) return;
    common::EnableControls(form, true);
    // Must follow EnableControls, which has just enabled the print controls as well.
    if (!e_.ImpresorasCargadas) DisablePrint();
    // Orientation, summary and currency show again what they showed before the run.
    for (std::size_t k : {std::size_t{1}, std::size_t{2}, std::size_t{0}}) {
        if (EstadoOpciones[k * 3] != 1) continue;
        if (auto* a = qobject_cast<QAbstractButton*>(BuscarControl(form, kOpciones[k], 0))) a->setChecked(EstadoOpciones[k * 3 + 1] != 0);
        if (auto* b = qobject_cast<QAbstractButton*>(BuscarControl(form, kOpciones[k], 1))) b->setChecked(EstadoOpciones[k * 3 + 2] != 0);
    }
    if (mocmdPreliminar) mocmdPreliminar->setFocus();
}

void clsViewReport::cerrarDialogo() {
    // The QPointer turns null once the form is destroyed, so a late call does nothing.
    if (QWidget* form = e_.Formato) form->close();
}

void registrarZQ0VWRPT(common::RegistroPlugins& registro) {
    // Each request builds a new instance, which keeps the run of one dialog apart from that of
    // another.
    registro.Registrar("ZQ0VWRPT.clsViewReport", [] { return std::make_unique<clsViewReport>(); });
}

} // namespace vorlan::plugins
