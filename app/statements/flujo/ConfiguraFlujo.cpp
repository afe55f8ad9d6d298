/*
 * Drives the cash-flow window: a tree of activity codes beside two grids, one with the lines of
 * the code shown and one with the free lines, then a reconciliation list and a summary on their
 * own tabs. Buttons, menu commands and drops all end in a few methods that write through the
 * functions of the data layer and then read the lists again, so the grids follow the database.
 * codigoMostrado_ remembers whose lines are on display, and the image name kept in each node tells
 * groups from codes. Signals are connected after the first load, so filling the controls does not
 * trigger the handlers.
 */
#include "flujo/ConfiguraFlujo.h"

#include <QApplication>
#include <algorithm>
#include <QCloseEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTableWidget>
#include <QTreeWidget>

#include "ControlErrores.h"
#include "common/Formularios.h"
#include "Mensajes.h"
#include "Plugins.h"
#include "common/Progreso.h"
#include "common/clsStack.h"
#include "db/database.h"
#include "db/text.h"
#include "flujo/AgregarFinancieros.h"
#include "grid/TDBGrid.h"
#include "grilla/Grilla.h"
#include "host/Anfitrion.h"
#include "host/Herramientas.h"
#include "session/ParametrosSesion.h"
#include "session/Sesion.h"
#include "shell/startup/EstadoSesion.h"
#include "shell/startup/Entorno.h"
#include "shell/startup/Inicio.h"
#include "ui/messages.h"
#include "ui_ConfiguraFlujo.h"

