/*
 * Keeps the editable lines of one format in a work table and moves them between it and the
 * Formatos tables. Cargar fills the work table from the company's rows and the line commands
 * change it directly, turning the caller's line position into a rowid by reading the lines again.
 * Grabar numbers the lines through NumerarLineas and replaces the company's rows, while Plantilla
 * replaces the system's rows without renumbering; both copy through CopiarLineas. Cargar has to
 * come before either of them, since they put whatever the work table holds in place of the stored
 * rows.
 */
#include "FormatoGanyPer.h"

#include <QString>
#include <limits>
#include <stdexcept>

#include "ZQ0ARCDB/Archivodb.h"
#include "db/database.h"
#include "db/text.h"

namespace vorlan::plugins::cfggp {

using db::Value;

namespace {
constexpr std::int64_t kPaso = 100;
constexpr std::int64_t kMaximo = std::numeric_limits<std::int32_t>::max();   // Orden is 32-bit

// Counts QString characters, not UTF-8 bytes, so an accented letter is never cut in half. A
// shorter text comes back whole.
std::string Primeros(const std::string& texto, int n) { return QString::fromStdString(texto).left(n).toStdString(); }

// The columns a copy of format lines carries: those of `origen` that `destino` also has, but the
// counters; as a column list and its bound markers.
struct Columnas {
    std::vector<std::string> campos;
    std::string lista, marcas;
};
// The names, the column list and the markers share one order, so column i of a SELECT on the list
// feeds marker i + 1 of the INSERT. With Codigo and Orden in common, the markers are "?1, ?2".
Columnas ColumnasComunes(const db::TableDef& origen, const db::TableDef& destino) {
    Columnas r;
    for (const auto& f : origen.fields)
        if (!f.counter && !db::text::equalsNoCase(f.name, "Registro") && destino.field(f.name)) r.campos.push_back(f.name);
    for (std::size_t i = 0; i < r.campos.size(); ++i) {
        r.lista += (i ? ", " : "") + db::quoteName(r.campos[i]);
        r.marcas += (i ? ", ?" : "?") + std::to_string(i + 1);
    }
    return r;
}
} // namespace

// An account made of spaces alone also counts as none.
bool LineaFormato::EsTotal() const { return db::text::trim(cuenta).empty(); }

std::optional<std::int64_t> OrdenEntre(const std::vector<std::int64_t>& ordenes, int actual) {
    // An empty format gives 100 whatever `actual` is; a negative index into a format with lines
    // gives no number.
    if (ordenes.empty() || actual < 0) return ordenes.empty() ? std::optional<std::int64_t>(kPaso) : std::nullopt;
    const std::size_t i = static_cast<std::size_t>(actual);
    if (i + 1 >= ordenes.size()) {
        const std::int64_t o = ordenes.back() + kPaso;
        // Past the 32-bit limit there is no number to give; Agregar answers that by renumbering,
        // which brings the last Orden down again.
        if (o > kMaximo) return std::nullopt;
        return o;
    }
    const std::int64_t a = ordenes[i], b = ordenes[i + 1];
    // Also covers two lines with the same Orden, where the difference is 0.
    if (b - a < 2) return std::nullopt;
    const std::int64_t suma = a + b;
    std::int64_t m = suma / 2;
    // For 100 and 125 the sum is 225 and the half 112, already even; for 100 and 103 the half is
    // 101, which goes up to 102. An odd sum means a gap of at least 3 here, so the result stays
    // strictly between the two.
    if (suma % 2 != 0 && m % 2 != 0) ++m;   // a half goes to the even number
    return m;
}

std::vector<Numeracion> NumerarLineas(const std::vector<LineaFormato>& lineas) {
    std::vector<Numeracion> r(lineas.size());
    std::string titulo;
    std::int64_t contador = 0;
    for (std::size_t inicio = 0; inicio < lineas.size();) {
        std::size_t fin = inicio + 1;
        while (fin < lineas.size() && !lineas[fin].EsTotal()) ++fin;
        // Without a closing total the search stops one past the end; stepping back keeps the
        // numbering loop inside `r`.
        if (fin == lineas.size()) fin = lineas.size() - 1;
        for (std::size_t k = inicio; k < lineas.size(); ++k)
            if (lineas[k].EsTotal()) {
                titulo = Primeros(db::text::trim(lineas[k].rubros), 50);
                break;
            }
        // The counter is not restarted between runs, so Orden rises over the whole format.
        for (std::size_t k = inicio; k <= fin; ++k) r[k] = {contador += kPaso, titulo};
        inicio = fin + 1;
    }
    return r;
}

// The object keeps references, so the three databases must outlive it: even the destructor uses
// the work database.
FormatoGanyPer::FormatoGanyPer(db::Database& sistema, db::Database& empresa, db::Database& trabajo, std::string codigo,
                               int longCta, Archivodb& gestor)
    : sistema_(sistema), empresa_(empresa), trabajo_(trabajo), codigo_(std::move(codigo)) {
    tabla_ = gestor.FileTemp(trabajo_);
    if (!gestor.CopyStruct(sistema_, trabajo_, "Formatos", tabla_, true, static_cast<std::int16_t>(longCta)))
        throw std::runtime_error("No se pudo crear la tabla de trabajo " + tabla_ + ".");
}

// An exception leaving a destructor would end the program, so a failed drop is ignored.
FormatoGanyPer::~FormatoGanyPer() {
    try {
        if (trabajo_.hasTable(tabla_)) trabajo_.dropTable(tabla_);
    } catch (const std::exception&) {
    }
}

// Emptying first makes a second call a reload that discards unsaved edits. Emptying and filling
// share one transaction.
void FormatoGanyPer::Cargar() {
    auto tx = trabajo_.transaction();
    trabajo_.execute("DELETE FROM " + db::quoteName(tabla_));
    // The lines' other columns are carried as the company's rows hold them.
    const Columnas c = ColumnasComunes(empresa_.tableDef("Formatos"), trabajo_.tableDef(tabla_));
    auto leer = empresa_.prepare("SELECT " + c.lista + " FROM Formatos WHERE Codigo = ?1 ORDER BY Orden");
    leer.bind(1, Value(codigo_));
    auto escribir = trabajo_.prepare("INSERT INTO " + db::quoteName(tabla_) + " (" + c.lista + ") VALUES (" + c.marcas + ")");
    while (leer.step()) {
        // Bind positions start at 1 and column positions at 0.
        for (std::size_t i = 0; i < c.campos.size(); ++i) escribir.bind(static_cast<int>(i) + 1, leer.column(static_cast<int>(i)));
        escribir.run();
        escribir.reset();
    }
    // The company's amounts are not kept in the work copy; Grabar sets Monto1 from the new
    // numbering.
    trabajo_.execute("UPDATE " + db::quoteName(tabla_) + " SET Monto1 = 0");
    tx.commit();
}

// The rowid settles ties between equal Orden values, so that a position means the same line on
// each call while the table is unchanged.
std::vector<LineaFormato> FormatoGanyPer::Lineas() {
    std::vector<LineaFormato> r;
    auto q = trabajo_.prepare("SELECT rowid, Orden, Grupo, Rubros, Cuenta, Signo FROM " + db::quoteName(tabla_) +
                              " ORDER BY Orden, rowid");
    while (q.step()) r.push_back({q.columnInt(0), q.columnInt(1), q.columnText(2), q.columnText(3), q.columnText(4), q.columnText(5)});
    return r;
}

// A position holds only until the next insertion or deletion, so the rowid is looked up afresh for
// each command. An index outside the lines throws.
std::int64_t FormatoGanyPer::Id(int indice) {
    const auto l = Lineas();
    if (indice < 0 || static_cast<std::size_t>(indice) >= l.size()) throw std::out_of_range("No hay una línea en esa posición.");
    return l[static_cast<std::size_t>(indice)].id;
}

// The lines are read before the first update and addressed by rowid, so changing Orden on the way
// cannot disturb the sequence: 100, 101, 102 become 100, 200, 300 and every line keeps its
// position.
void FormatoGanyPer::Renumerar() {
    const auto l = Lineas();
    auto tx = trabajo_.transaction();
    auto q = trabajo_.prepare("UPDATE " + db::quoteName(tabla_) + " SET Orden = ?1 WHERE rowid = ?2");
    std::int64_t o = 0;
    for (const auto& x : l) {
        q.bindAll({Value(static_cast<long long>(o += kPaso)), Value(static_cast<long long>(x.id))});
        q.run();
        q.reset();
    }
    tx.commit();
}

int FormatoGanyPer::Agregar(int actual, const std::string& rubros, const std::string& cuenta) {
    auto ordenes = [this] {
        std::vector<std::int64_t> o;
        for (const auto& l : Lineas()) o.push_back(l.orden);
        return o;
    };
    // In an empty format n is 0, so `actual` becomes -1, the new line gets Orden 100 and the
    // answer is index 0.
    const int n = static_cast<int>(Lineas().size());
    if (actual < 0 || actual >= n) actual = n - 1;   // no current line: after the last one
    std::optional<std::int64_t> orden = OrdenEntre(ordenes(), actual);
    if (!orden) {
        // No whole number is left between the two lines: the lines take 100, 200 ... again.
        Renumerar();
        // Renumbering keeps the positions, so `actual` still names the same line and the second
        // try sees gaps of 100.
        orden = OrdenEntre(ordenes(), actual);
        if (!orden) throw std::runtime_error("El formato no admite más líneas.");
    }
    // Codigo must be set here because CopiarLineas carries it from the work row, and the saved
    // rows are later found by it. Grupo is not given: Grabar works it out.
    trabajo_.execute("INSERT INTO " + db::quoteName(tabla_) + " (Codigo, Orden, Rubros, Cuenta, Signo) VALUES (?1, ?2, ?3, ?4, '+')",
                     {Value(codigo_), Value(static_cast<long long>(*orden)), Value(rubros), Value(cuenta)});
    return actual + 1;
}

// The empty account is what makes this a total line.
int FormatoGanyPer::AgregarRubro(int actual, const std::string& texto) { return Agregar(actual, texto, ""); }

// Ten spaces of indent and up to 40 characters of name make at most 50 in Rubros.
int FormatoGanyPer::AgregarCuenta(int actual, const std::string& cuenta, const std::string& nombre) {
    return Agregar(actual, std::string(10, ' ') + Primeros(nombre, 40), cuenta);
}

// The other lines keep their Orden; a wider gap does no harm to the sequence.
void FormatoGanyPer::Eliminar(int indice) {
    trabajo_.execute("DELETE FROM " + db::quoteName(tabla_) + " WHERE rowid = ?1", {Value(static_cast<long long>(Id(indice)))});
}

// An index outside the lines also answers false here, where the other changes throw.
bool FormatoGanyPer::CambiarCuenta(int indice, const std::string& cuenta) {
    const auto l = Lineas();
    if (indice < 0 || static_cast<std::size_t>(indice) >= l.size() || l[static_cast<std::size_t>(indice)].EsTotal()) return false;
    trabajo_.execute("UPDATE " + db::quoteName(tabla_) + " SET Cuenta = ?1 WHERE rowid = ?2",
                     {Value(cuenta), Value(static_cast<long long>(l[static_cast<std::size_t>(indice)].id))});
    return true;
}

void FormatoGanyPer::CambiarRubro(int indice, const std::string& texto) {
    trabajo_.execute("UPDATE " + db::quoteName(tabla_) + " SET Rubros = ?1 WHERE rowid = ?2",
                     {Value(texto), Value(static_cast<long long>(Id(indice)))});
}

// The sign must match exactly; "+ " with a space is refused before the table is touched.
void FormatoGanyPer::CambiarSigno(int indice, const std::string& signo) {
    if (signo != "+" && signo != "-" && signo != "0") throw std::invalid_argument("Signo no válido: " + signo);
    trabajo_.execute("UPDATE " + db::quoteName(tabla_) + " SET Signo = ?1 WHERE rowid = ?2",
                     {Value(signo), Value(static_cast<long long>(Id(indice)))});
}

// Opens no transaction and deletes nothing: the caller does both first. `numeracion` is either
// empty or has one entry for each line, since it is read with the same index.
void FormatoGanyPer::CopiarLineas(db::Database& destino, const std::vector<LineaFormato>& lineas,
                                  const std::vector<Numeracion>& numeracion) {
    const Columnas c = ColumnasComunes(trabajo_.tableDef(tabla_), destino.tableDef("Formatos"));
    const auto& campos = c.campos;
    // Rows are fetched one by one by rowid, so the caller's list decides which lines are copied
    // and in what order.
    auto leer = trabajo_.prepare("SELECT " + c.lista + " FROM " + db::quoteName(tabla_) + " WHERE rowid = ?1");
    auto escribir = destino.prepare("INSERT INTO Formatos (" + c.lista + ") VALUES (" + c.marcas + ")");
    for (std::size_t k = 0; k < lineas.size(); ++k) {
        leer.bind(1, Value(static_cast<long long>(lineas[k].id)));
        // Throwing here skips the caller's commit, so the format is not replaced by an incomplete
        // one.
        if (!leer.step()) throw std::runtime_error("Falta una línea del formato en la tabla de trabajo.");
        for (std::size_t i = 0; i < campos.size(); ++i) {
            Value v = leer.column(static_cast<int>(i));
            if (!numeracion.empty()) {
                // Orden and Monto1 take the same number: the third line gets 300 in both, Monto1
                // as a currency value.
                if (db::text::equalsNoCase(campos[i], "Orden") || db::text::equalsNoCase(campos[i], "Monto1"))
                    v = db::text::equalsNoCase(campos[i], "Orden") ? Value(static_cast<long long>(numeracion[k].orden))
                                                                   : Value(db::Currency::fromUnits(numeracion[k].orden));
                else if (db::text::equalsNoCase(campos[i], "Grupo"))
                    v = Value(numeracion[k].grupo);
            }
            escribir.bind(static_cast<int>(i) + 1, v);
        }
        leer.reset();
        escribir.run();
        escribir.reset();
    }
}

void FormatoGanyPer::Grabar() {
    // Lines without an account, a text or a group say nothing: they are left out. A caption
    // line the user typed keeps its text, so it is saved with it.
    std::vector<LineaFormato> lineas;
    for (auto& l : Lineas())
        if (!l.EsTotal() || !db::text::trim(l.rubros).empty() || !db::text::trim(l.grupo).empty()) lineas.push_back(l);
    // Numbering follows the filtering, so dropped lines leave no gaps and entry k belongs to
    // lineas[k].
    const std::vector<Numeracion> numeracion = NumerarLineas(lineas);
    {
        auto tx = empresa_.transaction();
        empresa_.execute("DELETE FROM Formatos WHERE Codigo = ?1", {Value(codigo_)});
        CopiarLineas(empresa_, lineas, numeracion);
        tx.commit();
    }
    // The work rows then take the saved numbers and groups too. This runs after the company's
    // commit, so a save that fails there leaves the work table as it was.
    auto tx = trabajo_.transaction();
    auto q = trabajo_.prepare("UPDATE " + db::quoteName(tabla_) + " SET Orden = ?1, Monto1 = ?2, Grupo = ?3 WHERE rowid = ?4");
    for (std::size_t k = 0; k < lineas.size(); ++k) {
        q.bindAll({Value(static_cast<long long>(numeracion[k].orden)), Value(db::Currency::fromUnits(numeracion[k].orden)),
                   Value(numeracion[k].grupo), Value(static_cast<long long>(lineas[k].id))});
        q.run();
        q.reset();
    }
    tx.commit();
}

void FormatoGanyPer::Plantilla() {
    auto tx = sistema_.transaction();
    sistema_.execute("DELETE FROM Formatos WHERE Codigo = ?1", {Value(codigo_)});
    // The empty numbering keeps Orden, Grupo and Monto1 as the work rows hold them: a line
    // inserted at 150 goes out as 150.
    CopiarLineas(sistema_, Lineas(), {});
    tx.commit();
}

} // namespace vorlan::plugins::cfggp
