#include "common/SaltoVoucher.h"

#include <QAbstractButton>
#include <QTabWidget>

#include "NombresTablas.h"
#include "common/Mensajes.h"
#include "db/text.h"
#include "grid/TDBGrid.h"
#include "host/Anfitrion.h"
#include "listgrid/FormularioLista.h"
#include "listgrid/clsTDBGridOLE6.h"
#include "session/Sesion.h"
#include "shell/startup/Meses.h"

namespace vorlan::app {

bool SaltarAlVoucher(shell::Sesion& s, Anfitrion& principal, const std::string& claveVoucher, const std::string& mes,
                     PoliticaMes politica, const QWidget* llamador) {
    if (!common::EsMesProceso(mes) || db::text::trim(claveVoucher).empty()) return false;
    if (mes != s.MesProceso) {
        if (politica == PoliticaMes::Rechazar) {
            MsgInformation("Documento no está en este periodo. No se puede consultar directamente.");
            return false;
        }
        // No period-bound window stays open on the period it was opened for.
        if (!shell::CambiarPeriodo(s, principal, mes, llamador)) return false;
    }
    return AbrirEnLista(principal, "Transacciones", claveVoucher);
}

bool AbrirEnLista(Anfitrion& principal, const std::string& comando, const std::string& clave) {
    principal.ActiveBar31_ToolClick(comando);
    auto* v = dynamic_cast<FormularioLista*>(principal.ventanaAbierta(comando));
    clsTDBGridOLE6* lista = v ? v->GestorLista() : nullptr;
    if (!lista) return false;
    if (QTabWidget* tab = v->Pestanas(); tab && tab->currentIndex() != 0) tab->setCurrentIndex(0);
    const std::int32_t linea = lista->LocalizarLinea(clave, 0);
    if (linea < 0) {
        ShowStandardMessage(3);   // the record is not in the window's list: nothing is shown
        return false;
    }
    if (grid::TDBGrid* g = lista->Grid()) g->setBookmark(linea);
    // The modify page opens only as the user could open it from the window itself.
    if (QAbstractButton* b = v->cmdEditButtons(1); b && b->isEnabled()) b->click();
    return true;
}

} // namespace vorlan::app
