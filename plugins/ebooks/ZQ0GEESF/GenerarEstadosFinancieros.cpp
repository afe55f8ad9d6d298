/*
 * Builds financial statements in a work table and turns that table into electronic-book records.
 * Each of the three builders empties the caller's table, copies one statement's design lines into
 * it and fills its amounts inside one transaction: from balance formulas into P0, from cash-flow
 * movements into P0, or from twelve formulas into P0 to P11. The two print methods share Imprimir,
 * which reads the table back, picks the book layout and passes the records to SalidaEstado. That
 * class either checks them and writes a file, or fills the caller's array. A reviewed array can go
 * to a file by the same class, and a book file can be loaded back. The databases, year, period and
 * account length kept in the instance must be set before the calls that use them.
 */
#include "GenerarEstadosFinancieros.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <vector>

#include "common/Controles.h"
#include "common/CopiaConsultas.h"
#include "common/FormulasSaldos.h"
#include "common/NombresTablas.h"
#include "db/database.h"
#include "db/text.h"
#include "expr/vsAwk.h"
#include "flujo/FlujoDatos.h"
#include "ple/ArchivoPLE.h"
#include "ple/RevisionPLE.h"
#include "ple/TextoPLE.h"

namespace vorlan::plugins {

using db::Currency;
using db::Value;

namespace {

// The company's design table holds the lines of all statements together; Prefijo tells which
// statement a line belongs to.
constexpr const char* kLineas = "xCtbMEstFin";
constexpr int kComponentes = 12;   // the amounts of an equity line, P0 to P11
// The catalogue of the items (annex 3 table 22): "09", the company's own codes, which the
// item field then takes whatever they are.
constexpr const char* kCatalogoPropio = "09";

struct Sesion {
    db::Database& empresa;
    db::Database& trabajo;
    std::string ano, mes;
    int longCta;
};

// Turns a session pointer into a reference, so the builders stop here with a named database
// instead of failing later on a null or closed one.
db::Database& base(db::Database* b, const char* cual) {
    if (!b || !b->isOpen()) throw std::logic_error(std::string("Base de datos de ") + cual + " no asignada.");
    return *b;
}

// The work table named by the caller: a plain name of an existing table of the work database, quoted.
std::string tablaTrabajo(db::Database& trabajo, const std::string& nombre) {
    // The name goes into SQL text, where it cannot be a bound parameter, so it is validated before
    // it is looked up and quoted.
    if (!db::isValidName(nombre) || !trabajo.hasTable(nombre))
        throw db::DbError(db::jet::TableNotFound, "No se encuentra la tabla de trabajo '" + nombre + "'.");
    return db::quoteName(nombre);
}

// The hourglass while a builder runs, the arrow again on every way out (only under a window system).
class Reloj {
public:
    // The optional stays empty in a console run or without an application object, and then nothing
    // is restored on exit either.
    Reloj() {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) reloj_.emplace();
    }

private:
    std::optional<common::RelojDeArena> reloj_;
};

// The comparison ignores case, so "IdReg" and "idreg" are both left out of the copy.
bool esCopiaContador(const std::string& campo) {
    const std::string c = db::text::upper(campo);
    return c == "IDREG" || c == "REGISTRO";
}

// The lines of the statement `estado` of the company's design into the (empty) work table: every
// column both tables have, but the counters.
void copiarLineas(db::Database& empresa, db::Database& trabajo, const std::string& tabla, const std::string& estado) {
    // The column list is the intersection of both definitions, so a column added to just one of
    // the tables does not break the copy. The same list serves the reading side, and the statement
    // code is bound as a parameter.
    const db::TableDef origen = empresa.tableDef(kLineas);
    const db::TableDef destino = trabajo.tableDef(tabla);
    std::string lista;
    for (const db::FieldDef& f : origen.fields)
        if (!esCopiaContador(f.name) && destino.field(f.name)) lista += (lista.empty() ? "" : ", ") + db::quoteName(f.name);
    // With no common column the SELECT below would have an empty list, so the error is raised here
    // with the table's name.
    if (lista.empty()) throw db::DbError(db::jet::General, "La tabla de trabajo '" + tabla + "' no tiene los campos de las líneas.");
    common::AnexarConsultaEnTabla(empresa, "SELECT " + lista + " FROM " + kLineas + " WHERE Prefijo = ?1 ORDER BY Codigo",
                                  {Value(estado)}, trabajo, tabla);
}

// Takes a name already quoted by tablaTrabajo, since it is joined to the SQL as it stands.
std::int64_t filas(db::Database& base, const std::string& tablaCitada) {
    const auto n = base.scalar("SELECT COUNT(*) FROM " + tablaCitada);
    return n ? n->toInt() : 0;
}

// A null column reads as empty text, so the callers test for emptiness alone.
std::string texto(const db::Statement& q, int i) { return q.isNull(i) ? std::string() : q.columnText(i); }

// The running totals of the balance sheet's groups; a line's value as it stays.
struct TotalesBalance {
    // The digit is the group: t12 gathers groups 1 and 2, t34 groups 3 and 4, while t7 stands
    // apart from both. They start at zero for each build and grow line by line, so the result
    // depends on the order of the lines.
    Currency t1, t2, t12, t3, t4, t34, t7;

