/*
 * Shows the window that imports the guests' workbook and registers the command that opens it.
 * Accept reaches Trabajo, which hands the chosen path to GenerarAnexo and then shows either the
 * list of faulty rows or the summary of the file written. Exceptions are left to the base window.
 */
#include "PDBAnexo.h"

#include <QCheckBox>
#include <memory>

#include "ArchivoAnexo.h"
#include "frmErrores.h"
#include "ui/messages.h"
#include "ui_LeyendaAnexo.h"

namespace vorlan::plugins {

AnexodeHospedaje::AnexodeHospedaje(const pdb::SesionPDB& s, QWidget* owner)
    : pdb::VentanaPDB({"AnexodeHospedaje", QStringLiteral("Importar datos"),
                       QStringLiteral("Archivo MS-Excel 2000 Instalado con el formato debajo  indicado."),
                       QStringLiteral("El lugar desde donde se recuperarán el anexo *.xlsx"), true, true, true, 9660,
                       7650},
                      s.carpetaDatos, owner),
      s_(s) {
    // The layout the workbook must have (LeyendaAnexo.ui).
    auto* leyenda = new QWidget(this);
    leyenda->setObjectName("Leyenda");
    Ui::LeyendaAnexo forma;
    forma.setupUi(leyenda);
    // The form object is local, but the check box belongs to the leyenda widget, so the pointer
    // stays valid after the constructor.
    chkNRuc = forma.chkNRuc;
    cuerpo->addWidget(leyenda);
}

void AnexodeHospedaje::Trabajo() {
    const auto r = pdb::GenerarAnexo(s_, Ruta());
    if (!r.errores.empty()) {
        frmErrores errores(this);
        errores.FechaConHora(true);   // the annex's listing is dated with the time of printing
        ListarErrores(errores, r.errores);
        ui::modalDialogs()(errores);
        return;
    }
    ui::showMessage(pdb::TextoResumen(r.archivo.lineas, " Registros Importados.", r.archivo.archivo,
                                      r.archivo.sinEquivalente),
                    pdb::kTituloResumen, ui::Icon::Information);
}

// The job reads the company database and never s.trabajo, so conTrabajo is false.
void PDBAnexo::PDBAnexo_Execute() { pdb::EjecutarVentana<AnexodeHospedaje>(Parametros(), false); }

void registrarZQ0PDBAN(common::RegistroPlugins& registro) {
    registro.Registrar(kClasePDBAnexo, [] { return std::make_unique<PDBAnexo>(); });
}

} // namespace vorlan::plugins
