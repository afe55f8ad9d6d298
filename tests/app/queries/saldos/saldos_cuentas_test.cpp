// The balances by account and by auxiliary and their period sums on the posted company, against
// the balance reader of the program.
#include "empresa_contable.h"

#include "comun.h"

#include "clsCadenas.h"
#include "clsCalculoSaldos.h"
#include "db/text.h"
#include "saldos/SaldosCuentas.h"

namespace vorlan::test {
namespace {

using app::SumarSaldos;
using app::VistaSaldos;
using db::Currency;

// Fixture that gives the tests a second path to each figure: what the queries return is compared
// with what the balance reader answers for the same account, auxiliary and periods.
class SaldosCuentas : public EmpresaContable {
protected:
    // An empty `aux` asks for the account as a whole. `desde` and `hasta` are both included, so
    // equal values give a single period. `lado` 0 gives the debit, 1 the credit, and leaving it
    // out the net of both. `me` reads table Ex2024 in place of Sa2024.
    Currency leer(const std::string& cuenta, const std::string& aux, int desde, int hasta, std::optional<int> lado = {},
                  bool me = false) {
        const common::clsSaldosCuenta lector(s.BaseEmpresa, s.NivelesCuenta.LongitudCuenta);
        return lector.SaldoCuenta(cuenta, aux, "", me ? "Ex2024" : "Sa2024", desde, hasta, lado);
    }
};

// Each row: the 14 period nets by name and "Actual" over the opening up to the processing period.
TEST_F(SaldosCuentas, ColumnasSegunElPeriodo) {
    for (const char* mes : {"01", "05", "14"}) {
        SCOPED_TRACE(mes);
        s.MesProceso = mes;
        const int p = std::stoi(mes);
        for (bool me : {false, true}) {
            const auto filas = app::FilasSaldos(s, VistaSaldos::Cuentas, me);
            // Without a minimum of rows, an empty result would skip the loop below and pass.
            ASSERT_GT(filas.size(), 20u);
            for (const auto& f : filas) {
                ASSERT_EQ(static_cast<int>(f.size()), app::kColumnasSaldos);
                const std::string c = db::text::trim(f[0].toText());
                // Columns 0 and 1 hold code and name, so period i sits in column i + 1: period 1
                // in 2, period 14 in 15. All 14 are compared whatever the processing period is.
                for (int i = 1; i <= 14; ++i) ASSERT_EQ(f[static_cast<std::size_t>(i + 1)].toCurrency(), leer(c, "", i, i, {}, me)) << c << " " << i;
                // Column 16 does depend on the processing period: with "05" it is the sum of
                // periods 1 to 5.
                EXPECT_EQ(f[16].toCurrency(), leer(c, "", 1, p, {}, me)) << c;
            }
        }
    }
    // The loop above ends on "14"; the range 1 to 5 read below needs "05" again.
    s.MesProceso = "05";
    const auto aux = app::FilasSaldos(s, VistaSaldos::Auxiliares, false, "4212");
    ASSERT_EQ(aux.size(), 2u);
    EXPECT_EQ(db::text::trim(aux[0][0].toText()), contable::kProveedor);
    EXPECT_EQ(aux[0][1].toText(), "Proveedora del Norte S.A.");
    EXPECT_EQ(aux[0][16].toCurrency(), leer("4212", contable::kProveedor, 1, 5));
}

// The sums of none, one and two rows, accounts and auxiliaries, in the periods 01, 05 and 14.
TEST_F(SaldosCuentas, SumasDeFilas) {
    struct Caso {
        VistaSaldos vista;
        std::vector<std::string> codigos;
        std::string cuenta;
    };
    // For accounts the codes are the accounts themselves and `cuenta` stays empty; for auxiliaries
    // they are read under `cuenta`.
    const std::vector<Caso> casos{{VistaSaldos::Cuentas, {}, ""},
                                  {VistaSaldos::Cuentas, {"1041"}, ""},
                                  {VistaSaldos::Cuentas, {"1041", "4212"}, ""},
                                  {VistaSaldos::Auxiliares, {contable::kProveedor}, "4212"},
                                  {VistaSaldos::Auxiliares, {contable::kProveedor, contable::kAuxiliarRaro}, "4212"},
                                  {VistaSaldos::Auxiliares, {contable::kCliente}, "4212"}};   // no such row: zeros
    for (const char* mes : {"01", "05", "14"}) {
        s.MesProceso = mes;
        const int p = std::stoi(mes);
        for (const auto& k : casos) {
            SCOPED_TRACE(std::string(mes) + " " + std::to_string(k.codigos.size()) + " " + k.cuenta);
            const auto r = SumarSaldos(s, k.vista, false, k.codigos, k.cuenta);
            ASSERT_EQ(r.periodos, p);
            Currency td, th, saldo;
            for (int i = 1; i <= 14; ++i) {
                Currency d, h;
                // Past the processing period `d` and `h` stay zero, so those periods are expected
                // empty and add nothing to the totals.
                if (i <= p)
                    for (const auto& c : k.codigos) {
                        const bool aux = k.vista == VistaSaldos::Auxiliares;
                        d += leer(aux ? k.cuenta : c, aux ? c : "", i, i, 0);
                        h += leer(aux ? k.cuenta : c, aux ? c : "", i, i, 1);
                    }
                saldo += d - h;
                const auto n = static_cast<std::size_t>(i - 1);
                EXPECT_EQ(r.debe[n], d) << i;
                EXPECT_EQ(r.haber[n], h) << i;
                // The balance accumulates: nets of 100 and -30 give 100, then 70. After period p
                // zero is expected, not the last balance carried on.
                EXPECT_EQ(r.saldo[n], i <= p ? saldo : Currency()) << i;
                td += d;
                th += h;
            }
            EXPECT_EQ(r.totalDebe, td);
            EXPECT_EQ(r.totalHaber, th);
            EXPECT_EQ(r.totalSaldo, td - th);
        }
    }
    // The two rows of 4212 sum to more than zero: the case is not empty.
    s.MesProceso = "05";
    EXPECT_NE(SumarSaldos(s, VistaSaldos::Auxiliares, false, {contable::kProveedor}, "4212").totalHaber, Currency());
}

} // namespace
} // namespace vorlan::test
