// Backup and restore: an archive of every company or of one year brings a damaged company back
// row for row and registers it; hostile archives and failures change nothing in the data
// folder; the restore's conversion mends what earlier versions stored.
#include <gtest/gtest.h>

#include <zip.h>

#include <sys/resource.h>

#include <csignal>
#include <chrono>
#include <fstream>
#include <future>
#include <thread>
#include <map>
#include <optional>

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QRadioButton>
#include <QPlainTextEdit>

#include "ZQ0BKRST/BackupRestore.h"
#include "ZQ0BKRST/frmBackupRestore.h"
#include "app/walk/recorrido.h"
#include "ZQ0BKRST/Respaldo.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "anteriores/ConvertidorBases.h"
#include "common/ExploracionEmpresas.h"
#include "datos_publicados.h"
#include "db/text.h"
#include "app/shell/conversion/fixtures.h"
#include "fixtures/empresa_prueba.h"
#include "shell/startup/ComandosPlugin.h"
#include "ui/messages.h"
#include "zip/zip.h"

namespace vorlan::test {
namespace {

namespace fs = std::filesystem;
namespace bk = plugins::bkrst;
using db::Database;
using db::Value;

std::string leerBytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Every table of a database, row by row as text, by table name.
std::map<std::string, std::vector<std::string>> Contenido2(const fs::path& archivo, const std::string& clave) {
    std::map<std::string, std::vector<std::string>> r;
    Database d = Database::open(archivo, clave);
    for (const auto& t : d.tableNames()) {
        auto st = d.prepare("SELECT * FROM " + db::quoteName(t) + " ORDER BY rowid");
        auto& filas = r[t];
        while (st.step()) {
            std::string f;
            for (int i = 0; i < st.columnCount(); ++i) f += (st.isNull(i) ? std::string("<null>") : st.columnText(i)) + "|";
            filas.push_back(f);
        }
    }
    return r;
}
std::map<std::string, std::vector<std::string>> Contenido(const fs::path& archivo) { return Contenido2(archivo, ""); }

class Respaldo : public EmpresaPrueba {
protected:
    void SetUp() override {
        abrirEmpresa("03");
        if (HasFatalFailure()) return;
        datos = tmp.path() / "datos";
        base = std::string("D") + kCodigo + "24.db";
        // A second year of the company, and a second company.
        s.BaseEmpresa.execute("UPDATE xCtbEmp SET Nombre = 'Empresa de Prueba'");
        s.BaseEmpresa.close();
        fs::copy_file(datos / base, datos / (std::string("D") + kCodigo + "23.db"));
        fs::copy_file(datos / base, datos / "D2099999999924.db");
        {
            Database otra = Database::open(datos / "D2099999999924.db");
            otra.execute("UPDATE xCtbEmp SET Codigo = '20999999999', Nombre = 'Otra'");
        }
        fs::create_directories(tmp.path() / "usb");
    }
    // The session the windows get: the data folder, the company and the opener of its files.
    common::ParametrosdeSesion Parametros() {
        common::ParametrosdeSesion p;
        p.tdb = &s.BaseSistema;
        p.setDataFolder(datos);
        p.tcEmpPro = kCodigo;
        p.AbrirBaseDatos = [](const fs::path& f) { return Database::open(f); };
        return p;
    }
    // While it lives, the restore's list is answered with every file ticked.
    struct ListaTodoElegido {
        ListaTodoElegido() : previo(ui::modalDialogs()) {
            ui::modalDialogs() = [](QDialog& dlg) {
                if (auto* l = dynamic_cast<plugins::ListaArchivos*>(&dlg)) {
                    l->SeleccionarTodo();
                    l->Aceptar();
                }
            };
        }
        ~ListaTodoElegido() { ui::modalDialogs() = previo; }
        ListaTodoElegido(const ListaTodoElegido&) = delete;
        ListaTodoElegido& operator=(const ListaTodoElegido&) = delete;
        std::function<void(QDialog&)> previo;
    };
    fs::path datos;
    std::string base;
    ui::ScriptedMessages boxes;
};

TEST_F(Respaldo, YearsListedAndArchivesNamed) {
    const auto todas = bk::CargarAnosEmpresa(datos, "?????????????");
    ASSERT_EQ(todas.size(), 4u);
    EXPECT_EQ(todas[0], "Todos los Años de la Empresa");
    EXPECT_EQ(todas[1], "Año: 2023   => D2010000000123.db");
    const auto una = bk::CargarAnosEmpresa(datos, std::string(kCodigo) + "??");
    EXPECT_EQ(una.size(), 3u);
    EXPECT_EQ(bk::ArchivoDeItem(una[2]), base);
    EXPECT_EQ(bk::ArchivoBackup(bk::Alcance::Todas, 5, 3, 2024), "BD05032024.Zip");
    EXPECT_EQ(bk::ArchivoBackup(bk::Alcance::Empresa, 15, 11, 2024), "BC15112024.Zip");
    EXPECT_EQ(bk::ArchivoBackup(bk::Alcance::Anio, 0, 0, 0, base), "D2010000000124.Zip");
}

TEST_F(Respaldo, RoundTripRestoresEveryRowAndRegistersTheCompany) {
    const auto original = Contenido(datos / base);
    std::vector<std::string> todas;
    for (const auto& i : bk::CargarAnosEmpresa(datos, "?????????????"))
        if (!bk::ArchivoDeItem(i).empty()) todas.push_back(bk::ArchivoDeItem(i));
    EXPECT_TRUE(bk::CompactarBasesListadas(datos, todas, nullptr).empty());
    const fs::path bd = tmp.path() / "usb" / "BD05032024.Zip";
    const auto r = bk::GenerarBackup(datos, todas, bd, nullptr);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.archivos, 3);
    const fs::path d = tmp.path() / "usb" / "D2010000000124.Zip";
    ASSERT_EQ(bk::GenerarBackup(datos, {base}, d, nullptr).error, "");

