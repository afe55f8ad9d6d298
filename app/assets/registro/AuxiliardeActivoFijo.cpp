/*
 * Runs the modal entry of an asset on behalf of a purchase line editor. The first showing fills in
 * the defaults; accepting checks the boxes, packs them into an ActivoDeLinea, has
 * AgregarActivoDeLinea write it and then leaves code, type and number in the editor's
 * sCodigoAuxiliarActivo, sTipoAuxiliarActivo and sNumeroAuxiliarActivo. Cancelling, or closing
 * from the title bar, empties those three instead. The flag cerrando_ ties the paths together:
 * once set, the checks on leaving a box stay silent and closeEvent no longer clears what was
 * handed back. The editor is held by reference, so it must outlive the dialog.
 */
#include "AuxiliardeActivoFijo.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QMainWindow>

#include "ActivoFijo.h"
#include "Activos.h"
#include "common/ControlErrores.h"
#include "common/Formularios.h"
#include "Direccion.h"
#include "FormularioMaestro.h"
#include "Maestros.h"
#include "common/Codigos.h"
#include "Reglas.h"
#include "Transacciones1.h"
#include "common/Mensajes.h"
#include "database/TablasEmpresa.h"
#include "db/database.h"
#include "session/Sesion.h"

namespace vorlan::assets {

namespace {

QString Txt(const std::string& t) { return QString::fromStdString(t); }
std::string Std(const QString& t) { return t.toStdString(); }
// "DD-MM-YYYY" as the date boxes show it.
QString FechaMostrada(const std::string& t) { return Txt(t).replace(QLatin1Char('-'), QLatin1Char('/')); }
double Numero(const QLineEdit* w) { return masters::NumeroDe(w); }

// Ties a list to its code box. Columns count from 0 in the SELECT built by the constructor: 1 is
// Codigo, 0 is Nombre, so a query with another column order would break the lookups. Refrescar
// comes last because it needs the database and the SQL set above it.
void Configurar(common::clsCombo& c, QComboBox* combo, QWidget* host, QLineEdit* codigo, db::Database& base,
                const std::string& sql) {
    c.Combo(combo);
    c.Formato(host);
    c.txtCode(codigo);
    c.ColBusqueda(1);
    c.ColRetorno(0);
    c.LngRelleno(6);
    c.BaseDatos(&base);
    c.sQL(sql);
    c.Refrescar();
}

} // namespace

AuxiliardeActivoFijo::AuxiliardeActivoFijo(vouchers::Transacciones1& editor, QWidget* parent)
    : QDialog(parent), editor_(editor), s_(editor.Anfitrion().Sesion()) {
    ui.setupUi(this);
    setModal(true);
    const std::string gr = db::quoteName(s_.ArchivosEmpresa[shell::tabla::Gr]);
    // The text ends inside an open quote: whoever appends to it must supply the prefix and the
    // closing quote, as in UN'.
    const std::string base = "SELECT Nombre, Codigo, Abreviatura FROM " + gr + " WHERE Prefijo = '";
    Configurar(unidades_, ui.cmbUnidades, this, ui.txtManejo, s_.BaseEmpresa, base + "UN' ORDER BY Nombre");
    Configurar(categorias_, ui.cmbCategorias, this, ui.txtCategoria, s_.BaseEmpresa, base + "01' ORDER BY Nombre");
    // Codes are compared as text, which follows the numeric order because they are filled with
    // zeros to six digits: "000003" is listed, "000004" is not.
    Configurar(tipos_, ui.cmbTipo, this, ui.txtTipo, s_.BaseEmpresa,
               base + "TT' And Codigo < '" + kTipoLimite + "' ORDER BY Nombre");
    agregarCodigo = [this](const std::string& item, const std::string& prefijo, const std::string& nombre) {
        return masters::AgregarElementoDireccion(s_, this, item, prefijo, nombre);
    };
    connect(ui.cmdStandard_0, &QPushButton::clicked, this, [this] { cmdStandard_Click(0); });
    connect(ui.cmdStandard_1, &QPushButton::clicked, this, [this] { cmdStandard_Click(1); });
    connect(ui.cmdAgregarCategoria, &QToolButton::clicked, this, [this] { cmdAgregar(true); });
    connect(ui.cmdAgregarUM, &QToolButton::clicked, this, [this] { cmdAgregar(false); });
    // Connected after the lists are filled, so signals sent during the filling do not reach
    // tipoElegido.
    connect(ui.cmbTipo, &QComboBox::currentIndexChanged, this, [this] { tipoElegido(); });
    // Qt sends editingFinished on Enter as well as on leaving the box. The hasFocus test drops the
    // Enter case, so the check and its message wait until the user really leaves.
    for (QLineEdit* e : {ui.txtTipo, ui.txtNombre})
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            if (!cerrando_ && !e->hasFocus()) ValidateField(e);
        });
    // Leaving the quantity continues on the second page. The page is switched first because a box
    // on a hidden page cannot take the focus.
    connect(ui.txtCantidad, &QLineEdit::editingFinished, this, [this] {
        if (cerrando_ || ui.txtCantidad->hasFocus()) return;
        ui.vsIndexTab1->setCurrentIndex(1);
        ui.txtDepreciacion->setFocus();
    });
}

