// The reports benchmark's cases of the statement of results, the trial balance and the financial
// ratios: each from its preparation (the work table filled, or the indicators evaluated) to its
// first page laid out, against one plain read of the balance rows it reads.
#include <cstdio>
#include <memory>

#include "CasosReporte.h"
#include "EstadoResultados.h"
#include "Indicadores.h"
#include "NombresTablas.h"
#include "SesionReportes.h"
#include "clsCadenas.h"
#include "report/reporte.h"

namespace vorlan::bench {
namespace {

// What the statements read beside the balances: the statement groups, the chart's group of each
// account (by the groups' code ranges) and the shipped indicators with their variables. The
// tables are made when missing (the balance sheet's case makes the groups too), the groups
// written again: the same year whichever cases ran before.
void PrepararEstados(AnioReportes& a) {
    auto& c = a.compania;
    TablasConfiguracion(a, *c.s.GestorBases, {"xCtbBalance", "xCtbRatios", "xCtbVariables", "xCtbCtas_Variable"});
    c.db().execute("UPDATE " + db::quoteName(c.s.ArchivosEmpresa[shell::tabla::Pl]) +
                   " SET Tipo = COALESCE((SELECT Id FROM xCtbBalance WHERE substr(Cuenta, 1, 2) BETWEEN Inicio_Comercial AND Final_Comercial), 0)");
}

std::unique_ptr<report::Reporte> Abrir(const char* archivo) { return report::Reporte::Abrir(std::filesystem::path(VORLAN_DEFINICIONES_ESTADOS) / archivo); }

void Parametros(report::Reporte& r, const std::vector<db::Value>& valores) {
    for (std::size_t i = 0; i < valores.size(); ++i) r.AgregarValorParametro(static_cast<int>(i) + 1, valores[i]);
}

// The floor: every period column of the year's account rows, read once (median of three).
double PisoSaldos(test::recovery::Compania& c, long long& leidas) {
    std::string columnas = "Cuenta";
    for (int i = 0; i < 28; ++i) columnas += ", " + db::quoteName(common::clsCadenas::ColumnaSaldo(i));
    return mediana([&] {
        leidas = 0;
        auto st = c.db().prepare("SELECT " + columnas + " FROM " + db::quoteName(c.s.ArchivosEmpresa[shell::tabla::Sa]) + " WHERE Tipo = '01'");
        while (st.step()) {
            for (int i = 0; i < st.columnCount(); ++i) (void)st.column(i);
            ++leidas;
        }
    });
}

int Informar(const char* que, double informe, double piso, long long filas, std::size_t paginas) {
    std::printf("   %s: %.3f s (%zu páginas); lectura simple de %lld filas de saldos: %.3f s; razón %.1f\n", que, informe, paginas,
                filas, piso, piso > 0 ? informe / piso : 0.0);
    return 0;
}

const RegistroCaso registroResultados("resultados", [](AnioReportes& a) {
    PrepararEstados(a);
    auto& c = a.compania;
    plugins::Archivodb gestor;
    const std::string tabla = gestor.FileTemp(c.s.BaseTrabajo);
    const std::string grupos = gestor.FileTemp(c.s.BaseTrabajo);
    gestor.CopyStructCTB(c.s.BaseSistemaLocal, c.s.BaseTrabajo, "xCtbGeneral", tabla, false, 7);
    gestor.CopyStructCTB(c.s.BaseSistemaLocal, c.s.BaseTrabajo, "xCtbBalance", grupos, false, 7);
    gestor.CopyFile(c.s.BaseSistemaLocal, c.s.BaseTrabajo, "xCtbBalance", grupos);
    std::size_t paginas = 0;
    const double t = mediana([&] {
        plugins::resultados::OpcionesResultados o;
        o.ano = "2024";
        o.mesProceso = 13;
        o.nivel = 0;
        plugins::resultados::ConstruirEstadoResultados(c.db(), c.s.BaseTrabajo, tabla, o);
        auto r = Abrir("EstadodeResultados.rpt");
        r->FijarUbicacion(0, c.s.BaseTrabajo.path(), tabla);
        r->FijarUbicacion(1, c.s.BaseTrabajo.path(), grupos);
        Parametros(*r, {db::Value("Empresa"), db::Value("ESTADO DE RESULTADOS 2024"), db::Value("31-12-2024"), db::Value("PRUEBA"),
                        db::Value("M.Nacional"), db::Value("Tod"), db::Value("RUC: 20100070970")});
        paginas = r->Ejecutar().paginas.size();
    });
    long long filas = 0;
    const double piso = PisoSaldos(c, filas);
    return Informar("estado de resultados", t, piso, filas, paginas);
});

const RegistroCaso registroComprobacion("comprobacion", [](AnioReportes& a) {
    PrepararEstados(a);
    auto& c = a.compania;
    int codigo = 0;
    for (const char* archivo : {"BalanceComprobacion.rpt", "FORMATO3_17.rpt"}) {
        std::size_t paginas = 0;
        const double t = mediana([&] {
            auto r = Abrir(archivo);
            r->FijarUbicacion(0, c.db().path(), c.s.ArchivosEmpresa[shell::tabla::Sa]);
            r->FijarUbicacion(1, c.db().path(), c.s.ArchivosEmpresa[shell::tabla::Pl]);
            r->FijarUbicacion(2, c.db().path(), "xCtbBalance");
            Parametros(*r, {db::Value(13.0), db::Value("Empresa"), db::Value("A DICIEMBRE 2024"), db::Value(7.0), db::Value("31-12-2024"),
                            db::Value("PRUEBA"), db::Value("M.Nacional"), db::Value(0.0),
                            std::string(archivo) == "FORMATO3_17.rpt" ? db::Value(1.0) : db::Value(true), db::Value("RUC: 20100070970")});
            r->FormulaSeleccion("{Sa.Tipo} = '01'");
            paginas = r->Ejecutar().paginas.size();
        });
        long long filas = 0;
        const double piso = PisoSaldos(c, filas);
        codigo |= Informar(archivo, t, piso, filas, paginas);
    }
    return codigo;
});

const RegistroCaso registroRatios("ratios", [](AnioReportes& a) {
    PrepararEstados(a);
    auto& c = a.compania;
    std::size_t paginas = 0;
    const double t = mediana([&] {
        plugins::ratios::EvaluarIndicadores(c.db(), "2024", 13, false, 7);
        auto r = Abrir("Ratios.rpt");
        r->FijarUbicacion(0, c.db().path(), "xCtbRatios");
        Parametros(*r, {db::Value("Empresa"), db::Value("RUC: 20100070970"), db::Value("A DICIEMBRE 2024"), db::Value("31-12-2024"),
                        db::Value("PRUEBA"), db::Value("2024"), db::Value(""), db::Value(""), db::Value(""), db::Value(""),
                        db::Value("M.Nacional")});
        paginas = r->Ejecutar().paginas.size();
    });
    long long filas = 0;
    const double piso = PisoSaldos(c, filas);
    return Informar("indicadores financieros", t, piso, filas, paginas);
});

} // namespace
} // namespace vorlan::bench