namespace vorlan::flujo {

namespace {

// Data kept on each tree node. The key is the code itself, or the value of ClaveGrupo for a group;
// the image name doubles as the kind of node, "All" being a group.
constexpr int kRolClave = Qt::UserRole;
constexpr int kRolImagen = Qt::UserRole + 1;
constexpr int kRolValor = Qt::UserRole + 2;   // the group number, or the code's SubGrupo
// Columns of the user's rights in the row kFilaDerechos. cmdEditButtons_Click maps its buttons to
// them: button 0 needs column 1, button 1 column 2 and button 2 column 3.
constexpr int kDerechoAgregar = 1, kDerechoModificar = 2, kDerechoEliminar = 3, kDerechoImprimir = 4;
constexpr int kLargoNombre = 60;
constexpr const char* kEvento = "FormatText Event";
// A private format for the drags of this window. eventFilter leaves drags without it alone, so
// text or files dragged in from elsewhere are not taken for lines.
constexpr const char* kMimeLineas = "application/x-vorlan-lineas-flujo";

// One layout file per grid, for TDBGrid1, TDBGrid2 and TDBGrid3 in this order; cargarDisenos reads
// them and a column resize writes them.
constexpr const char* kDisenoAsignadas = "Flujo.grx";
constexpr const char* kDisenoLibres = "Flujo1.grx";
constexpr const char* kDisenoConciliacion = "Flujo2.grx";

grid::ColumnaDiseno col(const char* campo, const char* caption, int ancho, const char* marca = "",
                        const char* formato = "") {
    return grid::ColumnaDiseno{campo, caption, ancho, marca, formato, true};
}

// The windows' own designs, used when a layout file lacks the layout.
grid::Diseno disenoLineas() {
    return {"Default",
            {col("Cuenta", "Cuenta", 80, "", kEvento), col("Detalle", "Detalle", 200), col("Moneda", "Mon.", 40),
             col("Debe", "Debe", 90, "#", kEvento), col("Haber", "Haber", 90, "#", kEvento),
             col("Abreviatura", "Abrev.", 50), col("Numero_Documento", "Nro.Documento", 100),
             col("Fecha_Documento", "Fecha", 80, "&", kEvento), col("Registro", "Registro", 70, "#"),
             col("TipoNumero", "Voucher", 90)}};
}
// The field names here are the four that cargarConciliacion puts in Campos; a name changed in one
// place must be changed in the other.
grid::Diseno disenoConciliacion() {
    return {"Default", {col("Codigo", "Código", 70), col("Nombre", "Nombre", 420), col("Signo", "Signo", 50),
                        col("Monto", "Monto", 110, "#", kEvento)}};
}

QString qs(const std::string& t) { return QString::fromStdString(t); }

// The name shown for a code: the node text from its seventh character, at most 60 characters.
QString nombreNodo(const QTreeWidgetItem* n) { return n->text(0).mid(6, kLargoNombre); }

// A sign other than "+" and "-", the blank of a comment included, gives "Check". SeleccionarNodo
// shows lines for "Input" and "Output" alone, so this choice also decides which codes open a list.
std::string imagenDeSigno(const std::string& signo) {
    if (signo == "+") return "Input";
    if (signo == "-") return "Output";
    return "Check";
}

QIcon icono(const std::string& imagen) {
    QStyle* st = QApplication::style();
    if (imagen == "Input") return st->standardIcon(QStyle::SP_ArrowRight);
    if (imagen == "Output") return st->standardIcon(QStyle::SP_ArrowLeft);
    if (imagen == "Check") return st->standardIcon(QStyle::SP_DialogApplyButton);
    // "All", the image of the groups, ends here and gets the folder icon.
    return st->standardIcon(QStyle::SP_DirIcon);
}

// The name is stored beside the icon because the rest of the window asks ImagenNodo for the kind
// of a node, and an icon cannot be turned back into its name.
void ponerImagen(QTreeWidgetItem* n, const std::string& imagen) {
    n->setData(0, kRolImagen, qs(imagen));
    n->setIcon(0, icono(imagen));
}

} // namespace

// Brings the window up in a fixed order: grids bound and formatted, layouts loaded, codes and
// lines read, signals connected last. With no host the tool states are skipped, so the window also
// works alone.
ConfiguraFlujo::ConfiguraFlujo(shell::Sesion& s, app::Anfitrion* principal, shell::TablaVentanas* ventanas,
                               QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::ConfiguraFlujo>()), s_(s), principal_(principal), ventanas_(ventanas),
      libres_(std::make_shared<grid::XArrayDB>()), asignadas_(std::make_shared<grid::XArrayDB>()),
      conciliacionArreglo_(std::make_shared<grid::XArrayDB>()) {
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    ui->cmdCursor_0->setProperty("Index", 0);
    ui->cmdCursor_1->setProperty("Index", 1);
    for (int i = 0; i < 3; ++i)
        findChild<QPushButton*>(QStringLiteral("cmdEditButtons_%1").arg(i))->setProperty("Index", i);

    if (principal_) shell::MostrarEstado(s_, principal_->herramientas(), 1, 2);
    // This object lives until the constructor returns, so it spans the loading as well as the
    // set-up.
    app::CursorEspera espera(s_.PilaCursor[0].get());
    // closeEvent pops this entry again; its descargada_ flag keeps the push and the pop paired.
    if (s_.PilaCursor[1]) s_.PilaCursor[1]->Push(db::Value(kNumeroVentana));

    // The grids share these arrays with the window. Later loads replace the rows inside the same
    // array and call ReBind, so the pointers set here stay in use.
    ui->TDBGrid1->setArray(asignadas_);
    ui->TDBGrid2->setArray(libres_);
    ui->TDBGrid3->setArray(conciliacionArreglo_);
    for (auto* g : {ui->TDBGrid1, ui->TDBGrid2, ui->TDBGrid3}) {
        // The text of a cell is settled in three steps: FormatoColumnas decides first by the
        // column's caption, then a Monto field is shown as an amount with two decimals, and the
        // rest appears as plain text. Each grid gets its own function, as the caption comes from
        // g.
        g->modelo().formatoTexto = [this, g](int c, const db::Value& v) {
            if (auto t = app::FormatoColumnas(g->Caption(c), v, s_.NivelesCuenta)) return qs(*t);
            if (g->DataField(c) == "Monto") return qs(v.toCurrency().format("#####,###,##0.00"));
            return qs(v.toText());
        };
        g->installEventFilter(this);
        // Qt delivers mouse and drag events of a scrolling view to its viewport, so the filter
        // must sit there for eventFilter to see them.
        g->viewport()->installEventFilter(this);
        g->viewport()->setAcceptDrops(true);
    }
    // A move over a line grid with no button held ends a drag dropped elsewhere.
    for (auto* g : {ui->TDBGrid1, ui->TDBGrid2}) g->viewport()->setMouseTracking(true);
    // Running the drag is a replaceable function: iniciarArrastre calls whatever is held here and
    // skips the step when it is empty. exec returns after the drop or the cancel.
    ejecutarArrastre = [](QDrag& d) { d.exec(Qt::MoveAction); };
    // The loop above opened the three viewports to drops; the reconciliation list takes none, so
    // it is closed again.
    ui->TDBGrid3->setAcceptDrops(false);
    ui->TDBGrid3->viewport()->setAcceptDrops(false);
    ui->TreeElementos->viewport()->installEventFilter(this);
    ui->TreeElementos->viewport()->setAcceptDrops(true);
    cargarDisenos("Usuario", true, true);
    // Pending events are handled before the slow reading starts. No signal of the controls is
    // connected yet, so none of the handlers below can run here.
    QApplication::processEvents();

    formatearGrillaResumen();
    // Tree and free lines share one try block and the reconciliation list has its own, so a
    // failure in one is shown and the window still opens with the other.
    try {
        CargarArbolCodigos();
        mostrarLibres();
    } catch (const std::exception& e) {
        app::MostrarError(e);
    }
    // This comes before currentChanged is connected; setting the tab later could start the summary
    // calculation while the window opens.
    ui->vsIndTbMain->setCurrentIndex(0);
    try {
        cargarConciliacion();
    } catch (const std::exception& e) {
        app::MostrarError(e);
    }
    EstadoMenuCodigos();
    if (principal_) shell::MostrarEstado(s_, principal_->herramientas(), 1, 1);

    // Both signals are needed: currentItemChanged covers the keyboard, while itemClicked also
    // fires on the node that is current already, so a click reads its lines again.
    connect(ui->TreeElementos, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* n, int) { SeleccionarNodo(n); });
    connect(ui->TreeElementos, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* n, QTreeWidgetItem*) { SeleccionarNodo(n); });
    ui->TreeElementos->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->TreeElementos, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // The menu belongs to the main window and is shared with other windows, so four tools that
        // have no use here are hidden before it pops up.
        if (!s_.VentanaPrincipal || !principal_) return;
        for (const char* k : {"ModificaPlan", "ChangeTipo", "InsertarVoucher", "PegarTipodeCambio"})
            principal_->herramientas().setVisible(k, false);
        if (auto* m = s_.VentanaPrincipal->findChild<QMenu*>(QStringLiteral("EdicionParcial")))
            m->popup(ui->TreeElementos->viewport()->mapToGlobal(p));
    });
    for (int i = 0; i < 3; ++i)
        connect(findChild<QPushButton*>(QStringLiteral("cmdEditButtons_%1").arg(i)), &QPushButton::clicked, this,
                [this, i] { cmdEditButtons_Click(i); });
    connect(ui->cmdCursor_0, &QPushButton::clicked, this, [this] { cmdCursor_Click(0); });
    connect(ui->cmdCursor_1, &QPushButton::clicked, this, [this] { cmdCursor_Click(1); });
    // The summary is calculated again on each change to its tab. CargaResumen shows its own errors
    // and does not throw them, so LlenarResumen runs after it either way.
    connect(ui->vsIndTbMain, &QTabWidget::currentChanged, this, [this](int t) {
        if (t == 2) {
            CargaResumen();
            LlenarResumen();
        }
    });
    connect(ui->TDBGrid1, &grid::TDBGrid::HeadClick, this,
            [this](int c) { app::OrdenarGrillaPorColumna(*ui->TDBGrid1, c, orden1_); });
    connect(ui->TDBGrid2, &grid::TDBGrid::HeadClick, this,
            [this](int c) { app::OrdenarGrillaPorColumna(*ui->TDBGrid2, c, orden2_); });
    connect(ui->TDBGrid3, &grid::TDBGrid::HeadClick, this,
            [this](int c) { app::OrdenarGrillaPorColumna(*ui->TDBGrid3, c, orden3_); });
    // Ties each grid to its sort state and layout file, so that one handler can save any of the
    // three after a column is resized.
    const std::pair<grid::TDBGrid*, std::pair<std::int16_t*, const char*>> grabar[] = {
        {ui->TDBGrid1, {&orden1_, kDisenoAsignadas}},
        {ui->TDBGrid2, {&orden2_, kDisenoLibres}},
        {ui->TDBGrid3, {&orden3_, kDisenoConciliacion}}};
    // The pair is copied into the lambda, because the array it comes from ends with the
    // constructor.
    for (const auto& [g, datos] : grabar)
        connect(g, &grid::TDBGrid::ColResize, this, [this, g = g, orden = datos.first, archivo = datos.second](int) {
            try {
                app::GrabarDisenoGrillaOLE(s_, *g, *orden, archivo);
            } catch (const std::exception& e) {
                app::MsgRuntimeError(e.what());
            }
        });
    // The row where the drag began becomes current first, since MoverLinea and registrosElegidos,
    // when nothing is selected, take the line from the bookmark.
    connect(ui->TDBGrid1, &grid::TDBGrid::DragCell, this,
            [this](int f, int) { ui->TDBGrid1->setBookmark(f), iniciarArrastre(ui->TDBGrid1, Origen::Asignadas); });
    connect(ui->TDBGrid2, &grid::TDBGrid::DragCell, this,
            [this](int f, int) { ui->TDBGrid2->setBookmark(f), iniciarArrastre(ui->TDBGrid2, Origen::Libres); });
    connect(ui->TDBGrid1, &grid::TDBGrid::MouseDown, this, [this](int boton, int, int, int) {
        if (boton != 2 || asignadas_->Count(1) == 0 || !s_.VentanaPrincipal) return;
        if (auto* m = s_.VentanaPrincipal->findChild<QMenu*>(QStringLiteral("Eliminar"))) m->popup(QCursor::pos());
    });
    // A double click on the empty list adds a code and on a filled one modifies the current one.
    // The keys below follow the same rule: Delete and Backspace with the shift bit do nothing
    // while the list is empty.
    connect(ui->TDBGrid3, &grid::TDBGrid::DblClick, this,
            [this] { cmdEditButtons_Click(conciliacion_.empty() ? 0 : 1); });
    connect(ui->TDBGrid3, &grid::TDBGrid::KeyDown, this, [this](int tecla, int shift) {
        if (tecla == Qt::Key_Insert) cmdEditButtons_Click(0);
        else if (tecla == Qt::Key_Delete && !conciliacion_.empty()) cmdEditButtons_Click(2);
        else if (tecla == Qt::Key_Backspace && (shift & 1) && !conciliacion_.empty()) cmdEditButtons_Click(1);
    });
    ui->TDBGrid3->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->TDBGrid3, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        EstadoMenuCodigos();
        if (!s_.VentanaPrincipal) return;
        if (auto* m = s_.VentanaPrincipal->findChild<QMenu*>(QStringLiteral("EdicionParcial")))
            m->popup(ui->TDBGrid3->viewport()->mapToGlobal(p));
    });
    if (principal_ && principal_->mdi())
        connect(principal_->mdi(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
            // Closing the window can itself activate another one; after closeEvent has set the
            // flag, the tool states it left must not be changed again from here.
            if (descargada_) return;
            if (sub && sub->widget() == this) activar();
            else desactivar();
        });
}

