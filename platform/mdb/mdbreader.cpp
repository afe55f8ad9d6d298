#include "mdbreader.h"

#include <mdbtools.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

#include "db/text.h"

namespace vorlan::mdb {

using vorlan::db::DbError;
using vorlan::db::Value;
namespace jet = vorlan::db::jet;

namespace {

// Text fields hold at most 255 characters (up to 4 bytes each in UTF-8); memo fields are read
// with a larger buffer, switched on only while one is converted.
constexpr std::size_t TextBindSize = 4096;
constexpr std::size_t MemoBindSize = 512 * 1024;

// The engine's date range: 1 January 100 to 31 December 9999.
constexpr double MinSerial = -657434.0;
constexpr double MaxSerial = 2958465.999999;

struct GFree {
    void operator()(char* p) const { g_free(p); }
};
using GString = std::unique_ptr<char, GFree>;

Value dateFromSerial(double serial) {
    if (!std::isfinite(serial) || serial < MinSerial || serial > MaxSerial) return Value::null();
    double whole = std::trunc(serial);
    long days = static_cast<long>(whole);
    long seconds = std::lround(std::fabs(serial - whole) * 86400.0);
    if (seconds >= 86400) {   // rounding reached midnight
        seconds = 0;
        days += serial < 0 ? -1 : 1;
    }
    return Value(vorlan::db::Date::fromSerial(days, static_cast<int>(seconds)));
}

Value doubleFromText(const char* text) {
    if (!text) return Value::null();
    std::string s = vorlan::db::text::trim(text);
    double d = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
    if (ec != std::errc() || p != s.data() + s.size()) return Value::null();
    return Value(d);
}

bool isSystemName(const char* name) { return std::strncmp(name, "MSys", 4) == 0; }

} // namespace

struct File::Impl {
    MdbHandle* mdb = nullptr;
    ~Impl() {
        if (mdb) mdb_close(mdb);
    }
    MdbCatalogEntry* entry(const std::string& name) const {
        for (unsigned i = 0; i < mdb->num_catalog; ++i) {
            auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
            if (e->object_type == MDB_TABLE && vorlan::db::text::equalsNoCase(e->object_name, name)) return e;
        }
        return nullptr;
    }
};

struct Table::Impl {
    MdbHandle* mdb = nullptr;
    MdbTableDef* def = nullptr;
    ~Impl() {
        if (def) mdb_free_tabledef(def);
    }
};

File::File(std::unique_ptr<Impl> impl, std::filesystem::path path) : impl_(std::move(impl)), path_(std::move(path)) {}
File::File(File&&) noexcept = default;
File& File::operator=(File&&) noexcept = default;
File::~File() = default;

File File::open(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        throw DbError(jet::FileNotFound, "No se encuentra el archivo '" + file.string() + "'.");
    auto impl = std::make_unique<Impl>();
    impl->mdb = mdb_open(file.c_str(), MDB_NOFLAGS);
    if (!impl->mdb)
        throw DbError(jet::Unrecognized, "Formato de base de datos no reconocido '" + file.string() + "'.");
    if (!mdb_read_catalog(impl->mdb, MDB_TABLE))
        throw DbError(jet::Unrecognized, "Formato de base de datos no reconocido '" + file.string() + "'.");
    mdb_set_bind_size(impl->mdb, TextBindSize);
    return File(std::move(impl), file);
}

JetVersion File::version() const {
    switch (impl_->mdb->f->jet_version) {
    case MDB_VER_JET3: return JetVersion::Jet3;
    case MDB_VER_JET4: return JetVersion::Jet4;
    default: return JetVersion::Other;
    }
}

std::vector<std::string> File::tableNames(bool withSystemTables) const {
    std::vector<std::string> names;
    MdbHandle* mdb = impl_->mdb;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (e->object_type != MDB_TABLE) continue;
        bool system = mdb_is_system_table(e) || isSystemName(e->object_name);
        if (system && !withSystemTables) continue;
        names.emplace_back(e->object_name);
    }
    return names;
}

bool File::hasTable(const std::string& name) const { return impl_->entry(name) != nullptr; }

Table File::table(const std::string& name) const {
    MdbCatalogEntry* e = impl_->entry(name);
    if (!e) throw DbError(jet::TableNotFound, "No se encuentra la tabla '" + name + "'.");
    auto impl = std::make_unique<Table::Impl>();
    impl->mdb = impl_->mdb;
    impl->def = mdb_read_table(e);
    if (!impl->def || !mdb_read_columns(impl->def))
        throw DbError(jet::Damaged, "No se puede leer la tabla '" + name + "' de '" + path_.string() + "'.");
    std::vector<Column> columns;
    for (unsigned i = 0; i < impl->def->num_cols; ++i) {
        auto* c = static_cast<MdbColumn*>(g_ptr_array_index(impl->def->columns, i));
        columns.push_back(Column{c->name, static_cast<JetType>(c->col_type), c->col_size});
    }
    mdb_rewind_table(impl->def);
    return Table(std::move(impl), e->object_name, std::move(columns));
}

