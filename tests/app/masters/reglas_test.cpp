// The field checks, saves and delete rules of the master tables, on a company database made from
// the shipped models.
#include <gtest/gtest.h>

#include "Reglas.h"

#include <sqlite3.h>

#include "db/mensajes.h"
#include "common/ControlErrores.h"
#include "common/Mensajes.h"
#include "empresa.h"
#include "ui/messages.h"

using namespace vorlan;
using namespace vorlan::masters;

namespace {

// Google Test builds a new fixture object for each TEST_F, so a row, a dropped table or a message
// box left by one test is not seen by the next. The second name in each pair is the table name the
// tests pass to the rules and use in their own SQL.
struct ReglasTest : ::testing::Test {
    test::EmpresaPrueba emp{{{"xCtbDoc", "Do2024"},
                             {"xCtbAgrupacion", "Ag2024"},
                             {"xCtbCam", "Ca"},
                             {"xCtbGroup", "Gr"},
                             {"xCtbAux", "Au2024"},
                             {"xCtbBan", "Ba2024"},
                             {"xCtbSal", "Sa2024"},
                             {"xCtbPla", "Pl2024"}}};
    // A reference into emp, so it has to be declared after emp: members are built in declaration
    // order.
    db::Database& b = emp.base;
    // No rule receives this object as an argument, yet the boxes they raise are read back from it,
    // and a reply given with answer() is used by the next question.
    ui::ScriptedMessages guion;
    // Returns the single value of a query as text. A query without rows gives "<sin fila>", so a
    // missing row cannot be mistaken for a stored empty string.
    std::string texto(const std::string& sql, std::initializer_list<db::Value> p = {}) {
        const auto v = b.scalar(sql, p);
        return v ? v->toText() : "<sin fila>";
    }
};

} // namespace

// The seed rows are stored already padded, so the duplicate cases can only match if the typed code
// is trimmed and padded before the lookup.
TEST_F(ReglasTest, CodigoRellenadoYDuplicado) {
    b.execute("INSERT INTO Do2024 (Codigo, Nombre) VALUES ('05', 'X')");
    b.execute("INSERT INTO Ba2024 (Codigo, Cuenta) VALUES ('00007', '1041')");
    struct Caso {
        const char* tabla;
        int ancho;
        Opcion op;
        // What the user typed, and what the code variable must hold after the check has rewritten
        // it.
        std::string tecleado, queda;
        Falla falla;
    };
    // With width 2, "5" becomes "05", which the table holds, so a new record gets standard failure
    // 9; " 7 " loses its spaces and becomes "07", which is free. A blank code gets failure 1 and
    // is left as typed, not padded to "00". An empty Falla means the code is accepted.
    const Caso casos[] = {
        {"Do2024", 2, Opcion::Nuevo, "5", "05", Falla::estandar(9)},
        {"Do2024", 2, Opcion::Modificar, "05", "05", {}},   // the locked key finds its own row
        {"Do2024", 2, Opcion::Nuevo, " 7 ", "07", {}},
        {"Do2024", 2, Opcion::Nuevo, "  ", "  ", Falla::estandar(1)},
        {"Ba2024", 5, Opcion::Nuevo, "7", "00007", Falla::estandar(9)},
        {"Ba2024", 5, Opcion::Nuevo, "12", "00012", {}},
    };
    for (const auto& c : casos) {
        // The check changes its argument in place, so it gets a copy and the case table stays
        // constant.
        std::string codigo = c.tecleado;
        EXPECT_EQ(ValidarCodigoRelleno(b, c.tabla, c.op, codigo, c.ancho), c.falla) << c.tabla << " " << c.tecleado;
        EXPECT_EQ(codigo, c.queda) << c.tecleado;
    }
}

