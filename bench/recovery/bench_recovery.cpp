// Balance recovery benchmark. A year of journal lines (1,000,000 by default, or the count given
// as the first argument) in the posting mix over the twelve months, each line at its date's
// rate, is written into a fresh company database; then
// 1. the naive re-post: every line posted through SaldosdeCuentas, line by line (timed);
//    the balances it leaves are saved;
// 2. the full balance recovery of the year (timed);
// 3. the floor: one plain read of the columns the recovery needs, of all the year's lines (timed);
// 4. the recovery of July alone (timed, one run) once every third voucher of July is gone from
//    the journal with its postings still in the balance tables: the rows only those lines reached
//    are left empty, the other months keep their lines; then the full recovery again, whose
//    balances the one-period recovery's must equal;
// 5. the recovery of February alone beside many empty account rows that no line reaches, in CPU
//    seconds, against the full recovery of the same file, for each count of such rows in
//    BENCH_RECOVERY_VACIAS (comma-separated, 45,000 a table unless told), BENCH_RECOVERY_RONDAS
//    times (the median and the range printed); its balances against the full recovery's after it.
// It prints the times, naive / recovery, recovery / floor (aim: 3 or less; also in CPU seconds), the recovery's
// seconds per million lines (aim: 10 or less), its CPU seconds (process user + system, per million
// lines too), the one-period recovery's clock and CPU seconds, the peak of resident memory during
// the full recovery and that of the whole process (what `time -v` reports), and whether every
// balance row equals the saved one and the one-period recovery's rows the full one's (with
// VORLAN_DETALLE set, the step times and the first rows that differ). A result that differs ends
// the run with exit code 3. With a file name as the second argument, every balance table's rows
// are written there after the recovery, sorted, one line each (columns separated by tabs, NULL as
// \N), so that two builds' results can be compared with diff; with a third, the same of the
// one-period recovery.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <fstream>
#include <optional>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

#include "medicion.h"
#include "mensajes.h"
#include "anio.h"
#include "db/text.h"
#include "recovery/Recuperacion.h"

