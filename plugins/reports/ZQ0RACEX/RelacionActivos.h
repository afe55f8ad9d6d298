#pragma once
// The list of the year's fixed assets as a workbook: one sheet "Activo Fijo" with the page set-up
// and headings, one group per asset category (its header, the assets, a subtotal of the
// accumulated depreciation) and the TOTAL row. Written without a window, so the wait box and the
// tests call the same code.
#include <filesystem>
#include <functional>
#include <string>

namespace vorlan::db { class Database; }

namespace vorlan::plugins::activos_excel {

struct EntradaRelacion {
    db::Database* empresa = nullptr;   // the company-year database
    std::string ano;                   // the processing year "YYYY"
    std::string mesPro;                // the processing period "01".."14": depreciation up to it
    int longCta = 0;
    std::string cia;                   // the company name, in the page header
    std::filesystem::path carpeta;     // the work folder that receives the workbook
    std::function<void()> ceder;       // lets the windows repaint once per group and per asset
};

// The name of the workbook for the year in `carpeta`: "Activos Fijos <year>.xlsx", or with
// " (2)", " (3)"... when such a file is already there.
std::filesystem::path NombreLibroNuevo(const std::filesystem::path& carpeta, const std::string& ano);

// Writes the workbook under a temporary name of the folder and gives it its name once it is
// complete; returns the file. On any failure (a table that cannot be read, the file that cannot
// be written) nothing is left in the folder and the error is thrown (std::runtime_error or
// db::DbError) with what went wrong.
std::filesystem::path GenerarRelacionActivos(const EntradaRelacion& e);

} // namespace vorlan::plugins::activos_excel
