// Balance posting benchmark: 100,000 journal lines of a realistic mix posted through
// UDSaldosCTB into a fresh company database in one transaction, against the bare journal-row
// insert measured in the same run on the same database.
//
// Mix (fixed seed): five-level accounts ("21112", L = 7); 40 % of the lines on current
// accounts with an auxiliary and a document (new invoices and payments of earlier ones), 20 % on
// expense accounts with a cost centre (half of them linked to an expense budget element), 4 %
// on fixed-asset accounts with an asset, 6 % on income accounts linked to a budget element, the
// rest on cash and tax accounts; 30 % of the lines in foreign currency. Every line carries the
// day's exchange rate, as the voucher window writes it, so every line also posts the foreign
// balances.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

#include <unistd.h>

#include "ZQ0SACTB/UDSaldosCTB.h"
#include "empresa_fixture.h"
#include "foundation/journal_rows.h"

namespace {

using vorlan::db::Currency;
using vorlan::db::Database;
using vorlan::plugins::LineaSaldos;
using vorlan::plugins::nombreTabla;
using vorlan::plugins::UDSaldosCTB;
namespace sa = vorlan::test::sactb;

constexpr int Lineas = 100000;

struct Catalogo {
    std::vector<std::string> corrientes, gastos, centros, activosFijos, ingresos, otras;
};

Catalogo prepararEmpresa(Database& db, const sa::Empresa& e) {
    Catalogo c;
    auto cuenta = [&](const std::string& cta, sa::CuentaPlan p, std::vector<std::string>& lista) {
        p.cuenta = cta;
        sa::agregarCuenta(db, e, p);
        lista.push_back(cta);
    };
    for (int i = 0; i < 40; ++i) {   // receivables (type 1) and payables (type 3)
        cuenta("12" + std::to_string(10000 + i), {"", 1, 1, 0, "", "", 0, 1}, c.corrientes);
        cuenta("42" + std::to_string(10000 + i), {"", 1, 1, 0, "", "", 0, 3}, c.corrientes);
    }
    for (int i = 0; i < 120; ++i)
        cuenta("6" + std::to_string(310000 + i * 37 % 89999), {"", 0, 0, 1, "", i % 2 ? "0102" : "", 0, 0}, c.gastos);
    for (int i = 0; i < 60; ++i) cuenta("94" + std::to_string(10000 + i * 13), {}, c.centros);
    for (int i = 0; i < 20; ++i) cuenta("33" + std::to_string(10000 + i), {"", 0, 0, 0, "", "", 1, 0}, c.activosFijos);
    for (int i = 0; i < 30; ++i) cuenta("70" + std::to_string(10000 + i), {"", 0, 0, 0, "010203", "", 0, 0}, c.ingresos);
    for (int i = 0; i < 60; ++i) cuenta((i % 2 ? "10" : "40") + std::to_string(10000 + i), {}, c.otras);

    for (const char* el : {"01", "0102", "010203"}) sa::agregarElemento(db, nombreTabla("El", e.ano), el, e.longIngresos);
    for (const char* pr : {"01", "0102"}) sa::agregarElemento(db, nombreTabla("Pr", e.ano), pr, e.longEgresos);
    auto ac = db.prepare("INSERT INTO " + vorlan::db::quoteName(nombreTabla("Ac", e.ano)) +
                         " (Codigo, Tipo, Numero, FDepreciacion_Inicial) VALUES (?1, '000002', '001', '2024-01-01')");
    for (int i = 0; i < 100; ++i) {
        char cod[16];
        std::snprintf(cod, sizeof cod, "%05d", i + 1);
        ac.bind(1, vorlan::db::Value(cod));
        ac.run();
    }
    return c;
}

std::vector<LineaSaldos> generarLineas(const Catalogo& c) {
    std::mt19937 rnd(20240501);
    auto uno = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rnd); };
    auto de = [&](const std::vector<std::string>& v) { return v[static_cast<std::size_t>(uno(static_cast<int>(v.size())))]; };
    std::vector<LineaSaldos> out;
    out.reserve(Lineas);
    int factura = 0;
    for (int i = 0; i < Lineas; ++i) {
        LineaSaldos l;
        const int r = uno(100);
        const int dia = 1 + uno(30);
        char fecha[32];
        std::snprintf(fecha, sizeof fecha, "%02d/04/2024", dia);
        l.FechDoc = fecha;
        l.FechVen = fecha;
        l.TipoVoucher = r < 20 ? "050" : (r < 40 ? "010" : "060");
        char numero[16];
        std::snprintf(numero, sizeof numero, "%06d", i / 4 + 1);
        l.NumeroVoucher = numero;
        l.Registro = i % 4 + 1;
        l.Detalle = "Operación " + std::to_string(i);
        if (r < 40) {
            l.Cuenta = de(c.corrientes);
            l.Auxiliar = "20" + std::to_string(100000000 + uno(5000) * 7717);
            l.TipDoc = "01";
            // Half new invoices, half payments of an earlier one.
            const int doc = (r % 2 == 0 || factura == 0) ? ++factura : 1 + uno(factura);
            l.SerieDoc = "F" + std::to_string(100 + doc % 20);
            l.NumDoc = std::to_string(doc);
        } else if (r < 60) {
            l.Cuenta = de(c.gastos);
            l.CC = de(c.centros);
        } else if (r < 64) {
            l.Cuenta = de(c.activosFijos);
            char cod[16];
            std::snprintf(cod, sizeof cod, "%05d", 1 + uno(120));   // a few are not in the register
            l.Activo = cod;
            l.Tipo_Activo = "000002";
            l.Numero_Activo = "001";
        } else if (r < 70) {
            l.Cuenta = de(c.ingresos);
        } else {
            l.Cuenta = de(c.otras);
        }
        l.Importe = Currency::fromRaw((1 + uno(2500000)) * 100);
        l.Partida = uno(2);
        l.Moneda = uno(10) < 3 ? "E" : "N";
        l.TipodeCambio = 3.7 + uno(100) / 1000.0;
        out.push_back(std::move(l));
    }
    return out;
}

