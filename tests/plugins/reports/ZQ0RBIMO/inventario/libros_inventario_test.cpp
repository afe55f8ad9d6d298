// The inventory-book formats 3.8 (securities) and 3.9 (intangibles) built on the posted year with
// securities, intangibles and their amortisation written on top, their definitions laid out, and
// the window that keeps the books' account lines.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <memory>

#include "ZQ0ARCDB/Archivodb.h"
#include "ZQ0RBIMO/ConfiguraLibros.h"
#include "ZQ0RBIMO/Constructores.h"
#include "ZQ0SACTB/UDSaldosCTB.h"
#include "db/text.h"
#include "empresa_contable.h"
#include "report/reporte.h"
#include "report/salida.h"
#include "session/ParametrosSesion.h"

namespace vorlan::test {
namespace {

namespace libros = plugins::libros;
using db::Currency;
using db::Value;

// Two issuers give the balances two auxiliary codes: ACC-001 is held under the first and ACC-777
// under the second, so the tests can tell grouping by document from grouping by account.
constexpr const char* kEmisor1 = "20100000011";
constexpr const char* kEmisor2 = "20100000012";

Currency U(long long unidades) { return Currency::fromUnits(unidades); }

// The fixture writes its own rows over the posted year of the base class, so every expected total
// below can be worked out from the amounts in Valores() and Intangibles(). A change to one of
// those amounts has to be carried into the totals of the tests.
class LibrosInventario : public EmpresaContable {
protected:
    void SetUp() override {
        EmpresaContable::SetUp();
        // A fatal assertion inside the base SetUp leaves only that function, so without this check
        // the inserts would run on a company that was not set up.
        if (HasFatalFailure()) return;
        // Both sets of rows go in under one transaction and are committed before the session
        // parameters and work table names are taken.
        auto tx = s.BaseEmpresa.transaction();
        Valores();
        Intangibles();
        tx.commit();
        p = shell::ParametrosSesion(s, nullptr);
        // These are names only at this point: the failure test expects none of the first four to
        // exist as a table when the first preparation fails.
        for (auto& t : trabajo) t = gestor.FileTemp(s.BaseTrabajo);
        // The names are derived from p, so p has to be filled on the line before it.
        tablas = libros::InitLegalBookTableNames(p);
    }

    // Securities: the share ACC-001 of the first issuer in two rows of the document balances
    // (accounts 30111 and 30221) with another document between them, a document whose
    // denomination has no name, and a document outside the accounts 30.
    void Valores() {
        auto& e = s.BaseEmpresa;
        // Both codes are removed first: 000099 is then inserted with a name the test knows, while
        // 999999 stays without one and stands for a denomination that cannot be resolved.
        e.execute("DELETE FROM Gr WHERE Prefijo = 'DV' AND Codigo IN ('000099', '999999')");
        e.execute("INSERT INTO Gr (Prefijo, Codigo, Nombre, PrefijoCodigo) VALUES ('DV', '000099', 'ACCIONES COMUNES', "
                  "'DV000099')");
        e.execute("INSERT INTO Au2024 (Auxiliar, Nombre) VALUES (?1, 'BANCO EMISOR S.A.'), (?2, 'MINERA EMISORA S.A.')",
                  {Value(kEmisor1), Value(kEmisor2)});
        const plugins::ClaveSaldos clave(7);
        // Inserts one document and then the account and auxiliary balance that belongs to it.
        // Debits go to the opening and January and the credit goes to February, so moving the
        // period by one month shows which columns were added up.
        const auto doc = [&](const char* tabla, const char* cuenta, const char* aux, const char* numero,
                             const char* denominacion, Currency apertura, Currency enero, Currency febreroHaber,
                             double cantidad, Currency valor) {
            e.execute(std::string("INSERT INTO ") + tabla +
                          " (Cuenta, Auxiliar, Tipo, Serie, Numero, BusquedaDoc, Fecha, Denominacion, Tipo_Accion, "
                          "Intangible, Apertura_Debe, Enero_Debe, Febrero_Haber, Cantidad, Valor) VALUES "
                          "(?1, ?2, '01', '', ?3, ?4, '2024-01-15', ?5, 'A00001', '', ?6, ?7, ?8, ?9, ?10)",
                      {Value(cuenta), Value(aux), Value(numero), Value(clave.busquedaDoc(cuenta, aux, "01", "", numero)),
                       Value(denominacion), Value(apertura), Value(enero), Value(febreroHaber), Value(cantidad), Value(valor)});
            // The balance goes to the table of the same currency: SN2024 pairs with Sa2024, and
            // SE2024 with Ex2024. OR IGNORE lets a document be added for an account and auxiliary
            // that already have their balance row.
            e.execute(std::string("INSERT OR IGNORE INTO ") + (std::string(tabla) == "SN2024" ? "Sa2024" : "Ex2024") +
                          " (Cuenta, Auxiliar, Busqueda, Tipo, Longitud) VALUES (?1, ?2, ?3, '02', 5)",
                      {Value(cuenta), Value(aux), Value(clave.busqueda(cuenta, aux, ""))});
        };
        // ACC-001 adds up over its two national rows: debits 1000 + 500 + 250 = 1750, credit 200,
        // quantity 10 + 5 = 15 and value 1000 + 250 = 1250.
        doc("SN2024", "30111", kEmisor1, "ACC-001", "000099", U(1000), U(500), U(200), 10, U(1000));
        doc("SN2024", "30111", kEmisor2, "ACC-777", "999999", U(300), U(0), U(0), 3, U(300));
        doc("SN2024", "30221", kEmisor1, "ACC-001", "000099", U(0), U(250), U(0), 5, U(250));
        // Account 12121 lies outside the 30 range, so this document must be missing both from the
        // work table and from the printed book.
        doc("SN2024", "12121", kEmisor1, "F001-1", "", U(90), U(0), U(0), 0, U(0));
        // The only foreign currency row has an amount of its own, 270, so a run that read the
        // wrong currency could not give the right total by chance.
        doc("SE2024", "30111", kEmisor1, "ACC-001", "000099", U(270), U(0), U(0), 10, U(270));
    }