// Defined here and not inline because the unique_ptr to Ui::ConfiguraFlujo needs the complete type
// to delete it, and that comes with ui_ConfiguraFlujo.h.
ConfiguraFlujo::~ConfiguraFlujo() = default;

bool ConfiguraFlujo::derecho(int columna) const {
    return s_.DerechosUsuario[kFilaDerechos][static_cast<std::size_t>(columna)] == 1;
}

// Loads the layout `nombre` for the line grids, the reconciliation grid or both. "Usuario" is
// asked for at opening and "Default" by cmdGrid1.
void ConfiguraFlujo::cargarDisenos(const std::string& nombre, bool lineas, bool conciliacion) {
    auto cargar = [&](grid::TDBGrid* g, const char* archivo, const grid::Diseno& propio) {
        try {
            g->LayoutFileName = app::ArchivoDisenoGrilla(s_, archivo);
            g->LayoutName = nombre;
            g->LoadLayout();
        } catch (const std::exception&) {
            // A layout that cannot be loaded is no error for the user: the built-in design takes
            // its place, so a grid is never left without columns.
            g->ApplyLayout(propio);
        }
        // The colours are applied after either path, once the columns are in place.
        app::ColoresGrilla(this, g);
    };
    if (lineas) {
        cargar(ui->TDBGrid1, kDisenoAsignadas, disenoLineas());
        cargar(ui->TDBGrid2, kDisenoLibres, disenoLineas());
    }
    if (conciliacion) cargar(ui->TDBGrid3, kDisenoConciliacion, disenoConciliacion());
}

// ---- the tree and the reconciliation list ----

void ConfiguraFlujo::CargarArbolCodigos() {
    // Both reads come before clear(), so a failed read leaves the old tree on display.
    codigos_ = LeerCodigos(s_.BaseEmpresa, kActividad, s_.MesProceso);
    const auto grupos = LeerGrupos(s_.BaseEmpresa);
    auto* t = ui->TreeElementos;
    t->clear();
    QTreeWidgetItem* primero = nullptr;
    QTreeWidgetItem* grupo = nullptr;
    int actual = 0;
    for (const auto& c : codigos_) {
        // A new heading starts whenever the group number changes, which relies on the codes
        // arriving sorted by group: groups 1, 1, 2 give two headings, but 1, 2, 1 would give
        // three. A group without an entry in `grupos` gets an empty title.
        if (!grupo || c.Grupo != actual) {
            actual = c.Grupo;
            std::string titulo;
            for (const auto& g : grupos)
                if (g.Id == actual) titulo = g.Nombre;
            grupo = new QTreeWidgetItem(t, QStringList{qs(titulo)});
            grupo->setData(0, kRolClave, qs(ClaveGrupo(actual)));
            grupo->setData(0, kRolValor, actual);
            ponerImagen(grupo, "All");
            QFont f = grupo->font(0);
            f.setBold(true);
            grupo->setFont(0, f);
            grupo->setExpanded(true);
        }
        // The node text is the code, a tab and the name. nombreNodo cuts off the first six
        // characters, which fits a code of five plus the tab; a change of code length or separator
        // must reach it too.
        auto* n = new QTreeWidgetItem(grupo, QStringList{qs(c.Codigo) + QLatin1Char('\t') + qs(c.Nombre)});
        n->setData(0, kRolClave, qs(c.Codigo));
        n->setData(0, kRolValor, c.SubGrupo);
        ponerImagen(n, imagenDeSigno(c.Signo));
        if (c.Signo == " ") {
            QFont f = n->font(0);
            f.setBold(true);
            n->setFont(0, f);
        }
        if (!primero) primero = n;
    }
    if (primero) t->scrollToItem(primero);
    HayCodigos = !codigos_.empty();
}

QTreeWidgetItem* ConfiguraFlujo::Nodo(const std::string& clave) const {
    // The walk covers groups as well as codes, so a key from ClaveGrupo is found too.
    QTreeWidgetItemIterator it(ui->TreeElementos);
    for (; *it; ++it)
        if (ClaveNodo(*it) == clave) return *it;
    return nullptr;
}

// Answers "" for a null node, as ImagenNodo does, so callers may pass currentItem() or a failed
// lookup directly.
std::string ConfiguraFlujo::ClaveNodo(const QTreeWidgetItem* n) {
    return n ? n->data(0, kRolClave).toString().toStdString() : std::string();
}

std::string ConfiguraFlujo::ImagenNodo(const QTreeWidgetItem* n) {
    return n ? n->data(0, kRolImagen).toString().toStdString() : std::string();
}

