#pragma once
// The entry of a new fixed asset while a purchase line is edited: the modal "Detalle de Activos
// Fijos" that the line editor's new-asset button opens. Its accept stores the asset under the
// lowest free code and hands code, type, number and name back to the line editor.
#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "common/clsCombo.h"
#include "ui_AuxiliardeActivoFijo.h"

namespace vorlan::shell {
struct Sesion;
}
namespace vorlan::vouchers {
class Transacciones1;
}

namespace vorlan::assets {

class AuxiliardeActivoFijo : public QDialog, public common::ValidaCampo {
    Q_OBJECT
public:
    AuxiliardeActivoFijo(vouchers::Transacciones1& editor, QWidget* parent = nullptr);
    ~AuxiliardeActivoFijo() override;

    Ui::AuxiliardeActivoFijo ui;
    // The reset: defaults, and for a new line the proposed code handed to the editor.
    void ClearForm();
    bool ValidateField(QWidget* ctrl) override;
    // The save: false when a check failed or the row could not be written (nothing written, the
    // hand-back values as they were); true once the asset is stored and handed back.
    bool ActualizacionDatos();
    void cmdStandard_Click(int index);
    // The quick add of a category (true) or a unit; the new code is shown in its list.
    void cmdAgregar(bool categoria);
    // The quick-add dialog (caption item, code-table prefix, proposed name) → the new code or
    // "" ; replaceable (tests script it).
    std::function<std::string(const std::string& item, const std::string& prefijo, const std::string& nombre)> agregarCodigo;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void tipoElegido();
    std::string tablaActivos() const;
    void cancelar();

    vouchers::Transacciones1& editor_;
    shell::Sesion& s_;
    common::clsCombo unidades_, categorias_, tipos_;
    bool reiniciado_ = false;
    bool cerrando_ = false;
};

// Opens the entry over the main window for the line editor (its cmdNuevoActivo).
void AbrirAuxiliardeActivoFijo(vouchers::Transacciones1& editor);

} // namespace vorlan::assets
