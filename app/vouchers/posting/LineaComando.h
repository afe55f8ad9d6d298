#pragma once
// The line command of the voucher window (its buttons "N&uevo", "M&odificar", "&Borrar"): it
// prepares and shows the line editor, and every accepted line, chosen documents, group change or
// selected delete is written as one command through the posting procedures. Posting keeps, per
// voucher window, the posting object, the editor and the editor's host.
#include <functional>
#include <memory>

#include "AnfitrionPosteo.h"
#include "Posteo.h"
#include "listgrid/Portapapeles.h"

class QDialog;

namespace vorlan::vouchers {

class Transacciones;
class Transacciones1;

// What posting keeps for one open voucher window; it goes with the window.
struct LineasVentana;
LineasVentana& LineasDe(Transacciones& w);
Posteo& PosteoDe(Transacciones& w);
AnfitrionPosteo& AnfitrionDe(Transacciones& w);
Transacciones1& EditorDe(Transacciones& w);

// cmdEditCuentas with Index 0 (new), 1 (modify) or 2 (delete).
void cmdEditCuentas(Transacciones& w, int index);

// How the editor is shown modally (tests replace it with a script that fills and answers it).
using MostrarEditor = std::function<void(Transacciones1& editor)>;
void FijarMostrarEditor(MostrarEditor mostrar);

// "InsertarVoucher": makes room for a voucher at the list's current voucher, shifting the
// following numbers of its sequence up by one, and selects the number before it.
void InsertarVoucher(Transacciones& w);

// The paste of the list clipboard into the window's month: the copied vouchers written and posted
// in one command (PegarVouchers), then, for a cut, removed from their source month
// (BorrarVouchersCortados). The key of the last voucher written; empty when none was, or when the
// paste failed (shown).
std::string PegarVouchersPortapapeles(Transacciones& w, const app::TextoPortapapeles& t, bool cortado);

// Registers the line command into the voucher window (start-up).
void RegistrarLineas();

} // namespace vorlan::vouchers
