/*
 * Drives the window that edits the lines of one financial statement at a time, the variables used
 * in their formulas, and the statement's electronic book. Choosing a statement refilters the list
 * and decides whether a line has one formula box or the twelve-cell equity grid. Accounts and
 * equity formulas are edited in work tables, not in the company database: equity formulas go back
 * when the line is saved, a variable's accounts when another variable row becomes current or the
 * window closes. Grid handlers write edits at once, so code that fills a grid must raise cargando_
 * or block its signals. Drags carry just the source grid's name, and the drop reads that grid's
 * current row.
 */
#include "EstadosFinancieros.h"

#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <QCoreApplication>
#include <QProgressBar>
#include <QSpinBox>
#include <cmath>
#include <limits>

#include "Plugins.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "ebooks/DirectorioPLE.h"
#include "host/Herramientas.h"
#include "ebooks/LibroElectronico.h"
#include "common/FiltroTeclas.h"
#include "common/Formularios.h"
#include "common/Mensajes.h"
#include "common/clsCadenas.h"
#include "database/TablasEmpresa.h"
#include "db/text.h"
#include "listgrid/Aperturas.h"
#include "queries/common/BuscarenVista.h"
#include "session/Sesion.h"
#include "ui/messages.h"

namespace vorlan::statements {

namespace {

// The drag of a grid's cell: the mime type that carries the source grid's name.
const QString kMimeArrastre = QStringLiteral("application/x-vorlan-origen");

std::string txt(const QLineEdit* e) { return e->text().toStdString(); }
std::string sinBlancos(const std::string& t) { return db::text::trim(t); }

// Clears the editable flag alone, so the cell can still be selected, made current and used as the
// start of a drag.
QTableWidgetItem* celdaFija(const QString& texto) {
    auto* i = new QTableWidgetItem(texto);
    i->setFlags(i->flags() & ~Qt::ItemIsEditable);
    return i;
}

void prepararGrilla(QTableWidget* g, const QStringList& titulos) {
    g->setColumnCount(static_cast<int>(titulos.size()));
    g->setHorizontalHeaderLabels(titulos);
    g->verticalHeader()->setDefaultSectionSize(20);
    g->setAlternatingRowColors(true);
    g->setStyleSheet(QStringLiteral("QTableWidget { alternate-background-color: #FFFFC0; background: white; "
                                    "selection-background-color: #000040; selection-color: white; }"));
}

// The editor of a variable's name takes the keys through the code filter: capitals, no "|".
class EditorVariable : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The view makes a new editor for each edit and the keys go to that widget, so the filter has
    // to be installed here; one installed on the grid would not see what is typed in the cell.
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(padre, opcion, indice);
        if (editor) common::InstalarFiltroTecla(editor, {common::filtro::Codigo});
        return editor;
    }
};

} // namespace

