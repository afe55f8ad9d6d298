#include "shell/startup/Dialogos.h"

#include <QDate>
#include <algorithm>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "clsCadenas.h"
#include "common/FiltroTeclas.h"
#include "common/Formularios.h"
#include "common/Mensajes.h"
#include "common/clsStack.h"
#include "db/text.h"
#include "shell/startup/Claves.h"

namespace vorlan::shell {

namespace fs = std::filesystem;

void PrepararDialogo(QWidget* d) {
    // Wide enough for the whole title beside the frame's buttons.
    const int titulo = d->fontMetrics().horizontalAdvance(d->windowTitle()) + 160;
    d->setMinimumWidth(std::max(d->minimumWidth(), titulo));
    d->adjustSize();
    app::CentrarFormulario(d);
}

void NombrarArreglo(std::initializer_list<QWidget*> controles, const char* nombre) {
    int i = 0;
    for (QWidget* c : controles) {
        c->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(nombre)).arg(i));
        c->setProperty("Index", i++);
    }
}

CambioPassword::CambioPassword(Sesion& s, QWidget* parent, CostoClave costo) : QDialog(parent), s_(s), costo_(costo) {
    setObjectName(QStringLiteral("CambioPassword"));
    setWindowTitle(QStringLiteral("Cambio de Password"));
    auto* form = new QFormLayout;
    txtCurrentPassword = new QLineEdit(this);
    txtNewPassword = new QLineEdit(this);
    txtBisNewPassword = new QLineEdit(this);
    for (auto* e : {txtCurrentPassword, txtNewPassword, txtBisNewPassword}) {
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(kLongitudClave);
        app::InstalarFiltroTecla(e, {common::filtro::Texto});
    }
    txtCurrentPassword->setObjectName(QStringLiteral("txtCurrentPassword"));
    txtNewPassword->setObjectName(QStringLiteral("txtNewPassword"));
    txtBisNewPassword->setObjectName(QStringLiteral("txtBisNewPassword"));
    form->addRow(QStringLiteral("Ingresar Password Actual"), txtCurrentPassword);
    form->addRow(QStringLiteral("Ingresar Nuevo Password"), txtNewPassword);
    form->addRow(QStringLiteral("Reingresar Nuevo Password"), txtBisNewPassword);
    cmdAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    NombrarArreglo({cmdAceptar, cmdCancelar}, "cmdStandard");
    cmdAceptar->setEnabled(false);
    cmdAceptar->setDefault(true);
    auto* botones = new QDialogButtonBox(this);
    botones->addButton(cmdAceptar, QDialogButtonBox::AcceptRole);
    botones->addButton(cmdCancelar, QDialogButtonBox::RejectRole);
    connect(cmdAceptar, &QPushButton::clicked, this, [this] { Aceptar(); });
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addWidget(botones);
    txtNewPassword->installEventFilter(this);
    txtBisNewPassword->installEventFilter(this);
    PrepararDialogo(this);
}

bool CambioPassword::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusIn) {
        if (o == txtNewPassword) VerificarActual();
        else if (o == txtBisNewPassword) cmdAceptar->setEnabled(true);
    }
    return QDialog::eventFilter(o, e);
}

bool CambioPassword::VerificarActual() {
    std::string tecleada = txtCurrentPassword->text().toStdString();
    ResultadoClave r = ResultadoClave::Rechazada;
    try {
        auto almacenada = s_.BaseSistema.scalar("SELECT Password FROM xCtbPas WHERE Abreviatura = ?", {s_.UsuarioActual});
        if (almacenada) r = VerificarClave(almacenada->toText(), tecleada);
    } catch (const std::exception&) {
        r = ResultadoClave::Rechazada;
    }
    BorrarTexto(tecleada);
    if (r == ResultadoClave::Rechazada) {
        app::MsgError("El password actual ingresado no es válido");
        txtCurrentPassword->setFocus();
        return false;
    }
    return true;
}

