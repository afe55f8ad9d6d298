// Depreciation on a company as a new user makes one: the shipped chart and destination table, and
// the destination rows a user adds for the asset accounts (expense 68111, depreciation 39341 and
// 39361). Monthly runs from May to July, again after a voucher removed, after a full and a
// one-period recovery with the destination lines regenerated (through the recovery window), each
// amount against the straight-line rule worked by hand; and a company without those rows, whose
// run names every asset it passes over.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "common/ControlErrores.h"
#include "common/clsCalculoSaldos.h"
#include "ZQ0RACEX/RelacionActivos.h"
#include "activos/FilasActivos.h"
#include "database/TablasEmpresa.h"
#include "db/text.h"
#include "depreciacion/AsientoActivoFijo.h"
#include "depreciacion/Depreciacion.h"
#include "fixture.h"
#include "recovery/Cierre.h"
#include "sheet/sheet.h"
#include "ui_AsientoActivoFijo.h"
#include "ui/messages.h"
#include "ui_Cierre.h"

namespace vorlan::test {
namespace {

using db::Currency;
using db::Value;
namespace tabla = shell::tabla;

// The posted year (00001 on 33411, 31,000.00 from January at 12 %; 00002 on 33611, 2,500.00 from
// April at 24 %) with two assets carried in the opening voucher: 00004, 6,000.00 at 20 % from
// February 2022 with 2,300.00 depreciated, and 00005, 1,000.00 fully depreciated.
class EmpresaNueva : public EmpresaDeActivos {
protected:
    std::string mes() const override { return "06"; }

    void SetUp() override {
        EmpresaDeActivos::SetUp();
        if (HasFatalFailure()) return;
        sql("UPDATE " + t(tabla::Ac) + " SET Porc_Depreciacion = 12 WHERE Codigo = '00001'");
        sql("UPDATE " + t(tabla::Ac) + " SET Porc_Depreciacion = 24 WHERE Codigo = '00002'");
        sql("INSERT INTO " + t(tabla::Ac) + " (Codigo, Tipo, Numero, Nombre, Cuenta, Fecha_de_Adquisicion, "
            "FDepreciacion_Inicial, Porc_Depreciacion) VALUES "
            "('00004', '000002', '001', 'Impresora', '33611', '2022-01-20', '2022-02-01', 20), "
            "('00005', '000002', '001', 'Escritorio', '33611', '2014-12-10', '2015-01-01', 10)");
        {
            contable::Asentador a(s);
            a.periodo("01");
            a.dia(1);
            const auto activo = [](vouchers::EntradaLinea e, const char* codigo) {
                e.Activo = codigo;
                e.TipoActivo = "000002";
                e.NumeroActivo = "001";
                return e;
            };
            ASSERT_TRUE(a.voucher("900", "000002",
                                  {activo(a.linea("33611", "6000.00", "0"), "00004"),
                                   activo(a.linea("39361", "0", "2300.00"), "00004"),
                                   activo(a.linea("33611", "1000.00", "0"), "00005"),
                                   activo(a.linea("39361", "0", "1000.00"), "00005"), a.linea("5011", "0", "3700.00")}));
        }
        for (auto [dia, m] : {std::pair{31, 5}, std::pair{30, 6}, std::pair{31, 7}}) tasa(dia, m, 3.8);
        periodo("06");
        ASSERT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    }

    // The destination rows a user adds for the two asset accounts.
    void destinosDeActivos() {
        sql("INSERT INTO " + t(tabla::MPl) + " (Cuenta_Generadora, Cuenta, Debe, Haber) VALUES "
            "('33411', '68111', 100, 0), ('33411', '39341', 0, 100), ('33611', '68111', 100, 0), ('33611', '39361', 0, 100)");
    }

