// The journal keeps one b-tree per access path, and every query the program runs on a month's
// lines still finds them through an index where it did before.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "db/database.h"

using namespace vorlan::db;

namespace {

// How a query reaches the journal table T: 0 through an index lookup, 1 reading a whole index
// in its order, 2 reading the whole table; and the temporary sorts it needs.
struct Acceso {
    std::vector<int> pasos;
    int ordenaciones = 0;
};

Acceso plan(Database& d, const std::string& sql) {
    Acceso a;
    auto st = d.prepare("EXPLAIN QUERY PLAN " + sql);
    while (st.step()) {
        const std::string detalle = st.columnText(3);
        if (detalle.find("TEMP B-TREE") != std::string::npos) ++a.ordenaciones;
        // The journal is T, or under the aliases Tr, ja and jb.
        const auto inicio = detalle.find(' ');
        const std::string tabla = inicio == std::string::npos ? std::string() : detalle.substr(inicio + 1, detalle.find(' ', inicio + 1) - inicio - 1);
        if (tabla != "T" && tabla != "Tr" && tabla != "ja" && tabla != "jb") continue;
        if (detalle.rfind("SEARCH", 0) == 0) a.pasos.push_back(0);
        else if (detalle.rfind("SCAN", 0) == 0) a.pasos.push_back(detalle.find("USING") != std::string::npos ? 1 : 2);
    }
    return a;
}

} // namespace

