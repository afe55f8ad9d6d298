#pragma once
// The work tables of the cost-centre reports, apart from any window: the chart, the balance
// rows kept by account and cost centre of the analysis accounts (national or foreign), and the
// processing month's journal lines gathered by cost centre. A class 6 line without cost centre
// counts under its Nro_Al; a class 9 line without cost centre counts with its Nro_Al as the
// account and its own account as the cost centre.
#include <string>

#include "db/database.h"

namespace vorlan::plugins::centros {

struct EntradaCC {
    db::Database* empresa = nullptr;
    db::Database* trabajo = nullptr;
    std::string tablaLineas, tablaPlan, tablaSaldos;   // work-table names
    std::string anio, mes;
    int longitudCuenta = 0;
    bool nacional = true;
};

// The eighteen columns of the line table.
extern const char* const kColumnasLineas[18];

// Drops and makes the three work tables again and fills them, in one transaction of the work
// database: a failure leaves them as they were.
void GenerarTablasCC(const EntradaCC& e);

} // namespace vorlan::plugins::centros
