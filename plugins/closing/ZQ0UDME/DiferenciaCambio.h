#pragma once
// The month's exchange difference without a window: the accounts and closing rates of the year
// (table "Di"), the opening checks, and the run that replaces the system vouchers "800" of the
// processing month: the open foreign documents revalued at the period's closing rates, the foreign
// account balances revalued, each its own voucher numbered in turn from "000001" as it gets its
// first line (a voucher without lines takes no number), and the month's account and document
// balances rebuilt from its lines around them. Lines are written and posted through the
// shared writer of vouchers (common/asientos) and the posting engine, as every writer of vouchers.
//
// A run is one transaction on the company-year database: its write lock is taken first (held by
// another station: waited for under the lock-retry rule; the "in use" message when the user stops
// waiting, nothing written), the month lock and the balances are checked inside it, and a failure
// anywhere rolls everything back.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ClaveMovimiento.h"
#include "asientos/MesDiario.h"
#include "asientos/Numeracion.h"
#include "common/ParametrosdeSesion.h"
#include "db/currency.h"
#include "db/database.h"
#include "db/date.h"

namespace vorlan::plugins::udme {

inline constexpr const char* kTipoDiferencia = common::kTipoDiferenciaCambio;
// The value of a rate field that holds no rate.
inline constexpr double kTasaVacia = 0.001;
inline constexpr const char* kDetalleDocumentos = "DCP Asiento por Diferencia de Cambio";
inline constexpr const char* kDetalleSaldos = "Asiento por Diferencia de Cambio Saldos";

inline constexpr const char* kSaldosVacios = "Archivo de Saldos vacio.";
inline constexpr const char* kProcesoCompleto = "Proceso completo.";
inline constexpr const char* kMesBloqueado = asientos::kMesBloqueadoSupervisor;
inline constexpr const char* kEnUso =
    "La Base de Datos a ser actualizada está siendo usada.\nPida a los usuarios salir de Vorlan 2 y reintente...";
inline constexpr const char* kSinTasas =
    "Los tipos de cambio de compra y de venta del periodo deben ser mayores a 0.001.";

// What the process works on: the company-year database, the database of the model tables (the
// journal's indexes are made again from its "xCtbTra"), the year and period, the account and
// budget levels, the company's bare RUC and the user.
struct Contexto {
    db::Database* empresa = nullptr;
    db::Database* modelos = nullptr;
    std::string ano;   // "YYYY"
    std::string mes;   // "01".."14"
    int longCta = 0;
    std::string niveles, nivelesIngresos, nivelesEgresos;
    int longIngresos = 0, longEgresos = 0;
    std::string ruc;
    std::string usuario;
};
// The context of the session's period, as the plug-in receives it.
Contexto ContextoDe(const common::ParametrosdeSesion& p);

// The company tables of the process, named from the year and period (names checked).
struct Tablas {
    std::string Pl, MPl, Sa, Ex, SN, SE, AN, AE, Pr, El, Do, Ca, Di, Tr;
};
Tablas TablasDe(const Contexto& c);

// The period's number 1..14; std::invalid_argument for another text.
int NumeroPeriodo(const std::string& mes);
// The date of the difference vouchers: the last day of the period's month, 1 January for the
// opening period "01" and 31 December for the closing "14".
db::Date FechaDelPeriodo(const std::string& ano, const std::string& mes);

// The accounts and the fourteen rate pairs of the year (element k is period k + 1).
struct DatosDiferencia {
    std::string cuentaPerdida;    // cmbPlan1
    std::string cuentaGanancia;   // cmbPlan2
    std::string centroCosto;      // cmbPlan3
    std::array<double, 14> compra{}, venta{};
    DatosDiferencia() {
        compra.fill(kTasaVacia);
        venta.fill(kTasaVacia);
    }
};

// The year's row of "Di" (columns read by name), then, for rate fields still empty, the rates of
// "Ca" of the period's date (FechaDelPeriodo) and, for the period "02", those of 31 December of the
// year before in element 0.
DatosDiferencia CargarDatosDiferencia(const Contexto& c);
// Stores the accounts and the 28 rates in the year's row of "Di", adding the row when the year has
// none.
void GrabarDatosDiferencia(db::Database& db, const std::string& tablaDi, const std::string& ano,
                           const DatosDiferencia& d);

// The analysis accounts of a chart type (6, 7 or 9), code and name, by code.
std::vector<std::pair<std::string, std::string>> CuentasDeTipo(db::Database& db, const std::string& plan, int tipo);
// True when the chart holds the account code as typed.
bool CuentaExiste(db::Database& db, const std::string& plan, const std::string& cuenta);

// The opening checks, in order: empty account balances, the locked month (the command's flag or
// the stored lock), balances that need a recovery. The message of the first that fails; empty
// when all pass.
std::string RevisarApertura(const Contexto& c, int tiCerrado);

struct Resultado {
    bool completo = false;   // committed
    std::string error;       // the failure, when not complete
    int lineasDocumentos = 0;   // lines of voucher 000002, destination lines included
    int lineasSaldos = 0;       // lines of voucher 000003, destination lines included
    // Vouchers of the month whose lines the rebuild re-rated and left unbalanced in national
    // currency, in the journal's order.
    std::vector<asientos::VoucherDescuadrado> descuadrados;
};

// The message that ends a committed run: "Proceso completo." and, when the run left vouchers
// unbalanced in national currency, the first ten of them and how many more.
std::string MensajeFinal(const Resultado& r);

// Progress of a run: the step's text and the fraction done of it.
using Avance = std::function<void(const std::string& paso, double fraccion)>;

// The process for the period of `c` with the accounts and rates `d`: refused before anything is
// written when the period's buying or selling rate is not above 0.001 or an account is not in the
// chart; the "in use" text when another station holds the write lock and the user declines to go
// on waiting for it (the lock-retry rule's question). The accounts and rates are
// stored in "Di" within the run. Nothing is shown here.
Resultado Ejecutar(const Contexto& c, const DatosDiferencia& d, const Avance& avance = {});

} // namespace vorlan::plugins::udme
