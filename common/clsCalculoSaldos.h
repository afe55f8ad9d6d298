#pragma once
// clsCalculoSaldos: the balance of one row of the balance tables over a range of periods, read
// from the company-year database. The row is found by the key the posting engine writes
// (ClaveSaldos), so a balance is always the balance of the row asked for.
//
// Periods are numbered as the processing period: 1 the opening, 2 to 13 January to December,
// 14 the closing. A balance is the debit minus the credit of the periods in the range: positive
// is a debit balance (settled by a credit), negative a credit balance. Amounts are exact; a sum
// beyond the range of Currency throws std::overflow_error.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "db/currency.h"

namespace vorlan::db {
class Database;
class Statement;
} // namespace vorlan::db

namespace vorlan::common {

class clsCalculoSaldos {
public:
    // db: the company-year database; longCta: the company's account length.
    clsCalculoSaldos(vorlan::db::Database& db, int longCta);

    // The processing period, "01" to "14": the last period of a balance unless a call says
    // otherwise. Throws std::invalid_argument for any other text.
    void Periodo(std::string_view mesProceso);
    void tcMesPro(std::string_view mesProceso) { Periodo(mesProceso); }
    int Periodo() const { return periodo_; }
    int LongitudCuenta() const { return longCta_; }

    // The balance of a document row of the document balances `tabla` ("SN" or "SE" + year).
    // desde / hasta: the periods of the range (by default 1 and the processing period). lado:
    // when given, only that side's amount over the range (0 the debit, 1 the credit).
    // A document without a row in the table has had no movement there: 0. Throws
    // vorlan::db::DbError when the table cannot be read, std::invalid_argument for a period outside 1..14 or a side
    // other than 0 and 1, and the key builder's error for a field too long for its key.
    vorlan::db::Currency SaldoDocumento(std::string_view tipo, std::string_view serie, std::string_view numero,
                                        std::string_view cuenta, std::string_view auxiliar, const std::string& tabla,
                                        std::optional<int> desde = std::nullopt,
                                        std::optional<int> hasta = std::nullopt,
                                        std::optional<int> lado = std::nullopt) const;

    // The balance of an account row of the account balances `tabla` ("Sa" or "Ex" + year):
    // account, auxiliary and cost centre as the row's key has them (blanks for none).
    vorlan::db::Currency SaldoCuenta(std::string_view cuenta, std::string_view auxiliar, std::string_view centroCosto,
                                     const std::string& tabla, std::optional<int> desde = std::nullopt,
                                     std::optional<int> hasta = std::nullopt,
                                     std::optional<int> lado = std::nullopt) const;

