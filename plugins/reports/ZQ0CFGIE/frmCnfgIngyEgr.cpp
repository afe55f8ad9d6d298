/*
 * Edits the income and expense lists in two grids beside the chart of accounts. The constructor
 * fills all three from the company database; from then on the grids themselves hold the edits, and
 * adding or deleting a row touches no table. Guardar and CopiarPlantilla both collect the rows
 * through ListasMostradas, which also brings them within the stored limits, and pass them to
 * GuardarListas for the company or the system database.
 */
#include "frmCnfgIngyEgr.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <exception>

#include "Mensajes.h"
#include "NombresTablas.h"
#include "db/database.h"
#include "db/text.h"
#include "ui_frmCnfgIngyEgr.h"

namespace vorlan::plugins {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
// A cell that was never filled has no item, and reads as empty text.
std::string Texto(const QTableWidget* t, int fila, int columna) {
    const auto* i = t->item(fila, columna);
    return i ? i->text().toStdString() : std::string();
}

} // namespace

// If NewHDC is null or not a widget the cast gives null, and the dialog simply has no parent.
frmCnfgIngyEgr::frmCnfgIngyEgr(const common::ParametrosdeSesion& sesion)
    : QDialog(qobject_cast<QWidget*>(sesion.NewHDC)), ui_(std::make_unique<Ui::frmCnfgIngyEgr>()), sesion_(sesion) {
    ui_->setupUi(this);
    // The company database is needed at once for the chart and the lists. The system database is
    // checked only when the template is copied, so the window opens without it.
    if (!sesion_.tdbEmpresa) throw db::DbError(db::jet::General, "La configuración no tiene la base de datos de la empresa.");
    for (auto* t : {ui_->TDBGrid1, ui_->TDBGrid3}) {
        t->setHorizontalHeaderLabels({"Rubros", "Cuenta", "Signo"});
        t->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        t->verticalHeader()->setVisible(false);
    }
    auto* plan = ui_->TDBGrid2;
    plan->setHorizontalHeaderLabels({"Cuenta", "Nombre"});
    plan->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    plan->setEditTriggers(QAbstractItemView::NoEditTriggers);
    plan->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto q = sesion_.tdbEmpresa->prepare("SELECT Cuenta, Nombre FROM " + db::quoteName(common::NombreTablaAnual("Pl", sesion_.tcAnoPro)) +
                                         " ORDER BY Cuenta");
    while (q.step()) {
        const int f = plan->rowCount();
        plan->insertRow(f);
        plan->setItem(f, 0, new QTableWidgetItem(Q(q.columnText(0))));
        // An account without a name still gets a row, with an empty name cell.
        plan->setItem(f, 1, new QTableWidgetItem(Q(q.isNull(1) ? std::string() : q.columnText(1))));
    }
    const auto listas = cfgingresos::LeerListas(*sesion_.tdbEmpresa);
    for (const auto& f : listas.ingresos) Agregar(ui_->TDBGrid1, f);
    for (const auto& f : listas.egresos) Agregar(ui_->TDBGrid3, f);

    // The number passed on is the side: 0 for income, 1 for expenses, as Lista maps them to grids.
    connect(ui_->cmdAdd1_0, &QPushButton::clicked, this, [this] { cmdAdd1_Click(0); });
    connect(ui_->cmdAdd1_1, &QPushButton::clicked, this, [this] { cmdAdd1_Click(1); });
    connect(ui_->cmdDel1_0, &QPushButton::clicked, this, [this] { cmdDel1_Click(0); });
    connect(ui_->cmdDel1_1, &QPushButton::clicked, this, [this] { cmdDel1_Click(1); });
    connect(ui_->cmdStandard_0, &QPushButton::clicked, this, [this] { Guardar(); });
    connect(ui_->cmdStandard_1, &QPushButton::clicked, this, [this] { reject(); });
    connect(ui_->cmdPlantilla, &QPushButton::clicked, this, [this] { CopiarPlantilla(); });
}

frmCnfgIngyEgr::~frmCnfgIngyEgr() = default;

QTableWidget* frmCnfgIngyEgr::Lista(int lado) const { return lado == 0 ? ui_->TDBGrid1 : ui_->TDBGrid3; }

// Adds at the end, so rows loaded in Orden order stay in it. The grid owns the new items.
void frmCnfgIngyEgr::Agregar(QTableWidget* t, const cfgingresos::FilaLista& f) {
    const int fila = t->rowCount();
    t->insertRow(fila);
    t->setItem(fila, 0, new QTableWidgetItem(Q(f.rubros)));
    t->setItem(fila, 1, new QTableWidgetItem(Q(f.cuenta)));
    t->setItem(fila, 2, new QTableWidgetItem(Q(f.signo)));
}

void frmCnfgIngyEgr::cmdAdd1_Click(int lado) {
    const int fila = ui_->TDBGrid2->currentRow();
    if (fila < 0) return;
    // The heading starts as the first 40 characters of the account's name.
    const QString nombre = QString::fromStdString(Texto(ui_->TDBGrid2, fila, 1)).left(40);
    // The code is trimmed on its way to the list, and the new row starts with a plus sign.
    Agregar(Lista(lado), {nombre.toStdString(), db::text::trim(Texto(ui_->TDBGrid2, fila, 0)), "+"});
}

void frmCnfgIngyEgr::cmdDel1_Click(int lado) {
    auto* t = Lista(lado);
    // With no current row the index is -1 and nothing is removed.
    if (t->currentRow() >= 0) t->removeRow(t->currentRow());
}

// Reads the grids from top to bottom, which fixes the order that is saved. Rows are not filtered,
// so an empty one is kept.
cfgingresos::Listas frmCnfgIngyEgr::ListasMostradas() const {
    cfgingresos::Listas l;
    for (int lado : {0, 1}) {
        const auto* t = Lista(lado);
        auto& destino = lado == 0 ? l.ingresos : l.egresos;
        for (int f = 0; f < t->rowCount(); ++f) {
            std::string signo = db::text::trim(Texto(t, f, 2));
            // Headings are cut to 50 characters with their leading spaces kept. Codes are trimmed
            // before the cut to 12, so surrounding spaces do not use up the limit. Any sign but
            // "-" becomes "+": an empty cell or "x" is saved as "+".
            destino.push_back({QString::fromStdString(Texto(t, f, 0)).left(50).toStdString(),
                               QString::fromStdString(db::text::trim(Texto(t, f, 1))).left(12).toStdString(),
                               signo == "-" ? "-" : "+"});
        }
    }
    return l;
}

void frmCnfgIngyEgr::Guardar() {
    try {
        cfgingresos::GuardarListas(*sesion_.tdbEmpresa, ListasMostradas());
    } catch (const std::exception& e) {
        app::MsgError(std::string("No se pudo guardar la configuración: ") + e.what());
        // Returning before accept keeps the window open with the edits still in the grids.
        return;
    }
    accept();
}

void frmCnfgIngyEgr::CopiarPlantilla() {
    if (!app::ShowMsg(24)) return;
    try {
        // Thrown inside the try so that a missing database is reported in the same way as a failed
        // write.
        if (!sesion_.tdb) throw db::DbError(db::jet::General, "No está abierta la base de datos del sistema.");
        // Takes the rows as shown, saved or not, and leaves the window open.
        cfgingresos::GuardarListas(*sesion_.tdb, ListasMostradas());
    } catch (const std::exception& e) {
        app::MsgError(std::string("No se pudo guardar la plantilla: ") + e.what());
    }
}

} // namespace vorlan::plugins
