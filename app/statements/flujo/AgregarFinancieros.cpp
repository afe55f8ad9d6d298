/*
 * Runs a small entry form over one row of xCtbMEstFin in the company database. The caller sets the
 * option and the code after construction, the first show loads the fields, and Aceptar checks
 * them, writes the row and leaves its answer in the session's ResultadoDialogo. That string is the
 * only channel back: it is emptied at construction, on a cancel and on a failed write, so an empty
 * one means that nothing was done.
 */
#include "flujo/AgregarFinancieros.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ControlErrores.h"
#include "common/FiltroTeclas.h"
#include "common/Formularios.h"
#include "Mensajes.h"
#include "clsCadenas.h"
#include "db/database.h"
#include "db/text.h"
#include "flujo/FlujoDatos.h"
#include "session/Sesion.h"

namespace vorlan::flujo {

namespace {
// Numbers passed to ShowStandardMessage: a code or name left empty, a code that exists already,
// and a code to modify that has no row.
constexpr int kMensajeIndispensable = 1;
constexpr int kMensajeYaIngresado = 9;
constexpr int kMensajeNoEncontrado = 3;

// A text field of the row; a null one reads "".
std::string campo(const db::Statement& st, int i) { return common::clsCadenas::LeerCampo(st, i).toText(); }
}

AgregarFinancieros::AgregarFinancieros(shell::Sesion& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName(QStringLiteral("AgregarFinancieros"));
    setWindowTitle(QStringLiteral("Códigos Financieros"));
    auto* l = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    txtCodigo = new QLineEdit(this);
    txtCodigo->setObjectName(QStringLiteral("txtCodigo"));
    txtCodigo->setMaxLength(kLongitudCodigo);
    app::InstalarFiltroTecla(txtCodigo, {4});
    txtNombre = new QLineEdit(this);
    txtNombre->setObjectName(QStringLiteral("txtNombre"));
    txtNombre->setMaxLength(100);
    txtNombre->setMinimumWidth(360);
    cmbSigno = new QComboBox(this);
    cmbSigno->setObjectName(QStringLiteral("cmbSigno"));
    cmbSigno->addItems({QStringLiteral("Más"), QStringLiteral("Menos"), QStringLiteral("Comentario")});
    auto etiqueta = [this](const char* texto, QWidget* buddy) {
        auto* e = new QLabel(QString::fromUtf8(texto), this);
        e->setBuddy(buddy);
        return e;
    };
    f->addRow(etiqueta("Códi&go", txtCodigo), txtCodigo);
    f->addRow(etiqueta("&Nombre", txtNombre), txtNombre);
    f->addRow(etiqueta("&Signo", cmbSigno), cmbSigno);
    l->addLayout(f);
    auto* b = new QHBoxLayout;
    b->addStretch();
    cmdStandard_0 = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdStandard_0->setObjectName(QStringLiteral("cmdStandard_0"));
    cmdStandard_0->setProperty("Index", 0);
    cmdStandard_0->setDefault(true);
    cmdStandard_1 = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdStandard_1->setObjectName(QStringLiteral("cmdStandard_1"));
    cmdStandard_1->setProperty("Index", 1);
    b->addWidget(cmdStandard_0);
    b->addWidget(cmdStandard_1);
    l->addLayout(b);
    connect(cmdStandard_0, &QPushButton::clicked, this, &AgregarFinancieros::Aceptar);
    connect(cmdStandard_1, &QPushButton::clicked, this, &AgregarFinancieros::Cancelar);
    s_.ResultadoDialogo.clear();
}

// Loading waits for the first show because CurrentOption and sPreCode are set after the
// constructor has run. cargado_ keeps a later show from writing over what was typed.
void AgregarFinancieros::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!cargado_) {
        app::CentrarFormulario(this);
        cargar();
    }
}

