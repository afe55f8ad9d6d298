/*
 * Keeps an address block consistent while its boxes and lists are edited, and supplies the dialogs
 * that pick or create the codes it uses. Editing a code box or choosing in a list writes the
 * partner control and then narrows the list below, from department to province to district. A
 * ubigeo, typed or picked, is split into the three codes and drives the same cascade from the top.
 * The bound controls sit in one shared structure read when an event arrives, so they may be bound
 * in whatever order suits the host. The dialogs leave their result in CodigoSeleccionado, where
 * empty text means that nothing was chosen.
 */
#include "Direccion.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "FormularioMaestro.h"
#include "common/Direcciones.h"
#include "common/Formularios.h"
#include "common/Mensajes.h"
#include "database/TablasEmpresa.h"
#include "grilla/BotonBuscar.h"
#include "session/Sesion.h"

namespace vorlan::masters {

namespace {

// The last n characters, or the whole text when it is shorter: "001015" with n = 4 gives "1015".
std::string ultimos(const std::string& t, size_t n) { return t.size() <= n ? t : t.substr(t.size() - n); }

} // namespace

// Keeps a reference to the session and a pointer to its company database, so the session must
// outlive this object.
clsDireccion::clsDireccion(shell::Sesion& sesion, QObject* parent) : QObject(parent), s_(sesion) {
    c_.base = &s_.BaseEmpresa;
    // The default picker is modal over the main window; a dismissed one returns empty text because
    // the code is set just before the dialog accepts. Callers can assign another function after
    // construction.
    elegirUbigeo = [this] {
        Ubigeo u(s_, s_.VentanaPrincipal);
        u.exec();
        return u.CodigoSeleccionado;
    };
    agregar = [this](const std::string& item, const std::string& prefijo, const std::string& nombre) {
        return AgregarElementoDireccion(s_, s_.VentanaPrincipal, item, prefijo, nombre);
    };
}

// Formato is read when the event fires, not here, so the host may set it after binding the box.
// With no host the ubigeo is split without a check.
void clsDireccion::txtUbigeo(QLineEdit* c) {
    ubigeo_ = c;
    connect(c, &QLineEdit::editingFinished, this, [this] {
        // The host checks the box first; a refused ubigeo keeps the focus and is not split.
        if (Formato && !Formato->ValidateField(ubigeo_)) return;
        DescomponerUbigeo();
    });
}

void clsDireccion::cmdUbigeo(QPushButton* c) {
    connect(c, &QPushButton::clicked, this, [this] {
        const std::string codigo = elegirUbigeo ? elegirUbigeo() : std::string();
        if (codigo.empty() || !ubigeo_) return;   // a cancelled picker changes nothing
        ubigeo_->setText(QString::fromStdString(codigo));
        // setText does not emit editingFinished, so the split has to be called here for the boxes
        // and lists to follow the picked code.
        DescomponerUbigeo();
    });
}

// The typed code is first looked up in the list, and the cascade then takes the code from the list
// rather than the raw text. The order matters: cascading first would filter by the previous
// selection.
void clsDireccion::txtDpto(QLineEdit* c) {
    c_.txtDpto = c;
    connect(c, &QLineEdit::editingFinished, this, [this] {
        if (c_.cmbDepartamento) {
            clsCombo::BuscarCodigo(c_.txtDpto, c_.cmbDepartamento, 6);
            CascadaProvincias(clsCombo::CodigoCombo(c_.cmbDepartamento));
        }
    });
}

void clsDireccion::cmbDepartamento(QComboBox* c) {
    c_.cmbDepartamento = c;
    // activated is emitted for a choice by the user and not for a selection made by code, so
    // DescomponerUbigeo and agregarElemento can select entries without starting this handler.
    connect(c, QOverload<int>::of(&QComboBox::activated), this, [this](int) {
        if (c_.txtDpto) c_.txtDpto->setText(QString::fromStdString(clsCombo::CodigoCombo(c_.cmbDepartamento)));
        CascadaProvincias(clsCombo::CodigoCombo(c_.cmbDepartamento));
    });
}

// The middle step of the cascade: the same lookup as for the department, but what follows narrows
// the districts and leaves the department alone.
void clsDireccion::txtProvincia(QLineEdit* c) {
    c_.txtProvincia = c;
    connect(c, &QLineEdit::editingFinished, this, [this] {
        if (c_.cmbProvincia) {
            clsCombo::BuscarCodigo(c_.txtProvincia, c_.cmbProvincia, 6);
            CascadaDistritos(clsCombo::CodigoCombo(c_.cmbProvincia));
        }
    });
}

void clsDireccion::cmbProvincia(QComboBox* c) {
    c_.cmbProvincia = c;
    connect(c, QOverload<int>::of(&QComboBox::activated), this, [this](int) {
        if (c_.txtProvincia) c_.txtProvincia->setText(QString::fromStdString(clsCombo::CodigoCombo(c_.cmbProvincia)));
        CascadaDistritos(clsCombo::CodigoCombo(c_.cmbProvincia));
    });
}

void clsDireccion::txtDistrito(QLineEdit* c) {
    c_.txtDistrito = c;
    connect(c, &QLineEdit::editingFinished, this, [this] {
        if (c_.cmbDistrito) clsCombo::BuscarCodigo(c_.txtDistrito, c_.cmbDistrito, 6);
        // The ubigeo takes the district when it is still blank.
        if (ubigeo_ && ubigeo_->text().trimmed().isEmpty()) ubigeo_->setText(c_.txtDistrito->text());
    });
}

void clsDireccion::cmbDistrito(QComboBox* c) {
    c_.cmbDistrito = c;
    connect(c, QOverload<int>::of(&QComboBox::activated), this, [this](int) {
        if (c_.txtDistrito) c_.txtDistrito->setText(QString::fromStdString(clsCombo::CodigoCombo(c_.cmbDistrito)));
        // A choice in the list follows the same rule as a typed district: a ubigeo already present
        // is kept, and one made of spaces counts as blank.
        if (ubigeo_ && c_.txtDistrito && ubigeo_->text().trimmed().isEmpty()) ubigeo_->setText(c_.txtDistrito->text());
    });
}

// No signal is connected because no other list depends on the road type; Leer and the refills use
// the stored pointer.
void clsDireccion::cmbVia(QComboBox* c) { c_.cmbVia = c; }

void clsDireccion::cmdDepartamento(QPushButton* c) {
    connect(c, &QPushButton::clicked, this, [this] { agregarElemento("Nuevo Departamento", "DP", c_.cmbDepartamento, c_.txtDpto); });
}
void clsDireccion::cmdProvincia(QPushButton* c) {
    connect(c, &QPushButton::clicked, this, [this] { agregarElemento("Nueva Provincia", "PR", c_.cmbProvincia, c_.txtProvincia); });
}
void clsDireccion::cmdDistrito(QPushButton* c) {
    connect(c, &QPushButton::clicked, this, [this] { agregarElemento("Nuevo Distrito", "DS", c_.cmbDistrito, c_.txtDistrito); });
}
void clsDireccion::cmdVia(QPushButton* c) {
    connect(c, &QPushButton::clicked, this, [this] { agregarElemento("Nueva Via", "VI", c_.cmbVia, nullptr); });
}

// Runs the quick add for one list and selects the new code there. An unbound list, an unset
// agregar or an empty code ends it before anything changes. The text showing in the list is
// proposed as the name of the new entry.
void clsDireccion::agregarElemento(const char* item, const char* prefijo, QComboBox* cmb, QLineEdit* txt) {
    if (!cmb || !agregar) return;
    const std::string codigo = agregar(item, prefijo, cmb->currentText().toStdString());
    if (codigo.empty()) return;
    // The list is read again with its current filter.
    if (cmb == c_.cmbDepartamento || cmb == c_.cmbVia)
        llenarGrupo(cmb, cmb == c_.cmbVia ? "VI" : "DP");
    else if (cmb == c_.cmbProvincia)
        CascadaProvincias(c_.txtDpto ? c_.txtDpto->text().toStdString() : std::string());
    else if (cmb == c_.cmbDistrito)
        CascadaDistritos(c_.txtProvincia ? c_.txtProvincia->text().toStdString() : std::string());
    // Road types pass a null txt, since they have a list but no code box.
    if (txt) txt->setText(QString::fromStdString(codigo));
    // Selecting comes after the refill above, because the list did not hold the new code until it
    // was read again.
    clsCombo::MostrarCodigo(cmb, codigo);
    cmb->setFocus();
}

void clsDireccion::Calles(QLineEdit* nombreVia, QLineEdit* nroVia, QLineEdit* interior, QLineEdit* zona) {
    c_.txtNombreVia = nombreVia;
    c_.txtNroVia = nroVia;
    c_.txtInterior = interior;
    c_.txtDZona = zona;
}

const std::string& clsDireccion::tablaGrupos() const { return s_.ArchivosEmpresa[shell::tabla::Gr]; }

// The prefix picks one kind of code out of the shared group table, such as "DP" for departments or
// "VI" for road types; the query text and its parameters come as a pair and have to be used
// together.
void clsDireccion::llenarGrupo(QComboBox* cmb, const char* prefijo) {
    const app::ConsultaDireccion q = app::ConsultaGrupo(tablaGrupos(), prefijo);
    clsCombo::LlenarCombo(cmb, s_.BaseEmpresa, q.sql, q.parametros);
}

void clsDireccion::CascadaProvincias(const std::string& departamento) {
    app::AcotarProvincias(c_, tablaGrupos(), departamento);
}

void clsDireccion::CascadaDistritos(const std::string& provincia) {
    app::AcotarDistritos(c_, tablaGrupos(), provincia);
}

// Departments and road types are read in full, while provinces and districts are narrowed by the
// codes in the department and province boxes. An unbound box counts as an empty code, and unbound
// department or road-type lists are skipped.
void clsDireccion::Refrescar() {
    if (c_.cmbDepartamento) llenarGrupo(c_.cmbDepartamento, "DP");
    if (c_.cmbVia) llenarGrupo(c_.cmbVia, "VI");
    CascadaProvincias(c_.txtDpto ? c_.txtDpto->text().toStdString() : std::string());
    CascadaDistritos(c_.txtProvincia ? c_.txtProvincia->text().toStdString() : std::string());
}

void clsDireccion::LlenarUbigeo(const db::Statement& fila) {
    app::LlenarUbigeo(app::LeerDireccion(fila), c_, tablaGrupos());
}

DireccionPostal clsDireccion::Leer() const {
    DireccionPostal d;
    // The road type has no box, so its code comes from the list; the other parts, district,
    // province and department included, are read from the boxes and not from the list selections.
    d.TVia = c_.cmbVia ? clsCombo::CodigoCombo(c_.cmbVia) : std::string();
    d.NVia = TextoDe(c_.txtNombreVia);
    d.Nro = TextoDe(c_.txtNroVia);
    d.Interior = TextoDe(c_.txtInterior);
    d.DZona = TextoDe(c_.txtDZona);
    d.Distrito = TextoDe(c_.txtDistrito);
    d.Provincia = TextoDe(c_.txtProvincia);
    d.Departamento = TextoDe(c_.txtDpto);
    return d;
}

// Each level's code is a prefix of the ubigeo, padded on the left to the six characters the boxes
// use. With "150101" the department box gets "000015", the province box "001501" and the district
// box "150101". The cascades receive the bare prefixes "15" and "1501". A shorter text just yields
// shorter prefixes.
void clsDireccion::DescomponerUbigeo() {
    const std::string u = ubigeo_ ? ubigeo_->text().toStdString() : std::string();
    const std::string dd = u.substr(0, std::min<size_t>(2, u.size())), ddpp = u.substr(0, std::min<size_t>(4, u.size()));
    if (c_.txtDpto) c_.txtDpto->setText(QString::fromStdString("0000" + dd));
    CascadaProvincias(dd);
    if (c_.txtProvincia) c_.txtProvincia->setText(QString::fromStdString("00" + ddpp));
    CascadaDistritos(ddpp);
    if (c_.txtDistrito) c_.txtDistrito->setText(QString::fromStdString(u));
    // The selections wait until both cascades have run, because filtering the province and
    // district lists replaces the entries in which the codes must be found.
    if (c_.cmbDepartamento && c_.txtDpto) clsCombo::MostrarCodigo(c_.cmbDepartamento, c_.txtDpto->text().toStdString());
    if (c_.cmbProvincia && c_.txtProvincia) clsCombo::MostrarCodigo(c_.cmbProvincia, c_.txtProvincia->text().toStdString());
    if (c_.cmbDistrito && c_.txtDistrito) clsCombo::MostrarCodigo(c_.cmbDistrito, c_.txtDistrito->text().toStdString());
}

// --- geographic picker ------------------------------------------------------------------------------

namespace {
// The frame of a tree picker: the dialog's name, caption and size, centred, with its one tree.
QTreeWidget* ArbolSelector(QDialog* d, const QString& nombre, const QString& titulo, QSize tam) {
    d->setObjectName(nombre);
    d->setWindowTitle(titulo);
    auto* l = new QVBoxLayout(d);
    auto* arbol = new QTreeWidget(d);
    arbol->setObjectName(QStringLiteral("SSTree1"));
    arbol->setHeaderHidden(true);
    l->addWidget(arbol);
    d->resize(tam);
    app::CentrarFormulario(d);
    return arbol;
}
} // namespace

Ubigeo::Ubigeo(shell::Sesion& s, QWidget* parent) : QDialog(parent) {
    SSTree1 = ArbolSelector(this, QStringLiteral("Ubigeo"), QStringLiteral("Click en el Distrito para seleccionar"), {420, 520});
    auto* raiz = new QTreeWidgetItem(SSTree1, {QStringLiteral("Seleccione el Departamento, Provincia y Distrito")});
    // The root carries a word instead of a code; it is never returned, since nodoPulsado accepts
    // level 4 alone and the root is level 1.
    raiz->setData(0, Qt::UserRole, QStringLiteral("Tabla"));
    QFont negrita = raiz->font(0);
    negrita.setBold(true);
    raiz->setFont(0, negrita);
    // The shared system database is preferred when it is open; otherwise the local one supplies
    // the same table.
    db::Database& sis = s.BaseSistema.isOpen() ? s.BaseSistema : s.BaseSistemaLocal;
    // The departments, and under each the provinces and districts its code narrows to.
    const auto hijos = [&](const app::ConsultaDireccion& consulta) {
        // Rows are copied out before the caller descends, so a level's statement is finished
        // before the queries of the next level start. The queries give the name in column 0 and
        // the code in column 1; the pairs hold the code first.
        std::vector<std::pair<std::string, std::string>> r;
        auto q = sis.prepare(consulta.sql);
        q.bindAll(consulta.parametros);
        while (q.step()) r.emplace_back(q.columnText(1), q.columnText(0));
        return r;
    };
    const std::string tabla = "xCtbGroup";
    // The whole tree is built before the dialog shows, with one query for the departments, one per
    // department and one per province.
    for (const auto& [dp, ndp] : hijos(app::ConsultaGrupo(tabla, "DP"))) {
        auto* d = new QTreeWidgetItem(raiz, {QString::fromStdString(ndp)});
        d->setData(0, Qt::UserRole, QString::fromStdString(dp));
        for (const auto& [pr, npr] : hijos(app::ConsultaProvincias(tabla, dp))) {
            auto* p = new QTreeWidgetItem(d, {QString::fromStdString(npr)});
            p->setData(0, Qt::UserRole, QString::fromStdString(pr));
            for (const auto& [ds, nds] : hijos(app::ConsultaDistritos(tabla, pr))) {
                auto* x = new QTreeWidgetItem(p, {QString::fromStdString(nds)});
                x->setData(0, Qt::UserRole, QString::fromStdString(ds));
            }
        }
    }
    raiz->setExpanded(true);
    connect(SSTree1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* n) { nodoPulsado(n); });
}

