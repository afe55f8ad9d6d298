#include "frmRRATIOS.h"

#include <QHeaderView>
#include <QTableWidget>

#include "Indicadores.h"
#include "OpcionesEstados.h"
#include "db/database.h"
#include "db/error.h"
#include "frmCnfgRatios.h"
#include "report/vinculacion.h"
#include "ui/messages.h"
#include "ui_frmRRATIOS.h"

namespace vorlan::plugins {

namespace {

using db::Value;

} // namespace

frmRRATIOS::frmRRATIOS(const common::ParametrosdeSesion& sesion)
    : FormularioReporte(sesion), ui_(std::make_unique<Ui::frmRRATIOS>()) {
    ui_->setupUi(this);
    estados::PonerPanelImpresion(*ui_->lugarImpresion);
    Cargar(0);
    auto& v = VisorReporte();
    v.sFilePrefix("D");
    v.crArchivo("Ratios.rpt");
    auto& g = *ui_->TDBGrid1;
    g.setColumnCount(3);
    g.setHorizontalHeaderLabels({"IdReg", "Nombre", "Codigo"});
    g.setColumnHidden(0, true);
    g.setSelectionBehavior(QAbstractItemView::SelectRows);
    g.setSelectionMode(QAbstractItemView::SingleSelection);
    g.setEditTriggers(QAbstractItemView::NoEditTriggers);
    g.setAlternatingRowColors(true);
    g.verticalHeader()->setVisible(false);
    g.horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    llenarLista(0);
    for (int i = 0; i < 3; ++i) connect(cmdEdit(i), &QPushButton::clicked, this, [this, i] { cmdEdit_Click(i); });
    // A double-click edits the indicator, or adds one to an empty list.
    connect(&g, &QTableWidget::cellDoubleClicked, this, [this] { cmdEdit_Click(ids_.empty() ? 0 : 1); });
    editor_ = std::make_unique<frmCnfgRatios>(Sesion(), this);
    if (auto* h = qobject_cast<QAbstractButton*>(report::ExigirControl(this, "opOrientacion", 1))) h->setChecked(true);
    ui_->opMoneda_0->setChecked(true);
}

frmRRATIOS::~frmRRATIOS() = default;

QTableWidget* frmRRATIOS::TDBGrid1() const { return ui_->TDBGrid1; }
QPushButton* frmRRATIOS::cmdEdit(int i) const { return i == 0 ? ui_->cmdEdit_0 : i == 1 ? ui_->cmdEdit_1 : ui_->cmdEdit_2; }
QRadioButton* frmRRATIOS::opMoneda(int i) const { return i == 0 ? ui_->opMoneda_0 : ui_->opMoneda_1; }

void frmRRATIOS::HabilitarEdicion(bool si) {
    ui_->cmdEdit_1->setEnabled(si);
    ui_->cmdEdit_2->setEnabled(si);
}

void frmRRATIOS::llenarLista(int fila) {
    auto& g = *ui_->TDBGrid1;
    ids_.clear();
    g.setRowCount(0);
    auto q = Sesion().tdbEmpresa->prepare("SELECT IdReg, Nombre, Codigo FROM xCtbRatios ORDER BY IdReg");
    while (q.step()) {
        const int f = g.rowCount();
        g.insertRow(f);
        ids_.push_back(q.columnInt(0));
        for (int c = 0; c < 3; ++c) g.setItem(f, c, new QTableWidgetItem(QString::fromStdString(q.columnText(c))));
    }
    if (!ids_.empty()) g.setCurrentCell(std::clamp(fila, 0, static_cast<int>(ids_.size()) - 1), 1);
    HabilitarEdicion(!ids_.empty());
}

void frmRRATIOS::cmdEdit_Click(int indice) {
    frmCnfgRatios& e = *editor_;
    db::Database& base = *Sesion().tdbEmpresa;
    const int fila = ui_->TDBGrid1->currentRow();
    const bool hayFila = fila >= 0 && fila < static_cast<int>(ids_.size());
    int destino = fila;
    try {
        e.CurrentOption = indice;
        if (indice == 0) {
            sCodigo_ = ratios::NuevoCodigo(base, "SELECT MAX(CAST(Codigo AS INTEGER)) FROM xCtbRatios", 5);
            e.setWindowTitle("Agregar Nuevo Indicador");
        } else if (indice == 1) {
            if (!hayFila) return HabilitarEdicion(!ids_.empty());
            e.setWindowTitle("Editar Indicador");
            auto q = base.prepare("SELECT Nombre, Formula, Comment FROM xCtbRatios WHERE IdReg = ?1");
            q.bind(1, Value(ids_[static_cast<std::size_t>(fila)]));
            if (q.step()) {
                e.txtNombre()->setText(QString::fromStdString(q.columnText(0)));
                e.txtFormula()->setText(QString::fromStdString(q.columnText(1)));
                e.txtComment()->setText(QString::fromStdString(q.columnText(2)));
            }
        } else {
            if (!hayFila) return HabilitarEdicion(!ids_.empty());
            e.setWindowTitle("Eliminar Indicador");
        }
        ui::modalDialogs()(e);
        if (e.Respuesta() == "Ok") {
            const Value nombre(e.txtNombre()->text().toStdString()), formula(e.txtFormula()->text().toStdString()),
                comentario(e.txtComment()->text().toStdString());
            if (indice == 0) {
                base.execute("INSERT INTO xCtbRatios (Codigo, Nombre, Formula, Comment) VALUES (?1, ?2, ?3, ?4)",
                             {Value(sCodigo_), nombre, formula, comentario});
                destino = static_cast<int>(ids_.size());
            } else if (indice == 1) {
                base.execute("UPDATE xCtbRatios SET Nombre = ?1, Formula = ?2, Comment = ?3 WHERE IdReg = ?4",
                             {nombre, formula, comentario, Value(ids_[static_cast<std::size_t>(fila)])});
            } else {
                base.execute("DELETE FROM xCtbRatios WHERE IdReg = ?1", {Value(ids_[static_cast<std::size_t>(fila)])});
            }
        }
    } catch (const db::DbError& x) {
        // A lock conflict skips the step without a message.
        if (x.code() != db::jet::WriteConflict && x.code() != db::jet::Locked)
            ui::showMessage(x.what(), "Error", ui::Icon::Critical);
    } catch (const std::exception& x) {
        ui::showMessage(x.what(), "Error", ui::Icon::Critical);
    }
    llenarLista(destino);
    if (ui_->TDBGrid1->isEnabled() && ui_->TDBGrid1->isVisible()) ui_->TDBGrid1->setFocus();
}

bool frmRRATIOS::PrepararReporte() {
    const auto& s = Sesion();
    try {
        const int mes = std::atoi(s.tcMesPro.c_str());
        const bool extranjera = ui_->opMoneda_1->isChecked();
        ratios::EvaluarIndicadores(*s.tdbEmpresa, s.tcAnoPro, mes, extranjera, s.tiLongCta);
        auto& v = VisorReporte();
        v.crArchivo("Ratios.rpt");
        v.LoadPrint();
        const std::string mesano =
            "A " + QString::fromStdString(estados::NombrePeriodo(mes - 1)).toUpper().toStdString() + " " + s.tcAnoPro;
        const std::vector<std::pair<const char*, std::string>> valores = {
            {"CIA", s.tcCia}, {"RUC", s.tcRUC}, {"MESANO", mesano}, {"FECSYS", s.tcFechSys}, {"USER", s.tpsUserName},
            {"COL1", s.tcAnoPro}, {"COL2", ""}, {"COL3", ""}, {"COL4", ""}, {"COL5", ""},
            {"MONEDA", extranjera ? "M.Extranjera" : "M.Nacional"}};
        std::int16_t n = 0;
        for (const auto& [nombre, valor] : valores) v.Parameters1(nombre, Value(valor), 4, n++);
        v.Files("Ra", "xCtbRatios");
        return true;
    } catch (...) {
        report::MostrarExcepcionActual();
        return false;
    }
}

} // namespace vorlan::plugins
