#include "FormularioMaestro.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

#include "common/Formularios.h"
#include "common/Mensajes.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "session/Sesion.h"

namespace vorlan::masters {

namespace {

bool empieza(const QString& nombre, const std::vector<QString>& prefijos) {
    for (const auto& p : prefijos)
        if (nombre.startsWith(p)) return true;
    return false;
}

} // namespace

FormularioMaestro::FormularioMaestro(const ServiciosMaestros& servicios, int nroAcceso, int nroArchivo, QWidget* parent)
    : QWidget(parent), servicios_(servicios), nroAcceso_(nroAcceso), nroArchivo_(nroArchivo) {
    setAttribute(Qt::WA_DeleteOnClose);
    auto* todo = new QVBoxLayout(this);
    VSIndexTab = new QTabBar(this);
    VSIndexTab->setObjectName(QStringLiteral("VSIndexTab"));
    for (const auto& t : QStringLiteral("&Lista|&Detalle|&Nuevo|&Modificar|&Eliminar").split(QLatin1Char('|')))
        VSIndexTab->addTab(t);
    todo->addWidget(VSIndexTab);
    paginas_ = new QStackedWidget(this);
    todo->addWidget(paginas_, 1);

    auto* lista = new QWidget(paginas_);
    auto* ll = new QVBoxLayout(lista);
    TDBGrid1 = new QTableView(lista);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDBGrid1->setAlternatingRowColors(true);
    TDBGrid1->setSortingEnabled(true);
    TDBGrid1->verticalHeader()->setDefaultSectionSize(TDBGrid1->fontMetrics().height() + 6);
    modelo_ = new QStandardItemModel(this);
    TDBGrid1->setModel(modelo_);
    ll->addWidget(TDBGrid1, 1);
    auto* botones = new QHBoxLayout;
    const QStyle::StandardPixmap iconos[3] = {QStyle::SP_FileIcon, QStyle::SP_FileDialogDetailedView, QStyle::SP_TrashIcon};
    const char* ayudas[3] = {"Nuevo", "Modificar", "Eliminar"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(style()->standardIcon(iconos[i]), QStringLiteral("&%1").arg(i), lista);
        b->setObjectName(QStringLiteral("cmdEditButtons_%1").arg(i));
        b->setToolTip(QString::fromUtf8(ayudas[i]));
        connect(b, &QPushButton::clicked, this, [this, i] { cmdEditButtons_Click(i); });
        botones->addWidget(b);
        cmdEditButtons[static_cast<size_t>(i)] = b;
    }
    botones->addStretch(1);
    ll->addLayout(botones);
    paginas_->addWidget(lista);
    connect(TDBGrid1, &QTableView::doubleClicked, this, [this] {
        if (VSIndexTab->isTabEnabled(1)) cambiarPestana(1);
    });

    connect(VSIndexTab, &QTabBar::currentChanged, this, [this](int t) {
        if (!cambiando_) cambiarPestana(t);
    });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] {
        if (VSIndexTab->currentIndex() != 0) cmdStandard_Click(1);
    });
}

FormularioMaestro::~FormularioMaestro() = default;

void FormularioMaestro::montar(QWidget* registro, const QString& titulo, const QString& tituloGrilla) {
    setWindowTitle(titulo);
    TDBGrid1->setToolTip(tituloGrilla);
    registro_ = registro;
    auto* pagina = new QWidget(paginas_);
    auto* pl = new QVBoxLayout(pagina);
    // A record page taller than the window scrolls instead of squeezing its boxes.
    auto* desplazable = new QScrollArea(pagina);
    desplazable->setWidgetResizable(true);
    desplazable->setFrameShape(QFrame::NoFrame);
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
        cmdStandard[static_cast<size_t>(i)] = b;
    }
    cmdStandard[0]->setDefault(true);
    pl->addLayout(fila);
    paginas_->addWidget(pagina);
    for (QLineEdit* e : registro->findChildren<QLineEdit*>())
        if (e->objectName().startsWith(QStringLiteral("txt")))
            connect(e, &QLineEdit::editingFinished, this, [this, e] {
                // The Validate event: a failed check keeps the focus in the box.
                if (CurrentOption <= 1 && e->isEnabled() && paginas_->currentIndex() == 1 && !e->hasFocus() &&
                    validaAlSalir(e))
                    ValidateField(e);
            });
    Init_Object();
}

