// The shipped system database holds the model tables, template rows and system tables that
// the structure verification and the rest of the program rely on.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "db/database.h"

namespace {

using vorlan::db::Database;
using vorlan::db::FieldType;
using vorlan::db::TableDef;

// Checks the shipped system database, opened read-only, first for its structure and then for its
// rows. The structure tests compare table definitions with the hand-written list in models(), with
// naming rules applied to every table, and between templates and the tables they seed. The row
// tests run SQL, mostly through count, and many of them count the rows that break a rule and
// expect zero. Such a check also passes on an empty table, so several stand next to one that
// requires rows. Each test opens its own connection here, so they can run alone or in any order.
Database openSystem() {
    Database::Options o;
    o.readOnly = true;
    return Database::open(VORLAN_SYSTEM_DB, o);
}

// Used on both sides of a name comparison, so that "IdReg" and "IDREG" count as the same name. It
// works byte by byte, and the cast to unsigned char is needed because toupper is undefined for
// negative values, which the bytes of a non-ASCII name can be where char is signed.
std::string upper(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// One index a model table must have. The fields are in key order, and `primary` is compared
// exactly, so an entry that leaves it out demands an index that is not primary.
struct IndexSpec {
    std::string name;
    std::vector<std::string> fields;
    bool primary = false;
};

// The least a model table must offer. Extra columns or indexes in the database do not fail the
// test, and an entry with both lists empty, such as xCtbTrap, only requires that the table exists.
struct ModelSpec {
    std::string table;
    std::vector<std::string> columns;
    std::vector<IndexSpec> indexes;
};

// The model tables of a company-year database, with the columns and indexes the program
// relies on.
const std::vector<ModelSpec>& models() {
    // Built once, on the first call, and returned by reference. An index may name a field that the
    // column list leaves out: xCtbDoc asks for an index on IdReg without listing IdReg as a
    // column. The order of the columns here has no meaning, as they are looked up by name.
    static const std::vector<ModelSpec> m = {
        {"xCtbPla",
         {"Cuenta", "Nombre", "Analisis", "Longitud", "Tipo", "Tipo1", "Auxiliar", "CtaCte", "Categoria", "Costo",
          "Costo_Ingreso", "Costo_Egreso", "Ingreso_Egreso", "Activo_Fijo", "Diferencia_de_Cambio",
          "DiferenciaMovimiento", "Flujo_de_Efectivo", "Ingreso_Presupuesto", "Egreso_Presupuesto", "CuentaACM",
          "Usuario", "Fecha", "Usuario_mod", "Actualizacion", "IdReg"},
         {{"Cuenta", {"Cuenta"}}, {"Nombre", {"Nombre"}}, {"IdReg", {"IdReg"}, true}}},
        {"xCtbMPla", {"Cuenta_Generadora", "Cuenta", "Debe", "Haber", "IdReg"},
         {{"CtaGeneradora", {"Cuenta_Generadora"}}, {"IdReg", {"IdReg"}, true}}},
        {"xCtbPre", {"Presupuesto", "Longitud"}, {{"Presupuesto", {"Presupuesto"}}}},
        {"xCtbDoc", {"Codigo", "Nombre", "Abreviatura", "Vencimiento", "Referencia", "Medio_de_Pago"},
         {{"Codigo", {"Codigo"}}, {"Nombre", {"Nombre"}}, {"IdReg", {"IdReg"}, true}}},
        {"xCtbCam", {"Fecha", "Compra", "Venta", "Usuario", "Ingreso", "Usuario_mod", "Actualizacion"},
         {{"Fecha", {"Fecha"}}, {"IdReg", {"IdReg"}, true}}},
        {"xCtbDif", {"Ano", "Cuenta", "Cuenta_Generadora", "Usuario"}, {{"Ano", {"Ano"}}}},
        {"xCtbMEstFin", {"Prefijo", "Codigo", "Nombre", "Rubro", "Formula", "Formula11", "Signo", "SubGrupo", "Grupo",
                         "MainGroup", "Apertura", "Setiembre", "Cierre", "AperturaME", "CierreME", "P0", "P11"},
         {{"Codigo", {"Codigo"}}, {"PrefijoCodigo", {"Prefijo", "Codigo"}}}},
        {"xCtbAux", {"Auxiliar", "Nombre", "RUC", "Tipo_Documento", "NVia", "Distrito"},
         {{"Nombre", {"Nombre"}}, {"Auxiliar", {"Auxiliar"}}, {"IdReg", {"IdReg"}, true}, {"RUC", {"RUC"}}}},
        {"xCtbMAux2", {"Auxiliar", "Categoria"},
         {{"Auxiliar", {"Auxiliar"}}, {"AuxiliarCategoria", {"Auxiliar", "Categoria"}}, {"IdReg", {"IdReg"}, true}}},
        {"xCtbVou", {"Codigo", "Nombre", "Abreviatura", "Moneda", "Cuentas", "SubDiario", "PDB", "FF", "Impreso",
                     "Vinculo", "Fila"},
         {{"Codigo", {"Codigo"}}, {"Nombre", {"Nombre"}}, {"IdReg", {"IdReg"}, true}}},
        {"xCtbSal", {"Busqueda", "Apertura_Debe", "Cierre_Haber"}, {{"Busqueda", {"Busqueda"}, true}}},
        {"xCtbGroup", {"Prefijo", "Codigo", "PrefijoCodigo", "Nombre", "Abreviatura", "Cuenta", "Ingreso"},
         {{"Nombre", {"Nombre"}}, {"PrefijoCodigo", {"Prefijo", "Codigo"}}}},
        {"xCtbBan", {"Codigo", "Cuenta", "Nombre", "Numero_de_Cuenta", "Moneda", "Codigo_Sunat"},
         {{"Cuenta", {"Cuenta"}}, {"Nombre", {"Nombre"}}, {"IdReg", {"IdReg"}, true}}},
        {"xCtbAct", {"Codigo", "Tipo", "Numero", "Nombre", "Situacion", "Porc_Depreciacion", "Cuenta"},
         {{"CodigoTipoNumero", {"Codigo", "Tipo", "Numero"}}, {"Nombre", {"Nombre"}}, {"IdReg", {"IdReg"}, true}}},
        {"xCtbMVou", {"Codigo", "Fila", "CodCuenta", "Cuenta", "Partida", "Moneda", "Formula", "Debe", "Haber"},
         {{"Codigo", {"Codigo"}}, {"CodigoFila", {"Codigo", "Fila"}}, {"IdReg", {"IdReg"}, true}}},
        {"xCtbNum", {"BusquedaDoc", "Auxiliar", "Cuenta"},
         {{"Busqueda", {"BusquedaDoc"}, true}, {"AuxiliarCuenta", {"Auxiliar", "Cuenta"}}}},
        {"xCtbAgrupacion", {"Codigo", "Nombre", "Longitud"}, {{"Codigo", {"Codigo"}}, {"IdReg", {"IdReg"}, true}}},
        {"xCtbSAct", {"Busqueda", "Activo", "Tipo", "Numero", "Cuenta"},
         {{"Busqueda", {"Busqueda"}}, {"ActivoTipoNumero", {"Activo", "Tipo", "Numero"}},
          {"CuentaActivoTipoNumero", {"Cuenta", "Activo", "Tipo", "Numero"}}, {"IdReg", {"IdReg"}, true}}},
        {"xCtbTra", {"Registro", "Cuenta", "TipoNumero", "Chain", "EnFacturacion"},
         {{"TipoNumero", {"TipoNumero"}}, {"CuentaAuxiliar", {"Cuenta", "Auxiliar", "Numero_Documento"}}}},
        {"xCtbMTra", {"TipoNumero", "NroFiscalBeneficiario", "VinculoContribuyente", "RentaBruta", "Deduccion",
                      "RentaNeta", "Tasa", "ImpuestoRetenido", "Convenio", "TablaExoneracion", "TipoRenta",
                      "ModalidaddeServicio", "AplicacionParrafo"},
         {{"TipoNumero", {"TipoNumero"}, true}}},
        {"xCtbComercial", {"Id", "Nombre", "Inicio_Comercial", "Final_Comercial"}, {}},
        {"xCtbEmp", {"Codigo", "Nombre", "RUC", "Path", "Tipo_Plan", "Niveles", "INiveles", "ENiveles", "User",
                     "Password", "Version", "EnRER"},
         {{"Codigo", {"Codigo"}, true}}},
        {"ForIngyEgr", {"Codigo", "Orden", "Cuenta", "Grupo", "Rubros", "Signo"}, {}},
        {"xCtbRatios", {"Codigo", "IdReg", "Nombre", "Formula", "Comment", "Valores", "P0"}, {}},
        {"xCtbVariables", {"Codigo", "Nombre"}, {}},
        {"xCtbCtas_Variable", {"Cuenta", "Nombre", "Partida", "Codigo_Variable", "Orden"}, {}},
        {"xCtbEstFin", {"Codigo", "Nombre"}, {}},
        {"xCtbCtas_Estados", {"Cuenta", "Nombre", "Partida", "Codigo_Variable", "Orden"}, {}},
        {"xCtbVariables_EstFin", {"Codigo", "Nombre"}, {}},
        {"xCtbImptr", {"Item", "CtaDebe", "ColDebe", "CtaHaber", "ColHaber", "Nombre", "Debe", "Haber", "Documento"},
         {{"Item", {"Item"}}}},
        {"xCtbFlujo", {"Id", "Codigo", "Nombre"}, {}},
        {"xCtbGrupos", {"Codigo", "Nombre"}, {}},
        {"xCtbCtasCierre", {"Grupo", "Orden", "Cuenta", "Cuenta_Debe", "Cuenta_Haber", "Detalle"}, {}},
        {"CueReporte", {"Codigo", "Orden", "Cuenta1", "Signo1", "Cuenta10", "Cuenta20", "Signo20"}, {}},
        {"OrdReporte", {"Codigo", "Documentos", "Nombre", "Orden", "Signo"}, {}},
        {"TitReporte", {"Codigo", "ORDEN", "Titulo1", "Titulo20"}, {}},
        {"Formatos", {"Codigo", "Orden", "Grupo", "Rubros", "Cuenta", "Signo", "Monto1", "Monto14", "Bold1",
                      "Inferior2"},
         {}},
        {"xCtbCierres", {"Año", "Apertura", "Enero", "Setiembre", "Diciembre", "Cierre"}, {}},
        {"xCtbPas", {"Abreviatura", "Nombre", "Password", "Usuario", "Fecha", "Usuario_Mod", "Actualizacion"},
         {{"Abreviatura", {"Abreviatura"}, true}}},
        {"xCtbPa1", {"Abreviatura", "Opciones", "Acceso", "Adicionar", "Modificar", "Eliminar", "Imprimir",
                     "Configuracion", "Modo", "Orden"},
         {}},
        {"xCtbLibroInv", {"Codigo", "Tipo", "Numero", "Apellidos", "Denominacion", "Valor", "Cantidad", "Cuenta1",
                          "Signo1", "Cuenta2", "Signo2", "Cuenta7", "Total"},
         {}},
        {"PatCue", {"Codigo", "Cuenta1", "Signo1", "Cuenta12", "Signo12", "IdReg"}, {{"IdReg", {"IdReg"}, true}}},
        {"PatTit", {"Codigo", "Titulo1", "Titulo12"}, {}},
        {"PatNom", {"Codigo", "Nombre"}, {{"Codigo", {"Codigo"}}}},
        {"xCtbCapital", {"Capital", "Valor", "Suscritas", "Pagadas", "Accionistas"}, {}},
        {"xComplete", {"Nombre"}, {{"Nombre", {"Nombre"}}}},
        {"xCtbDestino", {"Codigo", "Nombre", "Tipo"}, {}},
        {"SysUsers", {"Empresa", "Mes", "Ano", "wLeft", "wTop", "wHeight", "wWidth", "Arrastre", "Maximizado",
                      "Generico", "Counter"},
         {}},
        {"BackupDiario", {"Campo"}, {{"Campo", {"Campo"}}}},
        {"xCtbTrap", {}, {}},
    };
    return m;
}

TEST(SystemDatabase, ModelTablesHaveTheirColumnsAndIndexes) {
    auto db = openSystem();
    for (const auto& modelo : models()) {
        SCOPED_TRACE(modelo.table);
        // An ASSERT ends the whole test, so the tables after a missing one are not checked in that
        // run. The column checks below use EXPECT and report every missing column of a table
        // together.
        ASSERT_TRUE(db.hasTable(modelo.table));
        TableDef def = db.tableDef(modelo.table);
        for (const auto& c : modelo.columns) EXPECT_NE(def.field(c), nullptr) << c;
        for (const auto& want : modelo.indexes) {
            // Points into def.indexes, so `def` must stay alive and unchanged while `found` is in
            // use. Names are matched without regard to case.
            const vorlan::db::IndexDef* found = nullptr;
            for (const auto& ix : def.indexes)
                if (upper(ix.name) == upper(want.name)) found = &ix;
            ASSERT_NE(found, nullptr) << "index " << want.name;
            // The sizes must agree before the loop below, which indexes both lists with the same
            // `i`. The comparison is by position: an index on Codigo, Prefijo does not satisfy one
            // wanted on Prefijo, Codigo.
            ASSERT_EQ(found->fields.size(), want.fields.size()) << want.name;
            for (std::size_t i = 0; i < want.fields.size(); ++i)
                EXPECT_EQ(upper(found->fields[i].name), upper(want.fields[i])) << want.name;
            EXPECT_EQ(found->primary, want.primary) << want.name;
        }
    }
}

// Applies rules by column name to every table the database reports, so a table added later is
// covered without being listed in models().
TEST(SystemDatabase, ColumnRulesHoldOnEveryTable) {
    auto db = openSystem();
    // The names in both sets are in capitals because they are looked up with the result of
    // upper(). A name added in mixed case would never match, and its rule would silently not
    // apply.
    const std::set<std::string> accountFields = {"CUENTA", "CUENTA_GENERADORA", "CENTRO_DE_COSTO", "CUENTAACM", "BANCO"};
    const std::set<std::string> counters = {"IDVOU", "IDREG", "ID", "IDPLAN", "REGISTRO"};
    for (const auto& name : db.tableNames()) {
        SCOPED_TRACE(name);
        TableDef def = db.tableDef(name);
        for (const auto& f : def.fields) {
            const std::string n = upper(f.name);
            // The two search columns must be text like the account columns, but the minimum width
            // below is asked of the account columns only.
            if (accountFields.count(n) || n == "BUSQUEDA" || n == "BUSQUEDADOC") {
                EXPECT_EQ(f.type, FieldType::Text) << f.name;
            }
            if (accountFields.count(n)) {
                // A minimum, not an exact size: an account column of 12 or more characters passes,
                // one of 11 fails.
                EXPECT_GE(f.size, 12) << f.name;
            }
            // The register work table's Id is the supplier's identity-document type.
            if (counters.count(n) && !(name == "xCtbCompras" && n == "ID")) {
                // The exemption covers that one column of that one table; an IdReg in the same
                // table would still have to be a counter.
                EXPECT_TRUE(f.counter) << f.name;
            }
            if (f.type == FieldType::Date) {
                // The default is compared as SQL text, with its single quotes. A date column
                // without a default reads as an empty text here and fails.
                EXPECT_EQ(f.defaultValue.value_or(""), "'1980-01-01'") << f.name;
            }
        }
    }
    // PlanEmpresarial is not in models(), so this is where its Longitud column is checked by name.
    for (const char* t : {"xCtbPla", "xCtbPre", "PlanEmpresarial"})
        EXPECT_NE(db.tableDef(t).field("Longitud"), nullptr) << t;
}

// The check runs one way: each column of a template must exist in the table it seeds, while that
// table may have columns the template lacks. Renaming a column in a model table therefore means
// renaming it in its template as well.
TEST(SystemDatabase, TemplateColumnsExistInTheTablesTheySeed) {
    auto db = openSystem();
    const std::vector<std::pair<std::string, std::string>> seeds = {
        {"PlanEmpresarial", "xCtbPla"},        {"MPlanEmpresarial", "xCtbMPla"},
        {"VouchersEmpresarial", "xCtbVou"},    {"MVouchersEmpresarial", "xCtbMVou"},
        {"CuentasEmpresarial", "CueReporte"},  {"xCtbComercial", "xCtbComercial"},
        {"PLANACTUALIZADO", "PLANACTUALIZADO"}};
    for (const auto& [tpl, model] : seeds) {
        SCOPED_TRACE(tpl);
        TableDef t = db.tableDef(tpl), m = db.tableDef(model);
        for (const auto& f : t.fields) EXPECT_NE(m.field(f.name), nullptr) << f.name;
    }
    // The register readers take the forty fields after Codigo by position.
    TableDef cue = db.tableDef("CueReporte");
    // Needed before fields[41] is read below. Position 0 is Codigo, positions 1 to 40 are the
    // forty fields and position 41 is Orden.
    ASSERT_GE(cue.fields.size(), 42u);
    EXPECT_EQ(cue.fields[0].name, "Codigo");
    EXPECT_EQ(cue.fields[1].name, "Cuenta1");
    // Together with Cuenta1 at position 1, this pins both ends of the block. A column inserted
    // before or inside it would push Signo20 off position 40, even though a lookup by name would
    // still succeed.
    EXPECT_EQ(cue.fields[40].name, "Signo20");
    EXPECT_EQ(cue.fields[41].name, "Orden");
}

// Runs a query that gives a single number, with `params` filling its question marks in order. A
// query that returns no row reads as 0.
std::int64_t count(Database& db, const std::string& sql, std::initializer_list<vorlan::db::Value> params = {}) {
    return db.scalar(sql, params).value_or(0).toInt();
}

// Checks the template chart of accounts and the tables that refer to it. Most queries count
// offending rows, so a failure shows how many there are but not which; running the query with the
// columns in place of COUNT(*) lists them.
TEST(SystemDatabase, ChartOfAccountsHoldsThePcge) {
    auto db = openSystem();
    for (const char* code : {"10", "101", "1041", "40111", "421", "4212", "601", "6011", "79", "791", "941"}) {
        auto name = db.scalar("SELECT Nombre FROM PlanEmpresarial WHERE Cuenta = ?", {code});
        // Stops the test before `name` is dereferenced, which an absent account would make
        // undefined.
        ASSERT_TRUE(name.has_value()) << code;
        EXPECT_FALSE(name->toText().empty()) << code;
    }
    // Longitud repeats the length of the code: account 4212 must hold 4. Anyone adding an account
    // to the template has to fill both in step.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM PlanEmpresarial WHERE Longitud <> Len(Trim(Cuenta))"), 0);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM PlanEmpresarial WHERE Longitud < 2"), 0);
    // Postings go to the deepest accounts; flags only on them.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM PlanEmpresarial WHERE Cuenta IN ('40111', '1041', '791') AND Analisis"), 3);
    // These are the parents of the accounts above: 40 and 4011 lead to 40111, and 79 leads to 791.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM PlanEmpresarial WHERE Cuenta IN ('40', '4011', '79') AND Analisis"), 0);
    // No account marked Analisis may be the beginning of a longer one. If 4011 were marked, the
    // row 40111 would match it, since its first four characters are 4011, and the count would be
    // 1. Adding a subaccount to a marked account thus means clearing the parent's mark.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM PlanEmpresarial p WHERE Analisis AND EXISTS "
                        "(SELECT 1 FROM PlanEmpresarial q WHERE Len(q.Cuenta) > Len(p.Cuenta) AND "
                        "Mid(q.Cuenta, 1, Len(p.Cuenta)) = p.Cuenta)"),
              0);
    // The parentheses keep NOT Analisis applied to the whole list of flags; without them, a marked
    // account with a CtaCte flag would be counted too.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM PlanEmpresarial WHERE NOT Analisis AND (Auxiliar <> 0 OR CtaCte <> 0 "
                        "OR Costo <> 0 OR Activo_Fijo <> 0 OR Flujo_de_Efectivo <> 0 OR Ingreso_Egreso <> '')"),
              0);
    // Every account has its parent on each shorter level of "21112" (2, 3, 4, 5 characters).
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM PlanEmpresarial p, (SELECT 2 AS L UNION SELECT 3 UNION SELECT 4 UNION "
                        "SELECT 5) n WHERE Len(p.Cuenta) > n.L AND NOT EXISTS (SELECT 1 FROM PlanEmpresarial q WHERE "
                        "q.Cuenta = Mid(p.Cuenta, 1, n.L))"),
              0);
    // Expecting exactly 1 fails when the account is absent, when it is marked Analisis and when it
    // is entered twice.
    for (const char* code : {"3340", "383", "3835", "6833", "68335"})
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM PlanEmpresarial WHERE Cuenta = ? AND NOT Analisis", {code}), 1) << code;
    // The option list of the rights: 90 options in order, each with its text and mode.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM xCtbPa1 WHERE Abreviatura = '' AND Opciones <> '' AND Orden BETWEEN 0 AND 89"), 90);
    // Ninety rows could still repeat a position: with two rows at 5 and none at 6 the row count
    // stays 90, but only 89 distinct values remain.
    EXPECT_EQ(count(db, "SELECT COUNT(DISTINCT Orden) FROM xCtbPa1 WHERE Abreviatura = ''"), 90);
    // Every account's class is a heading of the statement groups.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM PlanEmpresarial WHERE Tipo NOT IN (SELECT Id FROM xCtbComercial)"), 0);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM xCtbComercial WHERE Nombre = 'Patrimonio'"), 1);
    // The join keeps the pairs that agree in Id, name and both limits, and its count must equal
    // the size of xCtbBalance. A heading changed in one table alone drops out of the join and the
    // counts differ, so the two must be edited together.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM xCtbComercial c JOIN xCtbBalance b ON b.Id = c.Id AND b.Nombre = c.Nombre "
                        "AND b.Inicio_Comercial = c.Inicio_Comercial AND b.Final_Comercial = c.Final_Comercial"),
              count(db, "SELECT COUNT(*) FROM xCtbBalance"));
    // Destination lines and voucher entry lines name accounts of the chart; the voucher lines only
    // accounts that also exist when the chart is seeded up to length 5.
    EXPECT_GT(count(db, "SELECT COUNT(*) FROM MPlanEmpresarial"), 0);
    // Both ends of a destination line are checked: the account that generates it and the account
    // that receives it.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM MPlanEmpresarial m WHERE NOT EXISTS (SELECT 1 FROM PlanEmpresarial p "
                        "WHERE p.Cuenta = m.Cuenta) OR NOT EXISTS (SELECT 1 FROM PlanEmpresarial p WHERE p.Cuenta = "
                        "m.Cuenta_Generadora)"),
              0);
    EXPECT_GT(count(db, "SELECT COUNT(*) FROM MVouchersEmpresarial"), 0);
    // Existing in the chart is not enough here: the account must also be marked Analisis and have
    // at most 5 characters. A line on a valid account of 6 characters is counted as an offender.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM MVouchersEmpresarial m WHERE NOT EXISTS (SELECT 1 FROM PlanEmpresarial p "
                        "WHERE p.Cuenta = m.Cuenta AND p.Analisis AND p.Longitud <= 5)"),
              0);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM MVouchersEmpresarial m WHERE NOT EXISTS (SELECT 1 FROM "
                        "VouchersEmpresarial v WHERE v.Codigo = m.Codigo)"),
              0);
    // The 2020 mapping lists only accounts that change, each onto an account of the template.
    EXPECT_GT(count(db, "SELECT COUNT(*) FROM PLANACTUALIZADO"), 0);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM PLANACTUALIZADO WHERE CUENTA = CUENTAACM"), 0);
    // The new code must be in the chart and the old one must not. Putting an old account back into
    // the template without removing its mapping row makes this count rise.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM PLANACTUALIZADO m WHERE NOT EXISTS (SELECT 1 FROM PlanEmpresarial p "
                        "WHERE p.Cuenta = m.CUENTAACM) OR EXISTS (SELECT 1 FROM PlanEmpresarial p WHERE p.Cuenta = m.CUENTA)"),
              0);
}

