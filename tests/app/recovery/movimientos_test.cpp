// The writers that leave a month's balances for a recovery, and the document rows' first and
// latest movements, on the posted company-year: the voucher copy and the re-indexer stamp the
// month they write "0" (so the check a report makes first asks for the recovery); two months'
// lines that tie on the latest movement but for their period give the row the later period's,
// whatever the order of posting and of recovering; a
// recovery of one period with many empty rows keeps rows spelt otherwise than their lines; the
// re-indexer's journal pass leaves no document row naming a line it deleted or changed; and
// two unbalanced vouchers whose numbers differ by a blank in front are named apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ZQ0CIERE/Cierre.h"
#include "ZQ0IMEX/CopiaVouchers.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "ZQ0INDEX/Reindexado.h"
#include "common/ControlErrores.h"
#include "diferencia_del_mes.h"
#include "db/text.h"
#include "escritos_de_mayo.h"
#include "fixtures/empresa_contable.h"
#include "fixtures/recuperacion_completa.h"
#include "plugins/closing/ZQ0CIERE/contexto_cierre.h"
#include "recovery/Recuperacion.h"
#include "session/ParametrosSesion.h"

namespace vorlan::test {
namespace {

class MarcaYMovimientos : public EmpresaContable {
protected:
    void periodo(const std::string& mes) {
        s.MesProceso = mes;
        shell::InitTableNames(s);
    }
    std::string marca() {
        const auto v = s.BaseEmpresa.scalar("SELECT Nombre FROM Gr WHERE PrefijoCodigo = 'VR999999'");
        return v && !v->isNull() ? v->toText() : std::string();
    }
    // A recovery of `mes` alone or of every period up to it; the session comes back to 05.
    void recuperar(const std::string& mes, bool todo) {
        periodo(mes);
        recovery::Avance callado;
        const auto r = recovery::RecuperacionSaldos(s, callado).Ejecutar({todo, false});
        periodo("05");
        ASSERT_TRUE(r.completo) << r.error;
    }
    // The voucher of May with the greatest national debit on accounts below class 6 (the ones the
    // check a report makes first adds): more than the one unit the check lets pass.
    std::string voucherDeMayo() {
        const auto v = s.BaseEmpresa.scalar("SELECT TipoNumero FROM Tr052024 WHERE substr(Cuenta, 1, 1) < '6' GROUP BY "
                                            "TipoNumero ORDER BY SUM(DebeMN) DESC, TipoNumero LIMIT 1");
        EXPECT_TRUE(v && !v->isNull());
        return v && !v->isNull() ? v->toText() : std::string();
    }
    // The check each report of May makes first: 0, or the first period it finds unverified.
    int verificacion() { return plugins::Archivodb().IsOkVerificandoSaldosAnual(s.BaseEmpresa, 5, "2024"); }
    // The copy's source: a second file of the year whose voucher `clave` of May is numbered `nuevo`.
    db::Database origen(const std::string& clave, const std::string& nuevo) {
        const auto archivo = tmp.path() / ("origen" + nuevo + ".db");
        std::filesystem::copy_file(s.BaseEmpresa.path(), archivo);
        auto o = db::Database::open(archivo, s.ClaveBase);
        o.execute("UPDATE Tr052024 SET Numero = ?1, TipoNumero = ?2 WHERE TipoNumero = ?3",
                  {db::Value(nuevo.substr(3)), db::Value(nuevo), db::Value(clave)});
        return o;
    }
    plugins::imex::Contexto copia(db::Database& o) { return CopiaDeMayo(s, o); }
    // The customer's invoice F009-00999042 of 05/02/2024: sold in March by 006-000077 (1212 D 50.00),
    // 20.00 of it paid in May by the voucher `numero`, whose line cites F777-00000777.
    void ventaDeMarzo(contable::Asentador& a) {
        a.periodo("03");
        a.dia(5);
        ASSERT_TRUE(a.voucher("006", "000077", {a.documento("1212", "50.00", "0", contable::kCliente, "01", "F009", "00999042"),
                                                 a.linea("70121", "0", "50.00")}));
    }
    void pagoDeMayo(contable::Asentador& a, const std::string& numero) {
        const auto factura = *db::Date::make(2024, 2, 5);
        a.periodo("05");
        a.dia(8);
        auto pago = a.documento("1212", "0", "20.00", contable::kCliente, "01", "F009", "00999042");
        pago.FechaDocumento = factura;
        pago.Cambio = a.tasa(factura);
        pago.CodigoReferencia = "01";
        pago.SerieReferencia = "F777";
        pago.NumeroReferencia = "00000777";
        pago.FechaReferencia = factura;
        ASSERT_TRUE(a.voucher("006", numero, {pago, a.linea("101", "20.00", "0")}));
    }
};

// Both copies of another file of the company: the chosen vouchers and every table. May's journal
// then holds a voucher its balances lack: the check a report makes first finds May unverified
// until a full recovery.
TEST_F(MarcaYMovimientos, TheVoucherCopyStampsTheMonthItWritesSoTheReportAsksForARecovery) {
    app::ReintentoPorBloqueo::ceder = [] {};
    struct Caso {
        const char* nombre;
        const char* nuevo;
        bool todo;
    };
    for (const Caso& caso : {Caso{"the chosen vouchers", "006000099", false}, Caso{"every table", "006000098", true}}) {
        SCOPED_TRACE(caso.nombre);
        ASSERT_NO_FATAL_FAILURE(recuperar("05", true));
        ASSERT_EQ(marca(), "11111000000000");
        ASSERT_EQ(verificacion(), 0);
        auto o = origen(voucherDeMayo(), caso.nuevo);
        const auto c = copia(o);
        const auto r = caso.todo ? plugins::imex::CopiarTodo(c) : plugins::imex::ImportarVouchers(c, {caso.nuevo});
        ASSERT_GT(r.lineas, 0);
        EXPECT_EQ(marca(), "11112000000000");
        // A voucher posted in April through the line command keeps the mark: the copied lines
        // still wait for their recovery.
        contable::Asentador a(s);
        a.periodo("05");
        a.dia(9);
        ASSERT_TRUE(a.voucher("006", caso.todo ? "000555" : "000556", {a.linea("1041", "10.00", "0"), a.linea("4699", "0", "10.00")}));
        periodo("05");
        EXPECT_EQ(marca(), "11112000000000");
        EXPECT_EQ(verificacion(), 5);
        EXPECT_EQ(marca(), "11112000000000");   // a check that fails stores nothing
        // The exchange difference of April and the closing refuse, naming April, and change nothing.
        const std::string pideRecuperacion = "El sistema requiere se haga una Recuperación de Saldos, previo al Reporte. "
                                             "Periodo Abril.";
        EXPECT_EQ(DiferenciaDelMes(s, "05").rfind(pideRecuperacion, 0), 0u) << DiferenciaDelMes(s, "05");
        periodo("14");
        const auto cierre = plugins::GenerarAsientosCierre(ContextoCierreDe(s));
        periodo("05");
        EXPECT_FALSE(cierre.completo);
        EXPECT_EQ(cierre.error.rfind(pideRecuperacion, 0), 0u) << cierre.error;
        EXPECT_EQ(marca(), "11112000000000");
        EXPECT_NE(CambiosDeUnaRecuperacionCompleta(s), "");
        EXPECT_EQ(marca(), "11111000000000");
        EXPECT_EQ(verificacion(), 0);
    }
}

// The recovery of the month a writer that does not post left for a recovery, asked for that month
// alone: the document rows' quantity, value and first and latest movement come from every
// period's lines, so the run recovers every period, says so, and leaves every column of every row
// as a full recovery builds it. A copied voucher whose document line is its document's only
// movement, with a quantity and a value; and a payment's line whose account a tool emptied,
// deleted by the re-indexer's journal pass.
TEST_F(MarcaYMovimientos, TheRecoveryOfAMonthLeftForItRebuildsEveryColumnOfItsRows) {
    app::ReintentoPorBloqueo::ceder = [] {};
    auto& b = s.BaseEmpresa;
    const auto recuperarMayo = [&] {
        periodo("05");
        recovery::Avance callado;
        const auto r = recovery::RecuperacionSaldos(s, callado).Ejecutar({false, false});
        ASSERT_TRUE(r.completo) << r.error;
        EXPECT_EQ(r.todoEnLugarDe, "Abril");
        EXPECT_NE(recovery::MensajeTodoElEjercicio(r).find("Abril"), std::string::npos);
        EXPECT_EQ(marca(), "11111000000000");
        EXPECT_EQ(verificacion(), 0);
        EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s), "");
    };
    {
        SCOPED_TRACE("a copied document's only movement");
        ASSERT_NO_FATAL_FAILURE(recuperar("05", true));
        const auto v = b.scalar("SELECT TipoNumero FROM Tr052024 WHERE trim(Cuenta) IN ('1212', '4212') AND "
                                "trim(COALESCE(Numero_Documento, '')) <> '' ORDER BY TipoNumero LIMIT 1");
        ASSERT_TRUE(v && !v->isNull());
        auto o = origen(v->toText(), "006000097");
        ASSERT_GT(o.execute("UPDATE Tr052024 SET Cantidad = 5, Valor = 222200, Numero_Documento = '00000088' WHERE "
                            "TipoNumero = '006000097' AND trim(Cuenta) IN ('1212', '4212')"),
                  0);
        ASSERT_GT(plugins::imex::ImportarVouchers(copia(o), {"006000097"}).lineas, 0);
        ASSERT_EQ(marca(), "11112000000000");
        ASSERT_NO_FATAL_FAILURE(recuperarMayo());
    }
    {
        SCOPED_TRACE("a payment's line without its account deleted by the re-indexer");
        contable::Asentador a(s);
        ASSERT_NO_FATAL_FAILURE(ventaDeMarzo(a));
        ASSERT_NO_FATAL_FAILURE(pagoDeMayo(a, "000078"));
        ASSERT_TRUE(msgs.texts().empty()) << msgs.texts().front();
        ASSERT_NO_FATAL_FAILURE(recuperar("05", true));
        ASSERT_EQ(b.execute("UPDATE Tr052024 SET Cuenta = '' WHERE TipoNumero = '006000078' AND trim(Cuenta) = '1212'"), 1);
        const auto r = plugins::indexado::Reordenar(b, s.BaseSistemaLocal, 12, "Tr052024",
                                                    plugins::indexado::ContextoDe(shell::ParametrosSesion(s, nullptr)));
        ASSERT_TRUE(r.ok) << r.error;
        ASSERT_EQ(marca(), "11112000000000");
        ASSERT_NO_FATAL_FAILURE(recuperarMayo());
    }
    // A month a line command changed is recovered alone, as ever.
    contable::Asentador a(s);
    a.periodo("05");
    a.dia(9);
    ASSERT_TRUE(a.voucher("006", "000557", {a.linea("1041", "10.00", "0"), a.linea("4699", "0", "10.00")}));
    periodo("05");
    ASSERT_EQ(marca(), "11110000000000");
    recovery::Avance callado;
    const auto r = recovery::RecuperacionSaldos(s, callado).Ejecutar({false, false});
    ASSERT_TRUE(r.completo) << r.error;
    EXPECT_EQ(r.todoEnLugarDe, "");
    EXPECT_EQ(recovery::MensajeTodoElEjercicio(r), "");
    EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s), "");
}

