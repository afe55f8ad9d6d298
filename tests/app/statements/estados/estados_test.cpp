// The statement design window on the posted company: the formula check, the lines of a statement
// (proposed code, save, a failed write, deletes that keep to their statement), the equity
// formulas of a "CP" line, the variables with their accounts, the drops into a formula and the
// main window's commands.
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QStyleOptionViewItem>
#include <memory>

#include "EstadosFinancieros.h"
#include "RegistroEstados.h"
#include "common/Mensajes.h"
#include "db/text.h"
#include "Plugins.h"
#include "RFormato52/RFormato52.h"
#include "empresa_contable.h"
#include "grilla/BotonBuscar.h"
#include "mainwindow/Principal.h"
#include "report/visor.h"
#include "principal_prueba.h"

namespace vorlan::test {
namespace {

using statements::EstadosFinancieros;

class Estados : public EmpresaContable {
protected:
    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        s.DerechosUsuario[17].fill(1);
        s.UsuarioActual = "ANA";
        sv.sesion = &s;
        sv.marcarTablaModificada = [](int) {};
    }
    std::string texto(const std::string& sql, std::initializer_list<db::Value> p = {}) {
        const auto v = s.BaseEmpresa.scalar(sql, p);
        return v ? (v->isNull() ? "<null>" : v->toText()) : "<sin fila>";
    }
    std::int64_t contar(const std::string& sql, std::initializer_list<db::Value> p = {}) {
        return s.BaseEmpresa.scalar(sql, p)->toInt();
    }
    static void elegir(EstadosFinancieros& w, const char* codigo) {
        const int i = w.cmbGrupos->findData(QString::fromLatin1(codigo));
        ASSERT_GE(i, 0) << codigo;
        w.ElegirEstado(i);
    }
    // The list row of a line code.
    static int fila(EstadosFinancieros& w, const std::string& codigo) {
        for (int r = 0; r < w.GridManager->DataArray->Count(1); ++r)
            if (w.GridManager->DataArray->Value(r, 0).toText() == codigo) return r;
        return -1;
    }
    // The chart row of an account becomes current, in the column given (0 the account).
    static void cuentaDelPlan(EstadosFinancieros& w, const std::string& cuenta, int columna = 1) {
        auto* g = w.ui.TDBGrid3;
        for (int r = 0; r < g->rowCount(); ++r)
            if (db::text::trim(g->item(r, 0)->data(Qt::UserRole).toString().toStdString()) == cuenta) {
                g->setCurrentCell(r, columna);
                return;
            }
        ADD_FAILURE() << "cuenta " << cuenta;
    }
    // Types a name into a row of the variables grid (the last row is the new one).
    static void nombrar(EstadosFinancieros& w, int r, const QString& nombre) {
        w.ui.TDBGrid1->setCurrentCell(r, 1);
        w.ui.TDBGrid1->item(r, 1)->setText(nombre);
    }
    static int nueva(EstadosFinancieros& w) { return w.ui.TDBGrid1->rowCount() - 1; }
    std::vector<std::string> cuentasDe(const std::string& codigo) {
        std::vector<std::string> r;
        auto st = s.BaseEmpresa.prepare(
            "SELECT Cuenta, Nombre, Partida, Orden FROM xCtbCtas_Estados WHERE Codigo_Variable = ?1 ORDER BY Orden");
        st.bind(1, db::Value(codigo));
        while (st.step())
            r.push_back(db::text::trim(st.column(0).toText()) + "|" + st.column(1).toText() + "|" + st.column(2).toText());
        return r;
    }

