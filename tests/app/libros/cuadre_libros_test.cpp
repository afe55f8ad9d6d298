// The checks an accountant makes on the books of the posted company-year, for each period from
// the opening to May, December (the sworn declaration's month) and the closing period, in both
// currencies: every figure is set against
// the journal as plain SQL reads it.
// - the trial balance, every layout, month and accumulated: its movements are the journal's on
//   both sides, its balances pair, its balance-sheet result is its result by nature;
// - the balance sheet: assets = liabilities + equity + the result, the result the journal's;
// - the journal (5.1): its totals are the journal's with the cost-centre lines and their counter
//   lines it adds;
// - the ledger (6.1): every block adds up, its totals balance and are the journal's with those
//   lines;
// - the fixed-asset register (7.1): each asset's historical value is its asset balance;
// - the sales and purchase registers, as printed and as queried: their totals are the net of the
//   journal's lines on the accounts and document types their configuration lists;
// - the year change: the opening voucher of the next year balances in both currencies and opens
//   each account kept in national currency at its closing balance.
#include <gtest/gtest.h>

#include <iterator>

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <map>
#include <string>

#include "LibrosDatos.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "ZQ0RBCMP/frmRBComprobacion.h"
#include "ZQ0RBGEN/BalanceGeneral.h"
#include "ZQ0RBGEN/frmRBGeneral.h"
#include "ZQ0RGAPE/GanyPerdidas.h"
#include "ZQ0RGAPE/frmRGanyPerdidas.h"
#include "ZQ0RREGI/Registros.h"
#include "activos/FilasActivos.h"
#include "clsCadenas.h"
#include "frmRAnalisisResumen.h"
#include "frmRAnalisisdeCuenta.h"
#include "plugins/bloques_libro.h"
#include "plugins/comprobacion_leida.h"
#include "plugins/estados_prueba.h"
#include "registers/RegistroConsulta.h"
#include "report/definicion.h"
#include "traspaso/TraspasoAnio.h"
#include "ui_frmRAnalisisResumen.h"
#include "ui_frmRAnalisisdeCuenta.h"

namespace vorlan::test {
namespace {

using db::Currency;

// The journal of the year as plain SQL reads it.
class Diario {
public:
    explicit Diario(db::Database& b) : b_(b) {}