// Checks individual rows of the code, report and system tables, and that certain tables ship
// empty.
TEST(SystemDatabase, SeedRowsTheVerificationNeeds) {
    auto db = openSystem();
    EXPECT_EQ(db.scalar("SELECT Nombre FROM xCtbDoc WHERE Codigo = '01'").value_or("").toText(), "Factura");
    // PrefijoCodigo is the prefix and the code joined: MN and 000001 give MN000001. It is stored
    // rather than computed, so a changed prefix or code needs it rewritten.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM xCtbGroup WHERE PrefijoCodigo <> Prefijo || Codigo"), 0);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM xCtbGroup WHERE Prefijo = 'MN' AND Codigo = '000001' AND Abreviatura = 'PEN'"), 1);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM xCtbGroup WHERE PrefijoCodigo = 'VR999999'"), 0);
    for (int n = 1; n <= 15; ++n) {
        // Report codes are text of two digits, so 9 becomes "09" and 10 stays "10".
        const std::string code = (n < 10 ? "0" : "") + std::to_string(n);
        SCOPED_TRACE(code);
        EXPECT_GT(count(db, "SELECT COUNT(*) FROM CuentasEmpresarial WHERE Codigo = ?", {code}), 0);
        EXPECT_GT(count(db, "SELECT COUNT(*) FROM OrdReporte WHERE Codigo = ?", {code}), 0);
        // Seven distinct values between 0 and 6 mean that none is absent. With the total of 7
        // checked next, there is exactly one title row for each ORDEN, with no duplicates and none
        // outside the range.
        EXPECT_EQ(count(db, "SELECT COUNT(DISTINCT ORDEN) FROM TitReporte WHERE Codigo = ? AND ORDEN BETWEEN 0 AND 6", {code}), 7);
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM TitReporte WHERE Codigo = ?", {code}), 7);
    }
    // Codes in Formatos have three digits, unlike the two-digit report codes above.
    EXPECT_GT(count(db, "SELECT COUNT(*) FROM Formatos WHERE Codigo = '001'"), 0);
    EXPECT_GT(count(db, "SELECT COUNT(*) FROM Formatos WHERE Codigo = '002'"), 0);
    // Each document code used by a report order must exist in xCtbDoc, so removing a document type
    // there means removing the orders that use it.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM OrdReporte o WHERE NOT EXISTS (SELECT 1 FROM xCtbDoc d WHERE d.Codigo = o.Documentos)"), 0);
    // System rows: the demonstration company and the session row; no built-in user.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM xCtbEmp WHERE Codigo = '10842097316' AND Niveles = '21112'"), 1);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM SysUsers"), 1);
    // A database saved after someone has added a user, or rights for one, fails here and on the
    // next line.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM xCtbPas"), 0);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM xCtbPa1 WHERE Abreviatura <> ''"), 0);   // only the option list
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM xCtbCam"), 0);
}

