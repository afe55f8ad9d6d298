#include "analisis_referencia.h"

#include <stdexcept>
#include <vector>

#include "NombresTablas.h"
#include "clsCadenas.h"
#include "common/SumaPeriodos.h"
#include "database/TablasEmpresa.h"
#include "db/adjunta.h"
#include "db/text.h"
#include "saldos/CorridaAnalisis.h"
#include "session/Sesion.h"

namespace vorlan::test {

using app::AnalisisCuenta;
using app::OpcionesAnalisis;
using app::SumaPeriodos;
using app::LadoSaldo;

namespace {

using db::Currency;
using db::FieldDef;
using db::FieldType;
using db::Value;

constexpr const char* kAlias = "empresa_referencia";

FieldDef campo(const char* nombre, FieldType tipo, int tam = 0) {
    FieldDef f;
    f.name = nombre;
    f.type = tipo;
    f.size = tam;
    return f;
}

std::string mes2(int p) { return common::clsCadenas::PadLeft(std::to_string(p), 2, "0"); }

std::string tablaEmpresa(const shell::Sesion& s, int indice) {
    const std::string& t = s.ArchivosEmpresa[static_cast<std::size_t>(indice)];
    if (!db::isValidName(t)) throw db::DbError(db::jet::General, "Nombre de tabla no válido: " + t);
    return std::string(kAlias) + "." + db::quoteName(t);
}

using app::analisis::Corrida;
using app::analisis::FilaCorrida;
using app::analisis::opcional;

} // namespace

std::optional<std::int64_t> PrepararReferencia(shell::Sesion& s, const std::string& saldos, const std::string& analisis,
                                               const OpcionesAnalisis& o) {
    using Col = AnalisisCuenta;
    const std::string a1 = db::text::trim(o.cuentaDesde), a2 = db::text::trim(o.cuentaHasta);
    if (a1.empty() || a2.empty()) return std::nullopt;
    if (o.mesDesde < 1 || o.mesHasta > 14 || o.mesDesde > o.mesHasta)
        throw std::invalid_argument("El periodo inicial debe ser anterior o igual al final.");
    const std::string& ano = s.AnoProceso;
    for (int p = o.mesDesde; p <= o.mesHasta; ++p) {
        const std::string tr = common::NombreTablaMes("Tr", mes2(p), ano);
        if (!s.BaseEmpresa.hasTable(tr))
            throw db::DbError(db::jet::TableNotFound, "No existe la tabla de movimientos " + tr + ".");
    }

    db::Database& w = s.BaseTrabajo;
    db::Adjunta empresa(w, s.BaseEmpresa.path(), kAlias, s.ClaveBase);
    const std::string pl = tablaEmpresa(s, shell::tabla::Pl), au = tablaEmpresa(s, shell::tabla::Au);
    const std::string sa = tablaEmpresa(s, o.extranjera ? shell::tabla::Ex : shell::tabla::Sa);
    const std::string sal = db::quoteName(saldos), ana = db::quoteName(analisis);
    auto tx = w.transaction();
    for (const auto& t : {saldos, analisis})
        if (w.hasTable(t)) w.dropTable(t);

    // The balance rows of the range: an account ("01") or one auxiliary of it ("02").
    db::TableDef ds;
    ds.name = saldos;
    ds.fields = {campo("Cuenta", FieldType::Text, 20), campo("Auxiliar", FieldType::Text, 11),
                 campo("PlNom", FieldType::Text, 100), campo("AuNom", FieldType::Text, 80),
                 campo("Analisis", FieldType::Long), campo("Anterior", FieldType::Currency),
                 campo("Debe", FieldType::Currency), campo("Haber", FieldType::Currency),
                 campo("Rango", FieldType::Long)};
    ds.indexes = {db::IndexDef{"Cuenta", {{"Cuenta"}, {"Auxiliar"}}, false, false}};
    w.createTable(ds);
    const SumaPeriodos suma("Sa");
    w.execute("INSERT INTO " + sal + " (Cuenta, Auxiliar, PlNom, AuNom, Analisis, Anterior, Debe, Haber) "
              "SELECT Sa.Cuenta, Sa.Auxiliar, Pl.Nombre, Au.Nombre, IFNULL(Pl.Analisis, 0), " +
                  suma.Saldo(1, o.mesDesde - 1) + ", " + suma.Suma(o.mesDesde, o.mesHasta, LadoSaldo::Debe) + ", " +
                  suma.Suma(o.mesDesde, o.mesHasta, LadoSaldo::Haber) + " FROM " + sa + " Sa LEFT JOIN " + pl +
                  " Pl ON Sa.Cuenta = Pl.Cuenta LEFT JOIN " + au + " Au ON Sa.Auxiliar = Au.Auxiliar "
                  "WHERE Sa.Cuenta BETWEEN ?1 AND ?2 AND Sa.Tipo IN ('01', '02')",
              {Value(a1), Value(a2)});
    // The place of each balance row in display order (rows of equal codes and names share it):
    // the lines are sorted by their balance row's place instead of by four texts.
    w.execute("UPDATE " + sal + " SET Rango = r.Rango FROM (SELECT rowid AS Fila, DENSE_RANK() OVER (ORDER BY Cuenta, "
              "PlNom, Auxiliar, AuNom) AS Rango FROM " + sal + ") r WHERE " + sal + ".rowid = r.Fila");

    db::TableDef da;
    da.name = analisis;
    da.fields = {campo("Cuenta", FieldType::Text, 20),         campo("PlNom", FieldType::Text, 100),
                 campo("Auxiliar", FieldType::Text, 11),       campo("AuNom", FieldType::Text, 80),
                 campo("Fecha_Documento", FieldType::Date),    campo("Tipo_Documento", FieldType::Text, 2),
                 campo("Serie_Documento", FieldType::Text, 20), campo("Numero_Documento", FieldType::Text, 20),
                 campo("Tipo_de_Cambio", FieldType::Double),   campo("Moneda", FieldType::Text, 1),
                 campo("Saldo_Inicial", FieldType::Currency),  campo("Debe", FieldType::Currency),
                 campo("Haber", FieldType::Currency),          campo("SaldoAuxiliar", FieldType::Currency),
                 campo("SaldoCuenta", FieldType::Currency),    campo("Detalle", FieldType::Text, 40),
                 campo("Tipo", FieldType::Text, 3),            campo("Numero", FieldType::Text, 6),
                 campo("Mes", FieldType::Text, 2),             campo("Analisis", FieldType::Long),
                 campo("EsTotal", FieldType::Long),            campo("NroFila", FieldType::Long)};
    w.createTable(da);

    // The total rows are dated at the end of the month before the first period (January for the
    // opening; December for the closing) when the account carries lines, otherwise the day before
    // that month.
    const int mesTotales = o.mesDesde == 1 ? 1 : std::min(o.mesDesde - 1, 12);
    const auto primero = db::Date::make(std::stoi(ano), mesTotales, 1);
    if (!primero) throw std::invalid_argument("Año de proceso no válido: " + ano);
    const db::Date fin = primero->addMonths(1).addDays(-1), antes = primero->addDays(-1);

    // The current accounts of the chart, for the lines' look-up.
    db::TableDef dc;
    dc.name = "ctacte_referencia";
    dc.fields = {campo("Cuenta", FieldType::Text, 20)};
    dc.indexes = {db::IndexDef{"Cuenta", {{"Cuenta"}}, false, false}};
    if (w.hasTable(dc.name, "temp")) w.dropTable(dc.name, "temp");
    w.createTable(dc, "temp");
    w.execute("INSERT INTO temp.ctacte_referencia (Cuenta) SELECT Cuenta FROM " + pl + " WHERE CtaCte = 1");

    // Lines: each period's lines of an account of the range, and once more under their cost
    // centre when that lies in the range; the auxiliary only on a current account. They meet the
    // balance row of their account and auxiliary.
    const std::string debe = o.extranjera ? "DebeME" : "DebeMN", haber = o.extranjera ? "HaberME" : "HaberMN";
    std::string lineas;
    for (int p = o.mesDesde; p <= o.mesHasta; ++p) {
        const std::string tr = std::string(kAlias) + "." + db::quoteName(common::NombreTablaMes("Tr", mes2(p), ano));
        for (const char* codigo : {"Cuenta", "Centro_de_Costo"}) {
            const std::string cod = std::string("t.") + codigo;
            // Each line finds its balance row by one look-up: the line drives, the current
            // accounts and the balance rows are searched by index.
            lineas += " UNION ALL SELECT s.Cuenta, s.PlNom, s.Auxiliar, s.AuNom, t.Fecha_Documento, t.Tipo_Documento, "
                      "t.Serie_Documento, t.Numero_Documento, t.Tipo_de_Cambio, t.Moneda, NULL, t." + debe + ", t." +
                      haber + ", NULL, NULL, t.Detalle, t.Tipo, t.Numero, t.Mes, s.Analisis, 0, NULL, s.Rango FROM " + tr +
                      " t LEFT JOIN temp.ctacte_referencia c ON c.Cuenta = " + cod + " CROSS JOIN " + sal +
                      " s WHERE s.Cuenta = " + cod + " AND s.Auxiliar = CASE WHEN c.Cuenta IS NULL THEN '' ELSE "
                      "t.Auxiliar END AND s.Analisis <> 0 AND " + cod + " BETWEEN ?1 AND ?2";
        }
    }
    const std::string orden = o.ordenFecha ? "Mes, Fecha_Documento" : "Fecha_Documento, Mes";
    std::string columnas;
    for (std::size_t i = 0; i < Col::kColumnas.size(); ++i) columnas += (i ? ", " : "") + std::string(Col::kColumnas[i]);
    // The rows go in display order, so their row numbers are the display order; the running
    // balances and the row numbers are filled in afterwards.
    w.execute("INSERT INTO " + ana + " (" + columnas + ") SELECT " + columnas + " FROM (SELECT Cuenta, "
                        "PlNom, Auxiliar, AuNom, CASE WHEN Analisis <> 0 THEN ?3 ELSE ?4 END AS Fecha_Documento, '' AS "
                        "Tipo_Documento, '' AS Serie_Documento, '' AS Numero_Documento, NULL AS Tipo_de_Cambio, '' AS "
                        "Moneda, Anterior AS Saldo_Inicial, Debe, Haber, NULL AS SaldoAuxiliar, NULL AS SaldoCuenta, "
                        "'Total' AS Detalle, '' AS Tipo, '' AS Numero, '' AS Mes, Analisis, 1 AS EsTotal, NULL AS NroFila, Rango FROM " + sal +
                        " WHERE NOT (Anterior = 0 AND Debe = 0 AND Haber = 0)" + lineas +
                        ") ORDER BY Rango, EsTotal DESC, " + orden +
                        ", Tipo_Documento, Serie_Documento, Numero_Documento",
              {Value(a1), Value(a2), Value(fin), Value(antes)});

    // The balances, one pass over the rows in display order; the results meet their rows in a
    // table of the row number and the two balances, written into the analysis table at once.
    db::TableDef dt;
    dt.name = "corrida_referencia";
    dt.fields = {campo("Fila", FieldType::Long), campo("Numero", FieldType::Long), campo("SaldoAuxiliar", FieldType::Currency),
                  campo("SaldoCuenta", FieldType::Currency)};
    if (w.hasTable(dt.name, "temp")) w.dropTable(dt.name, "temp");
    w.createTable(dt, "temp");
    auto st = w.prepare("SELECT rowid, Cuenta, Auxiliar, Saldo_Inicial, Debe, Haber, Analisis, EsTotal FROM " + ana +
                        " ORDER BY rowid");
    auto ins = w.prepare("INSERT INTO temp.corrida_referencia (Fila, Numero, SaldoAuxiliar, SaldoCuenta) VALUES (?1, ?2, ?3, ?4)");
    Corrida corrida;
    FilaCorrida f;
    std::int64_t n = 0;
    while (st.step()) {
        f.cuenta = db::text::trim(st.columnText(1));
        f.auxiliar = db::text::trim(st.columnText(2));
        f.saldoInicial = st.columnCurrency(3);
        f.movimiento = st.columnCurrency(4) - st.columnCurrency(5);
        f.analisis = st.columnInt(6) != 0;
        f.total = st.columnInt(7) == 1;
        f.saldoAuxiliar.reset();
        f.saldoCuenta.reset();
        corrida.fila(f);
        ins.bind(1, Value(static_cast<long long>(st.columnInt(0))));
        ins.bind(2, Value(static_cast<long long>(++n)));
        ins.bind(3, opcional(f.saldoAuxiliar));
        ins.bind(4, opcional(f.saldoCuenta));
        ins.step();
        ins.reset();
    }
    st.reset();
    w.execute("UPDATE " + ana + " SET NroFila = c.Numero, SaldoAuxiliar = c.SaldoAuxiliar, SaldoCuenta = c.SaldoCuenta "
              "FROM temp.corrida_referencia c WHERE " + ana + ".rowid = c.Fila");
    w.dropTable(dt.name, "temp");
    w.dropTable(dc.name, "temp");
    tx.commit();
    return n;
}

} // namespace vorlan::test