    // Debit and credit of the periods desde..hasta (1..14), of the lines `condicion` keeps.
    std::pair<Currency, Currency> Sumas(int desde, int hasta, bool extranjera, const std::string& condicion = "1 = 1") const {
        std::pair<Currency, Currency> r;
        for (int p = desde; p <= hasta; ++p) {
            const std::string t = Tabla(p);
            if (!b_.hasTable(t)) continue;
            const std::string d = extranjera ? "DebeME" : "DebeMN", h = extranjera ? "HaberME" : "HaberMN";
            auto st = b_.prepare("SELECT SUM(" + d + "), SUM(" + h + ") FROM " + db::quoteName(t) + " WHERE " + condicion);
            if (st.step()) {
                r.first += st.columnCurrency(0);
                r.second += st.columnCurrency(1);
            }
        }
        return r;
    }
    // The books that list each cost-centre line again under its cost centre, with a counter line
    // on the transfer account, add the line's amount to both sides.
    std::pair<Currency, Currency> ConCentros(int desde, int hasta, bool extranjera) const {
        auto r = Sumas(desde, hasta, extranjera);
        const auto c = Sumas(desde, hasta, extranjera, "TRIM(COALESCE(Centro_de_Costo, '')) <> ''");
        r.first += c.first + c.second;
        r.second += c.first + c.second;
        return r;
    }
    // Debit minus credit of the accounts of classes 1 to 5 over the periods 1..hasta.
    Currency Patrimonial(int hasta, bool extranjera) const {
        const auto s = Sumas(1, hasta, extranjera, "substr(Cuenta, 1, 1) BETWEEN '1' AND '5'");
        return s.first - s.second;
    }
    static std::string Tabla(int p) { return "Tr" + common::clsCadenas::PadLeft(std::to_string(p), 2, "0") + "2024"; }

private:
    db::Database& b_;
};

class CuadreLibros : public EstadosPrueba, public ::testing::WithParamInterface<const char*> {
protected:
    std::string mes() const override { return GetParam(); }
    int P() const { return std::stoi(GetParam()); }
};

TEST_P(CuadreLibros, ElBalanceDeComprobacionSumaElDiarioYCuadra) {
    ui::ScriptedMessages guion;
    plugins::frmRBComprobacion d(parametros("Formato_3_17"));
    Diario diario(s.BaseEmpresa);
    d.cmbNiveles()->setCurrentIndex(0);
    int n = 0;
    // The sworn declaration (layout 2) is December's.
    std::vector<int> layouts = {0, 1};
    if (P() == 13) layouts.push_back(2);
    for (const bool extranjera : {false, true})
        for (const int columnas : layouts)
            for (const bool acumulado : {false, true}) {
                SCOPED_TRACE(testing::Message() << "extranjera " << extranjera << " columnas " << columnas << " acumulado " << acumulado);
                d.opColumnas(columnas)->setChecked(true);
                d.opMes(acumulado ? 1 : 0)->setChecked(true);
                d.opMoneda(extranjera ? 1 : 0)->setChecked(true);
                auto doc = Documento(d);
                ASSERT_TRUE(doc);
                const auto filas = FilasDelLibro(report::ExportarXlsx(*doc, tmp.path() / ("bc" + std::to_string(n++) + ".xlsx")));
                // Ten columns: the sums of the periods (1..P or P); 3.17: the movements (2..P or P).
                const int desde = acumulado ? (columnas == 1 ? 1 : std::min(2, P())) : P();
                auto [debe, haber] = diario.Sumas(desde, P(), extranjera);
                if (columnas == 0 && acumulado && P() == 1) debe = haber = Currency();   // the opening is brought forward
                RevisarTotales(filas, columnas == 1 ? 5 : 7, columnas == 1 ? 0 : 1, debe, haber,
                               extranjera ? Currency::fromRaw(200) : Currency());
                // The balance sheet's result is the journal's.
                if (acumulado) {
                    const FilaLeida* totales = Fila(filas, "TOTALES");
                    ASSERT_TRUE(totales);
                    const std::size_t inv = columnas == 1 ? 4 : 8;   // the inventory pair
                    const Currency neto = totales->importes[inv] - totales->importes[inv + 1], esperado = diario.Patrimonial(P(), extranjera);
                    EXPECT_LE(neto > esperado ? neto - esperado : esperado - neto, extranjera ? Currency::fromRaw(200) : Currency())
                        << neto.toPlain() << " / " << esperado.toPlain();
                }
            }
    for (const auto& b : guion.boxes()) ADD_FAILURE() << b.text;
}

TEST_P(CuadreLibros, ElBalanceGeneralCuadraConElResultadoDelDiario) {
    plugins::frmRBGeneral d(parametros("Formato_3_1"));
    plugins::balance::ConstructorBalance c(d.Sesion(), d.Tablas(), d.GestorBases());
    Diario diario(s.BaseEmpresa);
    for (const bool extranjera : {false, true}) {
        SCOPED_TRACE(extranjera ? "extranjera" : "nacional");
        plugins::balance::Opciones o;
        o.modelo = plugins::balance::Modelo::Horizontal;
        o.extranjera = extranjera;
        c.Construir(o);
        auto q = s.BaseTrabajo.prepare("SELECT Nombre1, Saldo1, Nombre2, Saldo3 FROM " + db::quoteName(d.Tablas().balanceT) +
                                       " ORDER BY IdReg DESC LIMIT 1");
        ASSERT_TRUE(q.step());
        EXPECT_EQ(q.columnText(0), "Total Activo");
        // Assets = liabilities + equity + the result.
        EXPECT_EQ(q.columnCurrency(1), q.columnCurrency(3));
        auto r = s.BaseTrabajo.scalar("SELECT Saldo1 FROM " + db::quoteName(d.Tablas().general) + " WHERE TRIM(Cuenta) = '89'");
        ASSERT_TRUE(r);
        // The result, a profit positive: the net assets the journal shows.
        const Currency resultado = r->toCurrency();
        const Currency neto = diario.Patrimonial(P(), extranjera);
        EXPECT_EQ(resultado, neto) << resultado.toPlain() << " / " << neto.toPlain();
    }
}

// The profit and loss by nature (the shipped format "002"): its result is the journal's, since
// the class 9 lines and their class 79 counterparts cancel. From the first month on: the opening
// has no result.
using CuadreResultado = CuadreLibros;
TEST_P(CuadreResultado, ElEstadoDeResultadosPorNaturalezaDaElResultadoDelDiario) {
    plugins::frmRGanyPerdidas d(parametros("reNaturaleza"));
    plugins::ganyper::ConstructorGanyPer c(d.Sesion(), d.Tabla(), d.GestorBases());
    Diario diario(s.BaseEmpresa);
    plugins::ganyper::Opciones o;
    o.todos = true;
    c.Construir("002", "Naturaleza", o);
    auto r = s.BaseTrabajo.scalar("SELECT Monto13 FROM " + db::quoteName(d.Tabla()) +
                                  " WHERE TRIM(Rubros) = 'RESULTADO DEL EJERCICIO'");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->toCurrency(), diario.Patrimonial(P(), false)) << r->toCurrency().toPlain();
}

TEST_P(CuadreLibros, ElDiarioYElMayorSumanElDiario) {
    ui::ScriptedMessages guion;
    Diario diario(s.BaseEmpresa);
    const auto p = parametros("Formato_5_1");
    plugins::libros::DatosLibro d;
    d.empresa = &s.BaseEmpresa;
    d.trabajo = &s.BaseTrabajo;
    d.ano = "2024";
    d.mes = GetParam();
    d.longCta = p.tiLongCta;
    d.niveles = p.tcNiveles;
    d.lineas = "Z70001";
    d.plan = "Z70002";
    d.auxiliares = "Z70003";
    d.vouchers = "Z70004";
    d.saldos = "Z70005";
    ASSERT_TRUE(s.BaseEmpresa.hasTable(Diario::Tabla(P()))) << "the period has no journal table";
    plugins::libros::CopiarMaestros(d);
    plugins::libros::GenerarLibroDiario(d, {});
    for (const bool extranjera : {false, true}) {
        const std::string c = extranjera ? "ME" : "MN";
        auto st = s.BaseTrabajo.prepare("SELECT SUM(Debe" + c + "), SUM(Haber" + c + ") FROM Z70001");
        ASSERT_TRUE(st.step());
        const auto esperado = diario.ConCentros(P(), P(), extranjera);
        EXPECT_EQ(st.columnCurrency(0), esperado.first) << c;
        EXPECT_EQ(st.columnCurrency(1), esperado.second) << c;
    }
    // The ledger as printed.
    auto par = parametros("Formato_6_1");
    plugins::frmRAnalisisResumen form(par);
    form.Reporte(par.tiReporte);
    for (const bool extranjera : {false, true}) {
        SCOPED_TRACE(extranjera ? "mayor extranjera" : "mayor nacional");
        form.Controles().opMoneda_1->setChecked(extranjera);
        form.Controles().opMoneda_0->setChecked(!extranjera);
        const auto doc = Documento(form);
        ASSERT_TRUE(doc);
        const auto bloques = BloquesDelLibro(*doc, {135, 153, 171, "Total cuenta"});
        RevisarBloques(bloques);
        // A posting account's block lists the period's journal lines of the account (and those
        // filed under it as a cost centre).
        int cuentas = 0;
        for (const auto& b : bloques) {
            if (b.titulo.find(" / ") != std::string::npos) continue;
            const auto analisis = s.BaseEmpresa.scalar("SELECT Analisis FROM Pl2024 WHERE TRIM(Cuenta) = ?1", {db::Value(b.cuenta)});
            if (!analisis || analisis->isNull() || analisis->toInt() == 0) continue;
            const auto j = diario.Sumas(P(), P(), extranjera, "TRIM(Cuenta) = '" + b.cuenta + "' OR TRIM(Centro_de_Costo) = '" + b.cuenta + "'");
            EXPECT_TRUE(Cuadra(b.totalDebe, j.first, 1)) << b.cuenta;
            EXPECT_TRUE(Cuadra(b.totalHaber, j.second, 1)) << b.cuenta;
            ++cuentas;
        }
        EXPECT_GT(cuentas, 0);
        std::vector<std::string> total;
        for (const auto& f : doc->filas)
            if (!f.empty() && db::text::trim(f.front().texto) == "TOTALES") {
                for (const auto& c : f) total.push_back(c.texto);
            }
        ASSERT_EQ(total.size(), 3u);
        const auto esperado = diario.ConCentros(P(), P(), extranjera);
        EXPECT_EQ(total[1], report::FormatearValor(db::Value(esperado.first), "###,###,##0.00"));
        EXPECT_EQ(total[2], report::FormatearValor(db::Value(esperado.second), "###,###,##0.00"));
    }
    for (const auto& b : guion.boxes()) ADD_FAILURE() << b.text;
}

// The account analysis of the whole chart from the opening to the period: every block adds up,
// with the running balance on each line, and a posting account's block closes where the journal
// does.
TEST_P(CuadreLibros, ElAnalisisDeCuentasCuadraConSusLineas) {
    ui::ScriptedMessages guion;
    plugins::frmRAnalisisdeCuenta form(parametros("reAnaCuentas"));
    auto& c = form.Controles();
    c.cmbMes1->setCurrentIndex(0);
    c.cmbPlan1->setCurrentIndex(1);
    c.cmbPlan2->setCurrentIndex(c.cmbPlan2->count() - 1);
    Diario diario(s.BaseEmpresa);
    for (const bool extranjera : {false, true}) {
        SCOPED_TRACE(extranjera ? "extranjera" : "nacional");
        c.opMoneda_1->setChecked(extranjera);
        c.opMoneda_0->setChecked(!extranjera);
        const auto doc = Documento(form);
        ASSERT_TRUE(doc);
        const auto bloques = BloquesDelLibro(*doc, {125, 146, 167, "Total movimientos"});
        ASSERT_FALSE(bloques.empty());
        RevisarBloques(bloques);
        // The block of a posting account closes on the journal's balance of the account (a cost
        // centre's with the lines filed under it).
        int cuentas = 0;
        for (const auto& b : bloques) {
            if (b.titulo.find(" / ") != std::string::npos) continue;
            const auto analisis = s.BaseEmpresa.scalar("SELECT Analisis FROM Pl2024 WHERE TRIM(Cuenta) = ?1", {db::Value(b.cuenta)});
            if (!analisis || analisis->isNull() || analisis->toInt() == 0) continue;
            const auto j = diario.Sumas(1, P(), extranjera, "TRIM(Cuenta) = '" + b.cuenta + "' OR TRIM(Centro_de_Costo) = '" + b.cuenta + "'");
            EXPECT_TRUE(Cuadra(b.actual, j.first - j.second, 1)) << b.cuenta;
            cuentas += b.lineas.empty() ? 0 : 1;
        }
        if (P() > 1) {
            EXPECT_GT(cuentas, 3);
        }
    }
    for (const auto& b : guion.boxes()) ADD_FAILURE() << b.text;
}

TEST_P(CuadreLibros, ElRegistroDeActivosLlevaLosSaldosDeActivos) {
    common::activos::OrigenActivos o{&s.BaseEmpresa, "2024", GetParam(), s.NivelesCuenta.LongitudCuenta};
    for (const bool extranjera : {false, true}) {
        SCOPED_TRACE(extranjera ? "extranjera" : "nacional");
        common::activos::OpcionesActivos op;
        op.registro = common::activos::Registro::Impreso;
        op.extranjera = extranjera;
        const auto r = common::activos::ConstruirFilasActivos(o, op);
        std::map<std::string, Currency> registro;
        for (const auto& f : r.filas) registro[f.Codigo] += f.Valor_Historico;
        // The asset balances of the asset accounts up to the period.
        std::string neto;
        for (int k = 1; k <= P(); ++k)
            neto += std::string(k > 1 ? " + " : "") + "COALESCE(" + db::quoteName(common::clsCadenas::ColumnaSaldo(2 * (k - 1))) +
                    ", 0) - COALESCE(" + db::quoteName(common::clsCadenas::ColumnaSaldo(2 * k - 1)) + ", 0)";
        std::map<std::string, Currency> saldos;
        auto st = s.BaseEmpresa.prepare("SELECT TRIM(Activo), SUM(" + neto + ") FROM " + std::string(extranjera ? "AE2024" : "AN2024") +
                                        " WHERE substr(Cuenta, 1, 2) IN ('32', '33') GROUP BY TRIM(Activo)");
        while (st.step()) saldos[st.columnText(0)] = st.columnCurrency(1);
        EXPECT_FALSE(registro.empty());
        for (const auto& [codigo, valor] : registro) EXPECT_EQ(valor, saldos[codigo]) << codigo;
        // Every asset with a balance is in the register.
        for (const auto& [codigo, valor] : saldos) {
            if (!valor.isZero()) {
                EXPECT_TRUE(registro.count(codigo)) << codigo;
            }
        }
    }
}

TEST_P(CuadreLibros, LosRegistrosSumanLasCuentasConfiguradasDelDiario) {
    ASSERT_TRUE(s.BaseEmpresa.hasTable(Diario::Tabla(P()))) << "the period has no journal table";
    struct Caso {
        app::ClaseRegistro clase;
        const char* codigo;
        const char* vouchers;
        bool credito;   // sales count credits, purchases debits
    };
    const Caso casos[] = {{app::ClaseRegistro::Ventas, "10", "Tipo BETWEEN '700' AND '799'", true},
                          {app::ClaseRegistro::Compras, "06", "Tipo BETWEEN '600' AND '699' AND Tipo <> '670'", false}};
    for (const Caso& c : casos) {
        // The configuration: its document types and the account prefixes of its columns.
        std::string documentos, cuentas;
        auto od = s.BaseEmpresa.prepare("SELECT DISTINCT TRIM(Documentos) FROM OrdReporte WHERE Codigo = ?1");
        od.bindAll({db::Value(std::string(c.codigo))});
        while (od.step()) documentos += (documentos.empty() ? "'" : ", '") + od.columnText(0) + "'";
        auto cr = s.BaseEmpresa.prepare("SELECT * FROM CueReporte WHERE Codigo = ?1");
        cr.bindAll({db::Value(std::string(c.codigo))});
        while (cr.step())
            for (int k = 1; k <= 20; ++k) {
                const int i = cr.columnIndex("Cuenta" + std::to_string(k));
                const std::string prefijo = i < 0 ? std::string() : db::text::trim(cr.columnText(i));
                if (!prefijo.empty()) cuentas += std::string(cuentas.empty() ? "" : " OR ") + "Cuenta LIKE '" + prefijo + "%'";
            }
        ASSERT_FALSE(documentos.empty() || cuentas.empty()) << c.codigo;
        Diario diario(s.BaseEmpresa);
        for (const bool extranjera : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.codigo << (extranjera ? " ME" : " MN"));
            app::RegistroConsulta r(s, c.clase);
            app::FiltroRegistro f;
            f.extranjera = extranjera;
            r.Construir(f);
            const auto& columnas = r.Columnas();
            std::size_t total = 0;
            while (total < columnas.size() && std::string(columnas[total]) != "Total") ++total;
            ASSERT_LT(total, columnas.size());
            Currency suma;
            for (const auto& fila : r.Filas())
                if (!fila[total].isNull() && !fila[total].isEmpty()) suma += fila[total].toCurrency();
            const auto j = diario.Sumas(P(), P(), extranjera,
                                        std::string(c.vouchers) + " AND TRIM(Tipo_Documento) IN (" + documentos + ") AND (" + cuentas + ")");
            const Currency neto = c.credito ? j.second - j.first : j.first - j.second;
            EXPECT_EQ(suma, neto) << suma.toPlain();
            // The printed register of the same kind and currency.
            plugins::Archivodb gestor;
            const std::string tabla = gestor.FileTemp(s.BaseTrabajo);
            ASSERT_TRUE(gestor.CopyStruct(s.BaseSistemaLocal, s.BaseTrabajo, "xCtbCompras", tabla, false, 12));
            plugins::registros::OpcionesRegistro o;
            o.codigo = c.codigo;
            o.nacional = !extranjera;
            const plugins::registros::SesionRegistro sr{"EMPRESA", "RUC:20100000001", s.CodigoEmpresa, GetParam(), "2024",
                                                        "30-04-2024", "ADMIN"};
            plugins::registros::PreparaRegistroComprasVentas({&s.BaseEmpresa, &s.BaseTrabajo, tabla, {}}, sr, o,
                                                             plugins::registros::ContarTitulosReporte(s.BaseEmpresa, c.codigo), {});
            const auto impreso = s.BaseTrabajo.scalar("SELECT SUM(Total) FROM " + db::quoteName(tabla));
            EXPECT_EQ(impreso && !impreso->isNull() ? Currency::fromRaw(impreso->toInt()) : Currency(), neto);
            s.BaseTrabajo.dropTable(tabla);
            if (P() == 3) {
                EXPECT_FALSE(suma.isZero());   // March holds sales and purchases
            }
        }
    }
}

