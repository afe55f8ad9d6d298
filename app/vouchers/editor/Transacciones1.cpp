#include "Transacciones1.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTableView>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Aceptacion.h"
#include "CajasNumero.h"
#include "Codigos.h"
#include "ControlErrores.h"
#include "Mensajes.h"
#include "NoDomiciliados.h"
#include "ReglasLinea.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "clsCadenas.h"
#include "common/Documentos.h"
#include "common/FiltroTeclas.h"
#include "common/Formularios.h"
#include "common/clsStack.h"
#include "database/TablasEmpresa.h"
#include "db/database.h"
#include "db/numero.h"
#include "db/text.h"
#include "masters/Cambios.h"
#include "masters/TiposCambio.h"
#include "session/Sesion.h"
#include "TextoEditor.h"

namespace vorlan::vouchers {

namespace {

using common::clsCadenas;
namespace tx = db::text;

constexpr const char* kFechaNunca = "29/10/1998";
constexpr const char* kPropiedadLargo = "largoFormato";
// Decimals a number box keeps (2 when not set).
constexpr const char* kPropiedadDecimales = "decimalesNumero";
constexpr const char* kPropiedadLetra = "letraAcceso";

// The pattern of LIKE for the codes that begin with a text.
std::string PatronPrefijo(const std::string& prefijo) {
    std::string p;
    for (char c : prefijo) {
        if (c == '\\' || c == '%' || c == '_') p += '\\';
        p += c;
    }
    return p + "%";
}

// Gives a combo the rows of an in-memory list, every column shown in its drop-down.
void LlenarCombo(QComboBox* combo, const FilasLista& filas, int columnas) {
    auto* modelo = new QStandardItemModel(static_cast<int>(filas.size()), columnas, combo);
    for (std::size_t f = 0; f < filas.size(); ++f)
        for (int c = 0; c < columnas && c < static_cast<int>(filas[f].size()); ++c)
            modelo->setItem(static_cast<int>(f), c, new QStandardItem(filas[f][static_cast<std::size_t>(c)]));
    const QString texto = combo->currentText();
    combo->setModel(modelo);
    combo->setModelColumn(0);
    combo->setCurrentIndex(-1);
    combo->setEditText(texto);
}

void VistaTabla(QComboBox* combo) {
    auto* vista = new QTableView(combo);
    vista->verticalHeader()->hide();
    vista->horizontalHeader()->hide();
    vista->setSelectionBehavior(QAbstractItemView::SelectRows);
    vista->setMinimumWidth(420);
    vista->horizontalHeader()->setStretchLastSection(true);
    combo->setView(vista);
}

} // namespace

void LlenarListaTabla(QComboBox* combo, const FilasLista& filas, int columnas) {
    if (!qobject_cast<QTableView*>(combo->view())) VistaTabla(combo);
    LlenarCombo(combo, filas, columnas);
}

Transacciones1*& DialogoLineaActual() {
    static Transacciones1* actual = nullptr;
    return actual;
}

// ---------------------------------------------------------------------------------------------
// Form and load

namespace {
std::function<void(Transacciones1&)>& AbridorActivoFijo() {
    static std::function<void(Transacciones1&)> abridor;
    return abridor;
}
} // namespace

void FijarAbrirActivoFijo(std::function<void(Transacciones1&)> abridor) { AbridorActivoFijo() = std::move(abridor); }

Transacciones1::Transacciones1(AnfitrionEditor& anfitrion, QWidget* parent)
    : QDialog(parent), AbrirActivoFijo(AbridorActivoFijo()), host_(anfitrion) {
    ui.setupUi(this);
    setModal(true);
    Label1 = {ui.Label1_0, ui.Label1_1, ui.Label1_2, ui.Label1_3, ui.Label1_4};
    Label2 = {ui.Label2_0, ui.Label2_1, ui.Label2_2};
    cmdStandard = {ui.cmdStandard_0, ui.cmdStandard_1, ui.cmdStandard_2};
    opCambio = {ui.opCambio_0, ui.opCambio_1, ui.opCambio_2};
    chkPosicion = {ui.chkPosicion_0, ui.chkPosicion_1, ui.chkPosicion_2, ui.chkPosicion_3};
    cmdLista = {ui.cmdLista_0, ui.cmdLista_1, ui.cmdLista_2};
    for (QLabel* l : findChildren<QLabel*>())
        if (l->buddy()) {
            captions_.emplace_back(l->buddy(), l);
            // The label's access letter, kept through the texts the document type gives it.
            if (const QKeySequence letra = QKeySequence::mnemonic(l->text()); !letra.isEmpty())
                l->setProperty(kPropiedadLetra, QChar(static_cast<char16_t>(letra[0].key())));
        }
    ui.cmbMoneda->addItem(QStringLiteral("Nacional"), QStringLiteral("0"));
    ui.cmbMoneda->addItem(QStringLiteral("Extranjera"), QStringLiteral("1"));
    for (QLineEdit* caja : {ui.txtSerie, ui.txtNDocumento, ui.txtNroAl, ui.txtSerieReferencia, ui.txtReferencia})
        Formato(caja, caja->maxLength(), true);
    for (QWidget* f : {ui.txtFDocumento, ui.txtVencimiento})
        static_cast<QLineEdit*>(f)->setText(QString::fromLatin1(kFechaNunca));
    // Long list texts (means of payment, classifications) must not widen the dialog past the screen.
    app::AjustarListas(this, 20);
    // A list's text set from its code shows its start (a long means of payment or classification
    // is read from the left, as typed), not its end.
    for (QComboBox* lista : {ui.cmbMedio, ui.cmbClasificacion, ui.cmbDocumento1, ui.cmbReferencia, ui.cmbAgrupacion,
                             ui.cmbFlujo, ui.txtDetalle})
        if (QLineEdit* texto = lista->lineEdit())
            connect(texto, &QLineEdit::cursorPositionChanged, this, [lista, texto](int, int posicion) {
                if (posicion != 0 && !lista->hasFocus()) texto->setCursorPosition(0);
            });
    // The document frame keeps its columns whichever of its boxes and buttons a document type
    // shows: nothing moves under the pointer, and no button stretches over the freed room.
    if (auto* rejilla = qobject_cast<QGridLayout*>(ui.frmDocumento->layout())) {
        for (QWidget* w : {static_cast<QWidget*>(ui.lbltxtNroAl), static_cast<QWidget*>(ui.txtNroAl),
                           static_cast<QWidget*>(ui.cmdLista_0), static_cast<QWidget*>(ui.cmdLista_2),
                           static_cast<QWidget*>(ui.txtVencimiento), static_cast<QWidget*>(ui.lbltxtVencimiento)}) {
            QSizePolicy p = w->sizePolicy();
            p.setRetainSizeWhenHidden(true);
            w->setSizePolicy(p);
        }
        for (QPushButton* b : {ui.cmdLista_0, ui.cmdLista_2}) {
            b->setSizePolicy(QSizePolicy::Fixed, b->sizePolicy().verticalPolicy());
            b->setFixedWidth(std::max(b->sizeHint().width(), ui.txtNroAl->maximumWidth()));
        }
        rejilla->setColumnStretch(rejilla->columnCount(), 1);
    }
    // Enter accepts the line: "&Aceptar" is the dialog's default button, pressed by an Enter that
    // no field takes for itself (the code fields look their code up and move on). A focused
    // command button is pressed by Enter instead (on "&Cancelar" Enter never deletes).
    for (QPushButton* b : cmdStandard) b->setAutoDefault(true);
    cmdStandard[0]->setDefault(true);
    // The exchange-rate entry of the master tables; it stores the date's rates itself.
    AbrirAgregarTC = [this](const std::string& fecha) {
        QSettings configuracion;
        masters::AgregarTC dialogo(host_.Sesion(), &configuracion, this);
        dialogo.StringFecha = fecha;
        dialogo.exec();
        host_.Tag() = dialogo.CodigoSeleccionado == "Ok" ? "TC" : "NTC";
    };
    ConfigurarEventos();
    Cargar();
}

Transacciones1::~Transacciones1() {
    // Unload: every step runs even when an earlier one fails.
    rsDocumento.Close();
    mnDocumento.reset();
    mnReferencia.reset();
    mnAgrupacion_.reset();
    mnFlujo_.reset();
    mnDenominacion_.reset();
    mnAcciones_.reset();
    mnMedio.reset();
    mnClasificacion.reset();
    mnTipo.reset();
    mnNumero.reset();
    mnDestino.reset();
    mnTasa.reset();
    WSEnviosSUNAT.reset();
    frmNoDomiciliados.reset();
    // The work table of the asset search goes with the editor.
    try {
        auto& trabajo = host_.Sesion().BaseTrabajo;
        if (const std::string& t = tablaActivos_; !t.empty() && trabajo.isOpen() && db::isValidName(t)) {
            try {
                if (trabajo.hasTable(t)) trabajo.execute("DROP TABLE " + db::quoteName(t) + ";");
            } catch (const std::exception&) {
                // a table that cannot be dropped stays in the work database
            }
        }
    } catch (const std::exception&) {
    }
    if (DialogoLineaActual() == this) DialogoLineaActual() = nullptr;
}

void Transacciones1::Cargar() {
    try {
        auto& s = host_.Sesion();
        auto& base = s.BaseEmpresa;
        app::CentrarFormulario(this);
        VistaTabla(ui.cmbPlan);
        VistaTabla(ui.cmbCentro);
        RefrescarCuentas();
        app::ContarRegistros(txtDetalleArray, base, "SELECT Nombre FROM xComplete ORDER BY Nombre");
        LlenarCombo(ui.txtDetalle, txtDetalleArray, 1);

        if (s.GestorBases && s.BaseTrabajo.isOpen()) tablaActivos_ = s.GestorBases->FileTemp(s.BaseTrabajo);
        rsDocumento.Abrir(base, tabla(shell::tabla::Do));

        const auto binder = [&](QComboBox* combo, QLineEdit* codigo, int busqueda, int retorno, int relleno,
                                const std::string& sql, std::vector<db::Value> p) {
            auto b = std::make_unique<common::clsCombo>(this);
            b->Combo(combo);
            b->Formato(this);
            if (codigo) b->txtCode(codigo);
            b->ColBusqueda(busqueda);
            b->ColRetorno(retorno);
            b->LngRelleno(relleno);
            b->BaseDatos(&base);
            if (!sql.empty()) {
                b->sQL(sql, std::move(p));
                b->Refrescar();
            }
            return b;
        };
        const std::string documentos = "SELECT Nombre, Codigo FROM " + db::quoteName(tabla(shell::tabla::Do)) + " ORDER BY Nombre";
        const std::string grupos = db::quoteName(tabla(shell::tabla::Ag));
        const std::string codigos =
            "SELECT Nombre, Codigo FROM " + db::quoteName(tabla(shell::tabla::Gr)) + " WHERE Prefijo = ? ORDER BY Nombre";
        mnDocumento = binder(ui.cmbDocumento1, ui.txtDocumento, 1, 0, 2, documentos, {});
        // Every grouping code of the company, of each of its levels, as the groupings form keeps
        // it (no blanks after it, no zeros put before it), in capitals as the code box takes it.
        mnAgrupacion_ = binder(ui.cmbAgrupacion, ui.txtGrupo, 1, 0, 0,
                               "SELECT Nombre, upper(rtrim(Codigo)) AS Codigo, (SELECT b.Nombre FROM " + grupos +
                                   " b WHERE b.Codigo = substr(a.Codigo, 1, 1)) AS Grupo, (SELECT c.Nombre FROM " + grupos +
                                   " c WHERE c.Codigo = substr(a.Codigo, 1, 3)) AS SubGrupo FROM " + grupos +
                                   " a WHERE trim(Codigo) <> '' ORDER BY Nombre",
                               {});
        mnFlujo_ = binder(ui.cmbFlujo, ui.txtFlujo, 1, 0, 5,
                          "SELECT Nombre, Codigo, Grupo, SubGrupo FROM " + db::quoteName(tabla(shell::tabla::MEstFin)) +
                              " WHERE Grupo < 4 AND Prefijo = ? AND NOT Rubro IS NULL ORDER BY Codigo",
                          {db::Value("FD")});
        mnDenominacion_ = binder(ui.cmbDenominacion, nullptr, 1, 0, 6, codigos, {db::Value("DV")});
        mnAcciones_ = binder(ui.cmbAcciones, nullptr, 1, 0, 6, codigos, {db::Value("TA")});
        mnReferencia = binder(ui.cmbReferencia, ui.txtCodigoReferencia, 1, 0, 2, documentos, {});
        mnMedio = binder(ui.cmbMedio, ui.txtMedio, 1, 0, 6, codigos, {db::Value("MP")});
        mnClasificacion = binder(ui.cmbClasificacion, ui.txtClasificacion, 1, 0, 6, codigos, {db::Value("CB")});
        mnTipo = binder(ui.cmbTipo, nullptr, 1, 0, 6, {}, {});
        mnNumero = binder(ui.cmbNumero, nullptr, 1, 0, 3, {}, {});

        if (s.BaseSistemaLocal.isOpen() && s.BaseSistemaLocal.hasTable("xCtbAduanas")) hayAduanas_ = true;
        mnDestino = binder(ui.cmbDestino, nullptr, 0, 0, 3, {}, {});
        mnTasa = binder(ui.cmbTasa, nullptr, 0, 0, 5, {}, {});

        frmNoDomiciliados = std::make_unique<NoDomiciliados>(host_, this);
        DialogoLineaActual() = this;

        if (!s.UsuarioPortalEmpresa.empty() && !s.ClavePortalEmpresa.empty()) {
            WSEnviosSUNAT = std::make_unique<ClienteSUNAT>();
            WSEnviosSUNAT->Clave = s.ClavePortalEmpresa;
            WSEnviosSUNAT->Usuario = s.UsuarioPortalEmpresa;
            WSEnviosSUNAT->RUCEmpresa = tx::trim(clsCadenas::ReplaceText(s.RucEmpresa, "RUC:", ""));
            WSEnviosSUNAT->Direccion = QSettings().value(QString::fromLatin1(kClaveServicioComprobantes)).toString();
        }
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
    }
}

void Transacciones1::RefrescarCuentas() {
    auto& base = host_.Sesion().BaseEmpresa;
    const std::string plan = db::quoteName(tabla(shell::tabla::Pl));
    // The combos keep what the user typed in them.
    const QString cuenta = ui.cmbPlan->currentText(), centro = ui.cmbCentro->currentText();
    app::ContarRegistros(cmbPlanArray, base, "SELECT Cuenta, Nombre, Analisis FROM " + plan + " ORDER BY Cuenta");
    LlenarCombo(ui.cmbPlan, cmbPlanArray, 3);
    app::ContarRegistros(cmbCentroArray, base,
                         "SELECT Cuenta, Nombre, Analisis FROM " + plan + " WHERE Cuenta LIKE '9%' ORDER BY Cuenta");
    LlenarCombo(ui.cmbCentro, cmbCentroArray, 3);
    ui.cmbPlan->setEditText(cuenta);
    ui.cmbCentro->setEditText(centro);
}

void Transacciones1::RefrescarDocumentos() {
    for (common::clsCombo* b : {mnDocumento.get(), mnReferencia.get()})
        RefrescarLista(b);
}

void Transacciones1::RefrescarListasCodigos() {
    RefrescarDocumentos();
    for (common::clsCombo* b : {mnAgrupacion_.get(), mnFlujo_.get(), mnDenominacion_.get(), mnAcciones_.get(), mnMedio.get(),
                                mnClasificacion.get()})
        RefrescarLista(b);
}

// A list read again: a row chosen by its code box is chosen again (so that leaving the list keeps
// the code); otherwise the text shown stays.
void Transacciones1::RefrescarLista(common::clsCombo* b) {
    if (!b) return;
    QComboBox* combo = b->Combo();
    const QString texto = combo ? combo->currentText() : QString();
    b->Refrescar();
    if (!combo) return;
    const QLineEdit* codigo = b->txtCode();
    if (codigo && !codigo->text().trimmed().isEmpty() && !b->FindComboTrue(codigo->text().trimmed(), 1, 0).isEmpty()) return;
    combo->setEditText(texto);
}

void Transacciones1::ConfigurarEventos() {
    for (int i = 0; i < 3; ++i) {
        connect(cmdStandard[static_cast<std::size_t>(i)], &QPushButton::clicked, this, [this, i] { cmdStandard_Click(i); });
        connect(opCambio[static_cast<std::size_t>(i)], &QRadioButton::clicked, this, [this, i] { opCambio_Click(i); });
        cmdStandard[static_cast<std::size_t>(i)]->installEventFilter(this);
    }
    for (int i = 0; i < 4; ++i)
        connect(chkPosicion[static_cast<std::size_t>(i)], &QCheckBox::clicked, this, [this, i] { chkPosicion_Click(i); });
    connect(ui.cmdDiferencia, &QToolButton::clicked, this, [this] { cmdDiferencia_Click(); });
    connect(ui.cmdDiferenciaSave, &QToolButton::clicked, this, [this] { cmdDiferenciaSave_Click(); });
    connect(ui.cmdSave, &QPushButton::clicked, this, [this] { cmdDiferenciaSave_Click(); });
    connect(ui.cmdAjuste, &QToolButton::clicked, this, [this] { cmdAjuste_Click(); });
    connect(ui.cmdNuevoActivo, &QToolButton::clicked, this, [this] { cmdNuevoActivo_Click(); });
    // The list buttons: pending documents (0, 1) and the non-domiciled data (2).
    for (int i = 0; i < 3; ++i)
        connect(cmdLista[static_cast<std::size_t>(i)], &QAbstractButton::clicked, this, [this, i] { cmdLista_Click(i); });
    // The auxiliary: search, online taxpayer check, keys of the code box.
    connect(ui.cmdSearch1, &QAbstractButton::clicked, this, [this] { cmdSearch1_Click(); });
    connect(ui.cmdAuxiliar, &QAbstractButton::clicked, this, [this] { cmdAuxiliar_Click(); });
    ui.txtAuxiliar->installEventFilter(this);
    ConectarActivosFondo();
    connect(ui.cmbMoneda, &QComboBox::activated, this, [this](int i) {
        ui.txtMoneda->setText(ui.cmbMoneda->itemText(i).left(1));
    });
    connect(ui.cmbMoneda, &QComboBox::editTextChanged, this, [this] {
        if (!autocompletando_) {
            autocompletando_ = true;
            app::AutocompletarCombo(ui.cmbMoneda, ultimaTecla_, nullptr, 0, 0);
            autocompletando_ = false;
        }
    });
    connect(ui.UpDown1, &QScrollBar::actionTriggered, this, [this](int accion) {
        if (accion == QAbstractSlider::SliderSingleStepSub) PasoNumero(1);
        else if (accion == QAbstractSlider::SliderSingleStepAdd) PasoNumero(-1);
        QTimer::singleShot(0, ui.UpDown1, [this] { ui.UpDown1->setValue(0); });
    });
    auto* f4 = new QShortcut(QKeySequence(Qt::Key_F4), this);
    connect(f4, &QShortcut::activated, this, [this] {
        if (ui.cmdDiferencia->isEnabled()) ui.cmdDiferencia->click();
    });
    auto* f8 = new QShortcut(QKeySequence(Qt::Key_F8), this);
    connect(f8, &QShortcut::activated, this, [this] {
        if (cmdStandard[0]->isEnabled() && cmdStandard[0]->isVisible()) cmdStandard_Click(0);
    });
    auto* f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
    connect(f12, &QShortcut::activated, this, [this] {
        if (ui.cmdSave->isEnabled()) cmdDiferenciaSave_Click();
    });

    app::InstalarFiltroTecla(ui.txtDetalle, {common::filtro::Codigo});
    app::InstalarFiltroTecla(ui.txtMoneda, {common::filtro::Codigo});
    app::InstalarFiltroTecla(ui.txtGrupo, {common::filtro::Codigo});
    app::InstalarFiltroTecla(ui.cmbMoneda, {common::filtro::Texto});
    app::InstalarFiltroTecla(ui.cmbTipo, {common::filtro::Texto});
    app::InstalarFiltroTecla(ui.cmbNumero, {common::filtro::Mayusculas});
    app::InstalarFiltroTecla(ui.cmbFF, {common::filtro::Mayusculas});
    for (QWidget* w : std::initializer_list<QWidget*>{ui.cmbPlan, ui.cmbCentro, ui.txtDocumento, ui.txtSerie,
                                                      ui.txtNDocumento, ui.txtFDocumento, ui.txtSerieReferencia,
                                                      ui.txtCodigoReferencia, ui.txtDebe, ui.txtHaber, ui.txtCambio,
                                                      ui.txtMoneda, ui.cmbMoneda, ui.txtDetalle, ui.txtReferencia,
                                                      ui.txtNroAl, ui.txtVencimiento, ui.txtFReferencia, ui.txtNombre,
                                                      ui.txtGrupo, ui.txtFlujo, ui.txtMedio, ui.txtClasificacion})
        w->installEventFilter(this);
    ui.txtCambio->setProperty(kPropiedadDecimales, 6);
    ui.txtCantidad->setProperty(kPropiedadDecimales, 4);
}

// ---------------------------------------------------------------------------------------------
// Small helpers

bool Transacciones1::visible(const QWidget* w) const { return w && w->isEnabled() && w->isVisibleTo(this); }
std::string Transacciones1::tipoVoucher() const { return host_.txtTipo(); }
std::string Transacciones1::textoPlan() const { return S(ui.cmbPlan->currentText()); }
int Transacciones1::longitudCuenta() const { return host_.Sesion().NivelesCuenta.LongitudCuenta; }
const std::string& TablaValida(const std::string& tabla) {
    if (!db::isValidName(tabla)) throw std::invalid_argument("Nombre de tabla no válido: " + tabla);
    return tabla;
}

std::string TablaCitada(const std::string& tabla) { return db::quoteName(TablaValida(tabla)); }

std::string Transacciones1::tabla(int indice) const {
    return TablaValida(host_.Sesion().ArchivosEmpresa[static_cast<std::size_t>(indice)]);
}
std::string Transacciones1::tablaMes() const { return TablaValida(host_.Sesion().ArchivoTrMes); }

QString Transacciones1::Caption(const QWidget* caja) const {
    for (const auto& [c, l] : captions_)
        if (c == caja) return l->text();
    return {};
}

std::string Transacciones1::NombreCampo(const QWidget* campo) const {
    // The fields whose caption alone would not say which they are (or that have none).
    static const std::pair<const char*, const char*> kNombres[] = {
        {"cmbPlan", "Cuenta"},
        {"cmbCentro", "Centro de Costo"},
        {"txtGrupo", "Agrupación"},
        {"txtFlujo", "Flujo de Efectivo"},
        {"txtActivo", "Activo Fijo"},
        {"cmbTipo", "Tipo de Activo"},
        {"cmbNumero", "Nro. de Tipo de Activo"},
        {"txtDocumento", "Tipo de Documento"},
        {"cmbDocumento1", "Tipo de Documento"},
        {"txtSerie", "Serie del Documento"},
        {"txtNDocumento", "Número del Documento"},
        {"txtFDocumento", "Fecha del Documento"},
        {"txtCodigoReferencia", "Tipo de Documento de Referencia"},
        {"txtSerieReferencia", "Serie del Documento de Referencia"},
        {"txtReferencia", "Número del Documento de Referencia"},
        {"txtFReferencia", "Fecha del Documento de Referencia"},
        {"txtVencimiento", "Vencimiento"},
        {"txtCambio", "Tipo de Cambio"},
        {"cmbMoneda", "Moneda"},
        {"txtMedio", "Medio de Pago"},
        {"txtClasificacion", "Clasificación de los Bienes y Servicios"},
    };
    if (!campo) return {};
    const QString nombre = campo->objectName();
    for (const auto& [control, texto] : kNombres)
        if (nombre == QLatin1String(control)) return texto;
    QString caption = Caption(campo);
    caption.remove(QLatin1Char('&'));
    return S(caption.trimmed());
}

// A text without a letter of its own shows the label's letter where the text holds it.
void Transacciones1::Caption(QWidget* caja, const QString& texto) {
    for (const auto& [c, l] : captions_) {
        if (c != caja) continue;
        QString nuevo = texto;
        if (const QVariant letra = l->property(kPropiedadLetra); letra.isValid() && !texto.contains(QLatin1Char('&'))) {
            const qsizetype i = nuevo.indexOf(letra.toChar(), 0, Qt::CaseInsensitive);
            if (i >= 0) nuevo.insert(i, QLatin1Char('&'));
        }
        if (l->text() != nuevo) l->setText(nuevo);
    }
}

void Transacciones1::MostrarCaja(QWidget* caja, bool mostrar) {
    caja->setVisible(mostrar);
    for (const auto& [c, l] : captions_)
        if (c == caja) l->setVisible(mostrar);
}

void Transacciones1::MostrarPagina(int pagina, bool mostrar) {
    ui.vsIndexTab1->setTabVisible(pagina, mostrar);
    ui.vsIndexTab1->setTabEnabled(pagina, mostrar);
}

void Transacciones1::Formato(QLineEdit* caja, int largo, bool libre) {
    caja->setProperty(kPropiedadLargo, largo);
    // A stored text longer than the format is shown whole: the box never cuts it.
    caja->setMaxLength(std::max(largo, static_cast<int>(caja->text().size())));
    if (libre) caja->setValidator(nullptr);
    else
        caja->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]*")), caja));
}

