/*
 * Wraps one SQLite connection: typed binding and reading of values, table definitions read and
 * changed, and nested transactions. A Statement is prepared against a Database and reports its
 * failures through Database::fail, which turns engine codes into a DbError. Field types travel as
 * declared type text: declaredType writes it, parseDeclaredType reads it back, and declaredKind
 * uses it to type result columns. The connection keeps prepared statements and table definitions
 * for reuse; a definition holds only while its schema version stands, and a rollback discards
 * those read under a version that is gone. Transactions share a depth counter, so the outermost
 * one begins and commits while inner ones are savepoints.
 */
#include "database.h"
#include "mensajes.h"

#include <sodium.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <system_error>

#include "sums.h"
#include "text.h"

namespace vorlan::db {
namespace {

constexpr const char* GateTable = "vorlan_gate";   // salted verifier of the file's password

std::string upperAscii(std::string_view s) {
    std::string r(s);
    // The cast is needed because toupper is undefined for negative values, which the bytes of
    // accented letters are where char is signed.
    for (auto& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

// Ends in the dot, so callers append an object name directly. Empty and "main" mean the same
// schema; another name is validated before it goes into SQL text.
std::string schemaPrefix(std::string_view schema) {
    if (schema.empty() || schema == "main") return quoteName("main") + ".";
    if (!isValidName(schema)) throw DbError(jet::General, "Nombre de base adjunta no válido: " + std::string(schema));
    return quoteName(schema) + ".";
}

// Only the counter chosen as row key becomes INTEGER PRIMARY KEY; any other is declared COUNTER
// and filled by a trigger. COLLATE JET names a collation SQLite does not have built in, so a
// connection must have it registered before it compares such columns.
std::string declaredType(const FieldDef& f, bool rowidCounter) {
    if (rowidCounter) return "INTEGER PRIMARY KEY AUTOINCREMENT";
    if (f.counter) return "COUNTER";
    switch (f.type) {
    case FieldType::Boolean: return "BOOLEAN";
    case FieldType::Byte: return "BYTE";
    case FieldType::Integer: return "SHORT";
    case FieldType::Long: return "LONG";
    case FieldType::Currency: return "CURRENCY";
    case FieldType::Single: return "SINGLE";
    case FieldType::Double: return "DOUBLE";
    case FieldType::Date: return "DATETIME";
    // A size of 50 gives TEXT(50) COLLATE JET; zero or less gives TEXT(255).
    case FieldType::Text: return "TEXT(" + std::to_string(f.size > 0 ? f.size : 255) + ") COLLATE JET";
    case FieldType::Memo: return "LONGTEXT COLLATE JET";
    case FieldType::Numeric: return "DECIMAL";
    }
    return "TEXT COLLATE JET";
}

// Reverse of declaredType, which also takes common synonyms such as INT or MONEY. "text (50)" is
// uppercased, cut at the parenthesis to "TEXT ", trimmed to "TEXT", and falls to the last branch
// with size 50.
void parseDeclaredType(std::string decl, bool pk, FieldDef& f) {
    decl = upperAscii(decl);
    auto paren = decl.find('(');
    std::string base = decl.substr(0, paren);
    while (!base.empty() && base.back() == ' ') base.pop_back();
    int size = 0;
    // atoi stops at the first character that is not a digit, so the closing parenthesis does no
    // harm. Only the text branch uses the size.
    if (paren != std::string::npos) size = std::atoi(decl.c_str() + paren + 1);
    f.size = 0;
    // Must stay ahead of the LONG branch, which also accepts INTEGER and would lose the counter
    // flag.
    if (base == "INTEGER" && pk) { f.type = FieldType::Long; f.counter = true; f.size = 4; }
    else if (base == "COUNTER") { f.type = FieldType::Long; f.counter = true; f.size = 4; }
    else if (base == "BOOLEAN" || base == "BIT") { f.type = FieldType::Boolean; f.size = 1; }
    else if (base == "BYTE") { f.type = FieldType::Byte; f.size = 1; }
    else if (base == "SHORT" || base == "SMALLINT") { f.type = FieldType::Integer; f.size = 2; }
    else if (base == "LONG" || base == "INTEGER" || base == "INT") { f.type = FieldType::Long; f.size = 4; }
    else if (base == "CURRENCY" || base == "MONEY") { f.type = FieldType::Currency; f.size = 8; }
    else if (base == "SINGLE") { f.type = FieldType::Single; f.size = 4; }
    else if (base == "DOUBLE" || base == "REAL" || base == "FLOAT") { f.type = FieldType::Double; f.size = 8; }
    else if (base == "DATETIME" || base == "DATE") { f.type = FieldType::Date; f.size = 8; }
    else if (base == "LONGTEXT" || base == "MEMO") { f.type = FieldType::Memo; }
    else if (base == "DECIMAL" || base == "NUMERIC") { f.type = FieldType::Numeric; f.size = 16; }
    else { f.type = FieldType::Text; f.size = size > 0 ? size : 255; }
}

// Index names are shared by a whole SQLite schema, so the table's name goes in front to let two
// tables each have an index of the same name. Index PK of table Clientes is stored as
// "Clientes:PK:primary" when primary, "Clientes:PK" when not; readTableDef takes both additions
// off again.
std::string indexStorageName(std::string_view table, const IndexDef& ix) {
    std::string n = std::string(table) + ":" + ix.name;
    if (ix.primary) n += ":primary";
    return n;
}

// Triggers also share one set of names per schema, hence the table and the field in the name.
std::string counterTriggerName(std::string_view table, std::string_view field) {
    return std::string(table) + ":counter:" + std::string(field);
}

// Fills a counter that is not the row key. The new row is already in the table when the trigger
// runs, but MAX skips its NULL: with 1, 2 and 7 stored it gets 8, and in an empty table COALESCE
// gives 0 + 1 = 1. A value given in the INSERT is kept. Names inside the body carry no schema
// because SQLite forbids it there.
std::string counterTriggerSql(std::string_view schema, std::string_view table, std::string_view field) {
    const std::string t = quoteName(table), c = quoteName(field);
    return "CREATE TRIGGER " + schemaPrefix(schema) + quoteName(counterTriggerName(table, field)) + " AFTER INSERT ON " + t +
           " FOR EACH ROW WHEN NEW." + c + " IS NULL BEGIN UPDATE " + t + " SET " + c + " = (SELECT COALESCE(MAX(" + c +
           "), 0) + 1 FROM " + t + ") WHERE rowid = NEW.rowid; END";
}

// The schema goes before the index name only; SQLite's syntax takes the table unqualified and
// looks for it in that same schema. A primary index is an ordinary UNIQUE index, not the key of
// the table.
std::string indexSql(std::string_view schema, std::string_view table, const IndexDef& ix) {
    std::string sql = std::string("CREATE ") + (ix.unique || ix.primary ? "UNIQUE " : "") + "INDEX " + schemaPrefix(schema) +
                      quoteName(indexStorageName(table, ix)) + " ON " + quoteName(table) + " (";
    for (std::size_t i = 0; i < ix.fields.size(); ++i) {
        if (i) sql += ", ";
        sql += quoteName(ix.fields[i].name);
        if (ix.fields[i].descending) sql += " DESC";
    }
    return sql + ")";
}

// Returning 0 tells SQLite not to retry, so a lock held elsewhere is reported at once. Used while
// open asks for exclusive access.
int busyHandler(void*, int) { return 0; }

} // namespace

bool isNumericGroup(FieldType t) {
    return t == FieldType::Byte || t == FieldType::Long || t == FieldType::Currency || t == FieldType::Double ||
           t == FieldType::Numeric;
}

// The pointer leads into the fields vector, so it is good only while the definition lives and its
// fields are not changed. Returns null when no name matches.
const FieldDef* TableDef::field(std::string_view n) const {
    for (const auto& f : fields)
        if (text::equalsNoCase(f.name, n)) return &f;
    return nullptr;
}

// Doubles inner quotes as SQL requires: a"b becomes "a""b".
std::string quoteName(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// Checked byte by byte, so the bytes of non-ASCII UTF-8 letters, all above 0x7F, are accepted.
// Control characters, quotes, brackets, dots and semicolons are refused, as is a leading space.
bool isValidName(std::string_view name) {
    if (name.empty() || text::length(name) > 64) return false;
    for (unsigned char c : name) {
        if (c < 0x20 || c == '"' || c == '\'' || c == '`' || c == '[' || c == ']' || c == '.' || c == ';' || c == 0x7F)
            return false;
    }
    return name.front() != ' ';
}

// ---------------------------------------------------------------- Statement

Statement::Statement(Database& db, std::string_view sql) : db_(&db), sql_(sql) {
    if (!db.handle()) throw DbError(jet::General, "La base de datos no está abierta.");
    // The null tail pointer means that only the first statement in the text is compiled; texts
    // with several statements go through executeScript.
    int rc = sqlite3_prepare_v2(db.handle(), sql_.data(), static_cast<int>(sql_.size()), &stmt_, nullptr);
    // The destructor does not run after a throw here, but SQLite leaves the handle null when
    // preparing fails, so nothing is left to finalize.
    if (rc != SQLITE_OK) db.fail(rc, sql_);
}

// The source is left with a null handle, which sqlite3_finalize ignores, so the statement is
// finalized once.
Statement::Statement(Statement&& o) noexcept : db_(o.db_), stmt_(o.stmt_), sql_(std::move(o.sql_)) { o.stmt_ = nullptr; }

Statement& Statement::operator=(Statement&& o) noexcept {
    if (this != &o) {
        // The statement held so far is finalized before its handle is overwritten, or it would
        // leak.
        sqlite3_finalize(stmt_);
        db_ = o.db_; stmt_ = o.stmt_; sql_ = std::move(o.sql_);
        o.stmt_ = nullptr;
    }
    return *this;
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

// Always ends in a DbError, since Database::fail throws.
void Statement::fail(int rc) const { db_->fail(rc, sql_); }

// Parameters count from 1. Empty, null and missing values all become NULL. Money is bound as its
// raw count, so 12.50 is stored as the integer 125000, and a date as its ISO text, the forms
// column() reads back.
Statement& Statement::bind(int i, const Value& v) {
    int rc = SQLITE_OK;
    switch (v.kind()) {
    case Value::Kind::Empty: case Value::Kind::Null: case Value::Kind::Missing: rc = sqlite3_bind_null(stmt_, i); break;
    case Value::Kind::Boolean: rc = sqlite3_bind_int(stmt_, i, v.toBool() ? 1 : 0); break;
    case Value::Kind::Integer: rc = sqlite3_bind_int64(stmt_, i, v.toInt()); break;
    case Value::Kind::Currency: rc = sqlite3_bind_int64(stmt_, i, v.toCurrency().raw()); break;
    case Value::Kind::Double: rc = sqlite3_bind_double(stmt_, i, v.toDouble()); break;
    case Value::Kind::Date: {
        std::string s = v.toDate().iso();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, because s is gone at the end of this case.
        rc = sqlite3_bind_text(stmt_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        break;
    }
    case Value::Kind::Text: {
        const std::string& s = v.textRef();
        rc = sqlite3_bind_text(stmt_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        break;
    }
    }
    if (rc != SQLITE_OK) fail(rc);
    return *this;
}

// A text's bytes for the engine: an empty view may hold no address, which the engine would take
// for NULL, so it binds the empty text instead.
namespace {
const char* bytesDeTexto(std::string_view text) { return text.data() ? text.data() : ""; }
} // namespace

// SQLite takes its own copy, so the caller may change or free the text as soon as this returns.
Statement& Statement::bindText(int i, std::string_view text) {
    const int rc = sqlite3_bind_text(stmt_, i, bytesDeTexto(text), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) fail(rc);
    return *this;
}

// No copy is made: the bytes must stay in place and unchanged until the parameter is bound again,
// the bindings are cleared or the statement is finalized. A reset alone does not drop the binding.
Statement& Statement::bindTextInPlace(int i, std::string_view text) {
    const int rc = sqlite3_bind_text(stmt_, i, bytesDeTexto(text), static_cast<int>(text.size()), SQLITE_STATIC);
    if (rc != SQLITE_OK) fail(rc);
    return *this;
}

// The first value goes to ?1. With fewer values than parameters the rest keep their earlier
// binding, or NULL if they had none; one value too many makes SQLite report a range error, which
// throws.
Statement& Statement::bindAll(std::initializer_list<Value> values) {
    int i = 1;
    for (const auto& v : values) bind(i++, v);
    return *this;
}

Statement& Statement::bindAll(const std::vector<Value>& values) {
    int i = 1;
    for (const auto& v : values) bind(i++, v);
    return *this;
}

// Spares the copy of long texts, so the vector must outlive the run and not change meanwhile.
// Values of other kinds go through bind, which leaves no pointer to the vector behind.
Statement& Statement::bindAllInPlace(const std::vector<Value>& values) {
    int i = 1;
    for (const auto& v : values) {
        if (v.isText()) bindTextInPlace(i, v.textRef());
        else bind(i, v);
        ++i;
    }
    return *this;
}

// True when a row is ready, false at the end; everything else throws, a busy database included.
bool Statement::step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Ends the failed run before the throw, so the statement gives up its locks and can be run
    // again. The code is already kept in rc.
    sqlite3_reset(stmt_);
    fail(rc);
    return false;
}

// Runs to the end and discards any rows. SQLite counts only rows changed directly by INSERT,
// UPDATE or DELETE, not those changed by triggers; after a statement such as CREATE TABLE the
// number is still that of the last such change on the connection.
std::int64_t Statement::run() {
    while (step()) {}
    std::int64_t n = sqlite3_changes64(db_->handle());
    sqlite3_reset(stmt_);
    return n;
}

// The bindings stay, so a second run uses the same values unless they are bound again.
void Statement::reset() { sqlite3_reset(stmt_); }

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }

std::string Statement::columnName(int i) const {
    const char* n = sqlite3_column_name(stmt_, i);
    return n ? n : "";
}

// Empty for an expression, since SQLite gives a declared type only to a result that comes straight
// from a table column.
std::string Statement::columnDeclType(int i) const {
    const char* t = sqlite3_column_decltype(stmt_, i);
    return t ? t : "";
}

// Takes the leftmost match when a join yields the same name twice; -1 when there is none.
int Statement::columnIndex(std::string_view name) const {
    int n = columnCount();
    for (int i = 0; i < n; ++i) {
        const char* c = sqlite3_column_name(stmt_, i);
        if (c && text::equalsNoCase(c, name)) return i;
    }
    return -1;
}

bool Statement::isNull(int i) const { return sqlite3_column_type(stmt_, i) == SQLITE_NULL; }
// SQLite converts here instead of failing: NULL reads as 0, so ask isNull first where the
// difference matters.
std::int64_t Statement::columnInt(int i) const { return sqlite3_column_int64(stmt_, i); }
double Statement::columnDouble(int i) const { return sqlite3_column_double(stmt_, i); }

// The length comes from sqlite3_column_bytes, so a text with zero bytes inside is kept whole. It
// is asked after the text, because the conversion to UTF-8 can change it.
std::string Statement::columnText(int i) const {
    const unsigned char* t = sqlite3_column_text(stmt_, i);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(stmt_, i))) : std::string();
}

// The view points into SQLite's own buffer and dies at the next step, reset or finalize. NULL and
// empty text look alike here; columnViewOrNull tells them apart.
std::string_view Statement::columnView(int i) const {
    const unsigned char* t = sqlite3_column_text(stmt_, i);
    return t ? std::string_view(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(stmt_, i)))
             : std::string_view();
}

std::optional<std::string_view> Statement::columnViewOrNull(int i) const {
    const unsigned char* t = sqlite3_column_text(stmt_, i);
    if (!t) {
        // No text is NULL, unless the engine ran out of memory converting a value.
        if (sqlite3_column_type(stmt_, i) != SQLITE_NULL) fail(SQLITE_NOMEM);
        return std::nullopt;
    }
    return std::string_view(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(stmt_, i)));
}

// The stored integer is the raw count, so 125000 reads as 12.5. NULL reads as zero; column() tests
// for NULL first and so keeps the difference.
Currency Statement::columnCurrency(int i) const {
    switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_NULL: return Currency();
    case SQLITE_INTEGER: return Currency::fromRaw(sqlite3_column_int64(stmt_, i));
    // A REAL is what an overflowed integer sum becomes, a text was never an amount: both are
    // errors, never a value.
    default: throw DbError(jet::General, std::string(NoEsImporte) + " (" + columnName(i) + ")");
    }
}