// The flag goes up before anything is torn down, so an editingFinished sent by a dying box starts
// no check and no message.
AuxiliardeActivoFijo::~AuxiliardeActivoFijo() {
    cerrando_ = true;
    masters::SoltarSenales(this);
}

std::string AuxiliardeActivoFijo::tablaActivos() const { return s_.ArchivosEmpresa[shell::tabla::Ac]; }

void AuxiliardeActivoFijo::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The reset runs when the window first becomes active; the quick-add dialogs that it opens
    // do not reset it again.
    if (reiniciado_) return;
    reiniciado_ = true;
    ClearForm();
    // Shown for a plan text that begins with "32". Hiding the frame does not alter the save:
    // ActualizacionDatos still checks and stores the leasing date and the instalments, which is
    // why ClearForm gives both a valid default.
    ui.frmLeasing->setVisible(masters::Primeros(Std(editor_.ui.cmbPlan->currentText()), 2) == "32");
}

// cmdStandard_Click sets cerrando_ before it closes the window, so a close event caused by
// accepting does not wipe the asset just handed to the editor.
void AuxiliardeActivoFijo::closeEvent(QCloseEvent* e) {
    // Closed from its title bar: as "&Cancelar".
    if (!cerrando_) cancelar();
    QDialog::closeEvent(e);
}

// Sets the boxes to a state that agrees with itself: type "000001", its number "000" and the
// number box locked. FindComboTrue looks the code up in column 1 and gives the name in column 0
// for the list's text.
void AuxiliardeActivoFijo::ClearForm() {
    ui.txtFAInicial->setText(FechaMostrada(s_.FechaTrabajo));
    ui.txtTipo->setText(Txt(kTipoUnidad));
    ui.cmbTipo->setEditText(tipos_.FindComboTrue(Txt(kTipoUnidad), 1, 0));
    ui.txtManejo->setText(QStringLiteral("000001"));
    ui.cmbUnidades->setEditText(unidades_.FindComboTrue(QStringLiteral("000001"), 1, 0));
    ui.txtNumero->setText(QStringLiteral("000"));
    ui.txtNumero->setEnabled(false);
    ui.txtCantidad->setText(QStringLiteral("1"));
    ui.txtDepreciacion->setText(QStringLiteral("10"));
    ui.txtFecha_Leasing->setText(FechaMostrada(s_.FechaTrabajo));
    ui.txtCuotas_Leasing->setText(QStringLiteral("0"));
    // When an existing line is being edited the defaults above still apply, but no code is
    // proposed and the editor's code stays as it was.
    if (editor_.Anfitrion().trLastUserAction() != vouchers::ModoLineaNueva) return;
    try {
        // This is a proposal, not a reservation: AgregarActivoDeLinea chooses the code when it
        // writes, and ActualizacionDatos then replaces both the editor's value and the box.
        const std::string codigo = common::SiguienteCodigo(s_.BaseEmpresa, tablaActivos(), "Codigo", kAnchoCodigo);
        editor_.sCodigoAuxiliarActivo = codigo;
        ui.txtCodigo->setText(Txt(codigo));
    } catch (const std::exception& e) {
        app::MostrarError(e);
    }
}

// Locks or frees the number box but leaves its text alone; the return to "000" happens when
// ValidateField checks txtTipo.
void AuxiliardeActivoFijo::tipoElegido() {
    ui.txtNumero->setEnabled(common::clsCombo::CodigoCombo(ui.cmbTipo) != kTipoUnidad);
}

