// The line commands: removal with the chain, modification of a group, group modification, lines
// from documents, numbering shift, non-domiciled rows, the detraction copy, and the property that
// any run of commands leaves the balances equal to a re-post of the journal.
#include <functional>
#include <random>

#include "asientos/Numeracion.h"
#include "asientos/Transaccion.h"
#include "fixtures/bloqueo_en_espera.h"
#include "fixture.h"
#include "vouchers/AsientosDatos.h"

using namespace vorlan;
using namespace vorlan::test;
using vorlan::db::Currency;
using vorlan::db::Value;

// A debit to 1211 brings two generated lines with it, so the voucher holds four lines once 1041 is
// entered. The test takes that voucher down in two deletions and checks the journal, the grid, the
// running sums and the stored balances along the way.
TEST_F(Posting, DeletingAGeneratingLineTakesItsChain) {
    const auto vacio = saldos();
    auto e = linea("1211", "100.00", "0");
    ASSERT_TRUE(vouchers::ComandoNuevaLinea(*p, e));
    auto b = linea("1041", "0", "100.00");
    ASSERT_TRUE(vouchers::ComandoNuevaLinea(*p, b));
    // Two lines entered plus two generated by 1211. The generated ones carry the Registro of their
    // generating line in Chain, while entered lines have Chain 0.
    ASSERT_EQ(lineas().size(), 4u);
    // Deleting from an automatic line removes the line that generated it and the whole chain.
    const auto automatica = lineas(" WHERE Chain <> 0 ORDER BY Registro").back();
    ASSERT_TRUE(vouchers::ComandoEliminarLinea(*p, automatica.Registro));
    const auto quedan = lineas();
    // Three of the four lines go in one command: the automatic line picked, its sibling and the
    // 1211 line that generated them.
    ASSERT_EQ(quedan.size(), 1u);
    EXPECT_EQ(quedan[0].Cuenta, "1041");
    EXPECT_EQ(grilla.filas.size(), 1u);
    // The first index of SumasdelVoucher is the side, 0 for debit and 1 for credit; column 0 holds
    // the national currency amounts. With 1211 gone the debit is back to zero and the 100.00
    // credit of 1041 remains.
    EXPECT_EQ(p->SumasdelVoucher[1][0], pesos("100.00"));
    EXPECT_EQ(p->SumasdelVoucher[0][0], Currency());
    ASSERT_TRUE(vouchers::ComandoEliminarSeleccion(*p, {quedan[0].Registro}));
    EXPECT_TRUE(lineas().empty());
    EXPECT_EQ(saldos(), vacio);
    // The voucher's row in the header table goes with its last line, so an emptied voucher leaves
    // nothing behind in either table.
    EXPECT_EQ(s.BaseEmpresa.scalar("SELECT COUNT(*) FROM MTr032024")->toInt(), 0);
}

// A deleted line takes its document row with it when no other line reaches the row, and the
// voucher's remaining lines are numbered 1, 2, ... again, as a recovery numbers them: the next
// line takes the number after the last.
TEST_F(Posting, DeletingALineLeavesItsDocumentAsIfNeverPostedAndTheVoucherNumberedAgain) {
    auto factura = linea("4212", "0", "118.00");
    factura.Auxiliar = "20100000009";
    ASSERT_TRUE(vouchers::ComandoNuevaLinea(*p, factura));
    for (const char* cuenta : {"1041", "7011"}) {
        auto e = linea(cuenta, "59.00", "0");
        ASSERT_TRUE(vouchers::ComandoNuevaLinea(*p, e));
    }
    // Counts the rows of account 4212 in a balance table. The trim makes the count independent of
    // any padding in the stored account.
    auto documentos = [&](const char* tabla) {
        return s.BaseEmpresa.scalar(std::string("SELECT COUNT(*) FROM ") + tabla + " WHERE trim(Cuenta) = '4212'")->toInt();
    };
    ASSERT_EQ(documentos("SN2024"), 1);
    ASSERT_EQ(documentos("SE2024"), 1);
    // The invoice line is the first one entered, and no other line names its document, so its row
    // must leave both balance tables.
    ASSERT_TRUE(vouchers::ComandoEliminarLinea(*p, lineas().front().Registro));
    EXPECT_EQ(documentos("SN2024"), 0);
    EXPECT_EQ(documentos("SE2024"), 0);
    auto e = linea("6011", "10.00", "0");
    ASSERT_TRUE(vouchers::ComandoNuevaLinea(*p, e));
    std::vector<std::pair<std::string, std::int32_t>> orden;
    // 6011 generates lines of its own, so the query keeps to Chain 0. 1041 and 7011 move from 2
    // and 3 down to 1 and 2, and the new line takes 3, not 4.
    for (const auto& l : lineas(" WHERE Chain = 0 ORDER BY Registro")) orden.emplace_back(db::text::trim(l.Cuenta), l.ORDEN);
    EXPECT_EQ(orden, (std::vector<std::pair<std::string, std::int32_t>>{{"1041", 1}, {"7011", 2}, {"6011", 3}}));
}

