/*
 * Keeps plug-in factories under normalised names and runs commands from them. EjecutarPlugin tests
 * the held mark, the registration and the access in that order, then creates, fills, runs and
 * destroys the instance. The held marks live in the registry, so a call sees only those made
 * through the same registry object.
 */
#include "Plugins.h"

#include <optional>
#include <stdexcept>

#include "db/text.h"

namespace vorlan::common {

// Marks a class as held for the lifetime of one EjecutarPlugin call.
class InstanciaRetenida {
public:
    InstanciaRetenida(RegistroPlugins& r, std::string clave) : r_(r), clave_(std::move(clave)) {
        r_.enUso_.insert(clave_);
    }
    ~InstanciaRetenida() { r_.enUso_.erase(clave_); }
    // A copy would erase the mark when destroyed, while the original still holds the class.
    InstanciaRetenida(const InstanciaRetenida&) = delete;
    InstanciaRetenida& operator=(const InstanciaRetenida&) = delete;

private:
    RegistroPlugins& r_;
    std::string clave_;
};

RegistroPlugins& RegistroPlugins::Instancia() {
    static RegistroPlugins registro;
    return registro;
}

// Every lookup goes through this key: " ZQ0RBGEN.RBGeneral " becomes "zq0rbgen.rbgeneral".
std::string RegistroPlugins::clave(std::string_view nombre) {
    return vorlan::db::text::lower(vorlan::db::text::trim(nombre));
}

void RegistroPlugins::Registrar(std::string_view nombre, Fabrica fabrica) {
    const std::string k = clave(nombre);
    if (k.empty()) throw std::invalid_argument("Registrar: nombre de clase vacío");
    if (!fabrica) throw std::invalid_argument("Registrar: la clase " + std::string(nombre) + " no tiene fábrica");
    // Without this test emplace would silently keep the first factory and drop the new one.
    if (fabricas_.count(k)) throw std::invalid_argument("Registrar: la clase " + std::string(nombre) + " ya está registrada");
    // The trimmed name keeps its letter case beside the factory, for Nombres to return.
    fabricas_.emplace(k, std::make_pair(vorlan::db::text::trim(nombre), std::move(fabrica)));
}

bool RegistroPlugins::Registrado(std::string_view nombre) const {
    return fabricas_.count(clave(nombre)) != 0;
}

// The order is that of the hash map, so it is unspecified.
std::vector<std::string> RegistroPlugins::Nombres() const {
    std::vector<std::string> out;
    out.reserve(fabricas_.size());
    for (const auto& [k, v] : fabricas_) out.push_back(v.first);
    return out;
}

std::unique_ptr<Plugin> RegistroPlugins::Crear(std::string_view nombre) const {
    auto it = fabricas_.find(clave(nombre));
    if (it == fabricas_.end()) return nullptr;
    return it->second.second();
}

bool RegistroPlugins::EnUso(std::string_view nombre) const {
    return enUso_.count(clave(nombre)) != 0;
}

ResultadoPlugin EjecutarPlugin(RegistroPlugins& registro, std::string_view clase, const ParametrosdeSesion& sesion,
                               const SelectorPlugin& selector, const VerificacionAcceso& acceso,
                               bool instanciaNueva, const PreparacionPlugin& preparar) {
    if (!instanciaNueva && registro.EnUso(clase)) return ResultadoPlugin::Ignorado;
    if (!registro.Registrado(clase)) return ResultadoPlugin::NoRegistrado;
    if (acceso && !acceso()) return ResultadoPlugin::AccesoDenegado;

    // Held from creation to release, so that a click reaching the dispatcher while the
    // plug-in's modal window runs is ignored.
    std::optional<InstanciaRetenida> retenida;
    // The key must match what clave() yields, or EnUso would miss the mark. A call with
    // instanciaNueva sets none, so its end cannot erase the mark of an outer call.
    if (!instanciaNueva) retenida.emplace(registro, vorlan::db::text::lower(vorlan::db::text::trim(clase)));
    auto plugin = registro.Crear<ComandoPlugin>(clase);
    if (!plugin) return ResultadoPlugin::NoEsComando;

    // The selector goes into a copy, leaving the caller's session unchanged.
    ParametrosdeSesion p = sesion;
    p.setSelector(selector);
    plugin->AsignarParametros(p);
    if (preparar) preparar(*plugin);
    plugin->Execute();
    // If Execute throws, this is skipped, but plugin, declared after retenida, is still destroyed
    // before the mark is erased.
    plugin.reset();
    return ResultadoPlugin::Ejecutado;
}

} // namespace vorlan::common
