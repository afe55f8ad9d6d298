// The row clipboard between two real company databases: accounts with their destination lines,
// voucher types with their entry lines, cut, select-all, and forged clipboard texts.
#include <QApplication>
#include <QClipboard>

#include "Empresas.h"
#include "accounts/PlanDatos.h"
#include "listgrid/Portapapeles.h"
#include "host/Herramientas.h"

using namespace vorlan;
using vorlan::db::Value;
using vorlan::test::kEmpresaA;
using vorlan::test::kEmpresaB;

namespace {

class PortapapelesTest : public test::Empresas {
protected:
    void SetUp() override {
        Empresas::SetUp();
        // B: one account that A also has, under another name; no destination lines.
        abrir(kEmpresaB);
        s.BaseEmpresa.executeScript("DELETE FROM Pl2024; DELETE FROM MPl2024; DELETE FROM MVo2024; DELETE FROM Vo2024;");
        s.BaseEmpresa.execute("INSERT INTO Pl2024 (Cuenta, Nombre) VALUES ('1041102', 'Ahorros de B')");
        // The accounts A's destination lines point at.
        s.BaseEmpresa.execute("INSERT INTO Pl2024 (Cuenta, Nombre, Analisis) VALUES ('7911101', 'Cargas B', 1), "
                              "('9411101', 'Gastos B', 1), ('9511101', 'Ventas B', 1)");
        s.BaseEmpresa.execute("INSERT INTO Vo2024 (Codigo, Nombre) VALUES ('001', 'Caja de B')");
        // A: two accounts, the first with two destination lines; two voucher types with lines.
        abrir(kEmpresaA);
        s.BaseEmpresa.executeScript(
            "DELETE FROM Pl2024; DELETE FROM MPl2024; DELETE FROM MVo2024; DELETE FROM Vo2024;"
            "INSERT INTO Pl2024 (Cuenta, Nombre, Usuario) VALUES ('1041101', 'Cuenta corriente', 'LUIS'),"
            " ('1041102', 'Ahorros', 'LUIS'), ('6011101', 'Mercaderías', 'LUIS');"
            "INSERT INTO MPl2024 (Cuenta_Generadora, Cuenta, Debe, Haber) VALUES ('6011101', '9411101', 100, 0),"
            " ('6011101', '7911101', 0, 100), ('1041102', '9511101', 100, 0);"
            "INSERT INTO Vo2024 (Codigo, Nombre, Abreviatura) VALUES ('001', 'Caja', 'CJ'), ('005', 'Ventas', 'VT');"
            "INSERT INTO MVo2024 (Codigo, Fila, Cuenta, Partida) VALUES ('001', 'A', '1041101', 'D'),"
            " ('001', 'B', '7011101', 'H'), ('005', 'A', '1211101', 'D');");
    }
    std::string clipboard() { return QApplication::clipboard()->text().toStdString(); }
    // The last list window opened creates missing destination accounts as the chart window does.
    void conCreacionDeDestinos() {
        ventanas.back()->crear = [this](db::Database& base, const std::vector<std::pair<std::string, std::string>>& cuentas) {
            auto c = accounts::ContextoPlan::desde(s);
            c.empresa = &base;
            accounts::CrearCuentasFaltantes(c, cuentas);
            return true;
        };
    }
};

} // namespace

