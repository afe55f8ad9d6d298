#pragma once
// The journal generator of the electronic books: builds the journal work table of a processing
// month (the month's journal lines, the cost-centre lines with their counter lines on the transfer
// account, the holders of the book's fields, the lines numbered per voucher and over the table)
// and writes its records in the journal layout, shared by the books 5.1, 5.2 and 6.1, to a book
// file or into the caller's array; writes a reviewed array to a book file and loads a book file
// back into an array.
//
// A caller creates one instance, sets the session values (each instance keeps its own), builds
// the work table under a free name of the work database and, when it holds lines, writes it.
// A build that fails throws and leaves the work database as it was: no table is replaced, none
// is left behind, and no book is written. Registered as "ZQ0GEDIR.GenerarDiario".
//
// A monthly book takes calendar months: the opening period's lines go into January's book with
// the correlative letter "A", the closing period's into December's with "C" (whichever of the
// two periods of such a month is the session's, the work table holds both).
//
// A voucher has one operation code (CUO) in every book that lists it: the book's month and the
// voucher's type and number ("03600000091"). A posted line keeps its Orden as its correlative;
// the cost-centre rows, read beside their source line, take the numbers after the voucher's
// last Orden. Field 20 of a purchase's supplier lines and of a sale's lines names the register
// record of the line's document: book, period, operation code and the correlative of the line
// that marks the document (as the registers number it).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "common/FormatoAvance.h"
#include "common/Plugins.h"
#include "grid/XArrayDB.h"

namespace vorlan::db {
class Database;
}

namespace vorlan::plugins {

class GenerarDiario : public common::ServicioPlugin {
public:
    // The book codes of the journal layout.
    static constexpr const char* kLibroDiario51 = "050100";
    static constexpr const char* kLibroDiario52 = "050200";
    static constexpr const char* kLibroMayor61 = "060100";

    // Session values: the company-year and work databases (not owned), the processing period
    // ("01" to "14") and year, the account length (a text of digits: any other text throws
    // std::invalid_argument and keeps the former value) and the caller's window, which shows the
    // progress of a build (none: no progress shown).
    void tdbEmpresa(db::Database* base) { tdbEmpresa_ = base; }
    db::Database* tdbEmpresa() const { return tdbEmpresa_; }
    void tdbWorkArea(db::Database* base) { tdbWorkArea_ = base; }
    db::Database* tdbWorkArea() const { return tdbWorkArea_; }
    void tcMesPro(std::string mes) { tcMesPro_ = std::move(mes); }
    void tcAnoPro(std::string ano) { tcAnoPro_ = std::move(ano); }
    void tiLongCta(const std::string& longitud);
    int LongitudCuenta() const { return tiLongCta_; }
    void Formato(common::FormatoAvance* formato) { Formato_ = formato; }
    common::FormatoAvance* Formato() const { return Formato_; }

    // What a writer did: the records written and the characters that the book's single-byte
    // encoding has no place for, written as "?".
    struct Resultado {
        std::int64_t registros = 0;
        std::int64_t sinEquivalente = 0;
    };

    // Builds the journal work table cfFile in the work database, replacing a table of that name,
    // in one transaction; answers its rows. Throws for a session value not set or not valid
    // (std::logic_error, std::invalid_argument), a period or auxiliaries table missing
    // (db::DbError) and any failure of the build, with the work database as it was.
    std::int64_t PrepararAnalisisResumen(const std::string& cfFile);
    // The same work table with only the columns that the book writer and the journal window read
    // (every row and value as PrepararAnalisisResumen leaves them, Chain its row key): what a run
    // of the electronic books builds once for its books 5.1, 5.2 and 6.1.
    std::int64_t PrepararLibros(const std::string& cfFile);

    // The work table's records in the journal layout (21 fields; with ConCC the four cost-centre
    // fields after them, as the layout's free fields): to the book file gPrint_File, written whole
    // or not at all, or, with an empty name, into aResultado (column 0 the line's Chain in six
    // digits, columns 1 to 21, or 25, the fields), which must be large enough for every row
    // (std::out_of_range before a cell is filled). Every record of the file is checked against the
    // book's rules (codigoLibro: 5.1, 5.2 or 6.1); a book with a value that cannot be made valid
    // is not written (common::ple::LibroNoValido names each). Answers the records written (0 for
    // the array) and the characters written as "?".
    Resultado ImprimirDiario51(const std::filesystem::path& gPrint_File, grid::XArrayDB& aResultado,
                               const std::string& cfDiario, bool ConCC = false,
                               const std::string& codigoLibro = kLibroDiario51);

    // The rows of a reviewed array to the book file: columns 1 to 21 of each row, whatever the
    // array's width. Solo9: 0 every row, 1 only the rows whose state field holds "9", any other
    // value none (an empty file). Written whole or not at all.
    Resultado ImprimirDesdeArray(const std::filesystem::path& gPrint_File, const grid::XArrayDB& aResultado,
                                 int Solo9 = 0, const std::string& codigoLibro = kLibroDiario51);
    // A book file back into a new array: column 0 the line's last field, columns 1 to 21 the
    // fields whole (the last one too when its line lacks the final "|"). An empty name loads
    // nothing; a line with more fields than the book is refused with its number and aResultado
    // is then unchanged. Answers the lines read.
    std::int64_t LoadFileTxt(const std::filesystem::path& cFileName, grid::XArrayDB& aResultado,
                             const std::string& codigoLibro = kLibroDiario51);

private:
    // The company's rows the book reads, copied once into the company connection's temporary
    // tables.
    struct MesesDelLibro;
    // The work table from the copies of the period's tables, in one transaction of the company
    // connection, the work database attached as `alias`.
    std::int64_t PrepararTablaDiario51(const std::string& cfFile, const std::string& alias, bool soloLibros,
                                       common::AvanceGenerador& avance, const MesesDelLibro& meses);
    std::int64_t Preparar(const std::string& cfFile, bool soloLibros);

    // What the last book written from a work table found record by record (the books 5.1, 5.2
    // and 6.1 of a run write the same records under layouts that differ in a field or none): a
    // record of the same text in the next book is checked again only in the fields whose rule
    // differs; and while the work database is as that book read it, the next journal book takes
    // its records, their failures and its file's bytes without reading the table again.
    struct RevisionLibro;
    std::shared_ptr<RevisionLibro> revision_;

    db::Database* tdbEmpresa_ = nullptr;
    db::Database* tdbWorkArea_ = nullptr;
    std::string tcMesPro_;
    std::string tcAnoPro_;
    int tiLongCta_ = 0;
    common::FormatoAvance* Formato_ = nullptr;
};

} // namespace vorlan::plugins
