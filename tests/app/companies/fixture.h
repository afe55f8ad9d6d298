#pragma once
// A copy of the shipped system database in a temporary folder, an installation key, and
// company-year databases made with the registry's own header table.
#include <filesystem>
#include <string>

#include "ZQ0ARCDB/Archivodb.h"
#include "database/ClavePortal.h"
#include "db/database.h"
#include "testutil.h"
#include "ui/messages.h"

namespace vorlan::test {

struct Registro {
    Registro();
    TempDir dir;
    ui::ScriptedMessages msgs;
    db::Database sistema;
    std::filesystem::path instalacion;
    shell::LlaveInstalacion llave{};
    plugins::Archivodb gestor;

    // A company-year database "D" + code + yy + ".db" in the folder, its header row holding the
    // code, name, levels 2,1,1,1,2, user and password (stored as given). Returns its path.
    std::filesystem::path crearBase(const std::filesystem::path& carpeta, const std::string& codigo,
                                    const std::string& ano, const std::string& nombre,
                                    const std::string& password = {});
    // A registry row with the code, name and folder.
    void registrar(const std::string& codigo, const std::string& nombre, const std::filesystem::path& carpeta);
};

} // namespace vorlan::test
