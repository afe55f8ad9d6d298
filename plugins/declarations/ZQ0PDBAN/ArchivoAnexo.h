#pragma once
// The lodging annex: a workbook of hotel guests (.xlsx or .csv; one guest a row, columns A to Q,
// no title row) checked line by line, then, when no line is faulty, written as
// RUC + year + month + ".HOS" beside the workbook: 17 fields a guest, dates "YYYYMMDD".
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "PDBComun/DeclaracionPDB.h"

namespace vorlan::plugins::pdb {

// The check stops once this many faulty lines are listed.
inline constexpr std::size_t kLimiteErroresAnexo = 201;

struct ResultadoAnexo {
    std::vector<std::string> errores;   // one entry a faulty line; no file when any
    ResultadoArchivo archivo;
};

// The countries of the code table ("PA" rows) as the workbook's columns M and N name them: a name
// is compared without regard to letter case, accents and the blanks around it, and a name cut at
// the workbook's 30 characters also matches the longer published name it begins.
class PaisesAnexo {
public:
    static constexpr std::size_t kLargoNombre = 30;
    // Reads the "PA" rows of the code table of `empresa`; `tabla` is its checked, quoted name
    // (TablaExistente).
    PaisesAnexo(db::Database& empresa, const std::string& tabla);

    struct Busqueda {
        std::size_t filas = 0;   // rows the name matches: one is the country
        std::string codigo;      // that row's Abreviatura
        std::vector<std::string> filasCodigo;   // the Codigo of each row matched, in table order
    };
    Busqueda Buscar(std::string_view nombre) const;
    // The form names are compared in: accents dropped, upper case, blanks around it trimmed.
    static std::string Clave(std::string_view nombre);

private:
    std::vector<std::string> codigos_;
    std::vector<std::string> filasCodigo_;
    std::multimap<std::string, std::size_t> nombres_;   // key of a name (and of a long name cut) -> row
};

// A date read day first ("DD/MM/YYYY", "DD/MM/YY", "-" also as separator); nullopt when it is none.
std::optional<db::Date> FechaAnexo(std::string_view texto);

// Reads the workbook (a file the reader refuses is an error naming it), checks every line and
// writes the annex when none is faulty. A country is one "PA" row whose code is a country of the
// published table 35: a name no row has, or whose one row has no such code, is listed as not in
// the table; a name two rows have is listed with the codes of both rows. Blank rows are skipped.
// Throws on failure.
ResultadoAnexo GenerarAnexo(const SesionPDB& s, const std::filesystem::path& libro);

} // namespace vorlan::plugins::pdb
