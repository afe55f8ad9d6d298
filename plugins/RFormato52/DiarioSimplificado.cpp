/*
 * Turns a month's transactions into a journal laid out in sheets, in two steps joined only by the
 * structure passed between them. The reader gathers the operations with one query, then merges
 * into them the debit and credit per two-character account prefix from a second query, which works
 * because both sort by TipoNumero. The writer recreates a work table and repeats the operations on
 * each sheet beside that sheet's slice of the prefixes, with row totals on the last sheet alone.
 * The column list, the parameter marks and the order of the binds must stay in step.
 */
#include "RFormato52/DiarioSimplificado.h"

#include <algorithm>
#include <set>

#include "db/database.h"
#include "db/text.h"

namespace vorlan::plugins::formato52 {

using db::Currency;
using db::Value;

namespace {

// Null, empty and unparsable values all become the empty date, so the caller can test
// isEmptyDate() alone and fall back to another column.
db::Date fechaDe(const Value& v) {
    if (v.isNull() || v.isEmpty()) return db::Date::empty();
    if (v.kind() == Value::Kind::Date) return v.toDate();
    return db::Date::parse(v.toText()).value_or(db::Date::empty());
}

std::string slot(const char* prefijo, int n) { return prefijo + std::to_string(n); }

} // namespace

DiarioSimplificado LeerDiarioSimplificado(db::Database& empresa, const std::string& trMes, const std::string& vo,
                                          const std::string& pl) {
    const std::string tr = db::quoteName(trMes);
    DiarioSimplificado d;
    {
        // The CASE turns dates up to 1980-01-01 into NULL, which MAX and MIN skip: the operation
        // date is the latest real one, the document date the earliest. Glosa is the first
        // non-blank detail by ORDEN, then Registro.
        auto st = empresa.prepare(
            "SELECT a.TipoNumero, a.Tipo, a.Numero,"
            " MAX(CASE WHEN a.Fecha_Operacion > '1980-01-01' THEN a.Fecha_Operacion END) AS FechaOperacion,"
            " MIN(CASE WHEN a.Fecha_Documento > '1980-01-01' THEN a.Fecha_Documento END) AS FechaDocumento,"
            " (SELECT b.Detalle FROM " + tr + " b WHERE b.TipoNumero = a.TipoNumero AND TRIM(b.Detalle) <> ''"
            " ORDER BY b.ORDEN, b.Registro LIMIT 1) AS Glosa,"
            " (SELECT v.Nombre FROM " + db::quoteName(vo) + " v WHERE v.Codigo = a.Tipo) AS NombreTipo"
            " FROM " + tr + " a GROUP BY a.TipoNumero, a.Tipo, a.Numero ORDER BY a.TipoNumero");
        while (st.step()) {
            OperacionDiario o;
            o.tipoNumero = st.columnText(0);
            o.correlativo = db::text::trim(st.columnText(1)) + "-" + db::text::trim(st.columnText(2));
            o.fecha = fechaDe(st.column(3));
            if (o.fecha.isEmptyDate()) o.fecha = fechaDe(st.column(4));
            o.glosa = db::text::trim(st.isNull(5) ? std::string() : st.columnText(5));
            // An operation whose lines have no detail takes the name of its voucher type instead.
            if (o.glosa.empty() && !st.isNull(6)) o.glosa = db::text::trim(st.columnText(6));
            d.operaciones.push_back(std::move(o));
        }
    }
    std::set<std::string> elementos;
    {
        // HAVING drops a prefix whose debit and credit both add up to zero within the operation;
        // debit 100 against credit 100 stays. A prefix dropped from every operation gets no column
        // at all.
        auto st = empresa.prepare(
            "SELECT TipoNumero, SUBSTR(TRIM(Cuenta), 1, 2) AS Elemento, SUM(DebeMN) AS Debe, SUM(HaberMN) AS Haber"
            " FROM " + tr + " WHERE TRIM(Cuenta) <> '' GROUP BY TipoNumero, SUBSTR(TRIM(Cuenta), 1, 2)"
            " HAVING SUM(DebeMN) <> 0 OR SUM(HaberMN) <> 0 ORDER BY TipoNumero");
        // The iterator only moves forward, and stays where it is after a match because one
        // operation usually has several prefixes in consecutive rows.
        auto o = d.operaciones.begin();
        while (st.step()) {
            const std::string clave = st.columnText(0);
            while (o != d.operaciones.end() && o->tipoNumero != clave) ++o;
            if (o == d.operaciones.end()) break;   // both statements list the keys in one order
            const std::string e = st.columnText(1);
            o->importes[e] = {st.columnCurrency(2), st.columnCurrency(3)};
            elementos.insert(e);
        }
    }
    // The set has removed repeats and sorted the codes as text, which fixes the order of the
    // columns across the sheets.
    d.elementos.assign(elementos.begin(), elementos.end());
    auto nombre = empresa.prepare("SELECT Nombre FROM " + db::quoteName(pl) + " WHERE Cuenta = ?1");
    for (const auto& e : d.elementos) {
        nombre.reset();
        nombre.bind(1, Value(e));
        // A prefix with no account of its own in the plan, or with a null name, still gets an
        // entry, with an empty name.
        d.nombres[e] = nombre.step() && !nombre.isNull(0) ? db::text::trim(nombre.columnText(0)) : std::string();
    }
    return d;
}

// Splits a name at the last space that keeps the first line within `letras` characters. "Caja y
// bancos" with 6 gives "Caja y" and "bancos"; with 5 it gives "Caja" and "y bancos". The second
// line has no length limit.
std::pair<std::string, std::string> DosLineas(const std::string& nombre, std::size_t letras) {
    // Byte offsets where each UTF-8 character starts.
    std::vector<std::size_t> inicios;
    // Bytes of the form 10xxxxxx continue a character and are not counted, so "ñ" (two bytes)
    // counts once and a cut never falls inside it.
    for (std::size_t i = 0; i < nombre.size(); ++i)
        if ((static_cast<unsigned char>(nombre[i]) & 0xC0) != 0x80) inicios.push_back(i);
    if (inicios.size() <= letras) return {nombre, {}};
    const std::size_t limite = inicios[letras];   // the first byte that does not fit
    // The search includes the byte at `limite` itself: a space there means the first line fits
    // exactly.
    std::size_t corte = nombre.rfind(' ', limite);
    // Without a usable space the word is cut at the limit; a cut at 0 would leave the first line
    // empty.
    if (corte == std::string::npos || corte == 0) corte = limite;
    return {db::text::trim(nombre.substr(0, corte)), db::text::trim(nombre.substr(corte))};
}

void GrabarDiarioSimplificado(db::Database& trabajo, const std::string& tabla, const DiarioSimplificado& d) {
    // Checked before the transaction, so a bad name fails before the old table is dropped.
    if (!db::isValidName(tabla)) throw std::invalid_argument("Nombre de tabla no válido: " + tabla);
    db::TableDef def;
    def.name = tabla;
    def.fields = {{"NroFila", db::FieldType::Long, 0, false, true}, {"Hoja", db::FieldType::Long, 0, false, true},
                  {"Ultima", db::FieldType::Long},
                  {"Correlativo", db::FieldType::Text, 20}, {"Fecha", db::FieldType::Date},
                  {"Glosa", db::FieldType::Text, 100}};
    for (int n = 1; n <= kElementosPorHoja; ++n) {
        def.fields.push_back({slot("E", n), db::FieldType::Text, 2});
        def.fields.push_back({slot("N", n), db::FieldType::Text, 100});
        def.fields.push_back({slot("NB", n), db::FieldType::Text, 100});
        def.fields.push_back({slot("D", n), db::FieldType::Currency});
        def.fields.push_back({slot("H", n), db::FieldType::Currency});
    }
    def.fields.push_back({"TDebe", db::FieldType::Currency});
    def.fields.push_back({"THaber", db::FieldType::Currency});
    // The report's order (sheet, row): the report reads its rows through it as it lays them out.
    def.indexes.push_back({"Orden", {{"Hoja"}, {"NroFila"}}, true});

    // Both lists come from def.fields, so a new field also needs its bind at the same position in
    // the row loop below.
    std::string columnas, marcas;
    for (std::size_t i = 0; i < def.fields.size(); ++i) {
        columnas += (i ? ", " : "") + db::quoteName(def.fields[i].name);
        marcas += (i ? ", ?" : "?");
    }
    // Rounds up, with at least one sheet. If a sheet held 5 elements, 11 would need (11 + 4) / 5 =
    // 3; with none, the operations still get one sheet.
    const int hojas = std::max<int>(1, static_cast<int>((d.elementos.size() + kElementosPorHoja - 1) / kElementosPorHoja));

    // Dropping, creating and filling form one transaction, so the new table counts only once its
    // last row is in.
    auto tx = trabajo.transaction();
    if (trabajo.hasTable(tabla)) trabajo.dropTable(tabla);
    trabajo.createTable(def);
    auto ins = trabajo.prepare("INSERT INTO " + db::quoteName(tabla) + " (" + columnas + ") VALUES (" + marcas + ")");
    // The columns of an element slot that are the same on every row of a sheet: its code and
    // the two lines of its name.
    struct Columna {
        // Points into d.elementos, which does not change during the call; null marks a slot past
        // the last element, whose texts are empty and amounts zero.
        const std::string* elemento = nullptr;
        Value codigo, linea1, linea2;
    };
    // Not restarted per sheet: with 3 operations, the second sheet's rows are 4 to 6.
    long long fila = 0;
    for (int h = 0; h < hojas; ++h) {
        const bool ultima = h == hojas - 1;
        std::vector<Columna> columnasHoja(kElementosPorHoja);
        for (int n = 0; n < kElementosPorHoja; ++n) {
            const std::size_t i = static_cast<std::size_t>(h * kElementosPorHoja + n);
            std::string e, nombre;
            if (i < d.elementos.size()) {
                columnasHoja[static_cast<std::size_t>(n)].elemento = &d.elementos[i];
                e = d.elementos[i];
                nombre = d.nombres.count(e) ? d.nombres.at(e) : std::string();
            }
            const auto [linea1, linea2] = DosLineas(nombre);
            columnasHoja[static_cast<std::size_t>(n)].codigo = Value(e);
            columnasHoja[static_cast<std::size_t>(n)].linea1 = Value(linea1);
            columnasHoja[static_cast<std::size_t>(n)].linea2 = Value(linea2);
        }
        for (const auto& o : d.operaciones) {
            ins.reset();
            int k = 0;
            ins.bind(++k, Value(++fila));
            ins.bind(++k, Value(static_cast<long long>(h + 1)));
            ins.bind(++k, Value(ultima ? 1LL : 0LL));
            ins.bind(++k, Value(o.correlativo));
            ins.bind(++k, Value(o.fecha));
            ins.bind(++k, Value(o.glosa));
            for (const auto& c : columnasHoja) {
                Currency debe, haber;
                if (c.elemento)
                    if (auto it = o.importes.find(*c.elemento); it != o.importes.end()) std::tie(debe, haber) = it->second;
                ins.bind(++k, c.codigo);
                ins.bind(++k, c.linea1);
                ins.bind(++k, c.linea2);
                ins.bind(++k, Value(debe));
                ins.bind(++k, Value(haber));
            }
            // The totals cover the operation's amounts on all sheets, not just this one; earlier
            // sheets store zero.
            Currency tDebe, tHaber;
            if (ultima)
                for (const auto& [e, importe] : o.importes) {
                    tDebe += importe.first;
                    tHaber += importe.second;
                }
            ins.bind(++k, Value(tDebe));
            ins.bind(++k, Value(tHaber));
            ins.run();
        }
    }
    tx.commit();
}

} // namespace vorlan::plugins::formato52
