#include "shell/startup/ComandosPlugin.h"

#include <sys/stat.h>

#include <optional>
#include <tuple>

#include "session/ParametrosSesion.h"

#include "clsConexionADO.h"
#include "database/Apertura.h"
#include "database/BaseTrabajo.h"
#include "database/TablasEmpresa.h"
#include "common/Mensajes.h"
#include "db/text.h"

namespace vorlan::shell {

namespace fs = std::filesystem;

namespace {

// The plug-ins that open database files themselves, and the session password of those files.
struct AbreArchivos {
    const char* clase;
    std::string Sesion::*clave;
};
const AbreArchivos kAbrenArchivos[] = {
    {"ZQ0CONVE.Convertidor", &Sesion::ClaveBaseNueva},         // the taxpayer lookup database
    {"ZQ0IMHEC.ImportarHojaExcel", &Sesion::ClaveBaseNueva},
    {"ZQ0BKRST.BackupRestore", &Sesion::ClaveBase},            // backup and restore
    {"ZQ0IMEX.PasarDatos", &Sesion::ClaveBase},                // the copy of a company's data
};

} // namespace

common::ParametrosdeSesion ParametrosPlugin(Sesion& s, const app::Comando& c, QWidget* principal) {
    common::ParametrosdeSesion p = ParametrosSesion(s, principal);
    // No plug-in receives the password: the one that opens a file itself gets an opener that
    // reads the password from the session when it runs.
    for (const auto& a : kAbrenArchivos)
        if (c.destino == a.clase)
            p.AbrirBaseDatos = [&s, clave = a.clave](const fs::path& archivo) { return db::Database::open(archivo, s.*clave); };

    const std::string& clase = c.destino;
    if (clase == "ZQ0UDME.ActualizacionME") p.tcRUC = p.RUC;
    if (clase == "ZQ0BKRST.BackupRestore") {
        if (s.CarpetaDatos.empty()) p.setDataFolder(s.CarpetaInstalacion / "Database Files");
        p.tadoCn1 = s.ConexionesADO[kConexionTrabajo].get();
    }
    // The data transfer finds its files beside the system database.
    if (clase == "ZQ0IMEX.PasarDatos") p.LocalizacionExe = s.BaseSistemaLocal.path().parent_path();
    p.setSelector(SelectorDePlugin(s, c));
    return p;
}

common::SelectorPlugin SelectorDePlugin(const Sesion& s, const app::Comando& c) {
    common::SelectorPlugin sel;
    sel.tiReporte = c.selector.tiReporte;
    sel.tcTipo = c.selector.tcTipo;
    const int fila = c.selector.filaAcceso;
    if (fila >= 0 && fila < static_cast<int>(s.DerechosUsuario.size()))
        sel.tiAcceso = s.DerechosUsuario[static_cast<std::size_t>(fila)][5];
    if (c.selector.bandera == "IsSimplificado") sel.IsSimplificado = c.selector.valorBandera;
    if (c.selector.bandera == "boBackupRestore") sel.boBackupRestore = c.selector.valorBandera;
    if (c.selector.bandera == "tiCerrado") sel.tiCerrado = s.MesBloqueado;
    return sel;
}

namespace {

// What tells one file from another at a path: a restore puts a new file in place of the old one.
using IdentidadArchivo = std::tuple<dev_t, ino_t, off_t, long long, long long>;
std::optional<IdentidadArchivo> IdentidadDe(const fs::path& archivo) {
    struct stat e {};
    if (archivo.empty() || ::stat(archivo.c_str(), &e) != 0) return std::nullopt;
    return IdentidadArchivo{e.st_dev, e.st_ino, e.st_size, static_cast<long long>(e.st_mtim.tv_sec),
                            static_cast<long long>(e.st_mtim.tv_nsec)};
}

} // namespace

common::ResultadoPlugin EjecutarComandoPlugin(Sesion& s, const app::Comando& c, QWidget* principal,
                                              const common::VerificacionAcceso& acceso,
                                              common::RegistroPlugins& registro) {
    const bool nueva = c.patron == app::Patron::PluginNuevo;
    const bool indexado = c.key == "utIndex";
    const bool copia = c.key == "Backup" || c.key == "Restore";
    if (!indexado && !copia)
        return common::EjecutarPlugin(registro, c.destino, ParametrosPlugin(s, c, principal), SelectorDePlugin(s, c),
                                      acceso, nueva);
    if (registro.EnUso(c.destino)) return common::ResultadoPlugin::Ignorado;
    // A restore works on the files of the company in process: the user is told that it is
    // closed for the restore and opened again afterwards, and may leave it as it is.
    const bool empresaAbierta = s.BaseEmpresa.isOpen() && !db::text::trim(s.CodigoEmpresa).empty();
    const std::string empresa = db::text::trim(s.CodigoEmpresa + " " + db::text::trim(s.NombreEmpresa));
    if (c.key == "Restore" && empresaAbierta &&
        !app::MsgQuestionDefaultYes("La empresa " + empresa +
                                    " en proceso se cerrará para restaurar los archivos, y se abrirá de nuevo al "
                                    "terminar.\n¿ Desea continuar ?"))
        return common::ResultadoPlugin::Ignorado;
    // Whether the restore replaced the company's own file is told by the file at its path.
    const fs::path archivoEmpresa = s.BaseEmpresa.isOpen() ? s.BaseEmpresa.path() : fs::path();
    const auto identidadAntes = IdentidadDe(archivoEmpresa);
    auto& ayudante = s.AyudantesADO[kConexionEmpresa];
    // A backup copies the files through the engine, which makes a consistent copy while other
    // connections (this one too) work in them: the company stays open. Closed, a file another
    // workstation holds could not be opened again, and the program would be left without it.
    const bool sigueAbierta = c.key == "Backup" && s.BaseEmpresa.isOpen();
    if (copia) {
        // The files are replaced with the company database closed.
        if (!sigueAbierta && s.BaseEmpresa.isOpen()) s.BaseEmpresa.close();
        if (ayudante) ayudante->CerrarConexion();
        // The work database is the company's: without a company there is none to open.
        if (!s.BaseTrabajo.isOpen() && !db::text::trim(s.CodigoEmpresa).empty()) AbrirBaseTemporal(s);
    } else if (ayudante) {
        ayudante->CerrarConexion();
    }
    // The session's company and year are opened again afterwards, also when the plug-in failed.
    auto reabrir = [&s, &c, empresaAbierta, empresa, sigueAbierta, archivoEmpresa, identidadAntes] {
        if (sigueAbierta && s.BaseEmpresa.isOpen()) return;
        // A company that cannot be opened again (another workstation holds its file past the
        // lock rule's question) leaves the program running without a company, its menus ready
        // to choose one: only the start-up ends the session for a file it cannot open.
        const bool conEmpresa = !db::text::trim(s.CodigoEmpresa).empty() && !db::text::trim(s.AnoProceso).empty();
        const bool abierta =
            conEmpresa && AbrirBaseEmpresa(s, s.CarpetaDatos, s.CodigoEmpresa, anoDosDigitos(s.AnoProceso), false);
        if (abierta) VerificarTamanoBase(s);
        else if (conEmpresa) QuedarSinEmpresa(s);
        // Only what happened is said: a company whose file the restore left in place was opened
        // again, not restored.
        const bool restaurada = !identidadAntes || IdentidadDe(archivoEmpresa) != identidadAntes;
        if (c.key == "Restore" && empresaAbierta)
            abierta ? app::MsgInformation("La empresa " + empresa +
                                          (restaurada ? " se abrió de nuevo tras la restauración." : " se abrió de nuevo."))
                    : app::MsgError("La empresa " + empresa +
                                    " no se pudo abrir de nuevo tras la restauración: elíjala en Archivo - Seleccionar "
                                    "una Empresa (F2).");
    };
    common::ResultadoPlugin r = common::ResultadoPlugin::NoRegistrado;
    try {
        r = common::EjecutarPlugin(registro, c.destino, ParametrosPlugin(s, c, principal), SelectorDePlugin(s, c), acceso);
    } catch (...) {
        reabrir();
        throw;
    }
    reabrir();
    return r;
}

} // namespace vorlan::shell