    masters::ServiciosMaestros sv;
};

// The check of a formula: accounts in the chart, variables worth 1 whatever their letter case,
// names replaced as whole operands, and the evaluator's own verdict with its message.
TEST_F(Estados, ValidarFormulaConSusMensajes) {
    s.BaseEmpresa.execute("INSERT INTO xCtbVariables_EstFin (Codigo, Nombre) VALUES ('00001', 'VENTAS'), ('00002', 'VENTA')");
    statements::ComprobadorFormulas c(s.BaseEmpresa, s.ArchivosEmpresa[shell::tabla::Pl]);
    const struct {
        const char* formula;
        bool valida;
        std::vector<std::string> cajas;
    } casos[] = {
        {"", true, {}},
        {"   ", true, {}},
        {"[101] + [1041]", true, {}},
        {"[101] + [1049]", false, {"Cuenta  [1049] No se encuentra en el Plan de Cuentas.", "Error en la Variable"}},
        {"( [101] + 5", false, {"Falta un parentesis"}},
        {"[101] / 0", false, {"Division entre cero"}},
        {"2^3", true, {}},
        {"VENTASX", false, {"Error en la Variable"}},
        {"ventas", true, {}},
        {"VENTA + VENTAS * 2", true, {}},
        {"VENTAS - VENTA", true, {}},
        {"[101] + [101] - VENTAS", true, {}},
        {"[101] +", false, {"Sintaxis errada"}},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.formula);
        msgs.clear();
        EXPECT_EQ(c.ValidarFormula(k.formula), k.valida);
        EXPECT_EQ(msgs.texts(), k.cajas);
        for (const auto& b : msgs.boxes()) EXPECT_EQ(b.title, "Error");
    }
}

// Adding a line proposes the lowest free code of its statement; a line with an item code and an
// empty formula is saved after its warning, a wrong formula is refused on its tab.
TEST_F(Estados, LineasCodigoPropuestoYFormula) {
    s.BaseEmpresa.execute("DELETE FROM xCtbMEstFin WHERE Prefijo = 'ER' AND Codigo NOT IN ('000001', '000003')");
    EstadosFinancieros w(sv);
    EXPECT_FALSE(w.VSIndexTab->isTabEnabled(2));   // no statement chosen yet
    elegir(w, "ER");
    EXPECT_EQ(w.filas(), 2);
    EXPECT_EQ(w.lblGrupo->text(), "Estado de Resultados por Naturaleza");
    EXPECT_TRUE(w.ui.fraPatrimonio->isHidden());
    w.cmdEditButtons_Click(0);
    ASSERT_EQ(w.VSIndexTab->currentIndex(), 2);
    EXPECT_EQ(w.ui.txtCodigo->text(), "000002");
    EXPECT_FALSE(w.ui.txtCodigo->isEnabled());
    w.ui.txtNombre->setText("  Otros ingresos  ");
    w.ui.txtRubro->setText("2D0102");
    w.ui.txtFormula->setText("[101] + VENTASX");
    w.cmdStandard_Click(0);
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{"Error en la Variable"});
    EXPECT_EQ(w.VSIndexTab->currentIndex(), 2);
    EXPECT_EQ(contar("SELECT Count(*) FROM xCtbMEstFin WHERE Prefijo = 'ER' AND Codigo = '000002'"), 0);
    msgs.clear();
    w.ui.txtFormula->clear();
    w.cmdStandard_Click(0);
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{"Campo de formula está vacio."});
    EXPECT_EQ(w.VSIndexTab->currentIndex(), 0);
    EXPECT_EQ(texto("SELECT Nombre || '|' || Rubro || '|' || Usuario FROM xCtbMEstFin WHERE Prefijo = 'ER' AND Codigo = '000002'"),
              "Otros ingresos|2D0102|ANA");
    EXPECT_EQ(w.filas(), 3);
    // Modify: the formula of a heading (no item code) is not checked.
    msgs.clear();
    w.seleccionarFila(fila(w, "000003"));
    w.cmdEditButtons_Click(1);
    EXPECT_EQ(w.ui.txtNombre->text().toStdString(), texto("SELECT Nombre FROM xCtbMEstFin WHERE Prefijo = 'ER' AND Codigo = '000003'"));
    w.ui.txtRubro->clear();
    w.ui.txtFormula->setText("no se evalua (");
    w.cmdStandard_Click(0);
    EXPECT_TRUE(msgs.texts().empty());
    EXPECT_EQ(texto("SELECT Formula || '|' || Usuario_Mod FROM xCtbMEstFin WHERE Prefijo = 'ER' AND Codigo = '000003'"),
              "no se evalua (|ANA");
}

