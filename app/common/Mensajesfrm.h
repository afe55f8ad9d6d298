#pragma once
// Mensajesfrm: the small modeless waiting window in which long searches, copies and the
// conversions show what they are doing, one line at a time in the panel vsMensaje.
#include <QWidget>

class QLabel;

namespace vorlan::app {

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

} // namespace vorlan::app
