#pragma once
// The find dialog BotonBuscar, shared by the main program and the plug-ins: searches a
// statement in one chosen column or in all columns, shows the rows in a grid laid out by a
// named layout, and hands back the key of the chosen row (and, when asked, a second column of
// that row) by value. The caller hands it the database the statement runs on and the layout.
#include <QDialog>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/grilla/ComportamientoGrilla.h"
#include "db/database.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vorlan::common {

// What the dialog hands back: the chosen key and the second column asked for (sKeyAux); both
// empty when the user left without choosing.
struct ResultadoBusqueda {
    std::string clave;
    std::string aux;
};

class BotonBuscar : public QDialog, public VentanaConGrilla {
    Q_OBJECT
public:
    // The searches run on `base`, which the caller keeps open while the dialog lives.
    explicit BotonBuscar(db::Database& base, QWidget* parent = nullptr);

    // Set by the opener before LoaderFieldsSearch. The statement parts are the program's own
    // text; the typed text only ever reaches the statement as a bound value, and column names
    // taken from the layout are used only when the statement has a column of that name.
    std::string sSqlString, sWhere, sGroupBy, sOrderBy, sKey, sLayout;
    std::filesystem::path sFileLayout;   // the layout file, a full path
    std::string sKeyAux;                 // a second column handed back with the key; empty: none
    // The account levels ("21112") and length with which a "Cuenta" column is shown.
    std::string sNiveles;
    int iLongCta = 0;
    // The error shown when a search finds no row; empty: the catalogue's "not found" message.
    std::string sMensajeSinFilas;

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

    // The row chosen: its key and its sKeyAux column; empty until "&Seleccionar" chose one.
    const ResultadoBusqueda& Resultado() const { return resultado_; }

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
    db::Database& base_;
    grid::TDBGrid* grid_;
    std::vector<std::string> CamposColumnas, MarcasColumnas;
    std::string sTextoBusqueda;
    ResultadoBusqueda resultado_;
    std::int16_t iSortField_ = 0;
    std::string cola_;
};

// Shows a loaded dialog modally over its owner (through the program's one modal hook) and
// hands back its result.
ResultadoBusqueda MostrarBusqueda(BotonBuscar& dialogo);

} // namespace vorlan::common
