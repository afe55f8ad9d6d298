// The shared line operations on a small lines grid.
#include <gtest/gtest.h>

#include <memory>

#include "app/mainwindow/qapp.h"
#include "grid/DisenoGrilla.h"
#include "grid/XArrayDB.h"
#include "grilla/LineasGrilla.h"
#include "host/Herramientas.h"

using namespace vorlan;

namespace {

// Stands in for the window that owns the grid. It counts the requests for totals, so a test can
// tell a deletion that recalculates from one that does not.
struct Dueno : app::VentanaConLineas {
    int totales = 0;
    void CalculoTotales() override { ++totales; }
};

// A two-column grid over an array that the fixture shares with it. The tests change lines through
// the grid helpers and read the result from the array.
class Lineas : public ::testing::Test {
protected:
    void SetUp() override {
        qapp();
        arreglo = std::make_shared<grid::XArrayDB>();
        arreglo->ReDim(0, 2);
        grilla = std::make_unique<grid::TDBGrid>();
        grilla->setArray(arreglo);
        grilla->ApplyLayout({"Lineas", {{"Cuenta", "Cuenta"}, {"Debe", "Debe"}}});
    }
    // Does what an owner does on reload, in this order: replace the rows, clear the mark of the
    // line being typed, rebind the grid. Without the second step a pending row from an earlier
    // part of the test could be taken for one of the new rows.
    void cargar(std::initializer_list<const char*> cuentas) {
        std::vector<grid::XArrayDB::Fila> filas;
        for (const char* c : cuentas) filas.push_back({db::Value(c), db::Value(0)});
        arreglo->LoadRows(filas);
        app::LineaConfirmada(*grilla);   // the owner reloaded its lines
        grilla->ReBind();
    }
    // Reads the array and not the grid, so a line still being typed would show up here as an extra
    // entry.
    std::vector<std::string> cuentas() const {
        std::vector<std::string> r;
        for (int f = 0; f < arreglo->Count(1); ++f) r.push_back(arreglo->Value(f, 0).toText());
        return r;
    }
    std::shared_ptr<grid::XArrayDB> arreglo;
    std::unique_ptr<grid::TDBGrid> grilla;
    Dueno dueno;
};

} // namespace

TEST_F(Lineas, AgregarEnGrillaVaciaYDescartarLaLineaPendiente) {
    // On an empty grid this appends row 0 and marks it as pending; the bookmark goes to it.
    app::PosicionarUltimaLinea(*grilla);
    EXPECT_EQ(arreglo->Count(1), 1);
    EXPECT_EQ(grilla->Bookmark(), 0);
    EXPECT_EQ(app::FilaPendiente(*grilla), 0);
    app::PosicionarUltimaLinea(*grilla);   // the line being typed is offered again
    EXPECT_EQ(arreglo->Count(1), 1);

    cargar({"601", "602"});
    // With two stored lines the new row is number 2, counted from zero.
    app::PosicionarUltimaLinea(*grilla);
    EXPECT_EQ(grilla->Bookmark(), 2);
    // The bookmark leaves the pending row on purpose: the deletion below must drop row 2, not the
    // stored 601 under the bookmark.
    grilla->setBookmark(0);
    // Deleting while a line is typed drops the typed line and keeps every stored one.
    app::EliminarLineaGrilla(dueno, *grilla);
    EXPECT_EQ(cuentas(), (std::vector<std::string>{"601", "602"}));
    EXPECT_EQ(app::FilaPendiente(*grilla), -1);
    // No stored line went away, so the owner is not asked for totals.
    EXPECT_EQ(dueno.totales, 0);
}

