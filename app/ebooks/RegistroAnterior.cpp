/*
 * Lists the register documents of an earlier period, lets the user mark them with "Si", and copies
 * the marked ones into the work table of the register window that asked for it. Choosing a month
 * runs Listar, which has the generator fill a private detail table and reads it back as a list
 * with a total row. A mark edited in the grid passes through MarcarFila to Columna19 of that
 * table, and the button's Agregar copies the rows where it is 1. List, grid layout and delegate
 * share one convention: column 1 is the mark, so register columns sit one place further right.
 */
#include "ebooks/RegistroAnterior.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <stdexcept>

#include "Mensajes.h"
#include "Plugins.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "ZQ0GEREG/GenerarRegistros.h"
#include "clsCadenas.h"
#include "common/BuscarenVista.h"
#include "common/Formularios.h"
#include "common/MarcoConsulta.h"
#include "db/currency.h"
#include "db/database.h"
#include "db/text.h"
#include "ebooks/LibroElectronico.h"
#include "ebooks/VentanaLibroPLE.h"
#include "grid/TDBGrid.h"
#include "session/Sesion.h"
#include "ui/messages.h"

namespace vorlan::ebooks {

namespace {

using db::Value;

// A QPointer turns null by itself when its widget is destroyed, so closing a window frees its
// place for the next one without any code here clearing it.
QPointer<RegistroAnterior> gCompras, gVentas;

const MiembroPLE& miembroDe(bool ventas) { return Miembro(ventas ? ClaseLibro::Ventas141 : ClaseLibro::Compras81); }

// Only the mark of a document row is edited, from a list of "Si" and "No".
class DelegadoMarca : public QStyledItemDelegate {
public:
    DelegadoMarca(RegistroAnterior& w, QObject* parent) : QStyledItemDelegate(parent), w_(w) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        // A null editor keeps the cell read-only although the grid as a whole allows updates. Rows
        // from Documentos() on are the total row, which cannot be marked.
        if (i.column() != 1 || i.row() >= w_.Datos().Documentos()) return nullptr;
        auto* c = new QComboBox(parent);
        c->addItems({QStringLiteral("Si"), QStringLiteral("No")});
        (void)o;
        return c;
    }
    void setEditorData(QWidget* e, const QModelIndex& i) const override {
        auto* c = static_cast<QComboBox*>(e);
        // A freshly listed row has an empty mark, which shows as "No" in the editor.
        c->setCurrentIndex(i.data().toString() == QLatin1String("Si") ? 0 : 1);
    }
    void setModelData(QWidget* e, QAbstractItemModel* m, const QModelIndex& i) const override {
        m->setData(i, static_cast<QComboBox*>(e)->currentText());
    }

protected:
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override {
        // The base call fills the option from the model first; the colours set afterwards would
        // otherwise be overwritten.
        QStyledItemDelegate::initStyleOption(o, i);
        const bool ventas = w_.ventas();
        if (i.row() >= w_.Datos().Documentos()) {
            o->backgroundBrush = QColor(64, 64, 64);
            o->palette.setColor(QPalette::Text, Qt::white);
            o->font.setBold(true);
        } else if (i.column() == (ventas ? 2 : 3)) {
            o->backgroundBrush = QColor(176, 196, 222);
        } else if (i.column() == miembroDe(ventas).columnaVerde + 1) {
            // The member counts this column without the mark, hence the + 1 in the test: a
            // columnaVerde of 5 colours column 6 here.
            o->backgroundBrush = QColor(200, 255, 200);
        }
    }

private:
    RegistroAnterior& w_;
};

} // namespace

