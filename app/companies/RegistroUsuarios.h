#pragma once
// The users (xCtbPas) and their rights per option (xCtbPa1) of the system database, without
// windows. A user and his rights are always written together, in one transaction.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"

namespace vorlan::app::usuarios {

// One rights row: an option with its six rights (0 or 1), its Modo and its Orden.
struct FilaDerecho {
    std::string Opciones;
    std::array<int, 6> derechos{};   // Acceso, Adicionar, Modificar, Eliminar, Imprimir, Configuracion
    int Modo = 0;
    int Orden = 0;
    bool operator==(const FilaDerecho&) const = default;
};

// The rights columns as the database names them, in grid order.
inline constexpr std::array<const char*, 6> kColumnasDerecho{"Acceso",   "Adicionar", "Modificar",
                                                             "Eliminar", "Imprimir",  "Configuracion"};

// True when the rights column (0 Acceso ... 5 Configuracion) can be edited for an option of
// that Modo: 0 none; 1 Acceso; 2 Acceso and Imprimir; 5 Acceso and Configuracion; any other
// value every column but Configuracion.
bool ColumnaEditable(int modo, int columna);

// A user's rights rows in Orden order.
std::vector<FilaDerecho> LeerDerechos(db::Database& sistema, const std::string& codigo);

bool ExisteUsuario(db::Database& sistema, const std::string& codigo);
// The name of a user; empty when there is none.
std::string NombreUsuario(db::Database& sistema, const std::string& codigo);

struct DatosUsuario {
    std::string Abreviatura;
    std::string Nombre;
    // The new password as typed; nullopt keeps the stored one (a change without a new password).
    std::optional<std::string> Clave;
};

// The reasons a save refuses the boxes before anything is written.
enum class ErrorUsuario { Ninguno, NombreVacio, CodigoVacio, CodigoRepetido, ClaveVacia, ConfirmacionDistinta };
// Checks the boxes of a new user or a change: name and code required, a new code not yet
// registered, a new user's password not empty, and the confirmation (trimmed) equal to the
// password as typed whenever a password is given.
ErrorUsuario ValidarDatosUsuario(db::Database& sistema, const DatosUsuario& d, const std::string& confirmacion,
                                 bool nuevo);

// Writes the user row (the password as its Argon2id hash of the upper-cased text) and replaces
// the user's rights rows by `derechos`, all in one transaction: a failure changes nothing.
// A new user gets Usuario and Fecha, a change Usuario_mod and Actualizacion, from `usuarioActual`.
// Throws db::DbError, or std::invalid_argument for a new user without a password.
void GrabarUsuario(db::Database& sistema, const DatosUsuario& d, bool nuevo, const std::vector<FilaDerecho>& derechos,
                   const std::string& usuarioActual);

// Deletes the users and their rights rows in one transaction; the administrator's code is
// passed over. The codes actually deleted.
std::vector<std::string> EliminarUsuarios(db::Database& sistema, const std::vector<std::string>& codigos,
                                          const std::string& codigoAdministrador);

} // namespace vorlan::app::usuarios
