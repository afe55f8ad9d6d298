// The fixed-asset workbook: the sheet written for a small company with assets in two categories,
// read back; a failed export leaves no file; the fixed-asset window's print reaches the plug-in,
// which hands the finished workbook to the desktop's opener.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>

#include <cstdlib>

#include "ActivoFijo.h"
#include "ZQ0RACEX/RExcel.h"
#include "ZQ0RACEX/RelacionActivos.h"
#include "common/activos/empresa_activos.h"
#include "fixtures/empresa_contable.h"
#include "report/salida.h"
#include "shell/session/ParametrosSesion.h"
#include "sheet/sheet.h"
#include "testutil.h"
#include "ui/messages.h"

namespace vorlan::test {
namespace {

using db::Currency;
using db::Value;
namespace ta = activos;
namespace ax = plugins::activos_excel;

// Rows and columns are passed on as the sheet numbers them, so an expectation such as (8, 18) can
// be checked against the workbook itself.
std::string texto(const sheet::Hoja& h, int fila, int col) { return h.celda(fila, col).texto; }
// A cell without a readable amount comes back as zero, so a comparison with zero also passes on an
// empty cell; only the nonzero expectations prove that a number was written.
Currency importe(const sheet::Hoja& h, int fila, int col) { return h.celda(fila, col).importe().value_or(Currency()); }
// Counts every entry directly in the folder, whatever its name or extension, so a half-written or
// temporary file left beside the workbook shows up too. The folder must exist, or the iterator
// throws.
std::size_t archivosEn(const std::filesystem::path& carpeta) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(carpeta)) ++n;
    return n;
}

// Each test gets its own in-memory company and its own temporary folder, so file counts and the
// names given to workbooks start from nothing.
class RelacionActivos : public ::testing::Test {
protected:
    void SetUp() override {
        ta::crearTablas(db);
        const std::string dir = std::string(VORLAN_SOURCE_DIR) + "/resources/schema/";
        const auto empresa = db::readSchemaFile(dir + "company.schema");
        db.createTable(sactb::dimensionar(sactb::modelo(empresa, "xCtbAux"), ta::tabla("Au"), ta::kLongCta));
        db.createTable(sactb::dimensionar(sactb::modelo(empresa, "xCtbGroup"), "Gr", ta::kLongCta));
        // Code 000001 stands under CA, UN and UB with a different name each time, so a lookup that
        // ignored the prefix would put the wrong name in the sheet.
        db.execute("INSERT INTO Gr (Prefijo, Codigo, Nombre, Abreviatura) VALUES ('CA', '000001', 'Maquinaria', ''), "
                   "('CA', '000002', 'Vehículos', ''), ('UN', '000001', 'Unidad', 'UND'), ('UB', '000001', 'Almacén', '')");
        // The only auxiliary with a name; any other code has to fall back to the text for a
        // missing one.
        db.execute("INSERT INTO Au2024 (Auxiliar, Nombre) VALUES ('20100000009', 'Proveedora del Norte S.A.')");
    }

    // Five machines (00001..00005) and three vehicles (00011..00013); the first machine and the
    // first vehicle depreciated by 100 and by 250 a month since January, one vehicle retired.
    void ochoActivos() {
        for (int i = 1; i <= 5; ++i) {
            ta::Activo a{"0000" + std::to_string(i)};
            a.categoria = "000001";
            a.nombre = "Torno " + std::to_string(i);
            // Four months at 100 make the 400 expected in column 18; the first vehicle's four at
            // 250 make 1000, and the two together the 1400 of the total row.
            if (i == 1) ta::activoDepreciado(db, a, 12000, 100, 4);
            else ta::agregarActivo(db, a);
        }
        for (int i = 1; i <= 3; ++i) {
            ta::Activo a{"0001" + std::to_string(i)};
            a.categoria = "000002";
            a.nombre = "Camión " + std::to_string(i);
            // The third vehicle's 2 is what the sheet shows as "De Baja".
            a.situacion = i == 3 ? 2 : 0;
            if (i == 1) ta::activoDepreciado(db, a, 90000, 250, 4);
            else ta::agregarActivo(db, a);
        }
        db.execute("UPDATE Ac2024 SET Auxiliar = '20100000009', Unidad_de_Manejo = '000001', Precio = ?1 WHERE Codigo = '00001'",
                   {Value(Currency::fromUnits(12000))});
        // This code has no row in Au2024: the asset must still be listed, with "SIN AUXILIAR" in
        // place of the name, rather than drop out of the sheet.
        db.execute("UPDATE Ac2024 SET Auxiliar = '99999999999' WHERE Codigo = '00002'");
    }

