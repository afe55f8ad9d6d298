#pragma once
// The walk of the purchase registers (8.1, 8.2, 8.3): the purchase lines of a period's journal,
// one configured document type after another, gathered document by document. What differs
// between the registers is a row of options; the row each document gets is the register's.
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <optional>
#include <string>
#include <vector>

#include "FilasRegistro.h"
#include "db/currency.h"
#include "registers/Clasificador.h"

namespace vorlan::plugins::gereg {

class SaldosDocumentos;

// What a purchase document keeps from its lines while it is walked.
struct DocumentoCompra : CabeceraDocumento {
    explicit DocumentoCompra(CabeceraDocumento cabecera) : CabeceraDocumento(std::move(cabecera)) {}
    common::registros::SumasDocumento sumas;
    bool conFilas = false;
    // From the lines that carry them (the last one wins).
    std::string auxiliar, clasificacion, columna, contrato, serieRef, numeroRef, nroRetencion, codigoRef;
    std::optional<db::Date> fechaRef, fRetencion, vencimiento, fecha;
    db::Currency cambio;
    bool pagado = false;
    std::int64_t primerOrden = 0;
    // The record's correlative: the Orden of the voucher line that marks the document (the
    // journal keeps each posted line's Orden as its correlative and names the record by it), 1
    // without one.
    std::int64_t Columna20() const;
};

// Which lines are the supplier's (their order marks the document, their balance whether it is
// paid): those of payables (42, 43, 46, 16, on the credit side, a credit note on the debit
// side), those of receivables (12, 13, 16, 33, on the debit side; a credit note on the credit
// side), or none.
enum class LineaProveedor : std::uint8_t { Pagar, Cobrar, Ninguna };

struct OpcionesRecorrido {
    // The voucher key as stored (blanks kept) or trimmed.
    bool claveComoEsta = false;
    LineaProveedor proveedor = LineaProveedor::Pagar;
    // The register's classifier: the line's account, amount and column letter.
    std::function<bool(const common::registros::ConfiguracionRegistro&, std::string_view, db::Currency,
                       std::string_view, common::registros::SumasDocumento&)>
        clasificar;
};

// Walks the purchase lines `lineas` of a period (LineasDelLibro of Tipo 600 to 699 and the same groups) of every
// group in order, each group's in voucher order (the supplier lines' document balances from
// `saldos`), and hands each document, its lines consumed, to `documento` with the group. A column
// letter outside the register stops the walk naming the voucher.
void RecorrerCompras(db::FilasLeidas& lineas, const std::vector<GrupoRegistro>& grupos,
                     const common::registros::ConfiguracionRegistro& config,
                     SaldosDocumentos& saldos, const OpcionesRecorrido& opciones,
                     const std::function<void(DocumentoCompra&, const GrupoRegistro&)>& documento);

// The suppliers of the auxiliaries, by their code as the database compares it (without regard to
// case or trailing blanks).
class Proveedores {
public:
    Proveedores(db::Database& empresa, const std::string& au);
    const Proveedor* Buscar(const std::string& auxiliar) const;
    static std::string Clave(std::string_view codigo);

private:
    std::unordered_map<std::string, Proveedor> p_;
};

// The supplier of a purchase document's row: the generic ones ("99998" or a type 99 document:
// the detail as name, the auxiliary as number; "99999": none), or the auxiliary's. A supplier
// missing from the auxiliaries answers nothing and the document joins `sinProveedor`, the list
// that SinProveedor turns into the error that stops the build. `detalle`: the text the row keeps.
std::optional<Proveedor> ProveedorDelDocumento(const DocumentoCompra& d, const Proveedores& auxiliares,
                                               std::map<std::string, std::vector<std::string>>& sinProveedor,
                                               std::string& detalle);
void SinProveedor(const std::map<std::string, std::vector<std::string>>& sinProveedor);

// How the rows of the purchase registers differ.
struct FormaFilaCompras {
    std::size_t columnas = 10;          // the amount columns before the total
    bool serieDeposito = false;         // a type 10 document takes the series "1683"
    bool certificadoRetencion = true;   // a reference of code "41" stands as the withholding certificate
    bool contrato = true;               // the contract before the state
    bool convenio = false;              // the calendar month after the state
    std::size_t sinImpuesto = 2;        // the column that takes the base of an untaxed purchase
    bool completo = false;              // the full register (8.1): see ConstruirRegistroCompras
};
// The values of a purchase document's row, in the order of its register's fields up to the
// correlative letter `letra`: the leading fields (the supplier `p` and the `detalle` that
// ProveedorDelDocumento gave), the amounts, the withholding and the modified document, the line
// counter, the classification, the paid mark, the contract, the state `estado` and the month.
std::vector<db::Value> ValoresFilaCompras(const std::string& codigo, const DocumentoCompra& d, const GrupoRegistro& g,
                                          const Proveedor& p, const std::string& detalle, const std::string& estado,
                                          const std::string& letra, const FormaFilaCompras& forma);
// The fields of that row, in its order.
std::vector<const char*> CamposFilaCompras(const FormaFilaCompras& forma);
// The state of a purchase document in the book whose month starts `inicioMes`: "0" for a column
// "C" and the types 03 and 02; a document issued before the month a late entry, within the twelve
// months after its issue (6) or later (7); otherwise "1". The full register (`completo`) also
// takes "0" for a column "D" first and for a type 10 last.
std::string EstadoCompra(const DocumentoCompra& d, const db::Date& inicioMes, bool completo);

// The final passes of a purchase register: rows without amounts and without a document removed,
// the line table emptied, the rows numbered in book order. Answers the rows left.
std::int64_t CerrarRegistroCompras(db::Database& empresa, const std::string& registro, const std::string& lineas);

} // namespace vorlan::plugins::gereg

