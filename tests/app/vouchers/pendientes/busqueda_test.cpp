// The open-item searches over document balances posted by the engine into a real company database.
#include <gtest/gtest.h>

#include "empresa.h"
#include "pendientes/Pendientes.h"

using namespace vorlan;
using vorlan::db::Currency;
namespace p = vorlan::vouchers::pendientes;

namespace {

// Posts document balances through the engine with postear, runs the open-item searches over them
// and checks the rows they leave in the work table named by tabla. One search works by account and
// auxiliary, the other, Varios, lists a whole account, and filas() reads the result back. Several
// searches in one test share that table, so VaciarPendientes runs between them. The tests pin down
// which documents count as settled, the side that cancels a balance, the row numbering, and what
// remains after an unreadable balance.
class Busquedas : public test::EmpresaPendientes {
protected:
    std::vector<p::FilaPendiente> filas() { return p::LeerPendientes(s, tabla); }
    // Dereferences the parse result without a check, so the text must be a valid amount.
    static Currency monto(const char* t) { return *Currency::parse(t); }
};

} // namespace

TEST_F(Busquedas, SaldoAcreedorEnSolesSeListaPositivoParaPagarAlDebe) {
    // Partida 1 posts a credit of 250.00. The search lists it as a positive amount with side D,
    // because a debit is what pays it off.
    postear({"4212101", "20100070970", "01", "F001", "123", 250.00, 1});
    std::string aux = "20100070970";
    ASSERT_TRUE(p::BuscarDocumentosPendientes(s, tabla, "4212101", aux, 0));
    const auto f = filas();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].Columna1, monto("250.00"));
    EXPECT_EQ(f[0].Signo, "D");
    EXPECT_EQ(f[0].Moneda, "N");
    EXPECT_EQ(f[0].Nombre, "FAC");   // the document type's abbreviation
    EXPECT_EQ(f[0].Serie, "F001");
    EXPECT_EQ(f[0].Numero_Documento, "123");
    // The search by account leaves the row number at 0; only Varios numbers its rows, from 1.
    EXPECT_EQ(f[0].Columna5, 0);
}

TEST_F(Busquedas, DocumentosSaldadosSeSaltanPorCuentaYSeGuardanPorAuxiliarConSuLado) {
    // A receivable (type 1) and a payable (type 3), each fully paid; one receivable left at 0.004.
    postear({"1212101", "2010", "01", "F002", "7", 500.00, 0});
    // Same key and amount on the other side, so the balance of F002-7 becomes 500.00 - 500.00 = 0.
    postear({"1212101", "2010", "01", "F002", "7", 500.00, 1});
    postear({"4212101", "2010", "01", "E001", "9", 80.00, 1});
    postear({"4212101", "2010", "01", "E001", "9", 80.00, 0});
    postear({"1212101", "2010", "01", "F002", "8", 100.00, 0});
    postear({"1212101", "2010", "01", "F002", "8", 100.00, 1});
    // 0.004 left on F002-8: rounds to zero at two decimals.
    s.BaseEmpresa.execute("UPDATE " + s.ArchivosEmpresa[shell::tabla::SN] +
                          " SET Abril_Debe = Abril_Debe + 40 WHERE Numero = '8'");
    std::string aux = "2010";
    EXPECT_TRUE(p::BuscarDocumentosPendientes(s, tabla, "1212101", aux, 0));
    EXPECT_EQ(aux, "2010       ");   // the caller's code comes back filled out to 11
    EXPECT_TRUE(filas().empty());     // rows exist, all settled: true and nothing listed

    p::VaciarPendientes(s, tabla);
    // The previous call left the code padded, so it is set again to start from the short form.
    aux = "2010";
    // An empty account with mode 1 searches all the auxiliary's accounts and keeps settled
    // documents, which mode 0 drops.
    ASSERT_TRUE(p::BuscarDocumentosPendientes(s, tabla, "", aux, 1));
    const auto f = filas();
    ASSERT_EQ(f.size(), 3u);   // every document of the auxiliary, from both accounts
    for (const auto& r : f) {
        // Two of these balances are zero yet differ in side, so the side cannot come from the
        // amount: the receivable gives H and the payable D.
        EXPECT_EQ(r.Signo, r.Serie == "E001" ? "D" : "H") << r.Serie << r.Numero_Documento;
        // The listed amount keeps its four decimals; rounding to two serves only to decide whether
        // a document is settled.
        if (r.Numero_Documento == "8") EXPECT_EQ(r.Columna1, monto("0.004"));
        else EXPECT_EQ(r.Columna1, Currency());
    }

    p::VaciarPendientes(s, tabla);
    EXPECT_TRUE(p::BuscarDocumentosPendientesVarios(s, tabla, "1212101"));
    EXPECT_TRUE(filas().empty());
}

