// The wrap of a printed text on any bytes and box widths, in the report's font and without one:
// the lines are the text cut only between whole characters (grapheme clusters), nothing lost
// but blanks, and as many widths asked of the layout as the text has characters at most.
#include <QFont>
#include <QGuiApplication>
#include <memory>
#include <stdexcept>

#include "fuzz.h"
#include "lineas_enteras.h"
#include "report/reporte.h"

namespace {

QGuiApplication& aplicacion() {
    static int argc = 1;
    static char nombre[] = "fuzz_ajuste";
    static char* argv[] = {nombre, nullptr};
    static std::unique_ptr<QGuiApplication> a = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QGuiApplication>(argc, argv);
    }();
    return *a;
}

} // namespace

namespace vorlan::fuzz {
std::vector<std::string> Semillas() {
    return {"\x10" "Pago de la factura 001-4567 a Comercial Andina", "\x02" "WWWWWWWWWW\xE2\x80\xB0\xE2\x80\xB0",
            "\x05" "a\t\t\tb          RESULTADO  /  x", "\x01\xF0\x9F\x98\x80\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD" "e\xCC\x81",
            "\x08\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xED\xA0\x80\xC3"};
}
} // namespace vorlan::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
    using namespace vorlan;
    if (tamano == 0 || tamano > 4096) return 0;
    aplicacion();
    const double ancho = 0.5 + datos[0] % 64;   // mm
    const std::string texto(reinterpret_cast<const char*>(datos) + 1, tamano - 1);
    QString todo = QString::fromStdString(texto);
    for (QChar& c : todo)
        if (c.category() == QChar::Other_Control) c = QLatin1Char(' ');
    static const QFont normal = report::FuenteMedida("DejaVu Sans", 8, false);
    static const QFont negrita = report::FuenteMedida("DejaVu Sans", 8, true);
    for (const QFont* f : {(datos[0] & 0x80) != 0 ? &negrita : &normal, static_cast<const QFont*>(nullptr)}) {
        std::size_t medidas = 0;
        const std::vector<std::string> lineas = report::LineasAjustadas(texto, ancho, 8, f, &medidas);
        if (lineas.empty()) throw std::logic_error("sin líneas");
        if (!test::LineasEnteras(todo, lineas)) throw std::logic_error("cortado dentro de un carácter o con pérdida");
        if (medidas > static_cast<std::size_t>(todo.size()) + 1) throw std::logic_error("más medidas que caracteres");
    }
    return 0;
}