// The month a copied voucher left for a recovery, asked for alone with its destination lines
// regenerated: the run recovers every period, and only the month asked has its destination lines
// made again; February's generated lines stay as they are, each under its own record number.
TEST_F(MarcaYMovimientos, AMonthLeftForARecoveryAskedAloneRegeneratesTheDestinationLinesOfThatMonthAlone) {
    app::ReintentoPorBloqueo::ceder = [] {};
    auto& b = s.BaseEmpresa;
    const auto generadas = [&](const char* tr) {
        return b.scalar(std::string("SELECT group_concat(Registro) FROM (SELECT Registro FROM ") + tr +
                        " WHERE COALESCE(Chain, 0) <> 0 ORDER BY Registro)")
            ->toText();
    };
    ASSERT_NO_FATAL_FAILURE(recuperar("05", true));
    const std::string febrero = generadas("Tr032024"), abril = generadas("Tr052024");
    ASSERT_FALSE(febrero.empty());
    ASSERT_FALSE(abril.empty());
    auto o = origen(voucherDeMayo(), "006000098");
    ASSERT_GT(plugins::imex::ImportarVouchers(copia(o), {"006000098"}).lineas, 0);
    ASSERT_EQ(marca(), "11112000000000");
    periodo("05");
    recovery::Avance callado;
    const auto r = recovery::RecuperacionSaldos(s, callado).Ejecutar({false, true});
    ASSERT_TRUE(r.completo) << r.error;
    EXPECT_EQ(r.todoEnLugarDe, "Abril");
    EXPECT_EQ(marca(), "11111000000000");
    EXPECT_EQ(generadas("Tr032024"), febrero);
    EXPECT_NE(generadas("Tr052024"), abril);
}

