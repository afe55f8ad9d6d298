/*
 * Shows the journal lines of the year up to the processing period in one sortable grid. The
 * constructor copies the period tables into a temporary work table, loads a column layout, reads
 * the rows in that layout's column order and registers the table's SQL in ConsultasListas, where
 * the search and print commands find it. Commands then work on the loaded rows through column
 * positions looked up by field name. descargar turns the menus off and drops the table, whether
 * the window is closed or destroyed.
 */
#include "busqueda/BusquedaPeriodo.h"
#include "common/SaltoVoucher.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ZQ0ARCDB/Archivodb.h"
#include "NombresTablas.h"
#include "listgrid/Aperturas.h"
#include "clsCadenas.h"
#include "common/Ayuda.h"
#include "common/Formularios.h"
#include "common/Mensajes.h"
#include "common/Mensajesfrm.h"
#include "common/clsStack.h"
#include "database/VerificarEstructura.h"
#include "db/adjunta.h"
#include "db/database.h"
#include "db/text.h"
#include "listgrid/ConsultasListas.h"
#include "listgrid/FormularioLista.h"
#include "listgrid/clsTDBGridOLE6.h"
#include "host/Herramientas.h"
#include "host/Anfitrion.h"
#include "session/Sesion.h"
#include "shell/startup/Meses.h"