    // The result points at the fixture's database instead of owning one, so it must not outlive
    // the test.
    ax::EntradaRelacion entrada(const std::filesystem::path& carpeta) {
        ax::EntradaRelacion e;
        e.empresa = &db;
        e.ano = ta::kAno;
        // Period 01 is the opening, so periods run one ahead of the months: 05 takes in January to
        // April.
        e.mesPro = "05";   // April
        e.longCta = ta::kLongCta;
        e.cia = "Empresa de Prueba S.A.C.";
        e.carpeta = carpeta;
        return e;
    }

    db::Database db = db::Database::memory();
    TempDir tmp;
};

// The rows follow from the asset counts. Each group takes a heading, its assets, a subtotal and a
// blank row: heading 7, machines 8 to 12, subtotal 13, blank 14, then heading 15, vehicles 16 to
// 18, subtotal 19, blank 20 and the total on 21. Adding an asset to the set shifts everything
// below it.
TEST_F(RelacionActivos, GruposSubtotalesYTotal) {
    ochoActivos();
    const auto archivo = ax::GenerarRelacionActivos(entrada(tmp.path()));
    EXPECT_EQ(archivo.filename().string(), "Activos Fijos 2024.xlsx");
    EXPECT_EQ(archivosEn(tmp.path()), 1u);
    const auto libro = sheet::LeerXlsx(archivo);
    ASSERT_EQ(libro.hojas.size(), 1u);
    const auto& h = libro.hojas[0];
    EXPECT_EQ(h.nombre, "Activo Fijo");
    EXPECT_EQ(texto(h, 2, 1), "Relación de Activos Fijos del 2024");
    EXPECT_EQ(texto(h, 3, 1), "Al " + db::Date::today().format("DD/MM/YYYY"));
    EXPECT_EQ(texto(h, 5, 1), "Cuenta");
    EXPECT_EQ(texto(h, 5, 14), "Ubicación");
    EXPECT_EQ(texto(h, 5, 18), "Dep.Acumulada");

    EXPECT_EQ(texto(h, 7, 1), "000001 Maquinaria");
    for (int f = 8; f <= 12; ++f) EXPECT_EQ(texto(h, f, 3), "Maquinaria") << f;
    EXPECT_EQ(texto(h, 8, 2), "00001");
    EXPECT_EQ(texto(h, 8, 8), "Proveedora del Norte S.A.");
    EXPECT_EQ(texto(h, 8, 9), "15/06/2023");
    EXPECT_EQ(texto(h, 8, 10), "UND");
    EXPECT_EQ(importe(h, 8, 13), Currency::fromUnits(12000));
    EXPECT_EQ(texto(h, 8, 15), "Vigente");
    EXPECT_EQ(importe(h, 8, 18), Currency::fromUnits(400));   // January to April
    EXPECT_EQ(texto(h, 9, 8), "SIN AUXILIAR");
    EXPECT_EQ(texto(h, 9, 10), "SIN U.DE MANEJO");
    EXPECT_EQ(importe(h, 13, 18), Currency::fromUnits(400));
    EXPECT_TRUE(texto(h, 14, 1).empty());

    EXPECT_EQ(texto(h, 15, 1), "000002 Vehículos");
    EXPECT_EQ(texto(h, 16, 4), "Camión 1");
    EXPECT_EQ(importe(h, 16, 18), Currency::fromUnits(1000));
    EXPECT_EQ(texto(h, 18, 15), "De Baja");
    EXPECT_EQ(importe(h, 19, 18), Currency::fromUnits(1000));
    EXPECT_EQ(texto(h, 21, 1), "TOTAL");
    EXPECT_EQ(importe(h, 21, 18), Currency::fromUnits(1400));
}

