// The work table the line editor makes in the work database (the asset search) goes with the
// editor; the fund list makes none.
#include "FondoFijo.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "database/BaseTrabajo.h"
#include "editor_fixture.h"
#include "listgrid/Aperturas.h"

using namespace vorlan;
using namespace vorlan::test;
using vouchers::ModoLineaNueva;

namespace {

class TablasTrabajoEditor : public EditorPrueba {
protected:
    void SetUp() override {
        EditorPrueba::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // looked for before going on.
        if (HasFatalFailure()) return;
        s.GestorBases = std::make_unique<plugins::Archivodb>();
        shell::AbrirBaseTemporal(s);
        ASSERT_TRUE(s.BaseTrabajo.isOpen());
        // The asset is on account 3311, the one the test types before it presses the search
        // button.
        s.BaseEmpresa.execute("INSERT INTO Ac2024 (Codigo, Tipo, Numero, Nombre, Cuenta) "
                              "VALUES ('00001', '000001', '001', 'Local', '3311')");
        // The search is left without a choice.
        app::AbridorBusqueda() = [this](const app::ParametrosBusqueda&, QWidget*) {
            ++busquedas;
            return app::ResultadoBusqueda{"", ""};
        };
    }
    // The opener set in SetUp captures this fixture, so it must be cleared before the fixture is
    // destroyed.
    void TearDown() override { app::AbridorBusqueda() = {}; }

    std::vector<std::string> tablasDelEditor() {
        auto& e = editor();
        return {e.TablaBusquedaActivos()};
    }

    int busquedas = 0;
};

} // namespace

TEST_F(TablasTrabajoEditor, LasTablasDeTrabajoSeVanConElEditor) {
    struct Caso {
        const char* nombre;
        bool buscarActivo;
        bool listarFondos;
    };
    for (const Caso& c : {Caso{"sin usar", false, false}, Caso{"busqueda de activos", true, false},
                          Caso{"lista de fondos", false, true}, Caso{"ambas", true, true}}) {
        SCOPED_TRACE(c.nombre);
        auto& e = abrir(ModoLineaNueva);
        const auto tablas = tablasDelEditor();
        // An empty name would let the last check pass without proving anything.
        for (const auto& t : tablas) ASSERT_FALSE(t.empty());
        if (c.buscarActivo) {
            e.ui.cmbPlan->setEditText(QStringLiteral("3311"));
            ASSERT_TRUE(e.ValidateField(e.ui.cmbPlan));
            // The counter runs on through the cases, so each search is measured against its value
            // just before the click.
            const int antes = busquedas;
            e.ui.cmdSearch2->click();
            ASSERT_EQ(busquedas, antes + 1);
            // Shows that the table did exist, so that its absence after the reset means it was
            // removed.
            ASSERT_TRUE(s.BaseTrabajo.hasTable(tablas[0]));
        }
        if (c.listarFondos) {
            // The whole list of names is compared because in "ambas" the asset search has already
            // left its table there.
            const auto antes = s.BaseTrabajo.tableNames();
            vouchers::ListaFondosFijos(s, "101");
            EXPECT_EQ(s.BaseTrabajo.tableNames(), antes);
        }
        // Ends the editor's life; `e` must not be used after this, and the names checked next are
        // copies taken earlier.
        ed.reset();
        for (const auto& t : tablas) EXPECT_FALSE(s.BaseTrabajo.hasTable(t)) << t;
        EXPECT_TRUE(msgs.boxes().empty());
    }
}
