#pragma once
// The data of the pending-documents window, apart from its widgets: the accounts it offers, the
// document series of an account, the range the range dialog returns, the work table of pending
// documents ("Vencimiento": the statement by due date; "Morosidad": delinquency) and the report
// each print hands the window viewer.
//
// Every code, date and series reaches the statements as a bound value; the company tables are
// read through the company-year database attached to the work database by its path. A build runs
// in one transaction of the work database: when it fails nothing changes, the previous work
// table stays and the error reaches the caller.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "db/date.h"
#include "db/value.h"

class QWidget;

namespace vorlan::shell { struct Sesion; }
namespace vorlan::plugins { class clsViewWin; }

namespace vorlan::queries {

// The two report families of the list bar.
enum class FamiliaPendientes { Vencimiento, Morosidad };

// What the range dialog returns: each part applies only when set.
struct RangoPendientes {
    std::optional<std::pair<std::string, std::string>> auxiliares;   // first and last auxiliary, inclusive
    std::optional<std::pair<db::Date, db::Date>> vencimientos;       // first and last due date, inclusive
    std::optional<std::string> serie;                                // first three characters of the number
    bool vacio() const { return !auxiliares && !vencimientos && !serie; }
    bool operator==(const RangoPendientes&) const = default;
};

// The range of the dialog's boxes as "&Aceptar" takes them: the auxiliaries when both are filled
// and the first is not greater than the last (character codes of the texts as they stand); the
// due dates when both are given and the first is not later; the series when its text, trimmed, is
// not empty. A reversed or half-filled range adds nothing.
RangoPendientes ArmarRango(const std::string& auxiliarInicial, const std::string& auxiliarFinal,
                           const std::optional<db::Date>& fechaInicial, const std::optional<db::Date>& fechaFinal,
                           const std::string& serie);

// What one build covers.
struct SeleccionPendientes {
    FamiliaPendientes familia = FamiliaPendientes::Vencimiento;
    int tipo = 1;                        // the list bar's kind (iRango), 1 to 4
    std::vector<std::string> cuentas;    // the accounts; none (or one blank) lists nothing
    RangoPendientes rango;
};

// The accounts of the tree: current accounts of the chart with a category (type of auxiliary)
// and at least one document balance row, in account order: (Cuenta, Nombre).
std::vector<std::pair<std::string, std::string>> CuentasConDocumentos(shell::Sesion& s);

// Why the tree has no account, and what to set up where: no current account in the chart, current
// accounts without a type of auxiliary, or no document balances yet.
std::string MotivoSinCuentas(shell::Sesion& s);

// The series of an account's documents: the distinct first three characters of the trimmed
// document numbers of its national document balances, with their numeric value.
std::vector<std::pair<std::string, std::int64_t>> SeriesDeCuenta(shell::Sesion& s, const std::string& cuenta);

// True when the build makes the table of both currencies (SaldoMN and SaldoME): the statement,
// and the delinquency of kind 3 or 4.
bool AmbasMonedas(FamiliaPendientes familia, int tipo);

// Builds the work table `tabla` of the work database: one row per national document balance (for
// the single-currency delinquency, per row of the chosen currency's table) of the chosen accounts
// within the range, with its balance over the periods 01 to the processing period, then drops the
// settled documents: exactly zero in the currency of origin for the statement, between -0.009
// and 0.009 for the delinquency. A document without a foreign balance row (posted at rate 0) is
// kept with a foreign balance of 0. Returns the rows left. Throws on failure (nothing changed).
std::int64_t ConstruirPendientes(shell::Sesion& s, const std::string& tabla, const SeleccionPendientes& sel);

// The date the window shows: the last day of the processing month; the opening period shows the
// last day of the year before, the closing period the last day of the year. nullopt for a period
// or year that is not one.
std::optional<db::Date> FechaPendientes(const std::string& mesProceso, const std::string& anoProceso);

// One heading formula: its name, value and the viewer's kind (4 text, 2 logical as it is).
struct FormulaReporte {
    std::string nombre;
    db::Value valor;
    std::int16_t tipo = 4;
};

// What a print hands the viewer.
struct ReportePendientes {
    std::string archivo;                  // the report definition
    std::string alias;                    // the report table bound to the work table
    std::string orden;                    // sSort; empty for the order stored in the report
    std::string seleccion;                // sWhere; empty for none
    std::vector<FormulaReporte> formulas; // in the order of the report's parameters
};

// The heading values the window supplies.
struct CabeceraPendientes {
    std::string subtitulo;        // the header's caption
    bool variasCuentas = false;   // several marked accounts
    bool graficos = false;        // "&Gráficos por Auxiliar" ticked
};

// The statement of pending documents of a kind (1 daily, 2 weekly, 3 monthly, any other by
// auxiliary) and the delinquency report of a kind (1 national, 2 foreign, 3 both currencies,
// any other the national layout without selection).
ReportePendientes ReporteVencimiento(const shell::Sesion& s, int tipo, const CabeceraPendientes& c);
ReportePendientes ReporteMorosidad(const shell::Sesion& s, int tipo, const CabeceraPendientes& c);

// The report's run on a viewer: the session's values, the definition opened, the order or the
// selection, the heading formulas and the binding of the report table to the work table. False
// (after the viewer's error box) when the definition cannot be opened.
bool PrepararReportePendientes(plugins::clsViewWin& visor, QWidget* ventana, shell::Sesion& s,
                               const ReportePendientes& r, const std::string& tabla);

} // namespace vorlan::queries
