#pragma once
// rsAuxiliar: the company's auxiliaries (clients, suppliers, employees) as the line editor and
// its quick add read and write them. Codes are stored right-filled with blanks to 11
// characters; the table's collation compares them blind to trailing blanks, so a code as typed
// finds its stored row. Every write is one transaction under the lock rule: it is written
// whole or not at all.
//
// Also here: the identity-document type a code implies, the taxpayer number under which a code
// is looked up online, and the cleaning of a name that arrives from the taxpayer service.
#include <optional>
#include <string>

namespace vorlan::db { class Database; }

namespace vorlan::vouchers {

inline constexpr int kLargoAuxiliar = 11;

// The values written into an auxiliaries row.
struct DatosAuxiliar {
    std::string Auxiliar;         // the code as typed (stored right-filled to 11)
    std::string Nombre;
    std::string Tipo_Documento;
    std::string RUC;
    std::string NVia;             // address text
    std::string Comercial;        // trade name
};

// An auxiliary found by its taxpayer number.
struct AuxiliarHallado {
    std::string Auxiliar;         // the stored code, trimmed
    std::string Nombre;
};

class TablaAuxiliares {
public:
    // Over the auxiliaries table of the database (the name must be the session's).
    TablaAuxiliares(db::Database& base, std::string tabla);

    // The stored name of a code; "" when the code has no row.
    std::string Nombre(const std::string& codigo) const;
    // True when the code has a row.
    bool Seek(const std::string& codigo) const;
    // The first auxiliary whose RUC equals the number (trimmed); nullopt when none.
    std::optional<AuxiliarHallado> PorRUC(const std::string& ruc) const;

    // The taxpayer data fetched for a code: a new code adds a row; an existing one has its
    // name, address, document type, RUC, date and user overwritten, except that an empty name
    // or address never replaces a stored one. True when a row was added.
    bool GrabarConsultado(const DatosAuxiliar& d, const std::string& usuario);
    // Adds a new auxiliary; refuses (std::runtime_error, nothing written) a code that another
    // workstation stored meanwhile.
    void Agregar(const DatosAuxiliar& d, const std::string& usuario);

private:
    db::Database& base_;
    std::string tabla_;
};

// The identity-document type a code stands for (the masters' rule, the code trimmed): "000006"
// for a valid RUC of 11 characters, "000001" for 8 characters, "000000" for any other code.
std::string TipoDocumentoDeCodigo(const std::string& codigo);
// The taxpayer number under which a code is looked up online: an 11-character code itself, the
// RUC derived from an 8-digit DNI; "" for any other code (nothing to look up).
std::string RUCParaConsulta(const std::string& codigo);
// A name as the taxpayer service sent it, made readable: every character entity decoded (the
// numeric ones and the named ones of HTML, so "&#209;" is "Ñ" and "&amp;" is "&"), except that
// the apostrophe entity and "?" (a character the page could not show) become blanks; cut to
// `largo` characters.
std::string LimpiarNombreContribuyente(const std::string& nombre, int largo);

} // namespace vorlan::vouchers
