/*
 * Runs the exchange-rate export from the plug-in registry: the command opens PDBTiposC, whose
 * Trabajo calls GenerarArchivoTC with the chosen folder and shows the resulting counts.
 */
#include "PDBTC.h"

#include <memory>

#include "ArchivoTC.h"
#include "ui/messages.h"

namespace vorlan::plugins {

// The caption tells the user the file's name, so it has to be built as GenerarArchivoTC builds it:
// the RUC plus ".TC".
PDBTiposC::PDBTiposC(const pdb::SesionPDB& s, QWidget* owner)
    : pdb::VentanaPDB({"PDBTiposC", QStringLiteral("Exportar Tipos de Cambio"),
                       QStringLiteral("Archivo Texto a Generar") + " " + QString::fromStdString(s.ruc) + ".TC",
                       QStringLiteral("Seleccione el Directorio del Archivo"), false, false, true, 9660, 2790},
                      s.carpetaDatos, owner),
      s_(s) {}

void PDBTiposC::Trabajo() {
    const auto r = pdb::GenerarArchivoTC(s_, Ruta());
    ui::showMessage(pdb::TextoResumen(r.lineas, " Registros Importados.", r.archivo, r.sinEquivalente),
                    pdb::kTituloResumen, ui::Icon::Information);
}

void PDBTC::PDBTC_Execute() { pdb::EjecutarVentana<PDBTiposC>(Parametros(), false); }

void registrarZQ0PDBTC(common::RegistroPlugins& registro) {
    registro.Registrar(kClasePDBTC, [] { return std::make_unique<PDBTC>(); });
}

} // namespace vorlan::plugins
