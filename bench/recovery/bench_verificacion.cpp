// The check a report, the exchange difference, the closing and the year change make of the
// balances first: a year of journal lines (1,000,000 by default, or the count given) in the
// posting mix is written and recovered, then every period is marked unverified ("0", what a line
// command leaves) and the check runs over the whole year (timed, three runs, the mark set back to
// "0" before each, untimed); then the same with December alone unverified (a report after a day's
// vouchers). Beside them the floor: one plain read of the year's lines (and of December's). It
// prints each time and its ratio to its floor, and exits with 3 when the check finds a period
// that the recovery left right.
#include <cstdio>
#include <string>

#include "anio_consultas.h"
#include "medicion.h"
#include "mensajes.h"

namespace {

using namespace vorlan;

int Principal(int argc, char** argv) {
    const auto total = bench::LineasPedidas(argc > 1 ? argv[1] : nullptr, 1'000'000);
    if (!total) return 2;
    bench::CarpetaBench carpeta("verificacion");
    test::recovery::Compania c("14", carpeta.ruta());
    bench::EscribirAnio(c, *total);
    if (!bench::RecuperarSaldos(c)) return 3;
    const auto marcar = [&](const std::string& marca) {
        c.db().execute("UPDATE " + c.t(shell::tabla::Gr) + " SET Nombre = ?1 WHERE PrefijoCodigo = 'VR999999'", {db::Value(marca)});
    };
    int fuera = 0;
    // The mark, set back before each run, is not timed: it is a commit of its own.
    const auto medir = [&](const std::string& marca) {
        return bench::mediana([&] { fuera = c.s.GestorBases->IsOkVerificandoSaldosAnual(c.db(), 14, "2024"); },
                              [&] { marcar(marca); });
    };
    const std::string columnas = "Cuenta, Centro_de_Costo, DebeMN, HaberMN, DebeME, HaberME, Tipo_de_Cambio";
    long long leidas = 0, deDiciembre = 0;
    const double piso = bench::LecturaPiso(c, columnas, "", leidas);
    const double anual = medir("00000000000000");
    const int fueraAnual = fuera;
    const double pisoDiciembre = bench::LecturaPiso(c, columnas, "", deDiciembre, 13, 13);
    const double diciembre = medir("11111111111101");
    std::printf("el año, %lld líneas: la comprobación %.3f s, su lectura %.3f s (%.2f)\n", leidas, anual, piso, anual / piso);
    std::printf("diciembre, %lld líneas: la comprobación %.3f s, su lectura %.3f s (%.2f)\n", deDiciembre, diciembre, pisoDiciembre,
                diciembre / pisoDiciembre);
    if (fueraAnual != 0 || fuera != 0) {
        std::printf("la comprobación no da por buenos los saldos recuperados (periodo %d, %d)\n", fueraAnual, fuera);
        return 3;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) { return vorlan::bench::CorrerBench([&] { return Principal(argc, argv); }); }
