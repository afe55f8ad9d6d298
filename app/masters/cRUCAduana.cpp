/*
 * Fetches a taxpayer's page from the configured address and extracts the name and street address
 * from its HTML. ConsultarContribuyente builds a cRUCAduana with the template from the settings
 * and calls InvokeWebData, which gets the page through InvokeWeb, cleans it with LimpiarRespuesta
 * and reads it with LeerDeclarante. The object keeps address, RUC and name between calls, so a
 * blank argument reuses the earlier value. The error number and text are reset at the start of
 * InvokeWeb and decide its result.
 */
#include "cRUCAduana.h"

#include <QRegularExpression>
#include <QSettings>
#include <QUrl>

#include "PedidoWeb.h"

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
    // Each tag becomes a blank, not nothing, so "AV. LIMA<br>CERCADO" gives "AV. LIMA CERCADO"
    // instead of joining the two words; the extra blanks this leaves are then reduced to one.
    static const QRegularExpression etiqueta(QStringLiteral("<[^>]*>"));
    static const QRegularExpression blancos(QStringLiteral("\\s+"));
    QString t = html;
    t.replace(etiqueta, QStringLiteral(" "));
    t.replace(blancos, QStringLiteral(" "));
    return t.trimmed();
}

// Trimmed again after the cut, because the last character kept may be a blank; the result can
// therefore be shorter than largo.
QString cortar(const QString& t, int largo) { return t.left(largo).trimmed(); }

} // namespace

cRUCAduana::cRUCAduana(std::string plantilla) : plantilla_(std::move(plantilla)) {}

// The fallback is stored in url_, so from then on the template counts as the object's own address
// until another one is set.
const std::string& cRUCAduana::Url() {
    if (trimmed(url_).isEmpty()) url_ = plantilla_;
    return url_;
}

std::string cRUCAduana::getUrl() {
    QString u = q(Url());
    // Encoding keeps a value inside its own query field: "A&B" travels as "A%26B". It also turns
    // "@" into "%40", so a RUC that happened to contain "@Nombre@" would not be filled in by the
    // second replacement.
    u.replace(QStringLiteral("@RUC@"), QString::fromLatin1(QUrl::toPercentEncoding(q(ruc_))), Qt::CaseInsensitive);
    u.replace(QStringLiteral("@Nombre@"), QString::fromLatin1(QUrl::toPercentEncoding(q(nombre_))), Qt::CaseInsensitive);
    return u.toStdString();
}

void cRUCAduana::registrarError(long numero, const std::string& descripcion) {
    if (numeroError_ != 0) return;   // the first error ends the fetch and is the one reported
    numeroError_ = numero;
    descripcionError_ = descripcion;
}

// The checks run in the order address, RUC, security of the address; with both address and RUC
// missing, the address is the failure shown. respuesta is written only when the request succeeds.
bool cRUCAduana::InvokeWeb(std::string& respuesta, const std::string& ruc, const std::string& nombre,
                           const std::string& direccion) {
    numeroError_ = 0;
    descripcionError_.clear();
    // A non-blank argument replaces the stored value before it is checked, while a blank one
    // leaves what an earlier call or setter put there.
    if (!trimmed(direccion).isEmpty()) url_ = direccion;
    if (trimmed(Url()).isEmpty()) registrarError(kErrorAplicacion, "No se ha informado la url");
    if (!trimmed(ruc).isEmpty()) ruc_ = ruc;
    if (trimmed(ruc_).isEmpty()) registrarError(kErrorAplicacion, "No se ha informado el RUC");
    if (!trimmed(nombre).isEmpty()) nombre_ = nombre;
    // The lookup names the taxpayer: it goes over a secure address only.
    if (numeroError_ == 0 && !DireccionServicioSegura(QUrl(q(getUrl()), QUrl::StrictMode)))
        registrarError(kErrorAplicacion, "La dirección del servicio no es válida o no es segura (https)");

    if (numeroError_ == 0) {
        PedidoWeb pedido;
        pedido.url = q(getUrl());
        pedido.tipoContenido = QStringLiteral("text/html; charset=iso-8859-1");
        pedido.tiempoEsperaMs = tiempoEsperaMs;
        pedido.maximo = kRespuestaMaxima;
        pedido.latin1PorDefecto = true;   // the page's own character set when it names one
        const RespuestaWeb r = PedirPagina(pedido);
        if (r.numeroError != 0)
            registrarError(r.numeroError, r.error);
        else
            respuesta = r.cuerpo.toStdString();
    }
    const bool ok = numeroError_ == 0;
    if (!ok) app::ReportaError(numeroError_, descripcionError_, kModulo, "InvokeWeb");
    return ok;
}

