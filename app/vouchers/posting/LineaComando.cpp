#include "LineaComando.h"

#include <set>

#include <QComboBox>
#include <QCheckBox>
#include <QMainWindow>
#include <QStatusBar>
#include <QLineEdit>
#include <QPushButton>

#include "Comandos.h"
#include "Pegado.h"
#include "Recorrido.h"
#include "vouchers/Transacciones.h"
#include "Transacciones1.h"
#include "vouchers/clsTDBGrid6Detalle.h"
#include "common/Mensajes.h"
#include "database/TablasEmpresa.h"
#include "db/text.h"
#include "vouchers/Numeracion.h"
#include "grid/TDBGrid.h"
#include "listgrid/ConsultasListas.h"
#include "listgrid/clsTDBGridOLE6.h"
#include "ui_Transacciones.h"
#include "vouchers/ComandoLinea.h"

#include "asientos/LineaDiario.h"
#include "asientos/Numeracion.h"

namespace vorlan::vouchers {

using asientos::kAnchoAuxiliar;
using asientos::LeerLineas;
using asientos::LineaDiario;
using asientos::SiguienteNumero;

namespace {

using db::Value;
namespace text = db::text;

std::string Std(const QString& s) { return s.toStdString(); }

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
        if (r < 0) return;
        // The line keeps the number the grid shows it with: a later renumbering keeps its place.
        FilaGrilla valores = fila;
        if (!valores.empty()) valores[0] = Value(m()->QueLinea(r));
        m()->UpdateArray(true, r, valores);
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
        // The window, activated after the chart or the document types changed elsewhere, has
        // the editor read its lists again.
        w.refrescarEditor = [this](int tipo) {
            if (tipo == app::lista::Plan) editor->RefrescarCuentas();
            else if (tipo == app::lista::Documentos) editor->RefrescarDocumentos();
        };
    }
    ~LineasVentana() override {
        ventana.refrescarEditor = {};
        anfitrion.editor = nullptr;
    }
    Transacciones& ventana;
    GrillaVentana grilla;
    Posteo posteo;
    AnfitrionPosteo anfitrion;
    std::unique_ptr<Transacciones1> editor;
    // The voucher (type and number) where the bookkeeper typed a line its template did not
    // propose: its new lines are typed as free lines, the template proposes none.
    std::string sinPlantilla;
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

// The record of a voucher type that the editor reads (rs2).
TipoVoucherLinea leerTipo(shell::Sesion& s, const std::string& codigo) {
    TipoVoucherLinea t{codigo, "000001", 0, 0, 0};
    auto st = s.BaseEmpresa.prepare("SELECT Moneda, FF, PDB, SubDiario FROM " +
                                    db::quoteName(s.ArchivosEmpresa[shell::tabla::Vo]) + " WHERE Codigo = ?");
    st.bind(1, Value(codigo));
    if (st.step()) {
        t.Moneda = st.isNull(0) ? std::string() : st.columnText(0);
        t.FF = static_cast<std::int32_t>(st.isNull(1) ? 0 : st.columnInt(1));
        t.PDB = static_cast<std::int32_t>(st.isNull(2) ? 0 : st.columnInt(2));
        t.SubDiario = static_cast<std::int32_t>(st.isNull(3) ? 0 : st.columnInt(3));
    }
    return t;
}

// The header, type record, grid rows and sums of the window, taken before the editor opens.
void tomarVentana(Transacciones& w, LineasVentana& l, int index) {
    auto& s = w.sesion();
    auto& p = l.posteo;
    auto& h = l.anfitrion;
    p.cabecera.Tipo = w.TipoTexto();
    p.cabecera.Numero = w.NumeroTexto();
    const auto fecha = db::Date::parse(Std(w.txtFecha()->text()));
    p.cabecera.Fecha = fecha ? *fecha : db::Date::empty();
    p.cabecera.SubDiario.clear();
    const std::string nombreSub = Std(w.cmbSubDiario()->currentText());
    if (!text::trim(nombreSub).empty()) {
        auto v = s.BaseEmpresa.scalar("SELECT Codigo FROM " + db::quoteName(s.ArchivosEmpresa[13]) +
                                          " WHERE Prefijo = 'SB' AND Nombre = ?",
                                      {Value(nombreSub)});
        if (v && !v->isNull()) p.cabecera.SubDiario = v->toText();
    }
    h.fechaTexto = Std(w.txtFecha()->text());
    h.tipo = leerTipo(s, p.cabecera.Tipo);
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

// Columns of a predefined line (the type's template lines, in loading order).
namespace col {
constexpr int CodCuenta = 0, Cuenta = 1, CodAuxiliar = 2, Auxiliar = 3, CodGrupo = 4, Grupo = 5, Formula = 6,
              Partida = 7, Moneda = 8, Titulo = 9, CodDocumento = 10, Documento = 11, Referencia = 12, Columna = 13,
              Repetir = 14, CodFlujo = 15, Flujo = 16, CodMedio = 17, Medio = 18, CodActivo = 19, Activo = 20,
              TipoActivo = 21, NumeroActivo = 22;
}

// The type a voucher type links to, and the letter of the line whose amount opens it.
struct Vinculo {
    std::string tipo;
    std::string fila;
};

Vinculo leerVinculo(shell::Sesion& s, const std::string& tipo) {
    Vinculo v;
    auto st = s.BaseEmpresa.prepare("SELECT Vinculo, Fila FROM " + db::quoteName(s.ArchivosEmpresa[shell::tabla::Vo]) +
                                    " WHERE Codigo = ?");
    st.bind(1, Value(tipo));
    if (st.step()) {
        v.tipo = st.isNull(0) ? std::string() : text::trim(st.columnText(0));
        v.fila = st.isNull(1) ? std::string() : text::trim(st.columnText(1));
    }
    return v;
}

bool tienePredefinidas(shell::Sesion& s, const std::string& tipo) {
    return s.BaseEmpresa
        .scalar("SELECT 1 FROM " + db::quoteName(s.ArchivosEmpresa[shell::tabla::MVo]) + " WHERE Codigo = ?",
                {Value(tipo)})
        .has_value();
}

// The editor's currency from a template's "N" or "E" ("A" keeps the editor's).
void ponerMoneda(Transacciones1& ed, const std::string& moneda) {
    if (moneda.empty() || moneda == "A") return;
    ed.ui.txtMoneda->setText(QString::fromStdString(moneda));
    ed.ui.cmbMoneda->setCurrentIndex(moneda == "E" ? 1 : 0);
}

// Line k's index in the template from a letter column ("A" is line 0); -1 for none.
int indiceLetra(const std::string& letra) {
    return letra.empty() || letra[0] < 'A' || letra[0] > 'Z' ? -1 : letra[0] - 'A';
}

// The predefined-voucher walk of a new voucher: each template line is either shown in the editor
// prefilled, or posted at once when nothing needs the user; after the last line the type's linked
// voucher (if any) is walked the same way, opened with the amount of the chosen line and posted
// without the editor. Every posted line is one command. True when the walk reached its end (the
// completion of a new line follows); false when the user cancelled it or a line failed (only the
// closing steps follow; the lines posted before stay). `propia` keeps the own voucher's header
// once a linked voucher starts.
bool recorrer(Transacciones& w, LineasVentana& l, std::optional<Cabecera>& propia) {
    auto& s = w.sesion();
    auto& p = l.posteo;
    auto& h = l.anfitrion;
    Transacciones1& ed = *l.editor;
    BufferLinea& b = h.Buffer();
    for (std::string* m : {&b.mCuenta, &b.mCC, &b.mAuxiliar, &b.mGrupo, &b.mFlujo, &b.mActivo, &b.mTipo_Activo,
                           &b.mNumero_Activo, &b.mMedio, &b.mClasificacion})
        m->clear();
    s.ResultadoDialogo = "OK";
    auto enfocar = [&](int campo) {
        w.CurrentFocus = static_cast<std::uint8_t>(campo);
        h.CurrentFocus() = campo;
    };

    std::set<std::string> recorridos;     // a chain of links that comes back ends the walk
    std::optional<double> arrastre;       // the amount that opens a linked voucher

    for (;;) {
        const bool propio = !arrastre.has_value();
        recorridos.insert(p.cabecera.Tipo);
        const Vinculo vinculo = leerVinculo(s, p.cabecera.Tipo);
        if (!propio) w.CargarTipodeVoucher(p.cabecera.Tipo);
        const std::shared_ptr<grid::XArrayDB> detalles = w.VouchersDetails;
        const grid::XArrayDB& t = *detalles;
        const std::int32_t n = w.CantidadPredefinidas;
        auto txt = [&](std::int32_t k, int c) { return text::trim(t.Value(k, c).toText()); };
        auto num = [&](std::int32_t k, int c) { return t.Value(k, c).toInt(); };
        std::vector<double> montos(static_cast<std::size_t>(n), 0.0);                    // MontosPredefinidos
        std::vector<std::array<std::string, 3>> documentos(static_cast<std::size_t>(n)); // DocumentosPredefinidos
        if (!propio && n > 0) {
            montos[0] = *arrastre;
            ponerMoneda(ed, text::upper(txt(0, col::Moneda)));
        }
        for (QLineEdit* c : {ed.ui.txtCodigoReferencia, ed.ui.txtSerieReferencia, ed.ui.txtReferencia,
                             ed.ui.txtFReferencia})
            c->clear();
        ed.ui.cmbReferencia->setEditText(QString());

        for (std::int32_t k = 0; k < n; ++k) {
            const auto uk = static_cast<std::size_t>(k);
            // Line "A" of a linked voucher takes the carried amount on a fixed account.
            const bool lineaA = !propio && k == 0;
            const auto codCuenta = lineaA ? 0 : num(k, col::CodCuenta);
            const std::string formula = lineaA ? std::string("A") : txt(k, col::Formula);
            const std::string partida = txt(k, col::Partida);
            const std::string moneda = text::upper(txt(k, col::Moneda));
            const bool repetir = num(k, col::Repetir) == 1;
            w.swShowForm = false;
            h.swShowForm() = false;
            enfocar(0);
            ed.cmdStandard[2]->setVisible(repetir);
            if (!txt(k, col::Titulo).empty()) ed.setWindowTitle(QString::fromStdString(txt(k, col::Titulo)));
            ed.ui.cmbPlan->setEditText(QString::fromStdString(txt(k, col::Cuenta)));
            if (p.MostrarTexto) p.MostrarTexto("Validando Cuenta " + txt(k, col::Cuenta) + "...");
            ed.ValidateField(ed.ui.cmbPlan);

            // Prefill from the template.
            if (num(k, col::CodDocumento) != 0) {
                ed.ui.txtDocumento->setText(QString::fromStdString(txt(k, col::Documento)));
                if (ed.mnDocumento)
                    ed.ui.cmbDocumento1->setEditText(ed.mnDocumento->FindComboTrue(ed.ui.txtDocumento->text(), 1, 0));
            }
            const int ref = indiceLetra(txt(k, col::Referencia));
            if (ref >= 0 && ref < k) {
                const auto& d = documentos[static_cast<std::size_t>(ref)];
                ed.ui.txtCodigoReferencia->setText(QString::fromStdString(d[0]));
                ed.ui.txtSerieReferencia->setText(QString::fromStdString(d[1]));
                ed.ui.txtReferencia->setText(QString::fromStdString(d[2]));
                if (ed.mnReferencia)
                    ed.ui.cmbReferencia->setEditText(
                        ed.mnReferencia->FindComboTrue(ed.ui.txtCodigoReferencia->text(), 1, 0));
                const auto fecha = p.FechaDocumentoSaldos(txt(ref, col::Cuenta), Std(ed.ui.txtAuxiliar->text()), d[0],
                                                          d[1], d[2]);
                if (fecha) Transacciones1::PonerFechaReferencia(ed.ui.txtFReferencia, fecha->display());
                else ed.ui.txtFReferencia->clear();
            }
            if (num(k, col::CodAuxiliar) != 0)
                ed.ui.txtAuxiliar->setText(
                    QString::fromStdString(text::padRight(txt(k, col::Auxiliar), kAnchoAuxiliar)));
            if (num(k, col::CodGrupo) != 0) ed.ui.txtGrupo->setText(QString::fromStdString(txt(k, col::Grupo)));
            if (num(k, col::CodFlujo) != 0) ed.ui.txtFlujo->setText(QString::fromStdString(txt(k, col::Flujo)));
            if (num(k, col::CodMedio) != 0) {
                ed.ui.txtMedio->setText(QString::fromStdString(txt(k, col::Medio)));
                if (ed.mnMedio) ed.ui.cmbMedio->setEditText(ed.mnMedio->FindComboTrue(ed.ui.txtMedio->text(), 1, 0));
            }
            if (num(k, col::CodActivo) != 0) {
                ed.ui.txtActivo->setText(QString::fromStdString(txt(k, col::Activo)));
                ed.ui.cmbTipo->setEditText(QString::fromStdString(txt(k, col::TipoActivo)));
                ed.ui.cmbNumero->setEditText(QString::fromStdString(txt(k, col::NumeroActivo)));
            }
            ponerMoneda(ed, moneda);
            const int columna = indiceLetra(txt(k, col::Columna));
            if (columna >= 0 && columna < static_cast<int>(ed.chkPosicion.size()))
                if (auto* c = ed.chkPosicion[static_cast<std::size_t>(columna)]) c->setChecked(true);

            // The amount: typed by the user on a line without formula of the voucher's own type,
            // else computed. A formula that cannot be evaluated (or a rate the day lacks) opens the
            // editor on the line instead of posting a wrong amount, in a linked voucher too.
            bool mostrar = true;
            // "Validate and show": the fields the user must complete are checked first, so the
            // editor opens with the first one that fails already reported.
            bool validar = true;
            if (!formula.empty() || !propio) {
                std::optional<double> valor = 0.0;
                if (!formula.empty()) {
                    ContextoFormula c;
                    c.montos = montos;
                    c.sumas = p.SumasdelVoucher;
                    c.monedaEditor = Std(ed.ui.txtMoneda->text());
                    const auto fecha = db::Date::parse(Transacciones1::TextoFecha(ed.ui.txtFDocumento));
                    if (fecha) {
                        auto st = s.BaseEmpresa.prepare("SELECT Compra, Venta FROM " +
                                                        db::quoteName(s.ArchivosEmpresa[shell::tabla::Ca]) +
                                                        " WHERE Fecha = ?");
                        st.bind(1, Value(*fecha));
                        if (st.step()) {
                            c.compra = st.columnDouble(0);
                            c.venta = st.columnDouble(1);
                        }
                    }
                    valor = EvaluarFormula(SustituirFormula(formula, uk, c));
                }
                if (valor) {
                    montos[uk] = *valor;
                    if (SaltarLineaCero(p.cabecera.Tipo, uk, *valor)) continue;
                    // The account, then the attributes left to the user (or to the previous line
                    // when it had none), in this order; the first one that needs the user is
                    // where the editor opens.
                    mostrar = false;
                    validar = false;
                    if (codCuenta == 1) {
                        mostrar = true;
                        validar = true;
                    } else {
                        if (codCuenta == 0) enfocar(1);
                        // kind 0 "Anterior" and kind 1 "Variable": whether the editor then
                        // validates before it shows.
                        const struct {
                            int columna;
                            bool pide;
                            std::string anterior;
                            int foco;
                            bool validaAnterior;
                            bool validaVariable;
                        } atributos[] = {{col::CodAuxiliar, ed.swAuxiliar == 1, b.mAuxiliar, 1, false, true},
                                         {col::CodGrupo, ed.swAgrupacion == 1, b.mGrupo, 2, true, false},
                                         {col::CodFlujo, ed.swFlujo == 1, b.mFlujo, 3, true, false},
                                         {col::CodActivo, ed.swActivo == 1, b.mActivo, 4, true, false},
                                         {col::CodDocumento, true, Std(ed.ui.txtDocumento->text()), 5, true, true},
                                         {col::CodMedio, ed.swCaja == 1, b.mMedio, 6, true, false}};
                        for (const auto& a : atributos) {
                            const auto kind = num(k, a.columna);
                            if ((kind == 1 && a.pide) || (kind == 0 && a.pide && text::trim(a.anterior).empty())) {
                                mostrar = true;
                                validar = kind == 0 ? a.validaAnterior : a.validaVariable;
                                enfocar(a.foco);
                                break;
                            }
                        }
                    }
                    if (repetir) mostrar = true;
                    // A linked voucher is posted without the editor.
                    if (!propio) mostrar = false;
                }
            }
            // The amount goes to the template's side; the other side stays open, so that the
            // bookkeeper can type the side the voucher needs (the line is posted, then the
            // contradiction is said).
            const db::Currency monto = MontoDeFormula(montos[uk]);
            ed.ui.txtDebe->setEnabled(true);
            ed.ui.txtHaber->setEnabled(true);
            Transacciones1::PonerImporte(ed.ui.txtDebe, partida == "D" ? monto : db::Currency());
            Transacciones1::PonerImporte(ed.ui.txtHaber, partida == "D" ? db::Currency() : monto);

            if (mostrar && validar && k > 0)
                for (QWidget* c : std::initializer_list<QWidget*>{ed.ui.txtAuxiliar, ed.ui.txtGrupo, ed.ui.txtFlujo,
                                                                  ed.ui.txtActivo, ed.ui.txtDocumento,
                                                                  ed.ui.txtCodigoReferencia})
                    if (!ed.ValidateField(c)) break;

            for (bool otra = true; otra;) {
                otra = false;
                const BufferLinea antes = b;
                if (mostrar) {
                    mostrarEditor()(ed);
                } else {
                    try {
                        h.GrabarLineaAceptada({});
                        s.ResultadoDialogo = "OK";
                    } catch (const ComandoRechazado& e) {
                        if (!e.mostrado()) app::MsgError(e.what());
                        return false;
                    } catch (const std::exception& e) {
                        app::MsgError(e.what());
                        return false;
                    }
                }
                // The walk's buffer holds the last code the user gave: a line posted without the
                // editor, or shown and left without that code, keeps the previous one.
                for (auto [nuevo, previo] : {std::pair{&b.mCuenta, &antes.mCuenta}, std::pair{&b.mCC, &antes.mCC},
                                             std::pair{&b.mAuxiliar, &antes.mAuxiliar}, std::pair{&b.mGrupo, &antes.mGrupo},
                                             std::pair{&b.mFlujo, &antes.mFlujo}, std::pair{&b.mActivo, &antes.mActivo},
                                             std::pair{&b.mTipo_Activo, &antes.mTipo_Activo},
                                             std::pair{&b.mNumero_Activo, &antes.mNumero_Activo},
                                             std::pair{&b.mMedio, &antes.mMedio},
                                             std::pair{&b.mClasificacion, &antes.mClasificacion}})
                    if (!mostrar || text::trim(*nuevo).empty()) *nuevo = *previo;
                const std::string r = s.ResultadoDialogo;
                if (respuestaOk(r) || r == "R") {
                    const EntradaLinea e = EntradaDesdeEditor(ed);
                    const double a = (e.esDebe() ? e.Debe : e.Haber).toDouble();
                    if (mostrar) montos[uk] = repetir ? montos[uk] + a : a;
                    // A side the template did not propose is said once the line is posted: the
                    // line stays, so that the voucher can take the side it needs.
                    if (mostrar && PartidaContradice(partida, e.Debe, e.Haber)) app::MsgError(kPartidaNoCorresponde);
                    documentos[uk] = {e.TipoDocumento, e.Serie, e.NumeroDocumento};
                    if (p.MostrarTexto) p.MostrarTexto("Esperando por Cuenta...");
                    // A line typed that the template did not propose: the voucher is the
                    // bookkeeper's from here on, the template adds no more lines to it.
                    if (mostrar && LineaNoPropuesta(partida, codCuenta, txt(k, col::Cuenta), e)) {
                        l.sinPlantilla = p.cabecera.tipoNumero();
                        return true;
                    }
                    if (r == "R" && repetir) {
                        enfocar(0);
                        mostrar = true;
                        otra = true;
                    }
                } else if (r == "V") {
                    EntradaLinea e = EntradaDesdeEditor(ed);
                    db::Currency total;
                    if (!ComandoLineasDocumentos(p, e, s.BaseTrabajo, w.cfFile10, &total, h.NoDomiciliados()))
                        return false;
                    montos[uk] = total.abs().toDouble();
                    s.ResultadoDialogo = "OK";
                } else if (r == "C") {
                    s.ResultadoDialogo = "OK";
                } else {
                    return false;
                }
            }
        }

        // The linked voucher: the next free number of the linked type, opened with the amount of
        // the chosen line of the voucher just walked.
        if (vinculo.tipo.empty() || vinculo.fila.empty() || recorridos.count(vinculo.tipo) != 0 ||
            !tienePredefinidas(s, vinculo.tipo))
            return true;
        const int fila = indiceLetra(vinculo.fila);
        if (fila < 0 || fila >= n) return true;
        arrastre = montos[static_cast<std::size_t>(fila)];
        if (!propia) propia = p.cabecera;
        const std::string numero = SiguienteNumero(s.BaseEmpresa, s.ArchivoTrMes, vinculo.tipo);
        w.txtTipo()->setText(QString::fromStdString(vinculo.tipo));
        w.txtNumero()->setText(QString::fromStdString(numero));
        p.cabecera.Tipo = vinculo.tipo;
        p.cabecera.Numero = numero;
        p.NumeroPorConfirmar = true;
        p.SumasdelVoucher = {};
        h.tipo = leerTipo(s, vinculo.tipo);
    }
}

// The walk, after which the header shows the own voucher again, as its lines grid does.
bool recorrerPredefinidos(Transacciones& w, LineasVentana& l) {
    auto& p = l.posteo;
    auto& h = l.anfitrion;
    const TipoVoucherLinea tipoPropio = h.tipo;
    std::optional<Cabecera> propia;
    const bool completo = recorrer(w, l, propia);
    if (propia) {
        p.cabecera = *propia;
        p.NumeroPorConfirmar = false;
        h.tipo = tipoPropio;
        w.txtTipo()->setText(QString::fromStdString(propia->Tipo));
        w.txtNumero()->setText(QString::fromStdString(propia->Numero));
        try {
            w.CargarTipodeVoucher(propia->Tipo);
            p.Encuadre(propia->tipoNumero());
        } catch (const std::exception& e) {
            app::MsgRuntimeError(e.what());
        }
    }
    return completo;
}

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

    // A header date that is no day of the calendar (31/02) is refused as it was typed: the line
    // would otherwise be written without an operation date.
    if (index != 2) {
        const std::string fecha = text::trim(Std(w.txtFecha()->text()));
        if (!fecha.empty() && !db::Date::parse(fecha)) {
            app::MsgError(MensajeFechaFueraDelPeriodo(fecha, s.MesProceso, s.AnoProceso));
            fin(w, l);
            return;
        }
    }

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
        if (!w.swUnoMas && w.CantidadPredefinidas > 0 && !w.controles()->cmdIsOk->isVisibleTo(&w) &&
            p.cabecera.tipoNumero() != l.sinPlantilla) {
            const bool completo = recorrerPredefinidos(w, l);
            if (completo && w.GridManagerDetails) w.GridManagerDetails->CorrigeVinculado();
            if (completo) w.swUnoMas = false;
            cerrar(w, l);
            fin(w, l);
            return;
        }
        mostrarEditor()(ed);
        const std::string r = s.ResultadoDialogo;
        if (respuestaOk(r)) {
            // Written by the editor's accept, in one transaction.
        } else if (r == "V") {
            EntradaLinea e = EntradaDesdeEditor(ed);
            if (!ComandoLineasDocumentos(p, e, s.BaseTrabajo, w.cfFile10, nullptr, h.NoDomiciliados())) {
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
            if (!ComandoLineasDocumentos(p, e, s.BaseTrabajo, w.cfFile10, nullptr, h.NoDomiciliados())) {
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
        if (!app::ShowStandardMessage(5, NombresLineas(p, h.seleccion)) ||
            !ComandoEliminarSeleccion(p, h.seleccion)) {
            fin(w, l);
            return;
        }
        if (auto* g = w.GridManagerDetails ? w.GridManagerDetails->Grid() : nullptr) g->ClearSelBookmarks();
    }
    cerrar(w, l);
    fin(w, l);
}

void InsertarVoucher(Transacciones& w) {
    auto& lista = *w.GridManager;
    auto* g = w.controles()->TDBGrid1;
    if (lista.lRegistros == 0 || !g || g->Bookmark() < 0) return;
    const std::string clave = lista.DataArray->Value(g->Bookmark(), 0).toText();
    std::string seleccion;
    if (!ComandoInsertarVoucher(PosteoDe(w), clave, &seleccion)) return;
    lista.FillxArray(0);
    lista.LocalizarLinea(seleccion, 0);
}

std::string PegarVouchersPortapapeles(Transacciones& w, const app::TextoPortapapeles& t, bool cortado) {
    shell::Sesion& s = PosteoDe(w).sesion();
    std::vector<LineaDiario> lineas;
    try {
        db::Database::Options o;
        o.password = s.ClaveBase;
        o.readOnly = true;
        db::Database trabajo = db::Database::open(t.baseTrabajo, o);
        if (!trabajo.hasTable(t.tablaA))
            throw std::runtime_error("Las filas copiadas ya no están en la base de trabajo. Copie de nuevo.");
        lineas = LeerLineas(trabajo, t.tablaA, " ORDER BY TipoNumero, ORDEN, Registro");
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
        return {};
    }
    // A posting object of its own: the window's header, sums and lines grid stay on its voucher.
    auto saldos = CrearSaldos(s);
    Posteo p(s, *saldos);
    p.MostrarTexto = PosteoDe(w).MostrarTexto;
    std::vector<VoucherPegado> pegados;
    if (!EjecutarComando(p, kDerechoAgregar, [&] { pegados = PegarVouchers(p, lineas); }) || pegados.empty())
        return {};
    if (cortado) {
        std::vector<std::string> claves;
        for (const auto& v : pegados) claves.push_back(v.origen);
        try {
            BorrarVouchersCortados(s, t.baseOrigen, t.codigoEmpresa, t.tablaOrigen, claves);
        } catch (const std::exception& e) {
            app::MsgError(std::string("Se pegaron los vouchers, pero no se eliminaron de su origen:\n") + e.what());
        }
    }
    return pegados.back().clave;
}

void RegistrarLineas() {
    RegistrarComandoLinea(&cmdEditCuentas);
    RegistrarComandoInsertar(&InsertarVoucher);
    RegistrarComandoPegar(&PegarVouchersPortapapeles);
}

} // namespace vorlan::vouchers
