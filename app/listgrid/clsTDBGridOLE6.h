#pragma once
// The grid manager of a list window. The window creates one in its load handler, keeps it in
// its member `GridManager` and sets, in this order: Grid, Formato, DAODB, ADORsMain, NroAcceso,
// NroArchivo, vsIndexTab1; then Init_Object(0). The manager fills the list into an in-memory
// array that the grid shows, keeps it in step with the window's saves and deletions, sorts it on
// a header click, drives the window's tabs (0 list, 1 view, 2 new, 3 modify, 4 delete), sets the
// main window's edit commands from the user's rights, finds rows, selects them, and copies, cuts
// and pastes rows between companies through the row clipboard.
#include <QObject>
#include <QPointer>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/database.h"
#include "grid/TDBGrid.h"
#include "grid/XArrayDB.h"
#include "listgrid/ConsultasListas.h"
#include "listgrid/FormularioLista.h"
#include "listgrid/TablaRecordset.h"
#include "session/Sesion.h"
#include "shell/startup/Menus.h"

class QTabWidget;

namespace vorlan::app {

class Herramientas;

class clsTDBGridOLE6 : public QObject {
    Q_OBJECT
public:
    // h and ventanas may be null (no main window: tests, batch use); the commands are then not set.
    explicit clsTDBGridOLE6(shell::Sesion& s, Herramientas* h = nullptr, shell::TablaVentanas* ventanas = nullptr);
    ~clsTDBGridOLE6() override;
    clsTDBGridOLE6(const clsTDBGridOLE6&) = delete;
    clsTDBGridOLE6& operator=(const clsTDBGridOLE6&) = delete;

    // ---- public data ----------------------------------------------------------------------
    std::shared_ptr<grid::XArrayDB> DataArray;   // rows by the list query's columns
    std::int32_t lRegistros = 0;                 // rows of the list
    std::int32_t lUbicacion = 0;                 // first visible row when a drag selection starts
    std::int16_t iSort = 0;                      // column of the last header sort

    // ---- binding ---------------------------------------------------------------------------
    grid::XArrayDB& DataDB() { return *DataArray; }
    void Grid(grid::TDBGrid* grid);
    grid::TDBGrid* Grid() const { return grid_; }
    void Formato(FormularioLista* host);
    FormularioLista* Formato() const { return host_; }
    void DAODB(db::Database& base) { base_ = &base; }
    db::Database* DAODB() const { return base_; }
    void ADORsMain(TablaRecordset rs);
    TablaRecordset& ADORsMain() { return rs_; }
    void NroAcceso(std::int16_t fila) { nroAcceso_ = fila; }
    std::int16_t NroAcceso() const { return nroAcceso_; }
    void NroArchivo(std::int16_t lista) { nroArchivo_ = lista; }
    std::int16_t NroArchivo() const { return nroArchivo_; }
    void vsIndexTab1(QTabWidget* tabs);
    QTabWidget* vsIndexTab1() const { return tabs_; }
    RegistroLista& Registro() { return ConsultasListas.at(static_cast<std::size_t>(nroArchivo_)); }

    // ---- set-up, array and commands ---------------------------------------------------------
    // 0: the rows come from the list query; nonzero: from the main recordset.
    void Init_Object(std::int16_t modo);
    void FillxArray(std::int16_t modo);
    // After a save: modo 0 added, otherwise modified; valores are the list columns followed by
    // the user and the date of the save. fila comes back as the saved record's row, or -1.
    void UpdateArray(std::int16_t modo, std::int32_t& fila, const std::vector<db::Value>& valores);
    void ResetDataArray();
    void EraseAllDataArrayTDBGrid6();
    void EraseAllDataArray();
    // Deletes the grid's current row, and with actualizar its record. Always 0.
    std::int32_t EraseRowDataArray(std::int32_t& fila, bool actualizar);
    // Row of the first row whose column holds the key (as text); -1. Moves the grid there.
    std::int32_t LocalizarLinea(const std::string& clave, std::int32_t columna);
    // Row of the first row whose column-0 date equals the date text; -1.
    std::int32_t AuxiliodeDataArray(const std::string& fecha) const;
    void CmdsMgrEdit();
    void TabsEnable(bool habilitar);
    void VSIndexTabEnabled(bool habilitar);
    bool TabEnabled(int tab) const;
    void EnableForm(bool habilitar);
    void ClearForm();

