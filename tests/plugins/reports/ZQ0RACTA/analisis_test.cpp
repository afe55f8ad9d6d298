// The account analysis on the posted company-year: the balances of each row against its own
// periods, the range compared as text, the lines of the range, the customer listing, the period
// check that warns and lets the report run, and the dialog from its command up to the preview
// and a spreadsheet read back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <map>
#include <set>
#include <tuple>

#include "AnalisisDatos.h"
#include "db/text.h"
#include "otra_estacion.h"
#include "RAnalisisdeCuenta.h"
#include "frmRAnalisisdeCuenta.h"
#include "report/salida.h"
#include "plugins/bloques_libro.h"
#include "reportes_prueba.h"
#include "sheet/sheet.h"
#include "ui_frmRAnalisisdeCuenta.h"

namespace vorlan::test {
namespace {

using db::Currency;
using plugins::analisis::OpcionesAnalisis;

struct Saldo {
    Currency anterior, debe, haber, actual;
};
using Clave = std::pair<std::string, std::string>;

class Analisis : public ReporteContable {
protected:
    void SetUp() override {
        ReporteContable::SetUp();
        if (HasFatalFailure()) return;
        p = parametros("reAnaCuentas");
        d.empresa = &s.BaseEmpresa;
        d.trabajo = &s.BaseTrabajo;
        d.ano = "2024";
        d.longCta = p.tiLongCta;
        d.niveles = p.tcNiveles;
        d.movimientos = "Z80001";
        d.saldos = "Z80002";
    }
    static OpcionesAnalisis opciones(const char* a1, const char* a2, int m1, int m2) {
        OpcionesAnalisis o;
        o.cuenta1 = a1;
        o.cuenta2 = a2;
        o.mes1 = m1;
        o.mes2 = m2;
        return o;
    }
    std::map<Clave, Saldo> saldos(const OpcionesAnalisis& o) {
        EXPECT_TRUE(plugins::analisis::PrepararReporteNormal(d, o).has_value());
        std::map<Clave, Saldo> r;
        auto st = s.BaseTrabajo.prepare("SELECT Cuenta, Auxiliar, Anterior, Debe, Haber, Actual FROM Z80002");
        while (st.step())
            r[{st.columnText(0), st.columnText(1)}] = {st.columnCurrency(2), st.columnCurrency(3), st.columnCurrency(4),
                                                       st.columnCurrency(5)};
        return r;
    }
    Currency suma(db::Database& base, const std::string& sql, const std::vector<db::Value>& v = {}) {
        auto st = base.prepare(sql);
        st.bindAll(v);
        return st.step() ? st.columnCurrency(0) : Currency();
    }

