#include "UDSaldosCTB.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <unordered_map>

#include "common/ClaveMovimiento.h"
#include "common/NombresTablas.h"
#include "db/date.h"
#include "db/text.h"
#include "db/value.h"

namespace vorlan::plugins {

using vorlan::db::Currency;
using vorlan::db::Database;
using vorlan::db::Date;
using vorlan::db::DbError;
using vorlan::db::Value;
namespace jet = vorlan::db::jet;
namespace text = vorlan::db::text;

namespace {

// The periods of a year, in the order of the period columns: "01" opening, "02" to "13"
// January to December, "14" closing.
constexpr std::array<const char*, 14> Periodos = {"Apertura", "Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio",
                                                  "Julio", "Agosto", "Setiembre", "Octubre", "Noviembre",
                                                  "Diciembre", "Cierre"};

[[noreturn]] void invalido(const std::string& mensaje) { throw DbError(jet::General, mensaje); }

// A field filled out to its width; the field must fit.
std::string ancho(std::string_view valor, int width, const char* campo) {
    std::string t = text::trim(valor);
    if (text::length(t) > static_cast<std::size_t>(width))
        invalido(std::string("El valor '") + t + "' no cabe en " + campo + " (" + std::to_string(width) + " caracteres).");
    return text::padRight(t, static_cast<std::size_t>(width));
}

bool enBlanco(std::string_view s) { return text::trimmed(s).empty(); }

// Reads a number of the chart null-safe, as the engine's readers of the chart do.
std::int64_t leerEntero(const Value& v) {
    try {
        return v.toInt();
    } catch (const std::exception&) {
        return 0;
    }
}

// A date argument of a line: "DD/MM/YYYY" or ISO; a blank text is the empty date. The balance
// rows keep the day only: a time of day given with it is dropped.
// The last date read is kept: the lines of a voucher share their dates.
Date leerFecha(const std::string& valor, const char* campo) {
    thread_local std::string ultimoTexto;
    thread_local Date ultimaFecha = Date::empty();
    if (!ultimoTexto.empty() && valor == ultimoTexto) return ultimaFecha;
    if (enBlanco(valor)) return Date::empty();
    auto d = Date::parse(text::trim(valor));
    if (!d) invalido(std::string("La fecha '") + valor + "' de " + campo + " no es válida.");
    ultimaFecha = *Date::make(d->year(), d->month(), d->day());
    ultimoTexto = valor;
    return ultimaFecha;
}

std::string q(const std::string& name) { return vorlan::db::quoteName(name); }

// The assignment that adds an amount to a balance cell: SumaImporte refuses a cell that is not
// an integer and a sum beyond the 64-bit range, so the statement fails instead of storing a REAL.
std::string sumar(const std::string& columna, const std::string& importe) {
    return columna + " = SumaImporte(" + columna + ", " + importe + ")";
}

// An account row met again under another spelling of its key (the key is blind to case): the row
// takes the key that comes first byte for byte, whichever line came first, so that posting and a
// recovery, which writes the rows in the order of their keys, spell it alike. Only a key with a
// letter has another spelling: the others keep the plain upsert, which rewrites no key column.
bool conLetras(std::string_view clave) {
    return std::any_of(clave.begin(), clave.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x80 || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
    });
}
std::string claveCuentaMenor() {
    const std::string menor = "excluded.Busqueda < Busqueda COLLATE BINARY";
    std::string r;
    for (const char* c : {"Cuenta", "Auxiliar", "Centro_de_Costo", "Busqueda"})
        r += std::string(", ") + c + " = CASE WHEN " + menor + " THEN excluded." + c + " ELSE " + c + " END";
    return r;
}

// The rows of a map in the order of their keys: written so, the rows go into the table's index
// in its own order.
template <class Mapa>
std::vector<const typename Mapa::value_type*> enOrden(const Mapa& m) {
    std::vector<const typename Mapa::value_type*> v;
    v.reserve(m.size());
    for (const auto& e : m) v.push_back(&e);
    std::sort(v.begin(), v.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
    return v;
}

// Asks the processor for the whole of an object ahead of its reading.
template <class T>
void anticiparObjeto(const T* objeto) {
    const char* p = reinterpret_cast<const char*>(objeto);
    for (std::size_t i = 0; i < sizeof(T); i += 64) __builtin_prefetch(p + i);
}

void validarTabla(const std::string& tabla) {
    if (!vorlan::db::isValidName(tabla)) invalido("Nombre de tabla no válido: " + tabla);
}

} // namespace

// ------------------------------------------------------------------------------------ helpers

std::string nombreTabla(std::string_view prefijo, std::string_view ano) {
    static constexpr std::array<std::string_view, 10> Prefijos = {"Pl", "Sa", "Ex", "SN", "SE", "AN", "AE", "Pr", "El", "Ac"};
    bool conocido = false;
    for (auto p : Prefijos) conocido = conocido || p == prefijo;
    if (!conocido) invalido("Prefijo de tabla desconocido: " + std::string(prefijo));
    if (!vorlan::common::EsAnoProceso(ano)) invalido("Año de proceso no válido: " + std::string(ano));
    std::string nombre = vorlan::common::NombreTablaAnual(prefijo, ano);
    validarTabla(nombre);
    return nombre;
}

std::vector<int> longitudesNiveles(std::string_view niveles) {
    std::vector<int> out;
    int n = 0;
    for (char c : niveles) {
        if (c < '1' || c > '9') invalido("Niveles no válidos: " + std::string(niveles));
        n += c - '0';
        out.push_back(n);
    }
    return out;
}

std::string columnaPeriodo(int periodo, int lado) {
    if (periodo < 1 || periodo > 14) invalido("Periodo no válido: " + std::to_string(periodo));
    return std::string(Periodos[static_cast<std::size_t>(periodo - 1)]) + (lado == 0 ? "_Debe" : "_Haber");
}

ImportesLinea importesLinea(Currency importe, std::string_view moneda, double tipoCambio, bool alCentimo) {
    if (!std::isfinite(tipoCambio) || tipoCambio < 0)
        invalido("Tipo de cambio no válido: " + std::to_string(tipoCambio));
    ImportesLinea r;
    r.nacional = importe;
    try {
        // The rate as the decimal it was typed with: a rate that rounds to 0 at six places is 0.
        // Lines come in runs of one rate: the last conversion is kept.
        thread_local double ultimoCambio = 0;
        thread_local vorlan::db::Rate ultimaTasa;
        if (tipoCambio != ultimoCambio || std::signbit(tipoCambio) != std::signbit(ultimoCambio)) {
            ultimaTasa = vorlan::db::Rate::fromDouble(tipoCambio);
            ultimoCambio = tipoCambio;
        }
        const vorlan::db::Rate cambio = ultimaTasa;
        r.conExtranjera = !cambio.isZero();
        if (!r.conExtranjera) return r;
        const int decimales = alCentimo ? 2 : 4;
        if (moneda == "N") {
            r.extranjera = importe.dividedBy(cambio, decimales, vorlan::db::Rounding::HalfEven);
        } else {
            r.extranjera = importe;
            r.nacional = importe.times(cambio, decimales,
                                       alCentimo ? vorlan::db::Rounding::HalfAwayFromZero : vorlan::db::Rounding::HalfEven);
        }
    } catch (const std::exception& e) {
        throw DbError(jet::Overflow, std::string("Importe fuera de rango: ") + e.what());
    }
    return r;
}

ClaveSaldos::ClaveSaldos(int longCta) : longCta_(longCta) {
    if (longCta < 1 || longCta > 100) invalido("Longitud de cuenta no válida: " + std::to_string(longCta));
}

std::string ClaveSaldos::cuenta(std::string_view codigo) const { return ancho(codigo, longCta_, "la cuenta"); }

std::string ClaveSaldos::auxiliar(std::string_view codigo) const { return ancho(codigo, AnchoAuxiliar, "el auxiliar"); }

std::string ClaveSaldos::nivel(std::string_view codigo, int n) const {
    const std::string t = text::trim(codigo);
    return text::padRight(text::left(t, static_cast<std::size_t>(std::max(n, 0))), static_cast<std::size_t>(longCta_));
}

std::string ClaveSaldos::busqueda(std::string_view cuenta, std::string_view auxiliar, std::string_view centroCosto) const {
    // The cost centre is the last field, but Sa/Ex keep it at its full width like the other two.
    return this->cuenta(cuenta) + this->auxiliar(auxiliar) + ancho(centroCosto, longCta_, "el centro de costo");
}

std::string ClaveSaldos::busquedaDoc(std::string_view cuenta, std::string_view auxiliar, std::string_view tipoDocumento,
                                     std::string_view serie, std::string_view numero) const {
    return this->cuenta(cuenta) + documento(auxiliar, tipoDocumento, serie, numero);
}

std::string ClaveSaldos::documento(std::string_view auxiliar, std::string_view tipoDocumento, std::string_view serie,
                                   std::string_view numero) {
    return ancho(auxiliar, AnchoAuxiliar, "el auxiliar") + ancho(tipoDocumento, AnchoTipoDocumento, "el tipo de documento") +
           ancho(serie, AnchoSerie, "la serie") + text::trim(numero);
}

std::string ClaveSaldos::busquedaActivo(std::string_view cuenta, std::string_view activo, std::string_view tipoActivo,
                                        std::string_view numeroActivo) const {
    return this->cuenta(cuenta) + ancho(activo, AnchoActivo, "el activo") +
           ancho(tipoActivo, AnchoTipoActivo, "el tipo de activo") + text::trim(numeroActivo);
}

// ----------------------------------------------------------------------------------- settings

void UDSaldosCTB::trsPlan(std::string tabla) { validarTabla(tabla); trsPlan_ = std::move(tabla); }
void UDSaldosCTB::trsControlMN(std::string tabla) { validarTabla(tabla); trsControlMN_ = std::move(tabla); }
void UDSaldosCTB::trsControlME(std::string tabla) { validarTabla(tabla); trsControlME_ = std::move(tabla); }
void UDSaldosCTB::trsControlActMN(std::string tabla) { validarTabla(tabla); trsControlActMN_ = std::move(tabla); }
void UDSaldosCTB::trsControlActME(std::string tabla) { validarTabla(tabla); trsControlActME_ = std::move(tabla); }
void UDSaldosCTB::trsControlDocMN(std::string tabla) { validarTabla(tabla); trsControlDocMN_ = std::move(tabla); }
void UDSaldosCTB::trsControlDocME(std::string tabla) { validarTabla(tabla); trsControlDocME_ = std::move(tabla); }
void UDSaldosCTB::trsControlPre(std::string tabla) { validarTabla(tabla); trsControlPre_ = std::move(tabla); }
void UDSaldosCTB::trsControlIng(std::string tabla) { validarTabla(tabla); trsControlIng_ = std::move(tabla); }

// ------------------------------------------------------------------------------------ context

// The chart's flags of one account.
struct UDSaldosCTB::Plan {
    std::int64_t ctaCte = 0;
    std::int64_t costo = 0;
    std::int64_t auxiliar = 0;
    std::string ingreso;
    std::string egreso;
    std::int64_t tipo = 0;
    std::int64_t activoFijo = 0;
};

// The balance deltas of a batch of lines, added up in memory and written once per row: account,
// document, fixed-asset and budget rows. Document and asset rows, whose descriptive fields follow
// the order of the lines, keep what the lines one by one would have left.
struct UDSaldosCTB::Lote {
    // The account rows of one currency, each by the numbers of its three codes (Contexto::pieza:
    // account, auxiliary and cost centre, each filled out to its width), found in an
    // open-addressing table that holds the keys itself. A period's amounts lie in an array of
    // their own: a posting touches one slot and one pair of amounts, in tables that stay small.
    class FilasCuenta {
    public:
        using Clave = std::array<std::uint32_t, 3>;
        // Adds an amount to a side (0 debit, 1 credit) of a period (1 .. 14) of a row. `solo`: the
        // row of a code alone (blank auxiliary and cost centre), the most posted, found by the
        // code's number without a search.
        void sumar(const Clave& clave, bool solo, int periodo, int lado, Currency importe) {
            auto& importes = importes_[static_cast<std::size_t>(periodo - 1)];
            std::uint32_t fila = 0;
            if (solo) {
                if (porCodigo_.size() <= clave[0]) porCodigo_.resize(clave[0] + 1, 0);
                std::uint32_t& f = porCodigo_[clave[0]];
                if (f == 0) f = buscar(clave) + 1;
                fila = f - 1;
            } else {
                fila = buscar(clave);
            }
            if (importes.size() <= fila) importes.resize(claves_.size());
            importes[fila][static_cast<std::size_t>(lado)] += importe;
        }
        const std::vector<Clave>& claves() const { return claves_; }
        Currency importe(std::size_t fila, int periodo, int lado) const {
            const auto& importes = importes_[static_cast<std::size_t>(periodo - 1)];
            return fila < importes.size() ? importes[fila][static_cast<std::size_t>(lado)] : Currency();
        }
        // Asks the processor for a row's amounts of every period ahead of their reading: the rows
        // are written in the order of their keys, not of their places.
        void anticipar(std::size_t fila) const {
            for (const auto& importes : importes_)
                if (fila < importes.size()) __builtin_prefetch(&importes[fila]);
        }
        std::size_t size() const { return claves_.size(); }
        bool empty() const { return claves_.empty(); }
        void clear() {
            claves_.clear();
            ranuras_.clear();
            porCodigo_.clear();
            for (auto& v : importes_) v.clear();
        }

