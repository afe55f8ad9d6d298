/*
 * Runs one dialog that does two jobs, chosen by the backup flag given at construction, plus the
 * tick list used by the restore job. In backup mode the radio buttons and the combo settle which
 * databases go in and what the archive is called. In restore mode, choosing an archive unpacks it
 * into a temporary folder, fills a work table from it, lets the tick list mark rows there and
 * reads the ticked names back. Accepting therefore depends on that earlier step, which fills
 * temporal_, miembros_ and elegidos_. Both jobs run on the window's own thread and report progress
 * through AccionZip.
 */
#include "frmBackupRestore.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ZQ0ARCDB/Archivodb.h"
#include "common/ExploracionEmpresas.h"
#include "Mensajes.h"
#include "db/text.h"
#include "ui/messages.h"
#include "ui_frmBackupRestore.h"

namespace vorlan::plugins {

namespace fs = std::filesystem;
using vorlan::db::Database;
using vorlan::db::Value;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Each name brings its own leading line break, so the result can be appended straight to a
// message: {"A.db", "B.db"} gives "\n  A.db\n  B.db", and an empty list adds nothing.
std::string lista(const std::vector<std::string>& v) {
    std::string r;
    for (const auto& x : v) r += "\n  " + x;
    return r;
}

} // namespace

// In restore mode this can throw, when there is no system database or the list table cannot be
// created, so the caller must be ready for a window that is not built.
frmBackupRestore::frmBackupRestore(const common::ParametrosdeSesion& p, bool backup, QWidget* parent)
    : QDialog(parent ? parent : p.NewHDC), ui_(std::make_unique<Ui::frmBackupRestore>()), p_(p), backup_(backup),
      cPath_(p.tcPath) {
    ui_->setupUi(this);
    setObjectName("frmBackupRestore");
    connect(ui_->opBackup_0, &QRadioButton::clicked, this, [this] { opBackup_Click(0); });
    connect(ui_->opBackup_1, &QRadioButton::clicked, this, [this] { opBackup_Click(1); });
    // activated comes only from a user's choice, so refilling the combo in opBackup_Click does not
    // call cmbArchivos_Click.
    connect(ui_->cmbArchivos, &QComboBox::activated, this, [this] { cmbArchivos_Click(); });
    connect(ui_->cmdExaminar, &QPushButton::clicked, this, [this] { cmdExaminar_Click(); });
    connect(ui_->cmdDestino, &QPushButton::clicked, this, [this] { cmdDestino_Click(); });
    connect(ui_->cmdStandard_0, &QPushButton::clicked, this, [this] { cmdAceptar_Click(); });
    connect(ui_->cmdStandard_1, &QPushButton::clicked, this, [this] { reject(); });
    // Runs for typed text and for setText alike. A backup needs only a folder; a restore also
    // needs at least one ticked file.
    connect(ui_->txtDirectorio, &QLineEdit::textChanged, this, [this](const QString& t) {
        ui_->cmdStandard_0->setEnabled(!t.trimmed().isEmpty() && (backup_ || !elegidos_.empty()));
        ui_->cmdDestino->setEnabled(!t.trimmed().isEmpty());
        MostrarResumen();
    });

    // The tick list's work table in the work database, from the system database's model.
    if (!backup_) {
        // Restaurar dereferences p_.tdb without asking again and relies on this check.
        if (!p_.tdb) throw std::runtime_error("no hay base de datos del sistema");
        if (!p_.tdbWorkArea) {
            // Members are destroyed in reverse order of declaration, so trabajoPropio_ goes before
            // the folder object that holds its file.
            carpetaTrabajo_ = std::make_unique<bkrst::CarpetaTemporal>();
            trabajoPropio_ = Database::create(carpetaTrabajo_->ruta() / "lista.db");
        }
        Archivodb gestor;
        tablaLista_ = gestor.FileTemp(trabajo());
        if (!gestor.CopyStructCTB(*p_.tdb, trabajo(), "xCtbRestore", tablaLista_, false, 15))
            throw std::runtime_error("no se pudo crear la lista de archivos");
    }

    if (backup_) {
        ui_->vsTop->setText(" Copiar datos de la computadora a un dispositivo magnético.");
        setWindowTitle(q(" Backup de la Empresa " + p_.tcCia));
        // No target is taken unasked: "&Aceptar" waits for a folder.
        ui_->cmdStandard_0->setEnabled(false);
        ui_->lblMsg->setText("Elija un dispositivo externo de preferencia. Ejm. USB, CDW/R, etc.");
        ui_->chkConversion->hide();
        ui_->cmdDestino->hide();
        // The radio signal comes only from a click, so the first fill of the combo and the first
        // archive name are made by hand here.
        opBackup_Click(0);
    } else {
        ui_->vsTop->setText(" Copiar datos desde un dispositivo magnético a la computadora.");
        setWindowTitle(" Restaurar Bases de Datos Vorlan");
        ui_->opBackup_0->hide();
        ui_->opBackup_1->hide();
        ui_->cmbArchivos->hide();
        ui_->cmdDestino->setEnabled(false);
        ui_->cmdStandard_0->setEnabled(false);
        ui_->lblMsg->setText("Deben ser archivos Vorlan necesariamente.");
        ui_->txtSummary->setToolTip("Doble click para cambiar la Ubicación de los archivos.");
        MostrarResumen();
    }
}

