// Copying voucher types from another company: only missing types and templates, one transaction,
// links that would be refused here cleared and listed.
#include <gtest/gtest.h>

#include "empresa.h"
#include "vouchertypes/CopiaTipos.h"

using namespace vorlan;
using namespace vorlan::vouchertypes;
using vorlan::db::Value;

namespace {

// Sets up two companies: e.base receives the copy and origen is the source. Their codes overlap on
// purpose, so that kept, added and refused rows all occur in a single run.
class Copia : public ::testing::Test {
protected:
    Copia() {
        // The source company lives in a folder whose name holds a quote and a bracket.
        auto carpeta = e.dir / "Otra ']' Empresa";
        std::filesystem::create_directories(carpeta);
        archivo = carpeta / "D20999999999_24.db";
        auto modelos = db::Database::open(VORLAN_SYSTEM_DB);
        origen = db::Database::create(archivo);
        // The table definitions come from the models in the system database and are renamed to
        // this company's own table names. Both databases therefore share names, and vo() and mvo()
        // serve for either.
        for (auto [modelo, i] : {std::pair{"xCtbVou", shell::tabla::Vo}, std::pair{"xCtbMVou", shell::tabla::MVo}}) {
            db::TableDef def = modelos.tableDef(modelo);
            def.name = e.t.archivos[i];
            origen.createTable(def);
        }
        // Here: 001 with lines, 002 without.
        tipo(e.base, "001", "Aqui 001", "");
        tipo(e.base, "002", "Aqui 002", "");
        linea(e.base, "001", "A", "101");
        // There: 001 and 002 (both kept here), new 005<->006 (a loop), 007 -> missing 099, 008 -> 001.
        tipo(origen, "001", "Alla 001", "");
        tipo(origen, "002", "Alla 002", "");
        tipo(origen, "005", "Alla 005", "006");
        tipo(origen, "006", "Alla 006", "005");
        tipo(origen, "007", "Alla 007", "099");
        tipo(origen, "008", "Alla 008", "001");
        linea(origen, "001", "A", "999");
        linea(origen, "002", "A", "102");
        linea(origen, "002", "B", "103");
        linea(origen, "005", "A", "104");
        linea(origen, "009", "A", "105");   // lines without a type there
        // Sets both flags on every source type, so the result shows which ones survive the copy.
        // In the state expected below, only 005, the new type with a template line, keeps Cuentas
        // at 1, and PDB is 0 for all.
        origen.execute("UPDATE " + vo() + " SET Cuentas = 1, PDB = 1");
        // The tests hand over the path, not this handle, so the copy reads the source from its
        // file.
        origen.close();
    }
    // Fila is filled only when there is a link: Vinculo names the linked type and Fila the line in
    // it, so 008 is stored with 001 and A.
    void tipo(db::Database& b, const std::string& c, const std::string& n, const std::string& v) {
        b.execute("INSERT INTO " + vo() + " (Codigo, Nombre, Vinculo, Fila) VALUES (?, ?, ?, ?)",
                  {Value(c), Value(n), Value(v), Value(v.empty() ? "" : "A")});
    }
    // Does not check that the type exists, which is what lets the constructor add a line for 009
    // without a type.
    void linea(db::Database& b, const std::string& c, const std::string& f, const std::string& cuenta) {
        b.execute("INSERT INTO " + mvo() + " (Codigo, Fila, Cuenta) VALUES (?, ?, ?)", {Value(c), Value(f), Value(cuenta)});
    }
    std::string vo() { return e.t.archivos[shell::tabla::Vo]; }
    std::string mvo() { return e.t.archivos[shell::tabla::MVo]; }
    // One string for both tables. A type reads "Codigo:Nombre>VinculoFila,CuentasPDB ", for
    // example "008:Alla 008>001A,00 ", and a line reads "CodigoFilaCuenta ", for example "001A101
    // ".
    std::string estado() {
        std::string r;
        auto st = e.base.prepare("SELECT Codigo, Nombre, Vinculo, Fila, Cuentas, PDB FROM " + vo() + " ORDER BY Codigo");
        while (st.step())
            r += st.column(0).toText() + ":" + st.column(1).toText() + ">" + st.column(2).toText() + st.column(3).toText() +
                 "," + st.column(4).toText() + st.column(5).toText() + " ";
        auto m = e.base.prepare("SELECT Codigo || Fila || Cuenta FROM " + mvo() + " ORDER BY Codigo, Fila");
        while (m.step()) r += m.column(0).toText() + " ";
        return r;
    }
    test::EmpresaVouchers e;
    std::filesystem::path archivo;
    db::Database origen;
};

} // namespace

