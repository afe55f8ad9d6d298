/*
 * Sends one web request and waits for its outcome in a local event loop, so the caller gets a
 * finished RespuestaWeb as from a plain call. The handlers for redirect, time-out and size end the
 * request with abort and leave a flag behind; the code after the loop reads the flags to tell
 * these cases apart. The address test is applied to the first address and again to each redirect.
 */
#include "PedidoWeb.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <optional>

namespace vorlan::masters {

RespuestaWeb PedirPagina(const PedidoWeb& p) {
    RespuestaWeb r;
    const QUrl url(p.url, QUrl::StrictMode);
    if (!DireccionServicioSegura(url)) {
        r.numeroError = kErrorAplicacion;
        r.error = "La dirección del servicio no es válida o no es segura (https): " + p.url.toStdString();
        return r;
    }
    // Declared before the reply, so the reply is destroyed first, while its manager still exists.
    QNetworkAccessManager red;
    QNetworkRequest pedido(url);
    if (!p.tipoContenido.isEmpty()) pedido.setHeader(QNetworkRequest::ContentTypeHeader, p.tipoContenido);
    for (const auto& [nombre, valor] : p.cabeceras) pedido.setRawHeader(nombre, valor);
    // Under this policy a redirect waits until redirectAllowed is emitted, which the handler below
    // does after testing the target.
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    pedido.setMaximumRedirectsAllowed(5);
    std::unique_ptr<QNetworkReply> reply(p.envio.isEmpty() ? red.get(pedido) : red.post(pedido, p.envio));
    QNetworkReply* rp = reply.get();
    bool agotado = false, excedido = false, desviado = false;
    // A redirect goes on only to an address the first one could have been.
    QObject::connect(rp, &QNetworkReply::redirected, rp, [&](const QUrl& destino) {
        // The target may be relative, so it is resolved against the current address before the
        // test.
        if (DireccionServicioSegura(rp->url().resolved(destino))) {
            emit rp->redirectAllowed();
            return;
        }
        desviado = true;
        rp->abort();
    });
    QEventLoop espera;
    QTimer reloj;
    reloj.setSingleShot(true);
    QObject::connect(&reloj, &QTimer::timeout, rp, [&] {
        agotado = true;
        rp->abort();
    });
    QObject::connect(rp, &QNetworkReply::downloadProgress, rp, [&](qint64 recibido, qint64) {
        // Stops a large download while it is still arriving; the flag keeps abort from being
        // called twice.
        if (recibido > p.maximo && !excedido) {
            excedido = true;
            rp->abort();
        }
    });
    QObject::connect(rp, &QNetworkReply::finished, &espera, &QEventLoop::quit);
    // One limit for the whole exchange, redirects and body included.
    reloj.start(p.tiempoEsperaMs);
    // A reply that is already finished would not emit finished again, and the loop would have
    // nothing to end it. Clicks and keys stay queued during the wait, but timers and other events
    // still run.
    if (!rp->isFinished()) espera.exec(QEventLoop::ExcludeUserInputEvents);
    reloj.stop();
    const QVariant estado = rp->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    r.estado = estado.isValid() ? estado.toInt() : 0;
    const auto demasiado = [&] {
        r.numeroError = kErrorAplicacion;
        r.error = "La respuesta del servicio excede el tamaño permitido";
    };
    // Causes set by the handlers come first: abort leaves an error of its own on the reply, and a
    // status may already have arrived.
    if (desviado) {
        r.numeroError = kErrorAplicacion;
        r.error = "El servicio redirigió el pedido a una dirección que no es segura";
    } else if (agotado) {
        r.numeroError = QNetworkReply::TimeoutError;
        // Rounded up to whole seconds: 1500 ms is shown as 2 s.
        r.error = "El servicio no respondió a tiempo (" + std::to_string((p.tiempoEsperaMs + 999) / 1000) + " s)";
    } else if (excedido)
        demasiado();
    else if (r.estado != 0 && r.estado != 200)
        r.numeroError = kErrorAplicacion;   // no description: the caller shows nothing
    else if (rp->error() != QNetworkReply::NoError) {
        // Reached with status 0 or 200: no HTTP answer came, or it broke off later. Other statuses
        // are taken before this, as Qt reports many of them as errors too.
        r.numeroError = rp->error();
        r.error = rp->errorString().toStdString();
    } else {
        // One byte past the limit is enough to tell a body of exactly maximo bytes, which is
        // accepted, from a longer one.
        const QByteArray cuerpo = rp->read(p.maximo + 1);
        if (cuerpo.size() > p.maximo)
            demasiado();
        else {
            static const QRegularExpression juego(QStringLiteral("charset\\s*=\\s*\"?([A-Za-z0-9_.:-]+)"),
                                                  QRegularExpression::CaseInsensitiveOption);
            const auto m = juego.match(rp->header(QNetworkRequest::ContentTypeHeader).toString());
            std::optional<QStringConverter::Encoding> cod;
            // A character set Qt does not know leaves this empty, and the body is decoded as if
            // none had been named.
            if (m.hasMatch()) cod = QStringConverter::encodingForName(m.captured(1).toLatin1().constData());
            QStringDecoder decodificador(cod.value_or(p.latin1PorDefecto ? QStringConverter::Latin1 : QStringConverter::Utf8));
            r.cuerpo = decodificador(cuerpo);
        }
    }
    return r;
}

bool DireccionServicioSegura(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    // QUrl keeps the scheme in lower case, so a plain comparison will do.
    if (url.scheme() == QStringLiteral("https")) return true;
    if (url.scheme() != QStringLiteral("http")) return false;
    if (url.host().compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) return true;
    // A host name that is not a numeric address gives a null address and is refused; no name
    // look-up is made.
    const QHostAddress a(url.host());
    return !a.isNull() && a.isLoopback();
}

std::string PlantillaServicio(const QString& valor, const char* ruta, const char* marca) {
    QString base = valor.trimmed();
    if (base.isEmpty()) return {};
    // The marker is found in either letter case, and such a value is returned trimmed but
    // otherwise as typed.
    if (base.contains(QString::fromUtf8(marca), Qt::CaseInsensitive)) return base.toStdString();
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    // Trailing slashes are gone by now, so ruta has to bring its own leading slash.
    return (base + QString::fromUtf8(ruta)).toStdString();
}

} // namespace vorlan::masters
