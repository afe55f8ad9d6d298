#pragma once
// The balance rows of a company-year that hold an amount, as their search key and amounts in
// text, sorted: two states of the balance tables compare equal when their postings agree, whoever
// posted first.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "db/currency.h"
#include "db/database.h"

namespace vorlan::test {

inline std::map<std::string, std::vector<std::string>> FilasDeSaldos(db::Database& base,
                                                                     const std::vector<std::string>& tablas) {
    std::map<std::string, std::vector<std::string>> r;
    for (const auto& t : tablas) {
        const auto def = base.tableDef(t);
        auto st = base.prepare("SELECT * FROM " + t);
        std::vector<std::string> filas;
        while (st.step()) {
            std::string fila;
            bool algo = false;
            for (int i = 0; i < st.columnCount(); ++i) {
                const auto& campo = def.fields[static_cast<std::size_t>(i)];
                const auto v = st.column(i);
                if (campo.type == db::FieldType::Currency) {
                    if (v.toCurrency() != db::Currency()) algo = true;
                } else if (campo.name.rfind("Busqueda", 0) != 0) {
                    continue;
                }
                fila += v.toText() + "|";
            }
            if (algo) filas.push_back(fila);
        }
        std::sort(filas.begin(), filas.end());
        r[t] = std::move(filas);
    }
    return r;
}

} // namespace vorlan::test
