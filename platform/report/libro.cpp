#include "report/libro.h"

#include <QXmlStreamReader>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <vector>
#include <zlib.h>

#include "files/escritura.h"
#include "files/windows1252.h"
#include "zip/zip.h"

namespace vorlan::report {

std::string TextoErrorLibro(lxw_error error, int sistema) {
    std::string t;
    bool deArchivo = false;
    switch (error) {
    case LXW_NO_ERROR: return "sin error";
    case LXW_ERROR_MEMORY_MALLOC_FAILED: return "no hay memoria suficiente para el libro";
    case LXW_ERROR_CREATING_XLSX_FILE: t = "no se pudo crear el archivo del libro"; deArchivo = true; break;
    case LXW_ERROR_CREATING_TMPFILE: t = "no se pudo crear un archivo temporal del libro"; deArchivo = true; break;
    case LXW_ERROR_READING_TMPFILE: t = "no se pudo leer un archivo temporal del libro"; deArchivo = true; break;
    case LXW_ERROR_ZIP_FILE_OPERATION: t = "no se pudo escribir el archivo comprimido del libro"; deArchivo = true; break;
    case LXW_ERROR_ZIP_PARAMETER_ERROR: return "un parámetro de la compresión del libro no es válido";
    case LXW_ERROR_ZIP_BAD_ZIP_FILE: return "el libro es demasiado grande para el formato comprimido";
    case LXW_ERROR_ZIP_INTERNAL_ERROR: return "error interno de la compresión del libro";
    case LXW_ERROR_ZIP_FILE_ADD: t = "no se pudo agregar una parte al archivo del libro"; deArchivo = true; break;
    case LXW_ERROR_ZIP_CLOSE: t = "no se pudo cerrar el archivo del libro"; deArchivo = true; break;
    case LXW_ERROR_FEATURE_NOT_SUPPORTED: return "la biblioteca de libros no admite esta función";
    case LXW_ERROR_NULL_PARAMETER_IGNORED: return "falta un valor que la hoja necesita";
    case LXW_ERROR_PARAMETER_VALIDATION: return "un valor no es válido para la hoja";
    case LXW_ERROR_SHEETNAME_LENGTH_EXCEEDED: return "el nombre de la hoja pasa de 31 caracteres";
    case LXW_ERROR_INVALID_SHEETNAME_CHARACTER: return "el nombre de la hoja tiene un carácter no permitido ([ ] : * ? / \\)";
    case LXW_ERROR_SHEETNAME_START_END_APOSTROPHE: return "el nombre de la hoja empieza o termina con un apóstrofo";
    case LXW_ERROR_SHEETNAME_ALREADY_USED: return "el nombre de la hoja ya está en uso";
    case LXW_ERROR_32_STRING_LENGTH_EXCEEDED: return "un texto pasa de 32 caracteres, el límite de la hoja de cálculo";
    case LXW_ERROR_128_STRING_LENGTH_EXCEEDED: return "un texto pasa de 128 caracteres, el límite de la hoja de cálculo";
    case LXW_ERROR_255_STRING_LENGTH_EXCEEDED: return "un texto pasa de 255 caracteres, el límite de la hoja de cálculo";
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED: return "un texto pasa de 32.767 caracteres, el límite de una celda";
    case LXW_ERROR_SHARED_STRING_INDEX_NOT_FOUND: return "error interno de los textos del libro";
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE: return "la fila o la columna está fuera de los límites de la hoja";
    case LXW_ERROR_WORKSHEET_MAX_URL_LENGTH_EXCEEDED: return "un vínculo pasa de 2.079 caracteres";
    case LXW_ERROR_WORKSHEET_MAX_NUMBER_URLS_EXCEEDED: return "la hoja pasa de 65.530 vínculos";
    case LXW_ERROR_IMAGE_DIMENSIONS: return "no se pudo leer el tamaño de una imagen";
    default: return "error de la biblioteca de libros número " + std::to_string(static_cast<int>(error));
    }
    return deArchivo && sistema != 0 ? t + ": " + files::CausaEnEspanol(sistema) : t;
}

std::string NombreCelda(lxw_row_t fila, lxw_col_t columna) {
    char nombre[16];
    lxw_rowcol_to_cell(nombre, fila, columna);
    return nombre;
}

namespace {

constexpr std::uint64_t Clave(std::uint32_t fila, std::uint16_t columna) {
    return static_cast<std::uint64_t>(fila) << 16 | columna;
}

// "B12" as its 0-based row and column; false when it is no cell reference.
bool LeerReferencia(std::string_view r, std::uint32_t& fila, std::uint16_t& columna) {
    std::size_t i = 0;
    std::uint32_t c = 0;
    while (i < r.size() && r[i] >= 'A' && r[i] <= 'Z' && i < 3) c = c * 26 + static_cast<std::uint32_t>(r[i++] - 'A' + 1);
    if (i == 0 || c > LXW_COL_MAX || i == r.size()) return false;
    std::uint32_t f = 0;
    const auto [fin, ec] = std::from_chars(r.data() + i, r.data() + r.size(), f);
    if (ec != std::errc() || fin != r.data() + r.size() || f == 0 || f > LXW_ROW_MAX || r[i] == '0') return false;
    fila = f - 1;
    columna = static_cast<std::uint16_t>(c - 1);
    return true;
}

} // namespace

void DecimalesEnFilas::Anotar(std::uint32_t fila, std::uint16_t columna, std::string decimal) {
    anotadas_[Clave(fila, columna)] = std::move(decimal);
}

void DecimalesEnFilas::Olvidar(std::uint32_t fila, std::uint16_t columna) { anotadas_.erase(Clave(fila, columna)); }

std::string DecimalesEnFilas::Decimal(db::Currency importe) {
    std::string t = importe.toPlain(4);
    while (!t.empty() && t.back() == '0') t.pop_back();
    if (!t.empty() && t.back() == '.') t.pop_back();
    return t == "-0" ? "0" : t;
}

std::string DecimalesEnFilas::Decimal(double valor) {
    char b[32];
    const auto r = std::to_chars(b, b + sizeof b, valor);
    return std::string(b, r.ptr);
}

bool DecimalesEnFilas::Fallar(std::string por) {
    if (error_.empty()) error_ = std::move(por);
    anotadas_.clear();
    pendiente_.clear();
    return false;
}

// One whole cell, from "<c " to its "/>" or "</c>".
bool DecimalesEnFilas::Celda(std::string_view xml, std::string& salida) {
    const std::size_t a = xml.find(" r=\"");
    const std::size_t fin = xml.find('>');
    const std::size_t b = a == std::string_view::npos ? a : xml.find('"', a + 4);
    if (a == std::string_view::npos || b == std::string_view::npos || b > fin) return Fallar("una celda sin referencia en la hoja");
    std::uint32_t fila = 0;
    std::uint16_t columna = 0;
    if (!LeerReferencia(xml.substr(a + 4, b - a - 4), fila, columna))
        return Fallar("una referencia de celda que no se entiende en la hoja: " + std::string(xml.substr(a + 4, b - a - 4)));
    const std::uint64_t clave = Clave(fila, columna);
    if (hayUltima_ && clave <= ultima_)
        return Fallar("la celda " + std::string(xml.substr(a + 4, b - a - 4)) + " fuera del orden de la hoja");
    ultima_ = clave;
    hayUltima_ = true;
    const auto anotada = anotadas_.find(clave);
    if (anotada == anotadas_.end()) {
        salida.append(xml);
        return true;
    }
    // A number cell of the library: no type, its value alone.
    const std::string_view apertura = xml.substr(0, fin + 1);
    const std::string_view contenido =
        xml[fin - 1] == '/' ? std::string_view() : xml.substr(fin + 1, xml.size() - fin - 1 - 4);   // less "</c>"
    if (apertura.find(" t=\"") != std::string_view::npos || contenido.size() < 8 || !contenido.starts_with("<v>") ||
        !contenido.ends_with("</v>") || contenido.find('<', 3) != contenido.size() - 4)
        return Fallar("la celda " + std::string(xml.substr(a + 4, b - a - 4)) + " no es la celda numérica anotada");
    salida.append(apertura);
    salida.append("<v>");
    salida.append(anotada->second);
    salida.append("</v></c>");
    anotadas_.erase(anotada);
    return true;
}

bool DecimalesEnFilas::Escribir(std::string_view bytes, std::string& salida) {
    if (!error_.empty()) return false;
    std::string unido;
    if (!pendiente_.empty()) {
        unido = std::move(pendiente_);
        pendiente_.clear();
        unido.append(bytes);
        bytes = unido;
    }
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t c = bytes.find("<c ", i);
        if (c == std::string_view::npos) {
            // A "<c " may begin at the last bytes.
            const std::size_t resto = bytes.size() - i;
            const std::size_t guardar = resto >= 2 && bytes.substr(bytes.size() - 2) == "<c" ? 2
                                        : resto >= 1 && bytes.back() == '<'                 ? 1
                                                                                             : 0;
            salida.append(bytes.substr(i, resto - guardar));
            pendiente_.assign(bytes.substr(bytes.size() - guardar));
            return true;
        }
        salida.append(bytes.substr(i, c - i));
        i = c;   // a cell not yet whole waits for the next bytes
        const std::size_t fin = bytes.find('>', c);
        if (fin == std::string_view::npos) break;
        std::size_t cierre = fin + 1;
        if (bytes[fin - 1] != '/') {
            const std::size_t k = bytes.find("</c>", fin);
            if (k == std::string_view::npos) break;
            cierre = k + 4;
        }
        if (!Celda(bytes.substr(c, cierre - c), salida)) return false;
        i = cierre;
    }
    pendiente_.assign(bytes.substr(std::min(i, bytes.size())));
    return true;
}