// Creates the two work tables and sets what stays the same for the whole life of the object. The
// period is left to Listar, because it changes with each listing.
DocumentosAnteriores::DocumentosAnteriores(shell::Sesion& s, bool ventas, common::RegistroPlugins& registro)
    : s_(s), ventas_(ventas) {
    if (!s_.GestorBases) throw std::logic_error("Sin gestor de bases de datos");
    g_ = registro.Crear<plugins::GenerarRegistros>("ZQ0GEREG.GenerarRegistros");
    if (!g_) throw std::runtime_error("No está disponible el generador de registros.");
    plugins::Archivodb& a = *s_.GestorBases;
    const int largo = s_.NivelesCuenta.LongitudCuenta;
    detalle_ = a.FileTemp(s_.BaseTrabajo);
    resumen_ = a.FileTemp(s_.BaseTrabajo);
    if (!a.CopyStruct(s_.BaseSistemaLocal, s_.BaseTrabajo, "xCtbCompras", detalle_, false, largo) ||
        !a.CopyStruct(s_.BaseSistemaLocal, s_.BaseTrabajo, "xCtbResumen", resumen_, false, largo))
        throw std::runtime_error("No se pudo crear la tabla de trabajo del registro.");
    // Marcar updates one document at a time by its Base, so the index spares a scan of the table
    // at each mark.
    s_.BaseTrabajo.execute("CREATE INDEX " + db::quoteName(detalle_ + "_Base") + " ON " + db::quoteName(detalle_) +
                           " (Base)");
    const auto v = s_.BaseEmpresa.scalar("SELECT EnRER FROM xCtbEmp");
    // No row or a null in EnRER counts as false.
    rer_ = v && !v->isNull() && v->toInt() == 1;
    g_->tcAnoPro(s_.AnoProceso);
    // The generator gets the addresses of the session's own databases, so the session has to
    // outlive this object.
    g_->tdbEmpresa(&s_.BaseEmpresa);
    g_->tdbWorkArea(&s_.BaseTrabajo);
}

// Defaulted here because the header only declares GenerarRegistros, and the unique_ptr needs the
// complete type to delete it.
DocumentosAnteriores::~DocumentosAnteriores() = default;

// Puts a new array in lista instead of refilling the old one, so a grid showing the list must be
// given it again after the call.
std::int64_t DocumentosAnteriores::Listar(const std::string& periodo, int* recuperar) {
    if (recuperar) *recuperar = 0;
    const auto vaciar = [this] {
        lista = std::make_shared<grid::XArrayDB>();
        documentos_ = 0;
        return 0;
    };
    // With period "03" and AnoProceso "2024" the table is "Tr032024".
    const std::string tabla = "Tr" + periodo + s_.AnoProceso;
    if (!s_.BaseEmpresa.hasTable(tabla)) return vaciar();
    const auto n = s_.BaseEmpresa.scalar("SELECT COUNT(*) FROM " + db::quoteName(tabla));
    if (!n || n->toInt() == 0) return vaciar();
    if (s_.TipoPlan == 0) {
        // An answer of 1 or more is the period to recover. The list is then emptied before the
        // generator runs, so no documents are shown from balances that need recovery.
        const int p = s_.GestorBases->IsOkVerificandoSaldosAnual(s_.BaseEmpresa, std::stoi(periodo), s_.AnoProceso);
        if (p >= 1) {
            if (recuperar) *recuperar = p;
            return vaciar();
        }
    }
    // The generator of this window takes the earlier period; the register window's keeps its own.
    g_->tcMesPro(periodo);
    const MiembroPLE& m = miembroDe(ventas_);
    const std::int64_t d = ventas_ ? g_->PreparaRegistrosDetalle141(m.codigoConfiguracion, detalle_, resumen_)
                                   : g_->PreparaRegistrosDetalle81(m.codigoConfiguracion, detalle_, resumen_);
    auto filas = LeerVista(s_.BaseTrabajo, ConsultaVista(m, s_, detalle_, rer_, periodo));
    // Makes room for the mark at position 1, matching the column the window inserts in its layout.
    // Register column c is at c + 1 from here on.
    for (auto& f : filas) f.insert(f.begin() + 1, Value(std::string()));
    auto nueva = std::make_shared<grid::XArrayDB>();
    nueva->LoadRows(std::move(filas));
    // Counted before the total row is added, so it is also the index of that row: with 12
    // documents, rows 0 to 11 are documents and row 12 is the total.
    documentos_ = nueva->Count(1);
    if (documentos_ > 0) {
        grid::XArrayDB::Fila total(static_cast<std::size_t>(nueva->Count(2)), Value(std::string()));
        for (int c : m.totales) {
            const int k = c + 1;
            // A total column beyond the width of the view is skipped.
            if (k >= nueva->Count(2)) continue;
            db::Currency suma;
            for (std::int32_t r = 0; r < nueva->Count(1); ++r) {
                std::string t;
                // The amounts are text with thousands separators, so "1,234.50" becomes "1234.50"
                // before parsing. Text that still does not parse adds nothing to the sum.
                for (char ch : nueva->Value(r, k).toText())
                    if (ch != ',') t += ch;
                if (const auto i = db::Currency::parse(db::text::trim(t))) suma += *i;
            }
            total[static_cast<std::size_t>(k)] = Value(suma.format("###,###,###,##0.00"));
        }
        nueva->InsertRow(nueva->Count(1), std::move(total));
    }
    // The list is replaced only once it is complete with its total row.
    lista = std::move(nueva);
    return d;
}