int Transacciones1::Largo(const QLineEdit* caja) {
    const QVariant v = caja->property(kPropiedadLargo);
    return v.isValid() ? v.toInt() : caja->maxLength();
}

bool Transacciones1::EntradaLibre(const QLineEdit* caja) const { return caja->validator() == nullptr; }

std::string Transacciones1::TextoFecha(const QLineEdit* caja) {
    const QString t = caja->displayText();
    return t.isEmpty() && !caja->inputMask().isEmpty() ? std::string(kMascaraFecha) : S(t);
}

void Transacciones1::PonerFecha(QLineEdit* caja, const std::string& texto) {
    if (texto == kMascaraFecha) caja->clear();
    else caja->setText(Q(clsCadenas::ReplaceText(texto, "-", "/")));
}

void Transacciones1::PonerFechaReferencia(QLineEdit* caja, const std::string& texto) {
    if (clsCadenas::ReplaceText(texto, "-", "/") == "01/01/1980") caja->clear();
    else PonerFecha(caja, texto);
}

// The boxes are read through the one checked reader; a text that is not a number reads 0 here,
// and NumerosValidos refuses it before anything is stored.
db::Currency Transacciones1::Importe(const QLineEdit* caja) {
    return db::LeerImporte(S(caja->text()), DecimalesCaja(caja)).value_or(db::Currency());
}

