// The financial statements' cases: for the balance sheet (two columns, seven monthly columns,
// annual) and the profit and loss statement (the month, every month), the time from the
// preparation (the builder filling its work tables) to the report laid out, against one plain
// read of the same balance rows (every account row of the year with its 28 period columns).
#include <cstdio>

#include "CasosReporte.h"
#include "SesionReportes.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "ZQ0RBGEN/BalanceGeneral.h"
#include "ZQ0RGAPE/GanyPerdidas.h"
#include "report/reporte.h"

namespace vorlan::bench {
namespace {

// The report laid out over the work tables of the preparation: its pages.
std::size_t Maquetar(const common::PreparacionReporte& p, const std::filesystem::path& trabajo) {
    auto r = report::Reporte::Abrir(std::filesystem::path(VORLAN_REPORTES) / "Report Files" / p.archivo);
    for (const auto& [alias, tabla] : p.tablas) r->FijarUbicacion(r->IndiceTabla(alias), trabajo, tabla);
    int n = 1;
    for (const auto& v : p.parametros) r->AgregarValorParametro(n++, v.valor);
    r->Orientacion(p.orientacion == 0 ? 1 : 2);
    return r->Ejecutar().paginas.size();
}

int Estados(AnioReportes& a) {
    auto& s = a.compania.s;
    plugins::Archivodb gestor([](int) {});
    // The statement groups and the formats, as the structure check gives every company.
    TablasConfiguracion(a, gestor, {"xCtbBalance", "Formatos"});
    const common::ParametrosdeSesion p = SesionReportes(a);
    const plugins::balance::Tablas tablas{gestor.FileTemp(s.BaseTrabajo), gestor.FileTemp(s.BaseTrabajo), gestor.FileTemp(s.BaseTrabajo)};
    plugins::balance::CrearTablasTrabajo(gestor, p, tablas);
    const std::string tablaGP = gestor.FileTemp(s.BaseTrabajo);
    gestor.CopyStructCTB(s.BaseSistemaLocal, s.BaseTrabajo, "Formatos", tablaGP, false, 7);

    long long filas = 0;
    const std::string columnas = [] {
        std::string c = "Cuenta";
        for (int i = 0; i < 28; ++i) c += ", " + db::quoteName(common::clsCadenas::ColumnaSaldo(i));
        return c;
    }();
    const double piso = mediana([&] {
        filas = 0;
        auto q = s.BaseEmpresa.prepare("SELECT " + columnas + " FROM " + db::quoteName(s.ArchivosEmpresa[shell::tabla::Sa]) +
                                       " WHERE Tipo = '01'");
        while (q.step()) {
            for (int i = 0; i < q.columnCount(); ++i) (void)q.column(i);
            ++filas;
        }
    });
    std::printf("   lectura de las filas de saldos (%lld cuentas): %.3f s\n", filas, piso);

    plugins::balance::ConstructorBalance balance(p, tablas, gestor);
    plugins::ganyper::ConstructorGanyPer ganyper(p, tablaGP, gestor);
    struct Caso {
        const char* nombre;
        std::function<common::PreparacionReporte()> preparar;
    };
    const auto opciones = [](plugins::balance::Modelo m, int nivel) {
        plugins::balance::Opciones o;
        o.modelo = m;
        o.nivel = nivel;
        o.periodos = {2, 3, 4, 5, 6, 7, 8};
        return o;
    };
    const Caso casos[] = {
        {"Balance General, dos columnas (Formato 3.1), 7 dígitos", [&] { return balance.Construir(opciones(plugins::balance::Modelo::Horizontal, 7)); }},
        {"Balance General, siete meses, todos los dígitos", [&] { return balance.Construir(opciones(plugins::balance::Modelo::Vertical, 0)); }},
        {"Balance General anual, 7 dígitos", [&] { return balance.Construir(opciones(plugins::balance::Modelo::Anual, 7)); }},
        {"Ganancias y Pérdidas por Función, del mes", [&] { return ganyper.Construir("001", "Función", {false, 0, false}); }},
        {"Ganancias y Pérdidas por Naturaleza, todos los meses", [&] { return ganyper.Construir("002", "Naturaleza", {true, 0, false}); }},
    };
    for (const auto& c : casos) {
        std::size_t paginas = 0;
        int filasReporte = 0;
        double preparacion = 0;
        const double t = mediana([&] {
            const auto t0 = Reloj::now();
            const auto prep = c.preparar();
            preparacion = segundos(t0);
            filasReporte = prep.registros;
            paginas = Maquetar(prep, s.BaseTrabajo.path());
        });
        std::printf("   %s: %d filas, %zu páginas: %.3f s (preparación %.3f s; %.1f veces la lectura)\n", c.nombre,
                    filasReporte, paginas, t, preparacion, piso > 0 ? t / piso : 0.0);
    }
    std::fflush(stdout);
    for (const std::string& t : {tablas.general, tablas.balance, tablas.balanceT, tablaGP}) s.BaseTrabajo.dropTable(t);
    return 0;
}

const RegistroCaso registroEstados("estados", [](AnioReportes& a) {
    try {
        return Estados(a);
    } catch (const std::exception& e) {
        std::printf("   %s\n", e.what());
        return 1;
    }
});

} // namespace
} // namespace vorlan::bench
