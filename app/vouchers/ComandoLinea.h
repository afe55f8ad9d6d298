#pragma once
// The line command of the voucher window: new (0), modify (1) or delete (2) of the shown
// voucher's lines. The posting code registers it at start-up; the window's line buttons run it.
#include <functional>
#include <string>

#include "listgrid/Portapapeles.h"

namespace vorlan::vouchers {
class Transacciones;
// Runs new (0), modify (1) or delete (2) of the voucher's lines; posting registers it at start-up.
using ComandoLinea = std::function<void(Transacciones&, int index)>;
void RegistrarComandoLinea(ComandoLinea);
const ComandoLinea& comandoLinea();   // empty: cmdEditCuentas shows the dispatcher's "not available" message

// "InsertarVoucher": makes room for a voucher at the list's current voucher; posting registers it.
using ComandoInsertar = std::function<void(Transacciones&)>;
void RegistrarComandoInsertar(ComandoInsertar);
const ComandoInsertar& comandoInsertar();

// The paste of the list clipboard's vouchers into the window's month (FormularioLista::PegarPropio);
// posting registers it.
using ComandoPegar = std::function<std::string(Transacciones&, const app::TextoPortapapeles&, bool cortado)>;
void RegistrarComandoPegar(ComandoPegar);
const ComandoPegar& comandoPegar();
} // namespace vorlan::vouchers
