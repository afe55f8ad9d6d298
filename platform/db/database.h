#pragma once
// The database layer: SQLite files with the behaviour the system expects of its engine.
//
// Conventions kept by every table created here:
// - text columns are declared TEXT(n) or LONGTEXT with the collation JET (case-insensitive,
//   blind to trailing blanks), so keys, indexes, '=' and ORDER BY agree;
// - amounts are INTEGER ten-thousandths, declared CURRENCY; dates are ISO text, declared
//   DATETIME; booleans are 1/0, declared BOOLEAN;
// - a counter is the table's INTEGER PRIMARY KEY AUTOINCREMENT (further counters of one table,
//   declared COUNTER, are numbered by a trigger);
// - an index named N of table T is stored as "T:N" ("T:N:primary" for the primary index).
// Sums of CURRENCY columns come back as integers of ten-thousandths: read them with
// Statement::columnCurrency or Currency::fromRaw. A sum beyond the 64-bit range is an error
// (jet::Overflow); a balance cell is added to with the SQL function SumaImporte(cell, amount),
// never with +, which would store an overflowed sum as a REAL.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "error.h"
#include "value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vorlan::db {

// Field types, numbered as the original engine's.
enum class FieldType {
    Boolean = 1, Byte = 2, Integer = 3, Long = 4, Currency = 5, Single = 6, Double = 7, Date = 8,
    Text = 10, Memo = 12, Numeric = 19
};
bool isNumericGroup(FieldType t);   // Byte, Long, Currency, Double, Numeric

struct FieldDef {
    std::string name;
    FieldType type = FieldType::Text;
    int size = 0;                          // characters for text; the engine's sizes otherwise
    bool counter = false;
    bool required = false;
    bool allowZeroLength = true;
    std::optional<std::string> defaultValue;   // an SQL literal: 0, '', '1980-01-01'
};

struct IndexField {
    std::string name;
    bool descending = false;
};

struct IndexDef {
    std::string name;
    std::vector<IndexField> fields;
    bool unique = false;
    bool primary = false;
};

struct TableDef {
    std::string name;
    std::vector<FieldDef> fields;
    std::vector<IndexDef> indexes;
    const FieldDef* field(std::string_view name) const;   // case-insensitive
};

// The two indexes are on the same columns (names blind to case), in the same order and directions.
bool sameIndexColumns(const IndexDef& a, const IndexDef& b);

// Quotes an identifier for SQL text. Names that come from data must pass isValidName first.
std::string quoteName(std::string_view name);
// A table, field or index name as the system makes them: letters, digits, '_', '$', blank,
// and Latin letters with accents; no quote, bracket, dot or control character; 1 to 64 long.
bool isValidName(std::string_view name);

class Database;

class Statement {
public:
    Statement() = default;
    Statement(Database& db, std::string_view sql);
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    Statement& bind(int index1, const Value& v);          // 1-based
    Statement& bindText(int index1, std::string_view text);   // a text, copied by the engine
    // A text the engine reads where it is, without a copy: for writing many rows from texts
    // held elsewhere. The text must stay unchanged and in place until the statement has run and
    // been reset, or the parameter is bound again.
    Statement& bindTextInPlace(int index1, std::string_view text);
    Statement& bindAll(std::initializer_list<Value> values);
    Statement& bindAll(const std::vector<Value>& values);
    // As bindAll, the texts read where the values hold them (as bindTextInPlace): the values must
    // stay unchanged and in place until the statement has run and been reset.
    Statement& bindAllInPlace(const std::vector<Value>& values);
    // Advances to the next row; false at the end. Throws DbError.
    bool step();
    // Runs a statement that returns no rows; returns the number of changed rows.
    std::int64_t run();
    void reset();      // ready to run again; bindings are kept