    // The fourth character of the item picks the group and the next two mark a subtotal ("ST") or
    // total ("0T"). Group 1 lines of 100 and 50 make "XXX1ST" answer 150; a group 2 line of 30
    // then makes "XXX2ST" answer 30 and "XXX20T" answer 180. A marked line answers the accumulated
    // figure in place of its own value and adds nothing, so no amount counts twice.
    Currency Aplicar(const std::string& rubro, Currency v) {
        // Shorter items have no group character to read. At exactly four characters substr(4, 2)
        // is still valid and gives an empty mark, so the line counts as an ordinary one.
        if (rubro.size() < 4) return v;
        const std::string m = rubro.substr(4, 2);
        const bool subtotal = m == "ST", total = m == "0T";
        switch (rubro[3]) {
        case '1':
            if (subtotal) return t1;
            t1 += v, t12 += v;
            return v;
        case '2':
            if (subtotal) return t2;
            if (total) return t12;
            t2 += v, t12 += v;
            return v;
        case '3':
            if (subtotal) return t3;
            t3 += v, t34 += v;
            return v;
        case '4':
            if (subtotal) return t4;
            if (total) return t34;
            t4 += v, t34 += v;
            return v;
        case '7':
            if (subtotal || total) return t7;
            t7 += v;
            return v;
        default: return v;
        }
    }
};

// A line code as array column 0: a number filled with "0" to six digits, any other as stored.
std::string CodigoLinea(const std::string& codigo) {
    // "45" becomes "000045"; "1234567" and "A5" pass unchanged, and an empty code stays empty.
    // Nothing is ever cut.
    const bool numero = !codigo.empty() && std::all_of(codigo.begin(), codigo.end(), [](char c) { return c >= '0' && c <= '9'; });
    return numero && codigo.size() < 6 ? std::string(6 - codigo.size(), '0') + codigo : codigo;
}

// Year, month and day without separators: 31 March 2024 gives "20240331".
std::string FechaLibro(const db::Date& f) {
    char t[16];
    std::snprintf(t, sizeof t, "%04d%02d%02d", f.year(), f.month(), f.day());
    return t;
}

// Answers a reference and not a copy; SalidaEstado keeps it, so the layout has to outlive the
// output object.
const common::ple::LibroPLE& Libro(const std::string& codigo) {
    const auto* libro = common::ple::BuscarLibroPLE(codigo);
    if (!libro) throw std::invalid_argument("Libro electrónico desconocido: " + codigo);
    return *libro;
}

// A statement book built record by record: each field cleaned as the file holds it ("|" and
// control characters as blanks, the field's nearest valid value), then, for a file, checked
// against the layout's rules and written whole; for an array, stored from column 0.
class SalidaEstado {
public:
    // An empty path is what selects the array as destination; it is fixed here for the life of the
    // object.
    SalidaEstado(std::filesystem::path archivo, const common::ple::LibroPLE& libro, common::ple::ReglasLibro reglas)
        : archivo_(std::move(archivo)), libro_(libro), reglas_(std::move(reglas)), escritor_(libro) {}

    bool AlArchivo() const { return !archivo_.empty(); }
    // A failure found before the records: the book is not written either.
    void Falla(common::ple::FallaRegistro f) { fallas_.push_back(std::move(f)); }