    private:
        struct Ranura {
            Clave clave{};
            std::uint32_t fila = 0;   // 1 + the row's place in claves_; 0 for a free slot
        };
        std::uint32_t buscar(const Clave& clave) {
            if ((claves_.size() + 1) * 2 > ranuras_.size()) crecer();
            std::size_t r = ranura(clave);
            for (;; r = (r + 1) & (ranuras_.size() - 1)) {
                const Ranura& x = ranuras_[r];
                if (x.fila == 0) break;
                if (x.clave == clave) return x.fila - 1;
            }
            claves_.push_back(clave);
            ranuras_[r] = {clave, static_cast<std::uint32_t>(claves_.size())};
            return static_cast<std::uint32_t>(claves_.size() - 1);
        }
        std::size_t ranura(const Clave& c) const {
            std::uint64_t h = (std::uint64_t{c[0]} << 32 | c[1]) * 0x9E3779B97F4A7C15ull;
            h ^= (h >> 29) + std::uint64_t{c[2]} * 0xC2B2AE3D27D4EB4Full;
            h ^= h >> 32;
            return static_cast<std::size_t>(h) & (ranuras_.size() - 1);
        }
        void crecer() {
            ranuras_.assign(std::max<std::size_t>(1024, ranuras_.size() * 2), Ranura{});
            for (std::size_t i = 0; i < claves_.size(); ++i) {
                std::size_t r = ranura(claves_[i]);
                while (ranuras_[r].fila != 0) r = (r + 1) & (ranuras_.size() - 1);
                ranuras_[r] = {claves_[i], static_cast<std::uint32_t>(i + 1)};
            }
        }
        std::vector<Clave> claves_;
        std::vector<Ranura> ranuras_;
        std::vector<std::uint32_t> porCodigo_;   // by code number: 1 + the place of its row alone; 0 none yet
        std::array<std::vector<std::array<Currency, 2>>, 14> importes_;   // by period, by row
    };
    std::uint16_t periodosCuentas = 0;                               // bit p - 1: period p has account rows
    FilasCuenta cuentas[2];                                          // by currency
    std::unordered_map<std::string, Currency> presupuesto[4];        // income N/E, expense N/E, by Presupuesto
    std::unordered_map<std::string, Plan> planes;                    // the chart's flags, read once per account
    // A document row: the lines of the batch composed by the rules of its descriptive columns
    // (columnasDescriptivas), which do not depend on their order, so that the row is the same
    // whether it is new (the batch inserts it) or existing (the batch's row is merged into it).
    struct FilaDocumento {
        std::string busqueda, cuenta, auxiliar, tipo, serie, numero;
        // The first line by movement key: its key, currency, period, dates and detail.
        std::string primero, original, mesPro;
        Date fecha;                          // the first's date, or the one that completes a missing date
        Date vencimientoPrimero;
        std::string detallePrimero;
        std::optional<Date> fechaCompleta;   // the earliest date of a line that completes a missing date
        // The latest own-side line by movement key: its key, due date and detail.
        std::string ultimoPropio;
        Date vencimientoPropio;
        std::string detallePropio;
        std::string denominacion, intangible, tipoAccion, tipoNumero, codigoReferencia, serieReferencia,
            numeroReferencia, mesUltimo;     // the last line's (mesUltimo: its period)
        long long operacion = 0;
        Date ultimo;
        double cantidad = 0;
        Currency valor;
        Currency lado[2];
    };
    std::unordered_map<std::string, FilaDocumento> documentos[2];    // by currency, keyed by BusquedaDoc
    // Document tables filled from empty (Acumulador::DocumentosDesdeVacias): the row number of
    // every row written so far, by the key of `documentos`, and the unique keys dropped meanwhile.
    struct DesdeVacias {
        std::unordered_map<std::string, std::int64_t> filas;
        std::vector<vorlan::db::IndexDef> claves;
    };
    std::optional<DesdeVacias> desdeVacias[2];                       // by currency
    // A fixed-asset row: the acquisition date is the earliest document date of its dated lines, the
    // depreciation start the asset master's, else the acquisition date. The table numbers
    // its rows with a counter that every posting into it draws from, also one that meets an
    // existing row: a new row takes the number its first line would have drawn.
    struct FilaActivo {
        std::size_t orden = 0;               // the posting of its first line, 1 for the batch's first
        std::string busqueda, cuenta, activo, tipo, numero;
        Date adquisicion;
        std::optional<Date> inicio;          // the asset master's depreciation start, read once
        Currency lado[2];
    };
    std::unordered_map<std::string, FilaActivo> activos[2];          // by currency, keyed by Busqueda
    std::size_t postingsActivo[2] = {0, 0};                          // by currency
    std::size_t filas() const {
        std::size_t n = 0;
        for (const auto& m : activos) n += m.size();
        for (const auto& m : documentos) n += m.size();
        for (const auto& m : cuentas) n += m.size();
        for (const auto& m : presupuesto) n += m.size();
        return n;
    }
};

// Rows gathered before the batch is written out, to keep its memory bounded.
constexpr std::size_t FilasPorLote = 50000;

// What one posting call needs, checked once: the connection, the period, the account levels.
struct UDSaldosCTB::Contexto {
    Database* db = nullptr;
    int periodo = 0;                 // 1 opening ... 14 closing
    std::vector<int> niveles;        // account level lengths
    ClaveSaldos clave{1};
    Pieza sinAuxiliar, sinCentro;    // the blank auxiliary and cost centre, filled out
    mutable std::array<std::string, 8> sqlCuenta;   // account-row upsert by currency and side; then the same for a key with letters
    Lote* lote = nullptr;            // set while a batch gathers its deltas
    bool soloDocumentos = false;     // the batch gathers the document rows alone
    bool soloDescriptivos = false;   // the batch gathers the document and fixed-asset rows alone
    bool sinPresupuesto = false;     // the batch leaves the budget elements out
    bool soloCuentas = false;        // the batch gathers the account rows alone
    const FilasRetiradas* filtro = nullptr;   // when set, the rows gathered are those noted in it
    // Every filled-out code met, numbered in the order met (the batch's account rows are keyed by
    // these numbers).
    mutable std::unordered_map<std::string, std::uint32_t> numeros;
    mutable std::vector<std::string> textos;   // by number
    Pieza pieza(std::string texto) const {
        auto [it, nueva] = numeros.try_emplace(texto, static_cast<std::uint32_t>(textos.size()));
        if (nueva) textos.push_back(texto);
        return {std::move(texto), it->second};
    }
    // An account or cost-centre code as the postings use it: filled out to its width, and the
    // codes of the levels it reaches. Kept per code: the lines of a run share few codes.
    struct Codigo {
        Pieza ancho;
        std::vector<Pieza> niveles;
    };
    mutable std::unordered_map<std::string, Codigo> codigos;
    mutable const Codigo* contrapartida = nullptr;   // the counterpart account's, once looked up (codigos keeps it)
    const Codigo& codigo(const std::string& valor) const {
        auto it = codigos.find(valor);
        if (it != codigos.end()) return it->second;
        Codigo c{pieza(clave.cuenta(valor)), {}};   // a code that does not fit is refused here, every time
        const std::size_t largo = text::length(text::trim(valor));
        for (int n : niveles) {
            if (largo < static_cast<std::size_t>(n)) break;
            c.niveles.push_back(pieza(clave.nivel(valor, n)));
        }
        return codigos.emplace(valor, std::move(c)).first->second;
    }
    // An auxiliary code filled out to its width, kept per code as the account codes are.
    mutable std::unordered_map<std::string, Pieza> auxiliares;
    const Pieza& auxiliar(const std::string& valor) const {
        auto it = auxiliares.find(valor);
        if (it != auxiliares.end()) return it->second;
        return auxiliares.emplace(valor, pieza(clave.auxiliar(valor))).first->second;
    }
};


UDSaldosCTB::Contexto UDSaldosCTB::contexto() const {
    Contexto ctx;
    if (!tdbEmpresa_ || !tdbEmpresa_->isOpen()) invalido("El motor de saldos no tiene la base de datos de la empresa.");
    ctx.db = tdbEmpresa_;
    int p = 0;
    bool ok = tcMespro_.size() == 2;
    for (char c : tcMespro_) {
        ok = ok && c >= '0' && c <= '9';
        p = p * 10 + (c - '0');
    }
    if (!ok || p < 1 || p > 14) invalido("Periodo de proceso no válido: '" + tcMespro_ + "'.");
    ctx.periodo = p;
    ctx.niveles = longitudesNiveles(tcNiveles_);
    ctx.clave = ClaveSaldos(tiLongcta_);
    ctx.sinAuxiliar = ctx.pieza(ctx.clave.auxiliar(""));
    ctx.sinCentro = ctx.pieza(ctx.clave.cuenta(""));
    return ctx;
}

UDSaldosCTB::Plan UDSaldosCTB::leerPlan(Database& db, const std::string& cuenta) const {
    if (trsPlan_.empty()) invalido("El motor de saldos no tiene el plan de cuentas.");
    auto& st = db.cached("SELECT CtaCte, Costo, Auxiliar, Ingreso_Presupuesto, Egreso_Presupuesto, Tipo, Activo_Fijo FROM " +
                         q(trsPlan_) + " WHERE Cuenta = ?1 LIMIT 1");
    st.bind(1, Value(text::trim(cuenta)));
    Plan plan;
    if (st.step()) {
        plan.ctaCte = leerEntero(st.column(0));
        plan.costo = leerEntero(st.column(1));
        plan.auxiliar = leerEntero(st.column(2));
        plan.ingreso = st.column(3).toText();
        plan.egreso = st.column(4).toText();
        plan.tipo = leerEntero(st.column(5));
        plan.activoFijo = leerEntero(st.column(6));
    }
    st.reset();
    return plan;
}

// ------------------------------------------------------------------------------------ posting

void UDSaldosCTB::SaldosdeCuentas(const std::string& Cuenta, std::string Auxiliar, std::string CC, Currency Importe,
                                  int Partida, const std::string& Moneda, double TipodeCambio, const std::string& TipDoc,
                                  std::string& SerieDoc, std::string& NumDoc, const std::string& FechDoc,
                                  const std::string& FechVen, const std::string& TipoVoucher,
                                  const std::string& NumeroVoucher, std::int32_t Registro,
                                  const std::string& Codigo_Referencia, const std::string& SerieReferencia,
                                  const std::string& Numero_Referencia, const std::string& Denominacion,
                                  Currency Valor, double Cantidad, const std::string& Intangible,
                                  const std::string& Tipo_Accion, const std::string& NPresupuesto, std::string Activo,
                                  std::string Tipo_Activo, std::string Numero_Activo, const std::string& Detalle) {
    LineaSaldos l;
    l.Cuenta = Cuenta;
    l.Auxiliar = std::move(Auxiliar);
    l.CC = std::move(CC);
    l.Importe = Importe;
    l.Partida = Partida;
    l.Moneda = Moneda;
    l.TipodeCambio = TipodeCambio;
    l.TipDoc = TipDoc;
    l.SerieDoc = SerieDoc;
    l.NumDoc = NumDoc;
    l.FechDoc = FechDoc;
    l.FechVen = FechVen;
    l.TipoVoucher = TipoVoucher;
    l.NumeroVoucher = NumeroVoucher;
    l.Registro = Registro;
    l.Codigo_Referencia = Codigo_Referencia;
    l.SerieReferencia = SerieReferencia;
    l.Numero_Referencia = Numero_Referencia;
    l.Denominacion = Denominacion;
    l.Valor = Valor;
    l.Cantidad = Cantidad;
    l.Intangible = Intangible;
    l.Tipo_Accion = Tipo_Accion;
    l.NPresupuesto = NPresupuesto;
    l.Activo = std::move(Activo);
    l.Tipo_Activo = std::move(Tipo_Activo);
    l.Numero_Activo = std::move(Numero_Activo);
    l.Detalle = Detalle;
    SaldosdeCuentas(l);
    SerieDoc = l.SerieDoc;
    NumDoc = l.NumDoc;
}

void UDSaldosCTB::SaldosdeCuentas(LineaSaldos& linea) {
    const Contexto ctx = contexto();
    // The caller's series and number change only when the line is posted.
    const std::string serie = linea.SerieDoc;
    const std::string numero = linea.NumDoc;
    try {
        auto tx = ctx.db->transaction();
        postearLinea(ctx, linea);
        tx.commit();
    } catch (...) {
        linea.SerieDoc = serie;
        linea.NumDoc = numero;
        throw;
    }
}

void UDSaldosCTB::SaldosdeLineas(std::vector<LineaSaldos>& lineas) {
    std::vector<std::pair<std::string, std::string>> documentos;
    documentos.reserve(lineas.size());
    for (const auto& l : lineas) documentos.emplace_back(l.SerieDoc, l.NumDoc);
    try {
        Acumulador acumulador(*this);
        auto tx = tdbEmpresa_->transaction();
        for (auto& l : lineas) {
            acumulador.Agregar(l);
            if (acumulador.Filas() >= FilasPorLote) acumulador.Escribir();
        }
        acumulador.Escribir();
        tx.commit();
    } catch (...) {
        for (std::size_t i = 0; i < lineas.size(); ++i) {
            lineas[i].SerieDoc = std::move(documentos[i].first);
            lineas[i].NumDoc = std::move(documentos[i].second);
        }
        throw;
    }
}

UDSaldosCTB::Acumulador::Acumulador(UDSaldosCTB& motor, bool soloDocumentos)
    : motor_(motor), ctx_(std::make_unique<Contexto>(motor.contexto())), lote_(std::make_unique<Lote>()) {
    ctx_->lote = lote_.get();
    ctx_->soloDocumentos = soloDocumentos;
}

UDSaldosCTB::Acumulador::~Acumulador() = default;

void UDSaldosCTB::Acumulador::Agregar(LineaSaldos& l) {
    if (l.Especial && ctx_->soloDocumentos) return;
    if (l.Especial) motor_.especial(*ctx_, l.Cuenta, l.CC, l.Importe, l.Partida, l.Moneda, l.TipodeCambio);
    else motor_.postearLinea(*ctx_, l);
}

std::size_t UDSaldosCTB::Acumulador::Filas() const { return lote_->filas(); }

bool UDSaldosCTB::Acumulador::PeriodoLleno() const {
    std::size_t n = 0;
    for (const auto& m : lote_->activos) n += m.size();
    for (const auto& m : lote_->documentos) n += m.size();
    for (const auto& m : lote_->presupuesto) n += m.size();
    return n >= FilasPorLote;
}

void UDSaldosCTB::Acumulador::Escribir() {
    auto tx = ctx_->db->transaction();
    motor_.escribirLote(*ctx_);
    for (int moneda = 0; moneda < 2; ++moneda) {
        auto& vacias = lote_->desdeVacias[moneda];
        if (!vacias) continue;
        const std::string& tabla = moneda == 0 ? motor_.trsControlDocMN_ : motor_.trsControlDocME_;
        for (const auto& ix : vacias->claves) ctx_->db->createIndex(tabla, ix);
        vacias.reset();
    }
    tx.commit();
}

void UDSaldosCTB::Acumulador::DocumentosDesdeVacias() {
    Database& db = *ctx_->db;
    if (!db.inTransaction()) invalido("Las tablas de saldos de documentos se llenan desde vacías solo dentro de una transacción.");
    for (int moneda = 0; moneda < 2; ++moneda) {
        if (lote_->desdeVacias[moneda]) continue;
        const std::string& tabla = moneda == 0 ? motor_.trsControlDocMN_ : motor_.trsControlDocME_;
        if (tabla.empty()) invalido("El motor de saldos no tiene la tabla de saldos de documentos.");
        if (!lote_->documentos[moneda].empty() || db.scalar("SELECT 1 FROM " + q(tabla) + " LIMIT 1"))
            invalido("La tabla de saldos de documentos " + tabla + " no está vacía.");
        Lote::DesdeVacias vacias;
        for (const auto& ix : db.tableDef(tabla).indexes) {
            if (!ix.unique && !ix.primary) continue;
            db.dropIndex(tabla, ix);
            vacias.claves.push_back(ix);
        }
        lote_->desdeVacias[moneda] = std::move(vacias);
    }
}

void UDSaldosCTB::Acumulador::EscribirPeriodo() {
    auto tx = ctx_->db->transaction();
    motor_.escribirLote(*ctx_, false);
    tx.commit();
}

void UDSaldosCTB::Acumulador::TomarPeriodo() { ctx_->periodo = motor_.contexto().periodo; }

const std::string& UDSaldosCTB::NumeroDocumentoDeFila(const std::string& tipDoc, const std::string& auxiliar,
                                                     const std::string& numDoc) {
    static const std::string kTicketsAnonimos = "99999999";
    if (text::trimmed(tipDoc) == "03" && text::trimmed(auxiliar) == "99998") return kTicketsAnonimos;
    return numDoc;
}

void UDSaldosCTB::postearLinea(const Contexto& ctx, LineaSaldos& l) const {
    try {
        if (l.Partida != 0 && l.Partida != 1) invalido("Partida no válida: " + std::to_string(l.Partida));
        if (enBlanco(l.Cuenta)) invalido("La línea no tiene cuenta.");
        ImportesLinea importes = importesLinea(l.Importe, l.Moneda, l.TipodeCambio);
        if (l.ImporteMN) importes.nacional = *l.ImporteMN;
        if (l.ImporteME && importes.conExtranjera) importes.extranjera = *l.ImporteME;
        // A batch reads each account's flags once and keeps them (the map's entries stay where they are).
        Plan leido;
        const Plan& plan = [&]() -> const Plan& {
            if (!ctx.lote) return leido = leerPlan(*ctx.db, l.Cuenta);
            auto [it, nueva] = ctx.lote->planes.try_emplace(l.Cuenta);
            if (nueva) it->second = leerPlan(*ctx.db, l.Cuenta);
            return it->second;
        }();

        // What the account does not take is left out.
        const std::string auxiliar = plan.auxiliar != 0 ? l.Auxiliar : std::string();
        const std::string cc = plan.costo != 0 ? l.CC : std::string();
        const std::string activo = plan.activoFijo == 1 ? l.Activo : std::string();

        if (!ctx.soloDocumentos && !ctx.soloDescriptivos) {
            updateSaldoCuenta(ctx, l.Cuenta, auxiliar, cc, importes.nacional, l.Partida, 0);
            if (importes.conExtranjera) updateSaldoCuenta(ctx, l.Cuenta, auxiliar, cc, importes.extranjera, l.Partida, 1);
        }
        if (ctx.soloCuentas) return;

        if (!enBlanco(auxiliar) && plan.ctaCte == 1) {
            if (const std::string& numero = NumeroDocumentoDeFila(l.TipDoc, auxiliar, l.NumDoc); &numero != &l.NumDoc)
                l.NumDoc = numero;
            if (!enBlanco(l.TipDoc) && !enBlanco(l.NumDoc)) {
                l.SerieDoc = text::trim(l.SerieDoc);
                l.NumDoc = text::trim(l.NumDoc);
                const int tipoCuenta = static_cast<int>(plan.tipo);
                updateSaldoDocumento(ctx, l, l.Cuenta, auxiliar, importes.nacional, 0, tipoCuenta);
                if (importes.conExtranjera)
                    updateSaldoDocumento(ctx, l, l.Cuenta, auxiliar, importes.extranjera, 1, tipoCuenta);
            }
        }

        if (ctx.soloDocumentos) return;
        if (!enBlanco(activo) && plan.activoFijo == 1 && !enBlanco(l.Tipo_Activo) && !enBlanco(l.Numero_Activo)) {
            saldosdeActivos(ctx, l, l.Cuenta, activo, importes.nacional, 0);
            if (importes.conExtranjera) saldosdeActivos(ctx, l, l.Cuenta, activo, importes.extranjera, 1);
        }
        if (ctx.soloDescriptivos || ctx.sinPresupuesto) return;

        // Executed budget accumulates as negative values: income is negated on the credit side,
        // expense on the debit side.
        if (!enBlanco(plan.ingreso) && l.NPresupuesto == "0") {
            const bool negar = l.Partida == 1;
            saldosdePresupuesto(ctx, true, plan.ingreso, negar ? -importes.nacional : importes.nacional, 0);
            if (importes.conExtranjera)
                saldosdePresupuesto(ctx, true, plan.ingreso, negar ? -importes.extranjera : importes.extranjera, 1);
        }
        if (!enBlanco(plan.egreso) && l.NPresupuesto == "0") {
            const bool negar = l.Partida == 0;
            saldosdePresupuesto(ctx, false, plan.egreso, negar ? -importes.nacional : importes.nacional, 0);
            if (importes.conExtranjera)
                saldosdePresupuesto(ctx, false, plan.egreso, negar ? -importes.extranjera : importes.extranjera, 1);
        }
    } catch (const DbError&) {
        throw;
    } catch (const std::overflow_error& e) {
        throw DbError(jet::Overflow, e.what());
    } catch (const std::exception& e) {
        throw DbError(jet::General, e.what());
    }
}

// ---------------------------------------------------------------------------- account balances

void UDSaldosCTB::postearCuenta(const Contexto& ctx, int moneda, int lado, const Pieza& cuenta, const Pieza& auxiliar,
                                const Pieza& centro, Currency importe) const {
    // cuenta, auxiliar and centro come filled out to their widths.
    if (ctx.lote) {
        const bool solo = auxiliar.id == ctx.sinAuxiliar.id && centro.id == ctx.sinCentro.id;
        ctx.lote->cuentas[moneda].sumar({cuenta.id, auxiliar.id, centro.id}, solo, ctx.periodo, lado, importe);
        ctx.lote->periodosCuentas = static_cast<std::uint16_t>(ctx.lote->periodosCuentas | (1u << (ctx.periodo - 1)));
        return;
    }
    std::string busqueda = cuenta.texto + auxiliar.texto + centro.texto;
    const bool letras = conLetras(busqueda);
    std::string& sql = ctx.sqlCuenta[static_cast<std::size_t>((letras ? 4 : 0) + moneda * 2 + lado)];
    if (sql.empty()) {
        const std::string col = q(columnaPeriodo(ctx.periodo, lado));
        sql = "INSERT INTO " + q(moneda == 0 ? trsControlMN_ : trsControlME_) +
              " (Cuenta, Auxiliar, Centro_de_Costo, Busqueda, Tipo, Longitud, " + col +
              ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT (Busqueda) DO UPDATE SET " + sumar(col, "excluded." + col) +
              (letras ? claveCuentaMenor() : std::string());
    }
    const char* tipo = enBlanco(auxiliar.texto) && enBlanco(centro.texto) ? "01" : (enBlanco(centro.texto) ? "02" : "03");
    auto& st = ctx.db->cached(sql);
    st.bind(1, Value(cuenta.texto));
    st.bind(2, Value(auxiliar.texto));
    st.bind(3, Value(centro.texto));
    st.bind(4, Value(std::move(busqueda)));
    st.bind(5, Value(tipo));
    st.bind(6, Value(static_cast<long long>(text::length(text::trim(cuenta.texto)))));
    st.bind(7, Value(importe));
    st.run();
}

void UDSaldosCTB::updateSaldoCuenta(const Contexto& ctx, const std::string& cuenta, const std::string& auxiliar,
                                    const std::string& cc, Currency importe, int partida, int moneda) const {
    const std::string& tabla = moneda == 0 ? trsControlMN_ : trsControlME_;
    if (tabla.empty()) invalido("El motor de saldos no tiene la tabla de saldos de cuentas.");
    const ClaveSaldos& k = ctx.clave;
    const Pieza& sinAuxiliar = ctx.sinAuxiliar;
    const Pieza& sinCentro = ctx.sinCentro;
    const Pieza& aux = ctx.auxiliar(auxiliar);
    const Contexto::Codigo& cta = ctx.codigo(cuenta);
    const Contexto::Codigo& centro = ctx.codigo(cc);

    // Account by auxiliary.
    if (!enBlanco(aux.texto)) postearCuenta(ctx, moneda, partida, cta.ancho, aux, sinCentro, importe);
    // Account levels.
    for (const Pieza& nivel : cta.niveles) postearCuenta(ctx, moneda, partida, nivel, sinAuxiliar, sinCentro, importe);
    if (enBlanco(centro.ancho.texto)) return;
    // Cost-centre levels, then the cost centre by account.
    for (const Pieza& nivel : centro.niveles)
        postearCuenta(ctx, moneda, partida, nivel, sinAuxiliar, sinCentro, importe);
    for (const Pieza& nivel : centro.niveles)
        postearCuenta(ctx, moneda, partida, nivel, sinAuxiliar, cta.ancho, importe);
    // Counterpart levels, on the other side.
    if (!ctx.contrapartida)
        ctx.contrapartida = &ctx.codigo(text::left(CuentaContrapartida, static_cast<std::size_t>(k.longCta())));
    const Contexto::Codigo& contrapartida = *ctx.contrapartida;
    const int otroLado = partida == 1 ? 0 : 1;
    for (const Pieza& nivel : contrapartida.niveles)
        postearCuenta(ctx, moneda, otroLado, nivel, sinAuxiliar, sinCentro, importe);
}

void UDSaldosCTB::updateSaldoCentroCosto(const Contexto& ctx, const std::string& cuenta, const std::string& cc,
                                         Currency importe, int partida, int moneda) const {
    const std::string& tabla = moneda == 0 ? trsControlMN_ : trsControlME_;
    if (tabla.empty()) invalido("El motor de saldos no tiene la tabla de saldos de cuentas.");
    const Contexto::Codigo& cta = ctx.codigo(cuenta);
    const Contexto::Codigo& centro = ctx.codigo(cc);   // a centre that does not fit is refused before anything is posted
    for (const Pieza& nivel : centro.niveles)
        postearCuenta(ctx, moneda, partida, nivel, ctx.sinAuxiliar, cta.ancho, importe);
}

void UDSaldosCTB::SaldosdeCuentasEspecial(const std::string& Cuenta, std::string CC, Currency Importe, int Partida,
                                          const std::string& Moneda, double TipodeCambio) {
    const Contexto ctx = contexto();
    auto tx = ctx.db->transaction();
    especial(ctx, Cuenta, CC, Importe, Partida, Moneda, TipodeCambio);
    tx.commit();
}

void UDSaldosCTB::especial(const Contexto& ctx, const std::string& cuenta, const std::string& cc, Currency importe,
                           int partida, const std::string& moneda, double tipoCambio) const {
    try {
        if (partida != 0 && partida != 1) invalido("Partida no válida: " + std::to_string(partida));
        if (enBlanco(cuenta)) invalido("La línea no tiene cuenta.");
        const ImportesLinea importes = importesLinea(importe, moneda, tipoCambio, false);
        updateSaldoCentroCosto(ctx, cuenta, cc, importes.nacional, partida, 0);
        if (importes.conExtranjera) updateSaldoCentroCosto(ctx, cuenta, cc, importes.extranjera, partida, 1);
    } catch (const DbError&) {
        throw;
    } catch (const std::overflow_error& e) {
        throw DbError(jet::Overflow, e.what());
    } catch (const std::exception& e) {
        throw DbError(jet::General, e.what());
    }
}

// --------------------------------------------------------------------------- document balances

namespace {

// A period 1 .. 14 as its two digits ("01" .. "14").
std::string textoPeriodo(int periodo) {
    return {static_cast<char>('0' + periodo / 10), static_cast<char>('0' + periodo % 10)};
}

// The columns of a document row that follow its latest movement: the latest by document date
// (Ultimo), then by voucher key and line (TipoNumero, Operacion), then by period (MesUltimo:
// voucher numbers start again each month), whatever the order in which the lines are posted, so
// that posting line by line and the recovery's passes, of the year or of one period, leave the
// same row. A row written before the period was kept (MesUltimo empty) gives way to a line that
// ties with it. The SET list of an upsert whose excluded row carries the movement.
const std::string& columnasUltimoMovimiento() {
    static const std::string sql = [] {
        const std::string ultimo =
            "((substr(COALESCE(excluded.Ultimo, ''), 1, 10), COALESCE(excluded.TipoNumero, ''),"
            " COALESCE(excluded.Operacion, 0), COALESCE(excluded.MesUltimo, '')) >= (substr(COALESCE(Ultimo, ''), 1, 10),"
            " COALESCE(TipoNumero, ''), COALESCE(Operacion, 0), COALESCE(MesUltimo, '')))";
        std::string r;
        for (const char* c : {"Codigo_Referencia", "Serie_Referencia", "Numero_Referencia", "Denominacion", "Intangible",
                              "Tipo_Accion", "Operacion", "TipoNumero", "MesUltimo", "Ultimo"}) {
            r += r.empty() ? "" : ", ";
            r += std::string(c) + " = CASE WHEN " + ultimo + " THEN excluded." + c + " ELSE " + c + " END";
        }
        return r;
    }();
    return sql;
}

// The upsert of a document row, prepared once. A table made before the rows kept their movement
// keys gains those columns first, as its model has them (its rows keep their first line's
// columns until a recovery rebuilds them).
vorlan::db::Statement& sentenciaDocumento(Database& db, const std::string& tabla, const std::string& sql) {
    try {
        return db.cached(sql);
    } catch (const DbError&) {
        const vorlan::db::TableDef def = db.tableDef(tabla);
        bool agregada = false;
        for (const char* columna : {"Primero", "UltimoPropio", "MesUltimo"}) {
            if (def.field(columna)) continue;
            vorlan::db::FieldDef f;
            f.name = columna;
            f.type = vorlan::db::FieldType::Text;
            f.size = std::string_view(columna) == "MesUltimo" ? 2 : 40;
            f.defaultValue = "''";
            db.addColumn(tabla, f);
            agregada = true;
        }
        if (!agregada) throw;
        return db.cached(sql);
    }
}

// The SET list of an upsert of a document row for the descriptive columns, the excluded row
// carrying the movement (or a batch's rows composed); the codes of the key as the first movement
// spells them: its key in Primero, its own-side key in
// UltimoPropio (empty when it has none) and, as parameter `completa`, the date that completes a
// missing document date (NULL when none). A stored 01/01/2013 stands for a document date still
// missing: the earliest own-side posting dated in the month of its period fills it in. A row
// written before the keys were kept (Primero empty) keeps its first line's columns.
std::string columnasDescriptivasDe(int completa) {
    const std::string c = "?" + std::to_string(completa);
    const std::string antes = "(COALESCE(Primero, '') <> '' AND (excluded.Primero COLLATE BINARY) < Primero)";
    const std::string propio =
        "(excluded.UltimoPropio <> '' AND (excluded.UltimoPropio COLLATE BINARY) >= COALESCE(UltimoPropio, ''))";
    const std::string sinPropio = "(COALESCE(UltimoPropio, '') = '' AND " + antes + ")";
    std::string r;
    for (const char* col : {"Cuenta", "Auxiliar", "Tipo", "Serie", "Numero", "BusquedaDoc", "Original", "MesPro"})
        r += std::string(col) + " = CASE WHEN " + antes + " THEN excluded." + col + " ELSE " + col + " END, ";
    r += "Fecha = CASE WHEN " + antes + " THEN excluded.Fecha WHEN " + c + " IS NOT NULL AND (substr(Fecha, 1, 10) ="
         " '2013-01-01' OR (substr(Primero, 1, 10) = '2013-01-01' AND " + c + " < substr(Fecha, 1, 10))) THEN " + c +
         " ELSE Fecha END, ";
    for (const char* col : {"Vencimiento", "Detalle"})
        r += std::string(col) + " = CASE WHEN " + propio + " OR " + sinPropio + " THEN excluded." + col + " ELSE " +
             col + " END, ";
    r += "UltimoPropio = CASE WHEN " + propio + " THEN excluded.UltimoPropio ELSE UltimoPropio END, ";
    r += "Primero = CASE WHEN " + antes + " THEN excluded.Primero ELSE Primero END";
    return r;
}

// The merge of a document upsert (its SET list) as an UPDATE of the stored row: each
// `excluded.` column of it becomes the parameter that the batch's insert binds to that column
// (`debe` and `haber`: the period's quoted amount columns, parameters 23 and 24).
std::string conParametros(const std::string& mezcla, const std::string& debe, const std::string& haber) {
    static const std::unordered_map<std::string, int> parametros = {
        {"Cuenta", 1},          {"Auxiliar", 2},           {"Tipo", 3},           {"Serie", 4},
        {"Numero", 5},          {"BusquedaDoc", 6},        {"Original", 7},       {"Fecha", 8},
        {"Vencimiento", 9},     {"Detalle", 10},           {"MesPro", 11},        {"Denominacion", 12},
        {"Intangible", 13},     {"Tipo_Accion", 14},       {"TipoNumero", 15},    {"Operacion", 16},
        {"Codigo_Referencia", 17}, {"Serie_Referencia", 18}, {"Numero_Referencia", 19}, {"Cantidad", 20},
        {"Valor", 21},          {"Ultimo", 22},            {"Primero", 25},       {"UltimoPropio", 26},
        {"MesUltimo", 27}};
    static constexpr std::string_view marca = "excluded.";
    std::string r;
    std::size_t desde = 0;
    for (std::size_t k = mezcla.find(marca); k != std::string::npos; k = mezcla.find(marca, desde)) {
        r.append(mezcla, desde, k - desde);
        std::size_t fin = k + marca.size();
        if (fin < mezcla.size() && mezcla[fin] == '"') fin = mezcla.find('"', fin + 1) + 1;
        else
            while (fin < mezcla.size() && (std::isalnum(static_cast<unsigned char>(mezcla[fin])) || mezcla[fin] == '_')) ++fin;
        const std::string columna = mezcla.substr(k + marca.size(), fin - k - marca.size());
        int n = 0;
        if (columna == debe) n = 23;
        else if (columna == haber) n = 24;
        else if (auto it = parametros.find(columna); it != parametros.end()) n = it->second;
        else throw std::logic_error("conParametros: columna no prevista " + columna);
        r += "?" + std::to_string(n);
        desde = fin;
    }
    r.append(mezcla, desde, std::string::npos);
    return r;
}

// The same, made once for each parameter number the upserts use.
const std::string& columnasDescriptivas(int completa) {
    static const std::string deLinea = columnasDescriptivasDe(25), deLote = columnasDescriptivasDe(28);
    if (completa == 25) return deLinea;
    if (completa == 28) return deLote;
    throw std::logic_error("columnasDescriptivas: parámetro no previsto");
}

} // namespace


void UDSaldosCTB::updateSaldoDocumento(const Contexto& ctx, const LineaSaldos& l, const std::string& cuenta,
                                       const std::string& auxiliar, Currency importe, int moneda,
                                       int tipoCuenta) const {
    const std::string& tabla = moneda == 0 ? trsControlDocMN_ : trsControlDocME_;
    if (tabla.empty()) invalido("El motor de saldos no tiene la tabla de saldos de documentos.");
    const ClaveSaldos& k = ctx.clave;
    const std::string busqueda = k.busquedaDoc(cuenta, auxiliar, l.TipDoc, l.SerieDoc, l.NumDoc);
    const Date fechaDoc = leerFecha(l.FechDoc, "FechDoc");
    const Date fechaVen = leerFecha(l.FechVen, "FechVen");
    const std::string tipoDoc = text::trim(l.TipDoc);

    // The document's own side: a debit on an account of type 1 or 2, a credit on one of type 3
    // or 4, unless the voucher is one the system generates (type beginning with "8" or "3").
    const char primero = l.TipoVoucher.empty() ? ' ' : l.TipoVoucher.front();
    const bool ladoPropio = ((l.Partida == 0 && (tipoCuenta == 1 || tipoCuenta == 2)) ||
                             (l.Partida == 1 && (tipoCuenta == 3 || tipoCuenta == 4))) &&
                            primero != '8' && primero != '3';
    // A stored date of 01/01/2013 stands for a document date still missing: the earliest posting
    // on the own side dated in the month of its processing period fills it in (not for credit
    // notes; columnasDescriptivas).
    const bool completaFecha = ladoPropio && tipoDoc != "07" && fechaDoc.month() == ctx.periodo - 1;
    // Quantity and value follow the side, and go back out when the line is taken back.
    const double signo = (l.Partida == 0 ? 1.0 : -1.0) * (l.Importe.raw() < 0 ? -1.0 : 1.0);
    const Currency valor = signo < 0 ? -l.Valor : l.Valor;

    static const Date sinFecha = *Date::make(2013, 1, 1);
    const std::string clave = common::ClaveMovimiento(fechaDoc, l.TipoVoucher, l.NumeroVoucher, l.Registro, ctx.periodo);
    // The date that completes a missing document date.
    const bool completa = completaFecha && fechaDoc != sinFecha;

    if (ctx.lote) {
        std::string fila = text::upper(busqueda);
        if (ctx.filtro && !ctx.filtro->documentos[moneda].count(fila)) return;
        auto [it, nueva] = ctx.lote->documentos[moneda].try_emplace(std::move(fila));
        Lote::FilaDocumento& f = it->second;
        if (nueva || clave < f.primero) {
            // The document's first movement gives its descriptive columns, and its codes as they
            // are spelt (the key is blind to case).
            f.busqueda = busqueda;
            f.cuenta = k.cuenta(cuenta);
            f.auxiliar = k.auxiliar(auxiliar);
            f.tipo = tipoDoc;
            f.serie = text::trim(l.SerieDoc);
            f.numero = text::trim(l.NumDoc);
            f.primero = clave;
            f.original = l.Moneda;
            f.mesPro = textoPeriodo(ctx.periodo);
            f.fecha = fechaDoc;
            f.vencimientoPrimero = fechaVen;
            f.detallePrimero = l.Detalle;
        } else if (completa && (f.fecha == sinFecha ||
                                (f.primero.compare(0, 10, "2013-01-01") == 0 && fechaDoc < f.fecha))) {
            f.fecha = fechaDoc;
        }
        if (completa && (!f.fechaCompleta || fechaDoc < *f.fechaCompleta)) f.fechaCompleta = fechaDoc;
        if (ladoPropio && clave >= f.ultimoPropio) {
            f.ultimoPropio = clave;
            f.vencimientoPropio = fechaVen;
            f.detallePropio = l.Detalle;
        }
        std::string tipoNumero = l.TipoVoucher + l.NumeroVoucher;
        const long long operacion = l.Registro;
        std::string mes = textoPeriodo(ctx.periodo);
        if (nueva || std::tie(fechaDoc, tipoNumero, operacion, mes) >=
                         std::tie(f.ultimo, f.tipoNumero, f.operacion, f.mesUltimo)) {
            f.denominacion = l.Denominacion;
            f.intangible = l.Intangible;
            f.tipoAccion = l.Tipo_Accion;
            f.tipoNumero = std::move(tipoNumero);
            f.codigoReferencia = l.Codigo_Referencia;
            f.serieReferencia = l.SerieReferencia;
            f.numeroReferencia = l.Numero_Referencia;
            f.operacion = operacion;
            f.mesUltimo = std::move(mes);
            f.ultimo = fechaDoc;
        }
        f.cantidad += signo * l.Cantidad;
        f.valor += valor;
        f.lado[l.Partida] += importe;
        return;
    }

    const std::string col = q(columnaPeriodo(ctx.periodo, l.Partida));
    auto& st = sentenciaDocumento(
        *ctx.db, tabla,
        "INSERT INTO " + q(tabla) +
            " (Cuenta, Auxiliar, Tipo, Serie, Numero, BusquedaDoc, Original, Fecha, Vencimiento, Detalle, Condicion,"
            " MesPro, Denominacion, Intangible, Tipo_Accion, TipoNumero, Operacion, Codigo_Referencia, Serie_Referencia,"
            " Numero_Referencia, Cantidad, Valor, Ultimo, " + col + ", Primero, UltimoPropio, MesUltimo)"
            " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, '00', ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20,"
            " ?21, ?8, ?22, ?23, ?24, ?26)"
            " ON CONFLICT (BusquedaDoc) DO UPDATE SET " + sumar(col, "excluded." + col) + ", " + columnasDescriptivas(25) +
            ", Cantidad = COALESCE(Cantidad, 0) + excluded.Cantidad, Valor = SumaImporte(Valor, excluded.Valor), " +
            columnasUltimoMovimiento());
    st.bind(1, Value(k.cuenta(cuenta)));
    st.bind(2, Value(k.auxiliar(auxiliar)));
    st.bind(3, Value(tipoDoc));
    st.bind(4, Value(text::trim(l.SerieDoc)));
    st.bind(5, Value(text::trim(l.NumDoc)));
    st.bind(6, Value(busqueda));
    st.bind(7, Value(l.Moneda));
    st.bind(8, Value(fechaDoc));
    st.bind(9, Value(fechaVen));
    st.bind(10, Value(l.Detalle));
    st.bind(11, Value(tcMespro_));
    st.bind(12, Value(l.Denominacion));
    st.bind(13, Value(l.Intangible));
    st.bind(14, Value(l.Tipo_Accion));
    st.bind(15, Value(l.TipoVoucher + l.NumeroVoucher));
    st.bind(16, Value(static_cast<long long>(l.Registro)));
    st.bind(17, Value(l.Codigo_Referencia));
    st.bind(18, Value(l.SerieReferencia));
    st.bind(19, Value(l.Numero_Referencia));
    st.bind(20, Value(signo * l.Cantidad));
    st.bind(21, Value(valor));
    st.bind(22, Value(importe));
    st.bind(23, Value(clave));
    st.bind(24, Value(ladoPropio ? clave : std::string()));
    st.bind(25, completa ? Value(fechaDoc) : Value::null());
    st.bind(26, Value(textoPeriodo(ctx.periodo)));
    st.run();
}

// ------------------------------------------------------------------------ fixed-asset balances

namespace {

// The SET list of an upsert of an asset row for its two dates, the excluded row carrying the
// posting: the acquisition date is the earliest document date of the row's lines, a line without
// one (the empty date) counting as none, and the empty date only when no line has a date; the
// depreciation start the asset master's (parameter `inicio`, NULL when it has none), else the
// acquisition date. Neither depends on the order in which the lines are posted.
std::string columnasFechasActivo(int inicio) {
    static const std::string vacia = "'" + Date::empty().iso() + "'";
    const std::string adquisicion =
        "CASE WHEN Fecha_Adquisicion IS NULL OR substr(Fecha_Adquisicion, 1, 10) = " + vacia +
        " OR (substr(excluded.Fecha_Adquisicion, 1, 10) <> " + vacia +
        " AND substr(excluded.Fecha_Adquisicion, 1, 10) < substr(Fecha_Adquisicion, 1, 10))"
        " THEN excluded.Fecha_Adquisicion ELSE Fecha_Adquisicion END";
    return "Fecha_IDepresiacion = COALESCE(?" + std::to_string(inicio) + ", " + adquisicion +
           "), Fecha_Adquisicion = " + adquisicion;
}

} // namespace

void UDSaldosCTB::saldosdeActivos(const Contexto& ctx, const LineaSaldos& l, const std::string& cuenta,
                                  const std::string& activo, Currency importe, int moneda) const {
    const std::string& tabla = moneda == 0 ? trsControlActMN_ : trsControlActME_;
    if (tabla.empty()) invalido("El motor de saldos no tiene la tabla de saldos de activos.");
    const ClaveSaldos& k = ctx.clave;
    const std::string busqueda = k.busquedaActivo(cuenta, activo, l.Tipo_Activo, l.Numero_Activo);
    const Date fechaDoc = leerFecha(l.FechDoc, "FechDoc");

    // The depreciation start of the asset master, else the document date (also when the master
    // holds the empty date, its default).
    Lote::FilaActivo* fila = nullptr;
    if (ctx.lote) {
        std::string clave = text::upper(busqueda);
        if (ctx.filtro && !ctx.filtro->activos[moneda].count(clave)) return;
        auto [it, nueva] = ctx.lote->activos[moneda].try_emplace(std::move(clave));
        fila = &it->second;
        ++ctx.lote->postingsActivo[moneda];
        if (!nueva) {
            // A line without a document date has none to give.
            if (fila->adquisicion.isEmptyDate() || (!fechaDoc.isEmptyDate() && fechaDoc < fila->adquisicion))
                fila->adquisicion = fechaDoc;
            fila->lado[l.Partida] += importe;
            return;
        }
        fila->orden = ctx.lote->postingsActivo[moneda];
        fila->busqueda = busqueda;
        fila->cuenta = k.cuenta(cuenta);
        fila->activo = text::trim(activo);
        fila->tipo = text::trim(l.Tipo_Activo);
        fila->numero = text::trim(l.Numero_Activo);
        fila->adquisicion = fechaDoc;
    }
    Date depreciacion = fechaDoc;
    std::optional<Date> fechaInicio;   // the master's
    {
        auto& st = ctx.db->cached("SELECT FDepreciacion_Inicial FROM " + q(nombreTabla("Ac", tcAnoPro_)) +
                                  " WHERE Codigo = ?1 AND Tipo = ?2 AND Numero = ?3 LIMIT 1");
        st.bind(1, Value(text::trim(activo)));
        st.bind(2, Value(text::trim(l.Tipo_Activo)));
        st.bind(3, Value(text::trim(l.Numero_Activo)));
        if (st.step() && !st.isNull(0)) {
            const Value v = st.column(0);
            try {
                const Date inicio = v.toDate();
                if (!inicio.isEmptyDate()) {
                    depreciacion = *Date::make(inicio.year(), inicio.month(), inicio.day());
                    fechaInicio = depreciacion;
                    if (fila) fila->inicio = depreciacion;
                }
            } catch (const std::exception&) {
                st.reset();
                invalido("Fecha de depreciación no válida del activo " + text::trim(activo));
            }
        }
        st.reset();
    }
    if (fila) {
        fila->lado[l.Partida] += importe;
        return;
    }

    const std::string col = q(columnaPeriodo(ctx.periodo, l.Partida));
    auto& st = ctx.db->cached("INSERT INTO " + q(tabla) +
                              " (Cuenta, Activo, Tipo, Numero, Busqueda, Fecha_Adquisicion, Fecha_IDepresiacion, " + col +
                              ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT (Busqueda) DO UPDATE SET " +
                              columnasFechasActivo(9) + ", " + sumar(col, "excluded." + col));
    st.bind(1, Value(k.cuenta(cuenta)));
    st.bind(2, Value(text::trim(activo)));
    st.bind(3, Value(text::trim(l.Tipo_Activo)));
    st.bind(4, Value(text::trim(l.Numero_Activo)));
    st.bind(5, Value(busqueda));
    st.bind(6, Value(fechaDoc));
    st.bind(7, Value(depreciacion));
    st.bind(8, Value(importe));
    st.bind(9, fechaInicio ? Value(*fechaInicio) : Value::null());
    st.run();
}

// ---------------------------------------------------------------------------------- batches

void UDSaldosCTB::escribirLote(const Contexto& ctx, bool cuentas) const {
    Lote& lote = *ctx.lote;
    for (int moneda = 0; moneda < 2; ++moneda) {
        if (lote.documentos[moneda].empty()) continue;
        const std::string debe = q(columnaPeriodo(ctx.periodo, 0));
        const std::string haber = q(columnaPeriodo(ctx.periodo, 1));
        const std::string& tabla = moneda == 0 ? trsControlDocMN_ : trsControlDocME_;
        const std::string insercion =
            "INSERT INTO " + q(tabla) +
            " (Cuenta, Auxiliar, Tipo, Serie, Numero, BusquedaDoc, Original, Fecha, Vencimiento, Detalle, Condicion,"
            " MesPro, Denominacion, Intangible, Tipo_Accion, TipoNumero, Operacion, Codigo_Referencia,"
            " Serie_Referencia, Numero_Referencia, Cantidad, Valor, Ultimo, " + debe + ", " + haber +
            ", Primero, UltimoPropio, MesUltimo)"
            " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, '00', ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19,"
            " ?20, ?21, ?22, ?23, ?24, ?25, ?26, ?27)";
        // How a stored row takes the batch's row.
        const std::string mezcla = sumar(debe, "excluded." + debe) + ", " + sumar(haber, "excluded." + haber) + ", " +
                                   columnasDescriptivas(28) +
                                   ", Cantidad = COALESCE(Cantidad, 0) + excluded.Cantidad,"
                                   " Valor = SumaImporte(Valor, excluded.Valor), " +
                                   columnasUltimoMovimiento();
        auto& vacias = lote.desdeVacias[moneda];
        // Tables filled from empty: a row met for the first time is inserted, one written before
        // takes the same merge by its row number (the unique key is built at the end). Otherwise
        // every row is merged on its key.
        vorlan::db::Statement* nueva = vacias ? &sentenciaDocumento(*ctx.db, tabla, insercion) : nullptr;
        vorlan::db::Statement& existente =
            vacias ? sentenciaDocumento(*ctx.db, tabla,
                                        "UPDATE " + q(tabla) + " SET " + conParametros(mezcla, debe, haber) + " WHERE rowid = ?29")
                   : sentenciaDocumento(*ctx.db, tabla, insercion + " ON CONFLICT (BusquedaDoc) DO UPDATE SET " + mezcla);
        // The texts are bound in place: the batch holds them until it is cleared, after the runs.
        const auto enSuOrden = enOrden(lote.documentos[moneda]);
        for (std::size_t k = 0; k < enSuOrden.size(); ++k) {
            // The rows lie where the map put them: the ones a few places on are asked for ahead.
            if (k + 4 < enSuOrden.size()) anticiparObjeto(enSuOrden[k + 4]);
            const auto* e = enSuOrden[k];
            const Lote::FilaDocumento& f = e->second;
            const bool propio = !f.ultimoPropio.empty();
            std::unordered_map<std::string, std::int64_t>::const_iterator fila;
            if (vacias) fila = vacias->filas.find(e->first);
            const bool insertar = vacias && fila == vacias->filas.end();
            vorlan::db::Statement& st = insertar ? *nueva : existente;
            int i = 1;
            for (const std::string* t : {&f.cuenta, &f.auxiliar, &f.tipo, &f.serie, &f.numero, &f.busqueda, &f.original})
                st.bindTextInPlace(i++, *t);
            st.bind(i++, Value(f.fecha));
            st.bind(i++, Value(propio ? f.vencimientoPropio : f.vencimientoPrimero));
            for (const std::string* t : {propio ? &f.detallePropio : &f.detallePrimero, &f.mesPro, &f.denominacion,
                                         &f.intangible, &f.tipoAccion, &f.tipoNumero})
                st.bindTextInPlace(i++, *t);
            st.bind(i++, Value(f.operacion));
            for (const std::string* t : {&f.codigoReferencia, &f.serieReferencia, &f.numeroReferencia})
                st.bindTextInPlace(i++, *t);
            st.bind(i++, Value(f.cantidad));
            st.bind(i++, Value(f.valor));
            st.bind(i++, Value(f.ultimo));
            st.bind(i++, Value(f.lado[0]));
            st.bind(i++, Value(f.lado[1]));
            st.bindTextInPlace(i++, f.primero);
            st.bindTextInPlace(i++, f.ultimoPropio);
            st.bindTextInPlace(i++, f.mesUltimo);
            if (insertar) {
                st.run();
                vacias->filas.emplace(e->first, ctx.db->lastInsertId());
                continue;
            }
            st.bind(i++, f.fechaCompleta ? Value(*f.fechaCompleta) : Value::null());
            if (vacias) st.bind(i, Value(fila->second));
            st.run();
        }
        lote.documentos[moneda].clear();
    }
    // The account rows: the periods gathered, each row once with its amounts of every one.
    std::vector<int> periodos;
    for (int p = 1; p <= 14; ++p)
        if (lote.periodosCuentas & (1u << (p - 1))) periodos.push_back(p);
    std::vector<std::uint32_t> rango;   // by code number: its place in the order of the texts
    for (int moneda = 0; cuentas && moneda < 2; ++moneda) {
        if (lote.cuentas[moneda].empty()) continue;
        std::string columnas, marcas, sumas;
        int marca = 7;
        for (int p : periodos)
            for (int lado = 0; lado < 2; ++lado) {
                const std::string col = q(columnaPeriodo(p, lado));
                columnas += ", " + col;
                marcas += ", ?" + std::to_string(marca++);
                sumas += std::string(sumas.empty() ? "" : ", ") + sumar(col, "excluded." + col);
            }
        const std::string alta = "INSERT INTO " + q(moneda == 0 ? trsControlMN_ : trsControlME_) +
                                 " (Cuenta, Auxiliar, Centro_de_Costo, Busqueda, Tipo, Longitud" + columnas +
                                 ") VALUES (?1, ?2, ?3, ?4, ?5, ?6" + marcas + ") ON CONFLICT (Busqueda) DO UPDATE SET " +
                                 sumas;
        auto& simple = ctx.db->cached(alta);
        auto& conGrafia = ctx.db->cached(alta + claveCuentaMenor());
        // In the order of their keys (three codes of fixed widths: the order of their texts one
        // after the other), so that the rows go into the table's index in its own order.
        // Each code's place among the codes in the order of their texts, found once: the rows are
        // then sorted by three numbers instead of three texts.
        const std::vector<std::string>& textos = ctx.textos;
        if (rango.size() != textos.size()) {
            std::vector<std::uint32_t> porTexto(textos.size());
            for (std::size_t i = 0; i < porTexto.size(); ++i) porTexto[i] = static_cast<std::uint32_t>(i);
            std::sort(porTexto.begin(), porTexto.end(), [&](std::uint32_t a, std::uint32_t b) { return textos[a] < textos[b]; });
            rango.assign(textos.size(), 0);
            for (std::size_t i = 0; i < porTexto.size(); ++i) rango[porTexto[i]] = static_cast<std::uint32_t>(i);
        }
        const Lote::FilasCuenta& filas = lote.cuentas[moneda];
        std::vector<std::uint32_t> orden(filas.size());
        for (std::size_t i = 0; i < orden.size(); ++i) orden[i] = static_cast<std::uint32_t>(i);
        std::sort(orden.begin(), orden.end(), [&](std::uint32_t a, std::uint32_t b) {
            const auto& x = filas.claves()[a];
            const auto& y = filas.claves()[b];
            return std::tie(rango[x[0]], rango[x[1]], rango[x[2]]) < std::tie(rango[y[0]], rango[y[1]], rango[y[2]]);
        });
        constexpr std::size_t kAdelanto = 8;
        for (std::size_t k = 0; k < orden.size(); ++k) {
            if (k + kAdelanto < orden.size()) filas.anticipar(orden[k + kAdelanto]);
            const std::uint32_t fila = orden[k];
            const auto& clave = filas.claves()[fila];
            const std::string& cuenta = textos[clave[0]];
            const std::string& auxiliar = textos[clave[1]];
            const std::string& centro = textos[clave[2]];
            const char* tipo = enBlanco(auxiliar) && enBlanco(centro) ? "01" : (enBlanco(centro) ? "02" : "03");
            const std::string busqueda = cuenta + auxiliar + centro;
            auto& st = conLetras(busqueda) ? conGrafia : simple;
            st.bindTextInPlace(1, cuenta);
            st.bindTextInPlace(2, auxiliar);
            st.bindTextInPlace(3, centro);
            st.bindTextInPlace(4, busqueda);
            st.bindTextInPlace(5, tipo);
            st.bind(6, Value(static_cast<long long>(text::length(text::trim(cuenta)))));
            int i = 7;
            for (int p : periodos)
                for (int lado = 0; lado < 2; ++lado) st.bind(i++, Value(filas.importe(fila, p, lado)));
            st.run();
        }
        lote.cuentas[moneda].clear();
    }
    if (cuentas) lote.periodosCuentas = 0;
    for (int moneda = 0; moneda < 2; ++moneda) {
        if (lote.activos[moneda].empty()) continue;
        const std::string& tabla = moneda == 0 ? trsControlActMN_ : trsControlActME_;
        // Where the table's counter stands: its new rows are numbered after it, as the postings
        // one by one would have numbered them, and it ends where they would have left it.
        Database& db = *ctx.db;
        const auto definicion = db.scalar("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1", {Value(tabla)});
        const bool contador =
            definicion && !definicion->isNull() && text::upper(definicion->toText()).find("AUTOINCREMENT") != std::string::npos;
        std::int64_t base = 0;
        if (contador) {
            const auto secuencia = db.scalar("SELECT seq FROM sqlite_sequence WHERE name = ?1", {Value(tabla)});
            const auto mayor = db.scalar("SELECT MAX(rowid) FROM " + q(tabla));
            if (secuencia && !secuencia->isNull()) base = secuencia->toInt();
            if (mayor && !mayor->isNull()) base = std::max(base, mayor->toInt());
        }
        const std::string debe = q(columnaPeriodo(ctx.periodo, 0));
        const std::string haber = q(columnaPeriodo(ctx.periodo, 1));
        auto& st = db.cached("INSERT INTO " + q(tabla) +
                             " (rowid, Cuenta, Activo, Tipo, Numero, Busqueda, Fecha_Adquisicion, Fecha_IDepresiacion, " +
                             debe + ", " + haber + ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)"
                             " ON CONFLICT (Busqueda) DO UPDATE SET " + columnasFechasActivo(11) + ", " +
                             sumar(debe, "excluded." + debe) + ", " + sumar(haber, "excluded." + haber));
        // In the order of their first lines: without a counter the table numbers them so.
        std::vector<const Lote::FilaActivo*> filas;
        for (const auto& e : lote.activos[moneda]) filas.push_back(&e.second);
        std::sort(filas.begin(), filas.end(), [](const auto* a, const auto* b) { return a->orden < b->orden; });
        for (const Lote::FilaActivo* fila : filas) {
            const Lote::FilaActivo& f = *fila;
            st.bindAll({contador ? Value(static_cast<long long>(base + static_cast<std::int64_t>(f.orden))) : Value::null(),
                        Value(f.cuenta), Value(f.activo), Value(f.tipo), Value(f.numero), Value(f.busqueda),
                        Value(f.adquisicion), Value(f.inicio ? *f.inicio : f.adquisicion), Value(f.lado[0]),
                        Value(f.lado[1]), f.inicio ? Value(*f.inicio) : Value::null()});
            st.run();
        }
        if (contador) {
            const Value fin(static_cast<long long>(base + static_cast<std::int64_t>(lote.postingsActivo[moneda])));
            if (db.execute("UPDATE sqlite_sequence SET seq = ?1 WHERE name = ?2", {fin, Value(tabla)}) == 0)
                db.execute("INSERT INTO sqlite_sequence (name, seq) VALUES (?2, ?1)", {fin, Value(tabla)});
        }
        lote.activos[moneda].clear();
        lote.postingsActivo[moneda] = 0;
    }
    for (int i = 0; i < 4; ++i) {
        if (lote.presupuesto[i].empty()) continue;
        const std::string col = q((i % 2 == 0 ? "" : "E") + columnaPeriodo(ctx.periodo, 1));
        auto& st = ctx.db->cached("UPDATE " + q(i < 2 ? trsControlIng_ : trsControlPre_) + " SET " + sumar(col, "?1") +
                                  " WHERE Presupuesto = ?2");
        for (const auto* e : enOrden(lote.presupuesto[i])) {
            st.bind(1, Value(e->second));
            st.bind(2, Value(e->first));
            st.run();
        }
        lote.presupuesto[i].clear();
    }
}

