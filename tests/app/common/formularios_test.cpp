// Window placement, cell formats, list look-ups and the status-bar progress.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QTableView>
#include <stdexcept>

#include "app/mainwindow/qapp.h"
#include "common/Formularios.h"
#include "common/Progreso.h"
#include "db/database.h"
#include "session/Sesion.h"

using namespace vorlan;

// The expected numbers fit a split of the spare room. Across, 15360 - 9000 = 6360: an eighth of
// it, 795, is the left edge and a quarter, 1590, is added to the width. Down, 11520 - 6000 = 5520:
// a tenth, 552, is the top and a fifth, 1104, is added to the height.
TEST(Formularios, GeometriaDeVista) {
    const auto g = app::GeometriaVista(15360, 11520, 9000, 6000);
    EXPECT_EQ(g.left, 795);
    EXPECT_EQ(g.top, 552);
    EXPECT_EQ(g.width, 10590);
    EXPECT_EQ(g.height, 7104);
}

// The caption alone chooses the format. An empty text and no text differ: "" shows a blank cell,
// while nullopt means no format applies and the value stays as it is.
TEST(Formularios, FormatoColumnasPorCaption) {
    // The first level text cuts "1041101" into 2, 1, 1, 1 and 2 digits, which gives 10.4.1.1.01.
    // The codes use four pairs, so "01020304" becomes 01.02.03.04.
    const auto niveles = shell::NivelesEmpresa::Desde("21112", "2222", "2222");
    struct Caso { const char* caption; db::Value valor; std::optional<std::string> texto; };
    // Raw currency counts ten-thousandths: 12345678900 is 1,234,567.89 and -5000 is -0.50.
    const Caso casos[] = {
        {"Fecha", db::Value(*db::Date::parse("2024-03-05")), "05/03/2024"},
        {"Vencimiento", db::Value("2024-12-31"), "31/12/2024"},
        {"Fecha", db::Value(db::Date::empty()), ""},          // the empty date shows blank
        {"Vencimiento", db::Value("01/01/1980"), ""},
        {"Fecha Documento", db::Value(*db::Date::parse("2024-04-22")), "22/04/2024"},
        {"Fecha", db::Value::null(), ""},
        {"Fecha", db::Value("pendiente"), std::nullopt},       // not a date: shown as it is
        {"Setiembre", db::Value(db::Currency::fromRaw(12345678900)), "1,234,567.89"},
        {"Debe", db::Value(db::Currency::fromRaw(-5000)), "-0.50"},
        {"Cuenta", db::Value("1041101"), "10.4.1.1.01"},
        {"Código", db::Value("01020304"), "01.02.03.04"},
        {"setiembre", db::Value(db::Currency::fromUnits(1)), std::nullopt},   // letter case counts
        {"Detalle", db::Value("x"), std::nullopt},
    };
    for (const auto& c : casos) EXPECT_EQ(app::FormatoColumnas(c.caption, c.valor, niveles), c.texto) << c.caption;
}

TEST(Formularios, BuscarItemDataYAutocompletar) {
    // Qt widgets need the application object, so qapp() comes before the first combo.
    qapp();
    QComboBox lista;
    EXPECT_EQ(app::BuscarItemData(&lista, "3"), -1);
    for (int d : {1, 3, 3, 7}) lista.addItem(QString::number(d), d);
    struct Caso { const char* valor; int indice; };
    // The repeated 3 answers with its first index, 1. A value with decimals can still match: "3.4"
    // finds 3, but "2.5" and "6.5" do not reach 3 and 7.
    for (const Caso& c : {Caso{"3", 1}, Caso{"1", 0}, Caso{"7", 3}, Caso{"5", -1}, Caso{"0", -1}, Caso{"9", -1},
                          Caso{"2.5", -1}, Caso{"6.5", -1}, Caso{"3.4", 1}})
        EXPECT_EQ(app::BuscarItemData(&lista, c.valor), c.indice) << c.valor;

    QComboBox monedas;
    monedas.setEditable(true);
    monedas.addItem("Nacional", 1);
    monedas.addItem("Nuevo", 2);
    monedas.addItem("Extranjera", 3);
    QLineEdit destino;
    monedas.setEditText("n");
    // "n" matches the first item that starts with it, whatever its letter case. The completed part
    // stays selected, so the next key typed replaces it. With a last argument of 1 the target gets
    // the item's data, 1, padded to three digits.
    app::AutocompletarCombo(&monedas, 'n', &destino, 3, 1);
    EXPECT_EQ(monedas.currentIndex(), 0);
    EXPECT_EQ(monedas.lineEdit()->selectedText(), "acional");
    EXPECT_EQ(destino.text(), "001");
    monedas.setEditText("EX");
    app::AutocompletarCombo(&monedas, 'X', &destino, 3, 2);
    // With 2 as the last argument the target gets a letter, not the padded data "003".
    EXPECT_EQ(destino.text(), "E");
    monedas.setEditText("Q");
    app::AutocompletarCombo(&monedas, 8, &destino, 3, 1);   // backspace changes nothing
    app::AutocompletarCombo(&monedas, 'Q', &destino, 3, 1); // nothing matches
    EXPECT_EQ(destino.text(), "E");
}

