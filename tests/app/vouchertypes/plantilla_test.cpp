// Voucher types and templates: the formula check, the cell checks of a line, the row operations
// that keep references on their lines, and saving and deleting types in one transaction.
#include <gtest/gtest.h>

#include "empresa.h"
#include "expr/vsAwk.h"
#include "vouchertypes/PlantillaDatos.h"

using namespace vorlan;
using namespace vorlan::vouchertypes;
using vorlan::db::Value;

namespace {

// Fields not named here keep the defaults of LineaPlantilla; the tests that need others set them
// afterwards.
LineaPlantilla linea(const std::string& fila, const std::string& debe, const std::string& haber,
                     const std::string& formula = "", const std::string& referencia = "") {
    LineaPlantilla l;
    l.Fila = fila;
    l.Debe = debe;
    l.Haber = haber;
    l.Formula = formula;
    l.Referencia = referencia;
    return l;
}

// Renders lines as one string, so a single comparison covers order, letters, accounts and
// references: a line A with debit 101 and nothing else reads A:101[|] and a space.
std::string filas(const std::vector<LineaPlantilla>& v) {
    std::string r;
    for (const auto& l : v) r += l.Fila + ":" + l.Debe + l.Haber + "[" + l.Formula + "|" + l.Referencia + "] ";
    return r;
}

} // namespace

TEST(Formula, CheckAcceptsKnownNamesAndRefusesTheRest) {
    struct Caso {
        const char* texto;
        // The number of template lines decides which letters are names: with 3 lines A to C are
        // known, so D gives 7, and with 4 it gives 0. Two-letter names such as AB stay unknown
        // even at 26 lines.
        int lineas;
        // The states seen here are 0 accepted, 6 misplaced operator, 7 unknown name, 8 unbalanced
        // parenthesis and 9 division by zero. The cases with 25 lines make S, U, M and N valid
        // line letters too, and SUMMN must still be read as one name.
        int estado;
        const char* guardada;
    } casos[] = {
        {"", 3, 0, ""},
        {"  a+b*2 ", 3, 0, "A+B*2"},
        {"D", 3, 7, "D"},
        {"D", 4, 0, "D"},
        {"A", 0, 7, "A"},
        {"AB", 3, 7, "AB"},
        {"AB", 26, 7, "AB"},
        {"SUMMN*TCC", 3, 0, "SUMMN*TCC"},
        {"SUMMN*TCC", 25, 0, "SUMMN*TCC"},
        {"summx - sumMe / tcv", 1, 0, "SUMMX - SUMME / TCV"},
        {"IF(A, B, C)", 3, 0, "IF(A, B, C)"},
        {"IF(A, B, C)", 25, 0, "IF(A, B, C)"},
        {"IFX", 3, 7, "IFX"},
        {"TCCX", 3, 7, "TCCX"},
        {"(A+B", 3, 8, "(A+B"},
        {"A+*B", 3, 6, "A+*B"},
        // Only the test values make B-C zero: not refused.
        {"A/(B-C)", 3, 0, "A/(B-C)"},
        // A zero divisor whatever the values is.
        {"A/(B-B)", 3, 9, "A/(B-B)"},
        {"1/0", 3, 9, "1/0"},
    };
    for (const auto& c : casos) {
        // ValidarFormula rewrites its argument, trimmed and in capitals, so it works on a copy
        // here. A caller stores the rewritten text, not what was typed.
        std::string f = c.texto;
        ResultadoFormula r = ValidarFormula(f, c.lineas);
        EXPECT_EQ(r.estado, c.estado) << c.texto << " in " << c.lineas;
        EXPECT_EQ(f, c.guardada) << c.texto;
        EXPECT_EQ(r.mensaje, vorlan::expr::MensajeEstado(c.estado)) << c.texto;
    }
}