TEST_F(Lineas, EliminarPasaALaSiguienteYRecalculaSoloAlQuedarSinLineas) {
    cargar({"601", "602", "603"});
    grilla->setBookmark(1);
    // Row 1 goes and 603 moves up into its place, so the bookmark keeps its number but stands on
    // another line.
    app::EliminarLineaGrilla(dueno, *grilla);
    EXPECT_EQ(cuentas(), (std::vector<std::string>{"601", "603"}));
    EXPECT_EQ(grilla->Bookmark(), 1);   // the next line
    app::EliminarLineaGrilla(dueno, *grilla);
    EXPECT_EQ(grilla->Bookmark(), 0);   // the last one went: the previous line
    EXPECT_EQ(dueno.totales, 0);
    // Removing the only line left is what triggers the totals; the two deletions before it did
    // not.
    app::EliminarLineaGrilla(dueno, *grilla);
    EXPECT_TRUE(cuentas().empty());
    EXPECT_EQ(dueno.totales, 1);
    app::EliminarLineaGrilla(dueno, *grilla);   // no current row: nothing
    EXPECT_EQ(dueno.totales, 1);

    cargar({"601", "602"});
    // Despite its name, this call empties the lines and then asks for the totals once, even with
    // two lines loaded.
    app::RecalcularLineas(dueno, *grilla);
    EXPECT_TRUE(cuentas().empty());
    EXPECT_EQ(dueno.totales, 2);
}

TEST_F(Lineas, MenuContextualSegunLasLineas) {
    // One toolbar serves all the cases, so each run has to set both states; an entry left enabled
    // by the case before would fail the next.
    app::Herramientas h;
    for (const char* k : {"Eliminartodaslaslineas", "EliminarLinea", "AgregarLinea"}) h.agregar(k, QString::fromUtf8(k));
    struct Caso {
        std::vector<const char*> lineas;
        bool pendiente, todas, una;
    };
    const std::vector<Caso> casos = {
        {{}, false, false, false},
        {{"601"}, false, false, true},
        {{"601", "602"}, false, true, true},
        {{"601"}, true, false, true},   // one stored line and one being typed
    };
    for (const auto& c : casos) {
        std::vector<grid::XArrayDB::Fila> filas;
        for (const char* x : c.lineas) filas.push_back({db::Value(x), db::Value(0)});
        arreglo->LoadRows(filas);
        app::LineaConfirmada(*grilla);
        grilla->ReBind();
        // The pending row comes after the rebind, on top of the stored ones. In the last case the
        // array then has two rows, yet "delete all" stays disabled, because only stored lines
        // count towards the two it needs.
        if (c.pendiente) app::PosicionarUltimaLinea(*grilla);
        app::MenuContextualLineas(h, *grilla, {}, false);
        EXPECT_EQ(h.isEnabled("Eliminartodaslaslineas"), c.todas);
        EXPECT_EQ(h.isEnabled("EliminarLinea"), c.una);
        EXPECT_TRUE(h.isEnabled("AgregarLinea"));
    }
}

namespace {

// A numbered lines array from "number:account" texts ("" for a blank row).
grid::XArrayDB arregloDe(std::initializer_list<const char*> lineas) {
    std::vector<grid::XArrayDB::Fila> filas;
    for (std::string l : lineas) {
        const auto dos = l.find(':');
        // Without a colon, substr takes the whole text as the number and the account is empty.
        // "1:601" gives "1" and "601"; "" gives a row with both cells blank.
        filas.push_back({db::Value(l.substr(0, dos)), db::Value(dos == std::string::npos ? "" : l.substr(dos + 1))});
    }
    grid::XArrayDB a;
    a.LoadRows(filas);
    // An empty list leaves the array without columns, so it gets its two here and behaves like an
    // emptied grid.
    if (a.Count(2) == 0) a.ReDim(0, 2);
    return a;
}

// Writes the rows back in the form arregloDe reads, except that a blank row comes out as ":".
std::vector<std::string> contenido(const grid::XArrayDB& a) {
    std::vector<std::string> r;
    for (int f = 0; f < a.Count(1); ++f) r.push_back(a.Value(f, 0).toText() + ":" + a.Value(f, 1).toText());
    return r;
}

} // namespace

// A single row whose number is blank or zero is the leftover of an emptied array and counts as no
// line.
TEST(ArregloLineas, LineasYNumeroDeLaLineaNueva) {
    struct Caso {
        grid::XArrayDB a;
        int lineas;
    };
    const Caso casos[] = {
        {arregloDe({}), 0}, {arregloDe({""}), 0}, {arregloDe({"0:"}), 0}, {arregloDe({"1:601"}), 1},
        {arregloDe({"1:601", "2:602"}), 2}, {arregloDe({":601", ":602"}), 2},   // numbers are not looked at past one row
    };
    for (const auto& c : casos) {
        EXPECT_EQ(app::LineasEnArreglo(c.a), c.lineas) << ::testing::PrintToString(contenido(c.a));
        // The new number is the count plus one and does not look at the highest number: two rows
        // without numbers give 3.
        EXPECT_EQ(app::NumeroLineaNueva(c.a), c.lineas + 1);
    }
}

