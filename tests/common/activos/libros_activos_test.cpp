// The fixed-asset books 7.1 and 7.4: the leased assets' rows over a small company, and the book
// files written from work tables filled by hand, byte for byte and against the published rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "activos/FilasActivos.h"
#include "activos/LibrosActivos.h"
#include "common/activos/empresa_activos.h"
#include "ple_reglas.h"
#include "testutil.h"

using vorlan::db::Currency;
using vorlan::db::Value;
using namespace vorlan::common::activos;
namespace ta = vorlan::test::activos;

namespace {

Currency u(long long n) { return Currency::fromUnits(n); }

std::string Leer(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A leased asset on 3221101 whose depreciation goes to 3951101: 5,000 at the opening, 50 a month
// from January to March; with the register's asset of 12,000 on 3351101.
class ArrendamientoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ta::crearTablas(db);
        db.execute("INSERT INTO MPl2024 (Cuenta_Generadora, Cuenta, Debe, Haber) VALUES ('3221101', '6811101', 100, 0), "
                   "('3221101', '3951101', 0, 100)");
        ta::activoDepreciado(db, {"00001"}, 12000, 100, 4);
        ta::Activo leased{"00007"};
        ta::agregarActivo(db, leased);
        ta::saldo(db, "AN", "3221101", leased, "Apertura_Debe", 5000);
        for (const char* m : {"Enero_Haber", "Febrero_Haber", "Marzo_Haber"}) ta::saldo(db, "AN", "3951101", leased, m, 50);
    }

    FilasActivos filas(const char* mes, Registro r) {
        OpcionesActivos op;
        op.registro = r;
        return ConstruirFilasActivos({&db, ta::kAno, mes, ta::kLongCta}, op);
    }

    vorlan::db::Database db = vorlan::db::Database::memory();
};

TEST_F(ArrendamientoTest, SoloCuentas32ConLaDepreciacionAntesYDelMes) {
    const auto r = filas("04", Registro::Arrendamiento);
    ASSERT_EQ(r.filas.size(), 1u);
    const auto& f = r.filas[0];
    EXPECT_EQ(f.Cuenta, "3221101");
    EXPECT_EQ(f.Codigo, "00007");
    EXPECT_EQ(f.Saldo_Inicial, u(5000));
    EXPECT_EQ(f.Valor_Historico, u(5000));
    EXPECT_EQ(f.Retiros, Currency());
    EXPECT_EQ(f.Dep_Acum_Eje_Ant, u(100));      // January and February
    EXPECT_EQ(f.Dep_Del_Ejercicio, u(50));      // March
    EXPECT_EQ(f.Dep_Acum_Historica, u(150));
    EXPECT_EQ(f.Dep_Del_Ejerc_Retiros, Currency());   // no debits on the depreciation account
    // The register of accounts 33 does not take it.
    const auto r71 = filas("04", Registro::Libro);
    ASSERT_EQ(r71.filas.size(), 1u);
    EXPECT_EQ(r71.filas[0].Cuenta, ta::kCuentaActivo);
}

TEST_F(ArrendamientoTest, UnSaldoSinMaestroQuedaFueraYSeCuenta) {
    ta::saldo(db, "AN", "3221101", {"00099"}, "Apertura_Debe", 10);
    const auto r = filas("04", Registro::Arrendamiento);
    EXPECT_EQ(r.filas.size(), 1u);
    EXPECT_EQ(r.sinMaestro, 1);
}