// A write that fails answers False: the tab and what was typed stay, nothing is stored.
TEST_F(Estados, UnaEscrituraFallidaConservaLaPestanaYLoTecleado) {
    EstadosFinancieros w(sv);
    elegir(w, "GP");
    const auto antes = contar("SELECT Count(*) FROM xCtbMEstFin");
    s.BaseEmpresa.execute("CREATE TRIGGER falla BEFORE INSERT ON xCtbMEstFin BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    w.cmdEditButtons_Click(0);
    w.ui.txtNombre->setText("Nueva linea");
    EXPECT_FALSE(w.ActualizacionDatos(0));
    w.cmdStandard_Click(0);
    EXPECT_EQ(w.VSIndexTab->currentIndex(), 2);
    EXPECT_EQ(w.ui.txtNombre->text(), "Nueva linea");
    EXPECT_EQ(contar("SELECT Count(*) FROM xCtbMEstFin"), antes);
    ASSERT_FALSE(msgs.texts().empty());
    EXPECT_NE(msgs.texts().back().find("disco lleno"), std::string::npos);
}

// Deleting selected lines, and all of them, touches the chosen statement only.
TEST_F(Estados, EliminarSeleccionadasYTodasRespetaLosOtrosEstados) {
    const auto bg = contar("SELECT Count(*) FROM xCtbMEstFin WHERE Prefijo = 'BG'");
    const auto er = contar("SELECT Count(*) FROM xCtbMEstFin WHERE Prefijo = 'ER'");
    ASSERT_GT(er, 3);
    EstadosFinancieros w(sv);
    elegir(w, "ER");
    w.TDBGrid1->ClearSelBookmarks();
    w.TDBGrid1->AddSelBookmark(fila(w, "000001"));
    w.TDBGrid1->AddSelBookmark(fila(w, "000002"));
    msgs.answer(ui::Answer::No);
    w.cmdEditButtons_Click(2);
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{app::TextoMensajeEstandar(5)});
    EXPECT_EQ(contar("SELECT Count(*) FROM xCtbMEstFin WHERE Prefijo = 'ER'"), er);
    msgs.answer(ui::Answer::Yes);
    w.cmdEditButtons_Click(2);
    EXPECT_EQ(contar("SELECT Count(*) FROM xCtbMEstFin WHERE Prefijo = 'ER' AND Codigo IN ('000001', '000002')"), 0);
    EXPECT_EQ(contar("SELECT Count(*) FROM xCtbMEstFin WHERE Prefijo = 'ER'"), er - 2);
    EXPECT_EQ(contar("SELECT Count(*) FROM xCtbMEstFin WHERE Prefijo = 'BG'"), bg);
    EXPECT_EQ(w.filas(), er - 2);
    // Select-all, then delete: every line of ER, none of BG.
    w.definicion().ModoSeleccion = -1;
    msgs.answer(ui::Answer::Yes);
    w.cmdEditButtons_Click(2);
    EXPECT_EQ(contar("SELECT Count(*) FROM xCtbMEstFin WHERE Prefijo = 'ER'"), 0);
    EXPECT_EQ(contar("SELECT Count(*) FROM xCtbMEstFin WHERE Prefijo = 'BG'"), bg);
    EXPECT_EQ(w.filas(), 0);
}