db::Database& FormularioMaestro::base() { return servicios_.sesion->BaseEmpresa; }

bool FormularioMaestro::derecho(int columna) const {
    if (nroAcceso_ < 0 || nroAcceso_ >= static_cast<int>(servicios_.sesion->DerechosUsuario.size())) return false;
    return servicios_.sesion->DerechosUsuario[static_cast<size_t>(nroAcceso_)][static_cast<size_t>(columna)] == 1;
}

void FormularioMaestro::estado(const std::string& texto) {
    if (servicios_.estado) servicios_.estado(texto);
}

void FormularioMaestro::marcarModificada() {
    if (servicios_.marcarTablaModificada) servicios_.marcarTablaModificada(nroArchivo_);
}

std::vector<QWidget*> FormularioMaestro::controles(const std::vector<QString>& prefijos) const {
    std::vector<QWidget*> r;
    if (!registro_) return r;
    for (QWidget* w : registro_->findChildren<QWidget*>())
        if (empieza(w->objectName(), prefijos) && (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                                                    qobject_cast<QAbstractButton*>(w)))
            r.push_back(w);
    return r;
}

void FormularioMaestro::ClearForm() {
    for (QWidget* w : controles({QStringLiteral("txt"), QStringLiteral("cmb")})) {
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            c->setCurrentIndex(-1);
            if (c->isEditable()) c->clearEditText();
        }
    }
}

void FormularioMaestro::EnableForm(bool bOption) {
    for (QWidget* w : controles({QStringLiteral("txt"), QStringLiteral("cmb"), QStringLiteral("op")}))
        w->setEnabled(bOption);
}

void FormularioMaestro::llenarLista() {
    modelo_->clear();
    std::string sql = definicion.Consulta;
    if (!definicion.Filtro.empty()) sql += " WHERE " + definicion.Filtro;
    if (!definicion.Orden.empty()) sql += " ORDER BY " + definicion.Orden;
    try {
        auto s = base().prepare(sql);
        const int n = s.columnCount();
        modelo_->setColumnCount(n);
        for (int i = 0; i < n && i < static_cast<int>(definicion.titulos.size()); ++i)
            modelo_->setHeaderData(i, Qt::Horizontal, definicion.titulos[static_cast<size_t>(i)]);
        while (s.step()) {
            QList<QStandardItem*> fila;
            for (int i = 0; i < n; ++i) {
                const db::Value v = s.column(i);
                auto* item = new QStandardItem(QString::fromStdString(v.isNull() ? std::string() : v.toText()));
                if (v.kind() == db::Value::Kind::Double) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                fila.push_back(item);
            }
            modelo_->appendRow(fila);
        }
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
    }
    TDBGrid1->resizeColumnsToContents();
}

int FormularioMaestro::filas() const { return modelo_->rowCount(); }

void FormularioMaestro::seleccionarFila(int fila) {
    if (fila < 0 || fila >= modelo_->rowCount()) return;
    TDBGrid1->clearSelection();
    TDBGrid1->setCurrentIndex(modelo_->index(fila, 0));
}

std::string FormularioMaestro::celda(int columna) const {
    const QModelIndex i = TDBGrid1->currentIndex();
    if (!i.isValid()) return {};
    return modelo_->index(i.row(), columna).data().toString().toStdString();
}

std::vector<std::string> FormularioMaestro::clavesSeleccionadas() const {
    std::vector<std::string> r;
    for (const QModelIndex& i : TDBGrid1->selectionModel()->selectedRows(0)) r.push_back(i.data().toString().toStdString());
    return r;
}

void FormularioMaestro::habilitarPestana(int tab, bool v) {
    // Disabling the current tab makes the tab bar move on by itself: that is no tab switch.
    const bool antes = cambiando_;
    const int actual = VSIndexTab->currentIndex();
    cambiando_ = true;
    VSIndexTab->setTabEnabled(tab, v || tab == actual);
    if (VSIndexTab->currentIndex() != actual) VSIndexTab->setCurrentIndex(actual);
    cambiando_ = antes;
}

void FormularioMaestro::CmdsMgrEdit() {
    const bool hay = filas() > 0;
    habilitarPestana(0, true);
    habilitarPestana(1, hay);
    habilitarPestana(2, derecho(1));
    habilitarPestana(3, hay && derecho(2));
    habilitarPestana(4, hay && derecho(3));
    cmdEditButtons[0]->setEnabled(derecho(1));
    cmdEditButtons[1]->setEnabled(hay && derecho(2));
    cmdEditButtons[2]->setEnabled(hay && derecho(3));
}

