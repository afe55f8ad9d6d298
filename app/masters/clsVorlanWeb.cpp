/*
 * Downloads one month of exchange rates and turns the reply into rows, and also opens web pages in
 * the user's browser. InvokeWebRecordset calls InvokeWeb for the body and LeerTiposCambio for the
 * rows, and hands them over only when both succeed. Month, year and address stay in the object
 * between calls. Failures go through NotifyError, which also records whether a box was shown.
 */
#include "clsVorlanWeb.h"

#include <QDesktopServices>
#include <QNetworkInformation>
#include <QSettings>
#include <QUrl>
#include <charconv>

#include "PedidoWeb.h"
#include "common/Mensajes.h"

namespace vorlan::masters {

namespace {

constexpr const char* kModuloWeb = "clsVorlanWeb";

QString qWeb(const std::string& s) { return QString::fromStdString(s); }
bool blanco(const std::string& s) { return qWeb(s).trimmed().isEmpty(); }

// A decimal number written as text, blanks around it allowed.
bool numero(const QString& texto, double& valor) {
    // from_chars ignores the system's locale, so the decimal sign is the point on every computer.
    // The whole text must be consumed: "3.75" passes, while "3.75x" and "1e3" are refused because
    // characters remain.
    const std::string t = texto.trimmed().toStdString();
    if (t.empty()) return false;
    const char* fin = t.data() + t.size();
    const auto r = std::from_chars(t.data(), fin, valor, std::chars_format::fixed);
    return r.ec == std::errc() && r.ptr == fin;
}

} // namespace

const std::string& clsVorlanWeb::Url() {
    if (blanco(url_)) url_ = plantilla_;
    return url_;
}

std::string clsVorlanWeb::getUrl() {
    QString u = qWeb(Url());
    // Both values are percent-encoded, so a blank or "&" in them cannot break the query; month
    // "03" and year "2020" go in unchanged.
    u.replace(QStringLiteral("@MES@"), QString::fromLatin1(QUrl::toPercentEncoding(qWeb(mes_))), Qt::CaseInsensitive);
    u.replace(QStringLiteral("@AÑO@"), QString::fromLatin1(QUrl::toPercentEncoding(qWeb(ano_))), Qt::CaseInsensitive);
    return u.toStdString();
}

void clsVorlanWeb::NotifyError(long plngErrNumber, const std::string& pstrErrDesc, const std::string& pstrModulo,
                               const std::string& pstrFuncname) {
    // Set on every call, also with number 0 after a success, so an earlier failure does not leave
    // it true. A caller can read it to avoid a second box for the same failure.
    ultimaFallaMostrada = plngErrNumber != 0 && !blanco(pstrErrDesc);
    app::ReportaError(plngErrNumber, pstrErrDesc, pstrModulo, pstrFuncname);
}

bool clsVorlanWeb::InvokeWeb(std::string& lstrResponse, const std::string& pMes, const std::string& pAño,
                             const std::string& pUrl) {
    long numero = 0;
    std::string texto;
    // Blank arguments keep the stored values; the checks below look at the result, not at the
    // arguments.
    if (!blanco(pUrl)) url_ = pUrl;
    if (!blanco(pMes)) mes_ = pMes;
    if (!blanco(pAño)) ano_ = pAño;
    if (blanco(mes_)) numero = kErrorAplicacion, texto = "No se ha informado el mes";
    // A blank year is the failure reported, also when the month is blank too.
    if (blanco(ano_)) numero = kErrorAplicacion, texto = "No se ha informado el año";
    if (numero == 0 && blanco(Url())) numero = kErrorAplicacion, texto = "No se ha informado la url";
    if (numero == 0) {
        PedidoWeb pedido;
        pedido.url = qWeb(getUrl());
        pedido.tipoContenido = QStringLiteral("text / xml; charset=utf-8");
        pedido.tiempoEsperaMs = tiempoEsperaMs;
        const RespuestaWeb r = PedirPagina(pedido);
        numero = r.numeroError;
        texto = r.error;
        // The caller's string changes only on success.
        if (numero == 0) lstrResponse = r.cuerpo.toStdString();
    }
    NotifyError(numero, texto, kModuloWeb, "InvokeWeb");
    return numero == 0;
}

bool clsVorlanWeb::InvokeWebRecordset(RecordsetTC& lobjRecordset, const std::string& pMes, const std::string& pAño,
                                      const std::string& pUrl) {
    std::string cuerpo;
    if (!InvokeWeb(cuerpo, pMes, pAño, pUrl)) return false;   // already shown when it had a text
    // Reading can stop at a bad record with some rows already added, so it works on a local list
    // that is moved to the caller only when complete.
    RecordsetTC filas;
    std::string error;
    if (!LeerTiposCambio(cuerpo, filas, error)) {
        NotifyError(kErrorAplicacion, error, kModuloWeb, "InvokeWebRecordset");
        return false;
    }
    lobjRecordset = std::move(filas);
    return true;
}

bool LeerTiposCambio(const std::string& cuerpo, RecordsetTC& filas, std::string& error) {
    // A reply of 51 characters or fewer leaves an empty text here and fails just below for want of
    // the closing tag.
    const QString texto = qWeb(cuerpo).mid(51);
    const qsizetype fin = texto.indexOf(QStringLiteral("</TipoCambio>"), 0, Qt::CaseInsensitive);
    if (fin < 0) {
        error = "La respuesta del servicio de tipos de cambio no es válida: falta \"</TipoCambio>\".";
        return false;
    }
    // Empty parts are kept so that the last piece is the remainder after the final "</Reg>", even
    // when that is empty. Two records give three pieces and the loop reads two; a reply without
    // records gives one piece, no rows and true.
    const QStringList piezas = texto.left(fin).split(QStringLiteral("</Reg>"), Qt::KeepEmptyParts, Qt::CaseInsensitive);
    filas.clear();
    // The piece after the last "</Reg>" is no record.
    for (qsizetype i = 0; i + 1 < piezas.size(); ++i) {
        const QStringList campos = piezas[i].split(QLatin1Char(','));
        if (campos.size() < 3) {
            error = "Registro incompleto en la respuesta del servicio de tipos de cambio: " + piezas[i].toStdString();
            return false;
        }
        TipoCambioDia f;
        // Positions count from 0, so mid(13, 2) takes characters 14 and 15: "07" there gives Dia
        // 7. The range of the day is not checked here; GrabarTiposdeCambio refuses one outside 1
        // to 31. Fields after the third are ignored.
        if (!numero(campos[0].mid(13, 2), f.Dia) || !numero(campos[1], f.Compra) || !numero(campos[2], f.Venta)) {
            error = "Valor no numérico en la respuesta del servicio de tipos de cambio: " + piezas[i].toStdString();
            return false;
        }
        filas.push_back(f);
    }
    return true;
}

std::string PlantillaTipoCambio(QSettings& settings) {
    return PlantillaServicio(settings.value(QString::fromLatin1(kClaveTipoCambio)).toString(), kRutaTipoCambio, "@MES@");
}

bool HayInternet() {
    // instance() is null until a backend has been loaded, so loading is tried at the first call;
    // when none is available the answer is true.
    if (!QNetworkInformation::instance() && !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return true;
    const QNetworkInformation* info = QNetworkInformation::instance();
    if (!info) return true;
    const auto r = info->reachability();
    // A network that reaches only the local machine or site counts as no connection.
    return r == QNetworkInformation::Reachability::Online || r == QNetworkInformation::Reachability::Unknown;
}

// An address that is not valid, or has another scheme, is passed over without a message.
void AbrirPaginaWeb(const std::string& direccion) {
    if (!HayInternet()) {
        app::MsgInformation("No se cuenta con conección Internet en este momento.");
        return;
    }
    const QUrl url(qWeb(direccion), QUrl::StrictMode);
    // Only web pages: an address from the settings never starts a program or opens a file.
    if (url.isValid() && (url.scheme() == QStringLiteral("https") || url.scheme() == QStringLiteral("http")))
        QDesktopServices::openUrl(url);
}

} // namespace vorlan::masters