// ------------------------------------------------------------------- rows of lines taken back

void UDSaldosCTB::NotarFilas(const std::vector<LineaSaldos>& postings, FilasRetiradas& filas) const {
    Contexto ctx = contexto();
    Lote lote;
    ctx.lote = &lote;
    ctx.sinPresupuesto = true;
    for (const LineaSaldos& p : postings) {
        if (p.Especial) {
            especial(ctx, p.Cuenta, p.CC, p.Importe, p.Partida, p.Moneda, p.TipodeCambio);
            continue;
        }
        LineaSaldos l = p;
        postearLinea(ctx, l);
    }
    for (int moneda = 0; moneda < 2; ++moneda) {
        for (const auto& clave : lote.cuentas[moneda].claves()) {
            FilaCuentaRetirada f{{}, ctx.textos[clave[0]], ctx.textos[clave[1]], ctx.textos[clave[2]]};
            f.busqueda = f.cuenta + f.auxiliar + f.centro;
            std::string k = text::upper(f.busqueda);
            filas.cuentas[moneda].try_emplace(std::move(k), std::move(f));
        }
        for (const auto& [clave, f] : lote.documentos[moneda]) {
            filas.documentos[moneda].emplace(clave, f.busqueda);
            filas.lineasDocumentos.emplace(text::trim(f.cuenta), text::trim(f.auxiliar), f.numero);
        }
        for (const auto& [clave, f] : lote.activos[moneda]) {
            filas.activos[moneda].emplace(clave, f.busqueda);
            filas.lineasActivos.emplace(text::trim(f.cuenta), f.activo);
        }
    }
}

