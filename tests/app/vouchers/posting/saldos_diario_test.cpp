// The account balances against the journal itself: whatever the line commands, voucher removals
// and recoveries did, every account's row holds the sum of the journal's lines on it, in national
// and in foreign currency, on each side. Split lines whose shares round to 0.00 in the line's own
// currency (cents of a foreign line, a national line at a rate below 1) are the hard case.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <csignal>
#include <map>
#include <random>
#include <thread>
#include <tuple>

#include "asientos/Numeracion.h"
#include "asientos/Transaccion.h"
#include "common/ControlErrores.h"
#include "fixture.h"
#include "recovery/Recuperacion.h"
#include "vouchers/AsientosDatos.h"

using namespace vorlan;
using namespace vorlan::test;
using vorlan::db::Currency;
using vorlan::db::Value;

namespace {

// {account, currency 0 MN / 1 ME, side 0 debit / 1 credit} -> amount.
using Sumas = std::map<std::tuple<std::string, int, int>, Currency>;

void quitarCeros(Sumas& s) { std::erase_if(s, [](const auto& e) { return e.second.isZero(); }); }

struct Silencio : recovery::Avance {};

class SaldosDiario : public Posting {
protected:
    void SetUp() override {
        Posting::SetUp();
        if (HasFatalFailure()) return;
        // A split in thirds with a credit counter line: cents of a line leave shares of 0.00.
        for (const char* c : {"6711", "9711", "9712", "9713", "7912"}) cuenta({c});
        destino("6711", "9711", 33.33, 0);
        destino("6711", "9712", 33.33, 0);
        destino("6711", "9713", 33.34, 0);
        destino("6711", "7912", 0, 100);
    }

    // The journal's own sums by account: every line's DebeMN/HaberMN and DebeME/HaberME.
    Sumas diario() {
        Sumas r;
        for (const auto& l : lineas()) {
            const std::string c = db::text::trim(l.Cuenta);
            r[{c, 0, 0}] += l.DebeMN;
            r[{c, 0, 1}] += l.HaberMN;
            r[{c, 1, 0}] += l.DebeME;
            r[{c, 1, 1}] += l.HaberME;
        }
        quitarCeros(r);
        return r;
    }
    // The account rows (no auxiliary, no cost centre) of the four-character accounts, period 03.
    Sumas balances() {
        Sumas r;
        for (int moneda = 0; moneda < 2; ++moneda) {
            auto st = s.BaseEmpresa.prepare(std::string("SELECT Cuenta, Febrero_Debe, Febrero_Haber FROM ") +
                                            (moneda == 0 ? "Sa2024" : "Ex2024") +
                                            " WHERE trim(Auxiliar) = '' AND trim(Centro_de_Costo) = '' AND Longitud = 4");
            while (st.step()) {
                const std::string c = db::text::trim(st.columnText(0));
                for (int lado = 0; lado < 2; ++lado)
                    if (!st.isNull(1 + lado)) r[{c, moneda, lado}] += st.column(1 + lado).toCurrency();
            }
        }
        quitarCeros(r);
        return r;
    }
    void eliminarVoucher(const std::string& clave) {
        vouchers::EliminarVouchers(s, motor, {clave}, [&](const std::string& k, plugins::UDSaldosCTB& m) {
            asientos::ActualizarSaldosVoucher(s.BaseEmpresa, s.ArchivoTrMes, k, m);
        });
    }
    void recuperar() {
        Silencio silencio;
        recovery::RecuperacionSaldos r(s, silencio);
        const auto res = r.Ejecutar({false, false});
        ASSERT_TRUE(res.completo) << res.error;
    }
};

} // namespace