    for (const fs::path& archivo : {bd, d}) {
        SCOPED_TRACE(archivo.filename().string());
        std::ofstream(datos / base, std::ios::binary | std::ios::trunc) << std::string(4096, 'x');   // damaged
        s.BaseSistema.execute("DELETE FROM xCtbEmp");
        bk::CarpetaTemporal tmpz;
        const auto x = bk::ExtraerArchivoTemporal(archivo, tmpz.ruta(), nullptr);
        ASSERT_TRUE(x.rechazados.empty());
        std::vector<bk::Miembro> elegidos;
        for (const auto& m : x.miembros)
            if (m.archivo == base) elegidos.push_back(m);
        ASSERT_EQ(elegidos.size(), 1u);
        const auto rr = bk::RestaurarArchivosCarpeta(tmpz.ruta(), datos, elegidos, false, s.BaseSistema, nullptr);
        EXPECT_EQ(rr.restaurados, std::vector<std::string>{base});
        EXPECT_EQ(Contenido(datos / base), original);
        EXPECT_FALSE(fs::exists(datos / (base + ".restaurando")));

        const auto reg = common::LoadFilesVorlan(datos, s.BaseSistema, "", nullptr, nullptr);
        EXPECT_NE(std::find(reg.registradas.begin(), reg.registradas.end(), kCodigo), reg.registradas.end());
        EXPECT_EQ(s.BaseSistema.scalar("SELECT Path FROM xCtbEmp WHERE Codigo = ?", {Value(kCodigo)})->toText(),
                  datos.string());
    }
}

TEST_F(Respaldo, TheTickListHoldsTheArchivesDatabases) {
    const fs::path bd = tmp.path() / "usb" / "BD.Zip";
    ASSERT_EQ(bk::GenerarBackup(datos, {base, "D2099999999924.db"}, bd, nullptr).error, "");
    bk::CarpetaTemporal t;
    const auto x = bk::ExtraerArchivoTemporal(bd, t.ruta(), nullptr);
    Database trabajo = Database::create(tmp.path() / "trabajo.db");
    plugins::Archivodb gestor;
    ASSERT_TRUE(gestor.CopyStructCTB(s.BaseSistema, trabajo, "xCtbRestore", "Z1", false, 15));
    bk::LoadFilesTemporal(t.ruta(), x.miembros, trabajo, "Z1", nullptr);
    EXPECT_EQ(trabajo.scalar("SELECT count(*) FROM Z1")->toInt(), 2);
    EXPECT_EQ(trabajo.scalar("SELECT Empresa FROM Z1 WHERE Archivo = 'D2099999999924.db'")->toText(), "Otra");
    EXPECT_TRUE(bk::ArchivosElegidos(trabajo, "Z1").empty());
    trabajo.execute("UPDATE Z1 SET Marcar = 1 WHERE Archivo = ?", {Value(base)});
    EXPECT_EQ(bk::ArchivosElegidos(trabajo, "Z1"), std::vector<std::string>{base});
    // A second listing replaces the first, its files numbered from 1 again.
    bk::LoadFilesTemporal(t.ruta(), x.miembros, trabajo, "Z1", nullptr);
    EXPECT_EQ(trabajo.scalar("SELECT count(*) FROM Z1")->toInt(), 2);
    EXPECT_EQ(trabajo.scalar("SELECT group_concat(IdReg, ',') FROM (SELECT IdReg FROM Z1 ORDER BY IdReg)")->toText(), "1,2");
}

// Writes an archive with members under the names given, as another tool could.
void ZipCrudo(const fs::path& archivo, const std::vector<std::pair<std::string, std::string>>& miembros) {
    int err = 0;
    ::zip* z = zip_open(archivo.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& [nombre, datos] : miembros) {
        auto* copia = new std::string(datos);
        zip_source_t* src = zip_source_buffer(z, copia->data(), copia->size(), 0);
        ASSERT_GE(zip_file_add(z, nombre.c_str(), src, ZIP_FL_ENC_UTF_8), 0);
        zip_close(z);   // the buffer must live until the archive is written
        delete copia;
        z = zip_open(archivo.c_str(), 0, &err);
        ASSERT_NE(z, nullptr);
    }
    zip_close(z);
}

TEST_F(Respaldo, HostileMembersAreRefusedByNameAndTheDataFolderStaysAsItWas) {
    // A database without the company table, a text file and a climbing name.
    {
        Database sin = Database::create(tmp.path() / "D2055555555524.db");
        sin.execute("CREATE TABLE Otra (x)");
    }
    const std::string sinEmpresa = leerBytes(tmp.path() / "D2055555555524.db");
    const std::string bueno = leerBytes(datos / base);
    const fs::path archivo = tmp.path() / "usb" / "BD01012024.Zip";
    ZipCrudo(archivo, {{"../../x.db", bueno}, {"notas.txt", "hola"}, {"D2055555555524.db", sinEmpresa}});
    std::map<std::string, std::string> antes;
    for (const auto& e : fs::directory_iterator(datos)) antes[e.path().filename().string()] = leerBytes(e.path());

    bk::CarpetaTemporal t;
    const auto x = bk::ExtraerArchivoTemporal(archivo, t.ruta(), nullptr);
    EXPECT_TRUE(x.miembros.empty());
    ASSERT_EQ(x.rechazados.size(), 3u);
    auto nombra = [&](const std::string& n) {
        return std::any_of(x.rechazados.begin(), x.rechazados.end(), [&](const std::string& r) { return r.rfind(n, 0) == 0; });
    };
    EXPECT_TRUE(nombra("../../x.db"));
    EXPECT_TRUE(nombra("notas.txt"));
    EXPECT_TRUE(nombra("D2055555555524.db: no tiene la tabla xCtbEmp"));
    EXPECT_FALSE(fs::exists(tmp.path() / "x.db"));
    EXPECT_TRUE(fs::is_empty(t.ruta()));
    std::map<std::string, std::string> despues;
    for (const auto& e : fs::directory_iterator(datos)) despues[e.path().filename().string()] = leerBytes(e.path());
    EXPECT_EQ(despues, antes);
}

TEST_F(Respaldo, AFailingBackupLeavesNoArchive) {
    const fs::path bd = tmp.path() / "usb" / "BD.Zip";
    // The second file is not a database: the backup stops and writes nothing.
    std::ofstream(datos / "D2077777777724.db", std::ios::binary) << std::string(4096, 'z');
    const auto r = bk::GenerarBackup(datos, {base, "D2077777777724.db"}, bd, nullptr);
    EXPECT_NE(r.error, "");
    EXPECT_FALSE(fs::exists(bd));
    // An existing archive is not replaced by a failed one.
    ASSERT_EQ(bk::GenerarBackup(datos, {base}, bd, nullptr).error, "");
    const std::string previo = leerBytes(bd);
    EXPECT_NE(bk::GenerarBackup(datos, {base, "D2077777777724.db"}, bd, nullptr).error, "");
    EXPECT_EQ(leerBytes(bd), previo);
    for (const auto& e : fs::directory_iterator(tmp.path() / "usb")) EXPECT_EQ(e.path().filename(), "BD.Zip");
    // Nothing to back up.
    EXPECT_EQ(bk::GenerarBackup(datos, {}, bd, nullptr).error.rfind("No se encontraron Archivos para Backup.", 0), 0u);
}

// The process's file-size limit lowered while it lives: every write past it fails, as on a full
// device.
class LimiteDeTamano {
public:
    explicit LimiteDeTamano(rlim_t bytes) : senal_(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &antes_);
        rlimit r = antes_;
        r.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &r);
    }
    ~LimiteDeTamano() {
        ::setrlimit(RLIMIT_FSIZE, &antes_);
        std::signal(SIGXFSZ, senal_);
    }
    LimiteDeTamano(const LimiteDeTamano&) = delete;
    LimiteDeTamano& operator=(const LimiteDeTamano&) = delete;

private:
    rlimit antes_{};
    void (*senal_)(int);
};

