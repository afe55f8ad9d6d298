#pragma once
// The document balances a register's walk asks for, to tell whether a document is paid: each of
// the two tables (national and foreign currency) decided at its first look-up, a table not much
// larger than the book's journal lines read whole once, a larger one row by row. A month in one
// currency never reads the other's table.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FilasRegistro.h"
#include "common/clsCalculoSaldos.h"
#include "db/currency.h"

namespace vorlan::plugins::gereg {

class SaldosDocumentos {
public:
    // `saldos` the calculator over the book's last period; `prefijos` the accounts whose lines
    // ask (digits: a document of another account is read on its own); the book's journal lines
    // are those of the vouchers of types `tipoDesde` to `tipoHasta` in the journal tables
    // `diarios` (the book's periods that have one).
    SaldosDocumentos(db::Database& empresa, const common::clsSaldos& saldos, const TablasPeriodo& t,
                     std::vector<std::string> prefijos, std::vector<std::string> diarios, std::string tipoDesde,
                     std::string tipoHasta);
    // The tables of the currencies the book's lines are in (`nacional`: "N"; `extranjera`: any
    // other) read whole into memory now (the supplier or customer accounts' rows), in the read
    // state of the caller: the balances then ask the company file for nothing but a row that
    // cannot be summed, which the single-row read reports.
    void LeerTablas(bool nacional, bool extranjera);
    // The balance of the document from the opening to the book's period, as
    // clsSaldos::SaldoDeDocumento gives it, in the table of the currency (`nacional`: "SN").
    db::Currency Saldo(bool nacional, std::string_view tipo, std::string_view serie, std::string_view numero,
                       std::string_view cuenta, std::string_view auxiliar);

private:
    std::int64_t LineasDelLibro() const;
    struct Tabla {
        std::string nombre;
        bool decidido = false;
        std::optional<common::SaldosDeTabla> leida;
    };
    db::Database& e_;
    const common::clsSaldos& saldos_;
    std::vector<std::string> prefijos_;
    std::vector<std::string> diarios_;
    std::string desde_, hasta_;
    Tabla sn_, se_;
};

} // namespace vorlan::plugins::gereg
