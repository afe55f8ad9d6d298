#pragma once
// The benchmarks' company-year database: every table posting and recovery read or write, made
// from the shipped models of the system database with the company's account length (seven
// digits), in a folder of its own, with the chart, budgets, asset and rates of PlanSiete.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "CentrosCosto.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "fixtures/plan_siete.h"
#include "testutil.h"

namespace vorlan::test::recovery {

namespace detalle {
// The folder and the session a Compania owns (a base, so that they are made before PlanSiete).
struct SesionPropia {
    TempDir dir;
    shell::Sesion sesion;
};
} // namespace detalle

struct Compania : private detalle::SesionPropia, public PlanSiete {
    explicit Compania(const std::string& mes = "04", const std::filesystem::path& carpeta = {}) : PlanSiete(sesion) {
        db::Database::Options o;
        o.readOnly = true;
        s.BaseSistemaLocal = Database::open(VORLAN_SYSTEM_DB, o);
        const auto base = (carpeta.empty() ? dir.path() : carpeta) / "D20100070970_24.db";
        s.BaseEmpresa = Database::create(base);
        s.GestorBases = std::make_unique<plugins::Archivodb>();
        s.AnoProceso = "2024";
        s.MesProceso = mes;
        s.CodigoEmpresa = "20100070970";
        s.UsuarioActual = "PRUEBA";
        s.NivelesCuenta = shell::NivelesEmpresa::Desde("21112", "222", "22");
        shell::InitTableNames(s);
        const std::pair<int, const char*> tablas[] = {
            {tabla::Pl, "xCtbPla"},  {tabla::MPl, "xCtbMPla"}, {tabla::Pr, "xCtbPre"},   {tabla::El, "xCtbPre"},
            {tabla::Ca, "xCtbCam"},  {tabla::Gr, "xCtbGroup"}, {tabla::Sa, "xCtbSal"},   {tabla::Ex, "xCtbSal"},
            {tabla::SN, "xCtbNum"},  {tabla::SE, "xCtbNum"},   {tabla::AN, "xCtbSAct"}, {tabla::AE, "xCtbSAct"},
            {tabla::Ac, "xCtbAct"}};
        for (const auto& [t, modelo] : tablas) copiar(modelo, s.ArchivosEmpresa[static_cast<std::size_t>(t)]);
        copiar("xCtbCierres", "xCtbCierres");
        for (int k = 1; k <= std::stoi(mes); ++k) copiar("xCtbTra", tr(k));
        // The sums of the cost-centre lines that the opening of a company keeps for its months.
        common::MantenerParCentroCosto(s.BaseEmpresa, s.AnoProceso);
        db().execute("INSERT INTO " + t(tabla::Gr) + " (Prefijo, Codigo, PrefijoCodigo, Nombre) VALUES ('VR', '999999', 'VR999999', '00000000000000')");
        sembrar();
    }

    void copiar(const char* modelo, const std::string& nombre) {
        if (s.GestorBases->CopyStructCTB(s.BaseSistemaLocal, s.BaseEmpresa, modelo, nombre, true, 7) == 0)
            throw std::runtime_error(std::string("could not create ") + nombre);
    }
};

} // namespace vorlan::test::recovery
