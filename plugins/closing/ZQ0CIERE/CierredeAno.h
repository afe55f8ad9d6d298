#pragma once
// CierredeAño ("Asiento de Cierre de Ejercicio"): the closing steps of xCtbCtasCierre in the grid
// TDBGrid1 (a copy the user edits; the saved steps change only with "&Grabar Cfg."), and the
// closing run over the saved steps ("&Aceptar"). The window opens only when nobody else is
// writing to the company database.
#include <QDialog>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Cierre.h"
#include "ParametrosdeSesion.h"

class QKeyEvent;
class QAbstractButton;
class QTableWidget;

namespace Ui { class CierredeAno; }

namespace vorlan::plugins {

class CierredeAno : public QDialog {
    Q_OBJECT
public:
    explicit CierredeAno(const common::ParametrosdeSesion& p, QWidget* parent = nullptr);
    ~CierredeAno() override;

    // False when the window is not to be shown: its tables are in use (told) or cannot be read.
    bool Cargado() const { return cargado_; }

    // The steps of the grid as typed (blank rows left out); nothing, after a message naming the
    // row, when a voucher number or an order is not a whole number.
    std::optional<std::vector<PasoCierre>> PasosGrilla();
    // The buttons: 0 "&Aceptar", 1 "&Cancelar", 2 "&Grabar Cfg.".
    void cmdStandard_Click(int index);
    // "&Grabar Cfg.": the grid's steps replace the saved ones in one transaction; true when saved.
    bool GrabarCtasCierre();

    QTableWidget* grilla() const;
    QAbstractButton* cmdStandard(int index) const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void CargarPasos(const std::vector<PasoCierre>& pasos);
    void AgregarFila(const PasoCierre* paso);
    void AsegurarFilaNueva();
    ContextoCierre contexto() const;

    std::unique_ptr<Ui::CierredeAno> ui;
    common::ParametrosdeSesion p_;
    bool cargado_ = false;
    bool llenando_ = false;
    std::vector<std::pair<std::string, std::string>> cuentas_;   // the chart: code, name
};

} // namespace vorlan::plugins