UDSaldosCTB::Alcance::Alcance(const UDSaldosCTB& motor)
    : motor_(motor), ctx_(std::make_unique<Contexto>(motor.contexto())), lote_(std::make_unique<Lote>()) {
    ctx_->lote = lote_.get();
    ctx_->soloCuentas = true;
}

UDSaldosCTB::Alcance::~Alcance() = default;

void UDSaldosCTB::Alcance::Agregar(LineaSaldos& p) {
    if (p.Especial) motor_.especial(*ctx_, p.Cuenta, p.CC, p.Importe, p.Partida, p.Moneda, p.TipodeCambio);
    else motor_.postearLinea(*ctx_, p);
}

std::array<std::vector<std::string>, 2> UDSaldosCTB::Alcance::Cuentas() const {
    std::array<std::vector<std::string>, 2> claves;
    for (int moneda = 0; moneda < 2; ++moneda) {
        auto& destino = claves[static_cast<std::size_t>(moneda)];
        destino.reserve(lote_->cuentas[moneda].claves().size());
        for (const auto& clave : lote_->cuentas[moneda].claves())
            destino.push_back(ctx_->textos[clave[0]] + ctx_->textos[clave[1]] + ctx_->textos[clave[2]]);
    }
    return claves;
}

UDSaldosCTB::Redescripcion::Redescripcion(UDSaldosCTB& motor, const FilasRetiradas& filas)
    : motor_(motor), filas_(filas), ctx_(std::make_unique<Contexto>(motor.contexto())), lote_(std::make_unique<Lote>()) {
    ctx_->lote = lote_.get();
    ctx_->soloDescriptivos = true;
    ctx_->filtro = &filas_;
}