// An empty table starts at "01", and a gap is filled before the sequence is extended: with 01 and
// 03 stored the answer is "02".
TEST_F(ReglasTest, SiguienteCodigoEsElMenorLibre) {
    EXPECT_EQ(SiguienteCodigo(b, "Do2024", "Codigo", 2), "01");
    b.execute("INSERT INTO Do2024 (Codigo) VALUES ('01'), ('03')");
    EXPECT_EQ(SiguienteCodigo(b, "Do2024", "Codigo", 2), "02");
    // One transaction around the 97 inserts, so that they are committed once and not one by one.
    db::Transaction tx(b);
    // 01 and 03 are already stored; skipping 3 here leaves exactly the codes 01 to 99.
    for (int i = 2; i <= 99; ++i)
        if (i != 3) b.execute("INSERT INTO Do2024 (Codigo) VALUES (?1)", {RellenarIzquierda(std::to_string(i), 2)});
    tx.commit();
    std::string todos = SiguienteCodigo(b, "Do2024", "Codigo", 2);
    EXPECT_EQ(todos, "99");   // every code taken: the last one tried, which the add refuses
    // SiguienteCodigo does not report a full table by itself. Its result has to go through the
    // duplicate check, which is what stops the add.
    EXPECT_EQ(ValidarCodigoRelleno(b, "Do2024", Opcion::Nuevo, todos, 2), Falla::estandar(9));
    // Within one kind of the code table; other kinds do not count.
    b.execute("INSERT INTO Gr (Prefijo, Codigo) VALUES ('CG', '000001'), ('CG', '000002'), ('CG', '000004'), ('PA', '000003')");
    // CG holds 1, 2 and 4, so 3 is free for it although PA has a 000003. CX has no rows and starts
    // at 000001.
    EXPECT_EQ(SiguienteCodigo(b, "Gr", "Codigo", 6, {{"Prefijo", "CG"}}), "000003");
    EXPECT_EQ(SiguienteCodigo(b, "Gr", "Codigo", 6, {{"Prefijo", "CX"}}), "000001");
}

TEST_F(ReglasTest, DocumentoGuardadoConAuditoria) {
    // The spaces around the name and the abbreviation are deliberate input: the save trims the
    // first and keeps the second as it is.
    const Documento d{"05", "  FACTURA  ", " FA ", 1, 0, ""};
    ASSERT_TRUE(GuardarDocumento(b, "Do2024", Opcion::Nuevo, d, "ANA"));
    // Vencimiento and Referencia are joined without a separator, so "10" is the values 1 and 0,
    // not ten.
    EXPECT_EQ(texto("SELECT Nombre || '|' || Abreviatura || '|' || Vencimiento || Referencia || '|' || Usuario FROM Do2024"),
              "FACTURA| FA |10|ANA");
    // This table keeps the date in its display form, unlike the exchange rates, whose Ingreso is
    // compared with the ISO form.
    EXPECT_EQ(texto("SELECT Fecha FROM Do2024"), db::Date::today().display());
    Documento m = d;
    m.Nombre = "FACTURA ELECTRÓNICA";
    // A modify finds the row by its code, which m copies from d. It leaves the creator in Usuario
    // and writes the second user to Usuario_mod.
    ASSERT_TRUE(GuardarDocumento(b, "Do2024", Opcion::Modificar, m, "LUIS"));
    EXPECT_EQ(texto("SELECT Nombre || '|' || Usuario || '|' || Usuario_mod FROM Do2024"), "FACTURA ELECTRÓNICA|ANA|LUIS");
    EXPECT_TRUE(guion.boxes().empty());
}

TEST_F(ReglasTest, GuardarFallidoInformaYDevuelveFalso) {
    // A modify whose row another user deleted writes nothing and says so.
    EXPECT_FALSE(GuardarDocumento(b, "Do2024", Opcion::Modificar, {"09", "X", "X", 0, 0, ""}, "ANA"));
    // ASSERT and not EXPECT, because the next line reads element 0 and must not run on an empty
    // list.
    ASSERT_EQ(guion.boxes().size(), 1u);
    EXPECT_EQ(guion.boxes()[0].text, app::TextoMensajeEstandar(19));
    // Any other database failure: "Error:" and its description, and false.
    guion.clear();
    // Dropping the table makes the insert fail for a reason that is neither a lock nor a missing
    // row.
    b.execute("DROP TABLE Ag2024");
    EXPECT_FALSE(GuardarAgrupacion(b, "Ag2024", Opcion::Nuevo, "1", "X", "ANA"));
    ASSERT_EQ(guion.boxes().size(), 1u);
    // rfind with position 0 is a "starts with" test; the rest of the text is the engine's
    // description and is not pinned.
    EXPECT_EQ(guion.boxes()[0].text.rfind("Error:", 0), 0u) << guion.boxes()[0].text;
}

