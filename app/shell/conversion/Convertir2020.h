#pragma once
// Convertir2020: the window of the menu command "Convertidor" ("Utilitarios", "Convertidor base
// de datos versiones anteriores"). Converts the earlier company databases of one folder into
// company-year databases of a destination folder and registers their companies.
#include <QDialog>

#include <filesystem>

#include "BaseOrigen.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace vorlan::shell {
struct Sesion;
}

namespace vorlan::shell::conversion {

class Convertir2020 : public QDialog {
    Q_OBJECT
public:
    explicit Convertir2020(Sesion& s, QWidget* parent = nullptr, AbridorOrigen abrir = abrirBaseJet);

    // The window's default folders below the program's root folder.
    std::filesystem::path carpetaOrigenPredeterminada() const;
    std::filesystem::path carpetaDestinoPredeterminada() const;

    void cmdExaminar_Click();
    void cmdDestino_Click();
    void cmdStandard_Click(int indice);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void ConvertirCarpeta();
    void habilitar(bool si);

    Sesion& s_;
    AbridorOrigen abrir_;
    QLineEdit* txtOrigen_;
    QPushButton* cmdExaminar_;
    QLineEdit* txtDestino_;
    QPushButton* cmdDestino_;
    QPushButton* cmdStandard_[2];
    QLabel* lblEmpresa_;
    QProgressBar* Flood_;
    QString ultimoOrigen_;
    bool convirtiendo_ = false;
};

// The command "Convertidor": shows the window modally over `owner` and releases it.
void AbrirConvertidor(Sesion& s, QWidget* owner);

} // namespace vorlan::shell::conversion
