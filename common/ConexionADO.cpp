/*
 * Opens database files and reads query rows forward only, tying each row set to the life of its
 * connection. The connection owns the database through a shared pointer and Recordset keeps a weak
 * one, so closing or reopening the connection makes older row sets fail with a DbError when read.
 */
#include "ConexionADO.h"

namespace vorlan::common {

using vorlan::db::Database;
using vorlan::db::DbError;
namespace jet = vorlan::db::jet;

void ConexionADO::open(bool readOnly) {
    if (cadena_.empty()) throw DbError(jet::FileNotFound, "La conexión no tiene archivo asignado.");
    Database::Options opciones;
    opciones.password = clave_;
    opciones.readOnly = readOnly;
    auto nueva = std::make_shared<Database>(Database::open(cadena_, opciones));
    db_ = std::move(nueva);
}

// Path and password are kept even if the open fails; an earlier connection then stays open while
// connectionString() already names the new file.
void ConexionADO::openWith(const std::filesystem::path& file, std::string_view password, bool readOnly) {
    cadena_ = file;
    clave_ = std::string(password);
    open(readOnly);
}

void ConexionADO::close() {
    db_.reset();
}

Database& ConexionADO::database() {
    if (!isOpen()) throw DbError(jet::General, "La conexión está cerrada.");
    return *db_;
}

void Recordset::open(ConexionADO& cn, std::string_view sql, const std::vector<vorlan::db::Value>& params) {
    open(cn.database(), sql, params);
    // Set after the inner open, whose close() clears both fields.
    conexion_ = cn.db_;
    seguido_ = true;
}

void Recordset::open(Database& db, std::string_view sql, const std::vector<vorlan::db::Value>& params) {
    // The previous rows are given up first, so a query that fails leaves the recordset closed.
    close();
    vorlan::db::Statement st = db.prepare(sql);
    st.bindAll(params);
    const bool fila = st.step();
    st_ = std::move(st);
    open_ = true;
    eof_ = !fila;
    // moveNext never touches this flag, which lets bof() tell an empty result from one read to its
    // end.
    sinFilas_ = !fila;
}

void Recordset::close() {
    st_ = vorlan::db::Statement();
    conexion_.reset();
    seguido_ = false;
    open_ = false;
    eof_ = true;
    sinFilas_ = true;
}

void Recordset::requireConnection() const {
    // An empty weak pointer also reports itself expired; `seguido_` keeps a recordset opened
    // straight on a Database from looking closed.
    if (seguido_ && conexion_.expired()) throw DbError(jet::General, "La conexión del conjunto de registros está cerrada.");
}

bool Recordset::moveNext() {
    // At the end this answers false even if the connection has been closed since.
    if (eof()) return false;
    requireConnection();
    eof_ = !st_.step();
    return !eof_;
}

int Recordset::fieldCount() const {
    // Depends on open_ alone, so the columns can be asked for when there are no rows.
    return open_ ? st_.columnCount() : 0;
}

std::string Recordset::fieldName(int i) const {
    if (i < 0 || i >= fieldCount()) throw DbError(jet::ItemNotFound, "Elemento no encontrado en esta colección.");
    return st_.columnName(i);
}

bool Recordset::hasField(std::string_view name) const {
    return open_ && st_.columnIndex(name) >= 0;
}

void Recordset::requireRow() const {
    requireConnection();
    if (eof()) throw DbError(jet::General, "No hay registro actual.");
}

vorlan::db::Value Recordset::field(std::string_view name) const {
    requireRow();
    return st_.column(name);
}

vorlan::db::Value Recordset::field(int i) const {
    requireRow();
    if (i < 0 || i >= st_.columnCount()) throw DbError(jet::ItemNotFound, "Elemento no encontrado en esta colección.");
    return st_.column(i);
}

vorlan::db::Currency Recordset::currency(std::string_view name) const {
    requireRow();
    const int i = st_.columnIndex(name);
    if (i < 0) throw DbError(jet::ItemNotFound, "Elemento no encontrado en esta colección: " + std::string(name));
    return st_.columnCurrency(i);
}

} // namespace vorlan::common
