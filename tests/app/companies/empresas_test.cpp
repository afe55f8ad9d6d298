/*
 * Checks how company data moves between the system database's xCtbEmp table and the header table
 * of the same name in each year database. GrabarRegistroEmpresa writes the form data to the system
 * row and ActualizarCabeceraEnBases writes it to the headers; CargarCabeceraDesdeBase and
 * LoadFilesVorlan go the other way. Levels are joined, measured and padded on the way in. Portal
 * passwords are encrypted with the one key in Registro, so what one path writes another can read.
 * Each test builds its own Registro, so no rows carry over.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "RegistroEmpresas.h"
#include "conversion/Conversion.h"
#include "fixture.h"
#include "session/Sesion.h"

using namespace vorlan;
using namespace vorlan::app::empresas;
using vorlan::test::Registro;

namespace fs = std::filesystem;

namespace {

// Gives a visible mark for a null field or a missing row, so neither can pass for an empty text in
// a comparison.
std::string texto(db::Database& d, const std::string& sql, std::initializer_list<db::Value> p = {}) {
    auto v = d.scalar(sql, p);
    return v && !v->isNull() ? v->toText() : std::string("<null>");
}

// The form as a user might leave it: blanks around the name, and the unused level boxes either "0"
// or empty. The tests rely on that mix, since a zero and an empty box are stored differently.
DatosEmpresa empresaNueva(const std::string& codigo, const fs::path& carpeta) {
    DatosEmpresa d;
    d.codigo = codigo;
    d.nombre = "  Comercial Andina SAC ";
    d.ruc = "20100070970";
    d.directorio = carpeta.string();
    d.nivel = {"2", "1", "1", "2", "0", "0", "0"};
    d.inivel = {"2", "1", "0", "0", "", "", ""};
    d.enivel = {"2", "1", "", "", "", "", ""};
    // Stored as Tipo_Plan, turned round: false is written as 1 and true as 0.
    d.enLinea = false;
    d.enRER = true;
    d.usuarioPortal = "ANDINA01";
    d.clavePortal = "secreta";
    return d;
}

} // namespace

// The joined text skips zero and blank boxes and the length adds up the rest: 2+1+1+1+2 = 7.
// Twelve digits are still valid and thirteen are too long.
TEST(NivelesEmpresa, CadenaLongitudChequeoYTextoGuardado) {
    struct Caso {
        Niveles7 boxes;
        std::string cadena;
        int longitud;
        ChequeoNiveles chequeo;
        std::string guardado;   // the stored account level text
    };
    const Caso casos[] = {
        {{"2", "1", "1", "1", "2", "", ""}, "21112", 7, ChequeoNiveles::Valido, "21112"},
        {{"4", "4", "4", "", "", "", ""}, "444", 12, ChequeoNiveles::Valido, "444"},
        {{"4", "4", "4", "1", "", "", ""}, "4441", 13, ChequeoNiveles::Largo, "4441"},
        {{"", "0", " ", "0", "", "", ""}, "", 0, ChequeoNiveles::Vacio, "   "},
        {{"2", "1", "1", "2", "0", "0", "0"}, "2112", 6, ChequeoNiveles::Valido, "2112   "},
        // A zero between levels: the used levels close up, so the stored text has no gap.
        {{"2", "0", "2", "", "", "", ""}, "22", 4, ChequeoNiveles::Valido, "22 "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cadena + "/" + c.guardado);
        EXPECT_EQ(CadenaNiveles(c.boxes), c.cadena);
        EXPECT_EQ(LongitudNiveles(c.boxes), c.longitud);
        EXPECT_EQ(ChequearNiveles(c.boxes), c.chequeo);
        // The stored text moves the used levels to the front and turns each zero or blank box into
        // a trailing blank, while an empty box adds nothing. So 2, 1, 1, 2, 0, 0, 0 becomes "2112"
        // and three blanks, and 2, 0, 2 becomes "22" and one.
        EXPECT_EQ(TextoNiveles(NivelesCuentaGuardados(c.boxes)), c.guardado);
    }
}

TEST(GrabarRegistroEmpresa, NuevaYCambioEscribenLaFilaConNivelesYClaveCifrada) {
    Registro r;
    const fs::path carpeta = r.dir / "datos";
    DatosEmpresa d = empresaNueva("ANDINA", carpeta);
    // Blanks around the folder must go before it is stored, or the path would not name the folder.
    d.directorio = "  " + carpeta.string() + " ";
    GrabarRegistroEmpresa(r.sistema, d, true, {"ANA", "2.1.3"}, r.llave);

    auto fila = r.sistema.prepare("SELECT * FROM xCtbEmp WHERE Codigo = 'ANDINA'");
    ASSERT_TRUE(fila.step());
    EXPECT_EQ(fila["Nombre"].toText(), "Comercial Andina SAC");
    EXPECT_EQ(fila["Path"].toText(), carpeta.string());
    EXPECT_EQ(fila["Niveles"].toText(), "2112   ");
    // Here the zeros stay as digits and only the empty boxes drop out, so 2, 1, 0, 0 gives "2100".
    // The account levels above turn their zeros into blanks instead.
    EXPECT_EQ(fila["INiveles"].toText(), "2100");
    EXPECT_EQ(fila["ENiveles"].toText(), "21");
    EXPECT_EQ(fila["Nivel4"].toInt(), 2);
    EXPECT_EQ(fila["Nivel5"].toInt(), 0);
    EXPECT_EQ(fila["Tipo_Plan"].toInt(), 1);
    EXPECT_EQ(fila["EnRER"].toInt(), 1);
    EXPECT_EQ(fila["Version"].toText(), "2.1.3");
    EXPECT_EQ(fila["Usuario"].toText(), "ANA");
    EXPECT_EQ(fila["Fecha"].toDate(), db::Date::today());
    EXPECT_EQ(fila["Usuario_mod"].toText(), "");
    // Checked in two steps: the stored text must be recognised as encrypted, and it must decrypt
    // to what was typed.
    const std::string clave = fila["Password"].toText();
    EXPECT_TRUE(shell::esClaveCifrada(clave));
    EXPECT_EQ(shell::descifrarClavePortal(clave, r.llave), "secreta");
    // Drops the open query before the same table is written again.
    fila = db::Statement();

    // Read back for the record page: the password in the clear, levels as boxes.
    DatosEmpresa leida;
    // The code is found whatever its letter case: "andina" reads the row ANDINA.
    ASSERT_TRUE(LeerRegistroEmpresa(r.sistema, "andina", leida, r.llave));
    EXPECT_EQ(leida.clavePortal, "secreta");
    EXPECT_EQ(leida.nivel[3], "2");
    // A level stored as 0 comes back as an empty box, so a record read and saved again need not
    // have the boxes it was first typed with.
    EXPECT_EQ(leida.nivel[4], "");
    EXPECT_FALSE(leida.enLinea);

    // A change keeps the creation columns and sets the change columns.
    leida.nombre = "Andina Nueva";
    leida.enLinea = true;
    // With false the row must already exist. Usuario keeps the name of the creator, ANA, and the
    // one who made the change goes to Usuario_mod.
    GrabarRegistroEmpresa(r.sistema, leida, false, {"LUIS", "2.1.3"}, r.llave);
    EXPECT_EQ(texto(r.sistema, "SELECT Nombre FROM xCtbEmp WHERE Codigo = 'ANDINA'"), "Andina Nueva");
    EXPECT_EQ(texto(r.sistema, "SELECT Usuario FROM xCtbEmp WHERE Codigo = 'ANDINA'"), "ANA");
    EXPECT_EQ(texto(r.sistema, "SELECT Usuario_mod FROM xCtbEmp WHERE Codigo = 'ANDINA'"), "LUIS");
    EXPECT_EQ(texto(r.sistema, "SELECT Tipo_Plan FROM xCtbEmp WHERE Codigo = 'ANDINA'"), "0");

    // A second new company with the same code fails and leaves the row as it was.
    DatosEmpresa otra = empresaNueva("ANDINA", carpeta);
    otra.nombre = "Intrusa";
    // With true the call only inserts. An existing code raises an error instead of overwriting the
    // company.
    EXPECT_THROW(GrabarRegistroEmpresa(r.sistema, otra, true, {"ANA", "2.1.3"}, r.llave), db::DbError);
    EXPECT_EQ(texto(r.sistema, "SELECT count(*) FROM xCtbEmp WHERE Codigo = 'ANDINA'"), "1");
    EXPECT_EQ(texto(r.sistema, "SELECT Nombre FROM xCtbEmp WHERE Codigo = 'ANDINA'"), "Andina Nueva");

    // A change of a company another workstation deleted is refused, not reported as done.
    r.sistema.execute("DELETE FROM xCtbEmp WHERE Codigo = 'ANDINA'");
    EXPECT_THROW(GrabarRegistroEmpresa(r.sistema, leida, false, {"LUIS", "2.1.3"}, r.llave), db::DbError);
}

TEST(CabeceraEmpresa, CambioDeNombreLlegaATodasLasBasesDeLaCarpeta) {
    Registro r;
    const fs::path carpeta = r.dir / "datos";
    // The databases are named D, the code, two digits of the year and .db, as in DANDINA24.db. The
    // two years show that a change reaches each of them, not just the latest.
    const auto b23 = r.crearBase(carpeta, "ANDINA", "23", "Viejo", "plana");
    const auto b24 = r.crearBase(carpeta, "ANDINA", "24", "Viejo");
    const auto otra = r.crearBase(carpeta, "ANDINAX", "24", "Otra");   // longer code: not this company
    r.crearBase(r.dir / "otra-carpeta", "ANDINA", "24", "Fuera");

    DatosEmpresa d = empresaNueva("ANDINA", carpeta);
    d.nombre = " Andina Renombrada ";
    // An empty result means that no database failed to take the change.
    ASSERT_TRUE(ActualizarCabeceraEnBases(d, r.gestor, "", r.llave).empty());

    for (const auto& b : {b23, b24}) {
        SCOPED_TRACE(b.filename().string());
        auto base = db::Database::open(b);
        auto fila = base.prepare("SELECT * FROM xCtbEmp");
        ASSERT_TRUE(fila.step());
        // The header gets the name untrimmed, unlike the system row, where GrabarRegistroEmpresa
        // strips the blanks.
        EXPECT_EQ(fila["Nombre"].toText(), " Andina Renombrada ");   // blanks as typed
        EXPECT_EQ(fila["Tipo_Plan"].toInt(), 1);
        EXPECT_EQ(fila["EnRER"].toInt(), 1);
        EXPECT_EQ(fila["User"].toText(), "ANDINA01");
        // One of these headers started with a plain password; after the update both hold it
        // encrypted.
        EXPECT_TRUE(shell::esClaveCifrada(fila["Password"].toText()));
        EXPECT_EQ(shell::descifrarClavePortal(fila["Password"].toText(), r.llave), "secreta");
        // The form says 2112 but the headers keep 21112. Accounts already stored in a year are cut
        // by its levels, so this update leaves them alone.
        EXPECT_EQ(fila["Niveles"].toText(), "21112");   // levels never rewritten
        EXPECT_EQ(fila["Nivel5"].toInt(), 2);
    }
    auto o = db::Database::open(otra);
    EXPECT_EQ(texto(o, "SELECT Nombre FROM xCtbEmp"), "Otra");
    auto fuera = db::Database::open(r.dir / "otra-carpeta" / "DANDINA24.db");
    EXPECT_EQ(texto(fuera, "SELECT Nombre FROM xCtbEmp"), "Fuera");
}

TEST(CabeceraEmpresa, CargarLeeLaPrimeraBaseYDescifraLaClave) {
    Registro r;
    const fs::path carpeta = r.dir / "datos";
    // Year 24 is created first and 23 is the one read, so the choice does not follow the order of
    // creation.
    r.crearBase(carpeta, "ANDINA", "24", "Segunda", shell::cifrarClavePortal("clave24", r.llave));
    r.crearBase(carpeta, "ANDINA", "23", "Primera", "plana23");

    DatosEmpresa d;
    d.codigo = "ANDINA";
    // Filled in beforehand to show that the values from the header replace those already in the
    // boxes.
    d.enivel = {"3", "3", "", "", "", "", ""};
    ASSERT_TRUE(CargarCabeceraDesdeBase(carpeta, d, r.gestor, "", r.llave));
    EXPECT_EQ(d.nombre, "Primera");
    EXPECT_EQ(d.ruc, "20100070970");
    EXPECT_EQ(d.nivel[4], "2");
    EXPECT_EQ(d.enivel[0], "2");
    EXPECT_TRUE(d.enRER);
    EXPECT_EQ(d.usuarioPortal, "USRSOL");
    // A password stored in the clear is returned as it stands, so older headers remain readable.
    EXPECT_EQ(d.clavePortal, "plana23");

    DatosEmpresa sinBase;
    sinBase.codigo = "NADA";
    sinBase.nombre = "tecleado";
    // Without a database for the code the result is false and the data typed so far is kept.
    EXPECT_FALSE(CargarCabeceraDesdeBase(carpeta, sinBase, r.gestor, "", r.llave));
    EXPECT_EQ(sinBase.nombre, "tecleado");
}

TEST(ExploracionCarpeta, RegistraLasBasesCopiadasYPreguntaAntesDeSobrescribir) {
    Registro r;
    const fs::path carpeta = r.dir / "compartida";
    r.crearBase(carpeta, "NUEVA", "24", "Empresa Copiada", "clave-del-archivo");
    r.crearBase(carpeta, "VIEJA", "23", "Vieja del Archivo");
    r.crearBase(carpeta, "MOSTRADA", "24", "Mostrada");
    r.crearBase(carpeta, "OTRA", "24", "Otra Registrada");
    // Both companies are already registered with another folder, so finding their files again
    // raises the question. They differ only in the answer, Yes for OTRA and No for VIEJA.
    r.registrar("VIEJA", "Vieja Registrada", r.dir / "antes");
    r.registrar("OTRA", "Otra Registrada Antes", r.dir / "antes");
    // A file whose name does not match its header: the header's code decides.
    fs::copy_file(r.crearBase(r.dir / "tmp", "CABECERA", "24", "Por Cabecera"), carpeta / "DNOMBREX24.db");
    // An unreadable file in the middle of the listing, and a header table without rows.
    std::ofstream(carpeta / "DBASURAS24.db") << "esto no es una base de datos";
    { auto vacia = db::Database::create(carpeta / "DVACIA24.db"); vacia.createTable(r.sistema.tableDef("xCtbEmp")); }
    std::ofstream(carpeta / "DCORTO123.db") << "x";   // "D" + eight characters: passed over

    std::vector<std::string> preguntadas;
    // Called only for codes that are already registered; true lets the file replace the row. It
    // receives the registered name, not the one in the file, so the user sees which company is at
    // stake.
    auto preguntar = [&](const std::string& codigo, const std::string& nombre, const fs::path&) {
        preguntadas.push_back(codigo + "/" + nombre);
        return codigo == "OTRA";
    };
    // The third argument is the code of the company on screen, which is skipped whatever its
    // letter case: "mostrada" leaves MOSTRADA out.
    const ResultadoExploracion res = LoadFilesVorlan(carpeta, r.sistema, "mostrada", "", preguntar);

    EXPECT_EQ(preguntadas, (std::vector<std::string>{"OTRA/Otra Registrada Antes", "VIEJA/Vieja Registrada"}));
    EXPECT_EQ(res.registradas, (std::vector<std::string>{"CABECERA", "NUEVA"}));
    EXPECT_EQ(res.actualizadas, std::vector<std::string>{"OTRA"});
    EXPECT_EQ(res.conservadas, std::vector<std::string>{"VIEJA"});
    // Only the file that cannot be read is listed, and it does not stop the files after it. The
    // database with an empty header is passed over without a report.
    ASSERT_EQ(res.ilegibles.size(), 1u);
    EXPECT_NE(res.ilegibles[0].find("DBASURAS24.db"), std::string::npos);
    EXPECT_NE(InformeExploracion(res).find("DBASURAS24.db"), std::string::npos);

    // The new row: the header's fields and the folder, never the file's credentials.
    auto fila = r.sistema.prepare("SELECT * FROM xCtbEmp WHERE Codigo = 'NUEVA'");
    ASSERT_TRUE(fila.step());
    EXPECT_EQ(fila["Nombre"].toText(), "Empresa Copiada");
    EXPECT_EQ(fila["Path"].toText(), carpeta.string());
    EXPECT_EQ(fila["Niveles"].toText(), "21112");
    EXPECT_EQ(fila["EnRER"].toInt(), 1);
    EXPECT_EQ(fila["User"].toText(), "");
    // Null and empty are both accepted: what matters is that the file's password did not come
    // along.
    EXPECT_EQ(fila["Password"].isNull() ? std::string() : fila["Password"].toText(), "");
    fila = db::Statement();

    // Refreshed on Yes: header and folder, its own credentials kept.
    EXPECT_EQ(texto(r.sistema, "SELECT Nombre FROM xCtbEmp WHERE Codigo = 'OTRA'"), "Otra Registrada");
    EXPECT_EQ(texto(r.sistema, "SELECT Path FROM xCtbEmp WHERE Codigo = 'OTRA'"), carpeta.string());
    EXPECT_EQ(texto(r.sistema, "SELECT \"User\" FROM xCtbEmp WHERE Codigo = 'OTRA'"), "PROPIO");
    // Kept on No.
    EXPECT_EQ(texto(r.sistema, "SELECT Nombre FROM xCtbEmp WHERE Codigo = 'VIEJA'"), "Vieja Registrada");
    EXPECT_EQ(texto(r.sistema, "SELECT Path FROM xCtbEmp WHERE Codigo = 'VIEJA'"), (r.dir / "antes").string());
    // Never read: the company shown, the empty header, the short name.
    EXPECT_EQ(texto(r.sistema, "SELECT count(*) FROM xCtbEmp WHERE Codigo IN ('MOSTRADA', 'NOMBREX', '')"), "0");
}

TEST(ExploracionCarpeta, CarpetaSinBasesNoEscribeNada) {
    Registro r;
    fs::create_directories(r.dir / "vacia");
    // Compared with the count before the scan and not with zero, so rows that Registro may set up
    // do not matter.
    const std::string antes = texto(r.sistema, "SELECT count(*) FROM xCtbEmp");
    // No question function is needed when no registered company can turn up.
    const auto res = LoadFilesVorlan(r.dir / "vacia", r.sistema, "", "", nullptr);
    EXPECT_TRUE(res.registradas.empty() && res.actualizadas.empty() && res.ilegibles.empty());
    EXPECT_EQ(texto(r.sistema, "SELECT count(*) FROM xCtbEmp"), antes);
    // A folder that does not exist is no error either.
    EXPECT_TRUE(LoadFilesVorlan(r.dir / "no-existe", r.sistema, "", "", nullptr).ilegibles.empty());
}

TEST(ClavePortalSistema, ClavesPlanasSeCifranUnaVezYLaInscripcionNoLasDejaPlanas) {
    Registro r;
    // One password in the clear, one empty and one already encrypted: the three states the pass
    // has to tell apart.
    r.sistema.execute("INSERT INTO xCtbEmp (Codigo, Nombre, \"Password\") VALUES ('P1', 'Plana', 'visible'), "
                      "('P2', 'Vacia', ''), ('P3', 'Cifrada', ?)",
                      {shell::cifrarClavePortal("ya", r.llave)});
    const std::string cifrada = texto(r.sistema, "SELECT Password FROM xCtbEmp WHERE Codigo = 'P3'");
    // The count covers only the passwords it changed, here just P1. The pass is given the
    // installation folder and not the key, yet its result opens with r.llave.
    EXPECT_EQ(shell::cifrarClavesPlanas(r.sistema, r.instalacion), 1);
    const std::string p1 = texto(r.sistema, "SELECT Password FROM xCtbEmp WHERE Codigo = 'P1'");
    EXPECT_TRUE(shell::esClaveCifrada(p1));
    EXPECT_EQ(shell::descifrarClavePortal(p1, r.llave), "visible");
    EXPECT_EQ(texto(r.sistema, "SELECT Password FROM xCtbEmp WHERE Codigo = 'P2'"), "");
    // The text must be identical to the earlier one: encrypting it a second time would leave a
    // password that decrypts to another encrypted text.
    EXPECT_EQ(texto(r.sistema, "SELECT Password FROM xCtbEmp WHERE Codigo = 'P3'"), cifrada);
    EXPECT_EQ(shell::cifrarClavesPlanas(r.sistema, r.instalacion), 0);   // once

    // The registration of a converted folder copies the header's password encrypted.
    const fs::path carpeta = r.dir / "convertida";
    r.crearBase(carpeta, "CONV", "24", "Convertida", "plana-antigua");
    shell::Sesion s;
    // Set before the registration, whose encrypted password must open with the key of this same
    // installation.
    s.CarpetaInstalacion = r.instalacion;
    shell::conversion::RegistrarEmpresas(s, carpeta, r.sistema);
    const std::string conv = texto(r.sistema, "SELECT Password FROM xCtbEmp WHERE Codigo = 'CONV'");
    EXPECT_TRUE(shell::esClaveCifrada(conv));
    // Unlike the folder scan, which leaves the file's credentials behind, this registration brings
    // the password along, so it has to encrypt a plain one on the way.
    EXPECT_EQ(shell::descifrarClavePortal(conv, r.llave), "plana-antigua");
}
