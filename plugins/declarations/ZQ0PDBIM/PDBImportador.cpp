/*
 * Offers the purchases declaration as a plug-in command: the registry's factory makes the command,
 * which opens frmPDBImportacion with its parameters, and Trabajo passes the session and the chosen
 * folder to GenerarArchivoCompras.
 */
#include "PDBImportador.h"

#include <exception>
#include <memory>

#include "ArchivoCompras.h"
#include "ui/messages.h"

namespace vorlan::plugins {

frmPDBImportacion::frmPDBImportacion(const pdb::SesionPDB& s, QWidget* owner)
    : pdb::VentanaPDB({"frmPDBImportacion", QStringLiteral("DPB de Importaciones"),
                       QStringLiteral("Generación del PDB Importador"),
                       QStringLiteral("Seleccione el Directorio del Archivo")},
                      s.carpetaDatos, owner),
      s_(s) {}

// Works from the window's own copy of the session, so the object given to the constructor need not
// still exist when the job runs.
void frmPDBImportacion::Trabajo() {
    const auto r = pdb::GenerarArchivoCompras(s_, Ruta());
    ui::showMessage(pdb::TextoResumen(r.lineas, " Registros Importados.", r.archivo, r.sinEquivalente, r.avisos),
                    pdb::kTituloResumen, ui::Icon::Information);
}

void PDBImportador::PDBImportador_Execute() {
    pdb::EjecutarVentana<frmPDBImportacion>(Parametros(), true);
}

void registrarZQ0PDBIM(common::RegistroPlugins& registro) {
    registro.Registrar(kClasePDBImportador, [] { return std::make_unique<PDBImportador>(); });
}

} // namespace vorlan::plugins