    int columnCount() const;
    std::string columnName(int i) const;
    // The declared type of a result column that is a table column ("CURRENCY", "TEXT"...);
    // empty for an expression.
    std::string columnDeclType(int i) const;
    int columnIndex(std::string_view name) const;        // case-insensitive; -1 when absent
    Value column(int i) const;                          // typed by the declared type
    Value column(std::string_view name) const;          // throws DbError(ItemNotFound) when absent
    Value operator[](std::string_view name) const { return column(name); }
    bool isNull(int i) const;
    std::int64_t columnInt(int i) const;
    double columnDouble(int i) const;
    std::string columnText(int i) const;
    // A text column's bytes without a copy, empty for NULL: valid until the statement steps,
    // resets or reads the column in another type.
    std::string_view columnView(int i) const;
    // The same, or nullopt for NULL: one call where isNull and columnView make two.
    std::optional<std::string_view> columnViewOrNull(int i) const;
    // The integer read as ten-thousandths; NULL reads as 0. Any other type (a REAL, a text)
    // throws DbError(jet::General).
    Currency columnCurrency(int i) const;
    const std::string& sql() const { return sql_; }

private:
    friend class Database;
    friend class RowReader;
    friend class FilasLeidas;
    // How column() types a value, by its column's declared type.
    enum DeclaredKind : int { OtherKind, CurrencyKind, BooleanKind, DateKind };
    DeclaredKind declaredKind(int i) const;
    Value column(int i, DeclaredKind kind) const;
    void fail(int rc) const;
    Database* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    std::string sql_;
};

// Reads the rows of one run of a statement, each value typed as Statement::column types it,
// with the columns' declared types looked up once for the run instead of once per value: for
// reading many rows. One reader per run (after a reset, a new reader).
class RowReader {
public:
    explicit RowReader(const Statement& st) : st_(st) {}
    // Appends the current row's values in column order (after a step that returned true).
    void appendTo(std::vector<Value>& row);
    // Binds the current row's values to the parameters 1 to N of `into`, in column order, each
    // as into.bind(k, value) binds it; a value its declared type leaves as stored (a text, a
    // number) goes across without being made a Value, a text without a copy: for copying many
    // rows. Those texts are read where this statement holds them, so `into` runs before this
    // statement steps or resets again (or its parameters are bound anew before it next runs).
    void bindTo(Statement& into);

private:
    void leerTipos();
    const Statement& st_;
    std::vector<Statement::DeclaredKind> kinds_;
};

class Transaction;
class ReadTransaction;

class Database {
public:
    struct Options {
        std::string password;       // checked against the file's stored verifier
        bool readOnly = false;
        bool exclusive = false;     // fails with the exclusive condition when others use the file
        int busyTimeoutMs = 1500;   // then the lock conflict goes to the caller
        int cacheMB = 64;
    };

    Database() = default;
    Database(Database&&) noexcept;
    Database& operator=(Database&&) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    // Opens an existing file. Throws DbError: FileNotFound, Unrecognized (not a database),
    // Damaged, InvalidPassword, Exclusive, Locked.
    static Database open(const std::filesystem::path& file, const Options& options);
    static Database open(const std::filesystem::path& file, std::string_view password = {});
    // Creates a new file (ExistingDatabase when it exists), with a password when one is given.
    static Database create(const std::filesystem::path& file, std::string_view password = {});
    // Creates a scratch file (ExistingDatabase when it exists): a work database whose contents
    // are rebuilt whenever they are needed. It is marked as such, and every connection that opens
    // or attaches it commits without syncing it to disk, so a work table costs no disk flush.
    static Database createScratch(const std::filesystem::path& file);
    // True when the database (or an attached one) was made by createScratch.
    bool isScratch(std::string_view schema = "main");
    // A database in memory, for work that needs no file.
    static Database memory();

    bool isOpen() const { return db_ != nullptr; }
    void close();
    const std::filesystem::path& path() const { return path_; }   // the full file name
    sqlite3* handle() const { return db_; }

    Statement prepare(std::string_view sql) { return Statement(*this, sql); }
    // A prepared statement kept for reuse across calls (reset, bindings cleared).
    Statement& cached(std::string_view sql);
    std::int64_t execute(std::string_view sql, std::initializer_list<Value> params = {});
    std::int64_t execute(std::string_view sql, const std::vector<Value>& params);
    // Runs several statements without parameters (schema scripts).
    void executeScript(std::string_view sql);
    // The first field of the first row; nullopt when there is no row.
    std::optional<Value> scalar(std::string_view sql, std::initializer_list<Value> params = {});
    std::int64_t lastInsertId() const;

    // Transactions nest: the outermost begins a write transaction, inner ones are savepoints.
    Transaction transaction();
    // A write transaction that takes the write lock at its first write instead of at its start:
    // for a step that first reads whether it has anything to write. When it writes nothing it
    // holds no lock another workstation's writer waits for, and ends leaving the file as it was.
    // A first write that meets another writer fails at once with the lock conflict (the step is
    // run again whole). Inside a transaction already open it is a savepoint, as transaction().
    Transaction transactionOnFirstWrite();
    bool inTransaction() const { return depth_ > 0; }
    // A read transaction: the reads made while it lives see one state of the file under one
    // shared lock, where each statement on its own takes the lock, checks the file and lets it
    // go again. For many small reads in a row. Inside a transaction already open it adds nothing.
    ReadTransaction readTransaction();

