#pragma once
// The balance recovery window "Recuperación de Saldos": the processing period alone or every
// period from the opening up to it, optionally with the destination lines regenerated.
#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "Recuperacion.h"
#include "session/Sesion.h"

namespace Ui {
class Cierre;
}

namespace vorlan::recovery {

class Cierre : public QDialog, private Avance {
    Q_OBJECT
public:
    // `estado` writes the main window's status text (may be empty).
    Cierre(shell::Sesion& s, std::function<void(const std::string&)> estado, QWidget* parent = nullptr);
    ~Cierre() override;

    // Another station held the database when the window opened: it closes when shown.
    bool bloqueado() const { return bloqueado_; }

    // cmdStandard: 0 runs the recovery, 1 closes the window.
    void cmdStandard_Click(int index);

    std::unique_ptr<Ui::Cierre> ui;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void chkAmarres_Click(bool marcado);
    void Titulo(const std::string& t) override;
    void Detalle(const std::string& t) override;
    void Barra(int minimo, int maximo, int valor) override;
    void Caption(const std::string& t) override;
    void Estado(const std::string& t) override;
    void Refrescar() override;

    shell::Sesion& s_;
    std::function<void(const std::string&)> estado_;
    RecuperacionSaldos recuperacion_;
    bool bloqueado_ = false;
};

// Gives the main window's command "utCierre" its window (called by the program at start-up).
void RegistrarComandoCierre();

} // namespace vorlan::recovery