bool cRUCAduana::InvokeWebData(DatosContribuyente& datos, const std::string& ruc, const std::string& nombre,
                               const std::string& direccion) {
    std::string respuesta;
    if (!InvokeWeb(respuesta, ruc, nombre, direccion)) return false;
    // The notice is looked for in the raw reply, before LimpiarRespuesta alters the text. There is
    // no loop: if the second page carries the notice too, LeerDeclarante decides whether it holds
    // a taxpayer.
    if (q(respuesta).contains(QString::fromUtf8(kAvisoTemporal), Qt::CaseInsensitive)) {
        // A temporary error of the service: asked once more, and the second page is read as it comes.
        respuesta.clear();
        if (!InvokeWeb(respuesta, ruc, nombre, direccion)) return false;
    }
    // Read into locals first, so that datos is touched only once a name has been found.
    std::string nombreLeido, direccionLeida;
    bool conDireccion = false;
    if (!LeerDeclarante(LimpiarRespuesta(respuesta), nombreLeido, direccionLeida, conDireccion)) {
        // InvokeWeb has just succeeded and left the number at 0, so this one is recorded. The
        // empty text marks a page without a taxpayer, which is no failure to show.
        registrarError(kErrorAplicacion, "");
        return false;
    }
    datos[0] = nombreLeido;
    if (conDireccion) datos[3] = direccionLeida;
    return true;
}

std::string LimpiarRespuesta(const std::string& html) {
    // The pairs are applied from top to bottom in any letter case, so "&#xd1;" is decoded as well
    // as "&#xD1;". "&amp;" comes after the accented capitals: "&amp;#209;" ends as the text
    // "&#209;" and is not decoded a second time.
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
    // Two cells are needed: the first is skipped as the label and the second is captured as the
    // address.
    static const QRegularExpression filaSiguiente(
        QStringLiteral("\\s*<tr[^>]*>\\s*<td[^>]*>.*?</td>\\s*<td[^>]*>(.*?)</td>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    conDireccion = false;
    const QString pagina = q(limpia);
    const auto m = filaNombre.match(pagina);
    if (!m.hasMatch()) return false;
    const QString n = cortar(textoVisible(m.captured(1)), kLargoNombre);
    if (n.isEmpty()) return false;
    // The outputs are assigned only after the name proves non-empty; on false, nombre and
    // direccion keep their contents and conDireccion is false.
    nombre = n.toStdString();
    // The match must begin exactly where the name row ended. Without the anchor, a search could
    // skip other content and take a cell from a row further down as the address.
    const auto d = filaSiguiente.match(pagina, m.capturedEnd(0), QRegularExpression::NormalMatch,
                                       QRegularExpression::AnchorAtOffsetMatchOption);
    if (d.hasMatch()) {
        direccion = cortar(textoVisible(d.captured(1)), kLargoDireccion).toStdString();
        conDireccion = true;
    }
    return true;
}

std::string PlantillaDeclarante(QSettings& settings) {
    return PlantillaServicio(settings.value(QString::fromLatin1(kClaveServicio)).toString(), kRutaDeclarante, "@RUC@");
}

bool ConsultarContribuyente(DatosContribuyente& datos, const std::string& ruc, QSettings& settings) {
    long numero = 0;
    std::string descripcion;
    bool encontrado = false;
    // Exceptions end here, so the caller only has to look at the returned bool. On a plain failed
    // lookup descripcion stays empty and the text is not shown twice; an exception brings its own
    // text.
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
