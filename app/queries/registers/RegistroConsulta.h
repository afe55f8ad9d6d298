#pragma once
// RegistroConsulta: the sales or purchase register of the processing month, one row per
// document. For each document group of the register's configuration (OrdReporte, code "10" for
// sales, "06" for purchases) the month's lines of the register's voucher types (sales 700 to 799;
// purchases 600 to 699 but 670) of the group's document type are copied into a work table and
// walked document by document (voucher, series and number); the register's classifier spreads
// each line's amount over the configured columns (CueReporte) and the document's row goes into
// the register table; the rows within the typed ranges go into the filtered table. No window:
// the query window shows the result table and the export reads it.
//
// The company-year database is attached to the work database by its path and every typed value
// enters the statements bound. A build is one transaction of the work database: when it fails
// (a configuration that cannot be used, a column letter outside the register, a failed
// statement), the work tables keep the previous build.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"
#include "db/date.h"

namespace vorlan::shell { struct Sesion; }

namespace vorlan::app {

// The typed ranges and options. A range counts only when both ends are filled (after trimming)
// and the first is not greater than the last; otherwise it is left out without a message.
struct FiltroRegistro {
    std::string auxiliarInicial, auxiliarFinal;     // compared as typed, untrimmed
    std::optional<db::Date> fechaInicial, fechaFinal;   // nullopt: the box shows "__/__/____"
    std::string documentoInicial, documentoFinal;   // document-type codes
    std::string subDiario;                          // the chosen sub-journal's code; blank: all
    bool extranjera = false;                        // foreign-currency amounts
};

struct ResultadoRegistro {
    std::string tabla;          // the result table: the filtered one when a range applied
    bool filtrado = false;      // some range applied
    std::int64_t filas = 0;     // rows of the result table
    // Documents of the month that left no row: no line matched a configured account, or only
    // tax lines did.
    std::int64_t sinFila = 0;
};

enum class ClaseRegistro { Ventas, Compras };

class RegistroConsulta {
public:
    // Takes the three work-table names from the database file manager and creates the tables;
    // they are dropped when the object goes.
    RegistroConsulta(shell::Sesion& s, ClaseRegistro clase);
    ~RegistroConsulta();
    RegistroConsulta(const RegistroConsulta&) = delete;
    RegistroConsulta& operator=(const RegistroConsulta&) = delete;

    // The fields of the result, in the grid's order (sales: columns 1 to 26; purchases: 1 to 33).
    const std::vector<const char*>& Columnas() const;
    // The register's configuration code: "10" sales, "06" purchases.
    const char* Codigo() const;

    // Builds the register. Throws common::registros::ErrorConfiguracion (a configuration row past
    // ordinal 99 among them) and std::runtime_error with the message for the user (a column
    // letter outside the register, naming the voucher), db::DbError on a failed statement.
    ResultadoRegistro Construir(const FiltroRegistro& f);

    // The rows of the last build's result in the grid's order (by document type, series and
    // document number; purchases by voucher number first), the fields of Columnas().
    std::vector<std::vector<db::Value>> Filas() const;

    const std::string& TablaDetalle() const { return detalle_; }
    const std::string& TablaRegistro() const { return registro_; }
    const std::string& TablaFiltrada() const { return filtrada_; }

private:
    shell::Sesion& s_;
    ClaseRegistro clase_;
    std::string detalle_, registro_, filtrada_;
    ResultadoRegistro ultimo_;
};

} // namespace vorlan::app
