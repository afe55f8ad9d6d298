#pragma once
// "Registro de Compras Anterior" (RegistrodeComprasAnterior) and "Registro de Ventas Anterior"
// (RegistrodeVentasAnterior): the register documents of an earlier period of the year, marked
// "Si" one by one and added with state "9" to the register of the 8.1 or 14.1 window that opened
// the window. The data side (DocumentosAnteriores) works without a window.
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>

#include "grid/XArrayDB.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace vorlan::shell { struct Sesion; }
namespace vorlan::common { class RegistroPlugins; }
namespace vorlan::plugins { class GenerarRegistros; }
namespace vorlan::grid { class TDBGrid; }

namespace vorlan::ebooks {

class VentanaLibroPLE;

// The documents of an earlier period: a detail table D and its line table in the work database,
// the register generator of its own (the register window's keeps its period).
class DocumentosAnteriores {
public:
    // ventas: the sales register 14.1, else the purchase register 8.1. Throws on failure.
    DocumentosAnteriores(shell::Sesion& s, bool ventas, common::RegistroPlugins& registro);
    ~DocumentosAnteriores();

    const std::string& tablaDetalle() const { return detalle_; }
    const std::string& tablaResumen() const { return resumen_; }

    // The documents of period `periodo` ("01".."13") into D and the list. A month without lines
    // or whose balances need a recovery clears the list (the latter answers the period to
    // recover in `recuperar`). Throws on a failure of the generator. Answers the documents.
    std::int64_t Listar(const std::string& periodo, int* recuperar = nullptr);
    // The list: column 0 the document's Base, column 1 the mark ("Si", "No" or empty), then the
    // register's columns; the total row after the documents.
    std::shared_ptr<grid::XArrayDB> lista = std::make_shared<grid::XArrayDB>();
    std::int64_t Documentos() const { return documentos_; }

    // Marks a listed document (by its Base) to be added or not.
    void Marcar(std::int64_t base, bool agregar);
    // Adds the marked documents to the register table `destino` with state "9", its Base numbered
    // again in the order of month, voucher and document: one transaction, nothing changed on
    // failure (thrown). Answers the documents added (0 when none was marked).
    std::int64_t Agregar(const std::string& destino);

private:
    shell::Sesion& s_;
    bool ventas_;
    std::unique_ptr<plugins::GenerarRegistros> g_;
    std::string detalle_, resumen_;
    bool rer_ = false;
    std::int64_t documentos_ = 0;
};

class RegistroAnterior : public QWidget {
    Q_OBJECT
public:
    // `formato`: the register window served (8.1 or 14.1); `dueno`: the owner window.
    RegistroAnterior(shell::Sesion& s, VentanaLibroPLE& formato, QWidget* dueno);
    ~RegistroAnterior() override;

    QLabel* lblMes;
    QComboBox* cmbMes;
    QLabel* Label;
    grid::TDBGrid* VSGrid1;
    QPushButton* cmdStandard;

    VentanaLibroPLE& Formato() const { return formato_; }
    DocumentosAnteriores& Datos() { return *datos_; }
    bool ventas() const { return ventas_; }

    // The list of the month chosen.
    void cmbMes_Click();
    // "&Realizar el Agregado".
    void cmdStandard_Click();
    // A mark written in the list (row of the grid, "Si" or "No").
    void MarcarFila(int fila, const std::string& valor);

public slots:
    void cmdBuscar();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    shell::Sesion& s_;
    VentanaLibroPLE& formato_;
    bool ventas_;
    std::unique_ptr<DocumentosAnteriores> datos_;
    bool cargando_ = true;
};

// The open earlier-period window of the kind (one at a time in the program); nullptr when none.
RegistroAnterior* VentanaAnterior(bool ventas);
// "A&nterior": opens the window of the register window's kind unless one is open.
RegistroAnterior* AbrirAnterior(shell::Sesion& s, VentanaLibroPLE& formato, QWidget* dueno);

} // namespace vorlan::ebooks
