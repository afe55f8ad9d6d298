/*
 * Stores budget elements in one element table and keeps the totals of its group rows in step with
 * the detail rows. A code is padded to its stored length before it reaches SQL and trimmed again
 * where its length decides whether it is a detail. Each public write method opens a transaction,
 * and escribir, codigoGuardado and rollUp work inside it. The roll-up gets only a code, so the row
 * must already hold the new amounts when they are added and still hold the old ones when they are
 * taken out.
 */
#include "Presupuesto.h"

#include <stdexcept>

#include "ZQ0SACTB/UDSaldosCTB.h"
#include "database/TablasEmpresa.h"
#include "db/date.h"
#include "db/error.h"
#include "db/text.h"
#include "session/Sesion.h"

namespace vorlan::budget {

using db::Currency;
using db::Value;

// Table, level string and length are picked by the same flag; mixing the two sides would make
// EsDetalle measure codes against the wrong length.
TipoPresupuesto TipoPresupuesto::De(const shell::Sesion& s, bool ingreso) {
    TipoPresupuesto t;
    t.ingreso = ingreso;
    t.tabla = s.ArchivosEmpresa[static_cast<std::size_t>(ingreso ? shell::tabla::El : shell::tabla::Pr)];
    t.niveles = ingreso ? s.NivelesCuenta.INiveles : s.NivelesCuenta.ENiveles;
    t.largo = ingreso ? s.NivelesCuenta.LongitudIngresos : s.NivelesCuenta.LongitudEgresos;
    return t;
}

std::string CodigoAlmacenado(std::string_view codigo, int largo) {
    // A negative largo becomes 0 here; cast straight to size_t it would ask for an enormous width.
    return db::text::padRight(db::text::trim(codigo), static_cast<std::size_t>(std::max(largo, 0)));
}

// With largo 6, "010203" is a detail, while "0102  " trims to 4 characters and is a group. The
// test on largo keeps an empty code from counting as a detail when the length is 0.
bool EsDetalle(std::string_view codigo, int largo) {
    const std::string c = db::text::trim(codigo);
    return largo > 0 && static_cast<int>(c.size()) == largo;
}

std::vector<std::string> Ancestros(std::string_view codigo, std::string_view niveles, int largo) {
    const std::string c = db::text::trim(codigo);
    std::vector<std::string> r;
    const std::vector<int> limites = plugins::longitudesNiveles(niveles);
    // Written as i + 1 < size because size() - 1 would wrap round on an empty list of limits; such
    // a list gives no ancestors.
    for (std::size_t i = 0; i + 1 < limites.size(); ++i)
        r.push_back(CodigoAlmacenado(db::text::left(c, static_cast<std::size_t>(limites[i])), largo));
    return r;
}

// Built once, on the first call, and shared by reference afterwards. Index 13 + i is the foreign
// column of national column i, and escribir relies on that offset.
const std::vector<std::string>& ColumnasPresupuesto() {
    static const std::vector<std::string> columnas = [] {
        std::vector<std::string> c;
        for (const char* prefijo : {"", "E"})
            for (int p = 1; p <= 13; ++p) c.push_back(prefijo + plugins::columnaPeriodo(p, 0));
        return c;
    }();
    return columnas;
}

Importes Derivar(const Elemento& e) {
    Importes r;
    // Guards the division below: a national 350 at rate 3.5 gives 100 foreign, while at rate 0 the
    // foreign side is not computed and conExtranjera tells escribir to skip those columns.
    const bool conCambio = e.cambio > db::Rate();
    for (std::size_t i = 0; i < e.importes.size(); ++i) {
        const Currency v = e.importes[i];
        if (e.nacional) {
            r.nacional[i] = v;
            if (conCambio) r.extranjera[i] = v.dividedBy(e.cambio);
        } else {
            r.extranjera[i] = v;
            r.nacional[i] = v.times(e.cambio);
        }
    }
    r.conExtranjera = !e.nacional || conCambio;
    return r;
}

Currency Total(const std::array<Currency, 13>& importes) {
    Currency t;
    for (const Currency& c : importes) t = t + c;
    return t;
}

Presupuesto::Presupuesto(db::Database& base, TipoPresupuesto tipo, std::string usuario)
    : base_(base), tipo_(std::move(tipo)), usuario_(std::move(usuario)) {
    // The table name is joined into the SQL text, where no parameter can stand for it, so it is
    // checked once for every later statement. The check reads tipo_ because the argument has
    // already been moved from.
    if (!db::isValidName(tipo_.tabla)) throw db::DbError(db::jet::General, "Nombre de tabla no válido: '" + tipo_.tabla + "'.");
}

// Operation 0 adds the element's amounts to its ancestors and 1 takes them out. The engine must
// have its database, levels, length and control table before the update call, and the same table
// serves as both detail and group table.
void Presupuesto::rollUp(int operacion, const std::string& codigo) {
    // An engine of this save alone: the settings of the engines other windows hold stay as they are.
    plugins::UDSaldosCTB motor;
    motor.tdbEmpresa(base_);
    if (tipo_.ingreso) {
        motor.tcNivelesIngresos(tipo_.niveles);
        motor.tiLongIngresos(tipo_.largo);
        motor.trsControlIng(tipo_.tabla);
        motor.UpDateSaldoElementoIngreso(operacion, codigo, tipo_.tabla, tipo_.tabla);
    } else {
        motor.tcNivelesEgresos(tipo_.niveles);
        motor.tiLongEgresos(tipo_.largo);
        motor.trsControlPre(tipo_.tabla);
        motor.UpDateSaldoElementoEgreso(operacion, codigo, tipo_.tabla, tipo_.tabla);
    }
}

std::optional<std::string> Presupuesto::codigoGuardado(const std::string& codigo) {
    auto st = base_.prepare("SELECT Presupuesto FROM " + db::quoteName(tipo_.tabla) + " WHERE Presupuesto = ?1");
    st.bind(1, Value(codigo));
    // No row and a row with a null code are told apart: the first gives nullopt, the second an
    // empty string, which EsDetalle treats as a group.
    if (!st.step()) return std::nullopt;
    return st.isNull(0) ? std::string() : st.column(0).toText();
}

void Presupuesto::escribir(const std::string& codigo, const Elemento& e, bool alta) {
    const std::string t = db::quoteName(tipo_.tabla);
    const std::string nombre = db::text::trim(e.nombre);
    const int longitud = static_cast<int>(db::text::trim(codigo).size());
    const Value hoy(db::Date::today());
    if (alta) {
        base_.execute("INSERT INTO " + t + " (Presupuesto, Nombre, Longitud, Moneda, Cambio, Fecha, Usuario)"
                      " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                      {Value(codigo), Value(nombre), Value(longitud), Value(e.nacional), Value(e.cambio.toDouble()), hoy,
                       Value(usuario_)});
    } else {
        // Fecha and Usuario keep the values of the insert; a change is stamped in its own two
        // columns. Currency and rate are left to the detail update below, so a group keeps its
        // own.
        base_.execute("UPDATE " + t + " SET Nombre = ?1, Longitud = ?2, Actualizacion = ?3, Usuario_mod = ?4"
                      " WHERE Presupuesto = ?5",
                      {Value(nombre), Value(longitud), hoy, Value(usuario_), Value(codigo)});
    }
    // A group element's totals belong to the roll-up: only a detail element takes typed amounts.
    if (!EsDetalle(codigo, tipo_.largo)) return;
    const Importes m = Derivar(e);
    const auto& columnas = ColumnasPresupuesto();
    std::string sql = "UPDATE " + t + " SET Moneda = ?1, Cambio = ?2";
    std::vector<Value> valores{Value(e.nacional), Value(e.cambio.toDouble())};
    for (std::size_t i = 0; i < 13; ++i) {
        // The number is taken before the value is added, so it names that value's place. Currency
        // and rate are ?1 and ?2, the national amounts ?3 to ?15, the foreign ones ?16 to ?28 and
        // the code ?29, or ?16 when the foreign columns are skipped.
        sql += ", " + db::quoteName(columnas[i]) + " = ?" + std::to_string(valores.size() + 1);
        valores.emplace_back(m.nacional[i]);
    }
    if (m.conExtranjera)
        for (std::size_t i = 0; i < 13; ++i) {
            sql += ", " + db::quoteName(columnas[13 + i]) + " = ?" + std::to_string(valores.size() + 1);
            valores.emplace_back(m.extranjera[i]);
        }
    sql += " WHERE Presupuesto = ?" + std::to_string(valores.size() + 1);
    valores.emplace_back(codigo);
    base_.execute(sql, valores);
}

