// The reports benchmark. A year of journal lines (1,000,000 by default, or the count given as
// the first argument) in the posting mix is written into a fresh company database and its
// balances are rebuilt by the balance recovery (not timed); then every registered case runs,
// or only those named after the count. Each case prints its report's time, the time of the
// plain read it is measured against and their ratio.
#include <cstdio>
#include <cstring>

#include "CasosReporte.h"

namespace vorlan::bench {

std::vector<CasoRegistrado>& CasosRegistrados() {
    static std::vector<CasoRegistrado> casos;
    return casos;
}

RegistroCaso::RegistroCaso(std::string nombre, CasoReporte caso) {
    CasosRegistrados().push_back({std::move(nombre), std::move(caso)});
}

} // namespace vorlan::bench

int main(int argc, char** argv) {
    const auto pedidas = vorlan::bench::LineasPedidas(argc > 1 ? argv[1] : nullptr, 1000000);
    if (!pedidas) return 2;
    const auto elegido = [&](const std::string& nombre) {
        if (argc <= 2) return true;
        for (int i = 2; i < argc; ++i)
            if (nombre == argv[i]) return true;
        return false;
    };
    const auto& casos = vorlan::bench::CasosRegistrados();
    if (casos.empty()) {
        std::printf("No hay casos registrados.\n");
        return 0;
    }
    const vorlan::bench::CarpetaBench carpeta("reports");
    int codigo = 0;
    {
        vorlan::test::recovery::Compania c("13", carpeta.ruta());
        auto mezcla = vorlan::bench::EscribirAnio(c, *pedidas);
        if (!vorlan::bench::RecuperarSaldos(c)) return 1;
        vorlan::bench::AbrirBaseTrabajo(c, carpeta);
        vorlan::bench::AnioReportes anio{c, mezcla, carpeta, *pedidas};
        for (const auto& caso : casos) {
            if (!elegido(caso.nombre)) continue;
            std::printf("== %s\n", caso.nombre.c_str());
            std::fflush(stdout);
            const int r = caso.caso(anio);
            if (r != 0) {
                std::printf("   el caso falló (%d)\n", r);
                codigo = 1;
            }
        }
    }
    return codigo;
}
