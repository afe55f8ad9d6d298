#pragma once
// The balance rows of a company-year that hold an amount, as their search key and amounts in
// text, sorted: two states of the balance tables compare equal when their postings agree, whoever
// posted first.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "db/currency.h"
#include "db/database.h"

namespace vorlan::test {

// With `completas`, every column but IdReg (a counter) and those in `omitir`, as "name=value", of
// every row that holds an amount, a quantity or a value.
inline std::map<std::string, std::vector<std::string>> FilasDeSaldos(db::Database& base,
                                                                     const std::vector<std::string>& tablas,
                                                                     bool completas = false,
                                                                     const std::set<std::string>& omitir = {}) {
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
                } else if (completas && (campo.name == "Cantidad" || campo.name == "Valor")) {
                    if (!v.isNull() && v.toDouble() != 0) algo = true;
                } else if (!completas && campo.name.rfind("Busqueda", 0) != 0) {
                    continue;
                }
                if (completas && (campo.name == "IdReg" || omitir.count(campo.name))) continue;
                fila += completas ? campo.name + "=" + v.toText() + "|" : v.toText() + "|";
            }
            if (algo) filas.push_back(fila);
        }
        std::sort(filas.begin(), filas.end());
        r[t] = std::move(filas);
    }
    return r;
}

} // namespace vorlan::test
