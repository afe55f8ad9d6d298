#include "Convertir2020.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include <memory>

#include "Comun.h"
#include "common/Mensajesfrm.h"
#include "session/Sesion.h"
#include "ui/messages.h"

namespace vorlan::shell::conversion {

namespace fs = std::filesystem;

Convertir2020::Convertir2020(Sesion& s, QWidget* parent, AbridorOrigen abrir)
    : QDialog(parent), s_(s), abrir_(std::move(abrir)) {
    setObjectName("Convertir2020");
    setWindowTitle(QStringLiteral("Utilitario para convertir bases de datos  "));
    setModal(true);

    txtOrigen_ = new QLineEdit(this);
    txtOrigen_->setObjectName("txtOrigen");
    auto* lblOrigen = new QLabel(QStringLiteral("&Origen"), this);
    lblOrigen->setBuddy(txtOrigen_);
    cmdExaminar_ = new QPushButton(QStringLiteral("E&xaminar"), this);
    cmdExaminar_->setObjectName("cmdExaminar");
    txtDestino_ = new QLineEdit(this);
    txtDestino_->setObjectName("txtDestino");
    auto* lblDestino = new QLabel(QStringLiteral("&Destino"), this);
    lblDestino->setBuddy(txtDestino_);
    cmdDestino_ = new QPushButton(QStringLiteral("Exa&minar"), this);
    cmdDestino_->setObjectName("cmdDestino");
    cmdStandard_[0] = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdStandard_[0]->setObjectName("cmdStandard_0");
    cmdStandard_[1] = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdStandard_[1]->setObjectName("cmdStandard_1");
    cmdStandard_[0]->setAutoDefault(false);
    cmdStandard_[1]->setAutoDefault(false);
    lblEmpresa_ = new QLabel(this);
    lblEmpresa_->setObjectName("lblEmpresa");
    Flood_ = new QProgressBar(this);
    Flood_->setObjectName("Flood");
    Flood_->setRange(0, 100);
    Flood_->setValue(0);
    Flood_->setFormat(QString());

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblOrigen, 0, 0);
    grid->addWidget(txtOrigen_, 0, 1);
    grid->addWidget(cmdExaminar_, 0, 2);
    grid->addWidget(lblDestino, 1, 0);
    grid->addWidget(txtDestino_, 1, 1);
    grid->addWidget(cmdDestino_, 1, 2);
    grid->addWidget(lblEmpresa_, 2, 0, 1, 3);
    grid->addWidget(Flood_, 3, 0, 1, 3);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdStandard_[0]);
    botones->addWidget(cmdStandard_[1]);
    grid->addLayout(botones, 4, 0, 1, 3);
    resize(560, 200);

    connect(cmdExaminar_, &QPushButton::clicked, this, [this] { cmdExaminar_Click(); });
    connect(cmdDestino_, &QPushButton::clicked, this, [this] { cmdDestino_Click(); });
    connect(cmdStandard_[0], &QPushButton::clicked, this, [this] { cmdStandard_Click(0); });
    connect(cmdStandard_[1], &QPushButton::clicked, this, [this] { cmdStandard_Click(1); });
}

fs::path Convertir2020::carpetaOrigenPredeterminada() const {
    return rutaLocal(s_.UnidadPrograma, "\\Vorlan\\Vorlan29\\Database Files");
}

fs::path Convertir2020::carpetaDestinoPredeterminada() const { return s_.CarpetaInstalacion / "Database Files"; }

void Convertir2020::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (QScreen* pantalla = screen()) {   // centred on the screen
        QRect r = pantalla->geometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
}

