#pragma once
// The data work of the voucher window, apart from its widgets: the posting engine and the
// pending-documents work table it keeps, the voucher list by category, the type tree, a type's
// predefined lines, the deletion of vouchers, the header writes and the line order. Every write
// of several rows is one transaction: a failure leaves the tables as they were.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ZQ0SACTB/UDSaldosCTB.h"
#include "db/database.h"
#include "grid/XArrayDB.h"
#include "session/Sesion.h"

namespace vorlan::vouchers {

// ---- what the window keeps for its life ---------------------------------------------------------

// The balance posting object of the window, with the company's lengths, levels, period and the
// balance tables of the session's year.
std::unique_ptr<plugins::UDSaldosCTB> CrearSaldos(shell::Sesion& s);

// The pending-documents work table of the window: a free name of the work database with the
// structure of the model "xCtbCompras" (account fields of the company's length), without the
// model's indexes, and the seven indexes Columna5, Auxiliar, Nombre, Fecha_Documento,
// Tipo_Documento, Serie and Numero_Documento. Returns its name.
std::string CrearTablaPendientes(shell::Sesion& s);
// Drops it; a missing table is no error.
void BorrarTablaPendientes(shell::Sesion& s, const std::string& tabla);

// ---- the voucher list -------------------------------------------------------------------------

// Captions of the category buttons 0..6: "Todos" ... "Escoger".
extern const char* const kCategorias[7];
// The condition of a category 1..5 on the voucher-type code ("Codigo Like '7*'" ...), as the
// type list and the list descriptor use it; empty for 0 and 6.
std::string CondicionCategoria(int categoria);
// The same written over the list's alias ("a.Tipo"), in SQL the database runs.
std::string CondicionLista(int categoria);
// The list query of record 5 (printing: the report's column order).
std::string ConsultaLista(const shell::Sesion& s, bool impresion = false);
// The list of a category (0..5) or of one type (6, `tipo` bound): the query and its values.
struct ConsultaParametrizada {
    std::string sql;
    std::vector<db::Value> parametros;
};
ConsultaParametrizada ConsultaCategoria(const shell::Sesion& s, int categoria, const std::string& tipo);
// The query of the type list for a category (every type for 0 and 6), ordered by name.
std::string ConsultaTipos(const shell::Sesion& s, int categoria);

// ---- the type tree --------------------------------------------------------------------------

// The tree category of a type code (text comparison): "Bancos", "Planilla", "Ventas", "Compras",
// "Generados por el Sistema" or "Otros".
std::string CategoriaArbol(const std::string& codigo);
struct RamaArbol {
    std::string categoria;
    std::vector<std::pair<std::string, std::string>> tipos;   // key (code), text (code, blank, name)
};
// The categories in the order their first type comes in code order, each with its types.
std::vector<RamaArbol> ArbolTipos(shell::Sesion& s);

// ---- the voucher shown ------------------------------------------------------------------------

// A type's predefined lines: 23 columns, by their letter; the count of lines whose account is
// not an analysis account of the chart.
struct Predefinidas {
    std::shared_ptr<grid::XArrayDB> lineas = std::make_shared<grid::XArrayDB>();
    std::int32_t cantidad = 0;
    std::int64_t cuentasInvalidas = 0;
};
Predefinidas CargarPredefinidas(shell::Sesion& s, const std::string& tipo);

// The latest operation date stored on the voucher's lines ("DD/MM/YYYY"), or `defecto`.
std::string FechaGuardada(shell::Sesion& s, const std::string& clave, const std::string& defecto);
// The sub-journal of the voucher's first line, or "".
std::string SubDiarioGuardado(shell::Sesion& s, const std::string& clave);

// The date a new voucher proposes: the working date's day in the processing month, cut to the
// month's last day; the opening period counts as January and the closing one as December.
// True when a header date (DD/MM/YYYY) is a valid day of the processing month: the month before
// mesProceso ("01" opening and "14" closing fall on January and December) of anoProceso.
bool FechaEnMesProceso(const std::string& fecha, const std::string& mesProceso, const std::string& anoProceso);
std::string FechaNuevoVoucher(const std::string& fechaTrabajo, const std::string& mesProceso,
                              const std::string& anoProceso);

// ---- writes -----------------------------------------------------------------------------------

// Takes a voucher's effect off every balance, through the window's posting object.
using ReversaVoucher = std::function<void(const std::string& clave, plugins::UDSaldosCTB& saldos)>;

// Deletes the vouchers: for each, its balances are reversed and then its lines deleted, all in
// one transaction with the lock-retry rule; the balance rows no remaining line reaches go with
// them. A month locked meanwhile (read inside the transaction) throws asientos::MesBloqueado.
// Throws what failed; then nothing has changed.
void EliminarVouchers(shell::Sesion& s, plugins::UDSaldosCTB& saldos, const std::vector<std::string>& claves,
                      const ReversaVoucher& reversa);

// The header's writes on every line of the voucher, in one transaction: the operation date
// ("DD/MM/YYYY") and the sub-journal when given (non-empty), and the petty-cash fund of the
// first "102" line when `cajaChica`. True when something was asked to change. A month locked
// meanwhile (read inside the transaction) throws asientos::MesBloqueado; then nothing is written.
struct CambiosCabecera {
    std::string fecha;       // empty: unchanged
    std::string subDiario;   // empty: unchanged
    bool cajaChica = false;
};
void GrabarCabecera(shell::Sesion& s, const std::string& clave, const CambiosCabecera& c);

// Writes ORDEN of the lines by Registro, in one transaction with the lock-retry rule; the document
// rows the lines reach are described again from the lines in their new order, as a recovery
// describes them. A month locked meanwhile (read inside the transaction) throws
// asientos::MesBloqueado; then nothing is written.
void GrabarOrden(shell::Sesion& s, const std::vector<std::pair<std::int32_t, std::int32_t>>& registroOrden);

} // namespace vorlan::vouchers
