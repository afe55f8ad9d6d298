#pragma once
// frmLibros ("Libros Electrónicos"): the accountant ticks the period's electronic books, picks
// the output folder and presses "&Aceptar"; GeneradorLibros then writes the books. The window
// also shows the journal generator's progress (the bar "Flood").
#include <QDialog>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "FormatoAvance.h"
#include "GeneracionLibros.h"
#include "ParametrosdeSesion.h"

class QCheckBox;

namespace Ui {
class frmLibros;
}
namespace vorlan::common {
class CalculadoraSaldos;
}

namespace vorlan::plugins {

struct ServiciosLibros;

class frmLibros : public QDialog, public common::FormatoAvance {
    Q_OBJECT
public:
    // Loads the window: the work-table names, the period's dates, the generators set up with the
    // session, the statement work table and the company's special-regime flag. Throws when the
    // session lacks a database or the period is not valid.
    frmLibros(const common::ParametrosdeSesion& p, ServiciosLibros& servicios, QWidget* parent = nullptr);
    ~frmLibros() override;

    // The company without RUC: the message, then the window closes. Runs when the window is first
    // shown.
    void Form_Activate();
    // "&Aceptar" (0): checks and the run; "&Cancelar" (1): closes.
    void cmdStandard_Click(int index);
    // The folder chooser, opened in the folder typed (else the one saved, else the data folder);
    // the folder box shows the choice (empty when cancelled).
    void cmdExaminar_Click();

    // The progress of a build.
    void MostrarFlood(bool visible) override;
    void ShowFlood(double porcentaje) override;

    std::int64_t PrepararRegistros(int iReporte) { return generador_.PrepararRegistros(iReporte); }
    common::ple::ResultadoEscritura PrepararPlandeCuentas(const std::filesystem::path& archivo) {
        return generador_.PrepararPlandeCuentas(archivo);
    }

    // What the window holds, for its callers and tests.
    const lelec::SesionLibros& Sesion() const { return sesion_; }
    const std::string& FechaInicial() const { return FechaInicial_; }
    const std::string& FechaFinal() const { return FechaFinal_; }
    const lelec::ResultadoGeneracion& UltimaGeneracion() const { return ultima_; }
    QCheckBox* CajaLibro(lelec::Caja c) const { return cajas_[static_cast<std::size_t>(c)]; }
    lelec::Eleccion EleccionActual() const;

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void LibroClick();
    // "&Aceptar" is enabled while the folder box names a folder that exists and a book is chosen.
    void HabilitarAceptar();
    void GrupoClick(QCheckBox* grupo, std::initializer_list<lelec::Caja> miembros);
    void Form_Unload();

    std::unique_ptr<Ui::frmLibros> ui;
    common::ParametrosdeSesion p_;
    lelec::SesionLibros sesion_;
    lelec::GeneradorLibros generador_;
    std::unique_ptr<common::CalculadoraSaldos> Calculadora;
    std::string FechaInicial_;
    std::string FechaFinal_;
    std::array<QCheckBox*, lelec::kCantidadCajas> cajas_{};
    lelec::ResultadoGeneracion ultima_;
    bool activado_ = false;
    bool descargado_ = false;
};

}   // namespace vorlan::plugins
