/*
 * Checks plain names, reads a single value through a connection helper, and copies query rows into
 * a table in two ways. CopiarConsultaEnTabla holds the whole result in memory, because the column
 * types come from the values, and then rebuilds the table in its own transaction.
 * AnexarConsultaEnTabla streams rows into a table that already exists and leaves the transaction
 * to its caller. Both put the table name into SQL text, so they check and quote it first; the row
 * values travel as bound parameters.
 */
#include "CopiaConsultas.h"

#include <cctype>
#include <set>

#include "clsConexionADO.h"
#include "db/text.h"

namespace vorlan::common {

namespace {

// The engine's number for a read with no row to stand on.
constexpr int kSinRegistroActual = 3021;

// Text and any kind not listed fall to Memo. Nulls do not reach this point, as the caller skips
// them.
db::FieldType tipoDe(const db::Value& v) {
    using K = db::Value::Kind;
    switch (v.kind()) {
    case K::Boolean: return db::FieldType::Long;   // 1 or 0: report formulas compare it as a number
    case K::Integer: return db::FieldType::Long;
    case K::Currency: return db::FieldType::Currency;
    case K::Double: return db::FieldType::Double;
    case K::Date: return db::FieldType::Date;
    default: return db::FieldType::Memo;
    }
}

} // namespace

bool EsNombreSimple(std::string_view nombre) {
    // The cast matters here and below: a negative char passed to isdigit or isalnum is undefined
    // behaviour.
    if (nombre.empty() || nombre.size() > 64 || std::isdigit(static_cast<unsigned char>(nombre.front()))) return false;
    for (char c : nombre)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

std::string ConsultaValorADO(clsConexionADO& cn, std::string_view sql, const std::vector<db::Value>& params) {
    const db::Value v = cn.ValorConsulta(sql, params);
    // An empty value stands for "no row" and throws; a null one means a row was found and gives
    // "".
    if (v.isEmpty()) throw db::DbError(kSinRegistroActual, "No hay ningún registro activo.");
    return v.isNull() ? std::string() : v.toText();
}

std::int64_t CopiarConsultaEnTabla(db::Database& origen, const std::string& sql, db::Database& destino,
                                   const std::string& tabla) {
    if (!db::isValidName(tabla)) throw db::DbError(db::jet::TableNotFound, "Nombre de tabla no válido: " + tabla);
    // Read whole first: the source may be the target database itself.
    std::vector<std::string> nombres;
    std::vector<std::vector<db::Value>> filas;
    {
        // The statement lives in this block alone, so no read is still open when the target table
        // is dropped.
        auto st = origen.prepare(sql);
        const int n = st.columnCount();
        std::set<std::string> usados{"nrofila"};
        for (int i = 0; i < n; ++i) {
            std::string c = st.columnName(i);
            std::string clave = db::text::upper(c);
            // Names are compared without case: "Total", "TOTAL", "a b" become "Total", "Campo2",
            // "Campo3".
            if (!EsNombreSimple(c) || usados.count(clave)) c = "Campo" + std::to_string(i + 1);
            usados.insert(db::text::upper(c));
            nombres.push_back(c);
        }
        while (st.step()) {
            std::vector<db::Value> f;
            f.reserve(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) f.push_back(st.column(i));
            filas.push_back(std::move(f));
        }
    }
    db::TableDef def;
    def.name = tabla;
    def.fields.push_back({"NroFila", db::FieldType::Long, 4});
    for (std::size_t i = 0; i < nombres.size(); ++i) {
        // The first row that holds a value decides the type, and later rows are not looked at. A
        // column with no value at all, or a query without rows, gives Memo.
        db::FieldType t = db::FieldType::Memo;
        for (const auto& f : filas)
            if (!f[i].isNull() && !f[i].isEmpty()) {
                t = tipoDe(f[i]);
                break;
            }
        def.fields.push_back({nombres[i], t, t == db::FieldType::Memo ? 0 : 8});
    }
    // Drop, create and inserts stand or fall together: a failure before the commit leaves the
    // former table in place.
    auto tx = destino.transaction();
    if (destino.hasTable(tabla)) destino.dropTable(tabla);
    destino.createTable(def);
    std::string insertar = "INSERT INTO " + db::quoteName(tabla) + " (NroFila";
    std::string marcas = "?";
    for (const auto& c : nombres) {
        insertar += ", " + db::quoteName(c);
        marcas += ", ?";
    }
    insertar += ") VALUES (" + marcas + ")";
    auto ins = destino.prepare(insertar);
    std::int64_t numero = 0;
    for (const auto& f : filas) {
        ins.reset();
        ins.bind(1, db::Value(++numero));
        // Parameter 1 is the row number, so field 0 binds to parameter 2.
        for (std::size_t i = 0; i < f.size(); ++i) ins.bind(static_cast<int>(i) + 2, f[i]);
        ins.run();
    }
    tx.commit();
    // The last number given is also the row count; 0 for an empty query, whose table is created
    // all the same.
    return numero;
}

std::int64_t AnexarConsultaEnTabla(db::Database& origen, const std::string& sql, const std::vector<db::Value>& parametros,
                                   db::Database& destino, const std::string& tabla) {
    if (!db::isValidName(tabla)) throw db::DbError(db::jet::TableNotFound, "Nombre de tabla no válido: " + tabla);
    auto st = origen.prepare(sql);
    st.bindAll(parametros);
    const int n = st.columnCount();
    std::string insertar = "INSERT INTO " + db::quoteName(tabla) + " (";
    std::string marcas;
    for (int i = 0; i < n; ++i) {
        // The select list's names or aliases choose the target columns; they are quoted, not
        // checked as plain names.
        insertar += (i ? ", " : "") + db::quoteName(st.columnName(i));
        marcas += i ? ", ?" : "?";
    }
    auto ins = destino.prepare(insertar + ") VALUES (" + marcas + ")");
    std::int64_t filas = 0;
    while (st.step()) {
        ins.reset();
        for (int i = 0; i < n; ++i) ins.bind(i + 1, st.column(i));
        ins.run();
        ++filas;
    }
    return filas;
}

} // namespace vorlan::common
