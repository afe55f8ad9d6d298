#pragma once
// A company-year database for the tests of the common helpers: journal-line tables made from the
// shipped model, one per period asked for.
#include <string>
#include <vector>

#include "db/database.h"
#include "session/Sesion.h"
#include "testutil.h"

namespace vorlan::test {

struct Linea {
    std::string mes;   // "01".."14"
    std::string tipo, numero, cuenta, auxiliar, tipoDoc, serie, numeroDoc;
    long long debe = 0;   // whole units
    long long haber = 0;
};

// The session's company database (BaseEmpresa) in a temporary folder, year 2024, period "06".
struct EmpresaPrueba {
    EmpresaPrueba();
    TempDir dir;
    shell::Sesion s;
    // Creates the line table of a period and year from the model "xCtbTra".
    void crearTablaLineas(const std::string& mes, const std::string& ano);
    // Adds a line to its period's table of the session's year (or of `ano`).
    void agregar(const Linea& l, const std::string& ano = "2024");
};

} // namespace vorlan::test
