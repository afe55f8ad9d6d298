#include "shell/startup/Login.h"
#include "shell/startup/Dialogos.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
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
#include "shell/startup/Entorno.h"
#include "ui/messages.h"

namespace vorlan::shell {
namespace {

constexpr int kMaximoUsuarios = 255;
constexpr int kIntentos = 3;
constexpr int kOpciones = 90;

// The login dialog "Logon".
std::optional<RespuestaLogon> mostrarLogon(const std::vector<std::string>& usuarios, int indice) {
    QDialog d(QApplication::activeWindow());
    d.setObjectName(QStringLiteral("Logon"));
    d.setWindowTitle(QStringLiteral("Identificación del usuario Vorlan II"));
    auto* form = new QFormLayout;
    auto* cmbUser = new QComboBox(&d);
    cmbUser->setObjectName(QStringLiteral("cmbUser"));
    for (const auto& u : usuarios) cmbUser->addItem(QString::fromStdString(u));
    cmbUser->setCurrentIndex(indice);
    auto* txtUserPassword = new QLineEdit(&d);
    txtUserPassword->setObjectName(QStringLiteral("txtUserPassword"));
    txtUserPassword->setEchoMode(QLineEdit::Password);
    txtUserPassword->setMaxLength(kLongitudClave);
    app::InstalarFiltroTecla(txtUserPassword, {common::filtro::Texto});
    form->addRow(QStringLiteral("Usuario"), cmbUser);
    form->addRow(QStringLiteral("Contraseña"), txtUserPassword);
    auto* botones = new QDialogButtonBox(&d);
    botones->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    QObject::connect(botones, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(botones, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    auto* v = new QVBoxLayout(&d);
    v->addLayout(form);
    v->addWidget(botones);
    d.setMinimumWidth(360);
    PrepararDialogo(&d);
    txtUserPassword->setFocus();
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    RespuestaLogon r{cmbUser->currentIndex(), txtUserPassword->text().toStdString()};
    txtUserPassword->clear();
    return r;
}

// The first administrator's password, typed twice.
std::optional<std::string> mostrarClaveNueva(const std::string& usuario) {
    for (;;) {
        QDialog d(QApplication::activeWindow());
        d.setObjectName(QStringLiteral("ClaveAdministrador"));
        d.setWindowTitle(QStringLiteral("Identificación del usuario Vorlan II"));
        auto* v = new QVBoxLayout(&d);
        v->addWidget(new QLabel(QStringLiteral("Ingrese la contraseña del administrador %1").arg(QString::fromStdString(usuario)), &d));
        auto* form = new QFormLayout;
        auto* uno = new QLineEdit(&d);
        auto* dos = new QLineEdit(&d);
        for (auto* e : {uno, dos}) {
            e->setEchoMode(QLineEdit::Password);
            e->setMaxLength(kLongitudClave);
        }
        form->addRow(QStringLiteral("Contraseña"), uno);
        form->addRow(QStringLiteral("Reingresar Contraseña"), dos);
        v->addLayout(form);
        auto* botones = new QDialogButtonBox(&d);
        botones->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
        botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
        QObject::connect(botones, &QDialogButtonBox::accepted, &d, &QDialog::accept);
        QObject::connect(botones, &QDialogButtonBox::rejected, &d, &QDialog::reject);
        v->addWidget(botones);
        PrepararDialogo(&d);
        ui::modalDialogs()(d);
        if (d.result() != QDialog::Accepted) return std::nullopt;
        std::string a = uno->text().toStdString();
        std::string b = dos->text().toStdString();
        if (!ClaveValida(a)) {
            app::MsgError("Es indispensable completar información");
            continue;
        }
        if (a != b) {
            app::MsgError("El password reingresado no es válido");
            BorrarTexto(a);
            BorrarTexto(b);
            continue;
        }
        BorrarTexto(b);
        return a;
    }
}

} // namespace

DialogoLogon& dialogoLogon() {
    static DialogoLogon d = mostrarLogon;
    return d;
}

DialogoClaveNueva& dialogoClaveAdministrador() {
    static DialogoClaveNueva d = mostrarClaveNueva;
    return d;
}

std::int16_t CargarUsuarios(std::vector<UsuarioLogin>& lista, db::Database& db) {
    lista.clear();
    auto st = db.prepare("SELECT Abreviatura, Password FROM xCtbPas ORDER BY Abreviatura");
    while (st.step()) {
        lista.push_back({common::clsCadenas::LeerCampo(st, 0).toText(), common::clsCadenas::LeerCampo(st, 1).toText()});
    }
    return static_cast<std::int16_t>(lista.size());
}

void CrearAdministrador(db::Database& db, const std::string& codigo, const std::string& clave, CostoClave costo) {
    std::string hash = HashClave(clave, costo);
    std::string hoy = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    auto t = db.transaction();
    db.execute("INSERT INTO xCtbPas (Abreviatura, Nombre, Password, Usuario, Fecha, Usuario_mod, Actualizacion) "
               "VALUES (?, ?, ?, ?, ?, ?, ?)",
               {codigo, "Administrador", hash, codigo, hoy, codigo, hoy});
    db.execute("DELETE FROM xCtbPa1 WHERE Abreviatura = ?", {codigo});
    // The administrator's rows are the option list the system database ships (the rows without a
    // user code), with every right granted: the users window copies them to each new user.
    const auto hechas = db.execute(
        "INSERT INTO xCtbPa1 (Abreviatura, Opciones, Acceso, Adicionar, Modificar, Eliminar, Imprimir, Configuracion, "
        "Modo, Orden) SELECT ?, Opciones, 1, 1, 1, 1, 1, 1, Modo, Orden FROM xCtbPa1 WHERE Abreviatura = '' "
        "ORDER BY Orden, IdReg",
        {codigo});
    if (hechas == 0) {
        // A system database without the option list: numbered options, every right editable.
        auto& ins = db.cached("INSERT INTO xCtbPa1 (Abreviatura, Opciones, Acceso, Adicionar, Modificar, Eliminar, "
                              "Imprimir, Configuracion, Modo, Orden) VALUES (?, ?, 1, 1, 1, 1, 1, 1, 3, ?)");
        for (int i = 0; i < kOpciones; ++i) {
            ins.reset();
            ins.bindAll({codigo, "Opción " + std::to_string(i), i});
            ins.run();
        }
    }
    t.commit();
}

bool ValidarUsuario(Sesion& s, db::Database& db, QSettings& settings, CostoClave costo) {
    std::vector<UsuarioLogin> lista;
    CargarUsuarios(lista, db);
    if (lista.empty()) {
        s.MesProceso.clear();
        s.AnoProceso.clear();
        s.CodigoEmpresa.clear();
        // No built-in administrator: the first start asks for the administrator's password.
        const std::string codigo = CodigoAdministrador(settings);
        auto clave = dialogoClaveAdministrador()(codigo);
        if (!clave) return false;
        try {
            CrearAdministrador(db, codigo, *clave, costo);
        } catch (const std::exception& e) {
            BorrarTexto(*clave);
            app::MsgRuntimeError(e.what());
            return false;
        }
        BorrarTexto(*clave);
        CargarUsuarios(lista, db);
    }
    if (lista.size() > kMaximoUsuarios) lista.resize(kMaximoUsuarios);
    std::vector<std::string> codigos;
    for (const auto& u : lista) codigos.push_back(u.Abreviatura);

    s.IndiceUsuario = 0;
    s.ClaveIngresada.clear();   // the typed password is never kept
    for (int intento = 0; intento < kIntentos; ++intento) {
        auto r = dialogoLogon()(codigos, s.IndiceUsuario);
        if (!r) return false;
        if (r->indice < 0 || r->indice >= static_cast<int>(lista.size())) r->indice = 0;
        s.IndiceUsuario = static_cast<std::int16_t>(r->indice);
        const UsuarioLogin& u = lista[static_cast<std::size_t>(r->indice)];
        ResultadoClave res = VerificarClave(u.Password, r->clave);
        if (res == ResultadoClave::AceptadaAntigua) {
            // The older plain value is replaced by the hashed form; a failure keeps the login.
            try {
                db.execute("UPDATE xCtbPas SET Password = ? WHERE Abreviatura = ?", {HashClave(r->clave, costo), u.Abreviatura});
            } catch (const std::exception&) {
            }
        }
        BorrarTexto(r->clave);
        if (res != ResultadoClave::Rechazada) {
            s.UsuarioActual = u.Abreviatura;
            return true;
        }
        // The third wrong password ends the program: say so.
        if (intento + 1 < kIntentos) app::MsgError("Password Incorrecto.");
        else app::MsgError("Password Incorrecto.\nSe ingresó un password incorrecto tres veces: el programa se cerrará.");
    }
    return false;
}

bool CargarAccesos(Sesion& s, db::Database& db, bool silencioso) {
    for (auto& fila : s.DerechosUsuario)
        for (int c = 0; c < 6; ++c) fila[static_cast<std::size_t>(c)] = 0;
    auto codigo = db.scalar("SELECT Abreviatura FROM xCtbPas WHERE Abreviatura = ?", {s.UsuarioActual});
    std::string encontrado = codigo ? codigo->toText() : std::string();
    if (encontrado.empty()) {
        if (!silencioso) app::MsgError("No esta registrado como usuario de esta empresa.");
        return false;
    }
    auto st = db.prepare("SELECT Acceso, Adicionar, Modificar, Eliminar, Imprimir, Configuracion FROM xCtbPa1 "
                         "WHERE Abreviatura = ? ORDER BY Orden");
    st.bind(1, encontrado);
    std::size_t k = 0;
    // Rows after the 90th stand for no option and are not read.
    while (k < s.DerechosUsuario.size() && st.step()) {
        for (int c = 0; c < 6; ++c) {
            std::int64_t v = st.isNull(c) ? 0 : st.columnInt(c);
            // A value beyond the 16-bit range grants nothing (a plain cast would turn 65537 into 1).
            if (v < INT16_MIN || v > INT16_MAX) v = 0;
            s.DerechosUsuario[k][static_cast<std::size_t>(c)] = static_cast<std::int16_t>(v);
        }
        ++k;
    }
    return true;
}

bool TieneDerecho(const Sesion& s, int fila, int columna) {
    if (fila < 0 || fila >= static_cast<int>(s.DerechosUsuario.size()) || columna < 0 || columna > 6) return false;
    return s.DerechosUsuario[static_cast<std::size_t>(fila)][static_cast<std::size_t>(columna)] == 1;
}

bool EsAdministrador(Sesion& s, QSettings& settings) {
    if (s.UsuarioActual.empty() || s.UsuarioActual != CodigoAdministrador(settings)) return false;
    if (!s.BaseSistema.isOpen()) return false;
    try {
        auto r = s.BaseSistema.scalar("SELECT Count(*) FROM xCtbPas WHERE Abreviatura = ? AND Password <> ''",
                                      {s.UsuarioActual});
        return r && r->toInt() > 0;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace vorlan::shell
