#pragma once
// The address block of a master form: the ubigeo box with its picker, the department, province
// and district lists that filter each other, the road-type list, and the quick adds beside them.
// Also the geographic picker and the quick-add form of a code.
#include <QDialog>
#include <QObject>
#include <functional>
#include <string>

#include "Reglas.h"
#include "common/Direcciones.h"
#include "db/database.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vorlan::shell {
struct Sesion;
}


namespace vorlan::masters {

class FormularioMaestro;

class clsDireccion : public QObject {
    Q_OBJECT
public:
    explicit clsDireccion(shell::Sesion& sesion, QObject* parent = nullptr);

    // The controls of the host, bound one by one (an unbound control raises no event here).
    FormularioMaestro* Formato = nullptr;
    void txtUbigeo(QLineEdit* c);
    void cmdUbigeo(QPushButton* c);
    void txtDpto(QLineEdit* c);
    void cmbDepartamento(QComboBox* c);
    void txtProvincia(QLineEdit* c);
    void cmbProvincia(QComboBox* c);
    void txtDistrito(QLineEdit* c);
    void cmbDistrito(QComboBox* c);
    void cmbVia(QComboBox* c);
    void cmdDepartamento(QPushButton* c);
    void cmdProvincia(QPushButton* c);
    void cmdDistrito(QPushButton* c);
    void cmdVia(QPushButton* c);

    // The street boxes (road name, number, interior, zone), filled from a record by LlenarUbigeo.
    void Calles(QLineEdit* nombreVia, QLineEdit* nroVia, QLineEdit* interior, QLineEdit* zona);
    // Fills the address controls from a record with the address columns (TVia, NVia, Nro,
    // Interior, DZona, Departamento, Provincia, Distrito), filtering the lists by its codes. The
    // ubigeo box is left as it is.
    void LlenarUbigeo(const db::Statement& fila);
    // The address the controls show, as the tables store it.
    DireccionPostal Leer() const;
    // Fills the department, province and district boxes and lists from a ubigeo DDPPdd.
    void DescomponerUbigeo();
    // Filters the province list by a department code, the district list by a province code.
    void CascadaProvincias(const std::string& departamento);
    void CascadaDistritos(const std::string& provincia);
    // The lists of the block read again (road types and departments in full).
    void Refrescar();

    // Stands for the modal geographic picker and the quick add; tests replace them.
    std::function<std::string()> elegirUbigeo;
    std::function<std::string(const std::string& item, const std::string& prefijo, const std::string& nombre)> agregar;

private:
    void agregarElemento(const char* item, const char* prefijo, QComboBox* cmb, QLineEdit* txt);
    const std::string& tablaGrupos() const;
    void llenarGrupo(QComboBox* cmb, const char* prefijo);
    shell::Sesion& s_;
    QLineEdit* ubigeo_ = nullptr;
    // The block's controls as the shared address helpers take them: plain combos of the company.
    app::ControlesDireccion c_;
};

// The geographic picker: departments, provinces and districts of the model code table of the
// shared system database; a click on a district chooses it.
class Ubigeo : public QDialog {
    Q_OBJECT
public:
    Ubigeo(shell::Sesion& sesion, QWidget* parent = nullptr);
    QTreeWidget* SSTree1 = nullptr;
    std::string CodigoSeleccionado;
    void nodoPulsado(QTreeWidgetItem* nodo);
};

// The product-catalogue picker: segments, families, classes and commodities of the model code
// table of the shared system database, each level read when the tree opens its parent. A click on
// a family or class that has not been opened chooses its own code (4 or 6 digits), a click on a
// commodity its 8-digit code; a segment chooses nothing.
class Productos : public QDialog {
    Q_OBJECT
public:
    Productos(shell::Sesion& sesion, QWidget* parent = nullptr);
    QTreeWidget* SSTree1 = nullptr;
    std::string CodigoSeleccionado;
    // Reads the children of a node (nullptr: the first level) into the tree.
    void cargarHijos(QTreeWidgetItem* nodo);
    void nodoPulsado(QTreeWidgetItem* nodo);

private:
    db::Database& sistema_;
};

// Opens Productos over the main window; the code chosen, or empty text.
std::string ElegirProducto(shell::Sesion& sesion);

// The quick add of one code of a kind: name and abbreviation, the kind's lowest free code.
class AgregarGrupo : public QDialog {
    Q_OBJECT
public:
    AgregarGrupo(shell::Sesion& sesion, QWidget* parent = nullptr);
    std::string PreCode;
    QLineEdit* txtNombre = nullptr;
    QLineEdit* txtAbreviatura = nullptr;
    std::string CodigoSeleccionado;   // the new code; empty when nothing was added
    void cmdStandard_Click(int index);

private:
    shell::Sesion& s_;
};

// Opens AgregarGrupo for a kind with the caption "Agregar " + item and the proposed name; the new
// code, or empty text.
std::string AgregarElementoDireccion(shell::Sesion& sesion, QWidget* owner, const std::string& item,
                                     const std::string& prefijo, const std::string& nombre);

} // namespace vorlan::masters
