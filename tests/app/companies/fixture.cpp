/*
 * Builds the data the company tests work on. The constructor copies the shipped system database
 * into the temporary folder and opens that copy, which then supplies the table definition for
 * crearBase and takes the rows of registrar. The constructor's order matters: the file is copied
 * before it is opened, and the installation path is set before the key is taken from it.
 */
#include "fixture.h"

namespace vorlan::test {

namespace fs = std::filesystem;

Registro::Registro() {
    fs::copy_file(VORLAN_SYSTEM_DB, dir / "VORLAN20.db");
    sistema = db::Database::open(dir / "VORLAN20.db");
    instalacion = dir / "instalacion";
    llave = shell::llaveInstalacion(instalacion);
}

fs::path Registro::crearBase(const fs::path& carpeta, const std::string& codigo, const std::string& ano,
                             const std::string& nombre, const std::string& password) {
    fs::create_directories(carpeta);
    // Code ANDINA with year 24 gives DANDINA24.db.
    const fs::path archivo = carpeta / ("D" + codigo + ano + ".db");
    auto base = db::Database::create(archivo);
    base.createTable(sistema.tableDef("xCtbEmp"));
    base.execute("INSERT INTO xCtbEmp (Codigo, Nombre, RUC, Nivel1, Nivel2, Nivel3, Nivel4, Nivel5, Niveles, "
                 "INivel1, INivel2, INiveles, ENivel1, ENivel2, ENiveles, Tipo_Plan, Version, EnRER, \"User\", "
                 "\"Password\") VALUES (?, ?, '20100070970', 2, 1, 1, 1, 2, '21112', 2, 1, '21', 2, 1, '21', 1, "
                 "'1.0.0', 1, 'USRSOL', ?)",
                 {codigo, nombre, password});
    return archivo;
}

void Registro::registrar(const std::string& codigo, const std::string& nombre, const fs::path& carpeta) {
    // Unlike crearBase, this encrypts the password, with the installation's key.
    sistema.execute("INSERT INTO xCtbEmp (Codigo, Nombre, Path, \"User\", \"Password\") VALUES (?, ?, ?, ?, ?)",
                    {codigo, nombre, carpeta.string(), "PROPIO", shell::cifrarClavePortal("propia", llave)});
}

} // namespace vorlan::test