// The delete question names each line it removes by its number, account and amount.
TEST_F(Posting, TheDeleteQuestionNamesTheLines) {
    auto a = linea("1211", "1234.50", "0");
    ASSERT_TRUE(vouchers::ComandoNuevaLinea(*p, a));
    auto b = linea("1041", "0", "75.00");
    ASSERT_TRUE(vouchers::ComandoNuevaLinea(*p, b));
    const auto uno = lineas(" WHERE Cuenta = '1211'").front(), dos = lineas(" WHERE Cuenta = '1041'").front();
    // The number 999999 matches no line and adds nothing to the text, not even a separator. The
    // ORDEN values are read from the stored rows because 1211 generates lines between the two
    // entered ones.
    EXPECT_EQ(vouchers::NombresLineas(*p, {uno.Registro, dos.Registro, 999999}),
              "línea " + std::to_string(uno.ORDEN) + ", cuenta 1211, debe 1,234.50; línea " + std::to_string(dos.ORDEN) +
                  ", cuenta 1041, haber 75.00");
}

// The modified line stands second in the voucher, after 1041, so the test can tell a group put
// back in its place from one appended at the end.
TEST_F(Posting, ModifyingAGeneratingLineRepostsItsGroupAtItsPlace) {
    auto a = linea("1041", "10.00", "0");
    ASSERT_TRUE(vouchers::ComandoNuevaLinea(*p, a));
    auto g = linea("6311", "100.01", "0");
    ASSERT_TRUE(vouchers::ComandoNuevaLinea(*p, g));
    const auto cabeza = lineas(" WHERE Cuenta = '6311'").front();
    // EntradaDesde turns the stored line back into editor input, so fields the test leaves alone
    // go back with their stored values.
    auto m = vouchers::EntradaDesde(cabeza);
    m.Debe = pesos("200.00");
    m.NPresupuesto = 1;
    ASSERT_TRUE(vouchers::ComandoModificarLinea(*p, cabeza.Registro, m));
    const auto ls = lineas(" ORDER BY ORDEN, Registro");
    ASSERT_EQ(ls.size(), 4u);
    EXPECT_EQ(ls[1].Cuenta, "6311");
    EXPECT_EQ(ls[1].ORDEN, 2);
    EXPECT_EQ(ls[1].Debe, pesos("200.00"));
    // The chain is generated anew from the new amount: 200.00 is split into two debits of 100.00,
    // where the first posting had to divide 100.01.
    EXPECT_EQ(ls[2].Debe, pesos("100.00"));
    EXPECT_EQ(ls[3].Debe, pesos("100.00"));
    // The generated lines must point at the Registro the generating line has now, or a later
    // deletion could not find the whole group.
    EXPECT_EQ(ls[2].Chain, ls[1].Registro);
    // A modification asks the grid for one full reload, unlike an added line, which gets its own
    // row.
    EXPECT_EQ(grilla.recargas, 1);
    EXPECT_EQ(saldos(), repostear());
}

