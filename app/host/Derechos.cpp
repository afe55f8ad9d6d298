/*
 * Two constant tables tie command keys to rights rows: one pairs a master with the key its menu
 * and tool-bar instances carry, the other links masters to row numbers. The alias table is
 * searched in either direction, while the rights table is built on first use and then only read. A
 * caller holding an instance key has to turn it into its master before asking for the row: "Plan"
 * gives "taPlan", which gives 6, whereas "Plan" asked directly gives -1. Lookups compare exact
 * bytes, so accents and letter case count.
 */
#include "host/Derechos.h"

#include <array>
#include <initializer_list>

namespace vorlan::app {
namespace {

struct Alias {
    std::string_view maestro;
    std::string_view comando;
};
// Names must stay unique on both sides, since a search from either side stops at its first match.
// The length is written out, so a seventeenth pair does not compile until the 16 is raised.
constexpr std::array<Alias, 16> kAlias{{
    {"taVouchers", "Transacciones"},
    {"taCartera", "ActualizacionDocumentos"},
    {"taPlan", "Plan"},
    {"taAuxiliares", "Auxiliares"},
    {"taActivosFijos", "ActivoFijo"},
    {"taTDocumentos", "Documentos"},
    {"taTVouchers", "Vouchers"},
    {"arPresupuesto", "Ingreso"},
    {"taCfgPresupuesto", "Egreso"},
    {"taBancos", "Bancos"},
    {"taBancaria", "ConciliacionBancaria"},
    {"taCambios", "Cambios"},
    {"taGrupos", "Grupos"},
    {"coEstCtaxCta", "ConsultaEstadodeCuentaxCuentas"},
    {"coEstCtaCte", "ConsultaEstadodeCuentaxAuxiliar"},
    {"coAnaCuentas", "ConsultaAnalisisdeAuxiliares"},
}};

// Rows are added in ascending order, which the header promises to callers, and some numbers have
// no key here (3, 20, 24). A new key goes in at the place of its row.
std::vector<VinculoDerecho> vinculos() {
    std::vector<VinculoDerecho> v;
    // Keys given together share one right: row 22 governs "Formato_5_1", "Formato_5_2" and
    // "PLECFG51" alike. The stored views point at string literals; a key assembled at run time
    // would dangle in the static vector.
    auto fila = [&](int f, std::initializer_list<std::string_view> keys) {
        for (auto k : keys) v.push_back({k, f});
    };
    fila(1, {"prCreaEmp"});
    fila(2, {"prFecha"});
    fila(4, {"taVouchers"});
    fila(5, {"taCartera"});
    fila(6, {"taPlan"});
    fila(7, {"taAuxiliares"});
    fila(8, {"Agrupacion"});
    fila(9, {"taActivosFijos"});
    fila(10, {"taTDocumentos"});
    fila(11, {"taTVouchers"});
    fila(12, {"arPresupuesto"});
    fila(13, {"taCfgPresupuesto"});
    fila(14, {"taBancos"});
    fila(15, {"taBancaria"});
    fila(16, {"taCambios"});
    fila(17, {"taGrupos"});
    fila(18, {"UtDifdeCambio"});
    fila(19, {"Depreciacion"});
    fila(21, {"ConsultaAnalisis", "reAnaCuentas", "SumasporCuenta", "ConsultaRegCompras", "ConsultaRegVentas",
              "ConsultaBalance", "ConsultaFF"});
    fila(22, {"Formato_5_1", "Formato_5_2", "PLECFG51"});
    fila(23, {"Formato_6_1"});
    fila(25, {"Formato_1_1"});
    fila(26, {"Formato_1_2"});
    fila(27, {"DocumentosdeBancos", "ConsultaBancos"});
    fila(29, {"Formato_3_1", "IndicesFinancieros", "FlujodeCaja", "EstadosFinancieros"});
    fila(30, {"Formato_3_2", "ResumendeInventarios"});
    constexpr std::array<std::string_view, 8> k31{"Formato_3_3", "Formato_3_4", "Formato_3_5", "Formato_3_6",
                                                   "Formato_3_8", "Formato_3_9", "Formato_3_10", "Formato_3_11"};
    // The position sets the row: index 0 is row 31 and index 4, "Formato_3_8", is row 35. The list
    // has no "Formato_3_7", so a row cannot be worked out from the key's number, and a name
    // inserted here moves the ones after it.
    for (std::size_t i = 0; i < k31.size(); ++i) fila(31 + static_cast<int>(i), {k31[i]});
    fila(39, {"Formato_3_12", "FORMATO_13", "FORMATO_18", "FORMATO_43", "FORMATO_44", "FORMATO_45",
              "LibrosElectronicos", "PDBExportador", "PDBImportador", "PDBFormadePago", "PDBAnexo",
              "PDBTiposdeCambio"});
    constexpr std::array<std::string_view, 7> k40{"Formato_3_13", "Formato_3_14", "Formato_3_15", "Formato_3_16",
                                                   "Formato_3_17", "Formato_3_18", "Formato_3_19"};
    for (std::size_t i = 0; i < k40.size(); ++i) fila(40 + static_cast<int>(i), {k40[i]});
    fila(48, {"Formato_8_1", "PLECFG81", "PLECFG82", "PLECFG83", "GenerarPLE"});
    fila(49, {"Formato_14_1", "PLECFG141", "PLECFG142"});
    fila(50, {"Formato_4_1"});
    fila(51, {"Formato_7_1"});
    fila(52, {"CPercepcion"});
    fila(53, {"CRetenciones"});
    fila(54, {"Formato_3_20", "reNaturaleza", "Standard"});
    fila(55, {"IngyEgr"});
    fila(56, {"reResultados"});
    fila(58, {"coEstCtaxCta"});
    fila(59, {"coEstCtaCte", "ResumendeCtaCte"});
    fila(60, {"coAnaCuentas"});
    fila(62, {"reAnaAuxiliar"});
    fila(63, {"reSalAuxiliares"});
    fila(65, {"AporAgrupacion"});
    fila(66, {"SAgrupacion", "ComparativodeAgrupacion"});
    fila(67, {"reCentrosdeC"});
    fila(68, {"reAnalisisCC"});
    fila(69, {"AnalisisdeGasto"});
    fila(71, {"reEjecucionPres"});
    fila(72, {"EPresupuestalIngreso"});
    fila(73, {"PMensualIngreso"});
    fila(74, {"PMensualEgreso"});
    fila(75, {"PDetalledeIngresos"});
    fila(76, {"PDetallledeEgresos"});
    fila(78, {"BusquedaPeriodo"});
    fila(79, {"utIndex"});
    fila(80, {"utCierre"});
    fila(81, {"utAccesos"});
    fila(82, {"Backup"});
    fila(83, {"Restore"});
    fila(84, {"Consistencia"});
    fila(85, {"ImportarHojaExcel", "ImportarDatosExcel"});
    fila(86, {"CopiarDB"});
    fila(87, {"CambiodeAño"});
    fila(88, {"AsientodeCierre"});
    return v;
}

} // namespace

std::string_view ComandoDeMaestro(std::string_view maestro) {
    for (const auto& a : kAlias)
        if (a.maestro == maestro) return a.comando;
    return {};
}

std::string_view MaestroDeComando(std::string_view comando) {
    for (const auto& a : kAlias)
        if (a.comando == comando) return a.maestro;
    // This is the caller's own view handed back, valid only as long as the string behind it.
    return comando;
}

const std::vector<VinculoDerecho>& VinculosDerechos() {
    static const std::vector<VinculoDerecho> v = vinculos();
    return v;
}

int FilaDerechos(std::string_view maestro) {
    for (const auto& v : VinculosDerechos())
        if (v.maestro == maestro) return v.fila;
    return -1;
}

} // namespace vorlan::app
