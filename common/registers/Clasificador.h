#pragma once
// The register configuration and the classifier that spreads the journal lines of a document
// over the register's columns.
//
// A register kind ("06" purchases, "10" sales, "11" 8.1, ...) configures, in the CueReporte rows
// of its code, up to twenty columns, each a list of account prefixes with a sign. A journal line
// goes to a column by the first configured prefix its account begins with, columns first, rows
// second, and by the rules of the register about tax accounts and the line's column letter.
// Every register kind's rule is one row of data (ReglaClasificacion); the scan is one.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "db/currency.h"

namespace vorlan::db {
class Database;
}

namespace vorlan::common::registros {

inline constexpr int kColumnasRegistro = 20;
// Rows 0 to 99: a configuration row past ordinal 99 stops the build.
inline constexpr int kFilasConfiguracion = 100;
// The electronic registers admit rows 0 to 100, every one searched.
inline constexpr int kFilasRegistrosElectronicos = 101;

// The message of a configuration with a row past ordinal 99.
inline constexpr const char* kMensajeLimiteCuentas =
    "La configuración del reporte tiene más de 100 cuentas x columna. Solo se admiten 100.";

// A configuration that cannot be used; what() is the message for the user (title "Error").
class ErrorConfiguracion : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A column letter whose column lies outside the register; the builder names the voucher
// (MensajeLetraFueraDeTabla) and stops.
class ErrorLetraColumna : public std::runtime_error {
public:
    explicit ErrorLetraColumna(std::string letra)
        : std::runtime_error("Letra de columna fuera del registro: " + letra), letra_(std::move(letra)) {}
    const std::string& letra() const { return letra_; }

private:
    std::string letra_;
};
std::string MensajeLetraFueraDeTabla(const std::string& letra, const std::string& voucher);

// The configuration of a register kind: cuentas[r][c] the trimmed prefix of column c at row r
// (empty: nothing configured), signos[r][c] its sign; every loaded row is examined.
struct ConfiguracionRegistro {
    std::vector<std::array<std::string, kColumnasRegistro>> cuentas;
    std::vector<std::array<int, kColumnasRegistro>> signos;
    // Some row configures in column 1 (Cuenta2) a prefix beginning with "40".
    bool igvColumna2 = false;

