#pragma once
// ZQ0PDBIM: the purchases declaration file (command plug-in "ZQ0PDBIM.PDBImportador"). Its
// action shows the window frmPDBImportacion ("DPB de Importaciones"), where the user chooses a
// folder; Accept writes the month's file "C" there.
#include "Plugins.h"
#include "PDBComun/DeclaracionPDB.h"
#include "PDBComun/VentanaPDB.h"

namespace vorlan::plugins {

inline constexpr const char* kClasePDBImportador = "ZQ0PDBIM.PDBImportador";

class frmPDBImportacion : public pdb::VentanaPDB {
    Q_OBJECT
public:
    frmPDBImportacion(const pdb::SesionPDB& s, QWidget* owner = nullptr);

protected:
    void Trabajo() override;

private:
    pdb::SesionPDB s_;
};

class PDBImportador : public common::ComandoPlugin {
public:
    void Execute() override { PDBImportador_Execute(); }
    void PDBImportador_Execute();
};

void registrarZQ0PDBIM(common::RegistroPlugins& registro);

} // namespace vorlan::plugins
