#include "ple/EstructurasPLE.h"

#include <algorithm>
#include <iterator>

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
    while (!codigo.empty() && (codigo.front() == ' ' || codigo.front() == '\t')) codigo.remove_prefix(1);
    while (!codigo.empty() && (codigo.back() == ' ' || codigo.back() == '\t')) codigo.remove_suffix(1);
    return std::find(std::begin(kPaisesPLE), std::end(kPaisesPLE), codigo) != std::end(kPaisesPLE);
}

const LibroPLE* BuscarLibroPLE(std::string_view codigo) {
    for (const auto& l : kLibrosPLE)
        if (l.codigo == codigo) return &l;
    return nullptr;
}

} // namespace vorlan::common::ple
