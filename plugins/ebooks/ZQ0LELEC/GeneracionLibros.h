#pragma once
// The generation of the electronic books of a processing period, apart from the window: the
// chosen books in their fixed order, each prepared, named by common::ple::ArchivoPLE and written
// into the output folder through common/ple and platform/files (a temporary name renamed into
// place), so an older book of the same name is replaced only by a complete one.
//
// Only this run's names are touched: the book just written replaces its own name and removes the
// same name with the other content indicator; a book that fails leaves no file under either of
// its names and is listed; the other books still run. The content indicator of a name follows
// what the file holds. Files of other companies, periods or books stay as they are.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ZQ0RBIMO/LibrosPLE.h"
#include "ple/TextoPLE.h"

namespace vorlan::db {
class Database;
}
namespace vorlan::plugins {
class Archivodb;
class GenerarRegistros;
class GenerarDiario;
class GenerarEstadosFinancieros;
}

namespace vorlan::plugins::lelec {

// The window's twenty book boxes, in the order of their sections' first appearance.
enum class Caja : int {
    PlanSimplificado, Ventas141, Ventas142, Compras81, Compras82, Compras83, Retenciones, Diario,
    DiarioSimplificado, Mayor, MovEfectivo, MovCtaCte, Inventarios, PlanDiario, EstCambio, Activos,
    Balance, EstGanancias, Comprobacion, EstFlujo
};
inline constexpr int kCantidadCajas = 20;

// The books the user asked for: the ticked boxes, "Todos los Libros" and the cost-centre option
// of the journal 5.1.
struct Eleccion {
    std::array<bool, kCantidadCajas> cajas{};
    bool todos = false;
    bool cc = false;
    bool Elegida(Caja c) const { return todos || cajas[static_cast<std::size_t>(c)]; }
    bool Alguna() const;
};

// How a section's book is made.
enum class Familia {
    PlanCuentas,   // the chart of accounts, written here
    Registro,      // the register generator
    Diario,        // the journal generator
    Estado,        // the statement generator
    Reporte,       // exported from a report definition (`selector` its preparer's code)
    Activos,       // the fixed-asset books 7.1, 7.4 and 7.3 (always empty)
    Comprobacion   // the trial balance, exported from its report definition
};

// One section of a run: its box, the book (its six-digit code and its number as the user reads
// it) and how it is made; `selector` the register's (141 ...) or `estado` the statement's code.
struct Seccion {
    Caja caja;
    const char* codigo;
    const char* libro;
    Familia familia;
    int selector = 0;
    const char* estado = "";
};
// The sections of a run, in their order.
const std::vector<Seccion>& Secciones();
// Whether the driver builds the books of a family yet: the window offers only the boxes whose
// sections it builds.
bool FamiliaConstruida(Familia f);
bool CajaOfrecida(Caja c);

// The period a section's book is made as: the inventory-and-balance books and statements 3.x
// of the closing period 14 are December's (13), dated 31 December like them and made from the
// year before its closing vouchers, so that 13 and 14 write them alike; any other book its own.
std::string PeriodoDeLaSeccion(const Seccion& sec, const std::string& periodo);

// The session of the window: databases (not owned), period, company and the work tables.
struct SesionLibros {
    db::Database* tdb = nullptr;           // the system database (models)
    db::Database* tdbEmpresa = nullptr;
    db::Database* tdbWorkArea = nullptr;
    std::string tcAnoPro;
    std::string tcMesPro;
    int tiLongCta = 0;
    std::string RUC;                      // 11 digits
    std::array<std::string, 13> tablas;   // TablaTrabajo1 .. TablaTrabajo13
    bool swEnRER = false;

    Archivodb* GestorBases = nullptr;
    GenerarRegistros* GeneradorRegistros = nullptr;
    GenerarDiario* GeneradorDiario = nullptr;
    GenerarEstadosFinancieros* GeneradorEstados = nullptr;
    // The plug-in's session (program folder, company-year tables) for the books exported from
    // report definitions and the fixed-asset books.
    const common::ParametrosdeSesion* parametros = nullptr;

