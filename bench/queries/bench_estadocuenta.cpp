// The statement of current account benchmark. A year of journal lines (1,000,000 by default, or
// the count given as the first argument) in the posting mix is written into a fresh company
// database (not timed); then
// 1. the floor: one plain read of the statement's columns of every line of the current accounts,
//    periods 01 to 13;
// 2. the statement by auxiliary of every current account for the whole year, national currency:
//    its work tables with every line of those accounts;
// each the median of three runs. It prints both times and their ratio (aim: 5 or less).
#include <cstdio>
#include <cstdlib>

#include "anio_consultas.h"
#include "estado/EstadoCuenta.h"

namespace {

using namespace vorlan::test::recovery;
using vorlan::bench::mediana;

} // namespace

int main(int argc, char** argv) {
    const auto pedidas = vorlan::bench::LineasPedidas(argc > 1 ? argv[1] : nullptr, 1000000);
    if (!pedidas) return 2;
    const int total = *pedidas;
    const vorlan::bench::CarpetaBench carpeta("estado");
    int codigo = 0;
    {
        Compania c("13", carpeta.ruta());
        vorlan::bench::EscribirAnio(c, total);
        vorlan::bench::AbrirBaseTrabajo(c, carpeta);
        const std::string pl = vorlan::db::quoteName(c.s.ArchivosEmpresa[vorlan::shell::tabla::Pl]);

        // 1. The floor: the columns the statement shows, of every line of the current accounts.
        long long leidas = 0;
        const double piso = vorlan::bench::LecturaPiso(c, "Cuenta, Auxiliar, Detalle, Fecha_Documento, Vencimiento, Moneda, "
                                                       "Tipo_Documento, Serie_Documento, Numero_Documento, DebeMN, HaberMN, DebeME, "
                                                       "HaberME, Mes, Tipo, Numero",
                                                       "Cuenta IN (SELECT Cuenta FROM " + pl + " WHERE CtaCte = 1)", leidas);

        // 2. The statement by auxiliary of every current account for the year.
        vorlan::queries::EstadoCuenta estado(c.s, vorlan::queries::EstadoCuenta::Vista::PorAuxiliar);
        vorlan::queries::RangosEstado r;
        r.cuentaInicial = "0";
        r.cuentaFinal = "99999999999";
        r.fechaInicial = "01/01/2024";
        r.fechaFinal = "31/12/2024";
        const double tiempo = mediana([&] { estado.GenerarEstadoCuenta(r); });
        const auto filas = c.s.BaseTrabajo.scalar("SELECT COUNT(*) FROM \"" + estado.TablaEstado() + "\"");
        const long long n = filas ? static_cast<long long>(filas->toInt()) : -1LL;

        std::printf("líneas leídas: %lld; filas del estado de cuenta: %lld\n", leidas, n);
        std::printf("lectura simple (piso):              %.2f s\n", piso);
        std::printf("estado de cuenta por auxiliar, año: %.2f s\n", tiempo);
        std::printf("estado / piso:                      %.1f (meta: 5 o menos)\n", tiempo / piso);
        codigo = n > 0 ? 0 : 2;
    }
    return codigo;
}
