#pragma once
// The window "Importar datos" of the text journal importer: the heading and the table of the
// file's columns A to S, the options "No Validar el RUC" and "Agregar desde Excel", the file
// chosen through "E&xaminar", and "&Aceptar", which checks the file and, when no line is in
// error, imports it (ArchivoTextoAsientos); the lines in error go to the error list frmErrores.
// The window closes after a run, whatever its outcome.
#include <QDialog>
#include <filesystem>
#include <memory>
#include <optional>

#include "ParametrosdeSesion.h"
#include "ZQ0CONVE/ArchivoTextoAsientos.h"

namespace Ui { class frmConvertidor; }

namespace vorlan::plugins {

class frmConvertidor : public QDialog {
    Q_OBJECT
public:
    // The session values (company-year database, year, period, levels, user, program folder;
    // owner NewHDC). std::invalid_argument without a company-year database. The taxpayer file
    // "Database Files/Contribuyentes.db" below the program folder is opened, only to be read,
    // when it is present; one that cannot be opened is reported and the window goes on without.
    explicit frmConvertidor(const common::ParametrosdeSesion& p);
    ~frmConvertidor() override;

    std::unique_ptr<Ui::frmConvertidor> ui;

    // "E&xaminar": the file dialog; a chosen file goes into txtDirectorio and enables "&Aceptar".
    void cmdExaminar_Click();
    // "&Aceptar": the check and, without errors, the import of the file; then the window closes.
    void cmdAceptar_Click();
    // The progress bar at the fraction done (0 to 1): its percentage and " n%".
    void MostrarAvance(double fraccion);

    bool HayContribuyentes() const { return contribuyentesBase_.has_value(); }
    const conve::ResultadoImportacion& Resultado() const { return resultado_; }

private:
    common::ParametrosdeSesion p_;
    imhec::Contexto c_;
    std::optional<db::Database> contribuyentesBase_;
    std::unique_ptr<conve::Contribuyentes> contribuyentes_;
    conve::ResultadoImportacion resultado_;
};

} // namespace vorlan::plugins
