// The electronic books of a period: the book-selection window, the run over the generators and
// the chart of accounts, the names and the folder, the failures, the balance calculator.
#include "empresa_contable.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Plugins.h"
#include "ControlErrores.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "ZQ0GEDIR/GenerarDiario.h"
#include "ZQ0GEESF/GenerarEstadosFinancieros.h"
#include "ZQ0GEREG/GenerarRegistros.h"
#include "ZQ0LELEC/GeneracionLibros.h"
#include "ZQ0LELEC/LibrosElectronicos.h"
#include "ZQ0LELEC/frmLibros.h"
#include "clsCalculoSaldos.h"
#include "contexto_cierre.h"
#include "files/escritura.h"
#include "host/Despachador.h"
#include "ple/ArchivoPLE.h"
#include "ple_reglas.h"
#include "shell/session/ParametrosSesion.h"
#include "shell/startup/ComandosPlugin.h"
#include "ui_frmLibros.h"
#include "espera_corta.h"

namespace vorlan::plugins {
void registrarZQ0GEREG(common::RegistroPlugins& registro);
void registrarZQ0GEDIR(common::RegistroPlugins& registro);
void registrarZQ0GEESF(common::RegistroPlugins& registro);
}   // namespace vorlan::plugins

namespace vorlan::test {

namespace {

namespace fs = std::filesystem;
using plugins::frmLibros;
using plugins::lelec::Caja;
using db::Value;

constexpr const char* kRuc = "20131312955";

void Registrar(common::RegistroPlugins& r) {
    if (!r.Registrado("ZQ0GEREG.GenerarRegistros")) plugins::registrarZQ0GEREG(r);
    if (!r.Registrado("ZQ0GEDIR.GenerarDiario")) plugins::registrarZQ0GEDIR(r);
    if (!r.Registrado("ZQ0GEESF.GenerarEstadosFinancieros")) plugins::registrarZQ0GEESF(r);
    if (!r.Registrado(plugins::kClaseLibrosElectronicos)) plugins::registrarZQ0LELEC(r);
}

std::vector<std::string> Nombres(const fs::path& carpeta) {
    std::vector<std::string> r;
    for (const auto& e : fs::directory_iterator(carpeta)) r.push_back(e.path().filename().string());
    std::sort(r.begin(), r.end());
    return r;
}

std::vector<std::string> Lineas(const fs::path& archivo) {
    const std::string bytes = files::LeerArchivo(archivo);
    std::vector<std::string> l;
    std::size_t inicio = 0;
    for (std::size_t i = bytes.find("\r\n"); i != std::string::npos; i = bytes.find("\r\n", inicio)) {
        l.push_back(bytes.substr(inicio, i - inicio));
        inicio = i + 2;
    }
    return l;
}

std::size_t Campos(const std::string& linea) { return static_cast<std::size_t>(std::count(linea.begin(), linea.end(), '|')); }

void Escribir(const fs::path& archivo, const std::string& texto) {
    std::ofstream o(archivo, std::ios::binary);
    o << texto;
}

struct LineaDiseno {
    std::string codigo, rubro, formula;
};

class Libros : public EmpresaContable {
protected:
    std::string mes() const override { return "03"; }

    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString((tmp.path() / "ajustes").string()));
        Registrar(registro);
        carpeta = tmp.path() / "libros";
        fs::create_directories(carpeta);
        // The definitions of the books exported from the balance tables, in the program folder.
        const fs::path definiciones = s.CarpetaInstalacion / "Report Files";
        fs::create_directories(definiciones);
        for (const auto& e : fs::directory_iterator(fs::path(VORLAN_SOURCE_DIR) / "resources" / "reports" / "Report Files"))
            if (e.path().filename().string().ends_with("LE.rpt")) fs::copy_file(e.path(), definiciones / e.path().filename());
        // The error list of the books refused is read, not shown.
        dialogosPrevios = ui::modalDialogs();
        ui::modalDialogs() = [this](QDialog& d) {
            if (auto* lista = d.findChild<QListWidget*>())
                for (int i = 0; i < lista->count(); ++i) listaErrores.push_back(lista->item(i)->text().toStdString());
        };
        if (!DisenosDePrueba()) return;
        // Statement designs of numbers alone: a balance sheet and two results, no cash flow by
        // code, no intermediate results, no equity statement.
        for (const char* e : {"BG", "GP", "ER", "FD", "EI", "CP"}) Diseno(e, {});
        Diseno("BG", {{"000001", "1D0101", "1500.25"}, {"000002", "1D0102", "100"}});
        Diseno("GP", {{"000001", "2D01", "10"}});
        Diseno("ER", {{"000001", "2D01", "20"}});
    }

    void TearDown() override {
        if (dialogosPrevios) ui::modalDialogs() = dialogosPrevios;
        EmpresaContable::TearDown();
    }

    // Whether the suite replaces the shipped statement designs by its own small ones.
    virtual bool DisenosDePrueba() const { return true; }

    void Diseno(const std::string& estado, const std::vector<LineaDiseno>& lineas) {
        s.BaseEmpresa.execute("DELETE FROM xCtbMEstFin WHERE Prefijo = ?1", {Value(estado)});
        for (const auto& l : lineas)
            s.BaseEmpresa.execute("INSERT INTO xCtbMEstFin (Prefijo, Codigo, Rubro, Formula) VALUES (?1, ?2, ?3, ?4)",
                                  {Value(estado), Value(l.codigo), Value(l.rubro), Value(l.formula)});
    }

    common::ParametrosdeSesion Parametros(const std::string& periodo = "03", const std::string& ruc = kRuc) {
        common::ParametrosdeSesion p = shell::ParametrosSesion(s, nullptr);
        p.tcMesPro = periodo;
        p.RUC = ruc;
        return p;
    }

    std::unique_ptr<frmLibros> Ventana(const common::ParametrosdeSesion& p) {
        servicios = plugins::ServiciosLibros::Crear(registro);
        return std::make_unique<frmLibros>(p, servicios);
    }

    // Picks the folder through the scripted choice and presses "&Aceptar".
    void Generar(frmLibros& f, const fs::path& destino) {
        msgs.choice(destino);
        f.cmdExaminar_Click();
        ASSERT_TRUE(f.findChild<QPushButton*>("cmdStandard_0")->isEnabled());
        f.cmdStandard_Click(0);
    }

    std::string Nombre(const std::string& periodo, const std::string& codigo, std::int64_t lineas) {
        return common::ple::ArchivoPLE(kRuc, "2024", periodo, codigo, lineas);
    }

    common::RegistroPlugins registro;
    plugins::ServiciosLibros servicios;
    fs::path carpeta;
    std::function<void(QDialog&)> dialogosPrevios;
    std::vector<std::string> listaErrores;   // the entries of the error lists shown
};

}   // namespace

// The window opens with "Todos los Libros" ticked, the books unticked and "&Aceptar" disabled; the
// group boxes tick their offered members (not "C.C.") and untick "Todos los Libros"; the period's
// dates; Cancel writes nothing, drops the statement work table and keeps the saved folder.
TEST_F(Libros, VentanaAlAbrirGruposYCancelar) {
    {
        QSettings a(QSettings::IniFormat, QSettings::UserScope, "Vorlan", "Vorlan II");
        a.setValue("ApVorlan28/PLE", "/carpeta/anterior");
    }
    Escribir(carpeta / Nombre("03", "140100", 1), "viejo\r\n");
    auto f = Ventana(Parametros());
    auto* u = f->findChild<QCheckBox*>("chkTodos");
    ASSERT_TRUE(u);
    EXPECT_TRUE(u->isChecked());
    EXPECT_FALSE(f->findChild<QPushButton*>("cmdStandard_0")->isEnabled());
    EXPECT_EQ(f->windowTitle().toStdString(), "Libros Electrónicos");
    for (int i = 0; i < plugins::lelec::kCantidadCajas; ++i) EXPECT_FALSE(f->CajaLibro(static_cast<Caja>(i))->isChecked());
    EXPECT_EQ(f->FechaInicial(), "01/02/2024");
    EXPECT_EQ(f->FechaFinal(), "29/02/2024");
    const auto& t = f->Sesion().tablas;
    EXPECT_EQ(std::set<std::string>(t.begin(), t.end()).size(), 13u);
    EXPECT_TRUE(s.BaseTrabajo.hasTable(t[12]));

    f->findChild<QCheckBox*>("chkPrincipales")->click();
    for (Caja c : {Caja::Diario, Caja::PlanDiario, Caja::Mayor, Caja::Compras81, Caja::Compras82, Caja::Ventas141})
        EXPECT_TRUE(f->CajaLibro(c)->isChecked());
    EXPECT_FALSE(f->findChild<QCheckBox*>("chkCC")->isChecked());
    EXPECT_FALSE(u->isChecked());
    u->setChecked(true);
    f->findChild<QCheckBox*>("chkInventaios")->click();
    for (Caja c : {Caja::Balance, Caja::Retenciones, Caja::EstGanancias, Caja::EstFlujo, Caja::EstCambio})
        EXPECT_TRUE(f->CajaLibro(c)->isChecked());
    EXPECT_FALSE(u->isChecked());
    // The books exported from report definitions, the trial balance and the fixed assets are offered.
    for (Caja c : {Caja::MovEfectivo, Caja::MovCtaCte, Caja::Inventarios, Caja::Comprobacion, Caja::Activos})
        EXPECT_FALSE(f->CajaLibro(c)->isHidden());
    // One book box unticks "Todos los Libros" too.
    u->setChecked(true);
    f->CajaLibro(Caja::Mayor)->click();
    EXPECT_FALSE(u->isChecked());

    f->findChild<QPushButton*>("cmdStandard_1")->click();
    EXPECT_FALSE(s.BaseTrabajo.hasTable(t[12]));
    EXPECT_EQ(Nombres(carpeta), std::vector<std::string>{Nombre("03", "140100", 1)});
    EXPECT_EQ(files::LeerArchivo(carpeta / Nombre("03", "140100", 1)), "viejo\r\n");
    EXPECT_TRUE(msgs.texts().empty());
    QSettings a(QSettings::IniFormat, QSettings::UserScope, "Vorlan", "Vorlan II");
    EXPECT_EQ(a.value("ApVorlan28/PLE").toString().toStdString(), "/carpeta/anterior");
}