// The lock is held by a second connection to the same file, and the wait hook is what releases it.
// The whole conflict therefore plays out in one thread, without sleeps or timing.
TEST_F(ReglasTest, ConflictoDeBloqueoSeReintenta) {
    db::Database otro = db::Database::open(b.path());
    // Held through a pointer so that the hook below can commit it in the middle of the save.
    auto tx = std::make_unique<db::Transaction>(otro);
    otro.execute("INSERT INTO Ag2024 (Codigo) VALUES ('9     ')");   // holds the write lock
    // The hook is shared by the whole program, so the old one is kept and put back after the save;
    // otherwise later tests would call a lambda whose captured locals are gone.
    const auto antes = app::ReintentoPorBloqueo::ceder;
    int esperas = 0;
    // Called when the save finds the database locked. The first call commits the other
    // transaction, and the counter keeps later calls from committing it again.
    app::ReintentoPorBloqueo::ceder = [&] {
        if (++esperas == 1) tx->commit();   // the other workstation finishes while we wait
    };
    EXPECT_TRUE(GuardarAgrupacion(b, "Ag2024", Opcion::Nuevo, "1", "ACTIVO", "ANA"));
    app::ReintentoPorBloqueo::ceder = antes;
    // At least one wait proves that the save really met the lock; the exact number is left open.
    EXPECT_GE(esperas, 1);
    // Both rows are there: the other connection's '9' and the one saved after the retry.
    EXPECT_EQ(texto("SELECT Count(*) FROM Ag2024"), "2");
    EXPECT_TRUE(guion.boxes().empty());
}

// A grouping code has 1, 3 or 6 characters, one length for each level.
TEST_F(ReglasTest, AgrupacionEstructuraYRelleno) {
    struct Caso {
        std::string tecleado, queda;
        Falla falla;
    };
    // Accepted codes are padded on the right to six characters, so "101" is left as "101" plus
    // three spaces. Codes of 2, 4 or 5 characters break the structure and are left as typed, as is
    // a blank one.
    const Caso casos[] = {
        {"1", "1     ", {}},         {"101", "101   ", {}},    {"101001", "101001", {}},
        {"10", "10", Falla::error(kEstructuraAgrupacion)},    {"1010", "1010", Falla::error(kEstructuraAgrupacion)},
        {"10100", "10100", Falla::error(kEstructuraAgrupacion)}, {" ", " ", Falla::estandar(1)},
    };
    for (const auto& c : casos) {
        std::string codigo = c.tecleado;
        EXPECT_EQ(ValidarCodigoAgrupacion(b, "Ag2024", Opcion::Nuevo, codigo), c.falla) << c.tecleado;
        EXPECT_EQ(codigo, c.queda) << c.tecleado;
    }
    ASSERT_TRUE(GuardarAgrupacion(b, "Ag2024", Opcion::Nuevo, "101", " GASTOS ", "ANA"));   // no first level needed
    // Longitud counts the code without its padding: 3 for "101", although six characters are
    // stored.
    EXPECT_EQ(texto("SELECT Codigo || '|' || Nombre || '|' || Longitud FROM Ag2024"), "101   |GASTOS|3");
    std::string otra = "101";
    // The typed "101" finds the stored padded code, so the padding comes before the duplicate
    // lookup.
    EXPECT_EQ(ValidarCodigoAgrupacion(b, "Ag2024", Opcion::Nuevo, otra), Falla::estandar(9));
}

// The user types dates as dd/mm/yyyy while the table stores them as yyyy-mm-dd, so the typed text
// has to be converted before the duplicate lookup.
TEST_F(ReglasTest, CambiosFechaYTasa) {
    b.execute("INSERT INTO Ca (Fecha, Compra, Venta) VALUES ('2021-03-05', 3.3, 3.31)");
    struct Caso {
        std::string texto;
        Opcion op;
        Falla falla;
    };
    // Failure 8 covers a day that does not exist (31 February), a month 13, and "6/3/2021", which
    // lacks the two-digit day and month. 05/03/2021 is the seeded row: a duplicate when adding,
    // its own row when modifying.
    const Caso casos[] = {
        {"31/02/2021", Opcion::Nuevo, Falla::estandar(8)}, {"15/13/2021", Opcion::Nuevo, Falla::estandar(8)},
        {"05/03/2021", Opcion::Nuevo, Falla::estandar(9)}, {"05/03/2021", Opcion::Modificar, {}},
        {"06/03/2021", Opcion::Nuevo, {}},                 {"6/3/2021", Opcion::Nuevo, Falla::estandar(8)},
    };
    for (const auto& c : casos) EXPECT_EQ(ValidarFechaCambio(b, "Ca", c.op, c.texto), c.falla) << c.texto;
    // A rate of zero counts as not entered and gets the same failure as a blank field.
    EXPECT_EQ(ValidarTasaCambio(0), Falla::estandar(1));
    EXPECT_TRUE(ValidarTasaCambio(3.315).ok());
    ASSERT_TRUE(GuardarCambio(b, "Ca", Opcion::Nuevo, *db::Date::make(2021, 3, 6), 3.315, 3.32, "ANA"));
    // The WHERE is needed because the seeded rate of 5 March is in the table too.
    EXPECT_EQ(texto("SELECT Compra || '|' || Usuario || '|' || Ingreso FROM Ca WHERE Fecha = '2021-03-06'"),
              "3.315|ANA|" + db::Date::today().iso());
}

