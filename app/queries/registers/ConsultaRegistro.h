#pragma once
// "Consulta Registro de Ventas" (ConsultaRegistrodeVentas) and "Consulta Registro de Compras"
// (ConsultaRegistrodeCompras): the sales or purchase register of the processing month, one row
// per document, with the ranges of auxiliaries, document dates and document types, a
// sub-journal and the currency. "&Aceptar" builds the register and totals the grid by document
// type; a double click opens a row's voucher; the main window's find searches the grid;
// "Ex&portar" writes the spreadsheet; "Con&figurar Reporte" opens the register's column
// configuration (the library "ZQ0CFGRE.CfgRegistros", when the program has it).
#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>

#include "registers/GrillaRegistro.h"
#include "registers/RegistroConsulta.h"
#include "shell/startup/Menus.h"

namespace Ui { class ConsultaRegistro; }

namespace vorlan::common {
class clsCombo;
class RegistroPlugins;
} // namespace vorlan::common
namespace vorlan::queries { class MarcoConsulta; }

namespace vorlan::app {

class Anfitrion;

// The configurator's class in the plug-in registry.
inline constexpr const char* kClaseCfgRegistros = "ZQ0CFGRE.CfgRegistros";

class ConsultaRegistro : public QWidget {
    Q_OBJECT
public:
    // Creates the work tables; throws (std::exception) when they cannot be made.
    ConsultaRegistro(shell::Sesion& s, ClaseRegistro clase, Anfitrion* principal, shell::TablaVentanas* ventanas,
                     QWidget* parent = nullptr);
    ~ConsultaRegistro() override;

    std::unique_ptr<Ui::ConsultaRegistro> ui;

    ClaseRegistro Clase() const { return clase_; }
    // "10" and "Ventas", or "06" and "Compras".
    const char* CodigoConfiguracion() const { return registro_->Codigo(); }
    const char* TipoConfiguracion() const { return clase_ == ClaseRegistro::Ventas ? "Ventas" : "Compras"; }
    // The processing month had no journal line when the window loaded.
    bool MesVacio() const { return mesVacio_; }

    // The ranges and options as the controls hold them.
    FiltroRegistro Filtro() const;
    // "&Aceptar": builds the register and totals the grid. False when the build failed (told;
    // the grid and the command states stay as they were).
    bool cmdStandard_Click();
    // Sort, subtotals per document type and totals.
    void TotalizarGrilla();
    // The double click on a grid row (0 the first row): its voucher in the voucher window.
    void AbrirVoucher(int fila);
    // An auxiliary box's check: its name shown, or "Auxiliar no Encontrado.".
    bool ValidarAuxiliar(QWidget* caja);
    // "Ex&portar": the spreadsheet `archivo` (by default RegistrodeVentas.xlsx or
    // RegistrodeCompras.xlsx in the data folder). False when it failed (told).
    bool Exportar(std::filesystem::path archivo = {});
    // The title the export hands the report as NOMBRE.
    std::string TituloExportacion() const;
    // "Con&figurar Reporte": the configurator on this register, modal over the main window.
    void cmdConfiguracion_Click();
    // The registry the configurator is created from (the program's at load) and the button's
    // state from it: off while no library registers the configurator.
    common::RegistroPlugins* RegistroConfigurador = nullptr;
    void EstadoConfigurador();

    GrillaRegistro& Grilla() { return grilla_; }
    RegistroConsulta& Registro() { return *registro_; }
    // The table the last build displayed (the export binds it); empty before any build.
    const std::string& TablaMostrada() const { return tablaMostrada_; }
    queries::MarcoConsulta& Marco() { return *marco_; }

public slots:
    // The main window's "edBuscar": the find dialog over the grid.
    void cmdBuscar();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void cargarListas();
    void mostrarGrilla();
    void agrupar(bool agrupar);
    void activar();
    void desactivar();
    void descargar();

    shell::Sesion& s_;
    ClaseRegistro clase_;
    Anfitrion* principal_;
    std::unique_ptr<RegistroConsulta> registro_;
    GrillaRegistro grilla_;
    std::unique_ptr<common::clsCombo> comboSubDiario_, comboDocumento1_, comboDocumento2_;
    queries::MarcoConsulta* marco_ = nullptr;
    std::string tablaMostrada_;
    bool mesVacio_ = false;
    bool exportando_ = false;
    bool configurando_ = false;
    bool descargada_ = false;
    bool activa_ = false;
    bool enPila_ = false;
    int columnaOrden_ = -1;
    bool descendente_ = false;
};

// Opens the window of a register (or brings the open one to the front); nullptr, told, when it
// could not be made.
ConsultaRegistro* AbrirConsultaRegistro(shell::Sesion& s, Anfitrion& principal, shell::TablaVentanas* ventanas,
                                        ClaseRegistro clase);

// "ConsultaRegVentas" and "ConsultaRegCompras" open their windows in the main window.
void RegistrarVentanasRegistro(Anfitrion& principal, shell::Sesion& s, shell::TablaVentanas* ventanas);
// The same at start-up, through the shell's registrations.
void RegistrarConsultasRegistro();

} // namespace vorlan::app