// Writes 1 or 0 in Columna19, the field Agregar selects by; the list itself is not touched.
void DocumentosAnteriores::Marcar(std::int64_t base, bool agregar) {
    s_.BaseTrabajo.execute("UPDATE " + db::quoteName(detalle_) + " SET Columna19 = ?1 WHERE Base = ?2",
                           {Value(agregar ? 1 : 0), Value(base)});
}

std::int64_t DocumentosAnteriores::Agregar(const std::string& destino) {
    db::Database& w = s_.BaseTrabajo;
    // The name becomes part of the SQL text and cannot be bound as a parameter, so it must be a
    // valid name of an existing table.
    if (!db::isValidName(destino) || !w.hasTable(destino))
        throw std::runtime_error("No se encuentra la tabla de trabajo '" + destino + "'.");
    const std::string d = db::quoteName(detalle_), t = db::quoteName(destino);
    const auto m = w.scalar("SELECT COUNT(*) FROM " + d + " WHERE Columna19 = 1");
    const std::int64_t marcados = m && !m->isNull() ? m->toInt() : 0;
    // With nothing marked, the destination is left as it was, without even a renumbering.
    if (marcados == 0) return 0;
    // The fields both tables have, the counter left to the destination.
    std::string campos;
    const db::TableDef dd = w.tableDef(detalle_), dt = w.tableDef(destino);
    for (const db::FieldDef& f : dd.fields) {
        // The list of names serves both sides of the INSERT, so values are matched by name and the
        // tables may order their fields differently. The comparison with "IDREG" ignores case.
        if (db::text::upper(f.name) == "IDREG" || !dt.field(f.name)) continue;
        campos += (campos.empty() ? "" : ", ") + db::quoteName(f.name);
    }
    auto tx = w.transaction();
    // The state is set in the detail table first, so that the INSERT below carries it over.
    w.execute("UPDATE " + d + " SET Estado = '9' WHERE Columna19 = 1");
    w.execute("INSERT INTO " + t + " (" + campos + ") SELECT " + campos + " FROM " + d + " WHERE Columna19 = 1");
    std::vector<std::int64_t> filas;
    {
        // The rowids are collected first and the block closes the query, so the table is not being
        // read while its Base values change.
        auto q = w.prepare("SELECT rowid FROM " + t + " ORDER BY Convenio, TipoNumero, Tipo_Documento, Serie, Numero_Documento");
        while (q.step()) filas.push_back(q.column(0).toInt());
    }
    auto u = w.prepare("UPDATE " + t + " SET Base = ?1 WHERE rowid = ?2");
    for (std::size_t i = 0; i < filas.size(); ++i) {
        // The statement is prepared once for all rows; after a step it must be reset before it
        // takes new values.
        u.reset();
        // The numbering covers the whole destination, not just the added rows: 10 documents plus 2
        // added get Base 1 to 12, with the new ones at their place in the order.
        u.bind(1, Value(static_cast<std::int64_t>(i + 1)));
        u.bind(2, Value(filas[i]));
        u.step();
    }
    tx.commit();
    return marcados;
}

