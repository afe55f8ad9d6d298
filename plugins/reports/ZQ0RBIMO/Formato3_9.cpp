// Format 3.9, the intangibles: each asset with the balance of its cost account (34) and of its
// accumulated amortisation (39) over the opening up to the processing period, and the balances
// of the accounts 34 kept for analysis.
#include "Constructores.h"
#include "ObraInventario.h"
#include "clsCadenas.h"
#include "db/value.h"

namespace vorlan::plugins::libros {

namespace {

// The period columns of a balance row from the opening to the period `hasta`, each pair debit
// then credit: "a.Apertura_Debe, a.Apertura_Haber, a.Enero_Debe ...".
std::string ColumnasHasta(const char* alias, int hasta) {
    std::string r;
    for (int i = 0; i < 2 * hasta; ++i)
        r += std::string(", ") + alias + "." + db::quoteName(common::clsCadenas::ColumnaSaldo(i));
    return r;
}

// Debit minus credit of the pairs read from column `desde` of the statement.
db::Currency Saldo(const db::Statement& q, int desde, int hasta) {
    db::Currency s;
    for (int i = 0; i < hasta; ++i) s += q.columnCurrency(desde + 2 * i) - q.columnCurrency(desde + 2 * i + 1);
    return s;
}

} // namespace

std::int64_t ConstruirIntangibles(const ContextoLibro& c, const std::string& tActivos, const std::string& tCuentas,
                                  int periodo) {
    const auto& s = c.sesion;
    const int longitud = s.tiLongCta;
    const std::string& AN = c.extranjera ? c.tablas.AE : c.tablas.AN;
    ObraInventario obra(c);
    db::Database& e = obra.empresa();
    auto tx = obra.Escritura();

    db::TableDef activos;
    activos.name = tActivos;
    activos.fields = {{"Codigo", db::FieldType::Text, 5},    {"Tipo", db::FieldType::Text, 6},
                      {"Numero", db::FieldType::Text, 20},   {"Nombre", db::FieldType::Text, 100},
                      {"Fecha_IDepresiacion", db::FieldType::Date}, {"Intangible", db::FieldType::Text, 2},
                      {"Cuenta", db::FieldType::Text, longitud}, {"La34", db::FieldType::Currency},
                      {"La39", db::FieldType::Currency}, {"Mes_Voucher", db::FieldType::Integer},
                      {"Tipo_de_Voucher", db::FieldType::Text, 3}, {"Nro_Voucher", db::FieldType::Text, 6}};
    obra.Crear(activos);
    db::TableDef cuentas;
    cuentas.name = tCuentas;
    cuentas.fields = {{"Cuenta", db::FieldType::Text, longitud}, {"Nombre", db::FieldType::Text, 100},
                      {"La34", db::FieldType::Currency}};
    obra.Crear(cuentas);

    const db::Value d34(CuentaDesde("34", longitud)), h34(CuentaHasta("34", longitud));
    const db::Value d39(CuentaDesde("39", longitud)), h39(CuentaHasta("39", longitud));

    // Each asset with each pair of a cost row (34) and an amortisation row (39) of its balances.
    auto q = e.prepare("SELECT Ac.Codigo, Ac.Tipo, Ac.Numero, Ac.Nombre, Ctb34.Fecha_IDepresiacion, Ac.Intangible, "
                       "Ctb34.Cuenta, Ac.Mes_Voucher, Ac.Tipo_de_Voucher, Ac.Nro_Voucher" + ColumnasHasta("Ctb34", periodo) + ColumnasHasta("Ctb39", periodo) +
                       " FROM " + obra.Empresa(c.tablas.Ac) + " Ac INNER JOIN " + obra.Empresa(AN) +
                       " Ctb34 ON Ac.Codigo = Ctb34.Activo AND Ac.Tipo = Ctb34.Tipo AND Ac.Numero = Ctb34.Numero"
                       " INNER JOIN " + obra.Empresa(AN) +
                       " Ctb39 ON Ac.Codigo = Ctb39.Activo AND Ac.Tipo = Ctb39.Tipo AND Ac.Numero = Ctb39.Numero"
                       " WHERE Ctb34.Cuenta >= ?1 AND Ctb34.Cuenta <= ?2 AND Ctb39.Cuenta >= ?3 AND Ctb39.Cuenta <= ?4"
                       " ORDER BY Ac.Codigo, Ac.Tipo, Ac.Numero, Ctb34.Cuenta, Ctb39.Cuenta");
    q.bindAll({d34, h34, d39, h39});
    auto alta = e.prepare("INSERT INTO " + obra.Trabajo(tActivos) +
                          " (Codigo, Tipo, Numero, Nombre, Fecha_IDepresiacion, Intangible, Cuenta, La34, La39, Mes_Voucher,"
                          " Tipo_de_Voucher, Nro_Voucher) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
    while (q.step()) {
        const std::string intangible = common::clsCadenas::LeerCampo(q, 5).toText();
        alta.reset();
        alta.bindAll({q.column(0), q.column(1), q.column(2), q.column(3), q.column(4),
                      db::Value(intangible.size() > 2 ? intangible.substr(intangible.size() - 2) : intangible),
                      q.column(6), db::Value(Saldo(q, 10, periodo)), db::Value(Saldo(q, 10 + 2 * periodo, periodo)), q.column(7),
                      q.column(8), q.column(9)});
        alta.run();
    }
    q.reset();

    // The account rows of the accounts 34 kept for analysis.
    auto qc = e.prepare("SELECT Pl.Cuenta, Pl.Nombre" + ColumnasHasta("Ctb34", periodo) + " FROM " +
                        obra.Empresa(c.B()) + " Ctb34 INNER JOIN " + obra.Empresa(c.tablas.Pl) +
                        " Pl ON Ctb34.Cuenta = Pl.Cuenta WHERE Ctb34.Cuenta >= ?1 AND Ctb34.Cuenta <= ?2"
                        " AND Pl.Analisis <> 0 AND Ctb34.Tipo = '01' ORDER BY Pl.Cuenta");
    qc.bindAll({d34, h34});
    auto altaCuenta = e.prepare("INSERT INTO " + obra.Trabajo(tCuentas) + " (Cuenta, Nombre, La34) VALUES (?1, ?2, ?3)");
    while (qc.step()) {
        altaCuenta.reset();
        altaCuenta.bindAll({qc.column(0), qc.column(1), db::Value(Saldo(qc, 2, periodo))});
        altaCuenta.run();
    }
    qc.reset();
    alta.reset();
    altaCuenta.reset();

    const std::int64_t filas = obra.Filas(tActivos);
    tx.commit();
    return filas;
}


Preparacion PrepararFormato3_9(const ContextoLibro& c) {
    const auto& s = c.sesion;
    Preparacion p;
    p.archivo = c.sunat ? "Formato3_9S.rpt" : "Formato3_9.rpt";
    p.orientacion = 0;
    // The sums take the opening up to the processing period.
    p.registros = static_cast<std::int32_t>(ConstruirIntangibles(c, c.trabajo[0], c.trabajo[1], std::stoi(s.tcMesPro)));

    ParametrosCabeceraFormato(c, p);
    p.parametros.erase(p.parametros.begin() + 1);   // this format has no MESPRO value
    p.tablas = {{"Ac", c.trabajo[0]}, {"Pl", c.trabajo[1]}};
    return p;
}

} // namespace vorlan::plugins::libros