// One set of values is applied to three lines that differ in what they accept: 4212 takes the
// auxiliary, 6011 takes the classification, and 1041 is a credit that takes neither of these nor
// the debit.
TEST_F(Posting, GroupModificationAppliesWhatEachAccountTakes) {
    s.BaseEmpresa.execute("INSERT INTO Gr (Prefijo, Codigo, PrefijoCodigo, Nombre) VALUES ('CB', '01', 'CB01', 'Bienes')");
    auto a = linea("4212", "10.00", "0");
    a.Auxiliar = "111";
    auto b = linea("1041", "0", "10.00");
    auto c = linea("6011", "5.00", "0");
    ASSERT_TRUE(vouchers::ComandoNuevaLinea(*p, a));
    ASSERT_TRUE(vouchers::ComandoNuevaLinea(*p, b));
    ASSERT_TRUE(vouchers::ComandoNuevaLinea(*p, c));
    const auto ls = lineas(" WHERE Chain = 0 ORDER BY ORDEN");
    ASSERT_EQ(ls.size(), 3u);
    vouchers::ValoresGrupales v;
    v.Auxiliar = "222";
    v.Debe = pesos("12.00");
    v.Serie = "   ";
    v.Clasificacion = "01";
    // Answering No to the confirmation is the window's part; the command itself applies.
    ASSERT_TRUE(vouchers::ComandoModificacionGrupal(*p, {ls[0].Registro, ls[1].Registro, ls[2].Registro}, v));
    const auto a2 = *asientos::LeerLinea(s.BaseEmpresa, "Tr032024", ls[0].Registro);
    const auto b2 = *asientos::LeerLinea(s.BaseEmpresa, "Tr032024", ls[1].Registro);
    // Auxiliar is stored padded with blanks to 11 characters, so "222" is followed by eight blanks
    // and the untouched 1041 line holds eleven.
    EXPECT_EQ(a2.Auxiliar, "222        ");
    EXPECT_EQ(b2.Auxiliar, std::string(11, ' '));
    EXPECT_EQ(a2.Debe, pesos("12.00"));
    // The group debit of 12.00 reaches only lines that already stand on the debit side; this
    // credit keeps its 10.00.
    EXPECT_EQ(b2.Haber, pesos("10.00"));
    EXPECT_EQ(a2.Serie_Documento, "");   // a series of blanks is written, trimmed
    EXPECT_EQ(a2.Clasificacion, "");
    // The generating line went through as a group: it and its chain carry the new debit.
    const auto g = lineas(" WHERE Cuenta = '6011'");
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0].Debe, pesos("12.00"));
    EXPECT_EQ(g[0].Clasificacion, "01");
    const auto cadena = lineas(" WHERE Chain = ?", {Value(g[0].Registro)});
    ASSERT_EQ(cadena.size(), 2u);
    EXPECT_EQ(cadena[0].importe(), pesos("12.00"));
    EXPECT_EQ(saldos(), repostear());
}

// Each marked row of the work table becomes one line built on the same base entry, with the
// auxiliary, document and amount taken from the row.
TEST_F(Posting, LinesFromMarkedDocuments) {
    auto& w = s.BaseEmpresa;   // any database works as the work database here
    w.execute("CREATE TABLE Elegidos (Auxiliar TEXT, Tipo_Documento TEXT, Serie TEXT, Numero_Documento TEXT, "
              "Vencimiento DATETIME, Moneda TEXT, Signo TEXT, Columna2 CURRENCY, Columna3 INTEGER)");
    auto fila = [&](const char* n, const char* signo, const char* monto, int marca) {
        w.execute("INSERT INTO Elegidos VALUES ('555', '01', 'F1', ?, '2024-03-01', 'N', ?, ?, ?)",
                  {Value(n), Value(signo), Value(pesos(monto)), Value(marca)});
    };
    // The last argument is the mark in Columna3: row 3 has 0 and must yield no line. Signs D and H
    // choose debit and credit, and row 4 shows where any other sign lands.
    fila("1", "D", "150.00", 1);
    fila("2", "H", "40.00", 1);
    fila("3", "D", "99.00", 0);
    fila("4", "X", "5.00", 1);
    auto e = linea("4212", "0", "0");
    Currency total;
    ASSERT_TRUE(vouchers::ComandoLineasDocumentos(*p, e, w, "Elegidos", &total));
    // Only sign D adds to the total: 150.00 - 40.00 - 5.00 = 105.00. The row with sign X is
    // subtracted here although its line is posted as a debit.
    EXPECT_EQ(total, pesos("105.00"));
    const auto ls = lineas();
    ASSERT_EQ(ls.size(), 3u);
    EXPECT_EQ(ls[0].Debe, pesos("150.00"));
    EXPECT_EQ(ls[1].Haber, pesos("40.00"));
    EXPECT_EQ(ls[2].Debe, pesos("5.00"));
    EXPECT_EQ(ls[0].Auxiliar, "555        ");
    EXPECT_EQ(ls[1].Numero_Documento, "2");
    // A table name that is not a plain identifier makes the command return false, and the journal
    // table must still exist afterwards.
    EXPECT_FALSE(vouchers::ComandoLineasDocumentos(*p, e, w, "x; DROP TABLE Tr032024"));
    EXPECT_TRUE(s.BaseEmpresa.hasTable("Tr032024"));
}

