// Conversion of earlier-version company databases (fed through the source interface).
#include <gtest/gtest.h>

#include "conversion/Comun.h"
#include "conversion/Conversion.h"
#include "database/ClavePortal.h"
#include "datos_publicados.h"
#include "fixtures.h"
#include "testutil.h"
#include "ui/messages.h"

namespace {

namespace fs = std::filesystem;
using vorlan::db::Currency;
using vorlan::db::Database;
using vorlan::db::Date;
using vorlan::db::Value;
using vorlan::test::ArchivosFijos;
using vorlan::test::TablaFija;
namespace conv = vorlan::shell::conversion;

// Copies the whole result into memory, indexed as [row][column], so no row is still being read
// when a test closes the database. Row order comes from the ORDER BY in the SQL. A query without
// rows gives an empty vector, so callers assert the size before they index.
std::vector<std::vector<Value>> filas(Database& db, const std::string& sql) {
    std::vector<std::vector<Value>> r;
    auto st = db.prepare(sql);
    while (st.step()) {
        std::vector<Value> f;
        for (int i = 0; i < st.columnCount(); ++i) f.push_back(st.column(i));
        r.push_back(f);
    }
    return r;
}

// The title must match exactly, the text needs to contain the fragment, and one box that meets
// both is enough. Tests can thus look for a table or file name without fixing the wording around
// it.
bool algunaCaja(const vorlan::ui::ScriptedMessages& m, const std::string& titulo, const std::string& parte) {
    for (const auto& b : m.boxes())
        if (b.title == titulo && b.text.find(parte) != std::string::npos) return true;
    return false;
}

// One company row in which the same code serves as Codigo and RUC. The digits of Niveles are the
// lengths of the account levels: 2+1+1+1+2 = 7.
TablaFija empresa(const std::string& codigo) {
    return {"xCtbEmp", {"Codigo", "Nombre", "RUC", "Niveles"}, {{Value(codigo), Value("Empresa Uno"), Value(codigo), Value("21112")}}};
}

// The company folder holds three files with different outcomes: 118 cannot be recognised, 119
// converts with some rows and tables left out, and 120 fails because of one table. Neither bad
// file may stop 119 from being converted.
TEST(ConversionVersionAnterior, ConvertsRegistersAndLeavesNoPartialFile) {
    vorlan::test::TempDir dir;
    vorlan::shell::Sesion s;
    vorlan::test::crearSistema(s, dir.path()).close();
    const fs::path destino = dir / "destino";
    fs::create_directories(destino);

    ArchivosFijos archivos;
    const fs::path v29 = dir.path() / "Vorlan" / "Vorlan29" / "Database Files";
    // Path names a drive and folder casing that do not exist under the temporary directory, so
    // files are found in Emp only if the path is mapped onto the local tree. The levels 2, 1, 1,
    // 1, 2 add up to 7; the null and the empty text add nothing.
    archivos.agregar(v29 / "Vorlan29.mdb",
                     {{"xCtbEmp",
                       {"Codigo", "Path", "Nivel1", "Nivel2", "Nivel3", "Nivel4", "Nivel5", "Nivel6", "Nivel7"},
                       {{Value("20100000001"), Value("C:\\VORLAN\\Vorlan29\\Database Files\\Emp"), Value("2"), Value("1"),
                         Value("1"), Value("1"), Value("2"), Value::null(), Value("")}}}});
    // A second, lower-numbered installation, present so that the search has a choice to make; the
    // expected answer is the Vorlan29 database.
    archivos.agregar(dir.path() / "Vorlan" / "Vorlan27" / "Database Files" / "Vorlan27.mdb", {});
    const fs::path emp = v29 / "Emp";
    archivos.noReconocido(emp / "M2010000000118.mdb");
    // The Tr012019 records stand out of order (5, 2, 9, 7, 8) and mix amounts and dates of several
    // types. Pl2019 repeats account 101. One table name carries an SQL statement, so it must be
    // refused before it gets into a query.
    archivos.agregar(emp / "M2010000000119.mdb",
                     {{"MSysObjects", {"Id"}, {{Value(1)}}},
                      {"Tr012019",
                       {"Registro", "Cuenta", "detalle", "DebeMN", "Fecha", "Extra"},
                       {{Value(5), Value("104"), Value("b"), Value(Currency::fromRaw(123456)), Value(*Date::make(2019, 1, 5)), Value("x")},
                        {Value(2), Value("101"), Value("a"), Value(Currency::fromRaw(10000)), Value::null(), Value("y")},
                        {Value(9), Value("121"), Value("c"), Value(Currency::fromRaw(-5)), Value(*Date::make(2019, 1, 9)), Value("z")},
                        {Value(7), Value("105"), Value("d"), Value(2.5), Value("07/01/2019"), Value("w")},
                        {Value(8), Value("106"), Value("e"), Value(1.0), Value("nunca"), Value("v")}}},
                      {"Pl2019",
                       {"Registro", "Cuenta", "Nombre"},
                       {{Value(1), Value("101"), Value("Caja")}, {Value(2), Value("101"), Value("Caja bis")},
                        {Value(3), Value("104"), Value("Bancos")}}},
                      {"Do2019", {"Codigo"}, {}},
                      {"Sa2019", {"Cuenta"}, {{Value("101")}}},
                      {"Gr",
                       {"Prefijo", "Codigo", "Nombre", "Abreviatura"},
                       {{Value("01"), Value("1"), Value("Soles viejo"), Value("S")}, {Value("XX"), Value("9"), Value("Otro"), Value("O")},
                        {Value("CL"), Value("010101"), Value("Clase propia"), Value("C")}}},
                      {"Pl2019; DROP TABLE xCtbEmp", {"Cuenta"}, {{Value("1")}}},
                      empresa("20100000001")});
    // Neither Codigo nor Foo of Pl2020 has a counterpart in the model table. Here that failure
    // discards the whole file, even though its company row is good; the folder converter tested
    // further down drops just the table.
    archivos.agregar(emp / "M2010000000120.mdb",
                     {empresa("20100000001"), {"Pl2020", {"Codigo", "Foo"}, {{Value("1"), Value("2")}}}});

    vorlan::ui::ScriptedMessages m;
    // The answer to the folder choice has to be queued before the conversion asks for it.
    m.choice(destino);
    EXPECT_EQ(conv::BuscarBaseVersionAnterior(s, archivos.abridor()), v29 / "Vorlan29.mdb");
    conv::ConvertirVersionAnterior(s, archivos.abridor());

    EXPECT_EQ(s.ResultadoDialogo, destino.string());
    EXPECT_EQ(s.NivelesCuenta.LongitudCuenta, 7);
    EXPECT_FALSE(fs::exists(destino / "D2010000000118.db"));
    // The failed file is not left behind, under either name.
    EXPECT_FALSE(fs::exists(destino / "D2010000000120.db"));
    EXPECT_FALSE(fs::exists(destino / "D2010000000120.db.tmp"));
    EXPECT_TRUE(algunaCaja(m, "Error", "no tiene campos en común"));
    // Asserted, not just expected, because everything that follows reads this file.
    ASSERT_TRUE(fs::exists(destino / "D2010000000119.db"));
    EXPECT_FALSE(fs::exists(destino / "D2010000000119.db.tmp"));

    auto d = Database::open(destino / "D2010000000119.db");
    EXPECT_FALSE(d.hasTable("Do2019"));   // empty: not created
    EXPECT_FALSE(d.hasTable("Sa2019"));   // no kind
    EXPECT_FALSE(d.hasTable("MSysObjects"));
    // Of the eight source tables four come through; PLANACTUALIZADO is added by the conversion.
    // The total would also reveal a table that slipped in under a name not checked above.
    EXPECT_EQ(d.tableNames().size(), 5u);   // Tr012019, Pl2019, Gr, PLANACTUALIZADO, xCtbEmp

    // Journal lines in the order of the earlier record numbers, numbered anew; a field that
    // differs from the model's in case is not copied; amounts exact.
    auto tr = filas(d, "SELECT Registro, Cuenta, Detalle, DebeMN, Fecha FROM Tr012019 ORDER BY Registro");
    // Records 2, 5, 7 and 9 remain of the five and become 1 to 4, so tr[1] is the former record 5
    // and tr[3] the former record 9.
    ASSERT_EQ(tr.size(), 4u);
    EXPECT_EQ(tr[0][0], Value(1LL));
    EXPECT_EQ(tr[0][1], Value("101"));
    EXPECT_EQ(tr[1][1], Value("104"));
    EXPECT_EQ(tr[2][1], Value("105"));
    EXPECT_EQ(tr[3][1], Value("121"));
    EXPECT_EQ(tr[3][0], Value(4LL));
    // The source field is detalle and the model's is Detalle, so the text "a" is not carried over
    // and the column holds empty text, not null.
    EXPECT_EQ(tr[0][2], Value(""));
    // Amounts keep four decimals as a whole number: raw 123456 is 12.3456, and the double 2.5 of
    // record 7 becomes raw 25000.
    EXPECT_EQ(tr[1][3].toCurrency(), Currency::fromRaw(123456));
    EXPECT_EQ(tr[3][3].toCurrency(), Currency::fromRaw(-5));
    EXPECT_EQ(tr[2][3].toCurrency(), Currency::fromRaw(25000));   // a double amount stored exact
    EXPECT_EQ(tr[1][4].toDate(), *Date::make(2019, 1, 5));
    // The source text is 07/01/2019, read day first: 7 January, not 1 July.
    EXPECT_EQ(tr[2][4].toDate(), *Date::make(2019, 1, 7));
    // The one row counted is record 8, whose date text "nunca" cannot be read. Record 2 has a null
    // date, which is no error, and it is kept as tr[0].
    EXPECT_TRUE(algunaCaja(m, "Informe", "D2010000000119.db, Tr012019: 1"));   // the row without a date

    // A row the unique key refuses is left out, counted and reported.
    EXPECT_EQ(d.scalar("SELECT count(*) FROM Pl2019")->toInt(), 2);
    EXPECT_TRUE(algunaCaja(m, "Informe", "D2010000000119.db, Pl2019: 1"));
    EXPECT_TRUE(algunaCaja(m, "Informe", "Pl2019; DROP TABLE xCtbEmp"));
    EXPECT_TRUE(algunaCaja(m, "Informe", "M2010000000118.mdb"));

    // Code groups: the system's for 01, GR, UM, CL, CM; the company's for the others, and for
    // a group of those five that the system's table does not hold (here CL).
    auto gr = filas(d, "SELECT Prefijo, Nombre FROM Gr ORDER BY Prefijo, Codigo");
    // Sorted by prefix, 01 comes first and XX last. The company's "Soles viejo" gives way to the
    // system's row for 01, while its CL row stays because the system has none.
    ASSERT_EQ(gr.size(), 5u);
    EXPECT_EQ(gr[0][1], Value("Soles sistema"));
    EXPECT_EQ(gr[1][1], Value("Clase propia"));
    EXPECT_EQ(gr[2][1], Value("Grupo sistema"));
    EXPECT_EQ(gr[3][1], Value("Kilos"));
    EXPECT_EQ(gr[4][1], Value("Otro"));
    EXPECT_EQ(d.scalar("SELECT count(*) FROM PLANACTUALIZADO")->toInt(), 2);
    EXPECT_EQ(d.scalar("SELECT Nombre FROM xCtbEmp")->toText(), "Empresa Uno");
    d.close();

    // The converted company is registered with the destination as its folder.
    auto sis = Database::open(s.RutaBaseSistema);
    auto e = filas(sis, "SELECT Nombre, Path, Niveles FROM xCtbEmp WHERE Codigo = '20100000001'");
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0][0], Value("Empresa Uno"));
    EXPECT_EQ(e[0][1], Value(destino.string()));
    EXPECT_EQ(e[0][2], Value("21112"));
    ASSERT_FALSE(m.boxes().empty());
    // The closing message must be the last box, after the errors and reports checked above.
    EXPECT_EQ(m.boxes().back().title, vorlan::ui::applicationTitle());
    EXPECT_EQ(m.boxes().back().text, "Proceso Completo. Archivos generados en la carpeta:\n" + destino.string() + "\n");
}