    // Intangibles: a program with its cost (34111) and amortisation (39111), January and
    // February posted; a licence with a cost row and no amortisation row.
    void Intangibles() {
        auto& e = s.BaseEmpresa;
        e.execute("INSERT INTO Ac2024 (Codigo, Tipo, Numero, Nombre, Intangible) VALUES "
                  "('00001', '000001', '001', 'SOFTWARE CONTABLE', '000001'), "
                  "('00002', '000001', '002', 'LICENCIA SIN AMORTIZAR', '000002')");
        const plugins::ClaveSaldos clave(7);
        // The last amount goes to Febrero_Debe for either kind of account. The amortisation row
        // therefore passes -100, a negative debit that has the same effect on the balance as a
        // credit of 100.
        const auto activo = [&](const char* cuenta, const char* codigo, const char* numero, long long aperturaDebe,
                                long long aperturaHaber, long long eneroDebe, long long eneroHaber, long long febrero) {
            e.execute("INSERT INTO AN2024 (Cuenta, Activo, Tipo, Numero, Busqueda, Fecha_IDepresiacion, Apertura_Debe, "
                      "Apertura_Haber, Enero_Debe, Enero_Haber, Febrero_Debe) VALUES "
                      "(?1, ?2, '000001', ?3, ?4, '2023-07-01', ?5, ?6, ?7, ?8, ?9)",
                      {Value(cuenta), Value(codigo), Value(numero), Value(clave.busquedaActivo(cuenta, codigo, "000001", numero)),
                       Value(U(aperturaDebe)), Value(U(aperturaHaber)), Value(U(eneroDebe)), Value(U(eneroHaber)),
                       Value(U(febrero))});
        };
        // With the amortisation row below, the balances by period are: at 01, 12000 and -2000; at
        // 02, 12600 and -2100; once February counts, 13599 and -2200.
        activo("34111", "00001", "001", 12000, 0, 600, 0, 999);
        activo("39111", "00001", "001", 0, 2000, 0, 100, -100);
        activo("34111", "00002", "002", 5000, 0, 0, 0, 0);
        // Longitud is taken from the length of the account code, so 34111 is stored with 5 and its
        // parent 341 with 3.
        const auto cuenta = [&](const char* c, long long apertura, long long enero, long long febrero) {
            e.execute("INSERT INTO Sa2024 (Cuenta, Busqueda, Tipo, Longitud, Apertura_Debe, Enero_Debe, Febrero_Debe) "
                      "VALUES (?1, ?2, '01', ?3, ?4, ?5, ?6)",
                      {Value(c), Value(clave.busqueda(c, "", "")), Value(static_cast<long long>(std::string(c).size())),
                       Value(U(apertura)), Value(U(enero)), Value(U(febrero))});
        };
        // The opening of 17000 is the sum of the two assets on this account, 12000 + 5000, and
        // January and February repeat the 600 and 999 of the first one.
        cuenta("34111", 17000, 600, 999);
        cuenta("341", 17000, 600, 999);   // not kept for analysis
    }