// A file written before the document rows kept the period of their latest movement: the sale of
// March (006-000077, line 1) and the payment of May under the same voucher number and line, of the
// same document and date, citing F777-00000777; the rows' period is missing (NULL, as the column
// is when it is added to a file of before), empty, blanks, or the rows lack the column. The
// recovery of March alone gives the tie to May, as a full recovery does, and keeps the payment's
// reference; so do the recoveries of period 04 alone, which none of the document's lines reaches,
// and of period 07 alone, which has no journal table.
TEST_F(MarcaYMovimientos, ARecoveryOfOnePeriodOnAFileWithoutTheLatestMovementsPeriodKeepsTheLaterTie) {
    app::ReintentoPorBloqueo::ceder = [] {};
    auto& b = s.BaseEmpresa;
    contable::Asentador a(s);
    ASSERT_NO_FATAL_FAILURE(ventaDeMarzo(a));
    ASSERT_NO_FATAL_FAILURE(pagoDeMayo(a, "000077"));
    ASSERT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    ASSERT_NO_FATAL_FAILURE(recuperar("05", true));
    const std::string referencia = "SELECT trim(COALESCE(Serie_Referencia, '')) FROM SN2024 WHERE trim(Numero) = '00999042'";
    const std::string periodo = "SELECT COALESCE(MesUltimo, '?') FROM SN2024 WHERE trim(Numero) = '00999042'";
    ASSERT_EQ(b.scalar(referencia)->toText(), "F777");
    // The column dropped goes last: the full recovery that checks each case makes it again.
    const char* formas[] = {"NULL", "''", "'  '", nullptr};
    for (const char* mes : {"03", "04", "07"})
        for (const char* forma : formas) {
            SCOPED_TRACE(std::string("March and May's rows with the period ") + (forma ? forma : "missing") + ", " + mes +
                         " recovered alone");
            for (const char* t : {"SN2024", "SE2024"})
                b.execute(forma ? std::string("UPDATE ") + t + " SET MesUltimo = " + forma
                                : std::string("ALTER TABLE ") + t + " DROP COLUMN MesUltimo");
            ASSERT_NO_FATAL_FAILURE(recuperar(mes, false));
            EXPECT_EQ(b.scalar(referencia)->toText(), "F777");
            EXPECT_EQ(b.scalar(periodo)->toText(), "05");
            EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s), "");
        }
}

