// The electronic-book windows on the posted company: the book files written from a real month
// (fields, CR LF, Windows-1252, the names), corrections only, load and write again, edits, a
// rebuild without rows, the refusals (RUC, folder) and the documents of an earlier period.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QImage>
#include <QSettings>
#include <QSpinBox>
#include <fstream>
#include <set>

#include "common/MarcoConsulta.h"
#include "database/TablasEmpresa.h"
#include "ebooks/DirectorioPLE.h"
#include "shell/startup/Menus.h"
#include "ebooks/LibroElectronico.h"
#include "ebooks/RegistroAnterior.h"
#include "ebooks/VentanaLibroPLE.h"
#include "Plugins.h"
#include "empresa_contable.h"
#include "grid/TDBGrid.h"
#include "mainwindow/Principal.h"
#include "principal_prueba.h"
#include "vouchers/RegistroTransacciones.h"
#include "vouchers/Transacciones.h"
#include "db/text.h"
#include "ple/ArchivoPLE.h"
#include "ple/EstructurasPLE.h"
#include "ple_reglas.h"
#include "ui_VentanaLibroPLE.h"

namespace vorlan::plugins {
void registrarZQ0GEREG(common::RegistroPlugins& registro);
void registrarZQ0GEDIR(common::RegistroPlugins& registro);
}

