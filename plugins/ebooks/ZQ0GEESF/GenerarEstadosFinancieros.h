#pragma once
// The statement generator of the electronic books (3.1 balance sheet, 3.18 cash flow, 3.19
// changes in equity, 3.20 and 3.24 profit and loss, 3.25): the lines of a statement design
// (xCtbMEstFin) computed into the caller's work table, then written as the book's records to a
// book file or into the caller's array; a reviewed array written to a book file, and a book file
// loaded back into an array.
//
// A caller creates one instance, sets the six session values (each instance keeps its own, in any
// order), creates its work table with the structure of xCtbMEstFin and calls a builder
// ("Preparar..."), then, when the builder answered rows, the statement's writer ("Imprimir...").
// A builder computes the whole statement in one transaction of the work database: a failure
// throws, the work table stays as it was, and no book is written from it. The writers build the
// whole book first: a file is written complete (under a temporary name renamed into place) or not
// at all. Registered as "ZQ0GEESF.GenerarEstadosFinancieros".
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/FormatoAvance.h"
#include "common/Plugins.h"
#include "db/currency.h"
#include "grid/XArrayDB.h"

namespace vorlan::db {
class Database;
}
namespace vorlan::common {
class FormulasSaldos;
}

namespace vorlan::plugins {

class GenerarEstadosFinancieros : public common::ServicioPlugin {
public:
    // The book codes of the statements' layouts.
    static constexpr const char* kLibroBalance = "030100";         // "BG"
    static constexpr const char* kLibroFlujo = "031800";           // "FD"
    static constexpr const char* kLibroPatrimonio = "031900";      // "CP"
    static constexpr const char* kLibroGanancias = "032000";       // "GP"
    static constexpr const char* kLibroResultados = "032400";      // "ER"
    static constexpr const char* kLibroResultadosInt = "032500";   // "EI"
    // The book code of a statement code ("BG" "030100" ... "CP" "031900"); empty for another.
    static std::string LibroDelEstado(std::string_view estado);

    // Session values: the company-year and work databases (not owned), the processing period
    // ("01" opening to "14" closing) and year, the account length (a whole number as text:
    // std::invalid_argument for any other text) and the caller's window (not owned, may be none).
    void tdbEmpresa(db::Database* base) { tdbEmpresa_ = base; }
    db::Database* tdbEmpresa() const { return tdbEmpresa_; }
    void tdbWorkArea(db::Database* base) { tdbWorkArea_ = base; }
    db::Database* tdbWorkArea() const { return tdbWorkArea_; }
    void tcMesPro(std::string mes) { tcMesPro_ = std::move(mes); }
    void tcAnoPro(std::string ano) { tcAnoPro_ = std::move(ano); }
    void tiLongCta(const std::string& texto);
    std::int16_t tiLongCta() const { return tiLongCta_; }
    void Formato(common::FormatoAvance* formato) { formato_ = formato; }
    common::FormatoAvance* Formato() const { return formato_; }

    // What a writer did: the records written to the file (0 when an array was filled) and the
    // characters that the book's single-byte encoding has no place for, written as "?".
    struct Resultado {
        std::int64_t registros = 0;
        std::int64_t sinEquivalente = 0;
    };

    // The lines of the statement sTipodeLibro ("BG", "GP", "ER", "FD", "EI") into the work table
    // cfFile, each with the value of its formula over the national-currency balances of the year
    // up to the processing period in P0; for "BG" the subtotal ("ST") and total ("0T") lines of
    // the groups get the running sums of the detail lines before them. Answers the rows of the
    // work table (0 for a statement without lines). A formula the evaluator cannot read fails the
    // statement (std::runtime_error naming the line and the formula).
    std::int64_t PrepararEstadosFinancierosSaldos(const std::string& cfFile, const std::string& sTipodeLibro);
    // The records of a statement of one amount (fields 1 to 5) of the work table's lines that
    // have an item (Rubro), by Codigo, the catalogue (field 2) "09", the company's own items: to
    // the book file gPrint_File, or, with an empty name, into aResultado (column 0 the line code,
    // "000000" for a number; the caller sizes it, at least one row per record and 6 columns,
    // std::out_of_range otherwise and nothing stored). A book file is checked against the
    // layout's rules first, and a line without an item that prints an amount (a formula, or an
    // amount not 0) is a failure too: common::ple::LibroNoValido names each, nothing written.
    Resultado ImprimirEstadosFinancieros(const std::filesystem::path& gPrint_File, grid::XArrayDB& aResultado,
                                         const std::string& cfEstado);
    // The same for the statement of changes in equity: twelve amounts P0 to P11 (16 fields; the
    // array at least 17 columns), by Codigo.
    Resultado ImprimirEstadosFinancierosPatrimonio(const std::filesystem::path& gPrint_File,
                                                   grid::XArrayDB& aResultado, const std::string& cfEstado);
    // The cash-flow statement: the lines of sTipodeLibro, each with the net movements (debits
    // minus credits, national currency) of the journal lines that carry its code in Flujo, from
    // the opening period through the processing period. Answers the statement's lines in the
    // company's design.
    std::int64_t PrepararEstadosFinancierosFlujo(const std::string& cfFile, const std::string& sTipodeLibro);
    // The statement of changes in equity: every line with an item (Rubro not blank) gets the
    // twelve values of its formulas Formula to Formula11 in P0 to P11; the others keep what the
    // design holds. Answers the rows of the work table.
    std::int64_t PrepararEstadosFinancierosPatrimonio(const std::string& cfFile, const std::string& sTipodeLibro);

    // The rows of a reviewed result array to the book file of codigoLibro: columns 1 to N of each
    // row, N the book's field count. Solo9: 0 every row, 1 only the rows whose state field holds
    // "9", any other value none (an empty file). Checked and written as the writers do.
    Resultado ImprimirDesdeArray(const std::filesystem::path& gPrint_File, const grid::XArrayDB& aResultado,
                                 const std::string& codigoLibro, int Solo9 = 0);
    // A book file back into a new array: column 0 the line's last field, columns 1 to N the
    // fields whole (also the last one of a line without its final "|"). An empty name loads
    // nothing. A line with more fields than the book is refused (files::ErrorArchivo) and
    // aResultado is then unchanged. Answers the rows loaded.
    std::int64_t LoadFileTxt(const std::filesystem::path& cFileName, grid::XArrayDB& aResultado,
                             const std::string& codigoLibro);

private:
    // The value of one line's formula; a formula that cannot be read throws, naming line and formula.
    db::Currency EvaluarFormula(common::FormulasSaldos& formulas, const std::string& formula, const std::string& linea,
                                const char* columna);
    Resultado Imprimir(const std::filesystem::path& gPrint_File, grid::XArrayDB& aResultado,
                       const std::string& cfEstado, bool patrimonio);

    db::Database* tdbEmpresa_ = nullptr;
    db::Database* tdbWorkArea_ = nullptr;
    std::string tcMesPro_;
    std::string tcAnoPro_;
    std::int16_t tiLongCta_ = 0;
    common::FormatoAvance* formato_ = nullptr;
};

} // namespace vorlan::plugins
