#include "Empresas.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIntValidator>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSettings>

#include "PaginasLista.h"
#include "Papelera.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "clsCadenas.h"
#include "common/FiltroTeclas.h"
#include "common/Formularios.h"
#include "common/Mensajes.h"
#include "common/clsConexionADO.h"
#include "db/text.h"
#include "listgrid/ConsultasListas.h"
#include "listgrid/clsTDBGridOLE6.h"
#include "host/Herramientas.h"
#include "shell/startup/Directorios.h"
#include "cRUCAduana.h"
#include "clsVorlanWeb.h"
#include "Reglas.h"
#include "ui_Empresas.h"

namespace vorlan::app {

namespace fs = std::filesystem;
using empresas::DatosEmpresa;
using empresas::Niveles7;
namespace text = db::text;

namespace {

constexpr const char* kDisenoEmpresas = "Empresa.grx";
constexpr const char* kTituloCarpeta = "Seleccione el Directorio para las Bases de Datos Vorlan";

Niveles7 textos(const std::array<QLineEdit*, 7>& boxes) {
    Niveles7 r;
    for (std::size_t i = 0; i < 7; ++i) r[i] = boxes[i]->text().toStdString();
    return r;
}

void mostrarTextos(const std::array<QLineEdit*, 7>& boxes, const Niveles7& t) {
    for (std::size_t i = 0; i < 7; ++i) boxes[i]->setText(QString::fromStdString(t[i]));
}

void mostrarEtiquetas(const std::array<QLineEdit*, 7>& boxes, QLabel* mascara, QLabel* longitud) {
    const Niveles7 t = textos(boxes);
    const std::string cadena = empresas::CadenaNiveles(t);
    mascara->clear();
    longitud->clear();
    if (cadena.empty()) return;
    mascara->setText(QString::fromStdString(common::clsCadenas::MascaraCuenta(cadena)));
    longitud->setText(QString::number(empresas::LongitudNiveles(t)));
}

} // namespace

Empresas::Empresas(shell::Sesion& s, Herramientas* h, shell::TablaVentanas* ventanas, QSettings* settings,
                   QWidget* parent)
    : QWidget(parent), s_(s), h_(h), ventanas_(ventanas), settings_(settings), ui_(std::make_unique<Ui::Empresas>()) {
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose, false);
    for (int i = 0; i < 7; ++i) {
        const auto k = static_cast<std::size_t>(i);
        txtNivel[k] = findChild<QLineEdit*>(QStringLiteral("txtNivel_%1").arg(i));
        txtINivel[k] = findChild<QLineEdit*>(QStringLiteral("txtINivel_%1").arg(i));
        txtENivel[k] = findChild<QLineEdit*>(QStringLiteral("txtENivel_%1").arg(i));
        for (QLineEdit* e : {txtNivel[k], txtINivel[k], txtENivel[k]}) {
            e->setValidator(new QIntValidator(0, 4, e));
            e->installEventFilter(this);
        }
        connect(txtNivel[k], &QLineEdit::textChanged, this, [this] { MostrarNivelesCuenta(); });
        connect(txtINivel[k], &QLineEdit::textChanged, this, [this] { MostrarNivelesIngreso(); });
        connect(txtENivel[k], &QLineEdit::textChanged, this, [this] { MostrarNivelesEgreso(); });
    }
    opEnLinea = {ui_->opEnLinea_0, ui_->opEnLinea_1};
    ui_->frmRegistro->setVisible(false);
    setProperty("IndependienteDelPeriodo", true);

    hayInternet = [] { return masters::HayInternet(); };
    consultarContribuyente = [this](const std::string& ruc, std::string& nombre) {
        if (!settings_) return false;
        masters::DatosContribuyente datos;
        datos[0] = nombre;
        const bool ok = masters::ConsultarContribuyente(datos, ruc, *settings_);
        if (ok) nombre = datos[0];
        return ok;
    };