    const std::string& TablaTrabajo(int n) const { return tablas.at(static_cast<std::size_t>(n - 1)); }
};

// A book that could not be made.
struct LibroFallido {
    std::string libro;     // "5.1"
    std::string mensaje;   // the error's description
    // A book refused by the record check: each record, field and reason, for the error list.
    std::vector<std::string> entradas;
};

// Checks a written book file whose writer does not check its records (the books exported from
// report definitions, the fixed assets, the charts) against the book's published rules, after
// taking the values as the rules write them (the identity type of table 2, no empty date
// 01/01/1980). A book with failures is removed and common::ple::LibroNoValido thrown with every
// record and field; a book changed is written again.
void RevisarLibroEscrito(const std::string& codigo, const std::string& ano, const std::string& periodo,
                         const std::filesystem::path& archivo);

struct ResultadoGeneracion {
    std::vector<std::filesystem::path> escritos;   // the run's files, in the order written
    std::vector<LibroFallido> fallidos;
    std::int64_t sinEquivalente = 0;               // characters written as "?"
    std::vector<std::string> avisos;               // rows left out of a written book
};

class GeneradorLibros {
public:
    explicit GeneradorLibros(SesionLibros& sesion) : s_(sesion) {}

    // Told of each failed book as it fails (the window shows it); may be empty.
    std::function<void(const LibroFallido&)> alFallar;

    // The chosen books into the folder (already trimmed).
    ResultadoGeneracion Generar(const Eleccion& eleccion, const std::filesystem::path& carpeta);
    // One section's book alone, made as a run makes it (its work tables dropped after it). With
    // `siguiente`, the next section of the same run: a journal book followed by another keeps the
    // journal work table for it, so that the run's books 5.1, 5.2 and 6.1 write one table.
    ResultadoGeneracion GenerarSeccion(const Seccion& sec, const Eleccion& eleccion,
                                       const std::filesystem::path& carpeta, const Seccion* siguiente = nullptr);

    // The register work tables (TablaTrabajo1 from "xCtbCompras", TablaTrabajo3 from
    // "xCtbResumen", each left as it is when it exists) and the register of the selector (141,
    // 142, 401, 801, 802, 803) built into them; the register's rows, 0 for another selector.
    std::int64_t PrepararRegistros(int iReporte);
    // The chart of accounts of the year (every account but the two-digit classes, by code) as
    // book records to the file; the lines written and the characters written as "?". A null
    // code or name is an empty field. Written whole or not at all.
    common::ple::ResultadoEscritura PrepararPlandeCuentas(const std::filesystem::path& archivo);
    // Drops TablaTrabajo1 and TablaTrabajo3 to TablaTrabajo12 when they exist (the journal work
    // table of the run among them).
    void BorrarTablasTrabajo();

private:
    class PeriodoDelLibro;
    // One section of a run: its book, then its work tables dropped where its family leaves none
    // (a journal book followed by another of the run keeps the journal work table for it).
    void UnaSeccion(const Seccion& sec, const Eleccion& eleccion, const std::filesystem::path& carpeta,
                    ResultadoGeneracion& r, const Seccion* siguiente);
    // Prepares and writes one book; failures are caught, listed and told.
    void Libro(const Seccion& sec, const Eleccion& eleccion, const std::filesystem::path& carpeta,
               ResultadoGeneracion& r);
    // Writes the book of a family whose count is n into `archivo`; answers the "?" count.
    std::int64_t Escribir(const Seccion& sec, const Eleccion& eleccion, const std::filesystem::path& archivo,
                          std::int64_t n);
    std::int64_t Preparar(const Seccion& sec);
    // The preparers' view of the session.
    libros::ContextoPLE Contexto();
    // A book exported from its report definition as its preparer handed it over; the "?" count.
    std::int64_t Exportar(const libros::PreparacionPLE& p, const std::filesystem::path& archivo);

    SesionLibros& s_;
    libros::TablasLibro tablasLibro_;
    std::optional<libros::PreparacionPLE> preparado_;   // the report book being written
    // The rows of the journal work table (TablaTrabajo1) that a journal book built and kept for the
    // next one; none once it is dropped.
    std::optional<std::int64_t> diario_;
    std::vector<std::string> avisos_;
};

}   // namespace vorlan::plugins::lelec