// An amount's cell holds its exact decimal (9360.20 as 9360.2, not the 9360.200000000001 of a
// double written with 16 digits), and no number cell of the sheet holds more than four decimals.
TEST_F(RelacionActivos, LosImportesSonSusDecimalesExactos) {
    ochoActivos();
    db.execute("UPDATE Ac2024 SET Precio = ?1 WHERE Codigo = '00003'", {Value(*Currency::parse("9360.20"))});
    const auto libro = sheet::LeerXlsx(ax::GenerarRelacionActivos(entrada(tmp.path())));
    ASSERT_EQ(libro.hojas.size(), 1u);
    const auto& h = libro.hojas[0];
    EXPECT_EQ(texto(h, 10, 2), "00003");
    EXPECT_EQ(texto(h, 10, 13), "9360.2");
    EXPECT_EQ(texto(h, 8, 13), "12000");
    std::size_t numeros = 0;
    for (const auto& fila : h.filas)
        for (const auto& [columna, celda] : fila.entradas())
            if (celda.tipo == sheet::Celda::Tipo::Numero) {
                ++numeros;
                const std::string t = celda.texto.str();
                const auto punto = t.find('.');
                // The decimals are what follows the point: "9360.2" has 6 characters with the
                // point at index 4, so 6 - 4 - 1 = 1. Whole numbers have no point and pass.
                EXPECT_TRUE(punto == std::string::npos || t.size() - punto - 1 <= 4) << t;
            }
    // Without this floor the loop above would pass on a sheet with no number cells at all.
    EXPECT_GT(numeros, 10u);
}

TEST_F(RelacionActivos, SinActivosYCategoriaDesconocida) {
    {
        const auto archivo = ax::GenerarRelacionActivos(entrada(tmp.path()));
        // The sheet is copied because the workbook read is a temporary that ends with this
        // statement; a reference into it would dangle.
        const auto h = sheet::LeerXlsx(archivo).hojas.at(0);
        EXPECT_EQ(texto(h, 7, 1), "TOTAL");
        EXPECT_EQ(importe(h, 7, 18), Currency());
    }
    ta::Activo a{"00031"};
    // Category 000099 is not in Gr. The heading keeps the code before the fallback text, and the
    // single asset puts the subtotal on row 9 and the total on row 11.
    a.categoria = "000099";
    ta::agregarActivo(db, a);
    const auto archivo = ax::GenerarRelacionActivos(entrada(tmp.path()));
    EXPECT_EQ(archivo.filename().string(), "Activos Fijos 2024 (2).xlsx");   // the first one stays
    const auto h = sheet::LeerXlsx(archivo).hojas.at(0);
    EXPECT_EQ(texto(h, 7, 1), "000099 Sin Categoria");
    EXPECT_EQ(texto(h, 8, 3), "Sin Categoria");
    EXPECT_EQ(texto(h, 11, 1), "TOTAL");
}

TEST_F(RelacionActivos, UnFalloNoDejaArchivo) {
    ochoActivos();
    db.execute("DROP TABLE Au2024");
    EXPECT_ANY_THROW(ax::GenerarRelacionActivos(entrada(tmp.path())));
    EXPECT_EQ(archivosEn(tmp.path()), 0u);
    // The rename is possible only because the DROP above freed the name Au2024; it also takes
    // Ac2024 away, so the export now fails at a different table.
    db.execute("ALTER TABLE Ac2024 RENAME TO Au2024");   // the names are there again, the assets are not
    EXPECT_ANY_THROW(ax::GenerarRelacionActivos(entrada(tmp.path())));
    EXPECT_EQ(archivosEn(tmp.path()), 0u);
    EXPECT_ANY_THROW(ax::GenerarRelacionActivos(entrada(tmp.path() / "no existe")));
    EXPECT_EQ(archivosEn(tmp.path()), 0u);
}

