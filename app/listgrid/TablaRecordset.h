#pragma once
// The main recordset of a list window (`ADORsMain`): the edited table of the company-year
// database with the key field of its current index. The manager counts, seeks and deletes
// records through it; the window's own saves write the table with their statements.
// For the voucher window the list comes from a query: `Consulta` holds it and `Name` the
// query text, as the original recordset's name did.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"

namespace vorlan::app {

class TablaRecordset {
public:
    TablaRecordset() = default;
    // Table and key field are checked as names (std::invalid_argument otherwise).
    TablaRecordset(db::Database& base, std::string tabla, std::string indice);
    // A recordset over a query (the voucher list); its name is the query text.
    static TablaRecordset DesdeConsulta(db::Database& base, std::string consulta, std::vector<db::Value> parametros,
                                        std::string indice);

    bool isOpen() const { return base_ != nullptr; }
    void Close() {
        base_ = nullptr;
        leidas_.reset();
    }
    db::Database* Base() const { return base_; }
    const std::string& Name() const { return nombre_; }
    const std::string& Index() const { return indice_; }
    bool EsConsulta() const { return !consulta_.empty(); }

    // The number of records. For a query, the rows are read here and kept for the next Filas.
    std::int32_t RecordCount() const;
    std::int32_t FieldCount() const;
    std::vector<std::string> FieldNames() const;
    // The rows of the recordset, in key order for a table, in the query's order otherwise: those
    // a RecordCount has just read, else read now.
    std::vector<std::vector<db::Value>> Filas(std::int32_t maximo) const;
    // True when a record with that key exists ("=" on the current index).
    bool Seek(const db::Value& clave) const;
    // Deletes the records with that key; the number deleted.
    std::int64_t Delete(const db::Value& clave);

private:
    std::vector<std::vector<db::Value>> leer(std::int32_t maximo) const;
    db::Database* base_ = nullptr;
    std::string nombre_;
    std::string indice_;
    std::string consulta_;
    std::vector<db::Value> parametros_;
    mutable std::optional<std::vector<std::vector<db::Value>>> leidas_;
};

} // namespace vorlan::app
