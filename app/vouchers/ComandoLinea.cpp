#include "ComandoLinea.h"

namespace vorlan::vouchers {
namespace {
ComandoLinea& registrado() {
    static ComandoLinea c;
    return c;
}
} // namespace

void RegistrarComandoLinea(ComandoLinea c) { registrado() = std::move(c); }
const ComandoLinea& comandoLinea() { return registrado(); }

} // namespace vorlan::vouchers
