// The journal-line writer and a new line with its automatic lines, on a real company-year database.
#include "fixture.h"

using namespace vorlan;
using namespace vorlan::test;
using vorlan::db::Currency;
using vorlan::db::Value;

namespace {

// Reads one balance cell under the key of the account alone, with auxiliary and cost centre empty.
// The table and column names are joined into the SQL, the key is bound.
Currency celda(db::Database& b, const std::string& tabla, const std::string& columna, const std::string& cuenta) {
    const plugins::ClaveSaldos clave(7);
    auto v = b.scalar("SELECT " + columna + " FROM " + tabla + " WHERE Busqueda = ?",
                      {Value(clave.busqueda(cuenta, "", ""))});
    // A missing row gives the raw value -1, so a test can tell "no row" from a row that holds
    // zero.
    return v ? v->toCurrency() : Currency::fromRaw(-1);
}

} // namespace

// The amount columns of a line are what the balance engine posts for it.
TEST_F(Posting, AmountColumnsEqualTheEnginePostings) {
    struct Caso {
        const char* moneda;
        double cambio;
        const char* debe;
        const char* mn;
        const char* me;
        // False when the line must leave no row at all in Ex2024, which is stricter than a row
        // with zero.
        bool conExtranjera;
    };
    // 10.01 at 3.335 is 33.38335, kept as 33.38; 100.00 in national currency at 3.0 is 33.33
    // foreign. With rate 0 the amount goes to MN unchanged, even for a line in currency E.
    const Caso casos[] = {{"E", 3.335, "10.01", "33.38", "10.01", true},
                          {"N", 3.0, "100.00", "100.00", "33.33", true},
                          {"N", 0.0, "100.00", "100.00", "0", false},
                          {"E", 0.0, "25.00", "25.00", "0", false}};   // special rate 0: MN only
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.moneda) + " " + std::to_string(c.cambio));
        // The journal keeps the lines of earlier cases but the balances start empty, so each cell
        // holds the amount of one line only.
        s.BaseEmpresa.execute("DELETE FROM Sa2024");
        s.BaseEmpresa.execute("DELETE FROM Ex2024");
        auto e = linea("1041", c.debe, "0", c.moneda, c.cambio);
        if (c.cambio == 0) e.OpcionCambio = 2;
        ASSERT_TRUE(vouchers::ComandoNuevaLinea(*p, e)) << msgs.texts().back();
        const auto l = lineas().back();
        EXPECT_EQ(l.Debe, pesos(c.debe));
        EXPECT_EQ(l.DebeMN, pesos(c.mn));
        EXPECT_EQ(l.DebeME, pesos(c.me));
        EXPECT_EQ(l.Haber + l.HaberMN + l.HaberME, Currency());
        EXPECT_EQ(celda(s.BaseEmpresa, "Sa2024", "Febrero_Debe", "1041"), l.DebeMN);
        EXPECT_EQ(celda(s.BaseEmpresa, "Ex2024", "Febrero_Debe", "1041"),
                  c.conExtranjera ? l.DebeME : Currency::fromRaw(-1));
    }
}

