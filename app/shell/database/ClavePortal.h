#pragma once
// The company's password for the tax authority's portal (column Password of xCtbEmp in the
// company-year database) is stored encrypted with a key of the installation (libsodium
// secretbox). The key is generated once and kept in the install folder in a file readable
// only by its owner. A plain value stored by an earlier version is read unchanged and then
// stored again encrypted.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "db/database.h"

namespace vorlan::shell {

struct Sesion;

using LlaveInstalacion = std::array<unsigned char, 32>;

// The key file of an install folder.
std::filesystem::path archivoLlave(const std::filesystem::path& carpetaInstalacion);

// Reads the installation key; generates it (mode 0600) when the file does not exist yet.
// Throws std::runtime_error when the file exists but is not a key.
LlaveInstalacion llaveInstalacion(const std::filesystem::path& carpetaInstalacion);

// True when the stored text is in the encrypted form.
bool esClaveCifrada(std::string_view almacenado);
// The stored form of a password ("" stays "").
std::string cifrarClavePortal(std::string_view clave, const LlaveInstalacion& llave);
// The password of a stored value: decrypted, or the plain value of an earlier version as it is.
// Throws std::runtime_error when an encrypted value does not decrypt with this key.
std::string descifrarClavePortal(std::string_view almacenado, const LlaveInstalacion& llave);

// Writes the company's portal user and password (encrypted) into xCtbEmp of the company-year
// database, row of the given code, in one transaction.
void guardarCredencialesPortal(db::Database& empresa, const std::string& codigo, const std::string& usuario,
                               std::string_view clave, const LlaveInstalacion& llave);

// Replaces every plain (not yet encrypted) Password of xCtbEmp in the database by its encrypted
// form, with the key of the install folder (read only when a plain value is found), in one
// transaction; the number of rows changed. A table without the column changes nothing.
int cifrarClavesPlanas(db::Database& base, const std::filesystem::path& carpetaInstalacion);

// Reads User and Password of the first xCtbEmp row into UsuarioPortalEmpresa and
// ClavePortalEmpresa; a plain stored password is replaced by its encrypted form when the
// database can be written. No row reads as empty values.
void leerCredencialesPortal(Sesion& s, db::Database& empresa);

} // namespace vorlan::shell
