/*
 * Runs the common life of a query window: its row is bound on construction, activation tests for
 * data and for balances, then sets the main window's commands, and deactivation and unload turn
 * them back. Activation arrives from the MDI area, the unload from the window's Close event, and
 * range keys and focus changes from the same event filter, which leads to ValidarFiltro. Flags for
 * closing, checking and unloaded keep nested events from repeating a step. Free functions supply
 * the row table, date reading, balance check, viewer setup and the register windows' unload.
 */
#include "MarcoConsulta.h"
#include "BuscarenVista.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <optional>
#include <QWidget>
#include <stdexcept>

#include "ZQ0ARCDB/Archivodb.h"
#include "ZQ0VWWIN/clsViewWin.h"
#include "clsCadenas.h"
#include "common/Formularios.h"
#include "common/clsStack.h"
#include "db/date.h"
#include "db/text.h"
#include "host/Anfitrion.h"
#include "host/Herramientas.h"
#include "listgrid/Aperturas.h"
#include "Mensajes.h"
#include "session/Sesion.h"
#include "shell/database/TablasEmpresa.h"
#include "ui/messages.h"

namespace vorlan::queries {

namespace {

using common::clsCadenas;
using V = Verificacion;
using app::BuscarCampoAyuda;
using app::MsgError;
using app::ShowStandardMessage;
using D = Desactivacion;

// Shared by the three current-account rows of the table; Form_Activate may append the window's
// QueConfigurar line to it.
constexpr const char* kSinCtaCte = "Ninguna Cuenta del Plan de Cuentas tiene Cuenta Corriente.";
// ValidarFiltro pads a typed code to this width before looking it up, because the query matches
// Auxiliar by equality: "123" gets eight fill characters.
constexpr int kAnchoAuxiliar = 11;
constexpr std::size_t kColumnaGrupos = 8;   // the refresh flag the groups table sets

std::string texto(const QString& q) { return q.toStdString(); }

} // namespace

// Three forms count as empty: no text, the bare mask, and separators alone. With an input mask
// text() leaves out the blanks, so an untouched box can give "//", which is empty once the slashes
// are removed. A partly typed "12/__/____" is not empty here; FechaDeCaja has to judge it.
bool FechaVacia(const QLineEdit* caja) {
    const QString t = caja->displayText().trimmed();
    return t.isEmpty() || t == QLatin1String("__/__/____") || caja->text().remove(QLatin1Char('/')).trimmed().isEmpty();
}

// Surrounding blanks are trimmed before parsing. The caller has to test the optional before
// comparing, as ValidarFiltro does for both ends of a range.
std::optional<db::Date> FechaDeCaja(const QLineEdit* caja) { return db::Date::parse(db::text::trim(texto(caja->text()))); }

// Built once on first use and kept for the life of the program, so the row addresses given out by
// FilaMarcoDe and the reference held by each MarcoConsulta stay valid. The fields are positional:
// a new one must be placed at the same position in every row. As an example, filaRefresco 3 in the
// first row makes Form_Activate test TablasModificadas[3][8].
const std::vector<FilaMarco>& TablaMarco() {
    // ventana, check, rights, grid on, close tools, deactivation, nothing to list, tested first,
    // refresh row, ranges, heading title, drops its tables
    static const std::vector<FilaMarco> tabla{
        {"ConsultaEstadodeCuentaxAuxiliar", V::AlActivar, 59, false, true, D::Completa, kSinCtaCte, false, 3, true,
         "CUENTA CORRIENTE A ", true},
        {"ConsultaEstadodeCuentaxCuenta", V::AlActivar, 58, false, true, D::Completa, kSinCtaCte, false, 4, true,
         "CUENTA CORRIENTE A ", true},
        {"MovimientosBancos", V::AlActivar, 27, false, true, D::Completa,
         "No se han ingresado Bancos en el menú de Actualización.", false, -1, true, "MOVIMIENTO DE CAJA Y BANCOS A ",
         true},
        {"Rangos", V::Ninguna, -1, false, false, D::Ninguna, nullptr, false, -1, true, nullptr, false},
        {"ConciliacionBancaria", V::AlActivar, 15, true, false, D::Ninguna, "Archivo de Bancos vacio.", false, -1, false,
         nullptr, true},
        {"ActualizacionDocumentos", V::AlActivar, 5, false, true, D::SoloCierre, nullptr, false, -1, false, nullptr, true},
        {"ConsultaResumendeCtaCte", V::Ninguna, 58, false, true, D::Completa, kSinCtaCte, false, -1, false, nullptr, true},
        {"fSheet", V::AlCargar, -1, false, false, D::Ninguna, nullptr, false, -1, false, nullptr, false},
        {"ConsultaFondoFijo", V::Ninguna, 61, false, true, D::SoloCierre, "Archivo de Transacciones vacio.", true, -1,
         false, nullptr, false},
        {"SumasporCuenta", V::AlActivar, 61, false, true, D::SoloCierre, "Archivo de Saldos vacio.", false, -1, false,
         nullptr, false},
        {"ConsultaAnalisisdeAuxiliares", V::AlActivar, 60, false, true, D::SoloCierre, nullptr, false, -1, false, nullptr,
         false},
        {"ConsultaAnalisisdeCuenta", V::Ninguna, 61, false, true, D::SoloCierre, nullptr, false, -1, false, nullptr, false},
        {"ConsultaRegistrodeVentas", V::Ninguna, 61, false, true, D::SoloCierre, "Archivo de Transacciones vacio.", true,
         -1, false, nullptr, false},
        {"ConsultaRegistrodeCompras", V::Ninguna, 61, false, true, D::SoloCierre, "Archivo de Transacciones vacio.", true,
         -1, false, nullptr, false},
        // The electronic-book windows: the balances checked once at load, their work tables dropped.
        {"CfgyConsultaRegCompras81", V::AlCargar, 61, false, true, D::SoloCierre, "Archivo de Transacciones vacio.", true,
         -1, false, nullptr, true},
        {"CfgyConsultaRegCompras82", V::AlCargar, 61, false, true, D::SoloCierre, "Archivo de Transacciones vacio.", true,
         -1, false, nullptr, true},
        {"CfgyConsultaRegCompras83", V::AlCargar, 61, false, true, D::SoloCierre, "Archivo de Transacciones vacio.", true,
         -1, false, nullptr, true},
        {"CfgyConsultaRegVentas141", V::AlCargar, 61, false, true, D::SoloCierre, "Archivo de Transacciones vacio.", true,
         -1, false, nullptr, true},
        {"CfgyConsultaRegVentas142", V::AlCargar, 61, false, true, D::SoloCierre, "Archivo de Transacciones vacio.", true,
         -1, false, nullptr, true},
        {"CfgyConsultaDiario51", V::AlCargar, 61, false, true, D::SoloCierre, "Archivo de Transacciones vacio.", true,
         -1, false, nullptr, true},
    };
    return tabla;
}

// Compares contents exactly, including case, and takes the first match; a duplicate name further
// down the table would never be reached. The pointer refers into the static table and is not to be
// freed.
const FilaMarco* FilaMarcoDe(std::string_view ventana) {
    for (const FilaMarco& f : TablaMarco())
        if (ventana == f.ventana) return &f;
    return nullptr;
}

// The plan type is tested first, so a company with another plan type needs no database manager.
// After that a missing manager throws, and so does a MesProceso that std::stoi cannot read.
// Form_Activate catches these for windows that check on activation; VerificarAlCargar lets them
// through to its caller.
int PeriodoPorRecuperar(shell::Sesion& s) {
    if (s.TipoPlan != 0) return 0;
    if (!s.GestorBases) throw std::logic_error("Sin gestor de bases de datos");
    const int mes = std::stoi(s.MesProceso);
    return s.GestorBases->IsOkVerificandoSaldosAnual(s.BaseEmpresa, mes, s.AnoProceso);
}

void PrepararVisor(plugins::clsViewWin& visor, QWidget* ventana, shell::Sesion& s, const std::string& archivo) {
    visor.Formato(ventana);
    visor.LocalizacionExe(s.CarpetaInstalacion);
    visor.LocalizacionData(s.CarpetaDatos);
    visor.tcEmpPro(s.CodigoEmpresa);
    visor.tcMesPro(s.MesProceso);
    visor.tcAnoPro(s.AnoProceso);
    visor.sFilePrefix("Dmm");
    // The two databases are handed over by address, so the session has to outlive any use the
    // viewer makes of them.
    visor.tdb(&s.BaseSistemaLocal);
    visor.tdbWrk(&s.BaseTrabajo);
    visor.tpsUserName(s.UsuarioActual);
    visor.crArchivo(archivo);
}

// The window needs its object name before this runs, since the row is looked up in the initializer
// list and a missing row throws before any filter or connection is installed. The window becomes
// the QObject parent, which ties the frame's life to it when the frame is allocated on its own.
MarcoConsulta::MarcoConsulta(QWidget& ventana, shell::Sesion& s, app::Anfitrion* anfitrion,
                             shell::TablaVentanas* tabla)
    : QObject(&ventana), ventana_(ventana), s_(s), anfitrion_(anfitrion), tabla_(tabla),
      fila_([&]() -> const FilaMarco& {
          const FilaMarco* f = FilaMarcoDe(texto(ventana.objectName()));
          if (!f) throw std::logic_error("Ventana sin fila en el marco de consultas: " + texto(ventana.objectName()));
          return *f;
      }()) {
    // This filter catches the window's Close event; those of the range controls are added later by
    // ConectarRangos.
    ventana_.installEventFilter(this);
    if (anfitrion_ && anfitrion_->mdi())
        connect(anfitrion_->mdi(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
            // Qt also signals a null subwindow when the MDI area loses its active one, and that
            // counts as leaving. The activa_ test keeps windows that were not the active one from
            // switching the commands off when others change places.
            if (sub && sub->widget() == &ventana_) Form_Activate();
            else if (activa_) Form_Deactivate();
        });
    // The default search is only a member value, so it can be replaced after construction;
    // BuscarAuxiliar reads it at each call.
    Buscador = [this](const std::string& caption, const std::string& consulta) {
        return app::BuscarEnArchivo(s_, caption, "Busquedas.grx", "Proveedores", consulta, "", "Nombre", "Auxiliar",
                                    s_.ConexionesADO[shell::kConexionEmpresa].get());
    };
}

MarcoConsulta::~MarcoConsulta() = default;

// A window whose row says AlCargar has to call this before its first activation: periodoGuardado_
// starts at 0, which Form_Activate reads as balances in agreement. Later activations reuse the
// stored number without reading the balances again.
int MarcoConsulta::VerificarAlCargar() {
    periodoGuardado_ = PeriodoPorRecuperar(s_);
    return periodoGuardado_;
}

// cerrando_ is set at once, although the close itself is queued, so that activations arriving in
// between return false and focus changes are no longer validated.
void MarcoConsulta::cerrar() {
    cerrando_ = true;
    activa_ = false;
    // The close runs once the event that asked for it is over.
    QMetaObject::invokeMethod(
        &ventana_,
        [w = QPointer<QWidget>(&ventana_)] {
            // The window may have been destroyed before the queued call runs. When it sits in an
            // MDI subwindow the frame around it is closed, so that no empty frame stays behind.
            if (!w) return;
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) sub->close();
            else w->close();
        },
        Qt::QueuedConnection);
}

