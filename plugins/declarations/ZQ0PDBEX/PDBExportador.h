#pragma once
// ZQ0PDBEX: the sales declaration file (command plug-in "ZQ0PDBEX.PDBExportador"). Its
// action shows the window frmPDBExportacion ("DPB de Exportaciones"), where the user chooses a
// folder; Accept writes the month's file "V" there.
#include "Plugins.h"
#include "PDBComun/DeclaracionPDB.h"
#include "PDBComun/VentanaPDB.h"

namespace vorlan::plugins {

inline constexpr const char* kClasePDBExportador = "ZQ0PDBEX.PDBExportador";

class frmPDBExportacion : public pdb::VentanaPDB {
    Q_OBJECT
public:
    frmPDBExportacion(const pdb::SesionPDB& s, QWidget* owner = nullptr);

protected:
    void Trabajo() override;

private:
    pdb::SesionPDB s_;
};

class PDBExportador : public common::ComandoPlugin {
public:
    void Execute() override { PDBExportador_Execute(); }
    void PDBExportador_Execute();
};

void registrarZQ0PDBEX(common::RegistroPlugins& registro);

} // namespace vorlan::plugins