    // Attaches another file under an alias ([path].table of the original's SQL).
    void attach(const std::filesystem::path& file, std::string_view alias, std::string_view password = {});
    void detach(std::string_view alias);

    // Table definitions. schema is "main" or an attached alias.
    std::vector<std::string> tableNames(std::string_view schema = "main");
    bool hasTable(std::string_view name, std::string_view schema = "main");   // case-insensitive
    // TableNotFound. Kept per connection while the schema's version stays: a schema change by
    // any connection, a rollback, an attach or a detach reads it again.
    TableDef tableDef(std::string_view name, std::string_view schema = "main");
    void createTable(const TableDef& def, std::string_view schema = "main");     // TableExists
    void dropTable(std::string_view name, std::string_view schema = "main");
    void renameTable(std::string_view from, std::string_view to, std::string_view schema = "main");
    void createIndex(std::string_view table, const IndexDef& index, std::string_view schema = "main");
    void dropIndex(std::string_view table, const IndexDef& index, std::string_view schema = "main");
    // The indexes of a table that add no access path: one on the row key alone (the table's
    // INTEGER PRIMARY KEY), and a non-unique one whose columns are the leading columns of
    // another index (of a longer one, or the later of two alike).
    std::vector<IndexDef> redundantIndexes(std::string_view table, std::string_view schema = "main");
    // Appends a column to an existing table, declared as createTable declares it (type, size,
    // collation, NOT NULL, default); the rows already there read the default. A counter, or a
    // required column without a default, cannot be added to a table that has rows and is
    // refused (jet::General); so is a name the table already has (jet::FieldExists).
    void addColumn(std::string_view table, const FieldDef& field, std::string_view schema = "main");

    // Maintenance.
    std::string integrityCheck();                       // "ok" when sound
    void compactInto(const std::filesystem::path& target);   // VACUUM INTO a new file
    void setPassword(std::string_view password);        // empty removes it
    void setCacheSizeMB(int megabytes);
    std::int64_t memoryUsed() const;                    // bytes of this connection's caches

    // Recovers what can be read of a damaged file into a new file at target. Returns the
    // number of rows that could not be read.
    static std::int64_t salvage(const std::filesystem::path& damaged, const std::filesystem::path& target);

    [[noreturn]] void fail(int rc, std::string_view context = {}) const;

private:
    friend class Transaction;
    friend class ReadTransaction;
    friend class Statement;
    void configure(const Options& options);
    void checkPassword(std::string_view schema, std::string_view password);
    // A scratch database commits without syncing (see createScratch).
    void unsyncedWhenScratch(std::string_view schema);
    TableDef readTableDef(std::string_view name, std::string_view schema);
    std::int64_t schemaVersion(std::string_view schema);
    void forgetRolledBackDefs();
    struct KeptDef {
        std::string schema;
        std::int64_t version;
        TableDef def;
    };
    sqlite3* db_ = nullptr;
    std::filesystem::path path_;
    int depth_ = 0;
    int savepointSeq_ = 0;
    std::unordered_map<std::string, std::unique_ptr<Statement>> cache_;
    std::unordered_map<std::string, KeptDef> defs_;
};

// RAII transaction: rolls back unless committed.
class Transaction {
public:
    explicit Transaction(Database& db, bool lockOnFirstWrite = false);
    Transaction(Transaction&&) noexcept;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    Transaction& operator=(Transaction&&) = delete;
    ~Transaction();
    void commit();
    void rollback();
private:
    Database* db_;
    std::string savepoint_;   // empty for the outermost
    bool done_ = false;
};

// RAII read transaction (Database::readTransaction). Ended when it goes out of scope. No write
// transaction can begin on the connection while it lives (DbError); the connection's other
// writes are not meant to run inside it.
class ReadTransaction {
public:
    explicit ReadTransaction(Database& db);
    ReadTransaction(ReadTransaction&&) noexcept;
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;
    ReadTransaction& operator=(ReadTransaction&&) = delete;
    ~ReadTransaction();

private:
    Database* db_;
    bool began_ = false;
};

// Registers the collation and the expression functions on a connection (done by open).
void registerFunctions(sqlite3* db);

} // namespace vorlan::db