namespace vorlan::test {
namespace {

namespace fs = std::filesystem;
using db::Value;
using ebooks::ClaseLibro;
using ebooks::VentanaLibroPLE;

std::string leer(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// The fields of each CR LF record; a line without its CR LF fails.
std::vector<std::vector<std::string>> Registros(const std::string& bytes) {
    std::vector<std::vector<std::string>> r;
    std::size_t inicio = 0;
    while (inicio < bytes.size()) {
        const std::size_t fin = bytes.find("\r\n", inicio);
        if (fin == std::string::npos) {
            ADD_FAILURE() << "line without CR LF";
            break;
        }
        const std::string linea = bytes.substr(inicio, fin - inicio);
        EXPECT_EQ(linea.back(), '|');
        std::vector<std::string> campos;
        std::size_t a = 0;
        for (std::size_t b; (b = linea.find('|', a)) != std::string::npos; a = b + 1) campos.push_back(linea.substr(a, b - a));
        r.push_back(campos);
        inicio = fin + 2;
    }
    return r;
}

// Scripted boxes and file choices: folders and files handed out in order, every box recorded.
class Guion : public ui::MessageService {
public:
    Guion() : previo_(&ui::messages()) { ui::setMessageService(this); }
    ~Guion() override { ui::setMessageService(previo_ == this ? nullptr : previo_); }
    ui::Answer show(const ui::MessageBox& box) override {
        textos.push_back(box.text);
        return ui::Answer::Ok;
    }
    std::optional<fs::path> choose(const ui::FileChoice& c) override {
        elecciones.push_back(c);
        if (rutas.empty()) return std::nullopt;
        auto r = rutas.front();
        rutas.erase(rutas.begin());
        return r;
    }
    std::string ultimo() const { return textos.empty() ? std::string() : textos.back(); }
    std::vector<std::optional<fs::path>> rutas;
    std::vector<ui::FileChoice> elecciones;
    std::vector<std::string> textos;

private:
    ui::MessageService* previo_;
};

class Libros : public EmpresaContable {
protected:
    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        if (!common::RegistroPlugins::Instancia().Registrado("ZQ0GEREG.GenerarRegistros"))
            plugins::registrarZQ0GEREG(common::RegistroPlugins::Instancia());
        if (!common::RegistroPlugins::Instancia().Registrado("ZQ0GEDIR.GenerarDiario"))
            plugins::registrarZQ0GEDIR(common::RegistroPlugins::Instancia());
        s.RucEmpresa = "RUC: 20131312955";
        db::Database& e = s.BaseEmpresa;
        auto tx = e.transaction();
        for (const char* c : {"11", "13", "14", "15"}) {
            e.execute("DELETE FROM OrdReporte WHERE Codigo = ?1", {Value(c)});
            e.execute("DELETE FROM CueReporte WHERE Codigo = ?1", {Value(c)});
        }
        int orden = 0;
        for (const char* c : {"11", "13"}) {
            e.execute("INSERT INTO OrdReporte (Codigo, Documentos, Nombre, Orden, Signo) VALUES (?1, '01', 'Factura', ?2, '+')",
                      {Value(c), Value(++orden)});
            e.execute("INSERT INTO CueReporte (Codigo, Orden, Cuenta1, Cuenta2, Cuenta7) VALUES (?1, 0, '60', '401', '65')",
                      {Value(c)});
            e.execute("INSERT INTO CueReporte (Codigo, Orden, Cuenta1) VALUES (?1, 1, '63')", {Value(c)});
        }
        for (const char* c : {"14", "15"}) {
            for (const char* t : {"01", "07"})
                e.execute("INSERT INTO OrdReporte (Codigo, Documentos, Nombre, Orden, Signo) VALUES (?1, ?2, 'Tipo', ?3, '+')",
                          {Value(c), Value(t), Value(++orden)});
            e.execute("INSERT INTO CueReporte (Codigo, Orden, Cuenta1, Cuenta2, Cuenta4) VALUES (?1, 0, '70111', '70121', '40111')",
                      {Value(c)});
        }
        tx.commit();
        settings = std::make_unique<QSettings>((tmp / "config.ini").string().c_str(), QSettings::IniFormat);
        salida = tmp / "ple";
        fs::create_directories(salida);
    }
    void TearDown() override {
        ui::modalDialogs() = {};
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<VentanaLibroPLE> ventana(ClaseLibro c) {
        auto w = std::make_unique<VentanaLibroPLE>(s, c, nullptr, nullptr, settings.get());
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return w;
    }
    // "&Generar Archivo PLE " into `carpeta`, the corrections-only choice as given.
    bool generar(VentanaLibroPLE& w, const fs::path& carpeta, bool solo9 = false) {
        guion.rutas.push_back(carpeta);
        ui::modalDialogs() = [solo9](QDialog& d) {
            auto& dir = static_cast<ebooks::DirectorioPLE&>(d);
            dir.cmdExaminar_Click();
            dir.chk9->setChecked(solo9);
            dir.cmdStandard_Click(0);
        };
        const bool r = w.cmdStandard_Click();
        ui::modalDialogs() = {};
        return r;
    }
    fs::path archivo(const fs::path& carpeta, const char* libro, std::int64_t lineas) const {
        return carpeta / common::ple::ArchivoPLE("20131312955", "2024", s.MesProceso, libro, lineas);
    }

    Guion guion;
    std::unique_ptr<QSettings> settings;
    fs::path salida;
};

class Libros02 : public Libros {
protected:
    std::string mes() const override { return "02"; }
};
class Libros03 : public Libros {
protected:
    std::string mes() const override { return "03"; }
};

// The purchase register 8.1 of a real month: both grids hold the four documents under the same
// numbers, the file holds 42 fields a line ended by CR LF, "Ñ" as one byte, the name's "|" and
// line break as blanks, the folder kept in the settings; the record check of the published rules.
TEST_F(Libros02, Compras81EscribeElLibroDelMes) {
    auto w = ventana(ClaseLibro::Compras81);
    ASSERT_NE(w->libro(), nullptr) << ::testing::PrintToString(guion.textos);
    EXPECT_EQ(w->objectName(), "CfgyConsultaRegCompras81");
    EXPECT_EQ(w->ui->cmdExcel->text(), "A&nterior");
    ebooks::LibroElectronico& l = *w->libro();
    ASSERT_EQ(l.Filas(), 4);
    ASSERT_EQ(l.aLibro->Count(1), 4);
    EXPECT_EQ(l.aLibro->Count(2), 43);
    ASSERT_EQ(l.vista->Count(1), 5);   // the total row after the documents
    EXPECT_EQ(l.vista->Count(2), 43);
    for (int r = 0; r < 4; ++r) {
        // Both grids carry the document's number: the links join the same document.
        const std::string cuo = l.aLibro->Value(r, 2).toText();
        bool hallada = false;
        for (int v = 0; v < 4; ++v)
            if (l.vista->Value(v, 0).toInt() == std::stoi(l.aLibro->Value(r, 0).toText())) {
                hallada = true;
                EXPECT_EQ("01" + l.vista->Value(v, 2).toText(), cuo);
                EXPECT_EQ(l.vista->Value(v, 1).toText(), "20240100");
            }
        EXPECT_TRUE(hallada) << r;
    }
    EXPECT_EQ(l.vista->Value(4, 24).toText(), "2,769.20");   // 1,180 + 590 + 250 + 749.20 (USD 200)

    ASSERT_TRUE(generar(*w, salida)) << ::testing::PrintToString(guion.textos);
    const fs::path f = archivo(salida, "080100", 4);
    ASSERT_TRUE(fs::exists(f)) << f;
    EXPECT_EQ(guion.ultimo(), "Proceso Completo. Archivo generado en la carpeta:\n" + salida.string() + "\nCon 4 Registros.");
    EXPECT_EQ(ebooks::LeerCarpetaPLE(settings.get(), ""), salida.string());
    const std::string bytes = leer(f);
    const auto registros = Registros(bytes);
    ASSERT_EQ(registros.size(), 4u);
    bool raro = false;
    for (const auto& r : registros) {
        ASSERT_EQ(r.size(), 42u);
        EXPECT_EQ(r[0], "20240100");
        if (r[12].find("Sur") != std::string::npos) {
            raro = true;
            EXPECT_EQ(r[12], "Compa\xF1\xCD" "a \xD1" "and\xFA   Norte Sur S.A.C.");
        }
    }
    EXPECT_TRUE(raro);
    VORLAN_SIN_REGLAS_PLE();
    EXPECT_EQ(test::ple::RevisarArchivo("080100", f, 2024, 1), std::vector<std::string>{});
}

// Load then write gives the same bytes; an edit made while "Editar Archivo" is down reaches the
// file, and with it up the grid takes no edit; a cancelled load changes nothing.
TEST_F(Libros02, CargarEditarYEscribir) {
    auto w = ventana(ClaseLibro::Compras81);
    ASSERT_NE(w->libro(), nullptr);
    ASSERT_TRUE(generar(*w, salida));
    const fs::path f = archivo(salida, "080100", 4);
    const std::string original = leer(f);

    auto* lineas = w->libro()->aLibro.get();
    guion.rutas.push_back(std::nullopt);
    EXPECT_FALSE(w->cmdLoad_Click());
    EXPECT_EQ(w->libro()->aLibro.get(), lineas);
    ASSERT_FALSE(guion.elecciones.empty());
    // The dialog offers the name this window writes and the company's files of the period and book.
    EXPECT_EQ(guion.elecciones.back().title, common::ple::ArchivoPLE("20131312955", "2024", "02", "080100", 1));
    EXPECT_NE(guion.elecciones.back().filter.find("LE2013131295520240100080100"), std::string::npos);

    guion.rutas.push_back(f);
    ASSERT_TRUE(w->cmdLoad_Click()) << ::testing::PrintToString(guion.textos);
    EXPECT_EQ(guion.ultimo(), "Proceso Completo. Carga de Archivo con 4 Registros.");
    const fs::path otra = tmp / "otra";
    fs::create_directories(otra);
    ASSERT_TRUE(generar(*w, otra));
    EXPECT_EQ(leer(archivo(otra, "080100", 4)), original);

    auto* modelo = w->ui->TDBGrid1->model();
    EXPECT_FALSE(modelo->setData(modelo->index(0, 36), QStringLiteral("PROY-9")));
    w->ui->sscmdEditar->setChecked(true);
    ASSERT_TRUE(modelo->setData(modelo->index(0, 36), QStringLiteral("PROY-9")));
    ASSERT_TRUE(generar(*w, otra));
    const auto registros = Registros(leer(archivo(otra, "080100", 4)));
    ASSERT_EQ(registros.size(), 4u);
    EXPECT_EQ(db::text::trim(registros[0][35]), "PROY-9");
    w->ui->sscmdEditar->setChecked(false);
    EXPECT_FALSE(modelo->setData(modelo->index(1, 36), QStringLiteral("X")));
}

// The corrections only: the rows of state "9" (an edit makes one), and a file without lines
// carries the content indicator "0".
TEST_F(Libros02, SoloCorrecciones) {
    auto w = ventana(ClaseLibro::Compras81);
    ASSERT_NE(w->libro(), nullptr);
    ASSERT_TRUE(generar(*w, salida, true));
    EXPECT_TRUE(fs::exists(archivo(salida, "080100", 0)));
    EXPECT_EQ(leer(archivo(salida, "080100", 0)), "");
    EXPECT_NE(guion.ultimo().find("Con 0 Registros."), std::string::npos);
    // A correction (state "9") carries the period of the record it corrects, an earlier one.
    w->libro()->aLibro->SetValue(2, 42, Value(std::string("9")));
    w->libro()->aLibro->SetValue(2, 1, Value(std::string("20231200")));
    ASSERT_TRUE(generar(*w, salida, true)) << guion.ultimo();
    const auto registros = Registros(leer(archivo(salida, "080100", 1)));
    ASSERT_EQ(registros.size(), 1u);
    EXPECT_EQ(registros[0][41], "9");
}

// A rebuild that finds no rows shows none and writes none: the lines of the build before never
// reach the file.
TEST_F(Libros02, ReconstruirSinFilas) {
    auto w = ventana(ClaseLibro::Compras81);
    ASSERT_NE(w->libro(), nullptr);
    ASSERT_EQ(w->libro()->Filas(), 4);
    s.BaseEmpresa.execute("UPDATE OrdReporte SET Documentos = '14' WHERE Codigo = '11'");
    ASSERT_TRUE(w->PrepararReporte(false));
    w->SortAndShow();
    EXPECT_EQ(w->libro()->aLibro->Count(1), 0);
    EXPECT_EQ(w->libro()->vista->Count(1), 0);
    EXPECT_EQ(w->ui->TDBGrid1->model()->rowCount(), 0);
    EXPECT_EQ(w->ui->VSGrid1->model()->rowCount(), 0);
    EXPECT_FALSE(w->ui->cmdExcel->isEnabled());
    ASSERT_TRUE(generar(*w, salida));
    EXPECT_EQ(leer(archivo(salida, "080100", 0)), "");
}

// Refusals: a RUC without its check digit writes nothing and says so; a folder that is not one
// is told and nothing is written; the setting keeps the last folder written.
TEST_F(Libros02, RechazosNoEscribenNada) {
    auto w = ventana(ClaseLibro::Compras81);
    ASSERT_NE(w->libro(), nullptr);
    s.RucEmpresa = "RUC: 10072486893";
    EXPECT_FALSE(generar(*w, salida));
    EXPECT_EQ(guion.ultimo(), "RUC Errado: [RUC: 10072486893], Corrigir en el Menú de Archivo - Nueva Empresa.");
    EXPECT_TRUE(fs::is_empty(salida));
}

TEST_F(Libros02, CarpetaInexistente) {
    auto w = ventana(ClaseLibro::Compras81);
    ASSERT_NE(w->libro(), nullptr);
    const fs::path noHay = tmp / "no" / "existe";
    EXPECT_FALSE(generar(*w, noHay));
    EXPECT_FALSE(fs::exists(noHay));
    ASSERT_FALSE(guion.textos.empty());
    EXPECT_EQ(guion.textos.back().find("Proceso Completo"), std::string::npos);
    EXPECT_EQ(ebooks::LeerCarpetaPLE(settings.get(), "ninguna"), "ninguna");
}

// A book file that is read-only is not replaced: the cause is shown, the file keeps its bytes,
// no other file is left in the folder and the saved folder stays as it was.
TEST_F(Libros02, ArchivoDeSoloLectura) {
    auto w = ventana(ClaseLibro::Compras81);
    ASSERT_NE(w->libro(), nullptr);
    const fs::path f = archivo(salida, "080100", 4);
    {
        std::ofstream o(f, std::ios::binary);
        o << "anterior|\r\n";
    }
    fs::permissions(f, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_FALSE(generar(*w, salida));
    ASSERT_FALSE(guion.textos.empty());
    EXPECT_NE(guion.ultimo().find("solo lectura"), std::string::npos) << guion.ultimo();
    EXPECT_EQ(guion.ultimo().find("Proceso Completo"), std::string::npos);
    fs::permissions(f, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(leer(f), "anterior|\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(salida), fs::directory_iterator()), 1);
    EXPECT_EQ(ebooks::LeerCarpetaPLE(settings.get(), "ninguna"), "ninguna");
}

// The file names, a table: RUC, periods 01, 02 and 14, the six books, indicator "0" when empty.
TEST_F(Libros02, NombresDeArchivo) {
    struct Caso {
        const char* periodo;
        ClaseLibro clase;
        std::int64_t lineas;
        const char* nombre;
    } casos[] = {
        {"01", ClaseLibro::Compras81, 3, "LE2013131295520240100080100001111.TXT"},
        {"02", ClaseLibro::Compras82, 1, "LE2013131295520240100080200001111.TXT"},
        {"14", ClaseLibro::Compras83, 2, "LE2013131295520241200080300001111.TXT"},
        {"02", ClaseLibro::Ventas141, 0, "LE2013131295520240100140100001011.TXT"},
        {"13", ClaseLibro::Ventas142, 5, "LE2013131295520241200140200001111.TXT"},
        {"05", ClaseLibro::Diario51, 7, "LE2013131295520240400050100001111.TXT"},
    };
    for (const Caso& c : casos) {
        s.MesProceso = c.periodo;
        EXPECT_EQ(ebooks::NombreArchivoLibro(s, ebooks::Miembro(c.clase), c.lineas), c.nombre) << c.periodo;
    }
}

// The sales register 14.1 of a real month: 35 fields a line, the credit note with its reference.
TEST_F(Libros03, Ventas141EscribeElLibroDelMes) {
    auto w = ventana(ClaseLibro::Ventas141);
    ASSERT_NE(w->libro(), nullptr) << ::testing::PrintToString(guion.textos);
    ASSERT_EQ(w->libro()->Filas(), 3);
    EXPECT_EQ(w->libro()->aLibro->Count(2), 36);
    ASSERT_TRUE(generar(*w, salida)) << ::testing::PrintToString(guion.textos);
    const fs::path f = archivo(salida, "140100", 3);
    const auto registros = Registros(leer(f));
    ASSERT_EQ(registros.size(), 3u);
    for (const auto& r : registros) EXPECT_EQ(r.size(), 35u);
    VORLAN_SIN_REGLAS_PLE();
    EXPECT_EQ(test::ple::RevisarArchivo("140100", f, 2024, 2), std::vector<std::string>{});
}

// The simplified registers 8.3 and 14.2 write their field counts and pass the record check of
// the published rules.
TEST_F(Libros03, RegistrosSimplificados) {
    struct Caso {
        ClaseLibro clase;
        const char* libro;
        std::size_t campos;
    } casos[] = {{ClaseLibro::Compras83, "080300", 32}, {ClaseLibro::Ventas142, "140200", 26}};
    // The simplified purchases show four amount columns: the expense of class 65 in the fourth.
    s.BaseEmpresa.execute("UPDATE CueReporte SET Cuenta4 = Cuenta7, Cuenta7 = '' WHERE Codigo = '13' AND Orden = 0");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.libro);
        auto w = ventana(c.clase);
        ASSERT_NE(w->libro(), nullptr) << ::testing::PrintToString(guion.textos);
        const std::int64_t n = w->libro()->Filas();
        ASSERT_GT(n, 0);
        EXPECT_EQ(w->libro()->aLibro->Count(2), static_cast<std::int32_t>(c.campos + 1));
        ASSERT_TRUE(generar(*w, salida)) << ::testing::PrintToString(guion.textos);
        const fs::path f = archivo(salida, c.libro, n);
        const auto registros = Registros(leer(f));
        ASSERT_EQ(registros.size(), static_cast<std::size_t>(n));
        for (const auto& r : registros) EXPECT_EQ(r.size(), c.campos);
        if (test::ple::HayReglas()) {
            EXPECT_EQ(test::ple::RevisarArchivo(c.libro, f, 2024, 2), std::vector<std::string>{});
        }
    }
    VORLAN_SIN_REGLAS_PLE();
}

// Documents of an earlier period: three of February's purchases added to March's register with
// state "9", each with its own period and operation code, Base numbered again, the message; the
// register window still builds March; an earlier month without documents clears the list.
TEST_F(Libros03, DocumentosAnteriores) {
    auto w = ventana(ClaseLibro::Compras81);
    ASSERT_NE(w->libro(), nullptr);
    const std::int64_t propias = w->libro()->Filas();
    ASSERT_EQ(propias, 1);
    w->cmdExcel_Click();
    ebooks::RegistroAnterior* a = ebooks::VentanaAnterior(false);
    ASSERT_NE(a, nullptr) << ::testing::PrintToString(guion.textos);
    EXPECT_EQ(a->windowTitle(), "Registro de Compras Anterior");
    ASSERT_EQ(a->cmbMes->count(), 2);
    EXPECT_EQ(a->cmbMes->currentData().toInt(), 2);
    EXPECT_EQ(a->Datos().lista->Count(1), 0);   // nothing listed until a month is chosen
    w->cmdExcel_Click();                          // a second one is not opened
    EXPECT_EQ(ebooks::VentanaAnterior(false), a);

    a->cmbMes_Click();
    ASSERT_EQ(a->Datos().Documentos(), 4);
    EXPECT_EQ(a->Datos().lista->Count(1), 5);
    a->MarcarFila(4, "Si");   // the total row marks nothing
    for (int f : {0, 1, 2}) a->MarcarFila(f, "Si");
    a->MarcarFila(3, "Si");
    a->MarcarFila(3, "No");
    a->cmdStandard_Click();
    EXPECT_EQ(guion.ultimo(), "Se han adicionado :3 Registros.");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ebooks::VentanaAnterior(false), nullptr);

    ebooks::LibroElectronico& l = *w->libro();
    ASSERT_EQ(l.Filas(), 4);
    std::vector<std::int64_t> bases;
    {
        auto q = s.BaseTrabajo.prepare("SELECT Base, Estado FROM " + db::quoteName(l.cfFile()) + " ORDER BY Base");
        int nueve = 0;
        while (q.step()) {
            bases.push_back(q.column(0).toInt());
            nueve += q.column(1).toText() == "9";
        }
        EXPECT_EQ(nueve, 3);
    }
    EXPECT_EQ(bases, (std::vector<std::int64_t>{1, 2, 3, 4}));
    // Field 2 of each added row is its document's own operation code: January's month and the
    // voucher that holds the document in January's journal.
    std::set<std::string> codigos;
    for (int r = 0; r < l.aLibro->Count(1); ++r) {
        if (l.aLibro->Value(r, 42).toText() != "9") continue;
        EXPECT_EQ(l.aLibro->Value(r, 1).toText(), "20240100");
        const auto voucher = s.BaseEmpresa.scalar(
            "SELECT TipoNumero FROM Tr022024 WHERE Tipo BETWEEN '600' AND '699' AND trim(Serie_Documento) = ?1 "
            "AND trim(Numero_Documento) = ?2 LIMIT 1",
            {Value(l.aLibro->Value(r, 7).toText()), Value(l.aLibro->Value(r, 9).toText())});
        ASSERT_TRUE(voucher && !voucher->isNull()) << l.aLibro->Value(r, 7).toText() << "-" << l.aLibro->Value(r, 9).toText();
        EXPECT_EQ(l.aLibro->Value(r, 2).toText(), "01" + db::text::trim(voucher->toText()));
        codigos.insert(l.aLibro->Value(r, 2).toText());
    }
    EXPECT_EQ(codigos.size(), 3u);
    EXPECT_EQ(s.MesProceso, "03");
    ASSERT_TRUE(w->PrepararReporte(false));
    EXPECT_EQ(w->libro()->Filas(), propias);

    // An earlier month without documents of the register clears the list.
    w->cmdExcel_Click();
    a = ebooks::VentanaAnterior(false);
    ASSERT_NE(a, nullptr);
    a->cmbMes_Click();
    ASSERT_GT(a->Datos().Documentos(), 0);
    s.BaseEmpresa.execute("DELETE FROM Tr012024");
    a->cmbMes->setCurrentIndex(0);
    a->cmbMes_Click();
    EXPECT_EQ(a->Datos().Documentos(), 0);
    EXPECT_EQ(a->VSGrid1->model()->rowCount(), 0);
    a->close();
}

// An earlier month whose balances disagree with its journal: the list is cleared and the user is
// sent to the balance recovery; nothing can be added from it.
TEST_F(Libros03, AnteriorSinSaldosVerificados) {
    auto w = ventana(ClaseLibro::Compras81);
    ASSERT_NE(w->libro(), nullptr);
    w->cmdExcel_Click();
    ebooks::RegistroAnterior* a = ebooks::VentanaAnterior(false);
    ASSERT_NE(a, nullptr);
    a->cmbMes_Click();
    ASSERT_EQ(a->Datos().Documentos(), 4);
    s.BaseEmpresa.execute("INSERT INTO Tr022024 (Tipo, Numero, TipoNumero, Mes, Cuenta, DebeMN, HaberMN, Debe, Haber) "
                          "VALUES ('600', '000099', '600000099', '02', '1212', ?1, 0, ?1, 0)",
                          {Value(db::Currency::fromUnits(500))});
    s.BaseEmpresa.execute("DELETE FROM " + db::quoteName(s.ArchivosEmpresa[shell::tabla::Gr]) +
                          " WHERE PrefijoCodigo = 'VR999999'");
    a->cmbMes_Click();
    EXPECT_EQ(a->Datos().Documentos(), 0);
    EXPECT_EQ(a->VSGrid1->model()->rowCount(), 0);
    EXPECT_EQ(guion.ultimo(), queries::MensajeRecuperacion(2));
    a->cmdStandard_Click();
    EXPECT_EQ(w->libro()->Filas(), 1);
    a->close();
}

// The sales documents of February added to March's register 14.1 with state "9", each row's
// period its own month.
class Libros04 : public Libros {
protected:
    std::string mes() const override { return "04"; }
};

TEST_F(Libros04, VentasAnteriores) {
    auto w = ventana(ClaseLibro::Ventas141);
    ASSERT_NE(w->libro(), nullptr) << ::testing::PrintToString(guion.textos);
    ASSERT_EQ(w->libro()->Filas(), 0);
    EXPECT_EQ(w->ui->cmdExcel->text(), "A&nterior");
    EXPECT_FALSE(w->ui->cmdExcel->isEnabled());
    w->cmdExcel_Click();
    ebooks::RegistroAnterior* a = ebooks::VentanaAnterior(true);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->windowTitle(), "Registro de Ventas Anterior");
    a->cmbMes_Click();
    ASSERT_EQ(a->Datos().Documentos(), 3);
    a->MarcarFila(0, "Si");
    a->MarcarFila(2, "Si");
    a->cmdStandard_Click();
    EXPECT_EQ(guion.ultimo(), "Se han adicionado :2 Registros.");
    ebooks::LibroElectronico& l = *w->libro();
    ASSERT_EQ(l.Filas(), 2);
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(l.aLibro->Value(r, 35).toText(), "9");
        EXPECT_EQ(l.vista->Value(r, 1).toText(), "20240200");
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ebooks::VentanaAnterior(true), nullptr);
}

// The go-to-cell boxes and the links: the typed line becomes the current row of both grids, its
// register cell in bold; a column beyond the box's bound moves nothing.
TEST_F(Libros02, IrACelda) {
    auto w = ventana(ClaseLibro::Compras81);
    ASSERT_NE(w->libro(), nullptr);
    w->ui->txtColumna->setValue(6);
    w->ui->txtFila->setValue(3);
    const QModelIndex i = w->ui->TDBGrid1->currentIndex();
    ASSERT_TRUE(i.isValid());
    EXPECT_EQ(std::stoi(w->libro()->aLibro->Value(i.row(), 0).toText()), 3);
    EXPECT_EQ(i.column(), 6);
    const QModelIndex v = w->ui->VSGrid1->currentIndex();
    EXPECT_EQ(w->libro()->vista->Value(v.row(), 0).toInt(), 3);
    EXPECT_TRUE(w->Marcadas().count({v.row(), 6}));
    EXPECT_EQ(w->ui->txtFila->maximum(), 4);
}

// The journal 5.1 of a real month: 21 fields a line, both grids under the same numbers, the
// corrections only by the state field (the last), the progress panel.
TEST_F(Libros02, Diario51) {
    auto w = ventana(ClaseLibro::Diario51);
    ASSERT_NE(w->libro(), nullptr) << ::testing::PrintToString(guion.textos);
    EXPECT_FALSE(w->ui->cmdConfiguracion->isVisible());
    EXPECT_EQ(w->ui->cmdExcel->text(), "I&mprimir");
    EXPECT_EQ(w->ui->lblArchivo->text(), "Archivo del Diario para enviar al PLE");
    ebooks::LibroElectronico& l = *w->libro();
    const std::int64_t n = l.Filas();
    ASSERT_GT(n, 0);
    EXPECT_EQ(l.aLibro->Count(2), 22);
    ASSERT_EQ(l.vista->Count(1), n + 1);
    EXPECT_EQ(l.vista->Count(2), 22);
    for (std::int32_t r = 0; r < l.aLibro->Count(1); ++r) {
        const std::int64_t numero = std::stoll(l.aLibro->Value(r, 0).toText());
        bool hallada = false;
        for (std::int32_t v = 0; v < n && !hallada; ++v)
            if (l.vista->Value(v, 0).toInt() == numero) {
                hallada = true;
                EXPECT_EQ(l.vista->Value(v, 4).toText(), l.aLibro->Value(r, 4).toText()) << numero;   // the account
            }
        EXPECT_TRUE(hallada) << numero;
    }
    ASSERT_TRUE(generar(*w, salida)) << ::testing::PrintToString(guion.textos);
    const fs::path f = archivo(salida, "050100", n);
    const auto registros = Registros(leer(f));
    ASSERT_EQ(registros.size(), static_cast<std::size_t>(n));
    for (const auto& r : registros) EXPECT_EQ(r.size(), 21u);
    if (test::ple::HayReglas()) {
        EXPECT_EQ(test::ple::RevisarArchivo("050100", f, 2024, 1), std::vector<std::string>{});
    }

    // A correction of a month before: its own period, dates and state "9".
    l.aLibro->SetValue(1, 1, Value(std::string("20231200")));
    for (int campo : {13, 15}) l.aLibro->SetValue(1, campo, Value(std::string("29/12/2023")));
    l.aLibro->SetValue(1, 21, Value(std::string("9")));
    ASSERT_TRUE(generar(*w, salida, true));
    const auto nueve = Registros(leer(archivo(salida, "050100", 1)));
    ASSERT_EQ(nueve.size(), 1u);
    EXPECT_EQ(nueve[0][20], "9");
    if (test::ple::HayReglas()) {
        EXPECT_EQ(test::ple::RevisarArchivo("050100", archivo(salida, "050100", 1), 2024, 1), std::vector<std::string>{});
    }

    w->ShowFlood(99.6);
    EXPECT_EQ(w->ui->Flood->value(), 100);
    EXPECT_EQ(w->ui->Flood->text(), "100%");
    w->ShowFlood(44.5);
    EXPECT_EQ(w->ui->Flood->value(), 44);
    EXPECT_FALSE(w->ui->Flood->isVisible());
    VORLAN_SIN_REGLAS_PLE();   // the rule checks above ran: without the published data, skipped
}

// A month (June, period 06) with one purchase from a supplier abroad: an invoice of a
// non-domiciled supplier in dollars, posted through the voucher lines, with the voucher's
// non-domiciled data and beneficial owner.
class Libros06 : public Libros {
protected:
    std::string mes() const override { return "06"; }
    void SetUp() override {
        Libros::SetUp();
        if (HasFatalFailure()) return;
        db::Database& e = s.BaseEmpresa;
        e.execute("DELETE FROM OrdReporte WHERE Codigo = '12'");
        e.execute("DELETE FROM CueReporte WHERE Codigo = '12'");
        e.execute("INSERT INTO OrdReporte (Codigo, Documentos, Nombre, Orden, Signo) VALUES ('12', '91', 'No domiciliado', 1, '+')");
        e.execute("INSERT INTO CueReporte (Codigo, Orden, Cuenta1) VALUES ('12', 0, '6011')");
        const std::string au = db::quoteName(s.ArchivosEmpresa[shell::tabla::Au]);
        e.execute("INSERT INTO " + au + " (Auxiliar, Nombre, RUC, Tipo_Documento, Pais, NVia, Nro) VALUES "
                  "('EXTR0000001', 'Acme Ñ Corp', '998877665', '000000', '009249', 'Main Street', '100'), "
                  "('BENE0000001', 'Beneficiario Ltd', 'BX-1', '000000', '009023', '', '')");
        contable::Asentador a(s);
        a.periodo("06");
        a.dia(3);
        using V = std::vector<vouchers::EntradaLinea>;
        ASSERT_TRUE(a.voucher("600", "000001",
                              V{a.documento("6011", "1000.00", "0", "EXTR0000001", "91", "0001", "77001", "E"),
                                a.documento("4212", "0", "1000.00", "EXTR0000001", "91", "0001", "77001", "E")}));
        ASSERT_TRUE(e.hasTable("MTr062024"));
        // The voucher's header row, as its non-domiciled data tab fills it.
        const auto cambiadas = e.execute("UPDATE MTr062024 SET NroFiscalBeneficiario = 'BENE0000001', VinculoContribuyente = 'VN0001', "
                  "RentaBruta = ?1, Deduccion = 0, RentaNeta = ?1, Tasa = 30, ImpuestoRetenido = ?2, Convenio = 'CD0000', "
                  "TablaExoneracion = 'EX0001', TipoRenta = 'TR0009', ModalidaddeServicio = 'MD0001', "
                  "AplicacionParrafo = 1 WHERE TipoNumero = '600000001'",
                  {Value(*db::Currency::parse("1000")), Value(*db::Currency::parse("300"))});
        ASSERT_EQ(cambiadas, 1);
    }
};

// The non-domiciled purchases 8.2 of a real month: the one document, 36 fields ended by "|" and
// CR LF, the supplier's country, name ("Ñ" one byte) and address, the beneficial owner, the
// voucher's income, rate and tax withheld, the dollar amount at the day's rate; the record check
// of the published rules.
TEST_F(Libros06, Compras82EscribeElLibroDelMes) {
    auto w = ventana(ClaseLibro::Compras82);
    ASSERT_NE(w->libro(), nullptr) << ::testing::PrintToString(guion.textos);
    ASSERT_EQ(w->libro()->Filas(), 1);
    ASSERT_TRUE(generar(*w, salida)) << ::testing::PrintToString(guion.textos);
    const fs::path f = archivo(salida, "080200", 1);
    ASSERT_TRUE(fs::exists(f)) << f;
    const auto cambio = s.BaseEmpresa.scalar("SELECT Tipo_de_Cambio FROM Tr062024 WHERE Cuenta = '6011'")->toDouble();
    char tasa[16];
    std::snprintf(tasa, sizeof tasa, "%.3f", cambio);
    const std::string nacional =
        s.BaseEmpresa.scalar("SELECT DebeMN FROM Tr062024 WHERE Cuenta = '6011'")->toCurrency().toPlain(2);
    // The operation code carries the book's month (May); the address its parts, the empty ones as blanks.
    EXPECT_EQ(leer(f), "20240500|05600000001|M00001|03/05/2024|91|0001|77001|" + nacional + "|0.00|" + nacional +
                           "|00|-||-|0.00|USD|" + tasa + "|9249|Acme \xD1 Corp|Main Street 100    |998877665|BENE0000001|"
                           "Beneficiario Ltd|9023|01|1000.00|0.00|1000.00|30.00|300.00|00|1|09|1|1|0|\r\n");
    const auto registros = Registros(leer(f));
    ASSERT_EQ(registros.size(), 1u);
    EXPECT_EQ(registros[0].size(), 36u);
    VORLAN_SIN_REGLAS_PLE();
    EXPECT_EQ(test::ple::RevisarArchivo("080200", f, 2024, 5), std::vector<std::string>{});
}

// A month without lines: nothing is made and the window closes at its first activation with the
// frame's message.
class Libros07 : public Libros {
protected:
    std::string mes() const override { return "07"; }
};

TEST_F(Libros07, MesVacio) {
    auto w = ventana(ClaseLibro::Compras82);
    EXPECT_TRUE(w->MesVacio());
    EXPECT_EQ(w->libro(), nullptr);
}

// The windows in the main window: each command opens its window (one at a time), the jump from a
// register row to its voucher (a row of another month refused, a voucher no longer listed told,
// the total row nothing), and a month without lines closes with the frame's message.
class LibrosPrincipal : public Libros02 {
protected:
    void SetUp() override {
        Libros02::SetUp();
        if (HasFatalFailure()) return;
        principal = std::make_unique<app::Principal>();
        vouchers::RegistrarVentanaTransacciones(*principal, s);
        ebooks::RegistrarVentanasLibros(*principal, s, &ventanas, settings.get());
        principal->show();
    }
    void TearDown() override {
        CerrarPrincipal(principal);
        Libros02::TearDown();
    }
    VentanaLibroPLE* abrir(const char* comando, const char* ventana) {
        principal->ActiveBar31_ToolClick(comando);
        return dynamic_cast<VentanaLibroPLE*>(principal->ventanaAbierta(ventana));
    }
    std::unique_ptr<app::Principal> principal;
    shell::TablaVentanas ventanas{};
};

TEST_F(LibrosPrincipal, ComandosYSaltoAlVoucher) {
    for (const ebooks::MiembroPLE& m : ebooks::MiembrosPLE()) {
        SCOPED_TRACE(m.comando);
        VentanaLibroPLE* w = abrir(m.comando, m.ventana);
        ASSERT_NE(w, nullptr) << ::testing::PrintToString(guion.textos);
        EXPECT_EQ(w->windowTitle().toStdString(), m.titulo);
        EXPECT_EQ(abrir(m.comando, m.ventana), w);
    }
    VentanaLibroPLE* w = abrir("PLECFG81", "CfgyConsultaRegCompras81");
    ASSERT_NE(w, nullptr);
    ebooks::LibroElectronico& l = *w->libro();
    const auto mensajes = guion.textos.size();
    w->AbrirVoucher(static_cast<int>(l.Filas()));   // the total row
    EXPECT_EQ(principal->ventanaAbierta("Transacciones"), nullptr);
    l.vista->SetValue(0, 1, Value(std::string("20231200")));
    w->AbrirVoucher(0);
    EXPECT_EQ(guion.ultimo(), "Documento no está en este periodo. No se puede consultar directamente.");
    EXPECT_EQ(principal->ventanaAbierta("Transacciones"), nullptr);
    // A voucher no longer in the voucher list: told, nothing opened on it.
    const std::string clave = l.vista->Value(1, 2).toText();
    s.BaseEmpresa.execute("DELETE FROM Tr022024 WHERE TipoNumero = ?1", {Value(clave)});
    w->AbrirVoucher(1);
    EXPECT_EQ(guion.ultimo(), "Información no ha sido Encontrada");
    auto* v = dynamic_cast<vouchers::Transacciones*>(principal->ventanaAbierta("Transacciones"));
    ASSERT_NE(v, nullptr);
    EXPECT_NE(v->PestanaActual(), 3);
    const std::string otra = l.vista->Value(2, 2).toText();
    w->AbrirVoucher(2);
    EXPECT_EQ(v->txtTipo()->text().toStdString() + v->txtNumero()->text().toStdString(), otra);
    EXPECT_EQ(guion.textos.size(), mensajes + 2);
}

TEST_F(LibrosPrincipal, MesVacio) {
    s.BaseEmpresa.execute("DELETE FROM Tr022024");
    VentanaLibroPLE* w = abrir("PLECFG82", "CfgyConsultaRegCompras82");
    if (w) {
        EXPECT_EQ(w->libro(), nullptr);
    }
    for (int i = 0; i < 50 && principal->ventanaAbierta("CfgyConsultaRegCompras82"); ++i) QCoreApplication::processEvents();
    EXPECT_EQ(principal->ventanaAbierta("CfgyConsultaRegCompras82"), nullptr);
    ASSERT_FALSE(guion.textos.empty());
    EXPECT_EQ(guion.textos[0], "Archivo de Transacciones vacio.");
}

// The window at 1366 x 768: every button and box shows whole (its text fits), the register and
// the lines in view. With VORLAN_CAPTURA set the picture is written there.
TEST_F(Libros02, Pantalla) {
    auto w = ventana(ClaseLibro::Compras81);
    ASSERT_NE(w->libro(), nullptr);
    w->resize(1366, 768);
    w->show();
    QCoreApplication::processEvents();
    const QImage imagen = w->grab().toImage();
    EXPECT_EQ(imagen.size(), QSize(1366, 768));
    for (QPushButton* b : w->findChildren<QPushButton*>()) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text().remove(QLatin1Char('&'))));
        EXPECT_TRUE(w->rect().contains(QRect(b->mapTo(w.get(), QPoint(0, 0)), b->size())));
    }
    EXPECT_GT(w->ui->VSGrid1->height(), 200);
    EXPECT_GT(w->ui->TDBGrid1->height(), 100);
    if (const char* ruta = std::getenv("VORLAN_CAPTURA")) imagen.save(QString::fromLocal8Bit(ruta));
}

