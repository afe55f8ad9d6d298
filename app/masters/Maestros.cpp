/*
 * Turns lists of column and value pairs into parameterised SQL and runs it for the master forms.
 * The writes build their statement and run it inside Protegido, which reports an exception and
 * answers false. A write that finds no row is not an exception, so a flag set inside the lambda
 * carries that out, and message 19 is shown afterwards, when the transaction has already ended.
 * The look-ups run without Protegido, so their exceptions reach the caller.
 */
#include "Maestros.h"

#include <QString>

#include "Codigos.h"
#include "common/ControlErrores.h"
#include "common/Mensajes.h"

namespace vorlan::masters {

namespace {

// Numbers its parameters on from n and leaves n at the last one used, so a clause can follow
// others in the same statement: with n = 2 and one column Codigo it gives WHERE Codigo = ?3 (name
// quoted). An empty list gives no clause at all, and the statement then covers the whole table.
std::string donde(const Campos& fijos, int& n) {
    std::string w;
    for (const auto& [c, v] : fijos) {
        (void)v;
        w += (w.empty() ? " WHERE " : " AND ") + db::quoteName(c) + " = ?" + std::to_string(++n);
    }
    return w;
}

// The values come in list order, the same order in which donde numbers them; both must be given
// the same list or values land on the wrong columns.
std::vector<db::Value> valores(const Campos& c) {
    std::vector<db::Value> v;
    for (const auto& [n, x] : c) {
        (void)n;
        v.push_back(x);
    }
    return v;
}

} // namespace

std::string HoyTexto() { return db::Date::today().display(); }

bool GuardarRegistro(db::Database& base, const std::string& tabla, Opcion opcion, const Campos& clave,
                     const Campos& campos, const Auditoria& a) {
    // Taken once, before the retries, so a save that had to wait for a lock keeps the moment it
    // was asked for.
    const db::Value cuando(a.conHora ? db::Date::now() : db::Date::today());
    Campos todos;
    if (opcion == Opcion::Nuevo) {
        // A new row writes its key like any other column; a modify uses the key in the WHERE
        // clause and leaves it out of this list.
        todos = clave;
        todos.insert(todos.end(), campos.begin(), campos.end());
        if (a.escribir) {
            todos.emplace_back(a.fechaAlta, cuando);
            todos.emplace_back(a.usuarioAlta, db::Value(a.usuario));
        }
    } else if (opcion == Opcion::Modificar) {
        todos = campos;
        if (a.escribir) {
            // These two column names are fixed; usuarioAlta and fechaAlta rename the add columns
            // alone.
            todos.emplace_back("Actualizacion", cuando);
            todos.emplace_back("Usuario_Mod", db::Value(a.usuario));
        }
    } else
        return false;
    bool perdido = false;
    const bool ok = Protegido([&] {
        const std::string t = db::quoteName(tabla);
        if (opcion == Opcion::Nuevo) {
            std::string cols, marcas;
            int n = 0;
            for (const auto& [c, v] : todos) {
                (void)v;
                cols += (cols.empty() ? "" : ", ") + db::quoteName(c);
                marcas += (marcas.empty() ? "?" : ", ?") + std::to_string(++n);
            }
            base.execute("INSERT INTO " + t + " (" + cols + ") VALUES (" + marcas + ")", valores(todos));
        } else {
            std::string sets;
            int n = 0;
            for (const auto& [c, v] : todos) {
                (void)v;
                sets += (sets.empty() ? "" : ", ") + db::quoteName(c) + " = ?" + std::to_string(++n);
            }
            // Field values first, key values after them, as the parameters are numbered: two
            // fields and two audit columns take ?1 to ?4, and a single key column takes ?5.
            std::vector<db::Value> p = valores(todos);
            const auto k = valores(clave);
            p.insert(p.end(), k.begin(), k.end());
            db::Transaction tx(base);
            const auto cambiadas = base.execute("UPDATE " + t + " SET " + sets + donde(clave, n), p);
            // One row per key: a key that finds none (deleted meanwhile) or several writes nothing.
            if (cambiadas != 1) {
                perdido = true;
                return;
            }
            tx.commit();
        }
    });
    if (ok && perdido) {
        app::ShowStandardMessage(19);
        return false;
    }
    return ok;
}

bool EliminarRegistros(db::Database& base, const std::string& tabla, const Campos& fijos, const std::string& colClave,
                       const std::vector<db::Value>& claves) {
    bool perdido = false;
    const bool ok = Protegido([&] {
        // The lambda may run again after a lock conflict, so the flag starts afresh on each run.
        perdido = false;
        int n = 0;
        std::string w = donde(fijos, n);
        w += (w.empty() ? " WHERE " : " AND ") + db::quoteName(colClave) + " = ?" + std::to_string(++n);
        std::vector<db::Value> p = valores(fijos);
        // An empty last place, filled with one key after another below, so the same statement text
        // serves the whole list.
        p.emplace_back();
        db::Transaction tx(base);
        // An empty list commits without deleting and answers true. A key listed twice finds no row
        // the second time, which gives up the whole delete.
        for (const auto& k : claves) {
            p.back() = k;
            // A key that deletes nothing: the whole delete is given up, nothing changes.
            if (base.execute("DELETE FROM " + db::quoteName(tabla) + w, p) == 0) {
                perdido = true;
                return;
            }
        }
        tx.commit();
    });
    if (ok && perdido) {
        app::ShowStandardMessage(19);
        return false;
    }
    return ok;
}

bool EliminarRegistros(db::Database& base, const std::string& tabla, const Campos& fijos, const std::string& colClave,
                       const std::vector<std::string>& claves) {
    std::vector<db::Value> v;
    v.reserve(claves.size());
    for (const auto& k : claves) v.emplace_back(k);
    return EliminarRegistros(base, tabla, fijos, colClave, v);
}

bool EliminarTodos(db::Database& base, const std::string& tabla, const Campos& fijos) {
    bool vacio = false;
    const bool ok = Protegido([&] {
        int n = 0;
        db::Transaction tx(base);
        // With no fixed columns this empties the table. The flag is assigned on each run, so a
        // retry needs no reset.
        vacio = base.execute("DELETE FROM " + db::quoteName(tabla) + donde(fijos, n), valores(fijos)) == 0;
        tx.commit();
    });
    if (ok && vacio) {
        app::ShowStandardMessage(19);
        return false;
    }
    return ok;
}

db::Value ValorConsulta(db::Database& base, const std::string& sql, std::initializer_list<db::Value> parametros,
                        db::Value defecto) {
    const auto v = base.scalar(sql, parametros);
    // No row and a null field look the same to the caller, who can convert the answer without
    // testing it first.
    if (!v || v->isNull()) return defecto;
    return *v;
}

bool ClaveExiste(db::Database& base, const std::string& tabla, const std::string& colClave, const std::string& valor,
                 const Campos& fijos) {
    Campos todos = fijos;
    // The key joins the fixed columns in one list, so the clause and the bound values cannot get
    // out of step.
    todos.emplace_back(colClave, db::Value(valor));
    int n = 0;
    auto s = base.prepare("SELECT 1 FROM " + db::quoteName(tabla) + donde(todos, n) + " LIMIT 1");
    s.bindAll(valores(todos));
    return s.step();
}

std::string SiguienteCodigo(db::Database& base, const std::string& tabla, const std::string& colClave, int ancho,
                            const Campos& fijos) {
    // Just the first fixed column is passed on, its value as text; further ones would have no
    // effect.
    if (fijos.empty()) return common::SiguienteCodigo(base, tabla, colClave, ancho);
    return common::SiguienteCodigoPrefijo(base, tabla, fijos.front().first, colClave, ancho, fijos.front().second.toText());
}

std::string RellenarIzquierda(const std::string& texto, int ancho, char relleno) {
    // The test on the length also keeps ancho - l from going negative before the cast to size_t.
    // "12" to a width of 6 gives "000012".
    const int l = Largo(texto);
    return l >= ancho ? texto : std::string(static_cast<size_t>(ancho - l), relleno) + texto;
}

std::string RellenarDerecha(const std::string& texto, int ancho, char relleno) {
    const int l = Largo(texto);
    return l >= ancho ? texto : texto + std::string(static_cast<size_t>(ancho - l), relleno);
}

std::string Recortar(const std::string& texto) { return QString::fromStdString(texto).trimmed().toStdString(); }

std::string Primeros(const std::string& texto, int n) { return QString::fromStdString(texto).left(n).toStdString(); }

// Counts UTF-16 units: "ñ" is two bytes but counts as one, while a character beyond the basic
// plane counts as two.
int Largo(const std::string& texto) { return static_cast<int>(QString::fromStdString(texto).size()); }

} // namespace vorlan::masters
