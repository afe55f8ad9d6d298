// The balance reports' cases: the cash flow of the whole year (processing period 13) against
// one plain read of the year's lines; the balances by auxiliary (66), whole and to its first page
// alone, and the monthly balances by account, each from the balance tables, against one plain
// read of the balance rows they show.
#include <cstdint>
#include <cstdio>

#include "CasosReporte.h"
#include "NombresTablas.h"
#include "ZQ0RCAJA/FlujoCaja.h"
#include "ZQ0RRAUX/RRAuxiliar.h"
#include "ZQ0RSLCT/SaldosxCuenta.h"
#include "clsCadenas.h"
#include "huella.h"
#include "report/reporte.h"

namespace vorlan::bench {

namespace {

void imprimir(const char* que, double t, const char* piso, double p, long long filas) {
    std::printf("   %s: %.3f s; %s (%lld filas): %.3f s; razón %.2f\n", que, t, piso, filas, p, p > 0 ? t / p : 0.0);
}

// One plain read of the balance rows of kind `tipo` with every period column.
double LecturaSaldos(test::recovery::Compania& c, const std::string& tipo, long long& leidas) {
    std::string columnas = "Cuenta, Auxiliar";
    for (int i = 0; i < 28; ++i) columnas += ", " + db::quoteName(common::clsCadenas::ColumnaSaldo(i));
    return mediana([&] {
        leidas = 0;
        auto st = c.db().prepare("SELECT " + columnas + " FROM " + db::quoteName(common::NombreTablaAnual("Sa", "2024")) +
                                 " WHERE Tipo = ?1");
        st.bindAll({db::Value(tipo)});
        while (st.step()) {
            for (int i = 0; i < st.columnCount(); ++i) (void)st.column(i);
            ++leidas;
        }
    });
}

const RegistroCaso registroFlujo("flujo_caja", [](AnioReportes& a) {
    auto& c = a.compania;
    plugins::caja::EntradaFlujo e;
    e.empresa = &c.db();
    e.trabajo = &c.s.BaseTrabajo;
    e.sistema = &c.s.BaseSistemaLocal;
    e.tablaFlujo = "ZFlujoBench";
    e.anio = "2024";
    e.mes = "13";
    e.longitudCuenta = 7;
    std::int64_t filas = 0;
    const double t = mediana([&] { filas = plugins::caja::GenerarFlujodeCaja(e); });
    long long leidas = 0;
    const double p = LecturaPiso(c, "Cuenta, Auxiliar, Tipo_Documento, Serie_Documento, Numero_Documento, DebeMN, HaberMN, "
                                    "DebeME, HaberME, Mes, TipoNumero", "", leidas);
    std::printf("   %lld filas del flujo; huella %016llx\n", static_cast<long long>(filas),
                static_cast<unsigned long long>(HuellaTabla(*e.trabajo, e.tablaFlujo)));
    imprimir("flujo de caja 01-13", t, "lectura de las líneas", p, leidas);
    return filas > 0 ? 0 : 1;
});

const RegistroCaso registroAuxiliares("saldos_auxiliar", [](AnioReportes& a) {
    auto& c = a.compania;
    const auto archivo = std::filesystem::path(VORLAN_REPORTES) / "Report Files" / "SaldosxAuxiliar.rpt";
    auto abre = [&] {
        auto r = report::Reporte::Abrir(archivo);
        for (int i = 0; i < r->CantidadTablas(); ++i)
            r->FijarUbicacion(i, c.db().path(), common::NombreTablaAnual(r->NombreTabla(i), "2024"));
        const db::Value valores[] = {db::Value(13), db::Value("Compañía"), db::Value("SALDOS"), db::Value("31-12-2024"),
                                     db::Value("PRUEBA"), db::Value("M.Nacional"), db::Value(""), db::Value("RUC:20100070970")};
        for (int n = 1; n <= 8; ++n) r->AgregarValorParametro(n, valores[n - 1]);
        r->FormulaSeleccion(plugins::SeleccionAuxiliares({}));
        return r;
    };
    std::size_t filas = 0;
    // The fingerprints are taken of the last run's document, outside the timing.
    report::Documento ultimo;
    const double t = mediana([&] {
        auto d = abre()->Ejecutar();
        filas = d.registros.size();
        ultimo = std::move(d);
    });
    const std::uint64_t huella = Huella(ultimo), primeraEntera = Huella(PrimeraPagina(ultimo));
    ultimo = {};
    std::uint64_t huellaPrimera = 0;
    // The first page as the preview gets it: laid out alone, the rest left for later.
    const double primera = mediana([&] {
        auto m = abre()->Iniciar();
        m->Preparar(1);
        huellaPrimera = Huella(PrimeraPagina(m->Parcial()));
    });
    long long leidas = 0;
    const double p = LecturaSaldos(c, "02", leidas);
    std::printf("   %zu filas del reporte; huella %016llx\n", filas, static_cast<unsigned long long>(huella));
    imprimir("saldos por auxiliar (66)", t, "lectura de los saldos por auxiliar", p, leidas);
    std::printf("   saldos por auxiliar (66), primera página: %.3f s; razón %.2f de su lectura; %s\n", primera,
                p > 0 ? primera / p : 0.0, huellaPrimera == primeraEntera ? "la del reporte entero" : "DISTINTA de la del reporte entero");
    return huellaPrimera == primeraEntera ? 0 : 1;
});

const RegistroCaso registroCuentas("saldos_cuenta", [](AnioReportes& a) {
    auto& c = a.compania;
    plugins::saldoscuenta::CrearTablaSaldos(c.s.BaseSistemaLocal, c.s.BaseTrabajo, "ZSaldosBench");
    std::int64_t filas = 0;
    const double t = mediana([&] {
        filas = plugins::saldoscuenta::GenerarSaldosxCuenta(c.db(), c.s.BaseTrabajo, "ZSaldosBench", "2024", true, 0);
    });
    long long leidas = 0;
    const double p = LecturaSaldos(c, "01", leidas);
    imprimir("saldos de cuenta mensuales", t, "lectura de los saldos por cuenta", p, leidas);
    return filas > 0 ? 0 : 1;
});

} // namespace

} // namespace vorlan::bench
