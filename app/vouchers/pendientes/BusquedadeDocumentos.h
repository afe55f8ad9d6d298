#pragma once
// BusquedadeDocumentos, "Relación de Documentos": the free-text search of the several-auxiliaries
// picker. It lists the rows of the picker's work table whose auxiliary, name, series, number or
// date (as shown, DD/MM/YYYY) contains the picker's search text, and a choice moves the picker's
// list to that row. It changes no data.
#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QSettings;

namespace vorlan::grid { class TDBGrid; class XArrayDB; }
namespace vorlan::shell { struct Sesion; }

namespace vorlan::vouchers::pendientes {

class VentanaPendientes;

class BusquedadeDocumentos : public QDialog {
    Q_OBJECT
public:
    BusquedadeDocumentos(shell::Sesion& s, QSettings* settings, QWidget* parent = nullptr);
    ~BusquedadeDocumentos() override;

    VentanaPendientes* Formato = nullptr;   // the calling picker
    std::string FileName;                   // its work table

    // Runs the search with the caller's text. False when it did not run (blank text) or found
    // nothing (message 3 shown).
    bool Buscar();
    // Shows the search modally; answers true when a row was chosen.
    bool Mostrar();
    // Chooses the result row under the cursor: the caller's list moves to it and the dialog hides.
    void Elegir();

    grid::TDBGrid* TDBGrid1() const { return grilla_; }
    // Columna5 of each result row, in the grid's order.
    const std::vector<std::int64_t>& Numeros() const { return numeros_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void guardarRectangulo();
    shell::Sesion& s_;
    QSettings* settings_;
    grid::TDBGrid* grilla_;
    std::shared_ptr<grid::XArrayDB> arreglo_;
    std::vector<std::int64_t> numeros_;
};

} // namespace vorlan::vouchers::pendientes
