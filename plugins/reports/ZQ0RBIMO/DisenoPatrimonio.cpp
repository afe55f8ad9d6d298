/*
 * Reads and rewrites the three layout tables of the equity statement through SQL built from the
 * column count. The free readers return rows in a fixed order, both to the statement's builder and
 * to DisenoPatrimonio. That class takes the line names and titles once at construction, then holds
 * the account rows of one line at a time: CargarLinea fetches them, the window edits them in
 * place, Grabar writes them back with the titles.
 */
#include "DisenoPatrimonio.h"

#include <QString>
#include <initializer_list>

#include "common/clsCadenas.h"
#include "db/text.h"

namespace vorlan::plugins::libros {

namespace {

std::string Campo(const db::Statement& q, int i) { return common::clsCadenas::LeerCampo(q, i).toText(); }

// The numbered columns of each name in turn: "Cuenta1, ..., Cuenta12, Signo1, ..., Signo12".
std::string Columnas(std::initializer_list<const char*> nombres) {
    std::string r;
    for (const char* nombre : nombres)
        for (int k = 1; k <= kColumnasPatrimonio; ++k) r += (r.empty() ? "" : ", ") + (nombre + std::to_string(k));
    return r;
}

std::string ColumnasCuentas() { return Columnas({"Cuenta", "Signo"}); }
std::string ColumnasTitulos() { return Columnas({"Titulo"}); }

// "?2, ?3, ..." for `n` values after the first `desde`.
std::string Marcas(int desde, int n) {
    // Marcas(2, 12) gives "?2" to "?13" for a title row and Marcas(2, 24) reaches "?25" for an
    // account row; ?1 stays free for the code.
    std::string r;
    for (int i = 0; i < n; ++i) r += (i ? ", ?" : "?") + std::to_string(desde + i);
    return r;
}

} // namespace

std::vector<CuentasPatrimonio> LeerCuentasPatrimonio(db::Database& empresa, const std::string* codigo) {
    std::string sql = "SELECT Codigo, " + ColumnasCuentas() + " FROM PatCue";
    if (codigo) sql += " WHERE Codigo = ?1";
    // PrepararFormato3_19 sums neighbouring rows of equal code into one printed line, so without
    // this order a line could be printed in several pieces.
    sql += " ORDER BY Codigo, IdReg";
    auto q = empresa.prepare(sql);
    if (codigo) q.bind(1, db::Value(*codigo));
    std::vector<CuentasPatrimonio> r;
    while (q.step()) {
        CuentasPatrimonio f;
        // The line code exactly as stored: the statement groups by it.
        f.codigo = q.isNull(0) ? std::string() : q.columnText(0);
        for (int k = 0; k < kColumnasPatrimonio; ++k) {
            f.cuenta[static_cast<std::size_t>(k)] = Campo(q, 1 + k);
            // The select names all the accounts before the signs: for k = 0 the account is field 1
            // and its sign field 13.
            f.signo[static_cast<std::size_t>(k)] = Campo(q, 1 + kColumnasPatrimonio + k);
        }
        r.push_back(std::move(f));
    }
    return r;
}

std::vector<TitulosPatrimonio> LeerTitulosPatrimonio(db::Database& empresa) {
    auto q = empresa.prepare("SELECT Codigo, " + ColumnasTitulos() + " FROM PatTit ORDER BY Codigo, rowid");
    std::vector<TitulosPatrimonio> r;
    while (q.step()) {
        TitulosPatrimonio t;
        t.codigo = Campo(q, 0);
        for (int k = 0; k < kColumnasPatrimonio; ++k) t.titulo[static_cast<std::size_t>(k)] = Campo(q, 1 + k);
        r.push_back(std::move(t));
    }
    return r;
}

std::vector<LineaPatrimonio> LeerLineasPatrimonio(db::Database& empresa) {
    auto q = empresa.prepare("SELECT Codigo, Nombre FROM PatNom ORDER BY Codigo, rowid");
    std::vector<LineaPatrimonio> r;
    while (q.step()) r.push_back({Campo(q, 0), Campo(q, 1)});
    return r;
}

std::string CodigoLineaPatrimonio(int posicion) {
    // Position 0 gives "01" and 11 gives "12". The stored PatNom codes are not consulted, so they
    // have to run from 01 without gaps to match the list.
    return common::clsCadenas::PadLeft(std::to_string(posicion + 1), 2, "0");
}

std::string NombreLineaPatrimonio(const std::string& nombre) {
    // Cutting on a QString counts characters, not UTF-8 bytes, so an accented letter is not split;
    // a name of four characters or fewer gives an empty text.
    return QString::fromStdString(nombre).mid(4).trimmed().toStdString();
}

std::string TextoListaPatrimonio(const std::string& nombre) {
    return QString::fromStdString(nombre).left(30).trimmed().toStdString() + "...";
}

DisenoPatrimonio::DisenoPatrimonio(db::Database& empresa, std::string tablaPlan)
    : empresa_(empresa), tablaPlan_(std::move(tablaPlan)) {
    lineas_ = LeerLineasPatrimonio(empresa_);
    titulos = LeerTitulosPatrimonio(empresa_);
}

// Replaces the rows in memory without saving them, so the caller must call Grabar first to keep
// changes. The position is set after the read, so a read that throws leaves the old rows with
// their old line.
void DisenoPatrimonio::CargarLinea(int posicion) {
    const std::string codigo = CodigoLineaPatrimonio(posicion);
    cuentas = LeerCuentasPatrimonio(empresa_, &codigo);
    cargado_ = posicion;
    modificado = false;
}

void DisenoPatrimonio::Grabar() {
    auto tx = empresa_.transaction();
    // The whole table is refilled from memory, so `titulos` must hold every title row, not just
    // the changed ones.
    empresa_.execute("DELETE FROM PatTit");
    auto t = empresa_.prepare("INSERT INTO PatTit (Codigo, " + ColumnasTitulos() + ") VALUES (?1, " +
                              Marcas(2, kColumnasPatrimonio) + ")");
    for (const auto& f : titulos) {
        t.reset();
        t.bind(1, db::Value(f.codigo));
        for (int k = 0; k < kColumnasPatrimonio; ++k) t.bind(2 + k, db::Value(f.titulo[static_cast<std::size_t>(k)]));
        t.run();
    }
    // Before the first CargarLinea the position is -1, which would become code "00"; only the
    // titles are saved then.
    if (cargado_ >= 0) GrabarCuentas();
    tx.commit();
    // Cleared after the commit, so a failed save still counts as unsaved.
    modificado = false;
}

// The loaded line's account rows, in place of the stored ones; within the caller's transaction.
void DisenoPatrimonio::GrabarCuentas() {
    // Rows are stored under the loaded line's code, whatever their own codigo says; an empty
    // `cuentas` leaves the line without rows.
    const std::string codigo = CodigoLineaPatrimonio(cargado_);
    empresa_.execute("DELETE FROM PatCue WHERE Codigo = ?1", {db::Value(codigo)});
    auto c = empresa_.prepare("INSERT INTO PatCue (Codigo, " + ColumnasCuentas() + ") VALUES (?1, " +
                              Marcas(2, 2 * kColumnasPatrimonio) + ")");
    for (const auto& f : cuentas) {
        c.reset();
        c.bind(1, db::Value(codigo));
        for (int k = 0; k < kColumnasPatrimonio; ++k) {
            c.bind(2 + k, db::Value(f.cuenta[static_cast<std::size_t>(k)]));
            c.bind(2 + kColumnasPatrimonio + k, db::Value(f.signo[static_cast<std::size_t>(k)]));
        }
        c.run();
    }
}

bool DisenoPatrimonio::CuentaExiste(const std::string& cuenta) {
    // A table name cannot be a bound parameter, so it is quoted into the text while the account is
    // bound.
    auto q = empresa_.prepare("SELECT 1 FROM " + db::quoteName(tablaPlan_) + " WHERE Cuenta = ?1");
    q.bind(1, db::Value(cuenta));
    return q.step();
}

} // namespace vorlan::plugins::libros