    // The month is the period of the book, and the amounts run up to the month before it: "01"
    // takes the opening alone, "02" adds January, and "05" reaches April. The call writes the
    // month into the fixture's p, where it stays until the next call.
    libros::ContextoLibro Contexto(const char* mes, bool extranjera = false) {
        p.tcMesPro = mes;
        libros::ContextoLibro c{p, gestor, tablas, trabajo};
        c.extranjera = extranjera;
        return c;
    }

    // Lists the work tables whose name is a Z followed by a digit. Taken before and after a
    // failing run, the two lists show whether the run left a table behind. The cast is needed
    // because isdigit is undefined for a negative char.
    std::vector<std::string> TablasZ() {
        std::vector<std::string> r;
        for (const auto& t : s.BaseTrabajo.tableNames())
            if (t.size() > 1 && (t[0] == 'Z' || t[0] == 'z') && std::isdigit(static_cast<unsigned char>(t[1]))) r.push_back(t);
        return r;
    }

    std::int64_t Filas(const std::string& tabla) {
        return s.BaseTrabajo.scalar("SELECT COUNT(*) FROM " + db::quoteName(tabla))->toInt();
    }

    // The definition (of "Report Files", or "Text Files") laid out on the work tables handed
    // over, with the values and selection of the hand-over.
    report::Documento Documento(const libros::Preparacion& h, bool texto = false) {
        // The definition is read from the source tree, so the test lays out the same files that
        // are kept in resources.
        const auto ruta = std::filesystem::path(VORLAN_SOURCE_DIR) / "resources" / "reports" /
                          (texto ? "Text Files" : "Report Files") / h.archivo;
        auto r = report::Reporte::Abrir(ruta);
        // Each alias of the definition is pointed at the work table handed over for it. Locations,
        // values, selection and orientation are all set before Ejecutar() lays the report out.
        for (const auto& [alias, tabla] : h.tablas) r->FijarUbicacion(r->IndiceTabla(alias), s.BaseTrabajo.path(), tabla);
        for (std::size_t i = 0; i < h.parametros.size(); ++i)
            r->AgregarValorParametro(static_cast<int>(i) + 1, h.parametros[i].valor);
        r->FormulaSeleccion(h.seleccion);
        // The hand-over and the report number the orientation differently: 1 becomes 2 and
        // anything else becomes 1. Format 3.8 hands over 1 and is laid out with 2, while 3.9 hands
        // over 0 and is laid out with 1.
        r->Orientacion(h.orientacion == 1 ? 2 : 1);
        return r->Ejecutar();
    }

    // The match is on the whole text of a cell, so an amount has to be written as the report
    // formats it: "1,550.00" is found, "1550" is not.
    static bool Muestra(const report::Documento& d, const std::string& texto) {
        for (const auto& f : d.filas)
            for (const auto& c : f)
                if (c.texto == texto) return true;
        return false;
    }

