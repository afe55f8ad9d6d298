/*
 * Feeds workbooks and delimited text to the sheet reader and compares the cells, the error texts
 * and the memory held with what is expected. Workbooks come by three routes: libroDePrueba writes
 * one with libxlsxwriter, cambiarParte then alters one XML part inside its zip, and libroCrudo
 * zips hand-written XML the writer library would not produce. Text goes through a file to Leer or
 * LeerCsv, or straight from memory to LeerTexto. Refused input must arrive as ErrorHoja, and the
 * tests that look at its message check for the part, cell or limit at fault. Most tests loop over
 * a table of cases, each under a SCOPED_TRACE that names it. The writer counts rows and columns
 * from 0, the reader from 1.
 */
#include "sheet/sheet.h"

#include <gtest/gtest.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <QByteArray>
#include <QXmlStreamReader>

#include <cerrno>
#include <fstream>
#include <system_error>
#include <functional>
#include <iterator>

#include "pico_memoria.h"
#include "testutil.h"

namespace vorlan::sheet {
namespace {

namespace fs = std::filesystem;
using T = Celda::Tipo;

// Binary mode keeps CR LF pairs and stray bytes exactly as the case gives them. The stream closes
// on return, so the file is complete before a reader opens it; a second call on the same path
// replaces the content.
void escribir(const fs::path& p, const std::string& datos) {
    std::ofstream f(p, std::ios::binary);
    f << datos;
}

// Replaces text in one part of a workbook (to make what the writer cannot).
void cambiarParte(const fs::path& libro, const char* parte, const std::string& de, const std::string& a) {
    // Flags of 0 open an existing archive and do not create one, so the workbook must have been
    // closed by its writer first.
    int err = 0;
    zip_t* z = zip_open(libro.c_str(), 0, &err);
    // A failed ASSERT here leaves this helper alone; the calling test records the failure and
    // carries on.
    ASSERT_NE(z, nullptr);
    zip_file_t* f = zip_fopen(z, parte, 0);
    ASSERT_NE(f, nullptr);
    std::string xml;
    char buf[4096];
    // Signed, because zip_fread answers 0 at the end and a negative number on error; the loop
    // stops on either.
    zip_int64_t n;
    while ((n = zip_fread(f, buf, sizeof buf)) > 0) xml.append(buf, static_cast<std::size_t>(n));
    zip_fclose(f);
    // Only the first occurrence is replaced. The check that it exists matters: if the writer
    // library spelled its XML differently, the workbook would stay unaltered and the case would
    // prove nothing.
    const auto p = xml.find(de);
    ASSERT_NE(p, std::string::npos) << de;
    xml.replace(p, de.size(), a);
    // The final 1 given to zip_source_buffer hands the buffer to libzip, which releases it with
    // free(); it must therefore come from malloc, not from new or from the string itself.
    auto* copia = static_cast<char*>(malloc(xml.size()));
    memcpy(copia, xml.data(), xml.size());
    zip_source_t* s = zip_source_buffer(z, copia, xml.size(), 1);
    // ZIP_FL_OVERWRITE replaces the entry of that name; without it, adding a name already in the
    // archive fails.
    ASSERT_GE(zip_file_add(z, parte, s, ZIP_FL_OVERWRITE), 0);
    // libzip puts changes off until the archive is closed, so the new part reaches the disk here.
    ASSERT_EQ(zip_close(z), 0);
}

// Two sheets: strings, an amount, a date shown dd/mm/yyyy, a formula with its cached value,
// a boolean, gaps between cells and rows.
void libroDePrueba(const fs::path& p, bool enLinea) {
    lxw_workbook_options o{};
    o.constant_memory = enLinea ? LXW_TRUE : LXW_FALSE;   // constant memory writes inline strings
    lxw_workbook* wb = workbook_new_opt(p.c_str(), &o);
    lxw_worksheet* a = workbook_add_worksheet(wb, "Asientos");
    lxw_worksheet* b = workbook_add_worksheet(wb, "Otra Ñ");
    lxw_format* fecha = workbook_add_format(wb);
    // A date cell holds a plain serial number; this number format is what tells the reader to
    // answer a date instead of a number.
    format_set_num_format(fecha, "dd/mm/yyyy");
    // In constant memory mode a row is flushed once a later one begins, so the cells of a sheet
    // must be written in row order, as here.
    worksheet_write_string(a, 0, 0, "Cuenta", nullptr);
    worksheet_write_string(a, 0, 2, "Importe", nullptr);
    worksheet_write_string(a, 1, 0, "421201 Año", nullptr);
    worksheet_write_number(a, 1, 2, 1180.50, nullptr);
    lxw_datetime d{2024, 3, 15, 0, 0, 0};
    worksheet_write_datetime(a, 1, 3, &d, fecha);
    // The library does not calculate formulas: 2361, twice 1180.50, is stored as the cached
    // result, and that is what the reader is expected to answer.
    worksheet_write_formula_num(a, 1, 4, "=C2*2", nullptr, 2361);
    worksheet_write_boolean(a, 1, 5, 1, nullptr);
    // Row 3 here is row 4 to the reader, which leaves row 3 there as a gap.
    worksheet_write_number(a, 3, 1, -0.0001, nullptr);
    worksheet_write_string(b, 0, 0, "segunda", nullptr);
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
}

// Reads the same workbook with shared and with inline strings; both ways of storing text must give
// identical cells.
TEST(Hoja, LibroConTextosNumerosFechasYFormulas) {
    for (bool enLinea : {false, true}) {
        SCOPED_TRACE(enLinea ? "textos en línea" : "textos compartidos");
        test::TempDir t;
        libroDePrueba(t / "l.xlsx", enLinea);
        const Libro l = LeerXlsx(t / "l.xlsx");
        ASSERT_EQ(l.hojas.size(), 2u);
        EXPECT_EQ(l.hojas[0].nombre, "Asientos");
        // Sheets are found whatever the case of the name, also beyond ASCII: the sheet is "Otra
        // Ñ", and both "otra ñ" and "OTRA Ñ" find it.
        ASSERT_NE(l.hoja("otra ñ"), nullptr);
        EXPECT_EQ(l.hoja("OTRA Ñ")->celda(1, 1).texto, "segunda");
        const Hoja& h = l.hojas[0];
        EXPECT_EQ(h.celda(1, 1).tipo, T::Texto);
        EXPECT_EQ(h.celda(1, 1).texto, "Cuenta");
        EXPECT_TRUE(h.celda(1, 2).vacia());
        EXPECT_EQ(h.celda(2, 1).texto, "421201 Año");
        EXPECT_EQ(h.celda(2, 3).tipo, T::Numero);
        EXPECT_EQ(h.celda(2, 3).texto, "1180.5");
        EXPECT_EQ(h.celda(2, 3).importe(), db::Currency::parse("1180.50"));
        EXPECT_EQ(h.celda(2, 4).tipo, T::Fecha);
        EXPECT_EQ(h.celda(2, 4).fecha, *db::Date::make(2024, 3, 15));
        EXPECT_EQ(h.celda(2, 5).tipo, T::Numero);
        EXPECT_EQ(h.celda(2, 5).texto, "2361");
        EXPECT_EQ(h.celda(2, 6).tipo, T::Booleano);
        EXPECT_EQ(h.celda(2, 6).texto, "1");
        EXPECT_TRUE(h.celda(3, 1).vacia());
        // Raw currency units are ten-thousandths, so -0.0001 is raw -1; a reader that rounded to
        // cents would answer zero.
        EXPECT_EQ(h.celda(4, 2).importe(), db::Currency::fromRaw(-1));
        // A position outside the sheet answers an empty cell and does not throw.
        EXPECT_TRUE(h.celda(99, 99).vacia());
    }
}

// A workbook of the 1904 date system counts its days from 1904-01-01.
TEST(Hoja, SistemaDeFechas1904) {
    test::TempDir t;
    lxw_workbook* wb = workbook_new((t / "l.xlsx").c_str());
    lxw_worksheet* a = workbook_add_worksheet(wb, nullptr);
    lxw_format* fecha = workbook_add_format(wb);
    format_set_num_format(fecha, "dd/mm/yyyy hh:mm");
    lxw_datetime d{2024, 3, 15, 12, 30, 0};
    // The 1 asks for the serial number counted from 1904. The workbook is still marked as a 1900
    // one at this point, so the number goes in as a plain number, not through
    // worksheet_write_datetime.
    worksheet_write_number(a, 0, 0, lxw_datetime_to_excel_date_epoch(&d, 1), fecha);
    worksheet_write_number(a, 0, 1, 61, fecha);   // 1904-03-02 there, 1900-03-01 in the 1900 system
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    // Only the mark changes, not the numbers, so the reader must take the epoch from workbook.xml
    // to get these dates right.
    cambiarParte(t / "l.xlsx", "xl/workbook.xml", "<workbookPr ", "<workbookPr date1904=\"1\" ");
    const Hoja h = LeerXlsx(t / "l.xlsx").hojas.at(0);
    EXPECT_EQ(h.celda(1, 1).fecha, *db::Date::make(2024, 3, 15, 12 * 3600 + 30 * 60));
    EXPECT_EQ(h.celda(1, 1).texto, "2024-03-15 12:30:00");
    // Day 0 is 1904-01-01. January has 31 days and February 29 that year, so day 60 is 1 March and
    // day 61 is 2 March.
    EXPECT_EQ(h.celda(1, 2).fecha, *db::Date::make(1904, 3, 2));
}

// A malformed, hostile or oversized workbook is an error naming the part, never a crash.
TEST(Hoja, LibroDefectuosoEsUnErrorQueNombraLaParte) {
    // With an empty de the workbook stays as written and the limits alone provoke the error;
    // nombrada is a text the message must contain.
    struct Caso {
        const char* que;
        const char* parte;
        std::string de, a;
        Limites limites;
        std::string nombrada;
    };
    // No cell refers to these entities, and b would expand to just 40 characters, so the
    // declaration itself must be refused, not its size.
    const std::string dtd = "<!DOCTYPE w [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>";
    // The cases lean on the cells of libroDePrueba: <v>0</v> is an index into the shared strings,
    // and 99 lies past their end; "421201 Año" has 10 characters against a limit of 8; the last
    // row is 4 against 3; the boolean sits in column 6 against 5. Changing that workbook means
    // checking these again.
    const std::vector<Caso> casos = {
        {"tipo de documento", "xl/worksheets/sheet1.xml", "<worksheet ", dtd + "<worksheet ", {}, "xl/worksheets/sheet1.xml"},
        {"xml roto", "xl/worksheets/sheet1.xml", "</sheetData>", "</sheetDat>", {}, "xl/worksheets/sheet1.xml"},
        {"texto compartido inexistente", "xl/worksheets/sheet1.xml", "<v>0</v>", "<v>99</v>", {}, "sheet1.xml"},
        {"fila escrita con letras", "xl/worksheets/sheet1.xml", "<row r=\"2\"", "<row r=\"2x\"", {}, "atributo r"},
        {"número no válido", "xl/worksheets/sheet1.xml", "<v>1180.5</v>", "<v>1,180.50</v>", {}, "C2"},
        {"celda larga", "xl/worksheets/sheet1.xml", "", "", Limites{.caracteres = 8}, "8"},
        {"fila fuera de límite", "xl/worksheets/sheet1.xml", "", "", Limites{.filas = 3}, "3 filas"},
        {"columna fuera de límite", "xl/worksheets/sheet1.xml", "", "", Limites{.columnas = 5}, "5 columnas"},
        {"hoja demasiado grande", "xl/worksheets/sheet1.xml", "", "", Limites{.bytesHoja = 200}, "excede"},
        {"parte leída entera demasiado grande", "xl/workbook.xml", "", "", Limites{.bytesParte = 100}, "excede"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        test::TempDir t;
        // Shared strings are needed here: with inline ones there would be no index for the
        // nonexistent shared text case to replace.
        libroDePrueba(t / "l.xlsx", false);
        if (!c.de.empty()) cambiarParte(t / "l.xlsx", c.parte, c.de, c.a);
        try {
            LeerXlsx(t / "l.xlsx", c.limites);
            ADD_FAILURE() << "sin error";
        } catch (const ErrorHoja& e) {
            EXPECT_NE(std::string(e.what()).find(c.nombrada), std::string::npos) << e.what();
        }
    }
    test::TempDir t;
    escribir(t / "no.xlsx", "no es un zip");
    EXPECT_THROW(LeerXlsx(t / "no.xlsx"), ErrorHoja);
    // libro.xls is not written anywhere; Leer must still answer with the reader's own error type.
    EXPECT_THROW(Leer(t / "libro.xls"), ErrorHoja);
}

// A sheet larger than any part read whole (the export writes one at a million rows) is read as a
// stream: every row arrives, and what the read holds is its cells, not the sheet's XML. The
// part is padded between its rows so that it passes that size without a million real rows.
TEST(Hoja, UnaHojaMayorQueCualquierParteEnteraSeLeeComoFlujo) {
    test::TempDir t;
    libroDePrueba(t / "l.xlsx", true);
    // 16 MB past the bound for parts read whole, so the sheet can be read only if that bound does
    // not apply to it.
    const std::uint64_t mayorQueUnaParte = Limites{}.bytesParte + (16u << 20);
    const std::string relleno(16000, ' ');
    int filas = 0;
    {
        std::ofstream f(t / "sheet1.xml", std::ios::binary);
        f << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
             "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
        // 80 is less than the markup of one row (92 characters for row 1), so the file is at least
        // as large as escritos counts.
        for (std::uint64_t escritos = 0; escritos < mayorQueUnaParte; escritos += relleno.size() + 80) {
            const std::string n = std::to_string(++filas);
            f << "<row r=\"" << n << "\"><c r=\"A" << n << "\" t=\"inlineStr\"><is><t>fila " << n
              << "</t></is></c><c r=\"B" << n << "\"><v>" << n << ".25</v></c></row>" << relleno;
        }
        f << "</sheetData></worksheet>";
        // The flush shows any write error still waiting in the buffer; the stream then closes with
        // the block, before libzip reads the file.
        ASSERT_TRUE(f.flush());
    }
    ASSERT_GT(fs::file_size(t / "sheet1.xml"), Limites{}.bytesParte);
    {
        int err = 0;
        zip_t* z = zip_open((t / "l.xlsx").c_str(), 0, &err);
        ASSERT_NE(z, nullptr);
        // Start 0 and length -1 mean the whole file. libzip reads it during zip_close, so
        // sheet1.xml may be removed only after that.
        zip_source_t* s = zip_source_file(z, (t / "sheet1.xml").c_str(), 0, -1);
        ASSERT_NE(s, nullptr);
        const zip_int64_t i = zip_file_add(z, "xl/worksheets/sheet1.xml", s, ZIP_FL_OVERWRITE);
        ASSERT_GE(i, 0);
        ASSERT_EQ(zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE, 1), 0);
        ASSERT_EQ(zip_close(z), 0);
    }
    fs::remove(t / "sheet1.xml");

    // Created once the workbook is on disk, just before the read it is to measure.
    test::PicoMemoria pico;
    const Libro l = LeerXlsx(t / "l.xlsx");
    ASSERT_EQ(l.hojas.size(), 2u);
    const Hoja& h = l.hojas[0];
    ASSERT_EQ(h.filas.size(), static_cast<std::size_t>(filas));
    const std::string ultima = std::to_string(filas);
    EXPECT_EQ(h.celda(filas, 1).texto, "fila " + ultima);
    EXPECT_EQ(h.celda(filas, 2).importe(), db::Currency::parse(ultima + ".25"));
    EXPECT_EQ(h.celda(1, 2).texto, "1.25");
    EXPECT_EQ(l.hojas[1].celda(1, 1).texto, "segunda");
    if (test::PicoMemoria::disponible) {
        // The sheet's XML is larger than bytesParte, so keeping it whole would take more than four
        // times this allowance.
        EXPECT_LT(pico.bytes(), Limites{}.bytesParte / 4) << "the sheet's XML was held whole";
    }
}

// The English of the libraries below never reaches the user: a workbook that is no zip, one
// whose sheet is broken XML and a file that does not exist say in Spanish what is wrong.
TEST(Hoja, LosErroresSeDicenEnEspanol) {
    test::TempDir t;
    escribir(t / "no.xlsx", "no es un zip");
    libroDePrueba(t / "roto.xlsx", false);
    cambiarParte(t / "roto.xlsx", "xl/worksheets/sheet1.xml", "</sheetData>", "</sheetDat>");
    // What the libraries themselves say of the same files.
    std::string xmlIngles;
    {
        // The English text is taken from the library at run time, not written out here, so the
        // comparison holds whatever wording the installed version uses.
        int err = 0;
        zip_t* z = zip_open((t / "roto.xlsx").c_str(), ZIP_RDONLY, &err);
        ASSERT_NE(z, nullptr);
        zip_file_t* f = zip_fopen(z, "xl/worksheets/sheet1.xml", 0);
        ASSERT_NE(f, nullptr);
        std::string xml;
        char buf[4096];
        zip_int64_t n;
        while ((n = zip_fread(f, buf, sizeof buf)) > 0) xml.append(buf, static_cast<std::size_t>(n));
        zip_fclose(f);
        // Closes the archive without writing anything back.
        zip_discard(z);
        // atEnd() also turns true on an error, so the loop stops at the broken tag, and
        // errorString() describes it.
        QXmlStreamReader x(QByteArray::fromStdString(xml));
        while (!x.atEnd()) x.readNext();
        ASSERT_TRUE(x.hasError());
        xmlIngles = x.errorString().toStdString();
    }
    zip_error_t e;
    zip_error_init_with_code(&e, ZIP_ER_NOZIP);
    // The text belongs to the error object, so it is copied before zip_error_fini releases it.
    const std::string zipIngles = zip_error_strerror(&e);
    zip_error_fini(&e);
    struct Caso {
        const char* que;
        std::function<void()> leer;
        std::string esperado, ingles;
    };
    const Caso casos[] = {
        {"no es un zip", [&] { LeerXlsx(t / "no.xlsx"); }, "no es un archivo zip", zipIngles},
        {"xml roto", [&] { LeerXlsx(t / "roto.xlsx"); }, "no es un XML bien formado", xmlIngles},
        {"csv que no existe", [&] { LeerCsv(t / "falta.csv"); }, "el archivo o la carpeta no existe",
         std::error_code(ENOENT, std::generic_category()).message()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        try {
            c.leer();
            ADD_FAILURE() << "sin error";
        } catch (const ErrorHoja& x) {
            const std::string m = x.what();
            EXPECT_NE(m.find(c.esperado), std::string::npos) << m;
            // An empty ingles would be found at position 0 and fail here, so a library message
            // that could not be obtained does not let the case pass.
            EXPECT_EQ(m.find(c.ingles), std::string::npos) << m;
        }
    }
}

// A workbook of hand-written parts: the sheet's XML, and shared strings and styles when given.
// Answers the bytes of its parts unpacked.
std::uint64_t libroCrudo(const fs::path& p, const std::string& hoja, const std::string& compartidos = {},
                         const std::string& estilos = {}) {
    // The least the reader needs: the workbook names a sheet by relation id, the relations turn
    // that id into a path, and the sheet holds the rows. Shared strings and styles are added only
    // when a case gives them.
    std::vector<std::pair<std::string, std::string>> partes = {
        {"xl/workbook.xml", "<workbook xmlns:r=\"urn:r\"><sheets><sheet name=\"H\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", "<worksheet><sheetData>" + hoja + "</sheetData></worksheet>"},
    };
    if (!compartidos.empty()) partes.push_back({"xl/sharedStrings.xml", "<sst>" + compartidos + "</sst>"});
    if (!estilos.empty()) partes.push_back({"xl/styles.xml", "<styleSheet>" + estilos + "</styleSheet>"});
    int err = 0;
    zip_t* z = zip_open(p.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    // gtest's ASSERT macros need a function returning void; this one answers a size, so it uses
    // EXPECT.
    EXPECT_NE(z, nullptr);
    std::uint64_t total = 0;
    for (const auto& [nombre, xml] : partes) {
        // The final 0 leaves the buffer with the caller, and libzip reads it only at zip_close, so
        // partes must live until then.
        zip_source_t* s = zip_source_buffer(z, xml.data(), xml.size(), 0);
        EXPECT_GE(zip_file_add(z, nombre.c_str(), s, 0), 0);
        total += xml.size();
    }
    EXPECT_EQ(zip_close(z), 0);
    return total;
}

// Counts from 1 so that the argument serves directly as a row number.
std::string repetir(int n, const std::function<std::string(int)>& parte) {
    std::string r;
    for (int i = 1; i <= n; ++i) r += parte(i);
    return r;
}

// Hostile workbooks of a few kilobytes: each is read in a small multiple of its unpacked size,
// or refused with the reader's error naming the part and the cell.
TEST(Hoja, LibroHostilSeLeeAcotadoONombraLaCelda) {
    // Style 1 carries number format 14, a built-in date format, so a cell with s="1" is read as a
    // date.
    const std::string fecha = "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs>";
    // Long, yet under the 32767 characters a cell may hold, so the text itself is accepted.
    const std::string largo(30'000, 'x');
    struct Caso {
        const char* que;
        std::string hoja, compartidos, estilos;
        std::string error;                            // the texts the error names; empty: read
        std::function<void(const Hoja&)> comprobar;   // what a read holds
    };
    // 1E400 overflows a double and -1E300 is finite but no calendar day, so both must be refused;
    // 1E-400 is too small for a double and must still read as a date.
    const std::vector<Caso> casos = {
        {"fecha 1E400", "<row r=\"1\"><c r=\"B1\" s=\"1\"><v>1E400</v></c></row>", "", fecha, "sheet1.xml B1"},
        {"fecha -1E300", "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>-1E300</v></c></row>", "", fecha, "sheet1.xml A1"},
        {"fecha 1E-400", "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>1E-400</v></c></row>", "", fecha, "",
         [](const Hoja& h) { EXPECT_EQ(h.celda(1, 1).tipo, T::Fecha); }},
        {"celda en la columna XFD de cada fila",
         repetir(2000, [](int i) {
             const auto n = std::to_string(i);
             return "<row r=\"" + n + "\"><c r=\"XFD" + n + "\"><v>1</v></c></row>";
         }),
         "", "", "",
         [](const Hoja& h) {
             // With the gaps stored, 2000 rows of 16384 columns would be over 32 million cells;
             // the memory check below leaves room only for the cells really given.
             EXPECT_EQ(h.filas.size(), 2000u);
             EXPECT_EQ(h.celda(2000, 16384).texto, "1");
             EXPECT_TRUE(h.celda(2000, 16383).vacia());
         }},
        {"última fila sola", "<row r=\"1048576\"><c r=\"A1048576\"><v>7</v></c></row>", "", "", "",
         [](const Hoja& h) {
             // The 1,048,575 empty rows before it count in size(), yet the bound for so small a
             // workbook is a few kilobytes, so they cannot each take up storage.
             EXPECT_EQ(h.filas.size(), 1'048'576u);
             EXPECT_EQ(h.celda(1'048'576, 1).texto, "7");
         }},
        {"texto compartido largo citado por muchas celdas",
         repetir(400, [](int i) {
             // These cells carry no r attribute; their order places them, the ten filling columns
             // A to J.
             const auto n = std::to_string(i);
             return "<row r=\"" + n + "\">" + repetir(10, [&](int) { return "<c t=\"s\"><v>0</v></c>"; }) + "</row>";
         }),
         "<si><t>" + largo + "</t></si>", "", "",
         [&](const Hoja& h) {
             EXPECT_EQ(h.celda(400, 10).texto, largo);
             // Both cells must point at one stored text: 4,000 copies of 30,000 characters would
             // take 120 MB.
             EXPECT_EQ(h.celda(1, 1).texto.compartido(), h.celda(400, 10).texto.compartido());
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        test::TempDir t;
        const auto desempacado = libroCrudo(t / "h.xlsx", c.hoja, c.compartidos, c.estilos);
        try {
            const Libro l = LeerXlsx(t / "h.xlsx");
            EXPECT_TRUE(c.error.empty()) << "leído sin error";
            ASSERT_EQ(l.hojas.size(), 1u);
            EXPECT_LE(Memoria(l), 8 * desempacado + 4096) << Memoria(l) << " de " << desempacado;
            if (c.comprobar) c.comprobar(l.hojas[0]);
        } catch (const ErrorHoja& e) {
            EXPECT_FALSE(c.error.empty()) << e.what();
            const std::string texto = e.what();
            std::size_t desde = 0;
            for (std::string_view nombre : {c.error.substr(0, c.error.find(' ')), c.error.substr(c.error.find(' ') + 1)}) {
                const auto en = texto.find(nombre, desde);
                EXPECT_NE(en, std::string::npos) << texto;
            }
        } catch (const std::exception& e) {
            // Any other exception, such as one from a failed allocation or conversion, means the
            // reader let it escape instead of turning it into ErrorHoja.
            ADD_FAILURE() << "no es el error del lector: " << e.what();
        }
    }
}

// Cells given out of order, or twice, land in their place; the later one wins.
TEST(Hoja, CeldasDesordenadas) {
    test::TempDir t;
    libroCrudo(t / "h.xlsx",
               "<row r=\"3\"><c r=\"B3\"><v>3</v></c></row><row r=\"1\"><c r=\"C1\"><v>9</v></c>"
               "<c r=\"A1\"><v>1</v></c><c r=\"A1\"><v>2</v></c></row><row r=\"3\"><c r=\"A3\"><v>5</v></c></row>");
    const Hoja h = LeerXlsx(t / "h.xlsx").hojas.at(0);
    std::vector<std::vector<std::string>> filas;
    for (const auto& f : h.filas) {
        filas.emplace_back();
        for (const auto& c : f) filas.back().push_back(c.texto);
    }
    // A1 is given as 1 and then 2, and 2 stays. Row 3 comes in two pieces, B3 first, and they
    // merge into one row; row 2 is not given and reads as empty; B1 is a gap between two cells.
    EXPECT_EQ(filas, (std::vector<std::vector<std::string>>{{"2", "", "9"}, {}, {"5", "3"}}));
    EXPECT_EQ(h.filas[0][2].texto, "9");
    std::vector<std::string> alReves;
    // Walking backwards must pass through the gap as well, not skip from C1 to A1.
    for (auto it = h.filas[0].rbegin(); it != h.filas[0].rend(); ++it) alReves.push_back(it->texto);
    EXPECT_EQ(alReves, (std::vector<std::string>{"9", "", "2"}));
    EXPECT_TRUE(h.filas.at(1).empty());
    EXPECT_THROW(h.filas.at(3), std::out_of_range);
}

TEST(Hoja, TextoDelimitado) {
    struct Caso {
        const char* que;
        std::string bytes;
        std::vector<std::vector<std::string>> filas;
    };
    // The separator is worked out from the text: in the tab case the comma stays part of "b,c".
    // The UTF-8 mark is dropped only at the start of the file. Literals are split after \xBF
    // because a following b, c or A would be taken as more digits of the escape.
    const std::vector<Caso> casos = {
        {"coma citada", "a,\"b,c\",d\n1,2\n", {{"a", "b,c", "d"}, {"1", "2"}}},
        {"comilla doblada", "\"di \"\"hola\"\"\",x\r\n", {{"di \"hola\"", "x"}}},
        {"CR LF y LF", "a;b\r\nc;d\ne;\"f\r\ng\"\r\n", {{"a", "b"}, {"c", "d"}, {"e", "f\r\ng"}}},
        {"tabulador", "a\tb,c\t1180.50\n", {{"a", "b,c", "1180.50"}}},
        {"marca UTF-8", "\xEF\xBB\xBF" "Año,Ñu\n", {{"Año", "Ñu"}}},
        {"Windows-1252", "A\xD1O;\x80\n", {{"AÑO", "€"}}},
        {"marca UTF-8 al inicio de un campo", "a,\xEF\xBB\xBF" "b\n\xEF\xBB\xBF" "c\n", {{"a", "\xEF\xBB\xBF" "b"}, {"\xEF\xBB\xBF" "c"}}},
        {"huecos", "a,,c\n\n,,\nz\n", {{"a", "", "c"}, {}, {}, {"z"}}},
        {"sin fin de línea", "x,y", {{"x", "y"}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        test::TempDir t;
        escribir(t / "d.csv", c.bytes);
        const Hoja h = Leer(t / "d.csv").hojas.at(0);
        // The sheet of a delimited file takes the file's name without its extension.
        EXPECT_EQ(h.nombre, "d");
        std::vector<std::vector<std::string>> filas;
        for (const auto& f : h.filas) {
            filas.emplace_back();
            for (const auto& celda : f) filas.back().push_back(celda.texto);
        }
        EXPECT_EQ(filas, c.filas);
    }
}

// A text that names no character set reads as the text importer reads it: UTF-8 by its mark or
// when all of it is well-formed UTF-8, else Windows-1252. A surrogate, an overlong form or a
// value past U+10FFFF makes the text no UTF-8; after the mark, each faulty byte is U+FFFD.
TEST(Hoja, TextoSinJuegoDeCaracteres) {
    struct Caso {
        const char* que;
        std::string bytes, texto;
    };
    // One faulty sequence turns the whole text to Windows-1252, so the well-formed é before it
    // reads as Ã©. There A0 is a no-break space and 80 is €, while 90 stands for no character and
    // gives U+FFFD.
    const std::vector<Caso> casos = {
        {"UTF-8", "Caf\xC3\xA9 \xE2\x82\xAC", "Café €"},
        {"un sustituto", "Caf\xC3\xA9 \xED\xA0\x80", "CafÃ© í\u00A0€"},
        {"forma larga de \"/\"", "\xE0\x80\xAF" "a", "à€¯a"},
        {"forma larga de \",\"", "\xC0\xAC", "À¬"},
        {"más allá de U+10FFFF", "\xF4\x90\x80\x80", "ô\uFFFD€€"},
        {"secuencia cortada", "a\xC3", "aÃ"},
        {"marca y un sustituto", "\xEF\xBB\xBF" "a\xED\xA0\x80", "a\uFFFD\uFFFD\uFFFD"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        test::TempDir t;
        escribir(t / "d.csv", c.bytes + "\n");
        const Hoja h = Leer(t / "d.csv").hojas.at(0);
        ASSERT_EQ(h.filas.size(), 1u);
        ASSERT_EQ(h.filas.at(0).size(), 1u);
        EXPECT_EQ(h.filas.at(0)[0].texto, c.texto);
        // The same bytes go in without a file and without the line end; both routes must decide
        // the character set alike.
        const Hoja pegado = LeerTexto(c.bytes, "Pegado");
        ASSERT_EQ(pegado.filas.size(), 1u);
        EXPECT_EQ(pegado.filas.at(0)[0].texto, c.texto);
    }
}

// Text as a spreadsheet puts it on the clipboard: tabs between cells (a comma or a semicolon
// is text), CR LF between rows, the last line kept without its CR LF; bounded like a file.
TEST(Hoja, TextoPegado) {
    struct Caso {
        const char* que;
        std::string texto;
        std::vector<std::vector<std::string>> filas;
    };
    // Only tabs separate here, so "1;2" and "12,50" stay whole, and a quoted cell may hold a CR LF
    // of its own.
    const std::vector<Caso> casos = {
        {"CR LF", "A\tB,1\r\n1;2\t12,50\r\n", {{"A", "B,1"}, {"1;2", "12,50"}}},
        {"última sin CR LF", "x\ty\r\nz\tw", {{"x", "y"}, {"z", "w"}}},
        {"celda citada con salto", "\"a\r\nb\"\tc\r\n", {{"a\r\nb", "c"}}},
        {"Windows-1252", "A\xD1O\r\n", {{"AÑO"}}},
        {"marca UTF-8 al inicio", "\xEF\xBB\xBF" "x\t\xEF\xBB\xBF" "y\r\n", {{"x", "\xEF\xBB\xBF" "y"}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        const Hoja h = LeerTexto(c.texto, "Pegado");
        EXPECT_EQ(h.nombre, "Pegado");
        std::vector<std::vector<std::string>> filas;
        for (const auto& f : h.filas) {
            filas.emplace_back();
            for (const auto& celda : f) filas.back().push_back(celda.texto);
        }
        EXPECT_EQ(filas, c.filas);
    }
    EXPECT_THROW(LeerTexto("1\t2\r\n3\t4", "p", Limites{.filas = 1}), ErrorHoja);
    try {
        LeerTexto("a\t\"sin cerrar\r\n", "p");
        ADD_FAILURE() << "sin error";
    } catch (const ErrorHoja& e) {
        // rfind from position 0 matches only at the beginning: the message must open by speaking
        // of pasted text.
        EXPECT_EQ(std::string(e.what()).rfind("El texto pegado termina dentro", 0), 0u) << e.what();
    }
}

TEST(Hoja, TextoDelimitadoFueraDeLimites) {
    test::TempDir t;
    escribir(t / "d.csv", "1,2\n3,4\n5,6\n");
    // The limit is inclusive: three rows pass a limit of 3, and the line end after the last one
    // starts no fourth.
    EXPECT_EQ(LeerCsv(t / "d.csv", Limites{.filas = 3}).filas.size(), 3u);
    EXPECT_THROW(LeerCsv(t / "d.csv", Limites{.filas = 2}), ErrorHoja);
    EXPECT_THROW(LeerCsv(t / "d.csv", Limites{.columnas = 1}), ErrorHoja);
    escribir(t / "d.csv", "\"" + std::string(40'000, 'x') + "\"\n");
    try {
        LeerCsv(t / "d.csv");
        ADD_FAILURE() << "sin error";
    } catch (const ErrorHoja& e) {
        // With no limits given, 40,000 characters exceed the default for a cell, and the message
        // must state that number.
        EXPECT_NE(std::string(e.what()).find("32767"), std::string::npos) << e.what();
    }
    escribir(t / "d.csv", "a,\"sin cerrar\n");
    EXPECT_THROW(LeerCsv(t / "d.csv"), ErrorHoja);
}

// Hostile delimited files: empty lines and fields hold nothing, and a file past a bound is
// refused with a message naming the bound.
// Files of one-character fields and lines, up to the size bound: the read holds, at its highest,
// within four times the file plus 100 MB, and its cells read as written.
TEST(Hoja, TextoDelimitadoDeCamposCortosAcotado) {
    if (!test::PicoMemoria::disponible) GTEST_SKIP() << "the allocator's count is the sanitizer's";
    struct Caso {
        const char* que;
        std::size_t campos, porLinea;   // fields of one character ("a" to "z"), so many a line
    };
    // Each field takes two bytes, its character and its separator. The line lengths stay under the
    // 16384 columns allowed, and the last case does not divide evenly: 7,950,000 fields make 496
    // full lines and one of 14,000.
    const std::vector<Caso> casos = {
        {"4 MB de campos", 2'000'000, 1'000},
        {"un millón de líneas de un campo", 1'000'000, 1},
        {"15,9 MB de campos", 7'950'000, 16'000},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        std::string bytes;
        bytes.reserve(2 * c.campos);
        for (std::size_t i = 0; i < c.campos; ++i) {
            bytes += static_cast<char>('a' + i % 26);
            bytes += (i + 1) % c.porLinea == 0 ? '\n' : ',';
        }
        test::TempDir t;
        escribir(t / "d.csv", bytes);
        std::size_t pico = 0;
        {
            test::PicoMemoria medida;
            const Hoja h = LeerCsv(t / "d.csv");
            // Taken while the sheet is still alive and before the checks below allocate anything
            // of their own.
            pico = medida.bytes();
            const std::size_t filas = (c.campos + c.porLinea - 1) / c.porLinea;
            ASSERT_EQ(h.filas.size(), filas);
            // The first field, the end of the first line, one in the middle and the last. Field i
            // lies in row i / porLinea + 1: with 1,000 a line, field 999 is row 1, column 1000.
            for (const std::size_t i : {std::size_t{0}, c.porLinea - 1, c.campos / 2, c.campos - 1}) {
                const auto celda = h.celda(static_cast<int>(i / c.porLinea + 1), static_cast<int>(i % c.porLinea + 1));
                EXPECT_EQ(celda.tipo, T::Texto) << i;
                EXPECT_EQ(celda.texto, std::string(1, static_cast<char>('a' + i % 26))) << i;
            }
            // When the last line is short the file ends in a comma; the empty field after it must
            // add no cell.
            EXPECT_EQ(h.filas[filas - 1].size(), c.campos - (filas - 1) * c.porLinea);
        }
        // For the 15.9 MB file this leaves about 21 bytes for each of its fields at the peak, too
        // few for a separate string object per cell.
        EXPECT_LT(pico, 4 * bytes.size() + (100u << 20)) << pico << " de " << bytes.size();
    }
}

TEST(Hoja, TextoDelimitadoHostil) {
    struct Caso {
        const char* que;
        std::string bytes;
        Limites limites;
        std::string error;   // empty: read
        std::size_t filas = 0;
    };
    // Empty rows at the end are not counted, so two million line ends give 0 rows, while a
    // thousand of them before an x make it row 1,001. Columns count even when empty: a million
    // separators make 1,000,001 fields, past the default but exactly at the limit set in the third
    // case.
    const std::vector<Caso> casos = {
        {"dos millones de saltos de línea", std::string(2'000'000, '\n'), {}, ""},
        {"un millón de separadores", std::string(1'000'000, ','), {}, "16384 columnas"},
        {"separadores y saltos", std::string(1'000'000, ';') + "\r\n" + std::string(200'000, ';'), Limites{.columnas = 1'000'001}, ""},
        {"texto tras los saltos", std::string(1'000, '\n') + "x\n", {}, "", 1'001},
        {"fila pasada del límite", std::string(10, '\n') + "x\n", Limites{.filas = 10}, "pasa de 10 filas"},
        {"archivo pasado del tamaño", std::string(100, 'x'), Limites{.bytesTexto = 64}, "tamaño permitido de 64 bytes"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        test::TempDir t;
        escribir(t / "d.csv", c.bytes);
        try {
            Libro l;
            l.hojas.push_back(LeerCsv(t / "d.csv", c.limites));
            EXPECT_TRUE(c.error.empty()) << "leído sin error";
            EXPECT_EQ(l.hojas[0].filas.size(), c.filas);
            // The thousand empty lines before the x are allowed about 8 bytes each, so an empty
            // row must cost next to nothing.
            EXPECT_LE(Memoria(l), 4 * c.bytes.size() + 4096) << Memoria(l);
        } catch (const ErrorHoja& e) {
            EXPECT_FALSE(c.error.empty()) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

TEST(Hoja, NumeroColumnaYDecimales) {
    EXPECT_EQ(NumeroColumna("A"), 1);
    EXPECT_EQ(NumeroColumna("az"), 52);
    // Letters are digits in base 26 with A as 1: 24 * 676 + 6 * 26 + 4 = 16384. Anything but
    // letters, as in "A1", answers 0.
    EXPECT_EQ(NumeroColumna("XFD"), 16384);
    EXPECT_EQ(NumeroColumna("A1"), 0);
    Celda c{T::Numero, "1.1805E3", {}};
    EXPECT_EQ(c.importe(), db::Currency::parse("1180.5"));
    c.texto = "1.23456E2";
    EXPECT_EQ(c.importe(), db::Currency::parse("123.456"));
    c.texto = "1E";
    // An exponent without digits is no number: the answer is empty, not 1.
    EXPECT_EQ(c.importe(), std::nullopt);
    c.texto = "2.5E-3";
    // 0.0025 is 25 ten-thousandths, so the exponent has to be applied before the amount is cut to
    // four decimals.
    EXPECT_EQ(c.importe(), db::Currency::fromRaw(25));
}

} // namespace
} // namespace vorlan::sheet