// January (period 02): the trial balance named with the day, the fixed-asset books with "00" as
// month and day, 7.3 always empty; a balance row of an asset without master is left out of 7.1
// and told in the run's message; a failing inventory book 3.8 leaves no file and is named.
TEST_F(Libros, ActivosComprobacionEInventarioFallido) {
    s.BaseEmpresa.execute("INSERT INTO AN2024 (Cuenta, Activo, Tipo, Numero, Busqueda) "
                          "VALUES ('33411', '09999', '000000', '001', 'sin-maestro')");
    s.BaseEmpresa.execute("ALTER TABLE xCtbLibroInv RENAME TO xCtbLibroInvApartado");
    auto f = Ventana(Parametros("02"));
    f->findChild<QCheckBox*>("chkTodos")->setChecked(false);
    for (Caja c : {Caja::Activos, Caja::Comprobacion, Caja::Inventarios}) f->CajaLibro(c)->setChecked(true);
    Generar(*f, carpeta);
    const auto& r = f->UltimaGeneracion();
    std::vector<std::string> fallidos;
    for (const auto& x : r.fallidos) fallidos.push_back(x.libro);
    EXPECT_EQ(fallidos, std::vector<std::string>{"3.8"});
    const auto nombres = Nombres(carpeta);
    const auto tiene = [&](const std::string& n) { return std::find(nombres.begin(), nombres.end(), n) != nombres.end(); };
    EXPECT_TRUE(tiene("LE2013131295520240131031700071111.TXT"));
    EXPECT_TRUE(tiene("LE2013131295520240000070100001111.TXT"));
    EXPECT_TRUE(tiene("LE2013131295520240000070400001011.TXT"));
    EXPECT_TRUE(tiene("LE2013131295520240000070300001011.TXT"));
    EXPECT_EQ(fs::file_size(carpeta / "LE2013131295520240000070300001011.TXT"), 0u);
    for (const auto& n : nombres) EXPECT_EQ(n.find("0308000"), std::string::npos) << n;
    const std::string fin = msgs.boxes().back().text;
    EXPECT_EQ(fin.rfind("No se generaron los libros:\n3.8: ", 0), 0u) << fin;
    EXPECT_NE(fin.find("Libro 7.1: 1 saldos de activos sin registro en el maestro de activos no se incluyeron."),
              std::string::npos) << fin;
}

// January's fixed-asset register holds the van in use from the period's last day, and leaves it
// out when its use starts in February: the run's message says which asset and from when, and
// the book is written without it, not refused.
TEST_F(Libros, ActivoQueAunNoSeUsaSeAvisa) {
    const std::string ac = db::quoteName(s.ArchivosEmpresa[shell::tabla::Ac]);
    const std::string aviso = "Libro 7.1: 1 activo no se incluyó porque su uso empieza después del periodo: "
                              "00001 000002 001 (uso desde 01/02/2024).";
    struct Caso {
        const char* inicio;
        bool enLibro;
    } casos[] = {{"2024-01-31", true}, {"2024-02-01", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.inicio);
        const fs::path destino = carpeta / c.inicio;
        fs::create_directories(destino);
        s.BaseEmpresa.execute("UPDATE " + ac + " SET FDepreciacion_Inicial = ?1 WHERE Codigo = '00001'",
                              {Value(*db::Date::parse(c.inicio))});
        msgs.clear();
        listaErrores.clear();
        auto f = Ventana(Parametros("02"));
        f->findChild<QCheckBox*>("chkTodos")->setChecked(false);
        f->CajaLibro(Caja::Activos)->setChecked(true);
        Generar(*f, destino);
        EXPECT_TRUE(f->UltimaGeneracion().fallidos.empty());
        EXPECT_TRUE(listaErrores.empty()) << listaErrores.front();
        const std::string fin = msgs.boxes().back().text;
        EXPECT_EQ(fin.rfind("Proceso Completo.", 0), 0u) << fin;
        EXPECT_EQ(fin.find(aviso) != std::string::npos, !c.enLibro) << fin;
        const fs::path libro = destino / Nombre("02", "070100", 1);
        ASSERT_EQ(fs::exists(libro), c.enLibro);
        if (!c.enLibro) continue;
        const auto lineas = Lineas(libro);
        ASSERT_EQ(lineas.size(), 1u);
        EXPECT_NE(lineas[0].find("|15/12/2023|31/01/2024|"), std::string::npos) << lineas[0];
    }
}

// An asset whose master has no acquisition date (none, or the empty date) makes no 7.1: the
// required date is not written as the published "no date"; the error list names the asset.
TEST_F(Libros, ActivoSinFechaDeAdquisicionSeNombra) {
    const std::string ac = db::quoteName(s.ArchivosEmpresa[shell::tabla::Ac]);
    for (const Value& sinFecha : {Value::null(), Value(*db::Date::make(1980, 1, 1))}) {
        SCOPED_TRACE(sinFecha.isNull() ? "nula" : "vacía");
        s.BaseEmpresa.execute("UPDATE " + ac + " SET Fecha_de_Adquisicion = ?1 WHERE Codigo = '00001'", {sinFecha});
        const fs::path destino = carpeta / (sinFecha.isNull() ? "nula" : "vacia");
        fs::create_directories(destino);
        listaErrores.clear();
        auto f = Ventana(Parametros("02"));
        f->findChild<QCheckBox*>("chkTodos")->setChecked(false);
        f->CajaLibro(Caja::Activos)->setChecked(true);
        Generar(*f, destino);
        std::vector<std::string> fallidos;
        for (const auto& x : f->UltimaGeneracion().fallidos) fallidos.push_back(x.libro);
        EXPECT_EQ(fallidos, std::vector<std::string>{"7.1"});
        EXPECT_EQ(listaErrores, std::vector<std::string>{"Libro 7.1: Registro 1 (activo 00001): campo 24 (Fecha de "
                                                         "adquisición del Activo Fijo) \"01/01/0001\": el campo es "
                                                         "obligatorio y no tiene fecha (01/01/0001 es \"sin fecha\")"});
        EXPECT_FALSE(fs::exists(destino / Nombre("02", "070100", 1)));
        EXPECT_FALSE(fs::exists(destino / Nombre("02", "070100", 0)));
    }
}

// A leased asset (accounts 32) whose master lacks its contract is not written in 7.4: the error
// list names the asset by its code and each missing field; with the contract it is written.
TEST_F(Libros, ArrendamientoSinContratoSeNombra) {
    const std::string ac = db::quoteName(s.ArchivosEmpresa[shell::tabla::Ac]);
    s.BaseEmpresa.execute("INSERT INTO " + ac + " (Codigo, Tipo, Numero, Nombre, Cuenta, Fecha_de_Adquisicion, "
                          "FDepreciacion_Inicial) VALUES ('00003', '000000', '001', 'Grúa', '32231', '2023-11-10', '2023-11-10')");
    const plugins::ClaveSaldos clave(s.NivelesCuenta.LongitudCuenta);
    s.BaseEmpresa.execute("INSERT INTO AN2024 (Cuenta, Activo, Tipo, Numero, Busqueda, Apertura_Debe) VALUES "
                          "('32231', '00003', '000000', '001', ?1, ?2)",
                          {Value(clave.busquedaActivo("32231", "00003", "000000", "001")), Value(db::Currency::fromUnits(80000))});
    struct Caso {
        const char* contrato;
        int cuotas;
        long long total;
        std::vector<std::string> campos;   // the fields the error list names
    } casos[] = {
        // without its contract's date the required date is "no date": named too
        {"", 0, 0, {"5", "6", "9", "10"}},
        {"LF-2023-117", 48, 96000, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.contrato);
        const bool conContrato = c.campos.empty();
        s.BaseEmpresa.execute("UPDATE " + ac + " SET Contrato_Leasing = ?1, Cuotas_Leasing = ?2, Precio = ?3, "
                              "Fecha_Leasing = ?4 WHERE Codigo = '00003'",
                              {Value(c.contrato), Value(c.cuotas), Value(db::Currency::fromUnits(c.total)),
                               Value(*db::Date::make(conContrato ? 2023 : 1980, conContrato ? 11 : 1, conContrato ? 5 : 1))});
        const fs::path destino = carpeta / (conContrato ? "con" : "sin");
        fs::create_directories(destino);
        listaErrores.clear();
        auto f = Ventana(Parametros("02"));
        f->findChild<QCheckBox*>("chkTodos")->setChecked(false);
        f->CajaLibro(Caja::Activos)->setChecked(true);
        Generar(*f, destino);
        std::vector<std::string> fallidos, campos;
        for (const auto& x : f->UltimaGeneracion().fallidos) fallidos.push_back(x.libro);
        for (const auto& e : listaErrores) {
            EXPECT_EQ(e.rfind("Libro 7.4: Registro 1 (activo 00003): campo ", 0), 0u) << e;
            const std::size_t i = e.find("campo ");
            if (i != std::string::npos) campos.push_back(e.substr(i + 6, e.find(' ', i + 6) - i - 6));
        }
        EXPECT_EQ(campos, c.campos);
        EXPECT_EQ(fallidos, conContrato ? std::vector<std::string>{} : std::vector<std::string>{"7.4"});
        const fs::path libro = destino / Nombre("02", "070400", 1);
        ASSERT_EQ(fs::exists(libro), conContrato);
        if (!conContrato) continue;
        const auto lineas = Lineas(libro);
        ASSERT_EQ(lineas.size(), 1u);
        EXPECT_NE(lineas[0].find("|LF-2023-117|05/11/2023|00003|10/11/2023|48|96000.00|"), std::string::npos) << lineas[0];
    }
}

// A security the voucher line kept without its kind is not written in 3.8: the error list names
// the title (its document and issuer) and the field; the title with its kind is not listed.
TEST_F(Libros, TituloSinClaseSeNombra) {
    s.BaseEmpresa.execute("INSERT INTO xCtbLibroInv (Codigo, Cuenta1, Signo1, Signo2) VALUES ('000007', '3022101', '+', '+')");
    const plugins::ClaveSaldos clave(7);
    const auto titulo = [&](const char* aux, const char* numero, const char* clase) {
        s.BaseEmpresa.execute("INSERT INTO " + db::quoteName(s.ArchivosEmpresa[shell::tabla::SN]) +
                                  " (Cuenta, Auxiliar, Tipo, Serie, Numero, BusquedaDoc, Fecha, Apertura_Debe, Cantidad, "
                                  "Valor, Denominacion) VALUES ('3022101', ?1, '11', '', ?2, ?3, '2023-12-15', ?4, 100, ?5, ?6)",
                              {Value(aux), Value(numero), Value(clave.busquedaDoc("3022101", aux, "11", "", numero)),
                               Value(db::Currency::fromUnits(1150)), Value(db::Currency::fromUnits(10)), Value(clase)});
    };
    titulo(contable::kProveedor, "000041", "000006");
    titulo(contable::kCliente, "000042", "");
    auto f = Ventana(Parametros());
    f->findChild<QCheckBox*>("chkTodos")->setChecked(false);
    f->CajaLibro(Caja::Inventarios)->setChecked(true);
    Generar(*f, carpeta);
    std::vector<std::string> fallidos;
    for (const auto& x : f->UltimaGeneracion().fallidos) fallidos.push_back(x.libro);
    EXPECT_EQ(fallidos, std::vector<std::string>{"3.8"});
    for (const auto& n : Nombres(carpeta)) EXPECT_EQ(n.find("030800"), std::string::npos) << n;
    std::vector<std::string> del38;
    for (const auto& e : listaErrores)
        if (e.starts_with("Libro 3.8:")) del38.push_back(e);
    ASSERT_EQ(del38.size(), 1u) << ::testing::PrintToString(listaErrores);
    EXPECT_EQ(del38[0].rfind("Libro 3.8: Registro 2 (título 11 000042 de Cliente del Sur S.A.C.): campo 7 (Código del Título) \"\": ", 0), 0u)
        << del38[0];
}