// The order is: early nothing-to-list test, balance check, command states, late nothing-to-list
// test, category refresh. Each refusal shows its message, calls cerrar and returns false. A nested
// call during a running check returns true, because the outer call still decides the result.
bool MarcoConsulta::Form_Activate() {
    // A box shown here gives the focus back to the window: that activation is not handled again.
    if (verificando_ || cerrando_ || descargado_) return !cerrando_;
    const QScopedValueRollback<bool> enCurso(verificando_, true);
    // Evaluated once and used at both places below, so SinDatos is asked a single time per
    // activation. A row without a message, or a window that sets no SinDatos, never counts as
    // empty. It also guarantees that the message pointer is not null when the lambda below builds
    // its string.
    const bool vacio = fila_.mensajeVacio && SinDatos && SinDatos();
    const auto mensajeVacio = [this] {
        std::string m = fila_.mensajeVacio;
        if (QueConfigurar)
            if (const std::string q = QueConfigurar(); !q.empty()) m += "\n" + q;
        return m;
    };
    // With vacioAntes the window closes before the balances are read and before any command
    // changes.
    if (vacio && fila_.vacioAntes) {
        MsgError(mensajeVacio());
        cerrar();
        return false;
    }
    // Stays 0 for rows with Verificacion::Ninguna, which therefore pass the test below without a
    // check.
    int periodo = 0;
    try {
        if (fila_.verificacion == V::AlActivar) periodo = PeriodoPorRecuperar(s_);
        else if (fila_.verificacion == V::AlCargar) periodo = periodoGuardado_;
    } catch (const std::exception& e) {
        // Balances that cannot be checked are not reported on.
        MsgError(e.what());
        cerrar();
        return false;
    }
    // The number is the period to recover: 3 names period 3 in the message, while 0 lets the
    // window go on.
    if (periodo >= 1) {
        ui::showMessage(MensajeRecuperacion(periodo), "Error", ui::Icon::Critical);
        cerrar();
        return false;
    }
    activa_ = true;
    if (anfitrion_ && tabla_) {
        app::Herramientas& h = anfitrion_->herramientas();
        // Rows with rights -1 and no active grid match neither branch and leave the menus as they
        // are.
        if (fila_.grillaActiva) {
            shell::EstadoMenuGrilla(s_, h, *tabla_, fila_.opcionDerechos, true);
            shell::EstadoMenuEdicion(s_, h, *tabla_, fila_.opcionDerechos, false);
            shell::EstadoMenuProceso(s_, h, false);
        } else if (fila_.opcionDerechos >= 0) {
            shell::EstadoMenuProceso(s_, h, false);
            shell::EstadoMenuEdicion(s_, h, *tabla_, fila_.opcionDerechos, false);
            shell::EstadoMenuGrilla(s_, h, *tabla_, fila_.opcionDerechos, false);
        }
        if (fila_.herramientasCierre) {
            h.setEnabled("arClose", true);
            h.setEnabled("arCloseAll", true);
        }
    }
    // Here the commands have already been switched; Form_Unload turns the process menus back when
    // the queued close arrives.
    if (vacio) {
        MsgError(mensajeVacio());
        cerrar();
        return false;
    }
    // The flag is tested on activation because the groups table can change while this window is in
    // the background. It is cleared after the reload, so an exception from RefrescarCategorias
    // leaves it set for the next activation.
    if (fila_.filaRefresco >= 0) {
        auto& flag = s_.TablasModificadas[static_cast<std::size_t>(fila_.filaRefresco)][kColumnaGrupos];
        if (flag != 0) {
            if (RefrescarCategorias) RefrescarCategorias();
            flag = 0;
        }
    }
    return true;
}

