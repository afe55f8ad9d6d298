/*
 * Looks up constant tables by linear scan. The spans and pointers returned refer to those tables,
 * so callers do not own them, and an unknown book or table is an ordinary answer.
 */
#include "ple/EstructurasPLE.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "db/text.h"

namespace vorlan::common::ple {

namespace {
#include "EstructurasPLE.inc"
} // namespace

std::span<const LibroPLE> LibrosPLE() { return kLibrosPLE; }

std::span<const std::string_view> TablaCodigos(int n) {
    for (const auto& t : kTablasPLE)
        if (t.numero == n) return t.codigos;
    return {};
}

bool EnTablaPaises(std::string_view codigo) {
    // The search compares whole codes, so blanks go first.
    const std::string t = db::text::trim(codigo);
    return std::find(std::begin(kPaisesPLE), std::end(kPaisesPLE), t) != std::end(kPaisesPLE);
}

const LibroPLE* BuscarLibroPLE(std::string_view codigo) {
    for (const auto& l : kLibrosPLE)
        if (l.codigo == codigo) return &l;
    return nullptr;
}

} // namespace vorlan::common::ple
