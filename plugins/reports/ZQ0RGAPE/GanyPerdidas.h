#pragma once
// The profit and loss statement's builder, apart from its dialog: the lines of one format of
// `Formatos` ("001" by function, "002" by nature) and the year's account balances become the
// rows of the work table, account lines with their balances by period and year to date, total
// lines with the running totals. The work table is emptied and refilled in one transaction.
#include <array>
#include <string>

#include "ParametrosdeSesion.h"
#include "PreparacionReporte.h"
#include "clsCalculoSaldos.h"
#include "db/currency.h"

namespace vorlan::plugins {

class Archivodb;

namespace ganyper {

struct Opciones {
    bool todos = false;        // every month up to the period ("&Todos"); else the period alone
    int nivel = 0;             // 0: every level ("Todos los Dígitos"); otherwise the level's length
    bool extranjera = false;   // the foreign-currency balances
};

// The amount of a balance row as the format line's sign shows it: classes 6 and 9 change sign
// under "-", class 7 under "+", class 8 is shown as its magnitude, negative under "-"; any other
// sign ("0", blank) and any other class leave it as it is.
db::Currency AplicarSigno(const std::string& cuenta, const std::string& signo, db::Currency x);

class ConstructorGanyPer {
public:
    ConstructorGanyPer(const common::ParametrosdeSesion& sesion, std::string tabla, Archivodb& gestor);

    // Fills the work table from the lines of `codigo`; tipo: "Función" or "Naturaleza" (the title).
    common::PreparacionReporte Construir(const std::string& codigo, const std::string& tipo, const Opciones& o);

private:
    const common::ParametrosdeSesion& s_;
    std::string tabla_;
    Archivodb& gestor_;
    common::clsSaldosCuenta saldos_;
};

} // namespace ganyper
} // namespace vorlan::plugins
