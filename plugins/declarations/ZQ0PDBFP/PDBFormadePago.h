#pragma once
// ZQ0PDBFP: the payment-method declaration file (command plug-in "ZQ0PDBFP.PDBFormadePago"). Its
// action shows the window frmPDBFormadePago ("DPB de Forma de Pago"), where the user chooses a
// folder; Accept writes the month's file "F" there.
#include "Plugins.h"
#include "PDBComun/DeclaracionPDB.h"
#include "PDBComun/VentanaPDB.h"

namespace vorlan::plugins {

inline constexpr const char* kClasePDBFormadePago = "ZQ0PDBFP.PDBFormadePago";

class frmPDBFormadePago : public pdb::VentanaPDB {
    Q_OBJECT
public:
    frmPDBFormadePago(const pdb::SesionPDB& s, QWidget* owner = nullptr);

protected:
    void Trabajo() override;

private:
    pdb::SesionPDB s_;
};

class PDBFormadePago : public common::ComandoPlugin {
public:
    void Execute() override { PDBFormadePago_Execute(); }
    void PDBFormadePago_Execute();
};

void registrarZQ0PDBFP(common::RegistroPlugins& registro);

} // namespace vorlan::plugins
