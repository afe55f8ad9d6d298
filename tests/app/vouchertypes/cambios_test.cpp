// Changing a type's code and renumbering a voucher: all in one transaction, refusals change nothing.
#include <gtest/gtest.h>

#include "ZQ0SACTB/UDSaldosCTB.h"
#include "asientos/Transaccion.h"
#include "empresa.h"
#include "vouchertypes/CambiosCodigo.h"

using namespace vorlan;
using namespace vorlan::vouchertypes;
using vorlan::db::Value;

namespace {

// Google Test builds a new fixture for each test, so every test starts from the same data: types
// 001, 002 and 003, two template lines under 001, and an empty journal for period 06.
class Cambios : public ::testing::Test {
protected:
    Cambios() {
        // Only 003 gets a link, and it points to 001. That gives a change of 001's code a second
        // row to follow, besides the type itself and its lines.
        for (const char* c : {"001", "002", "003"})
            e.base.execute("INSERT INTO " + vo() + " (Codigo, Nombre, Vinculo) VALUES (?, ?, ?)",
                           {Value(c), Value(std::string("Tipo ") + c), Value(std::string(c) == "003" ? "001" : "")});
        e.base.execute("INSERT INTO " + mvo() + " (Codigo, Fila, Cuenta) VALUES ('001', 'A', '101'), ('001', 'B', '401')");
        e.crearDiario("06");
    }
    std::string vo() { return e.t.archivos[shell::tabla::Vo]; }
    // The engine set up for the year, as the voucher window hands it to the renumbering.
    plugins::UDSaldosCTB& motor() {
        // Configures the engine again on each call, with the table names the company holds at that
        // moment, and returns the same motor_ by reference. The period and year, 06 and 2024, must
        // match those the tests pass to RenumerarVoucher.
        const auto& a = e.t.archivos;
        asientos::ConfigurarMotor(motor_, {&e.base, "21112", "", "", 7, 0, 0, "06", "2024", a[shell::tabla::Pl],
                                           a[shell::tabla::Sa], a[shell::tabla::Ex], a[shell::tabla::SN],
                                           a[shell::tabla::SE], a[shell::tabla::AN], a[shell::tabla::AE],
                                           a[shell::tabla::El], a[shell::tabla::Pr]});
        return motor_;
    }
    plugins::UDSaldosCTB motor_;
    std::string mvo() { return e.t.archivos[shell::tabla::MVo]; }
    // Flattens both tables into one string, so a single comparison covers types, links and lines.
    // Each type gives "Codigo>Vinculo " and each line "CodigoFila ". The fixture starts as "001>
    // 002> 003>001 001A 001B ". Both queries are sorted, because without ORDER BY the row order
    // would not be guaranteed.
    std::string estado() {
        std::string r;
        auto st = e.base.prepare("SELECT Codigo, Vinculo FROM " + vo() + " ORDER BY Codigo");
        while (st.step()) r += st.column(0).toText() + ">" + st.column(1).toText() + " ";
        auto m = e.base.prepare("SELECT Codigo || Fila FROM " + mvo() + " ORDER BY Codigo, Fila");
        while (m.step()) r += m.column(0).toText() + " ";
        return r;
    }
    test::EmpresaVouchers e;
};

} // namespace

TEST_F(Cambios, CodeChangeMovesTypeLinesAndLinks) {
    const std::string antes = estado();
    struct Caso {
        const char* nuevo;
        int mensaje;
        bool error;
    } rechazos[] = {{"  ", 1, false}, {"2", 9, false}, {"001", 9, false}};
    // A blank code gives standard message 1. "2" counts as 002, which exists, and "001" is the
    // type's own code, so both give message 9.
    for (const auto& c : rechazos) {
        auto r = CambiarCodigoTipo(e.base, e.t, "2024", "001", c.nuevo);
        EXPECT_FALSE(r.ok) << c.nuevo;
        EXPECT_EQ(r.mensajeEstandar, c.mensaje) << c.nuevo;
    }
    // Stray lines under the new code.
    e.base.execute("INSERT INTO " + mvo() + " (Codigo, Fila) VALUES ('007', 'A')");
    // No type 007 exists, so only the stray line stands in the way of this change. The refusal
    // comes as text in r.error, where the cases above were checked by message number.
    auto r = CambiarCodigoTipo(e.base, e.t, "2024", "001", "7");
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    // The stray line has to go before the comparison, since estado() lists template lines too and
    // the snapshot was taken without it.
    e.base.execute("DELETE FROM " + mvo() + " WHERE Codigo = '007'");
    EXPECT_EQ(estado(), antes);

    r = CambiarCodigoTipo(e.base, e.t, "2024", "001", "9");
    ASSERT_TRUE(r.ok) << r.error;
    // "9" was padded to 009. The type, its lines A and B and the link held by 003 all moved, and
    // the type now sorts last because the list is ordered by code.
    EXPECT_EQ(estado(), "002> 003>009 009> 009A 009B ");

    // A type with journal lines in any period of the year keeps its code.
    e.crearDiario("03");
    // 002 has no template lines, nothing links to it and 020 is free, so this one journal line is
    // the reason for the refusal. It sits in 03 rather than the fixture's 06, and the error must
    // name that period.
    e.asiento("03", "002", "000001", "101", 10);
    r = CambiarCodigoTipo(e.base, e.t, "2024", "002", "020");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("03"), std::string::npos);
    EXPECT_EQ(estado(), "002> 003>009 009> 009A 009B ");
}

