// The preparers of the electronic books exported from the balance tables, over the posted
// company (period "02" of 2024): the selections and their account bounds, the period values in
// order, and a count that is always the number of records the export writes.
#include <gtest/gtest.h>

#include <map>

#include "ZQ0ARCDB/Archivodb.h"
#include "ZQ0RBIMO/LibroInventarioDatos.h"
#include "ZQ0RBIMO/LibrosPLE.h"
#include "ZQ0SACTB/UDSaldosCTB.h"
#include "empresa_contable.h"
#include "report/reporte.h"
#include "shell/session/ParametrosSesion.h"

namespace vorlan::test {
namespace {

namespace lb = plugins::libros;

// Shared fixture: a test picks a period with Sesion, asks a preparer for a book, and either
// inspects what it hands over or runs it through exportar and compares the records with the
// preparer's own count. Period numbers run one ahead of the months, so "02" is January and "05" is
// April.
class PreparadoresPLE : public EmpresaContable {
protected:
    std::string mes() const override { return "02"; }

    // The base SetUp comes first because the rest writes to the database it leaves in s. A fatal
    // assertion only returns from the function it stands in, hence the explicit check before going
    // on. The capital table is emptied so that the inserted row is the only one, and the session
    // is built last, over that data.
    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        s.BaseEmpresa.execute("DELETE FROM xCtbCapital");
        s.BaseEmpresa.execute("INSERT INTO xCtbCapital (Capital, Valor, Suscritas, Pagadas, Accionistas) "
                              "VALUES (100000, 10, 10000, 10000, 2)");
        Sesion();
    }

    // Rebuilds everything that depends on the period; a null periodo keeps the month the session
    // came with. The month is replaced before the table names and the context are derived, since
    // both are taken from the session. A test that needs another period calls this again before
    // preparing a book.
    void Sesion(const char* periodo = nullptr) {
        sesion = std::make_unique<common::ParametrosdeSesion>(shell::ParametrosSesion(s, nullptr));
        if (periodo) sesion->tcMesPro = periodo;
        tablas = lb::InitLegalBookTableNames(*sesion);
        contexto = std::make_unique<lb::ContextoPLE>(lb::ContextoPLE{*sesion, gestor, tablas, {}});
        // The context starts with an empty trabajo, and each slot gets its name from FileTemp on
        // the work database before a preparer uses it.
        for (auto& n : contexto->trabajo) n = gestor.FileTemp(*sesion->tdbWork);
    }

    // The definition run over the company-year database with the preparer's hand-over: its records.
    std::vector<std::string> exportar(const lb::PreparacionPLE& p) {
        auto r = report::Reporte::Abrir(std::filesystem::path(VORLAN_SOURCE_DIR) / "resources" / "reports" /
                                        "Report Files" / p.reporte.archivo);
        // The preparer's pairs of table name and location, indexed by the name the report
        // definition uses.
        std::map<std::string, std::string> vinculos(p.reporte.tablas.begin(), p.reporte.tablas.end());
        for (int i = 0; i < r->CantidadTablas(); ++i) {
            const auto it = vinculos.find(r->NombreTabla(i));
            // One choice serves all tables of the report: "D" reads them from the company-year
            // database, and other values, such as "Dmm", from the work database. A table without a
            // pair keeps the definition's own location name but is still pointed at the chosen
            // database.
            const auto& base = p.datos == "D" ? s.BaseEmpresa.path() : sesion->tdbWork->path();
            r->FijarUbicacion(i, base, it != vinculos.end() ? it->second : r->UbicacionTabla(i));
        }
        // Values are handed over by position, counting from 1, and their names are not used here.
        // This is why the order of parametros matters and has a test of its own.
        int n = 1;
        for (const auto& par : p.reporte.parametros) r->AgregarValorParametro(n++, par.valor);
        r->FormulaSeleccion(p.reporte.seleccion);
        return r->Ejecutar().registros;
    }