    // The position in fila is the field number, and position 0 is the array's column 0, not a
    // field of the book. The parameter documento names the record in any failure.
    void Registro(std::vector<std::string> fila, const std::string& documento) {
        // Cleaning comes first and changes the row in place, so the rules below judge the same
        // text that is then written. A layout field beyond the row's end is passed over.
        for (const common::ple::CampoPLE& c : libro_.campos)
            if (auto n = static_cast<std::size_t>(c.numero); n < fila.size())
                common::ple::TextoDelCampo(c, fila[n]);
        if (AlArchivo()) {
            // Failures are collected instead of thrown at the first one, so the exception raised
            // in Entregar carries all of them.
            for (auto& f : common::ple::RevisarRegistro(libro_, reglas_, fila)) fallas_.push_back({documento, std::move(f)});
            escritor_.Registro(fila);
        } else {
            filas_.push_back(std::move(fila));
        }
    }

    // Ends the output and is meant for a single call: in array mode the rows are moved out of
    // filas_.
    GenerarEstadosFinancieros::Resultado Entregar(grid::XArrayDB& a) {
        if (AlArchivo()) {
            // The writer receives the path only in Escribir, so throwing before that call leaves
            // any existing book file untouched.
            if (!fallas_.empty()) throw common::ple::LibroNoValido(std::string(libro_.codigo), fallas_);
            const auto r = escritor_.Escribir(archivo_);
            return {r.lineas, r.sinEquivalente};
        }
        const auto columnas = static_cast<std::int32_t>(libro_.CantidadCampos() + 1);
        const auto n = static_cast<std::int32_t>(filas_.size());
        // The size is checked before the first cell is set, so an array that is too small keeps
        // its contents. With no rows any array is accepted, even an empty one.
        if (n > 0 && (a.Count(1) < n || a.Count(2) < columnas))
            throw std::out_of_range("El arreglo del libro tiene " + std::to_string(a.Count(1)) + " filas y " +
                                    std::to_string(a.Count(2)) + " columnas; se necesitan " + std::to_string(n) +
                                    " filas y " + std::to_string(columnas) + " columnas.");
        // Each stored row must hold at least the layout's fields plus one, since the inner loop
        // indexes it up to that width without a check.
        for (std::int32_t r = 0; r < n; ++r)
            for (std::int32_t c = 0; c < columnas; ++c)
                a.SetValue(r, c, Value(std::move(filas_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])));
        return {};
    }

private:
    std::filesystem::path archivo_;
    const common::ple::LibroPLE& libro_;
    common::ple::ReglasLibro reglas_;
    common::ple::EscritorPLE escritor_;
    std::vector<common::ple::FallaRegistro> fallas_;
    std::vector<std::vector<std::string>> filas_;
};

// The rules of a statement book of the session's period (none of its fields is a date of the
// period, so a session without a period checks the rest all the same).
common::ple::ReglasLibro ReglasEstado(const std::string& ano, const std::string& mes) {
    common::ple::ReglasLibro r;
    try {
        r.finPeriodo = common::ple::FechasDelPeriodo(ano, mes).final;
    } catch (const std::invalid_argument&) {
    }
    return r;
}

} // namespace

// The match is exact, capitals included. An unknown code gives empty text, which Imprimir replaces
// with the balance sheet's book.
std::string GenerarEstadosFinancieros::LibroDelEstado(std::string_view estado) {
    if (estado == "BG") return kLibroBalance;
    if (estado == "GP") return kLibroGanancias;
    if (estado == "ER") return kLibroResultados;
    if (estado == "FD") return kLibroFlujo;
    if (estado == "EI") return kLibroResultadosInt;
    if (estado == "CP") return kLibroPatrimonio;
    return {};
}

void GenerarEstadosFinancieros::tiLongCta(const std::string& texto) {
    const std::string t = db::text::trim(texto);
    // At most five digits keeps stol far from overflow; the range test below then refuses values
    // such as "40000" that would not fit in 16 bits. The member is assigned last, so refused text
    // leaves the former length in place.
    const bool numero = !t.empty() && t.size() <= 5 && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    const long n = numero ? std::stol(t) : -1;
    if (n < 0 || n > 32767) throw std::invalid_argument("No coincide el tipo: la longitud de cuenta '" + texto + "' no es un número.");
    tiLongCta_ = static_cast<std::int16_t>(n);
}

