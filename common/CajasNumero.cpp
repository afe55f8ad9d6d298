/*
 * Each reader passes its box through one check, leer, which parses the text for a kind of number
 * and shows the message on a refusal. Only when that check passes is the text parsed again into
 * the type the caller wants, so an empty optional tells the caller to stop.
 */
#include "CajasNumero.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "Mensajes.h"
#include "db/numero.h"

namespace vorlan::app {

namespace {

// The second trim matters when a blank stands before the colon: "&Importe :" loses its "&", then
// its ":", and then the blank left at the end, giving "Importe".
std::string limpiar(QString t) {
    t.remove(QLatin1Char('&'));
    t = t.trimmed();
    if (t.endsWith(QLatin1Char(':'))) t.chop(1);
    return t.trimmed().toStdString();
}

// Reads the box; on a refusal shows the message and puts the focus back on the box.
std::optional<std::int64_t> leer(QLineEdit* caja, const std::string& campo, int decimales, db::ClaseNumero clase) {
    const std::string texto = caja->text().toStdString();
    const db::NumeroTecleado n = db::LeerNumero(texto, clase, decimales);
    if (n.valido()) return n.escalado;
    MsgError(db::MensajeNumero(NombreCampo(caja, campo), texto, n));
    // A disabled or hidden box gets the message alone, since the user could not type a correction
    // there.
    if (caja->isEnabled() && caja->isVisible()) {
        caja->setFocus();
        caja->selectAll();
    }
    return std::nullopt;
}

} // namespace

std::string NombreCampo(const QWidget* caja, const std::string& caption) {
    if (!caption.empty()) return limpiar(QString::fromStdString(caption));
    // The search starts at the top-level window because the label may sit in a different container
    // from the box. Labels with blank text are passed over.
    if (caja)
        for (const QLabel* l : caja->window()->findChildren<QLabel*>())
            if (l->buddy() == caja && !l->text().trimmed().isEmpty()) return limpiar(l->text());
    return caja ? caja->objectName().toStdString() : std::string();
}

std::optional<db::Currency> ImporteCaja(QLineEdit* caja, const std::string& campo, int decimales) {
    if (!leer(caja, campo, decimales, db::ClaseNumero::Importe)) return std::nullopt;
    return db::LeerImporte(caja->text().toStdString(), decimales);
}

std::optional<double> TasaCaja(QLineEdit* caja, const std::string& campo, int decimales) {
    if (!leer(caja, campo, decimales, db::ClaseNumero::Tasa)) return std::nullopt;
    // leer has already shown any refusal of its own; an empty result from this second reading
    // returns without a message.
    const auto tasa = db::LeerTasa(caja->text().toStdString(), decimales);
    if (!tasa) return std::nullopt;
    return tasa->toDouble();
}

std::optional<double> CantidadCaja(QLineEdit* caja, const std::string& campo, int decimales) {
    if (!leer(caja, campo, decimales, db::ClaseNumero::Cantidad)) return std::nullopt;
    return db::LeerCantidad(caja->text().toStdString(), decimales);
}

bool NumeroCajaValido(QLineEdit* caja, const std::string& campo, int decimales, db::ClaseNumero clase) {
    return leer(caja, campo, decimales, clase).has_value();
}

void RechazarNumero(const std::string& campo, const std::string& texto, int decimales) {
    MsgError(db::MensajeNumero(campo, texto, decimales));
}

} // namespace vorlan::app
