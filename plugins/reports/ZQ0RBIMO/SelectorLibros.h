#pragma once
// The selector table of the legal books: per code, the window's title, the options it shows, the
// report it prints (definition, database of its tables, orientation, who hands the heading values)
// and the builder that prepares it. Window-free: the options window and the electronic books
// read the same rows.
#include <optional>
#include <span>
#include <string>

#include "Constructores.h"

namespace vorlan::plugins {

namespace libros {

// The options the window shows for a code, beside printer, copies, pages, orientation, currency.
enum Opcion : unsigned {
    SinOpciones = 0,
    ConNiveles = 1,      // frmNiveles: the level list
    ConSunat = 2,        // chkSunat "Según SUNAT": the "S" variant of the definition
    ConLibro = 4,        // chkLibro "Libro Auxiliar del Banco"
    ConConfigurar = 8,   // cmdConfigurar "C&onfigurar Reporte"
};

// The level string the level list is filled from.
enum class ListaNiveles { Ninguna, Cuentas, Ingresos, Egresos };

// Who hands the viewer the heading values: the report's own builder, or one of the two heading
// routines (RUC before MONEDA, or MONEDA before RUC).
enum class Cabecera { Constructor, Libro, Formato };

// The builder of a code's report: the complete hand-over, or nothing when the code has no
// report there. Throws when the build fails.
using Constructor = std::optional<Preparacion> (*)(const ContextoLibro& c, int codigo);

struct FilaSelector {
    int codigo;
    const char* titulo;          // window title
    unsigned opciones;           // Opcion flags
    ListaNiveles niveles;
    const char* definicion;      // the report definition; with ConSunat without ".rpt"
    const char* datos;           // "D" the company-year database, "Dmm" the work database
    bool vertical;               // printed in portrait
    Cabecera cabecera;
    bool extranjera;             // foreign currency pre-selected
    Constructor construir;
};

// One row per code the plug-in prints, in code order.
std::span<const FilaSelector> TablaSelector();
// The row of a code; nullptr for a code the plug-in has no report for (3037 among them).
const FilaSelector* BuscarSelector(int codigo, std::span<const FilaSelector> tabla = TablaSelector());
// The database of the report's tables: the row's, but the bank book of 610/620 reads the
// company-year database.
std::string DatosReporte(const FilaSelector& fila, bool libro);
// The definition's file name: with chkSunat ticked, the "S" variant where the row offers one.
std::string DefinicionReporte(const FilaSelector& fila, bool sunat, bool libro);

// The bank account of 610 and 620 (tcCuenta) as the year's bank table holds it: its code and its
// currency code (empty when it has none). An account that is no bank of the year is refused
// (std::runtime_error naming it).
struct BancoLibro {
    std::string cuenta;
    std::string moneda;
};
BancoLibro BuscarBanco(const ContextoLibro& c);

} // namespace libros

} // namespace vorlan::plugins