TEST(ConversionVersionAnterior, NothingInstalledOrCancelled) {
    vorlan::test::TempDir dir;
    vorlan::shell::Sesion s;
    vorlan::test::crearSistema(s, dir.path()).close();
    ArchivosFijos archivos;
    vorlan::ui::ScriptedMessages m;
    // The fixture has no files yet. The same call is repeated below once an installation has been
    // added, and it then gets as far as the folder choice.
    conv::ConvertirVersionAnterior(s, archivos.abridor());   // no earlier version: nothing shown
    EXPECT_TRUE(m.boxes().empty());

    archivos.agregar(dir.path() / "Vorlan" / "Vorlan28" / "Database Files" / "Vorlan28.mdb", {});
    m.choice(std::nullopt);   // the folder choice is cancelled
    conv::ConvertirVersionAnterior(s, archivos.abridor());
    EXPECT_TRUE(m.boxes().empty());
    // ResultadoDialogo receives the folder on success, so an empty value tells the caller that
    // nothing was converted.
    EXPECT_TRUE(s.ResultadoDialogo.empty());
}

TEST(ConvertidorCarpeta, FailedTableIsReportedAndTheRestConverted) {
    vorlan::test::TempDir dir;
    vorlan::shell::Sesion s;
    vorlan::test::crearSistema(s, dir.path()).close();
    const fs::path origen = dir / "origen";
    const fs::path destino = dir / "destino";
    fs::create_directories(destino);
    ArchivosFijos archivos;
    // The output keeps the digits and changes the letter and extension: C2020000000221.mdb becomes
    // D2020000000221.db. Tr012021 has no field in common with the model, so it is the table that
    // fails.
    archivos.agregar(origen / "C2020000000221.mdb",
                     {empresa("20200000002"),
                      {"Pl2021", {"Cuenta", "Nombre"}, {{Value("101"), Value("Caja")}}},
                      {"Tr012021", {"Otro"}, {{Value(1)}}}});
    archivos.agregar(origen / "c2020000000222.mdb", {empresa("20200000002")});   // lower-case letter
    archivos.agregar(origen / "VORLAN29.mdb", {empresa("20200000002")});
    archivos.agregar(origen / "M2020000000223.mdb", {empresa("20200000002")});
    {
        // The unnamed stream is destroyed at the end of this statement, which writes the text to
        // disk before the converter runs. The file has the digits of M2020000000223.mdb and must
        // keep its content.
        std::ofstream(destino / "D2020000000223.db") << "kept as it is";
    }

    vorlan::ui::ScriptedMessages m;
    conv::detalle::ejecutarConvertidor(s, origen / "C2020000000221.mdb", destino, archivos.abridor(), {});

    EXPECT_TRUE(algunaCaja(m, "Error", "Tr012021"));
    ASSERT_TRUE(fs::exists(destino / "D2020000000221.db"));
    EXPECT_FALSE(fs::exists(destino / "D2020000000222.db"));
    {
        auto d = Database::open(destino / "D2020000000221.db");
        EXPECT_TRUE(d.hasTable("Pl2021"));
        EXPECT_FALSE(d.hasTable("Tr012021"));   // the failed table is not left half made
    }
    std::ifstream kept(destino / "D2020000000223.db");
    std::string contenido;
    std::getline(kept, contenido);
    EXPECT_EQ(contenido, "kept as it is");
    ASSERT_FALSE(m.boxes().empty());
    EXPECT_EQ(m.boxes().back().title, "Informe");
    // With start position 0, rfind tests for a prefix: it returns 0 if the text begins this way
    // and npos otherwise. What follows the prefix is left open.
    EXPECT_EQ(m.boxes().back().text.rfind("Proceso Completo. Bases de datos convertidas: 1.\n"
                                          "Haga el Proceso de Recuperación de Saldos (Utilitarios, Recuperación de Saldos)", 0),
              0u);
    auto sis = Database::open(s.RutaBaseSistema);
    EXPECT_EQ(sis.scalar("SELECT count(*) FROM xCtbEmp WHERE Codigo = '20200000002'")->toInt(), 1);
}