RegistroAnterior::RegistroAnterior(shell::Sesion& s, VentanaLibroPLE& formato, QWidget* dueno)
    : QWidget(dueno, Qt::Tool | Qt::WindowCloseButtonHint | Qt::WindowTitleHint), s_(s), formato_(formato),
      ventas_(formato.miembro().clase == ClaseLibro::Ventas141) {
    setObjectName(ventas_ ? QStringLiteral("RegistrodeVentasAnterior") : QStringLiteral("RegistrodeComprasAnterior"));
    setWindowTitle(ventas_ ? QStringLiteral("Registro de Ventas Anterior") : QStringLiteral("Registro de Compras Anterior"));
    // The window deletes itself when closed, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    app::CursorEspera espera(s_.PilaCursor[0].get());
    // Made before the grid, which needs its list. A failure here leaves the constructor as an
    // exception that AbrirAnterior reports.
    datos_ = std::make_unique<DocumentosAnteriores>(s_, ventas_, common::RegistroPlugins::Instancia());

    auto* capa = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    lblMes = new QLabel(QStringLiteral("Mes"), this);
    cmbMes = new QComboBox(this);
    cmbMes->setObjectName(QStringLiteral("cmbMes"));
    cmdStandard = new QPushButton(QStringLiteral("&Realizar el Agregado"), this);
    cmdStandard->setObjectName(QStringLiteral("cmdStandard"));
    arriba->addWidget(lblMes);
    arriba->addWidget(cmbMes);
    arriba->addStretch();
    arriba->addWidget(cmdStandard);
    capa->addLayout(arriba);
    Label = new QLabel(
        QStringLiteral("Para agregar registros de meses anteriores con estado 9 seleccione Si en la columna Agregar?"), this);
    capa->addWidget(Label);
    VSGrid1 = new grid::TDBGrid(this);
    VSGrid1->setObjectName(QStringLiteral("VSGrid1"));
    capa->addWidget(VSGrid1, 1);

    // The register's layout with the mark after the row's number.
    const MiembroPLE& m = miembroDe(ventas_);
    grid::Diseno d = grid::CargarDiseno(s_.CarpetaInstalacion / "Layout Files" / kArchivoDisenoPLE, m.disenoVista);
    for (auto& c : d.Columnas) {
        QString t = QString::fromStdString(c.Caption);
        // The layout holds line breaks as a backslash and an "n"; the header needs real ones.
        t.replace(QLatin1String("\\n"), QLatin1String("\n"));
        c.Caption = t.toStdString();
    }
    d.Columnas.insert(d.Columnas.begin() + 1, grid::ColumnaDiseno{"", ventas_ ? "Agregar?" : "Agregar ?", 60, "", "", true});
    VSGrid1->setArray(datos_->lista);
    VSGrid1->ApplyLayout(d);
    VSGrid1->modelo().setColoresEstandar(false);
    // The grid is the delegate's parent and so deletes it; setItemDelegate takes no ownership.
    VSGrid1->setItemDelegate(new DelegadoMarca(*this, VSGrid1));
    VSGrid1->verticalHeader()->hide();
    VSGrid1->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: rgb(192, 192, 192); }"));
    VSGrid1->setAllowUpdate(true);
    connect(&VSGrid1->modelo(), &grid::ModeloArreglo::celdaEditada, this, [this](int fila, int columna) {
        // The list is reached through datos_ at each edit, so the handler follows the array of the
        // latest listing.
        if (columna == 1) MarcarFila(fila, datos_->lista->Value(fila, 1).toText());
    });

    // Every period before the processing one, the one just before chosen; choosing builds nothing yet.
    for (int i = 0; i <= std::stoi(s_.MesProceso) - 2; ++i)
        cmbMes->addItem(QString::fromStdString(common::clsCadenas::NombreMes(i)), i + 1);
    // With MesProceso "04" the loop adds periods 1 to 3 and 3 is chosen. With "01" it adds none
    // and the combo stays empty.
    if (cmbMes->count() > 0) cmbMes->setCurrentIndex(cmbMes->count() - 1);
    // The activated signal comes from the user's choice alone, even when the same entry is picked
    // again, so the preselected month can be listed too.
    connect(cmbMes, &QComboBox::activated, this, [this] { cmbMes_Click(); });
    connect(cmdStandard, &QPushButton::clicked, this, [this] { cmdStandard_Click(); });
    cargando_ = false;
    resize(900, 420);
}

