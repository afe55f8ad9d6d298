// The re-indexer: a month's journal lines renumbered, their amounts and keys rebuilt and the
// orphan voucher headers deleted and counted; a balance table with repeated keys left as it is
// with the keys listed; a table in use or missing reported and left unchanged.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <optional>

#include "ZQ0INDEX/Indexado.h"
#include "ZQ0INDEX/frmIndexado.h"
#include "ZQ0INDEX/Reindexado.h"
#include "fixtures/empresa_prueba.h"
#include "ui/messages.h"

namespace vorlan::test {
namespace {

namespace ix = plugins::indexado;
using db::Database;
using db::Value;

// Fixture for calling Reordenar directly on a company's tables. The context c is fixed at March
// 2024, so the table names written out in the tests (Tr032024, Sa2024, Au2024) have to agree with
// it, and s holds both the company database and the local one with the models.
class Reindexado : public EmpresaPrueba {
protected:
    void SetUp() override {
        abrirEmpresa("03");
        // A fatal assertion inside abrirEmpresa returns from that function alone, so SetUp has to
        // stop by itself before going on with a company that did not open.
        if (HasFatalFailure()) return;
        c.ano = "2024";
        c.mes = "03";
        // Account keys are padded to this length: "601101" is expected back as "601101 ". Tests
        // that call niveles() replace the 7 with the company's own length.
        c.longCta = 7;
    }
    // Every row of a table as text, in rowid order.
    std::vector<std::string> Filas(const std::string& tabla) {
        std::vector<std::string> r;
        // The fixed order makes two snapshots comparable with ==. A row added, deleted, edited or
        // moved among the others changes the result.
        auto st = s.BaseEmpresa.prepare("SELECT * FROM " + db::quoteName(tabla) + " ORDER BY rowid");
        while (st.step()) {
            std::string f;
            for (int i = 0; i < st.columnCount(); ++i) f += st.columnText(i) + "|";
            r.push_back(f);
        }
        return r;
    }
    std::vector<std::string> Indices(const std::string& tabla) {
        std::vector<std::string> r;
        // Names alone are collected, so an index made again with other columns under the same name
        // goes unnoticed here. Sorting keeps the order in which indexes were created from counting
        // as a difference.
        for (const auto& i : s.BaseEmpresa.tableDef(tabla).indexes) r.push_back(i.name);
        std::sort(r.begin(), r.end());
        return r;
    }
    // The company's level strings and account length in the context, for the balance engine.
    void niveles() {
        c.niveles = s.NivelesCuenta.Niveles;
        c.nivelesIngresos = s.NivelesCuenta.INiveles;
        c.nivelesEgresos = s.NivelesCuenta.ENiveles;
        c.longCta = s.NivelesCuenta.LongitudCuenta;
    }
    ix::Contexto c;
    // Records the message boxes the window raises and supplies the scripted answers. As a fixture
    // member it is in place before a test body builds its window.
    ui::ScriptedMessages boxes;
};

TEST_F(Reindexado, JournalLinesRenumberedRepairedAndOrphanHeadersDeleted) {
    auto& e = s.BaseEmpresa;
    // Adds a line of voucher type 610 with whole units in debe: 350 becomes raw 3500000, as
    // Currency carries four decimals. TipoNumero is set to 'x' and DebeMN and DebeME are left out,
    // so the right values found afterwards can come from the pass alone. The returned id is the
    // row key, compared later with Registro.
    auto linea = [&](const char* numero, int orden, const char* moneda, long long debe, double tc, const char* aux) {
        e.execute("INSERT INTO Tr032024 (Tipo, Numero, Cuenta, Moneda, Orden, Debe, Tipo_de_Cambio, Cambio, Auxiliar, "
                  "Fecha_Documento, TipoNumero) VALUES ('610', ?1, '601101', ?2, ?3, ?4, ?5, 'V', ?6, '2024-03-09', 'x')",
                  {Value(numero), Value(moneda), Value(orden), Value(db::Currency::fromRaw(debe * 10000)), Value(tc), Value(aux)});
        return e.lastInsertId();
    };
    // Inserted in the order 12, 5, 9 and expected back as 5, 9, 12 renumbered 1, 2, 3. This tells
    // renumbering by the old Orden from renumbering by insertion. The auxiliaries of 0, 2 and 11
    // characters cover the padding up to its full width of 11.
    const auto r12 = linea("000001", 12, "N", 1, 0, "");
    const auto r5 = linea("000001", 5, "N", 350, 3.5, "AB");
    const auto r9 = linea("000001", 9, "E", 10, 3.5, "12345678901");
    linea("000002", 7, "N", 5, 0, "");
    e.execute("INSERT INTO Tr032024 (Tipo, Numero, Cuenta, Moneda) VALUES ('610', '000003', '', 'N')");   // incomplete
    // Starts from no headers so that the deleted count is exact. Of the four added next, 000001
    // and 000002 have lines, 000003 loses its single line to the incomplete-line cleanup, and
    // 000009 had none. The count of 2 therefore also shows that incomplete lines go before the
    // headers are checked.
    e.execute("DELETE FROM MTr032024");
    for (const char* tn : {"610000001", "610000002", "610000003", "610000009"})
        e.execute("INSERT INTO MTr032024 (TipoNumero) VALUES (?1)", {Value(tn)});

    const auto r = ix::Reordenar(e, s.BaseSistemaLocal, 12, "Tr032024", c);
    ASSERT_TRUE(r.ok) << r.error;
    // Turned into a map to look counts up by label. A label that is absent reads as 0, which fails
    // the comparison instead of throwing.
    std::map<std::string, std::int64_t> borradas(r.eliminadas.begin(), r.eliminadas.end());
    EXPECT_EQ(borradas["líneas incompletas"], 1);
    EXPECT_EQ(borradas["cabeceras sin líneas"], 2);   // the incomplete voucher's and the orphan's
    // Each row becomes "Registro ORDENId Orden TipoNumero Mes [Cuenta] [Auxiliar]", with brackets
    // to make the padding visible. Registro must still be the id given at insertion: the lines get
    // new order numbers but keep their identity.
    auto st = e.prepare("SELECT Registro, ORDENId, Orden, TipoNumero, Mes, Cuenta, Auxiliar FROM Tr032024 "
                        "WHERE Numero = '000001' ORDER BY Orden");
    std::vector<std::string> filas;
    while (st.step())
        filas.push_back(st.columnText(0) + " " + st.columnText(1) + " " + st.columnText(2) + " " + st.columnText(3) + " " +
                        st.columnText(4) + " [" + st.columnText(5) + "] [" + st.columnText(6) + "]");
    const std::string a = std::to_string(r5), b = std::to_string(r9), cc = std::to_string(r12);
    EXPECT_EQ(filas, (std::vector<std::string>{a + " 1 1 610000001 03 [601101 ] [AB         ]",
                                               b + " 2 2 610000001 03 [601101 ] [12345678901]",
                                               cc + " 3 3 610000001 03 [601101 ] [           ]"}));
    // The line of 350 in currency N at a rate of 3.5 keeps 350 as DebeMN and gets 350 / 3.5 = 100
    // as DebeME.
    auto montos = e.prepare("SELECT DebeMN, DebeME FROM Tr032024 WHERE Registro = ?1");
    montos.bind(1, Value(r5));
    ASSERT_TRUE(montos.step());
    EXPECT_EQ(montos.column(0).toCurrency(), db::Currency::fromRaw(350 * 10000));
    EXPECT_EQ(montos.column(1).toCurrency(), db::Currency::fromRaw(100 * 10000));
    // The headers of vouchers with lines stay; Registro is still the row key.
    EXPECT_EQ(e.scalar("SELECT group_concat(TipoNumero) FROM (SELECT TipoNumero FROM MTr032024 ORDER BY 1)")->toText(),
              "610000001,610000002");
    const auto def = e.tableDef("Tr032024");
    ASSERT_NE(def.field("Registro"), nullptr);
    EXPECT_TRUE(def.field("Registro")->counter);
    for (const auto& i : def.indexes) EXPECT_NE(i.name, "Registro");
    // The 3 is a position, not the number of rows deleted, although 1 + 2 happens to give the same
    // figure: three characters come before the table name in the report.
    EXPECT_EQ(ix::InformeReindexado({r}).find("Tr032024, filas eliminadas"), 3u);
}

// The pass repairs a month whatever its lines hold: a line whose date the balance engine cannot
// read does not stop it (the rows its lines reach are described again from the others).
TEST_F(Reindexado, ALineTheBalanceEngineRefusesDoesNotStopTheJournalPass) {
    auto& e = s.BaseEmpresa;
    // Fills in the level strings before the pass, because the context from SetUp carries just
    // year, month and account length.
    niveles();
    e.execute("INSERT INTO Tr032024 (Tipo, Numero, TipoNumero, Cuenta, Moneda, Orden, Debe, DebeMN, Cambio, Auxiliar, "
              "Tipo_Documento, Serie_Documento, Numero_Documento, Fecha_Documento) VALUES ('610', '000001', "
              "'610000001', '421201', 'N', 1, ?1, ?1, 'V', '20100000001', '01', 'F001', '00000001', 'no es fecha')",
              {Value(*db::Currency::parse("10"))});
    const auto r = ix::Reordenar(e, s.BaseSistemaLocal, 12, "Tr032024", c);
    EXPECT_TRUE(r.ok) << r.error;
}

// A file made when the journal's account index stopped at the auxiliary: the pass of one month
// gives every journal of the year the model's indexes, since it reads every month's lines of the
// documents it describes again.
TEST_F(Reindexado, TheJournalPassGivesEveryMonthOfTheYearTheModelsIndexes) {
    auto& e = s.BaseEmpresa;
    niveles();
    // Stands in for the model's index under the same name but with fewer columns. A check by name
    // would accept it, which is why the columns are compared further down.
    const db::IndexDef anterior{"CuentaAuxiliar", {{"Cuenta", false}, {"Auxiliar", false}}, false, false};
    const std::vector<std::string> meses = {"Tr012024", "Tr022024", "Tr032024"};
    for (const std::string& tr : meses) {
        e.dropIndex(tr, anterior);
        e.createIndex(tr, anterior);
    }
    // March is the one table passed, yet January and February are checked as well.
    const auto r = ix::Reordenar(e, s.BaseSistemaLocal, 12, "Tr032024", c);
    ASSERT_TRUE(r.ok) << r.error;
    const auto modelo = s.BaseSistemaLocal.tableDef("xCtbTra");
    for (const std::string& tr : meses) {
        const auto def = e.tableDef(tr);
        for (const auto& m : modelo.indexes) {
            const auto ix = std::find_if(def.indexes.begin(), def.indexes.end(), [&](const db::IndexDef& i) { return i.name == m.name; });
            // Has to be the fatal form: the next check dereferences the iterator, which is not
            // valid when the index was not found.
            ASSERT_NE(ix, def.indexes.end()) << tr << " " << m.name;
            EXPECT_TRUE(db::sameIndexColumns(*ix, m)) << tr << " " << m.name;
        }
    }
}

TEST_F(Reindexado, RepeatedBalanceKeysLeaveTheTableAsItWasAndAreListed) {
    auto& e = s.BaseEmpresa;
    // The key index has to go first so that the repeated keys can be inserted.
    for (const auto& i : e.tableDef("Sa2024").indexes)
        if (i.name == "Busqueda") e.dropIndex("Sa2024", i);
    e.execute("INSERT INTO Sa2024 (Busqueda) VALUES ('K1'), ('K1'), ('K2')");
    // Both snapshots are taken after the index was dropped, so "as it was" includes Busqueda being
    // absent: a refused pass must not leave a new index behind.
    const auto filas = Filas("Sa2024");
    const auto indices = Indices("Sa2024");
    const auto r = ix::Reordenar(e, s.BaseSistemaLocal, 13, "Sa2024", c);
    EXPECT_FALSE(r.ok);
    // K1 is on two rows but is listed once, and K2, which is not repeated, is not listed.
    EXPECT_EQ(r.clavesRepetidas, std::vector<std::string>{"K1"});
    EXPECT_EQ(Filas("Sa2024"), filas);
    EXPECT_EQ(Indices("Sa2024"), indices);
    // Without repeated keys the model's key index is made again.
    e.execute("DELETE FROM Sa2024 WHERE rowid = (SELECT max(rowid) FROM Sa2024 WHERE Busqueda = 'K1')");
    // One of the two K1 rows is gone, leaving K1 and K2 unique, so the same call now succeeds.
    const auto r2 = ix::Reordenar(e, s.BaseSistemaLocal, 13, "Sa2024", c);
    ASSERT_TRUE(r2.ok) << r2.error;
    const auto despues = Indices("Sa2024");
    EXPECT_NE(std::find(despues.begin(), despues.end(), "Busqueda"), despues.end());
}

TEST_F(Reindexado, MasterKeysCleanedAndCounted) {
    auto& e = s.BaseEmpresa;
    e.execute("DELETE FROM Au2024");
    // After trimming, '20100' and '  20100 ' are the same key, so the second counts as the one
    // duplicate and the row named 'a' stays. The empty string and NULL both count as an empty key,
    // giving 2. The keys that stay are padded to 11 characters.
    e.execute("INSERT INTO Au2024 (Auxiliar, Nombre) VALUES ('20100', 'a'), ('  20100 ', 'b'), ('', 'c'), (NULL, 'd'), "
              "('3', 'e')");
    const auto r = ix::Reordenar(e, s.BaseSistemaLocal, 0, "Au2024", c);
    ASSERT_TRUE(r.ok) << r.error;
    std::map<std::string, std::int64_t> borradas(r.eliminadas.begin(), r.eliminadas.end());
    EXPECT_EQ(borradas["clave vacía"], 2);
    EXPECT_EQ(borradas["duplicados"], 1);
    EXPECT_EQ(e.scalar("SELECT group_concat(Auxiliar || '|' || Nombre, ';') FROM (SELECT * FROM Au2024 ORDER BY IdReg)")->toText(),
              "20100      |a;3          |e");
}

TEST_F(Reindexado, ATableInUseOrMissingIsReportedAndUnchanged) {
    auto& e = s.BaseEmpresa;
    // A row with an empty key is one that a completed pass deletes, as the previous test shows.
    // Finding it still there proves that the pass did no work on the table.
    e.execute("INSERT INTO Au2024 (Auxiliar, Nombre) VALUES ('', 'vacía')");
    const auto antes = Filas("Au2024");
    {
        Database otro = Database::open(e.path());   // another workstation writing the file
        // The update writes each name back onto itself: it takes the write lock without changing
        // data, and the open transaction keeps that lock during the call. Leaving the block ends
        // the transaction and then closes the connection, before the table is read again.
        auto tx = otro.transaction();
        otro.execute("UPDATE xCtbEmp SET Nombre = Nombre");
        const auto r = ix::Reordenar(e, s.BaseSistemaLocal, 0, "Au2024", c);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.empty());
        EXPECT_TRUE(r.eliminadas.empty());
    }
    EXPECT_EQ(Filas("Au2024"), antes);
    const auto falta = ix::Reordenar(e, s.BaseSistemaLocal, 8, "Ba1999", c);
    EXPECT_FALSE(falta.ok);
    // The exact text matters, since the window tests below compare with it or look for it.
    EXPECT_EQ(falta.error, "la tabla no existe");
}

TEST(ReindexadoTipos, TablesByNameAndBox) {
    // The pair is the table type, as passed to Reordenar, and the number of the window's box: a
    // journal is type 12 under box 5. MTr tables give -1 for both, although their headers are
    // cleaned during the journal's pass.
    EXPECT_EQ(ix::TipoDeTabla("Tr012024"), (std::pair<int, int>{12, 5}));
    EXPECT_EQ(ix::TipoDeTabla("MTr012024"), (std::pair<int, int>{-1, -1}));
    EXPECT_EQ(ix::TipoDeTabla("CueReporte"), (std::pair<int, int>{19, 6}));
    EXPECT_EQ(ix::TipoDeTabla("xCtbEmp"), (std::pair<int, int>{-1, -1}));
    ix::Contexto c{"2024", "03", 7};
    // The opposite direction: box 5 with March 2024 yields the single table Tr032024, month before
    // year.
    EXPECT_EQ(ix::TablasDeCasilla(5, c), (std::vector<std::pair<int, std::string>>{{12, "Tr032024"}}));
    common::RegistroPlugins registro;
    plugins::registrarZQ0INDEX(registro);
    EXPECT_TRUE(registro.Registrado("ZQ0INDEX.Indexado"));
}

} // namespace
} // namespace vorlan::test