TEST_F(Respaldo, AZipWriteFailingPartWayLeavesNoArchiveNorTemporary) {
    const fs::path usb = tmp.path() / "usb";
    const fs::path bd = usb / "BD.Zip";
    // The copies are made; the device fills while the archive itself is written.
    std::optional<LimiteDeTamano> lleno;
    bk::Avance avance;
    avance.informar = [&](int accion, const std::string& archivo, int porcentaje, std::uint64_t) {
        if (accion == 12 && archivo == bd.filename().string() && porcentaje == 100) lleno.emplace(2048);
    };
    auto r = bk::GenerarBackup(datos, {base}, bd, nullptr, avance);
    ASSERT_TRUE(lleno.has_value());
    lleno.reset();
    EXPECT_NE(r.error.find("No se pudo escribir"), std::string::npos) << r.error;
    EXPECT_EQ(r.archivos, 0);
    EXPECT_TRUE(fs::is_empty(usb));

    // An archive already there is kept as it was.
    ASSERT_EQ(bk::GenerarBackup(datos, {base}, bd, nullptr).error, "");
    const std::string previo = leerBytes(bd);
    ASSERT_GT(previo.size(), 2048u);   // the limit falls inside the archive
    r = bk::GenerarBackup(datos, {base}, bd, nullptr, avance);
    lleno.reset();
    EXPECT_NE(r.error, "");
    EXPECT_EQ(leerBytes(bd), previo);
    for (const auto& e : fs::directory_iterator(usb)) EXPECT_EQ(e.path().filename(), "BD.Zip");
}

// A rollback journal beside the target belongs to the old file: it goes only once the restored
// file has the name, and stays beside the old file when the new one cannot take it.
TEST_F(Respaldo, TheTargetsJournalStaysWithItsFileUntilTheNewFileHasTheName) {
    const auto original = Contenido(datos / base);
    const fs::path d = tmp.path() / "usb" / "D.Zip";
    ASSERT_EQ(bk::GenerarBackup(datos, {base}, d, nullptr).error, "");
    bk::CarpetaTemporal t;
    const auto x = bk::ExtraerArchivoTemporal(d, t.ruta(), nullptr);
    ASSERT_EQ(x.miembros.size(), 1u);
    const fs::path diario = datos / (base + "-journal");
    const fs::path apartado = datos / (base + "-journal.restaurando");

    // A damaged file left with its journal: replaced, and the old journal does not stay beside
    // the new file.
    std::ofstream(datos / base, std::ios::binary | std::ios::trunc) << std::string(4096, 'x');
    std::ofstream(diario, std::ios::binary) << "diario del archivo anterior";
    auto rr = bk::RestaurarArchivosCarpeta(t.ruta(), datos, x.miembros, false, s.BaseSistema, nullptr);
    EXPECT_EQ(rr.restaurados, std::vector<std::string>{base});
    EXPECT_FALSE(fs::exists(diario));
    EXPECT_FALSE(fs::exists(apartado));
    EXPECT_EQ(Contenido(datos / base), original);

    // The new file cannot take the name (a folder holds it): the journal is where it was.
    fs::remove(datos / base);
    fs::create_directories(datos / base / "dentro");
    std::ofstream(diario, std::ios::binary) << "diario del archivo anterior";
    rr = bk::RestaurarArchivosCarpeta(t.ruta(), datos, x.miembros, false, s.BaseSistema, nullptr);
    EXPECT_TRUE(rr.restaurados.empty());
    ASSERT_EQ(rr.noRestaurados.size(), 1u);
    EXPECT_NE(rr.noRestaurados[0].find("no se pudo reemplazar"), std::string::npos) << rr.noRestaurados[0];
    EXPECT_EQ(leerBytes(diario), "diario del archivo anterior");
    EXPECT_FALSE(fs::exists(apartado));
    EXPECT_FALSE(fs::exists(datos / (base + ".restaurando")));
    EXPECT_TRUE(fs::is_directory(datos / base / "dentro"));
}

TEST_F(Respaldo, AFileInUseIsNeitherCompactedNorReplaced) {
    const fs::path d = tmp.path() / "usb" / "D.Zip";
    ASSERT_EQ(bk::GenerarBackup(datos, {base}, d, nullptr).error, "");
    bk::CarpetaTemporal t;
    const auto x = bk::ExtraerArchivoTemporal(d, t.ruta(), nullptr);
    ASSERT_EQ(x.miembros.size(), 1u);

    Database otro = Database::open(datos / base);   // another workstation inside the file
    auto tx = otro.transaction();
    otro.execute("UPDATE xCtbEmp SET Nombre = 'en uso'");
    const std::string antes = leerBytes(datos / base);
    const auto c = bk::CompactarBasesListadas(datos, {base}, nullptr);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0], base + ": en uso");
    const auto rr = bk::RestaurarArchivosCarpeta(t.ruta(), datos, x.miembros, false, s.BaseSistema, nullptr);
    EXPECT_TRUE(rr.restaurados.empty());
    ASSERT_EQ(rr.noRestaurados.size(), 1u);
    EXPECT_NE(rr.noRestaurados[0].find("en uso"), std::string::npos);
    EXPECT_EQ(leerBytes(datos / base), antes);
    EXPECT_FALSE(fs::exists(datos / (base + ".restaurando")));
}

// ---------------------------------------------------------------- conversion of earlier files

// The earlier version's company file of the shell's conversion tests: its tables held behind the
// source interface (this machine's Jet reader cannot write Jet files).
std::vector<TablaFija> Anterior() {
    const std::vector<std::string> tr{"Registro", "Tipo", "Numero", "Cuenta", "Moneda", "Tipo_Documento",
                                      "Serie_Documento", "Numero_Documento", "Chain"};
    auto fila = [](int reg, const char* td, const char* serie, const char* num, int chain) {
        return std::vector<Value>{Value(reg), Value("610"), Value("000001"), Value("601101"), Value("N"), Value(td),
                                  Value(serie), Value(num), Value(chain)};
    };
    return {
        {"xCtbEmp", {"Codigo", "Nombre", "Nivel1", "Nivel2", "Nivel3"}, {{Value("20100000001"), Value("Antigua"), Value("2"), Value("2"), Value("2")}}},
        {"Tr032020", tr,
         {fila(40, "01", "1", "234", 0), fila(10, "51", "F1", "77", 0), fila(20, "00", "", "OP123", 10),
          fila(30, "01", "1", "1234567890", 99), fila(50, "01", "1", "OP55", 40)}},
        {"Sa2020", {"Busqueda"}, {{Value("x")}}},
        {"DO2020", {"Codigo", "Nombre"}, {{Value("51"), Value("viejo")}}},
    };
}

