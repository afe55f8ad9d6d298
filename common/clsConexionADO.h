#pragma once
// clsConexionADO: runs SQL over a connection that its caller owns and hands to it.
//
// The caller keeps the ConexionADO alive while the helper is bound to it. Every operation
// that finds no bound connection, or fails in the database, throws DbError: the error reaches
// the caller. Values taken from input or data are passed as bound parameters (the `params` of
// each operation), never spliced into the SQL text.
//
// Another database file that a statement reads as [file].table is attached under an alias for
// the time it is needed (AdjuntarBase) and named alias.table in the SQL.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ConexionADO.h"

namespace vorlan::common {

// Detaches an attached database when it goes out of scope. When the connection was closed in
// the meantime there is nothing left to detach.
class BaseAdjunta {
public:
    BaseAdjunta() = default;
    BaseAdjunta(BaseAdjunta&& o) noexcept : db_(std::move(o.db_)), alias_(std::move(o.alias_)) { o.db_.reset(); }
    BaseAdjunta& operator=(BaseAdjunta&& o) noexcept;
    BaseAdjunta(const BaseAdjunta&) = delete;
    BaseAdjunta& operator=(const BaseAdjunta&) = delete;
    ~BaseAdjunta();

    const std::string& alias() const { return alias_; }
    bool activa() const { return !db_.expired(); }
    // Detaches now; throws DbError when the engine refuses (for example inside a transaction).
    void Desadjuntar();

private:
    friend class clsConexionADO;
    BaseAdjunta(std::weak_ptr<vorlan::db::Database> db, std::string alias) : db_(std::move(db)), alias_(std::move(alias)) {}
    void detachQuietly() noexcept;
    std::weak_ptr<vorlan::db::Database> db_;
    std::string alias_;
};

class clsConexionADO {
public:
    clsConexionADO() = default;
    explicit clsConexionADO(ConexionADO& conexion) : cn_(&conexion) {}

    // Binds the helper to a connection owned by the caller; every other operation works on it.
    void AsignarConexion(ConexionADO& conexion) { cn_ = &conexion; }
    bool TieneConexion() const { return cn_ != nullptr; }
    ConexionADO& Conexion() const;

    // Opens the bound connection on a database file with the database password; returns true
    // once it is open on that file. The user code is accepted for the callers' sake: the files
    // have no user accounts. `soloLectura` opens the file read-only (callers pass false). A
    // connection that was open is replaced only after the new file opened, so a failure leaves it
    // as it was. Throws DbError (FileNotFound, InvalidPassword, Damaged, ...).
    bool AbrirConexion(std::string_view usuario, std::string_view clave, const std::filesystem::path& archivo,
                       bool soloLectura = false);
    // Closes the bound connection (nothing happens when it is closed already).
    void CerrarConexion();

    // Opens `rs` on the query; true when it stands on a first row, false when the query gave none
    // (the recordset is then open at its end).
    bool AbrirRecordset(std::string_view sql, Recordset& rs, const std::vector<vorlan::db::Value>& params = {});
    // The value of the first field of the first row; the empty value when there is no row, and a
    // null field gives the null value.
    vorlan::db::Value ValorConsulta(std::string_view sql, const std::vector<vorlan::db::Value>& params = {});
    // Runs an action statement (UPDATE, DELETE, DROP TABLE ...); returns the number of rows it
    // changed.
    std::int64_t EjecutarSQL(std::string_view sql, const std::vector<vorlan::db::Value>& params = {});
    // Unbinds the helper from its connection; the connection itself stays as its owner left it.
    void Liberar() { cn_ = nullptr; }

    // Attaches another database file to the bound connection under `alias` until the returned
    // guard is destroyed. The alias must be a plain name (letters, digits, "_", starting with a
    // letter, at most 30 long) other than "main" and "temp"; otherwise DbError(jet::General).
    BaseAdjunta AdjuntarBase(const std::filesystem::path& archivo, std::string_view alias,
                             std::string_view clave = {});
    static bool AliasValido(std::string_view alias);

private:
    vorlan::db::Database& Base() const;
    ConexionADO* cn_ = nullptr;
};

} // namespace vorlan::common
