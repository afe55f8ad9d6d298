#include "db/copias.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <sqlite3.h>

#include "db/error.h"
#include "db/text.h"

namespace vorlan::db {

namespace {

// The storage types of a kept value (the first byte of its cell): NULL; an integer in 1 to 8
// bytes (little-endian, the sign from its last byte); a real (its 8 bytes); a text or a blob (its
// length, then its bytes). With kConEntero the cell also
// holds, first, the integer the engine reads the value as (a BOOLEAN column's value not stored as
// an integer).
constexpr std::uint8_t kNulo = 0, kReal = 9, kTexto = 10, kBlob = 11, kConEntero = 0x80;
constexpr std::size_t kBloque = std::size_t{1} << 20;

std::size_t bytesLongitud(std::size_t n) {
    std::size_t b = 1;
    for (; n >= 0x80; n >>= 7) ++b;
    return b;
}

char* escribirLongitud(char* p, std::size_t n) {
    while (n >= 0x80) {
        *p++ = static_cast<char>((n & 0x7F) | 0x80);
        n >>= 7;
    }
    *p++ = static_cast<char>(n);
    return p;
}

std::size_t leerLongitud(const char*& p) {
    std::size_t n = 0;
    for (int desplazamiento = 0;; desplazamiento += 7) {
        const auto c = static_cast<unsigned char>(*p++);
        n |= static_cast<std::size_t>(c & 0x7F) << desplazamiento;
        if (!(c & 0x80)) return n;
    }
}

// The bytes an integer takes (1 to 8): the fewest whose sign-extension gives it back.
std::uint8_t bytesEntero(std::int64_t v) {
    std::uint8_t bytes = 1;
    while (bytes < 8 && (v < -(std::int64_t{1} << (8 * bytes - 1)) || v >= (std::int64_t{1} << (8 * bytes - 1))))
        ++bytes;
    return bytes;
}

// An integer's cell: its byte count, then its bytes, little-endian.
char* escribirEntero(char* p, std::int64_t v) {
    const std::uint8_t bytes = bytesEntero(v);
    *p++ = static_cast<char>(bytes);
    auto u = static_cast<std::uint64_t>(v);
    for (std::uint8_t k = 0; k < bytes; ++k, u >>= 8) *p++ = static_cast<char>(u & 0xFF);
    return p;
}

std::int64_t leerEntero(const char* p, std::uint8_t bytes) {
    std::uint64_t u = 0;
    for (std::uint8_t k = 0; k < bytes; ++k) u |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[k])) << (8 * k);
    if (bytes < 8 && (u >> (8 * bytes - 1)) & 1) u |= ~std::uint64_t{0} << (8 * bytes);
    return static_cast<std::int64_t>(u);
}

std::int64_t leer8(const char* p) {
    std::int64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

} // namespace

FilasLeidas::FilasLeidas(Statement& q) {
    sqlite3_stmt* st = q.stmt_;
    const int n = q.columnCount();
    for (int i = 0; i < n; ++i) {
        Columna c{q.columnName(i), q.columnDeclType(i), q.declaredKind(i)};
        // The collation of the table column it reads (an expression's is BINARY).
        const char* base = sqlite3_column_database_name(st, i);
        const char* tabla = sqlite3_column_table_name(st, i);
        const char* origen = sqlite3_column_origin_name(st, i);
        const char* colacion = nullptr;
        if (base && tabla && origen &&
            sqlite3_table_column_metadata(sqlite3_db_handle(st), base, tabla, origen, nullptr, &colacion, nullptr,
                                          nullptr, nullptr) != SQLITE_OK)
            colacion = nullptr;
        if (colacion && sqlite3_stricmp(colacion, "JET") == 0) c.jet = true;
        else if (colacion && sqlite3_stricmp(colacion, "BINARY") != 0) c.otraColacion = true;
        columnas_.push_back(std::move(c));
    }
    // Each row is measured first and then written where it goes, in one pass of plain stores over
    // the values the engine holds: the read is what a colleague's save may wait for.
    leidos_.resize(static_cast<std::size_t>(n));
    while (q.step()) {
        std::size_t tam = 0;
        for (int i = 0; i < n; ++i) {
            Leido& l = leidos_[static_cast<std::size_t>(i)];
            // Read as RowReader::bindTo reads a value: once, then its type and bytes.
            sqlite3_value* v = sqlite3_column_value(st, i);
            l.tipo = sqlite3_value_type(v);
            l.conEntero = false;
            if (l.tipo == SQLITE_INTEGER) {
                l.entero = sqlite3_value_int64(v);
            } else if (l.tipo != SQLITE_NULL) {
                // A BOOLEAN column's value not stored as an integer keeps the integer the engine reads.
                l.conEntero = columnas_[static_cast<std::size_t>(i)].clase == Statement::BooleanKind;
                if (l.conEntero) l.entero = sqlite3_value_int64(v);
                if (l.tipo == SQLITE_FLOAT) {
                    // Its text is made when asked, as the engine makes it.
                    l.real = sqlite3_value_double(v);
                } else {
                    // The bytes as Statement::columnView reads them (a blob's too; none for no text).
                    l.texto = reinterpret_cast<const char*>(sqlite3_value_text(v));
                    l.bytes = l.texto ? static_cast<std::size_t>(sqlite3_value_bytes(v)) : 0;
                }
            }
            tam += tamCelda(l);
        }
        guardar(tam);
    }
    q.reset();
    celdas_.resize(static_cast<std::size_t>(n));
    textos_.resize(static_cast<std::size_t>(n));
}