// How column() types a result column, by its declared type.

Statement::DeclaredKind Statement::declaredKind(int i) const {
    // Compared in place: column() asks this for every value it reads.
    const char* decl = sqlite3_column_decltype(stmt_, i);
    // Expressions have no declared type. The SUM of a money column therefore reaches column() as a
    // plain integer of ten-thousandths, and a caller who wants an amount must use columnCurrency.
    if (!decl) return OtherKind;
    if (sqlite3_stricmp(decl, "CURRENCY") == 0) return CurrencyKind;
    if (sqlite3_stricmp(decl, "BOOLEAN") == 0) return BooleanKind;
    if (sqlite3_stricmp(decl, "DATETIME") == 0) return DateKind;
    return OtherKind;
}

// The declared kind decides first, the storage class of the value second.
Value Statement::column(int i, DeclaredKind kind) const {
    int type = sqlite3_column_type(stmt_, i);
    // Must precede the currency test, because columnCurrency would turn a NULL into zero.
    if (type == SQLITE_NULL) return Value::null();
    if (kind == CurrencyKind) return Value(columnCurrency(i));
    if (kind == BooleanKind) return Value(sqlite3_column_int64(stmt_, i) != 0);
    if (kind == DateKind && type == SQLITE_TEXT) {
        // A text that is not a date falls through and is returned as text instead of failing the
        // read.
        if (auto date = Date::parse(columnView(i))) return Value(*date);
    }
    switch (type) {
    case SQLITE_INTEGER: return Value(static_cast<long long>(sqlite3_column_int64(stmt_, i)));
    case SQLITE_FLOAT: return Value(sqlite3_column_double(stmt_, i));
    // Covers texts and blobs alike; a blob comes out as a text of its bytes.
    default: return Value(columnText(i));
    }
}

