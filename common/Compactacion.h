#pragma once
// The one compaction of a database file, without a session or a window: the shell, the file
// manager and the utilities' plug-ins call it and word its outcome themselves.
#include <filesystem>
#include <string>

namespace vorlan::db {
class Database;
}

namespace vorlan::common {

enum class EstadoCompactacion {
    Compactada,
    EnUso,         // another connection holds the file (or one of its tables)
    NoEsBase,      // not a database, or damaged
    NoEncontrada,  // the file or its folder is missing or cannot be entered
    Fallo          // any other failure; `mensaje` says which
};

struct ResultadoCompactacion {
    EstadoCompactacion estado = EstadoCompactacion::Fallo;
    int codigo = 0;          // the engine's condition (db::jet), 0 when compacted
    std::string mensaje;     // the engine's text, empty when compacted
    bool ok() const { return estado == EstadoCompactacion::Compactada; }
};

// Compacts `archivo` in place. The file is opened exclusively, so that it fails while anyone
// else has it open, and rebuilt by VACUUM, which writes it back through the rollback journal:
// all or nothing, the file keeps its name and identity, and a failure leaves it exactly as it
// was. `copiaAntigua`, when given, is the file an interrupted compaction of an earlier version
// left beside it: when `archivo` is missing it takes its place (it is then the company's data),
// otherwise it is removed. Never throws.
ResultadoCompactacion CompactarArchivoBase(const std::filesystem::path& archivo,
                                           const std::filesystem::path& copiaAntigua = {});

// The cause of a compaction that failed, in words for a message: "en uso", "no es una base de
// datos o está dañada", "no se encuentra", or the engine's text.
std::string MotivoCompactacion(const ResultadoCompactacion& r);

// The outcome an engine condition (db::jet) stands for.
EstadoCompactacion EstadoDeCondicion(int codigo);

// The same compaction through a connection the caller already holds (the company database the
// main program keeps open): VACUUM on it, all or nothing; it fails while another connection is
// inside the file.
ResultadoCompactacion CompactarBaseAbierta(vorlan::db::Database& base);

} // namespace vorlan::common
