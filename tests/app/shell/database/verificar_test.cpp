#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>

#include "common/CentrosCosto.h"
#include "common/ControlErrores.h"
#include "datos_publicados.h"
#include "database/ClavePortal.h"
#include "database/TablasEmpresa.h"
#include "database/VerificarEstructura.h"
#include "db/schemafile.h"
#include "db/sums.h"
#include "fixture.h"
#include "plantilla.h"

using namespace vorlan;
using namespace vorlan::shell;
using vorlan::test::Entorno;
using vorlan::test::filas;
using vorlan::test::foto;

namespace {

void verificar(Entorno& e) { VerificarEstructura(e.s, e.s.BaseSistemaLocal, e.s.BaseEmpresa); }

int tamano(db::Database& d, const std::string& tabla, const std::string& campo) {
    const auto def = d.tableDef(tabla);
    const auto* f = def.field(campo);
    return f ? f->size : -1;
}

// The countries of the published table 35 (code, name); empty when the shared data is absent.
std::vector<std::pair<std::string, std::string>> paisesPublicados() {
    std::vector<std::pair<std::string, std::string>> r;
    std::ifstream f(std::string(VORLAN_SHARED_DATA) + "/tablas/3_tabla_35.csv");
    std::string linea;
    if (!std::getline(f, linea)) return r;   // the column names
    while (std::getline(f, linea)) {
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        const auto coma = linea.find(',');
        if (coma == std::string::npos) continue;
        std::string nombre = linea.substr(coma + 1);
        if (nombre.size() >= 2 && nombre.front() == '"' && nombre.back() == '"') nombre = nombre.substr(1, nombre.size() - 2);
        r.emplace_back(linea.substr(0, coma), nombre);
    }
    return r;
}

} // namespace