    plugins::Archivodb gestor;
    std::unique_ptr<common::ParametrosdeSesion> sesion;
    lb::TablasLibro tablas;
    std::unique_ptr<lb::ContextoPLE> contexto;
};

TEST_F(PreparadoresPLE, SeleccionesConLasCotasDeLaCuenta) {
    // The expected texts below are written for accounts of seven characters. The lower bound is
    // padded with blanks and the upper one with nines: "10" gives '10     ' and "103" gives
    // '1039999'.
    ASSERT_EQ(sesion->tiLongCta, 7);
    const std::map<int, std::string> casos = {
        {1011, "{Sa.Tipo} = '01' And {Sa.Cuenta} >= '10     ' And {Sa.Cuenta} <= '1039999'"},
        {3033, "{Sa.Tipo} = '02' And {Sa.Cuenta} >= '12     ' And {Sa.Cuenta} <= '1399999'"},
        {30311, "({Sa.Tipo} = '01' Or {Sa.Tipo} = '02') And {Sa.Cuenta} >= '41     ' And {Sa.Cuenta} <= '4199999' "
                "And {Pl.Analisis}"},
    };
    for (const auto& [selector, seleccion] : casos) {
        const auto p = lb::PrepararBimonetario(*contexto, selector);
        ASSERT_TRUE(p) << selector;
        // The books of documents add the documents' balance at the period.
        EXPECT_EQ(p->reporte.seleccion.substr(0, seleccion.size()), seleccion);
        // Only 3033 may carry text beyond the expected beginning; for the other selectors equal
        // sizes make the prefix check an exact match.
        EXPECT_EQ(p->reporte.seleccion.size() > seleccion.size(), selector == 3033);
        EXPECT_EQ(p->datos, "D");
    }
    // An unknown selector gives an empty result, not a preparation without rows.
    EXPECT_FALSE(lb::PrepararBimonetario(*contexto, 9999));
}

TEST_F(PreparadoresPLE, ValoresDelPeriodoEnOrden) {
    struct Caso {
        const char* periodo;
        int selector;
        const char* mesano;
    };
    // The same period is written differently by each book: "02" is 202401 for 1011 but 20240131
    // for 3032, which includes the day. The ends of the year fold into its months: "01" becomes
    // the first of January and "14" the last of December.
    const Caso casos[] = {{"02", 1011, "202401"},  {"02", 30314, "202401"}, {"02", 3032, "20240131"},
                          {"01", 3032, "20240101"}, {"14", 3032, "20241231"}, {"01", 1011, "202401"},
                          {"14", 30314, "202412"}};
    for (const auto& c : casos) {
        Sesion(c.periodo);
        const auto p = lb::PrepararBimonetario(*contexto, c.selector);
        ASSERT_TRUE(p);
        ASSERT_GE(p->reporte.parametros.size(), 2u);
        EXPECT_EQ(p->reporte.parametros[0].nombre, "MESPRO");
        // Compared as a number, so "02" matches 2. Unlike MESANO it is not folded into a month:
        // "14" stays 14.
        EXPECT_EQ(p->reporte.parametros[0].valor.toInt(), std::stoi(c.periodo));
        EXPECT_EQ(p->reporte.parametros[1].nombre, "MESANO");
        EXPECT_EQ(p->reporte.parametros[1].valor.toText(), c.mesano) << c.periodo << " " << c.selector;
    }
    // The session is still that of the last case, period "14". The five capital values must follow
    // the two period values, as the report takes them by position.
    const auto capital = lb::PrepararBimonetario(*contexto, 33161);
    ASSERT_TRUE(capital);
    std::vector<std::string> nombres;
    for (const auto& v : capital->reporte.parametros) nombres.push_back(v.nombre);
    EXPECT_EQ(nombres, (std::vector<std::string>{"MESPRO", "MESANO", "CAPITAL", "VALOR", "SUSCRITAS", "PAGADAS",
                                                 "ACCIONISTAS"}));
    EXPECT_EQ(capital->reporte.parametros[1].valor.toText().size(), 8u);
    const auto comprobacion = lb::PrepararComprobacion(*contexto);
    EXPECT_EQ(comprobacion.reporte.parametros[2].nombre, "ACUMULADO");
}

// Whatever the book, the count is the number of records its export writes.
TEST_F(PreparadoresPLE, LaCuentaEsLoQueElLibroEscribe) {
    for (const char* periodo : {"02", "05"}) {
        Sesion(periodo);
        // A single book may be empty in a period, where zero equals zero proves little; the total
        // makes sure that some book really wrote records.
        std::int64_t total = 0;
        for (int selector : lb::SelectoresPLE()) {
            SCOPED_TRACE(std::to_string(selector) + " " + periodo);
            const auto p = lb::PrepararBimonetario(*contexto, selector);
            ASSERT_TRUE(p);
            EXPECT_EQ(static_cast<std::int64_t>(exportar(*p).size()), p->filas);
            total += p->filas;
        }
        EXPECT_GT(total, 0);
        const auto p = lb::PrepararComprobacion(*contexto);
        const auto registros = exportar(p);
        EXPECT_EQ(static_cast<std::int64_t>(registros.size()), p.filas);
        EXPECT_GT(p.filas, 0);
    }
}

// Customers' balances only on accounts 13: the book 3.3 still holds them.
TEST_F(PreparadoresPLE, ClientesSoloEnLaCuenta13) {
    const std::string sa = db::quoteName(tablas.Sa), sn = db::quoteName(tablas.SN);
    // Only the first four characters change, so 1212101 would become 1312101 with its length kept.
    // Both balance tables are changed alike, so that accounts and their documents still agree.
    s.BaseEmpresa.execute("UPDATE " + sa + " SET Cuenta = '1312' || substr(Cuenta, 5) WHERE Cuenta LIKE '12%'");
    s.BaseEmpresa.execute("UPDATE " + sn + " SET Cuenta = '1312' || substr(Cuenta, 5) WHERE Cuenta LIKE '12%'");
    Sesion("05");   // April: the March invoices still open
    const auto p = lb::PrepararBimonetario(*contexto, 3033);
    ASSERT_TRUE(p);
    EXPECT_GT(p->filas, 0);
    EXPECT_EQ(static_cast<std::int64_t>(exportar(*p).size()), p->filas);
}

// Book 3.8 (configuration "000007": 3111001 added, 3911001 subtracted): a document whose rows
// lie apart in account order (another document on 3111001 between them) still makes one row.
TEST_F(PreparadoresPLE, InventarioUnDocumentoUnaFila) {
    auto& e = s.BaseEmpresa;
    lb::LineaLibro l;
    l.cuentas[0] = "3111001";
    l.cuentas[1] = "3911001";
    l.signo1 = "+";
    l.signo2 = "-";
    lb::GrabarLineasLibro(e, "000007", {l});
    // The key is built for the same seven-character accounts as the session's.
    const plugins::ClaveSaldos clave(7);
    // Adds one document row whose search key is made from the same account and auxiliary it
    // stores. The amount is bound once and fills both Apertura_Debe and Valor.
    const auto doc = [&](const char* cuenta, const char* aux, long long apertura) {
        e.execute("INSERT INTO " + db::quoteName(tablas.SN) +
                      " (Cuenta, Auxiliar, Tipo, Serie, Numero, BusquedaDoc, Fecha, Apertura_Debe, Cantidad, Valor) "
                      "VALUES (?1, ?2, '01', '', 'ACC-1', ?3, '2023-12-15', ?4, 10, ?4)",
                  {db::Value(cuenta), db::Value(aux), db::Value(clave.busquedaDoc(cuenta, aux, "01", "", "ACC-1")),
                   db::Value(db::Currency::fromUnits(apertura))});
    };
    doc("3111001", contable::kCliente, 500);
    doc("3111001", contable::kProveedor, 70);   // sorts between the two rows of the other document
    doc("3911001", contable::kCliente, 50);
    for (auto& n : contexto->trabajo) n = gestor.FileTemp(*sesion->tdbWork);
    const auto p = lb::PrepararBimonetario(*contexto, 3038);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->datos, "Dmm");
    // Three balance rows but two documents: the customer's rows on 3111001 and 3911001 are merged,
    // and the supplier's stands alone.
    EXPECT_EQ(p->filas, 2);
    auto q = sesion->tdbWork->prepare("SELECT Apertura_Debe, Apertura_Haber FROM " +
                                      db::quoteName(contexto->TablaTrabajo(1)) + " WHERE Auxiliar = ?1");
    q.bind(1, db::Value(contable::kCliente));
    ASSERT_TRUE(q.step());
    EXPECT_EQ(q.columnCurrency(0), db::Currency::fromUnits(500));
    // The account with sign "-" arrives negated in its own column: 50 is stored, -50 is read.
    EXPECT_EQ(q.columnCurrency(1), db::Currency::fromUnits(-50));
    EXPECT_FALSE(q.step());
    // Ends this query before the export reads the work tables.
    q.reset();
    EXPECT_EQ(static_cast<std::int64_t>(exportar(*p).size()), p->filas);
    // The values: the period without the day.
    EXPECT_EQ(p->reporte.parametros[1].valor.toText(), "202401");
}

