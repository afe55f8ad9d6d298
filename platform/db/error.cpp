#include "error.h"

#include <sqlite3.h>

namespace vorlan::db {

int jetCodeFor(int ext, const std::string& msg) {
    switch (ext & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return jet::Locked;
    case SQLITE_CORRUPT: return jet::Damaged;
    case SQLITE_NOTADB: return jet::Unrecognized;
    case SQLITE_CANTOPEN: return jet::FileNotFound;
    case SQLITE_READONLY: return jet::ReadOnly;
    case SQLITE_AUTH:
    case SQLITE_PERM: return jet::ReadOnly;
    case SQLITE_CONSTRAINT:
        if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY) return jet::DuplicateKey;
        return jet::General;
    case SQLITE_ERROR:
        if (msg.rfind("no such table", 0) == 0) return jet::TableNotFound;
        if (msg.rfind("no such column", 0) == 0 || msg.find("has no column named") != std::string::npos) return jet::FieldNotFound;
        if (msg.find("already exists") != std::string::npos) return jet::TableExists;
        if (msg.find("syntax error") != std::string::npos) return jet::Syntax;
        if (msg == DesbordamientoImporte || msg == "integer overflow") return jet::Overflow;
        return jet::General;
    default: return jet::General;
    }
}

std::string describeJetCode(int code, const std::string& engineMessage) {
    switch (code) {
    case jet::Locked: return "El archivo está bloqueado por otro usuario (" + engineMessage + ").";
    case jet::InvalidPassword: return "No es una contraseña válida.";
    case jet::FileNotFound: return "No se encuentra el archivo (" + engineMessage + ").";
    default: return engineMessage;
    }
}

} // namespace vorlan::db
