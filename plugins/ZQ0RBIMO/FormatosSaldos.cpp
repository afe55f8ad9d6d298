// The formats of the inventory-and-balance book that print straight from the balance tables of
// the company-year database: no work table, only the definition, the selection of the balance
// rows, the heading values and the bindings of the definition's aliases. One row of data per
// format.
#include <array>
#include <string>

#include "Constructores.h"

namespace vorlan::plugins::libros {

namespace {

// What the selection keeps, besides the account range.
enum class Filas {
    Cuentas,       // account rows only ({Sa.Tipo} = '01')
    Auxiliares,    // account rows and account-with-auxiliary rows ('01' or '02')
};

// How the accounts are written in the selection.
enum class Forma {
    Rango,     // {Sa.Cuenta} >= 'desde   ' And {Sa.Cuenta} <= 'hasta999'
    Entre,     // {Sa.Cuenta} IN 'desde   ' TO 'desde999'
};

// Which company tables the definition's aliases read, besides Sa (the balances of the currency).
enum Vinculo : unsigned {
    kTr = 1U << 0,   // the processing period's journal lines
    kPl = 1U << 1,   // the chart
    kAu = 1U << 2,   // the auxiliaries
    kBa = 1U << 3,   // the banks
    kSN = 1U << 4,   // the document balances of the currency
};

struct FormatoSaldos {
    int codigo;
    const char* archivo;   // without ".rpt"
    bool variante;         // an "S" variant for the tax authority's layout
    bool rucPrimero;       // the book's heading order (RUC before MONEDA)
    Filas filas;
    Forma forma;
    std::array<const char*, 4> rangos;   // pairs desde, hasta; the second pair may be empty
    const char* extra;                   // appended to the selection
    // The bindings in the order they are made.
    std::array<unsigned, 5> orden;
};

constexpr std::array<unsigned, 5> kSaTrPl{kTr, kPl, 0, 0, 0};
constexpr std::array<unsigned, 5> kSaTrPlAuBa{kTr, kPl, kAu, kBa, 0};
constexpr std::array<unsigned, 5> kSaPlBa{kPl, kBa, 0, 0, 0};
constexpr std::array<unsigned, 5> kSaSNPlAu{kSN, kPl, kAu, 0, 0};
constexpr std::array<unsigned, 5> kSaPl{kPl, 0, 0, 0, 0};
constexpr std::array<unsigned, 5> kSaPlAuSN{kPl, kAu, kSN, 0, 0};
constexpr std::array<unsigned, 5> kSaPlTr{kPl, kTr, 0, 0, 0};

constexpr FormatoSaldos kFormatos[] = {
    {1011, "Formato1_1", false, false, Filas::Cuentas, Forma::Rango, {"10", "103", "", ""}, "", kSaTrPl},
    {1012, "Formato1_2", false, false, Filas::Cuentas, Forma::Rango, {"104", "109", "", ""}, "", kSaTrPlAuBa},
    {3032, "Formato3_2", true, true, Filas::Cuentas, Forma::Rango, {"10", "109", "", ""}, "", kSaPlBa},
    {3033, "Formato3_3", true, false, Filas::Auxiliares, Forma::Entre, {"12", "12", "", ""}, "", kSaSNPlAu},
    {3034, "Formato3_4", false, false, Filas::Auxiliares, Forma::Rango, {"14", "14", "", ""}, "", kSaSNPlAu},
    {3035, "Formato3_5", true, false, Filas::Auxiliares, Forma::Rango, {"16", "16", "", ""}, "", kSaSNPlAu},
    {3036, "Formato3_6", false, false, Filas::Auxiliares, Forma::Rango, {"19", "19", "", ""}, "", kSaSNPlAu},
    {30310, "Formato3_10", false, false, Filas::Cuentas, Forma::Rango, {"40", "40", "", ""}, "", kSaPl},
    {30311, "Formato3_11", true, false, Filas::Auxiliares, Forma::Rango, {"41", "41", "", ""}, "", kSaPlAuSN},
    {30312, "Formato3_12", true, false, Filas::Auxiliares, Forma::Rango, {"42", "42", "", ""}, "", kSaPlAuSN},
    {30313, "Formato3_13", true, false, Filas::Auxiliares, Forma::Rango, {"46", "46", "", ""}, "", kSaPlAuSN},
    {30314, "Formato3_14", false, false, Filas::Auxiliares, Forma::Rango, {"47", "47", "", ""}, "", kSaPlAuSN},
    {30315, "Formato3_15", false, false, Filas::Cuentas, Forma::Rango, {"37", "37", "49", "49"}, "", kSaPlTr},
    {30331, "Formato13", false, false, Filas::Auxiliares, Forma::Rango, {"13", "13", "", ""}, " And {Pl.Analisis}",
     kSaSNPlAu},
    {30332, "Formato44", false, false, Filas::Auxiliares, Forma::Rango, {"44", "44", "", ""}, "", kSaPlAuSN},
    {30333, "Formato18", false, false, Filas::Auxiliares, Forma::Entre, {"18", "18", "", ""}, "", kSaSNPlAu},
    {30334, "Formato45", false, false, Filas::Auxiliares, Forma::Rango, {"45", "45", "", ""}, "", kSaPlAuSN},
    {30335, "Formato43", false, false, Filas::Auxiliares, Forma::Rango, {"43", "43", "", ""}, "", kSaPlAuSN},
};

std::string Cuentas(const FormatoSaldos& f, int longitud) {
    const auto una = [&](const char* desde, const char* hasta) {
        if (f.forma == Forma::Entre)
            return "{Sa.Cuenta} IN '" + CuentaDesde(desde, longitud) + "' TO '" + CuentaHasta(hasta, longitud) + "'";
        return RangoCuentas(desde, hasta, longitud);
    };
    if (*f.rangos[2] == '\0') return una(f.rangos[0], f.rangos[1]);
    // Two ranges: either one, under the account-row condition.
    return "(" + una(f.rangos[0], f.rangos[1]) + " Or " + una(f.rangos[2], f.rangos[3]) + ")";
}

std::string Seleccion(const FormatoSaldos& f, int longitud) {
    const std::string cuentas = Cuentas(f, longitud);
    // Two ranges read "{Sa.Tipo} = '01' And (range Or range)".
    if (*f.rangos[2] != '\0') return std::string("{Sa.Tipo} = '01' And ") + cuentas + f.extra;
    return (f.filas == Filas::Cuentas ? kTipoUno : kTiposDos) + cuentas + f.extra;
}

} // namespace

std::optional<Preparacion> PrepararFormatoDeSaldos(const ContextoLibro& c, int codigo) {
    const FormatoSaldos* f = nullptr;
    for (const auto& x : kFormatos)
        if (x.codigo == codigo) f = &x;
    if (!f) return std::nullopt;

    Preparacion p;
    p.archivo = std::string(f->archivo) + (f->variante && c.sunat ? "S.rpt" : ".rpt");
    p.seleccion = Seleccion(*f, c.sesion.tiLongCta);
    if (f->rucPrimero) ParametrosCabeceraLibro(c, p);
    else ParametrosCabeceraFormato(c, p);
    p.tablas.emplace_back("Sa", c.B());
    for (unsigned v : f->orden) {
        switch (v) {
        case kTr: p.tablas.emplace_back("Tr", c.tablas.Tr); break;
        case kPl: p.tablas.emplace_back("Pl", c.tablas.Pl); break;
        case kAu: p.tablas.emplace_back("Au", c.tablas.Au); break;
        case kBa: p.tablas.emplace_back("Ba", c.tablas.Ba); break;
        case kSN: p.tablas.emplace_back("SN", c.D()); break;
        default: break;
        }
    }
    p.orientacion = 0;
    return p;
}

} // namespace vorlan::plugins::libros
