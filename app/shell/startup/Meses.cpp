#include "shell/startup/Meses.h"
#include "shell/startup/Dialogos.h"

#include <QCheckBox>
#include <algorithm>
#include <cctype>
#include <QCoreApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <optional>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include "conversion/Conversion.h"
#include "clsCadenas.h"
#include "common/Ayuda.h"
#include "common/Formularios.h"
#include "common/Progreso.h"
#include "common/Ventanas.h"
#include "common/Mensajes.h"
#include "database/Apertura.h"
#include "database/BaseTrabajo.h"
#include "database/TablasEmpresa.h"
#include "database/VerificarEstructura.h"
#include "db/text.h"
#include "host/Herramientas.h"
#include "host/Anfitrion.h"
#include "shell/startup/EstadoSesion.h"
#include "shell/startup/Login.h"
#include "shell/startup/Menus.h"

namespace vorlan::shell {

namespace fs = std::filesystem;

void GrabarBloqueo(db::Database& db, const std::string& ano, const std::string& mes, int valor) {
    const std::string col = db::quoteName(asientos::ColumnaBloqueo(mes));
    auto t = db.transaction();
    auto n = db.execute("UPDATE xCtbCierres SET " + col + " = ? WHERE Año = ?", {valor, ano});
    if (n == 0) db.execute("INSERT INTO xCtbCierres (Año, " + col + ") VALUES (?, ?)", {ano, valor});
    t.commit();
}

void LeerBloqueoSesion(Sesion& s) {
    if (s.BaseEmpresa.isOpen() && s.BaseEmpresa.hasTable("xCtbCierres") && !db::text::trim(s.MesProceso).empty())
        s.MesBloqueado = static_cast<std::int16_t>(LeerBloqueo(s.BaseEmpresa, s.AnoProceso, s.MesProceso));
}

CierrePeriodo CerrarVentanasPeriodo(Sesion& s, app::Anfitrion& p, const QWidget* llamador) {
    CierrePeriodo r;
    r.vouchers = app::CerrarVentanas(p.mdi(), true, &r.cerradas, llamador);
    if (r.vouchers) MarcarTablaModificada(s, 5, 0);
    if (!r.cerradas && r.vouchers) p.ActiveBar31_ToolClick("Transacciones");
    return r;
}

namespace {

bool esAno(const std::string& a) {
    return a.size() == 4 && std::all_of(a.begin(), a.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The period and year bars show the session's period and year, without running their change.
void barrasEnPeriodo(const Sesion& s, app::Herramientas& h) {
    const int mes = ValorPeriodo(s.MesProceso), ano = ValorPeriodo(s.AnoProceso) - 2000;
    if (mes >= 1 && mes <= 14 && h.listIndex("barMes") != mes - 1) h.setListIndex("barMes", mes - 1, false);
    if (ano >= 0 && ano < h.listCount("barAno") && h.listIndex("barAno") != ano) h.setListIndex("barAno", ano, false);
}

// The sign of a year being opened: the hourglass, the status text ("Creando el archivo del año
// 2025..." for a year without its file) and the main window's percentage, taken away at the end
// of the scope whatever the end.
class AvanceApertura {
public:
    AvanceApertura(Sesion& s, app::Herramientas& h, QMainWindow* ventana, const std::string& ano, const std::string& mes)
        : s_(s), h_(h), ventana_(ventana) {
        bool nuevo = false;
        try {
            std::error_code ec;
            nuevo = !fs::exists(fs::path(s.CarpetaDatos) / nombreBaseEmpresa(s.CodigoEmpresa, anoDosDigitos(ano)), ec);
        } catch (const std::exception&) {
            // A code that names no file: the opening itself reports it.
        }
        const int m = ValorPeriodo(mes);
        MostrarEstado(s_, h_, 1, 5,
                      nuevo ? "Creando el archivo del año " + ano + "..."
                            : "Abriendo " + db::text::trim(common::clsCadenas::NombreMes(m - 1)) + " " + ano + "...");
        if (ventana_) app::MostrarProgreso(ventana_);
        paso(5);
    }
    ~AvanceApertura() {
        if (ventana_) app::OcultarProgreso(ventana_);
        if (h_.caption("Status").rfind("Listo", 0) != 0) MostrarEstado(s_, h_, 1, 1);
    }
    AvanceApertura(const AvanceApertura&) = delete;
    AvanceApertura& operator=(const AvanceApertura&) = delete;
    // The percentage reached; the screen shows it at once.
    void paso(int porcentaje) {
        if (ventana_) app::ProgresoPorcentaje(ventana_, porcentaje, 100);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    Sesion& s_;
    app::Herramientas& h_;
    QMainWindow* ventana_;
    common::RelojDeArena reloj_;
};

} // namespace

ResultadoCambio CambiarPeriodo(Sesion& s, app::Herramientas& h, app::Anfitrion* p, const CambioPeriodo& c) {
    const std::string ano = c.ano.empty() ? s.AnoProceso : c.ano;
    const int numero = ValorPeriodo(c.mes);
    if (c.mes.size() != 2 || numero < 1 || numero > 14 || !esAno(ano)) return ResultadoCambio::Invalido;
    const bool otroAno = ano != s.AnoProceso;
    CierrePeriodo cierre;
    if (p && (c.mes != s.MesProceso || otroAno)) {
        cierre = CerrarVentanasPeriodo(s, *p, c.llamador);
        if (!cierre.cerradas) {
            barrasEnPeriodo(s, h);
            return ResultadoCambio::VentanaAbierta;
        }
    }
    // Opening a year, above all making its file, and the first opening of a period (its tables are
    // made then) take a while: the hourglass, the status text and the percentage show it until
    // the period is ready.
    std::optional<AvanceApertura> avance;
    if (otroAno || c.abrirBase || c.mes != s.MesProceso) avance.emplace(s, h, p ? p->ventana() : nullptr, ano, c.mes);
    if (otroAno || c.abrirBase) {
        s.MesProceso = c.mes;
        s.AnoProceso = ano;
        bool abierto = false;
        try {
            const bool base = AbrirBaseEmpresa(s, s.CarpetaDatos, s.CodigoEmpresa, anoDosDigitos(ano));
            avance->paso(45);
            if (!base || !CargarAccesos(s, s.BaseSistema, false)) return ResultadoCambio::SinBase;
            abierto = VerificarTamanoBase(s);
            avance->paso(55);
        } catch (const std::exception& e) {
            app::MsgRuntimeError(e.what());
        }
        for (const char* k : {"barMes", "prMes", "barAno"}) h.setEnabled(k, abierto);
        if (!abierto) return ResultadoCambio::SinBase;
    }
    s.MesProceso = c.mes;
    s.AnoProceso = ano;
    barrasEnPeriodo(s, h);
    try {
        // The month tables brought up to their models between 55 and 95 % (a month's journal
        // index made again takes a while).
        const AvanceMeses meses = [&](int hecho, int total) {
            if (avance && total > 0) avance->paso(55 + 40 * hecho / total);
        };
        if (s.BaseSistemaLocal.isOpen() && s.BaseEmpresa.isOpen()) VerificarEstructura(s, s.BaseSistemaLocal, s.BaseEmpresa, meses);
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
    }
    if (avance) avance->paso(95);
    // The windows' pending events run before the lock of the new period is read.
    QCoreApplication::processEvents();
    try {
        LeerBloqueoSesion(s);
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
    }
    MostrarEstado(s, h, 3, 2);
    GrabarEleccion(s);
    if (cierre.vouchers && !otroAno && p) p->ActiveBar31_ToolClick("Transacciones");
    return ResultadoCambio::Cambiado;
}

bool CambiarPeriodo(Sesion& s, app::Anfitrion& p, const std::string& mes, const QWidget* llamador) {
    CambioPeriodo c;
    c.mes = mes;
    c.llamador = llamador;
    return CambiarPeriodo(s, p.herramientas(), &p, c) == ResultadoCambio::Cambiado;
}

Meses::Meses(Sesion& s, app::Herramientas& h, bool administrador, QWidget* parent, app::Anfitrion* principal)
    : QDialog(parent), s_(s), h_(h), principal_(principal), administrador_(administrador) {
    setObjectName(QStringLiteral("Meses"));
    setWindowTitle(QStringLiteral("Periodo de Proceso"));
    lstMeses = new QListWidget(this);
    lstMeses->setObjectName(QStringLiteral("lstMeses"));
    for (int i = 0; i < 14; ++i) lstMeses->addItem(QString::fromStdString(common::clsCadenas::NombreMes(i)));
    // All fourteen periods show, "Cierre" too, without scrolling.
    lstMeses->setMinimumHeight(lstMeses->sizeHintForRow(0) * lstMeses->count() + 2 * lstMeses->frameWidth() + 4);
    txtAno = new QSpinBox(this);
    txtAno->setObjectName(QStringLiteral("txtAno"));
    txtAno->setRange(2000, 2030);
    txtAno->setGroupSeparatorShown(false);
    lblMes = new QLabel(this);
    lblMes->setObjectName(QStringLiteral("lblMes"));
    lblMes->setMinimumWidth(200);
    // The lock mark is the padlock picture (a text glyph shows as an empty box without its font).
    imgMes = new QLabel(this);
    imgMes->setObjectName(QStringLiteral("imgMes"));
    imgMes->setPixmap(QIcon(QStringLiteral(":/iconos/candado.svg")).pixmap(20, 20));
    imgMes->setToolTip(QStringLiteral("Mes Bloqueado"));
    cmdCierres = new QPushButton(QStringLiteral("Bloquear el Mes"), this);
    cmdCierres->setObjectName(QStringLiteral("cmdCierres"));
    cmdCierres->setVisible(false);
    chkPlan = new QCheckBox(QStringLiteral("Actualizar Plan de Cuentas 2020"), this);
    chkPlan->setObjectName(QStringLiteral("chkPlan"));
    chkPlan->setVisible(false);
    chkPlan->setChecked(false);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));

    auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    aceptar->setDefault(true);
    cmdCierres->setAutoDefault(false);
    auto* botones = new QDialogButtonBox(Qt::Vertical, this);
    botones->addButton(aceptar, QDialogButtonBox::AcceptRole);
    botones->addButton(cancelar, QDialogButtonBox::RejectRole);
    auto* ayuda = new QPushButton(QStringLiteral("A&yuda"), this);
    NombrarArreglo({aceptar, cancelar, ayuda}, "cmdStandard");
    ayuda->setAutoDefault(false);
    botones->addButton(ayuda, QDialogButtonBox::HelpRole);
    setProperty("HelpContextID", app::kAyudaMeses);
    connect(ayuda, &QPushButton::clicked, this, [this, aceptar] {
        AbrirAyudaContexto(s_.AyudaHtml.get(), app::kAyudaMeses);
        aceptar->setFocus();
    });
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Mes a Procesar"), this), 0, 0);
    g->addWidget(lstMeses, 1, 0, 4, 1);
    g->addWidget(new QLabel(QStringLiteral("Año"), this), 0, 1);
    g->addWidget(txtAno, 1, 1);
    g->addWidget(lblMes, 2, 1);
    g->addWidget(imgMes, 3, 1);
    g->addWidget(cmdCierres, 4, 1);
    g->addWidget(chkPlan, 5, 0, 1, 2);
    g->addWidget(botones, 0, 2, 5, 1);

    connect(aceptar, &QPushButton::clicked, this, [this] { Aceptar(); });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(lstMeses, &QListWidget::itemDoubleClicked, this, [this] { Aceptar(); });
    connect(lstMeses, &QListWidget::itemClicked, this, [this] { lblMes->setText(QString::fromStdString(captionPeriodo())); });
    connect(lstMeses, &QListWidget::currentRowChanged, this, [this] { Timer1->start(1000); });
    connect(txtAno, qOverload<int>(&QSpinBox::valueChanged), this, [this] { Timer1->start(1000); });
    connect(cmdCierres, &QPushButton::clicked, this, [this] { CambiarBloqueo(); });
    connect(Timer1, &QTimer::timeout, this, &Meses::RefrescarPeriodo);

    int ano = ValorPeriodo(s.AnoProceso);
    txtAno->setValue(ano > 0 ? ano : QDate::currentDate().year());
    int mes = ValorPeriodo(s.MesProceso);
    lstMeses->setCurrentRow(mes > 0 && mes <= 14 ? mes - 1 : 0);
    lblMes->setText(QString::fromStdString(captionPeriodo()));
    try {
        LeerBloqueoSesion(s);
    } catch (const std::exception&) {
    }
    bloqueo_ = s.MesBloqueado;
    imgMes->setVisible(s.MesBloqueado == 1);
    if (administrador_) {
        cmdCierres->setText(s.MesBloqueado == 1 ? QStringLiteral("Desbloquear el Mes") : QStringLiteral("Bloquear el Mes"));
        cmdCierres->setVisible(true);
    }
    Timer1->start(1000);
    PrepararDialogo(this);
}

std::string Meses::periodoMostrado() const { return PeriodoTexto(lstMeses->currentRow() + 1); }

std::string Meses::captionPeriodo() const {
    int r = std::max(0, lstMeses->currentRow());
    return db::text::trim(common::clsCadenas::NombreMes(r)) + " " + std::to_string(txtAno->value());
}

fs::path Meses::archivoMostrado() const {
    std::string ano = std::to_string(txtAno->value());
    return fs::path(s_.CarpetaDatos) / nombreBaseEmpresa(s_.CodigoEmpresa, ano.substr(2));
}

void Meses::RefrescarPeriodo() {
    imgMes->setVisible(false);
    // The chart update of 2020 is offered for no other year, also when the shown year has no
    // database or no table of the month (the box could stay ticked from a 2020 month).
    if (txtAno->value() != 2020) {
        chkPlan->setVisible(false);
        chkPlan->setChecked(false);
    }
    try {
        fs::path archivo = archivoMostrado();
        std::error_code ec;
        if (!fs::exists(archivo, ec)) {
            lblMes->setText(QString::fromStdString(captionPeriodo()));
            return;
        }
        db::Database propia;
        db::Database* base = nullptr;
        if (s_.BaseEmpresa.isOpen() && fs::equivalent(s_.BaseEmpresa.path(), archivo, ec)) base = &s_.BaseEmpresa;
        else {
            db::Database::Options o;
            o.password = s_.ClaveBase;
            o.readOnly = true;
            propia = db::Database::open(archivo, o);
            base = &propia;
        }
        const std::string ano = std::to_string(txtAno->value());
        const std::string mes = periodoMostrado();
        auto nombres = nombresTablas(ano, mes);
        if (!base->hasTable(nombres.trMes)) {
            cmdCierres->setVisible(false);
            lblMes->setText(QString::fromStdString(captionPeriodo()));
            return;
        }
        auto cuenta = base->scalar("SELECT Count(*) FROM " + db::quoteName(nombres.trMes));
        std::int64_t n = cuenta ? cuenta->toInt() : 0;
        if (ano != "2020") {
            chkPlan->setVisible(false);
            chkPlan->setChecked(false);
        } else {
            chkPlan->setVisible(!base->hasTable("PLANACTUALIZADO"));
        }
        if (n > 0) {
            lblMes->setText(QString::number(n) + QStringLiteral(" Registros"));
            if (administrador_) cmdCierres->setVisible(true);
            bloqueo_ = LeerBloqueo(*base, ano, mes);
            cmdCierres->setText(bloqueo_ > 0 ? QStringLiteral("Desbloquear el Mes") : QStringLiteral("Bloquear el Mes"));
            imgMes->setVisible(bloqueo_ == 1);
        } else {
            cmdCierres->setVisible(false);
            lblMes->setText(QString::fromStdString(captionPeriodo()));
        }
    } catch (const db::DbError& e) {
        if (e.code() == db::jet::FileNotFound) lblMes->setText(QString::fromStdString(captionPeriodo()));
    } catch (const std::exception&) {
    }
}

bool Meses::CambiarBloqueo() {
    if (!administrador_) return false;
    const bool desbloquear = cmdCierres->text().startsWith(QLatin1Char('D'));
    const int nuevo = desbloquear ? 0 : 1;
    const std::string ano = std::to_string(txtAno->value());
    const std::string mes = periodoMostrado();
    try {
        fs::path archivo = archivoMostrado();
        std::error_code ec;
        bool esAbierta = s_.BaseEmpresa.isOpen() && fs::equivalent(s_.BaseEmpresa.path(), archivo, ec);
        if (esAbierta) {
            GrabarBloqueo(s_.BaseEmpresa, ano, mes, nuevo);
        } else {
            db::Database base = db::Database::open(archivo, s_.ClaveBase);
            GrabarBloqueo(base, ano, mes, nuevo);
        }
        if (esAbierta && mes == s_.MesProceso && ano == s_.AnoProceso) s_.MesBloqueado = static_cast<std::int16_t>(nuevo);
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
        return false;
    }
    bloqueo_ = nuevo;
    cmdCierres->setText(desbloquear ? QStringLiteral("Bloquear el Mes") : QStringLiteral("Desbloquear el Mes"));
    imgMes->setVisible(nuevo == 1);
    return true;
}

bool Meses::Aceptar() {
    if (ocupado_) return false;
    ocupado_ = true;
    struct Libre {
        bool& b;
        ~Libre() { b = false; }
    } libre{ocupado_};
    const std::string mes = PeriodoTexto(lstMeses->currentRow() + 1);
    const std::string ano = std::to_string(txtAno->value());
    if (mes.empty()) return false;
    // The windows of the period in force close before the period or the year changes under them;
    // one that stays open keeps the dialog open and the period as it was.
    CambioPeriodo cambio;
    cambio.mes = mes;
    cambio.ano = ano;
    cambio.abrirBase = true;
    switch (CambiarPeriodo(s_, h_, principal_, cambio)) {
    case ResultadoCambio::Cambiado: break;
    case ResultadoCambio::Invalido:
    case ResultadoCambio::VentanaAbierta: return false;
    case ResultadoCambio::SinBase:
        reject();
        return false;
    }
    try {
        if (s_.RucEmpresa != "RUC:" && s_.BaseEmpresa.hasTable("xCtbEmp")) {
            std::string ruc = common::clsCadenas::ReplaceVariable(s_.RucEmpresa, "RUC:", "");
            s_.BaseEmpresa.execute("UPDATE xCtbEmp SET RUC = ? WHERE Codigo = ?", {ruc, s_.CodigoEmpresa});
        }
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
    }
    QCoreApplication::processEvents();
    // Only a 2020 database is brought to the chart of 2020: run on another year, the update
    // would renumber that year's journal lines with the 2020 mapping.
    if (ano == "2020" && !chkPlan->isHidden() && chkPlan->isChecked()) {
        conversion::ActualizarPlan2020(s_, [this](const std::string& t) {
            lblMes->setText(QString::fromStdString(t));
            QCoreApplication::processEvents();
        });
        // The update leaves its hourglass on: the arrow comes back here.
        if (s_.enlaces.CursorOcupado) s_.enlaces.CursorOcupado(false);
    }
    accept();
    return true;
}

} // namespace vorlan::shell