// Two lines of one voucher differ in account, auxiliary and detail, to show what the writer
// normalises: padding, trimming, numbering, and values the account does not take.
TEST_F(Posting, WriterFillsTheRowAndTheGrid) {
    s.OpcionAutocompletar = true;
    // Changed before the first command, because the line's TipoNumero is built from the header:
    // "601" and "000001" give 601000001.
    p->cabecera.Tipo = "601";
    auto e = linea("1041", "0", "50.00");
    e.Auxiliar = "12345678";            // the account takes no auxiliary
    e.Detalle = "  pago de agua  ";
    // Index 1 of Posicion is stored as Columna "B".
    e.Posicion[1] = true;
    ASSERT_TRUE(vouchers::ComandoNuevaLinea(*p, e));
    auto e2 = linea("4212", "50.00", "0");
    e2.Auxiliar = "12345678";
    e2.Detalle = "PAGO DE AGUA";
    ASSERT_TRUE(vouchers::ComandoNuevaLinea(*p, e2));

    const auto ls = lineas();
    ASSERT_EQ(ls.size(), 2u);
    // An auxiliary is stored 11 characters wide: blank for an account that takes none, otherwise
    // padded, so "12345678" gets three spaces.
    EXPECT_EQ(ls[0].Auxiliar, std::string(11, ' '));
    EXPECT_EQ(ls[1].Auxiliar, "12345678   ");
    EXPECT_EQ(ls[0].Detalle, "pago de agua");
    EXPECT_EQ(ls[0].Columna, "B");
    EXPECT_EQ(ls[0].ORDEN, 1);
    EXPECT_EQ(ls[1].ORDEN, 2);
    EXPECT_EQ(ls[1].ORDENId, 2);
    EXPECT_EQ(ls[0].TipoNumero, "601000001");
    EXPECT_EQ(ls[0].Mes, "03");
    EXPECT_EQ(ls[0].Abreviatura, "FAC");
    EXPECT_EQ(ls[0].Tipo_Activo, "000000");
    EXPECT_EQ(ls[0].Usuario, "ANA");
    // The two details differ in case and outer spaces, yet the upper-case text is in the list
    // once.
    EXPECT_EQ(s.BaseEmpresa.scalar("SELECT COUNT(*) FROM xComplete WHERE Nombre = 'PAGO DE AGUA'")->toInt(), 1);
    // The grid got one row per line, with the line's own Registro.
    ASSERT_EQ(grilla.filas.size(), 2u);
    EXPECT_EQ(grilla.filas[1][17].toInt(), ls[1].Registro);
    EXPECT_EQ(grilla.filas[1][0].toInt(), 2);
    EXPECT_EQ(s.TablasModificadas[0][7], -1);
}

// A new line's Registro is its own id, even when a higher id was written by another station.
TEST_F(Posting, NewLineKnowsItsOwnRegistro) {
    auto e = linea("1211", "100.00", "0");
    // Leaves a high id behind as the latest one written. A command that took its Registro from
    // such a leftover would chain the automatic lines to a row other than their own.
    s.BaseEmpresa.execute("INSERT INTO Tr032024 (Registro, Tipo, Numero, TipoNumero, Cuenta) "
                          "VALUES (9000, '011', '000099', '011000099', '1041')");
    s.BaseEmpresa.execute("DELETE FROM Tr032024 WHERE Registro = 9000");
    ASSERT_TRUE(vouchers::ComandoNuevaLinea(*p, e));
    const auto ls = lineas(" WHERE TipoNumero = '011000001' ORDER BY ORDEN");
    ASSERT_EQ(ls.size(), 3u);
    // Both automatic lines point to the line the user entered, even 1411, which was generated by
    // 1311.
    EXPECT_EQ(ls[1].Chain, ls[0].Registro);
    EXPECT_EQ(ls[2].Chain, ls[0].Registro);
}

// Changes a stored line as another user and checks which fields follow the change and which stay.
// Account 1021 has no destinations, so front() is the only line.
TEST_F(Posting, ModifyKeepsTheAddedFieldsAndMovesTheBalances) {
    auto e = linea("1021", "0", "80.00");
    e.FF = "(Ninguno)";
    ASSERT_TRUE(vouchers::ComandoNuevaLinea(*p, e));
    const auto antes = lineas().front();
    // Switched between the two commands, so that the creator (ANA) and the modifier (LUIS) can be
    // told apart.
    s.UsuarioActual = "LUIS";
    // Starting from the stored row keeps the fields the test does not touch at their present
    // values.
    auto m = vouchers::EntradaDesde(antes);
    m.Haber = pesos("90.00");
    m.NPresupuesto = 1;
    m.FF = "03011000005";
    ASSERT_TRUE(vouchers::ComandoModificarLinea(*p, antes.Registro, m));
    const auto despues = lineas().front();
    EXPECT_EQ(despues.Registro, antes.Registro);
    EXPECT_EQ(despues.Usuario, "ANA");
    EXPECT_EQ(despues.Usuario_mod, "LUIS");
    EXPECT_EQ(despues.ORDENId, antes.ORDENId);
    EXPECT_EQ(despues.Haber, pesos("90.00"));
    EXPECT_EQ(despues.NPresupuesto, 1);
    EXPECT_EQ(despues.FF, "03011000005");
    // The old amount is taken back before the new one is posted: without that the cell would hold
    // 80.00 + 90.00 = 170.00.
    EXPECT_EQ(celda(s.BaseEmpresa, "Sa2024", "Febrero_Haber", "1021"), pesos("90.00"));
    EXPECT_EQ(saldos(), repostear());
}

