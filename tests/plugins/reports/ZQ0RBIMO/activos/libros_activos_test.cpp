// The printed fixed-asset register (7.1) over the posted company, with an asset of our own of
// 12,000 depreciated by 100 a month from January, printed in March (period 04).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <QImage>

#include "ZQ0ARCDB/Archivodb.h"
#include "ZQ0RBIMO/Constructores.h"
#include "ZQ0RBIMO/LibrosPLE.h"
#include "activos/LibrosActivos.h"
#include "ple_reglas.h"
#include "ZQ0SACTB/UDSaldosCTB.h"
#include "activos/FilasActivos.h"
#include "empresa_contable.h"
#include "hoja_leida.h"
#include "report/reporte.h"
#include "report/salida.h"
#include "shell/session/ParametrosSesion.h"

namespace vorlan::test {
namespace {

using db::Currency;
using db::Value;
namespace ac = common::activos;

// Whole currency units: the same amount is used for what is seeded and for what is expected.
Currency u(long long n) { return Currency::fromUnits(n); }

// Fixture that seeds one asset with its balances into the company database, then builds the
// session and a context with work tables. The tests run the preparation on that context and
// compare its result with the seeded figures, with the row builder called directly, or with the
// exported sheet.
class Formato7_1Test : public EmpresaContable {
protected:
    // The session stands one month past the book: with "04" the heading reads MARZO 2024 and the
    // balances run to March.
    std::string mes() const override { return "04"; }

    void SetUp() override {
        EmpresaContable::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the seeding would go on over a company that was not set up.
        if (HasFatalFailure()) return;
        auto& b = s.BaseEmpresa;
        const auto t = [&](int i) { return db::quoteName(s.ArchivosEmpresa[static_cast<std::size_t>(i)]); };
        // Clears the rows already held for 33411, so the two inserted next are the only ones that
        // say where its depreciation goes: debit 68141, credit 39131.
        b.execute("DELETE FROM " + t(shell::tabla::MPl) + " WHERE Cuenta_Generadora = '33411'");
        b.execute("INSERT INTO " + t(shell::tabla::MPl) +
                  " (Cuenta_Generadora, Cuenta, Debe, Haber) VALUES ('33411', '68141', 100, 0), ('33411', '39131', 0, 100)");
        // Codigo, Tipo and Numero together identify the asset. The same three values go into the
        // balance key below and are looked for in the sheet as 00090-000000-001.
        b.execute("INSERT INTO " + t(shell::tabla::Ac) + " (Codigo, Tipo, Numero, Nombre, Marca, Cuenta, Porc_Depreciacion, "
                  "Fecha_de_Adquisicion) VALUES ('00090', '000000', '001', 'Montacargas', 'Toyota', '33411', 10, '2023-12-01')");
        const plugins::ClaveSaldos clave(s.NivelesCuenta.LongitudCuenta);
        // Adds an amount to one column of the asset's balance row for an account, creating the row
        // on first use. The four calls for 39131 therefore share one row: the first inserts it,
        // and each adds 100 to its own month.
        const auto fila = [&](const char* cuenta, const std::string& columna, long long importe) {
            const std::string k = clave.busquedaActivo(cuenta, "00090", "000000", "001");
            const std::string an = t(shell::tabla::AN);
            if (!b.scalar("SELECT 1 FROM " + an + " WHERE Busqueda = ?1", {Value(k)}))
                b.execute("INSERT INTO " + an + " (Cuenta, Activo, Tipo, Numero, Busqueda) VALUES (?1, '00090', '000000', '001', ?2)",
                          {Value(cuenta), Value(k)});
            // The column name is joined into the text because SQL binds values, not identifiers;
            // the amount and the key are bound.
            b.execute("UPDATE " + an + " SET " + columna + " = " + columna + " + ?1 WHERE Busqueda = ?2",
                      {Value(u(importe)), Value(k)});
        };
        fila("33411", "Apertura_Debe", 12000);
        // April's credit is seeded on purpose beyond the printed month. March's register must show
        // 200 before the month, 100 in it and 300 accumulated; counting April would give 400.
        for (const char* m : {"Enero_Haber", "Febrero_Haber", "Marzo_Haber", "Abril_Haber"}) fila("39131", m, 100);

        // The session comes first because the table names and the context are both built from it.
        sesion = std::make_unique<common::ParametrosdeSesion>(shell::ParametrosSesion(s, nullptr));
        tablas = plugins::libros::InitLegalBookTableNames(*sesion);
        contexto = std::make_unique<plugins::libros::ContextoLibro>(
            plugins::libros::ContextoLibro{*sesion, gestor, tablas, {}});
        // Each slot gets its own work table name. The tests find the tables by slot: 2 holds the
        // chart of accounts and 4 the register rows.
        for (auto& n : contexto->trabajo) n = gestor.FileTemp(*sesion->tdbWork);
    }

