#pragma once
// "Conciliación Bancaria": one bank account against the bank's statement, period by period. The
// user picks the account; the grid lists its lines still to be reconciled in the processing period
// with their marks, beside the book balance ("Saldo Contable"), the bank balance of the lines
// cleared ("Saldo Bancario"), the account's number and currency and the count and totals of the
// lines listed. A double click or the space bar on a line marks it cleared in the processing
// period or takes its mark off; "&Marcar Todos" and "I&nvertir Marcados" act on the processing
// period's lines of the account; the button of "Número Voucher" opens the line's voucher (lines of
// the processing period only). The main window's search, print and layout commands reach the
// window (cmdBuscar, cmdImprimir, cmdGrid1).
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "Conciliacion.h"
#include "common/ReporteConciliacion.h"
#include "shell/startup/Menus.h"

namespace Ui {
class ConciliacionBancaria;
}

namespace vorlan::app { class Anfitrion; }
namespace vorlan::grid { class XArrayDB; }

namespace vorlan::queries {

class MarcoConsulta;

class ConciliacionBancaria : public QWidget {
    Q_OBJECT
public:
    // The layout file of the grid, and the print plug-in with its report selectors.
    static constexpr const char* kArchivoDiseno = "Conciliacion.grx";
    static constexpr const char* kReporte = "ZQ0RBIMO.RBimonetario";
    static constexpr int kReporteNacional = 610;
    static constexpr int kReporteExtranjera = 620;

    ConciliacionBancaria(shell::Sesion& s, app::Anfitrion* principal, shell::TablaVentanas* ventanas,
                         QWidget* parent = nullptr);
    ~ConciliacionBancaria() override;

    std::unique_ptr<Ui::ConciliacionBancaria> ui;

    Conciliacion& Datos() { return *datos_; }
    // The bank accounts offered: (Cuenta, Nombre) rows.
    const std::vector<std::vector<QString>>& xCuentas() const { return xCuentas_; }
    bool swSinBancos() const { return swSinBancos_; }
    grid::XArrayDB& Arreglo() { return *arreglo_; }

    // Loads the account of the combo's text; false when it failed (told; the window keeps what
    // it showed).
    bool CargarConciliacion();
    // Lists the lines of the filter chosen, with their count and totals.
    void FiltrarMovimientos();
    // Marks or unmarks the line of a grid row (the double click and the space bar).
    void MarcarFila(int fila);
    // The check boxes "&Marcar Todos" (false) and "I&nvertir Marcados" (true) once clicked.
    void MarcarTodos(bool invertir);
    // The button of "Número Voucher" on a grid row: the line's voucher in the voucher window.
    void IrAlVoucher(int fila);
    // The text a grid cell shows.
    QString TextoCelda(int columna, const db::Value& v) const;

public slots:
    // The main window's commands while this window is active.
    void cmdImprimir();
    void cmdBuscar();
    void cmdGrid1();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void cargarCuentas();
    void cargarDiseno(const std::string& nombre);
    void mostrarCuenta();
    void mostrarSaldos();
    void mostrarTotales();
    void activar();
    void descargar();

    shell::Sesion& s_;
    app::Anfitrion* principal_;
    shell::TablaVentanas* ventanas_;
    std::unique_ptr<Conciliacion> datos_;
    std::shared_ptr<grid::XArrayDB> arreglo_;
    MarcoConsulta* marco_ = nullptr;
    std::vector<std::vector<QString>> xCuentas_;
    std::int16_t ColumnaOrden_ = 0;
    bool swActivado_ = false;
    bool swSinBancos_ = false;
    bool ocupado_ = false;
    bool descargada_ = false;
};

// Opens the window, or brings the open one to the front.
ConciliacionBancaria* AbrirConciliacionBancaria(shell::Sesion& s, app::Anfitrion& principal,
                                                shell::TablaVentanas* ventanas);

// The command "ConciliacionBancaria" and the main window's commands that name this window
// (print, search, layout); called by the program at start-up.
void RegistrarConciliacionBancaria();

} // namespace vorlan::queries
