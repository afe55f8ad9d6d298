#pragma once
// Small window helpers shared by the forms of the main program: placement, the standard grid
// look and cell formats, type-ahead and look-ups in lists, the busy pointer.
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Controles.h"
#include "db/value.h"

class QAbstractButton;
class QAbstractItemView;
class QComboBox;
class QWidget;

namespace vorlan::db { class Database; }
namespace vorlan::shell {
class clsStack;
struct NivelesEmpresa;
}

namespace vorlan::app {

// Placement, the grid look and the busy pointer are the shared control helpers'.
using common::CentrarFormulario;
using common::ColoresGrilla;
using common::CursorOcupadoVisible;
using common::Geometria;
using common::GeometriaVista;

// The drop-down lists of a window that have no fixed width take the room of `caracteres`
// characters whatever their texts (a long text is cut in the box) and open wide enough to show
// every text whole, up to the screen's width (measured as the user reaches for the list).
void AjustarListas(QWidget* ventana, int caracteres);
// An edit button of a list window (0 new, 1 modify, 2 delete) as a picture with its tip ("Nuevo",
// "Modificar", "Eliminar"); Alt and the button's digit press it.
void BotonEdicion(QAbstractButton* boton, int indice);
// The display text of a date cell: "DD/MM/YYYY"; blank for no value and for the empty date
// (01/01/1980). A value that is not a date gives no text (nullopt): the cell shows it as it is.
std::optional<std::string> FormatoFecha(const db::Value& valor);
// The display text of a cell by its column caption: dates as FormatoFecha, accounts and budget
// codes laid out by their levels, the amount captions "###,###,##0.00". Another caption gives
// no value (nullopt), and so does a date caption over a value that is not a date.
std::optional<std::string> FormatoColumnas(const std::string& caption, const db::Value& valor,
                                           const shell::NivelesEmpresa& niveles);

// Type-ahead in a drop-down list: the first item that begins with the typed text (letter case
// ignored) is chosen and its completed part selected. Mode 1 writes the item's data, filled with
// "0" to `ancho`, into `destino`; mode 2 the first character of its text. Backspace and Tab
// (keys 8 and 9) change nothing.
void AutocompletarCombo(QComboBox* lista, int tecla, QWidget* destino, int ancho, int modo);

// The index of the first item whose data equals the value, by binary search over a list sorted
// by its data as text; -1 when no item holds it.
int BuscarItemData(const QComboBox* lista, const std::string& valor);

// The rows of a query as text, one vector per row; the count. No row leaves `filas` as it was.
std::int32_t ContarRegistros(std::vector<std::vector<QString>>& filas, db::Database& base, const std::string& sql,
                             const std::vector<db::Value>& parametros = {});

// Looks a code up in column `colBusqueda` of rows loaded by ContarRegistros and places the
// drop-down on the first row that holds it, compared as the text columns compare (letter case
// and trailing blanks aside): the row's column `colRetorno`. Not found: the list is
// left without a row, showing the code, and "" is answered; a column beyond the rows gives "".
QString BuscarCampoAyuda(const std::vector<std::vector<QString>>& filas, QComboBox* lista, const QString& codigo,
                         int colBusqueda, int colRetorno);

// The name of a box as its window shows it: the text of the label that gives it the focus, without
// its access letter and colon; else its tip. Empty when it has neither.
std::string NombreDeCaja(const QWidget* caja);
// A refused box takes the focus back with its text selected, so that what is typed next replaces
// it (a hidden or disabled box is left alone).
void EnfocarRechazada(QWidget* caja);

// Saves the mouse pointer on the stack and shows the hourglass; the guard's end pops it back.
class CursorEspera {
public:
    explicit CursorEspera(shell::clsStack* pila);
    ~CursorEspera();
    CursorEspera(const CursorEspera&) = delete;
    CursorEspera& operator=(const CursorEspera&) = delete;
private:
    shell::clsStack* pila_;
};

} // namespace vorlan::app
