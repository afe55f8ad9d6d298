#pragma once
// The cash-flow codes and what is kept with them, without a window: the codes (lines "FD" of
// the statement-line table), their groups, the month's cash and bank lines without a code or
// with one, the assignment of lines to codes, the deletion of a code with its assignments, the
// recomputation of the codes' period amounts from the journal and the summary by group.
// Every function that writes does it in one transaction: a failure changes nothing and throws
// (db::DbError for the engine's errors, std::runtime_error for the others).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "db/currency.h"
#include "db/value.h"

namespace vorlan::db { class Database; }

namespace vorlan::flujo {

// The statement code of the cash-flow codes.
inline constexpr const char* kPrefijo = "FD";
// The report component's number of the cash-flow statement print.
inline constexpr int kReporteFlujo = 30318;
// Length of a code.
inline constexpr int kLongitudCodigo = 5;
// Main groups: activity codes (the tree) and reconciliation codes.
inline constexpr int kActividad = 1;
inline constexpr int kConciliacion = 2;

struct CodigoFlujo {
    std::string Codigo;
    std::string Nombre;
    std::string Signo;
    int Grupo = 0;
    int SubGrupo = 0;
    int MainGroup = 0;
    db::Currency Monto;   // the MN amount of the processing period
};

struct GrupoFlujo {
    std::int64_t Id = 0;
    int Codigo = 0;
    std::string Nombre;
};

// The MN amount column of a period "01".."14" ("Apertura" … "Cierre").
std::string ColumnaMes(const std::string& mes);

// The codes of one main group, by code.
std::vector<CodigoFlujo> LeerCodigos(db::Database& base, int mainGroup, const std::string& mesProceso);
// The groups, by Codigo.
std::vector<GrupoFlujo> LeerGrupos(db::Database& base);
// The key of a group in the tree and its text in the summary: a blank before a non-negative number.
std::string ClaveGrupo(int grupo);

// ---- the code dialog ----

// The code as it is stored: trimmed, capital letters, filled with "0" on the left to 5.
std::string RellenarCodigo(const std::string& texto);
// True when a cash-flow code (prefix "FD") already has the code.
bool ExisteCodigo(db::Database& base, const std::string& codigo);

// The sign list's items: "Más", "Menos", "Comentario"; -1 none chosen.
struct DatosCodigo {
    std::string Codigo;
    std::string Nombre;
    int Signo = -1;
};
// Adds a code (`preCode` empty) or changes the one named by `preCode` (its name and sign; the
// code itself does not change). Sign and group follow the table of the dialog: "+" 1, "-" 2,
// " " 0; A-C group 1-3 activity, D group 4 reconciliation; other first letters leave group and
// main group as they are (0 on a new code). Throws std::runtime_error when the code to change
// is not there.
void GrabarCodigo(db::Database& base, const std::string& preCode, const DatosCodigo& d, const std::string& usuario);

// Deletes a code and takes it off the lines of every month of the year `ano` that carry it, in
// one transaction. Returns the number of lines freed.
std::int64_t EliminarCodigo(db::Database& base, const std::string& codigo, const std::string& ano);
// Deletes a reconciliation code: no journal line carries one, so no line is touched.
void EliminarConciliacion(db::Database& base, const std::string& codigo);

// ---- the month's lines ----

// The columns of both line lists, in list order.
const std::vector<std::string>& ColumnasLineas();
// The lines without a code (Null or empty): accounts of class 10 longer than two characters,
// vouchers other than "800" and "850"; by account.
std::vector<std::vector<db::Value>> LineasLibres(db::Database& base, const std::string& tablaMes, int longitudCuenta);
// The lines that carry the code, whatever their account or voucher type; by account.
std::vector<std::vector<db::Value>> LineasAsignadas(db::Database& base, const std::string& tablaMes,
                                                    const std::string& codigo);

// Gives each line of `registros` the code, in order, in one transaction: any failure assigns
// none. `avance` is told (position, count) after each line. Returns the lines written; a line
// that is no longer in the table is not counted.
std::int64_t AsignarLineas(db::Database& base, const std::string& tablaMes, const std::vector<std::int64_t>& registros,
                           const std::string& codigo,
                           const std::function<void(std::int32_t, std::int32_t)>& avance = {});
// Takes the code off each line (Flujo Null), in one transaction. Returns the lines written.
std::int64_t QuitarCodigo(db::Database& base, const std::string& tablaMes, const std::vector<std::int64_t>& registros,
                          const std::function<void(std::int32_t, std::int32_t)>& avance = {});

// ---- the summary ----

// The net movements of one period's journal table by cash-flow code: one row per code that its
// lines carry in Flujo (Null and blank left out), the debits minus the credits of those lines in
// each currency, by code. Codes compare as the database compares text. Throws db::DbError when the
// table cannot be read (a missing table included) and for a table name that is not a plain name.
struct MovimientoFlujo {
    std::string Codigo;
    db::Currency MN;
    db::Currency ME;
};
std::vector<MovimientoFlujo> MovimientosDelPeriodo(db::Database& base, const std::string& tablaMes);

// Recomputes the 28 period amounts of the cash-flow codes from the journal lines of periods 01
// to `mesProceso` of `ano` (debit minus credit of the lines carrying the code, in each
// currency); the later periods hold 0. Other statements' lines are not touched. One
// transaction. A period without a journal table adds nothing.
void CargaResumen(db::Database& base, const std::string& ano, const std::string& mesProceso);

// A row of the summary: a code, or a subtotal (Nivel 0 the grand total, 1 a group, 2 a sub-group).
struct FilaResumen {
    std::string Grupo;      // " 1.- Actividades de Operación"
    std::string SubGrupo;   // "Más" / "Menos"
    std::string Codigo;
    std::string Nombre;
    db::Currency MontoMN;
    db::Currency MontoME;
    std::optional<int> Nivel;   // subtotals only
};

// The codes of each group (groups by Codigo): its activity codes, then its reconciliation codes,
// each by code, with the sum of their stored amounts of periods 01 to `mesProceso`; a "-" code
// with a positive MN sum shows both amounts negated.
std::vector<FilaResumen> LlenarResumen(db::Database& base, const std::string& mesProceso);
// The code rows with their subtotals: after each sub-group run its subtotal ("Total Más"), after
// each group its subtotal ("Total 1.- …"), and at the end the grand total (" Total" in the group
// column), each summing both amount columns. Subtotal rows given in are replaced.
std::vector<FilaResumen> SortAndShow(const std::vector<FilaResumen>& filas);

} // namespace vorlan::flujo