frmBackupRestore::~frmBackupRestore() = default;

bkrst::Abridor frmBackupRestore::abridor() const { return p_.AbrirBaseDatos; }

// The text is rebuilt whole from the members and the folder box, so whoever changes archivoZip_,
// cPath_ or elegidos_ calls this afterwards.
void frmBackupRestore::MostrarResumen() {
    const std::string fin = "\n";
    std::string t;
    const std::string dir = ui_->txtDirectorio->text().toStdString();
    if (backup_) {
        // The archive's place as the backup writes it: the chosen folder joined with its name.
        const std::string destino = dir.empty() ? archivoZip_ : (std::filesystem::path(dir) / archivoZip_).string();
        t += " Guardarlo en " + destino + fin + fin + fin;
        t += " Ubicación: " + cPath_.string() + fin;
        // Stays out of the summary until action 13 has delivered the compressed size.
        if (tamanoComprimido_ != 0) t += " Tamaño en bytes comprimido: " + std::to_string(tamanoComprimido_) + fin;
    } else {
        if (!dir.empty()) {
            t += " Restaurar archivo " + archivoZip_ + " desde " + dir + fin;
            t += " A la Ubicación: " + cPath_.string() + fin;
        }
        if (elegidos_.empty()) {
            t += " Ningún archivo seleccionado." + fin;
        } else {
            t += " Archivos seleccionados a copiar:" + fin;
            for (const auto& n : elegidos_) t += " " + n + fin;
        }
    }
    ui_->txtSummary->setPlainText(q(vorlan::db::text::trim(t)));
}

// The work blocks this thread, so the bar repaints only because events are pumped here. The same
// pumping delivers clicks, hence the buttons disabled in cmdAceptar_Click.
void frmBackupRestore::MostrarAvance(int porcentaje) {
    ui_->Flood->setValue(porcentaje);
    ui_->Flood->setFormat(QString::number(porcentaje) + "%");
    QApplication::processEvents();
}

// Actions 12 and 14 use the file name and the percentage and ignore the size; 13 uses only the
// size; other codes just clear the message.
void frmBackupRestore::AccionZip(int accion, const std::string& archivo, int porcentaje, std::uint64_t tamano) {
    switch (accion) {
    case 12:
        ui_->lblMsg->setText(q("Compactando por Zip..." + archivo));
        MostrarAvance(porcentaje);
        break;
    case 13:
        ui_->lblMsg->setText("Compactado.");
        tamanoComprimido_ = tamano;
        MostrarResumen();
        break;
    case 14:
        ui_->lblMsg->setText(q("Descompactando..." + archivo));
        MostrarAvance(porcentaje);
        break;
    default: ui_->lblMsg->clear();
    }
    QApplication::processEvents();
}

