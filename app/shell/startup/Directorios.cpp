#include "shell/startup/Directorios.h"
#include "shell/startup/Dialogos.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>
#include <algorithm>
#include <system_error>

#include "common/Formularios.h"
#include "common/Mensajes.h"
#include "db/text.h"
#include "ui/messages.h"

namespace vorlan::shell {

namespace fs = std::filesystem;

bool BuscaArchivos(const fs::path& origen, const std::string& extension, const fs::path& destino,
                   const std::string& etiqueta) {
    std::error_code ec;
    std::vector<fs::path> archivos;
    if (fs::is_directory(origen, ec)) {
        for (const auto& e : fs::directory_iterator(origen, ec)) {
            if (!e.is_regular_file(ec)) continue;
            if (!extension.empty() && e.path().extension() != extension) continue;
            archivos.push_back(e.path());
        }
    }
    if (archivos.empty()) {
        ui::showMessage("Ningún  " + etiqueta + " Archivo encontrado.", ui::applicationTitle(), ui::Icon::None);
        return false;
    }
    for (const auto& a : archivos) {
        fs::path d = destino / a.filename();
        if (fs::exists(d, ec)) continue;
        // Copied under a temporary name first, so that an interrupted copy never leaves a
        // partial file under the real name.
        fs::path tmp = d;
        tmp += ".part";
        if (fs::copy_file(a, tmp, fs::copy_options::overwrite_existing, ec)) {
            if (!fs::exists(d)) fs::rename(tmp, d, ec);
            if (ec || fs::exists(tmp)) fs::remove(tmp, ec);
        }
    }
    return true;
}

bool VerificarDirectorios(const fs::path& raiz, const fs::path& carpetaPrograma) {
    bool resultado = false;
    try {
        const fs::path instalacion = raiz / "Vorlan" / "VORLAN20";
        for (const fs::path& p : {raiz / "Vorlan", instalacion, instalacion / "Database Files",
                                  instalacion / "Layout Files", raiz / "Temp"}) {
            if (!fs::exists(p)) fs::create_directories(p);
        }
        fs::current_path(instalacion);
        resultado = BuscaArchivos(carpetaPrograma / "Database Files", ".db", instalacion / "Database Files", "*.db");
        // The grid layouts ship with the program: a layout folder that is missing or holds no
        // file is reported by BuscaArchivos, and start-up ends.
        if (resultado) resultado = BuscaArchivos(carpetaPrograma / "Layout Files", "", instalacion / "Layout Files", "*.grx");
    } catch (const std::exception& e) {
        ui::showMessage(e.what(), "Error", ui::Icon::Critical);
    }
    return resultado;
}

std::string NormalizeFolderPath(const std::string& ruta) {
    std::string r = ruta;
    while (r.size() > 1 && r.back() == '/') r.pop_back();
    return r;
}

bool FolderExists(const std::string& ruta) {
    if (ruta.empty()) return false;
    std::error_code ec;
    return fs::exists(fs::path(ruta), ec);
}

std::string BrowseForFolder(const std::string& titulo, const std::string& inicio) {
    ui::FileChoice c;
    c.title = titulo;
    c.folder = true;
    std::string n = NormalizeFolderPath(inicio);
    if (FolderExists(n)) c.startFolder = n;
    auto r = ui::messages().choose(c);
    return r ? r->string() : std::string();
}

std::string BrowseFolderOfForm(const std::string& titulo, QWidget*) { return BrowseForFolder(titulo, {}); }

Directorio::Directorio(Sesion& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName(QStringLiteral("Directorio"));
    setWindowTitle(QStringLiteral("Directorio de destino de archivos actualizados 2020"));
    lblExplicacion = new QLabel(QStringLiteral(
        "Esta version de Vorlan convierte automaticamente los datos de versiones anteriores a la actual. "
        "Indique el directorio donde se guardaran los datos convertidos de esta nueva version."), this);
    lblExplicacion->setWordWrap(true);
    txtDirectorio = new QLineEdit(this);
    txtDirectorio->setObjectName(QStringLiteral("txtDirectorio"));
    cmdExaminar = new QPushButton(QStringLiteral("E&xaminar"), this);
    cmdExaminar->setObjectName(QStringLiteral("cmdExaminar"));
    cmdExaminar->setAutoDefault(false);
    cmdStandard[0] = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdStandard[1] = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdStandard[0]->setDefault(true);
    NombrarArreglo({cmdStandard[0], cmdStandard[1]}, "cmdStandard");
    auto* botones = new QDialogButtonBox(this);
    for (int i = 0; i < 2; ++i) {
        botones->addButton(cmdStandard[static_cast<std::size_t>(i)],
                           i == 0 ? QDialogButtonBox::AcceptRole : QDialogButtonBox::RejectRole);
        connect(cmdStandard[static_cast<std::size_t>(i)], &QPushButton::clicked, this, [this, i] { cmdStandard_Click(i); });
    }
    connect(cmdExaminar, &QPushButton::clicked, this, [this] { cmdExaminar_Click(); });
    auto* fila = new QHBoxLayout;
    fila->addWidget(txtDirectorio, 1);
    fila->addWidget(cmdExaminar);
    auto* v = new QVBoxLayout(this);
    v->addWidget(lblExplicacion);
    v->addLayout(fila);
    v->addWidget(botones);
    resize(520, sizeHint().height());
    txtDirectorio->setText(QString::fromStdString(carpetaPorDefecto().string()));
    PrepararDialogo(this);
}

fs::path Directorio::carpetaPorDefecto() const { return s_.CarpetaInstalacion / "Database Files"; }

void Directorio::cmdExaminar_Click() {
    const std::string defecto = carpetaPorDefecto().string();
    std::string elegida = BrowseForFolder("Seleccione el Directorio para los archivos del 2021", defecto);
    txtDirectorio->setText(QString::fromStdString(elegida.empty() ? defecto : elegida));
}

void Directorio::cmdStandard_Click(int indice) {
    s_.ResultadoDialogo.clear();
    if (indice == 0) s_.ResultadoDialogo = txtDirectorio->text().toStdString();
    if (indice == 0) QDialog::accept();
    else QDialog::reject();
}

// Escape and the window's close button are the same as "Cancelar".
void Directorio::reject() {
    s_.ResultadoDialogo.clear();
    QDialog::reject();
}

std::vector<VolumenMontado> VolumenesMontados() {
    std::vector<VolumenMontado> v;
    for (const QStorageInfo& i : QStorageInfo::mountedVolumes())
        v.push_back({i.rootPath().toStdString(), QString::fromUtf8(i.device()).toStdString(),
                     QString::fromUtf8(i.fileSystemType()).toStdString()});
    return v;
}

bool EsSistemaDeRed(const std::string& tipo) {
    static const char* const kTipos[] = {"nfs",  "nfs4", "cifs", "smb3",      "smbfs", "ncpfs",           "fuse.sshfs",
                                         "sshfs", "9p",  "afs",  "ceph",      "glusterfs", "fuse.glusterfs", "davfs",
                                         "fuse.davfs2", "fuse.rclone", "lustre"};
    const std::string t = db::text::lower(tipo);
    return std::any_of(std::begin(kTipos), std::end(kTipos), [&](const char* k) { return t == k; });
}

std::int16_t ListarConexionesRed(std::vector<std::string>& lista, QListWidget* lb, const fs::path& unidadPrograma,
                                 const std::vector<VolumenMontado>& volumenes) {
    // Room for as many connections as the listing reads in one call.
    constexpr std::size_t kMaximo = 1024;
    lista.assign(1, std::string());
    if (lb) lb->clear();
    std::vector<std::string> entradas;
    for (const auto& v : volumenes) {
        if (entradas.size() >= kMaximo) break;
        if (!EsSistemaDeRed(v.tipo) || v.raiz.empty()) continue;
        entradas.push_back(v.raiz + "\t" + v.origen);
    }
    if (entradas.empty()) {
        if (lb) {
            lb->addItem(QString::fromStdString((unidadPrograma / "Database Files" / "VORLAN20").string()));
            lb->addItem(QStringLiteral("Error en la Red o no existen Conectores Logicos."));
        }
        return -1;
    }
    lista = entradas;
    if (lb)
        for (const auto& e : entradas) lb->addItem(QString::fromStdString(e));
    return static_cast<std::int16_t>(entradas.size());
}

} // namespace vorlan::shell
