/*
 * Runs a master form from opening to saving. A derived constructor sets tabla_ and its list
 * definition and then calls montar, which places the record page, binds the list manager and reads
 * the list. The edit buttons set CurrentOption (0 new, 1 modify, 2 delete, 3 nothing in progress)
 * and open the matching tab. Aceptar passes that option to ActualizacionDatos, which checks the
 * boxes, writes, and rereads the list. A refused check or failed write leaves the option and the
 * tab as they were, so the user can correct and accept again.
 */
#include "FormularioMaestro.h"

#include "listgrid/Aperturas.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QApplication>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/Formularios.h"
#include "common/CajasNumero.h"
#include "common/Mensajes.h"
#include "db/numero.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "session/Sesion.h"

namespace vorlan::masters {


// Builds the list tab and four empty record tabs only. GridManager stays null until montar runs,
// which is why several methods test it first.
FormularioMaestro::FormularioMaestro(const ServiciosMaestros& servicios, int nroAcceso, int nroArchivo, QWidget* parent)
    : QWidget(parent), servicios_(servicios), nroAcceso_(nroAcceso), nroArchivo_(nroArchivo) {
    // Closing the window deletes it, so a form has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* todo = new QVBoxLayout(this);
    VSIndexTab = new QTabWidget(this);
    VSIndexTab->setObjectName(QStringLiteral("VSIndexTab"));
    todo->addWidget(VSIndexTab, 1);

    auto* lista = new QWidget(VSIndexTab);
    auto* ll = new QVBoxLayout(lista);
    TDBGrid1 = new grid::TDBGrid(lista);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    ll->addWidget(TDBGrid1, 1);
    auto* botones = new QHBoxLayout;
    // The button's position is also its option number: 0 new, 1 modify, 2 delete.
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(lista);
        b->setObjectName(QStringLiteral("cmdEditButtons_%1").arg(i));
        app::BotonEdicion(b, i);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdEditButtons_Click(i); });
        botones->addWidget(b);
        botonesEdicion_[static_cast<size_t>(i)] = b;
    }
    botones->addStretch(1);
    ll->addLayout(botones);
    const QStringList titulos = QStringLiteral("&Lista|&Detalle|&Nuevo|&Modificar|&Eliminar").split(QLatin1Char('|'));
    VSIndexTab->addTab(lista, titulos[0]);
    // Each record tab gets an empty layout because montar later moves the one record page into the
    // layout of the tab shown.
    for (int t = 1; t < 5; ++t) {
        auto* p = new QWidget(VSIndexTab);
        new QVBoxLayout(p);
        VSIndexTab->addTab(p, titulos[t]);
    }
}

FormularioMaestro::~FormularioMaestro() {
    // The manager lets go of the window before the window's controls go.
    GridManager.reset();
    SoltarSenales(this);
}

// The search goes down through nested children, so boxes inside the scroll area are covered.
// Connections to receivers other than the window are left alone.
void SoltarSenales(QObject* ventana) {
    for (QObject* hijo : ventana->findChildren<QObject*>()) QObject::disconnect(hijo, nullptr, ventana, nullptr);
}


void FormularioMaestro::cmdImprimir() {
    // When no valid column is sorted, the print order already in the list definition is kept.
    if (TDBGrid1 && GridManager && GridManager->iSort >= 0 && GridManager->iSort < TDBGrid1->ColumnCount())
        definicion().OrdenImpresion = TDBGrid1->DataField(GridManager->iSort);
    app::ImprimirReporteFormulario(sesion(), archivoReporte_, windowTitle().toStdString(), nroArchivo_);
}

// This is a reference into a table shared by the program: a change to SqlWhere, ModoSeleccion or
// OrdenImpresion stays there after the call.
app::RegistroLista& FormularioMaestro::definicion() { return app::ConsultasListas.at(static_cast<size_t>(nroArchivo_)); }