void frmBackupRestore::opBackup_Click(int index) {
    // With index 0 the combo is disabled but still filled, because GenerarBackup takes its file
    // list from the combo's rows.
    ui_->cmbArchivos->setEnabled(index == 1);
    const std::string patron = index == 1 ? p_.tcEmpPro + "??" : std::string("?????????????");
    ui_->cmbArchivos->clear();
    // Row 0 is not treated as a database: cmbArchivos_Click reads it as no single year, and
    // GenerarBackup starts at row 1. The order returned must be kept.
    for (const auto& item : bkrst::CargarAnosEmpresa(cPath_, patron)) ui_->cmbArchivos->addItem(q(item));
    ui_->cmbArchivos->setCurrentIndex(0);
    const QDate hoy = QDate::currentDate();
    archivoZip_ = bkrst::ArchivoBackup(index == 1 ? bkrst::Alcance::Empresa : bkrst::Alcance::Todas, hoy.day(),
                                       hoy.month(), hoy.year());
    MostrarResumen();
}

void frmBackupRestore::cmbArchivos_Click() {
    const int i = ui_->cmbArchivos->currentIndex();
    const QDate hoy = QDate::currentDate();
    // An index of -1 means that the combo has no current row; it is handled like row 0.
    if (i <= 0)
        archivoZip_ = bkrst::ArchivoBackup(bkrst::Alcance::Todas, hoy.day(), hoy.month(), hoy.year());
    else
        archivoZip_ = bkrst::ArchivoBackup(bkrst::Alcance::Anio, 0, 0, 0,
                                           bkrst::ArchivoDeItem(ui_->cmbArchivos->currentText().toStdString()));
    MostrarResumen();
}

void frmBackupRestore::cmdExaminar_Click() {
    if (backup_) {
        ui::FileChoice c;
        c.title = "El lugar o dispositivo donde se guardarán las Bases de Datos Vorlan";
        c.startFolder = ui_->txtDirectorio->text().toStdString();
        c.folder = true;
        const auto f = ui::messages().choose(c);
        // Joining with an empty name adds a trailing separator, so "/mnt/usb" becomes "/mnt/usb/".
        // Cancelling empties the box, which leaves the accept button disabled.
        ui_->txtDirectorio->setText(f ? q((*f / "").string()) : QString());
        ui_->cmdStandard_0->setEnabled(!ui_->txtDirectorio->text().isEmpty());
        return;
    }
    ui::FileChoice c;
    c.title = "Bases de Datos CNNNNNNNNNNNAA.Zip, MNNNNNNNNNNNAA.Zip, DNNNNNNNNNNNAA.Zip, BCDDMMAAAA.Zip, "
              "BKDDMMAAAA.Zip, BDDDMMAAAA.Zip, BMDDMMAAAA.Zip de VORLAN.";
    c.filter = "(BCDDMMAAAA.zip) (BC*.zip);;(BDDDMMAAAA.zip) (BD*.zip);;(BKDDMMAAAA.zip) (BK*.zip);;"
               "(DNNNNNNNNNNN.zip) (D*.zip);;(CNNNNNNNNNNNAA.zip) (C*.zip);;(MNNNNNNNNNNN.zip) (M*.zip);;"
               "(*.zip) (*.zip)";
    // The choice starts in the folder typed in the box; when it is empty, in the folder of the
    // last archive chosen, else the home folder.
    const std::string escrita = ui_->txtDirectorio->text().trimmed().toStdString();
    const fs::path ultima = ui::UltimaCarpeta("Restaurar");
    c.startFolder = !escrita.empty() ? fs::path(escrita) : !ultima.empty() ? ultima : fs::path(QDir::homePath().toStdString());
    const auto f = ui::messages().choose(c);
    // Cancelling here keeps the archive already unpacked and its ticks, unlike the backup branch,
    // where it clears the folder.
    if (!f) return;
    // Remembered before the archive is opened, so the folder is kept even when the archive turns
    // out to be unusable.
    ui::RecordarCarpeta("Restaurar", *f, false);
    ExtraerArchivoTemporal(*f);
}

