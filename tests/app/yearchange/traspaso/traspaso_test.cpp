// The passing of the posted year 2024 into 2025: the opening voucher against the closing balances,
// the routing and zero rules of its lines, the bank items, and the failures that must leave the
// next year and the closed year as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <sys/mount.h>
#include <vector>

#include "asientos/Numeracion.h"
#include "datos_publicados.h"
#include "disco_pequeno.h"
#include "indices_tabla.h"
#include "ZQ0SACTB/UDSaldosCTB.h"
#include "asientos/LineaDiario.h"
#include "common/clsCalculoSaldos.h"
#include "database/TablasEmpresa.h"
#include "db/text.h"
#include "empresa_contable.h"
#include "recovery/Recuperacion.h"
#include "recuperacion_completa.h"
#include "saldos_filas.h"
#include "traspaso/TraspasoAnio.h"
#include "vouchers/AsientosDatos.h"
#include "vouchers/posting/Comandos.h"
#include "vouchers/posting/Posteo.h"

namespace vorlan::test {
namespace {

namespace tabla = shell::tabla;
using asientos::LineaDiario;
using db::Currency;
using db::Value;
using yearchange::PedidoTraspaso;
using yearchange::ResultadoTraspaso;

Currency C(const char* t) { return *Currency::parse(t); }

std::string bytes(const std::filesystem::path& f) {
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class Traspaso : public EmpresaContable {
protected:
    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        // The national bank's currency code as the bank window stores it.
        s.BaseEmpresa.execute("UPDATE " + t(tabla::Ba) + " SET Moneda = '000001' WHERE Cuenta = '1041'");
        archivo = tmp.path() / ("D" + s.CodigoEmpresa + "25.db");
        anioNuevo();
        cerrarResultado();
    }

    // The result of the posted year (income and expense classes, without the analytic class 9 and
    // its counterpart 79) moved into equity, as the user does before the year change: 891 takes
    // it out of the result classes, 5911 into equity.
    void cerrarResultado() {
        common::clsCalculoSaldos saldos(s.BaseEmpresa, L());
        saldos.Periodo(s.MesProceso);
        const std::string cc(static_cast<std::size_t>(L()), ' ');
        Currency r;
        auto st = s.BaseEmpresa.prepare("SELECT DISTINCT Sa.Cuenta FROM " + t(tabla::Sa) + " AS Sa JOIN " + t(tabla::Pl) +
                                        " AS Pl ON Pl.Cuenta = Sa.Cuenta WHERE Pl.Analisis <> 0 AND Sa.Cuenta >= '6' "
                                        "AND Sa.Cuenta < '9' AND Sa.Cuenta NOT LIKE '79%'");
        while (st.step()) r += saldos.SaldoCuenta(st.columnText(0), "", cc, s.ArchivosEmpresa[tabla::Sa]);
        ASSERT_FALSE(r.isZero()) << "the posted year has a result";
        saldoCuenta("891", (-r).toPlain().c_str(), "0");
        saldoCuenta("5911", r.toPlain().c_str(), "0");
    }

    // A fresh next-year file as the window makes it: its opening-period journal from the model.
    void anioNuevo() {
        nueva.close();
        std::filesystem::remove(archivo);
        {
            auto n = db::Database::create(archivo);
            db::TableDef def = s.BaseSistemaLocal.tableDef("xCtbTra");
            def.name = "Tr012025";
            n.createTable(def);
        }
        nueva = db::Database::open(archivo);
    }

    std::string t(int i) { return db::quoteName(s.ArchivosEmpresa[static_cast<std::size_t>(i)]); }
    int L() { return s.NivelesCuenta.LongitudCuenta; }

    void tasaFinDeAnio(const char* venta) {
        s.BaseEmpresa.execute("DELETE FROM " + t(tabla::Ca) + " WHERE Fecha = ?1", {Value(*db::Date::make(2024, 12, 31))});
        s.BaseEmpresa.execute("INSERT INTO " + t(tabla::Ca) + " (Fecha, Compra, Venta) VALUES (?1, ?2, ?2)",
                              {Value(*db::Date::make(2024, 12, 31)), Value(std::stod(venta))});
    }

    static PedidoTraspaso pedido(std::initializer_list<int> grupos) {
        PedidoTraspaso p;
        p.anioSiguiente = "2025";
        for (int g : grupos) p.grupos[static_cast<std::size_t>(g)] = true;
        return p;
    }
    ResultadoTraspaso pasar(const PedidoTraspaso& p, const yearchange::AvanceTraspaso& avance = {}) {
        return yearchange::TraspasarAnio(s, nueva, p, avance);
    }

    // The new year opened in its opening period, as the program opens it after the change.
    void sesionNueva(shell::Sesion& n) {
        n.ClaveBase = s.ClaveBase;
        n.CodigoEmpresa = s.CodigoEmpresa;
        n.NivelesCuenta = s.NivelesCuenta;
        n.AnoProceso = "2025";
        n.MesProceso = "01";
        n.BaseSistemaLocal = db::Database::open(s.BaseSistemaLocal.path());
        n.BaseTrabajo = db::Database::open(s.BaseTrabajo.path());
        nueva.close();
        n.BaseEmpresa = db::Database::open(archivo);
        shell::InitTableNames(n);
    }

    std::vector<LineaDiario> lineas(const std::string& cuenta) {
        return asientos::LeerLineas(nueva, "Tr012025", " WHERE Cuenta = ?1 ORDER BY Registro", {Value(cuenta)});
    }

    // --- balances written straight into the closed year's tables (period 02) ---
    void cuenta(const std::string& c, int ctaCte, int difCambio, int auxiliar = 0) {
        s.BaseEmpresa.execute("INSERT INTO " + t(tabla::Pl) +
                                  " (Cuenta, Nombre, Analisis, CtaCte, Diferencia_de_Cambio, Auxiliar) VALUES (?1, ?1, 1, ?2, ?3, ?4)",
                              {Value(c), Value(ctaCte), Value(difCambio), Value(auxiliar)});
    }
    static void importe(db::Database& b, const std::string& tb, const std::string& campo, const std::string& clave,
                        Currency monto) {
        b.execute("UPDATE " + tb + " SET Enero_Debe = ?1, Enero_Haber = ?2 WHERE " + campo + " = ?3",
                  {Value(monto > Currency() ? monto : Currency()), Value(monto < Currency() ? -monto : Currency()),
                   Value(clave)});
    }
    void saldoCuenta(const std::string& c, const char* mn, const char* me, const std::string& aux = "") {
        const plugins::ClaveSaldos k(L());
        const std::string b = k.busqueda(c, aux, "");
        for (int i : {tabla::Sa, tabla::Ex}) {
            s.BaseEmpresa.execute("INSERT INTO " + t(i) + " (Cuenta, Auxiliar, Centro_de_Costo, Busqueda) VALUES (?1, ?2, '', ?3)",
                                  {Value(c), Value(aux), Value(b)});
            importe(s.BaseEmpresa, t(i), "Busqueda", b, C(i == tabla::Sa ? mn : me));
        }
    }
    void documento(const std::string& c, const std::string& aux, const std::string& numero, const char* original,
                   const char* mn, const char* me) {
        const plugins::ClaveSaldos k(L());
        const std::string b = k.busquedaDoc(c, aux, "01", "F009", numero);
        for (int i : {tabla::SN, tabla::SE}) {
            s.BaseEmpresa.execute("INSERT INTO " + t(i) +
                                      " (Cuenta, Auxiliar, Tipo, Serie, Numero, BusquedaDoc, Original) VALUES (?1, ?2, '01', 'F009', ?3, ?4, ?5)",
                                  {Value(c), Value(aux), Value(numero), Value(b), Value(original)});
            importe(s.BaseEmpresa, t(i), "BusquedaDoc", b, C(i == tabla::SN ? mn : me));
        }
    }
    void banco(const std::string& c, const char* saldo) {
        cuenta(c, 0, 0, 1);
        s.BaseEmpresa.execute("INSERT INTO " + t(tabla::Ba) + " (Codigo, Cuenta, Nombre, Moneda) VALUES (?1, ?2, ?2, '000001')",
                              {Value(c.substr(2)), Value(c)});
        saldoCuenta(c, saldo, "0");
    }
    void pendiente(const std::string& c, const std::string& mes, long long debe, long long haber,
                   const std::string& tipo = "011") {
        contable::AgregarLinea(s.BaseEmpresa, {mes, tipo, "000099", c, "", "00", "", "1", debe, haber});
    }
    // A bank in foreign currency, its balances in both currencies, its items in ME.
    void bancoME(const std::string& c, const char* mn, const char* me) {
        cuenta(c, 0, 0, 1);
        s.BaseEmpresa.execute("INSERT INTO " + t(tabla::Ba) + " (Codigo, Cuenta, Nombre, Moneda) VALUES (?1, ?2, ?2, '000002')",
                              {Value(c.substr(2)), Value(c)});
        saldoCuenta(c, mn, me);
    }
    void pendienteME(const std::string& c, const std::string& mes, long long debe, long long haber) {
        pendiente(c, mes, debe, haber, "012");
        s.BaseEmpresa.execute("UPDATE " + db::quoteName("Tr" + mes + "2024") +
                                  " SET DebeME = Debe, HaberME = Haber, Moneda = 'E' WHERE Cuenta = ?1",
                              {Value(c)});
    }

    std::filesystem::path archivo;
    db::Database nueva;
};

// ------------------------------------------------------------------------------------ identity

// The new year's balances, recovered from its opening voucher, equal the closing balances of the
// closed year row for row in each row's own currency.
TEST_F(Traspaso, RecoveringTheNewYearGivesBackTheClosingBalances) {
    tasaFinDeAnio("3.80");
    const auto antes = bytes(s.BaseEmpresa.path());
    std::map<std::string, int> pasos;   // progress calls by the first word of their text
    bool dentro = true;
    const auto r = pasar(pedido({0, 1, 2, 3, 4, 5, 6, 7, 8}), [&](const std::string& texto, int valor, int maximo) {
        ++pasos[texto.substr(0, texto.find_first_of(" :"))];
        dentro = dentro && valor >= 0 && valor <= maximo;
    });
    ASSERT_TRUE(r.completo) << r.error;
    EXPECT_TRUE(dentro);
    for (const char* paso : {"Pasando", "Cuenta", "Recuperando", "Activo", "Banco"}) EXPECT_GT(pasos[paso], 0) << paso;
    EXPECT_TRUE(bytes(s.BaseEmpresa.path()) == antes) << "the closed year was changed";
    ASSERT_GT(nueva.scalar("SELECT COUNT(*) FROM Tr012025")->toInt(), 0);

    // The new year opened in its opening period and recovered.
    shell::Sesion n;
    n.ClaveBase = s.ClaveBase;
    n.CodigoEmpresa = s.CodigoEmpresa;
    n.NivelesCuenta = s.NivelesCuenta;
    n.AnoProceso = "2025";
    n.MesProceso = "01";
    n.BaseSistemaLocal = db::Database::open(s.BaseSistemaLocal.path());
    n.BaseTrabajo = db::Database::open(s.BaseTrabajo.path());
    nueva.close();
    n.BaseEmpresa = db::Database::open(archivo);
    shell::InitTableNames(n);
    recovery::Avance callado;
    recovery::RecuperacionSaldos rec(n, callado);
    const auto rr = rec.Ejecutar({false, false});
    ASSERT_TRUE(rr.completo) << rr.error;

    common::clsCalculoSaldos viejo(s.BaseEmpresa, L()), nuevo(n.BaseEmpresa, L());
    viejo.Periodo(s.MesProceso);
    nuevo.Periodo("01");
    const std::string cc(static_cast<std::size_t>(L()), ' ');
    int cuentas = 0, documentos = 0, activos = 0;

    // Accounts of the balance sheet carried as one line: in their own currency.
    auto st = s.BaseEmpresa.prepare(
        "SELECT DISTINCT Pl.Cuenta, Pl.Diferencia_de_Cambio, Pl.CtaCte, Pl.Activo_Fijo, "
        "EXISTS (SELECT 1 FROM " + t(tabla::Ba) + " AS b WHERE b.Cuenta = Pl.Cuenta), "
        "(SELECT MIN(Moneda) FROM " + t(tabla::Ba) + " AS b WHERE b.Cuenta = Pl.Cuenta) FROM " + t(tabla::Pl) +
        " AS Pl JOIN " + t(tabla::Sa) + " AS Sa ON Sa.Cuenta = Pl.Cuenta WHERE Pl.Analisis <> 0 AND Pl.Cuenta < '6'");
    while (st.step()) {
        const std::string c = st.columnText(0);
        if (st.columnInt(2) != 0) continue;   // current accounts: by document below
        if (st.columnInt(3) == 1) continue;   // fixed assets: by asset below
        const bool banco = st.columnInt(4) != 0;
        const bool enME = banco ? db::text::trim(st.columnText(5)) != "000001" : st.columnInt(1) > 1;
        const auto tb = s.ArchivosEmpresa[enME ? tabla::Ex : tabla::Sa];
        const auto tn = n.ArchivosEmpresa[enME ? tabla::Ex : tabla::Sa];
        EXPECT_EQ(nuevo.SaldoCuenta(c, "", cc, tn).toPlain(), viejo.SaldoCuenta(c, "", cc, tb).toPlain()) << c;
        ++cuentas;
    }
    // Open documents: the foreign ones in both currencies, the national ones in MN.
    auto sd = s.BaseEmpresa.prepare("SELECT e.Tipo, e.Serie, e.Numero, e.Cuenta, e.Auxiliar, e.Original FROM " + t(tabla::SE) +
                                    " AS e JOIN " + t(tabla::Do) + " AS d ON d.Codigo = e.Tipo JOIN " + t(tabla::Pl) +
                                    " AS p ON p.Cuenta = e.Cuenta WHERE p.CtaCte <> 0 AND p.Cuenta < '6'");
    while (sd.step()) {
        const std::string ti = sd.columnText(0), se = sd.columnText(1), nu = sd.columnText(2), c = sd.columnText(3),
                          a = sd.columnText(4);
        const bool nacional = db::text::trim(sd.columnText(5)) == "N";
        const Currency mn = viejo.SaldoDocumento(ti, se, nu, c, a, s.ArchivosEmpresa[tabla::SN]);
        const Currency me = viejo.SaldoDocumento(ti, se, nu, c, a, s.ArchivosEmpresa[tabla::SE]);
        if (!nacional && (me.isZero() || std::fabs(mn.toDouble() / me.toDouble()) <= 0.01)) continue;   // listed
        EXPECT_EQ(nuevo.SaldoDocumento(ti, se, nu, c, a, n.ArchivosEmpresa[tabla::SN]).toPlain(), mn.toPlain()) << nu;
        if (!nacional) {   // a foreign balance keeps its own sign
            EXPECT_EQ(nuevo.SaldoDocumento(ti, se, nu, c, a, n.ArchivosEmpresa[tabla::SE]).toPlain(), me.toPlain()) << nu;
        }
        ++documentos;
    }
    // Fixed assets under the type every asset has in the new year, number kept.
    auto sa = s.BaseEmpresa.prepare("SELECT a.Cuenta, a.Activo, a.Tipo, a.Numero FROM " + t(tabla::AN) + " AS a");
    while (sa.step()) {
        const std::string c = sa.columnText(0), ac = sa.columnText(1), ti = sa.columnText(2), nu = sa.columnText(3);
        const Currency mn = viejo.SaldoActivo(c, ac, ti, nu, s.ArchivosEmpresa[tabla::AN]);
        if (mn.isZero()) continue;
        EXPECT_EQ(nuevo.SaldoActivo(c, ac, "000000", nu, n.ArchivosEmpresa[tabla::AN]).toPlain(), mn.toPlain()) << ac;
        ++activos;
    }
    EXPECT_GT(cuentas, 3);
    EXPECT_GT(documentos, 2);
    EXPECT_GT(activos, 0);
    // The recovery of the opening period left every row, empty ones too, as a full recovery builds it.
    EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(n), "");
}

// ------------------------------------------------------------------------------------ cases

// Account lines: which rows give a line, in which currency, and which are listed instead.
TEST_F(Traspaso, AccountLinesFollowTheRoutingAndTheZeroTestOfTheirOwnCurrency) {
    tasaFinDeAnio("3.80");
    struct Caso {
        const char* cuenta;
        int ctaCte, dif;
        const char* mn;
        const char* me;
        const char* moneda;   // nullptr: no line
        const char* debe;
        const char* haber;
        const char* debeMN;
    };
    const std::vector<Caso> casos{
        {"1690001", 0, 0, "0.004", "5.00", nullptr, "", "", ""},          // zero at two decimals
        {"1690002", 0, 0, "100.00", "0", "N", "100.00", "0.00", "100.00"},  // carried without a foreign balance
        {"1690003", 0, 1, "-150.00", "-40.00", "N", "0.00", "150.00", "0.00"},
        {"1690004", 0, 2, "380.00", "100.00", "E", "100.00", "0.00", "380.00"},
        {"1690005", 0, 2, "12.00", "0", nullptr, "", "", ""},              // listed: nothing in its currency
        {"1690006", 1, 0, "500.00", "130.00", nullptr, "", "", ""},        // current account: by documents
    };
    for (const auto& c : casos) {
        cuenta(c.cuenta, c.ctaCte, c.dif);
        saldoCuenta(c.cuenta, c.mn, c.me);
    }
    const auto r = pasar(pedido({8}));
    ASSERT_TRUE(r.completo) << r.error;
    for (const auto& c : casos) {
        const auto l = lineas(c.cuenta);
        if (!c.moneda) {
            EXPECT_TRUE(l.empty()) << c.cuenta;
            continue;
        }
        ASSERT_EQ(l.size(), 1u) << c.cuenta;
        EXPECT_EQ(l[0].Moneda, c.moneda) << c.cuenta;
        EXPECT_EQ(l[0].Debe.toPlain(), c.debe) << c.cuenta;
        EXPECT_EQ(l[0].Haber.toPlain(), c.haber) << c.cuenta;
        EXPECT_EQ(l[0].DebeMN.toPlain(), c.debeMN) << c.cuenta;
        EXPECT_EQ(l[0].Tipo + l[0].Numero, "001000001");
        EXPECT_EQ(l[0].Mes, "01");
        EXPECT_EQ(l[0].Tipo_de_Cambio, 3.80);
        EXPECT_EQ(l[0].Fecha_Operacion, *db::Date::make(2024, 12, 31));
    }
    bool listada = false;
    for (const auto& a : r.avisos) listada = listada || a.find("1690005") != std::string::npos;
    EXPECT_TRUE(listada);
}

// Documents: national ones at the year-end rate, foreign ones keeping their national balance; each
// currency's balance opens the new year with its own sign, also where the two signs differ (a
// foreign invoice paid by more national currency than it booked).
TEST_F(Traspaso, DocumentLinesKeepTheirNationalBalanceAndListWhatTheyCannotCarry) {
    tasaFinDeAnio("3.80");
    const std::string cta = "1690010", aux = contable::kCliente;
    cuenta(cta, 1, 0, 1);   // a current account kept by auxiliary
    saldoCuenta(cta, "0", "0", aux);
    struct Caso {
        const char* numero;
        const char* original;
        const char* mn;
        const char* me;
        const char* moneda;   // nullptr: no line, listed
        const char* debe;     // in the line's currency; with their MN beside them
        const char* debeMN;
        const char* haber;
        const char* haberMN;
        double tasa;
    };
    const std::vector<Caso> casos{
        {"1", "N", "250.00", "80.00", "N", "250.00", "250.00", "0.00", "0.00", 3.80},
        {"2", "E", "345.00", "-100.00", "E", "0.00", "0.00", "100.00", "-345.00", 3.45},
        {"3", "E", "0", "50.00", nullptr, "", "", "", "", 0},
        {"4", "E", "1.00", "100.00", nullptr, "", "", "", "", 0},   // rate exactly 0.01
        {"5", "E", "123456.78", "37411.13", "E", "37411.13", "123456.78", "0.00", "0.00", 123456.78 / 37411.13},   // no cent lost
        {"6", "E", "-22.98", "100.00", "E", "100.00", "-22.98", "0.00", "0.00", 0.2298},   // 377.02 paid by 400.00
        {"7", "E", "-1200.00", "-300.00", "E", "0.00", "0.00", "300.00", "1200.00", 4.0},
    };
    for (const auto& c : casos) documento(cta, aux, c.numero, c.original, c.mn, c.me);
    const auto r = pasar(pedido({8}));
    ASSERT_TRUE(r.completo) << r.error;
    const auto ls = lineas(cta);
    shell::Sesion n;
    sesionNueva(n);
    common::clsCalculoSaldos nuevo(n.BaseEmpresa, L());
    nuevo.Periodo("01");
    for (const auto& c : casos) {
        const LineaDiario* l = nullptr;
        for (const auto& x : ls)
            if (x.Numero_Documento == c.numero) l = &x;
        if (!c.moneda) {
            EXPECT_EQ(l, nullptr) << c.numero;
            bool listado = false;
            for (const auto& a : r.avisos) listado = listado || a.find(std::string("F009-") + c.numero) != std::string::npos;
            EXPECT_TRUE(listado) << c.numero;
            continue;
        }
        ASSERT_NE(l, nullptr) << c.numero;
        EXPECT_EQ(l->Moneda, c.moneda) << c.numero;
        EXPECT_EQ(l->Debe.toPlain(), c.debe) << c.numero;
        EXPECT_EQ(l->DebeMN.toPlain(), c.debeMN) << c.numero;
        EXPECT_EQ(l->Haber.toPlain(), c.haber) << c.numero;
        EXPECT_EQ(l->HaberMN.toPlain(), c.haberMN) << c.numero;
        EXPECT_DOUBLE_EQ(l->Tipo_de_Cambio, c.tasa) << c.numero;
        EXPECT_EQ(db::text::trim(l->Auxiliar), aux);
        EXPECT_EQ(l->Tipo_Documento, "01");
        EXPECT_EQ(l->Serie_Documento, "F009");
        // The new year's document rows: the closing balance of each currency, sign and all.
        const auto& a = n.ArchivosEmpresa;
        EXPECT_EQ(nuevo.SaldoDocumento("01", "F009", c.numero, cta, aux, a[tabla::SN]).toPlain(), C(c.mn).toPlain())
            << c.numero;
        if (std::string(c.original) != "N") {
            EXPECT_EQ(nuevo.SaldoDocumento("01", "F009", c.numero, cta, aux, a[tabla::SE]).toPlain(), C(c.me).toPlain())
                << c.numero;
        }
    }
    // A balance whose currencies differ in sign is carried as a recovery of the new year builds it.
    EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(n), "");
}