void Transacciones1::PonerImporte(QLineEdit* caja, db::Currency valor) {
    caja->setText(Q(valor.format("###,###,##0.00")));
}

double Transacciones1::Tasa(const QLineEdit* caja) {
    const auto v = db::LeerTasa(S(caja->text()), DecimalesCaja(caja));
    return v ? v->toDouble() : 0.0;
}

void Transacciones1::PonerTasa(QLineEdit* caja, double valor) {
    caja->setText(Q(TextoTasa(db::Rate::fromDouble(valor).millionths())));
}

double Transacciones1::Numero(const QLineEdit* caja) {
    return db::LeerCantidad(S(caja->text()), DecimalesCaja(caja)).value_or(0.0);
}

int Transacciones1::DecimalesCaja(const QLineEdit* caja) {
    const QVariant v = caja->property(kPropiedadDecimales);
    return v.isValid() ? v.toInt() : 2;
}

bool Transacciones1::NumerosValidos(QWidget* solo) {
    for (QLineEdit* caja : {ui.txtDebe, ui.txtHaber, ui.txtCambio, ui.txtCantidad, ui.txtValor, ui.txtBase, ui.txtIGV}) {
        if (solo && solo != caja) continue;
        // Named by its caption, or else by the label that names it.
        const db::ClaseNumero clase = caja == ui.txtCambio     ? db::ClaseNumero::Tasa
                                      : caja == ui.txtCantidad ? db::ClaseNumero::Cantidad
                                                               : db::ClaseNumero::Importe;
        if (!app::NumeroCajaValido(caja, S(Caption(caja)), DecimalesCaja(caja), clase)) return false;
    }
    return true;
}

void Transacciones1::PonerNumero(QLineEdit* caja, double valor) {
    caja->setText(QString::number(valor, 'f', valor == std::floor(valor) ? 0 : 4));
}

void Transacciones1::EnviarTab() { focusNextChild(); }

// The focus goes back to a field: the field it passes through on the way is not checked, so a
// refusal is said once and no other field's message follows it.
void Transacciones1::Enfocar(QWidget* w) {
    if (!w) return;
    // A move left pending when the editor closed belongs to the line that was shown then: the
    // next show does not take it.
    const int vez = vecesMostrado_;
    const auto volver = [this, w, vez] {
        if (vez != vecesMostrado_) return;
        devolviendoFoco_ = true;
        w->setFocus();
        devolviendoFoco_ = false;
        // Its text selected: the keys typed next take its place.
        if (auto* caja = qobject_cast<QLineEdit*>(w)) caja->selectAll();
        else if (auto* lista = qobject_cast<QComboBox*>(w); lista && lista->lineEdit()) lista->lineEdit()->selectAll();
    };
    if (enEventoFoco_) QTimer::singleShot(0, w, volver);
    else volver();
}

void Transacciones1::AjustarAlto(int ocultas) { setFixedHeight(Pixeles(kAltoEditor - kAltoFila * ocultas)); }

int Transacciones1::FilasOcultas() const {
    int n = 0;
    for (const QWidget* w : {ui.vs01, ui.vs02, ui.vs03, ui.vs04, ui.vs05, ui.vs06, ui.vs07})
        if (w->isHidden()) ++n;
    return n;
}

// Lines of the system-generated vouchers keep the voucher's currency and rate.
void Transacciones1::AplicarModo8() {
    if (Primero(tipoVoucher()) != "8") return;
    for (QWidget* w : std::initializer_list<QWidget*>{opCambio[0], opCambio[1], opCambio[2], ui.txtMoneda, ui.cmbMoneda,
                                                      ui.txtCambio})
        w->setEnabled(false);
}

void Transacciones1::ElegirCambio(int indice) {
    for (int i = 0; i < 3; ++i) {
        opCambio[static_cast<std::size_t>(i)]->setAutoExclusive(false);
        opCambio[static_cast<std::size_t>(i)]->setChecked(i == indice);
        opCambio[static_cast<std::size_t>(i)]->setAutoExclusive(true);
    }
    if (indice >= 0) opCambio_Click(indice);
}

int Transacciones1::OpcionCambio() const {
    for (int i = 0; i < 3; ++i)
        if (opCambio[static_cast<std::size_t>(i)]->isChecked()) return i;
    return -1;
}

void Transacciones1::PonerPosicion(int indice) {
    for (int i = 0; i < 4; ++i) chkPosicion[static_cast<std::size_t>(i)]->setChecked(i == indice);
}

std::optional<CuentaPlan> Transacciones1::BuscarCuenta(const std::string& cuenta) {
    auto st = host_.Sesion().BaseEmpresa.prepare(
        "SELECT Cuenta, Nombre, Analisis, Tipo, Auxiliar, Costo, CtaCte, Activo_Fijo, Flujo_de_Efectivo, "
        "Ingreso_Presupuesto, Egreso_Presupuesto, Costo_Ingreso, Costo_Egreso FROM " +
        db::quoteName(tabla(shell::tabla::Pl)) + " WHERE Cuenta = ? ORDER BY Cuenta");
    st.bind(1, db::Value(cuenta));
    if (!st.step()) return std::nullopt;
    CuentaPlan c;
    c.Cuenta = st.columnText(0);
    c.Nombre = st.columnText(1);
    c.Analisis = st.columnInt(2) != 0;
    c.Tipo = static_cast<std::int32_t>(st.columnInt(3));
    c.Auxiliar = static_cast<std::int32_t>(st.columnInt(4));
    c.Costo = static_cast<std::int32_t>(st.columnInt(5));
    c.CtaCte = static_cast<std::int32_t>(st.columnInt(6));
    c.Activo_Fijo = static_cast<std::int32_t>(st.columnInt(7));
    c.Flujo_de_Efectivo = static_cast<std::int32_t>(st.columnInt(8));
    c.Ingreso_Presupuesto = st.columnText(9);
    c.Egreso_Presupuesto = st.columnText(10);
    c.Costo_Ingreso = static_cast<std::int32_t>(st.columnInt(11));
    c.Costo_Egreso = static_cast<std::int32_t>(st.columnInt(12));
    return c;
}

std::string Transacciones1::PrimeraAnalitica(const std::string& prefijo) {
    const auto v = host_.Sesion().BaseEmpresa.scalar(
        "SELECT MIN(Cuenta) FROM " + db::quoteName(tabla(shell::tabla::Pl)) +
            " WHERE Cuenta LIKE ? ESCAPE '\\' AND Analisis <> 0",
        {db::Value(PatronPrefijo(prefijo))});
    return v && !v->isNull() ? v->toText() : std::string();
}

std::string Transacciones1::Valor(const std::string& sql, std::initializer_list<db::Value> p) {
    const auto v = host_.Sesion().BaseEmpresa.scalar(sql, p);
    return v && !v->isNull() ? v->toText() : std::string();
}

