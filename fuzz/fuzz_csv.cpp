// The delimited-text reader on any bytes: only its error may come out.
#include "fuzz.h"
#include "sheet/sheet.h"

namespace {
vorlan::fuzz::Carpeta carpeta;
}

namespace vorlan::fuzz {
std::vector<std::string> Semillas() {
    return {"Cuenta;Importe;Fecha\r\n421201;\"1,180.50\";15/03/2024\r\n\r\n;;\n",
            "a,\"b \"\"c\"\"\",d\n1,2\n", "\xEF\xBB\xBF" "A\xC3\xB1o\tx\n", "A\xD1O,\x80\r"};
}
} // namespace vorlan::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
    using namespace vorlan;
    const auto archivo = carpeta.vacia() / "d.csv";
    fuzz::Escribir(archivo, fuzz::Vista(datos, tamano));
    try {
        sheet::Libro l;
        l.hojas.push_back(sheet::LeerCsv(archivo, sheet::Limites{.columnas = 512, .caracteres = 4096}));
    } catch (const sheet::ErrorHoja&) {
    }
    return 0;
}