// With the chart brought up to 2020 earlier, the opening lines just written take the new
// accounts, and the new year's balances are those of the lines as they stand then.
TEST_F(Traspaso, OpeningLinesMovedToTheUpdatedChartArePostedUnderTheirNewAccounts) {
    tasaFinDeAnio("3.80");
    const std::string viejaCta = "1690030", nuevaCta = "1690031";
    cuenta(viejaCta, 0, 0);
    cuenta(nuevaCta, 0, 0);
    saldoCuenta(viejaCta, "75.00", "0");
    s.BaseSistemaLocal.execute("CREATE TABLE IF NOT EXISTS PLANACTUALIZADO (CUENTA TEXT, CUENTAACM TEXT)");
    s.BaseSistemaLocal.execute("INSERT INTO PLANACTUALIZADO (CUENTA, CUENTAACM) VALUES (?1, ?2)",
                               {Value(viejaCta), Value(nuevaCta)});
    nueva.execute("CREATE TABLE PLANACTUALIZADO (CUENTA TEXT, CUENTAACM TEXT)");   // the earlier update's marker
    auto p = pedido({8});
    p.planDeCuentas2020 = true;
    const auto r = pasar(p);
    ASSERT_TRUE(r.completo) << r.error;
    EXPECT_TRUE(lineas(viejaCta).empty());
    ASSERT_EQ(lineas(nuevaCta).size(), 1u);

    common::clsCalculoSaldos nuevo(nueva, L());
    nuevo.Periodo("01");
    const std::string cc(static_cast<std::size_t>(L()), ' ');
    const auto sa = shell::nombresTablas("2025", "01").archivos[tabla::Sa];
    EXPECT_EQ(nuevo.SaldoCuenta(nuevaCta, "", cc, sa).toPlain(), "75.00");
    EXPECT_EQ(nuevo.SaldoCuenta(viejaCta, "", cc, sa).toPlain(), "0.00");
}

