// Balance recovery benchmark. A year of journal lines (1,000,000 by default, or the count given
// as the first argument) in the posting mix over the twelve months, each line at its date's
// rate, is written into a fresh company database; then
// 1. the naive re-post: every line posted through SaldosdeCuentas, line by line (timed);
//    the balances it leaves are saved;
// 2. the full balance recovery of the year (timed);
// 3. the floor: one plain read of the columns the recovery needs, of all the year's lines (timed).
// It prints the three times, naive / recovery (aim: 10 or more), recovery / floor (aim: 10 or
// less), and whether every balance row equals the saved one.
#include <chrono>
#include <cstdio>
#include <random>

#include <unistd.h>

#include "compania.h"
#include "recovery/Recuperacion.h"

namespace {

using namespace vorlan::test::recovery;
using vorlan::plugins::LineaSaldos;
using Reloj = std::chrono::steady_clock;

double segundos(Reloj::time_point desde) { return std::chrono::duration<double>(Reloj::now() - desde).count(); }

struct Mezcla {
    std::vector<std::string> corrientes, gastos, centros, activos, ingresos, otras;
};

Mezcla plan(Compania& c) {
    Mezcla m;
    auto tx = c.db().transaction();
    for (int i = 0; i < 40; ++i) {
        m.corrientes.push_back("12" + std::to_string(10000 + i));
        c.cuenta(m.corrientes.back(), 1, 1, 0, "", "", 0, 1);
        m.corrientes.push_back("42" + std::to_string(10000 + i));
        c.cuenta(m.corrientes.back(), 1, 1, 0, "", "", 0, 3);
    }
    for (int i = 0; i < 120; ++i) {
        m.gastos.push_back("6" + std::to_string(310000 + i * 37 % 89999));
        c.cuenta(m.gastos.back(), 0, 0, 1, "", i % 2 ? "0102" : "", 0, 0);
    }
    for (int i = 0; i < 60; ++i) {
        m.centros.push_back("94" + std::to_string(10000 + i * 13));
        c.cuenta(m.centros.back());
    }
    for (int i = 0; i < 20; ++i) {
        m.activos.push_back("33" + std::to_string(10000 + i));
        c.cuenta(m.activos.back(), 0, 0, 0, "", "", 1, 0);
    }
    for (int i = 0; i < 30; ++i) {
        m.ingresos.push_back("70" + std::to_string(10000 + i));
        c.cuenta(m.ingresos.back(), 0, 0, 0, "010203", "", 0, 0);
    }
    for (int i = 0; i < 60; ++i) {
        m.otras.push_back((i % 2 ? "10" : "40") + std::to_string(10000 + i));
        c.cuenta(m.otras.back());
    }
    for (int i = 0; i < 100; ++i) {
        char cod[16];
        std::snprintf(cod, sizeof cod, "%05d", i + 1);
        c.db().execute("INSERT INTO " + c.t(tabla::Ac) + " (Codigo, Tipo, Numero, FDepreciacion_Inicial) VALUES (?1, '000002', '001', '2024-01-01')",
                       {Value(cod)});
    }
    tx.commit();
    return m;
}

// The lines of a month as the journal holds them: two-line vouchers, the mix of bench/posting.
std::vector<Linea> mes(const Mezcla& m, int periodo, int cuantas, std::mt19937& rnd, int& factura) {
    auto uno = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rnd); };
    auto de = [&](const std::vector<std::string>& v) { return v[static_cast<std::size_t>(uno(static_cast<int>(v.size())))]; };
    std::vector<Linea> out;
    out.reserve(static_cast<std::size_t>(cuantas));
    const int mesCalendario = periodo - 1;
    for (int v = 0; out.size() + 1 < static_cast<std::size_t>(cuantas) || out.size() < 2; ++v) {
        const int dia = 1 + uno(28);
        char fecha[16];
        std::snprintf(fecha, sizeof fecha, "%02d/%02d/2024", dia, mesCalendario);
        char numero[8];
        std::snprintf(numero, sizeof numero, "%06d", v + 1);
        const Currency importe = Currency::fromRaw(static_cast<std::int64_t>(1 + uno(2000000)) * 100);
        const std::string moneda = uno(10) < 3 ? "E" : "N";
        Linea a, b;
        for (Linea* l : {&a, &b}) {
            l->numero = numero;
            l->fecha = fecha;
            l->moneda = moneda;
            l->auxiliar = std::string(11, ' ');
        }
        a.orden = 1;
        b.orden = 2;
        a.debe = importe;
        b.haber = importe;
        const int k = uno(100);
        if (k < 40) {   // an invoice on a current account, against cash or tax
            a.cuenta = de(m.corrientes);
            a.auxiliar = "C" + std::to_string(1000 + uno(500));
            a.tipoDoc = "01";
            a.serie = "F00" + std::to_string(1 + uno(3));
            a.numeroDoc = std::to_string(++factura);
            b.cuenta = de(m.otras);
        } else if (k < 60) {   // an expense with its cost centre
            a.cuenta = de(m.gastos);
            a.centro = de(m.centros);
            b.cuenta = de(m.otras);
        } else if (k < 64) {   // an asset
            a.cuenta = de(m.activos);
            char cod[16];
            std::snprintf(cod, sizeof cod, "%05d", 1 + uno(100));
            a.activo = cod;
            a.tipoActivo = "000002";
            a.numeroActivo = "001";
            b.cuenta = de(m.otras);
        } else if (k < 70) {   // a budgeted income
            a.cuenta = de(m.otras);
            b.cuenta = de(m.ingresos);
        } else {
            a.cuenta = de(m.otras);
            b.cuenta = de(m.otras);
        }
        out.push_back(a);
        out.push_back(b);
    }
    return out;
}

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