// The folder picker starts at the saved folder, or at the data folder when none is saved; a
// cancelled choice leaves the folder as it was, and "&Aceptar" with it; the folder chosen is saved.
TEST_F(Libros, ElegirCarpeta) {
    struct Elecciones : ui::ScriptedMessages {
        std::vector<ui::FileChoice> pedidas;
        std::optional<fs::path> choose(const ui::FileChoice& c) override {
            pedidas.push_back(c);
            return ScriptedMessages::choose(c);
        }
    } elecciones;
    auto f = Ventana(Parametros());
    auto* aceptar = f->findChild<QPushButton*>("cmdStandard_0");
    elecciones.choice(carpeta);
    f->cmdExaminar_Click();
    EXPECT_TRUE(aceptar->isEnabled());
    EXPECT_EQ(f->findChild<QLineEdit*>("txtDirectorio")->text().toStdString(), carpeta.string());
    elecciones.choice(std::nullopt);
    f->cmdExaminar_Click();
    EXPECT_EQ(f->findChild<QLineEdit*>("txtDirectorio")->text().toStdString(), carpeta.string());
    EXPECT_TRUE(aceptar->isEnabled());
    elecciones.choice(carpeta);
    f->cmdExaminar_Click();
    f->reject();
    // Closed without a folder: the saved one stays.
    f = Ventana(Parametros());
    elecciones.choice(std::nullopt);
    f->cmdExaminar_Click();
    f->reject();
    ASSERT_EQ(elecciones.pedidas.size(), 4u);
    EXPECT_EQ(elecciones.pedidas[0].startFolder, s.CarpetaDatos);
    EXPECT_TRUE(elecciones.pedidas[0].folder);
    EXPECT_EQ(elecciones.pedidas[0].title, "Seleccione el Directorio de los Libros Electrónicos");
    EXPECT_EQ(elecciones.pedidas[3].startFolder, carpeta);
    EXPECT_TRUE(elecciones.boxes().empty());
    QSettings a(QSettings::IniFormat, QSettings::UserScope, "Vorlan", "Vorlan II");
    EXPECT_EQ(a.value("ApVorlan28/PLE").toString().toStdString(), carpeta.string());
}

// A run of every offered book in period 03: each book under its exact name, the indicator by its
// content, empty books of 0 bytes; 5.3 and 5.4 alike; 8.1 as the generator writes it alone; the
// records against the published rules; the folder's other files stay and this run's old book
// with the other indicator goes.
TEST_F(Libros, TodosLosLibros) {
    const std::vector<std::string> ajenos = {
        "LE2010000000120240200140100001111.TXT",   // another company
        Nombre("04", "140100", 1),                 // another period
        "LEnotes.TXT",
    };
    for (const auto& n : ajenos) Escribir(carpeta / n, "otro\r\n");
    const std::string ajenoVacio = Nombre("02", "050300", 1);   // another period's empty chart
    Escribir(carpeta / ajenoVacio, "");
    Escribir(carpeta / Nombre("03", "140100", 0), "");        // an earlier empty 14.1
    Escribir(carpeta / Nombre("03", "031800", 1), "viejo|\r\n");   // an earlier 3.18 with lines
    auto f = Ventana(Parametros());
    Generar(*f, carpeta);
    // The computer bought in April is not in March's 7.1: every book of the run is written and
    // passes its rules, and nothing is listed.
    const auto& fallidos = f->UltimaGeneracion().fallidos;
    EXPECT_TRUE(fallidos.empty()) << fallidos.front().libro << ": " << fallidos.front().mensaje;
    EXPECT_TRUE(listaErrores.empty()) << listaErrores.front();
    ASSERT_EQ(msgs.texts().size(), 1u);
    EXPECT_EQ(msgs.boxes().back().text.rfind("Proceso Completo.", 0), 0u) << msgs.boxes().back().text;
    EXPECT_EQ(msgs.boxes().back().title, "Vorlan 2");

    const std::vector<std::string> codigos = {"050400", "140100", "140200", "080100", "080200", "080300",
                                              "040100", "050100", "050200", "060100", "050300", "031900",
                                              "030100", "032000", "032400", "031800", "032500",
                                              // exported from report definitions, the fixed assets
                                              "010100", "010200", "030200", "030300", "030400", "030500",
                                              "030600", "030800", "030900", "031100", "031200", "031300",
                                              "031400", "031500", "031601", "031602", "031700", "070100",
                                              "070400", "070300"};
    std::set<std::string> esperados(ajenos.begin(), ajenos.end());
    esperados.insert(ajenoVacio);
    for (const auto& c : codigos) {
        const bool lleno = fs::exists(carpeta / Nombre("03", c, 1));
        const fs::path archivo = carpeta / Nombre("03", c, lleno ? 1 : 0);
        ASSERT_TRUE(fs::exists(archivo)) << c;
        EXPECT_EQ(fs::file_size(archivo) > 0, lleno) << c;
        EXPECT_FALSE(fs::exists(carpeta / Nombre("03", c, lleno ? 0 : 1))) << c;
        esperados.insert(archivo.filename().string());
    }
    EXPECT_EQ(Nombres(carpeta), std::vector<std::string>(esperados.begin(), esperados.end()));
    // Names byte for byte: February's sales and balance sheet with lines, no cash flow.
    EXPECT_TRUE(fs::exists(carpeta / "LE2013131295520240200140100001111.TXT"));
    EXPECT_TRUE(fs::exists(carpeta / "LE2013131295520240229030100071111.TXT"));
    EXPECT_EQ(fs::file_size(carpeta / "LE2013131295520240229031800071011.TXT"), 0u);
    EXPECT_EQ(fs::file_size(carpeta / "LE2013131295520240229031900071011.TXT"), 0u);
    for (const auto& n : ajenos) EXPECT_EQ(files::LeerArchivo(carpeta / n), "otro\r\n") << n;

    // The charts alike; every account but the classes, the period's last day first.
    const std::string plan = files::LeerArchivo(carpeta / Nombre("03", "050300", 1));
    EXPECT_EQ(plan, files::LeerArchivo(carpeta / Nombre("03", "050400", 1)));
    const auto lineas = Lineas(carpeta / Nombre("03", "050300", 1));
    ASSERT_FALSE(lineas.empty());
    const auto cuentas = s.BaseEmpresa.scalar("SELECT COUNT(*) FROM Pl2024 WHERE Longitud <> 2")->toInt();
    EXPECT_EQ(static_cast<std::int64_t>(lineas.size()), cuentas);
    for (const auto& l : lineas) {
        EXPECT_EQ(l.substr(0, 9), "20240229|") << l;
        EXPECT_EQ(l.substr(l.size() - 9), "|01||||1|") << l;
    }

    // The run's 8.1 is the generator's own book.
    {
        plugins::Archivodb gestor;
        plugins::GenerarRegistros g;
        g.tcAnoPro("2024");
        g.tcMesPro("03");
        g.tdbEmpresa(&s.BaseEmpresa);
        g.tdbWorkArea(&s.BaseTrabajo);
        gestor.CopyStruct(s.BaseSistemaLocal, s.BaseTrabajo, "xCtbCompras", "ZSolo1", false, 7);
        gestor.CopyStruct(s.BaseSistemaLocal, s.BaseTrabajo, "xCtbResumen", "ZSolo3", false, 7);
        ASSERT_GT(g.PreparaRegistrosDetalle81("11", "ZSolo1", "ZSolo3"), 0);
        grid::XArrayDB a;
        g.ImprimirRegistrodeCompra81(tmp.path() / "solo81.txt", a, "ZSolo1", false);
        EXPECT_EQ(files::LeerArchivo(tmp.path() / "solo81.txt"), files::LeerArchivo(carpeta / Nombre("03", "080100", 1)));
    }

    // The work tables of the books are gone, the statement table with the window.
    const auto t = f->Sesion().tablas;
    for (std::size_t i = 0; i < 12; ++i)
        if (i != 1) {
            EXPECT_FALSE(s.BaseTrabajo.hasTable(t[i])) << i;
        }
    f.reset();
    EXPECT_FALSE(s.BaseTrabajo.hasTable(t[12]));

    VORLAN_SIN_REGLAS_PLE();
    for (const auto& c : codigos) {
        const fs::path archivo = carpeta / Nombre("03", c, 1);
        if (!fs::exists(archivo)) continue;
        std::vector<std::string> faltas;
        for (auto& falta : ple::RevisarArchivo(c, archivo, 2024, 2))
            // the published table's fixed 15 for an identity number of the journal (field 9),
            // where the identity rule gives a RUC 11 digits
            if (c.substr(0, 2) != "05" && c.substr(0, 2) != "06") faltas.push_back(falta);
            else if (falta.find("campo 9 (") == std::string::npos || falta.find("largo fijo") == std::string::npos)
                faltas.push_back(falta);
        EXPECT_EQ(faltas, std::vector<std::string>{}) << c;
    }
}

// The journal books of a run (5.1, 5.2 and 6.1) are written from one journal work table, built
// once, and come out as each book does when made alone; the table is gone after the last of them.
TEST_F(Libros, LosLibrosDelDiarioDeUnaCorridaSalenDeUnaSolaTabla) {
    struct Contador : common::FormatoAvance {
        int construcciones = 0;
        void MostrarFlood(bool visible) override { construcciones += visible ? 1 : 0; }
        void ShowFlood(double) override {}
    };
    const auto correr = [&](const std::vector<Caja>& cajas, const fs::path& destino) {
        fs::create_directories(destino);
        auto f = Ventana(Parametros());
        f->findChild<QCheckBox*>("chkTodos")->setChecked(false);
        for (Caja c : cajas) f->CajaLibro(c)->setChecked(true);
        f->findChild<QCheckBox*>("chkCC")->setChecked(true);
        Contador contador;
        f->Sesion().GeneradorDiario->Formato(&contador);
        Generar(*f, destino);
        EXPECT_TRUE(f->UltimaGeneracion().fallidos.empty()) << f->UltimaGeneracion().fallidos.front().mensaje;
        EXPECT_FALSE(s.BaseTrabajo.hasTable(f->Sesion().TablaTrabajo(1)));
        return contador.construcciones;
    };
    const std::vector<Caja> diario = {Caja::Diario, Caja::DiarioSimplificado, Caja::Mayor};
    EXPECT_EQ(correr(diario, carpeta / "juntos"), 1);
    for (Caja c : diario) {
        SCOPED_TRACE(static_cast<int>(c));
        EXPECT_EQ(correr({c}, carpeta / "solo"), 1);
    }
    for (const char* codigo : {"050100", "050200", "060100"}) {
        const std::string nombre = Nombre("03", codigo, 1);
        ASSERT_TRUE(fs::exists(carpeta / "juntos" / nombre)) << codigo;
        EXPECT_GT(fs::file_size(carpeta / "juntos" / nombre), 0u) << codigo;
        EXPECT_EQ(files::LeerArchivo(carpeta / "juntos" / nombre), files::LeerArchivo(carpeta / "solo" / nombre)) << codigo;
    }
}