// A document's balance is the one a look-up by its key finds: keys compared as the table compares
// them (case and trailing blanks aside), the periods up to the processing period only, and a row
// of another account whose amounts cannot be read stops nothing.
TEST_F(Traspaso, DocumentBalancesAreTheRowsTheirKeysFindUpToTheProcessingPeriod) {
    tasaFinDeAnio("3.80");
    ASSERT_LT(s.MesProceso, "14");
    const std::string cta = "1690020", otra = "1690021", aux = contable::kCliente;
    cuenta(cta, 1, 0);
    saldoCuenta(cta, "0", "0", aux);
    cuenta(otra, 0, 0);
    const plugins::ClaveSaldos k(L());
    auto cambiar = [&](const char* numero, const std::string& asignacion, const std::vector<Value>& mas = {}) {
        for (int tb : {tabla::SN, tabla::SE}) {
            std::vector<Value> v{Value(k.busquedaDoc(cta, aux, "01", "F009", numero))};
            v.insert(v.end(), mas.begin(), mas.end());
            s.BaseEmpresa.execute("UPDATE " + t(tb) + " SET " + asignacion + " WHERE BusquedaDoc = ?1", v);
        }
    };
    const std::vector<std::pair<const char*, const char*>> casos{{"11", "100.00"}, {"12", "200.00"}, {"13", "300.00"}};
    for (const auto& [numero, mn] : casos) documento(cta, aux, numero, "N", mn, "1.00");
    cambiar("11", "BusquedaDoc = lower(BusquedaDoc)");
    cambiar("12", "BusquedaDoc = BusquedaDoc || '   '");
    cambiar("13", "Cierre_Debe = ?2", {Value(C("50.00"))});   // after the processing period
    documento(otra, aux, "14", "N", "10.00", "1.00");
    s.BaseEmpresa.execute("UPDATE " + t(tabla::SN) + " SET Enero_Debe = 'no es importe' WHERE Cuenta = ?1", {Value(otra)});

    const auto r = pasar(pedido({8}));
    ASSERT_TRUE(r.completo) << r.error;
    const auto ls = lineas(cta);
    EXPECT_EQ(ls.size(), casos.size());
    for (const auto& [numero, mn] : casos) {
        const LineaDiario* l = nullptr;
        for (const auto& x : ls)
            if (x.Numero_Documento == numero) l = &x;
        ASSERT_NE(l, nullptr) << numero;
        EXPECT_EQ(l->Debe.toPlain(), mn) << numero;
        EXPECT_EQ(l->Moneda, "N") << numero;
    }
}

