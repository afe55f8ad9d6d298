#pragma once
// The two small windows that take master data from another company of the same fiscal year:
// `SeleccionTC` adds the exchange rates of the dates the open company lacks; `SeleccionPlan`
// replaces the open company's chart of accounts and destination lines by the chosen company's.
#include <QDialog>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "grilla/Grilla.h"
#include "session/Sesion.h"

class QLabel;
class QPushButton;

namespace vorlan::app {

// The chosen company's database of the processing year: its trimmed folder + "D" + code + yy.
std::filesystem::path BaseDeOtraEmpresa(const shell::Sesion& s, const std::string& carpeta, const std::string& codigo);

// Adds to the open company's rate table the dates of the source's that it lacks; the rates of
// dates both hold stay the target's. One transaction. Returns the rows added; throws db::DbError.
std::int64_t CopiarTiposDeCambio(shell::Sesion& s, const std::filesystem::path& origen);
// The chart copy of the chart window: replaces the chart by the source's and answers the accounts
// it kept (those with movements or balances). Throws db::DbError.
using CopiaPlan = std::function<std::vector<std::string>(const std::filesystem::path& origen)>;

class SeleccionCopia : public QDialog, public VentanaConGrilla {
    Q_OBJECT
public:
    enum class Tipo { TiposDeCambio, PlanDeCuentas };
    SeleccionCopia(shell::Sesion& s, Tipo tipo, QWidget* parent = nullptr, CopiaPlan copiarPlan = {});

    // Copies from the company of the current row, then closes.
    void Aceptar();
    bool cerrarAlActivar() const { return cerrar_; }

    grid::TDBGrid* TDBGrid1() override { return grid_; }
    std::int16_t& iSortField() override { return iSortField_; }
    std::string& iQueueLastStrike() override { return cola_; }

    QLabel* Label1;
    QPushButton* cmdStandard[2];

protected:
    void showEvent(QShowEvent* e) override;

private:
    void cargar();
    shell::Sesion& s_;
    Tipo tipo_;
    CopiaPlan copiarPlan_;
    grid::TDBGrid* grid_;
    std::int16_t iSortField_ = 0;
    std::string cola_;
    bool cerrar_ = false;
};

// Shows the window modally; true when it copied (the caller then reloads its list).
bool MostrarSeleccionTC(shell::Sesion& s);
bool MostrarSeleccionPlan(shell::Sesion& s, CopiaPlan copiarPlan);

} // namespace vorlan::app