    common::ParametrosdeSesion p;
    plugins::analisis::DatosAnalisis d;
};

TEST_F(Analisis, CadaFilaCuadraConSusPeriodos) {
    const auto rango = saldos(opciones("0", "9999999", 3, 5));
    ASSERT_GT(rango.size(), 10u);
    for (const auto& [clave, sal] : rango) EXPECT_EQ(sal.actual, sal.anterior + sal.debe - sal.haber) << clave.first;
    // The movements are the range's lines, under their account or their cost centre.
    Currency propio;
    for (const char* mes : {"03", "04", "05"})
        for (const char* col : {"Cuenta", "Centro_de_Costo"})
            propio = propio + suma(s.BaseEmpresa, std::string("SELECT SUM(Debe) FROM Tr") + mes + "2024 WHERE " + col +
                                                      " BETWEEN '0' AND '9999999'");
    EXPECT_EQ(suma(s.BaseTrabajo, "SELECT SUM(Debe) FROM Z80001"), propio);
    EXPECT_GT(propio, Currency());
    // The balance brought forward into period 03 is the balance at the end of period 02.
    const auto hasta = saldos(opciones("0", "9999999", 1, 2));
    bool conSaldo = false;
    for (const auto& [clave, sal] : rango) {
        // A row still empty at the end of period 02, without lines, is not listed there.
        const auto h = hasta.find(clave);
        EXPECT_EQ(sal.anterior, h == hasta.end() ? Currency() : h->second.actual) << clave.first;
        conSaldo = conSaldo || sal.anterior != Currency();
    }
    EXPECT_TRUE(conSaldo);
    // From the opening period nothing is brought forward.
    for (const auto& [clave, sal] : hasta) EXPECT_EQ(sal.anterior, Currency()) << clave.first;
}

TEST_F(Analisis, ElRangoComparaLosCodigosComoTexto) {
    for (const char* cuenta : {"119", "121"})
        s.BaseEmpresa.execute("INSERT INTO Sa2024 (Cuenta, Tipo, Auxiliar, Busqueda, Enero_Debe) VALUES (?1, '01', '', '01' || ?1, ?2)",
                              {db::Value(cuenta), db::Value(Currency::fromUnits(10))});
    std::set<std::string> cuentas;
    for (const auto& [clave, sal] : saldos(opciones("10", "12", 2, 5))) cuentas.insert(db::text::trim(clave.first));
    EXPECT_TRUE(cuentas.count("119"));
    EXPECT_TRUE(cuentas.count("1041"));
    EXPECT_FALSE(cuentas.count("121"));
    EXPECT_FALSE(cuentas.count("1212"));
    EXPECT_EQ(s.BaseTrabajo.scalar("SELECT COUNT(*) FROM Z80001 WHERE Cuenta > '12'")->toInt(), 0);
}

TEST_F(Analisis, ValoresDelReporteYRangoVacio) {
    auto o = opciones("10", "12", 3, 5);
    o.especial = true;
    const auto r = plugins::analisis::PrepararReporteNormal(d, o);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->archivo, "AnalisisdeCuentasEspecial.rpt");
    EXPECT_EQ(r->orientacion, 1);
    ASSERT_EQ(r->parametros.size(), 9u);
    EXPECT_EQ(r->parametros[2].valor.toText(), "ANALISIS DE CUENTA FEBRERO A ABRIL 2024");
    EXPECT_EQ(r->parametros[1].tipo, 0);
    EXPECT_EQ(plugins::analisis::TituloAnalisis(4, 4, "2024"), "ANALISIS DE CUENTA MARZO 2024");
    EXPECT_FALSE(plugins::analisis::PrepararReporteNormal(d, opciones("10", " ", 3, 5)));
    EXPECT_FALSE(plugins::analisis::PrepararReporteCliente(d, opciones("", "12", 3, 5)));
}

TEST_F(Analisis, ListadoDelCliente) {
    // The cost centre of a line on 6011 lies in the range, its own account does not.
    s.BaseEmpresa.execute("INSERT INTO Tr042024 (Tipo, Numero, TipoNumero, Mes, Cuenta, Centro_de_Costo, Auxiliar, Debe, DebeMN) "
                          "VALUES ('005', '000099', '005000099', '04', '6011', '9411', ?2, ?1, ?1)",
                          {db::Value(Currency::fromUnits(100)), db::Value(contable::kCliente)});
    ASSERT_TRUE(plugins::analisis::PrepararReporteCliente(d, opciones("9411", "9411", 5, 5)));
    EXPECT_EQ(s.BaseTrabajo.scalar("SELECT COUNT(*) FROM Z80001")->toInt(), 0);   // period 05 only
    const auto r = plugins::analisis::PrepararReporteCliente(d, opciones("9411", "9411", 2, 5));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->archivo, "AnalisisdeCuentasCliente.rpt");
    // The company's name heads every page.
    ASSERT_EQ(r->parametros.size(), 1u);
    EXPECT_EQ(r->parametros[0].nombre, "CIA");
    EXPECT_EQ(r->parametros[0].valor.toText(), d.cia);
    auto st = s.BaseTrabajo.prepare("SELECT Cuenta, NombreCuenta, Auxiliar, NombreAuxiliar FROM Z80001 WHERE Numero = '000099'");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.columnText(0), "9411");
    EXPECT_EQ(st.columnText(1), s.BaseEmpresa.scalar("SELECT Nombre FROM Pl2024 WHERE Cuenta = '6011'")->toText());
    EXPECT_EQ(st.columnText(3), "Cliente del Sur S.A.C.");   // the name stays where the code goes
    const bool conAuxiliares = s.BaseEmpresa.scalar("SELECT Auxiliar FROM Pl2024 WHERE Cuenta = '9411'").value_or(db::Value(0)).toInt() == 1;
    EXPECT_EQ(st.columnText(2), conAuxiliares ? contable::kCliente : "");
    EXPECT_FALSE(st.step());
}

