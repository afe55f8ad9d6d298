#include "Usuarios.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFont>
#include <QHeaderView>

#include "PaginasLista.h"
#include "common/Mensajes.h"
#include "db/text.h"
#include "listgrid/ConsultasListas.h"
#include "listgrid/clsTDBGridOLE6.h"
#include "ui_Usuarios.h"

namespace vorlan::app {

namespace text = db::text;
using usuarios::FilaDerecho;

namespace {
constexpr const char* kDisenoUsuarios = "Password.grx";
constexpr int kFilaDerechos = 81;
const char* const kTitulos[] = {"Opciones", "Acceso", "Adicionar", "Modificar", "Borrar", "Imprimir", "Configurar"};
} // namespace

// ---- rights grid ----------------------------------------------------------------------------------

void ModeloDerechos::setFilas(std::vector<FilaDerecho> filas) {
    beginResetModel();
    filas_ = std::move(filas);
    endResetModel();
}

int ModeloDerechos::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(filas_.size());
}

int ModeloDerechos::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 7; }

QVariant ModeloDerechos::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const FilaDerecho& f = filas_[static_cast<std::size_t>(index.row())];
    if (index.column() == 0) {
        const bool guion = f.Opciones.find('-') != std::string::npos;
        if (role == Qt::DisplayRole) return QString::fromStdString(f.Opciones);
        // Options whose text holds a hyphen stand out: bold blue on white.
        if (role == Qt::FontRole && guion) {
            QFont negrita;
            negrita.setBold(true);
            return negrita;
        }
        if (role == Qt::ForegroundRole && guion) return QColor(0, 0, 255);
        if (role == Qt::BackgroundRole && guion) return QColor(255, 255, 255);
        return {};
    }
    if (role == Qt::CheckStateRole)
        return f.derechos[static_cast<std::size_t>(index.column() - 1)] == 1 ? Qt::Checked : Qt::Unchecked;
    return {};
}

