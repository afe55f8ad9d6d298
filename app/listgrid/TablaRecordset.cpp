/*
 * Counts, reads, seeks and deletes the records of one table by its key field, or counts and reads
 * the rows of a query. SQL cannot take table and field names as bound parameters, so they are
 * checked on construction and quoted in each statement, while key values are bound. Over a query,
 * RecordCount keeps the rows it read and the next Filas hands them out and forgets them. With no
 * database set, the methods answer empty, zero or false.
 */
#include "listgrid/TablaRecordset.h"

#include <stdexcept>

namespace vorlan::app {

TablaRecordset::TablaRecordset(db::Database& base, std::string tabla, std::string indice)
    : base_(&base), nombre_(std::move(tabla)), indice_(std::move(indice)) {
    if (!db::isValidName(nombre_) || !db::isValidName(indice_))
        throw std::invalid_argument("TablaRecordset: table or key name not valid");
}

TablaRecordset TablaRecordset::DesdeConsulta(db::Database& base, std::string consulta, std::vector<db::Value> parametros,
                                             std::string indice) {
    if (!db::isValidName(indice)) throw std::invalid_argument("TablaRecordset: key name not valid");
    TablaRecordset r;
    r.base_ = &base;
    // The name takes its copy before the next line moves the text away.
    r.nombre_ = consulta;
    r.consulta_ = std::move(consulta);
    r.parametros_ = std::move(parametros);
    r.indice_ = std::move(indice);
    return r;
}

std::int32_t TablaRecordset::RecordCount() const {
    if (!base_) return 0;
    // A query is read once: its count is the rows read, which the next Filas hands out.
    if (EsConsulta()) {
        // A second count before any Filas uses the kept rows and does not run the query again.
        if (!leidas_) leidas_ = leer(-1);
        return static_cast<std::int32_t>(leidas_->size());
    }
    std::string sql = EsConsulta() ? "SELECT COUNT(*) FROM (" + consulta_ + ")"
                                   : "SELECT COUNT(*) FROM " + db::quoteName(nombre_);
    auto st = base_->prepare(sql);
    st.bindAll(parametros_);
    return st.step() ? static_cast<std::int32_t>(st.columnInt(0)) : 0;
}

std::int32_t TablaRecordset::FieldCount() const { return static_cast<std::int32_t>(FieldNames().size()); }

std::vector<std::string> TablaRecordset::FieldNames() const {
    std::vector<std::string> r;
    if (!base_) return r;
    std::string sql = EsConsulta() ? consulta_ : "SELECT * FROM " + db::quoteName(nombre_);
    // The statement is prepared but not stepped: the column names are known without reading a row.
    auto st = base_->prepare(sql);
    for (int i = 0; i < st.columnCount(); ++i) r.push_back(st.columnName(i));
    return r;
}

std::vector<std::vector<db::Value>> TablaRecordset::Filas(std::int32_t maximo) const {
    if (leidas_) {
        // The rows are moved out, so a later Filas reads again. With 10 kept rows and `maximo` 3,
        // the other 7 are dropped.
        auto r = std::move(*leidas_);
        leidas_.reset();
        if (maximo >= 0 && static_cast<std::int32_t>(r.size()) > maximo) r.resize(static_cast<std::size_t>(maximo));
        return r;
    }
    return leer(maximo);
}

std::vector<std::vector<db::Value>> TablaRecordset::leer(std::int32_t maximo) const {
    std::vector<std::vector<db::Value>> r;
    if (!base_) return r;
    std::string sql = EsConsulta() ? consulta_
                                   : "SELECT * FROM " + db::quoteName(nombre_) + " ORDER BY " + db::quoteName(indice_);
    auto st = base_->prepare(sql);
    st.bindAll(parametros_);
    const int columnas = st.columnCount();
    // The limit is tested before the step: 0 reads nothing, 3 stops without fetching a fourth row,
    // and a negative value sets no limit.
    while ((maximo < 0 || static_cast<std::int32_t>(r.size()) < maximo) && st.step()) {
        std::vector<db::Value> fila;
        fila.reserve(static_cast<std::size_t>(columnas));
        for (int i = 0; i < columnas; ++i) fila.push_back(st.column(i));
        r.push_back(std::move(fila));
    }
    return r;
}

bool TablaRecordset::Seek(const db::Value& clave) const {
    if (!base_ || EsConsulta()) return false;
    auto st = base_->prepare("SELECT 1 FROM " + db::quoteName(nombre_) + " WHERE " + db::quoteName(indice_) + " = ?");
    st.bind(1, clave);
    return st.step();
}

// Over a query there is no table to delete from, and the answer is 0.
std::int64_t TablaRecordset::Delete(const db::Value& clave) {
    if (!base_ || EsConsulta()) return 0;
    return base_->execute("DELETE FROM " + db::quoteName(nombre_) + " WHERE " + db::quoteName(indice_) + " = ?", {clave});
}

} // namespace vorlan::app
