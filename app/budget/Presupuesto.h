#pragma once
// The budget elements of the open company and year, without a window: the two element tables
// (income and expense), their codes in stored form, the detail test, the ancestor codes, the
// amounts of both currencies derived by the exchange rate as typed, and the saving of an element
// with the group totals kept by the posting engine's roll-up. Each save or delete is one
// transaction: a failure changes nothing.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/currency.h"
#include "db/database.h"

namespace vorlan::shell {
struct Sesion;
}

namespace vorlan::budget {

// One of the two classifications: the element table, its level string and full code length.
struct TipoPresupuesto {
    bool ingreso = true;
    std::string tabla;     // El + year (income) or Pr + year (expense); a checked name
    std::string niveles;   // INiveles or ENiveles
    int largo = 0;         // full code length: the sum of the level widths
    // The kind of the open company and year.
    static TipoPresupuesto De(const shell::Sesion& s, bool ingreso);
};

// The code without blanks at either end, filled on the right with blanks to the full length.
std::string CodigoAlmacenado(std::string_view codigo, int largo);
// True when the code without blanks has the full length: an element that carries amounts.
bool EsDetalle(std::string_view codigo, int largo);
// The ancestor codes of a detail code in stored form: its prefixes at every level boundary but
// the last ("010203" with "2112" gives "01    ", "010   ", "0102  ").
std::vector<std::string> Ancestros(std::string_view codigo, std::string_view niveles, int largo);

// The 26 budgeted columns in the roll-up's order: national opening to December, then foreign.
const std::vector<std::string>& ColumnasPresupuesto();

// An element as typed: the amounts of the opening column and of January to December in the
// currency of entry, with the rate as it was typed.
struct Elemento {
    std::string codigo;
    std::string nombre;
    bool nacional = true;
    db::Rate cambio;
    std::array<db::Currency, 13> importes{};
};

// The amounts stored for an element: national and foreign. Without a rate, a national entry
// leaves the foreign columns as they are (conExtranjera false).
struct Importes {
    std::array<db::Currency, 13> nacional{};
    std::array<db::Currency, 13> extranjera{};
    bool conExtranjera = true;
};
// National entry: the amount, and the amount divided by the rate (when above 0) in foreign;
// foreign entry: the amount, and the amount times the rate in national. Exact, one rounding to
// the ten-thousandth.
Importes Derivar(const Elemento& e);
// The sum of the 13 amounts.
db::Currency Total(const std::array<db::Currency, 13>& importes);

// The saving of the elements of one kind on the company-year database.
class Presupuesto {
public:
    Presupuesto(db::Database& base, TipoPresupuesto tipo, std::string usuario);

    // Adds the element; a detail element's amounts go into every existing ancestor.
    void Agregar(const Elemento& e);
    // Changes the element whose code is e.codigo (name, currency, rate, amounts; the code never):
    // a detail element's stored amounts are taken out of its ancestors and the new ones put in;
    // a group element changes its name alone. False, with nothing written, when no element has
    // the code (another user deleted it).
    bool Modificar(const Elemento& e);
    // Deletes the elements of the codes; a detail element's amounts are taken out of its existing
    // ancestors first. False, with nothing deleted, when one of them no longer exists.
    bool Eliminar(const std::vector<std::string>& codigos);
    // Empties the table (group and detail elements alike).
    void EliminarTodos();

    const TipoPresupuesto& tipo() const { return tipo_; }

private:
    void rollUp(int operacion, const std::string& codigo);
    void escribir(const std::string& codigo, const Elemento& e, bool alta);
    // The code as stored of the element with the code; nothing when no element has it.
    std::optional<std::string> codigoGuardado(const std::string& codigo);

    db::Database& base_;
    TipoPresupuesto tipo_;
    std::string usuario_;
};

} // namespace vorlan::budget