    // Keys: Enter in the code box validates it and moves on; the code box and the options take
    // the upper-case key filter; the boxes validated on leaving keep the focus while invalid.
    InstalarFiltroTecla(ui_->txtCodigo, {common::filtro::Mayusculas});
    // The R.U.C. is eleven digits: nothing else is typed or pasted into its box.
    ui_->txtRuc->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,11}")), ui_->txtRuc));
    for (QRadioButton* o : opEnLinea) InstalarFiltroTecla(o, {common::filtro::Mayusculas});
    for (QWidget* w : {static_cast<QWidget*>(ui_->txtCodigo), static_cast<QWidget*>(ui_->txtRuc),
                       static_cast<QWidget*>(ui_->txtDirectorio)})
        w->installEventFilter(this);
    ConectarBotonesLista(*this, ui_->VSIndexTab, s_, [this](int i) { pulsarEdicion(i); });
    connect(ui_->cmdAuxiliar, &QAbstractButton::clicked, this, [this] { BuscarRuc(); });
    connect(ui_->cmdExaminar, &QAbstractButton::clicked, this, [this] { ExaminarCarpetaDatos(); });
    connect(ui_->VSIndexTab, &QTabWidget::currentChanged, this, [this](int t) { ubicarRegistro(t); });

    // Opening ends the work on the open company.
    if (s_.enlaces.CursorOcupado) s_.enlaces.CursorOcupado(true);
    if (s_.enlaces.MostrarEstado) {
        s_.enlaces.MostrarEstado(1, 2);
        s_.enlaces.MostrarEstado(3, 1);
    }
    if (s_.enlaces.ConfigurarMenus) s_.enlaces.ConfigurarMenus(false);
    const bool empresaAbierta = s_.BaseEmpresa.isOpen();
    const std::string cerrada = text::trim(text::trim(s_.CodigoEmpresa) + " " + text::trim(s_.NombreEmpresa));
    s_.NombreEmpresa = "Vorlan Vers. " + version();
    s_.CodigoEmpresa.clear();
    if (s_.enlaces.MostrarEstado) {
        s_.enlaces.MostrarEstado(2, 2);
        s_.enlaces.MostrarEstado(4, 1);
    }
    if (s_.BaseEmpresa.isOpen()) s_.BaseEmpresa.close();
    if (s_.AyudantesADO[shell::kConexionEmpresa]) s_.AyudantesADO[shell::kConexionEmpresa]->CerrarConexion();

    GridManager = AbrirListaSistema(
        s_, h_, ventanas_, *this, ui_->TDBGrid1, ui_->VSIndexTab,
        {lista::Empresas, s_.TablaEmpresas, "Codigo", "Codigo, Nombre, RUC, Path", kDisenoEmpresas, 1},
        {{"Codigo", "Código", 100, ""}, {"Nombre", "Nombre", 260, ""}, {"RUC", "RUC", 100, ""}, {"Path", "Directorio", 240, ""}});
    if (GridManager && GridManager->lRegistros > 0 && ui_->TDBGrid1->Bookmark() < 0) ui_->TDBGrid1->setBookmark(0);
    if (s_.enlaces.MostrarEstado) s_.enlaces.MostrarEstado(1, 1);
    if (s_.enlaces.CursorOcupado) s_.enlaces.CursorOcupado(false);
    // The company that was open is closed while the registry is kept: the user is told, so that
    // closing the window does not find it gone without a word.
    if (empresaAbierta)
        MsgInformation("Se cerró la empresa " + cerrada +
                       ": el archivo de empresas se trabaja sin empresa abierta.\n"
                       "Al terminar, elija la empresa en Archivo - Seleccionar una Empresa (F2).");
}

Empresas::~Empresas() { descargar(); }


std::string Empresas::version() const {
    const std::string v = QCoreApplication::applicationVersion().toStdString();
    return v.empty() ? std::string("2.0.0") : v;
}

shell::LlaveInstalacion Empresas::llave() const { return shell::llaveInstalacion(s_.CarpetaInstalacion); }

void Empresas::ubicarRegistro(int tab) { UbicarPaginaRegistro(ui_->VSIndexTab, ui_->frmRegistro, tab); }

std::string Empresas::codigoActual() const { return ClaveFilaActual(GridManager.get()); }

// ---- the host interface ---------------------------------------------------------------------------

void Empresas::ClearForm() {
    if (GridManager) GridManager->ClearForm();
    if (CurrentOption == 0) {
        mostrarTextos(txtNivel, {"2", "1", "1", "1", "2", "", ""});
        mostrarTextos(txtINivel, {"2", "1", "", "", "", "", ""});
        mostrarTextos(txtENivel, {"2", "1", "", "", "", "", ""});
    }
    mostrarNiveles();
}

