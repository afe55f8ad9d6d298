#pragma once
// The passing of a company's year into the next one, without a window: the configuration
// tables, the chosen groups of master tables with the chart update, and the opening voucher
// "001" "000001" of the closing balances (accounts, open documents, fixed assets, pending bank
// items), all written into the next year's database `nueva`. The closed year is only read.
//
// The caller (the year change window) hands a working copy of the next year's file and renames
// it over the real one only when the result is complete; a failure leaves the copy to be thrown
// away, so the next year stays as it was.
#include <array>
#include <functional>
#include <exception>
#include <string>
#include <vector>

#include "db/database.h"

namespace vorlan::shell { struct Sesion; }

namespace vorlan::yearchange {

struct PedidoTraspaso {
    std::string anioSiguiente;        // "2025"
    std::array<bool, 10> grupos{};    // the ticked boxes chkIndexados 0 to 9
    bool planDeCuentas2020 = false;   // chkPlandeCuentas ticked and shown
};

// What the window shows while the passing runs: a caption for the step and the progress bar's
// value and maximum. Called per group, account, asset and bank, and for the documents of an
// account for its first and last and at most ten times a second between them.
using AvanceTraspaso = std::function<void(const std::string& texto, int valor, int maximo)>;

struct ResultadoTraspaso {
    bool completo = false;
    std::string error;                // why it stopped, when not complete
    std::vector<std::string> avisos;  // balances listed at the end rather than carried
    bool discoLleno = false;          // it stopped because the disk of the next year filled
};

// Whether a failure is the database engine's answer that the disk is full.
bool EsDiscoLleno(const std::exception& e);

// Runs the passing on `nueva` in one transaction: complete, or nothing of it stays in `nueva`.
ResultadoTraspaso TraspasarAnio(shell::Sesion& s, db::Database& nueva, const PedidoTraspaso& pedido,
                                const AvanceTraspaso& avance = {});

} // namespace vorlan::yearchange
