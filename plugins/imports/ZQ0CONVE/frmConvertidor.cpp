/*
 * Lets the user pick a text file, runs the checked import on it and reports how it went. The
 * constructor refuses a session without an open company database, fills the column table from a
 * constant array and opens the taxpayer file if it can. Choosing a file enables the accept button,
 * whose handler runs the import synchronously and receives progress through a callback. The result
 * stays in a member, so the caller can still read it after the dialog has closed.
 */
#include "frmConvertidor.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Controles.h"
#include "Mensajes.h"
#include "frmErrores.h"
#include "ui/messages.h"
#include "ui_frmConvertidor.h"

namespace vorlan::plugins {

namespace fs = std::filesystem;

namespace {

// The file's columns as the window shows them: letter, field name and allowed format.
struct ColumnaArchivo {
    const char* letra;
    const char* campo;
    const char* formato;
};
// One entry for each column of the file, in file order: the constructor uses the index as the grid
// row and as the number in the labels' names.
constexpr ColumnaArchivo kColumnasArchivo[conve::kColumnas] = {
    {"A", "Tipo de Voucher", "Códigos de Voucher  (3 Dígitos)"},
    {"B", "Número Voucher", "Nro. del Voucher (6 Dígitos Numéricos)"},
    {"C", "Cuenta", "Cuenta"},
    {"D", "RUC", "RUC (11 Dígitos Texto)"},
    {"E", "Código Documento", "Códigos de Doc. Sunat  (2 Dígitos)"},
    {"F", "Serie Documento", "Serie de Doc. Sunat  (Hasta 20 Dígitos)"},
    {"G", "Nro.Documento", "Número  (Hasta 20 Dígitos)"},
    {"H", "Fecha", "Fecha en formato DD/MM/AA"},
    {"I", "Debe", "Número con punto decimal "},
    {"J", "Haber", "Número con punto decimal "},
    {"K", "Moneda", "(N) Nacional (E) Extranjera (1 Dígito)"},
    {"L", "Detalle", "Nombre o Detalle (40 Dígitos)"},
    {"M", "Grupo", "Grupo (6 Dígitos)"},
    {"N", "Cod. Doc. Ref.", "Código Doc. Referencia  (2 Dígitos)"},
    {"O", "Serie Doc. Ref.", "Serie Documento Referencia"},
    {"P", "Nro.Referencia", "Nro.Documento de Referencia (20 Dígitos)"},
    {"Q", "Fecha Referencia", "Fecha en formato DD/MM/AA"},
    {"R", "Tipo de Auxiliar", "Tipo de Auxiliar (2 Dígitos)"},
    {"S", "Código Flujo de Caja", "Código del Flujo de Efectivo (5 Dígitos)"},
};
// The format cells are Label3_9 .. Label3_27: column C's is Label3_11.
constexpr int kPrimerFormato = 9;

} // namespace

frmConvertidor::frmConvertidor(const common::ParametrosdeSesion& p)
    : QDialog(p.NewHDC), ui(std::make_unique<Ui::frmConvertidor>()), p_(p) {
    // Tested before any widget is built; the pointer comes first because a session may carry no
    // database at all.
    if (!p.tdbEmpresa || !p.tdbEmpresa->isOpen())
        throw std::invalid_argument("No hay una base de datos de la empresa abierta.");
    c_ = imhec::ContextoDe(p);

    common::RelojDeArena reloj;
    ui->setupUi(this);
    ui->vsTop->setText(QStringLiteral("Archivo texto con el formato debajo  indicado.\nLas columnas deben ir separadas por un [Tab]"));
    for (int i = 0; i < conve::kColumnas; ++i) {
        const auto& k = kColumnasArchivo[i];
        auto etiqueta = [&](const QString& nombre, const QString& texto, int columna) {
            auto* l = new QLabel(texto, ui->marcoColumnas);
            l->setObjectName(nombre);
            ui->gridColumnas->addWidget(l, i, columna);
            return l;
        };
        etiqueta("Label2_" + QString::number(i), QString::fromUtf8(k.letra), 0);
        etiqueta("Label1_" + QString::number(i), QString::fromUtf8(k.campo), 1);
        QString formato = QString::fromUtf8(k.formato);
        // Index 2 is column C, the account, whose length varies by company: with tiLongCta at 8
        // the cell reads "Cuenta ( 8 Dígitos)" in place of the table's text.
        if (i == 2) formato = QStringLiteral("Cuenta ( %1 Dígitos)").arg(p.tiLongCta);
        etiqueta("Label3_" + QString::number(kPrimerFormato + i), formato, 2);
    }
    // Stays disabled until cmdExaminar_Click has put a path in the text box.
    ui->cmdStandard_0->setEnabled(false);
    ui->ssDibujo->hide();
    connect(ui->cmdExaminar, &QPushButton::clicked, this, [this] { cmdExaminar_Click(); });
    connect(ui->cmdStandard_0, &QPushButton::clicked, this, [this] { cmdAceptar_Click(); });
    connect(ui->cmdStandard_1, &QPushButton::clicked, this, &QDialog::reject);

    // The taxpayer file, only read.
    const fs::path contribuyentes = p.LocalizacionExe / "Database Files" / "Contribuyentes.db";
    std::error_code ec;
    // The overload with an error code makes an unreadable path count as absent instead of throwing
    // out of the constructor.
    if (p.AbrirBaseDatos && !p.LocalizacionExe.empty() && fs::is_regular_file(contribuyentes, ec)) {
        try {
            contribuyentesBase_.emplace(p.AbrirBaseDatos(contribuyentes));
            // Within the same try as the opening, so a file that opens but fails at this statement
            // is dropped by the reset below, and HayContribuyentes then returns false.
            contribuyentesBase_->execute("PRAGMA query_only = ON");
        } catch (const std::exception& e) {
            contribuyentesBase_.reset();
            app::MsgError("No se pudo abrir el archivo de contribuyentes " + contribuyentes.string() + ": " + e.what());
        }
    }
    // Receives a plain pointer into the optional member, or null without a taxpayer file. The
    // optional is declared before this member, so it is destroyed after it and must not be reset
    // while this object is in use.
    contribuyentes_ = std::make_unique<conve::Contribuyentes>(contribuyentesBase_ ? &*contribuyentesBase_ : nullptr);
}

// Defined here because the unique_ptr needs the complete Ui::frmConvertidor to delete it, and the
// header only declares that class.
frmConvertidor::~frmConvertidor() = default;

void frmConvertidor::cmdExaminar_Click() {
    ui::FileChoice fc;
    fc.title = "El lugar desde donde se recuperarán los Asientos *.txt";
    // Starts in the session's tcPath the first time, and afterwards in the folder of the file
    // already chosen.
    fc.startFolder = ui->txtDirectorio->text().isEmpty() ? p_.tcPath
                                                         : fs::path(ui->txtDirectorio->text().toStdString()).parent_path();
    fc.filter = "Archivos de Texto (*.txt)";
    const auto elegido = ui::messages().choose(fc);
    // A cancelled dialog leaves the earlier path and the button's state as they were.
    if (!elegido) return;
    ui->txtDirectorio->setText(QString::fromStdString(elegido->string()));
    ui->cmdStandard_0->setEnabled(!ui->txtDirectorio->text().isEmpty());
}

void frmConvertidor::MostrarAvance(double fraccion) {
    // Clamped first, then rounded down, so the bar shows 100 only when the fraction reaches 1:
    // 0.999 gives 99, and 1.2 gives 100.
    const int v = static_cast<int>(std::floor(std::clamp(fraccion, 0.0, 1.0) * 100));
    ui->Flood->setValue(v);
    ui->Flood->setFormat(" " + QString::number(v) + "%");
    // The import runs on the window's own thread, so pending repaints are handled here. User input
    // is held back, or a click could re-enter the window in the middle of a run.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmConvertidor::cmdAceptar_Click() {
    if (ui->txtDirectorio->text().isEmpty()) return;
    conve::Opciones o;
    o.chkNRuc = ui->chkNRuc->isChecked();
    o.chkAuxiliares = ui->chkAuxiliares->isChecked();
    {
        // The inner block ends this object's life before the outcome's message or list opens.
        common::RelojDeArena reloj;
        common::EnableControls(this, false);
        ui->ssDibujo->show();
        MostrarAvance(0);
        resultado_ = conve::ImportarArchivo(c_, o, fs::path(ui->txtDirectorio->text().toStdString()), *contribuyentes_,
                                            [this](double x) { MostrarAvance(x); });
        ui->ssDibujo->hide();
        common::EnableControls(this, true);
    }
    // Three outcomes: a complete import, a failure with its own text, and otherwise a check that
    // found lines in error, which go to the list. The order matters, since the last branch relies
    // on the error text being empty.
    if (resultado_.completo) {
        app::MsgInformation(conve::MensajeImportacion(resultado_));
    } else if (!resultado_.error.empty()) {
        app::MsgError(resultado_.error);
    } else {
        frmErrores lista(this);
        lista.FechaConHora(true);
        ListarErrores(lista, resultado_.verificacion.errores);
        ui::modalDialogs()(lista);
    }
    accept();
}

} // namespace vorlan::plugins
