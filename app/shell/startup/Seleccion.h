#pragma once
// "Selección de Empresa": the list of registered companies; choosing one loads its values into
// the session, switches the rights-bound commands off and enables the period command.
#include <QDialog>

#include "session/Sesion.h"

class QStandardItemModel;
class QSortFilterProxyModel;
class QTableView;

namespace vorlan::app { class Herramientas; }

namespace vorlan::shell {

class Seleccion : public QDialog {
    Q_OBJECT
public:
    Seleccion(Sesion& s, app::Herramientas& h, QWidget* parent = nullptr);
    ~Seleccion() override;
    QTableView* TDBGrid1;
    // True when the list could not be loaded: the dialog closes as soon as it is shown.
    bool cerrar() const { return cerrar_; }
    int filas() const;
    // Chooses the company of a row of the (sorted) list; false when nothing was chosen.
    bool Elegir(int fila);
    // Row of a company code in the list; -1 when absent.
    int filaDe(const std::string& codigo) const;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    Sesion& s_;
    app::Herramientas& h_;
    QStandardItemModel* modelo_;
    QSortFilterProxyModel* orden_;
    bool cerrar_ = false;
};

} // namespace vorlan::shell
