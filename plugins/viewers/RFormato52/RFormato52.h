#pragma once
// RFormato52: the report component that several prints hand their work to. Given the session
// values and a selector, its action shows the report in its preview window, owned by the main
// window (NewHDC), on its first page while the rest is laid out, from where it is printed or
// exported (the whole report laid out first):
//   - 5052: the simplified journal of the processing period ("LibroDiarioSimplificado.rpt");
//   - 68, 71, 711: every voucher of one type of the processing period as the voucher report,
//     the bank-payment voucher or the cheque (the print formats 0, 1 and 2 of voucher types);
//   - a list print: the rows of a list window's print query in its report definition; the
//     selector is then the list number;
//   - 60: the auxiliaries of one account with their period balances, as the auxiliaries query
//     window wrote them into the work table TablaImpresion(60) ("AnalisisAuxiliares.rpt"; the
//     title names the account); the table is dropped once printed;
//   - 30318: the cash-flow statement: every cash-flow code by group with the sum of its stored
//     period amounts up to the processing period, in both currencies, with the subtotals of each
//     group and sub-group and the total ("FlujoEfectivo.rpt").
// A failure is shown to the user; the component never needs the database password, since it
// reads the databases the program has open.
#include <memory>
#include <string>
#include <vector>

#include "Plugins.h"

class QWidget;

namespace vorlan::db { class Database; }
namespace vorlan::report {
struct Documento;
class Maquetacion;
}

namespace vorlan::plugins {

class RFormato52 : public common::ComandoPlugin {
public:
    // The list print: the window's title, its report definition ("FilePlan.rpt"), its print
    // query with filter and order, and the database the query reads.
    void Titulo(const std::string& v) { titulo_ = v; }
    void ArchivoReporte(const std::string& v) { archivo_ = v; }
    void ConsultaReporte(const std::string& v) { consulta_ = v; }
    void BaseConsulta(db::Database* v) { baseConsulta_ = v; }
    // The voucher list: the type of the list's current row.
    void TipoVoucher(const std::string& v) { tipoVoucher_ = v; }

    void Execute() override { RFormato52_Execute(); }
    void RFormato52_Execute();

private:
    void ImprimirLista();
    void ImprimirAuxiliares();
    void ImprimirFlujo();
    void ImprimirDiarioSimplificado();
    void ImprimirVouchersDelTipo(int impreso);
    // The report definition `reporte` over the work table `tabla`, with the report's parameter
    // values in order, shown in the preview titled `titulo`.
    void MostrarTabla(const std::string& tabla, const std::string& reporte, const std::string& titulo,
                      const std::vector<std::string>& valores);

    std::string titulo_, archivo_, consulta_, tipoVoucher_;
    db::Database* baseConsulta_ = nullptr;
};

// The work table that holds list n's rows while its report is shown.
std::string TablaImpresion(int lista);
// The report of the auxiliaries query window.
inline constexpr int kReporteAuxiliares = 60;
// The work table of the cash-flow statement.
inline constexpr const char* kTablaFlujo = "xCtbFlujoResumen";
// The work table of the simplified journal.
inline constexpr const char* kTablaDiarioSimplificado = "xCtbFormato52";
// The title of the simplified journal's window.
inline constexpr const char* kTituloDiarioSimplificado = "Libro Diario de Formato Simplificado";

// The preview window of the component (object name "ViewReport", its viewer "CRViewer1"), shown
// modally over `owner` through the program's modal hook.
void MostrarReporte(std::shared_ptr<const report::Documento> doc, const std::string& titulo, QWidget* owner);
// The same for a report laid out on demand: the window opens on its first page.
void MostrarReporte(std::unique_ptr<report::Maquetacion> maquetacion, const std::string& titulo, QWidget* owner);
// The documents laid out one after another in one: the pages keep their own "page n of m".
std::shared_ptr<report::Documento> UnirDocumentos(const std::vector<std::shared_ptr<report::Documento>>& docs);

void registrarRFormato52(common::RegistroPlugins& registro);

} // namespace vorlan::plugins
