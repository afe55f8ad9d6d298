/*
 * Asks for the output folder of a PLE book in a small modal dialog and remembers that folder
 * between uses. Preguntar empties the previous answer and runs the dialog; the browse button fills
 * the folder box, and accepting copies the box and the check mark into the answer once the RUC
 * passes its check. The folder is what counts as the answer: when it is empty, nothing was
 * accepted. The dialog reads the stored folder but does not save its own choice;
 * AvisarLibroGenerado stores it after a book is written.
 */
#include "DirectorioPLE.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include "Identidad.h"
#include "Mensajes.h"
#include "ple/ArchivoPLE.h"
#include "shell/startup/Dialogos.h"
#include "shell/startup/Directorios.h"
#include "ui/messages.h"

namespace vorlan::ebooks {

namespace {

// Reader and writer both take the key from here, so they always address the same entry.
QString claveCarpeta() {
    return QStringLiteral("%1/%2").arg(QString::fromLatin1(common::ple::kSeccionConfiguracion),
                                       QString::fromLatin1(common::ple::kClaveCarpetaPLE));
}

}   // namespace

std::string LeerCarpetaPLE(QSettings* settings, const std::string& porDefecto) {
    if (!settings) return porDefecto;
    const QString valor = settings->value(claveCarpeta()).toString().trimmed();
    // The value was trimmed, so a stored string of blanks also gives the default.
    return valor.isEmpty() ? porDefecto : valor.toStdString();
}

void GuardarCarpetaPLE(QSettings* settings, const std::string& carpeta) {
    // An empty folder is not stored, so the last good one stays.
    if (!settings || carpeta.empty()) return;
    settings->setValue(claveCarpeta(), QString::fromStdString(carpeta));
    // Writes the entry out now instead of waiting for the event loop or the destructor of
    // QSettings.
    settings->sync();
}

void AvisarLibroGenerado(QSettings* settings, const std::string& carpeta, std::int64_t lineas, std::int64_t sinEquivalente) {
    std::string texto = "Proceso Completo. Archivo generado en la carpeta:\n" + carpeta + "\nCon " +
                        std::to_string(lineas) + " Registros.";
    if (sinEquivalente > 0)
        texto += "\n" + std::to_string(sinEquivalente) +
                 " caracteres sin equivalente en el archivo se escribieron como \"?\".";
    ui::showMessage(texto, "Vorlan 2", ui::Icon::Information);
    GuardarCarpetaPLE(settings, carpeta);
}

// The window flags give a title bar without a close button, which leaves the two buttons and
// Escape as the ways out.
DirectorioPLE::DirectorioPLE(std::string rucEmpresa, std::filesystem::path carpetaDatos, QSettings* settings,
                             QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      rucEmpresa_(std::move(rucEmpresa)),
      carpetaDatos_(std::move(carpetaDatos)),
      settings_(settings) {
    setObjectName(QStringLiteral("DirectorioPLE"));
    setWindowTitle(QStringLiteral("Generación de Registro PLE"));
    auto* etiqueta = new QLabel(QStringLiteral("&Directorio:"), this);
    txtDirectorio = new QLineEdit(this);
    txtDirectorio->setObjectName(QStringLiteral("txtDirectorio"));
    etiqueta->setBuddy(txtDirectorio);
    cmdExaminar = new QPushButton(QStringLiteral("E&xaminar"), this);
    cmdExaminar->setObjectName(QStringLiteral("cmdExaminar"));
    cmdExaminar->setAutoDefault(false);
    chk9 = new QCheckBox(QStringLiteral("Solo Correcciones (Estado 9)"), this);
    chk9->setObjectName(QStringLiteral("chk9"));
    cmdStandard[0] = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdStandard[1] = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdStandard[0]->setDefault(true);
    shell::NombrarArreglo({cmdStandard[0], cmdStandard[1]}, "cmdStandard");
    auto* botones = new QDialogButtonBox(this);
    for (int i = 0; i < 2; ++i) {
        botones->addButton(cmdStandard[static_cast<std::size_t>(i)],
                           i == 0 ? QDialogButtonBox::AcceptRole : QDialogButtonBox::RejectRole);
        // The button box's own accepted and rejected signals are not connected; each click ends
        // the dialog once, through cmdStandard_Click.
        connect(cmdStandard[static_cast<std::size_t>(i)], &QPushButton::clicked, this,
                [this, i] { cmdStandard_Click(i); });
    }
    connect(cmdExaminar, &QPushButton::clicked, this, [this] { cmdExaminar_Click(); });
    auto* fila = new QHBoxLayout;
    fila->addWidget(etiqueta);
    fila->addWidget(txtDirectorio, 1);
    fila->addWidget(cmdExaminar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(fila);
    v->addWidget(chk9);
    v->addWidget(botones);
    resize(520, sizeHint().height());
    // Stays disabled until cmdExaminar_Click brings back a folder.
    cmdStandard[0]->setEnabled(false);
    shell::PrepararDialogo(this);
}

bool DirectorioPLE::Preguntar() {
    carpetaPLE_.clear();
    soloCorrecciones_.clear();
    txtDirectorio->clear();
    chk9->setChecked(false);
    cmdStandard[0]->setEnabled(false);
    ui::modalDialogs()(*this);
    // Judged by the folder, not by the dialog's result code, so every path that refuses must leave
    // carpetaPLE_ empty.
    return !carpetaPLE_.empty();
}

void DirectorioPLE::cmdExaminar_Click() {
    const std::string inicio = LeerCarpetaPLE(settings_, carpetaDatos_.string());
    const std::string elegida =
        shell::BrowseForFolder("Seleccione el Directorio de los Libros Electrónicos", inicio);
    // An empty answer from the folder choice also empties the box and disables Aceptar again.
    txtDirectorio->setText(QString::fromStdString(elegida));
    cmdStandard[0]->setEnabled(!elegida.empty());
}

void DirectorioPLE::cmdStandard_Click(int indice) {
    carpetaPLE_.clear();
    soloCorrecciones_.clear();
    if (indice == 0) {
        // Takes the number off its caption: "RUC: " plus 11 digits is 16 characters, so the part
        // from position 5 is checked.
        const std::string ruc =
            rucEmpresa_.size() > 11 ? rucEmpresa_.substr(rucEmpresa_.size() - 11) : rucEmpresa_;
        if (common::IsValidRUC(ruc)) {
            carpetaPLE_ = txtDirectorio->text().trimmed().toStdString();
            soloCorrecciones_ = chk9->isChecked() ? "1" : "0";
        } else {
            app::MsgError("RUC Errado: [" + rucEmpresa_ + "], Corrigir en el Menú de Archivo - Nueva Empresa.");
        }
    }
    // A failed RUC closes the dialog as rejected after its message. QDialog::done does not pass
    // through reject(), so the answer just set is kept.
    QDialog::done(carpetaPLE_.empty() ? QDialog::Rejected : QDialog::Accepted);
}

// Escape: as "&Cancelar".
void DirectorioPLE::reject() {
    carpetaPLE_.clear();
    soloCorrecciones_.clear();
    QDialog::reject();
}

} // namespace vorlan::ebooks
