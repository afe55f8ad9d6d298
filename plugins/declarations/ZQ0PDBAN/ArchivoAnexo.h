#pragma once
// The lodging annex: a workbook of hotel guests (.xlsx or .csv; one guest a row, columns A to Q,
// no title row) checked line by line, then, when no line is faulty, written as
// RUC + year + month + ".HOS" beside the workbook: 17 fields a guest, dates "YYYYMMDD".
#include <filesystem>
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

// A date read day first ("DD/MM/YYYY", "DD/MM/YY", "-" also as separator); nullopt when it is none.
std::optional<db::Date> FechaAnexo(std::string_view texto);

// Reads the workbook (a file the reader refuses is an error naming it), checks every line and
// writes the annex when none is faulty. Blank rows are skipped. Throws on failure.
ResultadoAnexo GenerarAnexo(const SesionPDB& s, const std::filesystem::path& libro);

} // namespace vorlan::plugins::pdb
