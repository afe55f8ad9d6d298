/*
 * Lets the user choose books and a folder, then runs the generation one section at a time and
 * reports the outcome. The constructor fills the session that the generator reads by reference,
 * and hands the three services the same year, period and databases. The tick boxes become an
 * Eleccion, whose sections are run in order while their results gather in ultima_. Accepting and
 * rejecting both pass through done, which drops work table 13 and saves the folder.
 */
#include "frmLibros.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QProgressBar>
#include <QSettings>
#include <QShowEvent>
#include <QTimer>

#include <cmath>
#include <vector>
#include <exception>
#include <stdexcept>

#include "Controles.h"
#include "Identidad.h"
#include "Mensajes.h"
#include "LibrosElectronicos.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "ZQ0GEDIR/GenerarDiario.h"
#include "ZQ0GEESF/GenerarEstadosFinancieros.h"
#include "ZQ0GEREG/GenerarRegistros.h"
#include "clsCalculoSaldos.h"
#include "frmErrores.h"
#include "db/database.h"
#include "db/text.h"
#include "ple/ArchivoPLE.h"
#include "ui/messages.h"
#include "ui_frmLibros.h"

namespace vorlan::plugins {

namespace fs = std::filesystem;
using lelec::Caja;

namespace {

constexpr const char* kTitulo = "Vorlan 2";

// QSettings cannot be copied, so this relies on the returned temporary being built directly in the
// caller. Each call opens the same per-user INI settings.
QSettings Ajustes() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vorlan"), QStringLiteral("Vorlan II"));
}
// The slash makes the first part the INI section and the second the key inside it.
QString ClaveCarpeta() {
    return QString::fromLatin1(common::ple::kSeccionConfiguracion) + QLatin1Char('/') +
           QString::fromLatin1(common::ple::kClaveCarpetaPLE);
}

// Valid for 0 to 99 only: 7 gives "07" and 12 gives "12", while a larger number would give a first
// character that is not a digit.
std::string DosDigitos(int n) { return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10); }

// Day first, with the year unpadded: 5 March 2024 becomes "05/03/2024".
std::string Dma(const db::Date& d) { return DosDigitos(d.day()) + "/" + DosDigitos(d.month()) + "/" + std::to_string(d.year()); }

}   // namespace