TEST_F(Respaldo, TheRestoresConversionMendsEarlierJournalLines) {
    // An earlier version's archive: its member is offered, converted into a new "D" file.
    ArchivosFijos anteriores;
    const fs::path mdb = tmp.path() / "C2010000000120.mdb";
    anteriores.agregar(mdb, Anterior());
    const fs::path zipc = tmp.path() / "usb" / "C2010000000120.Zip";
    ASSERT_EQ(zip::Escribir(zipc, {mdb}, 6), "");
    const auto abrirAnterior = anteriores.abridor();
    bk::CarpetaTemporal t;
    const auto x = bk::ExtraerArchivoTemporal(zipc, t.ruta(), nullptr, abrirAnterior);
    ASSERT_EQ(x.miembros.size(), 1u);
    EXPECT_TRUE(x.miembros[0].anterior);

    // Without the conversion ticked it is left and named.
    auto rr = bk::RestaurarArchivosCarpeta(t.ruta(), datos, x.miembros, false, s.BaseSistema, nullptr, {}, abrirAnterior);
    EXPECT_TRUE(rr.restaurados.empty());
    EXPECT_FALSE(fs::exists(datos / "D2010000000120.db"));

    rr = bk::RestaurarArchivosCarpeta(t.ruta(), datos, x.miembros, true, s.BaseSistema, nullptr, {}, abrirAnterior);
    ASSERT_EQ(rr.restaurados, std::vector<std::string>{"D2010000000120.db"});
    Database d = Database::open(datos / "D2010000000120.db");
    auto st = d.prepare("SELECT Registro, Tipo_Documento, Serie_Documento, Numero_Documento, Chain FROM Tr032020 ORDER BY Registro");
    std::vector<std::string> filas;
    while (st.step())
        filas.push_back(st.columnText(0) + " " + st.columnText(1) + " " + st.columnText(2) + " " + st.columnText(3) + " " +
                        st.columnText(4));
    // Copied in the earlier record order (10, 20, 30, 40, 50 → 1..5); the chain follows.
    EXPECT_EQ(filas, (std::vector<std::string>{"1 81 F1 77 0", "2 00  123 1", "3 01 0001 1234567890 0",
                                               "4 01 0001 00000234 0", "5 01 0001 00000055 4"}));
    EXPECT_FALSE(d.hasTable("Sa2020"));   // no balances are carried
    EXPECT_EQ(d.scalar("SELECT Nombre FROM DO2020 WHERE Codigo = '51'")->toText(), "Poliza DUI Fraccionada");
    EXPECT_GT(d.scalar("SELECT count(*) FROM DO2020")->toInt(), 1);   // the system's types added
}

// The restore's own reader of earlier versions, on a real Jet file under an earlier company
// file's name: it opens, but holds no company table, so it is refused by name and removed.
TEST_F(Respaldo, ARealJetFileWithoutTheCompanyTableIsRefused) {
    const fs::path nwind = fs::path(VORLAN_SHARED_DATA) / "jet" / "nwind.mdb";
    if (!fs::exists(nwind)) VORLAN_SIN_DATOS_PUBLICADOS("sample file absent");
    const fs::path mdb = tmp.path() / "C2010000000120.mdb";
    fs::copy_file(nwind, mdb);
    const fs::path zipc = tmp.path() / "usb" / "C2010000000120.Zip";
    ASSERT_EQ(zip::Escribir(zipc, {mdb}, 6), "");
    bk::CarpetaTemporal t;
    const auto x = bk::ExtraerArchivoTemporal(zipc, t.ruta(), nullptr);
    EXPECT_TRUE(x.miembros.empty());
    EXPECT_EQ(x.rechazados, std::vector<std::string>{"C2010000000120.mdb: no tiene la tabla xCtbEmp"});
    EXPECT_TRUE(fs::is_empty(t.ruta()));
}

TEST_F(Respaldo, AFailedConversionChangesNoFile) {
    // The target exists and is held elsewhere: the converted file is not put in its place.
    fs::copy_file(datos / base, datos / "D2010000000120.db");
    const std::string antes = leerBytes(datos / "D2010000000120.db");
    const fs::path mdb = tmp.path() / "C2010000000120.mdb";
    std::ofstream(mdb) << "jet";
    bk::CarpetaTemporal t;
    fs::copy_file(mdb, t.ruta() / "C2010000000120.mdb");
    auto roto = [](const fs::path&) -> std::unique_ptr<conversion::BaseOrigen> {
        throw db::DbError(db::jet::Unrecognized, "no es una base de Jet");
    };
    const auto rr = bk::RestaurarArchivosCarpeta(t.ruta(), datos, {{"C2010000000120.mdb", true}}, true, s.BaseSistema,
                                                 nullptr, {}, roto);
    EXPECT_TRUE(rr.restaurados.empty());
    ASSERT_EQ(rr.noRestaurados.size(), 1u);
    EXPECT_EQ(leerBytes(datos / "D2010000000120.db"), antes);
    EXPECT_FALSE(fs::exists(t.ruta() / "convertidas" / "D2010000000120.db"));
}

TEST_F(Respaldo, ThePluginIsRegisteredAndReceivesNoPassword) {
    common::RegistroPlugins registro;
    plugins::registrarZQ0BKRST(registro);
    EXPECT_TRUE(registro.Registrado(plugins::kClaseBackupRestore));
    app::Comando c;
    c.key = "Restore";
    c.destino = plugins::kClaseBackupRestore;
    s.ClaveBase = "secreta";
    const common::ParametrosdeSesion p = shell::ParametrosPlugin(s, c, nullptr);
    EXPECT_TRUE(static_cast<bool>(p.AbrirBaseDatos));   // an opener, not the password
}

} // namespace
} // namespace vorlan::test

namespace vorlan::test {
namespace {

// The windows end to end: a backup of every company from the window, then a first restore with
// no company open (no work database) through the tick list.
TEST_F(Respaldo, TheWindowsBackUpAndRestoreWithoutAWorkDatabase) {
    common::ParametrosdeSesion p;
    p.tdb = &s.BaseSistema;
    p.setDataFolder(datos);
    p.tcEmpPro = kCodigo;
    p.AbrirBaseDatos = [](const fs::path& f) { return Database::open(f); };
    {
        plugins::frmBackupRestore w(p, true);
        auto* dir = w.findChild<QLineEdit*>("txtDirectorio");
        ASSERT_NE(dir, nullptr);
        boxes.choice(tmp.path() / "usb");
        w.cmdExaminar_Click();
        EXPECT_EQ(dir->text().toStdString(), ((tmp.path() / "usb") / "").string());
        // A folder typed without its final separator names the archive where it will be written.
        dir->setText(QString::fromStdString((tmp.path() / "usb").string()));
        auto* resumen = w.findChild<QPlainTextEdit*>("txtSummary");
        ASSERT_NE(resumen, nullptr);
        EXPECT_NE(resumen->toPlainText().toStdString().find("Guardarlo en " + (tmp.path() / "usb" / w.ArchivoZip()).string()),
                  std::string::npos);
        w.cmdAceptar_Click();
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, "Proceso Completo.\nSe guardo 3 Archivo(s).");
        EXPECT_TRUE(fs::exists(tmp.path() / "usb" / w.ArchivoZip()));
        EXPECT_EQ(w.ArchivoZip().substr(0, 2), "BD");
    }
    boxes.clear();
    std::string zipHecho;
    for (const auto& e : fs::directory_iterator(tmp.path() / "usb")) zipHecho = e.path().string();
    const auto original = Contenido(datos / base);
    std::ofstream(datos / base, std::ios::binary | std::ios::trunc) << std::string(4096, 'x');

    auto& modal = ui::modalDialogs();
    const auto previo = modal;
    modal = [](QDialog& d) {
        if (auto* l = dynamic_cast<plugins::ListaArchivos*>(&d)) {
            l->InvertirSeleccion();   // none ticked: every row ticked
            l->Aceptar();
        }
    };
    {
        plugins::frmBackupRestore w(p, false);
        w.ExtraerArchivoTemporal(zipHecho);
        EXPECT_EQ(w.ArchivosElegidos().size(), 3u);
        w.cmdAceptar_Click();
    }
    modal = previo;
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text.rfind("Proceso Completo.\nSe restauro 3 Archivo(s).", 0), 0u);
    EXPECT_EQ(Contenido(datos / base), original);
}

