// The balance-sheet lines on the posted year: the sheet balances, its headings are written once
// and carry what they head, and no account is lost to another of the same name and amount.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ZQ0ARCDB/Archivodb.h"
#include "db/text.h"
#include "fixtures/empresa_contable.h"
#include "hoja/HojaBalance.h"

namespace vorlan::test {
namespace {

using db::Currency;

Currency M(const char* t) { return *Currency::parse(t); }

struct Fila {
    int tipo;
    std::string nombre, cuenta;
    Currency saldo1;
};

class HojaBalanceTest : public EmpresaContable {
protected:
    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        hoja = std::make_unique<queries::HojaBalance>(s);
        hoja->TablaLineas = s.GestorBases->FileTemp(s.BaseTrabajo);
        ASSERT_EQ(s.GestorBases->CopyStructCTB(s.BaseSistemaLocal, s.BaseTrabajo, "xCtbGeneral", hoja->TablaLineas, false,
                                               s.NivelesCuenta.LongitudCuenta), -1);
        hoja->TablaHoja = s.GestorBases->FileTemp(s.BaseTrabajo);
        ASSERT_EQ(s.GestorBases->CopyStructCTB(s.BaseSistemaLocal, s.BaseTrabajo, "xCtbBalanceT", hoja->TablaHoja, false,
                                               s.NivelesCuenta.LongitudCuenta), -1);
    }

    // On top of the posted year, in period 05: the result carried to 891, a second liability
    // class in use, a seven-digit account at the end of a class that ends at 19, and two
    // accounts named "Otros" whose balances are 0.
    void Ampliar() {
        auto& b = s.BaseEmpresa;
        const std::string pl = db::quoteName(s.ArchivosEmpresa[shell::tabla::Pl]);
        b.execute("INSERT INTO " + pl + " (Cuenta, Nombre, Analisis, Longitud, Tipo) VALUES "
                  "('1999', 'Estimación diversa', 0, 4, 1), ('19999', 'Estimación por cobrar', 0, 5, 1), "
                  "('1999901', 'Estimación de préstamos', 1, 7, 1)");
        b.execute("UPDATE " + pl + " SET Nombre = 'Otros' WHERE Cuenta IN ('1941', '1942')");
        b.execute("UPDATE xCtbBalance SET Final_Comercial = '19' WHERE Nombre = 'Activo Corriente'");
        b.execute("UPDATE xCtbBalance SET Inicio_Comercial = '20' WHERE Nombre = 'Activo No Corriente'");
        contable::Asentador a(s);
        a.periodo("05");
        a.dia(30);
        using V = std::vector<vouchers::EntradaLinea>;
        ASSERT_TRUE(a.voucher("800", "000010", V{a.linea("70121", "1000.00", "0"), a.linea("891", "0", "1000.00")}));
        ASSERT_TRUE(a.voucher("800", "000011", V{a.linea("1041", "500.00", "0"), a.linea("481", "0", "500.00")}));
        ASSERT_TRUE(a.voucher("800", "000012", V{a.linea("1999901", "250.00", "0"), a.linea("1041", "0", "250.00")}));
        ASSERT_TRUE(a.voucher("800", "000013", V{a.linea("1941", "100.00", "0"), a.linea("1942", "0", "100.00"),
                                                 a.linea("1942", "100.00", "0"), a.linea("1941", "0", "100.00")}));
        for (const auto& t : msgs.texts()) ADD_FAILURE() << t;
        msgs.clear();
    }

    std::vector<Fila> Filas() {
        std::vector<Fila> r;
        auto q = s.BaseTrabajo.prepare("SELECT Tipo, Nombre1, Cuenta1, Saldo1 FROM " + hoja->TablaHoja + " ORDER BY IdReg");
        while (q.step())
            r.push_back({static_cast<int>(q.columnInt(0)), q.columnText(1), db::text::trim(q.columnText(2)),
                         q.columnCurrency(3)});
        return r;
    }
    static std::vector<Fila>::const_iterator Buscar(const std::vector<Fila>& f, const std::string& nombre) {
        return std::find_if(f.begin(), f.end(), [&](const Fila& x) { return x.nombre == nombre; });
    }
    static std::size_t Contar(const std::vector<Fila>& f, const std::string& nombre) {
        return static_cast<std::size_t>(std::count_if(
            f.begin(), f.end(), [&](const Fila& x) { return db::text::equalsNoCase(x.nombre, nombre); }));
    }

