#pragma once
// What the statement report suites share: the posted year with the report definitions beside
// the program, the session values a command row hands its plug-in, the report of a prepared
// dialog laid out and exported to a workbook, and the work tables ("Z…") left in the work
// database.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Controles.h"
#include "FormularioReporte.h"
#include "ZQ0VWRPT/ViewReport.h"
#include "fixtures/empresa_contable.h"
#include "hoja_leida.h"
#include "host/Despachador.h"
#include "report/salida.h"
#include "report/vinculacion.h"
#include "shell/startup/ComandosPlugin.h"

namespace vorlan::test {

class EstadosPrueba : public EmpresaContable {
protected:
    // The user's settings the dialogs keep (continuous paper, class 69) start unchecked and are
    // given back as they were: other suites read them too.
    void SetUp() override {
        for (const char* clave : {"Text0", "Cta69"}) {
            ajustes_.emplace_back(clave, report::LeerConfiguracionVisor(clave, "0"));
            report::GrabarConfiguracionVisor(clave, "0");
        }
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        namespace fs = std::filesystem;
        for (const char* carpeta : {"Report Files", "Text Files"}) {
            fs::create_directories(s.CarpetaInstalacion / carpeta);
            fs::copy(fs::path(VORLAN_SOURCE_DIR) / "resources" / "reports" / carpeta, s.CarpetaInstalacion / carpeta,
                     fs::copy_options::recursive | fs::copy_options::skip_existing);
        }
    }

    // The values the command row `key` hands its plug-in.
    common::ParametrosdeSesion parametros(const char* key) {
        const app::Comando* c = app::BuscarComando(key);
        EXPECT_NE(c, nullptr) << key;
        return shell::ParametrosPlugin(s, *c, nullptr);
    }

    void TearDown() override {
        for (const auto& [clave, valor] : ajustes_) report::GrabarConfiguracionVisor(clave, valor);
        EmpresaContable::TearDown();
    }

    // Runs the command row `key` from the main window's dispatch with a registry holding the
    // plug-in that `registrar` registers; its dialog, of type D, goes to `revisar` instead of
    // being shown (which closes it). Checks that the dialog came, that the run ended as run and
    // that no work table was left behind.
    template <class D>
    void CorrerDesdeFila(const char* key, void (*registrar)(common::RegistroPlugins&), const std::function<void(D&)>& revisar) {
        common::RegistroPlugins registro;
        registrar(registro);
        const auto antes = TablasZ();
        bool visto = false;
        auto anterior = ui::modalDialogs();
        ui::modalDialogs() = [&](QDialog& d) {
            auto* f = dynamic_cast<D*>(&d);
            ASSERT_NE(f, nullptr);
            visto = true;
            revisar(*f);
            d.reject();
        };
        const app::Comando* c = app::BuscarComando(key);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(shell::EjecutarComandoPlugin(s, *c, nullptr, {}, registro), common::ResultadoPlugin::Ejecutado);
        ui::modalDialogs() = anterior;
        EXPECT_TRUE(visto);
        EXPECT_EQ(TablasZ(), antes);
    }

    // The report of a dialog whose preparation succeeded, laid out as the preview lays it out
    // (the run's values reset first, the dialog's controls enabled again after); nullptr after
    // a failure.
    static std::shared_ptr<const report::Documento> Documento(common::FormularioReporte& d) {
        d.VisorReporte().ResetViewReport();
        const bool preparado = d.PrepararReporte();
        auto* v = d.VisorReporte().Ventana();
        const bool cargado = preparado && v && v->LoadParameters();
        common::EnableControls(&d, true);
        return cargado ? v->Documento() : nullptr;
    }

    // The report exported to a workbook and read back.
    HojaLeida Hoja(const report::Documento& doc, const std::string& nombre) {
        const auto archivo = report::ExportarXlsx(doc, tmp.path() / (nombre + ".xlsx"));
        return LeerHoja(archivo);
    }

    // The work tables ("Z" and digits) of the work database.
    std::vector<std::string> TablasZ() {
        std::vector<std::string> r;
        for (const auto& t : s.BaseTrabajo.tableNames())
            if (t.size() > 1 && (t[0] == 'Z' || t[0] == 'z') && std::isdigit(static_cast<unsigned char>(t[1]))) r.push_back(t);
        return r;
    }

    // The sum of debit minus credit of the period's journal lines of the accounts beginning with
    // `cuenta` (each period's lines read once).
    db::Currency Movimiento(const std::string& mes, const std::string& cuenta, bool extranjera = false) {
        auto& lineas = diario_[mes + (extranjera ? "E" : "N")];
        const std::string tabla = "Tr" + mes + "2024";
        if (lineas.empty() && s.BaseEmpresa.hasTable(tabla)) {
            const std::string d = extranjera ? "DebeME" : "DebeMN", h = extranjera ? "HaberME" : "HaberMN";
            auto q = s.BaseEmpresa.prepare("SELECT Cuenta, SUM(" + d + ") - SUM(" + h + ") FROM " + db::quoteName(tabla) +
                                           " GROUP BY Cuenta");
            while (q.step()) lineas.emplace_back(q.columnText(0), db::Currency::fromRaw(q.columnInt(1)));
        }
        db::Currency t;
        for (const auto& [c, m] : lineas)
            if (c.compare(0, cuenta.size(), cuenta) == 0) t += m;
        return t;
    }

private:
    std::vector<std::pair<std::string, std::string>> ajustes_;
    std::map<std::string, std::vector<std::pair<std::string, db::Currency>>> diario_;
};

} // namespace vorlan::test
