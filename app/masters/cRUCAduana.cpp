#include "cRUCAduana.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSettings>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>
#include <optional>

#include "common/Mensajes.h"

namespace vorlan::masters {

namespace {

constexpr const char* kModulo = "Sunat.cRUC";
constexpr int kLargoNombre = 80;
constexpr int kLargoDireccion = 100;

QString q(const std::string& s) { return QString::fromStdString(s); }

QString trimmed(const std::string& s) { return q(s).trimmed(); }

// The visible text of an HTML fragment: tags taken out, runs of blanks made one.
QString textoVisible(const QString& html) {
    static const QRegularExpression etiqueta(QStringLiteral("<[^>]*>"));
    static const QRegularExpression blancos(QStringLiteral("\\s+"));
    QString t = html;
    t.replace(etiqueta, QStringLiteral(" "));
    t.replace(blancos, QStringLiteral(" "));
    return t.trimmed();
}

QString cortar(const QString& t, int largo) { return t.left(largo).trimmed(); }

} // namespace

cRUCAduana::cRUCAduana(std::string plantilla) : plantilla_(std::move(plantilla)) {}

const std::string& cRUCAduana::Url() {
    if (trimmed(url_).isEmpty()) url_ = plantilla_;
    return url_;
}

std::string cRUCAduana::getUrl() {
    QString u = q(Url());
    u.replace(QStringLiteral("@RUC@"), QString::fromLatin1(QUrl::toPercentEncoding(q(ruc_))), Qt::CaseInsensitive);
    u.replace(QStringLiteral("@Nombre@"), QString::fromLatin1(QUrl::toPercentEncoding(q(nombre_))), Qt::CaseInsensitive);
    return u.toStdString();
}

void cRUCAduana::registrarError(long numero, const std::string& descripcion) {
    if (numeroError_ != 0) return;   // the first error ends the fetch and is the one reported
    numeroError_ = numero;
    descripcionError_ = descripcion;
}

bool cRUCAduana::InvokeWeb(std::string& respuesta, const std::string& ruc, const std::string& nombre,
                           const std::string& direccion) {
    numeroError_ = 0;
    descripcionError_.clear();
    if (!trimmed(direccion).isEmpty()) url_ = direccion;
    if (trimmed(Url()).isEmpty()) registrarError(kErrorAplicacion, "No se ha informado la url");
    if (!trimmed(ruc).isEmpty()) ruc_ = ruc;
    if (trimmed(ruc_).isEmpty()) registrarError(kErrorAplicacion, "No se ha informado el RUC");
    if (!trimmed(nombre).isEmpty()) nombre_ = nombre;

    if (numeroError_ == 0) {
        const QUrl url(q(getUrl()), QUrl::StrictMode);
        if (!url.isValid() || (url.scheme() != QStringLiteral("http") && url.scheme() != QStringLiteral("https")) ||
            url.host().isEmpty())
            registrarError(kErrorAplicacion, "La dirección del servicio no es válida: " + Url());
        else {
            QNetworkAccessManager red;
            QNetworkRequest pedido(url);
            pedido.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/html; charset=iso-8859-1"));
            pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
            QNetworkReply* r = red.get(pedido);
            bool agotado = false, excedido = false;
            QEventLoop espera;
            QTimer reloj;
            reloj.setSingleShot(true);
            QObject::connect(&reloj, &QTimer::timeout, r, [&] {
                agotado = true;
                r->abort();
            });
            QObject::connect(r, &QNetworkReply::downloadProgress, r, [&](qint64 recibido, qint64) {
                if (recibido > kRespuestaMaxima && !excedido) {
                    excedido = true;
                    r->abort();
                }
            });
            QObject::connect(r, &QNetworkReply::finished, &espera, &QEventLoop::quit);
            reloj.start(tiempoEsperaMs);
            if (!r->isFinished()) espera.exec(QEventLoop::ExcludeUserInputEvents);
            reloj.stop();
            const QVariant estado = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            if (agotado)
                registrarError(QNetworkReply::TimeoutError,
                               "El servicio no respondió a tiempo (" + std::to_string((tiempoEsperaMs + 999) / 1000) + " s)");
            else if (excedido)
                registrarError(kErrorAplicacion, "La respuesta del servicio excede el tamaño permitido");
            else if (estado.isValid() && estado.toInt() != 200)
                registrarError(kErrorAplicacion, "");   // no description: nothing is shown
            else if (r->error() != QNetworkReply::NoError)
                registrarError(r->error(), r->errorString().toStdString());
            else {
                const QByteArray cuerpo = r->read(kRespuestaMaxima + 1);
                if (cuerpo.size() > kRespuestaMaxima)
                    registrarError(kErrorAplicacion, "La respuesta del servicio excede el tamaño permitido");
                else {
                    // The page's own character set when it names one; the requested one otherwise.
                    static const QRegularExpression juego(QStringLiteral("charset\\s*=\\s*\"?([A-Za-z0-9_.:-]+)"),
                                                          QRegularExpression::CaseInsensitiveOption);
                    const auto m = juego.match(r->header(QNetworkRequest::ContentTypeHeader).toString());
                    std::optional<QStringConverter::Encoding> cod;
                    if (m.hasMatch()) cod = QStringConverter::encodingForName(m.captured(1).toLatin1().constData());
                    QStringDecoder decodificador(cod.value_or(QStringConverter::Latin1));
                    respuesta = QString(decodificador(cuerpo)).toStdString();
                }
            }
            delete r;
        }
    }
    const bool ok = numeroError_ == 0;
    if (!ok) app::ReportaError(numeroError_, descripcionError_, kModulo, "InvokeWeb");
    return ok;
}

bool cRUCAduana::InvokeWebData(DatosContribuyente& datos, const std::string& ruc, const std::string& nombre,
                               const std::string& direccion) {
    std::string respuesta;
    if (!InvokeWeb(respuesta, ruc, nombre, direccion)) return false;
    if (q(respuesta).contains(QString::fromUtf8(kAvisoTemporal), Qt::CaseInsensitive)) {
        // A temporary error of the service: asked once more, and the second page is read as it comes.
        respuesta.clear();
        if (!InvokeWeb(respuesta, ruc, nombre, direccion)) return false;
    }
    std::string nombreLeido, direccionLeida;
    bool conDireccion = false;
    if (!LeerDeclarante(LimpiarRespuesta(respuesta), nombreLeido, direccionLeida, conDireccion)) {
        registrarError(kErrorAplicacion, "");
        return false;
    }
    datos[0] = nombreLeido;
    if (conDireccion) datos[3] = direccionLeida;
    return true;
}

std::string LimpiarRespuesta(const std::string& html) {
    static const std::pair<const char*, const char*> kReemplazos[] = {
        {"\n", ""},          {"\r", ""},          {"\t", ""},          {"&#209;", "Ñ"},     {"&#xD1;", "Ñ"},
        {"&#193;", "Á"},     {"&#201;", "É"},     {"&#205;", "Í"},     {"&#211;", "Ó"},     {"&#218;", "Ú"},
        {"&#xC1;", "Á"},     {"&#xC9;", "É"},     {"&#xCD;", "Í"},     {"&#xD3;", "Ó"},     {"&#xDA;", "Ú"},
        {"&amp;", "&"},      {"?", " "},          {"&#39;", " "},
    };
    QString t = q(html);
    for (const auto& [de, a] : kReemplazos) t.replace(QString::fromUtf8(de), QString::fromUtf8(a), Qt::CaseInsensitive);
    return t.toStdString();
}

bool LeerDeclarante(const std::string& limpia, std::string& nombre, std::string& direccion, bool& conDireccion) {
    // The name is the value cell of the row whose label cell reads "Nombre"; the address is the
    // value cell of the row that follows. Blanks, attributes and the letter case of the tags
    // may vary.
    static const QRegularExpression filaNombre(
        QStringLiteral("<tr[^>]*>\\s*<td[^>]*>\\s*(?:<p[^>]*>\\s*)?<b[^>]*>\\s*Nombre\\s*</b>\\s*(?:</p>\\s*)?</td>"
                       "\\s*<td[^>]*>(.*?)</td>\\s*</tr>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression filaSiguiente(
        QStringLiteral("\\s*<tr[^>]*>\\s*<td[^>]*>.*?</td>\\s*<td[^>]*>(.*?)</td>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    conDireccion = false;
    const QString pagina = q(limpia);
    const auto m = filaNombre.match(pagina);
    if (!m.hasMatch()) return false;
    const QString n = cortar(textoVisible(m.captured(1)), kLargoNombre);
    if (n.isEmpty()) return false;
    nombre = n.toStdString();
    const auto d = filaSiguiente.match(pagina, m.capturedEnd(0), QRegularExpression::NormalMatch,
                                       QRegularExpression::AnchorAtOffsetMatchOption);
    if (d.hasMatch()) {
        direccion = cortar(textoVisible(d.captured(1)), kLargoDireccion).toStdString();
        conDireccion = true;
    }
    return true;
}

std::string PlantillaDeclarante(QSettings& settings) {
    QString base = settings.value(QString::fromLatin1(kClaveServicio)).toString().trimmed();
    if (base.isEmpty()) return {};
    if (base.contains(QStringLiteral("@RUC@"), Qt::CaseInsensitive)) return base.toStdString();
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    return (base + QString::fromLatin1(kRutaDeclarante)).toStdString();
}

bool ConsultarContribuyente(DatosContribuyente& datos, const std::string& ruc, QSettings& settings) {
    long numero = 0;
    std::string descripcion;
    bool encontrado = false;
    try {
        cRUCAduana consulta(PlantillaDeclarante(settings));
        encontrado = consulta.InvokeWebData(datos, ruc, std::string(), std::string());
        // The failure was shown by the lookup when it had something to say.
        if (!encontrado) numero = kErrorAplicacion;
    } catch (const std::exception& e) {
        numero = kErrorAplicacion;
        descripcion = e.what();
    }
    app::ReportaError(numero, descripcion, "BuscarDatosSUNAT", "Principal.BoletaFactura.BuscarDatosSUNAT");
    return encontrado;
}

} // namespace vorlan::masters