class Silencio : public vorlan::recovery::Avance {};

} // namespace

int main(int argc, char** argv) {
    const int total = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const auto carpeta = std::filesystem::temp_directory_path() / ("vorlan-bench-recovery-" + std::to_string(::getpid()));
    std::filesystem::create_directories(carpeta);
    int codigo = 0;
    {
        Compania c("13", carpeta);
        const Mezcla m = plan(c);
        std::mt19937 rnd(20240601);
        int factura = 0;
        std::vector<std::vector<LineaSaldos>> porMes;
        std::printf("Escribiendo %d líneas en 12 meses...\n", total);
        for (int p = 2; p <= 13; ++p) {
            auto lineas = mes(m, p, total / 12, rnd, factura);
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

        // 2. The full recovery.
        Silencio silencio;
        vorlan::recovery::RecuperacionSaldos r(c.s, silencio);
        t0 = Reloj::now();
        const auto resultado = r.Ejecutar({true, false});
        const double recuperacion = segundos(t0);
        if (!resultado.completo) {
            std::printf("La recuperación falló: %s\n", resultado.error.c_str());
            return 1;
        }

        // 3. The floor: one plain read of what the recovery reads.
        t0 = Reloj::now();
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

        // Every balance row against the saved one, both ways.
        long long distintas = 0;
        for (const char* t : saldos) {
            for (auto [a, b] : {std::pair{std::string(t), std::string("copia_") + t}, std::pair{std::string("copia_") + t, std::string(t)}}) {
                auto n = c.db().scalar("SELECT COUNT(*) FROM (SELECT * FROM \"" + a + "\" EXCEPT SELECT * FROM \"" + b + "\")");
                distintas += n ? n->toInt() : 0;
            }
        }
        std::printf("líneas: %lld posteadas, %lld leídas\n", posteadas, leidas);
        std::printf("re-posteo línea por línea: %.2f s\n", ingenuo);
        std::printf("recuperación completa:     %.2f s\n", recuperacion);
        std::printf("lectura simple (piso):     %.2f s\n", piso);
        std::printf("re-posteo / recuperación:  %.1f (meta: 10 o más)\n", ingenuo / recuperacion);
        std::printf("recuperación / piso:       %.1f (meta: 10 o menos)\n", recuperacion / piso);
        std::printf("saldos iguales a los guardados: %s (%lld filas distintas)\n", distintas == 0 ? "sí" : "no", distintas);
        codigo = distintas == 0 ? 0 : 2;
    }
    std::error_code ec;
    std::filesystem::remove_all(carpeta, ec);
    return codigo;
}
