/*
 * Offers the company's assets in a search list and takes the chosen one into the journal line
 * being edited. cmdSearch2_Click rebuilds the work table through LlenarTablaActivos, gets back the
 * IdReg of the picked row and reads that asset from the company database into the controls.
 * ConectarActivosFondo wires the buttons and one shared event filter whose events reach
 * EventoActivosFondo, which loads the fund list on use, opens the search or a new asset by key,
 * and validates the asset code when focus leaves its box.
 */
#include "EditorActivos.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <stdexcept>

#include "Mensajes.h"
#include "Transacciones1.h"
#include "common/ConexionADO.h"
#include "common/Formularios.h"
#include "database/TablasEmpresa.h"
#include "db/adjunta.h"
#include "db/database.h"
#include "db/text.h"
#include "listgrid/Aperturas.h"
#include "session/Sesion.h"
#include "TextoEditor.h"

namespace vorlan::vouchers {

namespace {

namespace tx = db::text;

constexpr const char* kAliasEmpresa = "empresa_activos";

// Hands the events of some controls of the editor to one of its members.
class FiltroEditor : public QObject {
public:
    FiltroEditor(QObject* padre, std::function<bool(QObject*, QEvent*)> f) : QObject(padre), f_(std::move(f)) {}
    // The result of the function decides the event's fate: true consumes it, false lets the
    // control handle it as usual.
    bool eventFilter(QObject* objeto, QEvent* evento) override { return f_(objeto, evento); }

private:
    std::function<bool(QObject*, QEvent*)> f_;
};

} // namespace

void LlenarTablaActivos(shell::Sesion& s, const std::string& tabla) {
    auto& trabajo = s.BaseTrabajo;
    const std::string destino = TablaCitada(tabla);
    const std::string activos = TablaCitada(s.ArchivosEmpresa[shell::tabla::Ac]);
    const std::string grupos = TablaCitada(s.ArchivosEmpresa[shell::tabla::Gr]);
    // The table is dropped and created anew, so rows of an earlier search never mix with the
    // present assets.
    if (trabajo.hasTable(tabla)) trabajo.dropTable(tabla);
    db::TableDef def;
    def.name = tabla;
    const auto texto = [](const char* nombre, int largo) { return db::FieldDef{nombre, db::FieldType::Text, largo}; };
    def.fields = {db::FieldDef{"IdReg", db::FieldType::Long, 4}, texto("Codigo", 5), texto("Cuenta", 20),
                  texto("Tipo", 100), texto("Numero", 3), texto("Nombre", 100)};
    trabajo.createTable(def);
    db::Adjunta empresa(trabajo, s.BaseEmpresa.path(), kAliasEmpresa, s.ClaveBase);
    const std::string alias = db::quoteName(kAliasEmpresa) + ".";
    // The type name comes from a subquery instead of a join: an asset whose type has no "TT" row
    // is still copied, and several matching rows could not duplicate it.
    trabajo.execute("INSERT INTO " + destino + " (IdReg, Codigo, Cuenta, Tipo, Numero, Nombre) SELECT a.IdReg, a.Codigo, "
                    "a.Cuenta, (SELECT g.Nombre FROM " + alias + grupos +
                        " g WHERE g.Prefijo = ?1 AND g.Codigo = a.Tipo), a.Numero, a.Nombre FROM " + alias + activos + " a",
                    {db::Value("TT")});
}

// ---------------------------------------------------------------------------------------------
// The editor's side

void Transacciones1::cmdSearch2_Click() {
    auto& s = host_.Sesion();
    std::string clave;
    try {
        if (tablaActivos_.empty()) throw std::runtime_error("La base de datos de trabajo no está abierta.");
        LlenarTablaActivos(s, tablaActivos_);
        clave = app::BuscarEnArchivo(s, "Activo", "Busquedas.grx", "Grupo",
                                     "Select IdReg, Cuenta, Codigo, Tipo, Numero, Nombre FROM " + tablaActivos_, "",
                                     "Codigo, Tipo, Numero", "IdReg", s.ConexionesADO[shell::kConexionTrabajo].get());
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
    }
    host_.CurrentFocus() = 8;
    // An empty key means that nothing was picked or that the search failed above; both clear the
    // label and return to the code box.
    if (tx::trim(clave).empty()) {
        Label2[2]->clear();
        Enfocar(ui.txtActivo);
        return;
    }
    try {
        // These values stand when the picked IdReg is no longer found in the company table: an
        // empty code with type "000001" and number "000".
        std::string codigo, tipo = "000001", numero = "000";
        auto st = s.BaseEmpresa.prepare("SELECT Codigo, Tipo, Numero FROM " + db::quoteName(tabla(shell::tabla::Ac)) +
                                        " WHERE IdReg = ?1");
        st.bind(1, db::Value(static_cast<long long>(std::stoll(clave))));
        if (st.step()) {
            codigo = st.columnText(0);
            tipo = st.columnText(1);
            numero = st.columnText(2);
        }
        ui.txtActivo->setText(Q(codigo));
        CorrerValidacion(ui.txtActivo);
        ui.cmbTipo->setEditText(mnTipo->FindComboTrue(Q(tipo), 1, 0));
        // The order matters here: the numbers are loaded for the type row the combo holds, and the
        // number can be looked up only once that list is there.
        CargarNumerosActivo(S(mnTipo->valor(ui.cmbTipo->currentIndex(), 1)));
        ui.cmbNumero->setEditText(mnNumero->FindComboTrue(Q(numero), 1, 0));
        Enfocar(ui.txtDetalle);
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
    }
}

void Transacciones1::ConectarActivosFondo() {
    connect(ui.cmdTipodeCambio, &QAbstractButton::clicked, this, [this] { cmdTipodeCambio_Click(); });
    connect(ui.cmdSearch2, &QAbstractButton::clicked, this, [this] { cmdSearch2_Click(); });
    filtroActivosFondo_ =
        std::make_unique<FiltroEditor>(nullptr, [this](QObject* o, QEvent* e) { return EventoActivosFondo(o, e); });
    // An editable combo box passes typing to its inner line edit, so both objects are watched;
    // lineEdit() is null when the box is not editable, hence the test.
    for (QObject* o : std::initializer_list<QObject*>{ui.txtActivo, ui.cmbFF, ui.cmbFF->lineEdit()})
        if (o) o->installEventFilter(filtroActivosFondo_.get());
}

bool Transacciones1::EventoActivosFondo(QObject* objeto, QEvent* evento) {
    const auto tipo = evento->type();
    if (objeto == ui.cmbFF || (ui.cmbFF->lineEdit() && objeto == ui.cmbFF->lineEdit())) {
        // Working the fund list reads its rows (at most once per activation).
        if (tipo == QEvent::FocusIn || tipo == QEvent::MouseButtonPress || tipo == QEvent::KeyPress) LoadFondoFijo();
        return false;
    }
    if (objeto != ui.txtActivo) return false;
    if (tipo == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        // The typed text is compared, not the key, so the plus of the main keyboard and of the
        // keypad both count. It is consumed even when the button is disabled, which keeps the sign
        // out of the code.
        if (k->text() == QStringLiteral("+")) {
            if (ui.cmdSearch2->isEnabled()) cmdSearch2_Click();
            return true;
        }
        // Insert counts only without modifiers, so Shift+Insert still reaches the box.
        if (k->key() == Qt::Key_Insert && k->modifiers() == Qt::NoModifier) {
            if (!app::CursorOcupadoVisible() && visible(ui.cmdNuevoActivo)) cmdNuevoActivo_Click();
            return true;
        }
        return false;
    }
    if (tipo == QEvent::FocusOut) {
        auto* fe = static_cast<QFocusEvent*>(evento);
        // Leaving the box validates nothing while a validation is already running, while the
        // editor is hidden, when a popup or another window takes the focus, or when focus goes to
        // cmdStandard[1]. Without these tests a message or a focus change could start the
        // validation again.
        if (validando_ || !isVisible() || fe->reason() == Qt::PopupFocusReason ||
            fe->reason() == Qt::ActiveWindowFocusReason || QApplication::focusWidget() == cmdStandard[1])
            return false;
        enEventoFoco_ = true;
        if (!tx::trim(S(ui.txtActivo->text())).empty()) CorrerValidacion(ui.txtActivo);
        else if (visible(ui.cmdSearch2)) Enfocar(ui.cmdSearch2);
        enEventoFoco_ = false;
    }
    return false;
}

} // namespace vorlan::vouchers