// The trial balance's movements of the period are the journal's, account by account (the class
// 79 aside: the posting of the destination chains also feeds its balance rows).
TEST_F(PreparadoresPLE, ComprobacionSumaElDiario) {
    Sesion("05");
    const auto p = lb::PrepararComprobacion(*contexto);
    const auto registros = exportar(p);
    ASSERT_EQ(static_cast<std::int64_t>(registros.size()), p.filas);
    std::map<std::string, std::pair<db::Currency, db::Currency>> diario;
    // Period "05" adds up the journals from January to April. The opening period "01" is left out,
    // because only movements are compared.
    for (const char* mes : {"02", "03", "04", "05"}) {
        auto q = s.BaseEmpresa.prepare("SELECT trim(Cuenta), DebeMN, HaberMN FROM " +
                                       db::quoteName(std::string("Tr") + mes + "2024"));
        while (q.step()) {
            auto& d = diario[q.columnText(0)];
            d.first += q.columnCurrency(1);
            d.second += q.columnCurrency(2);
        }
    }
    int comparadas = 0;
    for (const auto& r : registros) {
        std::vector<std::string> f;
        std::size_t i = 0;
        // Each field is closed by a bar, so "a|b|" gives two fields and anything after the last
        // bar is dropped.
        for (std::size_t j; (j = r.find('|', i)) != std::string::npos; i = j + 1) f.push_back(r.substr(i, j - i));
        ASSERT_EQ(f.size(), 19u) << r;
        EXPECT_EQ(f[0], "20240430");
        if (f[1].starts_with("79")) continue;
        const auto it = diario.find(f[1]);
        // An account without journal rows must show zero movements, not be missing or skipped.
        const db::Currency debe = it == diario.end() ? db::Currency() : it->second.first;
        const db::Currency haber = it == diario.end() ? db::Currency() : it->second.second;
        EXPECT_EQ(f[4], debe.toPlain()) << f[1];
        EXPECT_EQ(f[5], haber.toPlain()) << f[1];
        // Counts only accounts that moved, so that a run of zeros matching zeros cannot pass the
        // test.
        if (!debe.isZero() || !haber.isZero()) ++comparadas;
    }
    EXPECT_GT(comparadas, 5);
}

