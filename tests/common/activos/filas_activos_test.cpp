// The rows of the fixed-asset register over a small company written straight into its tables.
#include <gtest/gtest.h>

#include "activos/FilasActivos.h"
#include "common/activos/empresa_activos.h"

using vorlan::db::Currency;
using namespace vorlan::common::activos;
namespace ta = vorlan::test::activos;

namespace {

Currency u(long long n) { return Currency::fromUnits(n); }

class FilasActivosTest : public ::testing::Test {
protected:
    void SetUp() override { ta::crearTablas(db); }

    FilasActivos filas(const char* mes, Registro r, bool extranjera = false) {
        OrigenActivos o{&db, ta::kAno, mes, ta::kLongCta};
        OpcionesActivos op;
        op.registro = r;
        op.extranjera = extranjera;
        return ConstruirFilasActivos(o, op);
    }

    vorlan::db::Database db = vorlan::db::Database::memory();
};

// 12,000 at 100 a month, depreciated January to April.
TEST_F(FilasActivosTest, ImpresoMuestraLaDepreciacionDelMesYLaAcumuladaAntes) {
    ta::activoDepreciado(db, {"00001"}, 12000, 100, 4);
    struct Caso {
        const char* mes;
        Registro registro;
        long long daa, dep;
    } casos[] = {
        {"04", Registro::Impreso, 200, 100},   // March: January and February before, March itself
        {"01", Registro::Impreso, 0, 0},       // the opening: nothing before, no depreciation in it
        {"05", Registro::Impreso, 300, 100},
        {"04", Registro::Libro, 0, 300},       // the book: the year's depreciation from January
        {"01", Registro::Libro, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.mes) + (c.registro == Registro::Impreso ? " impreso" : " libro"));
        const auto r = filas(c.mes, c.registro);
        ASSERT_EQ(r.filas.size(), 1u);
        const FilaActivo& f = r.filas[0];
        EXPECT_EQ(f.Cuenta, ta::kCuentaActivo);
        EXPECT_EQ(f.Saldo_Inicial, u(12000));
        EXPECT_EQ(f.Valor_Historico, u(12000));
        EXPECT_EQ(f.Dep_Acum_Eje_Ant, u(c.daa));
        EXPECT_EQ(f.Dep_Del_Ejercicio, u(c.dep));
        EXPECT_EQ(f.Dep_Acum_Historica, u(c.daa + c.dep));
        EXPECT_EQ(f.Dep_Del_Ejerc_Retiros, Currency());
        EXPECT_EQ(f.Porc_Depreciacion, 10.0);
    }
}

TEST_F(FilasActivosTest, DosActivosDelMismoCodigoQuedanAparte) {
    ta::Activo a{"00007", "000000", "001", "Torno"};
    ta::Activo b{"00007", "000001", "002", "Fresa"};
    b.adquisicion = "2024-02-10";
    b.porcentaje = 20;
    ta::activoDepreciado(db, a, 5000, 50, 4);
    ta::agregarActivo(db, b);
    ta::saldo(db, "AN", ta::kCuentaActivo, b, "Febrero_Debe", 800);
    ta::saldo(db, "AN", ta::kCuentaDepreciacion, b, "Marzo_Haber", 30);
    const auto r = filas("04", Registro::Impreso);
    ASSERT_EQ(r.filas.size(), 2u);
    const FilaActivo& fa = r.filas[0];
    const FilaActivo& fb = r.filas[1];
    EXPECT_EQ(fa.Tipo, "000000");
    EXPECT_EQ(fa.Numero, "001");
    EXPECT_EQ(fa.Porc_Depreciacion, 10.0);
    EXPECT_EQ(fa.Saldo_Inicial, u(5000));
    EXPECT_EQ(fa.Dep_Del_Ejercicio, u(50));
    EXPECT_EQ(fb.Tipo, "000001");
    EXPECT_EQ(fb.Numero, "002");
    EXPECT_EQ(fb.Porc_Depreciacion, 20.0);
    EXPECT_EQ(fb.Fecha_Adquisicion.toText(), "10/02/2024");
    EXPECT_EQ(fb.Saldo_Inicial, Currency());
    EXPECT_EQ(fb.Adquisiciones, u(800));
    EXPECT_EQ(fb.Valor_Historico, u(800));
    EXPECT_EQ(fb.Dep_Del_Ejercicio, u(30));
    EXPECT_EQ(fb.Dep_Acum_Eje_Ant, Currency());

    const auto acumulada = DepreciacionAcumulada({&db, ta::kAno, "04", ta::kLongCta});
    EXPECT_EQ(acumulada.at({"00007", "000000", "001"}), u(150));
    EXPECT_EQ(acumulada.at({"00007", "000001", "002"}), u(30));
}

