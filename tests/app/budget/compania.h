/*
 * Builds a throwaway company-year database in a temporary folder and gives the tests three ways to
 * read it. The constructor fills the session and then copies the two element tables out of the
 * read-only system database, throwing if a copy yields nothing. The readers take a table index,
 * which nombre turns into the real table name through the session: celda fetches one amount,
 * celdas maps the non-zero ones and volcado dumps the whole table as text for before-and-after
 * comparison.
 */
#pragma once
// A small company-year database for the budget tests: the income and expense element tables made
// from the shipped model, both with the level string 2112 (full length 6).
#include <map>
#include <memory>
#include <string>

#include "ZQ0ARCDB/Archivodb.h"
#include "database/TablasEmpresa.h"
#include "db/database.h"
#include "session/Sesion.h"
#include "testutil.h"

namespace vorlan::test::budget {

namespace tabla = vorlan::shell::tabla;
using vorlan::db::Currency;
using vorlan::db::Value;

// Dereferences the parse result unchecked, so the literal must be a valid amount.
inline Currency cur(const char* s) { return *Currency::parse(s); }

struct Compania {
    Compania() {
        db::Database::Options o;
        o.readOnly = true;
        s.BaseSistemaLocal = db::Database::open(VORLAN_SYSTEM_DB, o);
        s.BaseEmpresa = db::Database::create(dir.path() / "D20100070970_24.db");
        s.GestorBases = std::make_unique<plugins::Archivodb>();
        s.AnoProceso = "2024";
        s.MesProceso = "02";
        s.CodigoEmpresa = "20100070970";
        s.UsuarioActual = "PRUEBA";
        s.NivelesCuenta = shell::NivelesEmpresa::Desde("21112", "2112", "2112");
        shell::InitTableNames(s);
        for (int t : {tabla::El, tabla::Pr})
            if (s.GestorBases->CopyStructCTB(s.BaseSistemaLocal, s.BaseEmpresa, "xCtbPre", nombre(t), true, 7) == 0)
                throw std::runtime_error("could not create " + nombre(t));
    }
    std::string nombre(int t) const { return s.ArchivosEmpresa[static_cast<std::size_t>(t)]; }
    db::Database& db() { return s.BaseEmpresa; }

    // Every non-zero budgeted or executed cell of a table: "code|column" -> amount.
    std::map<std::string, Currency> celdas(int t) {
        const auto def = db().tableDef(nombre(t));
        std::map<std::string, Currency> out;
        for (const auto& f : def.fields) {
            if (f.type != db::FieldType::Currency) continue;
            // A column name cannot be a bound parameter, so it goes quoted into the text and each
            // currency column gets its own query.
            auto st = db().prepare("SELECT Presupuesto, " + db::quoteName(f.name) + " FROM " + db::quoteName(nombre(t)));
            while (st.step())
                if (!st.columnCurrency(1).isZero()) out[st.columnText(0) + "|" + f.name] = st.columnCurrency(1);
        }
        return out;
    }
    Currency celda(int t, const std::string& codigo, const std::string& columna) {
        auto st = db().prepare("SELECT " + db::quoteName(columna) + " FROM " + db::quoteName(nombre(t)) + " WHERE Presupuesto = ?1");
        st.bind(1, Value(codigo));
        if (!st.step()) throw std::runtime_error("no element " + codigo);
        return st.columnCurrency(0);
    }
    // Every row, every column, as text: what "nothing changed" compares.
    std::string volcado(int t) {
        std::string out;
        // The fixed order makes two dumps of the same rows equal as strings; NULL is spelled out
        // so that it differs from an empty text.
        auto st = db().prepare("SELECT * FROM " + db::quoteName(nombre(t)) + " ORDER BY Presupuesto");
        while (st.step()) {
            for (int i = 0; i < st.columnCount(); ++i) out += (st.isNull(i) ? std::string("<null>") : st.columnText(i)) + "|";
            out += "\n";
        }
        return out;
    }

    // Declared before the session, so it is destroyed after it and outlives the database opened
    // inside it.
    TempDir dir;
    shell::Sesion s;
};

} // namespace vorlan::test::budget