// One file ticked in the restore list, by the keys: the message names the company restored as
// refreshed, not the other companies of the data folder the registry scan refreshes too, and the
// bar stands at 100 %. The list says what its counts are: the journal lines of the last month.
TEST_F(Respaldo, ElRestauradoDeUnArchivoNombraSoloSuEmpresa) {
    common::ParametrosdeSesion p;
    p.tdb = &s.BaseSistema;
    p.setDataFolder(datos);
    p.tcEmpPro = kCodigo;
    p.AbrirBaseDatos = [](const fs::path& f) { return Database::open(f); };
    // Both companies of the folder are registered, as the demonstration company is.
    common::LoadFilesVorlan(datos, s.BaseSistema, "", nullptr, nullptr);
    ASSERT_TRUE(s.BaseSistema.scalar("SELECT COUNT(*) FROM xCtbEmp WHERE Codigo = '20999999999'")->toInt() == 1);
    const fs::path zip = tmp.path() / "usb" / "BD05032024.Zip";
    std::vector<std::string> todas;
    for (const auto& i : bk::CargarAnosEmpresa(datos, "?????????????"))
        if (!bk::ArchivoDeItem(i).empty()) todas.push_back(bk::ArchivoDeItem(i));
    ASSERT_EQ(bk::GenerarBackup(datos, todas, zip, nullptr).error, "");

    std::string arriba;
    auto& modal = ui::modalDialogs();
    const auto previo = modal;
    modal = [&](QDialog& d) {
        auto* l = dynamic_cast<plugins::ListaArchivos*>(&d);
        if (!l) return;
        d.show();
        if (auto* top = d.findChild<QLabel*>("vsTop")) arriba = top->text().toStdString();
        auto* grilla = d.findChild<QTableWidget*>("TDBGrid1");
        ASSERT_NE(grilla, nullptr);
        for (int f = 0; f < grilla->rowCount(); ++f)
            if (grilla->item(f, 2)->text().toStdString() == base) {
                grilla->setCurrentCell(f, 1);
                grilla->setFocus();
                QTest::keyClick(grilla, Qt::Key_Space);
            }
        QTest::mouseClick(d.findChild<QPushButton*>("cmdStandard_0"), Qt::LeftButton);
    };
    {
        plugins::frmBackupRestore w(p, false);
        w.ExtraerArchivoTemporal(zip.string());
        ASSERT_EQ(w.ArchivosElegidos(), std::vector<std::string>{base});
        w.cmdAceptar_Click();
        EXPECT_EQ(w.findChild<QProgressBar*>("Flood")->value(), 100);
    }
    modal = previo;
    EXPECT_NE(arriba.find("referidos a las líneas de los vouchers"), std::string::npos) << arriba;
    ASSERT_EQ(boxes.boxes().size(), 1u);
    const std::string t = boxes.boxes()[0].text;
    EXPECT_EQ(t.rfind("Proceso Completo.\nSe restauro 1 Archivo(s).", 0), 0u) << t;
    EXPECT_NE(t.find(std::string("Empresas actualizadas:\n  ") + kCodigo), std::string::npos) << t;
    EXPECT_EQ(t.find("20999999999"), std::string::npos) << t;
}

// Each access letter of the window names one control, in the backup and in the restore, before
// and after the archive is chosen (the restore's target button shows then).
TEST_F(Respaldo, CadaLetraDeLaVentanaEsDeUnSoloControl) {
    common::ParametrosdeSesion p;
    p.tdb = &s.BaseSistema;
    p.setDataFolder(datos);
    p.tcEmpPro = kCodigo;
    p.AbrirBaseDatos = [](const fs::path& f) { return Database::open(f); };
    const fs::path zip = tmp.path() / "usb" / "BD05032024.Zip";
    ASSERT_EQ(bk::GenerarBackup(datos, {base}, zip, nullptr).error, "");
    std::vector<std::string> compartidas;
    const auto revisar = [&](QWidget& w, const char* estado) {
        QApplication::processEvents();
        for (const std::string& l : LetrasCompartidas(&w)) compartidas.push_back(std::string(estado) + ": " + l);
    };
    auto& modal = ui::modalDialogs();
    const auto previo = modal;
    modal = [&](QDialog& d) {
        if (auto* l = dynamic_cast<plugins::ListaArchivos*>(&d)) {
            d.show();
            revisar(d, "lista de archivos");
            l->SeleccionarTodo();
            l->Aceptar();
        }
    };
    {
        plugins::frmBackupRestore w(p, true);
        w.show();
        revisar(w, "respaldo");
    }
    {
        plugins::frmBackupRestore w(p, false);
        w.show();
        revisar(w, "restauración");
        w.ExtraerArchivoTemporal(zip.string());
        ASSERT_EQ(w.ArchivosElegidos(), std::vector<std::string>{base});
        revisar(w, "restauración con el archivo elegido");
    }
    modal = previo;
    EXPECT_EQ(compartidas, std::vector<std::string>{});
}

// A backup while another connection holds the company file locked says one thing, in Spanish:
// the archive was not written, naming the file and the cause; nothing is said as done, and the
// engine's English stays out.
TEST_F(Respaldo, TheLockedBackupSaysOneThing) {
    common::ParametrosdeSesion p;
    p.tdb = &s.BaseSistema;
    p.setDataFolder(datos);
    p.tcEmpPro = kCodigo;
    p.AbrirBaseDatos = [](const fs::path& f) { return Database::open(f); };
    fs::create_directories(tmp.path() / "usb");
    Database otro = Database::open(datos / base);
    otro.execute("BEGIN EXCLUSIVE");
    plugins::frmBackupRestore w(p, true);
    w.findChild<QLineEdit*>("txtDirectorio")->setText(QString::fromStdString((tmp.path() / "usb").string()));
    w.cmdAceptar_Click();
    ASSERT_EQ(boxes.boxes().size(), 1u) << ::testing::PrintToString(boxes.texts());
    const std::string& t = boxes.boxes()[0].text;
    EXPECT_EQ(t.rfind("No es posible guardar " + (tmp.path() / "usb" / w.ArchivoZip()).string() + "\n", 0), 0u) << t;
    EXPECT_NE(t.find(base + ": la base de datos se encuentra en uso"), std::string::npos) << t;
    for (const char* fuera : {"locked", "database", "Empresas", "Se guardo", "compactaron"})
        EXPECT_EQ(t.find(fuera), std::string::npos) << fuera << " in " << t;
    EXPECT_FALSE(fs::exists(tmp.path() / "usb" / w.ArchivoZip()));
    otro.execute("ROLLBACK");
}