// activa_ is cleared even without a main window. Completa does both steps: process menus on and
// close tools off; SoloCierre does only the second.
void MarcoConsulta::Form_Deactivate() {
    activa_ = false;
    if (!anfitrion_) return;
    app::Herramientas& h = anfitrion_->herramientas();
    if (fila_.desactivacion == D::Completa) shell::EstadoMenuProceso(s_, h, true);
    if (fila_.desactivacion != D::Ninguna) {
        h.setEnabled("arClose", false);
        h.setEnabled("arCloseAll", false);
    }
}

// The flag is raised before any work, so a direct call followed by the Close event cleans up only
// once.
void MarcoConsulta::Form_Unload() {
    if (descargado_) return;
    descargado_ = true;
    activa_ = false;
    // Each table has its own try, so one that cannot be dropped does not keep the rest. A closed
    // work database skips the loop.
    if (fila_.soltarTablas && s_.BaseTrabajo.isOpen())
        for (const std::string& t : TablasTrabajo) {
            try {
                if (s_.BaseTrabajo.hasTable(t)) s_.BaseTrabajo.dropTable(t);
            } catch (const std::exception&) {
            }
        }
    // Rows such as "Rangos" and "fSheet", with neither rights nor close tools, skip this, since
    // their activation did not touch the process menus.
    if (anfitrion_ && (fila_.opcionDerechos >= 0 || fila_.herramientasCierre)) {
        try {
            shell::EstadoMenuProceso(s_, anfitrion_->herramientas(), true);
        } catch (const std::exception&) {
        }
    }
}

