#pragma once
// The re-indexer's work without a window: for one table of the company-year database, by its
// kind (0 to 24), the rows with empty or repeated keys and incomplete lines are deleted and
// counted, key codes padded, derived columns repaired and the indexes brought to the table's
// model (the one index routine, RecrearIndices). Each table is one transaction under the write
// lock: a failure changes nothing in it. A balance table whose keys repeat keeps its indexes and
// its rows, and the keys are listed for a balance recovery. A month's journal, its lines deleted
// or re-rated, leaves the month's balances for a recovery: its verification stamp is set to the
// mark only a recovery clears (a month whose lines the pass left as they were keeps its stamp);
// the document and fixed-asset rows its lines reached are described again from the lines as the
// pass leaves them (their first and latest movement), as a recovery describes them, every journal
// of the year first given its model's indexes (the rows are described from every month's lines).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/ParametrosdeSesion.h"
#include "db/database.h"

namespace vorlan::plugins::indexado {

struct Contexto {
    std::string ano;      // "2024"
    std::string mes;      // "03"
    int longCta = 0;      // account length
    // The level strings and budget lengths the balance engine describes document rows with.
    std::string niveles, nivelesIngresos, nivelesEgresos;
    int longIngresos = 0, longEgresos = 0;
    // Of the session as the other plug-ins take it; Reordenar is given its databases.
    vorlan::db::Database* empresa = nullptr;
    std::string usuario;
};

// The context of the session values the plug-in is given.
Contexto ContextoDe(const vorlan::common::ParametrosdeSesion& p);

struct ResultadoTabla {
    std::string tabla;
    int tipo = -1;
    bool ok = false;
    std::string error;                                            // why the table was not done
    std::vector<std::pair<std::string, std::int64_t>> eliminadas; // what was deleted, how many rows
    std::vector<std::string> clavesRepetidas;                     // a balance table's repeated keys
    int indices = 0;                                              // indexes made
    std::int64_t totalEliminadas() const;
};

// The model table of a kind (system database); empty for a kind outside 0 to 24.
std::string ModeloDeTipo(int tipo);
// The kind of a table of the whole-database pass by its name, and the check-box row it shows
// in; {-1, -1} for a table that is not worked on (voucher headers, xCtb tables ...).
std::pair<int, int> TipoDeTabla(const std::string& nombre);
// The tables of a check box 0 to 6, as (kind, name), in working order.
std::vector<std::pair<int, std::string>> TablasDeCasilla(int casilla, const Contexto& c);

// Works one table. `sistema` holds the models. Never throws: a missing table or a failure is
// in the result.
ResultadoTabla Reordenar(vorlan::db::Database& empresa, vorlan::db::Database& sistema, int tipo,
                         const std::string& tabla, const Contexto& c);

// The report of a pass: per table what was deleted, the repeated keys and the failures; empty
// when there is nothing to say.
std::string InformeReindexado(const std::vector<ResultadoTabla>& r);

} // namespace vorlan::plugins::indexado