// Looks the declared type up on each call. RowReader looks it up once for all rows of a run.
Value Statement::column(int i) const { return column(i, declaredKind(i)); }

void RowReader::leerTipos() {
    // The declared types are looked up at the first row, once the statement is prepared for
    // this run (a changed schema prepares it again at its first step).
    if (!kinds_.empty()) return;
    const int n = st_.columnCount();
    for (int i = 0; i < n; ++i) kinds_.push_back(st_.declaredKind(i));
}

// Adds to the end of the row without clearing it, so a caller who reuses the vector empties it
// first.
void RowReader::appendTo(std::vector<Value>& row) {
    leerTipos();
    for (std::size_t i = 0; i < kinds_.size(); ++i) row.push_back(st_.column(static_cast<int>(i), kinds_[i]));
}

// Copies the current row into another statement's parameters, result column 0 to ?1 and so on, so
// both must list their columns in the same order. Texts may be bound in place: run the target
// before this statement steps again.
void RowReader::bindTo(Statement& into) {
    leerTipos();
    for (std::size_t i = 0; i < kinds_.size(); ++i) {
        const int c = static_cast<int>(i);
        if (kinds_[i] == Statement::OtherKind) {
            // column() keeps an integer, a real, a text or NULL of such a column as it is; a
            // blob it reads as a text.
            sqlite3_value* v = sqlite3_column_value(st_.stmt_, c);
            // Read before the text is fetched, since a conversion could change the type reported.
            const int tipo = sqlite3_value_type(v);
            if (tipo == SQLITE_TEXT) {
                // Bound where this statement holds it, without a copy.
                const auto* texto = reinterpret_cast<const char*>(sqlite3_column_text(st_.stmt_, c));
                const int bytes = sqlite3_column_bytes(st_.stmt_, c);
                // SQLITE_STATIC leaves the bytes in this statement's row buffer, which the next
                // step or reset invalidates.
                if (const int rc = sqlite3_bind_text(into.stmt_, c + 1, texto, bytes, SQLITE_STATIC); rc != SQLITE_OK)
                    into.fail(rc);
                continue;
            }
            if (tipo != SQLITE_BLOB) {
                // Passes the value on with its storage class, so integers, reals and NULL arrive
                // unchanged.
                if (const int rc = sqlite3_bind_value(into.stmt_, c + 1, v); rc != SQLITE_OK) into.fail(rc);
                continue;
            }
        }
        // Money, booleans, dates and blobs take the checked way through column(): a REAL in a
        // money column throws here too, and a boolean stored as -1 is written as 1.
        into.bind(c + 1, st_.column(c, kinds_[i]));
    }
}

Value Statement::column(std::string_view name) const {
    int i = columnIndex(name);
    if (i < 0) throw DbError(jet::ItemNotFound, "Elemento no encontrado en esta colección: " + std::string(name));
    return column(i);
}

// ---------------------------------------------------------------- Database

Database::Database(Database&& o) noexcept
    : db_(o.db_), path_(std::move(o.path_)), depth_(o.depth_), savepointSeq_(o.savepointSeq_), cache_(std::move(o.cache_)),
      defs_(std::move(o.defs_)) {
    // Leaves the source without a handle, so its destructor does not close the connection that now
    // belongs here.
    o.db_ = nullptr;
    // Cached statements point back to their Database for errors and change counts, so they must
    // follow the move. Statements and transactions held elsewhere are not updated: do not move a
    // Database while any of them is alive.
    for (auto& [k, s] : cache_) s->db_ = this;
}

Database& Database::operator=(Database&& o) noexcept {
    if (this != &o) {
        close();
        db_ = o.db_; path_ = std::move(o.path_); depth_ = o.depth_; savepointSeq_ = o.savepointSeq_;
        cache_ = std::move(o.cache_);
        defs_ = std::move(o.defs_);
        for (auto& [k, s] : cache_) s->db_ = this;
        o.db_ = nullptr;
    }
    return *this;
}

