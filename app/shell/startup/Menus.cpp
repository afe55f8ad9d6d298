#include "shell/startup/Menus.h"

#include <QApplication>
#include <QClipboard>

#include "host/Derechos.h"
#include "host/Herramientas.h"
#include "shell/startup/EstadoSesion.h"
#include "shell/startup/Login.h"

namespace vorlan::shell {
namespace {

bool acceso(const Sesion& s, const std::string& maestro) { return TieneDerecho(s, app::FilaDerechos(maestro), 0); }

} // namespace

bool ComandoPermitido(const Sesion& s, const std::string& maestro) {
    int fila = app::FilaDerechos(maestro);
    if (fila < 0) return true;
    if (!TieneDerecho(s, fila, 0)) return false;
    int periodo = ValorPeriodo(s.MesProceso);
    if (fila == 87) return periodo == 13;
    if (fila == 88) return periodo == 14;
    return true;
}

std::function<bool()> VerificacionDeAcceso(const Sesion& s, std::string maestro) {
    return [&s, m = std::move(maestro)] { return ComandoPermitido(s, m); };
}

void ConfigurarMenus(Sesion& s, app::Herramientas& h, bool habilitar) {
    int periodo = ValorPeriodo(s.MesProceso);
    for (const auto& v : app::VinculosDerechos()) {
        std::string m(v.maestro);
        if (v.fila == 83) continue;
        bool on = habilitar && TieneDerecho(s, v.fila, 0);
        if (v.fila == 87) on = on && periodo == 13;
        if (v.fila == 88) on = on && periodo == 14;
        h.setEnabled(m, on);
    }
    h.setEnabled("Restore", TieneDerecho(s, 83, 0));
    for (const char* k : {"Archivo", "Edicion", "Actualizacion", "Contabilidad", "Presupuesto", "Inventarios",
                          "CtasCtes", "CC", "Utilitarios", "Ventanas", "Ayuda", "hpContenido", "hpAcerca", "prSalir",
                          "Calculadora"})
        h.setEnabled(k, true);
    for (const char* k : {"prMes", "barMes", "barAno"}) h.setEnabled(k, habilitar);
    h.setVisible("ChangeVoucher", false);
    h.setVisible("ChangeTipo", false);
    for (const char* k : {"CopyPlantilla", "arClose", "arCloseAll", "edNuevo", "edModificar", "edEliminar", "edPegar",
                          "edCopiar", "edCortar", "edGrilla", "edBuscar", "prImprimir", "edReemplazar", "edSeleccionar"})
        h.setEnabled(k, false);
}

void EstadoMenuProceso(Sesion& s, app::Herramientas& h, bool estado) {
    h.setEnabled("prMes", estado);
    h.setEnabled("prEmpresa", estado);
    for (const char* k : {"prCreaEmp", "UtDifdeCambio", "Depreciacion", "utIndex", "utCierre", "Backup", "Restore",
                          "ImportarHojaExcel", "ImportarDatosExcel", "CopiarDB"})
        h.setEnabled(k, estado && acceso(s, k));
    int periodo = ValorPeriodo(s.MesProceso);
    if (periodo == 13) h.setEnabled("CambiodeAño", estado && TieneDerecho(s, 87, 0));
    if (periodo == 14) h.setEnabled("AsientodeCierre", estado && TieneDerecho(s, 88, 0));
    h.setEnabled("arClose", !estado);
    h.setEnabled("arCloseAll", !estado);
}

void EstadoMenuGrilla(Sesion& s, app::Herramientas& h, TablaVentanas& t, int fila, bool estado, int slot) {
    h.setEnabled("edGrilla", estado);
    h.setEnabled("edBuscar", estado);
    h.setEnabled("prImprimir", estado && TieneDerecho(s, fila, 4));
    if (slot == 2 || slot == 3 || slot == 4 || slot == 10) h.setEnabled("CopyPlantilla", estado);
    if (slot > 0 && slot < static_cast<int>(t.size())) t[static_cast<std::size_t>(slot)].estadoGrilla = estado ? -1 : 0;
}

void EstadoMenuEdicion(Sesion& s, app::Herramientas& h, TablaVentanas& t, int fila, bool estado, int slot) {
    QString texto = QApplication::clipboard() ? QApplication::clipboard()->text() : QString();
    bool portapapeles = !texto.isEmpty() && texto.contains(QLatin1Char('\t'));
    h.setEnabled("edNuevo", estado && TieneDerecho(s, fila, 1));
    h.setEnabled("edModificar", estado && TieneDerecho(s, fila, 2));
    h.setEnabled("edEliminar", estado && TieneDerecho(s, fila, 3));
    h.setEnabled("edCopiar", estado && TieneDerecho(s, fila, 1));
    h.setEnabled("edCortar", estado && TieneDerecho(s, fila, 3));
    h.setEnabled("edReemplazar", estado && TieneDerecho(s, fila, 2) && portapapeles);
    h.setEnabled("edPegar", estado && TieneDerecho(s, fila, 2) && portapapeles);
    h.setEnabled("edSeleccionar", estado);
    if (slot > 0 && slot < static_cast<int>(t.size())) {
        auto& e = t[static_cast<std::size_t>(slot)].estadoEdicion;
        e[0] = h.isEnabled("edNuevo") ? -1 : 0;
        e[1] = h.isEnabled("edModificar") ? -1 : 0;
        e[2] = h.isEnabled("edEliminar") ? -1 : 0;
    }
}

void EstadoMenuDetalle(app::Herramientas& h, bool estado) {
    for (const char* k : {"edEdit", "edDelete", "edSeleccionar"}) h.setEnabled(k, estado);
}

int ColumnaRefresco(int tipo) {
    switch (tipo) {
    case 2: return 0;
    case 6: return 1;
    case 7: return 2;
    case 4: return 3;
    case 3: return 4;
    case 10: return 5;
    case 11: return 6;
    case 5: return 7;
    case 14: return 8;
    default: return -1;
    }
}

void MarcarTablaModificada(Sesion& s, int tipo, std::int16_t valor) {
    int c = ColumnaRefresco(tipo);
    if (c < 0) return;
    for (auto& fila : s.TablasModificadas) fila[static_cast<std::size_t>(c)] = valor;
}

} // namespace vorlan::shell
