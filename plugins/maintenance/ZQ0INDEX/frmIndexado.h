#pragma once
// The re-indexer's window "Ordenamiento de Archivos": the ticked groups of tables, or the whole
// database followed by its compaction, worked table by table; what was deleted, the repeated
// balance keys and the tables that failed are shown at the end, and a failed table keeps its tick.
#include <QDialog>

#include <memory>
#include <string>
#include <vector>

#include "ParametrosdeSesion.h"
#include "common/Compactacion.h"
#include "Reindexado.h"

class QProgressBar;

namespace Ui {
class frmIndexado;
}

namespace vorlan::plugins {

class frmIndexado : public QDialog {
    Q_OBJECT
public:
    explicit frmIndexado(const common::ParametrosdeSesion& p, QWidget* parent = nullptr);
    ~frmIndexado() override;

    // "&Aceptar": the ticked boxes, or the whole database (box 7) with its compaction.
    void cmdAceptar_Click();
    // "Eliminar datos de Autocompletar".
    void EliminarAutocompletar();
    // The names of every table of the company database, in its order.
    std::vector<std::string> ListarTablas();
    // Compacts the company database in place through the main program's connection; a failure
    // leaves the file as it was.
    common::ResultadoCompactacion CompactarEmpresa();
    void MostrarAvance(QProgressBar* panel, int porcentaje);
    const std::vector<indexado::ResultadoTabla>& Resultados() const { return resultados_; }

private:
    void trabajar(int casilla, int tipo, const std::string& tabla);

    std::unique_ptr<Ui::frmIndexado> ui_;
    common::ParametrosdeSesion p_;
    indexado::Contexto contexto_;
    std::vector<indexado::ResultadoTabla> resultados_;
    std::vector<bool> fallidas_;
};

} // namespace vorlan::plugins