void Empresas::EnableForm(bool habilitar) {
    if (GridManager) GridManager->EnableForm(habilitar);
    ui_->cmdExaminar->setEnabled(habilitar);
}

void Empresas::DataToForm() {
    // A record page shows a company: with none current, the first one of the list.
    if (codigoActual().empty() && GridManager && GridManager->lRegistros > 0 && GridManager->Grid())
        GridManager->Grid()->setBookmark(0);
    DatosEmpresa d;
    try {
        if (!empresas::LeerRegistroEmpresa(s_.BaseSistema, codigoActual(), d, llave())) return;
    } catch (const std::exception& e) {
        MsgRuntimeError(e.what());
        return;
    }
    MostrarDatos(d);
}

void Empresas::PreparacionDeDatos(std::int16_t opcion) {
    switch (opcion) {
    case 0:
        codigoCabecera_.clear();
        ui_->txtDirectorio->setText(QString::fromStdString(
            s_.UnidadDatos.empty() ? (s_.UnidadPrograma / "Vorlan" / "VORLAN20" / "Database Files").string()
                                   : s_.UnidadDatos.string()));
        ui_->txtCodigo->setEnabled(true);
        ui_->txtCodigo->setFocus();
        break;
    case 1:
        mostrarNiveles();
        if (GridManager) GridManager->EnableForm(false);
        for (QWidget* w : std::initializer_list<QWidget*>{ui_->cmdExaminar, ui_->txtNombre, ui_->txtRuc, ui_->txtDirectorio,
                                                          opEnLinea[0], opEnLinea[1], ui_->txtUser, ui_->txtPsw})
            w->setEnabled(true);
        ui_->txtNombre->setFocus();
        break;
    case 2:
        mostrarNiveles();
        ui_->txtCodigo->setEnabled(false);
        break;
    default: break;
    }
}

DatosEmpresa Empresas::Datos() const {
    DatosEmpresa d;
    d.codigo = ui_->txtCodigo->text().toStdString();
    d.nombre = ui_->txtNombre->text().toStdString();
    d.ruc = ui_->txtRuc->text().toStdString();
    d.directorio = ui_->txtDirectorio->text().toStdString();
    d.nivel = textos(txtNivel);
    d.inivel = textos(txtINivel);
    d.enivel = textos(txtENivel);
    d.enLinea = opEnLinea[0]->isChecked();
    d.enRER = ui_->chkRER->isChecked();
    d.usuarioPortal = ui_->txtUser->text().toStdString();
    d.clavePortal = ui_->txtPsw->text().toStdString();
    return d;
}

void Empresas::MostrarDatos(const DatosEmpresa& d) {
    ui_->txtCodigo->setText(QString::fromStdString(d.codigo));
    ui_->txtNombre->setText(QString::fromStdString(d.nombre));
    ui_->txtRuc->setText(QString::fromStdString(d.ruc));
    ui_->txtDirectorio->setText(QString::fromStdString(d.directorio));
    mostrarTextos(txtNivel, d.nivel);
    mostrarTextos(txtINivel, d.inivel);
    mostrarTextos(txtENivel, d.enivel);
    opEnLinea[d.enLinea ? 0 : 1]->setChecked(true);
    ui_->chkRER->setChecked(d.enRER);
    ui_->txtUser->setText(QString::fromStdString(d.usuarioPortal));
    ui_->txtPsw->setText(QString::fromStdString(d.clavePortal));
}

void Empresas::MostrarNivelesCuenta() { mostrarEtiquetas(txtNivel, ui_->Label7, ui_->Label11); }
void Empresas::MostrarNivelesIngreso() { mostrarEtiquetas(txtINivel, ui_->Label1, ui_->Label2); }
void Empresas::MostrarNivelesEgreso() { mostrarEtiquetas(txtENivel, ui_->Label4, ui_->Label3); }

void Empresas::mostrarNiveles() {
    MostrarNivelesCuenta();
    MostrarNivelesIngreso();
    MostrarNivelesEgreso();
}

// ---- checks ---------------------------------------------------------------------------------------