// The smallest case: a foreign cent on the split account, debit and credit, posted, recovered
// and taken back.
TEST_F(SaldosDiario, ACentOfAForeignLineReachesEveryShareAndLeavesWithIt) {
    for (const char* lado : {"debe", "haber"}) {
        SCOPED_TRACE(lado);
        const bool debe = std::string(lado) == "debe";
        auto e = linea("6711", debe ? "0.01" : "0", debe ? "0" : "0.01", "E", 3.712);
        ASSERT_TRUE(vouchers::ComandoNuevaLinea(*p, e)) << msgs.texts().back();
        auto c = linea("1041", debe ? "0" : "0.04", debe ? "0.04" : "0");
        ASSERT_TRUE(vouchers::ComandoNuevaLinea(*p, c)) << msgs.texts().back();
        // 0.04 in MN split 0.01 / 0.01 / 0.02; in ME 0.00 / 0.00 / 0.01.
        const auto b = balances();
        const int l = debe ? 0 : 1;
        EXPECT_EQ(b.count({"9711", 0, l}) ? b.at({"9711", 0, l}) : Currency(), pesos("0.01"));
        EXPECT_EQ(b.count({"9712", 0, l}) ? b.at({"9712", 0, l}) : Currency(), pesos("0.01"));
        EXPECT_EQ(b.count({"9713", 0, l}) ? b.at({"9713", 0, l}) : Currency(), pesos("0.02"));
        EXPECT_EQ(b.count({"9713", 1, l}) ? b.at({"9713", 1, l}) : Currency(), pesos("0.01"));
        EXPECT_EQ(b, diario());
        ASSERT_NO_FATAL_FAILURE(recuperar());
        EXPECT_EQ(balances(), diario());
        eliminarVoucher("011000001");
        EXPECT_TRUE(lineas().empty());
        EXPECT_TRUE(balances().empty());
    }
}

// Random vouchers on split and plain accounts, small and large amounts, both currencies, rates
// below and above 1 and none: after every step the balances equal the journal's sums; a recovery
// at the end changes nothing.
TEST_F(SaldosDiario, RandomVouchersRemovalsAndRecoveriesKeepTheBalancesEqualToTheJournal) {
    std::mt19937 azar(20241218);
    const std::vector<std::string> cuentasAzar = {"6711", "6711", "6611", "1211", "1041", "7011", "6011", "6311"};
    const std::vector<std::string> vouchers = {"000001", "000002", "000003"};
    auto elegir = [&](std::size_t n) { return static_cast<std::size_t>(azar() % n); };
    auto monto = [&] {
        // Often a few cents, sometimes a large amount.
        const std::int64_t centavos = azar() % 3 == 0 ? static_cast<std::int64_t>(azar() % 5000000) + 1
                                                      : static_cast<std::int64_t>(azar() % 5) + 1;
        return Currency::fromRaw(centavos * 100);
    };
    auto entrada = [&] {
        const char* moneda = azar() % 2 == 0 ? "E" : "N";
        const double tasas[] = {3.712, 0.5, 0.37, 1.0};
        double cambio = tasas[elegir(4)];
        if (moneda[0] == 'N' && azar() % 6 == 0) cambio = 0;
        auto e = linea(cuentasAzar[elegir(cuentasAzar.size())], "0", "0", moneda, cambio);
        (azar() % 2 == 0 ? e.Debe : e.Haber) = monto();
        return e;
    };
    for (int paso = 0; paso < 80; ++paso) {
        SCOPED_TRACE(paso);
        const std::string numero = vouchers[elegir(vouchers.size())];
        p->cabecera = {"011", numero, *db::Date::make(2024, 2, 10), {}};
        const auto existentes = lineas(" WHERE TipoNumero = ? AND Chain = 0 ORDER BY Registro", {Value("011" + numero)});
        const int accion = existentes.empty() ? 0 : static_cast<int>(elegir(10));
        if (accion <= 4) {
            auto e = entrada();
            ASSERT_TRUE(vouchers::ComandoNuevaLinea(*p, e)) << msgs.texts().back();
        } else if (accion <= 6) {
            const auto& l = existentes[elegir(existentes.size())];
            auto e = vouchers::EntradaDesde(l);
            const auto n = entrada();
            e.Cuenta = n.Cuenta;
            e.Debe = n.Debe;
            e.Haber = n.Haber;
            e.Moneda = n.Moneda;
            e.Cambio = n.Cambio;
            ASSERT_TRUE(vouchers::ComandoModificarLinea(*p, l.Registro, e)) << msgs.texts().back();
        } else if (accion <= 8) {
            ASSERT_TRUE(vouchers::ComandoEliminarLinea(*p, existentes[elegir(existentes.size())].Registro))
                << msgs.texts().back();
        } else {
            eliminarVoucher("011" + numero);
        }
        ASSERT_EQ(balances(), diario());
        if (paso % 20 == 19) {
            ASSERT_NO_FATAL_FAILURE(recuperar());
            ASSERT_EQ(balances(), diario());
        }
    }
}