TEST_F(ReglasTest, GruposPorTipo) {
    b.execute("INSERT INTO Gr (Prefijo, Codigo, Nombre) VALUES ('PA', '000001', 'PERU'), ('TC', '00007', 'T')");
    struct Caso {
        const char* prefijo;
        std::string tecleado, queda;
        Falla falla;
    };
    // The width follows the kind: "7" becomes five digits under TC and TV, "1" becomes six under
    // PA and CG. Duplicates are searched within the prefix only.
    const Caso casos[] = {
        {"TC", "7", "00007", Falla::estandar(9)}, {"TV", "7", "00007", {}},   // same code, other kind
        {"PA", "1", "000001", Falla::estandar(9)}, {"CG", "1", "000001", {}},
        {"PA", "", "", Falla::estandar(1)},
    };
    for (const auto& c : casos) {
        std::string codigo = c.tecleado;
        EXPECT_EQ(ValidarCodigoGrupo(b, "Gr", Opcion::Nuevo, c.prefijo, codigo), c.falla) << c.prefijo << c.tecleado;
        EXPECT_EQ(codigo, c.queda);
    }
    // A country's code is the four digits the declaration files take; other kinds take any text.
    const std::pair<const char*, const char*> abreviaturas[] = {{"PA", "9589"}, {"PA", " 9589 "}, {"CG", ""}, {"CG", "XK"}};
    for (const auto& [prefijo, abreviatura] : abreviaturas)
        EXPECT_EQ(ValidarAbreviaturaGrupo(prefijo, abreviatura), Falla{}) << prefijo << abreviatura;
    // Each value breaks the rule differently: empty, letters, five digits, three digits, and four
    // characters with a space inside. Spaces around the code are accepted, as " 9589 " above
    // shows.
    for (const char* abreviatura : {"", "XK", "95890", "958", "95 8"})
        EXPECT_EQ(ValidarAbreviaturaGrupo("PA", abreviatura), Falla::error(kCodigoPais)) << abreviatura;
    // A validity of one day is accepted, so the start may equal the end but not pass it. An edit
    // mask left unfilled counts as a blank date.
    EXPECT_EQ(ValidarVigencia("01/03/2021", "01/03/2021"), Falla{});
    EXPECT_EQ(ValidarVigencia("02/03/2021", "01/03/2021"), Falla::error(kFechasInvertidas));
    EXPECT_EQ(ValidarVigencia("__/__/____", "01/03/2021"), Falla::estandar(1));

    // For a TV row, Ingreso holds the rate, Fecha the start and Actualizacion the end of the
    // validity. These columns do not mean the same in every kind.
    ASSERT_TRUE(GuardarCodigoGrupo(b, "Gr", Opcion::Nuevo, "TV", {"00007", " PERCEPCION ", "", "01/03/2021", "31/12/2021", 2.0}, "ANA"));
    EXPECT_EQ(texto("SELECT Nombre || '|' || Ingreso || '|' || Fecha || '|' || Actualizacion || '|' || Usuario FROM Gr WHERE Prefijo = 'TV'"),
              "PERCEPCION|2.0|2021-03-01|2021-12-31|");   // rates carry no audit columns
    ASSERT_TRUE(GuardarCodigoGrupo(b, "Gr", Opcion::Nuevo, "BG", {"000001", "CAJA", "101", "", "", 0}, "ANA"));
    // The third value of the record goes to Cuenta for BG, which leaves the abbreviation and the
    // user empty.
    EXPECT_EQ(texto("SELECT Cuenta || '|' || Abreviatura || '|' || Usuario FROM Gr WHERE Prefijo = 'BG'"), "101||");
    ASSERT_TRUE(GuardarCodigoGrupo(b, "Gr", Opcion::Nuevo, "CG", {"000001", "GERENTE", "", "", "", 0}, "ANA"));
    EXPECT_EQ(texto("SELECT Abreviatura || '|' || Usuario FROM Gr WHERE Prefijo = 'CG'"), "|ANA");   // empty abbreviation accepted
    // Deleting the whole shown kind leaves the other kinds.
    ASSERT_TRUE(EliminarTodos(b, "Gr", {{"Prefijo", "PA"}}));
    EXPECT_EQ(texto("SELECT Count(*) FROM Gr WHERE Prefijo = 'PA'"), "0");
    // Two seeded rows plus three saved ones make five; deleting the single PA row leaves TC, TV,
    // BG and CG.
    EXPECT_EQ(texto("SELECT Count(*) FROM Gr"), "4");
}