    // Runs the row builder directly on the company database, with the session's year, month and
    // account length. It reads the currency from the context, so set contexto->extranjera before
    // calling it.
    ac::FilasActivos filasDelConstructor() const {
        ac::OpcionesActivos op;
        op.registro = ac::Registro::Impreso;
        op.extranjera = contexto->extranjera;
        return ac::ConstruirFilasActivos({sesion->tdbEmpresa, sesion->tcAnoPro, sesion->tcMesPro, sesion->tiLongCta}, op);
    }

    // The definition laid out over the hand-over, exported to .xlsx and read back.
    HojaLeida exportar(const plugins::libros::Preparacion& p) {
        auto r = report::Reporte::Abrir(std::filesystem::path(VORLAN_SOURCE_DIR) / "resources" / "reports" /
                                        "Report Files" / p.archivo);
        for (const auto& [alias, tabla] : p.tablas) {
            const int i = r->IndiceTabla(alias);
            // An alias the definition lacks is reported by name and left unbound, so the remaining
            // tables are still checked.
            EXPECT_GE(i, 0) << alias;
            if (i >= 0) r->FijarUbicacion(i, sesion->tdbWork->path(), tabla);
        }
        // Values are bound by position, starting at 1, so the order of p.parametros matters and
        // the names play no part here.
        int n = 1;
        for (const auto& par : p.parametros) r->AgregarValorParametro(n++, par.valor);
        const auto doc = r->Ejecutar();
        // When the variable is set, the first page is saved to that path. Each call uses the same
        // path, so a test that exports twice keeps the last image.
        if (const char* captura = std::getenv("VORLAN_CAPTURA"); captura && !doc.paginas.empty())
            report::ImagenPagina(doc, 0, 110).save(QString::fromUtf8(captura));
        const auto archivo = report::ExportarXlsx(doc, tmp.path() / "formato71.xlsx");
        return LeerHoja(archivo);
    }

    // Members are destroyed in reverse order, so the context goes before the session and the table
    // manager it was built from.
    plugins::Archivodb gestor;
    std::unique_ptr<common::ParametrosdeSesion> sesion;
    plugins::libros::TablasLibro tablas;
    std::unique_ptr<plugins::libros::ContextoLibro> contexto;
};

TEST_F(Formato7_1Test, EntregaLasTablasYLasCabecerasDelRegistro) {
    const auto p = plugins::libros::PrepararFormato7_1(*contexto);
    EXPECT_EQ(p.archivo, "FORMATO7_1.rpt");
    // Fatal because the checks below index up to element 4.
    ASSERT_EQ(p.parametros.size(), 5u);
    const char* nombres[] = {"CIA", "USER", "RUC", "MESANO", "MONEDA"};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(p.parametros[i].nombre, nombres[i]);
        EXPECT_EQ(p.parametros[i].tipo, 4);
    }
    EXPECT_EQ(p.parametros[3].valor.toText(), "MARZO 2024");
    EXPECT_EQ(p.parametros[4].valor.toText(), "M.Nacional");
    EXPECT_TRUE(p.seleccion.empty());
    // The continuous-paper variant reads the same tables and values.
    EXPECT_NO_THROW(report::Reporte::Abrir(std::filesystem::path(VORLAN_SOURCE_DIR) / "resources" / "reports" /
                                           "Text Files" / p.archivo));
    EXPECT_EQ(p.orientacion, 1);
    const std::vector<std::pair<std::string, std::string>> enlaces = {
        {"Ac", contexto->trabajo[5]}, {"xCtb", contexto->trabajo[4]}, {"Pl", contexto->trabajo[2]}};
    EXPECT_EQ(p.tablas, enlaces);

