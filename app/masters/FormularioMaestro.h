#pragma once
// The frame every master form follows: a list tab and four record tabs over one record page,
// the list of the table, the edit and standard buttons, and the host-form members that the list
// manager and the main window call (ClearForm, EnableForm, DataToForm, PreparacionDeDatos,
// ActualizacionDatos, ValidateField, cmdImprimir, ArchivoPlantilla, CurrentOption).
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Maestros.h"
#include "Reglas.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QSettings;
class QStackedWidget;
class QStandardItemModel;
class QTabBar;
class QTableView;

namespace vorlan::shell {
struct Sesion;
}

namespace vorlan::masters {

// What the master forms need of the program around them. The shell fills it once.
struct ServiciosMaestros {
    shell::Sesion* sesion = nullptr;
    QSettings* settings = nullptr;
    QWidget* ventanaPrincipal = nullptr;                     // owner of the modal dialogs
    std::function<void(int tabla)> marcarTablaModificada;    // refresh flags of the table number
    std::function<void(const std::string& texto)> estado;    // status panel text
};

// The list definition of a master form (its element of the program-wide list definitions).
struct DefinicionGrilla {
    std::string Consulta, Filtro, Orden, Clave, ConsultaReporte, OrdenReporte, ArchivoDiseno;
    std::vector<QString> titulos;   // captions of the list columns
    bool TodoSeleccionado = false;
};

// The text of a "txt" control (line edit or date/number box).
std::string TextoDe(const QWidget* w);

class FormularioMaestro : public QWidget {
    Q_OBJECT
public:
    FormularioMaestro(const ServiciosMaestros& servicios, int nroAcceso, int nroArchivo, QWidget* parent = nullptr);
    ~FormularioMaestro() override;

    // --- the host-form interface --------------------------------------------------------------
    // Empties every "txt" and "cmb" control of the record page; forms add their own resets.
    virtual void ClearForm();
    // Enables every "txt", "cmb" and "op" control of the record page; forms add their own.
    virtual void EnableForm(bool bOption);
    // Fills the controls from the table row of the list's current record.
    virtual void DataToForm() = 0;
    // Prepares the record tab: 0 new, 1 modify, 2 delete.
    virtual void PreparacionDeDatos(std::uint8_t opcion) = 0;
    // Validates and stores an add, modify or delete. False when a check failed or the write
    // failed: the record tab then stays with what the user typed.
    bool ActualizacionDatos(std::uint8_t opcion);
    // Checks one control, found by its object name; shows the message and answers false.
    virtual bool ValidateField(QWidget* ctrl) = 0;
    // Stores the company's rows as the template of new companies (forms with a template).
    virtual void ArchivoPlantilla() {}
    std::uint8_t CurrentOption = 3;

    // --- the frame's controls ----------------------------------------------------------------
    QTabBar* VSIndexTab = nullptr;
    QTableView* TDBGrid1 = nullptr;
    std::array<QPushButton*, 3> cmdEditButtons{};
    std::array<QPushButton*, 2> cmdStandard{};

    // The buttons' Click handlers and the tab switch, as the user runs them.
    void cmdEditButtons_Click(int index);
    void cmdStandard_Click(int index);
    void cambiarPestana(int tab);

    // Reads the list again from the table, clears the form and shows the list (Init_Object).
    void Init_Object();
    int filas() const;                 // rows of the list
    void seleccionarFila(int fila);    // makes a list row the current one
    DefinicionGrilla definicion;
    const std::string& tabla() const { return tabla_; }

protected:
    // Places the form's record page (its Designer form) and finishes the frame.
    void montar(QWidget* registro, const QString& titulo, const QString& tituloGrilla);
    // After a successful save of cmdStandard: true when the form stays on its tab (the next date
    // of the exchange rates).
    virtual bool despuesDeGuardar() { return false; }
    // The key of the record on screen, to make its list row current after a save.
    virtual std::string claveEnPantalla();
    // Whether leaving the box runs its check (the boxes with a Validate handler).
    virtual bool validaAlSalir(QWidget*) { return false; }
    // The controls ActualizacionDatos validates, in order.
    virtual std::vector<QWidget*> controlesValidados() = 0;
    // Writes the add or modify of the record on screen.
    virtual bool guardar(Opcion opcion) = 0;
    // Deletes the rows of the keys (first list column); false when nothing was deleted.
    virtual bool eliminar(const std::vector<std::string>& claves);
    // Deletes every row of the table (the select-all delete).
    virtual bool eliminarTodos();

    // A failed check: its box, the focus back to the control, false.
    bool rechazar(QWidget* ctrl, const Falla& f);
    // The current list row's cell of a column (by its position), or of the first column.
    std::string celda(int columna = 0) const;
    std::vector<std::string> clavesSeleccionadas() const;
    void marcarModificada();
    void estado(const std::string& texto);
    bool derecho(int columna) const;   // 1 Adicionar, 2 Modificar, 3 Eliminar
    db::Database& base();
    shell::Sesion& sesion() { return *servicios_.sesion; }
    const ServiciosMaestros& servicios() const { return servicios_; }
    // The list's key column in the table, for the delete of rows (Codigo, Fecha, Auxiliar...).
    std::string columnaClave_ = "Codigo";
    Campos fijos_;            // fixed columns of every delete (the kind of Grupos)
    std::string tabla_;
    QWidget* registro_ = nullptr;
    // The controls of the record page whose names begin with a prefix.
    std::vector<QWidget*> controles(const std::vector<QString>& prefijos) const;
    void CmdsMgrEdit();
    void habilitarPestana(int tab, bool v);

private:
    void llenarLista();
    ServiciosMaestros servicios_;
    int nroAcceso_, nroArchivo_;
    QStackedWidget* paginas_ = nullptr;
    QStandardItemModel* modelo_ = nullptr;
    bool cambiando_ = false;
};

// --- code lists of the record pages ---------------------------------------------------------------
// Loads a combo with the rows of a query (column 0 shown, column 1 kept as the item's code).
void LlenarCombo(QComboBox* combo, db::Database& base, const std::string& sql, std::initializer_list<db::Value> p = {});
// Makes the combo show the row of a code and returns its name; empty (and no row) when absent.
std::string MostrarCodigo(QComboBox* combo, const std::string& codigo);
// The code of the combo's current row; empty when it shows nothing.
std::string CodigoCombo(const QComboBox* combo);
// Binds a code box to its list: choosing a row writes its code into the box; leaving the box pads
// its code with "0" to largo and shows the code's name in the list (empty when absent).
void EnlazarCodigo(QLineEdit* txt, QComboBox* cmb, int largo);
// Shows a code's name: the box padded and written back, the list on its row; the name.
std::string BuscarCodigo(QLineEdit* txt, QComboBox* cmb, int largo);
// The number typed in a box (0 when none).
double NumeroDe(const QWidget* w);
// Stores the company table's rows as the template table of the install folder's system database,
// after standard message 24. The old template is replaced in one transaction: a failure keeps it.
void GuardarPlantilla(shell::Sesion& s, const std::string& tablaEmpresa, const std::string& plantilla);
void PonerTexto(QWidget* w, const std::string& texto);

} // namespace vorlan::masters