void CambioPassword::actualizarCopias(const std::string& hash) {
    fallidos_.clear();
    if (!s_.BaseSistemaLocal.isOpen()) return;
    auto st = s_.BaseSistemaLocal.prepare("SELECT Codigo, Path FROM xCtbEmp");
    std::vector<std::pair<std::string, std::string>> empresas;
    while (st.step()) empresas.emplace_back(db::text::trim(st.columnText(0)), db::text::trim(st.columnText(1)));
    for (const auto& [codigo, carpeta] : empresas) {
        std::error_code ec;
        if (codigo.empty() || carpeta.empty() || !fs::is_directory(carpeta, ec)) continue;
        const std::string prefijo = "D" + codigo;
        for (const auto& e : fs::directory_iterator(carpeta, ec)) {
            std::string nombre = e.path().filename().string();
            // The company's year databases: "D" + code + two digits + ".db".
            if (nombre.size() != prefijo.size() + 5 || nombre.compare(0, prefijo.size(), prefijo) != 0 ||
                e.path().extension() != ".db")
                continue;
            std::string yy = nombre.substr(prefijo.size(), 2);
            if (!std::isdigit(static_cast<unsigned char>(yy[0])) || !std::isdigit(static_cast<unsigned char>(yy[1]))) continue;
            try {
                db::Database* base = nullptr;
                db::Database propia;
                if (s_.BaseEmpresa.isOpen() && fs::equivalent(s_.BaseEmpresa.path(), e.path(), ec)) base = &s_.BaseEmpresa;
                else {
                    propia = db::Database::open(e.path(), s_.ClaveBase);
                    base = &propia;
                }
                if (!base->hasTable("xCtbPas")) continue;
                auto t = base->transaction();
                base->execute("UPDATE xCtbPas SET Password = ? WHERE Abreviatura = ?", {hash, s_.UsuarioActual});
                t.commit();
            } catch (const std::exception&) {
                fallidos_.push_back(e.path().string());
            }
        }
    }
}

bool CambioPassword::Aceptar() {
    app::CursorEspera cursor(s_.PilaCursor[0].get());
    if (!VerificarActual()) return false;
    std::string nueva = txtNewPassword->text().toStdString();
    std::string bis = txtBisNewPassword->text().toStdString();
    if (nueva != bis) {
        BorrarTexto(nueva);
        BorrarTexto(bis);
        app::MsgError("El password reingresado no es válido");
        txtBisNewPassword->setFocus();
        return false;
    }
    BorrarTexto(bis);
    // An empty stored password accepts nothing: a new password must be given, not only blanks.
    if (!ClaveValida(nueva)) {
        BorrarTexto(nueva);
        app::ShowStandardMessage(1);
        txtNewPassword->setFocus();
        return false;
    }
    std::string hash;
    try {
        hash = HashClave(nueva, costo_);
        BorrarTexto(nueva);
        auto t = s_.BaseSistema.transaction();
        auto n = s_.BaseSistema.execute("UPDATE xCtbPas SET Password = ? WHERE Abreviatura = ?", {hash, s_.UsuarioActual});
        if (n != 1) throw std::runtime_error("No esta registrado como usuario de esta empresa.");
        t.commit();
    } catch (const std::exception& e) {
        BorrarTexto(nueva);
        app::MsgRuntimeError(e.what());
        return false;
    }
    try {
        actualizarCopias(hash);
    } catch (const std::exception& e) {
        fallidos_.push_back(e.what());
    }
    if (!fallidos_.empty()) {
        std::string lista;
        for (const auto& f : fallidos_) lista += "\n" + f;
        app::MsgError("El password se cambió, pero no se pudo actualizar en:" + lista);
    } else {
        app::MsgInformation("Password Cambiado");
    }
    for (auto* e : {txtCurrentPassword, txtNewPassword, txtBisNewPassword}) e->clear();
    accept();
    return true;
}

FecSys::FecSys(Sesion& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName(QStringLiteral("FecSys"));
    setWindowTitle(QStringLiteral("Fecha del Sistema"));
    txtDate = new QLineEdit(this);
    txtDate->setObjectName(QStringLiteral("txtDate"));
    txtDate->setInputMask(QStringLiteral("99/99/9999;_"));
    std::string f = s.FechaTrabajo;
    for (char& c : f)
        if (c == '-') c = '/';
    txtDate->setText(QString::fromStdString(f));
    auto* ok = new QPushButton(QStringLiteral("Aceptar"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(ok, &QPushButton::clicked, this, [this] { Aceptar(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* v = new QVBoxLayout(this);
    v->addWidget(txtDate);
    auto* b = new QDialogButtonBox(this);
    b->addButton(ok, QDialogButtonBox::AcceptRole);
    b->addButton(cancel, QDialogButtonBox::RejectRole);
    v->addWidget(b);
    PrepararDialogo(this);
}

bool FecSys::Aceptar() {
    // The session works on a date: an empty or incomplete one is refused like a wrong one.
    const QString t = txtDate->text();
    const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) {
        app::ShowStandardMessage(8);
        txtDate->setFocus();
        return false;
    }
    s_.FechaTrabajo = t.toStdString();
    accept();
    return true;
}

} // namespace vorlan::shell
