#pragma once
// The exchange difference of a month of the posted year as the window runs it: the session's
// context, losses to 676, gains to 776, centre 921, March's rates 3.80 / 3.804 and April's 3.85 /
// 3.854 (30/04/2024 in "Ca"). The refusal or failure, empty when it ran.
#include <string>

#include "ZQ0UDME/DiferenciaCambio.h"
#include "session/ParametrosSesion.h"
#include "session/Sesion.h"

namespace vorlan::test {

inline std::string DiferenciaDelMes(shell::Sesion& s, const std::string& mes) {
    namespace udme = plugins::udme;
    udme::Contexto c = udme::ContextoDe(shell::ParametrosSesion(s, nullptr));
    c.mes = mes;
    c.ruc = "20100000001";
    c.usuario = "PRUEBA";
    udme::DatosDiferencia d;
    d.cuentaPerdida = "676";
    d.cuentaGanancia = "776";
    d.centroCosto = "921";
    d.compra[3] = 3.80;
    d.venta[3] = 3.804;
    d.compra[4] = 3.85;
    d.venta[4] = 3.854;
    const auto r = udme::Ejecutar(c, d);
    return r.completo ? std::string() : r.error;
}

} // namespace vorlan::test