    common::ParametrosdeSesion p;
    plugins::Archivodb gestor;
    libros::TablasLibro tablas;
    // The two formats share these names. Format 3.8 fills 0 to 3 with documents, chart,
    // auxiliaries and account balances, and 3.9 fills 0 and 1 with assets and accounts, so
    // preparing one format replaces tables of the other.
    std::array<std::string, 9> trabajo;
};

// Keeps the order of the hand-over, which matters because Documento() passes the values to the
// report by position, counted from 1.
std::vector<std::string> Nombres(const libros::Preparacion& h) {
    std::vector<std::string> r;
    for (const auto& v : h.parametros) r.push_back(v.nombre);
    return r;
}

struct FilaValores {
    std::string cuenta, detalle;
    Currency debe, haber, valor;
    double cantidad;
};

// Rows are keyed by auxiliary and document number, as in "20100000011/ACC-001". Two rows with the
// same key would collapse into one here, so the tests also look at the record count or at
// COUNT(*).
std::map<std::string, FilaValores> LeerValores(db::Database& w, const std::string& tabla) {
    std::map<std::string, FilaValores> r;
    auto q = w.prepare("SELECT Auxiliar, Numero, Cuenta, Detalle, Apertura_Debe, Apertura_Haber, Cantidad, Valor FROM " +
                       db::quoteName(tabla));
    // The query gives Cantidad before Valor while the struct holds valor before cantidad, which is
    // why column 7 is read ahead of column 6.
    while (q.step())
        r[q.columnText(0) + "/" + q.columnText(1)] = {q.columnText(2), q.columnText(3), q.columnCurrency(4),
                                                      q.columnCurrency(5), q.columnCurrency(7), q.columnDouble(6)};
    return r;
}

TEST_F(LibrosInventario, Formato38UnaFilaPorDocumentoAunqueSusFilasEstenSeparadas) {
    const auto c = Contexto("05");
    const auto h = libros::PrepararFormato3_8(c);
    EXPECT_EQ(h.archivo, "Formato3_8.rpt");
    EXPECT_EQ(h.orientacion, 1);
    // The bounds are padded to seven characters, so the text comparison takes in every account
    // that begins with 30. The accounts in the work tables are trimmed before they are compared
    // below.
    EXPECT_EQ(h.seleccion, std::string(libros::kTiposDos) + "{Sa.Cuenta} >= '30     ' And {Sa.Cuenta} <= '3099999'");
    EXPECT_EQ(Nombres(h), (std::vector<std::string>{"CIA", "MESPRO", "MESANO", "USER", "MONEDA", "RUC"}));
    EXPECT_EQ(h.parametros[1].valor.toInt(), 5);
    EXPECT_EQ(h.parametros[4].valor.toText(), "M.Nacional");
    // The order is part of what is checked: the account balances come first although they sit in
    // the fourth work table.
    const std::vector<std::pair<std::string, std::string>> tablasEsperadas{
        {"Sa", trabajo[3]}, {"SN", trabajo[0]}, {"Pl", trabajo[1]}, {"Au", trabajo[2]}};
    EXPECT_EQ(h.tablas, tablasEsperadas);

    const auto filas = LeerValores(s.BaseTrabajo, trabajo[0]);
    ASSERT_EQ(filas.size(), 2u);
    // A document split into two rows would give 3 here, even though the map above would still hold
    // 2 entries.
    EXPECT_EQ(h.registros, 2);
    const auto& a = filas.at(std::string(kEmisor1) + "/ACC-001");
    EXPECT_EQ(db::text::trim(a.cuenta), "30111");        // the first account of the document
    EXPECT_EQ(a.detalle, "ACCIONES COMUNES");
    EXPECT_EQ(a.debe, -U(1750));                          // debits of both rows, negated
    EXPECT_EQ(a.haber, U(200));
    EXPECT_DOUBLE_EQ(a.cantidad, -15);
    // Quantity and value are negated in the same way as the debits, while the credits keep their
    // sign.
    EXPECT_EQ(a.valor, -U(1250));
    const auto& b = filas.at(std::string(kEmisor2) + "/ACC-777");
    EXPECT_EQ(b.detalle, "");                             // a denomination without a name
    EXPECT_EQ(b.debe, -U(300));

    // The chart, the auxiliaries and the account balances copied whole.
    EXPECT_EQ(Filas(trabajo[1]), s.BaseEmpresa.scalar("SELECT COUNT(*) FROM Pl2024")->toInt());
    EXPECT_EQ(Filas(trabajo[2]), s.BaseEmpresa.scalar("SELECT COUNT(*) FROM Au2024")->toInt());
    EXPECT_EQ(Filas(trabajo[3]), s.BaseEmpresa.scalar("SELECT COUNT(*) FROM Sa2024")->toInt());

    // A second run rebuilds the tables: the same rows, not twice as many.
    libros::PrepararFormato3_8(c);
    EXPECT_EQ(Filas(trabajo[0]), 2);
    EXPECT_EQ(Filas(trabajo[1]), s.BaseEmpresa.scalar("SELECT COUNT(*) FROM Pl2024")->toInt());
}

// Runs the same document through four periods and currencies. The February credit of 200 is absent
// at "02", because a period leaves its own month out, and present at "14". January's 500 and 250
// are absent at "01", which leaves the opening of 1000.
TEST_F(LibrosInventario, Formato38SumaHastaElPeriodoYEnLaMonedaElegida) {
    struct Caso {
        const char* mes;
        bool extranjera;
        Currency debe, haber;
        const char* moneda;
    };
    for (const Caso& k : {Caso{"02", false, -U(1750), U(0), "M.Nacional"}, Caso{"01", false, -U(1000), U(0), "M.Nacional"},
                          Caso{"14", false, -U(1750), U(200), "M.Nacional"}, Caso{"05", true, -U(270), U(0), "M.Extranjera"}}) {
        SCOPED_TRACE(std::string(k.mes) + (k.extranjera ? " ME" : " MN"));
        const auto h = libros::PrepararFormato3_8(Contexto(k.mes, k.extranjera));
        const auto filas = LeerValores(s.BaseTrabajo, trabajo[0]);
        const auto& a = filas.at(std::string(kEmisor1) + "/ACC-001");
        EXPECT_EQ(a.debe, k.debe);
        EXPECT_EQ(a.haber, k.haber);
        EXPECT_EQ(h.parametros[4].valor.toText(), k.moneda);
    }
}

TEST_F(LibrosInventario, Formato38ConErrorNoDejaTablasNiImprime) {
    s.BaseEmpresa.execute("DROP TABLE Gr");   // the denominations cannot be read
    // Taken after the fixture has reserved its names, so any difference afterwards comes from the
    // failed run.
    const auto antes = TablasZ();
    EXPECT_ANY_THROW(libros::PrepararFormato3_8(Contexto("05")));
    EXPECT_EQ(TablasZ(), antes);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(s.BaseTrabajo.hasTable(trabajo[static_cast<std::size_t>(i)]));
    // A database attached to the company connection during the run must be detached again even
    // when the run ends in an exception.
    EXPECT_FALSE(s.BaseEmpresa.scalar("SELECT COUNT(*) FROM pragma_database_list WHERE name <> 'main' AND name <> 'temp'")
                     ->toInt());
}

TEST_F(LibrosInventario, Formato38UnFalloTrasUnaCorridaDejaLasTablasAnteriores) {
    libros::PrepararFormato3_8(Contexto("05"));
    s.BaseEmpresa.execute("DROP TABLE Gr");
    EXPECT_ANY_THROW(libros::PrepararFormato3_8(Contexto("02")));
    const auto filas = LeerValores(s.BaseTrabajo, trabajo[0]);
    ASSERT_EQ(filas.size(), 2u);
    // The credit tells the two runs apart: a run at 05 gives 200 and one at 02 would give 0.
    EXPECT_EQ(filas.at(std::string(kEmisor1) + "/ACC-001").haber, U(200));   // still the run at 05
}

TEST_F(LibrosInventario, Formato39EnFebreroSumaAperturaYEnero) {
    const auto h = libros::PrepararFormato3_9(Contexto("02"));
    EXPECT_EQ(h.archivo, "Formato3_9.rpt");
    EXPECT_EQ(h.orientacion, 0);
    EXPECT_EQ(h.seleccion, "");
    EXPECT_EQ(Nombres(h), (std::vector<std::string>{"CIA", "MESANO", "USER", "MONEDA", "RUC"}));
    const std::vector<std::pair<std::string, std::string>> tablasEsperadas{{"Ac", trabajo[0]}, {"Pl", trabajo[1]}};
    EXPECT_EQ(h.tablas, tablasEsperadas);
    // Two assets have a cost on 34111, but only 00001 also has a row on 39111, and an asset needs
    // both to be in the book.
    EXPECT_EQ(h.registros, 1);   // the licence has no amortisation row

    auto q = s.BaseTrabajo.prepare("SELECT Codigo, Nombre, Intangible, Cuenta, La34, La39, Fecha_IDepresiacion FROM " +
                                   db::quoteName(trabajo[0]));
    ASSERT_TRUE(q.step());
    EXPECT_EQ(q.columnText(0), "00001");
    EXPECT_EQ(q.columnText(2), "01");                 // the last two characters of the kind
    EXPECT_EQ(db::text::trim(q.columnText(3)), "34111");
    EXPECT_EQ(q.columnCurrency(4), U(12600));         // opening + January, February left out
    EXPECT_EQ(q.columnCurrency(5), -U(2100));
    EXPECT_EQ(q.columnText(6), "2023-07-01");
    EXPECT_FALSE(q.step());

    auto qc = s.BaseTrabajo.prepare("SELECT Cuenta, Nombre, La34 FROM " + db::quoteName(trabajo[1]));
    std::map<std::string, Currency> cuentas;
    while (qc.step()) cuentas[db::text::trim(qc.columnText(0))] = qc.columnCurrency(2);
    EXPECT_EQ(cuentas.count("341"), 0u);              // not kept for analysis
    EXPECT_EQ(cuentas.at("34111"), U(17600));
}

// An intangible bought and amortised through the voucher window on the shipped chart, with
// accounts of its own (34121 and 39611): its amortisation account keeps balances by asset, so
// the intangible is in the format with both amounts.
TEST_F(LibrosInventario, Formato39ConUnIntangibleRegistradoEnElPlanDeFabrica) {
    s.BaseEmpresa.execute("INSERT INTO Ac2024 (Codigo, Tipo, Numero, Nombre, Intangible, Cuenta) VALUES "
                          "('00007', '000002', '001', 'LICENCIA DE USO', '000002', '34121')");
    {
        // The block ends the voucher helper before the book is prepared. The helper moves the
        // period to 03 to post and puts it back to 05 at the end.
        contable::Asentador a(s);
        a.periodo("03");
        a.dia(10);
        // An asset line needs the asset's code, kind and number, and these three must equal the
        // Ac2024 row inserted above for the balances to be kept under that asset.
        const auto activo = [&](const char* cuenta, const char* debe, const char* haber) {
            auto e = a.linea(cuenta, debe, haber);
            e.Activo = "00007";
            e.TipoActivo = "000002";
            e.NumeroActivo = "001";
            return e;
        };
        auto gasto = a.linea("68111", "700.00", "0");
        gasto.CentroCosto = "0101";
        // The purchase debits 34121 against 1041, and the second voucher charges 700 to expense
        // against 39611, so the book has to show 12000 and -700.
        ASSERT_TRUE(a.voucher("010", "000091", {activo("34121", "12000.00", "0"), a.linea("1041", "0", "12000.00")}));
        ASSERT_TRUE(a.voucher("010", "000092", {gasto, activo("39611", "0", "700.00")}));
        a.periodo("05");
    }
    // The streamed text is evaluated only when the assertion fails, that is when there is at least
    // one message, so front() is not reached on an empty list.
    ASSERT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    libros::PrepararFormato3_9(Contexto("05"));
    auto q = s.BaseTrabajo.prepare("SELECT La34, La39 FROM " + db::quoteName(trabajo[0]) + " WHERE Codigo = '00007'");
    ASSERT_TRUE(q.step());
    EXPECT_EQ(q.columnCurrency(0), U(12000));
    EXPECT_EQ(q.columnCurrency(1), -U(700));
    EXPECT_FALSE(q.step());
}

TEST_F(LibrosInventario, Formato39PorPeriodoMonedaYVariante) {
    struct Caso {
        const char* mes;
        bool sunat;
        Currency la34, la39;
        const char* archivo;
    };
    // At 01 only the openings count. At 14 the cost is 12000 + 600 + 999 = 13599 and the
    // amortisation is 2000 + 100 + 100 = 2200, shown negative. The second case also selects the
    // other definition through the sunat flag.
    for (const Caso& k : {Caso{"01", false, U(12000), -U(2000), "Formato3_9.rpt"},
                          Caso{"14", true, U(13599), -U(2200), "Formato3_9S.rpt"}}) {
        SCOPED_TRACE(k.mes);
        auto c = Contexto(k.mes);
        c.sunat = k.sunat;
        const auto h = libros::PrepararFormato3_9(c);
        EXPECT_EQ(h.archivo, k.archivo);
        auto q = s.BaseTrabajo.prepare("SELECT La34, La39 FROM " + db::quoteName(trabajo[0]));
        ASSERT_TRUE(q.step());
        EXPECT_EQ(q.columnCurrency(0), k.la34);
        EXPECT_EQ(q.columnCurrency(1), k.la39);
    }
    // Foreign currency reads the foreign asset balances: none here.
    const auto h = libros::PrepararFormato3_9(Contexto("05", true));
    EXPECT_EQ(h.registros, 0);
    // The currency is value 3 here and value 4 in format 3.8, because 3.9 has no MESPRO.
    EXPECT_EQ(h.parametros[3].valor.toText(), "M.Extranjera");
}

TEST_F(LibrosInventario, DefinicionesMuestranLasFilas) {
    const auto h8 = libros::PrepararFormato3_8(Contexto("05"));
    for (bool texto : {false, true}) {
        SCOPED_TRACE(texto);
        const auto d = Documento(h8, texto);
        ASSERT_FALSE(d.paginas.empty());
        // Images are written only when the environment variable is set. Its value is used as a
        // path prefix, and the checks do not depend on it.
        if (const char* captura = std::getenv("VORLAN_CAPTURA"); captura && !texto)
            report::ImagenPagina(d, 0, 110).save(QString::fromUtf8(captura) + QStringLiteral(".3_8.png"));
        EXPECT_TRUE(Muestra(d, "BANCO EMISOR S.A."));
        // The report turns the sign back: 1750 - 200 = 1550 for ACC-001, and 1550 + 300 = 1850
        // with the document of the second issuer.
        EXPECT_TRUE(Muestra(d, "1,550.00"));      // cost of ACC-001: debits less credits
        EXPECT_TRUE(Muestra(d, "1,850.00"));      // the total with ACC-777
        EXPECT_FALSE(Muestra(d, "F001-1"));
    }
    auto c = Contexto("02");
    for (bool sunat : {false, true}) {
        c.sunat = sunat;
        // This replaces work tables 0 and 1, which the 3.8 hand-over also points to, so both 3.8
        // layouts have to be finished before this loop starts.
        const auto h9 = libros::PrepararFormato3_9(c);
        for (bool texto : {false, true}) {
            SCOPED_TRACE(h9.archivo + (texto ? " texto" : ""));
            const auto d = Documento(h9, texto);
            if (const char* captura = std::getenv("VORLAN_CAPTURA"); captura && !texto && !d.paginas.empty())
                report::ImagenPagina(d, 0, 110).save(QString::fromUtf8(captura) + QString::fromStdString("." + h9.archivo + ".png"));
            EXPECT_TRUE(Muestra(d, "SOFTWARE CONTABLE"));
            EXPECT_TRUE(Muestra(d, "10,500.00"));   // net value 12,600 - 2,100
        }
    }
}

// The configuration window: the book's lines shown, saved for that book only, a failing save
// shown with the rows and the window kept.
class VentanaLibros : public LibrosInventario {
protected:
    // Rows come back in the order of IdReg, so a comparison also covers the order in which the
    // lines were saved.
    std::vector<std::tuple<std::string, std::string, std::string>> Lineas(const char* codigo) {
        std::vector<std::tuple<std::string, std::string, std::string>> r;
        auto q = s.BaseEmpresa.prepare("SELECT Cuenta1, Signo1, Denominacion FROM xCtbLibroInv WHERE Codigo = ?1 ORDER BY IdReg");
        q.bind(1, Value(codigo));
        while (q.step()) r.emplace_back(q.columnText(0), q.columnText(1), q.columnText(2));
        return r;
    }
    // A cell that was never filled has no item, and item() returns null for it, so one is created
    // first; the table takes ownership. Setting the text raises the table's change signals, as
    // typing would.
    static void Escribir(QTableWidget& g, int fila, int col, const char* texto) {
        if (!g.item(fila, col)) g.setItem(fila, col, new QTableWidgetItem());
        g.item(fila, col)->setText(QString::fromUtf8(texto));
    }
};

TEST_F(VentanaLibros, GrabaSoloLasLineasDelLibro) {
    // The lines of another book are kept to show that saving replaces the rows of 000007 and no
    // others.
    const auto otro = Lineas("000008");
    libros::ConfiguraLibros v(p, 3038);
    v.show();
    if (const char* captura = std::getenv("VORLAN_CAPTURA")) v.grab().save(QString::fromUtf8(captura));
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Configuración de Libros"));
    auto* g = v.findChild<QTableWidget*>(QStringLiteral("TDBGrid1"));
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->rowCount(), 2);                      // the shipped line and the empty row
    EXPECT_EQ(g->item(0, libros::ConfiguraLibros::Cuenta1)->text(), QStringLiteral("30"));
    Escribir(*g, 1, libros::ConfiguraLibros::Denominacion, "000001");
    Escribir(*g, 1, libros::ConfiguraLibros::Cuenta1, "30221");
    Escribir(*g, 1, libros::ConfiguraLibros::Signo1, "-");
    EXPECT_EQ(g->rowCount(), 3);                      // a new empty row after the one typed
    // A cell still in its editor when the button is pressed is saved too.
    g->setCurrentCell(1, libros::ConfiguraLibros::Total);
    // The editor is left open with its text not yet committed. click() does not move the focus, so
    // nothing but the save itself can bring 55.5 into the cell.
    g->editItem(g->item(1, libros::ConfiguraLibros::Total));
    auto* editor = g->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("55.5"));
    v.findChild<QPushButton*>(QStringLiteral("cmdStandard0"))->click();
    EXPECT_EQ(v.result(), QDialog::Accepted);
    // The empty row at the end of the grid is not saved: three rows on screen give two lines in
    // the table.
    EXPECT_EQ(Lineas("000007"), (std::vector<std::tuple<std::string, std::string, std::string>>{
                                    {"30", "+", ""}, {"30221", "-", "000001"}}));
    EXPECT_EQ(Lineas("000008"), otro);
    // Raw currency counts ten-thousandths, so 55.5 is 555000.
    EXPECT_EQ(s.BaseEmpresa.scalar("SELECT Total FROM xCtbLibroInv WHERE Codigo = '000007' AND Cuenta1 = '30221'")
                  ->toCurrency(), Currency::fromRaw(555000));

