/*
 * Lets the user edit the year's closing steps in a grid and start the closing run. The constructor
 * loads the chart of accounts and the saved steps, and PasosGrilla later turns the grid's rows
 * back into PasoCierre records, which GrabarCtasCierre stores before reloading the grid. The flag
 * llenando_ is shared by the filling methods and the itemChanged handler, so that cells written by
 * the program are not taken for typing. The run itself receives the session's data through
 * contexto(), not the grid. A load that fails returns early with cargado_ still false, so callers
 * test Cargado() before showing the window.
 */
#include "CierredeAno.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>
#include <charconv>
#include <exception>

#include "ControlErrores.h"
#include "Controles.h"
#include "Mensajes.h"
#include "NombresTablas.h"
#include "db/text.h"
#include "ui_CierredeAno.h"

namespace vorlan::plugins {

namespace {

// The values are the grid's column positions, and kColumnas is their count. cCuenta, cDebe and
// cHaber must stay consecutive, because the constructor subtracts cCuenta to pick a delegate's
// name.
enum Columna { cOrden, cCuenta, cDebe, cHaber, cGrupo, cDetalle, kColumnas };

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string texto(const QTableWidget* t, int fila, int columna) {
    // A cell that was never given an item yields a null pointer, which is read as empty text.
    const QTableWidgetItem* i = t->item(fila, columna);
    return i ? i->text().toStdString() : std::string();
}

// A whole number typed in a cell; 0 for a blank cell, nothing for anything else.
std::optional<std::int64_t> entero(const std::string& celda) {
    const std::string t = db::text::trim(celda);
    if (t.empty()) return 0;
    std::int64_t n = 0;
    const auto [fin, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    // The whole trimmed text has to be consumed: " 10 " gives 10, while "1.5" stops at the point
    // and "12a" at the letter, so both are refused. A number too large for 64 bits sets ec and is
    // refused as well.
    if (ec != std::errc() || fin != t.data() + t.size()) return std::nullopt;
    return n;
}

// The account drop-down of a column: the chart's codes with their names, two columns.
class DelegadoCuentas : public QStyledItemDelegate {
public:
    // The account list is kept by reference, so it has to outlive every use of the delegate; the
    // dialog passes its own member cuentas_.
    DelegadoCuentas(const std::vector<std::pair<std::string, std::string>>& cuentas, QString nombre, QObject* parent)
        : QStyledItemDelegate(parent), cuentas_(cuentas), nombre_(std::move(nombre)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* combo = new QComboBox(parent);
        combo->setObjectName(nombre_);
        // Editable, so a code can also be typed instead of picked; nothing here checks the typed
        // text against the chart.
        combo->setEditable(true);
        // The model is a child of the combo, so it goes away with the editor. A new one is filled
        // each time a cell is opened for editing.
        auto* modelo = new QStandardItemModel(static_cast<int>(cuentas_.size()), 2, combo);
        modelo->setHorizontalHeaderLabels({"Cuenta", "Nombre"});
        for (int i = 0; i < static_cast<int>(cuentas_.size()); ++i) {
            modelo->setItem(i, 0, new QStandardItem(q(cuentas_[static_cast<std::size_t>(i)].first)));
            modelo->setItem(i, 1, new QStandardItem(q(cuentas_[static_cast<std::size_t>(i)].second)));
        }
        auto* vista = new QTableView(combo);
        combo->setModel(modelo);
        combo->setView(vista);
        // Column 0 is the code, so picking a row puts the code in the edit field, while the name
        // serves just to recognise the account in the list.
        combo->setModelColumn(0);
        vista->verticalHeader()->hide();
        vista->setSelectionBehavior(QAbstractItemView::SelectRows);
        vista->setMinimumWidth(360);
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static_cast<QComboBox*>(editor)->setEditText(index.data().toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText().trimmed());
    }

private:
    const std::vector<std::pair<std::string, std::string>>& cuentas_;
    QString nombre_;
};

} // namespace

CierredeAno::CierredeAno(const common::ParametrosdeSesion& p, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::CierredeAno>()), p_(p) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("CierredeAño"));
    common::CentrarFormulario(this);
    for (int i = 0; i < 3; ++i)
        connect(cmdStandard(i), &QAbstractButton::clicked, this, [this, i] { cmdStandard_Click(i); });
    ui->TDBGrid1->installEventFilter(this);
    common::ColoresGrilla(this, ui->TDBGrid1);
    // The codes' columns as wide as their headings; the detail takes the room left, so that a
    // long text is read whole while the grid has room for it.
    QHeaderView* cabecera = ui->TDBGrid1->horizontalHeader();
    for (int c = cOrden; c < cDetalle; ++c) cabecera->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    cabecera->setSectionResizeMode(cDetalle, QHeaderView::Stretch);
    // Connected before the first load, so CargarPasos must raise llenando_; otherwise each cell it
    // sets would call AsegurarFilaNueva in the middle of the filling.
    connect(ui->TDBGrid1, &QTableWidget::itemChanged, this, [this] {
        if (!llenando_) AsegurarFilaNueva();
    });

