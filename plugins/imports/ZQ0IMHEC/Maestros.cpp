/*
 * Answers questions about the code tables from maps held in the object, going to the database only
 * when a key is asked for the first time. Misses are stored like hits, so a code that enters a
 * table after it was asked about keeps its first answer while the object lives. The yes/no lookups
 * share one map through existe, and the set filled by agregar is consulted ahead of it for
 * auxiliaries. The references handed back point at unordered_map elements, which stay in place
 * when the map grows, and nothing here erases them.
 */
#include "ZQ0IMHEC/Maestros.h"

#include "ZQ0IMHEC/EscrituraLineas.h"
#include "db/text.h"

namespace vorlan::plugins::imhec {

using db::Value;
namespace text = db::text;

const Maestros::Cuenta& Maestros::cuenta(const std::string& codigo) {
    auto it = cuentas_.find(codigo);
    if (it != cuentas_.end()) return it->second;
    auto& st = db_.cached("SELECT Analisis, Auxiliar, Costo, Activo_Fijo, Flujo_de_Efectivo, Ingreso_Egreso FROM " +
                          db::quoteName(t_.Pl) + " WHERE Cuenta = ?1");
    st.bind(1, Value(codigo));
    Cuenta c;
    if (st.step()) {
        // Only a stored 1 sets these flags, whereas Analisis takes any nonzero value; NULL reads
        // as false in both cases.
        auto uno = [&](int i) { return !st.isNull(i) && st.columnInt(i) == 1; };
        c.existe = true;
        c.analisis = !st.isNull(0) && st.columnInt(0) != 0;
        c.auxiliar = uno(1);
        c.costo = uno(2);
        c.activo = uno(3);
        c.flujo = uno(4);
        c.agrupacion = !st.isNull(5) && !text::trim(st.columnText(5)).empty();
    }
    // The statement comes from the cache and is bound anew for the next code, so it is reset once
    // its columns have been read.
    st.reset();
    return cuentas_.emplace(codigo, c).first->second;
}

const Maestros::Documento& Maestros::documento(const std::string& codigo) {
    auto it = documentos_.find(codigo);
    if (it != documentos_.end()) return it->second;
    auto& st =
        db_.cached("SELECT Abreviatura, Vencimiento, Referencia FROM " + db::quoteName(t_.Do) + " WHERE Codigo = ?1");
    st.bind(1, Value(codigo));
    Documento d;
    if (st.step()) {
        d.existe = true;
        d.abreviatura = st.isNull(0) ? std::string() : st.columnText(0);
        d.vencimiento = !st.isNull(1) && st.columnInt(1) == 1;
        d.referencia = !st.isNull(2) && st.columnInt(2) == 1;
    }
    st.reset();
    return documentos_.emplace(codigo, d).first->second;
}

const std::optional<std::string>& Maestros::voucher(const std::string& codigo) {
    auto it = vouchers_.find(codigo);
    if (it != vouchers_.end()) return it->second;
    auto v = db_.scalar("SELECT Nombre FROM " + db::quoteName(t_.Vo) + " WHERE Codigo = ?1", {Value(codigo)});
    std::optional<std::string> n;
    // Keeps a type whose name is NULL (an empty string) apart from a type that has no row (no
    // value).
    if (v) n = v->isNull() ? std::string() : v->toText();
    return vouchers_.emplace(codigo, n).first->second;
}

// The key has to name the table as well as the code, because one map serves them all: "Ag|01" and
// "Ac|01" are separate answers.
bool Maestros::existe(const std::string& clave, const std::string& sql, const std::vector<Value>& p) {
    auto it = existe_.find(clave);
    if (it != existe_.end()) return it->second;
    auto& st = db_.cached(sql);
    st.bindAll(p);
    const bool r = st.step();
    st.reset();
    existe_.emplace(clave, r);
    return r;
}

bool Maestros::agrupacion(const std::string& v) {
    return existe("Ag|" + v, "SELECT 1 FROM " + db::quoteName(t_.Ag) + " WHERE Codigo = ?1", {Value(v)});
}

bool Maestros::activo(const std::string& v) {
    return existe("Ac|" + v, "SELECT 1 FROM " + db::quoteName(t_.Ac) + " WHERE Codigo = ?1", {Value(v)});
}

bool Maestros::flujo(const std::string& v) {
    return existe("FD|" + v, "SELECT 1 FROM " + db::quoteName(t_.EstFin) + " WHERE Prefijo = ?1 AND Codigo = ?2",
                  {Value("FD"), Value(v)});
}

bool Maestros::grupo(const std::string& prefijo, const std::string& v) {
    return existe("Gr|" + prefijo + "|" + v, "SELECT 1 FROM " + db::quoteName(t_.Gr) + " WHERE Prefijo = ?1 AND Codigo = ?2",
                  {Value(prefijo), Value(v)});
}

bool Maestros::auxiliarRuc(const std::string& v) {
    // The set is asked on every call, outside the cache, so an auxiliary marked after a failed
    // lookup is found although existe still holds false for it.
    return agregados_.count(text::trim(v)) ||
           existe("AuR|" + v, "SELECT 1 FROM " + db::quoteName(t_.Au) + " WHERE RUC = ?1", {Value(v)});
}

bool Maestros::auxiliarCodigo(const std::string& v) {
    return agregados_.count(text::trim(v)) ||
           existe("AuC|" + v, "SELECT 1 FROM " + db::quoteName(t_.Au) + " WHERE Auxiliar = ?1", {Value(v)});
}

// True only the first time a code is marked; codes are compared trimmed, so " 99 " after "99"
// returns false.
bool Maestros::agregar(const std::string& codigo) { return agregados_.insert(text::trim(codigo)).second; }

double Maestros::venta(const db::Date& f) {
    const std::string k = f.iso();
    auto it = tasas_.find(k);
    if (it != tasas_.end()) return it->second;
    auto v = db_.scalar("SELECT Venta FROM " + db::quoteName(t_.Ca) + " WHERE Fecha = ?1", {Value(f)});
    // A NULL rate gives 0 just as a missing date does, and that 0 is cached too.
    const double r = v && !v->isNull() ? v->toDouble() : 0.0;
    return tasas_.emplace(k, r).first->second;
}

bool Maestros::voucherEnMes(const std::string& tipo, const std::string& numero) {
    // The checks run before anything is written, so an answer holds for the run.
    const std::string k = tipo + "|" + numero;
    auto it = enMes_.find(k);
    if (it != enMes_.end()) return it->second;
    return enMes_.emplace(k, VoucherEnMes(db_, t_.Tr, tipo, numero)).first->second;
}

} // namespace vorlan::plugins::imhec