TEST_F(Analisis, LaRevisionDelPeriodoTieneUnaUnidadDeTolerancia) {
    const auto columnas = [](int k) {
        return std::pair{common::clsCadenas::ColumnaSaldo(2 * k - 2), common::clsCadenas::ColumnaSaldo(2 * k - 1)};
    };
    const auto [dc, hc] = columnas(4);
    EXPECT_TRUE(plugins::analisis::VerificarSaldosMes(s.BaseEmpresa, "2024", "04", dc, hc));
    struct Caso { const char* importe; bool bien; };
    for (const Caso& c : {Caso{"1.00", true}, Caso{"0.01", false}}) {
        SCOPED_TRACE(c.importe);
        // A line written without its balances: the journal moves away from the balance table.
        s.BaseEmpresa.execute("INSERT INTO Tr042024 (Tipo, Numero, Cuenta, DebeMN) VALUES ('005', '000098', '1011', ?1)",
                              {db::Value(*Currency::parse(c.importe))});
        EXPECT_EQ(plugins::analisis::VerificarSaldosMes(s.BaseEmpresa, "2024", "04", dc, hc), c.bien);
    }
    EXPECT_ANY_THROW(plugins::analisis::VerificarSaldosMes(s.BaseEmpresa, "2024", "04", "Cuenta; DROP", hc));
}