// Reads the list anew and makes the code `posicion` current. A code that is not in the list sets
// no bookmark.
void ConfiguraFlujo::cargarConciliacion(const std::string& posicion) {
    conciliacion_ = LeerCodigos(s_.BaseEmpresa, kConciliacion, s_.MesProceso);
    std::vector<grid::XArrayDB::Fila> filas;
    int actual = -1;
    for (const auto& c : conciliacion_) {
        if (c.Codigo == posicion) actual = static_cast<int>(filas.size());
        filas.push_back({db::Value(c.Codigo), db::Value(c.Nombre), db::Value(c.Signo), db::Value(c.Monto)});
    }
    conciliacionArreglo_->LoadRows(std::move(filas));
    conciliacionArreglo_->Campos = {"Codigo", "Nombre", "Signo", "Monto"};
    ui->TDBGrid3->ReBind();
    if (actual >= 0) ui->TDBGrid3->setBookmark(actual);
}

// HayCodigos speaks of the activity codes: without any, modify and delete are off whatever the
// rights, while adding depends on the right alone.
void ConfiguraFlujo::EstadoMenuCodigos() {
    if (!principal_) return;
    app::Herramientas& h = principal_->herramientas();
    h.setEnabled("edNuevo", derecho(kDerechoAgregar));
    h.setEnabled("edModificar", HayCodigos && derecho(kDerechoModificar));
    h.setEnabled("edEliminar", HayCodigos && derecho(kDerechoEliminar));
}

// Makes the node current and shows the lines of its code. Reached from both tree signals, also
// with null when the tree has no current item.
void ConfiguraFlujo::SeleccionarNodo(QTreeWidgetItem* n) {
    if (n && ui->TreeElementos->currentItem() != n) {
        // Without the blocker setCurrentItem would emit currentItemChanged and call this method
        // again, reading the lines twice.
        const QSignalBlocker b(ui->TreeElementos);
        ui->TreeElementos->setCurrentItem(n);
    }
    HayCodigos = !codigos_.empty();
    EstadoMenuCodigos();
    const std::string imagen = ImagenNodo(n);
    // Groups, comments and a null node stop here, so the grid keeps the lines of the last code
    // shown and codigoMostrado_ stays valid for them.
    if (imagen != "Input" && imagen != "Output") return;
    ui->spCodigos_0->setText(nombreNodo(n));
    try {
        mostrarAsignadas(ClaveNodo(n));
    } catch (const std::exception& e) {
        app::MostrarError(e);
    }
}

// ---- the edit operations ----

bool ConfiguraFlujo::mostrarDialogo(AgregarFinancieros& d) {
    // Emptied first so that the result of an earlier dialog cannot pass for an acceptance of this
    // one.
    s_.ResultadoDialogo.clear();
    // The window's own hook goes first, then the host's way of showing dialogs, then the general
    // one.
    if (prepararDialogo) prepararDialogo(d);
    else if (principal_ && principal_->mostrarDialogo) principal_->mostrarDialogo(d);
    else ui::modalDialogs()(d);
    return !s_.ResultadoDialogo.empty();
}

// Adds (0), modifies (1) or deletes (2) a code, in the tree on tab 0 and in the reconciliation
// list on tab 1. Errors from either branch end in the one catch below, and the menu state is
// refreshed afterwards in any case.
void ConfiguraFlujo::cmdEditButtons_Click(int indice) {
    const int tab = ui->vsIndTbMain->currentIndex();
    const int columnas[] = {kDerechoAgregar, kDerechoModificar, kDerechoEliminar};
    // The right is checked here too, because double clicks and keys of the grid come straight to
    // this method without passing a menu that could be disabled. An index outside 0 to 2 must
    // leave before `columnas` is read.
    if (indice < 0 || indice > 2 || tab == 2 || !derecho(columnas[indice])) return;
    const std::string pregunta =
        "¿Está seguro de querer eliminar el Codigo Financiero\r\ny todas las transacciones asignadas a este grupo?";
    try {
        if (tab == 0) {
            QTreeWidgetItem* n = ui->TreeElementos->currentItem();
            const bool codigo = n && ImagenNodo(n) != "All";
            if (indice == 0 && n) {
                AgregarFinancieros d(s_, s_.VentanaPrincipal);
                d.CurrentOption = 0;
                // A new code may open a new group or fall between others, so the tree is built
                // again and not patched.
                if (mostrarDialogo(d)) CargarArbolCodigos();
            } else if (indice == 1 && codigo) {
                AgregarFinancieros d(s_, s_.VentanaPrincipal);
                d.CurrentOption = 1;
                d.sPreCode = ClaveNodo(n);
                if (mostrarDialogo(d)) {
                    // A modify patches the node in place, which keeps the selection and the scroll
                    // position. The result is the sign followed by the name: "-Pagos" gives the
                    // image "Output" and the name "Pagos".
                    const QString r = qs(s_.ResultadoDialogo);
                    n->setText(0, qs(ClaveNodo(n)) + QLatin1Char('\t') + r.mid(1, kLargoNombre));
                    ponerImagen(n, imagenDeSigno(r.left(1).toStdString()));
                    ui->spCodigos_0->setText(r.mid(1, kLargoNombre));
                    codigos_ = LeerCodigos(s_.BaseEmpresa, kActividad, s_.MesProceso);
                }
            } else if (indice == 2 && codigo) {
                // No is the default answer, so a stray Enter deletes nothing.
                if (ui::showMessage(pregunta, "Borrar Actividad", ui::Icon::Question, ui::Buttons::YesNo,
                                    ui::Answer::No) == ui::Answer::Yes) {
                    // The key is copied because `n` is destroyed a few lines below while the key
                    // is still needed.
                    const std::string clave = ClaveNodo(n);
                    app::ReintentoPorBloqueo reintento;
                    reintento.ejecutar([&] { return EliminarCodigo(s_.BaseEmpresa, clave, s_.AnoProceso); });
                    // Destroying the item also takes it out of the tree. If it was the current
                    // one, Qt can make a neighbour current, and SeleccionarNodo then shows that
                    // neighbour's lines.
                    delete n;
                    codigos_ = LeerCodigos(s_.BaseEmpresa, kActividad, s_.MesProceso);
                    HayCodigos = !codigos_.empty();
                    mostrarLibres();
                    // When the selection moved to a code with lines, codigoMostrado_ has changed
                    // and its list is fresh. Otherwise the grid still holds the lines of the
                    // deleted code and must be read again.
                    if (codigoMostrado_ == clave) mostrarAsignadas(clave);
                }
            }
        } else {
            const int fila = ui->TDBGrid3->Bookmark();
            // A bookmark outside the list gives an empty code, which turns modify and delete into
            // no action.
            const std::string actual = fila >= 0 && fila < static_cast<int>(conciliacion_.size())
                                           ? conciliacion_[static_cast<std::size_t>(fila)].Codigo
                                           : std::string();
            if (indice == 0) {
                AgregarFinancieros d(s_, s_.VentanaPrincipal);
                d.CurrentOption = 0;
                const bool hecho = mostrarDialogo(d);
                // After an add the result is the new code, which becomes current; after a cancel
                // the former one is kept.
                cargarConciliacion(hecho ? s_.ResultadoDialogo : actual);
            } else if (indice == 1 && !actual.empty()) {
                AgregarFinancieros d(s_, s_.VentanaPrincipal);
                d.CurrentOption = 1;
                d.sPreCode = actual;
                mostrarDialogo(d);
                cargarConciliacion(actual);
            } else if (indice == 2 && !actual.empty()) {
                if (ui::showMessage(pregunta, "Borrar Actividad", ui::Icon::Question, ui::Buttons::YesNo,
                                    ui::Answer::No) == ui::Answer::Yes) {
                    app::ReintentoPorBloqueo reintento;
                    reintento.ejecutar([&] { EliminarConciliacion(s_.BaseEmpresa, actual); });
                    const std::size_t f = static_cast<std::size_t>(fila);
                    // The next code is taken from the old list, before the call replaces it.
                    // Deleting index 2 of 5 makes the code at index 3 current; deleting the last
                    // one passes an empty code and no row is chosen. The conditional yields a
                    // copy, so the argument survives the reload of conciliacion_.
                    cargarConciliacion(f + 1 < conciliacion_.size() ? conciliacion_[f + 1].Codigo : std::string());
                }
            }
            codigos_ = LeerCodigos(s_.BaseEmpresa, kActividad, s_.MesProceso);
            ui->TDBGrid3->setFocus();
        }
    } catch (const std::exception& e) {
        app::MostrarError(e);
    }
    if (principal_ && ventanas_)
        shell::EstadoMenuEdicion(s_, principal_->herramientas(), *ventanas_, kFilaDerechos, false);
}