// Converting nothing is never reported as done: an empty folder, a folder of files that are not
// company databases and a folder that does not exist each say what happened.
TEST(ConvertidorCarpeta, NothingConvertedIsSaidSo) {
    struct Caso {
        const char* carpeta;
        bool crear;
        bool conArchivoAjeno;
        const char* texto;
    };
    const Caso casos[] = {
        {"vacia", true, false, "La carpeta no tiene archivos .mdb."},
        {"ajena", true, true, "no son bases de datos de empresa"},
        {"falta", false, false, "No existe la carpeta de origen"},
    };
    for (const auto& c : casos) {
        vorlan::test::TempDir dir;
        vorlan::shell::Sesion s;
        vorlan::test::crearSistema(s, dir.path()).close();
        if (c.crear) fs::create_directories(dir / c.carpeta);
        ArchivosFijos archivos;
        // The content is a valid company row, so it is the name Notas.mdb that rules the file out.
        if (c.conArchivoAjeno) archivos.agregar(dir / c.carpeta / "Notas.mdb", {empresa("20200000009")});
        vorlan::ui::ScriptedMessages m;
        // No x.mdb exists in any case; the converter takes the folder from this path, not the
        // file.
        conv::detalle::ejecutarConvertidor(s, dir / c.carpeta / "x.mdb", dir / "destino", archivos.abridor(), {});
        // Exactly one box, so the explanation is not followed by a closing message. A failure here
        // ends the test, and the remaining cases do not run.
        ASSERT_EQ(m.boxes().size(), 1u) << c.carpeta;
        EXPECT_NE(m.boxes()[0].text.find(c.texto), std::string::npos) << m.boxes()[0].text;
        EXPECT_EQ(m.boxes()[0].text.find("Proceso Completo"), std::string::npos) << c.carpeta;
    }
}

