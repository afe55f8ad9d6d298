#include "sums.h"

#include <array>
#include <cstdint>
#include <cstdio>

#include "text.h"

namespace vorlan::db {

namespace {

constexpr std::string_view kMarca = ":sums:";

// The definition's text, with {r} standing for the row named `fila` ("NEW", "OLD" or an alias).
std::string Fila(const std::string& sql, std::string_view fila) {
    std::string out;
    out.reserve(sql.size());
    for (std::size_t i = 0; i < sql.size();) {
        if (sql.compare(i, 3, "{r}") == 0) {
            out += fila;
            i += 3;
        } else {
            out += sql[i++];
        }
    }
    return out;
}

// The expression of the sum of column `columna`.
const std::string& Expresion(const KeptSums& def, const std::string& columna) {
    for (const auto& [c, expr] : def.sums)
        if (c == columna) return expr;
    throw DbError(jet::FieldNotFound, "Las sumas " + def.table + " no tienen la columna " + columna + ".");
}

// The sums of the columns worked out from the source's rows, by key.
std::string SumasDeLasFilas(std::string_view source, const KeptSums& def, const std::vector<std::string>& columnas) {
    std::string sql = "SELECT " + Fila(def.key, "r");
    for (const auto& c : columnas) sql += ", SUM(" + Fila(Expresion(def, c), "r") + ")";
    // Grouped as the table of sums compares its Clave, whose unique key takes one row a key.
    return sql + " FROM " + quoteName(source) + " AS r WHERE " + Fila(def.condition, "r") + " GROUP BY (" +
           Fila(def.key, "r") + ") COLLATE JET";
}

std::vector<std::string> Columnas(const KeptSums& def) {
    std::vector<std::string> out;
    for (const auto& [c, expr] : def.sums) out.push_back(c);
    return out;
}

// A short fingerprint of the definition (FNV-1a), part of the triggers' names: a program that
// sums otherwise does not take an earlier program's triggers for its own.
std::string Huella(const KeptSums& def) {
    std::uint32_t h = 2166136261u;
    constexpr std::string_view kVersion = "5";   // the triggers' own form
    const auto mezclar = [&](std::string_view s) {
        for (unsigned char c : s) h = (h ^ c) * 16777619u;
        h = (h ^ 0xFFu) * 16777619u;
    };
    mezclar(kVersion);
    mezclar(def.table);
    mezclar(def.condition);
    mezclar(def.key);
    for (const auto& [columna, expr] : def.sums) {
        mezclar(columna);
        mezclar(expr);
    }
    for (const auto& c : def.columns) mezclar(c);
    char out[9];
    std::snprintf(out, sizeof out, "%08x", h);
    return out;
}

std::array<std::string, 3> NombresDisparadores(std::string_view source, const KeptSums& def) {
    const std::string base = std::string(source) + std::string(kMarca) + Huella(def) + ":";
    return {base + "insert", base + "delete", base + "update"};
}

// The view through which the triggers put a row's amounts into its key's sums, written by its
// own trigger: one a definition, which every source it sums shares.
std::string Vista(const KeptSums& def) { return def.table + std::string(kMarca) + Huella(def) + ":poner"; }
std::string DisparadorVista(const KeptSums& def) { return Vista(def) + ":insert"; }

// The unique index of the table of sums, one row a source and key, on whose conflicts the
// triggers' upsert adds to the key's row. A file whose table of sums was made before kept one row
// a key by its triggers alone, under a plain index of that name.
const IndexDef& IndiceClave() {
    static const IndexDef ix{"TablaClave", {{"Tabla"}, {"Clave"}}, true, false};
    return ix;
}

// Whether the table of sums has a unique index of the source and the key (one query: readers
// ask it at every read).
bool TieneClaveUnica(Database& db, const KeptSums& def) {
    return db
        .scalar("SELECT 1 FROM pragma_index_list(?1) AS l WHERE l.\"unique\" = 1 AND (SELECT group_concat(name, ',') "
                "FROM (SELECT name FROM pragma_index_info(l.name) ORDER BY seqno)) = 'Tabla,Clave' COLLATE NOCASE",
                {Value(def.table)})
        .has_value();
}

void Validar(std::string_view source, const KeptSums& def) {
    if (!isValidName(source)) throw DbError(jet::General, "Nombre de tabla no válido: " + std::string(source));
    if (!isValidName(def.table)) throw DbError(jet::General, "Nombre de tabla no válido: " + def.table);
    if (def.sums.empty() || def.columns.empty()) throw DbError(jet::General, "Sumas sin columnas: " + def.table);
    for (const auto& [columna, expr] : def.sums)
        if (!isValidName(columna)) throw DbError(jet::General, "Nombre de campo no válido: " + columna);
    for (const auto& c : def.columns)
        if (!isValidName(c)) throw DbError(jet::General, "Nombre de campo no válido: " + c);
}

// The source's name as an SQL literal (a valid name holds no quote).
std::string Literal(std::string_view source) { return "'" + std::string(source) + "'"; }

} // namespace

bool IsKeptSumsTrigger(std::string_view name) { return name.find(kMarca) != std::string_view::npos; }

void DropKeptSums(Database& db, std::string_view source, std::string_view schema) {
    if (!isValidName(source)) throw DbError(jet::General, "Nombre de tabla no válido: " + std::string(source));
    if (!schema.empty() && schema != "main" && !isValidName(schema))
        throw DbError(jet::General, "Nombre de base adjunta no válido: " + std::string(schema));
    const std::string prefijo = quoteName(schema.empty() ? std::string_view("main") : schema) + ".";
    std::vector<std::string> disparadores;
    {
        auto q = db.prepare("SELECT name FROM " + prefijo + "sqlite_master WHERE type = 'trigger' AND tbl_name = ?1");
        q.bind(1, Value(std::string(source)));
        while (q.step())
            if (IsKeptSumsTrigger(q.columnText(0))) disparadores.push_back(q.columnText(0));
    }
    for (const auto& d : disparadores) db.execute("DROP TRIGGER " + prefijo + quoteName(d));
}

bool SumsKept(Database& db, std::string_view source, const KeptSums& def) {
    Validar(source, def);
    if (!db.hasTable(def.table)) return false;
    const auto nombres = NombresDisparadores(source, def);
    // On the table itself: a plain ALTER TABLE … RENAME takes the triggers along under their names.
    const auto n = db.scalar("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND ((name IN (?1, ?2, ?3) AND "
                             "tbl_name = ?4 COLLATE NOCASE) OR (name = ?5 AND tbl_name = ?6))",
                             {Value(nombres[0]), Value(nombres[1]), Value(nombres[2]), Value(std::string(source)),
                              Value(DisparadorVista(def)), Value(Vista(def))});
    return n && n->toInt() == 4 && TieneClaveUnica(db, def);
}

namespace {

// The sums of `source` worked out from its rows into the table of sums (none of its rows there).
void SumarFilas(Database& db, std::string_view source, const KeptSums& def) {
    std::string columnas = "Tabla, Clave";
    for (const auto& [columna, expr] : def.sums) columnas += ", " + quoteName(columna);
    db.execute("INSERT INTO " + quoteName(def.table) + " (" + columnas + ") SELECT ?1, * FROM (" +
                   SumasDeLasFilas(source, def, Columnas(def)) + ")",
               {Value(std::string(source))});
}

} // namespace

void RebuildSums(Database& db, std::string_view source, const KeptSums& def) {
    Validar(source, def);
    auto tx = db.transaction();
    if (!SumsKept(db, source, def)) {
        KeepSums(db, source, def);
    } else {
        db.execute("DELETE FROM " + quoteName(def.table) + " WHERE Tabla = ?1", {Value(std::string(source))});
        SumarFilas(db, source, def);
    }
    tx.commit();
}

bool KeepSums(Database& db, std::string_view source, const KeptSums& def) {
    Validar(source, def);
    auto tx = db.transaction();
    // Asked again under the write lock: another workstation may have kept them meanwhile.
    if (SumsKept(db, source, def)) return true;
    if (!db.hasTable(source)) throw DbError(jet::TableNotFound, "No existe la tabla " + std::string(source) + ".");
    const TableDef origen = db.tableDef(source);
    for (const auto& c : def.columns)
        if (!origen.field(c)) return false;
    const std::string sumas = quoteName(def.table);
    if (!db.hasTable(def.table)) {
        // Nothing required and no constraint but the unique key, which the triggers' upsert
        // resolves: a statement whose triggers cannot fail on a constraint needs no statement
        // journal, so a line written costs a few microseconds more, not a copy of every page it
        // touches.
        TableDef t;
        t.name = def.table;
        t.fields.push_back({"Tabla", FieldType::Text, 64, false, false, true, std::nullopt});
        t.fields.push_back({"Clave", FieldType::Text, 255, false, false, true, std::nullopt});
        for (const auto& [columna, expr] : def.sums)
            t.fields.push_back({columna, FieldType::Currency, 8, false, false, true, std::nullopt});
        t.fields.push_back({"Desborde", FieldType::Long, 4, false, false, true, std::nullopt});
        t.indexes.push_back(IndiceClave());
        db.createTable(t);
    } else if (!TieneClaveUnica(db, def)) {
        // A table of sums made before the unique key, whose triggers kept one row a key: a source
        // with two rows of one key (a writer without the triggers' rules) keeps no sums until it
        // is kept again, and its rows go; then the plain index gives way to the unique one.
        std::vector<std::string> dobles;
        {
            auto q = db.prepare("SELECT DISTINCT Tabla FROM " + sumas + " GROUP BY Tabla, Clave HAVING count(*) > 1");
            while (q.step()) dobles.push_back(q.columnText(0));
        }
        for (const auto& d : dobles) {
            if (isValidName(d)) DropKeptSums(db, d);
            db.execute("DELETE FROM " + sumas + " WHERE Tabla = ?1", {Value(d)});
        }
        for (const auto& ix : db.tableDef(def.table).indexes)
            if (text::equalsNoCase(ix.name, IndiceClave().name)) db.dropIndex(def.table, ix);
        db.createIndex(def.table, IndiceClave());
    }
    const std::string fuente = quoteName(source);
    DropKeptSums(db, source);
    // The triggers a plain rename took to another table still write under this table's name.
    {
        std::vector<std::string> ajenos;
        const std::string prefijo = std::string(source) + std::string(kMarca);
        auto q = db.prepare("SELECT name FROM sqlite_master WHERE type = 'trigger' AND substr(name, 1, ?2) = ?1");
        q.bindAll({Value(prefijo), Value(static_cast<std::int64_t>(prefijo.size()))});
        while (q.step()) ajenos.push_back(q.columnText(0));
        for (const auto& d : ajenos) db.execute("DROP TRIGGER " + quoteName(d));
    }
    db.execute("DELETE FROM " + sumas + " WHERE Tabla = ?1", {Value(std::string(source))});

    // Plain SQL sums: a function that may fail would make every write keep a statement journal.
    // A sum that leaves the 64-bit range (SQL makes it a REAL, which may come back as a wrong
    // integer) marks its row for good (Desborde): its sums are then read from the rows.
    const std::string fuera = " NOT BETWEEN -9223372036854775807 AND 9223372036854775806";
    std::string columnas = "Tabla, Clave", nuevos, restar, fueraQuitar, anadir, fueraAnadir;
    for (const auto& [columna, expr] : def.sums) {
        const std::string c = quoteName(columna);
        columnas += ", " + c;
        nuevos += ", " + Fila(expr, "NEW");
        const std::string menos = "COALESCE(" + c + ", 0) - (" + Fila(expr, "OLD") + ")";
        restar += ", " + c + " = " + menos;
        fueraQuitar += std::string(fueraQuitar.empty() ? "" : " OR ") + "(" + menos + ")" + fuera;
        const std::string mas = "COALESCE(" + c + ", 0) + excluded." + c;
        anadir += ", " + c + " = " + mas;
        fueraAnadir += std::string(fueraAnadir.empty() ? "" : " OR ") + "(" + mas + ")" + fuera;
    }
    restar = "Desborde = CASE WHEN " + fueraQuitar + " THEN 1 ELSE Desborde END" + restar;
    anadir = "Desborde = CASE WHEN " + fueraAnadir + " THEN 1 ELSE Desborde END" + anadir;
    SumarFilas(db, source, def);

    // A summed row's amounts reach its key's sums through a view, written by the source's
    // triggers with the key and the amounts worked out from the row, whose own trigger puts them
    // by one upsert: the key's row made with them, or they added to the row the key has. So a line
    // outside the condition costs only its trigger's small program (a frame of a few registers),
    // and a line summed one search of its key and no temporary table (an INSERT … SELECT reading
    // the table of sums it writes stages its row in one, made and dropped at every line written).
    // A row of the view with no Tabla puts nothing (the update of a row out of the condition).
    std::string campos = "NULL AS Tabla, NULL AS Clave", nuevas = "NEW.Tabla, NEW.Clave";
    for (const auto& [columna, expr] : def.sums) {
        campos += ", NULL AS " + quoteName(columna);
        nuevas += ", NEW." + quoteName(columna);
    }
    const std::string poner = quoteName(Vista(def));
    db.execute("CREATE VIEW IF NOT EXISTS " + poner + " AS SELECT " + campos);
    db.execute("CREATE TRIGGER IF NOT EXISTS " + quoteName(DisparadorVista(def)) + " INSTEAD OF INSERT ON " + poner +
               " FOR EACH ROW WHEN NEW.Tabla IS NOT NULL BEGIN INSERT INTO " + sumas + " (" + columnas + ") VALUES (" +
               nuevas + ") ON CONFLICT (Tabla, Clave) DO UPDATE SET " + anadir + "; END");

    const auto nombres = NombresDisparadores(source, def);
    const std::string tabla = Literal(source);
    const std::string quitar = "UPDATE " + sumas + " SET " + restar + " WHERE Tabla = " + tabla + " AND Clave = " +
                               Fila(def.key, "OLD");
    // The new row's amounts put into its key's sums (`si`: when the new row is summed).
    const auto ponerNueva = [&](const std::string& si) {
        return "INSERT INTO " + poner + " (" + columnas + ") VALUES (" +
               (si.empty() ? tabla : "CASE WHEN " + si + " THEN " + tabla + " END") + ", " + Fila(def.key, "NEW") + nuevos +
               ")";
    };
    std::string de;
    for (const auto& c : def.columns) de += (de.empty() ? "" : ", ") + quoteName(c);
    const std::string viejo = "(" + Fila(def.condition, "OLD") + ")", nuevo = "(" + Fila(def.condition, "NEW") + ")";
    db.execute("CREATE TRIGGER " + quoteName(nombres[0]) + " AFTER INSERT ON " + fuente + " FOR EACH ROW WHEN " + nuevo +
               " BEGIN " + ponerNueva({}) + "; END");
    db.execute("CREATE TRIGGER " + quoteName(nombres[1]) + " AFTER DELETE ON " + fuente + " FOR EACH ROW WHEN " + viejo +
               " BEGIN " + quitar + "; END");
    // An update takes the old row's amounts out of its key's sums when it was summed, then puts
    // the new row's into its key's when it is summed.
    db.execute("CREATE TRIGGER " + quoteName(nombres[2]) + " AFTER UPDATE OF " + de + " ON " + fuente + " FOR EACH ROW WHEN " +
               viejo + " OR " + nuevo + " BEGIN " + quitar + " AND " + viejo + "; " + ponerNueva(nuevo) + "; END");
    tx.commit();
    return true;
}

Statement ReadSums(Database& db, std::string_view source, const KeptSums& def, const std::vector<std::string>& columns) {
    Validar(source, def);
    std::string sql = "SELECT Clave";
    for (const auto& c : columns) {
        Expresion(def, c);
        sql += ", " + quoteName(c);
    }
    const std::string donde = " FROM " + quoteName(def.table) + " WHERE Tabla = ?1";
    // Sums that once left the 64-bit range are worked out again from the rows, whose sum then
    // fails while it is still beyond the range.
    if (!SumsKept(db, source, def) ||
        db.scalar("SELECT 1" + donde + " AND Desborde = 1 LIMIT 1", {Value(std::string(source))}))
        return db.prepare(SumasDeLasFilas(source, def, columns));
    auto st = db.prepare(sql + donde);
    st.bind(1, Value(std::string(source)));
    return st;
}

} // namespace vorlan::db