namespace vorlan::test {
namespace {

// The window: ticked boxes are worked and unticked; the whole-database pass works every table
// of the company made from the models without a failure, then compacts it.
TEST_F(Reindexado, TheWindowWorksTheBoxesAndTheWholeDatabase) {
    common::ParametrosdeSesion p;
    // The window takes the databases by pointer, so they have to outlive it. The fixture owns
    // them, and each window here is closed at the end of its block.
    p.tdb = &s.BaseSistemaLocal;
    p.tdbEmpresa = &s.BaseEmpresa;
    p.tcAnoPro = "2024";
    p.tcMesPro = "03";
    p.tiLongCta = 7;
    {
        plugins::frmIndexado w(p);
        auto* caja0 = w.findChild<QCheckBox*>("chkIndexados_0");
        auto* caja6 = w.findChild<QCheckBox*>("chkIndexados_6");
        ASSERT_TRUE(caja0 && caja6);
        caja0->setChecked(true);
        caja6->setChecked(true);
        w.cmdAceptar_Click();
        EXPECT_FALSE(caja0->isChecked());
        // A box may cover a table this company does not have, so that one error is accepted and
        // any other fails.
        for (const auto& r : w.Resultados()) EXPECT_TRUE(r.ok || r.error == "la tabla no existe") << r.tabla << ": " << r.error;
        EXPECT_EQ(w.Resultados().front().tabla, "Au2024");   // box 0 before box 6
    }
    // Drops the messages of the first window so that the count below covers the second one alone.
    boxes.clear();
    {
        plugins::frmIndexado w(p);
        w.findChild<QCheckBox*>("chkIndexados_7")->setChecked(true);
        w.cmdAceptar_Click();
        for (const auto& r : w.Resultados()) EXPECT_TRUE(r.ok) << r.tabla << ": " << r.error;
        // Also keeps the loop above from passing on an empty list of results.
        EXPECT_GT(w.Resultados().size(), 10u);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        // Compared whole: when compaction fails, the message starts with the same words and goes
        // on with the cause.
        EXPECT_EQ(boxes.boxes()[0].text, "Proceso Completo.");
        EXPECT_EQ(boxes.boxes()[0].title, "Ordenado de Archivos");
    }
    EXPECT_EQ(s.BaseEmpresa.integrityCheck(), "ok");
}

} // namespace
} // namespace vorlan::test

