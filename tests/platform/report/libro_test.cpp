// Workbooks whose number cells hold exact decimals: the filter of the rows the library writes,
// fed whole and in every split, with the sheets it must refuse; and a workbook written through it.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <QXmlStreamReader>
#include <algorithm>

#include "files/escritura.h"
#include "fixture_reporte.h"
#include "report/libro.h"
#include "report/salida.h"
#include "sheet/sheet.h"
#include "testutil.h"
#include "zip/zip.h"

namespace vorlan::test {
namespace {

using report::DecimalesEnFilas;
using report::LibroExacto;

struct Resultado {
    bool ok = false;
    std::string salida, error;
};

// The rows through a filter with B1 and A2 noted, in pieces of `paso` bytes (0: whole).
Resultado Filtrar(const std::string& filas, std::size_t paso) {
    DecimalesEnFilas d;
    d.Anotar(0, 1, "9360.2");
    d.Anotar(1, 0, "-15");
    Resultado r;
    r.ok = true;
    const std::size_t n = paso == 0 ? filas.size() : paso;
    for (std::size_t i = 0; i < filas.size() && r.ok; i += n)
        r.ok = d.Escribir(std::string_view(filas).substr(i, n), r.salida);
    r.ok = r.ok && d.Terminar(r.salida);
    r.error = d.error();
    return r;
}

TEST(LibroExacto, LasFilasLlevanLosDecimalesYLoQueNoEntiendenSeRechaza) {
    const std::string texto = "<c r=\"A1\" t=\"inlineStr\"><is><t>&lt;c r=&quot;B1&quot;&gt;&lt;v&gt;1&lt;/v&gt;</t></is></c>";
    const std::string fila2 = "<row r=\"2\"><c r=\"A2\" s=\"1\"><v>-15</v></c><c r=\"B2\"><v>0.1000000000000001</v></c></row>";
    struct Caso {
        const char* que;
        std::string filas, salida, error;
    };
    const Caso casos[] = {
        {"las celdas anotadas llevan su decimal, las demás pasan como vinieron",
         "<row r=\"1\" spans=\"1:2\">" + texto + "<c r=\"B1\" s=\"3\"><v>9360.200000000001</v></c></row>" + fila2,
         "<row r=\"1\" spans=\"1:2\">" + texto + "<c r=\"B1\" s=\"3\"><v>9360.2</v></c></row>" +
             "<row r=\"2\"><c r=\"A2\" s=\"1\"><v>-15</v></c><c r=\"B2\"><v>0.1000000000000001</v></c></row>",
         ""},
        {"una referencia que vuelve a aparecer",
         "<row r=\"1\"><c r=\"B1\"><v>9360.200000000001</v></c><c r=\"B1\"><v>9360.200000000001</v></c></row>" + fila2, "",
         "la celda B1 fuera del orden de la hoja"},
        {"celdas fuera de orden", "<row r=\"2\"><c r=\"A2\"><v>-15</v></c></row><row r=\"1\"><c r=\"B1\"><v>9</v></c></row>", "",
         "la celda B1 fuera del orden de la hoja"},
        {"una celda anotada que la hoja no tiene", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>" + fila2, "",
         "falta la celda numérica B1 en la hoja"},
        {"una celda anotada que es un texto",
         "<row r=\"1\"><c r=\"B1\" t=\"inlineStr\"><is><t>x</t></is></c></row>" + fila2, "",
         "la celda B1 no es la celda numérica anotada"},
        {"una celda anotada en blanco", "<row r=\"1\"><c r=\"B1\" s=\"2\"/></row>" + fila2, "",
         "la celda B1 no es la celda numérica anotada"},
        // A value the library types is no number, though it looks like one: a shared text's index,
        // a truth value, a formula's text, an error.
        {"una celda anotada de texto compartido", "<row r=\"1\"><c r=\"B1\" s=\"3\" t=\"s\"><v>0</v></c></row>" + fila2, "",
         "la celda B1 no es la celda numérica anotada"},
        {"una celda anotada lógica", "<row r=\"1\"><c r=\"B1\" t=\"b\"><v>1</v></c></row>" + fila2, "",
         "la celda B1 no es la celda numérica anotada"},
        {"una celda anotada de texto de fórmula", "<row r=\"1\"><c r=\"B1\" t=\"str\"><v>9360.2</v></c></row>" + fila2, "",
         "la celda B1 no es la celda numérica anotada"},
        {"una celda anotada con una fórmula", "<row r=\"1\"><c r=\"B1\"><f>A1</f><v>3</v></c></row>" + fila2, "",
         "la celda B1 no es la celda numérica anotada"},
        {"una referencia que no se entiende", "<row r=\"1\"><c r=\"B01\"><v>9</v></c></row>", "",
         "una referencia de celda que no se entiende en la hoja: B01"},
        {"filas cortadas dentro de una celda", "<row r=\"1\"><c r=\"B1\"><v>9360.200000000001</v></c></row><row r=\"2\"><c r=\"A2\"><v>-1",
         "", "la hoja termina dentro de una celda"},
    };
    for (const Caso& c : casos)
        for (const std::size_t paso : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, std::size_t{64}}) {
            SCOPED_TRACE(std::string(c.que) + ", de " + std::to_string(paso) + " bytes");
            const Resultado r = Filtrar(c.filas, paso);
            EXPECT_EQ(r.ok, c.error.empty());
            EXPECT_EQ(r.error, c.error);
            if (c.error.empty()) {
                EXPECT_EQ(r.salida, c.salida);
            }
        }
}

// A workbook of several rows: the amounts hold their decimals, a number written over by a text
// is the text, a date is a date; a row left takes no more cells; a cell noted and then written
// over by the library alone is refused at the close; a sheet without rows closes.
TEST(LibroExacto, ElLibroGuardaLosDecimalesExactos) {
    TempDir t;
    {
        LibroExacto libro(t / "a.xlsx", "Hoja");
        ASSERT_TRUE(libro.ok());
        lxw_format* f = workbook_add_format(libro.libro());
        format_set_num_format(f, "#,##0.00");
        ASSERT_EQ(libro.Numero(0, 1, *db::Currency::parse("9360.20"), f), LXW_NO_ERROR);
        ASSERT_EQ(worksheet_write_string(libro.hoja(), 0, 0, "Total", nullptr), LXW_NO_ERROR);
        ASSERT_EQ(libro.Numero(1, 0, "0.3", 0.1 + 0.2, nullptr), LXW_NO_ERROR);
        ASSERT_EQ(libro.Numero(1, 1, "7", 7, nullptr), LXW_NO_ERROR);
        ASSERT_EQ(worksheet_write_string(libro.hoja(), 1, 1, "siete", nullptr), LXW_NO_ERROR);
        libro.Olvidar(1, 1);
        lxw_format* fecha = workbook_add_format(libro.libro());
        format_set_num_format(fecha, "dd/mm/yyyy");
        lxw_datetime dt{2024, 5, 12, 0, 0, 0};
        ASSERT_EQ(worksheet_write_datetime(libro.hoja(), 2, 0, &dt, fecha), LXW_NO_ERROR);
        for (lxw_row_t r = 3; r < 3000; ++r) ASSERT_EQ(libro.Numero(r, 2, "1234567.1", 1234567.1, f), LXW_NO_ERROR);
        EXPECT_NE(libro.Numero(0, 3, "1", 1, nullptr), LXW_NO_ERROR);   // row 1 was left
        ASSERT_EQ(libro.Cerrar(), "");
    }
    const auto l = sheet::LeerXlsx(t / "a.xlsx");
    ASSERT_EQ(l.hojas.size(), 1u);
    const auto& h = l.hojas[0];
    EXPECT_EQ(h.celda(1, 2).texto.str(), "9360.2");
    EXPECT_EQ(h.celda(1, 2).tipo, sheet::Celda::Tipo::Numero);
    EXPECT_EQ(h.celda(1, 1).texto.str(), "Total");
    EXPECT_EQ(h.celda(2, 1).texto.str(), "0.3");
    EXPECT_EQ(h.celda(2, 2).texto.str(), "siete");
    EXPECT_EQ(h.celda(3, 1).tipo, sheet::Celda::Tipo::Fecha);
    for (int r = 4; r <= 3000; ++r) ASSERT_EQ(h.celda(r, 3).texto.str(), "1234567.1") << r;

    {
        LibroExacto libro(t / "b.xlsx", nullptr);
        ASSERT_TRUE(libro.ok());
        ASSERT_EQ(libro.Numero(0, 0, "9360.2", 9360.2, nullptr), LXW_NO_ERROR);
        ASSERT_EQ(worksheet_write_string(libro.hoja(), 0, 0, "sin olvidar", nullptr), LXW_NO_ERROR);
        EXPECT_EQ(libro.Cerrar(), "la celda A1 no es la celda numérica anotada");
    }
    {
        LibroExacto libro(t / "c.xlsx", nullptr);
        ASSERT_TRUE(libro.ok());
        EXPECT_EQ(libro.Cerrar(), "");
    }
    EXPECT_TRUE(sheet::LeerXlsx(t / "c.xlsx").hojas.at(0).filas.empty());
}

// A library that closes the stream of the rows without rewinding it to read them back (and
// assembles the sheet from another file) leaves a sheet without them: the export fails, whatever
// the library answers.
TEST(LibroExacto, UnaHojaCuyasFilasNoSeLeyeronDeNuevoNoSeDaPorEscrita) {
    TempDir t;
    LibroExacto libro(t / "d.xlsx", nullptr);
    ASSERT_TRUE(libro.ok());
    for (lxw_row_t r = 0; r < 3; ++r) ASSERT_EQ(libro.Numero(r, 0, "9360.2", 9360.2, nullptr), LXW_NO_ERROR);
    lxw_worksheet* h = libro.hoja();
    ASSERT_EQ(std::fclose(h->file), 0);
    h->file = h->optimize_tmpfile = std::tmpfile();
    ASSERT_NE(h->file, nullptr);
    EXPECT_EQ(libro.Cerrar(), "falta la celda numérica A3 en la hoja");
}

// A cell the library refuses (a text longer than a cell holds) fails the export, however many
// rows come after it, and leaves no file.
// A text longer than a cell holds fails the export with a Spanish message that names the cell
// and why, and nothing of the library's own reaches the error output.
TEST(LibroExacto, UnaCeldaRechazadaHaceFallarLaExportacion) {
    TempDir t;
    report::Documento doc;
    for (const std::string& texto : {std::string("inicio"), std::string(40000, 'x'), std::string("fin")}) {
        report::CeldaHoja c;
        c.texto = texto;
        doc.filas.push_back({c});
    }
    testing::internal::CaptureStderr();
    try {
        report::ExportarXlsx(doc, t / "largo.xlsx");
        ADD_FAILURE() << "exported";
    } catch (const report::ErrorReporte& e) {
        EXPECT_EQ(std::string(e.what()), "No se puede escribir el archivo " + (t / "largo.xlsx").string() +
                                             ": la celda A2 tiene un texto de 40000 caracteres; una celda admite 32.767");
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(std::filesystem::exists(t / "largo.xlsx"));
}

// An export that fails after many rows is dropped as it stands: the workbook is never packed
// into memory to be thrown away, and none of the library's temporary files stays.
TEST(LibroExacto, UnaExportacionFallidaSeDescartaSinArmarElLibro) {
    TempDir t, sistema;
    std::optional<TemporalDelSistema> temporal(std::in_place, sistema.path());
    report::Documento doc;
    for (int i = 0; i < 20000; ++i) {
        report::FilaHoja f;
        for (int k = 0; k < 4; ++k) {
            report::CeldaHoja c;
            c.x = 20.0 * k;
            c.texto = "fila " + std::to_string(i) + " columna " + std::to_string(k);
            f.push_back(c);
        }
        doc.filas.push_back(std::move(f));
    }
    report::CeldaHoja largo;
    largo.texto = std::string(40000, 'x');
    doc.filas.push_back({largo});
    const auto antes = files::UsoDeArchivosEnMemoria();
    EXPECT_THROW(report::ExportarXlsx(doc, t / "largo.xlsx"), report::ErrorReporte);
    EXPECT_EQ(files::UsoDeArchivosEnMemoria().total - antes.total, 0u) << "the failed workbook was packed into memory";
    EXPECT_FALSE(std::filesystem::exists(t / "largo.xlsx"));
    temporal.reset();
    EXPECT_TRUE(std::filesystem::is_empty(sistema.path()));

    // The same rows without the long cell are a workbook of their size, which the figures count.
    doc.filas.pop_back();
    report::ExportarXlsx(doc, t / "entero.xlsx");
    EXPECT_EQ(files::UsoDeArchivosEnMemoria().total - antes.total, std::filesystem::file_size(t / "entero.xlsx"));
    EXPECT_GE(files::UsoDeArchivosEnMemoria().mayor, std::filesystem::file_size(t / "entero.xlsx"));
}

// A supplier's name holding a byte that is no UTF-8, as a register prints it: the workbook
// carries the replacement character the page shows, and every part of it reads as XML to its end.
// A sheet the library wrote with the raw byte is refused by the read-back, the older file kept.
TEST(LibroExacto, UnTextoConUnByteQueNoEsUtf8) {
    TempDir t;
    report::Documento doc;
    const auto fila = [](std::vector<std::string> textos) {
        report::FilaHoja f;
        double x = 0;
        for (auto& texto : textos) {
            report::CeldaHoja c;
            c.x = x;
            x += 30;
            c.texto = std::move(texto);
            f.push_back(std::move(c));
        }
        return f;
    };
    doc.filas = {fila({"RUC", "Apellidos y nombres, denominación o razón social"}), fila({"20131312955", "Proveedor \xff S.A."}),
                 fila({"20100000009", "Proveedor del Sur S.A."}), fila({"20100000010", "Cortado \xc3"})};
    // Rows enough that the sheet is read back in many pieces, its characters of two and three
    // bytes split between them.
    for (int i = 0; i < 5000; ++i) doc.filas.push_back(fila({std::to_string(i), "Compañía Ñandú € S.A.C."}));
    const auto archivo = report::ExportarXlsx(doc, t / "registro.xlsx");
    zip::Lectura z(archivo);
    ASSERT_TRUE(z.ok());
    for (const std::string& parte : z.Nombres()) {
        if (!parte.ends_with(".xml") && !parte.ends_with(".rels")) continue;
        std::string xml;
        ASSERT_TRUE(z.Leer(parte, 1 << 24, xml)) << parte;
        QXmlStreamReader r(QByteArray::fromStdString(xml));
        while (!r.atEnd()) r.readNext();
        EXPECT_FALSE(r.hasError()) << parte << ": " << r.errorString().toStdString();
    }
    const auto libro = sheet::LeerXlsx(archivo);
    ASSERT_EQ(libro.hojas.size(), 1u);
    const auto& h = libro.hojas[0];
    EXPECT_EQ(h.celda(2, 2).texto.str(), "Proveedor \xEF\xBF\xBD S.A.");
    EXPECT_EQ(h.celda(3, 2).texto.str(), "Proveedor del Sur S.A.");
    EXPECT_EQ(h.celda(4, 2).texto.str(), "Cortado \xEF\xBF\xBD");
    EXPECT_EQ(h.celda(5004, 2).texto.str(), "Compañía Ñandú € S.A.C.");

    // The read-back: the same byte put into the sheet straight through the library, and the
    // characters XML forbids although they are UTF-8 (U+FFFE, U+FFFF; the library writes a control
    // character as its escape).
    const auto viejo = t / "viejo.xlsx";
    files::EscribirArchivo(viejo, "viejo");
    for (const char* texto : {"Proveedor \xff S.A.", "Proveedor \xEF\xBF\xBE S.A.", "Proveedor \xEF\xBF\xBF S.A."}) {
        SCOPED_TRACE(texto);
        LibroExacto crudo(viejo, nullptr);
        ASSERT_TRUE(crudo.ok());
        ASSERT_EQ(worksheet_write_string(crudo.hoja(), 0, 0, texto, nullptr), LXW_NO_ERROR);
        ASSERT_EQ(crudo.Numero(1, 0, "9360.2", 9360.2, nullptr), LXW_NO_ERROR);
        EXPECT_EQ(crudo.Cerrar(), "la parte xl/worksheets/sheet1.xml del libro no es un XML bien formado; ninguna hoja de "
                                  "cálculo la leería entera");
        EXPECT_EQ(files::LeerArchivo(viejo), "viejo");
    }
    std::vector<std::string> enCarpeta;
    for (const auto& f : std::filesystem::directory_iterator(t.path())) enCarpeta.push_back(f.path().filename().string());
    std::sort(enCarpeta.begin(), enCarpeta.end());
    EXPECT_EQ(enCarpeta, (std::vector<std::string>{"registro.xlsx", "viejo.xlsx"}));
}

// The library's texts in Spanish: the errors of files and of the compressed workbook with the
// system's cause, the others by themselves; the cell by its name.
TEST(LibroExacto, LosErroresDeLaBibliotecaEnEspanol) {
    EXPECT_EQ(report::TextoErrorLibro(LXW_ERROR_ZIP_FILE_OPERATION, ENOSPC),
              "no se pudo escribir el archivo comprimido del libro: el disco está lleno");
    EXPECT_EQ(report::TextoErrorLibro(LXW_ERROR_CREATING_TMPFILE, EACCES),
              "no se pudo crear un archivo temporal del libro: no tiene permiso para escribir en la carpeta");
    EXPECT_EQ(report::TextoErrorLibro(LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED, ENOSPC),
              "un texto pasa de 32.767 caracteres, el límite de una celda");
    for (int e = LXW_NO_ERROR; e < LXW_MAX_ERRNO; ++e) {
        const std::string t = report::TextoErrorLibro(static_cast<lxw_error>(e));
        EXPECT_NE(t, lxw_strerror(static_cast<lxw_error>(e))) << e;
        EXPECT_EQ(t.find("error de la biblioteca de libros número"), std::string::npos) << e;
    }
    EXPECT_EQ(report::NombreCelda(11, 1), "B12");
}

// Nothing is beside the workbook until its content is complete (an export killed half way leaves
// nothing there); the library's temporary files (the rows of the sheet among them) go into the
// system's temporary folder and none of them is left.
TEST(LibroExacto, NadaJuntoAlLibroHastaQueEstaCompleto) {
    TempDir t, sistema;
    std::optional<TemporalDelSistema> temporal(std::in_place, sistema.path());
    auto enCarpeta = [](const std::filesystem::path& c) {
        std::vector<std::string> v;
        for (const auto& f : std::filesystem::directory_iterator(c)) v.push_back(f.path().filename().string());
        return v;
    };
    {
        LibroExacto libro(t / "libro.xlsx", nullptr);
        ASSERT_TRUE(libro.ok());
        for (lxw_row_t r = 0; r < 100; ++r) ASSERT_EQ(libro.Numero(r, 0, "9360.2", 9360.2, nullptr), LXW_NO_ERROR);
        int enElSistema = 0;
        for (const auto& f : std::filesystem::directory_iterator("/proc/self/fd")) {
            std::error_code ec;
            const std::string destino = std::filesystem::read_symlink(f.path(), ec).string();
            if (!ec && destino.starts_with(sistema.path().string() + "/")) ++enElSistema;
        }
        EXPECT_GE(enElSistema, 1);
        EXPECT_TRUE(enCarpeta(t.path()).empty());
        EXPECT_EQ(libro.Cerrar(), "");
    }
    temporal.reset();
    EXPECT_EQ(enCarpeta(t.path()), std::vector<std::string>{"libro.xlsx"});
    EXPECT_TRUE(enCarpeta(sistema.path()).empty());
    EXPECT_EQ(sheet::LeerXlsx(t / "libro.xlsx").hojas.at(0).celda(100, 1).texto.str(), "9360.2");
}

} // namespace
} // namespace vorlan::test
