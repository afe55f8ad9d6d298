#include "ple/RevisionPLE.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "Identidad.h"

namespace vorlan::common::ple {

namespace {

// Annex 3 table 10: the document types the tax authority publishes.
constexpr std::array<std::string_view, 50> kTabla10 = {
    "00", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13", "14", "15", "16",
    "17", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27", "28", "29", "30", "31", "32", "34",
    "35", "36", "37", "40", "50", "52", "53", "54", "55", "56", "87", "88", "91", "96", "97", "98"};
// Annex 3 table 2: the identity documents.
constexpr std::array<std::string_view, 6> kTabla2 = {"0", "1", "4", "6", "7", "A"};

bool digito(char c) { return c >= '0' && c <= '9'; }
bool soloDigitos(std::string_view t) { return !t.empty() && std::all_of(t.begin(), t.end(), digito); }
bool alfanumerico(char c) {
    return digito(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '(' || c == ')' || c == ',' ||
           c == '.' || c == '-';
}

// The characters of UTF-8 text (its code points).
std::size_t caracteres(std::string_view t) {
    return static_cast<std::size_t>(
        std::count_if(t.begin(), t.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool contiene(const std::vector<int>& v, int n) { return std::find(v.begin(), v.end(), n) != v.end(); }

// A number of at most `enteros` integer digits and `decimales` decimals (exactly, when asked), with
// an optional leading minus.
std::string revisarNumero(std::string_view t, int enteros, int decimales, bool exactos) {
    std::string_view r = t;
    if (!r.empty() && r.front() == '-') r.remove_prefix(1);
    const auto punto = r.find('.');
    const std::string_view ent = r.substr(0, punto);
    const std::string_view dec = punto == std::string_view::npos ? std::string_view() : r.substr(punto + 1);
    if (!soloDigitos(ent) || (punto != std::string_view::npos && !soloDigitos(dec)))
        return "no es un número (solo dígitos, un punto decimal y un signo menos al inicio)";
    if (static_cast<int>(ent.size()) > enteros)
        return "tiene " + std::to_string(ent.size()) + " dígitos enteros; el campo admite " + std::to_string(enteros);
    if (exactos && static_cast<int>(dec.size()) != decimales)
        return "debe tener exactamente " + std::to_string(decimales) + " decimales";
    if (static_cast<int>(dec.size()) > decimales)
        return "tiene más de " + std::to_string(decimales) + " decimales";
    return {};
}

struct Fecha {
    int dia = 0, mes = 0, ano = 0;
};

bool leerFecha(std::string_view t, Fecha& f) {
    if (t.size() != 10 || t[2] != '/' || t[5] != '/') return false;
    const auto n = [&](std::size_t i, std::size_t k) {
        int v = 0;
        for (std::size_t j = i; j < i + k; ++j) {
            if (!digito(t[j])) return -1;
            v = v * 10 + (t[j] - '0');
        }
        return v;
    };
    f = {n(0, 2), n(3, 2), n(6, 4)};
    if (f.dia < 1 || f.mes < 1 || f.mes > 12 || f.ano < 1) return false;
    return f.dia <= db::Date::daysInMonth(f.ano, f.mes);
}

bool despuesDe(const Fecha& f, int ano, int mes, int dia) {
    return std::tie(f.ano, f.mes, f.dia) > std::tie(ano, mes, dia);
}

// The identity number against its type.
std::string revisarIdentidad(std::string_view tipo, std::string_view numero) {
    if (numero.empty()) return "falta el número del documento de identidad de tipo " + std::string(tipo);
    const bool alfa = std::all_of(numero.begin(), numero.end(), [](char c) { return digito(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
    if (tipo == "1" && !(numero.size() == 8 && soloDigitos(numero))) return "un DNI (tipo 1) tiene exactamente 8 dígitos";
    if (tipo == "6" && !IsValidRUC(numero)) return "un RUC (tipo 6) tiene 11 dígitos con su dígito verificador";
    if ((tipo == "4" || tipo == "7") && !(numero.size() <= 12 && alfa))
        return "un carné de extranjería o pasaporte (tipo " + std::string(tipo) + ") tiene hasta 12 letras y dígitos";
    if (tipo == "A" && !(numero.size() == 15 && soloDigitos(numero))) return "una cédula diplomática (tipo A) tiene 15 dígitos";
    if (tipo == "0" && !(numero.size() <= 15 && alfa)) return "un documento de tipo 0 tiene hasta 15 letras y dígitos";
    return {};
}

} // namespace

bool EnTablaDocumentos(std::string_view codigo) {
    return std::find(kTabla10.begin(), kTabla10.end(), codigo) != kTabla10.end();
}

bool EnTablaIdentidad(std::string_view codigo) {
    return std::find(kTabla2.begin(), kTabla2.end(), codigo) != kTabla2.end();
}

std::string TextoValido(const CampoPLE& campo, std::string valor) {
    if (campo.formato != FormatoPLE::Texto) return valor;
    for (char& c : valor)
        if (c == '/' || c == '\\') c = ' ';
    if (campo.fijo > 0 && !valor.empty() && caracteres(valor) < static_cast<std::size_t>(campo.fijo))
        valor.append(static_cast<std::size_t>(campo.fijo) - caracteres(valor), ' ');
    return valor;
}

std::vector<FallaCampo> RevisarRegistro(const LibroPLE& libro, const ReglasLibro& reglas,
                                        const std::vector<std::string>& fila) {
    std::vector<FallaCampo> fallas;
    const auto valor = [&](int n) -> const std::string& {
        static const std::string vacio;
        return static_cast<std::size_t>(n) < fila.size() ? fila[static_cast<std::size_t>(n)] : vacio;
    };
    for (const CampoPLE& c : libro.campos) {
        const std::string& v = valor(c.numero);
        const auto falla = [&](std::string motivo) { fallas.push_back({c.numero, v, std::move(motivo)}); };
        if (v.empty()) {
            if (c.obligatorio) falla("el campo es obligatorio y está vacío");
            continue;
        }
        const std::size_t largo = caracteres(v);
        // An identity number's length follows its type (a RUC has 11 digits, a DNI 8): a fixed
        // length published for it is its maximum.
        const bool numeroIdentidad = std::any_of(reglas.identidades.begin(), reglas.identidades.end(),
                                                 [&](const auto& par) { return par.second == c.numero; });
        const int fijo = numeroIdentidad ? 0 : c.fijo;
        const int maximo = numeroIdentidad && c.fijo > 0 ? c.fijo : c.maximo;
        if (fijo > 0 && largo != static_cast<std::size_t>(fijo)) {
            falla("tiene " + std::to_string(largo) + " caracteres; el campo tiene exactamente " + std::to_string(fijo));
            continue;
        }
        if (maximo > 0 && largo > static_cast<std::size_t>(maximo)) {
            falla("tiene " + std::to_string(largo) + " caracteres; el campo admite hasta " + std::to_string(maximo));
            continue;
        }
        if (c.minimo > 0 && largo < static_cast<std::size_t>(c.minimo)) {
            falla("tiene " + std::to_string(largo) + " caracteres; el campo pide al menos " + std::to_string(c.minimo));
            continue;
        }
        switch (c.formato) {
        case FormatoPLE::Numerico:
            if (c.enteros > 0) {
                if (auto m = revisarNumero(v, c.enteros, c.decimales, c.decimalesExactos); !m.empty()) falla(m);
                // An exchange rate (#.###) is positive.
                else if (c.decimalesExactos && v.find_first_not_of("0.") == std::string::npos) falla("un tipo de cambio debe ser positivo");
            } else if (!soloDigitos(v)) {
                falla("el campo es numérico: solo admite dígitos");
            }
            break;
        case FormatoPLE::Texto:
            if (v.find_first_of("|/\\") != std::string::npos) falla("un texto no admite \"|\", \"/\" ni \"\\\"");
            break;
        case FormatoPLE::Alfanumerico:
            if (!std::all_of(v.begin(), v.end(), alfanumerico))
                falla("solo admite letras A a Z, dígitos y los caracteres ( ) , . -");
            break;
        case FormatoPLE::Fecha: {
            Fecha f;
            if (!leerFecha(v, f)) {
                falla("no es una fecha DD/MM/AAAA");
                break;
            }
            const db::Date fin = reglas.finPeriodo;
            if (contiene(reglas.fechasHastaPeriodo, c.numero) && despuesDe(f, fin.year(), fin.month(), fin.day()))
                falla("es posterior al periodo informado (" + fin.display() + ")");
            if (contiene(reglas.fechasHastaMesSiguiente, c.numero)) {
                const int mes = fin.month() % 12 + 1;
                const int ano = fin.year() + (fin.month() == 12 ? 1 : 0);
                if (despuesDe(f, ano, mes, db::Date::daysInMonth(ano, mes)))
                    falla("es posterior al mes siguiente al periodo informado");
            }
            break;
        }
        }
        if (contiene(reglas.tablaDocumentos, c.numero) && !EnTablaDocumentos(v))
            falla("no es un tipo de comprobante de la tabla 10");
        if (contiene(reglas.tablaIdentidad, c.numero) && !EnTablaIdentidad(v))
            falla("no es un tipo de documento de identidad de la tabla 2");
        if (contiene(reglas.tipoIdentidadSinCero, c.numero) && v == "0")
            falla("el campo no admite el tipo de documento de identidad 0");
    }
    for (const auto& [tipo, numero] : reglas.identidades) {
        const std::string& t = valor(tipo);
        if (t.empty() || !EnTablaIdentidad(t)) continue;
        if (auto m = revisarIdentidad(t, valor(numero)); !m.empty()) fallas.push_back({numero, valor(numero), m});
    }
    std::stable_sort(fallas.begin(), fallas.end(), [](const FallaCampo& a, const FallaCampo& b) { return a.campo < b.campo; });
    return fallas;
}

namespace {

std::string entrada(const FallaRegistro& f) {
    return f.documento + ": campo " + std::to_string(f.falla.campo) + " \"" + f.falla.valor + "\": " + f.falla.motivo;
}

// The message: how many values failed, and the first of them.
std::string mensaje(const std::string& libro, const std::vector<FallaRegistro>& fallas) {
    std::string m = "El libro " + libro + " no se generó: " + std::to_string(fallas.size()) +
                    (fallas.size() == 1 ? " valor no cumple" : " valores no cumplen") + " las reglas del libro electrónico.";
    constexpr std::size_t kPrimeros = 10;
    for (std::size_t i = 0; i < fallas.size() && i < kPrimeros; ++i) m += "\n" + entrada(fallas[i]);
    if (fallas.size() > kPrimeros) m += "\n...";
    return m;
}

} // namespace

LibroNoValido::LibroNoValido(std::string codigoLibro, std::vector<FallaRegistro> fallas)
    : std::runtime_error(mensaje(codigoLibro, fallas)), libro_(std::move(codigoLibro)), fallas_(std::move(fallas)) {}

std::vector<std::string> LibroNoValido::Entradas() const {
    std::vector<std::string> r;
    r.reserve(fallas_.size());
    for (const FallaRegistro& f : fallas_) r.push_back(entrada(f));
    return r;
}

} // namespace vorlan::common::ple
