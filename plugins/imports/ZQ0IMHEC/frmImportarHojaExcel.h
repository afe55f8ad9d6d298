#pragma once
// The import window "Importar Hoja Excel": the preview `fa` of a sheet read from a .xlsx or .csv
// file or pasted from the clipboard, the 27 field boxes onto which sheet columns are dragged
// (each with its letter label lblColumna_0..26), the voucher type box, the account grid TDBGrid1
// over the work table with its totals, the layout file buttons, and the commands
// "Consi&stencia" and "Imp&ortar". The checks and the import are Importacion's; the window hands
// them what it shows (Estado) and shows their results. "Imp&ortar" is enabled only by a check
// without errors, and any later change of the sheet, the mapping, the boxes or the account rows
// disables it again.
#include <QDialog>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ParametrosdeSesion.h"
#include "ZQ0IMHEC/Importacion.h"
#include "ZQ0IMHEC/PlantillaImportacionExcel.h"
#include "ZQ0IMHEC/clsGrid60Detalle.h"
#include "ZQ0IMHEC/clsTDBGridCalculo.h"
#include "sheet/sheet.h"

class QLabel;
class QLineEdit;
namespace Ui { class frmImportarHojaExcel; }
namespace vorlan::common { class clsCombo; }
namespace vorlan::plugins { class Archivodb; }

namespace vorlan::plugins {

class ModeloMuestra;

class frmImportarHojaExcel : public QDialog {
    Q_OBJECT
public:
    // The session values (company-year, system and work databases, year, period, levels, data
    // folder; owner NewHDC). Makes the work table from the model xCtbImptr in the work database;
    // std::invalid_argument without those databases, std::runtime_error when the table cannot be
    // made.
    explicit frmImportarHojaExcel(const common::ParametrosdeSesion& p);
    // Drops the work table.
    ~frmImportarHojaExcel() override;

    std::unique_ptr<Ui::frmImportarHojaExcel> ui;

    // ---- the sheet
    // "Cargar Excel": a chosen .xlsx or .csv file, its first sheet, after the reset.
    void cmdLoadSheet_Click();
    // "Recargar": the same file read again; the mapping and the account rows stay.
    void cmdRecargar_Click();
    // "Pegar hoja Excel": the clipboard's text (tab-separated, CR LF between rows), after the reset.
    void cmdPegar_Click();
    // Reads a file into the preview; false, after the reader's message, when it cannot be read.
    bool LeerArchivo(const std::filesystem::path& archivo, bool limpiar);
    // Shows a sheet in the preview.
    void MostrarHoja(const sheet::Hoja& h);
    // The reset before a new sheet: boxes, letters, mapping, totals and account rows emptied.
    void LimpiarAsignacion();

    // ---- the mapping
    // A preview column dropped on the box of field `indice`; false when refused.
    bool SoltarEnCampo(int indice, int columna);
    // The double click on a letter: the field loses its column and its box is emptied.
    void QuitarColumna(int indice);
    // Shows a whole mapping (after a layout is loaded): letters, samples, totals, type name.
    void AplicarColumnas();
    void MostrarMuestra(int indice, int columna);
    void MostrarAvance(double fraccion);

    // ---- the layout file
    void cmdGrabarCnfg_Click();
    void cmdLoadCnfg_Click();
    bool GrabarPlantilla(const std::filesystem::path& archivo);
    bool CargarPlantilla(const std::filesystem::path& archivo);

    // ---- the commands
    // "Consi&stencia": the check; "Sin error..." or the error list; enables "Imp&ortar" when clean.
    void cmdConsistencia();
    // "Imp&ortar": the import; its message, then the window closes. A failure is shown and the
    // window stays as it was, "Imp&ortar" disabled.
    void cmdImportar();

    // What the window shows, as the check and the import read it.
    imhec::EstadoImportacion Estado() const;

    QLineEdit* Caja(int indice) const { return cajas_[static_cast<std::size_t>(indice)]; }
    QLabel* Etiqueta(int indice) const { return etiquetas_[static_cast<std::size_t>(indice)]; }
    imhec::clsGrid60Detalle& GridManagerDetails() { return grilla_; }
    const std::string& ArchivoTrabajo() const { return tabla_.nombre; }
    const std::vector<std::vector<std::string>>& Celdas() const { return celdas_; }
    int TotalFilas() const { return static_cast<int>(celdas_.size()); }
    // The text of a preview cell (row from 1, column from 1); empty outside the sheet.
    std::string Celda(int fila, int columna) const;

    std::array<std::string, 28> ColumnasAsignadas{};
    std::array<std::string, 28> CamposColocados{};
    bool swArrastre = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Invalidar();
    bool FilasCuentaCompletas();
    void ValidarCaja(int indice);
    void TipoDejado();
    void MostrarColumnaRegistro();
    std::string SiguienteNumeroVoucher();
    std::string Muestra(int columna) const;
    bool HayHoja() const { return !celdas_.empty(); }
    void IniciarArrastre(int columna);
    void FijarCaja(int indice, const std::string& valor);

    // The work table, dropped when the window goes (also when its making fails half way).
    struct TablaTrabajo {
        db::Database* base = nullptr;
        std::string nombre;
        TablaTrabajo() = default;
        TablaTrabajo(const TablaTrabajo&) = delete;
        TablaTrabajo& operator=(const TablaTrabajo&) = delete;
        ~TablaTrabajo();
    };

    common::ParametrosdeSesion p_;
    imhec::Contexto c_;
    imhec::Tablas t_;
    std::unique_ptr<Archivodb> GestorBases_;
    TablaTrabajo tabla_;
    std::array<QLineEdit*, imhec::kCampos> cajas_{};
    std::array<QLabel*, imhec::kCampos> etiquetas_{};
    std::vector<std::vector<std::string>> celdas_;
    std::filesystem::path archivo_;
    ModeloMuestra* modelo_ = nullptr;
    imhec::clsGrid60Detalle grilla_;
    imhec::clsTDBGridCalculo CalculoFile;
    common::clsCombo* ComboTipos_ = nullptr;
    bool ocupado_ = false;
    bool validando_ = false;
};

} // namespace vorlan::plugins
