#pragma once
// The voucher-copy window "Importar datos desde Base de Datos Vorlan": the source file chosen with
// "E&xaminar" (txtDirectorio), its vouchers of the processing month in the list TDBGrid1 (ticked
// with a double click), the lines of the current voucher on the tab "&Detalle" (TDBGrid2),
// "Pasar &Todo" (chkTodo) and "&Aceptar" / "&Cancelar". The copy itself is CopiaVouchers'.
#include <QDialog>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CopiaVouchers.h"
#include "ParametrosdeSesion.h"

class QStandardItemModel;
namespace Ui { class frmPasarDatos; }

namespace vorlan::plugins {

class frmPasarDatos : public QDialog {
    Q_OBJECT
public:
    // The session values of the caller: the company-year and model databases, the opener of
    // database files, company code, year and period. std::invalid_argument without them.
    explicit frmPasarDatos(const common::ParametrosdeSesion& p);
    ~frmPasarDatos() override;

    std::unique_ptr<Ui::frmPasarDatos> ui;

    // "E&xaminar": the file choice, then the list of its vouchers.
    void cmdExaminar();
    // Lists the vouchers of the file in txtDirectorio; an error is shown and leaves no list.
    void ListarVouchers();
    // The double click on a row of the list: ticks or unticks its voucher.
    void TicarVoucher(int fila);
    // "&Aceptar": the copy of the ticked vouchers, or of everything with "Pasar &Todo"; its
    // result or its error is shown. The window closes after a copy.
    void cmdAceptar();
    void ClearForm();
    void DatatoForm();
    void CargarLineasVoucher();

    const std::vector<imex::VoucherListado>& Vouchers() const { return lista_; }
    int VouchersMarcados() const { return marcados_; }
    int LongitudCuenta() const { return c_.LongitudCuenta; }
    // The list's work table in the work database; empty without a work database.
    const std::string& TablaListado() const { return tablaListado_; }

private:
    void HabilitarAceptar();
    void RefrescarNota();
    void MostrarLista();
    void CambioPestana(int pestana);

    common::ParametrosdeSesion p_;
    imex::Contexto c_;
    std::string niveles_;
    std::string tablaListado_;
    std::optional<db::Database> origen_;   // the listing's connection to the source file
    std::vector<imex::VoucherListado> lista_;
    int marcados_ = 0;
    bool insercionConfirmada_ = false;
    QStandardItemModel* modeloLista_ = nullptr;
    QStandardItemModel* modeloLineas_ = nullptr;
};

} // namespace vorlan::plugins