// ---------------------------------------------------------------------------------------------
// Preparation, activation, repaint

void Transacciones1::PrepararForm(int Index) {
    auto& s = host_.Sesion();
    app::CursorEspera espera(s.PilaCursor[0].get());
    // The voucher's non-domiciled data are read anew for every line command, so a new voucher
    // starts empty whatever the previous one held; when they cannot be read nothing is handed
    // on and the stored row stays as it is.
    host_.FijarNoDomiciliados(std::nullopt);
    try {
        if (frmNoDomiciliados) frmNoDomiciliados->DataToForm();
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
    }
    try {
        // Codes added since the last line (in their own windows, by a quick add) are listed.
        RefrescarListasCodigos();
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
    }
    try {
        swMonto = 0;
        swGrupal = 0;
        if (Index == ModoLineaNueva) {
            // The codes a new line proposes (auxiliary, cost centre, grouping) are those of the
            // voucher's own lines: the first line of another voucher starts without them.
            const std::string voucher = host_.txtTipo() + host_.txtNumero();
            if (voucher != voucherPropuestas_) {
                auto& b = host_.Buffer();
                b.mAuxiliar.clear();
                b.mCC.clear();
                b.mGrupo.clear();
                ui.txtAuxiliar->clear();
                ui.txtNombre->clear();
                voucherPropuestas_ = voucher;
            }
            setWindowTitle(QStringLiteral("Nuevo ingreso al Asiento Contable"));
            Label2[0]->clear();
            Label2[1]->clear();
            if (Trim(ui.txtGrupo->text()).empty()) ui.cmbAgrupacion->setEditText(QString());
            if (Trim(ui.txtAuxiliar->text()).empty()) ui.txtNombre->clear();
            auto& b = host_.Buffer();
            b.mTipo.clear();
            b.mNumero.clear();
            b.mDebe = db::Currency();
            b.mHaber = db::Currency();
            cmdStandard[2]->hide();
            strCuenta.clear();
            swIsDocPendientes = false;
            for (QWidget* w : {ui.vs03, ui.vs04, ui.vs05, ui.vs06, ui.vs07}) w->hide();
            MostrarPagina(1, false);
            MostrarPagina(2, false);
            if (S(ui.txtFDocumento->text()) == kFechaNunca) {
                PonerFecha(ui.txtFDocumento, host_.txtFecha());
                PonerFecha(ui.txtVencimiento, host_.txtFecha());
                ui.txtFReferencia->clear();
            }
            ui.txtNDetraccion->clear();
            ui.txtFDetraccion->clear();
            if (!s.OpcionArrastre) {
                ClearForm();
                ElegirCambio(1);
            }
            if (opCambio[2]->isChecked()) ElegirCambio(1);
            ui.txtMoneda->setText(host_.TipoVoucher().Moneda == "000001" ? QStringLiteral("N") : QStringLiteral("E"));
            ui.cmbMoneda->setCurrentIndex(app::BuscarItemData(ui.cmbMoneda, S(ui.txtMoneda->text()) == "E" ? "1" : "0"));
            EnabledForm(true);
            AplicarModo8();
            AjustarAlto(0);
            ui.vsIndexTab1->setTabEnabled(1, false);
            for (QWidget* w : {ui.frmReferencia, ui.frmAcciones, ui.frmDenominacion}) w->hide();
            PonerPosicion(-1);
            if (visible(ui.cmbPlan)) ui.cmbPlan->setFocus();
        } else if (Index == ModoLineaModificar) {
            voucherPropuestas_ = host_.txtTipo() + host_.txtNumero();
            ClearForm();
            EnabledForm(true);
            AplicarModo8();
            if (host_.FilasSeleccionadas() > 1) {
                setWindowTitle(QStringLiteral("PRECAUCION! Edición Global de Asientos Contables"));
                ui.txtMoneda->clear();
                ui.cmbMoneda->setCurrentIndex(-1);
                ui.txtFDocumento->clear();
                ui.txtVencimiento->clear();
                ElegirCambio(-1);
                swGrupal = 1;
                cmdLista[0]->setEnabled(false);
                cmdLista[1]->setEnabled(false);
            } else {
                DataToForm();
                setWindowTitle(QStringLiteral("Modificar Asiento Contable"));
            }
            if (visible(ui.cmbPlan)) ui.cmbPlan->setFocus();
        } else if (Index == ModoLineaEliminar) {
            ClearForm();
            DataToForm();
            EnabledForm(false);
            setWindowTitle(QStringLiteral("Pulse Aceptar para eliminar ésta linea."));
            if (visible(cmdStandard[1])) cmdStandard[1]->setFocus();
        }
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
    }
}

void Transacciones1::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Activar();
    // Shown again right after it was left (the template's next line), the toolkit may still hold
    // the editor's window as the focus window when the window system gives it the focus back:
    // that focus is then not taken as a change, and the editor would stay without being the active
    // window, its boxes without their focus-in and focus-out. The window that has the focus is the
    // active one.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && windowHandle() && QGuiApplication::focusWindow() == windowHandle() &&
            QApplication::activeWindow() != this)
            QApplication::setActiveWindow(this);
    });
}

void Transacciones1::Activar() {
    ++vecesMostrado_;
    // Each line starts with no check in course: a box of the line shown now is checked as it is
    // left, whatever the last line left behind (a box left while a message waited, say).
    validando_ = saliendoDocumento_ = enEventoFoco_ = devolviendoFoco_ = false;
    yaValidado_ = nullptr;
    seleccionAlSoltar_ = nullptr;
    // The return from a rate entry ("TC", "NTC") belongs to the line during which the rate was
    // asked: a new show of the editor opens in its own field, not after the last line's date.
    if (std::string& tag = host_.Tag(); tag == "TC" || tag == "NTC") tag.clear();
    swBotonMouse_ = false;
    swRepetirMouse_ = false;
    fondoCargado_ = false;
    if (boIsAuxiliar) {
        LocateFocus();
        boIsAuxiliar = false;
        return;
    }
    try {
        const std::string tipo = tipoVoucher();
        const TipoVoucherLinea rs2 = host_.TipoVoucher();
        const std::string doc = S(ui.txtDocumento->text());
        const bool sinContrato = doc == "98" || doc == "97" || doc == "91" || doc == "00";
        const auto columnas = [&](bool mostrar, const std::array<const char*, 4>& tips) {
            for (std::size_t i = 0; i < 4; ++i) {
                chkPosicion[i]->setVisible(mostrar);
                if (mostrar) chkPosicion[i]->setToolTip(QString::fromUtf8(tips[i]));
            }
            ui.lblColumna->setVisible(mostrar);
        };
        if (Primero(tipo) == "6") {
            columnas(true, {"Operaciones Grabadas con Destino Grabado", "Operación Destino Grav. y No Grav.",
                            "Operación Grabada Destino no Grabado", "Operaciones No Grabadas"});
            MostrarPagina(1, true);
            ui.vsIndexTab1->setTabText(1, QStringLiteral("Detracción"));
            ui.frmDetraccion->setTitle(QStringLiteral("Documento de Detracción"));
            ui.frmPDBSujeto->setTitle(QStringLiteral("Sujeto a Detracción (Solo PDB)"));
            ui.frmDetraccion->show();
            if (!sinContrato) Mostrar(ui.txtContrato);
            if (rs2.PDB == 1) {
                for (QWidget* w : {static_cast<QWidget*>(ui.chkIndRetencion), static_cast<QWidget*>(ui.frmPDBSujeto),
                                   static_cast<QWidget*>(ui.frmPDB), static_cast<QWidget*>(ui.frmPDBMontos)})
                    w->show();
                ConfigurarPDB("TC", "1");
            } else {
                for (QWidget* w : {ui.frmPDBSujeto, ui.frmPDB, ui.frmPDBMontos}) w->hide();
            }
        } else if (Primero(tipo) == "7") {
            columnas(true, {"Valor Exportación", "Base Imponible", "Exonerado", "Inafecto"});
            ui.vsIndexTab1->setTabText(1, QStringLiteral("Percepción"));
            if (!sinContrato) Mostrar(ui.txtContrato);
            MostrarCaja(ui.txtNroAl, doc == "12" || doc == "03");
            Caption(ui.txtNroAl, QStringLiteral("Al"));
            Formato(ui.txtNroAl, 20, EntradaLibre(ui.txtNroAl));
            ui.frmDetraccion->setTitle(QStringLiteral("Documento de Percepción"));
            ui.frmPDBSujeto->setTitle(QStringLiteral("Sujeto a Percepción (Solo PDB)"));
            if (rs2.PDB == 1) {
                MostrarPagina(1, true);
                ui.frmDetraccion->show();
                ui.chkIndRetencion->hide();
                for (QWidget* w : {ui.frmPDBSujeto, ui.frmPDB, ui.frmPDBMontos}) w->show();
                ConfigurarPDB("TV", "2");
            } else {
                MostrarPagina(1, false);
                for (QWidget* w : {ui.frmDetraccion, ui.frmPDBSujeto, ui.frmPDB, ui.frmPDBMontos}) w->hide();
            }
        } else {
            columnas(false, {"", "", "", ""});
            MostrarPagina(1, false);
        }
        const std::int64_t numeroTipo = common::ValorEntero(host_.Buffer().vTipo.empty() ? tipo : host_.Buffer().vTipo);
        if (host_.trLastUserAction() == ModoLineaModificar && Empieza(textoPlan(), {"42", "43", "44", "46"}) &&
            numeroTipo >= 10 && numeroTipo <= 40) {
            MostrarPagina(1, true);
            ui.vsIndexTab1->setTabText(1, QStringLiteral("Detracción"));
            for (QWidget* w : {ui.frmPDBSujeto, ui.frmPDB, ui.frmPDBMontos}) w->hide();
        }
        if (host_.trLastUserAction() == ModoLineaEliminar && visible(cmdStandard[1])) cmdStandard[1]->setFocus();
        ui.vsIndexTab1->setCurrentIndex(0);
        ui.txtDetalle->setCompleter(nullptr);
        if (host_.Sesion().OpcionAutocompletar) {
            auto* c = new QCompleter(ui.txtDetalle->model(), ui.txtDetalle);
            c->setCompletionMode(QCompleter::InlineCompletion);
            c->setCaseSensitivity(Qt::CaseInsensitive);
            ui.txtDetalle->setCompleter(c);
        }
        if (host_.trLastUserAction() == ModoLineaModificar && host_.FilasSeleccionadas() > 1) {
            ui.vs01->hide();
            for (QWidget* w : {ui.vs02, ui.vs03, ui.vs04, ui.vs05, ui.vs06, ui.vs07}) w->show();
            ui.cmdDiferencia->setEnabled(false);
            ui.cmdDiferenciaSave->setEnabled(false);
            if (visible(ui.cmbCentro)) ui.cmbCentro->setFocus();
        } else
            ui.vs01->show();
        AjustarAlto(FilasOcultas());
        Repintar();
        if (!Trim(ui.cmbPlan->currentText()).empty()) ValidateField(ui.cmbPlan);
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
    }
    LocateFocus();
}

