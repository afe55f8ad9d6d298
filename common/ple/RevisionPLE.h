#pragma once
// The check of a book's records before the book is written: each field against its rule of the
// tax authority's published structure (required, length, digits, amounts of at most 12 integer
// digits and 2 decimals, rates #.###, dates DD/MM/AAAA not after the period, the characters of
// text and alphanumeric fields, the code tables, identity number against its type). What the
// writers can make valid they do first (the nearest valid value); what is left is a failure, and
// a book with failures is not written: the writer throws LibroNoValido with every document,
// field and reason, for the error list.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "db/date.h"
#include "ple/EstructurasPLE.h"

namespace vorlan::common::ple {

// What the record check needs of a book beyond its layout: the last day of the period informed
// and the fields whose dates it bounds.
struct ReglasLibro {
    db::Date finPeriodo;                  // last day of the book's month
    std::vector<int> fechasHastaPeriodo;  // dates not after the period
    std::vector<int> fechasHastaMesSiguiente;  // dates not after the end of the month after it
    std::vector<int> tablaDocumentos;     // document-type fields (annex 3 table 10)
    std::vector<int> tablaIdentidad;      // identity-type fields (table 2)
    std::vector<std::pair<int, int>> identidades;  // (type field, number field)
    std::vector<int> tipoIdentidadSinCero;  // identity-type fields that refuse type 0
};

// One field that breaks its rule.
struct FallaCampo {
    int campo = 0;
    std::string valor;
    std::string motivo;
};

// The fields of a record (laid out as an array row: column 0 the label, 1 to N the fields) that
// break their rules, in field order. Empty when the record is valid.
std::vector<FallaCampo> RevisarRegistro(const LibroPLE& libro, const ReglasLibro& reglas,
                                        const std::vector<std::string>& fila);

// The codes of annex 3 table 10 (document types) and table 2 (identity documents).
bool EnTablaDocumentos(std::string_view codigo);
bool EnTablaIdentidad(std::string_view codigo);

// The identity-document type of table 2 ("6") that a book writes for a type as the program
// stores it (its own code list, "000006"): the last character of the stored type, trimmed, when
// it is a code of the table; otherwise the type the number shows (a valid RUC "6", eight digits
// "1"), "0" for another number, and empty when there is no number either. Every book that
// writes an identity type takes it from here.
std::string TipoIdentidadPLE(std::string_view almacenado, std::string_view numero = {});

// The nearest valid value of a text field: "/" and "\" (not allowed) become blanks, and a text of
// fixed length shorter than its length is filled with blanks.
std::string TextoValido(const CampoPLE& campo, std::string valor);
// The text a record holds in the field, in place: separators and control characters as blanks
// (files::TextoDeCampo, as the writer puts them), then the field's nearest valid value. The
// record check sees exactly what the book holds.
void TextoDelCampo(const CampoPLE& campo, std::string& valor);

// A failure of a book's record: the document that the user finds it by, and the field's.
struct FallaRegistro {
    std::string documento;
    FallaCampo falla;
};

// A book not written because some of its records cannot be made valid.
class LibroNoValido : public std::runtime_error {
public:
    LibroNoValido(std::string codigoLibro, std::vector<FallaRegistro> fallas);
    const std::string& CodigoLibro() const { return libro_; }
    const std::vector<FallaRegistro>& Fallas() const { return fallas_; }
    // One entry per failure for the error list: document, field, value and reason.
    std::vector<std::string> Entradas() const;

private:
    std::string libro_;
    std::vector<FallaRegistro> fallas_;
};

} // namespace vorlan::common::ple
