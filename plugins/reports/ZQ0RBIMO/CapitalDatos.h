#pragma once
// The company's share-capital data: the first row of `xCtbCapital` in the company-year database,
// which the capital format 3.16 prints and the capital window edits.
#include <cstdint>
#include <optional>

#include "db/currency.h"

namespace vorlan::db { class Database; }

namespace vorlan::plugins::libros {

struct DatosCapital {
    db::Currency Capital;            // share capital or partners' contributions
    db::Currency Valor;              // nominal value per share
    std::int64_t Suscritas = 0;      // shares subscribed
    std::int64_t Pagadas = 0;        // shares paid
    std::int64_t Accionistas = 0;    // shareholders or partners
};

// The first row (a Null field reads as 0); nothing when the table holds no row.
std::optional<DatosCapital> LeerCapital(db::Database& empresa);

// Writes the five fields into the first row, or adds the row when the table is empty; one
// transaction. Throws on failure (nothing changed then).
void GrabarCapital(db::Database& empresa, const DatosCapital& d);

} // namespace vorlan::plugins::libros
