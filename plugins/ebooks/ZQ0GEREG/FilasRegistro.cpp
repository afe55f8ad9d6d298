// The parts of a register's row and of a book's record that the builders and writers share.
#include "FilasRegistro.h"

#include <algorithm>
#include <stdexcept>

#include "db/text.h"

namespace vorlan::plugins::gereg {

// Adds sumas[0] up to kColumnasRegistro - 1 as Currency, so the sum stays exact decimal money; the
// stored total that AgregarImportes writes from its own slot plays no part here.
db::Currency TotalColumnas(const common::registros::SumasDocumento& s) {
    db::Currency total;
    for (int i = 0; i < common::registros::kColumnasRegistro; ++i) total += s.sumas[static_cast<std::size_t>(i)];
    return total;
}

// The series comes from `serie`, not from d.serie, so a caller can write another series than the
// one the journal line held.
std::vector<db::Value> InicioFila(const std::string& codigo, const GrupoRegistro& g, const CabeceraDocumento& d,
                                  const std::string& auxiliar, const Proveedor& parte, const std::string& detalle,
                                  db::Value fecha, const std::optional<db::Date>& vencimiento,
                                  const std::string& serie) {
    using db::Value;
    // These fifteen values match the names in AgregarCamposInicio one for one; a field added or
    // moved here must move there too, since rows are bound by position. The last but one drops the
    // first three characters of tipoNumero: "700123" gives "123", and a text of three characters
    // or fewer gives an empty one.
    return {Value(codigo),
            Value(g.numero),
            Value(auxiliar),
            Value(parte.nombre),
            Value(detalle),
            Value(parte.ruc),
            Value(parte.id),
            std::move(fecha),
            FechaONulo(vencimiento),
            Value(d.tipoDocumento),
            Value(serie),
            Value(d.numero),
            Value(d.tipoNumero),
            Value(d.tipoNumero.size() > 3 ? d.tipoNumero.substr(3) : std::string()),
            Value(d.nroAl)};
}

void AgregarImportes(std::vector<db::Value>& v, const common::registros::SumasDocumento& s, std::size_t columnas,
                     const std::string& moneda, db::Currency cambio, const std::string& signo) {
    for (std::size_t i = 0; i < columnas; ++i) v.emplace_back(s.sumas[i]);
    // Index 20 is the total's own place, written after the columns whatever `columnas` is. With 8
    // columns the row grows by 8 + 1 + 3 = 12 values, the same count AgregarCamposImportes gives
    // for 8.
    v.emplace_back(s.sumas[20]);
    v.emplace_back(moneda);
    v.emplace_back(cambio);
    v.emplace_back(signo);
}

void AgregarRetencion(std::vector<db::Value>& v, const std::string& nroRetencion,
                      const std::optional<db::Date>& fRetencion, const std::string& codigoRef,
                      const std::string& serieRef, const std::string& numeroRef) {
    v.emplace_back(nroRetencion);
    // A missing date still takes its place as a null, so the reference fields after it stay under
    // their own names.
    v.push_back(FechaONulo(fRetencion));
    v.emplace_back(codigoRef);
    v.emplace_back(serieRef);
    v.emplace_back(numeroRef);
}

void AgregarCamposInicio(std::vector<const char*>& campos) {
    // The list holds pointers to string literals, which last as long as the program, so `campos`
    // may outlive this call.
    static constexpr const char* kInicio[] = {"Codigo",          "Grupo",           "Auxiliar",    "Nombre",
                                              "Detalle",         "Ruc",             "Id",          "Fecha_Documento",
                                              "Vencimiento",     "Tipo_Documento",  "Serie",       "Numero_Documento",
                                              "TipoNumero",      "Numero",          "Nro_Final"};
    campos.insert(campos.end(), std::begin(kInicio), std::end(kInicio));
}

void AgregarCamposImportes(std::vector<const char*>& campos, std::size_t columnas) {
    static constexpr const char* kColumnas[] = {"Columna1", "Columna2", "Columna3",  "Columna4",  "Columna5",  "Columna6",
                                                "Columna7", "Columna8", "Columna9", "Columna10", "Columna11", "Columna12"};
    // The count is capped at the names there are, so the copy can't run past the array.
    // AgregarImportes has no such cap: above 12 columns the two lists differ in length and
    // InsercionFilas::Agregar refuses the row.
    campos.insert(campos.end(), std::begin(kColumnas),
                  std::begin(kColumnas) + static_cast<std::ptrdiff_t>(std::min(columnas, std::size(kColumnas))));
    for (const char* c : {"Total", "Moneda", "Tipo_de_Cambio", "Signo"}) campos.push_back(c);
}

void AgregarCamposRetencion(std::vector<const char*>& campos) {
    for (const char* c : {"Nro_Retencion", "F_Retencion", "Codigo_Referencia", "Serie_Referencia", "Numero_Referencia"})
        campos.push_back(c);
}

bool EsNota(const std::string& tipo) {
    // The codes are compared as whole texts: "7" or "07 " is not a note.
    return tipo == "07" || tipo == "08" || tipo == "97" || tipo == "98" || tipo == "87" || tipo == "88";
}

namespace {

// One body for a prepared statement and for rows already in memory, as both offer columnDeclType.
// The declared type is compared without regard to case, and an empty list of columns answers true.
template <class Filas>
bool declaradasImporte(const Filas& q, std::initializer_list<int> columnas) {
    return std::all_of(columnas.begin(), columnas.end(),
                       [&q](int c) { return db::text::upper(q.columnDeclType(c)) == "CURRENCY"; });
}

} // namespace

bool DeclaradasImporte(const db::Statement& q, std::initializer_list<int> columnas) {
    return declaradasImporte(q, columnas);
}

bool DeclaradasImporte(const db::FilasLeidas& q, std::initializer_list<int> columnas) {
    return declaradasImporte(q, columnas);
}

CopiasDeEmpresa::CopiasDeEmpresa(db::Database& empresa, const std::vector<std::string>& tablas,
                                 const std::function<void()>& leer)
    : e_(empresa), copias_(empresa) {
    std::vector<std::pair<std::string, std::vector<db::IndexDef>>> indices;
    {
        // A transaction that writes only the temporary tables: it takes no write lock of the
        // company file, and its reads see one state of it.
        auto lectura = e_.transactionOnFirstWrite();
        for (const std::string& t : tablas) Copiar(t, indices);
        // Runs after the copies but inside the same transaction, so what the caller reads agrees
        // with the copied tables. If it throws, the constructor fails and copias_, already built,
        // is destroyed.
        if (leer) leer();
        lectura.commit();
    }
    // The indexes are made on the copies once the company file is left.
    for (const auto& [tabla, lista] : indices)
        for (const db::IndexDef& ix : lista) copias_.Indexar(tabla, ix);
}

void CopiasDeEmpresa::Copiar(const std::string& t, std::vector<std::pair<std::string, std::vector<db::IndexDef>>>& pendientes) {
    // A table listed twice is copied once: the second time Copiada already finds it.
    if (Copiada(t) || !e_.hasTable(t)) return;
    db::TableDef def = e_.tableDef(t);
    // The name kept is the one in the table's definition, not the caller's spelling, so that the
    // copy and its later indexes use the same name.
    pendientes.emplace_back(def.name, def.indexes);
    copias_.Copiar(def, def.name);
}

bool CopiasDeEmpresa::Copiada(std::string_view tabla) const { return copias_.Tiene(tabla); }

namespace {

// The parameters one statement may bind wherever the engine runs (its smallest limit).
constexpr std::size_t kParametrosPorSentencia = 999;

} // namespace

// The batch is as many whole rows as the parameter limit holds: 32 fields give 999 / 32 = 31 rows,
// 992 parameters. The inner max avoids a division by zero and the outer one keeps at least one
// row. lote_ is built from tabla_, campos_ and porLote_, so those must stay declared before it.
InsercionFilas::InsercionFilas(db::Database& base, std::string tabla, std::vector<const char*> campos)
    : base_(base), tabla_(std::move(tabla)), campos_(std::move(campos)),
      porLote_(std::max<std::size_t>(1, kParametrosPorSentencia / std::max<std::size_t>(1, campos_.size()))),
      lote_(base_, InsercionFila(tabla_, campos_, porLote_)) {
    pendientes_.reserve(porLote_);
}

void InsercionFilas::Agregar(std::vector<db::Value> v) {
    // Checked before the row is kept, because values are bound by a running position: one short
    // row would shift every value after it in the batch.
    if (v.size() != campos_.size())
        throw std::invalid_argument("Fila de " + std::to_string(v.size()) + " valores para " +
                                    std::to_string(campos_.size()) + " campos.");
    pendientes_.push_back(std::move(v));
    ++filas_;
    if (pendientes_.size() == porLote_) {
        Escribir(lote_);
        pendientes_.clear();
    }
}

// Must be called after the last Agregar, since the destructor writes nothing and a partly filled
// batch would be lost. A second call finds no rows and does nothing.
void InsercionFilas::Terminar() {
    if (pendientes_.empty()) return;
    // lote_ has places for exactly porLote_ rows, so the remainder needs a statement of its own
    // size: 70 rows in batches of 31 leave 8.
    db::Statement resto(base_, InsercionFila(tabla_, campos_, pendientes_.size()));
    Escribir(resto);
    pendientes_.clear();
}

void InsercionFilas::Escribir(db::Statement& insercion) {
    // The texts are read where the rows hold them: the rows stay until the statement has run.
    insercion.reset();
    // Parameters count from 1 and run on across rows: with 32 fields, the second row starts at
    // ?33.
    int i = 1;
    for (const std::vector<db::Value>& fila : pendientes_)
        for (const db::Value& v : fila) {
            if (v.isText()) insercion.bindTextInPlace(i, v.textRef());
            else insercion.bind(i, v);
            ++i;
        }
    insercion.run();
}

// Expects the book type already at f[6], so `f` must hold at least seven fields on entry.
void AgregarIdentidad(std::vector<std::string>& f, const std::string& id, const std::string& ruc,
                      std::span<const std::string_view> sinIdentidad) {
    const std::size_t tipo = f.size();
    // The book refuses identity type 0: the type that the number shows.
    f.push_back(TipoIdentidadDelNumero(common::ple::TipoIdentidadPLE(id, ruc), ruc));
    f.push_back(ruc);
    // The test reads the type after TipoIdentidadDelNumero, so a "0" that the number turned into
    // "1" or "6" is kept. The two fields are emptied, not removed, so that later fields keep their
    // positions.
    if (f[tipo] == "0" && std::find(sinIdentidad.begin(), sinIdentidad.end(), f[6]) != sinIdentidad.end()) {
        f[tipo].clear();
        f[tipo + 1].clear();
    }
}

LectorRegistro::LectorRegistro(db::Database* empresa, db::Database* trabajo, const std::string& ano,
                               const std::string& mes, const std::string& tabla, std::string_view campos,
                               std::string_view orden) {
    // Called for its checks alone, its names unused. It must come first: it throws when a database
    // is not set, and the next line dereferences `trabajo`.
    TablasDelPeriodo(empresa, trabajo, ano, mes);
    db::Database& w = *trabajo;
    const std::string nombre = TablaDeTrabajo(w, tabla);
    ano_ = ano;
    letra_ = LetraCorrelativo(mes);
    mes_ = MesDelLibro(mes);
    // `campos` and `orden` enter the SQL as given; only the table name is checked and quoted. The
    // positions passed to Campo, Texto, Importe and Inicio follow the order of `campos`.
    q_ = w.prepare("SELECT " + std::string(campos) + " FROM " + nombre + " ORDER BY " + std::string(orden));
}

// Reads the current row, so Siguiente must have answered true first.
std::vector<std::string> LectorRegistro::Inicio(const Columnas& c, bool rer, const std::string& convenio,
                                                bool periodoPropio) const {
    const db::Value fecha = q_.column(c.fecha);
    std::vector<std::string> f = InicioRegistro(ano_, LetraDeFila(q_.column(c.destino), letra_), rer, convenio,
                                                q_.column(c.base), q_.column(c.tipoNumero), q_.column(c.columna20),
                                                fecha);
    // f[1] is the period field. With "20240300" informed, a document issued in January 2024 gets
    // "20240100", while one issued in April 2024 keeps "20240300".
    if (periodoPropio) f[1] = PeriodoDelDocumento(f[1], fecha);
    return f;
}

} // namespace vorlan::plugins::gereg