// Two master records of one code (kinds and numbers apart, the later one entered first): in the
// electronic book each row carries its own record's dates, rate and voucher.
TEST_F(FilasActivosTest, DosMaestrosDeUnCodigoCadaFilaSusFechas) {
    const auto maestro = [&](const char* tipo, const char* numero, const char* adquisicion, const char* inicio,
                             double porcentaje, const char* voucher, int mes) {
        db.execute("INSERT INTO " + vorlan::db::quoteName(ta::tabla("Ac")) +
                       " (Codigo, Tipo, Numero, Nombre, Fecha_de_Adquisicion, FDepreciacion_Inicial, Porc_Depreciacion, "
                       "Tipo_de_Voucher, Nro_Voucher, Mes_Voucher, Ano_Voucher) VALUES ('00009', ?1, ?2, 'Prensa', ?3, ?4, "
                       "?5, ?6, '000001', ?7, '2024')",
                   {vorlan::db::Value(tipo), vorlan::db::Value(numero), vorlan::db::Value(*vorlan::db::Date::parse(adquisicion)),
                    vorlan::db::Value(*vorlan::db::Date::parse(inicio)), vorlan::db::Value(porcentaje),
                    vorlan::db::Value(voucher), vorlan::db::Value(mes)});
    };
    maestro("000001", "002", "2024-03-05", "2024-04-01", 20, "600", 3);
    maestro("000000", "001", "2023-06-15", "2023-07-01", 10, "900", 1);
    ta::saldo(db, "AN", ta::kCuentaActivo, {"00009", "000000", "001"}, "Apertura_Debe", 5000);
    ta::saldo(db, "AN", ta::kCuentaActivo, {"00009", "000001", "002"}, "Marzo_Debe", 800);
    const auto r = filas("05", Registro::Libro);
    ASSERT_EQ(r.filas.size(), 2u);
    struct Esperado {
        const char *tipo, *numero, *adquisicion, *inicio;
        double porcentaje;
        const char *voucher, *mes;
    } esperados[] = {{"000000", "001", "15/06/2023", "01/07/2023", 10, "900", "01"},
                     {"000001", "002", "05/03/2024", "01/04/2024", 20, "600", "03"}};
    for (std::size_t i = 0; i < 2; ++i) {
        const FilaActivo& f = r.filas[i];
        const Esperado& e = esperados[i];
        SCOPED_TRACE(e.tipo);
        EXPECT_EQ(f.Codigo, "00009");
        EXPECT_EQ(f.Tipo, e.tipo);
        EXPECT_EQ(f.Numero, e.numero);
        EXPECT_EQ(f.Fecha_Adquisicion.toText(), e.adquisicion);
        EXPECT_EQ(f.Fecha_Inicio.toText(), e.inicio);
        EXPECT_EQ(f.Porc_Depreciacion, e.porcentaje);
        EXPECT_EQ(f.Tipo_Voucher, e.voucher);
        EXPECT_EQ(f.Mes, e.mes);
    }
    EXPECT_EQ(r.filas[0].Saldo_Inicial, u(5000));
    EXPECT_EQ(r.filas[1].Adquisiciones, u(800));
}

TEST_F(FilasActivosTest, MonedaExtranjeraTomaLosImportesDeAE) {
    ta::activoDepreciado(db, {"00001"}, 12000, 120, 4, 4);   // 3,000 and 30 a month in AE
    ta::Activo soloAE{"00002"};
    ta::agregarActivo(db, soloAE);
    ta::saldo(db, "AE", ta::kCuentaActivo, soloAE, "Apertura_Debe", 999);
    ta::Activo sinAE{"00003"};
    ta::agregarActivo(db, sinAE);
    ta::saldo(db, "AN", ta::kCuentaActivo, sinAE, "Apertura_Debe", 700);
    const auto r = filas("04", Registro::Impreso, true);
    ASSERT_EQ(r.filas.size(), 2u);   // the rows are those of AN: the asset only in AE is absent
    EXPECT_EQ(r.filas[0].Codigo, "00001");
    EXPECT_EQ(r.filas[0].Saldo_Inicial, u(3000));
    EXPECT_EQ(r.filas[0].Dep_Acum_Eje_Ant, u(60));
    EXPECT_EQ(r.filas[0].Dep_Del_Ejercicio, u(30));
    EXPECT_EQ(r.filas[1].Codigo, "00003");
    EXPECT_EQ(r.filas[1].Saldo_Inicial, Currency());
}

