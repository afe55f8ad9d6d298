// The journal-line writer and the voucher reversal every writer of vouchers shares.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "common/nucleo/ZQ0SACTB/empresa_fixture.h"
#include "asientos/SaldosVacios.h"
#include "asientos/Transaccion.h"
#include "testutil.h"

using vorlan::db::Currency;
using vorlan::db::Database;
using vorlan::db::Date;
using vorlan::db::DbError;
using vorlan::db::FieldType;
using vorlan::db::Value;
using vorlan::db::quoteName;
using namespace vorlan::asientos;
namespace sa = vorlan::test::sactb;

namespace {

// The text must parse as an amount, as the result is dereferenced without a check.
Currency cur(const char* s) { return *Currency::parse(s); }

// Builds a line that GrabarTransaccion accepts when given one valid amount and its default
// currency. Mes is left unset, so the period comes from the writer's last argument, and Cambio "V"
// marks an ordinary rate, for which a foreign line needs a rate other than 0.
DatosTransaccion datos(const char* cuenta, const char* debe, const char* haber, const char* moneda = "N",
                       double cambio = 0) {
    DatosTransaccion d;
    d.Tipo = "050";
    d.Numero = "000001";
    d.Cuenta = cuenta;
    d.Debe = cur(debe);
    d.Haber = cur(haber);
    d.Moneda = moneda;
    d.Tipo_de_Cambio = cambio;
    d.Fecha_Documento = "15/04/2024";
    d.Vencimiento = "15/05/2024";
    d.Cambio = "V";
    return d;
}

// A field of a row by its column name.
Value campo(const LineaDiario& l, const char* columna) { return *ValorCampo(l, columna); }

// True when no field of the row differs from a row never filled.
bool intacta(const LineaDiario& l) {
    // The comparison goes through the column list and not a fixed set of fields, so a column added
    // to that list is checked without a change here.
    const LineaDiario vacia;
    for (const auto& c : ColumnasDiario())
        if (!(*ValorCampo(l, c) == *ValorCampo(vacia, c))) return false;
    return true;
}

} // namespace

// ------------------------------------------------------------------------- GrabarTransaccion

