/*
 * Implements two master forms over FormularioMaestro, one for document types and one for grouping
 * codes. Each constructor resolves the company's table, builds the record controls and fills in
 * the list and print queries before montar assembles the form. The overrides then prepare the
 * boxes for the current option, check them, load the selected row and hand the values to a save
 * function. Options travel as numbers: 0 opens the code box for entry, 1 puts the focus on the
 * name, and 2 skips validation.
 */
#include "Documentos.h"

#include "clsCadenas.h"
#include "common/FiltroTeclas.h"
#include "common/Formularios.h"
#include "common/Mensajes.h"
#include "database/TablasEmpresa.h"

namespace vorlan::masters {

// --- document types ---------------------------------------------------------------------------------

Documentos::Documentos(const ServiciosMaestros& sv, QWidget* parent) : FormularioMaestro(sv, 10, 3, parent) {
    setObjectName(QStringLiteral("Documentos"));
    // The wait cursor is tied to this local object, so it lasts until the constructor ends.
    app::CursorEspera espera(sesion().PilaCursor[0].get());
    estado("Abriendo Archivo");
    // The table name has to be resolved before the queries below, which embed it as a quoted
    // identifier.
    tabla_ = sesion().ArchivosEmpresa[shell::tabla::Do];
    auto* registro = new QWidget(this);
    ui.setupUi(registro);
    clsCombo::LlenarCombo(ui.cmbMedio, base(),
                "SELECT Nombre, Codigo FROM " + db::quoteName(sesion().ArchivosEmpresa[shell::tabla::Gr]) +
                    " WHERE Prefijo = 'MP' ORDER BY Nombre");
    // Links the payment code box with its list, using the same width of 6 that ValidateField
    // passes when it looks the code up.
    clsCombo::EnlazarCodigo(ui.txtMedio, ui.cmbMedio, 6);
    definicion().SqlConsulta = "SELECT Codigo, Nombre, Abreviatura, Vencimiento, Referencia, Usuario, Fecha, Usuario_Mod, "
                          "Actualizacion FROM " + db::quoteName(tabla_);
    definicion().SqlImpresion = "SELECT Do.Codigo, Do.Nombre, Do.Abreviatura, Do.Vencimiento, Do.Referencia, Do.Usuario, "
                                 "Do.Fecha, Do.Usuario_Mod, Do.Actualizacion FROM " + db::quoteName(tabla_) + " Do";
    // One assignment sets both the sort order and the key column to Codigo.
    definicion().SqlOrderBy = definicion().CampoClave = "Codigo";
    definicion().ArchivoDiseno = "Documentos.grx";
    archivoReporte_ = "FileDocumentos.rpt";
    montar(registro, QStringLiteral("Documentos"), "Codigo");
    estado("Listo...");
}

// The base clears its part first, then the two check boxes particular to this form are unticked;
// EnableForm extends the base in the same way.
void Documentos::ClearForm() {
    FormularioMaestro::ClearForm();
    ui.chVencimiento->setChecked(false);
    ui.chReferencia->setChecked(false);
}

void Documentos::EnableForm(bool bOption) {
    FormularioMaestro::EnableForm(bOption);
    ui.chVencimiento->setEnabled(bOption);
    ui.chReferencia->setEnabled(bOption);
}

void Documentos::PreparacionDeDatos(std::int16_t opcion) {
    if (opcion == 0) {
        // A new record starts with a proposed code of width 2, which stays editable. The other
        // options lock the code, so an existing row keeps its key.
        ui.txtCodigo->setText(QString::fromStdString(SiguienteCodigo(base(), tabla_, "Codigo", 2)));
        ui.txtCodigo->setEnabled(true);
        ui.txtCodigo->setFocus();
    } else {
        ui.txtCodigo->setEnabled(false);
        if (opcion == 1) ui.txtNombre->setFocus();
    }
}

// Picks the check by control and leaves f empty for a control without one; rechazar turns the
// result into the return value. Option 2 passes at once, since its values are not being edited.
bool Documentos::ValidateField(QWidget* ctrl) {
    if (CurrentOption == 2) return true;
    Falla f;
    if (ctrl == ui.txtCodigo) {
        std::string c = TextoDe(ctrl);
        f = ValidarCodigoRelleno(base(), tabla_, static_cast<Opcion>(CurrentOption), c, 2);
        // Writes the checked code back to the box, except when it is blank, so an empty box stays
        // as it was.
        if (!Recortar(c).empty()) PonerTexto(ctrl, c);
    } else if (ctrl == ui.txtNombre || ctrl == ui.txtAbreviatura) {
        if (Recortar(TextoDe(ctrl)).empty()) f = Falla::estandar(1);
    } else if (ctrl == ui.txtMedio) {
        // The payment code is optional: blank passes, but a code that is present must be found in
        // the list.
        if (!Recortar(TextoDe(ctrl)).empty() && clsCombo::BuscarCodigo(ui.txtMedio, ui.cmbMedio, 6).empty()) f = Falla::estandar(3);
    }
    return rechazar(ctrl, f);
}

void Documentos::DataToForm() {
    // The row is fetched by the code in the list's first column, because the list query does not
    // carry Medio_de_Pago. When there is no row the controls are left untouched.
    auto r = registroActual("Codigo", db::Value(celda(0)));
    if (!r) return;
    db::Statement& s = *r;
    ui.txtCodigo->setText(QString::fromStdString(s.column("Codigo").toText()));
    ui.txtNombre->setText(QString::fromStdString(s.column("Nombre").toText()));
    ui.txtAbreviatura->setText(QString::fromStdString(s.column("Abreviatura").toText()));
    ui.txtMedio->setText(QString::fromStdString(s.column("Medio_de_Pago").toText()));
    // Only a stored 1 ticks the box, which matches the 1 or 0 that guardar writes.
    ui.chVencimiento->setChecked(s.column("Vencimiento").toInt() == 1);
    ui.chReferencia->setChecked(s.column("Referencia").toInt() == 1);
    if (!Recortar(TextoDe(ui.txtMedio)).empty()) clsCombo::MostrarCodigo(ui.cmbMedio, TextoDe(ui.txtMedio));
}

bool Documentos::guardar(Opcion opcion) {
    // The values are matched to the fields of Documento by position, so their order here must
    // follow that type's declaration.
    const Documento d{TextoDe(ui.txtCodigo), TextoDe(ui.txtNombre), TextoDe(ui.txtAbreviatura),
                      ui.chVencimiento->isChecked() ? 1 : 0, ui.chReferencia->isChecked() ? 1 : 0, TextoDe(ui.txtMedio)};
    return GuardarDocumento(base(), tabla_, opcion, d, sesion().UsuarioActual);
}

void Documentos::ArchivoPlantilla() { GuardarPlantilla(sesion(), tabla_, "xCtbDoc"); }

// --- groupings --------------------------------------------------------------------------------------

Agrupacion::Agrupacion(const ServiciosMaestros& sv, QWidget* parent) : FormularioMaestro(sv, 8, 20, parent) {
    setObjectName(QStringLiteral("Agrupacion"));
    app::CursorEspera espera(sesion().PilaCursor[0].get());
    estado("Verificando files");
    tabla_ = sesion().ArchivosEmpresa[shell::tabla::Ag];
    auto* registro = new QWidget(this);
    ui.setupUi(registro);
    // The list shows the audit columns as well, while the print query below takes just the code
    // and the name.
    definicion().SqlConsulta = "SELECT Codigo, Nombre, Usuario, Fecha, Usuario_Mod, Actualizacion FROM " + db::quoteName(tabla_);
    definicion().SqlImpresion = "SELECT xCtb.`Codigo`, xCtb.`Nombre` FROM " + db::quoteName(tabla_) + " xCtb";
    definicion().SqlOrderBy = definicion().CampoClave = "Codigo";
    definicion().ArchivoDiseno = "Agrupaciones.grx";
    archivoReporte_ = "FileAgrupacion.rpt";
    montar(registro, QStringLiteral("Códigos de Agrupación"), "Codigo");
    // A code is typed in capitals, as the line editor looks it up.
    app::InstalarFiltroTecla(ui.txtCodigo, {common::filtro::Codigo});
    estado("Listo...");
}

// The code can be typed for option 0 alone; for any other value it is locked, and option 1 moves
// straight to the name.
void Agrupacion::PreparacionDeDatos(std::int16_t opcion) {
    ui.txtCodigo->setEnabled(opcion == 0);
    if (opcion == 0) ui.txtCodigo->setFocus();
    if (opcion == 1) ui.txtNombre->setFocus();
}

bool Agrupacion::ValidateField(QWidget* ctrl) {
    if (CurrentOption == 2) return true;
    Falla f;
    if (ctrl == ui.txtCodigo) {
        std::string c = TextoDe(ctrl);
        f = ValidarCodigoAgrupacion(base(), tabla_, static_cast<Opcion>(CurrentOption), c);
        // The code is written back in every case, a blank one included, unlike in the document
        // form.
        PonerTexto(ctrl, c);
    } else if (ctrl == ui.txtNombre && Recortar(TextoDe(ctrl)).empty())
        f = Falla::estandar(1);
    return rechazar(ctrl, f);
}

// Loads the code and the name by the key in the list's first cell; a row that is not found leaves
// both boxes as they are.
void Agrupacion::DataToForm() {
    auto r = registroActual("Codigo", db::Value(celda(0)));
    if (!r) return;
    db::Statement& s = *r;
    ui.txtCodigo->setText(QString::fromStdString(s.column("Codigo").toText()));
    ui.txtNombre->setText(QString::fromStdString(s.column("Nombre").toText()));
}

bool Agrupacion::guardar(Opcion opcion) {
    return GuardarAgrupacion(base(), tabla_, opcion, TextoDe(ui.txtCodigo), TextoDe(ui.txtNombre), sesion().UsuarioActual);
}

} // namespace vorlan::masters