TEST_F(Posting, InsertRowShiftsTheFollowingVouchersAndTheirHeaderRows) {
    struct Caso {
        std::vector<int> numeros;
        std::vector<int> despues;
    };
    // In the first case 8 and 9 are free after 7, so 10 keeps its number. In the second only 7 is
    // free between 6 and 8, and 8 still moves on to 9.
    const Caso casos[] = {{{5, 6, 7, 10}, {6, 7, 8, 10}}, {{5, 6, 8}, {6, 7, 9}}};
    for (const auto& c : casos) {
        s.BaseEmpresa.execute("DELETE FROM Tr032024");
        s.BaseEmpresa.execute("DELETE FROM MTr032024");
        for (int n : c.numeros) {
            const std::string num = db::text::padLeft(std::to_string(n), 6, '0');
            // Detalle here and Convenio in the header table keep the original number as "v5", "v6"
            // and so on. TipoNumero changes with the shift, so these labels are what identifies a
            // voucher afterwards.
            s.BaseEmpresa.execute("INSERT INTO Tr032024 (Tipo, Numero, TipoNumero, Cuenta, Detalle) VALUES "
                                  "('011', ?, ?, '1041', ?)",
                                  {Value(num), Value("011" + num), Value("v" + std::to_string(n))});
            s.BaseEmpresa.execute("INSERT INTO MTr032024 (TipoNumero, Convenio) VALUES (?, ?)",
                                  {Value("011" + num), Value("v" + std::to_string(n))});
        }
        std::string sel;
        ASSERT_TRUE(vouchers::ComandoInsertarVoucher(*p, "011000005", &sel));
        // The command hands back the number just before the one it freed: inserting at 5 gives 4,
        // even though no voucher 4 exists.
        EXPECT_EQ(sel, "011000004");
        for (std::size_t i = 0; i < c.numeros.size(); ++i) {
            const std::string num = db::text::padLeft(std::to_string(c.despues[i]), 6, '0');
            const std::string viejo = "v" + std::to_string(c.numeros[i]);
            EXPECT_EQ(s.BaseEmpresa.scalar("SELECT TipoNumero FROM Tr032024 WHERE Detalle = ?", {Value(viejo)})->toText(),
                      "011" + num);
            EXPECT_EQ(s.BaseEmpresa.scalar("SELECT TipoNumero FROM MTr032024 WHERE Convenio = ?", {Value(viejo)})->toText(),
                      "011" + num);
        }
    }
    std::string sel;
    // At number 1 there is no earlier number to return, so the selection stays on 000001 instead
    // of falling to zero.
    ASSERT_TRUE(vouchers::ComandoInsertarVoucher(*p, "011000001", &sel));
    EXPECT_EQ(sel, "011000001");
}

