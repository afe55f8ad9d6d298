/*
 * Chooses between two ways of printing and feeds both from the session. cmdImprimir sends a single
 * voucher directly to the formato52 printing code, while the list tab runs the report component
 * through the plugin registry. DatosImpresion supplies the session's print values to the first way
 * and to the format look-up of the second.
 */
#include "Impresion.h"

#include "Mensajes.h"
#include "RFormato52/RFormato52.h"
#include "session/ParametrosSesion.h"
#include "session/Sesion.h"

namespace vorlan::vouchers::pendientes {

plugins::formato52::DatosVoucher DatosImpresion(shell::Sesion& s) {
    return plugins::formato52::DatosDeSesion(shell::ParametrosSesion(s, nullptr));
}

bool ImprimirVoucher(shell::Sesion& s, const std::string& tipo, const std::string& numero, const SalidaVisor& salida) {
    return plugins::formato52::ImprimirVoucher(DatosImpresion(s), tipo, numero, salida);
}

common::ResultadoPlugin ImprimirListaVouchers(shell::Sesion& s, const std::string& tipo,
                                              common::RegistroPlugins& registro, QWidget* principal) {
    common::SelectorPlugin selector;
    try {
        // A type without a print format gives -1 and the component still runs. If the look-up
        // throws, the message is shown here and the component is not started.
        const auto impreso = plugins::formato52::ImpresoDeTipo(DatosImpresion(s), tipo);
        selector.tiReporte = SelectorImpreso(impreso.value_or(-1));
    } catch (const std::exception& e) {
        app::MsgError(e.what());
        return common::ResultadoPlugin::NoRegistrado;
    }
    // The databases are open: the component gets no password.
    const auto r = common::EjecutarPlugin(registro, "RFormato52", shell::ParametrosSesion(s, principal), selector, {},
                                          false, [&tipo](common::ComandoPlugin& c) {
                                              // The type can only be set on the real report class;
                                              // another command registered under this name is left
                                              // as it is.
                                              if (auto* reporte = dynamic_cast<plugins::RFormato52*>(&c))
                                                  reporte->TipoVoucher(tipo);
                                          });
    if (r == common::ResultadoPlugin::NoRegistrado || r == common::ResultadoPlugin::NoEsComando)
        app::MsgError("El reporte RFormato52 no está instalado.");
    return r;
}

// tipoLista counts only on the list tab, tipo and numero only elsewhere. For the list, every
// result but Ejecutado becomes false.
bool cmdImprimir(shell::Sesion& s, bool pestanaLista, const std::string& tipoLista, const std::string& tipo,
                 const std::string& numero, QWidget* principal, const SalidaVisor& salida) {
    if (pestanaLista)
        return ImprimirListaVouchers(s, tipoLista, common::RegistroPlugins::Instancia(), principal) ==
               common::ResultadoPlugin::Ejecutado;
    return ImprimirVoucher(s, tipo, numero, salida);
}

} // namespace vorlan::vouchers::pendientes