// Puts the "Default" layout back on the grids of the visible tab: both line grids on tab 0, the
// reconciliation grid on tab 1. The summary has no layout file.
void ConfiguraFlujo::cmdGrid1() {
    const int tab = ui->vsIndTbMain->currentIndex();
    if (tab == 2) return;
    cargarDisenos("Default", tab == 0, tab == 1);
}

// ---- the lines ----

namespace {

// Shows the lines in the grid, with the line `posicion` current, else the first one.
void mostrarLineas(grid::TDBGrid* g, grid::XArrayDB& a, std::vector<std::vector<db::Value>> filas,
                   std::int64_t posicion) {
    // The array is filled and its fields named before ReBind, so the grid is bound to finished
    // data. The selection is dropped in between, as its row numbers belong to the former rows.
    a.LoadRows(std::move(filas));
    a.Campos = ColumnasLineas();
    g->ClearSelBookmarks();
    g->ReBind();
    const int col = a.ColumnaDeCampo("Registro");
    // The search goes by record number because row numbers shift between two reads. A `posicion`
    // of -1 skips the loop, and a record that is gone falls through it; both end on the first row.
    for (int r = 0; posicion >= 0 && r < a.Count(1); ++r)
        if (a.Value(r, col).toInt() == posicion) {
            g->setBookmark(r);
            return;
        }
    if (a.Count(1) > 0) g->setBookmark(0);
}

} // namespace

void ConfiguraFlujo::mostrarLibres(std::int64_t posicion) {
    mostrarLineas(ui->TDBGrid2, *libres_, LineasLibres(s_.BaseEmpresa, s_.ArchivoTrMes, s_.NivelesCuenta.LongitudCuenta),
                  posicion);
}

void ConfiguraFlujo::mostrarAsignadas(const std::string& codigo, std::int64_t posicion) {
    // Remembered for the later reloads: ejecutarLineas, MoverLinea and the deletion of a code all
    // ask whose lines the grid holds.
    codigoMostrado_ = codigo;
    mostrarLineas(ui->TDBGrid1, *asignadas_, LineasAsignadas(s_.BaseEmpresa, s_.ArchivoTrMes, codigo), posicion);
}

// Answers the record number of the current line, or -1 without a current row, without the column
// or with an empty cell. Callers treat a negative number as nothing to do.
std::int64_t ConfiguraFlujo::registroActual(grid::TDBGrid* g, grid::XArrayDB& a) const {
    const int r = g->Bookmark();
    const int col = a.ColumnaDeCampo("Registro");
    if (r < 0 || r >= a.Count(1) || col < 0) return -1;
    const db::Value& v = a.Value(r, col);
    return v.isNull() || v.isEmpty() ? -1 : v.toInt();
}

// The selected rows win, and the current row counts only when none is selected: with rows 1 and 3
// selected and the bookmark on 5, the answer holds the records of rows 1 and 3. It is empty when
// there is no current line either.
std::vector<std::int64_t> ConfiguraFlujo::registrosElegidos(grid::TDBGrid* g, grid::XArrayDB& a) const {
    std::vector<std::int64_t> r;
    const int col = a.ColumnaDeCampo("Registro");
    for (int f : g->SelBookmarks())
        if (f >= 0 && f < a.Count(1) && !a.Value(f, col).isNull()) r.push_back(a.Value(f, col).toInt());
    if (r.empty())
        if (const auto actual = registroActual(g, a); actual >= 0) r.push_back(actual);
    return r;
}

