#pragma once
// An attached database for the length of a scope: attached when the guard is made, detached
// when it ends, also after an error.
#include <filesystem>
#include <string>

#include "db/database.h"

namespace vorlan::db {

class Adjunta {
public:
    // With `soloLectura` the file is attached read-only (once its password has been checked): no
    // statement of this connection can change it.
    Adjunta(Database& base, const std::filesystem::path& archivo, std::string alias, const std::string& clave,
            bool soloLectura = false)
        : base_(base), alias_(std::move(alias)) {
        base_.attach(archivo, alias_, clave);
        if (!soloLectura) return;
        base_.detach(alias_);
        base_.execute("ATTACH DATABASE ?1 AS " + quoteName(alias_), {Value(uriSoloLectura(archivo))});
    }

    // The URI that names `archivo` read-only, its reserved characters escaped.
    static std::string uriSoloLectura(const std::filesystem::path& archivo) {
        std::string uri = "file:";
        static constexpr const char* hex = "0123456789ABCDEF";
        std::error_code ec;
        for (unsigned char c : std::filesystem::absolute(archivo, ec).string()) {
            if (c == '%' || c == '?' || c == '#' || c < 0x20) {
                uri += '%';
                uri += hex[c >> 4];
                uri += hex[c & 15];
            } else {
                uri += static_cast<char>(c);
            }
        }
        return uri + "?mode=ro";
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
