#pragma once
// The layout of the statement of changes in equity, kept in the company-year tables PatNom (the
// statement lines), PatTit (the column titles, one or more title rows) and PatCue (for each line,
// rows of twelve account and sign pairs). The readers below serve the statement's builder and the
// layout window; DisenoPatrimonio is the window's editing state without widgets.
#include <array>
#include <string>
#include <vector>

#include "db/database.h"

namespace vorlan::plugins::libros {

inline constexpr int kColumnasPatrimonio = 12;

// One PatCue row: the line code and the account and sign of each column.
struct CuentasPatrimonio {
    std::string codigo;
    std::array<std::string, kColumnasPatrimonio> cuenta;
    std::array<std::string, kColumnasPatrimonio> signo;
};

// One PatTit row: its code and the title of each column.
struct TitulosPatrimonio {
    std::string codigo;
    std::array<std::string, kColumnasPatrimonio> titulo;
};

// One PatNom row.
struct LineaPatrimonio {
    std::string codigo;
    std::string nombre;
};

// The PatCue rows in the order of their line code, then of their entry; with `codigo`, the rows
// of that line alone.
std::vector<CuentasPatrimonio> LeerCuentasPatrimonio(db::Database& empresa, const std::string* codigo = nullptr);
// The PatTit rows in the order of their code.
std::vector<TitulosPatrimonio> LeerTitulosPatrimonio(db::Database& empresa);
// The PatNom rows in the order of their code.
std::vector<LineaPatrimonio> LeerLineasPatrimonio(db::Database& empresa);

// The code of the line at list position `posicion` (from 0): "01", "02" ...
std::string CodigoLineaPatrimonio(int posicion);
// The printed name of a line: its stored name from the fifth character on, trimmed (the first
// four characters hold its number).
std::string NombreLineaPatrimonio(const std::string& nombre);
// The list text of a line: the first 30 characters of its name, trimmed, then "...".
std::string TextoListaPatrimonio(const std::string& nombre);

// The layout as the window edits it: the titles for the window's whole life, the account rows of
// one line at a time. A save replaces every title row and the loaded line's account rows in one
// transaction; a save that fails changes nothing and keeps what is being edited.
class DisenoPatrimonio {
public:
    // empresa: the company-year database; tablaPlan: its chart of accounts ("Pl" + year).
    DisenoPatrimonio(db::Database& empresa, std::string tablaPlan);

    const std::vector<LineaPatrimonio>& Lineas() const { return lineas_; }
    std::vector<TitulosPatrimonio> titulos;
    std::vector<CuentasPatrimonio> cuentas;   // the loaded line's rows (their codigo is not used)
    int Cargado() const { return cargado_; }
    bool modificado = false;                  // account rows written or deleted since the load

    // Loads the account rows of the line at `posicion` (modificado false).
    void CargarLinea(int posicion);
    // Saves the titles and the loaded line's account rows (modificado false). Throws on failure,
    // leaving the tables and the edited rows as they were.
    void Grabar();
    // True when the chart holds the account code (trailing blanks ignored).
    bool CuentaExiste(const std::string& cuenta);

private:
    void GrabarCuentas();
    db::Database& empresa_;
    std::string tablaPlan_;
    std::vector<LineaPatrimonio> lineas_;
    int cargado_ = -1;
};

} // namespace vorlan::plugins::libros