TEST(VerificarEstructura, NewCompanyBecomesComplete) {
    Entorno e("21112");
    ASSERT_TRUE(e.abrirEmpresa());
    verificar(e);
    db::Database& d = e.s.BaseEmpresa;
    EXPECT_TRUE(e.msgs.texts().empty()) << e.msgs.texts().front();

    // Every table of the array and the same-name tables.
    for (const auto& t : e.s.ArchivosEmpresa) EXPECT_TRUE(d.hasTable(t)) << t;
    for (const char* t : {"xCtbEmp", "ForIngyEgr", "xCtbRatios", "xCtbVariables", "xCtbCtas_Variable", "xCtbEstFin",
                          "xCtbCtas_Estados", "xCtbVariables_EstFin", "xCtbImptr", "xCtbFlujo", "xCtbGrupos",
                          "xCtbBalance", "xCtbCtasCierre", "CueReporte", "OrdReporte", "TitReporte", "Formatos",
                          "xCtbCierres", "xCtbPas", "xCtbPa1", "xCtbLibroInv", "PatCue", "PatTit", "PatNom",
                          "xCtbCapital", "xComplete", "xCtbDestino"})
        EXPECT_TRUE(d.hasTable(t)) << t;

    // Month tables up to the processing period, none beyond.
    for (const char* t : {"Tr012024", "Tr022024", "Tr032024", "MTr012024", "MTr022024", "MTr032024"})
        EXPECT_TRUE(d.hasTable(t)) << t;
    EXPECT_FALSE(d.hasTable("Tr042024"));

    // Field sizes follow the account length 7.
    EXPECT_EQ(tamano(d, "Pl2024", "Cuenta"), 7);
    EXPECT_EQ(tamano(d, "Tr032024", "Centro_de_Costo"), 7);
    EXPECT_EQ(tamano(d, "Sa2024", "Busqueda"), 25);
    EXPECT_EQ(tamano(d, "SN2024", "BusquedaDoc"), 60);

    // Seeds for "21112": the whole plan, destination lines, voucher types with padded lines.
    EXPECT_EQ(filas(d, "Pl2024"), 5);
    EXPECT_EQ(filas(d, "MPl2024"), 2);
    EXPECT_EQ(filas(d, "Vo2024"), 2);
    EXPECT_EQ(filas(d, "MVo2024"), 2);
    EXPECT_EQ(filas(d, "MVo2024", "length(Cuenta) = 7"), 2);
    EXPECT_EQ(filas(d, "MVo2024", "Cuenta = '104    '"), 1);
    // Exchange rates from 1 January of the previous year on.
    EXPECT_EQ(filas(d, "Ca"), 2);
    EXPECT_EQ(filas(d, "Ca", "Fecha < '2023-01-01'"), 0);
    EXPECT_EQ(filas(d, "Do2024"), 2);
    EXPECT_EQ(filas(d, "xCtbMEstFin"), 2);
    EXPECT_EQ(filas(d, "xCtbBalance"), 2);
    EXPECT_EQ(filas(d, "Au2024"), 0);
    // The reserved group row.
    EXPECT_EQ(filas(d, "Gr"), 2);
    EXPECT_EQ(filas(d, "Gr", "PrefijoCodigo = 'VR999999' AND Prefijo = 'VR' AND Codigo = '999999' AND "
                             "Nombre = '00000000000000'"), 1);
    // Registers: account lists, column order and titles of the codes the templates have.
    EXPECT_EQ(filas(d, "CueReporte"), 3);
    EXPECT_EQ(filas(d, "OrdReporte"), 2);
    EXPECT_EQ(filas(d, "TitReporte"), 2 * 7);
    EXPECT_EQ(filas(d, "TitReporte", "Codigo = '06' AND Titulo = 'N3'"), 1);
    EXPECT_EQ(filas(d, "Formatos"), 2);
    // The company's row, and the users and rights of the shared system database.
    EXPECT_EQ(filas(d, "xCtbEmp"), 1);
    EXPECT_EQ(filas(d, "xCtbPas"), 2);
    EXPECT_EQ(filas(d, "xCtbPa1"), 3);

    // Session values.
    EXPECT_EQ(e.s.NivelesCuenta.Niveles, "21112");
    EXPECT_EQ(e.s.NivelesCuenta.LongitudCuenta, 7);
    EXPECT_EQ(e.s.NivelesCuenta.LongitudEgresos, 3);
    EXPECT_EQ(e.s.MesBloqueado, 0);
    EXPECT_EQ(e.s.ArchivoTrMes, "Tr032024");
    ASSERT_FALSE(e.llamadasMenus.empty());
    EXPECT_TRUE(e.llamadasMenus.back());

    // A second run changes nothing.
    const auto antes = foto(d);
    verificar(e);
    EXPECT_EQ(foto(d), antes);
    EXPECT_TRUE(e.msgs.texts().empty());
}

TEST(VerificarEstructura, SeedsFollowTheLevelString) {
    struct Caso {
        const char* niveles;
        std::int64_t plan, destinos, vouchers;
        std::int64_t analisis;   // plan rows marked as analysis accounts
    };
    const Caso casos[] = {
        {"21113", 4, 2, 2, 0},   // accounts up to length 5, destination lines, voucher types
        {"2111", 4, 2, 2, 1},    // accounts of length 5 are the last level
        {"211", 3, 0, 0, 1},     // accounts of length 4 are the last level
        {"2113", 3, 0, 0, 0},
        {"21", 2, 0, 0, 0},
        {"2222", 1, 0, 0, 0},
    };
    for (const auto& c : casos) {
        Entorno e(c.niveles);
        ASSERT_TRUE(e.abrirEmpresa());
        verificar(e);
        db::Database& d = e.s.BaseEmpresa;
        SCOPED_TRACE(c.niveles);
        EXPECT_TRUE(e.msgs.texts().empty());
        EXPECT_EQ(filas(d, "Pl2024"), c.plan);
        EXPECT_EQ(filas(d, "MPl2024"), c.destinos);
        EXPECT_EQ(filas(d, "Vo2024"), c.vouchers);
        EXPECT_EQ(filas(d, "MVo2024"), c.vouchers);
        EXPECT_EQ(filas(d, "Pl2024", "Analisis <> 0"), c.analisis);
    }
}

