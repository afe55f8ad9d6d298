#include "LineaComando.h"

#include <QComboBox>
#include <QMainWindow>
#include <QStatusBar>
#include <QLineEdit>
#include <QPushButton>

#include "Comandos.h"
#include "vouchers/Transacciones.h"
#include "Transacciones1.h"
#include "vouchers/clsTDBGrid6Detalle.h"
#include "common/Mensajes.h"
#include "db/text.h"
#include "grid/TDBGrid.h"
#include "ui_Transacciones.h"
#include "vouchers/ComandoLinea.h"

namespace vorlan::vouchers {

namespace {

using db::Value;
namespace text = db::text;

std::string S(const QString& s) { return s.toStdString(); }

// The lines grid of the window as posting keeps it in step.
class GrillaVentana : public GrillaLineas {
public:
    explicit GrillaVentana(Transacciones& w) : w_(w) {}
    std::int32_t lRegistros() const override { return m() ? m()->lRegistros : 0; }
    void AgregarFila(const FilaGrilla& fila) override {
        if (!m()) return;
        std::int32_t r = 0;
        m()->UpdateArray(false, r, fila);
    }
    void ModificarFila(std::int32_t registro, const FilaGrilla& fila) override {
        if (!m()) return;
        std::int32_t r = m()->QuePosicion(17, Value(registro));
        if (r >= 0) m()->UpdateArray(true, r, fila);
    }
    void EliminarFila(std::int32_t registro, bool redibujar) override {
        if (!m()) return;
        const std::int32_t r = m()->QuePosicion(17, Value(registro));
        if (r >= 0) m()->EraseRowDataArray(r, redibujar);
    }
    void Recargar() override {
        if (m()) m()->FillxArray(false);
    }

private:
    clsTDBGrid6Detalle* m() const { return w_.GridManagerDetails; }
    Transacciones& w_;
};

MostrarEditor& mostrarEditor() {
    static MostrarEditor f = [](Transacciones1& e) { e.exec(); };
    return f;
}

} // namespace

struct LineasVentana : QObject {
    explicit LineasVentana(Transacciones& w)
        : QObject(&w), ventana(w), grilla(w), posteo(w.sesion(), *w.oUDSaldos), anfitrion(posteo) {
        setObjectName(QStringLiteral("LineasVentana"));
        posteo.grilla = &grilla;
        posteo.MostrarTexto = [&w](const std::string& t) {
            if (auto* principal = w.sesion().VentanaPrincipal)
                principal->statusBar()->showMessage(QString::fromStdString(t));
        };
        anfitrion.enfocar = [&w] {
            if (auto* g = w.GridManagerDetails ? w.GridManagerDetails->Grid() : nullptr)
                if (g->isEnabled() && g->isVisible()) g->setFocus();
        };
        anfitrion.confirmarGrupo = [] { return app::ShowStandardMessage(23); };
        editor = std::make_unique<Transacciones1>(anfitrion, &w);
        anfitrion.editor = editor.get();
        posteo.RecordarDetalle = [this](const std::string& t) {
            editor->ui.txtDetalle->addItem(QString::fromStdString(t));
        };
    }
    ~LineasVentana() override { anfitrion.editor = nullptr; }
    Transacciones& ventana;
    GrillaVentana grilla;
    Posteo posteo;
    AnfitrionPosteo anfitrion;
    std::unique_ptr<Transacciones1> editor;
};

LineasVentana& LineasDe(Transacciones& w) {
    if (auto* l = w.findChild<LineasVentana*>(QStringLiteral("LineasVentana"), Qt::FindDirectChildrenOnly)) return *l;
    return *new LineasVentana(w);
}
Posteo& PosteoDe(Transacciones& w) { return LineasDe(w).posteo; }
AnfitrionPosteo& AnfitrionDe(Transacciones& w) { return LineasDe(w).anfitrion; }
Transacciones1& EditorDe(Transacciones& w) { return *LineasDe(w).editor; }

void FijarMostrarEditor(MostrarEditor mostrar) {
    mostrarEditor() = mostrar ? std::move(mostrar) : [](Transacciones1& e) { e.exec(); };
}

namespace {

// The header, type record, grid rows and sums of the window, taken before the editor opens.
void tomarVentana(Transacciones& w, LineasVentana& l, int index) {
    auto& s = w.sesion();
    auto& p = l.posteo;
    auto& h = l.anfitrion;
    p.cabecera.Tipo = w.TipoTexto();
    p.cabecera.Numero = w.NumeroTexto();
    const auto fecha = db::Date::parse(S(w.txtFecha()->text()));
    p.cabecera.Fecha = fecha ? *fecha : db::Date::empty();
    p.cabecera.SubDiario.clear();
    const std::string nombreSub = S(w.cmbSubDiario()->currentText());
    if (!text::trim(nombreSub).empty()) {
        auto v = s.BaseEmpresa.scalar("SELECT Codigo FROM " + db::quoteName(s.ArchivosEmpresa[13]) +
                                          " WHERE Prefijo = 'SB' AND Nombre = ?",
                                      {Value(nombreSub)});
        if (v && !v->isNull()) p.cabecera.SubDiario = v->toText();
    }
    h.fechaTexto = S(w.txtFecha()->text());
    h.tipo = {p.cabecera.Tipo, "000001", 0, 0, 0};
    auto st = s.BaseEmpresa.prepare("SELECT Moneda, FF, PDB, SubDiario FROM " + db::quoteName(s.ArchivosEmpresa[10]) +
                                    " WHERE Codigo = ?");
    st.bind(1, Value(p.cabecera.Tipo));
    if (st.step()) {
        h.tipo.Moneda = st.isNull(0) ? std::string() : st.columnText(0);
        h.tipo.FF = static_cast<std::int32_t>(st.isNull(1) ? 0 : st.columnInt(1));
        h.tipo.PDB = static_cast<std::int32_t>(st.isNull(2) ? 0 : st.columnInt(2));
        h.tipo.SubDiario = static_cast<std::int32_t>(st.isNull(3) ? 0 : st.columnInt(3));
    }
    h.modo = index;
    h.tablaPendientes = w.cfFile10;
    h.seleccion.clear();
    h.registroActual = 0;
    if (auto* m = w.GridManagerDetails) {
        if (auto* g = m->Grid()) {
            for (int b : g->SelBookmarks()) h.seleccion.push_back(m->QueRegistro(b));
            if (m->lRegistros > 0 && g->Bookmark() >= 0) h.registroActual = m->QueRegistro(g->Bookmark());
        }
    }
    for (int f = 0; f < 3; ++f)
        for (int c = 0; c < 2; ++c)
            p.SumasdelVoucher[static_cast<std::size_t>(f)][static_cast<std::size_t>(c)] =
                w.SumasdelVoucher->Count(1) > f ? w.SumasdelVoucher->Value(f, c).toCurrency() : db::Currency();
}

// The closing steps of a completed command: sums, totals panel, line buttons.
void cerrar(Transacciones& w, LineasVentana& l) {
    if (w.SumasdelVoucher->Count(1) < 3) w.SumasdelVoucher->ReDim(3, 2);
    for (int f = 0; f < 3; ++f)
        for (int c = 0; c < 2; ++c)
            w.SumasdelVoucher->SetValue(f, c, Value(l.posteo.SumasdelVoucher[static_cast<std::size_t>(f)]
                                                                          [static_cast<std::size_t>(c)]));
    // A new voucher's number may have been confirmed as another one under the write lock.
    if (w.NumeroTexto() != l.posteo.cabecera.Numero)
        w.txtNumero()->setText(QString::fromStdString(l.posteo.cabecera.Numero));
    w.RefreshCuadro();
    if (w.GridManagerDetails) w.GridManagerDetails->CmdsMgrEdit();
}

void fin(Transacciones& w, LineasVentana& l) {
    l.anfitrion.EnfocarLineas();
    if (l.posteo.MostrarTexto) l.posteo.MostrarTexto("Listo...");
    (void)w;
}

bool respuestaOk(const std::string& r) { return text::equalsNoCase(r, "OK"); }

} // namespace

void cmdEditCuentas(Transacciones& w, int index) {
    auto& s = w.sesion();
    auto& l = LineasDe(w);
    auto& p = l.posteo;
    auto& h = l.anfitrion;
    Transacciones1& ed = *l.editor;

    w.trLastUserAction = static_cast<std::int16_t>(index);
    s.ResultadoDialogo.clear();
    p.lSalto = 0;
    p.OrdenInsercion = 0;
    tomarVentana(w, l, index);

    // A line of an automatic chain is worked on through the line that generated it.
    if (index != 0 && h.seleccion.size() < 2 && h.registroActual != 0) {
        const std::int32_t cabeza = p.PosicionRegistros(h.registroActual);
        if (cabeza != 0 && w.GridManagerDetails) {
            const std::int32_t fila = w.GridManagerDetails->QuePosicion(17, Value(cabeza));
            if (fila >= 0 && w.GridManagerDetails->Grid()) w.GridManagerDetails->Grid()->setBookmark(fila);
            h.registroActual = cabeza;
        }
        p.lSalto = cabeza;
    }
    w.lSalto = p.lSalto;
    const std::string moneda = h.tipo.Moneda == "000001" ? "N" : "E";

    if (index == 0) {
        if (s.MesBloqueado == 1) {
            app::ShowStandardMessage(7);
            fin(w, l);
            return;
        }
        ed.PrepararForm(0);
        ed.setWindowTitle(QString::fromUtf8(w.swUnoMas ? "Nueva Linea en " : "Nuevo") +
                          QStringLiteral(" Asiento Contable"));
        ed.sMonedaPendiente = moneda;
        w.CurrentFocus = 0;
        h.CurrentFocus() = 0;
        mostrarEditor()(ed);
        const std::string r = s.ResultadoDialogo;
        if (respuestaOk(r)) {
            // Written by the editor's accept, in one transaction.
        } else if (r == "V") {
            EntradaLinea e = EntradaDesdeEditor(ed);
            if (!ComandoLineasDocumentos(p, e, s.BaseTrabajo, w.cfFile10, nullptr, h.noDomiciliados)) {
                fin(w, l);
                return;
            }
        } else {
            fin(w, l);
            return;
        }
        if (w.GridManagerDetails && !p.cabecera.Tipo.empty()) w.GridManagerDetails->CorrigeVinculado();
        w.swUnoMas = false;
        cerrar(w, l);
        fin(w, l);
        return;
    }

    if (index == 1) {
        ed.sMonedaPendiente = moneda;
        ed.PrepararForm(1);
        w.CurrentFocus = 0;
        h.CurrentFocus() = 0;
        mostrarEditor()(ed);
        const std::string r = s.ResultadoDialogo;
        if (r == "V") {
            EntradaLinea e = EntradaDesdeEditor(ed);
            if (!ComandoLineasDocumentos(p, e, s.BaseTrabajo, w.cfFile10, nullptr, h.noDomiciliados)) {
                fin(w, l);
                return;
            }
        } else if (!respuestaOk(r)) {
            fin(w, l);
            return;
        }
        cerrar(w, l);
        fin(w, l);
        return;
    }

    // Delete.
    if (h.seleccion.empty()) {
        ed.cmdStandard[2]->hide();
        ed.PrepararForm(2);
        mostrarEditor()(ed);
        if (!respuestaOk(s.ResultadoDialogo)) {
            fin(w, l);
            return;
        }
    } else {
        if (!app::ShowStandardMessage(5) ||
            !ComandoEliminarSeleccion(p, h.seleccion)) {
            fin(w, l);
            return;
        }
        if (auto* g = w.GridManagerDetails ? w.GridManagerDetails->Grid() : nullptr) g->ClearSelBookmarks();
    }
    cerrar(w, l);
    fin(w, l);
}

void RegistrarLineas() { RegistrarComandoLinea(&cmdEditCuentas); }

} // namespace vorlan::vouchers
