/*
 * Lists the companies of xCtbEmp in a grid and turns the chosen row into the session's company.
 * The constructor builds the window, reopens the company connection and loads the rows; a failure
 * there only sets cerrar_, and showEvent then closes the dialog. The button, a double-click and
 * Enter all lead to Elegir, which checks the row before it touches the session and then accepts.
 * Accepting and rejecting both pass through done, which sets the company-creation command by the
 * user's right.
 */
#include "shell/startup/Seleccion.h"
#include "shell/startup/Dialogos.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "ConexionADO.h"
#include "clsCadenas.h"
#include "clsConexionADO.h"
#include "common/Ayuda.h"
#include "common/Formularios.h"
#include "common/Mensajes.h"
#include "db/text.h"
#include "host/Herramientas.h"
#include "shell/startup/EstadoSesion.h"
#include "shell/startup/Login.h"
#include "shell/startup/Menus.h"

namespace vorlan::shell {

namespace {
// Column positions shared by the grid layout, the SELECT and the reads by index, so the three must
// keep the same order. NColumnas stays last because it serves as the count.
enum Columna { Codigo, Nombre, Path, Ruc, Niveles, INiveles, ENiveles, TipoPlan, NColumnas };
} // namespace

Seleccion::Seleccion(Sesion& s, app::Herramientas& h, QWidget* parent) : QDialog(parent), s_(s), h_(h) {
    setObjectName(QStringLiteral("Seleccion"));
    setWindowTitle(QStringLiteral("Selección de Empresa"));
    resize(640, 360);
    auto* marco = new QGroupBox(QStringLiteral("Archivo de Empresas"), this);
    grid_ = new grid::TDBGrid(marco);
    grid_->setObjectName(QStringLiteral("TDBGrid1"));
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid::Diseno diseno{"Default",
                        {{"Codigo", "Código", 110, "", "", true},
                         {"Nombre", "Empresa", 300, "", "", true},
                         {"Path", "Directorio", 200, "", "", true}}};
    // These columns complete the layout so that its positions match the SELECT; Elegir reads their
    // values from the array.
    for (const char* oculta : {"RUC", "Niveles", "INiveles", "ENiveles", "Tipo_Plan"})
        diseno.Columnas.push_back({oculta, oculta, 0, "N", "", false});
    grid_->ApplyLayout(diseno);
    grid_->modelo().setColoresEstandar(true);
    (new QVBoxLayout(marco))->addWidget(grid_);
    auto* seleccionar = new QPushButton(QStringLiteral("&Seleccionar"), this);
    seleccionar->setDefault(true);
    auto* botones = new QDialogButtonBox(this);
    botones->addButton(seleccionar, QDialogButtonBox::AcceptRole);
    connect(seleccionar, &QPushButton::clicked, this, [this] {
        if (grid_->Bookmark() >= 0) Elegir(grid_->Bookmark());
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
    // The bookmark goes in unchecked because Elegir itself refuses a row out of range.
    connect(grid_, &grid::TDBGrid::DblClick, this, [this] { Elegir(grid_->Bookmark()); });
    connect(grid_, &grid::TDBGrid::HeadClick, this, [this](int c) { app::OrdenarGrillaPorColumna(*grid_, c, iSortField_); });
    // Enter in the list chooses the company under the cursor, as the default button does.
    connect(grid_, &grid::TDBGrid::KeyPress, this, [this](int c) {
        // 13 is the Enter key; the return keeps it out of the text search below.
        if (c == 13) {
            if (grid_->Bookmark() >= 0) Elegir(grid_->Bookmark());
            return;
        }
        app::BuscarEnGrilla(*this, c);
    });
    auto* v = new QVBoxLayout(this);
    v->addWidget(marco);
    v->addWidget(botones);

    try {
        auto& ayudante = *s_.AyudantesADO[kConexionEmpresa];
        ayudante.CerrarConexion();
        // Only the last folder of the system path is used, placed under the data drive. The
        // constructor cannot close the dialog itself, so a refused connection leaves the mark for
        // showEvent.
        if (!ayudante.AbrirConexion(s_.UsuarioActual, s_.ClaveBase, s_.UnidadDatos / s_.RutaSistemaSinUnidad.filename())) {
            cerrar_ = true;
            return;
        }
        auto& base = ayudante.Conexion().database();
        auto st = base.prepare("SELECT Codigo, Nombre, Path, RUC, Niveles, INiveles, ENiveles, Tipo_Plan FROM xCtbEmp "
                               "ORDER BY Nombre");
        std::vector<grid::XArrayDB::Fila> filas;
        while (st.step()) {
            grid::XArrayDB::Fila fila;
            for (int c = 0; c < NColumnas; ++c) fila.push_back(st.column(c));
            filas.push_back(std::move(fila));
        }
        auto arreglo = std::make_shared<grid::XArrayDB>();
        arreglo->LoadRows(std::move(filas));
        // With no companies the array has no columns either; this gives it zero rows but the full
        // column count.
        if (arreglo->Count(2) == 0) arreglo->ReDim(0, NColumnas);
        grid_->setArray(arreglo);
        grid_->ReBind();
        // The company names show whole: the name column takes the longest one and the folder
        // column the rest; the dialog widens for them as far as the screen allows.
        const QFontMetrics fm(grid_->font());
        // Starts from the layout's width, so the column never shrinks. A longest name of 310
        // pixels gives 334 with the margin.
        int ancho = grid_->columnWidth(Nombre);
        for (int r = 0; r < arreglo->Count(1); ++r)
            ancho = std::max(ancho, fm.horizontalAdvance(QString::fromStdString(
                                        db::text::trim(arreglo->Value(r, Nombre).toText()))) + 24);
        grid_->setColumnWidth(Nombre, ancho);
        grid_->horizontalHeader()->setStretchLastSection(true);
        const int total = grid_->verticalHeader()->sizeHint().width() + grid_->columnWidth(Codigo) + ancho +
                          grid_->columnWidth(Path) + 2 * grid_->frameWidth() + grid_->verticalScrollBar()->sizeHint().width();
        const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
        // The minimum width stops 80 pixels short of the screen: a total of 900 stays 900 on a
        // screen 1280 wide, but becomes 720 on one 800 wide.
        const int limite = pantalla ? pantalla->availableGeometry().width() - 80 : total;
        grid_->setMinimumSize(std::min(total, limite), 220);
        // With the first row current, Enter or the default button works at once.
        if (arreglo->Count(1) > 0) {
            grid_->selectRow(0);
            grid_->setBookmark(0);
        }
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
        cerrar_ = true;
    }
    PrepararDialogo(this);
}

Seleccion::~Seleccion() = default;

int Seleccion::filas() const { return grid_->Array()->Count(1); }

// Codes are compared without their outer spaces but with case, in the order the array has at the
// moment.
int Seleccion::filaDe(const std::string& codigo) const {
    const auto& a = *grid_->Array();
    for (int r = 0; r < a.Count(1); ++r)
        if (db::text::trim(a.Value(r, Codigo).toText()) == db::text::trim(codigo)) return r;
    return -1;
}

void Seleccion::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The zero timer puts the rejection off until the event loop runs again, so the dialog is not
    // closed in the middle of being shown.
    if (cerrar_) QTimer::singleShot(0, this, &QDialog::reject);
}

bool Seleccion::Elegir(int fila) {
    // A second click that arrives while the busy cursor shows is dropped, so it cannot start
    // another choice.
    if (app::CursorOcupadoVisible()) return false;
    const auto& a = *grid_->Array();
    if (fila < 0 || fila >= a.Count(1)) return false;
    auto valor = [&](int c) { return a.Value(fila, c).toText(); };
    auto esNulo = [&](int c) { return a.Value(fila, c).isNull(); };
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
        // stoi stops at the first character that is not a digit, so "2x" is caught by the count of
        // used characters. "40000" fits an int but not 16 bits. Both throw here to end in the same
        // message as stoi's own errors.
        if (usados != t.size() || tipoPlan < INT16_MIN || tipoPlan > INT16_MAX) throw std::out_of_range(t);
    } catch (const std::exception&) {
        app::ShowStandardMessage(1);
        return false;
    }
    // The levels are built in a local first: if they are malformed, the session still holds the
    // former company unchanged.
    NivelesEmpresa niveles;
    try {
        niveles = NivelesEmpresa::Desde(db::text::trim(valor(Niveles)), db::text::trim(valor(INiveles)),
                                        db::text::trim(valor(ENiveles)));
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
        return false;
    }
    // Every check that can refuse the row lies above this line; from here on the session changes.
    // The wait cursor lasts until the function returns.
    app::CursorEspera cursor(s_.PilaCursor[0].get());
    MostrarEstado(s_, h_, 1, 2);
    ConfigurarMenus(s_, h_, false);
    // The code is kept as stored, while name and folder are trimmed, so a comparison with it has
    // to allow for outer spaces as filaDe does.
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
    GrabarEleccion(s_);
    // This calls done, so it comes after the session has its new values.
    accept();
    return true;
}

void Seleccion::done(int r) {
    h_.setEnabled("prCreaEmp", TieneDerecho(s_, 1, 0));
    QDialog::done(r);
}

} // namespace vorlan::shell