// The formula checker receives the company database and the name of the chart table as the session
// holds them at this moment; it keeps its own copy of that name.
EstadosFinancieros::EstadosFinancieros(const masters::ServiciosMaestros& sv, QWidget* parent)
    : FormularioMaestro(sv, 17, app::lista::EstadosFinancieros, parent),
      comprobador_(sv.sesion->BaseEmpresa, sv.sesion->ArchivosEmpresa[shell::tabla::Pl]) {
    setObjectName(QStringLiteral("EstadosFinancieros"));
    // The list grid of the frame; "TDBGrid1" is the variables grid and "TDBGrid4" the PLE grid here.
    TDBGrid1->setObjectName(QStringLiteral("TDBGridLista"));
    app::CursorEspera espera(sesion().PilaCursor[0].get());
    estado("Verificando files");

    montarCabeceraGrupos(QStringLiteral("Estado Financiero a Actualizar"),
                         QStringLiteral("    <=  Use el Mouse para elegir un Estado Financiero"), cmbGrupos, lblGrupo);
    cmbGrupos->setMinimumWidth(300);
    // The item's text is the name and its data the code. ElegirEstado takes the code from the
    // data, so an item added without it would be refused there.
    for (const Estado& e : LeerEstados(base()))
        cmbGrupos->addItem(QString::fromStdString(e.nombre), QString::fromStdString(e.codigo));
    // A combo box selects its first item by itself when it is filled. Setting -1 undoes that,
    // which agrees with estado_ still being empty until the user picks a statement.
    cmbGrupos->setCurrentIndex(-1);

    tabla_ = kTablaLineas;
    auto* registro = new QWidget(this);
    ui.setupUi(registro);
    // Starts from an empty definition, so a field not assigned below holds its default.
    // ElegirEstado later replaces the query and the filter but leaves the key, the order and the
    // report settings made here.
    definicion() = {};
    definicion().SqlConsulta = std::string("SELECT Codigo, Nombre FROM ") + kTablaLineas;
    // No statement yet: the lines of the empty code, that is none.
    definicion().SqlWhere = "Prefijo = ''";
    definicion().CampoClave = definicion().SqlOrderBy = "Codigo";
    definicion().SqlImpresion = std::string("SELECT xCtb.Codigo, xCtb.Nombre, xCtb.Rubro, xCtb.Formula FROM ") + kTablaLineas + " xCtb";
    definicion().OrdenImpresion = "xCtb.Codigo";
    definicion().ArchivoDiseno = "EstadosFinancieros.grx";
    archivoReporte_ = "FileEstFin.rpt";
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // ClearForm and ElegirEstado can set the index without loading the statement again.
    connect(cmbGrupos, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { ElegirEstado(i); });
    montar(registro, QStringLiteral("Estados Financieros"), "PrefijoCodigo");

    // The work tables of the window: a variable's accounts and the equity formulas of a line.
    tablaCuentas_ = crearTablaTrabajo(kTablaCuentas);
    // crearTablaTrabajo gives an empty name when the table could not be made. Code that uses one
    // of these tables has to test for the empty name first.
    tablaPatrimonio_ = crearTablaTrabajo(kTablaLineas);
    // Has the same structure as the table above but is a separate one: it is handed to the PLE
    // book, so filling the book does not touch the equity formulas being edited.
    tablaEstado_ = crearTablaTrabajo(kTablaLineas);

    // The handlers address these columns by number: 0 is the row id, 1 the name and 2 the code of
    // the variable. A change of order here must be made in them too.
    prepararGrilla(ui.TDBGrid1, {QStringLiteral("Item"), QStringLiteral("Nombre"), QStringLiteral("Código")});
    prepararGrilla(ui.TDBGrid2, {QStringLiteral("Cuenta"), QStringLiteral("Nombre"), QStringLiteral("Partida"),
                                 QStringLiteral("Orden"), QStringLiteral("Codigo"), QStringLiteral("IdReg")});
    prepararGrilla(ui.TDBGrid3, {QStringLiteral("Cuenta"), QStringLiteral("Nombre")});
    QStringList captions;
    for (int i = 0; i < kColumnasPatrimonio; ++i) captions << QString::fromUtf8(CaptionPatrimonio(i));
    prepararGrilla(ui.TDBGrid5, captions);
    // One row is enough: the grid shows a single line's twelve formulas side by side, and the
    // column number is the formula's index.
    ui.TDBGrid5->setRowCount(1);
    ui.TDBGrid3->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui.TDBGrid1->setItemDelegate(new EditorVariable(ui.TDBGrid1));
    const auto anchos = [](QTableWidget* g, std::initializer_list<int> a) {
        int c = 0;
        for (int w : a) g->setColumnWidth(c++, w);
        g->horizontalHeader()->setStretchLastSection(true);
    };
    anchos(ui.TDBGrid1, {40, 150, 55});
    anchos(ui.TDBGrid2, {75, 170, 60, 45, 55});
    anchos(ui.TDBGrid3, {80, 240});
    ui.TDBGrid5->horizontalHeader()->setDefaultSectionSize(150);
    ui.TDBGrid1->setColumnHidden(0, false);
    // The hidden column holds the id of the row in the work table. Renaming, replacing and
    // deleting an account all find the row through it, so it must be filled even though it is not
    // seen.
    ui.TDBGrid2->setColumnHidden(5, true);
    ui.fraPatrimonio->setVisible(false);
    // Both grids are filled before the handlers below are connected, so the first fill saves
    // nothing and moves no accounts.
    cargarVariables();
    cargarPlan();
    // Stays disabled until the current row is a stored variable; GrabarCuentasVariable and
    // guardarVariable open it then.
    ui.TDBGrid3->setEnabled(false);

    // Setting a cell from code emits this signal as well. Without the test of cargando_, writing
    // the saved values back into the row would save the variable again.
    connect(ui.TDBGrid1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* i) {
        if (!cargando_ && i->column() == 1) guardarVariable(i->row());
    });
    connect(ui.TDBGrid1, &QTableWidget::currentCellChanged, this, [this](int fila, int, int anterior, int) {
        if (cargando_ || fila == anterior) return;
        // The grid has already moved to the new row here, while sCodigo_Variable still names the
        // variable being left. The call uses that difference: it saves under the old code and then
        // loads the accounts of the new row.
        if (!GrabarCuentasVariable()) {
            // The accounts of the variable shown could not be written: it stays current.
            const int atras = filaVariableDe(sCodigo_Variable);
            if (atras >= 0) {
                // Going back is itself a change of the current row. Unblocked, it would run this
                // handler again and repeat the write that has just failed.
                const QSignalBlocker b(ui.TDBGrid1);
                ui.TDBGrid1->setCurrentCell(atras, 1);
            }
        }
    });
    connect(ui.TDBGrid2, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* i) {
        if (cargando_ || (i->column() != 1 && i->column() != 2)) return;
        const int f = i->row();
        // The id is read before anything is redrawn, because mostrarCuentas puts new items in the
        // grid.
        const std::int64_t id = ui.TDBGrid2->item(f, 5)->text().toLongLong();
        const std::string nombre = ui.TDBGrid2->item(f, 1)->text().toStdString();
        // A name edited takes the balance; a kind typed must be one of the three: another text is
        // refused by the column's name and the row shows its stored kind again.
        int partida = 2;
        if (i->column() == 2) {
            const auto p = PartidaDeTexto(i->text().toStdString());
            if (!p) {
                app::ShowStandardMessage(3, "Partida");
                mostrarCuentas();
                return;
            }
            partida = *p;
        }
        ModificarCuentaTrabajo(sesion().BaseTrabajo, tablaCuentas_, id, nombre, partida);
        // Redrawing shows the kind in its standard word, so a typed 1 turns into HABER. The grid
        // deletes the items it replaces, which is why i must not be used after this call.
        mostrarCuentas();
    });
    connect(ui.TDBGrid5, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* i) {
        if (cargando_ || tablaPatrimonio_.empty()) return;
        // The text goes to the work table as soon as the cell changes. Validation and saving read
        // that table and not the grid, so a change that skipped this handler would not be stored.
        EscribirPatrimonio(sesion().BaseTrabajo, tablaPatrimonio_, i->column(), i->text().toStdString());
    });
    connect(ui.TDBGrid3->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        if (ui.TDBGrid3->isEnabled()) ordenarPlan(c);
    });
    // The context menu of the variables: the line delete only, while there are variables.
    ui.TDBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui.TDBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        ui.TDBGrid1->setFocus();
        QMenu m(this);
        auto* eliminar = m.addAction(QStringLiteral("Eliminar Linea"), this, &EstadosFinancieros::EliminarLinea);
        eliminar->setObjectName(QStringLiteral("EliminarLinea"));
        // The last row is the blank one for a new variable and is not counted: three variables
        // give four rows, and a grid with one row has nothing to delete.
        eliminar->setEnabled(ui.TDBGrid1->rowCount() > 1);
        // For a scrolling widget the signal gives the point in viewport coordinates, so the
        // viewport does the mapping; mapping through the grid would shift the menu by the headers.
        m.exec(ui.TDBGrid1->viewport()->mapToGlobal(p));
    });
    connect(ui.cmdAdd1, &QPushButton::clicked, this, [this] { cmdAdd1_Click(); });
    connect(ui.cmdDel1, &QPushButton::clicked, this, [this] { cmdDel1_Click(); });
    connect(ui.cmdProbar, &QPushButton::clicked, this, [this] { cmdProbar_Click(); });

    // Drags start on the variables and the chart; the accounts, the formula box and the equity
    // formulas take drops; every other control shows the no-drop pointer.
    for (QTableWidget* g : {ui.TDBGrid1, ui.TDBGrid3}) g->viewport()->installEventFilter(this);
    // Mouse and drag events arrive at a grid's viewport but key presses at the grid itself, so
    // both objects need the filter: the viewports for starting drags, the grids for the search and
    // the Delete key.
    ui.TDBGrid3->installEventFilter(this);
    ui.TDBGrid1->installEventFilter(this);
    for (QWidget* w : {static_cast<QWidget*>(ui.TDBGrid2->viewport()), static_cast<QWidget*>(ui.txtFormula),
                       static_cast<QWidget*>(ui.TDBGrid5->viewport())}) {
        w->setAcceptDrops(true);
        w->installEventFilter(this);
    }

    // The sixth tab: the statement as its electronic book.
    auto* pestana = new QWidget(VSIndexTab);
    ple.setupUi(pestana);
    VSIndexTab->addTab(pestana, QStringLiteral("&PLE"));
    try {
        // When the constructor throws, libroPLE_ stays null. The handlers of the PLE tab test for
        // that before they use it.
        libroPLE_ = std::make_unique<LibroEstadoPLE>(sesion(), tablaEstado_, common::RegistroPlugins::Instancia(), this);
    } catch (const std::exception&) {
        // A program without the statement generator has no PLE tab to offer.
        VSIndexTab->setTabEnabled(kPestanaPLE, false);
    }
    ple.TDBGrid4->verticalHeader()->hide();
    connect(VSIndexTab, &QTabWidget::currentChanged, this, [this](int t) {
        if (t == kPestanaPLE) EntrarPLE();
    });
    connect(ple.cmdStandard1, &QPushButton::clicked, this, [this] { cmdStandard1_Click(); });
    connect(ple.cmdLoad, &QPushButton::clicked, this, [this] { cmdLoad_Click(); });
    connect(ple.sscmdEditar, &QPushButton::toggled, this, [this](bool v) { ple.TDBGrid4->setAllowUpdate(v); });
    connect(ple.txtFila, &QSpinBox::valueChanged, this, [this] { IrACeldaPLE(); });
    connect(ple.txtColumna, &QSpinBox::valueChanged, this, [this] { IrACeldaPLE(); });

    // Disables tabs 1 to 4. The list at 0 stays open, and so does the PLE tab when its book could
    // be created.
    for (int t = 1; t < 5; ++t) VSIndexTab->setTabEnabled(t, false);
    cmdEditButtons(0)->setEnabled(false);
    CurrentOption = 3;
    estado("Listo...");
}

