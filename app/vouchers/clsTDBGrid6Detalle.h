#pragma once
// The manager of the voucher window's lines grid: it owns the lines array that the grid shows,
// fills it from the month's journal lines of one voucher, keeps it in step with the posting
// code's adds, changes and deletes, renumbers the lines' order in the array and in the table,
// answers the posting code's row questions, and handles the grid's events: cell formats, heading
// sort, shortcuts that press the window's line buttons, type-ahead, drag selection and layouts.
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "db/database.h"
#include "grid/TDBGrid.h"
#include "grid/XArrayDB.h"
#include "session/Sesion.h"

namespace vorlan::app {
class Herramientas;
}

namespace vorlan::vouchers {

class Transacciones;

class clsTDBGrid6Detalle : public QObject {
    Q_OBJECT
public:
    explicit clsTDBGrid6Detalle(shell::Sesion& s, app::Herramientas* h = nullptr, QObject* parent = nullptr);
    ~clsTDBGrid6Detalle() override;

    // ---- public data ----------------------------------------------------------------------
    std::shared_ptr<grid::XArrayDB> DataArray = std::make_shared<grid::XArrayDB>();
    std::int32_t lRegistros = 0;
    std::int16_t iSort = 0;
    std::string sQL;
    std::string WHERE;
    std::string ORDEN;

    // ---- binding ---------------------------------------------------------------------------
    grid::XArrayDB& DataDB() { return *DataArray; }
    void Grid(grid::TDBGrid* g);
    grid::TDBGrid* Grid() const { return grid_; }
    void Formato(Transacciones* w) { host_ = w; }
    Transacciones* Formato() const { return host_; }
    void DAODB(db::Database& d) { base_ = &d; }
    // The month's journal-line table, by name (rows are found by Registro).
    void ADORsMain(std::string tabla) { tabla_ = std::move(tabla); }
    const std::string& ADORsMain() const { return tabla_; }
    void NroAcceso(std::int16_t f) { nroAcceso_ = f; }
    void NroArchivo(std::int16_t n) { nroArchivo_ = n; }
    // Runs the lines query of WHERE and counts its rows (lRegistros).
    void adors();

    // ---- array ------------------------------------------------------------------------------
    void Init_Object(bool IsNotRepeat);
    void CmdsMgrEdit();
    void FillxArray(bool IsNotRepeat);
    // Adds (ModeEdit false) or rewrites (true, row lRow) one line; Params in column order, then
    // the user and the date of the operation.
    void UpdateArray(bool ModeEdit, std::int32_t& lRow, const std::vector<db::Value>& Params);
    void ResetDataArray();
    void EraseAllDataArray();
    std::int32_t EraseRowDataArray(std::int32_t lRow, bool IsDraw);
    void ReordenarFilas(std::int32_t Bookmark);
    // Sorts the rows by their number and numbers them 1, 2, ... in the array and in the table's
    // ORDEN, in one transaction; the array changes only once the table did. False on failure
    // (reported), with array and table as they were.
    bool RenumerarFilas(std::int32_t Bookmark);
    Q_INVOKABLE void cmdGridDefault(bool IsUsuario = false);
    Q_INVOKABLE void SeleccionarButton();
    void LoadaPointerSelectArray();
    std::int32_t DeleteInRowDataArraySelected();
    Q_INVOKABLE void SearchWithTable();
    // Makes current the row of the line whose Registro is given (as text); false when no row
    // holds it (the current row stays).
    bool IrALinea(const std::string& registro);

    std::int32_t QueLinea(std::int32_t Marcador) const;
    std::int32_t QueChain(std::int32_t Marcador) const;
    std::int32_t QueRegistro(std::int32_t Marcador) const;
    std::int32_t QuePosicion(std::int32_t Columna, const db::Value& DatoaBuscar) const;
    std::int32_t CantidaddeLineas() const;
    // Restores the voucher-key column from TiposAgregados, for the rows added while the current
    // voucher is shown; no key of an earlier voucher is ever written.
    void CorrigeVinculado();
    const std::vector<std::string>& TiposAgregados() const { return tiposAgregados_; }
    const std::vector<std::int32_t>& RegistrosSeleccionados() const { return registrosSeleccionados_; }

    // ---- events (the grid sends them; tests call them) ---------------------------------------
    QString FormatText(int columna, const db::Value& v) const;
    void HeadClick(int columna);
    void ColResize();
    void Click();
    void DblClick();
    void MouseDown(int boton, int x, int y);
    void KeyDown(int tecla, int shift);
    void KeyPress(int caracter);
    void DragCell();
    void DragOver(int y);
    void MouseMove();
    void SelChange();
    const std::string& sBusqueda() const { return sBusqueda_; }

private:
    std::string consulta(std::vector<db::Value>& p) const;
    std::filesystem::path archivoDiseno() const;
    bool ocupado() const;
    // Rebinds the grid and makes current the row at Bookmark, or the last one.
    void mostrarFila(std::int32_t Bookmark);
    void pulsar(int boton);
    void estadoMenu();

    shell::Sesion& s_;
    app::Herramientas* h_;
    QPointer<grid::TDBGrid> grid_;
    Transacciones* host_ = nullptr;
    db::Database* base_ = nullptr;
    std::string tabla_;
    std::int16_t nroAcceso_ = 0;
    std::int16_t nroArchivo_ = 0;
    bool swRefrescarArrastre = false;
    std::int32_t lFilaArrastre = -1;
    std::vector<std::int32_t> registrosSeleccionados_;
    std::vector<std::string> tiposAgregados_;
    std::string clavesAgregadas_;   // the voucher whose rows TiposAgregados describes
    std::string sBusqueda_;
    std::vector<QMetaObject::Connection> conexiones_;
};

} // namespace vorlan::vouchers