TEST_F(ReglasTest, AgregadoRapidoElMenorLibreYTipoLleno) {
    b.execute("INSERT INTO Gr (Prefijo, Codigo, Nombre) VALUES ('DS', '000001', 'A'), ('DS', '000003', 'B'), ('PR', '000002', 'P')");
    // DS holds 1 and 3, so the new code is 000002; the 000002 of PR is another kind and does not
    // block it. The next add gets 000004.
    EXPECT_EQ(AgregarCodigo(b, "Gr", "DS", " NUEVO ", "N", "ANA"), "000002");
    EXPECT_EQ(AgregarCodigo(b, "Gr", "DS", " NUEVO ", "N", "ANA"), "000004");   // the same name twice: a new code
    EXPECT_EQ(AgregarCodigo(b, "Gr", "VI", "PROLONGACION", "PRL", "ANA"), "000001");
    EXPECT_EQ(texto("SELECT Nombre || '|' || Usuario FROM Gr WHERE Prefijo = 'DS' AND Codigo = '000002'"), "NUEVO|ANA");
    // A full kind refuses the add instead of writing its last code twice (three-digit codes
    // here: the rule does not depend on the width, and a full six-digit kind is a million rows).
    b.execute("INSERT INTO Gr (Prefijo, Codigo) VALUES ('UB', '999')");
    // Fills codes 001 to 998 around the 999 inserted above. substr with -3 keeps the last three
    // characters: 7 gives '0007' and then '007'.
    b.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 998) "
              "INSERT INTO Gr (Prefijo, Codigo) SELECT 'UB', substr('000' || i, -3) FROM n");
    // An empty result means that nothing was added; the user is told once, and the count below
    // stays at 999.
    EXPECT_EQ(AgregarCodigo(b, "Gr", "UB", "X", "X", "ANA", 3), "");
    ASSERT_EQ(guion.boxes().size(), 1u);
    EXPECT_EQ(guion.boxes()[0].text, kTipoLleno);
    EXPECT_EQ(texto("SELECT Count(*) FROM Gr WHERE Prefijo = 'UB'"), "999");
    // One code short of full: the last code is still given.
    b.execute("DELETE FROM Gr WHERE Prefijo = 'UB' AND Codigo = '999'");
    EXPECT_EQ(AgregarCodigo(b, "Gr", "UB", "X", "X", "ANA", 3), "999");
}

// Pure functions on text, so no fixture or database is needed.
TEST(Auxiliares, DocumentoDerivadoDelCodigo) {
    struct Caso {
        std::string codigo, numero;
        std::optional<DocumentoIdentidad> esperado;
    };
    // Eleven digits with a right check digit give a RUC, eight digits a DNI. Other lengths give
    // nothing, and a number already entered is not replaced.
    const Caso casos[] = {
        {"20100000009", "", DocumentoIdentidad{"20100000009", kTipoRUC}},
        {"20100000001", "", std::nullopt},   // wrong check digit: nothing filled
        {"12345678", "", DocumentoIdentidad{"12345678", kTipoDNI}},
        {"12345678", "999", std::nullopt},   // the number box already holds one
        {"1234567", "", std::nullopt},
        {"99999", "", std::nullopt},
    };
    for (const auto& c : casos) {
        const auto r = DocumentoDesdeCodigo(c.codigo, c.numero);
        // Must stop the test on a mismatch, since the block below dereferences both optionals.
        ASSERT_EQ(r.has_value(), c.esperado.has_value()) << c.codigo;
        if (r) {
            EXPECT_EQ(r->numero + r->tipo, c.esperado->numero + c.esperado->tipo) << c.codigo;
        }
    }
    // Ten digits, twelve digits, a letter at either end, and empty text.
    for (const char* malo : {"2010000000", "201000000090", "2010000000A", "A0100000009", ""}) EXPECT_FALSE(IsValidRUC(malo)) << malo;
    EXPECT_TRUE(IsValidRUC("20100000009"));
    // The RUC is "10", the DNI and a check digit. With the weights 5,4,3,2,7,6,5,4,3,2 the digits
    // 1012345678 add up to 143; 143 mod 11 is 0, and 11 - 0 = 11 is written as 1. For 2010000000
    // the sum is 13, the remainder 2 and the digit 9.
    EXPECT_EQ(RUCdesdeDNI("12345678"), "10123456781");
    EXPECT_TRUE(IsValidRUC(RUCdesdeDNI("40506070")));
    EXPECT_EQ(RUCdesdeDNI("1234567"), "");
    struct Numero {
        const char *tipo, *numero;
        Falla falla;
    };
    // A RUC has its check digit verified and a DNI may not be empty. kSinDocumento accepts an
    // empty number, and type "000004" takes letters.
    for (const auto& n : {Numero{kTipoRUC, "20100000009", {}}, Numero{kTipoRUC, "20100000001", Falla::error("Código RUC errado...")},
                          Numero{kTipoDNI, "", Falla::estandar(1)}, Numero{kSinDocumento, "", {}}, Numero{"000004", "X12", {}}})
        EXPECT_EQ(ValidarNumeroDocumento(n.tipo, n.numero), n.falla) << n.tipo << n.numero;
}

