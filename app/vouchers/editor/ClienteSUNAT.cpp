/*
 * Asks a web service about one document and folds the outcome into a single text whose first four
 * characters are a code. The address check, the JSON body, the request and the reading of the
 * reply follow in that order, and a step that fails returns at once through Falla, so the caller
 * tells the cases apart by the prefix alone.
 */
#include "ClienteSUNAT.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include "PedidoWeb.h"

namespace vorlan::vouchers {

namespace {

constexpr qint64 kMaximo = 256 * 1024;

std::string Falla(const std::string& descripcion) { return "9999" + descripcion; }

} // namespace

std::string ClienteSUNAT::ConsultarComprobante(const std::string& ruc, const std::string& tipo,
                                               const std::string& serie, const std::string& numero) const {
    if (Direccion.trimmed().isEmpty()) return Falla("No se ha informado la url");
    const QUrl url(Direccion.trimmed(), QUrl::StrictMode);
    if (!masters::DireccionServicioSegura(url))
        return Falla("La dirección del servicio no es válida o no es segura (https)");

    QJsonObject cuerpo;
    cuerpo.insert(QStringLiteral("rucEmisor"), QString::fromStdString(ruc).trimmed());
    cuerpo.insert(QStringLiteral("codComp"), QString::fromStdString(tipo).trimmed());
    cuerpo.insert(QStringLiteral("numeroSerie"), QString::fromStdString(serie).trimmed());
    cuerpo.insert(QStringLiteral("numero"), QString::fromStdString(numero).trimmed());

    masters::PedidoWeb pedido;
    pedido.url = url.toString();
    pedido.tipoContenido = QStringLiteral("application/json");
    pedido.tiempoEsperaMs = tiempoEsperaMs;
    pedido.maximo = kMaximo;
    pedido.envio = QJsonDocument(cuerpo).toJson(QJsonDocument::Compact);
    const QByteArray credencial = QByteArray::fromStdString(RUCEmpresa + Usuario + ":" + Clave).toBase64();
    pedido.cabeceras.emplace_back("Authorization", "Basic " + credencial);
    const masters::RespuestaWeb r = masters::PedirPagina(pedido);
    // A status other than 200 is reported by its number, so this test comes before the general
    // one: an error with estado 500 ends in "estado 500", while an error with estado 0 or 200
    // falls through to the request's own text.
    if (r.numeroError != 0 && r.estado != 0 && r.estado != 200)
        return Falla("El servicio respondió con el estado " + std::to_string(r.estado));
    if (r.numeroError != 0) return Falla(r.error);
    const QByteArray datos = r.cuerpo.toUtf8();
    const QJsonDocument doc = QJsonDocument::fromJson(datos);
    if (!doc.isObject()) return Falla("La respuesta del servicio no es válida");
    // Cut or blank-filled to exactly four characters so that the message starts at a fixed
    // position: "1" with "Ok" gives "1   Ok". A missing or non-text codigo becomes four blanks.
    const QString codigo = doc.object().value(QStringLiteral("codigo")).toString().left(4).leftJustified(4, QLatin1Char(' '));
    const QString mensaje = doc.object().value(QStringLiteral("mensaje")).toString();
    return (codigo + mensaje).toStdString();
}

} // namespace vorlan::vouchers