    // ---- layouts and search -------------------------------------------------------------------
    void cmdGridDefault(bool usuario = false);
    void cmdGridLayoutTasasenGrupos(bool usuario = false);
    void cmdGridLayoutPLEenGrupos(bool usuario = false);
    void SearchWithTable();
    // Type-to-find: one typed character.
    void BuscarTecla(int caracter);
    const std::string& TeclasBusqueda() const { return sTeclasBusqueda_; }

    // ---- selection and deletion -------------------------------------------------------------
    void SeleccionarButton();
    void LoadaPointerSelectArray();
    std::string WhatPointer(std::int16_t indice) const;
    std::int32_t DeleteInRowDataArraySelected(bool actualizar);

    // ---- row clipboard ------------------------------------------------------------------------
    void CopiarButton();
    void CortarButton();
    void PegarButton();
    void ReemplazarButton();
    bool Cortado() const { return swCortado_; }
    const std::string& TablaTemporalA() const { return tablaA_; }
    const std::string& TablaTemporalB() const { return tablaB_; }

    // ---- events (the grid, the tabs and the window send them; tests call them) ---------------
    void HeadClick(int columna);
    void TabClick(int tab);
    void TabKeyPress(int caracter);
    void GridClick();
    void GridDblClick();
    void GridKeyDown(int tecla);
    void GridKeyPress(int caracter);
    void GridMouseDown(int boton, int x, int y);
    void GridSelChange();
    void GridDragCell();
    void GridDragOver(int y);
    void GridMouseUp();
    void GridColResize();
    QString CeldaTexto(int columna, const db::Value& v) const;
    QString TipCelda(int columna, int filaVisible);
    void FormActivate();
    void FormDeactivate();

    // The clipboard condition of the paste commands: text with a TAB whose first two characters
    // are those of this list's table.
    bool CondicionPortapapeles() const;

    // How the pop-up band is shown (tests replace it); the default opens "EdicionParcial".
    std::function<void(const QPoint&)> abrirMenuEmergente;

    // The live manager of a list window (the window or one of its children); nullptr for none.
    static clsTDBGridOLE6* DeVentana(const QWidget* ventana);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool derecho(int columna) const;
    std::string nombreHost() const;
    int ordenLista() const;
    void escribirPortapapeles(const std::string& texto);
    void progreso(std::int64_t hecho, std::int64_t total);
    void estado(int modo);
    void pulsar(int boton);
    void aplicarEstadoTabs();
    void cargarDiseno(const std::string& nombre);
    std::string tablaDestino() const;
    // After a paste: the table kind marked changed, the list read again and, unless the whole
    // table was pasted, the row of the last key handled made current.
    void refrescarPegado(const db::Value& ultimaClave, bool todo);

    shell::Sesion& s_;
    Herramientas* h_;
    shell::TablaVentanas* ventanas_;
    QPointer<grid::TDBGrid> grid_;
    FormularioLista* host_ = nullptr;
    QPointer<QTabWidget> tabs_;
    db::Database* base_ = nullptr;
    TablaRecordset rs_;
    std::int16_t nroAcceso_ = 0;
    std::int16_t nroArchivo_ = 0;
    std::array<bool, 6> tabsHabilitados_{true, true, true, true, true, true};

    std::string tablaA_, tablaB_;
    std::vector<std::string> ClavesSeleccionadas;
    bool swArrastre_ = false;
    std::int32_t UltimaFilaArrastre_ = -1;
    std::string sTeclasBusqueda_;
    bool swCortado_ = false;
    bool focoAlMostrar_ = false;   // the list was loaded before its window was shown
    std::vector<QMetaObject::Connection> conexiones_;
};

} // namespace vorlan::app