TEST_F(ReglasTest, AuxiliarCodigoRellenadoYReservados) {
    Auxiliar a;
    a.Auxiliar = "12345678";
    a.Nombre = "JUAN PEREZ";
    ASSERT_TRUE(GuardarAuxiliar(b, "Au2024", Opcion::Nuevo, a, "ANA"));
    // The code is stored padded with spaces to eleven characters, the length of a RUC.
    EXPECT_EQ(texto("SELECT Auxiliar || '|' || Estado FROM Au2024"), "12345678   |000001");   // blank state stored as "000001"
    struct Caso {
        std::string codigo;
        Opcion op;
        Falla falla;
    };
    // The duplicate message names the holder, so these cases depend on the row saved above. A
    // leading space is refused whether the rest of the code is stored ("12345678") or not
    // ("87654321").
    const Caso casos[] = {
        {"12345678", Opcion::Nuevo, Falla::error("Código ya ingresado en otro Auxiliar...\n12345678 JUAN PEREZ")},
        {"12345678", Opcion::Modificar, {}},
        {"99999", Opcion::Nuevo, {}},   // a reserved code may be added once
        {" ", Opcion::Nuevo, Falla::estandar(1)},
        {" 12345678", Opcion::Nuevo, Falla::error("El código \" 12345678\" comienza con un espacio en blanco.")},
        {" 87654321", Opcion::Nuevo, Falla::error("El código \" 87654321\" comienza con un espacio en blanco.")},
    };
    for (const auto& c : casos) EXPECT_EQ(ValidarCodigoAuxiliar(b, "Au2024", c.op, c.codigo), c.falla) << c.codigo;
    a.Auxiliar = "99999";
    a.Nombre = "VARIOS";
    ASSERT_TRUE(GuardarAuxiliar(b, "Au2024", Opcion::Nuevo, a, "ANA"));
    EXPECT_FALSE(ValidarCodigoAuxiliar(b, "Au2024", Opcion::Nuevo, "99999").ok());   // but never twice
}

TEST_F(ReglasTest, AuxiliaresConSaldosNoSeEliminan) {
    b.execute("INSERT INTO Au2024 (Auxiliar, Nombre) VALUES ('20100000009', 'A'), ('12345678   ', 'B'), ('87654321   ', 'C'), ('99998      ', 'D')");
    // Padded and unpadded codes must both find this balance, or an auxiliary with balances could
    // be deleted.
    b.execute("INSERT INTO Sa2024 (Cuenta, Auxiliar, Busqueda) VALUES ('4212', '12345678', '421212345678')");   // written without the padding
    EXPECT_TRUE(AuxiliarConSaldos(b, "Sa2024", "12345678   "));
    EXPECT_TRUE(AuxiliarConSaldos(b, "Sa2024", "12345678"));
    EXPECT_FALSE(AuxiliarConSaldos(b, "Sa2024", "87654321"));
    struct Caso {
        std::vector<std::string> codigos;
        std::vector<std::string> conservados;
        int quedan;
    };
    // The cases run in order on the same four rows: the first deletes none, the second one and the
    // third two, leaving 4, 3 and 1. The codes kept come back in the form they were passed, padded
    // or not.
    const Caso casos[] = {
        {{"12345678"}, {"12345678"}, 4},                          // the current row
        {{"87654321   ", "12345678   "}, {"12345678   "}, 3},     // selected rows: only the free one goes
        {{"20100000009", "12345678   ", "99998      "}, {"12345678   "}, 1},   // select-all
    };
    for (const auto& c : casos) {
        guion.clear();
        bool eliminados = false;
        EXPECT_EQ(EliminarAuxiliares(b, "Au2024", "Sa2024", c.codigos, eliminados), c.conservados);
        // True in the first case as well, where no row is deleted, so it cannot be read as proof
        // that a row went.
        EXPECT_TRUE(eliminados);
        EXPECT_EQ(texto("SELECT Count(*) FROM Au2024"), std::to_string(c.quedan));
        // One box for the whole selection, however many codes were passed.
        ASSERT_EQ(guion.boxes().size(), 1u);
        EXPECT_EQ(guion.boxes()[0].text.rfind(kAuxiliarConSaldos, 0), 0u);
    }
}