void Presupuesto::Agregar(const Elemento& e) {
    const std::string codigo = CodigoAlmacenado(e.codigo, tipo_.largo);
    auto tx = base_.transaction();
    escribir(codigo, e, true);
    // Runs after the write, since the amounts to add are those of the new row.
    if (EsDetalle(codigo, tipo_.largo)) rollUp(0, codigo);
    tx.commit();
}

bool Presupuesto::Modificar(const Elemento& e) {
    const std::string codigo = CodigoAlmacenado(e.codigo, tipo_.largo);
    auto tx = base_.transaction();
    const auto guardado = codigoGuardado(codigo);
    if (!guardado) return false;
    const bool detalle = EsDetalle(*guardado, tipo_.largo);
    // Must come before escribir, while the row still holds the old amounts. With 100 stored and
    // 150 typed, the ancestors lose 100 here and gain 150 after the write, a net 50.
    if (detalle) rollUp(1, codigo);
    escribir(codigo, e, false);
    if (detalle) rollUp(0, codigo);
    tx.commit();
    return true;
}

bool Presupuesto::Eliminar(const std::vector<std::string>& codigos) {
    const std::string t = db::quoteName(tipo_.tabla);
    auto tx = base_.transaction();
    for (const std::string& c : codigos) {
        const std::string codigo = CodigoAlmacenado(c, tipo_.largo);
        const auto guardado = codigoGuardado(codigo);
        // One absent code ends the whole batch before the commit. A code given twice has the same
        // effect, because its row is already gone at the second turn.
        if (!guardado) return false;
        // Its amounts leave the ancestors before it goes.
        if (EsDetalle(*guardado, tipo_.largo)) rollUp(1, codigo);
        base_.execute("DELETE FROM " + t + " WHERE Presupuesto = ?1", {Value(codigo)});
    }
    tx.commit();
    return true;
}

// No roll-up is needed: the group rows that hold the totals go in the same statement as the
// details.
void Presupuesto::EliminarTodos() {
    auto tx = base_.transaction();
    base_.execute("DELETE FROM " + db::quoteName(tipo_.tabla));
    tx.commit();
}

} // namespace vorlan::budget
