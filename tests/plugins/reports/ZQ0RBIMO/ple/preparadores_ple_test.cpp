// The preparers of the electronic books exported from the balance tables, over the posted
// company (period "02" of 2024): the selections and their account bounds, the period values in
// order, and a count that is always the number of records the export writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "ZQ0ARCDB/Archivodb.h"
#include "ZQ0RBIMO/LibroInventarioDatos.h"
#include "ZQ0RBIMO/LibrosPLE.h"
#include "ZQ0SACTB/UDSaldosCTB.h"
#include "activos/LibrosActivos.h"
#include "empresa_contable.h"
#include "files/escritura.h"
#include "ple_reglas.h"
#include "report/reporte.h"
#include "report/salida.h"
#include "shell/session/ParametrosSesion.h"

namespace vorlan::test {
namespace {

namespace lb = plugins::libros;

class PreparadoresPLE : public EmpresaContable {
protected:
    std::string mes() const override { return "02"; }

    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        s.BaseEmpresa.execute("DELETE FROM xCtbCapital");
        s.BaseEmpresa.execute("INSERT INTO xCtbCapital (Capital, Valor, Suscritas, Pagadas, Accionistas) "
                              "VALUES (?1, ?2, 10000, 10000, 2)",
                              {db::Value(db::Currency::fromUnits(100000)), db::Value(db::Currency::fromUnits(10))});
        Sesion();
    }

    void Sesion(const char* periodo = nullptr) {
        sesion = std::make_unique<common::ParametrosdeSesion>(shell::ParametrosSesion(s, nullptr));
        if (periodo) sesion->tcMesPro = periodo;
        tablas = lb::InitLegalBookTableNames(*sesion);
        contexto = std::make_unique<lb::ContextoPLE>(lb::ContextoPLE{*sesion, gestor, tablas, {}});
        for (auto& n : contexto->trabajo) n = gestor.FileTemp(*sesion->tdbWork);
    }

    // The definition run over the company-year database with the preparer's hand-over: its records.
    std::vector<std::string> exportar(const lb::PreparacionPLE& p) { return ejecutar(p).registros; }
    // The same written as the book file, as the driver writes it.
    std::string archivo(const lb::PreparacionPLE& p, const std::filesystem::path& destino) {
        EXPECT_EQ(report::ExportarTexto(ejecutar(p), destino), 0);
        return files::LeerArchivo(destino);
    }
    report::Documento ejecutar(const lb::PreparacionPLE& p) {
        auto r = report::Reporte::Abrir(std::filesystem::path(VORLAN_SOURCE_DIR) / "resources" / "reports" /
                                        "Report Files" / p.reporte.archivo);
        std::map<std::string, std::string> vinculos(p.reporte.tablas.begin(), p.reporte.tablas.end());
        for (int i = 0; i < r->CantidadTablas(); ++i) {
            const auto it = vinculos.find(r->NombreTabla(i));
            const auto& base = p.datos == "D" ? s.BaseEmpresa.path() : sesion->tdbWork->path();
            r->FijarUbicacion(i, base, it != vinculos.end() ? it->second : r->UbicacionTabla(i));
        }
        int n = 1;
        for (const auto& par : p.reporte.parametros) r->AgregarValorParametro(n++, par.valor);
        r->FormulaSeleccion(p.reporte.seleccion);
        return r->Ejecutar();
    }

    // The balance (debits less credits) of the rows of a company balance table that meet `donde`,
    // from the opening through the period `hasta`, read column by column.
    db::Currency Saldo(const std::string& tabla, const std::string& donde, int hasta) {
        static const char* kPeriodos[] = {"Apertura", "Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio"};
        std::string columnas;
        for (int i = 0; i < hasta; ++i)
            columnas += std::string(i ? ", " : "") + kPeriodos[i] + "_Debe, " + kPeriodos[i] + "_Haber";
        db::Currency r;
        auto q = s.BaseEmpresa.prepare("SELECT " + columnas + " FROM " + db::quoteName(tabla) + " WHERE " + donde);
        while (q.step())
            for (int i = 0; i < 2 * hasta; ++i)
                if (!q.isNull(i)) r += i % 2 == 0 ? q.columnCurrency(i) : -q.columnCurrency(i);
        return r;
    }

    // Book 3.17 of period "05" against the journal (ComprobacionSumaElDiario).
    void ComprobacionDelDiario();

