/*
 * Collects the values of one report run in e_ and hands them to the report engine when an output
 * is asked for. OpencmdImprimir starts the run by clearing the lists, so tables, parameters,
 * selection and order are set after it. The file, document and window outputs then open the
 * definition afresh and bind it through vincular, while cmdImprimir binds the report that is
 * already open. The outputs run inside salida, which turns a report error into an error box and a
 * false or null answer.
 */
#include "clsViewWin.h"

#include "NombresTablas.h"

#include "report/salida.h"
#include "report/visor.h"
#include "ui/messages.h"

namespace vorlan::plugins {

using report::ErrorReporte;

namespace {

// Runs an output, showing its failure.
template <class F>
bool salida(F&& f) {
    // Only ErrorReporte becomes a box and false; any other exception passes through to the caller,
    // such as the catch of RFormato52_Execute.
    try {
        f();
        return true;
    } catch (const ErrorReporte& e) {
        report::MostrarError(e);
        return false;
    }
}

} // namespace

clsViewWin::clsViewWin() { sFilePrefix(""); }
clsViewWin::~clsViewWin() = default;

// An empty prefix is kept as given, but the base prefix becomes "D"; "Dmm" sets both to "Dmm".
void clsViewWin::sFilePrefix(const std::string& v) {
    e_.sFilePrefix = v;
    e_.PrefijoBase = v.empty() ? "D" : v;
}

void clsViewWin::Parameters(const db::Value& Valor) { e_.ListaParametros.push_back({Valor, std::nullopt}); }

// The name and the number are ignored: a parameter's place is the order of the calls. The value
// returned is empty.
db::Value clsViewWin::Parameters1(const std::string&, const db::Value& sValor, std::int16_t iTipo, std::int16_t) {
    e_.ListaParametros.push_back({sValor, static_cast<int>(iTipo)});
    return {};
}

void clsViewWin::Files(const std::string& Alias, const std::string& File) { e_.ListaArchivos.push_back({Alias, File}); }

void clsViewWin::InitcmdImprimir() {
    e_.ListaParametros.clear();
    e_.ListaArchivos.clear();
    sWhere("");
    sSort("");
    sSql("");
}

bool clsViewWin::OpencmdImprimir() {
    InitcmdImprimir();
    // Dropped first, so that after a failed opening cmdImprimir finds no report instead of
    // printing the previous one.
    abierto_.reset();
    return salida([&] {
        // Compared as a number: " 1 " and "1.0" count as set, and a text that is no number reads
        // as 0.
        const bool texto = QString::fromStdString(report::LeerConfiguracionVisor("Text0", "0")).trimmed().toDouble() == 1.0;
        abierto_ = report::Reporte::Abrir(report::RutaDefinicion(e_.LocalizacionExe, texto, e_.crArchivo));
    });
}

void clsViewWin::vincular(report::Reporte& r, bool horizontal) {
    report::VincularTablas(r, e_, true, common::TablasDeReporte(e_.tcMesPro, e_.tcAnoPro));
    report::LlenarParametros(r, e_);
    r.FormulaSeleccion(e_.sWhere);
    if (horizontal) r.Orientacion(2);
    // The order is replaced only for definitions that allow it and when sSort holds a dot, as in
    // "Tabla.Campo"; a bare "Campo" is passed over.
    if (report::OrdenReemplazableVentana(e_.crArchivo) && e_.sSort.find('.') != std::string::npos)
        report::ReemplazarOrden(r, e_.sSort, false);
}

std::shared_ptr<report::Documento> clsViewWin::preparar(report::Reporte& r, bool horizontal) {
    vincular(r, horizontal);
    return std::make_shared<report::Documento>(r.Ejecutar());
}

std::shared_ptr<report::Documento> clsViewWin::cmdDocumento() {
    std::shared_ptr<report::Documento> doc;
    salida([&] {
        // Opened with false, so the "Text0" setting has no effect on this output.
        auto r = report::Reporte::Abrir(report::RutaDefinicion(e_.LocalizacionExe, false, e_.crArchivo));
        doc = preparar(*r, false);
        // Kept only once the layout has succeeded; a failure leaves the report opened before in
        // place and the answer null.
        abierto_ = std::move(r);
    });
    return doc;
}

std::unique_ptr<report::Maquetacion> clsViewWin::cmdMaquetacion() {
    std::unique_ptr<report::Maquetacion> maq;
    salida([&] {
        auto r = report::Reporte::Abrir(report::RutaDefinicion(e_.LocalizacionExe, false, e_.crArchivo));
        vincular(*r, false);
        auto m = r->Iniciar();
        // A fault of the first page fails the output here, before anything is shown.
        m->Preparar(1);
        // The report is a local of this block and would be destroyed at its end; the viewer keeps
        // it while the pages are laid out.
        abierto_ = std::move(r);
        maq = std::move(m);
    });
    return maq;
}

bool clsViewWin::cmdVentana(report::VisorReporte* CRViewer) {
    if (!CRViewer) {
        report::MostrarError(ErrorReporte(report::errores::Definicion, "No hay un visor donde mostrar el reporte."));
        return false;
    }
    auto maq = cmdMaquetacion();
    if (!maq) return false;
    CRViewer->ReportSource(std::move(maq));
    CRViewer->ViewReport();
    return true;
}

bool clsViewWin::cmdImprimiraFileTxt(const std::filesystem::path& gPrint_File) {
    // Reset first, so a failed output does not leave the count of an earlier one.
    sinEquivalente_ = 0;
    return salida([&] {
        auto r = report::Reporte::Abrir(report::RutaDefinicion(e_.LocalizacionExe, false, e_.crArchivo));
        auto doc = preparar(*r, true);
        abierto_ = std::move(r);
        sinEquivalente_ = report::ExportarTexto(*doc, gPrint_File);
        report::AvisarSinEquivalente(sinEquivalente_, gPrint_File);
    });
}

bool clsViewWin::cmdImprimiraFileExcel(const std::filesystem::path& gPrint_File) {
    return salida([&] {
        auto r = report::Reporte::Abrir(report::RutaDefinicion(e_.LocalizacionExe, false, e_.crArchivo));
        auto doc = preparar(*r, true);
        abierto_ = std::move(r);
        // The path returned is kept, since it can differ from the one asked for, and it is set
        // before the file is opened in its application.
        escrito_ = report::ExportarXlsx(*doc, gPrint_File);
        report::AbrirEnAplicacion(escrito_);
    });
}

bool clsViewWin::cmdImprimiraFileTxtEmpty(const std::filesystem::path& gPrint_File) {
    // Uses no definition or run values, so it needs no OpencmdImprimir.
    return salida([&] { report::CrearArchivoVacio(gPrint_File); });
}

bool clsViewWin::cmdImprimir() {
    return salida([&] {
        // Thrown inside salida, so printing without an open report shows the error box and answers
        // false.
        if (!abierto_) throw ErrorReporte(report::errores::Definicion, "No hay un reporte abierto para imprimir.");
        auto doc = preparar(*abierto_, false);
        report::Imprimir(*doc, report::ImpresoraPredeterminada(), {});
    });
}

void registrarZQ0VWWIN(common::RegistroPlugins& registro) {
    registro.Registrar("ZQ0VWWIN.clsViewWin", [] { return std::make_unique<clsViewWin>(); });
}

} // namespace vorlan::plugins