Database::~Database() { close(); }

// May be called more than once. Cached statements are finalized first; sqlite3_close_v2 keeps the
// connection alive behind the scenes until statements held elsewhere are finalized as well.
void Database::close() {
    cache_.clear();
    defs_.clear();
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    depth_ = 0;
}

void Database::fail(int rc, std::string_view context) const {
    int ext = db_ ? sqlite3_extended_errcode(db_) : rc;
    // The low byte of an extended code is its primary code. For rc 19 and extended 2067, 2067 &
    // 0xFF is 19, so the detail is kept; when they differ, the connection's last error belongs to
    // another call and rc is used.
    if ((ext & 0xFF) != (rc & 0xFF)) ext = rc;
    // Without a handle there is no message to ask for, so the general text for the code is used.
    std::string msg = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    (void)context;
    throw DbError(jetCodeFor(ext, msg), engineMessage(ext, msg), ext);
}

// Run on every connection that open, create and memory make, because the functions and most of
// these settings belong to the connection and are not stored in the file.
void Database::configure(const Options& o) {
    registerFunctions(db_);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, o.busyTimeoutMs);
    // Recursive triggers on: the rows a REPLACE removes fire their delete triggers (the kept sums
    // follow them as they follow a DELETE).
    executeScript("PRAGMA journal_mode=DELETE; PRAGMA temp_store=MEMORY; PRAGMA foreign_keys=OFF; PRAGMA recursive_triggers=ON;");
    setCacheSizeMB(o.cacheMB);
}

Database Database::open(const std::filesystem::path& file, std::string_view password) {
    Options o;
    o.password = std::string(password);
    return open(file, o);
}

Database Database::open(const std::filesystem::path& file, const Options& o) {
    std::error_code ec;
    // Checked first so that a missing file gets its own error code instead of SQLite's general
    // failure to open.
    if (!std::filesystem::is_regular_file(file, ec))
        throw DbError(jet::FileNotFound, "No se encuentra el archivo '" + file.string() + "'.");
    Database d;
    d.path_ = std::filesystem::absolute(file, ec);
    // SQLITE_OPEN_NOMUTEX turns off SQLite's lock around the connection, so two threads must not
    // use it at the same time.
    int flags = (o.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
    int rc = sqlite3_open_v2(file.c_str(), &d.db_, flags, nullptr);
    // SQLite normally hands out a handle even when opening fails; fail reads the message from it
    // and the destructor of d closes it.
    if (rc != SQLITE_OK) d.fail(rc);
    try {
        d.configure(o);
        // Opening does not prove that the file is a database. Reading the schema does, so a wrong
        // or damaged file fails here and not at the caller's first query.
        d.scalar("SELECT count(*) FROM sqlite_schema");
        d.checkPassword("main", o.password);
        if (!o.readOnly) d.unsyncedWhenScratch("main");
        if (o.exclusive) {
            // Replaces the timeout set in configure, as a connection has just one busy handler.
            // Another user's lock is then reported at once; the timeout is put back below.
            sqlite3_busy_handler(d.db_, busyHandler, nullptr);
            d.executeScript("PRAGMA locking_mode=EXCLUSIVE;");
            try {
                // The locking mode takes effect only when a lock is next taken. BEGIN EXCLUSIVE
                // takes it, and in this mode COMMIT does not give it back, so the file stays
                // reserved until the connection closes.
                d.executeScript("BEGIN EXCLUSIVE; COMMIT;");
            } catch (const DbError& e) {
                if (jet::isLockConflict(e.code())) throw DbError(jet::Exclusive, "El archivo está en uso por otro usuario.", e.engineCode());
                throw;
            }
            sqlite3_busy_timeout(d.db_, o.busyTimeoutMs);
        }
    } catch (...) {
        d.close();
        throw;
    }
    return d;
}

namespace {
// The application id of our database files, and of the scratch ones.
constexpr std::int64_t kApplicationId = 1448037964;
// Must differ from the ordinary id: isScratch compares with it to decide whether a file may go
// without disk syncs.
constexpr std::int64_t kScratchApplicationId = 1448037965;
} // namespace

Database Database::create(const std::filesystem::path& file, std::string_view password) {
    std::error_code ec;
    // Needed because the open flags below would open an existing file and go on to change its
    // settings.
    if (std::filesystem::exists(file, ec))
        throw DbError(jet::ExistingDatabase, "La base de datos ya existe: " + file.string());
    Database d;
    d.path_ = std::filesystem::absolute(file, ec);
    int rc = sqlite3_open_v2(file.c_str(), &d.db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
        d.fail(rc);
    }
    d.configure(Options{});
    // The page size can be chosen only while the file is still empty, so it comes before the
    // application id, which writes the first page, and before setPassword creates a table.
    d.executeScript("PRAGMA page_size=4096; PRAGMA auto_vacuum=NONE; PRAGMA application_id=" + std::to_string(kApplicationId) + ";");
    if (!password.empty()) d.setPassword(password);
    return d;
}

// The ordinary id written by create is replaced first, because unsyncedWhenScratch reads the id
// back from the file.
Database Database::createScratch(const std::filesystem::path& file) {
    Database d = create(file);
    d.executeScript("PRAGMA application_id=" + std::to_string(kScratchApplicationId) + ";");
    d.unsyncedWhenScratch("main");
    return d;
}

bool Database::isScratch(std::string_view schema) {
    const auto id = scalar("PRAGMA " + schemaPrefix(schema) + "application_id");
    return id && !id->isNull() && id->toInt() == kScratchApplicationId;
}

// With synchronous off SQLite does not wait for the disk, and a power cut can ruin the file, so
// this is kept to files marked as scratch. The setting is not stored, hence the call on every
// writable open and every attach.
void Database::unsyncedWhenScratch(std::string_view schema) {
    if (isScratch(schema)) executeScript("PRAGMA " + schemaPrefix(schema) + "synchronous=OFF;");
}

// Each call gives a separate, empty database that disappears when it is closed.
Database Database::memory() {
    Database d;
    int rc = sqlite3_open_v2(":memory:", &d.db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) d.fail(rc);
    d.configure(Options{});
    return d;
}

void Database::checkPassword(std::string_view schema, std::string_view password) {
    std::string prefix = schemaPrefix(schema);
    // The table is looked up by name first, because preparing a SELECT on a table that does not
    // exist would throw.
    auto st = prepare("SELECT 1 FROM " + prefix + "sqlite_schema WHERE type = 'table' AND name = ?1");
    st.bind(1, GateTable);
    if (!st.step()) return;   // a file without a password opens with any
    auto q = prepare("SELECT salt, verifier FROM " + prefix + GateTable);
    if (!q.step()) return;
    // These pointers belong to the current row of q, which must be neither stepped nor destroyed
    // before the comparison is done.
    const void* salt = sqlite3_column_blob(q.stmt_, 0);
    int saltLen = sqlite3_column_bytes(q.stmt_, 0);
    const void* verifier = sqlite3_column_blob(q.stmt_, 1);
    int verLen = sqlite3_column_bytes(q.stmt_, 1);
    unsigned char hash[crypto_generichash_BYTES];
    // The stored lengths are checked before use: libsodium refuses a key under its minimum, and
    // the comparison below reads exactly sizeof hash bytes of the verifier.
    if (sodium_init() < 0 || saltLen < static_cast<int>(crypto_generichash_KEYBYTES_MIN) || verLen != static_cast<int>(sizeof hash))
        throw DbError(jet::InvalidPassword, "No es una contraseña válida.");
    // The salt serves as the key of the hash and the password as its message, just as in
    // setPassword; the two calls must stay alike or no stored verifier would match.
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(password.data()), password.size(),
                       static_cast<const unsigned char*>(salt), static_cast<std::size_t>(saltLen));
    if (sodium_memcmp(hash, verifier, sizeof hash) != 0)
        throw DbError(jet::InvalidPassword, "No es una contraseña válida.");
}