// The restore's archive choice opens in the folder typed in its box; a choice asked for a folder
// that does not exist opens in the nearest one above it, a file to write keeps its name.
TEST_F(Respaldo, TheChoicesStartInTheTypedFolder) {
    common::ParametrosdeSesion p;
    p.tdb = &s.BaseSistema;
    p.setDataFolder(datos);
    p.tcEmpPro = kCodigo;
    p.AbrirBaseDatos = [](const fs::path& f) { return Database::open(f); };
    const fs::path usb = tmp.path() / "usb";
    fs::create_directories(usb);
    {
        plugins::frmBackupRestore w(p, false);
        w.findChild<QLineEdit*>("txtDirectorio")->setText(QString::fromStdString(usb.string()));
        w.cmdExaminar_Click();
        ASSERT_EQ(boxes.asked().size(), 1u);
        EXPECT_EQ(boxes.asked()[0].startFolder, usb);
    }
    // With the box empty, the choice starts in the folder of the archive chosen last.
    const fs::path otra = tmp.path() / "otra";
    fs::create_directories(otra);
    boxes.choice(otra / "D2010000000124.Zip");
    for (int vez = 0; vez < 2; ++vez) {
        plugins::frmBackupRestore w(p, false);
        w.findChild<QLineEdit*>("txtDirectorio")->clear();
        w.cmdExaminar_Click();
    }
    ASSERT_EQ(boxes.asked().size(), 3u);
    EXPECT_EQ(boxes.asked()[2].startFolder, otra);
    struct Caso {
        fs::path pedida;
        bool guardar;
        fs::path inicio;
    };
    const Caso casos[] = {
        {usb, false, usb},
        {usb / "D2010000000124.Zip", false, usb},            // a folder typed with a file name
        {usb / "no" / "existe" / "aun", false, usb},         // a folder not made yet
        {usb / "salida.xlsx", true, usb / "salida.xlsx"},    // a file to write keeps its name
        {usb / "no" / "salida.xlsx", true, usb},
        {{}, false, {}},
    };
    for (const auto& c : casos) EXPECT_EQ(ui::CarpetaDeInicio(c.pedida, c.guardar), c.inicio) << c.pedida;
}

// A restore that restores nothing says why: "in use" only when the target is held elsewhere.
TEST_F(Respaldo, TheWindowWordsATotalFailureByItsCause) {
    const fs::path d = tmp.path() / "usb" / "D2010000000124.Zip";
    ASSERT_EQ(bk::GenerarBackup(datos, {base}, d, nullptr).error, "");
    const common::ParametrosdeSesion p = Parametros();
    const ListaTodoElegido todo;
    struct Caso {
        const char* nombre;
        std::function<std::optional<Database>()> preparar;   // what may stay open during the restore
        std::string cabecera, causa;
    };
    const Caso casos[] = {
        {"held by another workstation",
         [&]() -> std::optional<Database> {
             Database otro = Database::open(datos / base);
             otro.execute("BEGIN IMMEDIATE");
             return otro;
         },
         "Base de Datos se encuentra en uso.", "en uso"},
        {"held by a committing writer longer than the engine's plain wait",
         [&]() -> std::optional<Database> {
             Database otro = Database::open(datos / base);
             otro.execute("BEGIN EXCLUSIVE");
             return otro;
         },
         "Base de Datos se encuentra en uso.", "en uso"},
        {"a folder holds the name",
         [&]() -> std::optional<Database> {
             fs::remove(datos / base);
             fs::create_directories(datos / base / "dentro");
             return std::nullopt;
         },
         "No se restauró ningún archivo.", "no se pudo reemplazar"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        boxes.clear();
        plugins::frmBackupRestore w(p, false);
        w.ExtraerArchivoTemporal(d);
        ASSERT_EQ(w.ArchivosElegidos(), std::vector<std::string>{base});
        {
            std::optional<Database> abierta = c.preparar();
            w.cmdAceptar_Click();
        }
        ASSERT_EQ(boxes.boxes().size(), 1u);
        const std::string& t = boxes.boxes()[0].text;
        // The file not restored is named with its cause, without the engine's text.
        // A restore saves nothing: the archive not restored is named.
        EXPECT_EQ(t.rfind(c.cabecera + "\nNo es posible restaurar " + d.string() + "\n", 0), 0u) << t;
        EXPECT_NE(t.find("\nNo restaurados:\n  " + base + ": "), std::string::npos) << t;
        EXPECT_EQ(t.find("Detalle"), std::string::npos) << t;
        EXPECT_NE(t.find(c.causa), std::string::npos) << t;
        // Nothing was restored: no company is said registered or updated.
        EXPECT_EQ(t.find("Empresas"), std::string::npos) << t;
    }
}

} // namespace
} // namespace vorlan::test

namespace vorlan::test {
namespace {

// A restore of two files while another workstation holds one: the box says first that less was
// done than asked, with the count and the file left out with its reason, then what was restored.
TEST_F(Respaldo, LaRestauracionDeMenosArchivosDeLosElegidosLoDicePrimero) {
    const std::string otra = "D2099999999924.db";
    const fs::path d = tmp.path() / "usb" / "D2010000000124.Zip";
    ASSERT_EQ(bk::GenerarBackup(datos, {base, otra}, d, nullptr).error, "");
    const common::ParametrosdeSesion p = Parametros();
    const ListaTodoElegido todo;
    {
        plugins::frmBackupRestore w(p, false);
        w.ExtraerArchivoTemporal(d);
        ASSERT_EQ(w.ArchivosElegidos().size(), 2u);
        Database retenida = Database::open(datos / base);
        retenida.execute("BEGIN IMMEDIATE");
        w.cmdAceptar_Click();
    }
    ASSERT_EQ(boxes.boxes().size(), 1u);
    const std::string& t = boxes.boxes()[0].text;
    EXPECT_EQ(boxes.boxes()[0].icon, ui::Icon::Warning) << t;
    EXPECT_EQ(t.rfind("Proceso incompleto: no se restauro 1 de 2 Archivo(s).\nNo restaurados:\n  " + base +
                          ": la base de datos se encuentra en uso\nSe restauro 1 Archivo(s).",
                      0),
              0u)
        << t;
    EXPECT_EQ(t.find("Proceso Completo"), std::string::npos) << t;
}

// A company file behind the database password is compacted, backed up and restored through the
// opener the main program hands over; the plug-in never sees the password.
TEST_F(Respaldo, AFileBehindThePasswordGoesThroughTheOpener) {
    {
        Database d = Database::open(datos / base);
        d.setPassword("clave-sesion");
    }
    bk::Abridor abrir = [](const fs::path& f) { return Database::open(f, "clave-sesion"); };
    EXPECT_EQ(bk::CompactarBasesListadas(datos, {base}, nullptr).size(), 1u);   // no way in without it
    EXPECT_TRUE(bk::CompactarBasesListadas(datos, {base}, abrir).empty());
    const auto original = Contenido2(datos / base, "clave-sesion");
    const fs::path d = tmp.path() / "usb" / "D.Zip";
    ASSERT_EQ(bk::GenerarBackup(datos, {base}, d, abrir).error, "");
    std::ofstream(datos / base, std::ios::binary | std::ios::trunc) << std::string(4096, 'x');
    bk::CarpetaTemporal t;
    const auto x = bk::ExtraerArchivoTemporal(d, t.ruta(), abrir);
    ASSERT_EQ(x.miembros.size(), 1u);
    const auto rr = bk::RestaurarArchivosCarpeta(t.ruta(), datos, x.miembros, false, s.BaseSistema, abrir);
    EXPECT_EQ(rr.restaurados.size(), 1u);
    EXPECT_EQ(Contenido2(datos / base, "clave-sesion"), original);
}

} // namespace
} // namespace vorlan::test

