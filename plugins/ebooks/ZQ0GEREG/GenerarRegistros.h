#pragma once
// The register generator: turns a processing month's journal into the tax authority's
// electronic registers (purchases 8.1, sales 14.1) in a work table of the work database, then
// writes the register's records to a book file or into the caller's array, and loads a book
// file back into an array.
//
// A caller creates one instance, sets the session values (each instance keeps its own), creates
// the two work tables from the models "xCtbCompras"/"xCtbResumen" and calls a builder, then the
// register's writer. A builder that fails throws and leaves the register table as it was; no
// book is written. Registered as "ZQ0GEREG.GenerarRegistros".
#include <cstdint>
#include <filesystem>
#include <string>

#include "common/Plugins.h"
#include "grid/XArrayDB.h"

namespace vorlan::db {
class Database;
}

namespace vorlan::plugins {

class GenerarRegistros : public common::ServicioPlugin {
public:
    // The book codes of the registers' layouts.
    static constexpr const char* kLibroCompras81 = "080100";
    static constexpr const char* kLibroVentas141 = "140100";
    static constexpr const char* kLibroCompras82 = "080200";
    static constexpr const char* kLibroCompras83 = "080300";
    static constexpr const char* kLibroVentas142 = "140200";
    static constexpr const char* kLibroHonorarios = "040100";

    // Session values: the company-year and work databases (not owned) and the processing period
    // and year.
    void tdbEmpresa(db::Database* base) { tdbEmpresa_ = base; }
    db::Database* tdbEmpresa() const { return tdbEmpresa_; }
    void tdbWorkArea(db::Database* base) { tdbWorkArea_ = base; }
    db::Database* tdbWorkArea() const { return tdbWorkArea_; }
    void tcMesPro(std::string mes) { tcMesPro_ = std::move(mes); }
    void tcAnoPro(std::string ano) { tcAnoPro_ = std::move(ano); }

    // What a writer did: the records written (or rows filled) and the characters that the
    // book's single-byte encoding has no place for, written as "?".
    struct Resultado {
        std::int64_t registros = 0;
        std::int64_t sinEquivalente = 0;
    };

    // The purchase register 8.1 ("11") and the sales register 14.1 ("14") of the processing
    // month into the register table; the line table is left empty. Answers the rows left.
    std::int64_t PreparaRegistrosDetalle81(const std::string& sCodigo, const std::string& cfCompras,
                                           const std::string& cfTransacciones);
    std::int64_t PreparaRegistrosDetalle141(const std::string& sCodigo, const std::string& cfVentas,
                                            const std::string& cfTransacciones);

    // The purchase register 8.2 ("12", purchases from non-domiciled suppliers), with the voucher's
    // non-domiciled data, the beneficial owner and the supplier's address abroad; the purchase
    // register 8.3 ("13", simplified); the sales register 14.2 ("15", simplified); the register
    // of fees (4.1) of the processing month. Each fills the register table in one transaction (an
    // error leaves it as it was) and answers the rows left.
    std::int64_t PreparaRegistrosDetalle82(const std::string& sCodigo, const std::string& cfCompras,
                                           const std::string& cfTransacciones);
    std::int64_t PreparaRegistrosDetalle83(const std::string& sCodigo, const std::string& cfCompras,
                                           const std::string& cfTransacciones);
    std::int64_t PreparaRegistrosDetalle142(const std::string& sCodigo, const std::string& cfVentas,
                                            const std::string& cfTransacciones);
    std::int64_t PreparaRegistrodeHonorarios(const std::string& sCodigo, const std::string& cfHonorarios,
                                             const std::string& cfTransacciones);

    // The register table's records: to the book file gPrint_File, or, with an empty name, into
    // aResultado (one row per record). IsRER: the special income-tax regime's layout.
    Resultado ImprimirRegistrodeCompra81(const std::filesystem::path& gPrint_File, grid::XArrayDB& aResultado,
                                         const std::string& cfCompras, bool IsRER);
    Resultado ImprimirRegistrodeVentas141(const std::filesystem::path& gPrint_File, grid::XArrayDB& aResultado,
                                          const std::string& cfVentas, bool IsRER);

    Resultado ImprimirRegistrodeCompra82(const std::filesystem::path& gPrint_File, grid::XArrayDB& aResultado,
                                         const std::string& cfCompras, bool IsRER);
    Resultado ImprimirRegistrodeCompra83(const std::filesystem::path& gPrint_File, grid::XArrayDB& aResultado,
                                         const std::string& cfCompras, bool IsRER);
    Resultado ImprimirRegistrodeVentas142(const std::filesystem::path& gPrint_File, grid::XArrayDB& aResultado,
                                          const std::string& cfVentas, bool IsRER);
    Resultado ImprimirRegistrodeHonorarios(const std::filesystem::path& gPrint_File, grid::XArrayDB& aResultado,
                                           const std::string& cfHonorarios);

    // The rows of a reviewed result array to the book file: columns 1 to N of each row, N the
    // field count of the book codigoLibro ("080100", "140100"), whatever the array's width.
    // Solo9: 0 every row, 1 only the rows whose state field holds "9", any other value none (an
    // empty file). The file is written whole or not at all. The registers 8.1, 8.2, 8.3, 14.1,
    // 14.2 and 4.1 of the session's period are checked as their writers check them (common::ple::LibroNoValido, and
    // nothing written, when a row cannot be made valid). Throws files::ErrorArchivo, and
    // std::invalid_argument for a book without a layout.
    Resultado ImprimirDesdeArray(const std::filesystem::path& gPrint_File, const grid::XArrayDB& aResultado,
                                 const std::string& codigoLibro, int Solo9 = 0);
    // A book file back into a new array (column 0 the line number, columns 1 to N the fields
    // whole); an empty name loads nothing. A line with more fields than the book is refused with
    // its number and aResultado is then unchanged. Answers the lines read.
    std::int64_t LoadFileTxt(const std::filesystem::path& cFileName, grid::XArrayDB& aResultado,
                             const std::string& codigoLibro);

private:
    // The sales registers 14.1 and (simplificado) 14.2: one walk, the differences by the flag.
    std::int64_t PreparaVentas(const std::string& sCodigo, const std::string& cfVentas,
                               const std::string& cfTransacciones, bool simplificado);

    db::Database* tdbEmpresa_ = nullptr;
    db::Database* tdbWorkArea_ = nullptr;
    std::string tcMesPro_;
    std::string tcAnoPro_;
};

} // namespace vorlan::plugins