    plugins::Archivodb gestor;
    std::unique_ptr<common::ParametrosdeSesion> sesion;
    lb::TablasLibro tablas;
    std::unique_ptr<lb::ContextoPLE> contexto;
};

TEST_F(PreparadoresPLE, SeleccionesConLasCotasDeLaCuenta) {
    ASSERT_EQ(sesion->tiLongCta, 7);
    const std::map<int, std::string> casos = {
        {3032, "{Sa.Tipo} = '01' And {Sa.Cuenta} >= '10     ' And {Sa.Cuenta} <= '1099999' And {Pl.Analisis}"},
        {3033, "{Sa.Tipo} = '02' And {Sa.Cuenta} >= '12     ' And {Sa.Cuenta} <= '1399999'"},
        {30311, "({Sa.Tipo} = '01' Or {Sa.Tipo} = '02') And {Sa.Cuenta} >= '41     ' And {Sa.Cuenta} <= '4199999' "
                "And {Pl.Analisis}"},
    };
    for (const auto& [selector, seleccion] : casos) {
        const auto p = lb::PrepararBimonetario(*contexto, selector);
        ASSERT_TRUE(p) << selector;
        // The books of documents add the documents' balance at the period.
        EXPECT_EQ(p->reporte.seleccion.substr(0, seleccion.size()), seleccion);
        EXPECT_EQ(p->reporte.seleccion.size() > seleccion.size(), selector == 3033);
        // The customers' book reads its documents with their journal records from the work database.
        EXPECT_EQ(p->datos, selector == 3033 ? "Dmm" : "D");
    }
    EXPECT_FALSE(lb::PrepararBimonetario(*contexto, 9999));
}

TEST_F(PreparadoresPLE, ValoresDelPeriodoEnOrden) {
    struct Caso {
        const char* periodo;
        int selector;
        const char* mesano;
    };
    const Caso casos[] = {{"02", 1011, "202401"},  {"02", 30314, "202401"}, {"02", 3032, "20240131"},
                          {"01", 3032, "20240101"}, {"14", 3032, "20241231"}, {"01", 1011, "202401"},
                          {"14", 30314, "202412"}};
    for (const auto& c : casos) {
        Sesion(c.periodo);
        const auto p = lb::PrepararBimonetario(*contexto, c.selector);
        ASSERT_TRUE(p);
        ASSERT_GE(p->reporte.parametros.size(), 2u);
        EXPECT_EQ(p->reporte.parametros[0].nombre, "MESPRO");
        EXPECT_EQ(p->reporte.parametros[0].valor.toInt(), std::stoi(c.periodo));
        EXPECT_EQ(p->reporte.parametros[1].nombre, "MESANO");
        EXPECT_EQ(p->reporte.parametros[1].valor.toText(), c.mesano) << c.periodo << " " << c.selector;
    }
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
    const plugins::ClaveSaldos clave(7);
    const auto doc = [&](const char* cuenta, const char* aux, long long apertura) {
        e.execute("INSERT INTO " + db::quoteName(tablas.SN) +
                      " (Cuenta, Auxiliar, Tipo, Serie, Numero, BusquedaDoc, Fecha, Apertura_Debe, Cantidad, Valor, "
                      "Denominacion) VALUES (?1, ?2, '01', '', 'ACC-1', ?3, '2023-12-15', ?4, 10, ?4, '000006')",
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
    EXPECT_EQ(p->filas, 2);
    auto q = sesion->tdbWork->prepare("SELECT Apertura_Debe, Apertura_Haber FROM " +
                                      db::quoteName(contexto->TablaTrabajo(1)) + " WHERE Auxiliar = ?1");
    q.bind(1, db::Value(contable::kCliente));
    ASSERT_TRUE(q.step());
    EXPECT_EQ(q.columnCurrency(0), db::Currency::fromUnits(500));
    EXPECT_EQ(q.columnCurrency(1), db::Currency::fromUnits(-50));
    EXPECT_FALSE(q.step());
    q.reset();
    const auto registros = exportar(*p);
    EXPECT_EQ(static_cast<std::int64_t>(registros.size()), p->filas);
    // The values: the period's date, the book's field 1.
    EXPECT_EQ(p->reporte.parametros[1].valor.toText(), "20240131");
    // Each record: the date AAAAMMDD, the title's published code (table 15) of its kind of
    // security "000006", the number of titles in digits; the records pass the published rules.
    for (const auto& r : registros) {
        std::vector<std::string> f;
        for (std::size_t i = 0, j; (j = r.find('|', i)) != std::string::npos; i = j + 1) f.push_back(r.substr(i, j - i));
        ASSERT_EQ(f.size(), 12u) << r;
        EXPECT_EQ(f[0], "20240131") << r;
        EXPECT_EQ(f[6], "06") << r;
        EXPECT_EQ(f[8], "10") << r;
    }
    const auto libro = tmp.path() / "38.txt";
    archivo(*p, libro);
    VORLAN_SIN_REGLAS_PLE();
    EXPECT_EQ(test::ple::RevisarArchivo("030800", libro, 2024, 1), std::vector<std::string>{});
}

// The trial balance's movements of the period are the journal's, account by account, the
// transfer accounts 79 and the cost centres included: the pair the posting of a cost-centre line
// adds to their balance rows is not the journal's. As shipped, and with a chart whose rows carry
// the type 0 (no heading of the statements): every account with movements is a record.
TEST_F(PreparadoresPLE, ComprobacionSumaElDiario) {
    for (const bool sinTitulo : {false, true}) {
        SCOPED_TRACE(sinTitulo ? "tipo 0" : "plan entregado");
        if (sinTitulo) s.BaseEmpresa.execute("UPDATE Pl2024 SET Tipo = 0");
        ComprobacionDelDiario();
    }
}

void PreparadoresPLE::ComprobacionDelDiario() {
    Sesion("05");
    const auto p = lb::PrepararComprobacion(*contexto);
    EXPECT_EQ(p.datos, "Dmm");
    const auto registros = exportar(p);
    ASSERT_EQ(static_cast<std::int64_t>(registros.size()), p.filas);
    std::map<std::string, std::pair<db::Currency, db::Currency>> diario;
    for (const char* mes : {"02", "03", "04", "05"}) {
        auto q = s.BaseEmpresa.prepare("SELECT trim(Cuenta), DebeMN, HaberMN FROM " +
                                       db::quoteName(std::string("Tr") + mes + "2024"));
        while (q.step()) {
            auto& d = diario[q.columnText(0)];
            d.first += q.columnCurrency(1);
            d.second += q.columnCurrency(2);
        }
    }
    int comparadas = 0, transferencias = 0;
    db::Currency debeLibro, haberLibro;
    for (const auto& r : registros) {
        std::vector<std::string> f;
        std::size_t i = 0;
        for (std::size_t j; (j = r.find('|', i)) != std::string::npos; i = j + 1) f.push_back(r.substr(i, j - i));
        ASSERT_EQ(f.size(), 19u) << r;
        EXPECT_EQ(f[0], "20240430");
        debeLibro += *db::Currency::parse(f[4]);
        haberLibro += *db::Currency::parse(f[5]);
        const auto it = diario.find(f[1]);
        const db::Currency debe = it == diario.end() ? db::Currency() : it->second.first;
        const db::Currency haber = it == diario.end() ? db::Currency() : it->second.second;
        EXPECT_EQ(f[4], debe.toPlain()) << f[1];
        EXPECT_EQ(f[5], haber.toPlain()) << f[1];
        if (!debe.isZero() || !haber.isZero()) ++comparadas;
        if (f[1].starts_with("79") && !haber.isZero()) ++transferencias;
    }
    EXPECT_GT(comparadas, 5);
    EXPECT_GT(transferencias, 0);
    // Both sides' sums are the journal's.
    db::Currency debeDiario, haberDiario;
    for (const auto& [cuenta, d] : diario) {
        debeDiario += d.first;
        haberDiario += d.second;
    }
    EXPECT_EQ(debeLibro, debeDiario);
    EXPECT_EQ(haberLibro, haberDiario);
}

// Book 3.9 in January: each intangible with a cost (34) and an amortisation (39) row, the sums
// from the opening to the period (the book's date), the user in "DIA".
TEST_F(PreparadoresPLE, IntangiblesHastaElPeriodo) {
    auto& e = s.BaseEmpresa;
    e.execute("INSERT INTO " + db::quoteName(tablas.Ac) + " (Codigo, Tipo, Numero, Nombre, Intangible, Tipo_de_Voucher, "
              "Nro_Voucher) VALUES ('00051', '000001', '001', 'SOFTWARE', '000001', '900', '000001'), "
              "('00052', '000001', '001', 'LICENCIA', '000002', '900', '000002')");
    const plugins::ClaveSaldos clave(7);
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

// The bank and cash book 3.2 and the trial balance 3.17 of January (period "02") as files, byte
// for byte by our layouts, in account order: the opening's cash (5,000), banks in soles (80,000)
// and in dollars (USD 10,000 at 3.732), their totals on the accounts 10 and 104, the petty cash
// 102 without a balance yet; the trial balance's analysis accounts with the opening, January's
// movements (the purchases of 1,000 + 749.20 on 6011 and their destinations, the tax of 180 + 90,
// the supplier's 2,769.20), the sums, the balances and the balance sheet's or results' columns.
TEST_F(PreparadoresPLE, CajaYComprobacionExactos) {
    const auto caja = lb::PrepararBimonetario(*contexto, 3032);
    ASSERT_TRUE(caja);
    // Each balance once (no level account 10 or 104 beside its sub-accounts): the lines add to
    // the cash, the balance of 10.
    EXPECT_EQ(archivo(*caja, tmp.path() / "32.txt"),
        "20240131|101|99|-|PEN|5000.00|0.00|1|\r\n"
        "20240131|102|99|-|PEN|0.00|0.00|1|\r\n"
        "20240131|1041|99|191-0000001|PEN|80000.00|0.00|1|\r\n"
        "20240131|1042|99|191-0000002|USD|37320.00|0.00|1|\r\n");
    EXPECT_EQ(caja->filas, 4);
    EXPECT_EQ(Saldo("Sa2024", "trim(Cuenta) = '10' AND Tipo = '01'", 2), *db::Currency::parse("122320.00"));
    const std::string cero = "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|1|\r\n";
    std::string esperado;
    esperado += "20240131|101|5000.00|0.00|0.00|0.00|5000.00|0.00|5000.00|0.00|0.00|0.00|5000.00|0.00|0.00|0.00|0.00|0.00|1|\r\n";
    esperado += "20240131|102|" + cero;
    esperado += "20240131|1041|80000.00|0.00|0.00|0.00|80000.00|0.00|80000.00|0.00|0.00|0.00|80000.00|0.00|0.00|0.00|0.00|0.00|1|\r\n";
    esperado += "20240131|1042|37320.00|0.00|0.00|0.00|37320.00|0.00|37320.00|0.00|0.00|0.00|37320.00|0.00|0.00|0.00|0.00|0.00|1|\r\n";
    esperado += "20240131|1212|" + cero;
    esperado += "20240131|20111|0.00|0.00|1749.20|0.00|1749.20|0.00|1749.20|0.00|0.00|0.00|1749.20|0.00|0.00|0.00|0.00|0.00|1|\r\n";
    esperado += "20240131|33411|30000.00|0.00|0.00|0.00|30000.00|0.00|30000.00|0.00|0.00|0.00|30000.00|0.00|0.00|0.00|0.00|0.00|1|\r\n";
    esperado += "20240131|33611|" + cero;
    esperado += "20240131|40111|0.00|0.00|270.00|0.00|270.00|0.00|270.00|0.00|0.00|0.00|270.00|0.00|0.00|0.00|0.00|0.00|1|\r\n";
    esperado += "20240131|4031|" + cero;
    esperado += "20240131|4212|0.00|0.00|0.00|2769.20|0.00|2769.20|0.00|2769.20|0.00|0.00|0.00|2769.20|0.00|0.00|0.00|0.00|1|\r\n";
    esperado += "20240131|5011|0.00|152320.00|0.00|0.00|0.00|152320.00|0.00|152320.00|0.00|0.00|0.00|152320.00|0.00|0.00|0.00|0.00|1|\r\n";
    esperado += "20240131|6011|0.00|0.00|1749.20|0.00|1749.20|0.00|1749.20|0.00|0.00|0.00|0.00|0.00|1749.20|0.00|0.00|0.00|1|\r\n";
    esperado += "20240131|6031|" + cero;
    esperado += "20240131|6111|0.00|0.00|0.00|1749.20|0.00|1749.20|0.00|1749.20|0.00|0.00|0.00|0.00|0.00|1749.20|0.00|0.00|1|\r\n";
    esperado += "20240131|63111|0.00|0.00|250.00|0.00|250.00|0.00|250.00|0.00|0.00|0.00|0.00|0.00|250.00|0.00|0.00|0.00|1|\r\n";
    esperado += "20240131|656|0.00|0.00|500.00|0.00|500.00|0.00|500.00|0.00|0.00|0.00|0.00|0.00|500.00|0.00|0.00|0.00|1|\r\n";
    esperado += "20240131|6591|" + cero;
    esperado += "20240131|70121|" + cero;
    esperado += "20240131|776|" + cero;
    // 791 the journal's 750.00: the cost centre's 250.00 pair is not the journal's
    esperado += "20240131|791|0.00|0.00|0.00|750.00|0.00|750.00|0.00|750.00|0.00|0.00|0.00|0.00|0.00|750.00|0.00|0.00|1|\r\n";
    esperado += "20240131|792|" + cero;
    esperado += "20240131|921|" + cero;
    esperado += "20240131|941|0.00|0.00|750.00|0.00|750.00|0.00|750.00|0.00|0.00|0.00|0.00|0.00|750.00|0.00|0.00|0.00|1|\r\n";
    esperado += "20240131|951|" + cero;
    esperado += "20240131|971|" + cero;
    const auto comprobacion = lb::PrepararComprobacion(*contexto);
    EXPECT_EQ(archivo(comprobacion, tmp.path() / "317.txt"), esperado);
    EXPECT_EQ(comprobacion.filas, 26);
}

// The exported books and the trial balance of the opening and the closing periods (January's and
// December's books) pass the record check of the published rules.
TEST_F(PreparadoresPLE, ExportadosEnAperturaYCierreCumplenLasReglas) {
    const std::map<int, std::string> codigos = {
        {1011, "010100"},  {1012, "010200"},  {3032, "030200"},  {3033, "030300"},  {3034, "030400"},
        {3035, "030500"},  {3036, "030600"},  {3038, "030800"},  {3039, "030900"},  {30311, "031100"},
        {30312, "031200"}, {30313, "031300"}, {30314, "031400"}, {30315, "031500"}, {33161, "031601"},
        {33162, "031602"}};
    // The closing period's journal, as the period switch makes it.
    ASSERT_NE(gestor.CopyStructCTB(s.BaseSistemaLocal, s.BaseEmpresa, "xCtbTra", "Tr142024", true, 7), 0);
    for (const auto& [periodo, mes] : {std::pair{"01", 1}, std::pair{"14", 12}}) {
        Sesion(periodo);
        std::int64_t registros = 0;
        const auto revisar = [&](const std::string& codigo, const lb::PreparacionPLE& p) {
            SCOPED_TRACE(codigo + " " + periodo);
            const auto f = tmp.path() / (codigo + "-" + periodo + ".txt");
            archivo(p, f);
            registros += p.filas;
            if (!test::ple::HayReglas()) return;
            std::vector<std::string> faltas;
            for (auto& falta : test::ple::RevisarArchivo(codigo, f, 2024, mes))
                // 1.2 without a beneficiary: its remark prescribes "-" for the identity type, which
                // table 2 does not list; the operation's description keeps its blanks
                if (codigo != "010200" || (falta.find("campo 9 (-): no está en la tabla 2") == std::string::npos &&
                                           falta.find("campo 8 (") == std::string::npos))
                    faltas.push_back(falta);
            EXPECT_EQ(faltas, std::vector<std::string>{});
        };
        for (int selector : lb::SelectoresPLE()) {
            const auto p = lb::PrepararBimonetario(*contexto, selector);
            ASSERT_TRUE(p) << selector;
            revisar(codigos.at(selector), *p);
        }
        revisar("031700", lb::PrepararComprobacion(*contexto));
        EXPECT_GT(registros, 5) << periodo;
    }
    VORLAN_SIN_REGLAS_PLE();   // the rule checks above ran: without the published data, skipped
}

// The fixed-asset book 7.1 holds the assets of its date: the computer bought in period 04
// (March) and used from 1 April is in none of the books of periods 01 to 04 (March's leaves it
// out as not yet in use and says so) and in that of 05; in every period the rows' historical
// values add to the asset balances of the accounts 33 up to the period of the assets it holds,
// and the book passes the published rules.
TEST_F(PreparadoresPLE, ActivosDelLibroALaFechaDelLibro) {
    for (int p = 1; p <= 5; ++p) {
        const std::string periodo = "0" + std::to_string(p);
        SCOPED_TRACE(periodo);
        Sesion(periodo.c_str());
        const auto r = lb::PrepararActivosFijos(*contexto);
        const db::Currency saldo = Saldo(tablas.AN, p == 4 ? "Cuenta LIKE '33%' AND Activo <> '00002'" : "Cuenta LIKE '33%'", p);
        EXPECT_EQ(r.sinUso.size(), p == 4 ? 1u : 0u);
        auto q = sesion->tdbWork->prepare("SELECT Codigo, Valor_Historico FROM " + db::quoteName(contexto->TablaTrabajo(2)));
        std::set<std::string> activos;
        db::Currency historico;
        while (q.step()) {
            activos.insert(q.columnText(0));
            historico += q.columnCurrency(1);
        }
        q.reset();
        EXPECT_EQ(r.filas, static_cast<std::int64_t>(activos.size()));
        EXPECT_EQ(activos.contains("00002"), p >= 5);
        EXPECT_TRUE(activos.contains("00001"));
        EXPECT_EQ(historico, saldo);
        const auto f = tmp.path() / ("71-" + periodo + ".txt");
        const common::activos::TablasLibroActivos t{contexto->TablaTrabajo(12), contexto->TablaTrabajo(2),
                                                    contexto->TablaTrabajo(4)};
        EXPECT_EQ(common::activos::GenerarLibroActivosFijos(*sesion->tdbWork, *sesion->tdbEmpresa, t, "2024", periodo, f).lineas, r.filas);
        [&] {
            VORLAN_SIN_REGLAS_PLE();
            EXPECT_EQ(test::ple::RevisarArchivo("070100", f, 2024, std::max(1, p - 1)), std::vector<std::string>{});
        }();
    }
}

// The leased assets 7.4 of the opening and the closing periods: a leased asset on account 32 with
// its master record; both books pass the record check of the published rules.
TEST_F(PreparadoresPLE, Arrendamiento74EnAperturaYCierreCumpleLasReglas) {
    auto& e = s.BaseEmpresa;
    e.execute("INSERT INTO " + db::quoteName(tablas.Pl) + " (Cuenta, Nombre, Analisis, Longitud, Activo_Fijo) "
              "VALUES ('3221101', 'Equipos en arrendamiento', 1, 7, 1)");
    e.execute("INSERT INTO " + db::quoteName(tablas.Ac) + " (Codigo, Tipo, Numero, Nombre, Fecha_de_Adquisicion, "
              "FDepreciacion_Inicial, Porc_Depreciacion, Tipo_de_Voucher, Nro_Voucher, Mes_Voucher, Ano_Voucher, "
              "Contrato_Leasing, Fecha_Leasing, Cuotas_Leasing, Precio) VALUES ('00061', '000000', '001', 'Camioneta', "
              "'2023-05-10', '2023-06-01', 20, '900', '000001', 1, '2024', 'LS-2023-01', '2023-05-01', 36, ?1)",
              {db::Value(db::Currency::fromUnits(90000))});
    const plugins::ClaveSaldos clave(7);
    e.execute("INSERT INTO " + db::quoteName(tablas.AN) + " (Cuenta, Activo, Tipo, Numero, Busqueda, Apertura_Debe) "
              "VALUES ('3221101', '00061', '000000', '001', ?1, ?2)",
              {db::Value(clave.busquedaActivo("3221101", "00061", "000000", "001")),
               db::Value(db::Currency::fromUnits(90000))});
    for (const char* periodo : {"01", "14"}) {
        SCOPED_TRACE(periodo);
        Sesion(periodo);
        const auto r = lb::PrepararActivosArrendamiento(*contexto);
        ASSERT_EQ(r.filas, 1);
        EXPECT_EQ(r.sinMaestro, 0);
        const auto f = tmp.path() / (std::string("74-") + periodo + ".txt");
        const common::activos::TablasLibroActivos t{contexto->TablaTrabajo(12), contexto->TablaTrabajo(2),
                                                    contexto->TablaTrabajo(4)};
        EXPECT_EQ(common::activos::GenerarLibroActivosDetalle(*sesion->tdbWork, *sesion->tdbEmpresa, t, "2024", periodo, f).lineas, 1);
        EXPECT_EQ(files::LeerArchivo(f).substr(0, 9), "20240000|");
        if (test::ple::HayReglas()) {
            EXPECT_EQ(test::ple::RevisarArchivo("070400", f, 2024, 0), std::vector<std::string>{});
        }
    }
    VORLAN_SIN_REGLAS_PLE();   // the rule checks above ran: without the published data, skipped
}

} // namespace
} // namespace vorlan::test