// Needs tabla_, archivoReporte_ and the list definition filled in beforehand, because the list is
// read at the end of this call. Calling it earlier would open the recordset on an empty table
// name.
void FormularioMaestro::montar(QWidget* registro, const QString& titulo, const std::string& indice) {
    setWindowTitle(titulo);
    registro_ = registro;
    // One record page for the four record tabs: it moves to the tab shown.
    auto* pagina = new QWidget(this);
    auto* pl = new QVBoxLayout(pagina);
    pl->setContentsMargins(0, 0, 0, 0);
    // A record page taller than the window scrolls instead of squeezing its boxes.
    auto* desplazable = new QScrollArea(pagina);
    desplazable->setWidgetResizable(true);
    desplazable->setFrameShape(QFrame::NoFrame);
    // The scroll area becomes the owner of the record page.
    desplazable->setWidget(registro);
    pl->addWidget(desplazable, 1);
    auto* fila = new QHBoxLayout;
    fila->addStretch(1);
    const char* textos[2] = {"&Aceptar", "&Cancelar"};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(textos[i]), pagina);
        b->setObjectName(QStringLiteral("cmdStandard_%1").arg(i));
        connect(b, &QPushButton::clicked, this, [this, i] { cmdStandard_Click(i); });
        fila->addWidget(b);
        botonesEstandar_[static_cast<size_t>(i)] = b;
    }
    botonesEstandar_[0]->setDefault(true);
    pl->addLayout(fila);
    VSIndexTab->widget(1)->layout()->addWidget(pagina);
    connect(VSIndexTab, &QTabWidget::currentChanged, this, [this, pagina, desplazable](int t) {
        if (t < 1 || t > 4) return;
        // Adding the page to another tab's layout also changes its parent, so the same boxes, with
        // their contents, serve all four tabs.
        if (pagina->parentWidget() != VSIndexTab->widget(t)) VSIndexTab->widget(t)->layout()->addWidget(pagina);
        // Every record opens at its top: the first box, which takes the focus, is in view.
        desplazable->verticalScrollBar()->setValue(0);
        desplazable->horizontalScrollBar()->setValue(0);
    });
    // A box that takes the focus, by a key or by the form itself, is scrolled into view.
    connect(qApp, &QApplication::focusChanged, desplazable, [desplazable, registro](QWidget*, QWidget* ahora) {
        // The signal reports focus changes of the whole application, hence the ancestor test. The
        // scroll area is the connection's context, so the connection ends with it although the
        // application object lives on.
        if (ahora && registro->isAncestorOf(ahora)) desplazable->ensureWidgetVisible(ahora, 8, 8);
    });
    // The boxes are searched once, here: a box added later, or one whose name does not begin with
    // "txt", gets no check on leaving.
    for (QLineEdit* e : registro->findChildren<QLineEdit*>())
        if (e->objectName().startsWith(QStringLiteral("txt")))
            connect(e, &QLineEdit::editingFinished, this, [this, e] {
                // The Validate event: a failed check keeps the focus in the box. The box left while a
                // refused one takes the focus back is not checked then: two refused boxes would
                // otherwise send the focus to each other for ever.
                if (validandoSalida_) return;
                // Left for Aceptar or Cancelar (a click, or its access letter): Aceptar checks every
                // box itself and Cancelar drops the record, so the box is not checked on its own
                // first (its refusal would be said twice, or stop the Cancel).
                const QWidget* destino = QApplication::focusWidget();
                // botonesEstandar_ holds Aceptar at 0 and Cancelar at 1.
                if (destino && (destino == botonesEstandar_[0] || destino == botonesEstandar_[1])) return;
                // The flag is put back however the handler ends. While it is set, a box that loses
                // focus because of the refusal message returns early above.
                const QScopedValueRollback<bool> validando(validandoSalida_, true);
                // Runs only for an add or modify, on tabs 2 to 4. Enter also emits editingFinished
                // but leaves the focus in the box; hasFocus filters that case out, so the check
                // waits until the box is really left.
                if (CurrentOption <= 1 && e->isEnabled() && VSIndexTab->currentIndex() >= 2 && !e->hasFocus() && validaAlSalir(e))
                    ValidateField(e);
            });

    // The manager receives its grid, form, database, recordset, numbers and tabs before
    // Init_Object, which works with all of them.
    GridManager = std::make_unique<app::clsTDBGridOLE6>(sesion(), servicios_.herramientas, servicios_.ventanas);
    GridManager->Grid(TDBGrid1);
    GridManager->Formato(this);
    GridManager->DAODB(base());
    GridManager->ADORsMain(app::TablaRecordset(base(), tabla_, indice));
    GridManager->NroAcceso(static_cast<std::int16_t>(nroAcceso_));
    GridManager->NroArchivo(static_cast<std::int16_t>(nroArchivo_));
    GridManager->vsIndexTab1(VSIndexTab);
    try {
        GridManager->Init_Object(0);
    } catch (const std::exception& e) {
        // A missing layout file or a damaged table: the window stays usable with what it could read.
        app::MsgRuntimeError(e.what());
    }
    // With 3 the test for an add or modify in the handler above fails, so leaving a box checks
    // nothing.
    CurrentOption = 3;
}

