/*
 * Takes the session values, lets the user set three accounts and the period's rates, and hands
 * them to the run in DiferenciaCambio. The constructor builds the window and its account lists,
 * and Abrir then loads the stored values and reports whether the window may be shown. From there
 * MostrarNombre and HabilitarAceptar react to each edit, and cmdAceptar validates, asks, runs and
 * reports. The context c_ and the rate box arrays filled in the constructor are shared by the
 * later steps, so nothing works before it has finished.
 */
#include "frmUpdateME.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <stdexcept>

#include "Mensajes.h"
#include "asientos/MesDiario.h"
#include "asientos/Numeracion.h"
#include "frmErrores.h"
#include "ui/messages.h"
#include "db/text.h"
#include "ui_frmUpdateME.h"

namespace vorlan::plugins {

namespace text = db::text;

namespace {

std::string textoDe(const QComboBox* c) { return c->currentText().toStdString(); }

// Fills a combo's list with its accounts: the code as the text, the name as the item's data.
void llenar(QComboBox* combo, const std::vector<std::pair<std::string, std::string>>& cuentas) {
    // Qt selects the first item added to an empty combo, so the index and the text are reset after
    // the loop; otherwise the first account would look chosen.
    combo->clear();
    for (const auto& [cuenta, nombre] : cuentas)
        combo->addItem(QString::fromStdString(cuenta), QString::fromStdString(nombre));
    combo->setCurrentIndex(-1);
    combo->setEditText({});
}

// Selecting the item and then setting the text keeps a stored account visible even when the list
// lacks it: the text is shown and ValidarCuenta decides later.
void fijarTexto(QComboBox* combo, const std::string& cuenta) {
    const int i = combo->findText(QString::fromStdString(cuenta), Qt::MatchExactly);
    if (i >= 0) combo->setCurrentIndex(i);
    combo->setEditText(QString::fromStdString(cuenta));
}

} // namespace

frmUpdateME::frmUpdateME(const common::ParametrosdeSesion& p)
    : QDialog(p.NewHDC), ui(std::make_unique<Ui::frmUpdateME>()) {
    // Checked before the context is used: the account lists below are read through this database.
    if (!p.tdbEmpresa || !p.tdbEmpresa->isOpen())
        throw std::invalid_argument("No hay una base de datos de la empresa abierta.");
    c_ = udme::ContextoDe(p);
    tiCerrado_ = p.tiCerrado;
    const int periodo = udme::NumeroPeriodo(c_.mes);
    const udme::Tablas t = udme::TablasDe(c_);

    ui->setupUi(this);
    for (std::size_t k = 0; k < 14; ++k) {
        const QString n = QString::number(k);
        compra_[k] = findChild<QDoubleSpinBox*>("txtCompra_" + n);
        venta_[k] = findChild<QDoubleSpinBox*>("txtVenta_" + n);
        // Element k belongs to period k + 1. Period "05" opens only element 4; period "02" opens
        // element 1 and also element 0.
        const bool abierto = static_cast<int>(k) == periodo - 1 || (k == 0 && periodo == 2);
        compra_[k]->setEnabled(abierto);
        venta_[k]->setEnabled(abierto);
    }
    llenar(ui->cmbPlan1, udme::CuentasDeTipo(*c_.empresa, t.Pl, 6));
    llenar(ui->cmbPlan2, udme::CuentasDeTipo(*c_.empresa, t.Pl, 7));
    llenar(ui->cmbPlan3, udme::CuentasDeTipo(*c_.empresa, t.Pl, 9));
    const std::pair<QComboBox*, QLabel*> pares[] = {
        {ui->cmbPlan1, ui->lblPlan_0}, {ui->cmbPlan2, ui->lblPlan_1}, {ui->cmbPlan3, ui->lblPlan_2}};
    for (const auto& [combo, etiqueta] : pares) {
        // Typed text arrives through editingFinished and a pick from the list through activated;
        // both are needed to keep name and button in step.
        connect(combo->lineEdit(), &QLineEdit::editingFinished, this, [this, combo, etiqueta] {
            MostrarNombre(combo, etiqueta);
            HabilitarAceptar();
        });
        connect(combo, &QComboBox::activated, this, [this, combo, etiqueta] {
            MostrarNombre(combo, etiqueta);
            HabilitarAceptar();
        });
    }
    connect(ui->cmdStandard_0, &QPushButton::clicked, this, [this] { cmdAceptar(); });
    connect(ui->cmdStandard_1, &QPushButton::clicked, this, &QDialog::reject);
}

frmUpdateME::~frmUpdateME() = default;

// The boxes are filled before the checks, so a refusal leaves a loaded but unshown window. A rate
// passes through setValue, which limits it to the box's range and decimals, and Datos returns that
// value.
bool frmUpdateME::Abrir() {
    const udme::DatosDiferencia d = udme::CargarDatosDiferencia(c_);
    fijarTexto(ui->cmbPlan1, d.cuentaPerdida);
    fijarTexto(ui->cmbPlan2, d.cuentaGanancia);
    fijarTexto(ui->cmbPlan3, d.centroCosto);
    MostrarNombre(ui->cmbPlan1, ui->lblPlan_0);
    MostrarNombre(ui->cmbPlan2, ui->lblPlan_1);
    MostrarNombre(ui->cmbPlan3, ui->lblPlan_2);
    for (std::size_t k = 0; k < 14; ++k) {
        compra_[k]->setValue(d.compra[k]);
        venta_[k]->setValue(d.venta[k]);
    }
    const std::string rechazo = udme::RevisarApertura(c_, tiCerrado_);
    if (!rechazo.empty()) {
        app::MsgError(rechazo);
        return false;
    }
    HabilitarAceptar();
    return true;
}

// Accounts are taken as typed, untrimmed, and closed rate boxes are read like open ones, so all
// fourteen pairs go to the run.
udme::DatosDiferencia frmUpdateME::Datos() const {
    udme::DatosDiferencia d;
    d.cuentaPerdida = textoDe(ui->cmbPlan1);
    d.cuentaGanancia = textoDe(ui->cmbPlan2);
    d.centroCosto = textoDe(ui->cmbPlan3);
    for (std::size_t k = 0; k < 14; ++k) {
        d.compra[k] = compra_[k]->value();
        d.venta[k] = venta_[k]->value();
    }
    return d;
}

// The name comes from the item's data, without a query. A code outside the list clears the label;
// a blank one leaves it as it was.
void frmUpdateME::MostrarNombre(QComboBox* combo, QLabel* etiqueta) {
    const QString cuenta = combo->currentText();
    if (cuenta.trimmed().isEmpty()) return;
    const int i = combo->findText(cuenta, Qt::MatchExactly);
    etiqueta->setText(i >= 0 ? combo->itemData(i).toString() : QString());
}

// Only the loss and gain accounts count here, and the button is never switched off again;
// ValidarCuenta catches an account cleared afterwards.
void frmUpdateME::HabilitarAceptar() {
    if (!text::trim(textoDe(ui->cmbPlan1)).empty() && !text::trim(textoDe(ui->cmbPlan2)).empty())
        ui->cmdStandard_0->setEnabled(true);
}

// The code is looked up in the whole chart, not in the combo's list, so an account of another
// class passes if the chart holds it.
bool frmUpdateME::ValidarCuenta(QComboBox* combo) {
    const std::string cuenta = textoDe(combo);
    std::string error;
    if (text::trim(cuenta).empty()) {
        // Named by its caption, so that the user knows which of the three boxes is empty.
        const QLabel* etiqueta = nullptr;
        for (const QLabel* l : findChildren<QLabel*>())
            if (l->buddy() == combo) etiqueta = l;
        error = "Es indispensable completar información";
        if (etiqueta) error += ": " + QString(etiqueta->text()).remove(QLatin1Char('&')).toStdString();
    } else if (!udme::CuentaExiste(*c_.empresa, udme::TablasDe(c_).Pl, cuenta)) error = "Cuenta no encontrada.";
    if (error.empty()) return true;
    app::MsgError(error);
    if (combo->isVisible() && combo->isEnabled()) combo->setFocus();
    return false;
}

void frmUpdateME::MostrarAvance(double x) {
    // The fraction is cut, not rounded: 0.375 shows 37.
    const int porcentaje = static_cast<int>(x * 100);
    ui->Flood->setValue(porcentaje);
    // Lets the bar repaint while the run holds the thread, but keeps clicks and keys out until it
    // returns.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmUpdateME::cmdAceptar() {
    for (QComboBox* combo : {ui->cmbPlan1, ui->cmbPlan2, ui->cmbPlan3})
        if (!ValidarCuenta(combo)) return;
    const int periodo = udme::NumeroPeriodo(c_.mes);
    // Periods are two-digit texts, so comparing them as text follows their number; "13" and "14"
    // skip the question.
    if (c_.mes < "13") {
        const std::string meses = asientos::MesesConAsientos(*c_.empresa, udme::kTipoDiferencia, periodo, 13, c_.ano);
        if (!meses.empty() &&
            !app::MsgQuestion("Ya se han generado Asientos de Actualización de Moneda Extranjera.\n"
                              "Si genera el asiento en este periodo quedarian obsoletos los ya generados en los meses de:\n" +
                              meses + ".\n¿ Desea generar el asiento de todas maneras ?")) {
            reject();
            return;
        }
    }
    // Disabled boxes keep their values, so Datos can still read them below. Nothing is enabled
    // again because the window closes after the run.
    for (QWidget* w : findChildren<QWidget*>())
        if (!w->objectName().startsWith("lbl")) w->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const udme::Resultado r = udme::Ejecutar(c_, Datos(), [this](const std::string&, double x) { MostrarAvance(x); });
    QApplication::restoreOverrideCursor();
    if (!r.completo) {
        app::MsgError(r.error);
    } else if (r.descuadrados.empty()) {
        app::MsgInformation(udme::kProcesoCompleto);
    } else {
        // The end names the first vouchers the re-rating left unbalanced; the list holds them all.
        app::MsgWarning(udme::MensajeFinal(r));
        std::vector<std::string> entradas;
        for (const auto& v : r.descuadrados) entradas.push_back(asientos::TextoDescuadrado(v));
        frmErrores lista(this);
        ListarErrores(lista, entradas);
        ui::modalDialogs()(lista);
    }
    // Reached after a failed run too: the caller sees the dialog accepted whether or not the run
    // was committed.
    accept();
}

} // namespace vorlan::plugins
