// The window "Importar datos": its opening from the command table, the file chosen and checked
// with its lines in error in the error list, a good file imported, and the taxpayer file opened
// through the session's opener and only read.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <filesystem>
#include <fstream>

#include "Plugins.h"
#include "ZQ0CONVE/Convertidor.h"
#include "ZQ0CONVE/frmConvertidor.h"
#include "empresa_contable.h"
#include "files/escritura.h"
#include "frmErrores.h"
#include "host/Despachador.h"
#include "shell/session/ParametrosSesion.h"
#include "shell/startup/ComandosPlugin.h"
#include "ui_frmConvertidor.h"

namespace vorlan::test {
namespace {

namespace fs = std::filesystem;
using plugins::frmConvertidor;

// Binary mode keeps the CR LF pairs of `compra` as they are on any platform. The stream closes on
// return, so the file is complete before a window reads it.
void escribir(const fs::path& p, const std::string& datos) {
    std::ofstream f(p, std::ios::binary);
    f << datos;
}

// A purchase of 100.00 on 6591 against the supplier's 4212, as voucher 006-`numero`.
std::string compra(const std::string& numero, const std::string& moneda = "N") {
    // Empty fields hold their column's place: the first line has 100.00 in the debit column and
    // nothing in the credit one, the second the reverse. `moneda` goes on both lines, so one bad
    // value gives two lines in error.
    return "006\t" + numero + "\t6591\t\t01\tF001\t123\t15/04/24\t100.00\t\t" + moneda + "\tCompra\r\n" + "006\t" + numero +
           "\t4212\t" + contable::kProveedor + "\t01\tF001\t123\t15/04/24\t\t100.00\t" + moneda + "\tCompra\r\n";
}

class VentanaConvertidor : public EmpresaContable {
protected:
    void SetUp() override {
        EmpresaContable::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only; without this check
        // the next line would use a company that was not set up.
        if (HasFatalFailure()) return;
        s.BaseEmpresa.execute("UPDATE Pl2024 SET Auxiliar = 1 WHERE Cuenta = '4212'");
        // The registry is one instance for the whole process and outlives each test, so the class
        // is registered just the first time.
        if (!common::RegistroPlugins::Instancia().Registrado(plugins::kClaseConvertidor))
            plugins::registrarZQ0CONVE(common::RegistroPlugins::Instancia());
    }
    // Returned by value: a test can change its own parameters, as the taxpayer test does, without
    // touching another's.
    common::ParametrosdeSesion parametros() {
        auto p = shell::ParametrosSesion(s, nullptr);
        p.setDataFolder(tmp.path());
        return p;
    }
    // The default condition is true for each row, so a call with no argument counts the whole
    // month. The text goes into the statement as it is.
    long long lineas(const std::string& donde = "1 = 1") {
        return s.BaseEmpresa.scalar("SELECT COUNT(*) FROM Tr052024 WHERE " + donde)->toInt();
    }
};

TEST_F(VentanaConvertidor, TheKeyOpensTheWindow) {
    const app::Comando* k = app::BuscarComando("ImportarDatosExcel");
    ASSERT_TRUE(k);
    bool abierta = false;
    // The hook is shared by the whole process and the handler captures locals by reference, so the
    // previous one is kept here and put back before the test ends.
    const auto antes = ui::modalDialogs();
    ui::modalDialogs() = [&](QDialog& d) {
        auto* f = qobject_cast<frmConvertidor*>(&d);
        // This ASSERT leaves only the handler, not the test; `abierta` then stays false and the
        // check at the end fails too.
        ASSERT_TRUE(f);
        abierta = true;
        EXPECT_EQ(f->windowTitle(), "Importar datos");
        EXPECT_EQ(f->ui->vsTop->text(),
                  "Archivo texto con el formato debajo  indicado.\nLas columnas deben ir separadas por un [Tab]");
        auto* c = f->findChild<QLabel*>("Label3_11");
        ASSERT_TRUE(c);
        EXPECT_EQ(c->text(), "Cuenta ( 7 Dígitos)");
        EXPECT_FALSE(f->ui->cmdStandard_0->isEnabled());
        EXPECT_FALSE(f->HayContribuyentes());
        f->ui->cmdStandard_1->click();
    };
    EXPECT_EQ(shell::EjecutarComandoPlugin(s, *k, nullptr, {}, common::RegistroPlugins::Instancia()),
              common::ResultadoPlugin::Ejecutado);
    ui::modalDialogs() = antes;
    EXPECT_TRUE(abierta);
}

TEST_F(VentanaConvertidor, LinesInErrorGoToTheErrorListAndNothingIsWritten) {
    const fs::path archivo = tmp.path() / "asientos.txt";
    escribir(archivo, compra("000010") + compra("000011", "n"));
    frmConvertidor v(parametros());
    msgs.choice(std::nullopt);   // a cancelled dialog changes nothing
    v.cmdExaminar_Click();
    EXPECT_FALSE(v.ui->cmdStandard_0->isEnabled());
    msgs.choice(archivo);
    v.cmdExaminar_Click();
    EXPECT_EQ(v.ui->txtDirectorio->text().toStdString(), archivo.string());
    ASSERT_TRUE(v.ui->cmdStandard_0->isEnabled());
    const auto antes = lineas();
    std::vector<std::string> listadas;
    const auto previo = ui::modalDialogs();
    ui::modalDialogs() = [&](QDialog& d) {
        auto* e = qobject_cast<frmErrores*>(&d);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->windowTitle(), "Listado de Errores");
        // The texts are copied out here because the list belongs to the dialog, while the
        // comparison is made after the run.
        for (int i = 0; i < e->List1()->count(); ++i) listadas.push_back(e->List1()->item(i)->text().toStdString());
    };
    v.ui->cmdStandard_0->click();
    ui::modalDialogs() = previo;
    EXPECT_EQ(listadas, (std::vector<std::string>{" 3 Mal Moneda: n", " 4 Mal Moneda: n"}));
    EXPECT_EQ(lineas(), antes);
    EXPECT_EQ(v.result(), QDialog::Accepted);   // the window closes after its run
}

TEST_F(VentanaConvertidor, AGoodFileIsImportedWithTheSessionUser) {
    const fs::path archivo = tmp.path() / "asientos.txt";
    escribir(archivo, compra("000010"));
    frmConvertidor v(parametros());
    msgs.choice(archivo);
    v.cmdExaminar_Click();
    v.ui->cmdStandard_0->click();
    ASSERT_TRUE(v.Resultado().completo) << v.Resultado().error;
    ASSERT_FALSE(msgs.texts().empty());
    // `rfind(x, 0) == 0` means "starts with x". The 2 counts lines, not vouchers: one purchase has
    // two.
    EXPECT_EQ(msgs.texts().back().rfind(" 2 Registros Importados", 0), 0u) << msgs.texts().back();
    EXPECT_EQ(v.ui->Flood->value(), 100);
    EXPECT_EQ(v.ui->Flood->format(), " 100%");
    EXPECT_EQ(lineas("Tipo = '006' AND Numero = '000010' AND Chain = 0 AND Usuario = 'ANA'"), 2);
}

TEST_F(VentanaConvertidor, TheTaxpayerFileIsOpenedThroughTheSessionAndOnlyRead) {
    const fs::path carpeta = tmp.path() / "programa" / "Database Files";
    fs::create_directories(carpeta);
    {
        // The enclosing block ends the connection before the bytes are first read, so the later
        // comparison starts from a finished file.
        auto t = db::Database::create(carpeta / "Contribuyentes.db");
        t.execute("CREATE TABLE ruc0 (Ruc TEXT, Nombre TEXT)");
        t.execute("CREATE INDEX Ruc11 ON ruc0 (Ruc)");
        t.execute("INSERT INTO ruc0 VALUES ('20666666667', 'Contribuyente Uno S.A.')");
    }
    const auto bytes = [&] { return files::LeerArchivo(carpeta / "Contribuyentes.db"); };
    const std::string antes = bytes();
    auto p = parametros();
    p.LocalizacionExe = tmp.path() / "programa";
    int aperturas = 0;
    // This opener stands in for the session's and counts its calls; the count is checked right
    // after the constructor, so the file must be opened there and once.
    p.AbrirBaseDatos = [&](const fs::path& f) {
        ++aperturas;
        return db::Database::open(f);
    };
    const fs::path archivo = tmp.path() / "asientos.txt";
    std::string texto = compra("000010");
    // The supplier's code is replaced by the one inserted in `ruc0`, 11 characters for 11, which
    // leaves the columns as they were. Were the code not found, `replace` would throw.
    texto.replace(texto.find(contable::kProveedor), 11, "20666666667");
    escribir(archivo, texto);
    {
        // The window lives in a block of its own, so it is destroyed before the taxpayer file is
        // compared byte by byte.
        frmConvertidor v(p);
        EXPECT_EQ(aperturas, 1);
        EXPECT_TRUE(v.HayContribuyentes());
        EXPECT_TRUE(msgs.texts().empty());
        msgs.choice(archivo);
        v.cmdExaminar_Click();
        v.ui->cmdStandard_0->click();
        ASSERT_TRUE(v.Resultado().completo) << v.Resultado().error;
        EXPECT_EQ(v.Resultado().auxiliares, 1);
    }
    EXPECT_EQ(s.BaseEmpresa.scalar("SELECT Nombre FROM Au2024 WHERE Auxiliar = '20666666667'")->toText(),
              "Contribuyente Uno S.A.");
    EXPECT_EQ(bytes(), antes);
}

} // namespace
} // namespace vorlan::test