// The name in columna only serves the messages: null for statements with one formula per line,
// "Formula3" and the like for the equity statement.
Currency GenerarEstadosFinancieros::EvaluarFormula(common::FormulasSaldos& formulas, const std::string& formula,
                                                   const std::string& linea, const char* columna) {
    const auto e = formulas.Evaluar(formula);
    // A division by zero is the value the evaluator gives (0); a formula it cannot read is no value.
    if (e.estado != expr::kEstadoCorrecto && e.estado != expr::kEstadoDivisionCero) {
        std::string motivo = expr::MensajeEstado(e.estado);
        if (motivo.empty()) motivo = "Error en la Fórmula";
        throw std::runtime_error(std::string("La fórmula ") + (columna ? std::string(columna) + " " : std::string()) +
                                 "de la línea " + linea + " no se puede evaluar: " + formula + " (" + motivo + ").");
    }
    // The evaluator works in floating point, and a result too large for Currency makes the
    // conversion throw; it is thrown again with the line and formula that caused it.
    try {
        return Currency::fromDouble(e.valor);
    } catch (const std::exception&) {
        throw std::runtime_error(std::string("El valor de la fórmula ") +
                                 (columna ? std::string(columna) + " " : std::string()) + "de la línea " + linea +
                                 " excede el rango de los importes: " + formula + ".");
    }
}

// Every line's formula is evaluated against the company's balances and stored in P0; for "BG" the
// group totals then replace the subtotal lines.
std::int64_t GenerarEstadosFinancieros::PrepararEstadosFinancierosSaldos(const std::string& cfFile,
                                                                         const std::string& sTipodeLibro) {
    db::Database& empresa = base(tdbEmpresa_, "la empresa");
    db::Database& trabajo = base(tdbWorkArea_, "trabajo");
    const std::string tabla = tablaTrabajo(trabajo, cfFile);
    Reloj reloj;
    // The cost-centre pair and the account rows are read from one state of the company file.
    std::optional<db::ReadTransaction> lectura;
    // Opened before the formulas object, which reads the company database, and held until the
    // method ends. It is skipped when both names are the same object, because the transaction
    // below would then be a second one on that connection.
    if (&empresa != &trabajo) lectura.emplace(empresa);
    common::FormulasSaldos formulas(empresa, tcAnoPro_, false, tcMesPro_, tiLongCta_);

    // Emptying, copying and filling stand or fall together: a formula that throws leaves before
    // the commit.
    auto tx = trabajo.transaction();
    trabajo.execute("DELETE FROM " + tabla);
    copiarLineas(empresa, trabajo, cfFile, sTipodeLibro);
    struct Linea {
        std::int64_t fila;
        std::string codigo, formula, rubro;
    };
    std::vector<Linea> lineas;
    {
        // The lines are read whole, and the query closed by its block, before any row is updated.
        // The order by Codigo is what TotalesBalance relies on, and rowid identifies the row even
        // when a code is repeated.
        auto q = trabajo.prepare("SELECT rowid, Codigo, Formula, Rubro FROM " + tabla + " ORDER BY Codigo, rowid");
        while (q.step()) lineas.push_back({q.columnInt(0), texto(q, 1), texto(q, 2), texto(q, 3)});
    }
    const bool balance = sTipodeLibro == "BG";
    TotalesBalance totales;
    auto escribe = trabajo.prepare("UPDATE " + tabla + " SET P0 = ?1 WHERE rowid = ?2");
    for (const Linea& l : lineas) {
        // The formula of a subtotal line is evaluated too, although its value is then replaced, so
        // an unreadable one there also stops the build.
        Currency v = EvaluarFormula(formulas, l.formula, l.codigo, nullptr);
        if (balance) v = totales.Aplicar(l.rubro, v);
        escribe.reset();
        escribe.bindAll({Value(v), Value(l.fila)});
        escribe.run();
    }
    const std::int64_t n = filas(trabajo, tabla);
    tx.commit();
    return n;
}