TEST(VerificarEstructura, ExistingRowsAreKeptAndGapsCompleted) {
    Entorno e("21112");
    ASSERT_TRUE(e.abrirEmpresa());
    verificar(e);
    db::Database& d = e.s.BaseEmpresa;
    // A user's own plan, voucher entry lines removed, titles left short, a month locked.
    d.executeScript(
        "DELETE FROM Pl2024; INSERT INTO Pl2024 (Cuenta, Nombre, Longitud) VALUES ('50', 'Capital', 2);"
        "DELETE FROM MPl2024; DELETE FROM MVo2024; UPDATE Vo2024 SET Nombre = 'Propio';"
        "INSERT INTO TitReporte (Codigo, ORDEN) VALUES ('04', 0), ('04', 1), ('04', 2);"
        "DELETE FROM TitReporte WHERE Codigo = '06' AND ORDEN > 1; UPDATE TitReporte SET Titulo = 'viejo' WHERE Codigo = '06';"
        "DELETE FROM Gr WHERE PrefijoCodigo = 'VR999999';"
        "INSERT INTO xCtbCierres (\"Año\", Febrero) VALUES ('2024', 1), ('2023', 0);");
    verificar(e);
    EXPECT_TRUE(e.msgs.texts().empty());
    // The plan has rows: nothing is added to it nor to its destination lines.
    EXPECT_EQ(filas(d, "Pl2024"), 1);
    EXPECT_EQ(filas(d, "MPl2024"), 0);
    // Entry lines are seeded and padded again; the voucher types keep their rows.
    EXPECT_EQ(filas(d, "MVo2024", "length(Cuenta) = 7"), 2);
    EXPECT_EQ(filas(d, "Vo2024"), 2);
    EXPECT_EQ(filas(d, "Vo2024", "Nombre = 'Propio'"), 2);
    // Code "04" completed to seven rows; code "06" with two rows replaced by the model's.
    EXPECT_EQ(filas(d, "TitReporte", "Codigo = '04'"), 7);
    EXPECT_EQ(filas(d, "TitReporte", "Codigo = '04' AND ORDEN IN (3, 4, 5, 6)"), 4);
    EXPECT_EQ(filas(d, "TitReporte", "Codigo = '06'"), 7);
    EXPECT_EQ(filas(d, "TitReporte", "Codigo = '06' AND Titulo = 'viejo'"), 0);
    EXPECT_EQ(filas(d, "Gr", "PrefijoCodigo = 'VR999999'"), 1);
    EXPECT_EQ(e.s.MesBloqueado, 1);
}

TEST(VerificarEstructura, LaterPeriodAddsItsMonthTables) {
    Entorno e;
    e.s.MesProceso = "01";
    ASSERT_TRUE(e.abrirEmpresa());
    verificar(e);
    EXPECT_TRUE(e.s.BaseEmpresa.hasTable("Tr012024"));
    EXPECT_FALSE(e.s.BaseEmpresa.hasTable("Tr022024"));
    e.s.MesProceso = "14";
    verificar(e);
    EXPECT_TRUE(e.s.BaseEmpresa.hasTable("Tr142024"));
    EXPECT_TRUE(e.s.BaseEmpresa.hasTable("MTr072024"));
    EXPECT_EQ(e.s.ArchivoMTrMes, "MTr142024");
}

TEST(VerificarEstructura, ClosedCompanyDatabaseOnlyRefreshesNames) {
    Entorno e;
    e.s.MesProceso = "05";
    verificar(e);
    EXPECT_EQ(e.s.ArchivoTrMes, "Tr052024");
    EXPECT_TRUE(e.llamadasMenus.empty());
    EXPECT_TRUE(e.msgs.texts().empty());
}

TEST(VerificarEstructura, MissingCompanyRowStopsTheRunWithAMessage) {
    Entorno e;
    ASSERT_TRUE(e.abrirEmpresa());
    e.s.BaseEmpresa.execute("DELETE FROM xCtbEmp");
    verificar(e);
    ASSERT_EQ(e.msgs.boxes().size(), 1u);
    EXPECT_EQ(e.msgs.boxes()[0].title, "Error");
    EXPECT_EQ(e.msgs.boxes()[0].text.rfind("Error:", 0), 0u);
    EXPECT_FALSE(e.s.BaseEmpresa.hasTable("Pl2024"));
    EXPECT_FALSE(std::find(e.llamadasMenus.begin(), e.llamadasMenus.end(), true) != e.llamadasMenus.end());
}

