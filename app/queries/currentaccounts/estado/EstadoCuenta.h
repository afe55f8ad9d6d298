#pragma once
// The statement of current account: every journal line of the current accounts (CtaCte = 1) of
// the year, from the opening period through the processing period, that lies in the ranges, with
// its document, voucher and amounts; unless the statement is historic, one opening row per
// account and auxiliary ("SALDO ANTERIOR") with everything dated before the start date; a
// pending-only statement keeps only the lines of documents still open; the currency chosen
// decides what the two amount columns hold.
//
// The result is the statement table of the work database (TablaEstado), which the statement
// windows show through their reports. Its columns: Cuenta, NomPla, Auxiliar, Tipo, Serie, Numero,
// Fecha, Vencimiento, Detalle, Original, Nombre, SaldoMN, SaldoME, Condicion, Voucher,
// NroVoucher, Clave (the line's document key, as the document balances' BusquedaDoc; empty on
// the opening rows).
//
// A build is one transaction of the work database: a failure leaves the four work tables as the
// previous build left them, so the statement shown before stays valid.
#include <functional>
#include <string>

namespace vorlan::shell { struct Sesion; }

namespace vorlan::queries {

enum class MonedaEstado { Nacional = 0, Extranjera = 1, Ambas = 2 };

// The ranges and options of a statement, as the window's controls hold them.
struct RangosEstado {
    std::string cuentaInicial, cuentaFinal;     // account codes (blank-padded or not)
    std::string fechaInicial, fechaFinal;       // "DD/MM/YYYY"; blank or "__/__/____" when empty
    std::string auxiliarInicial, auxiliarFinal;
    std::string documentoInicial, documentoFinal;
    std::string categoria;                      // the chosen group code of prefix "CX"; empty for none
    std::string nombreCategoria;                // its name, for the description
    bool historico = false;
    bool pendientes = false;
    MonedaEstado moneda = MonedaEstado::Nacional;
};

class EstadoCuenta {
public:
    // Whose statement: the one by auxiliary leaves the opening rows' series empty, the one by
    // account writes "0000" there.
    enum class Vista { PorAuxiliar, PorCuenta };

    // Draws the four work-table names of the work database and places the model tables the
    // statement takes its columns from ("xCtbNum", "xCtbAux", "xCtbPla") there when missing.
    EstadoCuenta(shell::Sesion& s, Vista vista);
    // Drops the four work tables.
    ~EstadoCuenta();
    EstadoCuenta(const EstadoCuenta&) = delete;
    EstadoCuenta& operator=(const EstadoCuenta&) = delete;

    const std::string& TablaMovAnterior() const { return movAnterior_; }
    const std::string& TablaEstado() const { return estado_; }
    const std::string& TablaSaldoAnterior() const { return saldoAnterior_; }
    const std::string& TablaPendientes() const { return pendientes_; }
    // The sums over the document balances' period columns through the processing period.
    const std::string& ExpresionSaldoMN() const { return expresionMN_; }
    const std::string& ExpresionSaldoME() const { return expresionME_; }

    // Builds the statement table from the ranges; answers the readable list of the ranges used
    // (the report's subtitle). Throws on failure (a missing period table, a statement the
    // database refuses, a date that is not one); nothing has changed then.
    std::string GenerarEstadoCuenta(const RangosEstado& r);

    // Told after each step of a build (a period's lines read): the steps done and their count.
    std::function<void(int hechos, int pasos)> Avance;

    // The description of the ranges alone, as GenerarEstadoCuenta answers it.
    static std::string DescripcionRangos(const RangosEstado& r);

private:
    shell::Sesion& s_;
    Vista vista_;
    std::string movAnterior_, estado_, saldoAnterior_, pendientes_;
    std::string expresionMN_, expresionME_;
};

} // namespace vorlan::queries