void Transacciones1::ConfigurarPDB(const char* prefijoTasa, const char* tipoDestino) {
    auto& base = host_.Sesion().BaseEmpresa;
    mnTasa->Combo(ui.cmbTasa);
    mnTasa->Formato(this);
    mnTasa->ColBusqueda(0);
    mnTasa->ColRetorno(0);
    mnTasa->LngRelleno(5);
    mnTasa->BaseDatos(&base);
    mnTasa->sQL("Select Codigo, Ingreso, Nombre, Fecha, Actualizacion FROM " + db::quoteName(tabla(shell::tabla::Gr)) +
                    " WHERE PreFijo = ? ORDER BY Codigo",
                {db::Value(prefijoTasa)});
    mnTasa->Refrescar();
    mnDestino->Combo(ui.cmbDestino);
    mnDestino->Formato(this);
    mnDestino->ColBusqueda(0);
    mnDestino->ColRetorno(0);
    mnDestino->LngRelleno(3);
    mnDestino->BaseDatos(&base);
    mnDestino->sQL("Select Codigo, Nombre FROM xCtbDestino WHERE Tipo = ? ORDER BY Codigo", {db::Value(tipoDestino)});
    mnDestino->Refrescar();
}

// The captions built into the amount boxes (their access keys reach the boxes).
void Transacciones1::Repintar() {
    Caption(ui.txtCambio, QStringLiteral("T&ipo de Cambio"));
    Caption(ui.txtMoneda, QStringLiteral("&Moneda"));
    Caption(ui.txtDebe, QStringLiteral("&DEBE"));
    Caption(ui.txtHaber, QStringLiteral("&HABER"));
}

void Transacciones1::paintEvent(QPaintEvent* e) {
    Repintar();
    QDialog::paintEvent(e);
}

void Transacciones1::chkPosicion_Click(int Index) {
    if (!chkPosicion[static_cast<std::size_t>(Index)]->isChecked()) return;
    for (int i = 0; i < 4; ++i)
        if (i != Index) chkPosicion[static_cast<std::size_t>(i)]->setChecked(false);
}

// ---------------------------------------------------------------------------------------------
// Load of a stored line

void Transacciones1::DataToForm() {
    auto& s = host_.Sesion();
    auto& b = host_.Buffer();
    const std::int32_t registro = host_.RegistroActual();
    auto st = s.BaseEmpresa.prepare("SELECT * FROM " + db::quoteName(tablaMes()) + " WHERE Registro = ?");
    st.bind(1, db::Value(registro));
    const bool hay = st.step();
    host_.lSalto() = registro;
    if (!hay) throw db::DbError(3021, "No hay un registro activo.");
    const auto campo = [&](const char* n) { return clsCadenas::LeerCampo(st, n); };
    const auto texto = [&](const char* n) { return campo(n).toText(); };
    const auto fecha = [&](const char* n) {
        const db::Value v = campo(n);
        return v.isEmpty() ? std::string() : v.toDate().format("dd-mm-yyyy");
    };
    // A code as its box shows it: writers store codes padded, and some in small letters.
    const auto codigoDe = [&](const char* n) { return tx::trim(texto(n)); };
    const auto letra = [&](const char* n) { return tx::upper(tx::trim(texto(n))); };

    // 3-5: the account first; its validation lays the analysis fields out.
    ui.cmbPlan->setEditText(app::BuscarCampoAyuda(cmbPlanArray, ui.cmbPlan, Q(texto("Cuenta")), 0, 0));
    ValidateField(ui.cmbPlan);
    if (adoRsUpdatePlan_) {
        b.mCuenta = texto("Cuenta");
        b.mClase = std::to_string(adoRsUpdatePlan_->Tipo);
        cmdLista[0]->setEnabled(adoRsUpdatePlan_->CtaCte == 1);
        cmdLista[1]->setEnabled(adoRsUpdatePlan_->CtaCte == 1);
    }
    // 6-8: cost centre, generated-line account, fund.
    ui.cmbCentro->setEditText(Q(codigoDe("Centro_de_Costo")));
    if (!Trim(ui.cmbCentro->currentText()).empty()) {
        const QString cc = ui.cmbCentro->currentText();
        Label2[1]->setText(app::BuscarCampoAyuda(cmbCentroArray, ui.cmbCentro, cc, 0, 1));
        b.mCC = texto("Centro_de_Costo");
    }
    const std::string plan = textoPlan();
    strCuenta = Trim(ui.cmbCentro->currentText()).empty() && (Primero(plan) == "6" || Primero(plan) == "9") ? plan : "";
    ui.cmbFF->setEditText(Q(codigoDe("FF")));
    // 9-11: auxiliary, grouping, fixed asset.
    ui.txtAuxiliar->setText(Q(codigoDe("Auxiliar")));
    if (!Trim(ui.txtAuxiliar->text()).empty())
        ui.txtNombre->setText(Q(Valor("SELECT Nombre FROM " + db::quoteName(tabla(shell::tabla::Au)) + " WHERE Auxiliar = ?",
                                      {db::Value(S(ui.txtAuxiliar->text()))})));
    b.mAuxiliar = texto("Auxiliar");
    ui.txtGrupo->setText(Q(codigoDe("Grupo")));
    if (!Trim(ui.txtGrupo->text()).empty())
        ui.cmbAgrupacion->setEditText(mnAgrupacion_->FindComboTrue(ui.txtGrupo->text(), 1, 0));
    ui.txtActivo->setText(Q(codigoDe("Activo")));
    if (!Trim(ui.txtActivo->text()).empty()) {
        const std::string codigo = S(ui.txtActivo->text());
        Label2[2]->setText(Q(Valor("SELECT Nombre FROM " + db::quoteName(tabla(shell::tabla::Ac)) + " WHERE Codigo = ?",
                                   {db::Value(codigo)})));
        b.mActivo = codigo;
        CargarTiposActivo(codigo);
        ui.cmbTipo->setEditText(mnTipo->FindComboTrue(Q(texto("Tipo_Activo")), 1, 0));
        CargarNumerosActivo(texto("Tipo_Activo"));
        ui.cmbNumero->setEditText(mnNumero->FindComboTrue(Q(texto("Numero_Activo")), 1, 0));
        b.mActivo = codigo;
        b.mTipo_Activo = S(mnTipo->valor(ui.cmbTipo->currentIndex(), 1));
        b.mNumero_Activo = S(ui.cmbNumero->currentText());
    }
    // 12-14: the document type first, for the formats of the series and number.
    ui.txtDocumento->setText(Q(codigoDe("Tipo_Documento")));
    b.mTipo = texto("Tipo_Documento");
    ui.cmbDocumento1->setEditText(mnDocumento->FindComboTrue(ui.txtDocumento->text(), 1, 0));
    ValidateField(ui.cmbDocumento1);
    ui.txtSerie->setText(Q(texto("Serie_Documento")));
    // The stored number is shown whole, also when it is longer than the type's format.
    const std::string numero = texto("Numero_Documento");
    ui.txtNDocumento->setMaxLength(std::max(Largo(ui.txtNDocumento), static_cast<int>(numero.size())));
    ui.txtNDocumento->setText(Q(numero));
    b.mSerie = texto("Serie_Documento");
    b.mNumero = numero;
    // 15-17: dates, amounts, detail, rate.
    b.mFDocumento = fecha("Fecha_Documento");
    PonerFecha(ui.txtFDocumento, b.mFDocumento);
    PonerFechaReferencia(ui.txtFReferencia, fecha("Fecha_Referencia"));
    b.mVencimiento = fecha("Vencimiento");
    PonerFecha(ui.txtVencimiento, b.mVencimiento);
    PonerImporte(ui.txtDebe, campo("Debe").toCurrency());
    PonerImporte(ui.txtHaber, campo("Haber").toCurrency());
    ui.txtDetalle->setEditText(Q(texto("Detalle")));
    PonerTasa(ui.txtCambio, campo("Tipo_de_Cambio").toDouble());
    b.mGrupo = texto("Grupo");
    b.mDebe = campo("Debe").toCurrency();
    b.mHaber = campo("Haber").toCurrency();
    b.mMoneda = texto("Moneda");
    b.mCambio = campo("Tipo_de_Cambio").toDouble();
    b.mOrden = static_cast<std::int32_t>(campo("ORDEN").toInt());
    b.vTipo = texto("Tipo");
    b.vNumero = texto("Numero");
    // 18-21: currency and rate kind.
    ui.txtMoneda->setText(Q(letra("Moneda")));
    ui.cmbMoneda->setCurrentIndex(S(ui.txtMoneda->text()) == "E" ? 1 : 0);
    ElegirCambio(-1);
    b.sVendedor = texto("Vendedor");
    b.sCaja = texto("Caja");
    b.sCorrelativoCaja = texto("Correlativo_Caja");
    b.sConcepto = texto("Concepto");
    b.sTipoPago = texto("Tipo_Pago");
    const std::string cambio = letra("Cambio");
    if (cambio == "C") ElegirCambio(0);
    else if (cambio == "V") ElegirCambio(1);
    else if (cambio == "E") ElegirCambio(2);
    ui.cmdAjuste->setEnabled(S(ui.txtMoneda->text()) == "E");
    // 22-23: reference document and register column.
    ui.txtCodigoReferencia->setText(Q(codigoDe("Codigo_Referencia")));
    ui.txtSerieReferencia->setText(Q(texto("Serie_Referencia")));
    ui.cmbReferencia->setEditText(mnReferencia->FindComboTrue(ui.txtCodigoReferencia->text(), 1, 0));
    ui.txtReferencia->setText(Q(texto("Numero_Referencia")));
    const std::string columna = letra("Columna");
    const int col = columna == "A" ? 0 : columna == "B" ? 1 : columna == "C" ? 2 : columna == "D" ? 3 : -1;
    PonerPosicion(col);
    // 24-31: securities, exclusions, payment means, classification, cash flow, detraction.
    ui.cmbDenominacion->setEditText(mnDenominacion_->FindComboTrue(Q(texto("Denominacion")), 1, 0));
    PonerNumero(ui.txtCantidad, campo("Cantidad").toDouble());
    b.mCantidad = Numero(ui.txtCantidad);
    PonerImporte(ui.txtValor, campo("Valor").toCurrency());
    b.mValor = Importe(ui.txtValor);
    ui.cmbAcciones->setEditText(mnAcciones_->FindComboTrue(Q(texto("Tipo_Accion")), 1, 0));
    ui.chkGrupo->setChecked(campo("NGrupo").toInt() != 0);
    ui.chkPresupuesto->setChecked(campo("NPresupuesto").toInt() != 0);
    ui.txtMedio->setText(Q(codigoDe("Medio_de_Pago")));
    b.mMedio = texto("Medio_de_Pago");
    if (!Trim(ui.txtMedio->text()).empty()) ui.cmbMedio->setEditText(mnMedio->FindComboTrue(ui.txtMedio->text(), 1, 0));
    ui.txtClasificacion->setText(Q(codigoDe("Clasificacion")));
    if (!Trim(ui.txtClasificacion->text()).empty())
        ui.cmbClasificacion->setEditText(mnClasificacion->FindComboTrue(ui.txtClasificacion->text(), 1, 0));
    ui.txtFlujo->setText(Q(codigoDe("Flujo")));
    b.mFlujo = texto("Flujo");
    if (!Trim(ui.txtFlujo->text()).empty()) ui.cmbFlujo->setEditText(mnFlujo_->FindComboTrue(ui.txtFlujo->text(), 1, 0));
    ui.cmbTasa->setEditText(mnTasa->FindComboTrue(Q(texto("Tasa")), 0, 1));
    ui.cmbDestino->setEditText(Q(texto("Destino")));
    ui.chkIndDetraccion->setChecked(campo("Sujeto_Detraccion").toInt() != 0);
    ui.txtNDetraccion->setText(Q(texto("NDetraccion")));
    ui.txtFDetraccion->setText(Q(fecha("FDetraccion")));
    ui.txtNDestino->setText(Q(texto("NDestino")));
    ui.chkIndRetencion->setChecked(campo("Sujeto_Retencion").toInt() != 0);
    PonerImporte(ui.txtBase, campo("Base").toCurrency());
    PonerImporte(ui.txtIGV, campo("IGV").toCurrency());
    ui.txtNroAl->setMaxLength(std::max(Largo(ui.txtNroAl), static_cast<int>(texto("Nro_Al").size())));
    ui.txtNroAl->setText(Q(texto("Nro_Al")));
    ui.txtContrato->setText(Q(texto("Contrato")));
}

