#pragma once
// The year of bench_orden and bench_reindexado: one customer's two-line vouchers (invoices, 30 %
// foreign, and payments of earlier invoices, about half and half) in periods 02 to 13, and in
// December a voucher of 300 lines (150 invoices of the earlier months paid, each beside its bank
// line) and one of two; and the journal's account index as the previous release's schema made it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "anio.h"
#include "compania.h"
#include "fixtures/recuperacion_completa.h"

namespace vorlan::bench::orden {

inline constexpr const char* kAuxiliar = "C0000001";

inline std::string dos(int k) { return std::string(k < 10 ? "0" : "") + std::to_string(k); }
inline std::string seis(int k) {
    std::string t = std::to_string(k);
    return std::string(t.size() < 6 ? 6 - t.size() : 0, '0') + t;
}

struct Factura {
    int periodo;
    std::string numero, moneda;
};

// A two-line pair of the customer's account and the bank, on document `f`.
inline void par(std::vector<test::recovery::Linea>& lineas, const std::string& tipo, const std::string& numero,
                const std::string& cuenta, const std::string& banco, const std::string& fecha, const Factura& f,
                bool cobro, db::Currency importe) {
    test::recovery::Linea a, b;
    for (test::recovery::Linea* l : {&a, &b}) {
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

// Writes and posts the year into `c` (a company of period 13), the customer with about
// `lineasCliente` lines in it; then opens the file again, in period 13.
inline void EscribirAnio(test::recovery::Compania& c, int lineasCliente) {
    const Mezcla m = plan(c);
    const std::string cuenta = m.corrientes.front(), banco = m.otras.front();
    std::mt19937 rnd(20240612);
    auto uno = [&](int n) { return static_cast<int>(rnd() % static_cast<unsigned>(n)); };
    auto importe = [&] { return db::Currency::fromRaw(static_cast<std::int64_t>(1 + uno(2000000)) * 100); };
    std::vector<Factura> facturas;
    int numero = 0;
    const int paresMes = std::max(1, lineasCliente / 12 / 2);
    for (int p = 2; p <= 13; ++p) {
        std::vector<test::recovery::Linea> delMes;
        const std::string fecha = "15/" + dos(p - 1) + "/2024";
        for (int k = 0; k < paresMes; ++k) {
            std::vector<test::recovery::Linea> voucher;
            const bool cobro = uno(2) == 0 && !facturas.empty();
            const Factura f = cobro ? facturas[static_cast<std::size_t>(uno(static_cast<int>(facturas.size())))]
                                    : Factura{p, std::to_string(++numero), uno(10) < 3 ? "E" : "N"};
            if (!cobro) facturas.push_back(f);
            par(voucher, "050", seis(k + 1), cuenta, banco, fecha, f, cobro, importe());
            delMes.insert(delMes.end(), voucher.begin(), voucher.end());
        }
        if (p == 13) {
            std::vector<test::recovery::Linea> grande;
            for (int k = 0; k < 150; ++k)
                par(grande, "051", "000001", cuenta, banco, fecha,
                    facturas[static_cast<std::size_t>(uno(static_cast<int>(facturas.size())))], true, importe());
            std::vector<test::recovery::Linea> chico;
            par(chico, "052", "000001", cuenta, banco, fecha, facturas.front(), true, importe());
            delMes.insert(delMes.end(), grande.begin(), grande.end());
            delMes.insert(delMes.end(), chico.begin(), chico.end());
        }
        plugins::UDSaldosCTB motor;
        c.configurar(motor, dos(p));
        auto tx = c.db().transaction();
        for (const auto& l : delMes) test::recovery::escribir(c, p, l, &motor);
        tx.commit();
    }
    const auto archivo = c.db().path();
    c.db().close();
    c.s.BaseEmpresa = db::Database::open(archivo);
    c.s.MesProceso = "13";
    shell::InitTableNames(c.s);
}

// Every journal of the year with the account index of the previous release, on the account and
// the auxiliary alone, as its schema made it.
inline void IndiceAnterior(db::Database& base, const std::string& ano) {
    const db::IndexDef anterior{"CuentaAuxiliar", {{"Cuenta", false}, {"Auxiliar", false}}, false, false};
    auto tx = base.transaction();
    for (int k = 1; k <= 14; ++k) {
        const std::string tr = "Tr" + dos(k) + ano;
        if (!base.hasTable(tr)) continue;
        base.dropIndex(tr, anterior);
        base.createIndex(tr, anterior);
    }
    tx.commit();
}

// The index the variable `variable` asks for: "anterior", the previous release's; "actual",
// today's; unset or empty, `porDefecto`. False for another value (printed).
inline bool IndicePedido(const char* variable, bool porDefecto, bool& anterior) {
    const char* v = std::getenv(variable);
    const std::string t = v ? v : "";
    anterior = t.empty() ? porDefecto : t == "anterior";
    if (t.empty() || t == "actual" || t == "anterior") return true;
    std::printf("%s: \"%s\" no es \"anterior\" ni \"actual\"\n", variable, t.c_str());
    return false;
}

// The customer's sizes asked on the command line (24 lines or more each), or `porDefecto`; none
// when one is not a size (printed).
inline std::optional<std::vector<int>> TamanosPedidos(int argc, char** argv, const std::vector<int>& porDefecto) {
    std::vector<int> r;
    for (int i = 1; i < argc; ++i) {
        const auto n = LineasPedidas(argv[i], porDefecto.front(), 24);
        if (!n) return std::nullopt;
        r.push_back(*n);
    }
    return r.empty() ? porDefecto : r;
}

} // namespace vorlan::bench::orden