// Which rows of the two document tables are carried: a document with rows in both is carried once
// (its rows found by their keys as the key column compares them: one in lower case, one with
// trailing blanks), a document with a national row alone is carried, and a document whose type
// is not among the document types is not.
TEST_F(Traspaso, EachDocumentIsCarriedOnceFromTheRowsOfEitherTable) {
    tasaFinDeAnio("3.80");
    const std::string cta = "1690040", aux = contable::kCliente;
    cuenta(cta, 1, 0);
    saldoCuenta(cta, "0", "0", aux);
    const plugins::ClaveSaldos k(L());
    auto fila = [&](int tb, const char* tipo, const char* numero, const std::string& forma, const char* monto) {
        std::string b = k.busquedaDoc(cta, aux, tipo, "F009", numero);
        if (forma == "minusculas") b = db::text::lower(b);
        if (forma == "blancos") b += "   ";
        s.BaseEmpresa.execute("INSERT INTO " + t(tb) +
                                  " (Cuenta, Auxiliar, Tipo, Serie, Numero, BusquedaDoc, Original) VALUES (?1, ?2, ?3, 'F009', ?4, ?5, 'N')",
                              {Value(cta), Value(aux), Value(tipo), Value(numero), Value(b)});
        importe(s.BaseEmpresa, t(tb), "BusquedaDoc", b, C(monto));
    };
    fila(tabla::SN, "01", "31", "", "40.00");
    fila(tabla::SN, "01", "32", "", "10.00");   // national row only
    fila(tabla::SE, "01", "33", "blancos", "3.00");
    fila(tabla::SN, "01", "33", "", "11.40");
    fila(tabla::SE, "01", "34", "minusculas", "2.00");
    fila(tabla::SN, "01", "34", "", "7.60");
    fila(tabla::SN, "99", "35", "", "50.00");   // a type the document types do not hold
    fila(tabla::SE, "99", "35", "", "13.16");
    fila(tabla::SE, "01", "31", "", "10.53");

    const auto r = pasar(pedido({8}));
    ASSERT_TRUE(r.completo) << r.error;
    std::vector<std::string> numeros;
    for (const auto& l : lineas(cta)) {
        numeros.push_back(l.Numero_Documento + " " + l.Debe.toPlain());
        EXPECT_EQ(l.Moneda, "N") << l.Numero_Documento;
    }
    std::sort(numeros.begin(), numeros.end());
    EXPECT_EQ(numeros, (std::vector<std::string>{"31 40.00", "32 10.00", "33 11.40", "34 7.60"}));
}