// Checks one box, shows the message if it fails and answers whether it passed. It also rewrites
// boxes (filled type, number "000", category code), so it must run before the values are
// collected. A control that no branch names passes.
bool AuxiliardeActivoFijo::ValidateField(QWidget* ctrl) {
    masters::Falla f;
    if (ctrl == ui.txtTipo) {
        // The filled code is written back so that the text compared with kTipoUnidad, looked up in
        // the list and later stored is one and the same.
        const std::string tipo = masters::RellenarIzquierda(masters::Recortar(Std(ui.txtTipo->text())), kAnchoTipo);
        ui.txtTipo->setText(Txt(tipo));
        ui.txtNumero->setEnabled(tipo != kTipoUnidad);
        // Only the listed types are stored: a code the list does not hold is refused.
        if (!TipoListado(s_.BaseEmpresa, s_.ArchivosEmpresa[shell::tabla::Gr], tipo))
            f = masters::Falla::estandar(3);
        else if (tipo == kTipoUnidad) {
            ui.txtNumero->setText(QStringLiteral("000"));
            // For the unit type the number is fixed, so the whole key is known here and a clash
            // can be told at once. With code "00012" the key looked up is "00012", "000001",
            // "000".
            if (ActivoDuplicado(s_.BaseEmpresa, tablaActivos(), Std(ui.txtCodigo->text()), tipo, "000"))
                f = masters::Falla::estandar(9);
        }
    } else if (ctrl == ui.txtNombre || ctrl == ui.txtManejo) {
        if (masters::Recortar(masters::TextoDe(ctrl)).empty()) f = masters::Falla::estandar(1);
    } else if (ctrl == ui.txtCategoria) {
        // A box that is not blank takes the code of the row chosen in the list, so the list
        // decides over the typed text.
        if (masters::Recortar(Std(ui.txtCategoria->text())).empty())
            f = masters::Falla::estandar(1);
        else
            ui.txtCategoria->setText(Txt(common::clsCombo::CodigoCombo(ui.cmbCategorias)));
    }
    if (f.ok()) return true;
    masters::Mostrar(f);
    if (ctrl->isEnabled() && ctrl->isVisible()) ctrl->setFocus();
    return false;
}

// Works in a fixed order: required boxes, then numbers and dates (-1 in the table below marks a
// date, otherwise it is the decimals allowed), then the write, then the hand-back. The first
// failure ends it with the focus on the box at fault.
bool AuxiliardeActivoFijo::ActualizacionDatos() {
    // The unit is required too: an asset without its unit of handling is not stored.
    for (QWidget* c : {static_cast<QWidget*>(ui.txtTipo), static_cast<QWidget*>(ui.txtNombre),
                       static_cast<QWidget*>(ui.txtCategoria), static_cast<QWidget*>(ui.txtManejo)})
        if (!ValidateField(c)) {
            // ValidateField gives no focus to a box on a hidden page, so the first page is brought
            // up and the focus set again.
            ui.vsIndexTab1->setCurrentIndex(0);
            c->setFocus();
            return false;
        }
    // Numbers and dates are stored only as numbers and dates: a text that is none is refused.
    for (const auto& [caja, decimales] :
         {std::pair{ui.txtCantidad, 0}, std::pair{ui.txtDepreciacion, 3}, std::pair{ui.txtRevaluacion, 3},
          std::pair{ui.txtCuotas_Leasing, 0}, std::pair{ui.txtFAInicial, -1}, std::pair{ui.txtFecha_Leasing, -1}})
        if (const masters::Falla f = TecleadoValido(caja, decimales); !f.ok()) {
            masters::Mostrar(f);
            // These boxes are not tied to one page, so the page that contains the box, at whatever
            // depth, is searched for and shown before the focus is set.
            for (int p = 0; p < ui.vsIndexTab1->count(); ++p)
                if (ui.vsIndexTab1->widget(p)->isAncestorOf(caja)) ui.vsIndexTab1->setCurrentIndex(p);
            caja->setFocus();
            return false;
        }
    // ActivoDeLinea has no field for the code: what txtCodigo shows is not passed on, and the code
    // comes back as the result of the write.
    ActivoDeLinea a;
    a.Tipo = Std(ui.txtTipo->text());
    a.Numero = Std(ui.txtNumero->text());
    a.Nombre = Std(ui.txtNombre->text());
    a.Categoria = Std(ui.txtCategoria->text());
    a.Marca = Std(ui.txtMarca->text());
    a.Modelo = Std(ui.txtModelo->text());
    a.Serie = Std(ui.txtSerie->text());
    a.Implementos = Std(ui.txtImplementos->text());
    a.Unidad = Std(ui.txtManejo->text());
    a.Cantidad = Numero(ui.txtCantidad);
    a.Depreciacion = Numero(ui.txtDepreciacion);
    a.Revaluacion = Numero(ui.txtRevaluacion);
    a.Inicio = masters::FechaDeTexto(Std(ui.txtFAInicial->text()));
    a.Contrato = Std(ui.txtContrato_Leasing->text());
    a.FechaLeasing = masters::FechaDeTexto(Std(ui.txtFecha_Leasing->text()));
    // The cast would cut off a fraction; the check with 0 decimals above has come first.
    a.Cuotas = static_cast<std::int32_t>(Numero(ui.txtCuotas_Leasing));
    a.TipoVoucher = editor_.Anfitrion().txtTipo();
    a.NroVoucher = editor_.Anfitrion().txtNumero();
    a.MesVoucher = static_cast<std::int32_t>(common::ValorEntero(s_.MesProceso));
    a.AnoVoucher = s_.AnoProceso;
    a.Auxiliar = Std(editor_.ui.txtAuxiliar->text());
    a.Usuario = s_.UsuarioActual;
    std::string codigo;
    try {
        // Local to the try block, so it is destroyed before the handler below opens its message.
        app::CursorEspera espera(s_.PilaCursor[0].get());
        codigo = AgregarActivoDeLinea(s_.BaseEmpresa, tablaActivos(), a);
    } catch (const std::exception& e) {
        // Nothing was written: the window stays open with what the user typed.
        app::MostrarError(e);
        return false;
    }
    // Reached only after the write succeeded, so the editor never receives an asset that was not
    // stored.
    editor_.sCodigoAuxiliarActivo = codigo;
    editor_.sTipoAuxiliarActivo = a.Tipo;
    editor_.sNumeroAuxiliarActivo = a.Numero;
    editor_.Label2[2]->setText(Txt(masters::Recortar(a.Nombre)));
    ui.txtCodigo->setText(Txt(codigo));
    return true;
}

