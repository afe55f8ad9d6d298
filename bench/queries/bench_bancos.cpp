// The cash and bank movements benchmark. A year of journal lines (1,000,000 by default, or the
// count given as the first argument) in the posting mix is written into a fresh company database,
// the mix's cash and bank accounts (codes beginning with "10") are registered as banks and the
// balances are rebuilt by the balance recovery (not timed); then
// 1. the floor: one plain read of the movement columns of every line of the bank accounts,
//    periods 01 to 13;
// 2. the movements of every bank for the year (01/01 to 31/12, periods 01 to 13): the sums before
//    the start, the lines and the report table;
// each the median of three runs. It prints both times and their ratio (aim: 5 or less).
#include <cstdio>
#include <cstdlib>

#include "anio_consultas.h"
#include "bancos/MovimientoBancos.h"

namespace {

using namespace vorlan::test::recovery;
using vorlan::bench::mediana;

} // namespace

int main(int argc, char** argv) {
    const auto pedidas = vorlan::bench::LineasPedidas(argc > 1 ? argv[1] : nullptr, 1000000);
    if (!pedidas) return 2;
    const int total = *pedidas;
    const vorlan::bench::CarpetaBench carpeta("bancos");
    int codigo = 0;
    {
        Compania c("13", carpeta.ruta());
        c.copiar("xCtbBan", c.s.ArchivosEmpresa[vorlan::shell::tabla::Ba]);
        const vorlan::bench::Mezcla m = vorlan::bench::EscribirAnio(c, total);
        int bancos = 0;
        for (const auto& cuenta : m.otras)
            if (cuenta.rfind("10", 0) == 0) {
                c.db().execute("INSERT INTO " + c.t(vorlan::shell::tabla::Ba) +
                                   " (Codigo, Cuenta, Nombre, Numero_de_Cuenta, Moneda) VALUES (?1, ?2, ?3, ?4, ?5)",
                               {Value(std::to_string(++bancos)), Value(cuenta), Value("Banco " + cuenta),
                                Value("191-" + cuenta), Value(bancos % 2 ? "000001" : "000002")});
            }
        std::printf("%d bancos\n", bancos);
        if (!vorlan::bench::RecuperarSaldos(c)) return 1;
        vorlan::bench::AbrirBaseTrabajo(c, carpeta);

        // 1. The floor: the columns the movements show, of every line of the bank accounts.
        long long leidas = 0;
        const double piso = vorlan::bench::LecturaPiso(c, "Cuenta, Auxiliar, Detalle, Fecha_Documento, Vencimiento, Moneda, "
                                                       "Tipo_Documento, Numero_Documento, DebeMN, HaberMN, DebeME, HaberME, Cobrado, "
                                                       "Mes, Tipo, Numero",
                                                       "Cuenta IN (SELECT Cuenta FROM " +
                                                           c.t(vorlan::shell::tabla::Ba) + ")",
                                                       leidas);

        // 2. The movements of every bank for the year.
        const auto tablas = vorlan::queries::NombresTablasMovimiento(c.s);
        vorlan::queries::RangosMovimiento rangos;
        rangos.cuentaInicial = "0";
        rangos.cuentaFinal = "99999999999";
        rangos.fechaInicial = *vorlan::db::Date::make(2024, 1, 1);
        rangos.fechaFinal = *vorlan::db::Date::make(2024, 12, 31);
        long long filas = 0;
        const double tiempo = mediana([&] { filas = vorlan::queries::GenerarMovimientoBancos(c.s, rangos, tablas); });

        std::printf("líneas leídas: %lld; filas del reporte: %lld\n", leidas, filas);
        std::printf("lectura simple (piso):             %.2f s\n", piso);
        std::printf("movimientos de bancos, 01 a 13:    %.2f s\n", tiempo);
        std::printf("movimientos / piso:                %.1f (meta: 5 o menos)\n", tiempo / piso);
        codigo = filas > 0 ? 0 : 2;
    }
    return codigo;
}