bool DecimalesEnFilas::Terminar(std::string& salida) {
    if (!error_.empty()) return false;
    if (pendiente_.find('<') != std::string::npos) return Fallar("la hoja termina dentro de una celda");
    salida.append(pendiente_);
    pendiente_.clear();
    if (!anotadas_.empty()) {
        const std::uint64_t k = anotadas_.begin()->first;
        return Fallar("falta la celda numérica " + NombreCelda(static_cast<lxw_row_t>(k >> 16), static_cast<lxw_col_t>(k & 0xFFFF)) +
                      " en la hoja");
    }
    return true;
}

// The rows pass through the filter into the library's own temporary file, which the library
// reads back (rewound) and closes when it assembles the sheet.
struct LibroExacto::Flujo {
    FILE* real = nullptr;
    FILE* propio = nullptr;
    DecimalesEnFilas* decimales = nullptr;
    std::string salida;
    bool terminado = false, cerrado = false, fallo = false;
    bool escrito = false;   // bytes of the rows have come through
    int sistema = 0;        // the errno of the first failed write
    // The rows as the library read them back to copy them into its sheet: the written workbook
    // must hold exactly these.
    std::uint64_t leidos = 0;
    uLong crc = crc32(0L, Z_NULL, 0);
    // The library does not look at its writes into the sheet it copies the rows into; what a
    // failed one left in errno is seen here, at the next read of the rows or their close.
    int sistemaLibro = 0;
    void Mirar(int causa) {
        if (sistemaLibro == 0 && (causa == ENOSPC || causa == EDQUOT || causa == EFBIG || causa == EIO)) sistemaLibro = causa;
    }

