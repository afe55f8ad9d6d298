/*
 * Helpers for the statement dialogs: they build the print panel, reach its controls by object
 * name, and keep the class-69 choice in the viewer's settings.
 */
#include "OpcionesEstados.h"

#include <QAbstractButton>
#include <QVBoxLayout>

#include "clsCadenas.h"
#include "report/vinculacion.h"
#include "ui_PanelImpresion.h"

namespace vorlan::plugins::estados {

void PonerPanelImpresion(QWidget& lugar) {
    auto* panel = new QWidget(&lugar);
    // Only holds pointers, so it may go out of scope; the widgets belong to panel and through it
    // to lugar.
    Ui::PanelImpresion ui;
    ui.setupUi(panel);
    auto* l = new QVBoxLayout(&lugar);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(panel);
}

void OrientacionPorPapel(QWidget& dialogo) {
    auto* papel = qobject_cast<QAbstractButton*>(report::BuscarControl(&dialogo, "chkSansSerif"));
    // A dialog without the check box counts as not continuous and gets orientation 1.
    const bool continuo = papel && papel->isChecked();
    if (auto* o = qobject_cast<QAbstractButton*>(report::ExigirControl(&dialogo, "opOrientacion", continuo ? 0 : 1)))
        o->setChecked(true);
}

bool LeerCta69() {
    bool ok = false;
    const double v = QString::fromStdString(report::LeerConfiguracionVisor("Cta69", "0")).trimmed().toDouble(&ok);
    // Text that is not a number reads as unchecked, like "0".
    return ok && v != 0;
}

void GrabarCta69(bool marcado) { report::GrabarConfiguracionVisor("Cta69", marcado ? "1" : "0"); }

std::string NombrePeriodo(int indice) {
    if (indice < 0 || indice > 13) return {};
    return common::clsCadenas::NombreMes(indice);
}

} // namespace vorlan::plugins::estados
