// The books and the account analysis on the generated year: the journal (5.1) and the general
// ledger (6.1) of every month, each against one plain read of that month's lines, and the
// analysis of the whole chart over periods 01 to 13 against one plain read of the year's lines.
#include <cstdio>
#include <string>

#include "AnalisisDatos.h"
#include "CasosReporte.h"
#include "LibrosDatos.h"

namespace {

using namespace vorlan;

// The voucher and document types the books read, empty, where the generated year has none.
void TablasMaestras(test::recovery::Compania& c) {
    for (const auto& [t, modelo] : {std::pair{shell::tabla::Vo, "xCtbVou"}, std::pair{shell::tabla::Do, "xCtbDoc"},
                                    std::pair{shell::tabla::Ag, "xCtbAgrupacion"}}) {
        const std::string& nombre = c.s.ArchivosEmpresa[static_cast<std::size_t>(t)];
        if (!c.s.BaseEmpresa.hasTable(nombre)) c.copiar(modelo, nombre);
    }
}

double LecturaMes(test::recovery::Compania& c, int p, long long& leidas) {
    return bench::mediana([&] {
        leidas = 0;
        auto st = c.db().prepare("SELECT * FROM " + test::recovery::Compania::tr(p));
        while (st.step()) {
            for (int i = 0; i < st.columnCount(); ++i) (void)st.column(i);
            ++leidas;
        }
    });
}

int Libros(bench::AnioReportes& a) {
    auto& c = a.compania;
    TablasMaestras(c);
    plugins::libros::DatosLibro d;
    d.empresa = &c.s.BaseEmpresa;
    d.trabajo = &c.s.BaseTrabajo;
    d.ano = c.s.AnoProceso;
    d.longCta = 7;
    d.lineas = "ZB0001";
    d.plan = "ZB0002";
    d.auxiliares = "ZB0003";
    d.vouchers = "ZB0004";
    d.saldos = "ZB0005";
    plugins::libros::CopiarMaestros(d);
    std::printf("%-6s %10s %10s %10s %8s %8s %9s\n", "mes", "5.1 s", "6.1 s", "lectura s", "5.1/lec", "6.1/lec", "lineas");
    double peor = 0;
    for (int p = 2; p <= 13; ++p) {
        d.mes = (p < 10 ? "0" : "") + std::to_string(p);
        const double diario = bench::mediana([&] { plugins::libros::GenerarLibroDiario(d, {}); });
        const double mayor = bench::mediana([&] { plugins::libros::GenerarLibroMayor(d, {}); });
        long long leidas = 0;
        const double piso = LecturaMes(c, p, leidas);
        std::printf("%-6s %10.3f %10.3f %10.3f %8.2f %8.2f %9lld\n", d.mes.c_str(), diario, mayor, piso, diario / piso,
                    mayor / piso, leidas);
        peor = std::max({peor, diario / piso, mayor / piso});
    }
    std::printf("libros: peor razón %.2f (meta <= 5)\n", peor);
    return 0;
}

int AnalisisAnual(bench::AnioReportes& a) {
    auto& c = a.compania;
    TablasMaestras(c);
    plugins::analisis::DatosAnalisis d;
    d.empresa = &c.s.BaseEmpresa;
    d.trabajo = &c.s.BaseTrabajo;
    d.ano = c.s.AnoProceso;
    d.longCta = 7;
    d.movimientos = "ZB0011";
    d.saldos = "ZB0012";
    plugins::analisis::OpcionesAnalisis o;
    o.cuenta1 = "0";
    o.cuenta2 = "9999999";
    o.mes1 = 1;
    o.mes2 = 13;
    const double analisis = bench::mediana([&] { (void)plugins::analisis::PrepararReporteNormal(d, o); });
    long long leidas = 0;
    const double piso = bench::LecturaPiso(c, "*", "", leidas);
    std::printf("análisis 01-13 de todo el plan: %.3f s, lectura de %lld líneas %.3f s, razón %.2f (meta <= 5)\n", analisis,
                leidas, piso, analisis / piso);
    return 0;
}

const bench::RegistroCaso registroLibros("libros", Libros);
const bench::RegistroCaso registroAnalisis("analisis", AnalisisAnual);

} // namespace
