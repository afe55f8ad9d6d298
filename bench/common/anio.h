#pragma once
// The year of journal lines the benchmarks post: a chart in the posting mix (current accounts,
// expenses with cost centres, fixed assets, budgeted income, plain accounts) written into a
// company (Compania), and each month's lines as two-line vouchers drawn from a seed. One seed and
// one line count give the same lines on every run.
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "compania.h"

namespace vorlan::bench {

using test::recovery::Compania;
using test::recovery::Linea;

// The accounts each kind of line is drawn from.
struct Mezcla {
    std::vector<std::string> corrientes, gastos, centros, activos, ingresos, otras;
};

// Writes the mix's accounts and 100 fixed assets into the company (one transaction).
Mezcla plan(Compania& c);

// The lines of a month (period 02..13) as the journal holds them: about `cuantas` lines (an even
// count, at least two) of two-line vouchers numbered from 000001. `factura` is the last invoice
// number used, carried from month to month.
std::vector<Linea> mes(const Mezcla& m, int periodo, int cuantas, std::mt19937& rnd, int& factura);

// A year of `lineas` lines over the twelve months (lineas / 12 a month), drawn from `semilla`
// month after month, so only one month is held at a time.
class Anio {
public:
    Anio(const Mezcla& m, int lineas, std::uint32_t semilla) : m_(m), porMes_(lineas / 12), rnd_(semilla) {}
    // The lines of the next month, period 02 first; call it in period order.
    std::vector<Linea> mes(int periodo) { return bench::mes(m_, periodo, porMes_, rnd_, factura_); }

private:
    const Mezcla& m_;
    int porMes_;
    std::mt19937 rnd_;
    int factura_ = 0;
};

// Writes a year of `lineas` lines drawn from kSemillaAnio into the company and posts them (one
// transaction a month), then closes the company and opens it again, as a user opens it. Answers
// December's lines (period 13).
std::vector<Linea> AnioPosteado(Compania& c, const Mezcla& m, int lineas);

// The year's line count given as argument `texto` (nullptr: `porDefecto`). A text that is not a
// whole number of at least `minimo` lines is refused with a message on stderr: nullopt then. The
// least default gives December the 22 lines the first-save benchmarks draw from it.
std::optional<int> LineasPedidas(const char* texto, int porDefecto, int minimo = 12 * 22);

// The seed of the recovery benchmark's year.
inline constexpr std::uint32_t kSemillaAnio = 20240601;

} // namespace vorlan::bench