// Uses no formulas: P0 is the sum of the cash-flow movements of the periods from 01 up to the
// session's one.
std::int64_t GenerarEstadosFinancieros::PrepararEstadosFinancierosFlujo(const std::string& cfFile,
                                                                        const std::string& sTipodeLibro) {
    db::Database& empresa = base(tdbEmpresa_, "la empresa");
    db::Database& trabajo = base(tdbWorkArea_, "trabajo");
    const std::string tabla = tablaTrabajo(trabajo, cfFile);
    // Converted before the transaction starts, so a period that is refused does not touch the work
    // table.
    const int hasta = common::ple::NumeroPeriodo(tcMesPro_);
    (void)common::NombreTablaAnual("Sa", tcAnoPro_);   // the year is one
    Reloj reloj;

    auto tx = trabajo.transaction();
    trabajo.execute("DELETE FROM " + tabla);
    copiarLineas(empresa, trabajo, cfFile, sTipodeLibro);
    // The copy may have brought a P0 from the design or left it null; the sums must start from
    // zero.
    trabajo.execute("UPDATE " + tabla + " SET P0 = 0");
    // The database does the adding through SumaImporte, a function that is not part of standard
    // SQL and must be present on the work connection. A movement whose code is not a line of the
    // statement matches no row and adds nothing.
    auto suma = trabajo.prepare("UPDATE " + tabla + " SET P0 = SumaImporte(P0, ?3) WHERE Prefijo = ?1 AND Codigo = ?2");
    // For period "03" this reads the movement tables of "01", "02" and "03", so the amounts are
    // cumulative.
    for (int p = 1; p <= hasta; ++p) {
        const std::string mes = (p < 10 ? "0" : "") + std::to_string(p);
        for (const flujo::MovimientoFlujo& m : flujo::MovimientosDelPeriodo(empresa, common::NombreTablaMes("Tr", mes, tcAnoPro_))) {
            suma.reset();
            suma.bindAll({Value(sTipodeLibro), Value(m.Codigo), Value(m.MN)});
            suma.run();
        }
    }
    const auto n = empresa.scalar(std::string("SELECT COUNT(*) FROM ") + kLineas + " WHERE Prefijo = ?1", {Value(sTipodeLibro)});
    tx.commit();
    return n ? n->toInt() : 0;
}

// Like the balance builder, but with twelve formulas per line and no running totals: a subtotal
// line shows what its own formulas give.
std::int64_t GenerarEstadosFinancieros::PrepararEstadosFinancierosPatrimonio(const std::string& cfFile,
                                                                             const std::string& sTipodeLibro) {
    db::Database& empresa = base(tdbEmpresa_, "la empresa");
    db::Database& trabajo = base(tdbWorkArea_, "trabajo");
    const std::string tabla = tablaTrabajo(trabajo, cfFile);
    Reloj reloj;
    // The cost-centre pair and the account rows are read from one state of the company file.
    std::optional<db::ReadTransaction> lectura;
    if (&empresa != &trabajo) lectura.emplace(empresa);
    common::FormulasSaldos formulas(empresa, tcAnoPro_, false, tcMesPro_, tiLongCta_);

    std::array<std::string, kComponentes> columnas;
    std::string lista, asignaciones;
    for (int i = 0; i < kComponentes; ++i) {
        // The first column has no number: i = 0 pairs "Formula" with "P0 = ?1", and i = 11 pairs
        // "Formula11" with "P11 = ?12". The row's identifier therefore takes ?13 in the update.
        columnas[static_cast<std::size_t>(i)] = i == 0 ? std::string("Formula") : "Formula" + std::to_string(i);
        lista += ", " + columnas[static_cast<std::size_t>(i)];
        asignaciones += (i ? ", P" : "P") + std::to_string(i) + " = ?" + std::to_string(i + 1);
    }

    auto tx = trabajo.transaction();
    trabajo.execute("DELETE FROM " + tabla);
    copiarLineas(empresa, trabajo, cfFile, sTipodeLibro);
    struct Linea {
        std::int64_t fila;
        std::string codigo;
        std::array<std::string, kComponentes> formulas;
    };
    std::vector<Linea> lineas;
    {
        auto q = trabajo.prepare("SELECT rowid, Codigo, Rubro" + lista + " FROM " + tabla + " ORDER BY Codigo, rowid");
        while (q.step()) {
            if (db::text::trim(texto(q, 2)).empty()) continue;   // a title keeps what the design holds
            Linea l{q.columnInt(0), texto(q, 1), {}};
            for (int i = 0; i < kComponentes; ++i) l.formulas[static_cast<std::size_t>(i)] = texto(q, 3 + i);
            lineas.push_back(std::move(l));
        }
    }
    auto escribe = trabajo.prepare("UPDATE " + tabla + " SET " + asignaciones + " WHERE rowid = ?" +
                                   std::to_string(kComponentes + 1));
    for (const Linea& l : lineas) {
        // The bind order must follow the placeholders: twelve amounts, then the rowid. All twelve
        // are evaluated before the row is written.
        std::vector<Value> valores;
        for (int i = 0; i < kComponentes; ++i) {
            const auto k = static_cast<std::size_t>(i);
            valores.emplace_back(EvaluarFormula(formulas, l.formulas[k], l.codigo, columnas[k].c_str()));
        }
        valores.emplace_back(l.fila);
        escribe.reset();
        escribe.bindAll(valores);
        escribe.run();
    }
    const std::int64_t n = filas(trabajo, tabla);
    tx.commit();
    return n;
}

