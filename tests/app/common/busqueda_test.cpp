// The period-wide journal search on the posted company-year, offscreen: the tests count their own
// lines and their line numbers, so the posted journal of periods 01 to 05 is emptied first.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <cstdlib>

#include <QDialog>

#include "Plugins.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "RFormato52/RFormato52.h"
#include "ZQ0VWWIN/clsViewWin.h"
#include "grilla/BotonBuscar.h"
#include "report/visor.h"
#include "app/mainwindow/qapp.h"
#include "listgrid/Aperturas.h"
#include "busqueda/BusquedaPeriodo.h"
#include "fixtures/empresa_contable.h"
#include "listgrid/ConsultasListas.h"
#include "mainwindow/Principal.h"
#include "ui/messages.h"

using namespace vorlan;

namespace {

class Busqueda : public test::EmpresaContable {
protected:
    std::string mes() const override { return "06"; }
    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        // The posted periods emptied as new ones: no lines, Registro numbered from 1 again.
        for (const char* mes : {"01", "02", "03", "04", "05"}) {
            const std::string tabla = std::string("Tr") + mes + "2024";
            s.BaseEmpresa.execute("DELETE FROM " + tabla);
            s.BaseEmpresa.execute("DELETE FROM sqlite_sequence WHERE name = ?1", {db::Value(tabla)});
        }
        s.GestorBases = std::make_unique<plugins::Archivodb>();
        s.CarpetaInstalacion = tmp.path();
        s.NivelesCuenta = shell::NivelesEmpresa::Desde("21112", "2222", "2222");
        int n = 0;
        for (const char* mes : {"01", "03", "06", "07"})
            for (const char* cuenta : {"4212", "1041", "6011"})
                test::contable::AgregarLinea(s.BaseEmpresa, {mes, "COM", "00000" + std::to_string(++n % 10), cuenta,
                                                             "20100070970", "01", "F001", std::to_string(n), n, 0});
        for (const char* mes : {"02", "04", "05"}) test::contable::TablaLineas(s.BaseEmpresa, mes, "2024");
    }
    void TearDown() override { app::AbridorBusqueda() = nullptr; }
    std::vector<std::string> columna(app::BusquedaPeriodo& b, const char* campo) {
        std::vector<std::string> r;
        const int c = b.TDBGrid1()->ColumnIndex(campo);
        for (int f = 0; f < b.TDBGrid1()->Array()->Count(1); ++f)
            r.push_back(b.TDBGrid1()->Array()->Value(f, c).toText());
        return r;
    }
    ui::ScriptedMessages& guion = msgs;
};

} // namespace

TEST_F(Busqueda, CopiaLosPeriodosHastaElDeProcesoYLosSueltaAlCerrar) {
    std::string tabla;
    {
        app::BusquedaPeriodo b(s, nullptr, nullptr);
        tabla = b.sTablaTemporal();
        ASSERT_FALSE(tabla.empty());
        EXPECT_TRUE(s.BaseTrabajo.hasTable(tabla));
        EXPECT_TRUE(b.swHayDatos());
        const auto meses = columna(b, "Mes");
        EXPECT_EQ(meses.size(), 9u);   // periods 01, 03 and 06; not 07
        EXPECT_EQ(std::count(meses.begin(), meses.end(), "07"), 0);
        const auto cuentas = columna(b, "Cuenta");
        EXPECT_TRUE(std::is_sorted(cuentas.begin(), cuentas.end()));
        EXPECT_EQ(b.TextoCelda(b.TDBGrid1()->ColumnIndex("Mes"), db::Value("01")), "Ape");
        EXPECT_EQ(b.TextoCelda(b.TDBGrid1()->ColumnIndex("Mes"), db::Value("14")), "Cie");
        EXPECT_EQ(b.TextoCelda(b.TDBGrid1()->ColumnIndex("Cuenta"), db::Value("1041101")), "10.4.1.1.01");
        EXPECT_EQ(b.TextoCelda(b.TDBGrid1()->ColumnIndex("DebeMN"), db::Value(db::Currency::fromUnits(1234))), "1,234.00");
        const auto& r = app::ConsultasListas.at(app::lista::BusquedaPeriodos);
        EXPECT_EQ(r.SqlConsulta, "SELECT * FROM " + tabla);
        EXPECT_EQ(r.CampoClave, "Clave");   // period and Registro: Registro alone repeats across periods
        EXPECT_EQ(r.ArchivoDiseno, "BusquedaPeriodos.grx");
        if (const char* captura = std::getenv("VORLAN_CAPTURA")) {
            b.resize(1100, 420);
            b.grab().save(captura);
        }
    }
    EXPECT_FALSE(s.BaseTrabajo.hasTable(tabla));
}

TEST_F(Busqueda, AperturaSolaTodoElAnoYSinMovimientos) {
    struct Caso { const char* mes; std::size_t filas; };
    for (const char* m : {"08", "09", "10", "11", "12", "13", "14"}) test::contable::TablaLineas(s.BaseEmpresa, m, "2024");
    for (const Caso& c : {Caso{"01", 3}, Caso{"14", 12}}) {
        s.MesProceso = c.mes;
        app::BusquedaPeriodo b(s, nullptr, nullptr);
        EXPECT_EQ(columna(b, "Registro").size(), c.filas) << c.mes;
    }
    s.BaseEmpresa.execute("DELETE FROM Tr012024");
    s.MesProceso = "02";
    app::BusquedaPeriodo vacia(s, nullptr, nullptr);
    EXPECT_FALSE(vacia.swHayDatos());
}