FilasLeidas::FilasLeidas(const std::vector<std::string>& columnas) {
    for (const std::string& c : columnas) columnas_.push_back(Columna{c, {}, Statement::OtherKind, true});
    leidos_.resize(columnas_.size());
    celdas_.resize(columnas_.size());
    textos_.resize(columnas_.size());
}

void FilasLeidas::agregar(const std::vector<Value>& fila) {
    if (fila.size() != columnas_.size())
        throw std::invalid_argument("Fila de " + std::to_string(fila.size()) + " valores para " +
                                    std::to_string(columnas_.size()) + " columnas.");
    if (soltadas_) throw std::logic_error("Las filas leídas ya se recorrieron por última vez.");
    // Each value kept as Statement::bind hands it to the engine.
    std::size_t tam = 0;
    for (std::size_t i = 0; i < fila.size(); ++i) {
        const Value& v = fila[i];
        Leido& l = leidos_[i];
        l = Leido{};
        l.tipo = SQLITE_NULL;
        switch (v.kind()) {
        case Value::Kind::Empty: case Value::Kind::Null: case Value::Kind::Missing: break;
        case Value::Kind::Boolean: l.tipo = SQLITE_INTEGER, l.entero = v.toBool() ? 1 : 0; break;
        case Value::Kind::Integer: l.tipo = SQLITE_INTEGER, l.entero = v.toInt(); break;
        case Value::Kind::Currency: l.tipo = SQLITE_INTEGER, l.entero = v.toCurrency().raw(); break;
        case Value::Kind::Double: l.tipo = SQLITE_FLOAT, l.real = v.toDouble(); break;
        case Value::Kind::Date: {
            fechas_.push_back(v.toDate().iso());
            break;
        }
        case Value::Kind::Text: l.tipo = SQLITE_TEXT, l.texto = v.textRef().data(), l.bytes = v.textRef().size(); break;
        }
    }
    // The dates' texts, made above, are placed once none moves any more.
    std::size_t f = 0;
    for (std::size_t i = 0; i < fila.size(); ++i) {
        Leido& l = leidos_[i];
        if (fila[i].kind() == Value::Kind::Date) {
            l.tipo = SQLITE_TEXT;
            l.texto = fechas_[f].data();
            l.bytes = fechas_[f].size();
            ++f;
        }
        tam += tamCelda(l);
    }
    guardar(tam);
    fechas_.clear();
}

void FilasLeidas::guardar(std::size_t tam) {
    char* const fila = reservar(tam);
    char* p = fila;
    for (const Leido& l : leidos_) p = escribirCelda(p, l);
    filas_.push_back(fila);
    bloqueDeFila_.push_back(static_cast<std::uint32_t>(bloques_.size() - 1));
}

// The bytes of a value's cell.
std::size_t FilasLeidas::tamCelda(const Leido& l) {
    if (l.tipo == SQLITE_INTEGER) return 1 + bytesEntero(l.entero);
    if (l.tipo == SQLITE_NULL) return 1;
    const std::size_t tam = 1 + (l.conEntero ? 8 : 0);
    if (l.tipo == SQLITE_FLOAT) return tam + sizeof l.real;
    return tam + bytesLongitud(l.bytes) + l.bytes;
}

