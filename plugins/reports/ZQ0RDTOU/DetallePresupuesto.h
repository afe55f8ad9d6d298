#pragma once
// The budget detail reports of expenses and of income: the processing month's journal lines of
// the accounts that the chart assigns to a range of budget items, with the items and the chart.
// Both reports share this builder and their dialog; what tells them apart is one TipoDetalle.
// Nothing here opens a window.
#include <string>

#include "ParametrosdeSesion.h"
#include "PreparacionReporte.h"
#include "db/database.h"

namespace vorlan::plugins::presupuesto {

// What tells the expense report from the income report.
struct TipoDetalle {
    const char* registro;        // the registered class name
    const char* formulario;      // the dialog's object name
    const char* titulo;          // the dialog's caption
    const char* tablaElementos;  // prefix of the year's item table
    const char* columnaPlan;     // the chart's column that names an account's item
    const char* etiqueta;        // label of the range frame
    const char* encabezado;      // heading of both item lists
    const char* inicioTitulo;    // beginning of the report's title
    const char* definicion;      // report definition
    int common::ParametrosdeSesion::*longitud;   // the full item code length
};

extern const TipoDetalle kEgresos;
extern const TipoDetalle kIngresos;

// The databases, session values and work-table names of one dialog.
struct DatosDetalle {
    db::Database* empresa = nullptr;
    db::Database* trabajo = nullptr;
    std::string ano, mes;                 // "2024", "01".."14"
    int longitud = 0;                     // full item code length
    std::string cia, ruc, usuario, fecha; // company name, RUC caption, user code, working date
    std::string lineas, elementos, plan;  // work tables: journal lines, items, chart
};

// The query of the complete items (code and name), ordered by code; with `desde`, from the
// bound code ?1 on.
std::string ConsultaElementos(const TipoDetalle& t, const DatosDetalle& d, bool desde);

// Copies the year's items and chart into their work tables, in one transaction.
void CopiarMaestros(const TipoDetalle& t, const DatosDetalle& d);

// Empty when the range can be reported; else why not.
std::string RevisarRango(const std::string& inicial, const std::string& final);

// The title: the report's beginning, the month of the period in capitals, a blank and the year.
std::string TituloDetalle(const TipoDetalle& t, const std::string& mes, const std::string& ano);

// Rebuilds the journal work table with the month's lines of the accounts whose item lies in
// [inicial, final], in one transaction (a failure leaves the work database as it was and
// reaches the caller), and answers what the viewer needs. A range that cannot be reported
// throws std::invalid_argument with the reason, before anything changes.
common::PreparacionReporte GenerarDetalle(const TipoDetalle& t, const DatosDetalle& d, const std::string& inicial,
                                          const std::string& final, bool nacional);

} // namespace vorlan::plugins::presupuesto