TEST(ChequeoLineas, CodesByColumn) {
    test::EmpresaVouchers e;
    // The checker works on the fixture's connection and table names, so its lookups see the rows
    // put in by EmpresaVouchers.
    ChequeoLineas ch(e.base, e.t);
    struct Caso {
        // The column heading selects the check. One with no check of its own, like Requerido,
        // gives 0 even for an empty line.
        const char* caption;
        LineaPlantilla l;
        int codigo;
    };
    // Takes the line by value, changes one or two fields through f and hands back the copy, so
    // each case stays on one row of the table.
    auto con = [](LineaPlantilla l, auto f) {
        f(l);
        return l;
    };
    // The same value can pass or fail by account: requirement 2 with no auxiliary gives 4 on 101,
    // which asks for one, and 0 on 401, which does not; the grouping works the other way round. An
    // empty debit is accepted when a credit stands. The Haber check is the one that reports a line
    // with neither account as 1 and with both as 12.
    std::vector<Caso> casos = {
        {"Debe", linea("A", "101", ""), 0},
        {"Debe", linea("A", "10", ""), 2},   // not an analytic account
        {"Debe", linea("A", "999", ""), 2},
        {"Debe", linea("A", "", "101"), 0},
        {"Haber", linea("A", "", ""), 1},
        {"Haber", linea("A", "101", "401"), 12},
        {"Haber", linea("A", "101", ""), 0},
        {"Haber", linea("A", "", "401"), 0},
        {"Haber", linea("A", "", "777"), 2},
        {"Fórmula", linea("B", "101", "", "D*2"), 3},
        {"Fórmula", linea("B", "101", "", "b*2"), 0},
        {"Auxiliar", con(linea("A", "101", ""), [](auto& l) { l.CodAuxiliar = 2; }), 4},
        {"Auxiliar", con(linea("A", "401", ""), [](auto& l) { l.CodAuxiliar = 2; }), 0},
        {"Auxiliar", con(linea("A", "101", ""), [](auto& l) { l.Auxiliar = "12345678"; }), 0},
        {"Auxiliar", con(linea("A", "101", ""), [](auto& l) { l.Auxiliar = "99"; }), 2},
        {"Grupo", con(linea("A", "401", ""), [](auto& l) { l.CodGrupo = 2; }), 5},
        {"Grupo", con(linea("A", "101", ""), [](auto& l) { l.CodGrupo = 2; }), 0},
        {"Documento", con(linea("A", "101", ""), [](auto& l) { l.CodDocumento = 2; }), 6},
        {"Documento", con(linea("A", "101", ""), [](auto& l) { l.Documento = "01"; }), 0},
        {"Documento", con(linea("A", "101", ""), [](auto& l) { l.Documento = "99"; }), 2},
        {"Medio de Pago", con(linea("A", "101", ""), [](auto& l) { l.CodMedio = 2; }), 11},
        {"Medio de Pago", con(linea("A", "101", ""), [](auto& l) { l.Medio = "001"; }), 0},
        {"Flujo de Efectivo", con(linea("A", "101", ""), [](auto& l) { l.Flujo = "X1"; }), 2},
        {"Fila Referencia", linea("A", "101", "", "", "A"), 7},
        {"Fila Referencia", linea("A", "101", "", "", "0"), 7},
        {"Fila Referencia", linea("C", "101", "", "", "B"), 0},
        {"Fila Referencia", linea("C", "101", "", "", "C"), 7},
        {"Fila Referencia", linea("C", "101", "", "", "AB"), 7},
        {"Col.Compras", con(linea("A", "101", ""), [](auto& l) { l.Columna = "D"; }), 0},
        {"Col.Compras", con(linea("A", "101", ""), [](auto& l) { l.Columna = "E"; }), 8},
        {"Col.Compras", con(linea("A", "101", ""), [](auto& l) { l.Columna = "AB"; }), 8},
        {"Requerido", linea("A", "", ""), 0},
    };
    for (auto& c : casos) {
        std::string texto;
        // The 3 is the number of template lines, which bounds the letters a formula may name: D*2
        // gives 3 and b*2 passes.
        EXPECT_EQ(ch.ValidarColumna(c.caption, c.l, 3, texto), c.codigo) << c.caption << " " << filas({c.l});
    }
    // A check that cannot run refuses, with the failure as its text.
    e.base.execute("DROP TABLE " + e.t.archivos[shell::tabla::Au]);
    LineaPlantilla l = linea("A", "101", "");
    l.Auxiliar = "12345678";
    std::string texto;
    EXPECT_EQ(ch.ValidarColumna("Auxiliar", l, 3, texto), 3);
    EXPECT_FALSE(texto.empty());
    // The range in the message ends at the letter before the line's own: for line C it is A to B.
    // A reference to the line itself or to a later one is refused.
    EXPECT_EQ(MensajeChequeo(7, "", linea("C", "", "")),
              "El Nro. del Documento para la referencia debe \nestar entre las filas de la A hasta la B");
}

