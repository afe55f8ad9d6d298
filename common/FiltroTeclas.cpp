#include "FiltroTeclas.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include "clsCadenas.h"

namespace vorlan::common {

FiltroTeclas::FiltroTeclas(std::vector<int> codigos, QObject* parent) : QObject(parent), codigos_(std::move(codigos)) {
    setObjectName(QStringLiteral("FiltroTeclas"));
}

bool FiltroTeclas::eventFilter(QObject* objeto, QEvent* evento) {
    if (reenviando_ || evento->type() != QEvent::KeyPress) return QObject::eventFilter(objeto, evento);
    auto* tecla = static_cast<QKeyEvent*>(evento);
    const QString texto = tecla->text();
    // Only a typed character is filtered. Enter, backspace and the other control keys keep
    // their ordinary handling (Enter presses the dialog's default button), and so do keys
    // pressed with Ctrl or Alt (shortcuts).
    if (texto.isEmpty() || (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
    const auto puntos = texto.toUcs4();
    if (puntos.size() != 1 || puntos[0] < 32) return false;
    int codigo = static_cast<int>(puntos[0]);
    const int original = codigo;
    clsCadenas::FiltroTecla(codigo, std::span<const int>(codigos_.data(), codigos_.size()));
    if (codigo == original) return false;
    if (codigo == 0) return true;   // the key is dropped
    const char32_t nuevo = static_cast<char32_t>(codigo);
    QKeyEvent cambiada(QEvent::KeyPress, tecla->key(), tecla->modifiers(), QString::fromUcs4(&nuevo, 1),
                       tecla->isAutoRepeat(), static_cast<quint16>(tecla->count()));
    reenviando_ = true;
    QCoreApplication::sendEvent(objeto, &cambiada);
    reenviando_ = false;
    return true;
}

FiltroTeclas* InstalarFiltroTecla(QWidget* control, std::vector<int> codigos) {
    auto* f = new FiltroTeclas(std::move(codigos), control);
    control->installEventFilter(f);
    return f;
}

std::vector<int> FiltroDeControl(const QWidget* control) {
    if (auto* f = control->findChild<FiltroTeclas*>(QStringLiteral("FiltroTeclas"), Qt::FindDirectChildrenOnly))
        return f->codigos();
    return {};
}

} // namespace vorlan::common