void Ubigeo::nodoPulsado(QTreeWidgetItem* nodo) {
    // Only a district (the child of a province, level 4 of the tree) is chosen.
    int nivel = 0;
    for (QTreeWidgetItem* p = nodo; p; p = p->parent()) ++nivel;
    if (nivel != 4) return;
    CodigoSeleccionado = nodo->data(0, Qt::UserRole).toString().toStdString();
    accept();
}

// --- product catalogue -----------------------------------------------------------------------------

namespace {
// Marks a node whose children have been read; it takes the next role because Qt::UserRole holds
// the node's code.
constexpr int kCargado = Qt::UserRole + 1;
// Depth counted from the node up: 0 for a null node, 1 for a segment, 2 for a family, 3 for a
// class and 4 for a commodity.
int nivelDe(const QTreeWidgetItem* n) {
    int nivel = 0;
    for (; n; n = n->parent()) ++nivel;
    return nivel;
}
} // namespace

// The database is chosen once and held by reference, because cargarHijos goes on querying it for
// as long as the dialog is open.
Productos::Productos(shell::Sesion& s, QWidget* parent)
    : QDialog(parent), sistema_(s.BaseSistema.isOpen() ? s.BaseSistema : s.BaseSistemaLocal) {
    SSTree1 = ArbolSelector(this, QStringLiteral("Productos"), QStringLiteral("Click en el Producto para seleccionar"), {520, 560});
    cargarHijos(nullptr);
    connect(SSTree1, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* n) { cargarHijos(n); });
    connect(SSTree1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* n) { nodoPulsado(n); });
}