TEST_F(Posting, NewVoucherTakesAFreeNumberUnderTheLock) {
    s.BaseEmpresa.execute("INSERT INTO Tr032024 (Tipo, Numero, TipoNumero, Cuenta) VALUES "
                          "('602', '000007', '602000007', '1041'), ('601', '000001', '601000001', '1041')");
    p->cabecera.Tipo = "601";
    p->cabecera.Numero = "000001";   // proposed before another station took it
    auto e = linea("1041", "1.00", "0");
    ASSERT_TRUE(vouchers::ComandoNuevaLinea(*p, e));
    // Types 601 and 602 share one count here: the highest number in use is 000007, under 602, so
    // the new 601 voucher gets 000008.
    EXPECT_EQ(p->cabecera.Numero, "000008");
    EXPECT_EQ(lineas().back().TipoNumero, "601000008");
}

// The header table holds one row per voucher, not per line: two lines are added and the count
// stays at 1.
TEST_F(Posting, NonDomiciledRowHoldsTheVoucherData) {
    vouchers::DatosNoDomiciliados d;
    d.NroFiscalBeneficiario = "X1";
    d.AplicacionParrafo = 1;
    d.RentaBruta = pesos("10.50");
    auto e = linea("1041", "1.00", "0");
    ASSERT_TRUE(vouchers::ComandoNuevaLinea(*p, e, d));
    auto e2 = linea("1041", "2.00", "0");
    ASSERT_TRUE(vouchers::ComandoNuevaLinea(*p, e2));   // no data: the row keeps its own
    EXPECT_EQ(s.BaseEmpresa.scalar("SELECT COUNT(*) FROM MTr032024")->toInt(), 1);
    EXPECT_EQ(s.BaseEmpresa.scalar("SELECT NroFiscalBeneficiario FROM MTr032024")->toText(), "X1");
    EXPECT_EQ(s.BaseEmpresa.scalar("SELECT AplicacionParrafo FROM MTr032024")->toInt(), 1);
    EXPECT_EQ(s.BaseEmpresa.scalar("SELECT RentaBruta FROM MTr032024")->toCurrency(), pesos("10.50"));
}

// A detraction entered on a March payment must also be written on the invoice's own journal line,
// which lies in another month's table. MesPro in the document's balance row tells which month that
// is.
TEST_F(Posting, DetractionCertificateReachesTheDocumentsLines) {
    // The invoice was registered in period 02; its document balance says so.
    s.BaseEmpresa.execute("INSERT INTO Tr022024 (Tipo, Numero, TipoNumero, Cuenta, Auxiliar, Tipo_Documento, "
                          "Serie_Documento, Numero_Documento) VALUES ('601', '000001', '601000001', '4212', "
                          "'555        ', '01', 'F001', '123')");
    const plugins::ClaveSaldos clave(7);
    s.BaseEmpresa.execute("INSERT INTO SN2024 (Cuenta, Auxiliar, Tipo, Serie, Numero, BusquedaDoc, MesPro) "
                          "VALUES ('4212', '555', '01', 'F001', '123', ?, '02')",
                          {Value(clave.busquedaDoc("4212", "555", "01", "F001", "123"))});
    struct Caso {
        const char* tipo;
        const char* cuenta;
        bool copia;
    };
    for (const auto& c : {Caso{"011", "4212", true}, Caso{"041", "4212", false}, Caso{"005", "4212", false}}) {
        SCOPED_TRACE(c.tipo);
        // Cleared before each case, otherwise the copy made by the first one would still be there
        // when the types that must not copy are checked.
        s.BaseEmpresa.execute("UPDATE Tr022024 SET NDetraccion = ''");
        p->cabecera.Tipo = c.tipo;
        auto e = linea(c.cuenta, "10.00", "0");
        e.Auxiliar = "555";
        // The apostrophe checks that the number reaches the other month's table unchanged and does
        // not break the statement that writes it.
        e.NDetraccion = "DET'01";
        e.FDetraccion = *db::Date::make(2024, 3, 5);
        ASSERT_TRUE(vouchers::ComandoNuevaLinea(*p, e));
        EXPECT_EQ(s.BaseEmpresa.scalar("SELECT NDetraccion FROM Tr022024")->toText(), c.copia ? "DET'01" : "");
    }
}

