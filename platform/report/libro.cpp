#include "report/libro.h"

#include <cerrno>
#include <charconv>
#include <cstring>

#include "files/escritura.h"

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
        const std::size_t r = std::fread(b, 1, n, f->real);
        return r == 0 && std::ferror(f->real) ? -1 : static_cast<ssize_t>(r);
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
        f->cerrado = true;
        return std::fclose(f->real);
    }
};

LibroExacto::LibroExacto(const std::filesystem::path& archivo, const char* hoja) {
    lxw_workbook_options opciones{};
    opciones.constant_memory = LXW_TRUE;
    carpeta_ = archivo.has_parent_path() ? archivo.parent_path().string() : std::string(".");
    opciones.tmpdir = carpeta_.data();
    errno = 0;
    libro_ = workbook_new_opt(archivo.c_str(), &opciones);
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

LibroExacto::~LibroExacto() {
    if (libro_) Cerrar();
}

lxw_error LibroExacto::Numero(lxw_row_t fila, lxw_col_t columna, std::string decimal, double valor, lxw_format* formato) {
    const lxw_error e = worksheet_write_number(hoja_, fila, columna, valor, formato);
    if (e == LXW_NO_ERROR) decimales_.Anotar(fila, columna, std::move(decimal));
    return e;
}

std::string LibroExacto::Cerrar() {
    if (!libro_) return error_;
    lxw_workbook* l = libro_;
    libro_ = nullptr;
    errno = 0;
    const lxw_error e = workbook_close(l);
    const int sistema = errno;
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
        if (flujo_->fallo && error_.empty())
            error_ = !decimales_.error().empty() ? decimales_.error()
                     : flujo_->sistema != 0    ? "no se pudo escribir la hoja: " + files::CausaEnEspanol(flujo_->sistema)
                                               : "no se pudo escribir la hoja";
        flujo_.reset();
    }
    if (e != LXW_NO_ERROR && error_.empty()) error_ = TextoErrorLibro(e, sistema);
    return error_;
}

} // namespace vorlan::report
