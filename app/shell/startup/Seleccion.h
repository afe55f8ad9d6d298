#pragma once
// "Selección de Empresa": the list of registered companies; choosing one loads its values into
// the session, switches the rights-bound commands off and enables the period command.
#include <QDialog>
#include <cstdint>
#include <string>

#include "grilla/Grilla.h"
#include "session/Sesion.h"

namespace vorlan::app { class Herramientas; }

namespace vorlan::shell {

class Seleccion : public QDialog, public app::VentanaConGrilla {
    Q_OBJECT
public:
    Seleccion(Sesion& s, app::Herramientas& h, QWidget* parent = nullptr);
    ~Seleccion() override;
    // The list "Archivo de Empresas": a header click sorts and marks a column, typing finds the
    // first company whose sorted column begins with the typed text.
    grid::TDBGrid* TDBGrid1() override { return grid_; }
    std::int16_t& iSortField() override { return iSortField_; }
    std::string& iQueueLastStrike() override { return iQueueLastStrike_; }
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
    grid::TDBGrid* grid_;
    std::int16_t iSortField_ = 0;
    std::string iQueueLastStrike_;
    bool cerrar_ = false;
};

} // namespace vorlan::shell
