#pragma once
// BusquedaPeriodo, "Búsqueda en el Periodo": every journal line of the open company and year,
// from the opening period up to the processing period, copied into one work table so that the
// user can sort and search the whole year, print it and jump from a line to its voucher. The
// copy is a snapshot taken when the window opens and is dropped when it closes.
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "grid/TDBGrid.h"
#include "grilla/Grilla.h"
#include "shell/startup/Menus.h"

class QCloseEvent;
class QTabWidget;

namespace vorlan::shell { struct Sesion; }

namespace vorlan::app {

class Anfitrion;

class BusquedaPeriodo : public QWidget, public VentanaConGrilla {
    Q_OBJECT
public:
    // The journal-line columns the window copies, in the work table's order.
    static const std::array<const char*, 16> kColumnas;

    // Builds the work table and shows the lines. Throws (std::exception) when a period table is
    // missing or the work database cannot be written; the work table is then dropped.
    BusquedaPeriodo(shell::Sesion& s, Anfitrion* principal, shell::TablaVentanas* ventanas, QWidget* parent = nullptr);
    ~BusquedaPeriodo() override;

public slots:
    // The commands of the main window while this window is active.
    void cmdBuscar();
    void cmdGrid1();
    // Prints the whole year's lines as the work table holds them.
    void cmdImprimir();

public:
    // Jump to the voucher of the current line (the grid's double click).
    void IrAlVoucher();

    grid::TDBGrid* TDBGrid1() override { return grilla_; }
    std::int16_t& iSortField() override { return iSortField_; }
    std::string& iQueueLastStrike() override { return iQueueLastStrike_; }
    const std::string& sTablaTemporal() const { return tabla_; }
    bool swHayDatos() const { return hayDatos_; }
    // The text a cell shows (the period names, dates, accounts and amounts laid out).
    QString TextoCelda(int columna, const db::Value& v) const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void construirTabla();
    void cargarFilas();
    void cargarDiseno(const std::string& nombre);
    void estadoMenus(bool activa);
    void descargar();

    shell::Sesion& s_;
    Anfitrion* principal_;
    shell::TablaVentanas* ventanas_;
    grid::TDBGrid* grilla_;
    std::shared_ptr<grid::XArrayDB> arreglo_;
    std::string tabla_;
    std::int16_t iSortField_ = 0;
    std::string iQueueLastStrike_;
    bool hayDatos_ = false;
    bool descargada_ = false;
};

// Opens the window, or brings the open one to the front (the table is not built again).
BusquedaPeriodo* AbrirBusquedaPeriodo(shell::Sesion& s, Anfitrion& principal, shell::TablaVentanas* ventanas);

} // namespace vorlan::app
