// The first write after opening a large company, and the budget updates by period. A year of
// journal lines (200,000 by default, or the count given as the first argument) in the posting mix
// is written and posted into a company database, which is then closed and opened again as a user
// opens the company. Then, each timed on its own:
// 1. the first voucher line saved into December (GrabarTransaccion, the journal row, the engine,
//    one transaction as the voucher window saves) and the ten after it;
// 2. budget updates (a budgeted income line posted line by line) in period 02 against period 13.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "anio.h"
#include "medicion.h"

namespace {

using namespace vorlan::test::recovery;
using vorlan::bench::Reloj;
using vorlan::bench::segundos;

// Budget updates: `n` budgeted income lines posted one by one in period `mes`, in one transaction;
// milliseconds per line.
double presupuesto(Compania& c, const vorlan::bench::Mezcla& m, const std::string& mes, int n) {
    vorlan::plugins::UDSaldosCTB motor;
    c.configurar(motor, mes);
    const int periodo = std::stoi(mes);
    char fecha[32];
    std::snprintf(fecha, sizeof fecha, "15/%02d/2024", periodo - 1);
    auto tx = c.db().transaction();
    const auto t0 = Reloj::now();
    for (int i = 0; i < n; ++i) {
        std::string serie, numero;
        motor.SaldosdeCuentas(m.ingresos[static_cast<std::size_t>(i) % m.ingresos.size()], "", "", cur("10.00"), 1, "N",
                              3.75, "", serie, numero, fecha, fecha, "050", "900001", i + 1, "", "", "", "", Currency(),
                              0, "", "", "0", "", "", "", "Presupuesto");
    }
    const double ms = segundos(t0) * 1000.0 / n;
    tx.commit();
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    const int total = argc > 1 ? std::atoi(argv[1]) : 200000;
    const auto carpeta = std::filesystem::temp_directory_path() / ("vorlan-bench-primera-" + std::to_string(::getpid()));
    std::filesystem::create_directories(carpeta);
    int codigo = 0;
    {
        Compania c("13", carpeta);
        const vorlan::bench::Mezcla m = vorlan::bench::plan(c);
        vorlan::bench::Anio anio(m, total, vorlan::bench::kSemillaAnio);
        std::printf("Escribiendo y posteando %d líneas en 12 meses...\n", total);
        std::vector<Linea> diciembre;
        for (int p = 2; p <= 13; ++p) {
            auto lineas = anio.mes(p);
            vorlan::plugins::UDSaldosCTB motor;
            c.configurar(motor, p < 10 ? "0" + std::to_string(p) : std::to_string(p));
            auto tx = c.db().transaction();
            for (const auto& l : lineas) escribir(c, p, l, &motor);
            tx.commit();
            if (p == 13) diciembre = std::move(lineas);
        }

        // The company is closed and opened again, as the user opens it.
        const auto archivo = c.db().path();
        c.db().close();
        c.s.BaseEmpresa = vorlan::db::Database::open(archivo);

        // 1. The first line saved and the ten after it, each its own voucher.
        vorlan::plugins::UDSaldosCTB motor;
        c.configurar(motor, "13");
        std::printf("primera línea y las diez siguientes (ms):");
        for (int i = 0; i < 11; ++i) {
            Linea l = diciembre[static_cast<std::size_t>(i)];
            l.numero = "9" + std::to_string(10000 + i);
            const auto t0 = Reloj::now();
            auto tx = c.db().transaction();
            escribir(c, 13, l, &motor);
            tx.commit();
            std::printf(" %.2f", segundos(t0) * 1000.0);
        }
        std::printf("\n");

        // 2. Budget updates, January against December.
        const int n = 600;
        for (int vuelta = 0; vuelta < 2; ++vuelta) {
            const double enero = presupuesto(c, m, "02", n);
            const double dic = presupuesto(c, m, "13", n);
            std::printf("presupuesto, %d líneas: periodo 02 %.4f ms por línea, periodo 13 %.4f ms por línea\n", n, enero,
                        dic);
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(carpeta, ec);
    return codigo;
}
