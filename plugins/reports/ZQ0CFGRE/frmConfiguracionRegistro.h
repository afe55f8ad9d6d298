#pragma once
// The register column configurator's window "Configuracion - Reporte de Registro de " + the
// register's name: three grids over the work copies of the register code's document types
// (TDBGrid1), column headings (TDBGrid2) and column accounts (TDBGrid3). "&Aceptar" replaces
// the code's rows in the company-year database, "&Cancelar" (Escape, the close box) leaves them,
// "C&opiar como Archivo Plantilla" writes them over the code's template rows of the system
// database. A row is added in a grid's last, empty line and removed with the Delete key once
// selected by its row header.
#include <QDialog>
#include <memory>
#include <string>

#include "ConfiguracionRegistro.h"
#include "ParametrosdeSesion.h"
#include "ZQ0ARCDB/Archivodb.h"

class QTableWidget;
class QTableWidgetItem;
namespace Ui { class frmConfiguracionRegistro; }

namespace vorlan::plugins {

class frmConfiguracionRegistro : public QDialog {
    Q_OBJECT
public:
    // The session values of the caller (databases, year, the code in tsCodigo and the
    // register's name in tsTipo; owner NewHDC). The company-year and work databases must be
    // open (std::invalid_argument).
    explicit frmConfiguracionRegistro(const common::ParametrosdeSesion& p);
    ~frmConfiguracionRegistro() override;

    std::unique_ptr<Ui::frmConfiguracionRegistro> ui;
    // The register code whose rows are edited.
    const std::string sCodigo;

    ConfiguracionRegistro& Configuracion() { return *cfg_; }
    // "&Aceptar": every cell checked, then the code's rows replaced; closes when they were.
    void cmdAceptar();
    // "C&opiar como Archivo Plantilla", after its question; the window stays open.
    void cmdPlantilla();
    // Removes row `fila` of a grid (0 documents, 1 headings, 2 accounts) from its copy.
    void EliminarFila(int grilla, int fila);

private:
    QTableWidget* grilla(int i) const;
    // The grid's columns: the field of each, in the copy.
    const std::vector<std::string>& campos(int grilla) const;
    void llenar(int grilla);
    void celdaCambiada(int grilla, QTableWidgetItem* item);
    void codigoDocumento(int fila, const std::string& anterior, const std::string& tecleado);
    void cuenta(int fila, const std::string& campo, const std::string& anterior, const std::string& tecleado);
    // Puts a cell's text without running the cell rules.
    void ponerTexto(int grilla, int fila, int columna, const std::string& texto);
    bool grabar(db::Database& destino);

    common::ParametrosdeSesion p_;
    Archivodb gestor_;
    std::unique_ptr<ConfiguracionRegistro> cfg_;
    std::vector<std::string> campos_[3];
    bool cargando_ = false;
};

} // namespace vorlan::plugins
