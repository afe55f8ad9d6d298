#pragma once
// Login at start-up and the user's rights.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"
#include "shell/startup/Claves.h"
#include "session/Sesion.h"

class QSettings;

namespace vorlan::shell {

// One row of the login list: user code and stored password.
struct UsuarioLogin {
    std::string Abreviatura;
    std::string Password;
};

// Fills the list from xCtbPas in the order of its index "Abreviatura"; the number of users.
std::int16_t CargarUsuarios(std::vector<UsuarioLogin>& lista, db::Database& db);

// What the login dialog gives back: the chosen list position and the typed password; nullopt
// when the user cancelled.
struct RespuestaLogon {
    int indice = 0;
    std::string clave;
};
using DialogoLogon = std::function<std::optional<RespuestaLogon>(const std::vector<std::string>& usuarios, int indice)>;
// The first administrator's password, typed twice; nullopt when the user cancelled.
using DialogoClaveNueva = std::function<std::optional<std::string>(const std::string& usuario)>;

// The dialogs in use; tests replace them with scripts.
DialogoLogon& dialogoLogon();
DialogoClaveNueva& dialogoClaveAdministrador();

// Logs the user in: at most three attempts. True with UsuarioActual and IndiceUsuario set;
// false after three wrong passwords or a cancel (the caller ends the session). When no user
// exists, the administrator (CodigoAdministrador) is created first with a password the user
// types, and given every right. Passwords hashed here (the administrator's, an older plain value
// replaced) take the cost given.
bool ValidarUsuario(Sesion& s, db::Database& db, QSettings& settings, CostoClave costo = CostoClave::Interactivo);

// Creates the administrator's user row and its 90 rights rows, all granted, in one transaction.
void CrearAdministrador(db::Database& db, const std::string& codigo, const std::string& clave,
                        CostoClave costo = CostoClave::Interactivo);

// Fills DerechosUsuario from the user's rows of xCtbPa1; false (rights all 0) when UsuarioActual
// is not a registered user, with a message unless silent.
bool CargarAccesos(Sesion& s, db::Database& db, bool silencioso);

// True when the user holds the right of a rights row (column 0 access ... 5 configuration).
bool TieneDerecho(const Sesion& s, int fila, int columna = 0);

// True when the logged-in user is the administrator: the user's own row carries the
// administrator's code (CodigoAdministrador) and is registered in BaseSistema.
bool EsAdministrador(Sesion& s, QSettings& settings);

} // namespace vorlan::shell
