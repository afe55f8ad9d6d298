#pragma once
// "Búsqueda": the modeless find dialog over the result grid of a query window. It finds a row by
// the text of the grid's current column and knows nothing of the window's data: any window with
// a grid named "VSGrid1" (a view of a table model) can use it. Rows are counted as the grid shows
// them with its header row: 1 is the first data row.
#include <QDialog>
#include <QPointer>

class QAbstractItemView;
class QLineEdit;
class QPushButton;

namespace vorlan::app {

class BuscarenVista : public QDialog {
    Q_OBJECT
public:
    // `formato`: the window whose grid "VSGrid1" is searched; the dialog closes with it.
    // `principal`: the owner (the main window).
    BuscarenVista(QWidget* formato, QWidget* principal);

    QLineEdit* txtBuscar;
    QPushButton* cmdSiguiente;
    QPushButton* cmdCancelar;

    QWidget* Formato() const { return formato_; }
    // The row the next search starts at: 0 for the grid's current row.
    int FilaSiguiente() const { return filaSiguiente_; }
    // The caption names the header of the grid's current column (each activation).
    void Activar();
    // "&Siguiente": from the start row down, in the grid's current column, the first cell holding
    // the text whatever its case becomes the current row; none found is told. The focus goes back
    // to the grid.
    void Siguiente();

protected:
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    QAbstractItemView* grilla() const;

    QPointer<QWidget> formato_;
    int filaSiguiente_ = 0;
};

// The open find dialog, whichever window opened it; nullptr when none.
BuscarenVista* DialogoBuscarenVista();

// The query windows' "edBuscar": opens the find dialog over `ventana`'s grid, modeless, owned by
// the main window, when no find dialog is open; an open one is left as it is. Returns the open dialog.
BuscarenVista* cmdBuscar(QWidget* ventana, QWidget* principal);

} // namespace vorlan::app
