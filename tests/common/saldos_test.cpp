// The balance reader over a small company posted by the balance engine: the asset balances and
// the faces the windows and plug-ins call it by.
#include <gtest/gtest.h>

#include <tuple>

#include "ZQ0SACTB/UDSaldosCTB.h"
#include "clsCalculoSaldos.h"
#include "common/nucleo/ZQ0SACTB/empresa_fixture.h"

using vorlan::db::Currency;
using vorlan::db::Database;
using namespace vorlan::common;
using vorlan::plugins::LineaSaldos;
using vorlan::plugins::nombreTabla;
namespace sa = vorlan::test::sactb;

namespace {

// Posts a purchase, an invoice and their April reversals into an in-memory company through the
// balance engine, then checks the balances read back from the tables. The fixture's SetUp fills
// the database before each test, so the tests share the same four postings but no state. The first
// test pins literal asset balances, the second holds the one-pass asset reader to the single
// reads, and the third holds the other classes to clsCalculoSaldos. Amounts are written as text
// and parsed by a helper that dereferences the result unchecked, so each literal must be a valid
// amount.
Currency cur(const char* s) { return *Currency::parse(s); }

class SaldosEmpresa : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first because it fills e, and t() builds every table name from e.ano; the asset
        // row and the engine's setup below depend on both.
        sa::crearEmpresaConAnalisis(db, e, {{"3351101", 0, 0, 0, "", "", 1, 0}});
        db.execute("INSERT INTO " + vorlan::db::quoteName(t("Ac")) +
                   " (Codigo, Tipo, Numero, FDepreciacion_Inicial) VALUES ('00001', '000002', '001', '2024-01-01')");
        sa::configurar(motor, db, e);
        // January: the asset bought, and an invoice of a supplier in dollars; April: part of the
        // asset written off, part of the invoice paid.
        publicar("02", activo("1000.00", 0));
        // Posted at 3.5 soles-side units per dollar: 100.00 gives 350 in the Sa table and 100 in
        // Ex; April's 40.00 takes off 140 and 40, leaving 210 and 60.
        publicar("02", documento("6561101", "100.00", 0));
        publicar("05", activo("200.00", 1));
        publicar("05", documento("6561101", "40.00", 1));
    }
    std::string t(const char* prefijo) const { return nombreTabla(prefijo, e.ano); }
    // Sets the engine's month before posting, since the line itself carries no period. Periods run
    // one ahead of the calendar month: "02" is January and "05" is April.
    void publicar(const char* mes, LineaSaldos l) {
        motor.tcMespro(mes);
        motor.SaldosdeCuentas(l);
    }
    // Partida chooses the side: 0 posts to the debit, 1 to the credit. The dates stay in January
    // even for the April postings, so the period comes from publicar and not from them.
    static LineaSaldos base(const std::string& cuenta, const char* importe, int partida) {
        LineaSaldos l;
        l.Cuenta = cuenta;
        l.Importe = cur(importe);
        l.Partida = partida;
        l.FechDoc = "15/01/2024";
        l.FechVen = "15/02/2024";
        l.TipoVoucher = "050";
        l.NumeroVoucher = "000001";
        return l;
    }
    static LineaSaldos activo(const char* importe, int partida) {
        LineaSaldos l = base("3351101", importe, partida);
        l.Activo = "00001";
        l.Tipo_Activo = "000002";
        l.Numero_Activo = "001";
        return l;
    }
    static LineaSaldos documento(const std::string& cuenta, const char* importe, int partida) {
        LineaSaldos l = base(cuenta, importe, partida);
        l.Auxiliar = "20100070970";
        l.Moneda = "E";
        l.TipodeCambio = 3.5;
        l.TipDoc = "01";
        l.SerieDoc = "F001";
        l.NumDoc = "123";
        return l;
    }

    // Members are destroyed in reverse order, so the engine goes before the database it was
    // configured with; keep db declared first.
    Database db = Database::memory();
    sa::Empresa e;
    vorlan::plugins::UDSaldosCTB motor;
};

} // namespace