TEST(VerificarEstructura, FailedStepLeavesNoHalfBuiltTable) {
    Entorno e;
    ASSERT_TRUE(e.abrirEmpresa());
    // A template whose rows do not fit: the voucher seed fails and is undone as a whole.
    e.s.BaseSistemaLocal.execute("DROP TABLE VouchersEmpresarial");
    verificar(e);
    ASSERT_FALSE(e.msgs.boxes().empty());
    EXPECT_EQ(e.msgs.boxes()[0].title, "Error en CopyFileParcial");
    db::Database& d = e.s.BaseEmpresa;
    EXPECT_EQ(filas(d, "MVo2024"), 0);
    EXPECT_EQ(filas(d, "Vo2024"), 0);
    // The rest of the run went on.
    EXPECT_EQ(filas(d, "Pl2024"), 5);
    EXPECT_TRUE(d.hasTable("xCtbDestino"));
}

TEST(VerificarEstructura, FailedSeedKeepsItsTableAndTheRestOfItsRows) {
    Entorno e;
    ASSERT_TRUE(e.abrirEmpresa());
    // The account lists of code "03" cannot be copied: their model requires an account.
    db::Database& m = e.s.BaseSistemaLocal;
    m.execute("DROP TABLE CueReporte");
    m.createTable(db::parseSchema("table CueReporte\n  IdReg counter\n  Codigo text(2)\n  Orden integer\n"
                                  "  Cuenta1 text(20) required\n")
                      .front());
    m.execute("INSERT INTO CuentasEmpresarial (Codigo, Orden, Cuenta1) VALUES ('03', 1, NULL)");
    verificar(e);
    ASSERT_EQ(e.msgs.boxes().size(), 1u);
    EXPECT_EQ(e.msgs.boxes()[0].title, "Error en CopyFileParcial");
    db::Database& d = e.s.BaseEmpresa;
    // The table stays, with the codes that could be copied; the run went on to the end.
    ASSERT_TRUE(d.hasTable("CueReporte"));
    EXPECT_EQ(filas(d, "CueReporte"), 3);
    EXPECT_EQ(filas(d, "CueReporte", "Codigo = '03'"), 0);
    EXPECT_EQ(filas(d, "OrdReporte"), 2);
    ASSERT_FALSE(e.llamadasMenus.empty());
    EXPECT_TRUE(e.llamadasMenus.back());
}

TEST(VerificarEstructura, EndToEndAgainstShippedSystemDatabase) {
    const std::filesystem::path sistema = VORLAN_SYSTEM_DB;
    db::Database modelos = db::Database::open(sistema);
    for (const char* t : {"xCtbPla", "PlanEmpresarial", "xCtbTra", "xCtbMTra", "xCtbEmp", "xCtbGroup", "TitReporte",
                          "xCtbCierres", "xCtbDestino", "CuentasEmpresarial", "MVouchersEmpresarial"})
        ASSERT_TRUE(modelos.hasTable(t)) << "the shipped system database has no table " << t;
    Entorno e;
    e.s.BaseSistemaLocal = std::move(modelos);
    // Users of the shared database are rows of the shipped model's shape; start without them.
    e.s.BaseSistema.executeScript("DELETE FROM xCtbPas; DELETE FROM xCtbPa1;");
    ASSERT_TRUE(e.abrirEmpresa());
    verificar(e);
    EXPECT_TRUE(e.msgs.texts().empty()) << e.msgs.texts().front();
    db::Database& d = e.s.BaseEmpresa;
    for (const auto& t : e.s.ArchivosEmpresa) EXPECT_TRUE(d.hasTable(t)) << t;
    EXPECT_GT(filas(d, "Pl2024"), 0);
    EXPECT_EQ(tamano(d, "Pl2024", "Cuenta"), 7);
    EXPECT_EQ(tamano(d, "Sa2024", "Busqueda"), 25);
    EXPECT_EQ(tamano(d, "SN2024", "BusquedaDoc"), 60);
    EXPECT_EQ(filas(d, "Gr", "PrefijoCodigo = 'VR999999'"), 1);
    EXPECT_TRUE(d.hasTable("Tr032024"));
    // The countries: one row a country of the published table, its code "00" and the four digits
    // (what the auxiliaries' country and the registers read the last four characters of), its
    // published name, the four digits as the abbreviation.
    EXPECT_EQ(filas(d, "Gr", "Prefijo = 'PA'"), 273);
    EXPECT_EQ(filas(d, "Gr", "Prefijo = 'PA' AND (Codigo <> '00' || Abreviatura OR PrefijoCodigo <> 'PA' || Codigo)"), 0);
    if (const auto publicados = paisesPublicados(); publicados.empty()) {
        ::vorlan::test::DatosPublicadosAusentes("no published table 35 at " VORLAN_SHARED_DATA "/tablas/3_tabla_35.csv");
    } else {
        ASSERT_EQ(publicados.size(), 273u);
        auto q = d.prepare("SELECT Nombre FROM Gr WHERE Prefijo = 'PA' AND Abreviatura = ?1");
        for (const auto& [codigo, nombre] : publicados) {
            q.reset();
            q.bind(1, db::Value(codigo));
            ASSERT_TRUE(q.step()) << codigo;
            EXPECT_EQ(q.columnText(0), nombre) << codigo;
        }
    }
    const auto antes = foto(d);
    verificar(e);
    EXPECT_EQ(foto(d), antes);
}