bool Empresas::chequearGrupo(std::array<QLineEdit*, 7>& boxes, const char* faltan) {
    const Niveles7 t = textos(boxes);
    switch (empresas::ChequearNiveles(t)) {
    case empresas::ChequeoNiveles::Vacio:
        MsgError(faltan);
        boxes[0]->setText(QStringLiteral("2"));
        return true;
    case empresas::ChequeoNiveles::Largo:
        MsgError("Longitud de Cuenta " + std::to_string(empresas::LongitudNiveles(t)) +
                 " dígitos.\nCorregir, no debe ser mayor a 12 digitos.");
        return false;
    default: return true;
    }
}

bool Empresas::CheckNivelCta() { return chequearGrupo(txtNivel, "Se requieren Niveles de Cuenta."); }
bool Empresas::CheckNivelIngreso() { return chequearGrupo(txtINivel, "Se requieren Niveles de Ingreso."); }
bool Empresas::CheckNivelEgreso() { return chequearGrupo(txtENivel, "Se requieren Niveles de Egreso."); }

bool Empresas::ValidateField(QWidget* control) {
    if (CurrentOption == 2 || !control) return true;
    auto vacio = [](QLineEdit* e) { return e->text().trimmed().isEmpty(); };
    bool valido = true;
    if (control == ui_->txtCodigo) {
        if (vacio(ui_->txtCodigo)) {
            ShowStandardMessage(1);
            valido = false;
        } else {
            const std::string codigo = ui_->txtCodigo->text().toStdString();
            plugins::Archivodb gestor;
            const db::Value hallado =
                gestor.DAOExecuteReturn(s_.BaseSistema, "SELECT Codigo FROM xCtbEmp WHERE Codigo = ?", db::Value(""), {codigo});
            if (!text::trim(hallado.toText()).empty() && CurrentOption == 0) {
                ShowStandardMessage(9);
                valido = false;
            } else if (CurrentOption == 0 && text::trim(codigo) != codigoCabecera_) {
                // A company whose databases are already in the shared folder takes their header,
                // once for the code entered: the save does not read it over what was typed since.
                codigoCabecera_ = text::trim(codigo);
                DatosEmpresa d = Datos();
                try {
                    if (empresas::CargarCabeceraDesdeBase(s_.UnidadDatos, d, gestor, s_.ClaveBase, llave())) MostrarDatos(d);
                } catch (const std::exception&) {
                }
            }
        }
    } else if (control == ui_->txtRuc) {
        const std::string ruc = text::trim(ui_->txtRuc->text().toStdString());
        if (ruc.size() == 11 && !masters::IsValidRUC(ruc)) {
            MsgError("Código RUC errado...");
            valido = false;
        }
    } else if (control == ui_->txtNombre || control == ui_->txtDirectorio) {
        if (vacio(static_cast<QLineEdit*>(control))) {
            ShowStandardMessage(1);
            valido = false;
        }
    } else {
        for (std::size_t i = 0; i < 7; ++i) {
            if (control == txtNivel[i]) return CheckNivelCta();
            if (control == txtINivel[i]) return CheckNivelIngreso();
            if (control == txtENivel[i]) return CheckNivelEgreso();
        }
    }
    if (!valido) EnfocarRechazada(control);
    return valido;
}

bool Empresas::eventFilter(QObject* objeto, QEvent* evento) {
    auto* w = qobject_cast<QWidget*>(objeto);
    if (w && w == ui_->txtCodigo && evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !ui_->txtCodigo->text().isEmpty()) {
            ValidateField(ui_->txtCodigo);
            focusNextChild();
            return true;
        }
    }
    // The boxes validated when the focus leaves them keep it while their value is refused.
    if (w != ui_->txtCodigo &&
        SalidaRechazada(*this, CurrentOption, objeto, evento, [this](QWidget* c) { return ValidateField(c); }))
        return true;
    return QWidget::eventFilter(objeto, evento);
}

// ---- buttons --------------------------------------------------------------------------------------

void Empresas::pulsarEdicion(int indice) {
    CurrentOption = static_cast<std::int16_t>(indice);
    const bool seleccion = GridManager && GridManager->Grid() && !GridManager->Grid()->SelBookmarks().empty();
    if (seleccion || indice != 2) {
        ui_->VSIndexTab->setCurrentIndex(indice + 2);
        return;
    }
    if (ShowStandardMessage(5)) {
        std::int16_t op = CurrentOption;
        GrabarEmpresa(op);
    }
    CurrentOption = 3;
}

