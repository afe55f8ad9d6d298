#pragma once
// The install folder tree below the program's root folder, the copy of the shipped files and
// the folder choice.
#include <QDialog>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "session/Sesion.h"
#include "ui/messages.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace vorlan::shell {

// Makes sure that root/Vorlan/VORLAN20 with "Database Files" and "Layout Files", and root/Temp,
// exist, and copies the shipped databases (program folder/"Database Files"/*.db) and grid
// layouts (program folder/"Layout Files") that are missing. An existing file is never
// overwritten. False when a folder cannot be made or no shipped database was found.
bool VerificarDirectorios(const std::filesystem::path& raiz, const std::filesystem::path& carpetaPrograma);

// Copies every file of `origen` whose name ends with `extension` (empty: every file) into
// `destino`, never overwriting an existing file and passing over a failed copy. When no file
// matches, shows "Ningún  " + etiqueta + " Archivo encontrado." and returns false.
bool BuscaArchivos(const std::filesystem::path& origen, const std::string& extension,
                   const std::filesystem::path& destino, const std::string& etiqueta);

// A folder path without a trailing separator (the root "/" stays as it is).
std::string NormalizeFolderPath(const std::string& ruta);
// True when a file or folder of that name exists; false for the empty text.
bool FolderExists(const std::string& ruta);
// The folder the user chooses, or the empty text.
std::string BrowseForFolder(const std::string& titulo, const std::string& inicio);
std::string BrowseFolderOfForm(const std::string& titulo, QWidget* duenno);

// "Directorio de destino de archivos actualizados 2020": the destination folder of the
// databases converted from an earlier version. Leaves the folder in ResultadoDialogo, or the
// empty text when the user cancels.
class Directorio : public QDialog {
    Q_OBJECT
public:
    explicit Directorio(Sesion& s, QWidget* parent = nullptr);
    QLabel* lblExplicacion;
    QLineEdit* txtDirectorio;
    QPushButton* cmdExaminar;
    std::array<QPushButton*, 2> cmdStandard;   // 0 "&Aceptar", 1 "&Cancelar"
    // The default folder: the install folder's "Database Files".
    std::filesystem::path carpetaPorDefecto() const;
    void cmdExaminar_Click();
    void cmdStandard_Click(int indice);
    // Escape and the window's close button: as "&Cancelar".
    void reject() override;

private:
    Sesion& s_;
};

// How the conversion shows "Directorio" (start-up installs the window; while none is installed
// the folder is asked with the plain folder choice, so that batch use and tests script it).
inline std::function<void(Sesion&)>& dialogoDirectorio() {
    static std::function<void(Sesion&)> f;
    return f;
}
// Shows "Directorio" modally; the choice is left in s.ResultadoDialogo (empty: cancelled).
inline void MostrarDirectorio(Sesion& s) {
    s.ResultadoDialogo.clear();
    if (dialogoDirectorio()) {
        dialogoDirectorio()(s);
        return;
    }
    ui::FileChoice eleccion;
    eleccion.title = "Directorio de destino de archivos actualizados 2020";
    eleccion.startFolder = s.CarpetaInstalacion / "Database Files";
    eleccion.folder = true;
    auto carpeta = ui::messages().choose(eleccion);
    s.ResultadoDialogo = carpeta ? carpeta->string() : std::string();
}

// A mounted file system as the network listing sees it.
struct VolumenMontado {
    std::string raiz;       // mount point (the "local name")
    std::string origen;     // device: "servidor:/export", "//servidor/recurso" ...
    std::string tipo;       // file-system type: "nfs4", "cifs" ...
};
// The mounted file systems of the machine.
std::vector<VolumenMontado> VolumenesMontados();
// True for the file-system types of network connections (NFS, SMB/CIFS, SSHFS, 9P ...).
bool EsSistemaDeRed(const std::string& tipo);

// The network connections: each entry mount point + tab + remote source, also added to the
// list box when one is given. Returns the number of entries, or -1 when there is no network
// connection (the list box then shows the fallback folder and "Error en la Red o no existen
// Conectores Logicos."). unidadPrograma is the program's root folder.
std::int16_t ListarConexionesRed(std::vector<std::string>& lista, QListWidget* lb,
                                 const std::filesystem::path& unidadPrograma,
                                 const std::vector<VolumenMontado>& volumenes = VolumenesMontados());

} // namespace vorlan::shell