// "CP": the equity grid holds the line shown; a save stores what it shows, a new line starts
// empty, and an error in a column names that column.
TEST_F(Estados, PatrimonioGuardaLoQueLaGrillaMuestra) {
    EstadosFinancieros w(sv);
    elegir(w, "CP");
    EXPECT_FALSE(w.ui.fraPatrimonio->isHidden());
    EXPECT_TRUE(w.ui.txtFormula->isHidden());
    ASSERT_GE(w.filas(), 2);
    const std::string primera = texto("SELECT Formula1 FROM xCtbMEstFin WHERE Prefijo = 'CP' AND Codigo = '000001'");
    const std::string segunda9 = texto("SELECT Formula9 FROM xCtbMEstFin WHERE Prefijo = 'CP' AND Codigo = '000002'");
    // The first line shown, then the second modified.
    w.seleccionarFila(fila(w, "000001"));
    w.VSIndexTab->setCurrentIndex(1);
    EXPECT_EQ(w.ui.TDBGrid5->item(0, 1)->text().toStdString(), primera);
    w.VSIndexTab->setCurrentIndex(0);
    w.seleccionarFila(fila(w, "000002"));
    w.cmdEditButtons_Click(1);
    EXPECT_EQ(w.ui.TDBGrid5->item(0, 9)->text().toStdString(), segunda9);
    EXPECT_EQ(w.ui.TDBGrid5->item(0, 1)->text(), "");
    w.ui.TDBGrid5->item(0, 0)->setText("[101] * 2");
    w.cmdStandard_Click(0);
    EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    EXPECT_EQ(texto("SELECT Formula || '|' || ifnull(Formula1, '') || '|' || Formula9 FROM xCtbMEstFin "
                    "WHERE Prefijo = 'CP' AND Codigo = '000002'"),
              "[101] * 2||" + segunda9);
    EXPECT_EQ(texto("SELECT Formula1 FROM xCtbMEstFin WHERE Prefijo = 'CP' AND Codigo = '000001'"), primera);
    // A new line: empty formulas; an error in the fourth column is named.
    w.cmdEditButtons_Click(0);
    for (int c = 0; c < statements::kColumnasPatrimonio; ++c) EXPECT_EQ(w.ui.TDBGrid5->item(0, c)->text(), "") << c;
    w.ui.txtNombre->setText("Dividendos");
    w.ui.TDBGrid5->item(0, 3)->setText("[101] / 0");
    w.cmdStandard_Click(0);
    EXPECT_EQ(msgs.texts(), (std::vector<std::string>{"Division entre cero",
                                                      "La fórmula ingresada en Resultados no Realizados contiene algún error."}));
    EXPECT_EQ(w.VSIndexTab->currentIndex(), 2);
    w.ui.TDBGrid5->item(0, 3)->setText("-[101]");
    // An account dragged onto a column of the grid joins that column's formula.
    cuentaDelPlan(w, "1041");
    w.SoltarEnPatrimonio(QStringLiteral("TDBGrid3"), 3);
    w.SoltarEnPatrimonio(QStringLiteral("TDBGrid3"), 5);
    w.SoltarEnPatrimonio(QStringLiteral("TDBGrid2"), 6);
    w.cmdStandard_Click(0);
    EXPECT_EQ(texto("SELECT ifnull(Formula, '') || '|' || Formula3 || '|' || Formula5 || '|' || ifnull(Formula6, '') "
                    "FROM xCtbMEstFin WHERE Prefijo = 'CP' AND Nombre = 'Dividendos'"),
              "|-[101] + [1041]|[1041]|");
}

// Variables: names normalised and unique (a row's own name is not a duplicate), accounts written
// back on a change of variable and when the window closes, a deleted variable's accounts gone
// with it so that the next variable, given its code again, inherits none.
TEST_F(Estados, VariablesYSusCuentas) {
    {
        EstadosFinancieros w(sv);
        nombrar(w, nueva(w), "  ventas netas ");
        EXPECT_TRUE(msgs.texts().empty());
        EXPECT_EQ(texto("SELECT Codigo || '|' || Nombre FROM xCtbVariables_EstFin"), "00001|VENTAS_NETAS");
        EXPECT_TRUE(w.ui.TDBGrid3->isEnabledTo(w.ui.fraPlan));
        // The same name on its own row again, and blanks on the new row: nothing refused or stored.
        nombrar(w, 0, "Ventas Netas");
        nombrar(w, nueva(w), "   ");
        EXPECT_TRUE(msgs.texts().empty());
        EXPECT_EQ(contar("SELECT Count(*) FROM xCtbVariables_EstFin"), 1);
        // The name on another row is refused.
        nombrar(w, nueva(w), "ventas_netas");
        EXPECT_EQ(msgs.texts(), std::vector<std::string>{"Nombre de variable ya ingresado."});
        EXPECT_EQ(contar("SELECT Count(*) FROM xCtbVariables_EstFin"), 1);
        nombrar(w, nueva(w), "costo");
        EXPECT_EQ(texto("SELECT Codigo FROM xCtbVariables_EstFin WHERE Nombre = 'COSTO'"), "00002");

        // Accounts of VENTAS_NETAS: a long name is cut to 30 characters.
        w.ui.TDBGrid1->setCurrentCell(0, 1);
        EXPECT_EQ(w.sCodigo_Variable, "00001");
        cuentaDelPlan(w, "10");
        w.cmdAdd1_Click();
        cuentaDelPlan(w, "70");
        w.cmdAdd1_Click();
        ASSERT_EQ(w.CuentasMostradas().size(), 2u);
        EXPECT_TRUE(cuentasDe("00001").empty());   // not yet written
        w.ui.TDBGrid1->setCurrentCell(1, 1);       // COSTO
        const auto ventas = cuentasDe("00001");
        ASSERT_EQ(ventas.size(), 2u);
        EXPECT_EQ(ventas[0], "10|EFECTIVO Y EQUIVALENTES DE EFE|2");
        EXPECT_TRUE(w.CuentasMostradas().empty());
        // COSTO's account is written when the window closes.
        cuentaDelPlan(w, "60");
        w.cmdAdd1_Click();
        EXPECT_EQ(w.tablaCuentas().empty(), false);
    }
    EXPECT_EQ(cuentasDe("00002").size(), 1u);
    EXPECT_EQ(cuentasDe("00001").size(), 2u);
    // The work tables went with the window.
    for (const auto& t : s.BaseTrabajo.tableNames()) EXPECT_NE(t.rfind("Z", 0), 0u) << t;

    EstadosFinancieros w(sv);
    w.ui.TDBGrid1->setCurrentCell(1, 1);   // COSTO, the highest code
    EXPECT_EQ(w.CuentasMostradas().size(), 1u);
    w.EliminarLinea();
    EXPECT_EQ(contar("SELECT Count(*) FROM xCtbVariables_EstFin WHERE Codigo = '00002'"), 0);
    EXPECT_TRUE(cuentasDe("00002").empty());
    // The next variable gets code 00002 again, and no account with it.
    nombrar(w, nueva(w), "gastos");
    EXPECT_EQ(texto("SELECT Codigo FROM xCtbVariables_EstFin WHERE Nombre = 'GASTOS'"), "00002");
    EXPECT_TRUE(w.CuentasMostradas().empty());
    w.ui.TDBGrid1->setCurrentCell(0, 1);
    EXPECT_TRUE(cuentasDe("00002").empty());
    EXPECT_EQ(cuentasDe("00001").size(), 2u);
}

