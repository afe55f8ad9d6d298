#pragma once
// The printing of vouchers in the three print formats of a voucher type ("Impreso"): the
// voucher report, the bank-payment voucher and the cheque. The voucher window prints the voucher
// it shows through PrepararVoucher; the report component prints every voucher of a type.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "db/currency.h"

namespace vorlan::db { class Database; }
namespace vorlan::common { struct ParametrosdeSesion; }

namespace vorlan::plugins {

class clsViewWin;

namespace formato52 {

// What a voucher print takes from the session: the company-year database with the names of
// the tables the reports read, and the values of the headings.
struct DatosVoucher {
    db::Database* empresa = nullptr;
    std::string trMes;      // journal lines of the processing period
    std::string pl, vo, au, ba;   // chart of accounts, voucher types, auxiliaries, banks
    std::string codigoEmpresa, mesProceso, anoProceso;
    std::string nombreEmpresa, rucEmpresa;   // rucEmpresa: the caption "RUC: " + the RUC
    std::string fechaTrabajo, usuario;
    std::filesystem::path carpetaPrograma, carpetaDatos;
};
// The values of a plug-in's session: the tables are named after its year and period.
DatosVoucher DatosDeSesion(const common::ParametrosdeSesion& p);
// The same values without the table names, for a print that needs no valid period.
DatosVoucher DatosGeneralesDeSesion(const common::ParametrosdeSesion& p);

// The report definitions by print format (0, 1, 2); empty for any other format.
std::string DefinicionImpreso(int impreso);
// The selector of the report component by print format: 68, 71, 711; 0 (none) for any other.
int SelectorImpreso(int impreso);
// The print format of a selector (68, 71, 711); nullopt for any other.
std::optional<int> ImpresoDeSelector(int selector);

// The period text of the report headings: the period's month name in capitals, " DEL ", the year.
std::string TextoMesAno(const std::string& mesProceso, const std::string& anoProceso);
// The cheque's date: day, six blanks, month, six blanks, year, from "DD/MM/YYYY".
std::string FechaCheque(const std::string& fecha);

// The journal line a bank-payment voucher or a cheque is drawn from: the first credit line of the
// voucher, in line order, on a bank account (10..., in the banks table) with a document type 80 to
// 86 or 13 and an auxiliary of the auxiliaries table.
struct LineaBanco {
    std::string ANombre;            // payee
    std::string BNombre;            // bank
    std::string Numero_de_Cuenta;
    std::string Detalle;            // concept
    std::string Fecha_Documento;    // "DD/MM/YYYY"
    std::string Numero_Documento;
    db::Currency Haber;
};
// False when the voucher has no such line. Throws vorlan::db::DbError when the query fails.
bool BuscarLineaBanco(const DatosVoucher& d, const std::string& tipoNumero, LineaBanco& linea);

// The print format of a voucher type; nullopt when the type is not in the voucher-type table.
std::optional<int> ImpresoDeTipo(const DatosVoucher& d, const std::string& tipo);

// Prepares the viewer's run of one voucher in a print format (0, 1 or 2): the session values,
// the definition, its parameters by position, the selection of the voucher by its key (handed
// over as a value, never spliced into the formula) and, for the voucher report, its tables.
// False when the definition could not be opened (the viewer showed why).
bool PrepararVoucher(clsViewWin& visor, const DatosVoucher& d, int impreso, const std::string& tipoNumero,
                     const LineaBanco& banco);

// The viewer's first values, shared by every print of the component: the program and data
// folders, company, period and user, the prefix of the work database and the definition.
void PrepararVisor(clsViewWin& visor, const DatosVoucher& d, const std::string& prefijo, const std::string& archivo);

// The output of a run prepared on the viewer: by default the viewer's cmdImprimir (the default
// printer). A preview or a test may take another output of the same run.
using SalidaVisor = std::function<bool(clsViewWin& visor)>;

// Prints the voucher of type `tipo` and number `numero` of the processing period. False when
// nothing was printed: the reason was shown (an unknown type, a voucher without bank line, a
// report that could not be opened or printed), except for a format without report, which prints
// nothing silently.
bool ImprimirVoucher(const DatosVoucher& d, const std::string& tipo, const std::string& numero,
                     const SalidaVisor& salida = {});

} // namespace formato52
} // namespace vorlan::plugins