// Shares of a line among destination rows, in cents, at every level of the chain.
TEST_F(Posting, DestinationSharesInCents) {
    struct Caso {
        const char* cuenta;
        const char* importe;
        std::vector<std::pair<std::string, std::string>> esperado;   // account, amount (debit "+", credit "-")
    };
    // When the shares add up to 100 percent the last row takes the remainder: 100.01 in halves
    // gives 50.00 and 50.01. 6511 hands on 30 percent twice, so 30.00 and 30.00, and no row
    // receives the other 40.01. For 1211 the second level takes 40 percent of the 100.00 on 1311,
    // as a credit.
    const Caso casos[] = {
        {"6311", "100.01", {{"9411", "+50.00"}, {"9412", "+50.01"}}},
        {"6511", "100.01", {{"9511", "+30.00"}, {"9512", "+30.00"}}},
        {"6611", "100.00", {{"9611", "+33.33"}, {"9612", "+33.33"}, {"9613", "+33.34"}}},
        {"6011", "100.01", {{"9111", "+100.01"}, {"7911", "-100.01"}}},
        {"1211", "100.00", {{"1311", "+100.00"}, {"1411", "-40.00"}}},
    };
    int numero = 1;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cuenta);
        // Each case gets a voucher of its own, so ORDEN starts at 1 again and the query below
        // finds only its lines.
        p->cabecera.Numero = db::text::padLeft(std::to_string(numero++), 6, '0');
        grilla.filas.clear();
        auto e = linea(c.cuenta, c.importe, "0");
        ASSERT_TRUE(vouchers::ComandoNuevaLinea(*p, e));
        const auto ls = lineas(" WHERE TipoNumero = ? ORDER BY ORDEN", {Value(p->cabecera.tipoNumero())});
        ASSERT_EQ(ls.size(), c.esperado.size() + 1);
        for (std::size_t i = 0; i < c.esperado.size(); ++i) {
            const auto& l = ls[i + 1];
            EXPECT_EQ(l.Cuenta, c.esperado[i].first);
            // The first character is the sign that picks the column; the amount starts after it.
            const Currency monto = pesos(c.esperado[i].second.c_str() + 1);
            if (c.esperado[i].second[0] == '+') EXPECT_EQ(l.Debe, monto) << l.Cuenta;
            else EXPECT_EQ(l.Haber, monto) << l.Cuenta;
            EXPECT_EQ(l.Chain, ls[0].Registro);
            // The entered line has ORDEN 1, so the first automatic line, at i = 0, has 2.
            EXPECT_EQ(l.ORDEN, static_cast<std::int32_t>(i) + 2);
        }
        EXPECT_EQ(grilla.filas.size(), ls.size());
    }
    // A class-6 line without cost centre also posts its class-9 destinations by cost centre.
    const plugins::ClaveSaldos clave(7);
    // The entered line's account, 6311, stands in the key where the cost centre goes, and the cell
    // holds the share of 9412 with the odd cent.
    EXPECT_EQ(s.BaseEmpresa.scalar("SELECT Febrero_Debe FROM Sa2024 WHERE Busqueda = ?",
                                   {Value(clave.busqueda("9412", "", "6311"))})
                  ->toCurrency(),
              pesos("50.01"));
    EXPECT_EQ(saldos(), repostear());
}