// Replaces the password of the main schema; an empty one removes the gate table, after which
// checkPassword accepts any password. All of it is one transaction, so a failure midway leaves the
// old password in force.
void Database::setPassword(std::string_view password) {
    if (sodium_init() < 0) throw DbError(jet::General, "No se pudo iniciar la biblioteca criptográfica.");
    auto tx = transaction();
    execute(std::string("DROP TABLE IF EXISTS ") + GateTable);
    if (!password.empty()) {
        unsigned char salt[crypto_generichash_KEYBYTES];
        unsigned char hash[crypto_generichash_BYTES];
        // A new salt each time, so setting the same password twice stores different verifiers.
        randombytes_buf(salt, sizeof salt);
        crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(password.data()), password.size(), salt, sizeof salt);
        execute(std::string("CREATE TABLE ") + GateTable + " (salt BLOB NOT NULL, verifier BLOB NOT NULL)");
        auto st = prepare(std::string("INSERT INTO ") + GateTable + " (salt, verifier) VALUES (?1, ?2)");
        sqlite3_bind_blob(st.stmt_, 1, salt, sizeof salt, SQLITE_TRANSIENT);
        sqlite3_bind_blob(st.stmt_, 2, hash, sizeof hash, SQLITE_TRANSIENT);
        st.run();
    }
    tx.commit();
}

// One statement per SQL text. Asking for the same text again resets the run in progress, so nested
// use of one text needs prepare instead. The reference is lost when the cache is cleared, as
// close, detach and several schema changes do.
Statement& Database::cached(std::string_view sql) {
    std::string key(sql);
    auto it = cache_.find(key);
    // The map holds a pointer to the Statement, so its address stays the same as the map grows.
    if (it == cache_.end()) it = cache_.emplace(key, std::make_unique<Statement>(*this, sql)).first;
    Statement& st = *it->second;
    sqlite3_reset(st.stmt_);
    // A reset keeps old bindings; clearing them makes a parameter the caller does not bind NULL
    // instead of a leftover.
    sqlite3_clear_bindings(st.stmt_);
    return st;
}

std::int64_t Database::execute(std::string_view sql, std::initializer_list<Value> params) {
    Statement st(*this, sql);
    st.bindAll(params);
    return st.run();
}

std::int64_t Database::execute(std::string_view sql, const std::vector<Value>& params) {
    Statement st(*this, sql);
    st.bindAll(params);
    return st.run();
}

// Runs every statement in the text, without parameters. If one fails, those before it stay done
// unless a transaction surrounds them.
void Database::executeScript(std::string_view sql) {
    if (!db_) throw DbError(jet::General, "La base de datos no está abierta.");
    // sqlite3_exec needs a terminating zero, which a string_view does not promise.
    std::string s(sql);
    char* err = nullptr;
    int rc = sqlite3_exec(db_, s.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        // Copied before sqlite3_free releases the engine's buffer.
        std::string msg = err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        int ext = sqlite3_extended_errcode(db_);
        throw DbError(jetCodeFor(ext, msg), engineMessage(ext, msg), ext);
    }
}

// nullopt means that no row came back, while a row holding NULL gives a null Value; callers such
// as isScratch test for both. Further rows are ignored.
std::optional<Value> Database::scalar(std::string_view sql, std::initializer_list<Value> params) {
    Statement st(*this, sql);
    st.bindAll(params);
    if (!st.step()) return std::nullopt;
    return st.column(0);
}

std::int64_t Database::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }

Transaction Database::transaction() { return Transaction(*this); }

Transaction Database::transactionOnFirstWrite() { return Transaction(*this, true); }

ReadTransaction Database::readTransaction() { return ReadTransaction(*this); }

void Database::attach(const std::filesystem::path& file, std::string_view alias, std::string_view password) {
    if (!isValidName(alias)) throw DbError(jet::General, "Nombre de base adjunta no válido: " + std::string(alias));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        throw DbError(jet::FileNotFound, "No se encuentra el archivo '" + file.string() + "'.");
    // An alias may be used again for another file whose schema version happens to be equal, which
    // would make an old definition look current.
    defs_.clear();
    execute("ATTACH DATABASE ?1 AS " + quoteName(alias), {Value(file.string())});
    try {
        // ATTACH alone does not read the file, so this brings out a damaged one while it can still
        // be detached below.
        scalar("SELECT count(*) FROM " + schemaPrefix(alias) + "sqlite_schema");
        checkPassword(alias, password);
        unsyncedWhenScratch(alias);
    } catch (...) {
        // An error while detaching is swallowed so that the caller gets the one that made the
        // attach fail.
        try { detach(alias); } catch (...) {}
        throw;
    }
}

void Database::detach(std::string_view alias) {
    // A cached statement left in the middle of a run would keep the attached database locked and
    // make DETACH fail.
    cache_.clear();
    defs_.clear();
    execute("DETACH DATABASE " + quoteName(alias));
}

// Lists tables in the order of their schema rows, without SQLite's own and without the password
// table. The underscore is escaped because in LIKE it matches any character, and a table called
// sqliteXdatos would be hidden too.
std::vector<std::string> Database::tableNames(std::string_view schema) {
    std::vector<std::string> names;
    auto st = prepare("SELECT name FROM " + schemaPrefix(schema) +
                      "sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND name <> ?1 ORDER BY rowid");
    st.bind(1, GateTable);
    while (st.step()) names.push_back(st.columnText(0));
    return names;
}