// Banks: the pending items of the closed year and one line that brings the total to the balance.
TEST_F(Traspaso, BankAccountsCarryTheirPendingItemsAndOneBalancingLine) {
    tasaFinDeAnio("3.80");
    struct Caso {
        const char* cuenta;
        const char* saldo;
        std::vector<std::pair<long long, long long>> items;
        const char* debe;   // the balancing line; nullptr: none
        const char* haber;
    };
    const std::vector<Caso> casos{
        {"1049001", "1000.00", {{300, 0}, {0, 50}}, "750.00", "0.00"},
        {"1049002", "100.00", {{400, 0}}, "0.00", "300.00"},
        {"1049003", "-200.00", {{50, 0}}, "0.00", "250.00"},
        {"1049004", "120.00", {{120, 0}}, nullptr, nullptr},
        {"1049005", "75.00", {}, "75.00", "0.00"},
    };
    for (const auto& c : casos) {
        banco(c.cuenta, c.saldo);
        for (const auto& [d, h] : c.items) pendiente(c.cuenta, "03", d, h);
    }
    // Not pending: an exchange-difference voucher, a line cleared in the year.
    pendiente("1049001", "04", 999, 0, "800");
    pendiente("1049001", "04", 777, 0);
    s.BaseEmpresa.execute("UPDATE Tr042024 SET Cobrado = 1, MesPro = '04' WHERE Cuenta = '1049001' AND Debe = ?1",
                          {Value(Currency::fromUnits(777))});
    const auto r = pasar(pedido({8}));
    ASSERT_TRUE(r.completo) << r.error;
    for (const auto& c : casos) {
        const auto ls = lineas(c.cuenta);
        ASSERT_EQ(ls.size(), c.items.size() + (c.debe ? 1 : 0)) << c.cuenta;
        for (std::size_t i = 0; i < c.items.size(); ++i) {
            EXPECT_EQ(ls[i].Debe, Currency::fromUnits(c.items[i].first)) << c.cuenta;
            EXPECT_EQ(ls[i].Haber, Currency::fromUnits(c.items[i].second)) << c.cuenta;
            EXPECT_EQ(ls[i].Fecha_Referencia, db::Date()) << c.cuenta;
        }
        Currency total;
        for (const auto& l : ls) total += l.Debe - l.Haber;
        EXPECT_EQ(total.toPlain(), C(c.saldo).toPlain()) << c.cuenta;
        if (!c.debe) continue;
        const auto& b = ls.back();
        EXPECT_EQ(b.Debe.toPlain(), c.debe) << c.cuenta;
        EXPECT_EQ(b.Haber.toPlain(), c.haber) << c.cuenta;
        EXPECT_EQ(b.Auxiliar, "99998      ") << c.cuenta;
        EXPECT_EQ(b.Fecha_Referencia, db::Date::today()) << c.cuenta;
    }
}

// Fixed assets: one line per asset and account with the asset's key; an asset the type reset
// would merge with another stops the passing before anything is written.
TEST_F(Traspaso, AssetLinesKeepTheAssetNumberAndMergingKeysWriteNothing) {
    tasaFinDeAnio("3.80");
    // The master holding one asset twice: its balance is still carried once.
    s.BaseEmpresa.execute("INSERT INTO " + t(tabla::Ac) + " (Codigo, Tipo, Numero, Nombre, Cuenta) SELECT Codigo, Tipo, "
                          "Numero, Nombre, Cuenta FROM " + t(tabla::Ac) + " WHERE Codigo = '00001'");
    auto r = pasar(pedido({6, 8}));
    ASSERT_TRUE(r.completo) << r.error;
    const auto ls = asientos::LeerLineas(nueva, "Tr012025", " WHERE trim(Activo) <> ''");
    ASSERT_FALSE(ls.empty());
    Currency camioneta;
    for (const auto& l : ls) {
        EXPECT_EQ(l.Tipo_Activo, "000000");
        EXPECT_EQ(l.Numero_Activo, "001");
        if (db::text::trim(l.Activo) == "00001" && db::text::trim(l.Cuenta) == "33411") camioneta += l.DebeMN - l.HaberMN;
    }
    common::clsCalculoSaldos viejo(s.BaseEmpresa, L());
    viejo.Periodo(s.MesProceso);
    EXPECT_FALSE(camioneta.isZero());
    EXPECT_EQ(camioneta, viejo.SaldoActivo("33411", "00001", "000002", "001", s.ArchivosEmpresa[tabla::AN]));
    for (const auto& a : r.avisos) EXPECT_EQ(a.find("33411"), std::string::npos) << a;
    EXPECT_EQ(nueva.scalar("SELECT COUNT(*) FROM Ac2025 WHERE Tipo <> '000000'")->toInt(), 0);
    // Account lines of asset accounts are not written beside the asset lines.
    EXPECT_EQ(asientos::LeerLineas(nueva, "Tr012025", " WHERE Cuenta = '33411' AND trim(Activo) = ''").size(), 0u);

    s.BaseEmpresa.execute("INSERT INTO " + t(tabla::Ac) + " (Codigo, Tipo, Numero, Nombre, Cuenta) VALUES "
                                                          "('00001', '000009', '001', 'Otro tipo', '33411')");
    anioNuevo();
    const auto antes = bytes(archivo);
    r = pasar(pedido({6, 8}));
    EXPECT_FALSE(r.completo);
    ASSERT_FALSE(r.avisos.empty());
    EXPECT_NE(r.avisos[0].find("00001"), std::string::npos);
    nueva.close();
    EXPECT_TRUE(bytes(archivo) == antes);
}

// A fixed-asset account whose balance its assets do not hold in full is listed with both sums:
// what its asset lines carry is the sum of the asset lines written for it.
TEST_F(Traspaso, AnAssetAccountListsWhatOfItsBalanceNoAssetHolds) {
    tasaFinDeAnio("3.80");
    s.BaseEmpresa.execute("UPDATE " + t(tabla::Sa) + " SET Enero_Debe = COALESCE(Enero_Debe, 0) + ?1 WHERE Cuenta = '33411' "
                          "AND trim(Auxiliar) = '' AND trim(Centro_de_Costo) = ''",
                          {Value(C("123.45"))});
    const auto r = pasar(pedido({6, 8}));
    ASSERT_TRUE(r.completo) << r.error;
    common::clsCalculoSaldos viejo(s.BaseEmpresa, L());
    viejo.Periodo(s.MesProceso);
    const Currency saldo = viejo.SaldoCuenta("33411", "", std::string(static_cast<std::size_t>(L()), ' '),
                                             s.ArchivosEmpresa[tabla::Sa]);
    const Currency pasado = Currency::fromRaw(
        nueva.scalar("SELECT COALESCE(SUM(DebeMN), 0) - COALESCE(SUM(HaberMN), 0) FROM Tr012025 WHERE Cuenta = '33411' "
                     "AND trim(Activo) <> ''")->toInt());
    EXPECT_FALSE(pasado.isZero());
    EXPECT_EQ(saldo - pasado, C("123.45"));
    const std::string esperado = "Cuenta 33411: saldo MN " + saldo.toPlain() + ", de activos fijos " + pasado.toPlain() +
                                 "; la diferencia no se pasa.";
    EXPECT_EQ(std::count(r.avisos.begin(), r.avisos.end(), esperado), 1) << (r.avisos.empty() ? "" : r.avisos[0]);
}

// The accumulated depreciation of investment properties (391) and of biological assets (398),
// whose assets (31 and 35) are not kept asset by asset in the shipped chart, opens the new year as
// its account's balance, like the asset it belongs to.
TEST_F(Traspaso, DepreciationOfAssetsNotKeptByAssetIsCarriedAsItsAccountsBalance) {
    tasaFinDeAnio("3.80");
    for (const char* c : {"39111", "39811"}) saldoCuenta(c, "-500.00", "0");
    const auto r = pasar(pedido({6, 8}));
    ASSERT_TRUE(r.completo) << r.error;
    for (const char* c : {"39111", "39811"}) {
        const auto l = lineas(c);
        ASSERT_EQ(l.size(), 1u) << c;
        EXPECT_EQ(l[0].HaberMN.toPlain(), "500.00") << c;
        for (const auto& a : r.avisos) EXPECT_EQ(a.find(c), std::string::npos) << a;
    }
}

