#include "database/TablasEmpresa.h"

#include <stdexcept>

#include "common/NombresTablas.h"

namespace vorlan::shell {

std::string anoDosDigitos(std::string_view ano) {
    if (!common::EsAnoProceso(ano)) throw std::invalid_argument("Año de proceso no válido: " + std::string(ano));
    return std::string(ano.substr(2));
}

NombresTablas nombresTablas(std::string_view ano, std::string_view mes) {
    // The month names first: they refuse a year or period that is not one.
    NombresTablas n;
    n.trMes = common::NombreTablaMes("Tr", mes, ano);
    n.mTrMes = common::NombreTablaMes("MTr", mes, ano);
    const auto anual = [&](const char* prefijo) { return common::NombreTablaAnual(prefijo, ano); };
    auto& t = n.archivos;
    t[tabla::Pl] = anual("Pl");
    t[tabla::MPl] = anual("MPl");
    t[tabla::Pr] = anual("Pr");
    t[tabla::El] = anual("El");
    t[tabla::Do] = anual("Do");
    t[tabla::Ca] = "Ca";
    t[tabla::Di] = "Di";
    t[tabla::MEstFin] = "xCtbMEstFin";
    t[tabla::Au] = anual("Au");
    t[tabla::M2Au] = anual("M2Au");
    t[tabla::Vo] = anual("Vo");
    t[tabla::Sa] = anual("Sa");
    t[tabla::Ex] = anual("Ex");
    t[tabla::Gr] = "Gr";
    t[tabla::MEstFin2] = "xCtbMEstFin";
    t[tabla::Ba] = anual("Ba");
    t[tabla::Ac] = anual("Ac");
    t[tabla::MVo] = anual("MVo");
    t[tabla::SN] = anual("SN");
    t[tabla::SE] = anual("SE");
    t[tabla::Ag] = anual("Ag");
    t[tabla::AN] = anual("AN");
    t[tabla::AE] = anual("AE");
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
