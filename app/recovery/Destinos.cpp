#include "Destinos.h"

#include "db/error.h"

namespace vorlan::recovery {

using db::Currency;
using db::Rate;

namespace {

__extension__ using Entero128 = __int128;

constexpr std::int64_t Cien = 100 * Rate::Scale;   // 100 % in millionths

// The whole part of p x base, in units, as cents: floor(p x base) / 100.
Currency centavosTruncados(Currency base, Rate p) {
    // raw (1e-4) x millionths (1e-6) = 1e-10 units.
    const Entero128 producto = static_cast<Entero128>(base.raw()) * p.millionths();
    constexpr Entero128 unidad = static_cast<Entero128>(10000) * Rate::Scale;
    Entero128 unidades = producto / unidad;
    if (producto % unidad != 0 && producto < 0) --unidades;   // toward minus infinity
    const Entero128 raw = unidades * 100;   // whole units / 100 = cents, in ten-thousandths
    if (raw > INT64_MAX || raw < INT64_MIN) throw db::DbError(db::jet::Overflow, "Importe fuera de rango.");
    return Currency::fromRaw(static_cast<std::int64_t>(raw));
}

} // namespace

std::vector<ParteDestino> RepartirLinea(Currency debe, Currency haber, const std::vector<FilaDestino>& filas) {
    return debe > Currency() ? RepartirDestino(debe, 0, filas) : RepartirDestino(haber, 1, filas);
}

std::vector<ParteDestino> RepartirDestino(Currency base, int lado, const std::vector<FilaDestino>& filas) {
    const bool lineaDebito = lado == 0;
    std::int64_t total[2] = {0, 0};   // percentage totals of debit rows, credit rows (millionths)
    Currency dado[2];                 // amounts already given to debit rows, credit rows
    std::vector<ParteDestino> partes;
    partes.reserve(filas.size());
    for (const auto& f : filas) {
        const int clase = f.Debe > 0 ? 0 : 1;
        const Rate p = Rate::fromDouble(clase == 0 ? f.Debe : f.Haber);
        ParteDestino parte;
        parte.Cuenta = f.Cuenta;
        parte.Lado = lineaDebito ? clase : 1 - clase;
        if (p.millionths() == Cien) {
            parte.Importe = base;
        } else {
            total[clase] += p.millionths();
            const Currency truncada = centavosTruncados(base, p);
            parte.Importe = total[clase] == Cien ? base - dado[clase] : truncada;
            dado[clase] += truncada;
        }
        partes.push_back(std::move(parte));
    }
    return partes;
}

std::vector<ParteDestino> RepartirDestino(Currency base, Currency baseOtra, int lado, const std::vector<FilaDestino>& filas) {
    std::vector<ParteDestino> partes = RepartirDestino(base, lado, filas);
    const std::vector<ParteDestino> otras = RepartirDestino(baseOtra, lado, filas);
    for (std::size_t i = 0; i < partes.size(); ++i) partes[i].Otra = otras[i].Importe;
    return partes;
}

} // namespace vorlan::recovery
