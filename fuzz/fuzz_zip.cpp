// The zip extractor and the member reader on any archive bytes: whatever they refuse, nothing
// is written outside the target folder and no temporary file stays in it.
#include <cstdlib>

#include "fuzz.h"
#include "zip/zip.h"

namespace {
vorlan::fuzz::Carpeta carpeta;
}

namespace vorlan::fuzz {
std::vector<std::string> Semillas() {
    using namespace std::string_literals;
    // One stored member "D0124.db" holding "datos", mode 0600, written by hand.
    const std::string local = "PK\x03\x04\x0a\x00\x00\x00\x00\x00\x00\x00\x21\x00"s + "\x94\x21\x9b\x51"s +
                              "\x05\x00\x00\x00\x05\x00\x00\x00\x08\x00\x00\x00"s + "D0124.dbdatos";
    const std::string central = "PK\x01\x02\x1e\x03\x0a\x00\x00\x00\x00\x00\x00\x00\x21\x00"s + "\x94\x21\x9b\x51"s +
                                "\x05\x00\x00\x00\x05\x00\x00\x00\x08\x00\x00\x00\x00\x00\x00\x00\x00\x00"s +
                                "\x00\x00\x80\x01\x00\x00\x00\x00"s + "D0124.db";
    const std::string fin = "PK\x05\x06\x00\x00\x00\x00\x01\x00\x01\x00"s + "\x36\x00\x00\x00"s + "\x2b\x00\x00\x00"s +
                            "\x00\x00"s;
    return {local + central + fin};
}
} // namespace vorlan::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
    using namespace vorlan;
    namespace fs = std::filesystem;
    const fs::path& raiz = carpeta.vacia();
    const fs::path archivo = raiz / "a.zip";
    const fs::path destino = raiz / "destino";
    fs::create_directories(destino);
    fuzz::Escribir(archivo, fuzz::Vista(datos, tamano));
    const auto r = vorlan::zip::Extraer(archivo, destino, "*.*",
                                vorlan::zip::Limites{.miembros = 64, .tamanoMiembro = 1u << 20, .tamanoTotal = 4u << 20});
    std::size_t fuera = 0, dentro = 0;
    for (const auto& e : fs::directory_iterator(raiz)) fuera += e.path() != archivo && e.path() != destino;
    for (const auto& e : fs::directory_iterator(destino)) {
        ++dentro;
        if (!e.is_regular_file() || e.is_symlink()) std::abort();
    }
    if (fuera != 0 || dentro != r.escritos.size()) std::abort();
    vorlan::zip::Lectura l(archivo);
    if (l.ok()) {
        std::string d;
        for (const auto& n : l.Nombres()) l.Leer(n, 1u << 20, d);
    }
    return 0;
}
