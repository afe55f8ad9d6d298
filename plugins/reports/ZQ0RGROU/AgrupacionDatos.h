#pragma once
// The work tables of the grouping reports, apart from any window. The journal lines of the
// chosen grouping on the accounts marked for groupings (Costo_Ingreso or Costo_Egreso) whose
// NGrupo is 0 are copied into the line table, read from the opening period up to the processing
// one; the summary and by-period builds then total them per account. Every amount is signed
// credit minus debit, whatever the kind of account, so a reversed balance keeps its sign.
#include <cstdint>
#include <optional>
#include <string>

#include "db/database.h"
#include "db/date.h"

namespace vorlan::plugins::agrupacion {

enum class Modo {
    Resumen,   // one amount per account over the document dates
    Detalle,   // the lines themselves over the document dates
    PorMes,    // one amount per account and month, by accounting period
};

struct EntradaAgrupacion {
    db::Database* sistema = nullptr;   // the models "xCtbTra" and "xCtbGeneral"
    db::Database* empresa = nullptr;
    db::Database* trabajo = nullptr;
    std::string tablaLineas, tablaResumen, tablaResultado;   // work-table names
    // The copies of the chart (Cuenta, Nombre) and of the auxiliaries (Auxiliar, Nombre) the
    // reports read the names from; made again with the other tables when named.
    std::string tablaPlan, tablaAuxiliares;
    std::string anio, mes;                                   // processing year and period
    int longitudCuenta = 0;
    std::string grupo;                 // the grouping box's text
    db::Date desde, hasta;             // document dates, both included (not read by period)
    bool nacional = true;
    Modo modo = Modo::Resumen;
};

// The grouping condition on the line's Grupo: a code of up to three characters (trimmed) takes
// every grouping that begins with it, an empty one every line with a grouping; a longer one
// that code exactly. Exposed for the reports that share the same choice.
struct FiltroGrupo {
    std::string condicion;             // SQL over the column given, with one parameter ?N
    std::string valor;
};
FiltroGrupo FiltroAgrupacion(const std::string& texto, const std::string& columna, int parametro);

// The month-name columns of the by-period result table, January to December.
extern const char* const kMeses[12];

// Builds the work tables of the report in one transaction of the work database: the line
// table and the summary table are made again (and, by period, the result table); a failure
// leaves them as they were and throws. Returns the rows of the table the report reads: the
// line table for the summary and the detail, the result table by period.
std::int64_t GenerarTablasAgrupacion(const EntradaAgrupacion& e);

} // namespace vorlan::plugins::agrupacion
