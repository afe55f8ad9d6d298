#pragma once
// The property sheet of a template line: the alphabetic sheet (23 property rows) and the sheet
// by category (31 rows, eight of them headings), the map between their rows, the text each
// value cell shows, the list it offers, its help text and the write-back of an edited value
// into the line. Nothing here shows a window.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "vouchertypes/PlantillaDatos.h"

namespace vorlan::vouchertypes {

inline constexpr int kFilasAlfabetico = 23;
inline constexpr int kFilasCategoria = 31;

// Label of a property row of the alphabetic sheet / of a row of the sheet by category.
const char* EtiquetaAlfabetica(int fila);
const char* EtiquetaCategoria(int fila);
bool EsEncabezado(int filaCategoria);
// Property row -> row by category, and back; -1 for a heading or a number out of range.
int FilaPorCategoria(int fila);
int FilaAlfabetica(int filaCategoria);
// Help text of a property row; empty for any other number.
std::string DescripcionDeFila(int fila);
// The list the value cell of a property row offers, items separated by "|"; "..." asks for a
// button (a picker). `lineas` is the template, `actual` the position of the line shown.
std::string ListaDeFila(int fila, const std::vector<LineaPlantilla>& lineas, int actual);
// The values of an empty sheet.
std::array<std::string, kFilasAlfabetico> ValoresPorDefecto();

// Name lookup of a code-and-name row: the lookup number (1 to 8) and the code; empty when none.
using BuscarNombre = std::function<std::string(int lookup, const std::string& codigo)>;
// The text of every property row for a line.
std::array<std::string, kFilasAlfabetico> ValoresDeLinea(const LineaPlantilla& l, const BuscarNombre& nombre);
// The lookups against the company's tables, each code a bound value.
BuscarNombre NombresEmpresa(db::Database& empresa, const shell::NombresTablas& t);

// The text of a picked code: "code - name", or "(Ninguno)" when nothing was chosen. The asset
// number shows alone.
std::string TextoElegido(int fila, const std::string& codigo, const std::string& nombre);
// Writes the text of a property row into the line. A code row keeps the code in front of
// " - " whole (an 8-digit DNI, an account shorter than the account length); only the exact
// "(Ninguno)" and "(Ninguna)" mean empty.
void EscribirValor(LineaPlantilla& l, int fila, const std::string& texto);

} // namespace vorlan::vouchertypes