// The journal pass of the re-indexer. An incomplete line deleted: its national amount leaves the
// journal, not the balances, and the check a report makes first finds May unverified. A national
// line re-rated: 370.00 posted at 3.70 (100.00 in foreign currency), the rate table then 3.80,
// the line is 97.37 in foreign currency; the national sums agree, the foreign ones do not, and
// the check finds May unverified.
TEST_F(MarcaYMovimientos, TheReindexOfAMonthsJournalStampsTheMonthForARecovery) {
    app::ReintentoPorBloqueo::ceder = [] {};
    auto& b = s.BaseEmpresa;
    const auto reindexar = [&](const std::string& mes = "05") {
        const auto r = plugins::indexado::Reordenar(b, s.BaseSistemaLocal, 12, "Tr" + mes + "2024",
                                                    {"2024", mes, s.NivelesCuenta.LongitudCuenta});
        ASSERT_TRUE(r.ok) << r.error;
    };
    {
        // A month whose balances are right and whose lines need no repair (April: no line without
        // its currency, no 8-series line, every rate the table's): the pass deletes and re-rates
        // nothing and asks for no recovery.
        SCOPED_TRACE("nothing to repair");
        ASSERT_NO_FATAL_FAILURE(recuperar("05", true));
        ASSERT_NO_FATAL_FAILURE(reindexar("04"));
        EXPECT_EQ(marca(), "11111000000000");
        EXPECT_EQ(verificacion(), 0);
        EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s), "");
    }
    {
        SCOPED_TRACE("an incomplete line deleted");
        ASSERT_NO_FATAL_FAILURE(recuperar("05", true));
        ASSERT_EQ(verificacion(), 0);
        ASSERT_EQ(b.execute("UPDATE Tr052024 SET Moneda = '' WHERE Registro = (SELECT Registro FROM Tr052024 WHERE "
                            "TipoNumero = ?1 AND substr(Cuenta, 1, 1) < '6' ORDER BY DebeMN DESC LIMIT 1)",
                            {db::Value(voucherDeMayo())}),
                  1);
        ASSERT_NO_FATAL_FAILURE(reindexar());
        EXPECT_EQ(marca(), "11112000000000");
        EXPECT_EQ(verificacion(), 5);
        EXPECT_NE(CambiosDeUnaRecuperacionCompleta(s), "");   // the balances still held the line
        EXPECT_EQ(marca(), "11111000000000");
        EXPECT_EQ(verificacion(), 0);
    }
    {
        SCOPED_TRACE("a national line re-rated");
        contable::Asentador a(s);
        a.periodo("05");
        a.dia(22);
        const auto fecha = *db::Date::make(2024, 4, 22);
        const auto tasa = [&](double t) {
            b.execute("DELETE FROM Ca WHERE Fecha = ?1", {db::Value(fecha)});
            b.execute("INSERT INTO Ca (Fecha, Compra, Venta) VALUES (?1, ?2, ?2)", {db::Value(fecha), db::Value(t)});
        };
        tasa(3.70);
        ASSERT_TRUE(a.voucher("006", "000088", {a.linea("1041", "370.00", "0"), a.linea("4699", "0", "370.00")}));
        ASSERT_TRUE(msgs.texts().empty()) << msgs.texts().front();
        const std::string me = "SELECT DebeME FROM Tr052024 WHERE TipoNumero = '006000088' AND trim(Cuenta) = '1041'";
        ASSERT_EQ(b.scalar(me)->toCurrency(), *db::Currency::parse("100.00"));
        ASSERT_NO_FATAL_FAILURE(recuperar("05", true));
        ASSERT_EQ(marca(), "11111000000000");
        tasa(3.80);
        ASSERT_NO_FATAL_FAILURE(reindexar());
        EXPECT_EQ(b.scalar(me)->toCurrency(), *db::Currency::parse("97.37"));
        EXPECT_EQ(marca(), "11112000000000");
        // The check a report makes first refuses May until the recovery.
        EXPECT_EQ(verificacion(), 5);
        EXPECT_EQ(marca(), "11112000000000");
        EXPECT_NE(CambiosDeUnaRecuperacionCompleta(s), "");   // the foreign balances held 100.00
        EXPECT_EQ(marca(), "11111000000000");
    }
}