// A company made before the countries shipped gains them at its next opening; the country rows
// the user changed or added are left as they are, and a second opening adds nothing.
TEST(VerificarEstructura, AnOlderCompanyGainsTheCountriesAndKeepsTheUsersRows) {
    Entorno e;
    const std::filesystem::path sinPaises = e.dir.path() / "sin-paises.db";
    std::filesystem::copy_file(VORLAN_SYSTEM_DB, sinPaises);
    {
        db::Database m = db::Database::open(sinPaises);
        m.execute("DELETE FROM xCtbGroup WHERE Prefijo = 'PA'");
    }
    e.s.BaseSistemaLocal = db::Database::open(sinPaises);
    e.s.BaseSistema.executeScript("DELETE FROM xCtbPas; DELETE FROM xCtbPa1;");
    ASSERT_TRUE(e.abrirEmpresa());
    verificar(e);
    db::Database& d = e.s.BaseEmpresa;
    ASSERT_EQ(filas(d, "Gr", "Prefijo = 'PA'"), 0);
    const std::int64_t otras = filas(d, "Gr", "Prefijo <> 'PA'");
    // The user's own countries: PERU under the published code with a name of his own, and a
    // country under a code of his own.
    d.execute("INSERT INTO Gr (Prefijo, Codigo, PrefijoCodigo, Nombre, Abreviatura) VALUES "
              "('PA', '009589', 'PA009589', 'Perú (propio)', '9589'), ('PA', '000001', 'PA000001', 'ATLANTIDA', '0001')");

    e.s.BaseSistemaLocal = db::Database::open(VORLAN_SYSTEM_DB);
    verificar(e);
    EXPECT_TRUE(e.msgs.texts().empty()) << e.msgs.texts().front();
    EXPECT_EQ(filas(d, "Gr", "Prefijo = 'PA'"), 273 + 1);
    EXPECT_EQ(filas(d, "Gr", "Prefijo = 'PA' AND Codigo = '009589'"), 1);
    EXPECT_EQ(filas(d, "Gr", "Prefijo = 'PA' AND Codigo = '009589' AND Nombre = 'Perú (propio)'"), 1);
    EXPECT_EQ(filas(d, "Gr", "Prefijo = 'PA' AND Codigo = '000001' AND Nombre = 'ATLANTIDA'"), 1);
    EXPECT_EQ(filas(d, "Gr", "Prefijo = 'PA' AND Codigo = '009249' AND Nombre = 'ESTADOS UNIDOS' AND Abreviatura = '9249' "
                             "AND PrefijoCodigo = 'PA009249'"),
              1);
    EXPECT_EQ(filas(d, "Gr", "Prefijo <> 'PA'"), otras);
    const auto antes = foto(d);
    verificar(e);
    EXPECT_EQ(foto(d), antes);
}

