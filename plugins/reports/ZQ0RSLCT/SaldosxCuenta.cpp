/*
 * Builds the work table behind the monthly balances by account and the level choices that filter
 * it. The level texts and their parsing are a pair: the length read back from a chosen entry is
 * the one that limits the accounts copied. The table has to be created before it is filled,
 * because filling empties and inserts but never creates. Both steps name the amount columns from
 * the same list, so its order ties the model's balance fields to the months.
 */
#include "SaldosxCuenta.h"

#include "NombresTablas.h"
#include "clsCadenas.h"
#include "db/text.h"

namespace vorlan::plugins::saldoscuenta {

const std::vector<std::string> kColumnas = {"APER", "ENER", "FEBR", "MARZ", "ABRI", "MAYO", "JUNI",
                                            "JULI", "AGOS", "SETI", "OCTU", "NOVI", "DICI"};

// Each digit is the number of characters its level adds, so "212" gives " 2 Dígitos", " 3 Dígitos"
// and " 5 Dígitos". Characters that are not digits are skipped.
std::vector<std::string> EntradasNiveles(const std::string& niveles) {
    std::vector<std::string> r = {"Todos los Dígitos"};
    int largo = 0;
    for (char c : niveles) {
        if (c < '0' || c > '9') continue;
        largo += c - '0';
        const std::string n = std::to_string(largo);
        r.push_back(std::string(n.size() < 2 ? 2 - n.size() : 0, ' ') + n + " Dígitos");
    }
    return r;
}

int LongitudDeEntrada(const std::string& entrada) {
    if (entrada.rfind("Tod", 0) == 0) return 0;
    // The two-character padding keeps the number within the first three characters: " 5 Dígitos"
    // gives " 5 ", trimmed to 5. Text without a number there counts as 0, meaning no limit.
    const std::string t = db::text::trim(entrada.substr(0, 3));
    try {
        return std::stoi(t);
    } catch (const std::exception&) {
        return 0;
    }
}

void CrearTablaSaldos(db::Database& sistema, db::Database& trabajo, const std::string& tabla) {
    const db::TableDef modelo = sistema.tableDef("xCtbGeneral");
    db::TableDef def;
    def.name = tabla;
    for (const db::FieldDef& f : modelo.fields) {
        if (db::text::upper(f.name) == "CUENTA" || db::text::upper(f.name) == "NOMBRE") def.fields.push_back(f);
        // The model's SALDO1 becomes APER, SALDO2 becomes ENER and so on up to SALDO13 as DICI.
        // Only the name changes.
        for (std::size_t i = 0; i < kColumnas.size(); ++i)
            if (db::text::upper(f.name) == "SALDO" + std::to_string(i + 1)) {
                db::FieldDef c = f;
                c.name = kColumnas[i];
                def.fields.push_back(c);
            }
    }
    auto tx = trabajo.transaction();
    if (trabajo.hasTable(tabla)) trabajo.dropTable(tabla);
    trabajo.createTable(def);
    tx.commit();
}

std::int64_t GenerarSaldosxCuenta(db::Database& empresa, db::Database& trabajo, const std::string& tabla,
                                  const std::string& anio, bool nacional, int longitud) {
    std::string sql = "SELECT s.Cuenta, p.Nombre";
    // Each period adds two adjacent columns, so period k is read back below at positions 2 + 2k
    // and 3 + 2k; ENER (k = 1) is column 4 minus column 5.
    for (int k = 0; k < 13; ++k)
        sql += ", s." + db::quoteName(common::clsCadenas::ColumnaSaldo(2 * k)) + ", s." +
               db::quoteName(common::clsCadenas::ColumnaSaldo(2 * k + 1));
    sql += " FROM " + db::quoteName(common::NombreTablaAnual(nacional ? "Sa" : "Ex", anio)) + " s INNER JOIN " +
           db::quoteName(common::NombreTablaAnual("Pl", anio)) + " p ON p.Cuenta = s.Cuenta WHERE s.Tipo = '01'";
    std::vector<db::Value> valores;
    if (longitud > 0) {
        sql += " AND (s.Longitud = ?1 OR (p.Analisis <> 0 AND s.Longitud < ?1))";
        valores.emplace_back(longitud);
    }
    sql += " ORDER BY s.Cuenta";

    std::string ins = "INSERT INTO " + db::quoteName(tabla) + " (Cuenta, Nombre";
    std::string marcas = "?1, ?2";
    for (std::size_t i = 0; i < kColumnas.size(); ++i) {
        ins += ", " + kColumnas[i];
        marcas += ", ?" + std::to_string(i + 3);
    }
    auto tx = trabajo.transaction();
    // Emptying and refilling share one transaction, so the old rows go only together with the
    // arrival of the new ones.
    trabajo.execute("DELETE FROM " + db::quoteName(tabla));
    auto escribir = trabajo.prepare(ins + ") VALUES (" + marcas + ")");
    auto leer = empresa.prepare(sql);
    leer.bindAll(valores);
    std::int64_t filas = 0;
    while (leer.step()) {
        escribir.reset();
        escribir.bind(1, db::Value(leer.columnText(0))).bind(2, db::Value(leer.columnText(1)));
        for (int k = 0; k < 13; ++k)
            escribir.bind(k + 3, db::Value(leer.columnCurrency(2 + 2 * k) - leer.columnCurrency(3 + 2 * k)));
        escribir.run();
        ++filas;
    }
    tx.commit();
    return filas;
}

} // namespace vorlan::plugins::saldoscuenta