GenerarEstadosFinancieros::Resultado GenerarEstadosFinancieros::Imprimir(const std::filesystem::path& gPrint_File,
                                                                         grid::XArrayDB& aResultado,
                                                                         const std::string& cfEstado, bool patrimonio) {
    db::Database& trabajo = base(tdbWorkArea_, "trabajo");
    const std::string tabla = tablaTrabajo(trabajo, cfEstado);
    // A valid period is required here, for an array as well as for a file, because its last day is
    // the first field of every record.
    const std::string fecha = FechaLibro(common::ple::FechasDelPeriodo(tcAnoPro_, tcMesPro_).final);
    const int montos = patrimonio ? kComponentes : 1;

    std::string columnas, formulas;
    for (int i = 0; i < montos; ++i) {
        columnas += ", P" + std::to_string(i);
        formulas += i == 0 ? std::string(", Formula") : ", Formula" + std::to_string(i);
    }
    // Columns 0 to 3 are fixed, the amounts start at 4 and the formulas at 4 + montos. With twelve
    // amounts that means 4 to 15 and 16 to 27, so a change to this list must be matched in the
    // indexes below.
    auto q = trabajo.prepare("SELECT Codigo, Rubro, Prefijo, Nombre" + columnas + formulas + " FROM " + tabla +
                             " ORDER BY Codigo, rowid");
    // Records are held until the query ends because the layout, which SalidaEstado needs from the
    // start, depends on the Prefijo found in the rows.
    std::vector<std::vector<std::string>> registros;
    std::vector<std::string> codigos;
    std::vector<common::ple::FallaRegistro> sinRubro;
    std::string estado;
    while (q.step()) {
        const std::string rubro = texto(q, 1);
        if (estado.empty()) estado = db::text::trim(texto(q, 2));
        if (rubro.empty()) {
            // A title prints no amount: no formula, nothing in its amounts. A line that prints
            // one and has no item cannot be a record of the book, and is not left out unseen.
            bool importe = false;
            for (int i = 0; i < montos && !importe; ++i)
                importe = !q.columnCurrency(4 + i).isZero() || !db::text::trim(texto(q, 4 + montos + i)).empty();
            if (importe) {
                const std::string nombre = db::text::trim(texto(q, 3));
                // The 3 is the number of the item field, the position that rubro takes in the
                // records below.
                sinRubro.push_back({"Línea " + texto(q, 0) + (nombre.empty() ? std::string() : " " + nombre),
                                    {3, std::string(), "la línea del estado tiene importe y no tiene código de rubro"}});
            }
            continue;
        }
        // The items are the company's own codes (catalogue "09", others).
        std::vector<std::string> fila{CodigoLinea(texto(q, 0)), fecha, kCatalogoPropio, rubro};
        for (int i = 0; i < montos; ++i) fila.push_back(q.columnCurrency(4 + i).format("########0.00"));
        // The state field closes the record. Column 0 included, a row has 6 entries for a
        // one-amount statement and 17 for equity, which must agree with the layout's fields plus
        // one.
        fila.emplace_back("1");
        // Kept beside registros under the same index, with the code as stored, so failures name
        // the line without the zero filling of column 0.
        codigos.push_back(texto(q, 0));
        registros.push_back(std::move(fila));
    }
    std::string codigoLibro = patrimonio ? std::string(kLibroPatrimonio) : LibroDelEstado(estado);
    // An empty table, an unknown code or "CP" printed as a one-amount statement all end in the
    // balance sheet's layout; the equity layout would expect twelve amounts.
    if (codigoLibro.empty() || codigoLibro == kLibroPatrimonio) codigoLibro = patrimonio ? kLibroPatrimonio : kLibroBalance;

    SalidaEstado salida(gPrint_File, Libro(codigoLibro), ReglasEstado(tcAnoPro_, tcMesPro_));
    // Entregar looks at failures only when writing a file, so they are not passed on for an array.
    if (salida.AlArchivo())
        for (auto& f : sinRubro) salida.Falla(std::move(f));
    for (std::size_t i = 0; i < registros.size(); ++i) salida.Registro(std::move(registros[i]), "Línea " + codigos[i]);
    return salida.Entregar(aResultado);
}

