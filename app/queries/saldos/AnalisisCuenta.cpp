#include "AnalisisCuenta.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "CorridaAnalisis.h"
#include "NombresTablas.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "clsCadenas.h"
#include "common/SumaPeriodos.h"
#include "database/TablasEmpresa.h"
#include "db/adjunta.h"
#include "db/text.h"
#include "session/Sesion.h"

namespace vorlan::app {

namespace {

using db::Currency;
using db::FieldDef;
using db::FieldType;
using db::Value;

constexpr const char* kAlias = "empresa_analisis";

FieldDef campo(const char* nombre, FieldType tipo, int tam = 0) {
    FieldDef f;
    f.name = nombre;
    f.type = tipo;
    f.size = tam;
    return f;
}

std::string mes2(int p) { return common::clsCadenas::PadLeft(std::to_string(p), 2, "0"); }

std::string tablaEmpresa(const shell::Sesion& s, int indice) {
    const std::string& t = s.ArchivosEmpresa[static_cast<std::size_t>(indice)];
    if (!db::isValidName(t)) throw db::DbError(db::jet::General, "Nombre de tabla no válido: " + t);
    return std::string(kAlias) + "." + db::quoteName(t);
}

using analisis::Corrida;
using analisis::FilaCorrida;
using analisis::opcional;

// The values of the rows kept in one buffer as the engine holds them (null, integer, real or
// text), each written into the analysis table as it was read: a text keeps its bytes, a number
// its type.
class Celdas {
public:
    enum Tipo : unsigned char { Nulo, Entero, Real, Texto };
    struct Celda {
        Tipo tipo = Nulo;
        std::int64_t entero = 0;
        double real = 0;
        std::string_view texto;
    };