// Period 02 (January): month 01 in the names, the balance sheet dated the 31st, an empty
// register named with "0" and of 0 bytes; "C.C." gives 5.1 four more fields and not 5.2.
TEST_F(Libros, EneroYCentrosDeCosto) {
    auto f = Ventana(Parametros("02"));
    f->findChild<QCheckBox*>("chkTodos")->setChecked(false);
    for (Caja c : {Caja::Ventas141, Caja::Balance, Caja::Diario, Caja::DiarioSimplificado}) f->CajaLibro(c)->setChecked(true);
    f->findChild<QCheckBox*>("chkCC")->setChecked(true);
    Generar(*f, carpeta);
    ASSERT_TRUE(f->UltimaGeneracion().fallidos.empty()) << f->UltimaGeneracion().fallidos.front().mensaje;
    EXPECT_EQ(Nombres(carpeta), (std::vector<std::string>{"LE2013131295520240100050100001111.TXT",
                                                         "LE2013131295520240100050200001111.TXT",
                                                         "LE2013131295520240100140100001011.TXT",
                                                         "LE2013131295520240131030100071111.TXT"}));
    EXPECT_EQ(fs::file_size(carpeta / "LE2013131295520240100140100001011.TXT"), 0u);
    const auto l51 = Lineas(carpeta / "LE2013131295520240100050100001111.TXT");
    const auto l52 = Lineas(carpeta / "LE2013131295520240100050200001111.TXT");
    ASSERT_EQ(l51.size(), l52.size());
    ASSERT_FALSE(l51.empty());
    for (std::size_t i = 0; i < l51.size(); ++i) EXPECT_EQ(Campos(l51[i]), Campos(l52[i]) + 4) << l51[i];
    EXPECT_EQ(Lineas(carpeta / "LE2013131295520240131030100071111.TXT").front().substr(0, 9), "20240131|");
}

// The chart of accounts book: the period's last day, the code, the name, "01", three empty
// fields and "1"; the classes left out; text order; a null code or name an empty field.
TEST(PlanDeCuentas, LineasDelLibro) {
    TempDir tmp;
    auto base = db::Database::memory();
    base.execute("CREATE TABLE Pl2021 (Cuenta TEXT, Nombre TEXT, Longitud INTEGER)");
    base.execute("INSERT INTO Pl2021 VALUES ('10', 'Caja y Bancos', 2), ('11', 'Inversiones', 2), "
                 "('101', 'Caja', 3), ('1011', NULL, 4), (NULL, 'Sin código', 4), ('1041101', 'Banco | Ñ', 7)");
    plugins::lelec::SesionLibros sesion;
    sesion.tdbEmpresa = &base;
    sesion.tcAnoPro = "2021";
    sesion.tcMesPro = "04";
    plugins::lelec::GeneradorLibros g(sesion);
    const auto r = g.PrepararPlandeCuentas(tmp.path() / "plan.txt");
    EXPECT_EQ(r.lineas, 4);
    EXPECT_EQ(files::LeerArchivo(tmp.path() / "plan.txt"), "20210331||Sin c\xF3" "digo|01||||1|\r\n"
                                                          "20210331|101|Caja|01||||1|\r\n"
                                                          "20210331|1011||01||||1|\r\n"
                                                          "20210331|1041101|Banco   \xD1|01||||1|\r\n"
                                                          );
}

// Refusals before anything is touched: nothing chosen, a RUC with a wrong check digit; a company
// without RUC closes the window when it becomes active.
TEST_F(Libros, RechazosAntesDeGenerar) {
    Escribir(carpeta / Nombre("03", "140100", 1), "viejo\r\n");
    {
        auto f = Ventana(Parametros("03", "20131312956"));
        Generar(*f, carpeta);
        ASSERT_EQ(msgs.texts().size(), 1u);
        EXPECT_EQ(msgs.texts()[0], "RUC Errado: [20131312956], Corrigir en el Menú de Archivo - Nueva Empresa.");
        EXPECT_EQ(msgs.boxes()[0].title, "Error");
        EXPECT_TRUE(f->isEnabled());
        msgs.clear();
        f->findChild<QCheckBox*>("chkTodos")->setChecked(false);
        f->cmdStandard_Click(0);
        EXPECT_EQ(msgs.texts(), std::vector<std::string>{"No se ha elegido la emisión de ningún libro."});
    }
    EXPECT_EQ(Nombres(carpeta), std::vector<std::string>{Nombre("03", "140100", 1)});
    msgs.clear();
    auto f = Ventana(Parametros("03", "RUC:"));
    f->show();
    f->Form_Activate();
    EXPECT_FALSE(f->isVisible());
    ASSERT_EQ(msgs.boxes().size(), 1u);
    EXPECT_EQ(msgs.boxes()[0].text, "Empresa no tiene con RUC, colocarla en, Nueva empresa, Menú Archivo.");
    EXPECT_EQ(msgs.boxes()[0].title, "Vorlan 2");
    EXPECT_EQ(msgs.boxes()[0].icon, ui::Icon::Critical);
}

// A statement whose formula cannot be read: its book has no file (an older one of its name goes
// too), the other books are written, the error and the end message name it.
TEST_F(Libros, UnLibroFallido) {
    Diseno("GP", {{"000001", "2D01", "(10+"}});
    Escribir(carpeta / Nombre("03", "032000", 1), "viejo|\r\n");
    auto f = Ventana(Parametros());
    f->findChild<QCheckBox*>("chkTodos")->setChecked(false);
    for (Caja c : {Caja::Ventas141, Caja::EstGanancias, Caja::Balance}) f->CajaLibro(c)->setChecked(true);
    Generar(*f, carpeta);
    const auto& r = f->UltimaGeneracion();
    ASSERT_EQ(r.fallidos.size(), 1u);
    EXPECT_EQ(r.fallidos[0].libro, "3.20");
    EXPECT_EQ(Nombres(carpeta), (std::vector<std::string>{"LE2013131295520240200140100001111.TXT",
                                                         "LE2013131295520240229030100071111.TXT",
                                                         "LE2013131295520240229032400071111.TXT"}));
    ASSERT_EQ(msgs.boxes().size(), 2u);
    EXPECT_EQ(msgs.boxes()[0].title, "Error");
    EXPECT_NE(msgs.boxes()[0].text.find("3.20"), std::string::npos);
    const std::string fin = msgs.boxes()[1].text;
    EXPECT_EQ(fin.rfind("No se generaron los libros:\n3.20: ", 0), 0u) << fin;
    EXPECT_EQ(fin.find("Proceso Completo"), std::string::npos);
    EXPECT_NE(fin.find(carpeta.string()), std::string::npos);
}

// A company file held by another workstation: a short hold is waited out and the book written
// with no box but the end message; a long one asks, and No lists the book as not made, the
// question being its only box.
TEST_F(Libros, UnBloqueoSeEsperaOSeAbandona) {
    const auto paciencia = app::ReintentoPorBloqueo::paciencia();
    const auto ceder = app::ReintentoPorBloqueo::ceder;
    const auto archivo = s.BaseEmpresa.path();
    const auto o = ReabrirConEsperaCorta(s.BaseEmpresa, s.ClaveBase);
    for (const bool suelta : {true, false}) {
        SCOPED_TRACE(suelta ? "hold released" : "hold kept, retry refused");
        for (const auto& e : fs::directory_iterator(carpeta)) fs::remove(e.path());
        msgs.clear();
        // The window opens before the other workstation takes the file.
        auto f = Ventana(Parametros());
        f->findChild<QCheckBox*>("chkTodos")->setChecked(false);
        f->CajaLibro(Caja::PlanDiario)->setChecked(true);
        auto otra = db::Database::open(archivo, o);
        otra.execute("BEGIN EXCLUSIVE");
        bool abierta = true;
        int cesiones = 0;
        app::ReintentoPorBloqueo::paciencia(std::chrono::milliseconds(0));
        app::ReintentoPorBloqueo::ceder = [&] {
            ++cesiones;
            if (suelta && abierta) {
                otra.execute("ROLLBACK");
                abierta = false;
            }
        };
        if (!suelta) msgs.answer(ui::Answer::No);
        Generar(*f, carpeta);
        if (abierta) otra.execute("ROLLBACK");
        app::ReintentoPorBloqueo::paciencia(paciencia);
        app::ReintentoPorBloqueo::ceder = ceder;
        EXPECT_GT(cesiones, 0);
        const auto& r = f->UltimaGeneracion();
        if (suelta) {
            EXPECT_TRUE(r.fallidos.empty());
            EXPECT_EQ(Nombres(carpeta), (std::vector<std::string>{Nombre("03", "050300", 1)}));
            ASSERT_EQ(msgs.boxes().size(), 1u) << ::testing::PrintToString(msgs.texts());
        } else {
            ASSERT_EQ(r.fallidos.size(), 1u);
            EXPECT_EQ(r.fallidos[0].libro, "5.3");
            EXPECT_TRUE(Nombres(carpeta).empty());
            ASSERT_EQ(msgs.boxes().size(), 2u);
            EXPECT_NE(msgs.boxes()[0].text.find("¿Desea reintentar?"), std::string::npos) << msgs.boxes()[0].text;
            EXPECT_EQ(msgs.boxes()[1].text.rfind("No se generaron los libros:\n5.3: ", 0), 0u) << msgs.boxes()[1].text;
        }
    }
}

// A colleague holds an open write transaction of the company file for longer than the retry
// rule's patience: every book of "Todos los Libros" is written as without the colleague (the
// books built in the work database, 1.1, 1.2, 3.3, 3.8, 3.9, 3.12 and 3.17 among them, take no
// write lock of the company file), and nothing asks to retry.
TEST_F(Libros, UnColegaQueGrabaNoDetieneNingunLibro) {
    const auto sinColega = carpeta / "sin";
    const auto conColega = carpeta / "con";
    fs::create_directories(sinColega);
    fs::create_directories(conColega);
    const auto o = ReabrirConEsperaCorta(s.BaseEmpresa, s.ClaveBase);
    {
        auto f = Ventana(Parametros());
        Generar(*f, sinColega);
        ASSERT_TRUE(f->UltimaGeneracion().fallidos.empty()) << f->UltimaGeneracion().fallidos.front().libro;
    }
    const auto paciencia = app::ReintentoPorBloqueo::paciencia();
    const auto ceder = app::ReintentoPorBloqueo::ceder;
    auto colega = db::Database::open(s.BaseEmpresa.path(), o);
    colega.execute("BEGIN IMMEDIATE");
    colega.execute("UPDATE Pl2024 SET Nombre = 'Caja del colega' WHERE Cuenta = '101'");
    app::ReintentoPorBloqueo::paciencia(std::chrono::milliseconds(0));
    app::ReintentoPorBloqueo::ceder = [] {};
    msgs.clear();
    msgs.answer(ui::Answer::No);
    std::vector<plugins::lelec::LibroFallido> fallidos;
    {
        auto f = Ventana(Parametros());
        Generar(*f, conColega);
        fallidos = f->UltimaGeneracion().fallidos;
    }
    colega.execute("ROLLBACK");
    app::ReintentoPorBloqueo::paciencia(paciencia);
    app::ReintentoPorBloqueo::ceder = ceder;
    for (const auto& b : msgs.boxes()) EXPECT_EQ(b.text.find("reintentar"), std::string::npos) << b.text;
    std::vector<std::string> noHechos;
    for (const auto& l : fallidos) noHechos.push_back(l.libro);
    EXPECT_EQ(noHechos, std::vector<std::string>{});
    EXPECT_EQ(Nombres(conColega), Nombres(sinColega));
    for (const auto& n : Nombres(sinColega))
        EXPECT_EQ(files::LeerArchivo(conColega / n), files::LeerArchivo(sinColega / n)) << n;
    for (const char* c : {"010100", "010200", "030300", "030800", "030900", "031200", "031700"})
        EXPECT_TRUE(fs::exists(conColega / Nombre("03", c, 1)) || fs::exists(conColega / Nombre("03", c, 0))) << c;
}