// The accounts must be written back before the work tables are dropped, since they exist nowhere
// else until then. Exceptions are caught here because one that left a destructor would end the
// program.
EstadosFinancieros::~EstadosFinancieros() {
    // An open find dialog closes with the window, whichever window opened it.
    if (auto* d = app::DialogoBuscarenVista()) d->close();
    // The accounts being edited are written back; the work tables go with the window.
    try {
        // The qualified name is needed: inside the class the plain name finds the member, which
        // would also load the accounts of another variable.
        if (!sCodigo_Variable.empty() && !tablaCuentas_.empty())
            statements::GrabarCuentasVariable(base(), sesion().BaseTrabajo, tablaCuentas_, sCodigo_Variable);
        // An empty name is a table that was never created, and the test for existence keeps a
        // table already gone from raising an error.
        for (const std::string& t : {tablaCuentas_, tablaPatrimonio_, tablaEstado_})
            if (!t.empty() && sesion().BaseTrabajo.isOpen() && sesion().BaseTrabajo.hasTable(t)) sesion().BaseTrabajo.dropTable(t);
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
    }
}

// Takes a new name from the work database and creates there an empty-named or complete result: the
// name when the structure of modelo was copied, an empty string when the database is not available
// or the copy returned 0. The account length of the company is passed along with the copy.
std::string EstadosFinancieros::crearTablaTrabajo(const char* modelo) {
    auto& s = sesion();
    if (!s.GestorBases || !s.BaseTrabajo.isOpen()) return {};
    const std::string nombre = s.GestorBases->FileTemp(s.BaseTrabajo);
    if (s.GestorBases->CopyStructCTB(s.BaseSistemaLocal, s.BaseTrabajo, modelo, nombre, true, s.NivelesCuenta.LongitudCuenta) == 0)
        return {};
    return nombre;
}

// --- statements and lines ------------------------------------------------------------------------

void EstadosFinancieros::ElegirEstado(int fila) {
    if (fila < 0 || fila >= cmbGrupos->count()) return;
    const std::string codigo = cmbGrupos->itemData(fila).toString().toStdString();
    // This test must come before the code is used, because the filter below is built by joining
    // the code into the SQL text and not by a bound parameter.
    if (!CodigoEstadoValido(codigo)) return;
    app::CursorEspera espera(sesion().PilaCursor[0].get());
    estado("Verificando files");
    estado_ = codigo;
    fijos_ = {{"Prefijo", db::Value(estado_)}};
    definicion().SqlConsulta = std::string("SELECT Codigo, Nombre, Rubro FROM ") + kTablaLineas;
    definicion().SqlWhere = "Prefijo = '" + estado_ + "'";   // a checked code of xCtbEstFin
    definicion().ModoSeleccion = 0;
    try {
        // A failure is shown and the method goes on, so the title, the visible controls and the
        // code width still change to the statement chosen.
        GridManager->Init_Object(0);
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
    }
    GridManager->CmdsMgrEdit();
    ClearForm();
    const QString nombre = cmbGrupos->itemText(fila);
    lblGrupo->setText(nombre);
    VSIndexTab->setCurrentIndex(0);
    CurrentOption = 3;
    // Either the equity frame or the formula box with its label and test button is visible.
    // controlesValidados and guardar make the same choice from estado_, so the three must stay in
    // step.
    const bool patrimonio = estado_ == kPatrimonio;
    ui.fraPatrimonio->setVisible(patrimonio);
    ui.txtFormula->setVisible(!patrimonio);
    ui.lblFormula->setVisible(!patrimonio);
    ui.cmdProbar->setVisible(!patrimonio);
    // A cash-flow line takes five characters and a line of another statement six; ValidateField
    // fills a shorter code to the same width.
    ui.txtCodigo->setMaxLength(AnchoCodigoLinea(estado_));
    // Matters when the call did not come from the list itself: the list then shows the statement
    // that was loaded.
    cmbGrupos->setCurrentIndex(fila);
    estado("Listo...");
}

QString EstadosFinancieros::cmbGruposText() { return lblGrupo->text(); }

void EstadosFinancieros::ClearForm() {
    // The index is taken before the base class clears the fields and put back afterwards, so the
    // list goes on showing the statement whose lines are loaded.
    const int fila = cmbGrupos ? cmbGrupos->currentIndex() : -1;
    FormularioMaestro::ClearForm();
    // The statement list is not a field of the line.
    if (cmbGrupos) cmbGrupos->setCurrentIndex(fila);
}

void EstadosFinancieros::EnableForm(bool bOption) {
    FormularioMaestro::EnableForm(bOption);
    // The list stays enabled whatever bOption says, so another statement can be picked while the
    // fields are closed.
    if (cmbGrupos) cmbGrupos->setEnabled(true);
    ui.TDBGrid5->setEnabled(bOption);
}

void EstadosFinancieros::DataToForm() {
    // The list grid holds only some columns, so the line is read again by statement and code. When
    // it is no longer stored the form is left as it was.
    const auto l = LeerLinea(base(), estado_, celda(0));
    if (!l) return;
    if (estado_ == kPatrimonio) {
        // The stored formulas are copied to the work table first and shown from there. Showing
        // them directly would leave the formulas of the previous line in the table, and a save
        // would take those.
        if (!tablaPatrimonio_.empty()) CargarPatrimonio(sesion().BaseTrabajo, tablaPatrimonio_, base(), estado_, l->codigo);
        mostrarPatrimonio();
    } else
        ui.txtFormula->setText(QString::fromStdString(l->formula));
    ui.txtCodigo->setText(QString::fromStdString(l->codigo));
    ui.txtNombre->setText(QString::fromStdString(l->nombre));
    ui.txtRubro->setText(QString::fromStdString(l->rubro));
}

void EstadosFinancieros::PreparacionDeDatos(std::int16_t opcion) {
    if (opcion == 0) {
        // The lowest free code is offered, so gaps are filled: with 000001 and 000003 stored the
        // new line gets 000002. The box is then locked.
        ui.txtCodigo->setText(QString::fromStdString(SiguienteCodigoLinea(base(), estado_)));
        ui.txtCodigo->setEnabled(false);
        // A new equity line starts with empty formulas.
        if (estado_ == kPatrimonio && !tablaPatrimonio_.empty()) {
            // Without this the work table would still hold the formulas of the line shown before,
            // and the new line would be saved with them.
            VaciarPatrimonio(sesion().BaseTrabajo, tablaPatrimonio_);
            mostrarPatrimonio();
        }
        ui.txtNombre->setFocus();
    } else if (opcion == 1) {
        ui.txtCodigo->setEnabled(false);
        ui.TDBGrid3->setFocus();
    }
}

std::vector<QWidget*> EstadosFinancieros::controlesValidados() {
    // The last control is the one ElegirEstado made visible for the statement. The cast gives both
    // branches of the choice a common pointer type.
    return {ui.txtCodigo, ui.txtNombre, estado_ == kPatrimonio ? static_cast<QWidget*>(ui.TDBGrid5) : ui.txtFormula};
}

