#pragma once
// The options window of the legal books: currency, the options of the selector code (level list,
// "Según SUNAT", "Libro Auxiliar del Banco", "C&onfigurar Reporte") over the report frame's print
// panel, with the nine work tables the builders fill. PrepararReporte runs the code's builder and
// hands its report to the viewer.
#include <memory>
#include <span>
#include <string>

#include "FormularioReporte.h"
#include "RBimonetario.h"

namespace Ui {
class frmRBimonetario;
}

namespace vorlan::plugins {

class frmRBimonetario : public common::FormularioReporte {
    Q_OBJECT
public:
    // Loads the window for the session's selector code: title, the pre-selected currency, the
    // table names of the year and the nine work tables. `tcfWrk` and `tcurSaldo` are the bank
    // reconciliation's work table and opening balance (codes 610 and 620).
    frmRBimonetario(const common::ParametrosdeSesion& sesion, const std::string& tcfWrk = {},
                    db::Currency tcurSaldo = {}, std::span<const libros::FilaSelector> tabla = libros::TablaSelector());
    ~frmRBimonetario() override;

    // Runs the builder of the code and hands its report to the viewer. A builder that fails is
    // shown and nothing is handed over; a code without a report says so; both answer false.
    bool PrepararReporte() override;

    // Shows the options of the code; the level list is filled again (keeping the chosen level).
    // Run on every activation.
    void MostrarOpciones();
    // "C&onfigurar Reporte": the configuration window of the code, modal over this one.
    void cmdConfigurar_Click();

    int iReporte() const { return iReporte_; }
    const libros::TablasLibro& Tablas() const { return tablas_; }
    // The options as the builders read them.
    libros::ContextoLibro Contexto();

    Ui::frmRBimonetario& ui() { return *ui_; }

protected:
    bool event(QEvent* e) override;
    // Formats 1.1 and 1.2 are printed without the balance check.
    bool VerificarSaldos() const override;

private:
    std::unique_ptr<Ui::frmRBimonetario> ui_;
    const libros::FilaSelector* fila_ = nullptr;
    int iReporte_ = 0;
    libros::TablasLibro tablas_;
    std::string tcfWrk_;
    db::Currency tcurSaldo_;
    bool configurando_ = false;
};

} // namespace vorlan::plugins
