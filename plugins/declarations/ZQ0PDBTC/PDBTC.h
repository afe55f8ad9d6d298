#pragma once
// ZQ0PDBTC: the exchange rates of the year (command plug-in "ZQ0PDBTC.PDBTC"). Its action shows
// the window PDBTiposC ("Exportar Tipos de Cambio"); Accept writes RUC + ".TC" into the folder.
#include "Plugins.h"
#include "PDBComun/DeclaracionPDB.h"
#include "PDBComun/VentanaPDB.h"

namespace vorlan::plugins {

inline constexpr const char* kClasePDBTC = "ZQ0PDBTC.PDBTC";

class PDBTiposC : public pdb::VentanaPDB {
    Q_OBJECT
public:
    PDBTiposC(const pdb::SesionPDB& s, QWidget* owner = nullptr);

protected:
    void Trabajo() override;

private:
    pdb::SesionPDB s_;
};

class PDBTC : public common::ComandoPlugin {
public:
    void Execute() override { PDBTC_Execute(); }
    void PDBTC_Execute();
};

void registrarZQ0PDBTC(common::RegistroPlugins& registro);

} // namespace vorlan::plugins
