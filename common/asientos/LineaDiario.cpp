/*
 * Reads and writes journal rows through a single table, kCampos, which pairs each column name with
 * a pointer to the member that holds it. The select list, the insert, the update and access by
 * column name are all built by walking that table, so its order decides both the position of a
 * column in a result and the number of its parameter. Registro stays out of the table because the
 * database assigns it, and each function handles it separately. Reading goes from LeerLineas
 * through leerFila to leerCampo, while writing takes its values from valorDe or binds texts
 * directly.
 */
#include "LineaDiario.h"

#include <array>
#include <variant>

#include "db/text.h"
#include "Transaccion.h"
#include "db/error.h"

namespace vorlan::asientos {

namespace {

using db::Currency;
using db::Date;
using db::Value;

using Miembro = std::variant<std::string LineaDiario::*, Currency LineaDiario::*, double LineaDiario::*,
                             std::int32_t LineaDiario::*, Date LineaDiario::*>;

// Ties a column to its member. The name goes into the SQL unquoted, so it must be a plain
// identifier.
struct Campo {
    const char* nombre;
    // The alternative held is the field's type, and it selects the conversion in leerCampo and the
    // way insertar binds the field.
    Miembro miembro;
};

// Every stored field but Registro, in the table's order.
const std::array<Campo, 70> kCampos{{
    {"Tipo", &LineaDiario::Tipo},
    {"Numero", &LineaDiario::Numero},
    {"Cuenta", &LineaDiario::Cuenta},
    {"Auxiliar", &LineaDiario::Auxiliar},
    {"Grupo", &LineaDiario::Grupo},
    {"Centro_de_Costo", &LineaDiario::Centro_de_Costo},
    {"Tipo_Documento", &LineaDiario::Tipo_Documento},
    {"Abreviatura", &LineaDiario::Abreviatura},
    {"Serie_Documento", &LineaDiario::Serie_Documento},
    {"Numero_Documento", &LineaDiario::Numero_Documento},
    {"Fecha_Documento", &LineaDiario::Fecha_Documento},
    {"Vencimiento", &LineaDiario::Vencimiento},
    {"Detalle", &LineaDiario::Detalle},
    {"Moneda", &LineaDiario::Moneda},
    {"Serie_Referencia", &LineaDiario::Serie_Referencia},
    {"Numero_Referencia", &LineaDiario::Numero_Referencia},
    {"Codigo_Referencia", &LineaDiario::Codigo_Referencia},
    {"Fecha_Referencia", &LineaDiario::Fecha_Referencia},
    {"TipoNumero", &LineaDiario::TipoNumero},
    {"Mes", &LineaDiario::Mes},
    {"Cambio", &LineaDiario::Cambio},
    {"Tipo_de_Cambio", &LineaDiario::Tipo_de_Cambio},
    {"Debe", &LineaDiario::Debe},
    {"DebeMN", &LineaDiario::DebeMN},
    {"DebeME", &LineaDiario::DebeME},
    {"Haber", &LineaDiario::Haber},
    {"HaberMN", &LineaDiario::HaberMN},
    {"HaberME", &LineaDiario::HaberME},
    {"Cobrado", &LineaDiario::Cobrado},
    {"Fecha", &LineaDiario::Fecha},
    {"Columna", &LineaDiario::Columna},
    {"ORDEN", &LineaDiario::ORDEN},
    {"ORDENId", &LineaDiario::ORDENId},
    {"Denominacion", &LineaDiario::Denominacion},
    {"Valor", &LineaDiario::Valor},
    {"Cantidad", &LineaDiario::Cantidad},
    {"Intangible", &LineaDiario::Intangible},
    {"Tipo_Accion", &LineaDiario::Tipo_Accion},
    {"NGrupo", &LineaDiario::NGrupo},
    {"NPresupuesto", &LineaDiario::NPresupuesto},
    {"Medio_de_Pago", &LineaDiario::Medio_de_Pago},
    {"Flujo", &LineaDiario::Flujo},
    {"Activo", &LineaDiario::Activo},
    {"Tipo_Activo", &LineaDiario::Tipo_Activo},
    {"Numero_Activo", &LineaDiario::Numero_Activo},
    {"SubDiario", &LineaDiario::SubDiario},
    {"Sujeto_Detraccion", &LineaDiario::Sujeto_Detraccion},
    {"Sujeto_Retencion", &LineaDiario::Sujeto_Retencion},
    {"Tasa", &LineaDiario::Tasa},
    {"NDetraccion", &LineaDiario::NDetraccion},
    {"FDetraccion", &LineaDiario::FDetraccion},
    {"Destino", &LineaDiario::Destino},
    {"NDestino", &LineaDiario::NDestino},
    {"Base", &LineaDiario::Base},
    {"IGV", &LineaDiario::IGV},
    {"Nro_Al", &LineaDiario::Nro_Al},
    {"Contrato", &LineaDiario::Contrato},
    {"Fecha_Operacion", &LineaDiario::Fecha_Operacion},
    {"Vendedor", &LineaDiario::Vendedor},
    {"Caja", &LineaDiario::Caja},
    {"Correlativo_Caja", &LineaDiario::Correlativo_Caja},
    {"Concepto", &LineaDiario::Concepto},
    {"Tipo_Pago", &LineaDiario::Tipo_Pago},
    {"Clasificacion", &LineaDiario::Clasificacion},
    {"FF", &LineaDiario::FF},
    {"Usuario", &LineaDiario::Usuario},
    {"Actualizacion", &LineaDiario::Actualizacion},
    {"Usuario_mod", &LineaDiario::Usuario_mod},
    {"Chain", &LineaDiario::Chain},
    {"EnFacturacion", &LineaDiario::EnFacturacion},
}};

Value valorDe(const LineaDiario& l, const Miembro& m) {
    return std::visit([&](auto p) { return Value(l.*p); }, m);
}

// Converts by the member's own type, whatever kind the value has. A conversion that throws leaves
// the member as it was.
void leerCampo(LineaDiario& l, const Miembro& m, const Value& v) {
    std::visit(
        [&](auto p) {
            using T = std::decay_t<decltype(l.*p)>;
            if (v.isNull() || v.isEmpty()) {
                // The blank is that of the type, not the default in LineaDiario: a null Moneda
                // reads as an empty text and not "N", and a null Cambio as an empty text and not
                // "V".
                l.*p = T{};
            } else if constexpr (std::is_same_v<T, std::string>) {
                l.*p = v.toText();
            } else if constexpr (std::is_same_v<T, Currency>) {
                l.*p = v.toCurrency();
            } else if constexpr (std::is_same_v<T, double>) {
                l.*p = v.toDouble();
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                l.*p = static_cast<std::int32_t>(v.toInt());
            } else {
                // Date is the one alternative left here. A type added to Miembro needs a branch of
                // its own above, or it would fall into this one.
                l.*p = v.toDate();
            }
        },
        m);
}

// Registro comes first and the kCampos names follow, which is the layout leerFila counts on.
const std::string& listaCampos() {
    static const std::string lista = [] {
        std::string s = "Registro";
        for (const auto& c : kCampos) s += std::string(", ") + c.nombre;
        return s;
    }();
    return lista;
}

// The statement must select listaCampos() and stand on a row, since columns are taken by position
// and not by name.
LineaDiario leerFila(const db::Statement& st, const std::string& tabla) {
    LineaDiario l;
    // Read before the other fields so that the error below can name the line.
    l.Registro = static_cast<std::int32_t>(st.columnInt(0));
    for (std::size_t i = 0; i < kCampos.size(); ++i) {
        // Column 0 is Registro, so entry i is in column i + 1: Tipo (entry 0) in column 1,
        // EnFacturacion (entry 69) in column 70.
        const Value v = st.column(static_cast<int>(i) + 1);
        try {
            leerCampo(l, kCampos[i].miembro, v);
        } catch (const std::invalid_argument&) {
            // Columns 1 and 2 are Tipo and Numero, the first two entries of kCampos; moving those
            // entries would change the voucher shown here. They are taken as raw text from the
            // statement, so the message doesn't depend on what has been converted.
            throw db::DbError(db::jet::General,
                              "La línea " + std::to_string(l.Registro) + " de " + tabla + " (voucher " +
                                  st.column(1).toText() + st.column(2).toText() + ") tiene en " + kCampos[i].nombre +
                                  " el valor '" + v.toText() + "', que no es válido.");
        }
    }
    return l;
}

} // namespace

// A conversion error reaches the caller as thrown, without the line's details that leerFila adds.
bool FijarCampo(LineaDiario& l, std::string_view columna, const Value& valor) {
    if (db::text::equalsNoCase(columna, "Registro")) {
        l.Registro = static_cast<std::int32_t>(valor.toInt());
        return true;
    }
    for (const auto& c : kCampos)
        if (db::text::equalsNoCase(columna, c.nombre)) {
            leerCampo(l, c.miembro, valor);
            return true;
        }
    return false;
}

// A blank field still gives a value, for instance an empty text, so an empty optional means only
// that the column is unknown.
std::optional<Value> ValorCampo(const LineaDiario& l, std::string_view columna) {
    if (db::text::equalsNoCase(columna, "Registro")) return Value(l.Registro);
    for (const auto& c : kCampos)
        if (db::text::equalsNoCase(columna, c.nombre)) return valorDe(l, c.miembro);
    return std::nullopt;
}

// Holds 71 names, Registro and the 70 of kCampos, in the same order as listaCampos.
const std::vector<std::string>& ColumnasDiario() {
    static const std::vector<std::string> columnas = [] {
        std::vector<std::string> v{"Registro"};
        for (const auto& c : kCampos) v.emplace_back(c.nombre);
        return v;
    }();
    return columnas;
}

std::optional<LineaDiario> LeerLinea(db::Database& db, const std::string& tabla, std::int32_t registro) {
    // Goes through LeerLineas so that a single row gets the same conversions and errors as many.
    auto filas = LeerLineas(db, tabla, " WHERE Registro = ?", {Value(registro)});
    if (filas.empty()) return std::nullopt;
    return filas.front();
}

std::vector<LineaDiario> LeerLineas(db::Database& db, const std::string& tabla, const std::string& donde,
                                    const std::vector<Value>& parametros) {
    // `donde` is joined directly to the table name, so it must bring its own leading space and
    // keyword, as " WHERE Registro = ?" does. Values belong in `parametros`, matched to its marks.
    auto st = db.prepare("SELECT " + listaCampos() + " FROM " + db::quoteName(tabla) + donde);
    st.bindAll(parametros);
    std::vector<LineaDiario> r;
    while (st.step()) r.push_back(leerFila(st, tabla));
    return r;
}

namespace {

// The column and parameter lists of the insert of a line, made once.
const std::string& listasInsercion() {
    static const std::string listas = [] {
        std::string campos, marcas;
        // Both lists grow in the same pass, so the nth mark belongs to the nth column. Three
        // entries would give " (Tipo, Numero, Cuenta) VALUES (?, ?, ?)".
        for (const auto& c : kCampos) {
            campos += std::string(campos.empty() ? "" : ", ") + c.nombre;
            marcas += marcas.empty() ? "?" : ", ?";
        }
        return " (" + campos + ") VALUES (" + marcas + ")";
    }();
    return listas;
}

// Binds every field of the line to the insert and runs it. The texts are bound in place: the
// line outlives the run.
std::int32_t insertar(db::Database& db, db::Statement& st, const LineaDiario& l) {
    int i = 0;
    for (const auto& c : kCampos) {
        // Parameters count from 1, so the index moves before the bind. All 70 are bound on each
        // call, and nothing of the previous line stays in a reused statement.
        ++i;
        // get_if gives a pointer to the member pointer, hence the double dereference.
        if (const auto* texto = std::get_if<std::string LineaDiario::*>(&c.miembro)) st.bindTextInPlace(i, l.**texto);
        else st.bind(i, valorDe(l, c.miembro));
    }
    st.run();
    // Read straight after the run, before another insert on the same connection can replace the
    // id.
    return static_cast<std::int32_t>(db.lastInsertId());
}

} // namespace

std::int32_t InsertarLinea(db::Database& db, const std::string& tabla, const LineaDiario& l) {
    // The statement is kept prepared, so a writer of many lines parses the statement of its
    // table once.
    return insertar(db, db.cached("INSERT INTO " + db::quoteName(tabla) + listasInsercion()), l);
}

// The table is fixed here for the writer's whole life. Only a reference to the database is kept,
// so the database must outlive the writer.
EscrituraLineas::EscrituraLineas(db::Database& db, const std::string& tabla)
    : db_(db), st_(db.prepare("INSERT INTO " + db::quoteName(tabla) + listasInsercion())) {}

std::int32_t EscrituraLineas::Insertar(const LineaDiario& l) { return insertar(db_, st_, l); }

// Writes all 70 fields, changed or not. Start from a row that was read in full, because a member
// left at its default overwrites what is stored.
bool ActualizarLinea(db::Database& db, const std::string& tabla, const LineaDiario& l) {
    std::string asignaciones;
    std::vector<Value> valores;
    for (const auto& c : kCampos) {
        asignaciones += std::string(asignaciones.empty() ? "" : ", ") + c.nombre + " = ?";
        valores.push_back(valorDe(l, c.miembro));
    }
    // Added last because its mark, the 71st, is in the WHERE clause after all the assignments.
    valores.emplace_back(l.Registro);
    return db.execute("UPDATE " + db::quoteName(tabla) + " SET " + asignaciones + " WHERE Registro = ?", valores) > 0;
}

// Removes the row alone. Taking back its balances is a separate posting, which SaldosDeLinea
// describes with a `signo` of -1.
bool BorrarLinea(db::Database& db, const std::string& tabla, std::int32_t registro) {
    return db.execute("DELETE FROM " + db::quoteName(tabla) + " WHERE Registro = ?", {Value(registro)}) > 0;
}

plugins::LineaSaldos SaldosDeLinea(const LineaDiario& l, int signo) {
    // partida() gives 0 for a debit and 1 for a credit. A line with Debe 0 and DebeMN 0.01 is
    // still a debit, while one with every amount at zero counts as a credit.
    return LineaSaldosDe(l, l.partida(), signo);
}

} // namespace vorlan::asientos