// The periods the books are checked in; the result by nature from the first month on (the
// opening is none of its periods).
constexpr const char* kPeriodos[] = {"01", "02", "03", "04", "05", "13", "14"};
INSTANTIATE_TEST_SUITE_P(Periodos, CuadreLibros, ::testing::ValuesIn(kPeriodos));
INSTANTIATE_TEST_SUITE_P(Periodos, CuadreResultado, ::testing::ValuesIn(std::begin(kPeriodos) + 1, std::end(kPeriodos)));

// The year change from the closing period.
class CuadreCambioAnio : public EstadosPrueba {
protected:
    std::string mes() const override { return "14"; }
};

TEST_F(CuadreCambioAnio, LaAperturaEsElCierreYElAsientoCuadra) {
    // The year's result (income and expense classes, without the analytic class 9 and its
    // counterpart 79) moved into equity by a voucher, as the user does before the year change:
    // 891 takes it out of the result classes, 5911 into equity.
    {
        Diario diario(s.BaseEmpresa);
        const auto [debe, haber] =
            diario.Sumas(1, 14, false, "substr(Cuenta, 1, 1) BETWEEN '6' AND '8' AND Cuenta NOT LIKE '79%'");
        const Currency r = debe - haber;
        ASSERT_FALSE(r.isZero()) << "the posted year has a result";
        const std::string monto = ((r < Currency()) ? -r : r).toPlain();
        const char* m = monto.c_str();
        contable::Asentador a(s);
        a.periodo("05");
        a.dia(30);
        using V = std::vector<vouchers::EntradaLinea>;
        ASSERT_TRUE(a.voucher("006", "000003", (r < Currency()) ? V{a.linea("891", m, "0"), a.linea("5911", "0", m)}
                                                              : V{a.linea("891", "0", m), a.linea("5911", m, "0")}));
        a.periodo("14");
    }
    s.BaseEmpresa.execute("DELETE FROM " + db::quoteName(s.ArchivosEmpresa[shell::tabla::Ca]) + " WHERE Fecha = ?1",
                          {db::Value(*db::Date::make(2024, 12, 31))});
    s.BaseEmpresa.execute("INSERT INTO " + db::quoteName(s.ArchivosEmpresa[shell::tabla::Ca]) + " (Fecha, Compra, Venta) VALUES (?1, 3.8, 3.8)",
                          {db::Value(*db::Date::make(2024, 12, 31))});
    const auto archivo = tmp.path() / ("D" + s.CodigoEmpresa + "25.db");
    {
        auto n = db::Database::create(archivo);
        db::TableDef def = s.BaseSistemaLocal.tableDef("xCtbTra");
        def.name = "Tr012025";
        n.createTable(def);
    }
    auto nueva = db::Database::open(archivo);
    yearchange::PedidoTraspaso pedido;
    pedido.anioSiguiente = "2025";
    pedido.grupos.fill(true);
    const auto r = yearchange::TraspasarAnio(s, nueva, pedido);
    ASSERT_TRUE(r.completo) << r.error;
    for (const char* c : {"MN", "ME"}) {
        auto st = nueva.prepare(std::string("SELECT SUM(Debe") + c + "), SUM(Haber" + c + ") FROM Tr012025");
        ASSERT_TRUE(st.step());
        // The national side balances; the foreign side carries each account's own foreign
        // balance, which the national closing voucher above does not settle.
        if (std::string(c) == "MN") {
            EXPECT_EQ(st.columnCurrency(0), st.columnCurrency(1)) << c;
        }
        EXPECT_FALSE(st.columnCurrency(0).isZero()) << c;
    }
    // Accounts without foreign currency, documents or assets open at their closing balance.
    Diario diario(s.BaseEmpresa);
    for (const char* cuenta : {"101", "1041", "5011"}) {
        const auto cierre = diario.Sumas(1, 14, false, "TRIM(Cuenta) = '" + std::string(cuenta) + "'");
        auto st = nueva.prepare("SELECT COALESCE(SUM(DebeMN), 0) - COALESCE(SUM(HaberMN), 0) FROM Tr012025 WHERE TRIM(Cuenta) = ?1");
        st.bindAll({db::Value(std::string(cuenta))});
        ASSERT_TRUE(st.step());
        EXPECT_EQ(st.columnCurrency(0), cierre.first - cierre.second) << cuenta;
    }
}

} // namespace
} // namespace vorlan::test
