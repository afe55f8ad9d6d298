#pragma once
// The fixed-asset register apart from its windows: the key checks, the proposals of code and
// running number, the catalogue levels of the code table and the asset entered from a purchase
// line. The windows call these; the tests call them directly.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/value.h"

namespace vorlan::db {
class Database;
}

namespace vorlan::assets {

// The asset type whose number is always "000".
inline constexpr const char* kTipoUnidad = "000001";
// The types offered are the "TT" codes below this one.
inline constexpr const char* kTipoLimite = "000004";
inline constexpr int kAnchoCodigo = 5, kAnchoTipo = 6, kAnchoNumero = 3, kAnchoCorrelativo = 8;

// True when a row other than `idPropio` (0: none, an add) holds the key code + type + number.
bool ActivoDuplicado(db::Database& base, const std::string& tabla, const std::string& codigo, const std::string& tipo,
                     const std::string& numero, std::int64_t idPropio = 0);
// The highest stored code (running number) plus one, filled with "0" to 5 (8) digits.
std::string CodigoPropuesto(db::Database& base, const std::string& tabla);
std::string CorrelativoPropuesto(db::Database& base, const std::string& tabla);
// True when the code is one of the asset types the lists offer ("TT" below "000004").
bool TipoListado(db::Database& base, const std::string& tablaGr, const std::string& tipo);

// --- deleting assets ------------------------------------------------------------------------------
inline constexpr const char* kActivoConMovimientos =
    "No se pueden borrar Activos Fijos que tienen transacciones o saldos.\nEmita un reporte de Análisis de Cuenta "
    "para ubicar estos movimientos. Luego de eliminarlos, haga un proceso de Recuperacion de Saldos y podrá borrar el "
    "Activo Fijo.";
// Where an asset can be referred to: the journal month tables of a year ("Tr" + month + year)
// and the asset balance tables.
struct ReferenciasActivo {
    std::string ano;
    std::vector<std::string> tablasSaldo;
};
// True when a journal line of the year or a balance row with any amount refers to the asset.
bool ActivoConMovimientos(db::Database& base, const ReferenciasActivo& r, const std::string& codigo,
                          const std::string& tipo, const std::string& numero);
// Deletes, in one transaction, the asset rows of the keys (IdReg) that nothing refers to; those
// that something refers to stay and are named in the box above. Answers the assets kept
// ("code type number"); `eliminados` is true when the delete of the others was carried out.
std::vector<std::string> EliminarActivos(db::Database& base, const std::string& tabla, const ReferenciasActivo& r,
                                         const std::vector<std::int64_t>& claves, bool& eliminados);

// --- the catalogue levels: category "01", family "GR", class "CL", commodity "CM" ---------------
enum class Nivel { Categoria = 0, Familia, Clase, Commodity };
const char* PrefijoNivel(Nivel n);
// A level's rows (Nombre, Codigo) ordered by name; for the family, class and commodity only the
// rows under `superior`: the catalogue digits of the levels above (2, 4 or 6 digits).
struct ConsultaNivel {
    std::string sql;
    std::vector<db::Value> parametros;
};
ConsultaNivel FilasNivel(const std::string& tablaGr, Nivel n, const std::string& superior = {});
// The catalogue digits a chosen row stands for: the last 2 of a category's code, the last 4 of a
// family's, the whole class or commodity code.
std::string DigitosNivel(Nivel n, const std::string& codigoFila);
// The code of a level's row for a catalogue code: the first 2 (category) or 4 (family) digits
// filled with "0" to six, the first 6 (class), the whole code (commodity).
std::string ClaveNivel(Nivel n, const std::string& catalogo);
// The digits of the catalogue code that select the rows of a level (2, 4 or 6 first digits).
std::string SuperiorNivel(Nivel n, const std::string& catalogo);

// --- the asset entered from a purchase line -------------------------------------------------------
struct ActivoDeLinea {
    std::string Tipo, Numero, Nombre, Categoria, Marca, Modelo, Serie, Implementos, Unidad;
    double Cantidad = 1, Depreciacion = 10, Revaluacion = 0;
    std::optional<db::Date> Inicio;        // nothing: the table's default
    std::string Contrato;
    std::optional<db::Date> FechaLeasing;
    std::int32_t Cuotas = 0;
    std::string TipoVoucher, NroVoucher;   // the voucher being edited
    std::int32_t MesVoucher = 0;           // the processing period
    std::string AnoVoucher, Auxiliar, Usuario;
};
// Adds the asset under the lowest free code, searched and written in one transaction (two
// workstations never store the same code); lock conflicts under the lock rule. Answers the code
// written; throws, having written nothing, on failure.
std::string AgregarActivoDeLinea(db::Database& base, const std::string& tabla, const ActivoDeLinea& a);

} // namespace vorlan::assets
