// The account analysis on the posted company: the rows it selects, their order and the running
// balances, against the journal and the balance reader.
#include "empresa_contable.h"

#include "comun.h"

#include "ZQ0ARCDB/Archivodb.h"
#include "analisis_diario.h"
#include "clsCalculoSaldos.h"
#include "db/text.h"
#include "recovery/Recuperacion.h"
#include "saldos/AnalisisCuenta.h"


namespace vorlan::test {
namespace {

using app::AnalisisCuenta;
using app::OpcionesAnalisis;
using db::Currency;
using Fila = std::vector<db::Value>;
using C = AnalisisCuenta;

std::string tr(const db::Value& v) { return db::text::trim(v.toText()); }
Currency monto(const db::Value& v) { return v.isNull() ? Currency() : v.toCurrency(); }
Currency pesos(const char* t) { return Currency::parse(t).value(); }

class Analisis : public EmpresaContable {
protected:
    std::vector<Fila> filas(AnalisisCuenta& a) {
        std::vector<Fila> r;
        auto st = s.BaseTrabajo.prepare("SELECT * FROM " + db::quoteName(a.TablaAnalisis()) + " ORDER BY rowid");
        while (st.step()) {
            Fila f;
            for (int c = 0; c < st.columnCount(); ++c) f.push_back(st.column(c));
            r.push_back(std::move(f));
        }
        return r;
    }
    std::vector<Fila> preparar(AnalisisCuenta& a, OpcionesAnalisis o) {
        const auto n = a.Preparar(o);
        EXPECT_TRUE(n.has_value());
        auto r = filas(a);
        EXPECT_EQ(static_cast<std::int64_t>(r.size()), n.value_or(-1));
        return r;
    }
    // The movement of the journal lines of an account (or charged to it as cost centre) over the
    // periods, debit minus credit in the currency asked.
    Currency movimiento(const std::string& cuenta, int desde, int hasta, bool me) {
        Currency t;
        const std::string d = me ? "DebeME" : "DebeMN", h = me ? "HaberME" : "HaberMN";
        for (int p = desde; p <= hasta; ++p)
            for (const char* campo : {"Cuenta", "Centro_de_Costo"}) {
                auto v = s.BaseEmpresa.scalar("SELECT SUM(" + d + ") - SUM(" + h + ") FROM Tr" + (p < 10 ? "0" : "") +
                                                  std::to_string(p) + "2024 WHERE " + campo + " = ?1",
                                              {db::Value(cuenta)});
                t += Currency::fromRaw(v->isNull() ? 0 : v->toInt());   // a sum of ten-thousandths
            }
        return t;
    }
};

// The range is a text range: "10" to "10" is the account 10 alone; "10" to "109" takes its
// sub-accounts (1041 sorts before 109) and nothing of class 12.
TEST_F(Analisis, RangoDeTexto) {
    AnalisisCuenta a(s);
    auto solo = preparar(a, {"10", "10", 2, 5});
    ASSERT_EQ(solo.size(), 1u);
    EXPECT_EQ(tr(solo[0][C::cCuenta]), "10");
    EXPECT_EQ(tr(solo[0][C::cDetalle]), "Total");
    std::set<std::string> cuentas;
    for (const auto& f : preparar(a, {"10", "109", 2, 5})) cuentas.insert(tr(f[C::cCuenta]));
    EXPECT_EQ(cuentas, (std::set<std::string>{"10", "101", "102", "104", "1041", "1042"}));
}

// The opening as first period: nothing before it, and the total rows dated 31 January (accounts
// with lines) or 31 December of the year before (the others).
TEST_F(Analisis, DesdeLaApertura) {
    AnalisisCuenta a(s);
    auto r = preparar(a, {"0", "9", 1, 1});
    ASSERT_FALSE(r.empty());
    int totales = 0;
    for (const auto& f : r) {
        if (f[C::cEsTotal].toInt() != 1) continue;
        ++totales;
        EXPECT_EQ(monto(f[C::cSaldoInicial]), Currency()) << tr(f[C::cCuenta]);
        EXPECT_EQ(f[C::cFecha].toDate().iso(), f[C::cAnalisis].toInt() ? "2024-01-31" : "2023-12-31") << tr(f[C::cCuenta]);
    }
    EXPECT_GT(totales, 5);
}

// For every posting account of the chart, in both currencies: its total row starts from the
// balance before the first period, and its last row's running balance is that balance plus the
// journal's movement of the periods.
TEST_F(Analisis, SaldoActualIgualAlDiario) {
    const common::clsSaldosCuenta lector(s.BaseEmpresa, s.NivelesCuenta.LongitudCuenta);
    for (bool me : {false, true}) {
        SCOPED_TRACE(me ? "ME" : "MN");
        AnalisisCuenta a(s);
        auto r = preparar(a, {"0", "9", 3, 5, me});
        std::map<std::string, std::pair<Currency, Currency>> cuentas;   // opening, last running balance
        for (const auto& f : r) {
            if (!f[C::cAnalisis].toInt()) continue;
            const std::string c = tr(f[C::cCuenta]);
            if (f[C::cEsTotal].toInt() && tr(f[C::cAuxiliar]).empty()) {
                cuentas[c] = {monto(f[C::cSaldoInicial]), monto(f[C::cSaldoCuenta]) };
                EXPECT_EQ(monto(f[C::cSaldoInicial]), lector.SaldoCuenta(c, "", "", me ? "Ex2024" : "Sa2024", 1, 2)) << c;
            } else if (!f[C::cEsTotal].toInt()) {
                cuentas[c].second = monto(f[C::cSaldoCuenta]);
            }
        }
        ASSERT_GE(cuentas.size(), 10u);
        for (const auto& [c, v] : cuentas)
            EXPECT_EQ(v.second, v.first + movimiento(c, 3, 5, me)) << c;
    }
}

// A current account: its own total row, then each auxiliary's total row and lines; the
// auxiliary's balance restarts at each auxiliary, the account's runs on across them.
TEST_F(Analisis, CuentaCorriente) {
    AnalisisCuenta a(s);
    for (bool fecha : {true, false}) {
        auto r = preparar(a, {"4212", "4212", 2, 5, false, fecha});
        ASSERT_GE(r.size(), 5u);
        EXPECT_TRUE(r[0][C::cEsTotal].toInt() == 1 && tr(r[0][C::cAuxiliar]).empty());
        const Currency cierre = monto(r[0][C::cSaldoInicial]) + monto(r[0][C::cDebe]) - monto(r[0][C::cHaber]);
        EXPECT_EQ(monto(r[0][C::cSaldoCuenta]), cierre);
        Currency cuenta = monto(r[0][C::cSaldoInicial]), auxiliar;
        std::string actual;
        std::set<std::string> vistos;
        for (std::size_t i = 1; i < r.size(); ++i) {
            const auto& f = r[i];
            const std::string aux = tr(f[C::cAuxiliar]);
            if (f[C::cEsTotal].toInt()) {
                // Each auxiliary's total row comes first, whatever the order of its lines' dates.
                EXPECT_TRUE(vistos.insert(aux).second) << aux;
                actual = aux;
                auxiliar = monto(f[C::cSaldoInicial]);
                EXPECT_EQ(monto(f[C::cSaldoAuxiliar]), auxiliar + monto(f[C::cDebe]) - monto(f[C::cHaber]));
                continue;
            }
            EXPECT_EQ(aux, actual);
            cuenta += monto(f[C::cDebe]) - monto(f[C::cHaber]);
            auxiliar += monto(f[C::cDebe]) - monto(f[C::cHaber]);
            EXPECT_EQ(monto(f[C::cSaldoCuenta]), cuenta) << i;
            EXPECT_EQ(monto(f[C::cSaldoAuxiliar]), auxiliar) << i;
        }
        EXPECT_EQ(vistos, (std::set<std::string>{contable::kProveedor, contable::kAuxiliarRaro}));
        EXPECT_EQ(cuenta, cierre);
    }
}

// The display order over the whole chart: the row numbers follow the rows; each account's rows
// and, within it, each auxiliary's rows are together, accounts in code order, the total row first;
// the lines by period then date, or by date then period.
TEST_F(Analisis, OrdenDeLasFilas) {
    AnalisisCuenta a(s);
    for (bool fecha : {true, false}) {
        SCOPED_TRACE(fecha);
        const auto r = preparar(a, {"0", "99999999999", 2, 3, false, fecha});
        ASSERT_GT(r.size(), 10u);
        std::set<std::string> cerradas, grupos;
        std::string cuenta, grupo;
        std::pair<long, long> anterior;   // the previous line's sort key in its group
        for (std::size_t i = 0; i < r.size(); ++i) {
            const auto& f = r[i];
            EXPECT_EQ(f[C::cNroFila].toInt(), static_cast<std::int64_t>(i + 1));
            const std::string c = tr(f[C::cCuenta]), g = c + "|" + tr(f[C::cAuxiliar]);
            if (c != cuenta) {
                EXPECT_TRUE(cuenta.empty() || db::text::compareJet(cuenta, c) < 0) << cuenta << " " << c;
                EXPECT_TRUE(cerradas.insert(c).second) << c;
                cuenta = c;
            }
            const bool total = f[C::cEsTotal].toInt() == 1;
            if (g != grupo) {
                EXPECT_TRUE(grupos.insert(g).second) << g;
                grupo = g;
                anterior = {-1, -1};
            } else {
                EXPECT_FALSE(total) << i;   // a group's total row opens it
            }
            if (total) continue;
            const long dia = f[C::cFecha].toDate().serial(), mes = std::stol(tr(f[C::cMes]));
            const std::pair<long, long> clave = fecha ? std::pair{mes, dia} : std::pair{dia, mes};
            EXPECT_GE(clave, anterior) << "fila " << i << " en " << g;
            anterior = clave;
        }
    }
}

// A cost centre that is an account of the chart: the lines charged to it appear under it.
TEST_F(Analisis, CentroDeCosto) {
    s.BaseEmpresa.execute("INSERT INTO Pl2024 (Cuenta, Nombre, Analisis) VALUES ('0101', 'CENTRO NORTE', 1)");
    AnalisisCuenta a(s);
    auto r = preparar(a, {"0101", "0101", 1, 5});
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(monto(r[0][C::cDebe]), pesos("250"));
    EXPECT_EQ(tr(r[1][C::cCuenta]), "0101");
    EXPECT_EQ(tr(r[1][C::cTipo]) + tr(r[1][C::cNumero]), "600000003");
    EXPECT_EQ(tr(r[1][C::cMes]), "02");
    EXPECT_EQ(monto(r[1][C::cSaldoCuenta]), pesos("250"));
}

// Every figure of the analysis worked out again from the journal's lines, in both currencies
// and orders, over the whole chart and parts of it, also on lines that test the look-up and the
// order: codes with trailing blanks, equal lines, a current account's auxiliary on a plain
// account, a line charged to its own account as cost centre, a series in small letters, blank
// dates and documents. The copies are written straight into the journal and the balances
// recovered from it.
TEST_F(Analisis, CadaCifraSaleDelDiario) {
    const std::string tr = "Tr032024";
    std::string campos;
    for (const auto& f : s.BaseEmpresa.tableDef(tr).fields)
        if (!f.counter) campos += (campos.empty() ? "" : ", ") + db::quoteName(f.name);
    const auto origen = s.BaseEmpresa.scalar("SELECT MIN(Registro) FROM " + tr + " WHERE Cuenta = '4212'");
    ASSERT_TRUE(origen && !origen->isNull());
    // Copies of one line of the current account, each with some columns changed.
    const std::vector<std::string> cambios = {
        "Cuenta = '4212  '",
        "Auxiliar = Auxiliar || ' '",
        "Detalle = 'igual 1'",
        "Detalle = 'igual 2'",
        "Serie_Documento = 'f001'",
        "Serie_Documento = NULL, Fecha_Documento = NULL",
        // Equal lines of a plain account go by their auxiliary (not shown), then by entry.
        "Cuenta = '40111', Auxiliar = '" + std::string(contable::kAuxiliarRaro) + "', Detalle = 'raro'",
        "Cuenta = '40111', Auxiliar = '" + std::string(contable::kProveedor) + "', Detalle = 'proveedor'",
        "Cuenta = '63111', Centro_de_Costo = '63111', Auxiliar = ''",
        "Cuenta = '63111', Centro_de_Costo = '0101', Auxiliar = ''",
    };
    for (const auto& c : cambios) {
        const auto antes = s.BaseEmpresa.scalar("SELECT MAX(Registro) FROM " + tr)->toInt();
        s.BaseEmpresa.execute("INSERT INTO " + tr + " (" + campos + ") SELECT " + campos + " FROM " + tr + " WHERE Registro = ?1",
                              {db::Value(origen->toInt())});
        s.BaseEmpresa.execute("UPDATE " + tr + " SET " + c + " WHERE Registro > ?1", {db::Value(static_cast<long long>(antes))});
    }
    recovery::Avance callado;
    const auto recuperada = recovery::RecuperacionSaldos(s, callado).Ejecutar({true, false});
    ASSERT_TRUE(recuperada.completo) << recuperada.error;
    AnalisisCuenta a(s);
    const OpcionesAnalisis casos[] = {{"0", "99999999999", 1, 5},
                                      {"0", "99999999999", 2, 4, true, false},
                                      {"4", "70", 3, 5, false, true},
                                      {"1041", "4212", 3, 3, true, true},
                                      {"4212", "4212", 4, 5, false, false}};
    for (const auto& o : casos) {
        SCOPED_TRACE(o.cuentaDesde + "-" + o.cuentaHasta + " " + std::to_string(o.mesDesde) + "-" + std::to_string(o.mesHasta) +
                     (o.extranjera ? " ME" : " MN") + (o.ordenFecha ? " fecha" : " documento"));
        ASSERT_TRUE(a.Preparar(o).has_value());
        EXPECT_EQ(DiferenciasConElDiario(s, a.TablaAnalisis(), o), std::vector<std::string>{});
    }
}

// The check itself sees a line left out, a line shown twice and a running balance gone wrong.
TEST_F(Analisis, ElCotejoConElDiarioVeCadaFalta) {
    AnalisisCuenta a(s);
    const OpcionesAnalisis o{"4212", "4212", 2, 5};
    ASSERT_TRUE(a.Preparar(o).has_value());
    ASSERT_EQ(DiferenciasConElDiario(s, a.TablaAnalisis(), o), std::vector<std::string>{});
    const std::string t = db::quoteName(a.TablaAnalisis());
    const auto primera = s.BaseTrabajo.scalar("SELECT MIN(rowid) FROM " + t + " WHERE EsTotal = 0")->toInt();
    const std::vector<std::string> averias = {
        "DELETE FROM " + t + " WHERE rowid = ?1",
        "INSERT INTO " + t + " SELECT * FROM " + t + " WHERE rowid = ?1",
        "UPDATE " + t + " SET SaldoCuenta = SaldoCuenta + 100 WHERE rowid = ?1",
        "UPDATE " + t + " SET Saldo_Inicial = 1 WHERE EsTotal = 1 AND rowid < ?1",
    };
    for (const auto& averia : averias) {
        SCOPED_TRACE(averia);
        auto tx = s.BaseTrabajo.transaction();
        s.BaseTrabajo.execute(averia, {db::Value(static_cast<long long>(primera))});
        EXPECT_FALSE(DiferenciasConElDiario(s, a.TablaAnalisis(), o).empty());
    }   // rolled back
}

// Figures worked by hand on an account of its own: 1671 (loans to staff), in both currencies,
// lines in periods 03, 04 and 05 at rates of our own, the analysis of 04 to 05.
TEST_F(Analisis, CifrasHechasAMano) {
    s.BaseEmpresa.execute("UPDATE Pl2024 SET Analisis = 1, CtaCte = 0 WHERE Cuenta = '1671'");
    ASSERT_EQ(s.BaseEmpresa.scalar("SELECT COUNT(*) FROM Pl2024 WHERE Cuenta = '1671' AND Analisis = 1")->toInt(), 1);
    const std::string cambios = db::quoteName(s.ArchivosEmpresa[shell::tabla::Ca]);
    for (const auto& [fecha, venta] : {std::pair{"2024-02-10", 3.75}, {"2024-03-05", 3.80}, {"2024-04-20", 3.85}}) {
        const db::Value dia(*db::Date::parse(fecha));
        s.BaseEmpresa.execute("DELETE FROM " + cambios + " WHERE Fecha = ?1", {dia});
        s.BaseEmpresa.execute("INSERT INTO " + cambios + " (Fecha, Compra, Venta) VALUES (?1, ?2, ?2)", {dia, db::Value(venta)});
    }
    // 03, 10 February: D 1,000.00 national (266.67 dollars at 3.75); 04, 5 March: D 200.00 dollars
    // (760.00 national at 3.80); 05, 20 April: H 300.00 national (77.92 dollars at 3.85).
    contable::Asentador as(s);
    as.periodo("03");
    as.dia(10);
    ASSERT_TRUE(as.voucher("006", "000901", {as.linea("1671", "1000.00", "0"), as.linea("1041", "0", "1000.00")}));
    as.periodo("04");
    as.dia(5);
    ASSERT_TRUE(as.voucher("006", "000902", {as.linea("1671", "200.00", "0", "E"), as.linea("1042", "0", "200.00", "E")}));
    as.periodo("05");
    as.dia(20);
    ASSERT_TRUE(as.voucher("006", "000903", {as.linea("1671", "0", "300.00"), as.linea("1041", "300.00", "0")}));
    s.MesProceso = "05";
    shell::InitTableNames(s);

    struct Esperada {
        const char* detalle;
        const char* inicial;
        const char* debe;
        const char* haber;
        const char* saldo;
    };
    struct Caso {
        bool me;
        std::vector<Esperada> filas;
    };
    const Caso casos[] = {
        {false, {{"Total", "1000.00", "760.00", "300.00", "1460.00"},
                 {"", nullptr, "760.00", "0.00", "1760.00"},
                 {"", nullptr, "0.00", "300.00", "1460.00"}}},
        {true, {{"Total", "266.67", "200.00", "77.92", "388.75"},
                {"", nullptr, "200.00", "0.00", "466.67"},
                {"", nullptr, "0.00", "77.92", "388.75"}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.me ? "ME" : "MN");
        AnalisisCuenta a(s);
        const OpcionesAnalisis o{"1671", "1671", 4, 5, c.me};
        const auto r = preparar(a, o);
        ASSERT_EQ(r.size(), c.filas.size());
        for (std::size_t i = 0; i < r.size(); ++i) {
            SCOPED_TRACE(i);
            const auto& e = c.filas[i];
            EXPECT_EQ(tr(r[i][C::cDetalle]) == "Total", std::string(e.detalle) == "Total");
            if (e.inicial) {
                EXPECT_EQ(monto(r[i][C::cSaldoInicial]), pesos(e.inicial));
            }
            EXPECT_EQ(monto(r[i][C::cDebe]), pesos(e.debe));
            EXPECT_EQ(monto(r[i][C::cHaber]), pesos(e.haber));
            EXPECT_EQ(monto(r[i][C::cSaldoCuenta]), pesos(e.saldo));
        }
        EXPECT_EQ(tr(r[1][C::cMes]), "04");
        EXPECT_EQ(tr(r[2][C::cMes]), "05");
        EXPECT_EQ(DiferenciasConElDiario(s, a.TablaAnalisis(), o), std::vector<std::string>{});
    }
}

// A blank account prepares nothing; a failing preparation leaves the previous result.
TEST_F(Analisis, FallosDejanElResultadoAnterior) {
    AnalisisCuenta a(s);
    EXPECT_FALSE(a.Preparar({"", "9", 1, 5}).has_value());
    const auto antes = preparar(a, {"10", "109", 2, 5});
    EXPECT_THROW(a.Preparar({"10", "109", 5, 2}), std::invalid_argument);
    EXPECT_EQ(filas(a), antes);
    s.BaseEmpresa.execute("ALTER TABLE Ex2024 RENAME TO Ex2024x");
    EXPECT_THROW(a.Preparar({"10", "109", 2, 5, true}), db::DbError);
    EXPECT_EQ(filas(a), antes);
    s.BaseEmpresa.execute("DROP TABLE Tr042024");
    EXPECT_THROW(a.Preparar({"10", "109", 2, 5}), db::DbError);
    EXPECT_EQ(filas(a), antes);
}

// The work tables go with the analysis.
TEST_F(Analisis, TablasDeTrabajoSeBorran) {
    std::string t1, t2;
    {
        AnalisisCuenta a(s);
        preparar(a, {"10", "10", 2, 5});
        t1 = a.TablaAnalisis();
        t2 = a.TablaSaldos();
        EXPECT_TRUE(s.BaseTrabajo.hasTable(t1));
    }
    EXPECT_FALSE(s.BaseTrabajo.hasTable(t1));
    EXPECT_FALSE(s.BaseTrabajo.hasTable(t2));
}

} // namespace
} // namespace vorlan::test