// Checks one control. Most branches leave a failure in f, which stays empty when the value is
// accepted, and rechazar turns it into the result; the formula box answers directly because its
// checker has already shown its own message.
bool EstadosFinancieros::ValidateField(QWidget* ctrl) {
    if (ctrl == ui.txtRubro || CurrentOption == 2) return true;
    masters::Falla f;
    try {
        if (ctrl == ui.txtCodigo) {
            const std::string c = sinBlancos(txt(ui.txtCodigo));
            if (c.empty())
                f = masters::Falla::estandar(1);
            else {
                // The code is completed to the statement's width before it is looked up, so a
                // short code typed by the user is compared in the form in which codes are stored.
                const std::string relleno = masters::RellenarIzquierda(c, AnchoCodigoLinea(estado_));
                ui.txtCodigo->setText(QString::fromStdString(relleno));
                // Done for a new line only: a line being modified would find itself and be refused
                // as a duplicate.
                if (CurrentOption == 0 && ExisteLinea(base(), estado_, relleno)) f = masters::Falla::estandar(9);
            }
        } else if (ctrl == ui.txtNombre) {
            if (sinBlancos(txt(ui.txtNombre)).empty()) f = masters::Falla::estandar(1);
        } else if (ctrl == ui.txtFormula) {
            // With txtRubro blank the formula is accepted unchecked. With it filled, an empty
            // formula brings a message but does not stop the save.
            if (sinBlancos(txt(ui.txtRubro)).empty()) return true;
            if (sinBlancos(txt(ui.txtFormula)).empty()) {
                app::MsgError("Campo de formula está vacio.");
                return true;
            }
            if (!ValidarFormula(txt(ui.txtFormula))) {
                if (ctrl->isVisible() && ctrl->isEnabled()) ctrl->setFocus();
                return false;
            }
        } else if (ctrl == ui.TDBGrid5) {
            // An edit still open in the grid is written to the work table first.
            if (QWidget* editor = QApplication::focusWidget();
                editor && editor != ui.TDBGrid5->viewport() && ui.TDBGrid5->viewport()->isAncestorOf(editor))
                QMetaObject::invokeMethod(ui.TDBGrid5, "commitData", Q_ARG(QWidget*, editor));
            // The formulas are checked as the work table holds them, which is what guardar will
            // store. Without a table all twelve are empty, and an empty formula is valid.
            const FormulasPatrimonio formulas = tablaPatrimonio_.empty() ? FormulasPatrimonio{}
                                                                         : LeerPatrimonio(sesion().BaseTrabajo, tablaPatrimonio_);
            // Stops at the first formula refused and names its column, so the user gets one
            // message at a time with several wrong formulas.
            for (int i = 0; i < kColumnasPatrimonio; ++i)
                if (!ValidarFormula(formulas[static_cast<std::size_t>(i)]))
                    return rechazar(ctrl, masters::Falla::error(std::string("La fórmula ingresada en ") + CaptionPatrimonio(i) +
                                                                " contiene algún error."));
        }
    } catch (const std::exception& e) {
        // A database error while checking counts as a refusal, so a line that could not be
        // verified is not saved.
        f = masters::Falla::error(e.what());
    }
    return rechazar(ctrl, f);
}

bool EstadosFinancieros::guardar(masters::Opcion opcion) {
    LineaEstado l{txt(ui.txtCodigo), txt(ui.txtNombre), txt(ui.txtRubro), txt(ui.txtFormula), std::nullopt};
    // For an equity line patrimonio is always set, with twelve empty texts when there is no work
    // table; for the other statements it stays unset and formula is the one stored.
    if (estado_ == kPatrimonio)
        l.patrimonio = tablaPatrimonio_.empty() ? FormulasPatrimonio{} : LeerPatrimonio(sesion().BaseTrabajo, tablaPatrimonio_);
    return GuardarLinea(base(), opcion, estado_, l, sesion().UsuarioActual);
}

void EstadosFinancieros::cmdImprimir() {
    // Until a statement is chosen there are no lines to print.
    if (estado_.empty()) return;
    definicion().OrdenImpresion = "xCtb.Codigo";
    app::ImprimirReporteFormulario(sesion(), archivoReporte_, windowTitle().toStdString(), app::lista::EstadosFinancieros);
}

void EstadosFinancieros::mostrarPatrimonio() {
    const FormulasPatrimonio f =
        tablaPatrimonio_.empty() ? FormulasPatrimonio{} : LeerPatrimonio(sesion().BaseTrabajo, tablaPatrimonio_);
    // Without the blocker each cell filled here would reach the itemChanged handler and be written
    // back to the table it was just read from.
    const QSignalBlocker b(ui.TDBGrid5);
    for (int i = 0; i < kColumnasPatrimonio; ++i)
        ui.TDBGrid5->setItem(0, i, new QTableWidgetItem(QString::fromStdString(f[static_cast<std::size_t>(i)])));
}

// --- variables -----------------------------------------------------------------------------------

void EstadosFinancieros::cargarVariables() {
    // Two guards are used: the flag for the handlers that test it, and the blocker so that
    // resizing the grid does not move the current variable.
    cargando_ = true;
    const QSignalBlocker b(ui.TDBGrid1);
    const auto vars = LeerVariables(base());
    // One row more than the variables stored: the last is left blank for typing a new one, and
    // guardarVariable adds another when it is used.
    ui.TDBGrid1->setRowCount(static_cast<int>(vars.size()) + 1);
    int f = 0;
    for (const Variable& v : vars) {
        ui.TDBGrid1->setItem(f, 0, celdaFija(QString::number(v.idReg)));
        ui.TDBGrid1->setItem(f, 1, new QTableWidgetItem(QString::fromStdString(v.nombre)));
        ui.TDBGrid1->setItem(f, 2, celdaFija(QString::fromStdString(v.codigo)));
        ++f;
    }
    // The row of a new variable.
    ui.TDBGrid1->setItem(f, 0, celdaFija({}));
    // The blank row has an empty id, which reads as 0. That is how guardarVariable and
    // EliminarLinea know that the row is not stored yet.
    ui.TDBGrid1->setItem(f, 1, new QTableWidgetItem());
    ui.TDBGrid1->setItem(f, 2, celdaFija({}));
    cargando_ = false;
}

// An empty code matches nothing, so the blank row is not returned by mistake; -1 means that no row
// carries the code.
int EstadosFinancieros::filaVariableDe(const std::string& codigo) const {
    for (int f = 0; f < ui.TDBGrid1->rowCount(); ++f)
        if (!codigo.empty() && ui.TDBGrid1->item(f, 2) && ui.TDBGrid1->item(f, 2)->text().toStdString() == codigo) return f;
    return -1;
}