// Replaces whatever an earlier archive left, then goes through unpacking, listing, ticking and
// reading back. The accept button ends up enabled only if some file was ticked.
void frmBackupRestore::ExtraerArchivoTemporal(const fs::path& archivo) {
    archivoZip_ = archivo.filename().string();
    if (!archivoZip_.empty() && (archivoZip_[0] == 'C' || archivoZip_[0] == 'M')) ui_->chkConversion->setChecked(true);
    // Cleared before anything can fail, so a failed attempt cannot leave the ticks of one archive
    // beside the files of another.
    elegidos_.clear();
    miembros_.clear();
    temporal_.reset();
    try {
        temporal_ = std::make_unique<bkrst::CarpetaTemporal>();
    } catch (const std::exception& e) {
        app::MsgError(e.what());
        return;
    }
    const bkrst::ResultadoExtraccion r = bkrst::ExtraerArchivoTemporal(archivo, temporal_->ruta(), abridor());
    MostrarAvance(0);
    std::string avisos;
    if (!r.error.empty()) avisos += r.error;
    if (!r.rechazados.empty()) avisos += (avisos.empty() ? "" : "\n") + std::string("Archivos no restaurables:") + lista(r.rechazados);
    // Rejected members alone do not stop the restore: they are only warned about while at least
    // one usable database remains. With none, the same notes go into the error message.
    if (r.miembros.empty()) {
        app::MsgError("Base de Datos NO corresponden a Vorlan 2\nNo es posible restaurar " + archivo.string() +
                      (avisos.empty() ? "" : "\n" + avisos));
        ui_->txtDirectorio->setText(q(archivo.parent_path().string()));
        ui_->cmdStandard_0->setEnabled(false);
        return;
    }
    if (!avisos.empty()) app::MsgWarning(avisos);
    miembros_ = r.miembros;
    try {
        // The work table carries the choice: this call fills it, the tick list writes the marks
        // into it, and ArchivosElegidos reads them back.
        bkrst::LoadFilesTemporal(temporal_->ruta(), miembros_, trabajo(), tablaLista_, abridor());
        ListaArchivos listaArchivos(trabajo(), tablaLista_, this);
        ui::modalDialogs()(listaArchivos);
        // After a cancel elegidos_ stays empty, as cleared above, and the accept button is
        // disabled below.
        if (listaArchivos.result() == QDialog::Accepted) elegidos_ = bkrst::ArchivosElegidos(trabajo(), tablaLista_);
    } catch (const std::exception& e) {
        app::MsgError(e.what());
    }
    // The archive's own name may not tell that conversion is needed: a "BK" archive holding
    // "C001.db" ticks the box only here. The box is not unticked by this method.
    for (const auto& n : elegidos_)
        if (!n.empty() && (n[0] == 'M' || n[0] == 'C' || n[0] == 'E')) ui_->chkConversion->setChecked(true);
    ui_->txtDirectorio->setText(q(archivo.parent_path().string()));
    // Set by hand because textChanged is not emitted when the folder is the same as before, as
    // with a second archive from one folder.
    ui_->cmdStandard_0->setEnabled(!elegidos_.empty());
    MostrarResumen();
}

void frmBackupRestore::cmdDestino_Click() {
    if (backup_) return;
    ui::FileChoice c;
    c.title = "Seleccione el Directorio donde se restaurará(n) los Datos.";
    c.startFolder = cPath_;
    c.folder = true;
    // Only the target changes; the folder box still names the place of the archive. Cancelling
    // keeps the current target.
    if (const auto f = ui::messages().choose(c)) cPath_ = *f;
    MostrarResumen();
}

// The window closes with Accepted whatever the outcome, since both jobs report their own failures;
// the dialog's result does not tell whether data was saved or restored.
void frmBackupRestore::cmdAceptar_Click() {
    ui_->cmdExaminar->setEnabled(false);
    ui_->cmdStandard_0->setEnabled(false);
    ui_->cmdStandard_1->setEnabled(false);
    ui_->chkConversion->setEnabled(false);
    ui_->cmdDestino->setEnabled(false);
    // Qt keeps override cursors on a stack, so this call needs its matching restore below.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (backup_) GenerarBackup();
    else Restaurar();
    QApplication::restoreOverrideCursor();
    accept();
}

