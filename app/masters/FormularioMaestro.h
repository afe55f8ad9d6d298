#pragma once
// The frame every master form follows, on the list-grid manager: the host-form members that the
// manager and the main window call (ClearForm, EnableForm, DataToForm, PreparacionDeDatos,
// ActualizacionDatos, ValidateField, ArchivoPlantilla, CurrentOption).
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Maestros.h"
#include "Reglas.h"
#include "common/clsCombo.h"
#include "listgrid/clsTDBGridOLE6.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSettings;
class QTabWidget;

namespace vorlan::app {
class Herramientas;
}

namespace vorlan::masters {

// What the master forms need of the program around them. The shell fills it once.
struct ServiciosMaestros {
    shell::Sesion* sesion = nullptr;
    app::Herramientas* herramientas = nullptr;               // the main window's commands; may be null
    shell::TablaVentanas* ventanas = nullptr;                // saved command states of the windows
    QSettings* settings = nullptr;
    QWidget* ventanaPrincipal = nullptr;                     // owner of the modal dialogs
    std::function<void(int tabla)> marcarTablaModificada;    // refresh flags of the table number
    std::function<void(const std::string& texto)> estado;    // status panel text
};

// The frame of every master form: the host of the list-grid manager (GridManager), with the
// list tab and the four record tabs over one record page, the edit and standard buttons.
class FormularioMaestro : public QWidget, public app::FormularioLista {
    Q_OBJECT
public:
    FormularioMaestro(const ServiciosMaestros& servicios, int nroAcceso, int nroArchivo, QWidget* parent = nullptr);
    ~FormularioMaestro() override;

    // --- the host-form interface the list manager calls --------------------------------------
    QWidget* Ventana() override { return this; }
    // Empties every "txt" and "cmb" control; forms add their own resets.
    void ClearForm() override;
    // Enables every "txt", "cmb" and "op" control; forms add their own.
    void EnableForm(bool bOption) override;
    // Fills the controls from the table row of the list's current record.
    void DataToForm() override = 0;
    // Prepares the record tab: 0 new, 1 modify, 2 delete.
    void PreparacionDeDatos(std::int16_t opcion) override = 0;
    void setCurrentOption(std::int16_t opcion) override { CurrentOption = opcion; }
    // The list and its tabs, for a jump that opens one record of the list (the consistency check).
    app::clsTDBGridOLE6* GestorLista() override { return GridManager.get(); }
    QTabWidget* Pestanas() override { return VSIndexTab; }
    // Validates and stores an add, modify or delete. False when a check failed or the write
    // failed: the record tab then stays with what the user typed.
    bool ActualizacionDatos(std::int16_t opcion);
    // Checks one control, found by its object name; shows the message and answers false.
    virtual bool ValidateField(QWidget* ctrl) = 0;
    // Stores the company's rows as the template of new companies (forms with a template).
    virtual void ArchivoPlantilla() {}
    std::int16_t CurrentOption = 3;

public slots:
    // The main window's print: the form's list report, in the order of the column the list was
    // last sorted by, filtered as the list is.
    virtual void cmdImprimir();

public:

    // --- the frame's members -----------------------------------------------------------------
    std::unique_ptr<app::clsTDBGridOLE6> GridManager;
    QTabWidget* VSIndexTab = nullptr;
    grid::TDBGrid* TDBGrid1 = nullptr;

    // The buttons' Click handlers, as the user runs them.
    void cmdEditButtons_Click(int index);
    void cmdStandard_Click(int index);
    int filas() const;                 // rows of the list
    void seleccionarFila(int fila);    // makes a list row the current one
    app::RegistroLista& definicion();  // the form's list record
    const std::string& tabla() const { return tabla_; }

protected:
    // Places the form's record page (its Designer form), binds the list manager on the table
    // with its key index and reads the list.
    void montar(QWidget* registro, const QString& titulo, const std::string& indice);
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
    // The stored value of a key as the list shows it (the exchange rates' "DD/MM/YYYY" is a date).
    virtual db::Value valorClave(const std::string& celda) const { return db::Value(celda); }
    // The line above the tabs of a form whose list shows one kind at a time: the caption, the
    // list of kinds cmbGrupos, the hint and lblGrupo, the name of the kind shown.
    void montarCabeceraGrupos(const QString& titulo, const QString& pista, QComboBox*& combo, QLabel*& etiqueta);
    // Reads the list again and makes the row of a key current.
    void releerLista(const std::string& clave);

    // The table row of the list's current record (key column = clave, and the fixed columns);
    // standard message 19 and nothing when another user deleted it.
    std::optional<db::Statement> registroActual(const std::string& columna, const db::Value& clave);
    // A failed check: its box, the focus back to the control, false.
    bool rechazar(QWidget* ctrl, const Falla& f);
    // The current list row's cell of a column (by its position).
    std::string celda(int columna = 0) const;
    std::vector<std::string> clavesSeleccionadas() const;
    void marcarModificada();
    void estado(const std::string& texto);
    db::Database& base();
    shell::Sesion& sesion() { return *servicios_.sesion; }
    const ServiciosMaestros& servicios() const { return servicios_; }
    // The report definition of the form's list ("FileDocumentos.rpt").
    std::string archivoReporte_;
    // The list's key column in the table, for the delete of rows (Codigo, Fecha, Auxiliar...).
    std::string columnaClave_ = "Codigo";
    Campos fijos_;            // fixed columns of every delete (the kind of Grupos)
    std::string tabla_;
    QWidget* registro_ = nullptr;

private:
    ServiciosMaestros servicios_;
    int nroAcceso_, nroArchivo_;
    bool validandoSalida_ = false;   // a box's check on leaving it is running
    std::array<QPushButton*, 3> botonesEdicion_{};
    std::array<QPushButton*, 2> botonesEstandar_{};
};

// Ends every connection from the window's controls to the window. A window calls it in its
// destructor: a box that holds the focus loses it while the controls go, and its handlers would
// run on a window that is already half gone. The master-form frame does it for every form.
void SoltarSenales(QObject* ventana);

// --- code lists of the record pages ---------------------------------------------------------------
// The code lists are clsCombo's lists without a binder object (LlenarCombo, MostrarCodigo,
// CodigoCombo, EnlazarCodigo, BuscarCodigo).
using common::clsCombo;
// The number typed in a box with at most `decimales` decimals, through the one checked reader
// (0 when empty, and 0 for a text that is not a number: NumeroTecleado refuses it first).
double NumeroDe(const QWidget* w, int decimales = 4);
// The check of a number box: its message (naming the field) when the text is not a number
// with at most `decimales` decimals; accepted otherwise.
Falla NumeroTecleado(const QWidget* w, int decimales = 4);
// Stores the company table's rows as the template table of the install folder's system database,
// after standard message 24. The old template is replaced in one transaction: a failure keeps it.
void GuardarPlantilla(shell::Sesion& s, const std::string& tablaEmpresa, const std::string& plantilla);
// The text of a "txt" control (line edit or list).
std::string TextoDe(const QWidget* w);
void PonerTexto(QWidget* w, const std::string& texto);

} // namespace vorlan::masters