    // Removing every line and saving leaves the book without lines.
    libros::ConfiguraLibros w(p, 3038);
    w.show();
    auto* g2 = w.findChild<QTableWidget*>(QStringLiteral("TDBGrid1"));
    // Row 0 is removed twice because the next line moves up after each removal. The key goes to
    // the window, not to the grid, and the one row left is the empty one.
    for (int i = 0; i < 2; ++i) {
        g2->setCurrentCell(0, 0);
        QKeyEvent supr(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
        QApplication::sendEvent(&w, &supr);
    }
    EXPECT_EQ(g2->rowCount(), 1);
    w.findChild<QPushButton*>(QStringLiteral("cmdStandard0"))->click();
    EXPECT_TRUE(Lineas("000007").empty());
    EXPECT_EQ(Lineas("000008"), otro);
}

TEST_F(VentanaLibros, UnFalloAlGrabarSeMuestraYConservaFilasYVentana) {
    const auto antes = Lineas("000007");
    // The trigger rejects the insert after the old lines have been deleted, which is the point
    // where a save without a transaction would lose them.
    s.BaseEmpresa.execute("CREATE TRIGGER falla BEFORE INSERT ON xCtbLibroInv BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    libros::ConfiguraLibros v(p, 3038);
    v.show();
    auto* g = v.findChild<QTableWidget*>(QStringLiteral("TDBGrid1"));
    Escribir(*g, 1, libros::ConfiguraLibros::Cuenta1, "30111");
    EXPECT_FALSE(v.Grabar());
    EXPECT_TRUE(v.isVisible());
    ASSERT_EQ(msgs.texts().size(), 1u);
    EXPECT_NE(msgs.texts()[0].find("disco lleno"), std::string::npos);
    EXPECT_EQ(g->item(1, libros::ConfiguraLibros::Cuenta1)->text(), QStringLiteral("30111"));
    EXPECT_EQ(Lineas("000007"), antes);               // the delete was rolled back too

    // A number that is not one is refused before anything is written.
    s.BaseEmpresa.execute("DROP TRIGGER falla");
    // Row 1 still holds account 30111 from the failed save, so it counts as a line to be saved.
    // The message has to name the column, and the cursor has to land on the bad cell.
    Escribir(*g, 1, libros::ConfiguraLibros::Valor, "12x");
    EXPECT_FALSE(v.Grabar());
    ASSERT_EQ(msgs.texts().size(), 2u);
    EXPECT_NE(msgs.texts()[1].find("Valor Nominal"), std::string::npos) << msgs.texts()[1];
    EXPECT_EQ(g->currentRow(), 1);
    EXPECT_EQ(g->currentColumn(), libros::ConfiguraLibros::Valor);
    EXPECT_EQ(Lineas("000007"), antes);
}

TEST_F(VentanaLibros, UnaCantidadGrandeSeMuestraYSeGrabaEntera) {
    s.BaseEmpresa.execute("UPDATE xCtbLibroInv SET Cantidad = 1234567 WHERE Codigo = '000007'");
    libros::ConfiguraLibros v(p, 3038);
    v.show();
    auto* g = v.findChild<QTableWidget*>(QStringLiteral("TDBGrid1"));
    ASSERT_NE(g, nullptr);
    // The quantity must show all its digits, since a default six-digit format would give
    // 1.23457e+06 and saving that text would change the stored number.
    EXPECT_EQ(g->item(0, libros::ConfiguraLibros::Cantidad)->text(), QStringLiteral("1234567"));
    Escribir(*g, 1, libros::ConfiguraLibros::Cuenta1, "30111");
    Escribir(*g, 1, libros::ConfiguraLibros::Cantidad, "2.5");
    EXPECT_TRUE(v.Grabar());
    EXPECT_TRUE(msgs.texts().empty());
    auto q = s.BaseEmpresa.prepare("SELECT Cantidad FROM xCtbLibroInv WHERE Codigo = '000007' ORDER BY IdReg");
    std::vector<double> cantidades;
    while (q.step()) cantidades.push_back(q.columnDouble(0));
    // The first value went from the table to the grid as text and back without being touched, and
    // the second shows that decimals are kept as well.
    EXPECT_EQ(cantidades, (std::vector<double>{1234567, 2.5}));
}

TEST_F(VentanaLibros, SeAbreSoloParaLosLibrosQueConfigura) {
    EXPECT_THROW(libros::MostrarConfiguraLibros(p, 3037, nullptr), std::invalid_argument);
    auto anterior = ui::modalDialogs();
    bool vista = false;
    // The hook receives the dialog in place of a user, so the call returns by itself. It captures
    // a local variable by reference and is therefore put back before the test ends.
    ui::modalDialogs() = [&](QDialog& d) { vista = dynamic_cast<libros::ConfiguraLibros*>(&d) != nullptr; };
    libros::MostrarConfiguraLibros(p, 3039, nullptr);
    ui::modalDialogs() = anterior;
    EXPECT_TRUE(vista);
    libros::ConfiguraLibros v(p, 3039);
    auto* g = v.findChild<QTableWidget*>(QStringLiteral("TDBGrid1"));
    // Book 3039 opens with its own shipped line, which has 39 in the second account column, while
    // the line of 3038 has 30 in the first.
    EXPECT_EQ(g->item(0, libros::ConfiguraLibros::Cuenta2)->text(), QStringLiteral("39"));
}

} // namespace
} // namespace vorlan::test
