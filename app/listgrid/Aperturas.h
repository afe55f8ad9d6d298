#pragma once
// The openers of the find dialog: each fills the dialog's values from a list record or from its
// caller, shows it over the main window and hands back the key of the row the user chose
// (empty when he left without choosing). The find dialog BotonBuscar answers them, unless a
// caller (a test) installs another opener through AbridorBusqueda.
#include <functional>
#include <string>

class QWidget;

namespace vorlan::common { class ConexionADO; }
namespace vorlan::db { class Database; }
namespace vorlan::shell { struct Sesion; }

namespace vorlan::app {

struct RegistroLista;

// The values of one search, as the find dialog takes them.
struct ParametrosBusqueda {
    std::string caption;       // "Buscar en archivo de " + the caller's caption
    std::string sSqlString;    // select-and-from part
    std::string sWhere;
    std::string sGroupBy;
    std::string sOrderBy;
    std::string sKey;          // data field of the key column
    std::string sFileLayout;   // layout file, e.g. "Busquedas.grx"
    std::string sLayout;       // layout inside it, e.g. "Default"
    db::Database* adoCnTmp = nullptr;
};

// What the dialog hands back: the chosen key (RetornoDialogo) and, for journal lines, the
// line's Registro (RetornoDialogoAux); both empty when nothing was chosen.
struct ResultadoBusqueda {
    std::string clave;
    std::string aux;
};

using Abridor = std::function<ResultadoBusqueda(const ParametrosBusqueda&, QWidget* owner)>;
// The installed opener (empty: the find dialog BotonBuscar).
Abridor& AbridorBusqueda();

// Searches list n's own query (the chart of accounts, list 2, through its print query) with its
// layout file and the layout "Default"; the key found goes to the record's ClaveHallada. Lists 8
// and 19 search on the work connection. Does nothing while a search of this kind is open.
void AbrirBusqueda(shell::Sesion& s, int lista, const std::string& caption);
// Searches the journal lines of the processing month (layout "Default2" of "Transacciones.grx");
// the voucher key found goes to list n's ClaveHallada, the line's Registro to `registro` when given.
void BuscarTransacciones(shell::Sesion& s, int lista, const std::string& caption, const std::string& filtro,
                         std::string* registro = nullptr);
// Searches any query; the key found, or "" (also when a search of this kind is already open).
std::string BuscarEnArchivo(shell::Sesion& s, const std::string& caption, const std::string& archivoDiseno,
                            const std::string& diseno, const std::string& consulta, const std::string& filtro,
                            const std::string& orden, const std::string& campoClave, common::ConexionADO* conexion);

// The query a list prints: its print query, then " Where " + its filter + " " when the filter is
// not blank, then " ORDER BY " + its print order when one is set. The order must be a list of
// column names ("Fecha Desc", "Ca.Fecha, Ca.Venta"); anything else is refused
// (std::invalid_argument) before any SQL runs.
std::string ConsultaImpresion(const RegistroLista& r);

// Prints list n through the report component RFormato52 (selector: the list number), handing
// it the report definition `archivo` ("FilePlan.rpt"), the title and the print query
// (ConsultaImpresion; lists 8 and 19 read the work database, the others the company's) with the
// open databases and no password. The component copies the rows into a work table in the query's
// order and shows the report over it. Does nothing while the component is running; a failure
// (an invalid print order, the component missing, a database error) is shown.
void ImprimirReporteFormulario(shell::Sesion& s, const std::string& archivo, const std::string& titulo, int lista);

// The journal-line query of BuscarTransacciones for the session's month.
std::string ConsultaTransacciones(const shell::Sesion& s);

} // namespace vorlan::app
