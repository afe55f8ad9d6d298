#pragma once
// Stored form of user passwords: an Argon2id hash (libsodium crypto_pwhash_str) of the
// upper-cased password. A stored value without the hash marker is an older plain value.
#include <string>
#include <string_view>

namespace vorlan::shell {

enum class ResultadoClave {
    Rechazada,        // wrong password, or no stored password (an empty value accepts nothing)
    Aceptada,         // matches the hashed form
    AceptadaAntigua,  // matches an older plain value: the caller stores the hashed form
};

// The most characters of every password box (login, first run, password change).
inline constexpr int kLongitudClave = 10;
// A password that may be stored: at least one character that is not a blank.
bool ClaveValida(std::string_view clave);

// The cost in time and memory of a new hash: the interactive cost for every stored password;
// the least cost only where nothing is protected (a test's throw-away database). Each stored
// hash carries its own cost, so checking works whichever cost made it.
enum class CostoClave { Interactivo, Minimo };

// The hashed form of a typed password (letter case ignored). Throws std::runtime_error when
// the hash cannot be computed.
std::string HashClave(std::string_view clave, CostoClave costo = CostoClave::Interactivo);
bool EsHashClave(std::string_view almacenada);
ResultadoClave VerificarClave(std::string_view almacenada, std::string_view tecleada);
// Overwrites the text's characters before it is released.
void BorrarTexto(std::string& texto);

} // namespace vorlan::shell
