/*
 * Holds the state of an import: the default text of each field box, the cells read and the column
 * assigned to each field. Lookups answer an empty text or 0 for a position that doesn't exist, so
 * callers need no range checks.
 */
#include "ZQ0IMHEC/Importacion.h"

namespace vorlan::plugins::imhec {

const std::array<const char*, kCampos> kPalabrasCampo = {
    "Detalle", "Costo", "Grupo", "Activo_Fijo", "Auxiliar", "Nombre", "Numero", "Documento", "NDocumento",
    "Fecha", "Vencimiento", "Referencia", "Moneda", "NroReferencia", "FReferencia", "Cambio", "Flujo",
    "Operacion", "Tipo", "NDetraccion", "FDetraccion", "Medio", "Serie", "SerieReferencia", "TipoAuxiliar",
    "NroAl", "Columna"};

// Starts empty, and calling an empty std::function throws std::bad_function_call, so test it
// before use.
std::function<void(int)> antesDeLinea;

std::string CajaVacia(int indice) {
    switch (indice) {
    case kFecha: case kVencimiento: case kFReferencia: case kOperacion: case kFDetraccion: return kFechaVacia;
    case kMoneda: return "N";
    case kColumna: return " ";
    case kCambio: return "0";
    default: return {};
    }
}

EstadoImportacion::EstadoImportacion() {
    for (int i = 0; i < kCampos; ++i) cajas[static_cast<std::size_t>(i)] = CajaVacia(i);
}

const std::string& EstadoImportacion::Celda(int fila, int columna) const {
    // Static because the method returns a reference, which must outlive the call.
    static const std::string vacia;
    if (fila < 0 || columna < 0 || static_cast<std::size_t>(fila) >= celdas.size()) return vacia;
    const auto& f = celdas[static_cast<std::size_t>(fila)];
    if (static_cast<std::size_t>(columna) >= f.size()) return vacia;
    return f[static_cast<std::size_t>(columna)];
}

bool EstadoImportacion::Mapeado(int indice) const { return ColumnaDe(indice) > 0; }

// 0 means not assigned. Spaces are skipped even between digits, so " 1 2" reads as 12, while any
// other character gives 0.
int EstadoImportacion::ColumnaDe(int indice) const {
    if (indice < 0 || indice >= 28) return 0;
    const std::string& t = ColumnasAsignadas[static_cast<std::size_t>(indice)];
    int n = 0;
    bool alguno = false;
    for (char ch : t) {
        if (ch == ' ') continue;
        // Testing n before the multiplication keeps it at 1000009 or less, so the int can't
        // overflow.
        if (ch < '0' || ch > '9' || n > 100000) return 0;
        n = n * 10 + (ch - '0');
        alguno = true;
    }
    return alguno ? n : 0;
}

} // namespace vorlan::plugins::imhec