    std::size_t fin() const { return buf_.size(); }
    void nulo() { buf_.push_back(static_cast<char>(Nulo)); }
    void entero(std::int64_t v) {
        buf_.push_back(static_cast<char>(Entero));
        buf_.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    void real(double v) {
        buf_.push_back(static_cast<char>(Real));
        buf_.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    void texto(std::string_view t) {
        buf_.push_back(static_cast<char>(Texto));
        if (t.size() < kLargo) {
            buf_.push_back(static_cast<char>(t.size()));
        } else {
            buf_.push_back(static_cast<char>(kLargo));
            const auto n = static_cast<std::uint32_t>(t.size());
            buf_.append(reinterpret_cast<const char*>(&n), sizeof n);
        }
        buf_.append(t);
    }
    // A column of text affinity: null or a text.
    void textoONulo(std::optional<std::string_view> t) {
        if (t) texto(*t);
        else nulo();
    }
    void texto(const db::Statement& st, int i) { textoONulo(st.columnViewOrNull(i)); }
    // A value read without a declared type: as stored.
    void valor(const Value& v) {
        switch (v.kind()) {
        case Value::Kind::Integer: entero(v.toInt()); break;
        case Value::Kind::Double: real(v.toDouble()); break;
        case Value::Kind::Text: texto(v.textRef()); break;
        case Value::Kind::Boolean: entero(v.toBool() ? 1 : 0); break;
        case Value::Kind::Currency: entero(v.toCurrency().raw()); break;
        case Value::Kind::Date: texto(v.toDate().iso()); break;
        default: nulo(); break;
        }
    }

    // The cell at `pos`; `pos` moves past it.
    Celda leer(std::size_t& pos) const {
        Celda c;
        c.tipo = static_cast<Tipo>(buf_[pos++]);
        switch (c.tipo) {
        case Entero: std::memcpy(&c.entero, buf_.data() + pos, sizeof c.entero); pos += sizeof c.entero; break;
        case Real: std::memcpy(&c.real, buf_.data() + pos, sizeof c.real); pos += sizeof c.real; break;
        case Texto: {
            std::size_t n = static_cast<unsigned char>(buf_[pos++]);
            if (n == kLargo) {
                std::uint32_t largo = 0;
                std::memcpy(&largo, buf_.data() + pos, sizeof largo);
                pos += sizeof largo;
                n = largo;
            }
            c.texto = std::string_view(buf_.data() + pos, n);
            pos += n;
            break;
        }
        case Nulo: break;
        }
        return c;
    }
    // Asks the processor for the cells at `pos` ahead of their reading.
    void anticipar(std::size_t pos) const {
        __builtin_prefetch(buf_.data() + pos);
        __builtin_prefetch(buf_.data() + pos + 64);
    }

private:
    static constexpr std::size_t kLargo = 255;
    std::string buf_;
};

// The engine's order of two values without a collation: null, then numbers by value, then texts
// byte by byte.
int comparar(const Celdas::Celda& a, const Celdas::Celda& b) {
    auto clase = [](Celdas::Tipo t) { return t == Celdas::Nulo ? 0 : t == Celdas::Texto ? 2 : 1; };
    const int ca = clase(a.tipo), cb = clase(b.tipo);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
    if (ca == 2) {
        const int c = a.texto.compare(b.texto);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    if (a.tipo == Celdas::Entero && b.tipo == Celdas::Entero) return a.entero < b.entero ? -1 : a.entero > b.entero ? 1 : 0;
    const long double x = a.tipo == Celdas::Entero ? static_cast<long double>(a.entero) : a.real;
    const long double y = b.tipo == Celdas::Entero ? static_cast<long double>(b.entero) : b.real;
    return x < y ? -1 : x > y ? 1 : 0;
}

// An amount of the analysis table as the running balances read it: a blank reads as 0; a real
// or a text was never an amount.
Currency importe(const Celdas::Celda& c) {
    if (c.tipo == Celdas::Nulo) return Currency();
    if (c.tipo == Celdas::Entero) return Currency::fromRaw(c.entero);
    throw db::DbError(db::jet::General, std::string(db::NoEsImporte) + " (análisis de cuentas)");
}

Value valor(const Celdas::Celda& c) {
    switch (c.tipo) {
    case Celdas::Entero: return Value(static_cast<long long>(c.entero));
    case Celdas::Real: return Value(c.real);
    case Celdas::Texto: return Value(c.texto);
    case Celdas::Nulo: break;
    }
    return Value::null();
}

// Binds a cell; a text is read where it is kept, until the row is written.
void enlazar(db::Statement& st, int i, const Celdas::Celda& c) {
    if (c.tipo == Celdas::Texto) st.bindTextInPlace(i, c.texto);
    else st.bind(i, valor(c));
}

// An insert of the analysis rows that binds a cell only when it differs from the one the
// parameter holds: consecutive rows share most of their cells (period, currency, document type).
class Insercion {
public:
    explicit Insercion(db::Statement st) : st_(std::move(st)) {}
    void celda(int i, const Celdas::Celda& c) {
        auto& ligada = ligadas_[static_cast<std::size_t>(i)];
        if (ligada && igual(*ligada, c)) return;
        enlazar(st_, i, c);
        ligada = c;
    }
    void valor(int i, const Value& v) { st_.bind(i, v); }
    void escribir() {
        st_.step();
        st_.reset();
    }

private:
    static bool igual(const Celdas::Celda& a, const Celdas::Celda& b) {
        if (a.tipo != b.tipo) return false;
        switch (a.tipo) {
        case Celdas::Entero: return a.entero == b.entero;
        case Celdas::Real: return std::memcmp(&a.real, &b.real, sizeof a.real) == 0;
        case Celdas::Texto: return a.texto == b.texto;
        case Celdas::Nulo: break;
        }
        return true;
    }
    db::Statement st_;
    std::array<std::optional<Celdas::Celda>, AnalisisCuenta::kColumnas.size() + 1> ligadas_{};
};

int compararJet(const std::string& a, const std::string& b) { return db::text::compareJet(a, b); }

struct HashTexto {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The cells a row keeps, in this order (its display keys also as places, in Fila); a balance
// row's own cells (CeldaSaldo) are kept once, with the balance row.
enum CeldaFila { kCambio, kMoneda, kInicial, kDebe, kHaber, kDetalle, kTipo, kNumero, kMesFila, kFechaFila, kTipoDocFila,
                 kSerieFila, kNumeroDocFila, kCeldasFila };
enum CeldaSaldo { kCuenta, kPlNom, kAuxiliar, kAuNom, kAnalisis, kCeldasSaldo };

// The display keys of the lines after the balance row (period and date, or date and period, then
// the document's type, series and number).
enum Clave { kMesOFecha, kFechaOMes, kTipoDoc, kSerie, kNumeroDoc, kClaves };

// The values of the display keys, each kept once with its place in the engine's order: rows are
// sorted by those places, and written with the values.
class Claves {
public:
    std::uint32_t texto(std::string_view t) {
        if (auto it = textos_.find(t); it != textos_.end()) return it->second;
        const auto id = static_cast<std::uint32_t>(valores_.size());
        auto it = textos_.emplace(std::string(t), id).first;
        Celdas::Celda c;
        c.tipo = Celdas::Texto;
        c.texto = it->first;   // the map's nodes stay where they are
        valores_.push_back(c);
        return id;
    }
    std::uint32_t nulo() {
        if (!nulo_) {
            nulo_ = static_cast<std::uint32_t>(valores_.size());
            valores_.push_back(Celdas::Celda{});
        }
        return *nulo_;
    }
    // A value read without a declared type.
    std::uint32_t valor(const Value& v) {
        switch (v.kind()) {
        case Value::Kind::Text: return texto(v.textRef());
        case Value::Kind::Date: return texto(v.toDate().iso());
        case Value::Kind::Integer: case Value::Kind::Boolean: case Value::Kind::Currency: case Value::Kind::Double: break;
        default: return nulo();
        }
        Celdas::Celda c;
        if (v.kind() == Value::Kind::Double) {
            c.tipo = Celdas::Real;
            c.real = v.toDouble();
        } else {
            c.tipo = Celdas::Entero;
            c.entero = v.kind() == Value::Kind::Currency ? v.toCurrency().raw() : v.toInt();
        }
        for (std::uint32_t id : numeros_)
            if (valores_[id].tipo == c.tipo && (c.tipo == Celdas::Entero ? valores_[id].entero == c.entero : valores_[id].real == c.real))
                return id;
        numeros_.push_back(static_cast<std::uint32_t>(valores_.size()));
        valores_.push_back(c);
        return numeros_.back();
    }

    // After the last value: the values renumbered in the engine's order; answers each old id's
    // new one. Values the engine holds equal (an integer and a real of the same number) share a
    // place.
    std::vector<std::uint32_t> ordenar() {
        std::vector<std::uint32_t> ids(valores_.size());
        for (std::uint32_t i = 0; i < ids.size(); ++i) ids[i] = i;
        std::sort(ids.begin(), ids.end(), [&](std::uint32_t a, std::uint32_t b) { return comparar(valores_[a], valores_[b]) < 0; });
        std::vector<std::uint32_t> nuevo(ids.size());
        std::vector<Celdas::Celda> valores(ids.size());
        lugar_.assign(ids.size(), 0);
        std::uint32_t r = 0;
        for (std::uint32_t i = 0; i < ids.size(); ++i) {
            if (i > 0 && comparar(valores_[ids[i - 1]], valores_[ids[i]]) != 0) ++r;
            nuevo[ids[i]] = i;
            valores[i] = valores_[ids[i]];
            lugar_[i] = r;
        }
        valores_ = std::move(valores);
        distintos_ = ids.empty() || r + 1 == ids.size();
        return nuevo;
    }
    // The order of two values by their (new) ids.
    int orden(std::uint32_t a, std::uint32_t b) const {
        if (!distintos_) a = lugar_[a], b = lugar_[b];
        return a < b ? -1 : a > b ? 1 : 0;
    }
    // The text of a text value's id (the id of the last value read in a column is checked first).
    std::string_view textoDe(std::uint32_t id) const { return valores_[id].texto; }
    bool esTexto(std::uint32_t id) const { return valores_[id].tipo == Celdas::Texto; }

private:
    std::unordered_map<std::string, std::uint32_t, HashTexto, std::equal_to<>> textos_;
    std::vector<std::uint32_t> numeros_;   // few: a key column holds texts
    std::optional<std::uint32_t> nulo_;
    std::vector<Celdas::Celda> valores_;
    std::vector<std::uint32_t> lugar_;
    bool distintos_ = true;   // no two values share a place: the ids are the places
};

// A balance row of the range.
struct Saldo {
    std::int64_t fila = 0;      // its row number in the balance table
    std::int64_t rango = 0;     // its place in display order
    std::size_t celdas = 0;     // its cells (CeldaSaldo)
    std::string cuenta, auxiliar;
    bool conCodigos = false;    // neither code is null: lines can meet it
    bool analisis = false;      // Analisis <> 0: its lines are listed
    bool mostrado = false;      // something before or in the periods: its total row is shown
    std::int64_t marca = 0;     // the Analisis value read as a whole number, as the balances read it
    std::string cuentaCorrida, auxiliarCorrida;   // trimmed, for the running balances
};

// A run of balance rows (indexes into the sorted list of the rows that take lines).
struct Tramo {
    std::uint32_t desde = 0, hasta = 0;
};

// What a code of a line finds among the balance rows: computed once per code.
struct Codigo {
    std::uint32_t id = 0;
    bool enRango = false;          // inside the range asked
    std::uint32_t corrientes = 0;  // current accounts of the chart with this code
    Tramo cuenta;                  // the balance rows of the account
    Tramo sinAuxiliar;             // those without auxiliary
};

// A row of the analysis table before sorting. A line's cells are shared by the rows it makes
// (under its account and under its cost centre). After the display keys, rows of equal keys
// keep the order in which the journal is read: the balance rows first, then period by period,
// the lines of each account by auxiliary and entry, then the lines of each cost centre by entry.
struct Fila {
    std::int64_t rango = 0;
    std::int64_t registro = 0;     // the line's entry (a balance row's own row number)
    std::size_t celdas = 0;        // CeldaFila
    std::array<std::uint32_t, kClaves> claves{};   // the display keys (ids of Claves)
    std::uint32_t saldo = 0;       // its balance row
    std::uint32_t auxiliar = 0;    // the line's auxiliary: its id while reading, then its rank
    std::uint32_t emision = 0;     // rows one line makes under one code, in turn
    std::uint8_t periodo = 0;      // 0 for a balance row
    std::uint8_t rama = 0;         // 0 under the account, 1 under the cost centre
    bool total = false;
};

// The runs of balance rows of each (code, auxiliary) of a current account met so far: looked up
// once for each line of a current account, in a table of open addressing.
class TramosPorAuxiliar {
public:
    const Tramo* buscar(std::uint64_t clave) const {
        if (filas_.empty()) return nullptr;
        for (std::size_t i = lugar(clave);; i = (i + 1) & (filas_.size() - 1)) {
            if (filas_[i].clave == 0) return nullptr;
            if (filas_[i].clave == clave + 1) return &filas_[i].tramo;
        }
    }
    Tramo poner(std::uint64_t clave, Tramo t) {
        if (2 * (usadas_ + 1) > filas_.size()) crecer();
        std::size_t i = lugar(clave);
        while (filas_[i].clave != 0) i = (i + 1) & (filas_.size() - 1);
        filas_[i] = {clave + 1, t};
        ++usadas_;
        return t;
    }

private:
    struct Entrada {
        std::uint64_t clave = 0;   // the key plus one; 0 is free
        Tramo tramo;
    };
    std::size_t lugar(std::uint64_t clave) const {
        return static_cast<std::size_t>((clave * 0x9E3779B97F4A7C15ULL) >> 20) & (filas_.size() - 1);
    }
    void crecer() {
        std::vector<Entrada> viejas(std::max<std::size_t>(1024, 2 * filas_.size()));
        viejas.swap(filas_);
        usadas_ = 0;
        for (const Entrada& e : viejas)
            if (e.clave != 0) poner(e.clave - 1, e.tramo);
    }
    std::vector<Entrada> filas_;
    std::size_t usadas_ = 0;
};

constexpr std::uint32_t kSinAuxiliar = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint32_t kSinClave = std::numeric_limits<std::uint32_t>::max();

} // namespace

const std::array<const char*, 22> AnalisisCuenta::kColumnas{
    "Cuenta", "PlNom",   "Auxiliar", "AuNom",         "Fecha_Documento", "Tipo_Documento", "Serie_Documento",
    "Numero_Documento", "Tipo_de_Cambio", "Moneda", "Saldo_Inicial", "Debe", "Haber", "SaldoAuxiliar",
    "SaldoCuenta", "Detalle", "Tipo", "Numero", "Mes", "Analisis", "EsTotal", "NroFila"};

AnalisisCuenta::AnalisisCuenta(shell::Sesion& s) : s_(s) {
    if (!s_.GestorBases) throw std::logic_error("Sin gestor de bases de datos");
    saldos_ = s_.GestorBases->FileTemp(s_.BaseTrabajo);
    analisis_ = s_.GestorBases->FileTemp(s_.BaseTrabajo);
}

AnalisisCuenta::~AnalisisCuenta() {
    for (const auto& t : {saldos_, analisis_}) {
        try {
            if (s_.BaseTrabajo.isOpen() && s_.BaseTrabajo.hasTable(t)) s_.BaseTrabajo.dropTable(t);
        } catch (...) {
            // A work table left behind has a name no other window is given.
        }
    }
}

std::optional<std::int64_t> AnalisisCuenta::Preparar(const OpcionesAnalisis& o,
                                                     const std::function<void(std::int64_t)>& avance) {
    const std::string a1 = db::text::trim(o.cuentaDesde), a2 = db::text::trim(o.cuentaHasta);
    if (a1.empty() || a2.empty()) return std::nullopt;
    if (o.mesDesde < 1 || o.mesHasta > 14 || o.mesDesde > o.mesHasta)
        throw std::invalid_argument("El periodo inicial debe ser anterior o igual al final.");
    const std::string& ano = s_.AnoProceso;
    for (int p = o.mesDesde; p <= o.mesHasta; ++p) {
        const std::string tr = common::NombreTablaMes("Tr", mes2(p), ano);
        if (!s_.BaseEmpresa.hasTable(tr))
            throw db::DbError(db::jet::TableNotFound, "No existe la tabla de movimientos " + tr + ".");
    }

    db::Database& w = s_.BaseTrabajo;
    db::Adjunta empresa(w, s_.BaseEmpresa.path(), kAlias, s_.ClaveBase);
    const std::string pl = tablaEmpresa(s_, shell::tabla::Pl), au = tablaEmpresa(s_, shell::tabla::Au);
    const std::string sa = tablaEmpresa(s_, o.extranjera ? shell::tabla::Ex : shell::tabla::Sa);
    const std::string sal = db::quoteName(saldos_), ana = db::quoteName(analisis_);
    auto tx = w.transaction();
    for (const auto& t : {saldos_, analisis_})
        if (w.hasTable(t)) w.dropTable(t);

    // The balance rows of the range: an account ("01") or one auxiliary of it ("02").
    db::TableDef ds;
    ds.name = saldos_;
    ds.fields = {campo("Cuenta", FieldType::Text, 20), campo("Auxiliar", FieldType::Text, 11),
                 campo("PlNom", FieldType::Text, 100), campo("AuNom", FieldType::Text, 80),
                 campo("Analisis", FieldType::Long), campo("Anterior", FieldType::Currency),
                 campo("Debe", FieldType::Currency), campo("Haber", FieldType::Currency)};
    ds.indexes = {db::IndexDef{"Cuenta", {{"Cuenta"}, {"Auxiliar"}}, false, false}};
    w.createTable(ds);
    const SumaPeriodos suma("Sa");
    w.execute("INSERT INTO " + sal + " (Cuenta, Auxiliar, PlNom, AuNom, Analisis, Anterior, Debe, Haber) "
              "SELECT Sa.Cuenta, Sa.Auxiliar, Pl.Nombre, Au.Nombre, IFNULL(Pl.Analisis, 0), " +
                  suma.Saldo(1, o.mesDesde - 1) + ", " + suma.Suma(o.mesDesde, o.mesHasta, LadoSaldo::Debe) + ", " +
                  suma.Suma(o.mesDesde, o.mesHasta, LadoSaldo::Haber) + " FROM " + sa + " Sa LEFT JOIN " + pl +
                  " Pl ON Sa.Cuenta = Pl.Cuenta LEFT JOIN " + au + " Au ON Sa.Auxiliar = Au.Auxiliar "
                  "WHERE Sa.Cuenta BETWEEN ?1 AND ?2 AND Sa.Tipo IN ('01', '02')",
              {Value(a1), Value(a2)});

    db::TableDef da;
    da.name = analisis_;
    da.fields = {campo("Cuenta", FieldType::Text, 20),         campo("PlNom", FieldType::Text, 100),
                 campo("Auxiliar", FieldType::Text, 11),       campo("AuNom", FieldType::Text, 80),
                 campo("Fecha_Documento", FieldType::Date),    campo("Tipo_Documento", FieldType::Text, 2),
                 campo("Serie_Documento", FieldType::Text, 20), campo("Numero_Documento", FieldType::Text, 20),
                 campo("Tipo_de_Cambio", FieldType::Double),   campo("Moneda", FieldType::Text, 1),
                 campo("Saldo_Inicial", FieldType::Currency),  campo("Debe", FieldType::Currency),
                 campo("Haber", FieldType::Currency),          campo("SaldoAuxiliar", FieldType::Currency),
                 campo("SaldoCuenta", FieldType::Currency),    campo("Detalle", FieldType::Text, 40),
                 campo("Tipo", FieldType::Text, 3),            campo("Numero", FieldType::Text, 6),
                 campo("Mes", FieldType::Text, 2),             campo("Analisis", FieldType::Long),
                 campo("EsTotal", FieldType::Long),            campo("NroFila", FieldType::Long)};
    w.createTable(da);

    // The total rows are dated at the end of the month before the first period (January for the
    // opening; December for the closing) when the account carries lines, otherwise the day before
    // that month.
    const int mesTotales = o.mesDesde == 1 ? 1 : std::min(o.mesDesde - 1, 12);
    const auto primero = db::Date::make(std::stoi(ano), mesTotales, 1);
    if (!primero) throw std::invalid_argument("Año de proceso no válido: " + ano);
    const std::string fin = primero->addMonths(1).addDays(-1).iso(), antes = primero->addDays(-1).iso();

    // The balance rows, each with its cells and, when shown, its total row. The values are read
    // without their declared types ("+Columna"), as stored. Each row's place in display order
    // (rows of equal codes and names share it) is read with it: the rows are sorted by their
    // balance row's place instead of by four texts.
    Celdas celdas;
    Claves claves;
    const bool porFecha = o.ordenFecha;
    const std::size_t iMes = porFecha ? kMesOFecha : kFechaOMes, iFecha = porFecha ? kFechaOMes : kMesOFecha;
    std::vector<Saldo> saldos;
    std::vector<Fila> filas;
    {
        auto st = w.prepare("SELECT rowid, Cuenta, PlNom, Auxiliar, AuNom, +Analisis, +Anterior, +Debe, +Haber, "
                            "DENSE_RANK() OVER (ORDER BY Cuenta, PlNom, Auxiliar, AuNom), "
                            "Analisis <> 0, NOT (Anterior = 0 AND Debe = 0 AND Haber = 0), Analisis FROM " + sal +
                            " ORDER BY rowid");
        while (st.step()) {
            Saldo sd;
            sd.fila = st.columnInt(0);
            sd.rango = st.columnInt(9);
            sd.analisis = st.columnInt(10) != 0;
            sd.mostrado = st.columnInt(11) != 0;
            sd.marca = st.columnInt(12);
            sd.conCodigos = !st.isNull(1) && !st.isNull(3);
            sd.cuenta = st.columnText(1);
            sd.auxiliar = st.columnText(3);
            sd.cuentaCorrida = db::text::trim(sd.cuenta);
            sd.auxiliarCorrida = db::text::trim(sd.auxiliar);
            sd.celdas = celdas.fin();
            for (int i : {1, 2, 3, 4}) celdas.texto(st, i);
            celdas.valor(st.column(5));
            if (sd.mostrado) {
                Fila f;
                f.rango = sd.rango;
                f.registro = sd.fila;
                f.saldo = static_cast<std::uint32_t>(saldos.size());
                f.total = true;
                f.claves[iMes] = f.claves[kTipoDoc] = f.claves[kSerie] = f.claves[kNumeroDoc] = claves.texto("");
                f.claves[iFecha] = claves.texto(sd.analisis ? fin : antes);
                f.celdas = celdas.fin();
                celdas.nulo();                                      // Tipo_de_Cambio
                celdas.texto("");                                   // Moneda
                for (int i : {6, 7, 8}) celdas.valor(st.column(i)); // Saldo_Inicial, Debe, Haber
                celdas.texto("Total");
                celdas.texto("");                                   // Tipo, Numero
                celdas.texto("");
                celdas.texto("");                                   // Mes
                celdas.texto(sd.analisis ? fin : antes);            // Fecha_Documento
                for (int i = 0; i < 3; ++i) celdas.texto("");       // the document
                filas.push_back(f);
            }
            saldos.push_back(std::move(sd));
        }
    }

    // The balance rows that take lines, by account, auxiliary and row number: the order in which
    // a line's look-up meets them.
    std::vector<std::uint32_t> conLineas;
    for (std::uint32_t i = 0; i < saldos.size(); ++i)
        if (saldos[i].analisis && saldos[i].conCodigos) conLineas.push_back(i);
    std::sort(conLineas.begin(), conLineas.end(), [&](std::uint32_t x, std::uint32_t y) {
        const Saldo &a = saldos[x], &b = saldos[y];
        if (const int c = compararJet(a.cuenta, b.cuenta)) return c < 0;
        if (const int c = compararJet(a.auxiliar, b.auxiliar)) return c < 0;
        return a.fila < b.fila;
    });
    std::vector<std::int64_t> rangoConLineas(conLineas.size());
    for (std::size_t k = 0; k < conLineas.size(); ++k) rangoConLineas[k] = saldos[conLineas[k]].rango;
    auto tramo = [&](Tramo dentro, std::string_view texto, bool esAuxiliar) {
        const std::string clave(texto);
        auto campo = [&](std::uint32_t i) -> const std::string& { return esAuxiliar ? saldos[i].auxiliar : saldos[i].cuenta; };
        const auto b = conLineas.begin();
        const auto lo = std::lower_bound(b + dentro.desde, b + dentro.hasta, clave,
                                         [&](std::uint32_t i, const std::string& k) { return compararJet(campo(i), k) < 0; });
        const auto hi = std::upper_bound(lo, b + dentro.hasta, clave,
                                         [&](const std::string& k, std::uint32_t i) { return compararJet(k, campo(i)) < 0; });
        return Tramo{static_cast<std::uint32_t>(lo - b), static_cast<std::uint32_t>(hi - b)};
    };

    // The current accounts of the chart.
    std::vector<std::string> corrientes;
    {
        auto st = w.prepare("SELECT Cuenta FROM " + pl + " WHERE CtaCte = 1 AND Cuenta IS NOT NULL");
        while (st.step()) corrientes.push_back(st.columnText(0));
    }
    std::sort(corrientes.begin(), corrientes.end(), [](const std::string& a, const std::string& b) { return compararJet(a, b) < 0; });

    // Each code of the lines is looked up once, by its exact text; so is each auxiliary of an
    // account.
    std::unordered_map<std::string, Codigo, HashTexto, std::equal_to<>> codigos;
    // The code's entry of the map (its key is the text the last code of a column is compared with).
    auto codigo = [&](std::string_view texto) -> const std::pair<const std::string, Codigo>& {
        if (auto it = codigos.find(texto); it != codigos.end()) return *it;
        Codigo c;
        c.id = static_cast<std::uint32_t>(codigos.size());
        const std::string t(texto);
        c.enRango = compararJet(t, a1) >= 0 && compararJet(t, a2) <= 0;
        const auto r = std::equal_range(corrientes.begin(), corrientes.end(), t,
                                        [](const std::string& x, const std::string& y) { return compararJet(x, y) < 0; });
        c.corrientes = static_cast<std::uint32_t>(r.second - r.first);
        c.cuenta = tramo(Tramo{0, static_cast<std::uint32_t>(conLineas.size())}, t, false);
        c.sinAuxiliar = tramo(c.cuenta, "", true);
        return *codigos.emplace(t, c).first;
    };
    std::unordered_map<std::string, std::uint32_t, HashTexto, std::equal_to<>> auxiliares;
    std::vector<std::string> textosAuxiliar;
    std::string_view ultimoAuxiliar;   // the last auxiliary looked up (a key of the map) and its id
    std::uint32_t idUltimoAuxiliar = kSinAuxiliar;
    auto auxiliar = [&](std::string_view texto) {
        if (idUltimoAuxiliar != kSinAuxiliar && texto == ultimoAuxiliar) return idUltimoAuxiliar;
        auto it = auxiliares.find(texto);
        if (it == auxiliares.end()) {
            textosAuxiliar.emplace_back(texto);
            it = auxiliares.emplace(std::string(texto), static_cast<std::uint32_t>(textosAuxiliar.size() - 1)).first;
        }
        ultimoAuxiliar = it->first;
        return idUltimoAuxiliar = it->second;
    };
    TramosPorAuxiliar porAuxiliar;   // (code, auxiliary) of a current account

    // Lines: each period's lines of an account of the range, and once more under their cost
    // centre when that lies in the range; the auxiliary only on a current account. They meet the
    // balance row of their account and auxiliary. One pass over each period's lines.
    const std::string debe = o.extranjera ? "DebeME" : "DebeMN", haber = o.extranjera ? "HaberME" : "HaberMN";
    std::array<const Codigo*, 2> ultimoCodigo{};          // each code column's last code, looked up first
    std::array<std::string_view, 2> ultimoTexto{};
    std::array<std::uint32_t, kClaves> ultimaClave;   // each key column's last text, looked up first
    ultimaClave.fill(kSinClave);
    std::uint32_t ultimaFecha = kSinClave;   // the date key of the last line that made rows
    for (int p = o.mesDesde; p <= o.mesHasta; ++p) {
        const std::string tr = std::string(kAlias) + "." + db::quoteName(common::NombreTablaMes("Tr", mes2(p), ano));
        auto st = w.prepare("SELECT rowid, Cuenta, Centro_de_Costo, Auxiliar, Mes, +Fecha_Documento, Tipo_Documento, "
                            "Serie_Documento, Numero_Documento, +Tipo_de_Cambio, Moneda, " + debe + ", " + haber +
                            ", Detalle, Tipo, Numero FROM " + tr);
        while (st.step()) {
            std::size_t propias = std::string::npos;
            std::array<std::uint32_t, kClaves> clavesPropias{};
            std::uint32_t idAuxiliar = 0;
            bool conId = false;
            auto idDelAuxiliar = [&] {
                if (!conId) {
                    const auto texto = st.columnViewOrNull(3);
                    idAuxiliar = texto ? auxiliar(*texto) : kSinAuxiliar;
                    conId = true;
                }
                return idAuxiliar;
            };
            for (std::uint8_t rama = 0; rama < 2; ++rama) {
                const int col = rama == 0 ? 1 : 2;
                const auto leido = st.columnViewOrNull(col);
                if (!leido) continue;
                const std::string_view codigoLeido = *leido;
                if (!ultimoCodigo[rama] || ultimoTexto[rama] != codigoLeido) {
                    const auto& hallado = codigo(codigoLeido);
                    ultimoCodigo[rama] = &hallado.second;
                    ultimoTexto[rama] = hallado.first;
                }
                const Codigo& c = *ultimoCodigo[rama];
                if (!c.enRango) continue;
                Tramo t = c.sinAuxiliar;
                if (c.corrientes > 0) {
                    const std::uint32_t id = idDelAuxiliar();
                    if (id == kSinAuxiliar) continue;
                    const std::uint64_t clave = (static_cast<std::uint64_t>(c.id) << 32) | id;
                    const Tramo* hallado = porAuxiliar.buscar(clave);
                    t = hallado ? *hallado : porAuxiliar.poner(clave, tramo(c.cuenta, textosAuxiliar[id], true));
                }
                if (t.desde == t.hasta) continue;
                if (propias == std::string::npos) {
                    propias = celdas.fin();
                    celdas.valor(st.column(9));
                    celdas.texto(st, 10);
                    celdas.nulo();
                    // An amount that is not a whole number of ten-thousandths fails here, as the
                    // running balances would fail on it.
                    for (int i : {11, 12}) {
                        if (st.isNull(i)) celdas.nulo();
                        else celdas.entero(st.columnCurrency(i).raw());
                    }
                    for (int i : {13, 14, 15}) celdas.texto(st, i);
                    const Value fecha = st.column(5);
                    // The period and the document, read once for their cells and their keys.
                    const std::pair<std::optional<std::string_view>, std::size_t> textos[] = {
                        {st.columnViewOrNull(4), iMes}, {st.columnViewOrNull(6), kTipoDoc},
                        {st.columnViewOrNull(7), kSerie}, {st.columnViewOrNull(8), kNumeroDoc}};
                    celdas.textoONulo(textos[0].first);
                    celdas.valor(fecha);
                    for (int i : {1, 2, 3}) celdas.textoONulo(textos[i].first);
                    // The lines of a voucher share their date: the last one's text is compared first.
                    if (fecha.kind() == Value::Kind::Text && ultimaFecha != kSinClave && claves.esTexto(ultimaFecha) &&
                        claves.textoDe(ultimaFecha) == fecha.textRef())
                        clavesPropias[iFecha] = ultimaFecha;
                    else
                        clavesPropias[iFecha] = ultimaFecha = claves.valor(fecha);
                    for (const auto& [texto, k] : textos) {
                        std::uint32_t& ultimo = ultimaClave[k];
                        if (!texto) {
                            clavesPropias[k] = claves.nulo();
                            continue;
                        }
                        const std::string_view v = *texto;
                        if (ultimo == kSinClave || !claves.esTexto(ultimo) || claves.textoDe(ultimo) != v) ultimo = claves.texto(v);
                        clavesPropias[k] = ultimo;
                    }
                }
                Fila f;
                f.registro = st.columnInt(0);
                f.celdas = propias;
                f.claves = clavesPropias;
                f.periodo = static_cast<std::uint8_t>(p);
                f.rama = rama;
                f.auxiliar = rama == 0 ? idDelAuxiliar() : 0;
                // A code that is two current accounts of the chart meets the balance rows once for each.
                for (std::uint32_t vez = 0; vez < std::max<std::uint32_t>(c.corrientes, 1); ++vez)
                    for (std::uint32_t k = t.desde; k < t.hasta; ++k) {
                        f.saldo = conLineas[k];
                        f.rango = rangoConLineas[k];
                        filas.push_back(f);
                        ++f.emision;
                    }
            }
        }
    }

    // The auxiliaries' ranks (the order of the account's lines), blank first.
    {
        std::vector<std::uint32_t> ids(textosAuxiliar.size());
        for (std::uint32_t i = 0; i < ids.size(); ++i) ids[i] = i;
        std::sort(ids.begin(), ids.end(), [&](std::uint32_t x, std::uint32_t y) {
            return compararJet(textosAuxiliar[x], textosAuxiliar[y]) < 0;
        });
        std::vector<std::uint32_t> rango(ids.size());
        std::uint32_t r = 0;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (i == 0 || compararJet(textosAuxiliar[ids[i - 1]], textosAuxiliar[ids[i]]) != 0) ++r;
            rango[ids[i]] = r;
        }
        for (auto& f : filas)
            if (f.rama == 0 && !f.total) f.auxiliar = f.auxiliar == kSinAuxiliar ? 0 : rango[f.auxiliar];
    }

    // Display order: by balance row, its total row first, then the lines by period and date (or
    // date and period) and document.
    {
        const auto nuevo = claves.ordenar();
        for (auto& f : filas)
            for (auto& k : f.claves) k = nuevo[k];
    }
    std::sort(filas.begin(), filas.end(), [&](const Fila& a, const Fila& b) {
        if (a.rango != b.rango) return a.rango < b.rango;
        if (a.total != b.total) return a.total;
        for (std::size_t i = 0; i < kClaves; ++i)
            if (const int c = claves.orden(a.claves[i], b.claves[i])) return c < 0;
        if (a.periodo != b.periodo) return a.periodo < b.periodo;
        if (a.rama != b.rama) return a.rama < b.rama;
        if (a.auxiliar != b.auxiliar) return a.auxiliar < b.auxiliar;
        if (a.registro != b.registro) return a.registro < b.registro;
        return a.emision < b.emision;
    });

    // The rows in display order, so their row numbers are the display order, each with its
    // running balances. A line's own balance-row cells are bound when its balance row changes.
    std::string columnas, valores, valoresLinea;
    for (std::size_t i = 0; i < kColumnas.size(); ++i) {
        columnas += (i ? ", " : "") + std::string(kColumnas[i]);
        const std::string v = "?" + std::to_string(i + 1);
        valores += (i ? ", " : "") + v;
        valoresLinea += (i ? ", " : "") + (i == cSaldoInicial ? std::string("NULL") : i == cEsTotal ? std::string("0") : v);
    }
    Insercion insTotal(w.prepare("INSERT INTO " + ana + " (" + columnas + ") VALUES (" + valores + ")"));
    Insercion insLinea(w.prepare("INSERT INTO " + ana + " (" + columnas + ") VALUES (" + valoresLinea + ")"));
    Corrida corrida;
    FilaCorrida fc;
    std::int64_t n = 0;
    std::optional<std::uint32_t> saldoLinea;   // the balance row whose cells insLinea holds
    std::array<Celdas::Celda, kCeldasFila> c{};
    std::array<Celdas::Celda, kCeldasSaldo> cs{};
    constexpr std::size_t kAdelanto = 8;
    for (std::size_t i = 0; i < filas.size(); ++i) {
        if (i + kAdelanto < filas.size()) celdas.anticipar(filas[i + kAdelanto].celdas);
        const Fila& f = filas[i];
        const Saldo& sd = saldos[f.saldo];
        std::size_t pos = f.celdas;
        for (auto& x : c) x = celdas.leer(pos);
        fc.total = f.total;
        fc.analisis = sd.marca != 0;
        fc.cuenta = sd.cuentaCorrida;
        fc.auxiliar = sd.auxiliarCorrida;
        fc.saldoInicial = f.total ? importe(c[kInicial]) : Currency();
        fc.movimiento = importe(c[kDebe]) - importe(c[kHaber]);
        fc.saldoAuxiliar.reset();
        fc.saldoCuenta.reset();
        corrida.fila(fc);
        Insercion& ins = f.total ? insTotal : insLinea;
        if (f.total || saldoLinea != f.saldo) {
            pos = sd.celdas;
            for (auto& x : cs) x = celdas.leer(pos);
            ins.celda(1 + cCuenta, cs[kCuenta]);
            ins.celda(1 + cPlNom, cs[kPlNom]);
            ins.celda(1 + cAuxiliar, cs[kAuxiliar]);
            ins.celda(1 + cAuNom, cs[kAuNom]);
            ins.celda(1 + cAnalisis, cs[kAnalisis]);
            if (!f.total) saldoLinea = f.saldo;
        }
        ins.celda(1 + cFecha, c[kFechaFila]);
        ins.celda(1 + cTipoDoc, c[kTipoDocFila]);
        ins.celda(1 + cSerie, c[kSerieFila]);
        ins.celda(1 + cNumeroDoc, c[kNumeroDocFila]);
        ins.celda(1 + cMes, c[kMesFila]);
        ins.celda(1 + cCambio, c[kCambio]);
        ins.celda(1 + cMoneda, c[kMoneda]);
        ins.celda(1 + cDebe, c[kDebe]);
        ins.celda(1 + cHaber, c[kHaber]);
        ins.valor(1 + cSaldoAuxiliar, opcional(fc.saldoAuxiliar));
        ins.valor(1 + cSaldoCuenta, opcional(fc.saldoCuenta));
        ins.celda(1 + cDetalle, c[kDetalle]);
        ins.celda(1 + cTipo, c[kTipo]);
        ins.celda(1 + cNumero, c[kNumero]);
        if (f.total) {
            ins.celda(1 + cSaldoInicial, c[kInicial]);
            ins.valor(1 + cEsTotal, Value(1));
        }
        ins.valor(1 + cNroFila, Value(static_cast<long long>(++n)));
        ins.escribir();
        if (n % 20000 == 0 && avance) avance(n);
    }
    tx.commit();
    if (avance) avance(n);
    return n;
}

} // namespace vorlan::app