// The generator is bound to sesion_ while that is still unfilled; it keeps a reference, so it sees
// the values assigned below. An exception thrown here reaches Libros_Execute, which tells it and
// opens no window.
frmLibros::frmLibros(const common::ParametrosdeSesion& p, ServiciosLibros& servicios, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::frmLibros>()),
      p_(p),
      generador_(sesion_) {
    ui->setupUi(this);
    if (!p.tdb || !p.tdbEmpresa || !p.tdbWorkArea) throw std::invalid_argument("Faltan las bases de datos de la sesión.");
    common::RelojDeArena reloj;

    // The order must follow the enum Caja, whose value is the index into this array:
    // Caja::Ventas141 is 1 and must find chkVentas141. A box moved here without the enum would
    // select another book.
    cajas_ = {ui->chkPlanSimplificado, ui->chkVentas141, ui->chkVentas142, ui->chkCompras81, ui->chkCompras82,
              ui->chkCompras83, ui->chkRetenciones, ui->chkDiario, ui->chkDiarioSimplificado, ui->chkMayor,
              ui->chkMovEfectivo, ui->chkMovCtaCte, ui->chkInventarios, ui->chkPlanDiario, ui->chkEstCambio,
              ui->chkActivos, ui->chkBalance, ui->chkEstGanancias, ui->chkComprobacion, ui->chkEstFlujo};
    // Only the books the driver builds are offered.
    for (int i = 0; i < lelec::kCantidadCajas; ++i)
        if (!lelec::CajaOfrecida(static_cast<Caja>(i))) cajas_[static_cast<std::size_t>(i)]->hide();
    // The cash and bank group has just these two members, so with neither offered its frame and
    // group box would have nothing to act on.
    if (!lelec::CajaOfrecida(Caja::MovEfectivo) && !lelec::CajaOfrecida(Caja::MovCtaCte)) {
        ui->frmCaja->hide();
        ui->chkCajayBancos->hide();
    }

    sesion_.tdb = p.tdb;
    sesion_.tdbEmpresa = p.tdbEmpresa;
    sesion_.tdbWorkArea = p.tdbWorkArea;
    sesion_.tcAnoPro = p.tcAnoPro;
    sesion_.tcMesPro = p.tcMesPro;
    sesion_.tiLongCta = p.tiLongCta;
    // Trimmed once here, because the later checks compare it with the empty text and require
    // exactly 11 characters.
    sesion_.RUC = db::text::trim(p.RUC);
    sesion_.GestorBases = servicios.GestorBases.get();
    sesion_.GeneradorRegistros = servicios.GeneradorRegistros.get();
    sesion_.GeneradorDiario = servicios.GeneradorDiario.get();
    sesion_.GeneradorEstados = servicios.GeneradorEstados.get();
    sesion_.parametros = &p_;

    // Thirteen work-table names; the file manager never hands out a name twice.
    for (auto& t : sesion_.tablas) t = servicios.GestorBases->FileTemp(*p.tdbWorkArea);
    const auto fechas = common::ple::FechasDelPeriodo(p.tcAnoPro, p.tcMesPro);
    FechaInicial_ = Dma(fechas.inicial);
    FechaFinal_ = Dma(fechas.final);

    Calculadora = std::make_unique<common::CalculadoraSaldos>(*p.tdbEmpresa, p.tiLongCta);
    Calculadora->PeriodoProceso(p.tcMesPro);

    auto& reg = *servicios.GeneradorRegistros;
    reg.tcAnoPro(p.tcAnoPro);
    reg.tcMesPro(p.tcMesPro);
    reg.tdbEmpresa(p.tdbEmpresa);
    reg.tdbWorkArea(p.tdbWorkArea);
    auto& dia = *servicios.GeneradorDiario;
    dia.tcAnoPro(p.tcAnoPro);
    dia.tcMesPro(p.tcMesPro);
    dia.tdbEmpresa(p.tdbEmpresa);
    dia.tdbWorkArea(p.tdbWorkArea);
    dia.tiLongCta(std::to_string(p.tiLongCta));
    dia.Formato(this);
    auto& est = *servicios.GeneradorEstados;
    est.Formato(this);
    est.tcAnoPro(p.tcAnoPro);
    est.tcMesPro(p.tcMesPro);
    est.tdbEmpresa(p.tdbEmpresa);
    est.tdbWorkArea(p.tdbWorkArea);
    est.tiLongCta(std::to_string(p.tiLongCta));

    // Table 13 is set up for the life of the window, not for one book: BorrarTablasTrabajo leaves
    // it out, and Form_Unload drops it.
    servicios.GestorBases->CopyStructCTB(*p.tdb, *p.tdbWorkArea, "xCtbMEstFin", sesion_.TablaTrabajo(13), true,
                                         p.tiLongCta);
    const db::Value enRer = servicios.GestorBases->DAOExecuteReturn(*p.tdbEmpresa, "SELECT EnRER FROM xCtbEmp",
                                                                    db::Value(0));
    // Only the value 1 turns the flag on; a null or any other number leaves it off.
    sesion_.swEnRER = !enRer.isNull() && enRer.toDouble() == 1;

    // Stays disabled until HabilitarAceptar finds an existing folder.
    ui->cmdStandard_0->setEnabled(false);
    ui->ssDibujo->setText(QStringLiteral("Generando los libros electrónicos…"));
    ui->ssDibujo->hide();
    ui->Flood->hide();
    ui->chkTodos->setChecked(true);

    // The signal is clicked, not toggled, so it answers the user and not setChecked. GrupoClick
    // can therefore set boxes without starting these handlers.
    for (QCheckBox* c : cajas_) connect(c, &QCheckBox::clicked, this, [this] { LibroClick(); });
    connect(ui->chkSimplificado, &QCheckBox::clicked, this, [this] {
        GrupoClick(ui->chkSimplificado, {Caja::Compras83, Caja::Ventas142, Caja::DiarioSimplificado, Caja::PlanSimplificado});
    });
    connect(ui->chkPrincipales, &QCheckBox::clicked, this, [this] {
        GrupoClick(ui->chkPrincipales,
                   {Caja::Diario, Caja::PlanDiario, Caja::Mayor, Caja::Compras81, Caja::Compras82, Caja::Ventas141});
    });
    connect(ui->chkCajayBancos, &QCheckBox::clicked, this,
            [this] { GrupoClick(ui->chkCajayBancos, {Caja::MovEfectivo, Caja::MovCtaCte}); });
    connect(ui->chkInventaios, &QCheckBox::clicked, this, [this] {
        GrupoClick(ui->chkInventaios, {Caja::Inventarios, Caja::Balance, Caja::Comprobacion, Caja::Retenciones,
                                       Caja::EstGanancias, Caja::EstFlujo, Caja::EstCambio, Caja::Activos});
    });
    connect(ui->cmdExaminar, &QPushButton::clicked, this, [this] { cmdExaminar_Click(); });
    connect(ui->txtDirectorio, &QLineEdit::textChanged, this, [this] { HabilitarAceptar(); });
    connect(ui->cmdStandard_0, &QPushButton::clicked, this, [this] { cmdStandard_Click(0); });
    connect(ui->cmdStandard_1, &QPushButton::clicked, this, [this] { cmdStandard_Click(1); });
}

frmLibros::~frmLibros() = default;