namespace {

// The shipped models as they were before the journal's clearing period, the consistency
// switches, the journal's one-path-per-index rule and its account index going on to the
// document's number: a file made from them has today's layout.
std::filesystem::path modelosAnteriores(const std::filesystem::path& carpeta) {
    const std::filesystem::path copia = carpeta / "anteriores.db";
    std::filesystem::copy_file(VORLAN_SYSTEM_DB, copia);
    db::Database m = db::Database::open(copia);
    m.execute("ALTER TABLE xCtbTra DROP COLUMN MesPro");
    for (const auto& f : m.tableDef("xCtbEmp").fields)
        if (f.name.rfind("sw", 0) == 0) m.execute("ALTER TABLE xCtbEmp DROP COLUMN " + db::quoteName(f.name));
    m.createIndex("xCtbTra", db::IndexDef{"Registro", {{"Registro", false}}, true, true});
    for (const char* c : {"Tipo", "Cuenta"}) m.createIndex("xCtbTra", db::IndexDef{c, {{c, false}}, false, false});
    const db::IndexDef cuentaAuxiliar{"CuentaAuxiliar", {{"Cuenta", false}, {"Auxiliar", false}}, false, false};
    m.dropIndex("xCtbTra", cuentaAuxiliar);
    m.createIndex("xCtbTra", cuentaAuxiliar);
    return copia;
}

// Every row of every table, column by column, in row order.
std::map<std::string, std::vector<std::map<std::string, std::string>>> contenido(db::Database& d) {
    std::map<std::string, std::vector<std::map<std::string, std::string>>> r;
    for (const auto& t : d.tableNames()) {
        auto st = d.prepare("SELECT * FROM " + db::quoteName(t) + " ORDER BY rowid");
        auto& filasTabla = r[t];
        while (st.step()) {
            std::map<std::string, std::string> fila;
            for (int i = 0; i < st.columnCount(); ++i)
                fila[st.columnName(i)] = st.isNull(i) ? "<null>" : st.columnText(i);
            filasTabla.push_back(std::move(fila));
        }
    }
    return r;
}

std::vector<std::string> nombres(const db::TableDef& def, bool indices) {
    std::vector<std::string> r;
    if (indices)
        for (const auto& ix : def.indexes) r.push_back(ix.name);
    else
        for (const auto& f : def.fields) r.push_back(f.name);
    std::sort(r.begin(), r.end());
    return r;
}

// A company-year file of today's layout with journal lines in three months and its own row. The
// file (with the models it was made from) is built once per test program and copied into each
// test's folder with the installation's key: the company's row in the system database names no
// folder, so the copy opens as the original.
struct EmpresaAnterior {
    EmpresaAnterior() {
        test::CopiaDePlantilla("empresa-anterior", e.dir.path(), [](const std::filesystem::path& carpeta) {
            Entorno t;
            t.s.BaseSistemaLocal = db::Database::open(modelosAnteriores(t.dir.path()));
            t.s.BaseSistema.executeScript("DELETE FROM xCtbPas; DELETE FROM xCtbPa1;");
            EXPECT_TRUE(t.abrirEmpresa());
            verificar(t);
            EXPECT_TRUE(t.msgs.texts().empty()) << t.msgs.texts().front();
            db::Database& d = t.s.BaseEmpresa;
            int n = 0;
            for (const char* tr : {"Tr012024", "Tr022024", "Tr032024"})
                for (const char* detalle : {"Apertura Ñandú", "Pago | 'caja'"}) {
                    ++n;
                    d.execute("INSERT INTO " + std::string(tr) +
                                  " (Tipo, Numero, TipoNumero, Cuenta, Auxiliar, Debe, DebeMN, DebeME, Tipo_de_Cambio, "
                                  "Fecha_Documento, Detalle, Cobrado, Chain) VALUES ('601', ?1, '601' || ?1, '1041101', "
                                  "'20123456789', ?2, ?2, 0, 3.751, '2024-02-29', ?3, 1, ?4)",
                              {db::Value(std::to_string(100000 + n)), db::Value(db::Currency::fromRaw(1234567 * n)),
                               db::Value(detalle), db::Value(n)});
                }
            d.execute("UPDATE xCtbEmp SET Nombre = 'Comercial Ñ SAC', EnRER = 1, Version = '2.0'");
            t.s.BaseEmpresa.close();
            t.s.BaseSistemaLocal.close();
            std::filesystem::copy(t.dir / "datos", carpeta / "datos");
            std::filesystem::copy_file(t.dir / "anteriores.db", carpeta / "anteriores.db");
            // The key the file's portal password was sealed with goes with it.
            const auto llave = std::filesystem::relative(archivoLlave(t.s.CarpetaInstalacion), t.dir.path());
            std::filesystem::create_directories((carpeta / llave).parent_path());
            std::filesystem::copy_file(t.dir / llave, carpeta / llave);
        });
        e.s.BaseSistemaLocal = db::Database::open(e.dir / "anteriores.db");
        e.s.BaseSistema.executeScript("DELETE FROM xCtbPas; DELETE FROM xCtbPa1;");
        EXPECT_TRUE(e.abrirEmpresa());
        EXPECT_TRUE(e.msgs.texts().empty()) << e.msgs.texts().front();
        antes = contenido(e.s.BaseEmpresa);
    }
    Entorno e;
    std::map<std::string, std::vector<std::map<std::string, std::string>>> antes;
};

const char* const kSwitches[] = {"swDocumentos", "swVouchers", "swAuxiliares", "swCC", "swGrupos", "swPresupuesto",
                                 "swPlan", "swActivos", "swMN", "swME", "swDIF", "sw60", "sw62", "sw63", "sw64",
                                 "sw65", "sw66", "sw67", "sw68", "swXDocumento", "swIDocumento", "swIAuxiliar",
                                 "swIGrupo", "swICC", "swIActivo", "swDifdeCambio"};

} // namespace

