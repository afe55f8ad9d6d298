// The current-account summary's builders on the posted company, working date 15/03/2024:
// receivables and payables by due date with their days, the document posted at rate 0, the
// currency shaping, the cash and bank balances with the uncashed cheques, the result chart with
// and without the expenses on 69, and a failed rebuild that keeps the previous tables.
#include "bancos/ResumenCtaCte.h"
#include "comun.h"

namespace vorlan::test {
namespace {

using queries::OpcionesResumen;
using Fila = std::map<std::string, std::string>;

class Resumen : public Bancos {
protected:
    void SetUp() override {
        Bancos::SetUp();
        if (HasFatalFailure()) return;
        s.FechaTrabajo = "15-03-2024";
        // The invoice F002-00000001 of the customer: dated 10/02 without due date.
        for (int t : {shell::tabla::SN, shell::tabla::SE})
            s.BaseEmpresa.execute("UPDATE " + db::quoteName(s.ArchivosEmpresa[static_cast<std::size_t>(t)]) +
                                  " SET Fecha = '2024-02-10', Vencimiento = '1980-01-01' WHERE Cuenta = '1212' AND "
                                  "Serie = 'F002' AND Numero = '00000001'");
        tablas = queries::PrepararTablasResumen(s);
    }
    OpcionesResumen opciones(bool extranjera = false, int cta69 = 0) const {
        OpcionesResumen o;
        o.trabajo = queries::FechaDeTrabajo(s);
        o.extranjera = extranjera;
        o.opcionCta69 = cta69;
        return o;
    }
    // The row of a table whose column `clave` holds `valor`; an empty row when none.
    Fila fila(int tabla, const std::string& clave, const std::string& valor) {
        for (auto& f : filas(tablas[static_cast<std::size_t>(tabla)]))
            if (f[clave] == valor) return f;
        return {};
    }
    // Zeroes every period column of an account's balance row in Sa or Ex.
    void anular(int tabla, const char* cuenta) {
        std::string set;
        for (int i = 0; i < 28; ++i) set += (i ? ", " : "") + common::clsCadenas::ColumnaSaldo(i) + " = 0";
        s.BaseEmpresa.execute("UPDATE " + db::quoteName(s.ArchivosEmpresa[static_cast<std::size_t>(tabla)]) + " SET " +
                                  set + " WHERE Cuenta = ?1 AND Tipo = '01'",
                              {db::Value(cuenta)});
    }
    queries::TablasResumen tablas;
};

// Receivables and payables split by the due date against the working date; the days run from the
// due date, or from the document date when there is none; the document posted at rate 0 is kept
// with a foreign balance of 0; a credit balance shows as a positive amount in SaldoME.
TEST_F(Resumen, DocumentsByDueDateWithDays) {
    queries::ConstruirResumen(s, tablas, opciones());
    struct Caso {
        int tabla;
        const char* clave;
        const char* valor;
        const char* tipo, *saldoMN, *saldoME, *dias;
    };
    const Caso casos[] = {
        // F001-00000001: 2,360.00 less the payment of 2,124.00; due 05/02.
        {0, "Dias", "39", "01", "236.00", "0.00", "39"},
        // F002-00000001 without due date: overdue, 34 days from 10/02 (2024 is a leap year).
        {0, "Dias", "34", "01", "1180.00", "0.00", "34"},
        // The credit note: a credit balance of 236.00.
        {0, "Tipo", "07", "07", "0.00", "236.00", "24"},
        // Posted at rate 0, due 31/03: not yet due, no foreign balance.
        {1, "Numero", "00000001", "01", "500.00", "0.00", "-16"},
        // Payables: the supplier's open invoice of January; the one due on the working date itself.
        {2, "Numero", "00000033", "01", "250.00", "0.00", "61"},
        {3, "Numero", "00000150", "01", "1800.00", "0.00", "0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.clave) + "=" + c.valor);
        Fila f = fila(c.tabla, c.clave, c.valor);
        ASSERT_FALSE(f.empty());
        EXPECT_EQ(f["Tipo"], c.tipo);
        EXPECT_EQ(f["SaldoMN"], c.saldoMN);
        EXPECT_EQ(f["SaldoME"], c.saldoME);
        EXPECT_EQ(f["Dias"], c.dias);
    }
    // Settled documents are gone: the paid invoices of the supplier, the foreign one paid in
    // foreign currency.
    for (const char* numero : {"00000101", "00000007", "00000102"}) EXPECT_TRUE(fila(2, "Numero", numero).empty()) << numero;
    EXPECT_EQ(fila(0, "Numero", "00000001")["Nombre"], "Cliente del Sur S.A.C.");
}

// In the foreign view a national document at rate 0 has nothing left to show; the foreign
// invoice still open shows its foreign balance.
TEST_F(Resumen, ForeignViewReadsForeignBalances) {
    queries::ConstruirResumen(s, tablas, opciones(true));
    EXPECT_TRUE(fila(1, "Numero", "00000001").empty());
    Fila f = fila(2, "Numero", "00000009");
    ASSERT_FALSE(f.empty());
    EXPECT_EQ(f["SaldoMN"], "0.00");
    EXPECT_NE(f["SaldoME"], "0.00");
}

// Cash and banks: the cheques not yet cashed, credit minus debit, with days to the due date; one
// balance row per account, left out only when both balances are nil.
TEST_F(Resumen, BankBalancesAndUncashedCheques) {
    anular(shell::tabla::Ex, "101");
    anular(shell::tabla::Sa, "102");
    anular(shell::tabla::Ex, "102");
    queries::ConstruirResumen(s, tablas, opciones());
    EXPECT_TRUE(fila(4, "Numero", "00012345").empty());   // cashed
    Fila f = fila(4, "Numero", "00012346");
    EXPECT_EQ(f["SaldoMN"], "590.00");
    EXPECT_EQ(f["Condicion"], "04");
    EXPECT_EQ(f["Voucher"], "011");
    EXPECT_EQ(fila(4, "Numero", "00012399")["Dias"], "-61");
    EXPECT_EQ(fila(4, "Numero", "00000077")["SaldoME"], "200.00");
    std::map<std::string, Fila> saldos;
    for (auto& r : filas(tablas[4]))
        if (r["Detalle"] == "SALDO A LA FECHA") saldos[r["Cuenta"]] = r;
    EXPECT_EQ(saldos["1041"]["SaldoMN"], "79354.00");
    EXPECT_EQ(saldos["1041"]["Nombre"], "191-0000001");
    EXPECT_EQ(saldos["1041"]["Fecha"], "15/03/2024");
    ASSERT_EQ(saldos.count("101"), 1u);   // a foreign balance of 0 alone keeps the account
    EXPECT_EQ(saldos["101"]["SaldoMN"], "5000.00");
    EXPECT_EQ(saldos["101"]["SaldoME"], "0.00");
    EXPECT_EQ(saldos.count("102"), 0u);
}

// The result chart: credit minus debit of each month up to the working month; the expenses on 69
// only with the setting "Cta69".
TEST_F(Resumen, ResultChartWithAndWithout69) {
    std::map<int, std::map<std::string, Fila>> porOpcion;
    for (int opcion : {0, 1}) {
        queries::ConstruirResumen(s, tablas, opciones(false, opcion));
        for (auto& f : filas(tablas[7])) porOpcion[opcion][f["SUBNOMBRE"]] = f;
        bool hay69 = false;
        for (auto& f : filas(tablas[6])) hay69 = hay69 || f["Cuenta"] == "69";
        EXPECT_EQ(hay69, opcion != 0);
    }
    EXPECT_EQ(porOpcion[0]["Ingresos"]["FEBRERO"], "3100.00");
    EXPECT_EQ(porOpcion[0]["Ingresos"]["ABRIL"], "0.00");
    const auto gastos = [&](int o) { return *db::Currency::parse(porOpcion[o]["Gastos"]["FEBRERO"]); };
    EXPECT_EQ(gastos(1) - gastos(0), M("-300.00"));
}

// A rebuild that fails keeps every table of the previous one.
TEST_F(Resumen, FailedRebuildKeepsPreviousTables) {
    queries::ConstruirResumen(s, tablas, opciones());
    const auto antes = filas(tablas[0]);
    const auto bancos = filas(tablas[4]);
    ASSERT_FALSE(antes.empty());
    s.BaseEmpresa.dropTable(s.ArchivosEmpresa[shell::tabla::Ba]);
    EXPECT_ANY_THROW(queries::ConstruirResumen(s, tablas, opciones(true)));
    EXPECT_EQ(filas(tablas[0]), antes);
    EXPECT_EQ(filas(tablas[4]), bancos);
}

} // namespace
} // namespace vorlan::test