// ---------------------------------------------------------------------------------------------
// Clearing and enabling

void Transacciones1::ClearForm() {
    ui.txtMoneda->setText(QStringLiteral("N"));
    ui.cmbMoneda->setCurrentIndex(0);
    ElegirCambio(0);
    swLoadTipoActivo = false;
    ui.cmbPlan->setEditText(QString());
    ui.cmbCentro->setEditText(QString());
    ui.cmbFF->setCurrentIndex(-1);
    ui.cmbFF->setEditText(QString());
    for (QLineEdit* w : {ui.txtNombre, ui.txtAuxiliar, ui.txtActivo, ui.txtDocumento, ui.txtSerie, ui.txtNDocumento,
                         ui.txtCodigoReferencia, ui.txtSerieReferencia, ui.txtReferencia})
        w->clear();
    ui.cmbDocumento1->setEditText(QString());
    ui.cmbReferencia->setEditText(QString());
    ui.cmbAgrupacion->setEditText(QString());
    ui.txtFReferencia->clear();
    // A line is dated by its voucher's operation date (and so takes that day's rate); the
    // working date only when the voucher has none yet.
    const std::string voucher = host_.txtFecha();
    const std::string& fecha = FechaDeTexto(voucher) ? voucher : host_.Sesion().FechaTrabajo;
    if (!fecha.empty()) {
        PonerFecha(ui.txtFDocumento, fecha);
        PonerFecha(ui.txtVencimiento, fecha);
    }
    ui.txtDebe->clear();
    ui.txtHaber->clear();
    ui.txtCambio->clear();
    ui.txtDetalle->setEditText(QString());
    ui.txtNroAl->clear();
    swCaja = 0;
    swCosto = 0;
    swVencimiento = 0;
    swFlujo = 0;
    swActivo = 0;
    swFF = 0;
    swReferencia = 0;
    swBotonMouse_ = false;
    swRepetirMouse_ = false;
    swAuxiliar = 0;
    for (QLabel* l : Label2) l->clear();
    host_.Buffer().mTipo.clear();
    host_.Buffer().mNumero.clear();
    ui.cmdAjuste->setEnabled(false);
    PonerPosicion(-1);
    ui.cmbDenominacion->setCurrentIndex(-1);
    PonerNumero(ui.txtCantidad, 0);
    PonerImporte(ui.txtValor, db::Currency());
    ui.cmbAcciones->setCurrentIndex(-1);
    ui.cmbTipo->setEditText(QString());
    ui.cmbNumero->setEditText(QString());
    ui.chkGrupo->setChecked(false);
    ui.chkPresupuesto->setChecked(false);
    ui.cmbMedio->setCurrentIndex(-1);
    ui.cmbClasificacion->setCurrentIndex(-1);
    ui.chkIndDetraccion->setChecked(false);
    ui.chkIndRetencion->setChecked(false);
    ui.cmbTasa->setCurrentIndex(-1);
    ui.txtNDetraccion->clear();
    ui.txtFDetraccion->clear();
    ui.cmbDestino->setCurrentIndex(-1);
    PonerNumero(ui.txtNDestino, 0);
    PonerImporte(ui.txtBase, db::Currency());
    PonerImporte(ui.txtIGV, db::Currency());
}

void Transacciones1::EnabledForm(bool boOption) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui.cmbPlan, ui.cmbCentro, ui.cmbFF, ui.txtAuxiliar, ui.cmdSearch1, ui.cmdSearch2, ui.cmdAuxiliar,
             ui.cmdTipodeCambio, ui.cmdNuevoActivo, ui.txtGrupo, ui.cmbAgrupacion, ui.txtFlujo, ui.cmbFlujo,
             ui.txtDocumento, ui.cmbDocumento1, ui.txtSerie, ui.txtReferencia, ui.cmbReferencia, ui.txtNDocumento,
             ui.txtFDocumento, ui.txtFReferencia, ui.txtCodigoReferencia, ui.txtSerieReferencia, ui.txtVencimiento,
             ui.txtDebe, ui.txtDetalle, ui.txtNombre, ui.txtHaber, ui.txtCambio, ui.cmbNumero, cmdLista[0], cmdLista[1],
             ui.cmdDiferencia, ui.cmdDiferenciaSave, ui.txtMoneda, opCambio[0], opCambio[1], opCambio[2], ui.cmbMoneda,
             chkPosicion[0], chkPosicion[1], chkPosicion[2], chkPosicion[3], ui.cmbDenominacion, ui.txtCantidad,
             ui.txtValor, ui.txtActivo, ui.cmbAcciones, ui.cmbTipo, ui.chkGrupo, ui.chkPresupuesto, ui.txtMedio,
             ui.cmbMedio, ui.txtClasificacion, ui.cmbClasificacion, ui.UpDown1, ui.cmbTasa, ui.cmbDestino,
             ui.chkIndDetraccion, ui.txtNDetraccion, ui.txtFDetraccion, ui.txtNDestino, ui.chkIndRetencion, ui.txtBase,
             ui.txtIGV})
        w->setEnabled(boOption);
    ui.cmdAjuste->setEnabled(false);
}

// ---------------------------------------------------------------------------------------------
// Accept, cancel, repeat

void Transacciones1::cmdStandard_Click(int Index) {
    auto& s = host_.Sesion();
    app::CursorEspera espera(s.PilaCursor[0].get());
    swBotonMouse_ = false;
    swRepetirMouse_ = false;
    if (Index == 2) {
        s.ResultadoDialogo = "R";
    } else if (Index == 1) {
        if (cmdStandard[2]->isEnabled() && !cmdStandard[2]->isHidden()) {
            if (!s.ResultadoDialogo.empty()) s.ResultadoDialogo = "C";
        } else if (s.ResultadoDialogo != "V")
            s.ResultadoDialogo.clear();
    } else {
        if (s.MesBloqueado == 1) {
            app::ShowStandardMessage(7);
            return;
        }
        const bool borrado = host_.trLastUserAction() == ModoLineaEliminar;
        const bool global = host_.FilasSeleccionadas() >= 2;
        if (!global) {
            // Only here does a refused box keep the line open; leaving a box never does.
            const QScopedValueRollback<bool> aceptando(aceptando_, true);
            const auto valida = [&](QWidget* w) { return ValidateField(w); };
            if (!valida(ui.cmbPlan) || !valida(ui.cmbCentro) || !valida(ui.txtAuxiliar) || !valida(ui.txtGrupo) ||
                !valida(ui.txtFlujo))
                return;
            swLoadTipoActivo = true;
            const bool activo = valida(ui.txtActivo);
            swLoadTipoActivo = false;
            if (!activo) return;
            for (QWidget* w : std::initializer_list<QWidget*>{
                     ui.txtFlujo, ui.txtDetalle, ui.cmbTipo, ui.cmbNumero, ui.txtDocumento, ui.txtSerie, ui.txtNDocumento,
                     ui.txtFDocumento, ui.cmbMoneda, ui.txtVencimiento, ui.txtCambio, ui.txtCodigoReferencia,
                     ui.txtFReferencia, ui.txtMedio, ui.txtClasificacion})
                if (!valida(w)) return;
        }
        // A number typed into a fixed-format box is taken in its one form, filled on the left with
        // zeros, however its box was left (Tab, a letter, a click) or if it never was: the formats
        // are those the fields just checked set.
        if (!borrado)
            for (QLineEdit* caja : {ui.txtNDocumento, ui.txtReferencia, ui.txtNroAl}) RellenarNumero(caja, false);
        // Every number box holds a number of its column, in the global edit too: a text that is
        // not one is never stored as 0. A line carries an amount: Debe and Haber both empty is
        // refused.
        if (!borrado && !NumerosValidos()) return;
        if (!borrado && !global && (!ImporteDado() || !ReferenciaCompleta())) return;
        if (!global && !TasaCercana()) return;
        // The line, its pending asset record and the contract are written in one transaction
        // by the line command; a failure leaves the editor open and the reply as it was.
        AceptacionLinea pendiente;
        pendiente.Contrato = S(ui.txtContrato->text());
        pendiente.CodigoActivo = sCodigoAuxiliarActivo;
        pendiente.TipoActivo = sTipoAuxiliarActivo;
        pendiente.NumeroActivo = sNumeroAuxiliarActivo;
        try {
            host_.GrabarLineaAceptada(pendiente);
        } catch (const app::FallaMostrada&) {
            return;   // the lock question was the message
        } catch (const std::exception& e) {
            app::MsgError(e.what());
            return;
        }
        sCodigoAuxiliarActivo.clear();
        s.ResultadoDialogo = "Ok";
    }
    Cerrar();
}

// A line carries an amount: Debe and Haber both empty is refused; both 0.00 is asked about (an
// annulled document, auxiliary "99999", is kept at 0.00 without a question).
bool Transacciones1::ImporteDado() {
    QWidget* importe = visible(ui.txtDebe) ? ui.txtDebe : ui.txtHaber;
    if (Trim(ui.txtDebe->text()).empty() && Trim(ui.txtHaber->text()).empty()) {
        app::ShowStandardMessage(1, "DEBE o HABER");
        Enfocar(importe);
        return false;
    }
    if (Importe(ui.txtDebe) != db::Currency() || Importe(ui.txtHaber) != db::Currency() ||
        Trim(ui.txtAuxiliar->text()) == "99999")
        return true;
    if (app::MsgQuestion(app::TextoMensajeEstandar(13) + "\n¿ Desea grabar la operación de todas maneras ?")) return true;
    Enfocar(importe);
    return false;
}

// A reference document begun (its type, series, number or date given) is complete before the line
// is taken: the registers report the four together. The first box missing is named and refused.
bool Transacciones1::ReferenciaCompleta() {
    const std::pair<QLineEdit*, bool> cajas[] = {
        {ui.txtCodigoReferencia, !Trim(ui.txtCodigoReferencia->text()).empty()},
        {ui.txtSerieReferencia, !Trim(ui.txtSerieReferencia->text()).empty()},
        {ui.txtReferencia, !Trim(ui.txtReferencia->text()).empty()},
        {ui.txtFReferencia, TextoFecha(ui.txtFReferencia) != kMascaraFecha},
    };
    if (ui.frmReferencia->isHidden() || std::none_of(std::begin(cajas), std::end(cajas), [](const auto& c) { return c.second; }))
        return true;
    for (const auto& [caja, dada] : cajas) {
        if (dada) continue;
        app::ShowStandardMessage(1, NombreCampo(caja));
        if (visible(caja)) {
            ui.vsIndexTab1->setCurrentIndex(0);
            Enfocar(caja);
        }
        return false;
    }
    return true;
}

