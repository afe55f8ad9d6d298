/*
 * Drives the options window from one selector row, found once in the constructor and kept in
 * fila_. An unknown code leaves fila_ null: the window still opens, without options, and
 * PrepararReporte answers that there is no report. The choices stay in the widgets until Contexto
 * gathers them, so a builder gets them as they stand at the moment of printing.
 */
#include "frmRBimonetario.h"

#include <QEvent>
#include <QScopedValueRollback>
#include <QSignalBlocker>

#include "ListasReporte.h"
#include "report/vinculacion.h"
#include "ui/messages.h"
#include "ui_frmRBimonetario.h"

namespace vorlan::plugins {

using namespace libros;

namespace {

constexpr int kTablasTrabajo = 9;

} // namespace

frmRBimonetario::frmRBimonetario(const common::ParametrosdeSesion& sesion, const std::string& tcfWrk,
                                 db::Currency tcurSaldo, std::span<const FilaSelector> tabla)
    : FormularioReporte(sesion), ui_(std::make_unique<Ui::frmRBimonetario>()),
      fila_(BuscarSelector(sesion.tiReporte, tabla)), iReporte_(sesion.tiReporte),
      tablas_(InitLegalBookTableNames(sesion)), tcfWrk_(tcfWrk), tcurSaldo_(tcurSaldo) {
    // Creates the widgets, so it must come before any use of ui_ members.
    ui_->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    Cargar(kTablasTrabajo);
    if (fila_) setWindowTitle(QString::fromUtf8(fila_->titulo));
    // The currency the caller's code asks for (the foreign-currency bank account, the summary
    // and the related-party formats) is the one shown; activation leaves it as chosen.
    (fila_ && fila_->extranjera ? ui_->opMoneda_1 : ui_->opMoneda_0)->setChecked(true);
    if (iReporte_ == 7010) ui_->opOrientacion_0->setChecked(true);
    connect(ui_->cmdConfigurar, &QPushButton::clicked, this, [this] { cmdConfigurar_Click(); });
    MostrarOpciones();
}

// Defined here because the unique_ptr needs the complete Ui class to delete it, and the header
// only declares that class.
frmRBimonetario::~frmRBimonetario() = default;

bool frmRBimonetario::VerificarSaldos() const {
    return iReporte_ != 1011 && iReporte_ != 1012 && FormularioReporte::VerificarSaldos();
}

bool frmRBimonetario::event(QEvent* e) {
    const bool r = FormularioReporte::event(e);
    if (e->type() == QEvent::WindowActivate && isVisible()) MostrarOpciones();
    return r;
}

void frmRBimonetario::MostrarOpciones() {
    // Without a row all four options are hidden and the method returns below, before fila_ is
    // dereferenced for the level string.
    const unsigned o = fila_ ? fila_->opciones : SinOpciones;
    ui_->frmNiveles->setVisible(o & ConNiveles);
    ui_->chkSunat->setVisible(o & ConSunat);
    ui_->chkLibro->setVisible(o & ConLibro);
    ui_->cmdConfigurar->setVisible(o & ConConfigurar);
    if (!(o & ConNiveles)) return;
    const auto& s = Sesion();
    const std::string& niveles = fila_->niveles == ListaNiveles::Ingresos  ? s.tcNivelesIngresos
                                 : fila_->niveles == ListaNiveles::Egresos ? s.tcNivelesEgresos
                                                                           : s.tcNiveles;
    QComboBox& lista = *ui_->cmbNiveles;
    // Emptying and refilling the list would otherwise signal changes of choice the user did not
    // make.
    const QSignalBlocker bloqueo(&lista);
    // Read before clear() loses it. If level 3 was chosen and is still listed it is chosen again;
    // if not, findData gives -1 and the first item is taken.
    const int elegido = common::DatoElegido(lista);
    lista.clear();
    // One item per level, without the shared list's leading "every level" item.
    common::LlenarNiveles(lista, {}, niveles);
    lista.removeItem(0);
    const int i = lista.findData(elegido);
    lista.setCurrentIndex(i >= 0 ? i : 0);
}

void frmRBimonetario::cmdConfigurar_Click() {
    if (configurando_) return;
    // The configuration window runs modally, so a second click could arrive while it is open; the
    // flag turns that away and is restored even when an exception leaves the block.
    const QScopedValueRollback<bool> enCurso(configurando_, true);
    try {
        switch (iReporte_) {
        case 30316: MostrarConfiguraCapital(Sesion(), this); break;
        case 30319: MostrarConfiguracionPatrimonio(Sesion(), this); break;
        case 3038:
        case 3039: MostrarConfiguraLibros(Sesion(), iReporte_, this); break;
        default: break;
        }
    } catch (...) {
        // An exception must not leave a slot and pass through Qt's event loop, so it is shown
        // here.
        report::MostrarExcepcionActual();
    }
}

ContextoLibro frmRBimonetario::Contexto() {
    ContextoLibro c{.sesion = Sesion(), .gestor = GestorBases(), .tablas = tablas_};
    const auto& t = TablasTrabajo();
    // Bounded by both sizes, so neither list is overrun if their lengths differ.
    for (std::size_t i = 0; i < c.trabajo.size() && i < t.size(); ++i) c.trabajo[i] = t[i];
    c.extranjera = ui_->opMoneda_1->isChecked();
    c.sunat = ui_->chkSunat->isChecked();
    c.libro = ui_->chkLibro->isChecked();
    // 0 stands for no level limit: ParametrosPresupuesto adds its selection only above 0, so level
    // 2 gives "{Pr.Longitud} <= 2".
    c.nivel = fila_ && (fila_->opciones & ConNiveles) ? common::DatoElegido(*ui_->cmbNiveles) : 0;
    c.cuenta = Sesion().tcCuenta;
    c.conciliacion = tcfWrk_;
    c.saldo = tcurSaldo_;
    return c;
}

bool frmRBimonetario::PrepararReporte() {
    common::RelojDeArena reloj;
    ui_->opOrientacion_0->setChecked(true);
    clsViewReport& v = VisorReporte();
    v.sFilePrefix("Dmm");
    const auto sinReporte = [] {
        ui::showMessage("No existe configuración del Reporte...", "Error", ui::Icon::Critical);
        return false;
    };
    if (!fila_) return sinReporte();
    // Taken once, so the builder, the file name and the database are settled from the same
    // options.
    const ContextoLibro c = Contexto();
    std::optional<Preparacion> p;
    try {
        p = fila_->construir(c, iReporte_);
    } catch (...) {
        // The builder's work tables were rolled back: nothing half built is printed.
        report::MostrarExcepcionActual();
        return false;
    }
    // An empty answer means the code has no report; a failed build has already left through the
    // catch.
    if (!p) return sinReporte();
    // What the builder set wins, and the row fills the gaps. The budgets bring their own file and
    // orientation 0, so both stay; a builder that leaves the orientation negative gets 0 for a
    // portrait row and 1 for others, such as 3038.
    if (p->archivo.empty()) p->archivo = DefinicionReporte(*fila_, c.sunat, c.libro);
    if (p->orientacion < 0) p->orientacion = fila_->vertical ? 0 : 1;
    v.sFilePrefix(DatosReporte(*fila_, c.libro));
    v.LoadPrint();
    EntregarAlVisor(*p);
    return true;
}

} // namespace vorlan::plugins
