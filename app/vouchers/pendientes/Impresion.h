#pragma once
// The voucher window's print command: the voucher shown in the header through the window viewer
// (the voucher report, the bank-payment voucher or the cheque, by the voucher type's print format
// "Impreso"), straight to the default printer; or, on the list tab, the outside report component
// "RFormato52" with the selector of the listed voucher's type.
#include <functional>
#include <string>

#include "RFormato52/ImpresionVouchers.h"
#include "common/Plugins.h"

class QWidget;

namespace vorlan::shell { struct Sesion; }

namespace vorlan::vouchers::pendientes {

// The voucher printing of the report component (one code for the window and the component).
using plugins::formato52::DefinicionImpreso;
using plugins::formato52::FechaCheque;
using plugins::formato52::SalidaVisor;
using plugins::formato52::SelectorImpreso;
using plugins::formato52::TextoMesAno;

// The print values of the session: its company-year database, table names and headings.
plugins::formato52::DatosVoucher DatosImpresion(shell::Sesion& s);

// Prints the voucher of type `tipo` and number `numero` of the processing month. False when
// nothing was printed: the reason was shown (an unknown type, a voucher without bank line, a
// report that could not be opened or printed); a format without report prints nothing silently.
bool ImprimirVoucher(shell::Sesion& s, const std::string& tipo, const std::string& numero,
                     const SalidaVisor& salida = {});

// The list path: runs "RFormato52" with the session's values (the open databases, never the
// password), the selector of the type's print format (none for another format) and the type;
// the component prints every voucher of the type in the period.
common::ResultadoPlugin ImprimirListaVouchers(shell::Sesion& s, const std::string& tipo,
                                              common::RegistroPlugins& registro, QWidget* principal);

// The command: the list tab (pestanaLista) takes the list path with the type of the list's
// current row, any other tab prints the voucher of the header.
bool cmdImprimir(shell::Sesion& s, bool pestanaLista, const std::string& tipoLista, const std::string& tipo,
                 const std::string& numero, QWidget* principal, const SalidaVisor& salida = {});

} // namespace vorlan::vouchers::pendientes
