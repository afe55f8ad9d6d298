#include "NombresTablas.h"

#include <stdexcept>

namespace vorlan::common {
namespace {

bool digitos(std::string_view t, std::size_t n) {
    if (t.size() != n) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

} // namespace

bool EsAnoProceso(std::string_view ano) { return digitos(ano, 4); }

bool EsMesProceso(std::string_view mes) { return digitos(mes, 2) && mes >= "01" && mes <= "14"; }

std::string NombreTablaAnual(std::string_view prefijo, std::string_view ano) {
    if (!EsAnoProceso(ano)) throw std::invalid_argument("Año de proceso no válido: " + std::string(ano));
    return std::string(prefijo) + std::string(ano);
}

std::string NombreTablaMes(std::string_view prefijo, std::string_view mes, std::string_view ano) {
    if (!EsMesProceso(mes)) throw std::invalid_argument("Periodo de proceso no válido: " + std::string(mes));
    return NombreTablaAnual(std::string(prefijo) + std::string(mes), ano);
}

} // namespace vorlan::common
