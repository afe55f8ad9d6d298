#pragma once
// ZQ0VWRPT: the report viewer that every report dialog uses for its printing side. The dialog
// creates one clsViewReport when it loads, hands it the session values and its print
// controls, and calls ClearPrint. On Preview or Print the viewer asks the dialog to prepare
// the report (DialogoReporte::PrepararReporte), then previews it in ViewReport, prints it or
// exports it. Every value of a run belongs to the instance: two dialogs never share a run.
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QRadioButton>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "Plugins.h"
#include "db/value.h"
#include "report/salida.h"
#include "report/vinculacion.h"


namespace vorlan::db {
class Database;
}
namespace vorlan::common {
class ConexionADO;
}

namespace vorlan::plugins {

// What a report dialog offers the viewer beside its controls: the preparation of a run. It
// builds the work tables and sets crArchivo, Files, Parameters1, sWhere, sSort and
// sFilePrefix on the viewer; false gives up (the dialog is then closed).
class DialogoReporte {
public:
    virtual ~DialogoReporte() = default;
    virtual bool PrepararReporte() = 0;
};

class ViewReport;

// The state that the viewer class and its window share, one per clsViewReport.
struct EstadoVisor {
    report::EstadoReporte reporte;
    QPointer<QWidget> Formato;
    bool DrillDown = false;
    bool GroupTree = false;
    std::int16_t Orientacion = 0;
    std::vector<report::Impresora> ListaImpresoras;   // at most 20, in the system's order
    bool ImpresorasCargadas = false;
};

class clsViewReport : public common::ServicioPlugin {
public:
    clsViewReport();
    ~clsViewReport() override;
    clsViewReport(const clsViewReport&) = delete;
    clsViewReport& operator=(const clsViewReport&) = delete;

    // Members, in the order callers know them.
    void Formato(QWidget* formulario);
    QWidget* Formato() const;
    void DrillDown(bool v) { e_.DrillDown = v; }
    void GroupTree(bool v) { e_.GroupTree = v; }
    void tcEmpPro(const std::string& v) { e_.reporte.tcEmpPro = v; }
    void tcMesPro(const std::string& v) { e_.reporte.tcMesPro = v; }
    void tcAnoPro(const std::string& v) { e_.reporte.tcAnoPro = v; }
    void sSort(const std::string& v) { e_.reporte.sSort = v; }
    void sWhere(const std::string& v) { e_.reporte.sWhere = v; }
    void sSql(const std::string& v) { e_.reporte.sSql = v; }
    void tcPath(const std::filesystem::path& v) { e_.reporte.tcPath = v; }
    void LocalizacionExe(const std::filesystem::path& v) { e_.reporte.LocalizacionExe = v; }
    void LocalizacionData(const std::filesystem::path& v) { e_.reporte.LocalizacionData = v; }
    void tpsUserName(const std::string& v) { e_.reporte.tpsUserName = v; }
    // "D": the company-year database; "Dmm": the work database; empty gives "E".
    void sFilePrefix(const std::string& v);
    void crArchivo(const std::string& v) { e_.reporte.crArchivo = v; }
    void tdb(db::Database* v) { tdb_ = v; }
    db::Database* tdb() const { return tdb_; }
    void tdbWrk(db::Database* v) { tdbWrk_ = v; }
    db::Database* tdbWrk() const { return tdbWrk_; }
    void CBImpresoras(QComboBox* c);
    QComboBox* CBImpresoras() const { return moCBImpresoras; }
    void cmdPrinterSettings(QAbstractButton* c) { mocmdPrinterSettings = c; }
    QAbstractButton* cmdPrinterSettings() const { return mocmdPrinterSettings; }
    void opTodo(QRadioButton* c) { moopTodo = c; }
    QRadioButton* opTodo() const { return moopTodo; }
    void opIntervalo(QRadioButton* c);
    QRadioButton* opIntervalo() const { return moopIntervalo; }
    void cmdCancelar(QAbstractButton* c);
    QAbstractButton* cmdCancelar() const { return mocmdCancelar; }
    void txtDesde(QLineEdit* c) { motxtDesde = c; }
    QLineEdit* txtDesde() const { return motxtDesde; }
    void txtHasta(QLineEdit* c);
    QLineEdit* txtHasta() const { return motxtHasta; }
    void cmdAceptar(QAbstractButton* c);
    QAbstractButton* cmdAceptar() const { return mocmdAceptar; }
    void cmdPreliminar(QAbstractButton* c);
    QAbstractButton* cmdPreliminar() const { return mocmdPreliminar; }
    void Orientacion(std::int16_t v) { e_.Orientacion = v; }
    void tadoCn1(common::ConexionADO* v) { tadoCn1_ = v; }
    common::ConexionADO* tadoCn1() const { return tadoCn1_; }

    // Resets the dialog's print controls and fills the printer list.
    void ClearPrint();
    // Saves the dialog's option values, disables the dialog and loads the viewer window.
    void LoadPrint();
    // Appends a parameter value; its position decides the report field that receives it.
    void Parameters(const db::Value& Valor, std::int16_t iTipo);
    db::Value Parameters1(const std::string& sNombre, const db::Value& sValor, std::int16_t iTipo, std::int16_t iNumero);
    // Points a report table alias at a table of the report database.
    void Files(const std::string& Alias, const std::string& File);
    // Empties the lists and the per-run values.
    void ResetViewReport();

    // The dialog's buttons (bound to the controls' signals; callable directly).
    void cmdPreliminar_Click();
    void cmdAceptar_Click();
    void cmdCancelar_Click();
    void CBImpresoras_Click();
    void opIntervalo_Click();
    void txtHasta_Change();

    // For the dialog and its tests: the window of the last run (nullptr when not loaded).
    ViewReport* Ventana() const { return ventana_.get(); }
    const EstadoVisor& Estado() const { return e_; }
    int IndiceImpresora() const { return IndiceImpresora_; }

private:
    template <class W, class Senal>
    void enlazar(QPointer<W>& sink, W* c, Senal senal, void (clsViewReport::*callback)());
    void DisablePrint();
    void cerrarDialogo();
    void restaurarOpciones();
    DialogoReporte* dialogo();
    // Resets the run and asks the dialog to prepare it; false when the run stops here (the
    // dialog gave up and was closed, or a failure was shown).
    bool preparar();

    EstadoVisor e_;
    db::Database* tdb_ = nullptr;
    db::Database* tdbWrk_ = nullptr;
    common::ConexionADO* tadoCn1_ = nullptr;
    QPointer<QComboBox> moCBImpresoras;
    QPointer<QAbstractButton> mocmdPrinterSettings;
    QPointer<QRadioButton> moopTodo;
    QPointer<QRadioButton> moopIntervalo;
    QPointer<QAbstractButton> mocmdCancelar;
    QPointer<QLineEdit> motxtDesde;
    QPointer<QLineEdit> motxtHasta;
    QPointer<QAbstractButton> mocmdAceptar;
    QPointer<QAbstractButton> mocmdPreliminar;
    std::unique_ptr<ViewReport> ventana_;
    std::unique_ptr<QObject> enlaces_;   // owner of the control connections
    int IndiceImpresora_ = 0;
    bool rangoDesdeUltima_ = false;
    std::array<std::int16_t, 9> EstadoOpciones{};
};

void registrarZQ0VWRPT(common::RegistroPlugins& registro);

} // namespace vorlan::plugins