TEST_F(Copia, AddsMissingTypesAndTemplatesAndClearsRefusedLinks) {
    auto r = CopiarTiposVoucher(e.base, e.t, archivo, "");
    // The four types are 005 to 008; 001 and 002 keep their names from here.
    EXPECT_EQ(r.tipos, 4);
    // The four lines are 002A, 002B, 005A and 009A. Type 002 existed here without lines, so it
    // receives the source's, while 001 has its own and keeps account 101 instead of 999.
    EXPECT_EQ(r.lineas, 4);
    // Clearing 005 -> 006 is enough to break the loop, so 006 keeps its link to 005. 099 exists in
    // neither company. 008 -> 001 stays because 001 exists here. A cleared link loses its Fila as
    // well.
    EXPECT_EQ(r.vinculosLimpios, (std::vector<std::string>{"005 -> 006", "007 -> 099"}));
    EXPECT_EQ(estado(),
              "001:Aqui 001>,00 002:Aqui 002>,00 005:Alla 005>,10 006:Alla 006>005A,00 007:Alla 007>,00 "
              "008:Alla 008>001A,00 001A101 002A102 002B103 005A104 009A105 ");
    // Nothing is left attached.
    EXPECT_NO_THROW({
        e.base.attach(archivo, "origen", "");
        e.base.detach("origen");
    });
}

TEST_F(Copia, AFailingInsertAddsNothing) {
    const std::string antes = estado();
    // Only the line for 009 is blocked. The new types and the other lines could be inserted, so an
    // unchanged estado() proves that none of them stays behind.
    e.base.execute("CREATE TRIGGER falla BEFORE INSERT ON " + mvo() +
                   " WHEN new.Codigo = '009' BEGIN SELECT RAISE(ABORT, 'bloqueado'); END");
    EXPECT_THROW(CopiarTiposVoucher(e.base, e.t, archivo, ""), db::DbError);
    EXPECT_EQ(estado(), antes);
    // A missing file is reported, and nothing changes.
    EXPECT_THROW(CopiarTiposVoucher(e.base, e.t, e.dir / "no" / "D1_24.db", ""), db::DbError);
    EXPECT_EQ(estado(), antes);
}

TEST_F(Copia, CompanyTypesBecomeTheSystemTemplateOrNothingChanges) {
    // Works on a copy, because ArchivoPlantilla rewrites the template tables and the system
    // database is also the one the fixture reads its models from.
    auto sistemaArchivo = e.dir / "VORLAN20.db";
    std::filesystem::copy_file(VORLAN_SYSTEM_DB, sistemaArchivo);
    auto sistema = db::Database::open(sistemaArchivo);
    // Reads types and lines together, since the template is whole only if both tables agree. It
    // queries on each call, so it can be compared before and after.
    auto plantilla = [&]() {
        std::string r;
        auto st = sistema.prepare("SELECT Codigo || Nombre FROM VouchersEmpresarial ORDER BY Codigo");
        while (st.step()) r += st.column(0).toText() + " ";
        auto m = sistema.prepare("SELECT Codigo || Fila || Cuenta FROM MVouchersEmpresarial ORDER BY Codigo, Fila");
        while (m.step()) r += m.column(0).toText() + " ";
        return r;
    };
    const std::string antes = plantilla();
    // Interrupted while the lines are written: the template stays whole.
    sistema.execute("CREATE TRIGGER falla BEFORE INSERT ON MVouchersEmpresarial BEGIN SELECT RAISE(ABORT, 'x'); END");
    EXPECT_THROW(ArchivoPlantilla(sistema, e.base.path(), "", e.t), db::DbError);
    EXPECT_EQ(plantilla(), antes);
    // With the trigger still in place the next call would fail in the same way.
    sistema.execute("DROP TRIGGER falla");
    ArchivoPlantilla(sistema, e.base.path(), "", e.t);
    // The company's types replace the template instead of being merged into it: just 001, 002 and
    // the single line of 001 remain.
    EXPECT_EQ(plantilla(), "001Aqui 001 002Aqui 002 001A101 ");
}