    db::Database& w = *sesion->tdbWork;
    const auto cuenta = [&](const std::string& t) { return w.scalar("SELECT COUNT(*) FROM " + db::quoteName(t))->toInt(); };
    EXPECT_EQ(cuenta(contexto->trabajo[2]), s.BaseEmpresa.scalar("SELECT COUNT(*) FROM Pl2024")->toInt());
    EXPECT_EQ(cuenta(contexto->trabajo[5]), 3);
    EXPECT_EQ(cuenta(contexto->trabajo[4]), p.registros);

    auto st = w.prepare("SELECT Saldo_Inicial, Dep_Acum_Eje_Ant, Dep_Del_Ejercicio, Dep_Acum_Historica FROM " +
                        db::quoteName(contexto->trabajo[4]) + " WHERE Codigo = '00090'");
    ASSERT_TRUE(st.step());
    // The opening 12,000, then January and February (200), March alone (100) and their sum (300).
    EXPECT_EQ(st.columnCurrency(0), u(12000));
    EXPECT_EQ(st.columnCurrency(1), u(200));
    EXPECT_EQ(st.columnCurrency(2), u(100));
    EXPECT_EQ(st.columnCurrency(3), u(300));
}

// Every row the builder answers reaches the printed register: its amounts are among the cells
// of the exported sheet, and the report's totals are their sums.
TEST_F(Formato7_1Test, LasFilasExportadasSonLasDelConstructor) {
    // Both passes reuse the same work tables, so the second also checks that a rebuild replaces
    // the rows of the other currency.
    for (bool extranjera : {true, false}) {
        SCOPED_TRACE(extranjera ? "ME" : "MN");
        contexto->extranjera = extranjera;
        const auto p = plugins::libros::PrepararFormato7_1(*contexto);
        const auto filas = filasDelConstructor().filas;
        ASSERT_EQ(static_cast<std::size_t>(p.registros), filas.size());
        ASSERT_FALSE(filas.empty());
        const auto hoja = exportar(p);
        // The asset's name is required only in the national currency pass; in the foreign one this
        // check passes whatever the sheet holds.
        EXPECT_TRUE(hoja.tiene("Montacargas") || extranjera);
        Currency historico, depreciacion;
        for (const auto& f : filas) {
            EXPECT_TRUE(hoja.tiene(f.Codigo + "-" + f.Tipo + "-" + f.Numero)) << f.Codigo;
            historico += f.Valor_Historico;
            depreciacion += f.Dep_Acum_Historica;
            // Amounts are matched by value anywhere in the sheet, not by row or column. Zeros are
            // skipped, so it does not matter how the report prints them.
            for (const Currency& c : {f.Saldo_Inicial, f.Dep_Acum_Eje_Ant, f.Dep_Del_Ejercicio}) {
                if (c.isZero()) continue;
                EXPECT_NE(std::find(hoja.importes.begin(), hoja.importes.end(), c), hoja.importes.end()) << f.Codigo;
            }
        }
        EXPECT_NE(std::find(hoja.importes.begin(), hoja.importes.end(), historico), hoja.importes.end());
        EXPECT_NE(std::find(hoja.importes.begin(), hoja.importes.end(), depreciacion), hoja.importes.end());
        EXPECT_TRUE(hoja.tiene(extranjera ? "Moneda: M.Extranjera" : "Moneda: M.Nacional"));
    }
}

// The electronic book 7.1 of the same month: the register rows of accounts 33 with the
// depreciation of the year, written and checked against the published rules; the computer
// bought in March is used from 1 April, so March's book leaves it out and says so.
TEST_F(Formato7_1Test, LibroElectronico71) {
    plugins::libros::ContextoPLE c{*sesion, gestor, tablas, {}};
    for (auto& n : c.trabajo) n = gestor.FileTemp(*sesion->tdbWork);
    const auto r = plugins::libros::PrepararActivosFijos(c);
    EXPECT_EQ(r.filas, 2);
    EXPECT_EQ(r.sinMaestro, 0);
    ASSERT_EQ(r.sinUso.size(), 1u);
    EXPECT_EQ(r.sinUso[0].Codigo, "00002");
    db::Database& w = *sesion->tdbWork;
    auto st = w.prepare("SELECT Valor_Historico, Dep_Del_Ejercicio FROM " + db::quoteName(c.TablaTrabajo(2)) +
                        " WHERE Codigo = '00090'");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.columnCurrency(0), u(12000));
    // Here the column holds the whole year to March, 3 x 100, while in the printed register the
    // same column holds March's 100 alone.
    EXPECT_EQ(st.columnCurrency(1), u(300));
    // Ends the open read of the work table before the book is written from the same database.
    st.reset();

