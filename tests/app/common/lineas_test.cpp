// The shared line operations on a small lines grid.
#include <gtest/gtest.h>

#include <memory>

#include "app/mainwindow/qapp.h"
#include "grid/DisenoGrilla.h"
#include "grid/XArrayDB.h"
#include "grilla/LineasGrilla.h"
#include "mainwindow/Herramientas.h"

using namespace vorlan;

namespace {

struct Dueno : app::VentanaConLineas {
    int totales = 0;
    void CalculoTotales() override { ++totales; }
};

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
    void cargar(std::initializer_list<const char*> cuentas) {
        std::vector<grid::XArrayDB::Fila> filas;
        for (const char* c : cuentas) filas.push_back({db::Value(c), db::Value(0)});
        arreglo->LoadRows(filas);
        app::LineaConfirmada(*grilla);   // the owner reloaded its lines
        grilla->ReBind();
    }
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
    app::PosicionarUltimaLinea(*grilla);
    EXPECT_EQ(arreglo->Count(1), 1);
    EXPECT_EQ(grilla->Bookmark(), 0);
    EXPECT_EQ(app::FilaPendiente(*grilla), 0);
    app::PosicionarUltimaLinea(*grilla);   // the line being typed is offered again
    EXPECT_EQ(arreglo->Count(1), 1);

    cargar({"601", "602"});
    app::PosicionarUltimaLinea(*grilla);
    EXPECT_EQ(grilla->Bookmark(), 2);
    grilla->setBookmark(0);
    // Deleting while a line is typed drops the typed line and keeps every stored one.
    app::EliminarLineaGrilla(dueno, *grilla);
    EXPECT_EQ(cuentas(), (std::vector<std::string>{"601", "602"}));
    EXPECT_EQ(app::FilaPendiente(*grilla), -1);
    EXPECT_EQ(dueno.totales, 0);
}

TEST_F(Lineas, EliminarPasaALaSiguienteYRecalculaSoloAlQuedarSinLineas) {
    cargar({"601", "602", "603"});
    grilla->setBookmark(1);
    app::EliminarLineaGrilla(dueno, *grilla);
    EXPECT_EQ(cuentas(), (std::vector<std::string>{"601", "603"}));
    EXPECT_EQ(grilla->Bookmark(), 1);   // the next line
    app::EliminarLineaGrilla(dueno, *grilla);
    EXPECT_EQ(grilla->Bookmark(), 0);   // the last one went: the previous line
    EXPECT_EQ(dueno.totales, 0);
    app::EliminarLineaGrilla(dueno, *grilla);
    EXPECT_TRUE(cuentas().empty());
    EXPECT_EQ(dueno.totales, 1);
    app::EliminarLineaGrilla(dueno, *grilla);   // no current row: nothing
    EXPECT_EQ(dueno.totales, 1);

    cargar({"601", "602"});
    app::RecalcularLineas(dueno, *grilla);
    EXPECT_TRUE(cuentas().empty());
    EXPECT_EQ(dueno.totales, 2);
}

TEST_F(Lineas, MenuContextualSegunLasLineas) {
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
        if (c.pendiente) app::PosicionarUltimaLinea(*grilla);
        app::MenuContextualLineas(h, *grilla, {}, false);
        EXPECT_EQ(h.isEnabled("Eliminartodaslaslineas"), c.todas);
        EXPECT_EQ(h.isEnabled("EliminarLinea"), c.una);
        EXPECT_TRUE(h.isEnabled("AgregarLinea"));
    }
}
