#pragma once
// The session state of the main program: every program-wide value that the windows of the
// main program read and write and that the main window hands to the plug-ins. It exists once
// for the whole run (one `Sesion` object made by start-up); nothing else of the shell is global.
//
// Folders: a "drive" of the original program is a root folder here. With root R:
//   install folder        R/Vorlan/VORLAN20
//   system database       R/Vorlan/VORLAN20/Database Files/VORLAN20.db
//   work databases        R/Temp/Dmm<code><yy>.db
//   company-year database <CarpetaDatos>/D<code><yy>.db
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "db/database.h"

class QSettings;
class QMainWindow;

namespace vorlan::common {
class clsCadenas;
class ConexionADO;
class clsConexionADO;
}

namespace vorlan::plugins {
class Archivodb;
}

namespace vorlan::shell {

// Objects of later subsystems that the session holds. Start-up (and the common helpers)
// define these classes; the session only keeps them. shared_ptr so that this header and the
// session library need not know their definitions.
class clsControldeErrores;   // error report
class cHtmlHelp;             // help pages
class clsStack;              // stack of values (mouse-pointer stack)
class clsPresentacion;       // start-up splash

// Rights of the logged-in user: 90 options (rows) by 7 columns; columns 0..5 are Acceso,
// Adicionar, Modificar, Eliminar, Imprimir, Configuracion; column 6 is never filled.
// A right is granted only by the value 1.
using TablaDerechos = std::array<std::array<std::int16_t, 7>, 90>;

// Refresh flags: 15 consumer windows by 9 kinds of master data; -1 changed, 0 up to date.
using TablaRefresco = std::array<std::array<std::int16_t, 9>, 15>;

// Level strings of the company and their total lengths.
struct NivelesEmpresa {
    std::string Niveles;          // account levels, e.g. "21112"
    std::string INiveles;         // income-budget item levels
    std::string ENiveles;         // expense-budget item levels
    std::int16_t LongitudCuenta = 0;     // L, the account length
    std::int16_t LongitudIngresos = 0;
    std::int16_t LongitudEgresos = 0;

    // The three level strings with the lengths they give (the sum of their digits). Throws
    // std::invalid_argument on a level string that is not digits.
    static NivelesEmpresa Desde(std::string niveles, std::string iniveles, std::string eniveles);
};

// Last position and size of the main window, from the session row.
struct VentanaSesion {
    std::int16_t Left = 0;
    std::int16_t Top = 0;
    std::int16_t Width = 0;
    std::int16_t Height = 0;
};

// Connections of the second data-access interface, by number (0-based slots).
inline constexpr int kConexionEmpresa = 0;       // 1: the company-year database
inline constexpr int kConexionOtraEmpresa = 1;   // 2: another company's database
inline constexpr int kConexionTrabajo = 2;       // 3: the work database

// Number of entries of the company table-name array.
inline constexpr int kArchivosEmpresa = 23;

// Calls from the database core into the main window and the shell's other parts. Each may be
// empty (tests, batch use); the caller that owns the function sets it.
struct Enlaces {
    // Switches every rights-bound command off (false) or back to the user's rights (true).
    std::function<void(bool habilitar)> ConfigurarMenus;
    // Writes the status bar: panel and mode as the status-bar contract gives them.
    std::function<void(int panel, int modo)> MostrarEstado;
    // Registers the company-year database as an ODBC data source; true when registered.
    std::function<bool(const std::string& descripcion, const std::string& nombreFuente,
                       const std::filesystem::path& baseDatos)> RegistrarODBC;
    // Closes the session and ends the program.
    std::function<void()> TerminarSesion;
    // Hourglass pointer on (true) / previous pointer back (false).
    std::function<void(bool ocupado)> CursorOcupado;
};

struct Sesion {
    Sesion();
    ~Sesion();
    Sesion(const Sesion&) = delete;
    Sesion& operator=(const Sesion&) = delete;

    // --- shared objects --------------------------------------------------------------------
    TablaDerechos DerechosUsuario{};                        // every cell 0 at start
    std::unique_ptr<plugins::Archivodb> GestorBases;                 // the one database file manager
    std::unique_ptr<common::clsCadenas> Utilitario;         // string and field utilities