RegistroAnterior::~RegistroAnterior() = default;

void RegistroAnterior::cmbMes_Click() {
    if (cargando_ || cmbMes->currentIndex() < 0) return;
    // The generator and the table name need two digits: 3 becomes "03".
    const std::string periodo = common::clsCadenas::PadLeft(std::to_string(cmbMes->currentData().toInt()), 2, "0");
    int recuperar = 0;
    try {
        app::CursorEspera espera(s_.PilaCursor[0].get());
        datos_->Listar(periodo, &recuperar);
    } catch (const std::exception& e) {
        ui::showMessage(e.what(), "Error", ui::Icon::Critical);
        return;
    }
    VSGrid1->setArray(datos_->lista);
    VSGrid1->ReBind();
    VSGrid1->horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
    // Shown after the grid has taken the emptied list, so the message does not stand over
    // documents of another month.
    if (recuperar >= 1) ui::showMessage(queries::MensajeRecuperacion(recuperar), "Error", ui::Icon::Critical);
}

void RegistroAnterior::MarcarFila(int fila, const std::string& valor) {
    // The total row has no document behind it.
    if (fila < 0 || fila >= datos_->Documentos()) return;
    try {
        // Column 0 holds the Base of the document. Any text other than "Si" takes the mark away.
        datos_->Marcar(datos_->lista->Value(fila, 0).toInt(), valor == "Si");
    } catch (const std::exception& e) {
        ui::showMessage(e.what(), "Error", ui::Icon::Critical);
    }
}

void RegistroAnterior::cmdStandard_Click() {
    LibroElectronico* libro = formato_.libro();
    if (!libro) return;
    std::int64_t n = 0;
    try {
        n = datos_->Agregar(libro->cfFile());
    } catch (const std::exception& e) {
        ui::showMessage(e.what(), "Error", ui::Icon::Critical);
        return;
    }
    if (n == 0) return;
    // The register window is rebuilt from its table, now with the added rows, and sorted only if
    // that succeeded.
    if (formato_.PrepararReporte(true)) formato_.SortAndShow();
    ui::showMessage("Se han adicionado :" + std::to_string(n) + " Registros.", "Vorlan 2", ui::Icon::Information);
    // Comes last, since closing also schedules this window for deletion.
    close();
}

void RegistroAnterior::cmdBuscar() { app::cmdBuscar(this, parentWidget()); }

void RegistroAnterior::closeEvent(QCloseEvent* e) {
    // A search dialog working on this window must not outlive it.
    if (auto* d = app::DialogoBuscarenVista(); d && d->Formato() == this) d->close();
    e->accept();
}

RegistroAnterior* VentanaAnterior(bool ventas) { return ventas ? gVentas.data() : gCompras.data(); }

// Answers nullptr both when a window of the kind is already open, in silence, and when the new one
// fails, with a message.
RegistroAnterior* AbrirAnterior(shell::Sesion& s, VentanaLibroPLE& formato, QWidget* dueno) {
    const bool ventas = formato.miembro().clase == ClaseLibro::Ventas141;
    if (VentanaAnterior(ventas)) return nullptr;
    RegistroAnterior* w = nullptr;
    try {
        w = new RegistroAnterior(s, formato, dueno);
    } catch (const std::exception& e) {
        app::MsgError(std::string("No se pudo abrir la ventana de documentos anteriores: ") + e.what());
        return nullptr;
    }
    (ventas ? gVentas : gCompras) = w;
    w->show();
    return w;
}

} // namespace vorlan::ebooks
