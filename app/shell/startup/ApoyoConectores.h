#pragma once
// "Seleccione la conección": the choice of one of the workstation's network connections as the
// place of the databases. The choice goes back in the session's dialog result.
#include <QDialog>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "session/Sesion.h"
#include "shell/startup/Directorios.h"

class QListWidget;
class QPushButton;

namespace vorlan::shell {

class ApoyoConectores : public QDialog {
    Q_OBJECT
public:
    explicit ApoyoConectores(Sesion& s, QWidget* parent = nullptr);

    QListWidget* List1;
    std::array<QPushButton*, 2> cmdStandard;   // 0 "Aceptar", 1 "Cancelar"
    // The connection the opener looks for (its mount point); the matching entry is selected
    // when the window shows.
    std::string sDriveaBuscar;

    // Fills the list, and the given array, with the network connections.
    void LoadDrivesLogicalList(std::vector<std::string>& lista,
                               const std::vector<VolumenMontado>& volumenes = VolumenesMontados());
    // 0 accepts the selected entry, 1 cancels; either closes the window. The result is left in
    // the session's dialog result: the connection's folder, the program's database folder for
    // the error entry, or empty.
    void cmdStandard_Click(int indice);

protected:
    void showEvent(QShowEvent* e) override;

private:
    Sesion& s_;
};

// The opener's sequence: the window with the connections, the current one selected; the
// chosen folder, or empty when nothing was chosen.
std::string ElegirConexion(Sesion& s, const std::string& actual, QWidget* owner = nullptr,
                           const std::function<void(QDialog&)>& mostrar = {});

} // namespace vorlan::shell