TEST(ConvertidorCarpeta, PortalPasswordOfTheEarlierVersionIsNeverStoredInTheClear) {
    vorlan::test::TempDir dir;
    vorlan::shell::Sesion s;
    vorlan::test::crearSistema(s, dir.path()).close();
    const fs::path origen = dir / "origen", destino = dir / "destino";
    fs::create_directories(destino);
    ArchivosFijos archivos;
    archivos.agregar(origen / "C2020000000321.mdb",
                     {{"xCtbEmp", {"Codigo", "Nombre", "User", "Password"},
                       {{Value("20200000003"), Value("Con Clave"), Value("SOL01"), Value("plana-sol")}}}});
    vorlan::ui::ScriptedMessages m;
    conv::detalle::ejecutarConvertidor(s, origen / "C2020000000321.mdb", destino, archivos.abridor(), {});

    const auto llave = vorlan::shell::llaveInstalacion(s.CarpetaInstalacion);
    auto d = Database::open(destino / "D2020000000321.db");
    auto sis = Database::open(s.RutaBaseSistema);
    // The company row is written twice, in the converted file and in the system database, and the
    // password must be encrypted in both. Decrypting it shows that the value was kept and not
    // merely blanked.
    for (Database* base : {&d, &sis}) {
        const std::string almacenado =
            base->scalar("SELECT Password FROM xCtbEmp WHERE Codigo = '20200000003'")->toText();
        EXPECT_TRUE(vorlan::shell::esClaveCifrada(almacenado)) << base->path();
        EXPECT_EQ(vorlan::shell::descifrarClavePortal(almacenado, llave), "plana-sol");
    }
}