// Writes a value's cell at p; answers the byte after it.
char* FilasLeidas::escribirCelda(char* p, const Leido& l) {
    if (l.tipo == SQLITE_INTEGER) return escribirEntero(p, l.entero);
    if (l.tipo == SQLITE_NULL) {
        *p++ = static_cast<char>(kNulo);
        return p;
    }
    *p++ = static_cast<char>((l.tipo == SQLITE_FLOAT ? kReal : l.tipo == SQLITE_BLOB ? kBlob : kTexto) |
                             (l.conEntero ? kConEntero : 0));
    if (l.conEntero) {
        std::memcpy(p, &l.entero, sizeof l.entero);
        p += sizeof l.entero;
    }
    if (l.tipo == SQLITE_FLOAT) {
        std::memcpy(p, &l.real, sizeof l.real);
        return p + sizeof l.real;
    }
    p = escribirLongitud(p, l.bytes);
    if (l.bytes) std::memcpy(p, l.texto, l.bytes);
    return p + l.bytes;
}

char* FilasLeidas::reservar(std::size_t n) {
    if (bloques_.empty() || tamBloque_ - libre_ < n) {
        tamBloque_ = std::max(kBloque, n);
        // Not cleared: every byte of a row is written before it is read.
        bloques_.push_back(std::make_unique_for_overwrite<char[]>(tamBloque_));
        libre_ = 0;
    }
    char* p = bloques_.back().get() + libre_;
    libre_ += n;
    return p;
}

void FilasLeidas::reset() {
    if (soltadas_) throw std::logic_error("Las filas leídas ya se recorrieron por última vez.");
    actual_ = -1;
}

void FilasLeidas::soltarAlPasar() {
    soltar_ = true;
    quedanEnBloque_.assign(bloques_.size(), 0);
    for (std::size_t f = static_cast<std::size_t>(actual_ + 1); f < filas_.size(); ++f) ++quedanEnBloque_[bloqueDeFila_[f]];
}

bool FilasLeidas::step() {
    if (soltar_ && actual_ >= 0 && actual_ < static_cast<std::ptrdiff_t>(filas_.size())) {
        // The row left: its block goes with the last of its rows.
        const std::uint32_t b = bloqueDeFila_[static_cast<std::size_t>(actual_)];
        if (--quedanEnBloque_[b] == 0) bloques_[b].reset();
        soltadas_ = true;
    }
    if (actual_ + 1 >= static_cast<std::ptrdiff_t>(filas_.size())) {
        actual_ = static_cast<std::ptrdiff_t>(filas_.size());
        return false;
    }
    ++actual_;
    ubicar(filas_[static_cast<std::size_t>(actual_)], celdas_);
    return true;
}

void FilasLeidas::ubicar(const char* p, std::vector<const char*>& celdas) {
    for (const char*& c : celdas) {
        c = p;
        const auto marca = static_cast<std::uint8_t>(*p++);
        if (marca == kNulo) continue;
        if (marca <= 8) {
            p += marca;
            continue;
        }
        if (marca & kConEntero) p += 8;
        if ((marca & ~kConEntero) == kReal) {
            p += 8;
            continue;
        }
        p += leerLongitud(p);
    }
}

FilasLeidas::Celda FilasLeidas::celda(int i) const {
    const char* p = celdas_[static_cast<std::size_t>(i)];
    return {static_cast<std::uint8_t>(*p), p + 1};
}

std::string_view FilasLeidas::columnView(int i) const {
    const Celda c = celda(i);
    if (c.tipo == kNulo) return {};
    std::string& t = textos_[static_cast<std::size_t>(i)];
    if (c.tipo <= 8) {
        t = std::to_string(leerEntero(c.datos, c.tipo));
        return t;
    }
    const char* p = c.datos;
    if (c.tipo & kConEntero) p += 8;
    if ((c.tipo & ~kConEntero) == kReal) {
        // The engine's text of a real: fifteen significant digits, ".0" after an integral one.
        double d;
        std::memcpy(&d, p, sizeof d);
        char texto[64];
        sqlite3_snprintf(sizeof texto, texto, "%!.15g", d);
        t = texto;
        return t;
    }
    const std::size_t n = leerLongitud(p);
    return {p, n};
}

Currency FilasLeidas::columnCurrency(int i) const {
    const Celda c = celda(i);
    if (c.tipo == kNulo) return Currency();
    if (c.tipo <= 8) return Currency::fromRaw(leerEntero(c.datos, c.tipo));
    throw DbError(jet::General, std::string(NoEsImporte) + " (" + columnName(i) + ")");
}

