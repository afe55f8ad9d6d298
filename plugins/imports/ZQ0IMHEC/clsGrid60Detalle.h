#pragma once
// The account grid of the import window (TDBGrid1): one row per account line of the import, kept
// in the work table (a copy of xCtbImptr in the work database) and shown in Item order. The user
// types an account (or the letters of the sheet column that holds it) on the debit or the credit
// side and the letters of the column of its amount; a sheet column dragged from the preview and
// dropped on an account cell writes its letters there. Every change is written to the table at
// once; the rows keep the Items 1..n.
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ZQ0IMHEC/Importacion.h"
#include "db/database.h"

class QMenu;
class QAction;

namespace vorlan::grid {
class TDBGrid;
class XArrayDB;
}

namespace vorlan::plugins::imhec {

// The drag of a preview column: its number travels as text under this type.
inline constexpr const char* kMimeColumna = "application/x-vorlan-columna";

class clsGrid60Detalle : public QObject {
    Q_OBJECT
public:
    // Grid positions of the columns.
    enum Columna { kItem = 0, kCtaDebe, kColDebe, kCtaHaber, kColHaber, kNombre, kDebe, kHaber, kDocumento, kIdReg };

    explicit clsGrid60Detalle(QObject* parent = nullptr);
    ~clsGrid60Detalle() override;

    // Set-up, in this order: cFile (the work database and table), Formato (the company database
    // and chart of accounts; the sheet reader), Grid, then Init_Object.
    void cFile(db::Database* trabajo, std::string tabla);
    // `cuentas`: the company-year database and its chart table ("Pl" + year). `celda(letras)`:
    // the text that the sheet column of those letters holds in the first data row.
    void Formato(db::Database* empresa, std::string plan, std::function<std::string(const std::string&)> celda);
    void Grid(grid::TDBGrid* grid);
    // Reads the table into the grid.
    void Init_Object();

    // Called after every change of the rows (typed, dropped, added, deleted, replaced).
    std::function<void()> cambio;

    // The table's rows in Item order.
    std::vector<FilaCuenta> Filas() const;
    int Cantidad() const;
    // Replaces every row by these, numbered 1..n, in one transaction.
    void Reemplazar(const std::vector<FilaCuenta>& filas);
    // Recomputes the sample amounts of every row from the sheet shown.
    void RecalcularMuestras();

    // The pop-up menu's operations.
    void AgregarLinea();
    void cmdInsertOneRegister();
    void EliminarLinea();
    void Eliminartodaslaslineas();

    // A sheet column (its heading letters) dropped on grid row `fila` (the row after the last,
    // or -1, is a new row) and grid column `columna`: written into an account cell, checked as a
    // typed account; any other column takes no drop. True when the row changed.
    bool SoltarColumna(int fila, int columna, const std::string& letras);

    // The checks of a typed cell, as the grid applies them (tests call them directly).
    // True when the value was taken; a refused account shows its message.
    bool EditarCelda(int fila, int columna, const std::string& valor);

    QMenu* MenuPop() const { return menu_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct Busqueda {
        int mensaje = 0;   // 0 found; 2 not in the chart; 3 not an analysis account
        std::string nombre;
    };
    Busqueda BuscarCuenta(const std::string& cuenta) const;
    db::Currency Muestra(const std::string& letras) const;
    void Guardar(const FilaCuenta& f, std::int64_t idReg);
    void RenumerarFilas();
    // Shows row `fila` again as the table holds it, without rebuilding the grid.
    void RecargarFila(int fila);
    std::int64_t IdRegDe(int fila) const;
    FilaCuenta FilaDe(int fila) const;
    void Cambio();

    db::Database* trabajo_ = nullptr;
    std::string tabla_;
    db::Database* empresa_ = nullptr;
    std::string plan_;
    std::function<std::string(const std::string&)> celda_;
    QPointer<grid::TDBGrid> grid_;
    std::shared_ptr<grid::XArrayDB> arreglo_;
    QMenu* menu_ = nullptr;
    bool editando_ = false;
};

} // namespace vorlan::plugins::imhec