// The three work tables of the books, filled by hand.
class LibrosActivosTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string dir = std::string(VORLAN_SOURCE_DIR) + "/resources/schema/";
        const auto empresa = vorlan::db::readSchemaFile(dir + "company.schema");
        const auto trabajo = vorlan::db::readSchemaFile(dir + "worktables.schema");
        auto def = vorlan::test::sactb::modelo(empresa, "xCtbAct");
        def.name = "W12";
        w.createTable(def);
        def = vorlan::test::sactb::modelo(empresa, "xCtbPla");
        def.name = "W4";
        w.createTable(def);
        def = vorlan::test::sactb::modelo(trabajo, "xCtbActivos");
        def.name = "W2";
        w.createTable(def);
        w.execute("INSERT INTO W4 (Cuenta, Nombre) VALUES ('3351101', 'Equipos'), ('3361101', 'Muebles')");
        const auto maestro = [&](const char* codigo, const std::string& nombre, const char* marca, const char* serie,
                                 int situacion, const char* contrato) {
            w.execute("INSERT INTO W12 (Codigo, Tipo, Numero, Nombre, Marca, Modelo, Serie, Situacion, "
                      "TipoActivoRevaluacion, Fecha_de_Adquisicion, FDepreciacion_Inicial, Porc_Depreciacion, "
                      "Mes_Voucher, Ano_Voucher, Tipo_de_Voucher, Nro_Voucher, Contrato_Leasing, Fecha_Leasing, "
                      "Cuotas_Leasing, Precio) VALUES (?1, '000000', '001', ?2, ?3, '', ?4, ?5, 0, '2023-06-15', "
                      "'2023-07-01', 10, 3, '2023', '900', '000001', ?6, '2023-06-01', 24, ?7)",
                      {Value(codigo), Value(nombre), Value(marca), Value(serie), Value(situacion), Value(contrato),
                       Value(*Currency::parse("1234567.50"))});
        };
        maestro("00001", std::string(55, 'N'), "A/B", "1234567890123456789012345", 0, "L-1");
        maestro("00002", "Mesa|grande\r\nroble", "", "", 2, "L-2");
        maestro("00003", "Silla", "Marca", "S1", 0, "L-3");
        maestro("00004", "Sin cuenta", "", "", 0, "L-4");
        const auto registro = [&](const char* cuenta, const char* codigo, long long dep) {
            w.execute("INSERT INTO W2 (Cuenta, Codigo, Tipo, Numero, Saldo_Inicial, Adquisiciones, Dep_Acum_Eje_Ant, "
                      "Dep_Del_Ejercicio, Columna36, Ano, Mes) VALUES (?1, ?2, '000000', '001', ?3, 0, ?4, ?5, 1, "
                      "'2024', '02')",
                      {Value(cuenta), Value(codigo), Value(u(12000)), Value(u(-dep)), Value(u(dep))});
        };
        registro("3351101", "00001", 100);
        registro("3351101", "00002", 0);
        registro("3361101", "00003", 300);
        registro("3391101", "00004", 5);   // its account is not in the chart: no line
    }

    TablasLibroActivos t{"W12", "W2", "W4"};
    vorlan::db::Database w = vorlan::db::Database::memory();
    vorlan::test::TempDir tmp;
};

TEST_F(LibrosActivosTest, Libro71ExactoYValido) {
    const auto archivo = tmp.path() / "71.txt";
    const auto r = GenerarLibroActivosFijos(w, w, t, "2024", "14", archivo);
    EXPECT_EQ(r.lineas, 3);
    const std::string resto = "0.00|0.00|0.00|0.00|15/06/2023|01/07/2023|1|SN|10.00|";
    const std::string esperado =
        "20241200|02900000001|M00001|9|00001|||1|3351101|9|" + std::string(40, 'N') +
        "|A-B|-|12345678901234567890|12000.00|0.00|0.00|0.00|0.00|" + resto + "100.00|-100.00|0.00|0.00|0.00|0.00|0.00|0.00|1|\r\n"
        "20241200|02900000001|M00001|9|00002|||1|3351101|2|Mesa grande  roble|-|-|-|12000.00|0.00|0.00|0.00|0.00|" +
        resto + "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|1|\r\n"
        "20241200|02900000001|M00001|9|00003|||1|3361101|9|Silla|Marca|-|S1|12000.00|0.00|0.00|0.00|0.00|" + resto +
        "300.00|-300.00|0.00|0.00|0.00|0.00|0.00|0.00|1|\r\n";
    EXPECT_EQ(Leer(archivo), esperado);
    if (vorlan::test::ple::HayReglas()) {
        EXPECT_EQ(vorlan::test::ple::RevisarArchivo("070100", archivo, 2024, 12), std::vector<std::string>{});
    }
    // The opening period belongs to January's book.
    GenerarLibroActivosFijos(w, w, t, "2024", "01", archivo);
    EXPECT_EQ(Leer(archivo).substr(0, 9), "20240100|");
    if (vorlan::test::ple::HayReglas()) {
        EXPECT_EQ(vorlan::test::ple::RevisarArchivo("070100", archivo, 2024, 1), std::vector<std::string>{});
    }
    VORLAN_SIN_REGLAS_PLE();   // the rule checks above ran: without the published data, skipped
}

TEST_F(LibrosActivosTest, Libro74ExactoYValido) {
    const auto archivo = tmp.path() / "74.txt";
    const auto r = GenerarLibroActivosDetalle(w, w, t, "2024", "14", archivo);
    EXPECT_EQ(r.lineas, 3);
    const std::string resto = "|15/06/2023|24|1234567.50|1|\r\n";
    EXPECT_EQ(Leer(archivo), "20240000|02900000001|M00001|9|L-1|01/06/2023|00001" + resto +
                                 "20240000|02900000001|M00001|9|L-2|01/06/2023|00002" + resto +
                                 "20240000|02900000001|M00001|9|L-3|01/06/2023|00003" + resto);
    VORLAN_SIN_REGLAS_PLE();
    // A yearly book: the year alone, informed with the month "00".
    EXPECT_EQ(vorlan::test::ple::RevisarArchivo("070400", archivo, 2024, 0), std::vector<std::string>{});
}

