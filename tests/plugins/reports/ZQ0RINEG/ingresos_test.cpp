// The income and expense register on the posted year: the configured lists choose each account
// once and on its side, the level totals add the accounts of each side, codes are matched as
// text, a failing or unconfigured build changes nothing, the dialog follows the configuration,
// the report exports, and the command runs from its row leaving no work table behind.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <map>
#include <set>
#include <tuple>

#include "IngresosEgresos.h"
#include "RIngresosEgresos.h"
#include "db/text.h"
#include "frmRIngresosEgresos.h"
#include "plugins/estados_prueba.h"
#include "ui_frmRIngresosEgresos.h"

namespace vorlan::test {
namespace {

using plugins::frmRIngresosEgresos;
namespace ie = plugins::ingresos;

struct Fila {
    int saldo5 = 0, grupo = 0, subGrupo = 0;
    db::Currency saldo[4];
};
// Account or prefix, side and whether it is an account row -> row.
using Clave = std::tuple<std::string, int, bool>;
using Filas = std::map<Clave, Fila>;

class IngresosEgresos : public EstadosPrueba {
protected:
    void Configurar(const std::vector<std::pair<const char*, std::string>>& filas) {
        s.BaseEmpresa.execute("DELETE FROM ForIngyEgr");
        for (const auto& [codigo, cuenta] : filas)
            s.BaseEmpresa.execute("INSERT INTO ForIngyEgr (Codigo, Cuenta) VALUES (?1, ?2)",
                                  {db::Value(std::string(codigo)), db::Value(cuenta)});
    }
    ie::DatosIngresos Datos() {
        if (datos_.general.empty()) {
            plugins::Archivodb a;
            datos_.sistema = &s.BaseSistemaLocal;
            datos_.empresa = &s.BaseEmpresa;
            datos_.trabajo = &s.BaseTrabajo;
            datos_.ano = "2024";
            datos_.mes = "05";
            datos_.longCta = 7;
            datos_.niveles = "21112";
            for (auto* t : {&datos_.lineas, &datos_.saldos, &datos_.general, &datos_.totales, &datos_.plan}) {
                *t = a.FileTemp(s.BaseTrabajo);
                s.BaseTrabajo.execute("CREATE TABLE " + db::quoteName(*t) + " (x)");   // holds the name
            }
        }
        return datos_;
    }
    Filas Leer(const std::string& tabla) {
        Filas r;
        auto q = s.BaseTrabajo.prepare("SELECT Cuenta, Saldo5, Grupo, SubGrupo, Saldo1, Saldo2, Saldo3, Saldo4 FROM " +
                                       db::quoteName(tabla));
        while (q.step()) {
            Fila f{static_cast<int>(q.columnCurrency(1).toDouble()), static_cast<int>(q.columnInt(2)), static_cast<int>(q.columnInt(3)), {}};
            for (int i = 0; i < 4; ++i) f.saldo[i] = q.columnCurrency(4 + i);
            const Clave clave{db::text::trim(q.columnText(0)), f.subGrupo, f.saldo5 == 7};
            EXPECT_TRUE(r.emplace(clave, f).second) << "dos veces: " << std::get<0>(clave) << " " << f.subGrupo;
        }
        return r;
    }
    // The accounts of the year's balances that a build may list (classes 62 to 99, full length
    // or posting), with the code's text as kept.
    std::vector<std::string> Cuentas(const std::string& prefijo) {
        std::vector<std::string> r;
        auto q = s.BaseEmpresa.prepare(
            "SELECT Sa.Cuenta FROM Sa2024 Sa LEFT JOIN Pl2024 Pl ON Sa.Cuenta = Pl.Cuenta WHERE Sa.Tipo = '01' AND "
            "(Sa.Longitud = 7 OR (Sa.Longitud < 7 AND Pl.Analisis <> 0)) AND Sa.Cuenta >= '62' ORDER BY Sa.Cuenta");
        while (q.step()) {
            const std::string c = db::text::trim(q.columnText(0));
            if (c.compare(0, prefijo.size(), prefijo) == 0) r.push_back(c);
        }
        return r;
    }
    ie::DatosIngresos datos_;
};

TEST_F(IngresosEgresos, EachConfiguredAccountOnceOnItsSideWithItsLevelTotals) {
    const auto ventas = Cuentas("70");
    const auto gastos = Cuentas("6");
    ASSERT_GE(ventas.size(), 1u);
    ASSERT_GE(gastos.size(), 2u);
    // The first sales account is also on the expense list: it enters once, as an expense.
    const std::string ambas = ventas.front();
    Configurar({{"01", "70"}, {"02", "6"}, {"02", ambas}});
    const auto p = ie::PrepararIngresosEgresos(Datos(), {true, 0});
    ASSERT_TRUE(p);
    const Filas filas = Leer(datos_.general);

    std::map<std::pair<std::string, int>, db::Currency[4]> esperado;
    for (const auto* lista : {&ventas, &gastos})
        for (const auto& c : *lista) {
            const int lado = (c == ambas || c[0] == '6') ? 2 : 1;
            SCOPED_TRACE(c);
            ASSERT_EQ(filas.count({c, 3 - lado, true}), 0u);
            auto it = filas.find({c, lado, true});
            ASSERT_NE(it, filas.end());
            const Fila& f = it->second;
            EXPECT_EQ(f.saldo5, 7);
            EXPECT_EQ(f.grupo, 1);
            // Brought forward, debits and credits to the period, the balance at its end.
            EXPECT_EQ(f.saldo[3], f.saldo[1] - f.saldo[2]);
            EXPECT_EQ(f.saldo[3] - f.saldo[0], Movimiento("05", c));
            // Every level above the account gets the sum of its side's accounts.
            // A shorter posting account stands for its own prefix once.
            std::set<std::string> prefijos;
            for (int ancho : {2, 3, 4, 5}) prefijos.insert(c.substr(0, static_cast<std::size_t>(ancho)));
            for (const auto& prefijo : prefijos) {
                auto& t = esperado[{prefijo, lado}];
                for (int i = 0; i < 4; ++i) t[i] += f.saldo[i];
            }
        }
    std::size_t niveles = 0;
    for (const auto& [clave, f] : filas) {
        if (f.saldo5 == 7) continue;
        ++niveles;
        const auto& [prefijo, lado, deCuenta] = clave;
        SCOPED_TRACE(prefijo + " lado " + std::to_string(lado));
        EXPECT_FALSE(deCuenta);
        EXPECT_EQ(static_cast<int>(prefijo.size()), f.saldo5);
        auto it = esperado.find({prefijo, lado});
        ASSERT_NE(it, esperado.end());
        for (int i = 0; i < 4; ++i) EXPECT_EQ(f.saldo[i], it->second[i]) << "Saldo" << i + 1;
    }
    EXPECT_EQ(niveles, esperado.size());
    // "70" is on both sides: one total each.
    EXPECT_TRUE(filas.count({"70", 1, false}) == (ventas.size() > 1 ? 1u : 0u));
    EXPECT_EQ(filas.count({"70", 2, false}), 1u);

    // The hand-over: the report, the tables behind its aliases, no selection in detail.
    EXPECT_EQ(p->archivo, "IngresosEgresos.rpt");
    EXPECT_TRUE(p->seleccion.empty());
    ASSERT_EQ(p->parametros.size(), 8u);
    EXPECT_EQ(p->parametros[1].valor.toText(), "REGISTRO DE INGRESOS Y EGRESOS ABRIL 2024");
    EXPECT_EQ(p->parametros[5].valor.toInt(), 7);
    EXPECT_EQ(p->registros, static_cast<std::int32_t>(filas.size()));
    // A level chosen: its totals alone, by their width.
    const auto nivel = ie::PrepararIngresosEgresos(Datos(), {true, 3});
    ASSERT_TRUE(nivel);
    EXPECT_EQ(nivel->seleccion, "{Gen.Saldo5} = 3");
    EXPECT_EQ(nivel->parametros[5].valor.toInt(), 3);
    EXPECT_FALSE(nivel->parametros[6].valor.toBool());
}

TEST_F(IngresosEgresos, ConfiguredCodesAreMatchedAsText) {
    struct Caso {
        const char* codigo;
        const char* cuenta;
        bool elige;
    } casos[] = {{"70", "7012101", true},     {"7012101", "7012101", true}, {"7012102", "7012101", false},
                 {"7_%", "7012101", false},   {"7_%", "7_%0001", true},     {"*", "7012101", false},
                 {"[7]", "7012101", false},   {"70'1", "70'1001", true},    {"701", "7012101  ", true}};
    for (const auto& c : casos) EXPECT_EQ(ie::Selecciona(c.codigo, c.cuenta, 7), c.elige) << c.codigo << " / " << c.cuenta;
    // Through a build: a wildcard-looking code selects nothing, an empty expense list no expense.
    Configurar({{"01", "7_%"}, {"01", "7*"}});
    ASSERT_TRUE(ie::PrepararIngresosEgresos(Datos(), {true, 0}));
    EXPECT_TRUE(Leer(datos_.general).empty());
    Configurar({{"01", "70"}});
    ASSERT_TRUE(ie::PrepararIngresosEgresos(Datos(), {true, 0}));
    for (const auto& [clave, f] : Leer(datos_.general)) EXPECT_EQ(std::get<1>(clave), 1) << std::get<0>(clave);
}

TEST_F(IngresosEgresos, WithoutIncomeOrOnFailureTheTablesStayAsTheyWere) {
    Configurar({{"01", "70"}, {"02", "6"}});
    ASSERT_TRUE(ie::PrepararIngresosEgresos(Datos(), {true, 0}));
    auto cuenta = [&] { return static_cast<std::size_t>(s.BaseTrabajo.scalar("SELECT COUNT(*) FROM " + db::quoteName(datos_.general))->toInt()); };
    const auto antes = cuenta();
    ASSERT_GT(antes, 0u);
    Configurar({{"02", "6"}});
    EXPECT_FALSE(ie::PrepararIngresosEgresos(Datos(), {true, 0}));
    EXPECT_EQ(cuenta(), antes);
    Configurar({{"01", "70"}});
    auto d = Datos();
    d.ano = "2031";   // no balances of that year
    EXPECT_ANY_THROW(ie::PrepararIngresosEgresos(d, {true, 0}));
    EXPECT_EQ(cuenta(), antes);
}

// The configurator as a registered class: it writes the lists it is given.
struct ConfiguradorPrueba : common::ComandoPlugin {
    static inline std::vector<std::pair<std::string, std::string>> filas;
    static inline int corridas = 0;
    void Execute() override {
        ++corridas;
        auto& e = *parametros_.tdbEmpresa;
        e.execute("DELETE FROM ForIngyEgr");
        for (const auto& [c, cta] : filas) e.execute("INSERT INTO ForIngyEgr (Codigo, Cuenta) VALUES (?1, ?2)", {db::Value(c), db::Value(cta)});
    }
};

void Activar(QWidget& d) {
    QEvent e(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&d, &e);
}

TEST_F(IngresosEgresos, TheDialogFollowsTheConfiguration) {
    ui::ScriptedMessages guion;
    Configurar({});
    common::RegistroPlugins registro;
    registro.Registrar(plugins::kClaseCfgIngyEgr, [] { return std::make_unique<ConfiguradorPrueba>(); });
    auto p = parametros("IngyEgr");
    p.tiAcceso = 1;
    frmRIngresosEgresos d(p, registro);
    d.show();
    QApplication::setActiveWindow(&d);
    Activar(d);
    auto* preliminar = d.findChild<QPushButton*>("cmdPreliminar");
    ASSERT_NE(preliminar, nullptr);
    ASSERT_FALSE(guion.boxes().empty());
    EXPECT_EQ(guion.boxes()[0].text, "Reporte no tiene Configuración.");
    EXPECT_FALSE(preliminar->isEnabled());
    EXPECT_TRUE(d.Controles().cmdConfiguracion->isEnabled());
    // Levels by item data: " En Detalle", then the widths 2, 3, 4, 5 and 7.
    ASSERT_EQ(d.Controles().cmbNiveles->count(), 6);
    EXPECT_EQ(d.Controles().cmbNiveles->itemText(0).toStdString(), " En Detalle");
    EXPECT_EQ(d.Controles().cmbNiveles->itemText(5).toStdString(), " 7 Dígitos");

    ConfiguradorPrueba::filas = {{"01", "70"}, {"02", "6"}};
    d.cmdConfiguracion_Click();
    EXPECT_EQ(ConfiguradorPrueba::corridas, 1);
    EXPECT_TRUE(preliminar->isEnabled());
    // The next activation reads the configuration again: no message, still enabled.
    const auto mensajes = guion.boxes().size();
    Activar(d);
    EXPECT_EQ(guion.boxes().size(), mensajes);
    EXPECT_TRUE(preliminar->isEnabled());
    EXPECT_FALSE(d.SinConfiguracion());

    // The report of the level of width 3, exported: the title, the sides and the result.
    d.Controles().cmbNiveles->setCurrentIndex(2);
    auto doc = Documento(d);
    ASSERT_TRUE(doc);
    const auto hoja = Hoja(*doc, "ingresos");
    EXPECT_TRUE(hoja.tiene("REGISTRO DE INGRESOS Y EGRESOS ABRIL 2024"));
    EXPECT_TRUE(hoja.tiene("TOTAL INGRESOS"));
    EXPECT_TRUE(hoja.tiene("TOTAL EGRESOS"));
    d.Controles().cmbNiveles->setCurrentIndex(0);
    EXPECT_TRUE(Documento(d));
    // The continuous-paper variant lays out too.
    auto* continuo = d.findChild<QCheckBox*>("chkSansSerif");
    ASSERT_NE(continuo, nullptr);
    continuo->setChecked(true);
    EXPECT_TRUE(Documento(d));
    continuo->setChecked(false);

    // An expense list alone: nothing is built, and the user is told why.
    ConfiguradorPrueba::filas = {{"02", "6"}};
    d.cmdConfiguracion_Click();
    EXPECT_TRUE(preliminar->isEnabled());
    EXPECT_FALSE(Documento(d));
    EXPECT_EQ(guion.boxes().back().text, "El reporte no tiene cuentas de ingresos configuradas.");

    ConfiguradorPrueba::filas = {};
    d.cmdConfiguracion_Click();
    EXPECT_FALSE(preliminar->isEnabled());
    d.reject();
}

TEST_F(IngresosEgresos, TheCommandRunsFromItsRowAndLeavesNoWorkTable) {
    ui::ScriptedMessages guion;
    Configurar({{"01", "70"}, {"02", "6"}});
    CorrerDesdeFila<frmRIngresosEgresos>("IngyEgr", plugins::registrarZQ0RINEG, [&](frmRIngresosEgresos& f) {
        EXPECT_EQ(f.Sesion().tcMesPro, "05");
        EXPECT_TRUE(s.BaseTrabajo.hasTable(f.Datos().plan));
        EXPECT_GT(s.BaseTrabajo.scalar("SELECT COUNT(*) FROM " + db::quoteName(f.Datos().plan))->toInt(), 5);
        EXPECT_TRUE(f.PrepararReporte());
    });
    EXPECT_TRUE(guion.boxes().empty()) << guion.boxes().front().text;
}

} // namespace
} // namespace vorlan::test