TEST(RowOperations, InsertAndDeleteKeepReferencesOnTheirLines) {
    std::vector<LineaPlantilla> v = {linea("A", "101", ""), linea("B", "", "401", "A*2", "A"),
                                     linea("C", "", "102", "B*2+SUMMN", "B")};
    std::string vinculo = "C";
    // The new line becomes B, so the old B and C move to C and D and each mention of them moves
    // along: B*2+SUMMN turns into C*2+SUMMN. The function name is left alone, and mentions of A
    // stay because A did not move. The header's link row is passed by pointer, since it too names
    // a line by letter.
    ASSERT_TRUE(InsertarLinea(v, 1, &vinculo));
    EXPECT_EQ(filas(v), "A:101[|] B:[|] C:401[A*2|A] D:102[C*2+SUMMN|C] ");
    EXPECT_EQ(vinculo, "D");

    std::string por;
    // C (the old B) is named by D's formula and reference; A by C.
    EXPECT_FALSE(EliminarLinea(v, 2, &vinculo, por));
    EXPECT_EQ(por, "D");
    EXPECT_FALSE(EliminarLinea(v, 0, &vinculo, por));
    EXPECT_EQ(por, "C");
    // D is the header's link row.
    EXPECT_FALSE(EliminarLinea(v, 3, &vinculo, por));
    // An empty por tells this refusal apart from the others: the link row of the header holds the
    // line, not another line.
    EXPECT_EQ(por, "");
    // The new, unnamed line goes; later lines move back with their references.
    ASSERT_TRUE(EliminarLinea(v, 1, &vinculo, por));
    EXPECT_EQ(filas(v), "A:101[|] B:401[A*2|A] C:102[B*2+SUMMN|B] ");
    EXPECT_EQ(vinculo, "C");

    // Insert at the end, then at most 26 lines.
    ASSERT_TRUE(InsertarLinea(v, v.size(), nullptr));
    EXPECT_EQ(v.back().Fila, "D");
    while (v.size() < kMaxLineas) ASSERT_TRUE(InsertarLinea(v, 0, nullptr));
    EXPECT_EQ(v.back().Fila, "Z");
    // From 4 lines to 26 takes 22 insertions at the front. The old C moves from index 2 to 24, and
    // its mention of B moves by 22 letters to X.
    EXPECT_EQ(v[24].Formula, "X*2+SUMMN");
    // Z is the last letter a line can have, so a full template refuses the insertion and stays
    // unchanged.
    EXPECT_FALSE(InsertarLinea(v, 0, nullptr));
    EXPECT_EQ(v.size(), static_cast<std::size_t>(kMaxLineas));
}

class Guardar : public ::testing::Test {
protected:
    test::EmpresaVouchers e;
    std::string vo() { return e.t.archivos[shell::tabla::Vo]; }
    std::string mvo() { return e.t.archivos[shell::tabla::MVo]; }
    TipoVoucher tipo(const std::string& codigo) {
        TipoVoucher t;
        t.Codigo = codigo;
        // The blanks around the name are there to be trimmed: the first save is looked up as Caja.
        t.Nombre = " Caja ";
        t.Abreviatura = "CJ";
        return t;
    }
};

TEST_F(Guardar, StoresLinesAsTheVoucherWindowReadsThem) {
    // Q and R are wrong on purpose; the save numbers the lines by position, as A and B.
    LineaPlantilla a = linea("Q", "101", "");       // letter from the position; A is variable
    a.Auxiliar = "12345678";                        // filled with requirement 0 -> fixed
    // A debit of one blank counts as empty, so the line is stored as a credit.
    LineaPlantilla b = linea("R", " ", "401", "a*2");
    b.CodCuenta = 0;
    b.Medio = "001";
    b.CodMedio = 1;                                  // a requirement other than 0 is kept
    // The fifth argument says whether the type is new: true refuses an existing code, false
    // replaces what is stored.
    auto r = GrabarTipo(e.base, e.t, tipo("001"), {a, b}, true, "ADM", "2024-06-30");
    ASSERT_TRUE(r.ok) << r.error << r.codigoMensaje;
    auto st = e.base.prepare("SELECT Fila, CodCuenta, Cuenta, Partida, Formula, CodAuxiliar, CodMedio FROM " + mvo() +
                             " WHERE Codigo = '001' ORDER BY Fila");
    std::string leido;
    while (st.step())
        for (int i = 0; i < 7; ++i) leido += st.column(i).toText() + (i == 6 ? ";" : ",");
    // Line A reads: letter A, variable account, 101 on the debit side, no formula, auxiliary
    // requirement raised from 0 to 2, payment requirement 0. Line B keeps its 0 and 1, and its
    // formula is stored in capitals.
    EXPECT_EQ(leido, "A,1,101,D,,2,0;B,0,401,H,A*2,0,1;");
    // Two lines were saved and Cuentas is 1: the field tells whether there are lines, not how
    // many.
    EXPECT_EQ(e.contar("SELECT Cuentas FROM " + vo() + " WHERE Codigo = '001' AND Nombre = 'Caja' AND Usuario = 'ADM'"),
              1);
    // Reading back refreshes the titles from the chart.
    auto v = LeerLineasTipo(e.base, e.t, "001");
    ASSERT_EQ(v.size(), 2u);
    // Neither line was given a title, so both names can come only from the chart.
    EXPECT_EQ(v[0].Titulo, "Caja");
    EXPECT_EQ(v[1].Titulo, "Tributos");

    // Saved again without lines: Cuentas 0; a second add of the code is refused.
    r = GrabarTipo(e.base, e.t, tipo("001"), {}, false, "ADM", "2024-07-01");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(e.contar("SELECT Cuentas FROM " + vo() + " WHERE Codigo = '001'"), 0);
    EXPECT_EQ(e.contar("SELECT COUNT(*) FROM " + mvo()), 0);
    EXPECT_FALSE(GrabarTipo(e.base, e.t, tipo("001"), {}, true, "ADM", "2024-07-01").ok);
}