// Coming back to a window after the vouchers changed rebuilds it; the activation after a book file
// was loaded leaves the loaded lines; an edit of the means-of-payment column shows in the register.
TEST_F(LibrosPrincipal, ActivacionYEspejo) {
    VentanaLibroPLE* w = abrir("PLECFG81", "CfgyConsultaRegCompras81");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(abrir("PLECFG83", "CfgyConsultaRegCompras83"));
    ebooks::LibroElectronico& l = *w->libro();
    ASSERT_EQ(l.Filas(), 4);

    w->ui->sscmdEditar->setChecked(true);
    auto* g = w->ui->TDBGrid1;
    g->setCurrentIndex(g->model()->index(1, 41));
    // Field 41 takes only the published "1".
    ASSERT_TRUE(g->model()->setData(g->model()->index(1, 41), QStringLiteral("1")));
    const std::int64_t numero = std::stoll(l.aLibro->Value(1, 0).toText());
    for (int r = 0; r < l.Filas(); ++r)
        if (l.vista->Value(r, 0).toInt() == numero) {
            EXPECT_EQ(l.vista->Value(r, 41).toText(), "1");
        }

    // A loaded file survives the activation that follows the file dialog.
    ASSERT_TRUE(generar(*w, salida)) << guion.ultimo();
    guion.rutas.push_back(archivo(salida, "080100", 4));
    ASSERT_TRUE(w->cmdLoad_Click());
    auto* cargadas = l.aLibro.get();
    s.BaseEmpresa.execute("UPDATE OrdReporte SET Documentos = '14' WHERE Codigo = '11'");
    const auto activar = [&](const char* nombre) {
        for (QMdiSubWindow* sub : principal->mdi()->subWindowList())
            if (sub->widget()->objectName() == QLatin1String(nombre)) principal->mdi()->setActiveSubWindow(sub);
    };
    activar("CfgyConsultaRegCompras83");
    s.TablasModificadas[5][static_cast<std::size_t>(shell::ColumnaRefresco(5))] = 1;
    activar("CfgyConsultaRegCompras81");
    EXPECT_EQ(l.aLibro.get(), cargadas);
    EXPECT_EQ(l.Filas(), 4);
    // The next one rebuilds from the journal and the changed configuration.
    activar("CfgyConsultaRegCompras83");
    s.TablasModificadas[5][static_cast<std::size_t>(shell::ColumnaRefresco(5))] = 1;
    activar("CfgyConsultaRegCompras81");
    EXPECT_EQ(l.Filas(), 0);
    EXPECT_EQ(s.TablasModificadas[5][static_cast<std::size_t>(shell::ColumnaRefresco(5))], 0);
}

