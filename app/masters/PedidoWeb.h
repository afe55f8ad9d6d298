#pragma once
// The one path of every web request of the program: an HTTP GET or POST of a web service,
// waited for with a time-out while the window keeps painting. Used by the exchange-rate client,
// the customs declarant lookup and the tax authority's document check.
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vorlan::masters {

struct RespuestaWeb {
    int estado = 0;          // HTTP status; 0 when no reply came
    long numeroError = 0;    // 0 when the request got a reply with status 200
    std::string error;       // description; empty for a status other than 200
    QString cuerpo;          // the body decoded by the reply's character set
};

struct PedidoWeb {
    QString url;
    QString tipoContenido;                     // the "Content-Type" request header
    int tiempoEsperaMs = 20000;
    std::int64_t maximo = 2 * 1024 * 1024;     // largest body accepted, in bytes
    bool latin1PorDefecto = false;             // the body's character set when the reply names none (else UTF-8)
    QByteArray envio;                          // a body to POST; empty: a GET
    std::vector<std::pair<QByteArray, QByteArray>> cabeceras;   // further request headers
};

// Number of the errors recorded by the program itself (first application error number).
inline constexpr long kErrorAplicacion = 0x80040001L;

// Sends the request. Only an address DireccionServicioSegura accepts is asked, and a redirect is
// followed only to such an address; https certificates are verified. The wait lets window events
// other than user input run, so the window repaints while it waits.
RespuestaWeb PedirPagina(const PedidoWeb& pedido);

// True for an address the program may send a request to: https, or plain http to this
// computer (a local test server).
bool DireccionServicioSegura(const QUrl& url);

// The template of a service address from a setting that holds its base address (scheme and
// host): the base followed by ruta. A value that already holds marca is the whole template.
// Empty when the setting is empty.
std::string PlantillaServicio(const QString& base, const char* ruta, const char* marca);

} // namespace vorlan::masters