// Two master records of one code, kinds and numbers apart: each register row is written once,
// with the dates and the voucher of its own record.
TEST_F(LibrosActivosTest, DosMaestrosDeUnCodigoCadaFilaSusFechas) {
    w.execute("DELETE FROM W12");
    w.execute("DELETE FROM W2");
    w.execute("INSERT INTO W12 (Codigo, Tipo, Numero, Nombre, Situacion, Fecha_de_Adquisicion, FDepreciacion_Inicial, "
              "Porc_Depreciacion, Mes_Voucher, Ano_Voucher, Tipo_de_Voucher, Nro_Voucher) VALUES "
              "('00009', '000001', '002', 'Prensa nueva', 0, '2024-03-05', '2024-04-01', 20, 3, '2024', '600', '000004'), "
              "('00009', '000000', '001', 'Prensa', 0, '2023-06-15', '2023-07-01', 10, 6, '2023', '900', '000001')");
    for (const auto& [tipo, numero] : {std::pair{"000000", "001"}, std::pair{"000001", "002"}})
        w.execute("INSERT INTO W2 (Cuenta, Codigo, Tipo, Numero, Saldo_Inicial, Columna36, Ano, Mes) "
                  "VALUES ('3351101', '00009', ?1, ?2, ?3, 1, '2024', '05')",
                  {Value(tipo), Value(numero), Value(u(1000))});
    const auto registros = RegistrosLibroActivos(w, w, t, "2024", "05", LibroActivos::Registro71);
    ASSERT_EQ(registros.size(), 2u);
    // Field 2 the operation code of its own voucher (no journal here: its line the first); the
    // dates of acquisition and of the start of use.
    const auto campos = [](const std::vector<std::string>& fila) {
        return std::vector<std::string>{fila[2], fila[11], fila[24], fila[25], fila[28]};
    };
    EXPECT_EQ(campos(registros[0]), (std::vector<std::string>{"05900000001", "Prensa", "15/06/2023", "01/07/2023", "10.00"}));
    EXPECT_EQ(campos(registros[1]),
              (std::vector<std::string>{"02600000004", "Prensa nueva", "05/03/2024", "01/04/2024", "20.00"}));
}

// Fields 2 and 3 name the journal line that records each asset: the line of the asset on its
// account in the voucher its master keeps, when that voucher is of this year; else the asset's
// first line on its account by period, date and posting (a line on another account, or of
// another asset, does not count; the account stored with trailing blanks does); else the
// master's voucher with its first line.
TEST_F(LibrosActivosTest, CadaActivoNombraSuLineaDelDiario) {
    const std::string dir = std::string(VORLAN_SOURCE_DIR) + "/resources/schema/";
    const auto diario = vorlan::db::readSchemaFile(dir + "journal.schema");
    for (const char* tabla : {"Tr022024", "Tr032024"}) {
        auto def = vorlan::test::sactb::modelo(diario, "xCtbTra");
        def.name = tabla;
        w.createTable(def);
    }
    const auto linea = [&](const char* tabla, const char* tipo, const char* numero, int orden, const char* fecha,
                           int registro, const char* cuenta, const char* activo) {
        w.execute(std::string("INSERT INTO ") + tabla +
                      " (Tipo, Numero, TipoNumero, ORDEN, Fecha, Registro, Cuenta, Activo, Tipo_Activo, Numero_Activo) "
                      "VALUES (?1, ?2, ?1 || ?2, ?3, ?4, ?5, ?6, ?7, '000000', '001')",
                  {Value(tipo), Value(numero), Value(orden), Value(fecha), Value(registro), Value(cuenta), Value(activo)});
    };
    // 00001: two lines on its account in February, the earlier date first though posted later;
    // a line of it on its depreciation account earlier still.
    linea("Tr032024", "600", "000007", 3, "2024-02-20", 5, "3351101", "00001");
    linea("Tr032024", "600", "000004", 2, "2024-02-10", 9, "3351101", "00001");
    linea("Tr022024", "600", "000001", 6, "2024-01-05", 1, "3391101", "00001");
    // 00002: its master's voucher of this year, read from the voucher's own lines.
    w.execute("UPDATE W12 SET Ano_Voucher = '2024', Mes_Voucher = 3, Tipo_de_Voucher = '600', Nro_Voucher = '8' "
              "WHERE Codigo = '00002'");
    linea("Tr032024", "600", "000008", 1, "2024-02-12", 10, "6011101", "");
    linea("Tr032024", "600", "000008", 2, "2024-02-12", 11, "3351101", "");
    linea("Tr032024", "600", "000008", 3, "2024-02-12", 12, "3351101", "00002");
    linea("Tr022024", "600", "000002", 4, "2024-01-02", 2, "3351101", "00002");
    // 00003: January's line on its account stored with trailing blanks, before February's; a
    // line of another asset on the account earlier.
    linea("Tr032024", "700", "000001", 7, "2024-02-01", 3, "3361101", "00003");
    linea("Tr022024", "700", "000002", 4, "2024-01-31", 4, "3361101  ", "00003");
    linea("Tr022024", "700", "000003", 1, "2024-01-01", 5, "3361101", "00005");

    const auto registros = RegistrosLibroActivos(w, w, t, "2024", "03", LibroActivos::Registro71);
    ASSERT_EQ(registros.size(), 3u);
    const auto asiento = [](const std::vector<std::string>& fila) { return fila[2] + " " + fila[3]; };
    EXPECT_EQ(asiento(registros[0]), "02600000004 M00002");
    EXPECT_EQ(asiento(registros[1]), "02600000008 M00003");
    EXPECT_EQ(asiento(registros[2]), "01700000002 M00004");
    // Without any line of it, an asset keeps its master's voucher (of another year here) and its first line.
    w.execute("DELETE FROM Tr032024 WHERE Activo = '00001'");
    w.execute("DELETE FROM Tr022024 WHERE Activo = '00001'");
    EXPECT_EQ(asiento(RegistrosLibroActivos(w, w, t, "2024", "03", LibroActivos::Registro71)[0]), "02900000001 M00001");
}