TEST(VerificarEstructura, UpgradeKeepsEveryRowAndAddsTheModelColumnsAtTheirDefaults) {
    EmpresaAnterior a;
    Entorno& e = a.e;
    db::Database& d = e.s.BaseEmpresa;
    ASSERT_FALSE(d.tableDef("Tr022024").field("MesPro"));
    e.s.BaseSistemaLocal = db::Database::open(VORLAN_SYSTEM_DB);
    e.s.MesProceso = "04";
    std::vector<std::pair<int, int>> avance;
    VerificarEstructura(e.s, e.s.BaseSistemaLocal, d, [&](int hecho, int total) { avance.emplace_back(hecho, total); });
    EXPECT_TRUE(e.msgs.texts().empty()) << e.msgs.texts().front();
    // The bar moves after each month table, journals and headers of April's four months.
    ASSERT_EQ(avance.size(), 8u);
    for (std::size_t i = 0; i < avance.size(); ++i) EXPECT_EQ(avance[i], std::make_pair(static_cast<int>(i) + 1, 8));

    // Every row and value kept; the new columns at their defaults.
    const auto despues = contenido(d);
    for (const auto& [tabla, filasAntes] : a.antes) {
        SCOPED_TRACE(tabla);
        const auto& filasDespues = despues.at(tabla);
        ASSERT_EQ(filasDespues.size(), filasAntes.size());
        std::size_t distintos = 0;
        for (std::size_t i = 0; i < filasAntes.size(); ++i)
            for (const auto& [columna, valor] : filasAntes[i]) {
                const auto celda = filasDespues[i].find(columna);
                if (celda == filasDespues[i].end() || celda->second != valor) ++distintos;
            }
        EXPECT_EQ(distintos, 0u);
    }
    EXPECT_EQ(filas(d, "Tr022024", "MesPro = ''"), 2);
    EXPECT_EQ(filas(d, "Tr032024", "Detalle = 'Pago | ''caja''' AND DebeMN = 7407402"), 1);
    for (const char* sw : kSwitches) EXPECT_EQ(filas(d, "xCtbEmp", std::string(sw) + " = 1"), 1) << sw;

    // Upgraded and new month tables have one column order and the same indexes; the switches
    // end the company row.
    const db::TableDef nuevo = d.tableDef("Tr042024");
    for (const char* tr : {"Tr012024", "Tr022024", "Tr032024"}) {
        const db::TableDef viejo = d.tableDef(tr);
        ASSERT_EQ(viejo.fields.size(), nuevo.fields.size()) << tr;
        for (std::size_t i = 0; i < nuevo.fields.size(); ++i) EXPECT_EQ(viejo.fields[i].name, nuevo.fields[i].name);
        EXPECT_EQ(nombres(viejo, true), nombres(nuevo, true)) << tr;
        // Each index on the columns of the new month's, the account index going on to the number.
        for (const auto& ix : nuevo.indexes) {
            const auto otro = std::find_if(viejo.indexes.begin(), viejo.indexes.end(),
                                           [&](const db::IndexDef& v) { return v.name == ix.name; });
            ASSERT_NE(otro, viejo.indexes.end()) << tr << " " << ix.name;
            EXPECT_TRUE(db::sameIndexColumns(*otro, ix)) << tr << " " << ix.name;
        }
    }
    EXPECT_EQ(nombres(nuevo, true), (std::vector<std::string>{"Chain", "CuentaAuxiliar", "EnFacturacion",
                                                               "FechaDocRegistro", "Orden", "TIPOCTAAUXTDSNRO",
                                                               "TipoNumero"}));
    EXPECT_EQ(d.tableDef("xCtbEmp").fields.back().name, "swDifdeCambio");

    // A second run changes nothing.
    const auto foto1 = foto(d);
    verificar(e);
    EXPECT_EQ(foto(d), foto1);
    EXPECT_TRUE(e.msgs.texts().empty());
}