bool Transacciones1::TasaCercana() {
    if (host_.trLastUserAction() == ModoLineaEliminar || Trim(ui.txtMoneda->text()) != "E") return true;
    const double tasa = Tasa(ui.txtCambio);
    const auto fecha = db::Date::parse(tx::trim(TextoFecha(ui.txtFDocumento)));
    if (!(tasa > 0) || !fecha) return true;
    const std::string aviso = masters::AvisoTasaLineaLejana(host_.Sesion().BaseEmpresa, tabla(shell::tabla::Ca), *fecha, tasa);
    if (aviso.empty() || app::MsgQuestion(aviso)) return true;
    Enfocar(visible(ui.txtCambio) ? static_cast<QWidget*>(ui.txtCambio) : ui.txtFDocumento);
    return false;
}

void Transacciones1::Cerrar() {
    host_.swShowForm() = true;
    cerrando_ = true;
    hide();
    cerrando_ = false;
    host_.EnfocarLineas();
}

void Transacciones1::reject() { cmdStandard_Click(1); }

void Transacciones1::closeEvent(QCloseEvent* e) {
    if (cerrando_) {
        QDialog::closeEvent(e);
        return;
    }
    e->ignore();
    cmdStandard_Click(1);
}

// ---------------------------------------------------------------------------------------------
// Balancing amount and rate adjustment

void Transacciones1::cmdDiferencia_Click() {
    try {
        const std::string moneda = S(ui.txtMoneda->text());
        if (moneda == "N" || moneda == "E") {
            const int col = moneda == "N" ? 0 : 1;
            if (!Cuadrado(host_.DiferenciaVoucher(col))) {
                PonerImporte(ui.txtDebe, db::Currency());
                PonerImporte(ui.txtHaber, db::Currency());
                const std::string debe = col == 0 ? "DebeMN" : "DebeME";
                const std::string haber = col == 0 ? "HaberMN" : "HaberME";
                auto st = host_.Sesion().BaseEmpresa.prepare("SELECT SUM(" + debe + ") AS Debe, SUM(" + haber +
                                                             ") AS Haber FROM " + db::quoteName(tablaMes()) +
                                                             " WHERE Tipo = ? AND Numero = ?");
                st.bindAll({db::Value(host_.txtTipo()), db::Value(host_.txtNumero())});
                if (st.step()) {
                    const auto& b = host_.Buffer();
                    const Cuadre c = ImporteCuadre(st.columnCurrency(0), st.columnCurrency(1), b.mDebe, b.mHaber);
                    if (!c.debe.isZero()) PonerImporte(ui.txtDebe, c.debe);
                    if (!c.haber.isZero()) PonerImporte(ui.txtHaber, c.haber);
                }
            }
        }
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
    }
    if (visible(cmdStandard[0])) cmdStandard[0]->setFocus();
}

void Transacciones1::cmdDiferenciaSave_Click() {
    cmdDiferencia_Click();
    cmdStandard_Click(0);
}

void Transacciones1::cmdAjuste_Click() {
    try {
        const db::Currency diferencia = host_.DiferenciaVoucher(0);
        if (Cuadrado(diferencia) || S(ui.txtMoneda->text()) != "E") return;
        auto st = host_.Sesion().BaseEmpresa.prepare("SELECT DebeMN, HaberMN, DebeME, HaberME FROM " +
                                                     db::quoteName(tablaMes()) + " WHERE Registro = ?");
        st.bind(1, db::Value(host_.RegistroActual()));
        if (host_.RegistroActual() == 0 || !st.step()) {
            app::MsgInformation("La línea aún no está grabada: no hay un tipo de cambio que ajustar.");
            return;
        }
        const db::Currency debeMN = st.columnCurrency(0), haberMN = st.columnCurrency(1);
        const db::Currency debeME = st.columnCurrency(2), haberME = st.columnCurrency(3);
        const auto tasa = debeMN > db::Currency() ? TasaAjuste(debeMN - diferencia, debeME)
                                                  : TasaAjuste(haberMN + diferencia, haberME);
        if (!tasa) {
            app::MsgInformation("El importe en moneda extranjera de la línea es cero: no se puede calcular el tipo de cambio.");
            return;
        }
        ElegirCambio(2);
        ui.txtCambio->setText(Q(TextoTasa(*tasa)));
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
    }
}

void Transacciones1::cmdNuevoActivo_Click() {
    try {
        if (!AbrirActivoFijo) {
            app::MsgInformation("El registro de activos fijos no está disponible.");
            return;
        }
        {
            app::CursorEspera espera(host_.Sesion().PilaCursor[0].get());
            QApplication::setOverrideCursor(Qt::ArrowCursor);
            AbrirActivoFijo(*this);
            QApplication::restoreOverrideCursor();
        }
        ui.txtActivo->setText(Q(sCodigoAuxiliarActivo));
        CargarTiposActivo(sCodigoAuxiliarActivo);
        CargarNumerosActivo(sTipoAuxiliarActivo);
        ui.cmbTipo->setEditText(mnTipo->FindComboTrue(Q(sTipoAuxiliarActivo), 1, 0));
        ui.cmbNumero->setEditText(mnNumero->FindComboTrue(Q(sNumeroAuxiliarActivo), 0, 0));
        host_.CurrentFocus() = 8;
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
    }
}

// ---------------------------------------------------------------------------------------------
// Currency and rate

void Transacciones1::opCambio_Click(int Index) {
    const std::string fecha = TextoFecha(ui.txtFDocumento);
    if (fecha == kMascaraFecha || Primero(tipoVoucher()) == "8") return;
    const auto f = FechaDeTexto(fecha);
    if (!f) return;
    auto st = host_.Sesion().BaseEmpresa.prepare("SELECT Compra, Venta FROM " + db::quoteName(tabla(shell::tabla::Ca)) +
                                                 " WHERE Fecha = ?");
    st.bind(1, db::Value(*f));
    if (!st.step()) return;
    if (Index == 0) PonerTasa(ui.txtCambio, clsCadenas::LeerCampo(st, 0).toDouble());
    else if (Index == 1) PonerTasa(ui.txtCambio, clsCadenas::LeerCampo(st, 1).toDouble());
    else if (visible(ui.txtCambio)) ui.txtCambio->setFocus();
}

void Transacciones1::txtMoneda_LostFocus() {
    const std::string m = S(ui.txtMoneda->text());
    ui.cmbMoneda->setCurrentIndex(app::BuscarItemData(ui.cmbMoneda, Primero(m) == "E" ? "1" : "0"));
    ui.cmdAjuste->setEnabled(m == "E");
}

// ---------------------------------------------------------------------------------------------
// Focus routing

void Transacciones1::LocateFocus() {
    std::string& tag = host_.Tag();
    if (tag == "TC") {
        if (visible(ui.txtFDocumento)) ui.txtFDocumento->setFocus();
        EnviarTab();
    } else if (tag == "NTC") {
        if (visible(ui.txtFDocumento)) ui.txtFDocumento->setFocus();
    } else if (tag == "AUX") {
        if (visible(ui.txtAuxiliar)) ui.txtAuxiliar->setFocus();
        EnviarTab();
    } else if (tag == "NAUX") {
        if (visible(ui.txtAuxiliar)) ui.txtAuxiliar->setFocus();
    } else {
        // The field the voucher window asks for (the walk of a template: the first one the
        // user has to give), else the account.
        QWidget* pedido = nullptr;
        switch (host_.CurrentFocus()) {
        case 1: pedido = ui.txtAuxiliar; break;
        case 2: pedido = ui.txtGrupo; break;
        case 3: pedido = ui.txtFlujo; break;
        case 4: pedido = ui.txtActivo; break;
        case 5: pedido = ui.txtDocumento; break;
        case 6: pedido = ui.txtMedio; break;
        default: break;
        }
        if (pedido && visible(pedido) && pedido->isEnabled()) {
            pedido->setFocus();
        } else if (visible(ui.cmbPlan)) {
            if (ui.cmbPlan->lineEdit()) ui.cmbPlan->lineEdit()->setSelection(0, longitudCuenta());
            ui.cmbPlan->setFocus();
        }
    }
    tag.clear();
}

void Transacciones1::PasarFocoTrasFechas(bool trasFechas) {
    if (trasFechas && !ui.frmReferencia->isHidden() && ui.vsIndexTab1->isTabVisible(0) && visible(ui.txtCodigoReferencia)) {
        Enfocar(ui.txtCodigoReferencia);
        return;
    }
    if (boIsAdicional && ui.vsIndexTab1->isTabEnabled(2) && ui.vsIndexTab1->isTabVisible(2)) {
        QWidget* destino = !ui.frmDenominacion->isHidden() ? static_cast<QWidget*>(ui.cmbDenominacion)
                           : !ui.frmAcciones->isHidden() ? static_cast<QWidget*>(ui.cmbAcciones)
                                                         : nullptr;
        if (destino) {
            ui.vsIndexTab1->setCurrentIndex(2);
            Enfocar(destino);
        }
    }
}

void Transacciones1::PasoNumero(int paso) {
    const std::string texto = Trim(ui.txtNDocumento->text());
    const std::int64_t valor = common::ValorEntero(texto);
    if (valor == 0) return;
    const std::string nuevo = std::to_string(valor + paso);
    if (nuevo.size() < 8) ui.txtNDocumento->setText(Q(nuevo));
}

// ---------------------------------------------------------------------------------------------
// Field events

void Transacciones1::RellenarNumero(QLineEdit* caja, bool siVacio) {
    if (Largo(caja) != 8) return;
    if (!siVacio && Trim(caja->text()).empty()) return;
    caja->setText(Q(clsCadenas::PadLeft(S(caja->text()), 8, "0")));
}

// The debit or the credit left shows as the line shows its amounts ("0" as 0.00); an empty box
// stays empty.
void Transacciones1::ImporteDejado(QLineEdit* caja) {
    if (!Trim(caja->text()).empty()) PonerImporte(caja, Importe(caja));
}

void Transacciones1::txtDebe_LostFocus(bool porTab) {
    ImporteDejado(ui.txtDebe);
    if (Importe(ui.txtDebe) > db::Currency()) PonerImporte(ui.txtHaber, db::Currency());
    // Left by Tab, the amount goes on to the button that takes the line; a click, an access
    // letter or the editor itself taking the focus to another box keeps it there, for the keys
    // typed next.
    if (swMonto != 0 && porTab) {
        if (visible(cmdStandard[2])) Enfocar(cmdStandard[2]);
        else if (visible(cmdStandard[0])) Enfocar(cmdStandard[0]);
    }
}

// The code typed is the reference's type: its name list shows that type (none for a code no type
// has), so that leaving the list keeps the code typed rather than the row it showed before.
void Transacciones1::txtCodigoReferencia_LostFocus() {
    if (!mnReferencia) return;
    const QString codigo = ui.txtCodigoReferencia->text().trimmed();
    QString nombre;
    if (!codigo.isEmpty()) nombre = mnReferencia->FindComboTrue(codigo, 1, 0);
    else ui.cmbReferencia->setCurrentIndex(-1);
    if (ui.cmbReferencia->currentText() != nombre) ui.cmbReferencia->setEditText(nombre);
}