// Inserting sorts by line number but never renumbers: putting a second 2 among 1, 2, 3 leaves 1,
// 2, 2, 3. Closing up the numbers is the work of NumerarLineas.
TEST(ArregloLineas, InsertarVaEnSuLugarYDevuelveSuFila) {
    struct Caso {
        std::initializer_list<const char*> antes;
        int numero;
        int fila;
        std::vector<std::string> despues;
    };
    const Caso casos[] = {
        {{}, 1, 0, {"1:nueva"}},
        {{""}, 1, 0, {"1:nueva"}},   // the blank row of an emptied array is replaced
        {{"1:601", "3:603"}, 2, 1, {"1:601", "2:nueva", "3:603"}},
        {{"1:601", "2:602", "3:603"}, 2, 2, {"1:601", "2:602", "2:nueva", "3:603"}},   // after its equals
        {{"1:601", "2:602"}, 3, 2, {"1:601", "2:602", "3:nueva"}},
        {{"2:602", "1:601"}, 9, 2, {"1:601", "2:602", "9:nueva"}},   // a re-sorted grid goes back to line order
    };
    for (const auto& c : casos) {
        auto a = arregloDe(c.antes);
        // The returned row is the place after sorting, which the caller needs to put the bookmark
        // on the new line.
        EXPECT_EQ(app::InsertarLinea(a, {db::Value(c.numero), db::Value("nueva")}), c.fila) << c.numero;
        EXPECT_EQ(contenido(a), c.despues) << c.numero;
    }
    // A line wider than the array widens it.
    auto a = arregloDe({"1:601"});
    EXPECT_EQ(app::InsertarLinea(a, {db::Value(2), db::Value("602"), db::Value("x")}), 1);
    EXPECT_EQ(a.Count(2), 3);
    EXPECT_EQ(a.Value(1, 2).toText(), "x");
}

TEST(ArregloLineas, QuitarMoverYNumerar) {
    // Each entry is the removed row, the rows left and the row to stand on. The row stays the same
    // unless it is past the end, then the last one is taken: 2 with two left gives 1. With none
    // left the result is -1.
    const std::tuple<int, int, int> quitar[] = {{0, 2, 0}, {1, 2, 1}, {2, 2, 1}, {5, 3, 2}, {0, 0, -1}};
    for (const auto& [fila, quedan, actual] : quitar) EXPECT_EQ(app::FilaTrasQuitar(fila, quedan), actual) << fila;

    auto a = arregloDe({"1:601", "2:602", "3:603"});
    EXPECT_TRUE(app::MoverLinea(a, 1, 2));
    EXPECT_EQ(contenido(a), (std::vector<std::string>{"1:601", "2:603", "3:602"}));
    EXPECT_TRUE(app::MoverLinea(a, 1, 0));
    EXPECT_EQ(contenido(a), (std::vector<std::string>{"1:603", "2:601", "3:602"}));
    // Row 3 is past the end of three rows and -1 is before the start. Both are refused with false
    // and the array stays as it was.
    EXPECT_FALSE(app::MoverLinea(a, 2, 3));
    EXPECT_FALSE(app::MoverLinea(a, -1, 0));
    EXPECT_EQ(contenido(a), (std::vector<std::string>{"1:603", "2:601", "3:602"}));

    auto b = arregloDe({"7:607", "3:603", "8:608"});
    // Sorting has to come before numbering. The other way round, 607 would get number 1 because it
    // stands first, and the order by 3, 7, 8 would be lost.
    app::OrdenarLineas(b);
    app::NumerarLineas(b);
    EXPECT_EQ(contenido(b), (std::vector<std::string>{"1:603", "2:607", "3:608"}));
    app::VaciarLineas(b);
    EXPECT_EQ(b.Count(1), 0);
    // Emptying drops the rows but keeps the columns, so the array still fits its grid.
    EXPECT_EQ(b.Count(2), 2);
}
