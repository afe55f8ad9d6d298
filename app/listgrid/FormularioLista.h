#pragma once
// What a list window offers its grid manager. The window implements this interface and hands
// itself to the manager as `Formato`; the manager calls it on the tab changes and edit gestures.
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "db/database.h"

class QAbstractButton;
class QIcon;
class QTabWidget;
class QWidget;

namespace vorlan::app {

class clsTDBGridOLE6;
struct TextoPortapapeles;

class FormularioLista {
public:
    virtual ~FormularioLista() = default;

    // The window itself: its object name ("Plan", "Cambios", "Transacciones"...) selects the
    // special cases, its title is the caption of the find dialog.
    virtual QWidget* Ventana() = 0;

    virtual void ClearForm() = 0;
    virtual void EnableForm(bool habilitar) = 0;
    // Shows the record of the list's current row.
    virtual void DataToForm() = 0;
    // Last step of a switch to a record tab: 0 new, 1 modify, 2 delete.
    virtual void PreparacionDeDatos(std::int16_t opcion) = 0;
    // The edit in progress: 0 adding, 1 modifying, 2 deleting, 3 none.
    virtual void setCurrentOption(std::int16_t opcion) = 0;

    // Accept (0) and cancel (1) buttons: the window's buttons named "cmdStandard_0" and
    // "cmdStandard_1"; nullptr when the window has none.
    virtual QAbstractButton* cmdStandard(int indice);
    // Edit buttons 0 new, 1 modify, 2 delete: the buttons named "cmdEditButtons_0" to "_2".
    virtual QAbstractButton* cmdEditButtons(int indice);
    // The window's list manager and tab strip, for a jump that moves the list to one record
    // (the voucher window); nullptr when the window does not take such jumps.
    virtual clsTDBGridOLE6* GestorLista() { return nullptr; }
    virtual QTabWidget* Pestanas() { return nullptr; }
    // After the find over its lines opened the record: the line found (its key, as the find
    // dialog hands it back) becomes the current line.
    virtual void IrALineaHallada(const std::string& /*linea*/) {}
    // Pictures of tabs 0 and 1; a null icon leaves the tab as it is.
    virtual QIcon mImage1(int indice);
    // The groups window: the text of its group combo (empty: no group chosen yet).
    virtual QString cmbGruposText() { return {}; }
    // The financial statement designs window: shows or hides its pages 2 to 5.
    virtual void MostrarPaginas(bool /*mostrar*/) {}
    // The exchange-rate and chart windows: the copy from another company (key "PegarTipodeCambio").
    virtual void PonerDesdeOtraEmpresa() {}
    // The keys among `claves` that the window's own delete would refuse in the table `tabla` of the
    // database `base` (an account with movements, an auxiliary with balances): rows cut there and
    // pasted here stay in their source. None by default.
    // The chart window: creates in the chart of `base` (inside the caller's transaction) the
    // destination accounts (code, name) that pasted destination lines point at and the chart
    // lacks, with their missing parents, as the chart's own save does. False when the window
    // cannot create accounts: the paste is then refused.
    virtual bool CrearCuentasDestino(db::Database& /*base*/,
                                     const std::vector<std::pair<std::string, std::string>>& /*cuentas*/) {
        return false;
    }
    virtual std::vector<std::string> ConservarAlCortar(db::Database& /*base*/, const std::string& /*tabla*/,
                                                       const std::vector<db::Value>& /*claves*/) {
        return {};
    }
    // The voucher window pastes the clipboard's vouchers itself, numbered and posted as its own
    // line commands do, and removes cut ones from their source as its delete does. Nothing: the
    // window leaves the paste to the list manager. Otherwise the key of the last voucher written,
    // empty when none was (the reason has been shown).
    virtual std::optional<std::string> PegarPropio(const TextoPortapapeles& /*t*/, bool /*cortado*/) {
        return std::nullopt;
    }

    // Accept (0) and cancel (1) of the record page shown on `tabs`: accept on a record tab (2 and
    // up) saves through GrabarRegistro under the busy cursor (`cursorOcupado` may be empty) and a
    // refused or failed save keeps the page with what was typed; otherwise the list tab (0) comes
    // back.
    void PulsarEstandar(int indice, QTabWidget* tabs, const std::function<void(bool)>& cursorOcupado);
    // The save behind PulsarEstandar's accept: the edit in progress (0 new, 1 modify, 2 delete);
    // false when a box is refused or the write failed.
    virtual bool GrabarRegistro() { return true; }
};

} // namespace vorlan::app