TEST_F(ReglasTest, BancosUnaCuentaPorRegistro) {
    Banco x;
    x.Codigo = "00001";
    x.Cuenta = "1041";
    // Longer than the name may be: the save cuts the 45 characters to 40.
    x.Nombre = std::string(45, 'B');
    x.Numero_de_Cuenta = " 191-0001 ";
    ASSERT_TRUE(GuardarBanco(b, "Ba2024", Opcion::Nuevo, x, "ANA"));
    EXPECT_EQ(texto("SELECT length(Nombre) || '|' || Numero_de_Cuenta FROM Ba2024"), "40|191-0001");
    EXPECT_EQ(texto("SELECT length(Fecha) > 10 FROM Ba2024"), "1");   // date and time
    // The same record is reused with a new code and account, which gives the cases below two banks
    // to collide with.
    x.Codigo = "00002";
    x.Cuenta = "1042";
    ASSERT_TRUE(GuardarBanco(b, "Ba2024", Opcion::Nuevo, x, "ANA"));
    struct Caso {
        std::string cuenta, codigo;
        Opcion op;
        Falla falla;
    };
    // An account belongs to one bank record. When modifying, the record's own code is left out of
    // the search, so 00001 may keep 1041 but 00002 may not take it.
    const Caso casos[] = {
        {"1041", "00003", Opcion::Nuevo, Falla::estandar(9)},
        {"1041", "00002", Opcion::Modificar, Falla::estandar(9)},   // moving another record onto it
        {"1041", "00001", Opcion::Modificar, {}},                   // its own account
        {"1043", "00003", Opcion::Nuevo, {}},
        {"", "00003", Opcion::Nuevo, Falla::estandar(1)},
        {"9999", "00003", Opcion::Nuevo, Falla::estandar(3)},   // not in the chart
        {"104", "00003", Opcion::Nuevo, Falla::estandar(3)},    // a summary account
        {"1211", "00003", Opcion::Nuevo, Falla::estandar(3)},   // an analysis account of another class
    };
    // Failure 3 comes from this chart: 9999 is not in it, 104 has Analisis 0, and 1211 has
    // Analisis 1 but does not begin with 10 as the accepted accounts do.
    b.execute("INSERT INTO Pl2024 (Cuenta, Nombre, Analisis) VALUES ('104', 'CTAS', 0), ('1041', 'A', 1), ('1042', 'B', 1), "
              "('1043', 'C', 1), ('1211', 'D', 1)");
    for (const auto& c : casos)
        EXPECT_EQ(ValidarCuentaBanco(b, "Ba2024", "Pl2024", c.cuenta, c.codigo, c.op), c.falla) << c.cuenta << c.codigo;
    // 1041 needs a bank account number, while 1011 and 1031 pass without one.
    for (const auto& [cuenta, numero, ok] : {std::tuple{"1011", "", true}, std::tuple{"1031", "", true}, std::tuple{"1041", "", false},
                                             std::tuple{"1041", "123", true}})
        EXPECT_EQ(ValidarNumeroCuenta(cuenta, numero).ok(), ok) << cuenta;
}

TEST_F(ReglasTest, UbigeoDelModelo) {
    db::Database& sis = emp.modelos;   // the shipped system database
    // A blank ubigeo is accepted, as the next line shows; one that is filled in must be a district
    // found in the system database.
    EXPECT_TRUE(ValidarUbigeo(sis, "150101").ok());
    EXPECT_TRUE(ValidarUbigeo(sis, " ").ok());
    EXPECT_EQ(ValidarUbigeo(sis, "159999"), Falla::error("Ubigeo errado..."));
    EXPECT_EQ(ValidarUbigeo(sis, "000015"), Falla::error("Ubigeo errado..."));   // a department, not a district
}