// A line split over destination rows is split in both currencies: its automatic lines net to
// zero in MN and in ME, and the balances hold what the journal holds.
TEST_F(Posting, DestinationSplitNetsInBothCurrencies) {
    // Three debits that add up to 100 percent and one credit of 100 percent, so the automatic
    // lines must cancel out whatever the rounding does.
    cuenta({"6711"});
    destino("6711", "9611", 33.33, 0);
    destino("6711", "9612", 33.33, 0);
    destino("6711", "9613", 33.34, 0);
    destino("6711", "7911", 0, 100);
    struct Caso {
        const char* moneda;
        double cambio;
        const char* importe;
    };
    // 100.01 at 3.335: the shares 33.33 / 33.33 / 33.35 converted one by one give 333.54 against
    // the line's 333.53.
    const Caso casos[] = {{"E", 3.335, "100.01"}, {"N", 3.5, "100.01"}, {"E", 3.7123, "0.07"}, {"N", 3.3, "1.00"}};
    int numero = 1;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.moneda) + " " + c.importe);
        p->cabecera.Numero = db::text::padLeft(std::to_string(numero++), 6, '0');
        auto e = linea("6711", c.importe, "0", c.moneda, c.cambio);
        ASSERT_TRUE(vouchers::ComandoNuevaLinea(*p, e)) << msgs.texts().back();
        const auto ls = lineas(" WHERE TipoNumero = ? ORDER BY ORDEN", {Value(p->cabecera.tipoNumero())});
        // The entered line and its four destination rows.
        ASSERT_EQ(ls.size(), 5u);
        Currency debeMN, haberMN, debeME, haberME;
        // Starts at 1 to leave out the entered line, which the sums are compared with afterwards.
        for (std::size_t i = 1; i < ls.size(); ++i) {
            debeMN += ls[i].DebeMN;
            haberMN += ls[i].HaberMN;
            debeME += ls[i].DebeME;
            haberME += ls[i].HaberME;
        }
        EXPECT_EQ(debeMN, haberMN);
        EXPECT_EQ(debeME, haberME);
        // Equal sums alone could both be off by a cent, so they are also held against the line.
        // For 0.07 at 3.7123 the line is 0.26 in MN, while its shares 0.02, 0.02 and 0.03
        // converted one by one give 0.07 + 0.07 + 0.11 = 0.25.
        EXPECT_EQ(debeMN, ls[0].DebeMN);
        EXPECT_EQ(debeME, ls[0].DebeME);
    }
    // What was posted is what the journal holds: posting every line again gives the same balances.
    EXPECT_EQ(saldos(), repostear());
    // Deleting the line takes back exactly what was posted.
    const auto cabeza = lineas(" WHERE TipoNumero = '011000001' ORDER BY ORDEN").front();
    // The loop left the header on voucher 000004; the line to delete belongs to the first one.
    p->cabecera.Numero = "000001";
    p->EliminarLineaAsiento(cabeza.Registro, false);
    // Read into a variable first, because repostear empties the balance tables and fills them
    // again.
    const auto antes = saldos();
    EXPECT_EQ(antes, repostear());
}

// The voucher's operation date lies in the processing period (03: February); the document's own
// date may lie before or after it.
TEST_F(Posting, OperationDateOutsideThePeriodIsRefused) {
    struct Caso {
        int mesOperacion, diaOperacion, mesDocumento;
        bool aceptada;
    };
    // 2024 is a leap year, so 29 February is the last day accepted. The two refused cases carry a
    // document date in February, which shows that only the operation date decides.
    const Caso casos[] = {{2, 29, 3, true}, {1, 31, 2, false}, {3, 1, 2, false}, {2, 1, 1, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.diaOperacion) + "/" + std::to_string(c.mesOperacion) + " doc " +
                     std::to_string(c.mesDocumento));
        // Messages of earlier cases go, so that the count below covers this case alone.
        msgs.clear();
        const auto antes = lineas().size();
        p->cabecera.Fecha = *db::Date::make(2024, c.mesOperacion, c.diaOperacion);
        auto e = linea("1041", "10.00", "0");
        e.FechaDocumento = *db::Date::make(2024, c.mesDocumento, 10);
        EXPECT_EQ(vouchers::ComandoNuevaLinea(*p, e), c.aceptada);
        // Account 1041 has no destination rows, so an accepted entry adds exactly one line.
        EXPECT_EQ(lineas().size(), antes + (c.aceptada ? 1 : 0));
        if (!c.aceptada) {
            ASSERT_EQ(msgs.texts().size(), 1u);
            EXPECT_NE(msgs.texts()[0].find("no pertenece al periodo 03"), std::string::npos) << msgs.texts()[0];
        }
    }
}

