/*
 * Turns a laid-out document into output: painted pages for images, printers and PDF files, a
 * workbook, or a text file. Pages go through one painting function that scales millimetres to the
 * painter's area, and a PDF is a print job whose target is a file. The workbook is built from the
 * document's rows and not its pages, while the text file takes the records and falls back on the
 * rows. File errors reach the caller as ErrorReporte. Two function-local statics hold replaceable
 * hooks, one for printers and one for opening files; while they are unset, Qt does the work.
 */
#include "report/salida.h"

#include <QDesktopServices>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QUrl>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <xlsxwriter.h>

#include "db/currency.h"
#include "report/libro.h"
#include "files/escritura.h"
#include "files/windows1252.h"
#include "db/text.h"
#include "ui/messages.h"

namespace vorlan::report {

using db::Value;

namespace {

// Returned by reference so that FijarFuenteImpresoras can replace it. Each function in it is
// tested before use, so a source may supply some and leave the rest to Qt.
FuenteImpresoras& fuente() {
    static FuenteImpresoras f;
    return f;
}

// Empty until FijarAbridor sets it; AbrirEnAplicacion then calls it in place of the desktop.
std::function<void(const std::filesystem::path&)>& abridor() {
    static std::function<void(const std::filesystem::path&)> a;
    return a;
}

[[noreturn]] void fallaArchivo(const std::filesystem::path& a, const std::string& por) {
    throw ErrorReporte(errores::Archivo, "No se puede escribir el archivo " + a.string() + (por.empty() ? "" : ": " + por));
}

// Turns the file layer's exception into ErrorReporte, so that callers have one error type to
// catch.
void escribir(const std::filesystem::path& archivo, std::string_view bytes) {
    try {
        files::EscribirArchivo(archivo, bytes);
    } catch (const files::ErrorArchivo& e) {
        throw ErrorReporte(errores::Archivo, e.what());
    }
}

// The values are positional: they must stay in the order of Impresora's members.
Impresora desdeQt(const QPrinterInfo& i) {
    return {i.makeAndModel().toStdString(), i.printerName().toStdString(), i.location().toStdString()};
}

// The size is given upright, shorter side first, and the orientation apart: a page of 297 x 210
// becomes 210 x 297 with Landscape. Passing the wide size together with Landscape would turn the
// page twice. The margins are zero because the items are placed from the paper's corner.
QPageLayout disposicion(const Documento& doc) {
    const bool horizontal = doc.anchoPagina > doc.altoPagina;
    QPageSize tamano(QSizeF(std::min(doc.anchoPagina, doc.altoPagina), std::max(doc.anchoPagina, doc.altoPagina)),
                     QPageSize::Millimeter);
    return QPageLayout(tamano, horizontal ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

QString qs(const std::string& s) { return QString::fromStdString(s); }

} // namespace

void PintarPagina(QPainter& p, const Documento& doc, int indice) { PintarPagina(p, doc, indice, QRectF(p.viewport())); }

// Takes the pages present as the page total, which is right only for a finished document; for a
// partial one use the overload that is given the total.
void PintarPagina(QPainter& p, const Documento& doc, int indice, const QRectF& area) {
    PintarPagina(p, doc, indice, area, static_cast<int>(doc.paginas.size()));
}

// Paints one page stretched over `area`, which need not start at the origin. An index out of range
// throws std::out_of_range from at(), before the painter's state is touched. A total of 0 or less
// leaves the page count blank.
void PintarPagina(QPainter& p, const Documento& doc, int indice, const QRectF& area, int totalPaginas) {
    const Pagina& pagina = doc.paginas.at(static_cast<std::size_t>(indice));
    const double ex = area.width() / doc.anchoPagina;   // painter units per millimetre
    const double ey = area.height() / doc.altoPagina;
    // The resolution the area amounts to, whatever the device says: 210 mm over 2100 units give ex
    // = 10 and a dpi of 254.
    const double dpi = ex * 25.4;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const QString total = totalPaginas > 0 ? QString::number(totalPaginas) : QString();
    for (const auto& t : pagina.trazos) {
        QRectF r(area.left() + t.x * ex, area.top() + t.y * ey, t.ancho * ex, t.alto * ey);
        switch (t.tipo) {
        case Trazo::Tipo::Linea:
            // Lines are 0.2 mm thick but at least one unit, so that they still show in a small
            // preview.
            p.setPen(QPen(Qt::black, std::max(1.0, 0.2 * ex)));
            // Only the top edge is drawn: a line is horizontal and its `alto` has no effect.
            p.drawLine(QPointF(r.left(), r.top()), QPointF(r.right(), r.top()));
            break;
        case Trazo::Tipo::Barra:
            p.fillRect(r, QColor(70, 110, 160));
            break;
        case Trazo::Tipo::Texto: {
            QFont f(qs(doc.fuente));
            // Sized in pixels and not in points, so that the text scales with the area and not
            // with the device's own resolution. At 254 dpi, 8 points give 8 * 254 / 72 = 28.2, so
            // 28 pixels. The floor of 1 is there because Qt refuses a pixel size of 0.
            f.setPixelSize(std::max(1, static_cast<int>(std::lround(t.puntos * dpi / 72.0))));
            f.setBold(t.negrita);
            p.setFont(f);
            // QColor made from a QRgb ignores the alpha byte, so a plain 0xRRGGBB paints opaque.
            p.setPen(QColor(static_cast<QRgb>(t.color)));
            // One item is one line here: wrapping has to be done by the layout, as nothing is
            // broken at this point.
            int al = Qt::AlignVCenter | Qt::TextSingleLine;
            al |= t.alinear == Alineacion::Derecha ? Qt::AlignRight : (t.alinear == Alineacion::Centro ? Qt::AlignHCenter : Qt::AlignLeft);
            QString texto = qs(t.texto);
            // Added before drawing, so that centring and right alignment count the digits too.
            if (t.totalPaginas) texto += total;
            p.drawText(r, al, texto);
            break;
        }
        }
    }
    p.restore();
}

QImage ImagenPagina(const Documento& doc, int indice, int dpi) {
    // An A4 page at 96 dpi gives 210 / 25.4 * 96 = 793.7 and 1122.5, rounded to 794 x 1123 pixels.
    QImage img(static_cast<int>(std::lround(doc.anchoPagina / 25.4 * dpi)), static_cast<int>(std::lround(doc.altoPagina / 25.4 * dpi)),
               QImage::Format_RGB32);
    // Qt keeps the resolution per metre: 96 dpi is 96 / 0.0254, about 3780.
    img.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
    img.setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
    // A new QImage holds undefined pixels, and the page painter draws no background of its own.
    img.fill(Qt::white);
    QPainter p(&img);
    PintarPagina(p, doc, indice);
    return img;
}

std::vector<Impresora> ImpresorasInstaladas() {
    if (fuente().lista) return fuente().lista();
    std::vector<Impresora> r;
    for (const auto& i : QPrinterInfo::availablePrinters()) r.push_back(desdeQt(i));
    return r;
}

Impresora ImpresoraPredeterminada() {
    if (fuente().predeterminada) return fuente().predeterminada();
    QPrinterInfo i = QPrinterInfo::defaultPrinter();
    // With no default printer the result has an empty `dispositivo`, which Imprimir reports as no
    // printer installed.
    if (i.isNull()) return {};
    return desdeQt(i);
}

// Replaces the whole source, not just the functions that are set; a default-constructed one brings
// back Qt's printers.
void FijarFuenteImpresoras(FuenteImpresoras f) { fuente() = std::move(f); }

// Paints the pages asked for on a printer that is already set up, be it a device or a PDF file.
// The page layout must be set before the painter begins, since the first page is opened with it.
void ImprimirEn(QPrinter& printer, const Documento& doc, const OpcionesImpresion& o) {
    // Puts the origin at the paper's corner and not at that of the printable area, as the items'
    // positions expect.
    printer.setFullPage(true);
    printer.setPageLayout(disposicion(doc));
    printer.setCopyCount(1);   // the copies are painted here
    std::vector<int> paginas = SecuenciaImpresion(static_cast<int>(doc.paginas.size()), o.copias, o.intercalar, o.desde, o.hasta);
    // Checked before begin(), so that an empty range starts no print job.
    if (paginas.empty()) throw ErrorReporte(errores::Impresora, "No hay páginas que imprimir en el intervalo pedido.");
    QPainter p;
    if (!p.begin(&printer)) throw ErrorReporte(errores::Impresora, "No se puede imprimir en " + printer.printerName().toStdString() + printer.outputFileName().toStdString());
    for (std::size_t i = 0; i < paginas.size(); ++i) {
        // begin() has already opened the first page; asking for a new one at i = 0 would put a
        // blank sheet in front.
        if (i && !printer.newPage()) throw ErrorReporte(errores::Impresora, "La impresora no acepta una página más.");
        // Viewport and window are both the full sheet in device pixels, so one painter unit is one
        // pixel. PintarPagina takes its area from this viewport.
        p.setViewport(printer.pageLayout().fullRectPixels(printer.resolution()));
        p.setWindow(p.viewport());
        PintarPagina(p, doc, paginas[i]);
    }
    // Ended explicitly, as the painter's destructor could not report a failure.
    if (!p.end()) throw ErrorReporte(errores::Impresora, "La impresión no terminó.");
}

// Finds the printer, from the replaced source if it has a `dispositivo` function and otherwise
// from Qt by name, and leaves the painting to ImprimirEn.
void Imprimir(const Documento& doc, const Impresora& impresora, const OpcionesImpresion& o) {
    if (impresora.dispositivo.empty()) throw ErrorReporte(errores::Impresora, "No hay una impresora instalada.");
    std::unique_ptr<QPrinter> printer;
    if (fuente().dispositivo) {
        printer = fuente().dispositivo(impresora);
    } else {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setPrinterName(qs(impresora.dispositivo));
        if (!printer->isValid()) throw ErrorReporte(errores::Impresora, "La impresora " + impresora.dispositivo + " no está disponible.");
    }
    // Catches a replaced source that returns no printer; make_unique never gives null.
    if (!printer) throw ErrorReporte(errores::Impresora, "La impresora " + impresora.dispositivo + " no está disponible.");
    ImprimirEn(*printer, doc, o);
}

void ExportarPdf(const Documento& doc, const std::filesystem::path& archivo) {
    // Printed into memory and written into place when complete: the PDF writer never meets a
    // full disk (it would take it for a printer that refuses a page), and a failed export keeps
    // an older file of that name.
    std::optional<files::ArchivoEnMemoria> pdf;
    // The optional lets the object be built inside the try and still be alive for the printing and
    // the checks after it.
    try {
        pdf.emplace(archivo);
    } catch (const files::ErrorArchivo& e) {
        throw ErrorReporte(errores::Archivo, e.what());
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(qs(pdf->Ruta().string()));
    printer.setCreator(QStringLiteral("Vorlan II"));
    printer.setDocName(qs(doc.titulo));
    ImprimirEn(printer, doc, {});
    // The PDF writer does not report a failed write: a complete file ends with its trailer.
    if (pdf->Tamano() == 0) fallaArchivo(archivo, "el archivo quedó vacío");
    // Only the tail is searched, since the marker elsewhere in the file would not prove that the
    // end was written.
    if (pdf->Final(32).find("%%EOF") == std::string::npos) fallaArchivo(archivo, "el archivo quedó incompleto");
    try {
        // Last on purpose: whatever throws before this point leaves the target as it was.
        pdf->Guardar();
    } catch (const files::ErrorArchivo& e) {
        throw ErrorReporte(errores::Archivo, e.what());
    }
}

namespace {

// The decimal the report prints for a number: its printed text without the grouping; the value
// itself should the text be no number.
std::string DecimalImpreso(const Value& v, const std::string& formato) {
    std::string t = FormatearValor(v, formato);
    // Commas are taken as grouping and the point as the decimal sign: "1,234.50" becomes "1234.50"
    // and can then be parsed.
    t.erase(std::remove(t.begin(), t.end(), ','), t.end());
    if (const auto c = db::Currency::parse(t)) return DecimalesEnFilas::Decimal(*c);
    if (v.kind() == Value::Kind::Currency) return DecimalesEnFilas::Decimal(v.toCurrency());
    if (v.kind() == Value::Kind::Integer) return std::to_string(v.toInt());
    return DecimalesEnFilas::Decimal(v.toDouble());
}

} // namespace

// The characters a spreadsheet cell holds at most.
constexpr std::size_t kMaximoCelda = 32767;

// Returns the path really written, which differs from the one asked for when that ends in .xls (in
// any case of letters): the content is always the newer format. Any other extension is kept.
std::filesystem::path ExportarXlsx(const Documento& doc, const std::filesystem::path& pedido) {
    std::filesystem::path archivo = pedido;
    if (db::text::equalsNoCase(archivo.extension().string(), ".xls")) archivo.replace_extension(".xlsx");
    // Columns: every distinct left edge of a printed item, left to right.
    std::vector<double> bordes;
    // Edges less than 0.5 mm apart share a column, and the first one met stands for it: 10.0 and
    // 10.3 give one column, 10.0 and 10.6 give two.
    for (const auto& f : doc.filas)
        for (const auto& c : f)
            if (std::none_of(bordes.begin(), bordes.end(), [&](double b) { return std::abs(b - c.x) < 0.5; })) bordes.push_back(c.x);
    std::sort(bordes.begin(), bordes.end());
    // Must use the same 0.5 mm tolerance as the collection above; every cell's edge then finds a
    // column and the final 0 is only a fallback.
    auto columna = [&](double x) {
        for (std::size_t i = 0; i < bordes.size(); ++i)
            if (std::abs(bordes[i] - x) < 0.5) return static_cast<lxw_col_t>(i);
        return static_cast<lxw_col_t>(0);
    };
    // Written into place only when complete and read back: a failed export keeps an older file
    // of that name.
    LibroExacto libro(archivo, nullptr);
    if (!libro.ok()) fallaArchivo(archivo, libro.Cerrar());
    lxw_worksheet* hoja = libro.hoja();
    std::map<std::string, lxw_format*> formatos;
    // One workbook format per distinct pattern, made on first use and shared by its cells. The
    // workbook owns the formats, so the map's pointers are not to be freed.
    auto formato = [&](const std::string& patron) -> lxw_format* {
        auto it = formatos.find(patron);
        if (it != formatos.end()) return it->second;
        lxw_format* f = workbook_add_format(libro.libro());
        std::string excel = patron;
        if (excel.empty()) excel = "#,##0.00";
        else if (excel.find('#') != std::string::npos || excel.find('0') != std::string::npos) {
            // "###,###,##0.00" reads the same in the spreadsheet once the leading run is shortened.
            auto coma = excel.find(',');
            // Keeps what follows the first zero: "###,###,##0.00" leaves ".00" and becomes
            // "#,##0.00". A pattern without a comma or without a zero stays as it is.
            if (coma != std::string::npos && excel.find('0') != std::string::npos) excel = "#,##0" + excel.substr(excel.find('0') + 1);
        } else {
            // With neither # nor 0 it is taken for a date pattern: "DD/MM/YYYY" becomes
            // "dd/mm/yyyy".
            excel = db::text::lower(excel);
        }
        format_set_num_format(f, excel.c_str());
        formatos[patron] = f;
        return f;
    };
    // Each printed row takes one sheet row, even when it has no cells, so the vertical order and
    // gaps are kept.
    lxw_row_t fila = 0;
    lxw_error e = LXW_NO_ERROR;
    std::string fallaCelda;   // the cell refused and why
    for (const auto& f : doc.filas) {
        for (const auto& c : f) {
            const lxw_col_t col = columna(c.x);
            using K = Value::Kind;
            // A `break` in here leaves only the switch; the test of `e` after it ends the row, and
            // the one after the row ends the sheet.
            switch (c.valor.kind()) {
            case K::Currency: case K::Double:
                e = libro.Numero(fila, col, DecimalImpreso(c.valor, c.formato), c.valor.toDouble(), formato(c.formato));
                break;
            case K::Integer:
                // Without a pattern an integer gets no format at all, as the default of formato()
                // would show it with two decimals.
                e = libro.Numero(fila, col, DecimalImpreso(c.valor, c.formato), c.valor.toDouble(),
                                 c.formato.empty() ? nullptr : formato(c.formato));
                break;
            case K::Date: {
                auto d = c.valor.toDate();
                // The empty date leaves its cell empty, as the page shows it.
                if (d.isEmptyDate()) break;
                lxw_datetime dt{d.year(), static_cast<uint8_t>(d.month()), static_cast<uint8_t>(d.day()), 0, 0, 0};
                e = worksheet_write_datetime(hoja, fila, col, &dt, formato(c.formato.empty() ? "DD/MM/YYYY" : c.formato));
                libro.Olvidar(fila, col);
                break;
            }
            default:
                // Everything that is neither number nor date goes in as its printed text; an empty
                // text writes no cell.
                if (!c.texto.empty()) {
                    // The text as the page prints it: a byte that is no UTF-8 is the replacement
                    // character, never a byte the sheet's XML cannot hold.
                    const std::string texto = files::EsUtf8(c.texto) ? c.texto : qs(c.texto).toStdString();
                    // A cell holds at most 32,767 characters: refused here, before the library.
                    const std::size_t largo = db::text::length(texto);
                    if (largo > kMaximoCelda) {
                        fallaCelda = "la celda " + NombreCelda(fila, col) + " tiene un texto de " + std::to_string(largo) +
                                     " caracteres; una celda admite 32.767";
                        // Set by hand so that this refusal leaves by the same way as the library's
                        // own errors. The message is already filled in, so the general one below
                        // does not replace it.
                        e = LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED;
                        break;
                    }
                    e = worksheet_write_string(hoja, fila, col, texto.c_str(), nullptr);
                    libro.Olvidar(fila, col);
                }
            }
            if (e != LXW_NO_ERROR) {
                if (fallaCelda.empty()) fallaCelda = "la celda " + NombreCelda(fila, col) + ": " + TextoErrorLibro(e);
                break;
            }
        }
        if (e != LXW_NO_ERROR) break;
        ++fila;
    }
    if (e != LXW_NO_ERROR) fallaArchivo(archivo, fallaCelda);
    const std::string cierre = libro.Cerrar();
    if (!cierre.empty()) fallaArchivo(archivo, cierre);
    return archivo;
}

namespace {

// The printed rows laid out in columns of 2 mm a character.
std::vector<std::string> renglones(const Documento& doc) {
    // Items are placed in the order the row holds them; the line only grows, and nothing is moved
    // back to fit an earlier column.
    std::vector<std::string> r;
    for (const auto& f : doc.filas) {
        std::string l;
        for (const auto& c : f) {
            std::string t = c.texto;
            // A line break inside an item would split one printed row into two lines of the file.
            for (char& ch : t)
                if (ch == '\r' || ch == '\n') ch = ' ';
            // An item at 30 mm and 40 mm wide starts at column 15 and has 20 columns; a
            // right-aligned text of 6 characters then begins at 15 + 20 - 6 = 29. A text longer
            // than its box starts at the left edge and is not cut.
            const auto inicio = static_cast<std::size_t>(std::lround(c.x / 2.0));
            const auto ancho = static_cast<std::size_t>(std::max(1L, std::lround(c.ancho / 2.0)));
            const std::size_t largo = db::text::length(t);
            std::size_t col = inicio;
            if (c.alinear == Alineacion::Derecha && largo < ancho) col = inicio + ancho - largo;
            else if (c.alinear == Alineacion::Centro && largo < ancho) col = inicio + (ancho - largo) / 2;
            // Counted in characters and not bytes, as an accented letter takes two bytes in UTF-8
            // and would pull later columns to the left.
            const std::size_t actual = db::text::length(l);
            if (actual < col) l += std::string(col - actual, ' ');
            else if (!l.empty()) l += ' ';   // never two items run together
            l += t;
        }
        r.push_back(db::text::rtrim(l));
    }
    return r;
}

} // namespace

// Writes the document's records, or its printed rows laid out in columns when it has rows but no
// records. Returns how many characters had no equivalent in Windows-1252, for the caller to tell
// the user.
std::int64_t ExportarTexto(const Documento& doc, const std::filesystem::path& archivo) {
    const std::vector<std::string> lineas = doc.registros.empty() && !doc.filas.empty() ? renglones(doc) : doc.registros;
    std::string bytes;
    std::int64_t sinEquivalente = 0;
    for (const auto& l : lineas) {
        // Appends the converted line to `bytes` and returns the characters it could not convert.
        sinEquivalente += files::AgregarWindows1252(bytes, l);
        bytes += "\r\n";
    }
    // Written in one go after all lines are converted. The last line ends in CR LF too, and a
    // document with neither records nor rows gives an empty file.
    escribir(archivo, bytes);
    return sinEquivalente;
}

namespace {

std::string TextoSinEquivalente(std::int64_t cantidad) {
    return std::to_string(cantidad) + (cantidad == 1 ? " carácter no tiene equivalente" : " caracteres no tienen equivalente") +
           " en el juego de caracteres Windows-1252 y se escribi" + (cantidad == 1 ? "ó" : "eron") + " como \"?\"";
}

} // namespace

// Silent when nothing was lost, so callers can pass the count without testing it.
void AvisarSinEquivalente(std::int64_t cantidad, const std::filesystem::path& archivo) {
    if (cantidad <= 0) return;
    ui::showMessage(TextoSinEquivalente(cantidad) + " en el archivo " + archivo.string() + ".", "Exportar",
                    ui::Icon::Information);
}

void CrearArchivoVacio(const std::filesystem::path& archivo) { escribir(archivo, {}); }

// Use the returned path and not `archivo`: a workbook asked for as .xls is written as .xlsx. The
// text format may also show a message about replaced characters.
std::filesystem::path Exportar(const Documento& doc, FormatoExportacion formato, const std::filesystem::path& archivo) {
    switch (formato) {
    case FormatoExportacion::Pdf: ExportarPdf(doc, archivo); return archivo;
    case FormatoExportacion::Xlsx: return ExportarXlsx(doc, archivo);
    case FormatoExportacion::Texto: AvisarSinEquivalente(ExportarTexto(doc, archivo), archivo); return archivo;
    }
    // Reached only by a value that no case names; nothing has been written then.
    return archivo;
}

// Asks for a file, exports in the format its extension names and tells the user where it went.
// Returns the path written, or nothing when the user cancels; export errors pass through to the
// caller.
std::optional<std::filesystem::path> ExportarConDialogo(const Documento& doc, const std::filesystem::path& carpeta) {
    ui::FileChoice c;
    c.title = "Exportar";
    // The choice starts in the folder of the last export, or the one its caller names.
    const std::filesystem::path ultima = ui::UltimaCarpeta(c.title);
    c.startFolder = !ultima.empty() ? ultima : carpeta;
    c.filter = "Documento PDF (*.pdf);;Libro de Excel (*.xlsx);;Texto (*.txt)";
    c.save = true;
    auto elegido = ui::messages().choose(c);
    if (!elegido) return std::nullopt;
    // Done before the export, so the folder is remembered even if writing fails.
    ui::RecordarCarpeta(c.title, *elegido, false);
    std::filesystem::path archivo = *elegido;
    // The format follows from the typed extension, not from the filter picked in the dialog.
    const std::string ext = db::text::lower(archivo.extension().string());
    FormatoExportacion formato;
    if (ext == ".pdf") formato = FormatoExportacion::Pdf;
    else if (ext == ".xlsx" || ext == ".xls") formato = FormatoExportacion::Xlsx;
    else if (ext == ".txt") formato = FormatoExportacion::Texto;
    else {
        // Appended and not replaced, so a dot in the name survives: "ventas.norte" becomes
        // "ventas.norte.pdf".
        archivo += ".pdf";
        formato = FormatoExportacion::Pdf;
    }
    std::filesystem::path escrito = archivo;
    std::int64_t sinEquivalente = 0;
    // Calls the exporters directly and not through Exportar, whose text branch shows its own
    // message; here the count joins the single closing one.
    switch (formato) {
    case FormatoExportacion::Pdf: ExportarPdf(doc, archivo); break;
    case FormatoExportacion::Xlsx: escrito = ExportarXlsx(doc, archivo); break;
    case FormatoExportacion::Texto: sinEquivalente = ExportarTexto(doc, archivo); break;
    }
    // The user is told where the file went, by its full name.
    std::error_code ec;
    // The error_code form does not throw for a path it cannot resolve: the file is already
    // written, so the path as given is shown instead.
    std::filesystem::path completo = std::filesystem::absolute(escrito, ec);
    if (ec) completo = escrito;
    std::string texto = "El archivo se grabó en:\n" + completo.lexically_normal().string();
    if (sinEquivalente > 0) texto += "\n" + TextoSinEquivalente(sinEquivalente) + ".";
    ui::showMessage(texto, "Exportar", ui::Icon::Information);
    return escrito;
}

void AbrirEnAplicacion(const std::filesystem::path& archivo) {
    if (abridor()) {
        abridor()(archivo);
        return;
    }
    // A false result means that the desktop could not take the request; it says nothing about
    // whether the application then reads the file.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(archivo.string()))))
        throw ErrorReporte(errores::Archivo, "No hay una aplicación que abra " + archivo.string());
}

// An empty function brings back opening through the desktop.
void FijarAbridor(std::function<void(const std::filesystem::path&)> a) { abridor() = std::move(a); }

} // namespace vorlan::report
