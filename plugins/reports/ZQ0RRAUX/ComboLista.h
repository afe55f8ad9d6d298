#pragma once
// The drop-down lists of the balance report dialogs: a combo over the rows of a list array,
// its drop-down a table with every column under its heading, its text the first column; the
// combo's own row kept in step with what the user typed or chose.
#include <QStringList>
#include <string>

#include "grid/XArrayDB.h"

class QComboBox;

namespace vorlan::plugins::saldos {

// Shows the rows of `lista` in `combo` (headings `titulos`), keeping the combo's text.
void LlenarCombo(QComboBox* combo, const grid::XArrayDB& lista, const QStringList& titulos);
// The value of column `columna` of the row the combo's text names (the current row when its
// text is that row's, else the first row whose first column equals the text); empty when the
// text is empty or names no row.
std::string ColumnaDeFila(const QComboBox* combo, int columna);
// Makes the row whose first column is `codigo` the combo's row and answers the code; clears
// the combo and answers empty when no row holds it (or the code is empty).
std::string UbicarEnCombo(QComboBox* combo, const std::string& codigo);

// Keys typed into the combo pass the key filter of `codigo` (common::filtro).
void FiltrarTeclas(QComboBox* combo, int codigo);

} // namespace vorlan::plugins::saldos
