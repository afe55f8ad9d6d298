#pragma once
// The openers of the find dialog over a list's own query and over the month's journal lines.
#include <cstdint>
#include <string>

#include "session/Sesion.h"

namespace vorlan::app {

// Opens the find dialog titled "Buscar en archivo de " + caption over list n's query, key field
// and layout file; stores the chosen key (empty when none) in the list's ClaveHallada. Does
// nothing while a find dialog of these openers is open.
void AbrirBusqueda(shell::Sesion& s, int lista, const std::string& caption);
// The same over the processing month's journal lines ("Transacciones.grx", layout "Default2");
// the chosen line's order is left in RetornoDialogoAux.
void BuscarTransacciones(shell::Sesion& s, int lista, const std::string& caption, const std::string& filtro);

} // namespace vorlan::app