    // Sets one cell, growing the rows as needed.
    void Fijar(int fila, int columna, std::string prefijo, int signo);
};

// Reads the CueReporte rows of `codigo` from the company-year database, in Orden order: the
// forty fields after Codigo by position (Cuenta1, Signo1, ..., Cuenta20, Signo20), Orden by name.
// A sign "-" gives -signoBase, any other signoBase (+1 for the sales registers, -1 where the
// register's Part makes a "-" count positive). A later row with the same Orden replaces the
// earlier. A row at or past ordinal `filas` (kMensajeLimiteCuentas) or an Orden that is no number from 0
// throws ErrorConfiguracion: the build never runs on part of its configuration.
ConfiguracionRegistro LeerConfiguracion(db::Database& empresa, std::string_view codigo, int signoBase = 1,
                                        int filas = kFilasConfiguracion);

// What a document has collected: the amounts of the register columns (0 to 19; 20 the total,
// 21 unused, as the builders keep them), a tax account met, a column letter met.
struct SumasDocumento {
    std::array<db::Currency, 22> sumas{};
    bool impuesto = false;
    bool columna = false;
    void Reiniciar() { *this = SumasDocumento{}; }
};

// How a register kind reads the line's column letter.
enum class ModoLetra : std::uint8_t {
    Ninguna,     // the register takes no letter, or ignores it
    Pares,       // "A" 0, "B" 2, "C" 4, "D" 6: a pair of base and tax columns; D the untaxed column
    Simple,      // "A" 0, "B" 1, "C" 2, ...
    Ventas141,   // "C" 5, "D" 6, any other letter as Simple
};

// A register kind's rule, applied at a match of the line's account in column c, row r.
struct ReglaClasificacion {
    int columnas = kColumnasRegistro;          // columns examined
    std::array<std::string_view, 2> impuesto;  // tax-account prefixes (empty: none)
    ModoLetra letra = ModoLetra::Ninguna;
    // A non-tax account of a document with a tax line met: column 0 is passed over (unless
    // !saltaColumna0), columns from `propiaDesde` on keep their amount, the others go to
    // `destinoConImpuesto` (-1: their own column) with the sign of (r, c).
    bool saltaColumna0 = true;
    int destinoConImpuesto = -1;
    int propiaDesde = kColumnasRegistro;
    // Every matching cell adds and the scan goes on (withholding registers).
    bool cadaCoincidencia = false;
};

// The one scan: true when some configured prefix matched the account. A match always adds the
// amount once: a scan that passes every match over adds to the first matched cell's column.
bool Clasificar(const ReglaClasificacion& regla, const ConfiguracionRegistro& config, std::string_view cuenta,
                db::Currency importe, std::string_view letra, SumasDocumento& doc);

// The register kinds.
extern const ReglaClasificacion kReglaCompras81, kReglaCompras82, kReglaCompras83, kReglaHonorarios, kReglaVentas141,
    kReglaVentas142, kReglaConsultaVentas, kReglaConsultaCompras, kReglaRegistro, kReglaRetenciones,
    kReglaRegistroVentas, kReglaRegistroCompras, kReglaDeclaracionCompra, kReglaDeclaracionVenta;

// The electronic purchase and sales registers.
bool ClasificarCuenta81(const ConfiguracionRegistro& c, std::string_view cuenta, db::Currency importe,
                        std::string_view letra, SumasDocumento& doc);
bool ClasificarCuenta82(const ConfiguracionRegistro& c, std::string_view cuenta, db::Currency importe, SumasDocumento& doc);
bool ClasificarCuenta83(const ConfiguracionRegistro& c, std::string_view cuenta, db::Currency importe, SumasDocumento& doc);
bool ClasificarCuentaHonorarios(const ConfiguracionRegistro& c, std::string_view cuenta, db::Currency importe,
                                SumasDocumento& doc);
bool ClasificarCuenta141(const ConfiguracionRegistro& c, std::string_view cuenta, db::Currency importe,
                         std::string_view letra, SumasDocumento& doc);
bool ClasificarCuenta142(const ConfiguracionRegistro& c, std::string_view cuenta, db::Currency importe, SumasDocumento& doc);
// The register queries (sales "10", purchases "06").
bool ClasificarCuenta(const ConfiguracionRegistro& c, std::string_view cuenta, db::Currency importe,
                      std::string_view letra, SumasDocumento& doc);
bool ClasificarCuentaCompras(const ConfiguracionRegistro& c, std::string_view cuenta, db::Currency importe,
                             std::string_view letra, SumasDocumento& doc);
// The register reports.
bool AcumularColumnasRegistro(const ConfiguracionRegistro& c, std::string_view cuenta, db::Currency importe,
                              SumasDocumento& doc);
bool AcumularColumnasRetenciones(const ConfiguracionRegistro& c, std::string_view cuenta, db::Currency importe,
                                 SumasDocumento& doc);
bool AcumularColumnasVentas(const ConfiguracionRegistro& c, std::string_view cuenta, db::Currency importe,
                            std::string_view letra, SumasDocumento& doc);
bool AcumularColumnasCompras(const ConfiguracionRegistro& c, std::string_view cuenta, db::Currency importe,
                             std::string_view letra, SumasDocumento& doc);
// How a register kind settles a document's columns once its last line is classified. A move
// "a takes de" adds column de into column a and empties de, so a matched amount is never lost.
struct ReglaFinDocumento {
    bool letraConserva = true;   // a document with a column letter keeps its columns
    // With a tax line: conImpuesto.a takes conImpuesto.de when column a is zero to two decimals
    // and no row configures a tax prefix in column 1 (-1: no move).
    struct Movimiento {
        int a = -1;
        int de = -1;
    };
    Movimiento conImpuesto;
    Movimiento sinImpuesto;   // without a tax line: a takes de (-1: no move)
};

// The end-of-document rules of the declaration files: purchases move an untaxed document's
// base into the non-taxed column 6; sales put column 3 into an empty column 1 of a taxed
// document, and an untaxed document's column 1 into column 2.
extern const ReglaFinDocumento kFinDeclaracionCompra, kFinDeclaracionVenta;

// Applies the rule to the document's columns 0 to 19.
void CerrarDocumento(const ReglaFinDocumento& regla, const ConfiguracionRegistro& config, SumasDocumento& doc);

// The declaration files.
bool ClasificarCuentaCompra(const ConfiguracionRegistro& c, std::string_view cuenta, db::Currency importe,
                            std::string_view letra, SumasDocumento& doc);
bool ClasificarCuentaVenta(const ConfiguracionRegistro& c, std::string_view cuenta, db::Currency importe,
                           std::string_view letra, SumasDocumento& doc);

} // namespace vorlan::common::registros
