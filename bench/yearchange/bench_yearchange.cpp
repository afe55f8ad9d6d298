// The year change benchmark. A year of journal lines (1,000,000 by default, or the count given as
// the first argument) in the posting mix is written into a fresh company database, some of its
// accounts made banks (with items left pending) and foreign-currency accounts, and its balances
// rebuilt by the balance recovery (not timed); then
// 1. the year change of every group (0 to 8) into a fresh next-year file;
// 2. the floor: a plain INSERT ... SELECT of the same rows (every table the change wrote) into a
//    fresh file, one transaction;
// each the median of three runs, by the clock and in CPU seconds (user + system of the process).
// It prints both times, their ratios (aim: 3 or less), the peak of resident memory during the year
// change and of each step of the run (the whole process: aim 600 MB or less), and whether
// every carried balance matches: the next year's recovered opening balance of each balance-sheet
// account equals the closing balance in the account's own currency.
//
// With a file name as the second argument, every table the change wrote is written into that
// file as text (the journal in Registro order, the other tables' rows sorted, without their
// counters), each value as SQLite quotes it: two runs compare with diff. With a third, the same
// once the next year's balances are recovered: the balance tables as the recovery builds them
// from the opening journal, to compare with those the change wrote.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "mensajes.h"
#include "anio_consultas.h"
#include "common/clsCalculoSaldos.h"
#include "traspaso/TraspasoAnio.h"

namespace {

using namespace vorlan::test::recovery;
using vorlan::bench::memoriaKb;
namespace db = vorlan::db;
namespace tabla = vorlan::shell::tabla;

// A next-year file as the window makes it: empty but for its opening-period journal table.
db::Database NuevoAnio(Compania& c, const std::filesystem::path& archivo) {
    std::filesystem::remove(archivo);
    auto n = db::Database::create(archivo);
    db::TableDef def = c.s.GestorBases->EstructuraCTB(c.s.BaseSistemaLocal, "xCtbTra", "Tr012025", 7);
    n.createTable(def);
    return n;
}

// What the passing reads besides the year: balance classes, document types, banks, the year-end
// rate; a few banks keep lines pending and a few accounts are kept in foreign currency.
void Completar(Compania& c, const vorlan::bench::Mezcla& m) {
    auto& b = c.db();
    for (const auto& [t, modelo] : {std::pair{tabla::Do, "xCtbDoc"}, std::pair{tabla::Ba, "xCtbBan"},
                                    std::pair{tabla::Au, "xCtbAux"}, std::pair{tabla::Vo, "xCtbVou"}})
        if (!b.hasTable(c.s.ArchivosEmpresa[static_cast<std::size_t>(t)]))
            c.copiar(modelo, c.s.ArchivosEmpresa[static_cast<std::size_t>(t)]);
    if (!b.hasTable("xCtbBalance")) c.copiar("xCtbBalance", "xCtbBalance");
    auto tx = b.transaction();
    b.execute("DELETE FROM xCtbBalance");
    int id = 0;
    for (const auto& [nombre, desde, hasta] :
         {std::tuple{"Activo Corriente", "10", "29"}, std::tuple{"Activo No Corriente", "30", "39"},
          std::tuple{"Pasivo Corriente", "40", "47"}, std::tuple{"Pasivo No Corriente", "48", "49"},
          std::tuple{"Patrimonio", "50", "59"}})
        b.execute("INSERT INTO xCtbBalance (Id, Nombre, Inicio_Comercial, Final_Comercial) VALUES (?1, ?2, ?3, ?4)",
                  {db::Value(++id), db::Value(nombre), db::Value(desde), db::Value(hasta)});
    b.execute("INSERT INTO " + c.t(tabla::Do) + " (Codigo, Nombre, Abreviatura) VALUES ('01', 'Factura', 'FAC')");
    int bancos = 0, extranjeras = 0;
    for (const auto& cuenta : m.otras) {
        if (cuenta.rfind("10", 0) == 0 && bancos < 4) {
            b.execute("INSERT INTO " + c.t(tabla::Ba) + " (Codigo, Cuenta, Nombre, Moneda) VALUES (?1, ?2, ?2, '000001')",
                      {db::Value(std::to_string(++bancos)), db::Value(cuenta)});
        } else if (cuenta.rfind("40", 0) == 0 && extranjeras < 10) {
            ++extranjeras;
            b.execute("UPDATE " + c.t(tabla::Pl) + " SET Diferencia_de_Cambio = 2 WHERE Cuenta = ?1", {db::Value(cuenta)});
        }
    }
    // Every third line of a bank is still pending; the others were cleared in their month.
    for (int p = 1; p <= 13; ++p)
        b.execute("UPDATE " + Compania::tr(p) + " SET Cobrado = CASE WHEN Registro % 3 = 0 THEN 0 ELSE 1 END, MesPro = Mes "
                  "WHERE Cuenta IN (SELECT Cuenta FROM " + c.t(tabla::Ba) + ")");
    tx.commit();
}

// The same rows as the passing wrote, copied by plain statements into a fresh file.
vorlan::bench::Medida Piso(const std::filesystem::path& hecho, const std::filesystem::path& archivo) {
    return vorlan::bench::medir([&] {
        std::filesystem::remove(archivo);
        auto f = db::Database::create(archivo);
        auto origen = db::Database::open(hecho);
        std::vector<db::TableDef> defs;
        for (const auto& t : origen.tableNames()) defs.push_back(origen.tableDef(t));
        origen.close();
        f.attach(hecho, "hecho");
        {
            auto tx = f.transaction();
            for (auto def : defs) {
                f.createTable(def);
                f.execute("INSERT INTO main." + db::quoteName(def.name) + " SELECT * FROM hecho." + db::quoteName(def.name));
            }
            tx.commit();
        }
        f.detach("hecho");
    });
}

// Every table of `hecho` as text into `salida`: the journal by Registro with every column, the
// other tables without their counters and with their rows sorted (their order of writing is not
// part of the result). Values as SQLite's quote() gives them: type and digits exact.
void Volcar(const std::filesystem::path& hecho, const std::filesystem::path& salida) {
    auto f = db::Database::open(hecho);
    std::ofstream out(salida, std::ios::binary);
    auto nombres = f.tableNames();
    std::sort(nombres.begin(), nombres.end());
    for (const auto& t : nombres) {
        const db::TableDef def = f.tableDef(t);
        const bool diario = t.rfind("Tr", 0) == 0;
        std::string cols;
        for (const auto& c : def.fields) {
            if (c.counter && !diario) continue;
            cols += (cols.empty() ? "" : " || '|' || ") + std::string("quote(") + db::quoteName(c.name) + ")";
        }
        if (cols.empty()) continue;
        auto st = f.prepare("SELECT " + cols + " FROM " + db::quoteName(t) + (diario ? " ORDER BY Registro" : ""));
        std::vector<std::string> filas;
        while (st.step()) filas.push_back(st.columnText(0));
        if (!diario) std::sort(filas.begin(), filas.end());
        out << "== " << t << " (" << filas.size() << ")\n";
        for (const auto& fila : filas) out << fila << '\n';
    }
}

} // namespace

