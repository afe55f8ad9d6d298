#include "vouchertypes/HojaPropiedades.h"

#include "db/text.h"

namespace vorlan::vouchertypes {

namespace {

struct Propiedad {
    const char* etiqueta;
    int categoria;
};

const Propiedad kPropiedades[kFilasAlfabetico] = {
    {"Activo Fijo", 20},          {"Activo Fijo Tipo", 21},   {"Activo Fijo Número", 22}, {"Activo Requerido", 23},
    {"Auxiliar", 8},              {"Auxiliar Requerido", 9},  {"Columna de Compras", 29}, {"Cuenta al Debe", 1},
    {"Cuenta al Haber", 2},       {"Cuenta Requerida", 3},    {"Documento", 25},          {"Documento Requerido", 26},
    {"Fila de Referencia", 28},   {"Flujo de Efectivo", 14},  {"Flujo Requerido", 15},    {"Fórmula", 4},
    {"Grupo", 11},            {"Grupo Requerido", 12},    {"Medio de Pago", 17},      {"Medio de Pago Requerido", 18},
    {"Moneda", 5},                {"Repetir", 30},            {"Título", 6},
};

const char* const kCategorias[kFilasCategoria] = {
    "Cuenta Predefinida en la Fila", "Cuenta al Debe", "Cuenta al Haber", "Cuenta Requerida", "Fórmula", "Moneda",
    "Titulo", "Auxiliar Predefinido", "Auxiliar", "Auxiliar Requerido", "Grupo Predefinido", "Grupo",
    "Grupo Requerido", "Código de Flujo Predefinido", "Código de Flujo", "Código de Flujo Requerido",
    "Medio de Pago Predefinido", "Medio de Pago", "Medio de Pago Requerido", "Activo Fijo Predefinido", "Activo Fijo",
    "Activo Fijo Tipo", "Activo Fijo Número", "Activo Requerido", "Documento Predefinido", "Documento",
    "Documento Requerido", "Otros", "Fila de Referencia", "Columna de Compras", "Repetir"};

const char* const kAyudaRequerido =
    "Indicar si es un Código (Variable) que cambia por cada Cuenta, es (Fijo) Ingresado en el campo Activo de esta "
    "predefinición o (Anterior) Debe tomar el valor el código de la última fila ingresada.";

bool esNinguno(const std::string& t) { return t == "(Ninguno)" || t == "(Ninguna)"; }

// The code in front of " - " (the whole text when it has no name).
std::string codigoDe(const std::string& t) {
    if (esNinguno(t)) return {};
    const auto p = t.find(" - ");
    return db::text::trim(p == std::string::npos ? t : t.substr(0, p));
}

int requisito(const std::string& t) {
    const std::string c = db::text::trim(t);
    return !c.empty() && c[0] >= '0' && c[0] <= '9' ? c[0] - '0' : 0;
}

std::string textoRequisito(int v, const char* otros) {
    switch (v) {
    case 0: return "0 - Anterior";
    case 1: return "1 - Variable";
    case 2: return "2 - Fijo";
    default: return otros;
    }
}

} // namespace

const char* EtiquetaAlfabetica(int fila) {
    return fila >= 0 && fila < kFilasAlfabetico ? kPropiedades[fila].etiqueta : "";
}
const char* EtiquetaCategoria(int fila) { return fila >= 0 && fila < kFilasCategoria ? kCategorias[fila] : ""; }

bool EsEncabezado(int f) { return f == 0 || f == 7 || f == 10 || f == 13 || f == 16 || f == 19 || f == 24 || f == 27; }

int FilaPorCategoria(int fila) { return fila >= 0 && fila < kFilasAlfabetico ? kPropiedades[fila].categoria : -1; }

int FilaAlfabetica(int categoria) {
    for (int i = 0; i < kFilasAlfabetico; ++i)
        if (kPropiedades[i].categoria == categoria) return i;
    return -1;
}

std::string DescripcionDeFila(int fila) {
    switch (fila) {
    case 0: return "Código de Activo Fijo ligado a la Cuenta";
    case 1: return "Tipo de Activo";
    case 2: return "Número del Tipo del Activo";
    case 3: case 5: case 11: case 14: case 17: case 19: return kAyudaRequerido;
    case 4: return "Código de Auxiliar ligado a la Cuenta";
    case 6: return "En caso de ser un asiento de compras indicar en que columna del Registro de Compras se coloca.";
    case 7: return "Indicar la cuenta al Debe con la se registra esta fila del Asiento.";
    case 8: return "Indicar la cuenta al Haber con la se registra esta fila del Asiento.";
    case 9:
        return "Indicar si es un Código (Variable) que cambia por cada Cuenta, es (Fijo) Ingresado en el campo Activo "
               "de esta predefinición.";
    case 10: return "Código del Documento de la fila del asiento.";
    case 12:
        return "Relacionar los datos de (Anterior) a una Fila específica. Por ejm. Ejecutando el predefindo en la Fila "
               "E, queremos que los valores de la Fila B sean tomados como (Anterior) y no la D que sería la tomada "
               "normalmente por defecto.";
    case 13: return "Código del Flujo de Efectivo de la fila del asiento.";
    case 15:
        return "Fórmula que tiene la fila. (Ninguna) si se ingresa un valor en el Asiento, o caso contrario la fórmula "
               "de cálculo.";
    case 16: return "Código del Grupo de la fila del asiento.";
    case 18: return "Código del Medio de Pago de la fila del asiento.";
    case 20: return "Moneda de la fila del Asiento.";
    case 21:
        return "Desplegar la Ventana del asiento para ingresar filas adicionales antes de que se continue con las demas "
               "filas del asiento predefinido.";
    case 22:
        return "Título que llevará la ventana del asiento al momento de ingresar esta fila. Util cuando la ventana esta "
               "activa, ya que nos recuerda que valor se debe ingresar.";
    default: return {};
    }
}

std::string ListaDeFila(int fila, const std::vector<LineaPlantilla>& lineas, int actual) {
    switch (fila) {
    case 0: case 1: case 2: case 4: case 7: case 8: case 10: case 13: case 16: case 18: return "...";
    case 3: case 5: case 11: case 14: case 17: case 19: return "0 - Anterior|1 - Variable|2 - Fijo";
    case 6: return "(Ninguno)|A|B|C|D";
    case 9: return "0 - Fija|1 - Variable";
    case 20: return "A - Anterior|N - Nacional|E - Extranjera";
    case 21: return "Si|No";
    case 12: {
        std::string r = "(Ninguna)";
        if (lineas.size() > 1)
            for (int i = 0; i < actual && i < kMaxLineas; ++i) r += {'|', static_cast<char>('A' + i)};
        return r;
    }
    case 15:
    case 22: {
        if (lineas.empty() || actual < 0 || actual >= static_cast<int>(lineas.size())) return "(Ninguno)";
        const auto& l = lineas[static_cast<std::size_t>(actual)];
        if (fila == 15) return l.Formula.empty() ? "(Ninguna)" : l.Formula;
        return l.Titulo.empty() ? "(Ninguno)" : l.Titulo;
    }
    default: return {};
    }
}

std::array<std::string, kFilasAlfabetico> ValoresPorDefecto() {
    return {"(Ninguno)", "(Ninguno)",    "(Ninguno)",    "0 - Anterior", "(Ninguno)",    "0 - Anterior",
            "(Ninguna)", "(Ninguna)",    "(Ninguna)",    "0 - Fija",     "(Ninguno)",    "0 - Anterior",
            "(Ninguna)", "(Ninguno)",    "0 - Anterior", "(Ninguna)",    "(Ninguno)",    "0 - Anterior",
            "(Ninguno)", "0 - Anterior", "A - Anterior", "No",           "(Ninguno)"};
}

std::array<std::string, kFilasAlfabetico> ValoresDeLinea(const LineaPlantilla& l, const BuscarNombre& nombre) {
    auto conNombre = [&](int lookup, const std::string& v) -> std::string {
        const std::string n = v.empty() ? std::string() : nombre(lookup, v);
        return n.empty() ? "(Ninguno)" : v + " - " + n;
    };
    auto texto = [](const std::string& v, const char* vacio) { return v.empty() ? std::string(vacio) : v; };
    std::array<std::string, kFilasAlfabetico> r;
    r[0] = conNombre(1, l.Activo);
    r[1] = conNombre(2, l.Tipo_Activo);
    r[2] = texto(l.Numero_Activo, "(Ninguno)");
    r[3] = textoRequisito(l.CodActivo, "0 - Anterior");
    r[4] = conNombre(3, l.Auxiliar);
    r[5] = textoRequisito(l.CodAuxiliar, "2 - Fijo");
    r[6] = texto(l.Columna, "(Ninguna)");
    r[7] = l.Debe + " - " + (l.Debe.empty() ? std::string() : nombre(4, l.Debe));
    r[8] = l.Haber + " - " + (l.Haber.empty() ? std::string() : nombre(4, l.Haber));
    r[9] = l.CodCuenta == 0 ? "0 - Fija" : "1 - Variable";
    r[10] = conNombre(5, l.Documento);
    r[11] = textoRequisito(l.CodDocumento, "2 - Fijo");
    r[12] = texto(l.Referencia, "(Ninguna)");
    r[13] = conNombre(6, l.Flujo);
    r[14] = textoRequisito(l.CodFlujo, "0 - Anterior");
    r[15] = texto(l.Formula, "(Ninguna)");
    r[16] = conNombre(7, l.Grupo);
    r[17] = textoRequisito(l.CodGrupo, "2 - Fijo");
    r[18] = conNombre(8, l.Medio);
    r[19] = textoRequisito(l.CodMedio, "0 - Anterior");
    r[20] = l.Moneda == "A" ? "A - Anterior" : l.Moneda == "N" ? "N - Nacional" : "E - Extranjera";
    r[21] = l.Repetir == 1 ? "Si" : "No";
    r[22] = texto(l.Titulo, "(Ninguno)");
    return r;
}

BuscarNombre NombresEmpresa(db::Database& empresa, const shell::NombresTablas& t) {
    return [&empresa, &t](int lookup, const std::string& codigo) -> std::string {
        const auto& a = t.archivos;
        std::string sql;
        switch (lookup) {
        case 1: sql = "SELECT Nombre FROM " + a[shell::tabla::Ac] + " WHERE Codigo = ?"; break;
        case 2: sql = "SELECT Nombre FROM " + a[shell::tabla::Gr] + " WHERE Prefijo = 'TT' AND Codigo = ?"; break;
        case 3: sql = "SELECT Nombre FROM " + a[shell::tabla::Au] + " WHERE Auxiliar = ?"; break;
        case 4: sql = "SELECT Nombre FROM " + a[shell::tabla::Pl] + " WHERE Cuenta = ?"; break;
        case 5: sql = "SELECT Nombre FROM " + a[shell::tabla::Do] + " WHERE Codigo = ?"; break;
        case 6: sql = "SELECT Nombre FROM " + a[shell::tabla::MEstFin] + " WHERE Prefijo = 'FD' AND Codigo = ?"; break;
        case 7: sql = "SELECT Nombre FROM " + a[shell::tabla::Ag] + " WHERE Codigo = ?"; break;
        case 8: sql = "SELECT Nombre FROM " + a[shell::tabla::Gr] + " WHERE Prefijo = 'MP' AND Codigo = ?"; break;
        default: return {};
        }
        try {
            auto v = empresa.scalar(sql, {db::Value(codigo)});
            return v && !v->isNull() ? v->toText() : std::string();
        } catch (const std::exception&) {
            return {};   // a lookup that cannot run shows no name
        }
    };
}

std::string TextoElegido(int fila, const std::string& codigo, const std::string& nombre) {
    if (codigo.empty()) return "(Ninguno)";
    if (fila == 2) return codigo;
    return codigo + " - " + nombre;
}

void EscribirValor(LineaPlantilla& l, int fila, const std::string& t) {
    const std::string texto = esNinguno(t) ? std::string() : t;
    switch (fila) {
    case 0: l.Activo = codigoDe(t); break;
    case 1: l.Tipo_Activo = codigoDe(t); break;
    case 2: l.Numero_Activo = codigoDe(t); break;
    case 3: l.CodActivo = requisito(texto); break;
    case 4: l.Auxiliar = codigoDe(t); break;
    case 5: l.CodAuxiliar = requisito(texto); break;
    case 6: l.Columna = db::text::left(db::text::trim(texto), 1); break;
    case 7: l.Debe = codigoDe(t); break;
    case 8: l.Haber = codigoDe(t); break;
    case 9: l.CodCuenta = requisito(texto); break;
    case 10: l.Documento = codigoDe(t); break;
    case 11: l.CodDocumento = requisito(texto); break;
    case 12: l.Referencia = db::text::left(db::text::trim(texto), 1); break;
    case 13: l.Flujo = codigoDe(t); break;
    case 14: l.CodFlujo = requisito(texto); break;
    case 15: l.Formula = texto; break;
    case 16: l.Grupo = codigoDe(t); break;
    case 17: l.CodGrupo = requisito(texto); break;
    case 18: l.Medio = codigoDe(t); break;
    case 19: l.CodMedio = requisito(texto); break;
    case 20: l.Moneda = db::text::left(texto, 1); break;
    case 21: l.Repetir = t == "Si" ? 1 : 0; break;
    case 22: l.Titulo = texto; break;
    default: break;
    }
}

} // namespace vorlan::vouchertypes
