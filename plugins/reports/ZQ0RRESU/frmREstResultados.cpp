/*
 * Gathers the options of the statement of results, has ConstruirEstadoResultados fill the work
 * table, and then gives the viewer its report, sort, parameters and tables. The constructor
 * prepares both work tables once; each print or preview refills only the statement's rows. The
 * class-69 option is read from the settings at load and written back on closing.
 */
#include "frmREstResultados.h"

#include <QAbstractButton>
#include <QApplication>

#include "EstadoResultados.h"
#include "ListasReporte.h"
#include "OpcionesEstados.h"
#include "db/database.h"
#include "report/vinculacion.h"
#include "ui_frmREstResultados.h"

namespace vorlan::plugins {

frmREstResultados::frmREstResultados(const common::ParametrosdeSesion& sesion)
    : FormularioReporte(sesion), ui_(std::make_unique<Ui::frmREstResultados>()) {
    ui_->setupUi(this);
    estados::PonerPanelImpresion(*ui_->lugarImpresion);
    // Must precede the reads of TablasTrabajo, whose entries 0 and 1 name the tables created
    // below.
    Cargar(2);
    tablaGeneral_ = TablasTrabajo()[0];
    tablaBalance_ = TablasTrabajo()[1];
    const auto& s = Sesion();
    // Checked before the copies dereference tdb; the exception leaves the constructor, so no
    // dialog opens.
    if (!s.tdb) throw report::ErrorReporte(report::errores::Tabla, "El reporte no tiene la base de datos del sistema.");
    GestorBases().CopyStructCTB(*s.tdb, *s.tdbWork, "xCtbGeneral", tablaGeneral_, false, s.tiLongCta);
    GestorBases().CopyStructCTB(*s.tdb, *s.tdbWork, "xCtbBalance", tablaBalance_, false, s.tiLongCta);
    GestorBases().CopyFileEmpty(*s.tdb, *s.tdbWork, "xCtbBalance", tablaBalance_, false);
    common::LlenarNiveles(*ui_->cmbNiveles, "Todos los Dígitos", s.tcNiveles);
    if (ui_->cmbNiveles->count() > 1) ui_->cmbNiveles->setCurrentIndex(1);
    ui_->opMoneda_0->setChecked(true);
    ui_->chkCta69->setChecked(estados::LeerCta69());
}

frmREstResultados::~frmREstResultados() = default;

QComboBox* frmREstResultados::cmbNiveles() const { return ui_->cmbNiveles; }
QCheckBox* frmREstResultados::chkCta69() const { return ui_->chkCta69; }
QRadioButton* frmREstResultados::opMoneda(int i) const { return i == 0 ? ui_->opMoneda_0 : ui_->opMoneda_1; }

void frmREstResultados::done(int r) {
    // The flag limits the save to the first call. The option is stored whatever the result code,
    // so cancelling keeps it too.
    if (!grabado_) {
        grabado_ = true;
        estados::GrabarCta69(ui_->chkCta69->isChecked());
    }
    FormularioReporte::done(r);
}

bool frmREstResultados::PrepararReporte() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Its destructor restores the cursor on both the successful and the failing return.
    struct Flecha {
        ~Flecha() { QApplication::restoreOverrideCursor(); }
    } flecha;
    const auto& s = Sesion();
    try {
        estados::OrientacionPorPapel(*this);

        resultados::OpcionesResultados o;
        o.ano = s.tcAnoPro;
        // The month arrives as text: "04" gives 4, which fills January to March.
        o.mesProceso = std::atoi(s.tcMesPro.c_str());
        o.extranjera = ui_->opMoneda_1->isChecked();
        o.nivel = common::DatoElegido(*ui_->cmbNiveles);
        o.cta69 = ui_->chkCta69->isChecked();
        resultados::ConstruirEstadoResultados(*s.tdbEmpresa, *s.tdbWork, tablaGeneral_, o);

        auto& v = VisorReporte();
        v.LoadPrint();
        v.crArchivo("EstadodeResultados.rpt");
        // Within Grupo 1 the descending SubGrupo puts income (7) ahead of expenses (6); group 8
        // follows as Grupo 2.
        v.sSort("xCtb.Grupo, xCtb.SubGrupo DESC, xCtb.Cuenta");
        // Each form is three characters wide: level 3 gives " 3 ", level 10 gives "10 ", and no
        // level gives "Tod".
        const std::string niveles = o.nivel > 0 ? common::clsCadenas::PadLeft(std::to_string(o.nivel), 2, " ") + " " : "Tod";
        v.Parameters1("CIA", db::Value(s.tcCia), 4, 0);
        v.Parameters1("MESANO", db::Value("ESTADO DE RESULTADOS " + s.tcAnoPro), 4, 1);
        v.Parameters1("FECSYS", db::Value(s.tcFechSys), 4, 2);
        v.Parameters1("USER", db::Value(s.tpsUserName), 4, 3);
        v.Parameters1("MONEDA", db::Value(std::string(o.extranjera ? "M.Extranjera" : "M.Nacional")), 4, 4);
        v.Parameters1("NIVELES", db::Value(niveles), 4, 5);
        v.Parameters1("RUC", db::Value(s.tcRUC), 4, 6);
        v.Files("xCtb", tablaGeneral_);
        v.Files("xCtbBalance", tablaBalance_);

        // Counted from the table itself after the fill has committed; the same figure goes to the
        // table check below.
        registros_ = static_cast<std::int32_t>(
            GestorBases().DAOExecuteReturn(*s.tdbWork, "SELECT Count(*) FROM " + db::quoteName(tablaGeneral_), db::Value(std::int64_t{0})).toInt());
        GestorBases().IsFileODBCOK(s.tdbWork->path().string(), "2", tablaGeneral_, registros_);
        return true;
    } catch (...) {
        report::MostrarExcepcionActual();
        return false;
    }
}

} // namespace vorlan::plugins
