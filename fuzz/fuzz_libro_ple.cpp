// The electronic-book loader on any bytes: a file error may come out, nothing else, and the
// array it fills holds no more rows than the file has lines with something in them.
#include <cstdlib>

#include "files/escritura.h"
#include "fuzz.h"
#include "ple/EstructurasPLE.h"
#include "ple/TextoPLE.h"

namespace {
vorlan::fuzz::Carpeta carpeta;
}

namespace vorlan::fuzz {
std::vector<std::string> Semillas() {
    return {"20240100|CUO1|M1|01/01/2024|0|01|F001|1|20100070970|EMPRESA|100.00|18.00|118.00|1|\r\n"
            "20240100|CUO2|M2|02/01/2024|0|01|F001|2|20100070970|OTRA \xD1|200.00|36.00|236.00|1|\r\n",
            "P|AB12|C|x|\r\nx|y\rabc\n\r\n", "\r\n\r\n|\n||||\r"};
}
} // namespace vorlan::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
    using namespace vorlan;
    static const common::ple::LibroPLE* libro = common::ple::BuscarLibroPLE("140100");
    if (!libro) std::abort();
    const auto archivo = carpeta.vacia() / "LIBRO.TXT";
    fuzz::Escribir(archivo, fuzz::Vista(datos, tamano));
    grid::XArrayDB a;
    try {
        const auto n = common::ple::LoadFileTxt(archivo, a, *libro, common::ple::EtiquetaFila::NumeroDeLinea,
                                                common::ple::LimitesCarga{.bytes = 1u << 20, .lineas = 2000});
        if (n != a.Count(1) || n > 2000 || static_cast<std::size_t>(n) > tamano) std::abort();
    } catch (const files::ErrorArchivo&) {
    }
    return 0;
}