TEST(Diario, EveryJournalQueryKeepsItsIndex) {
    Database modelos = Database::open(VORLAN_SYSTEM_DB);
    const TableDef modelo = modelos.tableDef("xCtbTra");
    ASSERT_TRUE(modelo.field("MesPro"));
    Database nuevo = Database::memory(), anterior = Database::memory();
    for (Database* d : {&nuevo, &anterior}) {
        TableDef t = modelo;
        t.name = "T";
        d->createTable(t);
        d->execute("CREATE TABLE Vo (Codigo TEXT(3) COLLATE JET, Nombre TEXT(60) COLLATE JET)");
        d->execute("CREATE INDEX Vo_Codigo ON Vo (Codigo)");
        d->execute("CREATE TABLE MPl (Cuenta TEXT(7) COLLATE JET)");
    }
    // The indexes the journal had before: the row key, and two leading columns of others.
    // TipoNumero stays: it reads a voucher's lines in the order they were written.
    anterior.createIndex("T", IndexDef{"Registro", {{"Registro", false}}, true, true});
    for (const char* c : {"Tipo", "Cuenta"}) anterior.createIndex("T", IndexDef{c, {{c, false}}, false, false});
    // What the upgrade drops: the indexes that add no access path and the model does not have.
    std::vector<std::string> sobran;
    for (const auto& ix : anterior.redundantIndexes("T"))
        if (std::none_of(modelo.indexes.begin(), modelo.indexes.end(), [&](const IndexDef& m) { return m.name == ix.name; }))
            sobran.push_back(ix.name);
    EXPECT_EQ(sobran, (std::vector<std::string>{"Registro", "Tipo", "Cuenta"}));

    const char* const consultas[] = {
        // voucher window: the month's list (all, a category, one type), its lines, numbering
        "SELECT a.TipoNumero, a.Tipo, b.Nombre AS Nombre, a.Numero, SUM(a.DebeMN) AS DebeMN FROM (SELECT TipoNumero, "
        "Tipo, Numero, SUM(DebeMN) AS DebeMN FROM T GROUP BY TipoNumero, Tipo, Numero) a INNER JOIN Vo b ON a.Tipo = "
        "b.Codigo GROUP BY a.TipoNumero, a.Tipo, b.Nombre, a.Numero ORDER BY a.TipoNumero",
        "SELECT a.TipoNumero, SUM(a.DebeMN) FROM (SELECT TipoNumero, Tipo, Numero, SUM(DebeMN) AS DebeMN FROM T WHERE "
        "(Tipo Between '010' AND '039') GROUP BY TipoNumero, Tipo, Numero) a INNER JOIN Vo b ON a.Tipo = b.Codigo "
        "GROUP BY a.TipoNumero, a.Tipo, b.Nombre, a.Numero ORDER BY a.TipoNumero",
        "SELECT a.TipoNumero, SUM(a.DebeMN) FROM (SELECT TipoNumero, Tipo, Numero, SUM(DebeMN) AS DebeMN FROM T WHERE "
        "Tipo = ? GROUP BY TipoNumero, Tipo, Numero) a INNER JOIN Vo b ON a.Tipo = b.Codigo "
        "GROUP BY a.TipoNumero, a.Tipo, b.Nombre, a.Numero ORDER BY a.TipoNumero",
        "SELECT * FROM T WHERE TipoNumero = ? ORDER BY ORDEN",
        "SELECT COUNT(*) FROM T WHERE TipoNumero = ?",
        "SELECT SubDiario FROM T WHERE TipoNumero = ? ORDER BY Registro LIMIT 1",
        "SELECT MAX(Numero) FROM T WHERE Tipo = ?",
        "SELECT Tipo FROM T WHERE Tipo = ?",
        "UPDATE T SET Fecha_Operacion = ? WHERE TipoNumero = ?",
        "DELETE FROM T WHERE TipoNumero = ?",
        // posting: a line, its automatic lines, a document's lines, an account's lines
        "SELECT * FROM T WHERE Registro = ?",
        "UPDATE T SET ORDEN = ? WHERE Registro = ?",
        "SELECT 1 FROM T WHERE Chain = ?",
        "SELECT * FROM T WHERE Chain = ? ORDER BY Registro",
        "SELECT * FROM T WHERE EnFacturacion = ?",
        "SELECT * FROM T WHERE Tipo = ? AND Cuenta = ? AND Auxiliar = ? AND Tipo_Documento = ? AND Serie_Documento = ? "
        "AND Numero_Documento = ?",
        "SELECT * FROM T WHERE Cuenta = ?",
        "SELECT * FROM T WHERE Cuenta = ? AND Auxiliar = ?",
        "SELECT * FROM T WHERE Fecha_Documento BETWEEN ? AND ? ORDER BY Fecha_Documento, Registro",
        // balance recovery: the month in voucher order, one voucher, destination lines
        "SELECT * FROM T ORDER BY TipoNumero, ORDEN, Registro",
        "SELECT * FROM T WHERE TipoNumero = ?1 ORDER BY Registro",
        "DELETE FROM T WHERE Cuenta IN (SELECT Cuenta FROM MPl)",
        // reports: the simplified journal, a voucher's print
        "SELECT ja.TipoNumero, ja.Tipo, ja.Numero, (SELECT jb.Detalle FROM T jb WHERE jb.TipoNumero = ja.TipoNumero AND "
        "TRIM(jb.Detalle) <> '' ORDER BY jb.ORDEN, jb.Registro LIMIT 1) AS Glosa FROM T ja GROUP BY ja.TipoNumero, "
        "ja.Tipo, ja.Numero ORDER BY ja.TipoNumero",
        "SELECT TipoNumero, SUM(DebeMN) FROM T WHERE TRIM(Cuenta) <> '' GROUP BY TipoNumero, SUBSTR(TRIM(Cuenta), 1, 2) "
        "ORDER BY TipoNumero",
        "SELECT * FROM T Tr WHERE Tr.TipoNumero = ?1 ORDER BY Tr.ORDEN, Tr.Registro",
    };
    for (const char* sql : consultas) {
        SCOPED_TRACE(sql);
        const Acceso antes = plan(anterior, sql), ahora = plan(nuevo, sql);
        ASSERT_FALSE(antes.pasos.empty());
        ASSERT_EQ(ahora.pasos.size(), antes.pasos.size());
        for (std::size_t i = 0; i < antes.pasos.size(); ++i) EXPECT_LE(ahora.pasos[i], antes.pasos[i]) << i;
        EXPECT_LE(ahora.ordenaciones, antes.ordenaciones);
    }
}
