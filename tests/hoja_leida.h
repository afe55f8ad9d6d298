#pragma once
// The first sheet of a workbook a test exported, read back through the program's own reader: every
// cell's text and, apart, the amounts among them, in reading order.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sheet/sheet.h"

namespace vorlan::test {

struct HojaLeida {
    std::vector<std::string> textos;
    std::vector<db::Currency> importes;

    bool tiene(const std::string& texto) const { return std::find(textos.begin(), textos.end(), texto) != textos.end(); }
};

// Fails the calling test (and answers an empty sheet) when the workbook holds no sheet.
inline HojaLeida LeerHoja(const std::filesystem::path& archivo) {
    HojaLeida h;
    const auto libro = sheet::LeerXlsx(archivo);
    EXPECT_FALSE(libro.hojas.empty()) << archivo;
    if (libro.hojas.empty()) return h;
    for (const auto& f : libro.hojas[0].filas)
        for (const auto& c : f) {
            h.textos.push_back(c.texto);
            if (auto i = c.importe()) h.importes.push_back(*i);
        }
    return h;
}

} // namespace vorlan::test