    bool Volcar() {
        if (!salida.empty() && std::fwrite(salida.data(), 1, salida.size(), real) != salida.size()) Fallo(errno);
        salida.clear();
        return !fallo;
    }
    void Fallo(int causa) {
        if (!fallo) sistema = causa;
        fallo = true;
    }
    static ssize_t Escribir(void* c, const char* b, size_t n) {
        auto* f = static_cast<Flujo*>(c);
        f->escrito = f->escrito || n > 0;
        if (f->terminado || !f->decimales->Escribir(std::string_view(b, n), f->salida) || !f->Volcar()) f->fallo = true;
        return static_cast<ssize_t>(n);
    }
    static ssize_t Leer(void* c, char* b, size_t n) {
        auto* f = static_cast<Flujo*>(c);
        f->Mirar(errno);
        const std::size_t r = std::fread(b, 1, n, f->real);
        if (r == 0 && std::ferror(f->real)) {
            f->Fallo(errno);
            return -1;
        }
        f->leidos += r;
        f->crc = crc32_z(f->crc, reinterpret_cast<const Bytef*>(b), r);
        return static_cast<ssize_t>(r);
    }
    static int Buscar(void* c, off64_t* posicion, int desde) {
        auto* f = static_cast<Flujo*>(c);
        // Rewound to be read back: the rows are complete.
        if (!f->terminado && desde == SEEK_SET && *posicion == 0) {
            f->terminado = true;
            if (!f->decimales->Terminar(f->salida) || !f->Volcar()) f->fallo = true;
        }
        if (std::fflush(f->real) != 0 || fseeko(f->real, *posicion, desde) != 0) {
            f->Fallo(errno);
            return -1;
        }
        *posicion = ftello(f->real);
        return *posicion < 0 ? -1 : 0;
    }
    static int Cerrar(void* c) {
        auto* f = static_cast<Flujo*>(c);
        f->Mirar(errno);
        f->cerrado = true;
        const int r = std::fclose(f->real);
        if (r != 0) f->Fallo(errno);
        return r;
    }
};

