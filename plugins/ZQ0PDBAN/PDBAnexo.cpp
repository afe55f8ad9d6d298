/*
 * Shows a window that explains the expected workbook columns and imports the lodging annex from
 * the chosen path. The plugin's entry method opens the window through the shared PDB runner, and
 * the base window supplies the path and the body layout. Trabajo then generates the annex and ends
 * in one of two ways: a list of errors, or a summary with the line count and the file.
 */
#include "PDBAnexo.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <memory>

#include "ArchivoAnexo.h"
#include "frmErrores.h"
#include "ui/messages.h"

namespace vorlan::plugins {

namespace {

// The layout of the workbook, as the window shows it.
struct Leyenda {
    const char* columna;
    const char* campo;
    const char* formato;
};
// Order matters: the window draws one row per entry, from A to Q. The accented texts are UTF-8 and
// must be read with fromUtf8.
constexpr Leyenda kLeyenda[] = {
    {"A", "Año", "AAAA  (4 Dígitos Numéricos)"},
    {"B", "Mes", "MM (2 Dígitos Numéricos)"},
    {"C", "Código Documento", "Códigos de Doc. Sunat  (2 Dígitos)"},
    {"D", "Serie", "Serie del Documento (Hasta 20 Dígitos)"},
    {"E", "Nro.Documento", "Número  del Comprobante (20 Dígitos)"},
    {"F", "RUC", "RUC (11 Dígitos Texto)"},
    {"G", "Agencia", "Agencia de Turismo (40 Dígitos)"},
    {"H", "Pasaporte", "Nro.del Pasaporte (15 Dígitos)"},
    {"I", "Apellido Paterno", "Apellido Paterno (20 Dígitos)"},
    {"J", "Apellido Materno", "Apellido Materno (20 Dígitos)"},
    {"K", "Primer Nombre", "Primer Nombre (20 Dígitos)"},
    {"L", "Segundo Nombre", "Segundo Nombre (20 Dígitos)"},
    {"M", "País Pasaporte", "Nombre del País (30 Dígitos)"},
    {"N", "País Residencia", "Nombre del País (30 Dígitos)"},
    {"O", "Fecha Ingreso al País", "Fecha en formato DD/MM/AAAA"},
    {"P", "Fecha Ingreso al Hotel", "Fecha en formato DD/MM/AAAA"},
    {"Q", "Fecha Salida del Hotel", "Fecha en formato DD/MM/AAAA"},
};

} // namespace

AnexodeHospedaje::AnexodeHospedaje(const pdb::SesionPDB& s, QWidget* owner)
    : pdb::VentanaPDB({"AnexodeHospedaje", QStringLiteral("Importar datos"),
                       QStringLiteral("Archivo MS-Excel 2000 Instalado con el formato debajo  indicado."),
                       QStringLiteral("El lugar desde donde se recuperarán el anexo *.xlsx"), true, true, true, 9660,
                       7650},
                      s.carpetaDatos, owner),
      s_(s) {
    auto* g = new QGridLayout;
    const char* titulos[3] = {"Columna", "Campos", "Formato Permitido"};
    for (int k = 0; k < 3; ++k) {
        auto* l = new QLabel(QString::fromUtf8(titulos[k]), this);
        l->setObjectName(QStringLiteral("lblTitulo%1").arg(k));
        g->addWidget(l, 0, k);
    }
    // Row 0 holds the titles, so column A is on row 1 and Q on row 17. The object names follow the
    // same numbers: lblLeyenda6_1 is the field name of column F.
    int fila = 1;
    for (const auto& l : kLeyenda) {
        const char* textos[3] = {l.columna, l.campo, l.formato};
        for (int k = 0; k < 3; ++k) {
            auto* e = new QLabel(QString::fromUtf8(textos[k]), this);
            e->setObjectName(QStringLiteral("lblLeyenda%1_%2").arg(fila).arg(k));
            g->addWidget(e, fila, k);
        }
        // Compared as a string_view because == on two const char* would compare addresses, not
        // letters. The check box goes in the fourth grid column, beside the RUC row.
        if (std::string_view(l.columna) == "F") {
            chkNRuc = new QCheckBox(QStringLiteral("No Validar el RUC"), this);
            chkNRuc->setObjectName("chkNRuc");
            g->addWidget(chkNRuc, fila, 3);
        }
        ++fila;
    }
    // The grid layout has no parent until this call, which gives it to the window's body.
    cuerpo->addLayout(g);
}

// Any error in the result leads to the error list and an early return, so the summary appears only
// when the list is empty. The summary also receives the count of characters without equivalent.
void AnexodeHospedaje::Trabajo() {
    const auto r = pdb::GenerarAnexo(s_, Ruta());
    if (!r.errores.empty()) {
        frmErrores errores(this);
        ListarErrores(errores, r.errores);
        ui::modalDialogs()(errores);
        return;
    }
    ui::showMessage(pdb::TextoResumen(r.archivo.lineas, " Registros Importados.", r.archivo.archivo,
                                      r.archivo.sinEquivalente),
                    pdb::kTituloResumen, ui::Icon::Information);
}

void PDBAnexo::PDBAnexo_Execute() { pdb::EjecutarVentana<AnexodeHospedaje>(Parametros(), false); }

void registrarZQ0PDBAN(common::RegistroPlugins& registro) {
    registro.Registrar(kClasePDBAnexo, [] { return std::make_unique<PDBAnexo>(); });
}

} // namespace vorlan::plugins
