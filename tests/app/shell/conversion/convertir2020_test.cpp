// The window Convertir2020 (offscreen).
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "conversion/Convertir2020.h"
#include "fixtures.h"
#include "testutil.h"
#include "ui/messages.h"

namespace {

namespace fs = std::filesystem;
using vorlan::db::Value;

// QApplication keeps references to argc and argv for as long as it lives, so both are static like
// the application itself. Later calls return the same instance, since Qt allows one application
// object per process.
QApplication& aplicacion() {
    static int argc = 1;
    static char nombre[] = "convertir2020_test";
    static char* argv[] = {nombre, nullptr};
    static QApplication app(argc, argv);
    return app;
}

TEST(Convertir2020, ChoicesAcceptAndConversion) {
    aplicacion();
    vorlan::test::TempDir dir;
    vorlan::shell::Sesion s;
    // The returned handle is closed at once; what the test keeps is the database file and the
    // paths set in the session.
    vorlan::test::crearSistema(s, dir.path()).close();
    std::vector<std::pair<int, int>> estados;
    s.enlaces.MostrarEstado = [&](int panel, int modo) { estados.emplace_back(panel, modo); };
    vorlan::test::ArchivosFijos archivos;
    const fs::path fuente = dir / "origen" / "M2030000000321.mdb";
    archivos.agregar(fuente, {{"xCtbEmp", {"Codigo", "Nombre"}, {{Value("20300000003"), Value("Tercera")}}}});
    const fs::path destino = dir / "destino";
    fs::create_directories(destino);

    vorlan::ui::ScriptedMessages m;
    // The opener holds a pointer to archivos, so archivos is declared before the window and
    // outlives it.
    vorlan::shell::conversion::Convertir2020 w(s, nullptr, archivos.abridor());
    EXPECT_EQ(w.windowTitle().toStdString(), "Utilitario para convertir bases de datos  ");
    auto* txtOrigen = w.findChild<QLineEdit*>("txtOrigen");
    auto* txtDestino = w.findChild<QLineEdit*>("txtDestino");
    ASSERT_TRUE(txtOrigen && txtDestino);
    for (const char* n : {"cmdExaminar", "cmdDestino", "cmdStandard_0", "cmdStandard_1"})
        EXPECT_NE(w.findChild<QPushButton*>(n), nullptr) << n;
    EXPECT_NE(w.findChild<QProgressBar*>("Flood"), nullptr);

    // A cancelled folder choice gives the default destination; choosing the source afterwards
    // puts the default destination back.
    m.choice(std::nullopt);
    w.cmdDestino_Click();
    EXPECT_EQ(txtDestino->text().toStdString(), w.carpetaDestinoPredeterminada().string());
    m.choice(destino);
    w.cmdDestino_Click();
    EXPECT_EQ(txtDestino->text().toStdString(), destino.string());
    // Each scripted choice has to be queued before the click that consumes it.
    m.choice(fuente);
    w.cmdExaminar_Click();
    EXPECT_EQ(txtOrigen->text().toStdString(), fuente.string());
    EXPECT_EQ(txtDestino->text().toStdString(), w.carpetaDestinoPredeterminada().string());

    // Accepting with an empty field converts nothing and says what is missing.
    txtDestino->setText("  ");
    w.cmdStandard_Click(0);
    EXPECT_EQ(m.texts(), std::vector<std::string>{"Indique la base de datos de origen y la carpeta de destino."});
    EXPECT_TRUE(estados.empty());

    txtDestino->setText(QString::fromStdString(destino.string()));
    w.cmdStandard_Click(0);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // The converted file keeps the digits and changes the rest: M2030000000321.mdb becomes
    // D2030000000321.db.
    EXPECT_TRUE(fs::exists(destino / "D2030000000321.db"));
    // Panel 1 goes to mode 2 and back to mode 1, once. Since the list was still empty after the
    // refused accept, both entries belong to this conversion.
    EXPECT_EQ(estados, (std::vector<std::pair<int, int>>{{1, 2}, {1, 1}}));
    ASSERT_FALSE(m.boxes().empty());
    // Just the last box is checked, because the earlier refusal also went through the same message
    // object.
    EXPECT_EQ(m.boxes().back().title, "Informe");
}

} // namespace
