#pragma once
// The list grid: a table view over an XArrayDB array with the columns of a named layout. Grid
// column i shows array column i. Rows are addressed by bookmark, the array row number.
#include <QAbstractTableModel>
#include <QColor>
#include <QTableView>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grid/DisenoGrilla.h"
#include "grid/XArrayDB.h"

namespace vorlan::grid {

class ModeloArreglo : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloArreglo(QObject* parent = nullptr);

    void setArreglo(std::shared_ptr<XArrayDB> a);
    const std::shared_ptr<XArrayDB>& arreglo() const { return arreglo_; }
    void setColumnas(std::vector<ColumnaDiseno> c);
    const std::vector<ColumnaDiseno>& columnas() const { return columnas_; }
    std::vector<ColumnaDiseno>& columnas() { return columnas_; }
    void refrescar();
    void refrescarFila(int fila);

    // Sort mark of a column (shaded background, bold text).
    void setMarcada(int columna, bool marcada);
    bool marcada(int columna) const;
    void setColoresEstandar(bool v) { coloresEstandar_ = v; }
    bool coloresEstandar() const { return coloresEstandar_; }

    // Text of a cell whose layout format is "FormatText Event": (column, value) -> text.
    std::function<QString(int, const db::Value&)> formatoTexto;
    // Colour of a cell's text: (column, value) -> colour; an invalid colour keeps black.
    std::function<QColor(int, const db::Value&)> colorTexto;
    // Text shown for a value under a column (dates DD/MM/YYYY, amounts with two decimals).
    QString textoCelda(int columna, const db::Value& v) const;
    // The array column a grid column shows: the column of its data field when the array knows
    // its field names, else the same position; -1 when the array has no such field.
    int columnaArreglo(int columna) const;

    // Cell editing, off by default. When on, a cell of a shown array column takes a typed value:
    // an amount cell only an amount, a date cell only a date (DD/MM/YYYY), any other cell the text
    // as typed. A value of the wrong kind is refused and the cell keeps its value.
    void setEditable(bool v) { editable_ = v; }
    bool editable() const { return editable_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // A cell's value was changed by editing: (array row, grid column).
    void celdaEditada(int fila, int columna);

private:
    bool editable_ = false;
    std::shared_ptr<XArrayDB> arreglo_;
    std::vector<ColumnaDiseno> columnas_;
    std::vector<bool> marcadas_;
    bool coloresEstandar_ = true;
};

class TDBGrid : public QTableView {
    Q_OBJECT
public:
    explicit TDBGrid(QWidget* parent = nullptr);

    // The array is the grid's data storage; Rebind shows its current contents.
    void setArray(std::shared_ptr<XArrayDB> a);
    const std::shared_ptr<XArrayDB>& Array() const { return modelo_->arreglo(); }
    void ReBind();
    void RefreshRow(int fila);
    ModeloArreglo& modelo() { return *modelo_; }

    // Layouts: file and name, then LoadLayout (throws std::runtime_error when the file or the
    // name is missing). CurrentLayout is the arrangement on screen (order, widths, visibility).
    std::filesystem::path LayoutFileName;
    std::string LayoutName;
    void LoadLayout();
    void ApplyLayout(const Diseno& d);
    Diseno CurrentLayout(const std::string& nombre) const;
    // Widens every shown column to its caption and the texts of its rows (the first thousand),
    // never narrower than the layout made it; the last column fills the rest of the window. The
    // layout on file does not change (no ColResize).
    void AjustarAnchos();

    int ColumnCount() const { return static_cast<int>(modelo_->columnas().size()); }
    std::string Caption(int c) const;
    std::string DataField(int c) const;
    std::string EditMask(int c) const;     // the column mark
    std::string NumberFormat(int c) const;
    int ColumnIndex(const std::string& dataField) const;   // -1 when no column has that field
    int ColumnaArreglo(int c) const { return modelo_->columnaArreglo(c); }   // -1 when none

    // Cell editing (off by default): a double click, F2 or typing edits the current cell; the
    // new value goes into the array (AfterColUpdate follows).
    void setAllowUpdate(bool v);
    bool AllowUpdate() const { return modelo_->editable(); }

    void MarcarColumna(int c, bool marcada);
    bool ColumnaMarcada(int c) const { return modelo_->marcada(c); }

    // Current row (bookmark); -1 when none.
    int Bookmark() const;
    void setBookmark(int fila);
    // Selected rows, in the order they were selected.
    const std::vector<int>& SelBookmarks() const { return seleccion_; }
    void AddSelBookmark(int fila);
    void ClearSelBookmarks();
    // First visible row, and the visible row index under a vertical position (-1 when none).
    int FirstRow() const;
    int RowContaining(int y) const;
    int VisibleRows() const;

    // Cell tips: the handler returns the tip of (column, display row); column -1 is the row header.
    std::function<QString(int columna, int filaVisible)> tipCelda;
    int CellTips = 0;
    int CellTipsWidth = 0;

    // A click makes the cell under the pointer current where it stands: the columns stay where
    // they are (a wide name's cell would otherwise scroll the code before it out of sight).
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

signals:
    void HeadClick(int columna);
    void Click();
    void DblClick();
    void KeyDown(int tecla, int shift);
    void KeyPress(int caracter);
    void MouseDown(int boton, int shift, int x, int y);
    void SelChange();
    void ColResize(int columna);      // a user change of the columns' layout (resize or move)
    void DragCell(int fila, int columna);
    void DragOver(int y);
    void MouseUp(int boton);
    void AfterColUpdate(int columna);   // the current row's cell in this column was edited

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool viewportEvent(QEvent* e) override;

private:
    const ColumnaDiseno* columna(int c) const;
    void seleccionCambiada(const QItemSelection& nuevos, const QItemSelection& quitados);
    ModeloArreglo* modelo_;
    std::vector<int> seleccion_;
    bool arrastrando_ = false;
    bool presionado_ = false;
    QPersistentModelIndex pulsada_;   // the cell the last click made current, until a key moves on
    bool aplicando_ = false;
    QPoint inicio_;
};

// The captions of a grid's parts (its splits) in a band above its header: each part a run of
// columns under one caption, the band following the columns as they are resized, moved,
// hidden or scrolled.
class CabeceraDivisiones : public QWidget {
    Q_OBJECT
public:
    struct Division {
        QString titulo;
        int primera;   // grid columns, both included
        int ultima;
    };
    CabeceraDivisiones(TDBGrid* grid, QWidget* parent = nullptr);
    void setDivisiones(std::vector<Division> d);
    const std::vector<Division>& divisiones() const { return divisiones_; }
    // Where a part's caption shows in the band (empty when none of its columns is shown).
    QRect rectDivision(int i) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    TDBGrid* grid_;
    std::vector<Division> divisiones_;
};

} // namespace vorlan::grid