// Period 03 and period 05 each hold 006-000077, whose first line moves the customer's invoice
// F009-00999042 of 05/02/2024: a sale in March, a payment citing F777-00000777 in May. The two
// lines tie on the document date, the voucher and the line: the later period's is the latest.
// Posted in either order, then after a recovery of either month alone, every column of every row
// is what a full recovery builds.
class UltimoMovimiento : public MarcaYMovimientos, public ::testing::WithParamInterface<bool> {};

TEST_P(UltimoMovimiento, TwoMonthsLinesThatTieGiveTheLaterPeriodsWhateverTheOrder) {
    const bool marzoPrimero = GetParam();
    contable::Asentador a(s);
    const auto marzo = [&] { ventaDeMarzo(a); };
    const auto mayo = [&] { pagoDeMayo(a, "000077"); };
    if (marzoPrimero) {
        ASSERT_NO_FATAL_FAILURE(marzo());
        ASSERT_NO_FATAL_FAILURE(mayo());
    } else {
        ASSERT_NO_FATAL_FAILURE(mayo());
        ASSERT_NO_FATAL_FAILURE(marzo());
    }
    ASSERT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    periodo("05");
    const std::string referencia = "SELECT Numero_Referencia FROM SN2024 WHERE trim(Numero) = '00999042'";
    {
        SCOPED_TRACE("as posted");
        EXPECT_EQ(s.BaseEmpresa.scalar(referencia)->toText(), "00000777");
        EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s), "");
    }
    for (const char* mes : {"03", "05"}) {
        SCOPED_TRACE(std::string("after a recovery of ") + mes + " alone");
        ASSERT_NO_FATAL_FAILURE(recuperar(mes, false));
        EXPECT_EQ(s.BaseEmpresa.scalar(referencia)->toText(), "00000777");
        EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s), "");
    }
}

