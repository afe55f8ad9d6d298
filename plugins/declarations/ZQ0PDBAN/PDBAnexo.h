#pragma once
// ZQ0PDBAN: the lodging annex (command plug-in "ZQ0PDBAN.PDBAnexo"). Its action shows the
// window AnexodeHospedaje ("Importar datos") with the layout the guests' workbook must have;
// Accept checks the workbook, lists its faulty lines in "Listado de Errores" or writes the annex.
#include "Plugins.h"
#include "PDBComun/DeclaracionPDB.h"
#include "PDBComun/VentanaPDB.h"

class QCheckBox;

namespace vorlan::plugins {

inline constexpr const char* kClasePDBAnexo = "ZQ0PDBAN.PDBAnexo";

class AnexodeHospedaje : public pdb::VentanaPDB {
    Q_OBJECT
public:
    AnexodeHospedaje(const pdb::SesionPDB& s, QWidget* owner = nullptr);
    QCheckBox* chkNRuc = nullptr;

protected:
    void Trabajo() override;

private:
    pdb::SesionPDB s_;
};

class PDBAnexo : public common::ComandoPlugin {
public:
    void Execute() override { PDBAnexo_Execute(); }
    void PDBAnexo_Execute();
};

void registrarZQ0PDBAN(common::RegistroPlugins& registro);

} // namespace vorlan::plugins