TEST_F(FilasActivosTest, CuentasYActivosQueQuedanFuera) {
    ta::activoDepreciado(db, {"00001"}, 1000, 10, 2);
    ta::Activo baja{"00002"};
    baja.situacion = 2;
    ta::activoDepreciado(db, baja, 2000, 10, 2);
    ta::Activo huerfano{"00003"};
    ta::saldo(db, "AN", ta::kCuentaActivo, huerfano, "Apertura_Debe", 300);   // no master record
    ta::Activo arrendado{"00004"};
    ta::agregarActivo(db, arrendado);
    ta::saldo(db, "AN", "3221101", arrendado, "Apertura_Debe", 400);

    const auto impreso = filas("04", Registro::Impreso);
    ASSERT_EQ(impreso.filas.size(), 2u);
    EXPECT_EQ(impreso.filas[0].Cuenta, "3221101");   // 32 beside 33, by account
    EXPECT_EQ(impreso.filas[1].Codigo, "00001");
    EXPECT_EQ(impreso.sinMaestro, 1);
    EXPECT_EQ(impreso.inactivos, 1);

    const auto libro = filas("04", Registro::Libro);
    ASSERT_EQ(libro.filas.size(), 1u);
    EXPECT_EQ(libro.filas[0].Codigo, "00001");
}

// February's book (period 03, last day 29/02/2024) holds an asset in use before the period or
// from its last day, and leaves out, by code and start, one whose use starts in March; the
// printed register keeps them all.
TEST_F(FilasActivosTest, ActivoQueAunNoSeUsa) {
    struct Caso {
        const char* codigo;
        const char* inicio;
        bool enLibro;
    } casos[] = {
        {"00001", "2023-07-01", true},    // in use
        {"00002", "2024-03-01", false},   // bought, used from the next period
        {"00003", "2024-02-29", true},    // used from the period's last day
    };
    for (const auto& c : casos) {
        ta::Activo a{c.codigo};
        a.inicioUso = c.inicio;
        ta::activoDepreciado(db, a, 1000, 10, 2);
    }
    // The asset not yet in use also has a row on a second account: it is told once.
    ta::saldo(db, "AN", "3361101", ta::Activo{"00002"}, "Apertura_Debe", 500);
    const auto libro = filas("03", Registro::Libro);
    std::vector<std::string> enLibro, esperados;
    for (const auto& f : libro.filas) enLibro.push_back(f.Codigo);
    for (const auto& c : casos)
        if (c.enLibro) esperados.push_back(c.codigo);
    EXPECT_EQ(enLibro, esperados);
    ASSERT_EQ(libro.sinUso.size(), 1u);
    EXPECT_EQ(libro.sinUso[0].Codigo, "00002");
    EXPECT_EQ(libro.sinUso[0].Tipo, "000000");
    EXPECT_EQ(libro.sinUso[0].Numero, "001");
    EXPECT_EQ(libro.sinUso[0].inicio, *vorlan::db::Date::make(2024, 3, 1));
    EXPECT_EQ(libro.posteriores, 0);
    // March's book holds it, with both its rows.
    EXPECT_EQ(filas("04", Registro::Libro).filas.size(), 4u);
    EXPECT_TRUE(filas("04", Registro::Libro).sinUso.empty());
    const auto impreso = filas("03", Registro::Impreso);
    EXPECT_EQ(impreso.filas.size(), 4u);
    EXPECT_TRUE(impreso.sinUso.empty());
}

