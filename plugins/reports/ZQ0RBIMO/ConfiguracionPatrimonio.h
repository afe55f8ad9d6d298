#pragma once
// The layout window of the statement of changes in equity: the statement lines in a list, the
// column titles above, the chosen line's account rows below (twelve account and sign pairs). A
// change of line saves the loaded line first when its rows were changed or deleted; "&Grabar"
// saves and closes; a failed save is shown and the window keeps its rows and stays open.
#include <QDialog>
#include <memory>

#include "DisenoPatrimonio.h"
#include "ParametrosdeSesion.h"

namespace Ui {
class ConfiguracionPatrimonio;
}

namespace vorlan::plugins::libros {

class ConfiguracionPatrimonio : public QDialog {
    Q_OBJECT
public:
    ConfiguracionPatrimonio(const common::ParametrosdeSesion& sesion, QWidget* dueno);
    ~ConfiguracionPatrimonio() override;

    Ui::ConfiguracionPatrimonio& ui() { return *ui_; }
    DisenoPatrimonio& Diseno() { return *diseno_; }

    void cmdGrabar_Click();
    // Deletes the selected account rows.
    void EliminarFilas();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void cmbCuentas_Click(int posicion);
    void MostrarTitulos();
    void MostrarCuentas();
    void PonerFila(int fila, const CuentasPatrimonio* f);
    void TituloCambiado(int fila, int columna);
    void CuentaCambiada(int fila, int columna);

    std::unique_ptr<Ui::ConfiguracionPatrimonio> ui_;
    std::unique_ptr<DisenoPatrimonio> diseno_;
    bool llenando_ = false;
};

} // namespace vorlan::plugins::libros
