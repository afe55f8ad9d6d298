/*
 * Registers the command and, when it runs, opens the book window with its services. Libros_Execute
 * builds the services, then the window over them, and runs it modally; an exception up to that
 * point is told and ends the command.
 */
#include "LibrosElectronicos.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "Mensajes.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "ZQ0GEDIR/GenerarDiario.h"
#include "ZQ0GEESF/GenerarEstadosFinancieros.h"
#include "ZQ0GEREG/GenerarRegistros.h"
#include "frmLibros.h"
#include "ui/messages.h"

namespace vorlan::plugins {

// Defaulted here, where the generators' headers are included: the class header only
// forward-declares them, and unique_ptr needs the complete type to destroy its object.
ServiciosLibros::ServiciosLibros() = default;
ServiciosLibros::~ServiciosLibros() = default;
ServiciosLibros::ServiciosLibros(ServiciosLibros&&) noexcept = default;
ServiciosLibros& ServiciosLibros::operator=(ServiciosLibros&&) noexcept = default;

namespace {

// Turns a null answer from the registry into an exception, so the caller never holds an empty
// generator; Libros_Execute shows its text.
template <class T> std::unique_ptr<T> servicio(const common::RegistroPlugins& registro, const char* nombre) {
    auto s = registro.Crear<T>(nombre);
    if (!s) throw std::runtime_error(std::string("No está disponible el generador ") + nombre + ".");
    return s;
}

}   // namespace

ServiciosLibros ServiciosLibros::Crear(const common::RegistroPlugins& registro) {
    ServiciosLibros s;
    // The file manager is made directly; only the generators come from the registry.
    s.GestorBases = std::make_unique<Archivodb>();
    s.GeneradorRegistros = servicio<GenerarRegistros>(registro, "ZQ0GEREG.GenerarRegistros");
    s.GeneradorDiario = servicio<GenerarDiario>(registro, "ZQ0GEDIR.GenerarDiario");
    s.GeneradorEstados = servicio<GenerarEstadosFinancieros>(registro, "ZQ0GEESF.GenerarEstadosFinancieros");
    return s;
}

void LibrosElectronicos::Libros_Execute() {
    ServiciosLibros servicios;   // outlives the window
    std::unique_ptr<frmLibros> f;
    try {
        servicios = ServiciosLibros::Crear(common::RegistroPlugins::Instancia());
        f = std::make_unique<frmLibros>(Parametros(), servicios, Parametros().NewHDC);
    } catch (const std::exception& e) {
        app::MsgError(std::string("No se pudo abrir la generación de los libros electrónicos: ") + e.what());
        return;
    }
    f->setWindowModality(Qt::ApplicationModal);
    ui::modalDialogs()(*f);
}

void registrarZQ0LELEC(common::RegistroPlugins& registro) {
    registro.Registrar(kClaseLibrosElectronicos, [] { return std::make_unique<LibrosElectronicos>(); });
}

}   // namespace vorlan::plugins