TEST_F(PortapapelesTest, AccountsPastedRowByRowBringTheirDestinationLinesAndKeepExistingAccounts) {
    auto& a = plan();
    seleccionar(a, {"6011101", "1041102"});
    a.CopiarButton();
    ASSERT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    std::string copiado = clipboard();
    EXPECT_EQ(copiado.rfind("Pl2024\t", 0), 0u);

    abrir(kEmpresaB);
    s.BaseEmpresa.execute("DELETE FROM Pl2024 WHERE Cuenta IN ('7911101', '9411101')");
    auto& b = plan();
    // The destination lines point at 7911101 and 9411101, which B lacks: No pastes nothing.
    msgs.answer(ui::Answer::No);
    b.PegarButton();
    ASSERT_EQ(msgs.texts().size(), 2u);
    EXPECT_EQ(msgs.texts()[0], "Las líneas de destino de las cuentas copiadas apuntan a cuentas que no existen en el Plan "
                               "de Cuentas:\n7911101\n9411101\n¿ Desea crearlas ?");
    EXPECT_EQ(filas("Pl2024", "Cuenta = '6011101'"), 0);
    // Yes: the chart window creates them (analysis accounts with their parents), then pastes.
    msgs.clear();
    conCreacionDeDestinos();
    msgs.answer(ui::Answer::Yes);
    b.PegarButton();
    ASSERT_EQ(msgs.texts().size(), 1u);
    msgs.clear();
    EXPECT_EQ(texto("SELECT Analisis FROM Pl2024 WHERE Cuenta = '9411101'"), "1");
    EXPECT_EQ(filas("Pl2024", "Cuenta IN ('94', '941', '9411', '94111', '79', '791', '7911', '79111')"), 8);
    EXPECT_EQ(texto("SELECT Nombre FROM Pl2024 WHERE Cuenta = '6011101'"), "Mercaderías");
    EXPECT_EQ(texto("SELECT Usuario FROM Pl2024 WHERE Cuenta = '6011101'"), "ANA");
    EXPECT_EQ(texto("SELECT Nombre FROM Pl2024 WHERE Cuenta = '1041102'"), "Ahorros de B");   // untouched
    EXPECT_EQ(filas("MPl2024", "Cuenta_Generadora = '6011101'"), 2);
    EXPECT_EQ(filas("MPl2024", "Cuenta_Generadora = '1041102'"), 0);
    EXPECT_EQ(b.lRegistros, 3 + 10);
    // The grid stands on the last clipboard row handled (the clipboard keeps the source's order).
    EXPECT_EQ(b.Grid()->Bookmark(), b.DataArray->Find(0, 0, Value("6011101"), 0, 1, 9));

    // The same clipboard pastes again: nothing new, nothing doubled.
    b.PegarButton();
    EXPECT_TRUE(msgs.texts().empty());
    EXPECT_EQ(filas("MPl2024"), 2);
}

// A cut pasted in the list window of another company (the cutting window closed when the company
// changed) removes the source rows the paste added, with the chart's own delete check: an account
// with movements stays in its source, and the user is told which.
TEST_F(PortapapelesTest, CutPastedInAnotherCompanyRemovesTheSourceRowsButNotThoseWithMovements) {
    s.BaseEmpresa.execute("INSERT INTO Sa2024 (Busqueda, Cuenta, Marzo_Debe) VALUES ('1041101', '1041101', 50000)");
    auto& a = plan();
    seleccionar(a, {"6011101", "1041101"});
    a.CortarButton();
    ASSERT_TRUE(a.Cortado());
    abrir(kEmpresaB);
    auto& b = plan();
    ventanas.back()->conservar = [this](db::Database& base, const std::string& tabla, const std::vector<Value>& claves) {
        std::vector<std::string> codigos;
        for (const auto& k : claves) codigos.push_back(k.toText());
        return accounts::CuentasConMovimientosEn(accounts::ContextoPlan::desde(s), base, tabla, codigos);
    };
    b.PegarButton();
    EXPECT_EQ(filas("Pl2024", "Cuenta IN ('6011101', '1041101')"), 2);
    ASSERT_EQ(msgs.texts().size(), 1u);
    EXPECT_EQ(msgs.texts()[0], "Se pegaron las filas, pero estas filas cortadas tienen movimientos y se quedan en su origen:\n1041101");
    abrir(kEmpresaA);
    EXPECT_EQ(filas("Pl2024", "Cuenta = '6011101'"), 0);
    EXPECT_EQ(filas("MPl2024", "Cuenta_Generadora = '6011101'"), 0);
    EXPECT_EQ(filas("Pl2024", "Cuenta = '1041101'"), 1);
    EXPECT_EQ(filas("Pl2024"), 2);
    // The cut is done: pasting the same clipboard again deletes nothing more.
    msgs.clear();
    abrir(kEmpresaB);
    plan().PegarButton();
    abrir(kEmpresaA);
    EXPECT_EQ(filas("Pl2024"), 2);
}

TEST_F(PortapapelesTest, CutPastedInTheSameWindowDeletesAddedKeysAndTheirLinesInOneGo) {
    auto& a = plan();
    seleccionar(a, {"6011101", "1041102"});
    a.CortarButton();
    // The same manager now lists company B (the window stays open while the company changes).
    db::Database baseA = std::move(s.BaseEmpresa);
    baseA.close();
    s.BaseTrabajo.close();
    s.CodigoEmpresa = kEmpresaB;
    shell::CargarEmpresa(s, s.BaseSistema);
    ASSERT_TRUE(shell::AbrirBaseEmpresa(s, carpeta(kEmpresaB), kEmpresaB, "24"));
    a.DAODB(s.BaseEmpresa);
    a.ADORsMain(app::TablaRecordset(s.BaseEmpresa, "Pl2024", "Cuenta"));
    a.PegarButton();
    ASSERT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    EXPECT_FALSE(a.Cortado());
    EXPECT_EQ(filas("Pl2024", "Cuenta = '6011101'"), 1);
    abrir(kEmpresaA);
    // 6011101 was added to B: gone from A with its destination lines. 1041102 was skipped: kept.
    EXPECT_EQ(filas("Pl2024", "Cuenta = '6011101'"), 0);
    EXPECT_EQ(filas("MPl2024", "Cuenta_Generadora = '6011101'"), 0);
    EXPECT_EQ(filas("Pl2024", "Cuenta = '1041102'"), 1);
    EXPECT_EQ(filas("MPl2024", "Cuenta_Generadora = '1041102'"), 1);
}