// Several workstations (processes) post into one company at once: purchase vouchers of two types
// that share one number sequence, and bank vouchers, each a new voucher whose number is proposed
// before its first line and confirmed under the write lock. Nothing is lost or refused, no two
// vouchers share a number of one sequence, and the balances equal the journal.
TEST_F(SaldosDiario, SeveralStationsPostingAtOnceLoseNothingAndShareNoNumber) {
    constexpr int kEstaciones = 6;
    constexpr int kVouchers = 10;
    const std::filesystem::path archivo = s.BaseEmpresa.path();
    std::vector<pid_t> hijos;
    for (int estacion = 0; estacion < kEstaciones; ++estacion) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid > 0) {
            hijos.push_back(pid);
            continue;
        }
        // The station: its own connection (the parent's is left untouched, never closed here),
        // the program's lock patience, and every box counted as a failure.
        int fallas = 0;
        try {
            new db::Database(std::move(s.BaseEmpresa));
            db::Database::Options o;
            o.password = s.ClaveBase;
            // A short engine wait: the conflicts of a long contention come within the test's time.
            o.busyTimeoutMs = 20;
            app::ReintentoPorBloqueo::paciencia(std::chrono::milliseconds(8000));
            app::ReintentoPorBloqueo apertura;
            s.BaseEmpresa = apertura.ejecutar([&] { return db::Database::open(archivo, o); });
            for (int v = 0; v < kVouchers; ++v) {
                const std::string tipo = v % 3 == 2 ? "011" : (estacion + v) % 2 == 0 ? "600" : "601";
                // The number proposed as the window proposes it (a read, retried as the window's are).
                app::ReintentoPorBloqueo regla;
                const std::string numero =
                    regla.ejecutar([&] { return asientos::SiguienteNumero(s.BaseEmpresa, s.ArchivoTrMes, tipo); });
                p->cabecera = {tipo, numero, *db::Date::make(2024, 2, 10), {}};
                grilla.filas.clear();
                auto d = linea("7011", "10.00", "0");
                auto h = linea("1041", "0", "10.00");
                d.Detalle = h.Detalle = "Estacion " + std::to_string(estacion);
                if (!vouchers::ComandoNuevaLinea(*p, d) || !vouchers::ComandoNuevaLinea(*p, h)) ++fallas;
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "station %d: %s\n", estacion, e.what());
            fallas += 1000;
        }
        for (const auto& b : msgs.boxes()) std::fprintf(stderr, "station %d: %s\n", estacion, b.text.c_str());
        fallas += static_cast<int>(msgs.boxes().size());
        ::_exit(std::min(fallas, 255));
    }
    // Bounded: the stations end within the minute, or are stopped.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (pid_t h : hijos) {
        int estado = 0;
        pid_t r = 0;
        while ((r = ::waitpid(h, &estado, WNOHANG)) == 0 && std::chrono::steady_clock::now() < limite)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (r == 0) {
            ::kill(h, SIGKILL);
            ::waitpid(h, &estado, 0);
            ADD_FAILURE() << "a station did not end in time";
            continue;
        }
        EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << "station failures: " << WEXITSTATUS(estado);
    }

    // Every voucher whole, under a number of its own in its sequence.
    EXPECT_EQ(s.BaseEmpresa.scalar("SELECT COUNT(*) FROM Tr032024")->toInt(), 2 * kEstaciones * kVouchers);
    EXPECT_EQ(s.BaseEmpresa.scalar("SELECT COUNT(*) FROM (SELECT TipoNumero FROM Tr032024 GROUP BY TipoNumero "
                                   "HAVING COUNT(*) <> 2 OR COUNT(DISTINCT Detalle) <> 1)")->toInt(), 0);
    EXPECT_EQ(s.BaseEmpresa.scalar("SELECT COUNT(*) FROM (SELECT Numero FROM Tr032024 WHERE Tipo LIKE '6%' "
                                   "GROUP BY Numero HAVING COUNT(DISTINCT TipoNumero) > 1)")->toInt(), 0);
    EXPECT_EQ(balances(), diario());
}