// NOCASE matches names as SQLite does, folding only ASCII letters. Views do not count.
bool Database::hasTable(std::string_view name, std::string_view schema) {
    auto st = prepare("SELECT 1 FROM " + schemaPrefix(schema) + "sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
    st.bind(1, std::string(name));
    return st.step();
}

// SQLite changes this number with every schema change, by whichever connection, which is what lets
// tableDef trust a kept definition.
std::int64_t Database::schemaVersion(std::string_view schema) {
    Statement& st = cached("PRAGMA " + schemaPrefix(schema) + "schema_version");
    const std::int64_t v = st.step() ? st.columnInt(0) : -1;
    // A cached statement left on its row would hold a read lock on the file.
    st.reset();
    return v;
}

TableDef Database::tableDef(std::string_view name, std::string_view schema) {
    // The version is read first: a definition read under it is good while it stays.
    const std::int64_t version = schemaVersion(schema);
    // Table "Clientes" in an empty schema and "CLIENTES" in "main" both give "MAIN", a line break
    // and "CLIENTES", so they share one entry.
    std::string key = upperAscii(std::string(schema.empty() ? std::string_view("main") : schema)) + "\n" +
                      upperAscii(std::string(name));
    // Returns a copy, so a caller may change it without touching the kept one.
    if (auto it = defs_.find(key); it != defs_.end() && it->second.version == version) return it->second.def;
    TableDef def = readTableDef(name, schema);
    defs_.insert_or_assign(std::move(key), KeptDef{std::string(schema.empty() ? std::string_view("main") : schema), version, def});
    return def;
}

void Database::forgetRolledBackDefs() {
    // A rolled-back schema change takes the schema's version back: a definition read inside it
    // carries a later version, which a different change could reach again.
    if (defs_.empty()) return;
    // Holds the current version of each schema, so it is asked once however many tables are kept.
    std::unordered_map<std::string, std::int64_t> versions;
    for (auto it = defs_.begin(); it != defs_.end();) {
        auto v = versions.find(it->second.schema);
        if (v == versions.end()) {
            // Stays at -1 when the schema can no longer be read; kept versions of 0 or more are
            // above it, so its definitions go.
            std::int64_t actual = -1;
            try {
                actual = schemaVersion(it->second.schema);
            } catch (const DbError&) {
            }
            v = versions.emplace(it->second.schema, actual).first;
        }
        // If the version was 12, a change inside the transaction made it 13 and the rollback took
        // it back to 12, a definition kept under 13 is dropped; a later, different change would
        // reach 13 again and match it.
        if (it->second.version > v->second) it = defs_.erase(it);
        else ++it;
    }
}

TableDef Database::readTableDef(std::string_view name, std::string_view schema) {
    TableDef def;
    {
        auto st = prepare("SELECT name FROM " + schemaPrefix(schema) + "sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
        st.bind(1, std::string(name));
        if (!st.step()) throw DbError(jet::TableNotFound, "No se encuentra la tabla '" + std::string(name) + "'.");
        // Takes the name as stored, whatever case the caller used, so messages and generated names
        // follow the table's own spelling.
        def.name = st.columnText(0);
    }
    std::string sch = schema.empty() ? std::string("main") : std::string(schema);
    auto cols = prepare("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?1, ?2) ORDER BY cid");
    cols.bindAll({Value(def.name), Value(sch)});
    while (cols.step()) {
        FieldDef f;
        f.name = cols.columnText(0);
        parseDeclaredType(cols.columnText(1), cols.columnInt(4) == 1, f);
        // A counter is never reported as required, since a row may leave it out and have it
        // filled.
        f.required = cols.columnInt(2) != 0 && !f.counter;
        if (!cols.isNull(3)) f.defaultValue = cols.columnText(3);
        def.fields.push_back(std::move(f));
    }
    auto ixl = prepare("SELECT name, \"unique\", origin FROM pragma_index_list(?1, ?2) ORDER BY seq DESC");
    ixl.bindAll({Value(def.name), Value(sch)});
    std::vector<std::pair<std::string, bool>> stored;
    while (ixl.step())
        if (ixl.columnText(2) == "c") stored.emplace_back(ixl.columnText(0), ixl.columnInt(1) != 0);
    // Creation order is the order of the schema rows.
    auto order = prepare("SELECT name FROM " + schemaPrefix(schema) + "sqlite_schema WHERE type = 'index' AND tbl_name = ?1 COLLATE NOCASE ORDER BY rowid");
    order.bind(1, def.name);
    std::vector<std::string> ordered;
    while (order.step()) ordered.push_back(order.columnText(0));
    std::string prefix = upperAscii(def.name) + ":";
    for (const auto& storedName : ordered) {
        auto it = std::find_if(stored.begin(), stored.end(), [&](const auto& p) { return p.first == storedName; });
        if (it == stored.end()) continue;
        IndexDef ix;
        ix.unique = it->second;
        std::string n = storedName;
        // Undoes indexStorageName: "Clientes:PK:primary" loses "Clientes:" here and ":primary"
        // below, leaving PK marked as primary. An index without the prefix keeps its full name.
        if (upperAscii(n.substr(0, prefix.size())) == prefix) n = n.substr(prefix.size());
        constexpr std::string_view primarySuffix = ":primary";
        if (n.size() > primarySuffix.size() && n.compare(n.size() - primarySuffix.size(), primarySuffix.size(), primarySuffix) == 0) {
            ix.primary = true;
            n.resize(n.size() - primarySuffix.size());
        }
        ix.name = n;
        // key = 1 leaves out the row id that SQLite appends to each index; xinfo is used because
        // it also tells which columns are descending.
        auto xi = prepare("SELECT name, \"desc\" FROM pragma_index_xinfo(?1, ?2) WHERE key = 1 ORDER BY seqno");
        xi.bindAll({Value(storedName), Value(sch)});
        while (xi.step()) ix.fields.push_back({xi.columnText(0), xi.columnInt(1) != 0});
        def.indexes.push_back(std::move(ix));
    }
    return def;
}

void Database::createTable(const TableDef& def, std::string_view schema) {
    if (!isValidName(def.name)) throw DbError(jet::General, "Nombre de tabla no válido: " + def.name);
    if (def.fields.empty()) throw DbError(jet::General, "La tabla " + def.name + " no tiene campos.");
    if (hasTable(def.name, schema)) throw DbError(jet::TableExists, "La tabla '" + def.name + "' ya existe.");
    std::string sql = "CREATE TABLE " + schemaPrefix(schema) + quoteName(def.name) + " (";
    bool rowidTaken = false;
    std::vector<std::string> extraCounters;
    for (std::size_t i = 0; i < def.fields.size(); ++i) {
        const FieldDef& f = def.fields[i];
        if (!isValidName(f.name)) throw DbError(jet::General, "Nombre de campo no válido: " + f.name);
        // SQLite allows one INTEGER PRIMARY KEY per table, so the first counter gets it. With
        // counters A and B, A becomes the row key and B a COUNTER column with a trigger.
        bool rowid = f.counter && !rowidTaken;
        if (rowid) rowidTaken = true;
        else if (f.counter) extraCounters.push_back(f.name);
        if (i) sql += ", ";
        sql += quoteName(f.name) + " " + declaredType(f, rowid);
        // A counter gets no NOT NULL, because an extra one has to be NULL for a moment until its
        // trigger fills it.
        if (!f.counter) {
            if (f.required) sql += " NOT NULL";
            // The default goes into the SQL as it is, so a text default must already carry its
            // quotes.
            if (f.defaultValue && !f.defaultValue->empty()) sql += " DEFAULT " + *f.defaultValue;
        }
    }
    sql += ")";
    // Table, triggers and indexes are created together, so a bad index leaves no half-made table
    // behind.
    auto tx = transaction();
    execute(sql);
    for (const auto& c : extraCounters) execute(counterTriggerSql(schema, def.name, c));
    for (const auto& ix : def.indexes) createIndex(def.name, ix, schema);
    tx.commit();
}

// Compares columns, their order and direction only; name and uniqueness are ignored, so (A, B) and
// (B, A) differ.
bool sameIndexColumns(const IndexDef& a, const IndexDef& b) {
    if (a.fields.size() != b.fields.size()) return false;
    for (std::size_t i = 0; i < a.fields.size(); ++i)
        if (!text::equalsNoCase(a.fields[i].name, b.fields[i].name) || a.fields[i].descending != b.fields[i].descending)
            return false;
    return true;
}

void Database::createIndex(std::string_view table, const IndexDef& ix, std::string_view schema) {
    if (!isValidName(ix.name) || ix.fields.empty()) throw DbError(jet::General, "Índice no válido: " + ix.name);
    // A unique or primary index fails here when the rows already hold duplicates.
    execute(indexSql(schema, table, ix));
}

// The stored name depends on ix.primary as well as on the name, so pass the definition as tableDef
// gives it.
void Database::dropIndex(std::string_view table, const IndexDef& ix, std::string_view schema) {
    cache_.clear();
    execute("DROP INDEX " + schemaPrefix(schema) + quoteName(indexStorageName(table, ix)));
}

// Finds indexes that another one, or the row key itself, already serves. It only reports them;
// nothing is dropped here.
std::vector<IndexDef> Database::redundantIndexes(std::string_view table, std::string_view schema) {
    const TableDef def = tableDef(table, schema);
    std::string rowKey;
    for (const auto& f : def.fields)
        if (f.counter && !rowKey.empty()) break;
        else if (f.counter) rowKey = f.name;
    // Only an INTEGER PRIMARY KEY is the row key; a further counter is an ordinary column.
    if (!rowKey.empty()) {
        auto pk = prepare("SELECT count(*) FROM pragma_table_info(?1, ?2) WHERE pk = 1 AND upper(type) LIKE 'INTEGER%'");
        pk.bindAll({Value(def.name), Value(schema.empty() ? std::string("main") : std::string(schema))});
        if (!pk.step() || pk.columnInt(0) != 1) rowKey.clear();
    }
    // True when the first index is the beginning of the second, column by column and in the same
    // direction: (A) leads (A, B), but (B) does not.
    auto leads = [](const IndexDef& shortIx, const IndexDef& longIx) {
        if (shortIx.fields.size() > longIx.fields.size()) return false;
        for (std::size_t i = 0; i < shortIx.fields.size(); ++i)
            if (!text::equalsNoCase(shortIx.fields[i].name, longIx.fields[i].name) ||
                shortIx.fields[i].descending != longIx.fields[i].descending)
                return false;
        return true;
    };
    std::vector<IndexDef> redundant;
    for (std::size_t i = 0; i < def.indexes.size(); ++i) {
        const IndexDef& ix = def.indexes[i];
        // The table is already ordered by its row key, so an index on that column alone adds
        // nothing, even a unique one.
        bool extra = !rowKey.empty() && ix.fields.size() == 1 && text::equalsNoCase(ix.fields[0].name, rowKey);
        for (std::size_t j = 0; !extra && j < def.indexes.size(); ++j) {
            const IndexDef& other = def.indexes[j];
            // A unique or primary index enforces a rule besides speeding up searches, so another
            // index never makes it redundant.
            if (j == i || ix.unique || ix.primary || !leads(ix, other)) continue;
            // Settles equal columns so that one index stays: a unique or primary twin wins, and of
            // two plain twins the earlier. For two indexes on (A), the first finds j < i false and
            // is kept, the second finds it true and is reported.
            extra = other.fields.size() > ix.fields.size() || other.unique || other.primary || j < i;
        }
        if (extra) redundant.push_back(ix);
    }
    return redundant;
}

void Database::addColumn(std::string_view table, const FieldDef& f, std::string_view schema) {
    if (!isValidName(table)) throw DbError(jet::General, "Nombre de tabla no válido: " + std::string(table));
    if (!isValidName(f.name)) throw DbError(jet::General, "Nombre de campo no válido: " + f.name);
    const TableDef def = tableDef(table, schema);
    if (def.field(f.name))
        throw DbError(jet::FieldExists, "El campo '" + f.name + "' ya existe en la tabla '" + def.name + "'.");
    const bool conDefecto = f.defaultValue && !f.defaultValue->empty();
    // Existing rows would hold NULL in the new column, so SQLite refuses NOT NULL without a
    // default. A counter would also need a number for each of those rows.
    if (f.counter || (f.required && !conDefecto))
        throw DbError(jet::General, "No se puede agregar el campo '" + f.name + "' a la tabla '" + def.name + "'.");
    std::string sql = "ALTER TABLE " + schemaPrefix(schema) + quoteName(def.name) + " ADD COLUMN " + quoteName(f.name) +
                      " " + declaredType(f, false);
    if (f.required) sql += " NOT NULL";
    if (conDefecto) sql += " DEFAULT " + *f.defaultValue;
    // Cached statements are finalized first; one left mid-run could stop the schema change.
    cache_.clear();
    execute(sql);
}

void Database::dropTable(std::string_view name, std::string_view schema) {
    if (!hasTable(name, schema)) throw DbError(jet::TableNotFound, "No se encuentra la tabla '" + std::string(name) + "'.");
    cache_.clear();
    // SQLite removes the table's indexes and triggers with it.
    execute("DROP TABLE " + schemaPrefix(schema) + quoteName(name));
}

// Index and trigger names contain the table's name, so they are dropped, the table is renamed and
// they are made again under the new one, all in one transaction. A change of case alone is
// refused, because hasTable ignores case.
void Database::renameTable(std::string_view from, std::string_view to, std::string_view schema) {
    if (!isValidName(to)) throw DbError(jet::General, "Nombre de tabla no válido: " + std::string(to));
    TableDef def = tableDef(from, schema);
    if (hasTable(to, schema)) throw DbError(jet::TableExists, "La tabla '" + std::string(to) + "' ya existe.");
    cache_.clear();
    auto tx = transaction();
    std::string prefix = schemaPrefix(schema);
    for (const auto& ix : def.indexes) execute("DROP INDEX IF EXISTS " + prefix + quoteName(indexStorageName(def.name, ix)));
    bool rowidTaken = false;
    std::vector<std::string> extraCounters;
    for (const auto& f : def.fields) {
        if (!f.counter) continue;
        // The first counter is the row key and has no trigger; the choice must match the one in
        // createTable.
        if (rowidTaken) extraCounters.push_back(f.name);
        rowidTaken = true;
    }
    for (const auto& c : extraCounters) execute("DROP TRIGGER IF EXISTS " + prefix + quoteName(counterTriggerName(def.name, c)));
    // The triggers of kept sums write under the table's old name: the table renamed keeps none.
    DropKeptSums(*this, def.name, schema);
    execute("ALTER TABLE " + prefix + quoteName(def.name) + " RENAME TO " + quoteName(to));
    // Created after the rename, since the trigger's text names the table it updates.
    for (const auto& c : extraCounters) execute(counterTriggerSql(schema, to, c));
    for (const auto& ix : def.indexes) createIndex(to, ix, schema);
    tx.commit();
}

// Gives "ok" for a sound file, otherwise the problems found, one per line.
std::string Database::integrityCheck() {
    std::string out;
    auto st = prepare("PRAGMA integrity_check");
    while (st.step()) {
        if (!out.empty()) out += "\n";
        out += st.columnText(0);
    }
    return out;
}

void Database::compactInto(const std::filesystem::path& target) {
    // SQLite refuses this inside a transaction, or when the target exists and is not empty. The
    // source file is not changed.
    execute("VACUUM INTO ?1", {Value(target.string())});
}

void Database::setCacheSizeMB(int mb) {
    // A negative cache_size is in KiB rather than pages: 8 MB gives -8192, and 0 or less is raised
    // to 1 MB, -1024.
    executeScript("PRAGMA cache_size=-" + std::to_string(std::max(mb, 1) * 1024) + ";");
}

// Bytes of page cache held by this connection, not the memory of the whole process.
std::int64_t Database::memoryUsed() const {
    int cur = 0, hi = 0;
    sqlite3_db_status(db_, SQLITE_DBSTATUS_CACHE_USED, &cur, &hi, 0);
    return cur;
}

// Copies what can still be read into a new file and returns the number of failures. That is not an
// exact count of rows: a read error counts as one but ends its table, however many rows were left.
std::int64_t Database::salvage(const std::filesystem::path& damaged, const std::filesystem::path& target) {
    std::int64_t lost = 0;
    Database src;
    // Opened directly rather than through open, whose first checks could reject a damaged file.
    int rc = sqlite3_open_v2(damaged.c_str(), &src.db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) src.fail(rc);
    registerFunctions(src.db_);
    sqlite3_extended_result_codes(src.db_, 1);
    Database dst = create(target);
    // Schema first: tables, then their indexes and triggers, as the damaged file declares them;
    // not the triggers of kept sums, whose sums need not be those of the rows saved.
    std::vector<std::pair<std::string, std::string>> tables;
    std::vector<std::string> others;
    {
        auto st = src.prepare("SELECT type, name, sql FROM sqlite_schema WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
        while (true) {
            bool row;
            try { row = st.step(); } catch (const DbError&) { ++lost; break; }
            if (!row) break;
            // The password table is copied like the others, so the new file keeps the password of
            // the old one.
            if (st.columnText(0) == "table") tables.emplace_back(st.columnText(1), st.columnText(2));
            else if (!IsKeptSumsTrigger(st.columnText(1))) others.push_back(st.columnText(2));
        }
    }
    auto tx = dst.transaction();
    for (const auto& [name, sql] : tables) {
        dst.execute(sql);
        auto cols = dst.tableDef(name).fields;
        std::string list;
        for (std::size_t i = 0; i < cols.size(); ++i) list += (i ? ", " : "") + quoteName(cols[i].name);
        std::string params;
        // For three columns this gives "?1, ?2, ?3", in the order of the column list above.
        for (std::size_t i = 0; i < cols.size(); ++i) params += (i ? ", ?" : "?") + std::to_string(i + 1);
        // OR IGNORE skips a row that breaks a constraint instead of stopping; run then returns 0
        // and the row is counted as lost.
        auto ins = dst.prepare("INSERT OR IGNORE INTO " + quoteName(name) + " (" + list + ") VALUES (" + params + ")");
        try {
            auto sel = src.prepare("SELECT " + list + " FROM " + quoteName(name));
            while (true) {
                bool row;
                try { row = sel.step(); } catch (const DbError&) { ++lost; break; }
                if (!row) break;
                for (int i = 0; i < static_cast<int>(cols.size()); ++i) {
                    // Goes by the storage class of each value, not by the declared type, so a
                    // wrong value in a money column is copied as it is instead of throwing.
                    switch (sqlite3_column_type(sel.stmt_, i)) {
                    case SQLITE_NULL: sqlite3_bind_null(ins.stmt_, i + 1); break;
                    case SQLITE_INTEGER: sqlite3_bind_int64(ins.stmt_, i + 1, sqlite3_column_int64(sel.stmt_, i)); break;
                    case SQLITE_FLOAT: sqlite3_bind_double(ins.stmt_, i + 1, sqlite3_column_double(sel.stmt_, i)); break;
                    case SQLITE_BLOB:
                        sqlite3_bind_blob(ins.stmt_, i + 1, sqlite3_column_blob(sel.stmt_, i), sqlite3_column_bytes(sel.stmt_, i), SQLITE_TRANSIENT);
                        break;
                    default: {
                        std::string t = sel.columnText(i);
                        sqlite3_bind_text(ins.stmt_, i + 1, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
                    }
                    }
                }
                if (ins.run() == 0) ++lost;
            }
        } catch (const DbError&) {
            ++lost;
        }
    }
    // Indexes and triggers come after the rows: counter triggers do not fire on copied rows, and a
    // unique index that the rows break costs one failure instead of the rows.
    for (const auto& sql : others) {
        try { dst.execute(sql); } catch (const DbError&) { ++lost; }
    }
    tx.commit();
    return lost;
}

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Database& db, bool lockOnFirstWrite) : db_(&db) {
    if (db.depth_ == 0) {
        // IMMEDIATE takes the write lock now, so a conflict with another writer shows before any
        // work is done. DEFERRED puts that off until the first write, which can then fail as busy.
        db.executeScript(lockOnFirstWrite ? "BEGIN DEFERRED" : "BEGIN IMMEDIATE");
    } else {
        // The sequence only grows, so each savepoint on the connection has its own name: sp1, sp2
        // and so on.
        savepoint_ = "sp" + std::to_string(++db.savepointSeq_);
        db.executeScript("SAVEPOINT " + savepoint_);
    }
    // Raised only after the statement succeeded, as a constructor that throws gets no destructor
    // call to lower it again.
    ++db.depth_;
}

// Marks the source as finished, so its destructor does not roll back what now belongs here.
Transaction::Transaction(Transaction&& o) noexcept : db_(o.db_), savepoint_(std::move(o.savepoint_)), done_(o.done_) { o.done_ = true; }

Transaction::~Transaction() {
    if (!done_) {
        // A destructor must not throw, least of all while another error is already on its way.
        try { rollback(); } catch (...) {}
    }
}

void Transaction::commit() {
    if (done_) return;
    if (savepoint_.empty()) db_->executeScript("COMMIT");
    else db_->executeScript("RELEASE " + savepoint_);
    // Set after the statement: a COMMIT that fails throws with the transaction still open, and the
    // destructor then rolls it back.
    done_ = true;
    --db_->depth_;
}

void Transaction::rollback() {
    if (done_) return;
    // Set first, unlike in commit, so that a rollback that throws is not tried again by the
    // destructor.
    done_ = true;
    --db_->depth_;
    if (!db_->db_) return;
    if (savepoint_.empty()) {
        // After some errors, such as a full disk, SQLite has already rolled back by itself, and
        // another ROLLBACK would fail.
        if (!sqlite3_get_autocommit(db_->db_)) db_->executeScript("ROLLBACK");
    } else {
        // ROLLBACK TO undoes the changes but leaves the savepoint open; RELEASE then removes it.
        db_->executeScript("ROLLBACK TO " + savepoint_ + "; RELEASE " + savepoint_);
    }
    // Runs after the rollback, so that the versions it reads are the restored ones.
    db_->forgetRolledBackDefs();
}

ReadTransaction::ReadTransaction(Database& db) : db_(&db) {
    if (!db.db_) throw DbError(jet::General, "La base de datos no está abierta.");
    // Inside a transaction the reads already see one state of the data; began_ stays false, so the
    // destructor does not end what another object began.
    if (db.depth_ > 0 || !sqlite3_get_autocommit(db.db_)) return;
    // The read lock comes with the first query, not here. depth_ is not raised, so a Transaction
    // started meanwhile would issue a second BEGIN, which SQLite refuses.
    db.executeScript("BEGIN DEFERRED");
    began_ = true;
}

ReadTransaction::ReadTransaction(ReadTransaction&& o) noexcept : db_(o.db_), began_(o.began_) { o.began_ = false; }

ReadTransaction::~ReadTransaction() {
    // Does nothing when it began no transaction, the connection was closed, or the transaction has
    // already ended.
    if (!began_ || !db_->db_ || sqlite3_get_autocommit(db_->db_)) return;
    // Nothing was written in it, so ending it either way leaves the file as it is.
    if (sqlite3_exec(db_->db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(db_->db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

} // namespace vorlan::db