// Returning true consumes the event; returning false passes it on. Close is only observed, so the
// window still handles it itself after Form_Unload has run.
bool MarcoConsulta::eventFilter(QObject* o, QEvent* e) {
    if (o == &ventana_) {
        if (e->type() == QEvent::Close) Form_Unload();
        return false;
    }
    auto* w = qobject_cast<QWidget*>(o);
    if (!w) return false;
    const QString n = w->objectName();
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The key is consumed whether or not the value is accepted. A refused code has already got
        // the focus back through rechazar; an accepted one sends it to the next control.
        if ((n == QLatin1String("cmbPlan1") || n == QLatin1String("cmbPlan2")) &&
            (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            if (!ValidarFiltro(w)) return true;
            QWidget* siguiente = n == QLatin1String("cmbPlan1") ? control<QWidget>("cmbPlan2") : control<QWidget>("txtFechaInicial");
            // From the first combo the focus moves only if the second is visible as well as
            // enabled; for the date box being enabled is enough.
            if (siguiente && siguiente->isEnabled() && (n != QLatin1String("cmbPlan1") || siguiente->isVisible()))
                siguiente->setFocus();
            return true;
        }
        // These two characters open the search instead of being typed into the box, so a code
        // cannot contain them by keyboard entry.
        if ((n == QLatin1String("txtAuxiliarInicial") || n == QLatin1String("txtAuxiliarFinal")) &&
            (k->text() == QLatin1String("k") || k->text() == QLatin1String("+"))) {
            BuscarAuxiliar(n == QLatin1String("txtAuxiliarInicial"));
            return true;
        }
    } else if (e->type() == QEvent::FocusOut && !cerrando_ && !validandoSalida_) {
        // Two boxes refusing their values would otherwise send the focus back and forth for ever.
        const QScopedValueRollback<bool> validando(validandoSalida_, true);
        // The copy comes before the validation, so the end box receives the text as typed and is
        // padded only when it is validated itself. It replaces whatever the end box held; an empty
        // start box copies nothing.
        if (n == QLatin1String("txtAuxiliarInicial")) {
            auto* t = qobject_cast<QLineEdit*>(w);
            if (t && !t->text().isEmpty())
                if (auto* f = control<QLineEdit>("txtAuxiliarFinal")) f->setText(t->text());
        }
        if (n == QLatin1String("txtAuxiliarInicial") || n == QLatin1String("txtAuxiliarFinal")) ValidarFiltro(w);
        // Leaving a combo does not validate it; only the account name beside an emptied one is
        // cleared.
        if (n == QLatin1String("cmbPlan1") || n == QLatin1String("cmbPlan2")) {
            auto* c = qobject_cast<QComboBox*>(w);
            if (c && c->currentText().trimmed().isEmpty())
                if (auto* l = control<QLabel>(n == QLatin1String("cmbPlan1") ? "lblPlan_0" : "lblPlan_1")) l->clear();
        }
    }
    return false;
}

