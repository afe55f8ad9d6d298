#include "ComboLista.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>

#include "common/FiltroTeclas.h"
#include "db/text.h"

namespace vorlan::plugins::saldos {

namespace {

QStandardItemModel* modelo(const QComboBox* combo) { return qobject_cast<QStandardItemModel*>(combo->model()); }

int filaDeTexto(const QComboBox* combo) {
    const QString texto = combo->currentText();
    if (texto.trimmed().isEmpty()) return -1;
    if (combo->currentIndex() >= 0 && combo->itemText(combo->currentIndex()) == texto) return combo->currentIndex();
    return combo->findText(texto, Qt::MatchFixedString);
}

} // namespace

void LlenarCombo(QComboBox* combo, const grid::XArrayDB& lista, const QStringList& titulos) {
    const QString texto = combo->currentText();
    auto* m = new QStandardItemModel(combo);
    m->setHorizontalHeaderLabels(titulos);
    const int columnas = static_cast<int>(titulos.size());
    for (std::int32_t f = 0; f < lista.Count(1); ++f) {
        QList<QStandardItem*> fila;
        for (int c = 0; c < columnas; ++c)
            fila.append(new QStandardItem(c < lista.Count(2) ? QString::fromStdString(db::text::trim(lista.Value(f, c).toText())) : QString()));
        m->appendRow(fila);
    }
    auto* vista = new QTableView(combo);
    vista->setSelectionBehavior(QAbstractItemView::SelectRows);
    vista->verticalHeader()->hide();
    vista->horizontalHeader()->setStretchLastSection(true);
    combo->setModel(m);   // the combo releases the model it had
    combo->setView(vista);
    combo->setModelColumn(0);
    vista->setMinimumWidth(combo->width());
    combo->setCurrentIndex(-1);
    combo->setEditText(texto);
}

std::string ColumnaDeFila(const QComboBox* combo, int columna) {
    const int f = filaDeTexto(combo);
    const QStandardItemModel* m = modelo(combo);
    if (f < 0 || !m || columna >= m->columnCount()) return {};
    const QStandardItem* i = m->item(f, columna);
    return i ? i->text().toStdString() : std::string();
}

std::string UbicarEnCombo(QComboBox* combo, const std::string& codigo) {
    const int f = codigo.empty() ? -1 : combo->findText(QString::fromStdString(codigo), Qt::MatchFixedString);
    combo->setCurrentIndex(f);
    if (f < 0) {
        combo->setEditText(QString());
        return {};
    }
    return combo->itemText(f).toStdString();
}

void FiltrarTeclas(QComboBox* combo, int codigo) {
    app::InstalarFiltroTecla(combo->lineEdit() ? static_cast<QWidget*>(combo->lineEdit()) : combo, {codigo});
}

} // namespace vorlan::plugins::saldos