// 1511 generates 1611, which generates 1511 again. The command has to fail as a whole: the entered
// line, the balances, the period stamp and the grid all stay as they were.
TEST_F(Posting, CycleStopsWithAMessageAndWritesNothing) {
    const auto antesSaldos = saldos();
    const auto antesEstampa = estampa();
    auto e = linea("1511", "10.00", "0");
    EXPECT_FALSE(vouchers::ComandoNuevaLinea(*p, e));
    ASSERT_FALSE(msgs.texts().empty());
    EXPECT_NE(msgs.texts().back().find("ciclo"), std::string::npos);
    EXPECT_TRUE(lineas().empty());
    EXPECT_EQ(saldos(), antesSaldos);
    EXPECT_EQ(estampa(), antesEstampa);
    EXPECT_TRUE(grilla.filas.empty());
}

// Each command is tried against a line that exists, so a refusal cannot come from having nothing
// to work on.
TEST_F(Posting, LockedMonthAndMissingRightRefuseEveryWrite) {
    auto e = linea("1041", "10.00", "0");
    ASSERT_TRUE(vouchers::ComandoNuevaLinea(*p, e));
    const auto registro = lineas().front().Registro;
    const auto antes = lineas().size();
    const auto est = estampa();
    // From here on the month alone blocks the writes, as the user still has the rights given in
    // SetUp.
    s.MesBloqueado = 1;
    auto n = linea("1041", "5.00", "0");
    EXPECT_FALSE(vouchers::ComandoNuevaLinea(*p, n));
    EXPECT_FALSE(vouchers::ComandoEliminarSeleccion(*p, {registro}));
    EXPECT_FALSE(vouchers::ComandoModificacionGrupal(*p, {registro}, vouchers::ValoresGrupales{}));
    EXPECT_FALSE(vouchers::ComandoInsertarVoucher(*p, "011000001"));
    EXPECT_EQ(msgs.texts().back(), app::TextoMensajeEstandar(7));
    // The month is open again, so the refused deletion below can only come from the right taken
    // away next.
    s.MesBloqueado = 0;
    s.DerechosUsuario[4][3] = 0;
    EXPECT_FALSE(vouchers::ComandoEliminarLinea(*p, registro));
    EXPECT_EQ(lineas().size(), antes);
    EXPECT_EQ(estampa(), est);
}

// A second station holds the write lock; the user answers No to the retry question.
TEST_F(Posting, LockHeldElsewhereAnsweredNoChangesNothing) {
    // A first line goes through before the lock, so there are rows, balances and a stamp that a
    // half-done second command could spoil.
    auto e = linea("6011", "10.00", "0");
    ASSERT_TRUE(vouchers::ComandoNuevaLinea(*p, e));
    const auto antesLineas = lineas().size();
    const auto antesSaldos = saldos();
    const auto antesEstampa = estampa();
    // The voucher's header table is counted as well, since a failed command must not leave a row
    // there either.
    const auto antesMTr = s.BaseEmpresa.scalar("SELECT COUNT(*) FROM MTr032024")->toInt();
    auto otra = db::Database::open(s.BaseEmpresa.path(), s.ClaveBase);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without writing anything.
    otra.executeScript("BEGIN IMMEDIATE");
    // One answer is enough: No ends the retries, and the command returns false.
    msgs.answer(ui::Answer::No);
    auto n = linea("6011", "20.00", "0");
    n.Detalle = "otra";
    EXPECT_FALSE(vouchers::ComandoNuevaLinea(*p, n));
    // Released before the checks, which then read what the failed command left behind.
    otra.executeScript("ROLLBACK");
    ASSERT_FALSE(msgs.boxes().empty());
    EXPECT_NE(msgs.boxes().back().text.find("¿Desea reintentar?"), std::string::npos);
    EXPECT_EQ(lineas().size(), antesLineas);
    EXPECT_EQ(saldos(), antesSaldos);
    EXPECT_EQ(estampa(), antesEstampa);
    EXPECT_EQ(s.BaseEmpresa.scalar("SELECT COUNT(*) FROM MTr032024")->toInt(), antesMTr);
    EXPECT_EQ(grilla.filas.size(), antesLineas);
    // The same command goes through once the lock is gone.
    EXPECT_TRUE(vouchers::ComandoNuevaLinea(*p, n));
}

