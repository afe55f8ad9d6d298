#pragma once
// The fixed assets a journal line names: the search list of every asset of the company, built
// in the work database, and the purchase data that an accepted line writes into its asset.
#include <string>

#include "db/currency.h"
#include "db/date.h"

namespace vorlan::shell { struct Sesion; }
namespace vorlan::db { class Database; }

namespace vorlan::vouchers {

// Rebuilds the work table `tabla` of the session's work database with every asset of the
// company: IdReg, Codigo, Cuenta, Tipo (the name of the asset type, "" when the code table has
// none), Numero, Nombre. The company database is attached by its path for the copy only.
// Throws on failure (a table that was not there to drop is none).
void LlenarTablaActivos(shell::Sesion& s, const std::string& tabla);

// The purchase of an asset as a journal line gives it.
struct CompraActivo {
    std::string Codigo, Tipo, Numero;   // the asset
    std::string TipoNumero;             // voucher key of the line
    std::string Auxiliar;               // the line's own auxiliary
    std::string Moneda;                 // "N" national, "E" foreign
    db::Currency Debe;                  // debit of the line, in its currency
    db::Rate Cambio;                    // exchange rate of the line
    std::string TipoDocumento, SerieDocumento, NumeroDocumento;
    db::Date FechaDocumento;            // the acquisition date
};

// Writes the supplier, price in national currency, currency, document and acquisition date into
// the asset of that code, type and number; every other field stays. The supplier is the
// greatest auxiliary among the saved lines of the voucher, the line's own when none carries
// one. The price of a foreign line is its debit at its rate, in whole cents. False when there is
// no such asset (nothing written). Runs in the caller's transaction, if any; throws DbError.
bool EscribirCompraActivo(db::Database& base, const std::string& tablaActivos, const std::string& tablaMes,
                          const CompraActivo& compra);

} // namespace vorlan::vouchers