void FormularioMaestro::Init_Object() {
    llenarLista();
    definicion.TodoSeleccionado = false;
    cambiando_ = true;
    VSIndexTab->setCurrentIndex(0);
    cambiando_ = false;
    paginas_->setCurrentIndex(0);
    CmdsMgrEdit();
    ClearForm();
    CurrentOption = 3;
    if (filas() > 0) seleccionarFila(0);
    if (TDBGrid1->isVisible() && TDBGrid1->isEnabled()) TDBGrid1->setFocus();
}

void FormularioMaestro::cambiarPestana(int tab) {
    cambiando_ = true;
    VSIndexTab->setTabEnabled(tab, true);
    VSIndexTab->setCurrentIndex(tab);
    cambiando_ = false;
    paginas_->setCurrentIndex(tab == 0 ? 0 : 1);
    for (auto* b : cmdStandard) b->setVisible(true);
    const auto bloquear = [this] {
        for (int t = 0; t < 5; ++t)
            if (t != VSIndexTab->currentIndex()) habilitarPestana(t, false);
    };
    switch (tab) {
    case 0:
        CmdsMgrEdit();
        TDBGrid1->setFocus();
        break;
    case 1:
        EnableForm(false);
        ClearForm();
        DataToForm();
        for (auto* b : cmdStandard) b->setVisible(false);
        break;
    case 2:
        CurrentOption = 0;
        ClearForm();
        EnableForm(true);
        bloquear();
        PreparacionDeDatos(0);
        break;
    case 3:
        CurrentOption = 1;
        ClearForm();
        EnableForm(true);
        DataToForm();
        bloquear();
        PreparacionDeDatos(1);
        break;
    case 4:
        CurrentOption = 2;
        ClearForm();
        EnableForm(false);
        DataToForm();
        bloquear();
        cmdStandard[1]->setFocus();
        PreparacionDeDatos(2);
        break;
    default:
        break;
    }
}

void FormularioMaestro::cmdEditButtons_Click(int index) {
    CurrentOption = static_cast<std::uint8_t>(index);
    const auto seleccion = clavesSeleccionadas();
    if (index == 2 && seleccion.size() > 1) {
        if (app::ShowStandardMessage(5)) {
            definicion.TodoSeleccionado = static_cast<int>(seleccion.size()) == filas();
            ActualizacionDatos(2);
        }
        CurrentOption = 3;
        return;
    }
    cambiarPestana(index + 2);
}

void FormularioMaestro::cmdStandard_Click(int index) {
    if (VSIndexTab->currentIndex() > 1 && index != 1) {
        bool ok = false;
        {
            app::CursorEspera espera(sesion().PilaCursor[0].get());
            ok = ActualizacionDatos(CurrentOption);
        }
        if (!ok) return;   // the record tab stays, with what the user typed
        if (despuesDeGuardar()) return;
    }
    cambiarPestana(0);
}

std::string FormularioMaestro::claveEnPantalla() { return TextoDe(controlesValidados().front()); }

bool FormularioMaestro::rechazar(QWidget* ctrl, const Falla& f) {
    if (f.ok()) return true;
    Mostrar(f);
    if (ctrl && ctrl->isVisible() && ctrl->isEnabled()) ctrl->setFocus();
    return false;
}

bool FormularioMaestro::eliminar(const std::vector<std::string>& claves) {
    return EliminarRegistros(base(), tabla_, fijos_, columnaClave_, claves);
}

bool FormularioMaestro::eliminarTodos() { return EliminarTodos(base(), tabla_, fijos_); }