TEST(GrabarTransaccion, AmountsInTheThreeCurrenciesFollowTheOneAmountRule) {
    // `propio`, `mn` and `me` are the amounts expected in the plain, national and foreign columns
    // of the line's own side, and `debito` tells which side that is.
    struct Caso {
        const char* nombre;
        const char *debe, *haber, *moneda;
        double cambio;
        const char *propio, *mn, *me;   // expected own-side columns
        bool debito;
    };
    // The other currency is derived from the rate and rounded to cents: 12.34 at 3.456 is 42.647,
    // stored as 42.65, and 100 at 3 is 33.33. At rate 0 there is no division: the foreign column
    // stays 0 and the national one takes the amount as it is.
    const Caso casos[] = {
        {"foreign debit", "12.34", "0", "E", 3.456, "12.34", "42.65", "12.34", true},
        {"national credit, foreign amount in whole cents", "0", "100", "N", 3, "100", "100", "33.33", false},
        {"national at rate 0: no foreign amount", "250", "0", "N", 0, "250", "250", "0", true},
        {"foreign at the special rate 0: a national adjustment, nothing in ME, as the balances post it", "0", "80",
         "E", 0, "80", "80", "0", false},
        {"both zero: a credit line of zeros", "0", "0", "N", 3.5, "0", "0", "0", false},
        {"negative credit kept", "0", "-40", "N", 4, "-40", "-40", "-10", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        LineaDiario fila;
        auto d = datos("1041101", c.debe, c.haber, c.moneda, c.cambio);
        // A foreign line at rate 0 is refused under the ordinary rate "V", so the cases with rate
        // 0 are marked as special.
        if (c.cambio == 0) d.Cambio = "E";
        GrabarTransaccion(fila, d, "05");
        // `p` names the columns of the line's own side and `o` those of the opposite one. They are
        // swapped for a credit, so the checks below serve both sides.
        const char* p[3] = {"Debe", "DebeMN", "DebeME"};
        const char* o[3] = {"Haber", "HaberMN", "HaberME"};
        if (!c.debito) std::swap(p, o);
        EXPECT_EQ(campo(fila, p[0]), Value(cur(c.propio)));
        EXPECT_EQ(campo(fila, p[1]), Value(cur(c.mn)));
        EXPECT_EQ(campo(fila, p[2]), Value(cur(c.me)));
        // The opposite side must be written as 0 in all three currencies, or the line would count
        // on both sides.
        for (const char* col : o) EXPECT_EQ(campo(fila, col), Value(Currency())) << col;
    }
}

// A line has one side, so amounts on both are refused. A negative credit is valid, but a negative
// debit is not, whether or not a credit stands beside it. The row must stay as it was, so a caller
// that catches the error holds no half-filled line.
TEST(GrabarTransaccion, ALineThatWouldLoseAnAmountIsRefusedBeforeAnyField) {
    for (auto [debe, haber] : {std::pair{"10", "5"}, std::pair{"-10", "0"}, std::pair{"-1", "3"}}) {
        LineaDiario fila;
        auto d = datos("1041101", debe, haber);
        EXPECT_THROW(GrabarTransaccion(fila, d, "05"), DbError) << debe << " / " << haber;
        EXPECT_TRUE(intacta(fila));
    }
    LineaDiario fila;
    auto d = datos("1041101", "10", "0");
    // The date has the right form but names a day that does not exist, and it too must be refused
    // before the amounts are written.
    d.Fecha_Documento = "31/02/2024";
    EXPECT_THROW(GrabarTransaccion(fila, d, "05"), DbError);
    EXPECT_TRUE(intacta(fila));
}

TEST(GrabarTransaccion, WhatTheJournalCannotHoldTrulyIsRefusedBeforeAnyField) {
    // Each case changes one valid line in a single respect, so a refusal can be traced to that
    // change.
    struct Caso {
        const char* nombre;
        std::function<void(DatosTransaccion&)> cambiar;
        bool rechazada;
    };
    // Valid periods run from "01" to "14", written with two digits, and the currency must be
    // exactly "N" or "E". A rate of 1e-8 is treated like a missing one. Rate 0 on a foreign line
    // passes only with the special rate mark or in a system voucher.
    const Caso casos[] = {
        {"foreign line without rate", [](DatosTransaccion& d) { d.Moneda = "E"; d.Tipo_de_Cambio = 0; }, true},
        {"foreign line at a rate below a millionth",
         [](DatosTransaccion& d) { d.Moneda = "E"; d.Tipo_de_Cambio = 1e-8; }, true},
        {"foreign line at rate 0 in a system voucher (8xx): a national adjustment",
         [](DatosTransaccion& d) { d.Moneda = "E"; d.Tipo_de_Cambio = 0; d.Tipo = "810"; }, false},
        {"foreign line at the special rate 0",
         [](DatosTransaccion& d) { d.Moneda = "E"; d.Tipo_de_Cambio = 0; d.Cambio = "E"; }, false},
        {"currency code other than N and E", [](DatosTransaccion& d) { d.Moneda = "D"; d.Tipo_de_Cambio = 3.5; }, true},
        {"empty currency code", [](DatosTransaccion& d) { d.Moneda.clear(); }, true},
        {"lower-case currency code", [](DatosTransaccion& d) { d.Moneda = "e"; d.Tipo_de_Cambio = 3.5; }, true},
        {"period beyond 14", [](DatosTransaccion& d) { d.Mes = "15"; }, true},
        {"period 00", [](DatosTransaccion& d) { d.Mes = "00"; }, true},
        {"period of one digit", [](DatosTransaccion& d) { d.Mes = "5"; }, true},
        {"closing period 14", [](DatosTransaccion& d) { d.Mes = "14"; }, false},
        // The document's own date is not the voucher's: it may lie before or after the period.
        {"document date after the period", [](DatosTransaccion& d) { d.Fecha_Documento = "01/05/2024"; }, false},
        {"document of an earlier year", [](DatosTransaccion& d) { d.Fecha_Documento = "20/11/2023"; }, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        LineaDiario fila;
        auto d = datos("1041101", "100", "0");   // period "05" is April
        c.cambiar(d);
        if (c.rechazada) {
            EXPECT_THROW(GrabarTransaccion(fila, d, "05"), DbError);
            EXPECT_TRUE(intacta(fila));
        } else {
            EXPECT_NO_THROW(GrabarTransaccion(fila, d, "05"));
            // The foreign lines accepted in this table all have rate 0, so 100 goes unconverted
            // into the national column and nothing into the foreign one.
            if (d.Moneda == "E") {
                EXPECT_EQ(campo(fila, "DebeMN"), Value(cur("100")));
                EXPECT_EQ(campo(fila, "DebeME"), Value(Currency()));   // as the balances post it
            }
        }
    }
}

// Series, numbers and detail lose their outer blanks, but the voucher type does not: "05 " keeps
// its third character, so the key joins three characters of type and six of number.
TEST(GrabarTransaccion, TextsDatesKeyAndPeriod) {
    LineaDiario fila;
    auto d = datos("4212101", "0", "118", "N", 3.7);
    d.Tipo = "05 ";
    d.Serie_Documento = "  F001 ";
    d.Numero_Documento = " 123 ";
    d.Detalle = " Compra de mercadería  ";
    d.Serie_Referencia = " F002";
    d.Numero_Referencia = "9 ";
    GrabarTransaccion(fila, d, "05");
    EXPECT_EQ(d.Serie_Documento, "F001");   // the caller's variables are trimmed
    EXPECT_EQ(d.Numero_Documento, "123");
    EXPECT_EQ(d.Detalle, "Compra de mercadería");
    EXPECT_EQ(d.Serie_Referencia, "F002");
    EXPECT_EQ(d.Numero_Referencia, "9");
    EXPECT_EQ(campo(fila, "TipoNumero"), Value("05 000001"));
    EXPECT_EQ(campo(fila, "Serie_Documento"), Value("F001"));
    EXPECT_EQ(campo(fila, "Fecha_Documento"), Value(*Date::make(2024, 4, 15)));
    // A reference date that was not given is stored as the empty date and is no reason to refuse
    // the line, unlike an impossible document date.
    EXPECT_EQ(campo(fila, "Fecha_Referencia"), Value(Date::empty()));
    EXPECT_EQ(campo(fila, "Mes"), Value("05"));

    LineaDiario otra;
    auto e = datos("4212101", "5", "0");
    // A period set in the data takes precedence over the one passed as argument, so this line goes
    // to "01" and not "05".
    e.Mes = "01";
    e.Fecha_Referencia = "02/01/2024";
    GrabarTransaccion(otra, e, "05");
    EXPECT_EQ(campo(otra, "Mes"), Value("01"));
    EXPECT_EQ(campo(otra, "Fecha_Referencia"), Value(*Date::make(2024, 1, 2)));
}

// The detail holds a quote and a semicolon and must come back unchanged, which shows that it is
// bound as a value and not joined into the statement.
TEST(GrabarTransaccion, TheRowIsSavedWithBoundValuesAndGetsItsRegistro) {
    Database db = Database::memory();
    sa::Empresa e;
    sa::crearEmpresa(db, e, true);
    const std::string tr = "Tr" + e.mes + e.ano;
    LineaDiario fila;
    auto d = datos("4212101", "0", "118", "E", 3.7);
    d.Detalle = "O'Brien; DROP TABLE x";
    GrabarTransaccion(fila, d, e.mes);
    fila.ORDEN = 1;
    const auto registro = InsertarLinea(db, tr, fila);
    auto st = db.prepare("SELECT Detalle, HaberMN, HaberME, TipoNumero FROM " + tr + " WHERE Registro = ?1");
    st.bind(1, Value(static_cast<long long>(registro)));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.columnText(0), "O'Brien; DROP TABLE x");
    // The amount was given in foreign currency: 118 at 3.7 is 436.60 in national currency, and the
    // foreign column keeps 118.
    EXPECT_EQ(st.columnCurrency(1), cur("436.60"));
    EXPECT_EQ(st.columnCurrency(2), cur("118"));
    EXPECT_EQ(st.columnText(3), "050000001");
    // A table name cannot be bound as a value and becomes part of the statement, so a name holding
    // a quote is refused.
    EXPECT_THROW(InsertarLinea(db, "Tr\"x", fila), DbError);
}

// -------------------------------------------------------------------- ActualizarSaldosVoucher

namespace {

using sa::Celdas;
using sa::celdas;

class Reversion : public ::testing::Test {
protected:
    void SetUp() override {
        db = Database::memory();
        sa::crearEmpresaConAnalisis(db, e, {{"9411101", 0, 0, 0, "", "", 0, 0}, {"7911101", 0, 0, 0, "", "", 0, 0}},
                                    true);
        tr = "Tr" + e.mes + e.ano;
        // The key, type and number are those that `postear` puts in its lines, so each of its
        // postings refers to an asset that exists.
        db.execute("INSERT INTO " + quoteName(t("Ac")) + " (Codigo, Tipo, Numero, FDepreciacion_Inicial) VALUES "
                   "('00001', '000002', '001', '2024-02-01')");
        // The engine is configured last, when the company, its accounts and the asset are all in
        // the database.
        sa::configurar(motor, db, e);
    }

    // Joins a table prefix and the company's year, so the helpers below can list tables by prefix
    // alone.
    std::string t(const char* p) const { return vorlan::plugins::nombreTabla(p, e.ano); }

    // The rows of every account, document and fixed-asset table, by rowid.
    std::map<std::string, std::vector<std::int64_t>> filas() {
        // Rowids are compared and not contents, so a row that was deleted and inserted again with
        // a new rowid shows as a change. A table without rows gets no entry in the map, and
        // looking it up with `at` would throw.
        std::map<std::string, std::vector<std::int64_t>> out;
        for (const char* p : {"Sa", "Ex", "SN", "SE", "AN", "AE"}) {
            const std::string tabla = t(p);
            auto st = db.prepare("SELECT rowid FROM " + quoteName(tabla) + " ORDER BY rowid");
            while (st.step()) out[tabla].push_back(st.columnInt(0));
        }
        return out;
    }

    // A snapshot of the cells of all eight balance tables. Two snapshots are equal only if the
    // balances returned to exactly the same values, with no cent left over from rounding.
    std::map<std::string, Celdas> todas() {
        std::map<std::string, Celdas> out;
        for (const char* p : {"Sa", "Ex", "SN", "SE", "AN", "AE", "El", "Pr"}) out[p] = celdas(db, t(p));
        return out;
    }

    // Writes a line and posts it as voucher posting does; returns its Registro.
    std::int64_t postear(const std::string& numero, DatosTransaccion d, std::int64_t chain = 0,
                         const std::string& cuentaPar = {}) {
        // The voucher number also serves as document number, so different vouchers post to
        // different documents here.
        d.Numero = numero;
        d.Auxiliar = "20100070970";
        d.Tipo_Documento = "01";
        d.Serie_Documento = "F001";
        d.Numero_Documento = numero;
        LineaDiario fila;
        GrabarTransaccion(fila, d, e.mes);
        fila.Chain = static_cast<std::int32_t>(chain);
        // The counter belongs to the fixture and runs on across vouchers, so no two lines posted
        // in a test share an order.
        fila.ORDEN = ++orden;
        fila.Activo = "00001";
        fila.Tipo_Activo = "000002";
        fila.Numero_Activo = "001";
        const auto registro = InsertarLinea(db, tr, fila);
        // A line is a debit only when Debe is above 0, and the posted amount and side are both
        // chosen by this.
        const bool debito = d.Debe > Currency();
        std::string serie = d.Serie_Documento, num = d.Numero_Documento;
        // The arguments must repeat what the stored row holds. The reversal works from the
        // journal, so a posting that differed from its row would leave a remainder when it is
        // taken back.
        motor.SaldosdeCuentas(d.Cuenta, d.Auxiliar, d.Centro_de_Costo, debito ? d.Debe : d.Haber, debito ? 0 : 1,
                              d.Moneda, d.Tipo_de_Cambio, d.Tipo_Documento, serie, num, d.Fecha_Documento,
                              d.Vencimiento, d.Tipo, d.Numero, orden, "", "", "", "", Currency(), 0, "", "", "0",
                              "00001", "000002", "001");
        // The pair is posted in addition to the line's own balances, with the class 6 account
        // first and the class 9 account second.
        if (!cuentaPar.empty())
            motor.SaldosdeCuentasEspecial(cuentaPar, d.Cuenta, debito ? d.Debe : d.Haber, debito ? 0 : 1, d.Moneda,
                                          d.Tipo_de_Cambio);
        return registro;
    }

    // Voucher 000001: a purchase with a 6/9 pair in foreign currency.
    void voucherConPar() {
        // The expense is posted first because the destination lines need its Registro as their
        // Chain. At 3.456, 100.10 becomes 345.9456 and is rounded to 345.95, so the reversal has
        // to repeat the rounding to reach the old balances.
        const auto gasto = postear("000001", datos("6561101", "100.10", "0", "E", 3.456));
        postear("000001", datos("4212101", "0", "100.10", "E", 3.456));
        auto destino = datos("9411101", "100.10", "0", "E", 3.456);
        // The head 6561101 has no cost centre, so it is the companion that the reversal will find
        // through the chain. Another account here would leave the pair's balances open.
        postear("000001", destino, gasto, "6561101");
        postear("000001", datos("7911101", "0", "100.10", "E", 3.456), gasto);
    }

    sa::Empresa e;
    Database db;
    std::string tr;
    // Declared after `db`, so it is destroyed before the database it was configured with.
    vorlan::plugins::UDSaldosCTB motor;
    std::int32_t orden = 0;
};

} // namespace

// Account 7911101 is used by both vouchers, so the reversal must take out just the share of 000001
// and leave the 59 of 000002.
TEST_F(Reversion, TakingAVoucherOutLeavesTheBalancesOfTheOthersExactly) {
    postear("000002", datos("1212101", "59", "0", "N", 3.333));
    postear("000002", datos("7911101", "0", "59", "N", 3.333));
    const auto antes = todas();
    voucherConPar();
    // Without this check, the final comparison would also pass if the voucher had posted nothing.
    ASSERT_NE(todas(), antes);

    std::vector<std::string> textos;
    {
        auto tx = db.transaction();
        // The balances are reversed before the lines are deleted, because the reversal reads those
        // lines. One transaction covers both steps, so the journal and the balances change
        // together.
        ActualizarSaldosVoucher(db, tr, "050000001", motor, [&](const std::string& s) { textos.push_back(s); });
        db.execute("DELETE FROM " + tr + " WHERE TipoNumero = ?1", {Value("050000001")});
        tx.commit();
    }
    EXPECT_EQ(todas(), antes);
    EXPECT_EQ(textos, (std::vector<std::string>{"Actualizando Saldos...", "Listo..."}));
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM " + tr)->toInt(), 2);
}

// A voucher taken out that held a document's first movement: its row takes the columns of the
// line that remains, whichever form of the account code that line is stored with (the code alone
// or followed by blanks); once no line of the document remains, it has no row at all.
TEST_F(Reversion, TakingOutTheFirstMovementGivesTheRowTheLineThatRemains) {
    // Both vouchers must share document 00000077, which `postear` cannot do since it numbers the
    // document after the voucher. The account is set separately so that it can carry trailing
    // blanks.
    auto linea = [&](const std::string& numero, const std::string& cuenta, const char* fecha, const char* moneda) {
        DatosTransaccion d = datos("1212101", "50", "0", moneda, 3.5);
        d.Cuenta = cuenta;
        d.Numero = numero;
        d.Auxiliar = "20100070970";
        d.Tipo_Documento = "01";
        d.Serie_Documento = "F001";
        d.Numero_Documento = "00000077";
        d.Fecha_Documento = fecha;
        d.Detalle = "Voucher " + numero;
        LineaDiario fila;
        GrabarTransaccion(fila, d, e.mes);
        fila.ORDEN = 1;
        InsertarLinea(db, tr, fila);
        std::vector<vorlan::plugins::LineaSaldos> p;
        // The postings are derived from the stored row with sign 1 and no companion, so this line
        // makes no pair posting.
        PostingsDe(fila, {}, 1, p);
        Postear(motor, p);
    };
    linea("000001", "1212101", "10/04/2024", "E");
    // The three trailing blanks are the point of this line: it must still be found as a movement
    // of the same account and document when the first one goes.
    linea("000002", "1212101   ", "20/04/2024", "N");
    auto quitar = [&](const std::string& voucher) {
        auto tx = db.transaction();
        ActualizarSaldosVoucher(db, tr, voucher, motor);
        db.execute("DELETE FROM " + tr + " WHERE TipoNumero = ?1", {Value(voucher)});
        tx.commit();
    };
    // Returns five texts for each row of the document, so an empty result means that the document
    // has no row.
    auto fila = [&](const char* p) {
        std::vector<std::string> v;
        auto st = db.prepare("SELECT Original, Fecha, MesPro, Detalle, TipoNumero FROM " + quoteName(t(p)) +
                             " WHERE Numero = '00000077'");
        while (st.step())
            for (int i = 0; i < 5; ++i) v.push_back(st.columnText(i));
        return v;
    };
    // The detail follows the latest line on the document's own side.
    ASSERT_EQ(fila("SN"), (std::vector<std::string>{"E", "2024-04-10", "05", "Voucher 000002", "050000002"}));
    // With the foreign line of April 10 gone, the row takes its currency and date from the line of
    // April 20. Detail and voucher already came from that line and stay.
    quitar("050000001");
    EXPECT_EQ(fila("SN"), (std::vector<std::string>{"N", "2024-04-20", "05", "Voucher 000002", "050000002"}));
    EXPECT_EQ(fila("SE"), fila("SN"));
    // This was the document's last line, so the row is removed from both currency tables instead
    // of being kept with zeros.
    quitar("050000002");
    EXPECT_TRUE(fila("SN").empty());
    EXPECT_TRUE(fila("SE").empty());
}

// A voucher that is not in the journal is no error: no balance moves, and the caller still
// receives both progress texts.
TEST_F(Reversion, AVoucherWithoutLinesChangesNothing) {
    voucherConPar();
    const auto antes = todas();
    std::vector<std::string> textos;
    ActualizarSaldosVoucher(db, tr, "050999999", motor, [&](const std::string& s) { textos.push_back(s); });
    EXPECT_EQ(todas(), antes);
    EXPECT_EQ(textos, (std::vector<std::string>{"Actualizando Saldos...", "Listo..."}));
}

// Four lines of the voucher could be reversed and the fifth cannot. The call is made here without
// a transaction of the caller's, so it must itself leave no line half taken out.
TEST_F(Reversion, AFailingLineLeavesEveryBalanceAsItWas) {
    voucherConPar();
    // A line the engine cannot take back: an auxiliary too long for its key.
    db.execute("INSERT INTO " + tr + " (Tipo, Numero, TipoNumero, Cuenta, Auxiliar, Debe, DebeMN) VALUES "
               "('050', '000001', '050000001', '1212101', '123456789012345', 10000, 10000)");
    const auto antes = todas();
    EXPECT_THROW(ActualizarSaldosVoucher(db, tr, "050000001", motor), DbError);
    EXPECT_EQ(todas(), antes);
    // The journal's name becomes part of the statement, so a name with a quote is refused here
    // too.
    EXPECT_THROW(ActualizarSaldosVoucher(db, "Tr\"; x", "050000001", motor), DbError);
}

// Taking a voucher out takes with it the rows no remaining line reaches: the rows of its own
// accounts at every level, of its cost centres by account, of its documents and of its asset.
// The rows of the other voucher stay, and so does a row that held nothing before (it is not the
// reversal's) and a document row still holding a quantity.
// The keys of the account rows that the journal's lines reach are those of the rows posting the
// lines made, in both currencies: the auxiliary's rows, the levels, and the cost centre by account
// of a class 6 / class 9 pair, whose class 6 account is its chain's head. None when the month
// that holds the lines is left out.
TEST_F(Reversion, TheAccountRowsTheJournalsLinesReachAreTheRowsTheirPostingsMade) {
    postear("000002", datos("1212101", "59", "0", "N", 3.333));
    postear("000002", datos("7911101", "0", "59", "N", 3.333));
    voucherConPar();
    // The last argument names a journal to leave out, and an empty one leaves out none.
    const auto claves = CuentasAlcanzadas(db, motor, "");
    for (int m = 0; m < 2; ++m) {
        // Index 0 holds the national keys, compared with Sa, and index 1 the foreign ones,
        // compared with Ex.
        EXPECT_EQ(sa::clavesJet(claves[static_cast<std::size_t>(m)]), sa::clavesJet(db, t(m == 0 ? "Sa" : "Ex")))
            << (m == 0 ? "national" : "foreign");
        // In the stored rows the class 9 account is in Cuenta and the class 6 account in the cost
        // centre, the reverse of the order used in posting. The count makes sure that these rows
        // exist, as the key comparison alone would also pass if both sides lacked them.
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM " + quoteName(t(m == 0 ? "Sa" : "Ex")) +
                            " WHERE Cuenta LIKE '94%' AND trim(Centro_de_Costo) = '6561101'")
                      ->toInt(),
                  5);
    }
    // All the lines are in this one journal, so leaving it out leaves no key in either currency.
    const auto ninguna = CuentasAlcanzadas(db, motor, tr);
    EXPECT_TRUE(ninguna[0].empty() && ninguna[1].empty());
}

