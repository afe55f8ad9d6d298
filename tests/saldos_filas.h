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
// every row that holds an amount, a quantity or a value; with `vacias` also of every row that
// holds nothing (which rows exist, as well as what they hold).
inline std::map<std::string, std::vector<std::string>> FilasDeSaldos(db::Database& base,
                                                                     const std::vector<std::string>& tablas,
                                                                     bool completas = false,
                                                                     const std::set<std::string>& omitir = {},
                                                                     bool vacias = false) {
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
            if (algo || vacias) filas.push_back(fila);
        }
        std::sort(filas.begin(), filas.end());
        r[t] = std::move(filas);
    }
    return r;
}

// The rows of a state that the other lacks, for a readable failure: "- " only in a, "+ " only in b.
inline std::vector<std::string> DiferenciaFilas(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::multiset<std::string> ma(a.begin(), a.end()), mb(b.begin(), b.end());
    std::vector<std::string> r;
    for (const auto& x : ma)
        if (ma.count(x) > mb.count(x)) r.push_back("- " + x);
    for (const auto& x : mb)
        if (mb.count(x) > ma.count(x)) r.push_back("+ " + x);
    r.erase(std::unique(r.begin(), r.end()), r.end());
    return r;
}
// The same by table (FilasDeSaldos), each row led by its table's name.
inline std::vector<std::string> DiferenciaFilas(const std::map<std::string, std::vector<std::string>>& a,
                                                const std::map<std::string, std::vector<std::string>>& b) {
    std::vector<std::string> r;
    for (const auto& [t, filas] : a) {
        const auto it = b.find(t);
        for (auto& d : DiferenciaFilas(filas, it == b.end() ? std::vector<std::string>{} : it->second))
            r.push_back(t + " " + d);
    }
    for (const auto& [t, filas] : b)
        if (!a.count(t))
            for (auto& d : DiferenciaFilas({}, filas)) r.push_back(t + " " + d);
    return r;
}
// One row a line; empty for none.
inline std::string MostrarFilas(const std::vector<std::string>& filas) {
    std::string r;
    for (const auto& f : filas) r += f + "\n";
    return r;
}

} // namespace vorlan::test