// The new year opens usable: its opening voucher is listed among its vouchers, posted into its
// balances without a recovery, balanced in MN, and the balances are the closing ones.
TEST_F(Traspaso, TheOpeningIsListedPostedAndBalanced) {
    tasaFinDeAnio("3.80");
    const auto r = pasar(pedido({0, 1, 2, 3, 4, 5, 6, 7, 8}));
    ASSERT_TRUE(r.completo) << r.error;
    const Currency debe = Currency::fromRaw(nueva.scalar("SELECT SUM(DebeMN) FROM Tr012025")->toInt());
    const Currency haber = Currency::fromRaw(nueva.scalar("SELECT SUM(HaberMN) FROM Tr012025")->toInt());
    EXPECT_FALSE(debe.isZero());
    EXPECT_EQ(debe.toPlain(), haber.toPlain()) << ::testing::PrintToString(r.avisos);

    shell::Sesion n;
    sesionNueva(n);
    const auto lista = vouchers::ConsultaCategoria(n, 0, "");
    auto st = n.BaseEmpresa.prepare(lista.sql);
    st.bindAll(lista.parametros);
    bool listado = false;
    while (st.step()) listado = listado || st.columnText(0) == "001000001";
    EXPECT_TRUE(listado);

    // Every balance-sheet account at the new year's opening holds its closing balance in MN.
    common::clsCalculoSaldos viejo(s.BaseEmpresa, L()), nuevo(n.BaseEmpresa, L());
    viejo.Periodo(s.MesProceso);
    nuevo.Periodo("01");
    const std::string cc(static_cast<std::size_t>(L()), ' ');
    auto sc = s.BaseEmpresa.prepare("SELECT DISTINCT Pl.Cuenta FROM " + t(tabla::Pl) + " AS Pl JOIN " + t(tabla::Sa) +
                                    " AS Sa ON Sa.Cuenta = Pl.Cuenta WHERE Pl.Analisis <> 0 AND Pl.Cuenta < '6'");
    int cuentas = 0;
    while (sc.step()) {
        const std::string c = sc.columnText(0);
        bool listada = false;
        for (const auto& a : r.avisos) listada = listada || a.find(db::text::trim(c)) != std::string::npos;
        if (listada) continue;
        EXPECT_EQ(nuevo.SaldoCuenta(c, "", cc, n.ArchivosEmpresa[tabla::Sa]).toPlain(),
                  viejo.SaldoCuenta(c, "", cc, s.ArchivosEmpresa[tabla::Sa]).toPlain())
            << c;
        ++cuentas;
    }
    EXPECT_GT(cuentas, 5);
}

// Right after the change and after a full recovery of the new year, every account row of the
// opening period holds what the opening journal adds up to on it, in MN and in ME, and the
// recovery changes no column of any balance row.
TEST_F(Traspaso, AFullRecoveryOfTheNewYearKeepsEveryCellEqualToItsJournal) {
    tasaFinDeAnio("3.80");
    // The bank 1041 kept in foreign currency: its last line carries the exact national balance.
    s.BaseEmpresa.execute("UPDATE " + t(tabla::Ba) + " SET Moneda = '000002' WHERE Cuenta = '1041'");
    const auto r = pasar(pedido({0, 1, 2, 3, 4, 5, 6, 7, 8}));
    ASSERT_TRUE(r.completo) << r.error;
    shell::Sesion n;
    sesionNueva(n);
    db::Database& b = n.BaseEmpresa;
    // Each account's journal sums against its account row (no auxiliary, no cost centre).
    auto comparar = [&](const char* cuando) {
        int cuentas = 0;
        auto st = b.prepare(
            "SELECT j.Cuenta, j.mn, j.me, COALESCE(sa.Apertura_Debe - sa.Apertura_Haber, 0),"
            " COALESCE(ex.Apertura_Debe - ex.Apertura_Haber, 0) FROM (SELECT trim(Cuenta) AS Cuenta,"
            " SUM(DebeMN) - SUM(HaberMN) AS mn, SUM(DebeME) - SUM(HaberME) AS me FROM Tr012025 GROUP BY trim(Cuenta)) AS j"
            " LEFT JOIN Sa2025 AS sa ON trim(sa.Cuenta) = j.Cuenta AND sa.Tipo = '01'"
            " LEFT JOIN Ex2025 AS ex ON trim(ex.Cuenta) = j.Cuenta AND ex.Tipo = '01'");
        while (st.step()) {
            const std::string c = st.columnText(0);
            for (int i : {1, 2})
                EXPECT_EQ(Currency::fromRaw(st.columnInt(i + 2)).toPlain(), Currency::fromRaw(st.columnInt(i)).toPlain())
                    << cuando << " " << c << (i == 1 ? " MN" : " ME");
            ++cuentas;
        }
        EXPECT_GT(cuentas, 5) << cuando;
    };
    comparar("after the change");
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(n), "");
    comparar("after the recovery");
}

// The budget elements carry their typed budget into the new year, not what the closed year's
// lines executed against them: the new year's budget is what a recovery of it builds.
TEST_F(Traspaso, TheBudgetCarriesWhatWasTypedAndStartsItsExecutionAtZero) {
    tasaFinDeAnio("3.80");
    auto celdas = [](db::Database& b, const std::string& tabla) {
        return b.scalar("SELECT Febrero_Debe || '|' || Febrero_Haber || '|' || EFebrero_Haber FROM " + tabla +
                        " WHERE Presupuesto = '0102'")
            ->toText();
    };
    const std::string tecleado = celdas(s.BaseEmpresa, "Pr2024");
    const std::string mes = s.MesProceso;
    {
        // An expense of 100.00 on the element 0102 (account 656) in February, against another
        // expense account: the result stays closed.
        contable::Asentador a(s);
        a.periodo("03");
        a.dia(20);
        ASSERT_TRUE(a.voucher("011", "000777", {a.linea("656", "100.00", "0"), a.linea("6211", "0", "100.00")}))
            << (msgs.texts().empty() ? std::string() : msgs.texts().back());
    }
    s.MesProceso = mes;
    shell::InitTableNames(s);
    const std::string presupuesto = tecleado.substr(0, tecleado.find('|'));
    ASSERT_EQ(celdas(s.BaseEmpresa, "Pr2024").substr(0, presupuesto.size() + 9), presupuesto + "|-1000000");
    const auto r = pasar(pedido({0, 1, 2, 3, 4, 5, 6, 7, 8}));
    ASSERT_TRUE(r.completo) << r.error;
    EXPECT_EQ(celdas(nueva, "Pr2025"), presupuesto + "|0|0");
    shell::Sesion n;
    sesionNueva(n);
    // The executed columns are those a recovery builds (the typed ones of a summary item it
    // rebuilds from its leaves).
    EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(n), "");
    const std::string recuperado = celdas(n.BaseEmpresa, "Pr2025");
    EXPECT_EQ(recuperado.substr(recuperado.find('|')), "|0|0");
}

// The opening journal and the balance tables are written before some of their indexes are
// built: once written, each holds every index of the table it was made from.
TEST_F(Traspaso, TheWrittenTablesHoldTheIndexesOfTheirModels) {
    tasaFinDeAnio("3.80");
    const auto r = pasar(pedido({0, 1, 2, 3, 4, 5, 6, 7, 8}));
    ASSERT_TRUE(r.completo) << r.error;
    const auto indices = vorlan::test::IndicesDeTabla;
    const auto diario = indices(s.BaseSistemaLocal, "xCtbTra");
    EXPECT_GE(diario.size(), 5u);
    EXPECT_EQ(indices(nueva, "Tr012025"), diario);
    for (int i : {tabla::Sa, tabla::Ex, tabla::SN, tabla::SE, tabla::AN, tabla::AE}) {
        const std::string& viejo = s.ArchivosEmpresa[static_cast<std::size_t>(i)];
        const std::string nuevo = viejo.substr(0, viejo.size() - 4) + "2025";
        const auto esperados = indices(s.BaseEmpresa, viejo);
        EXPECT_FALSE(esperados.empty()) << viejo;
        EXPECT_EQ(indices(nueva, nuevo), esperados) << nuevo;
    }
}

