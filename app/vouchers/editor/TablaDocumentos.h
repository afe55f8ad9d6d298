#pragma once
// rsDocumento: the company's document types, searched by code. The editor positions it on the
// line's document type; posting reads the current record (Abreviatura, Referencia ...).
#include <cstdint>
#include <string>

namespace vorlan::db { class Database; }

namespace vorlan::vouchers {

struct RegistroDocumento {
    std::string Codigo, Nombre, Abreviatura, Medio_de_Pago;
    std::int32_t Vencimiento = 0;   // 0: the type carries no due date
    std::int32_t Referencia = 0;    // 1: the type refers to another document
};

class TablaDocumentos {
public:
    // Opens over the document-type table of the database (the name must be the session's).
    void Abrir(db::Database& base, const std::string& tabla);
    void Close();
    bool Abierta() const { return base_ != nullptr; }
    // Exact search on Codigo; true when found. The record stays on the last row found.
    bool Seek(const std::string& codigo);
    bool NoMatch() const { return noMatch_; }
    const RegistroDocumento& Registro() const { return registro_; }

private:
    db::Database* base_ = nullptr;
    std::string tabla_;
    bool noMatch_ = true;
    RegistroDocumento registro_;
};

} // namespace vorlan::vouchers