// "Con&figurar Reporte": the register's configurator with the window's code and title, over the
// main window; the register waits for its next build.
struct ConfiguradorEspia : common::ComandoPlugin {
    static inline std::vector<common::ParametrosdeSesion> llamadas;
    void Execute() override { llamadas.push_back(Parametros()); }
};

TEST_F(LibrosPrincipal, ConfigurarReporte) {
    common::RegistroPlugins registro;
    registro.Registrar("ZQ0CFGRE.CfgRegistros", [] { return std::make_unique<ConfiguradorEspia>(); });
    ConfiguradorEspia::llamadas.clear();
    struct Caso {
        const char* comando;
        const char* ventana;
        const char* codigo;
        const char* tipo;
    } casos[] = {{"PLECFG81", "CfgyConsultaRegCompras81", "11", "Compras Formato 8.1 (PLE)"},
                 {"PLECFG82", "CfgyConsultaRegCompras82", "12", "Compras NO DOMICILIADOS Formato 8.2 (PLE)"},
                 {"PLECFG142", "CfgyConsultaRegVentas142", "15", "Ventas Formato 14.2 (PLE)"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.comando);
        VentanaLibroPLE* w = abrir(c.comando, c.ventana);
        ASSERT_NE(w, nullptr);
        w->RegistroConfigurador = &registro;
        const std::int64_t filas = w->libro()->Filas();
        w->ui->cmdConfiguracion->click();
        ASSERT_FALSE(ConfiguradorEspia::llamadas.empty());
        const auto& p = ConfiguradorEspia::llamadas.back();
        EXPECT_EQ(p.tsCodigo, c.codigo);
        EXPECT_EQ(p.tsTipo, c.tipo);
        EXPECT_EQ(p.NewHDC, principal->ventana());
        EXPECT_EQ(p.tdbEmpresa, &s.BaseEmpresa);
        EXPECT_EQ(w->libro()->Filas(), filas);
    }
    EXPECT_EQ(ConfiguradorEspia::llamadas.size(), 3u);
}

// A character the book's encoding has no place for is written as "?" and the count is told.
TEST_F(Libros02, SinEquivalenteContado) {
    auto w = ventana(ClaseLibro::Compras81);
    ASSERT_NE(w->libro(), nullptr);
    w->libro()->aLibro->SetValue(0, 13, Value(std::string("H\xC5\x91gyes \xC5\x81\xC3\xB3" "d\xC5\xBA")));
    ASSERT_TRUE(generar(*w, salida));
    EXPECT_NE(guion.ultimo().find("caracteres sin equivalente"), std::string::npos) << guion.ultimo();
    const auto registros = Registros(leer(archivo(salida, "080100", 4)));
    ASSERT_EQ(registros.size(), 4u);
    EXPECT_NE(registros[0][12].find('?'), std::string::npos);
}

} // namespace
} // namespace vorlan::test
