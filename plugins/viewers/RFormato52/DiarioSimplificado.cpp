/*
 * Reads a period's journal lines into one operation per voucher with debit and credit by element,
 * then lays that book out as sheets in a work table. Reading first tries a single ordered pass
 * and, when the lines break its conditions, starts again with grouping SQL statements; both paths
 * must give the same book, so a change to one rule belongs in both. The names of the elements are
 * looked up once the elements with movement are known. Writing takes the finished book as it is
 * and repeats every voucher on each sheet, which is why the book is held in memory whole.
 */
#include "RFormato52/DiarioSimplificado.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string_view>

#include "db/database.h"
#include "db/text.h"

namespace vorlan::plugins::formato52 {

using db::Currency;
using db::Value;

namespace {

// NULL, empty and unparsable values all come out as the empty date, which callers test to fall
// back from the operation date to the document date.
db::Date fechaDe(const Value& v) {
    if (v.isNull() || v.isEmpty()) return db::Date::empty();
    if (v.kind() == Value::Kind::Date) return v.toDate();
    return db::Date::parse(v.toText()).value_or(db::Date::empty());
}

std::string slot(const char* prefijo, int n) { return prefijo + std::to_string(n); }

// A text without the blanks at its ends, as the database's TRIM leaves it.
std::string_view sinBlancos(std::string_view s) {
    // Only the space character is stripped, not tabs or line breaks, because the result has to
    // agree with TRIM in the SQL path. A text of blanks alone gives an empty view.
    const auto i = s.find_first_not_of(' ');
    if (i == std::string_view::npos) return {};
    return s.substr(i, s.find_last_not_of(' ') - i + 1);
}

// The first `n` characters of a UTF-8 text, as the database's SUBSTR counts them.
std::string_view primeros(std::string_view s, std::size_t n) {
    // Bytes of the form 10xxxxxx continue a character and are not counted. The loop stops at the
    // start of character n + 1, so a multibyte character is never split; "10411" with n = 2 gives
    // "10", and a shorter text is returned whole.
    std::size_t i = 0;
    for (std::size_t c = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && c++ == n) break;
    return s.substr(0, i);
}

// The chart's name of each element of the book.
void LeerNombres(db::Database& empresa, const std::string& pl, DiarioSimplificado& d) {
    auto nombre = empresa.prepare("SELECT Nombre FROM " + db::quoteName(pl) + " WHERE Cuenta = ?1");
    // Each element gets an entry, with an empty name when the chart has no such account or its
    // name is NULL.
    for (const auto& e : d.elementos) {
        nombre.reset();
        nombre.bind(1, Value(e));
        d.nombres[e] = nombre.step() && !nombre.isNull(0) ? db::text::trim(nombre.columnText(0)) : std::string();
    }
}

// The book from one read of the period's lines in voucher key order, each voucher's lines
// gathered as they come: what the grouping statements below give, without their sorts. Only
// where every line of a voucher carries its key, type and number byte for byte alike (and none
// is NULL): otherwise nothing, and the statements decide how such lines group.
std::optional<DiarioSimplificado> LeerEnUnaPasada(db::Database& empresa, const std::string& trMes, const std::string& vo) {
    // The order by key is what lets a voucher be closed as soon as the key changes; without it the
    // lines of one voucher could be split into several operations.
    auto st = empresa.prepare("SELECT TipoNumero, Tipo, Numero, Fecha_Operacion, Fecha_Documento, Detalle, ORDEN, Registro, Cuenta,"
                              " DebeMN, HaberMN FROM " + db::quoteName(trMes) + " ORDER BY TipoNumero");
    auto nombreTipo = empresa.prepare("SELECT v.Nombre FROM " + db::quoteName(vo) + " v WHERE v.Codigo = ?1");
    std::map<std::string, std::optional<std::string>> nombresTipo;
    // The flags tell a sum of zero from a sum over NULLs alone, as SUM does in SQL.
    struct Suma {
        Currency debe, haber;
        bool hayDebe = false, hayHaber = false;   // a value that is not NULL
    };
    struct Voucher {
        std::string tipoNumero, tipo, numero;
        std::optional<std::string> fechaOperacion, fechaDocumento;   // the latest and the earliest after 1980-01-01
        bool conGlosa = false;
        std::optional<long long> ordenGlosa;   // nullopt: NULL, which goes first
        long long registroGlosa = 0;
        std::string glosa;
        std::map<std::string, Suma> sumas;     // by element
    };
    DiarioSimplificado d;
    std::set<std::string> elementos;
    std::optional<Voucher> v;
    // Turns the gathered voucher into an operation and clears it, so that the next line starts a
    // new one. With no voucher open it does nothing, which covers a period without lines.
    auto cerrar = [&] {
        if (!v) return;
        OperacionDiario o;
        o.tipoNumero = v->tipoNumero;
        o.correlativo = db::text::trim(v->tipo) + "-" + db::text::trim(v->numero);
        o.fecha = v->fechaOperacion ? fechaDe(Value(*v->fechaOperacion)) : db::Date::empty();
        // The document date counts only when no operation date was usable, the same fallback as in
        // the statements.
        if (o.fecha.isEmptyDate()) o.fecha = v->fechaDocumento ? fechaDe(Value(*v->fechaDocumento)) : db::Date::empty();
        o.glosa = v->conGlosa ? db::text::trim(v->glosa) : std::string();
        if (o.glosa.empty()) {
            auto n = nombresTipo.find(v->tipo);
            // The name of a voucher type is queried once and kept, and a type that is not found or
            // has a NULL name is kept too, as nullopt, so it is not asked for again.
            if (n == nombresTipo.end()) {
                nombreTipo.reset();
                nombreTipo.bind(1, Value(v->tipo));
                std::optional<std::string> nombre;
                if (nombreTipo.step() && !nombreTipo.isNull(0)) nombre = nombreTipo.columnText(0);
                n = nombresTipo.emplace(v->tipo, std::move(nombre)).first;
            }
            if (n->second) o.glosa = db::text::trim(*n->second);
        }
        // Debit and credit are tested apart, not netted: an element with 100 on both sides stays,
        // while one whose debits of 50 and -50 cancel and that has no credit is dropped. This
        // matches the HAVING clause of the statements. An element enters the book's columns only
        // if some voucher keeps it.
        for (const auto& [e, suma] : v->sumas)
            if ((suma.hayDebe && suma.debe != Currency()) || (suma.hayHaber && suma.haber != Currency())) {
                o.importes[e] = {suma.debe, suma.haber};
                elementos.insert(e);
            }
        d.operaciones.push_back(std::move(o));
        v.reset();
    };
    // Dates are compared as text, which follows the calendar because year, month and day come in
    // that order. The comparison is strict, so 1980-01-01 itself counts as no date.
    static constexpr std::string_view kSinFecha = "1980-01-01";
    while (st.step()) {
        const auto tipoNumero = st.columnViewOrNull(0), tipo = st.columnViewOrNull(1), numero = st.columnViewOrNull(2);
        if (!tipoNumero || !tipo || !numero) return std::nullopt;
        // A new voucher starts only when the keys differ under the database's comparison. Keys
        // that compare equal but differ in their bytes stay in the same voucher here and are
        // caught by the exact check below, which gives up the pass.
        if (v && db::text::compareJet(v->tipoNumero, *tipoNumero) != 0) cerrar();
        if (!v) {
            v.emplace();
            v->tipoNumero = *tipoNumero;
            v->tipo = *tipo;
            v->numero = *numero;
        } else if (v->tipoNumero != *tipoNumero || v->tipo != *tipo || v->numero != *numero) {
            // Operations gathered so far are discarded with the local book, so the fallback starts
            // from nothing.
            return std::nullopt;
        }
        if (const auto f = st.columnViewOrNull(3); f && *f > kSinFecha && (!v->fechaOperacion || *f > *v->fechaOperacion))
            v->fechaOperacion = std::string(*f);
        if (const auto f = st.columnViewOrNull(4); f && *f > kSinFecha && (!v->fechaDocumento || *f < *v->fechaDocumento))
            v->fechaDocumento = std::string(*f);
        if (const auto detalle = st.columnViewOrNull(5); detalle && !sinBlancos(*detalle).empty()) {
            const std::optional<long long> orden = st.isNull(6) ? std::nullopt : std::optional<long long>(st.columnInt(6));
            const long long registro = st.columnInt(7);
            // Keeps the description that ORDER BY ORDEN, Registro LIMIT 1 would pick, whatever
            // order the lines arrive in: a NULL ORDEN goes before any number, then the lower
            // ORDEN, then the lower Registro. With (2, 7) held, (1, 9) and (2, 5) replace it, but
            // (2, 8) does not.
            const bool antes = !v->conGlosa || (!orden && v->ordenGlosa) ||
                               (orden && v->ordenGlosa && (*orden < *v->ordenGlosa || (*orden == *v->ordenGlosa && registro < v->registroGlosa))) ||
                               (!orden && !v->ordenGlosa && registro < v->registroGlosa);
            if (antes) {
                v->conGlosa = true;
                v->ordenGlosa = orden;
                v->registroGlosa = registro;
                v->glosa = std::string(st.columnView(5));
            }
        }
        if (const auto cuenta = st.columnViewOrNull(8); cuenta && !sinBlancos(*cuenta).empty()) {
            // The account is trimmed before its first two characters are taken, so " 1041" and
            // "1011" both add to element "10". Lines with a blank or NULL account have no element
            // but still count for the voucher's dates and description.
            Suma& suma = v->sumas[std::string(primeros(sinBlancos(*cuenta), 2))];
            try {
                if (!st.isNull(9)) {
                    suma.debe += st.columnCurrency(9);
                    suma.hayDebe = true;
                }
                if (!st.isNull(10)) {
                    suma.haber += st.columnCurrency(10);
                    suma.hayHaber = true;
                }
            } catch (const db::DbError&) {
                return std::nullopt;   // an amount that is not stored as ten-thousandths
            }
        }
    }
    // No later key follows the last voucher to close it, so it is closed here.
    cerrar();
    d.elementos.assign(elementos.begin(), elementos.end());
    return d;
}

} // namespace

DiarioSimplificado LeerDiarioSimplificado(db::Database& empresa, const std::string& trMes, const std::string& vo,
                                          const std::string& pl) {
    // An empty result means the pass met lines it cannot group itself; nothing of it is reused.
    if (auto d = LeerEnUnaPasada(empresa, trMes, vo)) {
        LeerNombres(empresa, pl, *d);
        return std::move(*d);
    }
    return LeerDiarioSimplificadoPorConsultas(empresa, trMes, vo, pl);
}

DiarioSimplificado LeerDiarioSimplificadoPorConsultas(db::Database& empresa, const std::string& trMes, const std::string& vo,
                                                      const std::string& pl) {
    const std::string tr = db::quoteName(trMes);
    DiarioSimplificado d;
    {
        // A CASE without ELSE yields NULL, which MAX and MIN skip, so dates up to 1980-01-01 never
        // win. The inner SELECT finds the first nonblank description of the whole voucher, and the
        // type's name is fetched alongside for vouchers that have none.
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
            if (o.glosa.empty() && !st.isNull(6)) o.glosa = db::text::trim(st.columnText(6));
            d.operaciones.push_back(std::move(o));
        }
    }
    std::set<std::string> elementos;
    {
        auto st = empresa.prepare(
            "SELECT TipoNumero, SUBSTR(TRIM(Cuenta), 1, 2) AS Elemento, SUM(DebeMN) AS Debe, SUM(HaberMN) AS Haber"
            " FROM " + tr + " WHERE TRIM(Cuenta) <> '' GROUP BY TipoNumero, SUBSTR(TRIM(Cuenta), 1, 2)"
            " HAVING SUM(DebeMN) <> 0 OR SUM(HaberMN) <> 0 ORDER BY TipoNumero");
        // The two results are merged in one forward walk. Vouchers without a sum are stepped over
        // and keep an empty set of amounts; the iterator never goes back, so both statements must
        // keep ordering by TipoNumero.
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
    d.elementos.assign(elementos.begin(), elementos.end());
    LeerNombres(empresa, pl, d);
    return d;
}

std::pair<std::string, std::string> DosLineas(const std::string& nombre, std::size_t letras) {
    // Byte offsets where each UTF-8 character starts.
    std::vector<std::size_t> inicios;
    // Lengths are counted in characters while the cuts are made in bytes, so accented letters take
    // one place each and are not split.
    for (std::size_t i = 0; i < nombre.size(); ++i)
        if ((static_cast<unsigned char>(nombre[i]) & 0xC0) != 0x80) inicios.push_back(i);
    if (inicios.size() <= letras) return {nombre, {}};
    const std::size_t limite = inicios[letras];   // the first byte that does not fit
    // The search includes the first position that does not fit, since a blank there means the
    // words before it fill the line exactly. With 6 letters "CAJA Y BANCOS" gives "CAJA Y" and
    // "BANCOS"; with 5 it gives "CAJA" and "Y BANCOS".
    std::size_t corte = nombre.rfind(' ', limite);
    // Without a usable blank the word is cut at the limit; a blank at position 0 would leave the
    // first line empty.
    if (corte == std::string::npos || corte == 0) corte = limite;
    return {db::text::trim(nombre.substr(0, corte)), db::text::trim(nombre.substr(corte))};
}

void GrabarDiarioSimplificado(db::Database& trabajo, const std::string& tabla, const DiarioSimplificado& d) {
    // Checked before anything else, so a bad name throws without touching the work database.
    if (!db::isValidName(tabla)) throw std::invalid_argument("Nombre de tabla no válido: " + tabla);
    db::TableDef def;
    def.name = tabla;
    def.fields = {{"NroFila", db::FieldType::Long, 0, false, true}, {"Hoja", db::FieldType::Long, 0, false, true},
                  {"Ultima", db::FieldType::Long},
                  {"Correlativo", db::FieldType::Text, 20}, {"Fecha", db::FieldType::Date},
                  {"Glosa", db::FieldType::Text, 100}};
    // The order of these fields is the order in which the rows bind their values further down; a
    // column added here needs its bind at the same place.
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

    std::string columnas, marcas;
    for (std::size_t i = 0; i < def.fields.size(); ++i) {
        columnas += (i ? ", " : "") + db::quoteName(def.fields[i].name);
        marcas += (i ? ", ?" : "?");
    }
    // Rounds up: 7 elements at 5 per sheet give (7 + 4) / 5 = 2 sheets. With no elements there is
    // still one sheet, so vouchers without movement are listed.
    const int hojas = std::max<int>(1, static_cast<int>((d.elementos.size() + kElementosPorHoja - 1) / kElementosPorHoja));

    auto tx = trabajo.transaction();
    if (trabajo.hasTable(tabla)) trabajo.dropTable(tabla);
    trabajo.createTable(def);
    auto ins = trabajo.prepare("INSERT INTO " + db::quoteName(tabla) + " (" + columnas + ") VALUES (" + marcas + ")");
    // The columns of an element slot that are the same on every row of a sheet: its code and
    // the two lines of its name, bound where they are held.
    struct Columna {
        // Points into the book's element list and is null for a slot past the last element.
        const std::string* elemento = nullptr;
        std::string codigo, linea1, linea2;
    };
    long long fila = 0;
    for (int h = 0; h < hojas; ++h) {
        const bool ultima = h == hojas - 1;
        std::vector<Columna> columnasHoja(kElementosPorHoja);
        // The last sheet may have fewer elements than slots; the spare ones keep an empty code and
        // name and zero amounts. With 7 elements, slots 3 to 5 of sheet 2 are spare.
        for (int n = 0; n < kElementosPorHoja; ++n) {
            const std::size_t i = static_cast<std::size_t>(h * kElementosPorHoja + n);
            std::string e, nombre;
            if (i < d.elementos.size()) {
                columnasHoja[static_cast<std::size_t>(n)].elemento = &d.elementos[i];
                e = d.elementos[i];
                nombre = d.nombres.count(e) ? d.nombres.at(e) : std::string();
            }
            auto& c = columnasHoja[static_cast<std::size_t>(n)];
            c.codigo = e;
            std::tie(c.linea1, c.linea2) = DosLineas(nombre);
        }
        for (const auto& o : d.operaciones) {
            ins.reset();
            int k = 0;
            // The row number runs on across sheets: with 3 vouchers, sheet 2 starts at row 4.
            ins.bind(++k, Value(++fila));
            ins.bind(++k, Value(static_cast<long long>(h + 1)));
            ins.bind(++k, Value(ultima ? 1LL : 0LL));
            // Texts bound in place must stay alive and unchanged until the row is run; the
            // operation and the sheet's columns both outlast it.
            ins.bindTextInPlace(++k, o.correlativo);
            ins.bind(++k, Value(o.fecha));
            ins.bindTextInPlace(++k, o.glosa);
            for (const auto& c : columnasHoja) {
                Currency debe, haber;
                // An element the voucher does not touch leaves both amounts at zero.
                if (c.elemento)
                    if (auto it = o.importes.find(*c.elemento); it != o.importes.end()) std::tie(debe, haber) = it->second;
                ins.bindTextInPlace(++k, c.codigo);
                ins.bindTextInPlace(++k, c.linea1);
                ins.bindTextInPlace(++k, c.linea2);
                ins.bind(++k, Value(debe));
                ins.bind(++k, Value(haber));
            }
            Currency tDebe, tHaber;
            // The totals run over all the voucher's elements, not just those on this sheet.
            // Earlier sheets store zero, otherwise a sum over the table would count each voucher
            // once per sheet.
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
