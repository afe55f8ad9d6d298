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

#include <unistd.h>

#include "anio_consultas.h"
#include "bancos/MovimientoBancos.h"
#include "medicion.h"
#include "recovery/Recuperacion.h"

namespace {

using namespace vorlan::test::recovery;
using vorlan::bench::mediana;

class Silencio : public vorlan::recovery::Avance {};

} // namespace

int main(int argc, char** argv) {
    const int total = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const auto carpeta = std::filesystem::temp_directory_path() / ("vorlan-bench-bancos-" + std::to_string(::getpid()));
    std::filesystem::create_directories(carpeta);
    int codigo = 0;
    {
        Compania c("13", carpeta);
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
        Silencio silencio;
        vorlan::recovery::RecuperacionSaldos r(c.s, silencio);
        if (const auto resultado = r.Ejecutar({true, false}); !resultado.completo) {
            std::printf("La recuperación falló: %s\n", resultado.error.c_str());
            return 1;
        }
        c.s.BaseTrabajo = vorlan::db::Database::create(carpeta / "Dmm2010007097024.db");

        // 1. The floor: the columns the movements show, of every line of the bank accounts.
        long long leidas = 0;
        const double piso = mediana([&] {
            leidas = 0;
            for (int p = 1; p <= 13; ++p) {
                auto st = c.db().prepare("SELECT Cuenta, Auxiliar, Detalle, Fecha_Documento, Vencimiento, Moneda, "
                                         "Tipo_Documento, Numero_Documento, DebeMN, HaberMN, DebeME, HaberME, Cobrado, "
                                         "Mes, Tipo, Numero FROM " + Compania::tr(p) + " WHERE Cuenta IN (SELECT Cuenta FROM " +
                                         c.t(vorlan::shell::tabla::Ba) + ")");
                while (st.step()) {
                    for (int i = 0; i < st.columnCount(); ++i) (void)st.column(i);
                    ++leidas;
                }
            }
        });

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
    std::error_code ec;
    std::filesystem::remove_all(carpeta, ec);
    return codigo;
}