TEST_F(SaldosEmpresa, AssetBalanceIsItsPostedLines) {
    clsCalculoSaldos c(db, e.longCta);
    // With no range given, a read runs up to this period, so "14" takes in both postings: 1000 -
    // 200 = 800.
    c.Periodo("14");
    const std::string an = t("AN");
    EXPECT_EQ(c.SaldoActivo("3351101", "00001", "000002", "001", an), cur("800"));
    EXPECT_EQ(c.SaldoActivo("3351101", "00001", "000002", "001", an, 1, 2), cur("1000"));
    // Leaves out the January purchase in period 2, so only April's credit remains and the balance
    // is negative.
    EXPECT_EQ(c.SaldoActivo("3351101", "00001", "000002", "001", an, 3, 14), cur("-200"));
    // The last argument picks one side, and each side comes back positive: 1000 of debits here,
    // 200 of credits below, not -200.
    EXPECT_EQ(c.SaldoActivo("3351101", "00001", "000002", "001", an, 1, 14, 0), cur("1000"));
    EXPECT_EQ(c.SaldoActivo("3351101", "00001", "000002", "001", an, 1, 14, 1), cur("200"));
    EXPECT_EQ(c.SaldoActivo(" 3351101 ", "00001 ", "000002", "001", an), cur("800"));   // keyed as posted
    EXPECT_EQ(c.SaldoActivo("3351101", "00001", "000002", "002", an), Currency());      // another asset number
    EXPECT_EQ(c.SaldoActivo("3351101", "00001", "000002", "001", t("AE")), Currency()); // no dollar posting
    c.Periodo("04");
    EXPECT_EQ(c.SaldoActivo("3351101", "00001", "000002", "001", an), cur("1000"));     // up to March
    EXPECT_THROW(c.SaldoActivo("3351101", "00001", "000002", "001", an, 0, 3), std::invalid_argument);
    EXPECT_THROW(c.SaldoActivo("3351101", "00001", "000002", "001", "AN2024; DROP"), vorlan::db::DbError);
}

// The asset table read in one pass answers every row, range and side as the single reads do:
// the posted row, its key written otherwise, a row not in the table, a table without the row,
// and a row with a column that holds no amount (its error only for the ranges that take it).
TEST_F(SaldosEmpresa, AnAssetTableReadOnceAnswersEveryRangeAsTheSingleReads) {
    clsCalculoSaldos c(db, e.longCta);
    c.Periodo("14");
    const std::string an = t("AN");
    // An ASSERT inside the lambda returns from the lambda only, so the checks after a failed call
    // still run.
    const auto compara = [&](const std::string& tabla) {
        // Built anew on each call, so the later call on the same table reads the altered column.
        const MovimientosDeActivos m(c, db, tabla);
        for (const auto& [cuenta, activo, numero] : {std::tuple{"3351101", "00001", "001"}, std::tuple{" 3351101 ", "00001 ", "001"},
                                                     std::tuple{"3351101", "00001", "002"}})
            for (int d = 1; d <= 14; ++d)
                for (int h = d; h <= 14; ++h)
                    for (const std::optional<int> lado : {std::optional<int>(), std::optional<int>(0), std::optional<int>(1)}) {
                        std::optional<Currency> uno, otro;
                        bool falla = false, fallaOtro = false;
                        try { uno = c.SaldoActivo(cuenta, activo, "000002", numero, tabla, d, h, lado); } catch (const vorlan::db::DbError&) { falla = true; }
                        try { otro = m.Saldo(cuenta, activo, "000002", numero, d, h, lado); } catch (const vorlan::db::DbError&) { fallaOtro = true; }
                        // Failure is compared before value: when both reads throw, both optionals
                        // stay empty and the next line holds. Only DbError is caught, so another
                        // exception type fails the test.
                        ASSERT_EQ(falla, fallaOtro) << tabla << " " << numero << " " << d << "-" << h;
                        ASSERT_EQ(uno, otro) << tabla << " " << numero << " " << d << "-" << h;
                    }
        EXPECT_THROW(m.Saldo("3351101", "00001", "000002", "001", 0, 3), std::invalid_argument);
        // A side must be 0, 1 or absent; 2 is refused rather than read as either.
        EXPECT_THROW(m.Saldo("3351101", "00001", "000002", "001", 1, 3, 2), std::invalid_argument);
    };
    compara(an);
    compara(t("AE"));
    EXPECT_EQ(MovimientosDeActivos(c, db, an).Saldo("3351101", "00001", "000002", "001", 1, 14), cur("800"));
    // April's credit column made a text: the ranges through April fail, the others answer.
    db.execute("UPDATE " + vorlan::db::quoteName(an) + " SET Abril_Haber = 'x' WHERE Activo = '00001'");
    // The default range still reaches period 14 and so takes April's credit column.
    EXPECT_THROW(c.SaldoActivo("3351101", "00001", "000002", "001", an), vorlan::db::DbError);
    compara(an);
    EXPECT_EQ(MovimientosDeActivos(c, db, an).Saldo("3351101", "00001", "000002", "001", 1, 2), cur("1000"));
    // The constructor itself refuses the malformed table name, before any balance is asked for.
    EXPECT_THROW(MovimientosDeActivos(c, db, "AN2024; DROP"), vorlan::db::DbError);
}

