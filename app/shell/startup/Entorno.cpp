#include "shell/startup/Entorno.h"

#include <QDir>
#include <QStandardPaths>

namespace vorlan::shell {

std::string LeerConfiguracion(QSettings& settings, const std::string& clave, const std::string& defecto) {
    QString k = QStringLiteral("ApVorlan28/") + QString::fromStdString(clave);
    if (!settings.contains(k)) return defecto;
    return settings.value(k).toString().toStdString();
}

std::string CodigoAdministrador(QSettings& settings) {
    return LeerConfiguracion(settings, "CodigoAdministrador", "DIVUDAVO");
}

std::filesystem::path RaizPrograma(QSettings& settings) {
    QString defecto = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (defecto.isEmpty()) defecto = QDir::homePath();
    std::string raiz = LeerConfiguracion(settings, "DriveVorlan", defecto.toStdString());
    if (raiz.empty()) raiz = defecto.toStdString();
    return std::filesystem::path(raiz);
}

} // namespace vorlan::shell
