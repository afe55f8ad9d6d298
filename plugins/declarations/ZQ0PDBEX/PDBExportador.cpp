/*
 * Shows the window where the user picks a folder and registers the command that opens it. Accept
 * reaches Trabajo, which writes the sales file there and shows the count and the notices.
 */
#include "PDBExportador.h"

#include <exception>
#include <memory>

#include "ArchivoVentas.h"
#include "ui/messages.h"

namespace vorlan::plugins {

// The remaining members of Forma keep their defaults, so the chooser picks a folder and Accept
// needs a path.
frmPDBExportacion::frmPDBExportacion(const pdb::SesionPDB& s, QWidget* owner)
    : pdb::VentanaPDB({"frmPDBExportacion", QStringLiteral("DPB de Exportaciones"),
                       QStringLiteral("Generación del PDB Exportador"),
                       QStringLiteral("Seleccione el Directorio para el PDB Importador")},
                      s.carpetaDatos, owner),
      s_(s) {}

void frmPDBExportacion::Trabajo() {
    const auto r = pdb::GenerarArchivoVentas(s_, Ruta());
    ui::showMessage(pdb::TextoResumen(r.lineas, " Registros Exportados.", r.archivo, r.sinEquivalente, r.avisos),
                    pdb::kTituloResumen, ui::Icon::Information);
}

void PDBExportador::PDBExportador_Execute() {
    // The job selects into and reads tables of s.trabajo, so conTrabajo is true.
    pdb::EjecutarVentana<frmPDBExportacion>(Parametros(), true);
}

void registrarZQ0PDBEX(common::RegistroPlugins& registro) {
    registro.Registrar(kClasePDBExportador, [] { return std::make_unique<PDBExportador>(); });
}

} // namespace vorlan::plugins
