/*
 * Holds the three commands in function-local statics, each built on first use, so a registration
 * finds its holder ready whatever the start-up order; registering again replaces the earlier
 * command, and one never registered reads as empty.
 */
#include "ComandoLinea.h"

namespace vorlan::vouchers {
namespace {
ComandoLinea& registrado() {
    static ComandoLinea c;
    return c;
}
ComandoInsertar& insertar() {
    static ComandoInsertar c;
    return c;
}
ComandoPegar& pegar() {
    static ComandoPegar c;
    return c;
}
} // namespace

void RegistrarComandoLinea(ComandoLinea c) { registrado() = std::move(c); }
const ComandoLinea& comandoLinea() { return registrado(); }
void RegistrarComandoInsertar(ComandoInsertar c) { insertar() = std::move(c); }
const ComandoInsertar& comandoInsertar() { return insertar(); }
void RegistrarComandoPegar(ComandoPegar c) { pegar() = std::move(c); }
const ComandoPegar& comandoPegar() { return pegar(); }

} // namespace vorlan::vouchers