// Any run of adds, modifications and deletions leaves the balances equal to a re-post of the
// journal, and the voucher sums equal to the lines.
TEST_F(Posting, RandomCommandsKeepBalancesEqualToARepost) {
    // A fixed seed makes each run repeat the same commands, so a failure at a given step can be
    // reproduced.
    std::mt19937 azar(20240317);
    const std::vector<std::string> cuentasAzar = {"1041", "4212", "6011", "6311", "6511", "6611", "1211", "7011"};
    auto elegir = [&](std::size_t n) { return static_cast<std::size_t>(azar() % n); };
    auto monto = [&] {
        // Currency counts in ten-thousandths, so 100 raw units are one cent. Multiples of 100 keep
        // amounts to whole cents, and the added 100 rules out zero.
        return Currency::fromRaw(static_cast<std::int64_t>(azar() % 5000000) * 100 + 100);   // 0.01 .. 50000.00
    };
    for (int paso = 0; paso < 60; ++paso) {
        SCOPED_TRACE(paso);
        const auto existentes = lineas(" WHERE TipoNumero = '011000001' ORDER BY Registro");
        // Values 0 and 1 add, 2 modifies and 3 deletes, so about half the steps add a line. An
        // empty voucher forces an addition, since there is nothing to pick. The list includes
        // generated lines, so the other two actions can hit those as well.
        const int accion = existentes.empty() ? 0 : static_cast<int>(elegir(4));
        if (accion <= 1) {
            const bool debe = azar() % 2 == 0;
            const char* moneda = azar() % 3 == 0 ? "E" : "N";
            // A national line may come without a rate; a foreign one always has its rate.
            const double cambio = azar() % 5 == 0 && moneda[0] == 'N' ? 0.0 : 3.335;
            auto e = linea(cuentasAzar[elegir(cuentasAzar.size())], "0", "0", moneda, cambio);
            (debe ? e.Debe : e.Haber) = monto();
            e.Auxiliar = std::to_string(azar() % 3);
            e.NPresupuesto = static_cast<int>(azar() % 2);
            // The streamed message is evaluated only when the assertion fails, so back() is not
            // called on an empty list after a success.
            ASSERT_TRUE(vouchers::ComandoNuevaLinea(*p, e)) << msgs.texts().back();
        } else if (accion == 2) {
            const auto& l = existentes[elegir(existentes.size())];
            auto e = vouchers::EntradaDesde(l);
            // A change of account can turn a line that generates a chain, such as 6011, into one
            // that does not, such as 4212, or the reverse.
            e.Cuenta = cuentasAzar[elegir(cuentasAzar.size())];
            (e.esDebe() ? e.Debe : e.Haber) = monto();
            e.Moneda = azar() % 2 == 0 ? "E" : "N";
            // The line may have been added in national currency with rate 0; moved to foreign
            // currency it needs a rate to be converted.
            if (e.Moneda == "E" && e.Cambio == 0) e.Cambio = 3.335;
            e.NPresupuesto = 1 - e.NPresupuesto;
            ASSERT_TRUE(vouchers::ComandoModificarLinea(*p, l.Registro, e)) << msgs.texts().back();
        } else {
            const auto& l = existentes[elegir(existentes.size())];
            ASSERT_TRUE(vouchers::ComandoEliminarLinea(*p, l.Registro)) << msgs.texts().back();
        }
        const auto ls = lineas(" WHERE TipoNumero = '011000001'");
        Currency debe;
        Currency haber;
        for (const auto& l : ls) {
            // The expected sums are rebuilt from the stored lines, generated ones included,
            // counting a side only where its amount is positive.
            if (l.DebeMN > Currency()) debe += l.DebeMN;
            if (l.HaberMN > Currency()) haber += l.HaberMN;
        }
        EXPECT_EQ(p->SumasdelVoucher[0][0], debe);
        EXPECT_EQ(p->SumasdelVoucher[1][0], haber);
        // Grid rows are compared only until the first reload is asked for; up to then there must
        // be one row per journal line.
        EXPECT_EQ(grilla.recargas > 0 ? ls.size() : grilla.filas.size(), ls.size());
    }
    const auto actuales = saldos();
    EXPECT_EQ(actuales, repostear());
}

