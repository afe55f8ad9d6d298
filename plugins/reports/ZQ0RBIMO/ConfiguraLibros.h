#pragma once
// ConfiguraLibros: "Configuración de Libros", the editor of the configuration lines of the
// inventory book of the report code it is opened for (3038: securities, 3039: intangibles).
// "G&rabar y Salir" replaces the book's lines with the grid's rows in one transaction; a failure
// is shown and the window stays open with the rows as edited. "&Salir" (Esc) leaves the table
// untouched.
#include <QDialog>
#include <memory>
#include <vector>

#include "LibroInventarioDatos.h"
#include "ParametrosdeSesion.h"

namespace Ui {
class ConfiguraLibros;
}

namespace vorlan::plugins::libros {

class ConfiguraLibros : public QDialog {
    Q_OBJECT
public:
    // Loads the book's lines; throws for a code without a configuration or unreadable tables.
    ConfiguraLibros(const common::ParametrosdeSesion& sesion, int reporte, QWidget* dueno = nullptr);
    ~ConfiguraLibros() override;

    // Columns of the grid.
    enum Columna { Denominacion, Valor, Cantidad, Cuenta1, Signo1, Cuenta2, Signo2, Total, Columnas };

    // "G&rabar y Salir": true when the lines were saved (the window then closes).
    bool Grabar();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Mostrar(const std::vector<LineaLibro>& lineas);
    void FilaNueva();
    void AlCambiar(int fila);
    // The grid's rows as lines; false (after telling the user) when a number is not valid.
    bool Leer(std::vector<LineaLibro>& lineas);

    std::unique_ptr<Ui::ConfiguraLibros> ui;
    const common::ParametrosdeSesion& sesion_;
    const LibroInventario& libro_;
    std::vector<LineaLibro> lineas_;   // the columns the grid does not show, per row
    bool llenando_ = false;
};

} // namespace vorlan::plugins::libros