void EstadosFinancieros::guardarVariable(int fila) {
    QTableWidgetItem* item = ui.TDBGrid1->item(fila, 1);
    if (!item) return;
    Variable v;
    v.idReg = ui.TDBGrid1->item(fila, 0)->text().toLongLong();
    v.codigo = ui.TDBGrid1->item(fila, 2)->text().toStdString();
    v.nombre = item->text().toStdString();
    // A new variable typed in the current row takes the code GrabarCuentasVariable set aside on
    // entering that row, because the work table was loaded under it. In another row the next code
    // is asked for: with 00007 as the highest, 00008.
    if (v.idReg == 0 && v.codigo.empty()) v.codigo = fila == ui.TDBGrid1->currentRow() && !sCodigo_Variable.empty()
                                                         ? sCodigo_Variable
                                                         : SiguienteCodigoVariable(base());
    const auto r = GuardarVariable(base(), v);
    // The cells are rewritten below with the id, the normalised name and the code. The flag keeps
    // those changes from being saved as new edits.
    cargando_ = true;
    if (r == ResultadoVariable::Guardada) {
        // Worked out before the grid grows. If the row saved was the last one, a fresh blank row
        // is added under it; after an ordinary rename the number of rows stays the same.
        const bool nueva = fila == ui.TDBGrid1->rowCount() - 1;
        ui.TDBGrid1->item(fila, 0)->setText(QString::number(v.idReg));
        item->setText(QString::fromStdString(v.nombre));
        ui.TDBGrid1->item(fila, 2)->setText(QString::fromStdString(v.codigo));
        if (nueva) {
            const int n = ui.TDBGrid1->rowCount();
            ui.TDBGrid1->setRowCount(n + 1);
            ui.TDBGrid1->setItem(n, 0, celdaFija({}));
            ui.TDBGrid1->setItem(n, 1, new QTableWidgetItem());
            ui.TDBGrid1->setItem(n, 2, celdaFija({}));
        }
        // For the current row the code becomes the one being edited, and the chart opens because
        // the variable is now stored and can take accounts.
        if (fila == ui.TDBGrid1->currentRow()) {
            sCodigo_Variable = v.codigo;
            ui.TDBGrid3->setEnabled(true);
        }
    } else if (r == ResultadoVariable::NombreVacio) {
        // Nothing to store: a stored row keeps its name, a new row stays empty.
        item->setText(QString::fromStdString(v.idReg ? [&] {
            // The cell already shows the emptied text, so the old name has to be read from the
            // database; a row that is no longer there gives an empty name.
            for (const Variable& x : LeerVariables(base()))
                if (x.idReg == v.idReg) return x.nombre;
            return std::string();
        }() : std::string()));
    }
    cargando_ = false;
    // A refused name or a failed write keeps the row in edit with what was typed.
    if (r == ResultadoVariable::Duplicada || r == ResultadoVariable::Fallo)
        if (ui.TDBGrid1->isVisible()) ui.TDBGrid1->editItem(item);
}

// Moves the account editor from one variable to another: saves the work table under
// sCodigo_Variable, then takes the code of the grid's current row and loads its accounts. False
// means that the save failed and nothing was switched, so the caller must put the row back.
bool EstadosFinancieros::GrabarCuentasVariable() {
    auto& trabajo = sesion().BaseTrabajo;
    if (tablaCuentas_.empty()) return true;
    // An empty code skips the save. EliminarLinea relies on this after a delete, when the accounts
    // must not be written again.
    if (!sCodigo_Variable.empty() && !statements::GrabarCuentasVariable(base(), trabajo, tablaCuentas_, sCodigo_Variable))
        return false;
    const int f = ui.TDBGrid1->currentRow();
    const std::string codigo = f >= 0 && ui.TDBGrid1->item(f, 2) ? sinBlancos(ui.TDBGrid1->item(f, 2)->text().toStdString()) : "";
    // On the blank row the next free code is used provisionally, so the work table has a code to
    // load under before the variable is stored.
    sCodigo_Variable = codigo.empty() ? SiguienteCodigoVariable(base()) : codigo;
    // Accounts are attached only to a stored variable.
    ui.TDBGrid3->setEnabled(!codigo.empty());
    CargarCuentasVariable(trabajo, tablaCuentas_, base(), sCodigo_Variable);
    mostrarCuentas();
    return true;
}

std::vector<CuentaVariable> EstadosFinancieros::CuentasMostradas() {
    if (tablaCuentas_.empty()) return {};
    return LeerCuentasTrabajo(sesion().BaseTrabajo, tablaCuentas_);
}

void EstadosFinancieros::mostrarCuentas() {
    const auto cuentas = CuentasMostradas();
    cargando_ = true;
    const QSignalBlocker b(ui.TDBGrid2);
    // Taken before the rows are rebuilt, so that the selection can return to the same place.
    const int actual = ui.TDBGrid2->currentRow();
    ui.TDBGrid2->setRowCount(static_cast<int>(cuentas.size()));
    const auto& n = sesion().NivelesCuenta;
    int f = 0;
    for (const auto& c : cuentas) {
        // The cell shows the account in its formatted form by levels, while the account as stored
        // is kept in the item's user data.
        auto* cuenta = celdaFija(QString::fromStdString(common::clsCadenas::FormatoCuenta(c.cuenta, n.Niveles, n.LongitudCuenta)));
        cuenta->setData(Qt::UserRole, QString::fromStdString(c.cuenta));
        ui.TDBGrid2->setItem(f, 0, cuenta);
        ui.TDBGrid2->setItem(f, 1, new QTableWidgetItem(QString::fromStdString(c.nombre)));
        ui.TDBGrid2->setItem(f, 2, new QTableWidgetItem(QString::fromStdString(TextoPartida(c.partida))));
        ui.TDBGrid2->setItem(f, 3, celdaFija(QString::number(c.orden)));
        ui.TDBGrid2->setItem(f, 4, celdaFija(QString::fromStdString(c.codigoVariable)));
        ui.TDBGrid2->setItem(f, 5, celdaFija(QString::number(c.idReg)));
        ++f;
    }
    // Keeps the row within the new count: after the last of four accounts is deleted, row 3
    // becomes row 2. The test of f is needed because an empty list would give clamp an upper limit
    // below the lower one.
    if (f > 0) ui.TDBGrid2->setCurrentCell(std::clamp(actual, 0, f - 1), 0);
    cargando_ = false;
    habilitarDel1();
}

void EstadosFinancieros::habilitarDel1() { ui.cmdDel1->setEnabled(ui.TDBGrid2->rowCount() > 0); }

void EstadosFinancieros::cargarPlan() {
    const std::string plan = sesion().ArchivosEmpresa[shell::tabla::Pl];
    const auto& n = sesion().NivelesCuenta;
    // The rows are gathered before the grid is sized, since their number is not known until the
    // query ends. If reading fails, those already gathered are still shown.
    std::vector<std::pair<std::string, std::string>> filas;
    try {
        // The chart's own order of the column (its index, blind to letter case).
        auto s = base().prepare("SELECT Cuenta, Nombre FROM " + db::quoteName(plan) + " ORDER BY " +
                                (iSortField == 1 ? "Nombre, Cuenta" : "Cuenta"));
        while (s.step()) filas.emplace_back(s.column(0).toText(), s.isNull(1) ? std::string() : s.column(1).toText());
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
    }
    ui.TDBGrid3->setRowCount(static_cast<int>(filas.size()));
    int f = 0;
    for (const auto& [cuenta, nombre] : filas) {
        auto* c = celdaFija(QString::fromStdString(common::clsCadenas::FormatoCuenta(cuenta, n.Niveles, n.LongitudCuenta)));
        // The visible text is formatted, so the account as stored travels in the user data.
        // Dragging, adding, searching and restoring the selection all read it from there.
        c->setData(Qt::UserRole, QString::fromStdString(cuenta));
        ui.TDBGrid3->setItem(f, 0, c);
        ui.TDBGrid3->setItem(f, 1, celdaFija(QString::fromStdString(nombre)));
        ++f;
    }
    if (f > 0) ui.TDBGrid3->setCurrentCell(0, 0);
}

