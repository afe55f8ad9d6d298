#pragma once
// An attached database for the length of a scope: attached when the guard is made, detached
// when it ends, also after an error.
#include <filesystem>
#include <string>

#include "db/database.h"

namespace vorlan::db {

class Adjunta {
public:
    Adjunta(Database& base, const std::filesystem::path& archivo, std::string alias, const std::string& clave,
            bool soloLectura = false)
        : base_(base), alias_(std::move(alias)) {
        base_.attach(archivo, alias_, clave, soloLectura);
    }
    ~Adjunta() {
        try {
            base_.detach(alias_);
        } catch (...) {
            // A connection closed or replaced meanwhile has nothing left to detach.
        }
    }
    Adjunta(const Adjunta&) = delete;
    Adjunta& operator=(const Adjunta&) = delete;

    const std::string& alias() const { return alias_; }

private:
    Database& base_;
    std::string alias_;
};

} // namespace vorlan::db
