// The line move and the renumbering of a customer's vouchers in a year where that customer has
// many lines: a year of two-line vouchers of one customer (invoices, 30 % foreign, and their
// payments one to three periods later), then in December a voucher of 300 lines (150 invoices of
// the earlier months paid, each beside its bank line) and one of two lines. Timed: a press of the
// up or down key (two lines swapping their order) on each voucher, and the renumbering of the
// 300-line voucher, to another number and back; the milliseconds of each, the median of nine.
// Checked: every balance row afterwards against a full recovery (exit code 3 when one differs).
//
//   bench_orden [lines of the customer in the year ...]   (default: 20000 200000)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "anio.h"
#include "fixtures/recuperacion_completa.h"
#include "medicion.h"
#include "mensajes.h"
#include "vouchers/AsientosDatos.h"
#include "vouchertypes/CambiosCodigo.h"

namespace {

using vorlan::bench::Reloj;
using vorlan::bench::segundos;
using vorlan::test::recovery::Compania;
using vorlan::test::recovery::Linea;

constexpr const char* kAuxiliar = "C0000001";

std::string dos(int k) { return std::string(k < 10 ? "0" : "") + std::to_string(k); }
std::string seis(int k) {
    std::string t = std::to_string(k);
    return std::string(t.size() < 6 ? 6 - t.size() : 0, '0') + t;
}

struct Factura {
    int periodo;
    std::string numero, moneda;
};

// A two-line pair of the customer's account and the bank, on document `f`.
void par(std::vector<Linea>& lineas, const std::string& tipo, const std::string& numero, const std::string& cuenta,
         const std::string& banco, const std::string& fecha, const Factura& f, bool cobro, vorlan::db::Currency importe) {
    Linea a, b;
    for (Linea* l : {&a, &b}) {
        l->tipo = tipo;
        l->numero = numero;
        l->fecha = fecha;
        l->moneda = f.moneda;
        l->auxiliar = std::string(11, ' ');
    }
    a.cuenta = cuenta;
    a.auxiliar = kAuxiliar;
    a.tipoDoc = "01";
    a.serie = "F001";
    a.numeroDoc = f.numero;
    b.cuenta = banco;
    (cobro ? a.haber : a.debe) = importe;
    (cobro ? b.debe : b.haber) = importe;
    const int orden = static_cast<int>(lineas.size()) + 1;
    a.orden = cobro ? orden + 1 : orden;
    b.orden = cobro ? orden : orden + 1;
    lineas.push_back(a);
    lineas.push_back(b);
}

std::vector<std::int32_t> registros(vorlan::db::Database& db, const std::string& tr, const std::string& clave) {
    std::vector<std::int32_t> r;
    auto st = db.prepare("SELECT Registro FROM " + vorlan::db::quoteName(tr) + " WHERE TipoNumero = ?1 ORDER BY ORDEN, Registro");
    st.bind(1, vorlan::db::Value(clave));
    while (st.step()) r.push_back(static_cast<std::int32_t>(st.columnInt(0)));
    return r;
}

double medianaMs(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2] * 1000.0;
}

