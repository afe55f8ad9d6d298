#pragma once
// clsCombo: binds a code box (the user types a short code) to a combo that lists the rows of one
// query (usually a name and a code). Enter in the code box fills the code with "0" on the left,
// finds the row whose search column holds it and shows the row in the combo; picking a row in
// the combo writes the row's column 1 into the code box. Without a code box it is a plain list
// combo positioned by value. The rows are read from the database the owner designates.
#include <QComboBox>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QString>
#include <string>
#include <vector>

#include "db/value.h"

class QWidget;

namespace vorlan::db {
class Database;
}

namespace vorlan::common {

// A window whose fields are checked one by one: the binder asks it when the combo is left.
class ValidaCampo {
public:
    virtual ~ValidaCampo() = default;
    // True when the value of the control is acceptable.
    virtual bool ValidateField(QWidget* control) = 0;
};

class clsCombo : public QObject {
    Q_OBJECT
public:
    explicit clsCombo(QObject* parent = nullptr);
    ~clsCombo() override;

    // Set-up, in this order: Combo, Formato, txtCode (left out for a combo-only binder),
    // ColBusqueda, ColRetorno, LngRelleno, BaseDatos, sQL, then Refrescar.
    void Combo(QComboBox* combo);
    QComboBox* Combo() const { return cmbCombo_; }
    // The host window; when it implements ValidaCampo the combo is validated through it.
    void Formato(QWidget* host) { host_ = host; }
    QWidget* Formato() const { return host_; }
    void txtCode(QLineEdit* codigo);
    QLineEdit* txtCode() const { return txtCodigo_; }
    void ColBusqueda(int c) { colBusqueda_ = c; }
    void ColRetorno(int c) { colRetorno_ = c; }
    void LngRelleno(int n) { lngRelleno_ = n; }
    void BaseDatos(vorlan::db::Database* db) { db_ = db; }
    // Stores the query; nothing is read until Refrescar.
    void sQL(std::string sql) {
        sql_ = std::move(sql);
        parametros_.clear();
    }
    // A query whose values travel as bound parameters.
    void sQL(std::string sql, std::vector<vorlan::db::Value> parametros) {
        sql_ = std::move(sql);
        parametros_ = std::move(parametros);
    }
    const std::string& sQL() const { return sql_; }

    // Reads the rows of the query again and shows them in the combo. An error of the query
    // goes to the caller; the rows shown before are gone by then.
    void Refrescar();
    // The first row whose column `colBusqueda` holds `codigo`, compared as the text columns
    // compare (letter case and trailing blanks aside): the combo
    // is placed on it and its column `colRetorno` is answered. Not found: the combo is left
    // without a row and without text, and "" is answered. An empty code, or no rows, answers ""
    // and leaves the combo alone.
    QString FindComboTrue(const QString& codigo, int colBusqueda, int colRetorno);

    int filas() const { return static_cast<int>(filas_.size()); }
    // The value of a column of a loaded row ("" outside the rows).
    QString valor(int fila, int columna) const;

    // ---- The same lists without a binder object (the master forms' record pages): a combo of a
    // ---- query's rows, column 0 shown and column 1 kept as the row's code (the item's data).
    // Loads the rows of the query (values bound); no row is current afterwards, and the combo
    // sends no signal while it loads.
    static void LlenarCombo(QComboBox* combo, vorlan::db::Database& base, const std::string& sql,
                            const std::vector<vorlan::db::Value>& parametros = {});
    // Makes the combo show the row of a code (compared as the text columns compare) and returns its name; empty, with no row
    // and no text, when the code is empty or absent.
    static std::string MostrarCodigo(QComboBox* combo, const std::string& codigo);
    // The code of the combo's current row; empty when it shows nothing. A binder's combo answers
    // its rows' column 1 too.
    static std::string CodigoCombo(const QComboBox* combo);
    // A typed code as the lists hold it: trimmed and filled with "0" on the left up to `largo`.
    static std::string RellenarCodigo(const QString& codigo, int largo);
    // Shows a code's name: the box's code filled out and written back, the combo on its row; the
    // name (empty when absent). An empty box empties the combo.
    static std::string BuscarCodigo(QLineEdit* txt, QComboBox* cmb, int largo);
    // Binds a code box to its combo: choosing a row writes its code into the box; leaving a box
    // that holds a code fills it out and shows its row (no message: the form checks the box).
    static void EnlazarCodigo(QLineEdit* txt, QComboBox* cmb, int largo);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void buscarTecleado(int colBusqueda, int colRetorno, int relleno);
    void comboCambio();
    void abrirCombo();
    void siguienteControl();

    QPointer<QComboBox> cmbCombo_;
    QPointer<QLineEdit> txtCodigo_;
    QWidget* host_ = nullptr;
    vorlan::db::Database* db_ = nullptr;
    int colBusqueda_ = 0;
    int colRetorno_ = 0;
    int lngRelleno_ = 0;
    std::string sql_;
    std::vector<vorlan::db::Value> parametros_;
    std::vector<std::vector<QString>> filas_;
    bool cargando_ = false;
};

} // namespace vorlan::common
