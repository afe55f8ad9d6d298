/*
 * Drives the re-indexing pass from the window and shows its progress and outcome. Accepting runs
 * either the ticked groups or, with box 7, every recognised table and then the compaction; both
 * paths go through trabajar, which stores one result per table for the final report. Failures are
 * also kept by box number, so both paths must clear the two lists before the first table. Clearing
 * the autocomplete data is a separate action that shares only the company database.
 */
#include "frmIndexado.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "Mensajes.h"
#include "ui/messages.h"
#include "ui_frmIndexado.h"

namespace vorlan::plugins {

namespace {

// Finds a box by its object name: 3 gives "chkIndexados_3". The result is null if the form has no
// such child.
QCheckBox* casilla(QWidget* w, int i) { return w->findChild<QCheckBox*>("chkIndexados_" + QString::number(i)); }

} // namespace

// fallidas_ has eight entries so that it can be indexed directly by box number, 0 to 7.
frmIndexado::frmIndexado(const common::ParametrosdeSesion& p, QWidget* parent)
    : QDialog(parent ? parent : p.NewHDC), ui_(std::make_unique<Ui::frmIndexado>()), p_(p), fallidas_(8, false) {
    ui_->setupUi(this);
    contexto_ = indexado::ContextoDe(p);
    ui_->vsAll->hide();
    ui_->lblAll->hide();
    connect(ui_->cmdStandard_0, &QPushButton::clicked, this, [this] { cmdAceptar_Click(); });
    connect(ui_->cmdStandard_1, &QPushButton::clicked, this, [this] { accept(); });
    connect(ui_->cmdStandard_3, &QPushButton::clicked, this, [this] { EliminarAutocompletar(); });
}

// Defined here because unique_ptr needs the complete Ui::frmIndexado to delete it, and the header
// only declares that type.
frmIndexado::~frmIndexado() = default;

// The work runs on the window's own thread, so pending events are handled here to let the bar
// repaint. Clicks are delivered too.
void frmIndexado::MostrarAvance(QProgressBar* panel, int porcentaje) {
    panel->setValue(porcentaje);
    panel->setFormat(QString::number(porcentaje) + "%");
    QApplication::processEvents();
}

std::vector<std::string> frmIndexado::ListarTablas() { return p_.tdbEmpresa->tableNames(); }

void frmIndexado::trabajar(int fila, int tipo, const std::string& tabla) {
    QCheckBox* c = casilla(this, fila);
    ui_->vsTitulo->setText("Indexando " + (c ? c->text().remove('&') : QString()).trimmed());
    MostrarAvance(ui_->Flood, 0);
    auto r = indexado::Reordenar(*p_.tdbEmpresa, *p_.tdb, tipo, tabla, contexto_);
    // Read before the move below hands r over. One failed table marks its whole box.
    if (!r.ok) fallidas_[static_cast<std::size_t>(fila)] = true;
    resultados_.push_back(std::move(r));
    MostrarAvance(ui_->Flood, 100);
}

void frmIndexado::cmdAceptar_Click() {
    bool alguna = false;
    for (int i = 0; i <= 7; ++i) alguna = alguna || casilla(this, i)->isChecked();
    if (!alguna) {
        app::MsgInformation("No se ha seleccionado ningún archivo a ordenar.");
        return;
    }
    resultados_.clear();
    std::fill(fallidas_.begin(), fallidas_.end(), false);
    ui_->vsTop->setText("Ordenando los Registros...");
    ui_->Archivos->setEnabled(false);
    // Progress updates process events during the work, so an enabled button could start a second
    // pass inside this one and clear its results.
    ui_->cmdStandard_0->setEnabled(false);
    const bool todo = casilla(this, 7)->isChecked();
    // Box 7 takes precedence: when it is ticked, the other ticks are not used to choose tables.
    if (!todo) {
        std::vector<int> hechas;
        for (int i = 0; i <= 6; ++i) {
            if (!casilla(this, i)->isChecked()) continue;
            for (const auto& [tipo, tabla] : indexado::TablasDeCasilla(i, contexto_)) trabajar(i, tipo, tabla);
            hechas.push_back(i);
        }
        // A box is unticked and marked only when all of its tables were done.
        for (int i : hechas)
            if (!fallidas_[static_cast<std::size_t>(i)]) {
                casilla(this, i)->setChecked(false);
                if (auto* img = findChild<QLabel*>("Image1_" + QString::number(i))) img->setText("✔");
            }
        ui_->vsTitulo->clear();
        ui_->Flood->setValue(0);
        ui_->Flood->setFormat(QString());
        ui_->vsTop->setText("Seleccione los archivos a ordenar...");
        ui_->Archivos->setEnabled(true);
        ui_->cmdStandard_0->setEnabled(true);
        ui_->cmdStandard_1->setFocus();
        if (const std::string i = indexado::InformeReindexado(resultados_); !i.empty())
            app::MsgWarning("Ordenado de Archivos:" + i);
        return;
    }
    ui_->vsAll->show();
    ui_->lblAll->show();
    const auto tablas = ListarTablas();
    int visitadas = 0;
    for (const auto& t : tablas) {
        ++visitadas;
        ui_->lblAll->setText(QString::fromStdString(t));
        const auto [tipo, fila] = indexado::TipoDeTabla(t);
        // A table of kind -1 is skipped but still counts towards the progress.
        if (tipo >= 0) trabajar(fila, tipo, t);
        // Multiplying before dividing keeps the integer percentage: table 3 of 8 gives 300 / 8 =
        // 37, where 3 / 8 would give 0.
        MostrarAvance(ui_->vsAll, static_cast<int>(visitadas * 100 / static_cast<int>(tablas.size())));
    }
    ui_->vsTop->setText("Compactando el archivo ...");
    ui_->vsTitulo->setText("Compactado de Base de Datos");
    ui_->Flood->setFormat("Precaución. No cerrar la aplicación por ningún motivo");
    QApplication::processEvents();
    // Compaction runs even when some tables failed; its own failure only adds a line to the
    // report.
    const common::ResultadoCompactacion compactada = CompactarEmpresa();
    std::string informe = indexado::InformeReindexado(resultados_);
    if (!compactada.ok())
        informe += "\n  La base de datos no se pudo compactar (" + common::MotivoCompactacion(compactada) + ").";
    ui_->Flood->setFormat(QString());
    vorlan::ui::showMessage("Proceso Completo." + informe, "Ordenado de Archivos",
                    informe.empty() ? vorlan::ui::Icon::Information : vorlan::ui::Icon::Warning);
    // The whole-database pass closes the window, while the ticked pass leaves it open for another
    // selection.
    accept();
}

common::ResultadoCompactacion frmIndexado::CompactarEmpresa() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto r = common::CompactarBaseAbierta(*p_.tdbEmpresa);
    QApplication::restoreOverrideCursor();
    return r;
}

void frmIndexado::EliminarAutocompletar() {
    if (!app::MsgQuestion("¿ Confirma eliminar los datos del archivo de Autocompletar ?")) return;
    try {
        // Without the table there is nothing to delete, so no transaction is opened.
        if (!p_.tdbEmpresa->hasTable("xComplete")) return;
        auto tx = p_.tdbEmpresa->transaction();
        p_.tdbEmpresa->execute("DELETE FROM xComplete");
        tx.commit();
    } catch (const std::exception& e) {
        app::MsgError(e.what());
    }
}

} // namespace vorlan::plugins
