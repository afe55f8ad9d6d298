#pragma once
// fSheet, "Hoja de Balance": the balance sheet of the open company at the processing period as
// an outline of sections, classes, accounts and totals that the user folds and unfolds. A double
// click on an account line (with "Con Cuentas" ticked) shows the account's journal lines of the
// year up to the processing period; a double click on a journal line opens its voucher. The
// sheet is exported to "BalanceGeneralSheet.Xls". The sheet is built once, when the window
// loads; the window changes nothing in the company database.
#include <QPersistentModelIndex>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>

#include "common/MarcoConsulta.h"
#include "grid/TDBGrid.h"
#include "hoja/HojaBalance.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QTreeView;

namespace vorlan::app { class Anfitrion; }
namespace vorlan::plugins { class clsViewWin; }

namespace vorlan::queries {

class fSheet : public QWidget {
    Q_OBJECT
public:
    // The load: the balance check, the three work tables, the sheet. Throws when the sheet
    // cannot be built (the caller shows the error and opens nothing).
    fSheet(shell::Sesion& s, app::Anfitrion* anfitrion, shell::TablaVentanas* tabla, QWidget* parent = nullptr);
    ~fSheet() override;

    MarcoConsulta& Marco() { return *marco_; }
    const HojaBalance& Hoja() const { return hoja_; }
    std::string TablaMovimientos() const { return tablaMovimientos_; }
    QTreeView* flex() const { return flex_; }
    QStandardItemModel* Modelo() const { return modelo_; }
    grid::TDBGrid* TDBGrid1() const { return grilla_; }
    QCheckBox* chkWallpaper() const { return chkWallpaper_; }
    // The journal's footers: column 4 (Debe), 5 (Haber) and 7 (Debe minus Haber).
    QString Pie(int columna) const;
    QString CaptionMovimientos() const;
    std::int32_t FilasMovimientos() const { return filasMovimientos_; }

    // Labels of the sheet again, with or without the account codes.
    void LlenarHoja();
    // The journal of an account and of every account whose code begins with it.
    void MovimientosCuenta(const std::string& codigo);
    // The double click on a sheet row: folds or unfolds it and opens its account's journal.
    void DobleClickHoja(const QModelIndex& indice);
    // The voucher of the journal's current line.
    void VerComprobante();
    // Sorts the journal by a column: first click ascending, the next descending.
    void OrdenarMovimientos(int columna);
    // The mouse over a sheet row: the marker goes to its amount (none above the sheet or
    // without an amount).
    void MarcarFila(const QModelIndex& indice);
    QModelIndex FilaMarcada() const { return marcada_; }
    // The tip of a row while the scroll box is dragged: its label between blanks; none for the
    // rows above the sheet and empty rows.
    QString TipDesplazamiento(const QModelIndex& indice) const;
    // The export of the sheet; false when it was not written (the error was shown).
    bool Exportar();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void construirArbol();
    QString etiqueta(const QStandardItem& item) const;

    shell::Sesion& s_;
    app::Anfitrion* anfitrion_;
    HojaBalance hoja_;
    MarcoConsulta* marco_ = nullptr;
    std::string tablaMovimientos_;
    QTreeView* flex_ = nullptr;
    QStandardItemModel* modelo_ = nullptr;
    QCheckBox* chkWallpaper_ = nullptr;
    QLabel* lblSplit_ = nullptr;
    grid::TDBGrid* grilla_ = nullptr;
    std::shared_ptr<grid::XArrayDB> ArregloMovimientos;
    QLabel* pies_[3] = {nullptr, nullptr, nullptr};
    QPushButton* cmdExcel_ = nullptr;
    std::int32_t filasMovimientos_ = 0;
    int ultimaOrdenada_ = 0;
    bool exportando_ = false;
    bool colocada_ = false;
    QPersistentModelIndex marcada_;
};

// The window of the command "ConsultaBalance" in the main window.
void RegistrarVentanaHojaBalance(app::Anfitrion& p, shell::Sesion& s, shell::TablaVentanas* tabla);
// Gives the command its window when the program starts.
void RegistrarComandoHojaBalance();

} // namespace vorlan::queries
