#pragma once
// AnalisisCuenta: the account analysis of a range of accounts over a range of periods, prepared
// into work tables of the work database: every account and auxiliary of the range with its
// balance before the first period, its debits and credits of the periods, and, for posting-level
// accounts, every journal line of the periods with the account's and the auxiliary's running
// balance. Amounts are in national (MN) or foreign (ME) currency. No window: the query window
// shows the analysis table and the export reads it.
//
// The company's tables are read through the company-year database attached to the work
// database by its path; every code enters the statements as a bound value. Each period's lines
// are read once: every line meets its balance rows in memory, the rows are sorted there by the
// places of their key values, and are written in display order with their running balances,
// each value as it was read. A preparation runs in one transaction of the work database: when it
// fails, the work tables of the previous preparation are left as they were.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "db/database.h"

namespace vorlan::shell { struct Sesion; }

namespace vorlan::app {

struct OpcionesAnalisis {
    std::string cuentaDesde;   // first and last account of the range (text comparison, inclusive)
    std::string cuentaHasta;
    int mesDesde = 1;          // first and last period, 1 the opening ... 14 the closing
    int mesHasta = 1;
    bool extranjera = false;   // ME amounts and balances
    bool ordenFecha = true;    // lines by period then date; false: by document date
};

class AnalisisCuenta {
public:
    // The columns of the analysis table, in order (the grid's columns 1 to 20), then the mark of
    // the total rows "EsTotal" (1 on a total row) and the row's number in display order "NroFila".
    static const std::array<const char*, 22> kColumnas;
    enum Col {
        cCuenta, cPlNom, cAuxiliar, cAuNom, cFecha, cTipoDoc, cSerie, cNumeroDoc, cCambio, cMoneda, cSaldoInicial,
        cDebe, cHaber, cSaldoAuxiliar, cSaldoCuenta, cDetalle, cTipo, cNumero, cMes, cAnalisis, cEsTotal, cNroFila
    };

    // Takes the work-table names from the database file manager; the tables are dropped when the
    // object goes.
    explicit AnalisisCuenta(shell::Sesion& s);
    ~AnalisisCuenta();
    AnalisisCuenta(const AnalisisCuenta&) = delete;
    AnalisisCuenta& operator=(const AnalisisCuenta&) = delete;

    // Prepares the work tables. nullopt, with nothing done, when either account is blank.
    // Otherwise the number of rows of the analysis table. `avance` is called now and then with
    // the rows written so far (the window shows it and lets the screen repaint). Throws
    // (db::DbError, std::exception) on a missing period table, periods out of order or a failed
    // statement; the previous work tables then stay.
    std::optional<std::int64_t> Preparar(const OpcionesAnalisis& o,
                                         const std::function<void(std::int64_t)>& avance = {});

    // The work table shown in the grid (its rows in display order by rowid).
    const std::string& TablaAnalisis() const { return analisis_; }
    const std::string& TablaSaldos() const { return saldos_; }

private:
    shell::Sesion& s_;
    std::string saldos_;
    std::string analisis_;
};

} // namespace vorlan::app
