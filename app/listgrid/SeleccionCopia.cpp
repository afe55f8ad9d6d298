/*
 * Modal dialog that lists the other companies and copies exchange rates or the chart of accounts
 * from the chosen one into the current company. The session's ResultadoDialogo carries the
 * outcome: cargar clears it, Aceptar sets it to "1" once a copy has succeeded, and mostrar reads
 * it after the dialog has closed. Rates are copied here by CopiarTiposDeCambio, while the chart is
 * copied by a function that the caller passes in. When the list cannot be loaded, cerrar_ is set
 * and the dialog ends without a choice.
 */
#include "listgrid/SeleccionCopia.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "common/Formularios.h"
#include "common/Mensajes.h"
#include "db/text.h"
#include "grilla/BotonBuscar.h"
#include "db/adjunta.h"
#include "shell/database/TablasEmpresa.h"

namespace vorlan::app {
namespace {

namespace fs = std::filesystem;

} // namespace

// The year is the session's own, so the source is the other company's database for the year now in
// process.
fs::path BaseDeOtraEmpresa(const shell::Sesion& s, const std::string& carpeta, const std::string& codigo) {
    return fs::path(db::text::trim(carpeta)) / shell::nombreBaseEmpresa(codigo, shell::anoDosDigitos(s.AnoProceso));
}

std::int64_t CopiarTiposDeCambio(shell::Sesion& s, const fs::path& origen) {
    const std::string& ca = s.ArchivosEmpresa[shell::tabla::Ca];
    // Declared before the transaction, so that on leaving, also by an exception, the transaction
    // object is destroyed first and the attached database after it.
    db::Adjunta a(s.BaseEmpresa, origen, "origen", s.ClaveBase);
    auto tx = s.BaseEmpresa.transaction();
    std::string t = db::quoteName(ca);
    // Adds only dates that the current company lacks; its own rates are not overwritten. With 5
    // January present here and 5 and 6 January in the source, only the 6th is inserted. Both
    // tables bear the same name, hence the "main." and "origen." prefixes.
    std::int64_t n = s.BaseEmpresa.execute("INSERT INTO main." + t + " (Fecha, Compra, Venta) SELECT Fecha, Compra, Venta FROM origen." +
                                           t + " WHERE Fecha NOT IN (SELECT Fecha FROM main." + t + ")");
    tx.commit();
    return n;
}

SeleccionCopia::SeleccionCopia(shell::Sesion& s, Tipo tipo, QWidget* parent, CopiaPlan copiarPlan)
    : QDialog(parent), s_(s), tipo_(tipo), copiarPlan_(std::move(copiarPlan)) {
    bool plan = tipo == Tipo::PlanDeCuentas;
    setObjectName(plan ? "SeleccionPlan" : "SeleccionTC");
    setWindowTitle(plan ? QStringLiteral("Seleccione la Empresa desde donde se copiará el Plan de Cuentas")
                        : QStringLiteral("Seleccione la Empresa desde donde se copiarán los Tipos de Cambio"));
    auto* v = new QVBoxLayout(this);
    auto* marco = new QGroupBox(QStringLiteral("Archivo de Empresas"), this);
    auto* mv = new QVBoxLayout(marco);
    grid_ = new grid::TDBGrid(marco);
    grid_->setObjectName("TDBGrid1");
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    mv->addWidget(grid_);
    v->addWidget(marco);
    Label1 = new QLabel(QStringLiteral("La empresa seleccionada se muestra en fondo negro."), this);
    Label1->setObjectName("Label1");
    v->addWidget(Label1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    for (int i = 0; i < 2; ++i) {
        cmdStandard[i] = new QPushButton(i == 0 ? QStringLiteral("&Aceptar") : QStringLiteral("&Cancelar"), this);
        cmdStandard[i]->setObjectName(QStringLiteral("cmdStandard_%1").arg(i));
        botones->addWidget(cmdStandard[i]);
    }
    v->addLayout(botones);
    resize(640, 380);
    // The column order must match the SELECT in cargar: Aceptar reads the code from column 0 and
    // the folder from column 2.
    grid_->ApplyLayout(grid::Diseno{"Default",
                                    {{"Codigo", "Código", 100, "", "", true},
                                     {"Nombre", "Nombre", 280, "", "", true},
                                     {"Path", "Directorio", 220, "", "", true}}});
    connect(cmdStandard[0], &QPushButton::clicked, this, &SeleccionCopia::Aceptar);
    connect(cmdStandard[1], &QPushButton::clicked, this, &QDialog::reject);
    connect(grid_, &grid::TDBGrid::DblClick, this, &SeleccionCopia::Aceptar);
    connect(grid_, &grid::TDBGrid::HeadClick, this, [this](int c) { OrdenarGrillaPorColumna(*grid_, c, iSortField_); });
    connect(grid_, &grid::TDBGrid::KeyPress, this, [this](int c) { BuscarEnGrilla(*this, c); });
    CentrarFormulario(this);
    grid_->modelo().setColoresEstandar(true);
    cargar();
}

void SeleccionCopia::cargar() {
    try {
        if (!s_.BaseSistema.isOpen()) {
            // Runs inside the constructor, when there is no open dialog to reject yet, so the wish
            // to close is only noted here.
            cerrar_ = true;
            return;
        }
        // The current company is left out, so it cannot be chosen as its own source.
        auto st = s_.BaseSistema.prepare("SELECT Codigo, Nombre, Path FROM " + db::quoteName(s_.TablaEmpresas) +
                                         " WHERE Codigo <> ? ORDER BY Codigo");
        st.bind(1, db::Value(s_.CodigoEmpresa));
        std::vector<grid::XArrayDB::Fila> filas;
        while (st.step()) filas.push_back({st.column(0), st.column(1), st.column(2)});
        auto a = std::make_shared<grid::XArrayDB>();
        a->LoadRows(std::move(filas));
        // Without rows the array has no columns either; this gives the empty list its three
        // columns.
        if (a->Count(2) == 0) a->ReDim(0, 3);
        grid_->setArray(a);
        grid_->ReBind();
        if (a->Count(1) > 0) grid_->selectRow(0);   // the chosen company shows on the dark row
        // Wipes what an earlier dialog may have left, so that a cancel here is not taken for a
        // copy done.
        s_.ResultadoDialogo.clear();
    } catch (const std::exception& e) {
        MsgRuntimeError(e.what());
        cerrar_ = true;
    }
}

void SeleccionCopia::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The zero timer puts the reject off until the event loop runs again, after the show event has
    // been handled.
    if (cerrar_) QTimer::singleShot(0, this, &QDialog::reject);
}

// Checks the choice, runs the copy and closes the dialog whatever the outcome; the result text
// alone decides between accept and reject. Button and double click both lead here, and a click
// during the busy cursor is ignored so that a running copy is not started twice.
void SeleccionCopia::Aceptar() {
    if (CursorOcupadoVisible()) return;
    auto a = grid_->Array();
    int fila = grid_->Bookmark();
    if (!a || fila < 0 || fila >= a->Count(1)) {
        reject();
        return;
    }
    std::string codigo = a->Value(fila, 0).toText();
    fs::path origen;
    // A path that cannot be built leaves `origen` empty, which the check below reports like a
    // database that is not there.
    try {
        origen = BaseDeOtraEmpresa(s_, a->Value(fila, 2).toText(), codigo);
    } catch (const std::exception&) {
    }
    std::error_code ec;
    if (origen.empty() || !fs::is_regular_file(origen, ec)) {
        MsgInformation("No se encuentra el Ejercicio " + s_.AnoProceso + " de la empresa seleccionada.\n" +
                       "Ruta establecida en el sistema para la empresa Origen: " + origen.string() + "\n" +
                       "Como alternativa, puede usar copiar/pegar abriendo las empresas para copiar Datos.");
        reject();
        return;
    }
    try {
        if (tipo_ == Tipo::TiposDeCambio) {
            CursorEspera espera(s_.PilaCursor[0].get());
            CopiarTiposDeCambio(s_, origen);
            s_.ResultadoDialogo.assign(1, '1');
        } else {
            // The chart is only taken from a company whose accounts have the same levels.
            auto st = s_.BaseSistema.prepare("SELECT Niveles FROM " + db::quoteName(s_.TablaEmpresas) + " WHERE Codigo = ?");
            st.bind(1, db::Value(codigo));
            // A company without a row gives an empty text, which differs from any levels the
            // current company has.
            std::string niveles = st.step() ? db::text::trim(st.columnText(0)) : std::string();
            if (niveles != db::text::trim(s_.NivelesCuenta.Niveles)) {
                MsgError("Los niveles de cuenta de la empresa seleccionada (" + niveles +
                         ") no son los de la empresa actual (" + s_.NivelesCuenta.Niveles +
                         "). No se copiará el Plan de Cuentas.");
            } else if (MsgQuestion("¿ Se va ha eliminar el Plan de Cuentas actual y se copiará uno nuevo ?")) {
                std::vector<std::string> conservadas;
                {
                    // The inner block ends the wait cursor before the message about kept accounts
                    // opens.
                    CursorEspera espera(s_.PilaCursor[0].get());
                    if (!copiarPlan_) throw std::runtime_error("La copia del Plan de Cuentas no está disponible.");
                    conservadas = copiarPlan_(origen);
                }
                // Reached only when the copy returned without throwing; a refused question or
                // differing levels leave the result empty.
                s_.ResultadoDialogo = "1";
                if (!conservadas.empty()) {
                    // Accounts with movements or balances are never deleted: the user learns which stayed.
                    std::string lista;
                    // Lists at most 20 accounts to keep the box readable: with 23 kept, the text
                    // says 23, shows 20 and ends with "...".
                    for (std::size_t i = 0; i < conservadas.size() && i < 20; ++i) lista += "\n" + conservadas[i];
                    if (conservadas.size() > 20) lista += "\n...";
                    MsgInformation("Se conservaron " + std::to_string(conservadas.size()) +
                                   " cuenta(s) con movimientos o saldos, con sus destinos:" + lista);
                }
            }
        }
    } catch (const std::exception& e) {
        // After an exception the result is empty again, so the dialog closes as rejected and the
        // caller gets false.
        s_.ResultadoDialogo.clear();
        MsgError(e.what());
    }
    if (s_.ResultadoDialogo == "1") accept();
    else reject();
}

namespace {
// Success is read from the session's result text and not from the dialog's return code. A dialog
// that could not load its list is not shown at all.
bool mostrar(shell::Sesion& s, SeleccionCopia::Tipo t, CopiaPlan copiarPlan = {}) {
    SeleccionCopia d(s, t, s.VentanaPrincipal, std::move(copiarPlan));
    if (d.cerrarAlActivar()) return false;
    MostrarDialogoModal()(d);
    return !s.ResultadoDialogo.empty();
}
} // namespace

bool MostrarSeleccionTC(shell::Sesion& s) { return mostrar(s, SeleccionCopia::Tipo::TiposDeCambio); }
// With an empty `copiarPlan` the dialog still opens, but accepting the replacement ends in an
// error message and false.
bool MostrarSeleccionPlan(shell::Sesion& s, CopiaPlan copiarPlan) {
    return mostrar(s, SeleccionCopia::Tipo::PlanDeCuentas, std::move(copiarPlan));
}

} // namespace vorlan::app