// The characters without place in the books' encoding are added up in the end message.
TEST_F(Libros, CaracteresSinEquivalente) {
    s.BaseEmpresa.execute("UPDATE Pl2024 SET Nombre = 'Caja ☃ €' WHERE Cuenta = '101'");
    auto f = Ventana(Parametros());
    f->findChild<QCheckBox*>("chkTodos")->setChecked(false);
    for (Caja c : {Caja::PlanDiario, Caja::PlanSimplificado}) f->CajaLibro(c)->setChecked(true);
    // The folder as typed, with blanks around it: the books go into the folder itself.
    f->findChild<QLineEdit*>("txtDirectorio")->setText(QString::fromStdString("  " + carpeta.string() + " "));
    f->cmdStandard_Click(0);
    EXPECT_EQ(Nombres(carpeta), (std::vector<std::string>{Nombre("03", "050300", 1), Nombre("03", "050400", 1)}));
    EXPECT_EQ(f->UltimaGeneracion().sinEquivalente, 2);
    ASSERT_FALSE(msgs.texts().empty());
    EXPECT_NE(msgs.texts().back().find("\n2 caracteres sin equivalente"), std::string::npos) << msgs.texts().back();
}

// A chart with nothing but the classes: both charts are written empty under indicator "0", an
// older chart with lines of this period replaced, one of another period kept.
TEST_F(Libros, PlanSinCuentasVacio) {
    s.BaseEmpresa.execute("DELETE FROM Pl2024 WHERE Longitud <> 2");
    Escribir(carpeta / Nombre("03", "050300", 1), "viejo|\r\n");
    Escribir(carpeta / Nombre("02", "050400", 1), "otro|\r\n");
    auto f = Ventana(Parametros());
    f->findChild<QCheckBox*>("chkTodos")->setChecked(false);
    for (Caja c : {Caja::PlanDiario, Caja::PlanSimplificado}) f->CajaLibro(c)->setChecked(true);
    Generar(*f, carpeta);
    ASSERT_TRUE(f->UltimaGeneracion().fallidos.empty()) << f->UltimaGeneracion().fallidos.front().mensaje;
    EXPECT_EQ(Nombres(carpeta), (std::vector<std::string>{Nombre("02", "050400", 1), Nombre("03", "050300", 0),
                                                         Nombre("03", "050400", 0)}));
    EXPECT_EQ(fs::file_size(carpeta / Nombre("03", "050300", 0)), 0u);
    EXPECT_EQ(fs::file_size(carpeta / Nombre("03", "050400", 0)), 0u);
    EXPECT_EQ(files::LeerArchivo(carpeta / Nombre("02", "050400", 1)), "otro|\r\n");
}

// The opening and closing periods: their single day as the period's dates, January's and
// December's month in the names, the day in the chart's records and the statements' names.
TEST_F(Libros, AperturaYCierre) {
    struct Caso {
        const char* periodo;
        const char* final;
        const char* plan;
        const char* balance;
        const char* fecha;
    // The chart is January's from the opening as from January: dated the month's last day.
    } casos[] = {{"01", "01/01/2024", "LE2013131295520240100050300001111.TXT", "LE2013131295520240101030100071111.TXT", "20240131|"},
                 {"14", "31/12/2024", "LE2013131295520241200050300001111.TXT", "LE2013131295520241231030100011111.TXT", "20241231|"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.periodo);
        const fs::path destino = carpeta / c.periodo;
        fs::create_directories(destino);
        auto f = Ventana(Parametros(c.periodo));
        EXPECT_EQ(f->FechaInicial(), c.final);
        EXPECT_EQ(f->FechaFinal(), c.final);
        f->findChild<QCheckBox*>("chkTodos")->setChecked(false);
        for (Caja k : {Caja::PlanDiario, Caja::Balance}) f->CajaLibro(k)->setChecked(true);
        Generar(*f, destino);
        EXPECT_EQ(Nombres(destino), (std::vector<std::string>{c.plan, c.balance}));
        EXPECT_EQ(Lineas(destino / c.plan).front().substr(0, 9), c.fecha);
    }
}

// The cash flow 3.18 takes the net movements by its codes (its design's formula is not read),
// as the statement window prepares it; 3.25 by its formulas.
TEST_F(Libros, FlujoPorCodigos) {
    Diseno("FD", {{"000001", "3D01", "10"}});
    Diseno("EI", {{"000001", "2D01", "10"}});
    auto f = Ventana(Parametros());
    f->findChild<QCheckBox*>("chkTodos")->setChecked(false);
    f->CajaLibro(Caja::EstFlujo)->setChecked(true);
    Generar(*f, carpeta);
    const auto flujo = Lineas(carpeta / Nombre("03", "031800", 1));
    const auto ei = Lineas(carpeta / Nombre("03", "032500", 1));
    ASSERT_EQ(flujo.size(), 1u);
    ASSERT_EQ(ei.size(), 1u);
    EXPECT_NE(ei[0].find("|10.00|"), std::string::npos) << ei[0];
    EXPECT_EQ(flujo[0].find("|10.00|"), std::string::npos) << flujo[0];
}

// The progress bar: the nearest whole number, a half to the even one, shown with "%".
// A run shows, book by book, which book is being made and how many there are, and lets the
// window paint it before the book starts.
TEST_F(Libros, CadaLibroSeMuestraMientrasSeGenera) {
    auto f = Ventana(Parametros());
    f->show();
    auto* aviso = f->findChild<QLabel*>("ssDibujo");
    ASSERT_NE(aviso, nullptr);
    std::vector<std::string> vistos;
    QTimer reloj;
    reloj.setInterval(0);
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        if (!aviso->isVisible()) return;
        const std::string t = aviso->text().toStdString();
        if (vistos.empty() || vistos.back() != t) vistos.push_back(t);
    });
    reloj.start();
    Generar(*f, carpeta);
    reloj.stop();
    std::vector<std::string> esperados;
    for (const auto& sec : plugins::lelec::Secciones())
        if (plugins::lelec::FamiliaConstruida(sec.familia)) esperados.push_back(sec.libro);
    for (std::size_t k = 0; k < esperados.size(); ++k)
        esperados[k] = "Generando el libro " + esperados[k] + " (" + std::to_string(k + 1) + " de " +
                       std::to_string(esperados.size()) + ")…";
    EXPECT_EQ(vistos, esperados);
    EXPECT_FALSE(aviso->isVisible());
    EXPECT_TRUE(f->UltimaGeneracion().fallidos.empty());
}

TEST_F(Libros, Avance) {
    auto f = Ventana(Parametros());
    auto* bar = f->findChild<QProgressBar*>("Flood");
    for (auto [p, v] : {std::pair{49.5, 50}, {48.5, 48}, {12.4, 12}}) {
        f->ShowFlood(p);
        EXPECT_EQ(bar->value(), v);
        EXPECT_EQ(bar->text().toStdString(), std::to_string(v) + "%");
    }
}

// "GenerarPLE" of the main window's dispatcher creates the plug-in by its name and shows the
// window over the given owner; Cancel closes it.
TEST_F(Libros, ComandoDelPrincipal) {
    Registrar(common::RegistroPlugins::Instancia());
    s.RucEmpresa = kRuc;
    const app::Comando* k = app::BuscarComando("GenerarPLE");
    ASSERT_TRUE(k);
    int vistas = 0;
    const auto antes = ui::modalDialogs();
    ui::modalDialogs() = [&](QDialog& d) {
        auto* f = qobject_cast<frmLibros*>(&d);
        ASSERT_TRUE(f);
        ++vistas;
        EXPECT_EQ(f->Sesion().RUC, kRuc);
        f->findChild<QPushButton*>("cmdStandard_1")->click();
    };
    EXPECT_EQ(shell::EjecutarComandoPlugin(s, *k, nullptr, {}, common::RegistroPlugins::Instancia()),
              common::ResultadoPlugin::Ejecutado);
    ui::modalDialogs() = antes;
    EXPECT_EQ(vistas, 1);
    EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();
}

// The balance calculator answers what the balance reader answers on the same keys, sides and
// ranges; a range whose first period follows its last is 0.
TEST_F(Libros, CalculadoraComoLectorDeSaldos) {
    common::CalculadoraSaldos calc(s.BaseEmpresa, 7);
    calc.PeriodoProceso("05");
    common::clsCalculoSaldos lector(s.BaseEmpresa, 7);
    lector.Periodo("05");
    struct Caso {
        const char* cuenta;
        int figura, desde;
        std::optional<int> hasta;
        std::optional<int> lado;   // what the reader is asked
    };
    const Caso casos[] = {{"101", 0, 1, 5, 0}, {"101", 1, 1, 5, 1}, {"101", 2, 1, 5, {}},
                          {"1041", 1, 5, {}, 1}, {"1041", 2, 3, {}, {}}, {"4212", 1, 1, {}, 1},
                          {"101", 2, 1, 14, {}}};
    bool algo = false;
    for (const auto& c : casos) {
        const auto v = calc.SaldoDeCuenta(c.cuenta, "", "", "Sa2024", c.figura, c.desde, c.hasta);
        EXPECT_EQ(v, lector.SaldoCuenta(c.cuenta, "", "", "Sa2024", c.desde, c.hasta.value_or(c.desde), c.lado))
            << c.cuenta << " " << c.figura << " " << c.desde;
        algo = algo || v != db::Currency();
    }
    EXPECT_TRUE(algo);
    EXPECT_EQ(calc.SaldoDeCuenta("101", "", "", "Sa2024", 2, 5, 1), db::Currency());

    const auto doc = [&](std::optional<int> d, std::optional<int> h, std::optional<int> l) {
        return std::pair{calc.SaldoDeDocumento("01", "F001", "00000101", "4212", contable::kProveedor, "SN2024", d, h, l),
                         lector.SaldoDocumento("01", "F001", "00000101", "4212", contable::kProveedor, "SN2024",
                                               d.value_or(1), h.value_or(5), l)};
    };
    for (const auto& [d, h, l] : std::vector<std::tuple<std::optional<int>, std::optional<int>, std::optional<int>>>{
             {{}, {}, {}}, {1, 5, 0}, {1, 5, 1}, {2, 3, {}}, {4, 2, {}}}) {
        const auto [a, b] = doc(d, h, l);
        EXPECT_EQ(a, b);
    }
    EXPECT_NE(doc(1, 5, 1).first, db::Currency());
    EXPECT_EQ(doc(4, 2, {}).first, db::Currency());
    EXPECT_EQ(calc.SaldoDeDocumento("000002", "", "001", "33411", "00001", "AN2024"),
              lector.SaldoActivo("33411", "00001", "000002", "001", "AN2024"));
    EXPECT_NE(calc.SaldoDeDocumento("000002", "", "001", "33411", "00001", "AN2024"), db::Currency());
}

}   // namespace vorlan::test