namespace vorlan::test {
namespace {

class VentanaReindexado : public Reindexado {
protected:
    void SetUp() override {
        // Goes first because it opens the company whose databases p points to. A fatal failure in
        // there returns to this function, hence the second check.
        Reindexado::SetUp();
        if (HasFatalFailure()) return;
        p.tdb = &s.BaseSistemaLocal;
        p.tdbEmpresa = &s.BaseEmpresa;
        p.tcAnoPro = "2024";
        p.tcMesPro = "03";
        p.tiLongCta = 7;
    }
    common::ParametrosdeSesion p;
};

// A box whose table is missing or fails keeps its tick and gets no mark; the others are done.
TEST_F(VentanaReindexado, ABoxWithAFailedTableKeepsItsTick) {
    // Removes the table of box 3, while box 0 still has its Au2024 to work on.
    s.BaseEmpresa.execute("DROP TABLE IF EXISTS Ba2024");
    plugins::frmIndexado w(p);
    auto* auxiliares = w.findChild<QCheckBox*>("chkIndexados_0");
    auto* bancos = w.findChild<QCheckBox*>("chkIndexados_3");
    ASSERT_TRUE(auxiliares && bancos);
    auxiliares->setChecked(true);
    bancos->setChecked(true);
    w.cmdAceptar_Click();
    EXPECT_FALSE(auxiliares->isChecked());
    EXPECT_EQ(w.findChild<QLabel*>("Image1_0")->text(), "✔");
    EXPECT_TRUE(bancos->isChecked());
    EXPECT_EQ(w.findChild<QLabel*>("Image1_3")->text(), "");
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_NE(boxes.boxes()[0].text.find("Ba2024: la tabla no existe"), std::string::npos) << boxes.boxes()[0].text;
}

// "&Aceptar" with no box ticked says so and changes nothing: no table worked, the window as it was.
TEST_F(VentanaReindexado, NoBoxTickedIsSaid) {
    plugins::frmIndexado w(p);
    auto* titulo = w.findChild<QLabel*>("vsTop");
    ASSERT_TRUE(titulo);
    // The same label shows progress during a pass, so an unchanged text shows that none was begun.
    const QString antes = titulo->text();
    w.cmdAceptar_Click();
    EXPECT_TRUE(w.Resultados().empty());
    EXPECT_EQ(titulo->text(), antes);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "No se ha seleccionado ningún archivo a ordenar.");
    EXPECT_EQ(boxes.boxes()[0].icon, ui::Icon::Information);
}

TEST_F(VentanaReindexado, TheAutocompleteDataGoOnlyWhenConfirmed) {
    for (const ui::Answer a : {ui::Answer::No, ui::Answer::Yes}) {
        SCOPED_TRACE(a == ui::Answer::Yes ? "yes" : "no");
        boxes.clear();
        // Emptied and refilled in each round, so the expected count is exactly 2 after No and 0
        // after Yes, whatever the round before left.
        s.BaseEmpresa.execute("DELETE FROM xComplete");
        s.BaseEmpresa.execute("INSERT INTO xComplete (Nombre) VALUES ('Proveedor uno'), ('Cliente dos')");
        plugins::frmIndexado w(p);
        // Queued before the call, because the question is asked and answered inside it.
        boxes.answer(a);
        w.EliminarAutocompletar();
        ASSERT_EQ(boxes.boxes().size(), 1u);   // the question; no message follows
        EXPECT_EQ(boxes.boxes()[0].text, "¿ Confirma eliminar los datos del archivo de Autocompletar ?");
        EXPECT_EQ(boxes.boxes()[0].title, "Pregunta");
        EXPECT_EQ(s.BaseEmpresa.scalar("SELECT count(*) FROM xComplete")->toInt(), a == ui::Answer::Yes ? 0 : 2);
    }
}

// The whole-database pass reports a compaction that failed by its cause: in use only when
// another connection holds the file.
TEST_F(VentanaReindexado, AFailedCompactionIsReportedByItsCause) {
    struct Caso {
        const char* nombre;
        // Receives the optionals by reference so that what it opens outlives the callback and
        // still stands in the way when the compaction runs.
        std::function<void(std::optional<Database>&, std::optional<db::Transaction>&)> alCompactar;
        std::string causa;
    };
    // Two ways to make the compaction fail. A second connection holding a read is reported as "(en
    // uso)". An open transaction on the company's own connection makes SQLite refuse VACUUM, and
    // that error names the statement.
    const Caso casos[] = {
        {"another workstation reading the file",
         [&](std::optional<Database>& otro, std::optional<db::Transaction>&) {
             otro.emplace(Database::open(s.BaseEmpresa.path()));
             // In SQLite a plain BEGIN takes no lock yet. The read that follows starts the read
             // transaction, which then stays open.
             otro->execute("BEGIN");
             otro->scalar("SELECT count(*) FROM xCtbEmp");
         },
         "(en uso)"},
        {"the connection inside a transaction",
         [&](std::optional<Database>&, std::optional<db::Transaction>& tx) { tx.emplace(s.BaseEmpresa.transaction()); },
         "VACUUM"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        boxes.clear();
        // Declared outside the timer's callback and reset by hand after the click. tx comes second
        // so that, if an assertion leaves early, it is destroyed before the connection.
        std::optional<Database> otro;
        std::optional<db::Transaction> tx;
        plugins::frmIndexado w(p);
        auto* top = w.findChild<QLabel*>("vsTop");
        ASSERT_NE(top, nullptr);
        // Acts when the window says it is compacting, before the compaction starts.
        QTimer vigia;
        // An interval of 0 fires each time events are processed. cmdAceptar_Click does not return
        // until the pass ends, so the callback depends on the window processing events after it
        // sets this text and before it compacts.
        vigia.setInterval(0);
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            // The timer keeps firing, and the test on both optionals makes the action run once per
            // case.
            if (!otro && !tx && top->text() == "Compactando el archivo ...") caso.alCompactar(otro, tx);
        });
        vigia.start();
        w.findChild<QCheckBox*>("chkIndexados_7")->setChecked(true);
        w.cmdAceptar_Click();
        vigia.stop();
        // If the label text changed, the obstacle would not be set up, and this says so instead of
        // leaving a confusing failure further down.
        ASSERT_TRUE(otro || tx) << "the compaction was not reached";
        // Releases the obstacle before the next case and before the final integrity check use the
        // same file.
        tx.reset();
        otro.reset();
        ASSERT_EQ(boxes.boxes().size(), 1u);
        const std::string& t = boxes.boxes()[0].text;
        // rfind with position 0 tests for a prefix: the tables were done, and the compaction
        // failure is added after that.
        EXPECT_EQ(t.rfind("Proceso Completo.", 0), 0u) << t;
        EXPECT_EQ(boxes.boxes()[0].icon, ui::Icon::Warning);
        EXPECT_NE(t.find("La base de datos no se pudo compactar "), std::string::npos) << t;
        EXPECT_NE(t.find(caso.causa), std::string::npos) << t;
        // An open transaction of our own must not be blamed on another user of the file.
        if (caso.causa != "(en uso)") {
            EXPECT_EQ(t.find("en uso"), std::string::npos) << t;
        }
    }
    EXPECT_EQ(s.BaseEmpresa.integrityCheck(), "ok");
}

} // namespace
} // namespace vorlan::test
