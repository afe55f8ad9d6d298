// The period-sum expressions, evaluated by the database on a balance row, against the balance
// reader of the program (clsSaldosCuenta) on the same row.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

#include "ZQ0SACTB/UDSaldosCTB.h"
#include "clsCadenas.h"
#include "clsCalculoSaldos.h"
#include "common/SumaPeriodos.h"
#include "db/database.h"

namespace vorlan::app {
namespace {

using common::clsCadenas;
using db::Currency;
using db::Value;

constexpr int kLongCta = 7;

// A balance table with one account row: period p holds the debit 100p + 0.01p and the credit
// 7p + 0.5 (distinct in every column, so a wrong or missing column shows).
struct TablaSaldos {
    db::Database db = db::Database::memory();
    std::string clave = plugins::ClaveSaldos(kLongCta).busqueda("1041101", "", "");

    TablaSaldos() {
        std::string columnas;
        for (int i = 0; i < 28; ++i) columnas += clsCadenas::ColumnaSaldo(i) + " CURRENCY DEFAULT 0, ";
        db.execute("CREATE TABLE Sa2024 (Cuenta TEXT, " + columnas + "Busqueda TEXT PRIMARY KEY, Tipo TEXT)");
        db.execute("INSERT INTO Sa2024 (Cuenta, Busqueda, Tipo) VALUES ('1041101', ?1, '01')", {Value(clave)});
        for (int p = 1; p <= 14; ++p) {
            poner(p, LadoSaldo::Debe, Currency::parse(std::to_string(100 * p) + "." + (p < 10 ? "0" : "") + std::to_string(p)).value());
            poner(p, LadoSaldo::Haber, Currency::parse(std::to_string(7 * p) + ".5").value());
        }
    }
    void poner(int p, LadoSaldo lado, std::optional<Currency> monto) {
        const std::string col = SumaPeriodos("").Columna(p, lado);
        db.execute("UPDATE Sa2024 SET " + col + " = ?1", {monto ? Value(*monto) : Value::null()});
    }
    Currency valor(const std::string& expresion) {
        auto q = db.prepare("SELECT " + expresion + " FROM Sa2024 Sa");
        EXPECT_TRUE(q.step());
        return q.columnCurrency(0);
    }
};

TEST(SumaPeriodos, ColumnasDeLosPeriodosConocidos) {
    const SumaPeriodos sa("Sa"), mn("CtbMN"), sin("");
    EXPECT_EQ(sa.Columna(1, LadoSaldo::Debe), "Sa.Apertura_Debe");
    EXPECT_EQ(sa.Columna(2, LadoSaldo::Haber), "Sa.Enero_Haber");
    EXPECT_EQ(mn.Columna(10, LadoSaldo::Debe), "CtbMN.Setiembre_Debe");
    EXPECT_EQ(sin.Columna(14, LadoSaldo::Haber), "Cierre_Haber");
    EXPECT_EQ(sa.Columnas(4, 6, LadoSaldo::Debe),
              (std::vector<std::string>{"Sa.Marzo_Debe", "Sa.Abril_Debe", "Sa.Mayo_Debe"}));
    EXPECT_TRUE(sa.Columnas(1, 0, LadoSaldo::Haber).empty());
}

// Every range of periods, the empty ones included: the balance, the debit sum and the credit sum
// that the expressions give are those the balance reader reads from the same row.
TEST(SumaPeriodos, CadaRangoIgualAlLectorDeSaldos) {
    TablaSaldos t;
    const common::clsSaldosCuenta lector(t.db, kLongCta);
    const SumaPeriodos sa("Sa");
    for (int desde = 1; desde <= 14; ++desde) {
        for (int hasta = desde - 1; hasta <= 14; ++hasta) {
            SCOPED_TRACE(std::to_string(desde) + " a " + std::to_string(hasta));
            // The reader takes no empty range: nothing is summed there.
            const auto leer = [&](std::optional<int> lado) {
                return hasta < desde ? Currency() : lector.SaldoCuenta("1041101", "", "", "Sa2024", desde, hasta, lado);
            };
            EXPECT_EQ(t.valor(sa.Saldo(desde, hasta)), leer(std::nullopt));
            EXPECT_EQ(t.valor(sa.Suma(desde, hasta, LadoSaldo::Debe)), leer(0));
            EXPECT_EQ(t.valor(sa.Suma(desde, hasta, LadoSaldo::Haber)), leer(1));
        }
    }
    // A worked case: the opening and January, (100.01 - 7.50) + (200.02 - 14.50).
    EXPECT_EQ(t.valor(sa.Saldo(1, 2)), Currency::parse("278.03").value());
}

TEST(SumaPeriodos, UnaCeldaVaciaCuentaCero) {
    TablaSaldos t;
    t.poner(3, LadoSaldo::Debe, std::nullopt);
    const SumaPeriodos sa("Sa");
    EXPECT_EQ(t.valor(sa.Neto(3)), -Currency::parse("21.50").value());
    EXPECT_EQ(t.valor(sa.Saldo(3, 4)), -Currency::parse("21.50").value() + Currency::parse("400.04").value() -
                                           Currency::parse("28.50").value());
    EXPECT_EQ(t.valor(sa.Suma(2, 3, LadoSaldo::Debe)), Currency::parse("200.02").value());
}

// The per-period nets come out as columns named by the periods, in order.
TEST(SumaPeriodos, NetosNombradosPorPeriodo) {
    TablaSaldos t;
    auto q = t.db.prepare("SELECT " + SumaPeriodos("Sa").NetosPorPeriodo(1, 14) + " FROM Sa2024 Sa");
    ASSERT_TRUE(q.step());
    ASSERT_EQ(q.columnCount(), 14);
    for (int p = 1; p <= 14; ++p) {
        EXPECT_EQ(q.columnName(p - 1), clsCadenas::NombreMes(p - 1));
        EXPECT_EQ(q.columnCurrency(p - 1), t.valor(SumaPeriodos("Sa").Neto(p)));
    }
    EXPECT_EQ(SumaPeriodos("Sa").NetosPorPeriodo(1, 0), "");
}

// A balance beyond the range of an amount is an error when read, never a rounded value.
TEST(SumaPeriodos, UnDesbordeEsUnError) {
    TablaSaldos t;
    const Currency grande = Currency::fromRaw(std::numeric_limits<std::int64_t>::max() - 10);
    t.poner(2, LadoSaldo::Debe, grande);
    t.poner(3, LadoSaldo::Debe, grande);
    EXPECT_THROW(t.valor(SumaPeriodos("Sa").Saldo(2, 3)), db::DbError);
    EXPECT_THROW(t.valor(SumaPeriodos("Sa").Suma(1, 14, LadoSaldo::Debe)), db::DbError);
}

TEST(SumaPeriodos, ArgumentosFueraDeRango) {
    const SumaPeriodos sa("Sa");
    EXPECT_THROW(sa.Columna(0, LadoSaldo::Debe), std::out_of_range);
    EXPECT_THROW(sa.Columna(15, LadoSaldo::Haber), std::out_of_range);
    for (auto [d, h] : {std::pair{0, 3}, {3, 15}, {2, -1}, {15, 14}}) {
        EXPECT_THROW(sa.Saldo(d, h), std::out_of_range) << d << " " << h;
        EXPECT_THROW(sa.Suma(d, h, LadoSaldo::Debe), std::out_of_range) << d << " " << h;
    }
    for (const char* alias : {"Sa;DROP", "1Sa", "Sa.x", "Sa ", "[Sa]", "S'a"})
        EXPECT_THROW(SumaPeriodos{alias}, std::invalid_argument) << alias;
}

} // namespace
} // namespace vorlan::app
