#pragma once
// The option lists that the statement dialogs share: the periods of the year and the account
// levels. Every item carries its number as item data (the period number, the level length), so
// a builder never reads it back from the text.
#include <QComboBox>
#include <string>
#include <string_view>

namespace vorlan::common {

// Periods desde to hasta (1 opening, 2 to 13 January to December, 14 closing): the text is the
// period's name, the item data its number.
void LlenarPeriodos(QComboBox& lista, int desde, int hasta);

// First `todos` (data 0), then one item per level of `niveles`: the running length padded on the
// left to two characters and " Dígitos" (data: that length, whatever its number of digits).
void LlenarNiveles(QComboBox& lista, const std::string& todos, std::string_view niveles);

// The item data of the current item (0 when none is chosen or it carries none).
int DatoElegido(const QComboBox& lista);

// A period as report titles and column headings name it, in capitals: the opening is dated
// 1 January and the closing 31 December; the other periods are their month.
std::string NombrePeriodoReporte(int periodo);

} // namespace vorlan::common
