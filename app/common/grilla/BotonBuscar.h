#pragma once
// The find dialog: searches a statement in one chosen column or in all columns, shows the rows
// in a grid laid out by a named layout, and leaves the key of the chosen row in the session's
// dialog result (for journal lines also the chosen line's Registro in RetornoDialogoAux).
#include <QDialog>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "db/database.h"
#include "grilla/Grilla.h"

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vorlan::shell { struct Sesion; }

namespace vorlan::app {

// The line order a find over journal lines leaves for its opener.
extern std::string RetornoDialogoAux;

// How the program's modal dialogs are shown (the one hook of ui::modalDialogs); tests replace it.
std::function<void(QDialog&)>& MostrarDialogoModal();

class BotonBuscar : public QDialog, public VentanaConGrilla {
    Q_OBJECT
public:
    BotonBuscar(shell::Sesion& s, QWidget* parent = nullptr);

    // Set by the opener before LoaderFieldsSearch. The statement parts are the program's own
    // text; the typed text only ever reaches the statement as a bound value, and column names
    // taken from the layout are used only when the statement has a column of that name.
    std::string sSqlString, sWhere, sGroupBy, sOrderBy, sKey, sFileLayout, sLayout;
    db::Database* adoCnTmp = nullptr;

    // Loads the named layout into the result grid and fills the column list. Throws
    // std::runtime_error when the layout file or the layout is missing.
    void LoaderFieldsSearch();
    // The all-columns and the one-column condition, with the values they bind.
    std::string LoadAllText(std::vector<db::Value>& parametros) const;
    std::string LoadText(std::vector<db::Value>& parametros) const;

    // "&Buscar", "&Seleccionar" and the grid's heading click.
    void Buscar();
    void Seleccionar();
    void OrdenarPor(int columna);

    grid::TDBGrid* TDBGrid1() override { return grid_; }
    std::int16_t& iSortField() override { return iSortField_; }
    std::string& iQueueLastStrike() override { return cola_; }

    QLineEdit* txtTexto;
    QComboBox* cmbBusqueda;
    QRadioButton* opAproximacion;
    QPushButton* cmdStandard[3];

private:
    QString formato(int columna, const db::Value& v) const;
    std::vector<std::string> columnasSentencia() const;
    // The column is an amount (declared CURRENCY in its table): it is compared as an amount.
    bool columnaImporte(const std::string& campo) const;
    static constexpr int kDecimalesNumero = 6;
    shell::Sesion& s_;
    grid::TDBGrid* grid_;
    std::vector<std::string> CamposColumnas, MarcasColumnas;
    std::string sTextoBusqueda;
    std::int16_t iSortField_ = 0;
    std::string cola_;
};

} // namespace vorlan::app
