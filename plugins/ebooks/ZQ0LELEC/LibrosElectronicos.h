#pragma once
// ZQ0LELEC: the electronic books of the processing period (command "GenerarPLE"), the command
// plug-in "ZQ0LELEC.LibrosElectronicos". Its action shows the book-selection window frmLibros
// modally over the main window; everything else happens in that window.
#include <memory>

#include "Plugins.h"

namespace vorlan::plugins {

class Archivodb;
class GenerarRegistros;
class GenerarDiario;
class GenerarEstadosFinancieros;

inline constexpr const char* kClaseLibrosElectronicos = "ZQ0LELEC.LibrosElectronicos";

// The services the window uses for the life of the plug-in: the database file manager and the
// three generators, the generators created by their registered names.
struct ServiciosLibros {
    std::unique_ptr<Archivodb> GestorBases;
    std::unique_ptr<GenerarRegistros> GeneradorRegistros;
    std::unique_ptr<GenerarDiario> GeneradorDiario;
    std::unique_ptr<GenerarEstadosFinancieros> GeneradorEstados;

    ServiciosLibros();
    ~ServiciosLibros();
    ServiciosLibros(ServiciosLibros&&) noexcept;
    ServiciosLibros& operator=(ServiciosLibros&&) noexcept;
    // Throws std::runtime_error naming a generator the registry does not hold.
    static ServiciosLibros Crear(const common::RegistroPlugins& registro);
};

class LibrosElectronicos : public common::ComandoPlugin {
public:
    void Execute() override { Libros_Execute(); }
    // Shows the window; a window that cannot be loaded is told.
    void Libros_Execute();
};

void registrarZQ0LELEC(common::RegistroPlugins& registro);

}   // namespace vorlan::plugins
