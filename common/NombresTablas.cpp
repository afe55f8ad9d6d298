/*
 * Builds table names from a prefix, a period and a year, checking the digits before joining them.
 * TablaDeReporte picks the form of the name from a prefix table and uses the same two builders, so
 * a bad year or period throws there too, but only when the chosen form needs it.
 */
#include "NombresTablas.h"

#include <array>
#include <stdexcept>

#include "db/text.h"

namespace vorlan::common {
namespace {

bool digitos(std::string_view t, std::size_t n) {
    if (t.size() != n) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

struct Prefijo {
    const char* letras;
    enum { Ano, MesAno, Ninguno } sufijo;
};

constexpr std::array<Prefijo, 24> kPrefijosReporte = {{
    {"PL", Prefijo::Ano}, {"MPL", Prefijo::Ano}, {"PR", Prefijo::Ano}, {"EL", Prefijo::Ano}, {"DO", Prefijo::Ano},
    {"VO", Prefijo::Ano}, {"MVO", Prefijo::Ano}, {"CA", Prefijo::Ano}, {"AU", Prefijo::Ano}, {"SA", Prefijo::Ano},
    {"EX", Prefijo::Ano}, {"AJ", Prefijo::Ano}, {"A1", Prefijo::Ano}, {"A2", Prefijo::Ano}, {"BA", Prefijo::Ano},
    {"AC", Prefijo::Ano}, {"AG", Prefijo::Ano}, {"PA", Prefijo::Ano}, {"SN", Prefijo::Ninguno}, {"SE", Prefijo::Ninguno},
    {"FL", Prefijo::Ninguno}, {"DI", Prefijo::Ninguno}, {"GR", Prefijo::Ninguno}, {"TR", Prefijo::MesAno},
}};

} // namespace

bool EsAnoProceso(std::string_view ano) { return digitos(ano, 4); }

// Comparing as text gives the numeric order because both sides have exactly two digits.
bool EsMesProceso(std::string_view mes) { return digitos(mes, 2) && mes >= "01" && mes <= "14"; }

std::string NombreTablaAnual(std::string_view prefijo, std::string_view ano) {
    if (!EsAnoProceso(ano)) throw std::invalid_argument("Año de proceso no válido: " + std::string(ano));
    return std::string(prefijo) + std::string(ano);
}

std::string NombreTablaMes(std::string_view prefijo, std::string_view mes, std::string_view ano) {
    if (!EsMesProceso(mes)) throw std::invalid_argument("Periodo de proceso no válido: " + std::string(mes));
    // The period is checked here and the year in the call: "Tr", "03" and "2024" pass as "Tr03"
    // and "2024" and give "Tr032024".
    return NombreTablaAnual(std::string(prefijo) + std::string(mes), ano);
}

std::string TablaDeReporte(std::string_view alias, std::string_view mes, std::string_view ano) {
    // substr shortens the count for a short or empty alias, which then matches no prefix. The name
    // returned takes the letters of the table, not those of the alias: "trab" with "03" and "2024"
    // gives "TR032024".
    const std::string prefijo = db::text::upper(std::string(alias.substr(0, !alias.empty() && alias[0] == 'M' ? 3 : 2)));
    for (const auto& p : kPrefijosReporte) {
        if (prefijo != p.letras) continue;
        switch (p.sufijo) {
        case Prefijo::Ano: return NombreTablaAnual(p.letras, ano);
        case Prefijo::MesAno: return NombreTablaMes(p.letras, mes, ano);
        case Prefijo::Ninguno: return p.letras;
        }
    }
    return {};
}

std::function<std::string(const std::string& alias)> TablasDeReporte(std::string mes, std::string ano) {
    // The function owns its period and year, so it can outlive the caller's strings; a wrong value
    // throws when it is called, not here.
    return [mes = std::move(mes), ano = std::move(ano)](const std::string& alias) { return TablaDeReporte(alias, mes, ano); };
}

} // namespace vorlan::common
