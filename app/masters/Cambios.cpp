#include "Cambios.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "TiposCambio.h"
#include "listgrid/Aperturas.h"
#include "listgrid/ConsultasListas.h"
#include "listgrid/SeleccionCopia.h"
#include "clsCadenas.h"
#include "common/Formularios.h"
#include "common/CajasNumero.h"
#include "common/Mensajes.h"
#include "db/numero.h"
#include "database/TablasEmpresa.h"
#include "session/Sesion.h"

namespace vorlan::masters {

namespace {

QString tasa(double v) { return QString::number(v, 'f', 4); }

// The check of a rate box: a number of the rate table's decimals, with no thousands separator
// (a "," is refused with the hint to use "." for the decimals, never read as thousands).
Falla TasaTecleada(const QWidget* caja) {
    const std::string texto = TextoDe(caja);
    const db::NumeroTecleado n = db::LeerNumero(texto, db::ClaseNumero::Tasa, kDecimalesTC);
    if (n.valido()) return {};
    return Falla::error(db::MensajeNumero(app::NombreCampo(caja), texto, n));
}

} // namespace

Cambios::Cambios(const ServiciosMaestros& sv, QWidget* parent) : FormularioMaestro(sv, 16, 10, parent) {
    setObjectName(QStringLiteral("Cambios"));
    app::CursorEspera espera(sesion().PilaCursor[0].get());
    estado("Verificando files");
    tabla_ = sesion().ArchivosEmpresa[shell::tabla::Ca];
    columnaClave_ = "Fecha";
    auto* registro = new QWidget(this);
    ui.setupUi(registro);
    ui.cmdTipodeCambio->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    connect(ui.cmdTipodeCambio, &QPushButton::clicked, this, [this] { cmdTipodeCambio_Click(); });
    // A rate that is no number of the table (too many decimals, a ",") is refused when the box is
    // left, as an amount is; a rate of 0 is told at the save.
    for (QLineEdit* caja : {ui.txtCompra, ui.txtVenta})
        connect(caja, &QLineEdit::editingFinished, this, [this, caja] {
            if (CurrentOption <= 1 && caja->isEnabled() && VSIndexTab->currentIndex() >= 2 && !caja->hasFocus())
                rechazar(caja, TasaTecleada(caja));
        });
    definicion().SqlConsulta = "SELECT Fecha, Compra, Venta, Usuario, Ingreso, Usuario_Mod, Actualizacion FROM " + db::quoteName(tabla_);
    definicion().SqlImpresion = "SELECT Ca.Fecha, Ca.Compra, Ca.Venta FROM " + db::quoteName(tabla_) + " Ca";
    definicion().SqlOrderBy = "Fecha DESC";
    definicion().CampoClave = "Fecha";
    definicion().ArchivoDiseno = "Cambios.grx";
    archivoReporte_ = "FileCambios.rpt";
    montar(registro, QStringLiteral("Tipos de Cambio"), "Fecha");
    estado("Listo...");
}

void Cambios::PreparacionDeDatos(std::int16_t opcion) {
    if (opcion == 0) {
        if (const auto f = db::Date::parse(sesion().FechaTrabajo)) ui.txtFecha->setText(QString::fromStdString(f->display()));
        ui.txtFecha->setEnabled(true);
        ui.txtFecha->setFocus();
        // The date proposed is selected: the digits typed take its place (its mask is full).
        ui.txtFecha->selectAll();
    } else {
        ui.txtFecha->setEnabled(false);
        if (opcion == 1) ui.txtCompra->setFocus();
    }
}

bool Cambios::ValidateField(QWidget* ctrl) {
    if (CurrentOption == 2) return true;
    Falla f;
    if (ctrl == ui.txtFecha) {
        f = ValidarFechaCambio(base(), tabla_, static_cast<Opcion>(CurrentOption), TextoDe(ctrl));
        if (f.mensaje == 8) {
            // The month is selected when it is beyond 12, otherwise the day.
            const QString t = ui.txtFecha->text();
            const bool mes = t.mid(3, 2).toInt() > 12;
            Mostrar(f);
            ui.txtFecha->setFocus();
            ui.txtFecha->setSelection(mes ? 3 : 0, 2);
            return false;
        }
    } else if (ctrl == ui.txtCompra || ctrl == ui.txtVenta) {
        f = TasaTecleada(ctrl);
        if (f.ok()) f = ValidarTasaCambio(NumeroDe(ctrl, kDecimalesTC));
    }
    return rechazar(ctrl, f);
}

db::Value Cambios::valorClave(const std::string& celda) const {
    if (const auto f = db::Date::parse(celda)) return db::Value(*f);
    if (const auto f = FechaDeTexto(celda)) return db::Value(*f);
    return db::Value(celda);
}

void Cambios::DataToForm() {
    auto r = registroActual("Fecha", valorClave(celda(0)));
    if (!r) return;
    db::Statement& s = *r;
    ui.txtFecha->setText(QString::fromStdString(s.column("Fecha").toDate().display()));
    ui.txtCompra->setText(tasa(s.column("Compra").toDouble()));
    ui.txtVenta->setText(tasa(s.column("Venta").toDouble()));
}

bool Cambios::guardar(Opcion opcion) {
    const auto fecha = FechaDeTexto(TextoDe(ui.txtFecha));
    if (!fecha) return false;
    const double compra = NumeroDe(ui.txtCompra, kDecimalesTC), venta = NumeroDe(ui.txtVenta, kDecimalesTC);
    if (const std::string aviso = AvisoTasaLejana(base(), tabla_, *fecha, compra, venta);
        !aviso.empty() && !app::MsgQuestion(aviso)) {
        ui.txtCompra->setFocus();
        return false;
    }
    return GuardarCambio(base(), tabla_, opcion, *fecha, compra, venta, sesion().UsuarioActual);
}

std::string Cambios::claveEnPantalla() {
    const auto f = FechaDeTexto(TextoDe(ui.txtFecha));
    return f ? f->display() : std::string();
}

bool Cambios::despuesDeGuardar() {
    if (VSIndexTab->currentIndex() != 2) return false;
    // After an add the new-record tab stays for the next date, with the rates just saved.
    const auto fecha = FechaDeTexto(TextoDe(ui.txtFecha));
    const QString compra = ui.txtCompra->text(), venta = ui.txtVenta->text();
    // The new-record tab again: what the switch to it does.
    CurrentOption = 0;
    ClearForm();
    EnableForm(true);
    PreparacionDeDatos(0);
    if (fecha) ui.txtFecha->setText(QString::fromStdString(fecha->addDays(1).display()));
    ui.txtCompra->setText(compra);
    ui.txtVenta->setText(venta);
    // The next date proposed is selected, as after Insert: the date typed takes its place.
    ui.txtFecha->setFocus();
    ui.txtFecha->selectAll();
    QApplication::processEvents();
    return true;
}

void Cambios::cmdTipodeCambio_Click() {
    bool descargado = false;
    {
        app::CursorEspera espera(sesion().PilaCursor[0].get());
        DestinoTC destino;
        destino.base = &base();
        destino.tabla = tabla_;
        destino.usuario = sesion().UsuarioActual;
        destino.estado = [this](const std::string& t) { estado(t); };
        destino.titulo = windowTitle().toStdString();
        const std::string plantilla = servicios().settings ? PlantillaTipoCambio(*servicios().settings) : std::string();
        descargado = DescargarTiposCambio(destino, plantilla, TextoDe(ui.txtFecha), "Principal.frmCambios", tiempoEsperaMs);
        if (descargado) marcarModificada();
    }
    if (!descargado) {
        // Nothing was stored: the record being typed stays as it was and takes the focus back,
        // so the rates can be typed by hand.
        QLineEdit* caja = ui.txtFecha->isEnabled() ? ui.txtFecha : ui.txtCompra;
        activateWindow();
        if (caja->isEnabled()) {
            caja->setFocus(Qt::OtherFocusReason);
            caja->selectAll();
        }
        return;
    }
    try {
        GridManager->Init_Object(0);
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
    }
    if (QWidget* g = GridManager->Grid(); g && g->isEnabled()) g->setFocus(Qt::OtherFocusReason);
}

// --- the rate-entry dialog ---------------------------------------------------------------------------

AgregarTC::AgregarTC(shell::Sesion& sesion, QSettings* settings, QWidget* parent)
    : QDialog(parent), s_(sesion), settings_(settings) {
    setObjectName(QStringLiteral("AgregarTC"));
    setWindowTitle(QStringLiteral("Tipo de Cambio"));
    auto* l = new QVBoxLayout(this);
    lblTC[0] = new QLabel(QStringLiteral("Ingreso del Tipo de Cambio del Dia"), this);
    lblTC[1] = new QLabel(this);
    l->addWidget(lblTC[0]);
    l->addWidget(lblTC[1]);
    auto* f = new QFormLayout;
    txtCompra = new QLineEdit(this);
    txtCompra->setObjectName(QStringLiteral("txtCompra"));
    txtVenta = new QLineEdit(this);
    txtVenta->setObjectName(QStringLiteral("txtVenta"));
    for (QLineEdit* e : {txtCompra, txtVenta}) {
        e->setAlignment(Qt::AlignRight);
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            if (e->hasFocus() || !isVisible()) return;
            // Only a box left for another box of the prompt is checked here: "&Aceptar" checks
            // both rates itself, once, "&Cancelar" checks nothing, and the keyboard taken by
            // another window (the refusal's own box, which the window manager makes active) is
            // not the box left.
            QWidget* nuevo = QApplication::focusWidget();
            if (!nuevo || nuevo->window() != this || nuevo == cmdStandard[0] || nuevo == cmdStandard[1]) return;
            if (const Falla falla = TasaTecleada(e); !falla.ok()) {
                Mostrar(falla);
                VolverA(e);
            } else if (NumeroDe(e, kDecimalesTC) == 0) {
                app::ShowStandardMessage(1, NombreTasa(e));
                VolverA(e);
            }
        });
    }
    f->addRow(QStringLiteral("C&ompra"), txtCompra);   // "&Cancelar" keeps Alt+C
    f->addRow(QStringLiteral("&Venta"), txtVenta);
    l->addLayout(f);
    auto* fila = new QHBoxLayout;
    cmdTipodeCambio = new QPushButton(style()->standardIcon(QStyle::SP_BrowserReload), QString(), this);
    cmdTipodeCambio->setObjectName(QStringLiteral("cmdTipodeCambio"));
    cmdTipodeCambio->setToolTip(QStringLiteral("Buscar el Tipo de Cambio en la Web"));
    // The download is asked by its click only: Enter in a rate box accepts the rates typed.
    cmdTipodeCambio->setAutoDefault(false);
    connect(cmdTipodeCambio, &QPushButton::clicked, this, [this] { cmdTipodeCambio_Click(); });
    fila->addWidget(cmdTipodeCambio);
    fila->addStretch(1);
    const char* textos[2] = {"&Aceptar", "&Cancelar"};
    for (int i = 0; i < 2; ++i) {
        cmdStandard[i] = new QPushButton(QString::fromUtf8(textos[i]), this);
        cmdStandard[i]->setObjectName(QStringLiteral("cmdStandard_%1").arg(i));
        connect(cmdStandard[i], &QPushButton::clicked, this, [this, i] { cmdStandard_Click(i); });
        fila->addWidget(cmdStandard[i]);
    }
    cmdStandard[0]->setDefault(true);
    l->addLayout(fila);
    lblEstado = new QLabel(this);
    lblEstado->setObjectName(QStringLiteral("lblEstado"));
    l->addWidget(lblEstado);
    app::CentrarFormulario(this);
}