UDSaldosCTB::Redescripcion::~Redescripcion() = default;

void UDSaldosCTB::Redescripcion::Agregar(int periodo, LineaSaldos& linea) {
    if (periodo < 1 || periodo > 14) invalido("Periodo no válido: " + std::to_string(periodo));
    if (linea.Especial) return;
    ctx_->periodo = periodo;
    motor_.postearLinea(*ctx_, linea);
}

std::vector<UDSaldosCTB::Redescripcion::FilaSinLineas> UDSaldosCTB::Redescripcion::Escribir() {
    std::vector<FilaSinLineas> sinLineas;
    Database& db = *ctx_->db;
    auto tx = db.transaction();
    for (int moneda = 0; moneda < 2; ++moneda) {
        const std::string& documentos = moneda == 0 ? motor_.trsControlDocMN_ : motor_.trsControlDocME_;
        if (!filas_.documentos[moneda].empty()) {
            if (documentos.empty()) invalido("El motor de saldos no tiene la tabla de saldos de documentos.");
            auto& st = sentenciaDocumento(
                db, documentos,
                "UPDATE " + q(documentos) +
                    " SET Original = ?1, Fecha = ?2, Vencimiento = ?3, Detalle = ?4, MesPro = ?5, Denominacion = ?6,"
                    " Intangible = ?7, Tipo_Accion = ?8, TipoNumero = ?9, Operacion = ?10, Codigo_Referencia = ?11,"
                    " Serie_Referencia = ?12, Numero_Referencia = ?13, Ultimo = ?14, Primero = ?15, UltimoPropio = ?16,"
                    " Cuenta = ?18, Auxiliar = ?19, Tipo = ?20, Serie = ?21, Numero = ?22, BusquedaDoc = ?23,"
                    " MesUltimo = ?24"
                    " WHERE BusquedaDoc = ?17");
            for (const auto& [clave, busqueda] : filas_.documentos[moneda]) {
                const auto it = lote_->documentos[moneda].find(clave);
                if (it == lote_->documentos[moneda].end()) {
                    sinLineas.push_back({documentos, "BusquedaDoc", busqueda});
                    continue;
                }
                const Lote::FilaDocumento& f = it->second;
                const bool propio = !f.ultimoPropio.empty();
                st.bindAll({Value(f.original), Value(f.fecha), Value(propio ? f.vencimientoPropio : f.vencimientoPrimero),
                            Value(propio ? f.detallePropio : f.detallePrimero), Value(f.mesPro), Value(f.denominacion),
                            Value(f.intangible), Value(f.tipoAccion), Value(f.tipoNumero), Value(f.operacion),
                            Value(f.codigoReferencia), Value(f.serieReferencia), Value(f.numeroReferencia),
                            Value(f.ultimo), Value(f.primero), Value(f.ultimoPropio), Value(busqueda), Value(f.cuenta),
                            Value(f.auxiliar), Value(f.tipo), Value(f.serie), Value(f.numero), Value(f.busqueda),
                            Value(f.mesUltimo)});
                st.run();
            }
        }
        const std::string& activos = moneda == 0 ? motor_.trsControlActMN_ : motor_.trsControlActME_;
        if (!filas_.activos[moneda].empty()) {
            if (activos.empty()) invalido("El motor de saldos no tiene la tabla de saldos de activos.");
            auto& st = db.cached("UPDATE " + q(activos) +
                                 " SET Fecha_Adquisicion = ?1, Fecha_IDepresiacion = ?2 WHERE Busqueda = ?3");
            for (const auto& [clave, busqueda] : filas_.activos[moneda]) {
                const auto it = lote_->activos[moneda].find(clave);
                if (it == lote_->activos[moneda].end()) {
                    sinLineas.push_back({activos, "Busqueda", busqueda});
                    continue;
                }
                const Lote::FilaActivo& f = it->second;
                st.bindAll({Value(f.adquisicion), Value(f.inicio ? *f.inicio : f.adquisicion), Value(busqueda)});
                st.run();
            }
        }
    }
    tx.commit();
    return sinLineas;
}

