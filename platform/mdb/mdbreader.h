#pragma once
// Read-only access to Jet ".mdb" files (Jet 3 and Jet 4) of earlier program versions, over
// mdbtools' libmdb. The conversions read earlier company databases through this layer; nothing
// here writes a Jet file.
//
// Values come back as vorlan::db::Value: text and memo as UTF-8 text, Byte/Integer/Long as
// integers, Currency exact (ten-thousandths), Single/Double/Numeric as doubles, Date/Time as
// vorlan::db::Date, Yes/No as booleans, a field without value as null. OLE and binary fields
// read as null (no model table of the system keeps them).
//
// A database password of a Jet 3/4 file is not checked: libmdb reads such files without it.
// Table and field names are handed out as the file holds them; callers check them
// (vorlan::db::isValidName, known model names) before they reach SQL.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "db/error.h"
#include "db/value.h"

namespace vorlan::mdb {

// Jet column types, numbered as the file format (the same numbers as vorlan::db::FieldType
// where the two agree).
enum class JetType {
    Boolean = 1, Byte = 2, Integer = 3, Long = 4, Currency = 5, Single = 6, Double = 7, Date = 8,
    Binary = 9, Text = 10, Ole = 11, Memo = 12, ReplicationId = 15, Numeric = 16, Complex = 18
};

struct Column {
    std::string name;
    JetType type = JetType::Text;
    int size = 0;          // characters for text; bytes of the stored value otherwise
};

enum class JetVersion { Jet3, Jet4, Other };

class Table;

// An open Jet file. Move-only; the file is closed when the object goes.
class File {
public:
    // Opens a file read-only. Throws vorlan::db::DbError: jet::FileNotFound when there is no
    // such file, jet::Unrecognized when it is not a Jet database libmdb can read.
    static File open(const std::filesystem::path& file);

    File(File&&) noexcept;
    File& operator=(File&&) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    const std::filesystem::path& path() const { return path_; }
    JetVersion version() const;

    // User tables in the order of the file's catalogue; with system tables ("MSys...") when asked.
    std::vector<std::string> tableNames(bool withSystemTables = false) const;
    bool hasTable(const std::string& name) const;   // case-insensitive, as the engine
    // Throws DbError(jet::TableNotFound) when there is no such table.
    Table table(const std::string& name) const;

private:
    struct Impl;
    explicit File(std::unique_ptr<Impl> impl, std::filesystem::path path);
    std::unique_ptr<Impl> impl_;
    std::filesystem::path path_;
};

// One table of an open file, read front to back. Keep the File alive while the Table lives.
class Table {
public:
    Table(Table&&) noexcept;
    Table& operator=(Table&&) noexcept;
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;
    ~Table();

    const std::string& name() const { return name_; }
    const std::vector<Column>& columns() const { return columns_; }
    int columnIndex(const std::string& name) const;   // case-insensitive; -1 when absent
    std::int64_t rowCount() const;                    // as the table definition records it

    // Moves to the next row (the first on the first call); false at the end.
    bool next();
    void rewind();
    // The value of column i of the current row.
    const vorlan::db::Value& value(std::size_t i) const { return row_.at(i); }
    const std::vector<vorlan::db::Value>& row() const { return row_; }

private:
    friend class File;
    struct Impl;
    Table(std::unique_ptr<Impl> impl, std::string name, std::vector<Column> columns);
    void readRow();
    std::unique_ptr<Impl> impl_;
    std::string name_;
    std::vector<Column> columns_;
    std::vector<vorlan::db::Value> row_;
};

} // namespace vorlan::mdb
