#pragma once
// The configuration lines of the inventory books 3.8 and 3.9 (table xCtbLibroInv of the
// company-year database): which accounts, with which sign, make up each detail line. Read and
// replaced here, without a window; the window ConfiguraLibros edits them.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "db/currency.h"
#include "db/database.h"

namespace vorlan::plugins::libros {

// The book a report code configures.
struct LibroInventario {
    int reporte;              // 3038, 3039
    const char* nombre;       // "Valores Formato 3.8"
    const char* codigo;       // the book code of xCtbLibroInv: "000007", "000008"
    const char* prefijo;      // the code-table prefix of the denominations: "DV", "TI"
};
// nullptr for a code without a configuration here.
const LibroInventario* BuscarLibroInventario(int reporte);

struct LineaLibro {
    std::string tipo, numero, apellidos, denominacion;
    db::Currency valor;
    double cantidad = 0;
    std::array<std::string, 7> cuentas;          // Cuenta1 .. Cuenta7
    std::string signo1 = "+", signo2 = "+";
    db::Currency total;
};

// The lines of the book, in the order they were saved.
std::vector<LineaLibro> LeerLineasLibro(db::Database& empresa, const std::string& codigo);
// Replaces the lines of the book `codigo` with `lineas` (each saved under that code), in one
// transaction: on failure the book keeps the lines it had. The other books are not touched.
void GrabarLineasLibro(db::Database& empresa, const std::string& codigo, const std::vector<LineaLibro>& lineas);

// Code and name pairs for the drop-down lists: the accounts of the chart `plan` of full length or
// kept for analysis, in account order; the code-table rows of a prefix, in name order.
using ListaCodigos = std::vector<std::pair<std::string, std::string>>;
ListaCodigos CuentasLibro(db::Database& empresa, const std::string& plan, int longitud);
ListaCodigos CodigosLibro(db::Database& empresa, const std::string& tablaCodigos, const std::string& prefijo);

} // namespace vorlan::plugins::libros