// ------------------------------------------------------------------------------ budget elements

void UDSaldosCTB::saldosdePresupuesto(const Contexto& ctx, bool ingreso, const std::string& elemento, Currency importe,
                                      int moneda) const {
    const std::string& tabla = ingreso ? trsControlIng_ : trsControlPre_;
    if (tabla.empty()) invalido("El motor de saldos no tiene la tabla de presupuesto.");
    const std::vector<int> niveles = longitudesNiveles(ingreso ? tcNivelesIngresos_ : tcNivelesEgresos_);
    const int largo = ingreso ? tiLongIngresos_ : tiLongEgresos_;
    const std::string codigo = text::trim(elemento);
    // A batch gathers the amounts in memory: the statement is for a posting of its own.
    vorlan::db::Statement* st = nullptr;
    if (!ctx.lote) {
        const std::string col = q((moneda == 0 ? "" : "E") + columnaPeriodo(ctx.periodo, 1));
        st = &ctx.db->cached("UPDATE " + q(tabla) + " SET " + sumar(col, "?1") + " WHERE Presupuesto = ?2");
    }
    // The element itself is the last level: it and every ancestor receive the amount, each row
    // once. A missing row is skipped; the engine never creates budget rows.
    std::string anterior;
    for (int n : niveles) {
        std::string clave = text::padRight(text::left(codigo, static_cast<std::size_t>(n)),
                                           static_cast<std::size_t>(std::max(largo, 0)));
        if (clave == anterior) continue;
        if (ctx.lote) {
            ctx.lote->presupuesto[(ingreso ? 0 : 2) + moneda][clave] += importe;
            anterior = std::move(clave);
            continue;
        }
        st->bind(1, Value(importe));
        st->bind(2, Value(clave));
        st->run();
        anterior = std::move(clave);
    }
}

