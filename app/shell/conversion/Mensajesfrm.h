#pragma once
// Mensajesfrm: the small modeless window in which the start-up conversion shows its progress,
// one line at a time in the panel vsMensaje.
#include <QWidget>

class QLabel;

namespace vorlan::shell::conversion {

class Mensajesfrm : public QWidget {
    Q_OBJECT
public:
    explicit Mensajesfrm(QWidget* parent = nullptr);
    // Shows one line and repaints at once.
    void mostrar(const QString& texto);
    QLabel* vsMensaje() const { return vsMensaje_; }

private:
    QLabel* vsMensaje_;
};

} // namespace vorlan::shell::conversion