// Searches all descendants of the window and gives null when no child has that name or it is of
// another type. Callers test for null because windows carry different sets of controls.
template <class T> T* MarcoConsulta::control(const char* nombre) const {
    return ventana_.findChild<T*>(QString::fromLatin1(nombre));
}

// A second call would connect the signals again and run the search twice for each click.
void MarcoConsulta::ConectarRangos() {
    for (const char* n : {"cmbPlan1", "cmbPlan2", "txtAuxiliarInicial", "txtAuxiliarFinal"})
        if (auto* w = control<QWidget>(n)) w->installEventFilter(this);
    for (int lado : {0, 1}) {
        auto* c = control<QComboBox>(lado == 0 ? "cmbPlan1" : "cmbPlan2");
        if (!c) continue;
        connect(c, &QComboBox::currentIndexChanged, this, [this, lado](int i) {
            // The list is read when the signal fires, so the window may fill or replace it after
            // connecting. The index test covers -1, which Qt sends when no row is current, and
            // rows without a name column.
            const auto& lista = lado == 0 ? ListaCuentas1 : ListaCuentas2;
            auto* l = control<QLabel>(lado == 0 ? "lblPlan_0" : "lblPlan_1");
            if (l && i >= 0 && static_cast<std::size_t>(i) < lista.size() && lista[static_cast<std::size_t>(i)].size() > 1)
                l->setText(lista[static_cast<std::size_t>(i)][1]);
        });
    }
    if (auto* b = control<QPushButton>("cmdSearchInicial")) connect(b, &QPushButton::clicked, this, [this] { BuscarAuxiliar(true); });
    if (auto* b = control<QPushButton>("cmdSearchFinal")) connect(b, &QPushButton::clicked, this, [this] { BuscarAuxiliar(false); });
}

