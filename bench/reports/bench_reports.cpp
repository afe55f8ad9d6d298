// The reports benchmark. A year of journal lines (1,000,000 by default, or the count given as
// the first argument) in the posting mix is written into a fresh company database and its
// balances are rebuilt by the balance recovery (not timed); then every registered case runs,
// or only those named after the count, in registration order; each prepares what it reads, so
// that none depends on another having run. Each case prints its report's time, the time of the
// plain read it is measured against and their ratio. A message box the program shows is printed
// and ends the run (no one is there to close it).
#include <QApplication>
#include <malloc.h>
#include <cstdio>
#include <cstring>
#include <exception>

#include "CasosReporte.h"
#include "mensajes.h"

namespace vorlan::bench {

std::vector<CasoRegistrado>& CasosRegistrados() {
    static std::vector<CasoRegistrado> casos;
    return casos;
}

RegistroCaso::RegistroCaso(std::string nombre, CasoReporte caso) {
    CasosRegistrados().push_back({std::move(nombre), std::move(caso)});
}

} // namespace vorlan::bench

namespace {

// One case; a box the program showed ends the run (answered false), an error ends the case only.
bool Correr(const vorlan::bench::CasoRegistrado& caso, vorlan::bench::AnioReportes& anio,
            const vorlan::bench::MensajesBench& mensajes, int& codigo) {
    std::printf("== %s\n", caso.nombre.c_str());
    std::fflush(stdout);
    int r = 0;
    try {
        r = caso.caso(anio);
    } catch (const vorlan::bench::CajaMostrada&) {
        std::printf("   el caso falló: el programa mostró una caja; la corrida termina\n");
        codigo = 1;
        return false;
    } catch (const std::exception& e) {
        std::printf("   %s\n", e.what());
        r = 1;
    }
    // What the case freed goes back to the system before the next case: a case's figures and
    // the run's peak of memory are its own, not those of the heap the cases before it left.
    malloc_trim(0);
    if (mensajes.mostrada()) {
        std::printf("   el caso falló: el programa mostró una caja; la corrida termina\n");
        codigo = 1;
        return false;
    }
    if (r != 0) {
        std::printf("   el caso falló (%d)\n", r);
        // A difference from the reference results (3) stands over other failures.
        if (codigo != 3) codigo = r == 3 ? 3 : 1;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const vorlan::bench::MensajesBench mensajes;
    // The reports are laid out with the fonts of a Qt application, as the program lays them out
    // (without one the engine measures texts by an average width): one for the whole run, made
    // before any case (no screen needed).
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacion(argc, argv);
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
    for (int i = 2; i < argc; ++i) {
        bool conocido = false;
        for (const auto& caso : casos) conocido = conocido || caso.nombre == argv[i];
        if (!conocido) {
            std::fprintf(stderr, "No hay un caso \"%s\".\n", argv[i]);
            return 2;
        }
    }
    const vorlan::bench::CarpetaBench carpeta("reports");
    int codigo = 0;
    try {
        vorlan::test::recovery::Compania c("13", carpeta.ruta());
        auto mezcla = vorlan::bench::EscribirAnio(c, *pedidas);
        if (!vorlan::bench::RecuperarSaldos(c)) return 1;
        vorlan::bench::AbrirBaseTrabajo(c, carpeta);
        vorlan::bench::AnioReportes anio{c, mezcla, carpeta, *pedidas};
        for (const auto& caso : casos)
            if (elegido(caso.nombre) && !Correr(caso, anio, mensajes, codigo)) break;
    } catch (const vorlan::bench::CajaMostrada&) {
        std::printf("La preparación del año mostró una caja: la corrida termina.\n");
        return 1;
    }
    return codigo;
}
