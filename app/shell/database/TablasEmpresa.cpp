#include "database/TablasEmpresa.h"

#include <stdexcept>

namespace vorlan::shell {

namespace {
bool digitos(std::string_view t, std::size_t n) {
    if (t.size() != n) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}
} // namespace

std::string anoDosDigitos(std::string_view ano) {
    if (!digitos(ano, 4)) throw std::invalid_argument("Año de proceso no válido: " + std::string(ano));
    return std::string(ano.substr(2));
}

NombresTablas nombresTablas(std::string_view ano, std::string_view mes) {
    if (!digitos(ano, 4)) throw std::invalid_argument("Año de proceso no válido: " + std::string(ano));
    if (!digitos(mes, 2) || mes < "01" || mes > "14")
        throw std::invalid_argument("Periodo de proceso no válido: " + std::string(mes));
    const std::string a(ano);
    NombresTablas n;
    auto& t = n.archivos;
    t[tabla::Pl] = "Pl" + a;
    t[tabla::MPl] = "MPl" + a;
    t[tabla::Pr] = "Pr" + a;
    t[tabla::El] = "El" + a;
    t[tabla::Do] = "Do" + a;
    t[tabla::Ca] = "Ca";
    t[tabla::Di] = "Di";
    t[tabla::MEstFin] = "xCtbMEstFin";
    t[tabla::Au] = "Au" + a;
    t[tabla::M2Au] = "M2Au" + a;
    t[tabla::Vo] = "Vo" + a;
    t[tabla::Sa] = "Sa" + a;
    t[tabla::Ex] = "Ex" + a;
    t[tabla::Gr] = "Gr";
    t[tabla::MEstFin2] = "xCtbMEstFin";
    t[tabla::Ba] = "Ba" + a;
    t[tabla::Ac] = "Ac" + a;
    t[tabla::MVo] = "MVo" + a;
    t[tabla::SN] = "SN" + a;
    t[tabla::SE] = "SE" + a;
    t[tabla::Ag] = "Ag" + a;
    t[tabla::AN] = "AN" + a;
    t[tabla::AE] = "AE" + a;
    n.trMes = "Tr" + std::string(mes) + a;
    n.mTrMes = "MTr" + std::string(mes) + a;
    return n;
}

void InitTableNames(Sesion& s) {
    NombresTablas n = nombresTablas(s.AnoProceso, s.MesProceso);
    s.ArchivosEmpresa = std::move(n.archivos);
    s.ArchivoTrMes = std::move(n.trMes);
    s.ArchivoMTrMes = std::move(n.mTrMes);
}

const std::string& validarCodigoArchivo(const std::string& codigo) {
    bool soloBlancos = true;
    for (unsigned char c : codigo) {
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':')
            throw std::invalid_argument("Código de empresa no válido para un nombre de archivo");
        if (c != ' ') soloBlancos = false;
    }
    if (soloBlancos || codigo.front() == '.')
        throw std::invalid_argument("Código de empresa no válido para un nombre de archivo");
    return codigo;
}

std::string nombreBaseEmpresa(const std::string& codigo, std::string_view ano2) {
    return "D" + validarCodigoArchivo(codigo) + std::string(ano2) + ".db";
}

std::string nombreBaseTrabajo(const std::string& codigo, std::string_view ano2) {
    return "Dmm" + validarCodigoArchivo(codigo) + std::string(ano2) + ".db";
}

std::filesystem::path carpetaTemporal(const std::filesystem::path& raiz) { return raiz / "Temp"; }

std::filesystem::path rutaBaseEmpresa(const Sesion& s) {
    return s.CarpetaDatos / nombreBaseEmpresa(s.CodigoEmpresa, anoDosDigitos(s.AnoProceso));
}

std::filesystem::path rutaBaseTrabajo(const Sesion& s) {
    return carpetaTemporal(s.UnidadPrograma) / nombreBaseTrabajo(s.CodigoEmpresa, anoDosDigitos(s.AnoProceso));
}

} // namespace vorlan::shell
