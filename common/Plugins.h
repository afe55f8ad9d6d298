#pragma once
// The plug-in interface and the registry that creates a deliverable's class by its name
// ("ZQ0ARCDB.Archivodb", "ZQ0RBGEN.RBGeneral" ...).
//
// Every plug-in library registers its class explicitly: it offers a function such as
//     void registrarZQ0RBGEN(vorlan::common::RegistroPlugins& r) {
//         r.Registrar("ZQ0RBGEN.RBGeneral", [] { return std::make_unique<RBGeneral>(); });
//     }
// and declares itself in its folder's CMakeLists with vorlan_plugin(ZQ0RBGEN); the build
// generates the one list that calls every such function at start-up (plugins/RegistroPrograma.h).
// (Static libraries drop objects that nothing references, so registration by static
// initialisation is not used.)
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ParametrosdeSesion.h"

namespace vorlan::common {

// What every deliverable class is.
class Plugin {
public:
    virtual ~Plugin() = default;
};

// A service library: properties and methods, no action. Its callers keep an instance as long
// as they need it.
class ServicioPlugin : public Plugin {};

// A command plug-in: given the session values, it runs its single action (the member whose
// name ends in "_Execute") and is released.
class ComandoPlugin : public Plugin {
public:
    // Sets the session values, the selector members included.
    virtual void AsignarParametros(const ParametrosdeSesion& p) { parametros_ = p; }
    const ParametrosdeSesion& Parametros() const { return parametros_; }
    // Runs the action; a plug-in forwards it to its own "..._Execute" member.
    virtual void Execute() = 0;

protected:
    ParametrosdeSesion parametros_;
};

class RegistroPlugins {
public:
    using Fabrica = std::function<std::unique_ptr<Plugin>()>;

    // The registry of the program. Filled once at start-up; tests may use their own instances.
    static RegistroPlugins& Instancia();

    // Registers a class under its name (compared without regard to case). A name registered
    // twice, an empty name or an empty factory throws std::invalid_argument.
    void Registrar(std::string_view nombre, Fabrica fabrica);
    bool Registrado(std::string_view nombre) const;
    std::vector<std::string> Nombres() const;

    // A new instance of the class; nullptr when the name is not registered.
    std::unique_ptr<Plugin> Crear(std::string_view nombre) const;
    // A new instance as T (ComandoPlugin, a service interface ...); nullptr when the name is not
    // registered or the class is not a T.
    template <class T>
    std::unique_ptr<T> Crear(std::string_view nombre) const {
        auto p = Crear(nombre);
        if (auto* t = dynamic_cast<T*>(p.get())) {
            p.release();
            return std::unique_ptr<T>(t);
        }
        return nullptr;
    }

    // True while EjecutarPlugin holds an instance of the class.
    bool EnUso(std::string_view nombre) const;

private:
    friend class InstanciaRetenida;
    static std::string clave(std::string_view nombre);
    std::unordered_map<std::string, std::pair<std::string, Fabrica>> fabricas_;   // key: lower-case name
    std::set<std::string> enUso_;
};

enum class ResultadoPlugin {
    Ejecutado,         // the action ran and the instance was released
    Ignorado,          // an instance of the class is still held: the click is ignored
    NoRegistrado,      // no class of that name
    NoEsComando,       // the class is a service library, it has no action
    AccesoDenegado     // the access check refused: nothing was created
};

// Whether the user may run the command now; called just before the plug-in is created.
using VerificacionAcceso = std::function<bool()>;
// Sets a class's own members (beyond the session values) just before its action runs.
using PreparacionPlugin = std::function<void(ComandoPlugin&)>;

// Runs a command plug-in: ignores the call while an instance of that class is held; otherwise
// creates the class, sets the session values and the selector, runs its action synchronously
// and releases it. An error thrown by the action reaches the caller after the instance is
// released. With instanciaNueva the class gets a new instance on every call, held or not.
// `preparar` sets the members of the class's own after the session values.
[[nodiscard]] ResultadoPlugin EjecutarPlugin(RegistroPlugins& registro, std::string_view clase,
                                             const ParametrosdeSesion& sesion,
                                             const SelectorPlugin& selector = {},
                                             const VerificacionAcceso& acceso = {},
                                             bool instanciaNueva = false,
                                             const PreparacionPlugin& preparar = {});

} // namespace vorlan::common