// More open documents than the balances gather before writing them (50,000 rows): written in
// parts, the second account's documents on both sides of a write, every balance cell of the new
// year is still the one a recovery makes from its opening journal.
TEST_F(Traspaso, ManyDocumentsWrittenInPartsKeepEveryCellEqualToItsJournal) {
    tasaFinDeAnio("3.80");
    const std::string cta = "1690050", otra = "4690050", aux = contable::kCliente, prov = contable::kProveedor;
    cuenta(cta, 1, 0, 1);
    cuenta(otra, 1, 0, 1);
    saldoCuenta(cta, "0", "0", aux);
    saldoCuenta(otra, "0", "0", prov);
    // A receivable and a payable: the types that keep document balances.
    for (const auto& [c, tipo] : {std::pair{cta, 1}, std::pair{otra, 3}})
        s.BaseEmpresa.execute("UPDATE " + t(tabla::Pl) + " SET Tipo = ?1 WHERE Cuenta = ?2", {Value(tipo), Value(c)});
    const plugins::ClaveSaldos k(L());
    constexpr int kDocumentos = 26000;
    {
        auto tx = s.BaseEmpresa.transaction();
        auto ins = [&](int tb) {
            return s.BaseEmpresa.prepare("INSERT INTO " + t(tb) +
                                         " (Cuenta, Auxiliar, Tipo, Serie, Numero, BusquedaDoc, Original, Enero_Debe, Enero_Haber)"
                                         " VALUES (?1, ?2, '01', 'F009', ?3, ?4, ?5, ?6, ?7)");
        };
        db::Statement sn = ins(tabla::SN), se = ins(tabla::SE);
        for (int i = 0; i < kDocumentos; ++i) {
            // Two accounts, the second after the first write; national and foreign documents.
            const bool primera = i < kDocumentos * 2 / 3;
            const std::string& c = primera ? cta : otra;
            const std::string& a = primera ? aux : prov;
            const std::string numero = std::to_string(100000 + i);
            const bool nacional = i % 3 != 0;
            const Currency mn = Currency::fromRaw(1000000 + 137LL * i), me = Currency::fromRaw(260000 + 41LL * i);
            const bool debe = primera == (i % 7 != 0);
            for (db::Statement* st : {&sn, &se}) {
                const Currency m = st == &sn ? mn : me;
                st->bindAll({Value(c), Value(a), Value(numero), Value(k.busquedaDoc(c, a, "01", "F009", numero)),
                             Value(nacional ? "N" : "E"), Value(debe ? m : Currency()), Value(debe ? Currency() : m)});
                st->run();
            }
        }
        tx.commit();
    }
    const auto r = pasar(pedido({0, 1, 2, 3, 4, 5, 6, 7, 8}));
    ASSERT_TRUE(r.completo) << r.error;
    EXPECT_TRUE(r.avisos.empty()) << r.avisos.front();
    EXPECT_EQ(nueva.scalar("SELECT COUNT(*) FROM SN2025 WHERE trim(Cuenta) IN (?1, ?2)", {Value(cta), Value(otra)})->toInt(),
              kDocumentos);
    shell::Sesion n;
    sesionNueva(n);
    EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(n), "");
}

// A second change over the same new year takes the first opening out of the balances.
TEST_F(Traspaso, ARerunOfTheOpeningDoesNotPostItTwice) {
    tasaFinDeAnio("3.80");
    ASSERT_TRUE(pasar(pedido({8})).completo);
    const std::string total = "SELECT SUM(Apertura_Debe) - SUM(Apertura_Haber) FROM Sa2025 WHERE trim(Cuenta) = '101'";
    const auto una = nueva.scalar(total)->toCurrency();
    EXPECT_FALSE(una.isZero());
    ASSERT_TRUE(pasar(pedido({8})).completo);
    EXPECT_EQ(nueva.scalar(total)->toCurrency().toPlain(), una.toPlain());
}

// A second year change over a posted new year: a carried document is collected in January of the
// new year, then a correction of the closed year leaves it with nothing to carry. The rerun takes
// the first opening out as any take-back: the rows it reached are rebuilt from the lines that
// remain (the collection is the document's first movement now), and a recovery of the new year
// changes no balance, neither a column nor which rows exist.
TEST_F(Traspaso, ARerunOverAPostedNewYearLeavesTheRowsARecoveryBuilds) {
    tasaFinDeAnio("3.80");
    ASSERT_TRUE(pasar(pedido({0, 1, 2, 3, 4, 5, 6, 7, 8})).completo);
    {
        shell::Sesion n;
        sesionNueva(n);
        n.DerechosUsuario[vouchers::kFilaDerechos].fill(1);
        n.MesProceso = "02";
        shell::InitTableNames(n);
        // The month's journal and its header rows, from their models, as opening the month makes them.
        for (const auto& [modelo, tabla] : {std::pair{"xCtbTra", n.ArchivoTrMes}, std::pair{"xCtbMTra", n.ArchivoMTrMes}}) {
            db::TableDef def = s.BaseSistemaLocal.tableDef(modelo);
            def.name = tabla;
            n.BaseEmpresa.createTable(def);
        }
        auto saldos = vouchers::CrearSaldos(n);
        vouchers::Posteo p(n, *saldos);
        const db::Date fecha = *db::Date::make(2025, 1, 15);
        p.cabecera = {"011", "000001", fecha, {}};
        auto linea = [&](const char* cuenta, const char* debe, const char* haber) {
            vouchers::EntradaLinea e;
            e.Cuenta = cuenta;
            e.Debe = *Currency::parse(debe);
            e.Haber = *Currency::parse(haber);
            e.Cambio = 3.81;
            e.FechaDocumento = e.Vencimiento = fecha;
            e.Detalle = "Cobranza de enero";
            e.Auxiliar = contable::kCliente;
            e.TipoDocumento = "01";
            e.Serie = "F002";
            e.NumeroDocumento = "00000001";
            return e;
        };
        auto cobro = linea("1212", "0", "500.00");
        auto banco = linea("1041", "500.00", "0");
        ASSERT_TRUE(vouchers::ComandoNuevaLinea(p, banco)) << msgs.texts().back();
        ASSERT_TRUE(vouchers::ComandoNuevaLinea(p, cobro)) << msgs.texts().back();
        ASSERT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    }
    nueva = db::Database::open(archivo);
    // The correction of the closed year: the document was paid in full in February.
    for (int i : {tabla::SN, tabla::SE})
        s.BaseEmpresa.execute("UPDATE " + t(i) + " SET Marzo_Haber = Febrero_Debe WHERE trim(Cuenta) = '1212' AND "
                                                  "Serie = 'F002' AND Numero = '00000001'");
    ASSERT_TRUE(pasar(pedido({8})).completo);
    EXPECT_EQ(nueva.scalar("SELECT COUNT(*) FROM Tr012025 WHERE Serie_Documento = 'F002' AND Numero_Documento = '00000001'")
                  ->toInt(),
              0);
    shell::Sesion n;
    sesionNueva(n);
    EXPECT_EQ(n.BaseEmpresa.scalar("SELECT Original || '|' || MesPro FROM SN2025 WHERE trim(Cuenta) = '1212' AND "
                                   "Serie = 'F002' AND Numero = '00000001'")
                  ->toText(),
              "N|02");
    // The account, document and asset balances, every row and column, against a full recovery of
    // the new year. (Its budget tables are left out: the year change copies them with the closed
    // year's executed amounts, which a recovery of the new year's months clears.)
    const std::vector<std::string> tablas = {"Sa2025", "Ex2025", "SN2025", "SE2025", "AN2025", "AE2025"};
    const auto antes = FilasDeSaldos(n.BaseEmpresa, tablas, true, {}, true);
    n.MesProceso = "02";
    shell::InitTableNames(n);
    recovery::Avance silencio;
    const auto rec = recovery::RecuperacionSaldos(n, silencio).Ejecutar({true, false});
    ASSERT_TRUE(rec.completo) << rec.error;
    EXPECT_EQ(MostrarFilas(DiferenciaFilas(antes, FilasDeSaldos(n.BaseEmpresa, tablas, true, {}, true))), "");
}

