#pragma once
// "Generación de Registro PLE": the output folder of an electronic book and the choice of
// writing only the corrections (state 9), asked before a register window writes a book file.
// The answer is kept in CarpetaPLE and SoloCorrecciones: both empty after "&Cancelar" or when
// the company's RUC fails its check digit, so the caller writes nothing. The dialog reads the
// setting of the last folder written; the windows that write a book save it (GuardarCarpetaPLE).
#include <QDialog>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSettings;

namespace vorlan::ebooks {

class DirectorioPLE : public QDialog {
    Q_OBJECT
public:
    // rucEmpresa: the company's caption "RUC: " + RUC; carpetaDatos: where the folder choice starts
    // when no book was written yet; settings: the per-user settings (may be null).
    DirectorioPLE(std::string rucEmpresa, std::filesystem::path carpetaDatos, QSettings* settings,
                  QWidget* parent = nullptr);

    QLineEdit* txtDirectorio;
    QPushButton* cmdExaminar;
    QCheckBox* chk9;
    std::array<QPushButton*, 2> cmdStandard;   // 0 "&Aceptar", 1 "&Cancelar"

    // The answer of the last use: the folder, and "0"/"1" for the corrections-only choice.
    const std::string& CarpetaPLE() const { return carpetaPLE_; }
    const std::string& SoloCorrecciones() const { return soloCorrecciones_; }

    // Clears the last answer and the box, shows the dialog modally (through the program's modal
    // runner) and answers whether a folder was accepted.
    bool Preguntar();

    void cmdExaminar_Click();
    void cmdStandard_Click(int indice);
    void reject() override;

private:
    std::string rucEmpresa_;
    std::filesystem::path carpetaDatos_;
    QSettings* settings_;
    std::string carpetaPLE_;
    std::string soloCorrecciones_;
};

// The folder where the last electronic book was written, or `porDefecto` when none was.
std::string LeerCarpetaPLE(QSettings* settings, const std::string& porDefecto);
// Saves the folder of a book file just written.
void GuardarCarpetaPLE(QSettings* settings, const std::string& carpeta);
// After a book file is written: tells where and with how many records (and how many characters
// went out as "?"), and saves its folder.
void AvisarLibroGenerado(QSettings* settings, const std::string& carpeta, std::int64_t lineas, std::int64_t sinEquivalente);

} // namespace vorlan::ebooks