void Convertir2020::closeEvent(QCloseEvent* e) {
    if (convirtiendo_) {   // a running conversion is not interrupted
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void Convertir2020::reject() {
    if (!convirtiendo_) QDialog::reject();
}

void Convertir2020::cmdExaminar_Click() {
    vorlan::ui::FileChoice eleccion;
    eleccion.title = "El lugar desde donde se recuperarán las Bases de Datos *.mdb";
    eleccion.filter = "Base de Datos (M*.mdb);;(C*.mdb)";
    eleccion.startFolder = carpetaOrigenPredeterminada();
    if (auto archivo = vorlan::ui::messages().choose(eleccion)) ultimoOrigen_ = QString::fromStdString(archivo->string());
    txtOrigen_->setText(ultimoOrigen_);
    txtDestino_->setText(QString::fromStdString(carpetaDestinoPredeterminada().string()));
    Flood_->setFormat(QString());
}

void Convertir2020::cmdDestino_Click() {
    vorlan::ui::FileChoice eleccion;
    eleccion.title = "Seleccione el Directorio para las Bases de Datos Vorlan";
    eleccion.startFolder = carpetaDestinoPredeterminada();
    eleccion.folder = true;
    auto carpeta = vorlan::ui::messages().choose(eleccion);
    txtDestino_->setText(carpeta ? QString::fromStdString(carpeta->string()) : QString());
    if (txtDestino_->text().isEmpty()) txtDestino_->setText(QString::fromStdString(carpetaDestinoPredeterminada().string()));
}

void Convertir2020::habilitar(bool si) {
    for (QWidget* w : std::initializer_list<QWidget*>{cmdExaminar_, cmdDestino_, txtOrigen_, txtDestino_,
                                                       cmdStandard_[0], cmdStandard_[1]})
        w->setEnabled(si);
}

void Convertir2020::cmdStandard_Click(int indice) {
    if (indice == 1) {
        QDialog::reject();
        return;
    }
    if (txtOrigen_->text().trimmed().isEmpty() || txtDestino_->text().trimmed().isEmpty()) {
        detalle::msgError("Indique la base de datos de origen y la carpeta de destino.");
        return;
    }
    if (s_.enlaces.CursorOcupado) s_.enlaces.CursorOcupado(true);
    if (s_.enlaces.MostrarEstado) s_.enlaces.MostrarEstado(1, 2);   // "Verificando archivos"
    habilitar(false);
    convirtiendo_ = true;
    try {
        ConvertirCarpeta();
    } catch (const std::exception& e) {
        detalle::msgError(e.what());
    }
    convirtiendo_ = false;
    if (s_.enlaces.MostrarEstado) s_.enlaces.MostrarEstado(1, 1);   // "Listo..."
    if (s_.enlaces.CursorOcupado) s_.enlaces.CursorOcupado(false);
    accept();
}

void Convertir2020::ConvertirCarpeta() {
    Avance avance;
    avance.archivo = [this](const fs::path& p) {
        lblEmpresa_->setText(QString::fromStdString(p.string()));
        Flood_->setFormat(QString());
        Flood_->setValue(0);
    };
    avance.porcentaje = [this](int n) {
        Flood_->setFormat(QStringLiteral(" %1 %").arg(n));
        Flood_->setValue(n);
    };
    avance.eventos = [] { QCoreApplication::processEvents(); };
    detalle::ejecutarConvertidor(s_, fs::path(txtOrigen_->text().toStdString()),
                                 fs::path(txtDestino_->text().trimmed().toStdString()), abrir_, avance);
}

void AbrirConvertidor(Sesion& s, QWidget* owner) {
    Convertir2020 ventana(s, owner);
    ventana.exec();
}

Informe ConvertirBaseEmpresa(Sesion& s, const fs::path& baseAnterior, const fs::path& destino,
                             const AbridorOrigen& abrir, const Avance& avance) {
    if (avance.mensaje || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return detalle::convertirBaseEmpresa(s, baseAnterior, destino, abrir, avance);
    // The progress window lives while the conversion runs.
    auto ventana = std::make_unique<app::Mensajesfrm>();
    ventana->show();
    ventana->raise();
    Avance conVentana = avance;
    app::Mensajesfrm* v = ventana.get();
    conVentana.mensaje = [v](const std::string& t) { v->mostrar(QString::fromStdString(t)); };
    conVentana.eventos = [] { QCoreApplication::processEvents(); };
    return detalle::convertirBaseEmpresa(s, baseAnterior, destino, abrir, conVentana);
}

} // namespace vorlan::shell::conversion