// A result still standing in the income and expense classes stops the change before it writes.
TEST_F(Traspaso, AnUnclosedResultIsToldBeforeAnythingIsWritten) {
    tasaFinDeAnio("3.80");
    struct Caso {
        const char* saldo;   // of an income account, debit positive
        const char* texto;
    };
    const std::vector<Caso> casos{{"-2340.00", "2340.00 (utilidad)"}, {"150.50", "150.50 (pérdida)"}};
    cuenta("7599001", 0, 0);
    for (const auto& c : casos) {
        s.BaseEmpresa.execute("DELETE FROM " + t(tabla::Sa) + " WHERE Cuenta = '7599001'");
        s.BaseEmpresa.execute("DELETE FROM " + t(tabla::Ex) + " WHERE Cuenta = '7599001'");
        saldoCuenta("7599001", c.saldo, "0");
        anioNuevo();
        const auto antes = bytes(archivo);
        const auto r = pasar(pedido({0, 1, 2, 3, 4, 5, 6, 7, 8}));
        EXPECT_FALSE(r.completo) << c.saldo;
        EXPECT_NE(r.error.find("no está cerrado"), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.texto), std::string::npos) << r.error;
        nueva.close();
        EXPECT_TRUE(bytes(archivo) == antes) << c.saldo;
        nueva = db::Database::open(archivo);
    }
}

// The passing into a next year whose disk fills: it stops, says the disk was full, and nothing of
// it stays in the next year.
TEST_F(Traspaso, ADiskThatFillsStopsThePassingAndSaysSo) {
    tasaFinDeAnio("3.80");
    test::DiscoPequeno carpeta(98304);
    if (!carpeta.montado()) VORLAN_SIN_ESTADO("the system mounts no small file system for this user");
    archivo = carpeta / ("D" + s.CodigoEmpresa + "25.db");
    anioNuevo();
    const auto antes = bytes(archivo);
    const auto r = pasar(pedido({0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_FALSE(r.completo);
    EXPECT_TRUE(r.discoLleno) << r.error;
    nueva.close();
    EXPECT_TRUE(bytes(archivo) == antes);
}

// A foreign bank's items, each converted at the bank's rate, add to its exact national balance.
TEST_F(Traspaso, AForeignBankCarriesItsExactNationalBalance) {
    tasaFinDeAnio("3.80");
    struct Caso {
        const char* cuenta;
        std::vector<long long> items;   // debits in ME
    };
    const std::vector<Caso> casos{{"1049101", {1, 1, 1}}, {"1049102", {1, 1}}, {"1049103", {}}};
    for (const auto& c : casos) {
        bancoME(c.cuenta, "10.00", "3.00");
        for (long long d : c.items) pendienteME(c.cuenta, "03", d, 0);
    }
    const auto r = pasar(pedido({8}));
    ASSERT_TRUE(r.completo) << r.error;
    for (const auto& c : casos) {
        const auto ls = lineas(c.cuenta);
        ASSERT_EQ(ls.size(), c.items.empty() ? 1u : 3u) << c.cuenta;
        Currency mn, me;
        for (const auto& l : ls) {
            EXPECT_EQ(l.Moneda, "E");
            mn += l.DebeMN - l.HaberMN;
            me += l.DebeME - l.HaberME;
        }
        EXPECT_EQ(mn.toPlain(), "10.00") << c.cuenta;
        EXPECT_EQ(me.toPlain(), "3.00") << c.cuenta;
        const std::string cc(static_cast<std::size_t>(L()), ' ');
        common::clsCalculoSaldos nuevo(nueva, L());
        nuevo.Periodo("01");
        EXPECT_EQ(nuevo.SaldoCuenta(c.cuenta, "", cc, "Sa2025").toPlain(), "10.00") << c.cuenta;
        EXPECT_EQ(nuevo.SaldoCuenta(c.cuenta, "", cc, "Ex2025").toPlain(), "3.00") << c.cuenta;
    }
}

// ------------------------------------------------------------------------------------ faults

TEST_F(Traspaso, WithoutAYearEndRateNothingIsWritten) {
    s.BaseEmpresa.execute("DELETE FROM " + t(tabla::Ca) + " WHERE Fecha = ?1", {Value(*db::Date::make(2024, 12, 31))});
    const auto antes = bytes(archivo);
    const auto r = pasar(pedido({0, 1, 3, 8}));
    EXPECT_FALSE(r.completo);
    EXPECT_NE(r.error.find("No Existe Tipo de Cambio de fin de año"), std::string::npos);
    nueva.close();
    EXPECT_TRUE(bytes(archivo) == antes);
}

// A next year whose opening period a supervisor locked keeps its opening: the change is refused
// with the lock's words, the next year's file as it was.
TEST_F(Traspaso, ALockedOpeningPeriodOfTheNextYearIsNotWritten) {
    tasaFinDeAnio("3.80");
    ASSERT_TRUE(pasar(pedido({8})).completo);
    if (!nueva.hasTable("xCtbCierres")) nueva.createTable(s.BaseEmpresa.tableDef("xCtbCierres"));
    nueva.execute("DELETE FROM xCtbCierres WHERE " + db::quoteName("Año") + " = '2025'");
    nueva.execute("INSERT INTO xCtbCierres (" + db::quoteName("Año") + ", " + db::quoteName(asientos::ColumnaBloqueo("01")) +
                  ") VALUES ('2025', 1)");
    tasaFinDeAnio("3.90");
    nueva.close();
    const auto antes = bytes(archivo);
    nueva = db::Database::open(archivo);
    const auto r = pasar(pedido({8}));
    EXPECT_FALSE(r.completo);
    EXPECT_EQ(r.error, asientos::kMesBloqueadoSupervisor);
    nueva.close();
    EXPECT_TRUE(bytes(archivo) == antes);
}

TEST_F(Traspaso, AFailureInTheBankStepLeavesTheNextYearAsItWas) {
    tasaFinDeAnio("3.80");
    banco("1049001", "10.00");
    pendiente("1049001", "03", 10, 0);
    // An amount the journal cannot hold: reading it stops the bank step.
    s.BaseEmpresa.execute("UPDATE Tr032024 SET DebeMN = 'diez' WHERE Cuenta = '1049001'");
    const auto antes = bytes(archivo);
    const auto viejo = bytes(s.BaseEmpresa.path());
    const auto r = pasar(pedido({0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_FALSE(r.completo);
    EXPECT_FALSE(r.error.empty());
    nueva.close();
    EXPECT_TRUE(bytes(archivo) == antes);
    EXPECT_TRUE(bytes(s.BaseEmpresa.path()) == viejo);
}

TEST_F(Traspaso, ARerunReplacesOnlyTheTickedGroups) {
    tasaFinDeAnio("3.80");
    ASSERT_TRUE(pasar(pedido({0, 3, 8})).completo);
    const auto lineasAntes = nueva.scalar("SELECT COUNT(*) FROM Tr012025")->toInt();
    nueva.execute("INSERT INTO Au2025 (Auxiliar, Nombre) VALUES ('99999999999', 'Nuevo en 2025')");
    nueva.execute("INSERT INTO Ba2025 (Codigo, Cuenta, Nombre) VALUES ('99', '1049999', 'Nuevo en 2025')");
    const auto r = pasar(pedido({3}));
    ASSERT_TRUE(r.completo) << r.error;
    EXPECT_EQ(nueva.scalar("SELECT COUNT(*) FROM Au2025 WHERE Auxiliar = '99999999999'")->toInt(), 1);
    EXPECT_EQ(nueva.scalar("SELECT COUNT(*) FROM Ba2025 WHERE Codigo = '99'")->toInt(), 0);
    EXPECT_EQ(nueva.scalar("SELECT COUNT(*) FROM Ba2025")->toInt(),
              s.BaseEmpresa.scalar("SELECT COUNT(*) FROM " + t(tabla::Ba))->toInt());
    EXPECT_EQ(nueva.scalar("SELECT COUNT(*) FROM Tr012025")->toInt(), lineasAntes);
}

} // namespace
} // namespace vorlan::test
