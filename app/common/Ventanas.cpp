/*
 * Closes child windows of the main window in creation order, and finds and starts outside
 * programs. A closing run skips the windows it must keep, cancels pending edits where needed and
 * gathers the outcome in its return value and in todasCerradas. The program lookups share one
 * helper: a configured setting wins, then the first candidate found on the system's search path,
 * else an empty optional. IniciarPrograma launches what a lookup returned.
 */
#include "common/Ventanas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <memory>

#include "common/Mensajesfrm.h"

namespace vorlan::app {

namespace {

// Matches are case-sensitive. The four fixed names must match whole, while the two prefixes take
// in whole families of windows, so a new window named with either prefix joins the period-only run
// without a change here.
bool dependeDelPeriodo(const QString& n) {
    static const QStringList fijas{QStringLiteral("Transacciones"), QStringLiteral("ActualizacionDocumentos"),
                                   QStringLiteral("ConciliacionBancaria"), QStringLiteral("ConfiguraFlujo")};
    return fijas.contains(n) || n.startsWith(QStringLiteral("Consul")) || n.startsWith(QStringLiteral("CfgyCo"));
}

// A configured program is returned as written, without checking that it exists, and takes its
// arguments from the key with "Argumentos" appended, such as "CalculadoraArgumentos". The default
// arguments go with a found candidate, never with a configured program. Candidate order is
// preference order.
std::optional<ProgramaExterno> programa(QSettings& settings, const QString& clave, const QStringList& candidatos,
                                        const QStringList& argumentosPorDefecto) {
    const QString configurado = settings.value(QStringLiteral("ApVorlanII/") + clave).toString().trimmed();
    if (!configurado.isEmpty()) {
        const QStringList args = settings.value(QStringLiteral("ApVorlanII/") + clave + QStringLiteral("Argumentos"))
                                     .toStringList();
        return ProgramaExterno{configurado, args};
    }
    for (const QString& c : candidatos) {
        const QString ruta = QStandardPaths::findExecutable(c);
        if (!ruta.isEmpty()) return ProgramaExterno{ruta, argumentosPorDefecto};
    }
    return std::nullopt;
}

} // namespace

bool CerrarVentanas(QMdiArea* area, bool soloPeriodo, bool* todasCerradas, const QWidget* excepto) {
    // Set before the early return, so a null area or an empty list of windows reports success.
    if (todasCerradas) *todasCerradas = true;
    if (!area) return false;
    const auto ventanas = area->subWindowList(QMdiArea::CreationOrder);
    std::unique_ptr<Mensajesfrm> aviso;
    if (!ventanas.isEmpty()) {
        aviso = std::make_unique<Mensajesfrm>();
        aviso->show();
        aviso->raise();
        aviso->mostrar(QStringLiteral("Cerrando Ventanas..."));
    }
    bool voucher = false;
    for (const QPointer<QMdiSubWindow> w : ventanas) {
        if (!w) continue;   // closed by an earlier window's own unload
        QWidget* hijo = w->widget();
        const QString nombre = hijo ? hijo->objectName() : w->objectName();
        if (nombre == QStringLiteral("Principal") || nombre == QStringLiteral("Transacciones1")) continue;
        // Accepts either the child window itself or a widget anywhere inside it.
        if (excepto && (w == excepto || w->isAncestorOf(excepto))) continue;
        if (soloPeriodo && !dependeDelPeriodo(nombre)) continue;
        if (!soloPeriodo && hijo && (nombre == QStringLiteral("Vouchers") || nombre == QStringLiteral("Plan"))) {
            auto* cancelar = hijo->findChild<QAbstractButton*>(QStringLiteral("cmdStandard_1"));
            if (cancelar && cancelar->isVisible() && cancelar->isEnabled()) cancelar->click();
        }
        // The click above runs the window's own handlers, which may have destroyed it; the
        // QPointer is then null and must not be used.
        if (!w) continue;
        const bool cerrada = w->close();
        if (!cerrada && todasCerradas) *todasCerradas = false;
        if (cerrada && soloPeriodo && nombre == QStringLiteral("Transacciones")) voucher = true;
    }
    return voucher;
}

std::optional<ProgramaExterno> ProgramaCalculadora(QSettings& settings) {
    return programa(settings, QStringLiteral("Calculadora"),
                    {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("mate-calc"),
                     QStringLiteral("galculator"), QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")},
                    {});
}

void AbrirCalculadora(QSettings& settings) {
    if (auto p = ProgramaCalculadora(settings)) IniciarPrograma(*p);
}

std::optional<ProgramaExterno> RutaLectorPDF(QSettings& settings) {
    return programa(settings, QStringLiteral("LectorPDF"), {QStringLiteral("xdg-open")}, {});
}

bool IniciarPrograma(const ProgramaExterno& p, const QStringList& extra) {
    if (p.programa.isEmpty()) return false;
    // The detached process outlives this program; the result tells whether it started, not how it
    // ended.
    return QProcess::startDetached(p.programa, p.argumentos + extra);
}

} // namespace vorlan::app