TEST_F(Busquedas, DocumentoEnDolaresSeCalculaDeLaTablaExtranjera) {
    // 100.00 at 3.5 is 350.00 in national currency, so reading the wrong table would show in the
    // amount.
    postear({"1212101", "20100070970", "01", "F003", "55", 100.00, 0, "E", 3.5});
    std::string aux = "20100070970";
    ASSERT_TRUE(p::BuscarDocumentosPendientes(s, tabla, "1212101", aux, 0));
    const auto f = filas();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].Moneda, "E");
    EXPECT_EQ(f[0].Columna1, monto("100.00"));   // not the 350.00 of the national table
    EXPECT_EQ(f[0].Signo, "H");
}

TEST_F(Busquedas, VariosNumeraLasFilasEnElOrdenDeLaClaveYVuelveAEmpezar) {
    postear({"1212101", "20100070970", "01", "F001", "2", 30.00, 0});
    postear({"1212101", "2010", "01", "F001", "9", 10.00, 0});
    postear({"1212101", "2010", "99", "B001", "1", 20.00, 0});
    postear({"1212101", "2099", "01", "F001", "5", 40.00, 0});
    postear({"4212101", "2010", "01", "F001", "4", 99.00, 1});   // another account: not listed
    // The second round shows that numbering restarts at 1 on an emptied table instead of going on
    // to 5.
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        p::VaciarPendientes(s, tabla);
        ASSERT_TRUE(p::BuscarDocumentosPendientesVarios(s, tabla, "1212101"));
        const auto f = filas();
        ASSERT_EQ(f.size(), 4u);
        for (std::size_t i = 0; i < f.size(); ++i) EXPECT_EQ(f[i].Columna5, static_cast<std::int64_t>(i + 1));
        EXPECT_EQ(f[0].Auxiliar, "2010       ");
        EXPECT_EQ(f[0].Tipo_Documento, "01");
        EXPECT_EQ(f[0].Nombre, "Comercial Lima");        // the auxiliary's name
        // The fixture deletes type 99 from the document types, and its document is still listed.
        EXPECT_EQ(f[1].Tipo_Documento, "99");
        EXPECT_EQ(f[2].Auxiliar, "20100070970");   // the key's order: "2010" filled with blanks first
        EXPECT_EQ(f[3].Auxiliar, "2099       ");
        // Auxiliary 2099 has no record, so the row carries a placeholder name instead of being
        // dropped.
        EXPECT_EQ(f[3].Nombre, "No encontrado...");
    }
    // The account exists but has no balances: false, unlike an account whose documents are all
    // settled.
    EXPECT_FALSE(p::BuscarDocumentosPendientesVarios(s, tabla, "4699101"));
}

TEST_F(Busquedas, UnSaldoQueNoSePuedeLeerDetieneLaBusquedaSinDejarFilas) {
    // F001-1 is readable and comes before the damaged balance, so the empty table below shows that
    // rows already found are not left behind.
    postear({"1212101", "2010", "01", "F001", "1", 10.00, 0});
    postear({"1212101", "2010", "01", "F001", "2", 20.00, 0, "E", 3.5});
    postear({"1212101", "2010", "01", "F001", "3", 30.00, 0});
    // The foreign balance of F001-2 holds a value that is not an amount.
    s.BaseEmpresa.execute("UPDATE " + s.ArchivosEmpresa[shell::tabla::SE] +
                          " SET Abril_Haber = 1.5 WHERE Numero = '2'");
    std::string aux = "2010";
    try {
        p::BuscarDocumentosPendientes(s, tabla, "1212101", aux, 0);
        FAIL() << "the search went on";
    } catch (const p::ErrorPendientes& e) {
        EXPECT_NE(std::string(e.what()).find("01 F001-2"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(filas().empty());
    EXPECT_THROW(p::BuscarDocumentosPendientesVarios(s, tabla, "1212101"), p::ErrorPendientes);
    EXPECT_TRUE(filas().empty());
}

TEST_F(Busquedas, LosMarcadosSeLeenEnSuOrden) {
    postear({"1212101", "2010", "01", "F001", "1", 10.00, 0});
    postear({"1212101", "2010", "01", "F001", "2", 20.00, 0});
    ASSERT_TRUE(p::BuscarDocumentosPendientesVarios(s, tabla, "1212101"));
    auto f = filas();
    f[1].Columna2 = monto("15.00");
    f[1].Columna3 = true;
    // The edits to f[1] exist only in memory until GrabarPago writes them to the table that
    // DocumentosMarcados reads.
    p::GrabarPago(s, tabla, f[1]);
    const auto m = p::DocumentosMarcados(s, tabla);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].Numero_Documento, "2");
    EXPECT_EQ(m[0].Columna2, monto("15.00"));
}