TEST(VerificarEstructura, UpgradeOfATableHeldElsewhereWaitsAndDeclinedChangesNothing) {
    EmpresaAnterior a;
    Entorno& e = a.e;
    const std::filesystem::path archivo = e.s.BaseEmpresa.path();
    db::Database::Options rapido;
    rapido.busyTimeoutMs = 20;
    e.s.BaseEmpresa = db::Database::open(archivo, rapido);
    db::Database& d = e.s.BaseEmpresa;
    // A month whose sums are not kept yet (a file of before they were).
    ASSERT_TRUE(common::ParCentroCostoMantenido(d, "Tr022024"));
    db::DropKeptSums(d, "Tr022024");
    const auto antes = foto(d);

    // Another workstation is reading a month's lines: the first table to upgrade, the company
    // row, cannot be changed. The run waits for it under the lock rule; when the user chooses
    // not to wait longer, the question is the one box and the file stays as it was.
    db::Database otra = db::Database::open(archivo, rapido);
    auto lectura = otra.prepare("SELECT Registro FROM Tr022024");
    ASSERT_TRUE(lectura.step());
    e.s.BaseSistemaLocal = db::Database::open(VORLAN_SYSTEM_DB);
    const auto paciencia = app::ReintentoPorBloqueo::paciencia();
    app::ReintentoPorBloqueo::paciencia(std::chrono::milliseconds(0));
    e.msgs.answer(ui::Answer::No);
    verificar(e);
    app::ReintentoPorBloqueo::paciencia(paciencia);
    EXPECT_EQ(e.msgs.texts(),
              std::vector<std::string>{"La base de datos está siendo usada por otro usuario. ¿Desea reintentar?"});
    lectura = db::Statement();
    EXPECT_EQ(foto(d), antes);
    EXPECT_EQ(contenido(d), a.antes);
    EXPECT_FALSE(common::ParCentroCostoMantenido(d, "Tr022024"));   // the sums wait too

    // Once the other workstation lets go, the next run upgrades and keeps the months' sums.
    e.msgs.clear();
    verificar(e);
    EXPECT_TRUE(e.msgs.texts().empty()) << e.msgs.texts().front();
    EXPECT_TRUE(d.tableDef("Tr022024").field("MesPro"));
    EXPECT_TRUE(common::ParCentroCostoMantenido(d, "Tr022024"));
}