TEST(ConversionRutas, LevelsAndEarlierPaths) {
    using conv::detalle::longitudCuenta;
    EXPECT_EQ(longitudCuenta({Value("2"), Value("1"), Value("1"), Value("1"), Value("2"), Value(), Value::null()}), 7);
    // Text is read with its leading space ignored, numbers count as they are, and text that is no
    // number counts as zero: 3+2+0 = 5.
    EXPECT_EQ(longitudCuenta({Value(" 3"), Value(2), Value("x")}), 5);
    // The version in the database name selects the letter its company files begin with: 29 gives
    // M, 27 gives C whatever the letter case, and 25 gives none.
    EXPECT_EQ(conv::detalle::letraArchivo("/a/Vorlan29.mdb"), "M");
    EXPECT_EQ(conv::detalle::letraArchivo("/a/VORLAN27.MDB"), "C");
    EXPECT_EQ(conv::detalle::letraArchivo("/a/Vorlan25.mdb"), "");
    vorlan::test::TempDir dir;
    fs::create_directories(dir / "Vorlan" / "Vorlan29" / "Database Files");
    // The drive is dropped and each folder that exists is matched without regard to case, taking
    // the spelling on disk. Emp does not exist here, so it stays as written.
    EXPECT_EQ(conv::rutaLocal(dir.path(), "C:\\VORLAN\\vorlan29\\DATABASE FILES\\Emp"),
              dir.path() / "Vorlan" / "Vorlan29" / "Database Files" / "Emp");
    using vorlan::db::FieldType;
    using conv::detalle::ajustarTipo;
    EXPECT_EQ(*ajustarTipo(Value(12.5), FieldType::Currency), Value(Currency::fromRaw(125000)));
    EXPECT_EQ(*ajustarTipo(Value(3), FieldType::Currency), Value(Currency::fromUnits(3)));
    EXPECT_EQ(*ajustarTipo(Value("2019-03-04"), FieldType::Date), Value(*Date::make(2019, 3, 4)));
    EXPECT_EQ(*ajustarTipo(Value(Currency::fromRaw(15000)), FieldType::Double), Value(1.5));
    EXPECT_EQ(*ajustarTipo(Value(7), FieldType::Text), Value("7"));
    // Null converts to a present result that holds null; an empty optional means the value could
    // not be converted. Journal rows depend on this difference: a null date is kept, an unreadable
    // one drops the row.
    EXPECT_TRUE(ajustarTipo(Value::null(), FieldType::Long)->isNull());
    EXPECT_FALSE(ajustarTipo(Value("abc"), FieldType::Currency).has_value());
    EXPECT_FALSE(ajustarTipo(Value("abc"), FieldType::Date).has_value());
    EXPECT_FALSE(conv::detalle::nombreTablaSeguro("Tr01 2019"));
    EXPECT_FALSE(conv::detalle::nombreTablaSeguro("Pl\"x"));
    EXPECT_TRUE(conv::detalle::nombreTablaSeguro("Tr012019"));
}

TEST(ConversionJet, SourceAdapterOverTheJetReader) {
    const fs::path nwind = fs::path(VORLAN_SHARED_DATA) / "jet" / "nwind.mdb";
    if (!fs::exists(nwind)) VORLAN_SIN_DATOS_PUBLICADOS("sample file absent");
    auto base = conv::abrirBaseJet(nwind);
    auto tablas = base->tablas();
    EXPECT_NE(std::find(tablas.begin(), tablas.end(), "MSysObjects"), tablas.end());   // engine tables listed
    EXPECT_FALSE(base->tieneTabla("xCtbEmp"));   // so the converters pass it over
    // The lower-case name shows that a table is found whatever its letter case.
    auto t = base->tabla("shippers");
    EXPECT_EQ(t->campos().front(), "ShipperID");
    ASSERT_TRUE(t->siguiente());
    EXPECT_EQ(t->fila()[0], Value(1LL));
    // A file that is absent raises DbError at opening, so the caller does not have to test for a
    // null base.
    EXPECT_THROW(conv::abrirBaseJet(fs::path(VORLAN_SHARED_DATA) / "jet" / "none.mdb"), vorlan::db::DbError);
}

} // namespace