static int Principal(int argc, char** argv) {
    const auto pedidas = vorlan::bench::LineasPedidas(argc > 1 ? argv[1] : nullptr, 1000000);
    if (!pedidas) return 2;
    const int total = *pedidas;
    const vorlan::bench::CarpetaBench carpeta("yearchange");
    int codigo = 0;
    {
        Compania c("13", carpeta.ruta());
        const auto mezcla = vorlan::bench::EscribirAnio(c, total);
        Completar(c, mezcla);
        if (!vorlan::bench::RecuperarSaldos(c)) return 1;
        vorlan::bench::AbrirBaseTrabajo(c, carpeta);
        c.s.ClaveBase.clear();

        const auto archivo = carpeta.ruta() / "D20100070970_25.db";
        vorlan::yearchange::PedidoTraspaso pedido;
        pedido.anioSiguiente = "2025";
        for (int g = 0; g <= 8; ++g) pedido.grupos[static_cast<std::size_t>(g)] = true;
        vorlan::yearchange::ResultadoTraspaso r;
        // The time of each kind of step (by the first word of its progress text), of the last run.
        std::map<std::string, double> pasos;
        // The peak of resident memory of each step of the run: the year written and recovered, the
        // year change, the floor, the dump and the next year's recovery, each from the memory
        // resident when it starts.
        std::vector<std::pair<const char*, long>> picos;
        const auto pico = [&](const char* paso) {
            picos.emplace_back(paso, memoriaKb("VmHWM:"));
            std::ofstream limpiar("/proc/self/clear_refs");
            limpiar << "5";
        };
        pico("año escrito y recuperado");
        const long rssAntes = memoriaKb("VmRSS:");
        const auto tiempo = vorlan::bench::medir([&] {
            pasos.clear();
            std::string paso = "Inicio";
            auto desde = std::chrono::steady_clock::now();
            auto n = NuevoAnio(c, archivo);
            r = vorlan::yearchange::TraspasarAnio(c.s, n, pedido, [&](const std::string& texto, int, int) {
                const auto ahora = std::chrono::steady_clock::now();
                pasos[paso] += std::chrono::duration<double>(ahora - desde).count();
                desde = ahora;
                paso = texto.substr(0, texto.find_first_of(" :"));
            });
            pasos[paso] += std::chrono::duration<double>(std::chrono::steady_clock::now() - desde).count();
        });
        const long rssPico = memoriaKb("VmHWM:");
        pico("cambio de año");
        if (!r.completo) {
            std::printf("El cambio de año falló: %s\n", r.error.c_str());
            return 1;
        }
        const auto piso = Piso(archivo, carpeta.ruta() / "piso.db");
        pico("piso");
        if (argc > 2) {
            Volcar(archivo, argv[2]);
            pico("volcado");
        }

        // The next year recovered, its opening balances against the closing ones.
        vorlan::shell::Sesion n;
        n.CodigoEmpresa = c.s.CodigoEmpresa;
        n.NivelesCuenta = c.s.NivelesCuenta;
        n.AnoProceso = "2025";
        n.MesProceso = "01";
        db::Database::Options o;
        o.readOnly = true;
        n.BaseSistemaLocal = db::Database::open(c.s.BaseSistemaLocal.path(), o);
        n.BaseEmpresa = db::Database::open(archivo);
        vorlan::shell::InitTableNames(n);
        vorlan::recovery::Avance silencio;
        vorlan::recovery::RecuperacionSaldos rec(n, silencio);
        const auto recReloj = vorlan::bench::Reloj::now();
        const double recCpu0 = vorlan::bench::segundosCpu();
        const auto rr = rec.Ejecutar({false, false});
        const double recCpu = vorlan::bench::segundosCpu() - recCpu0;
        const double recSegundos = vorlan::bench::segundos(recReloj);
        pico("recuperación del año siguiente");
        if (argc > 3 && rr.completo) Volcar(archivo, argv[3]);
        long long cuentas = 0, distintas = 0;
        if (rr.completo) {
            vorlan::common::clsCalculoSaldos viejo(c.db(), 7), nuevo(n.BaseEmpresa, 7);
            viejo.Periodo("13");
            nuevo.Periodo("01");
            auto st = c.db().prepare("SELECT Cuenta, Diferencia_de_Cambio FROM " + c.t(tabla::Pl) +
                                     " WHERE Analisis <> 0 AND Cuenta < '6'");
            const std::string cc(7, ' ');
            while (st.step()) {
                const std::string cuenta = st.columnText(0);
                const auto i = st.columnInt(1) > 1 ? tabla::Ex : tabla::Sa;
                ++cuentas;
                const auto antes = viejo.SaldoCuenta(cuenta, "", cc, c.s.ArchivosEmpresa[i]);
                const auto despues = nuevo.SaldoCuenta(cuenta, "", cc, n.ArchivosEmpresa[i]);
                if (antes != despues && ++distintas <= 10)
                    std::printf("  cuenta %s: cierre %s, apertura %s\n", cuenta.c_str(), antes.toPlain().c_str(),
                                despues.toPlain().c_str());
            }
        } else {
            std::printf("La recuperación del año siguiente falló: %s\n", rr.error.c_str());
        }
        for (std::size_t k = 0; k < r.avisos.size() && k < 10; ++k) std::printf("  aviso: %s\n", r.avisos[k].c_str());
        const auto lineas = n.BaseEmpresa.scalar("SELECT COUNT(*) FROM Tr012025");
        std::printf("líneas del año: %d; líneas de apertura: %lld; avisos: %zu\n", total,
                    lineas ? static_cast<long long>(lineas->toInt()) : -1LL, r.avisos.size());
        for (const auto& [paso, t] : pasos) std::printf("  %-12s %.2f s\n", paso.c_str(), t);
        std::printf("INSERT ... SELECT de las mismas filas (piso): %.2f s, CPU %.2f s\n", piso.reloj, piso.cpu);
        std::printf("cambio de año, grupos 0 a 8:                  %.2f s, CPU %.2f s\n", tiempo.reloj, tiempo.cpu);
        std::printf("cambio de año / piso:                         %.1f, en CPU %.1f (meta: 3 o menos)\n",
                    tiempo.reloj / piso.reloj, tiempo.cpu / piso.cpu);
        std::printf("memoria residente: %.0f MB al empezar, pico %.0f MB durante el cambio de año (meta: 600 o menos)\n",
                    static_cast<double>(rssAntes) / 1024.0, static_cast<double>(rssPico) / 1024.0);
        long procesoKb = 0;
        std::printf("pico de memoria residente por paso:");
        for (const auto& [paso, kb] : picos) {
            std::printf(" %s %.0f MB;", paso, static_cast<double>(kb) / 1024.0);
            procesoKb = std::max(procesoKb, kb);
        }
        std::printf(" el proceso entero %.0f MB (meta: 600 o menos)\n", static_cast<double>(procesoKb) / 1024.0);
        std::printf("recuperación del período 01 del año siguiente (una corrida): %.2f s, CPU %.2f s, pico %.0f MB\n",
                    recSegundos, recCpu, static_cast<double>(picos.back().second) / 1024.0);
        std::printf("saldos trasladados: %lld cuentas, %s\n", cuentas,
                    rr.completo && distintas == 0 ? "todos coinciden" : (std::to_string(distintas) + " no coinciden").c_str());
        codigo = rr.completo && distintas == 0 ? 0 : 3;
    }
    return codigo;
}

// A message box the program shows is printed and ends the run with 1.
int main(int argc, char** argv) {
    return vorlan::bench::CorrerBench([&] { return Principal(argc, argv); });
}