// Another workstation holds the write lock: the save waits, then asks in Spanish; after No nothing
// is written and no second box repeats the question. A failure of another kind is told in Spanish
// with the engine's text only as a detail.
TEST_F(ReglasTest, BloqueoDeOtraConexionSePreguntaEnCastellanoUnaSolaVez) {
    auto anterior = app::ReintentoPorBloqueo::ceder;
    // An empty wait hook lets the retries run out without real pauses.
    app::ReintentoPorBloqueo::ceder = [] {};
    db::Database::Options o;
    // The short timeout makes each attempt on the locked file fail within milliseconds. Both
    // connections are opened here because the options are given at opening time.
    o.busyTimeoutMs = 5;
    db::Database nuestra = db::Database::open(b.path(), o);
    db::Database otra = db::Database::open(b.path(), o);
    // BEGIN IMMEDIATE takes the write lock at once, so the save below is sure to meet it.
    otra.execute("BEGIN IMMEDIATE");
    otra.execute("INSERT INTO Do2024 (Codigo, Nombre) VALUES ('09', 'OTRA')");
    // The answer has to be queued before the save, because the question is raised inside it.
    guion.answer(ui::Answer::No);
    Documento d{"05", "FACTURA", "FAC", 0, 0, ""};
    EXPECT_FALSE(GuardarDocumento(nuestra, "Do2024", Opcion::Nuevo, d, "ANA"));
    ASSERT_EQ(guion.texts().size(), 1u);
    // Copied, so the text does not depend on the list that clear() empties later.
    const std::string pregunta = guion.texts()[0];
    EXPECT_EQ(guion.boxes()[0].title, "Pregunta");
    EXPECT_EQ(pregunta, "La base de datos está siendo usada por otro usuario. ¿Desea reintentar?");
    // Releases the lock and discards row '09', so a count of 0 shows that the refused save wrote
    // nothing either.
    otra.execute("ROLLBACK");
    EXPECT_EQ(texto("SELECT Count(*) FROM Do2024"), "0");
    // The same delete twice: a missing table is named in Spanish, the engine's text after it.
    guion.clear();
    // The lock is gone by now, so the missing table is the only reason left for the failure.
    EXPECT_FALSE(EliminarRegistros(nuestra, "NoExiste", {}, "Codigo", std::vector<std::string>{"01"}));
    ASSERT_EQ(guion.texts().size(), 1u);
    EXPECT_EQ(guion.texts()[0].rfind("Error:No se encuentra la tabla en la base de datos.\nDetalle: ", 0), 0u) << guion.texts()[0];
    app::ReintentoPorBloqueo::ceder = anterior;
}

TEST(MensajesDelMotor, CadaCondicionEnCastellano) {
    // The last two entries are extended result codes: both share the primary code
    // SQLITE_CONSTRAINT, which alone could not tell a duplicate key from another broken
    // constraint.
    const std::pair<int, const char*> casos[] = {
        {SQLITE_BUSY, "La base de datos está siendo usada por otro usuario."},
        {SQLITE_LOCKED, "El archivo está bloqueado por otro usuario."},
        {SQLITE_READONLY, "La base de datos es de solo lectura: no se puede grabar en ella."},
        {SQLITE_FULL, "El disco está lleno: no se pudo grabar la información."},
        {SQLITE_CORRUPT, "La base de datos está dañada; repárela antes de continuar."},
        {SQLITE_CONSTRAINT_UNIQUE, "El registro ya existe: la clave está duplicada."},
        {SQLITE_CONSTRAINT_NOTNULL, "La información no cumple una restricción de la base de datos."},
    };
    for (const auto& [codigo, texto] : casos)
        EXPECT_EQ(db::engineMessage(codigo, "engine text"), std::string(texto) + "\nDetalle: engine text") << codigo;
    // SQLITE_ERROR is a generic code, so the missing table has to be recognised from the engine's
    // text.
    EXPECT_EQ(db::engineMessage(SQLITE_ERROR, "no such table: Pl2024"),
              "No se encuentra la tabla en la base de datos.\nDetalle: no such table: Pl2024");
    // This text is already meant for the user and passes through unchanged, without a "Detalle:"
    // line.
    EXPECT_EQ(db::engineMessage(SQLITE_ERROR, db::DesbordamientoImporte), db::DesbordamientoImporte);
}