TEST_F(PortapapelesTest, VoucherTypesWithTakenCodesGetTheLowestFreeCodeAndTheirLines) {
    auto& a = vouchers();
    seleccionar(a, {"001", "005"});
    a.CopiarButton();
    abrir(kEmpresaB);
    auto& b = vouchers();
    b.PegarButton();
    ASSERT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    EXPECT_EQ(texto("SELECT Nombre FROM Vo2024 WHERE Codigo = '001'"), "Caja de B");
    EXPECT_EQ(texto("SELECT Nombre FROM Vo2024 WHERE Codigo = '002'"), "Caja");
    EXPECT_EQ(texto("SELECT Nombre FROM Vo2024 WHERE Codigo = '005'"), "Ventas");
    EXPECT_EQ(filas("MVo2024", "Codigo = '002'"), 2);
    EXPECT_EQ(texto("SELECT Cuenta FROM MVo2024 WHERE Codigo = '002' AND Fila = 'B'"), "7011101");
    EXPECT_EQ(filas("MVo2024", "Codigo = '001'"), 0);
    // Pasting the same clipboard twice works: the codes move on.
    b.PegarButton();
    ASSERT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    EXPECT_EQ(texto("SELECT Nombre FROM Vo2024 WHERE Codigo = '003'"), "Caja");
    EXPECT_EQ(texto("SELECT Nombre FROM Vo2024 WHERE Codigo = '004'"), "Ventas");
    EXPECT_EQ(filas("MVo2024", "Codigo = '004'"), 1);
}

TEST_F(PortapapelesTest, SelectAllCopiesTheWholeTableAndPastesOnlyMissingKeys) {
    auto& a = plan();
    a.SeleccionarButton();
    EXPECT_EQ(app::ConsultasListas[app::lista::Plan].ModoSeleccion, -1);
    EXPECT_EQ(a.Grid()->SelBookmarks().size(), 3u);
    EXPECT_FALSE(principal->herramientas().isEnabled("edNuevo"));
    EXPECT_FALSE(a.TabEnabled(1));
    a.CopiarButton();
    abrir(kEmpresaB);
    auto& b = plan();
    const QString copiado = QApplication::clipboard()->text();
    b.SeleccionarButton();   // select-all empties the clipboard; the copy is put back
    QApplication::clipboard()->setText(copiado);
    b.PegarButton();
    ASSERT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    EXPECT_EQ(filas("Pl2024"), 6);
    EXPECT_EQ(texto("SELECT Nombre FROM Pl2024 WHERE Cuenta = '1041102'"), "Ahorros de B");
    // Destination lines come with the accounts that came in, not with those B kept.
    EXPECT_EQ(filas("MPl2024"), 2);
    EXPECT_EQ(filas("MPl2024", "Cuenta_Generadora = '6011101'"), 2);
    // A second whole-table paste adds nothing.
    b.PegarButton();
    EXPECT_EQ(filas("Pl2024"), 6);
    EXPECT_EQ(filas("MPl2024"), 2);
}