// Returns the account as stored, not as displayed, and an empty text when no row is current;
// callers take the empty text as nothing to add.
std::string EstadosFinancieros::cuentaPlanActual() const {
    const int f = ui.TDBGrid3->currentRow();
    return f >= 0 && ui.TDBGrid3->item(f, 0) ? ui.TDBGrid3->item(f, 0)->data(Qt::UserRole).toString().toStdString() : "";
}

std::string EstadosFinancieros::nombrePlanActual() const {
    const int f = ui.TDBGrid3->currentRow();
    return f >= 0 && ui.TDBGrid3->item(f, 1) ? ui.TDBGrid3->item(f, 1)->text().toStdString() : "";
}

void EstadosFinancieros::ordenarPlan(int columna) {
    // The header of the sort column in the button-shadow colour with bold type.
    for (int c = 0; c < ui.TDBGrid3->columnCount(); ++c) {
        QFont fuente = ui.TDBGrid3->horizontalHeaderItem(c)->font();
        fuente.setBold(c == columna);
        ui.TDBGrid3->horizontalHeaderItem(c)->setFont(fuente);
    }
    // Must be set before cargarPlan, which builds its ORDER BY from it. The current account is
    // also read before the reload, because the reload selects the first row.
    iSortField = columna;
    const std::string cuenta = cuentaPlanActual();
    cargarPlan();
    for (int f = 0; f < ui.TDBGrid3->rowCount(); ++f)
        if (ui.TDBGrid3->item(f, 0)->data(Qt::UserRole).toString().toStdString() == cuenta) ui.TDBGrid3->setCurrentCell(f, columna);
    iQueueLastStrike.clear();
}

// Incremental search: each key is added to the text typed so far, and the first row not below it
// in the sort column becomes current. With accounts 10, 101 and 12, typing 1 stops at 10 and a
// following 2 at 12. It depends on the rows being sorted by iSortField.
void EstadosFinancieros::buscarEnPlan(const QString& tecla) {
    if (tecla == QStringLiteral(" ") || tecla == QChar(27)) {
        iQueueLastStrike.clear();
        return;
    }
    iQueueLastStrike += tecla;
    for (int f = 0; f < ui.TDBGrid3->rowCount(); ++f) {
        QTableWidgetItem* i = ui.TDBGrid3->item(f, iSortField);
        const QString valor = iSortField == 0 ? i->data(Qt::UserRole).toString() : i->text();
        if (QString::compare(valor, iQueueLastStrike, Qt::CaseInsensitive) >= 0) {
            // The column is kept because it has a meaning of its own: SoltarEnCuentas replaces or
            // adds an account depending on it.
            ui.TDBGrid3->setCurrentCell(f, ui.TDBGrid3->currentColumn() < 0 ? 0 : ui.TDBGrid3->currentColumn());
            return;
        }
    }
    // Beyond the last row: the current row stays.
    iQueueLastStrike.clear();
}

void EstadosFinancieros::cmdAdd1_Click() {
    if (tablaCuentas_.empty() || sCodigo_Variable.empty()) return;
    const std::string cuenta = cuentaPlanActual();
    if (sinBlancos(cuenta).empty()) return;
    // The highest Orden in the list is a floor for the counter. With the counter at 2 and an
    // account of order 5 already loaded, the new one gets 6 and not 3.
    int mayor = 0;
    for (const auto& c : CuentasMostradas()) mayor = std::max(mayor, c.orden);
    // The running counter, and never before an account already in the list.
    iRegistro = std::max(iRegistro + 1, mayor + 1);
    AgregarCuentaTrabajo(sesion().BaseTrabajo, tablaCuentas_, {0, cuenta, nombrePlanActual(), 2, sCodigo_Variable, iRegistro});
    mostrarCuentas();
    ui.TDBGrid2->setCurrentCell(ui.TDBGrid2->rowCount() - 1, 0);
    ui.TDBGrid3->setFocus();
}

void EstadosFinancieros::cmdDel1_Click() {
    const int f = ui.TDBGrid2->currentRow();
    if (tablaCuentas_.empty() || f < 0 || !ui.TDBGrid2->item(f, 5)) return;
    try {
        QuitarCuentaTrabajo(sesion().BaseTrabajo, tablaCuentas_, ui.TDBGrid2->item(f, 5)->text().toLongLong());
        // The counter steps back, but cmdAdd1_Click still compares it with the list. After orders
        // 1, 2 and 3, deleting 1 leaves the counter at 2 and the next account gets 4, so 3 is not
        // repeated.
        iRegistro = std::max(0, iRegistro - 1);
    } catch (const std::exception& e) {
        app::MsgError(e.what());
    }
    mostrarCuentas();
    if (ui.TDBGrid2->rowCount() > 0) ui.TDBGrid2->setCurrentCell(0, 0);
    ui.TDBGrid3->setFocus();
}

void EstadosFinancieros::EliminarLinea() {
    const int f = ui.TDBGrid1->currentRow();
    if (f < 0 || !ui.TDBGrid1->item(f, 1) || sinBlancos(ui.TDBGrid1->item(f, 1)->text().toStdString()).empty()) return;
    const std::int64_t id = ui.TDBGrid1->item(f, 0)->text().toLongLong();
    const std::string codigo = ui.TDBGrid1->item(f, 2)->text().toStdString();
    if (id == 0) {
        // Not stored yet: the edit is given up.
        const QSignalBlocker b(ui.TDBGrid1);
        // Blocked because an emptied name would otherwise go to guardarVariable as an edit.
        ui.TDBGrid1->item(f, 1)->setText({});
        return;
    }
    // The variable and its accounts go at once: the next new variable, given the highest code
    // plus one, must find none of them.
    if (!EliminarVariable(base(), codigo)) return;
    // The work table and the current code still belong to the deleted variable. Both are cleared
    // before the call at the end, which would otherwise save those accounts under the deleted
    // code.
    if (!tablaCuentas_.empty()) VaciarTrabajo(sesion().BaseTrabajo, tablaCuentas_);
    sCodigo_Variable.clear();
    {
        const QSignalBlocker b(ui.TDBGrid1);
        ui.TDBGrid1->removeRow(f);
    }
    // The row that moved up takes the place of the deleted one. The blank last row is always left,
    // so the index cannot become negative.
    const int siguiente = std::min(f, ui.TDBGrid1->rowCount() - 1);
    {
        const QSignalBlocker b(ui.TDBGrid1);
        ui.TDBGrid1->setCurrentCell(siguiente, 1);
    }
    // The signals were blocked while the row changed, so the switch to the new current variable
    // has to be asked for here.
    GrabarCuentasVariable();
}

// --- formulas and drops --------------------------------------------------------------------------

void EstadosFinancieros::cmdProbar_Click() {
    if (ui.txtFormula->text().isEmpty()) return;
    if (ValidarFormula(txt(ui.txtFormula)))
        ui::showMessage("La fórmula está correcta.", "Comprobar la Fórmula", ui::Icon::None);
    ui.txtFormula->setFocus();
}

