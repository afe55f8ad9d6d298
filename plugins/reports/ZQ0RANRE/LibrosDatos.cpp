#include "LibrosDatos.h"

#include <algorithm>
#include <cstdlib>

#include "CentrosCosto.h"
#include "NombresTablas.h"
#include "clsCadenas.h"
#include "db/adjunta.h"
#include "db/text.h"
#include "ple/ArchivoPLE.h"
#include "report/formula.h"

namespace vorlan::plugins::libros {

namespace {

using db::quoteName;

int NumeroMes(const std::string& mes) { return std::atoi(mes.c_str()); }

// The alias of the work database on the company's connection while a book is built.
constexpr const char* kTrabajo = "trabajo_libros";

// A work table as the company's connection names it.
std::string EnTrabajo(const std::string& tabla) { return quoteName(kTrabajo) + "." + quoteName(tabla); }

void Exigir(const DatosLibro& d) {
    if (!d.empresa || !d.trabajo) throw db::DbError(db::jet::General, "El reporte no tiene abiertas sus bases de datos.");
}

// The work database attached to the company's connection and one transaction over both: the
// company's tables are copied into work tables by SQL alone, and a failure leaves the work
// database as it was. The work tables are written through `base` in the schema kTrabajo.
struct Construccion {
    explicit Construccion(const DatosLibro& d)
        : base((Exigir(d), *d.empresa)), adjunta(base, d.trabajo->path(), kTrabajo, ""), tx(base.transaction()) {}
    db::Database& base;
    db::Adjunta adjunta;
    db::Transaction tx;
};

void Soltar(db::Database& base, const std::string& tabla) {
    if (!tabla.empty() && base.hasTable(tabla, kTrabajo)) base.dropTable(tabla, kTrabajo);
}

// Copies the company table (its `columnas`, or all) into a new work table with its columns (only
// `columnas` when given), without its counters and indexes: copies keep the posted line numbers.
// A column of `expresiones` takes the value of its SQL expression over the company's row.
void Copiar(db::Database& base, const std::string& tablaOrigen, const std::string& tabla,
            const std::vector<std::string>& columnas = {},
            const std::vector<std::pair<std::string, std::string>>& expresiones = {}) {
    const db::TableDef modelo = base.tableDef(tablaOrigen);
    db::TableDef def;
    def.name = tabla;
    for (const auto& c : columnas) {
        const db::FieldDef* f = modelo.field(c);
        if (!f) throw db::DbError(db::jet::ItemNotFound, "La tabla " + tablaOrigen + " no tiene la columna " + c + ".");
        def.fields.push_back(*f);
    }
    if (columnas.empty()) def.fields = modelo.fields;
    std::string lista, valores;
    for (auto& f : def.fields) {
        f.counter = false;
        std::string valor = quoteName(f.name);
        for (const auto& [campo, expresion] : expresiones)
            if (db::text::equalsNoCase(campo, f.name)) valor = expresion;
        lista += (lista.empty() ? "" : ", ") + quoteName(f.name);
        valores += (valores.empty() ? "" : ", ") + valor;
    }
    Soltar(base, tabla);
    base.createTable(def, kTrabajo);
    base.execute("INSERT INTO " + EnTrabajo(tabla) + " (" + lista + ") SELECT " + valores + " FROM main." + quoteName(tablaOrigen) +
                 " ORDER BY rowid");
}

void Indice(db::Database& base, const std::string& tabla, const std::string& nombre, const std::vector<std::string>& campos) {
    db::IndexDef i;
    // Index names are unique in a whole database: each carries its table's name.
    i.name = tabla + "_" + nombre;
    for (const auto& c : campos) i.fields.push_back({c, false});
    base.createIndex(tabla, i, kTrabajo);
}

// Replaces the purchase and sales lines (types 600 to 799) by one line per type and account.
void Resumir(const DatosLibro& d, db::Database& t) {
    const std::string tabla = EnTrabajo(d.lineas);
    struct Grupo {
        std::string tipo, cuenta;
        db::Currency debeMN, haberMN, debeME, haberME;
    };
    std::vector<Grupo> grupos;
    {
        auto st = t.prepare("SELECT Tipo, Cuenta, SUM(DebeMN), SUM(HaberMN), SUM(DebeME), SUM(HaberME) FROM " + tabla +
                            " WHERE Tipo BETWEEN '600' AND '799' GROUP BY Tipo, Cuenta ORDER BY Tipo, Cuenta");
        while (st.step())
            grupos.push_back({st.columnText(0), st.columnText(1), st.columnCurrency(2), st.columnCurrency(3),
                              st.columnCurrency(4), st.columnCurrency(5)});
    }
    t.execute("DELETE FROM " + tabla + " WHERE Tipo BETWEEN '600' AND '799'");
    const db::Date fecha = FechaResumen(d.ano, d.mes);
    for (const auto& g : grupos)
        AgregarLineaResumen(t, d.lineas, d.longCta, g.tipo, "000000", g.cuenta, fecha, g.debeMN, g.haberMN, g.debeME, g.haberME,
                            std::string("POR LAS ") + (g.tipo.substr(0, 1) == "6" ? "COMPRAS" : "VENTAS") + " DEL MES", kTrabajo);
}

std::string Moneda(bool nacional) { return nacional ? "M.Nacional" : "M.Extranjera"; }

std::string MesAnoTexto(const DatosLibro& d) {
    return db::text::upper(common::clsCadenas::NombreMes(NumeroMes(d.mes) - 1)) + " " + d.ano;
}

} // namespace

db::Date FechaResumen(const std::string& ano, const std::string& mes) { return common::ple::FechasDelPeriodo(ano, mes).final; }

std::string MesAnoSunat(const std::string& ano, const std::string& mes) {
    return ano + common::clsCadenas::PadLeft(std::to_string(NumeroMes(mes) - 1), 2, "0") + "00";
}

void AgregarLineaResumen(db::Database& base, const std::string& tabla, int longCta, const std::string& tipo,
                         const std::string& numero, const std::string& cuenta, const db::Date& fecha, db::Currency debeMN,
                         db::Currency haberMN, db::Currency debeME, db::Currency haberME, const std::string& detalle,
                         std::string_view esquema) {
    base.execute("INSERT INTO " + quoteName(esquema) + "." + quoteName(tabla) +
                     " (Tipo, Numero, Cuenta, Auxiliar, Centro_de_Costo, Tipo_Documento, Abreviatura, Serie_Documento,"
                     " Numero_Documento, Fecha_Documento, Vencimiento, Detalle, Moneda, TipoNumero, Cambio, Tipo_de_Cambio,"
                     " Debe, Haber, DebeMN, HaberMN, DebeME, HaberME, Orden)"
                     " VALUES (?1, ?2, ?3, '     ', ?4, '00', 'Var', '', 'Varios Doc.', ?5, ?5, ?6, 'N', ?7, '0', 0,"
                     " ?8, ?9, ?8, ?9, ?10, ?11, 2)",
                 {db::Value(tipo), db::Value(numero), db::Value(cuenta), db::Value(std::string(static_cast<std::size_t>(longCta), ' ')),
                  db::Value(fecha), db::Value(detalle), db::Value(tipo + numero), db::Value(debeMN), db::Value(haberMN),
                  db::Value(debeME), db::Value(haberME)});
}

void CopiarMaestros(const DatosLibro& d) {
    Construccion c(d);
    Copiar(c.base, common::NombreTablaAnual("Vo", d.ano), d.vouchers, {"Codigo", "Nombre"});
    Copiar(c.base, common::NombreTablaAnual("Au", d.ano), d.auxiliares, {"Auxiliar", "Nombre"});
    Copiar(c.base, common::NombreTablaAnual("Pl", d.ano), d.plan, {"Cuenta", "Nombre", "CtaCte", "Auxiliar", "Analisis"});
    c.tx.commit();
}

Preparacion GenerarLibroDiario(const DatosLibro& d, const OpcionesDiario& o) {
    {
        Construccion c(d);
        db::Database& t = c.base;
        Soltar(t, d.lineas);
        // The journal has no balance rows: the ledger's balance table goes.
        Soltar(t, d.saldos);
        // A line keeps its own OrdenId on a purchase voucher (types 6..) only; the others take Orden.
        Copiar(t, common::NombreTablaMes("Tr", d.mes, d.ano), d.lineas, {},
               {{"OrdenId", "CASE WHEN COALESCE(OrdenId, 0) = 0 OR SUBSTR(Tipo, 1, 1) <> '6' THEN Orden ELSE OrdenId END"}});
        common::AgregarLineasCentroCosto(t, d.lineas, d.longCta, true, kTrabajo);
        if (o.resumen) Resumir(d, t);
        Indice(t, d.lineas, "TipoNumeroRegistro", {"Tipo", "Numero", "Registro"});
        Indice(t, d.lineas, "TipoCuenta", {"Tipo", "Cuenta"});
        c.tx.commit();
    }

    Preparacion p;
    p.archivo = std::string("FORMATO5_1") + (o.sunat ? "S" : "") + ".rpt";
    const std::string tipo = db::text::trim(o.tipo);
    std::string mesAno;
    if (o.sunat) mesAno = MesAnoSunat(d.ano, d.mes);
    else if (!tipo.empty()) mesAno = "SUBDIARIO DE " + db::text::upper(db::text::trim(o.nombreTipo)) + " A " + MesAnoTexto(d);
    else mesAno = " A " + MesAnoTexto(d);
    p.parametros = {{"CIA", db::Value(d.cia), 4},
                    {"MESANO", db::Value(mesAno), 4},
                    {"USER", db::Value(d.usuario), 4},
                    {"RUC", db::Value(d.ruc), 4},
                    {"MONEDA", db::Value(Moneda(o.nacional)), 4}};
    if (!tipo.empty()) p.seleccion = "{Tr.Tipo} = " + report::CitarEnFormula(db::Value(tipo));
    p.tablas = {{"Tr", d.lineas}, {"Pl", d.plan}, {"Vo", d.vouchers}};
    return p;
}

namespace {

// The detailed ledger's blocks are the rows its lines are listed under, each adding up as
// brought forward + its lines = closing: the balances of a cost centre and of the transfer
// account keep the pair their lines repeat, the accounts above them lose it (it is not in the
// journal); summary accounts, the account rows of current accounts (whose lines stand under
// their auxiliaries), the auxiliary rows of other accounts and the rows by cost centre are not
// blocks, nor are the emptied levels above a cost centre.
void BloquesDeLineas(const DatosLibro& d, db::Database& t, bool nacional) {
    common::QuitarParCentroCosto(t, d.ano, !nacional, d.longCta, d.niveles, t, d.saldos, std::atoi(d.mes.c_str()),
                                 common::ParConservado::CentrosYTransferencia, kTrabajo);
    const std::string sa = EnTrabajo(d.saldos), pl = EnTrabajo(d.plan), tr = EnTrabajo(d.lineas);
    std::string cero;
    // Empty up to the period: the later columns are not read.
    for (int k = 0; k < 2 * std::min(std::max(NumeroMes(d.mes), 1), 14); ++k)
        cero += std::string(k ? " AND " : "") + "COALESCE(" + quoteName(common::clsCadenas::ColumnaSaldo(k)) + ", 0) = 0";
    t.execute("DELETE FROM " + sa + " WHERE COALESCE(Tipo, '') NOT IN ('01', '02')"
              " OR (Tipo = '01' AND TRIM(Cuenta) IN (SELECT TRIM(Cuenta) FROM " + pl +
              " WHERE COALESCE(Analisis, 0) = 0 OR COALESCE(CtaCte, 0) > 0))"
              " OR (Tipo = '02' AND TRIM(Cuenta) IN (SELECT TRIM(Cuenta) FROM " + pl + " WHERE COALESCE(CtaCte, 0) <= 0))"
              " OR (TRIM(Cuenta) NOT IN (SELECT TRIM(Cuenta) FROM " + pl + ") AND TRIM(Cuenta) NOT IN (SELECT TRIM(Cuenta) FROM " +
              tr + ") AND " + cero + ")");
}

} // namespace

Preparacion GenerarLibroMayor(const DatosLibro& d, const OpcionesMayor& o) {
    {
        Construccion c(d);
        db::Database& t = c.base;
        Copiar(t, common::NombreTablaAnual(o.nacional ? "Sa" : "Ex", d.ano), d.saldos);
        Soltar(t, d.lineas);
        Copiar(t, common::NombreTablaMes("Tr", d.mes, d.ano), d.lineas);
        // The detailed ledger lists each line under its block: the cost-centre lines come with
        // their counter lines on the transfer account, so that its totals balance.
        common::AgregarLineasCentroCosto(t, d.lineas, d.longCta, o.detallado, kTrabajo);
        // Only current accounts keep the auxiliary of their lines (a blank one is not written again).
        t.execute("UPDATE " + EnTrabajo(d.lineas) + " SET Auxiliar = ?1 WHERE Cuenta IN (SELECT Cuenta FROM " + EnTrabajo(d.plan) +
                      " WHERE COALESCE(CtaCte, 0) <= 0) AND Auxiliar IS NOT ?1 COLLATE BINARY",
                  {db::Value(std::string(11, ' '))});
        if (o.detallado) BloquesDeLineas(d, t, o.nacional);
        if (o.resumen && o.detallado) Resumir(d, t);
        Indice(t, d.lineas, "TipoNumeroRegistro", {"Cuenta", "Auxiliar", "Fecha_Documento", "Tipo_Documento", "Numero_Documento"});
        c.tx.commit();
    }

    Preparacion p;
    p.archivo = std::string("FORMATO6_1") + (o.detallado ? "_A" : "") + (o.sunat ? "S" : "") + ".rpt";
    if (o.sunat)
        p.parametros = {{"CIA", db::Value(d.cia), 4},
                        {"MESANO", db::Value(MesAnoSunat(d.ano, d.mes)), 4},
                        {"USER", db::Value(d.usuario), 4},
                        {"RUC", db::Value(d.ruc), 4},
                        {"MONEDA", db::Value(Moneda(o.nacional)), 4}};
    else
        p.parametros = {{"MESPRO", db::Value(static_cast<std::int64_t>(NumeroMes(d.mes))), 0},
                        {"CIA", db::Value(d.cia), 4},
                        {"MESANO", db::Value(std::string(o.detallado ? "LIBRO MAYOR ANALITICO" : "LIBRO MAYOR")), 4},
                        {"MONEDA", db::Value(Moneda(o.nacional)), 4},
                        {"MESANOTITULO", db::Value(MesAnoTexto(d)), 4},
                        {"USER", db::Value(d.usuario), 4},
                        {"RUC", db::Value(d.ruc), 4},
                        {"ISDETALLE", db::Value(o.detallado), 2}};
    const std::string tipos = "({Sa.Tipo} = '01' Or {Sa.Tipo} = '02')";
    if (o.soloRango && !o.cuenta1.empty() && !o.cuenta2.empty())
        p.seleccion = "{Sa.Cuenta} >= " + report::CitarEnFormula(db::Value(o.cuenta1)) + " And {Sa.Cuenta} <= " +
                      report::CitarEnFormula(db::Value(o.cuenta2)) + " And " + tipos;
    else if (o.soloRango || !o.sunat)
        p.seleccion = tipos;
    p.tablas = {{"Sa", d.saldos}, {"Pl", d.plan}, {"Au", d.auxiliares}, {"Tr", d.lineas}};
    return p;
}

} // namespace vorlan::plugins::libros
