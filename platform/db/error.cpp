/*
 * Translates SQLite's result codes and English messages into the error numbers the program tests
 * and the Spanish text its users read. jetCodeFor() picks the number; condicion() picks the
 * sentence and falls back on jetCodeFor() where the result code alone does not tell the condition.
 * engineMessage() joins that sentence to the engine's own text, and mainLine() takes the sentence
 * off again.
 */
#include "error.h"
#include "mensajes.h"

#include <sqlite3.h>

namespace vorlan::db {

int jetCodeFor(int ext, const std::string& msg) {
    // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT, 517, gives 5,
    // SQLITE_BUSY.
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
        // Needs the whole extended code. A bare SQLITE_CONSTRAINT, like a NOT NULL or foreign key
        // failure, ends as General.
        if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY) return jet::DuplicateKey;
        return jet::General;
    case SQLITE_ERROR:
        // SQLITE_ERROR covers many failures, so only the wording tells them apart. This test wants
        // the words at the very start: pass the engine's message without a prefix.
        if (msg.rfind("no such table", 0) == 0) return jet::TableNotFound;
        if (msg.rfind("no such column", 0) == 0 || msg.find("has no column named") != std::string::npos) return jet::FieldNotFound;
        if (msg.find("already exists") != std::string::npos) return jet::TableExists;
        if (msg.find("syntax error") != std::string::npos) return jet::Syntax;
        // Compared whole: the first text is raised by fnSumaImporte, the second by SQLite's own
        // sum().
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

namespace {

const char* condicion(int ext, const std::string& msg) {
    switch (ext & 0xFF) {
    case SQLITE_BUSY: return "La base de datos está siendo usada por otro usuario.";
    case SQLITE_LOCKED: return "El archivo está bloqueado por otro usuario.";
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH: return "La base de datos es de solo lectura: no se puede grabar en ella.";
    case SQLITE_FULL: return "El disco está lleno: no se pudo grabar la información.";
    case SQLITE_IOERR: return "Error de lectura o escritura en el disco de la base de datos.";
    case SQLITE_CORRUPT: return "La base de datos está dañada; repárela antes de continuar.";
    case SQLITE_NOTADB: return "El archivo no es una base de datos reconocida.";
    case SQLITE_CANTOPEN: return "No se puede abrir el archivo de la base de datos.";
    case SQLITE_TOOBIG: return "La información excede el tamaño que admite la base de datos.";
    case SQLITE_CONSTRAINT:
        if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY)
            return "El registro ya existe: la clave está duplicada.";
        return "La información no cumple una restricción de la base de datos.";
    default: break;
    }
    // Reached by SQLITE_ERROR and the codes without a case above. An overflow has no sentence here
    // and gets the general one, with the engine's text as its detail.
    switch (jetCodeFor(ext, msg)) {
    case jet::TableNotFound: return "No se encuentra la tabla en la base de datos.";
    case jet::FieldNotFound: return "No se encuentra un campo en la tabla de la base de datos.";
    case jet::TableExists: return "La tabla ya existe en la base de datos.";
    case jet::Syntax: return "La instrucción enviada a la base de datos no es válida.";
    default: return "Error de la base de datos.";
    }
}

} // namespace

std::string engineMessage(int ext, const std::string& msg) {
    // The program's own texts, raised from its SQL functions.
    if (msg == DesbordamientoImporte || msg.rfind(NoEsImporte, 0) == 0) return msg;
    std::string r = condicion(ext, msg);
    // Of a lock conflict the engine says only that the file is locked, in English: the condition
    // says it all.
    const int primario = ext & 0xFF;
    if (primario == SQLITE_BUSY || primario == SQLITE_LOCKED) return r;
    // mainLine() cuts at the first line break, so the sentences of condicion() must stay on one
    // line.
    if (!msg.empty()) r += "\nDetalle: " + msg;
    return r;
}

std::string mainLine(const std::string& message) { return message.substr(0, message.find('\n')); }

} // namespace vorlan::db