TEST_F(FilasActivosTest, RetirosSegunElRegistro) {
    ta::Activo a{"00001"};
    ta::activoDepreciado(db, a, 1000, 10, 3);
    ta::saldo(db, "AN", ta::kCuentaActivo, a, "Febrero_Haber", 250);
    const auto impreso = filas("04", Registro::Impreso).filas.at(0);
    EXPECT_EQ(impreso.Retiros, u(250));
    EXPECT_EQ(impreso.Dep_Del_Ejerc_Retiros, u(250));
    EXPECT_EQ(impreso.Valor_Historico, u(750));
    EXPECT_EQ(impreso.Dep_Del_Ejercicio, u(10));
    const auto libro = filas("04", Registro::Libro).filas.at(0);
    EXPECT_EQ(libro.Retiros, u(250));
    EXPECT_EQ(libro.Dep_Del_Ejercicio, Currency());   // a kind-0 asset with retirements
}

// An asset of kind "000002" (an opening cost, a purchase in March, a retirement in April) holds
// its balance in both registers; an empty acquisition date stays empty.
TEST_F(FilasActivosTest, ActivoDeTipoDosLlevaSuSaldo) {
    ta::Activo a{"00007", "000002"};
    a.adquisicion = "1980-01-01";
    ta::agregarActivo(db, a);
    ta::saldo(db, "AN", ta::kCuentaActivo, a, "Apertura_Debe", 30000);
    ta::saldo(db, "AN", ta::kCuentaActivo, a, "Marzo_Debe", 1000);
    ta::saldo(db, "AN", ta::kCuentaActivo, a, "Abril_Haber", 400);
    struct Caso {
        const char* mes;
        Registro registro;
        long long historico;
    } casos[] = {{"05", Registro::Impreso, 30600}, {"05", Registro::Libro, 30600}, {"03", Registro::Impreso, 30000},
                 {"01", Registro::Impreso, 30000}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.mes) + (c.registro == Registro::Impreso ? " impreso" : " libro"));
        const auto r = filas(c.mes, c.registro);
        ASSERT_EQ(r.filas.size(), 1u);
        const FilaActivo& f = r.filas[0];
        EXPECT_EQ(f.Valor_Historico, u(c.historico));
        EXPECT_EQ(f.Valor_Historico, f.Saldo_Inicial + f.Adquisiciones + f.Mejoras - f.Retiros + f.Otros_Ajustes);
        EXPECT_TRUE(f.Fecha_Adquisicion.isNull()) << f.Fecha_Adquisicion.toText();
        EXPECT_TRUE(f.Fecha_Inicio.isNull());
    }
}

TEST_F(FilasActivosTest, EscribeLaTablaDeTrabajo) {
    ta::activoDepreciado(db, {"00001"}, 12000, 100, 4);
    auto trabajo = vorlan::db::Database::memory();
    const auto modelos = vorlan::db::readSchemaFile(std::string(VORLAN_SOURCE_DIR) + "/resources/schema/worktables.schema");
    auto def = vorlan::test::sactb::modelo(modelos, "xCtbActivos");
    def.name = "Z1";
    trabajo.createTable(def);
    const auto r = filas("04", Registro::Libro);
    EscribirFilasActivos(trabajo, "Z1", r.filas, Registro::Libro);
    auto st = trabajo.prepare("SELECT Cuenta, Saldo_Inicial, Dep_Del_Ejercicio, Columna36 FROM Z1");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.columnText(0), ta::kCuentaActivo);
    EXPECT_EQ(st.columnCurrency(1), u(12000));
    EXPECT_EQ(st.columnCurrency(2), u(300));
    EXPECT_EQ(st.columnInt(3), 1);
}

} // namespace

namespace {

// Depreciation of the years before: an opening credit of the depreciation account.
TEST_F(FilasActivosTest, DepreciacionDeEjerciciosAnteriores) {
    ta::Activo a{"00001"};
    ta::activoDepreciado(db, a, 12000, 100, 3);
    ta::saldo(db, "AN", ta::kCuentaDepreciacion, a, "Apertura_Haber", 1200);
    const auto libro = filas("04", Registro::Libro).filas.at(0);
    EXPECT_EQ(libro.Dep_Acum_Eje_Ant, u(1200));     // the opening balance, as the credit it is
    EXPECT_EQ(libro.Dep_Del_Ejercicio, u(300));
    EXPECT_EQ(libro.Dep_Acum_Historica, u(1500));
    const auto impreso = filas("04", Registro::Impreso).filas.at(0);
    EXPECT_EQ(impreso.Dep_Acum_Eje_Ant, u(1400));   // the opening and January and February
    EXPECT_EQ(impreso.Dep_Acum_Historica, u(1500));
}

} // namespace
