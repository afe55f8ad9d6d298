// Foundation benchmark: a fresh database, the journal-line model table created as Tr012024,
// 200,000 journal lines inserted in one transaction with one reused prepared statement, and
// the debit and credit totals read back.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

#include "db/database.h"
#include "db/schemafile.h"
#include "journal_rows.h"

namespace {

namespace fs = std::filesystem;
using vorlan::db::Database;
using vorlan::db::TableDef;

constexpr int Rows = 200000;

// Reads the definition from the source tree given at build time, and throws if the model is absent
// so that no run starts without its table.
TableDef journalModel() {
    const fs::path file = fs::path(VORLAN_SOURCE_DIR) / "resources" / "schema" / "journal.schema";
    for (auto& def : vorlan::db::readSchemaFile(file))
        if (def.name == "xCtbTra") return def;
    throw std::runtime_error("xCtbTra is missing from " + file.string());
}

fs::path freshFile() {
    std::random_device rd;
    return fs::temp_directory_path() / ("vorlan-bench-" + std::to_string(rd()) + std::to_string(rd()) + ".db");
}

void BM_JournalInsertAndSum(benchmark::State& state) {
    TableDef model = journalModel();
    // Must match the table name written out in the SELECT below.
    model.name = "Tr012024";
    double seconds = 0;
    for (auto _ : state) {
        // Creating the file and table stays outside both clocks, the library's and `seconds`.
        state.PauseTiming();
        const fs::path file = freshFile();
        {
            Database db = Database::create(file);
            db.setCacheSizeMB(128);
            db.createTable(model);
            state.ResumeTiming();

            const auto start = std::chrono::steady_clock::now();
            vorlan::bench::insertJournalRows(db, model.name, Rows);
            auto sums = db.prepare("SELECT SUM(DebeMN), SUM(HaberMN) FROM Tr012024");
            // A SUM without GROUP BY gives one row even for an empty table, so no row means the
            // query failed.
            if (!sums.step()) throw std::runtime_error("no sum row");
            const auto debe = sums.columnCurrency(0);
            const auto haber = sums.columnCurrency(1);
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            benchmark::DoNotOptimize(debe);
            benchmark::DoNotOptimize(haber);

            state.PauseTiming();
            std::printf("  sums: DebeMN %s  HaberMN %s\n", debe.format("###,###,###,##0.00").c_str(),
                        haber.format("###,###,###,##0.00").c_str());
        }
        // The block above has closed the statement and the database before their file is deleted.
        // With `ec`, a failed delete does not throw.
        std::error_code ec;
        fs::remove(file, ec);
        fs::remove(fs::path(file.string() + "-journal"), ec);
        // The loop needs the timer running again when the iteration ends.
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Rows);
    // The library divides this total by elapsed real time: 3 iterations make 600,000 rows, so 3
    // seconds would give 200,000 per second.
    state.counters["rows_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()) * Rows,
                                                           benchmark::Counter::kIsRate);
    if (seconds > 0)
        std::printf("journal lines inserted and summed: %.0f rows per second\n",
                    static_cast<double>(state.iterations()) * Rows / seconds);
}

} // namespace

BENCHMARK(BM_JournalInsertAndSum)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