void frmBackupRestore::GenerarBackup() {
    std::vector<std::string> archivos;
    const int sel = ui_->cmbArchivos->currentIndex();
    // Without a single year chosen, every row after the first goes in: with three rows, rows 1 and
    // 2 are saved.
    if (ui_->opBackup_0->isChecked() || sel <= 0) {
        for (int i = 1; i < ui_->cmbArchivos->count(); ++i)
            archivos.push_back(bkrst::ArchivoDeItem(ui_->cmbArchivos->itemText(i).toStdString()));
    } else {
        archivos.push_back(bkrst::ArchivoDeItem(ui_->cmbArchivos->currentText().toStdString()));
    }
    if (archivos.empty()) {
        app::MsgInformation("No se encontraron Archivos para Backup.\n" + cPath_.string());
        return;
    }
    // Done before zipping, so that the archive takes the files as compacting leaves them. A file
    // that could not be compacted stays in the list and is named only in the success message.
    const std::vector<std::string> sinCompactar = bkrst::CompactarBasesListadas(cPath_, archivos, abridor());
    bkrst::Avance avance;
    avance.informar = [this](int a, const std::string& f, int pct, std::uint64_t t) { AccionZip(a, f, pct, t); };
    const fs::path destino = fs::path(ui_->txtDirectorio->text().toStdString()) / archivoZip_;
    const bkrst::ResultadoBackup r = bkrst::GenerarBackup(cPath_, archivos, destino, abridor(), avance);
    const std::string aviso = sinCompactar.empty() ? std::string() : "\nNo se compactaron:" + lista(sinCompactar);
    // A failure is the one thing said: nothing else of the run stands.
    if (r.error.empty())
        app::MsgInformation("Proceso Completo.\nSe guardo " + std::to_string(r.archivos) + " Archivo(s)." + aviso);
    else
        app::MsgError("No es posible guardar " + destino.string() + "\n" + r.error);
}