void AgregarFinancieros::cargar() {
    cargado_ = true;
    if (CurrentOption == 0) {
        cmbSigno->setCurrentIndex(0);
        txtCodigo->setFocus();
        return;
    }
    // An option other than 0 and 1 loads nothing, and Aceptar then answers "Ok" without touching
    // the table.
    if (CurrentOption != 1) return;
    try {
        auto st = s_.BaseEmpresa.prepare("SELECT Codigo, Nombre, Signo FROM xCtbMEstFin WHERE Prefijo = ?1 AND Codigo = ?2");
        st.bindAll({db::Value(kPrefijo), db::Value(sPreCode)});
        if (!st.step()) {
            app::ShowStandardMessage(kMensajeNoEncontrado);
            // Without a row to modify, Aceptar is disabled, so the form can only be cancelled.
            cmdStandard_0->setEnabled(false);
            return;
        }
        txtCodigo->setText(QString::fromStdString(campo(st, 0)));
        txtNombre->setText(QString::fromStdString(campo(st, 1)));
        const std::string signo = campo(st, 2);
        // The index follows the order of the items added in the constructor: "+" gives 0, "-"
        // gives 1, and a blank or other sign gives 2, the comment. Aceptar hands the same index on
        // as Signo.
        cmbSigno->setCurrentIndex(signo == "+" ? 0 : signo == "-" ? 1 : 2);
    } catch (const std::exception& ex) {
        app::MostrarError(ex);
        cmdStandard_0->setEnabled(false);
        return;
    }
    // The code is the key of the row, so a modify leaves it locked.
    txtCodigo->setEnabled(false);
    txtNombre->setFocus();
}

bool AgregarFinancieros::validarCodigo() {
    if (db::text::trim(txtCodigo->text().toStdString()).empty()) {
        app::ShowStandardMessage(kMensajeIndispensable);
        txtCodigo->setFocus();
        return false;
    }
    // The filled-out code goes back into the field before the duplicate check, since Aceptar reads
    // the field again: the code checked, the code written and the code answered are then the same
    // text.
    const std::string codigo = RellenarCodigo(txtCodigo->text().toStdString());
    txtCodigo->setText(QString::fromStdString(codigo));
    if (ExisteCodigo(s_.BaseEmpresa, codigo)) {
        app::ShowStandardMessage(kMensajeYaIngresado);
        txtCodigo->setFocus();
        return false;
    }
    return true;
}

bool AgregarFinancieros::validarNombre() {
    if (!txtNombre->text().trimmed().isEmpty()) return true;
    app::ShowStandardMessage(kMensajeIndispensable);
    txtNombre->setFocus();
    return false;
}

void AgregarFinancieros::Aceptar() {
    if (CurrentOption != 0 && CurrentOption != 1) {
        s_.ResultadoDialogo = "Ok";
        accept();
        return;
    }
    try {
        if (CurrentOption == 0 && !validarCodigo()) return;
        if (!validarNombre()) return;
        DatosCodigo d;
        d.Codigo = CurrentOption == 0 ? txtCodigo->text().toStdString() : sPreCode;
        d.Nombre = txtNombre->text().toStdString();
        d.Signo = cmbSigno->currentIndex();
        app::ReintentoPorBloqueo reintento;
        // The write is handed over as a function so that it can be run again. The key passed is
        // empty for a new code and sPreCode for a modify.
        reintento.ejecutar([&] {
            GrabarCodigo(s_.BaseEmpresa, CurrentOption == 0 ? std::string() : sPreCode, d, s_.UsuarioActual);
        });
        if (CurrentOption == 0) {
            s_.ResultadoDialogo = d.Codigo;
        } else {
            // The combo box yields an index, not the stored sign, so the row is read back: a sign
            // "-" and a name "Pagos" answer "-Pagos". A row that is gone answers empty, which the
            // caller takes as a cancel.
            auto st = s_.BaseEmpresa.prepare("SELECT Signo, Nombre FROM xCtbMEstFin WHERE Prefijo = ?1 AND Codigo = ?2");
            st.bindAll({db::Value(kPrefijo), db::Value(sPreCode)});
            s_.ResultadoDialogo = st.step() ? campo(st, 0) + campo(st, 1) : std::string();
        }
    } catch (const std::exception& ex) {
        // The dialog stays open with what was typed.
        app::MostrarError(ex);
        s_.ResultadoDialogo.clear();
        return;
    }
    accept();
}

void AgregarFinancieros::Cancelar() {
    s_.ResultadoDialogo.clear();
    reject();
}

} // namespace vorlan::flujo
