/*
 * Edits budget elements of income or expense with one class, where the flag ingreso selects table,
 * titles and reports. DataToForm reads the selected row into the boxes, ValidateField checks them,
 * and guardar gathers them into an Elemento that Presupuesto writes. EsDetalle, applied to the
 * code, decides throughout whether the rate and the 13 amounts take part. CurrentOption tells the
 * checks which operation is running: 0 adds, 1 modifies and 2 deletes.
 */
#include "ElementosPresupuesto.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "RegistroMaestros.h"
#include "RegistroPresupuesto.h"
#include "Reglas.h"
#include "clsCadenas.h"
#include "common/Formularios.h"
#include "common/Mensajes.h"
#include "db/numero.h"
#include "db/text.h"
#include "host/Anfitrion.h"
#include "listgrid/Aperturas.h"
#include "listgrid/ConsultasListas.h"
#include "session/Sesion.h"
#include "shell/startup/Inicio.h"

namespace vorlan::budget {

using masters::Falla;
using masters::Opcion;

namespace {

// The amounts' display and the total's.
constexpr const char* kImporte = "###,###,##0.00";
constexpr const char* kTotal = "###########0.00";

// An amount box as typed: nothing for a text that is not an amount (the check refuses it first).
std::optional<db::Currency> Importe(const QLineEdit* e) { return db::LeerImporte(e->text().toStdString(), 2); }

QString Mostrar(db::Currency c) { return QString::fromStdString(c.format(kImporte)); }

} // namespace

ElementosPresupuesto::ElementosPresupuesto(const masters::ServiciosMaestros& sv, bool ingreso, QWidget* parent)
    : FormularioMaestro(sv, ingreso ? 12 : 13, ingreso ? app::lista::Ingreso : app::lista::Egreso, parent),
      tipo_(TipoPresupuesto::De(*sv.sesion, ingreso)) {
    setObjectName(ingreso ? QStringLiteral("Ingreso") : QStringLiteral("Egreso"));
    app::CursorEspera espera(sesion().PilaCursor[0].get());
    estado("Abriendo Archivo");
    tabla_ = tipo_.tabla;
    columnaClave_ = "Presupuesto";
    auto* registro = new QWidget(this);
    ui.setupUi(registro);
    importes = {ui.txtAnterior, ui.txtEnero,  ui.txtFebrero,  ui.txtMarzo,   ui.txtAbril,     ui.txtMayo,     ui.txtJunio,
                ui.txtJulio,    ui.txtAgosto, ui.txtSetiembre, ui.txtOctubre, ui.txtNoviembre, ui.txtDiciembre};
    // textChanged also fires when the program sets the text, so loading an element updates the
    // total without a call of its own.
    for (QLineEdit* e : importes) connect(e, &QLineEdit::textChanged, this, [this] { CalcularTotal(); });
    ui.txtCodigo->setInputMask(QString::fromStdString(common::clsCadenas::MascaraCuenta(tipo_.niveles, true)));
    const std::string t = db::quoteName(tabla_);
    app::RegistroLista& d = definicion();
    d.SqlConsulta = "SELECT Presupuesto, Nombre, Usuario, Fecha, Usuario_Mod, Actualizacion FROM " + t;
    d.SqlGroupBy.clear();
    d.SqlWhere.clear();
    d.SqlOrderBy = d.CampoClave = "Presupuesto";
    // The alias Pr is used again in OrdenImpresion; the two must change together.
    d.SqlImpresion = "SELECT Pr.Presupuesto, Pr.Nombre From " + t + " Pr";
    d.OrdenImpresion = "Pr.Presupuesto";
    d.ArchivoDiseno = ingreso ? "Ingreso.grx" : "Gastos.grx";
    archivoReporte_ = ingreso ? "FileIngreso.rpt" : "FilePresupuesto.rpt";
    montar(registro,
           ingreso ? QStringLiteral("Clasificador de Presupuestos - Ingreso")
                   : QStringLiteral("Clasificador de Presupuestos - Egresos"),
           "Presupuesto");
    // None of the options tested below (0, 1, 2), so no operation is under way yet.
    CurrentOption = 3;
    estado("Listo...");
}

// Undoes what the input mask adds: "1.2.05" gives "1205", and places not yet filled drop out, so
// "1.2.  " gives "12".
std::string ElementosPresupuesto::Codigo() const {
    std::string c;
    for (QChar ch : ui.txtCodigo->text())
        if (ch != QLatin1Char('.') && !ch.isSpace()) c += ch.toLatin1();
    return c;
}

// Built anew for each operation from the current database, kind and user, so nothing is carried
// over from one to the next.
Presupuesto ElementosPresupuesto::presupuesto() { return Presupuesto(base(), tipo_, sesion().UsuarioActual); }

// The explicit CalcularTotal is needed because boxes that were already empty send no textChanged.
// Empty boxes count as zero, so the total then reads 0.00.
void ElementosPresupuesto::ClearForm() {
    FormularioMaestro::ClearForm();
    ui.txtTotal->clear();
    CalcularTotal();
}

// frmMoneda stays enabled whatever bOption is, because Qt keeps the children of a disabled parent
// disabled; the options are switched by HabilitarImportes. The total can be enabled but never
// typed into, as it is calculated.
void ElementosPresupuesto::EnableForm(bool bOption) {
    FormularioMaestro::EnableForm(bOption);
    ui.frmMoneda->setEnabled(true);
    ui.txtTotal->setEnabled(bOption);
    ui.txtTotal->setReadOnly(true);
}

// Switches the boxes without clearing them: a locked amount keeps its text, and guardar decides by
// the code whether it counts.
void ElementosPresupuesto::HabilitarImportes(bool habilitar) {
    ui.opMoneda_0->setEnabled(habilitar);
    ui.opMoneda_1->setEnabled(habilitar);
    ui.txtCambio->setEnabled(habilitar);
    for (QLineEdit* e : importes) e->setEnabled(habilitar);
}

// Runs while the user types, so a text that is not yet an amount counts as 0 here; refusing it is
// left to ValidateField.
void ElementosPresupuesto::CalcularTotal() {
    std::array<db::Currency, 13> v{};
    for (std::size_t i = 0; i < importes.size(); ++i) v[i] = Importe(importes[i]).value_or(db::Currency());
    ui.txtTotal->setText(QString::fromStdString(Total(v).format(kTotal)));
}

void ElementosPresupuesto::PreparacionDeDatos(std::int16_t opcion) {
    if (opcion == 0) {
        // Whether the new element takes amounts depends on its code, so they stay locked until the
        // check of txtCodigo opens them.
        HabilitarImportes(false);
        ui.opMoneda_0->setChecked(true);
        ui.txtCodigo->setEnabled(true);
        ui.txtCodigo->setFocus();
    } else if (opcion == 1) {
        // The element changed is the one selected in the list: its code stays as it is.
        ui.txtCodigo->setEnabled(false);
        ui.txtNombre->setFocus();
    } else if (opcion == 2) {
        ui.txtCodigo->setEnabled(false);
    }
}

// Reads the row again by the key in the list's first column. If it is no longer there, the boxes
// are left as they are.
void ElementosPresupuesto::DataToForm() {
    auto r = registroActual("Presupuesto", db::Value(celda(0)));
    if (!r) return;
    db::Statement& s = *r;
    const auto texto = [&](const char* c) { return s.isNull(s.columnIndex(c)) ? std::string() : s.column(c).toText(); };
    const std::string codigo = db::text::trim(texto("Presupuesto"));
    ui.txtCodigo->setText(QString::fromStdString(common::clsCadenas::FormatoCuenta(codigo, tipo_.niveles, tipo_.largo)));
    ui.txtNombre->setText(QString::fromStdString(texto("Nombre")));
    const int moneda = s.columnIndex("Moneda");
    // An empty Moneda counts as not national.
    const bool nacional = !s.isNull(moneda) && s.column(moneda).toInt() != 0;
    // The first 13 names are the national columns, the next 13 those of the other currency. For
    // January (i = 1) that is index 1 or 14; the last index used is 25.
    const auto& columnas = ColumnasPresupuesto();
    for (std::size_t i = 0; i < importes.size(); ++i)
        importes[i]->setText(Mostrar(s.columnCurrency(s.columnIndex(columnas[nacional ? i : 13 + i]))));
    const int cambio = s.columnIndex("Cambio");
    ui.txtCambio->setText(QString::number(s.isNull(cambio) ? 0.0 : s.columnDouble(cambio), 'f', 3));
    (nacional ? ui.opMoneda_0 : ui.opMoneda_1)->setChecked(true);
    // Codigo() reads the box, so this must follow the setting of txtCodigo above.
    HabilitarImportes(EsDetalle(Codigo(), tipo_.largo));
}

// The code stands first because its check is what opens or locks the amounts.
std::vector<QWidget*> ElementosPresupuesto::controlesValidados() {
    std::vector<QWidget*> r{ui.txtCodigo, ui.txtNombre, ui.txtCambio};
    r.insert(r.end(), importes.begin(), importes.end());
    return r;
}

// Deleting checks nothing. For a code that is not a detail, the rate and the amounts pass unread,
// matching guardar, which does not store them.
bool ElementosPresupuesto::ValidateField(QWidget* ctrl) {
    if (CurrentOption == 2) return true;
    Falla f;
    const std::string codigo = Codigo();
    const bool detalle = EsDetalle(codigo, tipo_.largo);
    if (ctrl == ui.txtNombre) {
        if (db::text::trim(ui.txtNombre->text().toStdString()).empty()) f = Falla::estandar(1);
    } else if (ctrl == ui.txtCodigo) {
        // The duplicate is looked for only when adding, and in the form CodigoAlmacenado gives,
        // since that is how the table holds the key.
        if (codigo.empty()) f = Falla::estandar(1);
        else if (CurrentOption == 0 && masters::ClaveExiste(base(), tabla_, "Presupuesto", CodigoAlmacenado(codigo, tipo_.largo)))
            f = Falla::estandar(9);
        else HabilitarImportes(detalle);
    } else if (ctrl == ui.txtCambio) {
        if (detalle) {
            // Two tests: the text must be a number of up to 3 decimals, and above zero. "0.000"
            // passes the first and fails the second; "3.750" passes both.
            f = masters::NumeroTecleado(ctrl, 3);
            if (f.ok() && !(db::LeerTasa(ui.txtCambio->text().toStdString(), 3).value_or(db::Rate()) > db::Rate()))
                f = Falla::estandar(1);
        }
    } else if (detalle) {
        // An amount box: a text that is no amount of two decimals is refused, never read as 0.
        f = masters::NumeroTecleado(ctrl, 2);
    }
    return rechazar(ctrl, f);
}

bool ElementosPresupuesto::guardar(Opcion opcion) {
    Elemento e;
    // Modify changes the element selected in the list.
    e.codigo = opcion == Opcion::Modificar ? celda(0) : Codigo();
    e.nombre = ui.txtNombre->text().toStdString();
    e.nacional = ui.opMoneda_0->isChecked();
    // For other codes the rate and amounts keep the defaults of Elemento, whatever the locked
    // boxes still show.
    if (EsDetalle(e.codigo, tipo_.largo)) {
        e.cambio = db::LeerTasa(ui.txtCambio->text().toStdString(), 3).value_or(db::Rate());
        for (std::size_t i = 0; i < importes.size(); ++i) e.importes[i] = Importe(importes[i]).value_or(db::Currency());
    }
    // Two results are kept apart: sinError says that the work raised no error, hecho that the
    // element was written. Agregar counts as done once it returns, while Modificar answers for
    // itself.
    bool hecho = false;
    const bool sinError = masters::Protegido([&] {
        Presupuesto p = presupuesto();
        if (opcion == Opcion::Nuevo) {
            p.Agregar(e);
            hecho = true;
        } else {
            hecho = p.Modificar(e);
        }
    });
    // Message 19 is for a run without error that changed nothing; after an error it is not shown.
    if (sinError && !hecho) app::ShowStandardMessage(19);
    return sinError && hecho;
}

// Follows the same rule as guardar, with one answer for the whole list of keys.
bool ElementosPresupuesto::eliminar(const std::vector<std::string>& claves) {
    bool hecho = false;
    const bool sinError = masters::Protegido([&] { hecho = presupuesto().Eliminar(claves); });
    if (sinError && !hecho) app::ShowStandardMessage(19);
    return sinError && hecho;
}

// No answer is read from EliminarTodos, so success here means only that no error occurred.
bool ElementosPresupuesto::eliminarTodos() {
    return masters::Protegido([&] { presupuesto().EliminarTodos(); });
}

// Queues the registration for start-up. The command names equal the object names set in the
// constructor, and sv is copied into both creators because they run later.
void RegistrarComandosPresupuesto() {
    shell::registrosComandos().push_back([](app::Anfitrion& p, shell::Sesion& s, shell::Entorno& e) {
        const masters::ServiciosMaestros sv = masters::ServiciosDe(p, s, e);
        p.registrarVentana("Ingreso", [sv]() -> QWidget* {
            auto* f = new Ingreso(sv);
            f->resize(840, 620);
            return f;
        });
        p.registrarVentana("Egreso", [sv]() -> QWidget* {
            auto* f = new Egreso(sv);
            f->resize(840, 620);
            return f;
        });
    });
}

} // namespace vorlan::budget