// Reads one level on demand. The depth of the parent picks the row of niveles, so a null node
// gives the segments and a class gives the commodities; a commodity, at depth 4, has no row and
// returns at once.
void Productos::cargarHijos(QTreeWidgetItem* nodo) {
    if (nodo && nodo->data(0, kCargado).toBool()) return;
    struct Nivel {
        const char* prefijo;
        const char* condicion;
        std::size_t parte;
    };
    // parte is how many trailing characters of the parent's code the condition compares. Segment
    // "000010" passes "10" and finds family "001015"; that passes "1015" and finds class "101515";
    // that passes "101515" and finds commodities such as "10151501".
    static const Nivel niveles[] = {{"01", "", 0},
                                    {"GR", " AND substr(Codigo, 3, 2) = ?1", 2},
                                    {"CL", " AND substr(Codigo, 1, 4) = ?1", 4},
                                    {"CM", " AND substr(Codigo, 1, 6) = ?1", 6}};
    const int nivel = nivelDe(nodo);
    if (nivel > 3) return;
    const Nivel& n = niveles[nivel];
    auto q = sistema_.prepare(std::string("SELECT Codigo, Nombre FROM xCtbGroup WHERE Prefijo = '") + n.prefijo + "'" +
                              n.condicion + " ORDER BY Nombre");
    // The segment query has no ?1 placeholder, so a value is bound only when there is a parent.
    if (nodo) q.bind(1, db::Value(ultimos(Recortar(nodo->data(0, Qt::UserRole).toString().toStdString()), n.parte)));
    while (q.step()) {
        auto* x = nodo ? new QTreeWidgetItem(nodo, {QString::fromStdString(q.columnText(1))})
                       : new QTreeWidgetItem(SSTree1, {QString::fromStdString(q.columnText(1))});
        x->setData(0, Qt::UserRole, QString::fromStdString(q.columnText(0)));
        // Segments, families and classes offer to open; commodities are leaves.
        if (nivel < 3) x->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    if (nodo) {
        // The mark is set even when no rows came, so an empty node is not queried again; its open
        // indicator is then removed.
        nodo->setData(0, kCargado, true);
        if (nodo->childCount() == 0) nodo->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
    }
}

void Productos::nodoPulsado(QTreeWidgetItem* nodo) {
    const int nivel = nivelDe(nodo);
    if (nivel <= 1) return;
    // Children in the tree mean the node was opened, so the choice belongs to a lower level. A
    // node opened and found empty can still be chosen.
    if (nivel < 4 && nodo->childCount() > 0) return;
    const std::string codigo = Recortar(nodo->data(0, Qt::UserRole).toString().toStdString());
    // Drops the left padding of the stored code: family "001015" returns "1015" and class "101515"
    // returns its six digits, while a commodity's code is returned whole.
    CodigoSeleccionado = nivel == 2 ? ultimos(codigo, 4) : nivel == 3 ? ultimos(codigo, 6) : codigo;
    accept();
}

// The dialog goes through the replaceable modal runner instead of calling exec directly. Its
// result code is not needed, as the selection stays empty unless a node was accepted.
std::string ElegirProducto(shell::Sesion& s) {
    Productos p(s, s.VentanaPrincipal);
    app::MostrarDialogoModal()(p);
    return p.CodigoSeleccionado;
}

// --- quick add --------------------------------------------------------------------------------------

AgregarGrupo::AgregarGrupo(shell::Sesion& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName(QStringLiteral("AgregarGrupo"));
    auto* l = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    txtNombre = new QLineEdit(this);
    txtNombre->setObjectName(QStringLiteral("txtNombre"));
    txtNombre->setMaxLength(150);
    txtAbreviatura = new QLineEdit(this);
    txtAbreviatura->setObjectName(QStringLiteral("txtAbreviatura"));
    txtAbreviatura->setMaxLength(10);
    f->addRow(QStringLiteral("&Nombre"), txtNombre);
    f->addRow(QStringLiteral("A&breviatura"), txtAbreviatura);
    l->addLayout(f);
    auto* botones = new QDialogButtonBox(this);
    auto* aceptar = botones->addButton(QStringLiteral("&Aceptar"), QDialogButtonBox::AcceptRole);
    auto* cancelar = botones->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    aceptar->setObjectName(QStringLiteral("cmdStandard_0"));
    cancelar->setObjectName(QStringLiteral("cmdStandard_1"));
    aceptar->setDefault(true);
    // The buttons call cmdStandard_Click rather than accept directly, so that a blank box or a
    // failed insert can keep the dialog open.
    connect(aceptar, &QPushButton::clicked, this, [this] { cmdStandard_Click(0); });
    connect(cancelar, &QPushButton::clicked, this, [this] { cmdStandard_Click(1); });
    l->addWidget(botones);
    app::CentrarFormulario(this);
}

void AgregarGrupo::cmdStandard_Click(int index) {
    // Cleared on each press so that no code from an earlier attempt can reach the caller.
    CodigoSeleccionado.clear();
    if (index != 0) {
        reject();
        return;
    }
    // Stops at the first blank box, name before abbreviation, and puts the focus there; spaces
    // alone count as blank.
    for (QLineEdit* e : {txtNombre, txtAbreviatura})
        if (e->text().trimmed().isEmpty()) {
            app::ShowStandardMessage(1);
            e->setFocus();
            return;
        }
    CodigoSeleccionado = AgregarCodigo(s_.BaseEmpresa, s_.ArchivosEmpresa[shell::tabla::Gr], PreCode,
                                       txtNombre->text().toStdString(), txtAbreviatura->text().toStdString(), s_.UsuarioActual);
    // An empty code means that nothing was added; the dialog stays open with the typed texts.
    if (CodigoSeleccionado.empty()) return;
    accept();
}

std::string AgregarElementoDireccion(shell::Sesion& s, QWidget* owner, const std::string& item, const std::string& prefijo,
                                     const std::string& nombre) {
    AgregarGrupo f(s, owner);
    f.setWindowTitle(QString::fromStdString("Agregar " + item));
    // The kind must be set before the dialog runs, because the insert takes it from PreCode when
    // the user accepts.
    f.PreCode = prefijo;
    f.txtNombre->setText(QString::fromStdString(nombre));
    f.exec();
    // Closing the window any other way hands back nothing.
    return f.result() == QDialog::Accepted ? f.CodigoSeleccionado : std::string();
}

} // namespace vorlan::masters