void frmBackupRestore::Restaurar() {
    std::vector<bkrst::Miembro> elegidos;
    // The result follows the order of the ticked names, and a name that matches no unpacked member
    // drops out.
    for (const auto& n : elegidos_)
        for (const auto& m : miembros_)
            if (m.archivo == n) elegidos.push_back(m);
    // temporal_ is null when no archive has been unpacked or its folder could not be created.
    if (elegidos.empty() || !temporal_) {
        app::MsgInformation("No se ha seleccionado ningún Archivo a Restaurar.");
        return;
    }
    bkrst::Avance avance;
    avance.informar = [this](int a, const std::string& f, int pct, std::uint64_t t) { AccionZip(a, f, pct, t); };
    // The databases the program has open are not replaced under it: the main program closes the
    // company before a restore and opens it again afterwards; one still open is in use.
    std::vector<fs::path> abiertas;
    // Null pointers and closed databases are skipped, so the list holds just the paths in use at
    // this moment.
    for (const Database* d : {p_.tdbEmpresa, p_.tdbWorkArea})
        if (d && d->isOpen()) abiertas.push_back(d->path());
    bkrst::ResultadoRestauracion r;
    try {
        r = bkrst::RestaurarArchivosCarpeta(temporal_->ruta(), cPath_, elegidos, ui_->chkConversion->isChecked(),
                                            *p_.tdb, abridor(), avance, vorlan::conversion::abrirBaseJet, abiertas);
    } catch (...) {
        // The reason is asked for inside the handler, while the caught exception is still the
        // current one.
        app::MsgError("No se restauró ningún archivo.\n" + bkrst::MotivoDeFalla());
        return;
    }
    const std::string faltan = r.noRestaurados.empty() ? std::string() : "\nNo restaurados:" + lista(r.noRestaurados);
    if (!r.restaurados.empty()) MostrarAvance(100);   // the restore is done: the bar says so
    if (r.restaurados.empty()) {
        // Nothing changed in the data folder: the failure is the one thing said, the companies'
        // register is not read again. "In use" only when that is what kept every file out;
        // otherwise each file names its cause.
        const bool enUso = r.enUso > 0 && r.enUso == static_cast<int>(r.noRestaurados.size());
        // A restore saves nothing: what is said is the archive that was not restored.
        const fs::path archivo = fs::path(ui_->txtDirectorio->text().toStdString()) / archivoZip_;
        // With three files left out and all three in use, the message says "in use"; with only two
        // of the three in use, it says that nothing was restored and faltan gives the causes.
        app::MsgError(std::string(enUso ? "Base de Datos se encuentra en uso." : "No se restauró ningún archivo.") +
                      "\nNo es posible restaurar " + archivo.string() + faltan);
        return;
    }
    // The files are already in place from here on, so trouble with the register is added to the
    // final message and does not turn the restore into a failure.
    std::string registro;
    try {
        const auto x = common::LoadFilesVorlan(cPath_, *p_.tdb, "", abridor(), nullptr);
        if (!x.registradas.empty()) registro += "\nEmpresas registradas:" + lista(x.registradas);
        // The scan refreshes every company of the folder; the ones the restore brought back are
        // the ones said ("D" + code + yy + ".db").
        std::vector<std::string> actualizadas;
        for (const auto& codigo : x.actualizadas)
            for (const auto& archivo : r.restaurados) {
                // For "D20100123.db" the stem has 9 characters; skipping the first and taking 9 -
                // 3 = 6 gives the code "201001".
                const std::string base = fs::path(archivo).stem().string();
                // The length test comes first because size() is unsigned: a stem shorter than
                // three characters would make the subtraction wrap round.
                if (base.size() > 3 && db::text::upper(base.substr(1, base.size() - 3)) == db::text::upper(codigo)) {
                    actualizadas.push_back(codigo);
                    // One match is enough; a company with several years restored is named once.
                    break;
                }
            }
        if (!actualizadas.empty()) registro += "\nEmpresas actualizadas:" + lista(actualizadas);
        if (const std::string i = common::InformeExploracion(x); !i.empty()) registro += "\n" + i;
    } catch (...) {
        registro += "\nNo se pudo actualizar el registro de empresas: " + bkrst::MotivoDeFalla();
    }
    const std::string restaurados = "Se restauro " + std::to_string(r.restaurados.size()) + " Archivo(s).";
    // With three files restored and two left out, the warning below counts "2 de 5".
    if (r.noRestaurados.empty()) {
        app::MsgInformation("Proceso Completo.\n" + restaurados + registro);
        return;
    }
    // Less than asked: said first, each file left out with its reason.
    app::MsgWarning("Proceso incompleto: no se restauro " + std::to_string(r.noRestaurados.size()) + " de " +
                    std::to_string(r.noRestaurados.size() + r.restaurados.size()) + " Archivo(s)." + faltan + "\n" +
                    restaurados + registro);
}

// ---------------------------------------------------------------- tick list