TEST_F(Cambios, RenumberMovesLinesAndHeaderTogether) {
    // Two vouchers: 001000001 with two lines and 002000005 with one. The key TipoNumero is the
    // three-digit type followed by the six-digit number.
    e.asiento("06", "001", "000001", "101", 10);
    e.asiento("06", "001", "000001", "401", 10);
    e.asiento("06", "002", "000005", "101", 7);
    e.base.execute("INSERT INTO " + e.t.mTrMes + " (TipoNumero) VALUES ('001000001'), ('002000005')");
    // Prints the stored key beside Tipo and Numero, so a renumbering that updated one and forgot
    // the others would show. Header rows follow with an M in front. Lines are ordered by Registro,
    // not by key, so they keep their place in the string when their key changes.
    auto claves = [&]() {
        std::string r;
        auto st = e.base.prepare("SELECT TipoNumero || ':' || Tipo || Numero FROM " + e.t.trMes + " ORDER BY Registro");
        while (st.step()) r += st.column(0).toText() + " ";
        auto m = e.base.prepare("SELECT TipoNumero FROM " + e.t.mTrMes + " ORDER BY TipoNumero");
        while (m.step()) r += "M" + m.column(0).toText() + " ";
        return r;
    };
    const std::string antes = claves();
    struct Caso {
        const char* tipo;
        const char* numero;
        ResultadoRenumerar::Estado estado;
    } casos[] = {
        {"001", "1", ResultadoRenumerar::SinCambio},      // the same key once padded
        {"099", "1", ResultadoRenumerar::Rechazado},      // unknown type
        {"002", "5", ResultadoRenumerar::Rechazado},      // both have a header row
        {"", "5", ResultadoRenumerar::Rechazado},
    };
    // The keys are compared after every case, so a refusal that wrote something fails at its own
    // case and not at a later one.
    for (const auto& c : casos) {
        EXPECT_EQ(RenumerarVoucher(e.base, e.t, "2024", "06", "001", "000001", c.tipo, c.numero, motor()).estado, c.estado) << c.tipo;
        EXPECT_EQ(claves(), antes);
    }
    // "3" and "45" are padded to 003 and 000045, giving 003000045. Both lines and the header take
    // the new key, while 002000005 stays as it was.
    auto r = RenumerarVoucher(e.base, e.t, "2024", "06", "001", "000001", "3", "45", motor());
    ASSERT_EQ(r.estado, ResultadoRenumerar::Renumerado) << r.mensaje;
    EXPECT_EQ(claves(), "003000045:003000045 003000045:003000045 002000005:002000005 M002000005 M003000045 ");
    EXPECT_TRUE(ExisteVoucher(e.base, e.t, "003000045"));
    EXPECT_FALSE(ExisteVoucher(e.base, e.t, "001000001"));

    // Joining a voucher without a header row of its own.
    e.base.execute("DELETE FROM " + e.t.mTrMes + " WHERE TipoNumero = '003000045'");
    // The same target was refused above while both vouchers had a header. With the source's header
    // deleted the join is accepted: all three lines end under 002000005, which keeps its single
    // header.
    r = RenumerarVoucher(e.base, e.t, "2024", "06", "003", "000045", "002", "000005", motor());
    ASSERT_EQ(r.estado, ResultadoRenumerar::Renumerado) << r.mensaje;
    EXPECT_EQ(claves(), "002000005:002000005 002000005:002000005 002000005:002000005 M002000005 ");

    // A failing update changes nothing and is reported.
    e.base.execute("CREATE TRIGGER falla BEFORE UPDATE ON " + e.t.trMes + " BEGIN SELECT RAISE(ABORT, 'bloqueado'); END");
    // Type 001 exists and 001000009 is free, so only the trigger stops this renumbering. The
    // database error comes back as Fallo, distinct from Rechazado, with the trigger's text inside
    // mensaje instead of an exception.
    r = RenumerarVoucher(e.base, e.t, "2024", "06", "002", "000005", "001", "000009", motor());
    EXPECT_EQ(r.estado, ResultadoRenumerar::Fallo);
    EXPECT_NE(r.mensaje.find("bloqueado"), std::string::npos);
    EXPECT_EQ(claves(), "002000005:002000005 002000005:002000005 002000005:002000005 M002000005 ");
}
