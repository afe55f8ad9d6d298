// The company-year file and its structure made for a given database, without the session: what
// the year change uses to make the next year while the session stays on the processing year.
#include <gtest/gtest.h>

#include "ZQ0ARCDB/Archivodb.h"
#include "database/CreacionBase.h"
#include "fixture.h"

using namespace vorlan;
using namespace vorlan::shell;
using vorlan::test::Entorno;
using vorlan::test::filas;
using vorlan::test::kCodigo;

namespace fs = std::filesystem;

namespace {

OrigenBaseEmpresa origen(Entorno& e, int largo = 7) {
    return {*e.s.GestorBases, e.s.BaseSistemaLocal, e.s.BaseSistema, largo};
}

} // namespace

TEST(CreacionBase, MakesAnotherYearLeavingTheSessionAlone) {
    Entorno e("21112");
    const fs::path archivo = e.dir / "D2012345678925.db";
    db::Database nueva;
    ASSERT_TRUE(CrearBaseEmpresa(*e.s.GestorBases, archivo, e.s.ClaveBase, nueva));
    EXPECT_TRUE(CompletarBaseEmpresa(origen(e), nueva, kCodigo).empty());
    // Only the company's own row (the system database holds two companies), every user and right.
    EXPECT_EQ(filas(nueva, "xCtbEmp"), 1);
    EXPECT_EQ(filas(nueva, "xCtbEmp", "Codigo = '20123456789'"), 1);
    EXPECT_EQ(filas(nueva, "xCtbPas"), 2);
    EXPECT_EQ(filas(nueva, "xCtbPa1"), 3);

    const NivelesEmpresa n = LeerNivelesBase(nueva);
    EXPECT_EQ(n.Niveles, "21112");
    EXPECT_EQ(n.LongitudCuenta, 7);
    VerificarEstructuraBase(*e.s.GestorBases, e.s.BaseSistemaLocal, nueva, n, "2025", "01");
    for (const char* t : {"Pl2025", "Sa2025", "AN2025", "Tr012025", "MTr012025", "xCtbCierres"})
        EXPECT_TRUE(nueva.hasTable(t)) << t;
    EXPECT_FALSE(nueva.hasTable("Tr022025"));
    EXPECT_EQ(filas(nueva, "Gr", "PrefijoCodigo = 'VR999999'"), 1);
    // The session was not touched: no table names, no levels, no menus, no company database.
    EXPECT_TRUE(e.s.ArchivosEmpresa[0].empty());
    EXPECT_TRUE(e.s.NivelesCuenta.Niveles.empty());
    EXPECT_TRUE(e.llamadasMenus.empty());
    EXPECT_FALSE(e.s.BaseEmpresa.isOpen());
    EXPECT_TRUE(e.msgs.texts().empty()) << e.msgs.texts().front();

    // An existing file is opened, never emptied.
    nueva.execute("UPDATE xCtbPas SET Nombre = 'Cambiado'");
    nueva.close();
    ASSERT_TRUE(CrearBaseEmpresa(*e.s.GestorBases, archivo, e.s.ClaveBase, nueva));
    EXPECT_TRUE(CompletarBaseEmpresa(origen(e), nueva, kCodigo).empty());
    EXPECT_EQ(filas(nueva, "xCtbPas", "Nombre = 'Cambiado'"), 2);
    EXPECT_EQ(filas(nueva, "xCtbEmp"), 1);
}

TEST(CreacionBase, EveryTableIsTriedAndEachFailureReturned) {
    Entorno e("21112");
    e.s.BaseSistema.execute("DROP TABLE xCtbPas");
    db::Database nueva;
    ASSERT_TRUE(CrearBaseEmpresa(*e.s.GestorBases, e.dir / "D2012345678925.db", e.s.ClaveBase, nueva));
    const auto errores = CompletarBaseEmpresa(origen(e), nueva, kCodigo);
    ASSERT_EQ(errores.size(), 1u);
    EXPECT_EQ(filas(nueva, "xCtbEmp"), 1);
    EXPECT_EQ(filas(nueva, "xCtbPa1"), 3);
    // A file without a company row has no levels to read.
    db::Database vacia;
    ASSERT_TRUE(CrearBaseEmpresa(*e.s.GestorBases, e.dir / "vacia.db", e.s.ClaveBase, vacia));
    vacia.execute("CREATE TABLE xCtbEmp (Niveles TEXT, INiveles TEXT, ENiveles TEXT)");
    EXPECT_THROW(LeerNivelesBase(vacia), std::runtime_error);
}