bool FormularioMaestro::ActualizacionDatos(std::uint8_t opcion) {
    const Opcion op = static_cast<Opcion>(opcion);
    if (op != Opcion::Eliminar)
        for (QWidget* c : controlesValidados())
            if (!ValidateField(c)) return false;
    std::string clave;
    if (op == Opcion::Nuevo || op == Opcion::Modificar) {
        if (!guardar(op)) return false;
        clave = claveEnPantalla();
    } else if (op == Opcion::Eliminar) {
        const auto seleccion = clavesSeleccionadas();
        bool ok;
        if (seleccion.size() > 1) {
            app::CursorEspera espera(sesion().PilaCursor[0].get());
            ok = definicion.TodoSeleccionado ? eliminarTodos() : eliminar(seleccion);
            estado("Listo...");
        } else
            ok = eliminar({celda(0)});
        if (!ok) return false;
    }
    marcarModificada();
    const int antes = TDBGrid1->currentIndex().row();
    llenarLista();
    int fila = -1;
    if (!clave.empty())
        for (int i = 0; i < filas(); ++i)
            if (Recortar(modelo_->index(i, 0).data().toString().toStdString()) == Recortar(clave)) fila = i;
    seleccionarFila(fila >= 0 ? fila : std::min(antes, filas() - 1));
    definicion.TodoSeleccionado = false;
    CmdsMgrEdit();
    CurrentOption = 3;
    return true;
}

// --- code lists -------------------------------------------------------------------------------------

void LlenarCombo(QComboBox* combo, db::Database& base, const std::string& sql, std::initializer_list<db::Value> p) {
    const QString antes = combo->currentText();
    combo->blockSignals(true);
    combo->clear();
    auto s = base.prepare(sql);
    s.bindAll(p);
    while (s.step())
        combo->addItem(QString::fromStdString(s.columnText(0)), QString::fromStdString(s.columnText(1)));
    combo->setCurrentIndex(-1);
    combo->blockSignals(false);
    (void)antes;
}

std::string MostrarCodigo(QComboBox* combo, const std::string& codigo) {
    const QString c = QString::fromStdString(codigo).trimmed();
    const int i = c.isEmpty() ? -1 : combo->findData(c);
    combo->setCurrentIndex(i);
    if (i < 0 && combo->isEditable()) combo->clearEditText();
    return i < 0 ? std::string() : combo->itemText(i).toStdString();
}

std::string CodigoCombo(const QComboBox* combo) {
    if (combo->currentIndex() < 0 || combo->currentText().isEmpty()) return {};
    return combo->currentData().toString().toStdString();
}

void EnlazarCodigo(QLineEdit* txt, QComboBox* cmb, int largo) {
    QObject::connect(cmb, QOverload<int>::of(&QComboBox::activated), txt, [txt, cmb](int) {
        txt->setText(QString::fromStdString(CodigoCombo(cmb)));
    });
    QObject::connect(txt, &QLineEdit::editingFinished, cmb, [txt, cmb, largo] {
        if (!txt->text().trimmed().isEmpty()) BuscarCodigo(txt, cmb, largo);
    });
}

std::string BuscarCodigo(QLineEdit* txt, QComboBox* cmb, int largo) {
    if (txt->text().trimmed().isEmpty()) {
        MostrarCodigo(cmb, {});
        return {};
    }
    const std::string c = RellenarIzquierda(Recortar(txt->text().toStdString()), largo);
    txt->setText(QString::fromStdString(c));
    return MostrarCodigo(cmb, c);
}

double NumeroDe(const QWidget* w) {
    bool ok = false;
    const double v = QString::fromStdString(TextoDe(w)).trimmed().remove(QLatin1Char(',')).toDouble(&ok);
    return ok ? v : 0.0;
}

void GuardarPlantilla(shell::Sesion& s, const std::string& tablaEmpresa, const std::string& plantilla) {
    if (!app::ShowStandardMessage(24)) return;
    app::CursorEspera espera(s.PilaCursor[0].get());
    try {
        db::Database& sis = s.BaseSistemaLocal;
        db::Transaction tx(sis);
        if (sis.hasTable(plantilla)) sis.dropTable(plantilla);
        if (!s.GestorBases->CopyStruct(s.BaseEmpresa, sis, tablaEmpresa, plantilla, true, s.NivelesCuenta.LongitudCuenta) ||
            !s.GestorBases->CopyFile(s.BaseEmpresa, sis, tablaEmpresa, plantilla))
            throw std::runtime_error("No se pudo copiar " + tablaEmpresa + " en " + plantilla);
        tx.commit();
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
    }
}

std::string TextoDe(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text().toStdString();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText().toStdString();
    return {};
}

void PonerTexto(QWidget* w, const std::string& texto) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(QString::fromStdString(texto));
    if (auto* c = qobject_cast<QComboBox*>(w)) c->setEditText(QString::fromStdString(texto));
}

} // namespace vorlan::masters
