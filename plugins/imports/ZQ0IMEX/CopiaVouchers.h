#pragma once
// The copy of vouchers, and of the master rows they need, from another file of the same company
// and year (the source, "M" + company code + yy + ".db") into the company-year database, without
// a window: the voucher list of the processing month, the copy of chosen vouchers
// (ImportarVoucher) and the copy of every table (CopiarTodo).
//
// The source is read through its own connection, opened by the caller; nothing of it is written.
// Its table names are used only when they are one of the eleven kinds' names for the session's
// year (and period), and every name reaches the SQL text quoted. Each copy runs in one
// transaction of the company database: an error leaves the company as it was. No balance is
// changed: the closing message sends the user to the balance recovery, and each month that
// received journal lines has its verification stamp set to "0", so that its next report, closing
// or year change asks for that recovery.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "asientos/Numeracion.h"
#include "db/currency.h"
#include "db/database.h"

namespace vorlan::plugins::imex {

// The eleven table kinds, in the order the copy numbers them.
enum Clase : int { Pl = 0, MPl, Do, Ca, Au, Vo, MVo, Ba, Gr, Tr, Ag, kClases };

struct TipoTabla {
    const char* prefijo;
    const char* modelo;
};
// TablasModelo and PrefijosTabla, indexed by kind.
const std::array<TipoTabla, kClases>& TiposTabla();

// The company table of a kind for the processing year and period: prefix + year; "Ca" and "Gr"
// carry no year, "Tr" carries period and year.
std::string NombreTabla(int clase, const std::string& ano, const std::string& mes);
// The kind of a table name of the source when it is exactly one of the kinds' names for the year
// (for "Tr": of any period "01".."14"), compared without regard to case; -1 for any other name.
int ClaseDeTabla(std::string_view nombre, const std::string& ano);
// The period of a journal table name "Tr" + period + year, empty for another name.
std::string MesDeTabla(std::string_view nombre, const std::string& ano);

// The select list of a source table: every field but the counters Registro and IdReg, each as
// "a." + its quoted name, joined with ", ". std::invalid_argument for a field name that is not
// one the system makes, or when no field is left.
std::string ListaCampos(const db::TableDef& def);

struct Contexto {
    db::Database* origen = nullptr;    // the source file, read only
    db::Database* destino = nullptr;   // the company-year database
    db::Database* modelos = nullptr;   // the database of the model tables
    std::string ano;                   // processing year, four digits
    std::string mes;                   // processing period, two digits
    int LongitudCuenta = 7;            // the company's account length
};

// One voucher of the source's month, with its totals.
struct VoucherListado {
    std::string Tipo, Nombre, Numero, TipoNumero;
    bool Existe = false;    // the key is already in the company's month table
    bool Importar = false;  // ticked by the user
    db::Currency DebeMN, HaberMN, DiferenciaMN, DebeME, HaberME, DiferenciaME;
};

// The vouchers of the source's month table whose type is in the source's voucher-type table,
// by key, each marked when the company's month holds its key. Throws DbError (a source without
// those tables).
std::vector<VoucherListado> ListarVouchers(const Contexto& c);

// The list as the work table `tabla` of the work database (TablaListado): one row per voucher
// with the columns of VoucherListado, Existe and Importar as 1/0. A table of that name is
// replaced. One transaction.
void GuardarListado(db::Database& trabajo, const std::string& tabla, const std::vector<VoucherListado>& lista);
// Writes a voucher's tick into the list table.
void MarcarListado(db::Database& trabajo, const std::string& tabla, const std::string& clave, bool importar);

// Rows added per company table, in the order of the copy.
struct Resultado {
    std::vector<std::pair<std::string, std::int64_t>> porTabla;
    std::int64_t lineas = 0;   // journal lines
    std::int64_t total = 0;    // every row
    std::vector<std::string> mesesBloqueados;   // journal tables left out: their month is locked
    std::int64_t existentes = 0;   // rows left out: the company holds them already
    void sumar(const std::string& tabla, std::int64_t n, bool esDiario);
};

// The text of a refused copy: the month is locked, or a voucher key is in the company already.
inline constexpr const char* kMesBloqueado = asientos::kMesBloqueadoSupervisor;
inline constexpr const char* kVoucherExiste =
    "Voucher con el mismo número y tipo ya existe en la base de datos de la empresa.";

// Copies into `tabla` (made from `modelo` when missing) the rows of kind `clase` that the voucher
// `clave` of the processing month needs: for the journal, every line of the voucher, each Chain
// pointing at the new Registro of the copied line it named (0 when it named no line of the
// voucher); for a master table, the rows that the voucher's lines name and the company lacks (the
// account for the chart, the destination lines by their target account and the banks; the
// document type; the document date for exchange rates; the auxiliary; the voucher type for voucher
// types and their template lines; the group for groupings); for groups, every row whose prefix and
// code pair the company lacks. Returns the rows added. Runs in the caller's transaction; throws
// std::runtime_error ("Al copiar estructura " + model) when the table cannot be made, DbError
// when an insert fails.
std::int64_t CopiarRegistrosVoucher(const Contexto& c, const std::string& tabla, const std::string& modelo,
                                    const std::string& clave, int clase);
// Copies one voucher: its journal lines, then the master tables in kind order; adds the rows of
// each table to `r` and returns the journal lines copied. A savepoint of the caller's transaction
// (its own one without): a key the company holds already, or a locked processing month, throws
// std::runtime_error with the message and nothing of the voucher is written.
std::int64_t ImportarVoucher(const Contexto& c, const std::string& clave, Resultado& r);
// The ticked vouchers, all in one transaction: an error throws and nothing is written.
Resultado ImportarVouchers(const Contexto& c, const std::vector<std::string>& claves);

// Progress of CopiarTodo: the caption and the percentage of the source tables visited.
struct Avance {
    virtual ~Avance() = default;
    virtual void Titulo(const std::string& texto) = 0;
    virtual void Porcentaje(int porcentaje) = 0;
};

// Copies every table of the source that is one of the kinds' tables of the year (journal tables
// of every period whose month is not locked), each row the company lacks: a journal line is
// lacking unless one company line equals it in account, auxiliary, cost centre, document type,
// number and date, debit, credit, currency and voucher key; a group row unless its prefix and
// code pair is there; any other row unless its key (account, generating account, code, date,
// auxiliary) is there. Empty source tables are passed over. One transaction: an error throws and
// nothing is written.
Resultado CopiarTodo(const Contexto& c, Avance* avance = nullptr);

// The closing messages; the recovery of the balances is asked for only when something was
// written. The copy of everything says first what it left out, each part with its count and its
// reason (the copy of chosen vouchers refuses a voucher the company has or a locked month
// instead).
std::string MensajeVouchers(const Resultado& r);
std::string MensajeCopiarTodo(const Resultado& r);

} // namespace vorlan::plugins::imex