    // The balance of a fixed-asset row of the asset balances `tabla` ("AN" or "AE" + year): the
    // account, the asset code, its type and number, as the posting engine keys the row.
    vorlan::db::Currency SaldoActivo(std::string_view cuenta, std::string_view activo, std::string_view tipo,
                                     std::string_view numero, const std::string& tabla,
                                     std::optional<int> desde = std::nullopt, std::optional<int> hasta = std::nullopt,
                                     std::optional<int> lado = std::nullopt) const;

private:
    vorlan::db::Currency saldo(const std::string& tabla, const char* campoClave, const std::string& clave,
                               std::optional<int> desde, std::optional<int> hasta, std::optional<int> lado) const;
    vorlan::db::Database& db_;
    int longCta_;
    int periodo_ = 14;
};

// The faces the windows and plug-ins call the balance reader by; each only passes its call on.

// Account balances (bank reconciliation, ratios, profit and loss).
class clsSaldosCuenta {
public:
    clsSaldosCuenta(vorlan::db::Database& db, int longCta) : c_(db, longCta) {}
    void Inicializar(std::string_view mesProceso) { c_.Periodo(mesProceso); }
    void AsignarPeriodo(std::string_view mesProceso) { c_.Periodo(mesProceso); }
    vorlan::db::Currency SaldoCuenta(std::string_view cuenta, std::string_view auxiliar, std::string_view centroCosto,
                                     const std::string& tabla, int desde, int hasta,
                                     std::optional<int> lado = std::nullopt) const {
        return c_.SaldoCuenta(cuenta, auxiliar, centroCosto, tabla, desde, hasta, lado);
    }
    // The amount of SaldoCuenta, handed back in `monto`.
    void SaldoRango(std::string_view cuenta, std::string_view auxiliar, std::string_view centroCosto,
                    const std::string& tabla, int desde, int hasta, std::optional<int> lado,
                    vorlan::db::Currency& monto) const {
        monto = SaldoCuenta(cuenta, auxiliar, centroCosto, tabla, desde, hasta, lado);
    }

private:
    clsCalculoSaldos c_;
};

// Fixed-asset balances accumulated from a period to another (depreciation).
class clsSaldosAcumulados {
public:
    clsSaldosAcumulados(vorlan::db::Database& db, int longCta) : c_(db, longCta) {}
    void Periodo(std::string_view mesProceso) { c_.Periodo(mesProceso); }
    // tipo, the empty second key part, number, account and asset code; debit minus credit, the
    // opposite with opcionSigno 1.
    vorlan::db::Currency SaldoAcumulado(std::string_view tipo, std::string_view, std::string_view numero,
                                        std::string_view cuenta, std::string_view codigo, const std::string& tabla,
                                        int desde, int hasta, std::optional<int> opcionSigno = std::nullopt) const {
        const vorlan::db::Currency s = c_.SaldoActivo(cuenta, codigo, tipo, numero, tabla, desde, hasta);
        return opcionSigno == 1 ? -s : s;
    }

private:
    clsCalculoSaldos c_;
};

// Account, document and asset balances (statements, registers, exchange difference).
class clsSaldos {
public:
    clsSaldos(vorlan::db::Database& db, int longCta) : c_(db, longCta) {}
    void MesProceso(std::string_view mesProceso) { c_.Periodo(mesProceso); }
    void FijarPeriodo(std::string_view mesProceso) { c_.Periodo(mesProceso); }
    vorlan::db::Currency SaldoCuenta(std::string_view cuenta, std::string_view auxiliar, std::string_view centroCosto,
                                     const std::string& tabla, std::optional<int> desde = std::nullopt,
                                     std::optional<int> hasta = std::nullopt,
                                     std::optional<int> lado = std::nullopt) const {
        return c_.SaldoCuenta(cuenta, auxiliar, centroCosto, tabla, desde, hasta, lado);
    }
    // A document of the document balances ("SN"/"SE"), or, on the asset balances ("AN"/"AE"),
    // the asset row of type `tipo`, number `numero` and asset code `auxiliar` (the series empty).
    vorlan::db::Currency SaldoDeDocumento(std::string_view tipo, std::string_view serie, std::string_view numero,
                                          std::string_view cuenta, std::string_view auxiliar, const std::string& tabla,
                                          std::optional<int> desde = std::nullopt,
                                          std::optional<int> hasta = std::nullopt,
                                          std::optional<int> lado = std::nullopt) const;
    int Periodo() const { return c_.Periodo(); }
    int LongitudCuenta() const { return c_.LongitudCuenta(); }
    const clsCalculoSaldos& Calculo() const { return c_; }

private:
    clsCalculoSaldos c_;
};

// The document balances of one table ("SN"/"SE" + year) read in one pass, for a walk that asks
// for most of the table's documents: each balance as saldos.SaldoDocumento(tipo, serie,
// numero, cuenta, auxiliar, tabla) gives it, over the opening to the processing period of
// `saldos`. The keys match as the table's key column compares them (case and trailing blanks
// aside); a row whose amounts cannot be summed is left to the single-row read, which reports it
// when that document is asked for. With account prefixes (digits) only the rows of the accounts
// beginning with one of them are kept; a document of another account is read on its own.
class SaldosDeTabla {
public:
    SaldosDeTabla(const clsCalculoSaldos& saldos, vorlan::db::Database& db, const std::string& tabla,
                  std::vector<std::string> prefijosCuenta = {});
    vorlan::db::Currency SaldoDeDocumento(std::string_view tipo, std::string_view serie, std::string_view numero,
                                          std::string_view cuenta, std::string_view auxiliar) const;

private:
    bool deLasCuentas(std::string_view texto) const;
    const clsCalculoSaldos& saldos_;
    std::string tabla_;
    std::vector<std::string> prefijos_;
    std::unordered_map<std::string, vorlan::db::Currency> saldo_;
    std::unordered_set<std::string> aparte_;
};

// A balance row's 28 period columns (debit and credit of the periods 1 to 14) read with the row,
// for a walk that reads the rows whole. A row with a column that holds no amount is `aparte`: its
// balances are left to the single-row read, which reports it for the ranges that take that column.
struct ColumnasDeFila {
    std::array<vorlan::db::Currency, 28> columnas{};
    bool aparte = false;
    // The columns of the row `q` stands on, from its column `primera` on (ColumnasDeSaldo()).
    static ColumnasDeFila Leer(const vorlan::db::Statement& q, int primera);
    // Debit minus credit of the periods desde to hasta (1 to 14), or one side (0 the debit, 1 the
    // credit); for a row that is not `aparte`.
    vorlan::db::Currency Saldo(int desde, int hasta, std::optional<int> lado = std::nullopt) const;
};
// The SQL list of the 28 period columns of a balance row, in order.
std::string ColumnasDeSaldo();

// The asset rows of one table ("AN"/"AE" + year) read in one pass, for a walk that asks for most
// of them: the balance of a row over any range as saldos.SaldoActivo(cuenta, activo, tipo,
// numero, tabla, desde, hasta, lado) gives it, with the same errors. The keys match as the
// table's key column compares them (case and trailing blanks aside); a row with a column that
// holds no amount is left to the single-row read, which reports it for the ranges that take
// that column.
class MovimientosDeActivos {
public:
    // Throws vorlan::db::DbError when the table cannot be read.
    MovimientosDeActivos(const clsCalculoSaldos& saldos, vorlan::db::Database& db, const std::string& tabla);
    vorlan::db::Currency Saldo(std::string_view cuenta, std::string_view activo, std::string_view tipo,
                               std::string_view numero, int desde, int hasta,
                               std::optional<int> lado = std::nullopt) const;

private:
    const clsCalculoSaldos& saldos_;
    std::string tabla_;
    std::unordered_map<std::string, ColumnasDeFila> filas_;   // by the key as the table compares it
};

// The balance calculator of the electronic books and the legal books: account balances by a
// kind of figure over a range of periods, document and fixed-asset balances over the processing
// period or a range.
class CalculadoraSaldos {
public:
    CalculadoraSaldos(vorlan::db::Database& db, int longCta) : c_(db, longCta) {}
    // The processing period "01" to "14", set once after creation.
    void PeriodoProceso(std::string_view mesProceso) { c_.MesProceso(mesProceso); }