    // The run's amounts of a voucher of the processing month, by asset: the debit on the expense
    // account and the credit on the depreciation account, which must agree.
    std::map<std::string, Currency> montos(const std::string& tipoNumero) {
        std::map<std::string, Currency> debe, haber;
        auto st = s.BaseEmpresa.prepare("SELECT trim(Cuenta), trim(Activo), DebeMN, HaberMN FROM " +
                                        db::quoteName(s.ArchivoTrMes) + " WHERE TipoNumero = ?1 AND Chain = 0");
        st.bind(1, Value(tipoNumero));
        while (st.step()) {
            const std::string c = st.columnText(0);
            if (c == "68111") debe[st.columnText(1)] += st.columnCurrency(2);
            else if (c.substr(0, 2) == "39") haber[st.columnText(1)] += st.columnCurrency(3);
            else ADD_FAILURE() << "line on " << c;
        }
        EXPECT_EQ(debe, haber);
        return haber;
    }
    // Every line of the month's journal but its Registro, ORDEN and stamps.
    std::multiset<std::string> diario() {
        std::multiset<std::string> r;
        auto st = s.BaseEmpresa.prepare("SELECT TipoNumero, trim(Cuenta), DebeMN, HaberMN, trim(Activo), Chain <> 0 FROM " +
                                        db::quoteName(s.ArchivoTrMes));
        while (st.step()) {
            std::string f;
            for (int c = 0; c < 6; ++c) f += st.column(c).toText() + "|";
            r.insert(f);
        }
        return r;
    }
    // The asset's balance on an account accumulated to the processing period (debit minus credit).
    Currency saldoActivo(const char* cuenta, const char* activo) {
        common::clsSaldosAcumulados saldos(s.BaseEmpresa, s.NivelesCuenta.LongitudCuenta);
        saldos.Periodo(s.MesProceso);
        return saldos.SaldoAcumulado("000002", "", "001", cuenta, activo, s.ArchivosEmpresa[tabla::AN], 1,
                                     std::stoi(s.MesProceso));
    }
    assets::ResultadoDepreciacion correr(const char* fecha) {
        auto r = assets::GenerarAsientoDepreciacion(s, "300", fecha);
        EXPECT_TRUE(r.completo) << r.error;
        return r;
    }
    // A recovery through its window: the processing period alone or from the opening, with
    // "Regenerar Amarres" ticked (its warning answered).
    void recuperar(bool desdeApertura) {
        msgs.clear();
        // A window the run opens at its end (the list of unbalanced vouchers) is noted, not waited on.
        const auto previo = ui::modalDialogs();
        int ventanas = 0;
        ui::modalDialogs() = [&](QDialog&) { ++ventanas; };
        recovery::Cierre w(s, {});
        w.show();
        w.ui->chkAmarres->click();
        if (desdeApertura) w.ui->chkMes->click();
        ASSERT_EQ(w.ui->chkMes->isChecked(), desdeApertura);
        ASSERT_TRUE(w.ui->chkAmarres->isChecked());
        w.ui->cmdStandard_0->click();
        ASSERT_FALSE(msgs.boxes().empty());
        EXPECT_EQ(msgs.boxes().back().text, "Proceso completo.");
        ui::modalDialogs() = previo;
        EXPECT_EQ(ventanas, 0);
        msgs.clear();
    }
};

// By hand, the monthly share is cost x rate / 12: 00001 310.00, 00002 50.00, 00004 100.00. A run
// books what is due by its date (months from the start, both counted) less what is booked.
TEST_F(EmpresaNueva, MonthlyRunsBookEachMonthsShareOnce) {
    destinosDeActivos();
    using M = std::map<std::string, Currency>;
    // May: 00001 5 months 1,550.00; 00002 2 months 100.00; 00004 28 months 2,800.00 less the
    // 2,300.00 carried, 500.00; 00005 fully depreciated, nothing.
    auto r = correr("31/05/2024");
    EXPECT_EQ(montos("300310524"), (M{{"00001", cur("1550")}, {"00002", cur("100")}, {"00004", cur("500")}}));
    ASSERT_EQ(r.omitidos.size(), 1u);
    EXPECT_EQ(r.omitidos[0].Codigo, "00005");
    EXPECT_EQ(r.omitidos[0].motivo, "no tiene depreciación pendiente a la fecha.");
    const M mensual{{"00001", cur("310")}, {"00002", cur("50")}, {"00004", cur("100")}};
    periodo("07");
    correr("30/06/2024");
    EXPECT_EQ(montos("300300624"), mensual);
    periodo("08");
    correr("31/07/2024");
    EXPECT_EQ(montos("300310724"), mensual);
    correr("31/07/2024");   // again: the voucher is replaced, not added to
    EXPECT_EQ(montos("300310724"), mensual);
    EXPECT_EQ(saldoActivo("39341", "00001"), cur("-2170"));
    EXPECT_EQ(saldoActivo("39361", "00004"), cur("-3000"));
    EXPECT_EQ(saldoActivo("39361", "00005"), cur("-1000"));

    // After a full and a one-period recovery that regenerate the destination lines, the month's
    // journal is as it was and a run again books the same.
    const auto julio = diario();
    for (const bool desdeApertura : {true, false}) {
        SCOPED_TRACE(desdeApertura ? "full recovery" : "recovery of July");
        ASSERT_NO_FATAL_FAILURE(recuperar(desdeApertura));
        EXPECT_EQ(diario(), julio);
        EXPECT_EQ(saldoActivo("39341", "00001"), cur("-2170"));
        correr("31/07/2024");
        EXPECT_EQ(montos("300310724"), mensual);
    }

    // June's voucher removed: July catches June up. 00001 7 months 2,170.00 less 1,550.00;
    // 00002 4 months 200.00 less 100.00; 00004 30 months 3,000.00 less 2,800.00.
    {
        contable::Asentador a(s);
        a.periodo("07");
        a.eliminarVouchers({"300300624"});
        EXPECT_EQ(s.BaseEmpresa.scalar("SELECT COUNT(*) FROM " + db::quoteName(s.ArchivoTrMes) +
                                       " WHERE Tipo = '300'")->toInt(), 0);
    }
    periodo("08");
    correr("31/07/2024");
    EXPECT_EQ(montos("300310724"), (M{{"00001", cur("620")}, {"00002", cur("100")}, {"00004", cur("200")}}));
    EXPECT_EQ(saldoActivo("39341", "00001"), cur("-2170"));
}

// A run every month from May to December: May catches January to April up, each later month
// books its share, and December's balances hold the year's by hand: 00001 31,000.00 x 1 % x 12,
// 00002 2,500.00 x 2 % x 9, 00004 6,000.00 x 20/1200 x 35 (February 2022 to December 2024), the
// 2,300.00 carried among it.
TEST_F(EmpresaNueva, AYearOfMonthlyRunsBooksEachMonthsShareOnce) {
    destinosDeActivos();
    const int dias[] = {31, 30, 31, 31, 30, 31, 30, 31};   // May to December
    for (int m = 5; m <= 12; ++m) {
        const std::string mm = (m < 10 ? "0" : "") + std::to_string(m);
        periodo((m + 1 < 10 ? "0" : "") + std::to_string(m + 1));
        const std::string fecha = std::to_string(dias[m - 5]) + "/" + mm + "/2024";
        tasa(dias[m - 5], m, 3.8);
        SCOPED_TRACE(fecha);
        correr(fecha.c_str());
        const auto montosMes = montos("300" + fecha.substr(0, 2) + mm + "24");
        if (m == 5) {
            EXPECT_EQ(montosMes.at("00001"), cur("1550"));
        } else {
            EXPECT_EQ(montosMes, (std::map<std::string, Currency>{
                                     {"00001", cur("310")}, {"00002", cur("50")}, {"00004", cur("100")}}));
        }
    }
    EXPECT_EQ(saldoActivo("39341", "00001"), cur("-3720"));
    EXPECT_EQ(saldoActivo("39361", "00002"), cur("-450"));
    EXPECT_EQ(saldoActivo("39361", "00004"), cur("-3500"));
    EXPECT_EQ(saldoActivo("39361", "00005"), cur("-1000"));
}

// A regeneration of May's destination lines keeps the depreciation voucher and a line a user
// posted on the expense account, and makes their destination lines again.
TEST_F(EmpresaNueva, ARecoveryThatRegeneratesDestinationsKeepsTheRunAndTheUsersLines) {
    destinosDeActivos();
    correr("31/05/2024");
    {
        contable::Asentador a(s);
        a.periodo("06");
        a.dia(20);
        auto gasto = a.linea("68111", "45.00", "0");
        gasto.CentroCosto = "0101";
        ASSERT_TRUE(a.voucher("010", "000077", {gasto, a.linea("1041", "0", "45.00")}))
            << (msgs.texts().empty() ? std::string() : msgs.texts().front());
    }
    const auto antes = diario();
    const auto lineasRun = s.BaseEmpresa.scalar("SELECT COUNT(*) FROM " + db::quoteName(s.ArchivoTrMes) +
                                                " WHERE TipoNumero = '300310524'")->toInt();
    ASSERT_GT(lineasRun, 6);   // two lines per asset and their destination lines
    ASSERT_EQ(s.BaseEmpresa.scalar("SELECT COUNT(*) FROM " + db::quoteName(s.ArchivoTrMes) +
                                   " WHERE TipoNumero = '010000077'")->toInt(), 4);   // 941 and 791 too
    for (const bool desdeApertura : {false, true}) {
        SCOPED_TRACE(desdeApertura ? "full recovery" : "recovery of May");
        ASSERT_NO_FATAL_FAILURE(recuperar(desdeApertura));
        EXPECT_EQ(diario(), antes);
        EXPECT_EQ(saldoActivo("39341", "00001"), cur("-1550"));
        EXPECT_EQ(saldoActivo("39361", "00002"), cur("-100"));
    }
}

// The assets of every kind the run depreciates, bought in February through the voucher window:
// 00008 on two accounts that share one depreciation account (5,000.00 on 33411, 1,000.00 on
// 33412, both to 39341), the intangible 00007 (12,000.00 on 34111, amortised on 39611), the
// right-of-use asset 00009 (2,400.00 on 32251, to 39414) and 00010 on 3711, an account the shipped
// chart does not mark (nothing is depreciated, nothing accumulated); all from January. By hand, May's run (5 months) books 00008 5,000.00 x 1 %
// x 5 = 250.00 (the first account's cost), 00007 12,000.00 x 10/1200 x 5 = 500.00 and 00009
// 2,400.00 x 20/1200 x 5 = 200.00; each is the asset's accumulated depreciation once in the
// workbook and once in the register and book 7.1, whatever its number of rows.
TEST_F(EmpresaNueva, EachAssetsAccumulatedDepreciationOnceForEveryKind) {
    sql("INSERT INTO " + t(tabla::Ac) + " (Codigo, Tipo, Numero, Nombre, Cuenta, Fecha_de_Adquisicion, "
        "FDepreciacion_Inicial, Porc_Depreciacion) VALUES "
        "('00007', '000002', '001', 'Programa', '34111', '2024-01-10', '2024-01-01', 10), "
        "('00008', '000002', '001', 'Camión', '33411', '2024-01-10', '2024-01-01', 12), "
        "('00009', '000002', '001', 'Grúa arrendada', '32251', '2024-01-10', '2024-01-01', 20), "
        "('00010', '000002', '001', 'Diferido', '3711', '2024-01-10', '2024-01-01', 10)");
    {
        contable::Asentador a(s);
        a.periodo("03");
        a.dia(10);
        const auto activo = [&](const char* cuenta, const char* importe, const char* codigo) {
            auto e = a.linea(cuenta, importe, "0");
            e.Activo = codigo;
            e.TipoActivo = "000002";
            e.NumeroActivo = "001";
            return e;
        };
        ASSERT_TRUE(a.voucher("010", "000090",
                              {activo("33411", "5000.00", "00008"), activo("33412", "1000.00", "00008"),
                               activo("34111", "12000.00", "00007"), activo("32251", "2400.00", "00009"),
                               activo("3711", "800.00", "00010"), a.linea("1041", "0", "21200.00")}))
            << (msgs.texts().empty() ? std::string() : msgs.texts().front());
    }
    destinosDeActivos();
    sql("INSERT INTO " + t(tabla::MPl) + " (Cuenta_Generadora, Cuenta, Debe, Haber) VALUES "
        "('33412', '68111', 100, 0), ('33412', '39341', 0, 100), ('34111', '68111', 100, 0), ('34111', '39611', 0, 100), "
        "('32251', '68111', 100, 0), ('32251', '39414', 0, 100), ('3711', '68111', 100, 0), ('3711', '39611', 0, 100)");
    periodo("06");
    const auto r = correr("31/05/2024");
    const auto m = montos("300310524");
    EXPECT_EQ(m.at("00008"), cur("250"));
    EXPECT_EQ(m.at("00007"), cur("500"));
    EXPECT_EQ(m.at("00009"), cur("200"));
    EXPECT_EQ(m.count("00010"), 0u);
    // 3711 keeps no balances by asset: the run finds none and says so.
    std::string motivo;
    for (const auto& o : r.omitidos)
        if (o.Codigo == "00010") motivo = o.motivo;
    EXPECT_EQ(motivo, "no tiene movimientos en una cuenta de activo.");

    const common::activos::OrigenActivos origen{&s.BaseEmpresa, s.AnoProceso, s.MesProceso,
                                                s.NivelesCuenta.LongitudCuenta};
    const auto acumulada = common::activos::DepreciacionAcumulada(origen);
    const auto de = [&](const char* codigo) {
        const auto it = acumulada.find({codigo, "000002", "001"});
        return it == acumulada.end() ? Currency() : it->second;
    };
    // The workbook: 00004 and 00005 with what the opening carried.
    const std::vector<std::pair<const char*, const char*>> esperada = {
        {"00001", "1550"}, {"00002", "100"}, {"00004", "2800"}, {"00005", "1000"},
        {"00007", "500"},  {"00008", "250"}, {"00009", "200"},  {"00010", "0"}};
    for (const auto& [codigo, monto] : esperada) EXPECT_EQ(de(codigo), cur(monto)) << codigo;
    // The workbook itself: its column "Dep.Acumulada" by asset code.
    {
        plugins::activos_excel::EntradaRelacion e;
        e.empresa = &s.BaseEmpresa;
        e.ano = s.AnoProceso;
        e.mesPro = s.MesProceso;
        e.longCta = s.NivelesCuenta.LongitudCuenta;
        e.cia = "EMPRESA";
        e.carpeta = tmp.path();
        const auto hoja = sheet::LeerXlsx(plugins::activos_excel::GenerarRelacionActivos(e)).hojas.at(0);
        ASSERT_EQ(hoja.celda(5, 18).texto, "Dep.Acumulada");
        std::map<std::string, Currency> columna;
        for (int f = 6; f < 60; ++f)
            if (const std::string codigo = hoja.celda(f, 2).texto; codigo.size() == 5)
                columna[codigo] = hoja.celda(f, 18).importe().value_or(Currency());
        for (const auto& [codigo, monto] : esperada) EXPECT_EQ(columna[codigo], cur(monto)) << "workbook " << codigo;
    }

    // The printed register (32 and 33) and book 7.1 (33): 00008's depreciation on its first row.
    for (const auto registro : {common::activos::Registro::Impreso, common::activos::Registro::Libro}) {
        SCOPED_TRACE(registro == common::activos::Registro::Impreso ? "printed register" : "book 7.1");
        common::activos::OpcionesActivos op;
        op.registro = registro;
        std::map<std::string, Currency> filas;
        for (const auto& f : common::activos::ConstruirFilasActivos(origen, op).filas)
            filas[f.Codigo + " " + f.Cuenta] += f.Dep_Acum_Historica;
        EXPECT_EQ(filas.at("00008 33411"), cur("250"));
        EXPECT_EQ(filas.at("00008 33412"), Currency());
        EXPECT_EQ(filas.at("00001 33411"), cur("1550"));
        if (registro == common::activos::Registro::Impreso) {
            EXPECT_EQ(filas.at("00009 32251"), cur("200"));
        }
    }
}

// An asset whose code a row of its balances keeps with a trailing blank (as a line typed with
// it leaves it) is the same asset, as the balances' key compares codes: its depreciation account
// shared by its two accounts is counted once.
TEST_F(EmpresaNueva, AnAssetsCodeWithTrailingBlanksOnOneOfItsAccountsHasItsDepreciationOnce) {
    sql("INSERT INTO " + t(tabla::Ac) + " (Codigo, Tipo, Numero, Nombre, Cuenta, Fecha_de_Adquisicion, "
        "FDepreciacion_Inicial, Porc_Depreciacion) VALUES "
        "('00008', '000002', '001', 'Camión', '33411', '2024-01-10', '2024-01-01', 12)");
    {
        contable::Asentador a(s);
        a.periodo("03");
        a.dia(10);
        const auto activo = [&](const char* cuenta, const char* importe) {
            auto e = a.linea(cuenta, importe, "0");
            e.Activo = "00008";
            e.TipoActivo = "000002";
            e.NumeroActivo = "001";
            return e;
        };
        ASSERT_TRUE(a.voucher("010", "000090",
                              {activo("33411", "5000.00"), activo("33412", "1000.00"), a.linea("1041", "0", "6000.00")}))
            << (msgs.texts().empty() ? std::string() : msgs.texts().front());
    }
    destinosDeActivos();
    sql("INSERT INTO " + t(tabla::MPl) + " (Cuenta_Generadora, Cuenta, Debe, Haber) VALUES "
        "('33412', '68111', 100, 0), ('33412', '39341', 0, 100)");
    periodo("06");
    correr("31/05/2024");
    sql("UPDATE " + t(tabla::AN) + " SET Activo = '00008 ' WHERE Activo = '00008' AND trim(Cuenta) = '33412'");
    ASSERT_EQ(s.BaseEmpresa.scalar("SELECT COUNT(*) FROM " + t(tabla::AN) + " WHERE Activo = '00008 ' AND "
                                   "Activo || '|' = '00008 |'")->toInt(), 1);
    const common::activos::OrigenActivos origen{&s.BaseEmpresa, s.AnoProceso, s.MesProceso,
                                                s.NivelesCuenta.LongitudCuenta};
    const auto acumulada = common::activos::DepreciacionAcumulada(origen);
    const auto it = acumulada.find({"00008", "000002", "001"});
    ASSERT_NE(it, acumulada.end());
    EXPECT_EQ(it->second, cur("250"));
}

// Without destination rows for its accounts (the shipped table has none), the window names each
// asset it passes over and why, and books nothing.
TEST_F(EmpresaNueva, TheWindowNamesEachAssetItPassesOverAndWhy) {
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    QSettings settings(carpeta.filePath("config.ini"), QSettings::IniFormat);
    sql("UPDATE " + t(tabla::Ac) + " SET Situacion = 1 WHERE Codigo = '00005'");
    assets::AsientoActivoFijo v(s, &settings, {});
    v.show();
    v.ui->txtFEmision->setText("31/05/2024");
    v.ui->cmdStandard_0->click();
    ASSERT_EQ(msgs.boxes().size(), 1u);
    const std::string texto = msgs.boxes()[0].text;
    EXPECT_NE(texto.find("tabla de destinos"), std::string::npos) << texto;
    for (const char* linea : {"00001 000002 001: la cuenta 33411 no tiene en la tabla de destinos",
                              "00002 000002 001: la cuenta 33611 no tiene en la tabla de destinos",
                              "00004 000002 001: la cuenta 33611 no tiene en la tabla de destinos",
                              "00005 000002 001: no está en uso (situación 1)."})
        EXPECT_NE(texto.find(std::string("\n") + linea), std::string::npos) << linea << "\n" << texto;
    EXPECT_EQ(s.BaseEmpresa.scalar("SELECT COUNT(*) FROM " + db::quoteName(s.ArchivoTrMes) + " WHERE Tipo = '300'")->toInt(), 0);
}

// A company made with an earlier chart, whose depreciation accounts are not fixed-asset accounts,
// keeps no depreciation by asset: the run passes the asset over and says so, in place of booking
// its whole depreciation again every month.
TEST_F(EmpresaNueva, ADepreciationAccountNotMarkedIsNamedAndNothingIsBooked) {
    destinosDeActivos();
    sql("UPDATE " + t(tabla::Pl) + " SET Activo_Fijo = 0 WHERE Cuenta = '39341'");
    const auto r = correr("31/05/2024");
    EXPECT_EQ(montos("300310524"), (std::map<std::string, Currency>{{"00002", cur("100")}, {"00004", cur("500")}}));
    ASSERT_EQ(r.omitidos.size(), 2u);
    EXPECT_EQ(r.omitidos[0].Codigo, "00001");
    EXPECT_EQ(r.omitidos[0].motivo, "su cuenta de depreciación 39341 no está marcada como de activo fijo en el plan "
                                          "de cuentas (márquela y recupere los saldos).");
}

} // namespace
} // namespace vorlan::test