namespace vorlan::test {

// At its real size every caption of the window shows whole: each control as wide and tall as
// its text needs, and inside its frame. With VORLAN_CAPTURA set the window is saved there as a PNG.
TEST_F(Libros, NadaCortado) {
    auto f = Ventana(Parametros());
    f->show();
    QCoreApplication::processEvents();
    for (QWidget* w : f->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(f.get()) || w->objectName().isEmpty() || w->objectName().startsWith("qt_")) continue;
        const QSize necesita = w->sizeHint();
        if (qobject_cast<QCheckBox*>(w) || qobject_cast<QPushButton*>(w)) {
            EXPECT_GE(w->width(), necesita.width()) << w->objectName().toStdString();
            EXPECT_GE(w->height(), necesita.height()) << w->objectName().toStdString();
        }
        const QWidget* padre = w->parentWidget();
        EXPECT_TRUE(padre->rect().contains(w->geometry())) << w->objectName().toStdString();
    }
    if (const char* ruta = std::getenv("VORLAN_CAPTURA")) {
        f->ShowFlood(42);
        f->MostrarFlood(true);
        f->grab().save(QString::fromLocal8Bit(ruta));
    }
    f->reject();
}

}   // namespace vorlan::test

namespace vorlan::test {

namespace {

// The posted company as a new user gets it: the shipped statement designs, chart and
// configuration, nothing replaced.
class LibrosComoSeEntregan : public Libros {
protected:
    bool DisenosDePrueba() const override { return false; }

    // The fields of a record (1 to N at 0 to N-1).
    static std::vector<std::string> Partes(const std::string& linea) {
        std::vector<std::string> r;
        std::string actual;
        for (char c : linea) {
            if (c == '|') r.push_back(std::move(actual)), actual.clear();
            else actual += c;
        }
        return r;
    }

    // The journal lines of the book's periods: their count, and the debit side the journal book
    // holds (every line, and each cost-centre line twice more: its copy and its counter line).
    struct FuenteDiario {
        std::int64_t lineas = 0;
        db::Currency debe;
    };
    FuenteDiario Diario(const std::string& periodo) {
        FuenteDiario f;
        for (const std::string& p : common::ple::PeriodosDelLibro(periodo)) {
            const std::string tr = "Tr" + p + "2024";
            if (!s.BaseEmpresa.hasTable(tr)) continue;
            auto q = s.BaseEmpresa.prepare(
                "SELECT COUNT(*), COALESCE(SUM(DebeMN), 0), (SELECT COUNT(*) FROM " + db::quoteName(tr) +
                " WHERE TRIM(COALESCE(Centro_de_Costo, '')) <> ''), (SELECT COALESCE(SUM(DebeMN + HaberMN), 0) FROM " +
                db::quoteName(tr) + " WHERE TRIM(COALESCE(Centro_de_Costo, '')) <> '') FROM " + db::quoteName(tr));
            q.step();
            f.lineas += q.columnInt(0) + 2 * q.columnInt(2);
            f.debe += q.columnCurrency(1) + q.columnCurrency(3);
        }
        return f;
    }

    // The document balances (national currency) of the accounts beginning with one of the
    // prefixes, from the opening up to the period, debits less credits.
    db::Currency SaldoDocumentos(std::initializer_list<const char*> prefijos, const std::string& periodo) {
        const int hasta = std::stoi(periodo);
        std::string saldo = "0";
        for (int i = 0; i < 2 * hasta; ++i)
            saldo += (i % 2 == 0 ? " + " : " - ") + db::quoteName(common::clsCadenas::ColumnaSaldo(i));
        std::string donde;
        std::vector<Value> v;
        for (const char* p : prefijos) {
            v.emplace_back(std::string(p) + "%");
            donde += (donde.empty() ? "" : " OR ") + std::string("Cuenta LIKE ?") + std::to_string(v.size());
        }
        auto q = s.BaseEmpresa.prepare("SELECT COALESCE(SUM(" + saldo + "), 0) FROM SN2024 WHERE " + donde);
        q.bindAll(v);
        q.step();
        return q.columnCurrency(0);
    }

    // The supplier's F001-00000150 paid from the bank on day `dia` of March (period 04) as the voucher
    // window posts it: the bank line without auxiliary, the line editor's means of payment "000007"
    // and the cheque's number.
    void PagoPorBanco(int dia, const std::string& numero, const char* importe, const std::string& cheque) {
        contable::Asentador a(s);
        a.periodo("04");
        a.dia(dia);
        auto banco = a.linea("1041", "0", importe);
        banco.Medio = "000007";
        banco.TipoDocumento = "81";
        banco.NumeroDocumento = cheque;
        ASSERT_TRUE(a.voucher("011", numero,
                              {a.documento("4212", importe, "0", contable::kProveedor, "01", "F001", "00000150"), banco}));
        a.periodo(mes());
    }

    // The bank book 1.2 of period 04 alone, into a folder of its own `nombre`: the book's file
    // (indicator 1) and the run's result; the error list's entries in listaErrores.
    std::pair<fs::path, plugins::lelec::ResultadoGeneracion> LibroDeBancos(const std::string& nombre) {
        const fs::path destino = carpeta / nombre;
        fs::create_directories(destino);
        auto f = Ventana(Parametros("04"));
        f->findChild<QCheckBox*>("chkTodos")->setChecked(false);
        f->CajaLibro(Caja::MovCtaCte)->setChecked(true);
        listaErrores.clear();
        Generar(*f, destino);
        return {destino / Nombre("04", "010200", 1), f->UltimaGeneracion()};
    }