lelec::Eleccion frmLibros::EleccionActual() const {
    lelec::Eleccion e;
    for (int i = 0; i < lelec::kCantidadCajas; ++i) {
        const QCheckBox* c = cajas_[static_cast<std::size_t>(i)];
        e.cajas[static_cast<std::size_t>(i)] = lelec::CajaOfrecida(static_cast<Caja>(i)) && c->isChecked();
    }
    e.todos = ui->chkTodos->isChecked();
    e.cc = ui->chkCC->isChecked();
    return e;
}

// Picking a single book ends "all the books"; otherwise Elegida would go on answering true for
// every box.
void frmLibros::LibroClick() { ui->chkTodos->setChecked(false); }

// Gives the offered members the group's state. setChecked emits no clicked signal, so LibroClick
// is called by hand, and only when a member really changes. With chkTodos ticked and both cash
// books offered but unticked, ticking chkCajayBancos ticks the two and clears chkTodos, leaving
// just them chosen; had both been ticked already, chkTodos would stay.
void frmLibros::GrupoClick(QCheckBox* grupo, std::initializer_list<Caja> miembros) {
    const bool valor = grupo->isChecked();
    for (Caja m : miembros) {
        if (!lelec::CajaOfrecida(m)) continue;
        QCheckBox* c = CajaLibro(m);
        if (c->isChecked() == valor) continue;
        c->setChecked(valor);
        LibroClick();
    }
}

void frmLibros::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The zero timer defers the check to the event loop, after this show event has been handled,
    // so a rejection does not happen inside it.
    if (!activado_) QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

void frmLibros::Form_Activate() {
    if (activado_) return;
    // Set before the message, whose own event loop could deliver another queued activation. The
    // check thus runs once per window.
    activado_ = true;
    // A bare "RUC:" label with no number after it counts as no RUC at all.
    if (sesion_.RUC.empty() || sesion_.RUC == "RUC:") {
        ui::showMessage("Empresa no tiene con RUC, colocarla en, Nueva empresa, Menú Archivo.", kTitulo,
                        ui::Icon::Critical);
        reject();
    }
}

void frmLibros::cmdExaminar_Click() {
    // The starting folder is the one typed, else the one saved by an earlier window, else the
    // session's tcPath.
    fs::path inicio = ui->txtDirectorio->text().trimmed().toStdString();
    if (inicio.empty()) inicio = Ajustes().value(ClaveCarpeta()).toString().trimmed().toStdString();
    if (inicio.empty()) inicio = p_.tcPath;
    ui::FileChoice c;
    c.title = "Seleccione el Directorio de los Libros Electrónicos";
    c.startFolder = inicio;
    c.folder = true;
    // A cancelled choice leaves the folder typed as it was.
    const auto elegida = ui::messages().choose(c);
    if (elegida) ui->txtDirectorio->setText(QString::fromStdString(elegida->string()));
    HabilitarAceptar();
}

void frmLibros::HabilitarAceptar() {
    const QString carpeta = ui->txtDirectorio->text().trimmed();
    std::error_code ec;
    // The error_code form of is_directory answers false for a missing or unreadable path instead
    // of throwing, which matters because this runs at each change of the text.
    ui->cmdStandard_0->setEnabled(!carpeta.isEmpty() && fs::is_directory(fs::path(carpeta.toStdString()), ec) &&
                                  EleccionActual().Alguna());
}

void frmLibros::MostrarFlood(bool visible) { ui->Flood->setVisible(visible); }

// Rounds, then limits to 0 to 100: 2.5 shows 2%, 3.5 shows 4% and 130 shows 100%. Events are
// processed at once so that the bar repaints while the caller is still working.
void frmLibros::ShowFlood(double porcentaje) {
    const double redondeado = std::nearbyint(porcentaje);   // a half to the even neighbour
    ui->Flood->setValue(static_cast<int>(std::fmax(0.0, std::fmin(100.0, redondeado))));
    ui->Flood->setFormat(QString::number(ui->Flood->value()) + QLatin1Char('%'));
    QCoreApplication::processEvents();
}