INSTANTIATE_TEST_SUITE_P(EitherMonthFirst, UltimoMovimiento, ::testing::Bool());

// The re-indexer's journal pass of May, then a recovery of May alone, as the stamp asks: every
// column of every row is what a full recovery builds. The customer's invoice F009-00999042 sold in
// March (006-000077) and paid in May (006-000078, citing F777-00000777): the payment's line, left
// without its currency, is deleted, and the document rows name the March sale again as their
// latest movement. And the pass as it is, without a line deleted: the 8-series lines lose their
// rate, so their foreign amounts no longer reach the foreign document rows, whose latest
// movement is then an April line.
TEST_F(MarcaYMovimientos, TheReindexOfAMonthsJournalLeavesNoDocumentRowNamingALineItChanged) {
    app::ReintentoPorBloqueo::ceder = [] {};
    auto& b = s.BaseEmpresa;
    const auto reindexar = [&] {
        const auto r = plugins::indexado::Reordenar(b, s.BaseSistemaLocal, 12, "Tr052024",
                                                    plugins::indexado::ContextoDe(shell::ParametrosSesion(s, nullptr)));
        ASSERT_TRUE(r.ok) << r.error;
    };
    const std::string ultimo = "SELECT TipoNumero, MesUltimo, trim(coalesce(Numero_Referencia, '')) FROM ";
    const auto movimiento = [&](const std::string& tabla, const std::string& donde) {
        auto st = b.prepare(ultimo + tabla + " WHERE " + donde);
        std::string r;
        while (st.step())
            r += (r.empty() ? "" : "; ") + st.columnText(0) + " " + st.columnText(1) + " " + st.columnText(2);
        return r;
    };
    const std::string proveedor = "trim(Cuenta) = '4212' AND trim(Auxiliar) = '20100000009' AND trim(Numero) = '00000102'";
    {
        SCOPED_TRACE("the pass as it is");
        ASSERT_NO_FATAL_FAILURE(recuperar("05", true));
        ASSERT_EQ(movimiento("SE2024", proveedor).substr(0, 9), "800000002");
        ASSERT_NO_FATAL_FAILURE(reindexar());
        ASSERT_EQ(marca(), "11112000000000");
        ASSERT_NO_FATAL_FAILURE(recuperar("05", false));
        EXPECT_EQ(marca(), "11111000000000");
        EXPECT_EQ(movimiento("SE2024", proveedor).substr(0, 12), "012000001 04");
        EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s), "");
    }
    {
        SCOPED_TRACE("a line of the payment deleted");
        contable::Asentador a(s);
        ASSERT_NO_FATAL_FAILURE(ventaDeMarzo(a));
        ASSERT_NO_FATAL_FAILURE(pagoDeMayo(a, "000078"));
        ASSERT_TRUE(msgs.texts().empty()) << msgs.texts().front();
        periodo("05");
        ASSERT_NO_FATAL_FAILURE(recuperar("05", true));
        const std::string factura9 = "trim(Numero) = '00999042'";
        ASSERT_EQ(movimiento("SN2024", factura9), "006000078 05 00000777");
        ASSERT_EQ(b.execute("UPDATE Tr052024 SET Moneda = '' WHERE TipoNumero = '006000078' AND trim(Cuenta) = '1212'"), 1);
        ASSERT_NO_FATAL_FAILURE(reindexar());
        ASSERT_EQ(marca(), "11112000000000");
        ASSERT_NO_FATAL_FAILURE(recuperar("05", false));
        EXPECT_EQ(marca(), "11111000000000");
        for (const char* tabla : {"SN2024", "SE2024"}) EXPECT_EQ(movimiento(tabla, factura9), "006000077 03 ") << tabla;
        EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s), "");
    }
}

