#include "estado/EstadoCuenta.h"

#include <stdexcept>
#include <tuple>
#include <vector>

#include "LineasAnteriores.h"
#include "NombresTablas.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "ZQ0SACTB/UDSaldosCTB.h"
#include "clsCadenas.h"
#include "common/SumaPeriodos.h"
#include "db/adjunta.h"
#include "db/currency.h"
#include "db/date.h"
#include "db/text.h"
#include "session/Sesion.h"
#include "shell/database/TablasEmpresa.h"

namespace vorlan::queries {

namespace {

using db::Currency;
using db::FieldDef;
using db::FieldType;
using db::Value;

constexpr const char* kAlias = "empresa_estado";
using Clave = plugins::ClaveSaldos;
// Balances within this distance of zero count as settled.
const Currency kTolerancia = *Currency::parse("0.009");

std::string mes2(int p) { return common::clsCadenas::PadLeft(std::to_string(p), 2, "0"); }

std::string tablaEmpresa(const shell::Sesion& s, int indice) {
    const std::string& t = s.ArchivosEmpresa[static_cast<std::size_t>(indice)];
    if (!db::isValidName(t)) throw db::DbError(db::jet::General, "Nombre de tabla no válido: " + t);
    return std::string(kAlias) + "." + db::quoteName(t);
}

// A text field of a code filled out to its width, as the document balances' keys hold it.
std::string ancho(const std::string& campo, int n) {
    return "substr(Trim(IFNULL(" + campo + ", '')) || '" + std::string(static_cast<std::size_t>(n), ' ') + "', 1, " +
           std::to_string(n) + ")";
}

// The document key of a journal line (alias `a`): account, auxiliary, document type and series
// filled out to their widths, then the number; the same text as BusquedaDoc of its balance rows
// (ClaveSaldos::busquedaDoc, which the posting engine writes).
std::string claveDocumento(const std::string& a, int largoCuenta) {
    return ancho(a + ".Cuenta", largoCuenta) + " || " + ancho(a + ".Auxiliar", Clave::AnchoAuxiliar) + " || " +
           ancho(a + ".Tipo_Documento", Clave::AnchoTipoDocumento) + " || " + ancho(a + ".Serie_Documento", Clave::AnchoSerie) +
           " || Trim(IFNULL(" + a + ".Numero_Documento, ''))";
}

// An amount column.
FieldDef importe(const char* nombre) { return FieldDef{.name = nombre, .type = FieldType::Currency}; }

// A column of the statement typed as a model column.
FieldDef comoModelo(const db::TableDef& modelo, const char* columna, const char* nombre) {
    const FieldDef* f = modelo.field(columna);
    if (!f) throw db::DbError(db::jet::ItemNotFound, std::string("El modelo no tiene la columna ") + columna);
    FieldDef c = *f;
    c.name = nombre;
    c.counter = false;
    c.required = false;
    c.defaultValue.reset();
    return c;
}

bool vacia(const std::string& fecha) {
    const std::string t = db::text::trim(fecha);
    return t.empty() || t == "__/__/____";
}

// A kind of range takes part when both bounds are filled and the start is not after the end.
bool rango(const std::string& desde, const std::string& hasta) {
    const std::string a = db::text::trim(desde), b = db::text::trim(hasta);
    return !a.empty() && !b.empty() && desde <= hasta;
}

struct Fechas {
    std::optional<db::Date> desde, hasta;
    bool usadas = false;   // the date range bounds the lines
};

Fechas leerFechas(const RangosEstado& r) {
    Fechas f;
    if (vacia(r.fechaInicial) || vacia(r.fechaFinal)) return f;
    f.desde = db::Date::parse(db::text::trim(r.fechaInicial));
    f.hasta = db::Date::parse(db::text::trim(r.fechaFinal));
    if (!f.desde) throw std::invalid_argument("Fecha Inicial no válida: " + r.fechaInicial);
    if (!f.hasta) throw std::invalid_argument("Fecha Final no válida: " + r.fechaFinal);
    f.usadas = *f.desde <= *f.hasta;
    return f;
}

// A condition with its bound values, in the order of its "?".
struct Condicion {
    std::string sql;
    std::vector<Value> valores;
    void agregar(const std::string& c, std::vector<Value> v) {
        sql += " AND " + c;
        for (auto& x : v) valores.push_back(std::move(x));
    }
};

std::vector<Value> unir(std::vector<Value> a, const std::vector<Value>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

EstadoCuenta::EstadoCuenta(shell::Sesion& s, Vista vista) : s_(s), vista_(vista) {
    if (!s_.GestorBases) throw std::logic_error("Sin gestor de bases de datos");
    plugins::Archivodb& g = *s_.GestorBases;
    movAnterior_ = g.FileTemp(s_.BaseTrabajo);
    estado_ = g.FileTemp(s_.BaseTrabajo);
    saldoAnterior_ = g.FileTemp(s_.BaseTrabajo);
    pendientes_ = g.FileTemp(s_.BaseTrabajo);
    const int mes = std::stoi(s_.MesProceso);
    expresionMN_ = app::SumaPeriodos("CtbMN").Saldo(1, mes);
    expresionME_ = app::SumaPeriodos("CtbME").Saldo(1, mes);
    for (const char* modelo : {"xCtbNum", "xCtbAux", "xCtbPla"})
        g.CopyStructCTB(s_.BaseSistemaLocal, s_.BaseTrabajo, modelo, modelo, true, s_.NivelesCuenta.LongitudCuenta);
}

EstadoCuenta::~EstadoCuenta() {
    for (const auto& t : {movAnterior_, estado_, saldoAnterior_, pendientes_}) {
        try {
            if (s_.BaseTrabajo.isOpen() && s_.BaseTrabajo.hasTable(t)) s_.BaseTrabajo.dropTable(t);
        } catch (...) {
            // A work table left behind has a name no other window is given.
        }
    }
}

std::string EstadoCuenta::DescripcionRangos(const RangosEstado& r) {
    std::string d;
    if (rango(r.cuentaInicial, r.cuentaFinal))
        d += "Cuentas:" + db::text::rtrim(r.cuentaInicial) + "-" + db::text::rtrim(r.cuentaFinal) + ", ";
    if (!r.historico && leerFechas(r).usadas)
        d += "Fecha Desde:" + db::text::trim(r.fechaInicial) + "-" + db::text::trim(r.fechaFinal) + ", ";
    if (rango(r.auxiliarInicial, r.auxiliarFinal))
        d += "Auxiliar:" + db::text::rtrim(r.auxiliarInicial) + "-" + db::text::rtrim(r.auxiliarFinal) + ", ";
    if (rango(r.documentoInicial, r.documentoFinal))
        d += "Documento:" + db::text::trim(r.documentoInicial) + "-" + db::text::trim(r.documentoFinal) + ", ";
    if (!db::text::trim(r.nombreCategoria).empty()) d += "Categoría:" + r.nombreCategoria + ", ";
    if (!d.empty()) d.resize(d.size() - 2);
    return d;
}

std::string EstadoCuenta::GenerarEstadoCuenta(const RangosEstado& r) {
    const Fechas fechas = leerFechas(r);
    const std::string descripcion = DescripcionRangos(r);
    const std::string& ano = s_.AnoProceso;
    const int mes = std::stoi(s_.MesProceso);
    const int largo = s_.NivelesCuenta.LongitudCuenta;
    std::vector<std::string> lineas;
    for (int p = 1; p <= mes; ++p) {
        const std::string tr = common::NombreTablaMes("Tr", mes2(p), ano);
        if (!s_.BaseEmpresa.hasTable(tr))
            throw db::DbError(db::jet::TableNotFound, "No existe la tabla de movimientos " + tr + ".");
        lineas.push_back(std::string(kAlias) + "." + db::quoteName(tr));
    }

    // The ranges: the movement selection and the opening selection (without the dates), the
    // latter also with its columns hidden from the index choice (read through the date's index)
    // and with the account range alone (how many lines the account's index reaches).
    Condicion apertura, aperturaPorFecha, cuentasApertura, movimiento;
    if (rango(r.cuentaInicial, r.cuentaFinal)) {
        apertura.agregar("Tr.Cuenta BETWEEN ? AND ?", {Value(r.cuentaInicial), Value(r.cuentaFinal)});
        aperturaPorFecha.agregar("+Tr.Cuenta BETWEEN ? AND ?", {Value(r.cuentaInicial), Value(r.cuentaFinal)});
        cuentasApertura.agregar("Tr.Cuenta BETWEEN ? AND ?", {Value(r.cuentaInicial), Value(r.cuentaFinal)});
        movimiento.agregar("Tr.Cuenta BETWEEN ? AND ?", {Value(r.cuentaInicial), Value(r.cuentaFinal)});
    }
    if (!r.historico && fechas.usadas)
        movimiento.agregar("Tr.Fecha_Documento BETWEEN ? AND ?", {Value(*fechas.desde), Value(*fechas.hasta)});
    for (auto [desde, hasta, columna] : {std::tuple{&r.auxiliarInicial, &r.auxiliarFinal, "Tr.Auxiliar"},
                                         std::tuple{&r.documentoInicial, &r.documentoFinal, "Tr.Tipo_Documento"}}) {
        if (!rango(*desde, *hasta)) continue;
        apertura.agregar(std::string(columna) + " BETWEEN ? AND ?", {Value(*desde), Value(*hasta)});
        aperturaPorFecha.agregar("+" + std::string(columna) + " BETWEEN ? AND ?", {Value(*desde), Value(*hasta)});
        movimiento.agregar(std::string(columna) + " BETWEEN ? AND ?", {Value(*desde), Value(*hasta)});
    }
    Condicion categoria;
    if (!db::text::trim(r.nombreCategoria).empty()) categoria.agregar("Pl.Categoria = ?", {Value(r.categoria)});

    // What "near zero" reads: the currency shown, both of them for both currencies.
    const std::string cero = "BETWEEN ? AND ?";
    const std::vector<Value> tolerancia{Value(-kTolerancia), Value(kTolerancia)};
    auto saldada = [&](const std::string& mn, const std::string& me) {
        switch (r.moneda) {
        case MonedaEstado::Nacional: return "(" + mn + ") " + cero;
        case MonedaEstado::Extranjera: return "(" + me + ") " + cero;
        case MonedaEstado::Ambas: break;
        }
        return "(" + mn + ") " + cero + " AND (" + me + ") " + cero;
    };
    const std::vector<Value> valoresSaldada = r.moneda == MonedaEstado::Ambas ? unir(tolerancia, tolerancia) : tolerancia;
    // The two amount columns for the currency shown, from the net amounts: in one currency, the
    // charge and the payment, both positive (national: SaldoMN the charge, SaldoME the payment;
    // foreign: SaldoME the charge, SaldoMN the payment); in both, the signed amounts as they are.
    auto importes = [&](const std::string& mn, const std::string& me) {
        const std::string& neto = r.moneda == MonedaEstado::Extranjera ? me : mn;
        const std::string cargo = "CASE WHEN " + neto + " < 0 THEN 0 ELSE " + neto + " END";
        const std::string abono = "CASE WHEN " + neto + " < 0 THEN -(" + neto + ") ELSE 0 END";
        switch (r.moneda) {
        case MonedaEstado::Nacional: return cargo + ", " + abono;
        case MonedaEstado::Extranjera: return abono + ", " + cargo;
        case MonedaEstado::Ambas: break;
        }
        return mn + ", " + me;
    };

    db::Database& w = s_.BaseTrabajo;
    db::Adjunta empresa(w, s_.BaseEmpresa.path(), kAlias, s_.ClaveBase);
    const std::string pl = tablaEmpresa(s_, shell::tabla::Pl), au = tablaEmpresa(s_, shell::tabla::Au);
    const std::string sn = tablaEmpresa(s_, shell::tabla::SN), se = tablaEmpresa(s_, shell::tabla::SE);
    const std::string mov = db::quoteName(movAnterior_), est = db::quoteName(estado_);
    const std::string sal = db::quoteName(saldoAnterior_), pen = db::quoteName(pendientes_);
    const std::string clave = claveDocumento("Tr", largo);
    // The lines of the current accounts, found through the journal's index on the account.
    const std::string corrientes = "Tr.Cuenta IN (SELECT Cuenta FROM " + pl + " WHERE CtaCte = 1)";

    // Steps: each period's lines for the opening rows and again for the movements.
    const bool conApertura = !r.historico && fechas.desde.has_value();
    const int pasos = static_cast<int>(lineas.size()) * (conApertura ? 2 : 1);
    int hechos = 0;
    auto paso = [&] {
        if (Avance) Avance(++hechos, pasos);
    };

    auto tx = w.transaction();
    for (const auto& t : {movAnterior_, estado_, saldoAnterior_, pendientes_})
        if (w.hasTable(t)) w.dropTable(t);

    // The statement table, typed as the model columns.
    const db::TableDef num = w.tableDef("xCtbNum"), pla = w.tableDef("xCtbPla"), aux = w.tableDef("xCtbAux");
    db::TableDef de;
    de.name = estado_;
    de.fields = {comoModelo(num, "Cuenta", "Cuenta"),         comoModelo(pla, "Nombre", "NomPla"),
                 comoModelo(num, "Auxiliar", "Auxiliar"),     comoModelo(num, "Tipo", "Tipo"),
                 comoModelo(num, "Serie", "Serie"),           comoModelo(num, "Numero", "Numero"),
                 comoModelo(num, "Fecha", "Fecha"),           comoModelo(num, "Vencimiento", "Vencimiento"),
                 comoModelo(num, "Detalle", "Detalle"),       comoModelo(num, "Numero", "Original"),
                 comoModelo(aux, "Nombre", "Nombre"),         importe("SaldoMN"),
                 importe("SaldoME"),                          comoModelo(num, "Condicion", "Condicion"),
                 comoModelo(num, "Numero", "Voucher"),        comoModelo(num, "Numero", "NroVoucher"),
                 comoModelo(num, "BusquedaDoc", "Clave")};
    w.createTable(de);

    // Opening rows: the balance before the start date, summed per document and period table,
    // then per account and auxiliary.
    if (conApertura) {
        db::TableDef dm;
        dm.name = movAnterior_;
        dm.fields = {comoModelo(num, "Cuenta", "Cuenta"), comoModelo(num, "Auxiliar", "Auxiliar"),
                     importe("SaldoN"), importe("SaldoE"),
                     comoModelo(num, "BusquedaDoc", "Clave")};
        w.createTable(dm);
        for (const std::string& tr : lineas) {
            // Through the index that reaches fewer lines: the date's or the account's.
            const bool porFecha = AnterioresPorFecha(w, tr, *fechas.desde, corrientes + cuentasApertura.sql,
                                                     cuentasApertura.valores);
            const Condicion& c = porFecha ? aperturaPorFecha : apertura;
            w.execute("INSERT INTO " + mov + " (Cuenta, Auxiliar, SaldoN, SaldoE, Clave) SELECT Tr.Cuenta, Tr.Auxiliar, "
                      "IFNULL(SUM(Tr.DebeMN), 0) - IFNULL(SUM(Tr.HaberMN), 0), "
                      "IFNULL(SUM(Tr.DebeME), 0) - IFNULL(SUM(Tr.HaberME), 0), " + clave + " FROM " + tr +
                          " Tr WHERE Tr.Fecha_Documento < ? AND " + (porFecha ? "+" : "") + corrientes + c.sql +
                          " GROUP BY " + clave + ", Tr.Cuenta, Tr.Auxiliar",
                      unir({Value(*fechas.desde)}, c.valores));
            paso();
        }

        db::TableDef ds;
        ds.name = saldoAnterior_;
        ds.fields = {comoModelo(num, "Cuenta", "Cuenta"), comoModelo(num, "Auxiliar", "Auxiliar"),
                     importe("SaldoMN"), importe("SaldoME")};
        w.createTable(ds);
        w.execute("INSERT INTO " + sal + " (Cuenta, Auxiliar, SaldoMN, SaldoME) SELECT Cuenta, Auxiliar, SUM(SaldoN), "
                  "SUM(SaldoE) FROM " + mov + " GROUP BY Cuenta, Auxiliar");
        w.execute("DELETE FROM " + sal + " WHERE " + saldada("SaldoMN", "SaldoME"), valoresSaldada);

        const db::Date dia = fechas.desde->addDays(-1);
        const bool conSerie = vista_ == Vista::PorCuenta;
        w.execute("INSERT INTO " + est + " (Cuenta, NomPla, Auxiliar, Nombre, Detalle, Fecha, Vencimiento, SaldoMN, "
                  "SaldoME, Tipo, " + (conSerie ? "Serie, " : "") + "Numero) SELECT DISTINCT CtbMN.Cuenta, Pl.Nombre, "
                  "CtbMN.Auxiliar, Au.Nombre, 'SALDO ANTERIOR', ?, ?, " + importes("CtbMN.SaldoMN", "CtbMN.SaldoME") + ", '99', " +
                      (conSerie ? "'0000', " : "") + "'VARIOS/ANT.' FROM " + sal + " CtbMN INNER JOIN " + pl +
                      " Pl ON CtbMN.Cuenta = Pl.Cuenta INNER JOIN " + au + " Au ON CtbMN.Auxiliar = Au.Auxiliar "
                      "WHERE Pl.CtaCte = 1" + categoria.sql,
                  unir({Value(dia), Value(dia)}, categoria.valores));
    }

    // Movement rows, period by period, but those with nothing to show in the currency shown.
    const std::string netoMN = "(IFNULL(Tr.DebeMN, 0) - IFNULL(Tr.HaberMN, 0))";
    const std::string netoME = "(IFNULL(Tr.DebeME, 0) - IFNULL(Tr.HaberME, 0))";
    for (const std::string& tr : lineas) {
        w.execute("INSERT INTO " + est + " (Cuenta, Auxiliar, Nombre, NomPla, Detalle, Fecha, Vencimiento, Original, "
                  "Tipo, Serie, Numero, SaldoMN, SaldoME, Condicion, Voucher, NroVoucher, Clave) SELECT Tr.Cuenta, "
                  "Tr.Auxiliar, Au.Nombre, Pl.Nombre, Tr.Detalle, Tr.Fecha_Documento, Tr.Vencimiento, Tr.Moneda, "
                  "Tr.Tipo_Documento, Tr.Serie_Documento, Tr.Numero_Documento, " + importes(netoMN, netoME) +
                      ", Tr.Mes, Tr.Tipo, Tr.Numero, " + clave + " FROM " + tr + " Tr INNER JOIN " + pl +
                      " Pl ON Tr.Cuenta = Pl.Cuenta LEFT JOIN " + au + " Au ON Tr.Auxiliar = Au.Auxiliar "
                      "WHERE " + corrientes + " AND Pl.CtaCte = 1" + categoria.sql + movimiento.sql + " AND NOT (" + saldada(netoMN, netoME) + ")",
                  unir(unir(categoria.valores, movimiento.valores), valoresSaldada));
        paso();
    }

    // Pending only: the lines of the documents still open stay, and the opening rows.
    if (r.pendientes) {
        db::TableDef dp;
        dp.name = pendientes_;
        dp.fields = {comoModelo(num, "Cuenta", "Cuenta"),     comoModelo(num, "Auxiliar", "Auxiliar"),
                     comoModelo(num, "Tipo", "Tipo"),         comoModelo(num, "Serie", "Serie"),
                     comoModelo(num, "Numero", "Numero"),     importe("SaldoMN"),
                     importe("SaldoME"),   comoModelo(num, "Original", "Original"),
                     comoModelo(num, "BusquedaDoc", "BusquedaDoc"), FieldDef{.name = "ConExtranjera", .type = FieldType::Long}};
        w.createTable(dp);
        // A document posted at rate 0 has no foreign balance row: it is kept, with foreign
        // balance 0, and its national balance tells whether it is settled.
        w.execute("INSERT INTO " + pen + " (Cuenta, Auxiliar, Tipo, Serie, Numero, SaldoMN, SaldoME, Original, "
                  "BusquedaDoc, ConExtranjera) SELECT CtbMN.Cuenta, CtbMN.Auxiliar, CtbMN.Tipo, CtbMN.Serie, "
                  "CtbMN.Numero, " + expresionMN_ + ", CASE WHEN CtbME.BusquedaDoc IS NULL THEN 0 ELSE " + expresionME_ +
                      " END, CtbMN.Original, CtbMN.BusquedaDoc, CtbME.BusquedaDoc IS NOT NULL FROM " + sn +
                      " CtbMN INNER JOIN " + pl + " Pl ON CtbMN.Cuenta = Pl.Cuenta LEFT JOIN " + se +
                      " CtbME ON CtbMN.BusquedaDoc = CtbME.BusquedaDoc WHERE CtbMN.Cuenta BETWEEN ? AND ?",
                  {Value(r.cuentaInicial), Value(r.cuentaFinal)});
        w.execute("DELETE FROM " + pen + " WHERE (Original = 'E' AND ConExtranjera = 1 AND SaldoME " + cero +
                      ") OR ((Original = 'N' OR (Original = 'E' AND ConExtranjera = 0)) AND SaldoMN " + cero + ")",
                  unir(tolerancia, tolerancia));
        w.createIndex(estado_, db::IndexDef{"Clave_" + estado_, {{"Clave"}}, false, false});
        w.createIndex(pendientes_, db::IndexDef{"Clave_" + pendientes_, {{"BusquedaDoc"}}, false, false});
        w.execute("DELETE FROM " + est + " WHERE Clave IS NOT NULL AND Clave NOT IN (SELECT BusquedaDoc FROM " + pen + ")");
    }

    tx.commit();
    return descripcion;
}

} // namespace vorlan::queries