LibroExacto::LibroExacto(const std::filesystem::path& archivo, const char* hoja) {
    try {
        memoria_.emplace(archivo);
    } catch (const files::ErrorArchivo& e) {
        error_ = e.causa();
        return;
    }
    lxw_workbook_options opciones{};
    opciones.constant_memory = LXW_TRUE;
    std::error_code ec;
    carpeta_ = std::filesystem::temp_directory_path(ec).string();
    if (ec || carpeta_.empty()) carpeta_ = "/tmp";
    opciones.tmpdir = carpeta_.data();
    errno = 0;
    libro_ = workbook_new_opt(memoria_->Ruta().c_str(), &opciones);
    if (!libro_) {
        error_ = "no se pudo crear el libro" + (errno != 0 ? ": " + files::CausaEnEspanol(errno) : std::string());
        return;
    }
    errno = 0;
    hoja_ = workbook_add_worksheet(libro_, hoja);
    // The constant-memory sheet writes its rows into a temporary file of its own as it goes.
    if (hoja_ && !hoja_->optimize_tmpfile) {
        error_ = TextoErrorLibro(LXW_ERROR_CREATING_TMPFILE, errno);
        hoja_ = nullptr;
        return;
    }
    if (!hoja_ || hoja_->file != hoja_->optimize_tmpfile) {
        error_ = "la biblioteca de libros no escribe la hoja por filas";
        hoja_ = nullptr;
        return;
    }
    flujo_ = std::make_unique<Flujo>();
    flujo_->real = hoja_->optimize_tmpfile;
    flujo_->decimales = &decimales_;
    flujo_->propio = fopencookie(flujo_.get(), "w+", {Flujo::Leer, Flujo::Escribir, Flujo::Buscar, Flujo::Cerrar});
    if (!flujo_->propio) {
        error_ = "no se pudo abrir la hoja";
        flujo_.reset();
        hoja_ = nullptr;
        return;
    }
    std::setvbuf(flujo_->propio, nullptr, _IOFBF, 1 << 16);
    hoja_->optimize_tmpfile = hoja_->file = flujo_->propio;
}

LibroExacto::~LibroExacto() { Descartar(); }

void LibroExacto::Descartar() {
    // Nothing is written, and nothing is assembled to be thrown away: the rows' stream is closed
    // (its temporary file with it) and the library frees the workbook without packing it.
    if (libro_ && hoja_ && flujo_) {
        if (!flujo_->cerrado) std::fclose(flujo_->propio);
        hoja_->optimize_tmpfile = hoja_->file = nullptr;
        lxw_workbook_free(libro_);
    } else if (libro_) {
        workbook_close(libro_);   // a workbook that never took a row: nothing to speak of
    }
    libro_ = nullptr;
    hoja_ = nullptr;
    flujo_.reset();
    memoria_.reset();
}

lxw_error LibroExacto::Numero(lxw_row_t fila, lxw_col_t columna, std::string decimal, double valor, lxw_format* formato) {
    const lxw_error e = worksheet_write_number(hoja_, fila, columna, valor, formato);
    if (e == LXW_NO_ERROR) decimales_.Anotar(fila, columna, std::move(decimal));
    return e;
}