// Writes a batch of lines and shows both lists again: the line after the first one moved stays
// current in the list it left, the first one moved becomes current in the list it reached.
void ConfiguraFlujo::ejecutarLineas(const std::vector<std::int64_t>& registros, bool asignar,
                                    const std::string& codigo) {
    if (registros.empty()) return;
    // The list the lines leave: the free ones on an assignment, the assigned ones on a removal.
    grid::XArrayDB& arreglo = asignar ? *libres_ : *asignadas_;
    // The line that follows the last one written in the list it leaves.
    std::int64_t siguiente = -1;
    {
        // Found before the write, while the rows are still in the array. With records 10, 11, 12,
        // 13 and the batch 11, 12, the last one sits in row 2 and 13 follows; after a batch that
        // reaches the end it stays -1 and the first row becomes current.
        const int col = arreglo.ColumnaDeCampo("Registro");
        int ultima = -1;
        for (int r = 0; r < arreglo.Count(1); ++r)
            if (arreglo.Value(r, col).toInt() == registros.back()) ultima = r;
        for (int r = ultima + 1; ultima >= 0 && r < arreglo.Count(1); ++r) {
            const auto reg = arreglo.Value(r, col).toInt();
            // Lines of the same batch are passed over, since the order of the selection need not
            // be the order of the grid and a later row may be leaving too.
            if (std::find(registros.begin(), registros.end(), reg) == registros.end()) {
                siguiente = reg;
                break;
            }
        }
    }
    QMainWindow* v = s_.VentanaPrincipal;
    auto avance = [v](std::int32_t i, std::int32_t total) {
        if (v) app::ProgresoPorcentaje(v, i, total);
    };
    // Stays -1 when the write fails, which keeps a failure apart from a run that wrote 0 lines.
    std::int64_t escritas = -1;
    try {
        app::CursorEspera espera(s_.PilaCursor[0].get());
        app::ReintentoPorBloqueo reintento;
        escritas = reintento.ejecutar([&] {
            return asignar ? AsignarLineas(s_.BaseEmpresa, s_.ArchivoTrMes, registros, codigo, avance)
                           : QuitarCodigo(s_.BaseEmpresa, s_.ArchivoTrMes, registros, avance);
        });
    } catch (const std::exception& e) {
        app::MostrarError(e);
    }
    // Outside the try block, so the progress display also goes away after an error.
    if (v) app::OcultarProgreso(v);
    // Lines deleted meanwhile by another workstation are told, not passed over.
    const auto faltan = static_cast<std::int64_t>(registros.size()) - escritas;
    // With 3 lines chosen and 2 written, one is reported as missing. The first test keeps a failed
    // write, already shown by the catch, from being reported a second time.
    if (escritas >= 0 && faltan > 0)
        app::MsgWarning(std::to_string(faltan) + (faltan == 1 ? " línea ya no existe" : " líneas ya no existen") +
                        " en el periodo: no se " + (asignar ? "asign" : "quit") + (faltan == 1 ? "ó." : "aron."));
    if (principal_) shell::MostrarEstado(s_, principal_->herramientas(), 1, 1);
    // The lists are read again even after a failure, so the grids show what the database really
    // holds.
    try {
        if (asignar) {
            mostrarLibres(siguiente);
            // The assigned list changes to the code that received the lines, which need not be the
            // one shown before.
            mostrarAsignadas(codigo, registros.front());
        } else {
            mostrarLibres(registros.front());
            // Before a code has been shown there is no list to read again.
            if (!codigoMostrado_.empty()) mostrarAsignadas(codigoMostrado_, siguiente);
        }
    } catch (const std::exception& e) {
        app::MostrarError(e);
    }
}

// Assigns the current free line alone, even when several are selected; cmdCursor_Click takes the
// whole selection. A group node cannot receive lines.
void ConfiguraFlujo::AsignarLinea() {
    QTreeWidgetItem* n = ui->TreeElementos->currentItem();
    if (!n || ImagenNodo(n) == "All" || libres_->Count(1) == 0) return;
    const auto r = registroActual(ui->TDBGrid2, *libres_);
    if (r < 0) return;
    ejecutarLineas({r}, true, ClaveNodo(n));
}

// Takes the code off the current assigned line alone; the selection of several is handled by
// cmdCursor_Click.
void ConfiguraFlujo::EliminardeGrupo() {
    if (asignadas_->Count(1) == 0) return;
    const auto r = registroActual(ui->TDBGrid1, *asignadas_);
    if (r < 0) return;
    ejecutarLineas({r}, false, {});
}

// Moves the current assigned line to the code of the current tree node. It does not go through
// ejecutarLineas, which would switch the grid to the receiving code; here the grid stays on the
// code the line came from.
void ConfiguraFlujo::MoverLinea() {
    QTreeWidgetItem* n = ui->TreeElementos->currentItem();
    if (asignadas_->Count(1) == 0 || !n || ImagenNodo(n) == "All") return;
    const auto r = registroActual(ui->TDBGrid1, *asignadas_);
    if (r < 0) return;
    const std::string mostrado = codigoMostrado_;
    // The moved line leaves the list, which keeps showing the code it had.
    std::int64_t siguiente = -1;
    const int col = asignadas_->ColumnaDeCampo("Registro");
    const int fila = ui->TDBGrid1->Bookmark();
    // Taken before the write, because the row is gone from the list after the reload. For the last
    // row it stays -1 and the first line becomes current.
    if (fila + 1 < asignadas_->Count(1)) siguiente = asignadas_->Value(fila + 1, col).toInt();
    try {
        app::ReintentoPorBloqueo reintento;
        reintento.ejecutar([&] { return AsignarLineas(s_.BaseEmpresa, s_.ArchivoTrMes, {r}, ClaveNodo(n)); });
        mostrarLibres();
        mostrarAsignadas(mostrado, siguiente);
    } catch (const std::exception& e) {
        app::MostrarError(e);
    }
}

// Moves the chosen lines: 0 assigns free lines to the code of the current node, 1 takes the code
// off assigned ones. Drops between the grids come through here as well.
void ConfiguraFlujo::cmdCursor_Click(int indice) {
    if (indice == 0) {
        QTreeWidgetItem* n = ui->TreeElementos->currentItem();
        if (!n || ImagenNodo(n) == "All" || libres_->Count(1) == 0) return;
        ejecutarLineas(registrosElegidos(ui->TDBGrid2, *libres_), true, ClaveNodo(n));
    } else if (indice == 1) {
        if (asignadas_->Count(1) == 0) return;
        ejecutarLineas(registrosElegidos(ui->TDBGrid1, *asignadas_), false, {});
    }
}

// ---- dragging lines ----

namespace {
// The current row's look of a line grid: whole rows, the text colour given on white.
void ColoresFilaActual(grid::TDBGrid* g, const QColor& texto) {
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    QPalette p = g->palette();
    // Both groups are set because Qt paints with the inactive one when the window loses the focus,
    // which can happen during a drag.
    for (auto grupo : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(grupo, QPalette::Highlight, Qt::white);
        p.setColor(grupo, QPalette::HighlightedText, texto);
    }
    g->setPalette(p);
    g->viewport()->update();
}
} // namespace

// Starts a drag that carries no lines, just the number of the grid it left; the drop handlers take
// the lines from that grid's selection. Button and keyboard moves thus share their code with
// drops.
void ConfiguraFlujo::iniciarArrastre(grid::TDBGrid* g, Origen desde) {
    arrastre_ = desde;
    // The dragged grid shows its current row in blue on white while the drag lasts.
    ColoresFilaActual(g, QColor(0, 0, 255));
    // QDrag takes ownership of the mime data, so it is not deleted here.
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(kMimeLineas), QByteArray::number(static_cast<int>(desde)));
    auto* drag = new QDrag(g);
    drag->setMimeData(mime);
    // The drop is delivered while this call runs, so the lines have been moved by the time it
    // returns.
    if (ejecutarArrastre) ejecutarArrastre(*drag);
    // Needed for a drag that was cancelled or dropped outside, where no drop handler has cleaned
    // up. After a normal drop both calls find nothing left to undo.
    restaurarResaltado();
    resaltarNodo(nullptr);
}