    // The lines of the book's periods whose voucher type begins with `tipo` ("6" purchases).
    std::int64_t LineasDeTipo(const std::string& periodo, char tipo) {
        std::int64_t n = 0;
        for (const std::string& p : common::ple::PeriodosDelLibro(periodo)) {
            const std::string tr = "Tr" + p + "2024";
            if (!s.BaseEmpresa.hasTable(tr)) continue;
            n += s.BaseEmpresa.scalar("SELECT COUNT(*) FROM " + db::quoteName(tr) + " WHERE SUBSTR(Tipo, 1, 1) = ?1",
                                      {Value(std::string(1, tipo))})->toInt();
        }
        return n;
    }
};

}   // namespace

// "Todos los Libros" on the posted company as shipped, for the opening, January, a month
// without movements, December and the closing: every record of every book against the published
// rules, the journal books against the journal, the registers and the charts not empty when
// their source has rows, and each register record named by the journal's field 20 (and each
// field 20 naming a register record).
TEST_F(LibrosComoSeEntregan, TodosLosLibrosDeLaEmpresaEntregada) {
    std::set<std::string> conSaldos;   // the balance books that had balances in some period
    for (const std::string periodo : {"01", "02", "06", "12", "14"}) {
        SCOPED_TRACE("periodo " + periodo);
        const fs::path destino = carpeta / periodo;
        fs::create_directories(destino);
        listaErrores.clear();
        // Opening a period makes the journal tables of every period up to it: those the posting
        // never reached are empty.
        for (int p = 1; p <= std::stoi(periodo); ++p)
            contable::TablaLineas(s.BaseEmpresa, (p < 10 ? "0" : "") + std::to_string(p), "2024");
        auto f = Ventana(Parametros(periodo));
        Generar(*f, destino);
        const int mes = common::ple::MesDelLibro(periodo);
        std::set<std::string> fallidos;
        for (const auto& x : f->UltimaGeneracion().fallidos) {
            std::string codigo;
            for (const auto& sec : plugins::lelec::Secciones())
                if (sec.libro == x.libro) codigo = sec.codigo;
            fallidos.insert(codigo);
            std::string texto = "libro " + x.libro + ": " + x.mensaje;
            for (std::size_t i = 0; i < x.entradas.size() && i < 5; ++i) texto += "\n  " + x.entradas[i];
            ADD_FAILURE() << texto;
        }
        // The error list holds only the records of books refused, and a refused book is failed.
        for (const auto& e : listaErrores) {
            const auto sec = std::find_if(plugins::lelec::Secciones().begin(), plugins::lelec::Secciones().end(),
                                          [&](const auto& x) { return e.starts_with("Libro " + std::string(x.libro) + ":"); });
            EXPECT_TRUE(sec != plugins::lelec::Secciones().end() && fallidos.count(sec->codigo)) << e;
        }

        std::map<std::string, std::vector<std::string>> libros;   // code -> records
        for (const auto& sec : plugins::lelec::Secciones()) {
            if (fallidos.count(sec.codigo)) continue;
            const bool lleno = fs::exists(destino / Nombre(periodo, sec.codigo, 1));
            const fs::path archivo = destino / Nombre(periodo, sec.codigo, lleno ? 1 : 0);
            if (!fs::exists(archivo)) {
                ADD_FAILURE() << "sin archivo: " << sec.libro;
                continue;
            }
            libros[sec.codigo] = Lineas(archivo);
            if (ple::HayReglas()) {
                EXPECT_EQ(ple::RevisarArchivo(sec.codigo, archivo, 2024, mes), std::vector<std::string>{}) << sec.libro;
            }
        }

        // The journal books hold every line of their periods and the cost-centre pairs, and sum
        // to the journal's debits on both sides.
        const FuenteDiario fuente = Diario(periodo);
        for (const char* c : {"050100", "050200", "060100"}) {
            db::Currency debe, haber;
            for (const auto& l : libros[c]) {
                const auto p = Partes(l);
                ASSERT_GE(p.size(), 21u) << l;
                debe += *db::Currency::parse(p[17]);
                haber += *db::Currency::parse(p[18]);
            }
            EXPECT_EQ(static_cast<std::int64_t>(libros[c].size()), fuente.lineas) << c;
            EXPECT_EQ(debe, fuente.debe) << c;
            EXPECT_EQ(haber, debe) << c;
        }
        // The registers are not empty when the month has purchase or sales lines.
        if (LineasDeTipo(periodo, '6') > 0) {
            EXPECT_FALSE(libros["080100"].empty());
        }
        if (LineasDeTipo(periodo, '7') > 0) {
            EXPECT_FALSE(libros["140100"].empty());
        }
        EXPECT_FALSE(libros["050300"].empty());
        EXPECT_EQ(libros["050300"], libros["050400"]);
        // The customers' and suppliers' books hold their document balances: 3.3 the receivables
        // (12, 13) as debit balances, 3.12 the payables (42) as credit balances.
        for (const auto& [codigo, prefijos, signo] :
             {std::tuple{"030300", std::vector<const char*>{"12", "13"}, 1}, std::tuple{"031200", std::vector<const char*>{"42"}, -1}}) {
            db::Currency suma;
            for (const auto& l : libros[codigo]) {
                const auto p = Partes(l);
                ASSERT_GE(p.size(), 9u) << l;
                suma += *db::Currency::parse(p[7]);
            }
            db::Currency fuenteSaldo;
            for (const char* x : prefijos) fuenteSaldo += SaldoDocumentos({x}, periodo);
            EXPECT_EQ(suma, signo > 0 ? fuenteSaldo : -fuenteSaldo) << codigo;
            if (!fuenteSaldo.isZero()) {
                EXPECT_FALSE(libros[codigo].empty()) << codigo;
                conSaldos.insert(codigo);
            }
        }

        // One operation code across the books: each field 20 names a register record (book,
        // period, CUO and correlative), and each register record is named.
        std::set<std::string> registros, nombrados;
        for (const char* c : {"080100", "080200", "140100"})
            for (const auto& l : libros[c]) {
                const auto p = Partes(l);
                ASSERT_GE(p.size(), 3u) << l;
                registros.insert(std::string(c) + "&" + p[0] + "&" + p[1] + "&" + p[2]);
            }
        for (const auto& l : libros["050100"]) {
            const auto p = Partes(l);
            if (p.size() < 20 || p[19].empty()) continue;
            nombrados.insert(p[19]);
            EXPECT_TRUE(registros.count(p[19])) << "el campo 20 no nombra un registro: " << l;
        }
        for (const auto& r : registros) EXPECT_TRUE(nombrados.count(r)) << "registro sin asiento en el diario: " << r;
        // The cash and bank books name a record of the month's journal book.
        std::set<std::pair<std::string, std::string>> diario;
        for (const auto& l : libros["050100"]) {
            const auto p = Partes(l);
            if (p.size() > 2) diario.insert({p[1], p[2]});
        }
        for (const char* c : {"010100", "010200"})
            for (const auto& l : libros[c]) {
                const auto p = Partes(l);
                ASSERT_GT(p.size(), 2u) << l;
                EXPECT_TRUE(diario.contains({p[1], p[2]})) << c << " no nombra un registro del 5.1: " << l;
            }
    }
    EXPECT_EQ(conSaldos, (std::set<std::string>{"030300", "031200"}));
    VORLAN_SIN_REGLAS_PLE();   // the rule checks above ran: without the published data, skipped
}

// A voucher has one operation code and each of its lines one correlative in every book: the
// fixed-asset register 7.1 (the opening's truck, whose master keeps no voucher, and March's
// computer), the leased crane of 7.4 (its master keeps its voucher) and the securities of 3.8 each
// name the journal's record (fields 2 and 3) of the line that records them, in the journal book
// 5.1 of that voucher's month. A title bought in two lines of one voucher carries its unit value
// once, its quantity summed.
TEST_F(LibrosComoSeEntregan, ActivosYValoresNombranSuAsientoDelDiario) {
    auto& b = s.BaseEmpresa;
    const std::string pl = db::quoteName(s.ArchivosEmpresa[shell::tabla::Pl]);
    const std::string ac = db::quoteName(s.ArchivosEmpresa[shell::tabla::Ac]);
    // Securities kept by document (issuer and title) on the shares' cost account, listed in 3.8.
    b.execute("UPDATE " + pl + " SET CtaCte = 1, Auxiliar = 1 WHERE Cuenta = '30221'");
    b.execute("INSERT INTO xCtbLibroInv (Codigo, Cuenta1, Signo1, Signo2) VALUES ('000007', '30221', '+', '+')");
    b.execute("INSERT INTO " + ac + " (Codigo, Tipo, Numero, Nombre, Cuenta, Fecha_de_Adquisicion, FDepreciacion_Inicial, "
              "Tipo_de_Voucher, Nro_Voucher, Mes_Voucher, Ano_Voucher, Contrato_Leasing, Fecha_Leasing, Cuotas_Leasing, "
              "Precio) VALUES ('00003', '000000', '001', 'Grúa', '32231', '2024-03-21', '2024-04-01', '006', '000002', 4, "
              "'2024', 'LF-2024-003', '2024-03-20', 48, ?1)",
              {Value(db::Currency::fromUnits(80000))});
    {
        contable::Asentador a(s);
        a.periodo("04");
        a.dia(21);
        const auto titulo = [&](const char* debe, double cantidad) {
            auto e = a.documento("30221", debe, "0", contable::kProveedor, "01", "F009", "00000777");
            e.Denominacion = "000006";
            e.Valor = db::Currency::fromUnits(10);
            e.Cantidad = cantidad;
            return e;
        };
        ASSERT_TRUE(a.voucher("006", "000001", {titulo("500.00", 50), titulo("300.00", 30), a.linea("1041", "0", "800.00")}));
        auto grua = a.linea("32231", "80000.00", "0");
        grua.Activo = "00003";
        grua.TipoActivo = "000000";
        grua.NumeroActivo = "001";
        ASSERT_TRUE(a.voucher("006", "000002", {a.linea("1041", "0", "80000.00"), grua}));
        a.periodo(mes());
    }
    // The books of a period, generated into a folder of its own.
    const auto generar = [&](const std::string& periodo, std::initializer_list<Caja> cajas) {
        const fs::path destino = carpeta / periodo;
        fs::create_directories(destino);
        auto f = Ventana(Parametros(periodo));
        f->findChild<QCheckBox*>("chkTodos")->setChecked(false);
        for (Caja c : cajas) f->CajaLibro(c)->setChecked(true);
        Generar(*f, destino);
        EXPECT_TRUE(f->UltimaGeneracion().fallidos.empty()) << periodo << ::testing::PrintToString(listaErrores);
        return destino;
    };
    // The journal's records (operation code, correlative) by the book's month.
    std::map<std::string, std::set<std::pair<std::string, std::string>>> diario;
    for (const char* periodo : {"02", "04"}) {
        const fs::path libro = generar(periodo, {Caja::Diario}) / Nombre(periodo, "050100", 1);
        ASSERT_TRUE(fs::exists(libro)) << libro;
        for (const auto& l : Lineas(libro)) {
            const auto f = Partes(l);
            diario[f[1].substr(0, 2)].insert({f[1], f[2]});
        }
    }
    struct Caso {
        const char* periodo;
        Caja caja;
        const char* codigo;
        std::size_t registros;
    } casos[] = {{"05", Caja::Activos, "070100", 2}, {"05", Caja::Activos, "070400", 1}, {"04", Caja::Inventarios, "030800", 1}};
    std::vector<std::string> operaciones;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        const fs::path destino = carpeta / c.periodo;
        if (!fs::exists(destino / Nombre(c.periodo, c.codigo, 1))) generar(c.periodo, {c.caja});
        const auto lineas = Lineas(destino / Nombre(c.periodo, c.codigo, 1));
        EXPECT_EQ(lineas.size(), c.registros);
        for (const auto& l : lineas) {
            const auto f = Partes(l);
            ASSERT_GT(f.size(), 9u) << l;
            operaciones.push_back(f[1] + " " + f[2]);
            EXPECT_TRUE(diario[f[1].substr(0, 2)].contains({f[1], f[2]})) << l;
            if (std::string(c.codigo) == "030800") {
                EXPECT_EQ(f[7], "10.00") << l;
                EXPECT_EQ(f[8], "80") << l;
            }
        }
    }
    std::sort(operaciones.begin(), operaciones.end());
    EXPECT_EQ(operaciones, (std::vector<std::string>{"01900000001 A00004", "03006000001 M00001", "03006000002 M00002",
                                                     "03600000001 M00001"}));
}

// The shipped closing run in period 14: the books dated 31 December are December's, made from the
// year before the closing vouchers, whichever of 13 or 14 runs: "Todos los Libros" writes the same
// files byte for byte, the balance sheet holds the year's assets and balances, and a run of 13
// then 14 into one folder leaves it so.
TEST_F(LibrosComoSeEntregan, LosLibrosDelCierreSonLosDeDiciembre) {
    for (int p = 1; p <= 14; ++p) contable::TablaLineas(s.BaseEmpresa, (p < 10 ? "0" : "") + std::to_string(p), "2024");
    const auto cierre = plugins::GenerarAsientosCierre(ContextoCierreDe(s));
    ASSERT_TRUE(cierre.completo) << cierre.error;
    ASSERT_GT(cierre.lineas, 0);
    const auto generar = [&](const std::string& periodo, const fs::path& destino) {
        fs::create_directories(destino);
        auto f = Ventana(Parametros(periodo));
        Generar(*f, destino);
        EXPECT_TRUE(f->UltimaGeneracion().fallidos.empty()) << periodo << ::testing::PrintToString(listaErrores);
    };
    generar("13", carpeta / "13");
    generar("14", carpeta / "14");
    const auto nombres = Nombres(carpeta / "13");
    ASSERT_EQ(nombres, Nombres(carpeta / "14"));
    for (const auto& n : nombres) {
        EXPECT_EQ(files::LeerArchivo(carpeta / "13" / n), files::LeerArchivo(carpeta / "14" / n)) << n;
        // Every record of the closing period's books against the published rules.
        if (ple::HayReglas()) {
            EXPECT_EQ(ple::RevisarArchivo(n.substr(21, 6), carpeta / "14" / n, 2024, 12), std::vector<std::string>{}) << n;
        }
    }
    // Total assets and total liabilities and equity of the shipped design.
    const auto balance = [&](const fs::path& destino) {
        std::map<std::string, db::Currency> r;
        for (const auto& l : Lineas(destino / Nombre("13", "030100", 1))) {
            const auto p = Partes(l);
            if (p.size() > 3) r[p[2]] = *db::Currency::parse(p[3]);
        }
        return std::pair{r["BG0013"], r["BG0034"]};
    };
    const auto [activo, pasivo] = balance(carpeta / "13");
    EXPECT_FALSE(activo.isZero());
    EXPECT_EQ(activo, pasivo);
    generar("13", carpeta / "juntos");
    generar("14", carpeta / "juntos");
    EXPECT_EQ(balance(carpeta / "juntos"), std::pair(activo, pasivo));
    VORLAN_SIN_REGLAS_PLE();   // the rule checks above ran: without the published data, skipped
}

// A document whose first movement is an exchange-difference line (voucher type "800", whose keys
// sort after every other movement): an 800 voucher typed on a document of its own, and the
// revaluation left when the revalued foreign invoice is removed. The customers' and suppliers'
// books 3.3 and 3.12 name the 800 voucher's record as the journal book 5.1 writes it.
TEST_F(LibrosComoSeEntregan, UnDocumentoQueEmpiezaConDiferenciaDeCambioNombraSuAsiento) {
    {
        contable::Asentador a(s);
        a.periodo("03");
        a.dia(28);
        ASSERT_TRUE(a.voucher("800", "000009", {a.documento("4212", "0", "12.50", contable::kProveedor, "01", "F001", "00000888"),
                                                a.linea("676", "12.50", "0")}));
        a.periodo("05");
        a.dia(10);
        ASSERT_TRUE(a.voucher("700", "000005", {a.documento("1212", "100.00", "0", contable::kCliente, "01", "F001", "00000889", "E"),
                                                a.linea("70121", "0", "100.00", "E")}));
        a.dia(30);
        ASSERT_TRUE(a.voucher("800", "000007", {a.documento("1212", "7.00", "0", contable::kCliente, "01", "F001", "00000889"),
                                                a.linea("776", "0", "7.00")}));
        a.eliminarVouchers({"700000005"});
        a.periodo(mes());
    }
    // The journal's records of the months so far; each record of 3.3 and 3.12 names one.
    std::set<std::pair<std::string, std::string>> diario;
    std::map<std::string, std::set<std::string>> operaciones;   // book and period -> operation codes
    for (const std::string periodo : {"02", "03", "04", "05"}) {
        SCOPED_TRACE(periodo);
        const fs::path destino = carpeta / periodo;
        fs::create_directories(destino);
        auto f = Ventana(Parametros(periodo));
        f->findChild<QCheckBox*>("chkTodos")->setChecked(false);
        for (Caja c : {Caja::Diario, Caja::Inventarios}) f->CajaLibro(c)->setChecked(true);
        Generar(*f, destino);
        ASSERT_TRUE(f->UltimaGeneracion().fallidos.empty()) << ::testing::PrintToString(listaErrores);
        for (const auto& l : Lineas(destino / Nombre(periodo, "050100", 1))) {
            const auto p = Partes(l);
            diario.insert({p[1], p[2]});
        }
        for (const char* codigo : {"030300", "031200"}) {
            if (!fs::exists(destino / Nombre(periodo, codigo, 1))) continue;
            for (const auto& l : Lineas(destino / Nombre(periodo, codigo, 1))) {
                const auto p = Partes(l);
                ASSERT_GT(p.size(), 7u) << l;
                EXPECT_TRUE(diario.contains({p[1], p[2]})) << codigo << " no nombra un registro del 5.1: " << l;
                operaciones[std::string(codigo) + " " + periodo].insert(p[1]);
            }
        }
    }
    EXPECT_TRUE(operaciones["031200 03"].contains("02800000009")) << ::testing::PrintToString(operaciones);
    EXPECT_TRUE(operaciones["030300 05"].contains("04800000007")) << ::testing::PrintToString(operaciones);
}

