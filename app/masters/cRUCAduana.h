#pragma once
// The taxpayer lookup on the customs authority's public declarant page: one HTTP GET for a RUC,
// the taxpayer's name and street address read out of the returned HTML.
//
// The server is a setting: key "ServicioDeclaranteAduanas" of section "ApVorlan28" holds its
// base address (scheme and host, e.g. "https://servidor"), to which the fixed page path is
// appended; a value that already holds "@RUC@" is taken as the whole address template. There
// is no built-in address: while the setting is empty the lookup answers "No se ha informado la
// url".
#include <array>
#include <cstdint>
#include <string>

#include "PedidoWeb.h"

class QSettings;

namespace vorlan::masters {

// The caller's data array, indexes 0 to 5: 0 receives the name, 3 the street address.
using DatosContribuyente = std::array<std::string, 6>;

inline constexpr const char* kRutaDeclarante = "/servlet/CGDeclarante?accion=init&CG_Codigo=@RUC@&CG_DNombre=@Nombre@";
inline constexpr const char* kClaveServicio = "ApVorlan28/ServicioDeclaranteAduanas";
inline constexpr const char* kAvisoTemporal = "Si el problema persiste, avisar a nuestra oficina.";

class cRUCAduana {
public:
    // plantilla: the address template used while Url is blank (from the setting).
    explicit cRUCAduana(std::string plantilla = {});

    // The stored template; a blank one is first replaced by the default template.
    const std::string& Url();
    void Url(const std::string& url) { url_ = url; }
    const std::string& RUC() const { return ruc_; }
    void RUC(const std::string& ruc) { ruc_ = ruc; }
    const std::string& Nombre() const { return nombre_; }
    void Nombre(const std::string& nombre) { nombre_ = nombre; }
    // The request address: Url with "@RUC@" and "@Nombre@" (any letter case) replaced by the
    // percent-encoded RUC and name.
    std::string getUrl();

    // Fetches the page into respuesta (the reply body, decoded). False on any failure, which is
    // shown (title "Sunat.cRUC.InvokeWeb") unless it has no description (an HTTP status other
    // than 200).
    bool InvokeWeb(std::string& respuesta, const std::string& ruc, const std::string& nombre, const std::string& direccion);
    // Fetches and reads the page: true with element 0 (name, at most 80 characters) and, when
    // the page shows it, element 3 (address, at most 100) written. False when the fetch failed
    // or the page holds no taxpayer; the array is then untouched. Elements 1, 2, 4 and 5 are
    // never written.
    bool InvokeWebData(DatosContribuyente& datos, const std::string& ruc, const std::string& nombre,
                       const std::string& direccion);

    // Time allowed for one request, in milliseconds.
    int tiempoEsperaMs = 20000;
    // Largest reply body accepted, in bytes.
    static constexpr std::int64_t kRespuestaMaxima = 2 * 1024 * 1024;

    // The last recorded error (0 and empty when the last call succeeded).
    long numeroError() const { return numeroError_; }
    const std::string& descripcionError() const { return descripcionError_; }

private:
    void registrarError(long numero, const std::string& descripcion);
    std::string plantilla_;
    std::string url_, ruc_, nombre_;
    long numeroError_ = 0;
    std::string descripcionError_;
};

// The reply cleaned for reading: line breaks and tabs taken out, the entities of the accented
// capitals, "&amp;" and "&#39;" decoded, "?" and the apostrophe made blanks.
std::string LimpiarRespuesta(const std::string& html);
// Reads the name (row "Nombre") and the address (the next row's value cell) out of a cleaned
// page. False when the page holds no name.
bool LeerDeclarante(const std::string& limpia, std::string& nombre, std::string& direccion, bool& conDireccion);

// The address template from the settings; empty when the service is not configured.
std::string PlantillaDeclarante(QSettings& settings);

// The program's taxpayer lookup by RUC: fills element 0 (name) and element 3 (address) of the
// caller's array; a failed lookup leaves the array as it was and never raises. A failure of
// the request is shown by the lookup itself; a RUC without a taxpayer passes silently.
// True when the taxpayer was found.
bool ConsultarContribuyente(DatosContribuyente& datos, const std::string& ruc, QSettings& settings);

} // namespace vorlan::masters