namespace {

using namespace vorlan::test::recovery;
using vorlan::plugins::LineaSaldos;
using Reloj = std::chrono::steady_clock;
using vorlan::bench::memoriaKb;
using vorlan::bench::segundosCpu;

double segundos(Reloj::time_point desde) { return std::chrono::duration<double>(Reloj::now() - desde).count(); }


LineaSaldos aSaldos(const Linea& l) {
    const auto f = *vorlan::db::Date::parse(l.fecha);
    LineaSaldos s;
    s.Cuenta = l.cuenta;
    s.Auxiliar = l.auxiliar;
    s.CC = l.centro;
    const bool debito = l.debe > Currency();
    s.Importe = debito ? l.debe : l.haber;
    s.Partida = debito ? 0 : 1;
    s.Moneda = l.moneda;
    s.TipodeCambio = venta(f.month(), f.day());
    s.TipDoc = l.tipoDoc;
    s.SerieDoc = l.serie;
    s.NumDoc = l.numeroDoc;
    s.FechDoc = l.fecha;
    s.FechVen = l.fecha;
    s.TipoVoucher = l.tipo;
    s.NumeroVoucher = l.numero;
    s.Registro = l.orden;
    s.NPresupuesto = "0";
    s.Activo = l.activo;
    s.Tipo_Activo = l.tipoActivo;
    s.Numero_Activo = l.numeroActivo;
    s.Detalle = "Prueba";
    return s;
}

// With VORLAN_DETALLE set, the time at which each step of the recovery starts.
class Pasos : public vorlan::recovery::Avance {
public:
    void Estado(const std::string& t) override {
        if (std::getenv("VORLAN_DETALLE")) std::printf("  %8.3f s  %s\n", segundos(inicio), t.c_str());
    }
    Reloj::time_point inicio = Reloj::now();
};

// Every balance table's rows, sorted, one line each, into `archivo`.
bool Volcar(vorlan::db::Database& db, const char* const* tablas, std::size_t n, const char* archivo) {
    std::ofstream volcado(archivo, std::ios::binary | std::ios::trunc);
    for (std::size_t k = 0; k < n; ++k) {
        const char* t = tablas[k];
        std::vector<std::string> filas;
        auto st = db.prepare(std::string("SELECT * FROM \"") + t + "\"");
        while (st.step()) {
            std::string fila;
            for (int i = 0; i < st.columnCount(); ++i) {
                if (i) fila += '\t';
                fila += st.isNull(i) ? std::string("\\N") : st.column(i).toText();
            }
            filas.push_back(std::move(fila));
        }
        std::sort(filas.begin(), filas.end());
        volcado << "# " << t << " " << filas.size() << "\n";
        for (const auto& f : filas) volcado << f << '\n';
    }
    if (!volcado) std::printf("No se pudo escribir el volcado en %s\n", archivo);
    return static_cast<bool>(volcado);
}

// The rows of every balance table against those of its copy "<prefijo><table>", both ways; with
// `sinContador`, the counter column left out (a row made again takes a new one), and so are an
// asset row's dates, which come from its first movement: a row that keeps amounts of other
// months keeps them through a recovery of one month, only a full recovery reads every month's
// lines again (the lines taken out here by SQL were never taken back).
long long Distintas(vorlan::db::Database& db, const char* const* tablas, std::size_t n, const std::string& prefijo,
                    bool sinContador = false) {
    long long distintas = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const std::string t = tablas[k], copia = prefijo + t;
        std::string columnas = "*";
        if (sinContador) {
            columnas.clear();
            for (const auto& f : db.tableDef(t).fields)
                if (!f.counter && !vorlan::db::text::equalsNoCase(f.name, "Fecha_Adquisicion") &&
                    !vorlan::db::text::equalsNoCase(f.name, "Fecha_IDepresiacion"))
                    columnas += (columnas.empty() ? "" : ", ") + vorlan::db::quoteName(f.name);
        }
        long long enTabla = 0;
        for (auto [a, b] : {std::pair{t, copia}, std::pair{copia, t}}) {
            auto c = db.scalar("SELECT COUNT(*) FROM (SELECT " + columnas + " FROM \"" + a + "\" EXCEPT SELECT " + columnas +
                               " FROM \"" + b + "\")");
            enTabla += c ? c->toInt() : 0;
        }
        if (enTabla != 0) {
            std::printf("  %s: %lld filas distintas\n", t.c_str(), enTabla);
            if (std::getenv("VORLAN_DETALLE")) {
                for (auto [desde, otra] : {std::pair{t, copia}, std::pair{copia, t}}) {
                    auto st = db.prepare("SELECT * FROM (SELECT * FROM \"" + desde + "\" EXCEPT SELECT * FROM \"" + otra +
                                         "\") LIMIT 2");
                    while (st.step()) {
                        std::printf("    %s:", desde.c_str());
                        for (int i = 0; i < st.columnCount(); ++i)
                            std::printf(" %s", st.isNull(i) ? "NULL" : st.column(i).toText().c_str());
                        std::printf("\n");
                    }
                }
            }
        }
        distintas += enTabla;
    }
    return distintas;
}

// The positive numbers of a comma-separated list (`pordefecto` when there is none); nothing when
// the list holds anything else.
std::optional<std::vector<int>> ListaPedida(const char* texto, std::vector<int> pordefecto) {
    if (texto == nullptr || *texto == '\0') return pordefecto;
    std::vector<int> r;
    std::string resto = texto;
    for (;;) {
        const auto coma = resto.find(',');
        const std::string parte = resto.substr(0, coma);
        char* fin = nullptr;
        const long n = std::strtol(parte.c_str(), &fin, 10);
        if (parte.empty() || *fin != '\0' || n <= 0 || n > 10000000) return std::nullopt;
        r.push_back(static_cast<int>(n));
        if (coma == std::string::npos) break;
        resto = resto.substr(coma + 1);
    }
    return r;
}