// A recovery of June alone (no lines) beside many more empty rows than the other months have
// lines: the rows May's lines reach stay although they are spelt otherwise than the lines: one of
// the national cent's rows stored with blanks after its key, and the foreign row of a cent on an
// auxiliary in capitals, "AX1", stored in small letters (the key is compared as the collation
// compares it).
TEST_F(MarcaYMovimientos, ARecoveryOfOnePeriodBesideManyEmptyRowsKeepsRowsSpeltOtherwiseThanTheirLines) {
    auto& b = s.BaseEmpresa;
    const std::string filas = "SELECT COUNT(*) FROM Ex2024 WHERE Cuenta LIKE '35%'";
    ASSERT_NO_FATAL_FAILURE(CentimoDeMayo(s, msgs, filas));
    {
        contable::Asentador a(s);
        a.periodo("05");
        a.dia(10);
        auto centimo = a.linea("1212", "0.01", "0");
        auto contra = a.linea("1041", "0", "0.01");
        centimo.Auxiliar = "AX1";
        centimo.Cambio = contra.Cambio = 3.7019;
        ASSERT_TRUE(a.voucher("006", "000022", {centimo, contra}));
        ASSERT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    }
    const std::string letras = "SELECT COUNT(*) FROM Ex2024 WHERE trim(Busqueda) = ?1 COLLATE BINARY";
    ASSERT_EQ(b.scalar(letras, {db::Value(std::string("1212   AX1"))})->toInt(), 1);
    ASSERT_NO_FATAL_FAILURE(FilasSinLineas(b, 600));
    ASSERT_EQ(b.execute("UPDATE Ex2024 SET Busqueda = Busqueda || '   ' WHERE rowid = (SELECT MIN(rowid) FROM Ex2024 WHERE "
                        "Cuenta LIKE '35%' AND trim(Auxiliar) = '')"),
              1);
    ASSERT_EQ(b.execute("UPDATE Ex2024 SET Busqueda = lower(Busqueda), Auxiliar = lower(Auxiliar) WHERE trim(Busqueda) = "
                        "'1212   AX1' COLLATE BINARY"),
              1);
    ASSERT_NO_FATAL_FAILURE(RecuperarJunioSolo(s));
    EXPECT_EQ(b.scalar(filas)->toInt(), 4);
    EXPECT_EQ(b.scalar(letras, {db::Value(std::string("1212   ax1"))})->toInt(), 1);
    EXPECT_EQ(b.scalar("SELECT COUNT(*) FROM Ex2024 WHERE Busqueda LIKE '%SINLINEA%'")->toInt(), 0);
}