ListaArchivos::ListaArchivos(Database& trabajo, const std::string& tabla, QWidget* parent)
    : QDialog(parent), trabajo_(trabajo), tabla_(tabla) {
    setObjectName("ListaArchivos");
    setWindowTitle("Lista de archivos a Restaurar");
    auto* l = new QVBoxLayout(this);
    auto* top = new QLabel("El número de registros están referidos a las líneas de los vouchers ingresados en el Ultimo Mes con "
                           "Datos. La fecha esta referida a la última actualización de saldos que se realizó.");
    top->setObjectName("vsTop");
    top->setWordWrap(true);
    // Labels are made without a parent; the layout hands them to this window, which then deletes
    // them.
    l->addWidget(top);
    auto* titulo = new QLabel("Marque los Archivos a Restaurar");
    titulo->setObjectName("vsBody");
    l->addWidget(titulo);
    grilla_ = new QTableWidget(this);
    grilla_->setObjectName("TDBGrid1");
    // The column order must match the SELECT below, and Aceptar relies on it: column 0 is the
    // row's key and column 1 its tick.
    grilla_->setColumnCount(7);
    grilla_->setHorizontalHeaderLabels({"IdReg", "Marcar", "Archivo", "Empresa", "Ultimo Mes con Datos", "Registros", "Fecha"});
    grilla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A table name cannot be bound as a parameter, so it is checked here and quoted where it joins
    // the SQL.
    if (!vorlan::db::isValidName(tabla_)) throw std::runtime_error("Nombre de tabla no válido: " + tabla_);
    auto st = trabajo_.prepare("SELECT IdReg, Marcar, Archivo, Empresa, Mes, Registros, Fecha FROM " +
                               vorlan::db::quoteName(tabla_) + " ORDER BY IdReg");
    while (st.step()) {
        const int f = grilla_->rowCount();
        grilla_->insertRow(f);
        for (int c = 0; c < 7; ++c) {
            // Marcar is shown as a check box without text; only the value 1 starts ticked.
            auto* it = new QTableWidgetItem(c == 1 ? QString() : q(st.column(c).toText()));
            if (c == 1) {
                it->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                it->setCheckState(st.column(1).toInt() == 1 ? Qt::Checked : Qt::Unchecked);
            }
            // The table takes ownership of the item.
            grilla_->setItem(f, c, it);
        }
    }
    grilla_->resizeColumnsToContents();
    l->addWidget(grilla_);
    auto* pie = new QHBoxLayout;
    // Buttons appear in the order of the calls, so the stretch added between them separates the
    // selection buttons from accept and cancel.
    auto boton = [&](const char* nombre, const char* texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(nombre);
        pie->addWidget(b);
        return b;
    };
    connect(boton("cmdSeleccionarTodo", "Seleccionar tod&o"), &QPushButton::clicked, this, [this] { SeleccionarTodo(); });
    connect(boton("cmdInvertir", "Invertir &selección"), &QPushButton::clicked, this, [this] { InvertirSeleccion(); });
    pie->addStretch();
    connect(boton("cmdStandard_0", "&Aceptar"), &QPushButton::clicked, this, [this] { Aceptar(); });
    connect(boton("cmdStandard_1", "&Cancelar"), &QPushButton::clicked, this, [this] { reject(); });
    l->addLayout(pie);
    // A double click in whichever column toggles the tick of its row.
    connect(grilla_, &QTableWidget::cellDoubleClicked, this, [this](int f, int) {
        auto* it = grilla_->item(f, 1);
        it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    resize(720, 360);
}

// Changes only the grid; the work table learns of it in Aceptar.
void ListaArchivos::SeleccionarTodo() {
    for (int f = 0; f < grilla_->rowCount(); ++f) grilla_->item(f, 1)->setCheckState(Qt::Checked);
}

void ListaArchivos::InvertirSeleccion() {
    for (int f = 0; f < grilla_->rowCount(); ++f) {
        auto* it = grilla_->item(f, 1);
        it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

// Writes each row, unticked ones as 0, so marks stored earlier do not survive. On failure the
// message is shown and the list stays open with its ticks.
void ListaArchivos::Aceptar() {
    try {
        auto tx = trabajo_.transaction();
        auto up = trabajo_.prepare("UPDATE " + vorlan::db::quoteName(tabla_) + " SET Marcar = ?1 WHERE IdReg = ?2");
        for (int f = 0; f < grilla_->rowCount(); ++f) {
            up.bind(1, Value(grilla_->item(f, 1)->checkState() == Qt::Checked ? 1 : 0));
            // The key is read back from the cell's text, so the update does not depend on the
            // row's position.
            up.bind(2, Value(grilla_->item(f, 0)->text().toLongLong()));
            up.run();
        }
        tx.commit();
    } catch (const std::exception& e) {
        app::MsgError(e.what());
        return;
    }
    // Reached only after the commit, because the restore window reads the table as soon as it sees
    // Accepted.
    accept();
}

} // namespace vorlan::plugins
