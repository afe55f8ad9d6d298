/*
 * Supplies the conversion tests with source files and a system database without needing real Jet
 * files. ArchivosFijos writes small files to disk and remembers the tables for each file name; its
 * opener turns a path into an OrigenFijo, whose cursors then walk the rows in memory. The objects
 * are linked by pointers and references, so the file registry must outlive its opener, and a
 * source must outlive its cursors. Separately, crearSistema builds a system database from the
 * schema text through crearModelos and adds the rows that the tests' expected results depend on.
 */
#pragma once
// Fixtures of the conversion tests: earlier-version databases held in memory behind the
// source interface (this machine's mdbtools cannot write Jet files), and a small system
// database with the model tables the conversions use.
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "conversion/BaseOrigen.h"
#include "db/database.h"
#include "db/schemafile.h"
#include "db/text.h"
#include "session/Sesion.h"

namespace vorlan::test {

using vorlan::db::Value;

// Each row in filas holds its values in the order of campos. Nothing here compares the two
// lengths, so the test that fills them must keep them equal.
struct TablaFija {
    std::string nombre;
    std::vector<std::string> campos;
    std::vector<std::vector<Value>> filas;
};

class OrigenFijo : public vorlan::shell::conversion::BaseOrigen {
public:
    explicit OrigenFijo(std::vector<TablaFija> tablas) : tablas_(std::move(tablas)) {}
    std::vector<std::string> tablas() override {
        std::vector<std::string> r;
        for (const auto& t : tablas_) r.push_back(t.nombre);
        return r;
    }
    bool tieneTabla(const std::string& n) override { return buscar(n) != nullptr; }
    // The cursor refers to the table inside this object instead of copying it, so it must not be
    // used after the source is destroyed. An unknown name throws TableNotFound, the same code that
    // the Jet reader gives.
    std::unique_ptr<vorlan::shell::conversion::TablaOrigen> tabla(const std::string& n) override {
        const TablaFija* t = buscar(n);
        if (!t) throw vorlan::db::DbError(vorlan::db::jet::TableNotFound, "No se encuentra la tabla " + n);
        return std::make_unique<Cursor>(*t);
    }

private:
    // A forward cursor that starts before the first row, so siguiente must be called before fila.
    struct Cursor : vorlan::shell::conversion::TablaOrigen {
        explicit Cursor(const TablaFija& t) : t_(t) {}
        const std::vector<std::string>& campos() const override { return t_.campos; }
        // i_ starts at the largest size_t, and the first increment wraps it to 0. With two rows
        // the calls give true (0), true (1) and false (2); an empty table gives false at once.
        bool siguiente() override { return ++i_ < t_.filas.size(); }
        // at() throws std::out_of_range when there is no current row, before the first siguiente
        // or after the last one.
        const std::vector<Value>& fila() const override { return t_.filas.at(i_); }
        const TablaFija& t_;
        std::size_t i_ = static_cast<std::size_t>(-1);
    };
    // Compares names without regard to case and returns the first match, so of two tables with the
    // same name the later one is never found. The pointer stays valid because tablas_ is not
    // changed after construction.
    const TablaFija* buscar(const std::string& n) const {
        for (const auto& t : tablas_)
            if (vorlan::db::text::equalsNoCase(t.nombre, n)) return &t;
        return nullptr;
    }
    std::vector<TablaFija> tablas_;
};

// Earlier files by name: each file exists on disk (an empty placeholder) and opens as the
// tables registered for its name; a file without tables is not a database of the engine.
class ArchivosFijos {
public:
    // The tables are keyed by file name without the folder. Two paths that end in the same name
    // share one entry, and the later registration replaces the earlier one.
    void agregar(const std::filesystem::path& archivo, std::vector<TablaFija> tablas) {
        std::filesystem::create_directories(archivo.parent_path());
        std::ofstream(archivo) << "placeholder";
        bases_[archivo.filename().string()] = std::move(tablas);
    }
    // Writes the file but leaves bases_ alone, which is what makes the opener answer Unrecognized
    // for it, provided the same name was not registered through agregar.
    void noReconocido(const std::filesystem::path& archivo) {
        std::filesystem::create_directories(archivo.parent_path());
        std::ofstream(archivo) << "not a database";
    }
    // The lambda captures this, so the returned opener must not be called after the object is
    // gone. Tables registered later are still seen, because the map is searched at each call.
    vorlan::shell::conversion::AbridorOrigen abridor() {
        return [this](const std::filesystem::path& p) -> std::unique_ptr<vorlan::shell::conversion::BaseOrigen> {
            auto it = bases_.find(p.filename().string());
            // Presence on disk is tested before the lookup result, so a registered file that has
            // been deleted reports FileNotFound and not Unrecognized.
            if (!std::filesystem::exists(p))
                throw vorlan::db::DbError(vorlan::db::jet::FileNotFound, "No se encuentra " + p.string());
            if (it == bases_.end())
                throw vorlan::db::DbError(vorlan::db::jet::Unrecognized, "Formato no reconocido " + p.string());
            // Each opening gets its own copy of the tables, so sources opened from one file do not
            // share state.
            return std::make_unique<OrigenFijo>(it->second);
        };
    }

private:
    std::map<std::string, std::vector<TablaFija>> bases_;
};

// xCtbPla and PlanEmpresarial have the same columns, but just the first has a unique index on
// Cuenta. Tests also create some of these tables under other names by changing the parsed
// definition.
inline const char* EsquemaModelos = R"(
table xCtbPla
  Registro    counter
  Cuenta      text(20) required
  Nombre      text(60) default ''
  CuentaACM   text(20) default ''
  primary index Registro (Registro)
  unique index Cuenta (Cuenta)

table PlanEmpresarial
  Registro    counter
  Cuenta      text(20) required
  Nombre      text(60) default ''
  CuentaACM   text(20) default ''
  primary index Registro (Registro)

table xCtbMPla
  Registro           counter
  Cuenta_Generadora  text(20) default ''
  Cuenta             text(20) default ''
  Porcentaje         double default 0
  primary index Registro (Registro)

table MPlanEmpresarial
  Registro           counter
  Cuenta_Generadora  text(20) default ''
  Cuenta             text(20) default ''
  Porcentaje         double default 0
  primary index Registro (Registro)

table xCtbTra
  Registro    counter
  Cuenta      text(20) default ''
  Detalle     text(40) default ''
  DebeMN      currency default 0
  Fecha       date default '1980-01-01'
  primary index Registro (Registro)

table xCtbGroup
  Registro     counter
  Prefijo      text(2) default ''
  Codigo       text(10) default ''
  Nombre       text(40) default ''
  Abreviatura  text(10) default ''
  primary index Registro (Registro)
  unique index PrefijoCodigo (Prefijo, Codigo)

table PLANACTUALIZADO
  CUENTA      text(20) default ''
  CUENTAACM   text(20) default ''
  NOMBRE1     text(60) default ''

table xCtbEmp
  Codigo      text(11) required
  Nombre      text(60) default ''
  RUC         text(11) default ''
  Path        text(255) default ''
  Niveles     text(7) default ''
  Nivel1      text(1) default ''
  Nivel2      text(1) default ''
  Tipo_Plan   integer default 0
  User        text(20) default ''
  Password    memo
  unique index Codigo (Codigo)
)";