// Writing a variable's accounts back is one transaction: an insert that fails keeps the stored
// accounts and the work table as they were.
TEST_F(Estados, UnaInsercionFallidaNoCambiaNada) {
    EstadosFinancieros w(sv);
    nombrar(w, nueva(w), "caja");
    w.ui.TDBGrid1->setCurrentCell(0, 1);
    cuentaDelPlan(w, "101");
    w.cmdAdd1_Click();
    w.ui.TDBGrid1->setCurrentCell(1, 1);
    ASSERT_EQ(cuentasDe("00001").size(), 1u);
    w.ui.TDBGrid1->setCurrentCell(0, 1);
    cuentaDelPlan(w, "1041");
    w.cmdAdd1_Click();
    ASSERT_EQ(w.CuentasMostradas().size(), 2u);
    s.BaseEmpresa.execute("CREATE TRIGGER falla BEFORE INSERT ON xCtbCtas_Estados WHEN NEW.Cuenta LIKE '1041%' "
                          "BEGIN SELECT RAISE(ABORT, 'sin espacio'); END");
    msgs.clear();
    w.ui.TDBGrid1->setCurrentCell(1, 1);
    EXPECT_EQ(cuentasDe("00001"), (std::vector<std::string>{"101|Caja|2"}));
    EXPECT_EQ(w.CuentasMostradas().size(), 2u);   // still shown, and still the current variable
    EXPECT_EQ(w.sCodigo_Variable, "00001");
    EXPECT_EQ(w.ui.TDBGrid1->currentRow(), 0);
    ASSERT_FALSE(msgs.texts().empty());
    s.BaseEmpresa.execute("DROP TRIGGER falla");
    w.ui.TDBGrid1->setCurrentCell(1, 1);
    EXPECT_EQ(cuentasDe("00001").size(), 2u);
}