bool ModeloDerechos::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() == 0 || role != Qt::CheckStateRole || !(flags(index) & Qt::ItemIsEnabled) ||
        !(flags(index) & Qt::ItemIsUserCheckable))
        return false;
    filas_[static_cast<std::size_t>(index.row())].derechos[static_cast<std::size_t>(index.column() - 1)] =
        value.toInt() == Qt::Checked ? 1 : 0;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags ModeloDerechos::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() > 0 && editable_ &&
        usuarios::ColumnaEditable(filas_[static_cast<std::size_t>(index.row())].Modo, index.column() - 1))
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant ModeloDerechos::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 7)
        return QString::fromUtf8(kTitulos[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

// ---- window ---------------------------------------------------------------------------------------

Usuarios::Usuarios(shell::Sesion& s, Herramientas* h, shell::TablaVentanas* ventanas, std::string codigoAdministrador,
                   QWidget* parent)
    : QWidget(parent), s_(s), h_(h), ventanas_(ventanas), administrador_(std::move(codigoAdministrador)),
      ui_(std::make_unique<Ui::Usuarios>()) {
    ui_->setupUi(this);
    ui_->frmRegistro->setVisible(false);
    setProperty("IndependienteDelPeriodo", true);
    ui_->TDBGrid2->setModel(&derechos);
    ui_->TDBGrid2->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    ConectarBotonesLista(*this, ui_->VSIndexTab, s_, [this](int i) { pulsarEdicion(i); });
    connect(ui_->VSIndexTab, &QTabWidget::currentChanged, this,
            [this](int t) { UbicarPaginaRegistro(ui_->VSIndexTab, ui_->frmRegistro, t); });
    connect(ui_->txtPassword1, &QLineEdit::textEdited, this, [this](const QString& t) {
        claveEditada_ = true;
        if (t.trimmed().isEmpty()) ui_->txtPassword2->clear();
    });
    for (QWidget* w : {static_cast<QWidget*>(ui_->txtNombre), static_cast<QWidget*>(ui_->txtAbreviatura),
                       static_cast<QWidget*>(ui_->txtPassword2)})
        w->installEventFilter(this);

    if (s_.enlaces.CursorOcupado) s_.enlaces.CursorOcupado(true);
    if (s_.enlaces.MostrarEstado) s_.enlaces.MostrarEstado(1, 3);
    // Users without rights rows are kept: a save writes a user and his rights together, and a
    // user without options is one the administrator made so.
    GridManager = AbrirListaSistema(s_, h_, ventanas_, *this, ui_->TDBGrid1, ui_->VSIndexTab,
                                    {lista::Usuarios, "xCtbPas", "Abreviatura", "Abreviatura, Nombre", kDisenoUsuarios,
                                     kFilaDerechos},
                                    {{"Abreviatura", "Usuario", 90, ""}, {"Nombre", "Nombre", 240, ""}});
    CurrentOption = 3;
    if (s_.enlaces.CursorOcupado) s_.enlaces.CursorOcupado(false);
    if (s_.enlaces.MostrarEstado) s_.enlaces.MostrarEstado(1, 1);
}

Usuarios::~Usuarios() { GridManager.reset(); }

void Usuarios::closeEvent(QCloseEvent* e) {
    // The manager is released while the main window's tools still exist.
    GridManager.reset();
    QWidget::closeEvent(e);
}


std::string Usuarios::codigoActual() const { return ClaveFilaActual(GridManager.get()); }

bool Usuarios::esAdministrador(const std::string& codigo) const {
    return !administrador_.empty() && text::equalsNoCase(text::trim(codigo), text::trim(administrador_));
}

void Usuarios::ClearForm() {
    if (GridManager) GridManager->ClearForm();
    claveEditada_ = false;
    derechos.setFilas({});
}

void Usuarios::EnableForm(bool habilitar) {
    if (GridManager) GridManager->EnableForm(habilitar);
    derechos.setEditable(habilitar);
    ui_->TDBGrid2->setEnabled(habilitar);
}

void Usuarios::DataToForm() {
    const std::string codigo = codigoActual();
    try {
        ui_->txtAbreviatura->setText(QString::fromStdString(codigo));
        ui_->txtNombre->setText(QString::fromStdString(usuarios::NombreUsuario(s_.BaseSistema, codigo)));
        ui_->txtPassword1->clear();
        ui_->txtPassword2->clear();
        claveEditada_ = false;
        derechos.setFilas(usuarios::LeerDerechos(s_.BaseSistema, codigo));
        if (derechos.rowCount() > 0) ui_->TDBGrid2->setCurrentIndex(derechos.index(0, 0));
    } catch (const std::exception& e) {
        MsgRuntimeError(e.what());
    }
}

void Usuarios::PreparacionDeDatos(std::int16_t opcion) {
    if (opcion == 0) {
        ui_->txtAbreviatura->setEnabled(true);
        ui_->txtAbreviatura->setFocus();
        // A new user starts with the administrator's options, their Modo, Orden and rights.
        try {
            derechos.setFilas(usuarios::LeerDerechos(s_.BaseSistema, administrador_));
        } catch (const std::exception& e) {
            MsgRuntimeError(e.what());
        }
    } else if (opcion == 1) {
        ui_->txtAbreviatura->setEnabled(false);
        if (esAdministrador(codigoActual())) {
            EnableForm(false);
            ui_->txtPassword1->setEnabled(true);
            ui_->txtPassword2->setEnabled(true);
            ui_->txtPassword1->setFocus();
        } else {
            ui_->txtNombre->setFocus();
        }
    }
}

bool Usuarios::ValidateField(QWidget* control) {
    if (CurrentOption == 2 || !control) return true;
    bool valido = true;
    if (control == ui_->txtNombre || control == ui_->txtAbreviatura) {
        auto* e = static_cast<QLineEdit*>(control);
        if (e->text().trimmed().isEmpty()) {
            ShowStandardMessage(1);
            valido = false;
        } else if (control == ui_->txtAbreviatura && CurrentOption == 0 &&
                   usuarios::ExisteUsuario(s_.BaseSistema, e->text().toStdString())) {
            ShowStandardMessage(9);
            valido = false;
        }
    } else if (control == ui_->txtPassword1) {
        if (ui_->txtPassword1->text().trimmed().isEmpty()) ui_->txtPassword2->clear();
    } else if (control == ui_->txtPassword2) {
        const QString clave = ui_->txtPassword1->text();
        if (CurrentOption == 0 && clave.trimmed().isEmpty()) {
            MsgError("Ingrese el password del usuario.");
            control = ui_->txtPassword1;
            valido = false;
        } else if (ui_->txtPassword2->text().trimmed() != clave) {
            MsgError("El password reingresado no es válido");
            valido = false;
        }
    }
    if (!valido && control->isEnabled() && control->isVisible()) control->setFocus();
    return valido;
}

bool Usuarios::eventFilter(QObject* objeto, QEvent* evento) {
    if (SalidaRechazada(*this, CurrentOption, objeto, evento, [this](QWidget* w) { return ValidateField(w); })) return true;
    return QWidget::eventFilter(objeto, evento);
}

void Usuarios::pulsarEdicion(int indice) {
    if (indice == 2 && esAdministrador(codigoActual()) && GridManager->Grid()->SelBookmarks().empty()) return;
    CurrentOption = static_cast<std::int16_t>(indice);
    if (indice == 2 && !GridManager->Grid()->SelBookmarks().empty()) {
        if (ShowStandardMessage(5)) {
            std::int16_t op = 2;
            GrabarUsuario(op);
        }
        CurrentOption = 3;
        return;
    }
    ui_->VSIndexTab->setCurrentIndex(indice + 2);
}

bool Usuarios::GrabarRegistro() {
    std::int16_t op = CurrentOption;
    return GrabarUsuario(op);
}

void Usuarios::recargarLista() {
    GridManager->FillxArray(0);
    if (GridManager->Grid()) {
        GridManager->Grid()->ClearSelBookmarks();
        GridManager->Grid()->ReBind();
    }
}

bool Usuarios::GrabarUsuario(std::int16_t& opcion) {
    CurrentOption = opcion;
    return GrabarEdicion(*GridManager, opcion, CurrentOption, [&] {
        if (opcion == 0 || opcion == 1) {
            for (QWidget* w : {static_cast<QWidget*>(ui_->txtNombre), static_cast<QWidget*>(ui_->txtAbreviatura),
                               static_cast<QWidget*>(ui_->txtPassword2)})
                if (!ValidateField(w)) return false;
            usuarios::DatosUsuario d;
            d.Abreviatura = text::trim(ui_->txtAbreviatura->text().toStdString());
            d.Nombre = ui_->txtNombre->text().toStdString();
            if (opcion == 0 || claveEditada_) d.Clave = ui_->txtPassword1->text().toStdString();
            if (d.Clave && text::trim(*d.Clave).empty()) {
                MsgError("Ingrese el password del usuario.");
                ui_->txtPassword1->setFocus();
                return false;
            }
            // The administrator's options stay as they are: only his password changes here.
            const auto filas = esAdministrador(d.Abreviatura) ? usuarios::LeerDerechos(s_.BaseSistema, d.Abreviatura)
                                                              : derechos.filas();
            usuarios::GrabarUsuario(s_.BaseSistema, d, opcion == 0, filas, s_.UsuarioActual);
            std::int32_t fila = opcion == 0 ? -1 : GridManager->Grid()->Bookmark();
            GridManager->UpdateArray(opcion, fila,
                                     {db::Value(d.Abreviatura), db::Value(text::trim(d.Nombre)),
                                      db::Value(s_.UsuarioActual), db::Value(db::Date::today())});
        } else if (opcion == 2) {
            std::vector<std::string> codigos;
            const auto& sel = GridManager->Grid()->SelBookmarks();
            if (sel.empty()) {
                codigos.push_back(codigoActual());
            } else {
                codigos = ClavesMarcadas(*GridManager);
            }
            usuarios::EliminarUsuarios(s_.BaseSistema, codigos, administrador_);
            recargarLista();
        }
        return true;
    });
}

} // namespace vorlan::app