// The dialog from its command.
TEST_F(Analisis, DesdeElComandoHastaLaVistaPreviaYLaHoja) {
    const app::Comando* cmd = app::BuscarComando("reAnaCuentas");
    ASSERT_TRUE(cmd);
    EXPECT_EQ(cmd->destino, "ZQ0RACTA.RAnalisisdeCuenta");
    // The print key of the account-analysis query window runs the same command.
    const app::Comando* imprimir = app::BuscarComando("prImprimir");
    ASSERT_TRUE(imprimir);
    bool desdeConsulta = false;
    for (const auto& r : imprimir->rutas)
        desdeConsulta = desdeConsulta || (r.ventanas == std::vector<std::string>{"ConsultaAnalisisdeCuenta"} &&
                                          r.via == app::Via::Comando && r.miembro == "reAnaCuentas");
    EXPECT_TRUE(desdeConsulta);
    // A line written without its balances: the period check warns and the report still runs.
    s.BaseEmpresa.execute("INSERT INTO Tr052024 (Tipo, Numero, Cuenta, Debe, DebeMN) VALUES ('005', '000097', '1011', ?1, ?1)",
                          {db::Value(Currency::fromUnits(5))});
    const auto antes = tablasZ();
    std::shared_ptr<const report::Documento> doc;
    {
        plugins::frmRAnalisisdeCuenta form(p);
        auto& c = form.Controles();
        EXPECT_EQ(form.windowTitle().toStdString(), "Análisis de Cuentas");
        EXPECT_EQ(c.cmbMes1->count(), 5);   // opening to the processing period
        EXPECT_EQ(c.cmbMes2->count(), 1);
        c.cmbMes1->setCurrentIndex(1);
        EXPECT_EQ(c.cmbMes2->count(), 4);
        EXPECT_EQ(c.cmbMes2->currentData().toInt(), 5);
        // An empty range: the message, nothing printed.
        EXPECT_FALSE(vistaPrevia(c.cmdPreliminar));
        ASSERT_FALSE(msgs.boxes().empty());
        EXPECT_EQ(msgs.boxes().back().text, plugins::analisis::kSinRango);
        msgs.clear();
    }
    {
        plugins::frmRAnalisisdeCuenta form(p);
        auto& c = form.Controles();
        c.cmbMes1->setCurrentIndex(c.cmbMes1->findData(5));
        c.cmbPlan1->setCurrentIndex(c.cmbPlan1->findData(QStringLiteral("10")));
        c.cmbPlan2->setCurrentIndex(c.cmbPlan2->findData(QStringLiteral("1212")));
        ASSERT_GT(c.cmbPlan2->currentIndex(), 0);
        if (const char* captura = std::getenv("VORLAN_CAPTURA_DIALOGO")) form.grab().save(captura);
        doc = vistaPrevia(c.cmdPreliminar);
        ASSERT_EQ(msgs.boxes().size(), 1u);
        EXPECT_EQ(msgs.boxes()[0].text, plugins::kSaldosDesfasados);
        EXPECT_TRUE(c.opOrientacion_0->isChecked());
        // The layout with accounts prints in landscape; the customer listing too.
        c.chkFormatoEspecial->setChecked(true);
        auto especial = vistaPrevia(c.cmdPreliminar);
        ASSERT_TRUE(especial);
        EXPECT_GT(especial->anchoPagina, especial->altoPagina);
        c.chkFormatoCliente->setChecked(true);
        auto cliente = vistaPrevia(c.cmdPreliminar);
        ASSERT_TRUE(cliente);
        EXPECT_GT(cliente->anchoPagina, cliente->altoPagina);
        EXPECT_FALSE(fila(*cliente, "1042").empty());
    }
    EXPECT_EQ(tablasZ(), antes);
    ASSERT_TRUE(doc);
    // The account of the range with its line of the period under it.
    EXPECT_FALSE(fila(*doc, "1042").empty());
    EXPECT_FALSE(fila(*doc, "800-000001").empty());
    // The spreadsheet export keeps the account and its closing balance.
    const auto archivo = tmp.path() / "analisis.xlsx";
    report::ExportarXlsx(*doc, archivo);
    const auto libro = sheet::LeerXlsx(archivo);
    ASSERT_FALSE(libro.hojas.empty());
    bool conCuenta = false, conSaldo = false;
    for (const auto& f : libro.hojas[0].filas)
        for (const auto& celda : f) {
            conCuenta = conCuenta || db::text::trim(celda.texto) == "1042";
            conSaldo = conSaldo || celda.texto == "Saldo actual";
        }
    EXPECT_TRUE(conCuenta);
    EXPECT_TRUE(conSaldo);
}

// The printed analysis of the whole chart, in both layouts and currencies, from the opening and
// from March: every block adds up, each line carries the running balance, and the blocks of the
// transfer's parent 791 and of the cost centre 0101 hold just their lines.
TEST_F(Analisis, CadaBloqueLlevaSuSaldoCorridoYCuadra) {
    struct Caso {
        bool especial, nacional;
        int mes1;
    };
    for (const Caso& k : {Caso{false, true, 1}, Caso{false, false, 1}, Caso{true, true, 4}, Caso{false, true, 4}}) {
        SCOPED_TRACE(testing::Message() << "especial " << k.especial << " nacional " << k.nacional << " desde " << k.mes1);
        plugins::frmRAnalisisdeCuenta form(p);
        auto& c = form.Controles();
        c.cmbMes1->setCurrentIndex(c.cmbMes1->findData(k.mes1));
        c.cmbPlan1->setCurrentIndex(1);
        c.cmbPlan2->setCurrentIndex(c.cmbPlan2->count() - 1);
        c.chkFormatoEspecial->setChecked(k.especial);
        c.opMoneda_1->setChecked(!k.nacional);
        c.opMoneda_0->setChecked(k.nacional);
        const auto doc = vistaPrevia(c.cmdPreliminar);
        ASSERT_TRUE(doc);
        EXPECT_TRUE(msgs.boxes().empty()) << msgs.boxes().front().text;
        const auto bloques = BloquesDelLibro(*doc, k.especial ? ColumnasLibro{190, 219, 248, "Total movimientos"}
                                                              : ColumnasLibro{125, 146, 167, "Total movimientos"});
        ASSERT_GT(bloques.size(), 10u);
        RevisarBloques(bloques);
        if (!k.nacional || k.mes1 != 1) continue;
        // From the opening the closing balances are the journal's.
        for (const auto& b : bloques) {
            if (b.cuenta != "791" && b.cuenta != "0101") continue;
            const Currency diario = suma(s.BaseEmpresa, "SELECT SUM(DebeMN) - SUM(HaberMN) FROM (" + [] {
                std::string u;
                for (int m = 1; m <= 5; ++m)
                    u += std::string(m > 1 ? " UNION ALL " : "") + "SELECT DebeMN, HaberMN, Cuenta, Centro_de_Costo FROM Tr0" +
                         std::to_string(m) + "2024";
                return u;
            }() + ") WHERE TRIM(Cuenta) = ?1 OR TRIM(Centro_de_Costo) = ?1", {db::Value(b.cuenta)});
            EXPECT_TRUE(Cuadra(b.actual, diario, 2)) << b.cuenta;
            EXPECT_FALSE(b.lineas.empty()) << b.cuenta;
        }
    }
}

