/*
 * Finds the driver manager's files through the environment, looks up the installed SQLite driver
 * by its library's file name and rewrites the data-source file with one section replaced. The
 * lookups are the default arguments of RegistrarODBC, so a missing driver arrives there as an
 * empty name and is refused before the file is read. Failures in the rewriting end in a message
 * and false, not in an exception.
 */
#include "shell/startup/RegistroODBC.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "db/text.h"
#include "ui/messages.h"

namespace vorlan::shell {

namespace fs = std::filesystem;

fs::path ArchivoOdbcIni() {
    // An empty ODBCINI counts as unset; without HOME the file is looked for in the current folder.
    if (const char* e = std::getenv("ODBCINI"); e && *e) return fs::path(e);
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : ".") / ".odbc.ini";
}

fs::path ArchivoOdbcInst() {
    if (const char* e = std::getenv("ODBCSYSINI"); e && *e) return fs::path(e) / "odbcinst.ini";
    return fs::path("/etc/odbcinst.ini");
}

std::string DriverSQLiteODBC(const fs::path& odbcInst) {
    std::ifstream in(odbcInst);
    std::string linea, seccion;
    while (std::getline(in, linea)) {
        const std::string t = db::text::trim(linea);
        if (t.size() > 1 && t.front() == '[' && t.back() == ']') {
            seccion = t.substr(1, t.size() - 2);
            continue;
        }
        const auto igual = t.find('=');
        if (seccion.empty() || igual == std::string::npos) continue;
        if (db::text::lower(db::text::trim(t.substr(0, igual))) != "driver") continue;
        const std::string biblioteca = fs::path(db::text::trim(t.substr(igual + 1))).filename().string();
        // Only the start of the file name counts: /usr/lib/odbc/libsqlite3odbc.so matches whatever
        // its section is called, and the first match wins.
        if (biblioteca.rfind("libsqlite3odbc", 0) == 0) return seccion;
    }
    return {};
}

namespace {
// A value written into the file must not break its line structure.
std::string limpiar(std::string v) {
    for (char& c : v)
        if (c == '\n' || c == '\r') c = ' ';
    return v;
}
} // namespace

bool RegistrarODBC(const std::string& descripcion, const std::string& nombreFuente, const fs::path& baseDatos,
                   const fs::path& odbcIni, const std::string& driver) {
    try {
        std::string nombre = limpiar(nombreFuente);
        // A bracket in the name would break the section header written below.
        if (db::text::trim(nombre).empty() || nombre.find_first_of("[]") != std::string::npos)
            throw std::invalid_argument("Nombre de origen de datos no válido: " + nombre);
        if (db::text::trim(driver).empty())
            throw std::runtime_error("El controlador ODBC de SQLite no está instalado.");
        std::vector<std::string> lineas;
        {
            // A file that does not exist yet gives no lines, and the new section becomes its whole
            // content.
            std::ifstream in(odbcIni);
            std::string l;
            while (std::getline(in, l)) lineas.push_back(l);
        }
        // Drop the section of that name, keep the rest as it stands.
        std::vector<std::string> salida;
        bool dentro = false;
        for (const auto& l : lineas) {
            std::string t = db::text::trim(l);
            // The comparison is exact in case, and a name present twice loses both sections.
            if (!t.empty() && t.front() == '[') dentro = (t == "[" + nombre + "]");
            if (!dentro) salida.push_back(l);
        }
        while (!salida.empty() && db::text::trim(salida.back()).empty()) salida.pop_back();
        if (!salida.empty()) salida.emplace_back();
        salida.push_back("[" + nombre + "]");
        salida.push_back("Description=" + limpiar(descripcion));
        salida.push_back("Driver=" + limpiar(driver));
        // Programs that use the source run in other folders, so a relative path would not lead
        // them to the database.
        salida.push_back("Database=" + limpiar(fs::absolute(baseDatos).string()));
        salida.push_back("Timeout=1500");

        fs::path tmp = odbcIni;
        tmp += ".tmp";
        {
            std::ofstream out(tmp, std::ios::trunc);
            for (const auto& l : salida) out << l << '\n';
            out.flush();
            // The flush before this test brings out a full disk while the user's file is still
            // untouched.
            if (!out) throw std::runtime_error("No se pudo escribir " + tmp.string());
        }
        fs::rename(tmp, odbcIni);
        return true;
    } catch (const std::exception& e) {
        ui::showMessage("Número de error: 75\r" + std::string(e.what()), ui::applicationTitle(), ui::Icon::None);
        return false;
    }
}

} // namespace vorlan::shell