#include "asientos/LineaDiario.h"
#include "asientos/Transaccion.h"
#include "host/Despachador.h"

namespace vorlan::test {
namespace {

// The company open in the program, restored from its own backup through the command as the main
// window runs it: the restored file is the one the program works on afterwards, so a line
// written after the restore is in the file when it is opened again.
class EmpresaAbierta : public EmpresaPrueba {
protected:
    void SetUp() override {
        abrirEmpresa("03");
        if (HasFatalFailure()) return;
        base = std::string("D") + kCodigo + "24.db";
        fs::create_directories(tmp.path() / "usb");
    }
    // A journal line of period 03 written as the voucher window writes it.
    void linea(const std::string& numero) {
        asientos::DatosTransaccion d;
        d.Tipo = "006";
        d.Numero = numero;
        d.Cuenta = "1041";
        d.Auxiliar = std::string(11, ' ');
        d.Centro_de_Costo = std::string(7, ' ');
        d.Tipo_Documento = "00";
        d.Fecha_Documento = d.Vencimiento = "15/02/2024";
        d.Debe = *db::Currency::parse("10.00");
        d.Moneda = "N";
        d.Tipo_de_Cambio = 1;
        d.Cambio = "V";
        d.Detalle = "Escrito tras restaurar";
        asientos::LineaDiario l;
        asientos::GrabarTransaccion(l, d, "03");
        asientos::InsertarLinea(s.BaseEmpresa, "Tr032024", l);
    }
    std::string base;
    ui::ScriptedMessages boxes;
};

TEST_F(EmpresaAbierta, LoEscritoTrasRestaurarLaEmpresaAbiertaQuedaEnElArchivoRestaurado) {
    const fs::path datos = s.CarpetaDatos;
    const fs::path zip = tmp.path() / "usb" / (base.substr(0, base.size() - 3) + ".Zip");
    ASSERT_EQ(bk::GenerarBackup(datos, {base}, zip, nullptr).error, "");
    // After the backup the open company changes: the restore brings the backup's name back.
    s.BaseEmpresa.execute("UPDATE xCtbEmp SET Nombre = 'Cambiada tras el respaldo'");

    auto& modal = ui::modalDialogs();
    const auto previo = modal;
    modal = [&](QDialog& d) {
        if (auto* l = dynamic_cast<plugins::ListaArchivos*>(&d)) {
            l->SeleccionarTodo();
            l->Aceptar();
        } else if (auto* w = dynamic_cast<plugins::frmBackupRestore*>(&d)) {
            w->ExtraerArchivoTemporal(zip);
            w->cmdAceptar_Click();
        }
    };
    common::RegistroPlugins registro;
    plugins::registrarZQ0BKRST(registro);
    const app::Comando* restaurar = app::BuscarComando("Restore");
    ASSERT_NE(restaurar, nullptr);
    EXPECT_EQ(shell::EjecutarComandoPlugin(s, *restaurar, nullptr, {}, registro), common::ResultadoPlugin::Ejecutado);
    modal = previo;
    // Asked first (the company is closed for the restore and opened again), then the restore's
    // word, then the company opened again.
    ASSERT_EQ(boxes.boxes().size(), 3u) << ::testing::PrintToString(boxes.texts());
    EXPECT_NE(boxes.boxes()[0].text.find("se cerrará para restaurar"), std::string::npos) << boxes.boxes()[0].text;
    EXPECT_EQ(boxes.boxes()[1].text.rfind("Proceso Completo.\nSe restauro 1 Archivo(s).", 0), 0u) << boxes.boxes()[1].text;
    EXPECT_NE(boxes.boxes()[2].text.find("se abrió de nuevo tras la restauración."), std::string::npos)
        << boxes.boxes()[2].text;
    ASSERT_TRUE(s.BaseEmpresa.isOpen());
    EXPECT_NE(s.BaseEmpresa.scalar("SELECT Nombre FROM xCtbEmp")->toText(), "Cambiada tras el respaldo");

    linea("000777");
    const std::string sql = std::string("SELECT COUNT(*) FROM Tr032024") +
                            " WHERE Numero = '000777'";
    EXPECT_EQ(s.BaseEmpresa.scalar(sql)->toInt(), 1);
    s.BaseEmpresa.close();
    Database otra = Database::open(datos / base, s.ClaveBase);
    EXPECT_EQ(otra.scalar(sql)->toInt(), 1);
    EXPECT_NE(otra.scalar("SELECT Nombre FROM xCtbEmp")->toText(), "Cambiada tras el respaldo");
}

// A backup through the command while another workstation holds the open company's file: the
// backup says once why it wrote nothing, and the program goes on with the company open and
// working; the session is not ended and no box carries the engine's English. The same when that
// workstation lets the file go while the backup's box is up.
TEST_F(EmpresaAbierta, ElRespaldoDeLaEmpresaRetenidaPorOtraEstacionLoDiceUnaVezYElProgramaSigue) {
    const fs::path datos = s.CarpetaDatos;
    int fines = 0;
    s.enlaces.TerminarSesion = [&fines] { ++fines; };
    common::RegistroPlugins registro;
    plugins::registrarZQ0BKRST(registro);
    const app::Comando* respaldo = app::BuscarComando("Backup");
    ASSERT_NE(respaldo, nullptr);
    auto& modal = ui::modalDialogs();
    const auto previo = modal;
    modal = [&](QDialog& d) {
        if (auto* w = dynamic_cast<plugins::frmBackupRestore*>(&d)) {
            w->findChild<QRadioButton*>("opBackup_1")->setChecked(true);
            w->findChild<QLineEdit*>("txtDirectorio")->setText(QString::fromStdString((tmp.path() / "usb").string()));
            w->cmdAceptar_Click();
        }
    };
    enum class Otra { Ninguna, Retiene, Suelta };
    int escritas = 0;
    for (const Otra otra : {Otra::Ninguna, Otra::Retiene, Otra::Suelta}) {
        SCOPED_TRACE(otra == Otra::Ninguna   ? "no other workstation"
                     : otra == Otra::Retiene ? "the lock held"
                                             : "the lock let go while the box is up");
        boxes.clear();
        std::unique_ptr<Database> otro;
        if (otra != Otra::Ninguna) {
            otro = std::make_unique<Database>(Database::open(datos / base, s.ClaveBase));
            otro->execute("BEGIN EXCLUSIVE");
        }
        boxes.onShow = [&](const ui::MessageBox&) {
            if (otra == Otra::Suelta) otro.reset();
        };
        EXPECT_EQ(shell::EjecutarComandoPlugin(s, *respaldo, nullptr, {}, registro),
                  common::ResultadoPlugin::Ejecutado);
        boxes.onShow = {};
        ASSERT_EQ(boxes.boxes().size(), 1u) << ::testing::PrintToString(boxes.texts());
        const std::string& t = boxes.boxes()[0].text;
        if (otra == Otra::Ninguna) {
            EXPECT_EQ(t, "Proceso Completo.\nSe guardo 1 Archivo(s).");
        } else {
            EXPECT_EQ(t.rfind("No es posible guardar ", 0), 0u) << t;
            EXPECT_NE(t.find("la base de datos se encuentra en uso"), std::string::npos) << t;
        }
        EXPECT_EQ(fines, 0);
        otro.reset();
        ASSERT_TRUE(s.BaseEmpresa.isOpen());
        linea("00078" + std::to_string(++escritas));
        EXPECT_EQ(s.BaseEmpresa.scalar("SELECT COUNT(*) FROM Tr032024 WHERE Numero LIKE '00078_'")->toInt(), escritas);
    }
    modal = previo;
    s.BaseEmpresa.close();
    Database otra = Database::open(datos / base, s.ClaveBase);
    EXPECT_EQ(otra.scalar("SELECT COUNT(*) FROM Tr032024 WHERE Numero LIKE '00078_'")->toInt(), escritas);
}

// A restore of the open company through the command while another workstation holds its file,
// for longer than the engine's plain wait (a read transaction, or the exclusive lock of a writer
// committing): one Spanish word that nothing was restored and which file, no engine text, and
// the program goes on with the company as it was, opened again once the file is let go.
TEST_F(EmpresaAbierta, LaRestauracionDeLaEmpresaRetenidaPorOtraEstacionLoDiceYElProgramaSigue) {
    const fs::path datos = s.CarpetaDatos;
    const fs::path zip = tmp.path() / "usb" / (base.substr(0, base.size() - 3) + ".Zip");
    ASSERT_EQ(bk::GenerarBackup(datos, {base}, zip, nullptr).error, "");
    s.BaseEmpresa.execute("UPDATE xCtbEmp SET Nombre = 'Cambiada tras el respaldo'");
    int fines = 0;
    s.enlaces.TerminarSesion = [&fines] { ++fines; };
    common::RegistroPlugins registro;
    plugins::registrarZQ0BKRST(registro);
    const app::Comando* restaurar = app::BuscarComando("Restore");
    ASSERT_NE(restaurar, nullptr);
    auto& modal = ui::modalDialogs();
    const auto previo = modal;
    modal = [&](QDialog& d) {
        if (auto* l = dynamic_cast<plugins::ListaArchivos*>(&d)) {
            l->SeleccionarTodo();
            l->Aceptar();
        } else if (auto* w = dynamic_cast<plugins::frmBackupRestore*>(&d)) {
            w->ExtraerArchivoTemporal(zip);
            w->cmdAceptar_Click();
        }
    };
    for (const char* toma : {"BEGIN; SELECT count(*) FROM xCtbEmp;", "BEGIN EXCLUSIVE"}) {
        SCOPED_TRACE(toma);
        boxes.clear();
        boxes.answer(ui::Answer::Yes);   // the company is closed for the restore
        // The other workstation lets the file go well after the engine's plain wait from the
        // moment the restore has failed: the company is opened again while it is still held.
        std::promise<void> tomada, fallida;
        auto listo = tomada.get_future();
        auto finRestauracion = fallida.get_future();
        bool avisada = false;
        boxes.onShow = [&](const ui::MessageBox& b) {
            if (!avisada && b.text.rfind("Base de Datos se encuentra en uso.", 0) == 0) {
                avisada = true;
                fallida.set_value();
            }
        };
        std::thread otra([&] {
            Database d = Database::open(datos / base, s.ClaveBase);
            d.executeScript(toma);
            tomada.set_value();
            finRestauracion.wait_for(std::chrono::seconds(30));
            std::this_thread::sleep_for(std::chrono::milliseconds(2500));
            d.executeScript("ROLLBACK");
        });
        listo.wait();
        const auto r = shell::EjecutarComandoPlugin(s, *restaurar, nullptr, {}, registro);
        if (!avisada) fallida.set_value();
        otra.join();
        boxes.onShow = nullptr;
        EXPECT_EQ(r, common::ResultadoPlugin::Ejecutado);
        ASSERT_EQ(boxes.boxes().size(), 3u) << ::testing::PrintToString(boxes.texts());
        const std::string& t = boxes.boxes()[1].text;
        EXPECT_EQ(t, "Base de Datos se encuentra en uso.\nNo es posible restaurar " + zip.string() +
                         "\nNo restaurados:\n  " + base + ": la base de datos se encuentra en uso");
        // Nothing was restored: the company was opened again, not restored.
        EXPECT_NE(boxes.boxes()[2].text.find("se abrió de nuevo."), std::string::npos) << boxes.boxes()[2].text;
        EXPECT_EQ(boxes.boxes()[2].text.find("restauración"), std::string::npos) << boxes.boxes()[2].text;
        EXPECT_EQ(fines, 0);
        ASSERT_TRUE(s.BaseEmpresa.isOpen());
        EXPECT_EQ(s.BaseEmpresa.scalar("SELECT Nombre FROM xCtbEmp")->toText(), "Cambiada tras el respaldo");
    }
    modal = previo;
    EXPECT_FALSE(fs::exists(datos / (base + ".restaurando")));
}

// The window handed the company the program has open (a caller that did not close it first)
// does not replace that file under the open connection, which would go on writing into the file
// it had: the file is in use, as one held by another workstation, and what is written afterwards
// is in the file.
TEST_F(EmpresaAbierta, LaEmpresaQueElProgramaTieneAbiertaNoSeReemplazaBajoSuConexion) {
    const fs::path datos = s.CarpetaDatos;
    const fs::path zip = tmp.path() / "usb" / (base.substr(0, base.size() - 3) + ".Zip");
    ASSERT_EQ(bk::GenerarBackup(datos, {base}, zip, nullptr).error, "");
    s.BaseEmpresa.execute("UPDATE xCtbEmp SET Nombre = 'Cambiada tras el respaldo'");
    common::ParametrosdeSesion p;
    p.tdb = &s.BaseSistema;
    p.tdbEmpresa = &s.BaseEmpresa;
    p.setDataFolder(datos);
    p.tcEmpPro = kCodigo;
    p.AbrirBaseDatos = [this](const fs::path& f) { return Database::open(f, s.ClaveBase); };
    auto& modal = ui::modalDialogs();
    const auto previo = modal;
    modal = [](QDialog& d) {
        if (auto* l = dynamic_cast<plugins::ListaArchivos*>(&d)) {
            l->SeleccionarTodo();
            l->Aceptar();
        }
    };
    {
        plugins::frmBackupRestore w(p, false);
        w.ExtraerArchivoTemporal(zip);
        ASSERT_EQ(w.ArchivosElegidos(), std::vector<std::string>{base});
        w.cmdAceptar_Click();
    }
    modal = previo;
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text.rfind("Base de Datos se encuentra en uso.\nNo es posible restaurar ", 0), 0u)
        << boxes.boxes()[0].text;
    linea("000778");
    s.BaseEmpresa.close();
    Database otra = Database::open(datos / base, s.ClaveBase);
    EXPECT_EQ(otra.scalar("SELECT COUNT(*) FROM Tr032024 WHERE Numero = '000778'")->toInt(), 1);
    EXPECT_EQ(otra.scalar("SELECT Nombre FROM xCtbEmp")->toText(), "Cambiada tras el respaldo");
    EXPECT_FALSE(fs::exists(datos / (base + ".restaurando")));
}

} // namespace
} // namespace vorlan::test