// Creates the model tables of EsquemaModelos in a database (only those named, or all).
inline void crearModelos(vorlan::db::Database& db, const std::vector<std::string>& solo = {}) {
    // With an empty list quiere starts true and each table is created. Otherwise a table needs an
    // exact match in solo, and a name in solo that the schema lacks is ignored without an error.
    for (const auto& def : vorlan::db::parseSchema(EsquemaModelos, "fixture")) {
        bool quiere = solo.empty();
        for (const auto& n : solo) quiere = quiere || n == def.name;
        if (quiere) db.createTable(def);
    }
}

// A system database of the install folder below `raiz`, with the models and the template rows
// of the code groups and the chart mapping.
inline vorlan::db::Database crearSistema(vorlan::shell::Sesion& s, const std::filesystem::path& raiz) {
    // This has to come first, because the lines below take the folder and file from
    // s.RutaBaseSistema.
    vorlan::shell::fijarUnidadPrograma(s, raiz);
    s.ClaveBase = "";
    std::filesystem::create_directories(s.RutaBaseSistema.parent_path());
    auto db = vorlan::db::Database::create(s.RutaBaseSistema);
    crearModelos(db);
    db.execute("INSERT INTO xCtbGroup (Prefijo, Codigo, Nombre, Abreviatura) VALUES "
               "('01', '1', 'Soles sistema', 'S/'), ('GR', 'A', 'Grupo sistema', 'GA'), ('UM', 'KG', 'Kilos', 'kg')");
    // These two rows renumber 101 to 1011 and 104 to 1041. The chart update tests expect exactly
    // these numbers and names.
    db.execute("INSERT INTO PLANACTUALIZADO (CUENTA, CUENTAACM, NOMBRE1) VALUES "
               "('101', '1011', 'Caja nueva'), ('104', '1041', 'Bancos nuevo')");
    // This company is counted by the registration test, so another row here would change its
    // expected total.
    db.execute("INSERT INTO xCtbEmp (Codigo, Nombre) VALUES ('10842097316', 'Demostración')");
    return db;
}

} // namespace vorlan::test