TEST(Formularios, ContarRegistrosYCampoDeAyuda) {
    qapp();
    auto d = db::Database::memory();
    d.execute("CREATE TABLE T (Codigo TEXT, Nombre TEXT)");
    std::vector<std::vector<QString>> filas{{"previo"}};
    // A query without rows returns 0 and does not touch the caller's rows, so the caller must
    // check the count before using them.
    EXPECT_EQ(app::ContarRegistros(filas, d, "SELECT Codigo, Nombre FROM T"), 0);
    EXPECT_EQ(filas.size(), 1u);   // left as it was
    d.execute("INSERT INTO T VALUES ('01','Uno'), ('02','Dos')");
    EXPECT_EQ(app::ContarRegistros(filas, d, "SELECT Codigo, Nombre FROM T WHERE Codigo >= ? ORDER BY Codigo",
                                   {db::Value("01")}),
              2);
    ASSERT_EQ(filas.size(), 2u);
    EXPECT_EQ(filas[1][1], "Dos");

    QComboBox lista;
    lista.setEditable(true);
    lista.addItems({"Uno", "Dos"});
    // The code is sought in column 0 and the answer comes from column 1 of the same row; the combo
    // moves to that text.
    EXPECT_EQ(app::BuscarCampoAyuda(filas, &lista, "02", 0, 1), "Dos");
    EXPECT_EQ(lista.currentIndex(), 1);
    EXPECT_EQ(app::BuscarCampoAyuda(filas, &lista, "09", 0, 1), "");
    EXPECT_EQ(lista.currentIndex(), -1);
    // Qt clears the edit text when an editable combo goes to index -1, so the code typed has to be
    // put there afterwards.
    EXPECT_EQ(lista.currentText(), "09");
    EXPECT_EQ(app::BuscarCampoAyuda(filas, &lista, "01", 0, 7), "");   // a column beyond the rows
}

TEST(Progreso, PorcentajeEnLaBarraDeEstado) {
    qapp();
    QMainWindow principal;
    app::MostrarProgreso(&principal);
    QProgressBar* barra = principal.findChild<QProgressBar*>("vsProgress");
    ASSERT_NE(barra, nullptr);
    EXPECT_FALSE(barra->isHidden());
    EXPECT_EQ(barra->format(), "0%");
    struct Paso { int hecho, total; const char* texto; };
    // Percentages are cut, not rounded: 2 of 3 is 66%. Zero of zero is accepted and leaves the bar
    // at its last value, 33%.
    for (const Paso& p : {Paso{1, 3, "33%"}, Paso{0, 0, "33%"}, Paso{2, 3, "66%"}, Paso{3, 3, "100%"}}) {
        app::ProgresoPorcentaje(&principal, p.hecho, p.total);
        EXPECT_EQ(barra->format(), p.texto) << p.hecho << "/" << p.total;
    }
    // Work done out of a total of zero has no percentage. It throws before the bar changes, so
    // 100% stays.
    EXPECT_THROW(app::ProgresoPorcentaje(&principal, 1, 0), std::domain_error);
    EXPECT_EQ(barra->format(), "100%");
    app::OcultarProgreso(&principal);
    EXPECT_TRUE(barra->isHidden());
    // Hiding also resets the stored percentage, so the next run does not begin from the old one.
    EXPECT_EQ(app::PorcentajeProgreso(), 0);
    app::MostrarProgreso(&principal);
    app::ProgresoPorcentaje(&principal, 1, 4);
    EXPECT_EQ(barra->format(), "25%");
    EXPECT_EQ(barra->value(), 25);
    // Showing the progress a second time reuses the bar instead of adding another to the window.
    EXPECT_EQ(principal.findChildren<QProgressBar*>().size(), 1);
}
