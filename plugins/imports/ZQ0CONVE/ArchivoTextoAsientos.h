#pragma once
// The text journal importer without a window: the journal text file (one journal line a text
// line, tab-separated columns A to S; UTF-8, with or without its mark, or Windows-1252), the
// check of every line against the company's master data, and the import of a file without
// faults through the importers' shared write core (ZQ0IMHEC/EscrituraLineas.h): its
// auxiliaries, lines, destination lines and balances in one transaction.
//
// The file is read once, its size bounded first, and is hostile input: its texts reach the
// database only as bound parameters, a line is bounded in length, and every amount and date is
// read by the platform's readers; a text that is none refuses its line, which is listed with its
// number and reason.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ZQ0IMHEC/Importacion.h"
#include "db/currency.h"
#include "db/database.h"
#include "db/date.h"

namespace vorlan::plugins::imhec {
class EscritorLineas;
}

namespace vorlan::plugins::conve {

inline constexpr int kColumnas = 19;                               // A to S
inline constexpr int kColumnasMinimas = 11;                        // A to K: voucher, account, document, date, amounts, currency
inline constexpr std::uintmax_t kBytesMaximo = 64ULL << 20;        // of the file
inline constexpr std::size_t kLargoMaximoLinea = 4096;             // bytes of one line
inline constexpr std::size_t kErroresMaximos = 201;                // lines in error listed before the check stops

// The file's content decoded to UTF-8 (files::DecodificarTexto: UTF-8 when it begins with the
// UTF-8 mark or its bytes are well-formed UTF-8, Windows-1252 otherwise). A file larger than
// kBytesMaximo is refused unread, naming the limit; a file that cannot be read is refused with its
// reason. Throws files::ErrorArchivo.
std::string LeerArchivoTexto(const std::filesystem::path& archivo);

// One line of the file: its number (the first is 1), its fields split at the tabs (the fields
// after column S dropped, a final carriage return removed) and, for a line that cannot be read
// (too long, a control character), the reason in place of its fields.
struct LineaTexto {
    std::int64_t numero = 0;
    std::vector<std::string> campos;
    std::string falla;   // a message ending in ", "; empty for a line read
    bool vacia = false;  // nothing but blanks
};
// The lines of the decoded text; a last line without its line feed is kept.
std::vector<LineaTexto> PartirTexto(std::string_view texto);

// A date of the file: "DD/MM/YY" (the year 20YY) or "DD/MM/YYYY" ("-" also separates), a real
// date of the years 1900 to 2100; nothing otherwise.
std::optional<db::Date> LeerFechaTexto(std::string_view texto);

// The values of one line read without the database, by column (0 A .. 18 S): each prepared as
// it is written, and the faults of each column that need no master data.
struct ValoresLinea {
    std::string tipo, numero;            // A padded to 3 with "0", B padded to 6
    std::string cuenta;                  // C: its first L characters trimmed, padded with blanks to L
    std::string auxiliar;                // D: its first 11 characters trimmed
    std::string tipoDocumento;           // E padded to 2
    std::string serie, numeroDocumento;  // F, G: their first 20 characters trimmed
    std::optional<db::Date> fecha;       // H
    db::Currency debe, haber;            // I, J
    std::string moneda;                  // K: its first character
    std::string detalle;                 // L: its first 40 characters
    std::string grupo;                   // M: trimmed, its first 6 characters
    std::string tipoReferencia;          // N padded to 2
    std::string serieReferencia, numeroReferencia;   // O, P trimmed
    std::optional<db::Date> fechaReferencia;         // Q
    std::string tipoAuxiliar;            // R: its first 6 characters padded to 6 with "0"
    std::string flujo;                   // S: its first 5 characters
    std::size_t presentes = 0;           // fields the line has
    std::vector<std::string> fallas = std::vector<std::string>(kColumnas);   // by column, each ending in ", "
    bool tiene(int columna) const { return static_cast<std::size_t>(columna) < presentes; }
};
ValoresLinea LeerValores(const std::vector<std::string>& campos, int longCta);

// The options of the window: "No Validar el RUC" takes an 11-character code without testing its
// check digit; "Agregar desde Excel" lets the import add an auxiliary missing from the table.
struct Opciones {
    bool chkNRuc = false;
    bool chkAuxiliares = false;
};

// The taxpayer file "Contribuyentes.db" (table "ruc0", index "Ruc11" on the RUC, the name in the
// row's second field), only read. Absent (nullptr) or without that table, no taxpayer is found.
class Contribuyentes {
public:
    explicit Contribuyentes(db::Database* base);
    // The taxpayer's name; nothing when the file does not hold the RUC.
    std::optional<std::string> Nombre(const std::string& ruc);

private:
    db::Database* db_ = nullptr;
    std::string columna_;   // the RUC column, from the index
};

// An auxiliary that the import adds.
struct AuxiliarNuevo {
    std::string codigo, nombre, tipo;
};
// Adds an auxiliary of the import through the importers' one insertion, inside the import's
// transaction; returns its code.
std::string CrearAuxiliar(imhec::EscritorLineas& escritor, const AuxiliarNuevo& a);

struct ResultadoVerificacion {
    // One entry per line in error: " n " then its messages separated by ", "; and one per
    // voucher whose debits and credits differ in national currency (or whose sums leave the
    // range of an amount), at its last line " n ", with both sums. A voucher with a line in
    // error is told by that line.
    std::vector<std::string> errores;
    std::vector<AuxiliarNuevo> auxiliares;   // to be added by the import
    std::int64_t lineas = 0;    // lines checked
    std::int64_t vacias = 0;    // blank lines, skipped
    std::int64_t vouchers = 0;  // distinct voucher keys
    bool detenida = false;      // the check stopped at kErroresMaximos lines in error
    bool hayErrores() const { return !errores.empty(); }
};

// Checks every line of the decoded text; reads only.
ResultadoVerificacion Verificar(const imhec::Contexto& c, const Opciones& o, std::string_view texto,
                                Contribuyentes& contribuyentes);

struct ResultadoImportacion {
    bool completo = false;   // committed
    std::string error;       // the failure to show; empty when the check refused the file
    ResultadoVerificacion verificacion;
    std::int64_t lineas = 0, destinos = 0, auxiliares = 0;
};
// " n Registros Importados", then the destination lines written, the auxiliaries added and the
// blank lines skipped. The balances are posted with the lines: no recovery is to follow.
std::string MensajeImportacion(const ResultadoImportacion& r);

using Avance = std::function<void(double)>;

// Checks the text and, when no line is in error, writes it in one transaction: the auxiliaries
// to add, then each line (in the file's order) with its destination lines and their postings, each
// voucher's lines numbered 1, 2, ... in that order (ORDEN) as the voucher window numbers them. A locked month is refused; a failure anywhere rolls everything back and
// comes back in `error`. Nothing is thrown.
ResultadoImportacion Importar(const imhec::Contexto& c, const Opciones& o, std::string_view texto,
                              Contribuyentes& contribuyentes, const Avance& avance = {});
// The same for a file, read once (LeerArchivoTexto); a file that cannot be read is the error.
ResultadoImportacion ImportarArchivo(const imhec::Contexto& c, const Opciones& o, const std::filesystem::path& archivo,
                                     Contribuyentes& contribuyentes, const Avance& avance = {});

} // namespace vorlan::plugins::conve