TEST_F(Reversion, RowsTheReversalEmptiedGoWithTheVoucher) {
    postear("000002", datos("1212101", "59", "0", "N", 3.333));
    postear("000002", datos("7911101", "0", "59", "N", 3.333));
    // This row has no amounts and no voucher here uses its account. It must survive, so being
    // empty is not enough for a row to be deleted.
    db.execute("INSERT INTO " + quoteName(t("Sa")) + " (Cuenta, Auxiliar, Centro_de_Costo, Busqueda, Tipo, Longitud)"
               " VALUES ('5011101', '', '', '5011101', '01', 7)");
    // Number 000009 belongs to neither voucher, and the row's only content is a quantity of 2,
    // which must be enough to keep it.
    db.execute("INSERT INTO " + quoteName(t("SN")) + " (Cuenta, Tipo, Serie, Numero, BusquedaDoc, Cantidad)"
               " VALUES ('4212101', '01', 'F001', '000009', 'cantidad', 2)");
    const auto antes = filas();
    // The row inserted above guarantees an entry for this table, which `at` needs.
    ASSERT_FALSE(antes.at(t("SN")).empty());
    voucherConPar();
    ASSERT_NE(filas(), antes);
    {
        auto tx = db.transaction();
        ActualizarSaldosVoucher(db, tr, "050000001", motor);
        db.execute("DELETE FROM " + tr + " WHERE TipoNumero = ?1", {Value("050000001")});
        tx.commit();
    }
    // Equal rowids mean that the rows added by 000001 are gone, while those of 000002 and the two
    // inserted by hand were neither deleted nor replaced.
    EXPECT_EQ(filas(), antes);
    // These are the account groups that only voucher 000001 uses. Its fourth account, 7911101, is
    // not listed because 000002 still holds a balance there.
    for (const char* cuenta : {"65%", "42%", "94%"})
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM " + quoteName(t("Sa")) + " WHERE Cuenta LIKE ?", {Value(cuenta)})->toInt(),
                  0)
            << cuenta;
    // The condition is built around a table name, so it refuses a name with a quote as the other
    // functions do.
    EXPECT_THROW(CondicionSinSaldo(db, "Sa\"; x"), DbError);
}