// An unset Buscador behaves like a cancelled search: the empty code clears both the box and its
// name label, and the focus stays in the box.
void MarcoConsulta::BuscarAuxiliar(bool inicial) {
    auto* caja = control<QLineEdit>(inicial ? "txtAuxiliarInicial" : "txtAuxiliarFinal");
    if (!caja) return;
    // The range dialog of the pending documents searches its end box among the suppliers.
    const std::string caption = !inicial && std::string_view(fila_.ventana) == "Rangos" ? "Proveedores" : "Auxiliares";
    const std::string consulta = "SELECT Auxiliar, Nombre, RUC From " + s_.ArchivosEmpresa[shell::tabla::Au];
    const std::string codigo = Buscador ? Buscador(caption, consulta) : std::string();
    caja->setText(QString::fromStdString(codigo));
    if (!codigo.empty()) {
        ValidarFiltro(caja);
        if (inicial)
            if (auto* f = control<QWidget>("txtAuxiliarFinal")) f->setFocus();
    } else {
        if (auto* l = control<QLabel>(inicial ? "lblLabel_0" : "lblLabel_1")) l->clear();
        caja->setFocus();
    }
}

// The message comes first because a message box takes the focus. The first tab page is then
// brought up before the focus is set, so that the refused control can be seen. `estandar` shows
// standard message 1 and ignores `texto`.
void MarcoConsulta::rechazar(QWidget* control, const std::string& texto, bool estandar) {
    if (estandar) ShowStandardMessage(1);
    else ui::showMessage(texto, "Error", ui::Icon::Critical);
    if (auto* tab = this->control<QTabWidget>("vsIndexTab1")) tab->setCurrentIndex(0);
    if (control) control->setFocus();
}