TEST_F(Guardar, FailuresChangeNothing) {
    ASSERT_TRUE(GrabarTipo(e.base, e.t, tipo("002"), {linea("A", "101", "")}, true, "ADM", "2024-06-30").ok);
    // Counts the line saved above. Each failed attempt uses account 401 instead, so a result of 1
    // shows that the old line is still there.
    const std::string antes = "SELECT COUNT(*) FROM " + mvo() + " WHERE Codigo = '002' AND Cuenta = '101'";

    // A line that the grid checks refuse is not saved.
    auto r = GrabarTipo(e.base, e.t, tipo("002"), {linea("A", "401", ""), linea("B", "", "", "A")}, false, "ADM",
                        "2024-06-30");
    EXPECT_FALSE(r.ok);
    // Line A is fine and B has no account. The result names the refused line, so the caller can go
    // to it, and A is not saved by itself.
    EXPECT_EQ(r.codigoMensaje, 1);
    EXPECT_EQ(r.fila, "B");
    // With a single line in the template, B is not a known name; the message text is that of the
    // formula check.
    r = GrabarTipo(e.base, e.t, tipo("002"), {linea("A", "401", "", "B")}, false, "ADM", "2024-06-30");
    EXPECT_EQ(r.codigoMensaje, 3);
    EXPECT_EQ(r.textoMensaje, "Error en la Variable");
    EXPECT_EQ(e.contar(antes), 1);

    // The header write fails after the lines were replaced: both stay as they were.
    e.base.execute("CREATE TRIGGER falla BEFORE UPDATE ON " + vo() + " BEGIN SELECT RAISE(ABORT, 'bloqueado'); END");
    r = GrabarTipo(e.base, e.t, tipo("002"), {linea("A", "401", "")}, false, "ADM", "2024-06-30");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("bloqueado"), std::string::npos);
    EXPECT_EQ(e.contar(antes), 1);
    EXPECT_EQ(e.contar("SELECT COUNT(*) FROM " + mvo()), 1);
    EXPECT_EQ(e.contar("SELECT Cuentas FROM " + vo() + " WHERE Codigo = '002'"), 1);
}

TEST_F(Guardar, DeletesEachTypeWithItsLines) {
    for (const char* c : {"001", "002", "003"})
        ASSERT_TRUE(GrabarTipo(e.base, e.t, tipo(c), {linea("A", "101", "")}, true, "ADM", "2024-06-30").ok);
    // Blocks the header of 002 alone, so the types on either side show whether one failure affects
    // the others.
    e.base.execute("CREATE TRIGGER falla BEFORE DELETE ON " + vo() +
                   " WHEN old.Codigo = '002' BEGIN SELECT RAISE(ABORT, 'en uso'); END");
    std::vector<std::string> errores;
    // Each type is deleted for itself: 002 fails and the run goes on to 003. The unknown 009 is
    // neither counted nor reported, which leaves 2 deleted and one error.
    EXPECT_EQ(EliminarTipos(e.base, e.t, {"001", "002", "003", "009"}, errores), 2);
    ASSERT_EQ(errores.size(), 1u);
    // An error starts with the code of its type, so the user can tell which one stayed.
    EXPECT_EQ(errores[0].rfind("002:", 0), 0u);
    EXPECT_EQ(e.contar("SELECT COUNT(*) FROM " + vo()), 1);
    // The lines of 002 are still there after its header could not be deleted; lines without a
    // type, or a type stripped of its lines, must not result.
    EXPECT_EQ(e.contar("SELECT COUNT(*) FROM " + mvo() + " WHERE Codigo = '002'"), 1);
    EXPECT_EQ(e.contar("SELECT COUNT(*) FROM " + mvo()), 1);
}