// What a company made from the template needs to post its first purchase and sale and to find
// its current accounts: no account asks for a grouping code (none ships); every current account
// carries a type of auxiliary of the code table, customers and suppliers; every purchase of
// stock goes to its inventory account and its variation.
TEST(SystemDatabase, TheTemplateWorksWithoutFurtherSetUp) {
    auto db = openSystem();
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM PlanEmpresarial WHERE Costo_Ingreso <> 0 OR Costo_Egreso <> 0"), 0);
    // Makes sure there are current accounts at all, as the next check would pass if there were
    // none.
    EXPECT_GT(count(db, "SELECT COUNT(*) FROM PlanEmpresarial WHERE CtaCte = 1"), 0);
    // The prefix matters as much as the code: 000001 also exists under MN, and a match there would
    // not make the category valid.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM PlanEmpresarial p WHERE CtaCte = 1 AND NOT EXISTS (SELECT 1 FROM "
                        "xCtbGroup g WHERE g.Prefijo = 'CX' AND g.Codigo = p.Categoria)"),
              0);
    // An account and the category it must carry.
    struct Caso {
        const char* cuenta;
        const char* categoria;
    };
    // An account absent from the template yields an empty text, which differs from both expected
    // categories and so fails.
    for (const Caso& c : {Caso{"1212", "000001"}, Caso{"4212", "000002"}})
        EXPECT_EQ(db.scalar("SELECT Categoria FROM PlanEmpresarial WHERE Cuenta = ?", {c.cuenta}).value_or("").toText(),
                  c.categoria)
            << c.cuenta;
    // Every analysis account of 60 sends 100 % to class 2 on the debit and to 61 on the credit.
    auto st = db.prepare("SELECT Cuenta FROM PlanEmpresarial WHERE Analisis AND Cuenta LIKE '60%'");
    // Counts the accounts visited. If the query found none, the loop would check nothing, and the
    // final expectation turns that into a failure.
    int compras = 0;
    while (st.step()) {
        const std::string c = st.columnText(0);
        SCOPED_TRACE(c);
        ++compras;
        // The amounts are added up, so the debit may be split over several class 2 accounts, for
        // example 60 and 40, as long as the total is 100. The credit below follows the same rule
        // over the accounts that begin with 61. Lines to other accounts are not looked at.
        EXPECT_EQ(count(db, "SELECT SUM(Debe) FROM MPlanEmpresarial WHERE Cuenta_Generadora = ? AND Cuenta LIKE '2%'", {c}), 100);
        EXPECT_EQ(count(db, "SELECT SUM(Haber) FROM MPlanEmpresarial WHERE Cuenta_Generadora = ? AND Cuenta LIKE '61%'", {c}), 100);
    }
    EXPECT_GT(compras, 0);
}

} // namespace