// Returns true for a null control, an unknown name or a control of another type, so callers can
// pass anything. On refusal the message has been shown and the focus placed. Accepted account and
// auxiliary codes are also rewritten in padded form.
bool MarcoConsulta::ValidarFiltro(QWidget* control) {
    if (!control) return true;
    const std::string n = texto(control->objectName());
    // Read at each call, since the account length belongs to the session's NivelesCuenta.
    const int largo = s_.NivelesCuenta.LongitudCuenta;
    // A control is checked by its name only when it is of the kind that name stands for.
    if (n == "cmbPlan1" || n == "cmbPlan2") {
        auto* c = qobject_cast<QComboBox*>(control);
        if (!c) return true;
        const bool inicial = n == "cmbPlan1";
        const std::string codigo = db::text::trim(texto(c->currentText()));
        bool valido = !codigo.empty();
        if (!valido) rechazar(control, "", true);
        if (valido && !inicial) {
            const auto* c1 = this->control<QComboBox>("cmbPlan1");
            const std::string inicio = c1 ? clsCadenas::PadRight(db::text::rtrim(texto(c1->currentText())), largo) : "";
            // Both codes are padded to the account length and compared as text, not as numbers:
            // start "20" with end "104" is refused because "2" sorts after "1". Equal codes pass,
            // and so does a window without a start combo.
            if (inicio > clsCadenas::PadRight(codigo, largo)) {
                rechazar(control, mensaje::kCuentaFinal, false);
                valido = false;
            }
        }
        // In every case the code is filled out to the account length and named.
        const QString nombre = BuscarCampoAyuda(inicial ? ListaCuentas1 : ListaCuentas2, c,
                                                QString::fromStdString(codigo), 0, 1);
        c->setEditText(QString::fromStdString(clsCadenas::PadRight(codigo, largo)));
        if (auto* l = this->control<QLabel>(inicial ? "lblPlan_0" : "lblPlan_1")) l->setText(nombre);
        return valido;
    }
    if (n == "txtAuxiliarInicial" || n == "txtAuxiliarFinal") {
        auto* t = qobject_cast<QLineEdit*>(control);
        if (!t) return true;
        auto* panel = this->control<QLabel>(n == "txtAuxiliarInicial" ? "lblLabel_0" : "lblLabel_1");
        // An empty auxiliary is accepted without a query, and the name of an earlier code is
        // removed.
        if (t->text().isEmpty()) {
            if (panel) panel->clear();
            return true;
        }
        const std::string codigo = clsCadenas::PadRight(texto(t->text()), kAnchoAuxiliar);
        t->setText(QString::fromStdString(codigo));
        std::string nombre;
        // The typed code is bound as a parameter, so quotes in it are plain data; only the table
        // name is joined into the statement. No row or a null name leaves `nombre` empty, and the
        // code is refused below.
        const auto v = s_.BaseEmpresa.scalar(
            "SELECT Nombre FROM " + db::quoteName(s_.ArchivosEmpresa[shell::tabla::Au]) + " WHERE Auxiliar = ?1",
            {db::Value(codigo)});
        if (v && !v->isNull()) nombre = v->toText();
        if (panel) panel->setText(QString::fromStdString(nombre));
        if (nombre.empty()) {
            rechazar(control, mensaje::kAuxiliar, false);
            return false;
        }
        return true;
    }
    // The start date is checked together with the end date, when the end box is validated; passing
    // the start box itself checks nothing. A window without a start box has only its end date
    // checked.
    if (n == "txtFechaFinal") {
        auto* f1 = this->control<QLineEdit>("txtFechaInicial");
        auto* f2 = qobject_cast<QLineEdit*>(control);
        if (!f2) return true;
        if ((f1 && FechaVacia(f1)) || FechaVacia(f2)) {
            rechazar(control, mensaje::kFechaVacia, false);
            return false;
        }
        // A box that holds no real date ("31/02/2024") is refused by name, never compared as text.
        const auto leer = [&](QLineEdit* caja, const char* nombre) -> std::optional<db::Date> {
            if (!caja) return std::nullopt;
            auto d = FechaDeCaja(caja);
            if (!d) {
                ShowStandardMessage(8, nombre);
                if (auto* tab = this->control<QTabWidget>("vsIndexTab1")) tab->setCurrentIndex(0);
                caja->setFocus();
            }
            return d;
        };
        // The start date is read first, and a failure returns at once, so the user sees one
        // message and the focus stays in the first wrong box.
        const auto d1 = f1 ? leer(f1, "Fecha Inicial") : std::optional<db::Date>();
        if (f1 && !d1) return false;
        const auto d2 = leer(f2, "Fecha Final");
        if (!d2) return false;
        // Compared as dates: 01/02/2024 to 15/01/2024 is refused, although as text "01" sorts
        // before "15". The same day in both boxes passes.
        if (d1 && *d1 > *d2) {
            rechazar(control, mensaje::kFechaFinal, false);
            return false;
        }
        return true;
    }
    if (n == "txtDocumentoInicial") {
        auto* d1 = qobject_cast<QLineEdit*>(control);
        if (!d1) return true;
        auto* d2 = this->control<QLineEdit>("txtDocumentoFinal");
        // Compared as text without padding: start "0010" with end "0009" is refused, equal numbers
        // pass. Without an end box there is nothing to compare.
        if (d2 && texto(d2->text()) < texto(d1->text())) {
            rechazar(control, mensaje::kDocumentoFinal, false);
            return false;
        }
        return true;
    }
    return true;
}