// The median of the figures and, with more than one, their least and greatest: "0.45 (0.44–0.47)".
std::string Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    char texto[64];
    if (v.size() == 1) std::snprintf(texto, sizeof texto, "%.3f", v.front());
    else
        std::snprintf(texto, sizeof texto, "%.3f (%.3f–%.3f)", v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2,
                      v.front(), v.back());
    return texto;
}

} // namespace

static int Principal(int argc, char** argv) {
    const auto pedidas = vorlan::bench::LineasPedidas(argc > 1 ? argv[1] : nullptr, 1000000);
    if (!pedidas) return 2;
    const int total = *pedidas;
    const auto carpeta = std::filesystem::temp_directory_path() / ("vorlan-bench-recovery-" + std::to_string(::getpid()));
    std::filesystem::create_directories(carpeta);
    // The folder goes on every exit, a failed run's too.
    struct Limpieza {
        std::filesystem::path carpeta;
        ~Limpieza() {
            std::error_code ec;
            std::filesystem::remove_all(carpeta, ec);
        }
    } limpieza{carpeta};
    int codigo = 0;
    {
        Compania c("13", carpeta);
        const vorlan::bench::Mezcla m = vorlan::bench::plan(c);
        vorlan::bench::Anio anio(m, total, vorlan::bench::kSemillaAnio);
        std::vector<std::vector<LineaSaldos>> porMes;
        std::printf("Escribiendo %d líneas en 12 meses...\n", total);
        for (int p = 2; p <= 13; ++p) {
            auto lineas = anio.mes(p);
            auto tx = c.db().transaction();
            std::vector<LineaSaldos> saldos;
            saldos.reserve(lineas.size());
            for (const auto& l : lineas) {
                escribir(c, p, l);
                saldos.push_back(aSaldos(l));
            }
            tx.commit();
            porMes.push_back(std::move(saldos));
        }

        // 1. The naive re-post, line by line.
        auto t0 = Reloj::now();
        long long posteadas = 0;
        for (int p = 2; p <= 13; ++p) {
            vorlan::plugins::UDSaldosCTB motor;
            c.configurar(motor, Compania::tr(p).substr(2, 2));
            auto tx = c.db().transaction();
            for (auto& l : porMes[static_cast<std::size_t>(p - 2)]) {
                motor.SaldosdeCuentas(l);
                ++posteadas;
            }
            tx.commit();
        }
        const double ingenuo = segundos(t0);
        porMes.clear();
        const char* saldos[] = {"Sa2024", "Ex2024", "SN2024", "SE2024", "AN2024", "AE2024", "El2024", "Pr2024"};
        for (const char* t : saldos) c.db().executeScript(std::string("CREATE TABLE \"copia_") + t + "\" AS SELECT * FROM \"" + t + "\";");

        // 2. The full recovery, with the peak of resident memory taken from its start: the peak so
        // far (the year's generation) is kept as the whole process's before the kernel's figure is
        // reset, which also resets what `time -v` would report.
        const long rssAntes = memoriaKb("VmRSS:");
        long procesoKb = memoriaKb("VmHWM:");
        {
            std::ofstream limpiar("/proc/self/clear_refs");
            limpiar << "5";
        }
        Pasos pasos;
        vorlan::recovery::RecuperacionSaldos r(c.s, pasos);
        t0 = Reloj::now();
        pasos.inicio = t0;
        const double cpu0 = segundosCpu();
        const auto resultado = r.Ejecutar({true, false});
        const double recuperacion = segundos(t0);
        const double cpuRecuperacion = segundosCpu() - cpu0;
        const long rssPico = memoriaKb("VmHWM:");
        procesoKb = std::max(procesoKb, rssPico);
        if (!resultado.completo) {
            std::printf("La recuperación falló: %s\n", resultado.error.c_str());
            return 1;
        }

        // 3. The floor: one plain read of what the recovery reads.
        t0 = Reloj::now();
        const double cpuPiso0 = segundosCpu();
        long long leidas = 0;
        for (int p = 2; p <= 13; ++p) {
            auto st = c.db().prepare(
                "SELECT Registro, Tipo, Numero, TipoNumero, Cuenta, Auxiliar, Centro_de_Costo, Tipo_Documento,"
                " Serie_Documento, Numero_Documento, Moneda, Cambio, Codigo_Referencia, Serie_Referencia,"
                " Numero_Referencia, Denominacion, Intangible, Tipo_Accion, Activo, Tipo_Activo, Numero_Activo, Detalle,"
                " Nro_Al, Mes, Grupo, Abreviatura, Fecha_Documento, Vencimiento, Tipo_de_Cambio, Cantidad, Debe, Haber,"
                " DebeMN, DebeME, HaberMN, HaberME, Valor, NPresupuesto, Chain, ORDEN, ORDENId FROM " +
                Compania::tr(p) + " ORDER BY TipoNumero, ORDEN, Registro");
            while (st.step()) {
                for (int i = 0; i < st.columnCount(); ++i) (void)st.column(i);
                ++leidas;
            }
        }
        const double piso = segundos(t0);
        const double cpuPiso = segundosCpu() - cpuPiso0;

        // The dump of every balance table the recovery left, when asked for.
        constexpr std::size_t kTablas = std::size(saldos);
        if (argc > 2 && !Volcar(c.db(), saldos, kTablas, argv[2])) return 1;
        const long long distintas = Distintas(c.db(), saldos, kTablas, "copia_");

        // 4. The recovery of July alone, once every third voucher of July is gone from the journal
        // (its postings still in the balance tables); then the full recovery, whose rows it must equal.
        const std::string julio = Compania::tr(8);
        c.db().execute("DELETE FROM " + julio + " WHERE TipoNumero IN (SELECT TipoNumero FROM (SELECT TipoNumero, "
                       "ROW_NUMBER() OVER (ORDER BY TipoNumero) AS n FROM (SELECT DISTINCT TipoNumero FROM " +
                       julio + ")) WHERE n % 3 = 0)");
        const auto quedan = c.db().scalar("SELECT COUNT(*) FROM " + julio);
        c.s.MesProceso = "08";
        c.s.ArchivoTrMes = julio;
        Pasos pasosPeriodo;
        vorlan::recovery::RecuperacionSaldos periodo(c.s, pasosPeriodo);
        t0 = Reloj::now();
        pasosPeriodo.inicio = t0;
        const double cpuPeriodo0 = segundosCpu();
        const auto unPeriodo = periodo.Ejecutar({false, false});
        const double relojPeriodo = segundos(t0);
        const double cpuPeriodo = segundosCpu() - cpuPeriodo0;
        procesoKb = std::max(procesoKb, memoriaKb("VmHWM:"));
        if (!unPeriodo.completo) {
            std::printf("La recuperación de julio falló: %s\n", unPeriodo.error.c_str());
            return 1;
        }
        if (argc > 3 && !Volcar(c.db(), saldos, kTablas, argv[3])) return 1;
        for (const char* t : saldos)
            c.db().executeScript(std::string("DROP TABLE \"copia_") + t + "\"; CREATE TABLE \"copia_" + t +
                                 "\" AS SELECT * FROM \"" + t + "\";");
        c.s.MesProceso = "13";
        c.s.ArchivoTrMes = Compania::tr(13);
        vorlan::recovery::Avance silencio;
        vorlan::recovery::RecuperacionSaldos otra(c.s, silencio);
        t0 = Reloj::now();
        const double cpuOtra0 = segundosCpu();
        const auto completa = otra.Ejecutar({true, false});
        const double relojOtra = segundos(t0);
        const double cpuOtra = segundosCpu() - cpuOtra0;
        procesoKb = std::max(procesoKb, memoriaKb("VmHWM:"));
        if (!completa.completo) {
            std::printf("La segunda recuperación completa falló: %s\n", completa.error.c_str());
            return 1;
        }
        const long long distintasPeriodo = Distintas(c.db(), saldos, kTablas, "copia_", true);

        // 5. The recovery of February alone beside many empty account rows that no line reaches (as
        // removals and outside tools leave them): n copies of auxiliary rows of Sa and of Ex under an
        // auxiliary "Z" + 9 digits, every amount 0, for each n of BENCH_RECOVERY_VACIAS (45,000 unless
        // told), BENCH_RECOVERY_RONDAS times (once unless told). A round recovers the file with the empty
        // rows in full (the full recovery of the same file), adds them again, recovers February alone and
        // then the whole year once more, whose rows February's must equal (both take the empty rows out).
        const auto agregarVacias = [&](int n) {
            for (const char* t : {"Sa2024", "Ex2024"}) {
                std::string columnas, valores;
                for (const auto& f : c.db().tableDef(t).fields) {
                    if (f.counter) continue;
                    const std::string nombre = vorlan::db::quoteName(f.name);
                    columnas += (columnas.empty() ? "" : ", ") + nombre;
                    if (vorlan::db::text::equalsNoCase(f.name, "Auxiliar")) valores += (valores.empty() ? "" : ", ") + std::string("?1");
                    else if (vorlan::db::text::equalsNoCase(f.name, "Busqueda"))
                        valores += (valores.empty() ? "" : ", ") + std::string("Cuenta || ?1");
                    else if (f.type == vorlan::db::FieldType::Currency) valores += (valores.empty() ? "" : ", ") + std::string("0");
                    else valores += (valores.empty() ? "" : ", ") + nombre;
                }
                std::vector<std::int64_t> modelos;
                {
                    auto st = c.db().prepare(std::string("SELECT rowid FROM \"") + t + "\" WHERE Tipo = '02' ORDER BY rowid");
                    while (st.step()) modelos.push_back(st.columnInt(0));
                }
                if (modelos.empty()) break;
                auto tx = c.db().transaction();
                auto& copiar = c.db().cached(std::string("INSERT INTO \"") + t + "\" (" + columnas + ") SELECT " + valores +
                                             " FROM \"" + t + "\" WHERE rowid = ?2");
                for (int i = 0; i < n; ++i) {
                    char auxiliar[16];
                    std::snprintf(auxiliar, sizeof auxiliar, "Z%09d", i);
                    copiar.bindAll({vorlan::db::Value(std::string(auxiliar)),
                                    vorlan::db::Value(modelos[static_cast<std::size_t>(i) % modelos.size()])});
                    copiar.run();
                    copiar.reset();
                }
                tx.commit();
            }
        };
        // The CPU seconds of a recovery of the session's period (of the whole year with `completa`).
        const auto recuperar = [&](const char* mes, bool todo, vorlan::recovery::Avance& avance) -> std::optional<double> {
            c.s.MesProceso = mes;
            c.s.ArchivoTrMes = Compania::tr(std::stoi(mes));
            vorlan::recovery::RecuperacionSaldos corrida(c.s, avance);
            const double desde = segundosCpu();
            const auto hecho = corrida.Ejecutar({todo, false});
            const double cpu = segundosCpu() - desde;
            if (!hecho.completo) {
                std::printf("La recuperación %s falló: %s\n", todo ? "completa" : "de febrero", hecho.error.c_str());
                return std::nullopt;
            }
            return cpu;
        };
        const auto vaciasPedidas = ListaPedida(std::getenv("BENCH_RECOVERY_VACIAS"), {45000});
        const auto rondasPedidas = ListaPedida(std::getenv("BENCH_RECOVERY_RONDAS"), {1});
        if (!vaciasPedidas || !rondasPedidas || rondasPedidas->size() != 1) {
            std::printf("BENCH_RECOVERY_VACIAS: filas separadas por comas; BENCH_RECOVERY_RONDAS: un número\n");
            return 2;
        }
        struct Vacias {
            int filas;
            std::vector<double> periodo, completaConVacias, completaDespues;
        };
        std::vector<Vacias> vacias;
        long long distintasVacias = 0;
        for (int ronda = 0; ronda < rondasPedidas->front(); ++ronda)
            for (std::size_t k = 0; k < vaciasPedidas->size(); ++k) {
                if (vacias.size() <= k) vacias.push_back({(*vaciasPedidas)[k], {}, {}, {}});
                Vacias& v = vacias[k];
                agregarVacias(v.filas);
                const auto conVacias = recuperar("13", true, silencio);
                agregarVacias(v.filas);
                Pasos pasosFebrero;
                const auto periodoSolo = recuperar("03", false, pasosFebrero);
                if (!conVacias || !periodoSolo) return 1;
                for (const char* t : saldos)
                    c.db().executeScript(std::string("DROP TABLE \"copia_") + t + "\"; CREATE TABLE \"copia_" + t +
                                         "\" AS SELECT * FROM \"" + t + "\";");
                const auto despues = recuperar("13", true, silencio);
                if (!despues) return 1;
                v.periodo.push_back(*periodoSolo);
                v.completaConVacias.push_back(*conVacias);
                v.completaDespues.push_back(*despues);
                distintasVacias += Distintas(c.db(), saldos, kTablas, "copia_", true);
            }

        std::printf("líneas: %lld posteadas, %lld leídas\n", posteadas, leidas);
        std::printf("re-posteo línea por línea: %.2f s\n", ingenuo);
        std::printf("recuperación completa:     %.2f s\n", recuperacion);
        std::printf("lectura simple (piso):     %.2f s\n", piso);
        std::printf("re-posteo / recuperación:  %.1f\n", ingenuo / recuperacion);
        std::printf("recuperación / piso:       %.1f (meta: 3 o menos)\n", recuperacion / piso);
        std::printf("segundos por millón de líneas: %.1f (meta: 10 o menos)\n", recuperacion * 1e6 / static_cast<double>(leidas));
        std::printf("CPU de la lectura simple:  %.2f s; recuperación / piso en CPU: %.2f\n", cpuPiso, cpuRecuperacion / cpuPiso);
        std::printf("CPU de la recuperación:    %.2f s (%.1f s por millón de líneas)\n", cpuRecuperacion,
                    cpuRecuperacion * 1e6 / static_cast<double>(leidas));
        std::printf("recuperación de julio sola (%lld líneas en julio, una corrida): %.2f s, CPU %.2f s; "
                    "la completa después: %.2f s, CPU %.2f s\n",
                    quedan ? static_cast<long long>(quedan->toInt()) : -1LL, relojPeriodo, cpuPeriodo, relojOtra, cpuOtra);
        for (auto& v : vacias)
            std::printf("recuperación de febrero sola junto a %d filas vacías en Sa y en Ex: CPU %s s; la completa del mismo "
                        "archivo: CPU %s s; la completa después: CPU %s s\n",
                        v.filas, Mediana(v.periodo).c_str(), Mediana(v.completaConVacias).c_str(),
                        Mediana(v.completaDespues).c_str());
        std::printf("memoria residente: %.0f MB al empezar, pico %.0f MB durante la recuperación; "
                    "pico del proceso entero %.0f MB\n",
                    static_cast<double>(rssAntes) / 1024.0, static_cast<double>(rssPico) / 1024.0,
                    static_cast<double>(procesoKb) / 1024.0);
        std::printf("saldos iguales a los guardados: %s (%lld filas distintas)\n", distintas == 0 ? "sí" : "no", distintas);
        std::printf("recuperación de julio igual a la completa: %s (%lld filas distintas)\n", distintasPeriodo == 0 ? "sí" : "no",
                    distintasPeriodo);
        std::printf("recuperación de febrero igual a la completa: %s (%lld filas distintas)\n",
                    distintasVacias == 0 ? "sí" : "no", distintasVacias);
        codigo = distintas == 0 && distintasPeriodo == 0 && distintasVacias == 0 ? 0 : 3;
    }
    return codigo;
}

// A message box the program shows is printed and ends the run with 1.
int main(int argc, char** argv) {
    return vorlan::bench::CorrerBench([&] { return Principal(argc, argv); });
}
