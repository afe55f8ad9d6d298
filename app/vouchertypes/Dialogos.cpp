/*
 * Builds the dialogs for voucher types: a formula editor, a copy from another company, a change of
 * type code, a read-only template view and the renumbering of a voucher. Apart from the view, each
 * checks its input, hands the work to the validation or database functions, and leaves its answer
 * in the session's ResultadoDialogo, which outlives the dialog. The values differ by dialog: the
 * formula editor and the code change mark a cancel with "Ç", the renumbering with "0", and the
 * company copy writes "1" on success.
 */
#include "vouchertypes/Dialogos.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "common/Formularios.h"
#include "common/Mensajes.h"
#include "db/text.h"
#include "session/Sesion.h"
#include "shell/startup/MotorSaldos.h"
#include "vouchertypes/CambiosCodigo.h"
#include "vouchertypes/CopiaTipos.h"

namespace vorlan::vouchertypes {

namespace {

// The accept and cancel buttons of a dialog, named as the other windows name their arrays.
std::pair<QPushButton*, QPushButton*> botones(QDialog* d, QBoxLayout* l, std::function<void(int)> click) {
    auto* fila = new QHBoxLayout;
    fila->addStretch(1);
    QPushButton* r[2];
    const char* textos[2] = {"&Aceptar", "&Cancelar"};
    for (int i = 0; i < 2; ++i) {
        r[i] = new QPushButton(QString::fromUtf8(textos[i]), d);
        r[i]->setObjectName(QStringLiteral("cmdStandard_%1").arg(i));
        // Without autoDefault, Enter does not press whichever button holds the focus. A dialog
        // that wants Enter to accept calls setDefault on the first button of the returned pair;
        // SeleccionVoucher does not, so Enter starts no copy there. The index passed to `click` is
        // 0 for accept and 1 for cancel, and the cmdStandard_Click methods rely on it.
        r[i]->setAutoDefault(false);
        QObject::connect(r[i], &QPushButton::clicked, d, [click, i] { click(i); });
        fila->addWidget(r[i]);
    }
    l->addLayout(fila);
    return {r[0], r[1]};
}

// Qt applies the maximum length to text set from code as well as to typed text, so the widths
// passed by the dialogs bound what a field can hold.
QLineEdit* caja(QWidget* padre, const char* nombre, int largo) {
    auto* e = new QLineEdit(padre);
    e->setObjectName(QString::fromUtf8(nombre));
    e->setMaxLength(largo);
    return e;
}

// A hidden or disabled widget is left alone, as when a check runs before the dialog is shown.
void enfocar(QWidget* w) {
    if (w->isVisible() && w->isEnabled()) w->setFocus();
}

// The captions follow the cell order of celdasVista position by position, and llenarVista
// addresses columns 0, 8 and 23 by number; a column added or moved has to be carried through all
// three.
const char* const kCaptionsVista[27] = {"Ok?", "Fila", "Debe", "Haber", "Requerido", "Flujo de Efectivo", "Fórmula",
                                        "Moneda", "Título", "Requerido", "Auxiliar", "Requerido", "Requerido",
                                        "Medio de Pago", "Requerido", "Activo Fijo", "Tipo de Activo", "Número de Tipo",
                                        "Requerido", "Grupo", "Documento", "Requerido", "Fila Referencia", "IdReg",
                                        "Codigo", "Col.Compras", "Repetir"};

// The account is not shown through this function: celdasVista writes CodCuenta 0 as "FIJA",
// whereas 0 means "ANTERIOR" here. A value outside 0 to 2 is shown as its number.
std::string requerido(int v) { return v == 0 ? "ANTERIOR" : v == 1 ? "VARIABLE" : v == 2 ? "FIJO" : std::to_string(v); }

// The cells of a line in the view's column order (the check column apart).
std::vector<std::string> celdasVista(const LineaVista& v) {
    const LineaPlantilla& l = v.linea;
    const std::string moneda = l.Moneda == "A" ? "ANTERIOR" : l.Moneda == "N" ? "NACIONAL" : l.Moneda == "E" ? "EXTRANJERA" : l.Moneda;
    return {"",
            l.Fila,
            l.Debe,
            l.Haber,
            l.CodCuenta == 0 ? "FIJA" : "VARIABLE",
            l.Flujo,
            l.Formula,
            moneda,
            l.Titulo,
            requerido(l.CodAuxiliar),
            l.Auxiliar,
            requerido(l.CodGrupo),
            requerido(l.CodFlujo),
            l.Medio,
            requerido(l.CodMedio),
            l.Activo,
            l.Tipo_Activo,
            l.Numero_Activo,
            requerido(l.CodActivo),
            l.Grupo,
            l.Documento,
            requerido(l.CodDocumento),
            l.Referencia,
            "",
            v.cuentaCorrecta ? "000" : "001",
            l.Columna,
            l.Repetir == 1 ? "Sí" : "No"};
}

// Both grids of the view are filled here; `inferior` changes two captions for the linked template.
// The check column carries its verdict twice, as an icon and as a bool under Qt::UserRole, so the
// result can be read without comparing icons.
void llenarVista(QTableWidget* g, const std::vector<LineaVista>& lineas, bool inferior) {
    QStringList titulos;
    for (const char* c : kCaptionsVista) titulos << QString::fromUtf8(c);
    if (inferior) {
        titulos[0] = QStringLiteral("Errada");
        titulos[8] = QStringLiteral("Nombre de la Cuenta");
    }
    g->setColumnCount(static_cast<int>(std::size(kCaptionsVista)));
    g->setHorizontalHeaderLabels(titulos);
    g->verticalHeader()->hide();
    g->setAlternatingRowColors(true);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setRowCount(static_cast<int>(lineas.size()));
    const QIcon bien = g->style()->standardIcon(QStyle::SP_DialogApplyButton);
    const QIcon mal = g->style()->standardIcon(QStyle::SP_DialogCancelButton);
    for (int f = 0; f < static_cast<int>(lineas.size()); ++f) {
        const auto celdas = celdasVista(lineas[static_cast<std::size_t>(f)]);
        for (int c = 0; c < static_cast<int>(celdas.size()); ++c)
            g->setItem(f, c, new QTableWidgetItem(QString::fromStdString(celdas[static_cast<std::size_t>(c)])));
        auto* marca = g->item(f, 0);
        marca->setIcon(lineas[static_cast<std::size_t>(f)].cuentaCorrecta ? bien : mal);
        marca->setData(Qt::UserRole, lineas[static_cast<std::size_t>(f)].cuentaCorrecta);
    }
    g->setColumnWidth(0, 40);
    g->setColumnWidth(1, 36);
    // Column 23, "IdReg", gets an empty cell from celdasVista and is hidden; it stays in the grid
    // so that the positions after it match the captions.
    g->hideColumn(23);
}

} // namespace

// The names are taken from the session at each call, so an operation uses the tables the session
// points to at that moment. They are passed by position, and their order must match NombresTablas.
shell::NombresTablas TablasDeSesion(const shell::Sesion& s) { return {s.ArchivosEmpresa, s.ArchivoTrMes, s.ArchivoMTrMes}; }

// --- formula editor ---------------------------------------------------------------------------------

Formula::Formula(shell::Sesion& s, int lineas, const std::string& sCellFlex, QSettings* settings, QWidget* parent)
    : QDialog(parent), s_(s), lineas_(lineas), settings_(settings) {
    setObjectName(QStringLiteral("Formula"));
    setWindowTitle(QStringLiteral("Fórmula"));
    auto* l = new QVBoxLayout(this);
    auto* cuerpo = new QWidget(this);
    cuerpo->setObjectName(QStringLiteral("vsBody"));
    auto* lc = new QVBoxLayout(cuerpo);
    auto* marco = new QGroupBox(QStringLiteral("Valores permitidos en el campo de fórmula"), cuerpo);
    marco->setObjectName(QStringLiteral("frmOperadores"));
    auto* rejilla = new QGridLayout(marco);
    const char* const leyenda[][3] = {{"- Operadores", "* + - / ", ""},
                                      {"- Condicional", "IF([Expresión a evaluar], [Valor Verdadero], [Valor Falso])", ""},
                                      {"- Variables", "Filas de A a la Z ", ""},
                                      {"- Subexpresiones", "( )", ""},
                                      {"- Diferencia de Asiento", "SUMMN", "Moneda Nacional"},
                                      {"", "SUMME", "Moneda Extranjera"},
                                      {"", "SUMMX", "Moneda Anterior"},
                                      {"- Constantes de T/C", "TCC, TCV", ""}};
    // Empty legend cells create no label and take no number, so the object names run without gaps:
    // the first four rows use 0 to 7, the fifth 8 to 10, and "SUMME" is lblConstantes_11.
    int n = 0;
    for (int f = 0; f < 8; ++f)
        for (int c = 0; c < 3; ++c) {
            if (!*leyenda[f][c]) continue;
            auto* e = new QLabel(QString::fromUtf8(leyenda[f][c]), marco);
            e->setObjectName(QStringLiteral("lblConstantes_%1").arg(n++));
            if (c == 0) {
                QFont b = e->font();
                b.setBold(true);
                e->setFont(b);
            }
            rejilla->addWidget(e, f, c);
        }
    lc->addWidget(marco);
    txtFormula = caja(cuerpo, "txtFormula", 255);
    txtFormula->setText(QString::fromStdString(sCellFlex));
    lc->addWidget(txtFormula);
    l->addWidget(cuerpo);
    auto* pie = new QWidget(this);
    pie->setObjectName(QStringLiteral("vsFoot"));
    auto* lp = new QVBoxLayout(pie);
    lp->setContentsMargins(0, 0, 0, 0);
    auto [aceptar, cancelar] = botones(this, lp, [this](int i) { cmdStandard_Click(i); });
    aceptar->setDefault(true);
    (void)cancelar;
    l->addWidget(pie);
    // editingFinished also fires on Enter, while the field keeps the focus. The hasFocus test
    // leaves that case to the accept button, which validates by itself; without it a refused
    // formula would show its message twice. respondido_ silences the check once the dialog has its
    // answer.
    connect(txtFormula, &QLineEdit::editingFinished, this, [this] {
        if (!txtFormula->hasFocus() && !respondido_) ValidateField(txtFormula);
    });
    if (settings_) {
        // Sizes and positions are stored as 15 times the pixel value: 8970 / 15 = 598 and 4590 /
        // 15 = 306, the same size used when there are no settings. The restored size is held to at
        // least 300 by 200.
        auto leer = [this](const char* k, int defecto) {
            return settings_->value(QStringLiteral("ApVorlan28/") + QString::fromUtf8(k), defecto).toInt() / 15;
        };
        resize(std::max(leer("VFormulaWidth", 8970), 300), std::max(leer("VFormulaHeight", 4590), 200));
        const int x = leer("VFormulaLeft", 0), y = leer("VFormulaTop", 0);
        // With both coordinates at 0, the default, the window is not moved and its placement is
        // left to Qt and the window system.
        if (x > 0 || y > 0) move(x, y);
    } else {
        resize(598, 306);
    }
    txtFormula->setFocus();
}

Formula::~Formula() {
    SoltarSenales(this);
    if (!settings_) return;
    // Written on destruction whatever the answer was, so a cancelled edit also remembers its
    // window. The factor mirrors the division in the constructor: 598 pixels are stored as 8970.
    const std::pair<const char*, int> claves[] = {
        {"VFormulaLeft", x()}, {"VFormulaTop", y()}, {"VFormulaHeight", height()}, {"VFormulaWidth", width()}};
    for (const auto& [k, v] : claves)
        settings_->setValue(QStringLiteral("ApVorlan28/") + QString::fromUtf8(k), QString::number(v * 15));
}

// A blank formula passes, so an existing one can be removed. Otherwise ValidarFormula works on
// `f`, and the field is refilled from it before the result is examined: the user sees the text as
// the validator left it, whether it was accepted or refused.
bool Formula::ValidateField(QWidget* ctrl) {
    if (ctrl != txtFormula) return true;
    std::string f = txtFormula->text().toStdString();
    if (db::text::trim(f).empty()) return true;
    const ResultadoFormula r = ValidarFormula(f, lineas_);
    txtFormula->setText(QString::fromStdString(f));
    if (r.aceptada()) return true;
    app::MsgError(r.mensaje);
    enfocar(txtFormula);
    return false;
}

void Formula::cmdStandard_Click(int indice) {
    if (indice == 0) {
        // A refused formula is never accepted.
        if (!ValidateField(txtFormula)) return;
        // An empty ResultadoDialogo with the formula in ValorDialogo means accepted; even an empty
        // formula can then be told from a cancel, which is "Ç".
        ValorDialogo = db::text::rtrim(txtFormula->text().toStdString());
        s_.ResultadoDialogo.clear();
    } else {
        s_.ResultadoDialogo = "Ç";
    }
    // Set before done(), so that a focus change or close event on the way out neither validates
    // again nor turns the answer into a cancel.
    respondido_ = true;
    done(indice == 0 ? Accepted : Rejected);
}

void Formula::closeEvent(QCloseEvent* e) {
    // Closed from its frame: a cancel, never the answer of an earlier dialog.
    if (!respondido_) s_.ResultadoDialogo = "Ç";
    respondido_ = true;
    QDialog::closeEvent(e);
}

// --- copy from another company ----------------------------------------------------------------------

SeleccionVoucher::SeleccionVoucher(shell::Sesion& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName(QStringLiteral("SeleccionVoucher"));
    setWindowTitle(QStringLiteral("Seleccione la Empresa desde donde se copiará los Tipos de Vuochers"));
    auto* l = new QVBoxLayout(this);
    TDBGrid1 = new QTableWidget(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setColumnCount(3);
    TDBGrid1->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Nombre"), QStringLiteral("Directorio")});
    TDBGrid1->verticalHeader()->hide();
    TDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    TDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDBGrid1->setAlternatingRowColors(true);
    TDBGrid1->setSortingEnabled(true);
    TDBGrid1->horizontalHeader()->setStretchLastSection(true);
    l->addWidget(TDBGrid1, 1);
    auto* etiqueta = new QLabel(QStringLiteral("La empresa seleccionada se muestra en fondo negro."), this);
    etiqueta->setObjectName(QStringLiteral("Label1"));
    l->addWidget(etiqueta);
    botones(this, l, [this](int i) { cmdStandard_Click(i); });
    connect(TDBGrid1, &QTableWidget::cellDoubleClicked, this, [this](int, int) { cmdStandard_Click(0); });
    // Cleared here and set to "1" after a completed copy, so every other way out reads as nothing
    // copied.
    s_.ResultadoDialogo.clear();
    try {
        // The open company's own code is filtered out, so it cannot be picked as its own source.
        // The table name cannot be a bound value and is quoted instead; the code is bound.
        auto st = s_.BaseSistema.prepare("SELECT Codigo, Nombre, Path FROM " + db::quoteName(s_.TablaEmpresas) +
                                         " WHERE Codigo <> ? ORDER BY Codigo");
        st.bind(1, db::Value(s_.CodigoEmpresa));
        while (st.step()) {
            const int f = TDBGrid1->rowCount();
            TDBGrid1->insertRow(f);
            for (int c = 0; c < 3; ++c) TDBGrid1->setItem(f, c, new QTableWidgetItem(QString::fromStdString(st.columnText(c))));
        }
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
        // The dialog is not running yet inside its constructor, and a direct reject() would be
        // lost when exec() starts afterwards. The zero timer delivers it once the event loop
        // turns.
        QTimer::singleShot(0, this, &QDialog::reject);
    }
    if (TDBGrid1->rowCount() > 0) TDBGrid1->selectRow(0);
    TDBGrid1->resizeColumnsToContents();
    resize(640, 380);
}

// The file is looked for in the folder listed for the company, under a name built from that
// company's code and the year of the session, so the source belongs to the same year as the open
// company. cmdStandard_Click calls this inside a try: an exception raised while building the name
// is shown and the dialog stays open.
std::filesystem::path SeleccionVoucher::ArchivoOrigen(int fila) const {
    const std::string codigo = TDBGrid1->item(fila, 0)->text().toStdString();
    const std::string carpeta = db::text::trim(TDBGrid1->item(fila, 2)->text().toStdString());
    return std::filesystem::path(carpeta) /
           shell::nombreBaseEmpresa(shell::validarCodigoArchivo(codigo), shell::anoDosDigitos(s_.AnoProceso));
}

void SeleccionVoucher::cmdStandard_Click(int indice) {
    if (indice == 1) {
        reject();
        return;
    }
    if (app::CursorOcupadoVisible()) return;   // a copy is already running
    const int fila = TDBGrid1->currentRow();
    if (fila < 0) return;
    std::filesystem::path origen;
    try {
        origen = ArchivoOrigen(fila);
    } catch (const std::exception& e) {
        app::MsgError(e.what());
        return;
    }
    // A missing file closes the dialog after showing the path that was tried; a failed copy
    // further down leaves it open, so another company can be chosen.
    if (!std::filesystem::exists(origen)) {
        app::MsgInformation("No se encuentra el Ejercicio " + s_.AnoProceso + " de la empresa seleccionada.\n"
                            "Ruta establecida en el sistema para la empresa Origen: " + origen.string() +
                            "\nComo alternativa, puede usar copiar/pegar abriendo las empresas para copiar Datos.");
        reject();
        return;
    }
    ResultadoCopia r;
    try {
        // The wait cursor object lives for this block, so it is already destroyed when the catch
        // shows its message.
        app::CursorEspera espera(s_.PilaCursor[0].get());
        r = CopiarTiposVoucher(s_.BaseEmpresa, TablasDeSesion(s_), origen, s_.ClaveBase);
    } catch (const std::exception& e) {
        // Nothing was copied: the copy is one transaction.
        app::MsgError(std::string("No se copiaron los Tipos de Vouchers: ") + e.what());
        return;
    }
    vinculosLimpios = r.vinculosLimpios;
    if (!r.vinculosLimpios.empty()) {
        std::string texto = "Se quitaron los vínculos que no se pueden usar en esta empresa:";
        for (const auto& v : r.vinculosLimpios) texto += "\n" + v;
        app::MsgInformation(texto);
    }
    s_.ResultadoDialogo = "1";
    accept();
}

// --- change of a type's code ---------------------------------------------------------------------

ChangeTipo::ChangeTipo(shell::Sesion& s, const std::string& codigoViejo, QWidget* parent)
    : QDialog(parent), s_(s), viejo_(codigoViejo) {
    setObjectName(QStringLiteral("ChangeTipo"));
    setWindowTitle(QStringLiteral("Ingrese el Nuevo Código"));
    auto* l = new QVBoxLayout(this);
    auto* fila = new QHBoxLayout;
    auto* etiqueta = new QLabel(QStringLiteral("Código"), this);
    txtTipo = caja(this, "txtTipo", 3);
    etiqueta->setBuddy(txtTipo);
    fila->addWidget(etiqueta);
    fila->addWidget(txtTipo);
    l->addLayout(fila);
    botones(this, l, [this](int i) { cmdStandard_Click(i); })
        .first->setDefault(true);
    // The code is padded when the field is left or Enter is pressed. A blank field stays blank, so
    // that accepting reports the missing code instead of proposing "000".
    connect(txtTipo, &QLineEdit::editingFinished, this, [this] {
        const std::string t = db::text::trim(txtTipo->text().toStdString());
        if (!t.empty()) txtTipo->setText(QString::fromStdString(RellenarCeros(t, 3)));
    });
    // Preset to cancelled; a successful change in cmdStandard_Click is the one place that replaces
    // it, with the new code.
    s_.ResultadoDialogo = "Ç";
}

bool ChangeTipo::ValidarCodigoNuevo(QWidget* ctrl) {
    if (ctrl != txtTipo) return true;
    const std::string t = db::text::trim(txtTipo->text().toStdString());
    if (t.empty()) {
        app::ShowStandardMessage(1);
        enfocar(txtTipo);
        return false;
    }
    // This gives the user an early answer, with "7" looked up as "007". It runs outside a
    // transaction, so CambiarCodigoTipo repeats the test under its own before writing.
    if (s_.BaseEmpresa.scalar("SELECT Codigo FROM " + s_.ArchivosEmpresa[shell::tabla::Vo] + " WHERE Codigo = ?",
                              {db::Value(RellenarCeros(t, 3))})) {
        app::ShowStandardMessage(9);
        enfocar(txtTipo);
        return false;
    }
    return true;
}

void ChangeTipo::cmdStandard_Click(int indice) {
    if (indice == 1) {
        s_.ResultadoDialogo = "Ç";
        respondido_ = true;
        reject();
        return;
    }
    if (!ValidarCodigoNuevo(txtTipo)) return;
    const std::string nuevo = RellenarCeros(db::text::trim(txtTipo->text().toStdString()), 3);
    txtTipo->setText(QString::fromStdString(nuevo));
    const ResultadoCambio r = CambiarCodigoTipo(s_.BaseEmpresa, TablasDeSesion(s_), s_.AnoProceso, viejo_, nuevo);
    if (!r.ok) {
        // A nonzero mensajeEstandar selects a numbered standard message; otherwise the error text
        // is shown. Either way the dialog stays open for another code, with ResultadoDialogo still
        // "Ç".
        if (r.mensajeEstandar) app::ShowStandardMessage(r.mensajeEstandar);
        else app::MsgError(r.error);
        enfocar(txtTipo);
        return;
    }
    s_.ResultadoDialogo = nuevo;
    respondido_ = true;
    accept();
}

void ChangeTipo::closeEvent(QCloseEvent* e) {
    if (!respondido_) s_.ResultadoDialogo = "Ç";
    respondido_ = true;
    QDialog::closeEvent(e);
}

// --- template view ------------------------------------------------------------------------------------

ViewVoucher::ViewVoucher(shell::Sesion& s, const std::string& tipo, const std::string& caption, const std::string& vinculo,
                         const std::string& fila, QWidget* parent)
    : QDialog(parent), s_(s) {
    setWindowTitle(QString::fromStdString(caption));
    montar(tipo, vinculo, fila);
}

// Takes the link and its line from the stored type, unlike the other constructor, which shows the
// ones passed by the caller. A type that is not found is shown as one without a link.
ViewVoucher::ViewVoucher(shell::Sesion& s, const std::string& tipo, const std::string& caption, QWidget* parent)
    : QDialog(parent), s_(s) {
    setWindowTitle(QString::fromStdString(caption));
    const auto t = LeerTipo(s.BaseEmpresa, TablasDeSesion(s), tipo);
    montar(tipo, t ? t->Vinculo : std::string(), t ? t->Fila : std::string());
}

void ViewVoucher::montar(const std::string& tipo, const std::string& vinculo, const std::string& fila) {
    setObjectName(QStringLiteral("ViewVoucher"));
    setProperty("Tag", QStringLiteral("View"));
    const shell::NombresTablas t = TablasDeSesion(s_);
    auto* l = new QVBoxLayout(this);
    auto* arriba = new QWidget(this);
    arriba->setObjectName(QStringLiteral("vsTop"));
    auto* la = new QVBoxLayout(arriba);
    la->setContentsMargins(0, 0, 0, 0);
    TDBGrid2 = new QTableWidget(arriba);
    TDBGrid2->setObjectName(QStringLiteral("TDBGrid2"));
    la->addWidget(TDBGrid2);
    l->addWidget(arriba, 1);
    vsBottom = new QWidget(this);
    vsBottom->setObjectName(QStringLiteral("vsBottom"));
    auto* lb = new QVBoxLayout(vsBottom);
    lb->setContentsMargins(0, 0, 0, 0);
    auto* cabecera = new QHBoxLayout;
    auto* e1 = new QLabel(QStringLiteral("Voucher &Vinculado"), vsBottom);
    txtVinculo = caja(vsBottom, "txtVinculo", 3);
    txtNVinculo = caja(vsBottom, "txtNVinculo", 40);
    auto* e2 = new QLabel(QStringLiteral("&Fila"), vsBottom);
    txtFila = caja(vsBottom, "txtFila", 1);
    e1->setBuddy(txtVinculo);
    e2->setBuddy(txtFila);
    for (QLineEdit* e : {txtVinculo, txtNVinculo, txtFila}) e->setReadOnly(true);
    cabecera->addWidget(e1);
    cabecera->addWidget(txtVinculo);
    cabecera->addWidget(txtNVinculo, 1);
    cabecera->addWidget(e2);
    cabecera->addWidget(txtFila);
    lb->addLayout(cabecera);
    TDBGrid3 = new QTableWidget(vsBottom);
    TDBGrid3->setObjectName(QStringLiteral("TDBGrid3"));
    lb->addWidget(TDBGrid3);
    l->addWidget(vsBottom, 1);
    try {
        llenarVista(TDBGrid2, LeerLineasVista(s_.BaseEmpresa, t, tipo, false), false);
        txtVinculo->setText(QString::fromStdString(vinculo));
        // Without a link the lower grid still gets its columns, with no rows, and then the whole
        // panel is hidden. A link whose type does not exist leaves the name blank.
        if (!db::text::trim(vinculo).empty()) {
            auto n = s_.BaseEmpresa.scalar("SELECT Nombre FROM " + t.archivos[shell::tabla::Vo] + " WHERE Codigo = ?",
                                           {db::Value(vinculo)});
            txtNVinculo->setText(n ? QString::fromStdString(n->toText()) : QString());
            txtFila->setText(QString::fromStdString(fila));
            llenarVista(TDBGrid3, LeerLineasVista(s_.BaseEmpresa, t, vinculo, true), true);
        } else {
            llenarVista(TDBGrid3, {}, true);
            vsBottom->hide();
        }
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
    }
    // isHidden() reports the explicit hide() above; isVisible() would be false in both cases,
    // because the dialog has not been shown yet. The window is 560 high with a linked voucher and
    // 300 without.
    resize(900, vsBottom->isHidden() ? 300 : 560);
}

// --- renumbering of a voucher ----------------------------------------------------------------------

ChangeVoucher::ChangeVoucher(shell::Sesion& s, const std::string& sTipo, const std::string& sNumero, QWidget* parent)
    : QDialog(parent), s_(s), tipo_(sTipo), numero_(sNumero) {
    setObjectName(QStringLiteral("ChangeVoucher"));
    setWindowTitle(QStringLiteral("Ingrese el Nuevo Código y Número"));
    s_.ResultadoDialogo = "0";
    auto* l = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    txtTipo = caja(this, "txtTipo", 3);
    txtNumero = caja(this, "txtNumero", 6);
    cmbTipo = new QComboBox(this);
    cmbTipo->setObjectName(QStringLiteral("cmbTipo"));
    cmbTipo->setEditable(true);
    cmbTipo->setInsertPolicy(QComboBox::NoInsert);
    cmbTipo->setToolTip(QStringLiteral("Relación de Tipos de Vouchers"));
    auto* e1 = new QLabel(QStringLiteral("&Tipo"), this);
    auto* e2 = new QLabel(QStringLiteral("&Número"), this);
    e1->setBuddy(txtTipo);
    e2->setBuddy(txtNumero);
    g->addWidget(e1, 0, 0);
    g->addWidget(txtTipo, 0, 1);
    g->addWidget(cmbTipo, 0, 2);
    g->addWidget(e2, 1, 0);
    g->addWidget(txtNumero, 1, 1);
    l->addLayout(g);
    botones(this, l, [this](int i) { cmdStandard_Click(i); }).first->setDefault(true);
    try {
        // The combo shows the name and holds the code as item data; findData and itemData
        // translate between the two fields in either direction.
        auto st = s_.BaseEmpresa.prepare("SELECT Nombre, Codigo FROM " + s_.ArchivosEmpresa[shell::tabla::Vo] + " ORDER BY Nombre");
        while (st.step()) cmbTipo->addItem(QString::fromStdString(st.columnText(0)), QString::fromStdString(st.columnText(1)));
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
    }
    txtTipo->setText(QString::fromStdString(sTipo));
    txtNumero->setText(QString::fromStdString(sNumero));
    txtTipo_LostFocus();
    connect(txtTipo, &QLineEdit::editingFinished, this, [this] { txtTipo_LostFocus(); });
    // activated fires for a choice made by the user and not for setCurrentIndex, so
    // txtTipo_LostFocus can move the combo without this slot answering.
    connect(cmbTipo, QOverload<int>::of(&QComboBox::activated), this,
            [this](int i) { txtTipo->setText(cmbTipo->itemData(i).toString()); });
    connect(txtNumero, &QLineEdit::editingFinished, this, [this] {
        const std::string n = db::text::trim(txtNumero->text().toStdString());
        if (!n.empty()) txtNumero->setText(QString::fromStdString(RellenarCeros(n, 6)));
    });
}

// Keeps the code and the combo in step: "5" is looked up as "005", and a known code selects its
// name. An unknown code moves to the combo's edit text and txtTipo is emptied, so
// ValidarCampo(cmbTipo) later looks that text up as a type name. A blank code sends the focus to
// the combo.
void ChangeVoucher::txtTipo_LostFocus() {
    const std::string t = db::text::trim(txtTipo->text().toStdString());
    if (t.empty()) {
        cmbTipo->setFocus();
        return;
    }
    const QString c = QString::fromStdString(RellenarCeros(t, 3));
    const int i = cmbTipo->findData(c);
    if (i >= 0) {
        cmbTipo->setCurrentIndex(i);
        txtTipo->setText(c);
    } else {
        cmbTipo->setCurrentIndex(-1);
        cmbTipo->setEditText(c);
        txtTipo->clear();
    }
}

// These checks also write: the one on cmbTipo sets txtTipo from the chosen name, and the one on
// txtNumero pads the number. The one on txtTipo then joins both into the key it tests, which is
// why cmdStandard_Click runs them in the order cmbTipo, txtNumero, txtTipo.
bool ChangeVoucher::ValidarCampo(QWidget* ctrl) {
    if (ctrl == txtNumero) {
        const std::string n = db::text::trim(txtNumero->text().toStdString());
        if (n.empty()) {
            app::ShowStandardMessage(1);
            enfocar(txtNumero);
            return false;
        }
        txtNumero->setText(QString::fromStdString(RellenarCeros(n, 6)));
        return true;
    }
    if (ctrl == cmbTipo) {
        const QString nombre = cmbTipo->currentText().trimmed();
        if (nombre.isEmpty()) {
            app::ShowStandardMessage(1);
            enfocar(cmbTipo);
            return false;
        }
        const int i = cmbTipo->findText(nombre);
        if (i < 0) {
            // No type of that name: no line may be written without a type.
            app::ShowStandardMessage(3);
            txtTipo->clear();
            enfocar(cmbTipo);
            return false;
        }
        txtTipo->setText(cmbTipo->itemData(i).toString());
        return true;
    }
    if (ctrl == txtTipo) {
        const std::string codigo = txtTipo->text().toStdString(), numero = txtNumero->text().toStdString();
        if (ExisteVoucher(s_.BaseEmpresa, TablasDeSesion(s_), codigo + numero)) {
            if (app::MsgQuestion("Ya existe el Voucher:" + codigo + " Número:" + numero + "\n¿ Desea unir los Voucher ?"))
                return true;
            enfocar(txtTipo);
            return false;
        }
        return true;
    }
    return true;
}

void ChangeVoucher::cmdStandard_Click(int indice) {
    s_.ResultadoDialogo = "0";
    if (indice == 1) {
        reject();
        return;
    }
    const std::string viejo = tipo_ + numero_;
    const std::string numero = RellenarCeros(db::text::trim(txtNumero->text().toStdString()), 6);
    const std::string nuevo = txtTipo->text().toStdString() + numero;
    // An unchanged key closes as a cancel. It has to be caught before the join question, which
    // would otherwise find the voucher itself.
    if (nuevo == viejo) {
        reject();
        return;
    }
    // Declining here closes the dialog with "0" and nothing written, while declining the question
    // in ValidarCampo keeps it open for another key.
    if (ExisteVoucher(s_.BaseEmpresa, TablasDeSesion(s_), nuevo) &&
        !app::MsgQuestion("El Voucher que ha renumerado ya existe. Desea agregar este Voucher al ya existente ?")) {
        reject();
        return;
    }
    for (QWidget* c : std::initializer_list<QWidget*>{cmbTipo, txtNumero, txtTipo})
        if (!ValidarCampo(c)) {
            enfocar(c);
            return;
        }
    const std::string codigo = txtTipo->text().toStdString();
    // Held until the method ends, because RenumerarVoucher takes the engine by reference.
    const auto motor = shell::CrearMotorSaldos(s_);
    const ResultadoRenumerar r = RenumerarVoucher(s_.BaseEmpresa, TablasDeSesion(s_), s_.AnoProceso, s_.MesProceso, tipo_,
                                                  numero_, codigo, txtNumero->text().toStdString(), *motor);
    switch (r.estado) {
    case ResultadoRenumerar::Renumerado:
        // The answer joins code, number and type name without separators: "005", "000012" and the
        // name give a text whose name starts at the tenth character.
        s_.ResultadoDialogo = codigo + txtNumero->text().toStdString() + cmbTipo->currentText().toStdString();
        accept();
        return;
    case ResultadoRenumerar::SinCambio: reject(); return;
    case ResultadoRenumerar::Rechazado:
        // Refused (unknown type, two headers): the dialog stays for another key.
        app::MsgError(r.mensaje);
        return;
    case ResultadoRenumerar::Fallo:
        app::MsgError(r.mensaje);
        reject();
        return;
    }
}

std::string AbrirChangeVoucher(shell::Sesion& s, const std::string& sTipo, const std::string& sNumero, QWidget* parent) {
    // Tests the lock as the session knows it, before a dialog is opened; RenumerarVoucher checks
    // the month again inside its transaction. The returned text is "0" unless the voucher was
    // renumbered.
    if (s.MesBloqueado == 1) {
        app::ShowStandardMessage(7);
        s.ResultadoDialogo = "0";
        return s.ResultadoDialogo;
    }
    ChangeVoucher d(s, sTipo, sNumero, parent);
    d.exec();
    return s.ResultadoDialogo;
}

} // namespace vorlan::vouchertypes
