#pragma once
// The window "Copiado de Archivos al siguiente Ejercicio": the groups of master data to pass
// into the next fiscal year, and the run that makes the next year all or nothing.
#include <QDialog>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "common/clsCalculoSaldos.h"
#include "yearchange/cambio/CambioAnio.h"

namespace Ui {
class CambiodeAno;
}
namespace vorlan::shell { struct Sesion; }
namespace vorlan::app { class Anfitrion; }

namespace vorlan::yearchange {

class CambiodeAno : public QDialog {
    Q_OBJECT
public:
    // `traspaso` is the passing run on the next year's working file (TraspasarAnio).
    CambiodeAno(shell::Sesion& s, FuncionTraspaso traspaso, QWidget* parent = nullptr);
    ~CambiodeAno() override;

    // cmdStandard: 0 runs the year change, 1 closes the window.
    void cmdStandard_Click(int index);

    // The balance of one fixed asset in the asset balances `tabla` ("AN" or "AE" + year), from
    // intMesIni (1) to intMesFin (the processing period); with Partida only the debits (0) or
    // the credits (any other value).
    db::Currency ViewSaldoActivo(const std::string& Cuenta, const std::string& Activo, const std::string& Tipo,
                                 const std::string& Numero, const std::string& tabla,
                                 std::optional<int> intMesIni = std::nullopt,
                                 std::optional<int> intMesFin = std::nullopt,
                                 std::optional<int> Partida = std::nullopt) const;

    // The balance reader of accounts and documents, up to the processing period.
    const common::clsViewSaldos& Saldos() const { return *saldos_; }

    const std::array<std::string, 7>& TablasSaldo() const { return tablasSaldo_; }
    const std::string& AnoSiguiente() const { return anoSiguiente_; }
    bool CerrarAlActivar() const { return cerrarAlActivar_; }

    std::unique_ptr<Ui::CambiodeAno> ui;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void cargar();
    void activar();
    void avance(const std::string& texto, int valor, int maximo);

    shell::Sesion& s_;
    FuncionTraspaso traspaso_;
    std::string anoSiguiente_;
    bool cerrarAlActivar_ = false;
    bool activado_ = false;
    bool plan2020_ = false;
    // The processing year's tables the carry-over reads, checked at load: chart, accounts MN and
    // ME, documents MN and ME, fixed assets MN and ME.
    std::array<std::string, 7> tablasSaldo_;
    std::unique_ptr<common::clsViewSaldos> saldos_;
    std::unique_ptr<common::clsCalculoSaldos> calculo_;
};

// Gives the main window's command "CambiodeAño" its window, with the passing it runs (called
// by the program at start-up).
void RegistrarCambiodeAno(FuncionTraspaso traspaso);

} // namespace vorlan::yearchange
