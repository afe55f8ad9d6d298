#pragma once
// The running balances of the account analysis, row by row in display order: shared by the
// preparation and the tests' set-wise reference it is compared with (the reference checks how
// lines meet their balance rows and the order; the balances themselves are held against the
// journal by the analysis tests).
#include <optional>
#include <string>

#include "db/currency.h"
#include "db/value.h"

namespace vorlan::app::analisis {

using db::Currency;
using db::Value;

// One row of the analysis table as the running balances need it.
struct FilaCorrida {
    bool total = false;
    bool analisis = false;
    std::string cuenta;   // trimmed codes
    std::string auxiliar;
    Currency saldoInicial, movimiento;                       // a blank amount reads as 0
    std::optional<Currency> saldoAuxiliar, saldoCuenta;      // blank unless set below
};

// The running balances of the rows in display order, one row at a time: an account's first row
// opens it (a total row there carries the account's closing balance); the following rows of a
// posting-level account run the account's balance from its opening balance and the balance of
// each auxiliary from the opening balance of the auxiliary's first row.
class Corrida {
public:
    void fila(FilaCorrida& f) {
        const Currency si = f.saldoInicial, mov = f.movimiento;
        if (!enCuenta_ || f.cuenta != cuenta_) {
            cuenta_ = f.cuenta;
            if (f.total) f.saldoCuenta = si + mov;
            enCuenta_ = f.analisis;
            saldoCuenta_ = si;
            auxiliar_.reset();
            return;
        }
        const std::string& aux = f.auxiliar;
        if (!auxiliar_ || aux != *auxiliar_) {
            auxiliar_ = aux;
            saldoAuxiliar_ = si;
        }
        if (f.total && !aux.empty()) {
            f.saldoAuxiliar = si + mov;
            return;
        }
        saldoCuenta_ += mov;
        f.saldoCuenta = saldoCuenta_;
        if (!(f.total && aux.empty())) saldoAuxiliar_ += mov;
        f.saldoAuxiliar = saldoAuxiliar_;
    }

private:
    bool enCuenta_ = false;
    std::string cuenta_;
    std::optional<std::string> auxiliar_;
    Currency saldoCuenta_, saldoAuxiliar_;
};

inline Value opcional(const std::optional<Currency>& c) { return c ? Value(*c) : Value::null(); }

} // namespace vorlan::app::analisis