// The boxes lose the focus as the dialog goes: nothing is checked then.
AgregarTC::~AgregarTC() {
    for (QLineEdit* e : {txtCompra, txtVenta}) e->disconnect(this);
}

std::string AgregarTC::NombreTasa(const QLineEdit* caja) const { return caja == txtCompra ? "Compra" : "Venta"; }

// A refused rate keeps the focus with its text selected, whatever the refusal: the rate typed
// next takes the place of what was refused.
void AgregarTC::VolverA(QLineEdit* caja) {
    caja->setFocus();
    caja->selectAll();
}

void AgregarTC::showEvent(QShowEvent* e) {
    if (const auto f = FechaDeTexto(StringFecha)) lblTC[1]->setText(QString::fromStdString(common::clsCadenas::FechaTexto(*f)));
    // The date without a rate is named, and the keys typed next go into the buying rate, in
    // place of what it shows.
    if (!IsLoad)
        lblEstado->setText(QStringLiteral("No hay tipo de cambio registrado para el %1: ingréselo o descárguelo.")
                               .arg(QString::fromStdString(StringFecha)));
    QDialog::showEvent(e);
    raise();
    activateWindow();
    txtCompra->setFocus(Qt::OtherFocusReason);
    txtCompra->selectAll();
}

void AgregarTC::cmdStandard_Click(int index) {
    CodigoSeleccionado.clear();
    if (index != 0) {
        reject();
        return;
    }
    const auto fecha = FechaDeTexto(StringFecha);
    for (QLineEdit* e : {txtCompra, txtVenta}) {
        if (const Falla f = TasaTecleada(e); !f.ok()) {
            Mostrar(f);
            VolverA(e);
            return;
        }
        if (NumeroDe(e, kDecimalesTC) <= 0) {
            // The box is named, as the master form names it.
            app::ShowStandardMessage(1, NombreTasa(e));
            VolverA(e);
            return;
        }
    }
    const double compra = NumeroDe(txtCompra, kDecimalesTC), venta = NumeroDe(txtVenta, kDecimalesTC);
    if (!fecha) {
        app::MsgError("La fecha \"" + StringFecha + "\" no es válida: no se puede grabar su tipo de cambio.");
        return;
    }
    const std::string tabla = s_.ArchivosEmpresa[shell::tabla::Ca];
    // A rate far from the stored ones is asked about before it is stored.
    if (const std::string aviso = AvisoTasaLejana(s_.BaseEmpresa, tabla, *fecha, compra, venta);
        !aviso.empty() && !app::MsgQuestion(aviso)) {
        txtCompra->setFocus();
        return;
    }
    // What the boxes show is what is stored: the downloaded row is corrected when the user
    // changed it, and a date another workstation added meanwhile is not added twice.
    const bool existe = ClaveExiste(s_.BaseEmpresa, tabla, "Fecha", fecha->iso());
    bool ok = true;
    if (!existe)
        ok = GuardarCambio(s_.BaseEmpresa, tabla, Opcion::Nuevo, *fecha, compra, venta, s_.UsuarioActual);
    else {
        auto q = s_.BaseEmpresa.prepare("SELECT Compra, Venta FROM " + db::quoteName(tabla) + " WHERE Fecha = ?1");
        q.bind(1, db::Value(*fecha));
        if (q.step() && (std::abs(q.columnDouble(0) - compra) > 1e-9 || std::abs(q.columnDouble(1) - venta) > 1e-9))
            ok = GuardarCambio(s_.BaseEmpresa, tabla, Opcion::Modificar, *fecha, compra, venta, s_.UsuarioActual);
    }
    if (!ok) return;   // the failure was shown; the dialog stays open
    CodigoSeleccionado = "Ok";
    accept();
}

