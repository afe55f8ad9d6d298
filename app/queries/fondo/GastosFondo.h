#pragma once
// The sheet of a petty-cash fund: its spending lines (the debit lines of the year, on any account,
// that carry the fund's key; the automatic destination lines of an expense carry it too, but spend
// nothing of their own and are left out) with the balance left after each one, and the total spent.
#include <optional>
#include <string>
#include <vector>

#include "db/currency.h"
#include "db/date.h"
#include "vouchers/editor/FondoFijo.h"

namespace vorlan::shell { struct Sesion; }

namespace vorlan::queries {

struct LineaFondo {
    int Orden = 0;                      // 1 for the first line; the total row has the count + 1
    std::optional<db::Date> FechaDocumento;
    std::string Auxiliar, NombreAuxiliar;   // the name: its first 20 characters, empty when not found
    std::string TipoDocumento, SerieDocumento, NumeroDocumento;   // "Total" in the total row
    db::Currency Pago;                  // the line's debit in the fund's currency; the total spent
    db::Currency Saldo;                 // the fund's balance after the line
    std::string Detalle, Tipo, Numero, Mes;   // the total row: empty
    bool Total = false;
};

// The spending lines of the fund from period 01 to the processing period, by one statement, in
// the order of document date, auxiliary, document type and number, then the total row. Only the
// total row when the fund has no line. Throws on failure.
std::vector<LineaFondo> GastosFondo(shell::Sesion& s, const vouchers::FondoFijo& fondo);

// "MONEDA NACIONAL" or "MONEDA EXTRANJERA".
std::string MonedaFondo(const vouchers::FondoFijo& fondo);
// The month name of a period "01".."14" in capitals ("ENERO" for "02").
std::string NombrePeriodo(const std::string& mes);
// The sheet's heading: "FONDO FIJO NRO: " + key + " DEL " + the processing period's name + " DEL "
// + year + " EN " + the currency.
std::string TituloFondo(const shell::Sesion& s, const vouchers::FondoFijo& fondo);

// Writes the sheet's rows into the work table `tabla` (made with the journal-line columns of the
// model "xCtbTra"), in one transaction, replacing what it held.
void GrabarDetalleFondo(shell::Sesion& s, const std::string& tabla, const std::vector<LineaFondo>& lineas);

} // namespace vorlan::queries