// MesProceso "03" becomes 3 and NombreMes is asked for index 2, as it counts from zero. MESANO is
// then the row's title, the month in capitals, a blank and the year; a row without title gives
// month and year alone. A MesProceso that is not a number throws.
std::vector<std::pair<std::string, std::string>> MarcoConsulta::FormulasCabecera() const {
    const std::string titulo = fila_.tituloCabecera ? fila_.tituloCabecera : "";
    const int periodo = std::stoi(s_.MesProceso);
    return {{"CIA", s_.NombreEmpresa},
            {"MESANO", titulo + db::text::upper(clsCadenas::NombreMes(periodo - 1)) + " " + s_.AnoProceso},
            {"NOMBRE", DescripcionOrden},
            {"SUBTITULO", DescripcionRangos},
            {"RUC", s_.RucEmpresa},
            {"USER", s_.UsuarioActual}};
}

void MarcoConsulta::CabeceraReporte(plugins::clsViewWin& visor) const {
    std::int16_t posicion = 0;
    // The position follows the order of the pairs, from 0 for CIA to 5 for USER, so reordering
    // FormulasCabecera also changes the positions.
    for (const auto& [formula, valor] : FormulasCabecera()) visor.Parameters1(formula, db::Value(valor), 4, posicion++);
}

// The blocks are separate so that an exception in one ends only that block. The caller passes its
// own flag by reference, which makes a repeated call skip the pop.
void DescargarVentanaRegistro(shell::Sesion& s, app::Herramientas* h, bool& enPila, const QWidget* ventana) {
    try {
        if (h) h->setEnabled("edBuscar", false);
    } catch (...) {
    }
    try {
        // A null stack counts as empty. The mark does not need a main window, only the menu change
        // does.
        if (!s.PilaCursor[1] || s.PilaCursor[1]->StackCount() == 0) {
            shell::MarcarTablaModificada(s, 5, 0);
            if (h) shell::EstadoMenuProceso(s, *h, true);
        }
    } catch (...) {
    }
    try {
        // Only a window that is still on the stack pops, otherwise it would remove another
        // window's entry. The flag is cleared right after the pop, and the close commands stay on
        // while entries remain.
        if (enPila && s.PilaCursor[2]) {
            s.PilaCursor[2]->Pop();
            enPila = false;
            if (h && s.PilaCursor[2]->StackCount() == 0) {
                h->setEnabled("arClose", false);
                h->setEnabled("arCloseAll", false);
            }
        }
        if (h) {
            h->setEnabled("edSeleccionar", false);
            h->setEnabled("prImprimir", false);
        }
    } catch (...) {
    }
    // The dialog may be serving another window, so it is closed only when its Formato is this one.
    if (auto* d = app::DialogoBuscarenVista(); d && d->Formato() == ventana) d->close();
}

} // namespace vorlan::queries