// A supervisor locks the month at another workstation while this one has it open (the session's
// flag still reads it open): every line command and the voucher removal read the lock inside
// their write transaction and refuse with the lock's message, leaving the voucher as it was and
// the editor's input as typed; a lock set while a command waits for the write lock refuses too.
TEST_F(Posting, AMonthLockedAtAnotherStationRefusesEveryWrite) {
    auto e = linea("1041", "10.00", "0");
    ASSERT_TRUE(vouchers::ComandoNuevaLinea(*p, e));
    const auto guardada = lineas().at(0);
    const auto antes = saldos();
    const auto diario = lineas().size();
    auto bloquear = [&](int valor) {
        s.BaseEmpresa.execute("UPDATE xCtbCierres SET " + db::quoteName(asientos::ColumnaBloqueo("03")) + " = ?1 WHERE " +
                                  db::quoteName("Año") + " = '2024'",
                              {Value(valor)});
    };
    // The lock is set with an UPDATE, which would change nothing if the year had no row yet, and
    // the test would then run against an open month.
    if (!s.BaseEmpresa.scalar("SELECT 1 FROM xCtbCierres WHERE " + db::quoteName("Año") + " = '2024'"))
        s.BaseEmpresa.execute("INSERT INTO xCtbCierres (" + db::quoteName("Año") + ") VALUES ('2024')");
    bloquear(1);
    // The session still believes the month is open, so a refusal can only come from reading the
    // table.
    ASSERT_EQ(s.MesBloqueado, 0);
    struct Caso {
        const char* nombre;
        std::function<bool()> escribir;
    };
    auto nueva = linea("1041", "0", "25.00");
    auto cambiada = vouchers::EntradaDesde(guardada);
    cambiada.Debe = pesos("99.00");
    const std::vector<Caso> casos = {
        {"nueva", [&] { return vouchers::ComandoNuevaLinea(*p, nueva); }},
        {"modificada", [&] { return vouchers::ComandoModificarLinea(*p, guardada.Registro, cambiada); }},
        {"eliminada", [&] { return vouchers::ComandoEliminarLinea(*p, guardada.Registro); }},
        {"voucher", [&] {
             // Voucher removal reports the lock by throwing MesBloqueado, where the line commands
             // return false. The catch turns it into the same message and result, so one loop can
             // check all four cases.
             try {
                 vouchers::EliminarVouchers(s, motor, {"011000001"}, [&](const std::string& k, plugins::UDSaldosCTB& m) {
                     asientos::ActualizarSaldosVoucher(s.BaseEmpresa, s.ArchivoTrMes, k, m);
                 });
             } catch (const asientos::MesBloqueado& x) {
                 app::MsgError(x.what());
                 return false;
             }
             return true;
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        msgs.clear();
        EXPECT_FALSE(c.escribir());
        // Comparing the whole list demands exactly one message per refusal.
        EXPECT_EQ(msgs.texts(), std::vector<std::string>{"Mes ya Bloqueado por el Supervisor."});
        EXPECT_EQ(lineas().size(), diario);
        EXPECT_EQ(saldos(), antes);
    }
    // The lambdas capture these entries by reference, so these are the very objects the refused
    // commands worked on.
    EXPECT_EQ(nueva.Haber, pesos("25.00"));
    EXPECT_EQ(cambiada.Debe, pesos("99.00"));

    // Locked while the command waits for another workstation's write lock.
    bloquear(0);
    msgs.clear();
    const bool escrita =
        ConBloqueoMientrasEspera(s.BaseEmpresa, s.ClaveBase, "2024", "03", [&] { return vouchers::ComandoNuevaLinea(*p, nueva); });
    EXPECT_FALSE(escrita);
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{"Mes ya Bloqueado por el Supervisor."});
    EXPECT_EQ(lineas().size(), diario);
    bloquear(0);
    // With the lock lifted the same entry is posted, which shows that the refusals left neither
    // the input nor the connection unusable.
    EXPECT_TRUE(vouchers::ComandoNuevaLinea(*p, nueva)) << msgs.texts().back();
}
