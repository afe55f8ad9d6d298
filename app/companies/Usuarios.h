#pragma once
// The users window: the list of users (xCtbPas) run by the list-grid manager and the record page
// with the code, the name, the password typed twice and the grid of the user's rights per option.
#include <QAbstractTableModel>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "RegistroUsuarios.h"
#include "listgrid/FormularioLista.h"
#include "session/Sesion.h"
#include "shell/startup/Menus.h"

namespace Ui {
class Usuarios;
}

namespace vorlan::app {

class Herramientas;
class clsTDBGridOLE6;

// The rights grid's rows: the option text and the six rights as check boxes; a cell can be
// changed only where the option's Modo allows it.
class ModeloDerechos : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setFilas(std::vector<usuarios::FilaDerecho> filas);
    const std::vector<usuarios::FilaDerecho>& filas() const { return filas_; }
    void setEditable(bool editable) { editable_ = editable; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<usuarios::FilaDerecho> filas_;
    bool editable_ = true;
};

class Usuarios : public QWidget, public FormularioLista {
    Q_OBJECT
public:
    // codigoAdministrador: the user code of the administrator, whose rights rows are the option
    // list of every new user and who can only change his password here.
    Usuarios(shell::Sesion& s, Herramientas* h, shell::TablaVentanas* ventanas, std::string codigoAdministrador,
             QWidget* parent = nullptr);
    ~Usuarios() override;

    QWidget* Ventana() override { return this; }
    void ClearForm() override;
    void EnableForm(bool habilitar) override;
    void DataToForm() override;
    void PreparacionDeDatos(std::int16_t opcion) override;
    void setCurrentOption(std::int16_t opcion) override { CurrentOption = opcion; }
    bool GrabarRegistro() override;

    std::int16_t CurrentOption = 3;
    std::unique_ptr<clsTDBGridOLE6> GridManager;
    ModeloDerechos derechos;

    bool ValidateField(QWidget* control);
    // New (0), change (1) or delete (2); false when a box is refused or the write failed, with the
    // page and what was typed kept. The option is 3 after a success.
    bool GrabarUsuario(std::int16_t& opcion);
    Ui::Usuarios& ui() { return *ui_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void pulsarEdicion(int indice);
    std::string codigoActual() const;
    bool esAdministrador(const std::string& codigo) const;
    void recargarLista();

    shell::Sesion& s_;
    Herramientas* h_;
    shell::TablaVentanas* ventanas_;
    std::string administrador_;
    std::unique_ptr<Ui::Usuarios> ui_;
    bool claveEditada_ = false;
};

} // namespace vorlan::app