bool Empresas::GrabarRegistro() {
    std::int16_t op = CurrentOption;
    return GrabarEmpresa(op);
}

bool Empresas::GrabarEmpresa(std::int16_t& opcion) {
    CurrentOption = opcion;
    QWidget* orden[] = {ui_->txtCodigo, ui_->txtNombre, ui_->txtRuc, ui_->txtDirectorio};
    for (QWidget* w : orden)
        if (!ValidateField(w)) return false;
    for (auto* grupo : {&txtNivel, &txtINivel, &txtENivel})
        for (QLineEdit* e : *grupo)
            if (!ValidateField(e)) return false;

    return GrabarEdicion(*GridManager, opcion, CurrentOption, [&] {
        if (opcion == 0 || opcion == 1) {
            const DatosEmpresa d = Datos();
            const shell::LlaveInstalacion k = llave();
            empresas::GrabarRegistroEmpresa(s_.BaseSistema, d, opcion == 0, {s_.UsuarioActual, version()}, k);
            std::int32_t fila = opcion == 0 ? -1 : (GridManager->Grid() ? GridManager->Grid()->Bookmark() : -1);
            GridManager->UpdateArray(opcion, fila,
                                     {db::Value(d.codigo), db::Value(text::trim(d.nombre)), db::Value(d.ruc),
                                      db::Value(d.directorio), db::Value(s_.UsuarioActual), db::Value(db::Date::today())});
            plugins::Archivodb gestor;
            const auto fallidas = empresas::ActualizarCabeceraEnBases(d, gestor, s_.ClaveBase, k);
            if (!fallidas.empty()) {
                std::string t = "No se actualizó la cabecera de la empresa en:";
                for (const auto& f : fallidas) t += "\n  " + f;
                MsgWarning(t);
            }
        } else if (opcion == 2) {
            grid::TDBGrid* g = GridManager->Grid();
            const bool seleccion = g && !g->SelBookmarks().empty();
            if (!seleccion) {
                std::int32_t fila = g ? g->Bookmark() : -1;
                if (fila >= 0 && fila < GridManager->DataArray->Count(1)) {
                    const std::string codigo = GridManager->DataArray->Value(fila, 0).toText();
                    const std::string carpeta = GridManager->DataArray->Value(fila, 3).toText();
                    const auto bases = empresas::BasesDeEmpresa(text::trim(carpeta), text::trim(codigo));
                    if (!bases.empty() && MsgQuestion("¿ Desea eliminar la base de datos de la Empresa ?")) {
                        const auto r = empresas::MoverAPapelera(bases);
                        if (!r.fallidos.empty()) {
                            std::string t = "No se enviaron a la papelera:";
                            for (const auto& f : r.fallidos) t += "\n  " + f;
                            MsgError(t);
                        }
                    }
                    GridManager->EraseRowDataArray(fila, true);
                }
            } else {
                if (s_.enlaces.CursorOcupado) s_.enlaces.CursorOcupado(true);
                if (DefinicionListas[lista::Empresas].ModoSeleccion == -1) {
                    empresas::EliminarRegistroEmpresas(s_.BaseSistema, {}, true);
                    GridManager->EraseAllDataArray();
                } else {
                    empresas::EliminarRegistroEmpresas(s_.BaseSistema, ClavesMarcadas(*GridManager));
                    GridManager->DeleteInRowDataArraySelected(false);
                    if (g) g->ClearSelBookmarks();
                }
                if (s_.enlaces.MostrarEstado) s_.enlaces.MostrarEstado(1, 1);
                if (s_.enlaces.CursorOcupado) s_.enlaces.CursorOcupado(false);
            }
        }
        return true;
    });
}

// ---- data folder and look-up ----------------------------------------------------------------------