namespace {
// Chooses the kind of term by the name of the source grid: from the chart, account 12 dropped on
// "[101]" gives "[101] + [12]"; from the variables, the bare name is added. Another source or a
// blank term gives nothing, and the target keeps its text.
std::optional<std::string> termino(const QString& origen, const std::string& texto, const std::string& cuenta,
                                   const std::string& variable) {
    if (origen == QStringLiteral("TDBGrid3")) return AgregarCuenta(texto, cuenta);
    if (origen == QStringLiteral("TDBGrid1")) return AgregarVariable(texto, variable);
    return std::nullopt;
}
} // namespace

void EstadosFinancieros::SoltarEnFormula(const QString& origen) {
    // The drag does not carry the value. eventFilter made the dragged cell current before the drag
    // began, so the current row is the one dropped.
    const int f = ui.TDBGrid1->currentRow();
    const std::string variable = f >= 0 && ui.TDBGrid1->item(f, 1) ? ui.TDBGrid1->item(f, 1)->text().toStdString() : "";
    if (const auto t = termino(origen, txt(ui.txtFormula), cuentaPlanActual(), variable))
        ui.txtFormula->setText(QString::fromStdString(*t));
}

void EstadosFinancieros::SoltarEnPatrimonio(const QString& origen, int columna) {
    // A drop to the right of the last column arrives as -1 and is ignored.
    if (columna < 0 || columna >= kColumnasPatrimonio) return;
    const int f = ui.TDBGrid1->currentRow();
    const std::string variable = f >= 0 && ui.TDBGrid1->item(f, 1) ? ui.TDBGrid1->item(f, 1)->text().toStdString() : "";
    QTableWidgetItem* item = ui.TDBGrid5->item(0, columna);
    const std::string actual = item ? item->text().toStdString() : "";
    // Signals are left on here: changing the cell's text runs the itemChanged handler, which puts
    // the joined formula in the work table.
    if (const auto t = termino(origen, actual, cuentaPlanActual(), variable)) {
        if (!item) ui.TDBGrid5->setItem(0, columna, new QTableWidgetItem(QString::fromStdString(*t)));
        else item->setText(QString::fromStdString(*t));
    }
}

void EstadosFinancieros::SoltarEnCuentas(const QString&) {
    if (tablaCuentas_.empty() || sCodigo_Variable.empty()) return;
    const std::string cuenta = cuentaPlanActual();
    if (sinBlancos(cuenta).empty()) return;
    const int actual = ui.TDBGrid2->currentRow();
    // The column dragged from the chart decides: the account column replaces the account under the
    // pointer, the name column adds a new one. With an empty list both add.
    if (ui.TDBGrid3->currentColumn() == 0 && ui.TDBGrid2->rowCount() > 0 && actual >= 0) {
        // The account cell dragged: the current account is replaced.
        ReemplazarCuentaTrabajo(sesion().BaseTrabajo, tablaCuentas_, ui.TDBGrid2->item(actual, 5)->text().toLongLong(), cuenta,
                                nombrePlanActual());
        mostrarCuentas();
    } else
        cmdAdd1_Click();
    habilitarDel1();
}

bool EstadosFinancieros::eventFilter(QObject* objeto, QEvent* evento) {
    // Tells whether the event comes from one of the two grids where drags start; for other objects
    // fuente is null and the checks further down apply.
    QTableWidget* fuente = objeto == ui.TDBGrid1->viewport() ? ui.TDBGrid1 : objeto == ui.TDBGrid3->viewport() ? ui.TDBGrid3 : nullptr;
    if (fuente) {
        if (evento->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(evento);
            if (m->button() == Qt::LeftButton) {
                inicioArrastre_ = m->pos();
                origenArrastre_ = fuente;
            }
        } else if (evento->type() == QEvent::MouseMove) {
            auto* m = static_cast<QMouseEvent*>(evento);
            if ((m->buttons() & Qt::LeftButton) && origenArrastre_ == fuente &&
                (m->pos() - inicioArrastre_).manhattanLength() >= QApplication::startDragDistance()) {
                // The cell is looked up where the button was pressed, not where the pointer is
                // now, since by the time the drag distance is reached the pointer may be over the
                // next row.
                const QModelIndex i = fuente->indexAt(inicioArrastre_);
                // Cleared before the drag runs, so the same press cannot start a second one.
                origenArrastre_ = nullptr;
                if (!i.isValid()) return false;
                // The cell dragged becomes the current one: the drop reads it.
                fuente->setCurrentCell(i.row(), i.column());
                auto* datos = new QMimeData;
                datos->setData(kMimeArrastre, fuente->objectName().toUtf8());
                auto* arrastre = new QDrag(fuente);
                arrastre->setMimeData(datos);
                // Returns only when the drop is over or cancelled. The move is then consumed, so
                // the grid does not also treat it as a selection by dragging.
                arrastre->exec(Qt::CopyAction);
                return true;
            }
        }
        return false;
    }
    if (objeto == ui.TDBGrid3 && evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        // Printable keys feed the search and are consumed, which keeps the grid's own keyboard
        // search from moving the row too. Escape is not printable and clears the typed text below.
        if (!k->text().isEmpty() && k->text().at(0).isPrint()) {
            buscarEnPlan(k->text());
            return true;
        }
        if (k->key() == Qt::Key_Escape) iQueueLastStrike.clear();
        return false;
    }
    if (objeto == ui.TDBGrid1 && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Delete) {
        EliminarLinea();
        return true;
    }
    const bool destino = objeto == ui.TDBGrid2->viewport() || objeto == ui.txtFormula || objeto == ui.TDBGrid5->viewport();
    if (!destino) return FormularioMaestro::eventFilter(objeto, evento);
    if (evento->type() == QEvent::DragEnter || evento->type() == QEvent::DragMove) {
        // Enter and move events both derive from the drop event, so one cast serves for the two.
        auto* d = static_cast<QDropEvent*>(evento);
        if (!d->mimeData()->hasFormat(kMimeArrastre)) return false;
        if (objeto == ui.TDBGrid2->viewport()) {
            // The current account row follows the pointer.
            const int fila = ui.TDBGrid2->rowAt(d->position().toPoint().y());
            // Sets the row that SoltarEnCuentas will replace. Below the last row there is none,
            // and the previous one stays current.
            if (fila >= 0) ui.TDBGrid2->setCurrentCell(fila, 0);
        }
        d->setDropAction(Qt::CopyAction);
        d->accept();
        return true;
    }
    if (evento->type() == QEvent::Drop) {
        auto* d = static_cast<QDropEvent*>(evento);
        if (!d->mimeData()->hasFormat(kMimeArrastre)) return false;
        const QString origen = QString::fromUtf8(d->mimeData()->data(kMimeArrastre));
        if (objeto == ui.txtFormula) SoltarEnFormula(origen);
        else if (objeto == ui.TDBGrid2->viewport()) SoltarEnCuentas(origen);
        else SoltarEnPatrimonio(origen, ui.TDBGrid5->columnAt(d->position().toPoint().x()));
        d->setDropAction(Qt::CopyAction);
        d->accept();
        return true;
    }
    return false;
}

// --- the PLE tab ------------------------------------------------------------------------------