namespace {

bool terminaLaHoja(std::string_view resto) {
    while (!resto.empty() && (resto.back() == '\n' || resto.back() == '\r' || resto.back() == ' ')) resto.remove_suffix(1);
    return resto.ends_with("</worksheet>");
}

bool xmlCompleto(std::string_view xml) {
    QXmlStreamReader r(QByteArray(xml.data(), static_cast<qsizetype>(xml.size())));
    while (!r.atEnd()) r.readNext();
    return !r.hasError();
}

// An XML part read a piece at a time: well-formed to its end, its characters in its encoding (a
// byte that is no UTF-8 is an error, as it is to every spreadsheet).
class XmlEntero {
public:
    bool Agregar(std::string_view b) {
        r_.addData(QByteArray(b.data(), static_cast<qsizetype>(b.size())));
        while (!r_.atEnd()) r_.readNext();
        return r_.error() == QXmlStreamReader::NoError || r_.error() == QXmlStreamReader::PrematureEndOfDocumentError;
    }
    bool Completo() const { return !r_.hasError() && r_.tokenType() == QXmlStreamReader::EndDocument; }
    // Not well-formed (not merely cut short).
    bool Invalido() const { return r_.hasError() && r_.error() != QXmlStreamReader::PrematureEndOfDocumentError; }

private:
    QXmlStreamReader r_;
};

// The characters of a text read a piece at a time: UTF-8 throughout (a sequence may be split
// between pieces) and neither U+FFFE nor U+FFFF, which XML forbids (the library writes the
// control characters XML forbids as their escapes).
class CaracteresXml {
public:
    bool Agregar(std::string_view b) {
        if (!pendiente_.empty()) {
            std::string junto = std::move(pendiente_);
            pendiente_.clear();
            junto.append(b);
            return Revisar(junto);
        }
        return Revisar(b);
    }
    // The end of the text: no sequence left cut.
    bool Terminar() const { return pendiente_.empty(); }

private:
    bool Revisar(std::string_view b) {
        // A sequence the piece cuts waits for the next one.
        std::size_t fin = b.size();
        for (std::size_t k = 1; k <= 3 && k <= b.size(); ++k) {
            const auto c = static_cast<unsigned char>(b[b.size() - k]);
            if ((c & 0xC0) == 0x80) continue;
            const std::size_t largo = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            if (largo > k) fin = b.size() - k;
            break;
        }
        // In well-formed UTF-8 a character's bytes are found only where it begins.
        const std::string_view entero = b.substr(0, fin);
        if (!files::EsUtf8(entero) || entero.find("\xEF\xBF\xBE") != std::string_view::npos ||
            entero.find("\xEF\xBF\xBF") != std::string_view::npos)
            return false;
        pendiente_.assign(b.substr(fin));
        return true;
    }
    std::string pendiente_;
};

// The sheet of the written workbook, read a piece at a time: its rows (between <sheetData> and
// </sheetData>) are counted, summed and their characters checked as they pass, what is around
// them kept to be read whole.
class HojaEscrita {
public:
    bool Agregar(std::string_view b) {
        if (estado_ == Estado::Cabeza) {
            cabeza_.append(b);
            if (const auto p = cabeza_.find("<sheetData>"); p != std::string::npos) {
                estado_ = Estado::Filas;
                cola_ = cabeza_.substr(p + 11);
                cabeza_.resize(p);
            } else if (const auto q = cabeza_.find("<sheetData/>"); q != std::string::npos) {
                estado_ = Estado::SinFilas;
                cola_ = cabeza_.substr(q + 12);
                cabeza_.resize(q);
            } else if (cabeza_.size() > kVentana) {
                return false;
            }
        } else {
            cola_.append(b);
        }
        if (estado_ == Estado::Filas && cola_.size() > 2 * kVentana) Contar(cola_.size() - kVentana);
        return estado_ != Estado::SinFilas || cola_.size() <= kVentana;
    }
    // Characters of its rows that no XML holds: the sheet is not well-formed.
    bool BienFormada() const { return caracteres_ && filas_.Terminar(); }
    // Whole: its rows are `largo` bytes summing `crc`, and what is around them is well-formed.
    bool Completa(std::uint64_t largo, uLong crc) {
        if (estado_ == Estado::Cabeza) return false;
        std::string_view resto = cola_;
        if (estado_ == Estado::Filas) {
            const auto fin = cola_.rfind("</sheetData>");
            if (fin == std::string::npos) return false;
            Contar(fin);
            resto = std::string_view(cola_).substr(12);
        }
        return largo_ == largo && crc_ == crc && terminaLaHoja(resto) && BienFormada() &&
               xmlCompleto(cabeza_ + "<sheetData/>" + std::string(resto));
    }

private:
    void Contar(std::size_t n) {
        crc_ = crc32_z(crc_, reinterpret_cast<const Bytef*>(cola_.data()), n);
        caracteres_ = caracteres_ && filas_.Agregar(std::string_view(cola_).substr(0, n));
        largo_ += n;
        cola_.erase(0, n);
    }
    static constexpr std::size_t kVentana = 1 << 16;
    enum class Estado { Cabeza, Filas, SinFilas } estado_ = Estado::Cabeza;
    std::string cabeza_, cola_;
    std::uint64_t largo_ = 0;
    uLong crc_ = crc32(0L, Z_NULL, 0);
    CaracteresXml filas_;
    bool caracteres_ = true;
};

} // namespace

