#pragma once
// ZQ0VWWIN: the window viewer. A query window, a statement or the electronic-books front end
// creates one clsViewWin per output, sets the session values and crArchivo, calls
// OpencmdImprimir, sets the run (Files, Parameters1, sWhere, sSort), calls one output and
// releases the instance. Every value belongs to the instance.
//
// The outputs show their own error box ("n description") and answer false on a failure, so a
// caller never mistakes a failed output for a written file.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "Plugins.h"
#include "db/value.h"
#include "report/vinculacion.h"

class QWidget;

namespace vorlan::db {
class Database;
}
namespace vorlan::report {
class VisorReporte;
}

namespace vorlan::plugins {

class clsViewWin : public common::ServicioPlugin {
public:
    clsViewWin();
    ~clsViewWin() override;

    void Formato(QWidget* v) { formato_ = v; }
    QWidget* Formato() const { return formato_; }
    void tcEmpPro(const std::string& v) { e_.tcEmpPro = v; }
    void tcMesPro(const std::string& v) { e_.tcMesPro = v; }
    void tcAnoPro(const std::string& v) { e_.tcAnoPro = v; }
    void sSort(const std::string& v) { e_.sSort = v; }
    void sWhere(const std::string& v) { e_.sWhere = v; }
    void sSql(const std::string& v) { e_.sSql = v; }
    void LocalizacionExe(const std::filesystem::path& v) { e_.LocalizacionExe = v; }
    void LocalizacionData(const std::filesystem::path& v) { e_.LocalizacionData = v; }
    void tpsUserName(const std::string& v) { e_.tpsUserName = v; }
    // "D" or empty: the company-year database; any other prefix ("Dmm"): a work database.
    void sFilePrefix(const std::string& v);
    void crArchivo(const std::string& v) { e_.crArchivo = v; }
    void tdb(db::Database* v) { tdb_ = v; }
    db::Database* tdb() const { return tdb_; }
    void tdbWrk(db::Database* v) { tdbWrk_ = v; }
    db::Database* tdbWrk() const { return tdbWrk_; }
    void Orientacion(std::int16_t v) { orientacion_ = v; }

    void Parameters(const db::Value& Valor);
    db::Value Parameters1(const std::string& sNombre, const db::Value& sValor, std::int16_t iTipo, std::int16_t iNumero);
    void Files(const std::string& Alias, const std::string& File);
    // Empties both lists and clears sWhere, sSort and sSql.
    void InitcmdImprimir();
    // Starts a run: InitcmdImprimir, then opens the definition ("Text Files" when the setting
    // "Text0" is 1) for cmdImprimir. False (after the error box) when it cannot be opened.
    bool OpencmdImprimir();

    // The outputs.
    // Shows the run in the caller's viewer: read, selected and sorted now, its first page laid
    // out at once and the rest while the user reads it (or at once when printed, exported or
    // its last page is asked for). False after the error box when the first page cannot be
    // laid out; a fault met on a later page is shown by the viewer, which then shows nothing.
    bool cmdVentana(report::VisorReporte* CRViewer);
    // The run laid out whole, for a caller that joins documents or writes them; nullptr after
    // the error box.
    std::shared_ptr<report::Documento> cmdDocumento();
    // The run as cmdVentana shows it: its first page laid out, the rest on demand; nullptr
    // after the error box.
    std::unique_ptr<report::Maquetacion> cmdMaquetacion();
    // The text file in Windows-1252; a character without equivalent is written as "?", and how
    // many there were is told in an information box and kept in SinEquivalente.
    bool cmdImprimiraFileTxt(const std::filesystem::path& gPrint_File);
    // Writes the .xlsx (a name ending in ".Xls" is written as ".xlsx") and opens it in the
    // desktop's application for spreadsheets.
    bool cmdImprimiraFileExcel(const std::filesystem::path& gPrint_File);
    bool cmdImprimiraFileTxtEmpty(const std::filesystem::path& gPrint_File);
    // Prints the report opened by OpencmdImprimir on the system's default printer.
    bool cmdImprimir();

    // The file the last spreadsheet output wrote.
    const std::filesystem::path& ArchivoEscrito() const { return escrito_; }
    // The characters the last text output wrote as "?".
    std::int64_t SinEquivalente() const { return sinEquivalente_; }

private:
    // Points the report at the run's tables, parameters, selection and order.
    void vincular(report::Reporte& r, bool horizontal);
    std::shared_ptr<report::Documento> preparar(report::Reporte& r, bool horizontal);

    report::EstadoReporte e_;
    QWidget* formato_ = nullptr;
    db::Database* tdb_ = nullptr;
    db::Database* tdbWrk_ = nullptr;
    std::int16_t orientacion_ = 0;
    std::unique_ptr<report::Reporte> abierto_;
    std::filesystem::path escrito_;
    std::int64_t sinEquivalente_ = 0;
};

void registrarZQ0VWWIN(common::RegistroPlugins& registro);

} // namespace vorlan::plugins