TEST_F(Analisis, LaClaveCorreDesdeElDespachador) {
    const auto antes = tablasZ();
    // Without a range the dialog says so and nothing is previewed.
    const auto [titulo, doc] = ejecutar("reAnaCuentas", plugins::registrarZQ0RACTA);
    EXPECT_EQ(titulo, "Análisis de Cuentas");
    EXPECT_FALSE(doc);
    ASSERT_FALSE(msgs.boxes().empty());
    EXPECT_EQ(msgs.boxes().back().text, plugins::analisis::kSinRango);
    EXPECT_EQ(tablasZ(), antes);
}

TEST_F(Analisis, UnPeriodoSinLineasCierraElDialogo) {
    s.BaseEmpresa.execute("DELETE FROM Tr052024");
    plugins::frmRAnalisisdeCuenta form(parametros("reAnaCuentas"));
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(EsperarHasta([&] { return !form.isVisible(); }, [] { QCoreApplication::processEvents(); }));
    ASSERT_FALSE(msgs.boxes().empty());
    EXPECT_EQ(msgs.boxes()[0].text, plugins::kTransaccionesVacias);
}

// Another workstation commits a change of the balance rows while the analysis reads the company
// file, after the lines are copied and before the balance rows and the cost-centre pair are:
// all come from one state, so the analysis is the one of before; once it has read, the change
// goes through and the next analysis shows it.
TEST_F(Analisis, UnCambioDeOtraEstacionMientrasLeeNoMezclaDosEstados) {
    const auto o = opciones("0", "9999999", 3, 5);
    const auto leido = [&] {
        std::vector<std::tuple<Clave, Currency, Currency, Currency, Currency>> r;
        for (const auto& [clave, sal] : saldos(o)) r.emplace_back(clave, sal.anterior, sal.debe, sal.haber, sal.actual);
        r.emplace_back(Clave{}, suma(s.BaseTrabajo, "SELECT SUM(Debe) FROM Z80001"), Currency(), Currency(), Currency());
        return r;
    };
    const auto antes = leido();
    test::EscrituraEntreLecturas otra(s.BaseEmpresa, "Sa2024", [](db::Database& b) {
        EXPECT_GT(b.execute("UPDATE Sa2024 SET Enero_Debe = Enero_Debe + 10000 WHERE Tipo IN ('01', '02')"), 0);
    }, s.ClaveBase);
    EXPECT_EQ(leido(), antes);
    otra.quitar();
    EXPECT_TRUE(otra.intentada());
    EXPECT_FALSE(otra.escrita());
    otra.escribirPendiente();
    ASSERT_TRUE(otra.escrita());
    EXPECT_NE(leido(), antes);
}

} // namespace
} // namespace vorlan::test
