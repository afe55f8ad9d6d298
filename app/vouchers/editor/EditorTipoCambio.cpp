// The download of the exchange rates from the line editor: the master tables' download of a
// date's rates, for the document date of the line. Every failure is shown, also a download the
// service refused without a text.
#include <QMainWindow>
#include <QSettings>
#include <QStatusBar>

#include "Mensajes.h"
#include "Transacciones1.h"
#include "common/Formularios.h"
#include "database/TablasEmpresa.h"
#include "masters/TiposCambio.h"
#include "session/Sesion.h"

namespace vorlan::vouchers {

void Transacciones1::cmdTipodeCambio_Click() {
    auto& s = host_.Sesion();
    app::CursorEspera espera(s.PilaCursor[0].get());
    masters::DestinoTC destino;
    destino.base = &s.BaseEmpresa;
    destino.usuario = s.UsuarioActual;
    destino.titulo = windowTitle().toStdString();
    destino.estado = [&s](const std::string& texto) {
        if (s.VentanaPrincipal) s.VentanaPrincipal->statusBar()->showMessage(QString::fromStdString(texto));
    };
    std::string plantilla;
    try {
        destino.tabla = tabla(shell::tabla::Ca);
        if (DireccionTipoCambio) {
            plantilla = DireccionTipoCambio();
        } else {
            QSettings configuracion;
            plantilla = masters::PlantillaTipoCambio(configuracion);
        }
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
        return;
    }
    masters::DescargarTiposCambio(destino, plantilla, TextoFecha(ui.txtFDocumento), "Principal.frmTransacciones.frmTransacciones1",
                                  tiempoEsperaTC, true);
}

} // namespace vorlan::vouchers