// The stamp holds one character per period, and posting sets the character of the current period
// to 0. Period 03 turns 1111... into 1101..., and then period 01 turns that into 0101...; the
// other positions keep their value.
TEST_F(Posting, StampMarksOnePeriod) {
    s.BaseEmpresa.execute("UPDATE Gr SET Nombre = '11110000000000' WHERE PrefijoCodigo = 'VR999999'");
    auto e = linea("1041", "10.00", "0");
    ASSERT_TRUE(vouchers::ComandoNuevaLinea(*p, e));
    EXPECT_EQ(estampa(), "11010000000000");
    // The period is taken from the session at each call, so changing it here is enough to move the
    // position.
    s.MesProceso = "01";
    p->EstampaPeriodos();
    EXPECT_EQ(estampa(), "01010000000000");
    // A stamp shorter than 14 characters is not patched but replaced by 14 zeros: the three ones
    // are lost, although only period 14 is being stamped.
    s.BaseEmpresa.execute("UPDATE Gr SET Nombre = '111' WHERE PrefijoCodigo = 'VR999999'");
    s.MesProceso = "14";
    p->EstampaPeriodos();
    EXPECT_EQ(estampa(), "00000000000000");
}

TEST_F(Posting, EncuadreSumsPositiveAmounts) {
    auto a = linea("1041", "1500.00", "0");
    auto b = linea("4212", "0", "1499.99");
    ASSERT_TRUE(vouchers::ComandoNuevaLinea(*p, a));
    ASSERT_TRUE(vouchers::ComandoNuevaLinea(*p, b));
    // Written straight into the journal to get a negative amount there. It must be left out of the
    // sum, or the debit would be 1495.00.
    s.BaseEmpresa.execute("INSERT INTO Tr032024 (Tipo, Numero, TipoNumero, Cuenta, DebeMN) "
                          "VALUES ('011', '000001', '011000001', '1041', ?)",
                          {Value(pesos("-5.00"))});
    const auto& sm = p->Encuadre("011000001");
    EXPECT_EQ(sm[0][0], pesos("1500.00"));
    EXPECT_EQ(sm[1][0], pesos("1499.99"));
    EXPECT_EQ(sm[2][0], pesos("0.01"));
    // A voucher without lines gives zero sums.
    EXPECT_EQ(p->Encuadre("011000077")[0][0], Currency());
}

// Changing only the budget flag takes back the budget amount as it was posted.
TEST_F(Posting, BudgetFlagChangeTakesBackWhatWasPosted) {
    // The fixture's chart has no budget codes, so the account is linked to one and the budget rows
    // are added here before the first line is posted.
    s.BaseEmpresa.execute("UPDATE Pl2024 SET Egreso_Presupuesto = '0101' WHERE Cuenta = '6211'");
    s.BaseEmpresa.execute("INSERT INTO Pr2024 (Presupuesto, Longitud) VALUES ('01      ', 2), ('0101    ', 4)");
    // Adds up every currency column of the budget row, so the test need not know which column a
    // posting goes to. Without a row the total is zero.
    auto presupuesto = [&] {
        const auto def = s.BaseEmpresa.tableDef("Pr2024");
        auto st = s.BaseEmpresa.prepare("SELECT * FROM Pr2024 WHERE Presupuesto = '0101'");
        Currency total;
        if (st.step())
            for (int i = 0; i < st.columnCount(); ++i)
                if (def.fields[static_cast<std::size_t>(i)].type == db::FieldType::Currency) total += st.columnCurrency(i);
        return total;
    };
    auto e = linea("6211", "100.00", "0");
    e.CentroCosto = "9411";
    ASSERT_TRUE(vouchers::ComandoNuevaLinea(*p, e));
    // Shows that something was posted; without this check the zero at the end would prove nothing.
    EXPECT_NE(presupuesto(), Currency());
    const auto l = lineas().front();
    auto m = vouchers::EntradaDesde(l);
    // The only field changed. The amount stays at 100.00, so the budget total can return to zero
    // only if the earlier posting is taken back and not posted again.
    m.NPresupuesto = 1;
    ASSERT_TRUE(vouchers::ComandoModificarLinea(*p, l.Registro, m));
    EXPECT_EQ(presupuesto(), Currency());
    // The cost centre survives the change, as EntradaDesde carries it over from the stored line.
    EXPECT_EQ(lineas().front().Centro_de_Costo, "9411");
}
