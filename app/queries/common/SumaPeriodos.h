#pragma once
// SumaPeriodos: the one builder of the SQL expressions over the period columns of a balance row
// (account balances "Sa"/"Ex", document balances "SN"/"SE" and the other tables of that layout).
// Every query window that sums periods of a balance table takes its expressions from here: the
// net movement of each period, the balance over a range of periods, the debit or credit sum over
// a range, the plain columns of a range.
//
// Periods are numbered as the processing period: 1 the opening ("Apertura"), 2 to 13 January to
// December, 14 the closing ("Cierre"). The columns are the balance tables' own period columns,
// named by clsCadenas::ColumnaSaldo, never taken from data. An empty cell counts as 0.
//
// The expressions add whole ten-thousandths; a sum beyond the range of an amount does not stay an
// integer, and reading it as an amount (Statement::columnCurrency) is then an error, never a value.
#include <string>
#include <string_view>
#include <vector>

namespace vorlan::app {

enum class LadoSaldo { Debe = 0, Haber = 1 };

class SumaPeriodos {
public:
    // alias: the balance table's name or alias in the statement ("Sa", "CtbMN"): letters, digits
    // and "_", starting with a letter; empty for bare column names. Anything else throws
    // std::invalid_argument.
    explicit SumaPeriodos(std::string alias = "Sa");

    const std::string& Alias() const { return alias_; }

    // The column of one period and side: Columna(2, Debe) is "Sa.Enero_Debe". A period outside
    // 1..14 throws std::out_of_range.
    std::string Columna(int periodo, LadoSaldo lado) const;
    // The columns of one side for the periods desde..hasta, in period order.
    std::vector<std::string> Columnas(int desde, int hasta, LadoSaldo lado) const;

    // The net movement of one period, debit minus credit, in parentheses.
    std::string Neto(int periodo) const;
    // The balance over desde..hasta: the nets of the periods added.
    std::string Saldo(int desde, int hasta) const;
    // The sum of one side's columns over desde..hasta.
    std::string Suma(int desde, int hasta, LadoSaldo lado) const;
    // The nets of the periods desde..hasta, each named by its period: "(…) AS Apertura, (…) AS
    // Enero" (no trailing comma).
    std::string NetosPorPeriodo(int desde, int hasta) const;

    // Ranges: desde runs from 1 to 14 and hasta from 0 to 14; hasta below desde is the empty range
    // (the opening balance before period 1), which lists no column and sums to the constant "0".
    // Anything else throws std::out_of_range.

private:
    std::string alias_;
};

} // namespace vorlan::app
