#include "AnalisisCuenta.h"

#include <stdexcept>
#include <vector>

#include "NombresTablas.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "clsCadenas.h"
#include "common/SumaPeriodos.h"
#include "database/TablasEmpresa.h"
#include "db/adjunta.h"
#include "db/text.h"
#include "session/Sesion.h"

namespace vorlan::app {

namespace {

using db::Currency;
using db::FieldDef;
using db::FieldType;
using db::Value;

constexpr const char* kAlias = "empresa_analisis";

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

Currency importe(const Value& v) { return v.isNull() || v.isEmpty() ? Currency() : v.toCurrency(); }

// The running balances of the rows in display order, one row at a time: an account's first row
// opens it (a total row there carries the account's closing balance); the following rows of a
// posting-level account run the account's balance from its opening balance and the balance of
// each auxiliary from the opening balance of the auxiliary's first row.
class Corrida {
public:
    void fila(std::vector<Value>& f) {
        using C = AnalisisCuenta;
        const bool total = f[C::cEsTotal].toInt() == 1;
        const std::string cuenta = db::text::trim(f[C::cCuenta].toText());
        const Currency si = importe(f[C::cSaldoInicial]);
        const Currency mov = importe(f[C::cDebe]) - importe(f[C::cHaber]);
        if (!enCuenta_ || cuenta != cuenta_) {
            cuenta_ = cuenta;
            if (total) f[C::cSaldoCuenta] = Value(si + mov);
            enCuenta_ = f[C::cAnalisis].toInt() != 0;
            saldoCuenta_ = si;
            auxiliar_.reset();
            return;
        }
        const std::string aux = db::text::trim(f[C::cAuxiliar].toText());
        if (!auxiliar_ || aux != *auxiliar_) {
            auxiliar_ = aux;
            saldoAuxiliar_ = si;
        }
        if (total && !aux.empty()) {
            f[C::cSaldoAuxiliar] = Value(si + mov);
            return;
        }
        saldoCuenta_ += mov;
        f[C::cSaldoCuenta] = Value(saldoCuenta_);
        if (!(total && aux.empty())) saldoAuxiliar_ += mov;
        f[C::cSaldoAuxiliar] = Value(saldoAuxiliar_);
    }

private:
    bool enCuenta_ = false;
    std::string cuenta_;
    std::optional<std::string> auxiliar_;
    Currency saldoCuenta_, saldoAuxiliar_;
};

} // namespace

const std::array<const char*, 22> AnalisisCuenta::kColumnas{
    "Cuenta", "PlNom",   "Auxiliar", "AuNom",         "Fecha_Documento", "Tipo_Documento", "Serie_Documento",
    "Numero_Documento", "Tipo_de_Cambio", "Moneda", "Saldo_Inicial", "Debe", "Haber", "SaldoAuxiliar",
    "SaldoCuenta", "Detalle", "Tipo", "Numero", "Mes", "Analisis", "EsTotal", "NroFila"};

AnalisisCuenta::AnalisisCuenta(shell::Sesion& s) : s_(s) {
    if (!s_.GestorBases) throw std::logic_error("Sin gestor de bases de datos");
    saldos_ = s_.GestorBases->FileTemp(s_.BaseTrabajo);
    analisis_ = s_.GestorBases->FileTemp(s_.BaseTrabajo);
}

AnalisisCuenta::~AnalisisCuenta() {
    for (const auto& t : {saldos_, analisis_}) {
        try {
            if (s_.BaseTrabajo.isOpen() && s_.BaseTrabajo.hasTable(t)) s_.BaseTrabajo.dropTable(t);
        } catch (...) {
            // A work table left behind has a name no other window is given.
        }
    }
}

std::optional<std::int64_t> AnalisisCuenta::Preparar(const OpcionesAnalisis& o,
                                                     const std::function<void(std::int64_t)>& avance) {
    const std::string a1 = db::text::trim(o.cuentaDesde), a2 = db::text::trim(o.cuentaHasta);
    if (a1.empty() || a2.empty()) return std::nullopt;
    if (o.mesDesde < 1 || o.mesHasta > 14 || o.mesDesde > o.mesHasta)
        throw std::invalid_argument("El periodo inicial debe ser anterior o igual al final.");
    const std::string& ano = s_.AnoProceso;
    for (int p = o.mesDesde; p <= o.mesHasta; ++p) {
        const std::string tr = common::NombreTablaMes("Tr", mes2(p), ano);
        if (!s_.BaseEmpresa.hasTable(tr))
            throw db::DbError(db::jet::TableNotFound, "No existe la tabla de movimientos " + tr + ".");
    }

    db::Database& w = s_.BaseTrabajo;
    db::Adjunta empresa(w, s_.BaseEmpresa.path(), kAlias, s_.ClaveBase);
    const std::string pl = tablaEmpresa(s_, shell::tabla::Pl), au = tablaEmpresa(s_, shell::tabla::Au);
    const std::string sa = tablaEmpresa(s_, o.extranjera ? shell::tabla::Ex : shell::tabla::Sa);
    const std::string sal = db::quoteName(saldos_), ana = db::quoteName(analisis_);
    auto tx = w.transaction();
    for (const auto& t : {saldos_, analisis_})
        if (w.hasTable(t)) w.dropTable(t);

    // The balance rows of the range: an account ("01") or one auxiliary of it ("02").
    db::TableDef ds;
    ds.name = saldos_;
    ds.fields = {campo("Cuenta", FieldType::Text, 20), campo("Auxiliar", FieldType::Text, 11),
                 campo("PlNom", FieldType::Text, 100), campo("AuNom", FieldType::Text, 80),
                 campo("Analisis", FieldType::Long), campo("Anterior", FieldType::Currency),
                 campo("Debe", FieldType::Currency), campo("Haber", FieldType::Currency)};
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

    db::TableDef da;
    da.name = analisis_;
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
    dc.name = "ctacte_analisis";
    dc.fields = {campo("Cuenta", FieldType::Text, 20)};
    dc.indexes = {db::IndexDef{"Cuenta", {{"Cuenta"}}, false, false}};
    if (w.hasTable(dc.name, "temp")) w.dropTable(dc.name, "temp");
    w.createTable(dc, "temp");
    w.execute("INSERT INTO temp.ctacte_analisis (Cuenta) SELECT Cuenta FROM " + pl + " WHERE CtaCte = 1");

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
                      haber + ", NULL, NULL, t.Detalle, t.Tipo, t.Numero, t.Mes, s.Analisis, 0, NULL FROM " + tr +
                      " t LEFT JOIN temp.ctacte_analisis c ON c.Cuenta = " + cod + " CROSS JOIN " + sal +
                      " s WHERE s.Cuenta = " + cod + " AND s.Auxiliar = CASE WHEN c.Cuenta IS NULL THEN '' ELSE "
                      "t.Auxiliar END AND s.Analisis <> 0 AND " + cod + " BETWEEN ?1 AND ?2";
        }
    }
    const std::string orden = o.ordenFecha ? "Mes, Fecha_Documento" : "Fecha_Documento, Mes";
    auto st = w.prepare("SELECT * FROM (SELECT Cuenta, "
                        "PlNom, Auxiliar, AuNom, CASE WHEN Analisis <> 0 THEN ?3 ELSE ?4 END AS Fecha_Documento, '' AS "
                        "Tipo_Documento, '' AS Serie_Documento, '' AS Numero_Documento, NULL AS Tipo_de_Cambio, '' AS "
                        "Moneda, Anterior AS Saldo_Inicial, Debe, Haber, NULL AS SaldoAuxiliar, NULL AS SaldoCuenta, "
                        "'Total' AS Detalle, '' AS Tipo, '' AS Numero, '' AS Mes, Analisis, 1 AS EsTotal, NULL AS NroFila FROM " + sal +
                        " WHERE NOT (Anterior = 0 AND Debe = 0 AND Haber = 0)" + lineas +
                        ") ORDER BY Cuenta, PlNom, Auxiliar, AuNom, EsTotal DESC, " + orden +
                        ", Tipo_Documento, Serie_Documento, Numero_Documento");
    st.bind(1, Value(a1));
    st.bind(2, Value(a2));
    st.bind(3, Value(fin));
    st.bind(4, Value(antes));

    std::string columnas, marcas;
    for (std::size_t i = 0; i < kColumnas.size(); ++i) {
        columnas += (i ? ", " : "") + std::string(kColumnas[i]);
        marcas += (i ? ", ?" : "?") + std::to_string(i + 1);
    }
    auto& ins = w.cached("INSERT INTO " + ana + " (" + columnas + ") VALUES (" + marcas + ")");
    Corrida corrida;
    std::vector<Value> f(kColumnas.size());
    std::int64_t n = 0;
    while (st.step()) {
        // The rows of the union carry no declared types: amounts are read as amounts.
        for (std::size_t i = 0; i < f.size(); ++i) {
            const int c = static_cast<int>(i);
            const bool monto = c == cSaldoInicial || c == cDebe || c == cHaber;
            f[i] = monto && !st.isNull(c) ? Value(st.columnCurrency(c)) : st.column(c);
        }
        corrida.fila(f);
        f[cNroFila] = Value(static_cast<long long>(n + 1));
        for (std::size_t i = 0; i < f.size(); ++i) ins.bind(static_cast<int>(i + 1), f[i]);
        ins.step();
        ins.reset();
        if (++n % 20000 == 0 && avance) avance(n);
    }
    st.reset();
    w.dropTable(dc.name, "temp");
    tx.commit();
    if (avance) avance(n);
    return n;
}

} // namespace vorlan::app