    // An account row of `tabla` ("Sa"/"Ex" + year): figura 0 the debits, 1 the credits, any other
    // the balance (debit minus credit) of the periods desde to hasta (hasta omitted: desde alone).
    // A range whose first period follows its last holds no period: 0.
    vorlan::db::Currency SaldoDeCuenta(std::string_view cuenta, std::string_view auxiliar,
                                       std::string_view centroCosto, const std::string& tabla, int figura, int desde,
                                       std::optional<int> hasta = std::nullopt) const {
        const std::optional<int> lado = figura == 0 || figura == 1 ? std::optional<int>(figura) : std::nullopt;
        return c_.SaldoCuenta(cuenta, auxiliar, centroCosto, tabla, desde, hasta.value_or(desde), lado);
    }
    // A document row of "SN"/"SE", or a fixed-asset row of "AN"/"AE" (the kind, the series empty,
    // the number, the account, the asset code as holder). Without a range: the balance from the
    // opening to the processing period; lado 0 the debits, 1 the credits, none the balance over
    // the range. A range whose first period follows its last holds no period: 0.
    vorlan::db::Currency SaldoDeDocumento(std::string_view tipo, std::string_view serie, std::string_view numero,
                                          std::string_view cuenta, std::string_view auxiliar,
                                          const std::string& tabla, std::optional<int> desde = std::nullopt,
                                          std::optional<int> hasta = std::nullopt,
                                          std::optional<int> lado = std::nullopt) const {
        return c_.SaldoDeDocumento(tipo, serie, numero, cuenta, auxiliar, tabla, desde, hasta, lado);
    }

private:
    clsSaldos c_;
};

// Account and document balances accumulated from the opening up to the processing period (the
// year change).
class clsViewSaldos {
public:
    clsViewSaldos(vorlan::db::Database& db, int longCta) : c_(db, longCta) {}
    void tcMesPro(std::string_view mesProceso) { c_.Periodo(mesProceso); }
    vorlan::db::Currency ViewSaldoCuenta(std::string_view cuenta, std::string_view auxiliar,
                                         std::string_view centroCosto, const std::string& tabla,
                                         std::optional<int> desde = std::nullopt,
                                         std::optional<int> hasta = std::nullopt,
                                         std::optional<int> lado = std::nullopt) const {
        return c_.SaldoCuenta(cuenta, auxiliar, centroCosto, tabla, desde, hasta, lado);
    }
    vorlan::db::Currency ViewSaldoDocumento(std::string_view tipo, std::string_view serie, std::string_view numero,
                                            std::string_view cuenta, std::string_view auxiliar,
                                            const std::string& tabla, std::optional<int> desde = std::nullopt,
                                            std::optional<int> hasta = std::nullopt,
                                            std::optional<int> lado = std::nullopt) const {
        return c_.SaldoDocumento(tipo, serie, numero, cuenta, auxiliar, tabla, desde, hasta, lado);
    }

private:
    clsCalculoSaldos c_;
};

} // namespace vorlan::common
