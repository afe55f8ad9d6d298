// The schema-file reader and its CSV rows on any text: only its own error (with file and line)
// may come out.
#include <stdexcept>

#include "db/schemafile.h"
#include "fuzz.h"

namespace vorlan::fuzz {
std::vector<std::string> Semillas() {
    return {"# models\ntable xCtbDoc\n  IdReg counter\n  Codigo text(2) required default ''\n  Monto currency default 0\n"
            "  Tasa double\n  primary index IdReg (IdReg)\n  index Codigo (Codigo desc, IdReg)\n",
            "Codigo,Nombre,Monto\n01,\"Factura, electrónica\",12.5\n02,\"Dice \"\"hola\"\"\",\n"};
}
} // namespace vorlan::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
    using namespace vorlan;
    const std::string texto(fuzz::Vista(datos, tamano));
    try {
        db::parseSchema(texto, "fuzz.schema");
    } catch (const std::runtime_error&) {
    }
    db::parseCsv(texto);
    return 0;
}
