/*
 * Runs the life of a report options dialog: set-up, balance check, hand-over to the viewer and
 * clean-up. Cargar comes first, once the derived dialog's controls exist, and fills tablas_ and
 * periodoVacio_, which later steps read. Each window activation goes through event to
 * Form_Activate, which may close the dialog. Closing goes through done to Descargar; the
 * destructor calls Descargar too, and descargado_ makes a second call do nothing.
 */
#include "FormularioReporte.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <cstdlib>

#include "CajasNumero.h"
#include "Mensajes.h"
#include "NombresTablas.h"
#include "db/text.h"
#include "report/vinculacion.h"
#include "ui/messages.h"

namespace vorlan::common {

namespace {

// Looks a control up by name and insists on its class, so a control of the wrong type stops the
// load here instead of reaching the viewer as a null pointer.
template <class T>
T* control(QWidget* form, const char* nombre) {
    auto* t = qobject_cast<T*>(report::ExigirControl(form, nombre));
    if (!t) throw report::ErrorReporte(report::errores::Definicion, std::string("El control ") + nombre + " no es del tipo esperado");
    return t;
}

} // namespace

FormularioReporte::FormularioReporte(const ParametrosdeSesion& sesion)
    : QDialog(sesion.NewHDC), sesion_(sesion), gestor_(std::make_unique<plugins::Archivodb>()),
      visor_(std::make_unique<plugins::clsViewReport>()) {}

FormularioReporte::~FormularioReporte() { Descargar(); }

void FormularioReporte::Cargar(int tablasTrabajo) {
    RelojDeArena reloj;
    // Without an owner window the dialog is centred on the primary screen: in an area 1920 wide, a
    // dialog 600 wide starts 660 from the left edge.
    if (!parentWidget())
        if (const QScreen* pantalla = QGuiApplication::primaryScreen()) {
            const QRect r = pantalla->availableGeometry();
            move(r.left() + (r.width() - width()) / 2, r.top() + (r.height() - height()) / 2);
        }
    // Tested before the loop, which dereferences tdbWork. A report that asks for no work tables
    // passes without a work database.
    if (tablasTrabajo > 0 && !sesion_.tdbWork)
        throw report::ErrorReporte(report::errores::Tabla, "El reporte no tiene la base de datos de trabajo.");
    // Each name is kept as soon as it is drawn, so if a later step of the load throws, Descargar
    // still knows which tables to drop.
    for (int i = 0; i < tablasTrabajo; ++i) tablas_.push_back(gestor_->FileTemp(*sesion_.tdbWork));

    plugins::clsViewReport& v = *visor_;
    v.Formato(this);
    v.CBImpresoras(control<QComboBox>(this, "cmbImpresoras"));
    v.cmdAceptar(control<QAbstractButton>(this, "cmdAceptar"));
    v.cmdCancelar(control<QAbstractButton>(this, "cmdCancelar"));
    v.cmdPreliminar(control<QAbstractButton>(this, "cmdPreliminar"));
    v.opIntervalo(control<QRadioButton>(this, "opIntervalo"));
    v.opTodo(control<QRadioButton>(this, "opTodo"));
    v.txtDesde(control<QLineEdit>(this, "txtDesde"));
    v.txtHasta(control<QLineEdit>(this, "txtHasta"));
    v.LocalizacionData(sesion_.tcPath);
    v.LocalizacionExe(sesion_.LocalizacionExe);
    v.tcEmpPro(sesion_.tcEmpPro);
    v.tcMesPro(sesion_.tcMesPro);
    v.tcAnoPro(sesion_.tcAnoPro);
    v.tcPath(sesion_.tcPath);
    v.tdb(sesion_.tdb);
    v.tdbWrk(sesion_.tdbWork);
    v.sFilePrefix("Dmm");
    v.tpsUserName(sesion_.tpsUserName);
    v.tadoCn1(sesion_.tadoCn1);
    v.ClearPrint();

    // A journal table that cannot be read counts as holding lines: the balance check runs.
    periodoVacio_ = false;
    if (sesion_.tdbEmpresa) {
        try {
            const std::string tabla = NombreTablaMes("Tr", sesion_.tcMesPro, sesion_.tcAnoPro);
            periodoVacio_ = !sesion_.tdbEmpresa->scalar("SELECT Cuenta FROM " + db::quoteName(tabla) + " LIMIT 1").has_value();
        } catch (const std::exception&) {
            periodoVacio_ = false;
        }
    }
}

bool FormularioReporte::TablaSaldosVacia() const {
    // A balance table that cannot be read counts as holding rows: the report then says why.
    try {
        const std::string tabla = NombreTablaAnual("Sa", sesion_.tcAnoPro);
        return !sesion_.tdbEmpresa->scalar("SELECT Cuenta FROM " + db::quoteName(tabla) + " LIMIT 1").has_value();
    } catch (const std::exception&) {
        return false;
    }
}

bool FormularioReporte::Form_Activate() {
    // A box shown by the check gives the focus back to the dialog: that activation is not
    // checked again, nor one after the dialog unloaded.
    if (verificando_ || descargado_ || !sesion_.tdbEmpresa) return true;
    // Both questions are settled before the guard is set; a dialog that needs neither check leaves
    // here without reading the balances.
    const bool revisarSaldos = VerificarSaldos();
    const bool saldosVacios = ExigeSaldos() && TablaSaldosVacia();
    if (!revisarSaldos && !saldosVacios) return true;
    // Set before any message box can open, and cleared by Fin on every way out, exceptions
    // included. Left set, it would switch off the check for all later activations.
    verificando_ = true;
    struct Fin {
        bool& b;
        ~Fin() { b = false; }
    } fin{verificando_};
    const auto vacios = [this] {
        ui::showMessage("Archivo de Saldos vacio.", "Error", ui::Icon::Critical);
        reject();
        return false;
    };
    try {
        if (saldosVacios && SaldosVaciosPrimero()) return vacios();
        const int periodo = std::atoi(sesion_.tcMesPro.c_str());
        // With revisarSaldos false the count stays 0, so the branch below treats the balances as
        // agreeing and only the empty table matters.
        const int fuera = revisarSaldos ? gestor_->IsOkVerificandoSaldosAnual(*sesion_.tdbEmpresa, periodo, sesion_.tcAnoPro) : 0;
        const std::int64_t tipoPlan =
            gestor_->DAOExecuteReturn(*sesion_.tdbEmpresa, "SELECT Tipo_Plan FROM xCtbEmp", db::Value(std::int64_t{0})).toInt();
        // A count of 3 with plan type 0 falls through to the recovery message. The same 3 with
        // plan type 1 keeps the dialog open, unless the balance table is empty.
        if (fuera <= 0 || tipoPlan != 0) {
            if (!saldosVacios) return true;
            return vacios();
        }
        ui::showMessage(app::MensajeRecuperacion(fuera), "Error", ui::Icon::Critical);
    } catch (...) {
        // Balances that cannot be checked are not reported on: the error is shown and the
        // dialog closes.
        report::MostrarExcepcionActual();
    }
    // Reached after the recovery message and after a caught error alike.
    reject();
    return false;
}

void FormularioReporte::LlenarLista(QComboBox* combo, const grid::XArrayDB& lista, int codigo, int nombre) {
    // Signals stay blocked while the list is rebuilt, so slots tied to the combo do not run on a
    // half-filled list or on the reset to item 0.
    const QSignalBlocker bloqueo(combo);
    combo->clear();
    combo->addItem(QString(), QString());
    for (std::int32_t i = 0; i < lista.Count(1); ++i) {
        const QString c = QString::fromStdString(lista.Value(i, codigo).toText());
        const QString n = QString::fromStdString(lista.Value(i, nombre).toText());
        combo->addItem(c.trimmed() + QStringLiteral("  ") + n.trimmed(), c.trimmed());
    }
    combo->setCurrentIndex(0);
}

void FormularioReporte::EntregarAlVisor(const PreparacionReporte& p) {
    plugins::clsViewReport& v = *visor_;
    if (!p.orden.empty()) v.sSort(p.orden);
    v.crArchivo(p.archivo);
    std::int16_t n = 0;
    // The viewer receives positions counted from 0 in list order: three parameters go out as 0, 1
    // and 2, so reordering p.parametros changes which value lands where.
    for (const auto& par : p.parametros) v.Parameters1(par.nombre, par.valor, static_cast<std::int16_t>(par.tipo), n++);
    v.sWhere(p.seleccion);
    for (const auto& [alias, tabla] : p.tablas) v.Files(alias, tabla);
    if (p.orientacion == 0 || p.orientacion == 1) {
        auto* vertical = qobject_cast<QRadioButton*>(report::BuscarControl(this, "opOrientacion", 0));
        auto* horizontal = qobject_cast<QRadioButton*>(report::BuscarControl(this, "opOrientacion", 1));
        // The choice is made only when both buttons exist; a dialog without the pair is left as it
        // is.
        if (vertical && horizontal) (p.orientacion == 0 ? vertical : horizontal)->setChecked(true);
    }
}

bool FormularioReporte::LeerFechaCaja(QLineEdit* caja, std::optional<db::Date>& fecha) {
    const std::string t = db::text::trim(caja->text().toStdString());
    fecha.reset();
    // An untouched mask such as "__/__/____" returns true with fecha empty, so a caller that needs
    // a date must test fecha as well as the result.
    if (t.find_first_not_of("_/ ") == std::string::npos) return true;
    fecha = db::Date::parse(t);
    if (fecha) return true;
    app::ShowStandardMessage(8, app::NombreCampo(caja));
    caja->setFocus();
    caja->selectAll();
    return false;
}

std::string FormularioReporte::CodigoElegido(const QComboBox* combo) {
    return combo->currentData().toString().trimmed().toStdString();
}

void FormularioReporte::Mostrar() {
    setWindowModality(Qt::ApplicationModal);
    ui::modalDialogs()(*this);
}

bool FormularioReporte::event(QEvent* e) {
    const bool r = QDialog::event(e);
    // The base class handles the event first. The result can be dropped because Form_Activate has
    // already closed the dialog when it returns false.
    if (e->type() == QEvent::WindowActivate) Form_Activate();
    return r;
}

void FormularioReporte::done(int r) {
    // QDialog's accept and reject both end here. The tables go before the base class finishes the
    // dialog, so TablasTrabajo is already empty when the finished signal is sent.
    Descargar();
    QDialog::done(r);
}

void FormularioReporte::Descargar() {
    if (descargado_) return;
    // Set before the drops, so a repeated call returns at once and Form_Activate no longer checks
    // a dialog that is closing.
    descargado_ = true;
    // Each table goes on its own: one that was never built, or is already gone, is no error.
    if (sesion_.tdbWork)
        for (const std::string& t : tablas_) {
            try {
                if (sesion_.tdbWork->hasTable(t)) sesion_.tdbWork->dropTable(t);
            } catch (const std::exception&) {
            }
        }
    tablas_.clear();
}

} // namespace vorlan::common
