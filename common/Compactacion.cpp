#include "Compactacion.h"

#include <system_error>

#include "db/database.h"
#include "db/error.h"

namespace vorlan::common {

namespace fs = std::filesystem;
namespace jet = vorlan::db::jet;

namespace {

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

} // namespace

EstadoCompactacion EstadoDeCondicion(int codigo) { return estadoDeCodigo(codigo); }

ResultadoCompactacion CompactarArchivoBase(const fs::path& archivo, const fs::path& copiaAntigua) {
    ResultadoCompactacion r;
    std::error_code ec;
    if (!copiaAntigua.empty() && fs::exists(copiaAntigua, ec)) {
        if (!fs::exists(archivo, ec)) fs::rename(copiaAntigua, archivo, ec);
        else fs::remove(copiaAntigua, ec);
    }
    if (!fs::is_regular_file(archivo, ec)) {
        r.estado = EstadoCompactacion::NoEncontrada;
        r.codigo = jet::FileNotFound;
        r.mensaje = "No se encuentra el archivo: " + archivo.string();
        return r;
    }
    try {
        vorlan::db::Database::Options o;
        o.exclusive = true;
        vorlan::db::Database base = vorlan::db::Database::open(archivo, o);
        base.executeScript("VACUUM;");
        base.close();
        r.estado = EstadoCompactacion::Compactada;
    } catch (const vorlan::db::DbError& e) {
        r.codigo = e.code();
        r.estado = estadoDeCodigo(e.code());
        r.mensaje = e.what();
    } catch (const std::exception& e) {
        r.codigo = jet::General;
        r.estado = EstadoCompactacion::Fallo;
        r.mensaje = e.what();
    }
    return r;
}

ResultadoCompactacion CompactarBaseAbierta(vorlan::db::Database& base) {
    ResultadoCompactacion r;
    try {
        base.executeScript("VACUUM;");
        r.estado = EstadoCompactacion::Compactada;
    } catch (const vorlan::db::DbError& e) {
        r.codigo = e.code();
        r.estado = estadoDeCodigo(e.code());
        r.mensaje = e.what();
    } catch (const std::exception& e) {
        r.codigo = jet::General;
        r.mensaje = e.what();
    }
    return r;
}

} // namespace vorlan::common
