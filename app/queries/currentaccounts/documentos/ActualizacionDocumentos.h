#pragma once
// "Documentos Pendientes": the documents of the current accounts that still carry a balance. The
// user chooses one account (double click in the account tree) or several (marked, then
// "&Cerrar"), then a report of the list bar: the statement by due date ("Vencimiento": daily,
// weekly, monthly, by auxiliary, or by auxiliary within a range) or the delinquency
// ("Morosidad": national, foreign, both currencies, or national within a range). Every choice
// rebuilds the window's work table and shows the report in the window's own viewer.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DocumentosPendientes.h"
#include "shell/startup/Menus.h"

class QTreeWidgetItem;
class QListWidgetItem;

namespace Ui { class ActualizacionDocumentos; }
namespace vorlan::app { class Anfitrion; }
namespace vorlan::plugins { class clsViewWin; }
namespace vorlan::shell { struct Sesion; }

namespace vorlan::queries {

class MarcoConsulta;
class Rangos;

class ActualizacionDocumentos : public QWidget {
    Q_OBJECT
public:
    // Reads the accounts. Throws (std::exception) when the work table cannot be named.
    ActualizacionDocumentos(shell::Sesion& s, app::Anfitrion* principal, shell::TablaVentanas* ventanas,
                            QWidget* parent = nullptr);
    ~ActualizacionDocumentos() override;

    std::unique_ptr<Ui::ActualizacionDocumentos> ui;

    // The report kind of the last list-bar choice (1 to 4), shared by both families.
    std::int16_t iRango = 1;
    // The range the range dialog returned; empty for none. Kept until the dialog returns again.
    RangoPendientes sWhereRangos;
    // The accounts marked and closed with "&Cerrar"; empty when one account was chosen.
    std::vector<std::string> sWhereVariasCuentas;

    const std::string& TablaPendientes() const { return tablaPendientes_; }
    Rangos& DialogoRangos() { return *dialogoRangos_; }
    // How the range dialog is shown (modal over the main window); tests replace it.
    std::function<void(Rangos&)> MostrarRangos;

    // Builds the work table for the current group and iRango: mode 1 for one account or the
    // accounts the list bar hands over, mode 2 for the marked accounts. False (told) when the
    // build failed: the previous work table and report stay.
    bool HeaderIcon(std::int16_t modo, const std::vector<std::string>& cuentas);
    // The prints into the window's viewer; false when the report could not be shown (told).
    bool VerDocumentosPendientes(std::int16_t tipo);
    bool VerMorosidad(std::int16_t tipo);

    // The user's moves, as the controls run them.
    void cmdTipo_Click();
    void lstbarDocumentos_GroupChange(int grupo);
    void lstbarDocumentos_ItemClick(const std::string& clave);
    void TreeTipo_DblClick();
    void cmdStandard_Click(int indice);

    // The account code shown in the header (its caption up to the first blank).
    std::string CuentaCabecera() const;
    // The account node of a code; nullptr when the tree has none.
    QTreeWidgetItem* NodoCuenta(const std::string& cuenta) const;
    bool Marcado(const QTreeWidgetItem* nodo) const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void nodoClick(QTreeWidgetItem* nodo);
    void cabecera(int imagen, const QString* texto = nullptr);
    void marcar(QTreeWidgetItem* nodo, bool marcado);
    void ocupado(bool si);
    bool imprimir(const ReportePendientes& r);
    void cerrarPanel();
    CabeceraPendientes datosCabecera() const;

    shell::Sesion& s_;
    app::Anfitrion* principal_;
    shell::TablaVentanas* ventanas_;
    MarcoConsulta* marco_ = nullptr;
    std::string tablaPendientes_;
    Rangos* dialogoRangos_ = nullptr;
    std::unique_ptr<plugins::clsViewWin> visor_;
    bool seleccionPorDobleClic_ = false;
    bool descargada_ = false;
};

// Registers the window under "ActualizacionDocumentos" with the host.
void RegistrarVentanaDocumentos(app::Anfitrion& p, shell::Sesion& s, shell::TablaVentanas* tabla);
// The same, among the program's start-up registrations.
void RegistrarComandoDocumentos();

} // namespace vorlan::queries