std::string LibroExacto::TemporalFallido(int sistema) const {
    return "no se pudo escribir un archivo temporal del libro en " + carpeta_ + ": " + files::CausaEnEspanol(sistema);
}

// `sistema`: the cause of a failed write of the library's that was seen (0: none).
std::string LibroExacto::Comprobar(std::uint64_t largoFilas, unsigned long crcFilas, int sistema) const {
    // The library writes its parts into temporary files without looking at a failed write: a
    // full temporary folder leaves a part short and the library still answers that all went
    // well. The workbook is read back whole, every part's checksum and every XML part to its end.
    const std::string incompleto = sistema != 0 ? TemporalFallido(sistema) : std::string("el libro quedó incompleto");
    const auto malFormada = [](const std::string& parte) {
        return "la parte " + parte + " del libro no es un XML bien formado; ninguna hoja de cálculo la leería entera";
    };
    zip::Lectura z(memoria_->Ruta());
    if (!z.ok()) return incompleto;
    constexpr std::uint64_t kMaximo = 1ULL << 36;
    const std::vector<std::string> partes = z.Nombres();
    if (std::find(partes.begin(), partes.end(), "xl/worksheets/sheet1.xml") == partes.end()) return incompleto;
    for (const auto& parte : partes) {
        bool entera = false;
        if (parte == "xl/worksheets/sheet1.xml") {
            HojaEscrita hoja;
            entera = z.Recorrer(parte, kMaximo, [&](std::string_view b) { return hoja.Agregar(b); }) &&
                     hoja.Completa(largoFilas, crcFilas);
            if (!hoja.BienFormada() && sistema == 0) return malFormada(parte);
        } else if (parte.ends_with(".xml") || parte.ends_with(".rels")) {
            XmlEntero xml;
            entera = z.Recorrer(parte, kMaximo, [&](std::string_view b) { return xml.Agregar(b); }) && xml.Completo();
            if (xml.Invalido() && sistema == 0) return malFormada(parte);
        } else {
            entera = z.Recorrer(parte, kMaximo, [](std::string_view) { return true; });
        }
        if (!entera) return incompleto;
    }
    return {};
}

std::string LibroExacto::Cerrar() {
    if (!libro_) {
        memoria_.reset();
        return error_;
    }
    lxw_workbook* l = libro_;
    libro_ = nullptr;
    errno = 0;
    const lxw_error e = workbook_close(l);
    const int sistema = errno;
    std::uint64_t largoFilas = 0;
    uLong crcFilas = crc32(0L, Z_NULL, 0);
    int causa = 0;   // a failed write of the library's, when one was seen
    if (flujo_) {
        // A sheet without rows is never read back: the stream is closed here. The rows are in the
        // sheet only when the library rewound them to read them back, where the filter finishes
        // them: rows that came through and were never rewound are not (or not whole) in it,
        // whatever the library answers and whoever closed the stream.
        if (!flujo_->cerrado) std::fclose(flujo_->propio);
        if (!flujo_->terminado) {
            std::string resto;
            const bool vistas = decimales_.Terminar(resto) && resto.empty();
            if (!vistas || flujo_->escrito) flujo_->fallo = true;
        }
        // A failed write is the cause of whatever the filter met after it.
        if (flujo_->fallo && error_.empty())
            error_ = flujo_->sistema != 0        ? TemporalFallido(flujo_->sistema)
                     : !decimales_.error().empty() ? decimales_.error()
                                                   : "no se pudo escribir la hoja";
        largoFilas = flujo_->leidos;
        crcFilas = flujo_->crc;
        flujo_->Mirar(sistema);
        causa = flujo_->sistemaLibro;
        flujo_.reset();
    }
    if (e != LXW_NO_ERROR && error_.empty()) error_ = TextoErrorLibro(e, sistema);
    if (error_.empty()) error_ = Comprobar(largoFilas, crcFilas, causa);
    if (error_.empty()) {
        try {
            memoria_->Guardar();
        } catch (const files::ErrorArchivo& x) {
            error_ = x.causa().empty() ? std::string(x.what()) : x.causa();
        }
    }
    memoria_.reset();
    return error_;
}

} // namespace vorlan::report
