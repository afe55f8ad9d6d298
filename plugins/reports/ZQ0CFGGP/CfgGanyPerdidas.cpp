/*
 * Runs the profit and loss configurator as a plugin service: it checks the three databases its
 * caller set, then builds the window and hands it to the modal dialog runner.
 */
#include "CfgGanyPerdidas.h"

#include <stdexcept>

#include "frmCnfgGanyPer.h"
#include "ui/messages.h"

namespace vorlan::plugins {

void CfgGanyPerdidas::CfgGanyPer_Execute() {
    // The window takes references, so a null pointer has to stop here, before it is dereferenced.
    if (!tdb || !tdbEmpresa || !tdbWork) throw std::invalid_argument("El configurador no tiene sus bases de datos.");
    frmCnfgGanyPer f(*tdb, *tdbEmpresa, *tdbWork, tsCodigo, tcAnoPro, tcNiveles, tiLongCta, NewHDC);
    f.setWindowTitle(QString::fromStdString("Configuracion - Reporte Estado Ganancias y Pérdidas por " + tsTipo));
    f.setWindowModality(Qt::ApplicationModal);
    ui::modalDialogs()(f);
}

void registrarZQ0CFGGP(common::RegistroPlugins& registro) {
    registro.Registrar("ZQ0CFGGP.CfgGanyPerdidas", [] { return std::make_unique<CfgGanyPerdidas>(); });
}

} // namespace vorlan::plugins
