#include "shell/startup/Seleccion.h"
#include "shell/startup/Dialogos.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "ConexionADO.h"
#include "clsCadenas.h"
#include "clsConexionADO.h"
#include "common/Ayuda.h"
#include "common/Formularios.h"
#include "common/Mensajes.h"
#include "db/text.h"
#include "mainwindow/Herramientas.h"
#include "shell/startup/EstadoSesion.h"
#include "shell/startup/Login.h"
#include "shell/startup/Menus.h"

namespace vorlan::shell {

namespace {
enum Columna { Codigo, Nombre, Path, Ruc, Niveles, INiveles, ENiveles, TipoPlan, NColumnas };

QStandardItem* celda(const db::Value& v) {
    auto* i = new QStandardItem(QString::fromStdString(v.isNull() ? std::string() : v.toText()));
    i->setData(v.isNull(), Qt::UserRole + 1);   // null marker
    return i;
}
} // namespace

Seleccion::Seleccion(Sesion& s, app::Herramientas& h, QWidget* parent)
    : QDialog(parent), s_(s), h_(h), modelo_(new QStandardItemModel(this)), orden_(new QSortFilterProxyModel(this)) {
    setObjectName(QStringLiteral("Seleccion"));
    setWindowTitle(QStringLiteral("Selección de Empresa"));
    resize(640, 360);
    TDBGrid1 = new QTableView(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    TDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDBGrid1->setAlternatingRowColors(true);
    TDBGrid1->setStyleSheet(QStringLiteral("alternate-background-color: rgb(255,255,192); background: white;"
                                           "selection-background-color: rgb(0,0,64); selection-color: white;"));
    modelo_->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Empresa"), QStringLiteral("Directorio")});
    orden_->setSourceModel(modelo_);
    orden_->setSortCaseSensitivity(Qt::CaseInsensitive);
    TDBGrid1->setModel(orden_);
    TDBGrid1->setSortingEnabled(true);
    auto* seleccionar = new QPushButton(QStringLiteral("&Seleccionar"), this);
    seleccionar->setDefault(true);
    auto* botones = new QDialogButtonBox(this);
    botones->addButton(seleccionar, QDialogButtonBox::AcceptRole);
    connect(seleccionar, &QPushButton::clicked, this, [this] {
        auto idx = TDBGrid1->currentIndex();
        if (idx.isValid()) Elegir(idx.row());
    });
    auto* ayuda = new QPushButton(QStringLiteral("A&yuda"), this);
    NombrarArreglo({seleccionar, ayuda}, "cmdStandard");
    ayuda->setAutoDefault(false);
    botones->addButton(ayuda, QDialogButtonBox::HelpRole);
    setProperty("HelpContextID", app::kAyudaSeleccion);
    connect(ayuda, &QPushButton::clicked, this, [this, seleccionar] {
        AbrirAyudaContexto(s_.AyudaHtml.get(), app::kAyudaSeleccion);
        seleccionar->setFocus();
    });
    connect(TDBGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { Elegir(i.row()); });
    auto* v = new QVBoxLayout(this);
    v->addWidget(TDBGrid1);
    v->addWidget(botones);

    try {
        auto& ayudante = *s_.AyudantesADO[kConexionEmpresa];
        ayudante.CerrarConexion();
        if (!ayudante.AbrirConexion(s_.UsuarioActual, s_.ClaveBase, s_.UnidadDatos / s_.RutaSistemaSinUnidad.filename())) {
            cerrar_ = true;
            return;
        }
        auto& base = ayudante.Conexion().database();
        auto st = base.prepare("SELECT Codigo, Nombre, Path, RUC, Niveles, INiveles, ENiveles, Tipo_Plan FROM xCtbEmp "
                               "ORDER BY Nombre");
        while (st.step()) {
            QList<QStandardItem*> fila;
            for (int c = 0; c < NColumnas; ++c) fila.push_back(celda(st.column(c)));
            modelo_->appendRow(fila);
        }
        for (int c = Ruc; c < NColumnas; ++c) TDBGrid1->hideColumn(c);
        TDBGrid1->horizontalHeader()->setSectionResizeMode(Nombre, QHeaderView::Stretch);
        TDBGrid1->sortByColumn(Nombre, Qt::AscendingOrder);
        if (modelo_->rowCount() > 0) TDBGrid1->selectRow(0);
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
        cerrar_ = true;
    }
    PrepararDialogo(this);
}

Seleccion::~Seleccion() = default;

int Seleccion::filas() const { return orden_->rowCount(); }

int Seleccion::filaDe(const std::string& codigo) const {
    for (int r = 0; r < orden_->rowCount(); ++r)
        if (db::text::trim(orden_->index(r, Codigo).data().toString().toStdString()) == db::text::trim(codigo)) return r;
    return -1;
}

void Seleccion::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (cerrar_) QTimer::singleShot(0, this, &QDialog::reject);
}

bool Seleccion::Elegir(int fila) {
    if (app::CursorOcupadoVisible()) return false;
    if (fila < 0 || fila >= orden_->rowCount()) return false;
    auto valor = [&](int c) { return orden_->index(fila, c).data().toString().toStdString(); };
    auto esNulo = [&](int c) { return orden_->index(fila, c).data(Qt::UserRole + 1).toBool(); };
    // A company needs its code, folder, levels and plan kind.
    for (int c : {Codigo, Path, Niveles, TipoPlan}) {
        if (esNulo(c) || db::text::trim(valor(c)).empty()) {
            app::ShowStandardMessage(1);
            return false;
        }
    }
    // The plan kind must be a 16-bit number; anything else counts as a missing value, before
    // anything of the session changes.
    int tipoPlan = 0;
    try {
        std::size_t usados = 0;
        const std::string t = db::text::trim(valor(TipoPlan));
        tipoPlan = std::stoi(t, &usados);
        if (usados != t.size() || tipoPlan < INT16_MIN || tipoPlan > INT16_MAX) throw std::out_of_range(t);
    } catch (const std::exception&) {
        app::ShowStandardMessage(1);
        return false;
    }
    NivelesEmpresa niveles;
    try {
        niveles = NivelesEmpresa::Desde(db::text::trim(valor(Niveles)), db::text::trim(valor(INiveles)),
                                        db::text::trim(valor(ENiveles)));
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
        return false;
    }
    app::CursorEspera cursor(s_.PilaCursor[0].get());
    MostrarEstado(s_, h_, 1, 2);
    ConfigurarMenus(s_, h_, false);
    s_.CodigoEmpresa = valor(Codigo);
    s_.NombreEmpresa = db::text::trim(valor(Nombre));
    s_.RucEmpresa = "RUC:" + valor(Ruc);
    s_.CarpetaDatos = db::text::trim(valor(Path));
    s_.NivelesCuenta = std::move(niveles);
    s_.TipoPlan = static_cast<std::int16_t>(tipoPlan);
    MostrarEstado(s_, h_, 2, 2);
    MostrarEstado(s_, h_, 3, 1);
    MostrarEstado(s_, h_, 4, 1);
    MostrarEstado(s_, h_, 3, 3);
    MostrarEstado(s_, h_, 1, 1);
    h_.setEnabled("prMes", true);
    accept();
    return true;
}

void Seleccion::done(int r) {
    h_.setEnabled("prCreaEmp", TieneDerecho(s_, 1, 0));
    QDialog::done(r);
}

} // namespace vorlan::shell