    // Set by start-up (classes of later subsystems).
    std::shared_ptr<clsControldeErrores> ControlErrores;
    std::shared_ptr<cHtmlHelp> AyudaHtml;
    std::array<std::shared_ptr<clsStack>, 3> PilaCursor;    // [0] saves the mouse pointer
    std::shared_ptr<clsPresentacion> PantallaInicio;        // released when start-up ends
    QMainWindow* VentanaPrincipal = nullptr;                // owned by start-up (Qt parent chain)

    // --- names and folders -----------------------------------------------------------------
    std::string TablaEmpresas = "xCtbEmp";
    std::filesystem::path UnidadPrograma;       // root folder of the program's "drive"
    std::filesystem::path CarpetaInstalacion;   // UnidadPrograma/Vorlan/VORLAN20
    std::filesystem::path RutaBaseSistema;      // CarpetaInstalacion/Database Files/VORLAN20.db
    std::filesystem::path RutaSistemaSinUnidad; // Vorlan/VORLAN20/Database Files/VORLAN20.db (relative)
    std::filesystem::path UnidadDatos;          // folder holding the shared system database
    std::filesystem::path CarpetaDatos;         // folder of the current company's databases; empty = none

    // --- passwords (from the settings; never logged or shown) --------------------------------
    std::string ClaveBase;        // password of every database file and connection
    std::string ClaveBaseNueva;   // password of a system database created on another root

    // --- databases -----------------------------------------------------------------------------
    // A closed Database is the empty handle (isOpen() false). The objects never move, so a
    // pointer to one of them stays valid while its connection is replaced.
    db::Database BaseSistemaLocal;   // system database of the install folder: models and templates
    db::Database BaseSistema;        // shared system database: companies, session row, users, rights
    db::Database BaseEmpresa;        // open company-year database
    db::Database BaseTrabajo;        // work database
    std::string NombreBaseTrabajo;   // "Dmm" + code + yy + ".db"

    std::array<std::unique_ptr<common::ConexionADO>, 3> ConexionesADO;
    std::array<std::unique_ptr<common::clsConexionADO>, 3> AyudantesADO;   // n runs SQL over connection n

    // --- company, period, user ----------------------------------------------------------------
    std::string FechaTrabajo;      // "DD-MM-YYYY"
    std::string MesProceso;        // "01" opening, "02".."13" January..December, "14" closing
    std::string AnoProceso;        // "2024"
    std::int16_t MesBloqueado = 0; // 1 when the processing period is closed

    std::string CodigoEmpresa;
    std::string NombreEmpresa;
    std::string RucEmpresa;        // "RUC:" + RUC
    NivelesEmpresa NivelesCuenta;   // level strings and lengths
    std::int16_t TipoPlan = 0;
    std::string UsuarioPortalEmpresa;   // the company's tax-portal user
    std::string ClavePortalEmpresa;     // its password, decrypted (memory only)

    std::string UsuarioActual;
    std::string ClaveIngresada;
    std::int16_t IndiceUsuario = 0;

    bool OpcionArrastre = false;
    bool OpcionAutocompletar = false;
    bool OpcionMaximizado = false;
    VentanaSesion Ventana;

    TablaRefresco TablasModificadas{};

    // Physical table names of the session's year and period (see InitTableNames).
    std::array<std::string, kArchivosEmpresa> ArchivosEmpresa;
    std::string ArchivoTrMes;
    std::string ArchivoMTrMes;

    // Text in which modal dialogs return their choice; empty means cancelled.
    std::string ResultadoDialogo;

    // Calls into the main window and the other parts of the shell.
    Enlaces enlaces;

    // The two-digit year of AnoProceso ("24" for "2024").
    std::string anoCorto() const;
};

// Sets the folders that derive from the program's root folder.
void fijarUnidadPrograma(Sesion& s, const std::filesystem::path& raiz);

// Reads ClaveBase (default "qzk") and ClaveBaseNueva from the settings, section "Seguridad".
// A missing ClaveBaseNueva is generated once (eight characters) and stored in the settings.
void leerClaves(Sesion& s, QSettings& settings);

// Install folder, system database folder and system database file below a root folder.
std::filesystem::path carpetaInstalacion(const std::filesystem::path& raiz);
std::filesystem::path carpetaBaseSistema(const std::filesystem::path& raiz);
std::filesystem::path rutaBaseSistema(const std::filesystem::path& raiz);

} // namespace vorlan::shell