// The chart sorts by the column clicked and finds by what is typed; a kind typed on an account is
// kept, and editing the account's name makes it a balance again.
TEST_F(Estados, PlanOrdenadoBusquedaTecleadaYPartida) {
    EstadosFinancieros w(sv);
    elegir(w, "BG");
    w.cmdEditButtons_Click(0);
    nombrar(w, nueva(w), "caja");
    w.ui.TDBGrid1->setCurrentCell(0, 1);
    auto* g = w.ui.TDBGrid3;
    emit g->horizontalHeader()->sectionClicked(1);
    const auto nombre = [g](int r) { return g->item(r, 1)->text(); };
    for (int r = 1; r < g->rowCount(); ++r)
        ASSERT_LE(QString::compare(nombre(r - 1), nombre(r), Qt::CaseInsensitive), 0) << r;
    const auto teclear = [g](const QString& t) {
        for (const QChar c : t) {
            QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(g, &k);
        }
    };
    g->setCurrentCell(0, 1);
    teclear(QStringLiteral("caja"));
    const int caja = g->currentRow();
    EXPECT_TRUE(nombre(caja).startsWith(QStringLiteral("Caja"), Qt::CaseInsensitive)) << nombre(caja).toStdString();
    EXPECT_LT(QString::compare(nombre(caja - 1), QStringLiteral("caja"), Qt::CaseInsensitive), 0);
    teclear(QStringLiteral(" zzzzz"));
    EXPECT_EQ(g->currentRow(), caja);

    w.cmdAdd1_Click();
    ASSERT_EQ(w.CuentasMostradas().size(), 1u);
    w.ui.TDBGrid2->item(0, 2)->setText(QStringLiteral("haber"));
    EXPECT_EQ(w.CuentasMostradas()[0].partida, 1);
    EXPECT_EQ(w.ui.TDBGrid2->item(0, 2)->text(), "HABER");
    // A kind that is none of the three is refused by name; the stored one stays.
    msgs.clear();
    w.ui.TDBGrid2->item(0, 2)->setText(QStringLiteral("haver"));
    ASSERT_EQ(msgs.texts().size(), 1u);
    EXPECT_NE(msgs.texts()[0].find("Partida"), std::string::npos) << msgs.texts()[0];
    EXPECT_EQ(w.CuentasMostradas()[0].partida, 1);
    EXPECT_EQ(w.ui.TDBGrid2->item(0, 2)->text(), "HABER");
    w.ui.TDBGrid2->item(0, 1)->setText(QStringLiteral("Caja chica"));
    EXPECT_EQ(w.CuentasMostradas()[0].partida, 2);
    EXPECT_EQ(w.CuentasMostradas()[0].nombre, "Caja chica");
}

// Drops build a formula from the chart and the variables; "Ok?" tests the formula.
TEST_F(Estados, ArrastresYPruebaDeLaFormula) {
    EstadosFinancieros w(sv);
    nombrar(w, nueva(w), "ventas");
    elegir(w, "BG");
    w.cmdEditButtons_Click(0);
    w.ui.TDBGrid1->setCurrentCell(0, 1);
    cuentaDelPlan(w, "101", 0);
    w.ui.txtFormula->setText("   ");
    w.SoltarEnFormula(QStringLiteral("TDBGrid1"));
    EXPECT_EQ(w.ui.txtFormula->text(), "VENTAS");
    w.SoltarEnFormula(QStringLiteral("TDBGrid3"));
    EXPECT_EQ(w.ui.txtFormula->text(), "VENTAS + [101]");
    w.SoltarEnFormula(QStringLiteral("TDBGrid2"));
    EXPECT_EQ(w.ui.txtFormula->text(), "VENTAS + [101]");
    w.cmdProbar_Click();
    ASSERT_EQ(msgs.boxes().size(), 1u);
    EXPECT_EQ(msgs.boxes()[0].text, "La fórmula está correcta.");
    EXPECT_EQ(msgs.boxes()[0].title, "Comprobar la Fórmula");
    EXPECT_EQ(msgs.boxes()[0].icon, ui::Icon::None);
    msgs.clear();
    w.ui.txtFormula->setText("VENTAS + COSTO");
    w.cmdProbar_Click();
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{"Error en la Variable"});
    msgs.clear();
    w.ui.txtFormula->clear();
    w.cmdProbar_Click();
    EXPECT_TRUE(msgs.texts().empty());
    // A drop on the accounts: a row dragged adds, an account cell dragged replaces.
    w.SoltarEnCuentas(QStringLiteral("TDBGrid1"));
    ASSERT_EQ(w.CuentasMostradas().size(), 1u);
    cuentaDelPlan(w, "1041", 0);
    w.SoltarEnCuentas(QStringLiteral("TDBGrid3"));
    ASSERT_EQ(w.CuentasMostradas().size(), 1u);
    EXPECT_EQ(db::text::trim(w.CuentasMostradas()[0].cuenta), "1041");

    // Look at the window once.
    w.resize(1040, 700);
    w.show();
    const QImage imagen = w.grab().toImage();
    EXPECT_FALSE(imagen.isNull());
    if (const char* destino = std::getenv("VORLAN_CAPTURA")) imagen.save(QString::fromLocal8Bit(destino));
}

