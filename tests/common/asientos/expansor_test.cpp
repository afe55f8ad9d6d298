// The shared writer used on a plain database with table names, without a session: destination
// lines to any depth, the cycle stop, the pairing rule of the postings, numbering and the month
// lock, and a stored line that cannot be read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asientos/Destinos.h"
#include "asientos/Numeracion.h"
#include "asientos/Transaccion.h"
#include "db/error.h"
#include "common/nucleo/ZQ0SACTB/empresa_fixture.h"

using vorlan::db::Currency;
using vorlan::db::Database;
using vorlan::db::Date;
using vorlan::db::DbError;
using vorlan::db::Value;
using namespace vorlan::asientos;
namespace sa = vorlan::test::sactb;

namespace {

// The parse result is dereferenced unchecked, so the text passed must be one that parses as an
// amount.
Currency cur(const char* s) { return *Currency::parse(s); }

// A company of the engine's cases with the chart flags the writer reads and a destination table.
class Expansor : public ::testing::Test {
protected:
    // The steps depend on each other: the database must exist before the company's tables are
    // created in it, those tables before Pl2024 can be altered, and `e` must be set up before its
    // account length goes into the context.
    void SetUp() override {
        db = Database::memory();
        sa::crearEmpresaConAnalisis(db, e, {{"9411101", 0, 0, 0, "", "", 0, 0}, {"9511101", 0, 0, 0, "", "", 0, 0},
                                            {"9711101", 0, 0, 0, "", "", 0, 0}, {"7911101", 0, 0, 0, "", "", 0, 0}},
                                    true);
        // The default of 0 also applies to the accounts inserted just before, so the added flags
        // read as 0 in them and not as null.
        for (const char* columna : {"Costo_Ingreso", "Costo_Egreso", "Flujo_de_Efectivo"})
            db.execute("ALTER TABLE Pl2024 ADD COLUMN " + std::string(columna) + " INTEGER DEFAULT 0");
        // Debe and Haber hold percentages of the generating line's amount, not amounts: a row with
        // Debe 60 turns a line of 1000 into a debit of 600.
        db.execute("CREATE TABLE MPl2024 (IdReg INTEGER PRIMARY KEY, Cuenta_Generadora TEXT, Cuenta TEXT, Debe REAL, "
                   "Haber REAL)");
        // The context keeps a pointer to the fixture's own `db`, which therefore has to outlive
        // every use of `c`.
        c = {&db, "Tr052024", "Pl2024", "MPl2024", e.longCta, "ANA", "05"};
    }

    // Adds one destination rule. IdReg is left for the database to assign, so rules are numbered
    // in the order the test adds them, and the depth-first test expects destinations of one
    // account in that order.
    void destino(const char* generadora, const char* cuenta, double debe, double haber) {
        db.execute("INSERT INTO MPl2024 (Cuenta_Generadora, Cuenta, Debe, Haber) VALUES (?1, ?2, ?3, ?4)",
                   {Value(generadora), Value(cuenta), Value(debe), Value(haber)});
    }

    // A typed line, written as the voucher window writes it.
    LineaDiario tipeada(const char* cuenta, const char* debe, const char* centro = "") {
        // The fields given here are the ones the generated lines are later compared with. Only a
        // debit amount is set, so each typed line is a debit.
        DatosTransaccion d;
        d.Tipo = "050";
        d.Numero = "000001";
        d.Cuenta = cuenta;
        d.Auxiliar = "20100070970";
        d.Centro_de_Costo = centro;
        d.Tipo_Documento = "01";
        d.Abreviatura = "FAC";
        d.Serie_Documento = "F001";
        d.Numero_Documento = "123";
        d.Fecha_Documento = "15/04/2024";
        d.Vencimiento = "15/05/2024";
        d.Debe = cur(debe);
        d.Moneda = "E";
        d.Tipo_de_Cambio = 3.7;
        d.Cambio = "V";
        d.Detalle = "Servicio";
        LineaDiario l;
        GrabarTransaccion(l, d, "05");
        // GrabarTransaccion is not given the order, sub-journal or operation date, so they are set
        // on the row afterwards and before it is inserted. April 30 fits period "05", which is
        // April.
        l.ORDEN = l.ORDENId = 1;
        l.SubDiario = "05";
        l.Fecha_Operacion = *Date::make(2024, 4, 30);
        // The key returned by the insert is kept in the row because the expansion writes it as
        // Chain in the lines it generates.
        l.Registro = InsertarLinea(db, "Tr052024", l);
        return l;
    }

    // Counts typed and generated lines together, so a test that typed one line and expects nothing
    // generated looks for 1.
    std::int64_t lineas() { return db.scalar("SELECT COUNT(*) FROM Tr052024")->toInt(); }