// The bank book 1.2: the lines without a means of payment, written "999", are listed in the run's
// notices by their record and voucher; a record the rules refuse is named in the error list by its
// operation code and correlative, its voucher and its period.
TEST_F(LibrosComoSeEntregan, ElLibroDeBancosNombraSusLineasPorVoucherYPeriodo) {
    const auto [libro, r] = LibroDeBancos("medios");
    ASSERT_TRUE(r.fallidos.empty()) << ::testing::PrintToString(listaErrores);
    std::vector<std::string> sinMedio;
    for (const auto& l : Lineas(libro)) {
        const auto p = Partes(l);
        if (p[6] == "999") sinMedio.push_back(p[1] + " " + p[2]);
    }
    ASSERT_FALSE(sinMedio.empty());
    const auto aviso = std::find_if(r.avisos.begin(), r.avisos.end(), [](const std::string& a) { return a.starts_with("Libro 1.2: "); });
    ASSERT_NE(aviso, r.avisos.end()) << ::testing::PrintToString(r.avisos);
    EXPECT_TRUE(aviso->starts_with("Libro 1.2: " + std::to_string(sinMedio.size()) + " líneas de bancos sin medio de pago")) << *aviso;
    for (const auto& m : sinMedio) EXPECT_NE(aviso->find(m + " (voucher "), std::string::npos) << m << " en " << *aviso;
    EXPECT_NE(aviso->find("03011000003 M00001 (voucher 011-000003 del periodo 04)"), std::string::npos) << *aviso;

    PagoPorBanco(22, "000009", "60.00", "00012/399");
    const auto [rechazado, f] = LibroDeBancos("rechazo");
    ASSERT_EQ(f.fallidos.size(), 1u);
    ASSERT_EQ(listaErrores.size(), 1u) << ::testing::PrintToString(listaErrores);
    EXPECT_TRUE(listaErrores[0].starts_with("Libro 1.2: Registro ")) << listaErrores[0];
    EXPECT_NE(listaErrores[0].find(" (03011000009 M00002: voucher 011-000009 del periodo 04): campo 12 "), std::string::npos)
        << listaErrores[0];
}

// The bank book 1.2 of a bank whose account number was never filled in: refused once for the bank,
// named by its code, name and account with where its number is filled in, not once for each line
// by its voucher; filled in, the book is written.
TEST_F(LibrosComoSeEntregan, UnBancoSinNumeroDeCuentaSeNombraConDondeLlenarlo) {
    const std::string ba = db::quoteName(s.ArchivosEmpresa[shell::tabla::Ba]);
    const auto numero = s.BaseEmpresa.scalar("SELECT Numero_de_Cuenta FROM " + ba + " WHERE Cuenta = '1041'");
    ASSERT_TRUE(numero && !db::text::trim(numero->toText()).empty());
    s.BaseEmpresa.execute("UPDATE " + ba + " SET Numero_de_Cuenta = '' WHERE Cuenta = '1041'");
    const auto rechazado = LibroDeBancos("sin-numero").second;
    ASSERT_EQ(rechazado.fallidos.size(), 1u);
    ASSERT_EQ(listaErrores.size(), 1u) << ::testing::PrintToString(listaErrores);
    const std::string banco = s.BaseEmpresa.scalar("SELECT trim(Codigo) || ' ' || trim(Nombre) FROM " + ba +
                                                   " WHERE Cuenta = '1041'")->toText();
    EXPECT_TRUE(listaErrores[0].starts_with("Libro 1.2: Banco " + banco + " (cuenta 1041), ")) << listaErrores[0];
    EXPECT_NE(listaErrores[0].find("campo 5 "), std::string::npos) << listaErrores[0];
    EXPECT_TRUE(listaErrores[0].ends_with("complételo en el maestro de Bancos (Número de Cuenta).")) << listaErrores[0];
    EXPECT_TRUE(fs::is_empty(carpeta / "sin-numero"));

    s.BaseEmpresa.execute("UPDATE " + ba + " SET Numero_de_Cuenta = ?1 WHERE Cuenta = '1041'", {*numero});
    const auto escrito = LibroDeBancos("con-numero").second;
    EXPECT_TRUE(escrito.fallidos.empty()) << ::testing::PrintToString(listaErrores);
}

// The cash and bank books 1.1 and 1.2 name the journal's record of each line they show (fields 2
// and 3 as 5.1 writes them, "A" for the opening's lines) and add up to the journal's lines of
// their accounts on both sides; January's books are the same whether the opening period or
// January runs; a bank payment typed in the voucher window (its bank line without auxiliary, the
// line editor's means of payment "000007") is written with the published code "007" and the
// supplier its voucher names; a line whose voucher names none writes "-".
TEST_F(LibrosComoSeEntregan, CajaYBancosNombranSuAsientoDelDiario) {
    VORLAN_SIN_REGLAS_PLE();
    PagoPorBanco(20, "000004", "354.00", "00012399");
    const auto generar = [&](const std::string& periodo) {
        const fs::path destino = carpeta / periodo;
        fs::create_directories(destino);
        auto f = Ventana(Parametros(periodo));
        f->findChild<QCheckBox*>("chkTodos")->setChecked(false);
        for (Caja c : {Caja::MovEfectivo, Caja::MovCtaCte, Caja::Diario, Caja::PlanDiario, Caja::PlanSimplificado,
                       Caja::Inventarios})
            f->CajaLibro(c)->setChecked(true);
        Generar(*f, destino);
        EXPECT_TRUE(f->UltimaGeneracion().fallidos.empty()) << periodo << ::testing::PrintToString(listaErrores);
        std::map<std::string, std::vector<std::string>> libros;
        for (const char* codigo : {"010100", "010200", "050100", "050300", "050400", "030300", "031200"}) {
            const bool lleno = fs::exists(destino / Nombre(periodo, codigo, 1));
            const fs::path archivo = destino / Nombre(periodo, codigo, lleno ? 1 : 0);
            EXPECT_TRUE(fs::exists(archivo)) << periodo << " " << codigo;
            libros[codigo] = Lineas(archivo);
            EXPECT_EQ(ple::RevisarArchivo(codigo, archivo, 2024, common::ple::MesDelLibro(periodo)), std::vector<std::string>{})
                << periodo << " " << codigo;
        }
        return libros;
    };
    // The journal's records of every month so far: the customers' and suppliers' books name the
    // line that posted each document, of its own month.
    std::set<std::pair<std::string, std::string>> diarios;
    for (const std::string periodo : {"01", "02", "03", "04"}) {
        SCOPED_TRACE(periodo);
        auto libros = generar(periodo);
        std::set<std::pair<std::string, std::string>> diario;
        // The journal's sums on the cash (10 to 103) and bank (104 to 109) accounts.
        std::map<std::string, std::pair<db::Currency, db::Currency>> sumas;
        std::map<std::string, std::size_t> lineas;
        const auto libroDe = [](const std::string& cuenta) { return cuenta.compare(0, 3, "104") >= 0 ? "010200" : "010100"; };
        for (const auto& l : libros["050100"]) {
            const auto p = Partes(l);
            ASSERT_GE(p.size(), 21u) << l;
            diario.insert({p[1], p[2]});
            if (p[3].starts_with("10")) {
                ++lineas[libroDe(p[3])];
                auto& deLaCuenta = sumas[libroDe(p[3])];
                deLaCuenta.first += *db::Currency::parse(p[17]);
                deLaCuenta.second += *db::Currency::parse(p[18]);
            }
        }
        for (const auto& [codigo, debe, haber] : {std::tuple{"010100", 15, 16}, std::tuple{"010200", 12, 13}}) {
            std::pair<db::Currency, db::Currency> suma;
            // One record per journal line of the book's accounts.
            EXPECT_EQ(libros[codigo].size(), lineas[codigo]) << codigo;
            for (const auto& l : libros[codigo]) {
                const auto p = Partes(l);
                ASSERT_GT(p.size(), static_cast<std::size_t>(haber)) << l;
                EXPECT_TRUE(diario.contains({p[1], p[2]})) << "no nombra un registro del 5.1: " << l;
                // The opening's lines are the year's opening entry.
                EXPECT_EQ(p[2].front(), p[1].substr(2, 3) == "900" ? 'A' : 'M') << l;
                suma.first += *db::Currency::parse(p[static_cast<std::size_t>(debe)]);
                suma.second += *db::Currency::parse(p[static_cast<std::size_t>(haber)]);
            }
            EXPECT_EQ(suma, sumas[codigo]) << codigo;
        }
        diarios.insert(diario.begin(), diario.end());
        for (const char* codigo : {"030300", "031200"})
            for (const auto& l : libros[codigo]) {
                const auto p = Partes(l);
                ASSERT_GT(p.size(), 3u) << l;
                EXPECT_TRUE(diarios.contains({p[1], p[2]})) << "no nombra un registro del 5.1: " << l;
            }
        if (periodo == "04") {
            EXPECT_FALSE(libros["030300"].empty());
            EXPECT_FALSE(libros["031200"].empty());
            std::map<std::string, std::string> beneficiario;   // operation code -> means | payee
            for (const auto& l : libros["010200"]) {
                const auto p = Partes(l);
                beneficiario[p[1]] = p[6] + "|" + p[8] + "|" + p[9] + "|" + p[10];
            }
            EXPECT_EQ(beneficiario["03011000004"], "007|6|20100000009|Proveedora del Norte S.A.");
            EXPECT_EQ(beneficiario["03011000003"], "999|6|20600000005|Cliente del Sur S.A.C.");
            EXPECT_EQ(beneficiario["03020000001"], "999|-|-|-");
        }
    }
    // January from the opening period and from January: the same files, the same records.
    for (const char* codigo : {"010100", "010200", "050100", "050300", "050400"}) {
        const std::string nombre = Nombre("01", codigo, 1);
        EXPECT_EQ(nombre, Nombre("02", codigo, 1));
        EXPECT_EQ(Lineas(carpeta / "01" / nombre), Lineas(carpeta / "02" / nombre)) << codigo;
    }
}

}   // namespace vorlan::test
