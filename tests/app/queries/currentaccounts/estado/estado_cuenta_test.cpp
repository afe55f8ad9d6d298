// The statement of current account on the posted year: the opening rows, which lines each
// currency option shows and with what amounts, the pending-only filter (a document posted at
// rate 0 included), the historic statement, the ranges bound as values, and a failed build that
// leaves the previous statement as it was.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "comun.h"
#include "estado/EstadoCuenta.h"

namespace vorlan::test {
namespace {

using estado::Fila;
using estado::M;
using queries::EstadoCuenta;
using queries::MonedaEstado;
using queries::RangosEstado;

class Estado : public estado::EmpresaEstado {
protected:
    RangosEstado rangos() const {
        RangosEstado r;
        r.cuentaInicial = "1212";
        r.cuentaFinal = "4212";
        r.fechaInicial = "01/03/2024";
        r.fechaFinal = "30/04/2024";
        return r;
    }
    std::vector<Fila> construir(EstadoCuenta& e, const RangosEstado& r) {
        e.GenerarEstadoCuenta(r);
        return estado::LeerEstado(s.BaseTrabajo, e.TablaEstado());
    }
    // The rows of one document (type "01", the series and number given).
    static std::vector<Fila> documento(const std::vector<Fila>& filas, const std::string& serie, const std::string& numero) {
        std::vector<Fila> r;
        for (const Fila& f : filas)
            if (db::text::trim(f.serie) == serie && db::text::trim(f.numero) == numero && f.tipo == "01") r.push_back(f);
        return r;
    }
    // The net national amount of the journal lines of an account and auxiliary, dated before
    // (antes) or up to a date.
    db::Currency neto(const std::string& cuenta, const std::string& auxiliar, const char* condicion, const db::Date& fecha) {
        db::Currency total;
        for (const char* p : {"01", "02", "03", "04", "05"}) {
            auto v = s.BaseEmpresa.scalar(std::string("SELECT IFNULL(SUM(DebeMN), 0) - IFNULL(SUM(HaberMN), 0) FROM Tr") + p +
                                              "2024 WHERE Cuenta = ?1 AND Auxiliar = ?2 AND Fecha_Documento " + condicion + " ?3",
                                          {db::Value(cuenta), db::Value(auxiliar), db::Value(fecha)});
            total += db::Currency::fromRaw(v->toInt());
        }
        return total;
    }
};

TEST_F(Estado, OpeningRowCarriesTheBalanceBeforeTheStartDatedTheDayBefore) {
    const db::Currency antes = neto("4212", contable::kProveedor, "<", *db::Date::make(2024, 3, 1));
    ASSERT_LT(antes, db::Currency{});   // the supplier's invoices of February, owed
    for (auto [vista, serie] : {std::pair{EstadoCuenta::Vista::PorAuxiliar, ""}, std::pair{EstadoCuenta::Vista::PorCuenta, "0000"}}) {
        SCOPED_TRACE(serie);
        EstadoCuenta e(s, vista);
        const auto filas = construir(e, rangos());
        std::vector<Fila> apertura;
        for (const Fila& f : filas)
            if (f.tipo == "99") apertura.push_back(f);
        ASSERT_FALSE(apertura.empty());
        const Fila* proveedor = nullptr;
        for (const Fila& f : apertura) {
            EXPECT_EQ(f.numero, "VARIOS/ANT.");
            EXPECT_EQ(f.detalle, "SALDO ANTERIOR");
            EXPECT_EQ(f.fecha, db::Date::make(2024, 2, 29));   // 2024 is a leap year
            EXPECT_EQ(f.vencimiento, f.fecha);
            EXPECT_EQ(f.serie, serie);
            EXPECT_EQ(f.clave, "");
            if (f.cuenta == "4212" && f.auxiliar == contable::kProveedor) proveedor = &f;
        }
        ASSERT_NE(proveedor, nullptr);
        // In national currency a credit balance goes to the payment column.
        EXPECT_EQ(proveedor->saldoMN, db::Currency{});
        EXPECT_EQ(proveedor->saldoME, -antes);
        EXPECT_EQ(proveedor->nombre, "Proveedora del Norte S.A.");
    }
}

TEST_F(Estado, BothCurrenciesOpeningPlusMovementsIsTheNetOfTheJournal) {
    EstadoCuenta e(s, EstadoCuenta::Vista::PorAuxiliar);
    RangosEstado r = rangos();
    r.moneda = MonedaEstado::Ambas;
    const auto filas = construir(e, r);
    std::map<std::pair<std::string, std::string>, db::Currency> suma;
    for (const Fila& f : filas) suma[{f.cuenta, f.auxiliar}] += f.saldoMN;
    ASSERT_GE(suma.size(), 3u);
    const db::Date fin = *db::Date::make(2024, 4, 30);
    for (const auto& [clave, total] : suma) {
        SCOPED_TRACE(clave.first + " " + clave.second);
        EXPECT_EQ(total, neto(clave.first, clave.second, "<=", fin));
    }
    // Signed amounts in both currencies: the collection of 50.00 (13.00 foreign).
    const auto cobro = documento(filas, "F011", "00000001");
    ASSERT_EQ(cobro.size(), 1u);
    EXPECT_EQ(cobro[0].saldoMN, M("-50.00"));
    EXPECT_EQ(cobro[0].saldoME, M("-13.00"));
    EXPECT_EQ(cobro[0].original, "N");
    EXPECT_EQ(cobro[0].detalle, "Cobro parcial");
}

// The balances before the start are the sums of the current accounts' lines dated before it, by
// account and auxiliary, in both currencies, whichever index each month table is read through:
// starts inside a month, lines posted in a later month with an earlier document date, the ranges
// of auxiliaries and documents.
TEST_F(Estado, BalancesBeforeTheStartAreTheSumsOfTheEarlierLines) {
    // In April (period 05), a collection and an invoice dated 2 March.
    const std::string insertar =
        "INSERT INTO Tr052024 (Tipo, Numero, TipoNumero, Mes, Cuenta, Auxiliar, Tipo_Documento, Serie_Documento, "
        "Numero_Documento, Fecha_Documento, Vencimiento, Moneda, Detalle, DebeMN, HaberMN, DebeME, HaberME) "
        "VALUES ('011', '000020', '011000020', '05', ?1, ?2, ?3, 'F020', '00000001', '2024-03-02', '2024-03-02', 'E', "
        "'Registro tardío', ?4, ?5, ?6, ?7)";
    const db::Value cero(db::Currency{});
    s.BaseEmpresa.execute(insertar, {db::Value("1212"), db::Value(contable::kCliente), db::Value("00"), cero,
                                     db::Value(M("77.70")), cero, db::Value(M("21.00"))});
    s.BaseEmpresa.execute(insertar, {db::Value("4212"), db::Value(contable::kProveedor), db::Value("01"), cero,
                                     db::Value(M("370.00")), cero, db::Value(M("100.00"))});
    using Clave = std::pair<std::string, std::string>;
    using Saldos = std::map<Clave, std::pair<db::Currency, db::Currency>>;
    // The sums of the lines dated before `desde`, every month table read in full, but those
    // settled in both currencies.
    auto sumas = [&](const db::Date& desde, const std::string& auxiliar, const std::string& documento) {
        Saldos r;
        for (const char* p : {"01", "02", "03", "04", "05"}) {
            auto st = s.BaseEmpresa.prepare(
                std::string("SELECT Cuenta, Auxiliar, IFNULL(SUM(DebeMN), 0) - IFNULL(SUM(HaberMN), 0), "
                            "IFNULL(SUM(DebeME), 0) - IFNULL(SUM(HaberME), 0) FROM Tr") + p +
                "2024 NOT INDEXED WHERE Fecha_Documento < ?1 AND Cuenta BETWEEN '1212' AND '4212' AND Cuenta IN "
                "(SELECT Cuenta FROM Pl2024 WHERE CtaCte = 1) AND (?2 = '' OR Auxiliar = ?2) AND (?3 = '' OR "
                "Tipo_Documento = ?3) GROUP BY Cuenta, Auxiliar");
            st.bindAll({db::Value(desde), db::Value(auxiliar), db::Value(documento)});
            while (st.step()) {
                auto& v = r[{db::text::trim(st.columnText(0)), db::text::trim(st.columnText(1))}];
                v.first += st.columnCurrency(2);
                v.second += st.columnCurrency(3);
            }
        }
        const db::Currency t = M("0.009");
        std::erase_if(r, [&](const auto& v) {
            return v.second.first >= -t && v.second.first <= t && v.second.second >= -t && v.second.second <= t;
        });
        return r;
    };
    struct Caso {
        const char* nombre;
        db::Date desde;
        std::string auxiliar, documento;
    };
    const Caso casos[] = {
        {"15 de marzo", *db::Date::make(2024, 3, 15), "", ""},
        {"3 de marzo", *db::Date::make(2024, 3, 3), "", ""},
        {"2 de marzo", *db::Date::make(2024, 3, 2), "", ""},
        {"10 de febrero", *db::Date::make(2024, 2, 10), "", ""},
        {"25 de abril", *db::Date::make(2024, 4, 25), "", ""},
        {"proveedor", *db::Date::make(2024, 3, 15), contable::kProveedor, ""},
        {"facturas", *db::Date::make(2024, 3, 15), "", "01"},
    };
    EstadoCuenta e(s, EstadoCuenta::Vista::PorAuxiliar);
    bool extranjera = false;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        RangosEstado r = rangos();
        r.fechaInicial = c.desde.display();
        r.fechaFinal = "30/04/2024";
        r.moneda = MonedaEstado::Ambas;
        if (!c.auxiliar.empty()) r.auxiliarInicial = r.auxiliarFinal = c.auxiliar;
        if (!c.documento.empty()) r.documentoInicial = r.documentoFinal = c.documento;
        e.GenerarEstadoCuenta(r);
        Saldos leidos;
        auto st = s.BaseTrabajo.prepare("SELECT Cuenta, Auxiliar, SaldoMN, SaldoME FROM " + db::quoteName(e.TablaSaldoAnterior()));
        while (st.step())
            leidos[{db::text::trim(st.columnText(0)), db::text::trim(st.columnText(1))}] = {st.columnCurrency(2),
                                                                                           st.columnCurrency(3)};
        const Saldos esperados = sumas(c.desde, c.auxiliar, c.documento);
        EXPECT_EQ(leidos, esperados);
        for (const auto& [clave, v] : esperados) extranjera = extranjera || v.second != db::Currency{};
    }
    EXPECT_TRUE(extranjera);   // some balance before the start has a foreign part
}

// Which lines each option shows, and their two amount columns.
struct CasoLinea {
    const char* nombre;
    MonedaEstado moneda;
    bool historico, pendientes;
    const char* serie;
    const char* numero;
    std::size_t filas;     // lines of the document shown
    const char* mn;        // first column of the first of them
    const char* me;
    friend void PrintTo(const CasoLinea& c, std::ostream* os) { *os << c.nombre; }
};

class Lineas : public Estado, public ::testing::WithParamInterface<CasoLinea> {};

TEST_P(Lineas, EachOptionShowsItsLinesWithItsAmounts) {
    const CasoLinea& c = GetParam();
    EstadoCuenta e(s, EstadoCuenta::Vista::PorAuxiliar);
    RangosEstado r = rangos();
    r.moneda = c.moneda;
    r.historico = c.historico;
    r.pendientes = c.pendientes;
    const auto filas = documento(construir(e, r), c.serie, c.numero);
    ASSERT_EQ(filas.size(), c.filas);
    if (c.filas == 0) return;
    EXPECT_EQ(filas[0].saldoMN, M(c.mn));
    EXPECT_EQ(filas[0].saldoME, M(c.me));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Lineas,
    ::testing::Values(
        // A credit of 50.00: the payment in national currency (second column); in foreign currency the
        // payment of 13.00 goes to the first column, the charge to the second.
        CasoLinea{"CobroNacional", MonedaEstado::Nacional, false, false, "F011", "00000001", 1, "0", "50.00"},
        CasoLinea{"CobroExtranjera", MonedaEstado::Extranjera, false, false, "F011", "00000001", 1, "13.00", "0"},
        // A line with a foreign amount only: nothing to show in national currency.
        CasoLinea{"SoloExtranjeraEnNacional", MonedaEstado::Nacional, false, false, "F010", "00000001", 0, "0", "0"},
        CasoLinea{"SoloExtranjeraEnExtranjera", MonedaEstado::Extranjera, false, false, "F010", "00000001", 1, "0", "25.00"},
        CasoLinea{"SoloExtranjeraEnAmbas", MonedaEstado::Ambas, false, false, "F010", "00000001", 1, "0", "25.00"},
        // The invoice of January paid in March: its charge falls before the start date.
        CasoLinea{"PagadaEnElRango", MonedaEstado::Nacional, false, false, "F001", "00000101", 1, "1180.00", "0"},
        CasoLinea{"PagadaHistorica", MonedaEstado::Nacional, true, false, "F001", "00000101", 2, "0", "1180.00"},
        CasoLinea{"PagadaPendientes", MonedaEstado::Nacional, false, true, "F001", "00000101", 0, "0", "0"},
        // The invoice of April still owed.
        CasoLinea{"AbiertaPendientes", MonedaEstado::Nacional, false, true, "F001", "00000150", 1, "0", "2500.00"},
        // Posted at rate 0: no foreign balance row, still open.
        CasoLinea{"TasaCeroPendiente", MonedaEstado::Nacional, false, true, "F009", "00000001", 1, "0", "300.00"},
        CasoLinea{"TasaCeroPendienteAmbas", MonedaEstado::Ambas, false, true, "F009", "00000001", 1, "-300.00", "0"}),
    [](const ::testing::TestParamInfo<CasoLinea>& i) { return std::string(i.param.nombre); });

TEST_F(Estado, HistoricHasNoOpeningRowsAndNoDateBound) {
    EstadoCuenta e(s, EstadoCuenta::Vista::PorAuxiliar);
    RangosEstado r = rangos();
    r.historico = true;
    const auto filas = construir(e, r);
    bool febrero = false;
    for (const Fila& f : filas) {
        EXPECT_NE(f.tipo, "99");
        febrero = febrero || (f.fecha && f.fecha->month() == 2);
    }
    EXPECT_TRUE(febrero);
    EXPECT_EQ(EstadoCuenta::DescripcionRangos(r), "Cuentas:1212-4212");
}

TEST_F(Estado, PendingOnlyKeepsTheOpeningRows) {
    EstadoCuenta e(s, EstadoCuenta::Vista::PorAuxiliar);
    RangosEstado r = rangos();
    r.pendientes = true;
    const auto filas = construir(e, r);
    std::size_t apertura = 0;
    for (const Fila& f : filas) apertura += f.tipo == "99";
    EXPECT_GT(apertura, 0u);
}

TEST_F(Estado, RangesAndCategoryAreBoundValues) {
    EstadoCuenta e(s, EstadoCuenta::Vista::PorAuxiliar);
    RangosEstado r = rangos();
    const auto todas = construir(e, r);
    // A quote in a code is a character of the code.
    r.cuentaFinal = "4212'";
    r.auxiliarInicial = contable::kProveedor;
    r.auxiliarFinal = std::string(contable::kProveedor) + "'";
    const auto proveedor = construir(e, r);
    ASSERT_FALSE(proveedor.empty());
    for (const Fila& f : proveedor) EXPECT_EQ(f.auxiliar, contable::kProveedor);
    EXPECT_EQ(EstadoCuenta::DescripcionRangos(r), "Cuentas:1212-4212', Fecha Desde:01/03/2024-30/04/2024, Auxiliar:" +
                                                      std::string(contable::kProveedor) + "-" + contable::kProveedor + "'");
    // The category limits the accounts.
    s.BaseEmpresa.execute("UPDATE Pl2024 SET Categoria = 'C''01' WHERE Cuenta = '1212'");
    r = rangos();
    r.categoria = "C'01";
    r.nombreCategoria = "Clientes";
    const auto clientes = construir(e, r);
    ASSERT_FALSE(clientes.empty());
    std::size_t esperadas = 0;
    for (const Fila& f : todas) esperadas += f.cuenta == "1212";
    EXPECT_EQ(clientes.size(), esperadas);
    for (const Fila& f : clientes) EXPECT_EQ(f.cuenta, "1212");
}

TEST_F(Estado, AFailedBuildLeavesThePreviousStatement) {
    EstadoCuenta e(s, EstadoCuenta::Vista::PorAuxiliar);
    const auto antes = construir(e, rangos());
    ASSERT_FALSE(antes.empty());
    s.BaseEmpresa.execute("ALTER TABLE Tr032024 RENAME TO Tr032024x");
    RangosEstado r = rangos();
    r.moneda = MonedaEstado::Ambas;
    EXPECT_THROW(e.GenerarEstadoCuenta(r), std::exception);
    const auto despues = estado::LeerEstado(s.BaseTrabajo, e.TablaEstado());
    ASSERT_EQ(despues.size(), antes.size());
    for (std::size_t i = 0; i < antes.size(); ++i) EXPECT_EQ(despues[i].saldoMN, antes[i].saldoMN);
    // The document keys of the lines are those of the document balances.
    std::set<std::string> claves;
    auto st = s.BaseEmpresa.prepare("SELECT BusquedaDoc FROM SN2024");
    while (st.step()) claves.insert(st.columnText(0));
    for (const Fila& f : antes) {
        const bool conSaldo = f.tipo != "99" && f.serie != "F010" && f.serie != "F011";
        EXPECT_TRUE(!conSaldo || claves.count(f.clave) == 1) << f.clave;
    }
}

TEST_F(Estado, TheWorkTablesGoWithTheBuilder) {
    std::vector<std::string> tablas;
    {
        EstadoCuenta e(s, EstadoCuenta::Vista::PorAuxiliar);
        RangosEstado r = rangos();
        r.pendientes = true;
        e.GenerarEstadoCuenta(r);
        tablas = {e.TablaMovAnterior(), e.TablaEstado(), e.TablaSaldoAnterior(), e.TablaPendientes()};
        for (const auto& t : tablas) EXPECT_TRUE(s.BaseTrabajo.hasTable(t)) << t;
        EstadoCuenta otro(s, EstadoCuenta::Vista::PorCuenta);
        for (const auto& t : tablas) EXPECT_NE(otro.TablaEstado(), t);
        otro.GenerarEstadoCuenta(r);   // both statements at once, each with its own tables
    }
    for (const auto& t : tablas) EXPECT_FALSE(s.BaseTrabajo.hasTable(t)) << t;
}

} // namespace
} // namespace vorlan::test
