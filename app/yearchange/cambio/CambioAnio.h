#pragma once
// The year change without a window: the groups the window offers, and the driver that makes the
// next year's company database all or nothing. Loading only reads; the next year is made in a
// working file beside the target and renamed over it only when the passing is complete.
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"
#include "yearchange/traspaso/TraspasoAnio.h"

namespace vorlan::shell { struct Sesion; }

namespace vorlan::yearchange {

// The passing of the closed year into the open next-year database (TraspasarAnio).
using FuncionTraspaso = std::function<ResultadoTraspaso(shell::Sesion&, db::Database&, const PedidoTraspaso&,
                                                        const AvanceTraspaso&)>;

inline constexpr int kGrupos = 10;
inline constexpr int kGrupoSaldos = 8;
inline constexpr int kGrupoEstados = 9;

// True when the database has a table of that name (any case) holding at least one row.
bool TablaConDatos(db::Database& base, const std::string& tabla);

// "2024" -> "2025". Throws std::invalid_argument when the year is not four digits.
std::string AnoSiguienteDe(const std::string& ano);

// The next year's company database: the company's data folder, "D" + code + yy + ".db".
std::filesystem::path RutaAnoSiguiente(const shell::Sesion& s, const std::string& anoSiguiente);

// The boxes of the groups: enabled when the processing year's table holds rows (group 9 always),
// marked when the next year's table does, ticked when enabled and not marked (group 9 never).
struct EstadoGrupos {
    std::array<bool, kGrupos> habilitado{};
    std::array<bool, kGrupos> marcado{};
    std::array<bool, kGrupos> tildado{};
};
EstadoGrupos ExaminarGrupos(db::Database& actual, db::Database* siguiente, const std::string& ano,
                            const std::string& anoSiguiente);

// Opens the existing next-year file to read its marks, after checking that no other workstation
// holds it (a write lock taken and given back at once). nullopt when there is no file. Throws
// db::DbError (a lock conflict when the file is held).
std::optional<db::Database> AbrirAnoSiguiente(const std::filesystem::path& archivo, const std::string& clave);

struct ResultadoCambio {
    bool completo = false;
    bool enUso = false;                // the next year's file is held elsewhere (message 20)
    std::string error;                 // why it stopped
    std::vector<std::string> avisos;   // what the passing listed rather than carried
};

// Makes the next year: a copy of the existing next-year file (or a new company-year file with
// the company's row, users and rights) in a working file beside it, the configuration tables of
// the window (company row by its code, closings, users, rights, ratios, variables, closing
// accounts) and the opening-period journal table, then the passing; renamed over the next
// year's file only on complete success. On any failure the working file is removed and the next
// year's file is as it was. The closed year is only read. Shows no box.
ResultadoCambio CambiarAnio(shell::Sesion& s, const PedidoTraspaso& pedido, const FuncionTraspaso& traspaso,
                            const AvanceTraspaso& avance = {});

} // namespace vorlan::yearchange