TEST_F(Busqueda, UnPeriodoSinTablaNoDejaCopiaAMedias) {
    s.BaseEmpresa.dropTable("Tr042024");
    const auto antes = s.BaseTrabajo.tableNames();
    EXPECT_ANY_THROW(app::BusquedaPeriodo(s, nullptr, nullptr));
    EXPECT_EQ(s.BaseTrabajo.tableNames(), antes);
    // Through the command the user is told and no window opens.
    app::Principal p;
    EXPECT_EQ(app::AbrirBusquedaPeriodo(s, p, nullptr), nullptr);
    ASSERT_EQ(guion.boxes().size(), 1u);
    EXPECT_EQ(guion.boxes()[0].title, "Error");
    EXPECT_TRUE(p.mdi()->subWindowList().isEmpty());
}

TEST_F(Busqueda, BuscarPosicionaPorRegistro) {
    app::BusquedaPeriodo b(s, nullptr, nullptr);
    const auto registros = columna(b, "Registro");
    const auto meses = columna(b, "Mes");
    // Registro numbers the lines of each period: the same number stands in several periods.
    ASSERT_GT(std::count(registros.begin(), registros.end(), registros[4]), 1);
    app::ParametrosBusqueda visto;
    std::string respuesta = meses[4] + "-" + registros[4];
    app::AbridorBusqueda() = [&](const app::ParametrosBusqueda& p, QWidget*) {
        visto = p;
        return app::ResultadoBusqueda{respuesta, ""};
    };
    b.cmdBuscar();
    EXPECT_EQ(b.TDBGrid1()->Bookmark(), 4);
    EXPECT_EQ(visto.caption, "Buscar en archivo de Busqueda en el Periodo");
    EXPECT_EQ(visto.sKey, "Clave");
    EXPECT_EQ(visto.sOrderBy, "Cuenta");
    EXPECT_EQ(visto.sFileLayout, "BusquedaPeriodos.grx");
    EXPECT_EQ(visto.sLayout, "Default");
    EXPECT_EQ(visto.sSqlString, "SELECT * FROM " + b.sTablaTemporal());
    respuesta.clear();   // left without choosing: the position stays
    b.cmdBuscar();
    EXPECT_EQ(b.TDBGrid1()->Bookmark(), 4);
}

TEST_F(Busqueda, SaltoAlVoucherCambiaElMesCuandoEsOtro) {
    app::Principal p;
    int transacciones = 0;
    p.registrarComando("Transacciones", [&] { ++transacciones; });
    app::BusquedaPeriodo* b = app::AbrirBusquedaPeriodo(s, p, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(app::AbrirBusquedaPeriodo(s, p, nullptr), b);   // the open window, not a second table
    EXPECT_EQ(p.mdi()->subWindowList().size(), 1);
    const auto meses = columna(*b, "Mes");
    struct Caso { const char* mes; };
    for (const Caso& c : {Caso{"06"}, Caso{"03"}}) {
        const auto it = std::find(meses.begin(), meses.end(), c.mes);
        ASSERT_NE(it, meses.end());
        b->TDBGrid1()->setBookmark(static_cast<int>(it - meses.begin()));
        b->IrAlVoucher();
        EXPECT_EQ(s.MesProceso, c.mes);
    }
    EXPECT_EQ(transacciones, 2);
    const std::string tabla = b->sTablaTemporal();
    p.mdi()->closeAllSubWindows();
    QApplication::processEvents();
    EXPECT_FALSE(s.BaseTrabajo.hasTable(tabla));
}

TEST_F(Busqueda, ImprimeLasLineasDelAnoConSuDefinicion) {
    namespace fs = std::filesystem;
    // The program's folders as start-up makes them: the work database under the drive's Temp.
    s.CarpetaInstalacion = tmp / "Vorlan" / "VORLAN20";
    fs::create_directories(s.CarpetaInstalacion / "Report Files");
    fs::copy_file(fs::path(VORLAN_SOURCE_DIR) / "resources" / "reports" / "Report Files" / "FileBusquedaPeriodos.rpt",
                  s.CarpetaInstalacion / "Report Files" / "FileBusquedaPeriodos.rpt");
    fs::create_directories(tmp / "Temp");
    s.BaseTrabajo = db::Database::create(tmp / "Temp" / s.NombreBaseTrabajo);
    if (!common::RegistroPlugins::Instancia().Registrado("ZQ0VWWIN.clsViewWin"))
        plugins::registrarZQ0VWWIN(common::RegistroPlugins::Instancia());
    if (!common::RegistroPlugins::Instancia().Registrado("RFormato52"))
        plugins::registrarRFormato52(common::RegistroPlugins::Instancia());
    std::shared_ptr<const report::Documento> doc;
    app::MostrarDialogoModal() = [&](QDialog& d) {
        if (auto* v = d.findChild<report::VisorReporte*>()) doc = v->ReportSource();
    };
    {
        app::BusquedaPeriodo b(s, nullptr, nullptr);
        b.cmdImprimir();
    }
    app::MostrarDialogoModal() = [](QDialog& d) { d.exec(); };
    EXPECT_TRUE(guion.texts().empty()) << guion.texts().front();
    ASSERT_TRUE(doc);
    // Nine lines of periods 01, 03 and 06, and their total of 1 + 2 + ... + 9.
    int lineas = 0;
    bool total = false;
    for (const auto& f : doc->filas) {
        std::string t;
        for (const auto& c : f) t += c.texto + "|";
        if (t.find("COM0000") != std::string::npos) ++lineas;
        if (t.find("registros") != std::string::npos) total = t.find("45.00") != std::string::npos;
    }
    EXPECT_EQ(lineas, 9);
    EXPECT_TRUE(total);
}
