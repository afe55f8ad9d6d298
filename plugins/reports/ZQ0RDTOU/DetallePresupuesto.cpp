/*
 * Prepares the budget detail for expenses and income with the same code, the differences held in
 * two TipoDetalle constants. CopiarMaestros copies the year's budget elements and chart of
 * accounts into work tables; GenerarDetalle copies the month's journal lines for a range of
 * elements and names all three tables for the report. GenerarDetalle does not fill the first two,
 * so CopiarMaestros has to run before the report is printed.
 */
#include "DetallePresupuesto.h"

#include <cstdlib>
#include <stdexcept>

#include "NombresTablas.h"
#include "clsCadenas.h"
#include "CopiaConsultas.h"
#include "db/text.h"

namespace vorlan::plugins::presupuesto {

// The last entry is a pointer to a session member, so it yields a value only when applied to a
// ParametrosdeSesion.
const TipoDetalle kEgresos{"ZQ0RDTOU.RDetalledeEgresos", "frmRDetalledeEgresos", "Detalle de Egresos", "Pr",
                           "Egreso_Presupuesto", "Egresos", "Plan Presupuestal Egresos", "DETALLE DE EGRESOS ",
                           "AnalisisdePresupuestoEgresos.rpt", &common::ParametrosdeSesion::tiLongEgresos};
const TipoDetalle kIngresos{"ZQ0RDTIN.RDetalledeIngresos", "frmRDetalledeIngresos", "Detalle de Ingresos", "El",
                            "Ingreso_Presupuesto", "Ingresos", "Plan Presupuestal Ingresos", "DETALLE DE INGRESOS ",
                            "AnalisisdePresupuestoIngresos.rpt", &common::ParametrosdeSesion::tiLongIngresos};

namespace {

using db::quoteName;

// The journal columns the report reads.
const std::vector<std::string> kColumnasLineas = {"Cuenta", "Abreviatura",    "Numero_Documento", "Fecha_Documento",
                                                  "Detalle", "Debe",          "Haber",            "Moneda",
                                                  "Tipo_de_Cambio", "TipoNumero"};

// Called before either database pointer is dereferenced.
void Exigir(const DatosDetalle& d) {
    if (!d.empresa || !d.trabajo) throw db::DbError(db::jet::General, "El reporte no tiene abiertas sus bases de datos.");
}

// A work table with the columns of a company table (only `columnas` when given), without its
// counters and indexes, in place of any table of that name.
void CrearTablaComo(const DatosDetalle& d, const std::string& origen, const std::string& tabla,
                    const std::vector<std::string>& columnas) {
    const db::TableDef modelo = d.empresa->tableDef(origen);
    db::TableDef def;
    def.name = tabla;
    // With an empty list the whole field set is taken and the loop below does nothing; otherwise
    // the fields follow the order of the list.
    if (columnas.empty()) def.fields = modelo.fields;
    for (const auto& c : columnas) {
        const db::FieldDef* f = modelo.field(c);
        if (!f) throw db::DbError(db::jet::ItemNotFound, "La tabla " + origen + " no tiene la columna " + c + ".");
        def.fields.push_back(*f);
    }
    // Counters become plain columns, so the copied rows can bring their own numbers.
    for (auto& f : def.fields) f.counter = false;
    if (d.trabajo->hasTable(tabla)) d.trabajo->dropTable(tabla);
    d.trabajo->createTable(def);
}

// Quotes each name and joins them: Cuenta and Detalle become two quoted names with ", " between
// them.
std::string Lista(const std::vector<std::string>& columnas) {
    std::string r;
    for (const auto& c : columnas) r += (r.empty() ? "" : ", ") + quoteName(c);
    return r;
}

} // namespace

// With `desde` the text holds the placeholder ?1, so the caller must bind the starting code;
// without it there is nothing to bind.
std::string ConsultaElementos(const TipoDetalle& t, const DatosDetalle& d, bool desde) {
    return "SELECT Presupuesto, Nombre FROM " + quoteName(common::NombreTablaAnual(t.tablaElementos, d.ano)) +
           " WHERE Longitud = " + std::to_string(d.longitud) + (desde ? " AND Presupuesto >= ?1" : "") +
           " ORDER BY Presupuesto";
}

// One commit covers both copies, so a new element table is not left beside an older chart.
void CopiarMaestros(const TipoDetalle& t, const DatosDetalle& d) {
    Exigir(d);
    const std::string elementos = common::NombreTablaAnual(t.tablaElementos, d.ano);
    const std::string plan = common::NombreTablaAnual("Pl", d.ano);
    auto tx = d.trabajo->transaction();
    CrearTablaComo(d, elementos, d.elementos, {});
    common::AnexarConsultaEnTabla(*d.empresa, "SELECT * FROM " + quoteName(elementos), {}, *d.trabajo, d.elementos);
    CrearTablaComo(d, plan, d.plan, {});
    common::AnexarConsultaEnTabla(*d.empresa, "SELECT * FROM " + quoteName(plan), {}, *d.trabajo, d.plan);
    tx.commit();
}

// Answers the message for the user, or an empty text when the range is good. The codes compare as
// text, not as numbers: "9" to "10" is refused because "10" sorts before "9". Equal ends are
// accepted and select a single code.
std::string RevisarRango(const std::string& inicial, const std::string& final) {
    if (inicial.empty() || final.empty()) return "Elija el elemento inicial y el elemento final del rango.";
    if (final < inicial) return "El elemento final es menor que el elemento inicial.";
    return {};
}

// Month "03" becomes index 2 for NombreMes.
std::string TituloDetalle(const TipoDetalle& t, const std::string& mes, const std::string& ano) {
    return t.inicioTitulo + db::text::upper(common::clsCadenas::NombreMes(std::atoi(mes.c_str()) - 1)) + " " + ano;
}

// The currency choice does not change the rows copied; it sets only the MONEDA value, and the
// lines carry Debe, Haber, Moneda and Tipo_de_Cambio as stored.
common::PreparacionReporte GenerarDetalle(const TipoDetalle& t, const DatosDetalle& d, const std::string& inicial,
                                          const std::string& final, bool nacional) {
    // The range is checked again here, before any table is replaced, and a bad one reaches the
    // caller as an exception with the same message.
    if (const std::string motivo = RevisarRango(inicial, final); !motivo.empty()) throw std::invalid_argument(motivo);
    Exigir(d);
    const std::string tr = common::NombreTablaMes("Tr", d.mes, d.ano);
    // The range applies to the element code held in the chart, not to the account number. RTRIM
    // matters at the upper end: a code stored as "0105" plus trailing spaces would sort after a
    // limit of "0105" and be lost.
    const std::string sql = "SELECT " + Lista(kColumnasLineas) + " FROM " + quoteName(tr) + " WHERE Cuenta IN (SELECT Cuenta FROM " +
                            quoteName(common::NombreTablaAnual("Pl", d.ano)) + " WHERE RTRIM(" + quoteName(t.columnaPlan) +
                            ") BETWEEN ?1 AND ?2)";
    auto tx = d.trabajo->transaction();
    // The line table is made anew on each run, so no lines of an earlier range remain.
    CrearTablaComo(d, tr, d.lineas, kColumnasLineas);
    const std::int64_t filas = common::AnexarConsultaEnTabla(*d.empresa, sql, {db::Value(inicial), db::Value(final)}, *d.trabajo, d.lineas);
    tx.commit();

    common::PreparacionReporte p;
    p.archivo = t.definicion;
    p.parametros = {{"CIA", db::Value(d.cia)},
                    {"MESANO", db::Value(TituloDetalle(t, d.mes, d.ano))},
                    {"CTAINICIAL", db::Value(inicial)},
                    {"CTAFINAL", db::Value(final)},
                    {"FECSYS", db::Value(d.fecha)},
                    {"USER", db::Value(d.usuario)},
                    {"MONEDA", db::Value(std::string(nacional ? "M.Nacional" : "M.Extranjera"))},
                    {"RUC", db::Value(d.ruc)}};
    // The aliases are the same for both kinds: "Pr" stands for the element table in the income
    // report too.
    p.tablas = {{"Pr", d.elementos}, {"Pl", d.plan}, {"Tr", d.lineas}};
    p.registros = static_cast<std::int32_t>(filas);
    return p;
}

} // namespace vorlan::plugins::presupuesto
