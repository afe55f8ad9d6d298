// The printed fixed-asset register, format 7.1: the chart and the asset master copied into the
// work database beside the register rows of the processing period, all three in one transaction.
#include <stdexcept>

#include "Constructores.h"
#include "LibrosPLE.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "activos/FilasActivos.h"
#include "db/database.h"

namespace vorlan::plugins::libros {

namespace {

// The work table `nombre` made afresh from the model `modelo` of the system database.
void Rehacer(db::Database& trabajo, Archivodb& gestor, db::Database& sistema, const char* modelo,
             const std::string& nombre, int longCta) {
    // The definition is read from the model under the new name before the old table is dropped, so
    // a model that cannot be read stops the work with the old table still in place.
    const db::TableDef def = gestor.EstructuraCTB(sistema, modelo, nombre, longCta);
    if (trabajo.hasTable(nombre)) trabajo.dropTable(nombre);
    trabajo.createTable(def);
}

} // namespace

// Shared by the printed register and the two electronic ones, which differ in the options and
// table names they pass. The three names must differ: each table is dropped and made again in
// turn, so a repeated name would lose the copy made before it.
common::activos::FilasActivos ConstruirTablasActivos(const common::ParametrosdeSesion& s, Archivodb& gestor,
                                                     const TablasLibro& tablas, const std::string& plan,
                                                     const std::string& registro, const std::string& maestro,
                                                     const common::activos::OpcionesActivos& op) {
    if (!s.tdb || !s.tdbEmpresa || !s.tdbWork) throw std::logic_error("Bases de datos no disponibles.");
    if (!db::isValidName(plan) || !db::isValidName(registro) || !db::isValidName(maestro))
        throw std::logic_error("Tablas de trabajo no disponibles.");
    // The rows are worked out in memory from the company database before the work transaction
    // opens, so a failure here leaves the work tables untouched.
    auto filas = common::activos::ConstruirFilasActivos({s.tdbEmpresa, s.tcAnoPro, s.tcMesPro, s.tiLongCta}, op);

    db::Database& w = *s.tdbWork;
    auto tx = w.transaction();
    Rehacer(w, gestor, *s.tdb, "xCtbPla", plan, s.tiLongCta);
    CopiarFilas(*s.tdbEmpresa, tablas.Pl, w, plan);
    Rehacer(w, gestor, *s.tdb, "xCtbAct", maestro, s.tiLongCta);
    CopiarFilas(*s.tdbEmpresa, tablas.Ac, w, maestro);
    Rehacer(w, gestor, *s.tdb, "xCtbActivos", registro, s.tiLongCta);
    // Takes the same register kind the rows were built with, so that building and writing agree.
    common::activos::EscribirFilasActivos(w, registro, filas.filas, op.registro);
    tx.commit();
    return filas;
}

namespace {

ResultadoActivos ActivosPLE(const ContextoPLE& c, common::activos::Registro registro) {
    common::activos::OpcionesActivos op;
    op.registro = registro;
    // Work tables 4, 2 and 12 take the chart, the register and the asset master, in the parameter
    // order of the builder.
    const auto filas = ConstruirTablasActivos(c.sesion, c.gestor, c.tablas, c.TablaTrabajo(4), c.TablaTrabajo(2),
                                              c.TablaTrabajo(12), op);
    ResultadoActivos r;
    r.filas = static_cast<std::int64_t>(filas.filas.size());
    r.sinMaestro = filas.sinMaestro;
    r.sinUso = filas.sinUso;
    return r;
}

} // namespace

ResultadoActivos PrepararActivosFijos(const ContextoPLE& c) {
    return ActivosPLE(c, common::activos::Registro::Libro);
}

// Uses the same three work tables as the fixed-asset book, so with the same context each run
// replaces the other's rows.
ResultadoActivos PrepararActivosArrendamiento(const ContextoPLE& c) {
    return ActivosPLE(c, common::activos::Registro::Arrendamiento);
}

Preparacion PrepararFormato7_1(const ContextoLibro& c) {
    const auto& s = c.sesion;
    // The index counts from 0 and the table names from 1: index 2 is ArchivoTrabajo3. The list
    // must reach index 5.
    const std::string& plan = c.trabajo[2];      // ArchivoTrabajo3
    const std::string& registro = c.trabajo[4];  // ArchivoTrabajo5
    const std::string& maestro = c.trabajo[5];   // ArchivoTrabajo6

    common::activos::OpcionesActivos op;
    op.registro = common::activos::Registro::Impreso;
    op.extranjera = c.extranjera;
    const auto filas = ConstruirTablasActivos(s, c.gestor, c.tablas, plan, registro, maestro, op);

    Preparacion p;
    p.archivo = "FORMATO7_1.rpt";
    p.parametros.push_back({"CIA", db::Value(s.tcCia), 4});
    p.parametros.push_back({"USER", db::Value(s.tpsUserName), 4});
    p.parametros.push_back({"RUC", db::Value(s.tcRUC), 4});
    p.parametros.push_back({"MESANO", db::Value(MesAnoCabecera(s)), 4});
    p.parametros.push_back({"MONEDA", db::Value(std::string(c.Moneda())), 4});
    // The aliases point at the work copies, so the tables must be built before the report is run.
    // No selection is set here.
    p.tablas = {{"Ac", maestro}, {"xCtb", registro}, {"Pl", plan}};
    p.orientacion = 1;
    p.registros = static_cast<std::int32_t>(filas.filas.size());
    return p;
}

} // namespace vorlan::plugins::libros