// Book 3.9 in January: each intangible with a cost (34) and an amortisation (39) row, the sums
// from the opening to the period (the book's date), the user in "DIA".
TEST_F(PreparadoresPLE, IntangiblesHastaElPeriodo) {
    auto& e = s.BaseEmpresa;
    // The voucher type and number come back joined in the record: '900' and '000001' make
    // 900000001.
    e.execute("INSERT INTO " + db::quoteName(tablas.Ac) + " (Codigo, Tipo, Numero, Nombre, Intangible, Tipo_de_Voucher, "
              "Nro_Voucher) VALUES ('00051', '000001', '001', 'SOFTWARE', '000001', '900', '000001'), "
              "('00052', '000001', '001', 'LICENCIA', '000002', '900', '000002')");
    const plugins::ClaveSaldos clave(7);
    // Adds one asset balance row. Amortisation is passed as negative debits, and February is
    // filled with amounts that would show in the sums if the period were overrun.
    const auto activo = [&](const char* cuenta, const char* codigo, long long apertura, long long enero, long long febrero) {
        e.execute("INSERT INTO " + db::quoteName(tablas.AN) +
                      " (Cuenta, Activo, Tipo, Numero, Busqueda, Fecha_IDepresiacion, Apertura_Debe, Enero_Debe, "
                      "Febrero_Debe) VALUES (?1, ?2, '000001', '001', ?3, '2023-07-01', ?4, ?5, ?6)",
                  {db::Value(cuenta), db::Value(codigo), db::Value(clave.busquedaActivo(cuenta, codigo, "000001", "001")),
                   db::Value(db::Currency::fromUnits(apertura)), db::Value(db::Currency::fromUnits(enero)),
                   db::Value(db::Currency::fromUnits(febrero))});
    };
    activo("3431101", "00051", 12000, 600, 999);
    activo("3931101", "00051", -2000, -100, -100);
    activo("3431101", "00052", 5000, 0, 0);   // no amortisation row: not in the book
    // No call to Sesion is needed: the fixture's period "02" is already January.
    const auto p = lb::PrepararBimonetario(*contexto, 3039);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->datos, "Dmm");
    EXPECT_EQ(p->filas, 1);
    ASSERT_EQ(p->reporte.parametros.size(), 3u);
    EXPECT_EQ(p->reporte.parametros[1].valor.toText(), "20240131");
    EXPECT_EQ(p->reporte.parametros[2].nombre, "DIA");
    const auto registros = exportar(*p);
    ASSERT_EQ(registros.size(), 1u);
    // Opening and January: 12,600 of cost, -2,100 amortised; February is after the book's date.
    EXPECT_EQ(registros[0], "20240131|900000001|M001|01/07/2023|3431101|SOFTWARE|12600.00|-2100.00|1|");
}

} // namespace
} // namespace vorlan::test
