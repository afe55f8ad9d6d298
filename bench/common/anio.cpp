/*
 * Fills a company with a synthetic year of accounting data for benchmarks. The chart of accounts
 * and the assets go in first, and the lists of codes kept from that step are what the month
 * generator draws from, so its lines name accounts and assets that exist. The year is then written
 * and posted month by month, periods 2 to 13 standing for January to December 2024. A separate
 * reader turns a text into the number of lines to produce, within limits.
 */
#include "anio.h"

#include <cstdio>

#include "db/numero.h"

namespace vorlan::bench {

using db::Currency;
using db::Value;
namespace tabla = shell::tabla;

namespace {

// An account code: a prefix and a number.
std::string codigo(const char* prefijo, int numero) {
    std::string c = prefijo;
    c += std::to_string(numero);
    return c;
}

} // namespace

// Each list must end up with at least one code, because the generator of months picks from them by
// index and cannot draw from an empty one.
Mezcla plan(Compania& c) {
    Mezcla m;
    auto tx = c.db().transaction();
    for (int i = 0; i < 40; ++i) {
        m.corrientes.push_back(codigo("12", 10000 + i));
        c.cuenta(m.corrientes.back(), 1, 1, 0, "", "", 0, 1);
        m.corrientes.push_back(codigo("42", 10000 + i));
        c.cuenta(m.corrientes.back(), 1, 1, 0, "", "", 0, 3);
    }
    for (int i = 0; i < 120; ++i) {
        // The step of 37 spreads the codes without repeating any: i = 119 gives 4403, well below
        // the modulus, so they run from 6310000 to 6314403.
        m.gastos.push_back(codigo("6", 310000 + i * 37 % 89999));
        c.cuenta(m.gastos.back(), 0, 0, 1, "", i % 2 ? "0102" : "", 0, 0);
    }
    for (int i = 0; i < 60; ++i) {
        m.centros.push_back(codigo("94", 10000 + i * 13));
        c.cuenta(m.centros.back());
    }
    for (int i = 0; i < 20; ++i) {
        m.activos.push_back(codigo("33", 10000 + i));
        c.cuenta(m.activos.back(), 0, 0, 0, "", "", 1, 0);
    }
    for (int i = 0; i < 30; ++i) {
        m.ingresos.push_back(codigo("70", 10000 + i));
        c.cuenta(m.ingresos.back(), 0, 0, 0, "010203", "", 0, 0);
    }
    for (int i = 0; i < 60; ++i) {
        m.otras.push_back(codigo(i % 2 ? "10" : "40", 10000 + i));
        c.cuenta(m.otras.back());
    }
    // Codes 00001 to 00100, with the same type and number that the asset lines of a month carry;
    // change them in both places or those lines will point at no asset.
    for (int i = 0; i < 100; ++i) {
        char cod[16];
        std::snprintf(cod, sizeof cod, "%05d", i + 1);
        // Each with its date of acquisition, as the asset window asks for one.
        c.db().execute("INSERT INTO " + c.t(tabla::Ac) + " (Codigo, Tipo, Numero, Nombre, Fecha_de_Adquisicion, "
                       "FDepreciacion_Inicial) VALUES (?1, '000002', '001', ?2, '2024-01-01', '2024-01-01')",
                       {Value(cod), Value(std::string("Activo ") + cod)});
    }
    // Every account has its name, as a chart a company keeps.
    c.db().execute("UPDATE " + c.t(tabla::Pl) + " SET Nombre = 'Cuenta ' || trim(Cuenta) WHERE coalesce(trim(Nombre), '') = ''");
    tx.commit();
    return m;
}

// The lines of a month as the journal holds them: two-line vouchers, the mix of bench/posting.
std::vector<Linea> mes(const Mezcla& m, int periodo, int cuantas, std::mt19937& rnd, int& factura) {
    // The draws come from one shared generator, so adding, removing or reordering a call changes
    // everything generated after it, even with the same seed.
    auto uno = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rnd); };
    auto de = [&](const std::vector<std::string>& v) { return v[static_cast<std::size_t>(uno(static_cast<int>(v.size())))]; };
    std::vector<Linea> out;
    out.reserve(static_cast<std::size_t>(cuantas));
    const int mesCalendario = periodo - 1;
    // Lines come in pairs, so an odd count is rounded down (5 gives 4), and even 0 or 1 gives one
    // voucher of two lines.
    for (int v = 0; out.size() + 1 < static_cast<std::size_t>(cuantas) || out.size() < 2; ++v) {
        // Stopping at day 28 keeps the date valid in every month, February included.
        const int dia = 1 + uno(28);
        char fecha[32];
        std::snprintf(fecha, sizeof fecha, "%02d/%02d/2024", dia, mesCalendario);
        char numero[16];
        // Voucher numbers restart at 000001 on each call, while the invoice counter belongs to the
        // caller and carries on from one call to the next.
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
        // The same amount on the debit of one line and the credit of the other keeps each voucher
        // balanced.
        a.debe = importe;
        b.haber = importe;
        const int k = uno(100);
        if (k < 40) {   // an invoice on a current account, against cash or tax
            a.cuenta = de(m.corrientes);
            a.auxiliar = codigo("C", 1000 + uno(500));
            a.tipoDoc = "01";
            a.serie = codigo("F00", 1 + uno(3));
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

std::optional<int> LineasPedidas(const char* texto, int porDefecto, int minimo) {
    // The default is returned as it is, without being held against the minimum.
    if (!texto) return porDefecto;
    const db::NumeroTecleado n = db::LeerNumero(texto, 0);
    if (!n.valido() || n.vacio) {
        std::fprintf(stderr, "%s\n",
                     n.vacio ? "Falta el número de líneas." : db::MensajeNumero("líneas", texto, n).c_str());
        return std::nullopt;
    }
    // The range is checked before the cast, so the value is known to fit an int.
    if (n.escalado < minimo || n.escalado > 100000000) {
        std::fprintf(stderr, "El número de líneas debe estar entre %d y 100000000.\n", minimo);
        return std::nullopt;
    }
    return static_cast<int>(n.escalado);
}

std::vector<Linea> AnioPosteado(Compania& c, const Mezcla& m, int lineas) {
    Anio anio(m, lineas, kSemillaAnio);
    std::printf("Escribiendo y posteando %d líneas en 12 meses...\n", lineas);
    std::vector<Linea> diciembre;
    for (int p = 2; p <= 13; ++p) {
        auto delMes = anio.mes(p);
        // A new posting engine for each month, set to its two-digit period ("02" to "13") before
        // any line is posted through it.
        plugins::UDSaldosCTB motor;
        c.configurar(motor, p < 10 ? "0" + std::to_string(p) : std::to_string(p));
        auto tx = c.db().transaction();
        for (const auto& l : delMes) escribir(c, p, l, &motor);
        tx.commit();
        // December is moved out only after its lines have been written, since the move leaves the
        // month's list unusable.
        if (p == 13) diciembre = std::move(delMes);
    }
    // The path is taken while the database is still open, then the file is reopened so that the
    // caller works on a new connection rather than the one that wrote the year.
    const auto archivo = c.db().path();
    c.db().close();
    c.s.BaseEmpresa = db::Database::open(archivo);
    return diciembre;
}

} // namespace vorlan::bench