// The same beside many empty rows in both currencies, most of each table's rows: each table keeps
// the rows that hold something and the empty ones May's lines reach (the cent's foreign rows),
// each under its rowid, as a full recovery builds them, and the empty rows no line reaches go. A
// row with an amount left NULL is not told empty and stays as it stood.
TEST_F(MarcaYMovimientos, ARecoveryOfOnePeriodBesideMostlyEmptyRowsKeepsEveryOtherRowUnderItsRowid) {
    auto& b = s.BaseEmpresa;
    const std::string filas = "SELECT COUNT(*) FROM Ex2024 WHERE Cuenta LIKE '35%'";
    ASSERT_NO_FATAL_FAILURE(CentimoDeMayo(s, msgs, filas));
    for (const char* tabla : {"Sa2024", "Ex2024"}) ASSERT_NO_FATAL_FAILURE(FilasSinLineas(b, 600, tabla));
    ASSERT_EQ(b.execute("UPDATE Sa2024 SET Enero_Debe = NULL WHERE Busqueda LIKE '%SINLINEA1007'"), 1);
    std::int64_t otrasLineas = 0;
    for (int k = 1; k <= 5; ++k)
        if (const std::string tr = "Tr" + std::string(k < 10 ? "0" : "") + std::to_string(k) + "2024"; b.hasTable(tr))
            otrasLineas += b.scalar("SELECT COUNT(*) FROM " + tr)->toInt();
    ASSERT_LT(otrasLineas * 3, 1200) << "the empty rows would be looked for one by one";
    // Every row but the empty ones no line reaches, by rowid.
    const auto quedan = [&] {
        std::string r;
        for (const char* tabla : {"Sa2024", "Ex2024"}) {
            auto st = b.prepare(std::string("SELECT rowid, Busqueda FROM ") + tabla + " WHERE Busqueda NOT LIKE '%SINLINEA%' OR " +
                                (tabla[0] == 'S' ? "Enero_Debe IS NULL" : "0") + " ORDER BY rowid");
            while (st.step()) r += std::string(tabla) + " " + std::to_string(st.columnInt(0)) + " " + st.columnText(1) + "\n";
        }
        return r;
    };
    const auto antes = quedan();
    ASSERT_GT(std::count(antes.begin(), antes.end(), '\n'), 20);
    ASSERT_NO_FATAL_FAILURE(RecuperarJunioSolo(s));
    EXPECT_EQ(quedan(), antes);
    EXPECT_EQ(b.scalar(filas)->toInt(), 4);
    EXPECT_EQ(b.scalar("SELECT COUNT(*) FROM Sa2024 WHERE Busqueda LIKE '%SINLINEA%'")->toInt(), 1);
    EXPECT_EQ(b.scalar("SELECT COUNT(*) FROM Ex2024 WHERE Busqueda LIKE '%SINLINEA%'")->toInt(), 0);
    ASSERT_EQ(b.execute("DELETE FROM Sa2024 WHERE Busqueda LIKE '%SINLINEA1007'"), 1);
    EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s, {"Tr062024"}), "");   // made above without kept sums

    // February (period 03) alone, whose later months hold lines, beside as many empty rows again,
    // run twice: the second run changes no column of any row, and the rows are a full recovery's.
    for (const char* tabla : {"Sa2024", "Ex2024"}) ASSERT_NO_FATAL_FAILURE(FilasSinLineas(b, 600, tabla));
    std::map<std::string, std::vector<std::string>> primera;
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez == 0 ? "the first run" : "the second run");
        periodo("03");
        recovery::Avance callado;
        const auto r = recovery::RecuperacionSaldos(s, callado).Ejecutar({false, false});
        ASSERT_TRUE(r.completo) << r.error;
        for (const char* tabla : {"Sa2024", "Ex2024"})
            EXPECT_EQ(b.scalar(std::string("SELECT COUNT(*) FROM ") + tabla + " WHERE Busqueda LIKE '%SINLINEA%'")->toInt(), 0)
                << tabla;
        EXPECT_EQ(b.scalar(filas)->toInt(), 4);
        if (vez == 0) primera = SaldosCompletos(s);
        else EXPECT_EQ(SaldosCompletos(s), primera);
    }
    EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s, {"Tr062024"}), "");
}

// Two vouchers of May whose numbers the collation tells apart only by a blank in front, each
// unbalanced: the list names each as it is stored.
TEST_F(MarcaYMovimientos, TwoUnbalancedVouchersNamedAlikeAreNamedApart) {
    contable::AgregarLinea(s.BaseEmpresa, {"05", "050", "900009", "1041", "", "", "", "", 10, 0});
    contable::AgregarLinea(s.BaseEmpresa, {"05", "050", " 900009", "1041", "", "", "", "", 0, 7});
    periodo("05");
    recovery::Avance callado;
    const auto r = recovery::RecuperacionSaldos(s, callado).Ejecutar({false, false});
    ASSERT_TRUE(r.completo) << r.error;
    std::vector<std::string> nombres;
    for (const auto& v : r.descuadrados)
        if (v.tipo == "050") nombres.push_back(recovery::TextoDescuadrado(v).substr(0, recovery::TextoDescuadrado(v).find(" de ")));
    EXPECT_EQ(nombres, (std::vector<std::string>{"Voucher 050-\" 900009\"", "Voucher 050-900009"}));
}

} // namespace
} // namespace vorlan::test
