/*
 * Writes, extracts and reads zip archives through libzip, reporting failures as Spanish text
 * instead of exceptions of its own. Writing and extracting share one pattern: the data goes to a
 * temporary file beside its destination, is checked there, and takes the final name by a rename,
 * so a failure midway leaves the previous file as it was. Extraction treats the archive's names,
 * sizes and attributes as claims to be tested against the caller's limits before a member reaches
 * the disk. Lectura keeps one archive open for reading members by name, whole, by chunks or as a
 * stream. Member reads outside the stream go through leerMiembro, which enforces the byte limit on
 * what is really inflated.
 */
#include "zip/zip.h"

#include <zip.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <system_error>

namespace vorlan::zip {

namespace fs = std::filesystem;

namespace {

// Discarding drops pending changes without writing them, so any early return in Escribir abandons
// the archive being built. A successful zip_close frees the handle itself, and the pointer must
// then be released, not reset.
struct CerrarZip {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using ZipPtr = std::unique_ptr<zip_t, CerrarZip>;
struct CerrarMiembro {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using MiembroPtr = std::unique_ptr<zip_file_t, CerrarMiembro>;

// Libzip keeps two codes, its own and the errno or zlib code beneath it; both are passed on. The
// int overload below serves zip_open, which hands back only the libzip code.
std::string textoError(const zip_error_t* e) { return TextoErrorZip(zip_error_code_zip(e), zip_error_code_system(e)); }
std::string textoError(int codigo) { return TextoErrorZip(codigo, 0); }
std::string textoError(zip_t* z) { return textoError(zip_get_error(z)); }
// A std::error_code's text: a system error in Spanish, never the library's English.
std::string textoError(const std::error_code& ec) {
    return ec.category() == std::generic_category() || ec.category() == std::system_category()
               ? TextoErrorSistema(ec.value())
               : "error número " + std::to_string(ec.value());
}

// A free name beside `destino` for the file being written.
fs::path nombreTemporal(const fs::path& destino) {
    // Static, so the generator is seeded once and successive calls go on along the same sequence.
    static std::mt19937_64 azar{std::random_device{}()};
    std::error_code ec;
    for (;;) {
        // For "copia.zip" this gives something like ".copia.zip.48213.tmp" in the same folder.
        // Staying in that folder keeps the later rename within one file system, where it can
        // replace the target in one step.
        fs::path t = destino.parent_path() /
                     ("." + destino.filename().string() + "." + std::to_string(azar() % 1'000'000'000) + ".tmp");
        // symlink_status looks at the link itself, so a link pointing nowhere still counts as a
        // taken name.
        if (!fs::exists(fs::symlink_status(t, ec))) return t;
    }
}

// Removes the temporary file unless released.
struct Temporal {
    // An empty path means there is nothing to remove. Callers clear it after their rename
    // succeeds; on every other way out the destructor deletes the partial file, ignoring errors.
    fs::path ruta;
    ~Temporal() {
        if (!ruta.empty()) {
            std::error_code ec;
            fs::remove(ruta, ec);
        }
    }
};

// Reads a member whole; libzip checks its checksum at the end. Each chunk goes to `sumidero`,
// which returns false to stop. Returns the error's text, empty on success.
template <class F>
std::string leerMiembro(zip_t* z, zip_uint64_t i, std::uint64_t maximo, F&& sumidero) {
    // The checksum result arrives only with the last read, after `sumidero` has been given all the
    // data. What it received is therefore provisional until this function returns an empty text.
    MiembroPtr f(zip_fopen_index(z, i, 0));
    if (!f) return textoError(z);
    char buf[65536];
    std::uint64_t total = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(f.get(), buf, sizeof buf);
        if (n < 0) return textoError(zip_file_get_error(f.get()));
        if (n == 0) break;
        total += static_cast<std::uint64_t>(n);
        // Tested before the chunk is handed over, so `sumidero` never gets more than `maximo`
        // bytes in all. With a limit of 100,000 and two chunks of 65,536, the first is passed on
        // and the second, reaching 131,072, ends the read.
        if (total > maximo) return "excede el tamaño permitido";
        if (!sumidero(buf, static_cast<std::size_t>(n))) return "no se pudo escribir";
    }
    return {};
}

std::string baseDe(std::string_view nombre) {
    const auto p = nombre.find_last_of('/');
    return std::string(p == std::string_view::npos ? nombre : nombre.substr(p + 1));
}

// Why a stored name may not be written, empty when it may.
std::string nombreInseguro(std::string_view n) {
    // The checks cover Windows forms as well as Unix ones, since an archive may come from either:
    // a leading slash, backslashes, drive letters and any other colon are all refused.
    if (n.empty()) return "nombre vacío";
    if (n.front() == '/' || n.front() == '\\') return "ruta absoluta";
    if (n.find('\\') != std::string_view::npos) return "nombre con barra invertida";
    if (n.size() >= 2 && n[1] == ':' && std::isalpha(static_cast<unsigned char>(n[0]))) return "nombre con unidad";
    if (n.find(':') != std::string_view::npos) return "nombre con unidad";
    std::size_t i = 0;
    // Compares whole components, so "a/../b" is refused at its second component while "a..b"
    // passes. The `<=` lets the loop look at the empty component after a trailing slash; then i
    // becomes size + 1 and it ends.
    while (i <= n.size()) {
        std::size_t j = n.find('/', i);
        if (j == std::string_view::npos) j = n.size();
        if (n.substr(i, j - i) == "..") return "nombre con \"..\"";
        i = j + 1;
    }
    if (n.find('\0') != std::string_view::npos) return "nombre con carácter nulo";
    return {};
}

} // namespace

// Gives the text for an errno value. Numbers without a case of their own keep the number in the
// text, so that an uncommon failure can still be identified.
std::string TextoErrorSistema(int numero) {
    switch (numero) {
    case 0: return "sin error del sistema";
    case ENOENT: return "el archivo o la carpeta no existe";
    case ENOTDIR: return "una parte de la ruta no es una carpeta";
    case EISDIR: return "el nombre es el de una carpeta";
    case EEXIST: return "ya existe un archivo con ese nombre";
    case EACCES:
    case EPERM: return "no tiene permiso sobre el archivo o la carpeta";
    case EROFS: return "el disco es de solo lectura";
    case ENOSPC:
    case EDQUOT: return "el disco está lleno";
    case EFBIG: return "el archivo supera el tamaño máximo permitido";
    case ENAMETOOLONG: return "el nombre es demasiado largo";
    case EIO: return "error de lectura o escritura en el disco";
    case EMFILE:
    case ENFILE: return "hay demasiados archivos abiertos";
    case ENOMEM: return "no hay memoria suficiente";
    case EXDEV: return "el archivo no se puede mover a otro disco";
    case EBUSY: return "el archivo está en uso";
    case ENOTEMPTY: return "la carpeta no está vacía";
    case EINVAL: return "argumento no válido";
    default: return "error del sistema número " + std::to_string(numero);
    }
}

// The libzip code chooses the sentence and `sistema` adds the cause in parentheses. ZIP_ER_OPEN
// with ENOENT gives "no se pudo abrir el archivo (el archivo o la carpeta no existe)".
std::string TextoErrorZip(int codigo, int sistema) {
    std::string t;
    switch (codigo) {
    case ZIP_ER_OK: return "sin error";
    case ZIP_ER_MULTIDISK: t = "no se admiten archivos zip de varios discos"; break;
    case ZIP_ER_RENAME: t = "no se pudo renombrar el archivo temporal"; break;
    case ZIP_ER_CLOSE: t = "no se pudo cerrar el archivo zip"; break;
    case ZIP_ER_SEEK: t = "error al buscar una posición en el archivo"; break;
    case ZIP_ER_READ: t = "error de lectura"; break;
    case ZIP_ER_WRITE: t = "error de escritura"; break;
    case ZIP_ER_CRC: t = "la suma de verificación (CRC) no coincide"; break;
    case ZIP_ER_ZIPCLOSED: t = "el archivo zip que lo contiene fue cerrado"; break;
    case ZIP_ER_NOENT: t = "el archivo no existe"; break;
    case ZIP_ER_EXISTS: t = "el archivo ya existe"; break;
    case ZIP_ER_OPEN: t = "no se pudo abrir el archivo"; break;
    case ZIP_ER_TMPOPEN: t = "no se pudo crear el archivo temporal"; break;
    case ZIP_ER_ZLIB: t = "error de compresión (zlib)"; break;
    case ZIP_ER_MEMORY: t = "no hay memoria suficiente"; break;
    case ZIP_ER_CHANGED: t = "el miembro fue modificado"; break;
    case ZIP_ER_COMPNOTSUPP: t = "método de compresión no admitido"; break;
    case ZIP_ER_EOF: t = "el archivo termina antes de tiempo"; break;
    case ZIP_ER_INVAL: t = "argumento no válido"; break;
    case ZIP_ER_NOZIP: t = "no es un archivo zip"; break;
    case ZIP_ER_INTERNAL: t = "error interno de la biblioteca zip"; break;
    case ZIP_ER_INCONS: t = "el archivo zip es inconsistente"; break;
    case ZIP_ER_REMOVE: t = "no se pudo eliminar el archivo"; break;
    case ZIP_ER_DELETED: t = "el miembro fue eliminado"; break;
    case ZIP_ER_ENCRNOTSUPP: t = "método de cifrado no admitido"; break;
    case ZIP_ER_RDONLY: t = "el archivo zip es de solo lectura"; break;
    case ZIP_ER_NOPASSWD: t = "no se dio la contraseña"; break;
    case ZIP_ER_WRONGPASSWD: t = "la contraseña no es correcta"; break;
    case ZIP_ER_OPNOTSUPP: t = "operación no admitida"; break;
    case ZIP_ER_INUSE: t = "el recurso sigue en uso"; break;
    case ZIP_ER_TELL: t = "error al leer la posición en el archivo"; break;
    case ZIP_ER_COMPRESSED_DATA: t = "los datos comprimidos no son válidos"; break;
    case ZIP_ER_CANCELLED: t = "operación cancelada"; break;
    default: return "error de la biblioteca zip número " + std::to_string(codigo);
    }
    if (sistema == 0) return t;
    // The same number means an errno for some libzip codes and a zlib code for others. This
    // throwaway error object exists only to ask libzip which one applies to `codigo`; for codes
    // with neither, the number is left out.
    zip_error_t e;
    zip_error_init_with_code(&e, codigo);
    const int tipo = zip_error_system_type(&e);
    zip_error_fini(&e);
    switch (tipo) {
    case ZIP_ET_SYS: return t + " (" + TextoErrorSistema(sistema) + ")";
    case ZIP_ET_ZLIB: return t + " (código zlib " + std::to_string(sistema) + ")";
    default: return t;
    }
}

// Case is ignored byte by byte, and "?" stands for one byte, so an accented letter in UTF-8 needs
// two of them.
bool Coincide(std::string_view nombre, std::string_view patron) {
    // "*.*" is taken in the DOS sense, every name, even one without a dot such as "LEEME"; the
    // general match below would demand the dot.
    if (patron == "*.*" || patron == "*") return true;
    // Iterative wildcard match with back-tracking on the last "*".
    std::size_t n = 0, p = 0, estrella = std::string_view::npos, marca = 0;
    auto igual = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    while (n < nombre.size()) {
        if (p < patron.size() && (patron[p] == '?' || igual(patron[p], nombre[n]))) {
            ++n;
            ++p;
        } else if (p < patron.size() && patron[p] == '*') {
            estrella = p++;
            marca = n;
        } else if (estrella != std::string_view::npos) {
            // On a mismatch the last "*" takes one more character and matching resumes just after
            // it. With "abcbd" and "a*bd", the star first takes nothing, "b" matches and "c" fails
            // against "d"; the star then grows to "bc" and "bd" matches the rest. Earlier stars
            // need no second try.
            p = estrella + 1;
            n = ++marca;
        } else {
            return false;
        }
    }
    while (p < patron.size() && patron[p] == '*') ++p;
    return p == patron.size();
}

std::string Escribir(const fs::path& archivo, const std::vector<fs::path>& archivos, int nivel, Modo modo) {
    std::error_code ec;
    // Members are stored by file name alone, so "a/x.db" and "b/x.db" would collide and the second
    // would overwrite the first. All the inputs are checked before any file is created.
    std::set<std::string> nombres;
    for (const auto& a : archivos) {
        const std::string n = a.filename().string();
        if (!nombreInseguro(n).empty() || n == "." || n == "..") return "Nombre no válido para el archivo: " + n;
        if (!nombres.insert(n).second) return "Nombre repetido en el archivo: " + n;
        if (!fs::is_regular_file(a, ec)) return "No existe el archivo " + a.string();
    }
    // Declared before the zip handle on purpose: destruction runs in reverse, so the archive is
    // discarded first and its file removed afterwards.
    Temporal tmp{nombreTemporal(archivo)};
    int banderas = ZIP_CREATE | ZIP_EXCL;
    // Appending works on a copy, leaving the original untouched until the final rename. When there
    // is no archive yet, appending falls back to creating one.
    if (modo == Modo::Agregar && fs::is_regular_file(archivo, ec)) {
        if (!fs::copy_file(archivo, tmp.ruta, ec)) return "No se pudo copiar " + archivo.string() + ": " + textoError(ec);
        banderas = ZIP_CHECKCONS;
    }
    int err = 0;
    ZipPtr z(zip_open(tmp.ruta.c_str(), banderas, &err));
    if (!z) return "No se pudo abrir " + archivo.string() + ": " + textoError(err);
    for (const auto& a : archivos) {
        const std::string n = a.filename().string();
        // The source only refers to the file; its contents are read during zip_close, so the input
        // files must stay in place until then.
        zip_source_t* src = zip_source_file(z.get(), a.c_str(), 0, -1);
        if (!src) return "No se pudo leer " + a.string() + ": " + textoError(z.get());
        // The overwrite flag makes a new file replace a member of the same name already in an
        // appended archive. On success the archive owns `src`; only after a failure must it be
        // freed here.
        const zip_int64_t i = zip_file_add(z.get(), n.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (i < 0) {
            zip_source_free(src);
            return "No se pudo agregar " + n + ": " + textoError(z.get());
        }
        // The level is brought into 0 to 9, so 12 becomes 9 and -3 becomes 0. Libzip takes 0 as
        // its default level, not as "no compression".
        if (zip_set_file_compression(z.get(), static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE,
                                     static_cast<zip_uint32_t>(std::clamp(nivel, 0, 9))) != 0)
            return "No se pudo comprimir " + n + ": " + textoError(z.get());
    }
    // Compression and writing happen here, so a full disk or an unreadable input shows up at this
    // point. On failure the handle remains valid, which allows its error to be read and leaves
    // ZipPtr to discard it.
    if (zip_close(z.get()) != 0) return "No se pudo escribir " + archivo.string() + ": " + textoError(z.get());
    z.release();   // zip_close freed it
    // Read every member back: the checksums must hold before the archive takes the name.
    {
        // The inner block closes this reader before the rename. In append mode the loop also
        // verifies the members that were already in the archive.
        ZipPtr r(zip_open(tmp.ruta.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err));
        if (!r) return "El archivo escrito no se puede leer: " + textoError(err);
        const zip_int64_t total = zip_get_num_entries(r.get(), 0);
        for (zip_int64_t i = 0; i < total; ++i) {
            std::string e = leerMiembro(r.get(), static_cast<zip_uint64_t>(i), UINT64_MAX,
                                        [](const char*, std::size_t) { return true; });
            if (!e.empty())
                return "El archivo escrito no pasa la verificación (" +
                       std::string(zip_get_name(r.get(), static_cast<zip_uint64_t>(i), 0)) + "): " + e;
        }
    }
    fs::rename(tmp.ruta, archivo, ec);
    if (ec) return "No se pudo reemplazar " + archivo.string() + ": " + textoError(ec);
    tmp.ruta.clear();
    return {};
}

// `error` is set when the archive as a whole is refused, and then nothing has been written.
// Trouble with one member goes to `rechazados` and the rest continue, so a result without `error`
// may still be partial.
ResultadoExtraccion Extraer(const fs::path& archivo, const fs::path& carpeta, std::string_view patron,
                            const Limites& lim) {
    ResultadoExtraccion r;
    std::error_code ec;
    if (!fs::is_directory(carpeta, ec)) {
        r.error = "No existe la carpeta " + carpeta.string();
        return r;
    }
    int err = 0;
    ZipPtr z(zip_open(archivo.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err));
    if (!z) {
        r.error = "No se pudo abrir " + archivo.string() + ": " + textoError(err);
        return r;
    }
    const zip_int64_t cantidad = zip_get_num_entries(z.get(), 0);
    if (cantidad < 0 || static_cast<std::uint64_t>(cantidad) > lim.miembros) {
        r.error = "El archivo " + archivo.string() + " tiene demasiados miembros (" + std::to_string(cantidad) + ")";
        return r;
    }
    // The whole archive's declared size, before anything is written.
    std::uint64_t declarado = 0;
    for (zip_int64_t i = 0; i < cantidad; ++i) {
        zip_stat_t st;
        // Each size is capped at one more than the limit before it is added, which is enough to
        // exceed it and keeps huge declared sizes from wrapping the sum round. With a limit of
        // 100, a member declaring 2^63 bytes adds 101 and is refused. Members that `patron` would
        // skip count too.
        if (zip_stat_index(z.get(), static_cast<zip_uint64_t>(i), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE))
            declarado += std::min<std::uint64_t>(st.size, lim.tamanoTotal + 1);
        if (declarado > lim.tamanoTotal) {
            r.error = "El archivo " + archivo.string() + " excede el tamaño total permitido";
            return r;
        }
    }
    std::set<std::string> vistos;
    std::uint64_t escrito = 0;
    for (zip_int64_t i = 0; i < cantidad; ++i) {
        const auto idx = static_cast<zip_uint64_t>(i);
        zip_stat_t st;
        if (zip_stat_index(z.get(), idx, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
            r.rechazados.push_back({"#" + std::to_string(i), "miembro ilegible"});
            continue;
        }
        const std::string nombre = st.name;
        auto rechazar = [&](std::string motivo) { r.rechazados.push_back({nombre, std::move(motivo)}); };
        if (!nombre.empty() && nombre.back() == '/') continue;   // a folder entry: nothing to write
        // Comes before the pattern test, so a forbidden name is reported even when it would not
        // have been selected. Folder entries and names that do not match are skipped without a
        // report.
        if (std::string m = nombreInseguro(nombre); !m.empty()) {
            rechazar(m);
            continue;
        }
        // Folders inside the archive are flattened: "datos/2/x.db" is written as "x.db" directly
        // in `carpeta`, and no subfolder is created.
        const std::string base = baseDe(nombre);
        if (base.empty() || base == "." || !Coincide(base, patron)) continue;
        zip_uint8_t so = 0;
        zip_uint32_t atributos = 0;
        if (zip_file_get_external_attributes(z.get(), idx, 0, &so, &atributos) == 0 && so == ZIP_OPSYS_UNIX) {
            // Archives made on Unix keep the file mode in the upper 16 bits of the attributes. A
            // mode of 0120777 is a symbolic link and is refused; 0100644 is a regular file and
            // goes on.
            const mode_t modo = static_cast<mode_t>(atributos >> 16);
            if (S_ISLNK(modo)) {
                rechazar("enlace");
                continue;
            }
            // Permission bits alone (0600, as many writers store them) describe a regular file.
            if ((modo & S_IFMT) != 0 && !S_ISREG(modo)) {
                rechazar("no es un archivo común");
                continue;
            }
        }
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
            rechazar("cifrado");
            continue;
        }
        // Because of the flattening, "a/x.db" and "b/x.db" want the same destination; the first
        // one keeps it. The name is taken here, before the size and ratio tests, so it stays taken
        // even if that first member is then refused.
        if (!vistos.insert(base).second) {
            rechazar("nombre repetido");
            continue;
        }
        // A member without a declared size is refused, since the later steps use that size as
        // their limit. `escrito` counts only members already in place.
        if (!(st.valid & ZIP_STAT_SIZE) || st.size > lim.tamanoMiembro || escrito + st.size > lim.tamanoTotal) {
            rechazar("excede el tamaño permitido");
            continue;
        }
        // Small members are exempt, as they can compress very well without doing harm. With a
        // ratio of 100, 10,000,000 bytes packed into 50,000 are refused, the most allowed being
        // 5,000,000. The minimum of 1 keeps a compressed size of zero meaningful.
        if (st.size >= lim.razonDesde && (st.valid & ZIP_STAT_COMP_SIZE) &&
            static_cast<double>(st.size) > lim.razon * static_cast<double>(std::max<std::uint64_t>(st.comp_size, 1))) {
            rechazar("excede la razón de compresión permitida");
            continue;
        }
        const fs::path destino = carpeta / base;
        Temporal tmp{nombreTemporal(destino)};
        // The "x" makes the open fail if the name has appeared since it was chosen, instead of
        // writing over that file.
        std::FILE* salida = std::fopen(tmp.ruta.c_str(), "wbx");
        if (!salida) {
            rechazar("no se pudo crear el archivo");
            continue;
        }
        // Inflating may not pass the declared size: a member that lies about it is refused.
        std::string e = leerMiembro(z.get(), idx, st.size, [&](const char* b, std::size_t n) {
            return std::fwrite(b, 1, n, salida) == n;
        });
        // Buffered data may reach the disk only at the close, so its failure counts as a write
        // error; an earlier error text is kept. The file must be closed before it is renamed.
        if (std::fclose(salida) != 0 && e.empty()) e = "no se pudo escribir";
        if (!e.empty()) {
            rechazar(e);
            continue;
        }
        // Replaces any file of that name already in `carpeta`, and only now that the member has
        // been read whole and its checksum verified.
        fs::rename(tmp.ruta, destino, ec);
        if (ec) {
            rechazar("no se pudo reemplazar: " + textoError(ec));
            continue;
        }
        tmp.ruta.clear();
        escrito += st.size;
        r.escritos.push_back(base);
    }
    return r;
}

// A failed open does not throw: z_ stays null and error_ holds the reason. The other methods test
// z_ first and then answer with an empty list, false or a null pointer.
Lectura::Lectura(const fs::path& archivo) {
    int err = 0;
    z_ = zip_open(archivo.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!z_) error_ = "No se pudo abrir " + archivo.string() + ": " + textoError(err);
}

Lectura::~Lectura() {
    if (z_) zip_discard(z_);
}

std::vector<std::string> Lectura::Nombres() const {
    std::vector<std::string> v;
    if (!z_) return v;
    const zip_int64_t n = zip_get_num_entries(z_, 0);
    for (zip_int64_t i = 0; i < n; ++i)
        if (const char* s = zip_get_name(z_, static_cast<zip_uint64_t>(i), 0)) v.emplace_back(s);
    return v;
}

bool Lectura::Existe(std::string_view nombre) const {
    // The copy into a std::string supplies the terminating null that libzip needs and a
    // string_view does not promise.
    return z_ && zip_name_locate(z_, std::string(nombre).c_str(), 0) >= 0;
}

bool Lectura::Leer(std::string_view nombre, std::uint64_t maximo, std::string& datos) {
    datos.clear();
    const bool ok = Recorrer(nombre, maximo, [&](std::string_view b) {
        datos.append(b);
        return true;
    });
    // The chunks gathered before a failure are dropped, so the caller gets either the complete,
    // verified member or an empty string.
    if (!ok) datos.clear();
    return ok;
}

namespace {

// The member `nombre` of `z` and its declared size checked against `maximo`: its index, or -1
// with the error's text in `error`.
zip_int64_t miembroLegible(zip_t* z, const std::string& n, std::uint64_t maximo, std::string& error) {
    const zip_int64_t i = zip_name_locate(z, n.c_str(), 0);
    zip_stat_t st;
    if (i < 0 || zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) != 0) {
        error = "falta la parte " + n;
        return -1;
    }
    // Turns away an oversized member before inflating it. A member with no declared size passes
    // here, and the readers then hold it to `maximo` by counting bytes.
    if ((st.valid & ZIP_STAT_SIZE) && st.size > maximo) {
        error = "la parte " + n + " excede el tamaño permitido";
        return -1;
    }
    return i;
}

} // namespace

// `sumidero` sees data before the checksum has been verified, so its work must be undone or
// ignored when this returns false. error_ is not cleared on success; the return value tells the
// outcome.
bool Lectura::Recorrer(std::string_view nombre, std::uint64_t maximo, const std::function<bool(std::string_view)>& sumidero) {
    if (!z_) return false;
    const std::string n(nombre);
    const zip_int64_t i = miembroLegible(z_, n, maximo, error_);
    if (i < 0) return false;
    const std::string e = leerMiembro(z_, static_cast<zip_uint64_t>(i), maximo, [&](const char* b, std::size_t k) {
        return sumidero(std::string_view(b, k));
    });
    if (!e.empty()) {
        error_ = "la parte " + n + ": " + e;
        return false;
    }
    return true;
}

// The stream reads through this object's open archive, so the Lectura has to outlive the reading.
// Failures to open are left in this object's error_, later ones in the stream's own.
std::unique_ptr<Lectura::Flujo> Lectura::Abrir(std::string_view nombre, std::uint64_t maximo) {
    if (!z_) return nullptr;
    const std::string n(nombre);
    const zip_int64_t i = miembroLegible(z_, n, maximo, error_);
    if (i < 0) return nullptr;
    zip_file_t* f = zip_fopen_index(z_, static_cast<zip_uint64_t>(i), 0);
    if (!f) {
        error_ = "la parte " + n + ": " + textoError(z_);
        return nullptr;
    }
    return std::unique_ptr<Flujo>(new Flujo(f, n, maximo));
}

Lectura::Flujo::Flujo(zip_file_t* f, std::string nombre, std::uint64_t maximo)
    : f_(f), nombre_(std::move(nombre)), maximo_(maximo) {}

Lectura::Flujo::~Flujo() { zip_fclose(f_); }

// Returns the bytes read, 0 at the end and -1 on error. An error is permanent: once error_ is set,
// further calls return -1 without touching the archive.
std::int64_t Lectura::Flujo::Leer(char* b, std::size_t n) {
    if (!error_.empty()) return -1;
    const zip_int64_t k = zip_fread(f_, b, n);
    if (k < 0) {
        error_ = "la parte " + nombre_ + ": " + textoError(zip_file_get_error(f_));
        return -1;
    }
    leidos_ += static_cast<std::uint64_t>(k);
    // Checked after the read, so the chunk that crosses the limit is already in `b` but is
    // reported as an error. With a maximum of 100 and reads of 64, the second brings the count to
    // 128 and returns -1.
    if (leidos_ > maximo_) {
        error_ = "la parte " + nombre_ + ": excede el tamaño permitido";
        return -1;
    }
    return k;
}

} // namespace vorlan::zip
