#pragma once
// The six windows that prepare, correct and write the electronic books of the processing month:
// "CfgyConsultaRegCompras81", "…82", "…83", "CfgyConsultaRegVentas141", "…142" and
// "CfgyConsultaDiario51", one design that differs by its member (MiembroPLE). The register grid
// `VSGrid1` shows the register with its totals, the lines grid `TDBGrid1` the book's lines as the
// file will hold them (editable while "Editar Archivo" is down); "&Generar Archivo PLE " writes
// them into the folder chosen, "Car&gar TXT" loads a book file back, a double click on a register
// row opens its voucher.
#include <QPointer>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "FormatoAvance.h"
#include "ebooks/LibroElectronico.h"
#include "shell/startup/Menus.h"

class QSettings;
namespace Ui { class VentanaLibroPLE; }

namespace vorlan::app { class Anfitrion; }
namespace vorlan::common { class RegistroPlugins; }
namespace vorlan::queries { class MarcoConsulta; }

namespace vorlan::ebooks {

class DirectorioPLE;
class RegistroAnterior;

class VentanaLibroPLE : public QWidget, public common::FormatoAvance {
    Q_OBJECT
public:
    // A month without lines, or one whose balances need a recovery, makes nothing and closes at
    // its first activation with the frame's message.
    VentanaLibroPLE(shell::Sesion& s, ClaseLibro clase, app::Anfitrion* principal, shell::TablaVentanas* ventanas,
                    QSettings* settings, QWidget* parent = nullptr);
    ~VentanaLibroPLE() override;

    std::unique_ptr<Ui::VentanaLibroPLE> ui;
    const MiembroPLE& miembro() const { return m_; }
    // The book (work tables, generator, lines); nullptr when the window was refused.
    LibroElectronico* libro() { return libro_.get(); }
    bool MesVacio() const { return mesVacio_; }
    queries::MarcoConsulta& Marco() { return *marco_; }

    // Builds the register and shows both grids (`anterior`: the work table as the earlier-period
    // window left it). A failure is told and the grids stay as they were.
    bool PrepararReporte(bool anterior);
    void SortAndShow();

    // "&Generar Archivo PLE ": the folder asked, the lines written. False when nothing was written.
    bool cmdStandard_Click();
    // "Car&gar TXT": a book file chosen and loaded in place of the lines.
    bool cmdLoad_Click();
    // "I&mprimir" or "A&nterior".
    void cmdExcel_Click();
    void cmdConfiguracion_Click();
    // The double click on a register row (1 the first row): its voucher.
    void AbrirVoucher(int fila);
    // The go-to-cell boxes.
    void IrACelda();
    // A click in the lines grid or in the register grid: the other follows.
    void SeguirArreglo();
    void SeguirRegistro();
    // "Editar Archivo".
    void sscmdEditar_Click(bool abajo);
    // The register grid's scroll tip of a register row.
    QString TipFila(int fila) const;
    // The register cells shown in bold (row, column of the view).
    const std::set<std::pair<int, int>>& Marcadas() const { return marcadas_; }

    void MostrarFlood(bool visible) override;
    void ShowFlood(double porcentaje) override;

    // The output-folder dialog of this window, made by the first generation.
    DirectorioPLE* Directorio() const { return directorio_.get(); }
    // The earlier-period window open from this one, or nullptr.
    RegistroAnterior* Anterior() const;
    // The registry of the configurator ("ZQ0CFGRE.CfgRegistros").
    common::RegistroPlugins* RegistroConfigurador = nullptr;

public slots:
    void cmdBuscar();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void prepararGrillas();
    void mostrar();
    void activar();
    void descargar();
    int filaDeVista(std::int64_t numero) const;
    int filaDeLibro(std::int64_t numero) const;

    shell::Sesion& s_;
    const MiembroPLE& m_;
    app::Anfitrion* principal_;
    QSettings* settings_;
    std::unique_ptr<LibroElectronico> libro_;
    std::unique_ptr<DirectorioPLE> directorio_;
    queries::MarcoConsulta* marco_ = nullptr;
    std::set<std::pair<int, int>> marcadas_;
    bool mesVacio_ = false;
    bool swArchivoCargado_ = false;
    bool enPila_ = false;
    bool descargada_ = false;
    int filaAnterior_ = -1, columnaAnterior_ = -1;
};

// Opens the window of a book (or brings the open one to the front).
VentanaLibroPLE* AbrirVentanaLibro(shell::Sesion& s, app::Anfitrion& principal, shell::TablaVentanas* ventanas,
                                   QSettings* settings, ClaseLibro clase);
// "PLECFG81" … "PLECFG51" open their windows in the main window.
void RegistrarVentanasLibros(app::Anfitrion& principal, shell::Sesion& s, shell::TablaVentanas* ventanas,
                             QSettings* settings);
// The same at start-up, through the shell's registrations.
void RegistrarLibrosElectronicos();

} // namespace vorlan::ebooks
