// The workbook reader on hostile parts. The input is the sheet's XML, optionally followed by a
// NUL and the shared strings' XML, another NUL and the styles' XML; they go into an archive with
// a fixed workbook part. An input that starts like an archive ("PK") is read as the whole file.
// Only the reader's error may come out, and what it reads stays within its bound of memory.
#include <zip.h>

#include <cstdlib>

#include "fuzz.h"
#include "sheet/sheet.h"

namespace {

vorlan::fuzz::Carpeta carpeta;

void armar(const std::filesystem::path& p, std::string_view entrada) {
    std::vector<std::pair<std::string, std::string>> partes = {
        {"xl/workbook.xml", "<workbook xmlns:r=\"r\"><workbookPr date1904=\"0\"/><sheets>"
                            "<sheet name=\"H\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"}};
    const char* const nombres[] = {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/styles.xml"};
    for (const char* nombre : nombres) {
        const auto fin = entrada.find('\0');
        partes.push_back({nombre, std::string(entrada.substr(0, fin))});
        if (fin == std::string_view::npos) break;
        entrada.remove_prefix(fin + 1);
    }
    int err = 0;
    zip_t* z = zip_open(p.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) std::abort();
    for (const auto& [nombre, xml] : partes) {
        zip_source_t* s = zip_source_buffer(z, xml.data(), xml.size(), 0);
        if (!s || zip_file_add(z, nombre.c_str(), s, 0) < 0) std::abort();
    }
    if (zip_close(z) != 0) std::abort();
}

} // namespace

namespace vorlan::fuzz {
std::vector<std::string> Semillas() {
    using namespace std::string_literals;
    return {
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><v>1.5E3</v></c></row>"
        "<row r=\"2\"><c r=\"A2\" s=\"1\"><v>45000.5</v></c><c r=\"C2\" t=\"b\"><v>1</v></c></row>"s +
            '\0' + "<si><t>Cuenta</t></si><si><r><t>a</t></r><rPh><t>x</t></rPh></si>"s + '\0' +
            "<numFmts><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\"/></numFmts>"
            "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/></cellXfs>"s,
        "<row><c t=\"inlineStr\"><is><t>texto</t></is></c><c t=\"str\"><f>A1</f><v>x</v></c></row>"
        "<row r=\"1048576\"><c r=\"XFD1048576\" t=\"d\"><v>2024-03-15</v></c></row>",
    };
}
} // namespace vorlan::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
    using namespace vorlan;
    const auto entrada = fuzz::Vista(datos, tamano);
    const auto archivo = carpeta.vacia() / "l.xlsx";
    if (entrada.starts_with("PK")) fuzz::Escribir(archivo, entrada);
    else armar(archivo, entrada);
    std::error_code ec;
    const auto enDisco = std::filesystem::file_size(archivo, ec);
    try {
        const sheet::Libro l = sheet::LeerXlsx(archivo, sheet::Limites{.bytesParte = 4u << 20, .bytesHoja = 4u << 20});
        // Rows and cells held, never padding: a few times what the parts unpack to at most.
        if (!entrada.starts_with("PK") && sheet::Memoria(l) > 64 * (tamano + 1024) + (1u << 16)) std::abort();
        (void)enDisco;
    } catch (const sheet::ErrorHoja&) {
    }
    return 0;
}