    // Thrown rather than shown: CierredelEjercicio_Execute catches it and tells the user that the
    // closing could not be opened.
    if (!p_.tdbEmpresa) throw std::invalid_argument("no hay empresa abierta");
    common::RelojDeArena reloj;
    if (!VerificarUsoExclusivo(*p_.tdbEmpresa)) return;
    try {
        // The chart is read before the delegates are installed and the steps are loaded. Codes are
        // trimmed and NULL becomes empty text.
        auto st = p_.tdbEmpresa->prepare("SELECT Cuenta, Nombre FROM " + db::quoteName(common::NombreTablaAnual("Pl", p_.tcAnoPro)) +
                                         " ORDER BY Cuenta");
        while (st.step())
            cuentas_.emplace_back(db::text::trim(st.isNull(0) ? "" : st.columnText(0)), st.isNull(1) ? "" : st.columnText(1));
        const char* nombres[] = {"TDBDropDown1", "TDBDropDown2", "TDBDropDown3"};
        // One delegate for each of the three account columns: c - cCuenta gives 0, 1 and 2, the
        // index of its editor's object name.
        for (int c : {cCuenta, cDebe, cHaber})
            ui->TDBGrid1->setItemDelegateForColumn(c, new DelegadoCuentas(cuentas_, nombres[c - cCuenta], this));
        CargarPasos(LeerPasosCierre(*p_.tdbEmpresa));
    } catch (const std::exception& e) {
        app::MostrarError(e);
        return;
    }
    // Reached when the exclusive-use check passed and both the chart and the steps were read.
    cargado_ = true;
}

CierredeAno::~CierredeAno() = default;

QTableWidget* CierredeAno::grilla() const { return ui->TDBGrid1; }

// Any index other than 0 or 1 gives the third button.
QAbstractButton* CierredeAno::cmdStandard(int index) const {
    switch (index) {
    case 0: return ui->cmdStandard_0;
    case 1: return ui->cmdStandard_1;
    default: return ui->cmdStandard_2;
    }
}

ContextoCierre CierredeAno::contexto() const {
    ContextoCierre c;
    c.empresa = p_.tdbEmpresa;
    c.sistema = p_.tdb;
    c.ano = p_.tcAnoPro;
    c.niveles = p_.tcNiveles;
    c.nivelesIngresos = p_.tcNivelesIngresos;
    c.nivelesEgresos = p_.tcNivelesEgresos;
    c.longCuenta = p_.tiLongCta;
    c.longIngresos = p_.tiLongIngresos;
    c.longEgresos = p_.tiLongEgresos;
    c.usuario = p_.tpsUserName;
    return c;
}

void CierredeAno::CargarPasos(const std::vector<PasoCierre>& pasos) {
    llenando_ = true;
    ui->TDBGrid1->setRowCount(0);
    for (const auto& paso : pasos) AgregarFila(&paso);
    // The trailing null step adds the blank row in which the user types a new one; eventFilter and
    // AsegurarFilaNueva both count on it being last.
    AgregarFila(nullptr);
    llenando_ = false;
}

// A null step produces a row of empty items. Orden and Grupo are left blank there instead of "0",
// as AsegurarFilaNueva would otherwise take the row for a filled one.
void CierredeAno::AgregarFila(const PasoCierre* paso) {
    QTableWidget* t = ui->TDBGrid1;
    const int fila = t->rowCount();
    t->insertRow(fila);
    const std::string valores[kColumnas] = {
        paso ? std::to_string(paso->Orden) : "", paso ? db::text::trim(paso->Cuenta) : "",
        paso ? db::text::trim(paso->Cuenta_Debe) : "", paso ? db::text::trim(paso->Cuenta_Haber) : "",
        paso ? std::to_string(paso->Grupo) : "", paso ? paso->Detalle : ""};
    for (int c = 0; c < kColumnas; ++c) t->setItem(fila, c, new QTableWidgetItem(q(valores[c])));
}

