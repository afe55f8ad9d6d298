#pragma once
// The frame of every report plug-in's options dialog. The dialog holds the session values of
// its own run, draws its work-table names when it loads and drops those tables when it
// unloads, sets its report viewer up on its print panel, and checks on every activation that
// the balances agree with the journal before a report is built from them.
//
// A report dialog derives from FormularioReporte, builds its controls (its .ui form carries
// the print panel under the viewer's names: cmbImpresoras, Label2_0, Label2_1, txtCopias,
// UpDown1, txtDesde, txtHasta, opTodo, opIntervalo, chkSansSerif, chkIntercalar, chkArchivo,
// opOrientacion_0/_1, cmdAceptar, cmdCancelar, cmdPreliminar), calls Cargar and fills in
// PrepararReporte, which the viewer calls on Preliminar and Aceptar.
#include <QDialog>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Controles.h"
#include "ParametrosdeSesion.h"
#include "PreparacionReporte.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "ZQ0VWRPT/clsViewReport.h"
#include "clsCadenas.h"
#include "grid/XArrayDB.h"

class QComboBox;
class QLineEdit;

namespace vorlan::common {

class FormularioReporte : public QDialog, public plugins::DialogoReporte {
    Q_OBJECT
public:
    // The dialog keeps its own copy of the session values, so two report dialogs never share
    // a year, a period or a company. Its owner is the session's main window (NewHDC).
    explicit FormularioReporte(const ParametrosdeSesion& sesion);
    ~FormularioReporte() override;
    FormularioReporte(const FormularioReporte&) = delete;
    FormularioReporte& operator=(const FormularioReporte&) = delete;

    // The load, once the derived dialog's controls exist: draws `tablasTrabajo` free work-table
    // names in the work database, hands the viewer the print panel and the session values
    // (report tables in the work database, prefix "Dmm"; no password), fills the printer list
    // and reads whether the processing period has any journal line. A print control missing
    // from the dialog throws report::ErrorReporte.
    void Cargar(int tablasTrabajo);

    // The activation check, run each time the dialog becomes active: unless the period has no
    // journal line, when the balances are out of step with the journal up to the period and
    // the company's chart is of type 0, the user is told to recover the balances first and
    // the dialog closes. False when it closed the dialog.
    bool Form_Activate();

    // Shows the dialog modally over the session's main window; returns when it has closed.
    void Mostrar();

    const ParametrosdeSesion& Sesion() const { return sesion_; }
    plugins::clsViewReport& VisorReporte() { return *visor_; }
    plugins::Archivodb& GestorBases() { return *gestor_; }
    clsCadenas& Utilitario() { return cadenas_; }
    // The work-table names drawn at load, in drawing order; empty once the dialog unloaded.
    const std::vector<std::string>& TablasTrabajo() const { return tablas_; }
    // The processing period's journal-line table holds no line.
    bool PeriodoSinLineas() const { return periodoVacio_; }

    // Fills a code list from an in-memory list: an empty first item, then one item per row
    // showing the code and the name, the code as its data.
    static void LlenarLista(QComboBox* combo, const grid::XArrayDB& lista, int codigo, int nombre);
    // Hands a built report to the viewer: definition, parameter values in order, selection and
    // table bindings; with an orientation, the dialog's opOrientacion pair shows it.
    void EntregarAlVisor(const PreparacionReporte& p);
    // The code of the list's current item; empty when none.
    static std::string CodigoElegido(const QComboBox* combo);
    // A date box of the dialog, read through the program's one date parser into `fecha`: nothing
    // typed (or the mask's place-holders alone) is no date. A text that is no real date is refused
    // with standard message 8 naming the box's field, the focus back in the box: false.
    static bool LeerFechaCaja(QLineEdit* caja, std::optional<db::Date>& fecha);

protected:
    bool event(QEvent* e) override;
    // Unload: every drawn work table is dropped, also those never built.
    void done(int r) override;
    // Whether activation checks the balances: by default unless the period has no line.
    virtual bool VerificarSaldos() const { return !periodoVacio_; }
    // Whether the report is built from the year's account balances alone, so that an empty
    // national balance table closes the dialog on activation with "Archivo de Saldos vacio."
    // (after the recovery demand, which comes first).
    virtual bool ExigeSaldos() const { return false; }
    // Whether an empty balance table is told before the recovery demand, which then is not
    // made; by default it comes after it.
    virtual bool SaldosVaciosPrimero() const { return false; }

private:
    void Descargar();
    // The national account balance table of the year holds no row.
    bool TablaSaldosVacia() const;

    ParametrosdeSesion sesion_;
    std::unique_ptr<plugins::Archivodb> gestor_;
    clsCadenas cadenas_;
    std::unique_ptr<plugins::clsViewReport> visor_;
    std::vector<std::string> tablas_;
    bool periodoVacio_ = false;
    bool verificando_ = false;
    bool descargado_ = false;
};

} // namespace vorlan::common
