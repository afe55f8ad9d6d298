#include "LibroEstadoPLE.h"

#include <stdexcept>

#include "Plugins.h"
#include "ZQ0GEESF/GenerarEstadosFinancieros.h"
#include "db/database.h"
#include "db/text.h"
#include "ebooks/LibroElectronico.h"
#include "ple/ArchivoPLE.h"
#include "ple/EstructurasPLE.h"
#include "session/Sesion.h"

namespace vorlan::statements {

LibroEstadoPLE::LibroEstadoPLE(shell::Sesion& s, std::string tabla, common::RegistroPlugins& registro,
                               common::FormatoAvance* formato)
    : s_(s), tabla_(std::move(tabla)) {
    g_ = registro.Crear<plugins::GenerarEstadosFinancieros>("ZQ0GEESF.GenerarEstadosFinancieros");
    if (!g_) throw std::runtime_error("No está disponible el generador de estados financieros.");
    g_->tdbEmpresa(&s_.BaseEmpresa);
    g_->tdbWorkArea(&s_.BaseTrabajo);
    g_->tcMesPro(s_.MesProceso);
    g_->tcAnoPro(s_.AnoProceso);
    g_->tiLongCta(std::to_string(s_.NivelesCuenta.LongitudCuenta));
    g_->Formato(formato);
}

LibroEstadoPLE::~LibroEstadoPLE() = default;

std::int64_t LibroEstadoPLE::Cargar(const std::string& estado) {
    if (tabla_.empty()) throw std::runtime_error("No se pudo crear la tabla de trabajo del estado financiero.");
    const std::string codigo = plugins::GenerarEstadosFinancieros::LibroDelEstado(estado);
    const bool patrimonio = estado == "CP";
    std::int64_t n = 0;
    if (estado == "FD") n = g_->PrepararEstadosFinancierosFlujo(tabla_, estado);
    else if (patrimonio) n = g_->PrepararEstadosFinancierosPatrimonio(tabla_, estado);
    else n = g_->PrepararEstadosFinancierosSaldos(tabla_, estado);
    auto nuevo = std::make_shared<grid::XArrayDB>();
    if (n > 0) {
        // Only the lines with an item are records of the book.
        const auto sinRubro = s_.BaseTrabajo.scalar("SELECT COUNT(*) FROM " + db::quoteName(tabla_) +
                                                    " WHERE TRIM(COALESCE(Rubro, '')) = ''");
        const std::int64_t filas = n - (sinRubro && !sinRubro->isNull() ? sinRubro->toInt() : 0);
        nuevo->ReDim(static_cast<std::int32_t>(std::max<std::int64_t>(filas, 0)), patrimonio ? 17 : 6);
        if (filas > 0) {
            if (patrimonio) g_->ImprimirEstadosFinancierosPatrimonio({}, *nuevo, tabla_);
            else g_->ImprimirEstadosFinancieros({}, *nuevo, tabla_);
        }
    }
    // The book is the statement's own: none for a statement without one, never the one before.
    sLibro_ = codigo.empty() ? std::string() : codigo.substr(0, 4);
    patrimonio_ = patrimonio;
    aLibro = std::move(nuevo);
    return n;
}

const common::ple::LibroPLE& LibroEstadoPLE::LibroDelEstado() const {
    const auto* libro = sLibro_.empty() ? nullptr : common::ple::BuscarLibroPLE(CodigoLibro());
    if (!libro) throw std::runtime_error(kSinLibro);
    return *libro;
}

std::string LibroEstadoPLE::NombreArchivo(std::int64_t lineas) const {
    return common::ple::ArchivoPLE(ebooks::RucDeSesion(s_), s_.AnoProceso, s_.MesProceso, CodigoLibro(), lineas);
}

LibroEstadoPLE::Archivo LibroEstadoPLE::Generar(const std::filesystem::path& carpeta, int solo9) {
    const auto& libro = LibroDelEstado();
    Archivo a;
    a.ruta = carpeta / NombreArchivo(ebooks::LineasAEscribir(*aLibro, libro, solo9));
    const auto r = g_->ImprimirDesdeArray(a.ruta, *aLibro, CodigoLibro(), solo9);
    a.lineas = r.registros;
    a.sinEquivalente = r.sinEquivalente;
    return a;
}

std::int64_t LibroEstadoPLE::CargarArchivo(const std::filesystem::path& archivo) {
    const auto& libro = LibroDelEstado();
    auto nuevo = std::make_shared<grid::XArrayDB>(*aLibro);
    if (nuevo->Count(2) < libro.CantidadCampos() + 1) nuevo->ReDim(nuevo->Count(1), libro.CantidadCampos() + 1);
    const std::int64_t n = g_->LoadFileTxt(archivo, *nuevo, CodigoLibro());
    aLibro = std::move(nuevo);
    return n;
}

} // namespace vorlan::statements
