#pragma once
// A company-year database for the balance engine's tests and benchmark: the balance tables made
// from the shipped models (resources/schema/balances.schema, journal.schema) and sized for the
// company's account length, plus a small chart of accounts and asset register of our own.
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ZQ0SACTB/UDSaldosCTB.h"
#include "db/database.h"
#include "db/schemafile.h"
#include "db/text.h"

namespace vorlan::test::sactb {

struct Empresa {
    std::string ano = "2024";
    std::string mes = "05";               // April
    std::string niveles = "21112";
    int longCta = 7;
    std::string nivelesIngresos = "222";
    int longIngresos = 6;
    std::string nivelesEgresos = "22";
    int longEgresos = 4;
};

inline vorlan::db::TableDef modelo(const std::vector<vorlan::db::TableDef>& modelos, const std::string& nombre) {
    for (const auto& m : modelos)
        if (m.name == nombre) return m;
    throw std::runtime_error("model table missing: " + nombre);
}

// The sizes the structure copy gives a company: account fields L, Busqueda 2 L + 11,
// BusquedaDoc L + 53.
inline vorlan::db::TableDef dimensionar(vorlan::db::TableDef t, const std::string& nombre, int longCta) {
    t.name = nombre;
    for (auto& f : t.fields) {
        if (f.name == "Cuenta" || f.name == "Centro_de_Costo" || f.name == "Cuenta_Generadora" || f.name == "CuentaACM" ||
            f.name == "Banco")
            f.size = longCta;
        else if (f.name == "Busqueda")
            f.size = 2 * longCta + 11;
        else if (f.name == "BusquedaDoc")
            f.size = longCta + 53;
    }
    return t;
}

inline vorlan::db::FieldDef campo(std::string nombre, vorlan::db::FieldType tipo, int size = 0,
                                  std::optional<std::string> defecto = std::nullopt) {
    vorlan::db::FieldDef f;
    f.name = std::move(nombre);
    f.type = tipo;
    f.size = size;
    f.defaultValue = std::move(defecto);
    return f;
}

// Creates the balance tables, the chart "Pl" and the asset register "Ac" of the year, and the
// journal table of the period when conDiario is set.
inline void crearEmpresa(vorlan::db::Database& db, const Empresa& e, bool conDiario = false) {
    using vorlan::db::FieldType;
    using vorlan::plugins::nombreTabla;
    const std::string dir = std::string(VORLAN_SOURCE_DIR) + "/resources/schema/";
    const auto modelos = vorlan::db::readSchemaFile(dir + "balances.schema");
    const std::pair<const char*, const char*> tablas[] = {{"xCtbSal", "Sa"},  {"xCtbSal", "Ex"},  {"xCtbNum", "SN"},
                                                          {"xCtbNum", "SE"},  {"xCtbSAct", "AN"}, {"xCtbSAct", "AE"},
                                                          {"xCtbPre", "Pr"},  {"xCtbPre", "El"}};
    for (const auto& [m, prefijo] : tablas)
        db.createTable(dimensionar(modelo(modelos, m), nombreTabla(prefijo, e.ano), e.longCta));

    vorlan::db::TableDef plan;
    plan.name = nombreTabla("Pl", e.ano);
    plan.fields = {campo("IdReg", FieldType::Long),
                   campo("Cuenta", FieldType::Text, e.longCta, "''"),
                   campo("Nombre", FieldType::Text, 60, "''"),
                   campo("Auxiliar", FieldType::Integer, 2, "0"),
                   campo("CtaCte", FieldType::Integer, 2, "0"),
                   campo("Costo", FieldType::Integer, 2, "0"),
                   campo("Ingreso_Presupuesto", FieldType::Text, 12, "''"),
                   campo("Egreso_Presupuesto", FieldType::Text, 12, "''"),
                   campo("Activo_Fijo", FieldType::Integer, 2, "0"),
                   campo("Tipo", FieldType::Integer, 2, "0")};
    plan.fields[0].counter = true;
    plan.indexes = {{"Cuenta", {{"Cuenta", false}}, false, false}, {"IdReg", {{"IdReg", false}}, true, true}};
    db.createTable(plan);

    vorlan::db::TableDef activos;
    activos.name = nombreTabla("Ac", e.ano);
    activos.fields = {campo("Codigo", FieldType::Text, 5, "''"), campo("Tipo", FieldType::Text, 6, "''"),
                      campo("Numero", FieldType::Text, 3, "''"), campo("Nombre", FieldType::Text, 60, "''"),
                      campo("FDepreciacion_Inicial", FieldType::Date)};
    activos.indexes = {{"CodigoTipoNumero", {{"Codigo", false}, {"Tipo", false}, {"Numero", false}}, false, false}};
    db.createTable(activos);

    if (conDiario) {
        const auto diario = vorlan::db::readSchemaFile(dir + "journal.schema");
        db.createTable(dimensionar(modelo(diario, "xCtbTra"), "Tr" + e.mes + e.ano, e.longCta));
    }
}

// The non-zero amount cells of a balance table, "key|column" -> amount.
using Celdas = std::map<std::string, vorlan::db::Currency>;

inline Celdas celdas(vorlan::db::Database& db, const std::string& tabla) {
    const auto def = db.tableDef(tabla);
    const std::string clave = def.field("BusquedaDoc") ? "BusquedaDoc" : (def.field("Busqueda") ? "Busqueda" : "Presupuesto");
    std::vector<std::string> cols;
    for (const auto& f : def.fields)
        if (f.type == vorlan::db::FieldType::Currency) cols.push_back(f.name);
    std::string sql = "SELECT " + vorlan::db::quoteName(clave);
    for (const auto& c : cols) sql += ", " + vorlan::db::quoteName(c);
    auto st = db.prepare(sql + " FROM " + vorlan::db::quoteName(tabla));
    Celdas out;
    while (st.step())
        for (std::size_t i = 0; i < cols.size(); ++i) {
            const vorlan::db::Currency c = st.columnCurrency(static_cast<int>(i + 1));
            if (!c.isZero()) out[st.columnText(0) + "|" + cols[i]] = c;
        }
    return out;
}

// Keys as the text collation tells them apart (claveJet): those of `claves`, or of the rows of
// the account table `tabla`.
inline std::set<std::string> clavesJet(const std::vector<std::string>& claves) {
    std::set<std::string> r;
    for (const auto& c : claves) r.insert(vorlan::db::text::claveJet(c));
    return r;
}
inline std::set<std::string> clavesJet(vorlan::db::Database& db, const std::string& tabla) {
    std::set<std::string> r;
    auto st = db.prepare("SELECT Busqueda FROM " + vorlan::db::quoteName(tabla));
    while (st.step()) r.insert(vorlan::db::text::claveJet(st.columnText(0)));
    return r;
}

// Flags of one account of the chart.
struct CuentaPlan {
    std::string cuenta;
    int auxiliar = 0;
    int ctaCte = 0;
    int costo = 0;
    std::string ingreso;
    std::string egreso;
    int activoFijo = 0;
    int tipo = 0;
};

inline void agregarCuenta(vorlan::db::Database& db, const Empresa& e, const CuentaPlan& c) {
    using vorlan::db::Value;
    db.execute("INSERT INTO " + vorlan::db::quoteName(vorlan::plugins::nombreTabla("Pl", e.ano)) +
                   " (Cuenta, Auxiliar, CtaCte, Costo, Ingreso_Presupuesto, Egreso_Presupuesto, Activo_Fijo, Tipo)"
                   " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
               {Value(c.cuenta), Value(c.auxiliar), Value(c.ctaCte), Value(c.costo), Value(c.ingreso), Value(c.egreso),
                Value(c.activoFijo), Value(c.tipo)});
}

// A budget element row (code filled out to the tree's length).
inline void agregarElemento(vorlan::db::Database& db, const std::string& tabla, const std::string& codigo, int largo) {
    using vorlan::db::Value;
    std::string c = codigo;
    c.resize(static_cast<std::size_t>(largo), ' ');
    db.execute("INSERT INTO " + vorlan::db::quoteName(tabla) + " (Presupuesto, Longitud) VALUES (?1, ?2)",
               {Value(c), Value(static_cast<int>(codigo.size()))});
}

// The company of the engine's cases: its tables (crearEmpresa), an expense account with every
// analysis (auxiliary, current account, cost centre, both budget trees, fixed asset), a
// receivable and a payable, the case's `otras` accounts after them, and the two budget trees
// 01 > 0102 > 010203 (income) and 01 > 0102 (expense).
inline void crearEmpresaConAnalisis(vorlan::db::Database& db, const Empresa& e, const std::vector<CuentaPlan>& otras,
                                    bool conDiario = false) {
    using vorlan::plugins::nombreTabla;
    crearEmpresa(db, e, conDiario);
    agregarCuenta(db, e, {"6561101", 1, 1, 1, "010203", "0102", 1, 1});
    agregarCuenta(db, e, {"1212101", 1, 1, 0, "", "", 0, 1});
    agregarCuenta(db, e, {"4212101", 1, 1, 0, "", "", 0, 3});
    for (const auto& c : otras) agregarCuenta(db, e, c);
    for (const char* c : {"01", "0102", "010203"}) agregarElemento(db, nombreTabla("El", e.ano), c, e.longIngresos);
    for (const char* c : {"01", "0102"}) agregarElemento(db, nombreTabla("Pr", e.ano), c, e.longEgresos);
}

// Hands the engine every setting, as the voucher window does when it opens.
inline void configurar(vorlan::plugins::UDSaldosCTB& motor, vorlan::db::Database& db, const Empresa& e) {
    using vorlan::plugins::nombreTabla;
    motor.tiLongcta(e.longCta);
    motor.tcNiveles(e.niveles);
    motor.tcNivelesEgresos(e.nivelesEgresos);
    motor.tcNivelesIngresos(e.nivelesIngresos);
    motor.tdbEmpresa(db);
    motor.tiLongIngresos(e.longIngresos);
    motor.tiLongEgresos(e.longEgresos);
    motor.trsControlActME(nombreTabla("AE", e.ano));
    motor.trsControlActMN(nombreTabla("AN", e.ano));
    motor.trsControlDocME(nombreTabla("SE", e.ano));
    motor.trsControlDocMN(nombreTabla("SN", e.ano));
    motor.trsControlIng(nombreTabla("El", e.ano));
    motor.trsControlPre(nombreTabla("Pr", e.ano));
    motor.trsControlME(nombreTabla("Ex", e.ano));
    motor.trsControlMN(nombreTabla("Sa", e.ano));
    motor.trsPlan(nombreTabla("Pl", e.ano));
    motor.tcMespro(e.mes);
    motor.tcAnoPro(e.ano);
}

} // namespace vorlan::test::sactb