    std::unique_ptr<queries::HojaBalance> hoja;
};

TEST_F(HojaBalanceTest, TheSheetBalancesWithTheResultCarriedToItsSubAccount) {
    Ampliar();
    if (HasFatalFailure()) return;
    const std::int64_t n = hoja->GenerarHojaBalance();
    const auto f = Filas();
    ASSERT_EQ(n, static_cast<std::int64_t>(f.size()));

    const auto activo = Buscar(f, "Total Activo");
    const auto pasivoPatrimonio = Buscar(f, "Total Pasivo y Patrimonio");
    ASSERT_NE(activo, f.end());
    ASSERT_NE(pasivoPatrimonio, f.end());
    EXPECT_EQ(activo->saldo1, pasivoPatrimonio->saldo1);
    EXPECT_EQ(activo->tipo, 1);

    // The account 89, its sub-account 891 and the result row: only the two-digit account adds.
    const auto a89 = std::find_if(f.begin(), f.end(), [](const Fila& x) { return x.cuenta == "89" && x.tipo == 3; });
    const auto a891 = std::find_if(f.begin(), f.end(), [](const Fila& x) { return x.cuenta == "891"; });
    ASSERT_NE(a89, f.end());
    ASSERT_NE(a891, f.end());
    EXPECT_EQ(a89->saldo1, M("1000.00"));
    EXPECT_EQ(a891->saldo1, M("1000.00"));
    const auto resultado = Buscar(f, "RESULTADO DEL EJERCICIO");
    ASSERT_NE(resultado, f.end());
    EXPECT_EQ(resultado->cuenta, "89");
    // The result row is the rest of the equation: assets minus liabilities, equity and 89.
    const auto total = [&](const char* nombre) {
        const auto i = Buscar(f, nombre);
        return i == f.end() ? Currency() : i->saldo1;
    };
    const Currency patrimonio = total("Total Patrimonio");
    EXPECT_EQ(patrimonio, activo->saldo1 - total("Total Pasivo Corriente") - total("Total Pasivo No Corriente"));

    // Headings are written once; "PASIVO" carries both liability classes.
    EXPECT_EQ(Contar(f, "ACTIVO"), 1u);
    EXPECT_EQ(Contar(f, "PASIVO"), 1u);
    EXPECT_EQ(Contar(f, "PATRIMONIO"), 1u);
    EXPECT_EQ(Buscar(f, "ACTIVO")->saldo1, activo->saldo1);
    EXPECT_EQ(total("Total Pasivo No Corriente"), M("500.00"));
    EXPECT_EQ(Buscar(f, "PASIVO")->saldo1, total("Total Pasivo Corriente") + M("500.00"));
    EXPECT_EQ(Buscar(f, "PATRIMONIO")->saldo1, patrimonio);
    EXPECT_LT(Buscar(f, "PASIVO"), Buscar(f, "Pasivo Corriente"));
    EXPECT_LT(Buscar(f, "Pasivo Corriente"), Buscar(f, "Pasivo No Corriente"));
    // The equity heading is followed by the class's accounts.
    const auto p = Buscar(f, "PATRIMONIO");
    ASSERT_NE(p + 1, f.end());
    EXPECT_FALSE((p + 1)->cuenta.empty());

    // The seven-digit account belongs to the class that ends at 19, with the asset's own sign.
    const auto larga = std::find_if(f.begin(), f.end(), [](const Fila& x) { return x.cuenta == "1999901"; });
    ASSERT_NE(larga, f.end());
    EXPECT_EQ(larga->saldo1, M("250.00"));
    EXPECT_EQ(larga->tipo, 8);
    EXPECT_LT(larga, Buscar(f, "Total Activo Corriente"));
    EXPECT_GT(larga, Buscar(f, "Activo Corriente"));

    // Two accounts of the same name and amount both stay.
    EXPECT_EQ(std::count_if(f.begin(), f.end(), [](const Fila& x) { return x.nombre == "Otros" && x.saldo1 == Currency(); }), 2);
    EXPECT_TRUE(msgs.texts().empty());
}

TEST_F(HojaBalanceTest, LinesCarryTheirClassSignAndTheBalanceOfTheAccountRow) {
    hoja->GenerarHojaBalance();
    // Cash (asset) keeps its debit balance; the supplier account shows its credit balance as positive.
    const Currency caja = hoja->ViewSaldo("101", "", "", 0);
    const Currency proveedores = hoja->ViewSaldo("4212", "", "", 0);
    ASSERT_NE(caja, Currency());
    auto valor = [&](const char* cuenta, const char* columna) {
        return s.BaseTrabajo
            .scalar("SELECT " + std::string(columna) + " FROM " + hoja->TablaLineas + " WHERE Cuenta = ?1", {db::Value(cuenta)})
            .value_or(db::Value());
    };
    auto saldo = [&](const char* cuenta, const char* columna) { return valor(cuenta, columna).toCurrency(); };
    EXPECT_EQ(saldo("101", "Saldo1"), caja);
    EXPECT_EQ(saldo("1042", "Saldo2"), hoja->ViewSaldo("1042", "", "", 1));
    EXPECT_NE(saldo("1042", "Saldo2"), Currency());
    EXPECT_EQ(saldo("4212", "Saldo1"), -proveedores);
    EXPECT_EQ(valor("101", "Grupo").toInt(), 1);
    EXPECT_EQ(valor("4212", "Grupo").toInt(), 2);
    // Periods chosen: the opening period alone holds the opening voucher's cash.
    EXPECT_EQ(hoja->ViewSaldo("101", "", "", 0, 1, 1), M("5000.00"));
    // Foreign currency: the bank in dollars holds the opening 10,000.00 less what was paid.
    EXPECT_EQ(hoja->ViewSaldo("1042", "", "", 1, 1, 1), M("10000.00"));
    // Rebuilding gives the same sheet.
    const auto antes = Filas();
    EXPECT_EQ(hoja->GenerarHojaBalance(), static_cast<std::int64_t>(antes.size()));
}

} // namespace
} // namespace vorlan::test
