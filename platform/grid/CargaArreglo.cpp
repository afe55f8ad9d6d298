/*
 * Reads the query to its end into rows held apart and only then hands them to the array in one
 * load, so an error halfway through the records leaves the array with the contents and field names
 * it had.
 */
#include "CargaArreglo.h"

namespace vorlan::grid {

std::int32_t CargarArregloADO(XArrayDB& arreglo, db::Database& base, const std::string& sql,
                              const std::vector<db::Value>& parametros) {
    auto st = base.prepare(sql);
    st.bindAll(parametros);
    const int columnas = st.columnCount();
    std::vector<XArrayDB::Fila> filas;
    while (st.step()) {
        XArrayDB::Fila f;
        f.reserve(static_cast<std::size_t>(columnas));
        for (int i = 0; i < columnas; ++i) f.push_back(st.column(i));
        filas.push_back(std::move(f));
    }
    const auto n = static_cast<std::int32_t>(filas.size());
    if (n == 0) return 0;
    arreglo.LoadRows(std::move(filas));
    arreglo.Campos.clear();
    for (int i = 0; i < columnas; ++i) arreglo.Campos.push_back(st.columnName(i));
    return n;
}

} // namespace vorlan::grid
