#pragma once
// What start-up knows of its surroundings besides the session state: the per-user settings,
// the program folder with the shipped files, the data-source file, the command line and the
// menu state of the window slots.
#include <QSettings>
#include <filesystem>
#include <functional>
#include <string>

#include "shell/startup/Claves.h"
#include "shell/startup/Menus.h"

namespace vorlan::shell {

struct Entorno {
    QSettings* settings = nullptr;                 // ConfiguracionLocal
    std::filesystem::path carpetaPrograma;         // holds "Database Files" and "Layout Files"
    std::filesystem::path odbcIni;                 // the user's data-source file (~/.odbc.ini)
    std::string lineaComandos;                     // upper-cased, read once
    // The saved menu state of the window slots, shared by the windows built on the shell.
    TablaVentanas tablaVentanas{};
    // Ends the program (TerminarSesion); start-up and tests may replace it.
    std::function<void(int)> finPrograma;
    // Set once the session was ended: start-up stops and the event loop is not entered.
    bool terminado = false;
    // The cost of the password hashes made during the session (login, password change).
    CostoClave costoClaves = CostoClave::Interactivo;
};

// The text stored under key in section "ApVorlan28", or the default.
std::string LeerConfiguracion(QSettings& settings, const std::string& clave, const std::string& defecto);
// The administrator's user code: setting "CodigoAdministrador" of section "ApVorlan28".
std::string CodigoAdministrador(QSettings& settings);

// The root folder that stands for the program's drive: the setting "DriveVorlan" of section
// "ApVorlan28", default the user's data folder.
std::filesystem::path RaizPrograma(QSettings& settings);

} // namespace vorlan::shell