Table::Table(std::unique_ptr<Impl> impl, std::string name, std::vector<Column> columns)
    : impl_(std::move(impl)), name_(std::move(name)), columns_(std::move(columns)) {}
Table::Table(Table&&) noexcept = default;
Table& Table::operator=(Table&&) noexcept = default;
Table::~Table() = default;

int Table::columnIndex(const std::string& name) const {
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (vorlan::db::text::equalsNoCase(columns_[i].name, name)) return static_cast<int>(i);
    return -1;
}

std::int64_t Table::rowCount() const { return impl_->def->num_rows; }

void Table::rewind() {
    mdb_rewind_table(impl_->def);
    row_.clear();
}

bool Table::next() {
    if (!mdb_fetch_row(impl_->def)) {
        row_.clear();
        return false;
    }
    readRow();
    return true;
}

// Which fields of the current row are null. libmdb reports a null field and a zero-length text
// alike, so the row is cracked once more to read its null mask.
std::vector<bool> nullFields(MdbTableDef* def, std::size_t count) {
    std::vector<bool> nulls(count, false);
    if (def->cur_row == 0) return nulls;
    int start = 0;
    size_t size = 0;
    if (mdb_find_row(def->entry->mdb, static_cast<int>(def->cur_row - 1), &start, &size) != 0) return nulls;
    std::vector<MdbField> fields(def->num_cols);
    int n = mdb_crack_row(def, start & 0x1fff, size, fields.data());
    for (int i = 0; i < n && i < static_cast<int>(fields.size()); ++i) {
        auto col = static_cast<std::size_t>(fields[static_cast<std::size_t>(i)].colnum);
        if (col < count) nulls[col] = fields[static_cast<std::size_t>(i)].is_null != 0;
    }
    return nulls;
}

void Table::readRow() {
    MdbHandle* mdb = impl_->mdb;
    unsigned char* buf = mdb->pg_buf;
    const std::vector<bool> nulls = nullFields(impl_->def, columns_.size());
    row_.assign(columns_.size(), Value::null());
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        auto* c = static_cast<MdbColumn*>(g_ptr_array_index(impl_->def->columns, static_cast<unsigned>(i)));
        int start = c->cur_value_start;
        int len = c->cur_value_len;
        if (c->col_type == MDB_BOOL) {
            // A Yes/No field keeps its value in the row's null mask: a set bit is Yes.
            row_[i] = Value(len == 0);
            continue;
        }
        if (len <= 0) {
            // A zero-length text is not a null.
            if ((c->col_type == MDB_TEXT || c->col_type == MDB_MEMO) && !nulls[i]) row_[i] = Value(std::string());
            continue;
        }
        switch (c->col_type) {
        case MDB_BYTE: row_[i] = Value(static_cast<int>(mdb_get_byte(buf, start))); break;
        case MDB_INT: row_[i] = Value(static_cast<int>(static_cast<std::int16_t>(mdb_get_int16(buf, start)))); break;
        case MDB_LONGINT: row_[i] = Value(static_cast<long long>(static_cast<std::int32_t>(mdb_get_int32(buf, start)))); break;
        case MDB_MONEY: {
            std::uint64_t raw = 0;
            for (int b = 7; b >= 0; --b) raw = (raw << 8) | buf[start + b];
            row_[i] = Value(vorlan::db::Currency::fromRaw(static_cast<std::int64_t>(raw)));
            break;
        }
        case MDB_FLOAT: row_[i] = Value(static_cast<double>(mdb_get_single(buf, start))); break;
        case MDB_DOUBLE: row_[i] = Value(mdb_get_double(buf, start)); break;
        case MDB_DATETIME: row_[i] = dateFromSerial(mdb_get_double(buf, start)); break;
        case MDB_NUMERIC: {
            GString s(mdb_numeric_to_string(mdb, start, c->col_scale, c->col_prec));
            row_[i] = doubleFromText(s.get());
            break;
        }
        case MDB_TEXT:
        case MDB_REPID: {
            GString s(mdb_col_to_string(mdb, buf, start, c->col_type, len));
            row_[i] = s ? Value(std::string(s.get())) : Value::null();
            break;
        }
        case MDB_MEMO: {
            mdb_set_bind_size(mdb, MemoBindSize);
            GString s(mdb_col_to_string(mdb, buf, start, MDB_MEMO, len));
            mdb_set_bind_size(mdb, TextBindSize);
            row_[i] = s ? Value(std::string(s.get())) : Value::null();
            break;
        }
        default: break;   // OLE, binary and complex fields: null
        }
    }
}

} // namespace vorlan::mdb