TEST_F(PortapapelesTest, ForgedClipboardTextsAreRefusedAndChangeNothing) {
    auto& a = plan();
    seleccionar(a, {"6011101"});
    a.CopiarButton();
    const std::string bueno = clipboard();
    auto p = app::PartirPortapapeles(bueno);
    ASSERT_TRUE(p);
    abrir(kEmpresaB);
    auto& b = plan();
    const std::string otroSitio = (tmp / "otro").string();
    std::filesystem::create_directories(tmp / "otro");
    std::filesystem::copy_file(p->baseTrabajo, tmp / "otro" / p->baseTrabajo.filename());
    auto con = [&](int campo, const std::string& valor) {
        std::vector<std::string> f = {p->tablaOrigen, p->baseTrabajo.string() + "." + p->tablaA, p->baseOrigen.string(),
                                      "x." + p->tablaB};
        f[static_cast<std::size_t>(campo)] = valor;
        return f[0] + "\t" + f[1] + "\t" + f[2] + "\t" + f[3];
    };
    struct Caso {
        const char* nombre;
        std::string texto;
    };
    const std::vector<Caso> casos = {
        {"tabla origen inventada", con(0, "Pl2024; DROP TABLE Pl2024")},
        {"otra clase de tabla", con(0, "Vo2024")},
        {"tabla de sistema", con(1, p->baseTrabajo.string() + ".sqlite_schema")},
        {"tabla de trabajo sin digitos", con(1, p->baseTrabajo.string() + ".Zabc")},
        {"base de trabajo fuera de Temp", con(1, otroSitio + "/" + p->baseTrabajo.filename().string() + "." + p->tablaA)},
        {"base de trabajo de empresa no registrada", con(1, (p->baseTrabajo.parent_path() / "Dmm9999999999924.db").string() + "." + p->tablaA)},
        {"base origen no registrada", con(2, (tmp / "otro" / "D2010000000124.db").string())},
        {"base origen de otra empresa", con(2, (carpeta(kEmpresaB) / "D2010000000224.db").string())},
        {"ruta con subida", con(2, (carpeta(kEmpresaA) / ".." / "x" / "D2010000000124.db").string())},
        {"detalle no es tabla de trabajo", con(3, "x.MPl2024")},
        {"tres campos", p->tablaOrigen + "\t" + p->baseTrabajo.string() + "." + p->tablaA + "\t" + p->baseOrigen.string()},
    };
    const auto antes = filas("Pl2024");
    const auto antesLineas = filas("MPl2024");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        msgs.clear();
        QApplication::clipboard()->setText(QString::fromStdString(c.texto));
        b.PegarButton();
        ASSERT_EQ(msgs.boxes().size(), 1u);
        EXPECT_EQ(msgs.boxes()[0].title, "Error");
        EXPECT_EQ(filas("Pl2024"), antes);
        EXPECT_EQ(filas("MPl2024"), antesLineas);
    }
    // Text of another program (no TAB) is no clipboard of ours: nothing happens, no box.
    msgs.clear();
    QApplication::clipboard()->setText("hola mundo");
    b.PegarButton();
    EXPECT_TRUE(msgs.boxes().empty());
    // The genuine text still pastes.
    QApplication::clipboard()->setText(QString::fromStdString(bueno));
    b.PegarButton();
    EXPECT_TRUE(msgs.boxes().empty());
    EXPECT_EQ(filas("Pl2024"), antes + 1);
}

TEST_F(PortapapelesTest, LockedPeriodStopsThePasteAndAFailedCopyLeavesNoClipboard) {
    auto& a = plan();
    seleccionar(a, {"6011101"});
    a.CopiarButton();
    abrir(kEmpresaB);
    auto& b = plan();
    s.MesBloqueado = 1;
    b.PegarButton();
    ASSERT_EQ(msgs.texts().size(), 1u);
    EXPECT_NE(msgs.texts()[0].find("Mes Bloqueado"), std::string::npos);
    EXPECT_EQ(filas("Pl2024"), 4);
    s.MesBloqueado = 0;

    // A copy that fails midway clears the clipboard instead of leaving part of it.
    msgs.clear();
    s.BaseEmpresa.execute("DROP TABLE MPl2024");
    seleccionar(b, {"1041102"});
    b.CopiarButton();
    EXPECT_EQ(msgs.boxes().size(), 1u);
    EXPECT_TRUE(clipboard().empty());
    EXPECT_FALSE(b.Cortado());
}

TEST_F(PortapapelesTest, ReplaceOverwritesTheCurrentRecordOnlyWithASingleCopiedRow) {
    // Two windows: each keeps its own clipboard tables.
    auto& a = plan();
    seleccionar(a, {"1041102", "6011101"});
    a.CopiarButton();
    const QString dos = QApplication::clipboard()->text();
    auto& otra = plan();
    seleccionar(otra, {"1041102"});
    otra.CopiarButton();
    const QString una = QApplication::clipboard()->text();
    abrir(kEmpresaB);
    auto& b = plan();
    b.Grid()->setBookmark(0);
    QApplication::clipboard()->setText(dos);
    b.ReemplazarButton();
    EXPECT_EQ(texto("SELECT Nombre FROM Pl2024 WHERE Cuenta = '1041102'"), "Ahorros de B");
    QApplication::clipboard()->setText(una);
    b.ReemplazarButton();
    ASSERT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    EXPECT_EQ(texto("SELECT Nombre FROM Pl2024 WHERE Cuenta = '1041102'"), "Ahorros");
    EXPECT_EQ(texto("SELECT Usuario FROM Pl2024 WHERE Cuenta = '1041102'"), "ANA");
    EXPECT_EQ(filas("Pl2024"), 4);
    EXPECT_EQ(b.DataArray->Value(0, 1).toText(), "Ahorros");
}
