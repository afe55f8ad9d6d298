#pragma once
// The rows of the fixed-asset register: one row per balance row of a fixed asset, with its cost
// movements and depreciation over the year up to the processing period, read from the asset
// balances through the balance calculator (SaldoActivo) and completed from the asset master.
// The electronic book 7.1 and the printed register (format 7.1) differ only in the options;
// the asset workbook takes each asset's accumulated depreciation from the same rows.
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "db/currency.h"
#include "db/date.h"
#include "db/value.h"

namespace vorlan::db { class Database; }

namespace vorlan::common::activos {

// Which register the rows are for.
enum class Registro {
    Libro,     // the electronic book: accounts 33, depreciation of the year from January,
               // the opening depreciation apart, the asset's voucher
    Impreso,   // the printed register: accounts 32 and 33, depreciation of the processing month
               // alone, the depreciation accumulated to the month before apart
    Arrendamiento,   // the electronic book of leased assets: accounts 32, cost at the opening,
                     // no retirements, depreciation to the month before, of the month, of the
                     // year (both sides) apart, the asset's voucher
};

struct OpcionesActivos {
    Registro registro = Registro::Libro;
    bool extranjera = false;         // amounts from the foreign-currency balances ("AE")
    bool incluirInactivos = false;   // also the assets whose status is not 0 (in use)
};

// One row of the register (the columns of the work table xCtbActivos).
struct FilaActivo {
    std::string Cuenta, Codigo, Tipo, Numero;
    db::Currency Saldo_Inicial, Adquisiciones, Mejoras, Retiros, Otros_Ajustes, Valor_Historico;
    db::Currency Valor_Ajustado;
    db::Value Fecha_Adquisicion, Fecha_Inicio;
    double Porc_Depreciacion = 0;
    db::Currency Dep_Acum_Eje_Ant, Dep_Del_Ejercicio, Dep_Del_Ejerc_Retiros, Dep_Del_Ejerc_Otros_Ajust;
    db::Currency Dep_Acum_Historica, Dep_mas_Ajuste;
    std::string Tipo_Voucher, Numero_Voucher, Mes, Ano;   // the electronic book only
};

// An asset the electronic book leaves out because its use starts after the book's period.
struct ActivoSinUso {
    std::string Codigo, Tipo, Numero;
    db::Date inicio;   // the start of use (FDepreciacion_Inicial)
};

struct FilasActivos {
    std::vector<FilaActivo> filas;
    int sinMaestro = 0;   // balance rows left out: their asset is not in the master
    int inactivos = 0;    // balance rows left out: their asset is not in use
    int posteriores = 0;  // electronic book: rows left out, their asset acquired after its period
    // Electronic book: the rows left out because their asset's use starts after its period
    // (the published register admits no start of use after the book's date).
    std::vector<ActivoSinUso> sinUso;
};

// Where the rows are read: the company-year database, the year "YYYY", the processing period
// "01".."14" and the account length.
struct OrigenActivos {
    db::Database* empresa = nullptr;
    std::string ano;
    std::string mesPro;
    int longCta = 0;
};

// The rows, ordered by account, asset code, kind and number. An asset with rows on several
// accounts that share one depreciation account has that depreciation on the first of them alone. Throws db::DbError when a table
// cannot be read and std::invalid_argument for a period outside "01".."14".
FilasActivos ConstruirFilasActivos(const OrigenActivos& origen, const OpcionesActivos& opciones);

// Appends the rows to `tabla` of `trabajo` (structure xCtbActivos), in the caller's transaction.
// The electronic books also write the asset's voucher and Columna36; the printed register leaves
// them at their defaults.
void EscribirFilasActivos(db::Database& trabajo, const std::string& tabla, const std::vector<FilaActivo>& filas,
                          Registro registro);

// Each asset's depreciation accumulated to the processing period (Dep_Acum_Historica of its
// rows on the printed register's terms, every status included), keyed by code, kind and number:
// the rows of every account the depreciation run depreciates (32, 33, 34 and 37), each
// depreciation account of the asset counted once.
using ClaveActivo = std::tuple<std::string, std::string, std::string>;
std::map<ClaveActivo, db::Currency> DepreciacionAcumulada(const OrigenActivos& origen, bool extranjera = false);

} // namespace vorlan::common::activos