namespace {
// Enter in the list of kinds goes on to the next control, as Tab does; the key itself is dropped.
class EnterComoTab : public QObject {
public:
    using QObject::QObject;

protected:
    // The Tab sent from here passes through this same filter again and is let through, because it
    // is not Enter. sendEvent delivers it before returning, so an event on the stack is enough.
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() != QEvent::KeyPress) return false;
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter) return false;
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(objeto, &tab);
        return true;
    }
};
} // namespace

// Hands the new combo and label back through the two reference parameters. The caller still has to
// fill the combo and connect its signal.
void FormularioMaestro::montarCabeceraGrupos(const QString& titulo, const QString& pista, QComboBox*& combo,
                                             QLabel*& etiqueta) {
    auto* cabecera = new QHBoxLayout;
    auto* texto = new QLabel(titulo, this);
    combo = new QComboBox(this);
    combo->setObjectName(QStringLiteral("cmbGrupos"));
    combo->setMinimumWidth(260);
    // The combo is the filter's parent and deletes it.
    combo->installEventFilter(new EnterComoTab(combo));
    auto* Label1 = new QLabel(pista, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    etiqueta = new QLabel(this);
    etiqueta->setObjectName(QStringLiteral("lblGrupo"));
    cabecera->addWidget(texto);
    cabecera->addWidget(combo);
    cabecera->addWidget(Label1);
    cabecera->addStretch(1);
    cabecera->addWidget(etiqueta);
    // The cast holds because the constructor installs a QVBoxLayout on the form; position 0 puts
    // the line above the tabs.
    static_cast<QVBoxLayout*>(layout())->insertLayout(0, cabecera);
}

db::Database& FormularioMaestro::base() { return servicios_.sesion->BaseEmpresa; }

// The callbacks of ServiciosMaestros are optional, and calling an empty std::function throws, so
// this method and marcarModificada test theirs first.
void FormularioMaestro::estado(const std::string& texto) {
    if (servicios_.estado) servicios_.estado(texto);
}

void FormularioMaestro::marcarModificada() {
    if (servicios_.marcarTablaModificada) servicios_.marcarTablaModificada(nroArchivo_);
}

void FormularioMaestro::ClearForm() {
    if (GridManager) GridManager->ClearForm();
}

void FormularioMaestro::EnableForm(bool bOption) {
    if (GridManager) GridManager->EnableForm(bOption);
}

int FormularioMaestro::filas() const { return GridManager ? GridManager->lRegistros : 0; }

// The multiple selection is dropped first, so a later delete acts on this row and not on rows
// marked earlier.
void FormularioMaestro::seleccionarFila(int fila) {
    TDBGrid1->ClearSelBookmarks();
    TDBGrid1->setBookmark(fila);
}

// Reads the manager's data array at the grid's current row. With no manager or no valid row the
// answer is an empty text.
std::string FormularioMaestro::celda(int columna) const {
    const int f = TDBGrid1->Bookmark();
    if (!GridManager || f < 0 || f >= GridManager->DataArray->Count(1)) return {};
    return GridManager->DataArray->Value(f, columna).toText();
}

// Column 0 of the list query must be the key, since these values go straight to eliminar.
std::vector<std::string> FormularioMaestro::clavesSeleccionadas() const {
    std::vector<std::string> r;
    if (!GridManager) return r;
    for (int f : TDBGrid1->SelBookmarks())
        if (f >= 0 && f < GridManager->DataArray->Count(1)) r.push_back(GridManager->DataArray->Value(f, 0).toText());
    return r;
}

// Without a key, or when the key is not in the list, the old position is kept as far as the list
// allows. Deleting the last of 10 rows gives antes = 9 and 9 rows left, so min(9, 8) selects row
// 8; an empty list gives -1.
void FormularioMaestro::releerLista(const std::string& clave) {
    const int antes = TDBGrid1->Bookmark();
    GridManager->FillxArray(0);
    TDBGrid1->setArray(GridManager->DataArray);
    TDBGrid1->ReBind();
    TDBGrid1->AjustarAnchos();
    int fila = -1;
    for (int i = 0; !clave.empty() && i < GridManager->DataArray->Count(1); ++i)
        if (Recortar(GridManager->DataArray->Value(i, 0).toText()) == Recortar(clave)) fila = i;
    seleccionarFila(fila >= 0 ? fila : std::min(antes, GridManager->DataArray->Count(1) - 1));
}

// A delete of several rows, or of everything (ModoSeleccion -1), is confirmed and run from the
// list, because the record page can show only one record.
void FormularioMaestro::cmdEditButtons_Click(int index) {
    CurrentOption = static_cast<std::int16_t>(index);
    // Several rows selected: the delete of the selection, from the list.
    if (index == 2 && (clavesSeleccionadas().size() > 1 || definicion().ModoSeleccion == -1)) {
        if (app::ShowStandardMessage(5)) ActualizacionDatos(2);
        // Goes back to 3 whether the user declined, the delete failed or it worked.
        CurrentOption = 3;
        return;
    }
    // Tabs 0 and 1 are the list and the detail, so option 0 opens tab 2 and option 2 opens tab 4.
    VSIndexTab->setCurrentIndex(index + 2);
}

// Only Aceptar (index 0) on tabs 2 to 4 stores anything. Cancelar, or either button on the detail
// tab, just goes back to the list.
void FormularioMaestro::cmdStandard_Click(int index) {
    if (VSIndexTab->currentIndex() > 1 && index != 1) {
        bool ok = false;
        {
            // The inner block ends the wait cursor before despuesDeGuardar or the return to the
            // list.
            app::CursorEspera espera(sesion().PilaCursor[0].get());
            ok = ActualizacionDatos(CurrentOption);
        }
        if (!ok) return;   // the record tab stays, with what the user typed
        if (despuesDeGuardar()) return;
    }
    VSIndexTab->setCurrentIndex(0);
    QApplication::processEvents();
}

// Relies on controlesValidados being non-empty with the key box first; a form with another key
// overrides this.
std::string FormularioMaestro::claveEnPantalla() { return TextoDe(controlesValidados().front()); }

// Returns true for an accepted check, so a ValidateField can end with this call whatever the
// outcome.
bool FormularioMaestro::rechazar(QWidget* ctrl, const Falla& f) {
    if (f.ok()) return true;
    // "Es indispensable completar información" says which box lacks it.
    const std::string nombre = f.mensaje == 1 ? app::NombreDeCaja(ctrl) : std::string();
    if (!nombre.empty()) app::ShowStandardMessage(1, nombre);
    else Mostrar(f);
    app::EnfocarRechazada(ctrl);
    return false;
}

// Looks the row up by the fixed columns and then the key. With fijos_ holding Prefijo and the
// column Codigo, the condition reads Prefijo = ?1 AND Codigo = ?2, bound in that order. The
// statement returned already stands on its row, so the caller reads the columns without stepping.
std::optional<db::Statement> FormularioMaestro::registroActual(const std::string& columna, const db::Value& clave) {
    Campos c = fijos_;
    c.emplace_back(columna, clave);
    std::string sql = "SELECT * FROM " + db::quoteName(tabla_);
    for (size_t i = 0; i < c.size(); ++i)
        sql += (i == 0 ? " WHERE " : " AND ") + db::quoteName(c[i].first) + " = ?" + std::to_string(i + 1);
    db::Statement s = base().prepare(sql);
    for (size_t i = 0; i < c.size(); ++i) s.bind(static_cast<int>(i + 1), c[i].second);
    if (!s.step()) {
        app::ShowStandardMessage(19);
        return std::nullopt;
    }
    return s;
}

// Each list text is turned into the stored value through valorClave, and fijos_ keeps the delete
// within the kind shown.
bool FormularioMaestro::eliminar(const std::vector<std::string>& claves) {
    std::vector<db::Value> valores;
    valores.reserve(claves.size());
    for (const auto& c : claves) valores.push_back(valorClave(c));
    return EliminarRegistros(base(), tabla_, fijos_, columnaClave_, valores);
}

bool FormularioMaestro::eliminarTodos() { return EliminarTodos(base(), tabla_, fijos_); }

// The order matters: nothing is written until every box passes, and the list is reread only after
// a successful write. Each false return comes before CurrentOption is reset, so the next Aceptar
// repeats the same operation.
bool FormularioMaestro::ActualizacionDatos(std::int16_t opcion) {
    const Opcion op = static_cast<Opcion>(opcion);
    if (op != Opcion::Eliminar)
        for (QWidget* c : controlesValidados())
            if (!ValidateField(c)) return false;
    std::string clave;
    if (op == Opcion::Nuevo || op == Opcion::Modificar) {
        if (!guardar(op)) return false;
        // Taken from the screen before the list is reread. A delete leaves clave empty, which
        // makes releerLista keep the position.
        clave = claveEnPantalla();
    } else if (op == Opcion::Eliminar) {
        const auto seleccion = clavesSeleccionadas();
        bool ok;
        // Three cases: select-all deletes everything within fijos_, two or more marked rows delete
        // those, and otherwise the current row goes.
        if (definicion().ModoSeleccion == -1) {
            app::CursorEspera espera(sesion().PilaCursor[0].get());
            ok = eliminarTodos();
            estado("Listo...");
        } else if (seleccion.size() > 1) {
            app::CursorEspera espera(sesion().PilaCursor[0].get());
            ok = eliminar(seleccion);
            estado("Listo...");
        } else
            ok = eliminar({celda(0)});
        if (!ok) return false;
        // Without this reset the next delete would again take every row.
        definicion().ModoSeleccion = 0;
    } else
        return true;
    marcarModificada();
    releerLista(clave);
    GridManager->CmdsMgrEdit();
    CurrentOption = 3;
    return true;
}

// --- code lists -------------------------------------------------------------------------------------

double NumeroDe(const QWidget* w, int decimales) {
    return db::LeerCantidad(TextoDe(w), decimales).value_or(0.0);
}

Falla NumeroTecleado(const QWidget* w, int decimales) {
    const std::string texto = TextoDe(w);
    const db::NumeroTecleado n = db::LeerNumero(texto, decimales);
    if (n.valido()) return {};
    return Falla::error(db::MensajeNumero(app::NombreCampo(w), texto, n));
}

void GuardarPlantilla(shell::Sesion& s, const std::string& tablaEmpresa, const std::string& plantilla) {
    if (!app::ShowStandardMessage(24)) return;
    app::CursorEspera espera(s.PilaCursor[0].get());
    try {
        db::Database& sis = s.BaseSistemaLocal;
        db::Transaction tx(sis);
        if (sis.hasTable(plantilla)) sis.dropTable(plantilla);
        // The rows are copied only if the structure was copied. Either failure throws before the
        // commit, and the catch below reports it.
        if (!s.GestorBases->CopyStruct(s.BaseEmpresa, sis, tablaEmpresa, plantilla, true, s.NivelesCuenta.LongitudCuenta) ||
            !s.GestorBases->CopyFile(s.BaseEmpresa, sis, tablaEmpresa, plantilla))
            throw std::runtime_error("No se pudo copiar " + tablaEmpresa + " en " + plantilla);
        tx.commit();
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
    }
}

// A control that is neither a line edit nor a combo gives an empty text.
std::string TextoDe(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text().toStdString();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText().toStdString();
    return {};
}

// For a combo this changes the edit text only; it does not select the matching item.
void PonerTexto(QWidget* w, const std::string& texto) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(QString::fromStdString(texto));
    if (auto* c = qobject_cast<QComboBox*>(w)) c->setEditText(QString::fromStdString(texto));
}

} // namespace vorlan::masters
