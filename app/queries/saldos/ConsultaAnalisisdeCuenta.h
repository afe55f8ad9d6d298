#pragma once
// "Consulta Análisis de Cuenta": a range of accounts over a range of periods, in national or
// foreign currency; every account and auxiliary with its opening balance, debits, credits and,
// for posting-level accounts, its lines with running balances. A double click on a line opens
// its voucher in the voucher window (switching the period when the line lies in another one);
// "Ex&portar" writes the result to a spreadsheet; the find command searches the grid.
#include <QAbstractTableModel>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "db/value.h"
#include "saldos/AnalisisCuenta.h"
#include "shell/startup/Menus.h"

namespace Ui {
class ConsultaAnalisisdeCuenta;
}

namespace vorlan::queries { class MarcoConsulta; }

namespace vorlan::app {

class Anfitrion;

// The grid's rows: column 0 the row number, columns 1 to 20 the analysis table's columns.
class ModeloAnalisis : public QAbstractTableModel {
    Q_OBJECT
public:
    using Fila = std::vector<db::Value>;
    explicit ModeloAnalisis(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    void setFilas(std::vector<Fila> filas);
    const std::vector<Fila>& filas() const { return filas_; }
    // Adjacent equal cells of columns 1 to 4 shown once (the grid's "A&grupar celdas").
    void setAgrupar(bool v);
    int rowCount(const QModelIndex& = {}) const override { return static_cast<int>(filas_.size()); }
    int columnCount(const QModelIndex& = {}) const override { return 21; }
    QVariant data(const QModelIndex& i, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    QString texto(int fila, int columna) const;
    std::vector<Fila> filas_;
    bool agrupar_ = true;
};

class ConsultaAnalisisdeCuenta : public QWidget {
    Q_OBJECT
public:
    ConsultaAnalisisdeCuenta(shell::Sesion& s, Anfitrion* principal, shell::TablaVentanas* ventanas,
                             QWidget* parent = nullptr);
    ~ConsultaAnalisisdeCuenta() override;

    std::unique_ptr<Ui::ConsultaAnalisisdeCuenta> ui;

    // "&Aceptar": the balance check, then the preparation.
    void cmdStandard_Click();
    // Prepares the analysis from the controls: false when an account box is blank or the
    // preparation failed (the error is shown and the grid keeps its rows).
    bool PrepararReporte();
    // The drill-down of a grid row (0 the first data row): its voucher in the voucher window.
    void Saltar(int fila);
    // "Ex&portar": the analysis to the spreadsheet `archivo` (by default AnalisisdeCuenta.xlsx in
    // the company's data folder) through the window viewer. False when it failed (told).
    bool Exportar(std::filesystem::path archivo = {});

    ModeloAnalisis& Modelo() { return *modelo_; }
    AnalisisCuenta& Analisis() { return *analisis_; }

public slots:
    // The find dialog over the grid.
    void cmdBuscar();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void cargarCuentas();
    void plan1Cambiado();
    void mes1Elegido();
    void comprobarCuentas();
    std::string cuenta(int caja) const;

    shell::Sesion& s_;
    Anfitrion* principal_;
    std::unique_ptr<AnalisisCuenta> analisis_;
    ModeloAnalisis* modelo_;
    queries::MarcoConsulta* marco_ = nullptr;
    bool exportando_ = false;
};

// Opens the window, or brings the open one to the front.
ConsultaAnalisisdeCuenta* AbrirAnalisisdeCuenta(shell::Sesion& s, Anfitrion& principal,
                                                shell::TablaVentanas* ventanas);

} // namespace vorlan::app