// The line of the asset's master voucher the book names, by the voucher's lines alone: the
// asset's line on its account, else a line on its account, else the first; of two alike the
// first by ORDEN, whatever the order they were written in.
TEST_F(LibrosActivosTest, DelVoucherDelMaestroTomaLaLineaDelActivoEnSuCuenta) {
    const std::string dir = std::string(VORLAN_SOURCE_DIR) + "/resources/schema/";
    auto def = vorlan::test::sactb::modelo(vorlan::db::readSchemaFile(dir + "journal.schema"), "xCtbTra");
    def.name = "Tr032024";
    w.createTable(def);
    w.execute("UPDATE W12 SET Ano_Voucher = '2024', Mes_Voucher = 3, Tipo_de_Voucher = '600', Nro_Voucher = '8' "
              "WHERE Codigo = '00002'");
    struct Linea {
        int orden;
        const char* cuenta;
        const char* activo;
        const char* tipo;
    };
    struct Caso {
        const char* nombre;
        std::vector<Linea> lineas;
        const char* correlativo;
    };
    const std::vector<Caso> casos = {
        {"the asset's line after others on its account",
         {{1, "6011101", "", ""}, {2, "3351101", "", ""}, {3, "3351101", "00002", "000000"}}, "M00003"},
        {"of two lines of the asset, the first by ORDEN",
         {{6, "3351101", "00002", "000000"}, {4, "3351101", "00002", "000000"}}, "M00004"},
        {"the asset kept with blanks", {{2, "3351101", "", ""}, {5, "3351101  ", "00002  ", "000000 "}}, "M00005"},
        {"the asset on another account is a line like any other",
         {{1, "3391101", "00002", "000000"}, {7, "3351101", "", ""}}, "M00007"},
        {"another kind of the asset is not the asset",
         {{2, "3351101", "00002", "000001"}, {3, "3351101", "00002", "000000"}}, "M00003"},
        {"without its account, the first line", {{5, "6011101", "", ""}, {4, "4011101", "", ""}}, "M00004"},
        {"a line without an asset's fields", {{3, "3351101", nullptr, nullptr}, {1, "6011101", "", ""}}, "M00003"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        w.execute("DELETE FROM Tr032024");
        int registro = 0;
        for (const auto& l : c.lineas)
            w.execute("INSERT INTO Tr032024 (Tipo, Numero, TipoNumero, ORDEN, Fecha, Registro, Cuenta, Activo, "
                      "Tipo_Activo, Numero_Activo) VALUES ('600', '000008', '600000008', ?1, '2024-02-12', ?2, ?3, "
                      "?4, ?5, '001')",
                      {Value(l.orden), Value(++registro), Value(l.cuenta), l.activo ? Value(l.activo) : Value::null(),
                       l.tipo ? Value(l.tipo) : Value::null()});
        const auto registros = RegistrosLibroActivos(w, w, t, "2024", "03", LibroActivos::Registro71);
        ASSERT_EQ(registros.size(), 3u);
        EXPECT_EQ(registros[1][2] + " " + registros[1][3], std::string("02600000008 ") + c.correlativo);
    }
}

TEST_F(LibrosActivosTest, UnaTablaQueFaltaNoDejaArchivo) {
    const auto archivo = tmp.path() / "71.txt";
    w.dropTable("W4");
    EXPECT_ANY_THROW(GenerarLibroActivosFijos(w, w, t, "2024", "02", archivo));
    EXPECT_FALSE(std::filesystem::exists(archivo));
}

} // namespace
