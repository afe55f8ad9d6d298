// The "&PLE" tab of the statement designs: the statement's book lines, the file names of the
// statement books, the file written and loaded back, the corrections only, a line with too many
// fields refused and a cancelled choice.
#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QPushButton>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <fstream>

#include "EstadosFinancieros.h"
#include "LibroEstadoPLE.h"
#include "Plugins.h"
#include "ebooks/DirectorioPLE.h"
#include "empresa_contable.h"
#include "grid/TDBGrid.h"
#include "ple_reglas.h"

namespace vorlan::plugins {
void registrarZQ0GEESF(common::RegistroPlugins& registro);
}

namespace vorlan::test {
namespace {

namespace fs = std::filesystem;
using db::Value;
using statements::EstadosFinancieros;

std::string leer(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

std::vector<std::vector<std::string>> Registros(const std::string& bytes) {
    std::vector<std::vector<std::string>> r;
    std::size_t inicio = 0;
    while (inicio < bytes.size()) {
        const std::size_t fin = bytes.find("\r\n", inicio);
        if (fin == std::string::npos) break;
        const std::string linea = bytes.substr(inicio, fin - inicio);
        std::vector<std::string> campos;
        std::size_t a = 0;
        for (std::size_t b; (b = linea.find('|', a)) != std::string::npos; a = b + 1) campos.push_back(linea.substr(a, b - a));
        r.push_back(campos);
        inicio = fin + 2;
    }
    return r;
}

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

class PestanaPLE : public EmpresaContable {
protected:
    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        if (!common::RegistroPlugins::Instancia().Registrado("ZQ0GEESF.GenerarEstadosFinancieros"))
            plugins::registrarZQ0GEESF(common::RegistroPlugins::Instancia());
        s.DerechosUsuario[17].fill(1);
        s.RucEmpresa = "RUC: 20123456786";
        settings = std::make_unique<QSettings>((tmp / "config.ini").string().c_str(), QSettings::IniFormat);
        sv.sesion = &s;
        sv.settings = settings.get();
        sv.marcarTablaModificada = [](int) {};
        salida = tmp / "ple";
        fs::create_directories(salida);
        db::Database& e = s.BaseEmpresa;
        e.execute("DELETE FROM xCtbMEstFin WHERE Prefijo IN ('BG', 'CP')");
        // Three lines with an item and a title without one; two equity lines.
        for (const auto& [codigo, rubro, formula] :
             {std::tuple{"000001", "", "0"}, {"000002", "1D0101", "[101]"}, {"000003", "1D0102", "1500.25"},
              {"000004", "1D0103", "0"}})
            e.execute("INSERT INTO xCtbMEstFin (Prefijo, Codigo, Nombre, Rubro, Formula) VALUES ('BG', ?1, 'Linea', ?2, ?3)",
                      {Value(codigo), Value(rubro), Value(formula)});
        for (const auto& [codigo, rubro] : {std::pair{"000010", "D01"}, {"000020", "D02"}})
            e.execute("INSERT INTO xCtbMEstFin (Prefijo, Codigo, Nombre, Rubro, Formula, Formula1) "
                      "VALUES ('CP', ?1, 'Linea', ?2, '100', '5')",
                      {Value(codigo), Value(rubro)});
    }
    void TearDown() override {
        ui::modalDialogs() = {};
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void elegir(EstadosFinancieros& w, const char* codigo) {
        const int i = w.cmbGrupos->findData(QString::fromLatin1(codigo));
        ASSERT_GE(i, 0) << codigo;
        w.ElegirEstado(i);
        w.VSIndexTab->setCurrentIndex(EstadosFinancieros::kPestanaPLE);
    }
    bool generar(EstadosFinancieros& w, const fs::path& carpeta, bool solo9 = false) {
        guion.rutas.push_back(carpeta);
        ui::modalDialogs() = [solo9](QDialog& d) {
            auto& dir = static_cast<ebooks::DirectorioPLE&>(d);
            dir.cmdExaminar_Click();
            dir.chk9->setChecked(solo9);
            dir.cmdStandard_Click(0);
        };
        const bool r = w.cmdStandard1_Click();
        ui::modalDialogs() = {};
        return r;
    }

    Guion guion;
    masters::ServiciosMaestros sv;
    std::unique_ptr<QSettings> settings;
    fs::path salida;
};

// The names of the statement books, a table: the period's date in the name, the book by the
// statement, indicator "0" when empty.
TEST_F(PestanaPLE, NombresDeLosLibros) {
    EstadosFinancieros w(sv);
    elegir(w, "BG");
    ASSERT_NE(w.libroPLE(), nullptr);
    EXPECT_EQ(w.libroPLE()->sLibro(), "0301");
    struct Caso {
        const char* ano;
        const char* periodo;
        std::int64_t lineas;
        const char* nombre;
    } casos[] = {
        {"2012", "13", 3, "LE2012345678620121231030100011111.TXT"},
        {"2012", "01", 3, "LE2012345678620120101030100071111.TXT"},
        {"2012", "14", 3, "LE2012345678620121231030100011111.TXT"},
        {"2024", "03", 0, "LE2012345678620240229030100071011.TXT"},
    };
    for (const Caso& c : casos) {
        s.AnoProceso = c.ano;
        s.MesProceso = c.periodo;
        EXPECT_EQ(w.libroPLE()->NombreArchivo(c.lineas), c.nombre) << c.periodo;
    }
}

// The balance sheet: its lines with an item only, five fields a record that pass the record check
// of the published rules; the file written, loaded back and written again gives the same bytes;
// the corrections only; a cancelled load changes nothing; a line with more fields than the book
// is refused and the lines stay.
TEST_F(PestanaPLE, BalanceGeneral) {
    EstadosFinancieros w(sv);
    elegir(w, "BG");
    ASSERT_NE(w.libroPLE(), nullptr);
    EXPECT_EQ(w.VSIndexTab->tabText(EstadosFinancieros::kPestanaPLE), "&PLE");
    EXPECT_EQ(w.ple.TDBGrid4->objectName(), "TDBGrid4");
    EXPECT_EQ(w.findChildren<QWidget*>(QStringLiteral("TDBGrid4")).size(), 1);
    const auto& a = *w.libroPLE()->aLibro;
    ASSERT_EQ(a.Count(1), 3) << ::testing::PrintToString(guion.textos);
    EXPECT_EQ(a.Count(2), 6);
    EXPECT_EQ(w.ple.TDBGrid4->ColumnCount(), 6);
    EXPECT_TRUE(w.ple.cmdExcel->isEnabled());
    EXPECT_EQ(w.ple.lblArchivoPLE->text(), QStringLiteral("Archivo ") + w.cmbGrupos->currentText() + " para PLE");

    ASSERT_TRUE(generar(w, salida)) << ::testing::PrintToString(guion.textos);
    const fs::path f = salida / "LE2012345678620240430030100071111.TXT";
    ASSERT_TRUE(fs::exists(f));
    EXPECT_EQ(guion.ultimo(), "Proceso Completo. Archivo generado en la carpeta:\n" + salida.string() + "\nCon 3 Registros.");
    const std::string bytes = leer(f);
    const auto registros = Registros(bytes);
    ASSERT_EQ(registros.size(), 3u);
    for (const auto& r : registros) EXPECT_EQ(r.size(), 5u);
    EXPECT_EQ(registros[1][2], "1D0102");
    EXPECT_EQ(registros[1][3], "1500.25");
    if (test::ple::HayReglas()) {
        EXPECT_EQ(test::ple::RevisarArchivo("030100", f, 2024, 4), std::vector<std::string>{});
    }

    // A cancelled choice: nothing loaded, nothing said.
    const auto mensajes = guion.textos.size();
    guion.rutas.push_back(std::nullopt);
    EXPECT_FALSE(w.cmdLoad_Click());
    EXPECT_EQ(guion.textos.size(), mensajes);
    EXPECT_EQ(w.libroPLE()->aLibro->Count(1), 3);
    // The filter offers the names the tab writes.
    EXPECT_NE(guion.elecciones.back().filter.find("LE201234567862024043003010"), std::string::npos);

    guion.rutas.push_back(f);
    ASSERT_TRUE(w.cmdLoad_Click());
    EXPECT_EQ(guion.ultimo(), "Proceso Completo. Carga de Archivo con 3 Registros.");
    const fs::path otra = tmp / "otra";
    fs::create_directories(otra);
    ASSERT_TRUE(generar(w, otra));
    EXPECT_EQ(leer(otra / f.filename()), bytes);

    // A correction of the month before: its own period and state "9".
    w.libroPLE()->aLibro->SetValue(2, 1, Value(std::string("20240331")));
    w.libroPLE()->aLibro->SetValue(2, 5, Value(std::string("9")));
    ASSERT_TRUE(generar(w, otra, true));
    const auto nueve = Registros(leer(otra / f.filename()));
    ASSERT_EQ(nueve.size(), 1u);
    EXPECT_EQ(nueve[0][0], "20240331");
    EXPECT_EQ(nueve[0][2], "1D0103");
    if (test::ple::HayReglas()) {
        EXPECT_EQ(test::ple::RevisarArchivo("030100", otra / f.filename(), 2024, 4), std::vector<std::string>{});
    }

    const fs::path largo = tmp / "largo.txt";
    {
        std::ofstream o(largo, std::ios::binary);
        o << "20240430|01|1D0101|1.00|1|\r\n20240430|01|1D0102|2.00|1|extra|\r\n";
    }
    auto* antes = w.libroPLE()->aLibro.get();
    guion.rutas.push_back(largo);
    EXPECT_FALSE(w.cmdLoad_Click());
    EXPECT_NE(guion.ultimo().find("2"), std::string::npos) << guion.ultimo();
    EXPECT_EQ(w.libroPLE()->aLibro.get(), antes);
    VORLAN_SIN_REGLAS_PLE();   // the rule checks above ran: without the published data, skipped
}

// The changes in equity: 16 fields a record that pass the record check of the published rules,
// the layout of sixteen columns.
TEST_F(PestanaPLE, CambiosEnElPatrimonio) {
    EstadosFinancieros w(sv);
    elegir(w, "CP");
    ASSERT_NE(w.libroPLE(), nullptr);
    EXPECT_EQ(w.libroPLE()->sLibro(), "0319");
    ASSERT_EQ(w.libroPLE()->aLibro->Count(1), 2) << ::testing::PrintToString(guion.textos);
    EXPECT_EQ(w.libroPLE()->aLibro->Count(2), 17);
    EXPECT_EQ(w.ple.TDBGrid4->ColumnCount(), 17);
    ASSERT_TRUE(generar(w, salida)) << ::testing::PrintToString(guion.textos);
    const fs::path f = salida / "LE2012345678620240430031900071111.TXT";
    const auto registros = Registros(leer(f));
    ASSERT_EQ(registros.size(), 2u);
    for (const auto& r : registros) EXPECT_EQ(r.size(), 16u);
    if (test::ple::HayReglas()) {
        EXPECT_EQ(test::ple::RevisarArchivo("031900", f, 2024, 4), std::vector<std::string>{});
    }
    // The go-to-cell boxes: line 2, field 4.
    w.ple.txtColumna->setValue(4);
    w.ple.txtFila->setValue(2);
    EXPECT_EQ(w.ple.TDBGrid4->currentIndex().row(), 1);
    EXPECT_EQ(w.ple.TDBGrid4->currentIndex().column(), 4);
    VORLAN_SIN_REGLAS_PLE();   // the rule checks above ran: without the published data, skipped
}

// A statement without a book of its own, chosen after the balance sheet: it has no book (not the
// balance sheet's), and writing or loading it is refused with the message, nothing asked or written.
TEST_F(PestanaPLE, EstadoSinLibroPropio) {
    s.BaseEmpresa.execute("INSERT INTO xCtbEstFin (Codigo, Nombre) VALUES ('XA', 'Anexo propio')");
    s.BaseEmpresa.execute("INSERT INTO xCtbMEstFin (Prefijo, Codigo, Nombre, Rubro, Formula) "
                          "VALUES ('XA', '000001', 'Linea', '1D0101', '10')");
    EstadosFinancieros w(sv);
    elegir(w, "BG");
    ASSERT_NE(w.libroPLE(), nullptr);
    ASSERT_EQ(w.libroPLE()->sLibro(), "0301");
    elegir(w, "XA");
    EXPECT_EQ(w.libroPLE()->sLibro(), "");
    EXPECT_EQ(w.libroPLE()->CodigoLibro(), "");
    guion.textos.clear();
    EXPECT_FALSE(generar(w, salida));
    EXPECT_EQ(guion.textos, std::vector<std::string>{"El estado financiero no tiene libro electrónico."});
    EXPECT_TRUE(guion.elecciones.empty());   // no folder asked
    EXPECT_TRUE(fs::is_empty(salida));
    guion.textos.clear();
    EXPECT_FALSE(w.cmdLoad_Click());
    EXPECT_EQ(guion.textos, std::vector<std::string>{"El estado financiero no tiene libro electrónico."});
    EXPECT_TRUE(guion.elecciones.empty());
    EXPECT_THROW(w.libroPLE()->Generar(salida, 0), std::runtime_error);
    EXPECT_TRUE(fs::is_empty(salida));
}

// A statement of more lines than five digits count: the go-to-line box reaches its last line.
TEST_F(PestanaPLE, IrAUnaFilaDeSeisCifras) {
    constexpr int kLineas = 100002;
    s.BaseEmpresa.execute("DELETE FROM xCtbMEstFin WHERE Prefijo = 'BG'");
    s.BaseEmpresa.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
                          "INSERT INTO xCtbMEstFin (Prefijo, Codigo, Nombre, Rubro, Formula) "
                          "SELECT 'BG', printf('%06d', i), 'Linea', '1D0101', '1' FROM n",
                          {Value(kLineas)});
    EstadosFinancieros w(sv);
    elegir(w, "BG");
    ASSERT_NE(w.libroPLE(), nullptr);
    ASSERT_EQ(w.libroPLE()->aLibro->Count(1), kLineas) << ::testing::PrintToString(guion.textos);
    EXPECT_EQ(w.ple.txtFila->maximum(), kLineas);
    w.ple.txtColumna->setValue(3);
    w.ple.txtFila->setValue(kLineas);
    EXPECT_EQ(w.ple.txtFila->value(), kLineas);
    EXPECT_EQ(w.ple.TDBGrid4->currentIndex().row(), kLineas - 1);
    EXPECT_EQ(w.ple.TDBGrid4->currentIndex().column(), 3);
}

// The tab at 1366 x 768: its buttons show whole. With VORLAN_CAPTURA set the picture is written there.
TEST_F(PestanaPLE, Pantalla) {
    EstadosFinancieros w(sv);
    elegir(w, "BG");
    w.resize(1366, 768);
    w.show();
    QCoreApplication::processEvents();
    const QImage imagen = w.grab().toImage();
    for (QPushButton* b : w.VSIndexTab->widget(EstadosFinancieros::kPestanaPLE)->findChildren<QPushButton*>()) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text().remove(QLatin1Char('&'))));
    }
    EXPECT_TRUE(w.ple.cmdStandard1->isVisible());
    EXPECT_GT(w.ple.TDBGrid4->height(), 300);
    if (const char* ruta = std::getenv("VORLAN_CAPTURA")) imagen.save(QString::fromLocal8Bit(ruta));
}

} // namespace
} // namespace vorlan::test