// Puts the grids back to their usual look after a drag. The blue text set by iniciarArrastre is
// itself the sign that one was under way, so the frequent calls from mouse moves end at once.
void ConfiguraFlujo::restaurarResaltado() {
    const auto deArrastre = [](grid::TDBGrid* g) {
        return g->palette().color(QPalette::Active, QPalette::HighlightedText) == QColor(0, 0, 255);
    };
    if (!deArrastre(ui->TDBGrid1) && !deArrastre(ui->TDBGrid2)) return;
    arrastre_ = Origen::Ninguno;
    // The current row shows as in every list again (a white row on white would hide it).
    for (auto* g : {ui->TDBGrid1, ui->TDBGrid2}) {
        app::ColoresGrilla(this, g);
        g->viewport()->update();
    }
}

// Lines dropped on the grid they came from stay as they are; free ones go to the code of the
// current tree node.
void ConfiguraFlujo::SoltarEnAsignadas(Origen desde) {
    if (desde != Origen::Asignadas) cmdCursor_Click(0);
    restaurarResaltado();
}

void ConfiguraFlujo::SoltarEnLibres(Origen desde) {
    if (desde != Origen::Libres) cmdCursor_Click(1);
    restaurarResaltado();
}

// Dropping on a node equals choosing it and then moving the lines: free ones are assigned, an
// assigned one changes its code. A drop on the empty area of the tree moves nothing.
void ConfiguraFlujo::SoltarEnArbol(QTreeWidgetItem* nodo, Origen desde) {
    if (nodo) {
        {
            // The signal must stay blocked: SeleccionarNodo would load the lines of the receiving
            // code into the assigned grid, and MoverLinea would then find the wrong current line
            // and the wrong codigoMostrado_.
            const QSignalBlocker b(ui->TreeElementos);
            ui->TreeElementos->setCurrentItem(nodo);
        }
        if (desde == Origen::Libres) cmdCursor_Click(0);
        else if (desde == Origen::Asignadas) MoverLinea();
        ui->spCodigos_0->setText(nombreNodo(nodo));
    }
    restaurarResaltado();
    resaltarNodo(nullptr);
}

// Handles drags over the tree and the two line grids. Answering true ends an event here, so the
// view's own drag handling does not see it; false lets it go on as usual.
bool ConfiguraFlujo::eventFilter(QObject* o, QEvent* e) {
    const bool arbol = o == ui->TreeElementos->viewport();
    const bool asignadas = o == ui->TDBGrid1->viewport();
    const bool libres = o == ui->TDBGrid2->viewport();
    if (!arbol && !asignadas && !libres) return QWidget::eventFilter(o, e);
    switch (e->type()) {
    case QEvent::MouseMove:
        // Works because the constructor turned mouse tracking on; otherwise Qt sends no moves
        // without a button held.
        if (!arbol && static_cast<QMouseEvent*>(e)->buttons() == Qt::NoButton) restaurarResaltado();
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // One cast serves both cases, as QDragEnterEvent derives from QDragMoveEvent.
        auto* d = static_cast<QDragMoveEvent*>(e);
        if (!d->mimeData()->hasFormat(QString::fromLatin1(kMimeLineas))) return false;
        if (arbol) {
            QTreeWidgetItem* n = ui->TreeElementos->itemAt(d->position().toPoint());
            resaltarNodo(n);
            // Keeps the node under the pointer fully in view, so the tree can be scrolled along
            // during the drag.
            if (n) ui->TreeElementos->scrollToItem(n);
        }
        d->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* d = static_cast<QDropEvent*>(e);
        if (!d->mimeData()->hasFormat(QString::fromLatin1(kMimeLineas))) return false;
        // The text written by iniciarArrastre turns back into the grid the lines came from.
        const auto desde = static_cast<Origen>(d->mimeData()->data(QString::fromLatin1(kMimeLineas)).toInt());
        if (arbol) SoltarEnArbol(ui->TreeElementos->itemAt(d->position().toPoint()), desde);
        else if (asignadas) SoltarEnAsignadas(desde);
        else SoltarEnLibres(desde);
        d->acceptProposedAction();
        return true;
    }
    case QEvent::DragLeave:
        if (arbol) resaltarNodo(nullptr);
        return false;
    default:
        return false;
    }
}

// Marks the node under the drag and unmarks the one before; null just unmarks. Drag moves arrive
// in quick succession, so an unchanged key returns without painting.
void ConfiguraFlujo::resaltarNodo(QTreeWidgetItem* n) {
    const std::string clave = n ? ClaveNodo(n) : std::string();
    if (clave == nodoResaltado_) return;
    // The key is remembered and not the pointer, because nodes are destroyed when the tree is
    // rebuilt or a code deleted; Nodo answers null for one that is gone. Empty brushes give the
    // item its default colours back.
    if (QTreeWidgetItem* antes = nodoResaltado_.empty() ? nullptr : Nodo(nodoResaltado_)) {
        antes->setBackground(0, QBrush());
        antes->setForeground(0, QBrush());
    }
    nodoResaltado_ = clave;
    if (!n) return;
    const QPalette& p = ui->TreeElementos->palette();
    n->setBackground(0, p.brush(QPalette::Active, QPalette::Highlight));
    n->setForeground(0, p.brush(QPalette::Active, QPalette::HighlightedText));
}

// ---- the summary ----

void ConfiguraFlujo::formatearGrillaResumen() {
    QTableWidget* fa = ui->fa;
    fa->setColumnCount(7);
    fa->setHorizontalHeaderLabels({QString(), QStringLiteral("Grupo"), QStringLiteral("SubGrupo"), QStringLiteral("Código"),
                                   QStringLiteral("Nombre"), QStringLiteral("Monto MN"), QStringLiteral("Monto ME")});
    fa->verticalHeader()->hide();
    fa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fa->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Widths in twips: 2000, 900, 600, 5600, 1600, 1600.
    const int anchos[] = {0, 2000, 900, 600, 5600, 1600, 1600};
    for (int c = 0; c < 7; ++c) fa->setColumnWidth(c, anchos[c] / app::Anfitrion::kTwipsPorPixel);
    fa->setColumnHidden(0, true);
    fa->setWordWrap(false);
}