// The grid ends in an empty row for the next step: once it is typed in, another one follows.
void CierredeAno::AsegurarFilaNueva() {
    QTableWidget* t = ui->TDBGrid1;
    const int ultima = t->rowCount() - 1;
    bool vacia = true;
    // A grid with no rows gives ultima = -1; the loop is then skipped and a first blank row is
    // added below.
    for (int c = 0; c < kColumnas && ultima >= 0; ++c)
        if (!db::text::trim(texto(t, ultima, c)).empty()) vacia = false;
    if (ultima >= 0 && vacia) return;
    llenando_ = true;
    AgregarFila(nullptr);
    llenando_ = false;
}

bool CierredeAno::eventFilter(QObject* objeto, QEvent* evento) {
    // Ctrl+Supr deletes the current step from the grid (the saved steps change when saved).
    if (objeto == ui->TDBGrid1 && evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier)) {
            const int fila = ui->TDBGrid1->currentRow();
            // The last row is excluded because it is the blank one for the next step. For that
            // row, or with no current row, the key goes on to the base class.
            if (fila >= 0 && fila < ui->TDBGrid1->rowCount() - 1) {
                ui->TDBGrid1->removeRow(fila);
                return true;
            }
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

std::optional<std::vector<PasoCierre>> CierredeAno::PasosGrilla() {
    const QTableWidget* t = ui->TDBGrid1;
    std::vector<PasoCierre> pasos;
    for (int f = 0; f < t->rowCount(); ++f) {
        bool vacia = true;
        for (int c = 0; c < kColumnas; ++c)
            if (!db::text::trim(texto(t, f, c)).empty()) vacia = false;
        if (vacia) continue;
        const auto grupo = entero(texto(t, f, cGrupo));
        const auto orden = entero(texto(t, f, cOrden));
        if (!grupo || !orden) {
            // Rows are counted from 1 in the message. When both numbers are wrong, the voucher
            // number is the one named.
            app::MsgError("La fila " + std::to_string(f + 1) + " tiene un " + (!grupo ? "Nro.Asiento" : "Orden") +
                          " que no es un número entero.");
            return std::nullopt;
        }
        // The record takes the voucher number before the order, the reverse of the grid, where
        // Orden is the first column.
        pasos.push_back({*grupo, *orden, texto(t, f, cCuenta), texto(t, f, cDebe), texto(t, f, cHaber),
                         texto(t, f, cDetalle)});
    }
    return pasos;
}

bool CierredeAno::GrabarCtasCierre() {
    const auto pasos = PasosGrilla();
    if (!pasos) return false;
    try {
        // The namespace is needed: inside the class the bare name would find this member and not
        // the free function that does the saving.
        plugins::GrabarCtasCierre(*p_.tdbEmpresa, *pasos);
        // Reloading shows the steps as they were stored and drops blank rows left between others.
        CargarPasos(LeerPasosCierre(*p_.tdbEmpresa));
        return true;
    } catch (const std::exception& e) {
        app::MostrarError(e);
        return false;
    }
}

void CierredeAno::cmdStandard_Click(int index) {
    switch (index) {
    case 0: {
        // The run reads the saved steps: changes of the grid not saved take no part in it.
        for (int i = 0; i < 3; ++i) cmdStandard(i)->setEnabled(false);
        ui->TDBGrid1->setEnabled(false);
        // The label shows the year after the process year: "2024" is announced as 2025.
        ui->Label1->setText(q("Proceso de Asientos de Cierre año  " + std::to_string(std::stoi(p_.tcAnoPro) + 1)));
        ui->Label2->setText(QStringLiteral("0% Completado"));
        ResultadoCierre r;
        {
            common::RelojDeArena reloj;
            r = GenerarAsientosCierre(contexto());
        }
        if (r.completo) {
            app::ShowStandardMessage(14);
            accept();
            return;
        }
        // A run that did not complete leaves the window open with its controls enabled again, so
        // the user can correct the steps or retry.
        for (int i = 0; i < 3; ++i) cmdStandard(i)->setEnabled(true);
        ui->TDBGrid1->setEnabled(true);
        return;
    }
    case 1: reject(); return;
    default: GrabarCtasCierre(); return;
    }
}

} // namespace vorlan::plugins
