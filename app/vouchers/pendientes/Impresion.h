#pragma once
// The voucher window's print command: the voucher shown in the header through the window viewer
// (the voucher report, the bank-payment voucher or the cheque, by the voucher type's print format
// "Impreso"), straight to the default printer; or, on the list tab, the outside report component
// "RFormato52" with the selector of the listed voucher's type.
#include <functional>
#include <string>

#include "common/Plugins.h"
#include "db/currency.h"

class QWidget;

namespace vorlan::shell { struct Sesion; }
namespace vorlan::plugins { class clsViewWin; }

namespace vorlan::vouchers::pendientes {

// The report definitions by print format (0, 1, 2); empty for any other format.
std::string DefinicionImpreso(int impreso);
// The selector of "RFormato52" by print format: 68, 71, 711; 0 (none) for any other.
int SelectorImpreso(int impreso);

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
bool BuscarLineaBanco(shell::Sesion& s, const std::string& tipoNumero, LineaBanco& linea);

// The output of a run prepared on the viewer: by default the viewer's cmdImprimir (the default
// printer). A preview or a test may take another output of the same run.
using SalidaVisor = std::function<bool(plugins::clsViewWin& visor)>;

// Prints the voucher of type `tipo` and number `numero` of the processing month. False when
// nothing was printed: the reason was shown (an unknown type, a format without report, a voucher
// without bank line, a report that could not be opened or printed).
bool ImprimirVoucher(shell::Sesion& s, const std::string& tipo, const std::string& numero,
                     const SalidaVisor& salida = {});

// The list path: runs "RFormato52" with the session's values (the open databases, never the
// password) and the selector of the type's print format.
common::ResultadoPlugin ImprimirListaVouchers(shell::Sesion& s, const std::string& tipo,
                                              common::RegistroPlugins& registro, QWidget* principal);

// The command: the list tab (pestanaLista) takes the list path with the type of the list's
// current row, any other tab prints the voucher of the header.
bool cmdImprimir(shell::Sesion& s, bool pestanaLista, const std::string& tipoLista, const std::string& tipo,
                 const std::string& numero, QWidget* principal, const SalidaVisor& salida = {});

} // namespace vorlan::vouchers::pendientes
