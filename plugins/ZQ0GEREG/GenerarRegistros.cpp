/*
 * Feeds the electronic books of a period: the two class methods resolve the book by its code and
 * pass the array to the shared PLE writer or reader, and the helpers below serve the register
 * builders. A builder checks its databases and table names first, puts the names into SQL, turns
 * each row read into book texts and hands it to SalidaRegistro. That object keeps the rows either
 * in a book bound for a file or in memory for a grid, and Entregar releases them at the end.
 */
#include "GenerarRegistros.h"

#include <algorithm>
#include <stdexcept>

#include "FilasRegistro.h"
#include "common/clsCadenas.h"
#include "db/currency.h"
#include "db/text.h"
#include "ple/ArchivoPLE.h"
#include "ple/TextoPLE.h"
#include "registers/ValoresLinea.h"

namespace vorlan::plugins {

GenerarRegistros::Resultado GenerarRegistros::ImprimirDesdeArray(const std::filesystem::path& gPrint_File,
                                                                 const grid::XArrayDB& aResultado,
                                                                 const std::string& codigoLibro, int Solo9) {
    // The code is resolved before anything is written, so an unknown book throws
    // std::invalid_argument and leaves the target file untouched.
    const auto r = common::ple::ImprimirDesdeArray(gPrint_File, aResultado, gereg::Libro(codigoLibro), Solo9);
    return {r.lineas, r.sinEquivalente};
}

std::int64_t GenerarRegistros::LoadFileTxt(const std::filesystem::path& cFileName, grid::XArrayDB& aResultado,
                                           const std::string& codigoLibro) {
    return common::ple::LoadFileTxt(cFileName, aResultado, gereg::Libro(codigoLibro));
}

void registrarZQ0GEREG(common::RegistroPlugins& registro) {
    registro.Registrar("ZQ0GEREG.GenerarRegistros", [] { return std::make_unique<GenerarRegistros>(); });
}

namespace gereg {

namespace {

// A table name from the caller or the session: a valid name of an existing table, quoted.
std::string tablaExistente(db::Database& base, const std::string& nombre, std::string_view schema,
                           const std::string& mensaje) {
    // A table name can't be a bound parameter, so it goes into the SQL text itself. The name is
    // validated first, and hasTable is asked only about a valid one.
    if (!db::isValidName(nombre) || !base.hasTable(nombre, schema)) throw db::DbError(db::jet::TableNotFound, mensaje);
    return db::quoteName(nombre);
}

} // namespace

const common::ple::LibroPLE& Libro(const std::string& codigo) {
    const auto* libro = common::ple::BuscarLibroPLE(codigo);
    if (!libro) throw std::invalid_argument("Libro electrónico desconocido: " + codigo);
    return *libro;
}

// The row goes to one destination only, chosen by AlArchivo, so that answer has to stay the same
// until Entregar.
void SalidaRegistro::Registro(std::vector<std::string> fila) {
    if (AlArchivo()) libro_.Registro(fila);
    else filas_.push_back(std::move(fila));
}

// In file mode the book writes itself and reports its own counts. In grid mode row r and field c
// land in the cell with the same zero-based indices, and no file is encoded, hence the 0. The
// texts are moved out of the stored rows, so deliver once.
common::ple::ResultadoEscritura SalidaRegistro::Entregar(grid::XArrayDB& a) {
    if (AlArchivo()) return libro_.Escribir(archivo_);
    for (std::size_t r = 0; r < filas_.size(); ++r)
        for (std::size_t c = 0; c < filas_[r].size(); ++c)
            a.SetValue(static_cast<std::int32_t>(r), static_cast<std::int32_t>(c), db::Value(std::move(filas_[r][c])));
    return {Filas(), 0};
}

void ExigirBase(const db::Database* base, std::string_view cual) {
    if (!base || !base->isOpen()) throw std::logic_error("Base de datos de " + std::string(cual) + " no asignada.");
}

TablasPeriodo TablasDelPeriodo(const db::Database* empresa, const db::Database* trabajo, const std::string& ano,
                               const std::string& mes) {
    // The databases are checked before the year and period, so a session without them gets
    // std::logic_error whatever its dates are. With year "2024" and period "03" the names are
    // Au2024, Tr032024, SN2024, SE2024 and Pl2024.
    ExigirBase(empresa, "la empresa");
    ExigirBase(trabajo, "trabajo");
    // Both throw std::invalid_argument for a year or period that is not one.
    (void)common::ple::FechasDelPeriodo(ano, mes);
    return {"Au" + ano, "Tr" + mes + ano, "SN" + ano, "SE" + ano, "Pl" + ano};
}

std::string TablaDeTrabajo(db::Database& base, const std::string& nombre, std::string_view schema) {
    return tablaExistente(base, nombre, schema, "No se encuentra la tabla de trabajo '" + nombre + "'.");
}

std::string TablaDeEmpresa(db::Database& empresa, const std::string& nombre) {
    return tablaExistente(empresa, nombre, "main",
                          "No se encuentra la tabla '" + nombre + "' en la base de datos de la empresa.");
}

// Numbers the parameters from 1 in the order of the fields: A and B give "(A, B) VALUES (?1, ?2)".
// The table and field names are inserted as they come, so the table must arrive already quoted and
// values must be bound in that same order.
std::string InsercionFila(const std::string& tabla, std::span<const char* const> campos) {
    std::string nombres, marcas;
    for (std::size_t i = 0; i < campos.size(); ++i) {
        nombres += (i ? ", " : "") + std::string(campos[i]);
        marcas += (i ? ", ?" : "?") + std::to_string(i + 1);
    }
    return "INSERT INTO " + tabla + " (" + nombres + ") VALUES (" + marcas + ")";
}

// Takes the length from the level definition in the first row of xCtbEmp, not from the chart. A
// missing table, no row, a null or blank value and an unreadable definition all end in the same
// std::runtime_error.
int LongitudCuenta(db::Database& empresa) {
    const std::string sinNiveles = "La base de datos de la empresa no tiene los niveles de sus cuentas.";
    if (!empresa.hasTable("xCtbEmp")) throw std::runtime_error(sinNiveles);
    const auto v = empresa.scalar("SELECT Niveles FROM xCtbEmp ORDER BY rowid LIMIT 1");
    const std::string niveles = v && !v->isNull() ? db::text::trim(v->toText()) : std::string();
    int n = 0;
    try {
        n = common::clsCadenas::LongitudNiveles(niveles);
    } catch (const std::invalid_argument&) {
        n = 0;
    }
    if (n < 1) throw std::runtime_error(sinNiveles);
    return n;
}

// Periods run one ahead of the calendar because "01" is the opening: "04" becomes "03", "01"
// becomes "00" and "14" becomes "13". The error names the voucher so the user can find the record.
std::string MesCalendario(const std::string& mes, const std::string& voucher) {
    try {
        return Correlativo(common::ple::NumeroPeriodo(db::text::trim(mes)) - 1, 2);
    } catch (const std::invalid_argument&) {
        throw std::runtime_error("El voucher " + voucher + " tiene un periodo no válido: '" + mes + "'.");
    }
}

std::vector<GrupoRegistro> GruposDelRegistro(db::Database& empresa, const std::string& codigo) {
    std::vector<GrupoRegistro> grupos;
    auto q = empresa.prepare("SELECT Documentos, Signo FROM OrdReporte WHERE Codigo = ?1 ORDER BY Orden");
    q.bind(1, db::Value(codigo));
    std::int64_t numero = 0;
    while (q.step()) {
        // Counted before the duplicate test, so a repeated document still uses up a number: 01,
        // 03, 01, 07 gives groups 1, 2 and 4. The first appearance keeps its sign.
        ++numero;
        std::string documento = common::registros::texto(q.column(0));
        const bool repetido = std::any_of(grupos.begin(), grupos.end(),
                                          [&](const GrupoRegistro& g) { return g.documento == documento; });
        if (!repetido) grupos.push_back({numero, std::move(documento), common::registros::texto(q.column(1))});
    }
    return grupos;
}

// Keeps the last two characters, so "006" gives "06"; a shorter text passes unchanged.
std::string TipoIdentidad(const std::string& tipoDocumento) {
    return tipoDocumento.size() > 2 ? tipoDocumento.substr(tipoDocumento.size() - 2) : tipoDocumento;
}

// Reads the row the statement stands on, so the caller must have stepped to one. The column
// positions come from the caller, which lets queries with different column orders share this
// reader.
CabeceraDocumento LeerCabecera(const db::Statement& q, const ColumnasCabecera& c) {
    using common::registros::recortado;
    using common::registros::texto;
    CabeceraDocumento d;
    d.tipoDocumento = texto(q.column(c.tipoDocumento));
    d.serie = recortado(q.column(c.serie));
    d.numero = texto(q.column(c.numero));
    d.tipoNumero = recortado(q.column(c.tipoNumero));
    d.detalle = texto(q.column(c.detalle));
    d.nroAl = texto(q.column(c.nroAl));
    // Only an exact "N" is soles; any other text, an empty one included, is written as USD.
    d.moneda = texto(q.column(c.moneda)) == "N" ? "PEN" : "USD";
    // Comes after tipoNumero is filled, since that text identifies the voucher if the period is
    // rejected.
    d.convenio = MesCalendario(texto(q.column(c.mes)), d.tipoNumero);
    return d;
}

db::Value FechaONulo(const std::optional<db::Date>& f) { return f ? db::Value(*f) : db::Value::null(); }

std::string FechaLibro(const db::Value& v) {
    const auto f = common::registros::fecha(v);
    return f ? f->format("dd/mm/yyyy") : std::string("01/01/0001");
}

// A due date earlier than the issue date is replaced by the issue date: issued 15/03, due 10/03
// gives 15/03. Without an issue date the due date stands, and with neither the result is
// 01/01/0001.
std::string VencimientoLibro(const db::Value& emision, const db::Value& vencimiento) {
    const auto v = common::registros::fecha(vencimiento);
    const auto e = common::registros::fecha(emision);
    return v && (!e || *v >= *e) ? FechaLibro(vencimiento) : FechaLibro(emision);
}

std::string MontoLibro(const db::Value& v) { return common::registros::importe(v).format("########0.00"); }
std::string CambioLibro(const db::Value& v) { return common::registros::importe(v).format("########0.000"); }

// Builds the five leading fields in book order. For base 12, year "2024", convenio "03", letter
// "M" and columna20 7 they start "000012", "20240300", then "03" plus the number, then "M00007" or
// the fixed "M-RER", then the date.
std::vector<std::string> InicioRegistro(const std::string& ano, const std::string& letra, bool rer,
                                        const std::string& convenio, const db::Value& base,
                                        const db::Value& tipoNumero, const db::Value& columna20,
                                        const db::Value& fecha) {
    return {Correlativo(base.toInt()), ano + convenio + "00", convenio + common::registros::texto(tipoNumero),
            rer ? std::string("M-RER") : letra + Correlativo(columna20.toInt(), 5), FechaLibro(fecha)};
}

std::string Correlativo(std::int64_t n, int digitos) {
    // The sign stays outside the width: -12 in six digits is "-000012". A number longer than the
    // width is never cut.
    std::string t = std::to_string(n < 0 ? -n : n);
    if (static_cast<int>(t.size()) < digitos) t.insert(0, static_cast<std::size_t>(digitos) - t.size(), '0');
    return n < 0 ? "-" + t : t;
}

std::string LetraCorrelativo(const std::string& mes) {
    const int p = common::ple::NumeroPeriodo(mes);
    return p == 1 ? "A" : p == 14 ? "C" : "M";
}

} // namespace gereg

} // namespace vorlan::plugins
