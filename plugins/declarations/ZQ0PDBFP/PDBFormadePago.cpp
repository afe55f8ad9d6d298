/*
 * Connects the plug-in registry to the payment-methods job: the registered factory makes the
 * command, the command opens the window with its parameters, and the window's Trabajo runs the
 * generator on the chosen folder and reports the result.
 */
#include "PDBFormadePago.h"

#include <exception>
#include <memory>

#include "ArchivoPagos.h"
#include "ui/messages.h"

namespace vorlan::plugins {

frmPDBFormadePago::frmPDBFormadePago(const pdb::SesionPDB& s, QWidget* owner)
    : pdb::VentanaPDB({"frmPDBFormadePago", QStringLiteral("DPB de Forma de Pago"),
                       QStringLiteral("Generación del Archivo PDB Forma de Pago"),
                       QStringLiteral("Seleccione el Directorio del Archivo")},
                      s.carpetaDatos, owner),
      s_(s) {}

// Anything thrown while generating leaves before the message, so the summary is shown only when
// the generator has returned.
void frmPDBFormadePago::Trabajo() {
    const auto r = pdb::GenerarArchivoPagos(s_, Ruta());
    ui::showMessage(pdb::TextoResumen(r.lineas, " Registros Importados.", r.archivo, r.sinEquivalente, r.avisos),
                    pdb::kTituloResumen, ui::Icon::Information);
}

void PDBFormadePago::PDBFormadePago_Execute() {
    pdb::EjecutarVentana<frmPDBFormadePago>(Parametros(), true);
}

void registrarZQ0PDBFP(common::RegistroPlugins& registro) {
    registro.Registrar(kClasePDBFormadePago, [] { return std::make_unique<PDBFormadePago>(); });
}

} // namespace vorlan::plugins