// Also removes the code that ClearForm proposed to the editor; otherwise the line could refer to
// an asset that was never written.
void AuxiliardeActivoFijo::cancelar() {
    editor_.sCodigoAuxiliarActivo.clear();
    editor_.sTipoAuxiliarActivo.clear();
    editor_.sNumeroAuxiliarActivo.clear();
    editor_.Label2[2]->clear();
    editor_.Anfitrion().CurrentFocus() = 4;
}

void AuxiliardeActivoFijo::cmdStandard_Click(int index) {
    if (index == 0) {
        if (!ActualizacionDatos()) return;
        editor_.Anfitrion().CurrentFocus() = 7;
        editor_.ui.txtDetalle->setEditText(ui.txtNombre->text());
        // Must precede accept(), so that neither closeEvent nor a box losing the focus reacts to
        // the closing. The editor's box gets the focus afterwards, when the modal window no longer
        // holds it.
        cerrando_ = true;
        accept();
        editor_.ui.txtDetalle->setFocus();
    } else {
        cancelar();
        cerrando_ = true;
        reject();
        editor_.ui.txtActivo->setFocus();
    }
}

void AuxiliardeActivoFijo::cmdAgregar(bool categoria) {
    QComboBox* lista = categoria ? ui.cmbCategorias : ui.cmbUnidades;
    QLineEdit* caja = categoria ? ui.txtCategoria : ui.txtManejo;
    common::clsCombo& binder = categoria ? categorias_ : unidades_;
    const std::string codigo = agregarCodigo(categoria ? "una Nueva Categoria" : "una Nueva Unidad de Medida",
                                             categoria ? "01" : "UN", Std(lista->currentText()));
    // An empty code means nothing was added; list and box keep their contents.
    if (codigo.empty()) return;
    // The list is read again first, because FindComboTrue could not find the new code among the
    // rows loaded earlier.
    binder.Refrescar();
    caja->setText(Txt(codigo));
    lista->setEditText(binder.FindComboTrue(Txt(codigo), 1, 0));
    lista->setFocus();
}

// exec() blocks until the window closes, so the dialog can live on the stack. Its result is not
// needed: the outcome is already in the editor.
void AbrirAuxiliardeActivoFijo(vouchers::Transacciones1& editor) {
    auto* principal = editor.Anfitrion().Sesion().VentanaPrincipal;
    AuxiliardeActivoFijo f(editor, principal ? static_cast<QWidget*>(principal) : &editor);
    f.exec();
}

} // namespace vorlan::assets
