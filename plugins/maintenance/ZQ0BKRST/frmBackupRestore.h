#pragma once
// The backup-and-restore window: backup of every company's or one company's databases into a
// zip archive; restore of an archive's ticked databases into the data folder (earlier versions
// converted when asked), the restored companies registered in the system database.
#include <QDialog>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ParametrosdeSesion.h"
#include "Respaldo.h"

class QTableWidget;

namespace Ui {
class frmBackupRestore;
}

namespace vorlan::plugins {

class frmBackupRestore : public QDialog {
    Q_OBJECT
public:
    frmBackupRestore(const common::ParametrosdeSesion& p, bool backup, QWidget* parent = nullptr);
    ~frmBackupRestore() override;

    // Rebuilds the summary text.
    void MostrarResumen();
    // Shows a percentage on the progress bar.
    void MostrarAvance(int porcentaje);
    // A progress report of the backup or restore, by the zip library's action codes.
    void AccionZip(int accion, const std::string& archivo, int porcentaje, std::uint64_t tamano);

    // The steps of the buttons, callable from tests.
    void opBackup_Click(int index);
    void cmbArchivos_Click();
    void cmdExaminar_Click();
    void cmdDestino_Click();
    void cmdAceptar_Click();
    // Restore: unpacks `archivo` into a new temporary folder and lists its databases.
    void ExtraerArchivoTemporal(const std::filesystem::path& archivo);
    // Restore: the file names ticked in the list (written by the tick list's "&Aceptar").
    std::vector<std::string>& ArchivosElegidos() { return elegidos_; }
    const std::string& ArchivoZip() const { return archivoZip_; }
    const std::filesystem::path& cPath() const { return cPath_; }
    const std::string& TablaListaArchivos() const { return tablaLista_; }

private:
    void GenerarBackup();
    void Restaurar();
    bkrst::Abridor abridor() const;
    // The work database of the tick list: the session's, or one of the window's own when no
    // company is open (a first restore).
    vorlan::db::Database& trabajo() { return p_.tdbWorkArea ? *p_.tdbWorkArea : trabajoPropio_; }

    std::unique_ptr<Ui::frmBackupRestore> ui_;
    common::ParametrosdeSesion p_;
    bool backup_;
    std::filesystem::path cPath_;
    std::string archivoZip_;
    std::uint64_t tamanoComprimido_ = 0;
    std::string tablaLista_;
    std::unique_ptr<bkrst::CarpetaTemporal> temporal_;
    std::vector<bkrst::Miembro> miembros_;
    std::vector<std::string> elegidos_;
    std::unique_ptr<bkrst::CarpetaTemporal> carpetaTrabajo_;
    vorlan::db::Database trabajoPropio_;
};

// The tick list "Lista de archivos a Restaurar" over the work table: a ticked row has Marcar 1.
// "&Aceptar" writes the marks back in one transaction.
class ListaArchivos : public QDialog {
    Q_OBJECT
public:
    ListaArchivos(vorlan::db::Database& trabajo, const std::string& tabla, QWidget* parent = nullptr);
    void SeleccionarTodo();
    void InvertirSeleccion();
    void Aceptar();

private:
    vorlan::db::Database& trabajo_;
    std::string tabla_;
    QTableWidget* grilla_;
};

} // namespace vorlan::plugins
