#include "ClienteSUNAT.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <memory>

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

    QNetworkAccessManager red;
    QNetworkRequest pedido(url);
    pedido.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    const QByteArray credencial = QByteArray::fromStdString(RUCEmpresa + Usuario + ":" + Clave).toBase64();
    pedido.setRawHeader("Authorization", "Basic " + credencial);
    std::unique_ptr<QNetworkReply> respuesta(red.post(pedido, QJsonDocument(cuerpo).toJson(QJsonDocument::Compact)));
    QNetworkReply* r = respuesta.get();
    bool agotado = false;
    QEventLoop espera;
    QTimer reloj;
    reloj.setSingleShot(true);
    QObject::connect(&reloj, &QTimer::timeout, r, [&] {
        agotado = true;
        r->abort();
    });
    QObject::connect(r, &QNetworkReply::finished, &espera, &QEventLoop::quit);
    reloj.start(tiempoEsperaMs);
    if (!r->isFinished()) espera.exec(QEventLoop::ExcludeUserInputEvents);
    reloj.stop();
    if (agotado) return Falla("El servicio no respondió a tiempo");
    const QVariant estado = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (r->error() != QNetworkReply::NoError && !(estado.isValid() && estado.toInt() != 200))
        return Falla(r->errorString().toStdString());
    if (estado.isValid() && estado.toInt() != 200)
        return Falla("El servicio respondió con el estado " + std::to_string(estado.toInt()));
    const QByteArray datos = r->read(kMaximo + 1);
    if (datos.size() > kMaximo) return Falla("La respuesta del servicio excede el tamaño permitido");
    const QJsonDocument doc = QJsonDocument::fromJson(datos);
    if (!doc.isObject()) return Falla("La respuesta del servicio no es válida");
    const QString codigo = doc.object().value(QStringLiteral("codigo")).toString().left(4).leftJustified(4, QLatin1Char(' '));
    const QString mensaje = doc.object().value(QStringLiteral("mensaje")).toString();
    return (codigo + mensaje).toStdString();
}

} // namespace vorlan::vouchers