// The print lists the chosen statement's lines, with their item code and formula, through the
// shipped "FileEstFin.rpt".
TEST_F(Estados, ImprimeLasLineasDelEstadoElegido) {
    const auto destino = s.CarpetaInstalacion / "Report Files";
    std::filesystem::create_directories(destino);
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(VORLAN_SOURCE_DIR) / "resources/reports/Report Files"))
        std::filesystem::copy_file(e.path(), destino / e.path().filename(), std::filesystem::copy_options::skip_existing);
    if (!common::RegistroPlugins::Instancia().Registrado("RFormato52"))
        plugins::registrarRFormato52(common::RegistroPlugins::Instancia());
    std::shared_ptr<const report::Documento> doc;
    app::MostrarDialogoModal() = [&doc](QDialog& d) {
        if (auto* v = d.findChild<report::VisorReporte*>()) doc = v->ReportSource();
    };
    s.BaseEmpresa.execute("UPDATE xCtbMEstFin SET Rubro = '2D0101' WHERE Prefijo = 'ER' AND Codigo = '000001'");
    EstadosFinancieros w(sv);
    elegir(w, "ER");
    w.cmdImprimir();
    app::MostrarDialogoModal() = [](QDialog& d) { d.exec(); };
    EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    ASSERT_TRUE(doc);
    std::vector<std::string> lineas;
    for (const auto& f : doc->filas) {
        std::string t;
        for (const auto& c : f) t += (t.empty() ? "" : "|") + c.texto;
        lineas.push_back(t);
    }
    const auto hay = [&](const std::string& x) {
        return std::any_of(lineas.begin(), lineas.end(), [&](const std::string& l) { return l.find(x) != std::string::npos; });
    };
    EXPECT_TRUE(hay("000001|Ventas|2D0101|-([70] + [74])")) << ::testing::PrintToString(lineas);
    EXPECT_TRUE(hay("Gastos Financieros"));
    EXPECT_FALSE(hay("Efectivo y Equivalentes de Efectivo"));   // a line of BG
}

// The main window opens the window by its key and sends it "EliminarLinea".
TEST_F(Estados, VentanaPrincipalAbreYEliminaLaVariable) {
    s.BaseEmpresa.execute("INSERT INTO xCtbVariables_EstFin (Codigo, Nombre) VALUES ('00001', 'CAJA')");
    s.BaseEmpresa.execute("INSERT INTO xCtbCtas_Estados (Cuenta, Nombre, Partida, Codigo_Variable, Orden) "
                          "VALUES ('101', 'Caja', 2, '00001', 1)");
    auto principal = std::make_unique<app::Principal>();
    statements::RegistrarEstados(*principal, sv);
    principal->show();
    ASSERT_TRUE(principal->ActiveBar31_ToolClick("EstadosFinancieros"));
    QMdiSubWindow* sub = principal->mdi()->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    auto* w = qobject_cast<EstadosFinancieros*>(sub->widget());
    ASSERT_NE(w, nullptr);
    w->ui.TDBGrid1->setCurrentCell(0, 1);
    principal->ActiveBar31_ToolClick("EliminarLinea");
    EXPECT_EQ(contar("SELECT Count(*) FROM xCtbVariables_EstFin"), 0);
    EXPECT_EQ(contar("SELECT Count(*) FROM xCtbCtas_Estados WHERE Codigo_Variable = '00001'"), 0);
    CerrarPrincipal(principal);
}

// A variable's name typed into the grid's editor goes through the code filter: capitals, no
// "|"; the name written is the one shown.
TEST_F(Estados, NombreDeVariableTecleadoEnMayusculasSinBarras) {
    EstadosFinancieros w(sv);
    QTableWidget* g = w.ui.TDBGrid1;
    const int fila = nueva(w);
    g->setCurrentCell(fila, 1);
    const QModelIndex celda = g->model()->index(fila, 1);
    // The editor shown on its own: the variables' page is not the tab on screen.
    std::unique_ptr<QWidget> editor(g->itemDelegate()->createEditor(nullptr, QStyleOptionViewItem(), celda));
    auto* caja = qobject_cast<QLineEdit*>(editor.get());
    ASSERT_NE(caja, nullptr);
    caja->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(caja));
    QTest::keyClicks(caja, "ut|ili|dad");
    EXPECT_EQ(caja->text(), "UTILIDAD");
    g->itemDelegate()->setModelData(caja, g->model(), celda);
    EXPECT_EQ(texto("SELECT Nombre FROM xCtbVariables_EstFin"), "UTILIDAD");
    EXPECT_EQ(g->currentRow(), fila);
}

} // namespace
} // namespace vorlan::test
