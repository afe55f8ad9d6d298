#pragma once
// The window rectangle the pickers keep in the per-user settings, section "ApVorlan28", as text
// in twips under <prefix>Left, <prefix>Top, <prefix>Width and <prefix>Height ("W1", "WCC").
#include <QRect>
#include <QSettings>
#include <QString>
#include <QWidget>

namespace vorlan::vouchers::pendientes {

inline constexpr int kTwipsPorPixel = 15;

// The stored rectangle, in pixels; a missing or unreadable key takes its default (twips).
inline QRect LeerRectangulo(QSettings* st, const char* prefijo, QRect defecto) {
    auto leer = [&](const char* clave, int valor) {
        if (!st) return valor / kTwipsPorPixel;
        bool ok = false;
        const int v = st->value(QStringLiteral("ApVorlan28/") + QLatin1String(prefijo) + QLatin1String(clave), valor)
                          .toString()
                          .toInt(&ok);
        return (ok ? v : valor) / kTwipsPorPixel;
    };
    return {leer("Left", defecto.x()), leer("Top", defecto.y()), leer("Width", defecto.width()),
            leer("Height", defecto.height())};
}

inline void GuardarRectangulo(QSettings* st, const char* prefijo, const QWidget& ventana) {
    if (!st) return;
    const QRect r = ventana.geometry();
    auto poner = [&](const char* clave, int pixeles) {
        st->setValue(QStringLiteral("ApVorlan28/") + QLatin1String(prefijo) + QLatin1String(clave),
                     QString::number(pixeles * kTwipsPorPixel));
    };
    poner("Left", r.x());
    poner("Top", r.y());
    poner("Width", r.width());
    poner("Height", r.height());
}

} // namespace vorlan::vouchers::pendientes
