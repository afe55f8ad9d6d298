#pragma once
// The connections of the second data-access interface. On this platform a connection is a
// second handle on a database file: its connection string is the file's path, and while it is
// open it holds its own vorlan::db::Database. The owner (the main program, a plug-in window)
// keeps the ConexionADO; helpers such as clsConexionADO only use it.
//
// Recordset is the forward-only row source that clsConexionADO::AbrirRecordset opens.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/database.h"

namespace vorlan::common {

class ConexionADO {
public:
    ConexionADO() = default;
    explicit ConexionADO(std::filesystem::path cadenaConexion) : cadena_(std::move(cadenaConexion)) {}
    ConexionADO(ConexionADO&&) noexcept = default;
    ConexionADO& operator=(ConexionADO&&) noexcept = default;
    ConexionADO(const ConexionADO&) = delete;
    ConexionADO& operator=(const ConexionADO&) = delete;
    ~ConexionADO() = default;

    // The file the connection opens. Changing it does not touch an open connection.
    const std::filesystem::path& connectionString() const { return cadena_; }
    void setConnectionString(std::filesystem::path file) { cadena_ = std::move(file); }
    // The database password used by open(); it is kept only to open the file and never shown.
    void setPassword(std::string_view password) { clave_ = std::string(password); }

    // Opens the connection string's file with the password set. The file is opened first and
    // only then replaces a connection that was open, so a failed open leaves the previous
    // connection as it was. Throws DbError (FileNotFound, InvalidPassword, Damaged ...).
    void open(bool readOnly = false);
    // Sets connection string and password, then opens.
    void openWith(const std::filesystem::path& file, std::string_view password, bool readOnly = false);
    void close();
    bool isOpen() const { return db_ && db_->isOpen(); }

    // The open database. Throws DbError(jet::General) when the connection is closed.
    vorlan::db::Database& database();

private:
    friend class Recordset;
    friend class clsConexionADO;
    std::filesystem::path cadena_;
    std::string clave_;
    // Shared only so that a recordset can tell that its connection was closed under it.
    std::shared_ptr<vorlan::db::Database> db_;
};

// A forward-only set of rows: open on its first row, or at its end when the query gave none.
class Recordset {
public:
    Recordset() = default;
    Recordset(Recordset&&) noexcept = default;
    Recordset& operator=(Recordset&&) noexcept = default;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // Prepares and runs the query, positioned on its first row. Throws DbError. A recordset
    // opened on a connection fails (DbError) instead of reading once the connection is closed;
    // one opened on a Database must not outlive it.
    void open(ConexionADO& cn, std::string_view sql, const std::vector<vorlan::db::Value>& params = {});
    void open(vorlan::db::Database& db, std::string_view sql, const std::vector<vorlan::db::Value>& params = {});
    void close();
    bool isOpen() const { return open_; }
    bool eof() const { return !open_ || eof_; }
    // Before the first row: a forward-only set is there only when the query gave no rows at
    // all (then eof() is true as well). Reading to the end sets eof() but not bof().
    bool bof() const { return !open_ || sinFilas_; }
    // Moves to the next row; false when the end is reached. Throws DbError.
    bool moveNext();

    int fieldCount() const;
    std::string fieldName(int i) const;
    bool hasField(std::string_view name) const;
    // The field of the current row. Throws DbError(jet::ItemNotFound) for an unknown field and
    // DbError(jet::General) at the end of the rows.
    vorlan::db::Value field(std::string_view name) const;
    vorlan::db::Value field(int i) const;
    vorlan::db::Value operator[](std::string_view name) const { return field(name); }
    vorlan::db::Currency currency(std::string_view name) const;   // a sum read as ten-thousandths

    const vorlan::db::Statement& statement() const { return st_; }

private:
    void requireRow() const;
    void requireConnection() const;
    std::weak_ptr<vorlan::db::Database> conexion_;
    bool seguido_ = false;   // opened on a connection: conexion_ tells whether it is still open
    vorlan::db::Statement st_;
    bool open_ = false;
    bool eof_ = true;
    bool sinFilas_ = true;
};

} // namespace vorlan::common
