#pragma once
// Two registered companies with real company-year databases of 2024 (the shipped model tables),
// their work databases, the shipped grid layouts, and list windows over their tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "Anfitrion.h"
#include "database/Apertura.h"
#include "database/BaseTrabajo.h"
#include "database/TablasEmpresa.h"
#include "database/VerificarEstructura.h"
#include "listgrid/clsTDBGridOLE6.h"
#include "mainwindow/Principal.h"
#include "qapp.h"
#include "plantilla.h"
#include "testutil.h"
#include "ui/messages.h"

namespace vorlan::test {

inline constexpr const char* kEmpresaA = "20100000001";
inline constexpr const char* kEmpresaB = "20100000002";

class Empresas : public ::testing::Test {
protected:
    void SetUp() override {
        qapp();
        // Both companies' databases made from the models are built once per program and copied.
        CopiaDePlantilla("listas-empresas", tmp.path(), [](const std::filesystem::path& c) {
            shell::Sesion t;
            preparar(t, c);
            for (const char* codigo : {kEmpresaB, kEmpresaA}) abrirEn(t, c, codigo);
        });
        if (HasFatalFailure()) return;
        preparar(s, tmp.path());
        principal = std::make_unique<app::Principal>();
        for (const char* c : {kEmpresaB, kEmpresaA}) abrir(c);
    }
    void TearDown() override {
        managers.clear();
        ventanas.clear();
    }
    static std::filesystem::path carpetaEn(const std::filesystem::path& raiz, const std::string& codigo) {
        return raiz / ("datos" + codigo);
    }
    std::filesystem::path carpeta(const std::string& codigo) { return carpetaEn(tmp.path(), codigo); }
    // The program folder under `raiz` with the system database, the models and the layouts, both
    // companies registered with their data folders, and the session's user, period and rights.
    static void preparar(shell::Sesion& s, const std::filesystem::path& raiz) {
        namespace fs = std::filesystem;
        shell::fijarUnidadPrograma(s, raiz / "raiz");
        fs::create_directories(s.CarpetaInstalacion / "Layout Files");
        fs::create_directories(s.RutaBaseSistema.parent_path());
        for (const auto& f : fs::directory_iterator(fs::path(VORLAN_SOURCE_DIR) / "resources" / "layouts"))
            if (f.path().extension() == ".grx")
                fs::copy_file(f.path(), s.CarpetaInstalacion / "Layout Files" / f.path().filename(), fs::copy_options::skip_existing);
        fs::copy_file(VORLAN_SYSTEM_DB, s.RutaBaseSistema, fs::copy_options::skip_existing);
        fs::copy_file(VORLAN_SYSTEM_DB, raiz / "modelos.db", fs::copy_options::skip_existing);
        s.BaseSistema = db::Database::open(s.RutaBaseSistema);
        s.BaseSistemaLocal = db::Database::open(raiz / "modelos.db");
        s.BaseSistema.execute("DELETE FROM xCtbEmp");
        for (const char* c : {kEmpresaA, kEmpresaB})
            s.BaseSistema.execute("INSERT INTO xCtbEmp (Codigo, Nombre, RUC, Path, Niveles, INiveles, ENiveles) "
                                  "VALUES (?, ?, ?, ?, '21112', '2222', '2222')",
                                  {db::Value(c), db::Value(std::string("Empresa ") + c), db::Value(c),
                                   db::Value(carpetaEn(raiz, c).string())});
        s.ClaveBase = "qzk";
        s.AnoProceso = "2024";
        s.MesProceso = "03";
        s.UsuarioActual = "ANA";
        for (int f : {6, 11, 16}) s.DerechosUsuario[static_cast<std::size_t>(f)].fill(1);
    }
    // Opens a company of the folder `raiz` as the session's company, with its work database.
    static void abrirEn(shell::Sesion& s, const std::filesystem::path& raiz, const std::string& codigo) {
        s.BaseTrabajo.close();
        s.CodigoEmpresa = codigo;
        shell::CargarEmpresa(s, s.BaseSistema);
        ASSERT_TRUE(shell::AbrirBaseEmpresa(s, carpetaEn(raiz, codigo), codigo, "24"));
        // A copied database holds the company row of the folder it was built in.
        s.BaseEmpresa.execute("UPDATE xCtbEmp SET Path = ?", {db::Value(carpetaEn(raiz, codigo).string())});
        shell::VerificarEstructura(s, s.BaseSistemaLocal, s.BaseEmpresa);
        s.NombreBaseTrabajo = "Dmm" + codigo + "24.db";
        shell::AbrirBaseTemporal(s);
    }
    // Opens a company as the session's company, with its work database.
    void abrir(const std::string& codigo) {
        for (auto& m : managers) m.reset();
        ventanas.clear();
        abrirEn(s, tmp.path(), codigo);
    }
    // A list window of the open company over one of its tables.
    app::clsTDBGridOLE6& lista(const char* nombre, int nroLista, int fila, const std::string& tabla,
                               const std::string& consulta, const std::string& clave, const std::string& diseno) {
        auto& r = app::ConsultasListas[static_cast<std::size_t>(nroLista)];
        r = {};
        r.SqlConsulta = consulta;
        r.SqlOrderBy = clave;
        r.CampoClave = clave;
        r.ArchivoDiseno = diseno;
        ventanas.push_back(std::make_unique<Anfitrion>(nombre));
        managers.push_back(std::make_unique<app::clsTDBGridOLE6>(s, &principal->herramientas(), &tablas));
        auto& m = *managers.back();
        m.Grid(ventanas.back()->grid);
        m.Formato(ventanas.back().get());
        m.DAODB(s.BaseEmpresa);
        m.ADORsMain(app::TablaRecordset(s.BaseEmpresa, tabla, clave));
        m.NroAcceso(static_cast<std::int16_t>(fila));
        m.NroArchivo(static_cast<std::int16_t>(nroLista));
        m.vsIndexTab1(ventanas.back()->tabs);
        m.Init_Object(0);
        return m;
    }
    app::clsTDBGridOLE6& plan() {
        return lista("Plan", app::lista::Plan, 6, "Pl2024",
                     "SELECT Cuenta, Nombre, Analisis, Tipo1, Categoria, Usuario, Fecha, Usuario_mod, Actualizacion FROM Pl2024",
                     "Cuenta", "Plan.grx");
    }
    app::clsTDBGridOLE6& vouchers() {
        return lista("Vouchers", app::lista::Vouchers, 11, "Vo2024",
                     "SELECT Codigo, Nombre, Abreviatura, Moneda, Usuario, Fecha, Usuario_mod, Actualizacion FROM Vo2024",
                     "Codigo", "Vouchers.grx");
    }
    app::clsTDBGridOLE6& cambios() {
        return lista("Cambios", app::lista::Cambios, 16, "Ca",
                     "SELECT Fecha, Compra, Venta, Usuario, Ingreso, Usuario_mod, Actualizacion FROM Ca", "Fecha",
                     "Cambios.grx");
    }
    // Selects the rows of these keys (column 0) in the manager's grid.
    void seleccionar(app::clsTDBGridOLE6& m, const std::vector<std::string>& claves) {
        m.Grid()->ClearSelBookmarks();
        for (const auto& c : claves) {
            std::int32_t f = m.DataArray->Find(0, 0, db::Value(c), 0, 1, 9);
            ASSERT_GE(f, 0) << c;
            m.Grid()->AddSelBookmark(f);
        }
        app::ConsultasListas[static_cast<std::size_t>(m.NroArchivo())].ModoSeleccion = 0;
    }
    std::int64_t filas(const std::string& tabla, const std::string& condicion = {}, std::vector<db::Value> p = {}) {
        auto st = s.BaseEmpresa.prepare("SELECT COUNT(*) FROM " + db::quoteName(tabla) +
                                        (condicion.empty() ? "" : " WHERE " + condicion));
        st.bindAll(p);
        return st.step() ? st.columnInt(0) : -1;
    }
    std::string texto(const std::string& sql, std::vector<db::Value> p = {}) {
        auto st = s.BaseEmpresa.prepare(sql);
        st.bindAll(p);
        return st.step() ? st.columnText(0) : std::string("<none>");
    }

    TempDir tmp;
    ui::ScriptedMessages msgs;
    shell::Sesion s;
    shell::TablaVentanas tablas{};
    std::unique_ptr<app::Principal> principal;
    std::vector<std::unique_ptr<Anfitrion>> ventanas;
    std::vector<std::unique_ptr<app::clsTDBGridOLE6>> managers;
};

} // namespace vorlan::test