GenerarEstadosFinancieros::Resultado GenerarEstadosFinancieros::ImprimirEstadosFinancieros(
    const std::filesystem::path& gPrint_File, grid::XArrayDB& aResultado, const std::string& cfEstado) {
    return Imprimir(gPrint_File, aResultado, cfEstado, false);
}

GenerarEstadosFinancieros::Resultado GenerarEstadosFinancieros::ImprimirEstadosFinancierosPatrimonio(
    const std::filesystem::path& gPrint_File, grid::XArrayDB& aResultado, const std::string& cfEstado) {
    return Imprimir(gPrint_File, aResultado, cfEstado, true);
}

GenerarEstadosFinancieros::Resultado GenerarEstadosFinancieros::ImprimirDesdeArray(const std::filesystem::path& gPrint_File,
                                                                                   const grid::XArrayDB& aResultado,
                                                                                   const std::string& codigoLibro, int Solo9) {
    // SalidaEstado would take an empty name as a request to fill an array, so it is refused first.
    if (gPrint_File.empty()) throw std::invalid_argument("No se indicó el archivo del libro.");
    const common::ple::LibroPLE& libro = Libro(codigoLibro);
    SalidaEstado salida(gPrint_File, libro, ReglasEstado(tcAnoPro_, tcMesPro_));
    const std::int32_t campos = libro.CantidadCampos();
    const std::int32_t ancho = aResultado.Count(2);
    // Any Solo9 other than 0 or 1 selects no rows, and a book without records is written.
    const std::int32_t total = Solo9 == 0 || Solo9 == 1 ? aResultado.Count(1) : 0;
    for (std::int32_t f = 0; f < total; ++f) {
        std::vector<std::string> fila(static_cast<std::size_t>(campos) + 1);
        // Column 0 is not copied, as it is no field of the book. Fields missing from a narrower
        // array stay empty and go through the same checks as the rest.
        for (std::int32_t c = 1; c <= campos && c < ancho; ++c) fila[static_cast<std::size_t>(c)] = aResultado.Value(f, c).toText();
        if (Solo9 == 1 && fila[static_cast<std::size_t>(libro.CampoEstado())] != "9") continue;
        // The number is the row's place in the array counted from 1, skipped rows included, so a
        // failure can be found there.
        salida.Registro(std::move(fila), "Fila " + std::to_string(f + 1));
    }
    // Entregar asks for an array, but in file mode it returns before using it.
    grid::XArrayDB sinUso;
    return salida.Entregar(sinUso);
}

std::int64_t GenerarEstadosFinancieros::LoadFileTxt(const std::filesystem::path& cFileName, grid::XArrayDB& aResultado,
                                                    const std::string& codigoLibro) {
    // The book code is resolved first, so an unknown one throws before the loader is called.
    return common::ple::LoadFileTxt(cFileName, aResultado, Libro(codigoLibro), common::ple::EtiquetaFila::UltimoCampo);
}

void registrarZQ0GEESF(common::RegistroPlugins& registro) {
    // The factory makes a new instance per call, so session values are not shared between callers.
    registro.Registrar("ZQ0GEESF.GenerarEstadosFinancieros", [] { return std::make_unique<GenerarEstadosFinancieros>(); });
}

} // namespace vorlan::plugins
