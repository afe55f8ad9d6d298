/*
 * Runs the dialog that asks for a range of auxiliaries, due dates and a document series. The
 * caller sets Cuenta before showing it, since showEvent loads the series of that account, and
 * reads Resultado after it closes. Accepting checks the dates and lets ArmarRango decide which
 * parts count; the other button clears everything.
 */
#include "Rangos.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>

#include "Mensajes.h"
#include "common/MarcoConsulta.h"
#include "db/text.h"
#include "ui_Rangos.h"

namespace vorlan::queries {

Rangos::Rangos(shell::Sesion& s, QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::Rangos>()), s_(s) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("Rangos"));
    ui->txtFInicial->clear();
    ui->txtFFinal->clear();
    // The auxiliary boxes as in every range of the query windows; the end box searches among the
    // suppliers.
    marco_ = new MarcoConsulta(*this, s_, nullptr, nullptr);
    // Stands before the connection below because Qt runs slots in the order they were connected:
    // the focus check must read the box after the search has filled it.
    marco_->ConectarRangos();
    // After a search of the end box that found a code, "&Aceptar" is next.
    connect(ui->cmdSearchFinal, &QPushButton::clicked, this, [this] {
        if (!ui->txtAuxiliarFinal->text().isEmpty()) ui->cmdStandard_0->setFocus();
    });
    connect(ui->cmdStandard_0, &QPushButton::clicked, this, [this] { cmdStandard_Click(0); });
    connect(ui->cmdStandard_1, &QPushButton::clicked, this, [this] { cmdStandard_Click(1); });
}

Rangos::~Rangos() = default;

int Rangos::LoadComboBox(const std::vector<std::pair<std::string, std::int64_t>>& series) {
    ui->cmbSerie->clear();
    for (const auto& [texto, valor] : series)
        ui->cmbSerie->addItem(QString::fromStdString(texto), QVariant::fromValue<qlonglong>(valor));
    // Qt selects the first item added to an empty combo box. Without this reset, the first series
    // would filter the report unasked.
    ui->cmbSerie->setCurrentIndex(-1);
    ui->cmbSerie->setEditText(QString());
    return ui->cmbSerie->count();
}

void Rangos::showEvent(QShowEvent* e) {
    // Centred on the first show only, so a dialog the user has moved stays there.
    if (!centrado_) {
        centrado_ = true;
        if (const QScreen* p = screen() ? screen() : QGuiApplication::primaryScreen()) {
            const QRect r = p->geometry();
            move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
        }
    }
    // Series belong to one account. Without one the box is hidden and also emptied, because
    // accepting reads its text even when it is hidden.
    const bool conCuenta = !db::text::trim(Cuenta).empty();
    ui->lblSerie->setVisible(conCuenta);
    ui->cmbSerie->setVisible(conCuenta);
    try {
        LoadComboBox(conCuenta ? SeriesDeCuenta(s_, Cuenta) : std::vector<std::pair<std::string, std::int64_t>>{});
    } catch (const std::exception&) {
        // A list that cannot be read stays empty.
        LoadComboBox({});
    }
    QDialog::showEvent(e);
}

void Rangos::cmdStandard_Click(int indice) {
    if (indice == 1) {
        ui->txtAuxiliarInicial->clear();
        ui->txtAuxiliarFinal->clear();
        ui->lblLabel_0->clear();
        ui->lblLabel_1->clear();
        ui->txtFInicial->clear();
        ui->txtFFinal->clear();
        ui->cmbSerie->setCurrentIndex(-1);
        ui->cmbSerie->setEditText(QString());
        // Emptied before closing, so that the caller finds no range instead of the previous one.
        Resultado = {};
        reject();
        return;
    }
    // A date box holding no real date is refused by name, never taken as a range.
    std::optional<db::Date> fechas[2];
    QLineEdit* cajas[2] = {ui->txtFInicial, ui->txtFFinal};
    const char* nombres[2] = {"Fecha Inicial", "Fecha Final"};
    for (int i = 0; i < 2; ++i) {
        // An empty box leaves its date unset, and ArmarRango then ignores the pair.
        if (FechaVacia(cajas[i])) continue;
        fechas[i] = FechaDeCaja(cajas[i]);
        // Returns before Resultado changes, and the dialog stays open at the wrong box.
        if (!fechas[i]) {
            app::ShowStandardMessage(8, nombres[i]);
            cajas[i]->setFocus();
            return;
        }
    }
    Resultado = ArmarRango(ui->txtAuxiliarInicial->text().toStdString(), ui->txtAuxiliarFinal->text().toStdString(),
                           fechas[0], fechas[1], ui->cmbSerie->currentText().toStdString());
    accept();
}

} // namespace vorlan::queries
