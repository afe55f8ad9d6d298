/*
 * Extracts the journal lines of one account into a work table and describes a summary or a detail
 * of them for the viewer. CrearTablas has to run first and CopiarAgrupaciones fills the name
 * tables; the two Generar functions can then be run repeatedly, because Extraer empties the lines
 * and the summary before AnexarLineas refills them. Each Generar function opens the transaction
 * that those two helpers rely on. The summary is totalled from the extracted lines, not from the
 * journals again, so both reports rest on the same selection.
 */
#include "AgrupacionxCta.h"

#include <algorithm>
#include <cstdlib>

#include "NombresTablas.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "clsCadenas.h"
#include "CopiaConsultas.h"
#include "db/text.h"

namespace vorlan::plugins::agrupacion {

namespace {

using db::quoteName;
using db::Value;

// Called at the start of the public functions that use the databases, so a null pointer becomes a
// DbError before anything is dereferenced.
void Exigir(const DatosAgrupacion& d) {
    if (!d.empresa || !d.trabajo) throw db::DbError(db::jet::General, "El reporte no tiene abiertas sus bases de datos.");
}

std::string Moneda(bool nacional) { return nacional ? "M.Nacional" : "M.Extranjera"; }

// A text shorter than n comes back whole; "15/03/2024" with n = 5 gives "15/03".
std::string Primeros(const std::string& texto, std::size_t n) { return texto.substr(0, std::min(n, texto.size())); }

std::int32_t Contar(db::Database& base, const std::string& tabla) {
    auto st = base.prepare("SELECT COUNT(*) FROM " + quoteName(tabla));
    return st.step() ? static_cast<std::int32_t>(st.columnInt(0)) : 0;
}

// Deletes before it appends, so it must run inside the caller's transaction: otherwise a failed
// extraction would leave the tables emptied. The account is bound as ?3 because AnexarLineas takes
// ?1 and ?2 for the dates.
std::int64_t Extraer(const DatosAgrupacion& d, const OpcionesAgrupacion& o) {
    d.trabajo->execute("DELETE FROM " + quoteName(d.lineas));
    d.trabajo->execute("DELETE FROM " + quoteName(d.resumen));
    return AnexarLineas(d, o, "Tr.Cuenta = ?3", {Value(o.cuenta)});
}

} // namespace

std::vector<common::ParametroReporte> Parametros(const DatosAgrupacion& d, const OpcionesAgrupacion& o,
                                                 const std::string& titulo, const std::string& subtitulo) {
    // NombreMes is asked with a month counted from zero, hence the minus one below: "03" becomes 3
    // and passes 2.
    const int mes = std::atoi(d.mes.c_str());
    const std::string mesAno = titulo + Primeros(o.textoInicial, 5) + " AL " + Primeros(o.textoFinal, 5) + " " +
                               Primeros(common::clsCadenas::NombreMes(mes - 1), 3) + " " + d.ano;
    return {{"CIA", Value(d.cia), 4},           {"MESANO", Value(mesAno), 4},          {"SUBTITULO", Value(subtitulo), 4},
            {"MONEDA", Value(Moneda(o.nacional)), 4}, {"FECSYS", Value(d.fechSys), 4}, {"USER", Value(d.usuario), 4},
            {"RUC", Value(d.ruc), 4}};
}

std::int64_t AnexarLineas(const DatosAgrupacion& d, const OpcionesAgrupacion& o, const std::string& condicion,
                          const std::vector<db::Value>& valores) {
    Exigir(d);
    db::Database& t = *d.trabajo;
    // Only the ten characters of the date are kept, "2024-03-15". These two values must stay in
    // front, as the caller's condition numbers its own from ?3.
    std::vector<Value> params = {Value(o.inicial.iso().substr(0, 10)), Value(o.final.iso().substr(0, 10))};
    params.insert(params.end(), valores.begin(), valores.end());
    const std::string plan = quoteName(common::NombreTablaAnual("Pl", d.ano));
    const int hasta = std::atoi(d.mes.c_str());
    std::int64_t n = 0;
    // Each period has its own journal table, so "03" reads three of them, "01" to "03", and adds
    // up their counts. Period 0 is not read, and a processing period of 0 appends nothing.
    for (int p = 1; p <= hasta; ++p) {
        const std::string mes = common::clsCadenas::PadLeft(std::to_string(p), 2, "0");
        const std::string tr = quoteName(common::NombreTablaMes("Tr", mes, d.ano));
        // The inner join drops lines whose account is not in the year's chart, and also supplies
        // Ingreso_Egreso, which the journal does not provide here. date() strips a time of day, so
        // lines of the last day still fall in the range. The parentheses around the condition keep
        // an OR inside it from bypassing the other filters.
        n += common::AnexarConsultaEnTabla(
            *d.empresa,
            "SELECT Tr.Cuenta AS Cuenta, Tr.Auxiliar AS Auxiliar, Tr.Grupo AS Grupo, Tr.Tipo AS Tipo, Tr.Numero AS Numero,"
            " Tr.Abreviatura AS Abreviatura, Tr.Serie_Documento AS Serie_Documento, Tr.Numero_Documento AS Numero_Documento,"
            " Tr.Fecha_Documento AS Fecha_Documento, Tr.Detalle AS Detalle, Tr.DebeMN AS DebeMN, Tr.HaberMN AS HaberMN,"
            " Tr.Moneda AS Moneda, Tr.DebeME AS DebeME, Tr.HaberME AS HaberME, Pl.Ingreso_Egreso AS Ingreso_Egreso, Tr.Mes AS Mes"
            " FROM " + tr + " AS Tr INNER JOIN " + plan + " AS Pl ON Tr.Cuenta = Pl.Cuenta"
            " WHERE (Pl.Costo_Ingreso = 1 OR Pl.Costo_Egreso = 1) AND Tr.NGrupo = 0"
            " AND date(Tr.Fecha_Documento) BETWEEN date(?1) AND date(?2) AND (" + condicion + ")",
            params, t, d.lineas);
    }
    return n;
}

void CrearTablas(plugins::Archivodb& gestor, db::Database& sistema, const DatosAgrupacion& d, int longCta) {
    Exigir(d);
    const auto lc = static_cast<std::int16_t>(longCta);
    const std::pair<const char*, const std::string*> tablas[] = {
        {"xCtbGeneral", &d.resumen}, {"xCtbTra", &d.lineas}, {"xCtbAgrupacion", &d.agrupaciones}, {"xCtbAux", &d.auxiliares}};
    for (const auto& [modelo, tabla] : tablas) {
        if (tabla->empty()) continue;
        // Both the returned count and the table's presence are checked, so a copy that made
        // nothing stops here and not later in a query.
        if (gestor.CopyStructCTB(sistema, *d.trabajo, modelo, *tabla, false, lc) == 0 || !d.trabajo->hasTable(*tabla))
            throw db::DbError(db::jet::General, "No se pudo crear la tabla de trabajo " + *tabla + ".");
    }
    // The summary groups by this column, so it must be added before any extraction; it is not
    // taken from the model but added here.
    d.trabajo->execute("ALTER TABLE " + quoteName(d.lineas) + " ADD COLUMN Ingreso_Egreso TEXT DEFAULT ''");
}

// Nothing is deleted first, unlike in Extraer, so the two tables are expected to be newly made.
void CopiarAgrupaciones(const DatosAgrupacion& d) {
    Exigir(d);
    auto tx = d.trabajo->transaction();
    common::AnexarConsultaEnTabla(*d.empresa,
                               "SELECT Codigo, Nombre, Longitud FROM " + quoteName(common::NombreTablaAnual("Ag", d.ano)), {},
                               *d.trabajo, d.agrupaciones);
    common::AnexarConsultaEnTabla(*d.empresa, "SELECT Auxiliar, Nombre FROM " + quoteName(common::NombreTablaAnual("Au", d.ano)),
                               {}, *d.trabajo, d.auxiliares);
    tx.commit();
}

Preparacion GenerarAgrupacionxCC(const DatosAgrupacion& d, const OpcionesAgrupacion& o) {
    Exigir(d);
    db::Database& t = *d.trabajo;
    auto tx = t.transaction();
    Extraer(d, o);
    struct Suma {
        std::string ingresoEgreso, grupo;
        db::Currency a, b, c, e;
    };
    // The totals are read into memory and the statement's block is closed before the inserts
    // begin, so no query is still open while the summary is written.
    std::vector<Suma> sumas;
    {
        auto st = t.prepare("SELECT IFNULL(Ingreso_Egreso, ''), IFNULL(Grupo, ''), SUM(DebeMN), SUM(HaberMN), SUM(DebeME), SUM(HaberME)"
                            " FROM " + quoteName(d.lineas) + " GROUP BY Ingreso_Egreso, Grupo ORDER BY Ingreso_Egreso, Grupo");
        while (st.step())
            sumas.push_back({st.columnText(0), st.columnText(1), st.columnCurrency(2), st.columnCurrency(3), st.columnCurrency(4),
                             st.columnCurrency(5)});
    }
    for (const auto& s : sumas) {
        const bool ingreso = s.ingresoEgreso == "A";
        // The pair a and b holds national debits and credits, c and e the foreign ones; only one
        // pair is used per report.
        const db::Currency debe = o.nacional ? s.a : s.c;
        const db::Currency haber = o.nacional ? s.b : s.e;
        // The grouping code is stored in the Cuenta column, and SubGrupo puts income ahead of the
        // rest in the sort order. The sign follows the kind: income with debits 100 and credits
        // 250 gives 150, and so does an expense with debits 250 and credits 100. A balance on the
        // opposite side comes out negative.
        t.execute("INSERT INTO " + quoteName(d.resumen) + " (Cuenta, Grupo, SubGrupo, Saldo1) VALUES (?1, 1, ?2, ?3)",
                  {Value(s.grupo), Value(std::int64_t{ingreso ? 1 : 2}), Value(ingreso ? haber - debe : debe - haber)});
    }
    Preparacion p;
    p.archivo = "AgrupacionxCC.rpt";
    p.orden = "xCtb.Grupo, xCtb.SubGrupo, xCtb.Cuenta";
    p.parametros = Parametros(d, o, "AGRUPACION EN CTAS. DEL ", o.cuenta + "  " + o.nombreCuenta);
    // Added after the seven common parameters, whose order is fixed by Parametros; the detail does
    // not pass it.
    p.parametros.push_back({"ISGRAFICO", Value(o.grafico), 2});
    p.tablas = {{"xCtb", d.resumen}, {"Ag", d.agrupaciones}};
    p.orientacion = 0;
    // Counted before the commit, on the same connection, so it already sees the rows just
    // inserted.
    p.registros = Contar(t, d.resumen);
    tx.commit();
    return p;
}

Preparacion GenerarAnalisisAgrupacionxCC(const DatosAgrupacion& d, const OpcionesAgrupacion& o) {
    Exigir(d);
    db::Database& t = *d.trabajo;
    auto tx = t.transaction();
    // Also empties the summary table, which this report neither fills nor binds.
    Extraer(d, o);
    Preparacion p;
    p.archivo = "AnalisisAgrupacionxCC.rpt";
    p.orden = "Tr.Grupo, Tr.Fecha_Documento";
    p.parametros = Parametros(d, o, "AGRUPACION EN CTAS. DEL ", o.cuenta + "  " + o.nombreCuenta + " (Detalle)");
    p.tablas = {{"Tr", d.lineas}, {"Ag", d.agrupaciones}, {"Au", d.auxiliares}};
    p.orientacion = 0;
    p.registros = Contar(t, d.lineas);
    tx.commit();
    return p;
}

} // namespace vorlan::plugins::agrupacion