namespace vorlan::app {

namespace {

constexpr int kFilaDerechos = 78;
constexpr const char* kArchivoDiseno = "BusquedaPeriodos.grx";
constexpr const char* kFormatoEvento = "FormatText Event";
constexpr const char* kCampoClave = "Clave";

using common::clsCadenas;

// The window's own design (a layout of the file replaces it when it loads).
grid::Diseno disenoPropio() {
    // Captions do more than label here: TextoCelda chooses the date, account and amount formats by
    // caption, so renaming "Fecha" or "Debe MN" would also change how its values are shown.
    auto col = [](const char* campo, const char* caption, int ancho, const char* marca = "",
                  const char* formato = "") {
        return grid::ColumnaDiseno{campo, caption, ancho, marca, formato, true};
    };
    return {"Default",
            {col("Cuenta", "Cuenta", 90, "", kFormatoEvento), col("Centro_de_Costo", "Centro de C.", 80),
             col("Auxiliar", "Auxiliar", 105), col("Mes", "Mes", 40, "", kFormatoEvento),
             col("TipoNumero", "Voucher", 95), col("Tipo_Documento", "Documento", 80),
             col("Numero_Documento", "Numero Documento", 130), col("Fecha_Documento", "Fecha", 80, "&", kFormatoEvento),
             col("Moneda", "Moneda", 50), col("DebeMN", "Debe MN", 95, "#", kFormatoEvento),
             col("HaberMN", "Haber MN", 95, "#", kFormatoEvento), col("DebeME", "Debe ME", 95, "#", kFormatoEvento),
             col("HaberME", "Haber ME", 95, "#", kFormatoEvento), col("Detalle", "Detalle", 200),
             col("Registro", "Registro", 70, "#"), col("Grupo", "Grupo", 60)}};
}

bool columnaConocida(const std::string& campo) {
    for (const char* c : BusquedaPeriodo::kColumnas)
        if (db::text::equalsNoCase(campo, c)) return true;
    return false;
}

// The same text serves as the target list and the source list of the INSERT, which keeps both in
// step, as in "Registro, Cuenta, Centro_de_Costo" and so on.
std::string listaColumnas() {
    std::string r;
    for (const char* c : BusquedaPeriodo::kColumnas) r += (r.empty() ? "" : ", ") + std::string(c);
    return r;
}

Herramientas* herramientasDe(Anfitrion* p) { return p ? &p->herramientas() : nullptr; }

} // namespace

// Adding a name here extends the work table, the copy and the fields a layout may use. The column
// must exist in the period tables, and the array size has to change in the header as well.
const std::array<const char*, 16> BusquedaPeriodo::kColumnas{
    "Registro", "Cuenta",   "Centro_de_Costo", "Auxiliar", "TipoNumero", "Mes",     "Tipo_Documento", "Numero_Documento",
    "Fecha_Documento", "DebeMN", "HaberMN", "DebeME", "HaberME", "Detalle", "Moneda", "Grupo"};

BusquedaPeriodo::BusquedaPeriodo(shell::Sesion& s, Anfitrion* principal, shell::TablaVentanas* ventanas,
                                 QWidget* parent)
    : QWidget(parent), s_(s), principal_(principal), ventanas_(ventanas), grilla_(new grid::TDBGrid(this)),
      arreglo_(std::make_shared<grid::XArrayDB>()) {
    setObjectName(QStringLiteral("BusquedaPeriodo"));
    setWindowTitle(QStringLiteral("Búsqueda en el Periodo"));
    setProperty("Tag", QStringLiteral("View"));
    setProperty("HelpContextID", kAyudaBusquedaPeriodo);
    setAttribute(Qt::WA_DeleteOnClose);
    grilla_->setObjectName(QStringLiteral("TDBGrid1"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(grilla_);
    grilla_->setArray(arreglo_);
    grilla_->modelo().formatoTexto = [this](int c, const db::Value& v) { return TextoCelda(c, v); };

    CursorEspera espera(s_.PilaCursor[0].get());
    if (auto* h = herramientasDe(principal_)) h->setCaption("Status", "Abriendo Archivo");
    // The table must exist before the layout is loaded, because cargarDiseno also reads the rows,
    // and hayDatos_ is taken from those rows.
    construirTabla();
    cargarDiseno("Usuario");
    hayDatos_ = arreglo_->Count(1) > 0;

    // The entry is shared by the whole program and refilled at each opening, since the work table
    // has a new name each time. AbrirBusqueda builds its query from it.
    RegistroLista& r = ConsultasListas.at(lista::BusquedaPeriodos);
    r.SqlConsulta = "SELECT * FROM " + tabla_;
    r.SqlImpresion = r.SqlConsulta;
    r.SqlOrderBy = "Cuenta";
    r.CampoClave = kCampoClave;
    r.ArchivoDiseno = kArchivoDiseno;
    r.ModoSeleccion = 0;

    ColoresGrilla(this, grilla_);
    if (auto* h = herramientasDe(principal_)) h->setCaption("Status", "Listo...");

    // Connected after the first load, so signals the grid emits while the constructor fills it
    // reach no handler here.
    connect(grilla_, &grid::TDBGrid::DblClick, this, [this] { IrAlVoucher(); });
    connect(grilla_, &grid::TDBGrid::HeadClick, this, [this](int c) { OrdenarGrillaPorColumna(*grilla_, c, iSortField_); });
    connect(grilla_, &grid::TDBGrid::KeyPress, this, [this](int c) { BuscarEnGrilla(*this, c); });
    connect(grilla_, &grid::TDBGrid::KeyDown, this, [this](int t, int) { TeclasEdicionGrilla(*this, t); });
    connect(grilla_, &grid::TDBGrid::ColResize, this, [this](int) {
        // Saving the layout can throw when the file cannot be written, and an exception must not
        // escape into Qt's event loop; the user gets a message and the window stays usable.
        try {
            GrabarDisenoGrillaOLE(s_, *grilla_, iSortField_, kArchivoDiseno);
        } catch (const std::exception& e) {
            MsgRuntimeError(e.what());
        }
    });
}

BusquedaPeriodo::~BusquedaPeriodo() { descargar(); }

void BusquedaPeriodo::construirTabla() {
    if (!common::EsMesProceso(s_.MesProceso) || !common::EsAnoProceso(s_.AnoProceso))
        throw std::invalid_argument("Sin mes o año de proceso");
    // The processing month is a period number in which 01 is the opening, so "03" copies tables
    // 01, 02 and 03: opening, January and February. The check above guarantees that stoi gets a
    // valid number.
    const int ultimo = std::stoi(s_.MesProceso);
    const std::string primera = common::NombreTablaMes("Tr", "01", s_.AnoProceso);
    // The first period's table supplies the field definitions for the copy; the later ones are
    // expected to have the same columns.
    db::TableDef def = s_.BaseEmpresa.tableDef(primera);   // TableNotFound when the year has no lines
    db::TableDef destino;
    for (const char* c : kColumnas) {
        const db::FieldDef* f = def.field(c);
        if (!f) throw std::runtime_error(std::string("Falta la columna ") + c + " en " + primera);
        db::FieldDef copia = *f;
        copia.counter = false;
        destino.fields.push_back(copia);
    }
    // Registro numbers the lines of one period table only: the key of a line of the year is its
    // period with its Registro ("03-15").
    db::FieldDef clave;
    clave.name = kCampoClave;
    clave.type = db::FieldType::Text;
    clave.size = 12;
    destino.fields.push_back(clave);
    if (!s_.GestorBases) throw std::logic_error("Sin gestor de bases de datos");
    // The name is stored before the table is created, so that the catch block below knows what to
    // drop.
    tabla_ = s_.GestorBases->FileTemp(s_.BaseTrabajo);
    destino.name = tabla_;
    const std::string alias = "empresa_busqueda";
    try {
        s_.BaseTrabajo.createTable(destino);
        // Attaching the company database under an alias lets one INSERT ... SELECT read from it
        // and write to the work database. The transaction is declared later and so is destroyed
        // first, before the attachment goes away.
        db::Adjunta empresa(s_.BaseTrabajo, s_.BaseEmpresa.path(), alias, s_.ClaveBase);
        // Every period goes in, or none: one transaction for the whole copy.
        auto t = s_.BaseTrabajo.transaction();
        auto aviso = std::make_unique<Mensajesfrm>();
        aviso->show();
        aviso->raise();
        for (int p = 1; p <= ultimo; ++p) {
            aviso->mostrar(QString::fromStdString("Agregando " + clsCadenas::NombreMes(p - 1) + "..."));
            // Lets the notice repaint between periods while holding back keyboard and mouse input,
            // so the user cannot start another command halfway through the copy.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            const std::string periodo = common::NombreTablaMes("Tr", clsCadenas::PadLeft(std::to_string(p), 2, "0"),
                                                               s_.AnoProceso);
            // The key takes the period from the line's own Mes column, not from the loop counter:
            // Mes "03" with Registro 15 gives "03-15". cmdBuscar later compares against that same
            // column.
            s_.BaseTrabajo.execute("INSERT INTO " + tabla_ + " (" + listaColumnas() + ", " + kCampoClave + ") SELECT " +
                                   listaColumnas() + ", Mes || '-' || Registro FROM " + alias + "." + periodo);
        }
        t.commit();
    } catch (...) {
        // The table is created outside the transaction, so undoing the copy would not remove it. A
        // failure while dropping it is swallowed to let the original exception reach the caller.
        try {
            if (s_.BaseTrabajo.hasTable(tabla_)) s_.BaseTrabajo.dropTable(tabla_);
        } catch (...) {
        }
        // An empty name tells descargar that there is no table to drop.
        tabla_.clear();
        throw;
    }
}

// Tries the named layout, falls back to the built-in one when it cannot be loaded or names an
// unknown field, then reads the rows again. The reload is required because the rows are stored in
// the layout's column order.
void BusquedaPeriodo::cargarDiseno(const std::string& nombre) {
    grilla_->LayoutFileName = ArchivoDisenoGrilla(s_, kArchivoDiseno);
    grilla_->LayoutName = nombre;
    try {
        grilla_->LoadLayout();
    } catch (const std::exception&) {
        grilla_->ApplyLayout(disenoPropio());   // no such layout yet: the window's own design
    }
    // Only the journal columns of the copy reach the statement; a layout naming others is refused.
    for (int c = 0; c < grilla_->ColumnCount(); ++c)
        if (!columnaConocida(grilla_->DataField(c))) {
            grilla_->ApplyLayout(disenoPropio());
            break;
        }
    cargarFilas();
}

// Selects the fields in grid column order, so a position returned by ColumnIndex is also valid in
// arreglo_. Changing the columns without calling this again would break cmdBuscar and IrAlVoucher.
void BusquedaPeriodo::cargarFilas() {
    std::string campos;
    for (int c = 0; c < grilla_->ColumnCount(); ++c)
        campos += (campos.empty() ? "" : ", ") + grilla_->DataField(c);
    auto st = s_.BaseTrabajo.prepare("SELECT " + campos + " FROM " + tabla_ + " ORDER BY Cuenta, Registro");
    std::vector<grid::XArrayDB::Fila> filas;
    while (st.step()) {
        grid::XArrayDB::Fila f;
        for (int c = 0; c < st.columnCount(); ++c) f.push_back(st.column(c));
        filas.push_back(std::move(f));
    }
    arreglo_->LoadRows(std::move(filas));
    // Bounds come from the grid's columns rather than from the rows, so an empty result still has
    // its full width.
    arreglo_->ReDim(arreglo_->Count(1), grilla_->ColumnCount());
    // Rows are back in query order, so any sort remembered from a header click no longer applies.
    iSortField_ = 0;
    grilla_->ReBind();
}

// Produces display text and leaves the stored value untouched, so sorting and searching still see
// the original. Mes is recognised by field name, the other special columns by caption.
QString BusquedaPeriodo::TextoCelda(int columna, const db::Value& v) const {
    const std::string campo = grilla_->DataField(columna);
    const std::string caption = grilla_->Caption(columna);
    if (db::text::equalsNoCase(campo, "Mes")) {
        static const char* kMeses[] = {"Ape", "Ene", "Feb", "Mar", "Abr", "May", "Jun",
                                       "Jul", "Ago", "Set", "Oct", "Nov", "Dic", "Cie"};
        const std::string t = db::text::trim(v.toText());
        // Text that is not a valid period becomes 0 and is shown as stored. "02" becomes 2 and
        // picks index 1, "Ene", because "Ape" takes the first place.
        const int m = common::EsMesProceso(t) ? std::stoi(t) : 0;
        return m >= 1 && m <= 14 ? QString::fromLatin1(kMeses[m - 1]) : QString::fromStdString(t);
    }
    if (caption == "Fecha" || caption == "Vencimiento") {
        if (v.isNull() || v.isEmpty() || v.toDate().isEmptyDate()) return {};   // the empty date shows blank
        return QString::fromStdString(v.toDate().format("DD/MM/YYYY"));
    }
    if (caption == "Cuenta")
        return QString::fromStdString(
            clsCadenas::FormatoCuenta(v.toText(), s_.NivelesCuenta.Niveles, s_.NivelesCuenta.LongitudCuenta));
    if (caption == "Debe MN" || caption == "Haber MN" || caption == "Debe ME" || caption == "Haber ME")
        return QString::fromStdString(v.toCurrency().format("###,###,##0.00"));
    // The remaining columns get the grid model's own text.
    return grilla_->modelo().textoCelda(columna, v);
}

// Runs the shared search dialog, then moves the grid to the line found. A key such as "03-15"
// splits at the dash into period "03" and Registro "15"; an empty key or one without a dash leaves
// the current line alone.
void BusquedaPeriodo::cmdBuscar() {
    AbrirBusqueda(s_, lista::BusquedaPeriodos, "Busqueda en el Periodo");
    const std::string clave = ConsultasListas.at(lista::BusquedaPeriodos).ClaveHallada;
    const auto guion = clave.find('-');
    if (clave.empty() || guion == std::string::npos) return;
    const std::string mes = clave.substr(0, guion), registro = clave.substr(guion + 1);
    const int colMes = grilla_->ColumnIndex("Mes"), colRegistro = grilla_->ColumnIndex("Registro");
    // A user layout may lack either column, and the line cannot then be located in the loaded
    // rows.
    if (colMes < 0 || colRegistro < 0) return;
    // The first line of that period with that Registro, searching from the first row.
    for (std::int32_t desde = 0;;) {
        const auto fila = arreglo_->Find(desde, colRegistro, db::Value(registro), grid::kOrdenAscendente,
                                         grid::kComparaIgual, grid::kTipoNumero);
        if (fila < 0) return;
        if (db::text::trim(arreglo_->Value(fila, colMes).toText()) == mes) {
            grilla_->setBookmark(fila);
            return;
        }
        desde = fila + 1;
    }
}

void BusquedaPeriodo::cmdGrid1() {
    cargarDiseno("Default");
    ColoresGrilla(this, grilla_);
}

void BusquedaPeriodo::cmdImprimir() {
    // The list index leads the report to the SQL registered by the constructor, so the work table
    // must still exist when this runs.
    ImprimirReporteFormulario(s_, "FileBusquedaPeriodos.rpt", windowTitle().toStdString(), lista::BusquedaPeriodos);
}

void BusquedaPeriodo::IrAlVoucher() {
    const int fila = grilla_->Bookmark();
    const int colMes = grilla_->ColumnIndex("Mes");
    const int colVoucher = grilla_->ColumnIndex("TipoNumero");
    // Nothing happens without a current line, without a main window, or when the layout leaves out
    // the period or the voucher column.
    if (fila < 0 || colMes < 0 || colVoucher < 0 || !principal_) return;
    const std::string mes = db::text::trim(arreglo_->Value(fila, colMes).toText());
    SaltarAlVoucher(s_, *principal_, arreglo_->Value(fila, colVoucher).toText(), mes, PoliticaMes::Cambiar, this);
}

void BusquedaPeriodo::estadoMenus(bool activa) {
    if (!principal_ || !ventanas_) return;
    // An empty work table counts as inactive even while the window has the focus, because
    // hayDatos_ is combined with the activation state.
    shell::EstadoMenuGrilla(s_, principal_->herramientas(), *ventanas_, kFilaDerechos, activa && hayDatos_,
                            lista::BusquedaPeriodos);
}

void BusquedaPeriodo::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Qt sends this event both on gaining and on losing activation, so the current state decides
    // whether the menus go on or off.
    if (e->type() == QEvent::ActivationChange) {
        estadoMenus(isActiveWindow());
        if (isActiveWindow()) grilla_->setFocus();
    }
}

// Reached from closeEvent and again from the destructor; the flag makes the second call do
// nothing. Exceptions are swallowed because one leaving a destructor would end the program. The
// two steps have separate try blocks, so a failed menu update does not keep the table from being
// dropped.
void BusquedaPeriodo::descargar() {
    if (descargada_) return;
    descargada_ = true;
    try {
        if (principal_ && ventanas_) {
            shell::EstadoMenuEdicion(s_, principal_->herramientas(), *ventanas_, kFilaDerechos, false,
                                     lista::BusquedaPeriodos);
            estadoMenus(false);
        }
    } catch (...) {
    }
    try {
        // The work database may already be closed when the window is destroyed late, for instance
        // at shutdown.
        if (!tabla_.empty() && s_.BaseTrabajo.isOpen() && s_.BaseTrabajo.hasTable(tabla_)) s_.BaseTrabajo.dropTable(tabla_);
    } catch (...) {
    }
}

void BusquedaPeriodo::closeEvent(QCloseEvent* e) {
    descargar();
    e->accept();
}

BusquedaPeriodo* AbrirBusquedaPeriodo(shell::Sesion& s, Anfitrion& principal, shell::TablaVentanas* ventanas) {
    // An existing window is reused with its snapshot, so lines entered since it opened do not
    // appear until it is closed and opened again.
    for (auto* w : principal.mdi()->subWindowList()) {
        if (auto* b = qobject_cast<BusquedaPeriodo*>(w->widget())) {
            w->show();
            principal.mdi()->setActiveSubWindow(w);
            return b;
        }
    }
    BusquedaPeriodo* b = nullptr;
    try {
        // The constructor does the copying and may throw; new then frees the memory, and the
        // caller gets a null pointer after the message.
        b = new BusquedaPeriodo(s, &principal, ventanas);
    } catch (const std::exception& e) {
        MsgError("No se pudo preparar la búsqueda en el periodo:\n" + std::string(e.what()));
        return nullptr;
    }
    QMdiSubWindow* sub = principal.mdi()->addSubWindow(b);
    // Closing the frame deletes it together with the search window inside it, so the next call
    // finds none and builds a fresh copy.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    CentrarFormulario(sub);
    principal.mdi()->setActiveSubWindow(sub);
    return b;
}

} // namespace vorlan::app
