/*
 * Binds the main window's edit commands to whichever list window is active when a command fires,
 * not when it is registered. Without an active list window a command does nothing, and for all but
 * PegarTipodeCambio a std::exception ends in a message.
 */
#include "listgrid/ComandosListas.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "common/Mensajes.h"
#include "listgrid/clsTDBGridOLE6.h"
#include "host/Anfitrion.h"

namespace vorlan::app {

void RegistrarComandosListas(Anfitrion& p) {
    auto activo = [&p]() -> clsTDBGridOLE6* {
        QMdiSubWindow* w = p.mdi() ? p.mdi()->activeSubWindow() : nullptr;
        return w ? clsTDBGridOLE6::DeVentana(w->widget()) : nullptr;
    };
    // Takes a member-function pointer, so one wrapper serves the actions of equal signature. The
    // stored lambda copies activo because it outlives this function; p is held by reference and
    // must outlive its commands.
    auto registrar = [&p, activo](const char* comando, void (clsTDBGridOLE6::*accion)()) {
        p.registrarComando(comando, [activo, accion] {
            clsTDBGridOLE6* m = activo();
            if (!m) return;
            try {
                (m->*accion)();
            } catch (const std::exception& e) {
                MsgError(e.what());
            }
        });
    };
    registrar("edBuscar", &clsTDBGridOLE6::SearchWithTable);
    registrar("edSeleccionar", &clsTDBGridOLE6::SeleccionarButton);
    registrar("edCopiar", &clsTDBGridOLE6::CopiarButton);
    registrar("edCortar", &clsTDBGridOLE6::CortarButton);
    registrar("edPegar", &clsTDBGridOLE6::PegarButton);
    registrar("edReemplazar", &clsTDBGridOLE6::ReemplazarButton);
    p.registrarComando("edGrilla", [activo] {
        if (clsTDBGridOLE6* m = activo()) {
            try {
                m->cmdGridDefault();
            } catch (const std::exception& e) {
                MsgError(e.what());
            }
        }
    });
    p.registrarComando("PegarTipodeCambio", [activo] {
        if (clsTDBGridOLE6* m = activo(); m && m->Formato()) m->Formato()->PonerDesdeOtraEmpresa();
    });
}

} // namespace vorlan::app