TEST_F(SaldosEmpresa, EveryFaceAnswersWhatTheReaderAnswers) {
    clsCalculoSaldos c(db, e.longCta);
    c.Periodo("05");
    const std::string sa_ = t("Sa"), ex = t("Ex"), sn = t("SN"), an = t("AN");
    const std::string aux = "20100070970";

    clsSaldosCuenta cuenta(db, e.longCta);
    cuenta.Inicializar("05");
    clsSaldos saldos(db, e.longCta);
    saldos.FijarPeriodo("05");
    for (const std::string& tabla : {sa_, ex}) {
        // Period 5 is April, so the ranges give both postings, the invoice alone and the payment
        // alone: 210, 350 and -140 in Sa with no side chosen.
        for (auto [desde, hasta] : {std::pair{1, 5}, std::pair{1, 2}, std::pair{5, 5}}) {
            for (std::optional<int> lado : {std::optional<int>{}, std::optional<int>{0}, std::optional<int>{1}}) {
                const Currency esperado = c.SaldoCuenta("6561101", aux, "", tabla, desde, hasta, lado);
                EXPECT_EQ(cuenta.SaldoCuenta("6561101", aux, "", tabla, desde, hasta, lado), esperado);
                // Starts at an amount no expected balance equals, so a SaldoRango that left its
                // output untouched would show.
                Currency monto = cur("999");
                cuenta.SaldoRango("6561101", aux, "", tabla, desde, hasta, lado, monto);
                EXPECT_EQ(monto, esperado);
                EXPECT_EQ(saldos.SaldoCuenta("6561101", aux, "", tabla, desde, hasta, lado), esperado);
            }
        }
    }
    EXPECT_EQ(c.SaldoCuenta("6561101", aux, "", sa_), cur("210"));   // 350 - 140
    EXPECT_EQ(saldos.SaldoCuenta("6561101", aux, "", ex), cur("60"));
    // Moves the default upper period back to March, which drops the April payment: 100 instead of
    // 60. It stays in force for the calls below, where an explicit range such as 1 to 5 overrides
    // it.
    saldos.MesProceso("04");
    EXPECT_EQ(saldos.SaldoCuenta("6561101", aux, "", ex), cur("100"));

    // Documents and assets through SaldoDeDocumento.
    EXPECT_EQ(saldos.SaldoDeDocumento("01", "F001", "123", "6561101", aux, sn, 1, 5),
              c.SaldoDocumento("01", "F001", "123", "6561101", aux, sn, 1, 5));
    EXPECT_EQ(saldos.SaldoDeDocumento("01", "F001", "123", "6561101", aux, sn, 1, 5), cur("210"));
    // An asset goes through the document parameters: its type as the document type, an empty
    // series, its number as the document number and its code in the auxiliary's place, with the AN
    // table instead of SN.
    EXPECT_EQ(saldos.SaldoDeDocumento("000002", "", "001", "3351101", "00001", an, 1, 5, 1), cur("200"));
    EXPECT_EQ(saldos.SaldoDeDocumento("000002", "", "001", "3351101", "00001", an), cur("1000"));   // up to March

    clsSaldosAcumulados acumulados(db, e.longCta);
    acumulados.Periodo("05");
    EXPECT_EQ(acumulados.SaldoAcumulado("000002", "", "001", "3351101", "00001", an, 1, 5), cur("800"));
    // Here the trailing 1 reverses the sign of the whole balance, 800 to -800; in SaldoDeDocumento
    // above the same position selects the credit side and gives 200.
    EXPECT_EQ(acumulados.SaldoAcumulado("000002", "", "001", "3351101", "00001", an, 1, 5, 1), cur("-800"));
    EXPECT_THROW(cuenta.AsignarPeriodo("15"), std::invalid_argument);
}
