#pragma once
// The outputs of a laid-out report: painting its pages (preview, printer, PDF and images all
// paint the same pages), the spreadsheet, the plain text file, the export prompt and the
// printers of the system.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "db/currency.h"
#include "report/reporte.h"

class QPainter;
class QPrinter;
class QImage;
class QRectF;

namespace vorlan::report {

// Paints page `indice` (0-based) filling the painter's device, which has the page's proportions.
void PintarPagina(QPainter& p, const Documento& doc, int indice);
// Paints page `indice` into `area` (painter coordinates, with the page's proportions).
void PintarPagina(QPainter& p, const Documento& doc, int indice, const QRectF& area);
// The same with the page total given: 0 while it is not known yet (a layout still under way),
// and "Página n de " then shows no count rather than a wrong one.
void PintarPagina(QPainter& p, const Documento& doc, int indice, const QRectF& area, int totalPaginas);

// A page as an image at the given resolution (dots per inch).
QImage ImagenPagina(const Documento& doc, int indice, int dpi = 100);

// A printer of the system.
struct Impresora {
    std::string driver;
    std::string dispositivo;
    std::string puerto;
};

// The printers installed, in the system's order, and the default one (empty device name when
// there is none). Tests may replace the source.
std::vector<Impresora> ImpresorasInstaladas();
Impresora ImpresoraPredeterminada();
struct FuenteImpresoras {
    std::function<std::vector<Impresora>()> lista;
    std::function<Impresora()> predeterminada;
    // Makes the device that prints on a printer; the default makes a QPrinter for it.
    std::function<std::unique_ptr<QPrinter>(const Impresora&)> dispositivo;
};
// Installs a source (an empty member keeps the system's); FuenteImpresoras{} restores it all.
void FijarFuenteImpresoras(FuenteImpresoras fuente);

struct OpcionesImpresion {
    int copias = 1;
    bool intercalar = false;
    int desde = 0, hasta = 0;   // 1-based, inclusive; 0: from the first or to the last page
};

// Prints on a printer. No printer, a printer that cannot print or a range without pages is an
// ErrorReporte; the copies are printed here, so every printer and the PDF writer honour them.
void Imprimir(const Documento& doc, const Impresora& impresora, const OpcionesImpresion& o);
// Paints the pages on a printer set up by the caller (used by Imprimir and the preview).
void ImprimirEn(QPrinter& printer, const Documento& doc, const OpcionesImpresion& o);

// File outputs; ErrorReporte(errores::Archivo) when the file cannot be written.
void ExportarPdf(const Documento& doc, const std::filesystem::path& archivo);
// The rows of the report as an .xlsx workbook, numbers as numbers holding the decimals printed
// (the printed text without its grouping: 9,360.20 as 9360.2; LibroExacto). A name ending in
// ".xls" (any case) is written as ".xlsx"; returns the file written.
std::filesystem::path ExportarXlsx(const Documento& doc, const std::filesystem::path& archivo);

// The text records (or, for a definition without a text layout, the printed rows laid out in
// columns) in Windows-1252, every line ending in CR LF, written whole or not at all (an older
// file stays as it was when the write fails). Returns how many characters had no equivalent in
// the charset and were written as "?".
std::int64_t ExportarTexto(const Documento& doc, const std::filesystem::path& archivo);
// The information box that tells the user how many characters were written as "?"; nothing
// when there were none.
void AvisarSinEquivalente(std::int64_t cantidad, const std::filesystem::path& archivo);
// Creates an empty file (an existing one is emptied).
void CrearArchivoVacio(const std::filesystem::path& archivo);

enum class FormatoExportacion { Pdf, Xlsx, Texto };
// Writes the export in the format; returns the file written.
std::filesystem::path Exportar(const Documento& doc, FormatoExportacion formato, const std::filesystem::path& archivo);

// The export prompt: asks through the message service for the format and the file (the
// filter picks the format, the extension too); writes the export and returns the file, or
// nullopt when the user cancels.
std::optional<std::filesystem::path> ExportarConDialogo(const Documento& doc, const std::filesystem::path& carpeta);

// Opens a file in the desktop's application for its kind. Tests may replace the opener.
void AbrirEnAplicacion(const std::filesystem::path& archivo);
void FijarAbridor(std::function<void(const std::filesystem::path&)> abridor);

} // namespace vorlan::report
