#pragma once
// "Consulta de Fondo Fijo": the petty-cash funds opened in the year up to the processing period;
// for the fund chosen, its header, its spending lines with the balance left after each one and
// the total spent. From there the sheet is exported to a spreadsheet, the grid searched and a
// line's voucher opened.
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "fondo/GastosFondo.h"
#include "shell/startup/Menus.h"

namespace Ui { class ConsultaFondoFijo; }

namespace vorlan::shell { struct Sesion; }
namespace vorlan::app { class Anfitrion; }

namespace vorlan::queries {

class ConsultaFondoFijo : public QWidget {
    Q_OBJECT
public:
    // Reads the funds. Throws (std::exception) when they cannot be read or the sheet's work table
    // cannot be made.
    ConsultaFondoFijo(shell::Sesion& s, app::Anfitrion& principal, shell::TablaVentanas* ventanas,
                      QWidget* parent = nullptr);
    ~ConsultaFondoFijo() override;

    std::unique_ptr<Ui::ConsultaFondoFijo> ui;

    const std::vector<vouchers::FondoFijo>& ListaFondos() const { return fondos_; }
    const std::vector<LineaFondo>& FilasDetalle() const { return filas_; }
    const std::string& TablaDetalle() const { return tablaDetalle_; }
    // The fund the combo shows; nullptr when none.
    const vouchers::FondoFijo* FondoActual() const;

public slots:
    // Loads the fund the combo shows: its lines into the grid and the sheet's work table.
    void LoadFondoFijo();
    // The main window's "edBuscar": the find dialog over the grid.
    void cmdBuscar();
    // "Ex&portar": the sheet to "FondoFijo.Xls" of the data folder through "FondoFijo.rpt".
    // False (told) when the export failed.
    bool cmdExcel();

public:
    // The jump to the voucher of a grid row (0 the first line); nothing for the total row.
    void IrAlVoucher(int fila);

protected:
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void mostrarCabecera();
    void llenarGrilla();
    void estadoMenus(bool activa);
    void descargar();

    shell::Sesion& s_;
    app::Anfitrion& principal_;
    shell::TablaVentanas* ventanas_;
    std::vector<vouchers::FondoFijo> fondos_;
    std::vector<LineaFondo> filas_;
    std::string tablaDetalle_;
    bool exportando_ = false;
    bool descargada_ = false;
};

// "Archivo de Transacciones vacio." when the processing month has no journal line.
bool MesSinTransacciones(shell::Sesion& s);

// Opens the window for "ConsultaFF" (or brings the open one to the front); nullptr, told, when
// the processing month has no line or the funds cannot be read.
ConsultaFondoFijo* AbrirConsultaFondoFijo(shell::Sesion& s, app::Anfitrion& principal, shell::TablaVentanas* ventanas);

// Registers "ConsultaFF" with the window host (start-up).
void RegistrarConsultaFondoFijo();

} // namespace vorlan::queries