void Empresas::ExaminarCarpetaDatos() {
    // The choice starts in the folder typed in the box.
    const std::string carpeta = shell::BrowseForFolder(kTituloCarpeta, ui_->txtDirectorio->text().toStdString());
    // A cancelled dialog changes nothing.
    if (carpeta.empty()) return;
    ui_->txtDirectorio->setText(QString::fromStdString(carpeta));
    const int fila = GridManager && GridManager->Grid() ? GridManager->Grid()->Bookmark() : -1;
    DatosEmpresa d = Datos();
    try {
        plugins::Archivodb gestor;
        if (empresas::CargarCabeceraDesdeBase(carpeta, d, gestor, s_.ClaveBase, llave())) MostrarDatos(d);
    } catch (const std::exception&) {
    }
    if (ui_->txtNombre->isVisible()) ui_->txtNombre->setFocus();
    QApplication::processEvents();
    LoadFilesVorlan(carpeta, ui_->txtCodigo->text().toStdString());
    if (fila > 0 && GridManager->Grid() && fila < GridManager->DataArray->Count(1)) GridManager->Grid()->setBookmark(fila);
}

void Empresas::LoadFilesVorlan(const fs::path& carpeta, const std::string& codigoMostrado) {
    if (s_.enlaces.CursorOcupado) s_.enlaces.CursorOcupado(true);
    empresas::ResultadoExploracion r;
    try {
        r = empresas::LoadFilesVorlan(
            carpeta, s_.BaseSistema, codigoMostrado, s_.ClaveBase,
            [this](const std::string& codigo, const std::string& nombre, const fs::path& archivo) {
                if (s_.enlaces.CursorOcupado) s_.enlaces.CursorOcupado(false);
                const bool si = MsgQuestion("La empresa " + codigo + " " + text::trim(nombre) +
                                            " ya está registrada.\n¿ Desea reemplazar su registro con los datos de " +
                                            archivo.filename().string() + " ?");
                if (s_.enlaces.CursorOcupado) s_.enlaces.CursorOcupado(true);
                return si;
            });
    } catch (const std::exception& e) {
        MsgRuntimeError(e.what());
    }
    if (GridManager) {
        GridManager->FillxArray(0);
        if (GridManager->Grid()) GridManager->Grid()->ReBind();
        GridManager->CmdsMgrEdit();
    }
    if (s_.enlaces.CursorOcupado) s_.enlaces.CursorOcupado(false);
    if (const std::string informe = empresas::InformeExploracion(r); !informe.empty()) MsgWarning(informe);
}

void Empresas::BuscarRuc() {
    if (!hayInternet || !hayInternet()) return;
    const std::string codigo = text::trim(ui_->txtCodigo->text().toStdString());
    if (ui_->txtRuc->text().trimmed().isEmpty() && masters::IsValidRUC(codigo))
        ui_->txtRuc->setText(QString::fromStdString(codigo));
    if (!ValidateField(ui_->txtRuc)) return;
    // A look-up that fails, or finds no name, keeps what the user typed.
    std::string nombre = ui_->txtNombre->text().toStdString();
    if (consultarContribuyente && consultarContribuyente(ui_->txtRuc->text().toStdString(), nombre) &&
        !text::trim(nombre).empty())
        ui_->txtNombre->setText(QString::fromStdString(text::left(nombre, 50)));
}

// ---- closing --------------------------------------------------------------------------------------

void Empresas::closeEvent(QCloseEvent* e) {
    descargar();
    QWidget::closeEvent(e);
}

void Empresas::descargar() {
    if (descargada_) return;
    descargada_ = true;
    std::int64_t empresas = 0;
    try {
        empresas = s_.BaseSistema.isOpen() ? s_.BaseSistema.scalar("SELECT count(*) FROM xCtbEmp")->toInt() : 0;
    } catch (const std::exception&) {
    }
    GridManager.reset();
    if (settings_) settings_->setValue(QStringLiteral("ApVorlan28/C5DB"), ui_->txtDirectorio->text());
    if (h_) {
        // The commands of an open company stay as its opening left them: a company chosen while
        // this window was open is worked in its period once the window closes.
        if (!s_.BaseEmpresa.isOpen())
            for (const char* k : {"arClose", "prMes", "barMes", "CambiodeAño", "utIndex", "utCierre", "Backup", "arCloseAll",
                                  "UtDifdeCambio", "Depreciacion", "CopiarDB", "ImportarHojaExcel"})
                h_->setEnabled(k, false);
        h_->setEnabled("Restore", true);
        h_->setEnabled("prEmpresa", empresas > 0);
    }
}

} // namespace vorlan::app