namespace vorlan::plugins::gereg {

// What a purchase register's row writer gets with each document.
struct ContextoCompras {
    db::Database& empresa;
    const TablasPeriodo& tablas;
    const Proveedores& auxiliares;
    const CopiasDeEmpresa& copias;   // the company tables the build reads (ConstruirRegistroCompras)
    std::map<std::string, std::vector<std::string>>& sinProveedor;
    InsercionFilas& insertar;  // into the register table: the register's fields, then Base
    std::string letra;         // the correlative letter of the period being walked
    std::string periodo;       // that period ("01" to "14")
    db::Date inicioMes;        // the first day of the book's month
    // Adds a row of the register's fields (`v`, in their order) with its place in the walk as its
    // number (Base), which the final numbering keeps where the walk's order is the book's.
    void Insertar(std::vector<db::Value> v);
};

// The frame of a purchase register's build: the session checked, the configuration of `codigo`
// read (a row past the grid stops the build before anything is changed), the register table
// emptied and refilled in one transaction with the line table (both of the work database,
// reached from the company's connection), the periods of the book walked (the opening's with
// January's, the closing's with December's), each document with lines of the register handed to
// `fila` with its supplier and detail (ProveedorDelDocumento), a missing supplier listed and the
// build stopped, the final passes. Answers the rows left. What the build reads of the company
// (its journals' lines, auxiliaries and document balances into memory, and copies of
// `otrasTablas`, the tables `fila` reads) is read in one short read state of the company file
// (CopiasDeEmpresa).
std::int64_t ConstruirRegistroCompras(db::Database* empresa, db::Database* trabajo, const std::string& ano,
                                      const std::string& mes, const std::string& codigo, const std::string& cfCompras,
                                      const std::string& cfTransacciones, OpcionesRecorrido opciones,
                                      std::span<const char* const> camposFila,
                                      const std::function<void(DocumentoCompra&, const GrupoRegistro&, const Proveedor&,
                                                               const std::string&, ContextoCompras&)>& fila,
                                      const std::vector<std::string>& otrasTablas = {});

// The build of the registers 8.1 and 8.3, each document's row laid out by `forma` (ValoresFilaCompras,
// CamposFilaCompras): a purchase without a tax line (in the full register, also without a column
// letter) is not taxed, its base joins the column `sinImpuesto`; the total of the columns; the
// state (EstadoCompra).
std::int64_t ConstruirRegistroCompras(db::Database* empresa, db::Database* trabajo, const std::string& ano,
                                      const std::string& mes, const std::string& codigo, const std::string& cfCompras,
                                      const std::string& cfTransacciones, OpcionesRecorrido opciones,
                                      const FormaFilaCompras& forma);

} // namespace vorlan::plugins::gereg
