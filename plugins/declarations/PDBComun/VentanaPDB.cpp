/*
 * Builds the modal window of a declaration plug-in and runs its work when the user accepts. The
 * constructor lays out the banner, path field and buttons from a Forma. The browse button fills
 * the path, which Ruta() hands back trimmed, and button 0 runs Trabajo() once and closes the
 * window. Failures thrown by the work are shown here and go no further. SesionDeAccion checks the
 * session values and reports a refusal itself, so its caller only needs the bool.
 */
#include "VentanaPDB.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "Controles.h"
#include "db/text.h"
#include "frmErrores.h"
#include "ui/messages.h"

namespace vorlan::plugins::pdb {

namespace {
// Sizes are given in twips and divided down to whole pixels: a banner height of 1095 becomes 73.
constexpr int kTwipsPorPixel = 15;
}

VentanaPDB::VentanaPDB(Forma forma, std::filesystem::path inicio, QWidget* owner)
    : QDialog(owner), forma_(std::move(forma)), inicio_(std::move(inicio)) {
    setObjectName(QString::fromUtf8(forma_.nombre));
    setWindowTitle(forma_.titulo);
    // CustomizeWindowHint with only the title hint leaves the title bar without a close button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    auto* v = new QVBoxLayout(this);
    auto* banda = new QHBoxLayout;
    vsTop = new QLabel(forma_.banner, this);
    vsTop->setObjectName("vsTop");
    vsTop->setMinimumHeight(1095 / kTwipsPorPixel);
    vsTop->setWordWrap(true);
    ssDibujo = new QLabel(QStringLiteral("Procesando..."), this);
    ssDibujo->setObjectName("ssDibujo");
    ssDibujo->setVisible(false);
    banda->addWidget(vsTop, 1);
    banda->addWidget(ssDibujo);
    v->addLayout(banda);
    Line1 = new QFrame(this);
    Line1->setObjectName("Line1");
    Line1->setFrameShape(QFrame::HLine);
    v->addWidget(Line1);
    auto* fila = new QHBoxLayout;
    txtDirectorio = new QLineEdit(this);
    txtDirectorio->setObjectName("txtDirectorio");
    txtDirectorio->setMinimumWidth(7620 / kTwipsPorPixel);
    cmdExaminar = new QPushButton(QStringLiteral("E&xaminar"), this);
    cmdExaminar->setObjectName("cmdExaminar");
    fila->addWidget(txtDirectorio, 1);
    fila->addWidget(cmdExaminar);
    v->addLayout(fila);
    cuerpo = new QVBoxLayout;
    v->addLayout(cuerpo, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    const char* textos[2] = {"&Aceptar", "&Cancelar"};
    for (int i = 0; i < 2; ++i) {
        cmdStandard[i] = new QPushButton(QString::fromUtf8(textos[i]), this);
        cmdStandard[i]->setObjectName(QStringLiteral("cmdStandard_%1").arg(i));
        // Keeps Enter in the path field from pressing Accept or Cancel.
        cmdStandard[i]->setAutoDefault(false);
        botones->addWidget(cmdStandard[i]);
        connect(cmdStandard[i], &QPushButton::clicked, this, [this, i] { cmdStandard_Click(i); });
    }
    v->addLayout(botones);
    connect(cmdExaminar, &QPushButton::clicked, this, [this] { cmdExaminar_Click(); });
    // With aceptarConCarpeta set, Accept stays disabled until cmdExaminar_Click has put a path in
    // the field; typing one does not enable it.
    cmdStandard[0]->setEnabled(!forma_.aceptarConCarpeta);
    resize(forma_.anchoTwips / kTwipsPorPixel, forma_.altoTwips / kTwipsPorPixel);
    common::CentrarFormulario(this);
}

void VentanaPDB::cmdExaminar_Click() {
    ui::FileChoice c;
    c.title = forma_.tituloExaminar.toStdString();
    c.startFolder = inicio_;
    if (forma_.libro) c.filter = "Libros de Microsoft Excel (*.xlsx);;Texto delimitado (*.csv)";
    else c.folder = true;
    const auto elegido = ui::messages().choose(c);
    // A cancelled choice empties the field, and the next line then disables Accept, whatever
    // aceptarConCarpeta says.
    txtDirectorio->setText(elegido ? QString::fromStdString(elegido->string()) : QString());
    cmdStandard[0]->setEnabled(!txtDirectorio->text().isEmpty());
}

std::filesystem::path VentanaPDB::Ruta() const {
    return std::filesystem::path(db::text::trim(txtDirectorio->text().toStdString()));
}

void VentanaPDB::cmdStandard_Click(int index) {
    if (index != 0) {
        reject();
        return;
    }
    {
        common::RelojDeArena reloj;
        // Nothing here enables the controls again, because success and reported failure both end
        // in accept().
        common::EnableControls(this, false);
        if (forma_.indicador) ssDibujo->setVisible(true);
        try {
            // ArchivoNoValido is a std::runtime_error, so its handler must stay ahead of the
            // std::exception one, or the list of refused records would shrink to a single message.
            Trabajo();
        } catch (const ArchivoNoValido& e) {
            // The records refused go to the error list, as the electronic books list theirs.
            frmErrores lista(this);
            ListarErrores(lista, e.Entradas());
            ui::modalDialogs()(lista);
        } catch (const std::exception& e) {
            ui::showMessage(e.what(), "Error", ui::Icon::Critical);
        }
        ssDibujo->setVisible(false);
    }
    accept();
}

void MostrarModal(QDialog& ventana) { ui::modalDialogs()(ventana); }

bool SesionDeAccion(const common::ParametrosdeSesion& p, bool conTrabajo, SesionPDB& s) {
    if (!TieneRUC(p.RUC)) {
        ui::showMessage(kMensajeSinRUC, kTituloSinRUC, ui::Icon::Critical);
        return false;
    }
    try {
        // De throws before the assignment, so s keeps its earlier value when false is returned.
        s = SesionPDB::De(p, conTrabajo);
    } catch (const std::exception& e) {
        ui::showMessage(e.what(), "Error", ui::Icon::Critical);
        return false;
    }
    return true;
}

} // namespace vorlan::plugins::pdb
