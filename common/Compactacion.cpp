/*
 * Compacts a database file and turns whatever the engine reports into a result the caller can
 * word. CompactarArchivoBase settles a leftover copy, opens the file exclusively and passes the
 * connection to CompactarBaseAbierta, which runs the VACUUM. Engine errors from either step go
 * through one table of codes, so the same condition gives the same state by both ways in.
 */
#include "Compactacion.h"

#include <system_error>

#include "db/database.h"
#include "db/error.h"

namespace vorlan::common {

namespace fs = std::filesystem;
namespace jet = vorlan::db::jet;

namespace {

// Codes not listed become Fallo, the one state for which MotivoCompactacion shows the engine's own
// text.
EstadoCompactacion estadoDeCodigo(int codigo) {
    switch (codigo) {
    case jet::Exclusive:
    case jet::Locked:
    case jet::WriteConflict: return EstadoCompactacion::EnUso;
    case jet::Damaged:
    case jet::Unrecognized: return EstadoCompactacion::NoEsBase;
    case jet::FileSystemNotFound:
    case jet::PathAccess:
    case jet::FileNotFound: return EstadoCompactacion::NoEncontrada;
    default: return EstadoCompactacion::Fallo;
    }
}

// The message is copied into the result, so it outlives the exception it came from.
ResultadoCompactacion fallida(int codigo, const char* mensaje) {
    ResultadoCompactacion r;
    r.codigo = codigo;
    r.estado = estadoDeCodigo(codigo);
    r.mensaje = mensaje;
    return r;
}

} // namespace

EstadoCompactacion EstadoDeCondicion(int codigo) { return estadoDeCodigo(codigo); }

std::string MotivoCompactacion(const ResultadoCompactacion& r) {
    switch (r.estado) {
    case EstadoCompactacion::Compactada: return {};
    case EstadoCompactacion::EnUso: return "en uso";
    case EstadoCompactacion::NoEsBase: return "no es una base de datos o está dañada";
    case EstadoCompactacion::NoEncontrada: return "no se encuentra";
    case EstadoCompactacion::Fallo: break;
    }
    return r.mensaje.empty() ? std::string("error no identificado") : r.mensaje;
}

ResultadoCompactacion CompactarArchivoBase(const fs::path& archivo, const fs::path& copiaAntigua) {
    std::error_code ec;
    // This runs before the file is looked for, so a copy put back in its place is compacted in the
    // same call. The error_code forms do not throw on a file system error; if the rename fails,
    // the check below answers NoEncontrada.
    if (!copiaAntigua.empty() && fs::exists(copiaAntigua, ec)) {
        if (!fs::exists(archivo, ec)) fs::rename(copiaAntigua, archivo, ec);
        else fs::remove(copiaAntigua, ec);
    }
    // A folder of that name counts as not found too.
    if (!fs::is_regular_file(archivo, ec)) {
        ResultadoCompactacion r;
        r.estado = EstadoCompactacion::NoEncontrada;
        r.codigo = jet::FileNotFound;
        r.mensaje = "No se encuentra el archivo: " + archivo.string();
        return r;
    }
    // Opened exclusively, so that it fails while anyone else has the file open; the compaction
    // itself is the one of an open connection.
    try {
        vorlan::db::Database::Options o;
        o.exclusive = true;
        vorlan::db::Database base = vorlan::db::Database::open(archivo, o);
        return CompactarBaseAbierta(base);
    } catch (const vorlan::db::DbError& e) {
        // DbError is caught first to keep its code; other exceptions carry none and are given
        // General.
        return fallida(e.code(), e.what());
    } catch (const std::exception& e) {
        return fallida(jet::General, e.what());
    }
}

ResultadoCompactacion CompactarBaseAbierta(vorlan::db::Database& base) {
    try {
        // SQLite refuses VACUUM inside a transaction, so the caller must have none open on this
        // connection.
        base.executeScript("VACUUM;");
        ResultadoCompactacion r;
        r.estado = EstadoCompactacion::Compactada;
        return r;
    } catch (const vorlan::db::DbError& e) {
        return fallida(e.code(), e.what());
    } catch (const std::exception& e) {
        return fallida(jet::General, e.what());
    }
}

} // namespace vorlan::common
