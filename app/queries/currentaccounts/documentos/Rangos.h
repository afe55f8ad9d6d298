#pragma once
// "Seleccionar el Rango": restricts the pending-documents reports to a range of auxiliaries, a
// range of due dates and one document series of the account shown. The window makes it once and
// shows it again and again: the codes and dates typed stay until "&Cancelar". It returns values,
// never condition text.
#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DocumentosPendientes.h"

namespace Ui { class Rangos; }
namespace vorlan::shell { struct Sesion; }

namespace vorlan::queries {

class MarcoConsulta;

class Rangos : public QDialog {
    Q_OBJECT
public:
    explicit Rangos(shell::Sesion& s, QWidget* parent = nullptr);
    ~Rangos() override;

    std::unique_ptr<Ui::Rangos> ui;

    // The account whose series are offered; empty hides the series.
    std::string Cuenta;
    // The range: the caller presets it with its own before showing; "&Aceptar" sets the range of
    // the boxes, "&Cancelar" an empty one. Closed otherwise, it keeps the caller's.
    RangoPendientes Resultado;

    // Fills the series list (text, numeric value); the number of items.
    int LoadComboBox(const std::vector<std::pair<std::string, std::int64_t>>& series);
    // "&Aceptar" (0) and "&Cancelar" (1).
    void cmdStandard_Click(int indice);

protected:
    void showEvent(QShowEvent* e) override;

private:
    shell::Sesion& s_;
    MarcoConsulta* marco_ = nullptr;
    bool centrado_ = false;
};

} // namespace vorlan::queries