Value FilasLeidas::column(int i) const {
    const Celda c = celda(i);
    if (c.tipo == kNulo) return Value::null();
    const Statement::DeclaredKind clase = columnas_[static_cast<std::size_t>(i)].clase;
    if (clase == Statement::CurrencyKind) return Value(columnCurrency(i));
    const bool entero = c.tipo <= 8;
    if (clase == Statement::BooleanKind) return Value((entero ? leerEntero(c.datos, c.tipo) : leer8(c.datos)) != 0);
    const std::uint8_t tipo = entero ? c.tipo : static_cast<std::uint8_t>(c.tipo & ~kConEntero);
    if (clase == Statement::DateKind && tipo == kTexto) {
        if (auto date = Date::parse(columnView(i))) return Value(*date);
    }
    if (entero) return Value(static_cast<long long>(leerEntero(c.datos, c.tipo)));
    if (tipo == kReal) {
        double d;
        std::memcpy(&d, c.datos + ((c.tipo & kConEntero) ? 8 : 0), sizeof d);
        return Value(d);
    }
    return Value(std::string(columnView(i)));
}

namespace {

// A value's storage class in the engine's order of classes, its number or its bytes.
struct ValorCelda {
    int clase;   // 0 NULL, 1 a number, 2 a text, 3 a blob
    bool entero = false;
    std::int64_t i = 0;
    double d = 0;
    std::string_view bytes;
};

ValorCelda valorCelda(const char* p) {
    const auto marca = static_cast<std::uint8_t>(*p++);
    if (marca == kNulo) return {0};
    if (marca <= 8) return {1, true, leerEntero(p, marca)};
    if (marca & kConEntero) p += 8;
    const std::uint8_t tipo = static_cast<std::uint8_t>(marca & ~kConEntero);
    if (tipo == kReal) {
        ValorCelda v{1};
        std::memcpy(&v.d, p, sizeof v.d);
        return v;
    }
    const std::size_t n = leerLongitud(p);
    ValorCelda v{tipo == kTexto ? 2 : 3};
    v.bytes = std::string_view(p, n);
    return v;
}

int compararBytes(std::string_view a, std::string_view b) {
    const int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    if (c != 0) return c;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

int compararNumeros(const ValorCelda& a, const ValorCelda& b) {
    if (a.entero && b.entero) return a.i < b.i ? -1 : a.i > b.i ? 1 : 0;
    const double x = a.entero ? static_cast<double>(a.i) : a.d, y = b.entero ? static_cast<double>(b.i) : b.d;
    return x < y ? -1 : x > y ? 1 : 0;
}

} // namespace

int FilasLeidas::comparar(int i, const char* a, const char* b) const {
    const ValorCelda x = valorCelda(a), y = valorCelda(b);
    if (x.clase != y.clase) return x.clase < y.clase ? -1 : 1;
    switch (x.clase) {
    case 0: return 0;
    case 1: return compararNumeros(x, y);
    case 2: return columnas_[static_cast<std::size_t>(i)].jet ? text::compareJet(x.bytes, y.bytes) : compararBytes(x.bytes, y.bytes);
    default: return compararBytes(x.bytes, y.bytes);
    }
}

std::vector<std::uint32_t> FilasLeidas::orden(std::initializer_list<int> columnas) const {
    for (const int c : columnas)
        if (columnas_[static_cast<std::size_t>(c)].otraColacion)
            throw std::logic_error("Orden en memoria de la columna '" + columnName(c) + "' con otra colación.");
    // The cells of the keys of every row, found once.
    const std::size_t k = columnas.size();
    std::vector<const char*> claves(filas_.size() * k);
    std::vector<const char*> celdas(columnas_.size());
    for (std::size_t f = 0; f < filas_.size(); ++f) {
        ubicar(filas_[f], celdas);
        std::size_t j = 0;
        for (const int c : columnas) claves[f * k + j++] = celdas[static_cast<std::size_t>(c)];
    }
    std::vector<std::uint32_t> orden(filas_.size());
    for (std::size_t f = 0; f < orden.size(); ++f) orden[f] = static_cast<std::uint32_t>(f);
    std::stable_sort(orden.begin(), orden.end(), [&](std::uint32_t a, std::uint32_t b) {
        std::size_t j = 0;
        for (const int c : columnas) {
            if (const int r = comparar(c, claves[a * k + j], claves[b * k + j]); r != 0) return r < 0;
            ++j;
        }
        return false;
    });
    return orden;
}

void FilasLeidas::ordenar(std::initializer_list<int> columnas) {
    const std::vector<std::uint32_t> orden = this->orden(columnas);
    std::vector<const char*> ordenadas(filas_.size());
    for (std::size_t f = 0; f < orden.size(); ++f) ordenadas[f] = filas_[orden[f]];
    filas_ = std::move(ordenadas);
    std::vector<std::uint32_t> bloques(filas_.size());
    for (std::size_t f = 0; f < orden.size(); ++f) bloques[f] = bloqueDeFila_[orden[f]];
    bloqueDeFila_ = std::move(bloques);
    reset();
}

std::vector<std::size_t> FilasLeidas::puestos(std::initializer_list<int> columnas) const {
    const std::vector<std::uint32_t> orden = this->orden(columnas);
    std::vector<std::size_t> puestos(orden.size());
    for (std::size_t f = 0; f < orden.size(); ++f) puestos[orden[f]] = f;
    return puestos;
}

bool FilasLeidas::igual(int i, std::string_view texto) const {
    const ValorCelda v = valorCelda(celdas_[static_cast<std::size_t>(i)]);
    if (v.clase != 2) return false;
    const Columna& c = columnas_[static_cast<std::size_t>(i)];
    if (c.otraColacion)
        throw std::logic_error("Comparación en memoria de la columna '" + c.nombre + "' con otra colación.");
    return c.jet ? text::compareJet(v.bytes, texto) == 0 : v.bytes == texto;
}

bool HaySentenciaLeyendo(Database& base) {
    for (sqlite3_stmt* st = sqlite3_next_stmt(base.handle(), nullptr); st; st = sqlite3_next_stmt(base.handle(), st))
        if (sqlite3_stmt_busy(st)) return true;
    return false;
}

CopiasTemporales::CopiasTemporales(Database& base) : base_(base) {
    if (HaySentenciaLeyendo(base_))
        throw DbError(jet::General, "No se pueden copiar las tablas de la empresa mientras otra consulta de la "
                                    "misma conexión las está leyendo.");
}

CopiasTemporales::~CopiasTemporales() {
    try {
        Quitar();
    } catch (const std::exception&) {
        // Quitar reports a failure where the build can still fail; here the connection's
        // temporary tables go with it at the latest.
    }
}

void CopiasTemporales::anotar(const std::string& tabla) {
    if (!Tiene(tabla)) tablas_.push_back(tabla);
}

void CopiasTemporales::Anotar(const std::string& tabla) {
    if (!isValidName(tabla)) throw DbError(jet::General, "Nombre de tabla no válido: '" + tabla + "'.");
    anotar(tabla);
}

bool CopiasTemporales::Tiene(std::string_view tabla) const {
    return std::any_of(tablas_.begin(), tablas_.end(), [&](const std::string& t) { return text::equalsNoCase(t, tabla); });
}

void CopiasTemporales::Copiar(const TableDef& def, const std::string& origen, const std::string& condicion,
                              bool conClaves) {
    if (!isValidName(origen)) throw DbError(jet::General, "Nombre de tabla no válido: '" + origen + "'.");
    TableDef copia = def;
    copia.indexes.clear();
    anotar(copia.name);
    if (base_.hasTable(copia.name, "temp")) base_.dropTable(copia.name, "temp");
    base_.createTable(copia, "temp");
    // The row keys come along: a table without a counter keeps them apart from its columns.
    const bool conContador =
        std::any_of(copia.fields.begin(), copia.fields.end(), [](const FieldDef& f) { return f.counter; });
    std::string columnas = conClaves && !conContador ? "rowid" : "";
    for (const FieldDef& f : copia.fields) columnas += (columnas.empty() ? "" : ", ") + quoteName(f.name);
    base_.execute("INSERT INTO temp." + quoteName(copia.name) + " (" + columnas + ") SELECT " + columnas + " FROM main." +
                  quoteName(origen) + (condicion.empty() ? std::string() : " WHERE " + condicion) + " ORDER BY rowid");
}

void CopiasTemporales::CopiarComo(const std::string& destino, const std::string& columnas, const std::string& origen) {
    if (!isValidName(destino) || !isValidName(origen))
        throw DbError(jet::General, "Nombre de tabla no válido: '" + destino + "', '" + origen + "'.");
    anotar(destino);
    base_.execute("DROP TABLE IF EXISTS temp." + quoteName(destino));
    base_.execute("CREATE TABLE temp." + quoteName(destino) + " AS SELECT " + columnas + " FROM main." + quoteName(origen) +
                  " ORDER BY rowid");
}

void CopiasTemporales::Indexar(const std::string& tabla, const IndexDef& indice) { base_.createIndex(tabla, indice, "temp"); }

void CopiasTemporales::Quitar() {
    std::vector<std::string> quedan;
    std::string error;
    for (const std::string& t : tablas_) {
        try {
            base_.execute("DROP TABLE IF EXISTS temp." + quoteName(t));
        } catch (const DbError& e) {
            quedan.push_back(t);
            if (error.empty()) error = e.what();
        }
    }
    tablas_ = std::move(quedan);
    if (!tablas_.empty())
        throw DbError(jet::General, "No se pudo quitar la copia temporal '" + tablas_.front() + "': " + error);
}

} // namespace vorlan::db
