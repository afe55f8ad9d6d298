// The month's depreciation voucher on the posted company-year: the amounts, the voucher and its
// replacement, the destination lines with their order, the balances against a full recovery, and
// the failures that must change nothing.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/ControlErrores.h"
#include "database/TablasEmpresa.h"
#include "db/text.h"
#include "depreciacion/Depreciacion.h"
#include "fixture.h"
#include "recovery/Recuperacion.h"
#include "espera_corta.h"

namespace vorlan::test {
namespace {

using assets::GenerarAsientoDepreciacion;
using db::Currency;
using db::Date;
using db::Value;
namespace tabla = shell::tabla;

// Adds nothing to its base; it gives the tests below their own suite name over the shared
// company-year, helpers and scripted messages.
class Depreciacion : public DepreciacionBase {};

// ------------------------------------------------------------------------------------ amounts

TEST(DepreciacionCalculo, AmountOfARunFromBaseRateMonthsAndBooked) {
    // The amount booked earlier is negative, because depreciation stands as a credit balance:
    // "-600" means that 600 has already been credited.
    struct Caso {
        const char* nombre;
        const char* base;
        double porcentaje;
        Date inicio, emision;
        const char* reservado;
        const char* esperado;
    };
    const Date ene = *Date::make(2024, 1, 1), jul = *Date::make(2024, 7, 31);
    // At 10 % a year, 12,000 gives 100 a month, so seven months make 700. At 200 % the seven
    // months would give 14,000, but the total stops at the base: 12,000 less 11,900 leaves 100.
    // With 800 booked against 700 due the result is 0, not a reversal. A base of 1 gives nothing,
    // although 0.058 would round to 0.06.
    const std::vector<Caso> casos = {
        {"seventh month, nothing booked", "12000", 10, ene, jul, "0", "700"},
        {"600 already credited", "12000", 10, ene, jul, "-600", "100"},
        {"due above the base, 11,900 booked", "12000", 200, ene, jul, "-11900", "100"},
        {"fully depreciated", "12000", 200, ene, jul, "-12000", "0"},
        {"more booked than due: nothing reversed", "12000", 10, ene, jul, "-800", "0"},
        {"a base of exactly one unit", "1", 10, ene, jul, "0", "0"},
        {"start in the issue month: one month due", "12000", 10, *Date::make(2024, 7, 15), jul, "0", "100"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The difference leaves out one end, so 1 is added to count both the starting month and
        // the issue month: January to July is 6 + 1 = 7, and a start within July gives 0 + 1 = 1.
        const int n = assets::DiferenciaMeses(c.emision, c.inicio) + 1;
        const Currency C = assets::DepreciacionDebida(cur(c.base), c.porcentaje, n);
        // Two steps: first the whole amount due since the start, then what is left of it after the
        // amount booked, within the limit of the base.
        EXPECT_EQ(assets::LimitarDepreciacion(C, cur(c.reservado), cur(c.base)), cur(c.esperado));
    }
    // Only calendar months count, not days. One day apart across the end of January is already a
    // month, negative when the issue comes first, and the change of year is carried in the next
    // check.
    EXPECT_EQ(assets::DiferenciaMeses(*Date::make(2024, 1, 31), *Date::make(2024, 2, 1)), -1);
    EXPECT_EQ(assets::DiferenciaMeses(*Date::make(2025, 1, 1), *Date::make(2024, 12, 31)), 1);
}

TEST(DepreciacionCalculo, VoucherNumberAndIssueDate) {
    // Day, month and two-digit year: 31, 03, 24. With the voucher type 300 in front, the run of 31
    // July 2024 becomes 300310724.
    EXPECT_EQ(assets::NumeroDepreciacion(*Date::make(2024, 3, 31)), "310324");
    EXPECT_EQ(assets::LeerFechaEmision("31/07/2024"), Date::make(2024, 7, 31));
    // The reader wants two-digit day and month, slashes and a date that exists. An unfilled mask,
    // 31 February and an empty text all give no value instead of a corrected date.
    for (const char* malo : {"__/__/____", "31/02/2024", "1/7/2024", "31-07-2024", ""})
        EXPECT_FALSE(assets::LeerFechaEmision(malo)) << malo;
}

// ------------------------------------------------------------------------------------ voucher

TEST_F(Depreciacion, TheVoucherIsBalancedWithTheDueAmountsOnExpenseAndDepreciation) {
    const auto r = correr("31/07/2024");
    ASSERT_TRUE(r.completo) << r.error;
    EXPECT_TRUE(msgs.texts().empty());
    EXPECT_EQ(r.tipoNumero, "300310724");
    EXPECT_EQ(r.depreciados, 2);
    const auto v = lineas("300310724");
    // 31,000 x 12 % / 12 x 7 = 2,170.00; 2,500 x 24 % / 12 x 4 = 200.00.
    std::vector<Fila> propias;
    // The totals take in the automatic destination lines too, because the voucher must balance as
    // a whole. Only the assets' own lines are kept for the detailed checks.
    Currency debe, haber;
    for (const auto& f : v) {
        debe += f.debe;
        haber += f.haber;
        if (!f.automatica) propias.push_back(f);
    }
    EXPECT_EQ(debe, haber);
    // Two lines for each of the two assets, the expense on the debit side and then the
    // depreciation on the credit side.
    ASSERT_EQ(propias.size(), 4u);
    EXPECT_EQ(propias[0], (Fila{"68111", cur("2170"), {}, 1, "00001", false}));
    EXPECT_EQ(propias[1].cuenta, "39341");
    EXPECT_EQ(propias[1].haber, cur("2170"));
    EXPECT_EQ(propias[2].debe, cur("200"));
    // The order number is taken from the line itself, so this comparison covers the account, the
    // amounts, the asset and the automatic mark, but not the position.
    EXPECT_EQ(propias[3], (Fila{"39361", {}, cur("200"), propias[3].orden, "00002", false}));
    // The line's other columns.
    const auto l = asientos::LeerLineas(s.BaseEmpresa, s.ArchivoTrMes, " WHERE TipoNumero = '300310724' AND Chain = 0 "
                                                                        "ORDER BY Registro");
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l[0].Cuenta, "68111  ");
    // The process month runs one ahead of the calendar: July is booked as "08", while the text of
    // the line still says Julio.
    EXPECT_EQ(l[0].Mes, "08");
    EXPECT_EQ(l[0].Detalle, "Depreciación Activos Fijos Julio");
    EXPECT_EQ(l[0].Tipo_de_Cambio, 3.8);
    // Valor holds the base of the calculation and Cantidad the months depreciated, so 31,000 at 12
    // % over 7 months can be worked out again from the line itself.
    EXPECT_EQ(l[0].Valor, cur("31000"));
    EXPECT_EQ(l[0].Cantidad, 7);
    EXPECT_EQ(l[0].Tipo_Activo, "000002");
    EXPECT_EQ(l[0].Numero_Documento, "SN");
}

TEST_F(Depreciacion, TheSameDateReplacesTheVoucherAndAnotherDateOfTheMonthAddsNothing) {
    ASSERT_TRUE(correr("31/07/2024").completo);
    // State after a single run, against which both later runs are compared.
    const auto una = saldos();
    const auto lineasUna = lineas("300310724");
    // Equal lines show that the voucher being replaced does not count as already booked. If it
    // did, nothing would be due and the second voucher would be empty.
    ASSERT_TRUE(correr("31/07/2024").completo);
    EXPECT_EQ(lineas("300310724"), lineasUna);
    EXPECT_EQ(saldos(), una);
    // The new date needs its own exchange rate, because a run without one is refused.
    tasa(15, 7, 3.75);
    const auto r = correr("15/07/2024");
    ASSERT_TRUE(r.completo) << r.error;
    // The voucher of the 31st has already booked all seven months, 2,170.00 for the first asset.
    // Nothing is left to book on the 15th, so the run succeeds but writes no voucher.
    EXPECT_EQ(r.lineas, 0);
    EXPECT_TRUE(lineas("300150724").empty());
    EXPECT_EQ(saldos(), una);
}

// Each asset passed over is named with its reason.
TEST_F(Depreciacion, AssetsThatDoNotQualifyGetNoLines) {
    const std::string ac = t(tabla::Ac);
    struct Caso {
        const char* nombre;
        std::vector<std::string> cambios;
        std::string motivo;
    };
    // Each case disqualifies 00002 alone, while 00001 goes on as usual. The two cases about the
    // type differ in the balance rows: with only the asset changed, no balance of the new type is
    // found and that is the reason given; with both changed, the run gets as far as checking the
    // type.
    const std::vector<Caso> casos = {
        {"situation 1", {"UPDATE " + ac + " SET Situacion = 1 WHERE Codigo = '00002'"}, "no está en uso (situación 1)."},
        {"start after the issue date",
         {"UPDATE " + ac + " SET FDepreciacion_Inicial = '2024-08-01' WHERE Codigo = '00002'"},
         "su depreciación empieza el 01/08/2024."},
        {"type outside the four, without balances of that type",
         {"UPDATE " + ac + " SET Tipo = '000007' WHERE Codigo = '00002'"},
         "no tiene movimientos en una cuenta de activo."},
        {"type outside the four",
         {"UPDATE " + ac + " SET Tipo = '000007' WHERE Codigo = '00002'",
          "UPDATE " + t(tabla::AN) + " SET Tipo = '000007' WHERE Activo = '00002'"},
         "su tipo 000007 no es un tipo de activo (000000 a 000003)."},
        {"no expense account", {"DELETE FROM " + t(tabla::MPl) + " WHERE Cuenta_Generadora = '33611' AND Debe > 0"},
         "la cuenta 33611 no tiene en la tabla de destinos su cuenta de gasto (Debe) y su cuenta de depreciación (Haber)."},
        {"no depreciation account", {"DELETE FROM " + t(tabla::MPl) + " WHERE Cuenta_Generadora = '33611' AND Debe = 0"},
         "la cuenta 33611 no tiene en la tabla de destinos su cuenta de gasto (Debe) y su cuenta de depreciación (Haber)."},
        {"account not a fixed-asset account", {"UPDATE " + t(tabla::Pl) + " SET Activo_Fijo = 0 WHERE Cuenta = '33611'"},
         "la cuenta 33611 no está marcada como de activo fijo en el plan de cuentas."},
        {"balance row outside the asset accounts",
         {"UPDATE " + t(tabla::AN) + " SET Cuenta = '35111' WHERE Activo = '00002'"},
         "su cuenta 35111 no es una cuenta de activo (32, 33, 34 o 37)."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The changes of a case and the voucher of its run live in a transaction that is rolled
        // back, so the next case starts from the same company.
        auto tx = s.BaseEmpresa.transaction();
        for (const auto& cambio : c.cambios) sql(cambio);
        const auto r = correr("31/07/2024");
        ASSERT_TRUE(r.completo) << r.error;
        // An asset passed over does not make the run fail: it completes, depreciates the other one
        // and reports exactly one omission.
        EXPECT_EQ(r.depreciados, 1);
        ASSERT_EQ(r.omitidos.size(), 1u);
        EXPECT_EQ(r.omitidos[0].Codigo, "00002");
        EXPECT_EQ(r.omitidos[0].motivo, c.motivo);
        // Automatic lines carry no asset code, so only the assets' own lines can show whom they
        // belong to.
        for (const auto& f : lineas("300310724")) {
            if (!f.automatica) {
                EXPECT_EQ(f.activo, "00001");
            }
        }
        tx.rollback();
    }
}

TEST_F(Depreciacion, AForeignAssetOfTypeZeroIsBasedOnItsNationalPrice) {
    // 00002 becomes a foreign asset of type "000000" whose price is 1,000.00 in national currency,
    // bought on 15/03/2024; the rate of that day does not convert it again.
    const plugins::ClaveSaldos clave(s.NivelesCuenta.LongitudCuenta);
    sql("UPDATE " + t(tabla::Ac) + " SET Tipo = '000000', Moneda = 'E', Precio = ?1, "
        "Fecha_de_Adquisicion = '2024-03-15' WHERE Codigo = '00002'", {Value(cur("1000"))});
    // The search key of the balance row contains the asset type, so it has to be built again when
    // the type changes; with the old key the row and the asset would no longer agree.
    sql("UPDATE " + t(tabla::AN) + " SET Tipo = '000000', Busqueda = ?1 WHERE Activo = '00002'",
        {Value(clave.busquedaActivo("33611", "00002", "000000", "001"))});
    // Both rounds use the same date, so the second replaces the voucher of the first and must
    // arrive at the same amount.
    for (const bool conTasa : {false, true}) {
        SCOPED_TRACE(conTasa ? "with a rate on the acquisition date" : "without one");
        // Any rate for that day is removed first, so that the round without a rate really has
        // none. If the 3.75 of the other round were applied, the base would be 3,750 and the
        // amount 300.00 instead of 80.00.
        sql("DELETE FROM " + t(tabla::Ca) + " WHERE Fecha = '2024-03-15'");
        if (conTasa) tasa(15, 3, 3.75);
        const auto r = correr("31/07/2024");
        ASSERT_TRUE(r.completo) << r.error;
        EXPECT_EQ(r.depreciados, 2);
        // 1,000.00 x 24 % / 12 x 4 months = 80.00.
        bool visto = false;
        for (const auto& f : lineas("300310724"))
            if (f.activo == "00002" && !f.automatica && f.cuenta == "68111") {
                EXPECT_EQ(f.debe, cur("80"));
                visto = true;
            }
        // Without this check the loop would also pass on a voucher with no expense line for the
        // asset.
        EXPECT_TRUE(visto);
    }
}

// ------------------------------------------------------------------------------------ destinations

TEST_F(Depreciacion, DestinationLinesSplitInCentsAndNumberEachFirstLevelRow) {
    struct Caso {
        const char* nombre;
        double porcentaje;                   // of 00002 (2,500.00 over 4 months)
        std::string filas68112, filas951;    // destination rows of its expense account, and of 951
        std::vector<Fila> esperado;          // the lines of 00002, in order
    };
    const std::string mpl = t(tabla::MPl);
    // The first level is rounded and the level below is cut. 2,500 x 148.1484 % / 12 x 4 is
    // 1,234.57; 40 % of it is 493.828, booked as 493.83, but 40 % of 740.74 is 296.296, booked as
    // 296.29. In the second case half of 740.75 is 370.375 and gives 370.37. Lines below 951 come
    // right after it and share its number; the depreciation line has 5 after three first-level
    // rows and 3 after one.
    const std::vector<Caso> casos = {
        {"1,234.57 by 60 D, 40 D, 100 H",
         148.1484,
         "('68112', '951', 60, 0), ('68112', '941', 40, 0), ('68112', '791', 0, 100)",
         "('951', '971', 40, 0), ('951', '792', 0, 40)",
         {{"68112", cur("1234.57"), {}, 1, "00002", false},
          {"951", cur("740.74"), {}, 1, "", true},
          {"971", cur("296.29"), {}, 1, "", true},
          {"792", {}, cur("296.29"), 1, "", true},
          {"941", cur("493.83"), {}, 2, "", true},
          {"791", {}, cur("1234.57"), 3, "", true},
          {"39361", {}, cur("1234.57"), 5, "00002", false}}},
        {"740.75 split at 50 % below",
         88.89,
         "('68112', '951', 100, 0)",
         "('951', '971', 50, 0)",
         {{"68112", cur("740.75"), {}, 1, "00002", false},
          {"951", cur("740.75"), {}, 1, "", true},
          {"971", cur("370.37"), {}, 1, "", true},
          {"39361", {}, cur("740.75"), 3, "00002", false}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto tx = s.BaseEmpresa.transaction();
        // Puts 00001 out of use, so the voucher consists of the lines of 00002 and can be compared
        // whole.
        sql("UPDATE " + t(tabla::Ac) + " SET Situacion = 1 WHERE Codigo = '00001'");
        sql("UPDATE " + t(tabla::Ac) + " SET Porc_Depreciacion = ?1 WHERE Codigo = '00002'", {Value(c.porcentaje)});
        // Moves only the debit row, which names the expense account. The credit row, with the
        // depreciation account, stays as it is.
        sql("UPDATE " + mpl + " SET Cuenta = '68112' WHERE Cuenta_Generadora = '33611' AND Debe > 0");
        // Destination rows already present for these two accounts would add lines of their own, so
        // they go before those of the case are inserted.
        sql("DELETE FROM " + mpl + " WHERE Cuenta_Generadora IN ('68112', '951')");
        sql("INSERT INTO " + mpl + " (Cuenta_Generadora, Cuenta, Debe, Haber) VALUES " + c.filas68112);
        sql("INSERT INTO " + mpl + " (Cuenta_Generadora, Cuenta, Debe, Haber) VALUES " + c.filas951);
        ASSERT_TRUE(correr("31/07/2024").completo);
        // Compares the complete list, so the sequence, the order numbers and the absence of
        // further lines are all checked together.
        EXPECT_EQ(lineas("300310724"), c.esperado);
        tx.rollback();
    }
}

// ------------------------------------------------------------------------------------ identity

TEST_F(Depreciacion, BalancesAfterRunsInThreeMonthsEqualAFullRecovery) {
    // The budget tables hold amounts typed by hand, which a recovery does not rebuild: the runs
    // leave them as they are, and every other balance table must be what a recovery makes.
    const std::vector<int> presupuesto = {tabla::Pr, tabla::El};
    // Tables that a recovery rebuilds from the journal. Their contents after the runs are compared
    // with what it produces.
    const std::vector<int> cuentas = {tabla::Sa, tabla::Ex, tabla::SN, tabla::SE, tabla::AN, tabla::AE};
    const auto presupuestoAntes = saldos(presupuesto);
    // Process months 07 to 09 go with June to August, one ahead of the calendar. The period is
    // changed before each run, because an issue date outside the process month is refused.
    for (const auto& [m, fecha, dia, mesCal] : std::vector<std::tuple<std::string, const char*, int, int>>{
             {"07", "30/06/2024", 30, 6}, {"08", "31/07/2024", 31, 7}, {"09", "31/08/2024", 31, 8}}) {
        SCOPED_TRACE(fecha);
        periodo(m);
        // A different rate each month, 3.76, 3.77 and 3.78, so a balance converted at the rate of
        // another month would show up as a difference.
        tasa(dia, mesCal, 3.7 + mesCal / 100.0);
        const auto r = correr(fecha);
        ASSERT_TRUE(r.completo) << r.error;
        EXPECT_EQ(r.depreciados, 2);
    }
    // The run of August booked only the month still due.
    EXPECT_EQ(lineas("300310824").front().debe, cur("310"));
    EXPECT_EQ(saldos(presupuesto), presupuestoAntes);
    // Taken before the recovery, which writes over these same tables.
    const auto corridas = saldos(cuentas);
    recovery::Avance silencio;
    const auto r = recovery::RecuperacionSaldos(s, silencio).Ejecutar({true, false});
    ASSERT_TRUE(r.completo) << r.error;
    const auto recuperados = saldos(cuentas);
    std::vector<std::string> soloCorridas, soloRecuperados;
    // Calculated in both directions, since one alone would miss rows that exist only on the other
    // side. The algorithm needs both ranges sorted. A row whose amount differs turns up in both
    // results.
    std::set_difference(corridas.begin(), corridas.end(), recuperados.begin(), recuperados.end(),
                        std::back_inserter(soloCorridas));
    std::set_difference(recuperados.begin(), recuperados.end(), corridas.begin(), corridas.end(),
                        std::back_inserter(soloRecuperados));
    EXPECT_TRUE(soloCorridas.empty()) << soloCorridas.front();
    EXPECT_TRUE(soloRecuperados.empty()) << soloRecuperados.front();
}

// ------------------------------------------------------------------------------------ faults

TEST_F(Depreciacion, AFailedRunChangesNeitherJournalNorBalances) {
    ASSERT_TRUE(correr("31/07/2024").completo);   // an earlier voucher the failures must keep
    // Balances, voucher lines and journal size after the good run. The failed runs use the number
    // of that voucher or an invalid request, and none may alter it.
    const auto antesSaldos = saldos();
    const auto antesLineas = lineas("300310724");
    const long long antesTotal = cuenta();
    const plugins::ClaveSaldos clave(s.NivelesCuenta.LongitudCuenta);
    // Type and date have defaults that make a valid run, so a case names them only when they are
    // what goes wrong.
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        std::string mensaje;
        const char* tipo = "300";
        const char* fecha = "31/07/2024";
    };
    // The cases fail at different depths: some before anything is written, others with part of the
    // voucher done. Each must end with the same journal as before.
    const std::vector<Caso> casos = {
        {"no rate for the issue date", [&] { sql("DELETE FROM " + t(tabla::Ca) + " WHERE Fecha = '2024-07-31'"); },
         "No existe T/C para esta Fecha."},
        {"an error at asset 3 of 5",
         [&] {
             // Three more assets on 33411 with a balance; the third of all has no start date.
             for (const char* c : {"00003", "00004", "00005"}) {
                 // The assets are taken by code, so the two earlier ones are already calculated
                 // when 00003 stops the run. Its start date of 1980-01-01 is treated as no date,
                 // as the expected message shows.
                 sql("INSERT INTO " + t(tabla::Ac) + " (Codigo, Tipo, Numero, Cuenta, Porc_Depreciacion, "
                     "FDepreciacion_Inicial) VALUES (?1, '000002', '001', '33411', 10, ?2)",
                     {Value(c), Value(std::string(c) == "00003" ? "1980-01-01" : "2024-01-01")});
                 sql("INSERT INTO " + t(tabla::AN) + " (Cuenta, Activo, Tipo, Numero, Busqueda, Apertura_Debe) "
                     "VALUES ('33411', ?1, '000002', '001', ?2, ?3)",
                     {Value(c), Value(clave.busquedaActivo("33411", c, "000002", "001")), Value(cur("1200"))});
             }
         },
         "El activo 00003 000002 001 no tiene fecha de depreciación inicial."},
        {"a destination cycle",
         [&] {
             // Makes 791 lead back to the expense account 68111, whose destination lines would
             // then go round without end. The run has to notice this and stop.
             sql("INSERT INTO " + t(tabla::MPl) +
                 " (Cuenta_Generadora, Cuenta, Debe, Haber) VALUES ('791', '68111', 100, 0)");
         },
         "ciclo"},
        {"a month locked meanwhile",
         [&] {
             // The year's row is replaced by one that has only July locked, the month of the run.
             sql("DELETE FROM xCtbCierres WHERE " + db::quoteName("Año") + " = '2024'");
             sql("INSERT INTO xCtbCierres (" + db::quoteName("Año") + ", Julio) VALUES ('2024', 1)");
         },
         "Mes Bloqueado"},
        {"a voucher type that does not exist", [] {}, "Información no ha sido Encontrada", "3X9"},
        // July's run dated in December would book twelve months into July's table.
        {"an issue date of a later month", [] {}, "debe pertenecer al mes de proceso", "300", "31/12/2024"},
        {"an issue date of an earlier month", [] {}, "debe pertenecer al mes de proceso", "300", "30/06/2024"},
        {"the month of another year", [] {}, "debe pertenecer al mes de proceso", "300", "31/07/2025"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto tx = s.BaseEmpresa.transaction();
        c.preparar();
        const auto saldosCaso = saldos();   // the failure's own set-up rows included
        msgs.clear();
        const auto r = correr(c.fecha, c.tipo);
        EXPECT_FALSE(r.completo);
        // One message and no more: the failure must not be announced again further up.
        ASSERT_EQ(msgs.texts().size(), 1u);
        EXPECT_NE(msgs.texts().front().find(c.mensaje), std::string::npos) << msgs.texts().front();
        // Most of these runs would replace the existing voucher. Finding its lines unchanged shows
        // that a removal of the old lines does not survive the failure either.
        EXPECT_EQ(lineas("300310724"), antesLineas);
        EXPECT_EQ(cuenta(), antesTotal);
        EXPECT_EQ(saldos(), saldosCaso);
        tx.rollback();
    }
    // After the last rollback the company must be as the good run left it, with no trace of any
    // case.
    EXPECT_EQ(saldos(), antesSaldos);
}

TEST_F(Depreciacion, ALockConflictAnsweredNoChangesNothing) {
    ASSERT_TRUE(correr("31/07/2024").completo);
    const auto antesSaldos = saldos();
    const auto antesLineas = lineas("300310724");
    // Short lock waits, and a second station holding the write lock.
    const auto archivo = s.BaseEmpresa.path();
    // Reopens the session's connection and returns the options used, so the second connection can
    // be opened in the same way.
    const auto o = ReabrirConEsperaCorta(s.BaseEmpresa, s.ClaveBase);
    {
        auto otra = db::Database::open(archivo, o);
        // Takes SQLite's write lock at once, without having to write anything. The run can still
        // read but cannot begin to write.
        otra.execute("BEGIN IMMEDIATE");
        // The answer is prepared beforehand, because the question appears inside the run while the
        // lock is still held.
        msgs.answer(ui::Answer::No);
        msgs.clear();
        const auto r = correr("31/07/2024");
        EXPECT_FALSE(r.completo);
        ASSERT_EQ(msgs.texts().size(), 1u) << "the retry question, and no second box";
        EXPECT_NE(msgs.texts().front().find("¿Desea reintentar?"), std::string::npos);
        // Frees the lock before the comparisons; the second connection then closes at the end of
        // the block.
        otra.execute("ROLLBACK");
    }
    EXPECT_EQ(lineas("300310724"), antesLineas);
    EXPECT_EQ(saldos(), antesSaldos);
}

} // namespace
} // namespace vorlan::test