void AgregarTC::cmdTipodeCambio_Click() {
    const std::string tabla = s_.ArchivosEmpresa[shell::tabla::Ca];
    {
        app::CursorEspera espera(s_.PilaCursor[0].get());
        DestinoTC destino;
        destino.base = &s_.BaseEmpresa;
        destino.tabla = tabla;
        destino.usuario = s_.UsuarioActual;
        destino.titulo = windowTitle().toStdString();
        destino.estado = [this](const std::string& t) {
            lblEstado->setText(QString::fromStdString(t));
            lblEstado->repaint();
        };
        // A download that fails is told in its box, not only in the status line.
        DescargarTiposCambio(destino, settings_ ? PlantillaTipoCambio(*settings_) : std::string(), StringFecha,
                             "Principal.Transaciones.frmAgregarTC", tiempoEsperaMs, true);
    }
    bool hallado = false;
    if (const auto fecha = FechaDeTexto(StringFecha)) {
        auto q = s_.BaseEmpresa.prepare("SELECT Compra, Venta FROM " + db::quoteName(tabla) + " WHERE Fecha = ?1");
        q.bind(1, db::Value(*fecha));
        if (q.step()) {
            txtCompra->setText(QString::number(q.columnDouble(0), 'f', 4));
            txtVenta->setText(QString::number(q.columnDouble(1), 'f', 4));
            IsLoad = true;
            hallado = true;
        }
    }
    lblEstado->setText(hallado ? QStringLiteral("Tipo de cambio del %1 descargado.").arg(QString::fromStdString(StringFecha))
                               : QStringLiteral("No se obtuvo el tipo de cambio del %1: ingréselo.")
                                     .arg(QString::fromStdString(StringFecha)));
    cmdStandard[0]->setFocus();
}

void Cambios::ArchivoPlantilla() { GuardarPlantilla(sesion(), tabla_, "xCtbCam"); }


void Cambios::cmdImprimir() {
    definicion().OrdenImpresion = "Fecha Desc";
    app::ImprimirReporteFormulario(sesion(), archivoReporte_, windowTitle().toStdString(), app::lista::Cambios);
}

void Cambios::PonerTipodeCambio() {
    if (!app::MostrarSeleccionTC(sesion())) return;
    marcarModificada();
    releerLista(celda(0));
}

} // namespace vorlan::masters