    sa::Empresa e;
    Database db;
    ContextoAsientos c;
};

// With a head of 1000, 6561101 sends 100% to the debit of 9411101, which sends 60% (600) and 40%
// (400) on before the second rule of 6561101 credits 7911101 with 1000. The second level is
// therefore written between the two lines of the first.
TEST_F(Expansor, TwoLevelsDepthFirstWithThePostingWindowsFields) {
    destino("6561101", "9411101", 100, 0);
    destino("6561101", "7911101", 0, 100);
    destino("9411101", "9511101", 60, 0);
    destino("9411101", "9711101", 40, 0);
    const LineaDiario cabeza = tipeada("6561101", "1000.00");
    // The typed line holds order 1, and the callback increments before returning, so the generated
    // lines take 2 to 5.
    std::int32_t orden = 1;
    std::vector<LineaDiario> vistas;
    ExpansorDestinos x(c);
    EXPECT_EQ(x.Expandir(cabeza, [&] { return ++orden; }, [&](const LineaDiario& g) { vistas.push_back(g); }), 4);

    // The typed line has no chain, so this condition leaves just the generated ones.
    const auto guardadas = LeerLineas(db, "Tr052024", " WHERE Chain <> 0 ORDER BY ORDEN");
    ASSERT_EQ(guardadas.size(), 4u);
    // `lado` is 0 for a debit and 1 for a credit. `nroAl` is the account that directly generated
    // the line, and it is empty for the closing credit.
    struct Esperada {
        const char *cuenta, *importe;
        int lado;
        const char* nroAl;
    };
    const Esperada esperadas[] = {{"9411101", "1000", 0, "6561101"},
                                  {"9511101", "600", 0, "9411101"},
                                  {"9711101", "400", 0, "9411101"},
                                  {"7911101", "1000", 1, ""}};
    for (std::size_t i = 0; i < 4; ++i) {
        const LineaDiario& g = guardadas[i];
        SCOPED_TRACE(g.Cuenta);
        EXPECT_EQ(vistas[i].Registro, g.Registro);   // handed to the sink as written, in that order
        EXPECT_EQ(g.Cuenta, esperadas[i].cuenta);
        EXPECT_EQ(g.importe(), cur(esperadas[i].importe));
        EXPECT_EQ(g.partida(), esperadas[i].lado);
        EXPECT_EQ(g.Nro_Al, esperadas[i].nroAl);
        // Chain points at the typed line at every depth, even for 9511101, whose direct generator
        // is 9411101. The direct generator is found in Nro_Al instead.
        EXPECT_EQ(g.Chain, cabeza.Registro);
        EXPECT_EQ(g.ORDEN, static_cast<std::int32_t>(i) + 2);
        EXPECT_EQ(g.ORDENId, g.ORDEN);
        // Empty codes are stored as blanks to the full width of their column, so a comparison with
        // an empty string would fail here.
        EXPECT_EQ(g.Centro_de_Costo, std::string(7, ' '));
        EXPECT_EQ(g.Auxiliar, std::string(11, ' '));   // the destination takes no auxiliary
        EXPECT_EQ(g.Activo, std::string(5, ' '));
        // The typed line's voucher, document, currency, sub-journal and operation date.
        EXPECT_EQ(g.TipoNumero, "050000001");
        EXPECT_EQ(g.Numero_Documento, "123");
        EXPECT_EQ(g.Abreviatura, "FAC");
        EXPECT_EQ(g.Moneda, "E");
        EXPECT_EQ(g.Tipo_de_Cambio, 3.7);
        EXPECT_EQ(g.SubDiario, "05");
        EXPECT_EQ(g.Fecha_Operacion, *Date::make(2024, 4, 30));
        EXPECT_EQ(g.Usuario, "ANA");
        EXPECT_EQ(g.Mes, "05");
    }
}

// The three rules lead from 6561101 back to itself. The error must spell out the whole path, with
// the repeated account at both ends, so that the user can find the rule to change.
TEST_F(Expansor, ACycleStopsWithItsChainAndTheCallersTransactionWritesNothing) {
    destino("6561101", "9411101", 100, 0);
    destino("9411101", "9511101", 100, 0);
    destino("9511101", "6561101", 100, 0);
    const LineaDiario cabeza = tipeada("6561101", "10.00");
    std::int32_t orden = 1;
    try {
        auto tx = db.transaction();
        ExpansorDestinos(c).Expandir(cabeza, [&] { return ++orden; }, {});
        // Reached only if nothing was thrown. When the cycle is found, `tx` is destroyed without a
        // commit, which undoes whatever the expansion had inserted.
        tx.commit();
        FAIL() << "the cycle was not stopped";
    } catch (const CicloDestino& error) {
        EXPECT_NE(std::string(error.what()).find("6561101 → 9411101 → 9511101 → 6561101"), std::string::npos)
            << error.what();
    }
    // The typed line was inserted before the transaction was opened, so it is the one row left.
    EXPECT_EQ(lineas(), 1);
}

// Both accounts have a destination rule, so a result of 0 comes from the line itself: the first
// for its account 3341101, the second for its voucher type 900.
TEST_F(Expansor, LinesThatGenerateNothing) {
    destino("3341101", "9411101", 100, 0);
    destino("6561101", "9411101", 100, 0);
    std::int32_t orden = 1;
    auto activo = tipeada("3341101", "10.00");
    EXPECT_EQ(ExpansorDestinos(c).Expandir(activo, [&] { return ++orden; }, {}), 0);
    auto apertura = tipeada("6561101", "10.00");
    // The type is changed in memory only and the stored row keeps 050. The expansion goes by the
    // line it is handed.
    apertura.Tipo = "900";
    EXPECT_EQ(ExpansorDestinos(c).Expandir(apertura, [&] { return ++orden; }, {}), 0);
    EXPECT_EQ(lineas(), 2);
}

// ------------------------------------------------------------------------------------ postings

TEST(PostingsDe, TheSidesAndTheClass6Class9PairOfOneRule) {
    struct Caso {
        const char* nombre;
        const char *cuenta, *centro, *debe, *haber, *companera;
        std::vector<std::pair<int, bool>> esperado;   // side, Especial
    };
    // The pair posting needs one account of class 6 and the other of class 9, in either order, and
    // a line without a cost centre of its own. The side is a debit when Debe holds an amount; a
    // line without one posts its credit, even when that is 0.
    const Caso casos[] = {
        {"a debit", "1041101", "", "10", "0", "", {{0, false}}},
        {"a line of zeros posts a credit of 0", "1041101", "", "0", "0", "", {{1, false}}},
        {"a negative credit", "1041101", "", "0", "-5", "", {{1, false}}},
        {"both sides of an older line", "1041101", "", "10", "4", "", {{0, false}, {1, false}}},
        {"class 9 of a class 6 head", "9511101", "", "10", "0", "6561101", {{0, false}, {0, true}}},
        {"class 6 of a class 9 head", "6561101", "", "0", "10", "9411101", {{1, false}, {1, true}}},
        {"a cost centre of its own", "9511101", "0101", "10", "0", "6561101", {{0, false}}},
        {"two of class 9", "9511101", "", "10", "0", "9411101", {{0, false}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        LineaDiario l;
        l.Cuenta = c.cuenta;
        l.Centro_de_Costo = c.centro;
        l.Debe = cur(c.debe);
        l.Haber = cur(c.haber);
        std::vector<vorlan::plugins::LineaSaldos> p;
        // The sign -1 asks for the postings that take the line back out, so a debit of 10 must
        // come out as -10.
        PostingsDe(l, c.companera, -1, p);
        ASSERT_EQ(p.size(), c.esperado.size());
        for (std::size_t i = 0; i < p.size(); ++i) {
            EXPECT_EQ(p[i].Partida, c.esperado[i].first);
            EXPECT_EQ(p[i].Especial, c.esperado[i].second);
            // Each posting carries the amount of its own side: the line with 10 and 4 gives -10 on
            // the debit and -4 on the credit, not a net of 6.
            const Currency propio = p[i].Partida == 0 ? l.Debe : l.Haber;
            EXPECT_EQ(p[i].Importe, -propio);
        }
        // The size alone does not tell a pair from a line with both sides filled, so Especial is
        // checked too. Whichever account the line holds, the class 6 one goes in Cuenta and the
        // class 9 one in CC.
        if (p.size() == 2 && p[1].Especial) {
            EXPECT_EQ(p[1].Cuenta.front(), '6');
            EXPECT_EQ(p[1].CC.front(), '9');
        }
    }
}

// The arguments are the line's chain, the head's account and the head's cost centre. A centre of
// blanks counts as none, since that is how an empty one is stored, and chain 0 means that the line
// has no head.
TEST(CompaneraCadena, TheHeadOfTheChainUnlessItCarriesACostCentre) {
    EXPECT_EQ(CompaneraCadena(7, "6561101", ""), "6561101");
    EXPECT_EQ(CompaneraCadena(7, "6561101", "       "), "6561101");
    EXPECT_EQ(CompaneraCadena(7, "6561101", "0101"), "");
    EXPECT_EQ(CompaneraCadena(0, "6561101", ""), "");
}

// The placeholder becomes an empty number in the balances, while a real number passes through
// unchanged, leading zeros included.
TEST(LineaSaldosDe, ThePlaceholderNumberNamesNoDocument) {
    LineaDiario l;
    l.Numero_Documento = kSinDocumento;
    EXPECT_EQ(SaldosDeLinea(l, 1).NumDoc, "");
    l.Numero_Documento = "00000101";
    EXPECT_EQ(SaldosDeLinea(l, 1).NumDoc, "00000101");
}

// ----------------------------------------------------------------------- numbers and the lock

TEST_F(Expansor, PurchaseTypesShareOneSequence) {
    // With no voucher stored yet, the numbering starts at 1.
    EXPECT_EQ(SiguienteNumero(db, "Tr052024", "600"), "000001");
    for (auto [tipo, numero] : {std::pair{"600", "000004"}, std::pair{"601", "000007"}, std::pair{"011", "000002"}})
        db.execute("INSERT INTO Tr052024 (Tipo, Numero, TipoNumero) VALUES (?1, ?2, ?3)",
                   {Value(tipo), Value(numero), Value(std::string(tipo) + numero)});
    // The highest number among the purchase types is 7, held by a 601, so 600 and 605 both get 8.
    // Type 011 counts only its own 2 and gets 3, and 012 has no voucher and gets 1.
    EXPECT_EQ(SiguienteNumero(db, "Tr052024", "600"), "000008");
    EXPECT_EQ(SiguienteNumero(db, "Tr052024", "605"), "000008");
    EXPECT_EQ(SiguienteNumero(db, "Tr052024", "011"), "000003");
    EXPECT_EQ(SiguienteNumero(db, "Tr052024", "012"), "000001");
    EXPECT_EQ(ConfirmarNumero(db, "Tr052024", "601", "000007"), "000008");   // taken meanwhile
    // A free number is kept even when it leaves a gap: 9 stays although the next in sequence would
    // be 8.
    EXPECT_EQ(ConfirmarNumero(db, "Tr052024", "601", "000009"), "000009");
    // The sequence is shared: a 601 may not keep the number a 600 took meanwhile, and the other
    // way round; another type's number does not count.
    EXPECT_EQ(ConfirmarNumero(db, "Tr052024", "601", "000004"), "000008");
    EXPECT_EQ(ConfirmarNumero(db, "Tr052024", "600", "000007"), "000008");
    EXPECT_EQ(ConfirmarNumero(db, "Tr052024", "600", "000002"), "000002");
    EXPECT_EQ(ConfirmarNumero(db, "Tr052024", "012", "000002"), "000002");
    EXPECT_EQ(ConfirmarNumero(db, "Tr052024", "011", "000002"), "000003");
}

// Only a stored 1 locks the month. A missing table, a missing year and a null month all read as
// unlocked, while a period outside the range is an error and not an unlocked month.
TEST(LeerBloqueo, LockedUnlockedAndMissing) {
    Database db = Database::memory();
    EXPECT_EQ(LeerBloqueo(db, "2024", "03"), 0);   // no lock table
    db.execute("CREATE TABLE xCtbCierres (\"Año\" TEXT, Enero INTEGER, Febrero INTEGER, Marzo INTEGER)");
    db.execute("INSERT INTO xCtbCierres (\"Año\", Enero, Febrero, Marzo) VALUES ('2024', 0, 1, NULL)");
    EXPECT_EQ(LeerBloqueo(db, "2024", "03"), 1);   // period 03 is February
    EXPECT_EQ(LeerBloqueo(db, "2024", "02"), 0);
    EXPECT_EQ(LeerBloqueo(db, "2024", "04"), 0);
    EXPECT_EQ(LeerBloqueo(db, "2023", "03"), 0);
    EXPECT_THROW(LeerBloqueo(db, "2024", "15"), std::invalid_argument);
}

// ------------------------------------------------------------------------------ stored lines

TEST_F(Expansor, ARateHoldingTextIsAnErrorNamingTheLine) {
    const LineaDiario l = tipeada("6561101", "10.00");
    // SQLite accepts text that is not a number in a numeric column, so such a value can really be
    // stored and has to be caught on reading.
    db.execute("UPDATE Tr052024 SET Tipo_de_Cambio = 'tres' WHERE Registro = ?1", {Value(l.Registro)});
    // The unary plus turns each lambda into a plain function pointer. Without it the two would
    // have different types and could not share one list.
    for (auto leer : {+[](Database& d) { LeerLineas(d, "Tr052024", ""); },
                      +[](Database& d) {
                          vorlan::plugins::UDSaldosCTB motor;
                          ActualizarSaldosVoucher(d, "Tr052024", "050000001", motor);
                      }}) {
        try {
            leer(db);
            // This failure is not fatal, so the second reader is still tried when the first one
            // accepts the text.
            ADD_FAILURE() << "read as a number";
        } catch (const DbError& error) {
            EXPECT_NE(std::string(error.what()).find("línea " + std::to_string(l.Registro)), std::string::npos)
                << error.what();
            EXPECT_NE(std::string(error.what()).find("tres"), std::string::npos) << error.what();
        }
    }
}

} // namespace
