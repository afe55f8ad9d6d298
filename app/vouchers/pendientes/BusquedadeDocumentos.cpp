/*
 * Turns the caller's search text into one LIKE query over its work table and keeps two parallel
 * results: the grid's array and the list of Columna5 numbers. Formato and FileName must be set
 * before Mostrar, which runs Buscar first and opens the dialog only when there are rows to show. A
 * choice in the grid goes through Elegir, which uses the grid position to find the number handed
 * back to the caller. Window position and size travel through the settings in twips.
 */
#include "BusquedadeDocumentos.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QSettings>
#include <QVBoxLayout>

#include "common/Formularios.h"
#include "Mensajes.h"
#include "VentanaPendientes.h"
#include "db/database.h"
#include "grid/TDBGrid.h"
#include "grid/XArrayDB.h"
#include "grilla/Grilla.h"
#include "session/Sesion.h"

namespace vorlan::vouchers::pendientes {

using db::Value;

namespace {

constexpr const char* kDiseno = "BusquedaDocumentos.grx";

// Gives the default when there are no settings or the stored value does not read as a whole
// number, so a damaged entry cannot produce a stray size.
int leerTwips(QSettings* st, const char* clave, int defecto) {
    if (!st) return defecto;
    bool ok = false;
    const int v = st->value(QStringLiteral("ApVorlan28/") + QLatin1String(clave), defecto).toString().toInt(&ok);
    return ok ? v : defecto;
}

// The text as a LIKE pattern that finds it anywhere: "%" and "_" stand for themselves.
std::string patron(const std::string& texto) {
    // Example: "50%" becomes "%50\%%", where only the outer signs act as wildcards. The backslash
    // works because the query names it in its ESCAPE clauses, so both must change together.
    std::string p = "%";
    for (char c : texto) {
        if (c == '%' || c == '_' || c == '\\') p += '\\';
        p += c;
    }
    return p + "%";
}

} // namespace

BusquedadeDocumentos::BusquedadeDocumentos(shell::Sesion& s, QSettings* settings, QWidget* parent)
    : QDialog(parent), s_(s), settings_(settings), arreglo_(std::make_shared<grid::XArrayDB>()) {
    setObjectName(QStringLiteral("BusquedadeDocumentos"));
    setWindowTitle(QString::fromUtf8("Relación de Documentos"));
    auto* l = new QVBoxLayout(this);
    l->setObjectName(QStringLiteral("vsMain"));
    grilla_ = new grid::TDBGrid(this);
    grilla_->setObjectName(QStringLiteral("TDBGrid1"));
    grilla_->setSelectionMode(QAbstractItemView::SingleSelection);
    grilla_->setArray(arreglo_);
    l->addWidget(grilla_);
    // Cells are formatted by the column's caption, not its field, so renaming a caption in the
    // layout can change how its values are shown. Where FormatoColumnas gives nothing, the plain
    // text is used.
    grilla_->modelo().formatoTexto = [this](int c, const Value& v) -> QString {
        if (const auto t = app::FormatoColumnas(grilla_->Caption(c), v, s_.NivelesCuenta)) return QString::fromStdString(*t);
        return QString::fromStdString(v.toText());
    };
    grilla_->LayoutFileName = app::ArchivoDisenoGrilla(s_, kDiseno);
    grilla_->LayoutName = "Default";
    // A layout that fails to load is reported and the dialog is still built.
    try {
        grilla_->LoadLayout();
    } catch (const std::exception& e) {
        app::MsgError(e.what());
    }
    app::ColoresGrilla(this, grilla_);
    connect(grilla_, &grid::TDBGrid::DblClick, this, [this] { Elegir(); });
    connect(grilla_, &grid::TDBGrid::KeyPress, this, [this](int k) {
        if (k == 13) Elegir();
    });
    // Connected after LoadLayout, so a resize signalled during loading would not write the layout
    // back. The error is caught here because exceptions must not pass through Qt's signal
    // delivery.
    connect(grilla_, &grid::TDBGrid::ColResize, this, [this](int) {
        try {
            grid::GuardarDiseno(grilla_->LayoutFileName, grilla_->CurrentLayout("Default"));
        } catch (const std::exception& e) {
            app::MsgError(e.what());
        }
    });
    const int px = 15;
    // 15 twips make a pixel: the default 9495 by 5640 opens as 633 by 376 pixels.
    setGeometry(leerTwips(settings_, "WCCLeft", 0) / px, leerTwips(settings_, "WCCTop", 0) / px,
                leerTwips(settings_, "WCCWidth", 9495) / px, leerTwips(settings_, "WCCHeight", 5640) / px);
}

BusquedadeDocumentos::~BusquedadeDocumentos() = default;

bool BusquedadeDocumentos::Buscar() {
    if (!Formato) return false;
    const std::string texto = Formato->txtBusqueda()->text().trimmed().toStdString();
    if (texto.empty()) return false;
    // A table name cannot be a bound parameter and goes into the SQL text, so it has to pass this
    // check first; a refused name ends the search without a message.
    if (!db::isValidName(FileName)) return false;
    std::vector<grid::XArrayDB::Fila> filas;
    numeros_.clear();
    try {
        // The date is compared as DD/MM/YYYY text, so "/03/" finds documents of March. One
        // parameter, ?1, serves every condition and is bound once.
        auto q = s_.BaseTrabajo.prepare(
            "SELECT Auxiliar, Nombre, Tipo_Documento, Serie, Numero_Documento, Fecha_Documento, Vencimiento, Moneda,"
            " Columna1, Signo, Columna5 FROM " +
            db::quoteName(FileName) +
            " WHERE Auxiliar LIKE ?1 ESCAPE '\\' OR Nombre LIKE ?1 ESCAPE '\\' OR Serie LIKE ?1 ESCAPE '\\'"
            " OR Numero_Documento LIKE ?1 ESCAPE '\\'"
            " OR strftime('%d/%m/%Y', Fecha_Documento) LIKE ?1 ESCAPE '\\' ORDER BY Columna5, IdReg");
        q.bind(1, Value(patron(texto)));
        const int cols = grilla_->ColumnCount();
        while (q.step()) {
            grid::XArrayDB::Fila r;
            for (int c = 0; c < cols; ++c) {
                // Values are matched to grid columns by field name, so the layout may reorder
                // them; a column whose field the query does not return stays empty.
                const int i = q.columnIndex(grilla_->DataField(c));
                r.push_back(i >= 0 ? q.column(i) : Value());
            }
            filas.push_back(std::move(r));
            // Column 10 is Columna5 in the SELECT list; dividing by Scale turns the stored amount
            // into a whole number. It is pushed once per row, which keeps numeros_ in step with
            // filas.
            numeros_.push_back(q.columnCurrency(10).raw() / db::Currency::Scale);
        }
    } catch (const std::exception& e) {
        app::MsgError(e.what());
        return false;
    }
    if (filas.empty()) {
        app::ShowStandardMessage(3);
        return false;
    }
    arreglo_->LoadRows(std::move(filas));
    grilla_->ReBind();
    grilla_->setBookmark(0);
    grilla_->setFocus();
    return true;
}

bool BusquedadeDocumentos::Mostrar() {
    if (!Buscar()) return false;
    return exec() == QDialog::Accepted;
}

// The caller needs Columna5, not the grid position: if the results are rows 4 and 9 of its list,
// choosing the second passes 9. With no row under the cursor nothing happens and the dialog stays
// open.
void BusquedadeDocumentos::Elegir() {
    const int f = grilla_->Bookmark();
    if (f < 0 || f >= static_cast<int>(numeros_.size()) || !Formato) return;
    Formato->IrADocumento(numeros_[static_cast<std::size_t>(f)]);
    // accept() does not deliver a close event to this dialog, so the rectangle is saved here as
    // well as in closeEvent.
    guardarRectangulo();
    accept();
}

void BusquedadeDocumentos::closeEvent(QCloseEvent* e) {
    guardarRectangulo();
    QDialog::closeEvent(e);
}

// Inverse of the constructor's reading: both use the geometry without the window frame and the
// factor 15, so 633 pixels is stored as 9495 and comes back as 633.
void BusquedadeDocumentos::guardarRectangulo() {
    if (!settings_) return;
    const int px = 15;
    const QRect r = geometry();
    settings_->setValue(QStringLiteral("ApVorlan28/WCCLeft"), QString::number(r.x() * px));
    settings_->setValue(QStringLiteral("ApVorlan28/WCCTop"), QString::number(r.y() * px));
    settings_->setValue(QStringLiteral("ApVorlan28/WCCWidth"), QString::number(r.width() * px));
    settings_->setValue(QStringLiteral("ApVorlan28/WCCHeight"), QString::number(r.height() * px));
}

} // namespace vorlan::vouchers::pendientes