int Correr(int lineasCliente) {
    Compania c("13");
    const vorlan::bench::Mezcla m = vorlan::bench::plan(c);
    const std::string cuenta = m.corrientes.front(), banco = m.otras.front();
    std::mt19937 rnd(20240612);
    auto uno = [&](int n) { return static_cast<int>(rnd() % static_cast<unsigned>(n)); };
    auto importe = [&] { return vorlan::db::Currency::fromRaw(static_cast<std::int64_t>(1 + uno(2000000)) * 100); };
    std::printf("cliente de %d líneas en el año: escribiendo y posteando...\n", lineasCliente);
    std::fflush(stdout);
    std::vector<Factura> facturas;
    int numero = 0;
    const int paresMes = std::max(1, lineasCliente / 12 / 2);
    for (int p = 2; p <= 13; ++p) {
        std::vector<Linea> delMes;
        const std::string fecha = "15/" + dos(p - 1) + "/2024";
        for (int k = 0; k < paresMes; ++k) {
            // Invoices and payments of invoices one to three periods old, about half and half.
            std::vector<Linea> voucher;
            const bool cobro = uno(2) == 0 && !facturas.empty();
            const Factura f = cobro ? facturas[static_cast<std::size_t>(uno(static_cast<int>(facturas.size())))]
                                    : Factura{p, std::to_string(++numero), uno(10) < 3 ? "E" : "N"};
            if (!cobro) facturas.push_back(f);
            par(voucher, "050", seis(k + 1), cuenta, banco, fecha, f, cobro, importe());
            delMes.insert(delMes.end(), voucher.begin(), voucher.end());
        }
        if (p == 13) {
            // The 300-line voucher: 150 invoices of the earlier periods paid, and the two-line one.
            std::vector<Linea> grande;
            for (int k = 0; k < 150; ++k)
                par(grande, "051", "000001", cuenta, banco, fecha, facturas[static_cast<std::size_t>(uno(static_cast<int>(facturas.size())))],
                    true, importe());
            std::vector<Linea> chico;
            par(chico, "052", "000001", cuenta, banco, fecha, facturas.front(), true, importe());
            delMes.insert(delMes.end(), grande.begin(), grande.end());
            delMes.insert(delMes.end(), chico.begin(), chico.end());
        }
        vorlan::plugins::UDSaldosCTB motor;
        c.configurar(motor, dos(p));
        auto tx = c.db().transaction();
        for (const auto& l : delMes) vorlan::test::recovery::escribir(c, p, l, &motor);
        tx.commit();
    }
    const auto archivo = c.db().path();
    c.db().close();
    c.s.BaseEmpresa = vorlan::db::Database::open(archivo);
    c.s.MesProceso = "13";
    vorlan::shell::InitTableNames(c.s);

    // The voucher types the renumbering asks for.
    c.copiar("xCtbVou", c.s.ArchivosEmpresa[vorlan::shell::tabla::Vo]);
    for (const char* tipo : {"050", "051", "052"})
        c.db().execute("INSERT INTO " + vorlan::db::quoteName(c.s.ArchivosEmpresa[vorlan::shell::tabla::Vo]) +
                           " (Codigo, Nombre) VALUES (?1, 'Cobranzas')",
                       {vorlan::db::Value(tipo)});
    const std::string tr = c.s.ArchivoTrMes;
    constexpr int kVeces = 9;
    // A press: two lines next to each other swap their order (down, then up, then down...).
    auto pulsaciones = [&](const std::string& clave, std::size_t desde) {
        std::vector<double> t;
        for (int i = 0; i < kVeces; ++i) {
            const auto r = registros(c.db(), tr, clave);
            const auto a = r[desde], b = r[desde + 1];
            const auto t0 = Reloj::now();
            vorlan::vouchers::GrabarOrden(c.s, {{a, static_cast<std::int32_t>(desde + 2)}, {b, static_cast<std::int32_t>(desde + 1)}});
            t.push_back(segundos(t0));
        }
        return medianaMs(t);
    };
    const double grande = pulsaciones("051000001", 100), chico = pulsaciones("052000001", 0);
    std::vector<double> renumeradas;
    {
        auto motor = vorlan::vouchers::CrearSaldos(c.s);
        const auto tablas = vorlan::shell::nombresTablas("2024", "13");
        for (int i = 0; i < kVeces; ++i) {
            const bool ida = i % 2 == 0;
            const auto t0 = Reloj::now();
            const auto r = vorlan::vouchertypes::RenumerarVoucher(c.db(), tablas, "2024", "13", "051", ida ? "000001" : "000901",
                                                                  "051", ida ? "000901" : "000001", *motor);
            renumeradas.push_back(segundos(t0));
            if (r.estado != vorlan::vouchertypes::ResultadoRenumerar::Renumerado) {
                std::printf("la renumeración no se hizo: %s\n", r.mensaje.c_str());
                return 3;
            }
        }
    }
    std::printf("cliente de %d líneas: ▲/▼ en el voucher de 300 líneas %.3f ms, en el de 2 líneas %.3f ms; "
                "renumeración del de 300 líneas %.3f ms (medianas de %d)\n",
                lineasCliente, grande, chico, medianaMs(renumeradas), kVeces);
    std::fflush(stdout);
    const std::string cambios = vorlan::test::CambiosDeUnaRecuperacionCompleta(c.s);
    if (!cambios.empty()) {
        std::printf("las filas de saldos difieren de las de una recuperación completa:\n%.4000s\n", cambios.c_str());
        return 3;
    }
    std::printf("filas de saldos: las de una recuperación completa\n");
    return 0;
}

int Principal(int argc, char** argv) {
    std::vector<int> tamanos;
    for (int i = 1; i < argc; ++i) {
        const auto n = vorlan::bench::LineasPedidas(argv[i], 20000, 24);
        if (!n) return 2;
        tamanos.push_back(*n);
    }
    if (tamanos.empty()) tamanos = {20000, 200000};
    for (int n : tamanos)
        if (const int r = Correr(n); r != 0) return r;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return vorlan::bench::CorrerBench([&] { return Principal(argc, argv); });
}