// Has the summary worked out for the session's year and month, then reads the codes and the
// reconciliation list again so that they match it.
void ConfiguraFlujo::CargaResumen() {
    try {
        app::CursorEspera espera(s_.PilaCursor[0].get());
        app::ReintentoPorBloqueo reintento;
        // The namespace is spelled out since the plain name would mean this method, which hides
        // the free function of the same name.
        reintento.ejecutar([&] { flujo::CargaResumen(s_.BaseEmpresa, s_.AnoProceso, s_.MesProceso); });
        codigos_ = LeerCodigos(s_.BaseEmpresa, kActividad, s_.MesProceso);
        cargarConciliacion();
    } catch (const std::exception& e) {
        app::MostrarError(e);
    }
}

void ConfiguraFlujo::LlenarResumen() {
    try {
        resumen_ = flujo::LlenarResumen(s_.BaseEmpresa, s_.MesProceso);
    } catch (const std::exception& e) {
        app::MostrarError(e);
        // After a failed read the table is shown empty and not with the rows of the last
        // successful one.
        resumen_.clear();
    }
    SortAndShow();
}

void ConfiguraFlujo::SortAndShow() {
    QTableWidget* fa = ui->fa;
    // Painting is off while the table is rebuilt and comes back on in the last line; a new early
    // return in between would leave the table frozen.
    fa->setUpdatesEnabled(false);
    resumen_ = flujo::SortAndShow(resumen_);
    // Going through zero rows deletes the old items, with their colours and fonts.
    fa->setRowCount(0);
    fa->setRowCount(static_cast<int>(resumen_.size()));
    const auto monto = [](const db::Currency& c) { return qs(c.format("###,###,##0.00")); };
    for (int r = 0; r < fa->rowCount(); ++r) {
        const FilaResumen& f = resumen_[static_cast<std::size_t>(r)];
        const QString textos[] = {QString(), qs(f.Grupo), qs(f.SubGrupo), qs(f.Codigo), qs(f.Nombre),
                                  monto(f.MontoMN), monto(f.MontoME)};
        for (int c = 0; c < 7; ++c) {
            auto* item = new QTableWidgetItem(textos[c]);
            // The columns from 5 on are the two amounts.
            item->setTextAlignment(c >= 5 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
            // A row without a level keeps the table's normal look. Level 1 is red, level 0 bold
            // black, and other levels plain black, each on white.
            if (f.Nivel) {
                item->setBackground(Qt::white);
                item->setForeground(*f.Nivel == 1 ? QColor(255, 0, 0) : QColor(Qt::black));
                if (*f.Nivel == 0) {
                    QFont fuente = item->font();
                    fuente.setBold(true);
                    item->setFont(fuente);
                }
            }
            fa->setItem(r, c, item);
        }
    }
    // The widths of the layout, widened where a short text would be cut (the names keep theirs).
    for (int c : {1, 2, 3, 5, 6}) {
        // resizeColumnToContents may also narrow a column, so the former width is kept as the
        // lower limit: 60 pixels stay 60 for a text of 40 and become 75 for one of 75.
        const int ancho = fa->columnWidth(c);
        fa->resizeColumnToContents(c);
        if (fa->columnWidth(c) < ancho) fa->setColumnWidth(c, ancho);
    }
    fa->resizeRowsToContents();
    fa->setUpdatesEnabled(true);
}

// ---- printing ----

void ConfiguraFlujo::cmdImprimir() {
    const common::ParametrosdeSesion p = shell::ParametrosSesion(s_, static_cast<QWidget*>(s_.VentanaPrincipal));
    common::SelectorPlugin selector;
    selector.tiReporte = kReporteFlujo;
    const auto r = common::EjecutarPlugin(common::RegistroPlugins::Instancia(), "RFormato52", p, selector);
    if (r == common::ResultadoPlugin::NoRegistrado || r == common::ResultadoPlugin::NoEsComando)
        app::MsgError("El reporte RFormato52 no está instalado.");
}

// ---- activation and unload ----

void ConfiguraFlujo::activar() {
    if (!principal_ || !ventanas_) return;
    app::Herramientas& h = principal_->herramientas();
    shell::EstadoMenuProceso(s_, h, false);
    shell::EstadoMenuEdicion(s_, h, *ventanas_, kFilaDerechos, false);
    shell::EstadoMenuGrilla(s_, h, *ventanas_, kFilaDerechos, false);
    h.setEnabled("arClose", true);
    h.setEnabled("arCloseAll", true);
    h.setEnabled("prImprimir", derecho(kDerechoImprimir));
    h.setEnabled("edGrilla", true);
}

void ConfiguraFlujo::desactivar() {
    if (!principal_) return;
    for (const char* k : {"arClose", "arCloseAll", "prImprimir"}) principal_->herramientas().setEnabled(k, false);
}

// Accepts the close in every case. The work under descargada_ is done once, even if a second close
// event arrives.
void ConfiguraFlujo::closeEvent(QCloseEvent* e) {
    if (!descargada_) {
        descargada_ = true;
        if (s_.PilaCursor[1] && s_.PilaCursor[1]->StackCount() > 0) s_.PilaCursor[1]->Pop();
        if (principal_ && ventanas_) {
            app::Herramientas& h = principal_->herramientas();
            // The process menus come back when the stack of open windows is empty; the pop above
            // must therefore come first, or this window would still count itself.
            if (!s_.PilaCursor[1] || s_.PilaCursor[1]->StackCount() == 0) shell::EstadoMenuProceso(s_, h, true);
            shell::EstadoMenuEdicion(s_, h, *ventanas_, kFilaDerechos, false);
            shell::EstadoMenuGrilla(s_, h, *ventanas_, kFilaDerechos, false, kNumeroVentana);
            desactivar();
        }
    }
    e->accept();
}

// The factory keeps references to the host and the session and the pointer to the window table, so
// the three must outlive the registration.
void RegistrarVentanaFlujo(app::Anfitrion& p, shell::Sesion& s, shell::TablaVentanas* ventanas) {
    p.registrarVentana("Formato_3_18", [&p, &s, ventanas]() -> QWidget* {
        try {
            return new ConfiguraFlujo(s, &p, ventanas);
        } catch (const std::exception& ex) {
            app::MsgError("No se pudo abrir el Flujo de Efectivo: " + std::string(ex.what()));
            // A constructor that throws is told to the user here and answered with null, so the
            // exception does not reach the host.
            return nullptr;
        }
    });
}

void RegistrarComandoFlujo() {
    shell::registrosComandos().push_back([](app::Anfitrion& p, shell::Sesion& s, shell::Entorno& e) {
        // The address of the table inside the environment is kept in the factory, so the
        // environment must live as long as the command.
        RegistrarVentanaFlujo(p, s, &e.tablaVentanas);
    });
}

} // namespace vorlan::flujo
