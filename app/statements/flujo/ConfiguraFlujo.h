#pragma once
// "Flujo de Efectivo": the cash-flow codes and the classification of the month's cash and bank
// lines under them. Tab "Ac&tividades": the tree of activity codes by group, the lines of the
// selected code (TDBGrid1) and the lines without a code (TDBGrid2), moved between them by the
// buttons cmdCursor, by dragging, or by dropping on a code of the tree. Tab "C&onciliación": the
// reconciliation codes (TDBGrid3). Tab "R&esumen": the period sums of every code by group with
// their subtotals (fa), recomputed from the journal at each visit; the print of the cash-flow
// statement goes to the report component (RFormato52, report 30318).
// Every write goes through the data functions of FlujoDatos (one transaction each); a failure is
// shown and the window keeps its lists.
#include <QWidget>
#include <functional>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "flujo/FlujoDatos.h"
#include "grid/XArrayDB.h"
#include "shell/startup/Menus.h"

class QDrag;
class QTreeWidgetItem;

namespace Ui { class ConfiguraFlujo; }
namespace vorlan::app { class Anfitrion; }
namespace vorlan::grid { class TDBGrid; }

namespace vorlan::flujo {

class AgregarFinancieros;

class ConfiguraFlujo : public QWidget {
    Q_OBJECT
public:
    // The window's rights row.
    static constexpr int kFilaDerechos = 45;
    // The window's number on the stack of open windows.
    static constexpr int kNumeroVentana = 16;

    ConfiguraFlujo(shell::Sesion& s, app::Anfitrion* principal, shell::TablaVentanas* ventanas,
                   QWidget* parent = nullptr);
    ~ConfiguraFlujo() override;

    std::unique_ptr<Ui::ConfiguraFlujo> ui;
    bool HayCodigos = false;

    // The rows behind the grids: TDBGrid2 (no code), TDBGrid1 (the selected code), TDBGrid3.
    grid::XArrayDB& rsLibres() { return *libres_; }
    grid::XArrayDB& rsAsignadas() { return *asignadas_; }
    const std::vector<CodigoFlujo>& rsCodigos() const { return codigos_; }
    const std::vector<CodigoFlujo>& rsConciliacion() const { return conciliacion_; }
    // The tree node of a key (a group's " 1" or a code); nullptr when none.
    QTreeWidgetItem* Nodo(const std::string& clave) const;
    static std::string ClaveNodo(const QTreeWidgetItem* n);
    static std::string ImagenNodo(const QTreeWidgetItem* n);
    // The code whose lines TDBGrid1 shows; empty when none.
    const std::string& CodigoMostrado() const { return codigoMostrado_; }

    // The dialog of an add or a modify, before it is shown (tests script it).
    std::function<void(AgregarFinancieros&)> prepararDialogo;

public slots:
    void CargarArbolCodigos();
    void EstadoMenuCodigos();
    // 0 add, 1 modify, 2 delete, on the current tab.
    void cmdEditButtons_Click(int indice);
    void cmdGrid1();
    void cmdImprimir();
    // Takes the code off the current line of TDBGrid1.
    void EliminardeGrupo();
    // 0: the selected lines of TDBGrid2 (or its current line) get the selected code;
    // 1: the selected lines of TDBGrid1 (or its current line) lose their code.
    void cmdCursor_Click(int indice);
    // The current line of TDBGrid2 gets the selected code.
    void AsignarLinea();
    // The current line of TDBGrid1 gets the selected node's code (a drop on the tree).
    void MoverLinea();
    void CargaResumen();
    void LlenarResumen();
    void SortAndShow();

public:
    // Selecting a node, as a click in the tree does.
    void SeleccionarNodo(QTreeWidgetItem* n);
    // The drops of the line drags: on TDBGrid1, on TDBGrid2, on a tree node.
    enum class Origen { Ninguno, Libres, Asignadas };
    void SoltarEnAsignadas(Origen desde);
    void SoltarEnLibres(Origen desde);
    void SoltarEnArbol(QTreeWidgetItem* nodo, Origen desde);
    // How a line drag runs once its data is set (the default runs it; tests replace it).
    std::function<void(QDrag&)> ejecutarArrastre;
    // The drag started in, Ninguno when no drag is on.
    Origen Arrastre() const { return arrastre_; }
    // The key of the tree node a line drag is over (its drop highlight); empty when none.
    const std::string& NodoResaltado() const { return nodoResaltado_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void activar();
    void desactivar();
    void cargarDisenos(const std::string& nombre, bool lineas, bool conciliacion);
    void mostrarLibres(std::int64_t posicion = -1);
    void mostrarAsignadas(const std::string& codigo, std::int64_t posicion = -1);
    void cargarConciliacion(const std::string& posicion = {});
    void formatearGrillaResumen();
    void ejecutarLineas(const std::vector<std::int64_t>& registros, bool asignar, const std::string& codigo);
    std::vector<std::int64_t> registrosElegidos(grid::TDBGrid* g, grid::XArrayDB& a) const;
    std::int64_t registroActual(grid::TDBGrid* g, grid::XArrayDB& a) const;
    bool derecho(int columna) const;
    bool mostrarDialogo(AgregarFinancieros& d);
    void iniciarArrastre(grid::TDBGrid* g, Origen desde);
    // Ends a drag's look: when a line grid shows the drag's colours, both take the standard grid
    // colours again and no drag is on.
    void restaurarResaltado();
    // Moves the drop highlight of the tree to a node; nullptr takes it away.
    void resaltarNodo(QTreeWidgetItem* n);

    shell::Sesion& s_;
    app::Anfitrion* principal_;
    shell::TablaVentanas* ventanas_;
    std::shared_ptr<grid::XArrayDB> libres_, asignadas_, conciliacionArreglo_;
    std::vector<CodigoFlujo> codigos_, conciliacion_;
    std::vector<FilaResumen> resumen_;
    std::string codigoMostrado_;
    std::int16_t orden1_ = -1, orden2_ = -1, orden3_ = -1;
    Origen arrastre_ = Origen::Ninguno;
    std::string nodoResaltado_;
    bool descargada_ = false;
};

// Gives the command "Formato_3_18" its window: one at a time, kept until it is closed.
void RegistrarVentanaFlujo(app::Anfitrion& p, shell::Sesion& s, shell::TablaVentanas* ventanas);
// The same among the program's command registrations.
void RegistrarComandoFlujo();

} // namespace vorlan::flujo
