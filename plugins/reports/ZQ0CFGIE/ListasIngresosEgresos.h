#pragma once
// The income and expense lists of the income and expense register (table ForIngyEgr), without
// a window: read by side in their order, and rewritten whole, in one transaction, in the
// company-year database or as the template of the system database.
#include <string>
#include <vector>

namespace vorlan::db { class Database; }

namespace vorlan::plugins::cfgingresos {

struct FilaLista {
    std::string rubros;   // the heading shown for the row
    std::string cuenta;   // an account code or prefix
    std::string signo = "+";
};

struct Listas {
    std::vector<FilaLista> ingresos, egresos;
};

// The rows of each side ("01" income, "02" expense) in ascending Orden.
Listas LeerListas(db::Database& base);

// Replaces every row of ForIngyEgr of `base` by the two lists: income rows Codigo "01", Grupo
// "Ingresos", expense rows "02", "Egresos", Orden 10, 20, 30 ... in list order. One transaction:
// on failure the old rows stay and the error reaches the caller.
void GuardarListas(db::Database& base, const Listas& listas);

} // namespace vorlan::plugins::cfgingresos
