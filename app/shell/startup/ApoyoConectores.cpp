/*
 * Offers the network connections in a modal list and leaves the chosen folder in the session's
 * ResultadoDialogo. ElegirConexion runs the sequence: the constructor clears that text, the list
 * is filled, the folder to look for is set, and only then is the window shown, because showEvent
 * searches the filled list. cmdStandard_Click writes the result and closes the window, and
 * ElegirConexion reads it back from the session.
 */
#include "shell/startup/ApoyoConectores.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "db/text.h"
#include "shell/startup/Dialogos.h"
#include "shell/startup/Directorios.h"

namespace vorlan::shell {

namespace {
// The connection's folder of an entry: the text before the tab.
std::string carpetaDeEntrada(const std::string& entrada) { return entrada.substr(0, entrada.find('\t')); }
} // namespace

ApoyoConectores::ApoyoConectores(Sesion& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName(QStringLiteral("ApoyoConectores"));
    setWindowTitle(QStringLiteral("Seleccione la conección"));
    // A window closed by its frame leaves no earlier result behind.
    s_.ResultadoDialogo.clear();
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    cmdStandard[0] = new QPushButton(QStringLiteral("Aceptar"), this);
    cmdStandard[1] = new QPushButton(QStringLiteral("Cancelar"), this);
    NombrarArreglo({cmdStandard[0], cmdStandard[1]}, "cmdStandard");
    cmdStandard[0]->setDefault(true);
    auto* botones = new QDialogButtonBox(this);
    botones->addButton(cmdStandard[0], QDialogButtonBox::AcceptRole);
    botones->addButton(cmdStandard[1], QDialogButtonBox::RejectRole);
    // The button box's own accepted and rejected signals are not connected, so these handlers are
    // what makes the two buttons close the window.
    connect(cmdStandard[0], &QPushButton::clicked, this, [this] { cmdStandard_Click(0); });
    connect(cmdStandard[1], &QPushButton::clicked, this, [this] { cmdStandard_Click(1); });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { cmdStandard_Click(0); });
    auto* v = new QVBoxLayout(this);
    v->addWidget(List1);
    v->addWidget(botones);
    setMinimumSize(420, 220);
    PrepararDialogo(this);
}

void ApoyoConectores::LoadDrivesLogicalList(std::vector<std::string>& lista,
                                            const std::vector<VolumenMontado>& volumenes) {
    ListarConexionesRed(lista, List1, s_.UnidadPrograma, volumenes);
}

void ApoyoConectores::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (db::text::trim(sDriveaBuscar).empty()) return;
    for (int i = 0; i < List1->count(); ++i) {
        const std::string carpeta = carpetaDeEntrada(List1->item(i)->text().toStdString());
        // Whole folders are compared without regard to case: "/mnt/datos" finds the entry
        // "/MNT/Datos" but not "/mnt/datos2".
        if (db::text::upper(carpeta) == db::text::upper(sDriveaBuscar)) {
            List1->setCurrentRow(i);
            break;
        }
    }
}

void ApoyoConectores::cmdStandard_Click(int indice) {
    s_.ResultadoDialogo.clear();
    if (indice == 0) {
        // A current item may exist without being selected; it then counts as no choice.
        if (QListWidgetItem* item = List1->currentItem(); item && item->isSelected()) {
            const std::string entrada = item->text().toStdString();
            // The error line points at the program's own database folder.
            if (entrada.rfind("Err", 0) == 0)
                s_.ResultadoDialogo = (s_.UnidadPrograma / "Database Files" / "VORLAN20").string();
            else
                s_.ResultadoDialogo = carpetaDeEntrada(entrada);
        }
        // Accepting with nothing selected also closes the window, so a caller must test for an
        // empty text and not rely on the dialog code.
        accept();
    } else {
        reject();
    }
}

std::string ElegirConexion(Sesion& s, const std::string& actual, QWidget* owner,
                           const std::function<void(QDialog&)>& mostrar) {
    ApoyoConectores d(s, owner);
    std::vector<std::string> lista;
    d.LoadDrivesLogicalList(lista);
    d.sDriveaBuscar = actual;
    // A given mostrar takes the place of exec() and must make the choice before it returns, since
    // the dialog ends with this function.
    if (mostrar) mostrar(d);
    else d.exec();
    return s.ResultadoDialogo;
}

} // namespace vorlan::shell