void EstadosFinancieros::EntrarPLE() {
    // Null when the book could not be created in the constructor.
    if (!libroPLE_) return;
    app::CursorEspera espera(sesion().PilaCursor[0].get());
    const bool patrimonio = estado_ == kPatrimonio;
    try {
        auto* g = ple.TDBGrid4;
        g->LayoutFileName = sesion().CarpetaInstalacion / "Layout Files" / "FormatoPLE.grx";
        g->LayoutName = patrimonio ? "Default1" : "Default";
        g->LoadLayout();
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
    }
    ple.lblArchivoPLE->setText(QStringLiteral("Archivo ") + cmbGrupos->currentText() + QStringLiteral(" para PLE"));
    // The highest column number the user may enter; IrACeldaPLE checks against this same maximum.
    ple.txtColumna->setMaximum(patrimonio ? 16 : 5);
    std::int64_t n = 0;
    bool hecho = false;
    if (!estado_.empty()) {
        try {
            n = libroPLE_->Cargar(estado_);
            hecho = true;
        } catch (const std::exception& e) {
            // Before "::" the compiler looks only for namespaces and types, so this is the ui
            // namespace although the class also has a member called ui.
            ui::showMessage(e.what(), "Error", ui::Icon::Critical);
        }
    }
    if (hecho) {
        // A statement without rows shows none.
        ple.TDBGrid4->setArray(libroPLE_->aLibro);
        ple.TDBGrid4->ReBind();
        // The count is 64 bits wide and the box takes an int, so it is capped. With no rows the
        // former maximum stays.
        if (n > 0) ple.txtFila->setMaximum(static_cast<int>(std::min<std::int64_t>(n, std::numeric_limits<int>::max())));
    }
    // The export button and the find command are enabled only after a load that succeeded and left
    // rows; with no statement chosen hecho stays false and both are off.
    const bool hay = hecho && libroPLE_->aLibro->Count(1) > 0;
    ple.cmdExcel->setEnabled(hay);
    if (servicios().herramientas) servicios().herramientas->setEnabled("edBuscar", hay);
    estado("Listo...");
}

bool EstadosFinancieros::cmdStandard1_Click() {
    if (!libroPLE_) return false;
    if (libroPLE_->sLibro().empty()) {
        ui::showMessage(LibroEstadoPLE::kSinLibro, "Error", ui::Icon::Critical);
        return false;
    }
    auto& s = sesion();
    QWidget* dueno = servicios().ventanaPrincipal ? servicios().ventanaPrincipal : this;
    // Made at the first use and kept, so later runs ask through the same object.
    if (!directorio_)
        directorio_ = std::make_unique<ebooks::DirectorioPLE>(s.RucEmpresa, s.CarpetaDatos, servicios().settings, dueno);
    if (!directorio_->Preguntar()) return false;
    const std::string carpeta = directorio_->CarpetaPLE();
    LibroEstadoPLE::Archivo a;
    try {
        app::CursorEspera espera(s.PilaCursor[0].get());
        // The dialog answers with a text and the generator takes a number: "1" becomes 1 and
        // anything else 0.
        a = libroPLE_->Generar(carpeta, directorio_->SoloCorrecciones() == "1" ? 1 : 0);
    } catch (const std::exception& e) {
        ui::showMessage(e.what(), "Error", ui::Icon::Critical);
        return false;
    }
    ebooks::AvisarLibroGenerado(servicios().settings, carpeta, a.lineas, a.sinEquivalente);
    return true;
}

bool EstadosFinancieros::cmdLoad_Click() {
    if (!libroPLE_) return false;
    if (libroPLE_->sLibro().empty()) {
        ui::showMessage(LibroEstadoPLE::kSinLibro, "Error", ui::Icon::Critical);
        return false;
    }
    auto& s = sesion();
    // The name this tab writes and the company's files of the period and book, by the one rule.
    const std::string nombre = libroPLE_->NombreArchivo(1);
    // Keeps the first 27 characters and lets the rest vary; a shorter name is kept whole. The
    // filter below lists the extension in both cases for file systems that tell them apart.
    const std::string patron = nombre.substr(0, 27) + "*";
    ui::FileChoice c;
    c.title = nombre;
    c.startFolder = ebooks::LeerCarpetaPLE(servicios().settings, s.CarpetaDatos.string());
    c.filter = "Archivos de texto Txt (" + patron + ".TXT " + patron + ".txt)";
    const auto elegido = ui::messages().choose(c);
    // A cancelled choice changes nothing.
    if (!elegido) return false;
    std::int64_t n = 0;
    try {
        n = libroPLE_->CargarArchivo(*elegido);
    } catch (const std::exception& e) {
        ui::showMessage(e.what(), "Error", ui::Icon::Critical);
        return false;
    }
    // An empty file is reported with its own message, but the grid is still bound to the array
    // below, so it shows the result of the load in both cases.
    if (n < 1) {
        ui::showMessage("Proceso Completo. Archivo vacio.", "Vorlan 2", ui::Icon::Information);
    } else {
        ui::showMessage("Proceso Completo. Carga de Archivo con " + std::to_string(n) + " Registros.", "Vorlan 2",
                        ui::Icon::Information);
    }
    ple.TDBGrid4->setArray(libroPLE_->aLibro);
    ple.TDBGrid4->ReBind();
    return true;
}

void EstadosFinancieros::IrACeldaPLE() {
    const int fila = ple.txtFila->value(), columna = ple.txtColumna->value();
    // Lowering a maximum in EntrarPLE can change a box's value and so call this before the new
    // book is loaded, which is why the limits are checked again here.
    if (!libroPLE_ || fila <= 0 || columna <= 0 || columna > ple.txtColumna->maximum()) return;
    const grid::XArrayDB& a = *libroPLE_->aLibro;
    // The row number is matched against column 0 as six digits, so 7 looks for "000007". If no row
    // carries that text, 7 is taken as the seventh row, index 6.
    const std::string buscado = common::clsCadenas::PadLeft(std::to_string(fila), 6, "0");
    int k = -1;
    for (std::int32_t r = 0; r < a.Count(1) && k < 0; ++r)
        if (a.Count(2) > 0 && db::text::trim(a.Value(r, 0).toText()) == buscado) k = r;
    // Lines that carry their item code in column 0 are reached by their position.
    if (k < 0 && fila <= a.Count(1)) k = fila - 1;
    if (k < 0 || columna >= ple.TDBGrid4->model()->columnCount()) return;
    // The column number is used as the model's index without subtracting one: 1 goes to the second
    // column, and column 0, the one searched above, cannot be reached from the box.
    ple.TDBGrid4->setCurrentIndex(ple.TDBGrid4->model()->index(k, columna));
}

QAbstractButton* EstadosFinancieros::cmdStandard(int indice) {
    // Found by object name among all descendants of the window; the result is null when no button
    // has that number.
    return findChild<QAbstractButton*>(QStringLiteral("cmdStandard_%1").arg(indice));
}

void EstadosFinancieros::MostrarFlood(bool visible) { ple.Flood->setVisible(visible); }

void EstadosFinancieros::ShowFlood(double porcentaje) {
    // Rounded to a whole number and then limited: 150 shows 100. Halves go to the even number in
    // the default rounding mode, so 12.5 shows 12.
    const int p = static_cast<int>(std::clamp(std::nearbyint(porcentaje), 0.0, 100.0));
    ple.Flood->setValue(p);
    ple.Flood->setFormat(QString::number(p) + QStringLiteral("%"));
    // Lets the bar repaint while a long task holds the interface thread. Other waiting events are
    // handled too, so handlers of this window can run before the call returns.
    QCoreApplication::processEvents();
}

} // namespace vorlan::statements
