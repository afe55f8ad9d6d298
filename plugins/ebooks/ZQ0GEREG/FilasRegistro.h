#pragma once
// What the register builders and writers of the generator share: the session checks, the names
// of the period's tables, the work tables checked and quoted, the company's account length, and
// the texts of a book record (dates, amounts, exchange rates as the books write them).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/copias.h"
#include "db/database.h"
#include "db/value.h"
#include "grid/XArrayDB.h"
#include "ple/EstructurasPLE.h"
#include "ple/RevisionPLE.h"
#include "ple/TextoPLE.h"
#include "registers/Clasificador.h"
#include "registers/ValoresLinea.h"

namespace vorlan::plugins::gereg {

// The names the builders and writers of the registers use unqualified (`using namespace
// gereg::nombres;` in a source file's unnamed namespace).
namespace nombres {
using db::Currency;
using db::Value;
namespace reg = common::registros;
using reg::blanco;
using reg::importe;
using reg::recortado;
using reg::texto;
} // namespace nombres

// The layout of a book code ("080100", "140100"). Throws std::invalid_argument for a code without one.
const common::ple::LibroPLE& Libro(const std::string& codigo);

// The records of a register's writer, each a row laid out as an array row (column 0 the running
// number, columns 1 to N the fields): to the book file when one is named, written whole at the
// end; otherwise kept, so that the caller can refuse an array too small before a cell is filled.
// Every record's text fields get their nearest valid value; for the book file every record is
// checked against the book's rules, and a book with a value that cannot be made valid is not
// written (Entregar throws common::ple::LibroNoValido listing them all).
class SalidaRegistro {
public:
    SalidaRegistro(std::filesystem::path archivo, const common::ple::LibroPLE& libro, common::ple::ReglasLibro reglas)
        : archivo_(std::move(archivo)), libro_(libro), campos_(libro), reglas_(std::move(reglas)) {}
    bool AlArchivo() const { return !archivo_.empty(); }
    // One record; `documento` names it in the list of failures.
    void Registro(std::vector<std::string> fila, const std::string& documento) {
        Registro(std::move(fila), [&documento] { return documento; });
    }
    // The same, the name made by `documento()` only for a record that fails its check (most
    // records pass): the callable is called, if at all, before Registro returns.
    template <class Nombre>
    void Registro(std::vector<std::string> fila, const Nombre& documento) {
        Limpiar(fila);
        if (!AlArchivo()) {
            filas_.push_back(std::move(fila));
            return;
        }
        std::vector<common::ple::FallaCampo> fallas = common::ple::RevisarRegistro(campos_, reglas_, fila);
        if (!fallas.empty()) {
            const std::string nombre = documento();
            for (auto& f : fallas) fallas_.push_back({nombre, std::move(f)});
        }
        libro_.Registro(fila);
    }
    // The rows kept for the array.
    std::int64_t Filas() const { return static_cast<std::int64_t>(filas_.size()); }
    // The book file written (throws files::ErrorArchivo, or common::ple::LibroNoValido when some
    // record failed its check: then nothing is written), or the rows kept moved into `a`, row
    // for row and column for column. Answers the records written or rows filled.
    common::ple::ResultadoEscritura Entregar(grid::XArrayDB& a);
    // Records and Entregar in one: for the array, one too small for the rows kept and the book's
    // fields (column 0 the running number) is refused with std::out_of_range before a cell is
    // written; with `aunSinFilas` also when no row is kept.
    common::ple::ResultadoEscritura EntregarRevisado(grid::XArrayDB& a, bool aunSinFilas = false);

private:
    // The text fields as the book will hold them: separators and control characters as blanks,
    // then each field's nearest valid value.
    void Limpiar(std::vector<std::string>& fila) const;
    std::filesystem::path archivo_;
    common::ple::EscritorPLE libro_;
    const common::ple::LibroPLE& campos_;
    common::ple::ReglasLibro reglas_;
    std::vector<std::vector<std::string>> filas_;
    std::vector<common::ple::FallaRegistro> fallas_;
};

// A series as a customs office code: digits padded to three; any other text as it is.
std::string CodigoAduana(const std::string& serie);
// The last `n` characters of a text (all of it when shorter).
std::string Ultimos(const std::string& t, std::size_t n);
// The calendar month of the session's book ("01" the opening and January, "12" December and the
// closing), two digits.
std::string MesDelLibro(const std::string& periodo);

// The rules of the register books: the period's last day, the date fields it bounds, the code
// tables and the identity fields of 8.1 and 14.1.
common::ple::ReglasLibro ReglasCompras81(const std::string& ano, const std::string& mes);
common::ple::ReglasLibro ReglasVentas141(const std::string& ano, const std::string& mes);
common::ple::ReglasLibro ReglasCompras82(const std::string& ano, const std::string& mes);
common::ple::ReglasLibro ReglasCompras83(const std::string& ano, const std::string& mes);
common::ple::ReglasLibro ReglasVentas142(const std::string& ano, const std::string& mes);
common::ple::ReglasLibro ReglasHonorarios(const std::string& ano, const std::string& mes);

// The document type as the book takes it: the program's own type "99" (various documents), which
// the published table lacks, is written as "00" (others).
std::string TipoDocumentoLibro(const std::string& tipo);
// A final number of a range as a numeric field takes it: the part after the first "-", up to
// its first character that is no digit ("F001-9 varios" gives "9"); empty when none is left.
std::string NumeroFinalLibro(const std::string& texto);
// The identity type that the number shows when the stored type is "0" (a book that refuses it):
// "6" for a valid RUC, "1" for eight digits; otherwise the type unchanged.
std::string TipoIdentidadDelNumero(const std::string& tipo, const std::string& numero);
// How the error list names a document: type, series-number and voucher.
std::string NombreDocumento(const std::string& tipo, const std::string& serie, const std::string& numero,
                            const std::string& voucher);

// A session database that must be set and open; `cual` names it in the message ("la empresa",
// "trabajo"). Throws std::logic_error otherwise.
void ExigirBase(const db::Database* base, std::string_view cual);

// The period's company-year tables of a year and period (the period as "01" to "14").
struct TablasPeriodo {
    std::string au, tr, sn, se, pl;
};
// Checks the session values (both databases set, a four-digit year, a period "01" to "14") and
// answers the names. Throws std::logic_error for a value not set, std::invalid_argument for one
// not valid.
TablasPeriodo TablasDelPeriodo(const db::Database* empresa, const db::Database* trabajo, const std::string& ano,
                               const std::string& mes);

// A work table named by the caller, checked (a valid name of a table of `base`) and quoted for
// SQL text. Throws db::DbError (TableNotFound) otherwise.
std::string TablaDeTrabajo(db::Database& base, const std::string& nombre, std::string_view schema = "main");
// A table of the company-year database named from the session values, checked and quoted the
// same way. Throws db::DbError (TableNotFound).
std::string TablaDeEmpresa(db::Database& empresa, const std::string& nombre);

// The company tables a register's build reads, copied into the company connection's temporary
// tables of the same names (the columns as the company declares them, the rows in their order,
// with their indexes), which the build's unqualified names then reach before the company's own:
// the small tables `tablas` whole. The copy and the reads of `leer` (the configuration, the
// journal lines into memory, the auxiliaries, the document balances...) take one read state of
// the company file, as short as they are; the build then reads no page of the company file and
// holds no lock that a colleague's save would wait for. A table the company lacks is not copied
// (Copiada answers false). The copies go with the object; a build calls Quitar before it ends,
// so that a copy that cannot go fails the build (db::CopiasTemporales).
class CopiasDeEmpresa {
public:
    CopiasDeEmpresa(db::Database& empresa, const std::vector<std::string>& tablas, const std::function<void()>& leer = {});
    CopiasDeEmpresa(const CopiasDeEmpresa&) = delete;
    CopiasDeEmpresa& operator=(const CopiasDeEmpresa&) = delete;
    // Whether the company had the table when it was read (case aside).
    bool Copiada(std::string_view tabla) const;
    // Drops the copies; throws db::DbError when one cannot be dropped.
    void Quitar() { copias_.Quitar(); }

private:
    void Copiar(const std::string& tabla, std::vector<std::pair<std::string, std::vector<db::IndexDef>>>& pendientes);
    db::Database& e_;
    db::CopiasTemporales copias_;
};

// The statement text that adds `filas` rows to `tabla` (already checked and quoted): the fields
// in the order given, the first row's bound as ?1 to ?N, the next row's as ?N+1 to ?2N, and so on.
std::string InsercionFila(const std::string& tabla, std::span<const char* const> campos, std::size_t filas = 1);

// Numbers the rows of the register table `tabla` (checked and quoted) 1, 2, ... in the order
// `orden` (which ends with IdReg, so that no two rows tie): the field Base of each row whose Base
// does not already hold its number is written. For a builder whose walk is mostly in that order
// and adds each row with its place in the walk as Base, only the rows out of place are written.
// Answers the rows.
std::int64_t NumerarFilas(db::Database& base, const std::string& tabla, std::string_view orden);

// The voucher keys of the voucher types `desde` to `hasta` (codes of the same length): a line's
// key (TipoNumero) is its type followed by its number, as every posting writes it, so a line of
// those types has a key from `desde` up to, not including, `hasta` with its last character
// raised by one ("700" to "799": "700" to "79:"). Bound as a range of the voucher index, it
// walks the lines of those types alone.
struct ClavesVoucher {
    std::string desde, hasta;
};
ClavesVoucher ClavesDeTipos(const std::string& desde, const std::string& hasta);

// The company's account length, the length of the balance keys: the sum of the level digits of
// the company row (xCtbEmp) that the company-year database carries. Throws std::runtime_error
// when the database holds no levels.
int LongitudCuenta(db::Database& empresa);

// The calendar month of the book that holds a line of a period code ("01" to "14", blanks around
// allowed), two digits: "01" the opening and January, "12" December and the closing. Throws
// std::runtime_error naming the voucher for a code that is no period.
std::string MesCalendario(const std::string& mes, const std::string& voucher);

// A document type of the register's configuration (OrdReporte of the register code): its row
// number (the group, counting every row), the type and its sign. A type listed again is built
// once, under its first row: the later rows are left out.
struct GrupoRegistro {
    std::int64_t numero;
    std::string documento, signo;
};
std::vector<GrupoRegistro> GruposDelRegistro(db::Database& empresa, const std::string& codigo);

// The identity type of an auxiliary as the books write it: the last two characters of its
// document type.
std::string TipoIdentidad(const std::string& tipoDocumento);

// What a document takes from its first journal line.
struct CabeceraDocumento {
    std::string tipoDocumento, serie, numero, tipoNumero, detalle, nroAl, moneda, convenio;
};
// The positions of those fields (and of the line's period code) in the caller's query.
struct ColumnasCabecera {
    int tipoDocumento, serie, numero, tipoNumero, detalle, nroAl, moneda, mes;
};
// The document's head from the current line of q: the series and the voucher trimmed, the
// currency "PEN" for "N" and "USD" otherwise, the calendar month of the line's period.
CabeceraDocumento LeerCabecera(const db::FilasLeidas& q, const ColumnasCabecera& c);

// The lines of the vouchers of types `desde` to `hasta` of the configured document types of the
// period table `tabla` (checked), the columns `campos`, read into memory in the journal's row order.
db::FilasLeidas LineasDelLibro(db::Database& empresa, const std::string& tabla, std::string_view campos,
                               const std::string& desde, const std::string& hasta, const std::vector<GrupoRegistro>& grupos);

// Whether some line of the periods' `lineas` is in soles (its currency column `moneda` holds "N")
// and whether some line is in another currency: the document balances' tables that their lines ask for.
struct MonedasDeLineas {
    bool nacional = false, extranjera = false;
};
MonedasDeLineas MonedasDe(std::vector<db::FilasLeidas>& lineas, int moneda);

// A date that counts (not null, not blank, not the empty date) as a value, or null.
db::Value FechaONulo(const std::optional<db::Date>& f);

// A book's date "DD/MM/YYYY"; a null, blank or empty date (01/01/1980) is "01/01/0001".
std::string FechaLibro(const db::Value& v);
// The due date of a document in the book: its due date when it has one on or after the issue
// date, its issue date otherwise.
std::string VencimientoLibro(const db::Value& emision, const db::Value& vencimiento);
// An amount "########0.00" and an exchange rate "########0.000".
std::string MontoLibro(const db::Value& v);
std::string MontoLibro(db::Currency c);
std::string CambioLibro(const db::Value& v);
// The exchange rate of a document in currency `moneda`: a rate that was never stored on a document
// in soles ("PEN") is 1.000, the book taking no rate of zero.
std::string CambioLibro(const db::Value& v, const std::string& moneda);
std::string CambioLibro(db::Currency c, const std::string& moneda);
// The first fields of a register's record, columns 0 to 4 of its array row: the running number of
// the row `base`, the period (the year, the month `convenio`, "00"), the voucher (the month and
// the voucher `tipoNumero`), the correlative (the period's `letra` and the line `columna20` in five
// digits, "M-RER" under the special regime) and the issue date.
std::vector<std::string> InicioRegistro(const std::string& ano, const std::string& letra, bool rer,
                                        const std::string& convenio, const db::Value& base,
                                        const db::Value& tipoNumero, const db::Value& columna20,
                                        const db::Value& fecha);
// The running number of a row "000000".
std::string Correlativo(std::int64_t n, int digitos = 6);
// The correlative letter of a period ("01" to "14"): "A" the opening, "C" the closing, "M" any
// other. Throws std::invalid_argument for a text that is no period.
std::string LetraCorrelativo(const std::string& mes);
// The correlative letter of a register row: the one its builder stored (field Destino: the letter
// of the period the document's lines come from), or the processing period's for a row without.
std::string LetraDeFila(const db::Value& guardada, const std::string& delPeriodo);
// The register rows in book order within a month: the opening's, the month's, the closing's.
inline constexpr const char* kOrdenLetra = "CASE Destino WHEN 'A' THEN 0 WHEN 'C' THEN 2 ELSE 1 END";
// The period field (AAAAMM00) of a late entry or a correction: the period of the document's issue
// date when it is earlier than the one informed, otherwise the one informed.
std::string PeriodoDelDocumento(const std::string& informado, const db::Value& fecha);

// The party of a register row (the supplier or the customer): its name, its RUC (or number) and
// its identity type.
struct Proveedor {
    std::string nombre, ruc, id;
};

// The sum of the register's columns of a document (the total's place, column 21, not counted).
db::Currency TotalColumnas(const common::registros::SumasDocumento& s);
// The leading fields of a document's register row: the register code, the group, the auxiliary,
// the party's name, the detail, the party's RUC and identity type, the issue and due dates, the
// document (type, `serie`, number), its voucher and the voucher's number after its month, and the
// final number.
std::vector<db::Value> InicioFila(const std::string& codigo, const GrupoRegistro& g, const CabeceraDocumento& d,
                                  const std::string& auxiliar, const Proveedor& parte, const std::string& detalle,
                                  db::Value fecha, const std::optional<db::Date>& vencimiento,
                                  const std::string& serie);
// The amounts of a register row: the first `columnas` columns and the total (column 21), then the
// currency, the exchange rate and the group's sign.
void AgregarImportes(std::vector<db::Value>& v, const common::registros::SumasDocumento& s, std::size_t columnas,
                     const std::string& moneda, db::Currency cambio, const std::string& signo);
// The withholding (its number and date) and the modified document (code, series and number) of a
// register row.
void AgregarRetencion(std::vector<db::Value>& v, const std::string& nroRetencion,
                      const std::optional<db::Date>& fRetencion, const std::string& codigoRef,
                      const std::string& serieRef, const std::string& numeroRef);
// The names of the fields that InicioFila, AgregarImportes (with `columnas` columns, at most 12)
// and AgregarRetencion fill, added to `campos` in their order.
void AgregarCamposInicio(std::vector<const char*>& campos);
void AgregarCamposImportes(std::vector<const char*>& campos, std::size_t columnas);
void AgregarCamposRetencion(std::vector<const char*>& campos);
// The document types of the notes (credit and debit: 07, 08, 87, 88, 97, 98).
bool EsNota(const std::string& tipo);
// Whether every column `columnas` of the prepared `q` is declared CURRENCY: column() then reads
// each as columnCurrency does (NULL as zero), and a walk over many lines reads its amounts with
// columnCurrency directly, without the typed value.
bool DeclaradasImporte(const db::Statement& q, std::initializer_list<int> columnas);
bool DeclaradasImporte(const db::FilasLeidas& q, std::initializer_list<int> columnas);
// Rows added to the register table `tabla` (checked and quoted) with the fields `campos`, their
// values bound in that order: several rows to a statement, so that a table of many rows takes a
// fraction of the statement runs. A row is kept until its batch is full; Terminar writes the rows
// left. The rows go in in the order they were given (their counters follow it), each as one row
// would; a failure throws db::DbError and leaves to the caller's transaction what was written.
class InsercionFilas {
public:
    InsercionFilas(db::Database& base, std::string tabla, std::vector<const char*> campos);
    // One row of the fields' values, in their order (std::invalid_argument for another count).
    void Agregar(std::vector<db::Value> v);
    void Terminar();
    // The rows given so far, written or kept.
    std::int64_t Filas() const { return filas_; }

private:
    void Escribir(db::Statement& insercion);
    db::Database& base_;
    std::string tabla_;
    std::vector<const char*> campos_;
    std::size_t porLote_;
    db::Statement lote_;
    std::vector<std::vector<db::Value>> pendientes_;
    std::int64_t filas_ = 0;
};
// The party's identity fields of a book record, added to `f`: the type (the last character of the
// stored one, or the type that the number shows for "0") and the number; on a document whose book
// type (field 6) is in `sinIdentidad`, a type that stays "0" leaves both empty.
void AgregarIdentidad(std::vector<std::string>& f, const std::string& id, const std::string& ruc,
                      std::span<const std::string_view> sinIdentidad);

// The opening of a register's writer: the session checked (TablasDelPeriodo), the work table
// `tabla` (checked as TablaDeTrabajo) read with the fields `campos` in the order `orden`, the
// correlative letter and the book's month of the session's period.
class LectorRegistro {
public:
    LectorRegistro(db::Database* empresa, db::Database* trabajo, const std::string& ano, const std::string& mes,
                   const std::string& tabla, std::string_view campos, std::string_view orden);
    bool Siguiente() { return q_.step(); }
    db::Value Campo(int i) const { return q_.column(i); }
    // A text field of the current row as stored (empty for none), without the typed value's
    // copies: valid until the next row.
    std::string_view Texto(int i) const { return q_.columnView(i); }
    // An amount field of the current row (a currency column; none is zero).
    db::Currency Importe(int i) const { return q_.columnCurrency(i); }
    // The calendar month of the session's book (MesDelLibro).
    const std::string& Mes() const { return mes_; }
    // Where the writer's fields hold what the first fields of a record are made of.
    struct Columnas {
        int base, tipoNumero, columna20, fecha, destino;
    };
    // The first fields of the current row's record (InicioRegistro with the row's own letter, or
    // the period's): `convenio` the month the record carries; `periodoPropio`, a late entry or a
    // correction, the document's own period (PeriodoDelDocumento).
    std::vector<std::string> Inicio(const Columnas& c, bool rer, const std::string& convenio,
                                    bool periodoPropio) const;

private:
    std::string ano_, letra_, mes_;
    db::Statement q_;
};

} // namespace vorlan::plugins::gereg