void Transacciones1::txtHaber_LostFocus() {
    ImporteDejado(ui.txtHaber);
    if (Importe(ui.txtHaber) > db::Currency()) PonerImporte(ui.txtDebe, db::Currency());
}

// Enter in the account: checked, then on to the first analysis field the account calls for, or
// the detail. The Enter itself is consumed (an editable list would take it as a new item).
void Transacciones1::EnterCuenta() {
    if (!ValidateField(ui.cmbPlan) || !isVisible()) return;   // refused: the account keeps the focus
    for (QWidget* w : std::initializer_list<QWidget*>{ui.cmbCentro, ui.txtAuxiliar, ui.txtGrupo, ui.txtFlujo, ui.txtActivo,
                                                      ui.txtDetalle}) {
        if (visible(w)) {
            yaValidado_ = ui.cmbPlan;   // checked just now: leaving it checks it no more
            w->setFocus(Qt::TabFocusReason);
            yaValidado_ = nullptr;
            return;
        }
    }
}

void Transacciones1::EnterCentro() {
    const int fila = ui.cmbCentro->currentIndex();
    const bool sumaria = fila >= 0 && fila < static_cast<int>(cmbCentroArray.size()) &&
                         cmbCentroArray[static_cast<std::size_t>(fila)].size() > 2 &&
                         cmbCentroArray[static_cast<std::size_t>(fila)][2] == QStringLiteral("0");
    if (!sumaria) return;
    const std::string typed = Trim(ui.cmbCentro->currentText());
    const std::string primera = PrimeraAnalitica(typed);
    ui.cmbCentro->setEditText(Q(primera.empty() ? typed : primera));
}

void Transacciones1::TeclaLista() {
    if (app::CursorOcupadoVisible()) return;
    if (cmdLista[0]->isVisible() && cmdLista[0]->isEnabled()) cmdLista[0]->click();
}

bool Transacciones1::CorrerValidacion(QWidget* control) {
    const QScopedValueRollback<bool> validando(validando_, true);
    return ValidateField(control);
}

bool Transacciones1::SalirDeDocumento(QWidget* caja) {
    // "&Cancelar" and "&Repetir" take nothing from the line: nothing to look up for them.
    const QWidget* destino = QApplication::focusWidget();
    if (destino && (destino == cmdStandard[1] || destino == cmdStandard[2])) return false;
    const QString texto = caja == ui.cmbDocumento1 ? ui.cmbDocumento1->currentText() : ui.txtDocumento->text();
    if (texto.trimmed().isEmpty()) return false;
    bool tomado = false;
    {
        const QScopedValueRollback<bool> validando(validando_, true), saliendo(saliendoDocumento_, true);
        tomado = ValidateField(caja);
    }
    // Refused, the box takes the focus back, its text selected: the keys typed next correct it.
    if (!tomado && visible(caja)) Enfocar(caja);
    return tomado;
}

bool Transacciones1::eventFilter(QObject* objeto, QEvent* evento) {
    const auto tipo = evento->type();
    auto* w = qobject_cast<QWidget*>(objeto);
    if (tipo == QEvent::MouseButtonRelease && objeto == seleccionAlSoltar_) {
        // The click that gave a code box the focus selects its code once the button is up: a
        // hand that moved while pressing does not leave the cursor in it instead.
        seleccionAlSoltar_ = nullptr;
        if (auto* caja = qobject_cast<QLineEdit*>(w); caja && caja->hasFocus()) caja->selectAll();
        return false;
    }
    if (tipo == QEvent::MouseButtonPress) {
        for (int i = 0; i < 3; ++i)
            if (objeto == cmdStandard[static_cast<std::size_t>(i)]) {
                swBotonMouse_ = true;
                swRepetirMouse_ = i == 2;
            }
        return false;
    }
    if (tipo == QEvent::FocusOut && w) {
        auto* fe = static_cast<QFocusEvent*>(evento);
        if (validando_ || !isVisible() || fe->reason() == Qt::PopupFocusReason ||
            fe->reason() == Qt::ActiveWindowFocusReason)
            return false;
        // A mouse press on a standard button moves the focus before its click arrives.
        QWidget* nuevo = QApplication::focusWidget();
        if (fe->reason() == Qt::MouseFocusReason)
            for (int i = 0; i < 3; ++i)
                if (nuevo == cmdStandard[static_cast<std::size_t>(i)]) {
                    swBotonMouse_ = true;
                    swRepetirMouse_ = i == 2;
                }
        if (nuevo == cmdStandard[1]) return false;   // cancelling never checks the field left
        if (devolviendoFoco_) return false;          // on the way back to a refused field
        if (yaValidado_ == w) return false;          // checked by its Enter or Tab just now
        enEventoFoco_ = true;
        // Tab goes on from an amount; Shift+Tab goes back to the box before, as from any box.
        const bool tab = fe->reason() == Qt::TabFocusReason;
        if (w == ui.cmbPlan) {
            if (!swRepetirMouse_) CorrerValidacion(w);
        } else if (w == ui.txtDocumento) {
            if (SalirDeDocumento(w)) txtDocumento_LostFocus();
        } else if (w == ui.txtFDocumento) {
            if (CorrerValidacion(w)) txtFDocumento_LostFocus(tab);
        } else if (w == ui.txtNombre) {
            txtNombre_LostFocus();
        } else if (w == ui.txtCodigoReferencia) {
            if (CorrerValidacion(w)) txtCodigoReferencia_LostFocus();
        } else if (w == ui.txtSerieReferencia ||
                   w == ui.cmbCentro || w == ui.txtSerie || w == ui.txtCambio ||
                   w == ui.cmbMoneda) {
            CorrerValidacion(w);
        } else if (w == ui.txtDebe) {
            if (CorrerValidacion(w)) txtDebe_LostFocus(tab);
        } else if (w == ui.txtHaber) {
            if (CorrerValidacion(w)) txtHaber_LostFocus();
        } else if (w == ui.txtMoneda) {
            if (CorrerValidacion(w)) txtMoneda_LostFocus();
        } else if (w == ui.txtDetalle) {
            ui.vsIndexTab1->setCurrentIndex(0);
        } else if (w == ui.txtNDocumento) {
            RellenarNumero(ui.txtNDocumento, true);
        } else if (w == ui.txtReferencia) {
            RellenarNumero(ui.txtReferencia, true);
        } else if (w == ui.txtNroAl) {
            RellenarNumero(ui.txtNroAl, false);
        } else if (w == ui.txtVencimiento && (tab || fe->reason() == Qt::BacktabFocusReason)) {
            PasarFocoTrasFechas(true);
        } else if (w == ui.txtFReferencia && (tab || fe->reason() == Qt::BacktabFocusReason)) {
            PasarFocoTrasFechas(false);
        }
        enEventoFoco_ = false;
        return false;
    }
    if (tipo == QEvent::FocusIn && (w == ui.txtDocumento || w == ui.txtCodigoReferencia)) {
        // A document type's code box is as wide as its code: the keys typed into it take the
        // place of the code it shows, however the focus came to it (a click too, once the press
        // has placed the cursor), or a full box would refuse them.
        const auto razon = static_cast<QFocusEvent*>(evento)->reason();
        if (razon == Qt::MouseFocusReason) seleccionAlSoltar_ = w;
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason) {
            QPointer<QLineEdit> caja(static_cast<QLineEdit*>(w));
            QTimer::singleShot(0, caja, [caja] {
                if (caja && caja->hasFocus()) caja->selectAll();
            });
        }
        return false;
    }
    if (tipo == QEvent::FocusIn && (w == ui.txtDebe || w == ui.txtHaber)) {
        // An amount box reached by the keyboard, or given the focus back (after a prompt, a
        // refusal, the window active again), holds its amount selected: the digits typed next take
        // its place. A click leaves the cursor where it was put.
        const auto razon = static_cast<QFocusEvent*>(evento)->reason();
        if (razon != Qt::MouseFocusReason && razon != Qt::PopupFocusReason) static_cast<QLineEdit*>(w)->selectAll();
        return false;
    }
    if (tipo == QEvent::FocusIn && w == ui.cmbCentro) {
        if (ui.cmbCentro->lineEdit()) ui.cmbCentro->lineEdit()->setSelection(0, longitudCuenta());
        return false;
    }
    if (tipo == QEvent::KeyPress && w) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (w == ui.cmbMoneda) ultimaTecla_ = k->key() == Qt::Key_Backspace ? 8 : k->key() == Qt::Key_Tab ? 9 : 0;
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (w == ui.txtAuxiliar && TeclaAuxiliar(k)) return true;
        if (k->key() == Qt::Key_Insert && (w == ui.txtSerie || w == ui.txtDocumento || w == ui.txtNDocumento)) {
            TeclaLista();
            return true;
        }
        if (w == ui.txtNombre && (k->modifiers() & Qt::ControlModifier)) {
            if (k->key() == Qt::Key_S) {
                ui.cmdAuxiliar->click();
                return true;
            }
            if (k->key() == Qt::Key_B) {
                ui.cmdSearch1->click();
                return true;
            }
        }
        // Tab in the look-up boxes looks the code up as Enter does, before the focus moves: the
        // rows the account calls for are shown first, so the Tab passes through them.
        const bool tab = k->key() == Qt::Key_Tab && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (w == ui.cmbPlan && (enter || tab)) {
            EnterCuenta();
            return true;
        }
        if (tab && w == ui.txtAuxiliar) {
            EnterAuxiliar();
            return true;
        }
        if (tab && (w == ui.txtGrupo || w == ui.txtFlujo || w == ui.txtMedio || w == ui.txtClasificacion)) {
            // The list's binder takes it as its Enter: the code filled out, its row shown, and on.
            if (auto* codigo = qobject_cast<QLineEdit*>(w); codigo && !Trim(codigo->text()).empty()) {
                QKeyEvent enterLista(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(w, &enterLista);
                return true;
            }
        }
        if (w == ui.cmbCentro && enter) {
            EnterCentro();
            return false;
        }
        const QString t = k->text();
        if (t.size() != 1 || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
        if (w == ui.txtNDocumento && (t == QStringLiteral("+") || t == QStringLiteral("/"))) {
            PasoNumero(t == QStringLiteral("+") ? 1 : -1);
            return true;
        }
        if ((w == ui.txtDebe || w == ui.cmbCentro) && t[0].isPrint()) {
            int codigo = t[0].unicode();
            clsCadenas::FiltroTecla(codigo, {common::filtro::Mayusculas});
            if (codigo == 0) return true;
            if (w == ui.txtDebe) swMonto = 1;
            if (codigo != t[0].unicode()) {
                if (auto* le = qobject_cast<QLineEdit*>(w)) le->insert(QString(QChar(codigo)));
                else if (auto* cb = qobject_cast<QComboBox*>(w); cb && cb->lineEdit())
                    cb->lineEdit()->insert(QString(QChar(codigo)));
                return true;
            }
        }
        return false;
    }
    return QDialog::eventFilter(objeto, evento);
}

} // namespace vorlan::vouchers
