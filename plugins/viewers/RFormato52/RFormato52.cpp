/*
 * Turns a selector or a report file name into one of several prints, each shown in the modal
 * preview. Lists, auxiliaries, cash flow and the simplified journal reach their report through a
 * table of the work database, which a TablaDeTrabajo drops after the preview has closed. Vouchers
 * take another path: each one is laid out whole by its own viewer, and UnirDocumentos joins the
 * results into one document. The methods below RFormato52_Execute report a missing database or
 * value by throwing, and its catch turns that into a message box.
 */
#include "RFormato52/RFormato52.h"

#include <QSize>
#include <stdexcept>

#include "Mensajes.h"
#include "RFormato52/DiarioSimplificado.h"
#include "RFormato52/ImpresionVouchers.h"
#include "ZQ0VWWIN/clsViewWin.h"
#include "CopiaConsultas.h"
#include "db/database.h"
#include "db/text.h"
#include "flujo/FlujoDatos.h"
#include "report/visor.h"

namespace vorlan::plugins {

namespace {

// A work table of one print, dropped when the print ends.
class TablaDeTrabajo {
public:
    TablaDeTrabajo(db::Database& base, std::string tabla) : base_(base), tabla_(std::move(tabla)) {}
    // The drop also runs while an exception unwinds, when a second one leaving the destructor
    // would end the program, so whatever it throws is swallowed. The hasTable test lets a guard
    // stand for a table that was never written, as ImprimirAuxiliares needs.
    ~TablaDeTrabajo() {
        try {
            if (base_.hasTable(tabla_)) base_.dropTable(tabla_);
        } catch (...) {
            // A work table left behind is replaced by the next print.
        }
    }
    // A copy would drop the same table a second time, possibly while the first guard's print still
    // reads it.
    TablaDeTrabajo(const TablaDeTrabajo&) = delete;
    TablaDeTrabajo& operator=(const TablaDeTrabajo&) = delete;

private:
    // Held by reference: the database must stay open longer than the guard.
    db::Database& base_;
    std::string tabla_;
};

// Null and closed count alike as absent. `cual` completes the Spanish sentence ("... la base de
// datos de trabajo."), so callers pass it with its preposition.
db::Database& exigir(db::Database* base, const char* cual) {
    if (!base || !base->isOpen()) throw std::runtime_error(std::string("No está abierta la base de datos ") + cual + ".");
    return *base;
}

} // namespace

// Whoever writes the table and whoever prints it must both build the name here: 60 gives
// "ImpresionLista60".
std::string TablaImpresion(int lista) { return "ImpresionLista" + std::to_string(lista); }

void MostrarReporte(std::shared_ptr<const report::Documento> doc, const std::string& titulo, QWidget* owner) {
    report::MostrarEnVistaPrevia(std::move(doc), titulo, QSize(900, 650), owner);
}

void MostrarReporte(std::unique_ptr<report::Maquetacion> maquetacion, const std::string& titulo, QWidget* owner) {
    report::MostrarEnVistaPrevia(std::move(maquetacion), titulo, QSize(900, 650), owner);
}

// Null entries are skipped, and a list without documents gives a document without pages. Page
// size, font, title and text set come from the first document present, so the documents joined
// should share them.
std::shared_ptr<report::Documento> UnirDocumentos(const std::vector<std::shared_ptr<report::Documento>>& docs) {
    auto r = std::make_shared<report::Documento>();
    bool primero = true;
    for (const auto& d : docs) {
        if (!d) continue;
        if (primero) {
            r->anchoPagina = d->anchoPagina;
            r->altoPagina = d->altoPagina;
            r->fuente = d->fuente;
            r->titulo = d->titulo;
            r->juegoTexto = d->juegoTexto;
            primero = false;
        }
        const std::string total = std::to_string(d->paginas.size());
        // Each page is taken by value, so completing its texts leaves the source document as it
        // was.
        for (auto p : d->paginas) {
            for (auto& t : p.trazos)
                if (t.totalPaginas) {
                    // A marked text still lacks its page count, which is known only per source
                    // document: joining documents of 2 and 3 pages appends "2" on the first two
                    // pages and "3" on the next three. The mark is then cleared, as the text is
                    // complete.
                    t.texto += total;
                    t.totalPaginas = false;
                }
            r->paginas.push_back(std::move(p));
        }
        r->filas.insert(r->filas.end(), d->filas.begin(), d->filas.end());
        r->registros.insert(r->registros.end(), d->registros.begin(), d->registros.end());
    }
    return r;
}

void RFormato52::RFormato52_Execute() {
    try {
        // Tested before the selectors because a list print carries its list number in tiReporte,
        // and a list numbered 60 or 68 would otherwise be taken for another report.
        if (!archivo_.empty()) return ImprimirLista();
        const int selector = parametros_.tiReporte;
        if (selector == 5052) return ImprimirDiarioSimplificado();
        if (selector == kReporteAuxiliares) return ImprimirAuxiliares();
        if (selector == flujo::kReporteFlujo) return ImprimirFlujo();
        if (const auto impreso = formato52::ImpresoDeSelector(selector)) return ImprimirVouchersDelTipo(*impreso);
        // Reached when the selector matches no print: with a voucher type set, the message names
        // the type, which the user knows, instead of the selector.
        if (!tipoVoucher_.empty()) {
            app::MsgInformation("El tipo de voucher " + tipoVoucher_ +
                                " no tiene un formato de impresión (Standard, Egreso Bancos o Cheque Voucher): no se imprime nada.");
            return;
        }
        app::MsgError("El reporte " + std::to_string(selector) + " no está disponible.");
    } catch (const std::exception& e) {
        app::MsgError(std::string("No se pudo imprimir el reporte: ") + e.what());
    }
}

void RFormato52::ImprimirLista() {
    // The query may read a database other than the company's; without BaseConsulta the company
    // database is used.
    db::Database& origen = exigir(baseConsulta_ ? baseConsulta_ : parametros_.tdbEmpresa, "de la lista");
    db::Database& trabajo = exigir(parametros_.tdbWork, "de trabajo");
    const std::string tabla = TablaImpresion(parametros_.tiReporte);
    // The rows are copied because the report reads the work database ("Dmm" in MostrarTabla), not
    // the one the query runs on.
    common::CopiarConsultaEnTabla(origen, consulta_, trabajo, tabla);
    TablaDeTrabajo soltar(trabajo, tabla);
    // The report takes these values by position: company, RUC, title, date, user. Reordering them
    // would put them under the wrong headings.
    MostrarTabla(tabla, archivo_, titulo_, {parametros_.tcCia, parametros_.tcRUC, titulo_, parametros_.tcFechSys, parametros_.tpsUserName});
}

void RFormato52::MostrarTabla(const std::string& tabla, const std::string& reporte, const std::string& titulo,
                              const std::vector<std::string>& valores) {
    clsViewWin visor;
    formato52::PrepararVisor(visor, formato52::DatosGeneralesDeSesion(parametros_), "Dmm", reporte);
    // Opening clears the viewer's tables and parameters, so Files and Parameters1 must come after
    // it. On false the viewer has already shown the error.
    if (!visor.OpencmdImprimir()) return;
    visor.Files("xCtb", tabla);
    for (const std::string& v : valores) visor.Parameters1({}, db::Value(v), 2, 0);
    if (auto maq = visor.cmdMaquetacion()) MostrarReporte(std::move(maq), titulo, parametros_.NewHDC);
}

void RFormato52::ImprimirAuxiliares() {
    db::Database& trabajo = exigir(parametros_.tdbWork, "de trabajo");
    const std::string tabla = TablaImpresion(kReporteAuxiliares);
    // Placed before the check, so that the table written by the query window is dropped on every
    // way out, also when the report fails.
    TablaDeTrabajo soltar(trabajo, tabla);
    if (!trabajo.hasTable(tabla)) throw std::runtime_error("No hay auxiliares que imprimir.");
    MostrarTabla(tabla, "AnalisisAuxiliares.rpt", titulo_,
                 {parametros_.tcCia, parametros_.tcRUC, titulo_, parametros_.tcFechSys, parametros_.tpsUserName});
}

void RFormato52::ImprimirFlujo() {
    db::Database& empresa = exigir(parametros_.tdbEmpresa, "de la empresa");
    db::Database& trabajo = exigir(parametros_.tdbWork, "de trabajo");
    // Read before the work table is touched: with no codes, a message is shown and nothing is
    // written.
    const auto filas = flujo::LlenarResumen(empresa, parametros_.tcMesPro);
    if (filas.empty()) {
        app::MsgInformation("No hay códigos del Flujo de Efectivo que imprimir.");
        return;
    }
    {
        // Replacing the table and filling it form one transaction. The block ends both the insert
        // statement and the transaction before the report reads the table or the guard drops it.
        auto tx = trabajo.transaction();
        if (trabajo.hasTable(kTablaFlujo)) trabajo.dropTable(kTablaFlujo);
        db::TableDef def;
        def.name = kTablaFlujo;
        using T = db::FieldType;
        def.fields = {{"NroFila", T::Long},       {"Grupo", T::Text, 120},  {"Bloque", T::Long},
                      {"SubGrupo", T::Text, 10},  {"Codigo", T::Text, 5},   {"Nombre", T::Text, 100},
                      {"MontoMN", T::Currency},   {"MontoME", T::Currency}};
        trabajo.createTable(def);
        auto ins = trabajo.prepare("INSERT INTO " + db::quoteName(kTablaFlujo) +
                                   " (NroFila, Grupo, Bloque, SubGrupo, Codigo, Nombre, MontoMN, MontoME) "
                                   "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        // A sub-group is each run of rows of one group with the same sub-group text, as the
        // window's subtotals take them.
        int bloque = 0;
        for (std::size_t i = 0; i < filas.size(); ++i) {
            const auto& f = filas[i];
            // Compares with the previous row only, so the order of the rows matters:
            // group/sub-group A/x, A/x, A/y, B/y get 1, 1, 2, 3, and an A/x coming back later
            // would open block 4. The group is compared too, so that equal sub-group texts in
            // neighbouring groups stay apart.
            if (i == 0 || f.Grupo != filas[i - 1].Grupo || f.SubGrupo != filas[i - 1].SubGrupo) ++bloque;
            // NroFila counts from 1 and keeps the order in which LlenarResumen gave the rows.
            ins.bindAll({db::Value(static_cast<long long>(i + 1)), db::Value(f.Grupo), db::Value(bloque),
                         db::Value(f.SubGrupo), db::Value(f.Codigo), db::Value(f.Nombre), db::Value(f.MontoMN),
                         db::Value(f.MontoME)});
            ins.run();
            ins.reset();
        }
        tx.commit();
    }
    TablaDeTrabajo soltar(trabajo, kTablaFlujo);
    const std::string titulo = "Estado de Flujo de Efectivo";
    MostrarTabla(kTablaFlujo, "FlujoEfectivo.rpt", titulo,
                 {parametros_.tcCia, parametros_.tcRUC, titulo, formato52::TextoMesAno(parametros_.tcMesPro, parametros_.tcAnoPro),
                  parametros_.tcFechSys, parametros_.tpsUserName});
}

void RFormato52::ImprimirDiarioSimplificado() {
    // Unlike the list prints, this one needs the table names of the period, hence DatosDeSesion.
    const formato52::DatosVoucher d = formato52::DatosDeSesion(parametros_);
    db::Database& empresa = exigir(d.empresa, "de la empresa");
    db::Database& trabajo = exigir(parametros_.tdbWork, "de trabajo");
    const std::string periodo = formato52::TextoMesAno(d.mesProceso, d.anoProceso);
    const auto libro = formato52::LeerDiarioSimplificado(empresa, d.trMes, d.vo, d.pl);
    if (libro.operaciones.empty()) {
        app::MsgInformation("No hay vouchers en el periodo " + periodo + ": el Libro Diario de Formato Simplificado está vacío.");
        return;
    }
    formato52::GrabarDiarioSimplificado(trabajo, kTablaDiarioSimplificado, libro);
    TablaDeTrabajo soltar(trabajo, kTablaDiarioSimplificado);

    clsViewWin visor;
    formato52::PrepararVisor(visor, d, "Dmm", "LibroDiarioSimplificado.rpt");
    if (!visor.OpencmdImprimir()) return;
    visor.Files("xCtb", kTablaDiarioSimplificado);
    // Five values by position, with the period in the third place, where the list reports take the
    // title.
    for (const std::string& v : {parametros_.tcCia, parametros_.tcRUC, periodo,
                                 parametros_.tcFechSys, parametros_.tpsUserName})
        visor.Parameters1({}, db::Value(v), 2, 0);
    if (auto maq = visor.cmdMaquetacion()) MostrarReporte(std::move(maq), kTituloDiarioSimplificado, parametros_.NewHDC);
}

void RFormato52::ImprimirVouchersDelTipo(int impreso) {
    const formato52::DatosVoucher d = formato52::DatosDeSesion(parametros_);
    db::Database& empresa = exigir(d.empresa, "de la empresa");
    const std::string tipo = db::text::trim(tipoVoucher_);
    // A voucher selector may arrive without TipoVoucher having been set; a blank type is refused
    // before any query.
    if (tipo.empty()) throw std::runtime_error("No se indicó el tipo de voucher a imprimir.");
    std::vector<std::pair<std::string, std::string>> vouchers;   // key, number
    {
        // The table holds journal lines, several to a voucher; the grouping leaves one row for
        // each voucher, in key order.
        auto st = empresa.prepare("SELECT TipoNumero, Numero FROM " + db::quoteName(d.trMes) +
                                  " WHERE Tipo = ?1 GROUP BY TipoNumero, Numero ORDER BY TipoNumero");
        st.bind(1, db::Value(tipo));
        while (st.step()) vouchers.emplace_back(st.columnText(0), db::text::trim(st.columnText(1)));
    }
    const std::string periodo = formato52::TextoMesAno(d.mesProceso, d.anoProceso);
    if (vouchers.empty()) {
        app::MsgInformation("No hay vouchers del tipo " + tipo + " en el periodo " + periodo + ".");
        return;
    }
    std::vector<std::shared_ptr<report::Documento>> docs;
    std::string sinBanco;
    int cuantosSinBanco = 0;
    for (const auto& [clave, numero] : vouchers) {
        formato52::LineaBanco banco;
        // A bank-payment voucher or a cheque needs the voucher's bank line: never a cheque of 0.00.
        if (impreso != 0 && !formato52::BuscarLineaBanco(d, clave, banco)) {
            // The counter is tested before it grows, so only the first entry goes without a comma:
            // type "02" with numbers "0007" and "0012" gives "02-0007, 02-0012" and a count of 2.
            sinBanco += (cuantosSinBanco++ ? ", " : "") + tipo + "-" + numero;
            continue;
        }
        clsViewWin visor;
        // A report that fails ends the whole print: the documents gathered so far are discarded
        // and no partial set is shown. The viewer has already told the reason.
        if (!formato52::PrepararVoucher(visor, d, impreso, clave, banco)) return;
        // Laid out whole, not on demand, because UnirDocumentos needs the page count of each
        // voucher.
        auto doc = visor.cmdDocumento();
        if (!doc) return;
        docs.push_back(std::move(doc));
    }
    if (cuantosSinBanco)
        app::MsgWarning(std::to_string(cuantosSinBanco) + (cuantosSinBanco == 1 ? " voucher" : " vouchers") +
                        " sin línea de banco (cuenta 10, al Haber, documento 80 a 86 o 13) no se imprime" +
                        (cuantosSinBanco == 1 ? "" : "n") + ": " + sinBanco + ".");
    // Empty when each voucher lacked its bank line, which the warning above has just told.
    if (docs.empty()) return;
    MostrarReporte(UnirDocumentos(docs), "Vouchers del tipo " + tipo + " - " + periodo, parametros_.NewHDC);
}

void registrarRFormato52(common::RegistroPlugins& registro) {
    registro.Registrar("RFormato52", [] { return std::make_unique<RFormato52>(); });
}

} // namespace vorlan::plugins