// SQLite's memory next to the size of the database: the page cache holds database pages up to
// its limit; the engine itself keeps nothing per line.
void imprimirMemoria(const char* momento, Database& db) {
    const double paginas = static_cast<double>(db.scalar("PRAGMA page_count")->toInt()) *
                           static_cast<double>(db.scalar("PRAGMA page_size")->toInt());
    std::printf("  at %-11s sqlite in use %6.1f MB, sqlite peak %6.1f MB, page cache %6.1f MB; database %6.1f MB\n",
                momento, static_cast<double>(sqlite3_memory_used()) / 1048576.0,
                static_cast<double>(sqlite3_memory_highwater(0)) / 1048576.0,
                static_cast<double>(db.memoryUsed()) / 1048576.0, paginas / 1048576.0);
}

void BM_PostingLines(benchmark::State& state) {
    for (auto _ : state) {
        const auto dir = std::filesystem::temp_directory_path() / ("vorlan-bench-posting-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        double segundosPosteo = 0;
        double segundosFilas = 0;
        {
            sa::Empresa e;
            Database db = Database::create(dir / "D20100070970_24.db");
            db.setCacheSizeMB(128);
            // Road 0: line by line inside the caller's transaction (voucher posting); road 1: one
            // SaldosdeLineas call (batch posting).
            const bool lote = state.range(0) == 1;
            std::printf("\n%s\n", lote ? "batch: SaldosdeLineas over all lines" : "line by line: SaldosdeCuentas");
            sa::crearEmpresa(db, e, true);
            const Catalogo catalogo = prepararEmpresa(db, e);
            std::vector<LineaSaldos> lineas = generarLineas(catalogo);
            UDSaldosCTB motor;
            sa::configurar(motor, db, e);

            // The bare journal-row insert of the same number of rows, same database.
            const auto t0 = std::chrono::steady_clock::now();
            vorlan::bench::insertJournalRows(db, "Tr" + e.mes + e.ano, Lineas);
            segundosFilas = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

            sqlite3_memory_highwater(1);
            imprimirMemoria("0 lines", db);
            const auto t1 = std::chrono::steady_clock::now();
            {
                auto tx = db.transaction();
                if (lote) {
                    // In four parts, to look at the memory between them.
                    for (std::size_t desde = 0; desde < lineas.size(); desde += 25000) {
                        std::vector<LineaSaldos> parte(lineas.begin() + static_cast<long>(desde),
                                                       lineas.begin() + static_cast<long>(desde + 25000));
                        motor.SaldosdeLineas(parte);
                        if (desde + 25000 < lineas.size())
                            imprimirMemoria((std::to_string((desde + 25000) / 1000) + "k lines").c_str(), db);
                    }
                } else {
                    for (int i = 0; i < Lineas; ++i) {
                        motor.SaldosdeCuentas(lineas[static_cast<std::size_t>(i)]);
                        if ((i + 1) % 25000 == 0 && i + 1 < Lineas)
                            imprimirMemoria((std::to_string((i + 1) / 1000) + "k lines").c_str(), db);
                    }
                }
                tx.commit();
            }
            segundosPosteo = std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
            imprimirMemoria("100k lines", db);

            const auto filas = [&](const char* p) {
                return db.scalar("SELECT COUNT(*) FROM " + vorlan::db::quoteName(nombreTabla(p, e.ano)))->toInt();
            };
            const double porLinea = segundosPosteo / Lineas;
            const double porFila = segundosFilas / Lineas;
            std::printf("  posting: %d lines in %.2f s = %.0f lines/s (%.1f us per line)\n", Lineas, segundosPosteo,
                        Lineas / segundosPosteo, porLinea * 1e6);
            std::printf("  bare journal-row insert: %d rows in %.2f s = %.0f rows/s (%.1f us per row)\n", Lineas,
                        segundosFilas, Lineas / segundosFilas, porFila * 1e6);
            std::printf("  ratio: posting a line costs %.2f bare row inserts\n", porLinea / porFila);
            std::printf("  balance rows: Sa %lld, Ex %lld, SN %lld, SE %lld, AN %lld, AE %lld\n",
                        static_cast<long long>(filas("Sa")), static_cast<long long>(filas("Ex")),
                        static_cast<long long>(filas("SN")), static_cast<long long>(filas("SE")),
                        static_cast<long long>(filas("AN")), static_cast<long long>(filas("AE")));
            state.counters["lines_per_s"] = Lineas / segundosPosteo;
            state.counters["bare_rows_per_s"] = Lineas / segundosFilas;
            state.counters["ratio"] = porLinea / porFila;
        }
        std::filesystem::remove_all(dir);
        state.SetIterationTime(segundosPosteo);
    }
}

} // namespace

BENCHMARK(BM_PostingLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

BENCHMARK_MAIN();