void UDSaldosCTB::UpDateSaldoElementoIngreso(int Opcion, std::string_view sElemento, const std::string& rs1,
                                             const std::string& rsControlElementoIngreso) {
    rollUp(Opcion, sElemento, rs1, rsControlElementoIngreso, tcNivelesIngresos_, tiLongIngresos_);
}

void UDSaldosCTB::UpDateSaldoElementoEgreso(int Opcion, std::string_view sElemento, const std::string& rs1,
                                            const std::string& rsControlElementoEgreso) {
    rollUp(Opcion, sElemento, rs1, rsControlElementoEgreso, tcNivelesEgresos_, tiLongEgresos_);
}

void UDSaldosCTB::rollUp(int opcion, std::string_view elemento, const std::string& rs1, const std::string& control,
                         const std::string& nivelesTexto, int longitud) const {
    if (!tdbEmpresa_ || !tdbEmpresa_->isOpen()) invalido("El motor de saldos no tiene la base de datos de la empresa.");
    validarTabla(rs1);
    validarTabla(control);
    Database& db = *tdbEmpresa_;
    const std::vector<int> niveles = longitudesNiveles(nivelesTexto);
    if (niveles.size() < 2) return;   // no level above the leaf
    const std::string codigo = text::trim(elemento);

    // The 26 budgeted columns: the national and the foreign "_Debe" of the opening and the months.
    std::vector<std::string> columnas;
    for (const char* prefijo : {"", "E"})
        for (int p = 1; p <= 13; ++p) columnas.push_back(q(prefijo + columnaPeriodo(p, 0)));

    std::string lista;
    std::string asignaciones;
    for (std::size_t i = 0; i < columnas.size(); ++i) {
        lista += (i ? ", " : "") + columnas[i];
        std::string marca = "?";
        marca += std::to_string(i + 1);
        asignaciones += (i ? ", " : "") + sumar(columnas[i], marca);
    }
    std::vector<Currency> hoja(columnas.size());
    {
        auto& st = db.cached("SELECT " + lista + " FROM " + q(rs1) + " WHERE Presupuesto = ?1 LIMIT 1");
        st.bind(1, Value(codigo));
        if (!st.step()) {
            st.reset();
            throw DbError(jet::ItemNotFound, "No se encuentra el elemento de presupuesto '" + codigo + "'.");
        }
        for (std::size_t i = 0; i < columnas.size(); ++i) {
            const Currency c = st.columnCurrency(static_cast<int>(i));
            hoja[i] = opcion == 0 ? c : -c;
        }
        st.reset();
    }

    auto tx = db.transaction();
    auto& up = db.cached("UPDATE " + q(control) + " SET " + asignaciones + " WHERE Presupuesto = ?" +
                         std::to_string(columnas.size() + 1));
    for (std::size_t i = 0; i + 1 < niveles.size(); ++i) {
        for (std::size_t c = 0; c < hoja.size(); ++c) up.bind(static_cast<int>(c + 1), Value(hoja[c]));
        up.bind(static_cast<int>(hoja.size() + 1),
                Value(text::padRight(text::left(codigo, static_cast<std::size_t>(niveles[i])),
                                     static_cast<std::size_t>(std::max(longitud, 0)))));
        up.run();
    }
    tx.commit();
}

IndicesDiferidos::IndicesDiferidos(Database& db, const std::vector<std::string>& tablas) : db_(db) {
    for (const std::string& t : tablas) {
        validarTabla(t);
        if (!db_.hasTable(t) || db_.scalar("SELECT 1 FROM " + q(t) + " LIMIT 1")) continue;
        for (const auto& ix : db_.tableDef(t).indexes) {
            if (ix.unique || ix.primary) continue;
            db_.dropIndex(t, ix);
            indices_.emplace_back(t, ix);
        }
    }
}

void IndicesDiferidos::Construir() {
    for (const auto& [t, ix] : indices_) db_.createIndex(t, ix);
    indices_.clear();
}

void registrarZQ0SACTB(vorlan::common::RegistroPlugins& registro) {
    registro.Registrar("ZQ0SACTB.UDSaldosCTB", [] { return std::make_unique<UDSaldosCTB>(); });
}

} // namespace vorlan::plugins