    const auto archivo = tmp.path() / "71.txt";
    const auto escrito = ac::GenerarLibroActivosFijos(w, *sesion->tdbEmpresa, {c.TablaTrabajo(12), c.TablaTrabajo(2), c.TablaTrabajo(4)},
                                                      sesion->tcAnoPro, sesion->tcMesPro, archivo);
    EXPECT_EQ(escrito.lineas, r.filas);
    // The leased assets' book finds no account 32 in this company.
    EXPECT_EQ(plugins::libros::PrepararActivosArrendamiento(c).filas, 0);
}

// April's book (the computer bought in March starts its depreciation on 1 April), every record
// checked against the published rules.
class Formato7_1Abril : public Formato7_1Test {
protected:
    // One month later than the base fixture, which moves the book to April, the month 4 passed to
    // the rule check.
    std::string mes() const override { return "05"; }
};

TEST_F(Formato7_1Abril, LibroElectronico71CumpleLasReglas) {
    plugins::libros::ContextoPLE c{*sesion, gestor, tablas, {}};
    for (auto& n : c.trabajo) n = gestor.FileTemp(*sesion->tdbWork);
    const auto r = plugins::libros::PrepararActivosFijos(c);
    // Without rows there would be no records for the rules to judge, and the check below would
    // prove little.
    ASSERT_GT(r.filas, 0);
    const auto archivo = tmp.path() / "71.txt";
    ac::GenerarLibroActivosFijos(*sesion->tdbWork, *sesion->tdbEmpresa, {c.TablaTrabajo(12), c.TablaTrabajo(2), c.TablaTrabajo(4)},
                                 sesion->tcAnoPro, sesion->tcMesPro, archivo);
    VORLAN_SIN_REGLAS_PLE();
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // messages returned.
    EXPECT_EQ(ple::RevisarArchivo("070100", archivo, 2024, 4), std::vector<std::string>{});
}

// A failure while the work tables are rebuilt leaves them as the last print left them.
TEST_F(Formato7_1Test, UnFalloNoCambiaLasTablasDeTrabajo) {
    const auto primera = plugins::libros::PrepararFormato7_1(*contexto);
    // Taking the chart of accounts away under its expected name makes the second preparation fail
    // after the first has filled the work tables.
    s.BaseEmpresa.execute("ALTER TABLE Pl2024 RENAME TO PlApartado");
    EXPECT_ANY_THROW(plugins::libros::PrepararFormato7_1(*contexto));
    db::Database& w = *sesion->tdbWork;
    // Row counts stand for the earlier content: the register must keep its exact count and the
    // chart copy must not be empty.
    EXPECT_EQ(w.scalar("SELECT COUNT(*) FROM " + db::quoteName(contexto->trabajo[4]))->toInt(), primera.registros);
    EXPECT_GT(w.scalar("SELECT COUNT(*) FROM " + db::quoteName(contexto->trabajo[2]))->toInt(), 0);
}

} // namespace
} // namespace vorlan::test