// The print of the fixed-asset window over the posted company.
class ImpresionActivoFijo : public EmpresaContable {
protected:
    void SetUp() override {
        EmpresaContable::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so the failure has to be
        // checked here before its session is used.
        if (HasFatalFailure()) return;
        // The registry is shared by the whole process while SetUp runs for each test; the static's
        // initializer registers the plug-in just once.
        static const bool registrado = [] {
            plugins::registrarZQ0RACEX(common::RegistroPlugins::Instancia());
            return true;
        }();
        (void)registrado;
        sv.sesion = &s;
        // Paths are recorded instead of being opened on the desktop, which lets the tests read the
        // workbook and TearDown delete it.
        report::FijarAbridor([this](const std::filesystem::path& p) { abiertos.push_back(p); });
        anterior = ui::modalDialogs();
        // Stands in for the modal loop: it shows the box and pumps events until the box closes
        // itself or four seconds pass, so a box that never closes fails a test instead of hanging
        // it.
        ui::modalDialogs() = [this](QDialog& d) {
            ++cajas;
            d.show();
            if (const char* captura = std::getenv("VORLAN_CAPTURA")) d.grab().save(QString::fromUtf8(captura));
            // Read before events are pumped, while the label still has the text the box opened
            // with.
            if (auto* l = d.findChild<QLabel*>(QStringLiteral("lblLabels"))) mensaje = l->text().toStdString();
            QElapsedTimer t;
            t.start();
            while (d.isVisible() && t.elapsed() < 4000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            cerrada = !d.isVisible();
        };
    }
    // Both handlers capture this fixture, so they are replaced before it is destroyed; a later
    // dialog or print would otherwise call into a dead object.
    void TearDown() override {
        ui::modalDialogs() = anterior;
        report::FijarAbridor({});
        for (const auto& p : abiertos) std::filesystem::remove(p);
        EmpresaContable::TearDown();
    }

    masters::ServiciosMaestros sv;
    std::function<void(QDialog&)> anterior;
    std::vector<std::filesystem::path> abiertos;
    int cajas = 0;
    bool cerrada = false;
    std::string mensaje;
};

TEST_F(ImpresionActivoFijo, ElBotonImprimirAbreElLibroTerminado) {
    assets::ActivoFijo f(sv);
    f.cmdImprimir();
    // The streamed front() is evaluated only when the expectation fails, that is, when there is a
    // message to show.
    EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    EXPECT_EQ(cajas, 1);
    EXPECT_TRUE(cerrada);
    EXPECT_EQ(mensaje, "Generando Reporte ...");
    ASSERT_EQ(abiertos.size(), 1u);
    ASSERT_TRUE(std::filesystem::exists(abiertos[0]));
    const auto h = sheet::LeerXlsx(abiertos[0]).hojas.at(0);
    EXPECT_EQ(texto(h, 2, 1), "Relación de Activos Fijos del 2024");
    // The heading is code, space and name, so an empty code leaves the leading space. Two assets
    // on rows 8 and 9 put the total on row 12.
    EXPECT_EQ(texto(h, 7, 1), " Sin Categoria");   // the company's two assets have no category
    EXPECT_EQ(texto(h, 8, 4), "Camioneta");
    EXPECT_EQ(texto(h, 12, 1), "TOTAL");
}

// Drives the plug-in directly, parameters first and Execute after. With this selector the box
// still opens and closes, but no file is produced or handed to the opener.
TEST_F(ImpresionActivoFijo, OtroSelectorNoEscribeNada) {
    common::SelectorPlugin selector;
    selector.tiReporte = 5;
    plugins::RExcel r;
    auto p = shell::ParametrosSesion(s, nullptr);
    p.setSelector(selector);
    r.AsignarParametros(p);
    r.Execute();
    EXPECT_EQ(cajas, 1);
    EXPECT_TRUE(cerrada);
    EXPECT_TRUE(abiertos.empty());
    EXPECT_FALSE(r.Archivo());
}

TEST_F(ImpresionActivoFijo, UnFalloSeMuestraTrasCerrarLaCaja) {
    // The table name comes from the session, and dropping it before the print makes the export
    // fail midway: the box must still close, nothing may be opened, and exactly one message must
    // appear.
    s.BaseEmpresa.execute("DROP TABLE " + db::quoteName(s.ArchivosEmpresa[shell::tabla::Au]));
    assets::ActivoFijo f(sv);
    f.cmdImprimir();
    EXPECT_TRUE(cerrada);
    EXPECT_TRUE(abiertos.empty());
    ASSERT_EQ(msgs.texts().size(), 1u);
    EXPECT_NE(msgs.texts()[0].find("No se pudo generar la relación de activos fijos"), std::string::npos);
}

} // namespace
} // namespace vorlan::test