void frmLibros::cmdStandard_Click(int index) {
    if (index == 1) {
        reject();
        return;
    }
    const lelec::Eleccion eleccion = EleccionActual();
    // Tested again because HabilitarAceptar runs on folder changes, not on box clicks: the button
    // can still be enabled after the last book is unticked.
    if (!eleccion.Alguna()) {
        app::MsgInformation("No se ha elegido la emisión de ningún libro.");
        return;
    }
    if (!common::IsValidRUC(sesion_.RUC) || sesion_.RUC.size() != 11) {
        app::MsgError("RUC Errado: [" + sesion_.RUC + "], Corrigir en el Menú de Archivo - Nueva Empresa.");
        return;
    }
    const std::string carpeta = ui->txtDirectorio->text().trimmed().toStdString();
    if (carpeta.empty()) {
        ui->cmdStandard_0->setEnabled(false);
        return;
    }
    {
        // The inner block ends the wait cursor before the error list and the final message open.
        common::RelojDeArena reloj;
        common::EnableControls(this, false);
        ui->ssDibujo->show();
        // Called during the run, so each failure is shown at once and the next book waits until
        // the message is closed; the closing summary lists it again.
        generador_.alFallar = [](const lelec::LibroFallido& f) {
            ui::showMessage("Libro " + f.libro + ": " + f.mensaje, "Error", ui::Icon::Critical);
        };
        // The run book by book, as the driver runs it, so that the window shows which book is
        // being made and how many remain.
        std::vector<const lelec::Seccion*> secciones;
        for (const auto& sec : lelec::Secciones())
            if (eleccion.Elegida(sec.caja) && lelec::FamiliaConstruida(sec.familia)) secciones.push_back(&sec);
        ultima_ = {};
        for (std::size_t k = 0; k < secciones.size(); ++k) {
            ui->ssDibujo->setText(QStringLiteral("Generando el libro %1 (%2 de %3)…")
                                      .arg(QString::fromUtf8(secciones[k]->libro))
                                      .arg(k + 1)
                                      .arg(secciones.size()));
            // Repaints the new text but leaves clicks and keys queued, so no user action can start
            // in the middle of the run.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            // The next section comes from the filtered list, so it is the one that really runs
            // next. A journal book keeps its work table only if another journal book follows
            // directly; the last section gets null and keeps nothing.
            lelec::ResultadoGeneracion r = generador_.GenerarSeccion(
                *secciones[k], eleccion, fs::path(carpeta), k + 1 < secciones.size() ? secciones[k + 1] : nullptr);
            ultima_.escritos.insert(ultima_.escritos.end(), r.escritos.begin(), r.escritos.end());
            ultima_.fallidos.insert(ultima_.fallidos.end(), r.fallidos.begin(), r.fallidos.end());
            ultima_.avisos.insert(ultima_.avisos.end(), r.avisos.begin(), r.avisos.end());
            ultima_.sinEquivalente += r.sinEquivalente;
        }
        ui->ssDibujo->hide();
        ui->ssDibujo->setText(QStringLiteral("Generando los libros electrónicos…"));
    }
    // The records of the books refused by the record check, in one error list.
    std::vector<std::string> entradas;
    for (const auto& f : ultima_.fallidos) entradas.insert(entradas.end(), f.entradas.begin(), f.entradas.end());
    // Books that failed for another reason bring no entries, so the list opens only when the
    // record check refused one.
    if (!entradas.empty()) {
        frmErrores errores(this);
        ListarErrores(errores, entradas);
        ui::modalDialogs()(errores);
    }
    std::string texto;
    ui::Icon icono = ui::Icon::Information;
    if (ultima_.fallidos.empty()) {
        texto = "Proceso Completo. Los archivos han sido generados en la carpeta:\n" + carpeta;
    } else {
        icono = ui::Icon::Critical;
        texto = "No se generaron los libros:";
        for (const auto& f : ultima_.fallidos) texto += "\n" + f.libro + ": " + f.mensaje;
        texto += "\nLos demás archivos han sido generados en la carpeta:\n" + carpeta;
    }
    for (const auto& a : ultima_.avisos) texto += "\n" + a;
    if (ultima_.sinEquivalente > 0)
        texto += "\n" + std::to_string(ultima_.sinEquivalente) +
                 " caracteres sin equivalente en los archivos se escribieron como \"?\".";
    ui::showMessage(texto, kTitulo, icono);
    // Closes the window even when books failed; done then runs Form_Unload, and ultima_ still
    // holds the results.
    accept();
}

void frmLibros::Form_Unload() {
    // Makes a second call harmless, so the table is dropped and the folder saved once.
    if (descargado_) return;
    descargado_ = true;
    const std::string& t13 = sesion_.TablaTrabajo(13);
    try {
        // The name is checked before it reaches the database, and the table may be gone already.
        if (db::isValidName(t13) && sesion_.tdbWorkArea->hasTable(t13)) sesion_.tdbWorkArea->dropTable(t13);
    } catch (const std::exception&) {
        // left to the work database's next clean-up
    }
    // A folder left empty keeps the one saved before.
    const QString carpeta = ui->txtDirectorio->text().trimmed();
    if (!carpeta.isEmpty()) {
        QSettings ajustes = Ajustes();
        ajustes.setValue(ClaveCarpeta(), carpeta);
        ajustes.sync();
    }
}

// accept and reject both end here, so a cancelled window also drops its table and saves the typed
// folder.
void frmLibros::done(int r) {
    Form_Unload();
    QDialog::done(r);
}

}   // namespace vorlan::plugins
