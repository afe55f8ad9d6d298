#pragma once
// An attached database, detached when the guard ends (also after an error).
#include <filesystem>
#include <string>

#include "db/database.h"

namespace vorlan::app {

class Adjunta {
public:
    Adjunta(db::Database& base, const std::filesystem::path& archivo, std::string alias, const std::string& clave)
        : base_(base), alias_(std::move(alias)) {
        base_.attach(archivo, alias_, clave);
    }
    ~Adjunta() {
        try {
            base_.detach(alias_);
        } catch (...) {
        }
    }
    Adjunta(const Adjunta&) = delete;
    Adjunta& operator=(const Adjunta&) = delete;

private:
    db::Database& base_;
    std::string alias_;
};

} // namespace vorlan::app
